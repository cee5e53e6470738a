#pragma once
// Power and limit of the three channels of the maker's dimmers (the CAN module
// and the USB card), the rule that ties them, and the bytes of their commands.

#include <QtGlobal>

#include <array>

// Power and limit of channels A, B, C (index 0..2), 0..255 each.
class TDimCanales {
public:
    std::array<qint32, 3> pot{};
    std::array<qint32, 3> lim{};
};

enum class TOrdenDim {
    Leer,    // 0x61: the dimmer answers with its values
    Fijar,   // limits and powers take effect at once
    Grabar,  // 0x63: limits are stored in the dimmer
};

constexpr quint8 DimCodigoLeer = 0x61;
constexpr quint8 DimCodigoGrabar = 0x63;

// A slider moved: tag 1-3 is the power, 11-13 the limit of channel 1-3. The
// power never stays above its limit. False for an unknown tag.
bool CambiaValorDim(TDimCanales &dim, int tag, int posicion);

// The command byte, the limits of A, B, C, then their powers, each value as
// its low 8 bits.
std::array<quint8, 7> ValoresOrdenDim(quint8 codigo, const TDimCanales &dim);
