// Fingers on the panel view, sent as Qt's touch events: each gesture changes the card exactly as
// the mouse does on the same parts, no mouse event made of a finger acts a second time, and in
// edit mode a finger picks parts as the mouse does.

#include "uPanelLienzo.h"
#include "uPanelVista.h"

#include <QPointingDevice>
#include <QtTest>

#include <cmath>

namespace {

const char* const KPartes = "<button x='10' y='10' w='40' h='30' input='5'/>"                        // 0
                            "<encoder x='100' y='100' w='60' h='60' input='10' type='2' push='12'/>" // 1
                            "<button x='110' y='10' w='40' h='30' input='6' latch='true'/>"          // 2
                            "<pot x='10' y='200' w='100' h='20' channel='2' style='hslider'/>"       // 3
                            "<dualencoder x='200' y='100' w='80' h='80' outer='20' inner='22'/>";    // 4

// A shown view of a 560 x 300 plate at scale 1 with its corner at (8, 8) that keeps what it
// sends as text ("e5=1" input, "a2=145" analog, "c10" encoder step).
struct TBanco {
    TPanelDef panel;
    TTarjetaEmu tarjeta{4, 1, 1, -1};
    TLienzoEditor vista;
    QStringList envios;
    // The first step that did not go as the script says; empty while all did.
    QString Fallo;
    void Falla(const std::string& m) {
        if (Fallo.isEmpty()) Fallo = QString::fromStdString(m);
    }
    QPointingDevice* dedos;

    explicit TBanco(QPointingDevice* d) : dedos(d) {
        vista.resize(576, 316);
        ElementosDeXml(QString::fromLatin1(KPartes), panel.Elems);
        vista.PonTarjeta(&tarjeta);
        vista.PonPanel(&panel);
        vista.OnEnvia = [this](TClaseES c, qint32 n, qint32 v) {
            const char* k = c == ceEntrada ? "e" : c == ceAnalog ? "a" : c == ceEncoder ? "c" : "?";
            envios << (c == ceEncoder ? QStringLiteral("%1%2").arg(QLatin1String(k)).arg(n)
                                      : QStringLiteral("%1%2=%3").arg(QLatin1String(k)).arg(n).arg(v));
        };
        vista.show();
        if (!QTest::qWaitForWindowExposed(&vista)) Falla("view not exposed");
    }
    TPanelElem& Elem(int i) { return *panel.Elems[static_cast<size_t>(i)]; }
    static QPoint P(double x, double y) { return QPoint(qRound(8 + x), qRound(8 + y)); }
    QList<int> Sostenidos() {
        QList<int> r;
        for (size_t i = 0; i < panel.Elems.size(); ++i)
            if (vista.Sostenido(panel.Elems[i].get())) r << static_cast<int>(i);
        return r;
    }
    // Steps separated by ';':
    //   touch:  "d ID X Y" down, "m ID X Y" move, "u ID" lift,
    //           "g ID CX CY R A0 A1" drag around (CX, CY) at radius R from A0 to A1 degrees
    //           (clockwise from 12 o'clock) in 5-degree moves
    //   mouse:  "P X Y" press, "M X Y" move with the button held, "R X Y" release,
    //           "W X Y D" wheel step
    //   check:  "h I J.." exactly those parts are held
    void Corre(const QString& guion) {
        auto seq = QTest::touchEvent(&vista, dedos, false);
        QMap<int, QPoint> abajo; // fingers down and where
        for (const QString& paso : guion.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList t = paso.simplified().split(QLatin1Char(' '));
            const QString op = t[0];
            auto n = [&t](int i) { return t[i].toDouble(); };
            // One touch sequence for the whole script: the fingers already down stay in every
            // event, as a touch screen reports them.
            auto toca = [&](int id, QEventPoint::State que, const QPoint& p) {
                for (auto it = abajo.cbegin(); it != abajo.cend(); ++it)
                    if (it.key() != id) seq.stationary(it.key());
                if (que == QEventPoint::Pressed)
                    seq.press(id, p, &vista);
                else if (que == QEventPoint::Updated)
                    seq.move(id, p, &vista);
                else
                    seq.release(id, p, &vista);
                if (que == QEventPoint::Released)
                    abajo.remove(id);
                else
                    abajo[id] = p;
                seq.commit();
            };
            if (op == QLatin1String("d"))
                toca(t[1].toInt(), QEventPoint::Pressed, P(n(2), n(3)));
            else if (op == QLatin1String("m"))
                toca(t[1].toInt(), QEventPoint::Updated, P(n(2), n(3)));
            else if (op == QLatin1String("u"))
                toca(t[1].toInt(), QEventPoint::Released, abajo.value(t[1].toInt()));
            else if (op == QLatin1String("g")) {
                const double a0 = n(5), a1 = n(6), s = a1 > a0 ? 5 : -5;
                for (double a = a0 + s; s > 0 ? a <= a1 : a >= a1; a += s) {
                    const double rad = a * M_PI / 180;
                    toca(t[1].toInt(), QEventPoint::Updated,
                         P(n(2) + n(4) * std::sin(rad), n(3) - n(4) * std::cos(rad)));
                }
            } else if (op == QLatin1String("P"))
                QTest::mousePress(&vista, Qt::LeftButton, {}, P(n(1), n(2)));
            else if (op == QLatin1String("R"))
                QTest::mouseRelease(&vista, Qt::LeftButton, {}, P(n(1), n(2)));
            else if (op == QLatin1String("M")) {
                QMouseEvent ev(QEvent::MouseMove, P(n(1), n(2)), vista.mapToGlobal(P(n(1), n(2))),
                               Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(&vista, &ev);
            } else if (op == QLatin1String("W"))
                vista.Rueda(t[3].toInt(), vista.mapToGlobal(P(n(1), n(2))), false);
            else if (op == QLatin1String("h")) {
                QList<int> esperados;
                for (int i = 1; i < t.size(); ++i)
                    esperados << t[i].toInt();
                if (Sostenidos() != esperados)
                    return Falla("held parts differ after " + paso.simplified().toStdString());
            } else
                return Falla("bad step " + op.toStdString());
        }
    }
};

} // namespace

class TstVistaToque : public QObject {
    Q_OBJECT

