#pragma once
// State and report payloads of the maker's 3-channel USB dimmer card.

#include "uDimCanales.h"
#include "uUsbNodos.h"

#include <QByteArray>

constexpr qint32 UsbProductoDimmer = 22;

// Power and limits of one card, kept while it is plugged in. Until the card's
// values were read once, nothing may be changed or saved: the sliders would
// otherwise send zeros over the card's real settings.
class TDim : public TDimCanales {
public:
    bool leido = false;
};

// Read values: the one byte 0x61. Set values (0x62) and save limits (0x63):
// the command, the limits and the powers of A, B, C.
QByteArray PayloadDim(TOrdenDim orden, const TDimCanales& dim);

// A values report: at least 7 data bytes, limits of A, B, C in B[2]-B[4] and
// their powers in B[5]-B[7]; a power above its limit is taken as the limit.
// False, and nothing taken, for a shorter report.
bool LeeValoresDim(const TUsbReporte& B, qint32 Size, TDimCanales& dim);
