/*
 * Checks how a card finds the script variables linked to it in a map, and how it names them. A
 * test fills a TMapaPrueba, makes a card whose IDX matches the device text of the variables, and
 * asks about it: Etiqueta gives the label of one point, Usada tells whether a variable names that
 * point, and Controles gives the merged and sorted list of controls. The card caches what it
 * builds under the identifier passed along with the map and its current IDX. A test that changes
 * the map after a question therefore passes a new identifier to see the change.
 */
#include "uEmuModelo.h"
#include "uQivoMapa.h"

#include <QtTest>

// Lets QTest::addColumn and QFETCH carry a TClaseES inside a QVariant. The macro has to stand
// outside any namespace and before the first such use.
Q_DECLARE_METATYPE(TClaseES)

namespace {

// A small script map: one source file "main.txt"; each variable sits on the line of its number.
struct TMapaPrueba {
    TQivoMapa Mapa;
    // Script numbers count from 1, so this file is script 1, the default of Var(); script 0 stands
    // for all scripts and has no entry here. Labels show the file name without its folder.
    TMapaPrueba() { Mapa.Ficheros.append(TMapaFichero{QStringLiteral("C:\\cockpit\\main.txt"), {}, {}, 0}); }
    // Appends one variable and returns the map, so calls can be chained. Dev and ES are texts, as
    // the tests need odd spellings such as " 7" or "10x3".
    TMapaPrueba& Var(qint32 Numero, const QString& Nombre, qint32 Link, const QString& Dev, const QString& ES,
                     const QString& Tipo = QString(), qint32 Fich = 1) {
        TMapaVar v;
        v.Numero = Numero;
        v.Nombre = Nombre;
        v.Link = Link;
        v.Dev = Dev;
        v.ES = ES;
        v.Tipo = Tipo;
        v.Fich = Fich;
        // With the line equal to the number, variable 10 of main.txt is labelled "main.txt:10" and
        // a label shows at once which variable it came from.
        v.Linea = Numero;
        Mapa.Vars.append(v);
        // Done after every append, since the origin of a variable is found through this index by
        // its number.
        Mapa.IndexaNumeros();
        return *this;
    }
};

// Writes each control as class:number:name, for example "1:3:GEAR" for a switch on input 3. The
// class is printed as its integer value, so reordering that enumeration changes the expected
// texts.
QString Nombres(const QList<TControlScript>& l) {
    QStringList r;
    for (const TControlScript& c : l)
        r << QStringLiteral("%1:%2:%3").arg(int(c.Clase)).arg(c.N).arg(c.Nombre);
    return r.join(QStringLiteral(" | "));
}

} // namespace

class TestEtiquetas : public QObject {
    Q_OBJECT
private slots:
    void idxSoloDelServidor() {
        TMapaPrueba m;
        // Both variables sit on input 3 and differ in device, 7 or 8, so the name in the answer
        // shows which IDX the card used.
        m.Var(10, QStringLiteral("GEAR"), lkBrixelSw, QStringLiteral("7"), QStringLiteral("3"))
            .Var(11, QStringLiteral("FLAPS"), lkBrixelSw, QStringLiteral("8"), QStringLiteral("3"));
        TTarjetaEmu t(5, 1, 1, -1);
        // Before the server reports an IDX nothing is looked up.
        QCOMPARE(t.Etiqueta(&m.Mapa, QStringLiteral("A_1"), ceEntrada, 3), QString());
        QVERIFY(!t.Usada(&m.Mapa, QStringLiteral("A_1"), ceEntrada, 3));
        QVERIFY(t.Controles(&m.Mapa, QStringLiteral("A_1")).isEmpty());
        t.IdxQivo = 7;
        // The same identifier was asked for above, when the IDX was unknown. That empty answer
        // must not be kept once the server has reported 7.
        QCOMPARE(t.Etiqueta(&m.Mapa, QStringLiteral("A_1"), ceEntrada, 3),
                 QStringLiteral("main.txt:10 GEAR"));
        QVERIFY(t.Usada(&m.Mapa, QStringLiteral("A_1"), ceEntrada, 3));
        QCOMPARE(Nombres(t.Controles(&m.Mapa, QStringLiteral("A_1"))), QStringLiteral("1:3:GEAR"));
        // A new IDX from the server rebuilds both caches under the same map.
        t.IdxQivo = 8;
        QCOMPARE(t.Etiqueta(&m.Mapa, QStringLiteral("A_1"), ceEntrada, 3),
                 QStringLiteral("main.txt:11 FLAPS"));
        QCOMPARE(Nombres(t.Controles(&m.Mapa, QStringLiteral("A_1"))), QStringLiteral("1:3:FLAPS"));
        // The configured IDX is used when the server has none; no map means no label.
        TTarjetaEmu u(5, 2, 1, 8);
        QCOMPARE(u.Etiqueta(&m.Mapa, QStringLiteral("A_1"), ceEntrada, 3),
                 QStringLiteral("main.txt:11 FLAPS"));
        // This card has just built its labels under A_1; without a map they are not given out,
        // even for that identifier.
        QCOMPARE(u.Etiqueta(nullptr, QStringLiteral("A_1"), ceEntrada, 3), QString());
        QVERIFY(u.Controles(nullptr, QStringLiteral("A_1")).isEmpty());
    }

