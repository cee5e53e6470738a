// The recorder from a table of event sequences (with their times) to the exact file text, on
// the sample map's Brovanta (IDX 0) and VORDA (IDX 1).
//
// An event is "MS set DEVICE INPUT 0|1", "MS turn DEVICE INPUT +1|-1", "MS analog DEVICE N V",
// "MS key DEVICE K" (what a card window does and reports) or "MS val MESSAGE" (a values message
// of the server reaching the card); events are separated by "|".
#include "uEscribeGuion.h"
#include "uGrabadorPrueba.h"
#include "uProtocoloEmu.h"
#include "uQivoMapa.h"

#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Plays timed events into a recorder and compares the scenario text that comes out. TBanco holds
// the map, four emulated cards and the recorder; Empieza starts a recording, and Evento parses one
// event, updates the card and then tells the recorder. Guion turns the recording into a
// TGuionPrueba, which EscribeGuion writes as text. The remaining tests cover leaving rows out,
// reports that must not make a step, and the head comments.
const QString Cabeza = QStringLiteral("# head\n");

// The bank owns the cards and lends raw pointers to the recorder. Members are destroyed in reverse
// order, so Grabador, declared last, goes before the cards and the map it was given.
struct TBanco {
    TQivoMapa Mapa;
    std::vector<std::unique_ptr<TTarjetaEmu>> Tarjetas;
    TGrabadorPrueba Grabador;

    TBanco() {
        Mapa.Carga(QStringLiteral(QIVO_MAPA_MUESTRA));
        // The first, second and last arguments are the card type, the device number and the IDX.
        // They come back in the expected cards: lines, as Brovanta 900 idx 0 here.
        Tarjetas.push_back(std::make_unique<TTarjetaEmu>(4, 900, 1, 0));
        Tarjetas.push_back(std::make_unique<TTarjetaEmu>(5, 12, 1, 1));
        Tarjetas.push_back(std::make_unique<TTarjetaEmu>(5, 13, 1, 7));  // not in the map
        Tarjetas.push_back(std::make_unique<TTarjetaEmu>(91, 51, 1, 9)); // a keyboard
    }
    // Gives null for a device that is not in the bank, which Evento turns into false.
    TTarjetaEmu* Tarjeta(qint32 Device) {
        for (auto& t : Tarjetas)
            if (t->Device == Device) return t.get();
        return nullptr;
    }
    // Must run before the first Evento. It passes the start time, the cards to record and the map
    // that supplies the names.
    void Empieza(qint64 Ms) {
        QList<const TTarjetaEmu*> l;
        for (auto& t : Tarjetas)
            l << t.get();
        Grabador.Empieza(Ms, l, &Mapa, QStringLiteral("M"));
    }
    // Returns false for an event it cannot play, so a mistyped row fails its test instead of
    // passing unnoticed. "1000 set 900 3 1" splits into time 1000, verb set, device 900, input 3
    // and value 1.
    bool Evento(const QString& Texto) {
        const QStringList p = Texto.trimmed().split(u' ', Qt::SkipEmptyParts);
        // Three words are enough for val, whose device number is inside the message. The other
        // verbs name device and input separately and are checked for a fourth word further down.
        if (p.size() < 3) return false;
        const qint64 ms = p[0].toLongLong();
        if (p[1] == u"val") {
            TCabeceraValores cab;
            if (!LeeCabeceraValores(p[2], cab)) return false;
            TTarjetaEmu* t = Tarjeta(cab.Device);
            if (!t) return false;
            // The card must be updated first: Valores receives just the time and the card, so the
            // new values have to be there already.
            AplicaValores(*t, cab);
            Grabador.Valores(ms, *t);
            return true;
        }
        TTarjetaEmu* t = Tarjeta(p[2].toInt());
        if (!t || p.size() < 4) return false;
        const qint32 n = p[3].toInt();
        if (p[1] == u"set") {
            // The input is stored on the card before the report, so the card and the reported
            // value agree when the recorder looks.
            t->Entradas[n] = quint8(p[4].toInt());
            Grabador.Cambio(ms, *t, ceEntrada, n, t->Entradas[n]);
        } else if (p[1] == u"turn") {
            // PasoEncoder finishes before Cambio starts, so the encoder has already moved when the
            // recorder is told. SinCambio shows that a turn whose inputs did not move makes no
            // step.
            Grabador.Cambio(ms, *t, ceEncoder, n, t->PasoEncoder(n, 2, p[4].toInt()));
        } else if (p[1] == u"analog") {
            t->Analog[n] = p[4].toInt();
            Grabador.Cambio(ms, *t, ceAnalog, n, t->Analog[n]);
        } else if (p[1] == u"key") {
            // A key press has no value word in the event, so a fixed 1 is passed.
            Grabador.Cambio(ms, *t, ceTecla, n, 1);
        } else {
            return false;
        }
        return true;
    }
};

} // namespace

