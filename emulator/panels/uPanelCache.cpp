// Part pictures of a panel. A cockpit panel holds dozens of knobs whose vector drawing costs far
// more than copying their pixels, and between two ticks almost nothing on it changes. So every
// part is drawn once into a picture aligned on whole device pixels, with the same transform it
// would have on screen; the painters note every piece of live state they read, and a picture is
// drawn again only when one of those reads would now answer otherwise, the part's attributes
// changed, or the scale, size or panel changed. Parts that read nothing live, together with the
// plate, make one background picture; in the editor, where parts move by the hundred and each
// move would recompose it, the plate alone.
//
// This file finds out what changed and which pictures are still good; uPanelCachePiezas.cpp
// draws the pictures and the background.

#include "uPanelCache.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// An attribute "x" or "y" (its name, any case, before the first "=").
bool EsPosicion(const QString& a) {
    return !a.isEmpty() && (a.size() == 1 || a[1] == QLatin1Char('=')) &&
           (a[0] == QLatin1Char('x') || a[0] == QLatin1Char('X') || a[0] == QLatin1Char('y') ||
            a[0] == QLatin1Char('Y'));
}

// The same attributes but for "x" and "y": the part only moved.
bool SoloPosicion(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (!EsPosicion(a[i]) || !EsPosicion(b[i]) || a[i][0].toLower() != b[i][0].toLower()) return false;
    }
    return true;
}

// Where a picture drawn for a part at `origen` (lying at `cajaOrigen`, device pixels) lies for the
// same part at `a`, to the nearest device pixel; f is device pixels per panel unit.
QRect CajaMovida(const QRect& cajaOrigen, const QPoint& origen, const QPoint& a, double f) {
    return cajaOrigen.translated(qRound((a.x() - origen.x()) * f), qRound((a.y() - origen.y()) * f));
}

// The union of rectangles, joined in halves: each union costs in the rectangles of both sides.
QRegion Union(const QRect* r, size_t n) {
    if (n == 0) return QRegion();
    if (n == 1) return QRegion(*r);
    return Union(r, n / 2).united(Union(r + n / 2, n - n / 2));
}

QRegion Union(const std::vector<QRect>& r) {
    return Union(r.data(), r.size());
}

// Past this many changed rectangles one repaint of everything is cheaper than their union.
constexpr int kMaxZonas = 160;

QRect ALogico(const QRect& r, qreal dpr) {
    if (dpr == 1) return r;
    return QRectF(r.x() / dpr, r.y() / dpr, r.width() / dpr, r.height() / dpr).toAlignedRect();
}

QRegion ALogico(const QRegion& z, qreal dpr) {
    if (dpr == 1) return z;
    QRegion r;
    for (const QRect& c : z)
        r += ALogico(c, dpr);
    return r;
}

bool TodasVigentes(const TEstadoPanel& s, const std::vector<TLecturaVista>& lecturas) {
    return std::all_of(lecturas.begin(), lecturas.end(),
                       [&s](const TLecturaVista& l) { return s.Vigente(l); });
}

} // namespace

// Unions of many rectangles cost; a full rebuild repaints everything anyway. The screen and the
// background keep count apart: when every part moves, the screen is repainted whole, but of the
// background only what its own parts covered and now cover.
struct TCachePanel::TZonas {
    std::vector<QRect> Sucio, FondoSucio;
    int N = 0, NFondo = 0;
    bool Todo = false, FondoTodo = false;

    void Marca(const QRect& r) { Agrega(Sucio, N, Todo, r); }
    void MarcaFondo(const QRect& r) { Agrega(FondoSucio, NFondo, FondoTodo, r); }

private:
    static void Agrega(std::vector<QRect>& z, int& n, bool& lleno, const QRect& r) {
        if (lleno || r.isEmpty()) return;
        if (++n > kMaxZonas) {
            lleno = true;
            return;
        }
        z.push_back(r);
    }
};

size_t TCachePanel::HuellaGemela(const QString& tipo, const QSize& t, const QStringList& attr) {
    // What a part's picture depends on besides where it lies: its kind, size and attributes but
    // x and y. Two parts that only lie elsewhere draw the same picture, moved.
    size_t h = qHashMulti(0, tipo, t.width(), t.height());
    for (const QString& a : attr)
        if (!EsPosicion(a)) h = qHashMulti(h, a);
    return h;
}

void TCachePanel::PonLimite(qint64 bytes) {
    FLimite = std::max<qint64>(bytes, 0);
    Recorta();
}

// ---- what changed ----------------------------------------------------------------------