    void variasVariablesEnUnPunto() {
        TMapaPrueba m;
        m.Var(10, QStringLiteral("X"), lkBrixelSw, QStringLiteral("1"), QStringLiteral("3"))
            .Var(20, QStringLiteral("Y"), lkBrixelSw, QStringLiteral("1"), QStringLiteral("3"))
            // Both in Var 0000: the same label, added once.
            .Var(30, QStringLiteral("A"), lkBrixelOut, QStringLiteral("1"), QStringLiteral("20"), {}, 0)
            .Var(31, QStringLiteral("B"), lkBrixelOut, QStringLiteral("1"), QStringLiteral("20"), {}, 0)
            // An encoder whose second input is also a switch.
            .Var(40, QStringLiteral("ENC"), lkBrixelEncoder, QStringLiteral("1"), QStringLiteral("9"),
                 QStringLiteral("2"))
            .Var(41, QStringLiteral("SW"), lkBrixelSw, QStringLiteral("1"), QStringLiteral("10"));
        // The server has reported no IDX to this card, so the configured 1, its last argument, is
        // what matches the device text.
        TTarjetaEmu t(5, 1, 1, 1);
        const QString Id = QStringLiteral("1234ABCD_ff");
        // Labels of one point are joined in the order of the variables in the map.
        QCOMPARE(t.Etiqueta(&m.Mapa, Id, ceEntrada, 3), QStringLiteral("main.txt:10 X, main.txt:20 Y"));
        QCOMPARE(t.Etiqueta(&m.Mapa, Id, ceSalida, 20), QStringLiteral("Var 0000 (all scripts)"));
        QCOMPARE(t.Etiqueta(&m.Mapa, Id, ceEntrada, 9), QStringLiteral("main.txt:40 ENC"));
        // The encoder starts at 9 and its kind 2 takes two inputs, 9 and 10, so input 10 carries
        // its label and that of the switch.
        QCOMPARE(t.Etiqueta(&m.Mapa, Id, ceEntrada, 10), QStringLiteral("main.txt:40 ENC, main.txt:41 SW"));
        QCOMPARE(t.Etiqueta(&m.Mapa, Id, ceEntrada, 11), QString()); // kind 2 uses two inputs
        // An encoder is asked for by its inputs, never as a whole.
        QCOMPARE(t.Etiqueta(&m.Mapa, Id, ceEncoder, 9), QString());
        QCOMPARE(t.Etiqueta(&m.Mapa, Id, ceNada, 3), QString());
    }

