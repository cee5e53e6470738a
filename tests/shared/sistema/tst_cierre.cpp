// A program asked to end from outside (SIGTERM on Linux, a posted WM_CLOSE on Windows: what
// QProcess::terminate, a service manager or "taskkill" send) runs its closing once and ends
// normally.
#include <QProcess>
#include <QTest>

class TstCierre : public QObject {
    Q_OBJECT
private slots:
    void terminarCierraUnaVez() {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(QIVO_SONDA_CIERRE), {});
        QVERIFY(p.waitForStarted());
        QByteArray salida;
        QTRY_VERIFY_WITH_TIMEOUT((salida += p.readAll()).contains("listening"), 20000);
        p.terminate();
        QVERIFY2(p.waitForFinished(20000), salida.constData());
        salida += p.readAll();
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(salida.count("closed"), 1);
        QVERIFY2(salida.contains("end 0"), salida.constData());
    }
};

QTEST_GUILESS_MAIN(TstCierre)
#include "tst_cierre.moc"
