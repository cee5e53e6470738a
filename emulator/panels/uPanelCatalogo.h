#pragma once
// The catalogue of part kinds (display names, summaries) and the template library of the
// panel editor. Pure logic.

#include "uPanelDef.h"

#include <QList>
#include <QString>

class TTarjetaEmu;
class TQivoMapa;

// Kinds of part (element names).
inline constexpr const char* KDisplay = "display";
inline constexpr const char* KLamp = "lamp";
inline constexpr const char* KButton = "button";
inline constexpr const char* KSwitch = "switch";
inline constexpr const char* KSelector = "selector";
inline constexpr const char* KEncoder = "encoder";
inline constexpr const char* KDualEncoder = "dualencoder";
inline constexpr const char* KPot = "pot";
inline constexpr const char* KGauge = "gauge";
inline constexpr const char* KText = "text";
inline constexpr const char* KFrame = "frame";
inline constexpr const char* KImage = "image";

// The twelve known kinds in catalogue order.
QStringList TiposConocidos();
bool TipoConocido(const QString& tipo);

// Display name of a kind ("gauge" -> "Indicator"); an unknown kind is its own name.
QString NombreTipo(const QString& tipo);

// One-line summary of a part: kind name, label, and the numbers it uses, each followed by
// its script name when both a card and a map are given. tarjeta and mapa may be null.
QString ResumenElemento(const TPanelElem& elem, const TTarjetaEmu* tarjeta, const TQivoMapa* mapa,
                        const QString& mapaId);

// One ready-made part (or group of parts) of the editor's library.
struct TPlantilla {
    QString Grupo;
    QString Nombre;
    QString Xml; // part tags; x and y are offsets from the point where the user drops it

    bool operator==(const TPlantilla& o) const {
        return Grupo == o.Grupo && Nombre == o.Nombre && Xml == o.Xml;
    }
};

// All templates in library order; every call returns a copy of the library.
QList<TPlantilla> Plantillas();
