/*
 * Exercises the QivoNet functions on real UDP sockets bound to the loopback address, so no other
 * machine is involved. Sockets are bound to port 0, which lets the system choose a free port, and
 * the tests then ask for it with localPort. The buffer sizes are checked against what the kernel
 * itself reports, and sending is checked by what a second socket receives. Each test makes its own
 * sockets, so they share no state and can run in any order.
 */
#include "uQivoNet.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTest>
#include <QUdpSocket>

namespace {

int BufferSocket(QUdpSocket& s, QAbstractSocket::SocketOption opcion) {
    return s.socketOption(opcion).toInt();
}

// Gives -1 when the file cannot be opened, which the buffer test takes as "this system has no such
// limit".
int LimiteKernel(const char* ruta) {
    QFile f(QString::fromLatin1(ruta));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return f.readAll().trimmed().toInt();
}

// One call of the receive callback, kept so that the datagrams can be compared after the reading
// has ended.
struct TRecibido {
    QByteArray Datos;
    QString Ip;
    quint16 Puerto;
};

} // namespace

class TstQivoNet : public QObject {
    Q_OBJECT
private slots:
    void ajustaBuffersDespuesDeBind();
    void ajustaIgnoraSocketsNoAbiertos();
    void textoLatin1IdaYVuelta();
    void resuelveIPv4();
    void enviaYLeeDatagramasEnteros();
    void enviaNadaSinTextoOSinSocket();
};

void TstQivoNet::ajustaBuffersDespuesDeBind() {
    QUdpSocket s;
    QVERIFY(s.bind(QHostAddress::LocalHost, 0));
    QivoNet::AjustaSocket(&s);
    const auto rcv = QAbstractSocket::ReceiveBufferSizeSocketOption;
    const auto snd = QAbstractSocket::SendBufferSizeSocketOption;
    // Linux doubles what it is asked for, after capping it at the sysctl limit; systems without
    // those limits (Windows) give what was asked.
    const bool linux = QSysInfo::kernelType() == QLatin1String("linux");
    const int rmax = linux ? LimiteKernel("/proc/sys/net/core/rmem_max") : -1;
    const int wmax = linux ? LimiteKernel("/proc/sys/net/core/wmem_max") : -1;
    // With either limit unknown there is no exact figure to expect, so both buffers are only held
    // to the size asked for as a minimum.
    if (rmax < 0 || wmax < 0) {
        QVERIFY(BufferSocket(s, rcv) >= QivoNet::TamBufferSocket);
        QVERIFY(BufferSocket(s, snd) >= QivoNet::TamBufferSocket);
        return;
    }
    // If the limit were 212992 and the request larger, the kernel would cap it to 212992 and
    // report 425984. A request below the limit is reported as twice the request.
    QCOMPARE(BufferSocket(s, rcv), 2 * std::min(QivoNet::TamBufferSocket, rmax));
    QCOMPARE(BufferSocket(s, snd), 2 * std::min(QivoNet::TamBufferSocket, wmax));
}

void TstQivoNet::ajustaIgnoraSocketsNoAbiertos() {
    // These calls have nothing to compare: the test is that they return without a crash for
    // descriptors 0 and -1, a null pointer and a socket that was never bound.
    QivoNet::AjustaSocket(qintptr(0));
    QivoNet::AjustaSocket(qintptr(-1));
    QivoNet::AjustaSocket(static_cast<QUdpSocket*>(nullptr));
    QUdpSocket sinAbrir;
    QivoNet::AjustaSocket(&sinAbrir);
    QCOMPARE(sinAbrir.state(), QAbstractSocket::UnconnectedState);
}

void TstQivoNet::textoLatin1IdaYVuelta() {
    // All byte values take part, 0 included, so a conversion that stopped at a zero byte would
    // fail the size check.
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    const QString texto = QivoNet::BytesATexto(todos);
    QCOMPARE(texto.size(), 256);
    // Each byte must become the character with the same number. Read as UTF-8, a lone 0xE9 would
    // be invalid and lost.
    QCOMPARE(texto.at(0xE9), QChar(0xE9));
    QCOMPARE(QivoNet::TextoABytes(texto), todos);
    QCOMPARE(QivoNet::TextoABytes(QStringLiteral("SD:1:2,1;")), QByteArray("SD:1:2,1;"));
}

