// The panel view's fit and painters, checked by the colour of chosen pixels.

#include "uPanelLienzo.h"
#include "uPanelVista.h"
#include "uPanelPrimitivas.h"
#include "uQivoUI.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// A plate of 560 x 300 in a view that fits it at the given scale, with the plate at (8, 8).
struct TBanco {
    // The panel and the card are declared before the view because the view keeps pointers to both.
    // Members are destroyed in reverse order, so the view goes first and its pointers stay valid
    // until then.
    TPanelDef panel;
    TTarjetaEmu tarjeta{4, 1, 1, -1};
    TLienzoEditor vista;
    double esc;

    // The size is the scaled plate plus a margin of 8 pixels on each side, which makes the view's
    // own fit come out at the requested scale. Scale 2 gives 1120 + 16 by 600 + 16, and so a plate
    // at (8, 8).
    explicit TBanco(double escala = 1.0, const QString& partes = QString()) : esc(escala) {
        vista.resize(static_cast<int>(560 * escala + 16), static_cast<int>(300 * escala + 16));
        // The parts are parsed before the panel is handed over, so the view gets the finished
        // list.
        if (!partes.isEmpty()) ElementosDeXml(partes, panel.Elems);
        vista.PonTarjeta(&tarjeta);
        vista.PonPanel(&panel);
    }
    TPanelElem& Elem(int i) { return *panel.Elems[static_cast<size_t>(i)]; }
    // Paints the view straight into an image, with no window shown. The image starts with
    // undefined contents, so a test may sample just those points that Dibuja paints.
    QImage Imagen() {
        QImage img(vista.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter g(&img);
        vista.Dibuja(g);
        return img;
    }
    // Colour at a point given in panel units.
    QColor En(const QImage& img, double x, double y) const {
        // Takes the pixel that contains the point, without rounding to the nearest. At scale 3 the
        // point y = 99.5 becomes 8 + 298.5 = 306.5 and reads pixel row 306.
        return img.pixelColor(static_cast<int>(std::floor(8 + x * esc)),
                              static_cast<int>(std::floor(8 + y * esc)));
    }
    // Repaints the view on each call and so shows card values changed a moment before. To compare
    // several points of one state, paint once with Imagen and use the overload above.
    QColor En(double x, double y) { return En(Imagen(), x, y); }
};

// Compares channel by channel. The tolerance absorbs antialiasing and blending, and callers widen
// it where thin or translucent shapes are sampled.
bool Cerca(const QColor& a, const QColor& b, int tol = 12) {
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
           std::abs(a.blue() - b.blue()) <= tol;
}

// The three channels must all exceed 180. The pointer colour (232, 237, 242) passes, while amber
// (255, 176, 0) fails on green and blue, so a lit arc is not taken for a pointer.
bool Claro(const QColor& c) {
    return c.red() > 180 && c.green() > 180 && c.blue() > 180;
}

// The pointer colour of knobs and selectors.
const QColor kPuntero(0xE8, 0xED, 0xF2);
// Expected for lit segments, for bar and dial gauges, for the pot's value arc and for the
// selection outline.
const QColor kAmbar(0xFF, 0xB0, 0x00);

} // namespace

