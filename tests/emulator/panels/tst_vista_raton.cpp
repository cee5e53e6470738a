// The panel view's mouse and wheel: what reaches the card and the host, in use and in edit mode.

#include "uPanelLienzo.h"
#include "uPanelVista.h"

#include <QtTest>

#include <tuple>

namespace {

using TEnvio = std::tuple<int, int, int>; // Clase, N, Valor

// A plate of 560 x 300 shown at scale esc with its corner at (8, 8), recording what it sends
// and every notification to the host.
struct TBanco {
    // Panel and card outlive the view that points to them, as members are destroyed in reverse
    // order.
    TPanelDef panel;
    TTarjetaEmu tarjeta{4, 1, 1, -1};
    TLienzoEditor vista;
    // Messages in the order the view sent them. Tests compare the whole list where the order
    // matters.
    QList<TEnvio> envios;
    QStringList avisos;
    double esc;

    // The hooks are set after PonPanel, so both lists start without anything from the setup.
    explicit TBanco(const QString& partes, double escala = 1.0) : esc(escala) {
        vista.resize(static_cast<int>(560 * escala + 16), static_cast<int>(300 * escala + 16));
        ElementosDeXml(partes, panel.Elems);
        vista.PonTarjeta(&tarjeta);
        vista.PonPanel(&panel);
        // The hooks keep the address of this bench, so it has to stay where it was built.
        vista.OnEnvia = [this](TClaseES c, qint32 n, qint32 v) { envios << TEnvio(c, n, v); };
        vista.OnSeleccion = [this] { avisos << QStringLiteral("sel"); };
        vista.OnAntesCambio = [this] { avisos << QStringLiteral("antes"); };
        vista.OnCambio = [this] { avisos << QStringLiteral("cambio"); };
        // The part is null when the pointer leaves the parts, and that is recorded as "encima -".
        vista.OnEncima = [this](TPanelVista*, TPanelElem* e) {
            avisos << (e ? QStringLiteral("encima ") + e->Tipo : QStringLiteral("encima -"));
        };
    }
    // Rounds to the nearest pixel. At scale 2 the point (30, 40) is pixel (68, 88).
    QPoint P(double x, double y) const { return QPoint(qRound(8 + x * esc), qRound(8 + y * esc)); }
    // Leaves the button down, so a test can look at the held state before calling Sube.
    void Baja(double x, double y, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mousePress(&vista, b, {}, P(x, y));
    }
    void Sube(double x, double y, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseRelease(&vista, b, {}, P(x, y));
    }
    void Click(double x, double y, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseClick(&vista, b, {}, P(x, y));
    }
    // Mouse move with the left button held (QTest::mouseMove cannot hold a button).
    void Arrastra(double x, double y) {
        // A move names no button of its own and carries the held ones in the buttons argument,
        // which is where a drag has to look.
        QMouseEvent ev(QEvent::MouseMove, P(x, y), vista.mapToGlobal(P(x, y)), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(&vista, &ev);
    }
    // Calls the view directly, with a global position as a wheel message would carry it. The
    // result tells whether the view used the movement.
    bool Rueda(double x, double y, int delta, bool shift = false) {
        return vista.Rueda(delta, vista.mapToGlobal(P(x, y)), shift);
    }
    TPanelElem& Elem(int i) { return *panel.Elems[static_cast<size_t>(i)]; }
    // Reads the card and not the message list, to check that the view also updates the card when
    // it sends.
    bool In(int n) const { return tarjeta.Entradas[static_cast<size_t>(n)] != 0; }
};

// Short form for an input message, the kind most tests expect.
TEnvio E(int n, int v) {
    return TEnvio(ceEntrada, n, v);
}

} // namespace

// Each test builds its own bench, so the selection, covers, steps and messages start fresh in each
// one.
class TstVistaRaton : public QObject {
    Q_OBJECT

private slots:
    void textoSobreBoton() {
        // The text is over the button: in use the click still reaches the button.
        TBanco b(QStringLiteral(
            "<button x='100' y='100' w='60' h='40' input='5'/><text x='90' y='110' w='80' h='20'/>"));
        // The text is later in the list and lies on top here, yet in use it gives way to the part
        // that can be operated.
        QCOMPARE(b.vista.ElementoEn(QPointF(130, 120)), 0);
        b.Baja(130, 120);
        // The press alone sends the 1. The 0 has to wait for the release.
        QCOMPARE(b.envios, QList<TEnvio>{E(5, 1)});
        b.Sube(130, 120);
        QCOMPARE(b.envios, (QList<TEnvio>{E(5, 1), E(5, 0)}));
        // Over the text alone the text is found; over nothing, nothing.
        QCOMPARE(b.vista.ElementoEn(QPointF(165, 115)), 1);
        QCOMPARE(b.vista.ElementoEn(QPointF(400, 115)), -1);
        // Right and bottom edges are outside.
        QCOMPARE(b.vista.ElementoEn(QPointF(160, 105)), -1);
        // The left and top edges belong to the part, so the rectangle is 100 <= x < 160 across.
        QCOMPARE(b.vista.ElementoEn(QPointF(100, 100)), 0);

        // In edit mode the topmost part counts, so the same point now finds the text, and the
        // click selects instead of operating.
        b.vista.PonEditando(true);
        b.envios.clear();
        b.Click(130, 120);
        QCOMPARE(b.vista.Sel(), 1);
        QVERIFY(b.envios.isEmpty());
    }

