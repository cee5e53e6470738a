// The panels' web server reads request heads from anyone on the network: any bytes, fed in
// pieces as a socket brings them, must give a verdict without a crash or a hang, never hold
// more than one head, and a head that is taken must have the shape the routes rely on.
#include "uWebProtocolo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray todo(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first byte chooses the size of the pieces, as a slow or a fast peer would send them.
    const qsizetype trozo = size > 0 ? 1 + (data[0] % 64) * 37 : 1;
    QByteArray buffer;
    for (qsizetype pos = 0; pos < todo.size();) {
        buffer += todo.mid(pos, trozo);
        pos += trozo;
        for (;;) {
            const qsizetype antes = buffer.size();
            TPeticionHttp p;
            const TLecturaHttp r = LeePeticion(buffer, p);
            if (r == TLecturaHttp::Falta) {
                if (buffer.size() > MaxCabeceraHttp) __builtin_trap();
                break;
            }
            if (r == TLecturaHttp::Grande || r == TLecturaHttp::Mala) {
                buffer.clear(); // the server answers and closes
                break;
            }
            if (buffer.size() >= antes) __builtin_trap();
            if (!p.Ruta.startsWith('/') || p.Cabecera("host").isEmpty()) __builtin_trap();
            for (const auto& [n, v] : p.Cabeceras)
                if (n != n.toLower() || v.contains('\r') || v.contains('\n')) __builtin_trap();
            if (p.Ruta.contains('\r') || p.Consulta.contains('\n')) __builtin_trap();
            (void)p.Parametro("code");
            (void)p.Galleta("qivo_session");
            // A path a redirect takes is ours.
            if (RutaPropia(p.Ruta) && (p.Ruta.startsWith("//") || p.Ruta.contains('\\'))) __builtin_trap();
        }
    }
    return 0;
}
