// Every program of the suite on its command line, as a new user tries it: --help, --version and
// a mistaken option end at once with the right status and never reach a window. The programs
// run with a window system that does not exist, so one that made its QApplication anyway would
// fail to start instead of answering.
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {
// A program under test: the name it shows in its own messages and the executable to start.
struct TPrograma {
    QString Nombre;
    QString Ruta;
};

// Splits the list the build passes in, written as name|path entries with commas between. In
// "qivosim|/b/qivosim" the bar is at index 7, so the first 7 characters are the name and the path
// starts at index 8. Neither part may contain a comma.
QList<TPrograma> Programas() {
    QList<TPrograma> r;
    for (const QString& p : QStringLiteral(QIVO_PROGRAMAS_ORDENES).split(u',', Qt::SkipEmptyParts)) {
        const qsizetype corte = p.indexOf(u'|');
        r.append({p.left(corte), p.mid(corte + 1)});
    }
    return r;
}

// What each program takes beyond --help, --version and --lang: options, arguments, commands.
QStringList Esperado(const QString& Programa) {
    // The entries must match the help text literally, spacing included, because programas() looks
    // for each of them at the start of an indented line.
    static const QHash<QString, QStringList> tabla = {
        {QStringLiteral("qivoemulator"), {"SERVER", "PORT", "/missing"}},
        {QStringLiteral("CANHalvex"), {"CONTROLLER", "PORT", "OWN-PORT", "MODULES", "qivo.ini"}},
        {QStringLiteral("CANTrelmont"), {"CONTROLLER", "PORT", "OWN-PORT", "MODULES", "qivo.ini"}},
        {QStringLiteral("Orvetta"), {"CONTROLLER", "PORT", "OWN-PORT", "MODULES"}},
        {QStringLiteral("USBHalvex"), {}},
        {QStringLiteral("qivosim"),
         {"--port N", "--map FILE", "--name TEXT", "--chunk N", "--no-loopback", "--no-lamp-test"}},
        {QStringLiteral("cansim"),
         {"--port N", "--tool-host HOST", "--tool-port N", "--dimmers N", "--servos N", "--device N",
          "--code N", "--announce MS", "--traffic RATE", "--layout peak|canet", "--count N", "--seconds S",
          "--seed N", "--replay FILE", "--rate-factor F"}},
        {QStringLiteral("qivomap"),
         {"--json", "--var N", "--file NAME", "check MAP", "diff OLD NEW", "verify SCRIPT", "show MAP"}},
        {QStringLiteral("qivotest"),
         {"--server HOST[:PORT]", "--junit FILE", "--json", "--filter TEXT", "--verbose", "FILE..."}},
    };
    // A program missing from the table gets an empty list here, so it is still checked for the
    // three common options.
    return tabla.value(Programa) + QStringList{"-h, --help", "-v, --version", "--lang es|en"};
}

// Codigo stays at -1 when the program did not start, did not finish in time or crashed. No row
// expects that value, so each of these cases fails the test.
struct TSalida {
    int Codigo = -1;
    QString Salida;
    QString Errores;
};

// Runs a program to its end and collects both output streams separately, since the tests check
// which of the two a message went to. The rest of the environment is inherited, so the program
// finds its libraries as usual.
TSalida Corre(const QString& Ruta, const QStringList& Args, const QString& Idioma = QStringLiteral("en")) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("ninguna-ventana"));
    // Fixes the language of the messages, so that the expected English texts do not depend on the
    // settings of the machine.
    e.insert(QStringLiteral("QIVO_LANG"), Idioma);
    p.setProcessEnvironment(e);
    p.start(Ruta, Args);
    TSalida r;
    // A program that opened a port or waited for input would not end by itself. After a minute the
    // empty result is returned, and the destructor of QProcess kills what still runs.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return r;
    r.Codigo = p.exitCode();
    // Windows ends lines with a carriage return and a line feed. Without the first, line counts,
    // lengths and patterns hold on every system.
    r.Salida = QString::fromUtf8(p.readAllStandardOutput()).remove(u'\r');
    r.Errores = QString::fromUtf8(p.readAllStandardError()).remove(u'\r');
    return r;
}

