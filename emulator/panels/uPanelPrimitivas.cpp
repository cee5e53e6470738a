#include "uPanelPrimitivas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kGrados = M_PI / 180.0;

// The family of the suite's own texts; the shared look maps it to the system's sans-serif.
constexpr const char* kFuentePanel = "Segoe UI";

QColor ConAlfa(const QColor& c, int alfa) {
    QColor r = c;
    r.setAlpha(std::clamp(alfa, 0, 255));
    return r;
}

int Canal(int a, int b, double t) {
    return std::clamp(static_cast<int>(std::nearbyint(a + (b - a) * t)), 0, 255);
}

// Fonts take whole pixel sizes, but sizes here are fractions of a panel unit and the painter is
// scaled. Text is therefore laid out in a frame 16 times finer and scaled back, so a size of
// 0.2R or 6.6 units keeps its proportions at every zoom.
constexpr double kFino = 16.0;

QFont FuenteTexto(double tamano, bool negrita) {
    QFont f(QString::fromLatin1(kFuentePanel));
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(tamano * kFino))));
    f.setBold(negrita);
    // Hinting is done for the unscaled size and would distort glyphs once scaled.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Rounded rectangle with corner radius r taken as it is (r > 0), or a plain one (r <= 0).
QPainterPath RedondeadoExacto(double x, double y, double w, double h, double r) {
    QPainterPath p;
    if (r <= 0) {
        p.addRect(QRectF(x, y, w, h));
        return p;
    }
    const double d = 2 * r;
    p.moveTo(x + r, y);
    p.lineTo(x + w - r, y);
    p.arcTo(QRectF(x + w - d, y, d, d), 90, -90);
    p.lineTo(x + w, y + h - r);
    p.arcTo(QRectF(x + w - d, y + h - d, d, d), 0, -90);
    p.lineTo(x + r, y + h);
    p.arcTo(QRectF(x, y + h - d, d, d), 270, -90);
    p.lineTo(x, y + r);
    p.arcTo(QRectF(x, y, d, d), 180, -90);
    p.closeSubpath();
    return p;
}

} // namespace

QColor Mezcla(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor(Canal(a.red(), b.red(), t), Canal(a.green(), b.green(), t), Canal(a.blue(), b.blue(), t));
}

QColor Aclara(const QColor& c, double t) {
    return Mezcla(c, QColor(0xFF, 0xFF, 0xFF), t);
}

QColor Oscurece(const QColor& c, double t) {
    return Mezcla(c, QColor(0, 0, 0), t);
}

QPainterPath CaminoRedondeado(double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    // Corners under half a unit would not show: a plain rectangle fills faster.
    return RedondeadoExacto(x, y, w, h, r <= 0.5 ? 0 : r);
}

QPainterPath CaminoDesplazado(double x, double y, double w, double h, double r, double d) {
    r = std::min({r, w / 2, h / 2});
    // Offsets of circular corners are circular corners again; square corners stay square.
    const double rd = r <= 0.5 ? 0 : std::max(r + d, 0.0);
    return RedondeadoExacto(x - d, y - d, std::max(w + 2 * d, 0.0), std::max(h + 2 * d, 0.0), rd);
}

void BordeRedondeado(QPainter& g, double x, double y, double w, double h, double r, const QColor& c,
                     double ancho) {
    g.fillPath(CaminoDesplazado(x, y, w, h, r, ancho / 2), ConAlfa(c, 255));
}

void RellenaCamino(QPainter& g, const QPainterPath& camino, const QColor& c, int alfa) {
    g.fillPath(camino, ConAlfa(c, alfa));
}

void DegradaCamino(QPainter& g, const QPainterPath& camino, const QColor& arriba, double x, double y,
                   double w, double h, const QColor& abajo) {
    Q_UNUSED(w);
    h = std::max(h, 1.0);
    QLinearGradient gr(QPointF(x, y - 0.5), QPointF(x, y - 0.5 + h + 1));
    gr.setColorAt(0, ConAlfa(arriba, 255));
    gr.setColorAt(1, ConAlfa(abajo, 255));
    g.fillPath(camino, gr);
}

