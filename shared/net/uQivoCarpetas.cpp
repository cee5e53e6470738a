/*
 * Builds folder paths and probes the disk for shipped folders and configuration files. Both
 * searches try the program's folder first and return the first hit, so what lies beside the
 * program hides a copy in the second place. The search bases end in a slash, which lets a name be
 * appended directly.
 */
#include "uQivoCarpetas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString ConBarra(const QString& ruta) {
    // Folds "..", so "/opt/bin/../share/qivo" becomes "/opt/share/qivo"; a root keeps its slash,
    // hence the test before adding one.
    QString r = QDir::cleanPath(QDir(ruta).absolutePath());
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
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty()) return {};
    return ConBarra(QDir(base).filePath(QStringLiteral("qivo")));
}

QString BuscaFicheroConfig(const QString& nombre, const QString& carpetaPrograma) {
    if (nombre.isEmpty()) return {};
    const QString usuario = CarpetaConfigUsuario();
    for (const QString& base : {ConBarra(carpetaPrograma), usuario}) {
        // With an empty base the name alone would be looked up in the current folder.
        if (base.isEmpty()) continue;
        const QFileInfo fi(base + nombre);
        if (fi.isFile()) return fi.absoluteFilePath();
    }
    return {};
}
