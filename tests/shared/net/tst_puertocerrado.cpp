// A datagram to a port where nobody listens must not break the socket that sent it: on Windows
// the answer of the other side ("port unreachable") would otherwise make the next receive fail
// and could drop the datagrams that follow. Both the program's socket tuning and its receive
// loop are used as the programs use them.
#include "uQivoNet.h"

#include <QHostAddress>
#include <QTest>
#include <QUdpSocket>

class TstPuertoCerrado : public QObject {
    Q_OBJECT
private slots:
    void recibeTrasEnviarAUnPuertoCerrado() {
        QUdpSocket propio, par;
        QVERIFY(propio.bind(QHostAddress::LocalHost, 0));
        QivoNet::AjustaSocket(&propio);
        QVERIFY(par.bind(QHostAddress::LocalHost, 0));
        quint16 cerrado = 0;
        {
            QUdpSocket libre;
            QVERIFY(libre.bind(QHostAddress::LocalHost, 0));
            cerrado = libre.localPort();
        }
        QList<QByteArray> recibidos;
        const auto recibe = [&](const QByteArray& d, const QString& ip, quint16 puerto) {
            if (ip == QLatin1String("127.0.0.1") && puerto == par.localPort()) recibidos << d;
        };
        // As the programs read: every pending datagram whenever the socket says there is one.
        connect(&propio, &QUdpSocket::readyRead, this, [&] { QivoNet::LeeDatagramas(&propio, recibe); });

        for (int ronda = 0; ronda < 3; ++ronda) {
            QString error;
            QVERIFY2(QivoNet::EnviaTexto(&propio, QStringLiteral("NOBODY"), QStringLiteral("127.0.0.1"),
                                         cerrado, &error),
                     qPrintable(error));
            // Time for the refusal to come back before anything else arrives.
            QTest::qWait(100);
            const QByteArray texto = "HELLO " + QByteArray::number(ronda);
            QCOMPARE(par.writeDatagram(texto, QHostAddress::LocalHost, propio.localPort()),
                     qint64(texto.size()));
            QTRY_COMPARE_WITH_TIMEOUT(recibidos.size(), ronda + 1, 5000);
            QCOMPARE(recibidos.last(), texto);
            QCOMPARE(propio.state(), QAbstractSocket::BoundState);
        }
        // And it still sends.
        QVERIFY(QivoNet::EnviaTexto(&propio, QStringLiteral("AGAIN"), QStringLiteral("127.0.0.1"),
                                    par.localPort()));
        QTRY_VERIFY_WITH_TIMEOUT(par.hasPendingDatagrams(), 5000);
    }
};

QTEST_GUILESS_MAIN(TstPuertoCerrado)
#include "tst_puertocerrado.moc"
