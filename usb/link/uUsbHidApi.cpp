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
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {
constexpr int SondeoMs = 2000;
constexpr int LecturaMs = 100;    // how often a reader looks whether it must stop
constexpr int ReintentoMs = 1000; // least time between two looks after failed reads

int ControladoresVivos = 0;
std::atomic<int> HilosVivos{0};

// The second handle a device is written through, served by its own thread.
// The thread shares its state, so that a write the system still holds when
// the device goes can end on its own: the thread then closes the handle and
// frees the state.
class TEscritor {
public:
    TEscritor(hid_device* h, const THidSistema& sistema) : S(std::make_shared<TComun>()) {
        S->H = h;
        S->Escribe = sistema.Escribe;
        S->Cierra = sistema.Cierra;
        ++HilosVivos;
        FHilo = std::thread([s = S] {
            Bucle(*s);
            s->Cierra(s->H);
            --HilosVivos;
        });
    }
    ~TEscritor() {
        bool escribiendo;
        {
            std::lock_guard<std::mutex> l(S->M);
            S->Parar = true;
            escribiendo = S->Escribiendo;
        }
        S->Cv.notify_all();
        // A write the system still holds can take its whole time-out (seconds
        // on a stalled card): it is not waited for.
        if (escribiendo)
            FHilo.detach();
        else
            FHilo.join();
    }

    THidEscritura Inicia(const QByteArray& r) {
        {
            std::lock_guard<std::mutex> l(S->M);
            if (!S->Hecho) return THidEscritura::Fallida;
            S->Trabajo = r; // the device's own buffer: a copy that outlives the caller's
            S->Hay = true;
            S->Hecho = false;
        }
        S->Cv.notify_all();
        return THidEscritura::EnCurso;
    }

    THidEscritura Espera(int ms) {
        std::unique_lock<std::mutex> l(S->M);
        if (!S->Cv.wait_for(l, std::chrono::milliseconds(ms), [this] { return S->Hecho; }))
            return THidEscritura::EnCurso;
        return S->Ok ? THidEscritura::Hecha : THidEscritura::Fallida;
    }

private:
    struct TComun {
        hid_device* H = nullptr;
        std::function<int(hid_device*, const unsigned char*, size_t)> Escribe;
        std::function<void(hid_device*)> Cierra;
        std::mutex M;
        std::condition_variable Cv;
        QByteArray Trabajo;
        bool Hay = false;
        bool Hecho = true;
        bool Ok = false;
        bool Parar = false;
        bool Escribiendo = false;
    };

    static void Bucle(TComun& s) {
        std::unique_lock<std::mutex> l(s.M);
        for (;;) {
            s.Cv.wait(l, [&s] { return s.Hay || s.Parar; });
            if (s.Parar) return;
            s.Hay = false;
            s.Escribiendo = true;
            const QByteArray r = s.Trabajo;
            l.unlock();
            const int n =
                s.Escribe(s.H, reinterpret_cast<const unsigned char*>(r.constData()), size_t(r.size()));
            l.lock();
            s.Escribiendo = false;
            s.Ok = n >= 0;
            s.Hecho = true;
            s.Cv.notify_all();
        }
    }

    std::shared_ptr<TComun> S;
    std::thread FHilo;
};

THidSistema SistemaHidapi() {
    THidSistema s;
    s.Abre = [](const char* ruta) { return hid_open_path(ruta); };
    s.Motivo = [] {
        // hidapi says which path failed, then the system's reason after the last ": ".
        const wchar_t* e = hid_error(nullptr);
        const QString t = e ? QString::fromWCharArray(e).trimmed() : QString();
        const qsizetype i = t.lastIndexOf(QLatin1String(": "));
        return i >= 0 && i + 2 < t.size() ? t.mid(i + 2) : t;
    };
    s.Escribe = [](hid_device* h, const unsigned char* datos, size_t largo) {
        return hid_write(h, datos, largo);
    };
    s.Lee = [](hid_device* h, unsigned char* datos, size_t largo, int ms) {
        return hid_read_timeout(h, datos, largo, ms);
    };
    s.Cierra = [](hid_device* h) { hid_close(h); };
    s.Lista = [](quint16 producto) {
        QList<THidInfo> presentes;
        hid_device_info* lista = hid_enumerate(0, producto);
        for (hid_device_info* d = lista; d; d = d->next) {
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
        return presentes;
    };
    return s;
}

class THidApiDispositivo : public THidDispositivo {
public:
    THidApiDispositivo(const THidInfo& info, THidApi* ctl, const THidSistema& sistema, quint64 id)
        : THidDispositivo(info), FId(id), FCtl(ctl), FSis(sistema) {}
    ~THidApiDispositivo() override {
        CierraLectura();
        FEscritorSistema.reset();
        FEscritor.reset();
    }

    const quint64 FId;

    bool SinPermiso() const override { return FSinPermiso; }
    bool Caido() const override { return FCaido.load(); }
    QString Averia() const override { return FAveria; }
    void PideParada() override { FParar = true; }

    // Opens the reading side again when it is wanted and could not be opened
    // for a reason other than the permission; true when what Averia says
    // changed.
    bool Reabre() {
        if (!TieneOnDatos() || FLectura || FSinPermiso) return false;
        const QString antes = FAveria;
        AbreLectura();
        return FAveria != antes;
    }

    bool AbreEscritura() override {
        if (FEscritor || FEscritorSistema) return true;
        // Where the system writes overlapped, its own writer waits and cancels for real.
        FEscritorSistema = AbreEscritorHid(Info.Ruta);
        if (FEscritorSistema) return true;
        hid_device* h = FSis.Abre(Info.Ruta.toLocal8Bit().constData());
        if (!h) return false;
        FEscritor = std::make_unique<TEscritor>(h, FSis);
        return true;
    }

    bool EscribeDirecto(const QByteArray& r) override {
        hid_device* h = FLectura;
        hid_device* propio = h ? nullptr : FSis.Abre(Info.Ruta.toLocal8Bit().constData());
        if (!h) h = propio;
        if (!h) return false;
        const int n =
            FSis.Escribe(h, reinterpret_cast<const unsigned char*>(r.constData()), size_t(r.size()));
        if (propio) FSis.Cierra(propio);
        return n >= 0;
    }

    THidEscritura Inicia(const QByteArray& r) override {
        if (FEscritorSistema) return FEscritorSistema->Inicia(r);
        return FEscritor ? FEscritor->Inicia(r) : THidEscritura::Fallida;
    }

    THidEscritura Espera(int ms) override {
        if (FEscritorSistema) return FEscritorSistema->Espera(ms);
        return FEscritor ? FEscritor->Espera(ms) : THidEscritura::Fallida;
    }

    // A hidraw write can not be stopped once the system has it; the wait
    // that follows decides whether it is left pending.
    void Cancela() override {
        if (FEscritorSistema) FEscritorSistema->Cancela();
    }

    void Recibe(const QByteArray& b) {
        if (b.isEmpty()) return;
        if (Info.Numerados)
            Entrega(quint8(b[0]), b.mid(1));
        else
            Entrega(0, b);
    }

protected:
    void LecturaCambiada(bool activa) override {
        if (activa)
            AbreLectura();
        else
            CierraLectura();
    }

private:
    void AbreLectura() {
        const QByteArray ruta = Info.Ruta.toLocal8Bit();
        FLectura = FSis.Abre(ruta.constData());
        if (!FLectura) {
            QString motivo = FSis.Motivo ? FSis.Motivo() : QString();
#ifdef Q_OS_UNIX
            // Listed but not ours to open: the node's access rights keep us out.
            FSinPermiso = ::access(ruta.constData(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM);
#endif
            if (FSinPermiso) {
                FAveria.clear();
                return;
            }
            // Anything else may pass (a card still settling after a reset):
            // shown, and tried again by the controller.
            if (motivo.isEmpty()) motivo = QStringLiteral("?");
            FAveria = motivo.left(120);
            THidApi* ctl = FCtl;
            QMetaObject::invokeMethod(
                ctl, [ctl] { ctl->LecturaFallida(); }, Qt::QueuedConnection);
            return;
        }
        FSinPermiso = false;
        FAveria.clear();
        FParar = false;
        hid_device* h = FLectura;
        const quint64 id = FId;
        // The controller frees its devices, and so joins this thread, before
        // it goes; a report still queued for it is then dropped by Qt.
        THidApi* ctl = FCtl;
        ++HilosVivos;
        FLector = std::thread([this, h, id, ctl] {
            unsigned char buf[1024];
            while (!FParar.load()) {
                const int n = FSis.Lee(h, buf, sizeof buf, LecturaMs);
                if (n < 0) {
                    // Gone, or its handle broke. The controller looks at the
                    // list again: a card that is gone leaves it, one that is
                    // still there comes back with a fresh handle.
                    FCaido = true;
                    QMetaObject::invokeMethod(
                        ctl, [ctl] { ctl->LecturaFallida(); }, Qt::QueuedConnection);
                    break;
                }
                if (n > 0) {
                    const QByteArray datos(reinterpret_cast<const char*>(buf), n);
                    QMetaObject::invokeMethod(
                        ctl, [ctl, id, datos] { ctl->Recibido(id, datos); }, Qt::QueuedConnection);
                }
            }
            --HilosVivos;
        });
    }

    void CierraLectura() {
        if (!FLectura) return;
        FParar = true;
        FLector.join();
        FSis.Cierra(FLectura);
        FLectura = nullptr;
    }

    THidApi* FCtl;
    const THidSistema& FSis; // the controller's, which outlives its devices
    hid_device* FLectura = nullptr;
    std::thread FLector;
    std::atomic<bool> FParar{false};
    std::atomic<bool> FCaido{false};
    QString FAveria;
    std::unique_ptr<TEscritor> FEscritor;
    std::unique_ptr<TEscritorHid> FEscritorSistema;
    bool FSinPermiso = false;
};
} // namespace

QByteArray DescriptorHidraw(const QString& ruta) {
    const QString nodo = QFileInfo(ruta).fileName();
    if (!nodo.startsWith(QLatin1String("hidraw"))) return {};
    QFile f(QStringLiteral("/sys/class/hidraw/%1/device/report_descriptor").arg(nodo));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(4096);
}

int HilosHidVivos() {
    return HilosVivos.load();
}

THidApi::THidApi(quint16 producto, QObject* parent)
    : THidControlador(parent), FSistema(SistemaHidapi()), FPropio(true), FProducto(producto) {
    FFallo = hid_init() != 0;
    ++ControladoresVivos;
    if (!IniciaUdev()) {
        // The system's own notice, where there is one, finds a card at once; the poll stays
        // for what it misses.
        auto* aviso = new TAvisoHid(this);
        connect(aviso, &TAvisoHid::Cambio, this, &THidApi::Enumera);
        FSondeo = new QTimer(this);
        FSondeo->setInterval(SondeoMs);
        connect(FSondeo, &QTimer::timeout, this, &THidApi::Enumera);
        FSondeo->start();
    }
}

THidApi::THidApi(THidSistema sistema, quint16 producto, QObject* parent)
    : THidControlador(parent), FSistema(std::move(sistema)), FPropio(false), FProducto(producto) {
    FSondeo = new QTimer(this);
    FSondeo->setInterval(SondeoMs);
    connect(FSondeo, &QTimer::timeout, this, &THidApi::Enumera);
    FSondeo->start();
}

THidApi::~THidApi() {
    Vacia();
    delete FAviso;
#ifdef QIVO_UDEV
    if (FMonitor) udev_monitor_unref(FMonitor);
    if (FUdev) udev_unref(FUdev);
#endif
    // A write left to end on its own still uses hidapi; hid_init starts it
    // again for a later controller when it is still running.
    if (FPropio && --ControladoresVivos == 0 && HilosVivos.load() == 0) hid_exit();
}

bool THidApi::IniciaUdev() {
#ifdef QIVO_UDEV
    // Without a running udev daemon (containers, minimal systems) the monitor
    // opens fine but never hears anything: poll instead.
    if (!QFileInfo::exists(QStringLiteral("/run/udev/control"))) return false;
    FUdev = udev_new();
    if (!FUdev) return false;
    FMonitor = udev_monitor_new_from_netlink(FUdev, "udev");
    if (FMonitor && udev_monitor_filter_add_match_subsystem_devtype(FMonitor, "hidraw", nullptr) >= 0 &&
        udev_monitor_enable_receiving(FMonitor) >= 0 && udev_monitor_get_fd(FMonitor) >= 0) {
        // Draining the queue must stop when it is empty, never wait.
        const int fd = udev_monitor_get_fd(FMonitor);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        FAviso = new QSocketNotifier(udev_monitor_get_fd(FMonitor), QSocketNotifier::Read);
        connect(FAviso, &QSocketNotifier::activated, this, &THidApi::AtiendeUdev);
        return true;
    }
    if (FMonitor) udev_monitor_unref(FMonitor);
    FMonitor = nullptr;
    udev_unref(FUdev);
    FUdev = nullptr;
#endif
    return false;
}

void THidApi::AtiendeUdev() {
#ifdef QIVO_UDEV
    // Drain every queued event; one look at the list answers them all.
    while (udev_device* d = udev_monitor_receive_device(FMonitor))
        udev_device_unref(d);
#endif
    Enumera();
}

void THidApi::Enumera() {
    Actualiza(FFallo ? QList<THidInfo>() : FSistema.Lista(FProducto));
}

void THidApi::LecturaFallida() {
    // A card whose every handle fails at once would otherwise come and go
    // without pause.
    if (FReintento && FReintento->isActive()) return;
    const qint64 falta = FUltimoReintento.isValid() ? ReintentoMs - FUltimoReintento.elapsed() : 0;
    if (falta > 0) {
        if (!FReintento) {
            FReintento = new QTimer(this);
            FReintento->setSingleShot(true);
            connect(FReintento, &QTimer::timeout, this, &THidApi::LecturaFallida);
        }
        FReintento->start(int(falta));
        return;
    }
    FUltimoReintento.start();
    // The devices that could not be opened before this look; one that fails
    // while the list is looked at now waits for the next look.
    std::vector<quint64> averiados;
    for (int i = 0; i < Count(); ++i)
        if (const auto* d = static_cast<const THidApiDispositivo*>(Dispositivo(i)); !d->Averia().isEmpty())
            averiados.push_back(d->FId);
    Enumera();
    // What is still listed gets another go; a failure again brings this back
    // here, a second later at the soonest.
    for (const quint64 id : averiados)
        for (int i = 0; i < Count(); ++i)
            if (auto* d = static_cast<THidApiDispositivo*>(Dispositivo(i)); d->FId == id) {
                if (d->Reabre() && OnAveria) OnAveria(d);
                break;
            }
}

void THidApi::Recibido(quint64 id, const QByteArray& datos) {
    for (int i = 0; i < Count(); ++i)
        if (auto* d = static_cast<THidApiDispositivo*>(Dispositivo(i)); d->FId == id) {
            d->Recibe(datos);
            return;
        }
}

std::unique_ptr<THidDispositivo> THidApi::CreaDispositivo(const THidInfo& info) {
    return std::make_unique<THidApiDispositivo>(info, this, FSistema, FSiguienteId++);
}
