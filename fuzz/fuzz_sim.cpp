// The stand-ins listen on the network like the real server and gateway: any datagram from any
// sender must leave them running. The first byte picks the stand-in; for qivosim the rest is a
// list of datagrams separated by "\n" (with the sample map served), for cansim datagrams of
// the gateway's 36 bytes and a short tail.
#include "uSimCan.h"
#include "uSimQivo.h"

#include <QCoreApplication>
#include <QHostAddress>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const QByteArray resto(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const auto calla = [](const QString&) {};
    QString error;
    if (data[0] & 1) {
        TSimCan can(calla);
        if (!can.Abre(0, error)) return 0;
        can.PonDestino(QHostAddress::LocalHost, 9);
        can.AnadeModulo(22, 5001, 0);
        can.AnadeModulo(30, 5002, 0);
        for (qsizetype pos = 0; pos < resto.size(); pos += 36)
            can.Recibe(resto.mid(pos, 36), QHostAddress::LocalHost, 9);
        return 0;
    }
    TSimQivo qivo(calla);
    if (!qivo.Abre(0, error)) return 0;
    if (data[0] & 2) qivo.CargaMapa(QStringLiteral(QIVO_MUESTRA), error);
    for (const QByteArray& d : resto.split('\n'))
        qivo.Recibe(d, QStringLiteral("127.0.0.1"), quint16(9 + (data[0] >> 4)));
    (void)qivo.TextoMapInfo();
    (void)qivo.Faltan();
    return 0;
}
