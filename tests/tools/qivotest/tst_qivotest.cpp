// qivotest as a user runs it: a separate process against the qivosim stand-in (another process)
// with the sample script map. The shipped examples pass and fail with their exact lines, the
// JUnit report reads in a standard XML parser, a server that goes silent ends the run with code
// 2, and Ctrl+C or a stop by the system leaves no card linked at the server.
#include "ProcesoSim.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#ifdef Q_OS_UNIX
#include <sys/types.h>
#endif

namespace {

// The path comes from a compile-time macro. Failure lines quote a file as it was given on the
// command line, so the tests build both the argument and the expected text from this same string.
const QString Ejemplos = QStringLiteral(QIVO_EJEMPLOS);

// The outcome of one finished qivotest process. Codigo stays -1 for a run that did not end or that
// crashed, which none of the exit codes compared here (0, 1, 2 and 130) can be mistaken for.
struct TRun {
    int Codigo = -1;
    QString Salida;
    QString Errores;
};

// A qivosim with the sample map, no lamp test: outputs start as the loop-back sets them.
bool ArrancaSim(TProcesoSim& Sim) {
    // Port 0 names no fixed port. The one in use is read afterwards from Sim.Puerto, so Servidor
    // gives a usable address only once this has returned true.
    return Sim.Arranca(QStringLiteral(QIVOSIM),
                       {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--map"),
                        QStringLiteral(QIVO_MAPA_MUESTRA), QStringLiteral("--no-lamp-test")});
}

QString Servidor(const TProcesoSim& Sim) {
    return QStringLiteral("127.0.0.1:%1").arg(Sim.Puerto);
}

// Starts qivotest and returns at once, so the caller can act on the server while the run goes on.
// Corre is the blocking form built on it.
void Empieza(QProcess& P, const QStringList& Args, const QString& Idioma = QStringLiteral("en")) {
    // setProcessEnvironment replaces the whole environment, so the copy starts from the system's
    // own and changes one variable. Fixing QIVO_LANG keeps the expected messages independent of
    // the language of the machine.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QIVO_LANG"), Idioma);
    P.setProcessEnvironment(env);
    P.start(QStringLiteral(QIVOTEST), Args);
}

// What a process wrote, with Windows' CR LF line ends made LF.
QString Texto(const QByteArray& Datos) {
    // Decoding as UTF-8 matters for texts such as "último valor visto" and for the ellipsis that
    // ends a shortened scenario name.
    return QString::fromUtf8(Datos).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Runs qivotest to its end and collects the exit code and both streams. The limit is in
// milliseconds. A run that passes it is killed and comes back with code -1 and a fixed text in
// Errores, so the caller's check of the code fails and the test does not hang.
TRun Corre(const QStringList& Args, const QString& Idioma = QStringLiteral("en"), int MsLimite = 60000) {
    QProcess p;
    Empieza(p, Args, Idioma);
    TRun r;
    // waitForFinished also returns false when the program could not be started, so a wrong
    // QIVOTEST path ends here too, with the same text.
    if (!p.waitForFinished(MsLimite)) {
        p.kill();
        // The second wait lets the killed process really end before p is destroyed; QProcess must
        // not be destroyed while its process still runs.
        p.waitForFinished();
        r.Errores = QStringLiteral("(did not end)");
        return r;
    }
    // exitCode means something only after a normal exit, so a crash is mapped to -1.
    r.Codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Salida = Texto(p.readAllStandardOutput());
    r.Errores = Texto(p.readAllStandardError());
    return r;
}

// Writes a file in the temporary directory and returns its full path. Opening truncates, so a name
// can be reused for a new text. The QFile closes on return, which puts the content on disk before
// the caller hands the path to another process.
QString Fichero(const QTemporaryDir& Dir, const QString& Nombre, const QString& Texto) {
    const QString ruta = Dir.filePath(Nombre);
    QFile f(ruta);
    // Without QIODevice::Text the line ends stay LF on Windows too, so the file has the same bytes
    // on each system.
    if (f.open(QIODevice::WriteOnly)) f.write(Texto.toUtf8());
    return ruta;
}

QString Info(const TRun& R) {
    // The two outputs go in through one arg call. With chained calls, a "%3" inside the standard
    // output would be taken for a placeholder and replaced by the errors.
    return QStringLiteral("exit %1\n--- stdout\n%2--- stderr\n%3").arg(R.Codigo).arg(R.Salida, R.Errores);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. The class has no members: a test
// that needs a server starts its own, with its own temporary files, so no test depends on what
// another one left behind. A QVERIFY or QCOMPARE that fails leaves its slot at once, so later
// lines may rely on the earlier checks.
class TstQivotest : public QObject {
    Q_OBJECT
private slots:
    void EjemploQuePasa();
    void EjemploQueFalla();
    void JUnitJsonYFiltro();
    void ValorQueNoLlega();
    void ServidorQueCalla();
    // Qt Test pairs this slot with Interrupcion by its _data suffix and runs Interrupcion once for
    // each row it adds.
    void Interrupcion_data();
    void Interrupcion();
    void ErroresAntesDeEnlazar();
    void SinServidor();
    void Espanol();
    void PuntosDelMapaQueLaTarjetaNoTiene();
    void CambiosDeUnaRafaga();
    void MuchosEscenariosSinEspera();
    void TextosRarosEnLosInformes();
    void PrimerPasoComoLosDemas();
};

void TstQivotest::EjemploQuePasa() {
    TProcesoSim sim;
    QVERIFY2(ArrancaSim(sim), qPrintable(sim.Salida));
    const TRun r =
        Corre({QStringLiteral("--server"), Servidor(sim), Ejemplos + QStringLiteral("/autopilot-pass.qt")});
    QCOMPARE(r.Codigo, 0);
    const QStringList lineas = r.Salida.split(u'\n', Qt::SkipEmptyParts);
    // A scenario that passes prints nothing, so a good run leaves just the summary line.
    QCOMPARE(lineas.size(), 1);
    // The time differs from run to run and is matched as a pattern, while the counts are exact.
    // The anchors at both ends keep extra text on the line from slipping through.
    QVERIFY2(QRegularExpression(
                 QStringLiteral("^4 passed, 0 failed in \\d+\\.\\d\\d s \\(scenarios: 4, steps: 13\\)$"))
                 .match(lineas[0])
                 .hasMatch(),
             qPrintable(Info(r)));
    QVERIFY2(r.Errores.isEmpty(), qPrintable(Info(r)));
    // The cards were stopped at the end.
    QVERIFY2(sim.Dice(QStringLiteral("VORDA 12 (IDX 1): the emulator ended the link")),
             qPrintable(sim.Salida));
    QVERIFY2(sim.Dice(QStringLiteral("Brovanta 900 (IDX 0): the emulator ended the link")),
             qPrintable(sim.Salida));
}

void TstQivotest::EjemploQueFalla() {
    TProcesoSim sim;
    QVERIFY2(ArrancaSim(sim), qPrintable(sim.Salida));
    const QString fichero = Ejemplos + QStringLiteral("/autopilot-fail.qt");
    const TRun r = Corre({QStringLiteral("--server"), Servidor(sim), fichero});
    QCOMPARE(r.Codigo, 1);
    const QStringList lineas = r.Salida.split(u'\n', Qt::SkipEmptyParts);
    // Two failure lines and the summary. The passing scenario has no line of its own and shows
    // only in the count, 1 passed and 2 failed.
    QCOMPARE(lineas.size(), 3);
    // The number after the file is the line of the step that failed, 16, not that of its scenario,
    // which the JUnit report gives as 14. The script label in brackets follows two blanks.
    QCOMPARE(lineas[0],
             fichero + QStringLiteral(":16: scenario \"HDG SEL lights its lamp\": Brovanta 900 output 12: "
                                      "expected on within 500 ms, last seen off  [mcp.txt:100 HDG_SEL_LED]"));
    // Digits 6-10 are five positions, so a blank display is quoted as five blanks. The expected 10
    // was given as a number and has no quotes, while the text last seen does.
    QCOMPARE(lineas[1],
             fichero +
                 QStringLiteral(":20: scenario \"altitude knob sets the altitude display\": Brovanta 900 "
                                "digits 6-10: expected 10 within 500 ms, last seen \"     \"  "
                                "[mcp.txt:49 ALT_DISPLAY]"));
    QVERIFY2(lineas[2].startsWith(QStringLiteral("1 passed, 2 failed in ")), qPrintable(Info(r)));
}

void TstQivotest::JUnitJsonYFiltro() {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Under Wine there is no Windows Python; the report's reading is checked on Linux.
    const bool sinPython = python.isEmpty() && qEnvironmentVariableIsSet("QIVO_BAJO_WINE");
    // Outside Wine a missing python3 fails the test; it is not skipped, so the report cannot go
    // unread without notice.
    QVERIFY2(!python.isEmpty() || sinPython,
             "python3 is needed to read the JUnit report with a standard XML parser");
    TProcesoSim sim;
    QVERIFY2(ArrancaSim(sim), qPrintable(sim.Salida));
    QTemporaryDir dir;
    const QString xml = dir.filePath(QStringLiteral("informe.xml"));
    const QString fallo = Ejemplos + QStringLiteral("/autopilot-fail.qt");
    const QString pasa = Ejemplos + QStringLiteral("/autopilot-pass.qt");
    const TRun r =
        Corre({QStringLiteral("--server"), Servidor(sim), QStringLiteral("--junit"), xml, pasa, fallo});
    // One failing file is enough for code 1, even though the file before it passes completely.
    QCOMPARE(r.Codigo, 1);

    // What a CI server reads of it.
    if (sinPython) {
        qInfo("Skipped under Wine: reading the JUnit report back with Python");
        QVERIFY(QFile::exists(xml));
    } else {
        QProcess py;
        // The script prints the report as flat lines that can be compared one by one. It cuts the
        // suite name to the file name, so the examples' directory does not matter, and keeps the
        // part of a failure message between the first and the second ": ", such as "Brovanta 900
        // output 12". With -c, sys.argv[1] is the first argument after the script, here the XML
        // path.
        py.start(python, {QStringLiteral("-c"), QStringLiteral(R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
print(root.tag, root.get('tests'), root.get('failures'), root.get('errors'))
for s in root.findall('testsuite'):
    print('suite', s.get('name').split('/')[-1], s.get('tests'), s.get('failures'))
    for c in s.findall('testcase'):
        f = c.find('failure')
        print('case', c.get('classname'), '|', c.get('name'), '|', c.get('line'), '|',
              'failure ' + f.get('message').split(': ')[1] if f is not None else 'ok')
)"),
                          xml});
        QVERIFY(py.waitForFinished(30000));
        // A report that is not well-formed makes the parser raise an exception, and Python then
        // ends with a code other than 0.
        QCOMPARE(py.exitCode(), 0);
        const QStringList leido =
            QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // The totals add up over both files: 4 + 3 = 7 tests, 0 + 2 = 2 failures and no errors.
        // The number in a case line is the line of the scenario, and the class name is the file
        // name without ".qt".
        const QStringList esperado = {
            QStringLiteral("testsuites 7 2 0"),
            QStringLiteral("suite autopilot-pass.qt 4 0"),
            QStringLiteral("case autopilot-pass | N1 switch lights N1_LED | 8 | ok"),
            QStringLiteral("case autopilot-pass | speed knob counts on the speed display | 14 | ok"),
            QStringLiteral("case autopilot-pass | a lamp nobody switches stays dark | 20 | ok"),
            QStringLiteral("case autopilot-pass | VORDA loop-back | 23 | ok"),
            QStringLiteral("suite autopilot-fail.qt 3 2"),
            QStringLiteral("case autopilot-fail | N1 switch lights N1_LED | 9 | ok"),
            QStringLiteral(
                "case autopilot-fail | HDG SEL lights its lamp | 14 | failure Brovanta 900 output 12"),
            QStringLiteral("case autopilot-fail | altitude knob sets the altitude display | 18 | failure "
                           "Brovanta 900 digits 6-10"),
        };
        QCOMPARE(leido, esperado);
    }

    // JSON on standard output, only the scenarios the filter names.
    const TRun j = Corre({QStringLiteral("--server"), Servidor(sim), QStringLiteral("--json"),
                          QStringLiteral("--filter"), QStringLiteral("hdg sel"), fallo});
    // The filter "hdg sel" finds "HDG SEL lights its lamp", so upper and lower case do not matter.
    // The exit code then follows from the chosen scenarios alone.
    QCOMPARE(j.Codigo, 1);
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(j.Salida.toUtf8(), &error).object();
    // The whole standard output has to be one JSON document. A summary or failure line mixed into
    // it would make the parser report an error here.
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(Info(j)));
    QCOMPARE(o[QLatin1String("exit")].toInt(), 1);
    QCOMPARE(o[QLatin1String("passed")].toInt(), 0);
    QCOMPARE(o[QLatin1String("failed")].toInt(), 1);
    const QJsonArray esc = o[QLatin1String("scenarios")].toArray();
    QCOMPARE(esc.size(), 1);
    const QJsonObject f = esc[0].toObject()[QLatin1String("failures")].toArray()[0].toObject();
    // JSON gives in separate fields what the text report joins in one line: the step's line, what
    // was expected, what was seen and the script label without its brackets.
    QCOMPARE(f[QLatin1String("line")].toInt(), 16);
    QCOMPARE(f[QLatin1String("expected")].toString(), QStringLiteral("on within 500 ms"));
    QCOMPARE(f[QLatin1String("seen")].toString(), QStringLiteral("off"));
    QCOMPARE(f[QLatin1String("label")].toString(), QStringLiteral("mcp.txt:100 HDG_SEL_LED"));

    const TRun solo = Corre(
        {QStringLiteral("--server"), Servidor(sim), QStringLiteral("--filter"), QStringLiteral("N1"), fallo});
    // The same file that fails as a whole gives 0 here, because "N1" picks its one passing
    // scenario and the other two do not count.
    QCOMPARE(solo.Codigo, 0);
    QVERIFY2(solo.Salida.startsWith(QStringLiteral("1 passed, 0 failed in ")), qPrintable(Info(solo)));
    const TRun nada = Corre({QStringLiteral("--server"), Servidor(sim), QStringLiteral("--filter"),
                             QStringLiteral("zzz"), fallo});
    // A filter that matches nothing gives code 2, so a mistyped name cannot look like a run in
    // which everything passed.
    QCOMPARE(nada.Codigo, 2);
    QCOMPARE(nada.Errores.trimmed(), QStringLiteral("qivotest: no scenario name contains \"zzz\""));
}

// A server that lives (it pings) but sends no value: at the deadline it may have been quiet for
// a while, and the failure is reported once it answers the question whether it is still there.
void TstQivotest::ValorQueNoLlega() {
    TProcesoSim sim;
    // With --no-loopback, setting input 20 brings no change of output 20, so the expect step can
    // only run into its deadline. No map is given either, which is why the expected message ends
    // without a script label.
    QVERIFY2(sim.Arranca(QStringLiteral(QIVOSIM),
                         {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--no-loopback")}),
             qPrintable(sim.Salida));
    QTemporaryDir dir;
    const QString f = Fichero(dir, QStringLiteral("quiet.qt"),
                              QStringLiteral("cards: VORDA 12\n"
                                             "scenario \"no loop-back\"\n"
                                             "  set VORDA 12 input 20 on\n"
                                             "  expect VORDA 12 output 20 on within 1500 ms\n"
                                             "scenario \"next\"\n"
                                             "  wait 1 ms\n"));
    const TRun r = Corre({QStringLiteral("--server"), Servidor(sim), f});
    QCOMPARE(r.Codigo, 1);
    const QStringList lineas = r.Salida.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lineas.size(), 2);
    // The step says 1500 ms and the message says 1.5 s: the time is written anew and not copied
    // from the file. Shorter times such as 500 ms stay in milliseconds.
    QCOMPARE(
        lineas[0],
        f + QStringLiteral(":4: scenario \"no loop-back\": VORDA 12 output 20: expected on within 1.5 s, "
                           "last seen off"));
    QVERIFY2(lineas[1].startsWith(QStringLiteral("1 passed, 1 failed in ")), qPrintable(Info(r)));
}

// Pausing the server with SIGSTOP leaves its process and its socket in place but lets nothing
// answer. That is a different case from a port with no server, which SinServidor covers.
void TstQivotest::ServidorQueCalla() {
#ifndef Q_OS_UNIX
    QSKIP("pausing the server from outside needs SIGSTOP, which this system does not have");
#else
    TProcesoSim sim;
    QVERIFY2(ArrancaSim(sim), qPrintable(sim.Salida));
    QTemporaryDir dir;
    const QString f = Fichero(dir, QStringLiteral("silent.qt"),
                              QStringLiteral("cards: VORDA 12 idx 1\n"
                                             "scenario \"server goes quiet\"\n"
                                             "  set VORDA 12 input 20 on\n"
                                             "  expect VORDA 12 output 20 on within 5 s\n"
                                             "  wait 2 s\n"
                                             "  set VORDA 12 input 21 on\n"
                                             "  expect VORDA 12 output 21 on within 1 s\n"
                                             "scenario \"never runs\"\n"
                                             "  wait 1 ms\n"));
    QProcess p;
    const QString xml = dir.filePath(QStringLiteral("r.xml"));
    Empieza(p, {QStringLiteral("--server"), Servidor(sim), QStringLiteral("--junit"), xml, f});
    // The pause has to come after the first input has reached the server. Earlier, the run could
    // stop while still connecting, and the line and the counts checked below would be different.
    QVERIFY2(sim.Dice(QStringLiteral("input 20 on")), qPrintable(sim.Salida));
    ::kill(pid_t(sim.P.processId()), SIGSTOP);
    // The result is kept and checked only after SIGCONT. QVERIFY leaves the function when it
    // fails, and the server would then stay stopped while sim is being destroyed.
    const bool acabo = p.waitForFinished(30000);
    ::kill(pid_t(sim.P.processId()), SIGCONT);
    QVERIFY(acabo);
    const TRun r{p.exitCode(), Texto(p.readAllStandardOutput()), Texto(p.readAllStandardError())};
    QCOMPARE(r.Codigo, 2);
    QCOMPARE(
        r.Errores.trimmed(),
        QStringLiteral("qivotest: QIVO at 127.0.0.1:%1 stopped answering (nothing heard for 5 s) at %2:7")
            .arg(sim.Puerto)
            .arg(f));
    // The step that timed out while the server was silent is not reported as a wrong value.
    QVERIFY2(!r.Salida.contains(QStringLiteral("last seen")), qPrintable(Info(r)));
    // The scenario under way when the server went silent counts as failed, and the one that had
    // not begun counts as not run, so the two scenarios of the file are both accounted for.
    QVERIFY2(r.Salida.startsWith(QStringLiteral("0 passed, 1 failed, 1 not run in ")), qPrintable(Info(r)));
    QFile junit(xml);
    QVERIFY(junit.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(junit.readAll());
    // In JUnit an error is a test that could not be completed, as opposed to a failure, which is a
    // wrong result. The scenario that never began is marked as skipped.
    QVERIFY2(texto.contains(QStringLiteral("<error message=\"QIVO at")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("<skipped/>")), qPrintable(texto));
#endif
}

void TstQivotest::Interrupcion_data() {
    // The names and types of the columns must match the QFETCH lines in Interrupcion exactly, or
    // the fetch fails at run time.
    QTest::addColumn<int>("senal");
    QTest::addColumn<QString>("momento");
    // Ctrl+C in the middle of a scenario; a stop by the system right after the server linked
    // the cards, while the script map may still be on its way.
    QTest::newRow("SIGINT while a step waits") << int(SIGINT) << QStringLiteral("input 20 on");
    QTest::newRow("SIGTERM right after linking") << int(SIGTERM) << QStringLiteral("Linked VORDA 12");
}

void TstQivotest::Interrupcion() {
    QFETCH(int, senal);
    QFETCH(QString, momento);
#ifndef Q_OS_UNIX
    // A polite stop from another program (what QProcess::terminate posts) takes the same road as
    // Ctrl+Break and the console's close button; Ctrl+C itself needs the test's own console.
    if (senal == SIGINT)
        QSKIP("a test cannot send Ctrl+C to a child of its own without sharing its console here");
#endif
    TProcesoSim sim;
    QVERIFY2(ArrancaSim(sim), qPrintable(sim.Salida));
    QTemporaryDir dir;
    // The 60 s wait is far longer than the 15 s allowed for the process to end below, so a run
    // that ends in time was ended by the signal and not by reaching the end of its file.
    const QString f = Fichero(dir, QStringLiteral("long.qt"),
                              QStringLiteral("cards: VORDA 12 idx 1\n"
                                             "scenario \"long\"\n"
                                             "  set VORDA 12 input 20 on\n"
                                             "  wait 60 s\n"));
    QProcess p;
    Empieza(p, {QStringLiteral("--server"), Servidor(sim), f});
    QVERIFY2(sim.Dice(momento), qPrintable(sim.Salida));
#ifdef Q_OS_UNIX
    ::kill(pid_t(p.processId()), senal);
#else
    p.terminate();
#endif
    QVERIFY(p.waitForFinished(15000));
    // 130 is 128 + 2, the shell's usual code for a program ended by SIGINT. The SIGTERM row
    // expects the same value, not the 143 that the convention would give.
    QCOMPARE(p.exitCode(), 130);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("qivotest: interrupted")));
    QVERIFY2(sim.Dice(QStringLiteral("VORDA 12 (IDX 1): the emulator ended the link")),
             qPrintable(sim.Salida));
}

void TstQivotest::ErroresAntesDeEnlazar() {
    TProcesoSim sim;
    QVERIFY2(ArrancaSim(sim), qPrintable(sim.Salida));
    QTemporaryDir dir;
    // The good file comes first on the command line. If files were read and run one at a time,
    // this one would link its card before the error in the second was found.
    const QString bueno = Fichero(dir, QStringLiteral("good.qt"),
                                  QStringLiteral("cards: VORDA 12\nscenario \"a\"\n  wait 1 ms\n"));
    const QString malo =
        Fichero(dir, QStringLiteral("bad.qt"),
                QStringLiteral("cards: VORDA 12\nscenario \"a\"\n  set VORDA 12 input 20 maybe\n"));
    // A bad second file stops the run before the first one links anything.
    const TRun r = Corre({QStringLiteral("--server"), Servidor(sim), bueno, malo});
    // The position in the message is line and column, both counted from 1. In the third line two
    // blanks and "set VORDA 12 input 20 " fill columns 1 to 24, so "maybe" starts at 25.
    QCOMPARE(r.Codigo, 2);
    QCOMPARE(r.Errores.trimmed(),
             QStringLiteral("qivotest: %1:3:25: expected on or off, found \"maybe\"").arg(malo));
    // Not even a summary is printed when the run stops before its first scenario.
    QVERIFY(r.Salida.isEmpty());
    const TRun falta =
        Corre({QStringLiteral("--server"), Servidor(sim), dir.filePath(QStringLiteral("missing.qt"))});
    QCOMPARE(falta.Codigo, 2);
    QVERIFY2(
        falta.Errores.startsWith(
            QStringLiteral("qivotest: %1: cannot be read").arg(dir.filePath(QStringLiteral("missing.qt")))),
        qPrintable(Info(falta)));
    const TRun ninguno = Corre({});
    QCOMPARE(ninguno.Codigo, 2);
    // That something did not happen can only be checked after giving it time to show. The pause
    // lets a late message arrive, and Lee is called before Salida is searched. All three runs
    // above are covered by this one check.
    QTest::qWait(300);
    sim.Lee();
    QVERIFY2(!sim.Salida.contains(QStringLiteral("talks to us")), qPrintable(sim.Salida));
}

void TstQivotest::SinServidor() {
    QTemporaryDir dir;
    const QString f = Fichero(dir, QStringLiteral("a.qt"),
                              QStringLiteral("cards: VORDA 12\nscenario \"a\"\n  wait 1 ms\n"));
    const QString donde = QStringLiteral("127.0.0.1:%1").arg(PuertoLibre());
    const TRun r = Corre({QStringLiteral("--server"), donde, f});
    QCOMPARE(r.Codigo, 2);
    QVERIFY2(r.Errores.contains(QStringLiteral("qivotest: QIVO at %1 does not answer").arg(donde)),
             qPrintable(Info(r)));
    // The ending .invalid is reserved and never resolves, so this tests a name that cannot be
    // found, which has its own message, apart from an address that does not answer.
    const TRun nombre = Corre({QStringLiteral("--server"), QStringLiteral("no-such-host.invalid"), f});
    QCOMPARE(nombre.Codigo, 2);
    // Only the first line of the errors is compared, so more text may follow it.
    QCOMPARE(nombre.Errores.section(u'\n', 0, 0),
             QStringLiteral("qivotest: QIVO server \"no-such-host.invalid\" not found"));
}

void TstQivotest::Espanol() {
    TProcesoSim sim;
    QVERIFY2(ArrancaSim(sim), qPrintable(sim.Salida));
    const QString fichero = Ejemplos + QStringLiteral("/autopilot-fail.qt");
    const TRun r = Corre({QStringLiteral("--server"), Servidor(sim), QStringLiteral("--filter"),
                          QStringLiteral("HDG"), fichero},
                         QStringLiteral("es"));
    QCOMPARE(r.Codigo, 1);
    const QStringList lineas = r.Salida.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lineas.size(), 2);
    // Only the program's own words are translated. The scenario name, the script label, the values
    // on and off and the word output stay as they are in English.
    QCOMPARE(lineas[0],
             fichero + QStringLiteral(
                           ":16: escenario \"HDG SEL lights its lamp\": Brovanta 900 output 12: "
                           "se esperaba on en 500 ms, último valor visto off  [mcp.txt:100 HDG_SEL_LED]"));
    QVERIFY2(lineas[1].startsWith(QStringLiteral("0 correctos, 1 fallidos en ")), qPrintable(Info(r)));
    QTemporaryDir dir;
    const QString malo = Fichero(dir, QStringLiteral("bad.qt"),
                                 QStringLiteral("cards: VORDA 12\nscenario \"a\"\n  wait soon\n"));
    // No server is given: the file is read first, and its error ends the run. "soon" starts at
    // column 8, after two blanks, "wait" and one more blank.
    const TRun m = Corre({malo}, QStringLiteral("es"));
    QCOMPARE(m.Codigo, 2);
    QCOMPARE(m.Errores.trimmed(),
             QStringLiteral("qivotest: %1:3:8: se esperaba un tiempo como 500 ms o 2 s, pero hay \"soon\"")
                 .arg(malo));
}

// A map is a file like any other: a variable on a point the card lacks fails its step with the
// variable and its script label, and nothing is written to the card or sent to the server.
void TstQivotest::PuntosDelMapaQueLaTarjetaNoTiene() {
    QTemporaryDir dir;
    QFile muestra(QStringLiteral(QIVO_MAPA_MUESTRA));
    QVERIFY(muestra.open(QIODevice::ReadOnly));
    QString mapa = QString::fromUtf8(muestra.readAll());
    // The sample map declares 65 variables. Seven are added below, 0066 to 0072, so the declared
    // count has to become 72.
    mapa.replace(QStringLiteral("variables;65"), QStringLiteral("variables;72"));
    // The third field, 200 to 206, comes back as the line number in the script label, as in
    // mcp.txt:200. The display's 60x8 means eight digits from 60 on, which the message gives as
    // digits 60-67.
    const QString extra = QStringLiteral("0066;1;200;;0066;FAR_SW;BRIXEL_SW;0;300;;;\n"
                                         "0067;1;201;;0067;FARTHER_SW;BRIXEL_SW;0;5000;;;\n"
                                         "0068;1;202;;0068;FAR_LED;BRIXEL_OUT;0;600;;;\n"
                                         "0069;1;203;;0069;FAR_DISPLAY;BRIXEL_DISPLAY;0;60x8;;;\n"
                                         "0070;1;204;;0070;EDGE_KNOB;BRIXEL_ENCODER;0;71;;;2\n"
                                         "0071;1;205;;0071;FAR_POT;BRIXEL_ANALOGIC;0;9;;;\n"
                                         "0072;1;206;;0072;FAR_SERVO;BRIXEL_SERVO;0;9;;;\n");
    // The new lines go in just before the [AVISOS] header. This relies on an empty line ahead of
    // that header in the sample; without one, the first new variable would be joined to the end of
    // the last old one.
    mapa.replace(QStringLiteral("\n[AVISOS]"), extra + QStringLiteral("\n[AVISOS]"));
    const QString rutaMapa = Fichero(dir, QStringLiteral("far.map"), mapa);
    TProcesoSim sim;
    // Only the server is given the changed map. qivotest has no option for it here and gets the
    // variables and labels through its link.
    QVERIFY2(sim.Arranca(QStringLiteral(QIVOSIM),
                         {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--map"), rutaMapa,
                          QStringLiteral("--no-lamp-test")}),
             qPrintable(sim.Salida));
    // One scenario per step: a step that fails ends its scenario, the next one runs.
    const QStringList pasos = {
        QStringLiteral("set Brovanta 900 input FAR_SW on"),
        QStringLiteral("set input FARTHER_SW off"),
        QStringLiteral("expect Brovanta 900 input FAR_SW on"),
        QStringLiteral("expect output FAR_LED stays off for 100 ms"),
        QStringLiteral("expect digits FAR_DISPLAY \"8\""),
        QStringLiteral("turn encoder EDGE_KNOB by +3"),
        QStringLiteral("analog input FAR_POT to 9"),
        QStringLiteral("expect servo FAR_SERVO = 1"),
        QStringLiteral("set input BANK_20 on"),
    };
    QString texto = QStringLiteral("cards: Brovanta 900 idx 0\n");
    // The step text also serves as the scenario's name. A quote inside a quoted name is written
    // twice, so "8" becomes ""8"" in the name and stays as it is in the step.
    for (const QString& p : pasos)
        texto += QStringLiteral("scenario \"%1\"\n  %2\n")
                     .arg(QString(p).replace(u'"', QStringLiteral("\"\"")), p);
    const QString f = Fichero(dir, QStringLiteral("far.qt"), texto);
    const TRun r = Corre({QStringLiteral("--server"), Servidor(sim), f});
    QCOMPARE(r.Codigo, 1);
    const QString tarjeta = QStringLiteral("Brovanta 900 (IDX 0)");
    // There are eight messages for nine steps, since the last step is good and prints nothing.
    // FAR_SW appears twice because an expect on a missing point fails just as a set does. The %1
    // is filled with the card's name when the lines are compared.
    const QStringList esperado = {
        QStringLiteral("FAR_SW is input 300 in the script map, which %1 does not have  [mcp.txt:200 FAR_SW]"),
        QStringLiteral(
            "FARTHER_SW is input 5000 in the script map, which %1 does not have  [mcp.txt:201 FARTHER_SW]"),
        QStringLiteral("FAR_SW is input 300 in the script map, which %1 does not have  [mcp.txt:200 FAR_SW]"),
        QStringLiteral(
            "FAR_LED is output 600 in the script map, which %1 does not have  [mcp.txt:202 FAR_LED]"),
        QStringLiteral("FAR_DISPLAY is digits 60-67 in the script map, which %1 does not have  [mcp.txt:203 "
                       "FAR_DISPLAY]"),
        QStringLiteral(
            "EDGE_KNOB is encoder 71 in the script map, which %1 does not have  [mcp.txt:204 EDGE_KNOB]"),
        QStringLiteral(
            "FAR_POT is analog input 9 in the script map, which %1 does not have  [mcp.txt:205 FAR_POT]"),
        QStringLiteral(
            "FAR_SERVO is SSE 9 in the script map, which %1 does not have  [mcp.txt:206 FAR_SERVO]"),
    };
    const QStringList lineas = r.Salida.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lineas.size(), esperado.size() + 1);
    for (int i = 0; i < esperado.size(); ++i)
        QCOMPARE(lineas[i], QStringLiteral("%1:%2: scenario \"%3\": ").arg(f).arg(2 * i + 3).arg(pasos[i]) +
                                esperado[i].arg(tarjeta));
    QVERIFY2(lineas.last().startsWith(QStringLiteral("1 passed, 8 failed in ")), qPrintable(Info(r)));
    // Only the last, good step reached the server.
    QVERIFY2(sim.Dice(QStringLiteral("input 11 on")), qPrintable(sim.Salida));
    QVERIFY2(!sim.Salida.contains(QStringLiteral("input 300")) &&
                 !sim.Salida.contains(QStringLiteral("analog input 9")),
             qPrintable(sim.Salida));
}

