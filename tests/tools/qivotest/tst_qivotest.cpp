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

const QString Ejemplos = QStringLiteral(QIVO_EJEMPLOS);

struct TRun {
    int Codigo = -1;
    QString Salida;
    QString Errores;
};

// A qivosim with the sample map, no lamp test: outputs start as the loop-back sets them.
bool ArrancaSim(TProcesoSim& Sim) {
    return Sim.Arranca(QStringLiteral(QIVOSIM), {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--map"),
                                                 QStringLiteral(QIVO_MAPA_MUESTRA), QStringLiteral("--no-lamp-test")});
}

QString Servidor(const TProcesoSim& Sim) { return QStringLiteral("127.0.0.1:%1").arg(Sim.Puerto); }

void Empieza(QProcess& P, const QStringList& Args, const QString& Idioma = QStringLiteral("en")) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QIVO_LANG"), Idioma);
    P.setProcessEnvironment(env);
    P.start(QStringLiteral(QIVOTEST), Args);
}

TRun Corre(const QStringList& Args, const QString& Idioma = QStringLiteral("en")) {
    QProcess p;
    Empieza(p, Args, Idioma);
    TRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        r.Errores = QStringLiteral("(did not end)");
        return r;
    }
    r.Codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Lines end in CR LF on Windows.
    r.Salida = QString::fromUtf8(p.readAllStandardOutput()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    r.Errores = QString::fromUtf8(p.readAllStandardError()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return r;
}

QString Fichero(const QTemporaryDir& Dir, const QString& Nombre, const QString& Texto) {
    const QString ruta = Dir.filePath(Nombre);
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly)) f.write(Texto.toUtf8());
    return ruta;
}

QString Info(const TRun& R) {
    return QStringLiteral("exit %1\n--- stdout\n%2--- stderr\n%3").arg(R.Codigo).arg(R.Salida, R.Errores);
}

} // namespace

class TstQivotest : public QObject {
    Q_OBJECT
private slots:
    void EjemploQuePasa();
    void EjemploQueFalla();
    void JUnitJsonYFiltro();
    void ValorQueNoLlega();
    void ServidorQueCalla();
    void Interrupcion_data();
    void Interrupcion();
    void ErroresAntesDeEnlazar();
    void SinServidor();
    void Espanol();
};

void TstQivotest::EjemploQuePasa() {
    TProcesoSim sim;
    QVERIFY2(ArrancaSim(sim), qPrintable(sim.Salida));
    const TRun r = Corre({QStringLiteral("--server"), Servidor(sim), Ejemplos + QStringLiteral("/autopilot-pass.qt")});
    QCOMPARE(r.Codigo, 0);
    const QStringList lineas = r.Salida.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lineas.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^4 passed, 0 failed in \\d+\\.\\d\\d s \\(scenarios: 4, steps: 13\\)$"))
                 .match(lineas[0])
                 .hasMatch(),
             qPrintable(Info(r)));
    QVERIFY2(r.Errores.isEmpty(), qPrintable(Info(r)));
    // The cards were stopped at the end.
    QVERIFY2(sim.Dice(QStringLiteral("VORDA 12 (IDX 1): the emulator ended the link")), qPrintable(sim.Salida));
    QVERIFY2(sim.Dice(QStringLiteral("Brovanta 900 (IDX 0): the emulator ended the link")), qPrintable(sim.Salida));
}

void TstQivotest::EjemploQueFalla() {
    TProcesoSim sim;
    QVERIFY2(ArrancaSim(sim), qPrintable(sim.Salida));
    const QString fichero = Ejemplos + QStringLiteral("/autopilot-fail.qt");
    const TRun r = Corre({QStringLiteral("--server"), Servidor(sim), fichero});
    QCOMPARE(r.Codigo, 1);
    const QStringList lineas = r.Salida.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lineas.size(), 3);
    QCOMPARE(lineas[0], fichero + QStringLiteral(":16: scenario \"HDG SEL lights its lamp\": Brovanta 900 output 12: "
                                                 "expected on within 500 ms, last seen off  [mcp.txt:100 HDG_SEL_LED]"));
    QCOMPARE(lineas[1], fichero + QStringLiteral(":20: scenario \"altitude knob sets the altitude display\": Brovanta 900 "
                                                 "digits 6-10: expected 10 within 500 ms, last seen \"     \"  "
                                                 "[mcp.txt:49 ALT_DISPLAY]"));
    QVERIFY2(lineas[2].startsWith(QStringLiteral("1 passed, 2 failed in ")), qPrintable(Info(r)));
}

