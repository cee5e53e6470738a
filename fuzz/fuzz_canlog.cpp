// Whatever reaches the monitor's port: any datagram, in either layout, under every filter
// setting, must decode and format without a crash, and the pending lists must stay capped.
// The first byte picks the filters and the spacing; the rest is cut into datagrams of the
// layout's sizes (and a short tail).
#include "uCanLog.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const quint8 sel = data[0];
    TMonitorLog m;
    m.PonMaxPendientes(64);
    TAjustesLog a;
    a.Interfaz = (sel & 1) ? TInterfazLog::Canet : TInterfazLog::Peak;
    a.Direccion = (sel & 2) ? int((sel >> 4) & 3) : -1;
    a.Device = (sel & 4) ? qint64(sel >> 3) : -1;
    a.Tipo = (sel & 8) ? qint64(sel >> 5) : -1;
    a.MinMs = (sel & 0x80) ? 3 : -1;
    m.PonAjustes(a);

    const size_t paso = (sel & 1) ? 13 : 36;
    qint64 t = 0;
    for (size_t pos = 1; pos < size; pos += paso) {
        const size_t n = size - pos < paso ? size - pos : paso;
        const QByteArrayView d(reinterpret_cast<const char*>(data + pos), qsizetype(n));
        m.Recibe(d, t);
        t += (data[pos] & 7);
        // The formatting on its own too, for frames the filters would hide.
        TFrameLog f;
        if (DecodificaFrameLog(d, a.Interfaz, f)) {
            (void)NombreDireccion(f);
            (void)LineaVista(t, f);
            (void)LineaFichero(t, f);
        }
    }
    const TPendientesLog p = m.Toma();
    if (p.Vista().size() > 64 || p.Fichero().size() > 64) __builtin_trap();
    (void)BinarioADecimal(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)));
    (void)ValorFiltro(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
