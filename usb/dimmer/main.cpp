// USBHalvex: power and limits of the USB dimmer cards.
#include "uUsbDim.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("USBHalvex"));
    QApplication::setApplicationDisplayName(QCoreApplication::translate("TForm1", "USB Halvex"));
    InstalaAspecto(app);
    TForm1 ventana;
    ventana.show();
    return app.exec();
}
