#include "uUsbHidWin.h"

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// The order matters: the SetupAPI and HID headers need windows.h first, and MinGW's HID
// headers declare C functions without saying so.
#include <dbt.h>
#include <setupapi.h>
extern "C" {
#include <hidusage.h>
#include <hidpi.h>
#include <hidsdi.h>
}

#include <atomic>
#include <memory>
#include <vector>

namespace {

std::atomic<int> gRetenidas{0};

// The driver key of the device whose interface path is `ruta`.
QString ClaveDriver(const QString& ruta) {
    const HDEVINFO lista = SetupDiCreateDeviceInfoList(nullptr, nullptr);
    if (lista == INVALID_HANDLE_VALUE) return {};
    QString clave;
    SP_DEVICE_INTERFACE_DATA interfaz{};
    interfaz.cbSize = sizeof interfaz;
    SP_DEVINFO_DATA dispositivo{};
    dispositivo.cbSize = sizeof dispositivo;
    const std::wstring ancha = ruta.toStdWString();
    if (SetupDiOpenDeviceInterfaceW(lista, ancha.c_str(), 0, &interfaz)) {
        DWORD necesario = 0;
        // Only the device record is wanted: the detail's size is asked for, not the detail.
        SetupDiGetDeviceInterfaceDetailW(lista, &interfaz, nullptr, 0, &necesario, &dispositivo);
        if (dispositivo.DevInst != 0) {
            wchar_t buf[256] = {};
            DWORD tipo = 0;
            if (SetupDiGetDeviceRegistryPropertyW(lista, &dispositivo, SPDRP_DRIVER, &tipo,
                                                  reinterpret_cast<PBYTE>(buf), sizeof buf - sizeof(wchar_t),
                                                  nullptr) &&
                tipo == REG_SZ)
                clave = QString::fromWCharArray(buf);
        }
    }
    SetupDiDestroyDeviceInfoList(lista);
    return clave;
}

// Whether any report of this kind carries a report ID other than 0.
bool ConIds(PHIDP_PREPARSED_DATA pp, HIDP_REPORT_TYPE tipo, USHORT botones, USHORT valores) {
    if (botones > 0) {
        std::vector<HIDP_BUTTON_CAPS> b(botones);
        USHORT n = botones;
        if (HidP_GetButtonCaps(tipo, b.data(), &n, pp) == HIDP_STATUS_SUCCESS)
            for (USHORT i = 0; i < n; ++i)
                if (b[i].ReportID != 0) return true;
    }
    if (valores > 0) {
        std::vector<HIDP_VALUE_CAPS> v(valores);
        USHORT n = valores;
        if (HidP_GetValueCaps(tipo, v.data(), &n, pp) == HIDP_STATUS_SUCCESS)
            for (USHORT i = 0; i < n; ++i)
                if (v[i].ReportID != 0) return true;
    }
    return false;
}

bool Capacidades(const QString& ruta, THidInfo& info) {
    const std::wstring ancha = ruta.toStdWString();
    // No access is needed to read the capabilities, so a device open elsewhere still answers.
    const HANDLE h =
        CreateFileW(ancha.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = false;
    PHIDP_PREPARSED_DATA pp = nullptr;
    if (HidD_GetPreparsedData(h, &pp)) {
        HIDP_CAPS caps{};
        if (HidP_GetCaps(pp, &caps) == HIDP_STATUS_SUCCESS) {
            info.LargoEntrada = caps.InputReportByteLength;
            info.LargoSalida = caps.OutputReportByteLength;
            info.Numerados = ConIds(pp, HidP_Input, caps.NumberInputButtonCaps, caps.NumberInputValueCaps) ||
                             ConIds(pp, HidP_Output, caps.NumberOutputButtonCaps, caps.NumberOutputValueCaps);
            ok = true;
        }
        HidD_FreePreparsedData(pp);
    }
    CloseHandle(h);
    return ok;
}

const wchar_t* const ClaseVentana = L"QivoAvisoHid";

LRESULT CALLBACK ProcAviso(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DEVICECHANGE && (wp == DBT_DEVICEARRIVAL || wp == DBT_DEVICEREMOVECOMPLETE)) {
        const auto* cab = reinterpret_cast<const DEV_BROADCAST_HDR*>(lp);
        if (cab && cab->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE)
            if (auto* aviso = reinterpret_cast<TAvisoHid*>(GetWindowLongPtrW(h, GWLP_USERDATA)))
                aviso->Notificado();
        return TRUE;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

class TEscritorWin : public TEscritorHid {
public:
    TEscritorWin(HANDLE h, bool cancelable) : FH(h), FCancelable(cancelable) {
        FOp->Op.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~TEscritorWin() override {
        if (FEnCurso) {
            if (FCancelable) CancelIoEx(FH, &FOp->Op);
            // The system uses the buffer and writes the operation record until the write ends:
            // neither may be freed before. Waiting for that here would hold the window (and,
            // card after card, the program's end) for as long as a stalled card likes, so the
            // thread pool waits instead and frees them then.
            if (WaitForSingleObject(FOp->Op.hEvent, 0) != WAIT_OBJECT_0) {
                TOperacion* op = FOp.release();
                if (PTP_WAIT espera = CreateThreadpoolWait(&Suelta, op, nullptr)) {
                    ++gRetenidas;
                    SetThreadpoolWait(espera, op->Op.hEvent, nullptr);
                }
                // Without a waiter the state stays where it is, on purpose: freed while the
                // system may still write into it, it would corrupt memory.
                CloseHandle(FH);
                return;
            }
        }
        CloseHandle(FH);
        if (FOp->Op.hEvent) CloseHandle(FOp->Op.hEvent);
    }

    bool Valido() const { return FOp->Op.hEvent != nullptr; }

    THidEscritura Inicia(const QByteArray& reporte) override {
        if (FEnCurso) return THidEscritura::Fallida;
        FOp->Buffer = reporte;
        FOp->Buffer.detach(); // a buffer of its own, whoever else holds the caller's
        const HANDLE evento = FOp->Op.hEvent;
        FOp->Op = OVERLAPPED{};
        FOp->Op.hEvent = evento;
        ResetEvent(evento);
        if (WriteFile(FH, FOp->Buffer.data(), DWORD(FOp->Buffer.size()), nullptr, &FOp->Op))
            return THidEscritura::Hecha;
        if (GetLastError() != ERROR_IO_PENDING) return THidEscritura::Fallida;
        FEnCurso = true;
        return THidEscritura::EnCurso;
    }

    THidEscritura Espera(int ms) override {
        if (!FEnCurso) return FUltima;
        if (WaitForSingleObject(FOp->Op.hEvent, DWORD(ms < 0 ? 0 : ms)) != WAIT_OBJECT_0)
            return THidEscritura::EnCurso;
        DWORD n = 0;
        FEnCurso = false;
        FUltima =
            GetOverlappedResult(FH, &FOp->Op, &n, FALSE) ? THidEscritura::Hecha : THidEscritura::Fallida;
        return FUltima;
    }

    void Cancela() override {
        if (FEnCurso && FCancelable) CancelIoEx(FH, &FOp->Op);
    }

private:
    struct TOperacion {
        OVERLAPPED Op{};
        QByteArray Buffer;
    };

    // On a thread of the pool once the system has let a held write go.
    static void CALLBACK Suelta(PTP_CALLBACK_INSTANCE, PVOID contexto, PTP_WAIT espera, TP_WAIT_RESULT) {
        auto* op = static_cast<TOperacion*>(contexto);
        CloseHandle(op->Op.hEvent);
        delete op;
        --gRetenidas;
        CloseThreadpoolWait(espera); // freed by the pool once this callback has returned
    }

    HANDLE FH;
    bool FCancelable;
    std::unique_ptr<TOperacion> FOp = std::make_unique<TOperacion>();
    bool FEnCurso = false;
    THidEscritura FUltima = THidEscritura::Fallida;
};

} // namespace

bool CompletaInfoSistema(THidInfo& info) {
    const QString clave = ClaveDriver(info.Ruta);
    if (!clave.isEmpty()) info.ClaveDriver = clave;
    const bool caps = Capacidades(info.Ruta, info);
    return caps || !clave.isEmpty();
}

TAvisoHid::TAvisoHid(QObject* parent) : QObject(parent) {
    FRafaga.setSingleShot(true);
    FRafaga.setInterval(100);
    connect(&FRafaga, &QTimer::timeout, this, &TAvisoHid::Cambio);

    const HINSTANCE modulo = GetModuleHandleW(nullptr);
    WNDCLASSEXW clase{};
    clase.cbSize = sizeof clase;
    clase.lpfnWndProc = ProcAviso;
    clase.hInstance = modulo;
    clase.lpszClassName = ClaseVentana;
    RegisterClassExW(&clase); // fails harmlessly when a second controller registers it again
    HWND h = CreateWindowExW(0, ClaseVentana, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, modulo, nullptr);
    if (!h) return;
    SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    DEV_BROADCAST_DEVICEINTERFACE_W filtro{};
    filtro.dbcc_size = sizeof filtro;
    filtro.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    HidD_GetHidGuid(&filtro.dbcc_classguid);
    FRegistro = RegisterDeviceNotificationW(h, &filtro, DEVICE_NOTIFY_WINDOW_HANDLE);
    if (!FRegistro) {
        DestroyWindow(h);
        return;
    }
    FVentana = h;
}

TAvisoHid::~TAvisoHid() {
    if (FRegistro) UnregisterDeviceNotification(FRegistro);
    if (FVentana) {
        SetWindowLongPtrW(static_cast<HWND>(FVentana), GWLP_USERDATA, 0);
        DestroyWindow(static_cast<HWND>(FVentana));
    }
}

std::unique_ptr<TEscritorHid> AbreEscritorHid(const QString& ruta) {
    const std::wstring ancha = ruta.toStdWString();
    const HANDLE h = CreateFileW(ancha.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    auto e = std::make_unique<TEscritorWin>(h, true);
    if (!e->Valido()) return nullptr;
    return e;
}

int EscriturasHidRetenidas() {
    return gRetenidas.load();
}

std::unique_ptr<TEscritorHid> EscritorHidDeAsa(void* asa, bool cancelable) {
    auto e = std::make_unique<TEscritorWin>(static_cast<HANDLE>(asa), cancelable);
    if (!e->Valido()) return nullptr;
    return e;
}

#else

bool CompletaInfoSistema(THidInfo&) {
    return false;
}

TAvisoHid::TAvisoHid(QObject* parent) : QObject(parent) {}
TAvisoHid::~TAvisoHid() = default;

std::unique_ptr<TEscritorHid> AbreEscritorHid(const QString&) {
    return nullptr;
}

int EscriturasHidRetenidas() {
    return 0;
}

std::unique_ptr<TEscritorHid> EscritorHidDeAsa(void*, bool) {
    return nullptr;
}

#endif

void TAvisoHid::Notificado() {
    FRafaga.start();
}
