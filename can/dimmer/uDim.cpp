#include "uDim.h"

TCanDatos DatosOrdenDim(TOrdenDim orden, const TDim &dim)
{
    TCanDatos D{};
    switch (orden) {
    case TOrdenDim::Leer:
        D[0] = 0x61;
        return D;
    case TOrdenDim::Fijar:
        D[0] = 0x60;
        break;
    case TOrdenDim::Grabar:
        D[0] = 0x63;
        break;
    }
    for (int c = 0; c < 3; ++c) {
        D[1 + c] = static_cast<quint8>(dim.lim[c] & 0xFF);
        D[4 + c] = static_cast<quint8>(dim.pot[c] & 0xFF);
    }
    return D;
}

bool LeeValoresDim(const TCanDatos &D, TDim &dim)
{
    if (D[7] != 0x63)
        return false;
    for (int c = 0; c < 3; ++c) {
        dim.lim[c] = D[c];
        dim.pot[c] = D[c + 3];
    }
    return true;
}

bool CambiaValorDim(TDim &dim, int tag, int posicion)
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
