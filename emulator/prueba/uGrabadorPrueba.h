#pragma once
// Turns what a user does on the emulator's cards into a scenario of qivotest, without any
// widget: the caller hands it every input a card window changed and every values message the
// server sent, each with its time, and takes the scenario when the recording stops.
//
// - Each change the user makes is a step: set (switches, buttons: press and release are two),
//   analog (a slider's drag is one step with its last value), press (keys), turn (consecutive
//   clicks of one encoder in one direction are one step "by +K"). A pause the user made before
//   a step becomes a wait (rounded to 100 ms; under 200 ms dropped; at most MsPausaMax).
// - Every value the server changes after a step, until the next step or a quiet second, is an
//   expect on that step, with its final value (a value that changed back is kept as it ended)
//   and twice the time it took as its limit (at least 300 ms, rounded up to 100 ms).
// - A point the server changes with no step before it (a lamp that blinks by itself) is left
//   out of every expect and named in a comment: the test cannot know its timing.
// - Points are named by script variable where the map names them, else by number; every point
//   names its card, as the example files do.
//
// Recording only watches: it never sends anything.

#include "uEmuModelo.h"
#include "uGuionPrueba.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <map>

class TQivoMapa;

class TGrabadorPrueba {
public:
    static constexpr qint64 MsQuietud = 1000;  // a quiet second closes a step's expects
    static constexpr qint32 MsPausaMin = 200;  // shorter pauses are the user's hand, not a wait
    static constexpr qint32 MsPausaMax = 3000; // longer pauses are the user thinking
    static constexpr qint32 MsMargenMin = 300; // the least time an expect allows
    // A recording that runs for hours stops taking steps here rather than growing without end.
    static constexpr int MaxPasos = 5000;

    // One row of the result: an action, a wait or an expect, as it will be written.
    struct TFila {
        TPasoPrueba Paso;
        bool EsComprobacion = false;
    };

    // Starts over with these cards at time Ms: their state now is the state before the first
    // step. Names come from the map's controls of each card (Mapa may be null).
    void Empieza(qint64 Ms, const QList<const TTarjetaEmu*>& Tarjetas, const TQivoMapa* Mapa,
                 const QString& MapaId);
    // A window changed an input of the card; the card already holds the new state, as the
    // change hook reports it (Clase, N and Valor as the hook gives them).
    void Cambio(qint64 Ms, const TTarjetaEmu& T, TClaseES Clase, qint32 N, qint32 Valor);
    // The server's values reached the card (it already holds them).
    void Valores(qint64 Ms, const TTarjetaEmu& T);

    // Steps taken so far (actions only), for the recording bar.
    int Pasos() const { return int(FPasos.size()); }
    bool Lleno() const { return FPasos.size() >= MaxPasos; }

    // Every row in file order: for each step its wait, the step and its expects.
    QList<TFila> Filas() const;
    // The points left out because they changed by themselves, as the comment names them.
    QStringList Solos() const;
    // The scenario file of the rows whose tick is set (all when Marcas is shorter): the head
    // comment lines, the cards the kept rows name, one scenario.
    TGuionPrueba Guion(const QString& Nombre, const QStringList& Cabecera,
                       const QList<bool>& Marcas = {}) const;

private:
    struct TEstado {
        TTarjetaPrueba Tarjeta;
        qint32 TipoReal = 0;
        std::array<quint8, MaxEntradas> Entradas{};
        std::array<qint32, MaxAnalog + 1> Analog{};
        std::array<qint32, MaxSalidas> Salidas{};
        std::array<qint32, MaxDigitos> Digitos{};
        QMap<QString, QString> Otras;
        QList<TControlScript> Controles;
    };
    struct TComprobacion {
        QString Clave;
        TPasoPrueba Paso;
        qint64 Ms = 0; // when the value last changed
    };
    struct TPaso {
        TPasoPrueba Paso;
        qint64 Inicio = 0; // its first event
        qint64 Ultimo = 0; // its last event: expects are timed from here
        QList<TComprobacion> Comprobaciones;
    };

    void NuevoPaso(qint64 Ms, const TPasoPrueba& P);
    // A value of a point changed at Ms: an expect of the open step, or a point left out.
    void Visto(qint64 Ms, const QString& Clave, const TPasoPrueba& Comprobacion);
    bool Abierta(qint64 Ms) const;
    QString Nombre(const TEstado& E, TClaseCtl Clase, qint32 N) const;
    const TControlScript* Control(const TEstado& E, TClaseCtl Clase, qint32 N) const;
    TPuntoPrueba Punto(const TEstado& E, TObjetoPrueba Objeto, qint32 N, const char* Clase) const;

    std::map<qint32, TEstado> FTarjetas; // by device
    QList<qint32> FOrden;                // devices in the emulator's order
    QList<TPaso> FPasos;
    qint64 FInicio = 0;
    qint64 FActividad = 0; // the open step's last event or value
    bool FVentana = false; // the last step still takes expects
    QSet<QString> FSolos;
    QMap<QString, QString> FTextoSolos; // key -> how the comment names it
};

// The head comment of a recorded file: when, and against which map.
QStringList CabeceraGrabacion(const QDateTime& Cuando, const TQivoMapa* Mapa, const QString& MapaId);
