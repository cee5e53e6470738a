/*
 * Simulates a dimmer and a sixteen-servo module that keep their settings in memory and react to
 * command frames. Byte 0 of a frame selects the command; Orden changes the state or gathers the
 * answer, describes what happened in Texto and returns the frames to send back, an empty list when
 * there is no reply. Live values and saved ones are separate: a write changes the live ones, and
 * only a save command copies them. Servo values travel in groups of six, six and four, packed by
 * EmpaquetaGrupo and unpacked by ValorGrupo.
 */
#include "uSimModulos.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Translates text picked at run time, which must be marked with QT_TRANSLATE_NOOP where it is
// written.
QString Tr(const char* t) {
    return QCoreApplication::translate("TModuloSim", t);
}

QString Lista(const quint16* v, int n) {
    QStringList r;
    for (int i = 0; i < n; ++i)
        r << QString::number(v[i]);
    return r.join(QLatin1Char(' '));
}

QString Tres(const std::array<quint8, 3>& v) {
    return QStringLiteral("%1 %2 %3").arg(v[0]).arg(v[1]).arg(v[2]);
}

} // namespace

TCanDatos TModuloSim::Anuncio() const {
    return TCanDatos{0, Red, 0, 0, 0, 0, 0, 0};
}

QString TModuloSim::Titulo() const {
    const QString nombre = Tipo == TipoDimmerSim   ? QStringLiteral("Halvex")
                           : Tipo == TipoServosSim ? QStringLiteral("Trelmont")
                                                   : QStringLiteral("Type %1").arg(Tipo);
    return nombre + QLatin1Char(' ') + QString::number(int(NDevice) + CanBaseDevice);
}

// ---- Dimmer ----------------------------------------------------------------------------------

TDimmerSim::TDimmerSim(quint16 ANDevice, quint8 ARed) : TModuloSim(ANDevice, TipoDimmerSim, ARed) {}

// Limits go out in bytes 0-2 and power in 3-5, one byte earlier than in the set commands, where
// byte 0 holds the command.
TCanDatos TDimmerSim::Valores() const {
    return TCanDatos{Lim[0], Lim[1], Lim[2], Pot[0], Pot[1], Pot[2], 0, 0x63};
}

QList<TCanDatos> TDimmerSim::Orden(const TCanDatos& D, QString& Texto) {
    switch (D[0]) {
    case 0x61:
        Texto = QCoreApplication::translate("TModuloSim", "read: answers %1").arg(Resumen());
        return {Valores()};
    case 0x60:
    // Both commands set limits and power at once; 0x63 also copies the limits, but not the power,
    // to the saved ones. Neither is answered, so a tool has to send 0x61 to see the result.
    case 0x63:
        for (int c = 0; c < 3; ++c) {
            Lim[c] = D[1 + c];
            Pot[c] = D[4 + c];
        }
        if (D[0] == 0x63) {
            LimGuardado = Lim;
            Texto = QCoreApplication::translate("TModuloSim", "limits saved: %1").arg(Resumen());
        } else {
            Texto = QCoreApplication::translate("TModuloSim", "set: %1").arg(Resumen());
        }
        return {};
    default:
        Texto = QCoreApplication::translate("TModuloSim", "unknown command %1 ignored").arg(D[0]);
        return {};
    }
}

QString TDimmerSim::Resumen() const {
    return QCoreApplication::translate("TModuloSim", "limits %1, power %2 (saved limits %3)")
        .arg(Tres(Lim), Tres(Pot), Tres(LimGuardado));
}

// ---- Servos ----------------------------------------------------------------------------------

int PrimerServo(int Grupo) {
    // Index of the first servo, from 0: the groups cover 0-5, 6-11 and 12-15.
    return Grupo == 1 ? 0 : Grupo == 2 ? 6 : 12;
}
int ServosGrupo(int Grupo) {
    return Grupo == 3 ? 4 : 6;
}

// Packs 9-bit values: bit 8 of value k goes to bit k of byte 1, the low eight bits to byte 2 + k.
// A first value of 412 (0x19C) sets bit 0 of byte 1 and puts 156 in byte 2. Cuantos may be 6 at
// most, which fills the frame to byte 7. Byte 0 is left to the caller.
void EmpaquetaGrupo(TCanDatos& D, const quint16* Valores9, int Cuantos) {
    D[1] = 0;
    for (int k = 0; k < Cuantos; ++k) {
        if (Valores9[k] & 0x100) D[1] |= quint8(1u << k);
        D[2 + k] = quint8(Valores9[k] & 0xFF);
    }
}

// The reverse of EmpaquetaGrupo: 156 with its bit set gives 156 + 256 = 412.
quint16 ValorGrupo(const TCanDatos& D, int k) {
    return quint16(D[2 + k] + ((D[1] >> k) & 1) * 256);
}

TServosSim::TServosSim(quint16 ANDevice, quint8 ARed) : TModuloSim(ANDevice, TipoServosSim, ARed) {
    // As delivered: a safe travel in the middle of the range.
    Ld.fill(200);
    // Both defaults are even, so halving them for the bus loses nothing: 200 goes out as 100 and
    // 824 as 412.
    Lu.fill(824);
    LdGuardado = Ld;
    LuGuardado = Lu;
}