    void clavesPorTipoDeEnlace_data() {
        // The first four columns set up the card type and the variable's link, I/O text and type
        // text. The next three are the point asked for, and the last says whether the variable
        // names it.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("link");
        QTest::addColumn<QString>("es");
        QTest::addColumn<QString>("tipoVar");
        QTest::addColumn<TClaseES>("clase");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("usada");
        // The letter before the digits is skipped: "O21" is output 21.
        QTest::newRow("salida") << 5 << 5 << "O21"
                                << "" << ceSalida << 21 << "" << true;
        QTest::newRow("salida no es entrada") << 5 << 5 << "21"
                                              << "" << ceEntrada << 21 << "" << false;
        // "10x3" starts at digit 10 and is three long, so it covers 10, 11 and 12; this row takes
        // the last one and the next row the first one beyond it.
        QTest::newRow("display ultima cifra") << 5 << 6 << "10x3"
                                              << "" << ceDigito << 12 << "" << true;
        QTest::newRow("display tras la ultima") << 5 << 6 << "10x3"
                                                << "" << ceDigito << 13 << "" << false;
        // Without an x the 4 still reaches digit 7, as a first digit of 4 and a length of 4 would
        // give.
        QTest::newRow("display sin x lee todo") << 5 << 6 << "4"
                                                << "" << ceDigito << 7 << "" << true;
        // A length of 20 is not cut to some maximum but replaced by 1, so digit 5 is the only one
        // and 6 is free. The row below does the same with a length that is no number.
        QTest::newRow("display 20 cifras da 1") << 5 << 6 << "5x20"
                                                << "" << ceDigito << 6 << "" << false;
        QTest::newRow("display ilegible da 1") << 5 << 6 << "5xq"
                                               << "" << ceDigito << 5 << "" << true;
        // Type "0" makes an encoder of three inputs, here 3, 4 and 5. With type "2" in the next
        // row it ends at 4.
        QTest::newRow("encoder de tres") << 5 << 7 << "3"
                                         << "0" << ceEntrada << 5 << "" << true;
        QTest::newRow("encoder de dos") << 5 << 7 << "3"
                                        << "2" << ceEntrada << 5 << "" << false;
        // The type text is compared without trimming: " 0" is not "0", so this encoder does not
        // reach input 5.
        QTest::newRow("encoder tipo ' 0'") << 5 << 7 << "3"
                                           << " 0" << ceEntrada << 5 << "" << false;
        QTest::newRow("analogica") << 14 << 8 << "2"
                                   << "" << ceAnalog << 2 << "" << true;
        // A keyboard variable needs no number: its I/O text is empty and key 55 is still named.
        QTest::newRow("teclado sin numero") << 13 << 21 << ""
                                            << "" << ceTecla << 55 << "" << true;
        // Points of class ceOtra are told apart by a code as well as a number. Servo 4 answers to
        // SSE, and in the next row the same number with SMO finds nothing.
        QTest::newRow("servo") << 14 << 9 << "4"
                               << "" << ceOtra << 4 << "SSE" << true;
        QTest::newRow("servo con otro codigo") << 14 << 9 << "4"
                                               << "" << ceOtra << 4 << "SMO" << false;
        QTest::newRow("motor") << 14 << 10 << "1"
                               << "" << ceOtra << 1 << "SMO" << true;
        QTest::newRow("config") << 5 << 22 << "2"
                                << "" << ceOtra << 2 << "SCF" << true;
        QTest::newRow("usb analogica") << 93 << 19 << "5"
                                       << "" << ceAnalog << 5 << "" << true;
        // One stepper link answers to two codes, SST here and CST in the next row.
        QTest::newRow("usb stepper SST") << 90 << 14 << "2"
                                         << "" << ceOtra << 2 << "SST" << true;
        QTest::newRow("usb stepper CST") << 90 << 14 << "2"
                                         << "" << ceOtra << 2 << "CST" << true;
        QTest::newRow("usb teclas") << 91 << 13 << ""
                                    << "" << ceTecla << 0 << "" << true;
        QTest::newRow("usb servos") << 92 << 15 << "6"
                                    << "" << ceOtra << 6 << "SSR" << true;
        QTest::newRow("usb reles") << 93 << 16 << "7"
                                   << "" << ceOtra << 7 << "SR" << true;
        QTest::newRow("usb motor") << 94 << 20 << "1"
                                   << "" << ceOtra << 1 << "SDC" << true;
        // Links of the other family, or of another USB card, name nothing on this card.
        QTest::newRow("usb servos en stepper") << 90 << 15 << "6"
                                               << "" << ceOtra << 6 << "SSR" << false;
        QTest::newRow("interruptor en usb") << 92 << 4 << "3"
                                            << "" << ceEntrada << 3 << "" << false;
        QTest::newRow("usb analogica en clasica") << 14 << 19 << "2"
                                                  << "" << ceAnalog << 2 << "" << false;
        // Device and input fit the card, but link 1 is not one that names points on it.
        QTest::newRow("fsuipc") << 5 << 1 << "3"
                                << "" << ceEntrada << 3 << "" << false;
        // An I/O text without digits names no point, not input 0.
        QTest::newRow("encoder sin numero") << 5 << 7 << "abc"
                                            << "0" << ceEntrada << 0 << "" << false;
    }
    void clavesPorTipoDeEnlace() {
        QFETCH(int, tipo);
        QFETCH(int, link);
        QFETCH(QString, es);
        QFETCH(QString, tipoVar);
        QFETCH(TClaseES, clase);
        QFETCH(int, n);
        QFETCH(QString, codigo);
        QFETCH(bool, usada);
        TMapaPrueba m;
        // The variable's device text "2" and the card's IDX 2 match in every row, so the outcome
        // depends on the columns alone.
        m.Var(5, QStringLiteral("V"), link, QStringLiteral("2"), es, tipoVar);
        const TTarjetaEmu t(tipo, 1, 1, 2);
        const QString e = t.Etiqueta(&m.Mapa, QStringLiteral("id"), clase, n, codigo);
        QCOMPARE(e, usada ? QStringLiteral("main.txt:5 V") : QString());
        // Usada is called without a code, and a ceOtra point cannot be told from others by its
        // number alone, so those rows check the label only.
        if (clase != ceOtra) QCOMPARE(t.Usada(&m.Mapa, QStringLiteral("id"), clase, n), usada);
    }