void TrazaCamino(QPainter& g, const QPainterPath& camino, const QColor& c, int alfa, double ancho) {
    QPen pen(ConAlfa(c, alfa), ancho, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    g.strokePath(camino, pen);
}

void Circulo(QPainter& g, const QColor& c, int alfa, double cx, double cy, double r) {
    g.setPen(Qt::NoPen);
    g.setBrush(ConAlfa(c, alfa));
    g.drawEllipse(QPointF(cx, cy), r, r);
}

void CirculoDegradado(QPainter& g, const QColor& a, const QColor& b, double cx, double cy, double r) {
    r = std::max(r, 1.0);
    QLinearGradient gr(QPointF(cx - r, cy - r - 0.5), QPointF(cx + r, cy + r + 0.5));
    gr.setColorAt(0, ConAlfa(a, 255));
    gr.setColorAt(1, ConAlfa(b, 255));
    g.setPen(Qt::NoPen);
    g.setBrush(gr);
    g.drawEllipse(QPointF(cx, cy), r, r);
}

void DiscoConAro(QPainter& g, const QColor& borde, double ancho, double cx, double cy, double r) {
    Circulo(g, borde, 255, cx, cy, r + ancho / 2);
}

void CirculoDegradadoDentro(QPainter& g, const QColor& a, const QColor& b, double cx, double cy, double r,
                            double ancho) {
    r = std::max(r, 1.0);
    QLinearGradient gr(QPointF(cx - r, cy - r - 0.5), QPointF(cx + r, cy + r + 0.5));
    gr.setColorAt(0, ConAlfa(a, 255));
    gr.setColorAt(1, ConAlfa(b, 255));
    g.setPen(Qt::NoPen);
    g.setBrush(gr);
    const double ri = std::max(r - ancho / 2, 0.0);
    g.drawEllipse(QPointF(cx, cy), ri, ri);
}

void Aro(QPainter& g, const QColor& c, int alfa, double cx, double cy, double r, double ancho) {
    g.setPen(QPen(ConAlfa(c, alfa), ancho));
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(QPointF(cx, cy), r, r);
}

void Linea(QPainter& g, const QColor& c, int alfa, double x1, double y1, double x2, double y2, double ancho) {
    g.setPen(QPen(ConAlfa(c, alfa), ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void Raya(QPainter& g, const QColor& c, double cx, double cy, double r1, double r2, double angulo,
          double ancho) {
    const double s = std::sin(angulo * kGrados), co = std::cos(angulo * kGrados);
    Linea(g, c, 255, cx + r1 * s, cy - r1 * co, cx + r2 * s, cy - r2 * co, ancho);
}

void Rayas(QPainter& g, const QColor& c, double cx, double cy, double r1, double r2, const double* angulos,
           int n, double ancho) {
    if (n <= 0) return;
    QVarLengthArray<QLineF, 48> rayas;
    for (int i = 0; i < n; ++i) {
        const double s = std::sin(angulos[i] * kGrados), co = std::cos(angulos[i] * kGrados);
        rayas.append(QLineF(cx + r1 * s, cy - r1 * co, cx + r2 * s, cy - r2 * co));
    }
    // Up to two units wide a square cap reaches as far as a round one and looks the same, and the
    // stroker builds no curved outline for it; wider ticks keep their round ends.
    const Qt::PenCapStyle punta = ancho <= 2 ? Qt::SquareCap : Qt::RoundCap;
    g.setPen(QPen(ConAlfa(c, 255), ancho, Qt::SolidLine, punta, Qt::RoundJoin));
    g.drawLines(rayas.data(), static_cast<int>(rayas.size()));
}

void Mando(QPainter& g, const QColor& c, int n, double cx, double cy, double r) {
    const double grueso = std::max(0.05 * r, 1.0);
    // Grips end where the rim begins: under the rim they would not show. Only then can the rim
    // go down first as a plain disc, which costs half of stroking it over the knob at the end.
    const double finGrip = r - 0.5 - grueso / 2;
    const bool rimDebajo = r >= 1 && (n <= 0 || finGrip > 0.86 * r);
    Circulo(g, QColor(0, 0, 0), 90, cx + 0.06 * r, cy + 0.1 * r, r);
    if (rimDebajo) {
        DiscoConAro(g, Oscurece(c, 0.7), 1, cx, cy, r);
        CirculoDegradadoDentro(g, Aclara(c, 0.25), Oscurece(c, 0.45), cx, cy, r, 1);
    } else {
        CirculoDegradado(g, Aclara(c, 0.25), Oscurece(c, 0.45), cx, cy, r);
    }
    if (n > 0) {
        // All grips share one pen, so they go to the rasterizer in one call.
        const double fin = rimDebajo ? std::min(0.98 * r, finGrip) : 0.98 * r;
        QVarLengthArray<QLineF, 48> grips;
        for (int i = 0; i < n; ++i) {
            // Clockwise from 3 o'clock: with y growing downwards that is the plain angle.
            const double a = i * 360.0 / n * kGrados;
            const double co = std::cos(a), s = std::sin(a);
            grips.append(QLineF(cx + 0.86 * r * co, cy + 0.86 * r * s, cx + fin * co, cy + fin * s));
        }
        // Square caps reach as far as round ones and, a pixel or two wide, look the same; the
        // rasterizer draws them directly instead of building a curved outline for every grip,
        // which was a fifth of a whole panel's paint.
        g.setPen(QPen(Oscurece(c, 0.6), grueso, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        g.drawLines(grips.data(), static_cast<int>(grips.size()));
    }
    CirculoDegradado(g, Aclara(c, 0.12), Oscurece(c, 0.3), cx, cy, 0.78 * r);
    if (!rimDebajo) Aro(g, Oscurece(c, 0.7), 255, cx, cy, r, 1);
}

double TamanoTexto(const QString& texto, double w, double h, double fraccion) {
    const QStringList lineas = texto.split(QLatin1Char('|'));
    const int n = static_cast<int>(lineas.size());
    int L = 1;
    for (const QString& l : lineas)
        L = std::max(L, static_cast<int>(l.size()));
    double t = n < 2 ? h * fraccion : std::min(h * 0.8 / n, h * fraccion);
    if (t * 0.66 * L > w) t = w / (0.66 * L);
    return t;
}

void EscribeTexto(QPainter& g, const QString& texto, const QColor& c, double x, double y, double w, double h,
                  double tamano, bool negrita, int alineacion, int alfa) {
    if (texto.isEmpty()) return;
    if (texto == QLatin1String("@transfer")) {
        IconoTransferir(g, c, alfa, x, y, w, h);
        return;
    }
    tamano = std::max(tamano, 4.0);
    QString t = texto;
    t.replace(QLatin1Char('|'), QLatin1Char('\n'));
    int flags = Qt::AlignVCenter | Qt::TextWordWrap;
    flags |= alineacion == 0 ? Qt::AlignLeft : alineacion == 2 ? Qt::AlignRight : Qt::AlignHCenter;

    g.save();
    g.translate(x, y);
    g.scale(1 / kFino, 1 / kFino);
    g.setFont(FuenteTexto(tamano, negrita));
    g.setPen(ConAlfa(c, alfa));
    g.drawText(QRectF(0, 0, w * kFino, h * kFino), flags, t);
    g.restore();
}

double AnchoTexto(const QString& texto, double tamano, bool negrita) {
    const QFontMetricsF m(FuenteTexto(std::max(tamano, 4.0), negrita));
    return m.horizontalAdvance(texto) / kFino;
}

void IconoTransferir(QPainter& g, const QColor& c, int alfa, double x, double y, double w, double h) {
    const double a = 0.12 * std::min(w, h);
    const double L = 0.32 * std::min(1.6 * h, w);
    const double cx = x + w / 2, cy = y + h / 2;
    const double pen = std::max(0.06 * h, 1.5);
    Linea(g, c, alfa, cx - L, cy - a, cx + L, cy - a, pen);
    Linea(g, c, alfa, cx + L, cy - a, cx + L - 1.4 * a, cy - 2.4 * a, pen);
    Linea(g, c, alfa, cx + L, cy + a, cx - L, cy + a, pen);
    Linea(g, c, alfa, cx - L, cy + a, cx - L + 1.4 * a, cy + 2.4 * a, pen);
}

int SegmentosDigito(int valor) {
    static constexpr int kCodigos[16] = {63, 6, 91, 79, 102, 109, 125, 7, 127, 111, 0, 64, 125, 120, 94, 8};
    return valor >= 0 && valor < 16 ? kCodigos[valor] : 0;
}

// ---- outlines in device pixels -----------------------------------------------------------

QTransform PixelesDe(QPainter& g) {
    const qreal dpr = g.device() ? g.device()->devicePixelRatio() : 1;
    const QTransform t = g.transform() * QTransform::fromScale(dpr, dpr);
    g.setTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
    return t;
}

void Marco(QList<QRect>& trazos, const QTransform& t, const QRectF& r) {
    const QRectF d = t.mapRect(r);
    const int L = qRound(d.left()), T = qRound(d.top()), R = std::max(L, qRound(d.right())),
              B = std::max(T, qRound(d.bottom()));
    trazos.append(QRect(L, T, R - L + 1, 1));
    if (B > T) trazos.append(QRect(L, B, R - L + 1, 1));
    if (B - T > 1) {
        trazos.append(QRect(L, T + 1, 1, B - T - 1));
        if (R > L) trazos.append(QRect(R, T + 1, 1, B - T - 1));
    }
}

void MarcoDiscontinuo(QList<QRect>& trazos, const QTransform& t, const QRectF& r) {
    const QRectF d = t.mapRect(r);
    const int L = qRound(d.left()) - 1, T = qRound(d.top()) - 1;
    const int R = std::max(L + 1, qRound(d.right())), B = std::max(T + 1, qRound(d.bottom()));
    const int ancho = R - L + 1, alto = B - T + 1;
    for (int k = 0; k < ancho; k += 12) {
        const int n = std::min(8, ancho - k);
        trazos.append(QRect(L + k, T, n, 2));
        trazos.append(QRect(L + k, B - 1, n, 2));
    }
    for (int k = 0; k < alto; k += 12) {
        const int n = std::min(8, alto - k);
        trazos.append(QRect(L, T + k, 2, n));
        trazos.append(QRect(R - 1, T + k, 2, n));
    }
}
