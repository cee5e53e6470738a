#pragma once
// Gives the main window its card windows: double click, add, missing cards, first show,
// removal, closing and the 250 ms refresh all reach the card-window unit through here.

#include "uServiciosVentanas.h"

class TFormEmu;

// Returns the services the card windows of Ventana work with (the map of its session, its
// sending of input changes, its settings), for windows opened another way (--panel).
TServiciosPtr EnlazaVentanasTarjeta(TFormEmu& Ventana);
