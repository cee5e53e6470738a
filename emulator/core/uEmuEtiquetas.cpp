// Script labels and controls of a card, read from the current script map. Both are cached in the
// card under the map identifier and the card's effective IDX, since the card window asks for a
// label of every cell on every repaint.

#include "uEmuModelo.h"
#include "uQivoMapa.h"

#include <algorithm>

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

void AnadeEtiqueta(QHash<QString, QString>& Etiquetas, const QString& Clave, const QString& Texto) {
    auto it = Etiquetas.find(Clave);
    if (it == Etiquetas.end())
        Etiquetas.insert(Clave, Texto);
    else if (!it->contains(Texto))
        *it += QStringLiteral(", ") + Texto;
}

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
        for (const TMapaVar& v : Mapa->Vars) {
            if (v.Dev != Dev || !LinkDeEtiqueta(Tipo, v.Link)) continue;
            QString Texto = Mapa->OrigenVar(v.Numero).trimmed();
            if (Texto.isEmpty())
                Texto = (QStringLiteral("Var ") + QString::number(v.Numero) + QLatin1Char(' ') + v.Nombre)
                            .trimmed();
            // 64-bit so that a huge number in a damaged map cannot overflow n + k.
            const qint64 n = PrimerNumero(v.ES);
            auto Anade = [&](const char* Prefijo, qint64 k) {
                AnadeEtiqueta(FEtiquetas, QLatin1String(Prefijo) + QString::number(k), Texto);
            };
            if (v.Link == lkUsbKeys || v.Link == lkBrixelKeys) {
                AnadeEtiqueta(FEtiquetas, QStringLiteral("K"), Texto);
                continue;
            }
            // An I/O text without any number names no point; reading it as -1 would let an encoder
            // claim inputs 0 and 1.
            if (n < 0) continue;
            switch (v.Link) {
            case lkBrixelSw:
                Anade("I", n);
                break;
            case lkBrixelOut:
                Anade("O", n);
                break;
            case lkBrixelDisplay:
                for (qint64 k = 0, c = CifrasDisplay(v.ES); k < c; ++k)
                    Anade("D", n + k);
                break;
            case lkBrixelEncoder:
                Anade("I", n);
                Anade("I", n + 1);
                if (v.Tipo == QLatin1String("0")) Anade("I", n + 2);
                break;
            case lkBrixelAnalogic:
            case lkUsbAnalogic:
                Anade("A", n);
                break;
            case lkBrixelServo:
                Anade("SSE", n);
                break;
            case lkBrixelMotor:
                Anade("SMO", n);
                break;
            case lkBrixelConfig:
                Anade("SCF", n);
                break;
            case lkUsbServos:
                Anade("SSR", n);
                break;
            case lkUsbStepper:
                Anade("SST", n);
                Anade("CST", n);
                break;
            case lkUsbRelays:
                Anade("SR", n);
                break;
            case lkUsbDcmotor:
                Anade("SDC", n);
                break;
            default:
                break;
            }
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
    QHash<qint64, qsizetype> Puntos; // group and number of a control -> its position in the list
    for (const TMapaVar& v : Mapa->Vars) {
        if (v.Dev != Dev || !LinkDeControl(Tipo, v.Link)) continue;
        QString Nombre = v.Nombre.trimmed();
        if (Nombre.isEmpty()) Nombre = QStringLiteral("Var ") + QString::number(v.Numero);
        const qint32 N = PrimerNumero(v.ES);
        if (N < 0) continue;
        if ((v.Link == lkBrixelSw || v.Link == lkBrixelEncoder) && !EntradaValida(N)) continue;

        TControlScript c;
        c.Nombre = Nombre;
        c.Origen = Mapa->OrigenVar(v.Numero);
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
                if (!Igual.Nombre.contains(c.Nombre)) Igual.Nombre += QStringLiteral(" / ") + c.Nombre;
                // The new control's own origin, which falls back to its name, so a variable the
                // map cannot place never leaves a dangling ", ".
                Igual.Origen += QStringLiteral(", ") + c.Origen;
                continue;
            }
            Puntos.insert(Punto, FControles.size());
        }
        FControles.append(c);
    }
    std::stable_sort(FControles.begin(), FControles.end(),
                     [](const TControlScript& a, const TControlScript& b) {
                         return a.Clase != b.Clase ? a.Clase < b.Clase : a.N < b.N;
                     });
    return FControles;
}
