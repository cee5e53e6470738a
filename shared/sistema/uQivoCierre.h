#pragma once
// Ending a program cleanly when it is asked to end from outside, so that it saves its settings
// and says goodbye to its peers as if the user had closed its main window.

#include <QObject>

#include <functional>

// Runs `cierra` once, on the user-interface thread, when the program is asked to end:
//  - Linux and other Unix systems: SIGINT (Ctrl+C in the terminal) and SIGTERM (a stop by the
//    system or by another program);
//  - Windows: the console's Ctrl+C, Ctrl+Break and close events, logoff and shutdown, a WM_CLOSE
//    posted to the program's main thread (how "taskkill" without /F and QProcess::terminate ask
//    a program without windows to end), and the end of the user's session (WM_ENDSESSION), also
//    in a console program: a hidden top-level window of class "QivoFinSesion", on a thread of
//    its own, hears of it there.
// `cierra` does what closing the main window does; the event loop is quit after it. A console
// close or the end of the session waits for `cierra` and the end of the application object
// (the system allows a few seconds) before the system ends the process. The program needs a
// running event loop for `cierra` to run. Nothing runs once `contexto` is gone; one
// handler per program, a second call replaces the first.
void CierraAlTerminar(QObject* contexto, std::function<void()> cierra);
