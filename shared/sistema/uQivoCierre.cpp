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

HANDLE gFin = nullptr;     // set once Cierra has run
HANDLE gAcabado = nullptr; // set when the application object goes, after main's own cleanup

void CierraYAvisa() {
    Cierra();
    if (gFin) SetEvent(gFin);
}

void AlAcabar() {
    if (gAcabado) SetEvent(gAcabado);
}

// From a thread other than the user-interface one, when the system ends the process as soon as
// this returns: the closing is queued to the user-interface thread and waited for, with what
// follows it up to the end of the application object, within the few seconds the system
// allows (about five).
void CierraYEspera() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(app, &CierraYAvisa, Qt::QueuedConnection);
    const ULONGLONG inicio = GetTickCount64();
    constexpr ULONGLONG Plazo = 4500;
    if (gFin) WaitForSingleObject(gFin, DWORD(Plazo));
    const ULONGLONG pasado = GetTickCount64() - inicio;
    if (gAcabado && pasado < Plazo) WaitForSingleObject(gAcabado, DWORD(Plazo - pasado));
}

// Runs on a thread the system starts for the event.
BOOL WINAPI AlEventoConsola(DWORD tipo) {
    switch (tipo) {
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        // The process ends when this returns.
        CierraYEspera();
        return TRUE;
    default:
        // Ctrl+C, Ctrl+Break: handled, the program ends by itself.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &CierraYAvisa, Qt::QueuedConnection);
        return TRUE;
    }
}

// A program that loads the windowing library (every Qt program does) is not told of a logoff
// or shutdown through its console, and the windows Qt itself makes for a console program are
// message-only, which the end of the session is never announced to. So a hidden top-level
// window of our own listens for it, on a thread of its own so that it answers at once even
// while the user-interface thread is busy.
const wchar_t* const ClaseFinSesion = L"QivoFinSesion";

LRESULT CALLBACK ProcFinSesion(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_QUERYENDSESSION:
        return TRUE; // nothing here is worth keeping the session for
    case WM_ENDSESSION:
        // The session ends once this is answered.
        if (wp) CierraYEspera();
        return 0;
    default:
        return DefWindowProcW(h, msg, wp, lp);
    }
}

DWORD WINAPI HiloFinSesion(void*) {
    const HINSTANCE modulo = GetModuleHandleW(nullptr);
    WNDCLASSEXW clase{};
    clase.cbSize = sizeof clase;
    clase.lpfnWndProc = ProcFinSesion;
    clase.hInstance = modulo;
    clase.lpszClassName = ClaseFinSesion;
    RegisterClassExW(&clase);
    // Never shown; a tool window would stay off the task bar even if it were.
    const HWND h = CreateWindowExW(WS_EX_TOOLWINDOW, ClaseFinSesion, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                   nullptr, modulo, nullptr);
    if (!h) return 1;
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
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
    gAcabado = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    qAddPostRoutine(AlAcabar);
    SetConsoleCtrlHandler(AlEventoConsola, TRUE);
    QCoreApplication::instance()->installNativeEventFilter(&filtro);
    // The thread lives as long as the process; the system ends it with the process.
    if (const HANDLE hilo = CreateThread(nullptr, 0, HiloFinSesion, nullptr, 0, nullptr)) CloseHandle(hilo);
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
