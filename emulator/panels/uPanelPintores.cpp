// The paint sequence of a panel, and the painters of the plate, displays, lamps, push buttons
// and switches.

#include "uPanelPintores.h"

#include "uPanelCatalogo.h"
#include "uPanelPrimitivas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// kBlanco serves for button captions and the bright marks on switches, kRotulo for the captions of
// lamps and switches.
const QColor kBlanco(0xE8, 0xED, 0xF2);
const QColor kRotulo(0xB8, 0xC2, 0xCC);

// The point of a segment after leaning the digit forwards.
QPointF Inclina(double x, double y, double base) {
    // The shift grows with the height above base and y stays as it is: a point on the base line
    // does not move, one 50 units above it goes 3 to the right.
    return QPointF(x + 0.06 * (base - y), y);
}

} // namespace

void DibujaFondo(QPainter& g, const TPanelDef& panel) {
    const double A = panel.Ancho(), B = panel.Alto();
    const QColor c = panel.Fondo();
    const QPainterPath placa = CaminoRedondeado(0, 0, A, B, 10);
    DegradaCamino(g, placa, Aclara(c, 0.07), 0, 0, A, B, Oscurece(c, 0.12));
    TrazaCamino(g, placa, Oscurece(c, 0.6), 255, 3);
    // Only the word "no", in any case, leaves the screws out; any other value draws them.
    if (panel.Attr.Valor(QStringLiteral("screws")).compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
        return;
    const QPointF tornillos[4] = {{14, 14}, {A - 14, 14}, {14, B - 14}, {A - 14, B - 14}};
    for (const QPointF& t : tornillos) {
        CirculoDegradado(g, Aclara(c, 0.2), Oscurece(c, 0.5), t.x(), t.y(), 5);
        Linea(g, Oscurece(c, 0.7), 255, t.x() - 3, t.y() - 1.5, t.x() + 3, t.y() + 1.5, 1.3);
    }
}

void DibujaDisplay(QPainter& g, const TPanelElem& e, const TEstadoPanel& s) {
    const double X = e.X(), Y = e.Y(), W = e.W(), H = e.H();
    // Window and its opaque edge as two fills: the edge's outer shape, then the window inside it.
    BordeRedondeado(g, X, Y, W, H, 3, QColor(0x1A, 0x1E, 0x22), 1.5);
    // The inset is half the width of the edge (1.5 here), so the fill starts where the edge ends.
    // The text lamp (1.2 and -0.6) and the buttons pair their numbers the same way.
    RellenaCamino(g, CaminoDesplazado(X, Y, W, H, 3, -0.75), QColor(0x08, 0x0A, 0x0C), 255);

    const QList<qint32> pos = ListaEnteros(e.S(QStringLiteral("digits")));
    // A display without digits is just its window; going on would also divide by n = 0 for the
    // cell width.
    if (pos.isEmpty()) return;
    const QColor k = e.C(QStringLiteral("color"), QColor(0xFF, 0xB0, 0x00));
    QColor encendido = k, apagado = k;
    // Unlit segments are painted in the same colour at 16 of 255, so they show as a faint ghost of
    // the full digit.
    apagado.setAlpha(16);

    // Every measure of a digit derives from the window. For W = 200, H = 50 and 4 digits: pad is
    // 7, celda 46.5, dh 36, seg the smaller of 20.16 and 34.41, and t about 3.6. With many digits
    // in a narrow window the 0.74 * celda limit wins and keeps neighbours apart.
    const int n = static_cast<int>(pos.size());
    const double pad = 0.14 * H;
    const double celda = (W - 2 * pad) / n;
    const double dh = H - 2 * pad;
    const double top = Y + pad;
    const double seg = std::min(0.56 * dh, 0.74 * celda);
    const double t = 0.18 * seg;
    const double h2 = t / 2;
    const double base = top + dh;

    QString textoPuntos = e.S(QStringLiteral("dots"));
    textoPuntos.remove(QLatin1Char(' '));
    // Splitting an empty text would give one empty item, and the list would then count as having
    // dots and draw a dim one beside each digit.
    const QStringList puntos = textoPuntos.isEmpty() ? QStringList() : textoPuntos.split(QLatin1Char(','));

    g.setPen(Qt::NoPen);
    for (int p = 0; p < n; ++p) {
        const double centro = X + pad + p * celda + celda / 2;
        const double lx = centro - seg / 2;
        // A negative position asks the state for nothing and takes the fixed value 10.
        const qint32 v = pos[p] < 0 ? 10 : s.Digito(pos[p]);
        const int bits = SegmentosDigito(v);

        // The segments of a digit are gathered in two paths, lit and unlit, so each digit takes
        // two fills whatever it shows.
        QPainterPath lit, unlit;
        // A hexagon with pointed ends around the centre line y0; its bit in the mask decides which
        // path it joins. The vertical one does the same around x0.
        auto horizontal = [&](int bit, double y0) {
            const double xa = lx + 0.55 * t, xb = lx + seg - 0.55 * t;
            QPolygonF poly{Inclina(xa, y0, base),           Inclina(xa + h2, y0 - h2, base),
                           Inclina(xb - h2, y0 - h2, base), Inclina(xb, y0, base),
                           Inclina(xb - h2, y0 + h2, base), Inclina(xa + h2, y0 + h2, base)};
            (bits & bit ? lit : unlit).addPolygon(poly);
        };
        auto vertical = [&](int bit, double x0, double ya, double yb) {
            QPolygonF poly{Inclina(x0, ya, base),           Inclina(x0 + h2, ya + h2, base),
                           Inclina(x0 + h2, yb - h2, base), Inclina(x0, yb, base),
                           Inclina(x0 - h2, yb - h2, base), Inclina(x0 - h2, ya + h2, base)};
            (bits & bit ? lit : unlit).addPolygon(poly);
        };
        const double izq = lx + t / 2, der = lx + seg - t / 2;
        // The 0.55 and 0.1 factors leave a thin gap between neighbouring hexagons. They must not
        // overlap: a path fills by the odd-even rule by default, which would leave a shared area
        // unpainted.
        const double arriba1 = top + 0.55 * t, arriba2 = top + dh / 2 - 0.1 * t;
        const double abajo1 = top + dh / 2 + 0.1 * t, abajo2 = top + dh - 0.55 * t;
        // The first argument is the segment's bit in the mask: a mask of 6 (2 + 4) lights b and c,
        // the two strokes on the right.
        horizontal(1, top + t / 2);          // a
        vertical(2, der, arriba1, arriba2);  // b
        vertical(4, der, abajo1, abajo2);    // c
        horizontal(8, top + dh - t / 2);     // d
        vertical(16, izq, abajo1, abajo2);   // e
        vertical(32, izq, arriba1, arriba2); // f
        horizontal(64, top + dh / 2);        // g
        g.fillPath(unlit, apagado);
        g.fillPath(lit, encendido);

        bool punto = false;
        // Each item is "place:source", where the place counts digits from 0 and the source is "on"
        // or an output number. With "0:on,2:5" the first digit's dot is lit all the time and the
        // third's follows output 5.
        for (const QString& item : puntos) {
            const qsizetype dos = item.indexOf(QLatin1Char(':'));
            bool esta = false;
            // toInt gives 0 for text that is not a number, which would pass for the first digit;
            // esta rules that out, and is read only after toInt has set it.
            if (dos < 0 || item.left(dos).toInt(&esta) != p || !esta) continue;
            const QString que = item.mid(dos + 1);
            bool ok = false;
            const qint32 salida = que.toInt(&ok);
            if (que.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0 || (ok && s.Salida(salida)))
                punto = true;
        }
        // Once the part lists any dots, every digit gets one, dim where it is not lit.
        if (punto || !puntos.isEmpty()) {
            const double d = 0.9 * t;
            g.setBrush(punto ? encendido : apagado);
            g.drawEllipse(QRectF(lx + seg + 0.15 * t, top + dh - d, d, d));
        }
    }
}

void DibujaLampara(QPainter& g, const TPanelElem& e, const TEstadoPanel& s) {
    const double X = e.X(), Y = e.Y(), W = e.W(), H = e.H(), cx = X + W / 2, cy = Y + H / 2;
    const bool on = s.Salida(e.I(QStringLiteral("output"), -1));
    const QColor k = e.C(QStringLiteral("color"), QColor(0x00, 0xFF, 0x00));
    const QString estilo = e.S(QStringLiteral("style"), QStringLiteral("round")).toLower();
    const QString rotulo = e.S(QStringLiteral("label"));

    // "text" lights the caption itself, "bar" and "rect" are the same shape, and any other style
    // is drawn as a round lamp.
    if (estilo == QLatin1String("text")) {
        const QPainterPath ventana = CaminoRedondeado(X, Y, W, H, 2);
        BordeRedondeado(g, X, Y, W, H, 2, QColor(0x20, 0x22, 0x26), 1.2);
        RellenaCamino(g, CaminoDesplazado(X, Y, W, H, 2, -0.6), QColor(0x0A, 0x0C, 0x0E), 255);
        const double tam = TamanoTexto(rotulo, W - 4, H, 0.55);
        if (on) {
            EscribeTexto(g, rotulo, k, X, Y, W, H, tam, true, 1, 255);
            TrazaCamino(g, ventana, k, 70, 1);
        } else {
            EscribeTexto(g, rotulo, k, X, Y, W, H, tam, true, 1, 35);
        }
    } else if (estilo == QLatin1String("bar") || estilo == QLatin1String("rect")) {
        RellenaCamino(g, CaminoRedondeado(X, Y, W, H, std::min(W, H) / 3), on ? k : Oscurece(k, 0.8), 255);
        EscribeTexto(g, rotulo, kRotulo, X - 20, Y + H, W + 40, 12, 9, false, 1, 255);
    } else {
        const double R = std::min(W, H) / 2;
        if (on) {
            // Painted from back to front: halo, disc, highlight. For a 20 by 20 lamp R is 10, so
            // the halo has radius 14.5 and reaches past the part's rectangle.
            Circulo(g, k, 45, cx, cy, 1.45 * R);
            Circulo(g, k, 255, cx, cy, R);
            Circulo(g, QColor(0xFF, 0xFF, 0xFF), 140, cx - 0.3 * R, cy - 0.3 * R, 0.35 * R);
        } else {
            DiscoConAro(g, QColor(0x10, 0x12, 0x14), 1, cx, cy, R);
            // The lower bound keeps the radius from going negative on a very small lamp.
            Circulo(g, Oscurece(k, 0.78), 255, cx, cy, std::max(R - 0.5, 0.0));
        }
        EscribeTexto(g, rotulo, kRotulo, X - 30, Y + H + 1, W + 60, 12, 9, false, 1, 255);
    }
}

void DibujaBoton(QPainter& g, const TPanelElem& e, const TEstadoPanel& s) {
    const double X = e.X(), Y = e.Y(), W = e.W(), H = e.H(), cx = X + W / 2;
    // Drawn down while the state reports it pressed, or, for a latching button, as long as its
    // input is on.
    const bool pulsado = s.EsPulsado(&e) ||
                         (e.B(QStringLiteral("latch"), false) && s.Entrada(e.I(QStringLiteral("input"), -1)));
    const bool luz = s.Salida(e.I(QStringLiteral("led"), -1));
    const QColor k = e.C(QStringLiteral("ledcolor"), QColor(0x00, 0xFF, 0x00));
    const QString estilo = e.S(QStringLiteral("style"), QStringLiteral("airbus")).toLower();
    const QString estiloLuz = e.S(QStringLiteral("ledstyle"), QStringLiteral("bar")).toLower();
    const QString rotulo = e.S(QStringLiteral("label"));
    // A pressed button is drawn one unit lower. The face, light and caption use gy; the guard
    // further down uses Y, so it stays put.
    const double gy = pulsado ? Y + 1 : Y;

    if (estilo == QLatin1String("round")) {
        const double R = std::min(W, H) / 2, cy = gy + H / 2;
        // The light shows as a ring: the cap drawn next covers the middle up to 0.78 of R.
        Circulo(g, luz ? k : QColor(0x18, 0x1C, 0x20), 255, cx, cy, R);
        CirculoDegradado(g, pulsado ? QColor(0x34, 0x3A, 0x40) : QColor(0x50, 0x58, 0x60),
                         QColor(0x24, 0x2A, 0x30), cx, cy, 0.78 * R);
        EscribeTexto(g, rotulo, kBlanco, X - 20, gy + H, W + 40, 14, 10, false, 1, 255);
        return;
    }
    if (estilo == QLatin1String("key")) {
        BordeRedondeado(g, X, gy, W, H, 3, QColor(0x58, 0x5C, 0x60), 1);
        const QPainterPath tecla = CaminoDesplazado(X, gy, W, H, 3, -0.5);
        if (pulsado)
            DegradaCamino(g, tecla, QColor(0x9E, 0xA4, 0xA8), X, gy, W, H, QColor(0x86, 0x8C, 0x90));
        else
            DegradaCamino(g, tecla, QColor(0xD2, 0xD8, 0xDC), X, gy, W, H, QColor(0xAA, 0xB0, 0xB4));
        EscribeTexto(g, rotulo, QColor(0x18, 0x1C, 0x20), X, gy, W, H,
                     std::min(14.0, TamanoTexto(rotulo, W - 4, H, 0.42)), true, 1, 255);
        return;
    }

    // Any style other than "round" and "key" comes here; "boeing" differs from the rest only in
    // this base colour.
    QColor base = estilo == QLatin1String("boeing") ? QColor(0x22, 0x28, 0x30) : QColor(0x34, 0x3A, 0x40);
    if (pulsado) base = Oscurece(base, 0.25);
    BordeRedondeado(g, X, gy, W, H, 4, QColor(0x15, 0x19, 0x1D), 1.5);
    DegradaCamino(g, CaminoDesplazado(X, gy, W, H, 4, -0.75), Aclara(base, 0.12), X, gy, W, H,
                  Oscurece(base, 0.2));

    const double tamCara = std::min(13.0, TamanoTexto(rotulo, W - 6, H, 0.3));
    // The order of these tests matters: "face" comes before the check for an empty led, so such a
    // button keeps its grey lettering even with no light bound. For the other light styles an
    // empty led means no lamp is drawn and the caption has the whole face.
    if (estiloLuz == QLatin1String("face")) {
        QColor letra(0x90, 0x9A, 0xA4);
        if (luz) {
            RellenaCamino(g, CaminoRedondeado(X + 3, gy + 3, W - 6, H - 6, 3), k, 70);
            letra = Aclara(k, 0.3);
        }
        EscribeTexto(g, rotulo, letra, X, gy, W, H, tamCara, true, 1, 255);
    } else if (e.S(QStringLiteral("led")).isEmpty()) {
        EscribeTexto(g, rotulo, kBlanco, X, gy, W, H, tamCara, true, 1, 255);
    } else if (estiloLuz == QLatin1String("dot")) {
        Circulo(g, luz ? k : Oscurece(k, 0.8), 255, X + 7, gy + 7, 3);
        EscribeTexto(g, rotulo, kBlanco, X, gy, W, H, tamCara, true, 1, 255);
    } else {
        // With W = 60 and H = 50 the bar is 33.6 by 6 and lies 7 units below the top, ending at
        // 13; the caption's area starts at 15, so the two do not meet. On low buttons the bar
        // keeps a height of 4.
        const double bh = std::max(0.12 * H, 4.0), bw = 0.56 * W;
        RellenaCamino(g, CaminoRedondeado(X + (W - bw) / 2, gy + 0.14 * H, bw, bh, bh / 2),
                      luz ? k : Oscurece(k, 0.82), 255);
        EscribeTexto(g, rotulo, kBlanco, X, gy + 0.3 * H, W, 0.7 * H,
                     std::min(13.0, TamanoTexto(rotulo, W - 6, 0.7 * H, 0.4)), true, 1, 255);
    }

    // Drawn last so that it lies over the finished button. While Tapa is false the cover is a
    // see-through sheet reaching 4 units past each side; once true, only a strip 8 units high
    // remains above the button.
    if (e.B(QStringLiteral("guard"), false)) {
        const QColor gc = e.C(QStringLiteral("guardcolor"), QColor(0xB0, 0x30, 0x30));
        if (!s.Tapa(&e)) {
            const QPainterPath tapaGuarda = CaminoRedondeado(X - 4, Y - 4, W + 8, H + 8, 6);
            RellenaCamino(g, tapaGuarda, gc, 120);
            TrazaCamino(g, tapaGuarda, Oscurece(gc, 0.4), 255, 2);
        } else {
            RellenaCamino(g, CaminoRedondeado(X - 4, Y - 12, W + 8, 8, 3), gc, 200);
        }
    }
}

void DibujaSwitch(QPainter& g, const TPanelElem& e, const TEstadoPanel& est) {
    const double X = e.X(), Y = e.Y(), W = e.W(), H = e.H(), cx = X + W / 2, cy = Y + H / 2;
    const qint32 e1 = e.I(QStringLiteral("input"), -1), e2 = e.I(QStringLiteral("input2"), -1);
    // s is 1 for up, -1 for down and 0 for the centre. With one input there is no centre, and
    // invert swaps the ends: input on with invert set gives -1. With two inputs the first wins if
    // both are on, and invert is not consulted.
    int s;
    if (e2 < 0)
        s = (est.Entrada(e1) != e.B(QStringLiteral("invert"), false)) ? 1 : -1;
    else
        s = est.Entrada(e1) ? 1 : est.Entrada(e2) ? -1 : 0;
    const QString estilo = e.S(QStringLiteral("style"), QStringLiteral("toggle")).toLower();
    const QString textoRotulos = e.S(QStringLiteral("labels"));
    const QStringList rotulos = textoRotulos.isEmpty() ? QStringList() : textoRotulos.split(QLatin1Char('|'));
    // A label missing from the list is simply not drawn, so "labels" may hold fewer entries than
    // the switch has positions.
    auto rotulo = [&](int i, double x, double y, double w, double h) {
        if (i < rotulos.size()) EscribeTexto(g, rotulos[i], kRotulo, x, y, w, h, 9, false, 1, 255);
    };

    if (estilo == QLatin1String("knob")) {
        const double R = std::min(W, H) / 2 * 0.72;
        Mando(g, QColor(0x30, 0x34, 0x38), 0, cx, cy, R);
        Raya(g, kBlanco, cx, cy, 0.1 * R, 0.95 * R, s <= 0 ? -45 : 45, std::max(0.18 * R, 2.0));
        // The two label areas meet at the centre line and reach 30 units past the part on either
        // side: entry 0 on the left, entry 1 on the right.
        rotulo(0, X - 30, Y + H - 12, W / 2 + 30, 14);
        rotulo(1, cx, Y + H - 12, W / 2 + 30, 14);
    } else if (estilo == QLatin1String("rocker")) {
        RellenaCamino(g, CaminoRedondeado(X, Y, W, H, 3), QColor(0x16, 0x1A, 0x1E), 255);
        // The raised half is H / 2 high and set in by 2, so it passes the middle slightly: with H
        // = 40 the upper one spans 2 to 22 and the lower one 18 to 38.
        const QPainterPath mitad = s > 0 ? CaminoRedondeado(X + 2, Y + 2, W - 4, H / 2, 2)
                                         : CaminoRedondeado(X + 2, Y + H / 2 - 2, W - 4, H / 2, 2);
        DegradaCamino(g, mitad, QColor(0x50, 0x58, 0x60), X, Y, W, H, QColor(0x28, 0x30, 0x38));
        rotulo(1, X - 20, Y - 14, W + 40, 13);
        rotulo(0, X - 20, Y + H + 1, W + 40, 13);
    } else {
        // The base has to fit both ways: with W = 30 and H = 60 the limit is 30, the smaller of 36
        // and 30, and R is 9.3. The lever length depends on the height alone, here 21.6.
        const double R = std::min(0.6 * H, W) / 2 * 0.62;
        DiscoConAro(g, QColor(0x18, 0x1C, 0x20), 1, cx, cy, R);
        CirculoDegradadoDentro(g, QColor(0x80, 0x88, 0x90), QColor(0x30, 0x38, 0x40), cx, cy, R, 1);
        const double b = std::max(0.55 * R, 4.0), largo = 0.36 * H;
        // At the centre the lever points at the viewer and is only a disc; otherwise it runs up or
        // down from the centre, with y growing downwards.
        if (s == 0) {
            Circulo(g, kBlanco, 255, cx, cy, 0.85 * b);
        } else {
            const double fin = s > 0 ? cy - largo : cy + largo;
            Linea(g, QColor(0xD0, 0xD4, 0xD8), 255, cx, cy, cx, fin, b);
            Circulo(g, kBlanco, 255, cx, fin, 0.75 * b);
        }
        // The entries are numbered differently for the two kinds: with one input, "OFF|ON" puts
        // entry 1 above and entry 0 below; with two inputs, entry 0 goes above and entry 2 below.
        rotulo(e2 < 0 ? 1 : 0, X - 20, Y - 13, W + 40, 13);
        rotulo(e2 < 0 ? 0 : 2, X - 20, Y + H, W + 40, 13);
    }
}

void DibujaContorno(QPainter& g, const QRect& r) {
    // A part's outline in the editor, a device pixel wide, drawn right after the part (the parts
    // after it cover it as they cover the part).
    g.save();
    const QTransform aPixeles = PixelesDe(g);
    QList<QRect> trazos;
    Marco(trazos, aPixeles, QRectF(r));
    // The strips are already whole device pixels: smoothing would blur them into their neighbours,
    // and a pen would make them wider.
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0xFF, 0xFF, 0xFF, 50));
    g.drawRects(trazos.constData(), static_cast<int>(trazos.size()));
    g.restore();
}

