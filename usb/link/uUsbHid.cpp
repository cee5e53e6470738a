/*
 * Works out report lengths from a HID descriptor and keeps the list of devices present. Actualiza
 * compares that list with what a look at the system found, drops the gone devices, creates the new
 * ones and then tells FOnCambio once. The list owns the devices; CheckOut only lends them, and a
 * borrower hears through OnDesenchufe that its device is about to be destroyed.
 */
#include "uUsbHid.h"

#include <algorithm>

namespace {
// Little-endian unsigned value of a short item's data.
quint32 ValorItem(const QByteArray& d, qsizetype pos, int largo) {
    // The bytes 0x34 0x12 give 0x1234, and no bytes give 0. The quint8 cast keeps a byte from 0x80
    // up from spreading its sign over the higher bits.
    quint32 v = 0;
    for (int i = 0; i < largo; ++i)
        v |= quint32(quint8(d[pos + i])) << (8 * i);
    return v;
}
} // namespace

// Walks the descriptor's items and adds Report Size times Report Count at each Input or Output. A
// descriptor cut short ends the walk, and what was added so far counts.
THidCapacidades CapacidadesHid(const QByteArray& descriptor) {
    struct TGlobal {
        quint32 Tamano = 0;
        quint32 Cuenta = 0;
        quint32 Id = 0;
    };
    TGlobal g;
    std::vector<TGlobal> pila;
    // Bits per report ID, for input and output reports.
    std::vector<std::pair<quint32, quint64>> entrada, salida;
    bool numerados = false;
    // One report may be spread over several items: 3 bits of buttons and 5 of padding under the
    // same ID make 8 bits.
    const auto suma = [](std::vector<std::pair<quint32, quint64>>& v, quint32 id, quint64 bits) {
        auto it = std::find_if(v.begin(), v.end(), [id](const auto& e) { return e.first == id; });
        if (it == v.end())
            v.emplace_back(id, bits);
        else
            it->second += bits;
    };

    qsizetype i = 0;
    const qsizetype n = descriptor.size();
    while (i < n) {
        const quint8 prefijo = quint8(descriptor[i]);
        if (prefijo == 0xFE) { // long item: size, tag, data
            if (i + 1 >= n) break;
            // Three bytes of prefix, size and tag, then the data.
            i += 3 + quint8(descriptor[i + 1]);
            continue;
        }
        // The low two bits of the prefix code the data length, where 3 stands for 4 bytes.
        static constexpr int Largos[] = {0, 1, 2, 4};
        const int largo = Largos[prefijo & 3];
        if (i + 1 + largo > n) break;
        const quint32 v = ValorItem(descriptor, i + 1, largo);
        i += 1 + largo;
        // The length bits are masked off, so 0x75, a Report Size with one data byte, matches 0x74.
        switch (prefijo & 0xFC) {
        case 0x74:
            g.Tamano = v;
            break; // Report Size
        case 0x94:
            g.Cuenta = v;
            break; // Report Count
        case 0x84:
            g.Id = v;
            numerados = true;
            break; // Report ID
        case 0xA4:
            pila.push_back(g);
            break; // Push
        case 0xB4: // Pop
            if (!pila.empty()) {
                g = pila.back();
                pila.pop_back();
            }
            break;
        case 0x80:
            // Widened before multiplying, as the product of two 32-bit values may not fit in 32
            // bits.
            suma(entrada, g.Id, quint64(g.Tamano) * g.Cuenta);
            break; // Input
        case 0x90:
            suma(salida, g.Id, quint64(g.Tamano) * g.Cuenta);
            break; // Output
        default:
            break;
        }
    }
    // The longest report rounded up to bytes, plus one for the report ID: 64 bits give 8 + 1 = 9,
    // and 65 give 10.
    const auto largo = [](const std::vector<std::pair<quint32, quint64>>& v) {
        quint64 bits = 0;
        for (const auto& e : v)
            bits = std::max(bits, e.second);
        // A report that never reaches a byte is not one; anything absurd is capped.
        return bits == 0 ? 0 : int(std::min<quint64>((bits + 7) / 8, 0xFFFF) + 1);
    };
    return {largo(entrada), largo(salida), numerados};
}

