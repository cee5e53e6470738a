// The suite as it installs: into a temporary DESTDIR, the layout of a desktop program, the
// installed emulator finding its panels and help under share/qivo, valid desktop entries, and
// (once built) a Debian package without lintian errors. Checks that need packaging tools are
// skipped, with the reason, where those tools are missing.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

namespace {
// Installs the finished build once into a temporary folder and then examines the result from
// several sides: file layout, manual pages, a real run of the emulator, desktop entries and the
// Debian package. initTestCase has to succeed first, because it sets FUsr, the root under which
// the installed files are looked up; paquete reads the build folder instead. Outside programs are
// run through Ejecuta, which reduces their outcome to one bool plus the merged output. Nombres
// gives sorted file lists, so source and installed folders can be compared directly. The names of
// programs and commands are compiled in as macros.
const QString kBuild = QStringLiteral(QIVO_BUILD);
const QString kFuentes = QStringLiteral(QIVO_FUENTES);

// SkipEmptyParts turns an empty macro into an empty list instead of a list holding one empty name,
// so disposicion can notice a build without programs.
QStringList Programas() {
    return QStringLiteral(QIVO_PROGRAMAS).split(u',', Qt::SkipEmptyParts);
}
// Every command, windowed or not.
QStringList Ordenes() {
    return QStringLiteral(QIVO_ORDENES).split(u',', Qt::SkipEmptyParts);
}

// Runs a program to its end; the output (both channels) comes back in `salida`.
bool Ejecuta(const QString& programa, const QStringList& args, QString& salida,
             const QProcessEnvironment& entorno = QProcessEnvironment::systemEnvironment(), int ms = 300000) {
    QProcess p;
    p.setProcessEnvironment(entorno);
    // Complaints written to stderr end up in the same text as stdout, so callers have one string
    // to search and to show.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    // False on a timeout, and also when the program could not be started, so a missing executable
    // needs no separate check. After a timeout the process is still running here; the destructor
    // of p kills it.
    const bool ok = p.waitForFinished(ms);
    // Read after a failure too, so the caller can show what the program said before it failed.
    salida = QString::fromUtf8(p.readAll());
    // After a crash the exit code means nothing, hence the exit status is tested first.
    return ok && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Sorted by name, so two folders with the same files give equal lists whatever order the file
// system returns. A folder that does not exist gives an empty list, not an error.
QStringList Nombres(const QString& carpeta, const QString& filtro) {
    return QDir(carpeta).entryList({filtro}, QDir::Files, QDir::Name);
}
} // namespace

// The temporary folder lives as long as the test object, whose destruction removes the whole
// installation. The slots do not build on each other's results, so one can be run alone:
// initTestCase still runs before it.
class TstInstalacion : public QObject {
    Q_OBJECT

    QTemporaryDir FDestino;
    QString FUsr; // <DESTDIR>/usr

private slots:
    void initTestCase() {
        QVERIFY(FDestino.isValid());
        // DESTDIR goes in front of the prefix: with /tmp/x and --prefix /usr, a program lands in
        // /tmp/x/usr/bin.
        FUsr = FDestino.path() + QStringLiteral("/usr");
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // cmake --install reads DESTDIR from the environment. Without it, the prefix /usr below
        // would write into the real system.
        e.insert(QStringLiteral("DESTDIR"), FDestino.path());
        QString salida;
        QVERIFY2(
            Ejecuta(QStringLiteral(QIVO_CMAKE),
                    {QStringLiteral("--install"), kBuild, QStringLiteral("--prefix"), QStringLiteral("/usr")},
                    salida, e),
            qPrintable(salida));
    }

