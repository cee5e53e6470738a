/*
 * Turns environment variables, Qt's standard locations and the executable's folder into the paths
 * where a program reads shipped files and configuration and keeps its data. The two lookups try
 * their candidate folders in order and return the first hit, or an empty string. The data folder
 * is chosen in two steps: the environment is gathered into a TEntornoDatos, then a function that
 * reads neither disk nor environment picks from it, so the choice for either system can be tried
 * on any.
 */
#include "uQivoCarpetas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// cleanPath drops a separator at the end except on the root, so the test keeps "/" from becoming
// "//". An empty path would come out as the current folder, which is why CarpetaConfigUsuario
// tests for empty first.
QString ConBarra(const QString& ruta) {
    QString r = QDir::cleanPath(QDir(QDir::fromNativeSeparators(ruta)).absolutePath());
    if (!r.endsWith(QLatin1Char('/'))) r += QLatin1Char('/');
    return r;
}

QString Entorno(const char* nombre) {
    return qEnvironmentVariable(nombre).trimmed();
}

// A separator at the end is kept as given, never doubled. Windows paths may use either
// separator, whatever system does the choosing.
QString Carpeta(const QString& ruta, bool windows) {
    QString r = windows ? QString(ruta).replace(QLatin1Char('\\'), QLatin1Char('/')) : ruta;
    if (!r.endsWith(QLatin1Char('/'))) r += QLatin1Char('/');
    return r;
}
} // namespace

QString CarpetaEjecutable() {
    if (QCoreApplication::instance()) {
        const QString r = QCoreApplication::applicationDirPath();
        if (!r.isEmpty()) return r;
    }
    return QDir::currentPath();
}

QString CarpetaInstalada(const QString& carpetaPrograma) {
    return ConBarra(QDir(carpetaPrograma).filePath(QStringLiteral("../share/qivo")));
}

QString BuscaCarpetaEntregada(const QString& nombre, const QString& carpetaPrograma) {
    if (nombre.isEmpty()) return {};
    for (const QString& base : {ConBarra(carpetaPrograma), CarpetaInstalada(carpetaPrograma)}) {
        const QFileInfo fi(base + nombre);
        if (fi.isDir()) return ConBarra(fi.absoluteFilePath());
    }
    return {};
}

QString CarpetaConfigUsuario() {
    const QString propia = Entorno("QIVO_CONFIG_DIR");
    if (!propia.isEmpty()) return ConBarra(propia);
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty()) return {};
    return ConBarra(QDir(base).filePath(QStringLiteral("qivo")));
}

QString BuscaFicheroConfig(const QString& nombre, const QString& carpetaPrograma) {
    if (nombre.isEmpty()) return {};
    const QString usuario = CarpetaConfigUsuario();
    for (const QString& base : {ConBarra(carpetaPrograma), usuario}) {
        // Without this, an empty base would leave the bare name, to be looked for in the current
        // folder.
        if (base.isEmpty()) continue;
        const QFileInfo fi(base + nombre);
        if (fi.isFile()) return fi.absoluteFilePath();
    }
    return {};
}

QString EligeCarpetaDatos(const TEntornoDatos& e) {
    QStringList orden{e.DatosQivo, e.LocalAppData};
    if (e.Windows) {
        orden << e.Temp;
    } else {
        orden << e.XdgDataHome;
        if (!e.Casa.isEmpty()) orden << Carpeta(e.Casa, false) + QStringLiteral(".local/share");
    }
    for (const QString& c : std::as_const(orden))
        if (!c.trimmed().isEmpty()) return Carpeta(c.trimmed(), e.Windows);
    return Carpeta(e.Temporal, e.Windows);
}

QString CarpetaDatosUsuario() {
    TEntornoDatos e;
    e.DatosQivo = Entorno("QIVO_DATA_DIR");
    e.LocalAppData = Entorno("LOCALAPPDATA");
    e.Temp = Entorno("TEMP");
    e.XdgDataHome = Entorno("XDG_DATA_HOME");
    const QString casa = QDir::homePath();
    // QDir::homePath falls back to the root when it finds no home. Casa then stays empty, so the
    // choice passes over it instead of putting data under "/".
    if (!casa.isEmpty() && casa != QDir::rootPath() && QDir(casa).exists()) e.Casa = casa;
    e.Temporal = QDir::tempPath();
#ifdef Q_OS_WIN
    e.Windows = true;
#endif
    return EligeCarpetaDatos(e);
}

QString CarpetaDatosPrograma(const QString& nombre) {
    const QString c = CarpetaDatosUsuario() + nombre + QLatin1Char('/');
    QDir().mkpath(c);
    return c;
}
