#pragma once
// Who may use the panels' web server. A random access code, carried once in the address (or
// the QR code), buys the browser a random session token that its cookie keeps from then on; the
// cookie never holds the code. Tokens are kept as SHA-256 digests, so the settings file that
// stores them is no key to the panels; "New code" revokes them all. Wrong codes in the address
// hold an address back for a while, decaying with time; a token is never a guess and a browser
// that has a valid one always passes, so another site cannot lock its owner out. The code and
// the tokens are secrets: nothing here ever logs them. No widgets.

#include "uWebProtocolo.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The cookie that carries the session token, and the query parameter of the address.
inline constexpr char NombreGalletaWeb[] = "qivo_session";
inline constexpr char ParametroCodigoWeb[] = "code";

class TAccesoWeb {
public:
    // Starts with a fresh code and no tokens.
    TAccesoWeb();

    // A fresh code: 10 characters of 5 random bits each (50 bits) from the system's source.
    static QByteArray CodigoNuevo();
    // The form a code must have (our alphabet, our length); a code read from the settings file
    // that does not is replaced.
    static bool FormaValida(const QByteArray& Codigo);

    const QByteArray& Codigo() const { return FCodigo; }
    void PonCodigo(const QByteArray& Codigo);
    // "New code": a fresh code, and every token is revoked.
    void NuevoCodigo();

    // Compares in time that does not depend on where the texts differ.
    bool Coincide(const QByteArray& Dado) const;

    // ---- Session tokens ----
    // A fresh token (256 bits from the system's source, base64url) whose digest is now kept;
    // the oldest is dropped past MaxFichas.
    QByteArray FichaNueva();
    // The form every token of ours has; anything else in the cookie is no token at all.
    static bool FormaFicha(const QByteArray& Ficha);
    // The token's digest is kept (every kept digest is compared, in constant time).
    bool FichaValida(const QByteArray& Ficha) const;
    // The kept digests (hex, oldest first), for the settings file; set from it at start (entries
    // of the wrong form are dropped).
    QList<QByteArray> Huellas() const;
    void PonHuellas(const QList<QByteArray>& Hex);
    // Called whenever the kept tokens change (one issued, all revoked): the program saves them.
    std::function<void()> OnFichas;
    static constexpr int MaxFichas = 32;

    enum class TVeredicto {
        Pasa,          // the cookie holds a valid token
        PasaPorEnlace, // the address holds the right code: redirect, with a new token if needed
        Caducada,      // a token of ours that is no longer kept: the code was renewed
        Niega          // 403
    };
    // The verdict for one request from Ip at Ahora (ms of a steady clock). A valid token passes
    // whatever else the request says. Only a wrong code in the address counts against the
    // address; while it is held back, codes in the address from it are refused, right or wrong,
    // so guessing goes no faster than the hold-backs allow.
    TVeredicto Juzga(const TPeticionHttp& P, const QString& Ip, qint64 Ahora);
    // The header that stores a token in the browser.
    static QByteArray CabeceraGalleta(const QByteArray& Ficha);

    // The WebSocket upgrade's Origin must be this very server as the browser reached it.
    static bool OrigenPropio(const TPeticionHttp& P);
    // The Host header names this machine: "localhost", one of Nombres (host names, lower case)
    // or an IP literal among Direcciones (as QHostAddress::toString gives them), with Puerto or
    // no port. A browser sent here by another name (DNS rebinding) is refused.
    static bool AnfitrionPropio(const QByteArray& Host, const QStringList& Nombres,
                                const QStringList& Direcciones, quint16 Puerto);

    // Wrong codes an address may give before it is held back, and the hold-back's bounds.
    static constexpr int FallosLibres = 3;
    static constexpr qint64 EsperaMinima = 1000, EsperaMaxima = 60000;
    // One wrong code is forgotten per this many ms of quiet.
    static constexpr qint64 Olvido = 20000;
    // Addresses remembered at most (the oldest entry is forgotten first).
    static constexpr int MaxDirecciones = 1024;
    // Until when (ms) an address is held back; 0 when it is not.
    qint64 RetenidaHasta(const QString& Ip) const;

private:
    struct TFallos {
        int N = 0;
        qint64 Hasta = 0;
        qint64 Ultimo = 0;
    };
    void Falla(const QString& Ip, qint64 Ahora);
    void Olvida(const QString& Ip, qint64 Ahora);
    void Cambiadas();

    QByteArray FCodigo;
    QHash<QString, TFallos> FFallos;
    QList<QByteArray> FHuellas; // raw SHA-256 digests, oldest first
};
