/*
 * Records by difference: a copy of each card's last known state is kept, and Cambio and Valores
 * compare the live card with it and store what moved. Empieza must run first, since events of a
 * device it did not register are ignored. Cambio adds a step to FPasos or extends the last one,
 * while Valores passes changed points to Visto, which hangs them on that last step while its time
 * window is open. Raw times are stored as they come; Filas turns them into waits and limits when
 * asked, and Guion builds the scenario from those rows.
 */
#include "uGrabadorPrueba.h"

#include "uEscribeGuion.h"
#include "uQivoMapa.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A control's name that a file may use: one variable (merged controls join names with " / ",
// unnamed ones read "Var <n>").
bool NombreUsable(const QString& Nombre) {
    // Stricter than the reader's EsNombre, which also takes letters of other alphabets. The first
    // character cannot be a digit, because the reader would then look for a number.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    return re.match(Nombre).hasMatch();
}

qint32 Redondea100(qint64 Ms) {
    return qint32((Ms + 50) / 100 * 100);
}

// Twice the time seen, at least MsMargenMin, rounded up to 100 ms.
qint32 Margen(qint64 Visto) {
    // A value can come before the last click of a merged turn, which makes Visto negative; it
    // counts as 0 and gets the minimum. Otherwise 470 ms doubles to 940 and becomes 1000, while
    // 100 ms doubles to 200 and is raised to 300.
    const qint64 doble = qMax<qint64>(0, Visto) * 2;
    const qint64 arriba = (doble + 99) / 100 * 100;
    // The upper bound is the hour that LeeTiempo accepts at most; the reader would refuse a longer
    // limit.
    return qint32(qBound(qint64(TGrabadorPrueba::MsMargenMin), arriba, qint64(3600 * 1000)));
}

TValorPrueba ValorNumero(qint32 N, bool OnOff) {
    TValorPrueba v;
    v.Numero = N;
    if (OnOff && (N == 0 || N == 1))
        v.Escrito = N ? QStringLiteral("on") : QStringLiteral("off");
    else
        v.Escrito = QString::number(N);
    return v;
}

TValorPrueba ValorTexto(const QString& T) {
    TValorPrueba v;
    bool ok = false;
    const qint32 n = T.toInt(&ok, 10);
    // It is a number only when it is written back the same: "7" becomes 7, but "007" stays a
    // quoted text, because it would lose its zeros.
    if (ok && QString::number(n) == T) return ValorNumero(n, false);
    v.Tipo = TValorPrueba::EsTexto;
    v.Texto = T;
    v.Escrito = Entrecomilla(T);
    return v;
}

// The word a file uses for a value code on a card of this type, as the reader maps it back;
// "value" for the codes no word names there.
QString ClaseOtra(const QString& Codigo, qint32 Tipo) {
    // The reader's CodigoDe turns servo into SSR on type 92 and into SSE elsewhere. The word is
    // used just for the code that comes back: SSE on type 92 has to be written as value, or it
    // would be read as SSR.
    if (Codigo == u"SSE" || Codigo == u"SSR")
        return (Codigo == u"SSR") == (Tipo == 92) ? QStringLiteral("servo") : QStringLiteral("value");
    if (Codigo == u"SMO" || Codigo == u"SDC")
        return (Codigo == u"SDC") == (Tipo == 94) ? QStringLiteral("motor") : QStringLiteral("value");
    if (Codigo == u"SST") return QStringLiteral("stepper");
    if (Codigo == u"SR") return QStringLiteral("relay");
    if (Codigo == u"SCF") return QStringLiteral("config");
    return QStringLiteral("value");
}

} // namespace

