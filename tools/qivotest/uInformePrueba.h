#pragma once
// What qivotest writes of a finished run: the closing summary, a JSON report on standard output
// and a JUnit XML file that CI servers read.

#include "uEjecutorPrueba.h"

#include <QByteArray>
#include <QString>

// "2 passed, 1 failed in 0.42 s (scenarios: 3, steps: 14)".
QString TextoResumen(const TEjecutorPrueba& E);
// The whole run as one JSON document.
QByteArray InformeJson(const TEjecutorPrueba& E);
// The JUnit XML report, written aside and renamed into place. False with the reason.
bool EscribeJUnit(const TEjecutorPrueba& E, const QString& Ruta, QString& Error);
