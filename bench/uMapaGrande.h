/*
 * Builds a script map in memory, with its counts, numbering and text sizes set by plain loops. The
 * files come first, then the variables that point at them by number, then the warnings. Nothing is
 * kept between calls, so each caller gets a map of its own.
 */
#pragma once
// The map of a big cockpit, shared by the map benchmarks: 10000 variables over 50 files and
// 500 compiler warnings (about 1 MB as a file). Always the same map: the random numbers have
// a fixed seed.
#include "uQivoMapa.h"

#include <QRandomGenerator>

inline TQivoMapa MapaGrande() {
    // Indexed with n % 10, so the table must keep ten entries. 50 is a multiple of ten, so all
    // variables of one file share one link: file 1 holds n = 0, 50, 100... and gets lkBrixelSw
    // each time.
    static const qint32 links[] = {lkBrixelSw,  lkBrixelOut, lkBrixelDisplay, lkBrixelEncoder,
                                   lkFsuipcOut, lkFsuipcIn,  lkBrixelServo,   lkUsbRelays,
                                   0,           lkSubrutine};
    TQivoMapa m;
    m.Generador = "QIVO Compiler 5.1";
    m.Ssi = "cockpit.ssi";
    m.SsiCrc = 0x12345678;
    for (int f = 1; f <= 50; ++f)
        m.Ficheros.append({QString("C:\\QIVO\\Scripts\\cockpit\\panel_%1.txt").arg(f), "",
                           "2025-01-01 10:00:00", quint32(f) * 2654435761u});
    QRandomGenerator gen(1);
    for (int n = 0; n < 10000; ++n) {
        TMapaVar v;
        v.Numero = n;
        v.Fich = n % 50 + 1;
        v.Linea = 10 + n / 50;
        v.Original = n;
        v.Nombre = QString("VAR_%1_SOMETHING_LONGER_FOR_A_PANEL_SWITCH").arg(n);
        v.Link = links[n % 10];
        // Dev is drawn before ES; another order or an extra draw shifts the values of all
        // variables after it.
        v.Dev = QString::number(gen.bounded(8));
        switch (v.Link) {
        case lkBrixelDisplay:
            v.ES = QString("D%1x4").arg(gen.bounded(64));
            break;
        case lkFsuipcOut:
        case lkFsuipcIn:
            // A draw of 0 gives "$0bc0/4", one of 4095 "$1bbf/4".
            v.ES = QString("$%1/4").arg(0x0BC0 + gen.bounded(4096), 4, 16, QChar('0'));
            break;
        default:
            v.ES = QString::number(gen.bounded(256));
            break;
        }
        v.Tipo = n % 3 ? "int" : "";
        m.Vars.append(v);
    }
    for (int a = 0; a < 500; ++a)
        m.AnadeAviso("COMPILER", a, a % 50 + 1, a + 1,
                     QString("Warning number %1 about something in the script; see the manual, chapter on "
                             "variables and links")
                         .arg(a));
    return m;
}