void TGrabadorPrueba::Empieza(qint64 Ms, const QList<const TTarjetaEmu*>& Tarjetas, const TQivoMapa* Mapa,
                              const QString& MapaId) {
    FTarjetas.clear();
    FOrden.clear();
    FPasos.clear();
    FSolos.clear();
    FTextoSolos.clear();
    FInicio = Ms;
    FActividad = Ms;
    FVentana = false;
    for (const TTarjetaEmu* t : Tarjetas) {
        // The first card of a device wins, so FOrden holds each device once.
        if (!t || FTarjetas.count(t->Device)) continue;
        TEstado& e = FTarjetas[t->Device];
        e.Tarjeta.Tipo = t->Tipo;
        e.Tarjeta.Device = t->Device;
        e.Tarjeta.Cards = t->Tipo == 4 ? t->Cards : 1;
        e.Tarjeta.Idx = t->IdxEfectivo() >= 0 && t->IdxEfectivo() <= 127 ? t->IdxEfectivo() : -1;
        e.TipoReal = t->Tipo;
        // These copies are the base for the first comparison. Without them, whatever is already on
        // when recording starts would look like a change.
        e.Entradas = t->Entradas;
        e.Analog = t->Analog;
        e.Salidas = t->Salidas;
        e.Digitos = t->Digitos;
        e.Otras = t->Otras;
        e.Controles = t->Controles(Mapa, MapaId);
        FOrden << t->Device;
    }
}

// The first match wins. A display answers for each digit it covers: one with N 2 and Cifras 3 is
// found for digits 2, 3 and 4. The pointer leads into E.Controles and is no longer valid once
// Empieza clears the cards.
const TControlScript* TGrabadorPrueba::Control(const TEstado& E, TClaseCtl Clase, qint32 N) const {
    for (const TControlScript& c : E.Controles) {
        if (Clase == ccDisplay) {
            if (c.Clase == ccDisplay && N >= c.N && N < c.N + qMax(1, c.Cifras)) return &c;
        } else if (c.Clase == Clase && c.N == N) {
            return &c;
        }
    }
    return nullptr;
}

QString TGrabadorPrueba::Nombre(const TEstado& E, TClaseCtl Clase, qint32 N) const {
    // A switch and a button are both inputs: either kind of control names the input.
    const TControlScript* c = Control(E, Clase, N);
    if (!c && Clase == ccSwitch) c = Control(E, ccBoton, N);
    return c && NombreUsable(c->Nombre) ? c->Nombre : QString();
}

TPuntoPrueba TGrabadorPrueba::Punto(const TEstado& E, TObjetoPrueba Objeto, qint32 N,
                                    const char* Clase) const {
    TPuntoPrueba p;
    p.Device = E.Tarjeta.Device;
    p.Objeto = Objeto;
    p.N = N;
    p.Hasta = N;
    p.Clase = QLatin1String(Clase);
    switch (Objeto) {
    case TObjetoPrueba::Entrada:
        p.Nombre = Nombre(E, ccSwitch, N);
        break;
    case TObjetoPrueba::Encoder:
        p.Nombre = Nombre(E, ccEncoder, N);
        break;
    case TObjetoPrueba::Analog:
        p.Nombre = Nombre(E, ccAnalog, N);
        break;
    case TObjetoPrueba::Salida:
        p.Nombre = Nombre(E, ccLuz, N);
        break;
    default:
        break;
    }
    return p;
}

bool TGrabadorPrueba::Abierta(qint64 Ms) const {
    // Exactly 1000 ms still counts as open. The window slides, because steps and accepted values
    // move FActividad: answers at 900 and 1800 ms after a step both belong to it.
    return FVentana && Ms - FActividad <= MsQuietud;
}

void TGrabadorPrueba::NuevoPaso(qint64 Ms, const TPasoPrueba& P) {
    if (Lleno()) return;
    TPaso p;
    p.Paso = P;
    p.Inicio = Ms;
    p.Ultimo = Ms;
    FPasos << p;
    FActividad = Ms;
    FVentana = true;
}

