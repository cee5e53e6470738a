/*
 * Keeps a trimmed log of the entries marked for showing and, beside it, a table with one row per
 * direction, device and type that counts frames, remembers the latest data bytes and works out a
 * rate. New entries update the table whatever their show mark; a filter pass then picks and orders
 * the visible rows. The text builders give a row's line in parts, head, eight bytes and tail,
 * whose widths must match the heading's.
 */
#include "uCanLogVista.h"

#include "uDimCanales.h"
#include "uServosCan.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {
constexpr quint8 TipoDimmerCan = 22;       // the dimmer tool's module type
// UsCubo times CubosSegundo must stay 1,000,000, or the rate would no longer cover one second.
constexpr qint64 UsCubo = 50000;           // one slot of the rate: the window's tick
constexpr int CubosSegundo = 20;           // slots in a second
constexpr int NumCubos = CubosSegundo + 1; // and the one the second began in

// Pads but never cuts: a longer text pushes the columns after it to the right.
QString Izquierda(const QString& t, int ancho) {
    return t.leftJustified(ancho, QLatin1Char(' '));
}

QString Derecha(const QString& t, int ancho) {
    return t.rightJustified(ancho, QLatin1Char(' '));
}

// Widths of the overview's columns before and after the data bytes.
constexpr int AnchoDir = 5, AnchoDevice = 7, AnchoTipo = 5, AnchoCuenta = 10, AnchoRitmo = 8, AnchoUltimo = 9;
} // namespace

QString SignificadoFrame(const TFrameLog& f) {
    if (f.Tipo != TipoDimmerCan && f.Tipo != TipoServos) return {};
    // Announcements are the same for every module of ours: D1 is the module code.
    if (f.Direccion == CanDirAnuncio)
        return QCoreApplication::translate("TResumenLog", "Announce code %1").arg(f.D[1]);
    return f.Tipo == TipoDimmerCan ? SignificadoDimCan(f.Direccion, f.D)
                                   : SignificadoServos(f.Direccion, f.D);
}

// ---- TVistaLog ------------------------------------------------------------------------------

qsizetype TVistaLog::Anade(const std::vector<TEntradaLog>& entradas) {
    // The trim comes after the append, so a very large batch can lose its own oldest lines too.
    // The result is the number of lines gone from the front, which a view needs to shift its rows.
    for (const TEntradaLog& e : entradas)
        if (e.Mostrar) FEntradas.push_back(e);
    if (size() <= MaxLineas) return 0;
    const qsizetype quitadas = size() - LineasTrasRecorte;
    FEntradas.erase(FEntradas.begin(), FEntradas.begin() + quitadas);
    return quitadas;
}

// ---- TResumenLog ----------------------------------------------------------------------------

TFrameLog TFilaResumen::Frame() const {
    // Only these fields are filled in, so a filter or a meaning worked out from the result sees
    // the latest data bytes alone.
    TFrameLog f;
    f.Direccion = Direccion;
    f.Device = Device;
    f.Tipo = Tipo;
    f.D = D;
    return f;
}

// Example: at 1,010,000 us the running slot is 20 and is 0.2 gone, so slot 0 counts for 0.8: 5
// frames there add 4. Slots outside the range are skipped, so a silent row falls to 0 without
// being touched.
qint64 TFilaResumen::PorSegundo(qint64 ahoraUs) const {
    const qint64 actual = ahoraUs / UsCubo;
    // The slot now running and the 19 before it whole; of the slot the second began in, the
    // part that is still inside the second.
    const double resto = 1.0 - double(ahoraUs % UsCubo) / double(UsCubo);
    double n = 0;
    for (int k = 0; k < NumCubos; ++k) {
        const qint64 c = Cubo - k;
        if (c < 0 || c > actual || c < actual - CubosSegundo) continue;
        n += c == actual - CubosSegundo ? resto * Cubos[size_t(c % NumCubos)] : Cubos[size_t(c % NumCubos)];
    }
    return qint64(std::llround(n));
}

