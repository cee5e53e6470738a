// The raw view of a card: every input bank, analog input, key, output, digit and other value
// painted as cells, bars, lamps, digits and lines, with the zones the mouse acts on.
#include "uEmuTarjeta.h"
#include "uQivoUI.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

const QColor clLienzo{0x0B, 0x11, 0x18};
const QColor clCelda{0x1C, 0x25, 0x32};
const QColor clBorde{0x2C, 0x3A, 0x4E};
// Number colour of inputs, analog inputs and outputs that Usada does not report for the current
// map; with no map loaded all three sections use it, except on inputs that are on.
const QColor clApagado{0x58, 0x62, 0x70};
const QColor clTeclaFondo{0x24, 0x30, 0x42};
const QColor clTextoTecla{0xE6, 0xED, 0xF5};
const QColor clOscuro{0x0A, 0x0F, 0x16};
const QColor clLampara{0x70, 0xD0, 0x50};
const QColor clLamparaOff{0x24, 0x2A, 0x30};
const QColor clDigitoFondo{0x04, 0x06, 0x08};
const QColor clDigitoApagado{0x40, 0x30, 0x20};

// The size is in pixels, not points, so the text keeps to the fixed pixel boxes of the layout
// whatever the screen's logical DPI.
QFont Fuente(const char* Familia, int Px, bool Negrita) {
    QFont f(QString::fromLatin1(Familia));
    f.setPixelSize(Px);
    f.setBold(Negrita);
    return f;
}

// Halves of a leftover round down, also when the text is wider than its box.
int Mitad(int n) {
    // C++ division truncates toward zero, so negatives need their own branch: -3 gives -((1 + 3) /
    // 2) = -2, where plain -3 / 2 would give -1 and shift an overwide text by a pixel.
    return n >= 0 ? n / 2 : -((1 - n) / 2);
}

// Text at (x, y) as its top-left corner.
void Texto(QPainter& g, int x, int y, const QString& s) {
    // drawText takes the baseline, so the ascent is added to make y the top of the text.
    const QFontMetrics fm(g.font());
    g.drawText(x, y + fm.ascent(), s);
}

// Text centred in the rectangle (left, top, right, bottom).
void TextoCentrado(QPainter& g, const QRect& r, const QString& s) {
    const QFontMetrics fm(g.font());
    const int x = r.left() + Mitad(r.width() - fm.horizontalAdvance(s));
    const int y = r.top() + Mitad(r.height() - fm.height());
    g.drawText(x, y + fm.ascent(), s);
}

// A filled and outlined rectangle covering left .. right - 1, top .. bottom - 1.
void Rectangulo(QPainter& g, int l, int t, int r, int b, const QColor& Relleno, const QColor& Borde) {
    g.fillRect(QRect(l, t, r - l, b - t), Relleno);
    g.setPen(Borde);
    g.setBrush(Qt::NoBrush);
    // A one-pixel outline from drawRect covers one pixel more than the width and height given,
    // hence the - 1; without it the border would fall outside the filled area.
    g.drawRect(l, t, r - l - 1, b - t - 1);
}

// Looks the prefix up by exact match, so "SSR" is not taken for "SR". "SSE" with 3 reads "Servo
// 3"; a prefix missing from the table is shown as it came, followed by the number.
QString EtiquetaOtra(const QString& Prefijo, qint32 N) {
    // The prefixes are the server's keywords; only the names shown for them are translated.
    static const struct {
        const char* Prefijo;
        const char* Texto;
    } kNombres[] = {
        {"SR", QT_TRANSLATE_NOOP("TFormTarjeta", "Relay %1")},
        {"SSR", QT_TRANSLATE_NOOP("TFormTarjeta", "Servo %1")},
        {"SSE", QT_TRANSLATE_NOOP("TFormTarjeta", "Servo %1")},
        {"SDC", QT_TRANSLATE_NOOP("TFormTarjeta", "DC motor %1")},
        {"SMO", QT_TRANSLATE_NOOP("TFormTarjeta", "Motor %1 (accel, value)")},
        {"SST", QT_TRANSLATE_NOOP("TFormTarjeta", "Stepper %1 position")},
        {"CST", QT_TRANSLATE_NOOP("TFormTarjeta", "Stepper %1 setup (half, speed, max, cal)")},
        {"SCF", QT_TRANSLATE_NOOP("TFormTarjeta", "Config %1")},
        {"DDN", QT_TRANSLATE_NOOP("TFormTarjeta", "Brightness, digit %1")},
    };
    const QString n = QString::number(N);
    for (const auto& e : kNombres)
        if (Prefijo == QLatin1String(e.Prefijo))
            return QCoreApplication::translate("TFormTarjeta", e.Texto).arg(n);
    return Prefijo + QLatin1Char(' ') + n;
}