// Inputs and analogs are compared with the copy and then stored in it, so a change reported twice
// gives one step. Keys have no kept state: each report is a press.
void TGrabadorPrueba::Cambio(qint64 Ms, const TTarjetaEmu& T, TClaseES Clase, qint32 N, qint32 Valor) {
    const auto it = FTarjetas.find(T.Device);
    if (it == FTarjetas.end()) return;
    TEstado& e = it->second;
    TPasoPrueba p;
    switch (Clase) {
    case ceEntrada: {
        if (N < 0 || N >= MaxEntradas) return;
        const quint8 v = T.Entradas[N] ? 1 : 0;
        if (e.Entradas[N] == v) return;
        e.Entradas[N] = v;
        p.Verbo = TPasoPrueba::Pon;
        p.Punto = Punto(e, TObjetoPrueba::Entrada, N, "input");
        p.Valor = v;
        break;
    }
    case ceAnalog: {
        if (N < 1 || N > MaxAnalog || e.Analog[N] == T.Analog[N]) return;
        e.Analog[N] = T.Analog[N];
        // A slider dragged is one step with where it was let go.
        if (!FPasos.isEmpty() && Abierta(Ms)) {
            TPaso& u = FPasos.last();
            // The drag stops growing once the step has an expect: the server answered the position
            // reached so far, and a new value would pair that answer with another position.
            if (u.Paso.Verbo == TPasoPrueba::Analog && u.Paso.Punto.Device == T.Device &&
                u.Paso.Punto.N == N && u.Comprobaciones.isEmpty()) {
                u.Paso.Valor = T.Analog[N];
                // Inicio stays at the first movement, for the pause before the step, while Ultimo
                // follows the last one, from which answers are timed.
                u.Ultimo = Ms;
                FActividad = Ms;
                return;
            }
        }
        p.Verbo = TPasoPrueba::Analog;
        p.Punto = Punto(e, TObjetoPrueba::Analog, N, "analog input");
        p.Valor = T.Analog[N];
        break;
    }
    case ceTecla:
        p.Verbo = TPasoPrueba::Pulsa;
        p.Punto = Punto(e, TObjetoPrueba::Tecla, N, "key");
        p.Valor = N;
        break;
    case ceEncoder: {
        // The hook tells which inputs the encoder used, not the way it turned: that is read
        // from how its inputs moved, by stepping the state before both ways.
        const qint32 usadas = qBound(0, Valor, 3);
        if (N < 0 || N + usadas > MaxEntradas || usadas < 2) return;
        const TControlScript* c = Control(e, ccEncoder, N);
        QList<qint32> tipos;
        // The map's encoder type decides when it is 1 to 3. Without it, three inputs mean type 3,
        // and two are tried as type 2 and then type 1.
        if (c && c->TipoEnc >= 1 && c->TipoEnc <= 3)
            tipos << c->TipoEnc;
        else
            tipos << (usadas == 3 ? QList<qint32>{3} : QList<qint32>{2, 1});
        qint32 dir = 0;
        for (qint32 tipo : tipos)
            for (qint32 d : {+1, -1}) {
                if (dir) break;
                // A scratch card starts from the inputs before the click and takes one step; the
                // direction that leaves its inputs like the live card's is the one turned. The
                // first match is kept.
                TTarjetaEmu prueba(e.TipoReal, T.Device, T.Cards, T.Idx);
                prueba.Entradas = e.Entradas;
                prueba.PasoEncoder(N, tipo, d);
                bool igual = true;
                for (qint32 k = 0; k < usadas; ++k)
                    igual = igual && (prueba.Entradas[N + k] != 0) == (T.Entradas[N + k] != 0);
                if (igual) dir = d;
            }
        // Stored even when no direction fits, or the next click would be compared with inputs that
        // are out of date.
        for (qint32 k = 0; k < usadas; ++k)
            e.Entradas[N + k] = T.Entradas[N + k] ? 1 : 0;
        if (!dir) return;
        if (!FPasos.isEmpty() && Abierta(Ms)) {
            TPaso& u = FPasos.last();
            // Unlike a drag, a turn keeps growing after the server has answered: clicks at 0 and
            // 500 ms with a value at 200 are one step by +2. At 10000, the most the reader
            // accepts, a new step starts.
            if (u.Paso.Verbo == TPasoPrueba::Gira && u.Paso.Punto.Device == T.Device && u.Paso.Punto.N == N &&
                (u.Paso.Valor > 0) == (dir > 0) && qAbs(u.Paso.Valor) < 10000) {
                u.Paso.Valor += dir;
                u.Ultimo = Ms;
                FActividad = Ms;
                return;
            }
        }
        p.Verbo = TPasoPrueba::Gira;
        p.Punto = Punto(e, TObjetoPrueba::Encoder, N, "encoder");
        p.Valor = dir;
        break;
    }
    default:
        return;
    }
    NuevoPaso(Ms, p);
}

