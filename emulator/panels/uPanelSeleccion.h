#pragma once
// The parts selected on a panel being edited: several at once, one of them the part clicked
// last (the reference of "same size" and of the resize handle). The editor's model owns one and
// the editing view shares it, so the mouse and the editor's commands change the same
// selection. No widgets.

#include "uPanelDef.h"

#include <QList>

class TSeleccionPanel {
public:
    // The part clicked last; -1 none.
    qint32 Sel() const { return FSel; }
    // Every selected part, sorted.
    const QList<qint32>& Partes() const { return FPartes; }
    bool Contiene(qint32 i) const { return FPartes.contains(i); }
    // Selects S (positions outside Panel left out; a null panel selects nothing) with Principal
    // as Sel() (the last of S when Principal is not among them); true when that changed it.
    bool Pon(const TPanelDef* Panel, const QList<qint32>& S, qint32 Principal = -1);
    void Limpia() {
        FSel = -1;
        FPartes.clear();
    }
    // The part at Sel() on Panel, or null.
    TPanelElem* Seleccionado(const TPanelDef* Panel) const;

private:
    qint32 FSel = -1;
    QList<qint32> FPartes;
};
