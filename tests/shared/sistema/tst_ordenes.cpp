// The suite's command-line reader: options with and without values, positional arguments that
// look like options, Qt's own options of windowed programs, mistakes, and the shape of the help
// that the manual pages are made from.
#include "uQivoIdioma.h"
#include "uQivoOrdenes.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// Feeds argument lists to the command-line reader and checks its verdict, the values it keeps and
// the texts it prints. Prueba builds a new reader for an invented program with one option that
// takes a value, one switch, a check of its own and a rule for words with a dash. Analiza must run
// first; its result says whether to go on, show help or version, or complain, and the values,
// positional arguments and error text are read after it. The help and version texts come from the
// declarations and need no arguments. The last test switches the language and puts English back.
const QCommandLineOption kPuerto(QStringLiteral("port"), QStringLiteral("UDP port (default 8092)."),
                                 QStringLiteral("N"), QStringLiteral("8092"));
// No value name, which makes it a switch: "--json=yes" is refused.
const QCommandLineOption kJson(QStringLiteral("json"), QStringLiteral("The result as JSON."));

// Returns a new reader by value, so nothing read in one row can reach the next. Ventanas chooses
// between a console program and a windowed one.
TOrdenes Prueba(bool Ventanas) {
    TOrdenes o(QStringLiteral("prueba"), QStringLiteral("[OPTION]... [SERVER [PORT]] [/missing]"),
               QStringLiteral("Tries the command line."));
    // The first paragraph is longer than 79 characters, so the help has to break it; the empty
    // line separates the paragraphs. The ayuda test counts on it filling exactly two lines.
    o.PonDescripcion(
        QStringLiteral("A first paragraph that is long enough to be broken into more than one line by the "
                       "help, at a blank.\n\nA second paragraph."));
    // Two arguments are declared, and the rows below accept two words and refuse a third: "stray"
    // after "host" and "/missing".
    o.AnadeArgumento(QStringLiteral("SERVER"), QStringLiteral("Server (default: the last one)."));
    o.AnadeArgumento(QStringLiteral("/missing"), QStringLiteral("Ask for missing cards (also -missing)."));
    o.AnadeOpciones({kPuerto, kJson});
    // Only 0 and 1 are declared here. The help is expected to list status 2, a mistake on the
    // command line, by itself.
    o.AnadeEstado(0, QStringLiteral("Clean."));
    o.AnadeEstado(1, QStringLiteral("Warnings."));
    // An empty string means that all is well. Other text becomes the complaint, and the reader
    // puts the program's name before it and the hint about --help after it.
    o.PonComprobacion([](const TOrdenes& t) {
        return t.Valor(kPuerto) == QLatin1String("0") ? QStringLiteral("--port needs a number 1..65535")
                                                      : QString();
    });
    o.AnadeEjemplo(QStringLiteral("prueba 192.168.1.20 8092 /missing"));
    // Lets a word that begins with a dash count as an argument instead of an unknown option. The
    // comparison ignores case, so "-MISSING" passes and is kept as typed; "/missing" has no dash
    // and does not need the rule.
    o.PonPosicional(
        [](const QString& a) { return a.compare(QLatin1String("-missing"), Qt::CaseInsensitive) == 0; });
    o.PonVentanas(Ventanas);
    return o;
}
} // namespace

