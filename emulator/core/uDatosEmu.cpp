/*
 * Fixes the subfolder name; the shared folder helper does the rest.
 */
#include "uDatosEmu.h"

#include "uQivoCarpetas.h"

QString CarpetaDatos() {
    return CarpetaDatosPrograma(QStringLiteral("QIVO Emulator"));
}