// Six frames numbered in byte 0: 1-3 carry the lower limits of groups 1-3, 4-6 the upper ones.
// These numbers are not the command codes, where 3 asks for the limits and 5 saves them.
QList<TCanDatos> TServosSim::Limites() const {
    QList<TCanDatos> r;
    for (int d0 = 1; d0 <= 6; ++d0) {
        const int grupo = d0 <= 3 ? d0 : d0 - 3;
        const auto& fuente = d0 <= 3 ? Ld : Lu;
        quint16 v[6] = {};
        for (int k = 0; k < ServosGrupo(grupo); ++k)
            v[k] = quint16(fuente[size_t(PrimerServo(grupo) + k)] >> 1);
        TCanDatos D{};
        D[0] = quint8(d0);
        EmpaquetaGrupo(D, v, ServosGrupo(grupo));
        // Group 3 has only four servos and ends at byte 5, which leaves bytes 6 and 7 for the
        // reverse mask, low byte first. Servos 1 and 10 reversed make 0x0201, sent as 1 and 2.
        if (d0 == 3) {
            quint16 m = 0;
            for (int s = 0; s < 16; ++s)
                if (Re[size_t(s)]) m |= quint16(1u << s);
            D[6] = quint8(m & 0xFF);
            D[7] = quint8(m >> 8);
        }
        r << D;
    }
    return r;
}

QList<TCanDatos> TServosSim::Orden(const TCanDatos& D, QString& Texto) {
    // The group a command byte addresses and what it carries.
    int grupo = 0;
    // Stays null for commands that carry no group of values; those fall through to the second
    // switch.
    std::array<quint16, 16>* destino = nullptr;
    switch (D[0]) {
    case 0:
        grupo = 1;
        destino = &Pos;
        break;
    case 7:
        grupo = 2;
        destino = &Pos;
        break;
    case 8:
        grupo = 3;
        destino = &Pos;
        break;
    case 1:
        grupo = 1;
        destino = &Ld;
        break;
    case 2:
        grupo = 2;
        destino = &Ld;
        break;
    case 9:
        grupo = 3;
        destino = &Ld;
        break;
    case 10:
        grupo = 1;
        destino = &Lu;
        break;
    case 11:
        grupo = 2;
        destino = &Lu;
        break;
    case 12:
        grupo = 3;
        destino = &Lu;
        break;
    default:
        break;
    }
    if (destino) {
        const int p = PrimerServo(grupo), n = ServosGrupo(grupo);
        // Undoes the halving used on the bus, so stored values are even and reach 511 * 2 = 1022
        // at most. Only the servos of the addressed group change.
        for (int k = 0; k < n; ++k)
            (*destino)[size_t(p + k)] = quint16(ValorGrupo(D, k) * 2);
        // Only marked for translation here; Tr looks the text up when the line is built.
        const char* que = destino == &Pos  ? QT_TRANSLATE_NOOP("TModuloSim", "positions")
                          : destino == &Ld ? QT_TRANSLATE_NOOP("TModuloSim", "lower limits")
                                           : QT_TRANSLATE_NOOP("TModuloSim", "upper limits");
        Texto = QCoreApplication::translate("TModuloSim", "%1 of servos %2-%3: %4")
                    .arg(Tr(que))
                    .arg(p + 1)
                    .arg(p + n)
                    .arg(Lista(destino->data() + p, n));
        return {};
    }
    switch (D[0]) {
    case 3:
        Texto = QCoreApplication::translate("TModuloSim", "read limits: answers %1").arg(Resumen());
        return Limites();
    case 4:
        Texto = QCoreApplication::translate("TModuloSim", "selected by a tool");
        return {};
    case 5:
        // Saves limits and reverse flags together; positions are not part of it.
        LdGuardado = Ld;
        LuGuardado = Lu;
        ReGuardado = Re;
        Guardado = true;
        Texto = QCoreApplication::translate("TModuloSim", "limits saved: %1").arg(Resumen());
        return {};
    case 6:
        // Here the mask comes in bytes 1 and 2, low byte first, and replaces all sixteen flags: a
        // servo whose bit is clear goes back to normal.
        for (int s = 0; s < 16; ++s)
            Re[size_t(s)] = ((D[1] | (D[2] << 8)) >> s) & 1;
        Texto = QCoreApplication::translate("TModuloSim", "reverse: %1").arg(Resumen());
        return {};
    default:
        Texto = QCoreApplication::translate("TModuloSim", "unknown command %1 ignored").arg(D[0]);
        return {};
    }
}

QString TServosSim::Resumen() const {
    QStringList rev;
    // Servos are shown from 1, though their flags are indexed from 0.
    for (int s = 0; s < 16; ++s)
        if (Re[size_t(s)]) rev << QString::number(s + 1);
    return QCoreApplication::translate("TModuloSim", "lower %1 | upper %2 | reversed %3")
        .arg(Lista(Ld.data(), 16), Lista(Lu.data(), 16),
             rev.isEmpty() ? QCoreApplication::translate("TModuloSim", "none") : rev.join(QLatin1Char(',')));
}
