// USBHalvex: power and limits of the USB dimmer cards.
#include "uUsbDim.h"
#include "uQivoCierre.h"
#include "uQivoVersion.h"
#include "uQivoOrdenes.h"

#include <QApplication>

namespace {
// The context of the command line's texts in the translation.
struct USBHalvex {
    Q_DECLARE_TR_FUNCTIONS(USBHalvex)
};

TOrdenes Ordenes() {
    TOrdenes o(QStringLiteral("USBHalvex"), USBHalvex::tr("[OPTION]..."),
               USBHalvex::tr("Sets up the power and limits of the USB dimmer cards."));
    o.PonDescripcion(
        USBHalvex::tr("The cards plugged in are listed (they appear and go by themselves); the power and "
                      "limit of each card's three channels are set live and the limits saved in the card. "
                      "On Linux the package's udev rule lets the user at the seat open the cards."));
    o.PonVentanas(true);
    o.AnadeSeccion(
        USBHalvex::tr("Environment"),
        {{QStringLiteral("QIVO_WINDOW"),
          USBHalvex::tr(
              "The QIVO server's window as left,top,right,bottom: the window is placed over it.")}});
    o.AnadeEjemplo(QStringLiteral("USBHalvex --lang es"));
    return o;
}
} // namespace

int main(int argc, char** argv) {
    // --help, --version and a mistaken option are answered before any window system is touched:
    // they work over a remote shell, and no window appears.
    PonCompilacion(QIVO_COMPILACION);
    if (const auto fin = AtiendeOrdenes(argc, argv, Ordenes)) return *fin;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("USBHalvex"));
    QApplication::setApplicationDisplayName(QCoreApplication::translate("TForm1", "USB Halvex"));
    InstalaAspecto(app);
    TForm1 ventana;
    // A stop by the system (or the end of the session) closes the window as the user would.
    CierraAlTerminar(&ventana, [&ventana] {
        if (!ventana.isHidden()) ventana.close();
    });
    ventana.show();
    return app.exec();
}
