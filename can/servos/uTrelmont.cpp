#include "uTrelmont.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
constexpr int PosAltos1 = 1;     // bit 8 of servos 1..8
constexpr int PosAltos2 = 2;     // bit 8 of servos 9..16
constexpr int PosBajos = 3;      // low 8 bits of servo 1 (servo n at 2 + n)
constexpr int PosPendientes = 19;

bool ServoValido(int n)
{
    return n >= 1 && n <= NumServos;
}

// "1-6" and the group's values as the tool shows them (9-bit values doubled).
QString ValoresGrupo(const TCanDatos &D, int grupo, QString *servos)
{
    const TGrupoServos &G = GruposServos[size_t(grupo)];
    std::array<quint16, NumServos> v{};
    DesempaquetaGrupo(D, grupo, v);
    QStringList r;
    for (int k = 0; k < G.Cuantos; ++k)
        r << QString::number(v[size_t(G.Primero - 1 + k)]);
    *servos = QStringLiteral("%1-%2").arg(G.Primero).arg(G.Primero + G.Cuantos - 1);
    return r.join(QLatin1Char(' '));
}

// Servo numbers whose bit is set in a 16-bit mask, or "none".
QString Servos(quint16 mascara)
{
    QStringList r;
    for (int k = 0; k < NumServos; ++k)
        if (mascara >> k & 1)
            r << QString::number(k + 1);
    return r.isEmpty() ? QCoreApplication::translate("TTrelmont", "none") : r.join(QLatin1Char(' '));
}
} // namespace

QString SignificadoServos(quint8 direccion, const TCanDatos &D)
{
    QString servos;
    if (direccion == 0) {
        for (int g = 0; g < int(GruposServos.size()); ++g) {
            const TGrupoServos &G = GruposServos[size_t(g)];
            if (D[0] != G.RespuestaMin && D[0] != G.RespuestaMax)
                continue;
            const QString valores = ValoresGrupo(D, g, &servos);
            QString r = D[0] == G.RespuestaMin ? QCoreApplication::translate("TTrelmont", "Limits %1 min %2").arg(servos, valores)
                                               : QCoreApplication::translate("TTrelmont", "Limits %1 max %2").arg(servos, valores);
            // The answer with the last lower limits carries the reverse flags too.
            if (D[0] == GruposServos.back().RespuestaMin)
                r += QCoreApplication::translate("TTrelmont", ", reverse %1").arg(Servos(quint16(D[6] | D[7] << 8)));
            return r;
        }
        return {};
    }
    if (direccion != 2)
        return {};
    for (int g = 0; g < int(GruposServos.size()); ++g) {
        const TGrupoServos &G = GruposServos[size_t(g)];
        if (D[0] != G.OrdenPos && D[0] != G.OrdenMin && D[0] != G.OrdenMax)
            continue;
        const QString valores = ValoresGrupo(D, g, &servos);
        if (D[0] == G.OrdenPos)
            return QCoreApplication::translate("TTrelmont", "Servo positions %1: %2").arg(servos, valores);
        return D[0] == G.OrdenMin ? QCoreApplication::translate("TTrelmont", "Servo limits %1 min %2").arg(servos, valores)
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

int GrupoDeServo(int n)
{
    for (int g = 0; g < int(GruposServos.size()); ++g)
        if (n >= GruposServos[g].Primero && n < GruposServos[g].Primero + GruposServos[g].Cuantos)
            return g;
    return -1;
}

TCanDatos EmpaquetaGrupo(quint8 d0, int grupo, const std::array<quint16, NumServos> &valores9)
{
    const TGrupoServos &G = GruposServos[grupo];
    TCanDatos D{};
    D[0] = d0;
    for (int k = 0; k < G.Cuantos; ++k) {
        const quint16 v = valores9[G.Primero - 1 + k] & 0x1FF;
        if (v > 0xFF)
            D[1] |= quint8(1u << k);
        D[2 + k] = quint8(v & 0xFF);
    }
    return D;
}

void DesempaquetaGrupo(const TCanDatos &D, int grupo, std::array<quint16, NumServos> &destino)
{
    const TGrupoServos &G = GruposServos[grupo];
    for (int k = 0; k < G.Cuantos; ++k) {
        const int alto = (D[1] >> k) & 1;
        destino[G.Primero - 1 + k] = quint16((D[2 + k] + 256 * alto) * 2);
    }
}

TCanDatos DatosOrdenServos(quint8 a, quint8 b, quint8 c)
{
    return {a, b, c, 0, 0, 0, 0, 0};
}

TTrelmont::TTrelmont()
{
    lu.fill(MaxServo);
}

void TTrelmont::Reinicia()
{
    ser.fill(0);
    ld.fill(0);
    lu.fill(MaxServo);
    buf.fill(0);
}

void TTrelmont::PonPosicion(int n, qint32 p, const TEnviaServos &envia)
{
    if (!ServoValido(n))
        return;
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

TCanDatos TTrelmont::TramaPosiciones(int grupo) const
{
    std::array<quint16, NumServos> valores{};
    for (int n = 1; n <= NumServos; ++n) {
        const int alto = n <= 8 ? (buf[PosAltos1] >> (n - 1)) & 1 : (buf[PosAltos2] >> (n - 9)) & 1;
        valores[n - 1] = quint16(buf[PosBajos + n - 1] + 256 * alto);
    }
    return EmpaquetaGrupo(GruposServos[grupo].OrdenPos, grupo, valores);
}

void TTrelmont::EnviaPosiciones(const TEnviaServos &envia)
{
    for (int g = 0; g < int(GruposServos.size()); ++g) {
        const quint8 bit = quint8(1u << g);
        if (!(buf[PosPendientes] & bit))
            continue;
        envia(TramaPosiciones(g));
        buf[PosPendientes] &= quint8(~bit);
    }
}

void TTrelmont::EnviaLimites(bool inferior, const TEnviaServos &envia) const
{
    std::array<quint16, NumServos> valores{};
    for (int i = 0; i < NumServos; ++i)
        valores[i] = quint16((inferior ? ld[i] : lu[i]) >> 1);
    for (int g = 0; g < int(GruposServos.size()); ++g)
        envia(EmpaquetaGrupo(inferior ? GruposServos[g].OrdenMin : GruposServos[g].OrdenMax, g, valores));
}

void TTrelmont::EnviaReversa(const TEnviaServos &envia) const
{
    quint16 mascara = 0;
    for (int i = 0; i < NumServos; ++i)
        if (re[i])
            mascara |= quint16(1u << i);
    envia(DatosOrdenServos(OrdenServosReversa, quint8(mascara & 0xFF), quint8(mascara >> 8)));
}

void TTrelmont::FijaMin(int n)
{
    if (ServoValido(n))
        ld[n - 1] = quint16(ser[n - 1]);
}

void TTrelmont::FijaMax(int n)
{
    if (ServoValido(n))
        lu[n - 1] = quint16(ser[n - 1]);
}

void TTrelmont::CambiaReversa(int n)
{
    if (ServoValido(n))
        re[n - 1] = !re[n - 1];
}

void TTrelmont::CopiaLimitesServo1()
{
    ld.fill(ld[0]);
    lu.fill(lu[0]);
}

bool TTrelmont::LeeRespuesta(const TCanDatos &D)
{
    for (int g = 0; g < int(GruposServos.size()); ++g) {
        const bool inferior = D[0] == GruposServos[g].RespuestaMin;
        if (!inferior && D[0] != GruposServos[g].RespuestaMax)
            continue;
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
