#include "uPanelVista.h"

#include "uPanelCatalogo.h"
#include "uPanelVistaCache.h"
#include "uPanelVistaPrimitivas.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPaintEvent>
#include <QRegularExpression>

#include <algorithm>

TPanelVista::TPanelVista(QWidget* owner) : QWidget(owner)
{
  OlvidaCache();
  // Every pixel is painted, so Qt need not clear the backing store first; the backing store
  // itself is the double buffer.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAcceptDrops(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, clVistaFondo);
  setPalette(pal);
  setAutoFillBackground(false);
}

TPanelVista::~TPanelVista() = default;

// ---- properties ----------------------------------------------------------------------

void TPanelVista::PonPanel(TPanelDef* p)
{
  SueltaPulsado();
  FPanel = p;
  FSel = -1;
  FSeleccion.clear();
  FEncima = nullptr;
  FPot = nullptr;
  FTapas.clear();
  FPasos.clear();
  FImagenes.clear();
  OlvidaCache();
  AjustaEscala();
  update();
}

void TPanelVista::RehacePanel(const std::function<void()>& Cambio)
{
  TPanelDef* const p = FPanel;
  // The pictures only compare the old parts' addresses, never reach them: they may be freed.
  // While the panel is away the view holds an empty set, never none.
  std::unique_ptr<TCacheVista> dibujos = std::move(FCache);
  OlvidaCache();
  struct TDevuelve {
    TPanelVista* V;
    TPanelDef* P;
    std::unique_ptr<TCacheVista>& D;
    ~TDevuelve()
    {
      V->PonPanel(P);
      V->FCache = std::move(D);
      V->Releva();
      V->Recorta();
    }
  } devuelve{this, p, dibujos};
  PonPanel(nullptr);
  Cambio();
}

void TPanelVista::PonTarjeta(TTarjetaEmu* t)
{
  FTarjeta = t;
  OlvidaCache();
  update();
}

void TPanelVista::PonEditando(bool b)
{
  SueltaPulsado();
  FEditando = b;
  FSel = -1;
  FSeleccion.clear();
  // The pictures know whether they were drawn for editing: switching on again keeps them.
  update();
}

void TPanelVista::PonSel(qint32 i)
{
  PonSeleccion(i >= 0 ? QList<qint32>{i} : QList<qint32>(), i);
}

void TPanelVista::PonRejilla(qint32 g)
{
  FRejilla = g;
  update();
}

TPanelElem* TPanelVista::Seleccionado() const
{
  if (!FPanel || FSel < 0 || FSel >= static_cast<qint32>(FPanel->Elems.size()))
    return nullptr;
  return FPanel->Elems[static_cast<size_t>(FSel)].get();
}

void TPanelVista::OlvidaImagenes()
{
  FImagenes.clear();
  OlvidaCache();
  update();
}

void TPanelVista::Refresca()
{
  OlvidaCache();
  AjustaEscala();
  update();
}

qint32 TPanelVista::Pasos(const TPanelElem* e, const QString& sufijo) const
{
  const QString clave = Clave(e, sufijo);
  const qint32 v = FPasos.value(clave, 0);
  if (FGrabando)
    FGrabando->push_back({TLectura::Pasos, 0, v, clave, QString()});
  return v;
}

bool TPanelVista::EsPulsado(const TPanelElem* e) const
{
  const bool v = FPulsado == e;
  if (FGrabando)
    FGrabando->push_back({TLectura::Pulsado, 0, v, QString(), QString(), e});
  return v;
}

bool TPanelVista::Tapa(const TPanelElem* e) const
{
  const bool v = FTapas.contains(e);
  if (FGrabando)
    FGrabando->push_back({TLectura::Tapa, 0, v, QString(), QString(), e});
  return v;
}

QString TPanelVista::Clave(const TPanelElem* e, const QString& sufijo)
{
  // Parts keep their address while they are in the panel, and turn counts die with the panel.
  return QString::number(reinterpret_cast<quintptr>(e), 16) + sufijo;
}

bool TPanelVista::EnPanel(const TPanelElem* e) const
{
  if (!FPanel || !e)
    return false;
  return std::any_of(FPanel->Elems.begin(), FPanel->Elems.end(),
                     [e](const std::unique_ptr<TPanelElem>& x) { return x.get() == e; });
}

// ---- fit -----------------------------------------------------------------------------

void TPanelVista::AjustaEscala()
{
  // A scale chosen with the wheel stays until the host asks for the fit again.
  if (!FPanel || FZoomLibre)
    return;
  const float cw = static_cast<float>(width()), ch = static_cast<float>(height());
  const float A = static_cast<float>(FPanel->Ancho()), B = static_cast<float>(FPanel->Alto());
  FEsc = std::clamp(std::min((ch - 16) / B, (cw - 16) / A), 0.2f, 3.0f);
  FOx = (cw - A * FEsc) / 2;
  FOy = std::min((ch - B * FEsc) / 2, 8.0f);
}

QPointF TPanelVista::APanel(const QPointF& raton) const
{
  return QPointF((static_cast<float>(raton.x()) - FOx) / FEsc, (static_cast<float>(raton.y()) - FOy) / FEsc);
}

void TPanelVista::resizeEvent(QResizeEvent* e)
{
  QWidget::resizeEvent(e);
  AjustaEscala();
  update();
}

// ---- card readers --------------------------------------------------------------------

// Every reader notes what it read while a part is drawn into its picture: the picture stays
// good for as long as each of those reads would give the same answer.

