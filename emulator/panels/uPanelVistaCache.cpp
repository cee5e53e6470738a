// Part pictures of the panel view. A cockpit panel holds dozens of knobs whose vector drawing
// costs far more than copying their pixels, and between two ticks almost nothing on it
// changes. So every part is drawn once into a picture aligned on whole device pixels, with the
// same transform it would have on screen; the painters note every piece of live state they
// read, and a picture is drawn again only when one of those reads would now answer otherwise,
// the part's attributes changed, or the scale, size or panel changed. Parts that read nothing
// live, together with the plate, make one background picture; in the editor, where parts move
// by the hundred and each move would recompose it, the plate alone.

#include "uPanelVistaCache.h"

#include <QPainter>
#include <QPaintEvent>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kHints = QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform;

// The smallest rectangle holding every pixel that is not fully transparent.
QRect CajaVisible(const QImage& img)
{
  const int w = img.width(), h = img.height();
  int arriba = -1, abajo = -1, izq = w, der = -1;
  for (int y = 0; y < h; ++y) {
    const quint32* fila = reinterpret_cast<const quint32*>(img.constScanLine(y));
    int a = 0;
    while (a < w && fila[a] == 0)
      ++a;
    if (a == w)
      continue;
    int b = w - 1;
    while (fila[b] == 0)
      --b;
    if (arriba < 0)
      arriba = y;
    abajo = y;
    izq = std::min(izq, a);
    der = std::max(der, b);
  }
  return arriba < 0 ? QRect() : QRect(QPoint(izq, arriba), QPoint(der, abajo));
}

// An attribute "x" or "y" (its name, any case, before the first "=").
bool EsPosicion(const QString& a)
{
  return !a.isEmpty() && (a.size() == 1 || a[1] == QLatin1Char('=')) &&
         (a[0] == QLatin1Char('x') || a[0] == QLatin1Char('X') || a[0] == QLatin1Char('y') || a[0] == QLatin1Char('Y'));
}

// The same attributes but for "x" and "y": the part only moved.
bool SoloPosicion(const QStringList& a, const QStringList& b)
{
  if (a.size() != b.size())
    return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (a[i] == b[i])
      continue;
    if (!EsPosicion(a[i]) || !EsPosicion(b[i]) || a[i][0].toLower() != b[i][0].toLower())
      return false;
  }
  return true;
}

// What a part's picture depends on besides where it lies, as a hash: its kind, size and
// attributes but x and y. Two parts that only lie elsewhere draw the same picture, moved.
size_t HuellaGemela(const QString& tipo, const QSize& t, const QStringList& attr)
{
  size_t h = qHashMulti(0, tipo, t.width(), t.height());
  for (const QString& a : attr)
    if (!EsPosicion(a))
      h = qHashMulti(h, a);
  return h;
}

// Where a picture drawn for a part at `origen` (lying at `cajaOrigen`, device pixels) lies for the
// same part at `a`, to the nearest device pixel; f is device pixels per panel unit.
QRect CajaMovida(const QRect& cajaOrigen, const QPoint& origen, const QPoint& a, double f)
{
  return cajaOrigen.translated(qRound((a.x() - origen.x()) * f), qRound((a.y() - origen.y()) * f));
}

// The union of rectangles, joined in halves: each union costs in the rectangles of both sides.
QRegion Union(const QRect* r, size_t n)
{
  if (n == 0)
    return QRegion();
  if (n == 1)
    return QRegion(*r);
  return Union(r, n / 2).united(Union(r + n / 2, n - n / 2));
}

QRegion Union(const std::vector<QRect>& r) { return Union(r.data(), r.size()); }

// Past this many changed rectangles one repaint of everything is cheaper than their union.
constexpr int kMaxZonas = 160;

qint64 BytesDe(const QImage& img) { return img.isNull() ? 0 : img.sizeInBytes(); }

