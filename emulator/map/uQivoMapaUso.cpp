// Card and simulator resources (outputs, inputs, digits, servos, motors, USB channels, FSUIPC
// bytes) claimed by variables of more than one source file.
#include "uQivoMapa.h"
#include "uQivoMapaTexto.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// What a variable's link claims, for the report.
struct TUso {
    // The notice type passed to AnadeAviso.
    QString Tipo;
    // Singular noun for the message; ListaRecursos adds the "s".
    QString Recurso;
    // Namespace of the resource numbers. Links with the same family compete for the same
    // resources.
    QString Familia;
};

// One row of the table that turns a link into its family, notice type and noun.
struct TClaseUso {
    qint32 Link;
    const char* Familia;
    const char* Tipo;
    const char* Recurso;
};

// Two rows may share a family on purpose: lkBrixelSw and lkBrixelEncoder both use "MI", so a
// switch and an encoder on one input collide. Such rows also need equal Tipo and Recurso, because
// a group is reported with those of its first variable.
constexpr TClaseUso ClasesUso[] = {
    {lkFsuipcOut, "FO", "SALIDA_DOBLE", "FSUIPC offset"},
    {lkFsuipcInout, "FO", "SALIDA_DOBLE", "FSUIPC offset"},
    {lkBrixelSw, "MI", "ENTRADA_DOBLE", "Input"},
    {lkBrixelOut, "MO", "SALIDA_DOBLE", "Output"},
    {lkBrixelDisplay, "MD", "SALIDA_DOBLE", "Display digit"},
    {lkBrixelEncoder, "MI", "ENTRADA_DOBLE", "Input"},
    {lkBrixelServo, "MS", "SALIDA_DOBLE", "Servo"},
    {lkBrixelMotor, "MM", "SALIDA_DOBLE", "Motor"},
    {lkUsbStepper, "UT", "SALIDA_DOBLE", "USB stepper"},
    {lkUsbServos, "US", "SALIDA_DOBLE", "USB servo"},
    {lkUsbRelays, "UR", "SALIDA_DOBLE", "USB relay"},
    {lkUsbDcmotor, "UM", "SALIDA_DOBLE", "USB DC motor"},
};

// Null means that the link claims nothing this check looks at.
const TClaseUso* ClaseDe(qint32 Link) {
    for (const TClaseUso& c : ClasesUso)
        if (c.Link == Link) return &c;
    return nullptr;
}

// Most bytes of one FSUIPC claim, and (for the same reason: a designation must never make the
// check walk millions of resources) most digits of one display claim.
constexpr qint64 MaxBytes = 256;
constexpr qint64 MaxDigitos = 256;

// Plain designation: leading non-digits dropped, the rest a decimal number ("O12" is 12).
bool NumeroSimple(const QString& ES, qint64& n) {
    // Everything up to the first digit is skipped, a minus sign included, so the result is never
    // negative. Characters after the number make it fail: "O12a" claims nothing.
    qsizetype i = 0;
    while (i < ES.size() && !(ES[i] >= u'0' && ES[i] <= u'9'))
        ++i;
    qint64 v = 0;
    if (i == ES.size() || !MapaTexto::LeeEntero(QStringView(ES).mid(i), v) || v > INT32_MAX) return false;
    n = v;
    return true;
}

// FSUIPC designation "offset[/length]", the offset hexadecimal with an optional "$" or "0x".
bool RangoFsuipc(const QString& ES, qint64& Desde, qint64& Cuantos) {
    // "$0330/2" gives Desde 816 and Cuantos 2. Without a slash, or with an unreadable length, one
    // byte is claimed; a length below 1 makes the whole designation fail.
    const qsizetype barra = ES.indexOf(QLatin1Char('/'));
    QStringView desplazamiento(ES);
    Cuantos = 1;
    if (barra >= 0) {
        desplazamiento = desplazamiento.left(barra);
        Cuantos = MapaTexto::Entero(QStringView(ES).mid(barra + 1, 10), 1);
    }
    // Blanks go first, since the prefix tests look at the very start of the text.
    desplazamiento = MapaTexto::RecortaV(desplazamiento);
    if (desplazamiento.startsWith(u'$')) desplazamiento = desplazamiento.mid(1);
    if (desplazamiento.startsWith(u"0x", Qt::CaseInsensitive)) desplazamiento = desplazamiento.mid(2);
    quint32 v = 0;
    if (!MapaTexto::LeeHex(desplazamiento, v) || Cuantos < 1) return false;
    Cuantos = std::min(Cuantos, MaxBytes);
    Desde = v;
    return true;
}

