#include "uWebAjustes.h"

#include "uAjustesEmu.h"

namespace {
const QString kSeccion = QStringLiteral("Web");
}

void CargaAjustesWeb(const QString& Fichero, TAjustesWeb& A) {
    TFicheroIni ini;
    if (!ini.Carga(Fichero)) return;
    A.Activo = ini.LeeEntero(kSeccion, QStringLiteral("Enabled"), 0) != 0;
    const qint32 p = ini.LeeEntero(kSeccion, QStringLiteral("Port"), 8093);
    A.Puerto = p >= 1 && p <= 65535 ? quint16(p) : quint16(8093);
    A.Direccion = ini.Lee(kSeccion, QStringLiteral("Address"));
    A.Codigo = ini.Lee(kSeccion, QStringLiteral("Code")).toLatin1();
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