    void dispositivoExacto() {
        TMapaPrueba m;
        // Devices are compared as text with the card's IDX. "07" and " 7" would both convert to 7,
        // yet just the plain "7" belongs to this card.
        m.Var(1, QStringLiteral("A"), lkBrixelSw, QStringLiteral("07"), QStringLiteral("1"))
            .Var(2, QStringLiteral("B"), lkBrixelSw, QStringLiteral(" 7"), QStringLiteral("2"))
            .Var(3, QStringLiteral("C"), lkBrixelSw, QStringLiteral("7"), QStringLiteral("3"));
        const TTarjetaEmu t(5, 1, 1, 7);
        QVERIFY(!t.Usada(&m.Mapa, QStringLiteral("id"), ceEntrada, 1));
        QVERIFY(!t.Usada(&m.Mapa, QStringLiteral("id"), ceEntrada, 2));
        QVERIFY(t.Usada(&m.Mapa, QStringLiteral("id"), ceEntrada, 3));
    }

    void etiquetaSinOrigen() {
        // Numbers beyond the map's index have no origin: the label falls back to number and name.
        TMapaPrueba m;
        m.Var(12000, QStringLiteral(" TEMP "), lkBrixelOut, QStringLiteral("1"), QStringLiteral("20"))
            .Var(12001, QString(), lkBrixelOut, QStringLiteral("1"), QStringLiteral("21"));
        const TTarjetaEmu t(5, 1, 1, 1);
        // The label loses the blank at the end of the name but keeps the one in front, hence two
        // blanks after 12000. The control's name below is trimmed on both sides.
        QCOMPARE(t.Etiqueta(&m.Mapa, QStringLiteral("id"), ceSalida, 20), QStringLiteral("Var 12000  TEMP"));
        QCOMPARE(t.Etiqueta(&m.Mapa, QStringLiteral("id"), ceSalida, 21), QStringLiteral("Var 12001"));
        const QList<TControlScript> c = t.Controles(&m.Mapa, QStringLiteral("id"));
        QCOMPARE(c.size(), 2);
        QCOMPARE(c[0].Nombre, QStringLiteral("TEMP"));
        QCOMPARE(c[0].Origen, QStringLiteral("TEMP"));
        // A variable without a name still needs something to show, so its number takes the place
        // of the name.
        QCOMPARE(c[1].Nombre, QStringLiteral("Var 12001"));

        // Merged into a placed variable, an unplaced one adds its name, not an empty origin.
        m.Var(5, QStringLiteral("LAMP"), lkBrixelOut, QStringLiteral("1"), QStringLiteral("22"))
            .Var(12002, QStringLiteral("LAMP2"), lkBrixelOut, QStringLiteral("1"), QStringLiteral("22"));
        // The map has grown since the last question, so a new identifier is passed; under "id" the
        // cached list of two would come back.
        const QList<TControlScript> d = t.Controles(&m.Mapa, QStringLiteral("id2"));
        QCOMPARE(d.size(), 3);
        QCOMPARE(d[2].Nombre, QStringLiteral("LAMP / LAMP2"));
        QCOMPARE(d[2].Origen, QStringLiteral("main.txt:5 LAMP, LAMP2"));
    }