    // A momentary button holds its input on just as long as the mouse button is down. The view
    // remembers the held part in Pulsado so that it can release it.
    void botonMomentaneo() {
        TBanco b(QStringLiteral("<button x='100' y='100' w='60' h='40' input='5'/>"));
        b.Baja(130, 120);
        QVERIFY(b.In(5));
        QCOMPARE(b.vista.Pulsado(), &b.Elem(0));
        b.Sube(130, 120);
        QVERIFY(!b.In(5));
        QCOMPARE(b.envios, (QList<TEnvio>{E(5, 1), E(5, 0)}));
        QCOMPARE(b.vista.Pulsado(), nullptr);
        // Input already on (the raw view set it): pressing sends nothing.
        b.envios.clear();
        // The press finds the input already at 1, so there is no change to send, but the button
        // still counts as held.
        b.tarjeta.Entradas[5] = 1;
        b.Baja(130, 120);
        QVERIFY(b.envios.isEmpty());
        // The host releases the held button when it changes the panel.
        b.vista.PonPanel(&b.panel);
        // PonPanel releases the held button first, even when it is given the same panel again.
        // Otherwise the input would stay on with nobody left to release it.
        QCOMPARE(b.envios, QList<TEnvio>{E(5, 0)});
        QCOMPARE(b.vista.Pulsado(), nullptr);
    }

    // A latching button changes on the press and sends nothing on release. Three clicks give two
    // messages: the first turns it on, the right click is ignored and the last turns it off.
    void botonEnclavado() {
        TBanco b(QStringLiteral("<button x='100' y='100' w='60' h='40' input='5' latch='yes'/>"));
        b.Click(130, 120);
        b.Click(130, 120, Qt::RightButton);
        b.Click(130, 120);
        QCOMPARE(b.envios, (QList<TEnvio>{E(5, 1), E(5, 0)}));
        // Nothing is held, as a latched input needs no release.
        QCOMPARE(b.vista.Pulsado(), nullptr);
    }

    // With a guard the first click opens the cover and the next one operates the button. The right
    // button closes the cover again.
    void botonConGuarda() {
        TBanco b(QStringLiteral("<button x='100' y='100' w='60' h='40' input='5' guard='yes' latch='yes'/>"));
        const TPanelElem* e = &b.Elem(0);
        b.Click(130, 120);
        QVERIFY(b.vista.TapaLevantada(e));
        QVERIFY(b.envios.isEmpty());
        b.Click(130, 120);
        // One message for the click, since the button latches and its release is silent.
        QCOMPARE(b.envios, QList<TEnvio>{E(5, 1)});
        b.Click(130, 120, Qt::RightButton);
        QVERIFY(!b.vista.TapaLevantada(e));
        b.Click(130, 120);
        // The cover had been closed, so this click just opened it and the count stays at 1.
        QCOMPARE(b.envios.size(), 1);
        // A new panel closes every cover.
        QVERIFY(b.vista.TapaLevantada(e));
        // The panel is the same object and its parts stay in place, so e can still be used
        // afterwards.
        b.vista.PonPanel(&b.panel);
        QVERIFY(!b.vista.TapaLevantada(e));
    }

    // A button of style key sends its key number, and not its input, even though both are given.
    void tecla() {
        TBanco b(QStringLiteral("<button x='100' y='100' w='36' h='30' input='5' key='0' style='key'/>"));
        b.Baja(110, 110);
        // Key 0 is a valid key and must not be taken for a missing one.
        QCOMPARE(b.envios, QList<TEnvio>{TEnvio(ceTecla, 0, 1)});
        QCOMPARE(b.vista.Pulsado(), &b.Elem(0));
        b.Sube(110, 110);
        // Letting go sends nothing: a key has no release message.
        QCOMPARE(b.envios.size(), 1);
        QCOMPARE(b.vista.Pulsado(), nullptr);
        QVERIFY(!b.In(5));
    }

