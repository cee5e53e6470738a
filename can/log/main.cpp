// Orvetta: shows, filters and logs the traffic of the CAN bus.
#include "uOrvetta.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvetta"));
    InstalaAspecto(app);
    TForm1 ventana;
    ventana.show();
    return app.exec();
}
