// Scenario files are written by hand and passed around: any text must read, or stop at one
// error placed inside the text with a short message, never crash or hang. A file that reads
// shares every card with itself.
#include "uGuionPrueba.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString texto = QString::fromUtf8(bytes);
    TGuionPrueba g;
    TErrorGuion e;
    if (LeeGuionTexto(QStringLiteral("f.qt"), texto, g, e)) {
        QList<TTarjetaPrueba> t;
        if (!UneTarjetas({g, g}, t, e) || t.size() != g.Tarjetas.size()) __builtin_trap();
        for (const TEscenarioPrueba& s : g.Escenarios)
            for (const TPasoPrueba& p : s.Pasos) {
                if (p.Ms < 0 || p.Linea < 1) __builtin_trap();
                (void)TextoMs(p.Ms);
            }
        return 0;
    }
    if (e.Linea < 0 || e.Linea > bytes.count('\n') + 1 || e.Columna < 0) __builtin_trap();
    // Whatever the line held, the message quotes only its start.
    if (e.Texto.size() > 400) __builtin_trap();
    (void)e.Mensaje();
    return 0;
}
