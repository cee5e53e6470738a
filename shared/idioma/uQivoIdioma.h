#pragma once
// uQivoIdioma: which language the programs speak, and Qt's translations for it.
//
// The rule, the same for every program and for the help pages: "--lang es" or "--lang en" on
// the command line (also "--lang=es"), else the environment variable QIVO_LANG ("es" or "en"),
// else Spanish when the user's interface language is Spanish and English otherwise.
//
// Programs that use the shared look get the translations from InstalaAspecto; a program without
// windows calls InstalaTraducciones(app) itself. Either way, read the command line through
// ArgumentosPrograma(): the language switch is not one of the program's own parameters.
//
// Texts a person reads go through tr() / QCoreApplication::translate(); texts that travel on
// the wire or into files never do (see the notes beside the translation file).

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

class QCoreApplication;

// The two languages the suite speaks.
inline constexpr const char* kIdiomaIngles = "en";
inline constexpr const char* kIdiomaEspanol = "es";

// "es" or "en" after the rule above; `sistema` is the user's interface language.
QString EligeIdioma(const QStringList& argumentos, const QString& variable, QLocale::Language sistema);
// The choice for this process: its command line, QIVO_LANG and the system language (or the one
// set by PonIdiomaSistema).
QString IdiomaPrograma();
// For tests: the interface language the rule takes as the system's (nullopt = the real one).
void PonIdiomaSistema(std::optional<QLocale::Language> idioma);

// "es" or "en", in any case and with blanks around.
bool EsIdiomaValido(const QString& Texto);
// The arguments without the language switches that name a language ("--lang es", "--lang=en");
// any other "--lang" stays, for the program's reader to refuse.
QStringList QuitaOpcionIdioma(const QStringList& argumentos);
// QCoreApplication::arguments() without the language switch.
QStringList ArgumentosPrograma();

// Installs the suite's and Qt's own translations for `idioma` ("es"), or removes them for
// English; replaces whatever an earlier call installed. False when the suite's translation
// could not be loaded (English then stays).
bool InstalaTraducciones(QCoreApplication& app, const QString& idioma);
bool InstalaTraducciones(QCoreApplication& app);
// The language the installed translations speak ("en" until a translation is installed).
QString IdiomaActivo();
