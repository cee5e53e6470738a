// What the panel view does with the mouse and the wheel: in use it changes the card's inputs
// and analog channels; in edit mode it selects, moves, resizes and places parts.

#include "uPanelCatalogo.h"
#include "uPanelVista.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Rounding of the view: halves go to the even neighbour.
qint32 Redondea(double v) { return static_cast<qint32>(std::nearbyint(v)); }

bool Contiene(const TPanelElem& e, const QPointF& p)
{
  // Each geometry read parses an attribute: read the rectangle once.
  const QRect r = e.Rect();
  return p.x() >= r.x() && p.x() < r.x() + r.width() && p.y() >= r.y() && p.y() < r.y() + r.height();
}

QPointF Centro(const TPanelElem& e) { return QPointF(e.X() + e.W() / 2.0, e.Y() + e.H() / 2.0); }

double Distancia(const QPointF& a, const QPointF& b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

bool EsRueda(const TPanelElem& e)
{
  return e.S(QStringLiteral("style")).compare(QLatin1String("wheel"), Qt::CaseInsensitive) == 0;
}

} // namespace

// ---- hit test and helpers ------------------------------------------------------------

qint32 TPanelVista::ElementoEn(const QPointF& p) const
{
  if (!FPanel)
    return -1;
  qint32 pasivo = -1;
  for (qint32 i = static_cast<qint32>(FPanel->Elems.size()) - 1; i >= 0; --i) {
    const TPanelElem& e = *FPanel->Elems[static_cast<size_t>(i)];
    if (!Contiene(e, p))
      continue;
    if (FEditando || e.Interactivo())
      return i;
    if (pasivo < 0)
      pasivo = i;
  }
  return pasivo;
}

qint32 TPanelVista::AjustaRejilla(qint32 v) const
{
  if (FRejilla < 2)
    return v;
  return Redondea(static_cast<double>(v) / FRejilla) * FRejilla;
}

void TPanelVista::Envia(TClaseES clase, qint32 n, qint32 v)
{
  if (OnEnvia)
    OnEnvia(clase, n, v);
}

void TPanelVista::PonEntrada(qint32 n, qint32 v)
{
  if (!FTarjeta || !FTarjeta->EntradaValida(n) || FTarjeta->Entradas[static_cast<size_t>(n)] == v)
    return;
  FTarjeta->Entradas[static_cast<size_t>(n)] = static_cast<quint8>(v);
  Envia(ceEntrada, n, v);
}

void TPanelVista::SueltaPulsado()
{
  if (FPulsado) {
    PonEntrada(FPulsadoN, 0);
    FPulsado = nullptr;
    FPulsadoN = -1;
    update();
  }
  FModo = mrNada;
  FPot = nullptr;
}

void TPanelVista::GiraEncoder(const TPanelElem& e, const QString& sufijo, qint32 dir, qint32 tipo, qint32 n0)
{
  if (!FTarjeta || !FTarjeta->EntradaValida(n0))
    return;
  Envia(ceEncoder, n0, FTarjeta->PasoEncoder(n0, tipo, dir));
  FPasos[Clave(&e, sufijo)] += dir;
  update();
}

bool TPanelVista::EnPush(const TPanelElem& e, const QPointF& p) const
{
  if (e.I(QStringLiteral("push"), -1) < 0 || EsRueda(e))
    return false;
  const double r = std::min(e.W(), e.H()) / 2.0;
  double radio = 0.95 * r * 0.4;
  if (e.Tipo == QLatin1String(KSelector))
    radio = 0.62 * r * 0.4;
  else if (e.Tipo == QLatin1String(KDualEncoder))
    radio = 0.95 * r * 0.56 * 0.4;
  return Distancia(p, Centro(e)) <= radio;
}