    void sinTarjeta() {
        TBanco b(QStringLiteral("<button x='100' y='100' w='60' h='40' input='5' guard='yes'/>"
                                "<pot x='300' y='100' w='50' h='50' channel='1'/>"
                                "<button x='100' y='200' w='36' h='30' key='3' style='key'/>"));
        // Without a card the view still answers the mouse, with covers, held buttons and drags,
        // but has nowhere to send the changes.
        b.vista.PonTarjeta(nullptr);
        b.Click(130, 120);
        QVERIFY(b.vista.TapaLevantada(&b.Elem(0)));
        b.Baja(130, 120);
        // The cover is open by now, so this press reaches the button and holds it.
        QCOMPARE(b.vista.Pulsado(), &b.Elem(0));
        b.Sube(130, 120);
        b.Baja(110, 210);
        b.Sube(110, 210);
        b.Baja(310, 140);
        // The drag of the pot starts even though there is no channel to change.
        QCOMPARE(b.vista.Modo(), mrPot);
        b.Sube(310, 140);
        QCOMPARE(b.vista.Modo(), mrNada);
        QVERIFY(b.envios.isEmpty());
    }

    // The part is 60 high and divided in thirds of 20, so 10, 30 and 50 are the middles of the
    // three zones.
    void interruptor3Posiciones_data() {
        QTest::addColumn<double>("dy");
        QTest::addColumn<bool>("in1");
        QTest::addColumn<bool>("in2");
        QTest::newRow("top third") << 10.0 << true << false;
        QTest::newRow("middle") << 30.0 << false << false;
        QTest::newRow("bottom third") << 50.0 << false << true;
    }
    // The zone that is clicked sets the position directly. The switch does not step through its
    // positions.
    void interruptor3Posiciones() {
        QFETCH(double, dy);
        QFETCH(bool, in1);
        QFETCH(bool, in2);
        TBanco b(QStringLiteral("<switch x='100' y='100' w='40' h='60' input='3' input2='4'/>"));
        // From every starting position the click lands on the same one.
        for (int inicio = 0; inicio < 3; ++inicio) {
            // Start 0 is up with input 3 on, start 1 is the centre with both off, and start 2 is
            // down with input 4 on.
            b.tarjeta.Entradas[3] = inicio == 0;
            b.tarjeta.Entradas[4] = inicio == 2;
            b.Click(120, 100 + dy);
            QCOMPARE(b.In(3), in1);
            QCOMPARE(b.In(4), in2);
        }
        // Off goes out before on: never both on at once on the server.
        b.envios.clear();
        b.tarjeta.Entradas[3] = 1;
        b.tarjeta.Entradas[4] = 0;
        b.Click(120, 150);
        // Going straight from up to down changes two inputs, and the one to be cleared is sent
        // first.
        QCOMPARE(b.envios, (QList<TEnvio>{E(3, 0), E(4, 1)}));
    }

    // With invert the lower half switches the input on and the upper half switches it off. The
    // right click sends nothing.
    void interruptor2Posiciones() {
        TBanco b(QStringLiteral("<switch x='100' y='100' w='40' h='60' input='3' invert='yes'/>"));
        b.Click(120, 150);
        b.Click(120, 110);
        b.Click(120, 110, Qt::RightButton);
        QCOMPARE(b.envios, (QList<TEnvio>{E(3, 1), E(3, 0)}));
    }

    // A selector steps one position for each click, forward on the right half and back on the left
    // half, and does not wrap round at the ends.
    void selector() {
        TBanco b(QStringLiteral("<selector x='100' y='100' w='100' h='100' inputs='0,1,2'/>"
                                "<selector x='300' y='100' w='100' h='100' inputs='6,-1,8'/>"));
        b.tarjeta.Entradas[2] = 1;
        b.Click(180, 150); // right half at the last position: nothing
        QVERIFY(b.envios.isEmpty());
        b.Click(120, 150);
        // One step back leaves position 2 before entering position 1, so the off message comes
        // first.
        QCOMPARE(b.envios, (QList<TEnvio>{E(2, 0), E(1, 1)}));

        b.envios.clear();
        b.tarjeta.Entradas[6] = 1;
        b.Click(380, 150); // onto the middle position of 6,-1,8
        // The middle position has no input, so entering it just switches the old one off.
        QCOMPARE(b.envios, QList<TEnvio>{E(6, 0)});
        b.Click(380, 150);
        // With all inputs off the selector counts as standing on the -1 position. The next step
        // forward therefore goes to 8 and has nothing to switch off.
        QCOMPARE(b.envios, (QList<TEnvio>{E(6, 0), E(8, 1)}));
        // The wheel steps a selector too.
        QVERIFY(b.Rueda(350, 130, -120));
        // A negative delta steps back, from 8 to the middle, and just the off message goes out.
        QCOMPARE(b.envios.last(), E(8, 0));
        QVERIFY(!b.In(6) && !b.In(8));
    }

