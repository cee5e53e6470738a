/*
 * Checks how the emulator's settings are read from and written to an ini file. The loading tests
 * put raw bytes on disk and look at the resulting TAjustesEmu, while the saving tests compare the
 * file with the exact text expected or load it again. They share one path in a temporary folder,
 * which init() clears first, so no test sees what another one left. The last test works on
 * TFicheroIni text in memory, without that file.
 */
#include "uAjustesEmu.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes the bytes as they are, without text mode, so the line ends a test spells out are the ones
// on disk. A failed QVERIFY leaves just this helper: the failure is recorded, but the calling test
// runs on.
void EscribeFichero(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

// A missing file and an empty one both give an empty array. Line ends are not translated, so
// comparisons see CR LF.
QByteArray LeeFichero(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Loading gives cards held by smart pointers, saving takes plain ones. The result borrows them in
// list order, so the settings object must outlive it and keep its cards.
QList<const TTarjetaEmu*> Vista(const TAjustesEmu& a) {
    QList<const TTarjetaEmu*> l;
    for (const auto& t : a.Tarjetas)
        l << t.get();
    return l;
}

} // namespace

class TestAjustes : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;
    QString Ruta() const { return FDir.filePath("qivoemulator.ini"); }

private slots:
    // Qt Test runs this before each test function and before each data row, so rows start without
    // a file too.
    void init() { QFile::remove(Ruta()); }

    void primerArranqueSinFichero() {
        TAjustesEmu a;
        CargaAjustes(Ruta(), a);
        QCOMPARE(a.Qivo, QStringLiteral("127.0.0.1:8092"));
        QVERIFY(!a.ConectarAlInicio);
        QVERIFY(a.Tarjetas.empty());
        QVERIFY(a.Servidores.isEmpty());
        // Just the end of the path is compared, because the folder above it depends on the user
        // and the environment.
        QVERIFY(FicheroAjustes().endsWith("/QIVO Emulator/qivoemulator.ini"));
    }

    void tarjetaDelEjemplo() {
        // Card1 holds type, device, number of cards and IDX, in the order of the TTarjetaEmu
        // constructor. What else belongs to the card sits in keys that begin with its name.
        EscribeFichero(Ruta(),
                       "[General]\nQivo=192.168.1.20:9000\nConnectAtStart=1\n"
                       "[Cards]\nCount=1\nCard1=5,12,1,-1\nCard1On=3 9 300\nCard1Panel=vorda.panel\n");
        TAjustesEmu a;
        CargaAjustes(Ruta(), a);
        QCOMPARE(a.Qivo, QStringLiteral("192.168.1.20:9000"));
        QVERIFY(a.ConectarAlInicio);
        QCOMPARE(a.Tarjetas.size(), size_t(1));
        const TTarjetaEmu& t = *a.Tarjetas.front();
        QCOMPARE(t.Tipo, 5);
        QCOMPARE(t.Device, 12);
        QCOMPARE(t.Idx, -1);
        // Of the saved 3, 9 and 300, the last does not survive loading.
        QCOMPARE(t.EntradasOn(), QStringLiteral("3 9"));
        QCOMPARE(t.Panel, QStringLiteral("vorda.panel"));
        QVERIFY(!t.ReloadAuto);
    }

    // Which entries of [Cards] become cards, as "type/device" in list order.
    void entradasDeTarjetas_data() {
        // Each row gives the keys below [Cards]; an empty expected text means that no entry
        // becomes a card.
        QTest::addColumn<QByteArray>("cards");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("same device twice: first wins")
            << QByteArray("Count=3\nCard1=5,12,1,-1\nCard2=15,12,1,3\nCard3=7,13,1,-1\n") << "5/12 7/13";
        // Four entries, four reasons to refuse: type 3 is unknown, device -4 is negative, Card3
        // has three fields and the type of Card4 is no number.
        QTest::newRow("unknown type, negative device, short entry")
            << QByteArray("Count=4\nCard1=3,1,1,-1\nCard2=5,-4,1,-1\nCard3=5,6,1\nCard4=x,7,1,-1\n") << "";
        // Blanks around a comma make no empty field: " 7 , 14 ,1, 2 " still reads as four values.
        QTest::newRow("blanks separate too")
            << QByteArray("Count=2\nCard1=5 12 1 -1\nCard2= 7 , 14 ,1, 2 \n") << "5/12 7/14";
        QTest::newRow("only up to Count") << QByteArray("Count=1\nCard1=5,1,1,-1\nCard2=5,2,1,-1\n") << "5/1";
        QTest::newRow("gaps are skipped, order by number")
            << QByteArray("Count=9\nCard7=7,70,1,-1\nCard2=5,20,1,-1\n") << "5/20 7/70";
        // The count still fits a 32-bit int, so it is a readable number; trying every number up to
        // it would take far too long.
        QTest::newRow("huge count does not hang")
            << QByteArray("Count=2000000000\nCard1=5,1,1,-1\n") << "5/1";
        // "01" and "+2" would convert to 1 and 2, so the key names have to match as text and not
        // by value.
        QTest::newRow("only Card and the number")
            << QByteArray("Count=2\nCard01=5,1,1,-1\nCard+2=5,2,1,-1\n") << "";
        QTest::newRow("unreadable count") << QByteArray("Count=many\nCard1=5,1,1,-1\n") << "";
    }
    void entradasDeTarjetas() {
        QFETCH(QByteArray, cards);
        QFETCH(QString, esperado);
        EscribeFichero(Ruta(), "[Cards]\n" + cards);
        TAjustesEmu a;
        CargaAjustes(Ruta(), a);
        QStringList l;
        for (const auto& t : a.Tarjetas)
            l << QStringLiteral("%1/%2").arg(t->Tipo).arg(t->Device);
        QCOMPARE(l.join(' '), esperado);
    }

    void camposIlegiblesTomanSuDefecto() {
        // Unlike a bad type or device, an unreadable third or fourth field does not cost the card:
        // x becomes 1 card and y becomes IDX -1.
        EscribeFichero(Ruta(), "[Cards]\nCount=1\nCard1=4,30,x,y\n");
        TAjustesEmu a;
        CargaAjustes(Ruta(), a);
        QCOMPARE(a.Tarjetas.size(), size_t(1));
        QCOMPARE(a.Tarjetas.front()->Cards, 1);
        QCOMPARE(a.Tarjetas.front()->Idx, -1);
    }

    void servidores() {
        // Loading adds to the list already there. Qivo1 repeats the preset entry, Qivo2 is empty
        // and Qivo3 differs from "other" in case alone, so one server is added; the key's name
        // does not matter.
        EscribeFichero(
            Ruta(),
            "[Qivo]\nQivo1=10.0.0.1:8092\nQivo2=\nother=PC:9000  (Cockpit)\nQivo3=pc:9000  (cockpit)\n");
        TAjustesEmu a;
        a.Servidores << "10.0.0.1:8092";
        CargaAjustes(Ruta(), a);
        QCOMPARE(a.Servidores, QStringList({"10.0.0.1:8092", "PC:9000  (Cockpit)"}));

        QStringList doce;
        for (int i = 1; i <= 12; ++i)
            doce << QStringLiteral("10.0.0.%1:8092").arg(i);
        QVERIFY(GuardaAjustes(Ruta(), "x", false, {}, doce));
        TAjustesEmu b;
        CargaAjustes(Ruta(), b);
        // Twelve go in and the first ten come back, in order.
        QCOMPARE(b.Servidores, doce.mid(0, 10));
    }

    void escrituraExacta() {
        TTarjetaEmu t1(5, 12, 1, -1), t2(4, 900, 3, 7);
        // The two cards differ on purpose: without inputs on, the On key is still written, empty,
        // while a card without a panel gets no Panel key.
        t1.PonEntradasOn("3 9");
        t2.Panel = "my panel.panel";
        // The blanks around the address are trimmed on saving, the two inside it stay.
        QVERIFY(GuardaAjustes(Ruta(), "  192.168.1.20:9000  (Cockpit) ", true, {&t1, &t2},
                              {"192.168.1.20:9000  (Cockpit)"}));
        QString esperado = "[General]\nQivo=192.168.1.20:9000  (Cockpit)\nConnectAtStart=1\n"
                           "[Cards]\nCount=2\nCard1=5,12,1,-1\nCard1On=3 9\nCard2=4,900,3,7\nCard2On=\n"
                           "Card2Panel=my panel.panel\n[Qivo]\nQivo1=192.168.1.20:9000  (Cockpit)\n";
#ifdef Q_OS_WIN
        esperado.replace("\n", "\r\n");
#endif
        QCOMPARE(QString::fromUtf8(LeeFichero(Ruta())), esperado);
    }

    // A file edited by hand keeps its comments, foreign keys and the order of everything; the
    // card and server sections are erased and written anew, so they move to the end.
    void idaYVueltaConservaOrden() {
        // The CR LF ends are expected back on every system, also in the lines written anew. The
        // blank line after Qivo1 belongs to the erased section and goes with it.
        EscribeFichero(Ruta(), "; hand-written\r\n[Qivo]\r\nQivo1=a:1\r\n\r\n[General]\r\nWindow=3\r\n"
                               "Qivo=a:1\r\nConnectAtStart=0\r\n\r\n[Cards]\r\nCount=1\r\nCard1=5,1,1,-1\r\n"
                               "[Extra]\r\nZ=1\r\nA=2\r\n");
        TAjustesEmu a;
        CargaAjustes(Ruta(), a);
        // The file says 0 for ConnectAtStart and true is saved, so one value has to change in its
        // place between untouched lines.
        QVERIFY(GuardaAjustes(Ruta(), a.Qivo, true, Vista(a), a.Servidores));
        QCOMPARE(LeeFichero(Ruta()),
                 QByteArray("; hand-written\r\n[General]\r\nWindow=3\r\nQivo=a:1\r\nConnectAtStart=1\r\n\r\n"
                            "[Extra]\r\nZ=1\r\nA=2\r\n[Cards]\r\nCount=1\r\nCard1=5,1,1,-1\r\nCard1On=\r\n"
                            "[Qivo]\r\nQivo1=a:1\r\n"));
        // And the same again gives the same file.
        const QByteArray primero = LeeFichero(Ruta());
        TAjustesEmu b;
        CargaAjustes(Ruta(), b);
        QVERIFY(GuardaAjustes(Ruta(), b.Qivo, true, Vista(b), b.Servidores));
        QCOMPARE(LeeFichero(Ruta()), primero);
    }

    void nombreConSaltoNoRompeElFichero() {
        // Written as it is, this name would add a second [Cards] section with Count=9.
        QVERIFY(GuardaAjustes(Ruta(), "x", false, {}, {"1.2.3.4:8092  (Evil\r\n[Cards]\nCount=9)"}));
        TFicheroIni ini;
        QVERIFY(ini.Carga(Ruta()));
        QCOMPARE(ini.Secciones(), QStringList({"General", "Cards", "Qivo"}));
        // The default of -1 tells a missing key from the 0 written for an empty card list.
        QCOMPARE(ini.LeeEntero("Cards", "Count", -1), 0);
    }

    void ficheroIlegibleNoSeToca() {
        // A folder that does not exist: nothing is written and the caller is told.
        QVERIFY(!GuardaAjustes(FDir.filePath("none/qivoemulator.ini"), "x", false, {}, {}));
        // Saving over a file replaces it whole; no temporary file is left behind.
        EscribeFichero(Ruta(), "[Cards]\nCount=1\nCard1=5,1,1,-1\n");
        QVERIFY(GuardaAjustes(Ruta(), "x", false, {}, {}));
        QCOMPARE(QDir(FDir.path()).entryList(QDir::Files), QStringList({"qivoemulator.ini"}));
    }

    void iniBusquedaSinMayusculas() {
        TFicheroIni ini;
        // Two sections whose names differ in case alone: reading and writing use the first one,
        // and the rewritten line keeps its spelling QIVO but loses the blanks. Erasing removes
        // both.
        ini.PonTexto("[general]\nQIVO = a:1 \n[GENERAL]\nQivo=b:2\n");
        QCOMPARE(ini.Lee("General", "qivo"), QStringLiteral("a:1"));
        ini.Escribe("General", "Qivo", "c:3");
        QString esperado = QStringLiteral("[general]\nQIVO=c:3\n[GENERAL]\nQivo=b:2\n");
#ifdef Q_OS_WIN
        esperado.replace(QLatin1String("\n"), QLatin1String("\r\n")); // new files get the system's line ends
#endif
        QCOMPARE(ini.Texto(), esperado);
        ini.BorraSeccion("GENERAL");
        QVERIFY(ini.Secciones().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAjustes)
#include "tst_ajustes.moc"
