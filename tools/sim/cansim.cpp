// cansim: a stand-in CAN-to-Ethernet gateway with simulated modules, for trying CANHalvex,
// CANTrelmont and Orvetta without a CAN bus.
#include "uQivoCierre.h"
#include "uQivoIdioma.h"
#include "uQivoOrdenes.h"
#include "uQivoNet.h"
#include "uSimCan.h"
#include "uSimConsola.h"

#include <QCoreApplication>
#include <QFile>

#include <climits>
#include <cstdio>

namespace {
// The context of this program's texts in the translation.
struct cansim {
    // Gives the struct a static tr() whose context is the struct's name. Renaming it would cut
    // these texts off from their translations.
    Q_DECLARE_TR_FUNCTIONS(cansim)
};
} // namespace

// Runs in stages: describe the options, check every value and combination, read a replay file
// through once, open the port, fill the bus, and only then start timers, traffic or replay. Wrong
// usage therefore ends the program before a socket is opened or a frame is sent.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cansim"));
    // Must come before the first tr(): the option texts below are translated as they are built and
    // do not change afterwards.
    InstalaTraducciones(app);

    TOrdenes p(
        QStringLiteral("cansim"), cansim::tr("[OPTION]..."),
        cansim::tr(
            "A stand-in CAN-to-Ethernet gateway with its modules, for trying the CAN tools without a bus."));
    p.PonDescripcion(cansim::tr(
        "A stand-in for the CAN-to-Ethernet gateway with simulated modules: 3-channel dimmers (type 22)\n"
        "and 16-servo modules (type 30) announce themselves, answer the tools' commands and remember\n"
        "what they were told. --traffic feeds the bus monitor a stream of frames; --replay sends a saved "
        "capture."));
    const QCommandLineOption port(
        QStringLiteral("port"),
        cansim::tr("UDP port of the gateway, where the tools send (default 8200; 0: any free port)."),
        QStringLiteral("N"), QStringLiteral("8200"));
    const QCommandLineOption toolHost(QStringLiteral("tool-host"),
                                      cansim::tr("Address of the tool the bus goes to (default 127.0.0.1)."),
                                      QStringLiteral("HOST"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption toolPort(QStringLiteral("tool-port"),
                                      cansim::tr("UDP port of that tool (default 50000). Other tools on that "
                                                 "host that send frames are answered too."),
                                      QStringLiteral("N"), QStringLiteral("50000"));
    const QCommandLineOption dimmers(QStringLiteral("dimmers"),
                                     cansim::tr("Number of dimmer modules (default 1)."), QStringLiteral("N"),
                                     QStringLiteral("1"));
    const QCommandLineOption servos(QStringLiteral("servos"),
                                    cansim::tr("Number of servo modules (default 1)."), QStringLiteral("N"),
                                    QStringLiteral("1"));
    const QCommandLineOption device(
        QStringLiteral("device"),
        cansim::tr("Number of the first module as the tools show it (default 5001); the others follow."),
        QStringLiteral("N"), QStringLiteral("5001"));
    const QCommandLineOption code(QStringLiteral("code"),
                                  cansim::tr("Module code the modules announce, 1..255 (default 1)."),
                                  QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption announce(
        QStringLiteral("announce"),
        cansim::tr("Modules announce themselves every N ms (default 1000; 0: only when searched)."),
        QStringLiteral("MS"), QStringLiteral("1000"));
    const QCommandLineOption traffic(
        QStringLiteral("traffic"),
        cansim::tr("Send RATE frames a second of mixed traffic (directions, devices, types) to the tool."),
        QStringLiteral("RATE"));
    const QCommandLineOption layout(
        QStringLiteral("layout"),
        cansim::tr("Layout of the traffic frames: peak (36 bytes, default) or canet (13 bytes)."),
        QStringLiteral("peak|canet"), QStringLiteral("peak"));
    const QCommandLineOption count(QStringLiteral("count"), cansim::tr("End after sending N traffic frames."),
                                   QStringLiteral("N"));
    const QCommandLineOption seconds(QStringLiteral("seconds"), cansim::tr("End after S seconds of traffic."),
                                     QStringLiteral("S"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  cansim::tr("Seed of the traffic's random choices (default 1)."),
                                  QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption replay(
        QStringLiteral("replay"),
        cansim::tr("Send the frames of a candump log or pcap file to the tool in the file's own timing."),
        QStringLiteral("FILE"));
    const QCommandLineOption rateFactor(
        QStringLiteral("rate-factor"),
        cansim::tr("Replay F times faster than the file's timing (default 1)."), QStringLiteral("F"),
        QStringLiteral("1"));
    const QCommandLineOption maxGap(
        QStringLiteral("max-gap"),
        cansim::tr("Replay a longer silence of the capture as S seconds (default 5)."), QStringLiteral("S"),
        QStringLiteral("5"));
    p.AnadeOpciones({port, toolHost, toolPort, dimmers, servos, device, code, announce, traffic, layout,
                     count, seconds, seed, replay, rateFactor, maxGap});
    p.AnadeEstado(0, cansim::tr("Ended by the quit command, Ctrl+C, a stop by the system or the end of the "
                                "traffic or replay; or the help or version shown."));
    p.AnadeEstado(1, cansim::tr("The UDP port cannot be opened."));
    p.AnadeEjemplo(QStringLiteral("cansim --dimmers 2 --servos 1"));
    p.AnadeEjemplo(QStringLiteral("cansim --traffic 200 --layout canet --count 5000"));
    // A value here means the run is already over, as after the help or the version, and is the
    // exit code. The first argument, the program's own name, is dropped.
    if (const auto fin = p.Procesa(ArgumentosPrograma().mid(1))) return *fin;

    const auto falla = [&p](const QString& texto) { return p.FallaUso(texto); };
    // vCount stays 0 when --count is not given, which Trafico takes as no limit.
    qint64 vPort, vToolPort, vDim, vSer, vDev, vCode, vAnn, vCount = 0, vSeed;
    if (!LeeNatural(p.Valor(port), 65535, vPort)) return falla(cansim::tr("--port needs a number 0..65535"));
    // Port 0 is refused here although --port allows it: one can listen on any free port, but
    // frames need a real port to go to.
    if (!LeeNatural(p.Valor(toolPort), 65535, vToolPort) || vToolPort < 1)
        return falla(cansim::tr("--tool-port needs a number 1..65535"));
    if (!LeeNatural(p.Valor(dimmers), 100, vDim)) return falla(cansim::tr("--dimmers needs a number 0..100"));
    if (!LeeNatural(p.Valor(servos), 100, vSer)) return falla(cansim::tr("--servos needs a number 0..100"));
    // A module's offset from CanBaseDevice must fit 16 bits, for the last module too. The last
    // number is vDev + vDim + vSer - 1, so the sum itself may reach CanBaseDevice + 65536: 70535
    // passes with one module in all but not with two.
    if (!LeeNatural(p.Valor(device), CanBaseDevice + 65535, vDev) || vDev < CanBaseDevice ||
        vDev + vDim + vSer > CanBaseDevice + 65536)
        return falla(
            cansim::tr("--device needs a number from 5000 that leaves room for every module below 70536"));
    if (!LeeNatural(p.Valor(code), 255, vCode) || vCode < 1)
        return falla(cansim::tr("--code needs a number 1..255"));
    if (!LeeNatural(p.Valor(announce), 3600000, vAnn))
        return falla(cansim::tr("--announce needs a number of ms"));
    if (!LeeNatural(p.Valor(seed), 0xFFFFFFFFLL, vSeed))
        return falla(cansim::tr("--seed needs a number 0..4294967295"));
    if (p.Puesta(count) && (!LeeNatural(p.Valor(count), 1000000000000LL, vCount) || vCount < 1))
        return falla(cansim::tr("--count needs a number of frames, 1 or more"));
    bool ok = true;
    // ok keeps its true when the option is absent, and each failed check returns, so the same flag
    // can serve the next value.
    const double tasa = p.Puesta(traffic) ? p.Valor(traffic).toDouble(&ok) : 0;
    if (!ok || (p.Puesta(traffic) && !(tasa > 0 && tasa <= 100000)))
        return falla(cansim::tr("--traffic needs a rate of frames a second, above 0 and at most 100000"));
    const double segundos = p.Puesta(seconds) ? p.Valor(seconds).toDouble(&ok) : 0;
    if (!ok || (p.Puesta(seconds) && !(segundos > 0 && segundos <= 1e7)))
        return falla(cansim::tr("--seconds needs a time above 0"));
    // Valor gives the default "peak" when the option is absent, so the combination checks below
    // ask Puesta whether the user really gave it.
    const QString diseno = p.Valor(layout).toLower();
    if (diseno != QLatin1String("peak") && diseno != QLatin1String("canet"))
        return falla(cansim::tr("--layout is peak or canet"));
    if ((p.Puesta(count) || p.Puesta(seconds)) && !p.Puesta(traffic))
        return falla(cansim::tr("--count and --seconds go with --traffic"));
    if (p.Puesta(layout) && !p.Puesta(traffic) && !p.Puesta(replay))
        return falla(cansim::tr("--layout goes with --traffic or --replay"));
    if (p.Puesta(traffic) && p.Puesta(replay))
        return falla(cansim::tr("--traffic and --replay cannot go together"));
    if (p.Puesta(rateFactor) && !p.Puesta(replay))
        return falla(cansim::tr("--rate-factor goes with --replay"));
    // Parsed even without --replay, when the default "1" passes.
    const double factor = p.Valor(rateFactor).toDouble(&ok);
    if (!ok || !(factor > 0 && factor <= 1e6))
        return falla(cansim::tr("--rate-factor needs a number above 0 and at most 1000000"));
    if (p.Puesta(maxGap) && !p.Puesta(replay)) return falla(cansim::tr("--max-gap goes with --replay"));
    const double hueco = p.Valor(maxGap).toDouble(&ok);
    if (!ok || !(hueco > 0 && hueco <= 1e7))
        return falla(cansim::tr("--max-gap needs a time above 0 seconds"));
    // The capture is read once before anything is sent, frame by frame: a file that is no
    // capture, or one with a time stamp that does not fit, is refused with its place, and the
    // count of frames is known. Only one buffer is held, whatever the file's size.
    qint64 frames = 0;
    if (p.Puesta(replay)) {
        QFile fichero(p.Valor(replay));
        if (!fichero.open(QIODevice::ReadOnly))
            return falla(cansim::tr("cannot replay %1 (%2)").arg(p.Valor(replay), fichero.errorString()));
        TLectorCaptura lector(&fichero, p.Valor(replay));
        TFrameCaptura f;
        // The body is empty because reading is the whole work: Siguiente advances the reader and
        // its frame count. It returns false both at the end and on an error, so Error() has to be
        // asked afterwards.
        while (lector.Siguiente(f)) {
        }
        if (!lector.Error().isEmpty()) return falla(cansim::tr("cannot replay %1").arg(lector.Error()));
        frames = lector.Frames();
    }
    // The name is resolved once, to IPv4, and the result is used for the whole run; a later change
    // of the host's address is not followed.
    const QString host = QivoNet::ResuelveIPv4(p.Valor(toolHost).trimmed());
    if (host.isEmpty()) return falla(cansim::tr("the tool host \"%1\" is not found").arg(p.Valor(toolHost)));

    // EscribeLinea receives every line the simulator reports, so its messages and those of this
    // function come out the same way.
    TSimCan sim(EscribeLinea);
    QString error;
    if (!sim.Abre(quint16(vPort), error)) {
        std::fprintf(
            stderr, "%s\n",
            qPrintable(
                cansim::tr("cansim: UDP port %1 cannot be opened (%2); is another gateway stand-in running? "
                           "Try --port.")
                    .arg(vPort)
                    .arg(error)));
        return 1;
    }
    // Comes before anything is sent, because frames go only to listed destinations. It also sets
    // which host other tools may join from.
    sim.PonDestino(QHostAddress(host), quint16(vToolPort));
    // One running offset serves both loops, so the servo modules follow the dimmers without
    // repeating a number: --device 5001 with 2 dimmers and 1 servo module gives offsets 1, 2 and
    // 3, shown as 5001, 5002 and 5003.
    qint64 n = vDev - CanBaseDevice;
    for (qint64 i = 0; i < vDim; ++i)
        sim.AnadeModulo(TipoDimmerSim, quint16(n++), quint8(vCode));
    for (qint64 i = 0; i < vSer; ++i)
        sim.AnadeModulo(TipoServosSim, quint16(n++), quint8(vCode));

    // The port is asked back from the socket, since with --port 0 the system chose it.
    EscribeLinea(cansim::tr("cansim listening on UDP port %1, bus to %2:%3")
                     .arg(sim.Puerto())
                     .arg(host)
                     .arg(vToolPort));
    for (const auto& m : sim.Modulos())
        EscribeLinea(cansim::tr("%1 on the bus (module code %2)").arg(m->Titulo()).arg(m->Red));
    // The first announcement comes after one whole interval; with 0 the timer stays off and
    // modules answer searches only.
    sim.PonAnuncios(int(vAnn));
    // The signals are connected before traffic or replay starts, so that none of them is emitted
    // unheard.
    QObject::connect(&sim, &TSimCan::Salir, &app, &QCoreApplication::quit);
    QObject::connect(&sim, &TSimCan::Terminado, &app, &QCoreApplication::quit);
    // Ctrl+C, or a stop by the system or a test, ends the stand-in the way "quit" does.
    CierraAlTerminar(&sim, [] {});
    TLectorOrdenes lector;
    QObject::connect(&lector, &TLectorOrdenes::Linea, &sim, &TSimCan::Orden);
    if (p.Puesta(traffic)) {
        EscribeLinea(
            cansim::tr("Traffic: %1 frames a second in the %2 layout").arg(tasa).arg(diseno.toUpper()));
        // Zero for the count or the seconds means no such limit; with both given, whichever is
        // reached first ends the traffic.
        sim.Trafico(tasa, diseno == QLatin1String("canet") ? TDisenoCan::Canet : TDisenoCan::Peak, vCount,
                    segundos, quint32(vSeed));
    }
    if (p.Puesta(replay)) {
        // The plural form takes an int, so a count above INT_MAX is shown as INT_MAX; the replay
        // itself is not shortened.
        EscribeLinea(cansim::tr("Replay: %n frame(s) of %1 in the %2 layout", nullptr,
                                int(qMin<qint64>(frames, INT_MAX)))
                         .arg(p.Valor(replay), diseno.toUpper()));
        // The file is opened a second time here, so it may fail even though the first reading went
        // well.
        if (!sim.Repite(p.Valor(replay), factor,
                        diseno == QLatin1String("canet") ? TDisenoCan::Canet : TDisenoCan::Peak, hueco,
                        error))
            return falla(cansim::tr("cannot replay %1 (%2)").arg(p.Valor(replay), error));
    }
    if (lector.Activo()) EscribeLinea(cansim::tr("Type help for the commands"));
    // ErrorRepeticion is asked after the loop ends because the replay stores its reader's error
    // only when it finishes.
    const int codigo = app.exec();
    // A capture that turned bad while it was sent (a file changed under the replay).
    return sim.ErrorRepeticion().isEmpty() ? codigo : 2;
}
