/*
 * Plays the server end of a UDP text protocol. Recibe picks a handler by the message's prefix, and
 * Emulador finds or creates the sender's entry, keyed by address and port, which the handlers
 * share. A card links in a fixed exchange: a new identity brings LISTDEVICES, each device offered
 * brings LINKDEVICE, and its DEVICE_INFO creates the card and brings EMULATED and the first
 * outputs. Later input messages update that card and, with the loop-back on, return lamps, digits
 * or servo positions. Timers ping the emulators, drop silent ones, end lamp tests and reload a
 * changed map.
 */
#include "uSimQivo.h"

#include "uQivoNet.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QUdpSocket>

namespace {

constexpr int MsLatido = 2000;     // a ping to every emulator
// Checked only at each ping, so an emulator goes between about 20 and 22 seconds after its last
// message.
constexpr qint64 MsOlvido = 20000; // an emulator silent this long has gone
constexpr int MsPruebaLamparas = 2000;
constexpr qsizetype LargoMensaje = 1000; // value messages are split beyond this, as the emulator does

bool Empieza(const QString& Msg, const char* Clave) {
    return Msg.startsWith(QLatin1String(Clave));
}

// A received text as it may be printed: control and non-ASCII bytes shown as "?", long ones cut.
QString Legible(const QString& Msg) {
    // Cut before the replacement, so at most 100 characters are scanned and 103 returned, whatever
    // the datagram's length.
    QString r = Msg.left(100);
    for (QChar& c : r)
        if (c.unicode() < 32 || c.unicode() > 126) c = u'?';
    return Msg.size() > 100 ? r + QStringLiteral("...") : r;
}

QString Donde(const QString& Ip, quint16 Puerto) {
    return Ip + QLatin1Char(':') + QString::number(Puerto);
}

// Phase of a two-phase encoder from its two inputs (the emulator's stepping order).
int Fase(int a, int b) {
    // The pairs 00, 01, 11, 10 give 0, 1, 2, 3. Neighbours differ in one input, so the difference
    // modulo 4 between two phases tells the direction.
    return !a && !b ? 0 : !a && b ? 1 : a && b ? 2 : 3;
}

} // namespace

TSimQivo::TSimQivo(TSalidaSim Salida, QObject* Padre)
    : QObject(Padre), FSalida(std::move(Salida)), FSocket(new QUdpSocket(this)), FLatido(new QTimer(this)),
      FReleeMapa(new QTimer(this)), FVigia(new QFileSystemWatcher(this)) {
    // Started here and not in Abre, because every message is stamped with this clock, including
    // one handed straight to Recibe without a socket.
    FReloj.start();
    connect(FSocket, &QUdpSocket::readyRead, this, [this] {
        const int largos = QivoNet::LeeDatagramas(
            FSocket, [this](const QByteArray& d, const QString& ip, quint16 p) { Recibe(d, ip, p); });
        if (largos > 0) Di(tr("Ignored %n datagram(s) longer than 8192 bytes", nullptr, largos));
    });
    FLatido->setInterval(MsLatido);
    connect(FLatido, &QTimer::timeout, this, &TSimQivo::Latido);
    // Editors save by writing a new file and renaming it: wait until the file has settled.
    FReleeMapa->setSingleShot(true);
    // Each notification restarts the timer, so a burst of file and directory changes ends in a
    // single reload, 300 ms after the last of them.
    FReleeMapa->setInterval(300);
    connect(FReleeMapa, &QTimer::timeout, this, &TSimQivo::MapaCambiado);
    connect(FVigia, &QFileSystemWatcher::fileChanged, FReleeMapa, qOverload<>(&QTimer::start));
    connect(FVigia, &QFileSystemWatcher::directoryChanged, FReleeMapa, qOverload<>(&QTimer::start));
}

TSimQivo::~TSimQivo() = default;

void TSimQivo::Di(const QString& Linea) const {
    // An empty output function is allowed and simply silences the log.
    if (FSalida) FSalida(Linea);
}

bool TSimQivo::Abre(quint16 Puerto, QString& Error) {
    if (!FSocket->bind(QHostAddress::AnyIPv4, Puerto)) {
        Error = FSocket->errorString();
        return false;
    }
    QivoNet::AjustaSocket(FSocket);
    // Pings begin only after a successful bind, so a failed call leaves no timer running.
    FLatido->start();
    return true;
}

