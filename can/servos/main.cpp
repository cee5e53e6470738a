// CANTrelmont: limits and reverse of the servos of the CAN servo modules.
#include "uCanTrelmont.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CANTrelmont"));
    QApplication::setApplicationDisplayName(QCoreApplication::translate("TForm1", "CANBus Trelmont"));
    InstalaAspecto(app);
    TForm1 ventana;
    ventana.show();
    return app.exec();
}
