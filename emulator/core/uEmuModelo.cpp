/*
 * Holds the table of card models and the behaviour of one emulated card. The constructor copies
 * the counts of a card's table row into the card, and the tests of valid inputs and outputs work
 * from those counts and the type. Inputs, analog values, outputs and digits are shared state:
 * encoder steps and the saved input list change the inputs, and the text builders turn counts and
 * state into messages for a server.
 */
#include "uEmuModelo.h"

#include <limits>

// clang-format off
const TModeloTarjeta Modelos[NumModelos] = {
//    Tipo  Nombre       DigIn DigOut Ini  Ana Serv DCM Step Digits Keys Rel
    {  4, "Brovanta",     72,  45,  11,  4,  0,  0,  0,  64,  0,  0},
    { 20, "Quillemar",    72,  45,  11,  4,  0,  0,  0, 128,  0,  0},
    {  5, "VORDA",        34,  16,  20,  0,  0,  0,  0,  22,  0,  0},
    { 15, "PELMIX",       42,  19,  20,  0,  0,  0,  0,  23,  0,  0},
    {  7, "GANTRO",       39,   0,   0,  0,  0,  0,  0,   0,  0,  0},
    {  8, "LUSK",          7,   2,  20,  0,  0,  0,  0,  19,  0,  0},
    {  9, "TIRREN",        7,   2,  20,  0,  0,  0,  0,  19,  0,  0},
    { 10, "OBBEL",         7,   6,  20,  0,  0,  0,  0,  19,  0,  0},
    { 11, "FENDRA",       13,   4,  20,  0,  0,  0,  0,  19,  0,  0},
    { 12, "KASTO",        13,  12,  20,  0,  0,  0,  0,  12,  0,  0},
    { 13, "MURVEL",        0,  10,   0,  0,  0,  0,  0,   0, 88,  0},
    { 14, "Drensolt",      8,   8,   0,  8,  4,  4,  0,   0,  0,  0},
    { 16, "WESPRA",        8,   3,  20,  0,  0,  1,  0,   8,  0,  0},
    { 21, "NULTAK",       18,   4,  20,  0,  0,  0,  0,  14,  0,  0},
    { 17, "ZEBRIN",        0,   0,   0,  5,  0,  0,  0,   0,  0,  0},
    { 18, "SORNE",        32,  24,   0,  0,  0,  0,  0,   0,  0,  0},
    { 19, "KALDER",       24,  16,   0,  0,  0,  0,  0,   0,  0,  0},
    { 22, "PIRRO",        15,   2,  20,  0,  0,  0,  0,  12,  0,  0},
    { 23, "TAVENNE",      14,   8,  20,  1,  0,  0,  0,  12,  0,  0},
    { 24, "Ostrel",       16,   0,  20,  8,  0,  0,  0,   0,  0,  0},
    {  6, "Faluvin",       0,  64,   1,  5,  0,  0,  0,   0,  0,  0},
    { 25, "RUDMIK",        0,   0,   0,  0,  0,  0,  0,   0,  0,  0},
    { 26, "ZOVETT",       32,  35,   0, 15,  0,  0,  0,   0,  0,  0},
    { 27, "MIRROK",       16,   5,   0,  2,  0,  0,  0,   0,  0,  0},
    { 28, "BELLOR",       11,   8,   0,  0,  0,  0,  0,  10,  0,  0},
    { 29, "QUARNE",       17,   4,   0,  0,  0,  0,  0,   4,  0,  0},
    { 90, "Gorvatti",      0,   0,   0,  3,  0,  0,  3,   0,  0,  0},
    { 91, "Plenmora",      0,   0,   0,  0,  0,  0,  0,   0, 88,  0},
    { 92, "Ixandel",       0,   0,   0,  4,  6,  0,  0,   0,  0,  0},
    { 93, "Corrabine",     0,   0,   0,  5,  0,  0,  0,   0,  0,  7},
    { 94, "Hovallo",       0,   0,   0,  5,  0,  6,  0,   0,  0,  0},
};
// clang-format on

