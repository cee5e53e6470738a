// qivomap against small maps written by the test: exit status, what goes to which stream,
// and the JSON of every command.
#include "uQivoMapa.h"
#include "uQivomap.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {

// Runs the commands check, diff, verify and show on maps that the test writes itself, and compares
// exit status, text and JSON. Var and Cabina build a map in memory, Guarda writes it to the
// temporary folder, and Corre runs the command inside the test with two strings in place of the
// output streams. initTestCase makes the maps that several tests read, so it must come first; the
// others are written by the test that needs them. Only the last test starts the real program.
// Status 0 means nothing to report, 1 a finding or a difference, 2 that the work could not be
// done.
TMapaVar Var(qint32 Numero, qint32 Fich, qint32 Linea, const QString& Nombre, qint32 Link = 0,
             const QString& Dev = {}, const QString& ES = {}) {
    TMapaVar v;
    v.Numero = Numero;
    // Equal numbers stand for a variable that was not renumbered; the diff test changes Original
    // by hand for the one that was.
    v.Original = Numero;
    // Counts from 1 into Ficheros, so 1 is a.txt and 2 is b.txt. 0 means no source file, which the
    // reports show as Var 0000.
    v.Fich = Fich;
    v.Linea = Linea;
    v.Nombre = Nombre;
    v.Link = Link;
    v.Dev = Dev;
    v.ES = ES;
    return v;
}

// Two source files; output 20 of device 0 claimed from both when Doble, else from a.txt only.
TQivoMapa Cabina(bool Doble) {
    TQivoMapa m;
    m.Ficheros = {{QStringLiteral("a.txt"), {}, {}, 0}, {QStringLiteral("b.txt"), {}, {}, 0}};
    // LAMPA and LAMPB both claim output 20 of device 0. That is a finding only when they come from
    // different files, so with Doble false the same pair gives no warning.
    m.Vars = {Var(10, 1, 3, "LAMPA", lkBrixelOut, "0", "20"),
              Var(11, Doble ? 2 : 1, 4, "LAMPB", lkBrixelOut, "0", "20"),
              Var(12, 2, 9, "GEAR", lkBrixelSw, "0", "20"), // an input: another family
              Var(13, 0, 0, "ZERO")};
    // A warning the file already carries is no finding of this run.
    m.AnadeAviso("SALIDA_DOBLE", 10, 1, 3, "from an earlier check");
    return m;
}

// What one run leaves behind. Codigo starts at -1, a status that no test expects.
struct TResultado {
    int Codigo = -1;
    QString Salida;
    QString Errores;
    // Text that is not a single valid JSON document comes back under the key "unparsed". The keys
    // a test asks for are then missing and its comparisons fail in the normal way.
    QJsonObject Json() const {
        QJsonParseError e;
        const QJsonDocument d = QJsonDocument::fromJson(Salida.toUtf8(), &e);
        return e.error == QJsonParseError::NoError ? d.object() : QJsonObject{{"unparsed", Salida}};
    }
    // Empty lines are dropped, so comparisons made with this do not notice them.
    QStringList Lineas() const { return Salida.split('\n', Qt::SkipEmptyParts); }
};

// Runs one command line inside the test process, with the arguments given without the program's
// name.
TResultado Corre(const QStringList& Args) {
    TResultado r;
    QTextStream salida(&r.Salida);
    QTextStream errores(&r.Errores);
    r.Codigo = TQivomap(salida, errores).Ejecuta(Args);
    // QTextStream holds text back in a buffer; without the flush the strings could be returned
    // incomplete.
    salida.flush();
    errores.flush();
    return r;
}

// Replaces any earlier content. The file is closed when the function ends, so the command that
// runs next sees all of it.
void Escribe(const QString& Ruta, const QByteArray& Datos) {
    QFile f(Ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Datos);
}

} // namespace

class TstQivomap : public QObject {
    Q_OBJECT
    QTemporaryDir Dir;
    // One folder serves all the slots, so a test that writes a map must pick a name no other test
    // relies on.
    QString Ruta(const QString& n) const { return Dir.filePath(n); }

private slots:
    void initTestCase() {
        Cabina(false).Guarda(Ruta("limpio.map"));
        Cabina(true).Guarda(Ruta("doble.map"));
        // The mark of a map stands on the second line, so the file must be refused: only the first
        // line counts.
        Escribe(Ruta("texto.map"), "just some notes\r\nQIVOMAP;1\r\n");
        // A folder with a map's name, for the row that expects its own message instead of "no such
        // file".
        QDir().mkpath(Ruta("carpeta.map"));
    }