// An output that goes off and on again while it has to stay on fails its step, even when both
// changes arrive together.
void TstQivotest::CambiosDeUnaRafaga() {
    TProcesoSim sim;
    QVERIFY2(ArrancaSim(sim), qPrintable(sim.Salida));
    QTemporaryDir dir;
    // The first expect allows 10 s for the lamp to come on, since the test switches it by hand.
    // The second starts when the first is met and needs 4 s without a change.
    const QString f = Fichero(dir, QStringLiteral("glitch.qt"),
                              QStringLiteral("cards: Brovanta 900 idx 0\n"
                                             "scenario \"a lamp that blinks once\"\n"
                                             "  expect Brovanta 900 output 19 on within 10 s\n"
                                             "  expect Brovanta 900 output 19 stays on for 4 s\n"));
    QProcess p;
    Empieza(p, {QStringLiteral("--server"), Servidor(sim), QStringLiteral("--verbose"), f});
    QByteArray registro;
    // Each read takes away what has arrived, and the awaited text may come in two pieces, so the
    // pieces are gathered in registro and the search runs over the whole. The --verbose option is
    // what makes qivotest log this line.
    QVERIFY2(
        QTest::qWaitFor(
            [&] { return (registro += p.readAllStandardError()).contains("running the scenarios"); }, 20000),
        registro.constData());
    sim.P.write("out 900 19 1\n");
    QVERIFY(sim.P.waitForBytesWritten(5000));
    // Waiting 1.5 s puts the blink inside the 4 s window: the lamp has been on long enough for the
    // first expect to pass, and the second has not finished yet.
    QTest::qWait(1500);
    // Both commands in one write: the stand-in sends the two datagrams back to back.
    sim.P.write("out 900 19 0\nout 900 19 1\n");
    QVERIFY(sim.P.waitForBytesWritten(5000));
    QVERIFY(p.waitForFinished(30000));
    const TRun r{p.exitCode(), Texto(p.readAllStandardOutput()), Texto(registro)};
    QCOMPARE(r.Codigo, 1);
    // The lamp ends up on, yet the message must say off. A run that looked only at the final value
    // after both changes would miss the blink and pass. The text stops at "after " because the
    // time that follows varies.
    QVERIFY2(r.Salida.contains(QStringLiteral(
                 ":4: scenario \"a lamp that blinks once\": Brovanta 900 output 19: expected to "
                 "stay on for 4 s, last seen off after ")),
             qPrintable(Info(r)));
}

