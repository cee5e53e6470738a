#pragma once
// State and commands of the 3-channel CAN dimmer module (type 22).

#include "uCanConexion.h"

#include <array>

constexpr quint8 TipoDimmer = 22;

// Power and limit of channels A, B, C (index 0..2), 0..255 each.
class TDim : public TCanEstado {
public:
    std::array<qint32, 3> pot{};
    std::array<qint32, 3> lim{};
};

enum class TOrdenDim {
    Leer,    // 0x61: the module answers with its values
    Fijar,   // 0x60: limits and powers take effect at once
    Grabar,  // 0x63: limits are stored in the module
};

TCanDatos DatosOrdenDim(TOrdenDim orden, const TDim &dim);

// A values answer carries D7 = 0x63 (limits in D0-D2, powers in D3-D5);
// anything else is left alone. True when the values were taken.
bool LeeValoresDim(const TCanDatos &D, TDim &dim);

// A slider moved: tag 1-3 is the power, 11-13 the limit of channel 1-3. The
// power never stays above its limit. False for an unknown tag.
bool CambiaValorDim(TDim &dim, int tag, int posicion);
