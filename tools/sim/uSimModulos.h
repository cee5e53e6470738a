#pragma once
// The simulated CAN modules: a 3-channel dimmer (type 22) and a 16-servo module (type 30). Each
// takes the data bytes of a command frame that a tool sent to it, remembers what it was told and
// gives the data frames it answers with. Pure logic, no socket.

#include "uCanNodos.h"

#include <QList>
#include <QString>

#include <array>

constexpr quint8 TipoDimmerSim = 22;
constexpr quint8 TipoServosSim = 30;

class TModuloSim {
public:
    TModuloSim(quint16 ANDevice, quint8 ATipo, quint8 ARed) : NDevice(ANDevice), Tipo(ATipo), Red(ARed) {}
    virtual ~TModuloSim() = default;
    const quint16 NDevice;
    const quint8 Tipo;
    const quint8 Red; // the module code it announces in D1

    // The announcement's data: D0 = 0 (a module in service), D1 = the module code.
    TCanDatos Anuncio() const;
    // A command: the answers to send back (possibly none) and a line saying what happened.
    virtual QList<TCanDatos> Orden(const TCanDatos& D, QString& Texto) = 0;
    // What the module holds now, in one line.
    virtual QString Resumen() const = 0;
    // "Halvex 5001", as the tools list it.
    QString Titulo() const;
};

class TDimmerSim : public TModuloSim {
public:
    TDimmerSim(quint16 ANDevice, quint8 ARed);
    // Live values and the limits stored in the module (power-on values).
    std::array<quint8, 3> Lim{255, 200, 150};
    std::array<quint8, 3> Pot{128, 100, 50};
    std::array<quint8, 3> LimGuardado{255, 200, 150};
    QList<TCanDatos> Orden(const TCanDatos& D, QString& Texto) override;
    QString Resumen() const override;
    TCanDatos Valores() const;
};

class TServosSim : public TModuloSim {
public:
    TServosSim(quint16 ANDevice, quint8 ARed);
    std::array<quint16, 16> Ld{};  // lower limits, even values 0..1022
    std::array<quint16, 16> Lu{};  // upper limits
    std::array<bool, 16> Re{};     // reversed servos
    std::array<quint16, 16> Pos{}; // last positions, 9-bit values times 2
    std::array<quint16, 16> LdGuardado{}, LuGuardado{};
    std::array<bool, 16> ReGuardado{};
    bool Guardado = false; // limits saved at least once since start
    QList<TCanDatos> Orden(const TCanDatos& D, QString& Texto) override;
    QString Resumen() const override;
    // The six limit frames (D0 = 1..6) a read asks for; the third carries the reverse flags.
    QList<TCanDatos> Limites() const;
};

// Servo groups 1..3: their first servo (0-based) and size.
int PrimerServo(int Grupo);
int ServosGrupo(int Grupo);
// Packs the 9-bit values of a group into D1 (bit 8 of each) and D2.. (low bytes).
void EmpaquetaGrupo(TCanDatos& D, const quint16* Valores9, int Cuantos);
quint16 ValorGrupo(const TCanDatos& D, int k);
