/*
 * Lends the CAN tools the tuning and name resolution of QivoNet, adding their own byte conversion
 * and one-based byte access. EnviaTexto resolves the host anew for each text it sends, so a name
 * can block the caller.
 */
#include "uQivoNetCan.h"

#include "uQivoNet.h"

#include <QUdpSocket>

namespace QivoCan {

QHostAddress ResuelveHost(const QString& host) {
    const QString ip = QivoNet::ResuelveIPv4(host);
    return ip.isEmpty() ? QHostAddress() : QHostAddress(ip);
}

// The tuning is the link's own; only the text conversion differs here.
void AjustaSocket(qintptr handle) {
    QivoNet::AjustaSocket(handle);
}

void AjustaServidor(QUdpSocket* servidor) {
    QivoNet::AjustaSocket(servidor);
}

// The euro sign U+20AC goes out as 0xAC, where QivoNet::TextoABytes gives '?'.
QByteArray TextoABytes(const QString& texto) {
    QByteArray bytes(texto.size(), '\0');
    for (qsizetype i = 0; i < texto.size(); ++i)
        bytes[i] = static_cast<char>(texto.at(i).unicode() & 0xFF);
    return bytes;
}

void EnviaTexto(QUdpSocket* servidor, const QString& texto, const QString& host, quint16 puerto) {
    if (!servidor || servidor->state() != QAbstractSocket::BoundState) return;
    const QHostAddress dir = ResuelveHost(host);
    if (dir.isNull()) return;
    servidor->writeDatagram(TextoABytes(texto), dir, puerto);
}

quint8 ByteEn(const QByteArray& datos, qsizetype posicion) {
    // Position 1 reads index 0; a returned 0 may also be a real byte, so only the size tells the
    // two apart.
    if (posicion < 1 || posicion > datos.size()) return 0;
    return static_cast<quint8>(datos.at(posicion - 1));
}

} // namespace QivoCan
