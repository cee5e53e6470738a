// qivoemulator: emulates the maker's I/O cards for a QIVO server on this PC or the network.
#include "uDatosEmu.h"
#include "uEmulador.h"
#include "uEnlaceVentanas.h"
#include "uInstanciaEmu.h"
#include "uQivoIdioma.h"
#include "uQivoUI.h"

#include <QApplication>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int gSenal[2] = {-1, -1};

void AlRecibirSenal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t r = ::write(gSenal[0], &c, 1);
}

// Ctrl+C in the terminal, or a stop by the system, closes the window as the user would: card
// windows closed, settings saved, linked cards stopped at the server.
void CierraConSenales(TFormEmu& Ventana) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSenal) != 0) return;
    auto* aviso = new QSocketNotifier(gSenal[1], QSocketNotifier::Read, &Ventana);
    QObject::connect(aviso, &QSocketNotifier::activated, &Ventana, [&Ventana] {
        char c;
        [[maybe_unused]] const ssize_t r = ::read(gSenal[1], &c, 1);
        Ventana.Termina();
    });
    struct sigaction sa {};
    sa.sa_handler = AlRecibirSenal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}
} // namespace
#endif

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
#ifdef Q_OS_UNIX
    CierraConSenales(ventana);
#endif
    ventana.Inicia(parametros);
    ventana.show();
    return app.exec();
}