void TstQivotest::JUnitJsonYFiltro() {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Under Wine there is no Windows Python; the report's reading is checked on Linux.
    const bool sinPython = python.isEmpty() && qEnvironmentVariableIsSet("QIVO_BAJO_WINE");
    QVERIFY2(!python.isEmpty() || sinPython, "python3 is needed to read the JUnit report with a standard XML parser");
    TProcesoSim sim;
    QVERIFY2(ArrancaSim(sim), qPrintable(sim.Salida));
    QTemporaryDir dir;
    const QString xml = dir.filePath(QStringLiteral("informe.xml"));
    const QString fallo = Ejemplos + QStringLiteral("/autopilot-fail.qt");
    const QString pasa = Ejemplos + QStringLiteral("/autopilot-pass.qt");
    const TRun r = Corre({QStringLiteral("--server"), Servidor(sim), QStringLiteral("--junit"), xml, pasa, fallo});
    QCOMPARE(r.Codigo, 1);

    // What a CI server reads of it.
    if (sinPython) {
        qInfo("Skipped under Wine: reading the JUnit report back with Python");
        QVERIFY(QFile::exists(xml));
    } else {
        QProcess py;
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
)"), xml});
        QVERIFY(py.waitForFinished(30000));
        QCOMPARE(py.exitCode(), 0);
        const QStringList leido = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        const QStringList esperado = {
            QStringLiteral("testsuites 7 2 0"),
            QStringLiteral("suite autopilot-pass.qt 4 0"),
            QStringLiteral("case autopilot-pass | N1 switch lights N1_LED | 8 | ok"),
            QStringLiteral("case autopilot-pass | speed knob counts on the speed display | 14 | ok"),
            QStringLiteral("case autopilot-pass | a lamp nobody switches stays dark | 20 | ok"),
            QStringLiteral("case autopilot-pass | VORDA loop-back | 23 | ok"),
            QStringLiteral("suite autopilot-fail.qt 3 2"),
            QStringLiteral("case autopilot-fail | N1 switch lights N1_LED | 9 | ok"),
            QStringLiteral("case autopilot-fail | HDG SEL lights its lamp | 14 | failure Brovanta 900 output 12"),
            QStringLiteral("case autopilot-fail | altitude knob sets the altitude display | 18 | failure Brovanta 900 digits 6-10"),
        };
        QCOMPARE(leido, esperado);
    }

    // JSON on standard output, only the scenarios the filter names.
    const TRun j = Corre({QStringLiteral("--server"), Servidor(sim), QStringLiteral("--json"), QStringLiteral("--filter"),
                          QStringLiteral("hdg sel"), fallo});
    QCOMPARE(j.Codigo, 1);
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(j.Salida.toUtf8(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(Info(j)));
    QCOMPARE(o[QLatin1String("exit")].toInt(), 1);
    QCOMPARE(o[QLatin1String("passed")].toInt(), 0);
    QCOMPARE(o[QLatin1String("failed")].toInt(), 1);
    const QJsonArray esc = o[QLatin1String("scenarios")].toArray();
    QCOMPARE(esc.size(), 1);
    const QJsonObject f = esc[0].toObject()[QLatin1String("failures")].toArray()[0].toObject();
    QCOMPARE(f[QLatin1String("line")].toInt(), 16);
    QCOMPARE(f[QLatin1String("expected")].toString(), QStringLiteral("on within 500 ms"));
    QCOMPARE(f[QLatin1String("seen")].toString(), QStringLiteral("off"));
    QCOMPARE(f[QLatin1String("label")].toString(), QStringLiteral("mcp.txt:100 HDG_SEL_LED"));

    const TRun solo = Corre({QStringLiteral("--server"), Servidor(sim), QStringLiteral("--filter"), QStringLiteral("N1"), fallo});
    QCOMPARE(solo.Codigo, 0);
    QVERIFY2(solo.Salida.startsWith(QStringLiteral("1 passed, 0 failed in ")), qPrintable(Info(solo)));
    const TRun nada = Corre({QStringLiteral("--server"), Servidor(sim), QStringLiteral("--filter"), QStringLiteral("zzz"), fallo});
    QCOMPARE(nada.Codigo, 2);
    QCOMPARE(nada.Errores.trimmed(), QStringLiteral("qivotest: no scenario name contains \"zzz\""));
}