// Gives the real port when Abre was asked for port 0.
quint16 TSimQivo::Puerto() const {
    return FSocket->localPort();
}

bool TSimQivo::CargaMapa(const QString& Ruta, QString& Error) {
    if (!FMapa.Carga(Ruta, Error)) return false;
    const QFileInfo info(Ruta);
    FVigia->addPath(info.absoluteFilePath());
    // The directory is watched too, because a file replaced by a rename drops out of the watch;
    // the directory change then leads to MapaCambiado, which adds the file again.
    FVigia->addPath(info.absolutePath());
    if (!FMapa.Servible())
        Di(tr("*** The map names no script CRC (ssi_crc): the emulator cannot use it, so it is not offered"));
    // A map without the script CRC still counts as loaded: its controls serve for labels and
    // missing cards, while TextoMapInfo and MapGet treat it as not available.
    return true;
}

// ---- Sending ---------------------------------------------------------------------------------

void TSimQivo::EnviaBytes(const QString& Ip, quint16 Puerto, const QByteArray& Datos) {
    QString error;
    if (!QivoNet::EnviaBytes(FSocket, Datos, Ip, Puerto, &error)) Di(tr("*** UDP: %1").arg(error));
}

void TSimQivo::Envia(const TEmuladorSim& E, const QString& Texto) {
    EnviaBytes(E.Ip, E.Puerto, QivoNet::TextoABytes(Texto));
}

// Splits only between items and repeats the head in each message, so every part can be read alone.
// The length is tested after adding, so a message may pass the limit by one item: with a
// 5-character head and 5-character items, the 200th makes 1005 and sends it. An empty list sends
// nothing.
void TSimQivo::EnviaItems(const TEmuladorSim& E, const QString& Cabeza, const QStringList& Items) {
    QString msg = Cabeza;
    for (const QString& i : Items) {
        msg += i;
        if (msg.size() > LargoMensaje) {
            Envia(E, msg);
            msg = Cabeza;
        }
    }
    if (msg != Cabeza) Envia(E, msg);
}

// ---- Receiving -------------------------------------------------------------------------------

TEmuladorSim& TSimQivo::Emulador(const QString& Ip, quint16 Puerto) {
    // The map holds pointers, so the reference returned stays good while other emulators come and
    // go, until Latido erases this one. The same address on another port is a separate emulator.
    auto& e = FEmuladores[Donde(Ip, Puerto)];
    if (!e) {
        e = std::make_unique<TEmuladorSim>();
        e->Ip = Ip;
        e->Puerto = Puerto;
        Di(tr("Emulator at %1 talks to us").arg(e->Clave()));
    }
    // Every call counts as a sign of life, which is why some branches of Recibe call this and
    // ignore the result.
    e->UltimoMensaje = FReloj.elapsed();
    return *e;
}

// If two emulators have a card with the same device number, the first in key order wins. Tarjeta
// is written only when a card is found.
TEmuladorSim* TSimQivo::EmuladorDe(qint32 Device, TTarjetaEmu** Tarjeta) {
    for (auto& [clave, e] : FEmuladores) {
        const auto it = e->Tarjetas.find(Device);
        if (it == e->Tarjetas.end()) continue;
        if (Tarjeta) *Tarjeta = it->second.get();
        return e.get();
    }
    return nullptr;
}

