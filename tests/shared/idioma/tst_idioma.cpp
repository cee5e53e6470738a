// The language rule, the language switch on the command line and the built-in translations.
#include "uQivoIdioma.h"

#include <QCoreApplication>
#include <QTest>

// Checks the steps by which a program settles its language: choosing it from the arguments, an
// environment value and the system language, taking the switch out of the arguments, and
// installing the translators. The first two are tested as plain functions, so the tables pass the
// variable and the system language as values and leave the real environment alone. Installing
// changes the shared application object, so cleanup puts English back after each test.
class TstIdioma : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { InstalaTraducciones(*QCoreApplication::instance(), QStringLiteral("en")); }

    void regla_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<int>("sistema");
        QTest::addColumn<QString>("esperado");
        // The column is declared as int and Qt Test insists on the exact type, so the enum values
        // are converted here and turned back in regla.
        const int es = QLocale::Spanish, de = QLocale::German, en = QLocale::English;
        const QString p = QStringLiteral("prog");
        QTest::newRow("system Spanish") << QStringList{p} << QString() << es << "es";
        QTest::newRow("system German") << QStringList{p} << QString() << de << "en";
        QTest::newRow("system Catalan") << QStringList{p} << QString() << int(QLocale::Catalan) << "en";
        QTest::newRow("variable over system") << QStringList{p} << "es" << en << "es";
        // Case and surrounding spaces do not matter: " EN " counts as en and beats the Spanish
        // system.
        QTest::newRow("variable en over Spanish") << QStringList{p} << " EN " << es << "en";
        QTest::newRow("unknown variable ignored") << QStringList{p} << "fr" << es << "es";
        QTest::newRow("switch over variable") << QStringList{p, "--lang", "en"} << "es" << es << "en";
        QTest::newRow("switch with =") << QStringList{p, "--lang=es"} << "en" << en << "es";
        QTest::newRow("switch upper case") << QStringList{p, "--LANG", "ES"} << QString() << en << "es";
        // An unknown language is treated as if the switch were absent, so the next source decides:
        // here the variable, es, before the English system.
        QTest::newRow("unknown switch value ignored") << QStringList{p, "--lang", "fr"} << "es" << en << "es";
        QTest::newRow("switch without value") << QStringList{p, "--lang"} << QString() << es << "es";
        QTest::newRow("last switch wins")
            << QStringList{p, "--lang", "es", "--lang", "en"} << QString() << en << "en";
    }
    void regla() {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, variable);
        QFETCH(int, sistema);
        QFETCH(QString, esperado);
        QCOMPARE(EligeIdioma(argumentos, variable, QLocale::Language(sistema)), esperado);
    }

    // The program's own parameters keep their order; the switch and its value go.
    void quitaOpcion() {
        const QStringList a{QStringLiteral("prog"),      QStringLiteral("--lang"),
                            QStringLiteral("es"),        QStringLiteral("192.168.1.5"),
                            QStringLiteral("--lang=en"), QStringLiteral("8092"),
                            QStringLiteral("/missing")};
        // Both spellings disappear, --lang with its separate value and --lang=en as one argument,
        // which leaves four of the seven arguments.
        QCOMPARE(QuitaOpcionIdioma(a), (QStringList{QStringLiteral("prog"), QStringLiteral("192.168.1.5"),
                                                    QStringLiteral("8092"), QStringLiteral("/missing")}));
        // A switch without a language stays, with what follows it, for the reader to refuse.
        const QStringList sinIdioma{QStringLiteral("prog"), QStringLiteral("--lang"),
                                    QStringLiteral("--port"), QStringLiteral("27092"),
                                    QStringLiteral("--lang=fr")};
        // Taking --port as the value of --lang would leave 27092 behind without its option.
        QCOMPARE(QuitaOpcionIdioma(sinIdioma), sinIdioma);
        QCOMPARE(QuitaOpcionIdioma({QStringLiteral("prog"), QStringLiteral("--lang")}),
                 (QStringList{QStringLiteral("prog"), QStringLiteral("--lang")}));
    }

    // Spanish installs the suite's translation and Qt's own; English removes both again.
    void instala() {
        auto& app = *QCoreApplication::instance();
        const QString cancelar = QStringLiteral("Cancel");
        QVERIFY(InstalaTraducciones(app, QStringLiteral("es")));
        QCOMPARE(IdiomaActivo(), QStringLiteral("es"));
        // This text belongs to Qt, so it shows that Qt's own catalogue was loaded and not just the
        // suite's.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
        QVERIFY(InstalaTraducciones(app, QStringLiteral("es"))); // again: replaces, no pile-up
        QVERIFY(InstalaTraducciones(app, QStringLiteral("en")));
        QCOMPARE(IdiomaActivo(), QStringLiteral("en"));
        // Without a translator translate() returns the source text, so the English word proves
        // that the Spanish catalogue is gone.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancelar);
    }
};

QTEST_GUILESS_MAIN(TstIdioma)
#include "tst_idioma.moc"
