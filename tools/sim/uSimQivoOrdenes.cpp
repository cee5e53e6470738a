// Commands typed on the stand-in server's standard input, for trying the emulator's paths by hand.
#include "uSimQivo.h"

namespace {

// Desde is 1 in both uses, which leaves out the command word; the other words are put back with
// one space between them. A Desde past the last word gives an empty text.
QString Une(const QStringList& P, int Desde) {
    return P.mid(Desde).join(QLatin1Char(' '));
}

// "type,IDX,cards,device" items separated by ";", every field a whole number.
bool LeeItemsFaltan(const QString& Texto, QList<TFaltante>& Items) {
    // Empty parts are skipped, so "1,2,3,4;" is one item, while a text of nothing but ";" yields
    // none and is refused by the last test. Items is filled along the way: after a false it may
    // hold the items that came before the bad one, so the caller must drop it.
    for (const QString& item : Texto.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList c = item.split(QLatin1Char(','));
        if (c.size() != 4) return false;
        // toInt gives 0 for a text that is no number, the same as for a real 0, so each field
        // needs its own flag.
        bool ok[4];
        TFaltante f{c[0].toInt(&ok[0]), c[1].toInt(&ok[1]), c[2].toInt(&ok[2]), c[3].toInt(&ok[3])};
        if (!(ok[0] && ok[1] && ok[2] && ok[3])) return false;
        Items << f;
    }
    return !Items.isEmpty();
}

} // namespace

void TSimQivo::Ayuda() const {
    // Orden also takes help, ? and exit, which are not listed here. A command added there needs
    // its line here.
    Di(tr("Commands:"));
    Di(tr("  out DEVICE OUTPUT VALUE    set an output of a card (VALUE 1 lights it, 0 puts it out)"));
    Di(tr("  digits DEVICE FIRST TEXT   show TEXT on the digits from FIRST up, its last character on FIRST"
          " (0-9, - and _, b for a blank)"));
    Di(tr("  send MESSAGE               send a message as it stands to every emulator"));
    Di(tr("  missing ITEMS              answer MISSING with these items (type,IDX,cards,device;...) and send "
          "them"
          " now; missing map: answer from the map again"));
    Di(tr("  mapnew                     tell the emulators that the script map changed (MAP:NEW;)"));
    Di(tr("  unlink DEVICE              end the link of a card (STOPDEVICE)"));
    Di(tr("  link DEVICE                link a card again (LINKDEVICE)"));
    Di(tr("  loopback on|off            answer inputs with outputs and digits, or not"));
    Di(tr("  list                       the emulators and their linked cards"));
    Di(tr("  quit                       end the stand-in"));
}

void TSimQivo::Lista() const {
    if (FEmuladores.empty()) Di(tr("No emulator is connected"));
    for (const auto& [clave, e] : FEmuladores) {
        // tr puts the count in %n; the two-text arg then fills %1 and %2 in one pass, so a "%2"
        // inside the first text is not replaced in turn.
        Di(tr("Emulator at %1 (%2), %n linked card(s)", nullptr, int(e->Tarjetas.size()))
               .arg(clave, e->Identidad.isEmpty() ? tr("no identity yet") : e->Identidad));
        for (const auto& [d, t] : e->Tarjetas)
            Di(QStringLiteral("  ") + t->Titulo());
    }
    Di(FMapa.Servible() ? tr("Map %1: CRC %2, fingerprint %3, %4 variables")
                              .arg(FMapa.Ruta(), FMapa.Crc(), FMapa.Huella())
                              .arg(FMapa.Mapa()->Vars.size())
                        : tr("No script map is offered"));
    Di(tr("Loop-back is %1").arg(Loopback ? tr("on") : tr("off")));
}

// Common start of the commands that act on one linked card. P[1] is the device, so Minimo must be
// at least 2: the size test comes first and keeps P[1] from being read past the end. On false the
// reason was already printed and the caller just returns; on true E is the emulator that holds the
// card and T the card.
bool TSimQivo::OrdenDevice(const QStringList& P, int Minimo, const QString& Uso, TEmuladorSim*& E,
                           TTarjetaEmu*& T) {
    qint64 d = -1;
    if (P.size() < Minimo || !LeeNatural(P[1], 1000000, d)) {
        Di(tr("Usage: %1").arg(Uso));
        return false;
    }
    E = EmuladorDe(qint32(d), &T);
    if (!E) Di(tr("No linked card has device %1 (list shows them)").arg(d));
    return E != nullptr;
}

