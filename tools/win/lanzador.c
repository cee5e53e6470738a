/* Test launcher under Wine. Wine sets LOCALAPPDATA, APPDATA, TEMP and TMP from its own prefix
 * whatever the Linux environment says, so a test could not get a data folder of its own. The
 * runner passes them as QIVOWINE_<NAME>; this sets each <NAME>, then runs the rest of its command
 * line and returns the child's exit status. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <wchar.h>

static const wchar_t* SaltaPrimero(const wchar_t* linea) {
    if (*linea == L'"') {
        ++linea;
        while (*linea && *linea != L'"')
            ++linea;
        if (*linea) ++linea;
    } else {
        while (*linea && *linea != L' ' && *linea != L'\t')
            ++linea;
    }
    while (*linea == L' ' || *linea == L'\t')
        ++linea;
    return linea;
}

int wmain(void) {
    static const wchar_t prefijo[] = L"QIVOWINE_";
    const size_t largo = sizeof(prefijo) / sizeof(prefijo[0]) - 1;
    wchar_t* entorno = GetEnvironmentStringsW();
    for (wchar_t* v = entorno; v && *v; v += wcslen(v) + 1) {
        if (wcsncmp(v, prefijo, largo) != 0) continue;
        wchar_t nombre[256];
        const wchar_t* igual = wcschr(v + largo, L'=');
        size_t n = igual ? (size_t)(igual - (v + largo)) : 0;
        if (!igual || n == 0 || n >= 256) continue;
        wmemcpy(nombre, v + largo, n);
        nombre[n] = 0;
        SetEnvironmentVariableW(nombre, igual + 1);
    }
    if (entorno) FreeEnvironmentStringsW(entorno);

    const wchar_t* resto = SaltaPrimero(GetCommandLineW());
    if (!*resto) return 2;
    wchar_t* orden = _wcsdup(resto);
    STARTUPINFOW si;
    PROCESS_INFORMATION pi;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    if (!CreateProcessW(NULL, orden, NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi)) return 127;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD estado = 1;
    GetExitCodeProcess(pi.hProcess, &estado);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return (int)estado;
}
