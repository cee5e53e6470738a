#include "uPanelVista.h"

#include "uPanelCache.h"
#include "uPanelPrimitivas.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

TPanelVista::TPanelVista(QWidget* owner) : QWidget(owner) {
    OlvidaCache();
    // Every pixel is painted, so Qt need not clear the backing store first; the backing store
    // itself is the double buffer.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Fingers on a touch screen reach the pointer controller one by one (uPanelVistaToque.cpp).
    setAttribute(Qt::WA_AcceptTouchEvents);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, clVistaFondo);
    setPalette(pal);
    setAutoFillBackground(false);
}

TPanelVista::~TPanelVista() = default;

// ---- properties ----------------------------------------------------------------------

void TPanelVista::PonPanel(TPanelDef* p) {
    SueltaPulsado();
    FControl.PonPanel(p);
    PanelSoltado();
    FEncima = nullptr;
    OlvidaCache();
    AjustaEscala();
    update();
}

void TPanelVista::RehacePanel(const std::function<void()>& Cambio) {
    TPanelDef* const p = Panel();
    // The pictures only compare the old parts' addresses, never reach them: they may be freed.
    // While the panel is away the view holds an empty set, never none.
    std::unique_ptr<TCachePanel> dibujos = std::move(FCache);
    OlvidaCache();
    struct TDevuelve {
        TPanelVista* V;
        TPanelDef* P;
        std::unique_ptr<TCachePanel>& D;
        ~TDevuelve() {
            V->PonPanel(P);
            V->FCache = std::move(D);
            V->FCache->Releva();
            V->FCache->Recorta();
        }
    } devuelve{this, p, dibujos};
    PonPanel(nullptr);
    Cambio();
}

void TPanelVista::PonTarjeta(TTarjetaEmu* t) {
    FControl.PonTarjeta(t);
    OlvidaCache();
    update();
}

void TPanelVista::PonEditando(bool b) {
    SueltaPulsado();
    FControl.PonEditando(b);
    PanelSoltado();
    // The pictures know whether they were drawn for editing: switching on again keeps them.
    update();
}

void TPanelVista::OlvidaImagenes() {
    FControl.OlvidaImagenes();
    OlvidaCache();
    update();
}

void TPanelVista::Refresca() {
    OlvidaCache();
    AjustaEscala();
    update();
}

qint32 TPanelVista::Pasos(const TPanelElem* e, const QString& sufijo) const {
    return FControl.Estado().Pasos.value(TEstadoPanel::Clave(e, sufijo), 0);
}

// ---- fit -----------------------------------------------------------------------------

void TPanelVista::AjustaEscala() {
    const TPanelDef* panel = Panel();
    if (!panel) return;
    const float cw = static_cast<float>(width()), ch = static_cast<float>(height());
    const float A = static_cast<float>(panel->Ancho()), B = static_cast<float>(panel->Alto());
    if (FLlena) {
        FEsc = std::clamp(std::min(ch / B, cw / A), 0.05f, 16.0f);
        FOx = (cw - A * FEsc) / 2;
        FOy = (ch - B * FEsc) / 2;
        return;
    }
    FEsc = std::clamp(std::min((ch - 16) / B, (cw - 16) / A), 0.2f, 3.0f);
    FOx = (cw - A * FEsc) / 2;
    FOy = std::min((ch - B * FEsc) / 2, 8.0f);
}

void TPanelVista::PonLlena(bool b) {
    if (b == FLlena) return;
    FLlena = b;
    AjustaEscala();
    update();
}

QPointF TPanelVista::APanel(const QPointF& raton) const {
    return QPointF((static_cast<float>(raton.x()) - FOx) / FEsc,
                   (static_cast<float>(raton.y()) - FOy) / FEsc);
}

void TPanelVista::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    AjustaEscala();
    update();
}

// ---- part pictures -------------------------------------------------------------------

