#include "uEjecutorPrueba.h"

#include "uQivoMapa.h"
#include "uQivoNet.h"
#include "uTextosPrueba.h"

#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>

namespace {

constexpr int MsTick = 250;             // the emulator's own timer step
constexpr qint64 MsSonda = 1000;        // silence after which the server is asked for a sign of life
constexpr qint64 MsSinMapInfo = 3000;   // linked cards and still no map announcement: go on without
constexpr qint64 MsTrasResultado = 100; // after the last link result, for the state that follows it

bool Rechazada(const TTarjetaEmu& t) {
    return t.Estado == u"BUSY" || t.Estado == u"TYPE" || t.Estado == u"BADIDX";
}

QString OnOff(qint32 v) {
    return v == 0 ? QStringLiteral("off") : v == 1 ? QStringLiteral("on") : QString::number(v);
}

// What kind of point a link code of the map names, and the value prefix of other values.
bool ObjetoDeLink(qint32 Link, TObjetoPrueba& O, QString& Codigo) {
    Codigo.clear();
    switch (Link) {
    case lkBrixelSw:
        O = TObjetoPrueba::Entrada;
        return true;
    case lkBrixelOut:
        O = TObjetoPrueba::Salida;
        return true;
    case lkBrixelDisplay:
        O = TObjetoPrueba::Digitos;
        return true;
    case lkBrixelEncoder:
        O = TObjetoPrueba::Encoder;
        return true;
    case lkBrixelAnalogic:
    case lkUsbAnalogic:
        O = TObjetoPrueba::Analog;
        return true;
    case lkBrixelKeys:
    case lkUsbKeys:
        O = TObjetoPrueba::Tecla;
        return true;
    default:
        break;
    }
    O = TObjetoPrueba::Otra;
    switch (Link) {
    case lkBrixelServo:
        Codigo = QStringLiteral("SSE");
        return true;
    case lkBrixelMotor:
        Codigo = QStringLiteral("SMO");
        return true;
    case lkBrixelConfig:
        Codigo = QStringLiteral("SCF");
        return true;
    case lkUsbServos:
        Codigo = QStringLiteral("SSR");
        return true;
    case lkUsbStepper:
        Codigo = QStringLiteral("SST");
        return true;
    case lkUsbRelays:
        Codigo = QStringLiteral("SR");
        return true;
    case lkUsbDcmotor:
        Codigo = QStringLiteral("SDC");
        return true;
    default:
        return false;
    }
}

// The card types a link code talks to.
bool TipoDeLink(qint32 Link, qint32 Tipo) {
    if (Link >= lkBrixelSw && Link <= lkBrixelMotor) return Tipo < 90;
    if (Link == lkBrixelKeys || Link == lkBrixelConfig) return Tipo < 90;
    switch (Link) {
    case lkUsbAnalogic:
        return Tipo >= 90;
    case lkUsbStepper:
        return Tipo == 90;
    case lkUsbKeys:
        return Tipo == 91;
    case lkUsbServos:
        return Tipo == 92;
    case lkUsbRelays:
        return Tipo == 93;
    case lkUsbDcmotor:
        return Tipo == 94;
    default:
        return false;
    }
}

// The friendly word a written "servo", "motor", ... allows for a value prefix.
bool ClaseAdmite(const QString& Clase, const QString& Codigo) {
    if (Clase == u"servo") return Codigo == u"SSE" || Codigo == u"SSR";
    if (Clase == u"motor") return Codigo == u"SMO" || Codigo == u"SDC";
    if (Clase == u"stepper") return Codigo == u"SST";
    if (Clase == u"relay") return Codigo == u"SR";
    if (Clase == u"config") return Codigo == u"SCF";
    return true;
}

// "output 20", "digits 6-10", "SSE 2" as messages name a point of a card.
QString TextoPunto(TObjetoPrueba O, const QString& Codigo, qint32 N, qint32 Hasta) {
    switch (O) {
    case TObjetoPrueba::Entrada:
        return QStringLiteral("input %1").arg(N);
    case TObjetoPrueba::Analog:
        return QStringLiteral("analog input %1").arg(N);
    case TObjetoPrueba::Salida:
        return QStringLiteral("output %1").arg(N);
    case TObjetoPrueba::Encoder:
        return QStringLiteral("encoder %1").arg(N);
    case TObjetoPrueba::Tecla:
        return QStringLiteral("key %1").arg(N);
    case TObjetoPrueba::Digitos:
        return Hasta > N ? QStringLiteral("digits %1-%2").arg(N).arg(Hasta)
                         : QStringLiteral("digit %1").arg(N);
    case TObjetoPrueba::Otra:
        return QStringLiteral("%1 %2").arg(Codigo).arg(N);
    case TObjetoPrueba::Variable:
        break;
    }
    return QString::number(N);
}

QString SinBlancos(QString t) {
    t.remove(u' ');
    return t;
}

} // namespace

