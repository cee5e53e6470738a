/*
 * Joins the suite's version, fixed at compile time, with a process-wide build number that
 * PonCompilacion stores and VersionPrograma reads.
 */
#include "uQivoVersion.h"

namespace {
int gCompilacion = 0;
} // namespace

QString VersionSuite() {
    return QStringLiteral(QIVO_VERSION_SUITE);
}

void PonCompilacion(int Compilacion) {
    gCompilacion = Compilacion;
}

QString VersionPrograma() {
    if (gCompilacion <= 0) return VersionSuite();
    return VersionSuite() + QStringLiteral(" B") + QString::number(gCompilacion);
}
