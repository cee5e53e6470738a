/*
 * Builds the bytes of the orders to a dimmer card and reads its limits and powers from a report.
 */
#include "uUsbDimEstado.h"

QByteArray PayloadDim(TOrdenDim orden, const TDimCanales& dim) {
    if (orden == TOrdenDim::Leer) return QByteArray(1, char(DimCodigoLeer));
    const auto v = ValoresOrdenDim(orden == TOrdenDim::Fijar ? 0x62 : DimCodigoGrabar, dim);
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

bool LeeValoresDim(const TUsbReporte& B, qint32 Size, TDimCanales& dim) {
    if (Size < 7) return false;
    for (int c = 0; c < 3; ++c) {
        dim.lim[c] = B[size_t(c) + 2];
        // Needs lim already filled: limit 100 and power 120 give 100.
        dim.pot[c] = std::min<qint32>(B[size_t(c) + 5], dim.lim[c]);
    }
    return true;
}
