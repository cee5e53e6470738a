#include "uEnlaceVentanas.h"

#include "uEmuTarjeta.h"
#include "uEmulador.h"

#include <QPointer>

TServiciosPtr EnlazaVentanasTarjeta(TFormEmu& Ventana) {
    // What every card window and panel editor of this main window works with; the windows
    // share it, the main window's hooks below hold it.
    auto servicios = std::make_shared<TServiciosVentanas>();
    servicios->Mapa = FuenteMapaSesion(&Ventana.Sesion());
    QPointer<TFormEmu> v = &Ventana;
    servicios->AlCambiar = [v](TTarjetaEmu* t, TClaseES c, qint32 n, qint32 valor) {
        if (v) v->EnviaCambio(t, c, n, valor);
    };
    // The panel chosen for a card is part of the settings: keep it even if the program dies later.
    servicios->AlElegirPanel = [v](TTarjetaEmu*) {
        if (v) v->GuardaAjustes();
    };
    servicios->Grabar = [v] {
        if (v) v->GrabaPrueba();
    };
    TServiciosPtr s = servicios;
    Ventana.VentanasTarjeta.Muestra = [s](TTarjetaEmu* T, QWidget* Principal) {
        MuestraVentanaTarjeta(T, Principal, s);
    };
    Ventana.VentanasTarjeta.Cierra = [](TTarjetaEmu* T) { CierraVentanaTarjeta(T); };
    Ventana.VentanasTarjeta.CierraTodas = [] { CierraVentanasTarjeta(); };
    Ventana.VentanasTarjeta.Refresca = [] { RefrescaVentanasTarjeta(); };
    return s;
}
