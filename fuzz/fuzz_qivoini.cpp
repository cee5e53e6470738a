// "qivo.ini" belongs to the QIVO server and is edited by hand: any bytes must read without a
// crash, and only the values the tools can use may come out of it.
#include "uCanNodos.h"

#include "uFuzzFichero.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (EscribeEntrada(QStringLiteral("qivo.ini"), data, size).isEmpty()) return 0;
    const TCanConfig c = CargaConfigCan(CarpetaFuzz().path(), {});
    bool ok = false;
    const int red = c.Red.toInt(&ok);
    if (!ok || red < 0 || red > 255 || c.Timeout <= 0) __builtin_trap();
    return 0;
}