TEjecutorPrueba::TEjecutorPrueba(const QList<TGuionPrueba>& Guiones, const QList<TTarjetaPrueba>& Tarjetas,
                                 const QString& Filtro, QObject* Padre)
    : QObject(Padre), FGuiones(Guiones), FTarjetas(Tarjetas), FFiltro(Filtro), FTick(new QTimer(this)),
      FPlazo(new QTimer(this)) {
    FReloj.start();
    for (int g = 0; g < FGuiones.size(); ++g)
        for (int e = 0; e < FGuiones[g].Escenarios.size(); ++e) {
            const TEscenarioPrueba& esc = FGuiones[g].Escenarios[e];
            if (!FFiltro.isEmpty() && !esc.Nombre.contains(FFiltro, Qt::CaseInsensitive)) continue;
            FOrden.append({g, e});
            TResultadoEscenario r;
            r.Fichero = FGuiones[g].Fichero;
            r.Nombre = esc.Nombre;
            r.Linea = esc.Linea;
            FResultados << r;
        }
    FTick->setInterval(MsTick);
    connect(FTick, &QTimer::timeout, this, &TEjecutorPrueba::Tick);
    FPlazo->setSingleShot(true);
    FPlazo->setTimerType(Qt::PreciseTimer);
    connect(FPlazo, &QTimer::timeout, this, &TEjecutorPrueba::VenceEspera);
    FSesion.AlLog = [this](const QString& t) {
        if (AlLog) AlLog(t);
    };
    FSesion.PonReloj([this] { return quint32(Ahora()); });
}

TEjecutorPrueba::~TEjecutorPrueba() = default;

int TEjecutorPrueba::PasosTotal() const {
    int n = 0;
    for (const TResultadoEscenario& r : FResultados)
        n += r.Pasos;
    return n;
}

// ---- Link ------------------------------------------------------------------------------------

void TEjecutorPrueba::Empieza() {
    if (FFase != TFase::Nada) return; // interrupted before it started
    FInicio = Ahora();
    // The socket is the emulator's (any IPv4 address, a port the system chooses, tuned); it is
    // read here so that every datagram checks the waiting step once the session has taken it.
    auto* s = new QUdpSocket(this);
    if (!s->bind(QHostAddress::AnyIPv4, 0)) {
        const QString e = s->errorString();
        delete s;
        Termina(CodigoError, qivotest::tr("cannot open a UDP socket: %1").arg(e));
        return;
    }
    QivoNet::AjustaSocket(s);
    FSocket = s;
    connect(s, &QUdpSocket::readyRead, this, &TEjecutorPrueba::Datagramas);
    FSesion.PonEnvio([this](const QByteArray& d, const QString& ip, quint16 puerto, QString* error) {
        return QivoNet::EnviaBytes(FSocket, d, ip, puerto, error);
    });
    for (const TTarjetaPrueba& t : std::as_const(FTarjetas))
        FSesion.AdoptaTarjeta(std::make_unique<TTarjetaEmu>(t.Tipo, t.Device, t.Cards, t.Idx));
    FSesion.Conecta(FServidor);
    if (!FSesion.Conectado()) {
        Termina(CodigoError,
                qivotest::tr("QIVO server \"%1\" not found").arg(Cita(LeeTextoServidor(FServidor).Host)));
        return;
    }
    FFase = TFase::Enlazando;
    FInicioEnlace = Ahora();
    FTick->start();
}

QString TEjecutorPrueba::Donde() const {
    return FSesion.HostQivo() + QLatin1Char(':') + QString::number(FSesion.PuertoQivo());
}

