// Fingers on a panel in use, through the pointer controller: each gesture must change the card
// exactly as the mouse does on the same parts, and several fingers act on their own.

#include "uPanelControl.h"

#include <QtTest>

#include <cmath>

namespace {

// One plate with a part of every kind a finger acts on.
const char* const KPartes =
    "<panel>"
    "<button x='10' y='10' w='40' h='30' input='5'/>"                        // 0 momentary
    "<encoder x='100' y='100' w='60' h='60' input='10' type='2' push='12'/>" // 1 centre 130,130
    "<dualencoder x='200' y='100' w='80' h='80' outer='20' inner='22'/>"     // 2 centre 240,140
    "<selector x='300' y='100' w='60' h='60' inputs='30,31,32'/>"            // 3 centre 330,130
    "<encoder x='400' y='100' w='20' h='60' input='40' style='wheel'/>"      // 4 thumbwheel
    "<pot x='10' y='200' w='100' h='20' channel='2' style='hslider'/>"       // 5
    "<button x='60' y='10' w='40' h='30' key='65'/>"                         // 6 key
    "<button x='110' y='10' w='40' h='30' input='6' latch='true'/>"          // 7 latching
    "<switch x='160' y='10' w='20' h='40' input='7'/>"                       // 8
    "<text x='10' y='60' w='80' h='20' text='label'/>"                       // 9 passive
    "</panel>";

// A controller on that plate and a card, which runs a small script of pointer actions and keeps
// what was sent as text ("e5=1" input, "a2=145" analog, "k65" key, "c10" encoder step).
struct TBanco {
    TPanelDef panel;
    TTarjetaEmu tarjeta{4, 1, 1, -1};
    TControlPanel c;
    QStringList envios;
    // The first step that did not go as the script says; empty while all did.
    QString Fallo;
    void Falla(const std::string& m) {
        if (Fallo.isEmpty()) Fallo = QString::fromStdString(m);
    }

    TBanco() {
        panel.DeTextoXml(QString::fromLatin1(KPartes));
        c.PonPanel(&panel);
        c.PonTarjeta(&tarjeta);
    }
    void Anota(const TEfectoPanel& r) {
        for (const TEnvioPanel& e : r.Envios) {
            switch (e.Clase) {
            case ceEntrada:
                envios << QStringLiteral("e%1=%2").arg(e.N).arg(e.Valor);
                break;
            case ceAnalog:
                envios << QStringLiteral("a%1=%2").arg(e.N).arg(e.Valor);
                break;
            case ceTecla:
                envios << QStringLiteral("k%1").arg(e.N);
                break;
            case ceEncoder:
                envios << QStringLiteral("c%1").arg(e.N);
                break;
            default:
                envios << QStringLiteral("?");
            }
        }
    }
    // Held parts as their indexes, sorted.
    QList<int> Sostenidos() const {
        QList<int> r;
        for (size_t i = 0; i < panel.Elems.size(); ++i)
            if (c.Estado().Pulsados.contains(panel.Elems[i].get())) r << static_cast<int>(i);
        return r;
    }
    // Steps of the script, separated by ';':
    //   touch:  "d ID X Y" down, "m ID X Y" move, "u ID" lift, "x ID" cancel,
    //           "g ID CX CY R A0 A1" drag (already down) around (CX, CY) at radius R from angle
    //           A0 to A1 (degrees clockwise from 12 o'clock) in 5-degree moves
    //   mouse:  "P X Y" left press, "Q X Y" right press, "M X Y" move, "R" release,
    //           "W X Y D" wheel step (D > 0 up), "S X Y D" the same with Shift
    //   checks: "h I J.." the parts held are exactly I J.. ("h" alone: none)
    void Corre(const QString& guion) {
        for (const QString& paso : guion.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList t = paso.simplified().split(QLatin1Char(' '));
            const QString op = t[0];
            auto n = [&t](int i) { return t[i].toDouble(); };
            auto id = [&t] { return t[1].toInt(); };
            if (op == QLatin1String("d"))
                Anota(c.ToqueEmpieza(id(), QPointF(n(2), n(3))));
            else if (op == QLatin1String("m"))
                Anota(c.ToqueMueve(id(), QPointF(n(2), n(3))));
            else if (op == QLatin1String("u"))
                Anota(c.ToqueTermina(id()));
            else if (op == QLatin1String("x"))
                Anota(c.ToqueCancela(id()));
            else if (op == QLatin1String("g")) {
                const double a0 = n(5), a1 = n(6), paso5 = a1 > a0 ? 5 : -5;
                for (double a = a0 + paso5; paso5 > 0 ? a <= a1 : a >= a1; a += paso5) {
                    const double rad = a * M_PI / 180;
                    Anota(c.ToqueMueve(id(),
                                       QPointF(n(2) + n(4) * std::sin(rad), n(3) - n(4) * std::cos(rad))));
                }
            } else if (op == QLatin1String("P"))
                Anota(c.Pulsa(QPointF(n(1), n(2)), Qt::LeftButton));
            else if (op == QLatin1String("Q"))
                Anota(c.Pulsa(QPointF(n(1), n(2)), Qt::RightButton));
            else if (op == QLatin1String("M"))
                Anota(c.Mueve(QPointF(n(1), n(2))));
            else if (op == QLatin1String("R"))
                Anota(c.SueltaPulsado());
            else if (op == QLatin1String("W") || op == QLatin1String("S"))
                Anota(c.Rueda(QPointF(n(1), n(2)), t[3].toInt(), op == QLatin1String("S")));
            else if (op == QLatin1String("h")) {
                QList<int> esperados;
                for (int i = 1; i < t.size(); ++i)
                    esperados << t[i].toInt();
                if (Sostenidos() != esperados)
                    return Falla(QStringLiteral("held after '%1': %2")
                                     .arg(paso.simplified())
                                     .arg(QString::number(Sostenidos().size()))
                                     .toStdString());
            } else
                return Falla("bad step " + op.toStdString());
        }
    }
    // What the card holds afterwards besides the sends: every input, the pot and the knobs' turns.
    QString Estado() const {
        QString s;
        for (int i = 0; i < 48; ++i)
            s += tarjeta.Entradas[static_cast<size_t>(i)] ? QLatin1Char('1') : QLatin1Char('0');
        s += QStringLiteral(" a2=%1").arg(tarjeta.Analog[2]);
        const char* const sufijos[] = {"", "o", "i"};
        for (size_t i = 0; i < panel.Elems.size(); ++i)
            for (const char* x : sufijos)
                if (const qint32 v = c.Estado().PasosDe(panel.Elems[i].get(), QString::fromLatin1(x)))
                    s += QStringLiteral(" p%1%2=%3").arg(i).arg(QLatin1String(x)).arg(v);
        return s;
    }
};

} // namespace

