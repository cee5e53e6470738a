// A browser's text messages: any bytes must be taken only as one of our messages with its
// values in range, or refused with a short reason, without a crash or a hang.
#include "uWebProtocolo.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray texto(reinterpret_cast<const char*>(data), qsizetype(size));
    // The server refuses text that is not UTF-8 before reading it; the reader must stand it too.
    (void)Utf8Valido(texto);
    TMensajeWeb m;
    QByteArray motivo;
    if (!LeeMensajeWeb(texto, m, motivo)) {
        if (motivo.isEmpty() || motivo.size() > 123) __builtin_trap();
        return 0;
    }
    if (texto.size() > MaxMensajeWs) __builtin_trap();
    if (m.Tipo == TMensajeWeb::Tam) {
        if (m.W < 1 || m.W > MaxLadoWeb || m.H < 1 || m.H > MaxLadoWeb) __builtin_trap();
        if (!(m.Dpr >= MinDprWeb && m.Dpr <= MaxDprWeb)) __builtin_trap();
        if (std::ceil(m.W * m.Dpr) * std::ceil(m.H * m.Dpr) > double(MaxPixelesWeb)) __builtin_trap();
    } else if (!std::isfinite(m.X) || !std::isfinite(m.Y) || std::abs(m.X) > 1e6 || std::abs(m.Y) > 1e6) {
        __builtin_trap();
    }
    return 0;
}
