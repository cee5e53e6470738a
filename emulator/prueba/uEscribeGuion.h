#pragma once
// Writes a scenario file from its model: the reader's inverse. The text is the canonical form
// of every line (model names as the table spells them, "within" always written, times as
// TextoMs gives them), so a written file read back and written again is the same text.
//
//   # head comments
//   cards: Brovanta 900 idx 0, VORDA 12 idx 1
//
//   scenario "NAME"
//     # notes
//     set Brovanta 900 input N1 on
//     expect Brovanta 900 output N1_LED on within 300 ms

#include "uGuionPrueba.h"

#include <QString>

// The "cards:" line.
QString TextoTarjetas(const QList<TTarjetaPrueba>& Tarjetas);
// One step as a line of the file (without indent), its card named after the file's cards.
QString TextoPaso(const QList<TTarjetaPrueba>& Tarjetas, const TPasoPrueba& Paso);
// What an expect checks: "Brovanta 900 output N1_LED", "variable HDG_BUG", "VORDA 12 value CST 1".
QString TextoPuntoComprobado(const QList<TTarjetaPrueba>& Tarjetas, const TPuntoPrueba& Punto);
// A text between double quotes, each quote doubled.
QString Entrecomilla(const QString& Texto);
// The whole file, lines ended with "\n".
QString EscribeGuion(const TGuionPrueba& Guion);
// Writes it in UTF-8; false with Error set when the file cannot be written.
bool GuardaGuion(const QString& Fichero, const TGuionPrueba& Guion, QString& Error);