// Scenarios that finish without waiting follow each other in a loop, whatever their number.
void TstQivotest::MuchosEscenariosSinEspera() {
    TProcesoSim sim;
    QVERIFY2(ArrancaSim(sim), qPrintable(sim.Salida));
    QTemporaryDir dir;
    // If each scenario started the next by a nested call, the stack would grow with their number.
    // A count this high makes such a design crash instead of passing unnoticed.
    constexpr int Cuantos = 200000;
    QByteArray texto = "cards: VORDA 12 idx 1\n";
    // The longest scenario takes 50 bytes, 19 for its name line and 31 for its step, so 60 for
    // each covers the text in one allocation.
    texto.reserve(Cuantos * 60);
    // Input 20 is off in the reset state, so the step is met at once and the scenario ends without
    // going back to wait.
    for (int i = 0; i < Cuantos; ++i)
        texto += "scenario \"n" + QByteArray::number(i) + "\"\n  expect VORDA 12 input 20 off\n";
    const QString f = dir.filePath(QStringLiteral("many.qt"));
    QFile fichero(f);
    QVERIFY(fichero.open(QIODevice::WriteOnly));
    fichero.write(texto);
    // The file is closed before qivotest starts, since part of the text may still be in QFile's
    // buffer until then.
    fichero.close();
    // Many scenarios under the sanitizers on a busy machine: a generous limit, it is no timing.
    const TRun r = Corre({QStringLiteral("--server"), Servidor(sim), f}, QStringLiteral("en"), 600000);
    QCOMPARE(r.Codigo, 0);
    // If the run goes wrong, the report could hold a line for each scenario, so the text shown is
    // cut to 2000 characters.
    QVERIFY2(r.Salida.startsWith(QStringLiteral("200000 passed, 0 failed in ")),
             qPrintable(Info(r).left(2000)));
}