bool TEjecutorPrueba::Mirando() const {
    return FFase == TFase::Corriendo && FEsperando && !FSoloTiempo;
}

void TEjecutorPrueba::Juzga() {
    if (!Mirando()) return;
    Evalua(false);
    Avanza();
}

void TEjecutorPrueba::Datagramas() {
    if (!FSocket) return;
    QivoNet::LeeDatagramas(FSocket, [this](const QByteArray& d, const QString& ip, quint16 puerto) {
        if (FFase == TFase::Fin) return;
        Recibe(d, ip, puerto);
        if (ip == FSesion.IpQivo()) FUltimoOido = Ahora();
    });
    switch (FFase) {
    case TFase::Enlazando:
        CompruebaEnlace();
        break;
    case TFase::Confirmando:
        // The server still answers: the value was wrong, not the link.
        FFase = TFase::Corriendo;
        Falla(PasoActual(), FPendiente.Punto, FPendiente.Esperado, FPendiente.Visto, FPendiente.Etiqueta,
              false);
        Avanza();
        break;
    default:
        break;
    }
}

void TEjecutorPrueba::Recibe(const QByteArray& Datos, const QString& Ip, quint16 Puerto) {
    // A value message for the card being watched is taken item by item and the step judged after
    // each, so that an output that goes off and on again within one burst (or one message) is
    // seen to have gone off. A display's digits come together: they change as one.
    if (Mirando() && FPunto.T && FPunto.Objeto != TObjetoPrueba::Digitos &&
        Datos.size() <= QivoNet::MaxDatagrama) {
        const QString msg = QivoNet::BytesATexto(Datos);
        TCabeceraValores cab;
        if (LeeCabeceraValores(msg, cab) && cab.Device == FPunto.T->Device &&
            cab.Prefijo != TPrefijoValor::DDP) {
            const QString cabeza = msg.first(msg.size() - cab.Items.size());
            const QList<QStringView> items = cab.Items.split(u';', Qt::SkipEmptyParts);
            if (items.size() > 1) {
                for (const QStringView item : items) {
                    FSesion.RecibeDatagrama(QivoNet::TextoABytes(cabeza + item.toString() + QLatin1Char(';')),
                                            Ip, Puerto);
                    Juzga();
                }
                return;
            }
        }
    }
    FSesion.RecibeDatagrama(Datos, Ip, Puerto);
    Juzga();
}

void TEjecutorPrueba::Tick() {
    if (FFase == TFase::Fin) return;
    FSesion.Paso();
    const qint64 ahora = Ahora();
    if (FFase == TFase::Enlazando) {
        CompruebaEnlace();
        if (FFase == TFase::Enlazando && ahora - FInicioEnlace > MsEnlace) {
            if (FUltimoOido < 0) {
                Termina(CodigoError, qivotest::tr("QIVO at %1 does not answer (is it running, with "
                                                  "Monitor_disable=No?)")
                                         .arg(Donde()));
                return;
            }
            for (const auto& t : FSesion.Tarjetas())
                if (!t->Enlazada) {
                    Termina(CodigoError, qivotest::tr("QIVO at %1 did not link %2 (%3)")
                                             .arg(Donde(), t->Titulo(), EstadoTarjeta(*t).Texto));
                    return;
                }
            Termina(CodigoError,
                    qivotest::tr("QIVO at %1 did not finish sending the script map").arg(Donde()));
        }
        return;
    }
    // Running: a server that has said nothing for a while is asked for a sign of life (any QIVO
    // answers MAPINFO); one that stays silent has gone.
    const qint64 silencio = ahora - FUltimoOido;
    if (silencio > MsSilencio) {
        const QString donde =
            FActual >= 0 && FActual < FOrden.size()
                ? QStringLiteral("%1:%2").arg(FResultados[FActual].Fichero).arg(PasoActual().Linea)
                : QString();
        Termina(CodigoError, qivotest::tr("QIVO at %1 stopped answering (nothing heard for %2 s) at %3")
                                 .arg(Donde())
                                 .arg(MsSilencio / 1000)
                                 .arg(donde));
        return;
    }
    if (silencio > MsSonda && ahora - FUltimaSonda > MsSonda) {
        FUltimaSonda = ahora;
        FSesion.Envia(QStringLiteral("MAPINFO"));
    }
}

