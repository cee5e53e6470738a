/*
 * Turns card state and requests into the texts sent to the server, and received texts into small
 * records or direct changes of a card. A received text is first classified by ClaseMensaje; the
 * caller then picks the matching reader, which returns its fields or says that they cannot be
 * read. Value messages take two steps: LeeCabeceraValores splits the head from the items, then
 * AplicaValores stores the items in the card that the caller found by device number. Nearly every
 * number passes through LeeEntero, whose default value is how a bad number shows itself.
 */
#include "uProtocoloEmu.h"

#include <limits>

namespace {

bool EmpiezaPor(QStringView s, QLatin1StringView p) {
    return s.startsWith(p, Qt::CaseSensitive);
}

// Codes 1 to 32 count as blanks, so tabs and line breaks separate fields too. NUL is left out,
// which is why DivideCampos has to cut the text at a NUL before it starts.
bool EsBlanco(QChar c) {
    return c.unicode() >= 1 && c.unicode() <= ' ';
}

} // namespace

// Adds up the digits in 64 bits and gives up as soon as the sum passes 2147483648, so even a very
// long run of digits cannot overflow. Any character that is not a digit, a blank included, gives
// the default.
qint32 LeeEntero(QStringView Texto, qint32 Defecto) {
    const qsizetype n = Texto.size();
    if (n == 0) return Defecto;
    qsizetype i = 0;
    bool negativo = false;
    if (Texto[0] == QLatin1Char('-') || Texto[0] == QLatin1Char('+')) {
        negativo = Texto[0] == QLatin1Char('-');
        i = 1;
    }
    // A lone sign has no digits and is not read as zero.
    if (i == n) return Defecto;
    qint64 v = 0;
    for (; i < n; ++i) {
        const char16_t c = Texto[i].unicode();
        if (c < u'0' || c > u'9') return Defecto;
        v = v * 10 + (c - u'0');
        // 2147483648 itself must pass here, because with a minus sign it is the smallest 32-bit
        // number. The sign is applied afterwards and the last check refuses the positive one:
        // "-2147483648" is read, "2147483648" gives the default.
        if (v > qint64(2147483648)) return Defecto;
    }
    if (negativo) v = -v;
    if (v > 2147483647 || v < -qint64(2147483648)) return Defecto;
    return static_cast<qint32>(v);
}

