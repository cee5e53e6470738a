#pragma once
// The properties several selected parts share, as the editor's grid shows them, and the grid's
// edits applied back to every one of those parts. Pure logic.

#include "uPanelDef.h"

#include <QList>
#include <QString>

class TTarjetaEmu;

// One property all the parts have: its name as the first part writes it, the value when all
// agree (Distinto false), else an empty value with Distinto true.
struct TPropComun {
    QString Nombre;
    QString Valor;
    bool Distinto = false;
};

// The properties every part has, in the first part's order (names compared without case).
QList<TPropComun> PropsComunes(const QList<const TPanelElem*>& Partes);

// One grid row after editing: the name it was filled with (empty for a row added since), its
// name and value now, and whether the value was typed into.
struct TFilaComun {
    QString Original;
    QString Nombre;
    QString Valor;
    bool ValorCambiado = false;
};

// Applies the rows to every part: a typed value is set on all, a renamed property is renamed
// in all (each keeps its own value unless a value was typed), a new row is added to all, and a
// property of Antes whose row is gone is removed from all. Rows with a blank name are skipped.
void AplicaFilasComunes(const QList<TPanelElem*>& Partes, const QList<TPropComun>& Antes,
                        const QList<TFilaComun>& Filas);

// The numbers a part is bound to that card T does not have ("input 200", "output 90",
// "digit 30", "analog 9"), in attribute order; empty when all exist.
QStringList NumerosAusentes(const TPanelElem& E, const TTarjetaEmu& T);
