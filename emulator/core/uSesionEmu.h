#pragma once
// The emulator's link session with one QIVO server, without any widget.
//
// HOW THE MAIN WINDOW USES IT
//
// Ownership. The main window owns one TSesionEmu. The session owns the card list (Tarjetas)
// and the current script map (MapaActual); card windows hold a card pointer and read the map
// through MapaActual() whenever they need it (never keep the map pointer across events: it
// is freed when the server announces another map or at connect).
//
// Wiring at window creation:
//   Sesion.AlLog = [this](const QString &t) { AnadeLog(t); };   // text only, no time
//   Sesion.AlCambiarEstado = [this] { ...show Sesion.Estado(), repaint the card list... };
//   Sesion.AlCambiarServidores = [this] { ...refill the server box from Servidores()... };
//   Sesion.AlGuardarAjustes = [this] { GuardaAjustes(); };
//   Sesion.AlAbrirVentana = [this](TTarjetaEmu *t) { MuestraVentanaTarjeta(t); };
//   Sesion.AlCerrarVentana = [this](TTarjetaEmu *t) { CierraVentanaTarjeta(t); };
//   Sesion.AlPonerTextoCaja = [this](const QString &t) { ComboQivo->setEditText(t); };
//   ...card windows and browser panels send what the user changed through EnviaCambio...
//   Sesion.AbreSocket();                             // logs "*** UDP: ..." itself on failure
//   ...read the settings: AnadeServidorGuardado(entry) per "Qivo" key, AdoptaTarjeta(card)
//   per "Cards" entry (checks type, device and duplicates itself), then ActualizaEstado().
// The 250 ms timer of the window calls RefrescaVentanasTarjeta() and then Sesion.Paso().
// On first show: PonMostrado(true). On close: GuardaAjustes, Desconecta(), stop the timer,
// CierraSocket().
//
// Buttons: "Connect"/"Disconnect" -> Conectado() ? Desconecta() : Conecta(server box text);
// "Search" -> Busca(); "Emulate missing" -> EmulaFaltan(); "Reload QIVO" -> PideReload();
// "Add card" -> the dialog with SiguienteDevice() proposed, then AnadeTarjeta(...): on null,
// show the returned message in a box; otherwise select the new row (the session has already
// logged, announced, saved and asked for the card window). "Remove" -> QuitaTarjeta(row).
// Command line / hand-over: ProcesaParametros(parameters, box text); it sets the box text
// through AlPonerTextoCaja when a host is given.
//
// Status as data: Estado() gives the status text, lamp state (0 off, 1 good, 3 waiting),
// connect caption, enabled buttons and the reload caption with its highlight; EstadoTarjeta()
// gives the text and colour of one card row. AlCambiarEstado is called whenever they change.
//
// Tests and tools replace the clock (PonReloj), the datagram sender (PonEnvio) and the name
// lookup (PonResolucion), and feed datagrams with RecibeDatagrama; no socket is needed then.
//
// Name look-up. By default a server name is resolved in Conecta itself, which blocks: fine
// for console tools. The window calls PonResolucionAsincrona: a name is then looked up off the
// user-interface thread, the status says "Looking up NAME..." meanwhile, and the connection is
// made when the answer comes. The window tells the session when the server box changes
// (CajaCambiada), so that the answer for a host no longer asked for is dropped.

#include "uEmuModelo.h"
#include "uProtocoloEmu.h"
#include "uQivoMapa.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QUdpSocket;
class TQivoResolutor;

// How one card's row shows its link: the text right-aligned and a dot in the colour.
struct TEstadoTarjeta {
    QString Texto;
    quint32 Color = 0; // 0xRRGGBB
};
TEstadoTarjeta EstadoTarjeta(const TTarjetaEmu& Tarjeta);