// Each turn of the main loop reads one field, then skips blanks and at most one comma. With "a,,b"
// the second turn starts on a comma, takes an empty field without moving and then steps over that
// comma, which gives "a", "" and "b".
QStringList DivideCampos(QStringView Texto) {
    // The text ends at a NUL character, as it does for the server that wrote it; past a NUL
    // no field could ever end.
    const qsizetype nul = Texto.indexOf(QChar(u'\0'));
    if (nul >= 0) Texto = Texto.left(nul);
    QStringList res;
    const qsizetype n = Texto.size();
    qsizetype i = 0;
    auto saltaBlancos = [&] {
        while (i < n && EsBlanco(Texto[i]))
            ++i;
    };
    saltaBlancos();
    while (i < n) {
        QString campo;
        if (Texto[i] == QLatin1Char('"')) {
            ++i;
            // A doubled quote adds one quote and the field goes on; a single one ends it. A field
            // whose closing quote is missing runs to the end of the text and keeps what was read.
            while (i < n) {
                if (Texto[i] == QLatin1Char('"')) {
                    if (i + 1 < n && Texto[i + 1] == QLatin1Char('"')) {
                        campo += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                campo += Texto[i++];
            }
        } else {
            const qsizetype ini = i;
            while (i < n && Texto[i].unicode() > ' ' && Texto[i] != QLatin1Char(','))
                ++i;
            campo = Texto.mid(ini, i - ini).toString();
        }
        res << campo;
        saltaBlancos();
        if (i < n && Texto[i] == QLatin1Char(',')) {
            // A comma as the very last character announces one more field, but the loop ends
            // before reading it, so the empty field is added here.
            if (i + 1 == n) res << QString();
            ++i;
            saltaBlancos();
        }
    }
    return res;
}

// ---- Messages to the server ---------------------------------------------------------------

QString TextoSesion(quint32 Tick) {
    // Padded with zeros on the left, so the length stays fixed: tick 255 gives "000000FF".
    return QStringLiteral("%1").arg(Tick, 8, 16, QLatin1Char('0')).toUpper();
}

QString TextoIdentidad(const QString& Sesion, qint32 Sello) {
    return QStringLiteral("VIRTUALQIVO #") + Sesion + QLatin1Char('.') + QString::number(Sello);
}

QString TextoDevices(const TTarjetaEmu& Tarjeta) {
    return QStringLiteral("DEVICES:IDX = * - ") + Tarjeta.Nombre() + QStringLiteral(" - Device = ") +
           QString::number(Tarjeta.Device);
}

// Whatever followed the four letters goes back unchanged, so "PING7" is answered with "PONG7:".
QString TextoPong(QStringView Ping) {
    return QStringLiteral("PONG") + Ping.mid(qMin<qsizetype>(4, Ping.size())).toString() + QLatin1Char(':');
}

QString TextoStopDevice(qint32 Device) {
    return QStringLiteral("STOPDEVICE ") + QString::number(Device) + QLatin1Char(':');
}

QString TextoEmuForget(qint32 Device) {
    return QStringLiteral("EMUFORGET:") + QString::number(Device) + QLatin1Char(':');
}

QString TextoMapGet(const QString& Crc, qint32 Indice) {
    return QStringLiteral("MAPGET:") + Crc + QLatin1Char(';') + QString::number(Indice);
}

// For an input or analog value the number sent is Valor as passed. For an encoder the values are
// read from Entradas, so the card must be stepped before this is called.
QString TextoCambio(const TTarjetaEmu& Tarjeta, TClaseES Clase, qint32 N, qint32 Valor) {
    const QString dev = QString::number(Tarjeta.Device) + QLatin1Char(':');
    switch (Clase) {
    case ceEntrada:
        return QStringLiteral("ED:") + dev + QString::number(N) + QLatin1Char(',') + QString::number(Valor) +
               QLatin1Char(';');
    case ceAnalog:
        return QStringLiteral("EA:") + dev + QString::number(N) + QLatin1Char(',') + QString::number(Valor) +
               QLatin1Char(';');
    case ceTecla:
        // A key message carries just the key number; Valor plays no part.
        return QStringLiteral("SK:") + dev + QString::number(N) + QLatin1Char(';');
    case ceEncoder: {
        QString s = QStringLiteral("ED:") + dev;
        for (qint32 k = 0; k < Valor; ++k) {
            // Summed in 64 bits so that a large N cannot wrap round. With N 286 and Valor 3,
            // inputs 286 and 287 are written and 288 ends the loop.
            const qint64 e = qint64(N) + k;
            // Only inputs the card has: an encoder at the very end reports what exists.
            if (e < 0) continue;
            if (e >= MaxEntradas) break;
            s += QString::number(e) + QLatin1Char(',') + QString::number(Tarjeta.Entradas[e]) +
                 QLatin1Char(';');
        }
        return s;
    }
    default:
        return {};
    }
}

// ---- Messages from the server -------------------------------------------------------------

TPrefijoValor PrefijoValor(QStringView p) {
    // Comparing whole texts by length keeps "SDC" from being taken for "SD".
    switch (p.size()) {
    case 2:
        if (p == u"SD") return TPrefijoValor::SD;
        if (p == u"SR") return TPrefijoValor::SR;
        break;
    case 3:
        if (p == u"DDP") return TPrefijoValor::DDP;
        if (p == u"DDN") return TPrefijoValor::DDN;
        if (p == u"SSE") return TPrefijoValor::SSE;
        if (p == u"SMO") return TPrefijoValor::SMO;
        if (p == u"SCF") return TPrefijoValor::SCF;
        if (p == u"SSR") return TPrefijoValor::SSR;
        if (p == u"SST") return TPrefijoValor::SST;
        if (p == u"CST") return TPrefijoValor::CST;
        if (p == u"SDC") return TPrefijoValor::SDC;
        break;
    default:
        break;
    }
    return TPrefijoValor::Ninguno;
}

// The order matters where one keyword begins another: "MAP:NEW;" has to be tested before "MAP:".
// "MAPINFO:" cannot be caught by "MAP:", since its fourth character is not a colon. Value prefixes
// come last and need a colon after them.
TMensajeQivo ClaseMensaje(QStringView m) {
    if (EmpiezaPor(m, QLatin1StringView("MAP:NEW;"))) return TMensajeQivo::MapaNuevo;
    if (EmpiezaPor(m, QLatin1StringView("MAP:"))) return TMensajeQivo::MapaTrozo;
    if (EmpiezaPor(m, QLatin1StringView("MAPINFO:"))) return TMensajeQivo::MapInfo;
    if (m == u"LISTDEVICES") return TMensajeQivo::ListaDevices;
    if (EmpiezaPor(m, QLatin1StringView("LINKDEVICE"))) return TMensajeQivo::LinkDevice;
    if (EmpiezaPor(m, QLatin1StringView("EMULATED:"))) return TMensajeQivo::Emulado;
    if (EmpiezaPor(m, QLatin1StringView("PING"))) return TMensajeQivo::Ping;
    if (EmpiezaPor(m, QLatin1StringView("PONG"))) return TMensajeQivo::Pong;
    if (EmpiezaPor(m, QLatin1StringView("STOPDEVICE"))) return TMensajeQivo::StopDevice;
    if (EmpiezaPor(m, QLatin1StringView("MISSING:"))) return TMensajeQivo::Faltan;
    const qsizetype dp = m.indexOf(QLatin1Char(':'));
    if (dp > 0 && PrefijoValor(m.left(dp)) != TPrefijoValor::Ninguno) return TMensajeQivo::Valores;
    return TMensajeQivo::Otro;
}

// k counts from 0, so the CRC is at k 1 and "map=" options are looked for from k 5. The option
// names match in any letter case, unlike the message keywords, and a later option replaces an
// earlier one.
TMapInfo LeeMapInfo(QStringView Msg) {
    TMapInfo r;
    const QStringView resto = Msg.mid(qMin<qsizetype>(8, Msg.size()));
    const auto campos = resto.split(QLatin1Char(';'));
    r.Campos = campos.size();
    for (qsizetype k = 0; k < campos.size(); ++k) {
        const QStringView c = campos[k];
        if (k == 1) r.Crc = c.toString().toUpper();
        if (k >= 5 && c.left(4).compare(QLatin1StringView("map="), Qt::CaseInsensitive) == 0)
            r.Huella = c.mid(4).toString().toUpper();
        if (c.left(5).compare(QLatin1StringView("name="), Qt::CaseInsensitive) == 0)
            r.Nombre = c.mid(5).toString();
    }
    return r;
}

namespace {

// A device number standing alone, blanks around it allowed.
bool LeeDeviceSolo(QStringView Texto, qint32& Device) {
    // The smallest 32-bit number marks an unreadable text, which leaves -1 as a device number that
    // can be read. A text holding that smallest number is refused as well.
    constexpr qint32 Mal = std::numeric_limits<qint32>::min();
    const qint32 d = LeeEntero(Texto.trimmed(), Mal);
    if (d == Mal) return false;
    Device = d;
    return true;
}

} // namespace

bool LeeLinkDevice(QStringView Msg, qint32& Device) {
    return LeeDeviceSolo(Msg.mid(qMin<qsizetype>(10, Msg.size())), Device);
}

// Text from the first colon on is dropped before the number is read: "STOPDEVICE 7:x" gives 7.
bool LeeStopDevice(QStringView Msg, qint32& Device) {
    QStringView resto = Msg.mid(qMin<qsizetype>(10, Msg.size()));
    const qsizetype dp = resto.indexOf(QLatin1Char(':'));
    if (dp >= 0) resto = resto.left(dp);
    return LeeDeviceSolo(resto, Device);
}

// "EMULATED:12:5:RELOAD" gives device 12, IDX 5 and state "RELOAD". The device field is not
// trimmed, so a blank beside the number makes the reading fail, and Res is then left untouched.
bool LeeEmulado(QStringView Msg, TEmulado& Res) {
    const QStringView resto = Msg.mid(qMin<qsizetype>(9, Msg.size()));
    const auto campos = resto.split(QLatin1Char(':'));
    constexpr qint32 Mal = std::numeric_limits<qint32>::min();
    const qint32 d = LeeEntero(campos.value(0), Mal);
    if (d == Mal) return false;
    Res.Device = d;
    Res.Idx = campos.size() > 1 ? LeeEntero(campos[1], -1) : -1;
    if (Res.Idx < 0) Res.Idx = -1;
    Res.Estado = campos.size() > 2 ? campos[2].toString() : QString();
    return true;
}

QList<TFaltante> LeeFaltan(QStringView Msg) {
    QList<TFaltante> res;
    const QStringView resto = Msg.mid(qMin<qsizetype>(8, Msg.size()));
    for (const QStringView item : resto.split(QLatin1Char(';'))) {
        const QStringList c = DivideCampos(item);
        // The empty piece after a final ";" is dropped here too.
        if (c.size() < 4) continue;
        TFaltante f;
        f.Tipo = LeeEntero(c[0], -1);
        f.Idx = LeeEntero(c[1], -1);
        f.Cards = LeeEntero(c[2], 1);
        f.Device = LeeEntero(c[3], -1);
        res << f;
    }
    return res;
}

// TextoPrefijo and Items are views into Msg, so Res may be used just as long as the text of Msg
// lives. On false, Res may already be partly filled.
bool LeeCabeceraValores(QStringView Msg, TCabeceraValores& Res) {
    const qsizetype dp1 = Msg.indexOf(QLatin1Char(':'));
    if (dp1 <= 0) return false;
    Res.TextoPrefijo = Msg.left(dp1);
    Res.Prefijo = PrefijoValor(Res.TextoPrefijo);
    if (Res.Prefijo == TPrefijoValor::Ninguno) return false;
    const qsizetype dp2 = Msg.indexOf(QLatin1Char(':'), dp1 + 1);
    if (dp2 < 0) return false;
    Res.Device = LeeEntero(Msg.mid(dp1 + 1, dp2 - dp1 - 1), -1);
    Res.Items = Msg.mid(dp2 + 1);
    return true;
}

// For "SSE:12:3,120,4;" the items text is "3,120,4;". RecorreItems cuts it at the first comma into
// 3 and "120,4", and the card keeps "SSE:3" with "120, 4". RecorreItems passes no negative number,
// so the array cases check the upper limit alone.
void AplicaValores(TTarjetaEmu& Tarjeta, const TCabeceraValores& Cab) {
    switch (Cab.Prefijo) {
    case TPrefijoValor::Ninguno:
        return;
    case TPrefijoValor::SD:
        RecorreItems(Cab.Items, [&](qint32 n, QStringView v) {
            // An unreadable value is stored as 0 and not as -1, because -1 means that nothing was
            // received.
            if (n < MaxSalidas) Tarjeta.Salidas[n] = LeeEntero(v, 0);
        });
        break;
    case TPrefijoValor::DDP:
        RecorreItems(Cab.Items, [&](qint32 n, QStringView v) {
            if (n < MaxDigitos) Tarjeta.Digitos[n] = LeeEntero(v, 0);
        });
        break;
    default: {
        const QString base = Cab.TextoPrefijo.toString() + QLatin1Char(':');
        // At the cap, names already held still get their new values.
        RecorreItems(Cab.Items, [&](qint32 n, QStringView v) {
            QString clave = base + QString::number(n);
            // A server may name any number; a card never has more than a few dozen of these,
            // so new names past the cap are dropped instead of growing without end.
            if (Tarjeta.Otras.size() >= MaxOtras && !Tarjeta.Otras.contains(clave)) return;
            QString texto = v.toString();
            texto.replace(QLatin1Char(','), QStringLiteral(", "));
            Tarjeta.Otras.insert(std::move(clave), texto);
        });
        break;
    }
    }
    Tarjeta.Sucia = true;
}

// Looks for the third ";" in the raw bytes and turns just the header into text. In
// "MAP:AB12;3;10;" followed by data, that ";" is at offset 13, so the header text is "AB12;3;10"
// and InicioDatos is 14.
bool LeeCabeceraTrozo(const QByteArray& Datos, TCabeceraTrozo& Res) {
    if (!Datos.startsWith("MAP:")) return false;
    qsizetype pos = -1;
    for (int k = 0; k < 3; ++k) {
        pos = Datos.indexOf(';', pos + 1);
        if (pos < 0) return false;
    }
    const QString cab = QString::fromLatin1(Datos.mid(4, pos - 4));
    const QStringList campos = cab.split(QLatin1Char(';'));
    if (campos.size() < 3) return false;
    Res.Crc = campos[0].toUpper();
    Res.Indice = LeeEntero(campos[1], -1);
    Res.Cuenta = LeeEntero(campos[2], 0);
    Res.InicioDatos = pos + 1;
    return true;
}
