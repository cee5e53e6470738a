#pragma once
// State and commands of the 3-channel CAN dimmer module (type 22).

#include "uCanConexion.h"
#include "uDimCanales.h"

constexpr quint8 TipoDimmer = 22;

// The power and limits of one module, kept while it is listed.
class TDim : public TCanEstado, public TDimCanales {};

// Read values: 0x61 and zeros; set values (0x60) and save limits (0x63): the
// command, the limits, the powers and a zero.
TCanDatos DatosOrdenDim(TOrdenDim orden, const TDim& dim);

// A values answer carries D7 = 0x63 (limits in D0-D2, powers in D3-D5);
// anything else is left alone. True when the values were taken.
bool LeeValoresDim(const TCanDatos& D, TDim& dim);
