// The panel view's selection in edit mode: several parts at once, the rubber band, group
// drags, the zoom of the edit view, dropped templates and the context menu request.
#include "uPanelArreglo.h"
#include "uPanelVista.h"
#include "uPanelVistaPrimitivas.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Shared by the outlines, the resize handle and the band's dotted edge; the band's fill repeats
// the same RGB by hand with alpha 30, so both must change together.
const QColor clSeleccion{0xFF, 0xB0, 0x00};

} // namespace

// Sets which parts are selected and which of them is the principal one. An unchanged result
// returns early, without a repaint or a callback, so a listener that sets the same selection again
// does not loop. The order of the list counts in that comparison.
void TPanelVista::PonSeleccion(const QList<qint32>& S, qint32 Principal)
{
  const QList<qint32> s = FPanel ? SeleccionValida(*FPanel, S) : QList<qint32>();
  // The principal must belong to the selection: with parts 2 and 5 and Principal 7 it becomes 5,
  // the last one, and with nothing selected it is -1.
  const qint32 p = s.contains(Principal) ? Principal : (s.isEmpty() ? -1 : s.last());
  // Two empty lists may differ in their (null) storage, which Qt's comparison does not like.
  const bool igual = s.size() == FSeleccion.size() && (s.isEmpty() || s == FSeleccion);
  if (igual && p == FSel)
    return;
  // Both fields are stored before OnSeleccion runs, so the listener already reads the new state.
  FSeleccion = s;
  FSel = p;
  update();
  if (OnSeleccion)
    OnSeleccion();
}

// Dx and Dy are the whole distance since the drag began, not a step since the last call. Each
// position is worked out from the starting rectangle: with left 100, a Dx of 5 and then of 8 gives
// 105 and then 108, so nothing accumulates. FIniRects[k] must belong to FSeleccion[k], and FPanel
// must be set.
void TPanelVista::MueveGrupo(qint32 Dx, qint32 Dy)
{
  for (qsizetype k = 0; k < FSeleccion.size() && k < FIniRects.size(); ++k) {
    TPanelElem& e = *FPanel->Elems[static_cast<size_t>(FSeleccion[k])];
    const QRect& r = FIniRects[k];
    // An attribute that already has the right value is not written again.
    if (e.X() != r.left() + Dx)
      e.PonI(QStringLiteral("x"), r.left() + Dx);
    if (e.Y() != r.top() + Dy)
      e.PonI(QStringLiteral("y"), r.top() + Dy);
  }
}

// ---- rubber band ---------------------------------------------------------------------

void TPanelVista::EmpiezaBanda(const QPoint& Raton, bool Suma)
{
  // The band lives in view coordinates; TerminaBanda and DibujaSeleccion convert it to panel units
  // when they need them. Both corners start at the same point, and with Suma the current selection
  // is kept as the base to which the touched parts are added.
  FModo = mrBanda;
  FIniRaton = Raton;
  FRatonBanda = Raton;
  FSelAntesBanda = Suma ? FSeleccion : QList<qint32>();
}

void TPanelVista::MueveBanda(const QPoint& Raton)
{
  // Only where the band was and where it is now, with its pen.
  const QRect antes = Banda();
  FRatonBanda = Raton;
  update(QRegion(antes.adjusted(-2, -2, 2, 2)) + Banda().adjusted(-2, -2, 2, 2));
}

void TPanelVista::TerminaBanda()
{
  // The rectangle is taken and its area repainted before the mode is cleared, and the mode is
  // cleared before the panel check, so the band ends even without a panel.
  const QRect b = Banda();
  update(b.adjusted(-2, -2, 2, 2));
  FModo = mrNada;
  if (!FPanel)
    return;
  // The far corner is top left plus size because QRect::bottomRight() falls one pixel short: left
  // 10 and width 5 give 14 there but 15 here.
  const QPointF a = APanel(QPointF(b.topLeft())), z = APanel(QPointF(b.topLeft() + QPoint(b.width(), b.height())));
  const QRectF zona(a, z);
  // Starting from the saved list means that a click below the three pixel threshold, such as a
  // move of (1, 1), leaves just that list: empty without Suma, so it clears the selection.
  QList<qint32> s = FSelAntesBanda;
  // A click that hardly moved draws no band.
  const bool banda = (FRatonBanda - FIniRaton).manhattanLength() >= 3;
  // Every part the band touches, even at one edge.
  for (qint32 i = 0; banda && i < static_cast<qint32>(FPanel->Elems.size()); ++i) {
    const QRect r = FPanel->Elems[static_cast<size_t>(i)]->Rect();
    if (r.x() <= zona.right() && r.x() + r.width() >= zona.left() && r.y() <= zona.bottom() &&
        r.y() + r.height() >= zona.top())
      s.append(i);
  }
  // Passing FSel keeps the principal part if it is still selected; otherwise PonSeleccion picks
  // the last one.
  PonSeleccion(s, FSel);
}

// ---- drawing -------------------------------------------------------------------------