bool TCachePanel::ClaveCambiada(const TEncuadre& v) const {
    return !FValida || FPanel != FS.Panel || FPanelAttr != FS.Panel->Attr.Entradas() ||
           FFichero != FS.Panel->Fichero || FV.Tam != v.Tam || FV.Dpr != v.Dpr || FV.Esc != v.Esc ||
           FV.Ox != v.Ox || FV.Oy != v.Oy || FEditando != FS.Editando || FTarjeta != FS.Tarjeta;
}

void TCachePanel::EmpiezaDeNuevo(const TEncuadre& v) {
    FPiezas.clear();
    FOrden.clear();
    FFondo = QImage();
    FBytes = 0;
    FReloj = 0;
    FValida = true;
    FPanel = FS.Panel;
    FPanelAttr = FS.Panel->Attr.Entradas();
    FFichero = FS.Panel->Fichero;
    FV = v;
    FEditando = FS.Editando;
    FTarjeta = FS.Tarjeta;
}

QRect TCachePanel::RectVigente(const TPanelElem& e) const {
    if (FValida && FPanel == FS.Panel) {
        const auto it = FPiezas.constFind(&e);
        if (it != FPiezas.constEnd() && it->Dibujada) return it->Rect;
    }
    return e.Rect();
}

QRect TCachePanel::CajaEdicion(const QRect& r) const {
    // The dashed selection frame 2 units out, its pen and the resize handle of 8 pixels.
    const qreal dpr = FV.Dpr;
    const QRectF f(FV.Ox + (r.x() - 2) * FV.Esc, FV.Oy + (r.y() - 2) * FV.Esc, (r.width() + 4) * FV.Esc,
                   (r.height() + 4) * FV.Esc);
    const int m = static_cast<int>(std::ceil(6 * dpr));
    return QRectF(f.x() * dpr, f.y() * dpr, f.width() * dpr, f.height() * dpr)
        .toAlignedRect()
        .adjusted(-m, -m, m, m);
}

QRegion TCachePanel::Sincroniza(const TEncuadre& v) {
    TZonas z;
    if (ClaveCambiada(v)) {
        EmpiezaDeNuevo(v);
        z.Todo = true;
    }
    if (RevisaPiezas(z)) RehaceOrden(z);
    // What to repaint: the background where it changed, then what the screen shows.
    if ((FFondo.isNull() || z.FondoTodo) && !FV.Tam.isEmpty())
        RecomponeFondo(QRegion(Superficie()));
    else if (!z.FondoSucio.empty())
        RecomponeFondo(Union(z.FondoSucio));
    Recorta();
    const QRect control(QPoint(0, 0), FV.Tam);
    return z.Todo ? QRegion(control) : ALogico(Union(z.Sucio), FV.Dpr).intersected(control);
}