    // Programs in bin/, what they ship in share/qivo/ and nothing of it beside the programs.
    void disposicion() {
        // With an empty list the loop below would pass without checking anything.
        QVERIFY(!Programas().isEmpty());
        for (const QString& p : Programas()) {
            // The program in bin keeps its own spelling, while its desktop entry, icons and help
            // pages are named in lower case.
            const QString id = p.toLower();
            QVERIFY2(QFileInfo(FUsr + QStringLiteral("/bin/") + p).isExecutable(), qPrintable(p));
            for (const QString& f : {QStringLiteral("/share/applications/%1.desktop"),
                                     QStringLiteral("/share/icons/hicolor/scalable/apps/%1.svg"),
                                     QStringLiteral("/share/icons/hicolor/48x48/apps/%1.png"),
                                     QStringLiteral("/share/icons/hicolor/256x256/apps/%1.png"),
                                     QStringLiteral("/share/qivo/Ayuda/en/%1.html"),
                                     QStringLiteral("/share/qivo/Ayuda/es/%1.html")})
                QVERIFY2(QFileInfo::exists(FUsr + f.arg(id)), qPrintable(f.arg(id)));
        }
        // Comparing whole lists catches a panel that was not installed as well as one that no
        // longer exists in the sources.
        QCOMPARE(Nombres(FUsr + QStringLiteral("/share/qivo/QIVO_Panels"), QStringLiteral("*.panel")),
                 Nombres(kFuentes + QStringLiteral("/resources/QIVO_Panels"), QStringLiteral("*.panel")));
        for (const QString& f :
             {QStringLiteral("LICENSE"), QStringLiteral("LICENSE-B612.txt"), QStringLiteral("copyright")})
            QVERIFY2(QFileInfo::exists(FUsr + QStringLiteral("/share/doc/qivo-suite/") + f), qPrintable(f));
        // These two files are demanded only where they apply: the metainfo when the emulator is
        // among the programs, the udev rules when the source tree has them.
        if (Programas().contains(QStringLiteral("qivoemulator")))
            QVERIFY(QFileInfo::exists(FUsr + QStringLiteral("/share/metainfo/qivoemulator.metainfo.xml")));
        if (QFileInfo::exists(kFuentes + QStringLiteral("/resources/udev/60-qivo-usb.rules")))
            QVERIFY(QFileInfo::exists(FUsr + QStringLiteral("/lib/udev/rules.d/60-qivo-usb.rules")));
        QVERIFY(!QFileInfo::exists(FUsr + QStringLiteral("/bin/QIVO_Panels")));
        QVERIFY(!QFileInfo::exists(FUsr + QStringLiteral("/bin/Ayuda")));
        // Every command: its bash completion, and its manual pages in English and Spanish.
        for (const QString& p : Ordenes()) {
            QVERIFY2(QFileInfo(FUsr + QStringLiteral("/bin/") + p).isExecutable(), qPrintable(p));
            // bash-completion finds a completion by the name of the command, so the file must be
            // called exactly like it, without an extension.
            QVERIFY2(QFileInfo::exists(FUsr + QStringLiteral("/share/bash-completion/completions/") + p),
                     qPrintable(p));
            // Without manual pages in the build, the program and its completion have still been
            // checked by this point.
            if (!QIVO_MANUALES) continue;
            for (const QString& f :
                 {QStringLiteral("/share/man/man1/%1.1.gz"), QStringLiteral("/share/man/es/man1/%1.1.gz")})
                QVERIFY2(QFileInfo::exists(FUsr + f.arg(p)), qPrintable(f.arg(p)));
        }
    }

