#pragma once
// The three channel groups of a dimmer window ("  Channel A" to "  Channel C"):
// a power and a limit slider (tags n and 10 + n, 0..255, page size 12) with
// read-only fields, and the bar that shows what the dimmer reported.

#include "uDimCanales.h"
#include "uQivoUI.h"

#include <array>
#include <functional>

class QLineEdit;
class QProgressBar;
class QSlider;

// The controls of the channel groups, found by name once the groups exist.
class TControlesDim {
public:
    std::array<QSlider*, 3> TPot{};
    std::array<QLineEdit*, 3> EPot{};
    std::array<QSlider*, 3> TLim{};
    std::array<QLineEdit*, 3> ELim{};
    std::array<QProgressBar*, 3> Bar{};

    // Builds the groups under `arriba` in the form and fills the arrays from
    // "TrackPot"n, "TrackLim"n, "EditPot"n, "EditLim"n, "BarMod"n. `rotuloBarra`
    // captions the bars; `cambio` hears every slider change.
    void CreaCanales(QWidget* form, int arriba, const QString& rotuloBarra,
                     std::function<void(QSlider*)> cambio);
    // Sliders and fields show the values, or sit at 0 and empty without them;
    // the sliders are enabled exactly when there are values.
    void MuestraValores(const TDimCanales* dim);
    void BarrasACero();
};
