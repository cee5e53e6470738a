// Drawing the part pictures of a panel and the background they lie on, and copying them onto
// the surface (what is drawn again and when is worked out in uPanelCache.cpp).

#include "uPanelCache.h"
#include "uPanelPintores.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The smallest rectangle holding every pixel that is not fully transparent.
QRect CajaVisible(const QImage& img) {
    const int w = img.width(), h = img.height();
    int arriba = -1, abajo = -1, izq = w, der = -1;
    for (int y = 0; y < h; ++y) {
        const quint32* fila = reinterpret_cast<const quint32*>(img.constScanLine(y));
        int a = 0;
        while (a < w && fila[a] == 0)
            ++a;
        if (a == w) continue;
        int b = w - 1;
        while (fila[b] == 0)
            --b;
        if (arriba < 0) arriba = y;
        abajo = y;
        izq = std::min(izq, a);
        der = std::max(der, b);
    }
    return arriba < 0 ? QRect() : QRect(QPoint(izq, arriba), QPoint(der, abajo));
}

QRegion ADispositivo(const QRegion& z, qreal dpr) {
    if (dpr == 1) return z;
    QRegion r;
    for (const QRect& c : z)
        r += QRectF(c.x() * dpr, c.y() * dpr, c.width() * dpr, c.height() * dpr).toAlignedRect();
    return r;
}

} // namespace

void TCachePanel::PintaPieza(const TPanelElem& e, TPiezaVista& p) {
    const qreal dpr = FV.Dpr;
    FBytes -= BytesDe(p.Imagen);
    p.Imagen = QImage();
    p.Caja = QRect();
    p.Tipo = e.Tipo;
    p.Attr = e.Attr.Entradas();
    p.Rect = e.Rect();
    p.Huella = HuellaGemela(p.Tipo, p.Rect.size(), p.Attr);
    p.Dibujada = true;
    p.Fuera = false;
    p.Vacia = false;
    p.Uso = ++FReloj;

    const QRect control = Superficie();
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
        const QRect disp = EnDispositivo(caja).intersected(control);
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
            q.setRenderHints(kHintsPanel);
            // Exactly the screen transform, moved by whole device pixels: edges fall on the same
            // fractions of a pixel as they would when drawn directly.
            q.translate(-disp.x(), -disp.y());
            q.scale(dpr, dpr);
            q.translate(FV.Ox, FV.Oy);
            q.scale(FV.Esc, FV.Esc);
            FS.Grabando = &p.Lecturas;
            q.save();
            try {
                DibujaElem(q, e, FS);
            } catch (...) {
                // As on screen: what was drawn before the fault stays.
            }
            q.restore();
            FS.Grabando = nullptr;
            // In the editor the part's outline goes with it: it moves with the picture.
            if (FS.Editando) DibujaContorno(q, p.Rect);
        }
        const QRect vis = CajaVisible(lienzo);
        const bool alBorde =
            !vis.isEmpty() && ((vis.left() == 0 && disp.left() > 0) || (vis.top() == 0 && disp.top() > 0) ||
                               (vis.right() == lienzo.width() - 1 && disp.right() < control.right()) ||
                               (vis.bottom() == lienzo.height() - 1 && disp.bottom() < control.bottom()));
        if (alBorde && intento == 0) {
            margenX = 4 * margenX + 40 + std::max(W, H);
            margenY = 4 * margenY + 40 + std::max(W, H);
            continue;
        }
        if (vis.isEmpty()) {
            p.Vacia = disp == EnDispositivo(caja);
            return;
        }
        p.Imagen = vis == lienzo.rect() ? lienzo : lienzo.copy(vis);
        p.Caja = vis.translated(disp.topLeft());
        p.Origen = p.Rect.topLeft();
        p.CajaOrigen = p.Caja;
        FBytes += BytesDe(p.Imagen);
        return;
    }
}

QRect TCachePanel::EnDispositivo(const QRectF& caja) const {
    const double dpr = FV.Dpr, f = FV.Esc * dpr;
    return QRectF(FV.Ox * dpr + caja.x() * f, FV.Oy * dpr + caja.y() * f, caja.width() * f, caja.height() * f)
        .toAlignedRect();
}

QRect TCachePanel::Superficie() const {
    return QRect(QPoint(0, 0), FV.Tam * FV.Dpr);
}

