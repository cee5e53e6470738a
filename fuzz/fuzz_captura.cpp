// Captures come from other programs and other people, and cansim --replay reads them: any bytes
// must give frames or one error, never a crash or a hang. Every frame read is a classic CAN
// frame, goes into both gateway layouts at their sizes, and survives a round trip through our
// own candump writer (and pcap writer, where its seconds fit the format).
#include "uCanCaptura.h"
#include "uSimCan.h"

#include <cstddef>
#include <cstdint>

namespace {
bool Igual(const TFrameCaptura& a, const TFrameCaptura& b) {
    return a.RelojUs == b.RelojUs && a.Id == b.Id && a.Extendido == b.Extendido && a.Longitud == b.Longitud &&
           std::equal(a.D.begin(), a.D.begin() + a.Longitud, b.D.begin());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray datos(reinterpret_cast<const char*>(data), qsizetype(size));
    std::vector<TFrameCaptura> frames;
    QString error;
    const bool bien = LeeCaptura(datos, frames, &error);
    if (bien != error.isEmpty() || error.size() > 200) __builtin_trap();
    bool cabeEnPcap = true;
    for (const TFrameCaptura& f : frames) {
        if (f.Longitud > 8 || f.RelojUs < 0 || f.Id > (f.Extendido ? 0x1FFFFFFFu : 0x7FFu)) __builtin_trap();
        if (FrameCaptura(TDisenoCan::Peak, f).size() != 36 || FrameCaptura(TDisenoCan::Canet, f).size() != 13)
            __builtin_trap();
        cabeEnPcap = cabeEnPcap && f.RelojUs / 1000000 <= 0xFFFFFFFFll;
    }
    for (const bool pcap : {false, true}) {
        if (pcap && !cabeEnPcap) continue;
        std::vector<TFrameCaptura> vuelta;
        if (!LeeCaptura(pcap ? Pcap(frames) : Candump(frames), vuelta) || vuelta.size() != frames.size())
            __builtin_trap();
        for (size_t i = 0; i < frames.size(); ++i)
            if (!Igual(frames[i], vuelta[i])) __builtin_trap();
    }
    return 0;
}
