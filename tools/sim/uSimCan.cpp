/*
 * Plays a CAN gateway on one UDP socket: it keeps simulated modules, decodes frames from the
 * tools, passes commands to the module addressed and sends the answers to all known tools. One
 * short timer drives either generated traffic or the replay of a capture, never both, as a flag
 * picks which step runs. Both steps work out what is due from a running clock, so late ticks are
 * caught up. Typed commands change the same module list that received frames use. The port must be
 * open and a destination set before anything can reach a tool.
 */
#include "uSimCan.h"

#include "uQivoNet.h"

#include <QFile>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

#include <cmath>

namespace {

constexpr int MaxDestinos = 8; // tools heard from, besides the configured one

} // namespace

// Thirteen bytes: one of flags and length, four of identifier with the high byte first, eight of
// data. Direction 1, device 1 and type 22 give 88 01 00 01 16 in hexadecimal before the data.
QByteArray FrameCanet(quint8 Dir, quint16 NDevice, quint8 Tipo, const TCanDatos& D) {
    QByteArray b(13, '\0');
    b[0] = char(0x88); // extended frame, 8 data bytes
    b[1] = char(Dir & 0x03);
    b[2] = char(NDevice >> 8);
    b[3] = char(NDevice & 0xFF);
    b[4] = char(Tipo);
    for (int i = 0; i < 8; ++i)
        b[5 + i] = char(D[size_t(i)]);
    return b;
}

QByteArray FrameCan(TDisenoCan Diseno, quint8 Dir, quint16 NDevice, quint8 Tipo, const TCanDatos& D) {
    if (Diseno == TDisenoCan::Canet) return FrameCanet(Dir, NDevice, Tipo, D);
    // Device and type share one number with the type in the low byte: device 2, type 30 is 2 * 256
    // + 30 = 542.
    return CanFrame(Dir & 0x03, quint32(NDevice) * 256 + Tipo, 8, D);
}

// Unlike FrameCan, this keeps the captured identifier and length as they are, so frames foreign to
// the modules can be replayed too. A length above 8 is cut to 8, the room both layouts have for
// data.
QByteArray FrameCaptura(TDisenoCan Diseno, const TFrameCaptura& F) {
    const quint8 n = quint8(qMin<int>(8, F.Longitud));
    // Splits the 29-bit identifier into its top 5 bits and the low 24, the two parts CanFrame
    // takes.
    if (Diseno == TDisenoCan::Peak) return CanFrame(quint8(F.Id >> 24 & 0x1F), F.Id & 0xFFFFFF, n, F.D);
    QByteArray b(13, '\0');
    b[0] = char((F.Extendido ? 0x80 : 0x00) | n);
    for (int i = 0; i < 4; ++i)
        b[1 + i] = char(F.Id >> (8 * (3 - i)) & 0xFF);
    for (int i = 0; i < 8; ++i)
        b[5 + i] = char(F.D[size_t(i)]);
    return b;
}

TSimCan::TSimCan(TSalidaSim Salida, QObject* Padre)
    : QObject(Padre), FSalida(std::move(Salida)), FSocket(new QUdpSocket(this)), FAnuncio(new QTimer(this)),
      FTrafico(new QTimer(this)) {
    connect(FSocket, &QUdpSocket::readyRead, this, [this] {
        // One readyRead can stand for several datagrams, and it is not emitted again while some
        // stay unread, so the queue is emptied each time.
        while (FSocket->hasPendingDatagrams()) {
            const QNetworkDatagram d = FSocket->receiveDatagram();
            Recibe(d.data(), d.senderAddress(), quint16(d.senderPort()));
        }
    });
    connect(FAnuncio, &QTimer::timeout, this, &TSimCan::Anuncia);
    FTrafico->setTimerType(Qt::PreciseTimer);
    // The interval sets only how finely frames are spread, not the rate: each step sends all that
    // the clock says is due.
    FTrafico->setInterval(5);
    connect(FTrafico, &QTimer::timeout, this, [this] {
        if (FRepitiendo)
            PasoRepeticion();
        else
            PasoTrafico();
    });
}

TSimCan::~TSimCan() = default;

void TSimCan::Di(const QString& Linea) const {
    if (FSalida) FSalida(Linea);
}

