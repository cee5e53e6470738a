#pragma once
// The panels' web server: a small HTTP/1.1 and WebSocket server on Qt's TCP sockets that shows
// the emulator's card panels in any browser of the network and takes its pointers back.
// Routes (every one behind the access code, TAccesoWeb):
//   /               the linked cards that have a panel
//   /card/DEVICE    one card's live panel (page, script and style are compiled in; no URL ever
//                   reaches the file system)
//   /ws/DEVICE      the panel's WebSocket: pictures out, pointers in
// It never touches a card it has not just found in the session's list: cards come and go while
// browsers stay. No widgets.

#include "uEmuModelo.h"
#include "uWebAcceso.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>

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
    // "New code": a fresh code, and every browser is disconnected.
    void NuevoCodigo();

    // Browsers now showing a panel.
    int Navegadores() const;
    // Browsers per card at most.
    static constexpr int MaxPorTarjeta = 10;
    // Connections of any kind at most.
    static constexpr int MaxConexiones = 64;
    // A request head must arrive whole within this many ms.
    static constexpr int EsperaPeticion = 10000;
    // A WebSocket silent this long (no pong to our pings) is closed.
    static constexpr int EsperaSilencio = 60000;
    // Bytes a browser may have waiting to be sent before it gets no further pictures until it has
    // taken them: a slow browser sees the newest state later, never a growing queue.
    static constexpr qint64 MaxPendiente = 256 * 1024;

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
};