void TEjecutorPrueba::CompruebaEnlace() {
    for (const auto& t : FSesion.Tarjetas()) {
        if (Rechazada(*t)) {
            Termina(
                CodigoError,
                qivotest::tr("QIVO at %1 refused %2: %3").arg(Donde(), t->Titulo(), EstadoTarjeta(*t).Texto));
            return;
        }
        if (!t->Enlazada) return;
    }
    const qint64 ahora = Ahora();
    if (FEnlazadas < 0) FEnlazadas = ahora;
    // The server answers each link with its result and then sends the card's state as it holds
    // it (the stand-in sends every output and digit in the same breath). The first step waits
    // for every result, and a moment after the last for the values that follow it, so that the
    // run starts from what the server holds wherever a step stands in the file. A server that
    // sends no result is waited for as long as for a map announcement.
    const auto& tarjetas = FSesion.Tarjetas();
    const bool resultados =
        std::all_of(tarjetas.cbegin(), tarjetas.cend(), [](const auto& t) { return !t->Estado.isEmpty(); });
    if (resultados && FConResultados < 0) FConResultados = ahora;
    if (resultados ? ahora - FConResultados < MsTrasResultado : ahora - FEnlazadas < MsSinMapInfo) return;
    // The map the server announced is fetched before the first step, so that names work.
    if (FSesion.RecibiendoMapa()) return;
    if (FSesion.MapaCrc().isEmpty() && ahora - FEnlazadas < MsSinMapInfo) return;
    FFase = TFase::Corriendo;
    if (AlLog)
        AlLog(qivotest::tr("%n card(s) linked, running the scenarios", nullptr, FSesion.NumTarjetas()));
    FActual = -1;
    if (SiguienteEscenario()) Avanza();
}

// ---- Steps -----------------------------------------------------------------------------------

const TPasoPrueba& TEjecutorPrueba::PasoActual() const {
    const auto [g, e] = FOrden[FActual];
    const auto& pasos = FGuiones[g].Escenarios[e].Pasos;
    return pasos[qMin(FPaso, int(pasos.size()) - 1)];
}

bool TEjecutorPrueba::SiguienteEscenario() {
    ++FActual;
    if (FActual >= FOrden.size()) {
        Termina(CodigoBien);
        return false;
    }
    FPaso = 0;
    FEscenarioFallado = false;
    FInicioEscenario = Ahora();
    return true;
}

void TEjecutorPrueba::TerminaEscenario(TResultadoEscenario::TEstado Estado) {
    TResultadoEscenario& r = FResultados[FActual];
    r.Estado = Estado;
    r.Ms = Ahora() - FInicioEscenario;
    FEsperando = false;
    FPlazo->stop();
}

void TEjecutorPrueba::Avanza() {
    // Steps that need no answer follow each other at once, and so do scenarios, in this one loop
    // however many there are; the first step that waits returns to the event loop and is picked
    // up again by a datagram or its deadline.
    while (FFase == TFase::Corriendo && !FEsperando) {
        const auto [g, e] = FOrden[FActual];
        const auto& pasos = FGuiones[g].Escenarios[e].Pasos;
        if (FEscenarioFallado || FPaso >= pasos.size()) {
            const bool error =
                std::any_of(FResultados[FActual].Fallos.cbegin(), FResultados[FActual].Fallos.cend(),
                            [](const TFalloPrueba& f) { return f.Error; });
            TerminaEscenario(!FEscenarioFallado ? TResultadoEscenario::Pasado
                             : error            ? TResultadoEscenario::Error
                                                : TResultadoEscenario::Fallado);
            if (!SiguienteEscenario()) return;
            continue;
        }
        const TPasoPrueba& p = pasos[FPaso];
        ++FResultados[FActual].Pasos;
        FInicioPaso = Ahora();
        switch (p.Verbo) {
        case TPasoPrueba::Espera:
            FEsperando = true;
            FSoloTiempo = true;
            FPlazo->start(p.Ms);
            return;
        case TPasoPrueba::Comprueba:
            EmpiezaComprobacion(p);
            break;
        default:
            if (!EjecutaAccion(p)) break;
            ++FPaso;
            break;
        }
    }
}