// Everything the main window shows of the session.
struct TEstadoSesion {
    QString Texto;                // status text under the title
    int Lampara = 0;              // lamp state: 0 off, 1 connected and answering, 3 waiting
    QString TextoConectar;        // "Connect" or "Disconnect"
    bool FaltanActivo = false;    // "Emulate missing" enabled
    bool ReloadActivo = false;    // "Reload QIVO" enabled
    bool QuitarActivo = false;    // "Remove" enabled
    QString TextoReload;          // "Reload QIVO" or "Reload QIVO (n)"
    int NReload = 0;              // linked cards waiting for a reload
    bool ReloadResaltado = false; // reload button in the highlight colours
};

// A server box text as it is connected to: blanks trimmed, anything after the first blank
// dropped (discovery's name), empty meaning 127.0.0.1; host before the last ":" and port
// after it, 8092 when missing, not a number or not a usable UDP port.
struct TServidorQivo {
    QString Host;
    quint16 Puerto = PuertoQivoDefecto;
};
TServidorQivo LeeTextoServidor(const QString& TextoCaja);

class TSesionEmu : public QObject {
    Q_OBJECT
public:
    // 32-bit millisecond tick counter; it wraps, and every time test survives the wrap.
    using TReloj = std::function<quint32()>;
    // Sends one datagram; false with *Error set on a socket error.
    using TEnvio =
        std::function<bool(const QByteArray& Datos, const QString& Ip, quint16 Puerto, QString* Error)>;
    // Host name or address -> dotted IPv4 address, empty when it does not resolve.
    using TResolucion = std::function<QString(const QString& Host)>;

    explicit TSesionEmu(QObject* Padre = nullptr);
    ~TSesionEmu() override;

    // ---- Callbacks to the window (all optional) ----
    std::function<void(const QString& Texto)> AlLog;      // one log line, without the time
    std::function<void()> AlCambiarEstado;                // Estado() or a card row changed
    std::function<void()> AlCambiarServidores;            // Servidores() changed
    std::function<void()> AlGuardarAjustes;               // the settings are to be written now
    std::function<void(TTarjetaEmu*)> AlAbrirVentana;     // open (or raise) a card's window
    std::function<void(TTarjetaEmu*)> AlCerrarVentana;    // close it: the card is about to go
    std::function<void(const QString&)> AlPonerTextoCaja; // show this text in the server box
    std::function<void(TTarjetaEmu*)> AlRecibirValores;   // a values message reached the card (it holds them)

    // ---- Outside services ----
    void PonReloj(TReloj Reloj);
    void PonEnvio(TEnvio Envio);
    void PonResolucion(TResolucion Resolucion);
    // Names looked up off the thread from now on (replaced again by PonResolucion).
    void PonResolucionAsincrona();
    // The asynchronous look-up, for tests to give it a resolver of their own; null until
    // PonResolucionAsincrona.
    TQivoResolutor* Resolutor() const { return FResolutor; }
    // The real socket: bound to any IPv4 address on a port the system chooses, tuned, its
    // datagrams fed to RecibeDatagrama. Logs "*** UDP: " and the reason when it fails.
    bool AbreSocket();
    void CierraSocket();
    quint16 PuertoLocal() const; // 0 without a socket

    // ---- Cards ----
    const std::vector<std::unique_ptr<TTarjetaEmu>>& Tarjetas() const { return FTarjetas; }
    int NumTarjetas() const { return int(FTarjetas.size()); }
    TTarjetaEmu* Tarjeta(int Fila) const;           // null outside the list
    int FilaDe(const TTarjetaEmu* Tarjeta) const;   // -1 when not in the list
    TTarjetaEmu* BuscaTarjeta(qint32 Device) const; // first card with that device, or null
    // A card read from the settings: refused (false) when its type is not in the model table,
    // its device is negative or already used. No log line, no announcement.
    bool AdoptaTarjeta(std::unique_ptr<TTarjetaEmu> Tarjeta);
    // The add-card flow after the dialog: null and *Error = "There is already a card with
    // device number N" when that device is taken; else the new card, appended, logged,
    // announced (TarjetasCambiadas) and its window asked for.
    TTarjetaEmu* AnadeTarjeta(qint32 Tipo, qint32 Device, qint32 Cards, qint32 Idx, QString* Error = nullptr);
    // The remove flow for one row (nothing outside the list): the server is told, the card
    // window closed, the card freed and the change announced.
    void QuitaTarjeta(int Fila);
    // The device number proposed for a new card.
    qint32 SiguienteDevice() const;
    // After every change of the card set: new stamp, identity, settings saved, status.
    void TarjetasCambiadas();