bool TSimCan::Abre(quint16 Puerto, QString& Error) {
    if (!FSocket->bind(QHostAddress::AnyIPv4, Puerto)) {
        Error = FSocket->errorString();
        return false;
    }
    QivoNet::AjustaSocket(FSocket);
    return true;
}

quint16 TSimCan::Puerto() const {
    return FSocket->localPort();
}

// The configured tool is kept at the front of the list, where Recibe looks for the host that
// others may join from. Removing an equal entry first stops a tool from hearing every frame twice.
void TSimCan::PonDestino(const QHostAddress& Host, quint16 Puerto) {
    FDestinos.removeIf([&](const auto& d) { return d.first == Host && d.second == Puerto; });
    FDestinos.prepend({Host, Puerto});
}

void TSimCan::PonAnuncios(int Ms) {
    if (Ms > 0)
        FAnuncio->start(Ms);
    else
        FAnuncio->stop();
}

// The list owns the module; the pointer returned is valid until the module is removed. Null means
// an unknown type or a number already taken by a module of the same type.
TModuloSim* TSimCan::AnadeModulo(quint8 Tipo, quint16 NDevice, quint8 Red) {
    if (Modulo(NDevice, Tipo)) return nullptr;
    std::unique_ptr<TModuloSim> m;
    if (Tipo == TipoDimmerSim)
        m = std::make_unique<TDimmerSim>(NDevice, Red);
    else if (Tipo == TipoServosSim)
        m = std::make_unique<TServosSim>(NDevice, Red);
    else
        return nullptr;
    FModulos.push_back(std::move(m));
    return FModulos.back().get();
}

TModuloSim* TSimCan::Modulo(quint16 NDevice, quint8 Tipo) const {
    // Number and type together identify a module, so a dimmer and a servo module may share a
    // number.
    for (const auto& m : FModulos)
        if (m->NDevice == NDevice && m->Tipo == Tipo) return m.get();
    return nullptr;
}

void TSimCan::EnviaATodos(const QByteArray& Datos) {
    for (const auto& [ip, puerto] : FDestinos)
        FSocket->writeDatagram(Datos, ip, puerto);
}

void TSimCan::Anuncia() {
    for (const auto& m : FModulos)
        EnviaATodos(CanFrame(CanDirAnuncio, quint32(m->NDevice) * 256 + m->Tipo, 8, m->Anuncio()));
}

void TSimCan::Recibe(const QByteArray& Datos, const QHostAddress& Ip, quint16 Puerto) {
    const QString de = Ip.toString() + QLatin1Char(':') + QString::number(Puerto);
    if (Datos.size() < CanLongitudFrame || quint8(Datos[CanPosTipoMensaje]) != 0x80) {
        Di(tr("Ignored a datagram of %n byte(s) from %1: not a CAN frame", nullptr, int(Datos.size()))
               .arg(de));
        return;
    }
    // A tool on the tool's host that sends frames hears the bus from now on, whatever its port;
    // other hosts are answered only when they are the configured tool, so that a stranger cannot
    // turn the stand-in's traffic towards someone else.
    const QHostAddress ip(Ip.toIPv4Address());
    const bool conocido = std::any_of(FDestinos.begin(), FDestinos.end(),
                                      [&](const auto& d) { return d.first == ip && d.second == Puerto; });
    if (!conocido && !FDestinos.isEmpty() && FDestinos.front().first == ip) {
        // Position 0 is the configured tool and is never dropped. With 8 others listed the size is
        // 9, so the oldest of them, at position 1, makes room for the new one.
        if (FDestinos.size() > MaxDestinos) FDestinos.removeAt(1);
        FDestinos.append({ip, Puerto});
        Di(tr("Tool at %1 joins the bus").arg(de));
    }
    const quint8 dir = quint8(Datos[CanPosId]) & 0x03;
    // The casts to quint8 matter: char may be signed, and a byte above 0x7F would otherwise spread
    // its sign over the high bits.
    const quint16 device = quint16((quint8(Datos[CanPosId + 1]) << 8) | quint8(Datos[CanPosId + 2]));
    const quint8 tipo = quint8(Datos[CanPosId + 3]);
    TCanDatos D{};
    for (int i = 0; i < 8; ++i)
        D[size_t(i)] = quint8(Datos[CanPosDatos + i]);
    // A search is tested before the direction filter below, which would otherwise drop it as
    // something other than a command.
    if (dir == CanDirDatos && device == 0 && tipo == 0) {
        Di(tr("Search from %1: %n module(s) announce themselves", nullptr, int(FModulos.size())).arg(de));
        Anuncia();
        return;
    }
    if (dir != CanDirOrden) {
        Di(tr("Ignored a frame from %1 with direction code %2").arg(de).arg(dir));
        return;
    }
    TModuloSim* m = Modulo(device, tipo);
    if (!m) {
        Di(tr("No module %1 of type %2 on the bus: frame from %3 ignored")
               .arg(int(device) + CanBaseDevice)
               .arg(tipo)
               .arg(de));
        return;
    }
    QString texto;
    const QList<TCanDatos> respuestas = m->Orden(D, texto);
    Di(m->Titulo() + QStringLiteral(": ") + texto);
    // Answers go to every listed tool and not just to the sender, as on a real bus where all nodes
    // hear each frame.
    for (const TCanDatos& r : respuestas)
        EnviaATodos(CanFrame(CanDirDatos, quint32(m->NDevice) * 256 + m->Tipo, 8, r));
}