void TPanelVista::PonUsaCache(bool b) {
    // The pictures stay: each remembers what it was drawn from, so switching back finds out by
    // itself which of them are still good.
    FUsaCache = b;
    update();
}

void TPanelVista::PonLimiteCache(qint64 bytes) {
    FCache->PonLimite(bytes);
}

qint64 TPanelVista::BytesCache() const {
    return FCache->Bytes();
}

void TPanelVista::OlvidaCache() {
    const qint64 limite = FCache ? FCache->Limite() : -1;
    FCache = std::make_unique<TCachePanel>(FControl.Estado());
    if (limite >= 0) FCache->PonLimite(limite);
}

TEncuadre TPanelVista::Encuadre(qreal dpr) const {
    TEncuadre v;
    v.Tam = size();
    v.Dpr = dpr;
    v.Esc = FEsc;
    v.Ox = FOx;
    v.Oy = FOy;
    return v;
}

QRect TPanelVista::RectVigente(const TPanelElem& e) const {
    return FUsaCache ? FCache->RectVigente(e) : e.Rect();
}

QRegion TPanelVista::Cambios() {
    if (!Panel()) return FCache->Valida() ? QRegion(rect()) : QRegion();
    return FCache->Sincroniza(Encuadre(FCache->Valida() ? FCache->Dpr() : devicePixelRatio()));
}

void TPanelVista::ActualizaCambios() {
    if (!Panel() || !FUsaCache) {
        update();
        return;
    }
    const QRegion z = Cambios();
    if (!z.isEmpty()) update(z);
}

// ---- paint sequence ------------------------------------------------------------------

void TPanelVista::paintEvent(QPaintEvent* ev) {
    QPainter g(this);
    if (FUsaCache)
        DibujaConCache(g, ev->region());
    else
        DibujaDirecto(g);
}

void TPanelVista::Dibuja(QPainter& g) {
    Dibuja(g, QRegion(rect()));
}

void TPanelVista::Dibuja(QPainter& g, const QRegion& zona) {
    if (!FUsaCache) {
        DibujaDirecto(g);
        return;
    }
    g.save();
    if (zona != QRegion(rect())) g.setClipRegion(zona);
    DibujaConCache(g, zona);
    g.restore();
}

void TPanelVista::DibujaDirecto(QPainter& g) {
    g.fillRect(QRectF(0, 0, width(), height()), clVistaFondo);
    if (!Panel()) return;
    g.save();
    if (!g.hasClipping()) g.setClipRect(rect());
    g.setRenderHints(kHintsPanel);
    g.translate(FOx, FOy);
    g.scale(FEsc, FEsc);
    DibujaPanel(g, FControl.Estado());
    if (Editando()) DibujaEncima(g, nullptr);
    g.restore();
}

void TPanelVista::DibujaConCache(QPainter& g, const QRegion& zona) {
    if (!Panel()) {
        g.fillRect(QRectF(0, 0, width(), height()), clVistaFondo);
        return;
    }
    const qreal dpr = g.device()->devicePixelRatio();
    const QRegion cambiado = FCache->Sincroniza(Encuadre(dpr));
    // A change found now outside the zone being painted gets its own repaint.
    const QRegion fuera = cambiado.subtracted(zona);
    if (!fuera.isEmpty() && g.device() == this) update(fuera);
    FCache->Dibuja(g, zona);
    if (Editando()) {
        g.save();
        // Hairlines are drawn far faster with a clip than without one (Qt 6.4's raster engine).
        if (!g.hasClipping()) g.setClipRect(zona.boundingRect());
        g.setRenderHints(kHintsPanel);
        g.translate(FOx, FOy);
        g.scale(FEsc, FEsc);
        const QRect b = zona.boundingRect();
        const QRectF enPanel(APanel(b.topLeft()), APanel(QPointF(b.right() + 1, b.bottom() + 1)));
        DibujaEncima(g, &enPanel);
        g.restore();
    }
    FCache->Recorta();
}
