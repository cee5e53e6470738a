// What a USB card (or anything that calls itself one) hands us: report descriptors of any
// shape and input reports of any length and ID, through the card bus to the dimmer's reading
// of its values. The input is cut into reports at each 0xFF byte; the byte after it picks the
// card and the report ID. The whole input is also read as a report descriptor.
#include "uUsbDimEstado.h"
#include "uUsbHidFalso.h"
#include "uUsbNodos.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray todo(reinterpret_cast<const char*>(data), qsizetype(size));
    const THidCapacidades c = CapacidadesHid(todo);
    if (c.LargoEntrada < 0 || c.LargoSalida < 0) __builtin_trap();

    auto ctl = std::make_unique<THidFalso>();
    THidFalso* falso = ctl.get();
    TUsbBus bus(22, std::move(ctl));
    TDim dim;
    bus.OnNuevo = [&](TUsbNodo* n) { n->Datos = &dim; };
    bus.OnDatos = [&](TUsbNodo* n, const TUsbReporte& b, qint32 largo) {
        if (largo < 0 || largo > UsbMaxDatos) __builtin_trap();
        if (LeeValoresDim(b, largo, *static_cast<TDim*>(n->Datos)))
            for (int i = 0; i < 3; ++i)
                if (dim.pot[size_t(i)] > dim.lim[size_t(i)]) __builtin_trap(); // read powers are clamped
    };
    bus.Inicia();
    THidFalsoDispositivo* cartas[2] = {falso->Enchufa(InfoTarjeta(1)), falso->Enchufa(InfoTarjeta(2, 9))};

    for (const QByteArray& trozo : todo.split('\xFF')) {
        if (trozo.isEmpty()) continue;
        const quint8 sel = quint8(trozo[0]);
        THidFalsoDispositivo* d = cartas[sel & 1];
        if (d) d->Envia(quint8(sel >> 1), trozo.mid(1));
    }
    falso->Desenchufa(InfoTarjeta(1).Ruta);
    return 0;
}