// The slots share only the application's translation, which espanol changes and sets back; each
// builds its own readers.
class TstOrdenes : public QObject {
    Q_OBJECT

private slots:
    // In rows that expect Error only the message is compared, so their positional arguments and
    // port are fillers.
    void analiza_data() {
        QTest::addColumn<bool>("ventanas");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QStringList>("posicionales");
        QTest::addColumn<QString>("puerto");
        QTest::addColumn<QString>("error"); // a part of the one line
        using R = TOrdenes::TResultado;
        // The typed parameters turn literals and braced lists into the exact types of the columns,
        // which QTest requires of each value streamed into a row. The enum goes in as int because
        // its column is int.
        const auto fila = [](const char* n, bool v, QStringList a, R r, QStringList p, QString puerto,
                             QString e) { QTest::newRow(n) << v << a << int(r) << p << puerto << e; };
        fila("nothing", false, {}, R::Sigue, {}, "8092", "");
        fila("help", false, {"--help"}, R::Ayuda, {}, "8092", "");
        // Help is recognised after an argument too, and the argument is still kept.
        fila("-h among arguments", false, {"host", "-h"}, R::Ayuda, {"host"}, "8092", "");
        fila("version", false, {"-v"}, R::Version, {}, "8092", "");
        fila("help wins over version", false, {"--version", "--help"}, R::Ayuda, {}, "8092", "");
        fila("value apart", false, {"--port", "9000", "a"}, R::Sigue, {"a"}, "9000", "");
        fila("value with =", false, {"a", "--port=9000", "b"}, R::Sigue, {"a", "b"}, "9000", "");
        // Valor gives the last value; variosValores shows that the earlier ones are kept as well.
        fila("last value wins", false, {"--port=1", "--port", "2"}, R::Sigue, {}, "2", "");
        // An option in the value's place is not swallowed, so a forgotten value is reported. After
        // "=", as in the next row, the text is taken whatever it looks like.
        fila("the next option is no value", false, {"--port", "--json"}, R::Error, {}, "8092",
             "prueba: option --port needs a value N (prueba --help lists the options)");
        fila("a value with two dashes after =", false, {"--port=--json"}, R::Sigue, {}, "--json", "");
        fila("dash words of the program", false, {"-MISSING", "/missing"}, R::Sigue, {"-MISSING", "/missing"},
             "8092", "");
        // A dash followed by a number is an argument, unlike "-x" below.
        fila("negative numbers", false, {"-5", "-0.5"}, R::Sigue, {"-5", "-0.5"}, "8092", "");
        fila("a lone dash", false, {"-"}, R::Sigue, {"-"}, "8092", "");
        fila("an argument too many", false, {"host", "/missing", "stray"}, R::Error, {}, "8092",
             "prueba: unexpected argument \"stray\" (prueba --help lists the options)");
        fila("the program's own check", false, {"--port", "0"}, R::Error, {}, "8092",
             "prueba: --port needs a number 1..65535 (prueba --help lists the options)");
        // The same port 0 as above, but the request for help is answered before the program's
        // check can refuse it. The value read is still there.
        fila("help before the program's check", false, {"--port", "0", "-h"}, R::Ayuda, {}, "0", "");
        // Prueba never declares --lang: the reader brings it, along with help and version.
        fila("--lang with a language", false, {"--lang", "en"}, R::Sigue, {}, "8092", "");
        fila("--lang in capitals", false, {"--lang=ES"}, R::Sigue, {}, "8092", "");
        fila("--lang with another language", false, {"--lang=fr"}, R::Error, {}, "8092",
             "prueba: --lang takes en or es, not \"fr\" (prueba --help lists the options)");
        fila("--lang does not take the next option", false, {"--lang", "--port", "27092"}, R::Error, {},
             "8092", "option --lang needs a value es|en (");
        // The next word is taken as the language and refused as such, so a forgotten value does
        // not make a command vanish without a message.
        fila("--lang does not take a command", false, {"--lang", "check", "x"}, R::Error, {}, "8092",
             "--lang takes en or es, not \"check\" (");
        // The "--" itself is dropped and what follows is kept word for word, even "--help".
        fila("after --, everything is an argument", false, {"--", "--help", "-x"}, R::Sigue, {"--help", "-x"},
             "8092", "");
        fila("unknown long", false, {"--bogus"}, R::Error, {}, "8092",
             "prueba: unknown option --bogus (prueba --help");
        fila("unknown with value", false, {"--bogus=1"}, R::Error, {}, "8092", "unknown option --bogus (");
        fila("unknown short", false, {"-x"}, R::Error, {}, "8092", "unknown option -x (");
        // The word is quoted whole, not read as --port nor split into single letters.
        fila("one dash is not two", false, {"-port", "1"}, R::Error, {}, "8092", "unknown option -port (");
        // Long names are not completed: "--h" does not stand for "--help".
        fila("two dashes before a letter", false, {"--h"}, R::Error, {}, "8092", "unknown option --h (");
        // An unknown option beats help, while the program's own check gives way to it.
        fila("a mistake comes before help", false, {"--bogus", "--help"}, R::Error, {}, "8092",
             "unknown option --bogus");
        fila("value missing", false, {"--port"}, R::Error, {}, "8092", "option --port needs a value N (");
        fila("value on a switch", false, {"--json=yes"}, R::Error, {}, "8092",
             "option --json takes no value (");
        fila("Qt's options are a mistake without windows", false, {"-platform", "offscreen"}, R::Error, {},
             "8092", "unknown option -platform");
        // "-platform" and "-qwindowtitle" take the next word with them, "--style=fusion" carries
        // its value and "-reverse" has none. That leaves "host" and "9000" as arguments.
        fila("Qt's options of a windowed program", true,
             {"-platform", "offscreen", "host", "--style=fusion", "-reverse", "-qwindowtitle", "T", "9000"},
             R::Sigue, {"host", "9000"}, "8092", "");
        // The whole name must match; beginning like one of Qt's options is not enough.
        fila("windowed, still unknown", true, {"--platformx"}, R::Error, {}, "8092",
             "unknown option --platformx");
    }

