#include "uQivoConsola.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#endif

#ifdef Q_OS_WIN
namespace {
void EscribeEnConsola(HANDLE h, const QString& texto) {
    const auto* p = reinterpret_cast<const wchar_t*>(texto.utf16());
    qsizetype resto = texto.size();
    while (resto > 0) {
        DWORD escritos = 0;
        const DWORD trozo = DWORD(std::min<qsizetype>(resto, 8192));
        if (!WriteConsoleW(h, p, trozo, &escritos, nullptr) || escritos == 0) break;
        p += escritos;
        resto -= escritos;
    }
}

// The whole text into a handle: a console as Unicode, anything else as UTF-8.
void EscribeEnAsa(HANDLE h, const QString& texto) {
    DWORD modo = 0;
    if (GetConsoleMode(h, &modo)) {
        EscribeEnConsola(h, texto);
        return;
    }
    const QByteArray b = texto.toUtf8();
    const char* p = b.constData();
    qsizetype resto = b.size();
    while (resto > 0) {
        DWORD escritos = 0;
        if (!WriteFile(h, p, DWORD(std::min<qsizetype>(resto, 65536)), &escritos, nullptr) || escritos == 0)
            break;
        p += escritos;
        resto -= escritos;
    }
}
} // namespace
#endif

void EscribeConsola(std::FILE* donde, const QString& texto) {
#ifdef Q_OS_WIN
    const intptr_t h = _get_osfhandle(_fileno(donde));
    DWORD modo = 0;
    if (h != -1 && GetConsoleMode(reinterpret_cast<HANDLE>(h), &modo)) {
        std::fflush(donde);
        EscribeEnConsola(reinterpret_cast<HANDLE>(h), texto);
        return;
    }
#endif
    const QByteArray b = texto.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), donde);
    std::fflush(donde);
}

void MuestraTextoOrdenes(const QString& texto, bool esError, bool ventanas) {
#ifdef Q_OS_WIN
    if (ventanas) {
        // Sent to a file or a pipe (a script, a test): there.
        const HANDLE h = GetStdHandle(esError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
        if (h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN) {
            EscribeEnAsa(h, texto);
            return;
        }
        // Started from a command prompt: into it. The prompt does not wait for a windowed
        // program and has shown itself again already, so the text starts on a line of its own.
        if (AttachConsole(ATTACH_PARENT_PROCESS)) {
            const HANDLE c =
                CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
            if (c != INVALID_HANDLE_VALUE) {
                EscribeEnConsola(c, QStringLiteral("\r\n") +
                                        QString(texto).replace(QLatin1Char('\n'), QLatin1String("\r\n")));
                CloseHandle(c);
                FreeConsole();
                return;
            }
            FreeConsole();
        }
        // Started from the desktop or a shortcut.
        const QString titulo = QCoreApplication::applicationName();
        MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(texto.utf16()),
                    reinterpret_cast<const wchar_t*>(titulo.utf16()),
                    MB_OK | (esError ? MB_ICONERROR : MB_ICONINFORMATION));
        return;
    }
#else
    (void)ventanas;
#endif
    EscribeConsola(esError ? stderr : stdout, texto);
}