    void piezasContenidasUnasEnOtras() {
        // A label or name already in the text is not added again, whether it is a whole piece, a
        // part of one, or a stretch across the separator between two.
        TMapaPrueba m;
        // These become scripts 2 and 3. The end of "main.txt" is "ain.txt", and the other name
        // holds the ", " that separates labels, so their labels can hide inside a text built from
        // main.txt.
        m.Mapa.Ficheros.append(TMapaFichero{QStringLiteral("C:\\x\\ain.txt"), {}, {}, 0});
        m.Mapa.Ficheros.append(TMapaFichero{QStringLiteral("C:\\x\\LEVER, main.txt"), {}, {}, 0});
        const struct {
            qint32 Numero, Fich, Linea;
            const char* Nombre;
        } Vars[] = {{30, 1, 7, "GEAR LEVER"}, {31, 2, 7, "GEAR"}, {32, 1, 8, "X"},         {33, 3, 8, "X"},
                    {34, 1, 7, "GEAR LEVER"}, {35, 1, 9, "Y"},    {36, 1, 10, "LEVER / X"}};
        for (const auto& v : Vars) {
            m.Var(v.Numero, QString::fromLatin1(v.Nombre), lkBrixelSw, QStringLiteral("1"),
                  QStringLiteral("3"), {}, v.Fich);
            // Var() has set the line to the number; the wanted one replaces it afterwards, on the
            // entry just appended.
            m.Mapa.Vars.last().Linea = v.Linea;
        }
        const TTarjetaEmu t(5, 1, 1, 1);
        // Seven variables leave four labels. "ain.txt:7 GEAR" lies inside the first label, "LEVER,
        // main.txt:8 X" runs across the separator after it, and variable 34 repeats variable 30.
        QCOMPARE(t.Etiqueta(&m.Mapa, QStringLiteral("id"), ceEntrada, 3),
                 QStringLiteral("main.txt:7 GEAR LEVER, main.txt:8 X, main.txt:9 Y, main.txt:10 LEVER / X"));
        const QList<TControlScript> c = t.Controles(&m.Mapa, QStringLiteral("id"));
        QCOMPARE(c.size(), 1);
        // GEAR is part of GEAR LEVER, and "LEVER / X" is already there across the separator, so
        // neither is added.
        QCOMPARE(c[0].Nombre, QStringLiteral("GEAR LEVER / X / Y"));
        // Origins are not filtered like names and labels: all seven variables are listed, repeats
        // included, in map order.
        QCOMPARE(c[0].Origen,
                 QStringLiteral("main.txt:7 GEAR LEVER, ain.txt:7 GEAR, main.txt:8 X, LEVER, main.txt:8 X, "
                                "main.txt:7 GEAR LEVER, main.txt:9 Y, main.txt:10 LEVER / X"));
    }

