// qivomap reads maps that script writers point it at, damaged or not: any file must give an
// answer (or a clear error) for every command, never a crash.
#include "uQivomap.h"

#include <QTextStream>
#include "uFuzzFichero.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString ruta = EscribeEntrada(QStringLiteral("fuzz.map"), data, size);
    if (ruta.isEmpty()) return 0;
    QString salida, errores;
    QTextStream out(&salida), err(&errores);
    for (const QStringList& args :
         {QStringList{QStringLiteral("check"), ruta},
          QStringList{QStringLiteral("check"), ruta, QStringLiteral("--json")},
          QStringList{QStringLiteral("show"), ruta, QStringLiteral("--var"), QStringLiteral("5")},
          QStringList{QStringLiteral("diff"), ruta, ruta}}) {
        TQivomap q(out, err);
        const int r = q.Ejecuta(args);
        if (r < 0 || r > 2) __builtin_trap();
        salida.clear();
        errores.clear();
    }
    return 0;
}