QRect ALogico(const QRect& r, qreal dpr)
{
  if (dpr == 1)
    return r;
  return QRectF(r.x() / dpr, r.y() / dpr, r.width() / dpr, r.height() / dpr).toAlignedRect();
}

QRegion ALogico(const QRegion& z, qreal dpr)
{
  if (dpr == 1)
    return z;
  QRegion r;
  for (const QRect& c : z)
    r += ALogico(c, dpr);
  return r;
}

QRegion ADispositivo(const QRegion& z, qreal dpr)
{
  if (dpr == 1)
    return z;
  QRegion r;
  for (const QRect& c : z)
    r += QRectF(c.x() * dpr, c.y() * dpr, c.width() * dpr, c.height() * dpr).toAlignedRect();
  return r;
}

} // namespace

// ---- switches --------------------------------------------------------------------------

void TPanelVista::PonUsaCache(bool b)
{
  // The pictures stay: each remembers what it was drawn from, so switching back finds out by
  // itself which of them are still good.
  FUsaCache = b;
  update();
}

void TPanelVista::PonLimiteCache(qint64 bytes)
{
  FCache->Limite = std::max<qint64>(bytes, 0);
  Recorta();
}

qint64 TPanelVista::BytesCache() const { return FCache->Bytes; }

void TPanelVista::OlvidaCache()
{
  const qint64 limite = FCache ? FCache->Limite : TCacheVista().Limite;
  FCache = std::make_unique<TCacheVista>();
  FCache->Limite = limite;
}

// ---- what changed ----------------------------------------------------------------------

bool TPanelVista::Vigente(const TLectura& l) const
{
  switch (l.Que) {
  case TLectura::Entrada:
    return Entrada(l.N) == (l.Valor != 0);
  case TLectura::Salida:
    return Salida(l.N) == (l.Valor != 0);
  case TLectura::Digito:
    return Digito(l.N) == l.Valor;
  case TLectura::Analogico:
    return Analogico(l.N) == l.Valor;
  case TLectura::Otra: {
    if (!FTarjeta)
      return false;
    const auto it = FTarjeta->Otras.constFind(l.Clave);
    const bool hay = it != FTarjeta->Otras.constEnd();
    return hay == (l.Valor != 0) && (!hay || it.value() == l.Texto);
  }
  case TLectura::Pasos:
    return FPasos.value(l.Clave, 0) == l.Valor;
  case TLectura::Pulsado:
    return (FPulsado == l.Elem) == (l.Valor != 0);
  case TLectura::Tapa:
    return FTapas.contains(l.Elem) == (l.Valor != 0);
  }
  return false;
}

bool TPanelVista::ClaveCambiada(qreal dpr) const
{
  const TCacheVista& c = *FCache;
  return !c.Valida || c.Panel != FPanel || c.PanelAttr != FPanel->Attr.Entradas() || c.Fichero != FPanel->Fichero ||
         c.Tam != size() || c.Dpr != dpr || c.Esc != FEsc || c.Ox != FOx || c.Oy != FOy || c.Editando != FEditando ||
         c.Tarjeta != FTarjeta;
}

QRect TPanelVista::RectVigente(const TPanelElem& e) const
{
  if (FUsaCache && FCache->Valida && FCache->Panel == FPanel) {
    const auto it = FCache->Piezas.constFind(&e);
    if (it != FCache->Piezas.constEnd() && it->Dibujada)
      return it->Rect;
  }
  return e.Rect();
}

QRect TPanelVista::CajaEdicion(const QRect& r) const
{
  // The dashed selection frame 2 units out, its pen and the resize handle of 8 pixels.
  const qreal dpr = FCache->Dpr;
  const QRectF f(FOx + (r.x() - 2) * FEsc, FOy + (r.y() - 2) * FEsc, (r.width() + 4) * FEsc, (r.height() + 4) * FEsc);
  const int m = static_cast<int>(std::ceil(6 * dpr));
  return QRectF(f.x() * dpr, f.y() * dpr, f.width() * dpr, f.height() * dpr).toAlignedRect().adjusted(-m, -m, m, m);
}