// Qt Test runs each private slot as a test and repeats it for each row of the slot with the same
// name plus _data. Tests build their own view and panel, so they do not depend on each other's
// order.
class TstVistaDibujo : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, so the fonts are in place before the first part is painted.
    void initTestCase() {
        RegistraFuentes();
        SustituyeFuentes();
    }

    // The expected scale is the smaller of (cw - 16) / 560 and (ch - 16) / 300, held between 0.2
    // and 3. The plate is centred across, but stays 8 pixels from the top when there is height to
    // spare.
    void ajuste_data() {
        QTest::addColumn<int>("cw");
        QTest::addColumn<int>("ch");
        QTest::addColumn<float>("esc");
        QTest::addColumn<float>("ox");
        QTest::addColumn<float>("oy");
        QTest::newRow("exacto") << 576 << 316 << 1.0f << 8.0f << 8.0f;
        // Width gives 1120 / 560 = 2 and height 984 / 300 = 3.28, so the width decides. The spare
        // height is left below the plate.
        QTest::newRow("doble, arriba") << 1136 << 1000 << 2.0f << 8.0f << 8.0f;
        // Height limits the scale to 1, and the spare width is shared: (1000 - 560) / 2 = 220.
        QTest::newRow("ancho sobra") << 1000 << 316 << 1.0f << 220.0f << 8.0f;
        // The width alone would give 14 / 560 = 0.025, so the lower limit 0.2 applies. The plate
        // of 112 x 60 is then larger than the view and both offsets turn negative, -41 and -20.
        QTest::newRow("diminuto") << 30 << 20 << 0.2f << (30 - 112) / 2.0f << (20 - 60) / 2.0f;
        // The upper limit 3 applies, although the width would allow 8.9.
        QTest::newRow("enorme") << 5000 << 4000 << 3.0f << (5000 - 1680) / 2.0f << 8.0f;
    }
    // QCOMPARE on floats allows for a small relative error, so the scales and offsets need not
    // match to the last bit.
    void ajuste() {
        QFETCH(int, cw);
        QFETCH(int, ch);
        QFETCH(float, esc);
        QFETCH(float, ox);
        QFETCH(float, oy);
        TPanelDef panel;
        TPanelVista v;
        v.resize(cw, ch);
        v.PonPanel(&panel);
        QCOMPARE(v.Esc(), esc);
        QCOMPARE(v.Ox(), ox);
        QCOMPARE(v.Oy(), oy);
        // Pixels map back to panel units through the same fit.
        QCOMPARE(v.APanel(QPointF(ox + 10 * esc, oy + 20 * esc)), QPointF(10, 20));
    }

    // The fit is kept between calls. Changing an attribute of the panel leaves it stale until
    // Refresca, while a resize of the view recomputes it.
    void ajusteSigueAlPanel() {
        TPanelDef panel;
        TPanelVista v;
        v.resize(576, 316);
        // Qt holds back resize events for a hidden widget, so the view must be on screen for the
        // later resize to reach it at once.
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.PonPanel(&panel);
        panel.Attr.Pon(QStringLiteral("width"), QStringLiteral("1120"));
        // The width attribute has already doubled, but nobody has told the view.
        QCOMPARE(v.Esc(), 1.0f);
        v.Refresca();
        // Now the fit sees the new width: (576 - 16) / 1120 = 0.5.
        QCOMPARE(v.Esc(), 0.5f);
        v.resize(1136, 316);
        // 1120 / 1120 for the width and 300 / 300 for the height both give 1, with no call to
        // Refresca.
        QCOMPARE(v.Esc(), 1.0f);
    }

    void primitivas() {
        // Halfway between the colours the channels are 127.5, 177.5 and 227.5, which must be
        // rounded and not cut off.
        QCOMPARE(Mezcla(QColor(0, 100, 200), QColor(255, 255, 255), 0.5), QColor(128, 178, 228));
        // A factor above 1 counts as 1 and gives the second colour, so no channel can run out of
        // range.
        QCOMPARE(Mezcla(QColor(10, 10, 10), QColor(20, 20, 20), 7), QColor(20, 20, 20));
        // A negative amount counts as none: the colour comes back unchanged instead of brighter.
        QCOMPARE(Oscurece(QColor(200, 100, 0), -1), QColor(200, 100, 0));
        // The short text fits, so the height alone sets the size: 40 * 0.3 = 12.
        QCOMPARE(TamanoTexto(QStringLiteral("BTN"), 100, 40, 0.3), 12.0);
        // Height times factor would be 20. The bar in the text brings the size down to 16.
        QCOMPARE(TamanoTexto(QStringLiteral("AP|ENGAGE"), 100, 40, 0.5), 16.0);
        // Ten characters in a width of 33 bring the size down from 20 to 5.
        QCOMPARE(TamanoTexto(QStringLiteral("ABCDEFGHIJ"), 33, 40, 0.5), 5.0);
        // A plain rectangle when the radius is too small to show.
        QCOMPARE(CaminoRedondeado(0, 0, 10, 10, 0.5).elementCount(), 5);
        // Rounded corners add curve points to the path, so it has more elements than the five of
        // the plain rectangle.
        QVERIFY(CaminoRedondeado(0, 0, 10, 10, 3).elementCount() > 5);
    }

    // In each row one output of the card is switched on, and the flag says whether this lamp must
    // react to it.
    void lampara_data() {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("salida");
        QTest::addColumn<bool>("encendida");
        QTest::newRow("redonda encendida")
            << "<lamp x='100' y='100' w='20' h='20' output='20' color='green'/>" << 20 << true;
        QTest::newRow("otra salida") << "<lamp x='100' y='100' w='20' h='20' output='21' color='green'/>"
                                     << 20 << false;
        // A lamp with an output number as high as 600 must still paint, and is shown unlit.
        QTest::newRow("salida 600") << "<lamp x='100' y='100' w='20' h='20' output='600' color='green'/>"
                                    << 20 << false;
        // The style is written in capitals here, and the lamp still has to light at the sampled
        // point.
        QTest::newRow("RECT como bar")
            << "<lamp x='100' y='100' w='20' h='20' output='20' style='RECT' color='green'/>" << 20 << true;
    }
    // Samples one point, 3.5 units below the lamp's centre, before and after the output changes.
    void lampara() {
        QFETCH(QString, xml);
        QFETCH(int, salida);
        QFETCH(bool, encendida);
        TBanco b(1.0, xml);
        const QColor k(0x3C, 0xE0, 0x6A);
        // The outputs start at 0, so the lamp must not show its full colour yet. Without this
        // check a lamp that is lit all the time would pass.
        QVERIFY(!Cerca(b.En(110.5, 113.5), k, 4));
        // Writing to the card is enough, as the painter reads the output while it paints.
        b.tarjeta.Salidas[static_cast<size_t>(salida)] = 1;
        const QColor c = b.En(110.5, 113.5);
        QCOMPARE(Cerca(c, k, 4), encendida);
        // An unlit lamp keeps its hue, darkened by 0.78, and does not turn grey.
        if (!encendida) QVERIFY(Cerca(c, Oscurece(k, 0.78), 4));
    }

    // The card holds a code for each digit, not a pattern of segments. Looking at segments a, b
    // and g is enough to tell the codes in this table apart from their neighbours, such as the
    // minus from a blank.
    void segmentos_data() {
        QTest::addColumn<int>("valor");
        QTest::addColumn<bool>("a");
        QTest::addColumn<bool>("b");
        QTest::addColumn<bool>("g");
        QTest::newRow("8") << 8 << true << true << true;
        QTest::newRow("1") << 1 << false << true << false;
        // Code 11 lights the middle bar and leaves a and b dark.
        QTest::newRow("minus") << 11 << false << false << true;
        QTest::newRow("10 blank") << 10 << false << false << false;
        QTest::newRow("16 blank") << 16 << false << false << false;
        // A digit that has received no value holds -1 and must look blank.
        QTest::newRow("nothing yet") << -1 << false << false << false;
        QTest::newRow("13 t") << 13 << false << false << true;
    }
    void segmentos() {
        QFETCH(int, valor);
        QFETCH(bool, a);
        QFETCH(bool, b);
        QFETCH(bool, g);
        // One digit of 120 x 160: pad 22.4, seg 55.648, t 10.02, left edge of the digit 132.176.
        TBanco f(1.0, QStringLiteral("<display x='100' y='50' w='120' h='160' digits='7'/>"));
        f.tarjeta.Digitos[7] = valor;
        const QImage img = f.Imagen();
        // The digit starts a pad below the part's top, 50 + 22.4 = 72.4, and its height is 160 - 2
        // * 22.4 = 115.2. The stroke is 0.18 of the digit's width.
        const double top = 72.4, dh = 115.2, lx = 132.176, seg = 55.648, t = 0.18 * seg, base = top + dh;
        // Digits lean to the right, by 0.06 units for each unit above the base line. At the middle
        // of the top stroke that is 0.06 * 110.2 = 6.6 units, enough to miss a thin upright if
        // left out.
        auto punto = [&](double x, double y) { return f.En(img, x + 0.06 * (base - y), y); };
        auto lit = [&](const QColor& c) { return Cerca(c, kAmbar, 40); };
        // The points lie in the middle of a stroke: a at the centre of the top bar, b on the right
        // a quarter of the way down, g at half height.
        QCOMPARE(lit(punto(lx + seg / 2, top + t / 2)), a);
        QCOMPARE(lit(punto(lx + seg - t / 2, top + dh / 4)), b);
        QCOMPARE(lit(punto(lx + seg / 2, top + dh / 2)), g);
        // An unlit segment is still faintly there, as on a real display in the dark.
        if (!a) QVERIFY(punto(lx + seg / 2, top + t / 2).red() > 0x08 + 8);
    }

    void displayPosicionesYPuntos() {
        // Three positions of 72.53 units; dot centres at each digit's centre + 19.6, y 126.2.
        TBanco f(1.0,
                 QStringLiteral("<display x='100' y='60' w='240' h='80' digits='3,2,-1' dots='2:on, 0:21'/>"
                                "<display x='100' y='160' w='240' h='80' digits='3,2,-1' dots=''/>"));
        // Positions take their digits from the list, so position 0 shows card digit 3 and position
        // 1 shows digit 2.
        f.tarjeta.Digitos[3] = 8;
        f.tarjeta.Digitos[2] = 8;
        const QImage img = f.Imagen();
        // The width inside the pads is 240 - 2 * 11.2 = 217.6, or 72.53 for each position. The
        // centres follow at half, one and a half, and two and a half positions.
        const double centros[3] = {100 + 11.2 + 36.267, 100 + 11.2 + 108.8, 100 + 11.2 + 181.33};
        // Segment g of each position: lit for the two card digits, blank for the negative entry.
        for (int p = 0; p < 3; ++p)
            QCOMPARE(Cerca(f.En(img, centros[p] + 0.06 * 28.8, 60 + 11.2 + 28.8), kAmbar, 40), p < 2);
        // The dot is 66.2 below the part's top, so the same lambda serves the upper display at 60
        // and the lower one at 160.
        auto punto = [&](int p, double y0) { return f.En(img, centros[p] + 19.6, y0 + 66.2); };
        QVERIFY(punto(2, 60).red() > 200);                          // "2:on"
        QVERIFY(punto(0, 60).red() < 60);                           // output 21 is off
        QVERIFY(punto(0, 60).red() > 0x08 + 6);                     // ... but the unlit dot is drawn
        QVERIFY(punto(1, 60).red() > 0x08 + 6);                     // every position has its dot
        QVERIFY(Cerca(punto(1, 160), QColor(0x08, 0x0A, 0x0C), 3)); // empty dots text: none at all
        // The dot of position 0 follows output 21, so switching that output on must light it at
        // the next paint.
        f.tarjeta.Salidas[21] = 1;
        QVERIFY(f.En(centros[0] + 19.6, 126.2).red() > 200);
    }

    void botonPulsadoBajaUnaUnidad() {
        // At scale 3 one panel unit is three pixels: the cap's edge moves by that much.
        TBanco f(3.0,
                 QStringLiteral("<button x='100' y='100' w='60' h='40' input='5' latch='yes' label=''/>"));
        // Plate colour taken 3 units above the button, as the reference for the places the cap
        // uncovers.
        const QColor placa = f.En(130, 97);
        const QColor borde(0x15, 0x19, 0x1D);
        QVERIFY(Cerca(f.En(130, 99.5), borde, 8));  // released: the cap's edge at its top
        QVERIFY(Cerca(f.En(130, 141.2), placa, 6)); // ... and plate just below it
        // The pressed look follows the card's input. No mouse event is needed for it.
        f.tarjeta.Entradas[5] = 1;
        const QImage img = f.Imagen();
        // The two samples swap: the cap has left its top line, and its lower edge now covers the
        // line that was plate.
        QVERIFY(Cerca(f.En(img, 130, 99.5), placa, 6));
        QVERIFY(Cerca(f.En(img, 130, 141.2), borde, 8));
        // And it is darker: the middle of the cap against the released one.
        f.tarjeta.Entradas[5] = 0;
        // The same pixel is read in both states, so the comparison does not depend on the shading
        // across the cap.
        const int suelto = f.En(130, 112).lightness();
        f.tarjeta.Entradas[5] = 1;
        QVERIFY(f.En(130, 112).lightness() < suelto);
    }

    void guardaYEstilos() {
        TBanco f(1.0,
                 QStringLiteral(
                     "<button x='100' y='100' w='60' h='40' input='5' guard='yes' label=''/>"
                     "<button x='300' y='100' w='40' h='40' input='6' guard='yes' style='round' label=''/>"));
        const QImage img = f.Imagen();
        // The closed cover is red and translucent, reaching 4 units beyond the button.
        const QColor tapa = f.En(img, 130, 97.5);
        // The cover is blended over the plate, so just the excess of red over green is checked,
        // not an exact colour.
        QVERIFY(tapa.red() > tapa.green() + 20);
        // A round button has no cover.
        const QColor redondo = f.En(img, 320, 97.5);
        // At the same distance above the round button, red and green stay close together, as on
        // the bare plate.
        QVERIFY(std::abs(redondo.red() - redondo.green()) < 16);
    }

    // The inputs named in the list are switched on before painting, and the position says where
    // the ball must be.
    void palanca_data() {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QList<int>>("encendidas");
        QTest::addColumn<int>("posicion"); // 1 up, -1 down, 0 centre
        const QString dos = QStringLiteral("<switch x='100' y='100' w='40' h='60' input='3'/>");
        const QString inv = QStringLiteral("<switch x='100' y='100' w='40' h='60' input='3' invert='yes'/>");
        const QString tres = QStringLiteral("<switch x='100' y='100' w='40' h='60' input='3' input2='4'/>");
        QTest::newRow("2 pos on") << dos << QList<int>{3} << 1;
        QTest::newRow("2 pos off") << dos << QList<int>{} << -1;
        // With invert the input being on means down, the opposite of the first row.
        QTest::newRow("invert on: down") << inv << QList<int>{3} << -1;
        QTest::newRow("3 pos centre") << tres << QList<int>{} << 0;
        QTest::newRow("3 pos down") << tres << QList<int>{4} << -1;
        // When both inputs of a three position switch are on, the first one wins.
        QTest::newRow("3 pos both on: up") << tres << QList<int>{3, 4} << 1;
    }
    void palanca() {
        QFETCH(QString, xml);
        QFETCH(QList<int>, encendidas);
        QFETCH(int, posicion);
        TBanco f(2.0, xml);
        for (int n : encendidas)
            f.tarjeta.Entradas[static_cast<size_t>(n)] = 1;
        const QImage img = f.Imagen();
        // Ball at 0.36 H from the centre (120, 130); the centre ball alone for the middle.
        QCOMPARE(Claro(f.En(img, 120, 130 - 21.6)), posicion == 1);
        // The upper and lower places are both checked in each row. A ball drawn at both ends
        // fails, and in the centre position neither place may be bright.
        QCOMPARE(Claro(f.En(img, 120, 130 + 21.6)), posicion == -1);
    }

    void ruedaEstrias() {
        // H 76: 10 ribs 7 apart starting 4 below the top, wrapping over 68; a step moves 3.
        const QString xml =
            QStringLiteral("<encoder x='100' y='50' w='28' h='76' input='0' type='2' style='wheel'/>");
        TBanco f(2.0, xml);
        // Ribs are darker than the wheel between them, and a lightness under 40 counts as a rib.
        auto estria = [&](const QImage& img, double y) { return f.En(img, 114, y).lightness() < 40; };
        QImage img = f.Imagen();
        for (int i = 0; i < 10; ++i)
            QVERIFY(estria(img, 54 + 7 * i + 0.25));
        // Halfway between the first two ribs, at 54 and 61. This gap is where a rib must appear
        // after one step.
        QVERIFY(!estria(img, 57.25));
        // The click below has to turn the wheel, which it does in use and not while editing.
        f.vista.PonEditando(false);
        // One step down on the lower half of the wheel.
        QTest::mouseClick(&f.vista, Qt::LeftButton, {}, QPoint(8 + 114 * 2, 8 + 110 * 2));
        // The view counts the steps itself for each part, and the painter turns that count into
        // the shift of the ribs.
        QCOMPARE(f.vista.Pasos(&f.Elem(0)), 1);
        img = f.Imagen();
        QVERIFY(estria(img, 57.25));
        QVERIFY(!estria(img, 54.25));
        // The tenth rib moves from 63 to 66. That is still below 68, so it does not wrap to the
        // top and the place at 54 stays free.
        QVERIFY(estria(img, 4 + 50 + (7 * 9 + 3) % 68 + 0.25));
    }

    // The pointer sweeps 270 degrees over the values 0 to 255, half of it on each side of 12
    // o'clock.
    void potPuntero_data() {
        QTest::addColumn<int>("valor");
        QTest::addColumn<double>("angulo");
        QTest::newRow("0 at 7:30") << 0 << -135.0;
        QTest::newRow("255 at 4:30") << 255 << 135.0;
    }
    void potPuntero() {
        QFETCH(int, valor);
        QFETCH(double, angulo);
        TBanco f(2.0, QStringLiteral("<pot x='100' y='100' w='50' h='50' channel='2'/>"));
        f.tarjeta.Analog[2] = valor;
        const QImage img = f.Imagen();
        // Angles run clockwise from 12 o'clock, so x takes the sine and y is lowered by the
        // cosine. For -135 degrees the sampled point is about (116.1, 133.9), down on the left.
        const double R = 18, cx = 125, cy = 125, rad = angulo * M_PI / 180;
        QVERIFY(Claro(f.En(img, cx + 0.7 * R * std::sin(rad), cy - 0.7 * R * std::cos(rad))));
        // The mirrored point belongs to the opposite end of the sweep and must be dark, or the
        // test could not tell 0 from 255.
        QVERIFY(!Claro(f.En(img, cx - 0.7 * R * std::sin(rad), cy - 0.7 * R * std::cos(rad))));
        // The value arc at radius 1.22 R passes 12 o'clock only when the pot is turned up.
        QCOMPARE(Cerca(f.En(img, cx, cy - 1.22 * R), kAmbar, 60), valor == 255);
    }

    // The handle's centre travels from 6 units below the top to 6 above the bottom, so 106 and 194
    // are its two extremes.
    void deslizadorVertical() {
        TBanco f(2.0, QStringLiteral("<pot x='100' y='100' w='30' h='100' channel='1' style='vslider'/>"));
        f.tarjeta.Analog[1] = 255;
        QVERIFY(f.En(115, 106).lightness() > 80); // handle at the top
        QVERIFY(f.En(115, 194).lightness() < 30); // only the dark track at the bottom
        f.tarjeta.Analog[1] = 0;
        // At 0 the handle has come down to the place where there was just track before.
        QVERIFY(f.En(115, 194).lightness() > 50);
    }

    // The positions are spread evenly over the span and centred on 12 o'clock. Four over 120
    // degrees stand at -60, -20, 20 and 60.
    void selector_data() {
        QTest::addColumn<QString>("entradas");
        QTest::addColumn<int>("span");
        QTest::addColumn<int>("encendida");
        QTest::addColumn<double>("angulo");
        // A single position points straight up, whatever the span.
        QTest::newRow("one position") << "0" << 90 << -1 << 0.0;
        QTest::newRow("none on: first") << "0,1,2,3" << 120 << -1 << -60.0;
        QTest::newRow("third of four") << "0,1,2,3" << 120 << 2 << 20.0;
        // The negative entry is a position without an input. With no input on, the knob points at
        // it instead of at the first: the middle one of -45, 0 and 45.
        QTest::newRow("negative entry") << "0,-1,2" << 90 << -1 << 0.0;
    }
    void selector() {
        QFETCH(QString, entradas);
        QFETCH(int, span);
        QFETCH(int, encendida);
        QFETCH(double, angulo);
        TBanco f(2.0, QStringLiteral("<selector x='100' y='100' w='100' h='100' inputs='%1' span='%2'/>")
                          .arg(entradas)
                          .arg(span));
        if (encendida >= 0) f.tarjeta.Entradas[static_cast<size_t>(encendida)] = 1;
        const QImage img = f.Imagen();
        // The pointer is sampled inside the knob at 0.6 R = 18.6 and the tick outside it at 1.16 R
        // = 36, both on the same ray.
        const double R = 31, rad = angulo * M_PI / 180;
        QVERIFY(Claro(f.En(img, 150 + 0.6 * R * std::sin(rad), 150 - 0.6 * R * std::cos(rad))));
        // The tick of that position sits just outside the knob.
        QVERIFY(f.En(img, 150 + 1.16 * R * std::sin(rad), 150 - 1.16 * R * std::cos(rad)).lightness() > 120);
    }

    // One step turns the pointer by 15 degrees, so 24 steps bring it back to where it was.
    void encoderPuntero() {
        TBanco f(2.0, QStringLiteral("<encoder x='100' y='100' w='80' h='80' input='0' type='2'/>"));
        const double R = 38, cx = 140, cy = 140;
        auto arriba = [&] { return Claro(f.En(cx, cy - 0.5 * R)); };
        QVERIFY(arriba());
        // Clicks at x = 170, right of the centre at 140, step forward. Those at x = 105 below step
        // back.
        for (int i = 0; i < 24; ++i)
            QTest::mouseClick(&f.vista, Qt::LeftButton, {}, QPoint(8 + 170 * 2, 8 + 140 * 2));
        QCOMPARE(f.vista.Pasos(&f.Elem(0)), 24);
        QVERIFY(arriba());
        for (int i = 0; i < 27; ++i)
            QTest::mouseClick(&f.vista, Qt::LeftButton, {}, QPoint(8 + 105 * 2, 8 + 140 * 2));
        // 24 - 27 = -3: the count goes through zero and becomes negative, and -3 * 15 gives the
        // -45 degrees used next.
        QCOMPARE(f.vista.Pasos(&f.Elem(0)), -3);
        const double rad = -45 * M_PI / 180;
        QVERIFY(!arriba());
        QVERIFY(Claro(f.En(cx + 0.5 * R * std::sin(rad), cy - 0.5 * R * std::cos(rad))));
    }

    // The bar's fill is (value - min) / (max - min), held between 0 and 1. Two places near its
    // ends tell empty, partly filled and full apart.
    void gaugeBarra_data() {
        QTest::addColumn<QString>("atributos");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("izquierda");
        QTest::addColumn<bool>("derecha");
        // With min equal to max the division is impossible. A value at the limit gives an empty
        // bar, and one above it a full bar.
        QTest::newRow("min=max at min: f 0") << "min='100' max='100'"
                                             << "100" << false << false;
        QTest::newRow("min=max above: f 1") << "min='100' max='100'"
                                            << "101" << true << true;
        QTest::newRow("below min") << "min='100' max='200'"
                                   << "50" << false << false;
        // A scale may fall: (25 - 100) / (0 - 100) = 0.75, which fills from 102 to 177 and covers
        // 110 but not 195.
        QTest::newRow("falling scale 0.75") << "min='100' max='0'"
                                            << "25" << true << false;
        // Fields are counted from 0 and separated by commas, so field 1 of this text is 255.
        QTest::newRow("second field") << "field='1'"
                                      << "0, 255" << true << true;
        // A field that the text does not have leaves the bar empty.
        QTest::newRow("field beyond") << "field='2'"
                                      << "255, 255" << false << false;
        // Text that is not a number also gives an empty bar, without an error.
        QTest::newRow("not a number") << ""
                                      << "x" << false << false;
        QTest::newRow("lower-case source") << "source='ssr:1'"
                                           << "255" << false << false;
    }
    void gaugeBarra() {
        QFETCH(QString, atributos);
        QFETCH(QString, valor);
        QFETCH(bool, izquierda);
        QFETCH(bool, derecha);
        QString xml = QStringLiteral("<gauge x='100' y='100' w='104' h='20' style='bar' %1 source='SSR:1'/>")
                          .arg(atributos);
        TBanco f(1.0, xml);
        // Values that are neither inputs nor outputs sit in the card as text, under the same name
        // the gauge gives as its source.
        f.tarjeta.Otras[QStringLiteral("SSR:1")] = valor;
        const QImage img = f.Imagen();
        // The bar spans 102..202; the value text sits in the middle.
        QCOMPARE(Cerca(f.En(img, 110, 104), kAmbar, 30), izquierda);
        QCOMPARE(Cerca(f.En(img, 195, 104), kAmbar, 30), derecha);
    }

    // The dial covers a full turn, so both ends of the scale put the needle at 12 o'clock and half
    // of the scale puts it at 6 o'clock.
    void dialAUnoComoACero() {
        TBanco f(
            2.0,
            QStringLiteral(
                "<gauge x='100' y='100' w='100' h='100' source='SST:1' min='0' max='100' style='dial'/>"));
        const double R = 45;
        for (const char* v : {"0", "100"}) {
            f.tarjeta.Otras[QStringLiteral("SST:1")] = QString::fromLatin1(v);
            QVERIFY(Cerca(f.En(150, 150 - 0.6 * R), kAmbar, 40));
        }
        // 50 of 100 is half a turn. This check shows that the needle moves at all, which the two
        // ends alone would not.
        f.tarjeta.Otras[QStringLiteral("SST:1")] = QStringLiteral("50");
        QVERIFY(Cerca(f.En(150, 150 + 0.6 * R), kAmbar, 40));
    }

    void marcoEImagen() {
        QTemporaryDir dir;
        QImage roja(8, 8, QImage::Format_RGB32);
        roja.fill(Qt::red);
        // The picture must really be on disk, or the checks below would test the drawing of a
        // missing file.
        QVERIFY(roja.save(dir.filePath(QStringLiteral("roja.png"))));
        TBanco f(1.0, QStringLiteral("<frame x='20' y='20' w='60' h='60' fill='nothing' line='0'/>"
                                     "<image x='100' y='20' w='40' h='40' file='roja.png'/>"
                                     "<image x='200' y='20' w='60' h='40' file='luego.png'/>"));
        QVERIFY(Cerca(f.En(50, 50), QColor(0, 0, 0), 2)); // a fill that is no colour fills black
        // Never saved: a relative name is taken from the current folder.
        QVERIFY(!Cerca(f.En(120, 40), QColor(255, 0, 0), 10));
        // The current folder belongs to the whole process, so it is kept and put back afterwards.
        const QString antes = QDir::currentPath();
        QDir::setCurrent(dir.path());
        // The earlier paint has already looked for the file and remembered that it was missing.
        // Without clearing that, the change of folder would have no effect.
        f.vista.OlvidaImagenes();
        QVERIFY(Cerca(f.En(120, 40), QColor(255, 0, 0), 10));
        QDir::setCurrent(antes);

        // Saved: relative to the panel's folder. A missing picture is not looked for again
        // until the cache is cleared.
        f.panel.Fichero = dir.filePath(QStringLiteral("p.panel"));
        f.vista.OlvidaImagenes();
        QVERIFY(Cerca(f.En(120, 40), QColor(255, 0, 0), 10));
        // The look of a missing picture, kept to show that saving the file alone changes nothing.
        const QColor sin = f.En(230, 40);
        QVERIFY(roja.save(dir.filePath(QStringLiteral("luego.png"))));
        // The file exists by now, but the remembered miss is still in force.
        QCOMPARE(f.En(230, 40), sin);
        f.vista.OlvidaImagenes();
        QVERIFY(Cerca(f.En(230, 40), QColor(255, 0, 0), 10));
    }

    void edicion() {
        TBanco f(2.0, QStringLiteral(
                          "<knob x='100' y='100' w='60' h='30'/><image x='300' y='100' w='60' h='40'/>"));
        // Counts the red pixels inside the first part. At scale 2 its rectangle of 60 x 30 units
        // covers 120 x 60 pixels, starting at 8 + 200.
        auto rojos = [&](const QImage& img) {
            int n = 0;
            for (int y = 8 + 200; y < 8 + 260; ++y)
                for (int x = 8 + 200; x < 8 + 320; ++x) {
                    const QColor c = img.pixelColor(x, y);
                    // The condition is a bool, which adds 1 or 0 to the count.
                    n += c.red() > 150 && c.green() < 80;
                }
            return n;
        };
        // In use the part draws no red. The red name is an aid of the edit mode.
        QCOMPARE(rojos(f.Imagen()), 0);
        const QColor fotoUso = f.En(300.1, 120);
        // Set before the edit mode is painted, so the first image is taken with a grid too fine
        // for dots.
        f.vista.PonRejilla(2);
        f.vista.PonEditando(true);
        QImage img = f.Imagen();
        QVERIFY(rojos(img) > 20);                            // "<knob>" in red
        QVERIFY(!Cerca(f.En(img, 300.1, 120), fotoUso, 20)); // grey picture placeholder
        QCOMPARE(f.En(img, 20, 20), f.En(img, 23, 20));      // grid 2: no dots
        f.vista.PonRejilla(5);
        img = f.Imagen();
        // Sampled on a grid point and 3 units beside it, on the same row.
        QVERIFY(f.En(img, 20, 20).lightness() > f.En(img, 23, 20).lightness() + 5);
        // With a grid of 5 there is a dot at 20 but none at 25, so the dots are further apart than
        // the steps a part snaps to.
        QCOMPARE(f.En(img, 25, 25).lightness(), f.En(img, 23, 25).lightness());
        // Every part's outline: translucent white on the edge of its rectangle.
        QVERIFY(f.En(img, 125, 100).lightness() > f.En(img, 125, 97).lightness() + 20);
        // Both sides of the line are compared, outside at 97 and inside at 102. A light filling
        // would pass the first check but not this one.
        QVERIFY(f.En(img, 125, 100).lightness() > f.En(img, 125, 102).lightness() + 20);

        // Selection: dashed amber outline and the handle on the bottom right corner.
        f.vista.PonSel(0);
        // The selection is part of the painting, so a new image is needed to see it.
        img = f.Imagen();
        QVERIFY(Cerca(f.En(img, 160, 130), kAmbar, 20));
        // The handle reaches beyond the corner of the part at (160, 130), where the outline alone
        // would not be.
        QVERIFY(Cerca(f.En(img, 161.5, 131.5), kAmbar, 20));
    }
};

// Creates the application object that widgets need and runs the tests. The moc output is included
// below because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TstVistaDibujo)
#include "tst_vista_dibujo.moc"