    // Knobs with a push input have a round button at the centre. Clicks within its radius push,
    // and those outside turn the knob.
    void pulsadorDelMando() {
        TBanco b(QStringLiteral("<encoder x='100' y='100' w='70' h='70' input='0' type='2' push='9'/>"
                                "<dualencoder x='300' y='100' w='88' h='88' outer='10' inner='12' push='14'/>"
                                "<selector x='100' y='200' w='90' h='90' inputs='20,21' push='22'/>"));
        // Push radius 0.95 * 35 * 0.4 = 13.3 for the encoder.
        b.Baja(135 + 13, 135);
        // 13 units from the centre is still inside the 13.3. The push is momentary and sends its 0
        // on release.
        QCOMPARE(b.envios, QList<TEnvio>{E(9, 1)});
        b.Sube(135 + 13, 135);
        QCOMPARE(b.envios.last(), E(9, 0));
        b.envios.clear();
        b.Click(135 + 14, 135); // just outside: a step to the right
        // An encoder message carries the input and the type of the encoder, here 0 and 2.
        QCOMPARE(b.envios, QList<TEnvio>{TEnvio(ceEncoder, 0, 2)});
        // Dual: 0.95 * 44 * 0.56 * 0.4 = 9.36.
        b.envios.clear();
        b.Click(344 + 9, 144);
        // 9 is inside the 9.36. The radius is smaller because it is measured on the inner knob.
        QCOMPARE(b.envios, (QList<TEnvio>{E(14, 1), E(14, 0)}));
        // Selector: 0.62 * 45 * 0.4 = 11.16.
        b.envios.clear();
        b.Click(145 - 11, 245);
        // 11 is inside the 11.16, so the click on the left half pushes and the selector does not
        // step back.
        QCOMPARE(b.envios, (QList<TEnvio>{E(22, 1), E(22, 0)}));
    }

    // The left half of a knob turns back and the right half forward. A thumbwheel is divided into
    // upper and lower halves instead.
    void encoders() {
        TBanco b(QStringLiteral(
            "<encoder x='100' y='100' w='56' h='56' input='0' type='2'/>"
            "<encoder x='200' y='100' w='28' h='76' input='3' type='1' style='wheel' push='9'/>"
            "<encoder x='300' y='100' w='56' h='56' input='284' type='2'/>"));
        b.Click(110, 128);
        QCOMPARE(b.vista.Pasos(&b.Elem(0)), -1);
        // The step back sends the same input and type as a step forward would. The direction shows
        // in the count of Pasos.
        QCOMPARE(b.envios, QList<TEnvio>{TEnvio(ceEncoder, 0, 2)});
        // Thumbwheel: upper half turns back, even in the middle where a push button would be.
        b.Click(214, 130);
        // The wheel runs from 100 to 176 with its middle at 138, so 130 is in the upper half. The
        // push input is not used in this style.
        QCOMPARE(b.vista.Pasos(&b.Elem(1)), -1);
        b.Click(214, 170);
        QCOMPARE(b.vista.Pasos(&b.Elem(1)), 0);
        // One message from the knob and two from the wheel, whose steps cancel out in the count
        // but are both sent.
        QCOMPARE(b.envios.size(), 3);
        // An encoder on an input the card does not have sends nothing and does not turn.
        b.Click(350, 128);
        // The input is checked before the count changes, so the knob on the screen does not turn
        // without the card.
        QCOMPARE(b.vista.Pasos(&b.Elem(2)), 0);
        QCOMPARE(b.envios.size(), 3);
        // A new panel forgets the turns.
        b.vista.PonPanel(&b.panel);
        QCOMPARE(b.vista.Pasos(&b.Elem(0)), 0);
    }