void TSimQivo::Orden(const QString& Linea) {
    const QStringList P = PalabrasOrden(Linea);
    if (P.isEmpty()) return;
    // Only the command word is lowered: "OUT" works, but "missing MAP" is not taken as "missing
    // map".
    const QString orden = P[0].toLower();
    TEmuladorSim* E = nullptr;
    TTarjetaEmu* T = nullptr;
    if (orden == QLatin1String("help") || orden == QLatin1String("?")) {
        Ayuda();
    } else if (orden == QLatin1String("list")) {
        Lista();
    } else if (orden == QLatin1String("quit") || orden == QLatin1String("exit")) {
        emit Salir();
    } else if (orden == QLatin1String("out")) {
        // The minimum of 4 makes P[2] and P[3] exist for the reads below; extra words are refused
        // afterwards by the exact size test.
        if (!OrdenDevice(P, 4, QStringLiteral("out DEVICE OUTPUT VALUE"), E, T)) return;
        qint64 n = -1;
        // INT_MIN marks a VALUE that could not be read, so that one number can not be sent.
        const qint32 v = LeeEntero(P[3], INT_MIN);
        if (P.size() != 4 || !LeeNatural(P[2], MaxSalidas - 1, n) || v == INT_MIN) {
            Di(tr("Usage: %1").arg(QStringLiteral("out DEVICE OUTPUT VALUE")) + tr(" (OUTPUT 0..511)"));
            return;
        }
        // The card's own copy changes together with the message: "out 3 12 1" sets Salidas[12] to
        // 1 and sends "SD:3:12,1;".
        T->Salidas[n] = v;
        Envia(*E, QStringLiteral("SD:%1:%2,%3;").arg(T->Device).arg(n).arg(v));
    } else if (orden == QLatin1String("digits")) {
        const QString uso = QStringLiteral("digits DEVICE FIRST TEXT");
        if (!OrdenDevice(P, 4, uso, E, T)) return;
        qint64 primero = -1;
        if (P.size() != 4 || !LeeNatural(P[2], MaxDigitos - 1, primero)) {
            Di(tr("Usage: %1").arg(uso) + tr(" (FIRST 0..255)"));
            return;
        }
        QStringList items;
        const QString& texto = P[3];
        // The text is read from the left while the digit numbers go down, so the last character
        // lands on FIRST. "digits 3 4 12-" gives "6,1;", "5,2;" and "4,11;". Nothing is sent until
        // the whole text was accepted, so a bad character leaves the digits as they were.
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const qint64 n = primero + (texto.size() - 1 - i);
            qint32 c = -1;
            const QChar ch = texto[i];
            if (ch >= u'0' && ch <= u'9')
                c = ch.unicode() - u'0';
            else if (ch == u'-')
                c = 11;
            else if (ch == u'_')
                c = 15;
            else if (ch == u'b')
                c = 10;
            if (c < 0) {
                Di(tr("\"%1\" cannot be shown on digits: use 0-9, - and _, b for a blank").arg(ch));
                return;
            }
            // Characters that would fall above the last digit are left out, and they are the
            // leftmost ones: with FIRST 254 and "123", the 1 would go to 256 and is dropped, 2
            // goes to 255 and 3 to 254.
            if (n < MaxDigitos) items << QStringLiteral("%1,%2;").arg(n).arg(c);
        }
        EnviaItems(*E, QStringLiteral("DDP:%1:").arg(T->Device), items);
    } else if (orden == QLatin1String("send")) {
        if (P.size() < 2) {
            Di(tr("Usage: %1").arg(QStringLiteral("send MESSAGE")));
            return;
        }
        if (FEmuladores.empty()) Di(tr("No emulator is connected"));
        for (const auto& [clave, e] : FEmuladores)
            Envia(*e, Une(P, 1));
    } else if (orden == QLatin1String("missing")) {
        if (P.size() == 2 && P[1] == QLatin1String("map")) {
            // Only the flag goes back; FFaltanFijos keeps its old list, so it means something only
            // while FFaltanFijados is true.
            FFaltanFijados = false;
            Di(tr("MISSING is answered from the map again"));
            return;
        }
        // Read into a list of its own, so that a mistake halfway leaves the fixed answer in force
        // untouched.
        QList<TFaltante> items;
        if (P.size() < 2 || !LeeItemsFaltan(Une(P, 1), items)) {
            Di(tr("Usage: %1").arg(QStringLiteral("missing TYPE,IDX,CARDS,DEVICE[;...]  |  missing map")) +
               tr(" (whole numbers; -1 for a device the emulator chooses)"));
            return;
        }
        FFaltanFijos = items;
        FFaltanFijados = true;
        for (const auto& [clave, e] : FEmuladores)
            Envia(*e, TextoFaltan(items));
        Di(tr("%1 sent; the emulator takes it within 3 s of asking (its \"Emulate missing\" button gets it"
              " from now on)")
               .arg(TextoFaltan(items)));
    } else if (orden == QLatin1String("mapnew")) {
        AvisaMapaNuevo();
    } else if (orden == QLatin1String("unlink")) {
        if (!OrdenDevice(P, 2, QStringLiteral("unlink DEVICE"), E, T)) return;
        // The number and the title are taken before the erase, which drops the card T points at; T
        // must not be used after it.
        const qint32 d = T->Device;
        Di(tr("%1: link ended").arg(T->Titulo()));
        E->Tarjetas.erase(d);
        Envia(*E, QStringLiteral("STOPDEVICE %1:").arg(d));
    } else if (orden == QLatin1String("link")) {
        // OrdenDevice is no use here, as it finds only cards already linked. The number goes to
        // every emulator instead.
        qint64 d = -1;
        if (P.size() != 2 || !LeeNatural(P[1], 1000000, d)) {
            Di(tr("Usage: %1").arg(QStringLiteral("link DEVICE")));
            return;
        }
        if (FEmuladores.empty()) Di(tr("No emulator is connected"));
        for (const auto& [clave, e] : FEmuladores)
            Envia(*e, QStringLiteral("LINKDEVICE %1").arg(d));
    } else if (orden == QLatin1String("loopback")) {
        // A wrong count of words becomes an empty text, which fails the same test as a wrong word.
        const QString v = P.size() == 2 ? P[1].toLower() : QString();
        if (v != QLatin1String("on") && v != QLatin1String("off")) {
            Di(tr("Usage: %1").arg(QStringLiteral("loopback on|off")));
            return;
        }
        Loopback = v == QLatin1String("on");
        Di(tr("Loop-back is %1").arg(Loopback ? tr("on") : tr("off")));
    } else {
        Di(tr("Unknown command \"%1\": type help for the list of commands").arg(P[0]));
    }
}