QRegion TPanelVista::Cambios()
{
  if (!FPanel)
    return FCache->Valida ? QRegion(rect()) : QRegion();
  return Sincroniza(FCache->Valida ? FCache->Dpr : devicePixelRatio());
}

void TPanelVista::ActualizaCambios()
{
  if (!FPanel || !FUsaCache) {
    update();
    return;
  }
  const QRegion z = Cambios();
  if (!z.isEmpty())
    update(z);
}

QRegion TPanelVista::Sincroniza(qreal dpr)
{
  bool todo = false;
  if (ClaveCambiada(dpr)) {
    OlvidaCache();
    TCacheVista& n = *FCache;
    n.Valida = true;
    n.Panel = FPanel;
    n.PanelAttr = FPanel->Attr.Entradas();
    n.Fichero = FPanel->Fichero;
    n.Tam = size();
    n.Dpr = dpr;
    n.Esc = FEsc;
    n.Ox = FOx;
    n.Oy = FOy;
    n.Editando = FEditando;
    n.Tarjeta = FTarjeta;
    todo = true;
  }
  TCacheVista& k = *FCache;
  // Unions of many rectangles cost; a full rebuild repaints everything anyway.
  // The rectangles are gathered and joined once at the end, when they are few enough to matter.
  // The screen and the background keep count apart: when every part moves, the screen is
  // repainted whole, but of the background only what its own parts covered and now cover.
  std::vector<QRect> sucio, fondoSucio;
  int zonas = 0, zonasFondo = 0;
  bool fondoTodo = false;
  auto marca = [&](std::vector<QRect>& z, const QRect& r) {
    const bool fondo = &z == &fondoSucio;
    bool& lleno = fondo ? fondoTodo : todo;
    if (lleno || r.isEmpty())
      return;
    if (++(fondo ? zonasFondo : zonas) > kMaxZonas) {
      lleno = true;
      return;
    }
    z.push_back(r);
  };
  // A part's selection outline and handle in the editor (not worked out once the screen is
  // repainted whole).
  auto marcaEdicion = [&](const TPiezaVista& p) {
    if (FEditando && !todo)
      marca(sucio, CajaEdicion(p.Rect));
  };
  // What a part's picture covers, where it was drawn or where it goes.
  auto marcaPieza = [&](const TPiezaVista& p) {
    marca(sucio, p.Caja);
    marcaEdicion(p);
    if (p.EnFondo)
      marca(fondoSucio, p.Caja);
  };
  const QRect control(QPoint(0, 0), size() * dpr);
  const QRect dentro = control.adjusted(1, 1, -1, -1);
  bool estructura = k.Orden.size() != FPanel->Elems.size();
  for (size_t i = 0; i < FPanel->Elems.size(); ++i) {
    const TPanelElem* e = FPanel->Elems[i].get();
    if (i >= k.Orden.size() || k.Orden[i] != e)
      estructura = true;
    auto it = k.Piezas.find(e);
    if (it == k.Piezas.end()) {
      estructura = true;
      k.Piezas.insert(e, TPiezaVista());
      continue;
    }
    TPiezaVista& p = *it;
    if (!p.Dibujada)
      continue;
    if (p.Tipo != e->Tipo || p.Attr != e->Attr.Entradas()) {
      const QRect r = e->Rect();
      const bool soloMovida = p.Tipo == e->Tipo && r.size() == p.Rect.size() && SoloPosicion(p.Attr, e->Attr.Entradas());
      if (soloMovida && !p.Imagen.isNull() && dentro.contains(p.CajaOrigen)) {
        // Only moved: a picture none of which the control's edges cut off when it was drawn
        // moves with its part, to the nearest device pixel, wherever it goes (what falls
        // outside the control now is simply not seen).
        marcaPieza(p);
        p.Caja = CajaMovida(p.CajaOrigen, p.Origen, r.topLeft(), FEsc * dpr);
        p.Rect = r;
        p.Attr = e->Attr.Entradas();
        marcaPieza(p);
        estructura = true;
        continue;
      }
      const QRectF alcance = p.Alcance.translated(r.topLeft() - p.Rect.topLeft());
      // Drew nothing anywhere, nothing cutting it off, or drew nothing for it lay outside the
      // control and still does (a large panel arranged in a small view): nothing to draw where
      // it goes either, only its selection outline to follow.
      if (soloMovida && (p.Vacia || (p.Fuera && !EnDispositivo(alcance, dpr).intersects(control)))) {
        marcaEdicion(p);
        p.Rect = r;
        p.Attr = e->Attr.Entradas();
        p.Alcance = alcance;
        marcaEdicion(p);
        continue;
      }
      // Moved, resized or edited: what it covered before and what it covers now.
      marcaPieza(p);
      p.Dibujada = false;
      estructura = true;
      continue;
    }
    const bool igual =
      std::all_of(p.Lecturas.begin(), p.Lecturas.end(), [this](const TLectura& l) { return Vigente(l); });
    if (!igual) {
      const QRect antes = p.Caja;
      PintaPieza(*e, p, dpr);
      marca(sucio, antes);
      marca(sucio, p.Caja);
      // Grown (a lamp's glow): parts after it that it now reaches may have to leave the
      // background, which lies under every live part.
      if (!antes.contains(p.Caja))
        estructura = true;
    }
  }

  if (estructura) {
    // New parts that look exactly like a drawn one (pasted, duplicated, every part again after an
    // undo rebuilt the panel, a row of equal switches) take its picture instead of being drawn:
    // parts on their way out count too, so they leave only after the new ones are done.
    QMultiHash<size_t, const TPanelElem*> gemelas;
    auto esGemela = [&](const TPiezaVista& p) {
      return p.Dibujada && !p.Imagen.isNull() && dentro.contains(p.CajaOrigen) &&
             std::all_of(p.Lecturas.begin(), p.Lecturas.end(), [this](const TLecturaVista& l) { return Vigente(l); });
    };
    const bool hayNuevas = std::any_of(FPanel->Elems.begin(), FPanel->Elems.end(),
                                       [&k](const auto& e) {
                                         const auto it = k.Piezas.constFind(e.get());
                                         return it == k.Piezas.cend() || !it->Dibujada;
                                       });
    if (hayNuevas)
      for (auto it = k.Piezas.cbegin(); it != k.Piezas.cend(); ++it)
        if (esGemela(*it))
          gemelas.insert(it->Huella, it.key());
    // The twin's picture for part e at r, if it is cut by nothing there and what the twin read
    // (of its own part: pressed, guard, turns, read again of e) still holds.
    auto tomaGemela = [&](const TPanelElem* e, const QRect& r, TPiezaVista& p) {
      if (gemelas.isEmpty())
        return false;
      const size_t huella = HuellaGemela(e->Tipo, r.size(), e->Attr.Entradas());
      const auto [desde, hasta] = gemelas.equal_range(huella);
      for (auto it = desde; it != hasta; ++it) {
        const TPanelElem* suyo = it.value();
        const TPiezaVista& g = *k.Piezas.constFind(suyo);
        if (g.Tipo != e->Tipo || g.Rect.size() != r.size() || !SoloPosicion(g.Attr, e->Attr.Entradas()))
          continue;
        const QRect caja = CajaMovida(g.CajaOrigen, g.Origen, r.topLeft(), FEsc * dpr);
        std::vector<TLecturaVista> lecturas = g.Lecturas;
        MueveLecturas(lecturas, suyo, e);
        if (!std::all_of(lecturas.begin(), lecturas.end(), [this](const TLecturaVista& l) { return Vigente(l); }))
          return false;
        k.Bytes -= BytesDe(p.Imagen);
        p.Tipo = e->Tipo;
        p.Attr = e->Attr.Entradas();
        p.Rect = r;
        p.Huella = huella;
        p.Lecturas = std::move(lecturas);
        p.Dibujada = true;
        p.Fuera = false;
        p.Vacia = false;
        p.Uso = ++k.Reloj;
        p.Imagen = g.Imagen;
        p.Caja = caja;
        p.Origen = g.Origen;
        p.CajaOrigen = g.CajaOrigen;
        p.Alcance = g.Alcance.translated(r.topLeft() - g.Rect.topLeft());
        k.Bytes += BytesDe(p.Imagen);
        return true;
      }
      return false;
    };
    // Per part: 0 was drawn over the background, 1 was in it, 2 has a new picture.
    std::vector<quint8> antes;
    antes.reserve(FPanel->Elems.size());
    for (const auto& e : FPanel->Elems) {
      TPiezaVista& p = k.Piezas[e.get()];
      if (!p.Dibujada) {
        if (!tomaGemela(e.get(), e->Rect(), p)) {
          PintaPieza(*e, p, dpr);
          if (esGemela(p))
            gemelas.insert(p.Huella, e.get());
        }
        marca(sucio, p.Caja);
        marcaEdicion(p);
        antes.push_back(2);
      } else {
        antes.push_back(p.EnFondo ? 1 : 0);
      }
    }
    // Parts no longer in the panel leave their place to what lies under them (every part in it
    // has its entry by now: any more are of parts gone).
    const bool idas = k.Piezas.size() > static_cast<qsizetype>(FPanel->Elems.size());
    QSet<const TPanelElem*> vivas;
    if (idas) {
      vivas.reserve(static_cast<qsizetype>(FPanel->Elems.size()));
      for (const auto& e : FPanel->Elems)
        vivas.insert(e.get());
    }
    for (auto it = k.Piezas.begin(); idas && it != k.Piezas.end();) {
      if (vivas.contains(it.key())) {
        ++it;
        continue;
      }
      marcaPieza(*it);
      k.Bytes -= BytesDe(it->Imagen);
      it = k.Piezas.erase(it);
    }
    ColocaEnFondo();
    for (size_t i = 0; i < FPanel->Elems.size(); ++i) {
      const TPiezaVista& p = k.Piezas[FPanel->Elems[i].get()];
      if (antes[i] == 2 ? p.EnFondo : p.EnFondo != (antes[i] == 1))
        marca(fondoSucio, p.Caja);
    }
    k.Orden.clear();
    for (const auto& e : FPanel->Elems)
      k.Orden.push_back(e.get());
  }

  if ((k.Fondo.isNull() || fondoTodo) && !size().isEmpty())
    RecomponeFondo(QRegion(QRect(QPoint(0, 0), size() * dpr)), dpr);
  else if (!fondoSucio.empty())
    RecomponeFondo(Union(fondoSucio), dpr);
  Recorta();
  return todo ? QRegion(rect()) : ALogico(Union(sucio), dpr).intersected(rect());
}

