#pragma once
// The server's own record of one connection and of one card's shared panel (uWebServidor.cpp
// and uWebServidorWs.cpp). No widgets.

#include "uPanelDef.h"
#include "uWebServidor.h"
#include "uWebVista.h"

#include <QTcpSocket>

struct TServidorWeb::TConexion {
    enum TEstado { Http, Ws, Cerrando } Estado = Http;
    QTcpSocket* Socket = nullptr;
    QString Ip;
    QByteArray Buffer;
    qint64 Llegada = 0;      // when it came
    bool PrimerByte = false; // some of a request has come
    qint64 Desde = 0;        // when it came (HTTP), last spoke (WebSocket) or began closing
    // WebSocket only.
    qint32 Device = -1;
    TTarjetaEmu* Tarjeta = nullptr;
    QString NombreTarjeta;
    std::unique_ptr<TVistaWeb> Vista;
    qint64 Memoria = 0;        // charged to the views' budget
    qint64 TrasCuadro = 0;     // bytes waiting right after the last picture was written
    qint64 UltimoTam = -1;     // when the canvas last changed; -1 never
    bool TamPendiente = false; // a size waits for its turn (Tam holds it)
    TMensajeWeb Tam;
    QByteArray Retenido;   // a message that came after that size: it waits too
    bool Atrasada = false; // messages were left for the next look
    QByteArray Motivo;     // why we closed it, for the log
};

struct TServidorWeb::TPanelTarjeta {
    TTarjetaEmu* Tarjeta = nullptr;
    qint32 Device = -1;
    QString Ruta;
    TPanelDef Panel;
    int Vistas = 0;
};
