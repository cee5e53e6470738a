// CANTrelmont: limits and reverse of the servos of the CAN servo modules.
#include "uCanTrelmont.h"
#include "uCanOrdenes.h"
#include "uQivoCierre.h"
#include "uQivoVersion.h"

#include <QApplication>

namespace {
// The context of the command line's texts in the translation.
struct CANTrelmont {
    Q_DECLARE_TR_FUNCTIONS(CANTrelmont)
};

TOrdenes Ordenes() {
    TOrdenes o(
        QStringLiteral("CANTrelmont"), CANTrelmont::tr("[OPTION]... [CONTROLLER PORT OWN-PORT MODULES]"),
        CANTrelmont::tr("Sets up the limits and direction of the servos of the 16-servo CAN bus modules."));
    o.PonDescripcion(CANTrelmont::tr(
        "The modules are reached through the CAN-to-Ethernet gateway (the controller); the tool "
        "finds them on the bus and shows each with its sixteen servos."));
    AnadeArgumentosCan(o, true);
    o.PonVentanas(true);
    o.AnadeEjemplo(QStringLiteral("CANTrelmont 192.168.1.30 8200 50000 0"));
    return o;
}
} // namespace

int main(int argc, char** argv) {
    // --help, --version and a mistaken option are answered before any window system is touched:
    // they work over a remote shell, and no window appears.
    PonCompilacion(QIVO_COMPILACION);
    if (const auto fin = AtiendeOrdenes(argc, argv, Ordenes)) return *fin;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CANTrelmont"));
    QApplication::setApplicationDisplayName(QCoreApplication::translate("TForm1", "CANBus Trelmont"));
    InstalaAspecto(app);
    TForm1 ventana;
    // A stop by the system (or the end of the session) closes the window as the user would.
    CierraAlTerminar(&ventana, [&ventana] {
        if (!ventana.isHidden()) ventana.close();
    });
    ventana.show();
    return app.exec();
}
