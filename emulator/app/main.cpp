// qivoemulator: emulates the maker's I/O cards for a QIVO server on this PC or the network.
#include "uDatosEmu.h"
#include "uEmuTarjeta.h"
#include "uEmulador.h"
#include "uEnlaceVentanas.h"
#include "uInstanciaEmu.h"
#include "uQivoCierre.h"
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
                         "lists it); without @SCREEN alone in its window. May be given several "
                         "times."),
        QStringLiteral("DEVICE[@SCREEN]"));
}

TOrdenes Ordenes() {
    TOrdenes o(QStringLiteral("qivoemulator"), qivoemulator::tr("[OPTION]... [SERVER [PORT]] [/missing]"),
               qivoemulator::tr("Emulates the I/O cards of a QIVO cockpit server over UDP."));
    o.PonDescripcion(qivoemulator::tr(
        "The cards are added in the window and kept in the settings; each shows raw views of its inputs, "
        "outputs and digits, and front panels drawn in the panel editor. The emulator runs once per user and "
        "data folder: a second start hands its arguments to the running one and ends."));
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
    if (const auto fin = AtiendeOrdenes(argc, argv, Ordenes)) return *fin;

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qivoemulator"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("QIVO Emulator"));
    TOrdenes ordenes = Ordenes();
    ordenes.Analiza(ArgumentosPrograma().mid(1));
    const QStringList parametros = ordenes.Posicionales();

    // A second start gives its parameters to the running emulator and ends unseen; when no
    // running emulator takes them, it starts normally.
    TInstanciaEmu instancia(CarpetaDatos());
    if (!instancia.Inicia() && instancia.Entrega(parametros)) return 0;

    InstalaAspecto(app, QStringLiteral("qivoemulator"));
    // Message boxes carry the program's name in the language just chosen.
    QGuiApplication::setApplicationDisplayName(QCoreApplication::translate("TFormEmu", "QIVO Emulator"));
    TFormEmu ventana;
    const TServiciosPtr servicios = EnlazaVentanasTarjeta(ventana);
    // Each card's window comes back where it was, alone or full screen as it was left.
    PonRecuerdaVentanas(true);
    instancia.PonAlRecibir([&ventana](const QStringList& p) { ventana.RecibeEntrega(p); });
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
    // screens.
    if (const QStringList pedidos = ordenes.Valores(OpcionPanel()); !pedidos.isEmpty())
        QTimer::singleShot(0, &ventana, [&ventana, pedidos, servicios] {
            AbrePanelesPedidos(
                pedidos,
                [&ventana](qint32 device) -> TTarjetaEmu* {
                    for (const auto& t : ventana.Sesion().Tarjetas())
                        if (t->Device == device) return t.get();
                    return nullptr;
                },
                &ventana, servicios, [&ventana](const QString& linea) { ventana.AnadeLog(linea); });
        });
    return app.exec();
}