const TModeloTarjeta* BuscaModelo(qint32 Tipo) {
    // The rows are not sorted by type (20 follows 4), hence the plain scan. The result points into
    // the static table, so callers must not free it, and it is null for an unknown type.
    for (const TModeloTarjeta& m : Modelos)
        if (m.Tipo == Tipo) return &m;
    return nullptr;
}

QString NombreModelo(qint32 Tipo) {
    // An unknown type still gets a readable name, such as "Type 99".
    if (const TModeloTarjeta* m = BuscaModelo(Tipo)) return QString::fromLatin1(m->Nombre);
    return QStringLiteral("Type ") + QString::number(Tipo);
}

bool ModeloConocido(qint32 Tipo) {
    return BuscaModelo(Tipo) != nullptr;
}

bool TiposCompatibles(qint32 A, qint32 B) {
    // Types below 90 are interchangeable, so 4 and 29 match; from 90 up a type matches itself
    // alone, so 90 and 91 do not.
    return (A < 90 && B < 90) || A == B;
}

QString TextoDigito(qint32 Valor) {
    // The value is the position in this string: 10 is a blank, 11 "-", 14 "d". The -1 that
    // Reinicia stores falls outside and shows as a blank.
    static const char Signos[] = "0123456789 -6td_";
    if (Valor < 0 || Valor > 15) return QStringLiteral(" ");
    return QString(QLatin1Char(Signos[Valor]));
}

qint32 PrimerNumero(const QString& Texto) {
    // -1 means no digit seen yet and is also the result for a text without digits. "20x4" gives
    // 20, and "-5" gives 5, since a sign is skipped like other text.
    qint64 Valor = -1;
    for (QChar c : Texto) {
        const bool Cifra = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (Cifra) {
            // Saturate rather than wrap: a map text with a huge number must not turn into a
            // small or negative one that names a real input.
            Valor = qMin<qint64>((Valor < 0 ? 0 : Valor) * 10 + (c.unicode() - '0'),
                                 std::numeric_limits<qint32>::max());
        } else if (Valor >= 0) {
            break;
        }
    }
    return static_cast<qint32>(Valor);
}

TTarjetaEmu::TTarjetaEmu(qint32 ATipo, qint32 ADevice, qint32 ACards, qint32 AIdx)
    : Device(ADevice), Tipo(ATipo), Idx(AIdx) {
    // A count outside 1..4 is ignored for type 4, and type 20 counts as two whatever the caller
    // passes.
    if (ATipo == 4 && ACards >= 1 && ACards <= 4) Cards = ACards;
    if (ATipo == 20) Cards = 2;
    if (const TModeloTarjeta* m = BuscaModelo(ATipo)) {
        NDigIn = m->NDigIn;
        NDigOut = m->NDigOut;
        NDigOutIni = m->NDigOutIni;
        NAna = m->NAna;
        NServos = m->NServos;
        NDCMotors = m->NDCMotors;
        NSteppers = m->NSteppers;
        NDigits = m->NDigits;
        NKeys = m->NKeys;
        NRelays = m->NRelays;
        // Digits grow by 64 per card, so type 4 with three cards has 192 instead of the table's
        // 64.
        if (ATipo == 4 || ATipo == 20) NDigits = 64 * Cards;
    }
    Reinicia();
}

TTarjetaEmu::~TTarjetaEmu() = default;

void TTarjetaEmu::Reinicia() {
    // -1 marks an output or digit as not set yet, distinct from a real 0. Inputs and analog values
    // keep their state here.
    Salidas.fill(-1);
    Digitos.fill(-1);
    Otras.clear();
    Sucia = true;
}

QString TTarjetaEmu::Nombre() const {
    return NombreModelo(Tipo);
}

QString TTarjetaEmu::Titulo() const {
    QString t = Nombre() + QLatin1Char(' ') + QString::number(Device);
    if (Tipo == 4 && Cards > 1) t += QStringLiteral(" x") + QString::number(Cards);
    const qint32 i = IdxEfectivo();
    if (i >= 0) t += QStringLiteral(" (IDX ") + QString::number(i) + QLatin1Char(')');
    return t;
}

