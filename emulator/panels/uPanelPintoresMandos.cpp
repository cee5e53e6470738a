// Painters of selectors, encoders, pots, gauges, texts, frames and images.

#include "uPanelCatalogo.h"
#include "uPanelPintores.h"
#include "uPanelPrimitivas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Each painter takes its box and settings from the part and its live values from the panel state,
// turns them into an angle or a fraction, and leaves most of the drawing to the shared primitives.
// Angles given to Raya and Rayas are degrees clockwise from 12 o'clock, so 0 points up. Later
// calls paint over earlier ones, so the order of calls is the layering: body first, then pointer,
// then push cap or text. Selectors and encoders pass their centre and radius on to DibujaPush, and
// gauges get their number through ValorFuente. Nothing is kept between calls except the pen and
// brush the primitives leave set on the painter.
const QColor kBlanco(0xE8, 0xED, 0xF2);
const QColor kRotulo(0xB8, 0xC2, 0xCC);
const QColor kAmbar(0xFF, 0xB0, 0x00);
constexpr double kGrados = M_PI / 180.0;

// The caption under knobs, pots and gauges.
void Pie(QPainter& g, const TPanelElem& e) {
    // The box reaches 30 units past the part on both sides, so a centred caption may be wider than
    // its knob. An empty label draws nothing, because EscribeTexto returns at once.
    EscribeTexto(g, e.S(QStringLiteral("label")), kRotulo, e.X() - 30, e.Y() + e.H(), e.W() + 60, 13, 9,
                 false, 1, 255);
}

} // namespace

void DibujaSelector(QPainter& g, const TPanelElem& e, const TEstadoPanel& s) {
    const double X = e.X(), Y = e.Y(), W = e.W(), H = e.H(), cx = X + W / 2, cy = Y + H / 2;
    const QList<qint32> entradas = ListaEnteros(e.S(QStringLiteral("inputs")));
    const int n = static_cast<int>(entradas.size());
    const QString textoRotulos = e.S(QStringLiteral("labels"));
    const QStringList rotulos = textoRotulos.isEmpty() ? QStringList() : textoRotulos.split(QLatin1Char('|'));
    const double arco = e.I(QStringLiteral("span"), 90);
    // The knob takes only 62% of the half side, which leaves room for the ticks out to 1.22 R and
    // for labels centred at 1.5 R, or 93% of the half side.
    const double R = std::min(W, H) / 2 * 0.62;
    // Spreads the positions evenly and symmetrically about 12 o'clock: four inputs over a span of
    // 90 give -45, -15, 15 and 45. The n < 2 case also avoids dividing by zero for a single input.
    auto angulo = [&](int i) { return n < 2 ? 0.0 : -arco / 2 + arco * i / (n - 1); };

    for (int i = 0; i < n; ++i) {
        const double a = angulo(i);
        Raya(g, kRotulo, cx, cy, 1.1 * R, 1.22 * R, a, 1.5);
        // Positions beyond the last label get a tick only, and surplus labels are ignored.
        if (i < rotulos.size())
            EscribeTexto(g, rotulos[i], kRotulo, cx + 1.5 * R * std::sin(a * kGrados) - 20,
                         cy - 1.5 * R * std::cos(a * kGrados) - 7, 40, 14, 9, false, 1, 255);
    }
    Mando(g, QColor(0x30, 0x34, 0x38), 0, cx, cy, R);
    // Uses the same function as the ticks, so the pointer always lines up with one of them for a
    // valid position. With no inputs it points straight up.
    const double a = n > 0 ? angulo(s.PosicionSelector(entradas)) : 0.0;
    Raya(g, kBlanco, cx, cy, 0.15 * R, 0.95 * R, a, std::max(0.16 * R, 2.0));
    // Has to come after the pointer, whose inner end at 0.15 R lies under the cap of radius 0.4 R.
    DibujaPush(g, e, s, cx, cy, R);
}