bool TEjecutorPrueba::EjecutaAccion(const TPasoPrueba& P) {
    TPunto r;
    QString error, etiqueta;
    if (!Resuelve(P.Punto, r, error, &etiqueta)) {
        FallaError(P, error, etiqueta);
        return false;
    }
    TTarjetaEmu& t = *r.T;
    // As a card window does: the card's state first, then the change hook's message.
    switch (P.Verbo) {
    case TPasoPrueba::Pon:
        t.Entradas[r.N] = quint8(P.Valor);
        FSesion.EnviaCambio(&t, ceEntrada, r.N, P.Valor);
        break;
    case TPasoPrueba::Analog:
        t.Analog[r.N] = P.Valor;
        FSesion.EnviaCambio(&t, ceAnalog, r.N, P.Valor);
        break;
    case TPasoPrueba::Pulsa:
        FSesion.EnviaCambio(&t, ceTecla, P.Punto.N, 1);
        break;
    case TPasoPrueba::Gira: {
        const qint32 dir = P.Valor > 0 ? 1 : -1;
        for (qint32 k = 0; k < qAbs(P.Valor); ++k) {
            const qint32 usadas = t.PasoEncoder(r.N, r.TipoEnc, dir);
            FSesion.EnviaCambio(&t, ceEncoder, r.N, usadas);
        }
        break;
    }
    default:
        break;
    }
    return true;
}

void TEjecutorPrueba::EmpiezaComprobacion(const TPasoPrueba& P) {
    QString error, etiqueta;
    if (!Resuelve(P.Punto, FPunto, error, &etiqueta)) {
        FallaError(P, error, etiqueta);
        return;
    }
    if (FPunto.Objeto == TObjetoPrueba::Encoder || FPunto.Objeto == TObjetoPrueba::Tecla) {
        FallaError(P, qivotest::tr("%1 is an encoder or a keyboard: it has no value to check")
                          .arg(Cita(P.Punto.Nombre)));
        return;
    }
    FUltimoVisto = Lee(FPunto);
    FEsperando = true;
    FSoloTiempo = false;
    const bool cumple = Cumple(FPunto, FUltimoVisto, P.Esperado);
    switch (P.Modo) {
    case TModoEspera::Dentro:
        if (cumple) return Pasa();
        break;
    case TModoEspera::Mantiene:
        if (!cumple) {
            Evalua(false);
            return;
        }
        break;
    case TModoEspera::Tras:
        break;
    }
    FPlazo->start(P.Ms);
}

void TEjecutorPrueba::Evalua(bool Plazo) {
    const TPasoPrueba& p = PasoActual();
    FUltimoVisto = Lee(FPunto);
    const bool cumple = Cumple(FPunto, FUltimoVisto, p.Esperado);
    const QString punto = Describe(FPunto);
    switch (p.Modo) {
    case TModoEspera::Dentro:
        if (cumple) return Pasa();
        if (!Plazo) return;
        break;
    case TModoEspera::Tras:
        if (!Plazo) return;
        if (cumple) return Pasa();
        break;
    case TModoEspera::Mantiene:
        if (cumple) {
            if (Plazo) Pasa();
            return;
        }
        // Changed while it had to stay: a failure at once, whoever is to blame.
        FPlazo->stop();
        Falla(p, punto, qivotest::tr("to stay %1 for %2").arg(Cita(p.Esperado.Escrito), TextoMs(p.Ms)),
              qivotest::tr("%1 after %2").arg(FUltimoVisto.Mostrado, TextoMs(qint32(Ahora() - FInicioPaso))),
              EtiquetaDe(FPunto), false);
        return;
    }
    // The deadline passed without the value. A server that has been silent meanwhile may have
    // gone: it is asked for a sign of life before the step is blamed.
    const QString esperado = p.Modo == TModoEspera::Tras
                                 ? qivotest::tr("%1 after %2").arg(Cita(p.Esperado.Escrito), TextoMs(p.Ms))
                                 : qivotest::tr("%1 within %2").arg(Cita(p.Esperado.Escrito), TextoMs(p.Ms));
    if (Ahora() - FUltimoOido > MsSonda) {
        FPendiente = TFalloPrueba();
        FPendiente.Punto = punto;
        FPendiente.Esperado = esperado;
        FPendiente.Visto = FUltimoVisto.Mostrado;
        FPendiente.Etiqueta = EtiquetaDe(FPunto);
        FFase = TFase::Confirmando;
        FUltimaSonda = Ahora();
        FSesion.Envia(QStringLiteral("MAPINFO"));
        return;
    }
    Falla(p, punto, esperado, FUltimoVisto.Mostrado, EtiquetaDe(FPunto), false);
}