// A scenario name with control characters and a value from the server with one still give a
// JUnit report that reads, and the run keeps its exit status; messages quote the readable start.
void TstQivotest::TextosRarosEnLosInformes() {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    TProcesoSim sim;
    QVERIFY2(ArrancaSim(sim), qPrintable(sim.Salida));
    QTemporaryDir dir;
    // The name starts with 18 readable or control characters and goes on with 3000 letters, which
    // tests both the replacing of control characters and the shortening of long names.
    const QString nombre = QStringLiteral("bell\x07 escape\x1b[31m ") + QString(3000, u'n');
    const QString f = Fichero(dir, QStringLiteral("odd.qt"),
                              QStringLiteral("cards: Brovanta 900 idx 0\n"
                                             "scenario \"%1\"\n"
                                             "  expect Brovanta 900 servo 1 = 5 within 4 s\n")
                                  .arg(nombre));
    const QString xml = dir.filePath(QStringLiteral("odd.xml"));
    QProcess p;
    Empieza(p, {QStringLiteral("--server"), Servidor(sim), QStringLiteral("--junit"), xml, f});
    QVERIFY2(sim.Dice(QStringLiteral("Linked Brovanta 900")), qPrintable(sim.Salida));
    // The value must arrive while the expect is waiting. Half a second after the link leaves time
    // for the step to begin and is well inside its 4 s.
    QTest::qWait(500);
    // DEL and STX: control characters that are no blanks.
    sim.P.write("send SSE:900:1,x\x02y\x7f;\n");
    // A hex escape in C++ takes in every hex digit that follows it. In the value just written, y
    // and the semicolon end the two escapes; a letter from a to f in their place would become part
    // of the number.
    QVERIFY(sim.P.waitForBytesWritten(5000));
    QVERIFY(p.waitForFinished(30000));
    const TRun r{p.exitCode(), Texto(p.readAllStandardOutput()), Texto(p.readAllStandardError())};
    QCOMPARE(r.Codigo, 1);
    // A quoted name is cut after 60 characters and an ellipsis is added. "bell? escape?[31m "
    // takes 18 of them, with a question mark for each control character, which leaves 42 for the
    // letter n.
    const QString cita = QStringLiteral("bell? escape?[31m ") + QString(60 - 18, u'n') + QChar(0x2026);
    QVERIFY2(r.Salida.contains(
                 QStringLiteral(":3: scenario \"%1\": Brovanta 900 SSE 1: expected 5 within 4 s, last seen "
                                "\"x?y?\"\n")
                     .arg(cita)),
             qPrintable(Info(r)));
    QVERIFY2(r.Errores.isEmpty(), qPrintable(Info(r)));
    // Without Python this test still checks that the report exists and then ends as passed,
    // whereas JUnitJsonYFiltro fails for lack of Python outside Wine.
    if (python.isEmpty()) {
        qInfo("Skipped without Python: reading the JUnit report back with a standard XML parser");
        QVERIFY(QFile::exists(xml));
        return;
    }
    QProcess py;
    // The script prints the first 18 characters of the name, the part before the long run of n.
    // The unicode_escape step turns them into plain ASCII, so the result does not depend on the
    // encoding of Python's output.
    py.start(python, {QStringLiteral("-c"), QStringLiteral(R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
c = root.find('testsuite').find('testcase')
print(root.get('tests'), root.get('failures'), c.get('name')[:18].encode('unicode_escape').decode())
)"),
                      xml});
    QVERIFY(py.waitForFinished(30000));
    QVERIFY2(py.exitCode() == 0, py.readAllStandardError().constData());
    // XML 1.0 does not allow the characters 0x07 and 0x1b even in escaped form, so the report has
    // U+FFFD in their place, where the messages have a question mark. The name's 18th character is
    // a blank, which trimmed removes.
    QCOMPARE(QString::fromUtf8(py.readAllStandardOutput()).trimmed(),
             QStringLiteral("1 1 bell\\ufffd escape\\ufffd[31m"));
}