class TstToque : public QObject {
    Q_OBJECT

private slots:
    void gestos_data() {
        QTest::addColumn<QString>("toque");
        QTest::addColumn<QString>("raton");
        QTest::addColumn<QString>("envios");

        QTest::newRow("tap on a momentary button") << "d 1 30 25; u 1"
                                                   << "P 30 25; R"
                                                   << "e5=1 e5=0";
        QTest::newRow("finger held on a button keeps it pressed")
            << "d 1 30 25; h 0; m 1 300 290; h 0; u 1; h"
            << "P 30 25; h 0; R; h"
            << "e5=1 e5=0";
        QTest::newRow("tap on a key button") << "d 1 80 25; h 6; u 1; h"
                                             << "P 80 25; h 6; R; h"
                                             << "k65";
        QTest::newRow("taps on a latching button") << "d 1 130 25; u 1; d 1 130 25; u 1"
                                                   << "P 130 25; R; P 130 25; R"
                                                   << "e6=1 e6=0";
        QTest::newRow("tap on a switch toggles it") << "d 1 170 30; u 1"
                                                    << "P 170 30; R"
                                                    << "e7=1";
        QTest::newRow("tap on a knob's right half") << "d 1 150 130; u 1"
                                                    << "P 150 130; R"
                                                    << "c10";
        QTest::newRow("tap on a knob's left half") << "d 1 108 130; u 1"
                                                   << "P 108 130; R"
                                                   << "c10";
        QTest::newRow("knob push held") << "d 1 130 130; h 1; u 1; h"
                                        << "P 130 130; h 1; R"
                                        << "e12=1 e12=0";
        QTest::newRow("drag 90 degrees around a knob") << "d 1 130 105; g 1 130 130 25 0 90; u 1"
                                                       << "W 150 130 1; W 150 130 1; W 150 130 1"
                                                       << "c10 c10 c10";
        QTest::newRow("drag -180 degrees around a knob")
            << "d 1 130 105; g 1 130 130 25 0 -180; u 1"
            << "P 108 130; P 108 130; P 108 130; P 108 130; P 108 130; P 108 130"
            << "c10 c10 c10 c10 c10 c10";
        QTest::newRow("drag short of a step, then lift: nothing") << "d 1 130 105; g 1 130 130 25 0 25; u 1"
                                                                  << ""
                                                                  << "";
        QTest::newRow("drag around the dual encoder's outer ring") << "d 1 240 105; g 1 240 140 35 0 90; u 1"
                                                                   << "W 240 105 1; W 240 105 1; W 240 105 1"
                                                                   << "c20 c20 c20";
        QTest::newRow("drag around the dual encoder's inner ring, out past it")
            << "d 1 240 120; g 1 240 140 36 0 -90; u 1"
            << "S 240 105 -1; S 240 105 -1; S 240 105 -1"
            << "c22 c22 c22";
        QTest::newRow("selector by position, stops at its end")
            << "d 1 330 105; g 1 330 130 25 0 120; u 1"
            << "P 350 130; P 350 130; P 350 130; P 350 130"
            << "e31=1 e31=0 e32=1";
        QTest::newRow("thumbwheel drag down two steps") << "d 1 410 110; m 1 410 122; m 1 410 135; u 1"
                                                        << "P 410 150; P 410 150"
                                                        << "c40 c40";
        QTest::newRow("thumbwheel tap on the upper half") << "d 1 410 110; u 1"
                                                          << "P 410 110"
                                                          << "c40";
        QTest::newRow("slider follows the finger") << "d 1 16 210; m 1 66 210; m 1 300 210; u 1"
                                                   << "P 16 210; M 66 210; M 300 210; R"
                                                   << "a2=145 a2=255";
        QTest::newRow("two fingers on two parts")
            << "d 1 30 25; d 2 130 105; g 2 130 130 25 0 90; h 0; u 2; u 1; h"
            << "P 30 25; W 150 130 1; W 150 130 1; W 150 130 1; h 0; R"
            << "e5=1 c10 c10 c10 e5=0";
        QTest::newRow("a push held while the other knob turns")
            << "d 1 130 130; d 2 240 105; g 2 240 140 35 0 -30; h 1; u 1; u 2"
            << "P 130 130; W 240 105 -1; h 1; R"
            << "e12=1 c20 e12=0";
        QTest::newRow("down on nothing, sliding onto a button") << "d 1 300 40; m 1 30 25; u 1"
                                                                << "P 300 40; R"
                                                                << "";
        QTest::newRow("down on a passive text") << "d 1 20 70; u 1"
                                                << "P 20 70; R"
                                                << "";
    }