void TEjecutorPrueba::Pasa() {
    FPlazo->stop();
    FEsperando = false;
    FSoloTiempo = false;
    ++FPaso;
}

void TEjecutorPrueba::VenceEspera() {
    if (FFase != TFase::Corriendo || !FEsperando) return;
    if (FSoloTiempo)
        Pasa();
    else
        Evalua(true);
    Avanza();
}

void TEjecutorPrueba::Falla(const TPasoPrueba& P, const QString& Punto, const QString& Esperado,
                            const QString& Visto, const QString& Etiqueta, bool Error,
                            const QString& Mensaje) {
    TFalloPrueba f;
    f.Fichero = FResultados[FActual].Fichero;
    f.Linea = P.Linea;
    f.Paso = P.Texto;
    f.Punto = Punto;
    f.Esperado = Esperado;
    f.Visto = Visto;
    f.Etiqueta = Etiqueta;
    f.Error = Error;
    const QString escenario = QLatin1Char('"') + Cita(FResultados[FActual].Nombre) + QLatin1Char('"');
    if (!Mensaje.isEmpty())
        f.Mensaje = qivotest::tr("scenario %1: %2").arg(escenario, Mensaje);
    else
        f.Mensaje =
            qivotest::tr("scenario %1: %2: expected %3, last seen %4").arg(escenario, Punto, Esperado, Visto);
    if (!Etiqueta.isEmpty()) f.Mensaje += QStringLiteral("  [") + Etiqueta + QLatin1Char(']');
    FResultados[FActual].Fallos << f;
    FEscenarioFallado = true;
    FEsperando = false;
    FSoloTiempo = false;
    FPlazo->stop();
    if (AlFallar) AlFallar(f);
}

void TEjecutorPrueba::FallaError(const TPasoPrueba& P, const QString& Mensaje, const QString& Etiqueta) {
    Falla(P, QString(), QString(), QString(), Etiqueta, true, Mensaje);
}

void TEjecutorPrueba::Interrumpe() {
    if (FFase == TFase::Fin) return;
    Termina(CodigoInterrumpido, qivotest::tr("interrupted"));
}

void TEjecutorPrueba::Termina(int Codigo, const QString& Mensaje) {
    if (FFase == TFase::Fin) return;
    // The scenario under way when the run is cut short is an error, not a pass.
    if (Codigo != CodigoBien && FActual >= 0 && FActual < FResultados.size() &&
        FResultados[FActual].Estado == TResultadoEscenario::NoCorrido) {
        TerminaEscenario(TResultadoEscenario::Error);
        TFalloPrueba f;
        f.Fichero = FResultados[FActual].Fichero;
        f.Linea = PasoActual().Linea;
        f.Paso = PasoActual().Texto;
        f.Error = true;
        f.Mensaje = Mensaje;
        FResultados[FActual].Fallos << f;
    }
    FFase = TFase::Fin;
    FTick->stop();
    FPlazo->stop();
    // The cards were emulated for this run only: the server is told they are gone.
    FSesion.Desconecta();
    if (Codigo == CodigoBien)
        for (const TResultadoEscenario& r : std::as_const(FResultados))
            if (r.Estado != TResultadoEscenario::Pasado) Codigo = CodigoFallo;
    FCodigo = Codigo;
    FMensajeError = Mensaje;
    FMsTotal = Ahora() - FInicio;
    emit Terminado(Codigo);
}

// ---- Points and values -----------------------------------------------------------------------

