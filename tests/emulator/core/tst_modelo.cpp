/*
 * Checks the emulated card from uEmuModelo.h: which inputs and outputs each type accepts, what it
 * announces to the server, and how its state starts, resets, steps and turns into text. Qt Test
 * calls the private slots in turn; a slot ending in _data fills rows, and the slot it is named
 * after runs once per row and reads them with QFETCH. Each test builds its own cards, so no state
 * passes from one to the next. The card constructor takes type, device, number of chained cards
 * and configured IDX, where -1 means no IDX.
 */
#include "uEmuModelo.h"

#include <QSet>
#include <QtTest>

// Valid numbers of a card as compact ranges "0-7, 9-16", so a table row reads like a data sheet.
static QString Rangos(const TTarjetaEmu& t, bool Entradas) {
    // Walks the numbers once and joins each run of valid ones. For type 5, n = 0 lets m grow to 7
    // and gives "0-7"; the walk goes on at 8, which is not valid, and the next run starts at 9. A
    // card without valid numbers gives "none", not an empty string.
    QStringList r;
    const qint32 Fin = Entradas ? MaxEntradas : MaxSalidas;
    for (qint32 n = 0; n < Fin;) {
        auto Vale = [&](qint32 k) { return Entradas ? t.EntradaValida(k) : t.SalidaValida(k); };
        if (!Vale(n)) {
            ++n;
            continue;
        }
        qint32 m = n;
        // The limit is tested before Vale, so a run that reaches the last number ends there and
        // the card is not asked about a number past the maximum.
        while (m + 1 < Fin && Vale(m + 1))
            ++m;
        r << (m == n ? QString::number(n) : QStringLiteral("%1-%2").arg(n).arg(m));
        n = m + 1;
    }
    return r.isEmpty() ? QStringLiteral("none") : r.join(QStringLiteral(", "));
}

