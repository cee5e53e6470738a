// A browser's WebSocket frames, and whatever else a stranger sends once a socket is open: any
// bytes must read as frames of our limits or be refused with a close code of the RFC, without a
// crash, a hang or a buffer that grows.
#include "uWebProtocolo.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray todo(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype trozo = size > 0 ? 1 + (data[0] % 32) * 11 : 1;
    QByteArray buffer;
    for (qsizetype pos = 0; pos < todo.size();) {
        // As the server reads: never more than one message and a frame header waiting.
        const qsizetype cabe = MaxMensajeWs + 16 - buffer.size();
        const qsizetype n = std::min(trozo, cabe);
        buffer += todo.mid(pos, n);
        pos += n;
        for (;;) {
            const qsizetype antes = buffer.size();
            TTramaWs t;
            quint16 codigo = 0;
            QByteArray motivo;
            const TLecturaWs r = LeeTramaWs(buffer, t, MaxMensajeWs, codigo, motivo);
            if (r == TLecturaWs::Falta) {
                if (buffer.size() > MaxMensajeWs + 16) __builtin_trap();
                if (buffer.size() == MaxMensajeWs + 16) return 0; // a frame that cannot fit was refused
                break;
            }
            if (r == TLecturaWs::Mala) {
                if (!CodigoCierreValido(codigo) || motivo.isEmpty() || motivo.size() > 123) __builtin_trap();
                return 0; // the server closes
            }
            if (buffer.size() >= antes || t.Datos.size() > MaxMensajeWs) __builtin_trap();
            if (t.Op >= 0x8 && t.Datos.size() > 125) __builtin_trap();
            if (t.Op == opTexto) (void)Utf8Valido(t.Datos);
            // What we send back reads as one frame of ours.
            const QByteArray cierre = TramaCierreWs(ciNormal, t.Datos);
            if (cierre.size() > 2 + 125) __builtin_trap();
        }
    }
    return 0;
}
