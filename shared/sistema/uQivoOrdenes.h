#pragma once
// uQivoOrdenes: the command line of every program of the suite, read the same way everywhere.
//
// "--help" and "--version" are answered with texts made from the program's own list of options
// and arguments. Every mistake on the command line (an unknown option, a missing or bad value, an
// argument too many, a file named there that cannot be read) gets the same one line on standard
// error, "PROGRAM: what is wrong (PROGRAM --help lists the options)", and the program ends with
// status 2; what is left are the positional arguments, in their order. "--lang es|en" (see
// uQivoIdioma) is taken off before the rest is read when its value is a language, and is a
// mistake like any other when it is not; every help lists it.
//
// The manual pages are made at build time from the very text --help prints (cmake/qivo_manual.py),
// so the help keeps one shape:
//
//   Usage: PROGRAM SYNOPSIS
//   Summary: one sentence (the manual page's name line), broken like the rest.
//
//   Description paragraphs, each line starting at the left edge.
//
//   Heading:
//     TERM          text, lines that go on indented to the text's column
//     a line of its own (an example) when it holds no run of two blanks
//
// Windowed programs answer before they build their QApplication (AtiendeOrdenes), so --help
// works without a display and never shows a window. On Windows, where a windowed program has no
// console, the text goes to the console it was started from, else to a message box.

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class TOrdenes {
    Q_DECLARE_TR_FUNCTIONS(TOrdenes)
public:
    enum class TResultado { Sigue, Ayuda, Version, Error };

    // `Sinopsis` follows the program's name on the usage line ("[OPTION]... FILE...");
    // `Resumen` is the one line under it (the manual page's name line).
    TOrdenes(const QString& Programa, const QString& Sinopsis, const QString& Resumen);

    // Paragraphs below the summary; line breaks in the text are kept.
    void PonDescripcion(const QString& Texto);
    // A positional argument as the usage line names it, and what it means, with its default.
    void AnadeArgumento(const QString& Nombre, const QString& Texto);
    // The program's own options (a value name makes an option take a value; a value name in
    // brackets, "[PORT]", an optional one: given with "=" or as the next argument when that is a
    // plain number, else the option's value is empty). Their texts name their defaults.
    void AnadeOpciones(const QList<QCommandLineOption>& Opciones);
    // A section of its own after the options ("Commands", "Exit status"): term and text pairs.
    void AnadeSeccion(const QString& Titulo, const QList<std::pair<QString, QString>>& Entradas);
    // A command line to show as an example (the last section of the help).
    void AnadeEjemplo(const QString& Linea);
    // A windowed program also takes Qt's own window system options (-platform NAME, -style NAME,
    // -reverse, ...): QApplication reads and removes them itself.
    void PonVentanas(bool Ventanas) { FVentanas = Ventanas; }
    bool Ventanas() const { return FVentanas; }
    // How many positional arguments the program takes at most; by default as many as it names
    // with AnadeArgumento, or any number when a name ends in "...". -1: any number.
    void PonMaximoPosicionales(qsizetype Maximo) { FMaximoPosicionales = Maximo; }
    // A check of the values, once a line without a mistake, --help or --version is read: the
    // mistake, without the program's name, or an empty text.
    void PonComprobacion(std::function<QString(const TOrdenes&)> Comprueba) {
        FComprueba = std::move(Comprueba);
    }
    // An exit status and what it means, for the help's "Exit status" section; 0 and 2 are there
    // already (a program may give them a text of its own).
    void AnadeEstado(int Codigo, const QString& Texto);
    // Arguments that start with a dash and are still positional, such as the emulator's
    // "-missing". A negative number is always positional.
    void PonPosicional(std::function<bool(const QString&)> EsPosicional) {
        FEsPosicional = std::move(EsPosicional);
    }

    // Reads the arguments (without the program's name and the language switch). The first
    // mistake stops the reading; --help wins over --version.
    TResultado Analiza(const QStringList& Argumentos);
    bool Puesta(const QCommandLineOption& Opcion) const;
    // The last value given, else the option's default.
    QString Valor(const QCommandLineOption& Opcion) const;
    // Every value given, in order (an option given several times).
    QStringList Valores(const QCommandLineOption& Opcion) const;
    // The same by the option's first name.
    bool Puesta(const QString& Nombre) const { return Puesta(QCommandLineOption(Nombre)); }
    QString Valor(const QString& Nombre) const { return Valor(QCommandLineOption(Nombre)); }
    const QStringList& Posicionales() const { return FPosicionales; }
    // The line for the mistake Analiza found: program, what is wrong, where to look.
    const QString& Error() const { return FError; }
    // The same line for a mistake the program finds itself in a value or a file it was given.
    QString LineaError(const QString& Que) const;
    // Shows that line (where Procesa shows its mistakes) and returns the status to end with.
    int FallaUso(const QString& Que) const;

    QString TextoAyuda() const;
    // Program and its version, suite version, Qt version (run time, and build time when they
    // differ), a line each.
    QString TextoVersion() const;

    // Analiza and, when the answer is a text, shows it (help and version on standard output, a
    // mistake on standard error). The exit status to end with, or nullopt to go on.
    std::optional<int> Procesa(const QStringList& Argumentos);

    static constexpr int CodigoError = 2;

private:
    struct TArgumento {
        QString Nombre;
        QString Texto;
    };
    struct TSeccion {
        QString Titulo;
        QList<std::pair<QString, QString>> Entradas;
    };
    // Index into FOpciones of the option called `Nombre` (without dashes), -1 when none.
    qsizetype Busca(const QString& Nombre) const;
    bool EsOpcionQt(const QString& Argumento, bool& ConValor) const;
    void Falla(const QString& Que);
    qsizetype MaximoPosicionales() const;

    QString FPrograma;
    QString FSinopsis;
    QString FResumen;
    QString FDescripcion;
    QList<TArgumento> FArgumentos;
    QList<QCommandLineOption> FOpciones;
    QList<TSeccion> FSecciones;
    QStringList FEjemplos;
    bool FVentanas = false;
    std::function<bool(const QString&)> FEsPosicional;
    std::function<QString(const TOrdenes&)> FComprueba;
    qsizetype FMaximoPosicionales = -2; // -2: from the arguments named
    QList<std::pair<int, QString>> FEstados;

    QList<QStringList> FValores; // per option, the values given (an empty text for a switch)
    QStringList FPosicionales;
    QString FError;
};

// For a windowed program, before it makes its QApplication: when the command line asks for
// help or the version, or holds a mistake, answers it with a QCoreApplication of its own (in
// the user's language) and returns the exit status; nullopt when the program goes on.
// `Define` builds the program's TOrdenes (called again once the translations are in).
std::optional<int> AtiendeOrdenes(int argc, char** argv, const std::function<TOrdenes()>& Define);
