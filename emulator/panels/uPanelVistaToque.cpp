// What the panel view does with fingers on a touch screen: in use each finger goes to the
// pointer controller on its own (hold a button with one, turn a knob with another); in edit
// mode they are left to Qt, which makes mouse events of them, so parts are picked and moved by
// finger as by mouse.

#include "uPanelVista.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTouchEvent>

bool TPanelVista::event(QEvent* ev) {
    switch (ev->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        if (Toca(static_cast<QTouchEvent*>(ev))) return true;
        break;
    default:
        break;
    }
    return QWidget::event(ev);
}

bool TPanelVista::Toca(QTouchEvent* ev) {
    // A touchpad's points lie on the pad, not on the panel: it stays the mouse it moves.
    const QPointingDevice* d = ev->pointingDevice();
    if (!Panel() || Editando() || (d && d->type() != QInputDevice::DeviceType::TouchScreen)) {
        ev->ignore();
        return false;
    }
    if (ev->type() == QEvent::TouchCancel) {
        // The system took the fingers (a gesture of its own, another window): no tap acts.
        for (const int id : std::as_const(FDedos))
            Aplica(FControl.ToqueCancela(id));
        FDedos.clear();
        ev->accept();
        return true;
    }
    for (const QEventPoint& pt : ev->points()) {
        const QPointF p = APanel(pt.position());
        switch (pt.state()) {
        case QEventPoint::Pressed:
            FDedos.insert(pt.id());
            Aplica(FControl.ToqueEmpieza(pt.id(), p));
            break;
        case QEventPoint::Updated:
            Aplica(FControl.ToqueMueve(pt.id(), p));
            break;
        case QEventPoint::Released:
            Aplica(FControl.ToqueTermina(pt.id()));
            FDedos.remove(pt.id());
            break;
        default:
            break;
        }
    }
    // Also a finger on empty plate is taken: nothing else (no mouse made of it, no scrolling)
    // acts on it.
    ev->accept();
    return true;
}

bool TPanelVista::RatonDeToque(const QMouseEvent* ev) const {
    // In edit mode the fingers are the mouse, by design (Toca leaves them to Qt).
    if (Editando()) return false;
    const QPointingDevice* d = ev->pointingDevice();
    // Qt's own made-up moves (hover after a window appears or a cursor warp) come from the mouse
    // and stay; those the system makes of a finger come from the system or the touch screen.
    return ev->source() == Qt::MouseEventSynthesizedBySystem ||
           (d && d->type() == QInputDevice::DeviceType::TouchScreen);
}

void TPanelVista::hideEvent(QHideEvent* ev) {
    // A hidden view sees no lift: whatever a finger or the mouse holds goes off now.
    SueltaPulsado();
    QWidget::hideEvent(ev);
}
