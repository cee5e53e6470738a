#include "uDatosEmu.h"

#include <QDir>

namespace {

QString Entorno(const char* nombre) { return qEnvironmentVariable(nombre).trimmed(); }

QString CarpetaBase() {
    QString base = Entorno("LOCALAPPDATA");
    if (!base.isEmpty()) return base;
#ifdef Q_OS_WIN
    base = Entorno("TEMP");
#else
    base = Entorno("XDG_DATA_HOME");
    if (base.isEmpty()) {
        const QString casa = QDir::homePath();
        if (!casa.isEmpty() && casa != QDir::rootPath() && QDir(casa).exists())
            base = QDir(casa).filePath(QStringLiteral(".local/share"));
    }
#endif
    if (base.isEmpty()) base = QDir::tempPath();
    return base;
}

} // namespace

QString CarpetaDatos() {
    QString c = QDir::fromNativeSeparators(CarpetaBase());
    if (!c.endsWith(QLatin1Char('/'))) c += QLatin1Char('/');
    c += QStringLiteral("QIVO Emulator/");
    QDir().mkpath(c);
    return c;
}
