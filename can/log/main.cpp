// Orvetta: shows, filters and logs the traffic of the CAN bus.
#include "uOrvetta.h"
#include "uCanOrdenes.h"
#include "uQivoCierre.h"
#include "uQivoVersion.h"

#include <QApplication>

namespace {
// The context of the command line's texts in the translation.
struct Orvetta {
    Q_DECLARE_TR_FUNCTIONS(Orvetta)
};

TOrdenes Ordenes() {
    TOrdenes o(QStringLiteral("Orvetta"), Orvetta::tr("[OPTION]... [CONTROLLER PORT OWN-PORT MODULES]"),
               Orvetta::tr("Shows, filters and logs the traffic of the CAN bus."));
    o.PonDescripcion(
        Orvetta::tr("The frames come from the CAN-to-Ethernet gateway (the controller) in its PEAK or CANET "
                    "layout; the log can be saved as a candump log or a pcap capture."));
    AnadeArgumentosCan(o, false);
    o.PonVentanas(true);
    o.AnadeEjemplo(QStringLiteral("Orvetta 192.168.1.30 8200 50000 0"));
    return o;
}
} // namespace

int main(int argc, char** argv) {
    // --help, --version and a mistaken option are answered before any window system is touched:
    // they work over a remote shell, and no window appears.
    PonCompilacion(QIVO_COMPILACION);
    if (const auto fin = AtiendeOrdenes(argc, argv, Ordenes)) return *fin;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvetta"));
    InstalaAspecto(app);
    TForm1 ventana;
    // A stop by the system (or the end of the session) closes the window as the user would.
    CierraAlTerminar(&ventana, [&ventana] {
        if (!ventana.isHidden()) ventana.close();
    });
    ventana.show();
    return app.exec();
}