void TPanelVista::DibujaSeleccion(QPainter& g, const QRectF* zona)
{
  // The painter works in panel units here, so sizes meant in screen pixels are divided by FEsc: at
  // scale 2 one pixel is 0.5 units. A null zona draws every outline.
  if (!FPanel)
    return;
  // Every outline, dashed and two pixels wide, in one call.
  const double px = 1 / FEsc;
  g.save();
  const QTransform aPixeles = PixelesDe(g);
  QList<QRect> rayas;
  for (qint32 i : FSeleccion) {
    // An index that no longer fits the panel is skipped instead of read out of range.
    if (i < 0 || i >= static_cast<qint32>(FPanel->Elems.size()))
      continue;
    const QRectF r = QRectF(RectVigente(*FPanel->Elems[static_cast<size_t>(i)])).adjusted(-2, -2, 2, 2);
    // The test rectangle is grown by two screen pixels so that an outline is not dropped when only
    // its stroke reaches into the zone.
    if (zona && !zona->intersects(r.adjusted(-2 * px, -2 * px, 2 * px, 2 * px)))
      continue;
    MarcoDiscontinuo(rayas, aPixeles, r);
  }
  g.setRenderHint(QPainter::Antialiasing, false);
  g.setPen(Qt::NoPen);
  g.setBrush(clSeleccion);
  g.drawRects(rayas.constData(), static_cast<int>(rayas.size()));
  g.restore();
  g.setBrush(Qt::NoBrush);
  // The resize handle belongs to a part selected alone.
  if (FSeleccion.size() == 1)
    if (const TPanelElem* s = Seleccionado()) {
      // Eight screen pixels at any zoom, centred on the bottom right corner: at scale 2 the side
      // is 4 units, 2 on each side of the corner.
      const double lado = 8 / FEsc;
      g.fillRect(QRectF(s->X() + s->W() - lado / 2, s->Y() + s->H() - lado / 2, lado, lado), clSeleccion);
    }
  if (FModo == mrBanda) {
    const QRect b = Banda();
    const QRectF r(APanel(QPointF(b.topLeft())), APanel(QPointF(b.topLeft() + QPoint(b.width(), b.height()))));
    g.setPen(QPen(clSeleccion, 1 / FEsc, Qt::DotLine));
    g.setBrush(QColor(0xFF, 0xB0, 0x00, 30));
    g.drawRect(r);
    g.setBrush(Qt::NoBrush);
  }
}

// ---- zoom ----------------------------------------------------------------------------

void TPanelVista::PonZoom(float Escala, const QPointF& Punto)
{
  // Zooms around Punto, given in view coordinates, so that the panel point under it stays where it
  // is.
  if (!FPanel)
    return;
  // Must be read before FEsc and the offsets change, since it needs the old scale.
  const QPointF q = APanel(Punto);
  FEsc = std::clamp(Escala, 0.25f, 4.0f);
  // Uses the clamped FEsc, not Escala. With scale 1, offset 0 and Punto at x 100, asking for 10
  // gives scale 4 and offset 100 - 100 * 4 = -300, which puts panel x 100 back at view x 100.
  FOx = static_cast<float>(Punto.x() - q.x() * FEsc);
  FOy = static_cast<float>(Punto.y() - q.y() * FEsc);
  FZoomLibre = true;
  update();
}

void TPanelVista::AjustaAlControl()
{
  // With the flag down Desplaza ignores panning until PonZoom raises it again.
  FZoomLibre = false;
  AjustaEscala();
  update();
}

void TPanelVista::Desplaza(float Dx, float Dy)
{
  if (!FZoomLibre)
    return;
  FOx += Dx;
  FOy += Dy;
  update();
}

// ---- context menu and dropped templates ----------------------------------------------

void TPanelVista::contextMenuEvent(QContextMenuEvent* e)
{
  // No menu opens while a drag or a band is under way; the event then goes to the base class.
  if (!FEditando || !OnMenu || FModo != mrNada) {
    QWidget::contextMenuEvent(e);
    return;
  }
  e->accept();
  OnMenu(e->globalPos());
}

void TPanelVista::dragEnterEvent(QDragEnterEvent* e)
{
  if (FEditando && FPanel && e->mimeData()->hasFormat(QLatin1String(KMimePlantilla)))
    e->acceptProposedAction();
}

void TPanelVista::dragMoveEvent(QDragMoveEvent* e)
{
  if (FEditando && FPanel && e->mimeData()->hasFormat(QLatin1String(KMimePlantilla)))
    e->acceptProposedAction();
}

void TPanelVista::dropEvent(QDropEvent* e)
{
  if (!FEditando || !FPanel || !e->mimeData()->hasFormat(QLatin1String(KMimePlantilla)))
    return;
  e->acceptProposedAction();
  setFocus(Qt::MouseFocusReason);
  // ColocaPendiente works on FPendiente, so the dropped template takes its place for the call. If
  // placing it throws, the earlier pending text comes back and the host gets the message.
  const QString antes = FPendiente;
  FPendiente = QString::fromUtf8(e->mimeData()->data(QLatin1String(KMimePlantilla)));
  try {
    ColocaPendiente(APanel(e->position()));
  } catch (const EPanel& err) {
    FPendiente = antes;
    if (OnErrorPendiente)
      OnErrorPendiente(err.Mensaje());
  }
}
