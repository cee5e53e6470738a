// CANHalvex: power and limits of the CAN dimmer modules.
#include "uCanHalvex.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CANHalvex"));
    QApplication::setApplicationDisplayName(QStringLiteral("CANBus Halvex"));
    InstalaAspecto(app);
    TForm1 ventana;
    ventana.show();
    return app.exec();
}
