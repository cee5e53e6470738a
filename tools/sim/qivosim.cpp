// qivosim: a stand-in QIVO server on UDP, for trying qivoemulator without a cockpit.
#include "uQivoCierre.h"
#include "uQivoIdioma.h"
#include "uQivoOrdenes.h"
#include "uSimConsola.h"
#include "uSimQivo.h"

#include <QCoreApplication>

#include <cstdio>

namespace {
// The context of this program's texts in the translation.
struct qivosim {
    // The struct's name is the translation context, so renaming it would lose the translations of
    // every text in this program.
    Q_DECLARE_TR_FUNCTIONS(qivosim)
};
} // namespace

// Checks the options, sets up the server object, loads the map, opens the port and then hands over
// to the event loop. From there on, typed lines reach TSimQivo::Orden, and its Salir signal ends
// the program.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qivosim"));
    // Has to precede the first tr(), since the option texts are translated when they are built.
    InstalaTraducciones(app);

    TOrdenes p(QStringLiteral("qivosim"), qivosim::tr("[OPTION]..."),
               qivosim::tr("A stand-in QIVO server, for trying qivoemulator without a cockpit."));
    p.PonDescripcion(qivosim::tr(
        "A stand-in for the QIVO server: links every card of qivoemulator, hands out a script map,\n"
        "answers MISSING and lights outputs for inputs (loop-back). Commands on standard input\n"
        "(type help) set outputs and digits and try the emulator's other paths."));
    const QCommandLineOption port(QStringLiteral("port"),
                                  qivosim::tr("UDP port to listen on (default 8092; 0: any free port)."),
                                  QStringLiteral("N"), QStringLiteral("8092"));
    const QCommandLineOption map(
        QStringLiteral("map"),
        qivosim::tr("Script map (.map) to offer, with its CRC and fingerprint; a change of the file "
                    "is announced. Without it, MISSING is answered with a VORDA and a Brovanta."),
        QStringLiteral("FILE"));
    const QCommandLineOption name(
        QStringLiteral("name"),
        qivosim::tr("Server name shown by the emulator (default \"QIVO simulator\")."),
        QStringLiteral("TEXT"), QStringLiteral("QIVO simulator"));
    const QCommandLineOption chunk(QStringLiteral("chunk"),
                                   qivosim::tr("Map bytes per chunk, 1..8000 (default 4000)."),
                                   QStringLiteral("N"), QStringLiteral("4000"));
    const QCommandLineOption noLoop(QStringLiteral("no-loopback"),
                                    qivosim::tr("Do not answer inputs with outputs and digits."));
    const QCommandLineOption noTest(
        QStringLiteral("no-lamp-test"),
        qivosim::tr("No lamp test (every lamp and digit on for 2 s) when a card links."));
    p.AnadeOpciones({port, map, name, chunk, noLoop, noTest});
    p.AnadeEstado(0, qivosim::tr("Ended by the quit command, Ctrl+C or a stop by the system; or the help or "
                                 "version shown."));
    p.AnadeEstado(1, qivosim::tr("The UDP port cannot be opened."));
    p.AnadeEjemplo(QStringLiteral("qivosim --map cockpit.map --no-lamp-test"));
    // Help and version end here with their exit code, before any value is checked.
    if (const auto fin = p.Procesa(ArgumentosPrograma().mid(1))) return *fin;

    qint64 puerto = 0, trozo = 0;
    if (!LeeNatural(p.Valor(port), 65535, puerto))
        return p.FallaUso(qivosim::tr("--port needs a number 0..65535"));
    // LeeNatural sets only the upper limit in this call, so 0 needs its own test: 0 and 8001 are
    // both refused, 1 and 8000 accepted.
    if (!LeeNatural(p.Valor(chunk), 8000, trozo) || trozo < 1)
        return p.FallaUso(qivosim::tr("--chunk needs a number 1..8000"));

    TSimQivo sim(EscribeLinea);
    // The settings are in place before the port opens, so the first card to call already meets
    // them. The two "no-" options are turned round into positive flags.
    sim.Nombre = p.Valor(name);
    sim.TamTrozo = qint32(trozo);
    sim.Loopback = !p.Puesta(noLoop);
    sim.PruebaLamparas = !p.Puesta(noTest);
    QString error;
    // The map is loaded before the port is opened, so an unreadable file is reported as wrong
    // usage and no client sees a server that is about to end.
    if (p.Puesta(map) && !sim.CargaMapa(p.Valor(map), error))
        return p.FallaUso(qivosim::tr("cannot read the map %1: %2").arg(p.Valor(map), error));
    if (!sim.Abre(quint16(puerto), error)) {
        std::fprintf(
            stderr, "%s\n",
            qPrintable(qivosim::tr("qivosim: UDP port %1 cannot be opened (%2); is a QIVO server or another "
                                   "qivosim running? Try --port.")
                           .arg(puerto)
                           .arg(error)));
        // The exit status announced above for a port that cannot be opened; wrong options leave
        // through FallaUso instead.
        return 1;
    }
    // Asked from the simulator rather than taken from the option, because port 0 lets the system
    // choose.
    EscribeLinea(qivosim::tr("qivosim listening on UDP port %1").arg(sim.Puerto()));
    if (sim.Mapa().Servible())
        EscribeLinea(qivosim::tr("Script map %1: CRC %2, fingerprint %3, %4 variables")
                         .arg(sim.Mapa().Ruta(), sim.Mapa().Crc(), sim.Mapa().Huella())
                         .arg(sim.Mapa().Mapa()->Vars.size()));
    else if (!sim.Mapa().Hay())
        EscribeLinea(
            qivosim::tr("No script map: MISSING is answered with a VORDA (IDX 1) and a Brovanta (IDX 0)"));

    // Ctrl+C, or a stop by the system or a test, ends the stand-in the way "quit" does.
    CierraAlTerminar(&sim, [] {});
    TLectorOrdenes lector;
    QObject::connect(&lector, &TLectorOrdenes::Linea, &sim, &TSimQivo::Orden);
    // Connected before exec(), so a "quit" typed as soon as the loop runs is heard.
    QObject::connect(&sim, &TSimQivo::Salir, &app, &QCoreApplication::quit);
    if (lector.Activo()) EscribeLinea(qivosim::tr("Type help for the commands"));
    return app.exec();
}
