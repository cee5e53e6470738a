#include "uEnlaceVentanas.h"

#include "uEmuTarjeta.h"
#include "uEmulador.h"

#include <QPointer>

void EnlazaVentanasTarjeta(TFormEmu& Ventana) {
    PonMapaVentanas(&Ventana.Sesion());
    Ventana.VentanasTarjeta.Muestra = [](TTarjetaEmu* T, QWidget* Principal) { MuestraVentanaTarjeta(T, Principal); };
    Ventana.VentanasTarjeta.Cierra = [](TTarjetaEmu* T) { CierraVentanaTarjeta(T); };
    Ventana.VentanasTarjeta.CierraTodas = [] { CierraVentanasTarjeta(); };
    Ventana.VentanasTarjeta.Refresca = [] { RefrescaVentanasTarjeta(); };
    // The panel chosen for a card is part of the settings: keep it even if the program dies later.
    QPointer<TFormEmu> v = &Ventana;
    AlElegirPanelTarjeta = [v](TTarjetaEmu*) {
        if (v) v->GuardaAjustes();
    };
}