    void checkLimpioYConAviso() {
        const TResultado limpio = Corre({"check", Ruta("limpio.map")});
        QCOMPARE(limpio.Codigo, 0);
        // The count is 0 although the file carries a SALIDA_DOBLE warning: check works out its own
        // findings and does not repeat the stored ones.
        QCOMPARE(limpio.Lineas(), QStringList{"limpio.map: variables 4, files 2, usage warnings 0"});
        QVERIFY(limpio.Errores.isEmpty());

        const TResultado doble = Corre({"check", Ruta("doble.map")});
        QCOMPARE(doble.Codigo, 1);
        QCOMPARE(doble.Lineas(),
                 (QStringList{"b.txt:4: SALIDA_DOBLE: Output 20 (Device 0) shared by 2 variables: "
                              "V0010 LAMPA (a.txt:3), V0011 LAMPB (b.txt:4)",
                              "doble.map: variables 4, files 2, usage warnings 1"}));

        const QJsonObject j = Corre({"check", "--json", Ruta("doble.map")}).Json();
        QCOMPARE(j["variables"].toInt(), 4);
        QCOMPARE(j["files"].toInt(), 2);
        const QJsonArray avisos = j["warnings"].toArray();
        QCOMPARE(avisos.size(), 1);
        const QJsonObject a = avisos[0].toObject();
        QCOMPARE(a["kind"].toString(), QStringLiteral("SALIDA_DOBLE"));
        QCOMPARE(a["number"].toInt(), 11);
        QCOMPARE(a["file"].toString(), QStringLiteral("b.txt"));
        QCOMPARE(a["line"].toInt(), 4);
        QVERIFY(a["text"].toString().startsWith("Output 20 (Device 0)"));
    }

    // The header's count of variables is only a hint: one that lies costs nothing.
    void cabeceraQueMiente() {
        // Two thousand million are announced and one row follows; the report must say 1, the
        // number of rows read.
        Escribe(Ruta("miente.map"), "QIVOMAP;1\r\n[GENERAL]\r\nvariables;2000000000\r\n[VARIABLES]\r\n"
                                    "0001;*;;;0001;ONE;;;;;;\r\n");
        const TResultado r = Corre({"check", Ruta("miente.map")});
        QCOMPARE(r.Codigo, 0);
        QCOMPARE(r.Lineas(), QStringList{"miente.map: variables 1, files 0, usage warnings 0"});
    }

    // GEAR moves from 10 to 12; OLD goes, NEW and a Var 0000 variable come; FLAPS and the
    // Var 0000 variable both maps have stay put.
    void diffMovidaAnadidasYQuitadas() {
        TQivoMapa vieja;
        vieja.Ficheros = {{QStringLiteral("a.txt"), {}, {}, 0}};
        vieja.Vars = {Var(10, 1, 5, "GEAR"), Var(11, 1, 6, "FLAPS"), Var(20, 1, 7, "OLD"),
                      Var(1, 0, 0, "KEEP")};
        // The copy brings the list of files along; only the variables are replaced below.
        TQivoMapa nueva = vieja;
        nueva.Vars = {Var(12, 1, 5, "GEAR"), Var(11, 1, 6, "FLAPS"), Var(30, 1, 8, "NEW"),
                      Var(1, 0, 0, "KEEP"), Var(2, 0, 0, "ZERO")};
        nueva.Vars[0].Original = 10; // the same source line, numbered differently
        // The old map is a copy kept in another folder; its sources are those beside the new one.
        // Both write "a.txt" relative to their own folder.
        QDir().mkpath(Ruta("backup"));
        vieja.Carpeta = Ruta("backup");
        vieja.Guarda(Ruta("backup/old.map"));
        nueva.Carpeta = Dir.path();
        nueva.Guarda(Ruta("new.map"));

        const TResultado r = Corre({"diff", Ruta("backup/old.map"), Ruta("new.map")});
        QCOMPARE(r.Codigo, 1);
        // GEAR has the same name and origin in both maps, so 10 to 12 is one change and not a
        // removal plus an addition. The changes come first, then the additions in the order of the
        // new map, then the removals. FLAPS and KEEP are equal and are not mentioned.
        QCOMPARE(r.Lineas(), (QStringList{"a.txt:5: CAMBIO: GEAR V0010 -> V0012", "+ V0030 NEW (a.txt:8)",
                                          "+ V0002 ZERO (*)", "- V0020 OLD (a.txt:7)",
                                          "old.map -> new.map: numbers changed 1, added 2, removed 1"}));

        const QJsonObject j = Corre({"diff", "--json", Ruta("backup/old.map"), Ruta("new.map")}).Json();
        const QJsonObject c = j["changed"].toArray().at(0).toObject();
        QCOMPARE(c["name"].toString(), QStringLiteral("GEAR"));
        QCOMPARE(c["old_number"].toInt(), 10);
        QCOMPARE(c["number"].toInt(), 12);
        QCOMPARE(j["added"].toArray().size(), 2);
        QCOMPARE(j["removed"].toArray().at(0).toObject()["name"].toString(), QStringLiteral("OLD"));

        // A map compared with itself has status 0 and still prints its summary line.
        const TResultado igual = Corre({"diff", Ruta("new.map"), Ruta("new.map")});
        QCOMPARE(igual.Codigo, 0);
        QCOMPARE(igual.Lineas(), QStringList{"new.map -> new.map: numbers changed 0, added 0, removed 0"});
    }

