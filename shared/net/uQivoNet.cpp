/*
 * Tunes UDP sockets, resolves hosts to IPv4 text, and sends and drains datagrams. A socket is
 * bound first and tuned next; a host name goes through ResuelveIPv4 before sending, because
 * EnviaBytes takes literal addresses only. On the receiving side LeeDatagramas hands raw bytes to
 * a callback, and BytesATexto can turn them back into text.
 */
#include "uQivoNet.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QUdpSocket>

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <mstcpip.h>
#include <ws2tcpip.h>
#ifndef SIO_UDP_CONNRESET
#define SIO_UDP_CONNRESET _WSAIOW(IOC_VENDOR, 12)
#endif
#else
#include <sys/socket.h>
#endif

namespace QivoNet {

void AjustaSocket(qintptr handle) {
#ifdef Q_OS_WIN
    const SOCKET s = static_cast<SOCKET>(handle);
    // A Qt socket without a descriptor reports -1, which the cast turns into INVALID_SOCKET.
    if (handle == 0 || s == INVALID_SOCKET) return;
    int tam = TamBufferSocket;
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&tam), sizeof tam);
    setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&tam), sizeof tam);
    BOOL informa = FALSE;
    DWORD devueltos = 0;
    WSAIoctl(s, SIO_UDP_CONNRESET, &informa, sizeof informa, nullptr, 0, &devueltos, nullptr, nullptr);
#else
    if (handle <= 0) return;
    const int s = static_cast<int>(handle);
    const int tam = TamBufferSocket;
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, &tam, sizeof tam);
    setsockopt(s, SOL_SOCKET, SO_SNDBUF, &tam, sizeof tam);
    // Linux reports ICMP errors on an unconnected UDP socket only with IP_RECVERR,
    // which is off by default, so there is nothing to switch off here.
#endif
}

void AjustaSocket(QUdpSocket* socket) {
    if (!socket || socket->state() != QAbstractSocket::BoundState) return;
    AjustaSocket(socket->socketDescriptor());
}

QByteArray TextoABytes(const QString& texto) {
    return texto.toLatin1();
}

QString BytesATexto(const QByteArray& datos) {
    return QString::fromLatin1(datos);
}

QString ResuelveIPv4(const QString& host) {
    const QString h = host.trimmed();
    if (h.isEmpty()) return {};
    QHostAddress directa;
    if (directa.setAddress(h)) {
        bool esV4 = false;
        const quint32 v4 = directa.toIPv4Address(&esV4);
        return esV4 ? QHostAddress(v4).toString() : QString();
    }
    const QHostInfo info = QHostInfo::fromName(h);
    if (info.error() != QHostInfo::NoError) return {};
    for (const QHostAddress& a : info.addresses()) {
        bool esV4 = false;
        const quint32 v4 = a.toIPv4Address(&esV4);
        if (esV4) return QHostAddress(v4).toString();
    }
    return {};
}

bool EnviaBytes(QUdpSocket* socket, const QByteArray& datos, const QString& ip, quint16 puerto,
                QString* error) {
    if (!socket || datos.isEmpty()) return true;
    const QHostAddress destino(ip);
    // A name, or the empty result of a failed ResuelveIPv4, parses to a null address and stops
    // here.
    if (destino.isNull()) {
        if (error) *error = QCoreApplication::translate("QivoNet", "invalid address \"%1\"").arg(ip);
        return false;
    }
    if (socket->writeDatagram(datos, destino, puerto) < 0) {
        if (error) *error = socket->errorString();
        return false;
    }
    return true;
}

bool EnviaTexto(QUdpSocket* socket, const QString& texto, const QString& ip, quint16 puerto, QString* error) {
    return EnviaBytes(socket, TextoABytes(texto), ip, puerto, error);
}

int LeeDatagramas(QUdpSocket* socket, const TRecibeDatagrama& recibe) {
    int descartados = 0;
    if (!socket) return 0;
    while (socket->hasPendingDatagrams()) {
        const qint64 tam = socket->pendingDatagramSize();
        // A datagram of 8192 bytes still passes; one of 8193 is counted as dropped.
        if (tam > MaxDatagrama) {
            // Read it into nothing: it must leave the queue, but no part of it is used.
            socket->readDatagram(nullptr, 0);
            ++descartados;
            continue;
        }
        // receiveDatagram takes -1 as "no limit", so an unknown size is asked for as 0.
        const QNetworkDatagram d = socket->receiveDatagram(tam < 0 ? 0 : tam);
        // A failed read carries no sender and is skipped without counting; an empty datagram is
        // valid and reaches the callback.
        if (!d.isValid()) continue;
        bool esV4 = false;
        const quint32 v4 = d.senderAddress().toIPv4Address(&esV4);
        const QString ip = esV4 ? QHostAddress(v4).toString() : d.senderAddress().toString();
        // The callback runs inside the loop, so datagrams arriving meanwhile are read in the same
        // call; without a callback the queue is still emptied.
        if (recibe) recibe(d.data(), ip, static_cast<quint16>(d.senderPort()));
    }
    return descartados;
}

} // namespace QivoNet
