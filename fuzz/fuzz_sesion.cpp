// Arbitrary datagrams from the linked server, through the session's dispatcher, the value
// parser and the map transfer. The input is a list of datagrams separated by "\n"; a line "~"
// lets 1.6 s pass on the session's clock and runs a timer step.
#include "uProtocoloEmu.h"
#include "uSesionEmu.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

const QString Ip = QStringLiteral("10.1.2.3");
constexpr quint16 Puerto = 8092;

QTemporaryDir& Carpeta() {
    static QTemporaryDir dir;
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray entrada(reinterpret_cast<const char*>(data), qsizetype(size));

    quint32 reloj = 0xFFFFF000u; // close to the wrap of the tick counter
    TSesionEmu s;
    s.PonReloj([&reloj] { return reloj; });
    s.PonResolucion([](const QString&) { return Ip; });
    s.PonEnvio([](const QByteArray&, const QString&, quint16, QString*) { return true; });
    s.PonCarpetaMapas(Carpeta().path());
    for (const auto& [tipo, device, cards, idx] : {std::tuple{4, 5, 4, 3}, std::tuple{5, 12, 1, -1},
                                                   std::tuple{14, 7, 1, 2}, std::tuple{20, 0, 1, 127}}) {
        auto t = std::make_unique<TTarjetaEmu>(tipo, device, cards, idx);
        t->ReloadAuto = true;
        s.AdoptaTarjeta(std::move(t));
    }
    s.Conecta(Ip);
    s.EmulaFaltan();

    for (const QByteArray& linea : entrada.split('\n')) {
        if (linea == "~") {
            reloj += 1600;
            s.Paso();
            continue;
        }
        s.RecibeDatagrama(linea, Ip, Puerto);

        // The value parser on its own, on a card of every size of state.
        const QString texto = QString::fromLatin1(linea);
        TCabeceraValores cab;
        if (LeeCabeceraValores(texto, cab)) {
            TTarjetaEmu t(4, 5, 4, -1);
            AplicaValores(t, cab);
        }
        LeeFaltan(texto);
        LeeMapInfo(texto);
    }
    s.Estado();
    s.Desconecta();
    return 0;
}
