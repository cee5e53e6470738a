// The access rules fed a whole request head, as the server does: whatever a stranger sends
// (cookies, codes, hosts, any number of them), only the right code or a kept token gets in, and
// the rules' own memory stays bounded.
#include "uWebAcceso.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QByteArray kCodigo = "abcdefghij";
    TAccesoWeb a;
    a.PonCodigo(kCodigo);
    const QByteArray ficha = a.FichaNueva();
    // Heads in a row from addresses picked by the input, at times that move on with it.
    QByteArray buffer(reinterpret_cast<const char*>(data), qsizetype(size));
    qint64 ahora = 1000;
    for (int vuelta = 0; vuelta < 64 && !buffer.isEmpty(); ++vuelta) {
        const QString ip = QStringLiteral("10.0.0.%1").arg(quint8(buffer[0]) % 8);
        ahora += (quint8(buffer[0]) >> 3) * 997;
        TPeticionHttp p;
        const TLecturaHttp r = LeePeticion(buffer, p);
        if (r != TLecturaHttp::Lista) break;
        (void)TAccesoWeb::AnfitrionPropio(p.Cabecera("host"), {QStringLiteral("qivo")},
                                          {QStringLiteral("127.0.0.1"), QStringLiteral("::1")}, 8093);
        (void)TAccesoWeb::OrigenPropio(p);
        const QByteArray galleta = p.Galleta(NombreGalletaWeb);
        const QByteArray enlace = p.Parametro(ParametroCodigoWeb);
        switch (a.Juzga(p, ip, ahora)) {
        case TAccesoWeb::TVeredicto::Pasa:
            if (galleta != ficha) __builtin_trap();
            break;
        case TAccesoWeb::TVeredicto::PasaPorEnlace:
            if (enlace != kCodigo) __builtin_trap();
            break;
        case TAccesoWeb::TVeredicto::Caducada:
            if (!TAccesoWeb::FormaFicha(galleta) || galleta == ficha) __builtin_trap();
            break;
        case TAccesoWeb::TVeredicto::Niega:
            // A kept token is never refused.
            if (galleta == ficha) __builtin_trap();
            break;
        }
        if (a.RetenidaHasta(ip) > ahora + TAccesoWeb::EsperaMaxima) __builtin_trap();
    }
    return 0;
}