qint32 TTarjetaEmu::IdxEfectivo() const {
    // A non-negative IdxQivo takes precedence over the card's own Idx. A negative result means no
    // IDX, which leaves the title without one and the card without labels.
    return IdxQivo >= 0 ? IdxQivo : Idx;
}

qint32 TTarjetaEmu::NBancos() const {
    switch (Tipo) {
    case 4:
    case 20:
        return Cards * 8;
    case 14:
    case 21:
    case 24:
    case 27:
    case 28:
        return 2;
    case 5:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 18:
    case 22:
    case 23:
    case 26:
        return 4;
    case 7:
    case 15:
        return 5;
    case 16:
        return 1;
    case 19:
    case 29:
        return 3;
    default:
        // Without banks EntradaValida refuses every input number of the type.
        return 0;
    }
}

qint32 TTarjetaEmu::PorBanco() const {
    return (Tipo == 4 || Tipo == 20 || Tipo == 24) ? 9 : 8;
}

qint32 TTarjetaEmu::Paso() const {
    // Distance between the first inputs of two banks. With a step of 9 and 8 inputs per bank,
    // numbers 8, 17 and 26 are gaps; types 26 to 29 have none.
    return (Tipo >= 26 && Tipo <= 29) ? 8 : 9;
}

bool TTarjetaEmu::EntradaValida(qint32 N) const {
    // The negative test is needed because -1 / 9 is 0 and -1 % 9 is -1, which would pass the test
    // below.
    if (N < 0 || N >= MaxEntradas) return false;
    // For type 5 (4 banks, step 9, 8 per bank), 34 is bank 3, position 7 and valid; 35 is position
    // 8, a gap.
    return N / Paso() < NBancos() && N % Paso() < PorBanco();
}

qint32 TTarjetaEmu::PrimeraSalida() const {
    return NDigOutIni;
}

qint32 TTarjetaEmu::UltimaSalida() const {
    // Types 4 and 20 repeat their output range every 64 numbers. Type 4 with two cards ends at 11
    // + 128 + 45 - 65 = 119; type 5 ends at 20 + 16 - 1 = 35.
    const qint32 u =
        (Tipo == 4 || Tipo == 20) ? NDigOutIni + Cards * 64 + NDigOut - 65 : NDigOutIni + NDigOut - 1;
    return qMin(u, MaxSalidas - 1);
}

bool TTarjetaEmu::SalidaValida(qint32 N) const {
    if (NDigOut == 0) return false;
    if (Tipo == 4 || Tipo == 20) {
        if (N < 0 || N > UltimaSalida()) return false;
        // Each block of 64 has its own gaps: for type 4, 75 leaves 11 and is valid, while 64
        // leaves 0 and is not.
        const qint32 r = N % 64;
        return r >= NDigOutIni && r < NDigOutIni + NDigOut;
    }
    return N >= PrimeraSalida() && N <= UltimaSalida();
}

QString TTarjetaEmu::TextoDeviceInfo() const {
    QString s = QStringLiteral("DEVICE_INFO:");
    // The order is the message format, so fields must not be moved. Device 0 of type 4 with two
    // cards gives "DEVICE_INFO:0:4:72:45:11:4:0:0:0:128:0:0:2:".
    for (qint32 v : {Device, Tipo, NDigIn, NDigOut, NDigOutIni, NAna, NServos, NDCMotors, NSteppers, NDigits,
                     NKeys, NRelays, Cards})
        s += QString::number(v) + QLatin1Char(':');
    // Sends the card's own Idx, not the effective one; as an optional field it has to come last.
    if (Idx >= 0) s += QString::number(Idx) + QLatin1Char(':');
    return s;
}

