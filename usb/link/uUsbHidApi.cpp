#include "uUsbHidApi.h"

#include "uUsbHidWin.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QTimer>

#include <hidapi.h>

#ifdef QIVO_UDEV
#include <fcntl.h>
#include <libudev.h>
#endif
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
constexpr int SondeoMs = 2000;
constexpr int LecturaMs = 100; // how often a reader looks whether it must stop

int ControladoresVivos = 0;

// The second handle a device is written through, served by its own thread.
class TEscritor {
public:
    explicit TEscritor(hid_device *h) : FH(h), FHilo([this] { Bucle(); }) {}
    ~TEscritor()
    {
        {
            std::lock_guard<std::mutex> l(FM);
            FParar = true;
        }
        FCv.notify_all();
        // A write the system still holds ends by itself (the USB time-out).
        FHilo.join();
        hid_close(FH);
    }

    THidEscritura Inicia(const QByteArray &r)
    {
        {
            std::lock_guard<std::mutex> l(FM);
            if (!FHecho)
                return THidEscritura::Fallida;
            FTrabajo = r; // the device's own buffer: a copy that outlives the caller's
            FHay = true;
            FHecho = false;
        }
        FCv.notify_all();
        return THidEscritura::EnCurso;
    }

    THidEscritura Espera(int ms)
    {
        std::unique_lock<std::mutex> l(FM);
        if (!FCv.wait_for(l, std::chrono::milliseconds(ms), [this] { return FHecho; }))
            return THidEscritura::EnCurso;
        return FOk ? THidEscritura::Hecha : THidEscritura::Fallida;
    }

private:
    void Bucle()
    {
        std::unique_lock<std::mutex> l(FM);
        for (;;) {
            FCv.wait(l, [this] { return FHay || FParar; });
            if (FParar)
                return;
            FHay = false;
            const QByteArray r = FTrabajo;
            l.unlock();
            const int n = hid_write(FH, reinterpret_cast<const unsigned char *>(r.constData()), size_t(r.size()));
            l.lock();
            FOk = n >= 0;
            FHecho = true;
            FCv.notify_all();
        }
    }

    hid_device *FH;
    std::mutex FM;
    std::condition_variable FCv;
    QByteArray FTrabajo;
    bool FHay = false;
    bool FHecho = true;
    bool FOk = false;
    bool FParar = false;
    std::thread FHilo;
};

class THidApiDispositivo : public THidDispositivo {
public:
    THidApiDispositivo(const THidInfo &info, THidApi *ctl, quint64 id) : THidDispositivo(info), FId(id), FCtl(ctl) {}
    ~THidApiDispositivo() override
    {
        CierraLectura();
        FEscritorSistema.reset();
        FEscritor.reset();
    }

    const quint64 FId;

    bool SinPermiso() const override { return FSinPermiso; }
    bool Caido() const override { return FCaido.load(); }

    bool AbreEscritura() override
    {
        if (FEscritor || FEscritorSistema)
            return true;
        // Where the system writes overlapped, its own writer waits and cancels for real.
        FEscritorSistema = AbreEscritorHid(Info.Ruta);
        if (FEscritorSistema)
            return true;
        hid_device *h = hid_open_path(Info.Ruta.toLocal8Bit().constData());
        if (!h)
            return false;
        FEscritor = std::make_unique<TEscritor>(h);
        return true;
    }

    bool EscribeDirecto(const QByteArray &r) override
    {
        hid_device *h = FLectura;
        hid_device *propio = h ? nullptr : hid_open_path(Info.Ruta.toLocal8Bit().constData());
        if (!h)
            h = propio;
        if (!h)
            return false;
        const int n = hid_write(h, reinterpret_cast<const unsigned char *>(r.constData()), size_t(r.size()));
        if (propio)
            hid_close(propio);
        return n >= 0;
    }

    THidEscritura Inicia(const QByteArray &r) override
    {
        if (FEscritorSistema)
            return FEscritorSistema->Inicia(r);
        return FEscritor ? FEscritor->Inicia(r) : THidEscritura::Fallida;
    }

    THidEscritura Espera(int ms) override
    {
        if (FEscritorSistema)
            return FEscritorSistema->Espera(ms);
        return FEscritor ? FEscritor->Espera(ms) : THidEscritura::Fallida;
    }

    // A hidraw write can not be stopped once the system has it; the wait
    // that follows decides whether it is left pending.
    void Cancela() override
    {
        if (FEscritorSistema)
            FEscritorSistema->Cancela();
    }

