#pragma once
// The scenario files of qivotest: the cards a file emulates, its scenarios and their steps, and
// the reader that turns a file into them. A file that does not read stops the run before any
// link is made, with the place (file:line:column) and what was expected there.
//
//   # battery.qt
//   cards: VORDA 12, Brovanta 900 idx 0
//   scenario "battery switch lights the annunciator"
//     set VORDA 12 input 20 on
//     expect VORDA 12 output 20 on within 500 ms
//     turn Brovanta 900 encoder HDG_KNOB by +5       # by script variable name, through the map
//     expect variable SPD_DISPLAY = 5 within 1 s
//
// Keywords, model names and script variable names are read without regard to case. Comment
// lines at the head of the file and under a scenario line are kept (without the "#" and one
// blank after it), so a written file reads back whole; other comments are only read past.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TTarjetaEmu;

// What a step names on a card.
enum class TObjetoPrueba : quint8 {
    Entrada, // digital input
    Analog,  // analog input 1..16
    Tecla,   // key of a keyboard card
    Encoder, // encoder on its first input
    Salida,  // digital output
    Digitos, // display digits N..Hasta
    Otra,    // other value: servo, motor, stepper, relay, configuration (Codigo "SSE", ...)
    Variable // a script variable of any kind, found through the map
};

// One I/O point as written: a card and a number, or a script variable name (with or without
// the card). Device is -1 when no card was written.
struct TPuntoPrueba {
    qint32 Device = -1;
    TObjetoPrueba Objeto = TObjetoPrueba::Entrada;
    qint32 N = -1;
    qint32 Hasta = -1; // last digit of a digit range; N otherwise
    QString Nombre;    // script variable name; empty when named by number
    QString Codigo;    // value prefix of an Otra point; may be empty until the map tells it
    QString Clase;     // the word written ("servo", "motor", ...) for messages
};

// The value an expect step waits for.
struct TValorPrueba {
    enum TTipo : quint8 { EsNumero, EsTexto } Tipo = EsNumero;
    qint32 Numero = 0; // on = 1, off = 0
    QString Texto;     // digits or the text of an other value
    QString Escrito;   // as written, for messages
};

enum class TModoEspera : quint8 { Dentro, Tras, Mantiene };

struct TPasoPrueba {
    enum TVerbo : quint8 { Pon, Analog, Pulsa, Gira, Espera, Comprueba } Verbo = Pon;
    int Linea = 0;
    QString Texto; // the step as written, without its comment
    TPuntoPrueba Punto;
    qint32 Valor = 0; // set: 0/1; analog: the value; press: the key; turn: the steps (signed)
    TValorPrueba Esperado;
    TModoEspera Modo = TModoEspera::Dentro;
    qint32 Ms = 0; // within, after, for or wait
};

struct TEscenarioPrueba {
    QString Nombre;
    int Linea = 0;
    QStringList Notas; // whole-line comments between the scenario line and its first step
    QList<TPasoPrueba> Pasos;
};

// A card of the "cards:" line.
struct TTarjetaPrueba {
    qint32 Tipo = 0;
    qint32 Device = 0;
    qint32 Cards = 1;
    qint32 Idx = -1;
    int Linea = 0;
};

struct TGuionPrueba {
    QString Fichero;      // as given on the command line
    QStringList Cabecera; // whole-line comments above the first cards: or scenario line
    QList<TTarjetaPrueba> Tarjetas;
    QList<TEscenarioPrueba> Escenarios;
};

// A file that does not read: where and why. Linea and Columna are 0 when the file itself is the
// problem (missing, unreadable).
struct TErrorGuion {
    QString Fichero;
    int Linea = 0;
    int Columna = 0;
    QString Texto;
    // "file:line:column: text", the form editors and terminals jump to.
    QString Mensaje() const;
};

// How long an expect without a time waits at most.
constexpr qint32 MsDentroDefecto = 1000;

// Reads the text of a file named Fichero. False with the first error.
bool LeeGuionTexto(const QString& Fichero, const QString& Texto, TGuionPrueba& Guion, TErrorGuion& Error);
// Reads the file (UTF-8).
bool LeeGuion(const QString& Fichero, TGuionPrueba& Guion, TErrorGuion& Error);
// The cards of every file together: a device that two files give different cards is an error.
bool UneTarjetas(const QList<TGuionPrueba>& Guiones, QList<TTarjetaPrueba>& Tarjetas, TErrorGuion& Error);

// Whether the card has the point: an input, the two or three inputs of an encoder (TipoEnc as
// the map gives it; 1 and 2 use two), an analog input, a key, an output, every digit N..Hasta,
// or another value of a kind the model has (servos, motors, steppers, relays; a count of 0 has
// none; whether a script counts them from 0 or 1 is its own affair, so both ends pass).
bool PuntoEnTarjeta(const TTarjetaEmu& T, TObjetoPrueba Objeto, const QString& Codigo, qint32 N, qint32 Hasta,
                    qint32 TipoEnc = 2);

// "500 ms", "1.5 s" as written back in messages.
QString TextoMs(qint32 Ms);