void TPanelVista::Releva()
{
  // The panel was rebuilt in place (from its text, by an undo or redo): a new part where a part
  // now gone stood in the list takes over that part's picture and reads, checked at the next
  // repaint as after any change; mostly the same part again, in the same place. A part gone with
  // no heir stays under its old address, so that its place is repainted.
  TCacheVista& k = *FCache;
  if (!FPanel || !k.Valida || k.Panel != FPanel)
    return;
  const auto& elems = FPanel->Elems;
  QSet<const TPanelElem*> vivas;
  vivas.reserve(static_cast<qsizetype>(elems.size()));
  for (const auto& e : elems)
    vivas.insert(e.get());
  QHash<const TPanelElem*, TPiezaVista> piezas;
  piezas.reserve(std::max<qsizetype>(k.Piezas.size(), static_cast<qsizetype>(elems.size())));
  for (size_t i = 0; i < elems.size(); ++i) {
    const TPanelElem* e = elems[i].get();
    auto it = k.Piezas.find(e);
    if (it == k.Piezas.end()) {
      const TPanelElem* viejo = i < k.Orden.size() ? k.Orden[i] : nullptr;
      if (!viejo || vivas.contains(viejo))
        continue;
      it = k.Piezas.find(viejo);
      if (it == k.Piezas.end())
        continue;
      MueveLecturas(it->Lecturas, viejo, e);
    }
    piezas.insert(e, std::move(*it));
    k.Piezas.erase(it);
  }
  for (auto it = k.Piezas.begin(); it != k.Piezas.end(); ++it)
    piezas.insert(it.key(), std::move(*it));
  k.Piezas = std::move(piezas);
}