// ---- Traffic ---------------------------------------------------------------------------------

void TSimCan::Trafico(double Tasa, TDisenoCan Diseno, qint64 Cuantos, double Segundos, quint32 Semilla) {
    FTasa = Tasa;
    FDiseno = Diseno;
    FCuantos = Cuantos;
    // In milliseconds, 1.5 s becoming 1500; 0 leaves the traffic without a time limit.
    FMsTope = qint64(std::llround(Segundos * 1000));
    FEnviados = 0;
    // The same seed with the same modules gives the same frames in the same order; only their
    // timing differs.
    FAzar.seed(Semilla);
    FDesde.start();
    FTrafico->start();
    PasoTrafico();
}

void TSimCan::PasoTrafico() {
    const qint64 ms = FDesde.elapsed();
    // Once the time is up, the count below uses the limit instead of the late clock, so a slow
    // last tick adds no frames: 200 a second for 2 s is 401 frames, counting the one at time zero.
    const bool tiempo = FMsTope > 0 && ms >= FMsTope;
    // Frames due by now; the first one goes out at once.
    qint64 debidos = qint64(std::floor(FTasa * double(tiempo ? FMsTope : ms) / 1000.0)) + 1;
    // At 200 frames a second, 12 ms give floor(2.4) + 1 = 3 due in total; the loop sends just
    // those still lacking.
    if (FCuantos > 0) debidos = std::min(debidos, FCuantos);
    while (FEnviados < debidos) {
        // Mixed traffic: module data and announcements, tool commands, now and then a search.
        quint8 dir = quint8(FAzar.bounded(4));
        quint16 device = quint16(1 + FAzar.bounded(12));
        static const quint8 tipos[] = {TipoDimmerSim, TipoServosSim, TipoDimmerSim, 5, 14};
        quint8 tipo = tipos[FAzar.bounded(5)];
        // About half of the frames name a module that is on the bus; the rest keep the random
        // device 1..12 and a type from the list, which may match none.
        if (!FModulos.empty() && FAzar.bounded(2)) {
            const auto& m = FModulos[size_t(FAzar.bounded(int(FModulos.size())))];
            device = m->NDevice;
            tipo = m->Tipo;
        }
        TCanDatos D{};
        for (auto& b : D)
            b = quint8(FAzar.bounded(256));
        // About one frame in 50 becomes a search, the same all-zero form that Recibe recognises.
        if (FAzar.bounded(50) == 0) {
            dir = CanDirDatos;
            device = 0;
            tipo = 0;
            D = TCanDatos{};
        }
        EnviaATodos(FrameCan(FDiseno, dir, device, tipo, D));
        ++FEnviados;
    }
    if ((FCuantos > 0 && FEnviados >= FCuantos) || tiempo) {
        FTrafico->stop();
        Di(tr("Traffic done: %n frame(s) sent in %1 s", nullptr, int(std::min<qint64>(FEnviados, INT_MAX)))
               .arg(double(FDesde.elapsed()) / 1000.0, 0, 'f', 1));
        emit Terminado();
    }
}

