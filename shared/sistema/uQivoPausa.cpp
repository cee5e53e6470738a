#include "uQivoPausa.h"

#include <QtGlobal>

#include <chrono>
#include <thread>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <timeapi.h>
#endif

void PausaMs(int ms) {
    if (ms <= 0) return;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
#ifdef Q_OS_WIN
    // Sleep(n) ends on a tick of the system timer: with 1 ms ticks, whole-millisecond sleeps
    // checked against the clock end within a millisecond of the goal.
    const bool fino = timeBeginPeriod(1) == TIMERR_NOERROR;
    for (auto ahora = std::chrono::steady_clock::now(); ahora < fin;
         ahora = std::chrono::steady_clock::now()) {
        const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(fin - ahora).count();
        Sleep(DWORD(resto > 1 ? resto : 1));
    }
    if (fino) timeEndPeriod(1);
#else
    std::this_thread::sleep_until(fin);
#endif
}
