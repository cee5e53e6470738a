// Script labels and controls of a card, read from the current script map. Both are cached in the
// card under the map identifier and the card's effective IDX, since the card window asks for a
// label of every cell on every repaint.

#include "uEmuModelo.h"
#include "uQivoMapa.h"
#include "uQivoMapaTexto.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

QString ClaveCache(const QString& MapaId, qint32 Idx) {
    return MapaId + QLatin1Char('/') + QString::number(Idx);
}

// Digits of a display variable: the number after the first "x" of its I/O text ("20x4"), or the
// whole text when it has no "x"; 1 when unreadable or outside 1..16.
qint32 CifrasDisplay(const QString& ES) {
    const qsizetype x = ES.indexOf(QLatin1Char('x'));
    bool Ok = false;
    const qint32 c = (x < 0 ? ES : ES.mid(x + 1)).trimmed().toInt(&Ok);
    return Ok && c >= 1 && c <= 16 ? c : 1;
}

// Link codes whose variables name points of a card of this type.
bool LinkDeEtiqueta(qint32 Tipo, qint32 Link) {
    if (Tipo < 90)
        return (Link >= lkBrixelSw && Link <= lkBrixelMotor) || Link == lkBrixelKeys ||
               Link == lkBrixelConfig;
    if (Link == lkUsbAnalogic) return true;
    switch (Tipo) {
    case 90:
        return Link == lkUsbStepper;
    case 91:
        return Link == lkUsbKeys;
    case 92:
        return Link == lkUsbServos;
    case 93:
        return Link == lkUsbRelays;
    case 94:
        return Link == lkUsbDcmotor;
    default:
        return false;
    }
}

bool LinkDeControl(qint32 Tipo, qint32 Link) {
    return Tipo < 90 ? Link >= lkBrixelSw && Link <= lkBrixelAnalogic : Link == lkUsbAnalogic;
}

// OrigenVar of the map for many variables in a row: the same texts, with each file's name worked
// out once instead of once per variable.
class TOrigenes {
public:
    explicit TOrigenes(const TQivoMapa& M)
        : Mapa(M), Nombres(size_t(M.Ficheros.size()) + 1), Hechos(size_t(M.Ficheros.size()) + 1, false) {}

    QString Origen(qint32 N) {
        const qint32 i = Mapa.IndiceFinal(N);
        if (i < 0) return QString();
        const TMapaVar& v = Mapa.Vars[i];
        // Variables of no file or of an unknown one have texts of their own.
        if (v.Fich < 1 || v.Fich > Mapa.Ficheros.size()) return Mapa.OrigenVar(N);
        const size_t f = size_t(v.Fich);
        if (!Hechos[f]) {
            Nombres[f] = Mapa.NombreFichero(v.Fich);
            Hechos[f] = true;
        }
        QString s;
        s.reserve(Nombres[f].size() + 12 + v.Nombre.size());
        s += Nombres[f];
        if (v.Linea > 0) {
            // Written by hand: QString::number costs a string of its own for every variable.
            char Cifras[12];
            int c = int(sizeof Cifras);
            for (qint32 l = v.Linea; l > 0; l /= 10)
                Cifras[--c] = char('0' + l % 10);
            Cifras[--c] = ':';
            s += QLatin1String(Cifras + c, int(sizeof Cifras) - c);
        }
        s += QLatin1Char(' ');
        s += v.Nombre;
        const QStringView r = MapaTexto::RecortaV(s);
        return r.size() == s.size() ? s : r.toString();
    }

private:
    const TQivoMapa& Mapa;
    std::vector<QString> Nombres;
    std::vector<bool> Hechos;
};

// The labels of one key (or the names of one control) while they are gathered: the pieces that
// the final "a, b, c" text is made of, kept apart so that the test whether a new piece is
// already in the text need not search the whole text every time.
class TPiezas {
public:
    explicit TPiezas(QLatin1String Separador = QLatin1String(", ")) : Sep(Separador) {}

    // Whether the joined text would contain t. Unless t holds a character of the separator
    // other than the blank, or starts or ends with a blank, an occurrence cannot reach into a
    // separator, so it lies inside one piece, and only pieces longer than t need a search.
    bool Contiene(const QString& t) const {
        bool Cruza = t.isEmpty() || t.front() == QLatin1Char(' ') || t.back() == QLatin1Char(' ');
        for (qsizetype i = 0; i < Sep.size() && !Cruza; ++i)
            Cruza = Sep[i] != QLatin1Char(' ') && t.contains(Sep[i]);
        if (Cruza) return Texto().contains(t);
        if (Iguales.contains(t)) return true;
        if (Mayor <= t.size()) return false;
        return std::any_of(Lista.cbegin(), Lista.cend(),
                           [&t](const QString& p) { return p.size() > t.size() && p.contains(t); });
    }