// The command line that gives every option the help lists (with a value where it takes one),
// then --help: the program answers with its help only when it knows them all.
QStringList TodasLasOpciones(const QString& Ayuda) {
    QStringList args;
    // Matches a line indented by two spaces that starts with a dash, and captures up to the next
    // double space or the end of the line. From "  --port N  UDP port" it takes "--port N" and
    // leaves the description.
    static const QRegularExpression entrada(QStringLiteral("^  (-\\S.*?)(?:  |$)"));
    for (const QString& l : Ayuda.split(u'\n')) {
        const QRegularExpressionMatch m = entrada.match(l);
        if (!m.hasMatch() || l.contains(QLatin1String("..."))) continue; // Qt's own, listed by example
        const QStringList partes = m.captured(1).split(u' ');
        QString nombre;
        // The last word with a dash wins, so "-x, --xyz" gives the long name "--xyz". The comma is
        // removed from a copy, as the list is constant.
        for (const QString& t : partes)
            if (t.startsWith(u'-')) nombre = QString(t).remove(u',');
        // A last word without a dash is the name of a value: "--port N" takes one, "-v, --version"
        // does not.
        const bool conValor = !partes.last().startsWith(u'-');
        // The help is asked for once, at the end of the line, and the version would be a second
        // request competing with it.
        if (nombre == QLatin1String("--help") || nombre == QLatin1String("--version")) continue;
        args << nombre;
        // The language must be a real one, and English, because the output is compared with the
        // English help. The others get 1 even where that is no sensible value, such as a layout,
        // so the help has to be answered before values are judged.
        if (conValor)
            args << (nombre == QLatin1String("--lang") ? QStringLiteral("en") : QStringLiteral("1"));
    }
    return args << QStringLiteral("--help");
}
} // namespace