bool TPanelVista::DaPaso(const TPanelElem& e, const QPointF& p, qint32 dir)
{
  if (e.Tipo == QLatin1String(KEncoder)) {
    GiraEncoder(e, QString(), dir, e.I(QStringLiteral("type"), 2), e.I(QStringLiteral("input"), -1));
    return true;
  }
  if (e.Tipo == QLatin1String(KDualEncoder)) {
    if (Distancia(p, Centro(e)) < std::min(e.W(), e.H()) / 2.0 * 0.58)
      GiraEncoder(e, QStringLiteral("i"), dir, e.I(QStringLiteral("innertype"), 2), e.I(QStringLiteral("inner"), -1));
    else
      GiraEncoder(e, QStringLiteral("o"), dir, e.I(QStringLiteral("outertype"), 2), e.I(QStringLiteral("outer"), -1));
    return true;
  }
  if (e.Tipo == QLatin1String(KSelector)) {
    const QList<qint32> entradas = ListaEnteros(e.S(QStringLiteral("inputs")));
    if (entradas.isEmpty())
      return false;
    const qint32 t = PosicionSelector(entradas) + dir;
    if (t >= 0 && t < entradas.size()) {
      // The old position goes off before the new one comes on, as a real rotary switch breaks
      // before it makes.
      for (qint32 i = 0; i < entradas.size(); ++i)
        if (i != t)
          PonEntrada(entradas[i], 0);
      PonEntrada(entradas[t], 1);
      update();
    }
    return true;
  }
  if (e.Tipo == QLatin1String(KPot)) {
    const qint32 ch = e.I(QStringLiteral("channel"), 1);
    if (FTarjeta && ch >= 1 && ch <= MaxAnalog) {
      const qint32 v = std::clamp(FTarjeta->Analog[static_cast<size_t>(ch)] + 8 * dir, 0, 255);
      FTarjeta->Analog[static_cast<size_t>(ch)] = v;
      Envia(ceAnalog, ch, v);
      update();
    }
    return true;
  }
  return false;
}

void TPanelVista::PotDesdePunto(const TPanelElem& e, const QPointF& p)
{
  const qint32 ch = e.I(QStringLiteral("channel"), 1);
  if (!FTarjeta || ch < 1 || ch > MaxAnalog)
    return;
  const double izq = e.X(), arriba = e.Y(), W = e.W(), H = e.H(), abajo = arriba + H;
  const QString estilo = e.S(QStringLiteral("style"), QStringLiteral("knob")).toLower();
  qint32 v;
  if (estilo == QLatin1String("vslider")) {
    v = Redondea((abajo - 6 - p.y()) / std::max(H - 12, 1.0) * 255);
  } else if (estilo == QLatin1String("hslider")) {
    v = Redondea((p.x() - izq - 6) / std::max(W - 12, 1.0) * 255);
  } else {
    const QPointF c = Centro(e);
    const double a = std::atan2(p.x() - c.x(), c.y() - p.y()) * 180.0 / M_PI;
    v = Redondea((a + 135) / 270 * 255);
  }
  v = std::clamp(v, 0, 255);
  if (v == FTarjeta->Analog[static_cast<size_t>(ch)])
    return;
  FTarjeta->Analog[static_cast<size_t>(ch)] = v;
  Envia(ceAnalog, ch, v);
  update();
}