    void analiza() {
        QFETCH(bool, ventanas);
        QFETCH(QStringList, args);
        QFETCH(int, resultado);
        QFETCH(QStringList, posicionales);
        QFETCH(QString, puerto);
        QFETCH(QString, error);
        TOrdenes o = Prueba(ventanas);
        QCOMPARE(int(o.Analiza(args)), resultado);
        if (resultado == int(TOrdenes::TResultado::Error)) {
            QVERIFY2(o.Error().contains(error), qPrintable(o.Error()));
            // The complaint has to stay on one line, whichever mistake caused it.
            QVERIFY(!o.Error().contains(QLatin1Char('\n')));
            return;
        }
        QVERIFY(o.Error().isEmpty());
        QCOMPARE(o.Posicionales(), posicionales);
        QCOMPARE(o.Valor(kPuerto), puerto);
        // The expectation is worked out from the row itself: the joined text finds both "--port
        // 9000" and "--port=9000". Without the option Puesta is false although Valor gives the
        // default 8092.
        QCOMPARE(o.Puesta(kPuerto),
                 args.join(u' ').contains(QLatin1String("--port")) && !args.contains(QLatin1String("--")));
    }

    // An option given several times keeps every value, in order (the emulator's --panel).
    void variosValores() {
        TOrdenes o = Prueba(false);
        QCOMPARE(o.Analiza({QStringLiteral("--port=1"), QStringLiteral("a"), QStringLiteral("--port"),
                            QStringLiteral("2")}),
                 TOrdenes::TResultado::Sigue);
        QCOMPARE(o.Valores(kPuerto), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QVERIFY(o.Valores(kJson).isEmpty());
        // Asking for an option that was never added gives an empty list, not a failure.
        QVERIFY(o.Valores(QCommandLineOption(QStringLiteral("nada"))).isEmpty());
    }

    // "--web [PORT]": the value is optional, taken only when the next argument is a plain number,
    // so "--web SERVER" still reads the server.
    void valorOpcional_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("puesta");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QStringList>("posicionales");
        QTest::newRow("absent") << QStringList{"host"} << false << "" << QStringList{"host"};
        // The value is empty here just as when the option is absent; only Puesta tells the two
        // apart.
        QTest::newRow("alone") << QStringList{"--web"} << true << "" << QStringList{};
        QTest::newRow("with a number")
            << QStringList{"--web", "9000", "host"} << true << "9000" << QStringList{"host"};
        QTest::newRow("with =") << QStringList{"--web=9000"} << true << "9000" << QStringList{};
        // An address with dots is no plain number, so it stays an argument, and so does the 8092
        // after it.
        QTest::newRow("before a server") << QStringList{"--web", "192.168.1.20", "8092"} << true << ""
                                         << QStringList{"192.168.1.20", "8092"};
        QTest::newRow("before an option") << QStringList{"--web", "--json"} << true << "" << QStringList{};
    }
    void valorOpcional() {
        QFETCH(QStringList, args);
        QFETCH(bool, puesta);
        QFETCH(QString, valor);
        QFETCH(QStringList, posicionales);
        // The brackets in the value's name are what mark it as optional; compare kPuerto, whose
        // plain N makes a missing value an error.
        const QCommandLineOption web(QStringLiteral("web"), QStringLiteral("Panels in a browser."),
                                     QStringLiteral("[PORT]"));
        TOrdenes o = Prueba(false);
        o.AnadeOpciones({web});
        QCOMPARE(int(o.Analiza(args)), int(TOrdenes::TResultado::Sigue));
        QCOMPARE(o.Puesta(web), puesta);
        QCOMPARE(o.Valor(web), valor);
        QCOMPARE(o.Posicionales(), posicionales);
        QVERIFY(o.TextoAyuda().contains(QLatin1String("--web [PORT]")));
    }

