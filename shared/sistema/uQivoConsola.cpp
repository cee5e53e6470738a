#include "uQivoConsola.h"

#include <QByteArray>

#include <algorithm>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#endif

void EscribeConsola(std::FILE* donde, const QString& texto) {
#ifdef Q_OS_WIN
    const intptr_t h = _get_osfhandle(_fileno(donde));
    DWORD modo = 0;
    if (h != -1 && GetConsoleMode(reinterpret_cast<HANDLE>(h), &modo)) {
        std::fflush(donde);
        const auto* p = reinterpret_cast<const wchar_t*>(texto.utf16());
        qsizetype resto = texto.size();
        while (resto > 0) {
            DWORD escritos = 0;
            const DWORD trozo = DWORD(std::min<qsizetype>(resto, 8192));
            if (!WriteConsoleW(reinterpret_cast<HANDLE>(h), p, trozo, &escritos, nullptr) || escritos == 0) break;
            p += escritos;
            resto -= escritos;
        }
        return;
    }
#endif
    const QByteArray b = texto.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), donde);
    std::fflush(donde);
}
