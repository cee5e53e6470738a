/*
 * Packs and unpacks the frames of the servo module and turns a frame into a short text. Everything
 * about the groups comes from the GruposServos table, so sending, reading and describing agree as
 * long as that table is right. The describing function finds the group by D0, unpacks its values
 * with the same routine the tool can use, and adds the servo range.
 */
#include "uServosCan.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// "1-6" and the group's values as the tool shows them (9-bit values doubled).
QString ValoresGrupo(const TCanDatos& D, int grupo, QString* servos) {
    const TGrupoServos& G = GruposServos[size_t(grupo)];
    std::array<quint16, NumServos> v{};
    DesempaquetaGrupo(D, grupo, v);
    QStringList r;
    for (int k = 0; k < G.Cuantos; ++k)
        r << QString::number(v[size_t(G.Primero - 1 + k)]);
    *servos = QStringLiteral("%1-%2").arg(G.Primero).arg(G.Primero + G.Cuantos - 1);
    return r.join(QLatin1Char(' '));
}

// Servo numbers whose bit is set in a 16-bit mask, or "none".
QString Servos(quint16 mascara) {
    QStringList r;
    // Bit 0 is servo 1: a mask of 0x0005 gives "1 3".
    for (int k = 0; k < NumServos; ++k)
        if (mascara >> k & 1) r << QString::number(k + 1);
    return r.isEmpty() ? QCoreApplication::translate("TTrelmont", "none") : r.join(QLatin1Char(' '));
}
} // namespace

QString SignificadoServos(quint8 direccion, const TCanDatos& D) {
    QString servos;
    // The direction must be settled first, because the codes overlap: D0 = 4 is the upper limits
    // of servos 1-6 in an answer, but "Select module" in a command.
    if (direccion == 0) {
        for (int g = 0; g < int(GruposServos.size()); ++g) {
            const TGrupoServos& G = GruposServos[size_t(g)];
            if (D[0] != G.RespuestaMin && D[0] != G.RespuestaMax) continue;
            const QString valores = ValoresGrupo(D, g, &servos);
            QString r =
                D[0] == G.RespuestaMin
                    ? QCoreApplication::translate("TTrelmont", "Limits %1 min %2").arg(servos, valores)
                    : QCoreApplication::translate("TTrelmont", "Limits %1 max %2").arg(servos, valores);
            // The answer with the last lower limits carries the reverse flags too.
            if (D[0] == GruposServos.back().RespuestaMin)
                r += QCoreApplication::translate("TTrelmont", ", reverse %1")
                         .arg(Servos(quint16(D[6] | D[7] << 8)));
            return r;
        }
        return {};
    }
    if (direccion != 2) return {};
    for (int g = 0; g < int(GruposServos.size()); ++g) {
        const TGrupoServos& G = GruposServos[size_t(g)];
        if (D[0] != G.OrdenPos && D[0] != G.OrdenMin && D[0] != G.OrdenMax) continue;
        const QString valores = ValoresGrupo(D, g, &servos);
        if (D[0] == G.OrdenPos)
            return QCoreApplication::translate("TTrelmont", "Servo positions %1: %2").arg(servos, valores);
        return D[0] == G.OrdenMin
                   ? QCoreApplication::translate("TTrelmont", "Servo limits %1 min %2").arg(servos, valores)
                   : QCoreApplication::translate("TTrelmont", "Servo limits %1 max %2").arg(servos, valores);
    }
    switch (D[0]) {
    case OrdenServosLeer:
        return QCoreApplication::translate("TTrelmont", "Read limits");
    case OrdenServosPrevia:
        return QCoreApplication::translate("TTrelmont", "Select module");
    case OrdenServosGrabar:
        return QCoreApplication::translate("TTrelmont", "Save limits");
    case OrdenServosReversa:
        return QCoreApplication::translate("TTrelmont", "Reverse %1").arg(Servos(quint16(D[1] | D[2] << 8)));
    default:
        return {};
    }
}

// Gives -1 for a servo outside 1..16; test for it before using the result as a group index, since
// the packing calls do not check theirs.
int GrupoDeServo(int n) {
    for (int g = 0; g < int(GruposServos.size()); ++g)
        if (n >= GruposServos[g].Primero && n < GruposServos[g].Primero + GruposServos[g].Cuantos) return g;
    return -1;
}

// Takes values already halved to 9 bits. With 300 (0x12C) for servo 2, D1 gets bit 1 and D3 gets
// 44.
TCanDatos EmpaquetaGrupo(quint8 d0, int grupo, const std::array<quint16, NumServos>& valores9) {
    const TGrupoServos& G = GruposServos[grupo];
    TCanDatos D{};
    D[0] = d0;
    for (int k = 0; k < G.Cuantos; ++k) {
        // Larger values wrap instead of stopping at the top: 512 would travel as 0.
        const quint16 v = valores9[G.Primero - 1 + k] & 0x1FF;
        if (v > 0xFF) D[1] |= quint8(1u << k);
        D[2 + k] = quint8(v & 0xFF);
    }
    return D;
}

// Writes only the entries of its own group, so three calls, one per group, fill all 16 servos.
void DesempaquetaGrupo(const TCanDatos& D, int grupo, std::array<quint16, NumServos>& destino) {
    const TGrupoServos& G = GruposServos[grupo];
    for (int k = 0; k < G.Cuantos; ++k) {
        const int alto = (D[1] >> k) & 1;
        // Doubling undoes the halving, less the lowest bit: D3 = 44 with bit 1 of D1 set gives (44
        // + 256) * 2 = 600, whether 600 or 601 was halved. The highest result is 511 * 2 = 1022.
        destino[G.Primero - 1 + k] = quint16((D[2 + k] + 256 * alto) * 2);
    }
}

TCanDatos DatosOrdenServos(quint8 a, quint8 b, quint8 c) {
    return {a, b, c, 0, 0, 0, 0, 0};
}