    QPointingDevice* FDedos = nullptr;

private slots:
    void initTestCase() { FDedos = QTest::createTouchDevice(); }

    void gestos_data() {
        QTest::addColumn<QString>("toque");
        QTest::addColumn<QString>("raton");
        QTest::addColumn<QString>("envios");

        QTest::newRow("tap") << "d 1 30 25; u 1"
                             << "P 30 25; R 30 25"
                             << "e5=1 e5=0";
        QTest::newRow("tap on a latching button acts once") << "d 1 130 25; u 1"
                                                            << "P 130 25; R 130 25"
                                                            << "e6=1";
        QTest::newRow("hold") << "d 1 30 25; h 0; m 1 40 35; h 0; u 1; h"
                              << "P 30 25; h 0; M 40 35; h 0; R 40 35; h"
                              << "e5=1 e5=0";
        QTest::newRow("knob +90 degrees") << "d 1 130 105; g 1 130 130 25 0 90; u 1"
                                          << "W 150 130 1; W 150 130 1; W 150 130 1"
                                          << "c10 c10 c10";
        QTest::newRow("knob -180 degrees")
            << "d 1 130 105; g 1 130 130 25 0 -180; u 1"
            << "P 108 130; R 108 130; P 108 130; R 108 130; P 108 130; R 108 130; "
               "P 108 130; R 108 130; P 108 130; R 108 130; P 108 130; R 108 130"
            << "c10 c10 c10 c10 c10 c10";
        QTest::newRow("slider") << "d 1 16 210; m 1 66 210; u 1"
                                << "P 16 210; M 66 210; R 66 210"
                                << "a2=145";
        QTest::newRow("two fingers on two parts")
            << "d 1 30 25; d 2 130 105; g 2 130 130 25 0 90; h 0; u 2; u 1; h"
            << "P 30 25; W 150 130 1; W 150 130 1; W 150 130 1; h 0; R 30 25"
            << "e5=1 c10 c10 c10 e5=0";
        QTest::newRow("hold a knob's push, turn the other knob")
            << "d 1 130 130; d 2 240 105; g 2 240 140 35 0 -40; h 1; u 1; h; u 2"
            << "P 130 130; W 240 105 -1; h 1; R 130 130; h"
            << "e12=1 c20 e12=0";
        QTest::newRow("down on nothing") << "d 1 300 40; m 1 30 25; u 1"
                                         << "P 300 40; R 30 25"
                                         << "";
    }

