#pragma once
// The command line the CAN tools share: four arguments that stand for the controller settings
// of "qivo.ini" (CargaConfigCan), and the environment they read.

#include "uQivoOrdenes.h"

// The four arguments and the environment in the help of a CAN tool. The bus monitor
// (`ConfigIni` false) takes the first three over its own fields and does not use the fourth.
void AnadeArgumentosCan(TOrdenes& Ordenes, bool ConfigIni);
