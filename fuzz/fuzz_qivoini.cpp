// "qivo.ini" belongs to the QIVO server and is edited by hand: any bytes must read without a
// crash, and only the values the tools can use may come out of it.
#include "uCanNodos.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QTemporaryDir& Carpeta() {
    static QTemporaryDir dir;
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        QFile f(Carpeta().filePath(QStringLiteral("qivo.ini")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const TCanConfig c = CargaConfigCan(Carpeta().path(), {});
    bool ok = false;
    const int red = c.Red.toInt(&ok);
    if (!ok || red < 0 || red > 255 || c.Timeout <= 0) __builtin_trap();
    return 0;
}
