#pragma once
// Who may use the panels' web server: one random access code, carried once in the address
// (or the QR code) and then kept by the browser in a cookie; a request with a wrong or missing
// code is refused, and an address that keeps guessing wrong is refused outright for a while.
// The code is a secret: nothing here ever logs it. No widgets.

#include "uWebProtocolo.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// The cookie that carries the code, and the query parameter of the address.
inline constexpr char NombreGalletaWeb[] = "qivo_code";
inline constexpr char ParametroCodigoWeb[] = "code";

class TAccesoWeb {
public:
    // Starts with a fresh code.
    TAccesoWeb();

    // A fresh code: 10 characters of 5 random bits each (50 bits) from the system's source.
    static QByteArray CodigoNuevo();
    // The form a code must have (our alphabet, our length); a code read from the settings file
    // that does not is replaced.
    static bool FormaValida(const QByteArray& Codigo);

    const QByteArray& Codigo() const { return FCodigo; }
    void PonCodigo(const QByteArray& Codigo);
    void NuevoCodigo() { PonCodigo(CodigoNuevo()); }

    // Compares in time that does not depend on where the texts differ.
    bool Coincide(const QByteArray& Dado) const;

    enum class TVeredicto {
        Pasa,          // the cookie holds the code
        PasaPorEnlace, // the address holds it: answer with a redirect that sets the cookie
        Niega          // 403
    };
    // The verdict for one request from Ip at Ahora (ms of a steady clock). A wrong code counts
    // against the address; while it is held back every request from it is refused, right code
    // or not, so guessing goes no faster than the hold-backs allow.
    TVeredicto Juzga(const TPeticionHttp& P, const QString& Ip, qint64 Ahora);
    // The header that stores the code in the browser.
    QByteArray CabeceraGalleta() const;

    // The WebSocket upgrade's Origin must be this very server as the browser reached it.
    static bool OrigenPropio(const TPeticionHttp& P);

    // Wrong codes an address may give before it is held back, and the hold-back's bounds.
    static constexpr int FallosLibres = 3;
    static constexpr qint64 EsperaMinima = 1000, EsperaMaxima = 60000;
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

    QByteArray FCodigo;
    QHash<QString, TFallos> FFallos;
};