void TPanelVista::Pulsa(TPanelElem& e, const QPointF& p, Qt::MouseButton boton)
{
  if (e.Tipo == QLatin1String(KButton)) {
    if (e.B(QStringLiteral("guard"), false)) {
      if (boton == Qt::RightButton) {
        FTapas.removeAll(&e);
        update();
        return;
      }
      if (!FTapas.contains(&e)) {
        FTapas.append(&e);
        update();
        return;
      }
    }
    if (boton != Qt::LeftButton)
      return;
    if (!e.S(QStringLiteral("key")).isEmpty()) {
      FPulsado = &e;
      FPulsadoN = -1;
      // A key press exists only with a card to press it on.
      if (FTarjeta)
        Envia(ceTecla, e.I(QStringLiteral("key"), 0), 1);
      update();
      return;
    }
    const qint32 n = e.I(QStringLiteral("input"), -1);
    if (e.B(QStringLiteral("latch"), false)) {
      PonEntrada(n, Entrada(n) ? 0 : 1);
    } else {
      FPulsado = &e;
      FPulsadoN = n;
      PonEntrada(n, 1);
    }
    update();
    return;
  }
  if (boton != Qt::LeftButton)
    return;
  if (e.Tipo == QLatin1String(KSwitch)) {
    const qint32 e1 = e.I(QStringLiteral("input"), -1), e2 = e.I(QStringLiteral("input2"), -1);
    if (e2 < 0) {
      PonEntrada(e1, Entrada(e1) ? 0 : 1);
    } else {
      const bool arriba = p.y() < e.Y() + e.H() / 3.0;
      const bool abajo = p.y() > e.Y() + 2.0 * e.H() / 3.0;
      if (!arriba)
        PonEntrada(e1, 0);
      if (!abajo)
        PonEntrada(e2, 0);
      if (arriba)
        PonEntrada(e1, 1);
      if (abajo)
        PonEntrada(e2, 1);
    }
    update();
    return;
  }
  if (e.Tipo == QLatin1String(KSelector) || e.Tipo == QLatin1String(KEncoder) ||
      e.Tipo == QLatin1String(KDualEncoder)) {
    if (EnPush(e, p)) {
      FPulsado = &e;
      FPulsadoN = e.I(QStringLiteral("push"), -1);
      PonEntrada(FPulsadoN, 1);
      update();
      return;
    }
    qint32 dir;
    if (e.Tipo == QLatin1String(KEncoder) && EsRueda(e))
      dir = p.y() < e.Y() + e.H() / 2.0 ? -1 : 1;
    else
      dir = p.x() < e.X() + e.W() / 2.0 ? -1 : 1;
    DaPaso(e, p, dir);
    return;
  }
  if (e.Tipo == QLatin1String(KPot)) {
    FPot = &e;
    FModo = mrPot;
    PotDesdePunto(e, p);
  }
}

// ---- placing a pending fragment ------------------------------------------------------

void TPanelVista::ColocaPendiente(const QPointF& p)
{
  if (!FPanel || FPendiente.isEmpty())
    return;
  // Read first: a fragment that fails must leave the panel and the host's undo list alone.
  TListaElems nuevos;
  ElementosDeXml(FPendiente, nuevos);
  if (OnAntesCambio)
    OnAntesCambio();
  const qint32 ox = AjustaRejilla(Redondea(p.x())), oy = AjustaRejilla(Redondea(p.y()));
  for (auto& e : nuevos) {
    e->PonI(QStringLiteral("x"), e->X() + ox);
    e->PonI(QStringLiteral("y"), e->Y() + oy);
    FPanel->Elems.push_back(std::move(e));
  }
  FPendiente.clear();
  // Every part of the template is selected, so a group template moves as one.
  const qint32 n = static_cast<qint32>(FPanel->Elems.size());
  FSeleccion.clear();
  for (qint32 i = n - static_cast<qint32>(nuevos.size()); i < n; ++i)
    FSeleccion.append(i);
  FSel = n - 1;
  update();
  if (OnSeleccion)
    OnSeleccion();
  if (OnCambio)
    OnCambio();
}

// ---- mouse and wheel -----------------------------------------------------------------

