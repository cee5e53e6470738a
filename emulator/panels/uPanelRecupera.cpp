// Recovery copies of panels with unsaved changes: where they live and how they are written.
#include "uPanelRecupera.h"

#include "uDatosEmu.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// A readable part for the file name: letters, digits, "-" and "_" of Texto.
QString Legible(const QString& Texto) {
    QString s;
    for (const QChar c : Texto) {
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            s += c;
        else if (c == u'-' || c == u'_' || c == u' ')
            s += u'_';
    }
    return s.left(40);
}

// Twelve hexadecimal digits that tell apart panels of the same readable name.
QString Huella(const QString& Texto) {
    return QString::fromLatin1(
        QCryptographicHash::hash(Texto.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

} // namespace

QString CarpetaRecuperacion() {
    return CarpetaDatos() + QStringLiteral("Recovery/");
}

QString RutaRecuperacion(const QString& Fichero, const QString& Tarjeta) {
    QString nombre;
    if (!Fichero.isEmpty()) {
        const QString ruta = QDir::cleanPath(QFileInfo(Fichero).absoluteFilePath());
        nombre = Legible(QFileInfo(ruta).completeBaseName()) + u'-' + Huella(ruta);
    } else {
        nombre = QStringLiteral("new-") +
                 (Tarjeta.isEmpty() ? QStringLiteral("panel") : Legible(Tarjeta) + u'-' + Huella(Tarjeta));
    }
    return CarpetaRecuperacion() + nombre + QStringLiteral(".panel");
}

bool EscribeRecuperacion(const QString& Ruta, const TPanelDef& Panel) {
    if (!QDir().mkpath(QFileInfo(Ruta).absolutePath())) return false;
    QSaveFile f(Ruta);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray datos = Panel.TextoXml().toUtf8();
    return f.write(datos) == datos.size() && f.commit();
}

void BorraRecuperacion(const QString& Ruta) {
    QFile::remove(Ruta);
}

QStringList CopiasRecuperacion() {
    QStringList r;
    const QDir d(CarpetaRecuperacion());
    for (const QString& n : d.entryList({QStringLiteral("*.panel")}, QDir::Files, QDir::Name))
        r << d.filePath(n);
    return r;
}