// The radius is that of the knob carrying the cap, and the cap scales with it. Callers need not
// check for a push: a missing or negative input number draws nothing, while input 0 is a valid
// one.
void DibujaPush(QPainter& g, const TPanelElem& e, const TEstadoPanel& s, double cx, double cy, double r) {
    const qint32 p = e.I(QStringLiteral("push"), -1);
    if (p < 0) return;
    if (s.Entrada(p)) {
        Circulo(g, kAmbar, 200, cx, cy, 0.4 * r);
        Circulo(g, Oscurece(kAmbar, 0.3), 255, cx, cy, 0.3 * r);
    } else {
        // The dark disc reaches half a unit beyond the cap's radius and the gradient stops half a
        // unit inside it, which leaves a rim one unit wide without stroking.
        DiscoConAro(g, QColor(0x10, 0x12, 0x14), 1, cx, cy, 0.4 * r);
        CirculoDegradadoDentro(g, QColor(0x60, 0x68, 0x70), QColor(0x28, 0x2C, 0x30), cx, cy, 0.4 * r, 1);
    }
}

void DibujaEncoder(QPainter& g, const TPanelElem& e, const TEstadoPanel& s) {
    const double X = e.X(), Y = e.Y(), W = e.W(), H = e.H(), cx = X + W / 2, cy = Y + H / 2;
    const double R = std::min(W, H) / 2 * 0.95;
    if (e.Tipo == QLatin1String("dualencoder")) {
        // The outer and inner knobs have separate step counts, told apart by the "o" and "i"
        // suffixes.
        const qint32 co = s.PasosDe(&e, QStringLiteral("o")), ci = s.PasosDe(&e, QStringLiteral("i"));
        Mando(g, QColor(0x34, 0x38, 0x3C), 36, cx, cy, R);
        // One step is 15 degrees, so 24 steps make a full turn and negative counts turn
        // anticlockwise. The mark starts at 0.84 R to stay clear of the inner knob, which covers
        // everything up to 0.56 R.
        Raya(g, kBlanco, cx, cy, 0.84 * R, 0.96 * R, 15.0 * co, std::max(0.07 * R, 2.0));
        Mando(g, QColor(0x40, 0x45, 0x4A), 20, cx, cy, 0.56 * R);
        Raya(g, kBlanco, cx, cy, 0.2 * R, 0.5 * R, 15.0 * ci, std::max(0.06 * R, 2.0));
        DibujaPush(g, e, s, cx, cy, 0.56 * R);
        Pie(g, e);
        return;
    }
    const qint32 c = s.PasosDe(&e);
    if (e.S(QStringLiteral("style")).compare(QLatin1String("wheel"), Qt::CaseInsensitive) == 0) {
        const QPainterPath cuerpo = CaminoRedondeado(X, Y, W, H, 0.3 * std::min(W, H));
        DegradaCamino(g, cuerpo, QColor(0x48, 0x50, 0x54), X, Y, W, H, QColor(0x28, 0x2C, 0x30));
        TrazaCamino(g, cuerpo, QColor(0x10, 0x14, 0x18), 255, 1.5);
        // Height in which the ridges wrap round, in whole units. The minimum of 7 keeps the modulo
        // below from dividing by zero on very low parts.
        const qint32 M = std::max(static_cast<qint32>(std::trunc(H - 8)), 7);
        // One ridge every 7 units: a height of 60 leaves 52, which gives 7 + 1 = 8 ridges.
        const qint32 estrias = static_cast<qint32>(std::trunc((H - 8) / 7)) + 1;
        for (qint32 i = 0; i < estrias; ++i) {
            // 64-bit so that a knob turned for hours cannot overflow the product.
            const qint64 d = ((qint64(7) * i + qint64(3) * c) % M + M) % M;
            // Each step moves the ridges 3 units down, and those leaving at the bottom return at
            // the top. The second modulo above brings negative counts into range: with M = 52, i =
            // 0 and c = -1, -3 becomes 49.
            const double yi = Y + 4 + static_cast<double>(d);
            Linea(g, QColor(0x10, 0x14, 0x18), 255, X + 3, yi, X + W - 3, yi, 2);
        }
        Pie(g, e);
        return;
    }
    Mando(g, QColor(0x34, 0x38, 0x3C), 24, cx, cy, R);
    Raya(g, kBlanco, cx, cy, 0.3 * R, 0.72 * R, 15.0 * c, std::max(0.1 * R, 2.0));
    DibujaPush(g, e, s, cx, cy, R);
    Pie(g, e);
}