// Chooses the painter by the part's type name. A type not known here is shown as its name in red
// while editing and leaves nothing on the panel otherwise.
void DibujaElem(QPainter& g, const TPanelElem& e, const TEstadoPanel& s) {
    const QString& t = e.Tipo;
    if (t == QLatin1String(KDisplay))
        DibujaDisplay(g, e, s);
    else if (t == QLatin1String(KLamp))
        DibujaLampara(g, e, s);
    else if (t == QLatin1String(KButton))
        DibujaBoton(g, e, s);
    else if (t == QLatin1String(KSwitch))
        DibujaSwitch(g, e, s);
    else if (t == QLatin1String(KSelector))
        DibujaSelector(g, e, s);
    else if (t == QLatin1String(KEncoder) || t == QLatin1String(KDualEncoder))
        DibujaEncoder(g, e, s);
    else if (t == QLatin1String(KPot))
        DibujaPot(g, e, s);
    else if (t == QLatin1String(KGauge))
        DibujaGauge(g, e, s);
    else if (t == QLatin1String(KText))
        DibujaTexto(g, e);
    else if (t == QLatin1String(KFrame))
        DibujaMarco(g, e, s.Panel);
    else if (t == QLatin1String(KImage))
        DibujaImagen(g, e, s);
    else if (s.Editando)
        EscribeTexto(g, QLatin1Char('<') + t + QLatin1Char('>'), QColor(0xFF, 0, 0), e.X(), e.Y(), e.W(),
                     e.H(), 10, false, 1, 255);
}

// Elems is painted in order, so a later part covers an earlier one; the editor's AlFrente and
// AlFondo work by moving parts within this list.
void DibujaPanel(QPainter& g, const TEstadoPanel& s) {
    if (!s.Panel) return;
    DibujaFondo(g, *s.Panel);
    for (const auto& e : s.Panel->Elems) {
        // Painters such as DibujaDisplay change the pen and brush without putting them back, so
        // this pair keeps one part's settings from reaching the next. The restore is also reached
        // after an exception, as the catch falls through to it.
        g.save();
        try {
            DibujaElem(g, *e, s);
        } catch (...) {
            // One broken part must not blank the whole panel.
        }
        g.restore();
        // Outside the try block, so a part whose painter failed still gets its outline in the
        // editor.
        if (s.Editando) DibujaContorno(g, e->Rect());
    }
}