void TSimQivo::Recibe(const QByteArray& Datos, const QString& Ip, quint16 Puerto) {
    const QString msg = QivoNet::BytesATexto(Datos);
    // Discovery and map requests are answered without calling Emulador, so whoever sends only
    // those is never listed or pinged. The exact comparison keeps "MAPINFO:" answers from other
    // servers out of this branch.
    if (msg == QLatin1String("MAPINFO")) {
        EnviaBytes(Ip, Puerto, QivoNet::TextoABytes(TextoMapInfo()));
        return;
    }
    if (Empieza(msg, "MAPGET:")) return MapGet(msg, Ip, Puerto);
    if (Empieza(msg, "VIRTUALQIVO #")) return Identidad(Emulador(Ip, Puerto), msg);
    if (Empieza(msg, "DEVICES:")) return Devices(Emulador(Ip, Puerto), msg);
    if (Empieza(msg, "DEVICE_INFO:")) return DeviceInfo(Emulador(Ip, Puerto), msg);
    if (Empieza(msg, "ED:")) return Entradas(Emulador(Ip, Puerto), msg);
    if (Empieza(msg, "EA:")) return Analogicas(Emulador(Ip, Puerto), msg);
    if (Empieza(msg, "SK:")) return Tecla(Emulador(Ip, Puerto), msg);
    if (Empieza(msg, "PONG")) {
        // Called only to refresh the time of the last message, which keeps the emulator from being
        // forgotten.
        Emulador(Ip, Puerto);
        return;
    }
    if (Empieza(msg, "PING")) return Envia(Emulador(Ip, Puerto), TextoPong(msg));
    if (Empieza(msg, "STOPDEVICE")) return Fin(Emulador(Ip, Puerto), msg, false);
    if (Empieza(msg, "EMUFORGET:")) return Fin(Emulador(Ip, Puerto), msg, true);
    if (msg == QLatin1String("MISSING")) {
        TEmuladorSim& e = Emulador(Ip, Puerto);
        const QString r = TextoFaltan(Faltan());
        Envia(e, r);
        Di(tr("%1 asks which cards are missing: %2").arg(e.Clave(), r));
        return;
    }
    if (msg == QLatin1String("RELOAD")) {
        Emulador(Ip, Puerto);
        Di(tr("%1 asks to reload the script: done (nothing to reload here)").arg(Donde(Ip, Puerto)));
        return;
    }
    if (Empieza(msg, "MAPINFO:")) return; // another server answering a discovery
    Di(tr("Ignored from %1: %2").arg(Donde(Ip, Puerto), Legible(msg)));
}

// A repeated identity does nothing. The text up to the first "." is the session: going from
// "#7.100" to "#7.101" keeps the cards, going to "#8.100" drops them. They must go before
// LISTDEVICES is sent, since Devices does not ask again for a device that is still in the table.
void TSimQivo::Identidad(TEmuladorSim& E, const QString& Msg) {
    if (Msg == E.Identidad) return;
    // The session text changes at every connect: the emulator has dropped all its links.
    const QString sesion = Msg.section(QLatin1Char('.'), 0, 0);
    if (!E.Identidad.isEmpty() && E.Identidad.section(QLatin1Char('.'), 0, 0) != sesion) {
        E.Tarjetas.clear();
        E.Contadores.clear();
    }
    E.Identidad = Msg;
    Di(tr("%1 is %2: asking for its devices").arg(E.Clave(), Legible(Msg)));
    Envia(E, QStringLiteral("LISTDEVICES"));
}

void TSimQivo::Devices(TEmuladorSim& E, const QString& Msg) {
    // The last occurrence is used, so the same words earlier in the text do no harm; 9 is the
    // length of the key. A missing or negative number ends as -1 and is ignored.
    const qsizetype i = Msg.lastIndexOf(QLatin1String("Device = "));
    const qint32 d = i < 0 ? -1 : LeeEntero(QStringView(Msg).mid(i + 9).trimmed(), -1);
    if (d < 0) {
        Di(tr("Ignored from %1: %2").arg(E.Clave(), Legible(Msg)));
        return;
    }
    if (!E.Tarjetas.count(d)) Envia(E, QStringLiteral("LINKDEVICE %1").arg(d));
}

// Looks at the cards of every emulator, since all share one script, but only those of a compatible
// type compete for an IDX. The card itself is left out of the count.
qint32 TSimQivo::IdxLibre(const TEmuladorSim& E, const TTarjetaEmu& T) const {
    QSet<qint32> usados;
    for (const auto& [clave, e] : FEmuladores)
        for (const auto& [d, t] : e->Tarjetas)
            if (t.get() != &T && TiposCompatibles(t->Tipo, T.Tipo)) usados.insert(t->IdxEfectivo());
    // An IDX that the map's script uses first, so that the card shows labels.
    for (const TFaltante& f : Faltan())
        if (TiposCompatibles(f.Tipo, T.Tipo) && !usados.contains(f.Idx)) return f.Idx;
    // With 0 and 1 taken this gives 2. When all 128 are taken the result is 0, shared with another
    // card.
    for (qint32 i = 0; i < 128; ++i)
        if (!usados.contains(i)) return i;
    return 0;
}

