// qivoemulator: emulates the maker's I/O cards for a QIVO server on this PC or the network.
#include "uDatosEmu.h"
#include "uEmuTarjeta.h"
#include "uEmulador.h"
#include "uEnlaceVentanas.h"
#include "uInstanciaEmu.h"
#include "uPanelesPedidos.h"
#include "uQivoCierre.h"
#include "uQivoVersion.h"
#include "uQivoConsola.h"
#include "uQivoIdioma.h"
#include "uQivoOrdenes.h"
#include "uQivoUI.h"
#include "uRedPaneles.h"

#include <QApplication>
#include <QTimer>

namespace {
// The context of the command line's texts in the translation.
struct qivoemulator {
    Q_DECLARE_TR_FUNCTIONS(qivoemulator)
};

QCommandLineOption OpcionPanel() {
    return QCommandLineOption(
        QStringLiteral("panel"),
        qivoemulator::tr("Open the card of device DEVICE with its panel alone, full screen on "
                         "SCREEN (a number from 1, or the screen's name as the card window's menu "
                         "lists it); without @SCREEN alone as its window was last left (full screen "
                         "where it was left full screen). A card that /missing adds is waited for "
                         "until the server has answered. May be given several times."),
        QStringLiteral("DEVICE[@SCREEN]"));
}

// Panel requests travel in a hand-over among the parameters, marked as the option they came
// from ("--panel=12@2"), which no server parameter starts with.
const QLatin1String kMarcaPanel("--panel=");

QStringList MarcaPedidos(const QStringList& Pedidos) {
    QStringList r;
    for (const QString& p : Pedidos)
        r << kMarcaPanel + p;
    return r;
}

QStringList SeparaPedidos(const QStringList& Parametros, QStringList& Pedidos) {
    QStringList otros;
    for (const QString& p : Parametros)
        if (p.startsWith(kMarcaPanel))
            Pedidos << p.mid(kMarcaPanel.size());
        else
            otros << p;
    return otros;
}

TOrdenes Ordenes() {
    TOrdenes o(QStringLiteral("qivoemulator"), qivoemulator::tr("[OPTION]... [SERVER [PORT]] [/missing]"),
               qivoemulator::tr("Emulates the I/O cards of a QIVO cockpit server over UDP."));
    o.PonDescripcion(qivoemulator::tr(
        "The cards are added in the window and kept in the settings; each shows raw views of its inputs, "
        "outputs and digits, and front panels drawn in the panel editor. The emulator runs once per user and "
        "data folder: a second start hands its server, /missing and --panel to the running one and ends."));
    o.AnadeArgumento(
        QStringLiteral("SERVER"),
        qivoemulator::tr("QIVO server to connect to, by name or address (default: the one of the last "
                         "run). Without arguments, the emulator connects at start when \"Connect and open "
                         "the cards at start\" is ticked."));
    o.AnadeArgumento(QStringLiteral("PORT"), qivoemulator::tr("The server's UDP port (default 8092)."));
    o.AnadeArgumento(
        QStringLiteral("/missing"),
        qivoemulator::tr("Once the server answers, ask it to emulate the cards its script uses that are "
                         "not linked (also -missing, in any case)."));
    o.AnadeOpciones({QCommandLineOption(
        QStringLiteral("web"),
        qivoemulator::tr(
            "Shows the cards' panels in the browsers of the network on port PORT (default: the one in the "
            "settings, else 8093), as \"Panels on the network\" does, for this run only. The address "
            "and its access code are in the main window."),
        QStringLiteral("[PORT]"))});
    o.PonPosicional(
        [](const QString& a) { return a.compare(QLatin1String("-missing"), Qt::CaseInsensitive) == 0; });
    // "/missing" may stand anywhere; besides it a server and its port at most.
    o.PonMaximoPosicionales(-1);
    o.PonComprobacion([](const TOrdenes& t) -> QString {
        QStringList otros;
        for (const QString& a : t.Posicionales())
            if (a.compare(QLatin1String("/missing"), Qt::CaseInsensitive) != 0 &&
                a.compare(QLatin1String("-missing"), Qt::CaseInsensitive) != 0)
                otros << a;
        if (otros.size() > 2) return TOrdenes::tr("unexpected argument \"%1\"").arg(otros[2].left(40));
        const auto esPuerto = [](const QString& v) {
            bool ok = false;
            const uint n = v.toUInt(&ok);
            return ok && n >= 1 && n <= 65535;
        };
        if (otros.size() == 2 && !esPuerto(otros[1]))
            return qivoemulator::tr("PORT needs a number 1..65535, not \"%1\"").arg(otros[1].left(40));
        const QString web = t.Valor(QStringLiteral("web"));
        if (t.Puesta(QStringLiteral("web")) && !web.isEmpty() && !esPuerto(web))
            return qivoemulator::tr("--web needs a port 1..65535, not \"%1\"").arg(web.left(40));
        return {};
    });
    o.PonVentanas(true);
    o.AnadeOpciones({OpcionPanel()});
    o.AnadeSeccion(
        qivoemulator::tr("Environment"),
        {{QStringLiteral("QIVO_DATA_DIR"),
          qivoemulator::tr("Folder that holds the data folder \"QIVO Emulator\" (settings, map cache, "
                           "panels) instead of ~/.local/share (%LOCALAPPDATA% on Windows).")},
         {QStringLiteral("QIVO_WINDOW"),
          qivoemulator::tr("The QIVO server's window as left,top,right,bottom: the window is placed over "
                           "it.")}});
    o.AnadeEjemplo(QStringLiteral("qivoemulator 192.168.1.20 8092 /missing"));
    o.AnadeEjemplo(QStringLiteral("qivoemulator --panel 12@2 --panel 14@HDMI-2"));
    o.AnadeEjemplo(QStringLiteral("qivoemulator --web 8093 192.168.1.20"));
    return o;
}
} // namespace