void TCachePanel::ColocaEnFondo() {
    // A part that reads nothing live can go into the background only when no part drawn over
    // the background before it in the list overlaps it: the order of drawing must not change.
    // The boxes of the parts drawn over it so far are kept by cells of the control, so a part is
    // only compared with those that share a cell with it (a panel of hundreds of live parts).
    // In the editor the background is the plate alone.
    if (FEditando) {
        for (TPiezaVista& p : FPiezas)
            p.EnFondo = false;
        return;
    }
    constexpr int kCelda = 64;
    const int columnas =
        std::max(1, (FV.Tam.width() * static_cast<int>(std::ceil(FV.Dpr)) + kCelda - 1) / kCelda);
    const int filas =
        std::max(1, (FV.Tam.height() * static_cast<int>(std::ceil(FV.Dpr)) + kCelda - 1) / kCelda);
    std::vector<std::vector<QRect>> celdas(static_cast<size_t>(columnas * filas));
    // The cells a box touches, boxes beyond the control in the cells of its edges.
    auto recorre = [&](const QRect& r, const auto& haz) {
        const int x0 = std::clamp(r.left() / kCelda, 0, columnas - 1),
                  x1 = std::clamp(r.right() / kCelda, 0, columnas - 1);
        const int y0 = std::clamp(r.top() / kCelda, 0, filas - 1),
                  y1 = std::clamp(r.bottom() / kCelda, 0, filas - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (!haz(celdas[static_cast<size_t>(y * columnas + x)])) return false;
        return true;
    };
    for (const auto& e : FS.Panel->Elems) {
        TPiezaVista& p = FPiezas[e.get()];
        bool fondo = p.Estatica() && !p.Caja.isEmpty();
        if (fondo)
            fondo = recorre(p.Caja, [&p](const std::vector<QRect>& celda) {
                return std::none_of(celda.begin(), celda.end(),
                                    [&p](const QRect& r) { return r.intersects(p.Caja); });
            });
        if (!fondo && !p.Caja.isEmpty())
            recorre(p.Caja, [&p](std::vector<QRect>& celda) {
                celda.push_back(p.Caja);
                return true;
            });
        p.EnFondo = fondo;
    }
}

void TCachePanel::RecomponeFondo(const QRegion& zona) {
    const qreal dpr = FV.Dpr;
    if (FFondo.isNull())
        // Opaque (the plate's colour is painted first everywhere): copied to the screen, not blended.
        FFondo = QImage(FV.Tam * dpr, QImage::Format_RGB32);
    // A surface laid out to nothing has nothing to paint on.
    if (FFondo.isNull()) return;
    QPainter q(&FFondo);
    q.setClipRegion(zona);
    q.fillRect(FFondo.rect(), clVistaFondo);
    q.save();
    q.setRenderHints(kHintsPanel);
    q.scale(dpr, dpr);
    q.translate(FV.Ox, FV.Oy);
    q.scale(FV.Esc, FV.Esc);
    DibujaFondo(q, *FS.Panel);
    q.restore();
    for (const auto& e : FS.Panel->Elems) {
        TPiezaVista& p = FPiezas[e.get()];
        if (!p.EnFondo || !zona.intersects(p.Caja)) continue;
        if (p.Imagen.isNull()) PintaPieza(*e, p);
        p.Uso = ++FReloj;
        q.drawImage(p.Caja.topLeft(), p.Imagen);
    }
}

void TCachePanel::Recorta() {
    if (FBytes <= FLimite) return;
    std::vector<TPiezaVista*> usadas;
    for (TPiezaVista& p : FPiezas)
        if (!p.Imagen.isNull()) usadas.push_back(&p);
    std::sort(usadas.begin(), usadas.end(),
              [](const TPiezaVista* a, const TPiezaVista* b) { return a->Uso < b->Uso; });
    for (TPiezaVista* p : usadas) {
        if (FBytes <= FLimite) break;
        // The part keeps what it read and where it lies, so a change is still seen and repainted;
        // only its pixels go, to be drawn again when next needed.
        FBytes -= BytesDe(p->Imagen);
        p->Imagen = QImage();
    }
}

// ---- onto the surface --------------------------------------------------------------------

void TCachePanel::Dibuja(QPainter& g, const QRegion& zona) {
    const qreal dpr = FV.Dpr;
    const QRegion zonaDisp = ADispositivo(zona, dpr);
    for (const QRect& r : FFondo.isNull() ? QRegion() : zona) {
        if (dpr == 1)
            g.drawImage(r.topLeft(), FFondo, r);
        else
            g.drawImage(QRectF(r), FFondo,
                        QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    }
    for (const auto& e : FS.Panel->Elems) {
        TPiezaVista& p = FPiezas[e.get()];
        if (p.EnFondo || p.Caja.isEmpty() || !zonaDisp.intersects(p.Caja)) continue;
        if (p.Imagen.isNull()) PintaPieza(*e, p);
        if (p.Imagen.isNull()) continue;
        p.Uso = ++FReloj;
        if (dpr == 1)
            g.drawImage(p.Caja.topLeft(), p.Imagen);
        else
            g.drawImage(
                QRectF(p.Caja.x() / dpr, p.Caja.y() / dpr, p.Caja.width() / dpr, p.Caja.height() / dpr),
                p.Imagen, QRectF(p.Imagen.rect()));
    }
}