void TPanelVista::MueveLecturas(std::vector<TLecturaVista>& lecturas, const TPanelElem* de, const TPanelElem* a)
{
  // What a picture read of its own part (pressed, guard, turns), read of another part.
  QString suya, mia;
  for (TLecturaVista& l : lecturas) {
    if (l.Elem == de)
      l.Elem = a;
    if (l.Que == TLecturaVista::Pasos) {
      if (suya.isEmpty()) {
        suya = Clave(de, QString());
        mia = Clave(a, QString());
      }
      if (l.Clave.startsWith(suya))
        l.Clave = mia + l.Clave.mid(suya.size());
    }
  }
}

// ---- drawing the pictures --------------------------------------------------------------

void TPanelVista::PintaPieza(const TPanelElem& e, TPiezaVista& p, qreal dpr)
{
  TCacheVista& c = *FCache;
  c.Bytes -= BytesDe(p.Imagen);
  p.Imagen = QImage();
  p.Caja = QRect();
  p.Tipo = e.Tipo;
  p.Attr = e.Attr.Entradas();
  p.Rect = e.Rect();
  p.Huella = HuellaGemela(p.Tipo, p.Rect.size(), p.Attr);
  p.Dibujada = true;
  p.Fuera = false;
  p.Vacia = false;
  p.Uso = ++c.Reloj;

  const QRect control(QPoint(0, 0), size() * dpr);
  const double X = p.Rect.x(), Y = p.Rect.y(), W = p.Rect.width(), H = p.Rect.height();
  // Room for what painters draw around a part: a lamp's glow or a knob's shadow, captions and
  // labels, a guard's cover, a frame's title and its line. Should a picture still touch its
  // edge, it is drawn again with far more room.
  const bool rotulos = !e.S(QStringLiteral("label")).isEmpty() || !e.S(QStringLiteral("labels")).isEmpty();
  const bool tapa = e.B(QStringLiteral("guard"), false);
  const double borde = 0.25 * std::min(W, H) + 4 + std::max(0, e.I(QStringLiteral("line"), 0)) / 2.0;
  double margenX = std::max(rotulos ? 34.0 : 0.0, borde);
  double margenY = std::max(rotulos || tapa ? 16.0 : 0.0, borde);
  for (int intento = 0; intento < 2; ++intento) {
    const QRectF caja(X - margenX, Y - margenY, W + 2 * margenX, H + 2 * margenY);
    const QRect disp = EnDispositivo(caja, dpr).intersected(control);
    p.Lecturas.clear();
    p.Alcance = caja;
    if (disp.isEmpty()) {
      p.Fuera = true;
      return;
    }
    QImage lienzo(disp.size(), QImage::Format_ARGB32_Premultiplied);
    lienzo.fill(0);
    {
      QPainter q(&lienzo);
      q.setRenderHints(kHints);
      // Exactly the screen transform, moved by whole device pixels: edges fall on the same
      // fractions of a pixel as they would when drawn directly.
      q.translate(-disp.x(), -disp.y());
      q.scale(dpr, dpr);
      q.translate(FOx, FOy);
      q.scale(FEsc, FEsc);
      FGrabando = &p.Lecturas;
      q.save();
      try {
        DibujaElem(q, e);
      } catch (...) {
        // As on screen: what was drawn before the fault stays.
      }
      q.restore();
      FGrabando = nullptr;
      // In the editor the part's outline goes with it: it moves with the picture.
      if (FEditando)
        DibujaContorno(q, p.Rect);
    }
    const QRect vis = CajaVisible(lienzo);
    const bool alBorde = !vis.isEmpty() && ((vis.left() == 0 && disp.left() > 0) || (vis.top() == 0 && disp.top() > 0) ||
                                            (vis.right() == lienzo.width() - 1 && disp.right() < control.right()) ||
                                            (vis.bottom() == lienzo.height() - 1 && disp.bottom() < control.bottom()));
    if (alBorde && intento == 0) {
      margenX = 4 * margenX + 40 + std::max(W, H);
      margenY = 4 * margenY + 40 + std::max(W, H);
      continue;
    }
    if (vis.isEmpty()) {
      p.Vacia = disp == EnDispositivo(caja, dpr);
      return;
    }
    p.Imagen = vis == lienzo.rect() ? lienzo : lienzo.copy(vis);
    p.Caja = vis.translated(disp.topLeft());
    p.Origen = p.Rect.topLeft();
    p.CajaOrigen = p.Caja;
    c.Bytes += BytesDe(p.Imagen);
    return;
  }
}

