#pragma once
// The painters of a panel: given a part, what it may read (TEstadoPanel) and a painter already
// translated and scaled to panel units, each draws its kind of part. They draw into a window, a
// picture or a printer alike, and keep no state. No widgets.

#include "uPanelEstado.h"

#include <QColor>
#include <QPainter>
#include <QRect>

// Background around the plate.
inline constexpr QColor clVistaFondo{0x0E, 0x12, 0x18};

// How panels are always drawn: smoothed shapes, text and stretched pictures.
inline constexpr auto kHintsPanel =
    QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform;

// The plate and its screws.
void DibujaFondo(QPainter& g, const TPanelDef& panel);
// One part with the painter of its kind; a kind without one shows its name in edit mode.
void DibujaElem(QPainter& g, const TPanelElem& e, const TEstadoPanel& s);
// A part's outline in the editor, one device pixel wide.
void DibujaContorno(QPainter& g, const QRect& r);

// The whole panel part by part, in panel units: the plate, every part (a part whose painter
// fails is left as far as it got) and, in edit mode, each part's outline after it.
void DibujaPanel(QPainter& g, const TEstadoPanel& s);

// One painter per kind (uPanelPintores.cpp, uPanelPintoresMandos.cpp).
void DibujaDisplay(QPainter& g, const TPanelElem& e, const TEstadoPanel& s);
void DibujaLampara(QPainter& g, const TPanelElem& e, const TEstadoPanel& s);
void DibujaBoton(QPainter& g, const TPanelElem& e, const TEstadoPanel& s);
void DibujaSwitch(QPainter& g, const TPanelElem& e, const TEstadoPanel& s);
void DibujaSelector(QPainter& g, const TPanelElem& e, const TEstadoPanel& s);
void DibujaPush(QPainter& g, const TPanelElem& e, const TEstadoPanel& s, double cx, double cy, double r);
void DibujaEncoder(QPainter& g, const TPanelElem& e, const TEstadoPanel& s);
void DibujaPot(QPainter& g, const TPanelElem& e, const TEstadoPanel& s);
// A gauge's value from the card's other values: false (and 0) when there is none to show.
bool ValorFuente(const TPanelElem& e, const TEstadoPanel& s, qint32& valor);
void DibujaGauge(QPainter& g, const TPanelElem& e, const TEstadoPanel& s);
void DibujaTexto(QPainter& g, const TPanelElem& e);
void DibujaMarco(QPainter& g, const TPanelElem& e, const TPanelDef* panel);
void DibujaImagen(QPainter& g, const TPanelElem& e, const TEstadoPanel& s);
