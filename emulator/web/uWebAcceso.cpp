#include "uWebAcceso.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {
// No letters that read like digits (l, o) or digits that read like letters (0, 1): a code may be
// typed from the settings by hand.
constexpr char kAlfabeto[] = "abcdefghijkmnpqrstuvwxyz23456789";
static_assert(sizeof(kAlfabeto) - 1 == 32);
constexpr int kLargo = 10;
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

bool TAccesoWeb::Coincide(const QByteArray& Dado) const {
    // Every byte of the longer text is looked at, whatever differs first.
    const qsizetype n = std::max(Dado.size(), FCodigo.size());
    unsigned diferencia = Dado.size() == FCodigo.size() ? 0u : 1u;
    for (qsizetype i = 0; i < n; ++i) {
        const auto a = static_cast<unsigned char>(i < Dado.size() ? Dado[i] : 0);
        const auto b = static_cast<unsigned char>(i < FCodigo.size() ? FCodigo[i] : 0);
        diferencia |= unsigned(a ^ b);
    }
    return diferencia == 0 && !FCodigo.isEmpty();
}

qint64 TAccesoWeb::RetenidaHasta(const QString& Ip) const {
    const auto i = FFallos.constFind(Ip);
    return i == FFallos.cend() ? 0 : i->Hasta;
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
    const auto f = FFallos.constFind(Ip);
    if (f != FFallos.cend() && Ahora < f->Hasta) return TVeredicto::Niega;
    const QByteArray enlace = P.Parametro(ParametroCodigoWeb);
    const QByteArray galleta = P.Galleta(NombreGalletaWeb);
    // A code in the address wins: it is how a browser with a cookie of an older code gets in.
    if (!enlace.isEmpty()) {
        if (Coincide(enlace)) {
            FFallos.remove(Ip);
            return TVeredicto::PasaPorEnlace;
        }
        Falla(Ip, Ahora);
        return TVeredicto::Niega;
    }
    if (galleta.isEmpty()) return TVeredicto::Niega; // no code at all is no guess
    if (Coincide(galleta)) return TVeredicto::Pasa;
    // A stale cookie after "New code" is a wrong code like any other.
    Falla(Ip, Ahora);
    return TVeredicto::Niega;
}

QByteArray TAccesoWeb::CabeceraGalleta() const {
    // A year: the tablet keeps working across restarts until the code is renewed.
    return QByteArray("Set-Cookie: ") + NombreGalletaWeb + '=' + FCodigo +
           "; Path=/; Max-Age=31536000; HttpOnly; SameSite=Strict";
}

bool TAccesoWeb::OrigenPropio(const TPeticionHttp& P) {
    const QByteArray host = P.Cabecera("host");
    const QByteArray origen = P.Cabecera("origin");
    return !host.isEmpty() && origen == "http://" + host;
}
