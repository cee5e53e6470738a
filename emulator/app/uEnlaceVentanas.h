#pragma once
// Gives the main window its card windows: double click, add, missing cards, first show,
// removal, closing and the 250 ms refresh all reach the card-window unit through here.

class TFormEmu;

void EnlazaVentanasTarjeta(TFormEmu& Ventana);