    // The two knobs have separate counts, "o" for the outer and "i" for the inner, and each sends
    // its own input and type.
    void encoderDoble() {
        TBanco b(QStringLiteral("<dualencoder x='100' y='100' w='88' h='88' outer='10' outertype='2' "
                                "inner='12' innertype='3'/>"));
        const TPanelElem* e = &b.Elem(0);
        // 40 units from the centre is out on the ring, so the wheel turns the outer knob.
        QVERIFY(b.Rueda(144 + 40, 144, 120));
        QCOMPARE(b.envios.last(), TEnvio(ceEncoder, 10, 2));
        QCOMPARE(b.vista.Pasos(e, QStringLiteral("o")), 1);
        // At the same place, shift sends the step to the inner knob instead.
        QVERIFY(b.Rueda(144 + 40, 144, 120, true));
        QCOMPARE(b.envios.last(), TEnvio(ceEncoder, 12, 3));
        QCOMPARE(b.vista.Pasos(e, QStringLiteral("i")), 1);
        // Inner knob within 0.58 of the radius; one wheel message is one step, whatever its size.
        QVERIFY(b.Rueda(144 + 20, 144, -360));
        // The size of -360 gives one step and not three, so the inner count goes from 1 back to 0.
        QCOMPARE(b.vista.Pasos(e, QStringLiteral("i")), 0);
        QCOMPARE(b.vista.Pasos(e, QStringLiteral("o")), 1);
    }

    // One wheel message moves a pot by 8, and the value is held between 0 and 255.
    void ruedaSobrePot() {
        TBanco b(QStringLiteral(
            "<pot x='100' y='100' w='50' h='50' channel='3'/><text x='300' y='100' w='50' h='50'/>"));
        b.tarjeta.Analog[3] = 250;
        QVERIFY(b.Rueda(125, 125, 120));
        // 250 + 8 = 258, which is cut to 255.
        QCOMPARE(b.tarjeta.Analog[3], 255);
        QVERIFY(b.Rueda(125, 125, 120));
        // At the limit the value no longer changes, but the wheel still sends it.
        QCOMPARE(b.envios, (QList<TEnvio>{TEnvio(ceAnalog, 3, 255), TEnvio(ceAnalog, 3, 255)}));
        QVERIFY(b.Rueda(125, 125, -1));
        // The sign of the delta gives the direction and its size does not count: -1 takes off a
        // full step, 255 - 8 = 247.
        QCOMPARE(b.tarjeta.Analog[3], 247);
        // Not used: no delta, a text, nothing there, outside the control, in edit mode.
        QVERIFY(!b.Rueda(125, 125, 0));
        QVERIFY(!b.Rueda(325, 125, 120));
        QVERIFY(!b.Rueda(500, 250, 120));
        // The pixel (-5, 20) is to the left of the view itself, so the position is checked against
        // the view before any part is looked for.
        QVERIFY(!b.vista.Rueda(120, b.vista.mapToGlobal(QPoint(-5, 20)), false));
        b.vista.PonEditando(true);
        QVERIFY(!b.Rueda(125, 125, 120));
        // The refused movements have sent nothing: these are the three messages from above.
        QCOMPARE(b.envios.size(), 3);
    }

    // The handle travels over 88 of the 100 units, with 6 kept free at each end. The value is (x -
    // 6) / 88 * 255, held between 0 and 255.
    void deslizadorHorizontal_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("valor");
        QTest::newRow("6 from the left") << 6.0 << 0;
        // 50 / 88 * 255 = 144.9, rounded to 145.
        QTest::newRow("56: 50/88 of 255") << 56.0 << 145;
        QTest::newRow("94") << 94.0 << 255;
        QTest::newRow("beyond") << 140.0 << 255;
        QTest::newRow("left of it") << -30.0 << 0;
    }
    void deslizadorHorizontal() {
        QFETCH(double, x);
        QFETCH(int, valor);
        TBanco b(QStringLiteral("<pot x='100' y='100' w='100' h='30' channel='2' style='hslider'/>"));
        // None of the rows expects 77, so a drag that changes nothing cannot pass.
        b.tarjeta.Analog[2] = 77;
        b.Baja(150, 115);
        QCOMPARE(b.vista.Modo(), mrPot);
        // The drag follows the mouse also outside the part, until the button goes up.
        b.Arrastra(100 + x, 160);
        QCOMPARE(b.tarjeta.Analog[2], valor);
        QCOMPARE(b.envios.last(), TEnvio(ceAnalog, 2, valor));
        // The number of messages so far. It must not grow with moves that leave the value as it
        // is, nor with moves after the release.
        const int n = static_cast<int>(b.envios.size());
        // The height of the mouse does not matter to a horizontal slider, so this move gives the
        // same value again.
        b.Arrastra(100 + x, 170);
        QCOMPARE(b.envios.size(), n); // same value: nothing sent
        b.Sube(100 + x, 160);
        QCOMPARE(b.vista.Modo(), mrNada);
        // The release ended the drag, so this move is no longer taken for the pot.
        b.Arrastra(150, 115);
        QCOMPARE(b.envios.size(), n);
    }

