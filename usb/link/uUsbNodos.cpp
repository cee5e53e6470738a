/*
 * Keeps one node per matching HID device and moves reports between the controller and the window's
 * handlers. Inicia hooks the controller's change notice; Cambio then checks devices out and
 * announces new nodes, Entrada copies input reports to OnDatos, and Desenchufe retires a node and
 * checks its device back in. Output goes through Envia to EscribeReporte, whose failure count,
 * pause and pending flag live in the device itself, so a stalled card delays only its own writes.
 */
#include "uUsbNodos.h"

#include "uUsbHidApi.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <algorithm>
#include <cstring>

namespace {
quint32 TickSistema() {
    static QElapsedTimer reloj = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return quint32(reloj.elapsed());
}

// Still within the pause that ends at `fin`; the signed difference keeps this
// right across the tick counter's wrap.
bool EnPausa(quint32 fin, quint32 ahora) {
    // Example: fin 500, set just before the wrap, and ahora 4294967000 differ by 796, so the pause
    // still runs. Pauses must stay below 2^31 ms.
    return qint32(fin - ahora) > 0;
}
} // namespace

qint32 NumeroTarjeta(const THidInfo& info) {
    if (!info.ClaveDriver.isEmpty()) {
        bool ok = false;
        // Base 10 is explicit, so "0010" gives 10, not octal 8. A key that does not parse gives 0
        // without trying the path.
        const int n = info.ClaveDriver.right(4).toInt(&ok, 10);
        return ok ? n : 0;
    }
    qsizetype i = info.Ruta.size();
    while (i > 0 && info.Ruta[i - 1].isDigit() && info.Ruta[i - 1].unicode() < 128)
        --i;
    bool ok = false;
    const int n = info.Ruta.mid(i).toInt(&ok, 10);
    return ok ? n : 0;
}

QByteArray ReporteSalida(QByteArrayView payload, int largoSalida) {
    QByteArray r(65, '\0');
    const qsizetype n = std::min<qsizetype>(payload.size(), UsbMaxDatos);
    if (n > 0) std::memcpy(r.data() + 1, payload.data(), size_t(n));
    // With largoSalida 0 or 70 the result is 9 bytes: the ID and 8 of data, so the rest of a
    // longer payload is dropped.
    r.truncate(largoSalida >= 1 && largoSalida <= 65 ? largoSalida : UsbLargoPorDefecto);
    return r;
}

TUsbBus::TUsbBus(qint32 ProductID, std::unique_ptr<THidControlador> ctl)
    : Reloj(TickSistema), FCtl(std::move(ctl)), FPid(ProductID) {
    if (!FCtl) FCtl = std::make_unique<THidApi>(quint16(ProductID));
    FCtl->OnDesenchufe = [this](THidDispositivo* dev) { Desenchufe(dev); };
    FCtl->OnAveria = [this](THidDispositivo* dev) {
        if (TUsbNodo* n = NodoDe(dev); n && OnAveria) OnAveria(n);
    };
}

TUsbBus::~TUsbBus() {
    // Handlers go first, so nothing calls back into a bus being torn down.
    FCtl->PonOnCambio(nullptr);
    FCtl->OnDesenchufe = nullptr;
    FCtl->OnAveria = nullptr;
    // Every card stops reading at once; each is then closed in turn.
    FCtl->ParaLecturas();
    for (size_t i = FNodos.size(); i-- > 0;) {
        if (FNodos[i]->Dev) FNodos[i]->Dev->PonOnDatos(nullptr);
        FNodos.pop_back();
    }
}

void TUsbBus::Inicia() {
    FCtl->PonOnCambio([this] { Cambio(); });
}