    // Adds t unless the text already contains it; true when added.
    bool Anade(const QString& t) {
        if (!Lista.isEmpty() && Contiene(t)) return false;
        Lista.append(t);
        Iguales.insert(t);
        Mayor = std::max(Mayor, t.size());
        return true;
    }

    QString Texto() const { return Lista.size() == 1 ? Lista.front() : Lista.join(Sep); }

private:
    QLatin1String Sep;
    QStringList Lista;
    QSet<QString> Iguales;
    qsizetype Mayor = 0;
};

// Key prefixes of the label cache, in the order of this table.
constexpr const char* Prefijos[] = {"I",   "O",   "D",   "A",   "K",  "SSE", "SMO",
                                    "SCF", "SSR", "SST", "CST", "SR", "SDC"};
enum TPrefijo : quint8 { pI, pO, pD, pA, pK, pSSE, pSMO, pSCF, pSSR, pSST, pCST, pSR, pSDC };

} // namespace

QString TTarjetaEmu::Etiqueta(const TQivoMapa* Mapa, const QString& MapaId, TClaseES Clase, qint32 N,
                              const QString& Codigo) const {
    const qint32 Idx = IdxEfectivo();
    if (Mapa == nullptr || Idx < 0) return QString();

    const QString Clave = ClaveCache(MapaId, Idx);
    if (Clave != FEtiquetasDe) {
        FEtiquetas.clear();
        FEtiquetasDe = Clave;
        const QString Dev = QString::number(Idx);
        TOrigenes Origenes(*Mapa);
        // Built under numeric keys first: the text keys are made once per key at the end.
        QHash<QPair<int, qint64>, TPiezas> Piezas;
        for (const TMapaVar& v : Mapa->Vars) {
            if (v.Dev != Dev || !LinkDeEtiqueta(Tipo, v.Link)) continue;
            QString Texto = Origenes.Origen(v.Numero).trimmed();
            if (Texto.isEmpty())
                Texto = (QStringLiteral("Var ") + QString::number(v.Numero) + QLatin1Char(' ') + v.Nombre)
                            .trimmed();
            // 64-bit so that a huge number in a damaged map cannot overflow n + k.
            const qint64 n = PrimerNumero(v.ES);
            auto Anade = [&](TPrefijo Prefijo, qint64 k) { Piezas[qMakePair(int(Prefijo), k)].Anade(Texto); };
            if (v.Link == lkUsbKeys || v.Link == lkBrixelKeys) {
                Anade(pK, 0);
                continue;
            }
            // An I/O text without any number names no point; reading it as -1 would let an encoder
            // claim inputs 0 and 1.
            if (n < 0) continue;
            switch (v.Link) {
            case lkBrixelSw:
                Anade(pI, n);
                break;
            case lkBrixelOut:
                Anade(pO, n);
                break;
            case lkBrixelDisplay:
                for (qint64 k = 0, c = CifrasDisplay(v.ES); k < c; ++k)
                    Anade(pD, n + k);
                break;
            case lkBrixelEncoder:
                Anade(pI, n);
                Anade(pI, n + 1);
                if (v.Tipo == QLatin1String("0")) Anade(pI, n + 2);
                break;
            case lkBrixelAnalogic:
            case lkUsbAnalogic:
                Anade(pA, n);
                break;
            case lkBrixelServo:
                Anade(pSSE, n);
                break;
            case lkBrixelMotor:
                Anade(pSMO, n);
                break;
            case lkBrixelConfig:
                Anade(pSCF, n);
                break;
            case lkUsbServos:
                Anade(pSSR, n);
                break;
            case lkUsbStepper:
                Anade(pSST, n);
                Anade(pCST, n);
                break;
            case lkUsbRelays:
                Anade(pSR, n);
                break;
            case lkUsbDcmotor:
                Anade(pSDC, n);
                break;
            default:
                break;
            }
        }
        FEtiquetas.reserve(Piezas.size());
        for (auto it = Piezas.cbegin(); it != Piezas.cend(); ++it) {
            const auto [Prefijo, k] = it.key();
            QString Llave = QLatin1String(Prefijos[Prefijo]);
            if (Prefijo != pK) Llave += QString::number(k);
            FEtiquetas.insert(Llave, it->Texto());
        }
    }

    QString Busca;
    switch (Clase) {
    case ceEntrada:
        Busca = QLatin1Char('I') + QString::number(N);
        break;
    case ceAnalog:
        Busca = QLatin1Char('A') + QString::number(N);
        break;
    case ceTecla:
        Busca = QStringLiteral("K");
        break;
    case ceSalida:
        Busca = QLatin1Char('O') + QString::number(N);
        break;
    case ceDigito:
        Busca = QLatin1Char('D') + QString::number(N);
        break;
    case ceOtra:
        Busca = Codigo + QString::number(N);
        break;
    case ceNada:
    case ceEncoder:
        return QString();
    }
    return FEtiquetas.value(Busca);
}