// Qt Test finds the tests through the meta-object, which is why Q_OBJECT and the private slots
// section are needed. A test moved out of that section would still compile but would no longer
// run.
class TestModelo : public QObject {
    Q_OBJECT
private slots:
    // Column names and types must match the QFETCH calls in tablaDeModelos, because Qt Test looks
    // them up by name at run time. The info column holds the text that follows "DEVICE_INFO:7:".
    void tablaDeModelos_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("cards");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("entradas");
        QTest::addColumn<QString>("salidas");
        QTest::addColumn<QString>("info");
        // Every row of the model table, checked through what the card accepts and announces.
        QTest::newRow("4") << 4 << 1 << "Brovanta"
                           << "0-71"
                           << "11-55"
                           << "4:72:45:11:4:0:0:0:64:0:0:1:";
        // In info the type is followed by inputs, outputs, first output and analogs; the ninth
        // field is the digits and the last one the cards. Type 20 counts as two cards: 2 x 72 =
        // 144 inputs give 0-143, and the second output range is the first one moved by 64, from 11
        // + 64 = 75 to 55 + 64 = 119. Inputs and outputs are announced per card, but digits as the
        // total, 2 x 64 = 128.
        QTest::newRow("20") << 20 << 1 << "Quillemar"
                            << "0-143"
                            << "11-55, 75-119"
                            << "20:72:45:11:4:0:0:0:128:0:0:2:";
        // The inputs come in banks of nine numbers whose ninth is not valid, so 8, 17 and 26 are
        // left out. The outputs are 16 numbers from 20 on, which ends at 20 + 16 - 1 = 35.
        QTest::newRow("5") << 5 << 1 << "VORDA"
                           << "0-7, 9-16, 18-25, 27-34"
                           << "20-35"
                           << "5:34:16:20:0:0:0:0:22:0:0:1:";
        QTest::newRow("15") << 15 << 1 << "PELMIX"
                            << "0-7, 9-16, 18-25, 27-34, 36-43"
                            << "20-38"
                            << "15:42:19:20:0:0:0:0:23:0:0:1:";
        // The row asks for 3 cards, yet the last info field is 1, because this type cannot be
        // chained.
        QTest::newRow("7") << 7 << 3 << "GANTRO"
                           << "0-7, 9-16, 18-25, 27-34, 36-43"
                           << "none"
                           << "7:39:0:0:0:0:0:0:0:0:0:1:";
        // Announces 7 inputs but accepts the 32 numbers of four banks. The announced count and the
        // accepted numbers are separate facts of a model, so neither can be worked out from the
        // other.
        QTest::newRow("8") << 8 << 1 << "LUSK"
                           << "0-7, 9-16, 18-25, 27-34"
                           << "20-21"
                           << "8:7:2:20:0:0:0:0:19:0:0:1:";
        QTest::newRow("9") << 9 << 1 << "TIRREN"
                           << "0-7, 9-16, 18-25, 27-34"
                           << "20-21"
                           << "9:7:2:20:0:0:0:0:19:0:0:1:";
        QTest::newRow("10") << 10 << 1 << "OBBEL"
                            << "0-7, 9-16, 18-25, 27-34"
                            << "20-25"
                            << "10:7:6:20:0:0:0:0:19:0:0:1:";
        QTest::newRow("11") << 11 << 1 << "FENDRA"
                            << "0-7, 9-16, 18-25, 27-34"
                            << "20-23"
                            << "11:13:4:20:0:0:0:0:19:0:0:1:";
        QTest::newRow("12") << 12 << 1 << "KASTO"
                            << "0-7, 9-16, 18-25, 27-34"
                            << "20-31"
                            << "12:13:12:20:0:0:0:0:12:0:0:1:";
        QTest::newRow("13") << 13 << 1 << "MURVEL"
                            << "none"
                            << "0-9"
                            << "13:0:10:0:0:0:0:0:0:88:0:1:";
        QTest::newRow("14") << 14 << 1 << "Drensolt"
                            << "0-7, 9-16"
                            << "0-7"
                            << "14:8:8:0:8:4:4:0:0:0:0:1:";
        QTest::newRow("16") << 16 << 1 << "WESPRA"
                            << "0-7"
                            << "20-22"
                            << "16:8:3:20:0:0:1:0:8:0:0:1:";
        QTest::newRow("21") << 21 << 1 << "NULTAK"
                            << "0-7, 9-16"
                            << "20-23"
                            << "21:18:4:20:0:0:0:0:14:0:0:1:";
        QTest::newRow("17") << 17 << 1 << "ZEBRIN"
                            << "none"
                            << "none"
                            << "17:0:0:0:5:0:0:0:0:0:0:1:";
        QTest::newRow("18") << 18 << 1 << "SORNE"
                            << "0-7, 9-16, 18-25, 27-34"
                            << "0-23"
                            << "18:32:24:0:0:0:0:0:0:0:0:1:";
        QTest::newRow("19") << 19 << 1 << "KALDER"
                            << "0-7, 9-16, 18-25"
                            << "0-15"
                            << "19:24:16:0:0:0:0:0:0:0:0:1:";
        QTest::newRow("22") << 22 << 1 << "PIRRO"
                            << "0-7, 9-16, 18-25, 27-34"
                            << "20-21"
                            << "22:15:2:20:0:0:0:0:12:0:0:1:";
        QTest::newRow("23") << 23 << 1 << "TAVENNE"
                            << "0-7, 9-16, 18-25, 27-34"
                            << "20-27"
                            << "23:14:8:20:1:0:0:0:12:0:0:1:";
        // A first output of 20 with a count of 0 still means no valid output: the count decides.
        // The inputs run through 8 without a gap here, so the unused ninth number is not a rule
        // for all types.
        QTest::newRow("24") << 24 << 1 << "Ostrel"
                            << "0-17"
                            << "none"
                            << "24:16:0:20:8:0:0:0:0:0:0:1:";
        // The outputs start at 1, so 64 of them end at 64 and output 0 is not valid.
        QTest::newRow("6") << 6 << 1 << "Faluvin"
                           << "none"
                           << "1-64"
                           << "6:0:64:1:5:0:0:0:0:0:0:1:";
        QTest::newRow("25") << 25 << 1 << "RUDMIK"
                            << "none"
                            << "none"
                            << "25:0:0:0:0:0:0:0:0:0:0:1:";
        QTest::newRow("26") << 26 << 1 << "ZOVETT"
                            << "0-31"
                            << "0-34"
                            << "26:32:35:0:15:0:0:0:0:0:0:1:";
        QTest::newRow("27") << 27 << 1 << "MIRROK"
                            << "0-15"
                            << "0-4"
                            << "27:16:5:0:2:0:0:0:0:0:0:1:";
        QTest::newRow("28") << 28 << 1 << "BELLOR"
                            << "0-15"
                            << "0-7"
                            << "28:11:8:0:0:0:0:0:10:0:0:1:";
        QTest::newRow("29") << 29 << 1 << "QUARNE"
                            << "0-23"
                            << "0-3"
                            << "29:17:4:0:0:0:0:0:4:0:0:1:";
        QTest::newRow("90") << 90 << 1 << "Gorvatti"
                            << "none"
                            << "none"
                            << "90:0:0:0:3:0:0:3:0:0:0:1:";
        QTest::newRow("91") << 91 << 1 << "Plenmora"
                            << "none"
                            << "none"
                            << "91:0:0:0:0:0:0:0:0:88:0:1:";
        QTest::newRow("92") << 92 << 1 << "Ixandel"
                            << "none"
                            << "none"
                            << "92:0:0:0:4:6:0:0:0:0:0:1:";
        QTest::newRow("93") << 93 << 1 << "Corrabine"
                            << "none"
                            << "none"
                            << "93:0:0:0:5:0:0:0:0:0:7:1:";
        QTest::newRow("94") << 94 << 1 << "Hovallo"
                            << "none"
                            << "none"
                            << "94:0:0:0:5:0:6:0:0:0:0:1:";
        // Not in the table: a name made of the number, no capacities, no I/O.
        QTest::newRow("3") << 3 << 1 << "Type 3"
                           << "none"
                           << "none"
                           << "3:0:0:0:0:0:0:0:0:0:0:1:";
        // Chained cards of type 4.
        QTest::newRow("4x4") << 4 << 4 << "Brovanta"
                             << "0-287"
                             << "11-55, 75-119, 139-183, 203-247"
                             << "4:72:45:11:4:0:0:0:256:0:0:4:";
        // Gives the same ranges as type 20, but here the second card comes from the number asked
        // for and not from the type.
        QTest::newRow("4x2") << 4 << 2 << "Brovanta"
                             << "0-143"
                             << "11-55, 75-119"
                             << "4:72:45:11:4:0:0:0:128:0:0:2:";
    }
    void tablaDeModelos() {
        QFETCH(int, tipo);
        QFETCH(int, cards);
        QFETCH(QString, nombre);
        QFETCH(QString, entradas);
        QFETCH(QString, salidas);
        QFETCH(QString, info);
        // Device 7 matches the prefix compared below, and IDX -1 keeps the optional last field out
        // of the text, so one info string per row is enough.
        const TTarjetaEmu t(tipo, 7, cards, -1);
        QCOMPARE(t.Nombre(), nombre);
        QCOMPARE(NombreModelo(tipo), nombre);
        // Type 3 is the one row without an entry in the model table. It still gets a name, so a
        // name that is not empty does not prove that the type is known.
        QCOMPARE(ModeloConocido(tipo), tipo != 3);
        QCOMPARE(Rangos(t, true), entradas);
        QCOMPARE(Rangos(t, false), salidas);
        QCOMPARE(t.TextoDeviceInfo(), QStringLiteral("DEVICE_INFO:7:") + info);
    }

    void cadaTipoUnaVez() {
        // The look-up finds every row by its own type: a type given twice would hide the later
        // row. The add-card dialog lists them by name, so names are there and tell them apart.
        QSet<QString> nombres;
        for (const TModeloTarjeta& m : Modelos) {
            // Compares addresses, not contents, so m has to be a reference into Modelos; a copy
            // would live at another address and the check would fail.
            QCOMPARE(BuscaModelo(m.Tipo), &m);
            const QString nombre = QString::fromLatin1(m.Nombre);
            QVERIFY2(!nombre.trimmed().isEmpty() && !nombres.contains(nombre), m.Nombre);
            nombres.insert(nombre);
        }
        // Type 3 has to stay out of the table, since other tests use it as the unknown type.
        QVERIFY(BuscaModelo(3) == nullptr);
    }

    // A number that type 4 does not take falls back to 1 and is not cut to the nearest limit: 5
    // gives 1, not 4. Type 20 ends with 2 cards whether 1 or 4 are asked for, and type 7 stays at
    // 1.
    void numeroDeTarjetas_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("pedidas");
        QTest::addColumn<int>("cards");
        QTest::newRow("tipo 4 con 5") << 4 << 5 << 1;
        QTest::newRow("tipo 4 con 0") << 4 << 0 << 1;
        QTest::newRow("tipo 4 con -1") << 4 << -1 << 1;
        QTest::newRow("tipo 4 con 3") << 4 << 3 << 3;
        QTest::newRow("tipo 20 con 4") << 20 << 4 << 2;
        QTest::newRow("tipo 20 con 1") << 20 << 1 << 2;
        QTest::newRow("tipo 7 con 3") << 7 << 3 << 1;
    }
    void numeroDeTarjetas() {
        QFETCH(int, tipo);
        QFETCH(int, pedidas);
        QFETCH(int, cards);
        const TTarjetaEmu t(tipo, 1, pedidas, -1);
        QCOMPARE(t.Cards, cards);
        // Digits grow by 64 per card, counted after the number of cards was corrected: type 4 with
        // 3 cards has 192, and type 20 asked for 1 card has 128.
        if (tipo == 4 || tipo == 20) QCOMPARE(t.NDigits, 64 * cards);
    }

    // In Salidas and Digitos -1 means that the server has sent no value yet, which must stay
    // different from a received 0. Inputs and analogs come from the user and start at 0. A new
    // card starts with Sucia set.
    void estadoInicialYReinicio() {
        TTarjetaEmu t(5, 12, 1, 3);
        QCOMPARE(t.Idx, 3);
        QCOMPARE(t.IdxQivo, -1);
        QVERIFY(!t.Enlazada && !t.ReloadAuto && t.Sucia);
        QVERIFY(t.Estado.isEmpty() && t.Panel.isEmpty());
        QVERIFY(std::all_of(t.Salidas.begin(), t.Salidas.end(), [](qint32 v) { return v == -1; }));
        QVERIFY(std::all_of(t.Digitos.begin(), t.Digitos.end(), [](qint32 v) { return v == -1; }));
        QVERIFY(std::all_of(t.Entradas.begin(), t.Entradas.end(), [](quint8 v) { return v == 0; }));
        QVERIFY(std::all_of(t.Analog.begin(), t.Analog.end(), [](qint32 v) { return v == 0; }));

        // Server values go, the user's inputs stay.
        t.Salidas[20] = 1;
        // Digit 255 and analog 16 lie beyond the 22 digits and 0 analogs that type 5 announces.
        // The reset therefore has to cover the whole Digitos array, and leave all of Analog alone,
        // whatever the model announces.
        t.Digitos[255] = 7;
        t.Otras[QStringLiteral("SSE:1")] = QStringLiteral("5");
        t.Entradas[9] = 1;
        t.Analog[16] = 200;
        // Cleared by hand so that the last check proves that Reinicia itself sets it again.
        t.Sucia = false;
        t.Reinicia();
        QCOMPARE(t.Salidas[20], -1);
        QCOMPARE(t.Digitos[255], -1);
        QVERIFY(t.Otras.isEmpty());
        QCOMPARE(t.Entradas[9], quint8(1));
        QCOMPARE(t.Analog[16], 200);
        QVERIFY(t.Sucia);
    }

    // The title is built from name and device, then "x" and the cards for a chained type 4, then
    // the IDX in brackets when IdxEfectivo is not negative. Because -1 is the mark for no IDX, a
    // test for "greater than 0" would lose IDX 0.
    void tituloEIdxEfectivo() {
        TTarjetaEmu a(4, 3, 2, 5);
        QCOMPARE(a.Titulo(), QStringLiteral("Brovanta 3 x2 (IDX 5)"));
        TTarjetaEmu b(5, 12, 1, -1);
        QCOMPARE(b.Titulo(), QStringLiteral("VORDA 12"));
        QCOMPARE(b.IdxEfectivo(), -1);
        // The server's IDX wins over the configured one, and 0 is a real IDX.
        b.IdxQivo = 0;
        QCOMPARE(b.IdxEfectivo(), 0);
        QCOMPARE(b.Titulo(), QStringLiteral("VORDA 12 (IDX 0)"));
        a.IdxQivo = 9;
        QCOMPARE(a.Titulo(), QStringLiteral("Brovanta 3 x2 (IDX 9)"));
        // Only type 4 shows its chained cards; type 20 always has two.
        QCOMPARE(TTarjetaEmu(20, 1, 2, -1).Titulo(), QStringLiteral("Quillemar 1"));
        QCOMPARE(TTarjetaEmu(4, 1, 1, -1).Titulo(), QStringLiteral("Brovanta 1"));
    }

    void deviceInfoSoloConIdxPropio() {
        TTarjetaEmu t(5, 12, 1, -1);
        QCOMPARE(t.TextoDeviceInfo(), QStringLiteral("DEVICE_INFO:12:5:34:16:20:0:0:0:0:22:0:0:1:"));
        // The IDX the server reported is never announced back to it.
        t.IdxQivo = 4;
        QCOMPARE(t.TextoDeviceInfo(), QStringLiteral("DEVICE_INFO:12:5:34:16:20:0:0:0:0:22:0:0:1:"));
        // A configured IDX adds one more field at the end, and 0 counts as configured. Without an
        // IDX the text ends after the cards field, with no empty field in its place.
        QCOMPARE(TTarjetaEmu(5, 12, 1, 0).TextoDeviceInfo(),
                 QStringLiteral("DEVICE_INFO:12:5:34:16:20:0:0:0:0:22:0:0:1:0:"));
    }

    void bordesDeEntradasYSalidas() {
        const TTarjetaEmu v(5, 1, 1, -1);
        QVERIFY(!v.EntradaValida(8));
        QVERIFY(v.EntradaValida(9));
        QVERIFY(!v.EntradaValida(35));
        QVERIFY(!v.EntradaValida(-1));
        // Tests both sides of each limit: 19 and 36 are the nearest numbers outside the range
        // 20-35.
        QVERIFY(!v.SalidaValida(19) && v.SalidaValida(20) && v.SalidaValida(35) && !v.SalidaValida(36));
        QCOMPARE(v.PrimeraSalida(), 20);
        QCOMPARE(v.UltimaSalida(), 35);

        const TTarjetaEmu b(4, 1, 4, -1);
        QVERIFY(b.EntradaValida(287));
        QVERIFY(!b.EntradaValida(288));
        // Outputs repeat every 64 numbers, and only 11 to 55 of each block are valid. 75 is 64 +
        // 11, the first of the second card; 247 is 3 x 64 + 55, the last of the fourth; 56 falls
        // in the gap between the first two cards.
        QVERIFY(!b.SalidaValida(56) && b.SalidaValida(75) && b.SalidaValida(247) && !b.SalidaValida(248));
        QVERIFY(!b.SalidaValida(-53)); // -53 mod 64 would be 11 with a floored modulo
        QCOMPARE(b.UltimaSalida(), 247);
        // Four cards of 72 inputs make 288 numbers, which is 32 banks of 9. Paso is the distance
        // between the starts of two banks: 9 here, and 8 for type 26, whose inputs 0-31 have no
        // gaps.
        QCOMPARE(b.NBancos(), 32);
        QCOMPARE(b.PorBanco(), 9);
        QCOMPARE(b.Paso(), 9);
        QCOMPARE(TTarjetaEmu(26, 1, 1, -1).Paso(), 8);
    }

    // A message is closed after the pair that takes it past 1000 characters, so pairs are not
    // split. "ED:5:" has 5 characters, inputs 0-9 take 10 x 4, 10-99 take 90 x 5 and 100-184 take
    // 85 x 6, in all 1005; before the pair "184,1;" it was 999. The next message repeats the
    // header and goes on at 185.
    void estadoCompletoPartidoEnMensajes() {
        TTarjetaEmu t(4, 5, 4, -1);
        t.Entradas[184] = 1;
        t.Entradas[287] = 1;
        t.Analog[1] = 10;
        t.Analog[4] = 255;
        // The old entry must be gone afterwards: TextosEstado replaces the list and does not
        // append to it.
        QStringList l{QStringLiteral("viejo")};
        t.TextosEstado(l);
        QCOMPARE(l.size(), 3);
        QVERIFY(l[0].startsWith(QStringLiteral("ED:5:0,0;1,0;")));
        QVERIFY(l[0].endsWith(QStringLiteral(";183,0;184,1;")));
        QVERIFY(l[0].size() > 1000);
        QVERIFY(l[0].size() - QStringLiteral("184,1;").size() <= 1000);
        QVERIFY(l[1].startsWith(QStringLiteral("ED:5:185,0;")));
        QVERIFY(l[1].endsWith(QStringLiteral(";287,1;")));
        QCOMPARE(l[1].count(QLatin1Char(';')), 287 - 185 + 1);
        // Analogs are numbered from 1, and those at 0 are sent too, since this is the complete
        // state and not a list of changes.
        QCOMPARE(l[2], QStringLiteral("EA:5:1,10;2,0;3,0;4,255;"));
    }

    void estadoCompletoSinEntradas() {
        QStringList l;
        TTarjetaEmu(3, 1, 1, -1).TextosEstado(l);
        QVERIFY(l.isEmpty());
        // Analog only: no "ED:" line.
        TTarjetaEmu(17, 2, 1, -1).TextosEstado(l);
        QCOMPARE(l, QStringList{QStringLiteral("EA:2:1,0;2,0;3,0;4,0;5,0;")});
        // Digital only, skipping the ninth number of each bank.
        TTarjetaEmu k(19, 3, 1, -1);
        k.Entradas[8] = 1; // not a valid input: never sent
        k.TextosEstado(l);
        QCOMPARE(l.size(), 1);
        // The leading ";" makes the search match number 8 alone; a plain "8," would also be found
        // in "18,0;".
        QVERIFY(!l[0].contains(QStringLiteral(";8,")));
        QCOMPARE(l[0].count(QLatin1Char(';')), 24);
    }

    // Type 1 flips the first input at each step and sets the second to 1 for forward or 0 for
    // backward. Type 2 runs through the phases 00, 01, 11, 10 and wraps at both ends. The other
    // types tested keep one of three inputs on: with none on, +1 turns on the first; "110" steps
    // back as if only the first were on, so it wraps to the third.
    void pasoEncoder_data() {
        QTest::addColumn<int>("tipoEnc");
        QTest::addColumn<QString>("antes"); // inputs N0, N0+1, N0+2 as 0/1
        QTest::addColumn<int>("dir");
        QTest::addColumn<QString>("despues");
        QTest::addColumn<int>("usadas");
        QTest::newRow("pulso adelante") << 1 << "000" << 1 << "110" << 2;
        QTest::newRow("pulso atras") << 1 << "110" << -1 << "000" << 2;
        QTest::newRow("pulso atras desde 0") << 1 << "010" << -1 << "100" << 2;
        QTest::newRow("fases 0 +1") << 2 << "000" << 1 << "010" << 2;
        QTest::newRow("fases 0 -1") << 2 << "000" << -1 << "100" << 2;
        QTest::newRow("fases 1 +1") << 2 << "010" << 1 << "110" << 2;
        QTest::newRow("fases 2 +1") << 2 << "110" << 1 << "100" << 2;
        QTest::newRow("fases 3 +1") << 2 << "100" << 1 << "000" << 2;
        QTest::newRow("fases dejan la tercera") << 2 << "001" << 1 << "011" << 2;
        QTest::newRow("tres 0 -1") << 0 << "100" << -1 << "001" << 3;
        QTest::newRow("tres 0 +1") << 3 << "100" << 1 << "010" << 3;
        QTest::newRow("tres 2 +1") << 0 << "001" << 1 << "100" << 3;
        QTest::newRow("tres ninguna +1") << 0 << "000" << 1 << "100" << 3;
        QTest::newRow("tres varias -1") << 7 << "110" << -1 << "001" << 3;
    }
    void pasoEncoder() {
        QFETCH(int, tipoEnc);
        QFETCH(QString, antes);
        QFETCH(int, dir);
        QFETCH(QString, despues);
        QFETCH(int, usadas);
        TTarjetaEmu t(4, 1, 1, -1);
        const qint32 n0 = 30;
        for (int k = 0; k < 3; ++k)
            t.Entradas[n0 + k] = antes[k] == QLatin1Char('1');
        // The result is the number of inputs the encoder uses, 2 or 3, not the number that
        // changed. It is the count that a ceEncoder change takes in TextoCambio.
        QCOMPARE(t.PasoEncoder(n0, tipoEnc, dir), usadas);
        QString r;
        for (int k = 0; k < 3; ++k)
            r += QLatin1Char(t.Entradas[n0 + k] ? '1' : '0');
        QCOMPARE(r, despues);
        // The neighbours on both sides must stay off, which shows that the step writes only inside
        // the encoder's own inputs.
        QCOMPARE(t.Entradas[n0 - 1], quint8(0));
        QCOMPARE(t.Entradas[n0 + 3], quint8(0));
    }

    void pasoEncoderEnElBorde() {
        // Inputs past 287 read as off and take no writes.
        TTarjetaEmu t(4, 1, 4, -1);
        t.Entradas[286] = 1;
        QCOMPARE(t.PasoEncoder(286, 0, 1), 3); // 286 -> 287
        QCOMPARE(t.Entradas[286], quint8(0));
        QCOMPARE(t.Entradas[287], quint8(1));
        // The contact that was on is switched off even though the next one cannot be switched on,
        // so the encoder ends with no input on. The returned count stays 3.
        QCOMPARE(t.PasoEncoder(286, 0, 1), 3); // 287 -> 288, which does not exist
        QCOMPARE(t.Entradas[286], quint8(0));
        QCOMPARE(t.Entradas[287], quint8(0));
        QCOMPARE(t.PasoEncoder(287, 2, 1), 2); // phase 0 -> 1 sets only 288: nothing changes
        QCOMPARE(t.Entradas[287], quint8(0));
        QCOMPARE(t.PasoEncoder(287, 2, -1), 2); // phase 0 -> 3 sets 287
        QCOMPARE(t.Entradas[287], quint8(1));
        // A first input below 0 touches only the encoder's inputs that exist.
        const auto Antes = t.Entradas;
        // Inputs -5, -4 and -3 are all below 0, so nothing is written, but the count is still 3.
        QCOMPARE(t.PasoEncoder(-5, 0, 1), 3);
        QCOMPARE(t.Entradas, Antes);
        t.Entradas[0] = 1;
        // Type 2 uses two inputs, here -2 and -1. Input 0 would be the third and must keep its
        // value.
        QCOMPARE(t.PasoEncoder(-2, 2, 1), 2);
        QCOMPARE(t.Entradas[0], quint8(1));
    }

    void entradasOnComoTexto() {
        TTarjetaEmu t(5, 1, 1, -1);
        QCOMPARE(t.EntradasOn(), QString());
        t.Entradas[1] = 1;
        // Of these pieces 3, 9, 10 and "+16" are taken. "x" is no number, 400 is out of range, 8
        // is the unused ninth number of the first bank and -1 is negative. Input 1 stays on, so
        // the call adds to what is on instead of replacing it, and the text comes back in
        // ascending order.
        t.PonEntradasOn(QStringLiteral("3 9 x 400  8 -1 +16 10"));
        QCOMPARE(t.EntradasOn(), QStringLiteral("1 3 9 10 16"));
        // Round trip into a fresh card.
        TTarjetaEmu u(5, 1, 1, -1);
        u.PonEntradasOn(t.EntradasOn());
        // Compares the whole arrays, so an input that was switched on but left out of the text
        // would show up here.
        QCOMPARE(u.Entradas, t.Entradas);
    }

    // PrimerNumero takes the first run of digits wherever it stands and ignores a sign, so "-7"
    // gives 7 and -1 is free to mean that there is no digit. A run too large for qint32 gives the
    // maximum instead of wrapping round.
    void funcionesDeUnidad() {
        QCOMPARE(PrimerNumero(QStringLiteral("12x3")), 12);
        QCOMPARE(PrimerNumero(QStringLiteral("X5")), 5);
        QCOMPARE(PrimerNumero(QStringLiteral("abc")), -1);
        QCOMPARE(PrimerNumero(QString()), -1);
        QCOMPARE(PrimerNumero(QStringLiteral("-7")), 7);
        QCOMPARE(PrimerNumero(QStringLiteral("007")), 7);
        QCOMPARE(PrimerNumero(QStringLiteral("a99999999999b")), std::numeric_limits<qint32>::max());

        // The position in this string is the value: 10 gives a blank, 11 gives "-" and 15 gives
        // "_". Values outside 0-15 also give a blank, among them the -1 of a digit that has not
        // been received.
        const QString Esperado = QStringLiteral("0123456789 -6td_");
        for (int v = 0; v < 16; ++v)
            QCOMPARE(TextoDigito(v), QString(Esperado[v]));
        for (int v : {-1, 16, 255, std::numeric_limits<qint32>::min()})
            QCOMPARE(TextoDigito(v), QStringLiteral(" "));

        // In these cases types below 90 can stand in for one another, known or not, while a type
        // from 90 on matches itself but neither its neighbour nor a type below 90.
        QVERIFY(TiposCompatibles(4, 29));
        QVERIFY(TiposCompatibles(3, 89));
        QVERIFY(TiposCompatibles(92, 92));
        QVERIFY(!TiposCompatibles(92, 93));
        QVERIFY(!TiposCompatibles(4, 90));
    }
};

// Needs no display, since this macro starts a QCoreApplication. The include below it brings in the
// meta-object code, which is needed here because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestModelo)
#include "tst_modelo.moc"