// Display designation "<any char><first digit>x<count>".
bool RangoDisplay(const QString& ES, qint64& Desde, qint64& Cuantos) {
    // The search starts at index 1 because the leading character may itself be an "x". "D3x5"
    // claims the five digits 3 to 7.
    const qsizetype x = ES.indexOf(QLatin1Char('x'), 1);
    if (ES.isEmpty() || x < 0) return false;
    qint64 primero = 0;
    if (!MapaTexto::LeeEntero(QStringView(ES).mid(1, x - 1), primero) || primero < INT32_MIN ||
        primero > INT32_MAX)
        return false;
    // An unreadable count becomes 0 and so fails the next test.
    const qint32 cuenta = MapaTexto::Entero(QStringView(ES).mid(x + 1, 10), 0);
    if (cuenta < 1) return false;
    Desde = primero;
    Cuantos = std::min<qint64>(cuenta, MaxDigitos);
    return true;
}

QString TextoRecurso(qint64 n, bool Hexadecimal) {
    if (!Hexadecimal) return QString::number(n);
    // Hexadecimal numbers get at least four digits, so 816 is shown as $0330.
    return QLatin1Char('$') + QString::number(n, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// "Output 12", or "Outputs 11-12, 15" with runs of consecutive numbers.
QString ListaRecursos(const QString& Recurso, const std::vector<qint64>& Nums, bool Hexadecimal) {
    // Nums must be sorted and without repeats, or the runs would break up. The caller sorts it and
    // records a shared key once.
    if (Nums.size() == 1) return Recurso + QLatin1Char(' ') + TextoRecurso(Nums[0], Hexadecimal);
    QString s = Recurso + QStringLiteral("s ");
    size_t i = 0;
    while (i < Nums.size()) {
        size_t j = i;
        while (j + 1 < Nums.size() && Nums[j + 1] == Nums[j] + 1)
            ++j;
        if (i) s += QStringLiteral(", ");
        s += TextoRecurso(Nums[i], Hexadecimal);
        if (j > i) s += QLatin1Char('-') + TextoRecurso(Nums[j], Hexadecimal);
        i = j + 1;
    }
    return s;
}

// Limit of variables named in one notice; the rest are given as a count, which keeps the text
// short.
constexpr int MaxNombrados = 12;

} // namespace

// Groups variables that share resources and adds one notice per group spanning several files. The
// first loop records who owns each resource and joins variables that meet on one, the next loops
// collect the groups and their shared numbers, and the last writes the text. Returns the number of
// notices added.
qint32 TQivoMapa::CompruebaTarjetas() {
    using namespace MapaTexto;
    const qint32 n = qint32(Vars.size());
    const size_t tam = size_t(n);
    std::vector<TUso> usos(tam);
    // Maps a resource key to the index of the first variable that claimed it; later claimants are
    // joined to that one.
    QHash<QString, qint32> dueno;
    QStringList compartidas;
    QHash<QString, bool> yaCompartida;
    // Union-find forest over indices of Vars. A variable whose parent is itself is a root, and at
    // the start all of them are.
    std::vector<qint32> padre(tam);
    std::iota(padre.begin(), padre.end(), 0);
    auto raiz = [&padre](qint32 x) {
        qint32 r = x;
        while (padre[size_t(r)] != r)
            r = padre[size_t(r)];
        // Second pass: the nodes on the way are pointed straight at the root, which keeps later
        // searches short.
        while (padre[size_t(x)] != r) {
            const qint32 siguiente = padre[size_t(x)];
            padre[size_t(x)] = r;
            x = siguiente;
        }
        return r;
    };

    for (qint32 i = 0; i < n; ++i) {
        const TMapaVar& v = Vars[i];
        const TClaseUso* clase = ClaseDe(v.Link);
        if (!clase) continue;
        qint64 desde = 0;
        qint64 cuantos = 1;
        bool claims = false;
        switch (v.Link) {
        case lkFsuipcOut:
        case lkFsuipcInout:
            claims = RangoFsuipc(v.ES, desde, cuantos);
            break;
        case lkBrixelDisplay:
            claims = RangoDisplay(v.ES, desde, cuantos);
            break;
        case lkBrixelEncoder:
            claims = NumeroSimple(v.ES, desde);
            // An encoder takes two neighbouring inputs: "E4" claims 4 and 5.
            cuantos = 2;
            break;
        default:
            claims = NumeroSimple(v.ES, desde);
            break;
        }
        // A designation that can't be read claims nothing, so the variable stays alone and is not
        // reported.
        if (!claims) continue;
        TUso& uso = usos[size_t(i)];
        uso.Tipo = QLatin1String(clase->Tipo);
        uso.Recurso = QLatin1String(clase->Recurso);
        uso.Familia = QLatin1String(clase->Familia);
        // The device is part of the key, so output 12 on two devices is two resources.
        const QString prefijo = uso.Familia + QLatin1Char('|') + v.Dev + QLatin1Char('|');
        for (qint64 r = desde; r < desde + cuantos; ++r) {
            const QString clave = prefijo + QString::number(r);
            const auto it = dueno.constFind(clave);
            if (it == dueno.constEnd()) {
                dueno.insert(clave, i);
                continue;
            }
            if (*it == i) continue;
            // However many variables claim a resource, its key is listed once, so its number
            // appears once in the notice.
            if (!yaCompartida.contains(clave)) {
                yaCompartida.insert(clave, true);
                compartidas.append(clave);
            }
            const qint32 ra = raiz(*it);
            const qint32 rb = raiz(i);
            // Joining is transitive. If displays claim digits 0-3, 3-4 and 4, the second meets the
            // first on 3 and the third meets the second on 4, so all three form one group although
            // the outer two share nothing.
            if (ra != rb) padre[size_t(rb)] = ra;
        }
    }

    std::vector<qint32> miembros(tam, 0);
    for (qint32 i = 0; i < n; ++i)
        ++miembros[size_t(raiz(i))];

    struct TGrupo {
        std::vector<qint32> Vars;
        std::vector<qint64> Nums;
    };
    std::vector<TGrupo> grupos;
    std::vector<qint32> grupoDe(tam, -1); // by root
    for (qint32 i = 0; i < n; ++i) {
        const qint32 r = raiz(i);
        // A root with a single member had no conflict.
        if (miembros[size_t(r)] < 2) continue;
        if (grupoDe[size_t(r)] < 0) {
            grupoDe[size_t(r)] = qint32(grupos.size());
            grupos.emplace_back();
        }
        // Indices are added in rising order, so front() and back() are the first and last
        // variables of the group in Vars.
        grupos[size_t(grupoDe[size_t(r)])].Vars.push_back(i);
    }
    for (const QString& clave : compartidas) {
        const qint32 g = grupoDe[size_t(raiz(dueno.value(clave)))];
        qint64 numero = 0;
        // The number is read after the last "|", so a "|" inside the device text doesn't disturb
        // it.
        if (g >= 0 && LeeEntero(QStringView(clave).mid(clave.lastIndexOf(QLatin1Char('|')) + 1), numero))
            grupos[size_t(g)].Nums.push_back(numero);
    }

    qint32 anadidos = 0;
    for (TGrupo& g : grupos) {
        std::sort(g.Nums.begin(), g.Nums.end());
        const TMapaVar& primera = Vars[g.Vars.front()];
        const bool unFichero =
            std::all_of(g.Vars.begin(), g.Vars.end(), [&](qint32 k) { return Vars[k].Fich == primera.Fich; });
        // Sharing within one source file is not reported.
        if (unFichero) continue;
        const TUso& uso = usos[size_t(g.Vars.front())];
        const TMapaVar& ultima = Vars[g.Vars.back()];
        const qint32 total = qint32(g.Vars.size());
        // FSUIPC offsets are shown in hexadecimal, the other resources in decimal.
        QString t = ListaRecursos(uso.Recurso, g.Nums, uso.Familia == u"FO");
        if (!ultima.Dev.isEmpty()) t += QStringLiteral(" (Device ") + ultima.Dev + QLatin1Char(')');
        t += QStringLiteral(" shared by ") + QString::number(total) + QStringLiteral(" variables:");
        for (qint32 k = 0; k < std::min(total, MaxNombrados); ++k) {
            const TMapaVar& v = Vars[g.Vars[size_t(k)]];
            if (k) t += QLatin1Char(',');
            t += QStringLiteral(" V") + Cuatro(v.Numero);
            if (!v.Nombre.isEmpty()) t += QLatin1Char(' ') + v.Nombre;
            t += QStringLiteral(" (") + Donde(v.Fich, v.Linea) + QLatin1Char(')');
        }
        if (total > MaxNombrados)
            t += QStringLiteral(" ... (") + QString::number(total - MaxNombrados) + QStringLiteral(" more)");
        // The notice is attached to the last variable of the group, with that variable's file and
        // line.
        AnadeAviso(uso.Tipo, ultima.Numero, ultima.Fich, ultima.Linea, t);
        ++anadidos;
    }
    return anadidos;
}
