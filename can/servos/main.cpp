// CANTrelmont: limits and reverse of the servos of the CAN servo modules.
#include "uCanTrelmont.h"
#include "uQivoCierre.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CANTrelmont"));
    QApplication::setApplicationDisplayName(QCoreApplication::translate("TForm1", "CANBus Trelmont"));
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