    // man finds the installed pages and reads them, in both languages.
    void manual() {
        if (!QIVO_MANUALES)
            QSKIP("this build makes no manual pages (QIVO_MANUALES, set by bash tools/qivo.sh package)");
        const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
        if (man.isEmpty()) QSKIP("man is missing (Debian package man-db)");
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // The headings searched for below are the English ones, and a fixed width keeps the line
        // breaks the same on each machine.
        e.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        e.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        // The -M option below names the tree to search; a path inherited from the session must
        // have no say in it.
        e.remove(QStringLiteral("MANPATH"));
        for (const QString& p : Ordenes()) {
            QString en, es;
            // With cat as the pager the page is written straight through and nothing waits for a
            // key. Each page gets one minute instead of the default five.
            QVERIFY2(Ejecuta(man,
                             {QStringLiteral("-M"), FUsr + QStringLiteral("/share/man"), QStringLiteral("-P"),
                              QStringLiteral("cat"), p},
                             en, e, 60000),
                     qPrintable(p + u' ' + en));
            // For a command called prog the pattern wants the line after NAME to be indented and
            // to start with "prog - ", the form the page index relies on.
            QVERIFY2(en.contains(QRegularExpression(QStringLiteral("NAME\\n +%1 +- ").arg(p))) &&
                         en.contains(QLatin1String("OPTIONS")) && en.contains(QLatin1String("--help")),
                     qPrintable(en));
            // man picks the Spanish folder by the user's locale, which this machine may not have:
            // the page is read from its place.
            QVERIFY2(Ejecuta(man,
                             {QStringLiteral("-l"), QStringLiteral("-P"), QStringLiteral("cat"),
                              FUsr + QStringLiteral("/share/man/es/man1/%1.1.gz").arg(p)},
                             es, e, 60000),
                     qPrintable(p + u' ' + es));
            QVERIFY2(es.contains(QLatin1String("NOMBRE")) && es.contains(QLatin1String("OPCIONES")),
                     qPrintable(es));
        }
    }