// ---- Replay ----------------------------------------------------------------------------------

bool TSimCan::Repite(const QString& Ruta, double Factor, TDisenoCan Diseno, double MaxHuecoS,
                     QString& Error) {
    // Opened into a local first, so a file that cannot be opened leaves the current state
    // untouched.
    auto fichero = std::make_unique<QFile>(Ruta);
    if (!fichero->open(QIODevice::ReadOnly)) {
        Error = fichero->errorString();
        return false;
    }
    FFichero = std::move(fichero);
    FLector = std::make_unique<TLectorCaptura>(FFichero.get(), Ruta);
    FFactor = Factor > 0 ? Factor : 1;
    FMaxHuecoS = MaxHuecoS > 0 ? MaxHuecoS : 5;
    // The limit is on the wait, so in capture time it grows with the factor.
    FMaxHuecoUs = qint64(std::min(FMaxHuecoS * 1e6 * FFactor, 9e18));
    FDiseno = Diseno;
    FEnviados = 0;
    FRecorteUs = 0;
    FErrorRepeticion.clear();
    FHayProximo = SiguienteFrame();
    // Capture times count from the first frame, whatever date its stamp holds.
    FInicioUs = FHayProximo ? FProximo.RelojUs : 0;
    FAnteriorUs = FInicioUs;
    FRepitiendo = true;
    FDesde.start();
    // The first step runs from the event loop, so that the end of an empty capture reaches
    // whoever waits for it there.
    FTrafico->start();
    return true;
}

bool TSimCan::SiguienteFrame() {
    TFrameCaptura f;
    if (!FLector->Siguiente(f)) return false;
    // A gap that would keep the tool waiting longer than the limit is cut to it. Time stamps
    // that go back are sent at once and cut nothing.
    if (FHayProximo) {
        // FHayProximo still speaks of the previous frame here, as callers assign it after the
        // return; the first frame thus has no gap. With a limit of 5 s at factor 1, a 60 s gap
        // adds 55 s to FRecorteUs, which moves all later frames forward by that much. At factor 2
        // the limit is 10 s of capture, again a 5 s wait.
        const qint64 hueco = f.RelojUs - FAnteriorUs;
        if (hueco > FMaxHuecoUs) {
            FRecorteUs += hueco - FMaxHuecoUs;
            Di(tr("%1: %2 s without a frame in the capture, replayed as %3 s")
                   .arg(FLector->Donde())
                   .arg(double(hueco) / 1e6, 0, 'f', 3)
                   .arg(FMaxHuecoS));
        }
    }
    FAnteriorUs = f.RelojUs;
    FProximo = f;
    return true;
}

void TSimCan::PasoRepeticion() {
    // Microseconds of the capture that are due by now; a time stamp that goes back in the file
    // sends its frame at once. A step sends a bounded number, so that a capture far behind its
    // time (a high factor) still leaves the event loop to Ctrl+C and the tools.
    constexpr int MaxPorPaso = 20000;
    // Three seconds at factor 2 make 6,000,000 microseconds of the capture due.
    const double debido = double(FDesde.nsecsElapsed()) / 1000.0 * FFactor;
    for (int n = 0; FHayProximo && n < MaxPorPaso; ++n) {
        if (double(FProximo.RelojUs - FInicioUs - FRecorteUs) > debido) break;
        EnviaATodos(FrameCaptura(FDiseno, FProximo));
        ++FEnviados;
        // Fetched after sending, since it overwrites FProximo.
        FHayProximo = SiguienteFrame();
    }
    if (FHayProximo) return;
    FTrafico->stop();
    // The reader's false may mean the end or an error, so the error is kept before the reader
    // goes; main asks for it once the loop has ended.
    FErrorRepeticion = FLector->Error();
    if (!FErrorRepeticion.isEmpty()) Di(FErrorRepeticion);
    Di(tr("Replay done: %n frame(s) sent in %1 s", nullptr, int(std::min<qint64>(FEnviados, INT_MAX)))
           .arg(double(FDesde.elapsed()) / 1000.0, 0, 'f', 1));
    // The reader holds a plain pointer to the file, so it is destroyed first.
    FLector.reset();
    FFichero.reset();
    FRepitiendo = false;
    emit Terminado();
}