    void gestos() {
        QFETCH(QString, toque);
        QFETCH(QString, raton);
        QFETCH(QString, envios);
        TBanco t(FDedos), r(FDedos);
        t.Corre(toque);
        r.Corre(raton);
        QVERIFY2(t.Fallo.isEmpty(), qPrintable(t.Fallo));
        QVERIFY2(r.Fallo.isEmpty(), qPrintable(r.Fallo));
        QCOMPARE(t.envios.join(QLatin1Char(' ')), envios);
        QCOMPARE(r.envios, t.envios);
        for (int i = 0; i < 48; ++i)
            QCOMPARE(t.tarjeta.Entradas[static_cast<size_t>(i)], r.tarjeta.Entradas[static_cast<size_t>(i)]);
        QCOMPARE(t.tarjeta.Analog[2], r.tarjeta.Analog[2]);
        QCOMPARE(t.vista.Pasos(&t.Elem(1)), r.vista.Pasos(&r.Elem(1)));
    }

    void ratonHechoDeUnDedo() {
        // What a touch screen's system makes of a finger it also sent as touch is not a second
        // click; a real mouse still clicks.
        TBanco b(FDedos);
        b.Corre("d 1 130 25; u 1");
        QVERIFY2(b.Fallo.isEmpty(), qPrintable(b.Fallo));
        const QPoint p = TBanco::P(130, 25);
        for (const QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent ev(tipo, p, p, b.vista.mapToGlobal(p), Qt::LeftButton,
                           tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier,
                           Qt::MouseEventSynthesizedBySystem);
            QCoreApplication::sendEvent(&b.vista, &ev);
        }
        QCOMPARE(b.envios, QStringList{QStringLiteral("e6=1")});
        b.Corre("P 130 25; R 130 25");
        QVERIFY2(b.Fallo.isEmpty(), qPrintable(b.Fallo));
        QCOMPARE(b.envios, (QStringList{QStringLiteral("e6=1"), QStringLiteral("e6=0")}));
    }

    void ocultaSuelta() {
        // A view hidden under a finger sees no lift: the held input goes off when it hides.
        TBanco b(FDedos);
        b.Corre("d 1 30 25; d 2 130 130");
        QVERIFY2(b.Fallo.isEmpty(), qPrintable(b.Fallo));
        b.vista.hide();
        QCOMPARE(b.envios.join(QLatin1Char(' ')), QStringLiteral("e5=1 e12=1 e12=0 e5=0"));
        QVERIFY(b.Sostenidos().isEmpty());
    }

    void editarConElDedo() {
        // In edit mode a finger is the mouse: it selects the part it touches, and sends nothing.
        TBanco b(FDedos);
        b.vista.PonEditando(true);
        b.Corre("d 1 130 130; u 1");
        QVERIFY2(b.Fallo.isEmpty(), qPrintable(b.Fallo));
        QCOMPARE(b.vista.Sel(), 1);
        QVERIFY(b.envios.isEmpty());
    }
};

QTEST_MAIN(TstVistaToque)
#include "tst_vista_toque.moc"