void TResumenLog::Anade(const std::vector<TEntradaLog>& entradas) {
    for (const TEntradaLog& e : entradas) {
        // A negative time would give a negative slot and an index outside the ring.
        const qint64 us = qMax<qint64>(0, e.RelojUs);
        // Direction 1, device 2 and type 22 give 0x01000216.
        const quint32 clave = quint32(e.F.Direccion) << 24 | quint32(e.F.Device) << 8 | e.F.Tipo;
        auto it = FIndice.constFind(clave);
        TFilaResumen* f;
        if (it == FIndice.constEnd()) {
            if (qsizetype(FFilas.size()) >= MaxFilas) {
                // Counts frames, not rows: a combination turned away adds one each time it comes,
                // while rows already there go on updating.
                ++FDescartados;
                continue;
            }
            FIndice.insert(clave, int(FFilas.size()));
            f = &FFilas.emplace_back();
            f->Direccion = e.F.Direccion;
            f->Device = e.F.Device;
            f->Tipo = e.F.Tipo;
            f->D = e.F.D;
            f->Cubo = us / UsCubo;
        } else {
            f = &FFilas[size_t(*it)];
            // Compared before the new bytes replace the old; a row's first frame marks no change.
            for (size_t b = 0; b < 8; ++b)
                if (f->D[b] != e.F.D[b]) f->CambioUs[b] = us;
            f->D = e.F.D;
        }
        ++f->Cuenta;
        f->UltimoUs = qMax(f->UltimoUs, us);
        const qint64 cubo = us / UsCubo;
        // Going from slot 3 to 6 empties 4, 5 and 6. After a longer gap, NumCubos steps already
        // empty the whole ring.
        if (cubo > f->Cubo) {
            // Slots passed without frames start empty.
            for (qint64 c = f->Cubo + 1; c <= cubo && c <= f->Cubo + NumCubos; ++c)
                f->Cubos[size_t(c % NumCubos)] = 0;
            f->Cubo = cubo;
        }
        // A frame stamped before the newest slot (the clock was set back) counts in it.
        ++f->Cubos[size_t(f->Cubo % NumCubos)];
    }
}

// The index and the visible list hold positions in FFilas, so they must be emptied with it.
void TResumenLog::clear() {
    FFilas.clear();
    FIndice.clear();
    FVisibles.clear();
    FDescartados = 0;
}

// Rows added later stay out of the visible list until this runs again.
void TResumenLog::Filtra(const TAjustesLog& a) {
    FVisibles.clear();
    for (int i = 0; i < int(FFilas.size()); ++i)
        if (a.Pasa(FFilas[size_t(i)].Frame())) FVisibles.append(i);
    std::sort(FVisibles.begin(), FVisibles.end(), [this](int x, int y) {
        const TFilaResumen &a = FFilas[size_t(x)], &b = FFilas[size_t(y)];
        return std::tie(a.Device, a.Tipo, a.Direccion) < std::tie(b.Device, b.Tipo, b.Direccion);
    });
}

QString TResumenLog::Titulo() {
    QString t = Izquierda(QCoreApplication::translate("TResumenLog", "Dir"), AnchoDir) +
                Izquierda(QCoreApplication::translate("TResumenLog", "Device"), AnchoDevice) +
                Izquierda(QCoreApplication::translate("TResumenLog", "Type"), AnchoTipo) +
                Derecha(QCoreApplication::translate("TResumenLog", "Frames"), AnchoCuenta) +
                Derecha(QCoreApplication::translate("TResumenLog", "Rate/s"), AnchoRitmo) +
                QStringLiteral("  ");
    // Each byte takes 4 columns, as in Byte(). The head takes 37, so D3 starts at column 49,
    // counting from 0.
    for (int n = 0; n < 8; ++n)
        t += Derecha(QStringLiteral("D%1").arg(n), 3) + QLatin1Char(' ');
    return t + Derecha(QCoreApplication::translate("TResumenLog", "Last"), AnchoUltimo) +
           QStringLiteral("  ") + QCoreApplication::translate("TResumenLog", "Meaning");
}

QString TResumenLog::Cabeza(const TFilaResumen& f, qint64 ahoraUs) {
    return Izquierda(QString(NombreDireccion(f.Frame())), AnchoDir) +
           Izquierda(QString::number(f.Device), AnchoDevice) + Izquierda(QString::number(f.Tipo), AnchoTipo) +
           Derecha(QString::number(f.Cuenta), AnchoCuenta) +
           Derecha(QString::number(f.PorSegundo(ahoraUs)), AnchoRitmo) + QStringLiteral("  ");
}

QString TResumenLog::Byte(const TFilaResumen& f, int n) {
    return Derecha(QString::number(f.D[size_t(n)]), 3) + QLatin1Char(' ');
}

QString TResumenLog::Cola(const TFilaResumen& f, qint64 ahoraUs) {
    // A last frame stamped later than now shows as 0.0 s; 2,340,000 us shows as 2.3 s.
    const double segundos = double(qMax<qint64>(0, ahoraUs - f.UltimoUs)) / 1e6;
    return Derecha(QCoreApplication::translate("TResumenLog", "%1 s").arg(segundos, 0, 'f', 1), AnchoUltimo) +
           QStringLiteral("  ") + SignificadoFrame(f.Frame());
}
