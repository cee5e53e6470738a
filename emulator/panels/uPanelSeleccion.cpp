#include "uPanelSeleccion.h"

#include "uPanelArreglo.h"

bool TSeleccionPanel::Pon(const TPanelDef* Panel, const QList<qint32>& S, qint32 Principal) {
    const QList<qint32> s = Panel ? SeleccionValida(*Panel, S) : QList<qint32>();
    const qint32 p = s.contains(Principal) ? Principal : (s.isEmpty() ? -1 : s.last());
    // Two empty lists may differ in their (null) storage, which Qt's comparison does not like.
    const bool igual = s.size() == FPartes.size() && (s.isEmpty() || s == FPartes);
    if (igual && p == FSel) return false;
    FPartes = s;
    FSel = p;
    return true;
}

TPanelElem* TSeleccionPanel::Seleccionado(const TPanelDef* Panel) const {
    if (!Panel || FSel < 0 || FSel >= static_cast<qint32>(Panel->Elems.size())) return nullptr;
    return Panel->Elems[static_cast<size_t>(FSel)].get();
}
