#pragma once
// Socket helpers of the QIVO text link: socket tuning, text <-> bytes, sending a
// text and reading datagrams whole. The link's texts are 8-bit (Latin-1) on the wire.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

class QUdpSocket;

namespace QivoNet {

// Both socket buffers ask for this much; the kernel may cap it (net.core.rmem_max),
// so it is a cushion against bursts, not a guarantee.
constexpr int TamBufferSocket = 1048576;

// No message of the link is longer; a longer datagram is dropped whole rather than cut,
// because a cut map chunk would be stored as if it were complete.
constexpr qsizetype MaxDatagrama = 8192;

// Receive buffer first, then send buffer, then (Windows only) no connection-reset
// reports, so an ICMP port-unreachable from a host without a server does not make
// later receives fail. A handle of 0 or an invalid one is left alone.
void AjustaSocket(qintptr handle);

// Tunes the socket once it is bound: set before bind(), the sizes would be lost.
void AjustaSocket(QUdpSocket* socket);

// Latin-1 both ways; characters outside it become '?'.
QByteArray TextoABytes(const QString& texto);
QString BytesATexto(const QByteArray& datos);

// An IPv4 address as written (dotted form), else the first IPv4 address the name
// resolves to; empty when there is none. Name lookups block.
QString ResuelveIPv4(const QString& host);

// One datagram with the text to ip:puerto from the socket. Nothing is sent for an
// empty text or without a socket (that counts as success). On a socket error the
// result is false and *error holds the system's message.
bool EnviaTexto(QUdpSocket* socket, const QString& texto, const QString& ip, quint16 puerto,
                QString* error = nullptr);

// Bytes as they are, for callers that already hold them (map requests are ASCII anyway).
bool EnviaBytes(QUdpSocket* socket, const QByteArray& datos, const QString& ip, quint16 puerto,
                QString* error = nullptr);

using TRecibeDatagrama = std::function<void(const QByteArray& datos, const QString& ip, quint16 puerto)>;

// Reads every pending datagram, each one whole (readyRead is not raised again while
// datagrams are unread). The sender is given as a dotted IPv4 address (an IPv4-mapped
// IPv6 sender is unmapped). Datagrams longer than MaxDatagrama are read and dropped.
// Returns how many were dropped for their size.
int LeeDatagramas(QUdpSocket* socket, const TRecibeDatagrama& recibe);

} // namespace QivoNet
