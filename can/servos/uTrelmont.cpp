/*
 * Keeps the values of one module and converts them to and from its frames. A position goes through
 * buf, which marks its group as pending until EnviaPosiciones sends it; limits and reverse flags
 * are packed straight from their arrays. LeeRespuesta goes the other way and fills those arrays
 * from the answers. Frames leave through the function the caller passes in.
 */
#include "uTrelmont.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
constexpr int PosAltos1 = 1; // bit 8 of servos 1..8
constexpr int PosAltos2 = 2; // bit 8 of servos 9..16
constexpr int PosBajos = 3;  // low 8 bits of servo 1 (servo n at 2 + n)
constexpr int PosPendientes = 19;

bool ServoValido(int n) {
    return n >= 1 && n <= NumServos;
}
} // namespace

TTrelmont::TTrelmont() {
    lu.fill(MaxServo);
}

void TTrelmont::Reinicia() {
    ser.fill(0);
    ld.fill(0);
    lu.fill(MaxServo);
    buf.fill(0);
}

// Servo 10 at 700: v = 350, above 255, so bit 1 of byte 2 is set and byte 12 gets 350 - 256 = 94.
// ser keeps p as given, even when it is out of range.
void TTrelmont::PonPosicion(int n, qint32 p, const TEnviaServos& envia) {
    if (!ServoValido(n)) return;
    ser[n - 1] = p;
    const int v = (p >= 0 && p <= MaxServo ? p : 0) / 2;
    const int posAlto = n <= 8 ? PosAltos1 : PosAltos2;
    const quint8 bit = quint8(1u << ((n - 1) % 8));
    if (v > 0xFF)
        buf[posAlto] |= bit;
    else
        buf[posAlto] &= quint8(~bit);
    buf[PosBajos + n - 1] = quint8(v & 0xFF);
    buf[PosPendientes] |= quint8(1u << GrupoDeServo(n));
    EnviaPosiciones(envia);
}

// Undoes the split of PonPosicion: 94 with its high bit set gives 350 again, still halved.
TCanDatos TTrelmont::TramaPosiciones(int grupo) const {
    std::array<quint16, NumServos> valores{};
    for (int n = 1; n <= NumServos; ++n) {
        const int alto = n <= 8 ? (buf[PosAltos1] >> (n - 1)) & 1 : (buf[PosAltos2] >> (n - 9)) & 1;
        valores[n - 1] = quint16(buf[PosBajos + n - 1] + 256 * alto);
    }
    return EmpaquetaGrupo(GruposServos[grupo].OrdenPos, grupo, valores);
}

void TTrelmont::EnviaPosiciones(const TEnviaServos& envia) {
    for (int g = 0; g < int(GruposServos.size()); ++g) {
        const quint8 bit = quint8(1u << g);
        if (!(buf[PosPendientes] & bit)) continue;
        envia(TramaPosiciones(g));
        // Cleared only after the frame is handed over; groups without a pending bit send nothing.
        buf[PosPendientes] &= quint8(~bit);
    }
}

void TTrelmont::EnviaLimites(bool inferior, const TEnviaServos& envia) const {
    std::array<quint16, NumServos> valores{};
    for (int i = 0; i < NumServos; ++i)
        valores[i] = quint16((inferior ? ld[i] : lu[i]) >> 1);
    for (int g = 0; g < int(GruposServos.size()); ++g)
        envia(EmpaquetaGrupo(inferior ? GruposServos[g].OrdenMin : GruposServos[g].OrdenMax, g, valores));
}

// Bit i is servo i + 1, low byte first: servo 9 alone gives 256, sent as 0 and 1.
void TTrelmont::EnviaReversa(const TEnviaServos& envia) const {
    quint16 mascara = 0;
    for (int i = 0; i < NumServos; ++i)
        if (re[i]) mascara |= quint16(1u << i);
    envia(DatosOrdenServos(OrdenServosReversa, quint8(mascara & 0xFF), quint8(mascara >> 8)));
}

void TTrelmont::FijaMin(int n) {
    if (ServoValido(n)) ld[n - 1] = quint16(ser[n - 1]);
}

void TTrelmont::FijaMax(int n) {
    if (ServoValido(n)) lu[n - 1] = quint16(ser[n - 1]);
}

void TTrelmont::CambiaReversa(int n) {
    if (ServoValido(n)) re[n - 1] = !re[n - 1];
}

void TTrelmont::CopiaLimitesServo1() {
    ld.fill(ld[0]);
    lu.fill(lu[0]);
}

// The first byte tells both the group and which limit it carries; no match returns before anything
// is changed.
bool TTrelmont::LeeRespuesta(const TCanDatos& D) {
    for (int g = 0; g < int(GruposServos.size()); ++g) {
        const bool inferior = D[0] == GruposServos[g].RespuestaMin;
        if (!inferior && D[0] != GruposServos[g].RespuestaMax) continue;
        DesempaquetaGrupo(D, g, inferior ? ld : lu);
        // The last lower-limit frame also carries every servo's reverse flag.
        if (inferior && g == 2) {
            const quint16 mascara = quint16(D[6] + 256 * D[7]);
            for (int i = 0; i < NumServos; ++i)
                re[i] = (mascara >> i) & 1;
        }
        return true;
    }
    return false;
}