void TSimQivo::DeviceInfo(TEmuladorSim& E, const QString& Msg) {
    // 12 is the length of "DEVICE_INFO:". At least 13 fields are required: device first, type
    // second. A 14th, if present and not negative, is an IDX the card already has, and it is kept.
    const QStringList f = Msg.mid(12).split(QLatin1Char(':'));
    const qint32 device = f.size() >= 13 ? LeeEntero(f[0], -1) : -1;
    const qint32 tipo = device >= 0 ? LeeEntero(f[1], -1) : -1;
    if (device < 0 || tipo < 0) {
        Di(tr("Ignored from %1: %2").arg(E.Clave(), Legible(Msg)));
        return;
    }
    const qint32 idx = f.size() > 13 ? LeeEntero(f[13], -1) : -1;
    auto t = std::make_unique<TTarjetaEmu>(tipo, device, LeeEntero(f[12], 1), idx);
    // The old link goes before IdxLibre runs; otherwise its own IDX would count as taken and a
    // card linked again would move to another one.
    E.Tarjetas.erase(device);
    t->IdxQivo = idx >= 0 ? idx : IdxLibre(E, *t);
    t->Enlazada = true;
    // Taken before the move: the pointer changes owner but the card stays where it is, so the
    // reference remains valid.
    TTarjetaEmu& T = *t;
    E.Tarjetas[device] = std::move(t);
    Envia(E, QStringLiteral("EMULATED:%1:%2:").arg(device).arg(T.IdxQivo));
    Di(tr("Linked %1 (QIVO device %2) of %3").arg(T.Titulo()).arg(device + 1000).arg(E.Clave()));
    EstadoInicial(E, T);
}

void TSimQivo::EstadoInicial(TEmuladorSim& E, TTarjetaEmu& T) {
    if (!Loopback) return;
    // Without the lamp test the real state goes out at once; with it, the state follows when the
    // test ends.
    if (!PruebaLamparas) {
        EnviaSalidas(E, T);
        EnviaContador(E, T, true);
        return;
    }
    PruebaDeLamparas(E, T);
}

void TSimQivo::PruebaDeLamparas(TEmuladorSim& E, TTarjetaEmu& T) {
    // The test values are sent but not stored in the card, so its record of outputs and digits is
    // untouched until the real state is sent.
    QStringList salidas, digitos;
    for (qint32 n = 0; n < MaxSalidas; ++n)
        if (T.SalidaValida(n)) salidas << QStringLiteral("%1,1;").arg(n);
    for (qint32 n = 0; n < std::min(T.NDigits, MaxDigitos); ++n)
        digitos << QStringLiteral("%1,8;").arg(n);
    EnviaItems(E, QStringLiteral("SD:%1:").arg(T.Device), salidas);
    EnviaItems(E, QStringLiteral("DDP:%1:").arg(T.Device), digitos);
    const QString clave = E.Clave() + QLatin1Char('/') + QString::number(T.Device);
    // While the key is in this set Entradas stores inputs but sends no lamps, so the test is not
    // disturbed; the state sent at the end includes what changed meanwhile.
    FEnPrueba.insert(clave);
    const QString emu = E.Clave();
    const qint32 device = T.Device;
    // Kept only to be compared, never followed, as the card may be gone when the timer ends.
    const TTarjetaEmu* antes = &T;
    // The timer is the stand-in's own: one still waiting goes with it, rather
    // than being kept by the event loop until its time comes.
    auto* fin = new QTimer(this);
    fin->setSingleShot(true);
    // The emulator and card are looked up again by key and number, because either may have been
    // removed during the two seconds.
    connect(fin, &QTimer::timeout, this, [this, fin, clave, emu, device, antes] {
        fin->deleteLater();
        FEnPrueba.remove(clave);
        const auto e = FEmuladores.find(emu);
        if (e == FEmuladores.end()) return;
        const auto t = e->second->Tarjetas.find(device);
        // The card may have been linked anew meanwhile; that link runs its own test.
        if (t == e->second->Tarjetas.end() || t->second.get() != antes || !Loopback) return;
        EnviaSalidas(*e->second, *t->second);
        EnviaContador(*e->second, *t->second, true);
    });
    fin->start(MsPruebaLamparas);
}

