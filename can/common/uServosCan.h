#pragma once
// The frames of the 16-servo CAN module (type 30): its commands, how it packs its servos in
// groups, and what a frame means in a few words. The servo tool sends and reads with this
// table, and the bus monitor names the frames it sees with the same one. No widgets.
//
// Servos are numbered 1..16 in every call; the arrays hold servo n at n - 1.
// The module takes 9-bit values: positions and limits (0..1023) travel halved.

#include "uCanNodos.h"

#include <QString>

#include <array>

constexpr quint8 TipoServos = 30;
constexpr int NumServos = 16;
constexpr qint32 MaxServo = 1023;

// Commands (D0) the tool sends; the limit and position commands exist per group.
constexpr quint8 OrdenServosLeer = 3;   // the module answers with its six limit frames
constexpr quint8 OrdenServosPrevia = 4; // sent just before the read on selecting a module
constexpr quint8 OrdenServosGrabar = 5; // the module stores its limits permanently
constexpr quint8 OrdenServosReversa = 6;

// The module packs its servos in three groups, one frame each: for the k-th
// servo of a group D1 bit k holds bit 8 of its 9-bit value, D(2 + k) the low 8.
struct TGrupoServos {
    int Primero;         // first servo of the group (1-based)
    int Cuantos;         // servos in the group
    quint8 OrdenPos;     // D0 of its position frame
    quint8 OrdenMin;     // D0 of its lower-limit frame
    quint8 OrdenMax;     // D0 of its upper-limit frame
    quint8 RespuestaMin; // D0 of the module's answer with its lower limits
    quint8 RespuestaMax; // D0 of the module's answer with its upper limits
};

inline constexpr std::array<TGrupoServos, 3> GruposServos{{
    {1, 6, 0, 1, 10, 1, 4},
    {7, 6, 7, 2, 11, 2, 5},
    {13, 4, 8, 9, 12, 3, 6},
}};

// What a servo module frame means, in a few words ("Servo limits 1-6 min 0 2 4 ..."): a
// tool's command (direction code 2) or the module's answer (direction code 0), read with the
// same group table and commands the tool sends with. Empty for anything else.
QString SignificadoServos(quint8 direccion, const TCanDatos& D);

// Group (0..2) of servo n (1..16).
int GrupoDeServo(int n);

// A group's 9-bit values packed after D0; bytes beyond the group's servos are 0.
TCanDatos EmpaquetaGrupo(quint8 d0, int grupo, const std::array<quint16, NumServos>& valores9);
// The group's values of a frame, each (low byte + 256 x high bit) x 2, into destino.
void DesempaquetaGrupo(const TCanDatos& D, int grupo, std::array<quint16, NumServos>& destino);

// The frame of a plain command: D0..D2 given, the rest 0.
TCanDatos DatosOrdenServos(quint8 a, quint8 b = 0, quint8 c = 0);