void TPanelVista::mousePressEvent(QMouseEvent* ev)
{
  if (focusPolicy() != Qt::NoFocus)
    setFocus(Qt::MouseFocusReason);
  if (!FPanel)
    return;
  const QPointF p = APanel(ev->position());
  if (!FEditando) {
    const qint32 i = ElementoEn(p);
    if (i < 0)
      return;
    TPanelElem& e = *FPanel->Elems[static_cast<size_t>(i)];
    if (e.Interactivo())
      Pulsa(e, p, ev->button());
    return;
  }
  if (ev->button() == Qt::RightButton) {
    // The context menu acts on the part under the pointer, or on the selection it belongs to.
    const qint32 i = ElementoEn(p);
    if (i >= 0 && !Seleccionada(i))
      PonSel(i);
    return;
  }
  if (ev->button() != Qt::LeftButton)
    return;
  if (!FPendiente.isEmpty()) {
    try {
      ColocaPendiente(p);
    } catch (const EPanel& err) {
      // An exception must not cross Qt's event loop; the host hears of it instead.
      if (OnErrorPendiente)
        OnErrorPendiente(err.Mensaje());
    }
    return;
  }
  const bool suma = ev->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
  if (const TPanelElem* s = Seleccionado(); s && !suma && FSeleccion.size() == 1) {
    const double t = 6.0 / FEsc + 2;
    if (std::abs(p.x() - (s->X() + s->W())) <= t && std::abs(p.y() - (s->Y() + s->H())) <= t) {
      if (OnAntesCambio)
        OnAntesCambio();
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
      QList<qint32> s = FSeleccion;
      s.removeAll(i);
      PonSeleccion(s, FSel);
    } else {
      PonSeleccion(FSeleccion + QList<qint32>{i}, i);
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
    PonSeleccion(FSeleccion, i);
  else
    PonSel(i);
  if (OnAntesCambio)
    OnAntesCambio();
  FModo = mrMover;
  FIniRaton = ev->position().toPoint();
  FIniRect = FPanel->Elems[static_cast<size_t>(i)]->Rect();
  FIniRects.clear();
  for (qint32 k : FSeleccion)
    FIniRects.append(FPanel->Elems[static_cast<size_t>(k)]->Rect());
}

void TPanelVista::mouseMoveEvent(QMouseEvent* ev)
{
  if (!FPanel)
    return;
  const QPointF p = APanel(ev->position());
  if (FModo == mrPot) {
    if (FPot && EnPanel(FPot))
      PotDesdePunto(*FPot, p);
    return;
  }
  if (FModo == mrBanda) {
    MueveBanda(ev->position().toPoint());
    return;
  }
  TPanelElem* s = Seleccionado();
  if (FEditando && (FModo == mrMover || FModo == mrTamano) && s) {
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
  TPanelElem* e = i >= 0 ? FPanel->Elems[static_cast<size_t>(i)].get() : nullptr;
  CambiaEncima(e);
  setCursor(e && (FEditando || e->Interactivo()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TPanelVista::CambiaEncima(TPanelElem* e)
{
  if (e == FEncima)
    return;
  FEncima = e;
  if (OnEncima)
    OnEncima(this, e);
}

void TPanelVista::mouseReleaseEvent(QMouseEvent* ev)
{
  if (ev->button() == Qt::LeftButton && FPulsado)
    SueltaPulsado();
  if (FModo == mrBanda) {
    TerminaBanda();
    return;
  }
  const TModoRaton era = FModo;
  FModo = mrNada;
  FPot = nullptr;
  if ((era == mrMover || era == mrTamano) && OnCambio)
    OnCambio();
}

void TPanelVista::leaveEvent(QEvent* ev)
{
  QWidget::leaveEvent(ev);
  if (FEncima)
    CambiaEncima(nullptr);
}

bool TPanelVista::Rueda(int delta, const QPoint& puntoPantalla, bool shift)
{
  if (!FPanel || FEditando || delta == 0)
    return false;
  const QPoint local = mapFromGlobal(puntoPantalla);
  if (!rect().contains(local))
    return false;
  QPointF p = APanel(QPointF(local));
  const qint32 i = ElementoEn(p);
  if (i < 0)
    return false;
  const TPanelElem& e = *FPanel->Elems[static_cast<size_t>(i)];
  const qint32 dir = delta > 0 ? 1 : -1;
  if (shift && e.Tipo == QLatin1String(KDualEncoder))
    p = Centro(e);
  return DaPaso(e, p, dir);
}

void TPanelVista::wheelEvent(QWheelEvent* ev)
{
  const QPoint d = ev->angleDelta();
  if (FEditando && FPanel) {
    if (ev->modifiers().testFlag(Qt::ControlModifier)) {
      // Ctrl+wheel zooms around the pointer, 25 % a notch.
      const int v = d.y() != 0 ? d.y() : d.x();
      if (v != 0)
        PonZoom(FEsc * static_cast<float>(std::pow(1.25, v / 120.0)), ev->position());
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