void TSimQivo::EnviaSalidas(TEmuladorSim& E, TTarjetaEmu& T) {
    QStringList items;
    for (qint32 n = 0; n < MaxSalidas; ++n) {
        if (!T.SalidaValida(n)) continue;
        // Each output copies the input of the same number. The range test comes first, so outputs
        // beyond the last input read nothing and are sent as 0.
        T.Salidas[n] = n < MaxEntradas && T.Entradas[n] ? 1 : 0;
        items << QStringLiteral("%1,%2;").arg(n).arg(T.Salidas[n]);
    }
    EnviaItems(E, QStringLiteral("SD:%1:").arg(T.Device), items);
}

void TSimQivo::EnviaContador(TEmuladorSim& E, TTarjetaEmu& T, bool Todos) {
    const qint32 nd = std::min(T.NDigits, MaxDigitos);
    if (nd <= 0) return;
    // The first display the script gives this card, else its first four digits.
    qint32 primero = 0, cifras = std::min(nd, 4);
    for (const TControlScript& c : T.Controles(FMapa.Mapa(), FMapa.Id()))
        if (c.Clase == ccDisplay) {
            primero = c.N;
            cifras = c.Cifras;
            break;
        }
    // Nine digits at most: 10 to the 9th still fits a 32-bit integer, 10 to the 10th does not.
    cifras = std::min(cifras, 9);
    qint32 tope = 1;
    for (qint32 k = 0; k < cifras; ++k)
        tope *= 10;
    qint32& cuenta = E.Contadores[T.Device];
    // Wraps the count into the display and stores it back. The second modulo handles negatives:
    // with four digits, -1 becomes 9999 and 10000 becomes 0.
    cuenta = ((cuenta % tope) + tope) % tope;
    QStringList items;
    for (qint32 n = 0; n < nd; ++n) {
        const qint32 k = n - primero;
        const bool enGrupo = k >= 0 && k < cifras;
        if (!enGrupo && !Todos) continue;
        qint32 v = 10; // blank
        if (enGrupo) {
            qint32 p = 1;
            for (qint32 j = 0; j < k; ++j)
                p *= 10;
            // Leading zeros stay blank, but the units always show. A count of 42 on four digits
            // gives 2, 4, blank, blank from the lowest digit up; 0 shows a single 0.
            if (k == 0 || cuenta >= p) v = (cuenta / p) % 10;
        }
        T.Digitos[n] = v;
        items << QStringLiteral("%1,%2;").arg(n).arg(v);
    }
    EnviaItems(E, QStringLiteral("DDP:%1:").arg(T.Device), items);
}

// Empty when there is no label, so callers can append it to a line without testing.
QString TSimQivo::Etiqueta(const TTarjetaEmu& T, TClaseES Clase, qint32 N) const {
    const QString e = T.Etiqueta(FMapa.Mapa(), FMapa.Id(), Clase, N);
    return e.isEmpty() ? QString() : QStringLiteral("  [") + e + QLatin1Char(']');
}

qint32 TSimQivo::TipoEncoder(const TTarjetaEmu& T, qint32 N0) const {
    for (const TControlScript& c : T.Controles(FMapa.Mapa(), FMapa.Id()))
        if (c.Clase == ccEncoder && c.N == N0) return c.TipoEnc;
    // Without a script entry the encoder is read by the phases of its two inputs.
    return 2;
}

TTarjetaEmu* TSimQivo::TarjetaDe(TEmuladorSim& E, const QString& Msg, qsizetype& Dos) const {
    // The prefixes "ED:", "EA:" and "SK:" are all 3 long. In "ED:12:3,1;" the second ":" is at 5,
    // so the device is 12 and the items start at 6. Without a second ":" the device is -1, which
    // no linked card has, so the message is ignored.
    Dos = Msg.indexOf(QLatin1Char(':'), 3);
    const qint32 device = Dos < 0 ? -1 : LeeEntero(QStringView(Msg).mid(3, Dos - 3), -1);
    const auto it = E.Tarjetas.find(device);
    if (it != E.Tarjetas.end()) return it->second.get();
    Di(tr("Ignored from %1 (no linked card of that device): %2").arg(E.Clave(), Legible(Msg)));
    return nullptr;
}