// "SSE:3" -> prefix "SSE", number 3; a number that does not read gives 0.
void PartesClave(const QString& Clave, QString& Prefijo, qint32& N) {
    const qsizetype p = Clave.indexOf(QLatin1Char(':'));
    Prefijo = p < 0 ? Clave : Clave.left(p);
    bool ok = false;
    N = p < 0 ? 0 : Clave.mid(p + 1).toInt(&ok);
    if (!ok) N = 0;
}

} // namespace

// Works down the canvas in one pass: y is the top of the next free row, and each section draws its
// items and appends their zones from the same coordinates, so hits match the picture. An index
// into Zonas holds only until the next paint, which clears and refills the list.
qint32 TFormTarjeta::PintaCrudo(QPainter& g, qint32 W) {
    const TTarjetaEmu& T = *Tarjeta;
    const TQivoMapa* mapa = Servicios->MapaActual();
    const QString mapaId = mapa ? Servicios->MapaId() : QString();
    // With no map this is false for everything, and the short circuit keeps the null pointer from
    // reaching Usada.
    auto usada = [&](TClaseES c, qint32 n) { return mapa && T.Usada(mapa, mapaId, c, n); };

    Zonas.clear();
    // The height of this pass is known only when it ends, so the background is filled well past
    // the last known need, at least 2600 pixels down.
    g.fillRect(QRect(0, 0, W, std::max(AltoNecesario, 600) + 2000), clLienzo);
    const QFont fUI = Fuente(kFuenteUI, 11, false);
    qint32 y = 8;
    // Leaves a 10 pixel gap above the title unless it is the first one (y still 8), moves y to the
    // first content row and puts fUI back, which the sections rely on.
    auto titulo = [&](const QString& s) {
        if (y > 8) y += 10;
        g.setFont(Fuente(kFuenteB612, 11, true));
        g.setPen(clQivoAcento);
        Texto(g, 10, y, s);
        y += 18;
        g.setFont(fUI);
    };
    auto subtitulo = [&](const QString& s) {
        g.setFont(fUI);
        g.setPen(clQivoTextoSec);
        Texto(g, 10, y, s);
        y += 16;
    };

    // Inputs, in banks; chained cards of an expansion each get a group with its numbers.
    const qint32 nBancos = T.NBancos();
    if (nBancos > 0) {
        titulo(tr("INPUTS"));
        const qint32 porBanco = T.PorBanco(), paso = T.Paso();
        const qint32 anchoBanco = porBanco * 30 + 10;
        // Banks per row, at least 1 so that the modulo and division by it below stay valid in a
        // narrow window. With 8 inputs a bank is 250 wide, so W = 800 fits 780 / 250 = 3.
        const qint32 bancosFila = std::max(1, (W - 20) / anchoBanco);
        const bool porTarjeta = (T.Tipo == 4 || T.Tipo == 20) && T.Cards > 1;
        // Chained cards are split into groups of 8 banks; otherwise one group holds all banks and
        // gets no subtitle. The subtitle counts 72 inputs per card, which agrees with the cell
        // numbers when Paso is 9.
        const qint32 bancosGrupo = porTarjeta ? 8 : nBancos;
        const QFont fNum = Fuente(kFuenteUI, 10, false);
        for (qint32 c = 0; c * bancosGrupo < nBancos; ++c) {
            if (bancosGrupo < nBancos)
                subtitulo(tr("Card %1:  inputs %2..%3").arg(c + 1).arg(72 * c).arg(72 * c + 71));
            for (qint32 pos = 0; pos < bancosGrupo && c * bancosGrupo + pos < nBancos; ++pos) {
                const qint32 b = c * bancosGrupo + pos;
                if (pos > 0 && pos % bancosFila == 0) y += 28;
                const qint32 izq = (pos % bancosFila) * anchoBanco + 10;
                g.setFont(fNum);
                for (qint32 j = 0; j < porBanco; ++j) {
                    // Paso may exceed PorBanco, which leaves gaps in the numbering: with a step of
                    // 9, bank 2 starts at 18 and its cell j = 3 is input 21.
                    const qint32 n = paso * b + j;
                    // Must come before Entradas is indexed. The skipped input keeps its empty
                    // slot, because the cell position comes from j and not from a count of drawn
                    // cells.
                    if (!T.EntradaValida(n)) continue;
                    // QRect built from two points includes both corners, hence the - 1: the cell
                    // is 27 by 22 pixels, with 3 pixels free before the next one.
                    const QRect r(QPoint(izq + 30 * j, y), QPoint(izq + 30 * j + 27 - 1, y + 22 - 1));
                    const bool on = T.Entradas[size_t(n)] != 0;
                    const bool u = usada(ceEntrada, n);
                    // The fill shows the state and the border shows whether the script uses the
                    // input, so both can be read at once.
                    Rectangulo(g, r.left(), r.top(), r.left() + 27, r.top() + 22, on ? clQivoAcento : clCelda,
                               u ? clQivoTextoSec : clBorde);
                    g.setPen(on ? clOscuro : (u ? Qt::white : clApagado));
                    TextoCentrado(g, r, QString::number(n));
                    Zonas.append({r, ceEntrada, n, {}, -1});
                }
            }
            y += 30;
        }
        g.setFont(fUI);
    }

    // Analog inputs as bars.
    if (T.NAna > 0) {
        titulo(tr("ANALOG INPUTS"));
        // Analog inputs count from 1, so element 0 is not drawn; the cap keeps the index within
        // the array when a card declares more than MaxAnalog.
        for (qint32 i = 1; i <= std::min(T.NAna, MaxAnalog); ++i) {
            g.setPen(usada(ceAnalog, i) ? Qt::white : clApagado);
            Texto(g, 10, y + 2, QStringLiteral("#") + QString::number(i));
            Rectangulo(g, 44, y + 3, 300, y + 15, clCelda, clBorde);
            const qint32 v = T.Analog[size_t(i)];
            // Scales 0..255 onto the 254 pixels inside the border: 128 gives 45 + 127 = 172 and
            // 255 gives 299, the border column, which the fill excludes. The value 1 rounds down
            // to no bar. Only the bar is clamped; the number beside it shows the value as held.
            const qint32 fin = 45 + std::clamp(v, 0, 255) * 254 / 255;
            if (fin > 45) g.fillRect(QRect(45, y + 4, fin - 45, 10), clQivoAcento);
            g.setPen(clQivoTexto);
            Texto(g, 308, y + 2, QString::number(v));
            // The zone reaches a few pixels past both ends of the bar, so a press just outside the
            // border still hits it.
            Zonas.append({QRect(QPoint(40, y), QPoint(303, y + 17)), ceAnalog, i, {}, -1});
            y += 20;
        }
    }

    // Keys of a keyboard card.
    if (T.NKeys > 0) {
        titulo(tr("KEYS"));
        const qint32 porFila = std::clamp((W - 20) / 40, 1, 11);
        g.setFont(Fuente(kFuenteUI, 10, false));
        for (qint32 i = 1; i <= T.NKeys; ++i) {
            if (i > 1 && (i - 1) % porFila == 0) y += 25;
            const qint32 izq = ((i - 1) % porFila) * 40 + 10;
            // Keys count from 1, so TeclaPulsada at 0 lights none.
            const bool pulsada = TeclaPulsada == i;
            Rectangulo(g, izq, y, izq + 37, y + 22, pulsada ? clQivoAcento : clTeclaFondo, clBorde);
            const QRect r(QPoint(izq, y), QPoint(izq + 36, y + 21));
            g.setPen(pulsada ? clOscuro : clTextoTecla);
            TextoCentrado(g, r, QString::number(i));
            Zonas.append({r, ceTecla, i, {}, -1});
        }
        g.setFont(fUI);
        // The loop moves y only when it wraps, so the last row of keys is stepped over here.
        y += 26;
    }

    // Outputs as lamps; each further card of an expansion starts a row of its own.
    if (T.NDigOut > 0) {
        titulo(tr("OUTPUTS"));
        const qint32 porFila = std::max(1, (W - 20) / 30);
        const bool bloques = T.Tipo == 4 || T.Tipo == 20;
        qint32 cuenta = 0;
        g.setFont(Fuente(kFuenteUI, 9, false));
        g.setRenderHint(QPainter::Antialiasing, true);
        for (qint32 n = 0; n <= T.UltimaSalida(); ++n) {
            if (!T.SalidaValida(n)) continue;
            // The numbers of chained cards are 64 apart: with NDigOutIni at 1, outputs 65 and 129
            // start new rows. Resetting cuenta puts the lamp in the first column and keeps the
            // wrap below from adding a second step.
            if (bloques && n % 64 == T.NDigOutIni && n > 64) {
                y += 32;
                cuenta = 0;
            } else if (cuenta > 0 && cuenta % porFila == 0) {
                y += 32;
            }
            const qint32 izq = (cuenta % porFila) * 30 + 10;
            // Counts drawn lamps, so invalid numbers leave no hole in the row, unlike the input
            // cells.
            ++cuenta;
            const qint32 v = T.Salidas[size_t(n)];
            const QRectF circulo(izq + 8.5, y + 2.5, 13, 13);
            // Any value from 1 up lights the lamp alike, 0 is a dark filled lamp, and a negative
            // value leaves only the outline so that it can be told from 0.
            if (v >= 1) {
                g.setPen(clLampara);
                g.setBrush(clLampara);
            } else if (v == 0) {
                g.setPen(clBorde);
                g.setBrush(clLamparaOff);
            } else {
                g.setPen(clBorde);
                g.setBrush(Qt::NoBrush);
            }
            g.drawEllipse(circulo);
            g.setBrush(Qt::NoBrush);
            g.setPen(usada(ceSalida, n) ? Qt::white : clApagado);
            TextoCentrado(g, QRect(QPoint(izq, y + 16), QPoint(izq + 29, y + 29)), QString::number(n));
            Zonas.append({QRect(QPoint(izq, y), QPoint(izq + 29, y + 29)), ceSalida, n, {}, -1});
        }
        // The painter keeps its state between sections, so smoothing is turned off again for the
        // rectangles that follow.
        g.setRenderHint(QPainter::Antialiasing, false);
        g.setFont(fUI);
        y += 34;
    }

    // Display digits in groups of 8.
    if (T.NDigits > 0) {
        titulo(tr("DISPLAYS"));
        // Dividing and multiplying by 8 rounds down to whole groups, so a row holds 8 or 16
        // digits: W = 300 gives 13, cut to 8, and W = 400 gives 18, cut to 16. Narrower windows
        // still get 8.
        const qint32 porFila = std::clamp(((W - 60) / 18) / 8 * 8, 8, 16);
        const QFont fCifra = Fuente(kFuenteConsolas, 18, true);
        const QFont fNum = Fuente(kFuenteUI, 10, false);
        for (qint32 k = 0; k < std::min(T.NDigits, MaxDigitos); ++k) {
            const qint32 j = k % porFila;
            if (j == 0) {
                if (k > 0) y += 32;
                g.setFont(fNum);
                g.setPen(clQivoTextoSec);
                Texto(g, 10, y + 7, QString::number(k));
            }
            // Adds 6 pixels after each group of 8: digit 7 starts at 170 and digit 8 at 194,
            // instead of 188.
            const qint32 izq = 18 * j + 6 * (j / 8) + 44;
            Rectangulo(g, izq, y, izq + 16, y + 26, clDigitoFondo,
                       usada(ceDigito, k) ? clQivoTextoSec : clBorde);
            const QRect r(QPoint(izq, y), QPoint(izq + 15, y + 25));
            g.setFont(fCifra);
            const qint32 d = T.Digitos[size_t(k)];
            // A negative value means nothing to show, drawn as a dim 8 like an unlit display; this
            // also keeps negatives away from TextoDigito.
            if (d < 0) {
                g.setPen(clDigitoApagado);
                TextoCentrado(g, r, QStringLiteral("8"));
            } else {
                g.setPen(clQivoAcento);
                TextoCentrado(g, r, TextoDigito(d));
            }
            Zonas.append({r, ceDigito, k, {}, -1});
        }
        g.setFont(fUI);
        y += 30;
    }

    // Other values (servos, motors, steppers, relays, configuration), in key order.
    if (!T.Otras.isEmpty()) {
        titulo(tr("OTHER OUTPUTS"));
        g.setFont(fUI);
        g.setPen(clQivoTexto);
        for (auto it = T.Otras.cbegin(); it != T.Otras.cend(); ++it) {
            QString prefijo;
            qint32 n = 0;
            PartesClave(it.key(), prefijo, n);
            Texto(g, 10, y, EtiquetaOtra(prefijo, n) + QStringLiteral(" = ") + it.value());
            // The prefix goes with the zone because the number alone is ambiguous: "SSR:3" and
            // "SSE:3" are both number 3 and both read "Servo 3".
            Zonas.append({QRect(QPoint(0, y), QPoint(W - 1, y + 16)), ceOtra, n, prefijo, -1});
            y += 17;
        }
    }

    // Must mirror the conditions of the sections above; a new section needs its own test here, or
    // the notice would appear beneath its content.
    if (nBancos <= 0 && T.NAna <= 0 && T.NKeys <= 0 && T.NDigOut <= 0 && T.NDigits <= 0 &&
        T.Otras.isEmpty()) {
        titulo(tr("OUTPUTS"));
        subtitulo(tr("Nothing yet: what QIVO sends to this card is shown here."));
    }
    ++Pintados;
    return y + 10;
}