    // A round pot takes the angle of the click, measured clockwise from 7:30 over 270 degrees. The
    // vertical slider takes the height, over a travel of 100 between 206 and 106.
    void potMandoYVertical() {
        TBanco b(QStringLiteral("<pot x='100' y='100' w='60' h='60' channel='1'/>"
                                "<pot x='300' y='100' w='30' h='112' channel='2' style='vslider'/>"));
        // Straight up is the middle: 135/270 of 255 = 127.5, rounded to the even 128.
        b.Click(130, 102);
        QCOMPARE(b.tarjeta.Analog[1], 128);
        b.Click(102, 130); // 9 o'clock: 45/270 of 255 = 42.5 -> 42
        QCOMPARE(b.tarjeta.Analog[1], 42);
        b.Click(315, 206); // bottom - 6: 0
        b.Click(315, 106); // top + 6: 255
        // This is the result of the second click. The first one took the slider to its other end,
        // so the value had to cross the whole range.
        QCOMPARE(b.tarjeta.Analog[2], 255);
    }

    // The movement in pixels is divided by the scale and rounded to whole units, then added to the
    // old x of 10. The sum is what snaps to the grid.
    void edicionMover_data() {
        QTest::addColumn<int>("rejilla");
        QTest::addColumn<double>("escala");
        QTest::addColumn<int>("px");
        QTest::addColumn<int>("x");
        // 10 + 7 = 17, and 17 / 5 = 3.4 rounds to 3, so x becomes 15.
        QTest::newRow("grid 5, 7 px at scale 1") << 5 << 1.0 << 7 << 15;
        // A grid of 1 or less switches the snapping off.
        QTest::newRow("grid 1 follows") << 1 << 1.0 << 7 << 17;
        QTest::newRow("grid 0 follows") << 0 << 1.0 << 7 << 17;
        QTest::newRow("grid 5, 7 px at scale 2") << 5 << 2.0 << 7 << 15; // 3.5 units -> 4 (even)
        QTest::newRow("grid 5, 5 px at scale 2") << 5 << 2.0 << 5 << 10; // 2.5 -> 2 (even), 12 -> 10
        QTest::newRow("grid 10, 15 px") << 10 << 1.0 << 15 << 20;        // 25 -> 2.5 -> 2 -> 20
    }
    void edicionMover() {
        QFETCH(int, rejilla);
        QFETCH(double, escala);
        QFETCH(int, px);
        QFETCH(int, x);
        TBanco b(QStringLiteral("<lamp x='10' y='20' w='40' h='40'/>"), escala);
        b.vista.PonEditando(true);
        b.vista.PonRejilla(rejilla);
        // The drag starts at the lamp's centre, 20 units from its corner. A press close to the
        // corner of a selected part would resize it.
        const QPoint inicio = b.P(30, 40);
        QTest::mousePress(&b.vista, Qt::LeftButton, {}, inicio);
        QCOMPARE(b.vista.Modo(), mrMover);
        // Built here and not with Arrastra, because the distance is given in pixels and must not
        // be rounded through panel units.
        QMouseEvent ev(QEvent::MouseMove, inicio + QPoint(px, 0), b.vista.mapToGlobal(inicio + QPoint(px, 0)),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&b.vista, &ev);
        QTest::mouseRelease(&b.vista, Qt::LeftButton, {}, inicio + QPoint(px, 0));
        QCOMPARE(b.Elem(0).X(), x);
        // The drag was level, and 20 lies on each of the grids used, so y does not move.
        QCOMPARE(b.Elem(0).Y(), 20);
        // The press selects, the first real change is announced before it is made, and the end of
        // the gesture is announced once.
        QCOMPARE(b.avisos, (QStringList{"sel", "antes", "cambio"}));
    }

