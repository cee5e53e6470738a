/*
 * Keeps a script map as raw bytes beside its parsed form and works out which cards the script
 * needs. Loading replaces both together; the bytes feed the chunks and the fingerprint, the parsed
 * map the script CRC and the card list. For that list, the link of a variable either adds to what
 * its IDX uses of a classic card or names a USB card type. Each classic IDX then gets the first
 * listed model that holds its whole use, or a fixed fallback, and pairs the caller reports as
 * covered are left out.
 */
#include "uSimMapa.h"

#include "uEmuModelo.h"
#include "uQivoMapaTexto.h"

#include <QCoreApplication>
#include <QFile>

#include <map>
#include <set>

namespace {

// What the variables of one IDX use of a classic card.
struct TUsoIdx {
    std::set<qint32> Entradas, Salidas, Digitos, Analogs;
    // The highest number seen, not a count of variables: it is compared with how many the card
    // has.
    qint32 Servos = 0, Motores = 0;
    bool Teclas = false;
};

// The digit count stands after the first "x": "5x8" gives 8. Text that is no number from 1 to 16
// counts as one digit.
qint32 CifrasDisplay(const QString& ES) {
    const qsizetype x = ES.indexOf(QLatin1Char('x'));
    bool ok = false;
    const qint32 c = (x < 0 ? ES : ES.mid(x + 1)).trimmed().toInt(&ok);
    return ok && c >= 1 && c <= 16 ? c : 1;
}

// Adds one variable to the use of its IDX. A negative first number adds nothing, not even the keys
// flag.
void Anota(TUsoIdx& U, const TMapaVar& v) {
    const qint32 n = PrimerNumero(v.ES);
    if (n < 0) return;
    switch (v.Link) {
    case lkBrixelSw:
        U.Entradas.insert(n);
        break;
    case lkBrixelEncoder:
        // An encoder takes two neighbouring inputs, and type "0" a third: from input 10 it uses
        // 10, 11 and 12.
        U.Entradas.insert({n, n + 1});
        if (v.Tipo == QLatin1String("0")) U.Entradas.insert(n + 2);
        break;
    case lkBrixelOut:
        U.Salidas.insert(n);
        break;
    case lkBrixelDisplay:
        for (qint32 k = 0; k < CifrasDisplay(v.ES); ++k)
            U.Digitos.insert(n + k);
        break;
    case lkBrixelAnalogic:
        U.Analogs.insert(n);
        break;
    case lkBrixelServo:
        U.Servos = std::max(U.Servos, n);
        break;
    case lkBrixelMotor:
        U.Motores = std::max(U.Motores, n);
        break;
    case lkBrixelKeys:
        U.Teclas = true;
        break;
    default:
        break;
    }
}

bool Cabe(const TUsoIdx& U, qint32 Tipo, qint32 Cards) {
    const TTarjetaEmu t(Tipo, 0, Cards, -1);
    for (qint32 n : U.Entradas)
        if (!t.EntradaValida(n)) return false;
    for (qint32 n : U.Salidas)
        if (!t.SalidaValida(n)) return false;
    // Digits count from 0, so NDigits itself is already outside; analog inputs count from 1, so
    // NAna is still inside.
    for (qint32 n : U.Digitos)
        if (n >= t.NDigits) return false;
    for (qint32 n : U.Analogs)
        if (n < 1 || n > t.NAna) return false;
    return U.Servos <= t.NServos && U.Motores <= t.NDCMotors && (!U.Teclas || t.NKeys > 0);
}

// The smallest of the usual models that has everything; the four-card Brovanta otherwise.
std::pair<qint32, qint32> ModeloPara(const TUsoIdx& U) {
    static const std::pair<qint32, qint32> Candidatos[] = {{5, 1}, {15, 1}, {4, 1},  {4, 2},  {4, 3},
                                                           {4, 4}, {20, 2}, {14, 1}, {13, 1}, {26, 1}};
    // The first fit wins, so the order of the list is the order of preference.
    for (const auto& c : Candidatos)
        if (Cabe(U, c.first, c.second)) return c;
    return {4, 4};
}

// The USB card type that carries a link type of the map; 0 for the others.
qint32 TipoUsb(qint32 Link) {
    switch (Link) {
    case lkUsbStepper:
        return 90;
    case lkUsbKeys:
        return 91;
    case lkUsbServos:
        return 92;
    case lkUsbRelays:
        return 93;
    case lkUsbDcmotor:
        return 94;
    default:
        return 0;
    }
}

// The range test relies on the link types from lkBrixelSw to lkBrixelMotor staying contiguous in
// their enumeration.
bool LinkClasico(qint32 Link) {
    return (Link >= lkBrixelSw && Link <= lkBrixelMotor) || Link == lkBrixelKeys;
}

} // namespace

