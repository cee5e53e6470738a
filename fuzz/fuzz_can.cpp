// Arbitrary gateway datagrams through the module table: announcements, data
// frames and garbage must never crash the bus or grow it without bound.
#include "uCanNodos.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TCanBus bus(nullptr);
    int datos = 0;
    bus.OnDatos = [&](TCanNodo*, const TCanDatos&) { ++datos; };
    // Split the input into datagrams of the gateway's size and a short tail, so one
    // run feeds a module announcement and then its data.
    size_t pos = 0;
    while (pos < size) {
        const size_t n = (size - pos >= 36) ? 36 : size - pos;
        bus.Recibe(QByteArrayView(reinterpret_cast<const char*>(data + pos), static_cast<qsizetype>(n)));
        pos += n;
        if (pos % 108 == 0) bus.Tick();
    }
    for (int i = 0; i < bus.Count(); ++i)
        (void)bus.GetNodo(i);
    bus.Limpia();
    return 0;
}