bool TEjecutorPrueba::Resuelve(const TPuntoPrueba& P, TPunto& R, QString& Error, QString* Etiqueta) const {
    R = TPunto();
    const TQivoMapa* mapa = FSesion.MapaActual();
    if (P.Nombre.isEmpty()) {
        R.T = FSesion.BuscaTarjeta(P.Device);
        if (!R.T) {
            Error = qivotest::tr("device %1 is not emulated").arg(P.Device);
            return false;
        }
        R.Objeto = P.Objeto;
        R.N = P.N;
        R.Hasta = P.Hasta < 0 ? P.N : P.Hasta;
        R.Codigo = P.Codigo;
        if (R.Objeto == TObjetoPrueba::Encoder)
            for (const TControlScript& c : R.T->Controles(mapa, FSesion.MapaIdActual()))
                if (c.Clase == ccEncoder && c.N == R.N) R.TipoEnc = c.TipoEnc;
        return true;
    }
    if (!mapa) {
        Error = qivotest::tr("%1: QIVO sent no script map, so points cannot be named by variable")
                    .arg(Cita(P.Nombre));
        return false;
    }
    bool hayVariable = false, hayClase = false;
    QString idxs;
    for (const TMapaVar& v : mapa->Vars) {
        if (v.Nombre.compare(P.Nombre, Qt::CaseInsensitive) != 0) continue;
        hayVariable = true;
        TObjetoPrueba o;
        QString codigo;
        if (!ObjetoDeLink(v.Link, o, codigo)) continue;
        if (P.Objeto != TObjetoPrueba::Variable && o != P.Objeto) continue;
        if (o == TObjetoPrueba::Otra && !ClaseAdmite(P.Clase, codigo)) continue;
        hayClase = true;
        const qint32 idx = LeeEntero(v.Dev.trimmed(), -1);
        if (!idxs.contains(v.Dev)) idxs += (idxs.isEmpty() ? QString() : QStringLiteral(", ")) + v.Dev;
        for (const auto& t : FSesion.Tarjetas()) {
            if (P.Device >= 0 && t->Device != P.Device) continue;
            if (idx < 0 || t->IdxEfectivo() != idx || !TipoDeLink(v.Link, t->Tipo)) continue;
            R.T = t.get();
            R.Objeto = o;
            R.Codigo = codigo;
            R.N = PrimerNumero(v.ES);
            R.Hasta = R.N;
            if (o == TObjetoPrueba::Digitos || o == TObjetoPrueba::Encoder)
                for (const TControlScript& c : t->Controles(mapa, FSesion.MapaIdActual()))
                    if (c.NumVar == v.Numero && c.N == R.N) {
                        if (o == TObjetoPrueba::Digitos)
                            R.Hasta = R.N + c.Cifras - 1;
                        else
                            R.TipoEnc = c.TipoEnc;
                    }
            if (R.N < 0) {
                Error = qivotest::tr("%1 names no point in the script map (\"%2\")")
                            .arg(Cita(P.Nombre), Cita(v.ES));
                return false;
            }
            // The map is a file like any other: a number the card does not have would be written
            // past its arrays or sent for a point the server cannot know.
            const qint32 n = o == TObjetoPrueba::Tecla ? P.N : R.N;
            if (!PuntoEnTarjeta(*t, o, codigo, n, R.Hasta, R.TipoEnc)) {
                R.T = nullptr;
                if (Etiqueta) {
                    *Etiqueta = mapa->OrigenVar(v.Numero).trimmed();
                    if (Etiqueta->isEmpty())
                        *Etiqueta = QStringLiteral("Var %1 %2").arg(v.Numero).arg(v.Nombre).trimmed();
                    *Etiqueta = Cita(*Etiqueta);
                }
                Error = qivotest::tr("%1 is %2 in the script map, which %3 does not have")
                            .arg(Cita(P.Nombre), TextoPunto(o, codigo, n, R.Hasta), t->Titulo());
                return false;
            }
            return true;
        }
    }
    if (!hayVariable)
        Error = qivotest::tr("%1 is not a variable of the script map").arg(Cita(P.Nombre));
    else if (!hayClase)
        Error = qivotest::tr("%1 is no %2 in the script map").arg(Cita(P.Nombre), P.Clase);
    else if (P.Device >= 0)
        Error = qivotest::tr("%1 is on IDX %2 in the script map, not on device %3")
                    .arg(Cita(P.Nombre), Cita(idxs))
                    .arg(P.Device);
    else
        Error = qivotest::tr("%1 is on IDX %2 in the script map, which no emulated card has")
                    .arg(Cita(P.Nombre), Cita(idxs));
    return false;
}