// The number of items decides the meaning: one is a plain input, two or three with consecutive
// numbers are an encoder, anything else is the whole state.
void TSimQivo::Entradas(TEmuladorSim& E, const QString& Msg) {
    qsizetype dos = 0;
    TTarjetaEmu* t = TarjetaDe(E, Msg, dos);
    if (!t) return;
    TTarjetaEmu& T = *t;
    const qint32 device = T.Device;
    QList<std::pair<qint32, qint32>> items;
    RecorreItems(QStringView(Msg).mid(dos + 1), [&](qint32 n, QStringView v) {
        if (n < MaxEntradas) items.append({n, LeeEntero(v, 0) ? 1 : 0});
    });
    if (items.isEmpty()) return;
    const bool consecutivas = items.size() <= 3 && [&] {
        for (int i = 1; i < items.size(); ++i)
            if (items[i].first != items[0].first + i) return false;
        return true;
    }();
    if (items.size() == 1) {
        const auto [n, v] = items[0];
        T.Entradas[n] = quint8(v);
        Di(tr("%1: input %2 %3%4")
               .arg(T.Titulo())
               .arg(n)
               .arg(v ? tr("on") : tr("off"), Etiqueta(T, ceEntrada, n)));
        // The input is stored above in any case; only the lamp's answer waits for the test to end.
        if (Loopback && T.SalidaValida(n) &&
            !FEnPrueba.contains(E.Clave() + QLatin1Char('/') + QString::number(device))) {
            T.Salidas[n] = v;
            Envia(E, QStringLiteral("SD:%1:%2,%3;").arg(device).arg(n).arg(v));
        }
        return;
    }
    if (consecutivas) {
        const qint32 n0 = items[0].first;
        // Reads the stored inputs, so the step must be worked out before the loop below overwrites
        // them.
        auto antes = [&](int k) { return n0 + k < MaxEntradas ? int(T.Entradas[n0 + k]) : 0; };
        auto ahora = [&](int k) { return k < items.size() ? items[k].second : 0; };
        int paso = 0;
        if (items.size() == 3) {
            // Three inputs: the one that is on gives the position, the third being assumed when
            // neither of the others is. First to second gives 1, up; first to third gives 2, one
            // step back round the circle, so down.
            const int p = antes(0) ? 0 : antes(1) ? 1 : 2;
            const int q = ahora(0) ? 0 : ahora(1) ? 1 : 2;
            paso = (q - p + 3) % 3 == 1 ? 1 : (q - p + 3) % 3 == 2 ? -1 : 0;
        } else if (TipoEncoder(T, n0) == 1) {
            // For this type the second input alone gives the direction.
            paso = ahora(1) ? 1 : -1;
        } else {
            // From 00 to 01 the phase goes 0 to 1, a difference of 1, up; from 00 to 10 it goes 0
            // to 3, down. A difference of 2 means both inputs changed, which shows no direction,
            // so nothing is counted.
            const int d = (Fase(ahora(0), ahora(1)) - Fase(antes(0), antes(1)) + 4) % 4;
            paso = d == 1 ? 1 : d == 3 ? -1 : 0;
        }
        for (const auto& [n, v] : items)
            T.Entradas[n] = quint8(v);
        if (paso == 0) return;
        qint32& cuenta = E.Contadores[device];
        cuenta += paso;
        // Comes before the log line because it may wrap the count, and the line then shows the
        // same number as the digits.
        if (Loopback) EnviaContador(E, T, false);
        Di(tr("%1: encoder on input %2 %3, count %4%5")
               .arg(T.Titulo())
               .arg(n0)
               .arg(paso > 0 ? tr("up") : tr("down"))
               .arg(cuenta)
               .arg(Etiqueta(T, ceEntrada, n0)));
        return;
    }
    // The whole state, sent right after the link.
    int on = 0;
    for (const auto& [n, v] : items) {
        T.Entradas[n] = quint8(v);
        on += v;
    }
    Di(tr("%1: state of %2 inputs, %3 on").arg(T.Titulo()).arg(items.size()).arg(on));
    // One update after all inputs are stored, instead of one per input.
    if (Loopback && !FEnPrueba.contains(E.Clave() + QLatin1Char('/') + QString::number(device)))
        EnviaSalidas(E, T);
}