QRect TPanelVista::EnDispositivo(const QRectF& caja, qreal dpr) const
{
  const double f = FEsc * dpr;
  return QRectF(FOx * dpr + caja.x() * f, FOy * dpr + caja.y() * f, caja.width() * f, caja.height() * f).toAlignedRect();
}

void TPanelVista::ColocaEnFondo()
{
  // A part that reads nothing live can go into the background only when no part drawn over
  // the background before it in the list overlaps it: the order of drawing must not change.
  // The boxes of the parts drawn over it so far are kept by cells of the control, so a part is
  // only compared with those that share a cell with it (a panel of hundreds of live parts).
  TCacheVista& c = *FCache;
  // In the editor the background is the plate alone.
  if (c.Editando) {
    for (TPiezaVista& p : c.Piezas)
      p.EnFondo = false;
    return;
  }
  constexpr int kCelda = 64;
  const int columnas = std::max(1, (c.Tam.width() * static_cast<int>(std::ceil(c.Dpr)) + kCelda - 1) / kCelda);
  const int filas = std::max(1, (c.Tam.height() * static_cast<int>(std::ceil(c.Dpr)) + kCelda - 1) / kCelda);
  std::vector<std::vector<QRect>> celdas(static_cast<size_t>(columnas * filas));
  // The cells a box touches, boxes beyond the control in the cells of its edges.
  auto recorre = [&](const QRect& r, const auto& haz) {
    const int x0 = std::clamp(r.left() / kCelda, 0, columnas - 1), x1 = std::clamp(r.right() / kCelda, 0, columnas - 1);
    const int y0 = std::clamp(r.top() / kCelda, 0, filas - 1), y1 = std::clamp(r.bottom() / kCelda, 0, filas - 1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (!haz(celdas[static_cast<size_t>(y * columnas + x)]))
          return false;
    return true;
  };
  for (const auto& e : FPanel->Elems) {
    TPiezaVista& p = c.Piezas[e.get()];
    bool fondo = p.Estatica() && !p.Caja.isEmpty();
    if (fondo)
      fondo = recorre(p.Caja, [&p](const std::vector<QRect>& celda) {
        return std::none_of(celda.begin(), celda.end(), [&p](const QRect& r) { return r.intersects(p.Caja); });
      });
    if (!fondo && !p.Caja.isEmpty())
      recorre(p.Caja, [&p](std::vector<QRect>& celda) {
        celda.push_back(p.Caja);
        return true;
      });
    p.EnFondo = fondo;
  }
}

void TPanelVista::RecomponeFondo(const QRegion& zona, qreal dpr)
{
  TCacheVista& c = *FCache;
  if (c.Fondo.isNull())
    // Opaque (the plate's colour is painted first everywhere): copied to the screen, not blended.
    c.Fondo = QImage(size() * dpr, QImage::Format_RGB32);
  // A control laid out to nothing has nothing to paint on.
  if (c.Fondo.isNull())
    return;
  QPainter q(&c.Fondo);
  q.setClipRegion(zona);
  q.fillRect(c.Fondo.rect(), clVistaFondo);
  q.save();
  q.setRenderHints(kHints);
  q.scale(dpr, dpr);
  q.translate(FOx, FOy);
  q.scale(FEsc, FEsc);
  DibujaFondo(q);
  q.restore();
  for (const auto& e : FPanel->Elems) {
    TPiezaVista& p = c.Piezas[e.get()];
    if (!p.EnFondo || !zona.intersects(p.Caja))
      continue;
    if (p.Imagen.isNull())
      PintaPieza(*e, p, dpr);
    p.Uso = ++c.Reloj;
    q.drawImage(p.Caja.topLeft(), p.Imagen);
  }
}

void TPanelVista::Recorta()
{
  TCacheVista& c = *FCache;
  if (c.Bytes <= c.Limite)
    return;
  std::vector<TPiezaVista*> usadas;
  for (TPiezaVista& p : c.Piezas)
    if (!p.Imagen.isNull())
      usadas.push_back(&p);
  std::sort(usadas.begin(), usadas.end(), [](const TPiezaVista* a, const TPiezaVista* b) { return a->Uso < b->Uso; });
  for (TPiezaVista* p : usadas) {
    if (c.Bytes <= c.Limite)
      break;
    // The part keeps what it read and where it lies, so a change is still seen and repainted;
    // only its pixels go, to be drawn again when next needed.
    c.Bytes -= BytesDe(p->Imagen);
    p->Imagen = QImage();
  }
}

// ---- paint -------------------------------------------------------------------------------

void TPanelVista::DibujaConCache(QPainter& g, const QRegion& zona)
{
  if (!FPanel) {
    g.fillRect(QRectF(0, 0, width(), height()), clVistaFondo);
    return;
  }
  const qreal dpr = g.device()->devicePixelRatio();
  const QRegion cambiado = Sincroniza(dpr);
  // A change found now outside the zone being painted gets its own repaint.
  const QRegion fuera = cambiado.subtracted(zona);
  if (!fuera.isEmpty() && g.device() == this)
    update(fuera);

  TCacheVista& c = *FCache;
  const QRegion zonaDisp = ADispositivo(zona, dpr);
  for (const QRect& r : c.Fondo.isNull() ? QRegion() : zona) {
    if (dpr == 1)
      g.drawImage(r.topLeft(), c.Fondo, r);
    else
      g.drawImage(QRectF(r), c.Fondo, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
  }
  for (const auto& e : FPanel->Elems) {
    TPiezaVista& p = c.Piezas[e.get()];
    if (p.EnFondo || p.Caja.isEmpty() || !zonaDisp.intersects(p.Caja))
      continue;
    if (p.Imagen.isNull())
      PintaPieza(*e, p, dpr);
    if (p.Imagen.isNull())
      continue;
    p.Uso = ++c.Reloj;
    if (dpr == 1)
      g.drawImage(p.Caja.topLeft(), p.Imagen);
    else
      g.drawImage(QRectF(p.Caja.x() / dpr, p.Caja.y() / dpr, p.Caja.width() / dpr, p.Caja.height() / dpr), p.Imagen,
                  QRectF(p.Imagen.rect()));
  }
  if (FEditando) {
    g.save();
    // Hairlines are drawn far faster with a clip than without one (Qt 6.4's raster engine).
    if (!g.hasClipping())
      g.setClipRect(zona.boundingRect());
    g.setRenderHints(kHints);
    g.translate(FOx, FOy);
    g.scale(FEsc, FEsc);
    const QRect b = zona.boundingRect();
    const QRectF enPanel(APanel(b.topLeft()), APanel(QPointF(b.right() + 1, b.bottom() + 1)));
    DibujaEdicion(g, &enPanel);
    g.restore();
  }
  Recorta();
}
