// The Windows writer of output reports, on the ends of named pipes nobody reads: its writes stay
// with the system, as on a card that stopped taking reports.
#include "uUsbHidWin.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>
#include <vector>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

class TstEscritorWin : public QObject {
    Q_OBJECT
private slots:
    // Writers whose write the system still holds go without waiting for it, all of them
    // within a second together, also when the cancellation is ignored; what each write
    // still holds is freed once the system lets it go.
    void sinEsperarAlCerrar_data() {
        QTest::addColumn<bool>("cancelable");
        QTest::newRow("cancellation ends the write") << true;
        QTest::newRow("cancellation ignored") << false;
    }
    void sinEsperarAlCerrar() {
#ifndef Q_OS_WIN
        QSKIP("overlapped writes are Windows' own");
#else
        QFETCH(bool, cancelable);
        constexpr int N = 4;
        std::vector<HANDLE> servidores;
        std::vector<std::unique_ptr<TEscritorHid>> escritores;
        // Far more than a pipe's buffer: the write can only end when the other end reads.
        const QByteArray grande(1 << 20, 'x');
        for (int i = 0; i < N; ++i) {
            const std::wstring nombre = QStringLiteral("\\\\.\\pipe\\qivo-escritor-%1-%2-%3")
                                            .arg(GetCurrentProcessId())
                                            .arg(int(cancelable))
                                            .arg(i)
                                            .toStdWString();
            const HANDLE s = CreateNamedPipeW(nombre.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT,
                                              1, 0, 4096, 0, nullptr);
            QVERIFY(s != INVALID_HANDLE_VALUE);
            servidores.push_back(s);
            const HANDLE c = CreateFileW(nombre.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_OVERLAPPED, nullptr);
            QVERIFY(c != INVALID_HANDLE_VALUE);
            std::unique_ptr<TEscritorHid> e = EscritorHidDeAsa(c, cancelable);
            QVERIFY(e);
            QCOMPARE(e->Inicia(grande), THidEscritura::EnCurso);
            QCOMPARE(e->Espera(50), THidEscritura::EnCurso);
            if (!cancelable) {
                e->Cancela();
                QCOMPARE(e->Espera(50), THidEscritura::EnCurso);
            }
            escritores.push_back(std::move(e));
        }
        QElapsedTimer t;
        t.start();
        escritores.clear();
        QCOMPARE_LT(t.elapsed(), 1000);
        QCOMPARE_LE(EscriturasHidRetenidas(), N);
        // The other ends go: the system fails the writes and lets their state go.
        for (HANDLE s : servidores)
            CloseHandle(s);
        QTRY_COMPARE_WITH_TIMEOUT(EscriturasHidRetenidas(), 0, 10000);
#endif
    }
};

QTEST_GUILESS_MAIN(TstEscritorWin)
#include "tst_escritorwin.moc"
