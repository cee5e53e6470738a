#pragma once
// State and commands of the 16-servo CAN module (type 30): live positions,
// lower and upper limits and reverse flags per servo, in the module's frames.
//
// Servos are numbered 1..16 in every call; the arrays hold servo n at n - 1.
// The module takes 9-bit values: positions and limits (0..1023) travel halved.

#include "uCanConexion.h"
#include "uServosCan.h"

#include <array>
#include <functional>

using TEnviaServos = std::function<void(const TCanDatos& D)>;

class TTrelmont : public TCanEstado {
public:
    TTrelmont();

    std::array<qint32, NumServos> ser{}; // position last set with each slider
    std::array<quint16, NumServos> ld{}; // lower limits
    std::array<quint16, NumServos> lu{}; // upper limits, 1023 until read
    std::array<bool, NumServos> re{};    // reverse flags
    // Position frames under construction: byte 1 bit k = bit 8 of servo k + 1,
    // byte 2 bit k = bit 8 of servo k + 9, bytes 3..18 the low 8 bits of
    // servos 1..16, byte 19 the groups still to send (bit g = group g).
    std::array<quint8, 20> buf{};

    // A module just selected: positions 0, limits 0 and 1023 until its answers
    // come; the reverse flags stay as they were.
    void Reinicia();

    // Servo n at position p (a position outside 0..1023 goes out as 0); sends
    // the frame of its group.
    void PonPosicion(int n, qint32 p, const TEnviaServos& envia);
    // One frame per group with pending positions, groups in order.
    void EnviaPosiciones(const TEnviaServos& envia);
    // The three lower-limit (inferior) or upper-limit frames.
    void EnviaLimites(bool inferior, const TEnviaServos& envia) const;
    void EnviaReversa(const TEnviaServos& envia) const;

    // "Set": the servo's current position becomes its lower or upper limit.
    void FijaMin(int n);
    void FijaMax(int n);
    void CambiaReversa(int n);
    // Servo 1's limits to every other servo; reverse flags are not copied.
    void CopiaLimitesServo1();

    // An answer from the module (D0 = 1..6): limits of one group, and with
    // D0 = 3 the reverse flags of all 16 in D6 + 256 x D7. False for any other
    // frame, which changes nothing.
    bool LeeRespuesta(const TCanDatos& D);

private:
    TCanDatos TramaPosiciones(int grupo) const;
};