    void cacheSegunIdentificador() {
        TMapaPrueba m;
        // One switch is moved from input 1 to input 2 below while the map object stays the same,
        // so its address cannot reveal the change; the identifier has to.
        m.Var(1, QStringLiteral("A"), lkBrixelSw, QStringLiteral("1"), QStringLiteral("1"));
        const TTarjetaEmu t(5, 1, 1, 1);
        QVERIFY(t.Usada(&m.Mapa, QStringLiteral("m1"), ceEntrada, 1));
        QCOMPARE(t.Controles(&m.Mapa, QStringLiteral("m1")).size(), 1);
        // The identifier is the cache key: the same identifier keeps what was built for it.
        m.Mapa.Vars[0].ES = QStringLiteral("2");
        // Usada and Controles are both asked again, because the labels and the control list are
        // cached apart.
        QVERIFY(t.Usada(&m.Mapa, QStringLiteral("m1"), ceEntrada, 1));
        QCOMPARE(t.Controles(&m.Mapa, QStringLiteral("m1"))[0].N, 1);
        QVERIFY(t.Usada(&m.Mapa, QStringLiteral("m2"), ceEntrada, 2));
        QVERIFY(!t.Usada(&m.Mapa, QStringLiteral("m2"), ceEntrada, 1));
        QCOMPARE(t.Controles(&m.Mapa, QStringLiteral("m2"))[0].N, 2);
        // Losing the map empties the control list; getting it back under the old id rebuilds it.
        QVERIFY(t.Controles(nullptr, QStringLiteral("m2")).isEmpty());
        QCOMPARE(t.Controles(&m.Mapa, QStringLiteral("m2")).size(), 1);
    }