// Both tests run once per program and take the list from Programas(). The first covers mistaken
// lines and the language switch, the second the answers to good lines, and both rely on Corre() to
// start the program.
class TstOrdenesProgramas : public QObject {
    Q_OBJECT

private slots:
    // Every mistake on a command line, in every program: status 2, nothing on standard output and
    // one line on standard error in the one form, "PROGRAM: what is wrong (PROGRAM --help lists the
    // options)". A program that read past a mistake would reach its window (and fail: there is
    // no window system) or its port.
    void errores_data() {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("linea"); // what is wrong; empty for a good line
        const QString noHay = QStringLiteral("/no/such/folder/x");
        struct TFila {
            const char* Programa;
            QStringList Args;
            QString Error;
        };
        // Error holds only the start of the message, without the program's name, which errores()
        // puts in front. Texts that end in ": " or " (" stop where the reason for the failure
        // would follow, since its wording may differ between systems.
        const QList<TFila> filas = {
            {"qivosim", {"--port", "abc"}, "--port needs a number 0..65535"},
            {"qivosim", {"--port", "65536"}, "--port needs a number 0..65535"},
            {"qivosim", {"--port"}, "option --port needs a value N"},
            {"qivosim", {"--port", "27092", "stray"}, "unexpected argument \"stray\""},
            {"qivosim", {"--lang", "--port", "27092"}, "option --lang needs a value es|en"},
            {"qivosim", {"--chunk", "0"}, "--chunk needs a number 1..8000"},
            {"qivosim", {"--map", noHay + ".map"}, "cannot read the map " + noHay + ".map: "},
            {"cansim", {"--tool-port", "0"}, "--tool-port needs a number 1..65535"},
            {"cansim", {"--layout", "x", "--traffic", "5"}, "--layout is peak or canet"},
            {"cansim", {"--replay", noHay}, "cannot replay " + noHay + " ("},
            {"cansim", {"stray"}, "unexpected argument \"stray\""},
            {"qivomap", {"--lang", "check", "x.map"}, "--lang takes en or es, not \"check\""},
            {"qivomap", {"check"}, "check takes one file, 0 given"},
            {"qivomap", {"check", noHay + ".map"}, noHay + ".map: no such file"},
            {"qivomap", {"show", "x.map", "--var"}, "option --var needs a value N"},
            {"qivotest",
             {"--server", "127.0.0.1:abc", "x.qt"},
             "--server 127.0.0.1:abc: the port \"abc\" is not a number 1..65535"},
            {"qivotest",
             {"--server", ":99999", "x.qt"},
             "--server :99999: the port \"99999\" is not a number 1..65535"},
            {"qivotest", {}, "no scenario file given"},
            {"qivotest", {"--junit"}, "option --junit needs a value FILE"},
            {"qivoemulator", {"--web=abc"}, "--web needs a port 1..65535, not \"abc\""},
            {"qivoemulator", {"host", "abc"}, "PORT needs a number 1..65535, not \"abc\""},
            {"qivoemulator", {"host", "8092", "/missing", "stray"}, "unexpected argument \"stray\""},
            {"qivoemulator", {"--panel"}, "option --panel needs a value DEVICE[@SCREEN]"},
            {"CANHalvex",
             {"10.0.0.99", "8200"},
             "the four arguments CONTROLLER PORT OWN-PORT MODULES go together; 2 given"},
            {"CANTrelmont", {"a", "b", "c", "d", "e"}, "unexpected argument \"e\""},
            {"CANTrelmont",
             {"a", "b", "c"},
             "the four arguments CONTROLLER PORT OWN-PORT MODULES go together; 3 given"},
            {"Orvetta",
             {"10.0.0.99"},
             "the four arguments CONTROLLER PORT OWN-PORT MODULES go together; 1 given"},
            {"USBHalvex", {"stray"}, "unexpected argument \"stray\""},
        };
        // The rows follow the programs that were built, so a table entry for a program outside
        // that list adds nothing.
        for (const TPrograma& p : Programas()) {
            // Adds one row named after the program and the line tried, such as "cansim stray",
            // which keeps the names distinct across programs.
            const auto fila = [&](const QString& que, const QStringList& args, int codigo,
                                  const QString& linea) {
                QTest::newRow(qPrintable(p.Nombre + QLatin1Char(' ') + que))
                    << p.Ruta << args << codigo << linea;
            };
            for (const TFila& f : filas)
                if (p.Nombre == QLatin1String(f.Programa)) fila(f.Args.join(u' '), f.Args, 2, f.Error);
            // The language switch takes a language and nothing else, in every program.
            fila(QStringLiteral("--lang=fr"), {QStringLiteral("--lang=fr")}, 2,
                 QStringLiteral("--lang takes en or es, not \"fr\""));
            fila(QStringLiteral("--lang xx"), {QStringLiteral("--lang"), QStringLiteral("xx")}, 2,
                 QStringLiteral("--lang takes en or es, not \"xx\""));
            // The word after --lang is itself an option, so it must not be swallowed as the value.
            // Nor may the --help in it win: the status is still 2.
            fila(QStringLiteral("--lang before an option"),
                 {QStringLiteral("--lang"), QStringLiteral("--help")}, 2,
                 QStringLiteral("option --lang needs a value es|en"));
            fila(QStringLiteral("--lang last"), {QStringLiteral("--lang")}, 2,
                 QStringLiteral("option --lang needs a value es|en"));
            // The language is accepted in capitals too. The -v is there to make the program end at
            // once with status 0 instead of starting its work.
            fila(QStringLiteral("--lang ES"),
                 {QStringLiteral("--lang"), QStringLiteral("ES"), QStringLiteral("-v")}, 0, QString());
            fila(QStringLiteral("--lang=en"), {QStringLiteral("--lang=en"), QStringLiteral("-h")}, 0,
                 QString());
        }
    }

