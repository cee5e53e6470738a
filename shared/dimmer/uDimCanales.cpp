#include "uDimCanales.h"

bool CambiaValorDim(TDimCanales &dim, int tag, int posicion)
{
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
    if (dim.pot[c] > dim.lim[c])
        dim.pot[c] = dim.lim[c];
    return true;
}

std::array<quint8, 7> ValoresOrdenDim(quint8 codigo, const TDimCanales &dim)
{
    std::array<quint8, 7> v{codigo};
    for (int c = 0; c < 3; ++c) {
        v[1 + c] = static_cast<quint8>(dim.lim[c] & 0xFF);
        v[4 + c] = static_cast<quint8>(dim.pot[c] & 0xFF);
    }
    return v;
}