class TstGrabador : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale::c()); }

    void Grabaciones_data() {
        QTest::addColumn<QString>("eventos");
        QTest::addColumn<QString>("fichero");
        // The time allowed is twice the measured delay, with 300 ms as the least: 1150 - 1000 =
        // 150 gives 300, and 2300 - 1900 = 400 gives 800. The wait runs from one input to the
        // next: 1900 - 1000 = 900 ms.
        QTest::newRow("a switch and its lamp")
            << "1000 set 900 3 1 | 1150 val SD:900:11,1; | 1900 set 900 3 0 | 2300 val SD:900:11,0;"
            << "cards: Brovanta 900 idx 0\n\nscenario \"rec\"\n"
               "  set Brovanta 900 input N1 on\n"
               "  expect Brovanta 900 output N1_LED on within 300 ms\n"
               "  wait 900 ms\n"
               "  set Brovanta 900 input N1 off\n"
               "  expect Brovanta 900 output N1_LED off within 800 ms\n";
        // Clicks close together in one direction add up to one turn, and just the display's last
        // value is checked. It came 1700 - 1400 = 300 ms after the fifth click, hence 600 ms. The
        // wait also counts from that click: 3000 - 1400 = 1.6 s. The click the other way starts a
        // new step.
        QTest::newRow("an encoder turned five clicks and the display")
            << "1000 turn 900 0 +1 | 1040 val DDP:900:0,1; | 1100 turn 900 0 +1 | 1150 val DDP:900:0,2; |"
               "1200 turn 900 0 +1 | 1300 turn 900 0 +1 | 1400 turn 900 0 +1 | 1450 val DDP:900:0,4; |"
               "1700 val DDP:900:0,5; | 3000 turn 900 0 -1 | 3100 val DDP:900:0,4;"
            << "cards: Brovanta 900 idx 0\n\nscenario \"rec\"\n"
               "  turn Brovanta 900 encoder SPD_KNOB by +5\n"
               "  expect Brovanta 900 digits SPD_DISPLAY \"  5\" within 600 ms\n"
               "  wait 1.6 s\n"
               "  turn Brovanta 900 encoder SPD_KNOB by -1\n"
               "  expect Brovanta 900 digits SPD_DISPLAY \"  4\" within 300 ms\n";
        // The gap of 150 ms gets no wait line, the one of 10000 ms is cut to 3 s, and the one of
        // 350 ms is written as 400 ms.
        QTest::newRow("pauses: short dropped, long capped")
            << "1000 set 12 10 1 | 1150 set 12 10 0 | 11150 set 12 11 1 | 11500 set 12 11 0"
            << "cards: VORDA 12 idx 1\n\nscenario \"rec\"\n"
               "  set VORDA 12 input IDENT on\n"
               "  set VORDA 12 input IDENT off\n"
               "  wait 3 s\n"
               "  set VORDA 12 input ATC_1 on\n"
               "  wait 400 ms\n"
               "  set VORDA 12 input ATC_1 off\n";
        // Output 12 changes at 100, before there is an input, and again 1500 ms after the switch.
        // That marks it as changing by itself, so its changes at 1100 and 1200 are not checked
        // either, although they follow the switch closely.
        QTest::newRow("a blinking lamp left out")
            << "100 val SD:900:12,1; | 1000 set 900 3 1 | 1100 val SD:900:12,0; | 1100 val SD:900:11,1; |"
               "1200 val SD:900:12,1; | 2500 val SD:900:12,0;"
            << "cards: Brovanta 900 idx 0\n\nscenario \"rec\"\n"
               "  # Brovanta 900 output HDG_SEL_LED changes by itself: left out of the expects\n"
               "  set Brovanta 900 input N1 on\n"
               "  expect Brovanta 900 output N1_LED on within 300 ms\n";
        // The lamp goes on and then off after a single input. The final state is what gets
        // checked, timed from the input: 1400 - 1000 = 400, doubled to 800 ms.
        QTest::newRow("a value that changed back")
            << "1000 set 12 10 1 | 1100 val SD:12:20,1; | 1400 val SD:12:20,0;"
            << "cards: VORDA 12 idx 1\n\nscenario \"rec\"\n"
               "  set VORDA 12 input IDENT on\n"
               "  expect VORDA 12 output IDENT_LIGHT off within 800 ms\n";
        // Device 13 is not in the map, so its points are written by number. The two analog moves
        // become one step with the last value, 30; the wait before it counts to the first move,
        // 1600 - 1300 = 300, and the servo's delay counts from the last, 1700 - 1650 = 50, raised
        // to 300 ms. The servo message carries two values, so they are checked as quoted text.
        QTest::newRow("an unnamed point, a key, an analog drag, a servo")
            << "1000 set 13 5 1 | 1100 val SD:13:20,1; | 1300 key 51 2 | 1600 analog 900 1 10 |"
               "1650 analog 900 1 30 | 1700 val SSE:900:2,300,4;"
            << "cards: Brovanta 900 idx 0, VORDA 13 idx 7, Plenmora 51 idx 9\n\nscenario \"rec\"\n"
               "  set VORDA 13 input 5 on\n"
               "  expect VORDA 13 output 20 on within 300 ms\n"
               "  wait 300 ms\n"
               "  press Plenmora 51 key 2\n"
               "  wait 300 ms\n"
               "  analog Brovanta 900 input 1 to 30\n"
               "  expect Brovanta 900 servo 2 \"300, 4\" within 300 ms\n";
        // Each lamp is checked under the input just before it. The 150 ms between the two switches
        // is too short for a wait line, and both cards appear in the cards: line because both are
        // used.
        QTest::newRow("two cards")
            << "1000 set 900 3 1 | 1100 val SD:900:11,1; | 1150 set 12 10 1 | 1250 val SD:12:20,1;"
            << "cards: Brovanta 900 idx 0, VORDA 12 idx 1\n\nscenario \"rec\"\n"
               "  set Brovanta 900 input N1 on\n"
               "  expect Brovanta 900 output N1_LED on within 300 ms\n"
               "  set VORDA 12 input IDENT on\n"
               "  expect VORDA 12 output IDENT_LIGHT on within 300 ms\n";
        // The lamp changes 2100 - 1000 = 1100 ms after the input, past the quiet second, so it
        // becomes a note and not a check.
        QTest::newRow("a value after the quiet second is the server's own")
            << "1000 set 12 10 1 | 2100 val SD:12:20,1;"
            << "cards: VORDA 12 idx 1\n\nscenario \"rec\"\n"
               "  # VORDA 12 output IDENT_LIGHT changes by itself: left out of the expects\n"
               "  set VORDA 12 input IDENT on\n";
    }
    void Grabaciones() {
        QFETCH(QString, eventos);
        QFETCH(QString, fichero);
        // Each row gets a new bank, so no card state or recorded step carries over. The recording
        // starts at 0, before the earliest event of the table.
        TBanco b;
        b.Empieza(0);
        for (const QString& e : eventos.split(u'|'))
            QVERIFY2(b.Evento(e), qPrintable(e));
        const QString texto = EscribeGuion(b.Grabador.Guion(QStringLiteral("rec"), {QStringLiteral("head")}));
        // The comparison covers the full text, so the head comment, spacing and order of lines
        // count too.
        QCOMPARE(texto, Cabeza + fichero);
        // What was recorded reads as a scenario file, and writes back the same.
        TGuionPrueba g;
        TErrorGuion e;
        QVERIFY2(LeeGuionTexto(QStringLiteral("r.qt"), texto, g, e), qPrintable(e.Mensaje()));
        QCOMPARE(EscribeGuion(g), texto);
    }

    // Rows left unticked in the review go, and so does a card only they named.
    void Marcas() {
        TBanco b;
        b.Empieza(0);
        for (const char* e : {"1000 set 900 3 1", "1100 val SD:900:11,1;", "1150 set 12 10 1"})
            QVERIFY(b.Evento(QLatin1String(e)));
        // Pasos counts the two inputs, while Filas also has a row for the lamp check, which makes
        // three.
        QCOMPARE(b.Grabador.Pasos(), 2);
        QCOMPARE(b.Grabador.Filas().size(), 3);
        // The marks follow the order of the rows: the N1 switch stays, its lamp check and the
        // IDENT switch go. VORDA 12 is then unused and leaves the cards: line. The empty list
        // gives no head comment.
        const TGuionPrueba g = b.Grabador.Guion(QStringLiteral("x"), {}, {true, false, false});
        QCOMPARE(
            EscribeGuion(g),
            QStringLiteral("cards: Brovanta 900 idx 0\n\nscenario \"x\"\n  set Brovanta 900 input N1 on\n"));
    }

    // Nothing the recorder is told about a card it does not record, or an input that did not
    // change, makes a step.
    void SinCambio() {
        TBanco b;
        b.Empieza(0);
        // Same type and IDX as the bank's VORDA 12, but another device number, and it was not
        // handed to Empieza.
        TTarjetaEmu otra(5, 99, 1, 1);
        b.Grabador.Cambio(10, otra, ceEntrada, 3, 1);
        // Input 3 has been off since the start, so a report of 0 changes nothing. These calls go
        // straight to the recorder, without Evento touching the card.
        b.Grabador.Cambio(20, *b.Tarjeta(900), ceEntrada, 3, 0);
        // An input number far beyond the card's range must be ignored.
        b.Grabador.Cambio(30, *b.Tarjeta(900), ceEntrada, 9999, 1);
        b.Grabador.Cambio(40, *b.Tarjeta(900), ceEncoder, 0, 2); // inputs did not move
        QCOMPARE(b.Grabador.Pasos(), 0);
    }

    void Cabecera() {
        TQivoMapa m;
        QVERIFY(m.Carga(QStringLiteral(QIVO_MAPA_MUESTRA)));
        // The date is passed in, so the expected text does not depend on the clock. The lines come
        // without the # sign, which the writer adds.
        const QStringList c =
            CabeceraGrabacion(QDateTime(QDate(2026, 12, 18), QTime(13, 40)), &m, QStringLiteral("5A17C0DE"));
        QCOMPARE(c, QStringList({QStringLiteral("Recorded with the QIVO emulator on 2026-12-18T13:40:00"),
                                 QStringLiteral("against sample.ssi (map 5A17C0DE)")}));
    }
};

QTEST_GUILESS_MAIN(TstGrabador)
#include "tst_grabador.moc"