void TSimQivo::Analogicas(TEmuladorSim& E, const QString& Msg) {
    qsizetype dos = 0;
    TTarjetaEmu* t = TarjetaDe(E, Msg, dos);
    if (!t) return;
    TTarjetaEmu& T = *t;
    const qint32 device = T.Device;
    RecorreItems(QStringView(Msg).mid(dos + 1), [&](qint32 n, QStringView texto) {
        // Analog inputs are numbered from 1.
        if (n < 1 || n > MaxAnalog) return;
        const qint32 v = LeeEntero(texto, 0);
        // The state sent after the link repeats what is known: only changes are shown.
        if (T.Analog[n] == v) return;
        T.Analog[n] = v;
        Di(tr("%1: analog input %2 = %3%4").arg(T.Titulo()).arg(n).arg(v).arg(Etiqueta(T, ceAnalog, n)));
        // Any analog input moves servo 1 of a card that has servos. The value is held to 0..255
        // and scaled to 0..1023, rounding down: 128 gives 513.
        if (Loopback && T.NServos > 0)
            Envia(E, QStringLiteral("SSR:%1:1,%2;").arg(device).arg(std::clamp(v, 0, 255) * 1023 / 255));
    });
}

void TSimQivo::Tecla(TEmuladorSim& E, const QString& Msg) {
    qsizetype dos = 0;
    TTarjetaEmu* t = TarjetaDe(E, Msg, dos);
    if (!t) return;
    // The closing ";" is optional; without it the key number runs to the end of the text.
    qsizetype fin = Msg.indexOf(QLatin1Char(';'), dos + 1);
    if (fin < 0) fin = Msg.size();
    const qint32 tecla = LeeEntero(QStringView(Msg).mid(dos + 1, fin - dos - 1), -1);
    if (tecla < 0) {
        Di(tr("Ignored from %1: %2").arg(E.Clave(), Legible(Msg)));
        return;
    }
    Di(tr("%1: key %2%3").arg(t->Titulo()).arg(tecla).arg(Etiqueta(*t, ceTecla, 0)));
}

void TSimQivo::MapGet(const QString& Msg, const QString& Ip, quint16 Puerto) {
    const qsizetype pc = Msg.indexOf(QLatin1Char(';'));
    const QString crc = pc < 0 ? QString() : Msg.mid(7, pc - 7).toUpper();
    const qint32 indice = pc < 0 ? -1 : LeeEntero(QStringView(Msg).mid(pc + 1), -1);
    const qint32 cuenta = FMapa.NumTrozos(TamTrozo);
    // The CRC must match the map held now, so after a reload a request for the old map is refused
    // and chunks of two maps are not mixed under one CRC.
    if (!FMapa.Servible() || crc != FMapa.Crc() || indice < 0 || indice >= cuenta) {
        Di(tr("Ignored from %1 (no such map chunk here): %2").arg(Donde(Ip, Puerto), Legible(Msg)));
        return;
    }
    // Only the header is text; the chunk is appended as raw bytes, untouched by the text
    // conversion. The chunk count depends on TamTrozo, so changing that during a download would
    // shift the pieces.
    QByteArray d = QivoNet::TextoABytes(QStringLiteral("MAP:%1;%2;%3;").arg(crc).arg(indice).arg(cuenta));
    d += FMapa.Trozo(indice, TamTrozo);
    EnviaBytes(Ip, Puerto, d);
    if (indice == 0)
        Di(tr("Sending the script map to %1 in %n chunk(s)", nullptr, cuenta).arg(Donde(Ip, Puerto)));
}

void TSimQivo::Fin(TEmuladorSim& E, const QString& Msg, bool Olvida) {
    qint32 d = -1;
    if (Olvida) {
        const qsizetype fin = Msg.indexOf(QLatin1Char(':'), 10);
        // 10 is the length of "EMUFORGET:". A length of -1 takes the rest of the text when no ":"
        // follows the number.
        d = LeeEntero(QStringView(Msg).mid(10, fin < 0 ? -1 : fin - 10), -1);
    } else if (!LeeStopDevice(Msg, d)) {
        d = -1;
    }
    if (d < 0) {
        Di(tr("Ignored from %1: %2").arg(E.Clave(), Legible(Msg)));
        return;
    }
    const auto it = E.Tarjetas.find(d);
    // The title is taken before the card is erased. An unknown device is still logged, by number.
    // The encoder count stays in the emulator, so a card linked again in the same session
    // continues from it.
    const QString titulo = it != E.Tarjetas.end() ? it->second->Titulo() : tr("Device %1").arg(d);
    if (it != E.Tarjetas.end()) E.Tarjetas.erase(it);
    Di(Olvida ? tr("%1 removed by the emulator").arg(titulo)
              : tr("%1: the emulator ended the link").arg(titulo));
}