void DibujaPot(QPainter& g, const TPanelElem& e, const TEstadoPanel& s) {
    const double X = e.X(), Y = e.Y(), W = e.W(), H = e.H(), cx = X + W / 2, cy = Y + H / 2;
    const double f = s.Analogico(e.I(QStringLiteral("channel"), 1)) / 255.0;
    const QString estilo = e.S(QStringLiteral("style"), QStringLiteral("knob")).toLower();
    const bool horizontal = estilo == QLatin1String("hslider");
    if (horizontal || estilo == QLatin1String("vslider")) {
        QPainterPath mango;
        if (horizontal) {
            RellenaCamino(g, CaminoRedondeado(X + 4, cy - 3, W - 8, 6, 3), QColor(0x0A, 0x0C, 0x0E), 255);
            // The handle is 12 units wide and travels W - 12, so it stays inside the part at both
            // ends: with W = 100 and f = 0.5 it covers 44 to 56.
            mango = CaminoRedondeado(X + (W - 12) * f, Y + 2, 12, H - 4, 3);
        } else {
            RellenaCamino(g, CaminoRedondeado(cx - 3, Y + 4, 6, H - 8, 3), QColor(0x0A, 0x0C, 0x0E), 255);
            // Inverted because y grows downwards: a full reading puts the handle at the top.
            mango = CaminoRedondeado(X + 2, Y + (H - 12) * (1 - f), W - 4, 12, 3);
        }
        // The gradient spans the whole part rather than the handle, so a vertical slider's handle
        // gets darker as it moves down.
        DegradaCamino(g, mango, QColor(0x80, 0x88, 0x90), X, Y, W, H, QColor(0x40, 0x48, 0x50));
        TrazaCamino(g, mango, QColor(0x18, 0x1C, 0x20), 255, 1);
    } else {
        const double R = std::min(W, H) / 2 * 0.72;
        if (f > 0) {
            const double ra = 1.22 * R;
            QPainterPath arco;
            const QRectF caja(cx - ra, cy - ra, 2 * ra, 2 * ra);
            // 7:30 o'clock is 225 degrees counter-clockwise from 3 o'clock; the arc runs clockwise.
            arco.arcMoveTo(caja, 225);
            // A negative sweep is clockwise in Qt. At f = 0.5 the arc covers 135 degrees and ends
            // at 12 o'clock, where the pointer below also stands (0.5 * 270 - 135 = 0); the two
            // formulas must change together.
            arco.arcTo(caja, 225, -270 * f);
            QColor c = kAmbar;
            c.setAlpha(200);
            g.strokePath(arco, QPen(c, std::max(0.12 * R, 2.0), Qt::SolidLine, Qt::FlatCap));
        }
        Mando(g, QColor(0x30, 0x34, 0x38), 0, cx, cy, R);
        Raya(g, kBlanco, cx, cy, 0.15 * R, 0.95 * R, f * 270 - 135, std::max(0.16 * R, 2.0));
    }
    Pie(g, e);
}

// Looks up the text named by "source", splits it at commas and reads the zero-based "field": "12,
// 34" with field 1 gives 34. The output is written only after a successful parse, so every failure
// leaves it at 0.
bool ValorFuente(const TPanelElem& e, const TEstadoPanel& s, qint32& valor) {
    valor = 0;
    const QString fuente = e.S(QStringLiteral("source"));
    QString texto;
    if (fuente.isEmpty() || !s.Otra(fuente, texto)) return false;
    const QStringList items = texto.split(QLatin1Char(','));
    const qint32 campo = e.I(QStringLiteral("field"), 0);
    if (campo < 0 || campo >= items.size()) return false;
    bool ok = false;
    const qint32 v = items[campo].trimmed().toInt(&ok);
    if (!ok) return false;
    valor = v;
    return true;
}