    void edicionTamano() {
        TBanco b(QStringLiteral("<lamp x='10' y='20' w='40' h='40'/><lamp x='100' y='100' w='40' h='40'/>"));
        b.vista.PonEditando(true);
        // The handle belongs to the selected part, so the lamp has to be selected before it can be
        // resized.
        b.Click(30, 40);
        b.avisos.clear();
        // Many moves, one gesture: one pair of notifications.
        b.Baja(50, 60);
        QCOMPARE(b.vista.Modo(), mrTamano);
        b.Arrastra(40, 55);
        b.Arrastra(20, 30);
        // At (0, 0) the width would be 0 - 10 = -10. Sizes stop at 4, so a part cannot vanish or
        // turn over.
        b.Arrastra(0, 0);
        b.Sube(0, 0);
        QCOMPARE(b.Elem(0).W(), 4);
        QCOMPARE(b.Elem(0).H(), 4);
        // The new size is in the attribute text too, not just in the value that W gives back.
        QCOMPARE(b.Elem(0).Attr.Valor(QStringLiteral("w")), QStringLiteral("4"));
        QCOMPARE(b.avisos, (QStringList{"antes", "cambio"}));
        // A click on empty plate clears the selection and starts nothing.
        b.avisos.clear();
        b.Click(300, 250);
        QCOMPARE(b.vista.Sel(), -1);
        QCOMPARE(b.avisos, QStringList{"sel"});
        // The right button only selects the part under it, for the context menu: nothing moves.
        b.avisos.clear();
        b.Click(120, 120, Qt::RightButton);
        // Selecting with the right button needs no earlier left click, and moves the selection
        // from none to the second lamp.
        QCOMPARE(b.vista.Sel(), 1);
        QCOMPARE(b.avisos, QStringList{"sel"});
        QCOMPARE(b.vista.Modo(), mrNada);
    }

    // The handle's reach is set in pixels and does not grow with the plate: 8 pixels at scale 1,
    // and 5 units or 10 pixels at scale 2.
    void asaDeTamano_data() {
        QTest::addColumn<double>("escala");
        QTest::addColumn<double>("dentro");
        QTest::addColumn<double>("fuera");
        QTest::newRow("scale 1: 8 units") << 1.0 << 8.0 << 9.0;
        QTest::newRow("scale 2: 5 units") << 2.0 << 5.0 << 6.0;
    }
    void asaDeTamano() {
        QFETCH(double, escala);
        QFETCH(double, dentro);
        QFETCH(double, fuera);
        TBanco b(QStringLiteral("<lamp x='100' y='100' w='40' h='40'/>"), escala);
        b.vista.PonEditando(true);
        // Without a selected part there would be no handle to take.
        b.vista.PonSel(0);
        // The point is right of the corner and above it, so the reach holds for each axis on its
        // own, to both sides.
        b.Baja(140 + dentro, 140 - dentro);
        QCOMPARE(b.vista.Modo(), mrTamano);
        b.Sube(140 + dentro, 140 - dentro);
        // One unit beyond the reach and below the lamp, so the press lands on bare plate and
        // clears the selection.
        b.Baja(140 - fuera, 140 + fuera);
        QVERIFY(b.vista.Modo() != mrTamano);
        QCOMPARE(b.vista.Sel(), -1);
    }

