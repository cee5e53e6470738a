// CANHalvex: power and limits of the CAN dimmer modules.
#include "uCanHalvex.h"
#include "uQivoCierre.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CANHalvex"));
    QApplication::setApplicationDisplayName(QStringLiteral("CANBus Halvex"));
    InstalaAspecto(app);
    TForm1 ventana;
    // A stop by the system (or the end of the session) closes the window as the user would.
    CierraAlTerminar(&ventana, [&ventana] {
        if (!ventana.isHidden())
            ventana.close();
    });
    ventana.show();
    return app.exec();
}