void DibujaGauge(QPainter& g, const TPanelElem& e, const TEstadoPanel& s) {
    const double X = e.X(), Y = e.Y(), W = e.W(), H = e.H(), cx = X + W / 2, cy = Y + H / 2;
    qint32 v = 0;
    const bool hay = ValorFuente(e, s, v);
    const double mn = e.I(QStringLiteral("min"), 0), mx = e.I(QStringLiteral("max"), 255);
    // Equal limits would divide by zero below, so the range is then taken as one unit wide.
    const double d = mx == mn ? mn + 1 : mx;
    // Readings outside the range stop at its ends. Reversed limits run the scale backwards: with
    // min 100 and max 0, a value of 25 gives 0.75.
    const double f = std::clamp((v - mn) / (d - mn), 0.0, 1.0);
    const QColor k = e.C(QStringLiteral("color"), kAmbar);
    const QString estilo = e.S(QStringLiteral("style"), QStringLiteral("needle")).toLower();
    // The value is 0 when there is none, so only the flag can tell a real zero from a missing
    // reading.
    const QString vt = hay ? QString::number(v) : QStringLiteral("-");

    if (estilo == QLatin1String("lamp")) {
        const double R = std::min(W, H) / 2;
        // Any non-zero value lights the lamp, negative ones included; min and max play no part.
        if (hay && v != 0) {
            Circulo(g, k, 45, cx, cy, 1.45 * R);
            Circulo(g, k, 255, cx, cy, R);
            Circulo(g, QColor(0xFF, 0xFF, 0xFF), 140, cx - 0.3 * R, cy - 0.3 * R, 0.35 * R);
        } else {
            Circulo(g, Oscurece(k, 0.78), 255, cx, cy, R);
            Aro(g, QColor(0x10, 0x12, 0x14), 255, cx, cy, R, 1);
        }
    } else if (estilo == QLatin1String("number")) {
        const QPainterPath ventana = CaminoRedondeado(X, Y, W, H, 3);
        RellenaCamino(g, ventana, QColor(0x0A, 0x0C, 0x0E), 255);
        TrazaCamino(g, ventana, QColor(0x20, 0x22, 0x26), 255, 1.2);
        EscribeTexto(g, vt, k, X, Y, W, H, 0.55 * H, true, 1, hay ? 255 : 60);
    } else if (estilo == QLatin1String("bar")) {
        RellenaCamino(g, CaminoRedondeado(X, Y, W, H, 3), QColor(0x0A, 0x0C, 0x0E), 255);
        if (hay && f > 0) RellenaCamino(g, CaminoRedondeado(X + 2, Y + 2, f * (W - 4), H - 4, 2), k, 255);
        EscribeTexto(g, vt, QColor(0xFF, 0xFF, 0xFF), X, Y, W, H, 0.6 * H, true, 1, 255);
    } else {
        const double R = std::min(W, H) / 2 * 0.9;
        CirculoDegradado(g, QColor(0x28, 0x2C, 0x30), QColor(0x10, 0x12, 0x14), cx, cy, R);
        Aro(g, QColor(0x48, 0x50, 0x58), 255, cx, cy, R, 1.5);
        if (estilo == QLatin1String("dial")) {
            // Sized exactly for 36 ticks 10 degrees apart: every ninth one is major, which makes 4
            // and 32. Changing the step means resizing both arrays.
            double mayores[4], menores[32];
            int nMayores = 0, nMenores = 0;
            for (int i = 0; i < 36; ++i) {
                if (i % 9 == 0)
                    mayores[nMayores++] = i * 10.0;
                else
                    menores[nMenores++] = i * 10.0;
            }
            Rayas(g, QColor(0x90, 0x98, 0xA0), cx, cy, 0.87 * R, 0.95 * R, menores, nMenores, 1);
            Rayas(g, kBlanco, cx, cy, 0.78 * R, 0.95 * R, mayores, nMayores, std::max(0.04 * R, 1.5));
            if (e.S(QStringLiteral("scale")).compare(QLatin1String("compass"), Qt::CaseInsensitive) == 0) {
                static const char* const letras[4] = {"N", "E", "S", "W"};
                for (int i = 0; i < 4; ++i) {
                    const double a = i * 90.0 * kGrados;
                    EscribeTexto(g, QString::fromLatin1(letras[i]), kBlanco, cx + 0.6 * R * std::sin(a) - 10,
                                 cy - 0.6 * R * std::cos(a) - 8, 20, 16, 0.2 * R, true, 1, 255);
                }
            }
            // A dial uses the full turn, so the maximum points the same way as the minimum. With
            // limits 0 and 360, a value of 90 points to E on a compass.
            if (hay) Raya(g, k, cx, cy, 0, 0.85 * R, f * 360, std::max(0.07 * R, 2.0));
        } else {
            // Eleven marks 27 degrees apart, from -135 to 135, match the needle's sweep of 270
            // degrees: each mark is a tenth of the range.
            double marcas[11];
            for (int i = 0; i <= 10; ++i)
                marcas[i] = i * 27.0 - 135;
            Rayas(g, QColor(0x90, 0x98, 0xA0), cx, cy, 0.84 * R, 0.95 * R, marcas, 11,
                  std::max(0.03 * R, 1.0));
            if (hay) Raya(g, k, cx, cy, 0, 0.85 * R, f * 270 - 135, std::max(0.07 * R, 2.0));
        }
        // Drawn after the needle to cover its blunt start at the centre.
        Circulo(g, QColor(0x90, 0x98, 0xA0), 255, cx, cy, 0.08 * R);
        EscribeTexto(g, vt, QColor(0xFF, 0xFF, 0xFF), cx - R, cy + 0.3 * R, 2 * R, 0.4 * R, 0.24 * R, true, 1,
                     hay ? 255 : 80);
    }
    Pie(g, e);
}

