#pragma once
// Link to the CAN modules through the CAN-to-Ethernet gateway: one CAN frame
// per UDP datagram in the gateway's 36-byte layout, the table of modules heard
// on the bus, and the controller settings from "qivo.ini".

#include <QByteArray>
#include <QByteArrayView>
#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QUdpSocket;

using TCanDatos = std::array<quint8, 8>;

// Layout of the gateway datagram.
constexpr int CanLongitudFrame = 36;
constexpr int CanPosTipoMensaje = 3;
constexpr int CanPosLongitud = 21;
constexpr int CanPosId = 24;
constexpr int CanPosDatos = 28;

// Direction code in identifier bits 24-25.
constexpr quint8 CanDirDatos = 0;   // broadcast from a tool, data from a module
constexpr quint8 CanDirAnuncio = 1; // a module announces itself
constexpr quint8 CanDirOrden = 2;   // data from a tool to one module

// The configuration tools show device numbers with this offset.
constexpr int CanBaseDevice = 5000;

// The 36 bytes of one frame as the tools write them.
QByteArray CanFrame(quint8 control, quint32 id, quint8 longitud, const TCanDatos& D);

struct TCanNodo {
    quint16 NDevice = 0;
    quint8 Tipo = 0;
    quint8 Red = 0;        // module code from the announcement
    qint32 UltimoPing = 0; // bus clock when last heard from or sent to
    void* Datos = nullptr; // the tool window's state; the bus never frees it
};

using TCanNodoEvent = std::function<void(TCanNodo* Nodo)>;
using TCanDatosEvent = std::function<void(TCanNodo* Nodo, const TCanDatos& D)>;

class TCanBus {
public:
    explicit TCanBus(QUdpSocket* AServer);
    ~TCanBus();
    TCanBus(const TCanBus&) = delete;
    TCanBus& operator=(const TCanBus&) = delete;

    QString Host;
    qint32 Puerto = 0;
    quint8 Red = 0;     // 0 = modules of every code
    qint32 Timeout = 5; // ticks without news; 0 or less never drops

    TCanNodoEvent OnNuevo;
    TCanNodoEvent OnPerdido;
    TCanDatosEvent OnDatos;

    void EnviaFrame(quint8 control, quint32 id, quint8 longitud, const TCanDatos& D);
    void Broadcast();
    // Pauses the calling thread 2 ms so that bursts reach the gateway spaced out.
    void Envia(TCanNodo* Nodo, const TCanDatos& D, quint8 Longitud);
    void Recibe(QByteArrayView AData);
    void Tick();
    void Limpia();

    int Count() const { return static_cast<int>(FNodos.size()); }
    TCanNodo* GetNodo(int i) const;
    qint32 Reloj() const { return FReloj; }

    // Address that Host resolves to (IPv4), resolved again when Host changes;
    // null when it does not resolve.
    QHostAddress DireccionHost();

private:
    TCanNodo* Busca(quint16 NDevice, quint8 Tipo) const;

    QUdpSocket* FServer;
    std::vector<std::unique_ptr<TCanNodo>> FNodos;
    qint32 FReloj = 0;
    QString FHostResuelto;
    QHostAddress FDireccion;
};

struct TCanConfig {
    QString Host;
    QString Puerto;
    QString PuertoServidor;
    QString Red = QStringLiteral("0");
    qint32 Timeout = 5;
};

// "qivo.ini" of the program's folder (else of the user's configuration folder,
// ~/.config/qivo/), then exactly four arguments (host, controller port, own
// port, module code) override it.
TCanConfig CargaConfigCan();
TCanConfig CargaConfigCan(const QString& carpeta, const QStringList& argumentos);