bool TTarjetaEmu::Usada(const TQivoMapa* Mapa, const QString& MapaId, TClaseES Clase, qint32 N) const {
    return !Etiqueta(Mapa, MapaId, Clase, N).isEmpty();
}

const QList<TControlScript>& TTarjetaEmu::Controles(const TQivoMapa* Mapa, const QString& MapaId) const {
    const qint32 Idx = IdxEfectivo();
    if (Mapa == nullptr || Idx < 0) {
        FControles.clear();
        FControlesDe.clear();
        return FControles;
    }
    const QString Clave = ClaveCache(MapaId, Idx);
    if (Clave == FControlesDe) return FControles;
    FControlesDe = Clave;
    FControles.clear();

    const QString Dev = QString::number(Idx);
    TOrigenes Origenes(*Mapa);
    QHash<qint64, qsizetype> Puntos;
    std::vector<std::optional<TPiezas>> Nombres; // the names merged into each control, by position // group
                                                 // and number of a control -> its position in the list
    for (const TMapaVar& v : Mapa->Vars) {
        if (v.Dev != Dev || !LinkDeControl(Tipo, v.Link)) continue;
        QString Nombre = v.Nombre.trimmed();
        if (Nombre.isEmpty()) Nombre = QStringLiteral("Var ") + QString::number(v.Numero);
        const qint32 N = PrimerNumero(v.ES);
        if (N < 0) continue;
        if ((v.Link == lkBrixelSw || v.Link == lkBrixelEncoder) && !EntradaValida(N)) continue;

        TControlScript c;
        c.Nombre = Nombre;
        c.Origen = Origenes.Origen(v.Numero);
        if (c.Origen.isEmpty()) c.Origen = Nombre;
        c.N = N;
        c.NumVar = v.Numero;
        switch (v.Link) {
        case lkBrixelSw:
            c.Clase = v.Tipo.left(1).toUpper() == QLatin1String("P") ? ccBoton : ccSwitch;
            break;
        case lkBrixelOut:
            c.Clase = ccLuz;
            break;
        case lkBrixelDisplay:
            c.Clase = ccDisplay;
            c.Cifras = CifrasDisplay(v.ES);
            break;
        case lkBrixelEncoder: {
            c.Clase = ccEncoder;
            bool Ok = false;
            c.TipoEnc = v.Tipo.trimmed().toInt(&Ok);
            if (!Ok) c.TipoEnc = 2;
            break;
        }
        default: // analog inputs of either family
            if (N < 1 || N > NAna || N > MaxAnalog) continue;
            c.Clase = ccAnalog;
            break;
        }

        // Several variables on one point show as one control; a switch and a push button on the
        // same input are the same physical point whatever the script calls them. A point holds at
        // most one control of each group (later ones merge into it), so an index by group and
        // number finds the same first match as a search of the list from its start.
        if (c.Clase != ccDisplay && c.Clase != ccEncoder) {
            const qint32 Grupo = c.Clase == ccBoton ? ccSwitch : c.Clase;
            const qint64 Punto = (qint64(Grupo) << 32) | quint32(c.N);
            const auto Hay = Puntos.constFind(Punto);
            if (Hay != Puntos.cend()) {
                TControlScript& Igual = FControles[*Hay];
                // Most points hold one variable: the names are only gathered once a second comes.
                std::optional<TPiezas>& Vistos = Nombres[size_t(*Hay)];
                if (!Vistos) {
                    Vistos.emplace(QLatin1String(" / "));
                    Vistos->Anade(Igual.Nombre);
                }
                if (Vistos->Anade(c.Nombre)) {
                    Igual.Nombre += QLatin1String(" / ");
                    Igual.Nombre += c.Nombre;
                }
                // The new control's own origin, which falls back to its name, so a variable the
                // map cannot place never leaves a dangling ", ".
                Igual.Origen += QLatin1String(", ");
                Igual.Origen += c.Origen;
                continue;
            }
            Puntos.insert(Punto, FControles.size());
        }
        Nombres.emplace_back();
        FControles.append(c);
    }
    std::stable_sort(FControles.begin(), FControles.end(),
                     [](const TControlScript& a, const TControlScript& b) {
                         return a.Clase != b.Clase ? a.Clase < b.Clase : a.N < b.N;
                     });
    return FControles;
}
