#pragma once
// State and commands of the 16-servo CAN module (type 30): live positions,
// lower and upper limits and reverse flags per servo, in the module's frames.
//
// Servos are numbered 1..16 in every call; the arrays hold servo n at n - 1.
// The module takes 9-bit values: positions and limits (0..1023) travel halved.

#include "uCanConexion.h"

#include <array>
#include <functional>

constexpr quint8 TipoServos = 30;
constexpr int NumServos = 16;
constexpr qint32 MaxServo = 1023;

// Commands (D0) the tool sends; the limit and position commands exist per group.
constexpr quint8 OrdenServosLeer = 3;     // the module answers with its six limit frames
constexpr quint8 OrdenServosPrevia = 4;   // sent just before the read on selecting a module
constexpr quint8 OrdenServosGrabar = 5;   // the module stores its limits permanently
constexpr quint8 OrdenServosReversa = 6;

// The module packs its servos in three groups, one frame each: for the k-th
// servo of a group D1 bit k holds bit 8 of its 9-bit value, D(2 + k) the low 8.
struct TGrupoServos {
    int Primero;          // first servo of the group (1-based)
    int Cuantos;          // servos in the group
    quint8 OrdenPos;      // D0 of its position frame
    quint8 OrdenMin;      // D0 of its lower-limit frame
    quint8 OrdenMax;      // D0 of its upper-limit frame
    quint8 RespuestaMin;  // D0 of the module's answer with its lower limits
    quint8 RespuestaMax;  // D0 of the module's answer with its upper limits
};

inline constexpr std::array<TGrupoServos, 3> GruposServos{{
    {1, 6, 0, 1, 10, 1, 4},
    {7, 6, 7, 2, 11, 2, 5},
    {13, 4, 8, 9, 12, 3, 6},
}};

// What a servo module frame means, in a few words ("Servo limits 1-6 min 0 2 4 ..."): a
// tool's command (direction code 2) or the module's answer (direction code 0), read with the
// same group table and commands the tool sends with. Empty for anything else.
QString SignificadoServos(quint8 direccion, const TCanDatos &D);

// Group (0..2) of servo n (1..16).
int GrupoDeServo(int n);

// A group's 9-bit values packed after D0; bytes beyond the group's servos are 0.
TCanDatos EmpaquetaGrupo(quint8 d0, int grupo, const std::array<quint16, NumServos> &valores9);
// The group's values of a frame, each (low byte + 256 x high bit) x 2, into destino.
void DesempaquetaGrupo(const TCanDatos &D, int grupo, std::array<quint16, NumServos> &destino);

// The frame of a plain command: D0..D2 given, the rest 0.
TCanDatos DatosOrdenServos(quint8 a, quint8 b = 0, quint8 c = 0);

using TEnviaServos = std::function<void(const TCanDatos &D)>;

class TTrelmont : public TCanEstado {
public:
    TTrelmont();

    std::array<qint32, NumServos> ser{};   // position last set with each slider
    std::array<quint16, NumServos> ld{};   // lower limits
    std::array<quint16, NumServos> lu{};   // upper limits, 1023 until read
    std::array<bool, NumServos> re{};      // reverse flags
    // Position frames under construction: byte 1 bit k = bit 8 of servo k + 1,
    // byte 2 bit k = bit 8 of servo k + 9, bytes 3..18 the low 8 bits of
    // servos 1..16, byte 19 the groups still to send (bit g = group g).
    std::array<quint8, 20> buf{};

    // A module just selected: positions 0, limits 0 and 1023 until its answers
    // come; the reverse flags stay as they were.
    void Reinicia();

    // Servo n at position p (a position outside 0..1023 goes out as 0); sends
    // the frame of its group.
    void PonPosicion(int n, qint32 p, const TEnviaServos &envia);
    // One frame per group with pending positions, groups in order.
    void EnviaPosiciones(const TEnviaServos &envia);
    // The three lower-limit (inferior) or upper-limit frames.
    void EnviaLimites(bool inferior, const TEnviaServos &envia) const;
    void EnviaReversa(const TEnviaServos &envia) const;

    // "Set": the servo's current position becomes its lower or upper limit.
    void FijaMin(int n);
    void FijaMax(int n);
    void CambiaReversa(int n);
    // Servo 1's limits to every other servo; reverse flags are not copied.
    void CopiaLimitesServo1();

    // An answer from the module (D0 = 1..6): limits of one group, and with
    // D0 = 3 the reverse flags of all 16 in D6 + 256 x D7. False for any other
    // frame, which changes nothing.
    bool LeeRespuesta(const TCanDatos &D);

private:
    TCanDatos TramaPosiciones(int grupo) const;
};