// ---- Commands --------------------------------------------------------------------------------

void TSimCan::Ayuda() const {
    Di(tr("Commands:"));
    Di(tr("  list                        the modules on the bus and what they hold"));
    Di(tr("  add dimmer|servos [DEVICE]  a new module (DEVICE as the tools show it, e.g. 5003)"));
    Di(tr("  remove DEVICE               take every module of that number off the bus (the tools lose it)"));
    Di(tr("  announce                    every module announces itself now"));
    Di(tr("  quit                        end the stand-in"));
}

void TSimCan::Orden(const QString& Linea) {
    const QStringList P = PalabrasOrden(Linea);
    if (P.isEmpty()) return;
    const QString orden = P[0].toLower();
    // Takes a number as the tools show it, 5000..70535, so that taking CanBaseDevice away leaves a
    // value that fits 16 bits.
    const auto numero = [&](const QString& t, qint64& d) {
        return LeeNatural(t, CanBaseDevice + 65535, d) && d >= CanBaseDevice;
    };
    if (orden == QLatin1String("help") || orden == QLatin1String("?")) {
        Ayuda();
    } else if (orden == QLatin1String("quit") || orden == QLatin1String("exit")) {
        emit Salir();
    } else if (orden == QLatin1String("list")) {
        if (FModulos.empty()) Di(tr("No module on the bus"));
        for (const auto& m : FModulos)
            Di(m->Titulo() + QStringLiteral(": ") + m->Resumen());
    } else if (orden == QLatin1String("announce")) {
        Anuncia();
    } else if (orden == QLatin1String("add")) {
        const QString clase = P.size() > 1 ? P[1].toLower() : QString();
        // Zero marks an unknown word. "servo" and "servos" both match through the prefix, while
        // "dimmer" must be exact.
        const quint8 tipo = clase == QLatin1String("dimmer")           ? TipoDimmerSim
                            : clase.startsWith(QLatin1String("servo")) ? TipoServosSim
                                                                       : 0;
        qint64 d = 0;
        if (!tipo || P.size() > 3 || (P.size() == 3 && !numero(P[2], d))) {
            Di(tr("Usage: %1").arg(QStringLiteral("add dimmer|servos [DEVICE]")) +
               tr(" (DEVICE 5000..70535)"));
            return;
        }
        // Without a number, the first one free for this type is taken from 5001 up: with dimmers
        // at 5001 and 5002 the next is 5003, while a servo module at 5001 does not stand in the
        // way of a first dimmer.
        if (P.size() < 3) {
            d = CanBaseDevice + 1;
            while (Modulo(quint16(d - CanBaseDevice), tipo))
                ++d;
        }
        TModuloSim* m =
            AnadeModulo(tipo, quint16(d - CanBaseDevice), FModulos.empty() ? 1 : FModulos.front()->Red);
        if (!m) {
            Di(tr("There is already such a module with number %1").arg(d));
            return;
        }
        Di(tr("%1 added").arg(m->Titulo()));
        // Announced at once, so the tools see it even when the periodic announcements are off.
        EnviaATodos(CanFrame(CanDirAnuncio, quint32(m->NDevice) * 256 + m->Tipo, 8, m->Anuncio()));
    } else if (orden == QLatin1String("remove")) {
        qint64 d = 0;
        if (P.size() != 2 || !numero(P[1], d)) {
            Di(tr("Usage: %1").arg(QStringLiteral("remove DEVICE")) + tr(" (DEVICE 5000..70535)"));
            return;
        }
        const auto antes = FModulos.size();
        // Matches by number alone, so a dimmer and a servo module sharing it both go; the change
        // in size tells whether there was any.
        std::erase_if(FModulos, [&](const auto& m) { return m->NDevice == d - CanBaseDevice; });
        if (FModulos.size() == antes)
            Di(tr("No module %1 on the bus").arg(d));
        else
            Di(tr("Module %1 taken off the bus").arg(d));
    } else {
        Di(tr("Unknown command \"%1\": type help for the list of commands").arg(P[0]));
    }
}