    void errores() {
        QFETCH(QString, ruta);
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, linea);
        // The messages use the name without folder or extension: "qivosim.exe" is expected to call
        // itself "qivosim".
        const QString nombre = QFileInfo(ruta).completeBaseName();
        const TSalida r = Corre(ruta, args);
        QVERIFY2(r.Codigo == codigo, qPrintable(QStringLiteral("%1: %2").arg(r.Codigo).arg(r.Errores)));
        // For a good line it is enough that nothing was reported as an error. What the help and
        // the version say is checked in programas().
        if (codigo == 0) {
            QVERIFY2(r.Errores.isEmpty(), qPrintable(r.Errores));
            return;
        }
        QVERIFY2(r.Salida.isEmpty(), qPrintable(r.Salida));
        // Together with the ending checked below, which includes the line feed, a single one means
        // that the message is exactly one line.
        QCOMPARE(r.Errores.count(u'\n'), 1);
        const QString esperada = nombre + QStringLiteral(": ") + linea;
        const QString pista = QStringLiteral(" (%1 --help lists the options)\n").arg(nombre);
        // A whole line reads "qivosim: --port needs a number 0..65535 (qivosim --help lists the
        // options)". Only its start and end are compared, which leaves room for a system's own
        // reason between them.
        QVERIFY2(r.Errores.startsWith(esperada) && r.Errores.endsWith(pista),
                 qPrintable(r.Errores + QStringLiteral("expected: ") + esperada));
    }

    void programas_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("ruta");
        // An empty list from the build would otherwise leave the test without programs to try.
        QVERIFY(!Programas().isEmpty());
        for (const TPrograma& p : Programas())
            QTest::newRow(qPrintable(p.Nombre)) << p.Nombre << p.Ruta;
    }

    void programas() {
        QFETCH(QString, nombre);
        QFETCH(QString, ruta);

        // This output is the reference for the rest of the test: the options are read from it and
        // the run with all of them must repeat it.
        const TSalida ayuda = Corre(ruta, {QStringLiteral("--help")});
        QVERIFY2(ayuda.Codigo == 0, qPrintable(ayuda.Errores));
        QVERIFY2(ayuda.Errores.isEmpty(), qPrintable(ayuda.Errores));
        QVERIFY2(ayuda.Salida.startsWith(QStringLiteral("Usage: ") + nombre), qPrintable(ayuda.Salida));
        QVERIFY2(ayuda.Salida.contains(QLatin1String("\nExample")), "an example line");
        for (const QString& l : ayuda.Salida.split(u'\n'))
            QVERIFY2(l.size() <= 79, qPrintable(l)); // a terminal's width
        // The line feed and the two spaces tie the match to the start of an entry, so a mention
        // inside a description does not count.
        for (const QString& e : Esperado(nombre))
            QVERIFY2(ayuda.Salida.contains(QStringLiteral("\n  ") + e),
                     qPrintable(nombre + QStringLiteral(": ") + e));

        // Ties the help to the parser: an option that is listed but not known would end with
        // status 2, and any difference in the text fails as well.
        const TSalida todas = Corre(ruta, TodasLasOpciones(ayuda.Salida));
        QVERIFY2(
            todas.Codigo == 0 && todas.Salida == ayuda.Salida,
            qPrintable(TodasLasOpciones(ayuda.Salida).join(u' ') + QStringLiteral(": ") + todas.Errores));

        const TSalida version = Corre(ruta, {QStringLiteral("--version")});
        QCOMPARE(version.Codigo, 0);
        QVERIFY(version.Errores.isEmpty());
        // The \1 repeats the version captured on the first line, so the program and the suite must
        // carry the same one. "qivosim 1.2.3 B4" needs "QIVO suite 1.2.3" on the second line, with
        // the optional build part left out, and a third line starting with "Qt 6.".
        QVERIFY2(
            QRegularExpression(QStringLiteral("^%1 (\\d+\\.\\d+\\.\\d+)( B\\d+)?\\nQIVO suite \\1\\nQt 6\\.")
                                   .arg(QRegularExpression::escape(nombre)))
                .match(version.Salida)
                .hasMatch(),
            qPrintable(version.Salida));

        // One line on standard error that names the option and points at the help; nothing else.
        const TSalida mal = Corre(ruta, {QStringLiteral("--no-such-option")});
        QCOMPARE(mal.Codigo, 2);
        QVERIFY(mal.Salida.isEmpty());
        QCOMPARE(mal.Errores.count(u'\n'), 1);
        // The name of the option has to be in the message, so that a user with a long command line
        // sees which word was wrong.
        QVERIFY2(mal.Errores.startsWith(nombre + QStringLiteral(": unknown option --no-such-option")) &&
                     mal.Errores.contains(nombre + QStringLiteral(" --help")),
                 qPrintable(mal.Errores));

        // The language comes from the environment alone this time, without --lang, and the short
        // -h stands in for --help.
        const TSalida es = Corre(ruta, {QStringLiteral("-h")}, QStringLiteral("es"));
        QCOMPARE(es.Codigo, 0);
        QVERIFY2(es.Salida.startsWith(QStringLiteral("Uso: ") + nombre), qPrintable(es.Salida));
        // The line feeds on both sides require the translated heading to stand on a line of its
        // own.
        QVERIFY(es.Salida.contains(QLatin1String("\nOpciones:\n")));
    }
};

QTEST_GUILESS_MAIN(TstOrdenesProgramas)
#include "tst_ordenes_programas.moc"
