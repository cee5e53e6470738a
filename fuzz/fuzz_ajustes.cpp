// The settings file is edited by hand and may be left damaged by other programs: any bytes
// must read without a crash or a hang, keep their shape when written back, and give only
// cards the model table knows.
#include "uAjustesEmu.h"

#include "uFuzzFichero.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString ruta = EscribeEntrada(QStringLiteral("qivoemulator.ini"), data, size);
    if (ruta.isEmpty()) return 0;

    TAjustesEmu a;
    CargaAjustes(ruta, a);
    QList<const TTarjetaEmu*> tarjetas;
    for (const auto& t : a.Tarjetas) {
        if (!ModeloConocido(t->Tipo) || t->Device < 0) __builtin_trap();
        tarjetas << t.get();
    }

    // What was read is written back and read again: the same cards come out.
    if (!GuardaAjustes(ruta, a.Qivo, a.ConectarAlInicio, tarjetas, a.Servidores)) return 0;
    TAjustesEmu b;
    CargaAjustes(ruta, b);
    if (b.Tarjetas.size() != a.Tarjetas.size()) __builtin_trap();

    // The INI reader on its own, through its text entry.
    TFicheroIni ini;
    ini.PonTexto(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const QString& s : ini.Secciones())
        for (const QString& c : ini.Claves(s))
            (void)ini.LeeEntero(s, c, -1);
    (void)ini.Texto();
    return 0;
}
