#pragma once
// The panels' web server: a small HTTP/1.1 and WebSocket server on Qt's TCP sockets that shows
// the emulator's card panels in any browser of the network and takes its pointers back.
// Routes (every one behind the access rules, TAccesoWeb, and behind a Host that names this
// machine):
//   /               the linked cards that have a panel
//   /card/DEVICE    one card's live panel (page, script and style are compiled in; no URL ever
//                   reaches the file system)
//   /ws/DEVICE      the panel's WebSocket: pictures out, pointers in
// It never touches a card it has not just found in the session's list: cards come and go while
// browsers stay. Every cost a peer can cause has a cap: connections per address and in all,
// unfinished requests, the time a head may take, work per message, bytes waiting to be sent per
// socket, and one memory budget for every browser's picture together. The WebSocket side lives
// in uWebServidorWs.cpp. No widgets.

#include "uEmuModelo.h"
#include "uWebAcceso.h"
#include "uWebProtocolo.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QTimer;
class TPanelDef;
class TVistaWeb;

// What the server needs of the program.
struct TFuenteWeb {
    // The session's cards as they are now.
    std::function<QList<TTarjetaEmu*>()> Tarjetas;
    // A browser changed a card's input (the card already holds the value): send it.
    std::function<void(TTarjetaEmu*, TClaseES, qint32, qint32)> Envia;
    // One log line.
    std::function<void(const QString&)> Log;
    // The panel file a card shows; empty when it has none. By default the card's chosen panel,
    // else the first one made for its model.
    std::function<QString(const TTarjetaEmu&)> RutaPanel;
    // The emulator hears QIVO now (connected, and answered lately); none: always.
    std::function<bool()> QivoResponde;
};

inline constexpr quint16 PuertoWebDefecto = 8093;

class TServidorWeb : public QObject {
    Q_OBJECT
public:
    explicit TServidorWeb(TFuenteWeb Fuente, QObject* Padre = nullptr);
    ~TServidorWeb() override;

    // Listens on Puerto (0: the system chooses) of Direccion (any address by default). False with
    // the reason in *Error when the port cannot be had.
    bool Abre(quint16 Puerto, const QHostAddress& Direccion = QHostAddress::Any, QString* Error = nullptr);
    // Every browser is let go and the port closed.
    void Cierra();
    bool Abierto() const;
    quint16 Puerto() const;

    TAccesoWeb& Acceso() { return FAcceso; }
    // "New code": a fresh code, every session token revoked, every browser disconnected.
    void NuevoCodigo();

    // Browsers now showing a panel.
    int Navegadores() const;
    // Connections an address holds now.
    int ConexionesDe(const QString& Ip) const;
    // Browsers per card at most.
    static constexpr int MaxPorTarjeta = 10;
    // Connections of any kind at most; when all are taken, the oldest that has not sent a whole
    // request (or is only being closed) makes room for a new one.
    static constexpr int MaxConexiones = 64;
    // Connections one address may hold, and of them how many may not have sent a whole head (its
    // oldest such makes room for its newest): one host can never take the slots of another.
    static constexpr int MaxPorDireccion = 24;
    static constexpr int MaxSinCabezaPorDireccion = 6;
    // A request's first byte must come within this many ms, and its whole head within the next.
    static constexpr int EsperaPrimerByte = 2000;
    static constexpr int EsperaPeticion = 5000;
    // A WebSocket silent this long (no pong to our pings) is closed.
    static constexpr int EsperaSilencio = 60000;
    // Bytes a browser may have waiting to be sent before it gets no further pictures until it has
    // taken them: a slow browser sees the newest state later, never a growing queue.
    // Every other reply (pongs, the plate, the card list) counts against the same backlog: a
    // socket past it is closed.
    static constexpr qint64 MaxPendiente = 256 * 1024;
    // Every browser's picture together: a browser whose canvas would pass it is closed with a
    // reason. The cost of a view is its device pixels times BytesPorPixel (its picture, the
    // drawing cache's surface, the encoder's copy).
    static constexpr qint64 MaxMemoriaVistas = 160LL << 20;
    static constexpr qint64 BytesPorPixel = 8;
    // A browser's canvas changes at most once per this many ms, and any browser's only after four
    // times as long as the last change took; sizes sent meanwhile are joined (the last one
    // counts) and the browser's other messages wait behind them.
    static constexpr int EntreTamanos = 250;
    // Work on one browser's messages at one go, in ms and in messages; the rest waits for the
    // next look, so one browser never holds up the program.
    static constexpr int TrabajoMs = 20;
    static constexpr int TrabajoMensajes = 64;
    // Memory charged to browser views now.
    qint64 MemoriaVistas() const { return FMemoria; }
    // Steady milliseconds (tests may replace it).
    std::function<qint64()> Reloj;
    // Looks at every panel now (the timer does it every few ms).
    void Revisa();

private:
    struct TConexion;
    struct TPanelTarjeta;

    void NuevaConexion();
    void Lee(TConexion* c);
    void AtiendeHttp(TConexion* c);
    bool Admite(const QString& Ip);
    bool AnfitrionPropio(const TPeticionHttp& P);
    void Caducada(TConexion* c, const TPeticionHttp& P);
    bool PideWs(const TPeticionHttp& P) const;
    void Aceptacion(TConexion* c, const TPeticionHttp& P);
    bool Escribe(TConexion* c, const QByteArray& Datos);
    bool PonTam(TConexion* c, const TMensajeWeb& M);
    bool CabeTam(TConexion* c, const TMensajeWeb& M);
    bool TurnoTam(const TConexion* c) const;
    void Pendientes(TConexion* c);
    void Responde(TConexion* c, const QByteArray& Respuesta);
    void AbreWs(TConexion* c, const TPeticionHttp& P, TTarjetaEmu* T);
    void LeeWs(TConexion* c);
    void MensajeWs(TConexion* c, const QByteArray& Texto);
    void CierraWs(TConexion* c, quint16 Codigo, const QByteArray& Motivo);
    void Quita(TConexion* c);
    void Envia(TConexion* c);
    void Suelta(TConexion* c);
    TTarjetaEmu* BuscaTarjeta(qint32 Device) const;
    TPanelTarjeta* PanelDe(TTarjetaEmu* T);
    bool Vigente(const TPanelTarjeta& p) const;
    QByteArray PaginaInicio() const;
    QByteArray PaginaTarjeta(const TTarjetaEmu& T) const;
    QString Quien(const TConexion* c) const;

    TFuenteWeb FFuente;
    TAccesoWeb FAcceso;
    QTcpServer* FServidor = nullptr;
    QTimer* FReloj = nullptr;
    std::map<QTcpSocket*, std::unique_ptr<TConexion>> FConexiones;
    std::map<qint32, std::unique_ptr<TPanelTarjeta>> FPaneles; // by device
    qint64 FUltimoPing = 0;
    qint64 FMemoria = 0;
    qint64 FTamLibre = 0; // no canvas changes before this time (ms)
    // This machine's names and addresses, for the Host header; looked up again now and then.
    QStringList FNombres, FDirecciones;
    qint64 FAnfitrionesDe = -1;
};
