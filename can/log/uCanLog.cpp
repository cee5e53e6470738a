/*
 * Decodes controller datagrams into small frame records, filters them and turns them into text. On
 * the receiving thread, Recibe decodes with the current settings, marks whether the frame is to be
 * shown and queues it under FMutex. On the window's thread, Toma swaps the queue out and the batch
 * formats its own lines, so formatting never holds up reception. Settings travel the other way
 * through a version counter and a separate mutex. The queue is bounded: once full it becomes a
 * ring whose start must stay in step with its contents.
 */
#include "uCanLog.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>

namespace {

// Offsets of the fields in each layout.
struct TPosiciones {
    int Direccion, Device, Tipo, Datos;
};
// In both layouts the direction, the two device bytes and the type are consecutive, so the type
// sits two past the device.
constexpr TPosiciones PosPeak{CanPosId, CanPosId + 1, CanPosId + 3, CanPosDatos};
constexpr TPosiciones PosCanet{1, 2, 4, 5};

// Each data byte always formats to the same 17 characters: build them once.
constexpr int AnchoByte = 17;
// For example, 22 becomes " 22 $16 00010110 ": three decimal places, the hexadecimal pair, eight
// bits and the blanks between them.
struct TTablaBytes {
    std::array<std::array<char, AnchoByte>, 256> Texto{};
    TTablaBytes() {
        static const char hex[] = "0123456789abcdef";
        for (int v = 0; v < 256; ++v) {
            char* t = Texto[size_t(v)].data();
            t[0] = v >= 100 ? char('0' + v / 100) : ' ';
            t[1] = v >= 10 ? char('0' + v / 10 % 10) : ' ';
            t[2] = char('0' + v % 10);
            t[3] = ' ';
            t[4] = '$';
            t[5] = hex[v >> 4];
            t[6] = hex[v & 15];
            t[7] = ' ';
            for (int b = 0; b < 8; ++b)
                t[8 + b] = (v >> (7 - b)) & 1 ? '1' : '0';
            t[16] = ' ';
        }
    }
};
// Built at the first call; the language makes the initialization of a local static thread-safe.
const TTablaBytes& TablaBytes() {
    static const TTablaBytes tabla;
    return tabla;
}

// Decimal digits of v at p; returns the end.
char* Decimal(char* p, qint64 v) {
    char tmp[24];
    int n = 0;
    const bool negativo = v < 0;
    // Negating as unsigned gives the magnitude of the lowest qint64 too, where a signed negation
    // would overflow.
    quint64 u = negativo ? quint64(0) - quint64(v) : quint64(v);
    // The digits come out lowest first and are reversed below; the loop runs at least once, so 0
    // prints as "0".
    do {
        tmp[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (negativo) *p++ = '-';
    while (n)
        *p++ = tmp[--n];
    return p;
}

// Left-justified in a field of `ancho` characters (longer values overflow the field).
char* Izquierda(char* p, const char* inicio, int ancho) {
    while (p - inicio < ancho)
        *p++ = ' ';
    return p;
}

// A steady clock, so changing the system time does not disturb the spacing between frames.
qint64 NanosMonotonos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 RelojAhoraUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

bool DecodificaFrameLog(QByteArrayView datos, TInterfazLog interfaz, TFrameLog& f) {
    const auto byte = [&](int i) -> quint8 { return i < datos.size() ? quint8(datos[i]) : 0; };
    const TPosiciones& p = interfaz == TInterfazLog::Peak ? PosPeak : PosCanet;
    // A PEAK datagram too short to hold this byte reads it as 0 and is dropped here as well.
    if (interfaz == TInterfazLog::Peak && byte(CanPosTipoMensaje) != 0x80) return false;
    // The two low bits are the direction, while Id below keeps the whole byte. Identifier 0A001616
    // gives direction 2 ("D<-S"), device 22 and type 22.
    f.Direccion = byte(p.Direccion) & 0x03;
    f.Device = quint16(byte(p.Device) << 8 | byte(p.Device + 1));
    f.Tipo = byte(p.Tipo);
    f.Id = quint32(byte(p.Direccion)) << 24 | quint32(byte(p.Device)) << 16 |
           quint32(byte(p.Device + 1)) << 8 | byte(p.Tipo);
    for (int i = 0; i < 8; ++i)
        f.D[size_t(i)] = byte(p.Datos + i);
    return true;
}

QLatin1StringView NombreDireccion(const TFrameLog& f) {
    static constexpr QLatin1StringView nombres[] = {QLatin1StringView("d->s"), QLatin1StringView("c->s"),
                                                    QLatin1StringView("D<-S"), QLatin1StringView("C<-S")};
    if (f.Direccion == 0 && f.Device == 0 && f.Tipo == 0) return QLatin1StringView("ALL*");
    return nombres[f.Direccion & 3];
}

QString LineaVista(qint64 ms, const TFrameLog& f) {
    // Room for a 20-digit time and the fixed columns.
    char buf[64 + 8 * AnchoByte];
    char* p = buf;
    p = Izquierda(Decimal(p, ms), buf, 9);
    // Each column is measured from the end of the one before, so a time longer than nine
    // characters shifts the rest of the line and keeps their widths.
    const char* col = p;
    const QLatin1StringView nombre = NombreDireccion(f);
    std::memcpy(p, nombre.data(), size_t(nombre.size()));
    p = Izquierda(p + nombre.size(), col, 5);
    col = p;
    p = Izquierda(Decimal(p, f.Device), col, 7);
    col = p;
    p = Izquierda(Decimal(p, f.Tipo), col, 5);
    const TTablaBytes& tabla = TablaBytes();
    for (quint8 v : f.D) {
        std::memcpy(p, tabla.Texto[v].data(), AnchoByte);
        p += AnchoByte;
    }
    return QString::fromLatin1(buf, p - buf);
}

QString LineaFichero(qint64 ms, const TFrameLog& f) {
    // The longest line takes 67 characters: 20 for the time, 16 up to the colon and 31 for the
    // data.
    char buf[128];
    char* p = Decimal(buf, ms);
    *p++ = ',';
    const QLatin1StringView nombre = NombreDireccion(f);
    std::memcpy(p, nombre.data(), size_t(nombre.size()));
    p += nombre.size();
    *p++ = ',';
    p = Decimal(p, f.Device);
    *p++ = ',';
    p = Decimal(p, f.Tipo);
    *p++ = ':';
    for (size_t i = 0; i < f.D.size(); ++i) {
        if (i) *p++ = ',';
        p = Decimal(p, f.D[i]);
    }
    return QString::fromLatin1(buf, p - buf);
}

bool TAjustesLog::Pasa(const TFrameLog& f) const {
    // The filters are wider than the fields they are compared with, so -1 cannot collide with a
    // real value, and 0 is a filter like any other.
    return (Direccion < 0 || Direccion == f.Direccion) && (Device < 0 || Device == f.Device) &&
           (Tipo < 0 || Tipo == f.Tipo);
}

qint64 ValorFiltro(const QString& texto, bool* valido) {
    const QString t = texto.trimmed();
    bool ok = t.isEmpty();
    qint64 v = -1;
    if (!ok) {
        // A number too large for qint64 fails to convert and so counts as not valid, like text.
        const qint64 n = t.toLongLong(&ok);
        ok = ok && n >= 0;
        if (ok) v = n;
    }
    if (valido) *valido = ok;
    return v;
}

quint8 BinarioADecimal(const QString& texto) {
    quint8 v = 0;
    // "101" goes 1, 2, 5; with nine digits the cast pushes the first one out.
    for (QChar c : texto.trimmed())
        v = quint8(v * 2 + (c == QLatin1Char('1') ? 1 : 0));
    return v;
}

// ---- TMonitorLog ----------------------------------------------------------------------------

QStringList TPendientesLog::Vista() const {
    QStringList r;
    for (const TEntradaLog& e : Entradas)
        if (e.Mostrar) r << LineaVista(e.Ms, e.F);
    return r;
}

QStringList TPendientesLog::Fichero() const {
    QStringList r;
    for (const TEntradaLog& e : Entradas)
        if (e.Mostrar) r << LineaFichero(e.Ms, e.F);
    return r;
}

TMonitorLog::TMonitorLog() {
    Reinicia();
}

void TMonitorLog::PonAjustes(const TAjustesLog& a) {
    std::lock_guard<std::mutex> g(FMutexAjustes);
    FAjustes = a;
    // Raised while the lock is held, so whoever holds it sees settings and version that belong
    // together.
    FVersion.fetch_add(1, std::memory_order_release);
}

TAjustesLog TMonitorLog::Ajustes() const {
    std::lock_guard<std::mutex> g(FMutexAjustes);
    return FAjustes;
}

const TAjustesLog& TMonitorLog::AjustesVigentes() {
    // One atomic load per datagram; the lock only when the user changed something.
    const quint64 v = FVersion.load(std::memory_order_acquire);
    // FVersionHilo starts at 0 and FVersion at 1, so the first datagram copies the settings.
    if (v != FVersionHilo) {
        std::lock_guard<std::mutex> g(FMutexAjustes);
        FAjustesHilo = FAjustes;
        // Read again under the lock: if the settings changed since the load above, the number
        // stored must be that of the copy just made.
        FVersionHilo = FVersion.load(std::memory_order_relaxed);
    }
    return FAjustesHilo;
}

void TMonitorLog::Reinicia() {
    FReferencia.store(0);
    // The wall clock is read here and not per frame; arrival times are this origin plus the
    // stopwatch, so a later change of the system time does not make them jump.
    FOrigenRelojUs.store(RelojAhoraUs());
    FOrigenNs.store(NanosMonotonos());
}

qint64 TMonitorLog::Ahora() const {
    return (NanosMonotonos() - FOrigenNs.load(std::memory_order_relaxed)) / 1000000;
}

TPendientesLog TMonitorLog::Toma() {
    TPendientesLog r;
    size_t inicio = 0;
    {
        std::lock_guard<std::mutex> g(FMutex);
        std::swap(r, FPendientes);
        // The start goes with the frames it indexes, and the new empty queue begins at 0. With a
        // cap of 4, frames 1 to 6 lie as 5 6 3 4 with the start at 2; the rotation below gives 3 4
        // 5 6.
        std::swap(inicio, FInicio);
    }
    // A full ring is put back in order of arrival outside the lock.
    if (inicio > 0) std::rotate(r.Entradas.begin(), r.Entradas.begin() + qsizetype(inicio), r.Entradas.end());
    return r;
}

void TMonitorLog::Vacia() {
    TPendientesLog viejas;
    {
        std::lock_guard<std::mutex> g(FMutex);
        std::swap(viejas, FPendientes);
        FInicio = 0;
    }
    // Freed outside the lock, so the receiving side does not wait on it.
}

void TMonitorLog::Recibe(QByteArrayView datos) {
    // One clock reading gives both the stopwatch and the wall-clock time.
    const qint64 ns = NanosMonotonos() - FOrigenNs.load(std::memory_order_relaxed);
    Recibe(datos, ns / 1000000, FOrigenRelojUs.load(std::memory_order_relaxed) + ns / 1000);
}

void TMonitorLog::Recibe(QByteArrayView datos, qint64 ahora) {
    // Here the wall clock advances in whole milliseconds, whereas the overload above keeps the
    // microseconds.
    Recibe(datos, ahora, RelojUs(ahora));
}

void TMonitorLog::Recibe(QByteArrayView datos, qint64 ahora, qint64 relojUs) {
    const TAjustesLog& a = AjustesVigentes();
    TEntradaLog e;
    if (!DecodificaFrameLog(datos, a.Interfaz, e.F)) return;
    e.RelojUs = relojUs;
    // A frame that the filters reject leaves the reference alone and is still queued, with Mostrar
    // false.
    if (a.Pasa(e.F)) {
        // A frame that passes moves the reference even when it comes too soon to be shown, so
        // a steady stream faster than the minimum shows nothing.
        e.Ms = ahora - FReferencia.exchange(ahora, std::memory_order_relaxed);
        // With a minimum of 100, frames at 1000, 1060, 1120 and 1300 have spacings 1000, 60, 60
        // and 180, so the first and last are shown. The first counts from 0, the reference
        // Reinicia sets.
        e.Mostrar = a.MinMs < 0 || e.Ms >= a.MinMs;
    }
    // PonMaxPendientes keeps the cap at 1 or more, so the modulo below never divides by zero.
    const size_t maximo = size_t(FMaxPendientes.load(std::memory_order_relaxed));
    std::lock_guard<std::mutex> g(FMutex);
    std::vector<TEntradaLog>& v = FPendientes.Entradas;
    if (v.size() < maximo) {
        v.push_back(e);
        return;
    }
    // A window that stalls must not let the pending frames eat all memory: the newest
    // overwrites the oldest.
    if (v.size() > maximo) { // the cap was lowered
        // The oldest must come first before the front is cut off. Lowering the cap from 4 to 2
        // turns 5 6 3 4 into 3 4 5 6 and then 5 6, with two more counted as lost.
        std::rotate(v.begin(), v.begin() + qsizetype(FInicio), v.end());
        FInicio = 0;
        FPendientes.Perdidas += qint64(v.size() - maximo);
        v.erase(v.begin(), v.begin() + qsizetype(v.size() - maximo));
    }
    // The queue now holds exactly `maximo` frames; the slot after the one overwritten becomes the
    // oldest.
    v[FInicio] = e;
    FInicio = (FInicio + 1) % maximo;
    ++FPendientes.Perdidas;
}
