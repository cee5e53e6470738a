// A program asked to end from outside (SIGTERM on Linux, a posted WM_CLOSE on Windows: what
// QProcess::terminate, a service manager or "taskkill" send) runs its closing once and ends
// normally.
#include <QProcess>
#include <QTest>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {
// The top-level window of class QivoFinSesion that process `pid` owns, or null. EnumWindows
// lists top-level windows only: a message-only window would never be found, and never told
// that the session ends.
HWND VentanaFinSesion(qint64 pid) {
    struct TBusca {
        DWORD Pid;
        HWND H = nullptr;
    } b{DWORD(pid)};
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            auto* b = reinterpret_cast<TBusca*>(lp);
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            wchar_t clase[64] = {};
            GetClassNameW(h, clase, 63);
            if (pid == b->Pid && QString::fromWCharArray(clase) == QLatin1String("QivoFinSesion")) {
                b->H = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&b));
    return b.H;
}
} // namespace
#endif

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

#ifdef Q_OS_WIN
    // A console program is told of a logoff only through a top-level window: the probe's
    // hidden one lets the session end and, when it ends, the probe closes once and ends
    // normally before the answer goes back.
    void finDeSesionCierra() {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(QIVO_SONDA_CIERRE), {});
        QVERIFY(p.waitForStarted());
        QByteArray salida;
        QTRY_VERIFY_WITH_TIMEOUT((salida += p.readAll()).contains("listening"), 20000);
        HWND h = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((h = VentanaFinSesion(p.processId())) != nullptr, 10000);
        QVERIFY(!IsWindowVisible(h));
        DWORD_PTR r = 0;
        QVERIFY(SendMessageTimeoutW(h, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &r));
        QCOMPARE(r, DWORD_PTR(TRUE));
        salida += p.readAll();
        QVERIFY2(!salida.contains("closed"), salida.constData()); // asking is not ending
        SendMessageTimeoutW(h, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &r);
        QVERIFY2(p.waitForFinished(20000), salida.constData());
        salida += p.readAll();
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(salida.count("closed"), 1);
        QVERIFY2(salida.contains("end 0"), salida.constData());
    }
#endif
};

QTEST_GUILESS_MAIN(TstCierre)
#include "tst_cierre.moc"
