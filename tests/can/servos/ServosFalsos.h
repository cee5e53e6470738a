#pragma once
// Servo modules (type 30) behind the fake gateway: each keeps its limits and
// reverse flags, takes the tool's limit, reverse and save commands, and
// answers the read command with its six limit frames.

#include "PasarelaFalsa.h"

#include <QMap>

struct TServoFalso {
    std::array<quint16, 16> ld{}; // limits as the module keeps them: 9 bits
    std::array<quint16, 16> lu{};
    quint16 re = 0;    // bit n - 1 = servo n reversed
    bool Mudo = false; // answers nothing
    int Lecturas = 0;
    int Grabados = 0;
};

class TServosFalsos {
public:
    explicit TServosFalsos(TPasarelaFalsa& pasarela) : FPasarela(pasarela) {
        pasarela.AlOrden = [this](const TModuloFalso& m, const TCanDatos& D) {
            if (m.Tipo == 30) Orden(m, D);
        };
    }

    QMap<quint16, TServoFalso> Modulos; // by device number

    // The six answers: lower limits of groups 1-3 (the third with the reverse
    // flags in D6, D7), then the upper limits.
    void Responde(quint16 ndevice) {
        const TServoFalso& s = Modulos[ndevice];
        for (int g = 0; g < 6; ++g) {
            const auto& valores = g < 3 ? s.ld : s.lu;
            TCanDatos D{quint8(g + 1), 0, 0, 0, 0, 0, 0, 0};
            for (int k = 0; k < Cuantos[g % 3]; ++k) {
                const quint16 v = valores[Primero[g % 3] - 1 + k];
                D[1] |= quint8(((v >> 8) & 1) << k);
                D[2 + k] = quint8(v);
            }
            if (g == 2) {
                D[6] = quint8(s.re);
                D[7] = quint8(s.re >> 8);
            }
            FPasarela.Envia(TPasarelaFalsa::Frame(CanDirDatos, ndevice, 30, D));
        }
    }

private:
    static constexpr int Primero[3] = {1, 7, 13};
    static constexpr int Cuantos[3] = {6, 6, 4};

    void Orden(const TModuloFalso& m, const TCanDatos& D) {
        TServoFalso& s = Modulos[m.NDevice];
        const auto guarda = [&](std::array<quint16, 16>& valores, int g) {
            for (int k = 0; k < Cuantos[g]; ++k)
                valores[Primero[g] - 1 + k] = quint16(D[2 + k] + 256 * ((D[1] >> k) & 1));
        };
        switch (D[0]) {
        case 1:
            guarda(s.ld, 0);
            break;
        case 2:
            guarda(s.ld, 1);
            break;
        case 9:
            guarda(s.ld, 2);
            break;
        case 10:
            guarda(s.lu, 0);
            break;
        case 11:
            guarda(s.lu, 1);
            break;
        case 12:
            guarda(s.lu, 2);
            break;
        case 3:
            ++s.Lecturas;
            if (!s.Mudo) Responde(m.NDevice);
            break;
        case 5:
            ++s.Grabados;
            break;
        case 6:
            s.re = quint16(D[1] | D[2] << 8);
            break;
        default:
            break;
        }
    }

    TPasarelaFalsa& FPasarela;
};