    // A pending fragment is placed with its origin at the snapped point. Its parts keep their
    // distances to each other, so they may end up off the grid.
    void plantillaPendiente() {
        TBanco b(QStringLiteral("<lamp x='300' y='200' w='16' h='16'/>"));
        b.vista.PonEditando(true);
        b.vista.PonPendiente(
            QStringLiteral("<text x='0' y='0' w='50' h='10'/><display x='3' y='16' w='60' h='20'/>"));
        // With a grid of 5, 23.4 goes to 25 and 41.6 goes to 40.
        b.vista.ColocaPendiente(QPointF(23.4, 41.6));
        QCOMPARE(b.panel.Elems.size(), size_t(3));
        QCOMPARE(b.Elem(1).X(), 25);
        QCOMPARE(b.Elem(1).Y(), 40);
        // 25 + 3 and 40 + 16: the offset of the second part is added after the snapping and is not
        // snapped itself.
        QCOMPARE(b.Elem(2).X(), 28);
        QCOMPARE(b.Elem(2).Y(), 56);
        // The last part placed is the one selected.
        QCOMPARE(b.vista.Sel(), 2);
        // A fragment is placed once. The next click is an ordinary one again.
        QVERIFY(b.vista.Pendiente().isEmpty());
        QCOMPARE(b.avisos, (QStringList{"antes", "sel", "cambio"}));

        // By a click: the clicked point, snapped, is the origin.
        b.avisos.clear();
        b.vista.PonPendiente(QStringLiteral("<lamp x='1' y='2' w='16' h='16'/>"));
        b.Click(102, 52);
        // The click at (102, 52) snaps to (100, 50), and the lamp's own (1, 2) is added to it.
        QCOMPARE(b.Elem(3).X(), 101);
        QCOMPARE(b.Elem(3).Y(), 52);
        QCOMPARE(b.avisos, (QStringList{"antes", "sel", "cambio"}));

        // An unreadable fragment changes nothing, stays pending, and the host hears why.
        b.avisos.clear();
        QString error;
        b.vista.OnErrorPendiente = [&error](const QString& m) { error = m; };
        // The tag is never closed, so the fragment cannot be parsed.
        const QString malo = QStringLiteral("<lamp x='1' y='2'");
        b.vista.PonPendiente(malo);
        // Called directly, the error comes out as an exception. A click must not let it pass into
        // Qt's event handling, so there it goes to the hook instead.
        QVERIFY_THROWS_EXCEPTION(EPanel, b.vista.ColocaPendiente(QPointF(10, 10)));
        b.Click(102, 52);
        QVERIFY(!error.isEmpty());
        // Three parts after the first fragment and one more from the click. The failed attempts
        // add none.
        QCOMPARE(b.panel.Elems.size(), size_t(4));
        QCOMPARE(b.vista.Pendiente(), malo);
        // The fragment is parsed before OnAntesCambio is called, so a failure does not announce a
        // change that never comes.
        QVERIFY(b.avisos.isEmpty());
    }

    // OnEncima is called when the part under the pointer changes, not at each move. The cursor
    // shows whether that part can be operated.
    void encimaYCursor() {
        TBanco b(QStringLiteral(
            "<button x='100' y='100' w='60' h='40' input='5'/><text x='300' y='100' w='60' h='40'/>"));
        // The view has to be on screen for the moves to reach it.
        b.vista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b.vista));
        QTest::mouseMove(&b.vista, b.P(130, 120));
        // A second move over the same button adds no notice, which is why the list below has one
        // entry for it.
        QTest::mouseMove(&b.vista, b.P(131, 121));
        QCOMPARE(b.vista.cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(&b.vista, b.P(330, 120));
        QCOMPARE(b.vista.cursor().shape(), Qt::ArrowCursor);
        QTest::mouseMove(&b.vista, b.P(500, 250));
        QCOMPARE(b.avisos, (QStringList{"encima button", "encima text", "encima -"}));
        QTest::mouseMove(&b.vista, b.P(330, 120));
        QEvent salir(QEvent::Leave);
        // When the pointer leaves the view there is no further move to tell it, so the leave event
        // has to clear the part.
        QCoreApplication::sendEvent(&b.vista, &salir);
        QCOMPARE(b.avisos.last(), QStringLiteral("encima -"));
        QCOMPARE(b.vista.Encima(), nullptr);
        // In edit mode every part takes the hand.
        b.vista.PonEditando(true);
        // The text, which had the arrow in use, can be moved now and shows the hand.
        QTest::mouseMove(&b.vista, b.P(331, 121));
        QCOMPARE(b.vista.cursor().shape(), Qt::PointingHandCursor);
    }

    // The value is divided by the grid, rounded to the nearest whole number and multiplied again.
    // A half goes to the even neighbour.
    void rejillaRedondeaAPar() {
        TBanco b(QString{});
        b.vista.PonRejilla(5);
        QCOMPARE(b.vista.AjustaRejilla(12), 10); // 2.4
        QCOMPARE(b.vista.AjustaRejilla(13), 15); // 2.6
        // Negative values round by distance as well: -2.6 goes to -3 and not towards zero.
        QCOMPARE(b.vista.AjustaRejilla(-13), -15);
        b.vista.PonRejilla(10);
        QCOMPARE(b.vista.AjustaRejilla(25), 20); // 2.5 -> 2
        // Together with the line above this shows the rule for halves: one goes down and the other
        // up, which plain rounding up would not do.
        QCOMPARE(b.vista.AjustaRejilla(35), 40); // 3.5 -> 4
        b.vista.PonRejilla(1);
        // With a grid of 1 the number comes back as it was.
        QCOMPARE(b.vista.AjustaRejilla(13), 13);
    }
};

// Makes a test program of its own, apart from the one for the painters, so both sources can define
// a TBanco in their unnamed namespaces.
QTEST_MAIN(TstVistaRaton)
#include "tst_vista_raton.moc"
