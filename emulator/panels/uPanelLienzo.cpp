// The editing canvas's selection, mouse, placing and zoom.
#include "uPanelLienzo.h"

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

TLienzoEditor::TLienzoEditor(QWidget* owner) : TPanelVista(owner) {
    // Templates are dragged here from the editor's library.
    setAcceptDrops(true);
}

// ---- selection -----------------------------------------------------------------------

void TLienzoEditor::PonSel(qint32 i) {
    PonSeleccion(i >= 0 ? QList<qint32>{i} : QList<qint32>(), i);
}

void TLienzoEditor::PonSeleccion(const QList<qint32>& S, qint32 Principal) {
    if (!FSeleccion->Pon(Panel(), S, Principal)) return;
    update();
    if (OnSeleccion) OnSeleccion();
}

// ---- grid and placing ----------------------------------------------------------------

void TLienzoEditor::PonRejilla(qint32 g) {
    FRejilla = g;
    update();
}

qint32 TLienzoEditor::AjustaRejilla(qint32 v) const {
    if (FRejilla < 2) return v;
    return Redondea(static_cast<double>(v) / FRejilla) * FRejilla;
}

void TLienzoEditor::ColocaPendiente(const QPointF& p) {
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

// ---- mouse ---------------------------------------------------------------------------

void TLienzoEditor::mousePressEvent(QMouseEvent* ev) {
    if (!Editando() || !Panel()) {
        TPanelVista::mousePressEvent(ev);
        return;
    }
    if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
    const QPointF p = APanel(ev->position());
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
    PulsaEdicion(ev);
}

void TLienzoEditor::PulsaEdicion(QMouseEvent* ev) {
    TPanelDef* panel = Panel();
    const QPointF p = APanel(ev->position());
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

void TLienzoEditor::mouseMoveEvent(QMouseEvent* ev) {
    if (Panel() && FModo == mrBanda) {
        MueveBanda(ev->position().toPoint());
        return;
    }
    if (Panel() && Editando() && (FModo == mrMover || FModo == mrTamano) && Seleccionado()) {
        Arrastra(ev->position().toPoint());
        return;
    }
    // A pot turned in use, or the part under the pointer.
    TPanelVista::mouseMoveEvent(ev);
}

void TLienzoEditor::Arrastra(const QPoint& Raton) {
    TPanelElem* s = Seleccionado();
    const qint32 dx = Redondea((Raton.x() - FIniRaton.x()) / FEsc);
    const qint32 dy = Redondea((Raton.y() - FIniRaton.y()) / FEsc);
    if (FModo == mrMover) {
        // The part under the pointer snaps to the grid; the others keep their distance to it.
        const qint32 gx = AjustaRejilla(FIniRect.left() + dx) - FIniRect.left();
        const qint32 gy = AjustaRejilla(FIniRect.top() + dy) - FIniRect.top();
        const QList<qint32>& sel = Seleccion();
        for (qsizetype k = 0; k < sel.size() && k < FIniRects.size(); ++k) {
            TPanelElem& e = *Panel()->Elems[static_cast<size_t>(sel[k])];
            const QRect& r = FIniRects[k];
            if (e.X() != r.left() + gx) e.PonI(QStringLiteral("x"), r.left() + gx);
            if (e.Y() != r.top() + gy) e.PonI(QStringLiteral("y"), r.top() + gy);
        }
    } else {
        s->PonI(QStringLiteral("w"), std::max(AjustaRejilla(FIniRect.width() + dx), 4));
        s->PonI(QStringLiteral("h"), std::max(AjustaRejilla(FIniRect.height() + dy), 4));
    }
    // Every mouse move of a drag: only where the part was and where it is now.
    ActualizaCambios();
}

void TLienzoEditor::mouseReleaseEvent(QMouseEvent* ev) {
    if (FModo == mrBanda) {
        TerminaBanda();
        return;
    }
    const TModoRaton era = FModo;
    TPanelVista::mouseReleaseEvent(ev);
    if ((era == mrMover || era == mrTamano) && OnCambio) OnCambio();
}

// ---- zoom ----------------------------------------------------------------------------

void TLienzoEditor::wheelEvent(QWheelEvent* ev) {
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
    TPanelVista::wheelEvent(ev);
}

void TLienzoEditor::PonZoom(float Escala, const QPointF& Punto) {
    if (!Panel()) return;
    const QPointF q = APanel(Punto);
    FEsc = std::clamp(Escala, 0.25f, 4.0f);
    FOx = static_cast<float>(Punto.x() - q.x() * FEsc);
    FOy = static_cast<float>(Punto.y() - q.y() * FEsc);
    FZoomLibre = true;
    update();
}

void TLienzoEditor::AjustaAlControl() {
    FZoomLibre = false;
    AjustaEscala();
    update();
}

void TLienzoEditor::AjustaEscala() {
    if (!FZoomLibre) TPanelVista::AjustaEscala();
}

void TLienzoEditor::Desplaza(float Dx, float Dy) {
    if (!FZoomLibre) return;
    FOx += Dx;
    FOy += Dy;
    update();
}