void DibujaTexto(QPainter& g, const TPanelElem& e) {
    const QString al = e.S(QStringLiteral("align"), QStringLiteral("center")).toLower();
    // The codes are those EscribeTexto expects; an unknown alignment is centred.
    const int alineacion = al == QLatin1String("left") ? 0 : al == QLatin1String("right") ? 2 : 1;
    EscribeTexto(g, e.S(QStringLiteral("text")), e.C(QStringLiteral("color"), kBlanco), e.X(), e.Y(), e.W(),
                 e.H(), e.I(QStringLiteral("size"), 10), e.B(QStringLiteral("bold"), false), alineacion, 255);
}

void DibujaMarco(QPainter& g, const TPanelElem& e, const TPanelDef* panel) {
    const double X = e.X(), Y = e.Y(), W = e.W(), H = e.H();
    const QPainterPath borde = CaminoRedondeado(X, Y, W, H, e.I(QStringLiteral("radius"), 6));
    // The fill is tested first because the fallback colour would otherwise paint every frame
    // without one solid black.
    if (!e.S(QStringLiteral("fill")).isEmpty())
        RellenaCamino(g, borde, e.C(QStringLiteral("fill"), QColor(0, 0, 0)), 255);
    const qint32 linea = e.I(QStringLiteral("line"), 2);
    const double ancho = linea <= 0 ? 1 : linea;
    TrazaCamino(g, borde, e.C(QStringLiteral("color"), QColor(0x20, 0x26, 0x2C)), 255, ancho);
    const QString titulo = e.S(QStringLiteral("label"));
    if (!titulo.isEmpty() && panel) {
        // A title plate breaks the edge as on an engraved panel; struck through by the line it
        // would be hard to read. The gap takes the plate's own gradient colour at that height.
        const double tw = std::min(AnchoTexto(titulo, 9, true) + 8, W - 16);
        const QColor c = panel->Fondo();
        // The half unit and the extra unit mirror the gradient span in DegradaCamino for a box
        // starting at y = 0. With a height of 400 and Y = 100, t is 100.5 / 401, about 0.25.
        const double t = (Y + 0.5) / (panel->Alto() + 1.0);
        const QColor placa = Mezcla(Aclara(c, 0.07), Oscurece(c, 0.12), t);
        // The gap extends half a unit beyond the line on both sides: a line of width 2 is covered
        // from Y - 1.5 to Y + 1.5.
        g.fillRect(QRectF(X + W / 2 - tw / 2, Y - ancho / 2 - 0.5, tw, ancho + 1), placa);
    }
    // Centred on the top edge, from Y - 7 to Y + 7, and drawn after the gap so that the gap does
    // not cover it.
    EscribeTexto(g, e.S(QStringLiteral("label")), e.C(QStringLiteral("color"), kRotulo), X + 8, Y - 7, W - 16,
                 14, 9, true, 1, 255);
}

void DibujaImagen(QPainter& g, const TPanelElem& e, const TEstadoPanel& s) {
    const double X = e.X(), Y = e.Y(), W = e.W(), H = e.H();
    const QString fichero = e.S(QStringLiteral("file"));
    const QString ruta = s.RutaImagen(fichero);
    if (!ruta.isEmpty()) {
        const QImage& img = s.Imagen(ruta);
        if (!img.isNull()) {
            // The picture is stretched to the part's box, whatever its own proportions.
            g.drawImage(QRectF(X, Y, W, H), img);
            return;
        }
    }
    // Reached when there is no path or the picture is null: a running panel then shows nothing,
    // and only the editor gets a placeholder.
    if (!s.Editando) return;
    TrazaCamino(g, CaminoRedondeado(X, Y, W, H, 0), QColor(0x80, 0x80, 0x80), 255, 1);
    EscribeTexto(g, QStringLiteral("image: ") + e.S(QStringLiteral("file"), QStringLiteral("(no file)")),
                 QColor(0x80, 0x80, 0x80), X, Y, W, H, 10, false, 1, 255);
}
