#include "uWebAcceso.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QRandomGenerator>

#include <algorithm>

namespace {
// No letters that read like digits (l, o) or digits that read like letters (0, 1): a code may be
// typed from the settings by hand.
constexpr char kAlfabeto[] = "abcdefghijkmnpqrstuvwxyz23456789";
static_assert(sizeof(kAlfabeto) - 1 == 32);
constexpr int kLargo = 10;
// 32 random bytes in base64url without padding.
constexpr int kBytesFicha = 32;
constexpr int kLargoFicha = 43;

// Every byte of both texts is looked at, whatever differs first.
bool IgualesFijo(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = std::max(a.size(), b.size());
    unsigned diferencia = a.size() == b.size() ? 0u : 1u;
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : 0);
        const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : 0);
        diferencia |= unsigned(x ^ y);
    }
    return diferencia == 0;
}

QByteArray Huella(const QByteArray& Ficha) {
    return QCryptographicHash::hash(Ficha, QCryptographicHash::Sha256);
}
} // namespace

TAccesoWeb::TAccesoWeb() : FCodigo(CodigoNuevo()) {}

QByteArray TAccesoWeb::CodigoNuevo() {
    QByteArray c;
    const quint64 azar = QRandomGenerator::system()->generate64();
    for (int i = 0; i < kLargo; ++i)
        c += kAlfabeto[(azar >> (5 * i)) & 31];
    return c;
}

bool TAccesoWeb::FormaValida(const QByteArray& Codigo) {
    if (Codigo.size() != kLargo) return false;
    return std::all_of(Codigo.begin(), Codigo.end(),
                       [](char c) { return QByteArrayView(kAlfabeto).contains(c); });
}

void TAccesoWeb::PonCodigo(const QByteArray& Codigo) {
    FCodigo = FormaValida(Codigo) ? Codigo : CodigoNuevo();
    // Wrong guesses at the old code say nothing about the new one.
    FFallos.clear();
}

void TAccesoWeb::NuevoCodigo() {
    PonCodigo(CodigoNuevo());
    FHuellas.clear();
    Cambiadas();
}

bool TAccesoWeb::Coincide(const QByteArray& Dado) const {
    return !FCodigo.isEmpty() && IgualesFijo(Dado, FCodigo);
}

// ---- Session tokens ----------------------------------------------------------------------------

QByteArray TAccesoWeb::FichaNueva() {
    QByteArray azar(kBytesFicha, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(azar.data()), kBytesFicha / 4);
    const QByteArray ficha = azar.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    FHuellas.append(Huella(ficha));
    while (FHuellas.size() > MaxFichas)
        FHuellas.removeFirst();
    Cambiadas();
    return ficha;
}

