// CANHalvex: power and limits of the CAN dimmer modules.
#include "uCanHalvex.h"
#include "uCanOrdenes.h"
#include "uQivoCierre.h"
#include "uQivoVersion.h"

#include <QApplication>

namespace {
// The context of the command line's texts in the translation.
struct CANHalvex {
    Q_DECLARE_TR_FUNCTIONS(CANHalvex)
};

TOrdenes Ordenes() {
    TOrdenes o(QStringLiteral("CANHalvex"), CANHalvex::tr("[OPTION]... [CONTROLLER PORT OWN-PORT MODULES]"),
               CANHalvex::tr("Sets up the power and limits of the 3-channel CAN bus dimmer modules."));
    o.PonDescripcion(CANHalvex::tr(
        "The modules are reached through the CAN-to-Ethernet gateway (the controller); the tool "
        "finds them on the bus and shows each with its three channels."));
    AnadeArgumentosCan(o, true);
    o.PonVentanas(true);
    o.AnadeEjemplo(QStringLiteral("CANHalvex 192.168.1.30 8200 50000 0"));
    return o;
}
} // namespace

int main(int argc, char** argv) {
    // --help, --version and a mistaken option are answered before any window system is touched:
    // they work over a remote shell, and no window appears.
    PonCompilacion(QIVO_COMPILACION);
    if (const auto fin = AtiendeOrdenes(argc, argv, Ordenes)) return *fin;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CANHalvex"));
    QApplication::setApplicationDisplayName(QStringLiteral("CANBus Halvex"));
    InstalaAspecto(app);
    TForm1 ventana;
    // A stop by the system (or the end of the session) closes the window as the user would.
    CierraAlTerminar(&ventana, [&ventana] {
        if (!ventana.isHidden()) ventana.close();
    });
    ventana.show();
    return app.exec();
}
