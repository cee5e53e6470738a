#pragma once
// The HID controller on hidapi. Plugging and unplugging come from a udev
// monitor on the hidraw subsystem where udev is there, from Windows' device
// notification on Windows, and from looking at the device list every 2 s
// where there is no udev. Each device read from has a thread of its own that
// hands its reports to the user-interface thread. Writes are overlapped
// where the system has them (Windows: waited for and cancelled for real);
// elsewhere they run on a second thread per device, so that a write can be
// waited for with a time-out even though the system can not cancel it.

#include "uUsbHid.h"

#include <atomic>

class QSocketNotifier;
class QTimer;

class THidApi : public THidControlador {
    Q_OBJECT
public:
    // producto: only devices of this product ID are listed (0 = every device).
    explicit THidApi(quint16 producto = 0, QObject *parent = nullptr);
    ~THidApi() override;

    void Enumera() override;
    // True when plugging is followed through udev, false when polled.
    bool VigilaUdev() const { return FMonitor != nullptr; }
    // hidapi could not start: no device will ever be listed.
    bool Fallo() const { return FFallo; }

    // A report read by a device's thread, now on the user-interface thread.
    void Recibido(quint64 id, const QByteArray &datos);

protected:
    std::unique_ptr<THidDispositivo> CreaDispositivo(const THidInfo &info) override;

private:
    bool IniciaUdev();
    void AtiendeUdev();

    quint16 FProducto;
    bool FFallo = false;
    quint64 FSiguienteId = 1;
    struct udev *FUdev = nullptr;
    struct udev_monitor *FMonitor = nullptr;
    QSocketNotifier *FAviso = nullptr;
    QTimer *FSondeo = nullptr;
};

// The report descriptor of a hidraw device read from sysfs; empty elsewhere.
QByteArray DescriptorHidraw(const QString &ruta);
