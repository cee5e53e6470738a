#pragma once
// The HID controller on hidapi. Plugging and unplugging come from a udev
// monitor on the hidraw subsystem where udev is there, from Windows' device
// notification on Windows, and from looking at the device list every 2 s
// where there is no udev. Each device read from has a thread of its own that
// hands its reports to the user-interface thread. Writes are overlapped
// where the system has them (Windows: waited for and cancelled for real);
// elsewhere they run on a second thread per device, so that a write can be
// waited for with a time-out even though the system can not cancel it. A write
// the system still holds when its device goes is left to end on its own
// thread, so that neither closing the program nor dropping a card waits for it.

#include "uUsbHid.h"

#include <QElapsedTimer>

#include <atomic>
#include <functional>

class QSocketNotifier;
class QTimer;
struct hid_device_;

// The calls the controller makes to reach devices: hidapi's, or a test's own.
// Reads and writes run on the devices' threads.
struct THidSistema {
    std::function<hid_device_*(const char* ruta)> Abre;
    // Why the last Abre on the user-interface thread failed, in the system's words.
    std::function<QString()> Motivo;
    std::function<int(hid_device_* h, const unsigned char* datos, size_t largo)> Escribe;
    // Up to ms milliseconds; 0 when nothing came, negative on failure.
    std::function<int(hid_device_* h, unsigned char* datos, size_t largo, int ms)> Lee;
    std::function<void(hid_device_* h)> Cierra;
    // The devices present now (of one product ID, 0 = every device).
    std::function<QList<THidInfo>(quint16 producto)> Lista;
};

// Reader and writer threads of devices still running, the ones of devices
// already gone included.
int HilosHidVivos();

class THidApi : public THidControlador {
    Q_OBJECT
public:
    // producto: only devices of this product ID are listed (0 = every device).
    explicit THidApi(quint16 producto = 0, QObject* parent = nullptr);
    // Devices reached through `sistema`; plugging is followed by polling.
    THidApi(THidSistema sistema, quint16 producto, QObject* parent = nullptr);
    ~THidApi() override;

    void Enumera() override;
    // True when plugging is followed through udev, false when polled.
    bool VigilaUdev() const { return FMonitor != nullptr; }
    // hidapi could not start: no device will ever be listed.
    bool Fallo() const { return FFallo; }

    // A report read by a device's thread, now on the user-interface thread.
    void Recibido(quint64 id, const QByteArray& datos);
    // A device's reading failed for good, or could not even be opened, now on
    // the user-interface thread: the list is looked at again at once (or a
    // second after the last such look), so that a card still there comes back
    // with a fresh handle and a card that is gone leaves; then every device
    // that could not be opened for reading is tried again.
    void LecturaFallida();

protected:
    std::unique_ptr<THidDispositivo> CreaDispositivo(const THidInfo& info) override;

private:
    bool IniciaUdev();
    void AtiendeUdev();

    THidSistema FSistema;
    bool FPropio; // hidapi itself, started and ended here
    quint16 FProducto;
    bool FFallo = false;
    QTimer* FReintento = nullptr;
    QElapsedTimer FUltimoReintento;
    quint64 FSiguienteId = 1;
    struct udev* FUdev = nullptr;
    struct udev_monitor* FMonitor = nullptr;
    QSocketNotifier* FAviso = nullptr;
    QTimer* FSondeo = nullptr;
};

// The report descriptor of a hidraw device read from sysfs; empty elsewhere.
QByteArray DescriptorHidraw(const QString& ruta);