bool TMapaSim::Carga(const QString& Ruta, QString& Error) {
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        Error = f.errorString();
        return false;
    }
    const QByteArray datos = f.readAll();
    // Parsed into a map of its own, so that a failure returns before any member has changed.
    auto mapa = std::make_unique<TQivoMapa>();
    if (!mapa->CargaTexto(datos)) {
        Error = QCoreApplication::translate("TMapaSim",
                                            "it is not a script map (its first line is not QIVOMAP;)");
        return false;
    }
    FRuta = Ruta;
    FDatos = datos;
    FMapa = std::move(mapa);
    return true;
}

QString TMapaSim::Crc() const {
    return MapaTexto::Hex8(Servible() ? FMapa->SsiCrc : 0);
}

QString TMapaSim::Huella() const {
    return Hay() ? MapaTexto::Hex8(Crc32(0, FDatos.constData(), FDatos.size())) : QString();
}

qint32 TMapaSim::NumTrozos(qint32 Tam) const {
    if (Tam <= 0) return 1;
    // Rounds up: 2500 bytes in chunks of 1000 make (2500 + 999) / 1000 = 3.
    return std::max<qint32>(1, qint32((FDatos.size() + Tam - 1) / Tam));
}

QByteArray TMapaSim::Trozo(qint32 Indice, qint32 Tam) const {
    if (Indice < 0 || Indice >= NumTrozos(Tam)) return {};
    // The last chunk may be shorter: index 2 of those 2500 bytes gives 500. The product is widened
    // first so that it cannot overflow 32 bits.
    return FDatos.mid(qsizetype(Indice) * Tam, Tam);
}

QList<TFaltante> TMapaSim::Faltan(const std::function<bool(qint32, qint32)>& Cubierta) const {
    QList<TFaltante> r;
    if (!FMapa) return r;
    std::map<qint32, TUsoIdx> clasicas;
    std::set<std::pair<qint32, qint32>> usb; // (IDX, type)
    for (const TMapaVar& v : FMapa->Vars) {
        bool ok = false;
        const qint32 idx = v.Dev.trimmed().toInt(&ok);
        if (!ok || idx < 0 || idx > 127) continue;
        // Indexing creates the entry even when Anota then finds no number, so that IDX still asks
        // for a card.
        if (LinkClasico(v.Link))
            Anota(clasicas[idx], v);
        else if (const qint32 t = TipoUsb(v.Link))
            usb.insert({idx, t});
    }
    for (const auto& [idx, uso] : clasicas) {
        const auto [tipo, cards] = ModeloPara(uso);
        // Asked with the chosen type, so a linked card of another type on this IDX does not count
        // as cover.
        if (!Cubierta(tipo, idx)) r << TFaltante{tipo, idx, cards, -1};
    }
    // The set holds each pair once, and an IDX used by two USB types gives two items.
    for (const auto& [idx, tipo] : usb)
        if (!Cubierta(tipo, idx)) r << TFaltante{tipo, idx, 1, -1};
    return r;
}

QList<TFaltante> FaltanSinMapa(const std::function<bool(qint32, qint32)>& Cubierta) {
    QList<TFaltante> r;
    if (!Cubierta(5, 1)) r << TFaltante{5, 1, 1, -1};
    if (!Cubierta(4, 0)) r << TFaltante{4, 0, 1, -1};
    return r;
}

QString TextoFaltan(const QList<TFaltante>& Items) {
    QStringList partes;
    for (const TFaltante& f : Items)
        partes << QStringLiteral("%1,%2,%3,%4").arg(f.Tipo).arg(f.Idx).arg(f.Cards).arg(f.Device);
    // The two cards offered without a map read "MISSING:5,1,1,-1;4,0,1,-1"; an empty list leaves
    // just "MISSING:".
    return QStringLiteral("MISSING:") + partes.join(QLatin1Char(';'));
}