// Scans the zones of the last raw paint in paint order and returns the first match, so it gives -1
// until something has been painted.
qint32 TFormTarjeta::ZonaEn(qint32 X, qint32 Y) const {
    for (qint32 i = 0; i < Zonas.size(); ++i)
        if (Zonas[i].R.contains(X, Y)) return i;
    return -1;
}

QString TFormTarjeta::DescribeZona(const TZona& Z) const {
    QString s;
    switch (Z.Clase) {
    case ceEntrada:
        s = tr("Input %1").arg(Z.N);
        break;
    case ceAnalog:
        // The value is read from the card at the time of the call, not stored in the zone, so the
        // text is current even if the canvas has not been repainted. A number out of range reads
        // as 0.
        s = tr("Analog input #%1 = %2")
                .arg(Z.N)
                .arg(Z.N >= 1 && Z.N <= MaxAnalog ? Tarjeta->Analog[size_t(Z.N)] : 0);
        break;
    case ceTecla:
        s = tr("Key %1").arg(Z.N);
        break;
    case ceSalida:
        s = tr("Output %1").arg(Z.N);
        break;
    case ceDigito:
        s = tr("Digit %1").arg(Z.N);
        break;
    case ceOtra:
        // Shows the raw prefix, unlike the painted line, which tells apart kinds that share a
        // displayed name.
        s = Z.Codigo + QLatin1Char(' ') + QString::number(Z.N);
        break;
    default:
        break;
    }
    const TQivoMapa* mapa = Servicios->MapaActual();
    // With no map there is no telling whether the script uses the item, so neither a label nor the
    // "not in the script" note is added.
    if (!mapa) return s;
    const QString etiqueta = Tarjeta->Etiqueta(mapa, Servicios->MapaId(), Z.Clase, Z.N, Z.Codigo);
    if (!etiqueta.isEmpty()) return s + QStringLiteral(":  ") + etiqueta;
    return s + tr("  (not in the script)");
}
