#pragma once
// Socket helpers of the CAN tools: the gateway speaks raw bytes, so text goes
// out byte for byte (low 8 bits of each character) with no code-page step.

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QtGlobal>

class QUdpSocket;

namespace QivoCan {

// Receive buffer, then send buffer, then (on Windows) no connection-reset
// reports. A handle of 0 or an invalid one is left alone.
void AjustaSocket(qintptr handle);

// Tunes the listener's socket when it exists and is bound.
void AjustaServidor(QUdpSocket* servidor);

// An IPv4 address as written, else the first IPv4 address the name resolves
// to; a null address when there is none.
QHostAddress ResuelveHost(const QString& host);

// Each character becomes one byte: its low 8 bits.
QByteArray TextoABytes(const QString& texto);

// One datagram to host:port from the listener's own socket, when it is bound.
// A host that is neither an address nor a resolvable name sends nothing.
void EnviaTexto(QUdpSocket* servidor, const QString& texto, const QString& host, quint16 puerto);

// 1-based byte of a datagram; 0 outside it.
quint8 ByteEn(const QByteArray& datos, qsizetype posicion);

} // namespace QivoCan
