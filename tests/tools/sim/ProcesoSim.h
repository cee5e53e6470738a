#pragma once
// A stand-in program run as a separate process: started with port 0, its port read from the
// line it prints when it listens, its output kept for checks, ended when the test ends.
#include <QProcess>
#include <QRegularExpression>
#include <QUdpSocket>
#include <QtTest>

struct TProcesoSim {
    QProcess P;
    QString Salida;
    quint16 Puerto = 0;
    bool Arranca(const QString& Programa, const QStringList& Args) {
        P.start(Programa, Args);
        const QRegularExpression re(QStringLiteral("listening on UDP port (\\d+)"));
        return QTest::qWaitFor(
                   [&] {
                       Lee();
                       const auto m = re.match(Salida);
                       if (m.hasMatch()) Puerto = quint16(m.captured(1).toUInt());
                       return Puerto != 0 || P.state() == QProcess::NotRunning;
                   },
                   10000) &&
               Puerto != 0;
    }
    void Lee() { Salida += QString::fromLocal8Bit(P.readAllStandardOutput() + P.readAllStandardError()); }
    // The program has printed a line holding this text (waits up to 10 s).
    bool Dice(const QString& Texto) {
        return QTest::qWaitFor(
            [&] {
                Lee();
                return Salida.contains(Texto);
            },
            10000);
    }
    ~TProcesoSim() {
        P.terminate();
        P.waitForFinished(5000);
    }
};

// What a stand-in prints on its error stream when it ends at once on these arguments.
inline QString ErroresSim(const QString& Programa, const QStringList& Args, int& Codigo) {
    QProcess p;
    p.start(Programa, Args);
    if (!p.waitForFinished(10000)) return QStringLiteral("(still running)");
    Codigo = p.exitCode();
    // Into a pipe the stand-ins write UTF-8, on Windows as well (a console gets Unicode).
    return QString::fromUtf8(p.readAllStandardError()).trimmed();
}

// A UDP port nobody listens on right now, for a tool whose own port must be known in advance.
inline quint16 PuertoLibre() {
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}
