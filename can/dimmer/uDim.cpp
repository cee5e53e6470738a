/*
 * Packs a dimmer command into eight CAN bytes and unpacks a values answer into limits and powers,
 * three channels each.
 */
#include "uDim.h"

#include <algorithm>

TCanDatos DatosOrdenDim(TOrdenDim orden, const TDim& dim) {
    TCanDatos D{};
    if (orden == TOrdenDim::Leer) {
        D[0] = CodigoDimCan(orden);
        return D;
    }
    const auto v = ValoresOrdenDim(CodigoDimCan(orden), dim);
    std::copy(v.begin(), v.end(), D.begin());
    return D;
}

bool LeeValoresDim(const TCanDatos& D, TDim& dim) {
    if (D[7] != DimMarcaRespuesta) return false;
    for (int c = 0; c < 3; ++c) {
        // Channel 2, for example, takes its limit from D[2] and its power from D[5].
        dim.lim[c] = D[c];
        dim.pot[c] = D[c + 3];
    }
    return true;
}
