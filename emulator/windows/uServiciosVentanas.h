#pragma once
// What the card windows and the panel editor take from the program around them: the current
// script map, the millisecond clock, where a changed input goes, who hears that a card's panel
// was chosen, and the editor to open. The one who opens the windows (the main window, or a
// test) fills one TServiciosVentanas and hands it to every window it opens; each window keeps
// it for its life, so nothing of it lives in globals.

#include "uEmuModelo.h"
#include "uPanelVista.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TQivoMapa;
class TSesionEmu;

// Where an editor or a card window finds the current map at each use: the session replaces or
// frees the map on network events, which run inside the editor's loop. Version (optional)
// changes with the map.
struct TFuenteMapa {
    std::function<const TQivoMapa*()> Mapa;
    std::function<QString()> MapaId;
    std::function<quint32()> Version;
};

// A card's input changed through a window: the main window sends it to the server.
using TCambioTarjeta = std::function<void(TTarjetaEmu* Tarjeta, TClaseES Clase, qint32 N, qint32 Valor)>;

struct TServiciosVentanas;

// The panel editor: opens a panel (empty path: a new one) for the card, centred on Cerca,
// passes its test changes to Reporta and returns the path it saved to, or empty.
using TEditorPanel =
    std::function<QString(const QString& Ruta, TTarjetaEmu* T, const TServiciosVentanas& Servicios,
                          QWidget* Cerca, TEnviaPanel Reporta)>;

struct TServiciosVentanas {
    // Editor starts as the program's panel editor; every other service starts empty.
    TServiciosVentanas();

    // The current map; empty: the windows show no script labels.
    TFuenteMapa Mapa;
    // The millisecond tick pressed keys and nudges are timed with; null: the windows' own.
    std::function<quint32()> Reloj;
    // Called right after a window changed a card's input.
    TCambioTarjeta AlCambiar;
    // Called after the user picked another way of drawing a card (the choice is in T->Panel).
    std::function<void(TTarjetaEmu* T)> AlElegirPanel;
    // "Edit panel" and "New"; null shows the two buttons disabled.
    TEditorPanel Editor;
    // "Record a test..." of the window's menu; null leaves it out of the menu.
    std::function<void()> Grabar;

    const TQivoMapa* MapaActual() const { return Mapa.Mapa ? Mapa.Mapa() : nullptr; }
    QString MapaId() const { return Mapa.MapaId ? Mapa.MapaId() : QString(); }
    quint32 Ahora() const;
};

using TServiciosPtr = std::shared_ptr<const TServiciosVentanas>;

// The map source of a session (which must outlive the windows that read it).
TFuenteMapa FuenteMapaSesion(const TSesionEmu* Sesion);
// The milliseconds since the first call: the clock when none is given.
quint32 RelojVentanas();
