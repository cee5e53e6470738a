#include "uQivoCierre.h"

#include <QCoreApplication>
#include <QPointer>

#include <atomic>

#ifdef Q_OS_WIN
#include <QAbstractNativeEventFilter>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

QPointer<QObject> gContexto;
std::function<void()> gCierra;
std::atomic<bool> gCerrado{false};

// On the user-interface thread.
void Cierra() {
    if (gCerrado.exchange(true)) return;
    if (gContexto && gCierra) gCierra();
    QCoreApplication::quit(); // also ends a dialog that may be open
}

#ifdef Q_OS_WIN

HANDLE gFin = nullptr; // set once Cierra has run

void CierraYAvisa() {
    Cierra();
    if (gFin) SetEvent(gFin);
}

// Runs on a thread the system starts for the event.
BOOL WINAPI AlEventoConsola(DWORD tipo) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return FALSE;
    QMetaObject::invokeMethod(app, &CierraYAvisa, Qt::QueuedConnection);
    switch (tipo) {
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        // The process ends when this returns: give the window its time to close (the system
        // waits about five seconds before it ends the process anyway).
        if (gFin) WaitForSingleObject(gFin, 4500);
        return TRUE;
    default:
        return TRUE; // Ctrl+C, Ctrl+Break: handled, the program ends by itself
    }
}

class TFiltroCierre : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override {
        if (tipo != "windows_generic_MSG" && tipo != "windows_dispatcher_MSG") return false;
        const MSG* m = static_cast<const MSG*>(mensaje);
        if (m->message == WM_CLOSE && m->hwnd == nullptr) {
            CierraYAvisa();
            return true;
        }
        // The session ends once this message is answered: close now. Qt's own handling
        // follows.
        if (m->message == WM_ENDSESSION && m->wParam) CierraYAvisa();
        return false;
    }
};

void Instala() {
    static TFiltroCierre filtro;
    static bool instalado = false;
    if (instalado) return;
    instalado = true;
    gFin = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(AlEventoConsola, TRUE);
    QCoreApplication::instance()->installNativeEventFilter(&filtro);
}

#else

int gSenal[2] = {-1, -1};

void AlRecibirSenal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t r = ::write(gSenal[0], &c, 1);
}

void Instala() {
    if (gSenal[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSenal) != 0) {
        gSenal[0] = gSenal[1] = -1;
        return;
    }
    // The notifier belongs to the application, not to the context: a signal that arrives
    // after the context is gone is read and ignored.
    auto* aviso = new QSocketNotifier(gSenal[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, [] {
        char c;
        [[maybe_unused]] const ssize_t r = ::read(gSenal[1], &c, 1);
        Cierra();
    });
    struct sigaction sa {};
    sa.sa_handler = AlRecibirSenal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

#endif

} // namespace

void CierraAlTerminar(QObject* contexto, std::function<void()> cierra) {
    if (!QCoreApplication::instance() || !contexto) return;
    gContexto = contexto;
    gCierra = std::move(cierra);
    gCerrado = false;
    Instala();
}