void TGrabadorPrueba::Visto(qint64 Ms, const QString& Clave, const TPasoPrueba& Comprobacion) {
    // Returning before FActividad moves keeps a point already known to change by itself from
    // holding the window open.
    if (FSolos.contains(Clave)) return;
    if (FPasos.isEmpty() || !Abierta(Ms)) {
        // Changed with no step before it: the server does this on its own.
        FSolos.insert(Clave);
        if (const auto t = FTarjetas.find(Comprobacion.Punto.Device); t != FTarjetas.end())
            FTextoSolos.insert(Clave, TextoPuntoComprobado({t->second.Tarjeta}, Comprobacion.Punto));
        return;
    }
    FActividad = Ms;
    TPaso& u = FPasos.last();
    for (TComprobacion& c : u.Comprobaciones)
        if (c.Clave == Clave) {
            // The expect keeps its place and takes the newest value and time, so a counter that
            // passes through 1, 2 and 3 is checked for 3.
            c.Paso.Esperado = Comprobacion.Esperado;
            c.Ms = Ms;
            return;
        }
    u.Comprobaciones << TComprobacion{Clave, Comprobacion, Ms};
}

void TGrabadorPrueba::Valores(qint64 Ms, const TTarjetaEmu& T) {
    const auto it = FTarjetas.find(T.Device);
    if (it == FTarjetas.end()) return;
    TEstado& e = it->second;
    const QString dev = QString::number(T.Device) + QLatin1Char(':');
    auto comprobacion = [&](const TPuntoPrueba& Punto, const TValorPrueba& Valor) {
        TPasoPrueba p;
        p.Verbo = TPasoPrueba::Comprueba;
        p.Punto = Punto;
        p.Esperado = Valor;
        return p;
    };
    for (qint32 n = 0; n < MaxSalidas; ++n) {
        // What the server has not sent reads as off, as qivotest reads it.
        const qint32 v = T.Salidas[n] < 0 ? 0 : T.Salidas[n];
        const qint32 antes = e.Salidas[n] < 0 ? 0 : e.Salidas[n];
        e.Salidas[n] = T.Salidas[n];
        // A number the card does not have is the server's error; a file could not name it.
        if (v == antes || !T.SalidaValida(n)) continue;
        Visto(Ms, dev + QStringLiteral("out:") + QString::number(n),
              comprobacion(Punto(e, TObjetoPrueba::Salida, n, "output"), ValorNumero(v, true)));
    }
    // A digit that changed stands for its whole display: the expect holds the display's text.
    QList<QPair<qint32, qint32>> displays;
    for (qint32 n = 0; n < MaxDigitos; ++n) {
        // This pass gathers the ranges touched and the next one reads their text, so three digits
        // changing in one display give one expect.
        if (T.Digitos[n] == e.Digitos[n]) continue;
        e.Digitos[n] = T.Digitos[n];
        if (n >= T.NDigits) continue;
        const TControlScript* c = Control(e, ccDisplay, n);
        // A display that would run past the card's digits is not used, and the digit stands alone.
        // With N 2 and Cifras 3 on a card of 8 digits the range is 2 to 4.
        const QPair<qint32, qint32> d = c && c->N + qMax(1, c->Cifras) <= T.NDigits
                                            ? qMakePair(c->N, c->N + qMax(1, c->Cifras) - 1)
                                            : qMakePair(n, n);
        if (!displays.contains(d)) displays << d;
    }
    for (const auto& [desde, hasta] : displays) {
        TPuntoPrueba p = Punto(e, TObjetoPrueba::Digitos, desde, "digits");
        p.Hasta = hasta;
        const TControlScript* c = Control(e, ccDisplay, desde);
        if (c && NombreUsable(c->Nombre)) p.Nombre = c->Nombre;
        QString texto;
        // The highest digit first, as the display shows a number and qivotest reads it.
        for (qint32 k = qMin(hasta, MaxDigitos - 1); k >= desde; --k)
            texto += TextoDigito(T.Digitos[k]);
        TValorPrueba v;
        v.Tipo = TValorPrueba::EsTexto;
        v.Texto = texto;
        v.Escrito = Entrecomilla(texto);
        Visto(Ms, dev + QStringLiteral("dig:%1-%2").arg(desde).arg(hasta), comprobacion(p, v));
    }
    if (T.Otras != e.Otras) {
        for (auto o = T.Otras.cbegin(); o != T.Otras.cend(); ++o) {
            // A key not seen before counts as "0", so a first value of 0 is no change.
            if (e.Otras.value(o.key(), QStringLiteral("0")) == o.value()) continue;
            const QString codigo = o.key().section(u':', 0, 0);
            const qint32 n = o.key().section(u':', 1).toInt();
            const QString clase = ClaseOtra(codigo, e.TipoReal);
            TPuntoPrueba p = Punto(e, TObjetoPrueba::Otra, n, "value");
            p.Clase = clase;
            p.Codigo = codigo;
            Visto(Ms, dev + QStringLiteral("otra:") + o.key(), comprobacion(p, ValorTexto(o.value())));
        }
        e.Otras = T.Otras;
    }
}