void THidDispositivo::PonOnDatos(TEntrada f) {
    const bool antes = bool(FOnDatos);
    FOnDatos = std::move(f);
    // Reading is switched only between no handler and some handler; replacing one handler with
    // another does not disturb it.
    if (antes != bool(FOnDatos)) LecturaCambiada(bool(FOnDatos));
}

void THidDispositivo::Entrega(quint8 id, const QByteArray& datos) {
    if (FOnDatos) FOnDatos(this, id, datos);
}

THidControlador::THidControlador(QObject* parent) : QObject(parent) {}

THidControlador::~THidControlador() = default;

void THidControlador::PonOnCambio(std::function<void()> f) {
    FOnCambio = std::move(f);
    if (!FOnCambio) return;
    // The handler hears of the devices present once, whether the look just
    // taken changed anything or not.
    FCallado = true;
    Enumera();
    FCallado = false;
    if (FOnCambio) FOnCambio();
}

// Lends the first free device, or gives null when none is left. The pointer stays the list's and
// must not be deleted.
THidDispositivo* THidControlador::CheckOut() {
    for (TEntradaLista& e : FDispositivos)
        if (!e.Prestado) {
            e.Prestado = true;
            return e.Dev.get();
        }
    return nullptr;
}

void THidControlador::CheckIn(THidDispositivo* dev) {
    for (TEntradaLista& e : FDispositivos)
        if (e.Dev.get() == dev) {
            e.Prestado = false;
            // Without a handler the device also stops being read, through PonOnDatos.
            e.Dev->PonOnDatos(nullptr);
        }
}

bool THidControlador::Prestado(const THidDispositivo* dev) const {
    return std::any_of(FDispositivos.begin(), FDispositivos.end(),
                       [dev](const TEntradaLista& e) { return e.Dev.get() == dev && e.Prestado; });
}

void THidControlador::Actualiza(const QList<THidInfo>& presentes) {
    const auto igual = [](const THidInfo& a, const THidInfo& b) {
        return a.Ruta == b.Ruta && a.VendorID == b.VendorID && a.ProductID == b.ProductID;
    };
    bool cambio = false;

    // Gone devices first. A card unplugged and plugged in again between two
    // looks comes back on the same path; its old handle is dead, which is how
    // it is told apart.
    for (size_t i = FDispositivos.size(); i-- > 0;) {
        THidDispositivo* dev = FDispositivos[i].Dev.get();
        if (!dev->Caido() && std::any_of(presentes.begin(), presentes.end(),
                                         [&](const THidInfo& p) { return igual(p, dev->Info); }))
            continue;
        cambio = true;
        // Called while the device still exists, so the borrower can let go of it.
        if (FDispositivos[i].Prestado && OnDesenchufe) OnDesenchufe(dev);
        // The handler may have changed the list; find the device again.
        auto it = std::find_if(FDispositivos.begin(), FDispositivos.end(),
                               [dev](const TEntradaLista& e) { return e.Dev.get() == dev; });
        if (it != FDispositivos.end()) {
            it->Dev->PonOnDatos(nullptr);
            FDispositivos.erase(it);
        }
        // The handler may have shortened the list: from i = 4 with 2 devices left, i becomes 2 and
        // the next turn looks at 1.
        i = std::min(i, FDispositivos.size());
    }
    for (const THidInfo& p : presentes) {
        if (std::any_of(FDispositivos.begin(), FDispositivos.end(),
                        [&](const TEntradaLista& e) { return igual(p, e.Dev->Info); }))
            continue;
        // A device that could not be created is not listed and is no change, so the next look
        // tries it again.
        if (std::unique_ptr<THidDispositivo> dev = CreaDispositivo(p)) {
            FDispositivos.push_back({std::move(dev), false});
            cambio = true;
        }
    }
    if (cambio && !FCallado && FOnCambio) FOnCambio();
}

void THidControlador::ParaLecturas() {
    for (TEntradaLista& e : FDispositivos)
        e.Dev->PideParada();
}

void THidControlador::Vacia() {
    // All devices are asked to stop before the first is destroyed. Neither OnDesenchufe nor
    // FOnCambio is called from here, so borrowed pointers end without notice.
    ParaLecturas();
    for (TEntradaLista& e : FDispositivos)
        e.Dev->PonOnDatos(nullptr);
    FDispositivos.clear();
}