TEjecutorPrueba::TVisto TEjecutorPrueba::Lee(const TPunto& R) const {
    TVisto v;
    const TTarjetaEmu& t = *R.T;
    auto numero = [&v](qint32 n, bool onOff) {
        v.Recibido = true;
        v.EsNumero = true;
        v.Numero = n;
        v.Texto = QString::number(n);
        v.Mostrado = onOff ? OnOff(n) : v.Texto;
    };
    switch (R.Objeto) {
    case TObjetoPrueba::Salida:
        // What the server has not set yet is the card's own state after a reset, as the
        // emulator's windows show it: an output is off, a digit blank, another value 0.
        if (R.N >= 0 && R.N < MaxSalidas) numero(t.Salidas[R.N] == -1 ? 0 : t.Salidas[R.N], true);
        break;
    case TObjetoPrueba::Entrada:
        if (R.N >= 0 && R.N < MaxEntradas) numero(t.Entradas[R.N], true);
        break;
    case TObjetoPrueba::Analog:
        if (R.N >= 1 && R.N <= MaxAnalog) numero(t.Analog[R.N], false);
        break;
    case TObjetoPrueba::Digitos: {
        // The highest digit is written first, as a display shows a number.
        for (qint32 k = qMin(R.Hasta, MaxDigitos - 1); k >= R.N && k >= 0; --k)
            v.Texto += TextoDigito(t.Digitos[k]);
        v.Recibido = true;
        v.Mostrado = QLatin1Char('"') + Cita(v.Texto) + QLatin1Char('"');
        bool ok = false;
        const qint32 n = SinBlancos(v.Texto).toInt(&ok);
        if (ok) {
            v.EsNumero = true;
            v.Numero = n;
        }
        break;
    }
    case TObjetoPrueba::Otra: {
        const QString clave = R.Codigo + QLatin1Char(':') + QString::number(R.N);
        const auto it = t.Otras.constFind(clave);
        v.Recibido = true;
        v.Texto = it == t.Otras.cend() ? QStringLiteral("0") : *it;
        v.Mostrado = QLatin1Char('"') + Cita(v.Texto) + QLatin1Char('"');
        bool ok = false;
        const qint32 n = v.Texto.section(u',', 0, 0).trimmed().toInt(&ok);
        if (ok) {
            v.EsNumero = true;
            v.Numero = n;
        }
        break;
    }
    default:
        break;
    }
    return v;
}

bool TEjecutorPrueba::Cumple(const TPunto& R, const TVisto& V, const TValorPrueba& E) const {
    if (!V.Recibido) return false;
    if (E.Tipo == TValorPrueba::EsTexto) {
        if (R.Objeto == TObjetoPrueba::Digitos) return V.Texto == E.Texto;
        return SinBlancos(V.Texto).compare(SinBlancos(E.Texto), Qt::CaseInsensitive) == 0;
    }
    if (!V.EsNumero) return false;
    // "on" is any lit value, as a lamp shows it.
    if (E.Escrito == u"on" && (R.Objeto == TObjetoPrueba::Salida || R.Objeto == TObjetoPrueba::Entrada))
        return V.Numero != 0;
    return V.Numero == E.Numero;
}

QString TEjecutorPrueba::Describe(const TPunto& R) const {
    return QStringLiteral("%1 %2 ").arg(R.T->Nombre()).arg(R.T->Device) +
           TextoPunto(R.Objeto, R.Codigo, R.N, R.Hasta);
}

QString TEjecutorPrueba::EtiquetaDe(const TPunto& R) const {
    const TQivoMapa* m = FSesion.MapaActual();
    const QString id = FSesion.MapaIdActual();
    switch (R.Objeto) {
    case TObjetoPrueba::Salida:
        return Cita(R.T->Etiqueta(m, id, ceSalida, R.N));
    case TObjetoPrueba::Entrada:
        return Cita(R.T->Etiqueta(m, id, ceEntrada, R.N));
    case TObjetoPrueba::Analog:
        return Cita(R.T->Etiqueta(m, id, ceAnalog, R.N));
    case TObjetoPrueba::Digitos:
        return Cita(R.T->Etiqueta(m, id, ceDigito, R.N));
    case TObjetoPrueba::Otra:
        return Cita(R.T->Etiqueta(m, id, ceOtra, R.N, R.Codigo));
    default:
        return QString();
    }
}
