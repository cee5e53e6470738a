// The editing canvas's drawing and what reaches it besides the mouse: the rubber band, the
// edit overlay over the parts, the context menu request and dropped templates.
#include "uPanelLienzo.h"
#include "uPanelPrimitivas.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QColor clSeleccion{0xFF, 0xB0, 0x00};

} // namespace

// ---- rubber band ---------------------------------------------------------------------

void TLienzoEditor::EmpiezaBanda(const QPoint& Raton, bool Suma) {
    FModo = mrBanda;
    FIniRaton = Raton;
    FRatonBanda = Raton;
    FSelAntesBanda = Suma ? Seleccion() : QList<qint32>();
}

void TLienzoEditor::MueveBanda(const QPoint& Raton) {
    // Only where the band was and where it is now, with its pen.
    const QRect antes = Banda();
    FRatonBanda = Raton;
    update(QRegion(antes.adjusted(-2, -2, 2, 2)) + Banda().adjusted(-2, -2, 2, 2));
}

void TLienzoEditor::TerminaBanda() {
    const QRect b = Banda();
    update(b.adjusted(-2, -2, 2, 2));
    FModo = mrNada;
    if (!Panel()) return;
    const QPointF a = APanel(QPointF(b.topLeft())),
                  z = APanel(QPointF(b.topLeft() + QPoint(b.width(), b.height())));
    const QRectF zona(a, z);
    QList<qint32> s = FSelAntesBanda;
    // A click that hardly moved draws no band.
    const bool banda = (FRatonBanda - FIniRaton).manhattanLength() >= 3;
    // Every part the band touches, even at one edge.
    for (qint32 i = 0; banda && i < static_cast<qint32>(Panel()->Elems.size()); ++i) {
        const QRect r = Panel()->Elems[static_cast<size_t>(i)]->Rect();
        if (r.x() <= zona.right() && r.x() + r.width() >= zona.left() && r.y() <= zona.bottom() &&
            r.y() + r.height() >= zona.top())
            s.append(i);
    }
    PonSeleccion(s, Sel());
}

// ---- drawing -------------------------------------------------------------------------

void TLienzoEditor::DibujaSeleccion(QPainter& g, const QRectF* zona) {
    if (!Panel()) return;
    // Every outline, dashed and two pixels wide, in one call.
    const double px = 1 / FEsc;
    g.save();
    const QTransform aPixeles = PixelesDe(g);
    QList<QRect> rayas;
    for (qint32 i : Seleccion()) {
        if (i < 0 || i >= static_cast<qint32>(Panel()->Elems.size())) continue;
        const QRectF r = QRectF(RectVigente(*Panel()->Elems[static_cast<size_t>(i)])).adjusted(-2, -2, 2, 2);
        if (zona && !zona->intersects(r.adjusted(-2 * px, -2 * px, 2 * px, 2 * px))) continue;
        MarcoDiscontinuo(rayas, aPixeles, r);
    }
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setPen(Qt::NoPen);
    g.setBrush(clSeleccion);
    g.drawRects(rayas.constData(), static_cast<int>(rayas.size()));
    g.restore();
    g.setBrush(Qt::NoBrush);
    // The resize handle belongs to a part selected alone.
    if (Seleccion().size() == 1)
        if (const TPanelElem* s = Seleccionado()) {
            const double lado = 8 / FEsc;
            g.fillRect(QRectF(s->X() + s->W() - lado / 2, s->Y() + s->H() - lado / 2, lado, lado),
                       clSeleccion);
        }
    if (FModo == mrBanda) {
        const QRect b = Banda();
        const QRectF r(APanel(QPointF(b.topLeft())),
                       APanel(QPointF(b.topLeft() + QPoint(b.width(), b.height()))));
        g.setPen(QPen(clSeleccion, 1 / FEsc, Qt::DotLine));
        g.setBrush(QColor(0xFF, 0xB0, 0x00, 30));
        g.drawRect(r);
        g.setBrush(Qt::NoBrush);
    }
}

void TLienzoEditor::DibujaEncima(QPainter& g, const QRectF* zona) {
    const qint32 r = FRejilla;
    if (r > 4) {
        const QColor punto(0xFF, 0xFF, 0xFF, 40);
        const qint32 A = Panel()->Ancho(), B = Panel()->Alto();
        // Only the dots of the zone being repainted, starting on the grid's own steps.
        // Zoomed out, dots closer than 6 pixels would grey the plate (and cost thousands of points):
        // every second one is left out, as often as needed.
        qint32 paso = 2 * r;
        while (paso * FEsc < 6 && paso < (1 << 20))
            paso *= 2;
        qint32 x0 = 0, y0 = 0, x1 = A, y1 = B;
        if (zona) {
            x0 = std::max<qint32>(0, static_cast<qint32>(std::floor(zona->left() / paso)) * paso);
            y0 = std::max<qint32>(0, static_cast<qint32>(std::floor(zona->top() / paso)) * paso);
            x1 = std::min<qint32>(A, static_cast<qint32>(std::ceil(zona->right())) + 1);
            y1 = std::min<qint32>(B, static_cast<qint32>(std::ceil(zona->bottom())) + 1);
        }
        // Thousands of dots on a large plate: one call draws them all, each a square of one panel
        // unit (points with a square cap cost a fifth of as many small rectangles).
        QList<QPointF> puntos;
        for (qint32 x = x0; x <= x1; x += paso)
            for (qint32 y = y0; y <= y1; y += paso)
                puntos.append(QPointF(x, y));
        g.setPen(QPen(punto, 1, Qt::SolidLine, Qt::SquareCap));
        g.drawPoints(puntos.constData(), static_cast<int>(puntos.size()));
    }
    DibujaSeleccion(g, zona);
}

// ---- context menu and dropped templates ----------------------------------------------

void TLienzoEditor::contextMenuEvent(QContextMenuEvent* e) {
    if (!Editando() || !OnMenu || FModo != mrNada) {
        QWidget::contextMenuEvent(e);
        return;
    }
    e->accept();
    OnMenu(e->globalPos());
}

void TLienzoEditor::dragEnterEvent(QDragEnterEvent* e) {
    if (Editando() && Panel() && e->mimeData()->hasFormat(QLatin1String(KMimePlantilla)))
        e->acceptProposedAction();
}

void TLienzoEditor::dragMoveEvent(QDragMoveEvent* e) {
    if (Editando() && Panel() && e->mimeData()->hasFormat(QLatin1String(KMimePlantilla)))
        e->acceptProposedAction();
}

void TLienzoEditor::dropEvent(QDropEvent* e) {
    if (!Editando() || !Panel() || !e->mimeData()->hasFormat(QLatin1String(KMimePlantilla))) return;
    e->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
    const QString antes = FPendiente;
    FPendiente = QString::fromUtf8(e->mimeData()->data(QLatin1String(KMimePlantilla)));
    try {
        ColocaPendiente(APanel(e->position()));
    } catch (const EPanel& err) {
        FPendiente = antes;
        if (OnErrorPendiente) OnErrorPendiente(err.Mensaje());
    }
}
