#pragma once
// One browser's view of one card's panel: the panel drawn by the very painters of the card
// window, at the browser's canvas size and pixel ratio, into a picture kept here; what changed
// since the last look goes out as rectangles of compressed pictures; the browser's pointers
// come back as panel coordinates and act on the card through the pointer controller. Sockets
// are not its business. No widgets.

#include "uPanelCache.h"
#include "uPanelControl.h"
#include "uWebProtocolo.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QRegion>

#include <memory>

// Whether a panel is live: what the page is told, so it dims the panel and says why.
enum class TEnlaceWeb {
    Vivo,     // QIVO answers and the card is linked: taps act
    SinQivo,  // the emulator has lost QIVO (or is not connected to it)
    SinEnlace // QIVO answers but has not linked this card
};

class TVistaWeb {
public:
    // Panel and card must outlive the view; the holder checks that the card is still there
    // before every call.
    TVistaWeb(TPanelDef* Panel, TTarjetaEmu* Tarjeta);

    TTarjetaEmu* Tarjeta() const { return FControl.Tarjeta(); }
    TPanelDef* Panel() const { return FControl.Panel(); }

    // The browser's canvas: CSS pixels and device pixel ratio (already in range). The next
    // Cambios sends the whole picture.
    void PonTam(qint32 W, qint32 H, double Dpr);
    bool TieneTam() const { return !FImagen.isNull(); }
    // The plate on the canvas, CSS pixels: where pointers may act.
    QRectF Placa() const;

    // Brings the picture up to date with the card and gathers what changed; true when there is
    // something to send.
    bool Revisa();
    // The changed rectangles since the last call, as one binary message:
    //   u16 count, then per rectangle u16 x, y, w, h (device pixels), u8 format (0 PNG; 1 JPEG, which the
    //   page also takes), u32 length, and the picture's bytes (all numbers big-endian).
    // Empty when nothing changed.
    QByteArray Cambios();

    // The panel's link state now (QivoResponde: the emulator hears QIVO): the text message for
    // the page when it differs from the last one given, else empty. The first call always gives
    // one.
    QByteArray AvisoEnlace(bool QivoResponde);
    TEnlaceWeb Enlace() const { return FEnlace; }

    // One pointer message. False with a reason when it is refused (coordinates outside the
    // plate, or a pointer before the canvas size); the card is then left as it was.
    bool Puntero(const TMensajeWeb& M, std::vector<TEnvioPanel>& Envios, QByteArray& Motivo);
    // Lets go of whatever the browser held (it left): the changes to send.
    std::vector<TEnvioPanel> Suelta();

    // Rectangles a browser is sent at most in one message; more are joined into their bounds.
    static constexpr int MaxRectangulos = 24;
    // Pointers down at once per browser; more are ignored until some lift.
    static constexpr int MaxToques = 10;
    // Every rectangle goes as PNG, so the browser shows exactly the card window's pixels (JPEG
    // blurs the digits and the lettering). Above this many device pixels (a whole canvas: the
    // first picture, a resize) it is compressed less, for speed: it is sent once.
    static constexpr qint64 PixelesRapido = 512 * 512;

private:
    TControlPanel FControl;
    std::unique_ptr<TCachePanel> FCache;
    TEncuadre FV;
    QImage FImagen;     // device pixels of the whole canvas
    QRegion FPendiente; // logical pixels changed and not sent yet
    TEnlaceWeb FEnlace = TEnlaceWeb::Vivo;
    bool FEnlaceDicho = false;

    QPointF APanel(double X, double Y) const;
};