int main(int argc, char** argv) {
    // --help, --version and a mistaken option are answered before any window system is touched:
    // they work over a remote shell, and no window appears.
    PonCompilacion(QIVO_COMPILACION);
    if (const auto fin = AtiendeOrdenes(argc, argv, Ordenes)) return *fin;

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qivoemulator"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("QIVO Emulator"));
    TOrdenes ordenes = Ordenes();
    ordenes.Analiza(ArgumentosPrograma().mid(1));
    const QStringList parametros = ordenes.Posicionales();
    const QStringList pedidos = ordenes.Valores(OpcionPanel());

    // A second start gives its parameters and panel requests to the running emulator and ends
    // unseen; when no running emulator takes them, it starts normally.
    TInstanciaEmu instancia(CarpetaDatos());
    if (!instancia.Inicia() && instancia.Entrega(parametros + MarcaPedidos(pedidos))) {
        if (ordenes.Puesta(QStringLiteral("web")))
            EscribeConsola(stderr, qivoemulator::tr("qivoemulator: the emulator runs already; --web is not "
                                                    "handed over (\"Panels on the network\" in its window "
                                                    "sets it)")
                                       .append(QLatin1Char('\n')));
        return 0;
    }

    InstalaAspecto(app, QStringLiteral("qivoemulator"));
    // Message boxes carry the program's name in the language just chosen.
    QGuiApplication::setApplicationDisplayName(QCoreApplication::translate("TFormEmu", "QIVO Emulator"));
    TFormEmu ventana;
    const TServiciosPtr servicios = EnlazaVentanasTarjeta(ventana);
    // Each card's window comes back where it was, alone or full screen as it was left.
    PonRecuerdaVentanas(true);
    // Requests that cannot be done are said in the log and, for whoever started the program from
    // a terminal, on standard error (the log's "*** " mark stays in the log).
    TPanelesPedidos paneles(
        [&ventana](qint32 device) { return ventana.Sesion().BuscaTarjeta(device); },
        [&ventana] {
            TSesionEmu& s = ventana.Sesion();
            return s.Buscando() || (s.Conectado() && (s.SinRespuesta() || s.EsperaFaltan()));
        },
        [&ventana](const QString& linea) {
            ventana.AnadeLog(linea);
            EscribeConsola(stderr, QStringLiteral("qivoemulator: ") +
                                       (linea.startsWith(QLatin1String("*** ")) ? linea.mid(4) : linea) +
                                       QLatin1Char('\n'));
        },
        [&ventana](const QString& linea) { ventana.AnadeLog(linea); }, &ventana, servicios);
    instancia.PonAlRecibir([&ventana, &paneles](const QStringList& p) {
        QStringList pedidosEntregados;
        const QStringList otros = SeparaPedidos(p, pedidosEntregados);
        if (!p.isEmpty())
            ventana.AnadeLog(
                qivoemulator::tr("A second start handed over: %1").arg(p.join(QLatin1Char(' ')).left(200)));
        ventana.RecibeEntrega(otros);
        if (!pedidosEntregados.isEmpty())
            QTimer::singleShot(0, &paneles,
                               [&paneles, pedidosEntregados] { paneles.Pide(pedidosEntregados); });
    });
    // Ctrl+C in the terminal, or a stop by the system, closes the window as the user would:
    // card windows closed (an open panel editor keeps its work as a recovery copy), settings
    // saved, linked cards stopped at the server.
    CierraAlTerminar(&ventana, [&ventana] { ventana.Termina(); });
    ventana.Inicia(parametros);
    if (ordenes.Puesta(QStringLiteral("web"))) {
        bool ok = false;
        const uint puerto = ordenes.Valor(QStringLiteral("web")).toUInt(&ok);
        ventana.RedPaneles()->Pon(
            true,
            ok && puerto >= 1 && puerto <= 65535 ? quint16(puerto) : ventana.RedPaneles()->PuertoGuardado(),
            false);
    }
    ventana.show();
    // Once the main window is placed, the panels asked for on the command line go to their
    // screens (or wait for their cards).
    if (!pedidos.isEmpty()) QTimer::singleShot(0, &paneles, [&paneles, pedidos] { paneles.Pide(pedidos); });
    return app.exec();
}
