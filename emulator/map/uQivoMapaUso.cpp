// Card and simulator resources claimed by variables of more than one source file.
#include "uQivoMapa.h"

qint32 TQivoMapa::CompruebaTarjetas() { return 0; }
