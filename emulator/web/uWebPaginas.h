#pragma once
// What the panels' pages need besides one card's panel and its socket: the board of several
// cards, the card list the start page follows, the pages' texts in the program's language, the
// web app manifest and the icons. Only fixed routes and compiled-in files; every number in an
// address is checked before use. No widgets.

#include "uWebProtocolo.h"

#include <QByteArray>
#include <QList>

struct TFuenteWeb;

// Cards on one board at most (a tablet shows no more at a readable size).
inline constexpr int MaxTableroWeb = 6;

// "/board/12,14" -> {12, 14}; false for anything else (no repeats, at most MaxTableroWeb, each
// number as a card's address is written).
bool DevicesDeTablero(const QByteArray& Ruta, QList<qint32>& Devices);

// The answer for a GET of one of these routes, in Respuesta; false when the path is none of
// them (the server goes on with its own).
bool RespuestaPaginaWeb(const TPeticionHttp& P, const TFuenteWeb& Fuente, QByteArray& Respuesta);
