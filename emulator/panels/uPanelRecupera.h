#pragma once
// Recovery copies of panels with unsaved changes. While a panel is being edited and not saved,
// the editor keeps a copy of it in the user's data folder, beside the user's panels (folder
// "Recovery"), so a crash, a signal or the end of the desktop session loses none of the work.
// A copy is named after the panel file it belongs to, or, for a new panel, after its card;
// the next time that panel (or "New" for that card) is opened the editor offers it back.
// No widgets.

#include "uPanelDef.h"

#include <QString>
#include <QStringList>

// The folder of the recovery copies, ending in "/".
QString CarpetaRecuperacion();
// Where the copy for the panel file Fichero goes; with Fichero empty, the copy for a new panel
// of the card Tarjeta (its model name and device number, "VORDA 12"; empty: no card).
QString RutaRecuperacion(const QString& Fichero, const QString& Tarjeta);
// Writes Panel as a panel file at Ruta through a temporary file renamed into place (the
// previous copy stays whole if this one fails); false when it cannot be written.
bool EscribeRecuperacion(const QString& Ruta, const TPanelDef& Panel);
// Removes the copy at Ruta, if any.
void BorraRecuperacion(const QString& Ruta);
// The recovery copies present, as full paths, by name.
QStringList CopiasRecuperacion();
