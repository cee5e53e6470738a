// qivoemulator: emulates the maker's I/O cards for a QIVO server on this PC or the network.
#include "uDatosEmu.h"
#include "uEmulador.h"
#include "uInstanciaEmu.h"
#include "uQivoUI.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qivoemulator"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("QIVO Emulator"));
    const QStringList parametros = app.arguments().mid(1);

    // A second start gives its parameters to the running emulator and ends unseen; when no
    // running emulator takes them, it starts normally.
    TInstanciaEmu instancia(CarpetaDatos());
    if (!instancia.Inicia() && instancia.Entrega(parametros)) return 0;

    InstalaAspecto(app, QStringLiteral("qivoemulator"));
    TFormEmu ventana;
    instancia.PonAlRecibir([&ventana](const QStringList& p) { ventana.RecibeEntrega(p); });
    ventana.Inicia(parametros);
    ventana.show();
    return app.exec();
}
