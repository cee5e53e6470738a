#pragma once
// Card windows on the screens of a cockpit PC: which screen a window goes to, where on it, what
// is remembered of each card's window between runs (geometry, screen, panel alone, full
// screen), and the command line's requests for a panel on a screen. The placement rules are
// plain functions over a list of screens, so they are tested without any screen.

#include "uServiciosVentanas.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QWidget;
class TTarjetaEmu;

// One screen as the rules see it.
struct TPantallaInfo {
    QString Nombre;
    QRect Geometria;  // the whole screen, in the virtual desktop
    QRect Disponible; // without task bars and docks
};

// The connected screens, the primary first.
QList<TPantallaInfo> PantallasActuales();
// "HDMI-1 (1920 x 1080)": how menus and messages name a screen.
QString NombrePantalla(const TPantallaInfo& P);

// What is remembered of one card's window.
struct TLugarVentana {
    QRect Marco;           // the window as a window (not full screen): frame's top left, client size
    QString Pantalla;      // the screen it was on (full screen: the one it filled)
    QRect GeoPantalla;     // that screen's geometry then, to find it again when its name changed
    bool Solo = false;     // the panel alone, without header, choice and footer
    bool Completa = false; // full screen on Pantalla (always the panel alone)
};

// "x,y,w,h,alone,full,sx,sy,sw,sh,name" (the name last: it may hold commas) and back. LeeLugar
// refuses a text whose numbers are missing or outside any screen's reach.
QString TextoLugar(const TLugarVentana& L);
bool LeeLugar(const QString& Texto, TLugarVentana& L);

// The screen to use among Pantallas: the one named Nombre (without regard to case) with the
// geometry Geo, else the first so named, else the one with exactly the geometry Geo, else the
// primary (0); -1 when there is no screen at all.
int EligePantalla(const QList<TPantallaInfo>& Pantallas, const QString& Nombre, const QRect& Geo);
// Marco, remembered on a screen of geometry GeoGuardada, brought onto screen P: on the same
// screen it stays where it was, on another one it keeps its offset from the screen's corner;
// then it is shrunk to fit and pushed inside P's available area, so it is never off screen.
QRect LugarEnPantalla(const QRect& Marco, const QRect& GeoGuardada, const TPantallaInfo& P);

// The remembered windows live in the emulator's settings file, section "CardWindows", one key
// "Device<N>" per card device. Reading gives false when there is none (or it is unreadable).
bool LeeLugarGuardado(qint32 Device, TLugarVentana& L);
// Writes the given windows' entries, keeping everything else of the file. False when it could
// not be written.
bool GuardaLugares(const QList<std::pair<qint32, TLugarVentana>>& Lugares);

// A command-line request "DEVICE[@SCREEN]": the card's device number and the screen, by number
// (1 is the first of PantallasActuales) or by name; no screen: the panel alone where the window
// goes anyway.
struct TPedidoPanel {
    qint32 Device = -1;
    QString Pantalla;
};
// False, with a message, for a text that is no such request.
bool LeePedidoPanel(const QString& Texto, TPedidoPanel& Pedido, QString& Error);
// The screen a request names among Pantallas, or -1.
int PantallaPedida(const QList<TPantallaInfo>& Pantallas, const QString& Texto);

// Remembering is the program's choice (tests leave it off, so they never touch the user's file).
void PonRecuerdaVentanas(bool Si);
bool RecuerdaVentanas();
// Writes what is remembered of every open card window (the program ends, or is told to stop).
void GuardaLugaresAbiertos();

// Opens the panel of each requested card alone, full screen on the requested screen, at start.
// Busca finds a card by its device; a window not open yet opens with Servicios; Log takes a line
// for each request that cannot be done.
void AbrePanelesPedidos(const QStringList& Pedidos, const std::function<TTarjetaEmu*(qint32)>& Busca,
                        QWidget* Cerca, const TServiciosPtr& Servicios,
                        const std::function<void(const QString&)>& Log);