    void controlesMezcladosYOrdenados() {
        TMapaPrueba m;
        m.Var(1, QStringLiteral("X"), lkBrixelSw, QStringLiteral("1"), QStringLiteral("3"))
            .Var(2, QStringLiteral("Y"), lkBrixelSw, QStringLiteral("1"), QStringLiteral("3"),
                 QStringLiteral("pulsador"))
            .Var(3, QStringLiteral("X"), lkBrixelSw, QStringLiteral("1"), QStringLiteral("3"),
                 QStringLiteral("P"))
            .Var(4, QStringLiteral("PB"), lkBrixelSw, QStringLiteral("1"), QStringLiteral("1"),
                 QStringLiteral("Push"))
            .Var(5, QStringLiteral("L1"), lkBrixelOut, QStringLiteral("1"), QStringLiteral("21"))
            .Var(6, QStringLiteral("L2"), lkBrixelOut, QStringLiteral("1"), QStringLiteral("21"))
            .Var(7, QStringLiteral("L3"), lkBrixelOut, QStringLiteral("1"),
                 QStringLiteral("3")) // lamp: not merged with input 3
            .Var(8, QStringLiteral("D1"), lkBrixelDisplay, QStringLiteral("1"), QStringLiteral("4x5"))
            .Var(9, QStringLiteral("D2"), lkBrixelDisplay, QStringLiteral("1"), QStringLiteral("0x2"))
            .Var(10, QStringLiteral("E1"), lkBrixelEncoder, QStringLiteral("1"), QStringLiteral("9"),
                 QStringLiteral("x"))
            .Var(11, QStringLiteral("E2"), lkBrixelEncoder, QStringLiteral("1"), QStringLiteral("9"),
                 QStringLiteral("1"))
            .Var(12, QString(), lkBrixelSw, QStringLiteral("1"), QStringLiteral("0"))
            // Skipped: no number, an input the card lacks, an encoder starting on one, not a control.
            .Var(13, QStringLiteral("S1"), lkBrixelSw, QStringLiteral("1"), QStringLiteral("none"))
            .Var(14, QStringLiteral("S2"), lkBrixelSw, QStringLiteral("1"), QStringLiteral("8"))
            .Var(15, QStringLiteral("S3"), lkBrixelEncoder, QStringLiteral("1"), QStringLiteral("35"))
            .Var(16, QStringLiteral("S4"), lkBrixelConfig, QStringLiteral("1"), QStringLiteral("1"))
            // No analog inputs on this card.
            .Var(17, QStringLiteral("S5"), lkBrixelAnalogic, QStringLiteral("1"), QStringLiteral("1"));
        const TTarjetaEmu t(5, 1, 1, 1);
        // Taken by reference so that the last check can compare addresses. A copy would have an
        // address of its own and prove nothing about the cache.
        const QList<TControlScript>& c = t.Controles(&m.Mapa, QStringLiteral("id"));
        // Sorted by class and then by number, not by map order: D2 on digit 0 comes before D1 on
        // digit 4. Switches X, Y and X on input 3 become one control with X named once, and so do
        // the two lamps on output 21. The two encoders on input 9 stay separate, in map order.
        QCOMPARE(Nombres(c),
                 QStringLiteral("0:0:D2 | 0:4:D1 | 1:0:Var 12 | 1:3:X / Y | 2:1:PB | 3:9:E1 | 3:9:E2"
                                " | 4:3:L3 | 4:21:L1 / L2"));
        // The merged switch keeps the kind and number of the first, and lists every origin.
        QCOMPARE(c[3].Clase, ccSwitch);
        QCOMPARE(c[3].NumVar, 1);
        QCOMPARE(c[3].Origen, QStringLiteral("main.txt:1 X, main.txt:2 Y, main.txt:3 X"));
        // The length comes from the I/O text: "0x2" gives 2 digits and "4x5" gives 5.
        QCOMPARE(c[0].Cifras, 2);
        QCOMPARE(c[1].Cifras, 5);
        // The type text "x" is no known kind and is taken as 2, while "1" is kept as it is.
        QCOMPARE(c[5].TipoEnc, 2);
        QCOMPARE(c[6].TipoEnc, 1);
        // One sum checks two fields: a push button has neither digits nor an encoder kind, so both
        // stay 0.
        QCOMPARE(c[4].Cifras + c[4].TipoEnc, 0);
        // Same key again: the very same list comes back.
        QCOMPARE(&t.Controles(&m.Mapa, QStringLiteral("id")), &c);
    }

    void controlesAnalogicos() {
        TMapaPrueba m;
        m.Var(1, QStringLiteral("A0"), lkUsbAnalogic, QStringLiteral("3"), QStringLiteral("0"))
            .Var(2, QStringLiteral("A4"), lkUsbAnalogic, QStringLiteral("3"), QStringLiteral("4"))
            .Var(3, QStringLiteral("A5"), lkUsbAnalogic, QStringLiteral("3"), QStringLiteral("5"))
            .Var(4, QStringLiteral("B4"), lkUsbAnalogic, QStringLiteral("3"), QStringLiteral("4"))
            .Var(5, QStringLiteral("SV"), lkUsbServos, QStringLiteral("3"), QStringLiteral("1"))
            .Var(6, QStringLiteral("CL"), lkBrixelAnalogic, QStringLiteral("3"), QStringLiteral("1"));
        const TTarjetaEmu usb(92, 1, 1, 3); // four analog inputs
        // Analog inputs count from 1 here, so 0 and 5 fall outside the four and input 4 is left,
        // shared by A4 and B4. The servo is no control, and CL uses the link of the other card
        // family.
        QCOMPARE(Nombres(usb.Controles(&m.Mapa, QStringLiteral("id"))), QStringLiteral("5:4:A4 / B4"));
        const TTarjetaEmu clasica(14, 1, 1, 3); // Drensolt: eight analog inputs
        // The same map and device give the opposite choice on a classic card: the USB links are
        // passed over and CL remains.
        QCOMPARE(Nombres(clasica.Controles(&m.Mapa, QStringLiteral("id"))), QStringLiteral("5:1:CL"));
    }
};

QTEST_GUILESS_MAIN(TestEtiquetas)
#include "tst_etiquetas.moc"