bool TAccesoWeb::FormaFicha(const QByteArray& Ficha) {
    if (Ficha.size() != kLargoFicha) return false;
    return std::all_of(Ficha.begin(), Ficha.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

bool TAccesoWeb::FichaValida(const QByteArray& Ficha) const {
    if (!FormaFicha(Ficha)) return false;
    const QByteArray h = Huella(Ficha);
    // Every kept digest is compared, so the time says nothing about which one (if any) matched.
    bool alguna = false;
    for (const QByteArray& k : FHuellas)
        alguna |= IgualesFijo(h, k);
    return alguna;
}

QList<QByteArray> TAccesoWeb::Huellas() const {
    QList<QByteArray> r;
    for (const QByteArray& h : FHuellas)
        r << h.toHex();
    return r;
}

void TAccesoWeb::PonHuellas(const QList<QByteArray>& Hex) {
    FHuellas.clear();
    for (const QByteArray& x : Hex) {
        if (x.size() != 64 || !std::all_of(x.begin(), x.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
            }))
            continue;
        FHuellas.append(QByteArray::fromHex(x));
    }
    while (FHuellas.size() > MaxFichas)
        FHuellas.removeFirst();
}

void TAccesoWeb::Cambiadas() {
    if (OnFichas) OnFichas();
}

QByteArray TAccesoWeb::CabeceraGalleta(const QByteArray& Ficha) {
    // A year: the tablet keeps working across restarts until the code is renewed.
    return QByteArray("Set-Cookie: ") + NombreGalletaWeb + '=' + Ficha +
           "; Path=/; Max-Age=31536000; HttpOnly; SameSite=Strict";
}

// ---- Wrong codes -------------------------------------------------------------------------------

qint64 TAccesoWeb::RetenidaHasta(const QString& Ip) const {
    const auto i = FFallos.constFind(Ip);
    return i == FFallos.cend() ? 0 : i->Hasta;
}

void TAccesoWeb::Olvida(const QString& Ip, qint64 Ahora) {
    const auto i = FFallos.find(Ip);
    if (i == FFallos.end()) return;
    const qint64 pasos = (Ahora - i->Ultimo) / Olvido;
    if (pasos <= 0) return;
    i->N = int(std::max<qint64>(0, i->N - pasos));
    i->Ultimo += pasos * Olvido;
    if (i->N == 0 && Ahora >= i->Hasta) FFallos.erase(i);
}

void TAccesoWeb::Falla(const QString& Ip, qint64 Ahora) {
    if (!FFallos.contains(Ip) && FFallos.size() >= MaxDirecciones) {
        auto viejo = std::min_element(FFallos.begin(), FFallos.end(),
                                      [](const TFallos& a, const TFallos& b) { return a.Ultimo < b.Ultimo; });
        FFallos.erase(viejo);
    }
    TFallos& f = FFallos[Ip];
    ++f.N;
    f.Ultimo = Ahora;
    if (f.N > FallosLibres) {
        const int doble = std::min(f.N - FallosLibres - 1, 16);
        f.Hasta = Ahora + std::min(EsperaMinima << doble, EsperaMaxima);
    }
}

TAccesoWeb::TVeredicto TAccesoWeb::Juzga(const TPeticionHttp& P, const QString& Ip, qint64 Ahora) {
    const QByteArray enlace = P.Parametro(ParametroCodigoWeb);
    const QByteArray ficha = P.Galleta(NombreGalletaWeb);
    // A valid token passes even from an address on hold, and a wrong code beside it is not
    // counted: another site's page can make the owner's browser send any code it likes.
    if (FichaValida(ficha))
        return !enlace.isEmpty() && Coincide(enlace) ? TVeredicto::PasaPorEnlace : TVeredicto::Pasa;
    if (!enlace.isEmpty()) {
        Olvida(Ip, Ahora);
        const auto f = FFallos.constFind(Ip);
        if (f != FFallos.cend() && Ahora < f->Hasta) return TVeredicto::Niega;
        if (Coincide(enlace)) {
            FFallos.remove(Ip);
            return TVeredicto::PasaPorEnlace;
        }
        Falla(Ip, Ahora);
        return TVeredicto::Niega;
    }
    // A token of ours cannot be guessed: one we no longer keep is a browser from before "New
    // code", and it is told so, not counted.
    if (FormaFicha(ficha)) return TVeredicto::Caducada;
    return TVeredicto::Niega; // no code at all is no guess
}

// ---- Where the request was sent ----------------------------------------------------------------

bool TAccesoWeb::OrigenPropio(const TPeticionHttp& P) {
    const QByteArray host = P.Cabecera("host");
    const QByteArray origen = P.Cabecera("origin");
    return !host.isEmpty() && origen == "http://" + host;
}

bool TAccesoWeb::AnfitrionPropio(const QByteArray& Host, const QStringList& Nombres,
                                 const QStringList& Direcciones, quint16 Puerto) {
    if (Host.isEmpty() || Host.size() > 255) return false;
    QByteArray nombre = Host, puerto;
    bool conPuerto = false;
    if (Host.startsWith('[')) {
        const qsizetype cierra = Host.indexOf(']');
        if (cierra < 0) return false;
        nombre = Host.mid(1, cierra - 1);
        const QByteArray resto = Host.mid(cierra + 1);
        if (!resto.isEmpty()) {
            if (!resto.startsWith(':')) return false;
            puerto = resto.mid(1);
            conPuerto = true;
        }
        const QHostAddress a(QString::fromLatin1(nombre));
        if (a.protocol() != QAbstractSocket::IPv6Protocol || !a.scopeId().isEmpty()) return false;
        nombre = a.toString().toLatin1();
        if (!Direcciones.contains(QString::fromLatin1(nombre))) return false;
    } else {
        const qsizetype dos = Host.indexOf(':');
        if (dos >= 0) {
            nombre = Host.left(dos);
            puerto = Host.mid(dos + 1);
            conPuerto = true;
        }
        nombre = nombre.toLower();
        if (nombre.endsWith('.')) nombre.chop(1);
        const QString n = QString::fromLatin1(nombre);
        const QHostAddress a(n);
        if (!a.isNull()) {
            // Only the plain dotted form: "127.1" or "2130706433" are the same machine to some
            // readers and another name to others.
            if (a.protocol() != QAbstractSocket::IPv4Protocol || a.toString() != n ||
                !Direcciones.contains(n))
                return false;
        } else if (n != QLatin1String("localhost") && !Nombres.contains(n)) {
            return false;
        }
    }
    if (!conPuerto) return true;
    if (puerto.isEmpty() || puerto.size() > 5 ||
        !std::all_of(puerto.begin(), puerto.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return puerto.toUInt() == Puerto;
}
