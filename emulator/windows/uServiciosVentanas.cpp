/*
 * Gives the windows' services their defaults: the panel editor to open, a clock that falls back to
 * one shared timer, and map getters that ask the session anew at each call.
 */
#include "uServiciosVentanas.h"

#include "uPanelEditor.h"
#include "uSesionEmu.h"

#include <QElapsedTimer>

TServiciosVentanas::TServiciosVentanas() : Editor(EditaPanel) {}

quint32 TServiciosVentanas::Ahora() const {
    return Reloj ? Reloj() : RelojVentanas();
}

TFuenteMapa FuenteMapaSesion(const TSesionEmu* Sesion) {
    if (!Sesion) return {};
    return {[Sesion] { return Sesion->MapaActual(); }, [Sesion] { return Sesion->MapaIdActual(); },
            [Sesion] { return Sesion->VersionMapa(); }};
}

quint32 RelojVentanas() {
    static QElapsedTimer desde = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // The cast wraps after 2^32 ms, about 49.7 days.
    return quint32(desde.elapsed());
}
