// What the panel view does with the mouse and the wheel: in use it hands them to the pointer
// controller, which changes the card's inputs and analog channels; in edit mode it selects,
// moves, resizes and places parts.

#include "uPanelVista.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Rounding of the view: halves go to the even neighbour.
qint32 Redondea(double v) {
    return static_cast<qint32>(std::nearbyint(v));
}

} // namespace

// ---- hit test and helpers ------------------------------------------------------------

qint32 TPanelVista::ElementoEn(const QPointF& p) const {
    return FControl.ElementoEn(p);
}

qint32 TPanelVista::AjustaRejilla(qint32 v) const {
    if (FRejilla < 2) return v;
    return Redondea(static_cast<double>(v) / FRejilla) * FRejilla;
}

void TPanelVista::Aplica(const TEfectoPanel& r) {
    if (OnEnvia)
        for (const TEnvioPanel& c : r.Envios)
            OnEnvia(c.Clase, c.N, c.Valor);
    if (r.Repinta) update();
}

void TPanelVista::SueltaPulsado() {
    Aplica(FControl.SueltaTodos());
    FDedos.clear();
    FModo = mrNada;
}

// ---- placing a pending fragment ------------------------------------------------------

void TPanelVista::ColocaPendiente(const QPointF& p) {
    TPanelDef* panel = Panel();
    if (!panel || FPendiente.isEmpty()) return;
    // Read first: a fragment that fails must leave the panel and the host's undo list alone.
    TListaElems nuevos;
    ElementosDeXml(FPendiente, nuevos);
    if (OnAntesCambio) OnAntesCambio();
    const qint32 ox = AjustaRejilla(Redondea(p.x())), oy = AjustaRejilla(Redondea(p.y()));
    for (auto& e : nuevos) {
        e->PonI(QStringLiteral("x"), e->X() + ox);
        e->PonI(QStringLiteral("y"), e->Y() + oy);
        panel->Elems.push_back(std::move(e));
    }
    FPendiente.clear();
    // Every part of the template is selected, so a group template moves as one.
    const qint32 n = static_cast<qint32>(panel->Elems.size());
    QList<qint32> nuevas;
    for (qint32 i = n - static_cast<qint32>(nuevos.size()); i < n; ++i)
        nuevas.append(i);
    FSeleccion->Pon(panel, nuevas, n - 1);
    update();
    if (OnSeleccion) OnSeleccion();
    if (OnCambio) OnCambio();
}

// ---- mouse and wheel -----------------------------------------------------------------

void TPanelVista::mousePressEvent(QMouseEvent* ev) {
    if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
    TPanelDef* panel = Panel();
    if (!panel || RatonDeToque(ev)) return;
    const QPointF p = APanel(ev->position());
    if (!Editando()) {
        Aplica(FControl.Pulsa(p, ev->button()));
        if (FControl.ArrastraPot()) FModo = mrPot;
        return;
    }
    if (ev->button() == Qt::RightButton) {
        // The context menu acts on the part under the pointer, or on the selection it belongs to.
        const qint32 i = ElementoEn(p);
        if (i >= 0 && !Seleccionada(i)) PonSel(i);
        return;
    }
    if (ev->button() != Qt::LeftButton) return;
    if (!FPendiente.isEmpty()) {
        try {
            ColocaPendiente(p);
        } catch (const EPanel& err) {
            // An exception must not cross Qt's event loop; the host hears of it instead.
            if (OnErrorPendiente) OnErrorPendiente(err.Mensaje());
        }
        return;
    }
    const bool suma = ev->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (const TPanelElem* s = Seleccionado(); s && !suma && Seleccion().size() == 1) {
        const double t = 6.0 / FEsc + 2;
        if (std::abs(p.x() - (s->X() + s->W())) <= t && std::abs(p.y() - (s->Y() + s->H())) <= t) {
            if (OnAntesCambio) OnAntesCambio();
            FModo = mrTamano;
            FIniRaton = ev->position().toPoint();
            FIniRect = s->Rect();
            return;
        }
    }
    const qint32 i = ElementoEn(p);
    if (suma) {
        // Shift or Ctrl: a part joins or leaves the selection; on empty space a band adds to it.
        if (i < 0) {
            EmpiezaBanda(ev->position().toPoint(), true);
        } else if (Seleccionada(i)) {
            QList<qint32> s = Seleccion();
            s.removeAll(i);
            PonSeleccion(s, Sel());
        } else {
            PonSeleccion(Seleccion() + QList<qint32>{i}, i);
        }
        return;
    }
    if (i < 0) {
        PonSel(-1);
        EmpiezaBanda(ev->position().toPoint(), false);
        return;
    }
    // A part of the selection drags the whole selection; any other part is selected alone.
    if (Seleccionada(i))
        PonSeleccion(Seleccion(), i);
    else
        PonSel(i);
    if (OnAntesCambio) OnAntesCambio();
    FModo = mrMover;
    FIniRaton = ev->position().toPoint();
    FIniRect = panel->Elems[static_cast<size_t>(i)]->Rect();
    FIniRects.clear();
    for (qint32 k : Seleccion())
        FIniRects.append(panel->Elems[static_cast<size_t>(k)]->Rect());
}