void TUsbBus::Cambio() {
    // Other devices are held until the loop ends; checked in at once, CheckOut could offer them
    // again.
    std::vector<THidDispositivo*> aparte;
    while (THidDispositivo* dev = FCtl->CheckOut()) {
        if (dev->Info.VendorID != UsbVendorTarjetas || dev->Info.ProductID != FPid) {
            aparte.push_back(dev);
            continue;
        }
        auto nodo = std::make_unique<TUsbNodo>();
        nodo->Dev = dev;
        nodo->Device = NumeroTarjeta(dev->Info);
        TUsbNodo* n = nodo.get();
        FNodos.push_back(std::move(nodo));
        // The node is already listed, because Entrada finds it through NodoDe.
        dev->PonOnDatos(
            [this](THidDispositivo* d, quint8 id, const QByteArray& datos) { Entrada(d, id, datos); });
        if (OnNuevo) OnNuevo(n);
    }
    for (THidDispositivo* dev : aparte)
        FCtl->CheckIn(dev);
}

void TUsbBus::Desenchufe(THidDispositivo* dev) {
    auto it = std::find_if(FNodos.begin(), FNodos.end(), [dev](const auto& n) { return n->Dev == dev; });
    if (it == FNodos.end()) return;
    // Out of the list but still alive, so OnPerdido can read the node while Count no longer
    // includes it.
    std::unique_ptr<TUsbNodo> nodo = std::move(*it);
    FNodos.erase(it);
    dev->PonOnDatos(nullptr);
    if (OnPerdido) OnPerdido(nodo.get());
    nodo.reset();
    FCtl->CheckIn(dev);
}

TUsbNodo* TUsbBus::NodoDe(const THidDispositivo* dev) const {
    for (const auto& n : FNodos)
        if (n->Dev == dev) return n.get();
    return nullptr;
}

void TUsbBus::Entrada(THidDispositivo* dev, quint8 id, const QByteArray& datos) {
    TUsbNodo* nodo = NodoDe(dev);
    if (!nodo || !OnDatos) return;
    TUsbReporte B{};
    B[0] = id;
    const qsizetype size = std::min<qsizetype>(datos.size(), UsbMaxDatos);
    if (size > 0) std::memcpy(B.data() + 1, datos.constData(), size_t(size));
    OnDatos(nodo, B, qint32(size));
}

bool TUsbBus::Envia(TUsbNodo* Nodo, QByteArrayView D) {
    if (!Nodo || !Nodo->Dev) return false;
    try {
        return EscribeReporte(*Nodo->Dev, ReporteSalida(D, Nodo->Dev->Info.LargoSalida));
    } catch (...) {
        return false;
    }
}

bool TUsbBus::EscribeReporte(THidDispositivo& dev, const QByteArray& reporte) {
    TEstadoEscritura& e = dev.Escritura;
    if (e.Fallos > 0 && EnPausa(e.FinPausa, Reloj())) {
        ++e.Perdidas;
        return false;
    }
    if (e.Pendiente) {
        // A zero wait only polls. While the old write is held, no new one starts and the pause is
        // renewed without raising Fallos.
        if (dev.Espera(0) == THidEscritura::EnCurso) {
            ++e.Perdidas;
            e.FinPausa = Reloj() + UsbPausa;
            return false;
        }
        e.Pendiente = false;
    }
    bool ok;
    if (!dev.AbreEscritura()) {
        ok = dev.EscribeDirecto(reporte);
    } else {
        THidEscritura r = dev.Inicia(reporte);
        if (r == THidEscritura::EnCurso) r = dev.Espera(UsbEsperaEscritura);
        if (r == THidEscritura::EnCurso) {
            dev.Cancela();
            if (dev.Espera(UsbEsperaCancelacion) == THidEscritura::EnCurso) e.Pendiente = true;
            ++e.Fallos;
            ++e.Perdidas;
            // Consecutive time-outs pause 1000, 2000, 3000 ms and so on, staying at 5000 from the
            // fifth.
            e.FinPausa = Reloj() + quint32(std::min<qint64>(qint64(UsbPausa) * e.Fallos, UsbPausaMaxima));
            return false;
        }
        ok = r == THidEscritura::Hecha;
    }
    // An immediate failure leaves the count alone and sets no pause.
    if (ok) e.Fallos = 0;
    return ok;
}
