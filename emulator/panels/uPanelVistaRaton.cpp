// What the panel view does with the mouse and the wheel: it hands them to the pointer
// controller, which changes the card's inputs and analog channels, and tells the host which
// part the pointer is over. The editing canvas (uPanelLienzo.h) acts on them itself in edit mode.

#include "uPanelVista.h"

#include <QMouseEvent>
#include <QWheelEvent>

// ---- hit test and helpers ------------------------------------------------------------

qint32 TPanelVista::ElementoEn(const QPointF& p) const {
    return FControl.ElementoEn(p);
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

// ---- mouse and wheel -----------------------------------------------------------------

void TPanelVista::mousePressEvent(QMouseEvent* ev) {
    if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
    TPanelDef* panel = Panel();
    if (!panel || RatonDeToque(ev) || Editando()) return;
    Aplica(FControl.Pulsa(APanel(ev->position()), ev->button()));
    if (FControl.ArrastraPot()) FModo = mrPot;
}

void TPanelVista::mouseMoveEvent(QMouseEvent* ev) {
    TPanelDef* panel = Panel();
    if (!panel || RatonDeToque(ev)) return;
    const QPointF p = APanel(ev->position());
    if (FModo == mrPot) {
        Aplica(FControl.Mueve(p));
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
    FModo = mrNada;
    FControl.SueltaPot();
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
    // Some systems turn a Shift+wheel into a horizontal one; Shift selects the inner knob here,
    // so that delta must still count.
    const int delta = d.y() != 0 ? d.y() : d.x();
    if (Rueda(delta, ev->globalPosition().toPoint(), ev->modifiers().testFlag(Qt::ShiftModifier)))
        ev->accept();
    else
        QWidget::wheelEvent(ev);
}