    // The name in caso is both the base name of the files and the switch that decides which map
    // verify writes beside the script.
    void verify_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("primera");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("matching") << "bien" << 0 << "bien.map belongs to bien.ssi"
                                  << "match";
        QTest::newRow("wrong") << "mal" << 1 << "mal.map does not match mal.ssi (compiled again without map?)"
                               << "mismatch";
        // A script without a map is a result like the others, so its text goes to standard output
        // even with status 2.
        QTest::newRow("no map") << "solo" << 2 << "no map beside solo.ssi (looked for solo.map)"
                                << "no map";
        QTest::newRow("not a map") << "roto" << 2 << "roto.map cannot be read: it is not a script map"
                                   << "unreadable";
    }

    void verify() {
        QFETCH(QString, caso);
        QFETCH(int, codigo);
        QFETCH(QString, primera);
        QFETCH(QString, resultado);
        const QByteArray script("123456789"); // CRC-32 CBF43926
        const QString ssi = Ruta(caso + ".ssi");
        Escribe(ssi, script);
        TQivoMapa m = Cabina(false);
        // The length of the script above, so in the "mal" row the checksum is the only thing that
        // differs.
        m.SsiBytes = 9;
        if (caso == "bien") m.SsiCrc = 0xCBF43926;
        if (caso == "mal") m.SsiCrc = 0x12345678;
        // Zero means that no map is written: "solo" stays without one, and "roto" gets a file that
        // is not a map in the next line.
        if (m.SsiCrc) m.Guarda(Ruta(caso + ".map"));
        if (caso == "roto") Escribe(Ruta(caso + ".map"), "garbage");

        const TResultado r = Corre({"verify", ssi});
        QCOMPARE(r.Codigo, codigo);
        QCOMPARE(r.Lineas().value(0), primera);
        // The hexadecimal text is not padded with zeros; both checksums used here have eight
        // digits, so none are needed.
        const QString mapa =
            m.SsiCrc ? QStringLiteral("CRC-32 %1 (9 bytes)").arg(QString::number(m.SsiCrc, 16).toUpper())
                     : QStringLiteral("nothing");
        // The second line is there for every outcome and says "nothing" when no map could be read.
        QCOMPARE(r.Lineas().value(1), "script CRC-32 CBF43926 (9 bytes), map records " + mapa);

        const QJsonObject j = Corre({"verify", ssi, "--json"}).Json();
        QCOMPARE(j["result"].toString(), resultado);
        QCOMPARE(j["script_crc"].toString(), QStringLiteral("CBF43926"));
        // Without a usable map the JSON has null here, not a zero that could be taken for a
        // checksum.
        QCOMPARE(j["map_crc"].isNull(), m.SsiCrc == 0);
    }

    // A missing script is no outcome of the check: nothing could be compared.
    void verifySinScript() {
        // The map is there on purpose, so the missing script is the only reason to fail.
        Cabina(false).Guarda(Ruta("perdido.map"));
        const TResultado r = Corre({"verify", Ruta("perdido.ssi")});
        QCOMPARE(r.Codigo, 2);
        QVERIFY(r.Salida.isEmpty());
        // Status 2 as for a missing map, but here the message goes to standard error and standard
        // output stays empty.
        QCOMPARE(r.Errores,
                 "qivomap: " + Ruta("perdido.ssi") + ": no such file (qivomap --help lists the options)\n");
    }

    void show() {
        const TResultado todo = Corre({"show", Ruta("doble.map")});
        QCOMPARE(todo.Codigo, 0);
        // Each column is as wide as its widest entry. ZERO has no link, device or output, and its
        // origin says that it belongs to all scripts.
        QCOMPARE(todo.Lineas(),
                 (QStringList{"Number  Name   Link        Device  I/O  Origin",
                              "0010    LAMPA  BRIXEL_OUT  0       20   a.txt:3",
                              "0011    LAMPB  BRIXEL_OUT  0       20   b.txt:4",
                              "0012    GEAR   BRIXEL_SW   0       20   b.txt:9",
                              "0013    ZERO                            Var 0000 (all scripts)"}));
        // The number may be written with the V. The heading is cut off, and the columns are
        // narrower than above because only the chosen row counts for their width.
        QCOMPARE(Corre({"show", Ruta("doble.map"), "--var", "V0012"}).Lineas().mid(1),
                 QStringList{"0012    GEAR  BRIXEL_SW  0       20   b.txt:9"});
        // The file name is found without regard to case: B.TXT selects the two variables of b.txt.
        const QJsonObject j = Corre({"show", "--json", "--file=B.TXT", Ruta("doble.map")}).Json();
        QStringList nombres;
        for (const QJsonValue& v : j["variables"].toArray())
            nombres << v["name"].toString();
        QCOMPARE(nombres, (QStringList{"LAMPB", "GEAR"}));
        QCOMPARE(j["variables"].toArray().at(0)["link"].toString(), QStringLiteral("BRIXEL_OUT"));
    }

    // Every failure: status 2, nothing on standard output, one clear line on standard error.
    void errores_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("mensaje");
        const QString d = Dir.path() + '/';
        QTest::newRow("not a map")
            << QStringList{"check", d + "texto.map"}
            << "texto.map: not a script map (its first line does not begin with \"QIVOMAP;\")";
        QTest::newRow("missing") << QStringList{"check", d + "nada.map"} << "nada.map: no such file";
        QTest::newRow("folder") << QStringList{"show", d + "carpeta.map"}
                                << "carpeta.map: is a folder, not a map file";
        QTest::newRow("diff new not a map")
            << QStringList{"diff", d + "limpio.map", d + "texto.map"} << "texto.map: not a script map";
        QTest::newRow("no command") << QStringList{} << "no command given";
        QTest::newRow("only --json") << QStringList{"--json"} << "no command given";
        // In the rows about wrong usage "x" is a file that is never created. The expected message
        // shows that the arguments are judged before any file is opened.
        QTest::newRow("unknown command") << QStringList{"lint", "x"} << "unknown command lint";
        QTest::newRow("unknown option") << QStringList{"check", "--all", "x"} << "unknown option --all";
        QTest::newRow("diff one file") << QStringList{"diff", "x"} << "diff takes two files, 1 given";
        QTest::newRow("check two files") << QStringList{"check", "x", "y"} << "check takes one file, 2 given";
        QTest::newRow("--var on check")
            << QStringList{"check", "x", "--var", "1"} << "belong to the show command";
        QTest::newRow("--var and --file")
            << QStringList{"show", "x", "--var=1", "--file=a"} << "cannot be used together";
        QTest::newRow("--var not a number") << QStringList{"show", "x", "--var", "GEAR"} << "not 'GEAR'";
        QTest::newRow("--var without value") << QStringList{"show", "x", "--var"} << "--var needs a value";
        // This row and the next need a real map, since the number and the file name can only be
        // looked up after reading it.
        QTest::newRow("no such variable")
            << QStringList{"show", d + "limpio.map", "--var", "99"} << "no variable 99";
        QTest::newRow("no such file") << QStringList{"show", d + "limpio.map", "--file", "c.txt"}
                                      << "no source file c.txt; its files are a.txt, b.txt";
    }

    void errores() {
        QFETCH(QStringList, args);
        QFETCH(QString, mensaje);
        const TResultado r = Corre(args);
        QCOMPARE(r.Codigo, 2);
        QVERIFY(r.Salida.isEmpty());
        // Ending in a line break and holding just one means that the complaint is a single line.
        // The beginning and the hint are the same for every failure.
        QVERIFY2(r.Errores.startsWith("qivomap: ") && r.Errores.contains(mensaje) &&
                     r.Errores.endsWith(" (qivomap --help lists the options)\n") &&
                     r.Errores.count(u'\n') == 1,
                 qPrintable(r.Errores));
    }

    void ayuda() {
        // No map is given, yet this is no mistake: the request for help is answered first, with
        // status 0 and on standard output.
        const TResultado r = Corre({"check", "--help"});
        QCOMPARE(r.Codigo, 0);
        QVERIFY(r.Salida.startsWith("Usage: qivomap COMMAND"));
        for (const char* orden : {"check MAP", "diff OLD NEW", "verify SCRIPT", "show MAP", "--json"})
            QVERIFY2(r.Salida.contains(orden), orden);
    }

    // The program itself: the status reaches the shell, results and complaints their streams.
    void programa() {
        QProcess p;
        p.start(QStringLiteral(QIVOMAP), {"check", Ruta("doble.map"), "--json"});
        // This also returns false when the program could not be started, so the start needs no
        // check of its own.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().isEmpty());
        QCOMPARE(QJsonDocument::fromJson(p.readAllStandardOutput())["warnings"].toArray().size(), 1);

        // The first run has finished and its output has been read, so the same QProcess can be
        // started again.
        p.start(QStringLiteral(QIVOMAP), {"check", Ruta("texto.map")});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardOutput().isEmpty());
        QVERIFY(p.readAllStandardError().contains("not a script map"));
    }
};

QTEST_GUILESS_MAIN(TstQivomap)
#include "tst_qivomap.moc"