bool TPanelVista::Entrada(qint32 n) const
{
  const bool v = FTarjeta && n >= 0 && n < MaxEntradas && FTarjeta->Entradas[static_cast<size_t>(n)] != 0;
  if (FGrabando)
    FGrabando->push_back({TLectura::Entrada, n, v});
  return v;
}

bool TPanelVista::Salida(qint32 n) const
{
  const bool v = FTarjeta && n >= 0 && n < MaxSalidas && FTarjeta->Salidas[static_cast<size_t>(n)] > 0;
  if (FGrabando)
    FGrabando->push_back({TLectura::Salida, n, v});
  return v;
}

qint32 TPanelVista::Digito(qint32 n) const
{
  const qint32 v = !FTarjeta || n < 0 || n >= MaxDigitos ? -1 : FTarjeta->Digitos[static_cast<size_t>(n)];
  if (FGrabando)
    FGrabando->push_back({TLectura::Digito, n, v});
  return v;
}

qint32 TPanelVista::Analogico(qint32 canal) const
{
  const qint32 v = !FTarjeta || canal < 1 || canal > MaxAnalog ? 0 : FTarjeta->Analog[static_cast<size_t>(canal)];
  if (FGrabando)
    FGrabando->push_back({TLectura::Analogico, canal, v});
  return v;
}

qint32 TPanelVista::PosicionSelector(const QList<qint32>& entradas) const
{
  for (qint32 i = 0; i < entradas.size(); ++i)
    if (Entrada(entradas[i]))
      return i;
  for (qint32 i = 0; i < entradas.size(); ++i)
    if (entradas[i] < 0)
      return i;
  return 0;
}

// ---- paint sequence ------------------------------------------------------------------

void TPanelVista::paintEvent(QPaintEvent* ev)
{
  QPainter g(this);
  if (FUsaCache)
    DibujaConCache(g, ev->region());
  else
    DibujaDirecto(g);
}

void TPanelVista::Dibuja(QPainter& g)
{
  Dibuja(g, QRegion(rect()));
}

void TPanelVista::Dibuja(QPainter& g, const QRegion& zona)
{
  if (!FUsaCache) {
    DibujaDirecto(g);
    return;
  }
  g.save();
  if (zona != QRegion(rect()))
    g.setClipRegion(zona);
  DibujaConCache(g, zona);
  g.restore();
}

void TPanelVista::DibujaDirecto(QPainter& g)
{
  g.fillRect(QRectF(0, 0, width(), height()), clVistaFondo);
  if (!FPanel)
    return;
  g.save();
  if (!g.hasClipping())
    g.setClipRect(rect());
  g.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  g.translate(FOx, FOy);
  g.scale(FEsc, FEsc);
  DibujaFondo(g);
  for (const auto& e : FPanel->Elems) {
    g.save();
    try {
      DibujaElem(g, *e);
    } catch (...) {
      // One broken part must not blank the whole panel.
    }
    g.restore();
    if (FEditando)
      DibujaContorno(g, e->Rect());
  }
  if (FEditando)
    DibujaEdicion(g);
  g.restore();
}

void TPanelVista::DibujaElem(QPainter& g, const TPanelElem& e)
{
  const QString& t = e.Tipo;
  if (t == QLatin1String(KDisplay))
    DibujaDisplay(g, e);
  else if (t == QLatin1String(KLamp))
    DibujaLampara(g, e);
  else if (t == QLatin1String(KButton))
    DibujaBoton(g, e);
  else if (t == QLatin1String(KSwitch))
    DibujaSwitch(g, e);
  else if (t == QLatin1String(KSelector))
    DibujaSelector(g, e);
  else if (t == QLatin1String(KEncoder) || t == QLatin1String(KDualEncoder))
    DibujaEncoder(g, e);
  else if (t == QLatin1String(KPot))
    DibujaPot(g, e);
  else if (t == QLatin1String(KGauge))
    DibujaGauge(g, e);
  else if (t == QLatin1String(KText))
    DibujaTexto(g, e);
  else if (t == QLatin1String(KFrame))
    DibujaMarco(g, e);
  else if (t == QLatin1String(KImage))
    DibujaImagen(g, e);
  else if (FEditando)
    EscribeTexto(g, QLatin1Char('<') + t + QLatin1Char('>'), QColor(0xFF, 0, 0), e.X(), e.Y(), e.W(), e.H(),
                 10, false, 1, 255);
}

// ---- pictures ------------------------------------------------------------------------

QString TPanelVista::RutaImagen(const QString& fichero) const
{
  QString ruta = fichero;
  // Panels are often made on Windows; their backslashes are separators everywhere.
  ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
  static const QRegularExpression unidad(QStringLiteral("^[A-Za-z]:"));
  const bool conUnidad = unidad.match(ruta).hasMatch() || ruta.startsWith(QLatin1String("//"));
  // A rooted path names its own place; only a plain relative name hangs off the panel's folder.
  const bool absoluta = conUnidad || QDir::isAbsolutePath(ruta);
  if (!ruta.isEmpty() && FPanel && !absoluta && !FPanel->Fichero.isEmpty())
    ruta = QFileInfo(FPanel->Fichero).absolutePath() + QLatin1Char('/') + ruta;
  return ruta;
}

const QImage& TPanelVista::Imagen(const QString& ruta)
{
  auto it = FImagenes.find(ruta);
  if (it == FImagenes.end()) {
    QImage img;
    if (QFileInfo::exists(ruta)) {
      QImageReader lector(ruta);
      lector.setAutoTransform(true);
      if (!lector.read(&img))
        img = QImage();
    }
    it = FImagenes.insert(ruta, img);
  }
  return it.value();
}