    // ---- Link ----
    void Conecta(const QString& TextoCaja);
    // A connect waits for the server's name to be looked up.
    bool Buscando() const { return !FHostBuscado.isEmpty(); }
    // The server box now holds this text: a look-up running for another host is dropped.
    void CajaCambiada(const QString& TextoCaja);
    void Desconecta();
    // One step of the 250 ms timer.
    void Paso();
    // One received datagram with its sender.
    void RecibeDatagrama(const QByteArray& Datos, const QString& Ip, quint16 Puerto);
    // One message to the linked server; nothing unless connected. A socket error is logged.
    void Envia(const QString& Texto);
    // The change hook's target: reports a card's changed input while connected.
    void EnviaCambio(TTarjetaEmu* Tarjeta, TClaseES Clase, qint32 N, qint32 Valor);
    void EmulaFaltan();
    void PideReload();
    // Discovery: "MAPINFO" broadcast on 8092 (and the linked port when it differs), then to
    // 127.0.0.1:8092, then the log line. The replies fill Servidores().
    void Busca();
    // Command-line parameters (own or handed over by a second start): host, port, "/missing".
    // A host parameter becomes the server box text (through AlPonerTextoCaja, before any
    // connect, so the settings saved at connect hold it). Returns the box text now in force.
    QString ProcesaParametros(const QStringList& Parametros, const QString& TextoCaja);
    void ActualizaEstado();
    TEstadoSesion Estado() const;

    // ---- Known servers (the server box's list) ----
    const QStringList& Servidores() const { return FServidores; }
    // An entry from the settings file: appended unless empty or already listed (any case).
    void AnadeServidorGuardado(const QString& Entrada);

    // ---- Session state ----
    bool Conectado() const { return FConectado; }
    bool SinRespuesta() const { return FSinRespuesta; }
    QString HostQivo() const { return FHostQivo; }
    QString IpQivo() const { return FIpQivo; }
    quint16 PuertoQivo() const { return FPuertoQivo; }
    QString NombreQivo() const { return FNombreQivo; }
    QString Sesion() const { return FSesion; }
    qint32 Sello() const { return FSello; }
    qint32 MayorDevice() const { return FMayorDevice; }
    bool Mostrado() const { return FMostrado; }
    void PonMostrado(bool Mostrado) { FMostrado = Mostrado; }
    bool FaltanAlResponder() const { return FFaltanAlResponder; }
    // MISSING is to be asked once the server answers, or has been asked and not answered yet.
    bool EsperaFaltan() const { return FFaltanAlResponder || FEsperaFaltan != 0; }
    void PonFaltanAlResponder(bool Si) { FFaltanAlResponder = Si; }