    void Recibe(const QByteArray &b)
    {
        if (b.isEmpty())
            return;
        if (Info.Numerados)
            Entrega(quint8(b[0]), b.mid(1));
        else
            Entrega(0, b);
    }

protected:
    void LecturaCambiada(bool activa) override
    {
        if (activa)
            AbreLectura();
        else
            CierraLectura();
    }

private:
    void AbreLectura()
    {
        const QByteArray ruta = Info.Ruta.toLocal8Bit();
        FLectura = hid_open_path(ruta.constData());
        if (!FLectura) {
#ifdef Q_OS_UNIX
            // Listed but not ours to open: the node's access rights keep us out.
            FSinPermiso = ::access(ruta.constData(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM);
#endif
            return;
        }
        FSinPermiso = false;
        FParar = false;
        hid_device *h = FLectura;
        const quint64 id = FId;
        // The controller frees its devices, and so joins this thread, before
        // it goes; a report still queued for it is then dropped by Qt.
        THidApi *ctl = FCtl;
        FLector = std::thread([this, h, id, ctl] {
            unsigned char buf[1024];
            while (!FParar.load()) {
                const int n = hid_read_timeout(h, buf, sizeof buf, LecturaMs);
                if (n < 0) {
                    // Gone, most likely. The next look at the list (the udev
                    // event of the unplug, or the poll) drops it; looking at
                    // once would make a device that keeps failing come and go
                    // without pause.
                    FCaido = true;
                    return;
                }
                if (n > 0) {
                    const QByteArray datos(reinterpret_cast<const char *>(buf), n);
                    QMetaObject::invokeMethod(ctl, [ctl, id, datos] { ctl->Recibido(id, datos); }, Qt::QueuedConnection);
                }
            }
        });
    }

    void CierraLectura()
    {
        if (!FLectura)
            return;
        FParar = true;
        FLector.join();
        hid_close(FLectura);
        FLectura = nullptr;
    }

    THidApi *FCtl;
    hid_device *FLectura = nullptr;
    std::thread FLector;
    std::atomic<bool> FParar{false};
    std::atomic<bool> FCaido{false};
    std::unique_ptr<TEscritor> FEscritor;
    std::unique_ptr<TEscritorHid> FEscritorSistema;
    bool FSinPermiso = false;
};
} // namespace

QByteArray DescriptorHidraw(const QString &ruta)
{
    const QString nodo = QFileInfo(ruta).fileName();
    if (!nodo.startsWith(QLatin1String("hidraw")))
        return {};
    QFile f(QStringLiteral("/sys/class/hidraw/%1/device/report_descriptor").arg(nodo));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(4096);
}

THidApi::THidApi(quint16 producto, QObject *parent) : THidControlador(parent), FProducto(producto)
{
    FFallo = hid_init() != 0;
    ++ControladoresVivos;
    if (!IniciaUdev()) {
        // The system's own notice, where there is one, finds a card at once; the poll stays
        // for what it misses.
        auto *aviso = new TAvisoHid(this);
        connect(aviso, &TAvisoHid::Cambio, this, &THidApi::Enumera);
        FSondeo = new QTimer(this);
        FSondeo->setInterval(SondeoMs);
        connect(FSondeo, &QTimer::timeout, this, &THidApi::Enumera);
        FSondeo->start();
    }
}

THidApi::~THidApi()
{
    Vacia();
    delete FAviso;
#ifdef QIVO_UDEV
    if (FMonitor)
        udev_monitor_unref(FMonitor);
    if (FUdev)
        udev_unref(FUdev);
#endif
    if (--ControladoresVivos == 0)
        hid_exit();
}

bool THidApi::IniciaUdev()
{
#ifdef QIVO_UDEV
    // Without a running udev daemon (containers, minimal systems) the monitor
    // opens fine but never hears anything: poll instead.
    if (!QFileInfo::exists(QStringLiteral("/run/udev/control")))
        return false;
    FUdev = udev_new();
    if (!FUdev)
        return false;
    FMonitor = udev_monitor_new_from_netlink(FUdev, "udev");
    if (FMonitor && udev_monitor_filter_add_match_subsystem_devtype(FMonitor, "hidraw", nullptr) >= 0
        && udev_monitor_enable_receiving(FMonitor) >= 0 && udev_monitor_get_fd(FMonitor) >= 0) {
        // Draining the queue must stop when it is empty, never wait.
        const int fd = udev_monitor_get_fd(FMonitor);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        FAviso = new QSocketNotifier(udev_monitor_get_fd(FMonitor), QSocketNotifier::Read);
        connect(FAviso, &QSocketNotifier::activated, this, &THidApi::AtiendeUdev);
        return true;
    }
    if (FMonitor)
        udev_monitor_unref(FMonitor);
    FMonitor = nullptr;
    udev_unref(FUdev);
    FUdev = nullptr;
#endif
    return false;
}

void THidApi::AtiendeUdev()
{
#ifdef QIVO_UDEV
    // Drain every queued event; one look at the list answers them all.
    while (udev_device *d = udev_monitor_receive_device(FMonitor))
        udev_device_unref(d);
#endif
    Enumera();
}

void THidApi::Enumera()
{
    QList<THidInfo> presentes;
    if (!FFallo) {
        hid_device_info *lista = hid_enumerate(0, FProducto);
        for (hid_device_info *d = lista; d; d = d->next) {
            THidInfo i;
            i.VendorID = d->vendor_id;
            i.ProductID = d->product_id;
            i.Ruta = QString::fromLocal8Bit(d->path);
            const THidCapacidades c = CapacidadesHid(DescriptorHidraw(i.Ruta));
            i.LargoEntrada = c.LargoEntrada;
            i.LargoSalida = c.LargoSalida;
            i.Numerados = c.Numerados;
            CompletaInfoSistema(i);
            presentes.append(i);
        }
        hid_free_enumeration(lista);
    }
    Actualiza(presentes);
}

void THidApi::Recibido(quint64 id, const QByteArray &datos)
{
    for (int i = 0; i < Count(); ++i)
        if (auto *d = static_cast<THidApiDispositivo *>(Dispositivo(i)); d->FId == id) {
            d->Recibe(datos);
            return;
        }
}

std::unique_ptr<THidDispositivo> THidApi::CreaDispositivo(const THidInfo &info)
{
    return std::make_unique<THidApiDispositivo>(info, this, FSiguienteId++);
}
