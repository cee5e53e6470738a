// qivoemulator: emulates the maker's I/O cards for a QIVO server on this PC or the network.
#include "uDatosEmu.h"
#include "uEmulador.h"
#include "uEnlaceVentanas.h"
#include "uInstanciaEmu.h"
#include "uQivoCierre.h"
#include "uQivoIdioma.h"
#include "uQivoUI.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qivoemulator"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("QIVO Emulator"));
    const QStringList parametros = ArgumentosPrograma().mid(1);

    // A second start gives its parameters to the running emulator and ends unseen; when no
    // running emulator takes them, it starts normally.
    TInstanciaEmu instancia(CarpetaDatos());
    if (!instancia.Inicia() && instancia.Entrega(parametros)) return 0;

    InstalaAspecto(app, QStringLiteral("qivoemulator"));
    // Message boxes carry the program's name in the language just chosen.
    QGuiApplication::setApplicationDisplayName(QCoreApplication::translate("TFormEmu", "QIVO Emulator"));
    TFormEmu ventana;
    EnlazaVentanasTarjeta(ventana);
    instancia.PonAlRecibir([&ventana](const QStringList& p) { ventana.RecibeEntrega(p); });
    // Ctrl+C in the terminal, or a stop by the system, closes the window as the user would:
    // card windows closed (an open panel editor keeps its work as a recovery copy), settings
    // saved, linked cards stopped at the server.
    CierraAlTerminar(&ventana, [&ventana] { ventana.Termina(); });
    ventana.Inicia(parametros);
    ventana.show();
    return app.exec();
}