QString TSimQivo::TextoMapInfo() const {
    QString nombre = Nombre;
    // ";" separates the fields of the answer, so it may not appear inside the name.
    nombre.replace(QLatin1Char(';'), QLatin1Char(','));
    // Without a usable map the server still answers, with zeros, so that a discovery finds it.
    if (!FMapa.Servible()) return QStringLiteral("MAPINFO:QIVOSIM;00000000;;0;0;name=") + nombre;
    QString ssi = NombreDeRuta(FMapa.Mapa()->Ssi);
    ssi.remove(QLatin1Char(';'));
    return QStringLiteral("MAPINFO:QIVOSIM;%1;%2;%3;%4;map=%5;name=%6")
        .arg(FMapa.Crc(), ssi)
        .arg(FMapa.Mapa()->SsiBytes)
        .arg(FMapa.Mapa()->Vars.size())
        .arg(FMapa.Huella(), nombre);
}

QList<TFaltante> TSimQivo::Faltan() const {
    // The flag decides, not the list: a fixed list that is empty means that nothing is missing.
    if (FFaltanFijados) return FFaltanFijos;
    // A card counts as present if any emulator has one of a compatible type with that IDX.
    const auto cubierta = [this](qint32 Tipo, qint32 Idx) {
        for (const auto& [clave, e] : FEmuladores)
            for (const auto& [d, t] : e->Tarjetas)
                if (TiposCompatibles(t->Tipo, Tipo) && t->IdxEfectivo() == Idx) return true;
        return false;
    };
    return FMapa.Hay() ? FMapa.Faltan(cubierta) : FaltanSinMapa(cubierta);
}

// ---- Time ------------------------------------------------------------------------------------

void TSimQivo::Latido() {
    const qint64 ahora = FReloj.elapsed();
    for (auto it = FEmuladores.begin(); it != FEmuladores.end();) {
        TEmuladorSim& e = *it->second;
        if (ahora - e.UltimoMensaje > MsOlvido) {
            Di(tr("Emulator at %1 is silent: forgotten").arg(e.Clave()));
            // Erasing gives the next entry, so the loop goes on without touching the removed one.
            // Its cards go with it.
            it = FEmuladores.erase(it);
            continue;
        }
        Envia(e, QStringLiteral("PING:%1").arg(++e.Pings));
        ++it;
    }
}

void TSimQivo::MapaCambiado() {
    const QString ruta = FMapa.Ruta();
    // A file replaced by a rename is no longer watched under its name.
    if (!FVigia->files().contains(QFileInfo(ruta).absoluteFilePath()) && QFileInfo::exists(ruta))
        FVigia->addPath(QFileInfo(ruta).absoluteFilePath());
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return; // gone for a moment while it is being replaced
    // The directory watch also fires for other files, so the bytes are compared with the map held
    // and an unchanged one is neither loaded nor announced.
    if (f.readAll() == FMapa.Datos()) return;
    QString error;
    if (!FMapa.Carga(ruta, error)) {
        Di(tr("*** The map file %1 changed but cannot be used (%2): the previous map is still offered")
               .arg(ruta, error));
        return;
    }
    Di(tr("The map file changed: CRC %1, fingerprint %2").arg(FMapa.Crc(), FMapa.Huella()));
    AvisaMapaNuevo();
}

// Carries no map data, only the notice; the chunks go out through MapGet when asked for.
void TSimQivo::AvisaMapaNuevo() {
    for (const auto& [clave, e] : FEmuladores)
        Envia(*e, QStringLiteral("MAP:NEW;"));
    Di(tr("MAP:NEW; sent to %n emulator(s)", nullptr, int(FEmuladores.size())));
}