// What the server has not sent yet is the card's reset state, and the run starts from what the
// server holds: a step gives the same result as the first step of a file and after "wait 1 s".
void TstQivotest::PrimerPasoComoLosDemas() {
    struct TFila {
        const char* Paso;
        const char* Falla; // the end of the failure's message; empty when the step passes
    };
    // The stand-in with the sample map sends every output off and the speed display (digits
    // 0-2) as "  0" after the link; it sends no servo value.
    const TFila filas[] = {
        {"expect Brovanta 900 output 18 stays off for 300 ms", ""},
        {"expect Brovanta 900 output 18 off within 300 ms", ""},
        {"expect Brovanta 900 output 18 off after 300 ms", ""},
        {"expect Brovanta 900 output 18 on within 300 ms", "expected on within 300 ms, last seen off"},
        {"expect Brovanta 900 output 18 on after 300 ms", "expected on after 300 ms, last seen off"},
        {"expect Brovanta 900 digits 0-2 stays \"  0\" for 300 ms", ""},
        {"expect Brovanta 900 digits 6-10 \"     \" within 300 ms", ""},
        {"expect Brovanta 900 digits 0-2 = 0 after 300 ms", ""},
        {"expect Brovanta 900 digits 0-2 \"  5\" within 300 ms",
         "expected \"  5\" within 300 ms, last seen \"  0\""},
        {"expect Brovanta 900 servo 1 stays 0 for 300 ms", ""},
        {"expect Brovanta 900 servo 1 = 0 within 300 ms", ""},
        {"expect Brovanta 900 servo 1 = 0 after 300 ms", ""},
        {"expect Brovanta 900 servo 1 = 5 within 300 ms", "expected 5 within 300 ms, last seen \"0\""},
    };
    TProcesoSim sim;
    QVERIFY2(ArrancaSim(sim), qPrintable(sim.Salida));
    QTemporaryDir dir;
    // Scenario name -> the failure's message, empty for a pass.
    const auto resultados = [&](const QString& Texto) {
        const QString f = Fichero(dir, QStringLiteral("first.qt"), Texto);
        const TRun r = Corre({QStringLiteral("--server"), Servidor(sim), QStringLiteral("--json"), f});
        QMap<QString, QString> m;
        for (const QJsonValue& e :
             QJsonDocument::fromJson(r.Salida.toUtf8()).object()[QLatin1String("scenarios")].toArray()) {
            const QJsonObject o = e.toObject();
            const QJsonArray fallos = o[QLatin1String("failures")].toArray();
            // Only the first failure is kept, which is enough because the scenarios here have a
            // single step.
            m[o[QLatin1String("name")].toString()] =
                fallos.isEmpty() ? QString() : fallos[0].toObject()[QLatin1String("message")].toString();
        }
        // Output that is not JSON gives an empty object and so no scenarios. The full output then
        // goes in under "?", a name no step uses, to be shown by the check further down.
        if (m.isEmpty()) m[QStringLiteral("?")] = Info(r);
        return m;
    };
    const QString cabeza = QStringLiteral("cards: Brovanta 900 idx 0, VORDA 12 idx 1\n");
    // The first scenario does nothing but wait 1 s, so by the time the others run, the server's
    // values have had time to arrive. The 13 rows follow it in the same file and share one run.
    QString despues = cabeza + QStringLiteral("scenario \"wait\"\n  wait 1 s\n");
    for (const TFila& f : filas) {
        const QString paso = QString::fromLatin1(f.Paso);
        despues += QStringLiteral("scenario \"%1\"\n  %2\n")
                       .arg(QString(paso).replace(u'"', QStringLiteral("\"\"")), paso);
    }
    const QMap<QString, QString> tras = resultados(despues);
    for (const TFila& f : filas) {
        const QString paso = QString::fromLatin1(f.Paso);
        const QString nombre = QString(paso).replace(u'"', QStringLiteral("\"\""));
        // Here the row's step is the very first of a fresh run, with no wait before it, so the
        // loop starts qivotest once per row.
        const QMap<QString, QString> primero =
            resultados(cabeza + QStringLiteral("scenario \"%1\"\n  %2\n").arg(nombre, paso));
        // Reading a missing key gives an empty string, which would look like a step that passed,
        // so both maps must hold the step first. The lookup uses the step itself and not nombre,
        // because the doubled quotes come back single in the report.
        QVERIFY2(
            primero.contains(paso) && tras.contains(paso),
            qPrintable(paso + u'\n' + primero.value(QStringLiteral("?")) + tras.value(QStringLiteral("?"))));
        // The messages have to be equal in full. The check after it is still needed, since both
        // runs could agree on the same wrong result.
        QCOMPARE(primero[paso], tras[paso]);
        // An empty text starts with its ending zero, so this is true only for rows that must fail.
        // For those just the end of the message is given, hence contains.
        if (*f.Falla)
            QVERIFY2(primero[paso].contains(QLatin1String(f.Falla)), qPrintable(primero[paso]));
        else
            QVERIFY2(primero[paso].isEmpty(), qPrintable(paso + QStringLiteral(": ") + primero[paso]));
    }
}

// The guiless main creates a QCoreApplication, which gives qWait its event loop and needs no
// display. The include after it brings in the meta-object code, required because the Q_OBJECT
// class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TstQivotest)
#include "tst_qivotest.moc"
