/*
 * Checks the text and address helpers of QivoCan: the conversion of texts to bytes, reading a byte
 * by position, sending through a given socket and resolving hosts to IPv4. Sending is tested
 * between two loopback sockets; the other tests just compare return values.
 */
#include "uQivoNetCan.h"

#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

class TstQivoNetCan : public QObject {
    Q_OBJECT
private slots:
    void textoABytesTomaLosOchoBitsBajos() {
        // Each character keeps its low 8 bits: U+0141 becomes 0x41 and U+20AC becomes 0xAC.
        QCOMPARE(QivoCan::TextoABytes(QString::fromUtf8("A\u00e9\u0141\u20ac")), QByteArray("A\xe9\x41\xac"));
        QCOMPARE(QivoCan::TextoABytes(QString()), QByteArray());
    }

    void byteEn_data() {
        QTest::addColumn<int>("posicion");
        QTest::addColumn<int>("valor");
        // Positions count from 1; 0, negative ones and those past the end give 0.
        QTest::newRow("first") << 1 << 0x10;
        QTest::newRow("last") << 3 << 0xFF;
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("negative") << -5 << 0;
        QTest::newRow("past the end") << 4 << 0;
    }
    void byteEn() {
        QFETCH(int, posicion);
        QFETCH(int, valor);
        QCOMPARE(int(QivoCan::ByteEn(QByteArray::fromHex("1020ff"), posicion)), valor);
    }

    void enviaTextoDesdeElServidor() {
        QUdpSocket destino, servidor;
        QVERIFY(destino.bind(QHostAddress::LocalHost, 0));
        // Neither an unbound socket nor a null one may send; the last line of the test finds
        // nothing beyond the PING datagram.
        QivoCan::EnviaTexto(&servidor, QStringLiteral("unbound"), QStringLiteral("127.0.0.1"),
                            destino.localPort());
        QivoCan::EnviaTexto(nullptr, QStringLiteral("none"), QStringLiteral("127.0.0.1"),
                            destino.localPort());
        QVERIFY(servidor.bind(QHostAddress::LocalHost, 0));
        QivoCan::AjustaServidor(&servidor);
        QivoCan::AjustaSocket(0);
        QivoCan::EnviaTexto(&servidor, QStringLiteral("PING\u00ff"), QStringLiteral("127.0.0.1"),
                            destino.localPort());
        QVERIFY(destino.waitForReadyRead(2000));
        const QNetworkDatagram d = destino.receiveDatagram();
        QCOMPARE(d.data(), QByteArray("PING\xff"));
        QCOMPARE(d.senderPort(), int(servidor.localPort()));
        QVERIFY(!destino.hasPendingDatagrams());
    }

    void resuelveSoloIPv4() {
        QCOMPARE(QivoCan::ResuelveHost(QStringLiteral("127.0.0.1")), QHostAddress(QHostAddress::LocalHost));
        // A valid IPv6 address is refused with a null address, as is an empty text.
        QVERIFY(QivoCan::ResuelveHost(QStringLiteral("::1")).isNull());
        QVERIFY(QivoCan::ResuelveHost(QString()).isNull());
    }
};

QTEST_GUILESS_MAIN(TstQivoNetCan)
#include "tst_qivonetcan.moc"
