#pragma once
// What the panel editor does to several parts at once: the arrange commands (align,
// distribute, same size), deleting, copying and reordering a selection, and the clipboard's
// panel text. Pure logic on a TPanelDef and a list of part positions; no widgets.

#include "uPanelDef.h"

#include <QList>
#include <QRect>
#include <QString>

// Which edges or centres the align command lines up.
enum TAlineacion {
    arIzquierda, // left edges
    arDerecha,   // right edges
    arArriba,    // top edges
    arAbajo,     // bottom edges
    arCentroH,   // centres moved horizontally onto one vertical line
    arCentroV    // centres moved vertically onto one horizontal line
};

// The parts at the positions Sel (0-based, any order), as rectangles in panel units.
QList<QRect> RectsDe(const TPanelDef& Panel, const QList<qint32>& Sel);
// Writes R[i] back into the part at Sel[i]: only the attributes that change are written, so
// an unchanged part keeps its text. True when anything changed.
bool PonRects(TPanelDef& Panel, const QList<qint32>& Sel, const QList<QRect>& R);

// Rectangles after lining up the chosen edges or centres on those of the bounding box of R
// (a part's place in whole units, halves rounded down, never outside the box).
QList<QRect> Alineados(const QList<QRect>& R, TAlineacion A);
// Rectangles after spreading R with equal gaps between neighbours (ordered by their left, or
// top, edge): the first and the last stay where they are. Fewer than three change nothing.
QList<QRect> Distribuidos(const QList<QRect>& R, bool Horizontal);
// Rectangles with the width and/or height of R[Ref].
QList<QRect> MismoTamano(const QList<QRect>& R, int Ref, bool Ancho, bool Alto);

// Positions sorted, without repeats and without those outside the panel.
QList<qint32> SeleccionValida(const TPanelDef& Panel, const QList<qint32>& Sel);
// Removes the selected parts; false when there was nothing to remove.
bool BorraPartes(TPanelDef& Panel, const QList<qint32>& Sel);
// Appends copies of the selected parts, each moved by (Dx, Dy), in drawing order; returns
// the copies' positions.
QList<qint32> DuplicaPartes(TPanelDef& Panel, const QList<qint32>& Sel, qint32 Dx, qint32 Dy);
// Moves the selected parts to the end (drawn last) or to the start, keeping their order among
// themselves; returns their new positions (Sel itself when nothing moved).
QList<qint32> PartesAlFrente(TPanelDef& Panel, const QList<qint32>& Sel);
QList<qint32> PartesAlFondo(TPanelDef& Panel, const QList<qint32>& Sel);
// Moves the selected parts by (Dx, Dy).
void MuevePartes(TPanelDef& Panel, const QList<qint32>& Sel, qint32 Dx, qint32 Dy);

// The clipboard text of the selected parts: a whole panel file with the panel's own
// attributes and just those parts, so it pastes into another editor and loads as a panel.
QString XmlDePartes(const TPanelDef& Panel, const QList<qint32>& Sel);
// Reads parts from clipboard text: a panel file (any parts), or bare part tags of the known
// kinds. Throws EPanel (message for the status) when the text holds no such part.
void PartesDeXml(const QString& Texto, TListaElems& Partes);
// The offset that keeps pasted parts off the parts already there: (0, 0) when none of Partes
// lies exactly on a part of the panel, else (Paso, Paso) times the first count that frees them.
QPoint DesplazamientoPegado(const TPanelDef& Panel, const TListaElems& Partes, qint32 Paso);
