/*
 * Reads and writes the web server's section of the settings file. Both writers load the file first
 * and then set only their own keys, so saving the options leaves the stored sessions alone and the
 * other way round.
 */
#include "uWebAjustes.h"

#include "uAjustesEmu.h"

namespace {
const QString kSeccion = QStringLiteral("Web");
}

void CargaAjustesWeb(const QString& Fichero, TAjustesWeb& A) {
    TFicheroIni ini;
    // A file that cannot be loaded leaves A as the caller set it.
    if (!ini.Carga(Fichero)) return;
    A.Activo = ini.LeeEntero(kSeccion, QStringLiteral("Enabled"), 0) != 0;
    const qint32 p = ini.LeeEntero(kSeccion, QStringLiteral("Port"), 8093);
    // Checked before the cast, which would wrap: 70000 would turn into port 4464.
    A.Puerto = p >= 1 && p <= 65535 ? quint16(p) : quint16(8093);
    A.Direccion = ini.Lee(kSeccion, QStringLiteral("Address"));
    A.Codigo = ini.Lee(kSeccion, QStringLiteral("Code")).toLatin1();
    // Checked one by one by the access rules; only a sane number of them is looked at.
    A.Sesiones.clear();
    const QByteArray sesiones = ini.Lee(kSeccion, QStringLiteral("Sessions")).toLatin1();
    for (const QByteArray& s : sesiones.split(',')) {
        if (A.Sesiones.size() >= 256) break;
        if (!s.trimmed().isEmpty()) A.Sesiones << s.trimmed();
    }
}

bool GuardaAjustesWeb(const QString& Fichero, const TAjustesWeb& A) {
    TFicheroIni ini;
    ini.Carga(Fichero);
    ini.Escribe(kSeccion, QStringLiteral("Enabled"), A.Activo ? 1 : 0);
    ini.Escribe(kSeccion, QStringLiteral("Port"), qint32(A.Puerto));
    ini.Escribe(kSeccion, QStringLiteral("Address"), A.Direccion);
    ini.Escribe(kSeccion, QStringLiteral("Code"), QString::fromLatin1(A.Codigo));
    return ini.Guarda(Fichero);
}

bool GuardaSesionesWeb(const QString& Fichero, const QList<QByteArray>& Sesiones) {
    TFicheroIni ini;
    ini.Carga(Fichero);
    QByteArray todas;
    // No sessions gives an empty value, which the reader turns back into an empty list because it
    // skips blank pieces.
    for (const QByteArray& s : Sesiones)
        todas += (todas.isEmpty() ? "" : ",") + s;
    ini.Escribe(kSeccion, QStringLiteral("Sessions"), QString::fromLatin1(todas));
    return ini.Guarda(Fichero);
}