void TstQivoNet::resuelveIPv4() {
    QCOMPARE(QivoNet::ResuelveIPv4(QStringLiteral("127.0.0.1")), QStringLiteral("127.0.0.1"));
    QCOMPARE(QivoNet::ResuelveIPv4(QStringLiteral(" 192.168.1.20 ")), QStringLiteral("192.168.1.20"));
    QCOMPARE(QivoNet::ResuelveIPv4(QStringLiteral("localhost")), QStringLiteral("127.0.0.1"));
    QCOMPARE(QivoNet::ResuelveIPv4(QString()), QString());
    // An IPv6 address has no IPv4 form, so the answer is empty, the same as for empty text.
    QCOMPARE(QivoNet::ResuelveIPv4(QStringLiteral("::1")), QString());
}

void TstQivoNet::enviaYLeeDatagramasEnteros() {
    QUdpSocket receptor, emisor;
    QVERIFY(receptor.bind(QHostAddress::LocalHost, 0));
    QVERIFY(emisor.bind(QHostAddress::LocalHost, 0));
    QivoNet::AjustaSocket(&receptor);
    const QString ip = QStringLiteral("127.0.0.1");
    const quint16 puerto = receptor.localPort();

    QString error;
    QVERIFY(QivoNet::EnviaTexto(&emisor, QStringLiteral("PING"), ip, puerto, &error));
    // The limit is tried from both sides: exactly MaxDatagrama bytes must arrive whole, and one
    // byte more is sent without error but must be discarded by the reader.
    QVERIFY(QivoNet::EnviaBytes(&emisor, QByteArray(QivoNet::MaxDatagrama, 'a'), ip, puerto));
    QVERIFY(QivoNet::EnviaBytes(&emisor, QByteArray(QivoNet::MaxDatagrama + 1, 'b'), ip, puerto));
    // Sent after the oversized datagram to show that reading goes on past a discarded one.
    QVERIFY(QivoNet::EnviaTexto(&emisor, QString::fromLatin1("fin\xE9"), ip, puerto));

    QList<TRecibido> recibidos;
    int descartados = 0;
    QElapsedTimer reloj;
    reloj.start();
    // One wake-up may bring only some of the datagrams, so the loop reads in slices of 100 ms and
    // adds up the discards of each call. It ends at three datagrams kept, or after five seconds if
    // some never arrive.
    while (recibidos.size() < 3 && reloj.elapsed() < 5000) {
        receptor.waitForReadyRead(100);
        descartados +=
            QivoNet::LeeDatagramas(&receptor, [&](const QByteArray& d, const QString& i, quint16 p) {
                recibidos.append({d, i, p});
            });
    }
    QCOMPARE(recibidos.size(), 3);
    QCOMPARE(descartados, 1);
    QCOMPARE(recibidos[0].Datos, QByteArray("PING"));
    QCOMPARE(recibidos[0].Ip, ip);
    QCOMPARE(recibidos[0].Puerto, emisor.localPort());
    QCOMPARE(recibidos[1].Datos.size(), QivoNet::MaxDatagrama);
    QCOMPARE(recibidos[2].Datos, QByteArray("fin\xE9"));
    QVERIFY(!receptor.hasPendingDatagrams());
}

void TstQivoNet::enviaNadaSinTextoOSinSocket() {
    QUdpSocket receptor, emisor;
    QVERIFY(receptor.bind(QHostAddress::LocalHost, 0));
    QVERIFY(emisor.bind(QHostAddress::LocalHost, 0));
    const QString ip = QStringLiteral("127.0.0.1");
    // Empty text and a null socket count as success with nothing sent. Only the address that
    // cannot be resolved, below, is a failure and fills the error text.
    QVERIFY(QivoNet::EnviaTexto(&emisor, QString(), ip, receptor.localPort()));
    QVERIFY(QivoNet::EnviaTexto(nullptr, QStringLiteral("PING"), ip, receptor.localPort()));
    QString error;
    QVERIFY(!QivoNet::EnviaTexto(&emisor, QStringLiteral("PING"), QStringLiteral("no ip"),
                                 receptor.localPort(), &error));
    QVERIFY(!error.isEmpty());
    // Shows that none of the three calls let a datagram out, by waiting a short time for one.
    QVERIFY(!receptor.waitForReadyRead(200));
}

QTEST_GUILESS_MAIN(TstQivoNet)
#include "tst_qivonet.moc"