QList<TGrabadorPrueba::TFila> TGrabadorPrueba::Filas() const {
    QList<TFila> r;
    qint64 anterior = -1;
    for (const TPaso& p : FPasos) {
        // The user's pause since the previous step's last event (none before the first step:
        // the time before it is only the recording starting).
        if (anterior >= 0) {
            // Measured from the previous step's last event, not from the values it caused. The
            // minimum is tested before rounding: 190 ms is dropped, 240 becomes 200 and 5000 is
            // cut to 3000.
            const qint64 pausa = p.Inicio - anterior;
            if (pausa >= MsPausaMin) {
                TFila w;
                w.Paso.Verbo = TPasoPrueba::Espera;
                w.Paso.Ms = qMin(Redondea100(pausa), MsPausaMax);
                r << w;
            }
        }
        anterior = p.Ultimo;
        TFila f;
        f.Paso = p.Paso;
        r << f;
        for (const TComprobacion& c : p.Comprobaciones) {
            // A point may have been taken as an answer first and have changed on its own later;
            // its earlier expects are left out too.
            if (FSolos.contains(c.Clave)) continue;
            TFila e;
            e.EsComprobacion = true;
            e.Paso = c.Paso;
            e.Paso.Modo = TModoEspera::Dentro;
            e.Paso.Ms = Margen(c.Ms - p.Ultimo);
            r << e;
        }
    }
    return r;
}

QStringList TGrabadorPrueba::Solos() const {
    QStringList r;
    for (const QString& t : FTextoSolos)
        r << t;
    return r;
}

TGuionPrueba TGrabadorPrueba::Guion(const QString& Nombre, const QStringList& Cabecera,
                                    const QList<bool>& Marcas) const {
    TGuionPrueba g;
    g.Cabecera = Cabecera;
    TEscenarioPrueba e;
    e.Nombre = Nombre;
    QSet<qint32> usadas;
    const QList<TFila> filas = Filas();
    for (qsizetype i = 0; i < filas.size(); ++i) {
        // Marcas goes by position in Filas, so the ticks have to come from the same state of the
        // recording. A row past the end of the list is kept.
        if (i < Marcas.size() && !Marcas[i]) continue;
        e.Pasos << filas[i].Paso;
        if (filas[i].Paso.Punto.Device >= 0) usadas.insert(filas[i].Paso.Punto.Device);
    }
    // Cards follow the emulator's order, not their first use, and a card whose rows were all
    // unticked is not listed.
    for (const qint32 d : FOrden)
        if (usadas.contains(d)) g.Tarjetas << FTarjetas.at(d).Tarjeta;
    for (const QString& t : FTextoSolos)
        e.Notas << QStringLiteral("%1 changes by itself: left out of the expects").arg(t);
    g.Escenarios << e;
    return g;
}

QStringList CabeceraGrabacion(const QDateTime& Cuando, const TQivoMapa* Mapa, const QString& MapaId) {
    QString mapa;
    if (Mapa && !Mapa->Ssi.isEmpty())
        mapa = QFileInfo(Mapa->Ssi).fileName() + QStringLiteral(" (map ") + MapaId + QLatin1Char(')');
    else if (!MapaId.isEmpty())
        mapa = QStringLiteral("map ") + MapaId;
    else
        mapa = QStringLiteral("no script map");
    return {QStringLiteral("Recorded with the QIVO emulator on %1").arg(Cuando.toString(Qt::ISODate)),
            QStringLiteral("against %1").arg(mapa)};
}