void TTarjetaEmu::TextosEstado(QStringList& Lista) const {
    Lista.clear();
    // A server reads each datagram into a fixed buffer, so the full state is cut into messages
    // of about 1000 characters, never inside an item.
    const QString PrefijoED = QStringLiteral("ED:") + QString::number(Device) + QLatin1Char(':');
    QString Linea = PrefijoED;
    for (qint32 n = 0; n < MaxEntradas; ++n) {
        if (!EntradaValida(n)) continue;
        Linea += QString::number(n) + QLatin1Char(',') + QString::number(Entradas[n]) + QLatin1Char(';');
        // Tested after a whole item is added, so a message may pass 1000 characters by part of one
        // item.
        if (Linea.size() > 1000) {
            Lista << Linea;
            Linea = PrefijoED;
        }
    }
    // A bare prefix means nothing is pending, so a card without inputs adds no message.
    if (Linea != PrefijoED) Lista << Linea;

    const QString PrefijoEA = QStringLiteral("EA:") + QString::number(Device) + QLatin1Char(':');
    Linea = PrefijoEA;
    // Analog inputs count from 1, unlike digital ones.
    for (qint32 n = 1; n <= qMin(NAna, MaxAnalog); ++n)
        Linea += QString::number(n) + QLatin1Char(',') + QString::number(Analog[n]) + QLatin1Char(';');
    if (Linea != PrefijoEA) Lista << Linea;
}

qint32 TTarjetaEmu::PasoEncoder(qint32 N0, qint32 TipoEnc, qint32 Dir) {
    // Inputs outside the card's array read as off and ignore writes, so an encoder placed at the
    // very end (or a bad number from a panel file) never touches memory it does not own.
    auto Lee = [this](qint32 n) { return n >= 0 && n < MaxEntradas && Entradas[n] != 0; };
    auto Pon = [this](qint32 n, bool v) {
        if (n >= 0 && n < MaxEntradas) Entradas[n] = v ? 1 : 0;
    };
    if (TipoEnc == 1) {
        // N0 + 1 carries the direction and N0 flips once per call, whatever the size of Dir. The
        // return value is the number of inputs the encoder occupies.
        Pon(N0 + 1, Dir > 0);
        Pon(N0, !Lee(N0));
        return 2;
    }
    if (TipoEnc == 2) {
        const bool a = Lee(N0), b = Lee(N0 + 1);
        // Positions 0 to 3 stand for the pairs off/off, off/on, on/on and on/off, so a single step
        // changes one input.
        const qint32 p = a ? (b ? 2 : 3) : (b ? 1 : 0);
        // The second modulo brings negative remainders back into 0..3: Dir -6 from position 1
        // gives -1, then 3. The 64-bit sum keeps a huge Dir from overflowing.
        const qint32 q = static_cast<qint32>(((qint64(Dir) + p + 4) % 4 + 4) % 4);
        Pon(N0, q == 2 || q == 3);
        Pon(N0 + 1, q == 1 || q == 2);
        return 2;
    }
    // One of three inputs is on at a time. All off counts as position 2, so the first step forward
    // turns N0 on.
    const qint32 p = Lee(N0) ? 0 : (Lee(N0 + 1) ? 1 : 2);
    const qint32 q = static_cast<qint32>(((qint64(Dir) + p + 3) % 3 + 3) % 3);
    for (qint32 k = 0; k < 3; ++k)
        Pon(N0 + k, k == q);
    return 3;
}

QString TTarjetaEmu::EntradasOn() const {
    QStringList l;
    for (qint32 n = 0; n < MaxEntradas; ++n)
        if (Entradas[n] != 0) l << QString::number(n);
    return l.join(QLatin1Char(' '));
}

void TTarjetaEmu::PonEntradasOn(const QString& S) {
    // Adds to the inputs already on without clearing them. Pieces that are not numbers, or that
    // name no input of this card, are skipped, so a list saved by another type loads in part.
    const QStringList Piezas = S.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& p : Piezas) {
        bool Ok = false;
        const qint32 n = p.toInt(&Ok);
        if (Ok && EntradaValida(n)) Entradas[n] = 1;
    }
}
