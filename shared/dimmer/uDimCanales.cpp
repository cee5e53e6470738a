/*
 * Changes one channel value from a slider tag, packs a set of values into command bytes, and puts
 * CAN dimmer frames into words. The packer and the frame reader share one command layout: code in
 * byte 0, limits in 1 to 3, powers in 4 to 6. No state is kept here; the caller holds the values.
 */
#include "uDimCanales.h"

#include <QCoreApplication>

namespace {
// "A 128 B 100 C 50" from three bytes starting at D[desde].
QString Canales(const std::array<quint8, 8>& D, int desde) {
    return QStringLiteral("A %1 B %2 C %3")
        .arg(D[size_t(desde)])
        .arg(D[size_t(desde + 1)])
        .arg(D[size_t(desde + 2)]);
}
} // namespace

bool CambiaValorDim(TDimCanales& dim, int tag, int posicion) {
    int c;
    if (tag >= 1 && tag <= 3) {
        c = tag - 1;
        dim.pot[c] = posicion;
    } else if (tag >= 11 && tag <= 13) {
        c = tag - 11;
        dim.lim[c] = posicion;
    } else {
        return false;
    }
    // Runs after either kind of change: lowering a limit to 80 pulls a power of 128 down to 80,
    // and raising the limit later does not bring the power back.
    if (dim.pot[c] > dim.lim[c]) dim.pot[c] = dim.lim[c];
    return true;
}

std::array<quint8, 7> ValoresOrdenDim(quint8 codigo, const TDimCanales& dim) {
    std::array<quint8, 7> v{codigo};
    for (int c = 0; c < 3; ++c) {
        // The mask wraps rather than clamps: 256 would go out as 0.
        v[1 + c] = static_cast<quint8>(dim.lim[c] & 0xFF);
        v[4 + c] = static_cast<quint8>(dim.pot[c] & 0xFF);
    }
    return v;
}

QString SignificadoDimCan(quint8 direccion, const std::array<quint8, 8>& D) {
    // The answer carries no code byte, so its limits start at D0, one byte earlier than in a
    // command.
    if (direccion == 0)
        return D[7] == DimMarcaRespuesta
                   ? QCoreApplication::translate("TDimCanales", "Values A %1 B %2 C %3, limits %4")
                         .arg(D[3])
                         .arg(D[4])
                         .arg(D[5])
                         .arg(Canales(D, 0))
                   : QString();
    if (direccion != 2) return {};
    if (D[0] == CodigoDimCan(TOrdenDim::Leer))
        return QCoreApplication::translate("TDimCanales", "Read values");
    if (D[0] == CodigoDimCan(TOrdenDim::Fijar))
        return QCoreApplication::translate("TDimCanales", "Set values A %1 B %2 C %3, limits %4")
            .arg(D[4])
            .arg(D[5])
            .arg(D[6])
            .arg(Canales(D, 1));
    if (D[0] == CodigoDimCan(TOrdenDim::Grabar))
        return QCoreApplication::translate("TDimCanales", "Save limits %1, power A %2 B %3 C %4")
            .arg(Canales(D, 1))
            .arg(D[4])
            .arg(D[5])
            .arg(D[6]);
    return {};
}
