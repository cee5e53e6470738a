/*
 * Holds the emulated cards and runs their link with one QIVO server over UDP. A connect looks up
 * the host, then Enlaza clears what an earlier link left behind and sends the identity and a map
 * request. Received datagrams go through RecibeDatagrama to Despacha, which checks the sender and
 * hands each message to the method that updates the card with that device number. Paso has to be
 * called regularly, since it repeats the identity, notices a silent server and runs delayed
 * requests. Windows, settings and status display are reached through the optional Al... callbacks,
 * each tested before it is called.
 */
#include "uSesionEmu.h"

#include "uQivoMapa.h"
#include "uQivoNet.h"
#include "uQivoResolutor.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QUdpSocket>

#include <chrono>
#include <exception>
#include <limits>

namespace {

// Limits what answers to a search may add. Saved entries and servers the user connects to are
// added whatever the size of the list.
constexpr qsizetype MaxServidores = 64; // entries of the server list filled by searches

const QString EstadoReload = QStringLiteral("RELOAD");
const QString EstadoBusy = QStringLiteral("BUSY");
const QString EstadoType = QStringLiteral("TYPE");
const QString EstadoBadIdx = QStringLiteral("BADIDX");
const QString EstadoNoIdx = QStringLiteral("NOIDX");

// A refused link: the card is not linked while the server says one of these.
bool Rechazo(const QString& Estado) {
    // RELOAD and NOIDX are not refusals: in those states the card counts as linked.
    return Estado == EstadoBusy || Estado == EstadoType || Estado == EstadoBadIdx;
}

// The device number the server's own table uses; wide, so no device number can overflow.
QString DeviceQivo(const TTarjetaEmu& t) {
    // With device 2147483647 the sum is 2147484647, which no longer fits in 32 bits.
    return QString::number(qint64(t.Device) + 1000);
}

// Milliseconds of a clock that is not moved by changes of the system time, cut to 32 bits. The
// count starts again from 0 after about 49.7 days, so a tick is useful for measuring a lapse and
// not as a date.
quint32 TickSistema() {
    using namespace std::chrono;
    return static_cast<quint32>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

// ---- Unit functions -----------------------------------------------------------------------

TEstadoTarjeta EstadoTarjeta(const TTarjetaEmu& t) {
    if (!t.Enlazada) return {QCoreApplication::translate("TSesionEmu", "not linked"), 0x586270};
    if (t.Estado == EstadoReload)
        return {QCoreApplication::translate("TSesionEmu", "linked, RELOAD QIVO to use it"), 0xF2B705};
    if (t.Estado == EstadoBusy)
        return {QCoreApplication::translate("TSesionEmu", "IDX taken by another card"), 0xE04040};
    if (t.Estado == EstadoBadIdx)
        return {QCoreApplication::translate("TSesionEmu", "IDX not accepted"), 0xE04040};
    if (t.Estado == EstadoType)
        return {QCoreApplication::translate("TSesionEmu", "another type in the device table"), 0xE04040};
    if (t.Estado == EstadoNoIdx)
        return {QCoreApplication::translate("TSesionEmu", "linked, without IDX"), 0xF2B705};
    // Any other state word ends here, and so does an empty one: a card linked by LINKDEVICE before
    // its EMULATED reply has no word yet.
    return {QCoreApplication::translate("TSesionEmu", "linked"), 0x70D050};
}

// The text may be a whole entry of the server list, where a name in brackets follows two blanks.
// Cutting at the first blank turns "pc1:8093  (Sim)" into host "pc1" and port 8093. An empty text
// means this computer.
TServidorQivo LeeTextoServidor(const QString& TextoCaja) {
    QString t = TextoCaja.trimmed();
    const qsizetype blanco = t.indexOf(QLatin1Char(' '));
    if (blanco >= 0) t = t.left(blanco);
    if (t.isEmpty()) t = QStringLiteral("127.0.0.1");
    TServidorQivo s;
    const qsizetype dp = t.lastIndexOf(QLatin1Char(':'));
    if (dp < 0) {
        s.Host = t;
        return s;
    }
    s.Host = t.left(dp);
    // A number that is no UDP port would be cut to 16 bits and reach some other port.
    const qint32 p = LeeEntero(QStringView(t).mid(dp + 1), -1);
    // Port 70000, port 0 and a colon with nothing after it all give the default port.
    s.Puerto = (p >= 1 && p <= 65535) ? quint16(p) : PuertoQivoDefecto;
    return s;
}

// ---- Construction and outside services ----------------------------------------------------

TSesionEmu::TSesionEmu(QObject* Padre)
    : QObject(Padre), FReloj(TickSistema), FResolucion(QivoNet::ResuelveIPv4) {
    // The lambda reads FSocket at each send, so it keeps working after AbreSocket has replaced the
    // socket.
    FEnvio = [this](const QByteArray& d, const QString& ip, quint16 puerto, QString* error) {
        return QivoNet::EnviaBytes(FSocket, d, ip, puerto, error);
    };
    FSesion = TextoSesion(Ahora());
}

TSesionEmu::~TSesionEmu() = default;

// An empty function brings back the system clock, so Ahora has something to call in either case.
void TSesionEmu::PonReloj(TReloj Reloj) {
    FReloj = Reloj ? std::move(Reloj) : TReloj(TickSistema);
}

// An empty function turns sending off: EnviaA then returns without an error or a log line.
void TSesionEmu::PonEnvio(TEnvio Envio) {
    FEnvio = std::move(Envio);
}

// The running search is dropped first, because DejaBusqueda still needs the resolver that is
// deleted next. With no resolver, ConectaA looks hosts up in place through FResolucion.
void TSesionEmu::PonResolucion(TResolucion Resolucion) {
    DejaBusqueda();
    delete FResolutor;
    FResolutor = nullptr;
    FResolucion = std::move(Resolucion);
}

void TSesionEmu::PonResolucionAsincrona() {
    if (!FResolutor) FResolutor = new TQivoResolutor(this);
    FResolucion = nullptr;
}

bool TSesionEmu::AbreSocket() {
    CierraSocket();
    auto* s = new QUdpSocket(this);
    // Port 0 lets the system pick a free local port; PuertoLocal tells which one it was.
    if (!s->bind(QHostAddress::AnyIPv4, 0)) {
        Log(QStringLiteral("*** UDP: ") + s->errorString());
        delete s;
        return false;
    }
    QivoNet::AjustaSocket(s);
    // Stored once the bind has worked, so after a failure FSocket stays null, as CierraSocket left
    // it.
    FSocket = s;
    connect(s, &QUdpSocket::readyRead, this, [this] {
        QivoNet::LeeDatagramas(FSocket, [this](const QByteArray& d, const QString& ip, quint16 puerto) {
            RecibeDatagrama(d, ip, puerto);
        });
    });
    return true;
}

void TSesionEmu::CierraSocket() {
    if (!FSocket) return;
    FSocket->close();
    delete FSocket;
    FSocket = nullptr;
}

quint16 TSesionEmu::PuertoLocal() const {
    return FSocket ? FSocket->localPort() : 0;
}

quint32 TSesionEmu::Ahora() const {
    return FReloj();
}

void TSesionEmu::Log(const QString& Texto) {
    if (AlLog) AlLog(Texto);
}

// A failed send is logged and not reported to the caller, so callers cannot tell whether a message
// left.
void TSesionEmu::EnviaA(const QByteArray& Datos, const QString& Ip, quint16 Puerto) {
    if (!FEnvio || Datos.isEmpty()) return;
    QString error;
    if (!FEnvio(Datos, Ip, Puerto, &error)) Log(QStringLiteral("*** UDP: ") + error);
}

// Drops the text when there is no connection. Because of this, last messages such as STOPDEVICE
// have to be sent before FConectado is cleared.
void TSesionEmu::Envia(const QString& Texto) {
    if (!FConectado || FIpQivo.isEmpty()) return;
    EnviaA(QivoNet::TextoABytes(Texto), FIpQivo, FPuertoQivo);
}

void TSesionEmu::EnviaIdentidad() {
    Envia(TextoIdentidad(FSesion, FSello));
}

// ---- Cards --------------------------------------------------------------------------------

TTarjetaEmu* TSesionEmu::Tarjeta(int Fila) const {
    if (Fila < 0 || Fila >= NumTarjetas()) return nullptr;
    return FTarjetas[size_t(Fila)].get();
}

int TSesionEmu::FilaDe(const TTarjetaEmu* Tarjeta) const {
    for (size_t i = 0; i < FTarjetas.size(); ++i)
        if (FTarjetas[i].get() == Tarjeta) return int(i);
    return -1;
}

TTarjetaEmu* TSesionEmu::BuscaTarjeta(qint32 Device) const {
    for (const auto& t : FTarjetas)
        if (t->Device == Device) return t.get();
    return nullptr;
}

// Takes over a card made elsewhere. It neither raises the stamp nor saves nor tells the server,
// unlike AnadeTarjeta, and clears ReloadAuto so that the card does not ask for a reload. When it
// returns false, the card passed in is destroyed.
bool TSesionEmu::AdoptaTarjeta(std::unique_ptr<TTarjetaEmu> Tarjeta) {
    if (!Tarjeta || !ModeloConocido(Tarjeta->Tipo) || Tarjeta->Device < 0 || BuscaTarjeta(Tarjeta->Device))
        return false;
    Tarjeta->ReloadAuto = false;
    FTarjetas.push_back(std::move(Tarjeta));
    return true;
}

// Device numbers must be unique, because BuscaTarjeta finds the card of a received message by that
// number alone. The session owns the returned card, and the pointer is good until QuitaTarjeta
// removes it.
TTarjetaEmu* TSesionEmu::AnadeTarjeta(qint32 Tipo, qint32 Device, qint32 Cards, qint32 Idx, QString* Error) {
    if (BuscaTarjeta(Device)) {
        if (Error) *Error = tr("There is already a card with device number %1").arg(Device);
        return nullptr;
    }
    auto nueva = std::make_unique<TTarjetaEmu>(Tipo, Device, Cards, Idx);
    nueva->ReloadAuto = true;
    TTarjetaEmu* t = nueva.get();
    FTarjetas.push_back(std::move(nueva));
    Log(tr("Added %1").arg(t->Titulo()));
    TarjetasCambiadas();
    if (AlAbrirVentana) AlAbrirVentana(t);
    return t;
}

// The order counts: the messages, the log line and the window callback all use the card, so it is
// erased after them. Both messages go out before the new stamp that TarjetasCambiadas sends.
void TSesionEmu::QuitaTarjeta(int Fila) {
    TTarjetaEmu* t = Tarjeta(Fila);
    if (!t) return;
    if (FConectado) {
        Envia(TextoStopDevice(t->Device));
        Envia(TextoEmuForget(t->Device));
    }
    Log(tr("Removed %1").arg(t->Titulo()));
    // Remembered so that SiguienteDevice does not propose the number of a removed card again when
    // it is 900 or more.
    FMayorDevice = qMax(FMayorDevice, t->Device);
    if (AlCerrarVentana) AlCerrarVentana(t);
    FTarjetas.erase(FTarjetas.begin() + Fila);
    TarjetasCambiadas();
}

// Starts at 900, or just above the highest removed number, and moves past each card in the range
// up to 4999. With cards 12, 950 and 7000 the result is 951: 12 lies below the start and 7000
// above the range. The result can therefore equal a number of 5000 or more that is in use.
qint32 TSesionEmu::SiguienteDevice() const {
    qint64 v = FMayorDevice >= 900 ? qint64(FMayorDevice) + 1 : 900;
    for (const auto& t : FTarjetas)
        if (t->Device >= v && t->Device < 5000) v = qint64(t->Device) + 1;
    return qint32(qMin<qint64>(v, std::numeric_limits<qint32>::max()));
}

void TSesionEmu::TarjetasCambiadas() {
    // Raised before the identity is sent, so the server receives the new stamp for the changed set
    // of cards.
    ++FSello;
    if (FConectado) EnviaIdentidad();
    if (AlGuardarAjustes) AlGuardarAjustes();
    ActualizaEstado();
}

// ---- Connect, disconnect, timer -----------------------------------------------------------

void TSesionEmu::Conecta(const QString& TextoCaja) {
    ConectaA(TextoCaja, false);
}

void TSesionEmu::ConectaA(const QString& TextoCaja, bool Faltan) {
    const TServidorQivo s = LeeTextoServidor(TextoCaja);
    // Without a resolver the look-up happens in this call. If there is no look-up function either,
    // the address is empty and Enlaza reports the host as not found.
    if (!FResolutor) {
        Enlaza(s, FResolucion ? FResolucion(s.Host) : QString(), Faltan);
        return;
    }
    // Every connect asks the name server again (the server may have moved), unless the
    // look-up for this very host is still running: then its answer is awaited.
    if (!FResolutor->Buscando()) FResolutor->Olvida();
    // Set before Resuelve because an immediate answer clears it inside that call; set afterwards,
    // the name would stay there with no search running.
    FHostBuscado = s.Host;
    // An address written as such, or an empty name, is answered before Resuelve returns.
    FResolutor->Resuelve(s.Host, [this, s, Faltan](const QHostAddress& Dir) {
        FHostBuscado.clear();
        Enlaza(s, Dir.isNull() ? QString() : Dir.toString(), Faltan);
    });
    // After an immediate answer Enlaza has already refreshed the status.
    if (Buscando()) ActualizaEstado();
}

// Just the host is compared, in any letter case, so editing the port does not stop a running
// look-up.
void TSesionEmu::CajaCambiada(const QString& TextoCaja) {
    if (Buscando() && LeeTextoServidor(TextoCaja).Host.compare(FHostBuscado, Qt::CaseInsensitive) != 0)
        DejaBusqueda();
}

void TSesionEmu::DejaBusqueda() {
    if (!Buscando()) return;
    FHostBuscado.clear();
    if (FResolutor) FResolutor->Olvida();
    ActualizaEstado();
}

// With an empty address it returns before touching anything, so an existing connection goes on.
// Otherwise it resets all link state first and sends last, so that replies meet a clean start.
void TSesionEmu::Enlaza(const TServidorQivo& s, const QString& ip, bool Faltan) {
    if (ip.isEmpty()) {
        Log(QStringLiteral("*** ") + tr("\"%1\" not found").arg(s.Host));
        if (FResolutor) ActualizaEstado(); // "Looking up" gives way
        return;
    }
    const QString entrada = s.Host + QLatin1Char(':') + QString::number(s.Puerto);
    // The user's choice is put at the top when it is new; an entry already in the list keeps its
    // place.
    if (!FServidores.contains(entrada, Qt::CaseInsensitive)) {
        FServidores.prepend(entrada);
        if (AlCambiarServidores) AlCambiarServidores();
    }
    FHostQivo = s.Host;
    FPuertoQivo = s.Puerto;
    FIpQivo = ip;
    FConectado = true;
    // A new link counts as unanswered. Paso then does not run its silence check, and the first
    // message from the server sets off the "QIVO answers" step in Despacha.
    FSinRespuesta = true;
    FNombreQivo.clear();
    const quint32 ahora = Ahora();
    FUltimoMensaje = ahora;
    FSesion = TextoSesion(ahora);
    FTicks = 0;
    // State from the former link must go: an old "BUSY" would keep LinkDevice from marking the
    // card as linked, and an old IdxQivo would still count as its effective IDX.
    for (const auto& t : FTarjetas) {
        t->Enlazada = false;
        t->Estado.clear();
        t->IdxQivo = -1;
        t->Reinicia();
    }
    FMapaCrc.clear();
    FMapaHuella.clear();
    FTrozos.clear();
    FRecibidos = 0;
    OlvidaMapa();
    // Asked for with the connect (command line): runs once the server answers.
    if (Faltan) FFaltanAlResponder = true;
    Log(tr("Connecting to QIVO %1 (%2)").arg(entrada, ip));
    EnviaIdentidad();
    Envia(QStringLiteral("MAPINFO"));
    if (AlGuardarAjustes) AlGuardarAjustes();
    ActualizaEstado();
}

// A pending reload and a running look-up are cancelled even when there is no connection yet.
void TSesionEmu::Desconecta() {
    FReloadPendiente = 0;
    DejaBusqueda();
    if (!FConectado) return;
    for (const auto& t : FTarjetas)
        if (t->Enlazada) Envia(TextoStopDevice(t->Device));
    FConectado = false;
    for (const auto& t : FTarjetas) {
        t->Enlazada = false;
        t->Sucia = true;
    }
    Log(tr("Disconnected"));
    ActualizaEstado();
}

// One call is one tick. FReloadPendiente and FEsperaFaltan hold the time when their wait began,
// and 0 means that nothing is waited for, so each is set to 0 once it has been dealt with.
void TSesionEmu::Paso() {
    if (!FConectado) return;
    const quint32 ahora = Ahora();
    if (FReloadPendiente != 0 && Pasado(ahora, FReloadPendiente, 1000)) {
        FReloadPendiente = 0;
        Envia(QStringLiteral("RELOAD"));
        Log(tr("RELOAD sent to QIVO (new cards)"));
    }
    ++FTicks;
    // The identity goes out every 16th tick and MAPINFO every 80th. As 80 is a multiple of 16, the
    // inner test is reached at tick 80, and both are sent then.
    if (FTicks % 16 == 0) {
        EnviaIdentidad();
        if (FTicks % 80 == 0) Envia(QStringLiteral("MAPINFO"));
    }
    // Silence unlinks the cards but keeps the connection, so the identity is still repeated and a
    // server that comes back is noticed. FSinRespuesta also keeps this from being logged again on
    // each tick.
    if (!FSinRespuesta && Pasado(ahora, FUltimoMensaje, 15000)) {
        FSinRespuesta = true;
        for (const auto& t : FTarjetas) {
            t->Enlazada = false;
            t->Sucia = true;
        }
        Log(tr("QIVO does not answer"));
        ActualizaEstado();
    }
    if (FEsperaFaltan != 0 && Pasado(ahora, FEsperaFaltan, 3000)) {
        FEsperaFaltan = 0;
        Log(tr("QIVO did not answer MISSING (QIVO 9.1 B3 or later is needed)"));
    }
    if (!FTrozos.isEmpty() && Pasado(ahora, FPeticionMapa, 1500)) PideTrozo();
}

// ---- Receiving ----------------------------------------------------------------------------

void TSesionEmu::RecibeDatagrama(const QByteArray& Datos, const QString& Ip, quint16 Puerto) {
    // Longer than any message of the link: never cut it, drop it whole.
    if (Datos.size() > QivoNet::MaxDatagrama) return;
    // Runs from the socket's signal, and Qt does not support exceptions that leave a slot, so they
    // are caught and logged here.
    try {
        // Chunks are handed on as raw bytes, without the conversion to text. "MAP:NEW;" begins the
        // same way and takes this path too.
        if (Datos.startsWith("MAP:")) {
            // Map chunks may come from another port of the server (its file sender).
            if (FConectado && Ip == FIpQivo) LlegaTrozo(Datos);
            return;
        }
        Despacha(QivoNet::BytesATexto(Datos), Ip, Puerto);
    } catch (const std::exception& e) {
        Log(QStringLiteral("*** ") + QString::fromLocal8Bit(e.what()));
    }
}

void TSesionEmu::Despacha(const QString& Msg, const QString& Ip, quint16 Puerto) {
    // Both address and port must match the connected server; other senders get no further than the
    // MAPINFO part below.
    const bool delServidor = FConectado && Puerto == FPuertoQivo && Ip == FIpQivo;
    const TMensajeQivo clase = ClaseMensaje(Msg);
    // MAPINFO is the one message accepted from any host, because it is also the answer to Busca. A
    // stranger's answer can change the server list, while the name and the map are taken from the
    // connected server alone.
    if (clase == TMensajeQivo::MapInfo) {
        const TMapInfo info = LeeMapInfo(Msg);
        ServidorRespondio(Ip, Puerto, info.Nombre);
        if (delServidor) {
            if (FNombreQivo != info.Nombre) {
                FNombreQivo = info.Nombre;
                ActualizaEstado();
            }
            InfoMapa(info);
        }
    }
    if (!delServidor) return;

    // Renewed even by messages that are otherwise ignored, so any text from the server puts off
    // the silence check.
    FUltimoMensaje = Ahora();
    if (FSinRespuesta) {
        FSinRespuesta = false;
        Log(tr("QIVO answers"));
        ActualizaEstado();
        // Cleared before the request, so it is sent once and not each time the server comes back.
        if (FFaltanAlResponder) {
            FFaltanAlResponder = false;
            EmulaFaltan();
        }
    }

    switch (clase) {
    case TMensajeQivo::ListaDevices:
        for (const auto& t : FTarjetas)
            Envia(TextoDevices(*t));
        break;
    case TMensajeQivo::LinkDevice:
        LinkDevice(Msg);
        break;
    case TMensajeQivo::Emulado:
        Emulado(Msg);
        break;
    case TMensajeQivo::Ping:
        Envia(TextoPong(Msg));
        break;
    case TMensajeQivo::StopDevice:
        StopDevice(Msg);
        break;
    case TMensajeQivo::Faltan:
        RespuestaFaltan(Msg);
        break;
    case TMensajeQivo::Valores:
        Valores(Msg);
        break;
    default:
        break;
    }
}

// The server gets the device information first and the full input state after it. This is sent on
// every request, even by a linked or refused card, but a refused one is not marked as linked.
void TSesionEmu::LinkDevice(const QString& Msg) {
    qint32 device = 0;
    if (!LeeLinkDevice(Msg, device)) return;
    TTarjetaEmu* t = BuscaTarjeta(device);
    if (!t) return;
    Envia(t->TextoDeviceInfo());
    QStringList lineas;
    t->TextosEstado(lineas);
    for (const QString& l : lineas)
        Envia(l);
    if (!Rechazo(t->Estado) && !t->Enlazada) {
        t->Enlazada = true;
        t->Sucia = true;
        Log(tr("%1 linked (QIVO device %2)").arg(t->Titulo(), DeviceQivo(*t)));
        ActualizaEstado();
    }
}

// Stores the server's verdict on a card. The comparison with the old state comes before the new
// one is stored, so a repeated identical answer adds no log line.
void TSesionEmu::Emulado(const QString& Msg) {
    TEmulado e;
    if (!LeeEmulado(Msg, e)) return;
    TTarjetaEmu* t = BuscaTarjeta(e.Device);
    if (!t) return;
    const QString& s = e.Estado;
    if (s != t->Estado || e.Idx != t->IdxQivo) {
        if (s == EstadoReload && t->ReloadAuto) {
            // Several new cards within a second give one reload, a second after the last.
            t->ReloadAuto = false;
            // FReloadPendiente is marked again for each new card, which moves the start of the
            // wait forward. A later "RELOAD" for the same card leads to the log message, since
            // ReloadAuto is now false.
            FReloadPendiente = Marca(Ahora());
        } else {
            // Title and number put in at once, so a "%" in a title is never read as a marker.
            const QString titulo = t->Titulo(), idx = QString::number(t->Idx);
            QString aviso;
            if (s == EstadoReload)
                aviso = tr("%1: press \"Reload QIVO\" to use it in the script").arg(titulo);
            else if (s == EstadoBusy)
                aviso = tr("%1: IDX %2 is taken by another card of QIVO").arg(titulo, idx);
            else if (s == EstadoType)
                aviso = tr("%1: QIVO has another type for device %2").arg(titulo, DeviceQivo(*t));
            else if (s == EstadoBadIdx)
                aviso = tr("%1: QIVO does not accept IDX %2").arg(titulo, idx);
            else if (s == EstadoNoIdx)
                aviso = tr("%1: linked without IDX, the script does not use it").arg(titulo);
            if (!aviso.isEmpty()) Log(aviso);
        }
    }
    t->Estado = s;
    // An answer without IDX keeps the number reported earlier.
    if (e.Idx >= 0) t->IdxQivo = e.Idx;
    t->Enlazada = !Rechazo(s);
    t->Sucia = true;
    ActualizaEstado();
}

// Outputs and digits are forgotten along with the link, so the card does not go on showing values
// of a link that has ended. The card itself stays in the list.
void TSesionEmu::StopDevice(const QString& Msg) {
    qint32 device = 0;
    if (!LeeStopDevice(Msg, device)) return;
    TTarjetaEmu* t = BuscaTarjeta(device);
    if (!t) return;
    t->Enlazada = false;
    t->Reinicia();
    Log(tr("%1: QIVO ended the link").arg(t->Titulo()));
    ActualizaEstado();
}

void TSesionEmu::Valores(QStringView Msg) {
    TCabeceraValores cab;
    if (!LeeCabeceraValores(Msg, cab)) return;
    TTarjetaEmu* t = BuscaTarjeta(cab.Device);
    if (!t) return;
    // Values are stored whether or not the card is marked as linked; a message for an unknown
    // device was dropped above.
    AplicaValores(*t, cab);
    if (AlRecibirValores) AlRecibirValores(t);
}

// ---- Missing cards, reload ----------------------------------------------------------------

void TSesionEmu::EmulaFaltan() {
    if (!FConectado) return;
    // Marks the question as open: RespuestaFaltan accepts a list just while this is not 0, and
    // Paso closes it after 3000.
    FEsperaFaltan = Marca(Ahora());
    Envia(QStringLiteral("MISSING"));
}

void TSesionEmu::RespuestaFaltan(const QString& Msg) {
    // A list nobody asked for, a second one or one that comes after the wait has ended adds no
    // cards.
    if (FEsperaFaltan == 0) return;
    FEsperaFaltan = 0;
    int anadidas = 0;
    for (TFaltante f : LeeFaltan(Msg)) {
        if (f.Idx < 0 || f.Idx > 127) continue;
        if (!ModeloConocido(f.Tipo)) {
            // An unknown type from 0 to 89 becomes type 4, so type 57 is emulated as 4; any other
            // unknown type is left out.
            if (f.Tipo < 0 || f.Tipo > 89) continue;
            f.Tipo = 4; // the expansion card stands in for classic types the table lacks
        }
        // A wanted type 4 with IDX 5 is covered by any card with a type below 90 and effective IDX
        // 5. Cards added earlier in this loop count as well, so an entry listed twice gives one
        // card.
        bool cubierta = false;
        for (const auto& t : FTarjetas)
            if (TiposCompatibles(t->Tipo, f.Tipo) && t->IdxEfectivo() == f.Idx) cubierta = true;
        if (cubierta) continue;
        // The device number the server names is kept when it is free.
        if (f.Device < 0 || BuscaTarjeta(f.Device)) {
            f.Device = SiguienteDevice();
            // The proposal skips only numbers below 5000: above them it may be taken, and two
            // cards with one device number would answer for each other.
            while (BuscaTarjeta(f.Device) && f.Device < std::numeric_limits<qint32>::max())
                ++f.Device;
        }
        // Built here and not through AnadeTarjeta, so that stamp, identity and settings are
        // handled once for the whole list.
        auto nueva = std::make_unique<TTarjetaEmu>(f.Tipo, f.Device, f.Cards, f.Idx);
        nueva->ReloadAuto = true;
        TTarjetaEmu* t = nueva.get();
        FTarjetas.push_back(std::move(nueva));
        ++anadidas;
        Log(tr("Added %1 (missing in QIVO)").arg(t->Titulo()));
        if (FMostrado && AlAbrirVentana) AlAbrirVentana(t);
    }
    if (anadidas > 0)
        TarjetasCambiadas();
    else
        Log(tr("Nothing is missing: QIVO has every card its script uses"));
}

void TSesionEmu::PideReload() {
    if (!FConectado) return;
    // The automatic reload is dropped, since this one already serves the new cards.
    FReloadPendiente = 0;
    Envia(QStringLiteral("RELOAD"));
    Log(tr("RELOAD sent to QIVO"));
}

// Stores nothing in the card: the caller must have changed the input before, as the encoder
// message reads the values from the card. Classes without a message give an empty text and nothing
// is sent.
void TSesionEmu::EnviaCambio(TTarjetaEmu* Tarjeta, TClaseES Clase, qint32 N, qint32 Valor) {
    if (!Tarjeta) return;
    const QString texto = TextoCambio(*Tarjeta, Clase, N, Valor);
    if (!texto.isEmpty()) Envia(texto);
}

// ---- Servers, discovery, parameters -------------------------------------------------------

void TSesionEmu::AnadeServidorGuardado(const QString& Entrada) {
    // Appended, so saved entries keep their order; a repeat in other letter case is skipped.
    if (Entrada.isEmpty() || FServidores.contains(Entrada, Qt::CaseInsensitive)) return;
    FServidores.append(Entrada);
    if (AlCambiarServidores) AlCambiarServidores();
}

// Keeps one entry per answering address and port. When a server's name changes its entry is
// rewritten in place, and the callback runs only if the text really differs.
void TSesionEmu::ServidorRespondio(const QString& Ip, quint16 Puerto, const QString& Nombre) {
    const QString base = Ip + QLatin1Char(':') + QString::number(Puerto);
    QString entrada = base;
    if (!Nombre.isEmpty()) entrada += QStringLiteral("  (") + Nombre + QLatin1Char(')');
    // The entry of this very server: its address and port, then nothing or a blank. A bare
    // prefix test would let port 80 take over the entry of port 8092.
    for (qsizetype i = FServidores.size() - 1; i >= 0; --i) {
        const QString& e = FServidores[i];
        if (e.startsWith(base) && (e.size() == base.size() || e[base.size()] == QLatin1Char(' '))) {
            if (e != entrada) {
                FServidores[i] = entrada;
                if (AlCambiarServidores) AlCambiarServidores();
            }
            return;
        }
    }
    // Any host of the network may answer a search; a few dozen real servers is already a lot.
    if (FServidores.size() >= MaxServidores) return;
    FServidores.append(entrada);
    if (AlCambiarServidores) AlCambiarServidores();
}

// Uses EnviaA directly because Envia would send nothing without a connection. Answers come back as
// MAPINFO messages, which Despacha passes to ServidorRespondio.
void TSesionEmu::Busca() {
    const QByteArray pide = QivoNet::TextoABytes(QStringLiteral("MAPINFO"));
    const QString difusion = QStringLiteral("255.255.255.255");
    EnviaA(pide, difusion, PuertoQivoDefecto);
    // The connected server may use another port, so others on that port are searched for too.
    if (FConectado && FPuertoQivo != PuertoQivoDefecto) EnviaA(pide, difusion, FPuertoQivo);
    EnviaA(pide, QStringLiteral("127.0.0.1"), PuertoQivoDefecto);
    Log(tr("Searching QIVO 9.1 (port %1): the ones that answer go to the list of QIVO")
            .arg(PuertoQivoDefecto));
}

// The first parameter that is not the missing switch is the host and the second the port; further
// ones are ignored. "pc1 8093 /missing" gives "pc1:8093" and asks for the missing cards. Without a
// host, the given box text is used.
QString TSesionEmu::ProcesaParametros(const QStringList& Parametros, const QString& TextoCaja) {
    bool faltan = false;
    QStringList otros;
    for (const QString& p : Parametros) {
        if (p.compare(QLatin1StringView("/missing"), Qt::CaseInsensitive) == 0 ||
            p.compare(QLatin1StringView("-missing"), Qt::CaseInsensitive) == 0)
            faltan = true;
        else
            otros << p;
    }
    QString caja = TextoCaja;
    if (!otros.isEmpty()) {
        const QString puerto = otros.size() > 1 ? otros[1] : QString::number(PuertoQivoDefecto);
        const QString destino = otros[0] + QLatin1Char(':') + puerto;
        const QString actual = FHostQivo + QLatin1Char(':') + QString::number(FPuertoQivo);
        // Naming the server already connected to keeps the link. The port is always part of the
        // destination, so both texts have the same form when compared.
        if (FConectado && destino.compare(actual, Qt::CaseInsensitive) != 0) Desconecta();
        caja = destino;
        if (AlPonerTextoCaja) AlPonerTextoCaja(caja);
    }
    // Connects even when there are no parameters at all, provided no connection exists.
    if (!FConectado) {
        // Missing cards are asked for once the server answers; with a name to look up, the
        // connect itself comes later.
        ConectaA(caja, faltan);
    } else if (faltan) {
        // Before the first answer the request is put off to Despacha, which sends it when the
        // server speaks.
        if (FSinRespuesta)
            FFaltanAlResponder = true;
        else
            EmulaFaltan();
    }
    return caja;
}

// ---- Status -------------------------------------------------------------------------------

void TSesionEmu::ActualizaEstado() {
    if (AlCambiarEstado) AlCambiarEstado();
}

// Works out the whole status from the present state on each call and changes nothing.
TEstadoSesion TSesionEmu::Estado() const {
    TEstadoSesion e;
    int enlazadas = 0;
    for (const auto& t : FTarjetas) {
        // Unlinked cards are skipped, so NReload counts just the linked cards that wait for a
        // reload.
        if (!t->Enlazada) continue;
        ++enlazadas;
        if (t->Estado == EstadoReload) ++e.NReload;
    }
    const QString donde = FHostQivo + QLatin1Char(':') + QString::number(FPuertoQivo);
    // A look-up is shown only while there is no connection; when moving to another server, the
    // present link stays on display until Enlaza runs.
    if (!FConectado && Buscando()) {
        e.TextoConectar = tr("Connect");
        e.Lampara = 3;
        e.Texto = tr("Looking up %1...").arg(FHostBuscado);
    } else if (FConectado && FSinRespuesta) {
        e.TextoConectar = tr("Disconnect");
        e.Lampara = 3;
        e.Texto = tr("Waiting for QIVO at %1 (is it running, with Monitor_disable=No?)").arg(donde);
    } else if (FConectado) {
        e.TextoConectar = tr("Disconnect");
        e.Lampara = 1;
        // All texts go into one arg call, so a "%1" inside the server's name is not replaced.
        const QString n = QString::number(enlazadas), total = QString::number(NumTarjetas());
        if (FNombreQivo.isEmpty())
            e.Texto = tr("Connected to QIVO at %1. %2 of %3 cards linked").arg(donde, n, total);
        else
            e.Texto =
                tr("Connected to QIVO \"%1\" at %2. %3 of %4 cards linked").arg(FNombreQivo, donde, n, total);
        if (FMapaActual)
            e.Texto += tr(", with script map");
        else if (!FTrozos.isEmpty())
            e.Texto += tr(", receiving the script map");
    } else {
        e.TextoConectar = tr("Connect");
        e.Lampara = 0;
        e.Texto = tr("Not connected. Choose the QIVO and press Connect.");
    }
    // Missing and reload need a connection, while removing needs just one card in the list.
    e.FaltanActivo = FConectado;
    e.ReloadActivo = FConectado;
    e.QuitarActivo = !FTarjetas.empty();
    e.ReloadResaltado = e.NReload > 0;
    e.TextoReload = e.NReload > 0 ? tr("Reload QIVO (%1)").arg(e.NReload) : tr("Reload QIVO");
    return e;
}
