// Map files arrive from the server in chunks and are read back from the cache: any bytes at all
// must load, or fail to load, without a crash, a hang or a sanitizer report.
#include "uQivoMapa.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Largo) {
    TQivoMapa m;
    if (!m.CargaTexto(QByteArray(reinterpret_cast<const char*>(Datos), qsizetype(Largo)))) return 0;
    // Everything that later reads a loaded map: lookups, paths, comparison and usage check.
    for (qint32 n : {-1, 0, 1, 12, 9999, 10000})
        (void)m.OrigenVar(n);
    for (const TMapaVar& v : m.Vars) {
        (void)m.OrigenVar(v.Numero);
        (void)m.Donde(v.Fich, v.Linea);
    }
    for (qint32 f = 0; f <= m.Ficheros.size() + 1; ++f)
        (void)m.RutaFichero(f);
    TQivoMapa previo(m);
    m.ComparaCon(&previo);
    m.CompruebaTarjetas();
    return 0;
}