    // ---- Script map ----
    const TQivoMapa* MapaActual() const { return FMapaActual.get(); }
    QString MapaIdActual() const { return FMapaIdActual; }
    // Goes up whenever the current map is replaced or forgotten, so a holder of labels from it
    // can tell that they are stale.
    quint32 VersionMapa() const { return FVersionMapa; }
    QString MapaCrc() const { return FMapaCrc; }
    QString MapaHuella() const { return FMapaHuella; }
    bool RecibiendoMapa() const { return !FTrozos.isEmpty(); }
    qint64 BytesTrozos() const; // what the running transfer holds
    qint32 Danados() const { return FDanados; }
    // Cache folder of maps ("maps" in the data folder unless set, for tests and tools).
    void PonCarpetaMapas(const QString& Carpeta) { FCarpetaMapas = Carpeta; }
    QString CarpetaMapas() const;
    // The cache file of the announced map: CRC, "_" fingerprint when there is one, ".map".
    QString RutaMapa() const;
    // Loads a cache file and makes it current when it belongs to the announced script;
    // otherwise the file is deleted. True when a map became current.
    bool CargaMapa(const QString& Ruta);
    // Asks for the lowest chunk that has not arrived.
    void PideTrozo();
    // The card usage warnings of the current map, found once when it became current; they
    // reach the log only through MuestraAvisosMapa, so a map with many does not flood it.
    const QList<TMapaAviso>& AvisosMapa() const { return FAvisosMapa; }
    // The log text (without the time) that announced the current map; empty without a map.
    QString LineaMapa() const { return FLineaMapa; }
    // Lists the current map's usage warnings in the log (at most MaxAvisosLog of them).
    void MuestraAvisosMapa();
    static constexpr qsizetype MaxAvisosLog = 100;

private:
    quint32 Ahora() const;
    void ConectaA(const QString& TextoCaja, bool Faltan);
    // The rest of Conecta once the host's address is known (empty: not found).
    void Enlaza(const TServidorQivo& Servidor, const QString& Ip, bool Faltan);
    void DejaBusqueda();
    static quint32 Marca(quint32 Tick) { return Tick == 0 ? 1 : Tick; }
    static bool Pasado(quint32 Ahora, quint32 Desde, quint32 Ms) { return Ahora - Desde > Ms; }
    void Log(const QString& Texto);
    void EnviaA(const QByteArray& Datos, const QString& Ip, quint16 Puerto);
    void EnviaIdentidad();
    void Despacha(const QString& Msg, const QString& Ip, quint16 Puerto);
    void LinkDevice(const QString& Msg);
    void Emulado(const QString& Msg);
    void StopDevice(const QString& Msg);
    void RespuestaFaltan(const QString& Msg);
    void Valores(QStringView Msg);
    void ServidorRespondio(const QString& Ip, quint16 Puerto, const QString& Nombre);
    void InsertaServidor(const QString& Entrada);
    // Script map transfer.
    void InfoMapa(const TMapInfo& Info);
    void LlegaTrozo(const QByteArray& Datos);
    void EmpiezaTransferencia();
    void OlvidaMapa();
    bool AnuncioUsable() const;

    TReloj FReloj;
    TEnvio FEnvio;
    TResolucion FResolucion;
    TQivoResolutor* FResolutor = nullptr; // child; used instead of FResolucion when set
    QString FHostBuscado;                 // host whose address is awaited for a connect
    QUdpSocket* FSocket = nullptr;

    std::vector<std::unique_ptr<TTarjetaEmu>> FTarjetas;
    QStringList FServidores;
    bool FConectado = false;
    QString FHostQivo;
    QString FIpQivo;
    QString FNombreQivo;
    quint16 FPuertoQivo = PuertoQivoDefecto;
    quint32 FUltimoMensaje = 0;
    QString FSesion;
    qint32 FSello = 1;
    qint32 FTicks = 0;
    bool FSinRespuesta = false;
    quint32 FEsperaFaltan = 0;
    quint32 FReloadPendiente = 0;
    bool FMostrado = false;
    bool FFaltanAlResponder = false;
    qint32 FMayorDevice = 0;

    QString FMapaCrc;
    QString FMapaHuella;
    QList<QByteArray> FTrozos; // empty entry: not arrived; arrived: payload + one spare byte
    qint32 FRecibidos = 0;
    qint32 FDanados = 0;
    quint32 FPeticionMapa = 0;
    qsizetype FPrimeroFalta = 0; // no chunk below this index is missing
    qint64 FMayorTrozo = 0;      // largest payload of the running transfer
    std::unique_ptr<TQivoMapa> FMapaActual;
    QString FMapaIdActual;
    quint32 FVersionMapa = 0;
    QList<TMapaAviso> FAvisosMapa;
    QString FLineaMapa;
    QString FCarpetaMapas;
};