bool TCachePanel::RevisaPiezas(TZonas& z) {
    // Every part against its picture: moved, edited, or reading otherwise now. True when the order
    // of the parts, a part's place or what lies in the background may have changed.
    const qreal dpr = FV.Dpr;
    const QRect control = Superficie();
    const QRect dentro = control.adjusted(1, 1, -1, -1);
    // A part's selection outline and handle in the editor (not worked out once the screen is
    // repainted whole).
    auto marcaEdicion = [&](const TPiezaVista& p) {
        if (FS.Editando && !z.Todo) z.Marca(CajaEdicion(p.Rect));
    };
    // What a part's picture covers, where it was drawn or where it goes.
    auto marcaPieza = [&](const TPiezaVista& p) {
        z.Marca(p.Caja);
        marcaEdicion(p);
        if (p.EnFondo) z.MarcaFondo(p.Caja);
    };
    const TListaElems& elems = FS.Panel->Elems;
    bool estructura = FOrden.size() != elems.size();
    for (size_t i = 0; i < elems.size(); ++i) {
        const TPanelElem* e = elems[i].get();
        if (i >= FOrden.size() || FOrden[i] != e) estructura = true;
        auto it = FPiezas.find(e);
        if (it == FPiezas.end()) {
            estructura = true;
            FPiezas.insert(e, TPiezaVista());
            continue;
        }
        TPiezaVista& p = *it;
        if (!p.Dibujada) continue;
        if (p.Tipo != e->Tipo || p.Attr != e->Attr.Entradas()) {
            const QRect r = e->Rect();
            const bool soloMovida =
                p.Tipo == e->Tipo && r.size() == p.Rect.size() && SoloPosicion(p.Attr, e->Attr.Entradas());
            if (soloMovida && !p.Imagen.isNull() && dentro.contains(p.CajaOrigen)) {
                // Only moved: a picture none of which the surface's edges cut off when it was drawn
                // moves with its part, to the nearest device pixel, wherever it goes (what falls
                // outside the surface now is simply not seen).
                marcaPieza(p);
                p.Caja = CajaMovida(p.CajaOrigen, p.Origen, r.topLeft(), FV.Esc * dpr);
                p.Rect = r;
                p.Attr = e->Attr.Entradas();
                marcaPieza(p);
                estructura = true;
                continue;
            }
            const QRectF alcance = p.Alcance.translated(r.topLeft() - p.Rect.topLeft());
            // Drew nothing anywhere, nothing cutting it off, or drew nothing for it lay outside the
            // surface and still does (a large panel arranged in a small view): nothing to draw where
            // it goes either, only its selection outline to follow.
            if (soloMovida && (p.Vacia || (p.Fuera && !EnDispositivo(alcance).intersects(control)))) {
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
        if (!TodasVigentes(FS, p.Lecturas)) {
            const QRect antes = p.Caja;
            PintaPieza(*e, p);
            z.Marca(antes);
            z.Marca(p.Caja);
            // Grown (a lamp's glow): parts after it that it now reaches may have to leave the
            // background, which lies under every live part.
            if (!antes.contains(p.Caja)) estructura = true;
        }
    }
    return estructura;
}

bool TCachePanel::Gemela(const TPiezaVista& p) const {
    // A picture another part that looks exactly like it may take: whole, and still good.
    return p.Dibujada && !p.Imagen.isNull() && Superficie().adjusted(1, 1, -1, -1).contains(p.CajaOrigen) &&
           TodasVigentes(FS, p.Lecturas);
}

bool TCachePanel::TomaGemela(const QMultiHash<size_t, const TPanelElem*>& gemelas, const TPanelElem* e,
                             TPiezaVista& p) {
    // The twin's picture for part e, if it is cut by nothing there and what the twin read (of its
    // own part: pressed, guard, turns, read again of e) still holds.
    if (gemelas.isEmpty()) return false;
    const QRect r = e->Rect();
    const size_t huella = HuellaGemela(e->Tipo, r.size(), e->Attr.Entradas());
    const auto [desde, hasta] = gemelas.equal_range(huella);
    for (auto it = desde; it != hasta; ++it) {
        const TPanelElem* suyo = it.value();
        const TPiezaVista& g = *FPiezas.constFind(suyo);
        if (g.Tipo != e->Tipo || g.Rect.size() != r.size() || !SoloPosicion(g.Attr, e->Attr.Entradas()))
            continue;
        const QRect caja = CajaMovida(g.CajaOrigen, g.Origen, r.topLeft(), FV.Esc * FV.Dpr);
        std::vector<TLecturaVista> lecturas = g.Lecturas;
        MueveLecturas(lecturas, suyo, e);
        if (!TodasVigentes(FS, lecturas)) return false;
        FBytes -= BytesDe(p.Imagen);
        p.Tipo = e->Tipo;
        p.Attr = e->Attr.Entradas();
        p.Rect = r;
        p.Huella = huella;
        p.Lecturas = std::move(lecturas);
        p.Dibujada = true;
        p.Fuera = false;
        p.Vacia = false;
        p.Uso = ++FReloj;
        p.Imagen = g.Imagen;
        p.Caja = caja;
        p.Origen = g.Origen;
        p.CajaOrigen = g.CajaOrigen;
        p.Alcance = g.Alcance.translated(r.topLeft() - g.Rect.topLeft());
        FBytes += BytesDe(p.Imagen);
        return true;
    }
    return false;
}

void TCachePanel::RehaceOrden(TZonas& z) {
    // Parts came, went, moved or grew: new pictures for the parts that have none, the places of
    // the parts gone, and again which parts go into the background.
    const TListaElems& elems = FS.Panel->Elems;
    // New parts that look exactly like a drawn one (pasted, duplicated, every part again after an
    // undo rebuilt the panel, a row of equal switches) take its picture instead of being drawn:
    // parts on their way out count too, so they leave only after the new ones are done.
    QMultiHash<size_t, const TPanelElem*> gemelas;
    const bool hayNuevas = std::any_of(elems.begin(), elems.end(), [this](const auto& e) {
        const auto it = FPiezas.constFind(e.get());
        return it == FPiezas.cend() || !it->Dibujada;
    });
    if (hayNuevas)
        for (auto it = FPiezas.cbegin(); it != FPiezas.cend(); ++it)
            if (Gemela(*it)) gemelas.insert(it->Huella, it.key());
    // Per part: 0 was drawn over the background, 1 was in it, 2 has a new picture.
    std::vector<quint8> antes;
    antes.reserve(elems.size());
    for (const auto& e : elems) {
        TPiezaVista& p = FPiezas[e.get()];
        if (!p.Dibujada) {
            if (!TomaGemela(gemelas, e.get(), p)) {
                PintaPieza(*e, p);
                if (Gemela(p)) gemelas.insert(p.Huella, e.get());
            }
            z.Marca(p.Caja);
            if (FS.Editando && !z.Todo) z.Marca(CajaEdicion(p.Rect));
            antes.push_back(2);
        } else {
            antes.push_back(p.EnFondo ? 1 : 0);
        }
    }
    QuitaIdas(z);
    ColocaEnFondo();
    for (size_t i = 0; i < elems.size(); ++i) {
        const TPiezaVista& p = FPiezas[elems[i].get()];
        if (antes[i] == 2 ? p.EnFondo : p.EnFondo != (antes[i] == 1)) z.MarcaFondo(p.Caja);
    }
    FOrden.clear();
    for (const auto& e : elems)
        FOrden.push_back(e.get());
}

void TCachePanel::QuitaIdas(TZonas& z) {
    // Parts no longer in the panel leave their place to what lies under them (every part in it
    // has its entry by now: any more are of parts gone).
    const TListaElems& elems = FS.Panel->Elems;
    if (FPiezas.size() <= static_cast<qsizetype>(elems.size())) return;
    QSet<const TPanelElem*> vivas;
    vivas.reserve(static_cast<qsizetype>(elems.size()));
    for (const auto& e : elems)
        vivas.insert(e.get());
    for (auto it = FPiezas.begin(); it != FPiezas.end();) {
        if (vivas.contains(it.key())) {
            ++it;
            continue;
        }
        z.Marca(it->Caja);
        if (FS.Editando && !z.Todo) z.Marca(CajaEdicion(it->Rect));
        if (it->EnFondo) z.MarcaFondo(it->Caja);
        FBytes -= BytesDe(it->Imagen);
        it = FPiezas.erase(it);
    }
}

void TCachePanel::Releva() {
    // The panel was rebuilt in place (from its text, by an undo or redo): a new part where a part
    // now gone stood in the list takes over that part's picture and reads, checked at the next
    // repaint as after any change; mostly the same part again, in the same place. A part gone with
    // no heir stays under its old address, so that its place is repainted.
    if (!FS.Panel || !FValida || FPanel != FS.Panel) return;
    const auto& elems = FS.Panel->Elems;
    QSet<const TPanelElem*> vivas;
    vivas.reserve(static_cast<qsizetype>(elems.size()));
    for (const auto& e : elems)
        vivas.insert(e.get());
    QHash<const TPanelElem*, TPiezaVista> piezas;
    piezas.reserve(std::max<qsizetype>(FPiezas.size(), static_cast<qsizetype>(elems.size())));
    for (size_t i = 0; i < elems.size(); ++i) {
        const TPanelElem* e = elems[i].get();
        auto it = FPiezas.find(e);
        if (it == FPiezas.end()) {
            const TPanelElem* viejo = i < FOrden.size() ? FOrden[i] : nullptr;
            if (!viejo || vivas.contains(viejo)) continue;
            it = FPiezas.find(viejo);
            if (it == FPiezas.end()) continue;
            MueveLecturas(it->Lecturas, viejo, e);
        }
        piezas.insert(e, std::move(*it));
        FPiezas.erase(it);
    }
    for (auto it = FPiezas.begin(); it != FPiezas.end(); ++it)
        piezas.insert(it.key(), std::move(*it));
    FPiezas = std::move(piezas);
}

void TCachePanel::MueveLecturas(std::vector<TLecturaVista>& lecturas, const TPanelElem* de,
                                const TPanelElem* a) {
    // What a picture read of its own part (pressed, guard, turns), read of another part.
    QString suya, mia;
    for (TLecturaVista& l : lecturas) {
        if (l.Elem == de) l.Elem = a;
        if (l.Que == TLecturaVista::Pasos) {
            if (suya.isEmpty()) {
                suya = TEstadoPanel::Clave(de, QString());
                mia = TEstadoPanel::Clave(a, QString());
            }
            if (l.Clave.startsWith(suya)) l.Clave = mia + l.Clave.mid(suya.size());
        }
    }
}
