#pragma once
// Power and limit of the three channels of the maker's dimmers (the CAN module
// and the USB card), the rule that ties them, and the bytes of their commands.

#include <QString>
#include <QtGlobal>

#include <array>

// Power and limit of channels A, B, C (index 0..2), 0..255 each.
class TDimCanales {
public:
    std::array<qint32, 3> pot{};
    std::array<qint32, 3> lim{};
};

enum class TOrdenDim {
    Leer,   // 0x61: the dimmer answers with its values
    Fijar,  // limits and powers take effect at once
    Grabar, // 0x63: limits are stored in the dimmer
};

constexpr quint8 DimCodigoLeer = 0x61;
constexpr quint8 DimCodigoGrabar = 0x63;
// D7 of the CAN dimmer's values answer (limits in D0-D2, powers in D3-D5).
constexpr quint8 DimMarcaRespuesta = 0x63;

// The CAN dimmer's commands (D0): the tool builds its frames from this table and the bus
// monitor names the frames it sees from it, so the two cannot drift apart.
struct TOrdenDimCan {
    TOrdenDim Orden;
    quint8 Codigo;
};
inline constexpr std::array<TOrdenDimCan, 3> OrdenesDimCan{{
    {TOrdenDim::Leer, DimCodigoLeer},
    {TOrdenDim::Fijar, 0x60},
    {TOrdenDim::Grabar, DimCodigoGrabar},
}};
constexpr quint8 CodigoDimCan(TOrdenDim orden) {
    for (const TOrdenDimCan& o : OrdenesDimCan)
        if (o.Orden == orden) return o.Codigo;
    return 0;
}

// A slider moved: tag 1-3 is the power, 11-13 the limit of channel 1-3. The
// power never stays above its limit. False for an unknown tag.
bool CambiaValorDim(TDimCanales& dim, int tag, int posicion);

// The command byte, the limits of A, B, C, then their powers, each value as
// its low 8 bits.
std::array<quint8, 7> ValoresOrdenDim(quint8 codigo, const TDimCanales& dim);

// What a CAN dimmer frame means, in a few words ("Set values A 128 B 100 C 50, limits ..."):
// a tool's command (direction code 2) or the module's values answer (direction code 0).
// Empty for anything else.
QString SignificadoDimCan(quint8 direccion, const std::array<quint8, 8>& D);
