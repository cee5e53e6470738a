#include "uCanLogTexto.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace {
constexpr int Banderas = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
// Whole pixels of background kept on each side of a word's cells in its picture.
constexpr int Margen = 2;

// Floor division for positions left of the origin (the list scrolled sideways).
qint64 Suelo64(qint64 x64) {
    return x64 >= 0 ? x64 / 64 : -((-x64 + 63) / 64);
}
} // namespace

void TPintorFilas::PintaDirecto(QPainter& p, const QRect& fila, const TTextoFila& t) {
    for (const TTramoFila& tramo : t.Tramos) {
        p.setPen(QColor::fromRgb(tramo.Color));
        p.drawText(QRect(QPoint(fila.left() + tramo.X, fila.top()), fila.bottomRight()), Banderas,
                   tramo.Texto);
    }
}

void TPintorFilas::Vacia() {
    FPalabras.clear();
}

bool TPintorFilas::Prepara(const QFont& f, int alto) {
    if (FAlto == alto && FFuente == f) return FUsable;
    FFuente = f;
    FAlto = alto;
    FUsable = false;
    FPalabras.clear();
    FCabe.fill(false);
    // A font given in points would be resolved again for the pictures' resolution.
    if (f.pixelSize() <= 0 || alto <= 0) return false;

    // Where Qt's own layout puts the characters of a line: every one a whole advance after the
    // one before, or the font is not what the pictures need.
    QString muestra;
    for (char16_t c = 0x21; c < 0x7F; ++c)
        muestra += QChar(c);
    QTextLayout capa(muestra, f);
    capa.beginLayout();
    QTextLine linea = capa.createLine();
    linea.setLineWidth(1e6);
    capa.endLayout();
    const QList<QGlyphRun> corridas = linea.glyphRuns();
    if (corridas.size() != 1) return false;
    const QList<QPointF> pos = corridas[0].positions();
    if (pos.size() != muestra.size() || pos.size() < 2) return false;
    const qreal avance = pos[1].x() - pos[0].x();
    FAvance64 = std::llround(avance * 64);
    if (FAvance64 * 1.0 != avance * 64 || FAvance64 < 64 * (2 * Margen + 1)) return false;
    for (qsizetype i = 0; i < pos.size(); ++i)
        if (pos[i].x() - pos[0].x() != avance * qreal(i)) return false;

    // Characters whose ink stays within a pixel of their cell and inside the row.
    const QFontMetricsF fm(f);
    const qreal base = (alto - (linea.ascent() + linea.descent())) / 2 + linea.ascent();
    for (int c = 0x20; c < 0x100; ++c) {
        if (c >= 0x7F && c < 0xA0) continue;
        const QChar ch(c);
        if (!fm.inFontUcs4(uint(c)) || fm.horizontalAdvance(ch) != avance) continue;
        const QRectF tinta = fm.boundingRect(ch);
        FCabe[size_t(c)] =
            tinta.isEmpty() || (tinta.left() >= -(Margen - 1) && tinta.right() <= avance + (Margen - 1) &&
                                tinta.top() >= -std::floor(base) && tinta.bottom() <= alto - std::ceil(base));
    }
    FUsable = FCabe[' '];
    return FUsable;
}

int TPintorFilas::Ancho(const QFont& f, int alto, QStringView texto) {
    if (!Prepara(f, alto)) return -1;
    for (QChar c : texto)
        if (c.unicode() >= 0x100 || !FCabe[c.unicode()]) return -1;
    // The advances add up in 64ths of a pixel and the total is rounded half up.
    return int((texto.size() * FAvance64 + 32) / 64);
}

int TPintorFilas::PintaPalabra(QPainter& p, QStringView palabra, qint64 x64, int arriba, QRgb color,
                               QRgb fondo, int libre) {
    const qint64 izquierda = Suelo64(x64);
    const int fase = int(x64 - izquierda * 64);
    const int ancho = int((fase + palabra.size() * FAvance64 + 63) / 64) + 2 * Margen;
    const int x = int(izquierda) - Margen;
    if (palabra.size() > qsizetype(std::tuple_size_v<decltype(TClave::C)>) || x < libre) {
        // A long word is rare, and so is a word right after other ink (pieces not parted by a
        // blank): drawn in place, where its picture would have gone.
        p.setPen(QColor::fromRgb(color));
        p.drawText(QRectF(qreal(x64) / 64, arriba, ancho - Margen - qreal(fase) / 64, FAlto), Banderas,
                   palabra.toString());
        return x + ancho;
    }
    TClave k;
    k.N = quint16(palabra.size());
    for (qsizetype i = 0; i < palabra.size(); ++i)
        k.C[size_t(i)] = palabra[i].unicode();
    k.Fase = quint16(fase);
    k.Color = color;
    k.Fondo = fondo;
    auto it = FPalabras.constFind(k);
    if (it == FPalabras.constEnd()) {
        if (FPalabras.size() >= MaxPalabras) FPalabras.clear();
        QImage img(ancho, FAlto, QImage::Format_RGB32);
        img.fill(fondo);
        QPainter q(&img);
        q.setRenderHints(p.renderHints());
        q.setFont(FFuente);
        q.setPen(QColor::fromRgb(color));
        // The same call as a whole row's, so the same layout and blending.
        q.drawText(QRectF(Margen + qreal(fase) / 64, 0, ancho - Margen - qreal(fase) / 64, FAlto), Banderas,
                   palabra.toString());
        q.end();
        it = FPalabras.insert(k, img);
    }
    p.drawImage(QPoint(x, arriba), *it);
    return x + ancho;
}

void TPintorFilas::Pinta(QPainter& p, const QRect& fila, const TTextoFila& t, QRgb fondo) {
    const QTransform m = p.deviceTransform();
    const bool plano = m.type() <= QTransform::TxTranslate && m.dx() == std::floor(m.dx()) &&
                       m.dy() == std::floor(m.dy()) && p.device() && p.device()->devicePixelRatio() == 1 &&
                       p.opacity() == 1 && p.compositionMode() == QPainter::CompositionMode_SourceOver;
    if (!plano || !Prepara(p.font(), fila.height())) {
        PintaDirecto(p, fila, t);
        return;
    }
    int libre = std::numeric_limits<int>::min(); // right of the row's ink so far
    for (const TTramoFila& tramo : t.Tramos) {
        const QString& s = tramo.Texto;
        const int x0 = fila.left() + tramo.X;
        // Every character must keep to its cell, and the piece must end before the row does
        // (drawText would cut it there).
        bool cabe = qint64(x0) * 64 + s.size() * FAvance64 <= qint64(fila.right() + 1) * 64;
        for (qsizetype i = 0; cabe && i < s.size(); ++i)
            cabe = s[i].unicode() < 0x100 && FCabe[s[i].unicode()];
        if (!cabe) {
            p.setPen(QColor::fromRgb(tramo.Color));
            p.drawText(QRect(QPoint(x0, fila.top()), fila.bottomRight()), Banderas, s);
            // Its ink may reach anywhere up to the row's end.
            libre = fila.right() + 1;
            continue;
        }
        for (qsizetype i = 0; i < s.size();) {
            if (s[i] == QLatin1Char(' ')) {
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < s.size() && s[j] != QLatin1Char(' '))
                ++j;
            libre = qMax(libre, PintaPalabra(p, QStringView(s).mid(i, j - i), qint64(x0) * 64 + i * FAvance64,
                                             fila.top(), tramo.Color, fondo, libre));
            i = j;
        }
    }
}