    void gestos() {
        QFETCH(QString, toque);
        QFETCH(QString, raton);
        QFETCH(QString, envios);
        TBanco t, r;
        t.Corre(toque);
        r.Corre(raton);
        QVERIFY2(t.Fallo.isEmpty(), qPrintable(t.Fallo));
        QVERIFY2(r.Fallo.isEmpty(), qPrintable(r.Fallo));
        QCOMPARE(t.envios.join(QLatin1Char(' ')), envios);
        QCOMPARE(r.envios, t.envios);
        QCOMPARE(t.Estado(), r.Estado());
        QCOMPARE(t.c.Toques(), 0);
        QVERIFY(t.c.Estado().Pulsados.isEmpty());
    }

    void dosDedosEnUnBoton() {
        // The input stays on until the last finger (or the mouse) on it lifts.
        TBanco b;
        b.Corre("d 1 20 20; d 2 40 30; P 30 25; u 1; R; h 0");
        QVERIFY2(b.Fallo.isEmpty(), qPrintable(b.Fallo));
        QCOMPARE(b.envios, QStringList{QStringLiteral("e5=1")});
        b.Corre("u 2; h");
        QVERIFY2(b.Fallo.isEmpty(), qPrintable(b.Fallo));
        QCOMPARE(b.envios, (QStringList{QStringLiteral("e5=1"), QStringLiteral("e5=0")}));
    }

    void soltarTodosYCancelar() {
        TBanco b;
        // A cancelled touch on a knob does not step it; letting every pointer go releases every
        // held input once and forgets the fingers.
        b.Corre("d 1 150 130; x 1");
        QVERIFY2(b.Fallo.isEmpty(), qPrintable(b.Fallo));
        QVERIFY(b.envios.isEmpty());
        b.Corre("d 1 30 25; d 2 130 130; P 30 25; d 3 66 210");
        QVERIFY2(b.Fallo.isEmpty(), qPrintable(b.Fallo));
        QCOMPARE(b.c.Toques(), 3);
        b.Anota(b.c.SueltaTodos());
        QCOMPARE(b.envios.join(QLatin1Char(' ')), QStringLiteral("e5=1 e12=1 a2=145 e12=0 e5=0"));
        QCOMPARE(b.c.Toques(), 0);
        QVERIFY(b.c.Estado().Pulsados.isEmpty());
        // A finger id that goes down again without having lifted lets go of the first touch.
        b.envios.clear();
        b.Corre("d 7 30 25; d 7 130 130; h 1");
        QVERIFY2(b.Fallo.isEmpty(), qPrintable(b.Fallo));
        QCOMPARE(b.envios.join(QLatin1Char(' ')), QStringLiteral("e5=1 e5=0 e12=1"));
        // Moves and lifts of unknown fingers, and touches in edit mode, do nothing.
        b.envios.clear();
        b.c.SueltaTodos();
        b.envios.clear();
        b.Corre("m 9 30 25; u 9");
        QVERIFY2(b.Fallo.isEmpty(), qPrintable(b.Fallo));
        b.c.PonEditando(true);
        b.Corre("d 1 30 25; u 1");
        QVERIFY2(b.Fallo.isEmpty(), qPrintable(b.Fallo));
        QVERIFY(b.envios.isEmpty());
    }

    void parteBorradaBajoElDedo() {
        // The editor's undo may take the knob away while a finger turns it: the finger is let go.
        TBanco b;
        b.Corre("d 1 130 105");
        QVERIFY2(b.Fallo.isEmpty(), qPrintable(b.Fallo));
        b.panel.Elems.erase(b.panel.Elems.begin() + 1);
        b.Corre("g 1 130 130 25 0 90; u 1");
        QVERIFY2(b.Fallo.isEmpty(), qPrintable(b.Fallo));
        QVERIFY(b.envios.isEmpty());
    }
};

QTEST_MAIN(TstToque)
#include "tst_toque.moc"