    // The installed emulator, linked to a fake server, lists the delivered panels in a card
    // window and opens its English help page from share/qivo.
    void emuladorInstalado() {
        const QString programa = FUsr + QStringLiteral("/bin/qivoemulator");
        if (!QFileInfo::exists(programa)) QSKIP("this build has no qivoemulator");
        QUdpSocket servidor;
        // Port 0 lets the system choose a free port, which localPort() then hands to the emulator.
        // Nothing here answers; the socket only has to receive.
        QVERIFY(servidor.bind(QHostAddress::LocalHost, 0));
        QTemporaryDir datos;
        QVERIFY(datos.isValid());
        // QFile::open creates the file but not its folder, so the folder has to exist first.
        QVERIFY(QDir().mkpath(datos.filePath(QStringLiteral("QIVO Emulator"))));
        QFile ajustes(datos.filePath(QStringLiteral("QIVO Emulator/qivoemulator.ini")));
        QVERIFY(ajustes.open(QIODevice::WriteOnly));
        ajustes.write("[Cards]\r\nCount=1\r\nCard1=4,1,1,-1\r\n"); // a Brovanta card, device 1
        // Closing flushes the buffered text, so the settings are complete on disk when the
        // emulator starts.
        ajustes.close();

        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the windows open on a machine without a display.
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.insert(QStringLiteral("LOCALAPPDATA"), datos.path());
        // Values of these variables from the calling session must not reach the emulator, which is
        // meant to work in the temporary folder named around them.
        e.remove(QStringLiteral("QIVO_DATA_DIR"));
        e.remove(QStringLiteral("QIVO_CONFIG_DIR"));
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), datos.path());
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), datos.path());
        // The entry "Raw view" and the help path under en are compared literally below, so the run
        // must not follow the language of the machine.
        e.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        e.insert(QStringLiteral("LANG"), QStringLiteral("C"));
        e.remove(QStringLiteral("LANGUAGE"));
        // The dynamic linker loads this library into the emulator. It prints the SONDA lines and
        // also closes the program; without it the run would last until the two minutes are over.
        e.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QIVO_SONDA));
        // A sanitized build: the preloaded probe comes before the sanitizer's runtime, and the
        // program's leaks are its own tests' business.
        e.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0:detect_leaks=0"));
        QString salida;
        const bool ok =
            Ejecuta(programa, {QStringLiteral("127.0.0.1"), QString::number(servidor.localPort())}, salida, e,
                    120000);
        // When no card window appears, the probe gives up after about 30 seconds (150 rounds of
        // 200 ms) and exits with 3, well inside the time limit, so ok is false and the output
        // tells why.
        QVERIFY2(ok, qPrintable(salida));
        // Datagrams wait in the socket's buffer without an event loop, so they can still be seen
        // after the emulator has ended.
        QVERIFY2(servidor.hasPendingDatagrams(), "the fake server heard nothing");

        QStringList paneles;
        QString ayuda;
        for (const QString& l : salida.split(u'\n')) {
            // Both prefixes are 12 characters long with their final space, so mid(12) leaves the
            // bare value.
            if (l.startsWith(QLatin1String("SONDA PANEL "))) paneles << l.mid(12);
            if (l.startsWith(QLatin1String("SONDA AYUDA "))) ayuda = l.mid(12);
        }
        for (const QString& p : paneles)
            qInfo("listed: %s", qPrintable(p));
        qInfo("help: %s", qPrintable(ayuda));
        QVERIFY2(!paneles.isEmpty(), qPrintable(salida));
        QCOMPARE(paneles.first(), QStringLiteral("Raw view (inputs, outputs, digits)"));
        const QStringList entregados =
            Nombres(kFuentes + QStringLiteral("/resources/QIVO_Panels"), QStringLiteral("*.panel"));
        // The raw view comes on top of the files: 5 delivered panels must give 6 entries.
        QCOMPARE(paneles.size(), entregados.size() + 1);
        for (const QString& f : entregados) {
            // An entry stands for a file when it ends in the file name in parentheses, such as
            // "(a.panel)". Together with the count above, this leaves no place for duplicates or
            // foreign entries.
            const bool visto = std::any_of(paneles.begin(), paneles.end(), [&](const QString& p) {
                return p.endsWith(QLatin1Char('(') + f + QLatin1Char(')'));
            });
            QVERIFY2(visto, qPrintable(f));
        }
        // The probe prints a URL, which is turned back into a path here. If no page was opened,
        // ayuda is empty and the comparison fails.
        QCOMPARE(QUrl(ayuda).toLocalFile(), FUsr + QStringLiteral("/share/qivo/Ayuda/en/qivoemulator.html"));
    }

    void entradasEscritorio() {
        const QString validador = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validador.isEmpty())
            QSKIP("desktop-file-validate is missing (Debian package desktop-file-utils)");
        const QStringList entradas =
            Nombres(FUsr + QStringLiteral("/share/applications"), QStringLiteral("*.desktop"));
        // Equal counts also reveal an entry left over from a program that is no longer built.
        QCOMPARE(entradas.size(), Programas().size());
        for (const QString& f : entradas) {
            QString salida;
            // The validator reports problems on its output and ends with 0 even for some errors.
            const bool ok = Ejecuta(validador, {FUsr + QStringLiteral("/share/applications/") + f}, salida);
            QVERIFY2(ok && salida.trimmed().isEmpty(), qPrintable(f + QStringLiteral(": ") + salida));
        }
    }

    void paquete() {
        const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
        if (lintian.isEmpty()) QSKIP("lintian is missing (Debian package lintian)");
        // The version is pasted into the pattern when compiling, so packages of other versions in
        // the same folder are passed over. The star covers the architecture; with several matches
        // the first by name is taken.
        const QStringList debs = Nombres(kBuild, QStringLiteral("qivo-suite_" QIVO_VERSION "_*.deb"));
        if (debs.isEmpty())
            QSKIP("no package in this build folder (bash tools/qivo.sh package builds one in build-pkg)");
        QString salida;
        // The lines filtered below give the verdict, not the exit code. A display limit of 0 lifts
        // the cap on repeated tags, so the log shows each occurrence.
        Ejecuta(lintian,
                {QStringLiteral("--tag-display-limit"), QStringLiteral("0"), kBuild + u'/' + debs.first()},
                salida);
        const QStringList lineas = salida.split(u'\n', Qt::SkipEmptyParts);
        for (const QString& l : lineas)
            qInfo("%s", qPrintable(l));
        // Errors, and any complaint about the manual pages (a missing one is only a warning).
        const QStringList errores =
            lineas.filter(QRegularExpression(QStringLiteral("^E: |no-manual-page|manpage-|manual-page")));
        QVERIFY2(errores.isEmpty(), qPrintable(errores.join(u'\n')));
    }
};

// No GUI application is needed, since the windows belong to the emulator's own process.
QTEST_GUILESS_MAIN(TstInstalacion)
#include "tst_instalacion.moc"