void TPanelVista::mouseMoveEvent(QMouseEvent* ev) {
    TPanelDef* panel = Panel();
    if (!panel || RatonDeToque(ev)) return;
    const QPointF p = APanel(ev->position());
    if (FModo == mrPot) {
        Aplica(FControl.Mueve(p));
        return;
    }
    if (FModo == mrBanda) {
        MueveBanda(ev->position().toPoint());
        return;
    }
    TPanelElem* s = Seleccionado();
    if (Editando() && (FModo == mrMover || FModo == mrTamano) && s) {
        const QPoint raton = ev->position().toPoint();
        const qint32 dx = Redondea((raton.x() - FIniRaton.x()) / FEsc);
        const qint32 dy = Redondea((raton.y() - FIniRaton.y()) / FEsc);
        if (FModo == mrMover) {
            // The part under the pointer snaps to the grid; the others keep their distance to it.
            MueveGrupo(AjustaRejilla(FIniRect.left() + dx) - FIniRect.left(),
                       AjustaRejilla(FIniRect.top() + dy) - FIniRect.top());
        } else {
            s->PonI(QStringLiteral("w"), std::max(AjustaRejilla(FIniRect.width() + dx), 4));
            s->PonI(QStringLiteral("h"), std::max(AjustaRejilla(FIniRect.height() + dy), 4));
        }
        // Every mouse move of a drag: only where the part was and where it is now.
        ActualizaCambios();
        return;
    }
    const qint32 i = ElementoEn(p);
    TPanelElem* e = i >= 0 ? panel->Elems[static_cast<size_t>(i)].get() : nullptr;
    CambiaEncima(e);
    setCursor(e && (Editando() || e->Interactivo()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TPanelVista::CambiaEncima(TPanelElem* e) {
    if (e == FEncima) return;
    FEncima = e;
    if (OnEncima) OnEncima(this, e);
}

void TPanelVista::mouseReleaseEvent(QMouseEvent* ev) {
    if (RatonDeToque(ev)) return;
    // Only what the mouse holds: fingers on other parts stay down.
    if (ev->button() == Qt::LeftButton && FControl.Pulsado()) Aplica(FControl.SueltaPulsado());
    if (FModo == mrBanda) {
        TerminaBanda();
        return;
    }
    const TModoRaton era = FModo;
    FModo = mrNada;
    FControl.SueltaPot();
    if ((era == mrMover || era == mrTamano) && OnCambio) OnCambio();
}

void TPanelVista::leaveEvent(QEvent* ev) {
    QWidget::leaveEvent(ev);
    if (FEncima) CambiaEncima(nullptr);
}

bool TPanelVista::Rueda(int delta, const QPoint& puntoPantalla, bool shift) {
    if (!Panel() || Editando() || delta == 0) return false;
    const QPoint local = mapFromGlobal(puntoPantalla);
    if (!rect().contains(local)) return false;
    const TEfectoPanel r = FControl.Rueda(APanel(QPointF(local)), delta, shift);
    Aplica(r);
    return r.Usado;
}

void TPanelVista::wheelEvent(QWheelEvent* ev) {
    const QPoint d = ev->angleDelta();
    if (Editando() && Panel()) {
        if (ev->modifiers().testFlag(Qt::ControlModifier)) {
            // Ctrl+wheel zooms around the pointer, 25 % a notch.
            const int v = d.y() != 0 ? d.y() : d.x();
            if (v != 0) PonZoom(FEsc * static_cast<float>(std::pow(1.25, v / 120.0)), ev->position());
            ev->accept();
            return;
        }
        if (FZoomLibre) {
            // Zoomed in, the wheel scrolls the panel (Shift: sideways).
            const bool lado = ev->modifiers().testFlag(Qt::ShiftModifier) || d.y() == 0;
            const float paso = static_cast<float>(d.y() != 0 ? d.y() : d.x()) / 2;
            Desplaza(lado ? paso : 0, lado ? 0 : paso);
            ev->accept();
            return;
        }
    }
    // Some systems turn a Shift+wheel into a horizontal one; Shift selects the inner knob here,
    // so that delta must still count.
    const int delta = d.y() != 0 ? d.y() : d.x();
    if (Rueda(delta, ev->globalPosition().toPoint(), ev->modifiers().testFlag(Qt::ShiftModifier)))
        ev->accept();
    else
        QWidget::wheelEvent(ev);
}