// A server that lives (it pings) but sends no value: at the deadline it may have been quiet for
// a while, and the failure is reported once it answers the question whether it is still there.
void TstQivotest::ValorQueNoLlega() {
    TProcesoSim sim;
    QVERIFY2(sim.Arranca(QStringLiteral(QIVOSIM), {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--no-loopback")}),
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
    QCOMPARE(lineas[0], f + QStringLiteral(":4: scenario \"no loop-back\": VORDA 12 output 20: expected on within 1.5 s, "
                                           "last seen nothing (QIVO sent no value)"));
    QVERIFY2(lineas[1].startsWith(QStringLiteral("1 passed, 1 failed in ")), qPrintable(Info(r)));
}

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
    QVERIFY2(sim.Dice(QStringLiteral("input 20 on")), qPrintable(sim.Salida));
    ::kill(pid_t(sim.P.processId()), SIGSTOP);
    const bool acabo = p.waitForFinished(30000);
    ::kill(pid_t(sim.P.processId()), SIGCONT);
    QVERIFY(acabo);
    const TRun r{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    QCOMPARE(r.Codigo, 2);
    QCOMPARE(r.Errores.trimmed(),
             QStringLiteral("qivotest: QIVO at 127.0.0.1:%1 stopped answering (nothing heard for 5 s) at %2:7")
                 .arg(sim.Puerto)
                 .arg(f));
    // The step that timed out while the server was silent is not reported as a wrong value.
    QVERIFY2(!r.Salida.contains(QStringLiteral("last seen")), qPrintable(Info(r)));
    QVERIFY2(r.Salida.startsWith(QStringLiteral("0 passed, 1 failed, 1 not run in ")), qPrintable(Info(r)));
    QFile junit(xml);
    QVERIFY(junit.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(junit.readAll());
    QVERIFY2(texto.contains(QStringLiteral("<error message=\"QIVO at")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("<skipped/>")), qPrintable(texto));
#endif
}

void TstQivotest::Interrupcion_data() {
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
    Q_UNUSED(senal);
    QSKIP("a test cannot send Ctrl+C to a child of its own without sharing its console here");
#else
    TProcesoSim sim;
    QVERIFY2(ArrancaSim(sim), qPrintable(sim.Salida));
    QTemporaryDir dir;
    const QString f = Fichero(dir, QStringLiteral("long.qt"),
                              QStringLiteral("cards: VORDA 12 idx 1\n"
                                             "scenario \"long\"\n"
                                             "  set VORDA 12 input 20 on\n"
                                             "  wait 60 s\n"));
    QProcess p;
    Empieza(p, {QStringLiteral("--server"), Servidor(sim), f});
    QVERIFY2(sim.Dice(momento), qPrintable(sim.Salida));
    ::kill(pid_t(p.processId()), senal);
    QVERIFY(p.waitForFinished(15000));
    QCOMPARE(p.exitCode(), 130);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("qivotest: interrupted")));
    QVERIFY2(sim.Dice(QStringLiteral("VORDA 12 (IDX 1): the emulator ended the link")), qPrintable(sim.Salida));
#endif
}

void TstQivotest::ErroresAntesDeEnlazar() {
    TProcesoSim sim;
    QVERIFY2(ArrancaSim(sim), qPrintable(sim.Salida));
    QTemporaryDir dir;
    const QString bueno = Fichero(dir, QStringLiteral("good.qt"), QStringLiteral("cards: VORDA 12\nscenario \"a\"\n  wait 1 ms\n"));
    const QString malo = Fichero(dir, QStringLiteral("bad.qt"),
                                 QStringLiteral("cards: VORDA 12\nscenario \"a\"\n  set VORDA 12 input 20 maybe\n"));
    // A bad second file stops the run before the first one links anything.
    const TRun r = Corre({QStringLiteral("--server"), Servidor(sim), bueno, malo});
    QCOMPARE(r.Codigo, 2);
    QCOMPARE(r.Errores.trimmed(), QStringLiteral("qivotest: %1:3:25: expected on or off, found \"maybe\"").arg(malo));
    QVERIFY(r.Salida.isEmpty());
    const TRun falta = Corre({QStringLiteral("--server"), Servidor(sim), dir.filePath(QStringLiteral("missing.qt"))});
    QCOMPARE(falta.Codigo, 2);
    QVERIFY2(falta.Errores.startsWith(QStringLiteral("qivotest: %1: cannot be read").arg(dir.filePath(QStringLiteral("missing.qt")))),
             qPrintable(Info(falta)));
    const TRun ninguno = Corre({});
    QCOMPARE(ninguno.Codigo, 2);
    QTest::qWait(300);
    sim.Lee();
    QVERIFY2(!sim.Salida.contains(QStringLiteral("talks to us")), qPrintable(sim.Salida));
}

void TstQivotest::SinServidor() {
    QTemporaryDir dir;
    const QString f = Fichero(dir, QStringLiteral("a.qt"), QStringLiteral("cards: VORDA 12\nscenario \"a\"\n  wait 1 ms\n"));
    const QString donde = QStringLiteral("127.0.0.1:%1").arg(PuertoLibre());
    const TRun r = Corre({QStringLiteral("--server"), donde, f});
    QCOMPARE(r.Codigo, 2);
    QVERIFY2(r.Errores.contains(QStringLiteral("qivotest: QIVO at %1 does not answer").arg(donde)), qPrintable(Info(r)));
    const TRun nombre = Corre({QStringLiteral("--server"), QStringLiteral("no-such-host.invalid"), f});
    QCOMPARE(nombre.Codigo, 2);
    QCOMPARE(nombre.Errores.section(u'\n', 0, 0), QStringLiteral("qivotest: QIVO server \"no-such-host.invalid\" not found"));
}

void TstQivotest::Espanol() {
    TProcesoSim sim;
    QVERIFY2(ArrancaSim(sim), qPrintable(sim.Salida));
    const QString fichero = Ejemplos + QStringLiteral("/autopilot-fail.qt");
    const TRun r = Corre({QStringLiteral("--server"), Servidor(sim), QStringLiteral("--filter"), QStringLiteral("HDG"), fichero},
                         QStringLiteral("es"));
    QCOMPARE(r.Codigo, 1);
    const QStringList lineas = r.Salida.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lineas.size(), 2);
    QCOMPARE(lineas[0], fichero + QStringLiteral(":16: escenario \"HDG SEL lights its lamp\": Brovanta 900 output 12: "
                                                 "se esperaba on en 500 ms, último valor visto off  [mcp.txt:100 HDG_SEL_LED]"));
    QVERIFY2(lineas[1].startsWith(QStringLiteral("0 correctos, 1 fallidos en ")), qPrintable(Info(r)));
    QTemporaryDir dir;
    const QString malo = Fichero(dir, QStringLiteral("bad.qt"), QStringLiteral("cards: VORDA 12\nscenario \"a\"\n  wait soon\n"));
    const TRun m = Corre({malo}, QStringLiteral("es"));
    QCOMPARE(m.Codigo, 2);
    QCOMPARE(m.Errores.trimmed(),
             QStringLiteral("qivotest: %1:3:8: se esperaba un tiempo como 500 ms o 2 s, pero hay \"soon\"").arg(malo));
}

QTEST_GUILESS_MAIN(TstQivotest)
#include "tst_qivotest.moc"