    // Whatever was pasted, the complaint quotes only the start of it.
    void errorCorto() {
        TOrdenes o = Prueba(false);
        QCOMPARE(o.Analiza({QStringLiteral("--") + QString(5000, QLatin1Char('x'))}),
                 TOrdenes::TResultado::Error);
        // The limit covers the whole line, with the program's name and the hint about --help, for
        // an option of 5002 characters.
        QVERIFY(o.Error().size() < 120);
    }

    // The shape the manual pages are made from: usage, summary, paragraphs, then headed
    // sections of entries, nothing wider than 79 columns.
    void ayuda() {
        // Built as a windowed program so that Qt's options are listed too; the last check of this
        // test looks at the other kind.
        const QString texto = Prueba(true).TextoAyuda();
        const QStringList l = texto.split(u'\n');
        // Here value() gives an empty string for a line that does not exist, so a help that is too
        // short fails the comparison instead of reading past the end.
        QCOMPARE(l.value(0), QStringLiteral("Usage: prueba [OPTION]... [SERVER [PORT]] [/missing]"));
        QCOMPARE(l.value(1), QStringLiteral("Tries the command line."));
        QCOMPARE(l.value(2), QString());
        QVERIFY(l.value(3).startsWith(QLatin1String("A first paragraph")) &&
                l.value(4).endsWith(QLatin1String("blank.")));
        QCOMPARE(l.value(5), QString());
        QCOMPARE(l.value(6), QStringLiteral("A second paragraph."));
        for (const QString& linea : l)
            QVERIFY2(linea.size() <= 79, qPrintable(linea));
        // The pieces include line breaks and padding, so they also fix the layout: an entry begins
        // after two blanks and its description after 24 characters. For SERVER that is 2 + 6 + 16
        // blanks.
        for (const char* parte :
             {"\nArguments:\n  SERVER                Server (default: the last one).\n",
              "\n  /missing              Ask", "\nOptions:\n  -h, --help            Show this help",
              "\n  -v, --version         ", "\n  --lang es|en          ",
              "\n  --port N              UDP port (default 8092).\n", "\n  --json                ",
              "\n  -platform NAME",
              "\nExit status:\n  0                     Clean.\n  1                     Warnings.\n  2        "
              "             A mistake on the command line",
              "\nExample:\n  prueba 192.168.1.20 8092 /missing\n"})
            QVERIFY2(texto.contains(QLatin1String(parte)), parte);
        QVERIFY(texto.indexOf(QLatin1String("Options:")) < texto.indexOf(QLatin1String("Exit status:")));
        QVERIFY(!Prueba(false).TextoAyuda().contains(QLatin1String("-platform")));
    }

    void version() {
        // The back-reference \1 demands the same three-part number for the program and for the
        // suite. The pattern has no end mark, so more text may follow the Qt version.
        const QString v = Prueba(false).TextoVersion();
        QVERIFY2(QRegularExpression(
                     QStringLiteral("^prueba (\\d+\\.\\d+\\.\\d+)\\nQIVO suite \\1\\nQt 6\\.\\d+\\.\\d+"))
                     .match(v)
                     .hasMatch(),
                 qPrintable(v));
    }

    // Help, version and complaints speak the user's language.
    void espanol() {
        // The translation is installed in the application object, so it acts on the whole process
        // and not just on this reader.
        QVERIFY(InstalaTraducciones(*QCoreApplication::instance(), QStringLiteral("es")));
        TOrdenes o = Prueba(false);
        const QString ayuda = o.TextoAyuda();
        QVERIFY2(ayuda.startsWith(QLatin1String("Uso: prueba")), qPrintable(ayuda));
        QVERIFY(ayuda.contains(QLatin1String("\nOpciones:\n")));
        QCOMPARE(o.Analiza({QStringLiteral("--nada")}), TOrdenes::TResultado::Error);
        // Checks that the option is quoted and the English word is gone, which leaves the
        // translator free to choose the wording.
        QVERIFY2(o.Error().contains(QLatin1String("--nada")) && !o.Error().contains(QLatin1String("unknown")),
                 qPrintable(o.Error()));
        QVERIFY(InstalaTraducciones(*QCoreApplication::instance(), QStringLiteral("en")));
    }
};

// A QCoreApplication is enough: the options of windowed programs are only read here, no window is
// opened.
QTEST_GUILESS_MAIN(TstOrdenes)
#include "tst_ordenes.moc"
