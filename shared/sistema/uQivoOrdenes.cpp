/*
 * Declares a program's command line, parses it, and answers help, version and mistakes with a text
 * and an exit status. A definition is built first, by the constructor and the Anade calls; Analiza
 * then fills FValores, a list parallel to FOpciones, which Puesta, Valor and Valores read by
 * option name. Analiza shows nothing itself: it leaves its message in FError and Procesa prints
 * it. AtiendeOrdenes relies on that to parse once silently, and only creates an application
 * object, with translations, when there is something to print.
 */
#include "uQivoOrdenes.h"

#include "uQivoConsola.h"
#include "uQivoIdioma.h"
#include "uQivoVersion.h"

#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QTextStream>

namespace {

// Columns of the help: terms start at 2, their texts at 24, lines end before 80.
constexpr qsizetype kSangria = 2;
constexpr qsizetype kColumnaTexto = 24;
// Texts beside a term therefore get 79 - 24 = 55 characters a line.
constexpr qsizetype kAncho = 79;

// Qt's own command-line options of a windowed program (QGuiApplication and QApplication read
// them and take them off the list), with and without a value. Qt accepts them with one dash or
// two.
constexpr const char* kQtConValor[] = {"platform",        "platformpluginpath",
                                       "platformtheme",   "plugin",
                                       "qwindowgeometry", "geometry",
                                       "qwindowtitle",    "title",
                                       "qwindowicon",     "icon",
                                       "session",         "display",
                                       "style",           "stylesheet"};
constexpr const char* kQtSinValor[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

// Lets "-5", "-.5" and "-1.5" pass as positional arguments instead of unknown options. A second
// point ("-1.2.3") or an exponent ("-1e5") makes it no number.
bool EsNumeroNegativo(const QString& a) {
    if (a.size() < 2 || a[0] != QLatin1Char('-')) return false;
    bool punto = false;
    for (qsizetype i = 1; i < a.size(); ++i) {
        if (a[i] == QLatin1Char('.') && !punto) {
            punto = true;
            continue;
        }
        if (!a[i].isDigit()) return false;
    }
    return true;
}

// `Texto` broken into lines of at most `Ancho` characters at blanks (a longer word stays whole).
// A blank line starts a new paragraph; a single line break is a blank, so that a translation
// may break its lines where it likes.
QStringList Parte(const QString& Texto, qsizetype Ancho) {
    QStringList lineas;
    const QStringList parrafos = Texto.split(QStringLiteral("\n\n"));
    for (qsizetype p = 0; p < parrafos.size(); ++p) {
        // The empty line stands for the blank line that the split took out. An empty text still
        // yields one empty line, never an empty list.
        if (p > 0) lineas << QString();
        QString linea;
        const QString parrafo = QString(parrafos[p]).replace(QLatin1Char('\n'), QLatin1Char(' '));
        for (const QString& palabra : parrafo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The 1 is the joining blank: at a width of 55, a line of 50 takes a word of 4 but not
            // one of 5. The test for an empty line keeps an overlong first word from leaving a
            // blank line above it.
            if (!linea.isEmpty() && linea.size() + 1 + palabra.size() > Ancho) {
                lineas << linea;
                linea.clear();
            }
            if (!linea.isEmpty()) linea += QLatin1Char(' ');
            linea += palabra;
        }
        lineas << linea;
    }
    return lineas;
}

// "  TERM                  text" with the text broken at the column; a long term gets its
// text on the lines below.
void Entrada(QTextStream& s, const QString& Termino, const QString& Texto) {
    const QString sangria(kSangria, QLatin1Char(' '));
    const QString columna(kColumnaTexto, QLatin1Char(' '));
    QStringList lineas = Parte(Texto, kAncho - kColumnaTexto);
    // At least two blanks must part the term from its text: 2 + 20 + 2 = 24 still fits, so a term
    // of 21 characters or more goes on its own line.
    if (kSangria + Termino.size() + 2 > kColumnaTexto || lineas.isEmpty()) {
        s << sangria << Termino << '\n';
    } else {
        s << sangria << Termino.leftJustified(kColumnaTexto - kSangria) << lineas.takeFirst() << '\n';
    }
    for (const QString& l : lineas)
        s << columna << l << '\n';
}

// Gives the names as they are typed, with the value's name after them, such as "-h, --help" or
// "--lang es|en".
QString Termino(const QCommandLineOption& o) {
    QStringList nombres;
    for (const QString& n : o.names())
        nombres << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
    QString t = nombres.join(QStringLiteral(", "));
    if (!o.valueName().isEmpty()) t += QLatin1Char(' ') + o.valueName();
    return t;
}

} // namespace

TOrdenes::TOrdenes(const QString& Programa, const QString& Sinopsis, const QString& Resumen)
    : FPrograma(Programa), FSinopsis(Sinopsis), FResumen(Resumen) {
    // These three must stay first and in this order: Analiza reads help, version and language as
    // FValores[0], [1] and [2]. The descriptions are translated here and now, so translations have
    // to be installed before the object is built.
    FOpciones << QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                    tr("Show this help and end."))
              << QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                                    tr("Show the version of the program, of the suite and of Qt, and end."))
              << QCommandLineOption(QStringLiteral("lang"),
                                    tr("Language of the texts: es (Spanish) or en (English) (default: the "
                                       "environment variable QIVO_LANG, else Spanish on a Spanish system and "
                                       "English on any other)."),
                                    QStringLiteral("es|en"));
    FValores.resize(FOpciones.size());
}

void TOrdenes::PonDescripcion(const QString& Texto) {
    FDescripcion = Texto;
}

void TOrdenes::AnadeArgumento(const QString& Nombre, const QString& Texto) {
    FArgumentos.append({Nombre, Texto});
}

void TOrdenes::AnadeOpciones(const QList<QCommandLineOption>& Opciones) {
    FOpciones << Opciones;
    // Keeps one list of values for each option, so that an index from Busca fits both lists.
    FValores.resize(FOpciones.size());
}

void TOrdenes::AnadeSeccion(const QString& Titulo, const QList<std::pair<QString, QString>>& Entradas) {
    FSecciones.append({Titulo, Entradas});
}

void TOrdenes::AnadeEstado(int Codigo, const QString& Texto) {
    FEstados.append({Codigo, Texto});
}

void TOrdenes::AnadeEjemplo(const QString& Linea) {
    FEjemplos << Linea;
}

// Names are compared without dashes and the first match wins, so a program's option that reuses
// "h", "v" or "lang" would never be found by that name.
qsizetype TOrdenes::Busca(const QString& Nombre) const {
    for (qsizetype i = 0; i < FOpciones.size(); ++i)
        if (FOpciones[i].names().contains(Nombre)) return i;
    return -1;
}

// Tells whether Qt will take this argument itself; ConValor then says that the next argument is
// its value and must be skipped too. Analiza asks this before it looks at the program's options,
// so in a windowed program a name from these tables, such as "title", hides an option of the
// program with the same name.
bool TOrdenes::EsOpcionQt(const QString& Argumento, bool& ConValor) const {
    if (!FVentanas) return false;
    QString n = Argumento.mid(Argumento.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype igual = n.indexOf(QLatin1Char('='));
    if (igual >= 0) n.truncate(igual);
    ConValor = false;
    for (const char* q : kQtConValor)
        if (n == QLatin1String(q)) {
            ConValor = igual < 0; // "-style=fusion" carries its value
            return true;
        }
    for (const char* q : kQtSinValor)
        if (n == QLatin1String(q)) return true;
    // Recognised only with its value attached by "=", so ConValor stays false.
    return n == QLatin1String("qmljsdebugger") && igual >= 0;
}

QString TOrdenes::LineaError(const QString& Que) const {
    // Both texts go in with a single arg call: chained calls would take a "%1" inside the user's
    // own words for a place to fill.
    return tr("%1: %2 (%1 --help lists the options)").arg(FPrograma, Que);
}

// Prints at once and hands back the exit status, while Falla only stores the message for Procesa.
int TOrdenes::FallaUso(const QString& Que) const {
    MuestraTextoOrdenes(LineaError(Que) + QLatin1Char('\n'), true, FVentanas);
    return CodigoError;
}

void TOrdenes::Falla(const QString& Que) {
    FError = LineaError(Que);
}

// -2 means that no maximum was set, so it follows from the declared arguments: one whose name ends
// in "..." lifts the limit (-1), otherwise there may be as many as were declared.
qsizetype TOrdenes::MaximoPosicionales() const {
    if (FMaximoPosicionales != -2) return FMaximoPosicionales;
    for (const TArgumento& a : FArgumentos)
        if (a.Nombre.endsWith(QLatin1String("..."))) return -1;
    return FArgumentos.size();
}

TOrdenes::TResultado TOrdenes::Analiza(const QStringList& Argumentos) {
    // Starts afresh, so a second call keeps nothing of the first.
    FValores = QList<QStringList>(FOpciones.size());
    FPosicionales.clear();
    FError.clear();
    bool soloPosicionales = false;
    for (qsizetype i = 0; i < Argumentos.size(); ++i) {
        const QString& a = Argumentos[i];
        // A lone "-" is an ordinary argument, and the program's FEsPosicional may claim others
        // that start with a dash. After "--" everything is positional.
        if (soloPosicionales || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-") ||
            EsNumeroNegativo(a) || (FEsPosicional && FEsPosicional(a))) {
            FPosicionales << a;
            continue;
        }
        if (a == QLatin1String("--")) {
            soloPosicionales = true;
            continue;
        }
        bool qtConValor = false;
        if (EsOpcionQt(a, qtConValor)) {
            // When the option is the last argument this steps past the end, which just ends the
            // loop.
            if (qtConValor) ++i;
            continue;
        }
        const bool larga = a.startsWith(QLatin1String("--"));
        QString nombre = a.mid(larga ? 2 : 1);
        std::optional<QString> valor;
        const qsizetype igual = nombre.indexOf(QLatin1Char('='));
        // Only two dashes split at "=": "-x=5" keeps the name "x=5", which is longer than one
        // letter and so ends as an unknown option.
        if (larga && igual >= 0) {
            valor = nombre.mid(igual + 1);
            nombre.truncate(igual);
        }
        // One dash goes with a one-letter name only: "-port" is not "--port".
        const qsizetype k =
            (larga && nombre.size() > 1) || (!larga && nombre.size() == 1) ? Busca(nombre) : -1;
        const QString escrita = (larga ? QStringLiteral("--") : QStringLiteral("-")) + nombre;
        if (k < 0) {
            // A quoted start of the argument at most: it may be anything the user pasted.
            Falla(tr("unknown option %1").arg(escrita.left(40)));
            return TResultado::Error;
        }
        const bool tomaValor = !FOpciones[k].valueName().isEmpty();
        // "--web [PORT]": an optional value comes with "=" or as the next argument when that is
        // a plain number; anything else after it is read on its own.
        const bool opcional = FOpciones[k].valueName().startsWith(QLatin1Char('['));
        if (opcional && !valor) {
            static const QRegularExpression numero(QStringLiteral("^[0-9]+$"));
            if (i + 1 < Argumentos.size() && numero.match(Argumentos[i + 1]).hasMatch())
                valor = Argumentos[++i];
            // An empty entry records that the option came without a value: Puesta is true and
            // Valor gives an empty string, not the option's default.
            FValores[k] << valor.value_or(QString());
            continue;
        }
        if (tomaValor && !valor) {
            // "--lang --port 27092": the next option is no value (a value that starts with two
            // dashes goes after "=").
            if (i + 1 >= Argumentos.size() || Argumentos[i + 1].startsWith(QLatin1String("--"))) {
                Falla(tr("option %1 needs a value %2").arg(escrita, FOpciones[k].valueName()));
                return TResultado::Error;
            }
            // A single dash is no obstacle here, so a negative number can be a value: "--offset
            // -5" takes "-5".
            valor = Argumentos[++i];
        }
        if (!tomaValor && valor) {
            Falla(tr("option %1 takes no value").arg(escrita));
            return TResultado::Error;
        }
        // Each appearance adds an entry, empty for an option without a value, so the length of the
        // list tells how often it was given.
        FValores[k] << valor.value_or(QString());
    }
    // Help and version are answered whatever else the line holds.
    if (!FValores[0].isEmpty()) return TResultado::Ayuda;
    // Reached only if the loop found no mistake: "--lang xx --help" shows the help, but "--unknown
    // --help" is an error. With both help and version, help wins.
    if (!FValores[1].isEmpty()) return TResultado::Version;
    for (const QString& v : FValores[2])
        if (!EsIdiomaValido(v)) {
            Falla(tr("--lang takes en or es, not \"%1\"").arg(v.left(40)));
            return TResultado::Error;
        }
    const qsizetype maximo = MaximoPosicionales();
    // The index maximo is the first argument too many: with a maximum of 1 and three given, the
    // second is quoted.
    if (maximo >= 0 && FPosicionales.size() > maximo) {
        Falla(tr("unexpected argument \"%1\"").arg(FPosicionales[maximo].left(40)));
        return TResultado::Error;
    }
    // Runs last, when the values are complete, so the check can use Puesta and Valor; an empty
    // answer means all is well. Under AtiendeOrdenes it may run twice, the first time before any
    // application object exists, so it must not depend on one.
    if (FComprueba) {
        const QString error = FComprueba(*this);
        if (!error.isEmpty()) {
            Falla(error);
            return TResultado::Error;
        }
    }
    return TResultado::Sigue;
}

// One name is enough to look the option up, as values are stored by option: "-h" and "--help" fill
// the same list.
bool TOrdenes::Puesta(const QCommandLineOption& Opcion) const {
    const qsizetype k = Busca(Opcion.names().value(0));
    return k >= 0 && k < FValores.size() && !FValores[k].isEmpty();
}

// The last one given wins: "--port 1 --port 2" gives "2". An option that was not given yields its
// first default, and one never declared an empty string.
QString TOrdenes::Valor(const QCommandLineOption& Opcion) const {
    const qsizetype k = Busca(Opcion.names().value(0));
    if (k < 0) return {};
    if (k < FValores.size() && !FValores[k].isEmpty()) return FValores[k].last();
    return FOpciones[k].defaultValues().value(0);
}

// Only what was typed, in order; unlike Valor it does not fall back on defaults.
QStringList TOrdenes::Valores(const QCommandLineOption& Opcion) const {
    const qsizetype k = Busca(Opcion.names().value(0));
    if (k < 0 || k >= FValores.size()) return {};
    return FValores[k];
}

QString TOrdenes::TextoAyuda() const {
    QString texto;
    QTextStream s(&texto);
    s << tr("Usage:") << ' ' << FPrograma;
    if (!FSinopsis.isEmpty()) s << ' ' << FSinopsis;
    s << '\n';
    for (const QString& l : Parte(FResumen, kAncho))
        s << l << '\n';
    if (!FDescripcion.isEmpty()) {
        s << '\n';
        for (const QString& l : Parte(FDescripcion, kAncho))
            s << l << '\n';
    }
    if (!FArgumentos.isEmpty()) {
        s << '\n' << tr("Arguments:") << '\n';
        for (const TArgumento& a : FArgumentos)
            Entrada(s, a.Nombre, a.Texto);
    }
    s << '\n' << tr("Options:") << '\n';
    // Hidden options are left out of the list but are parsed like the rest.
    for (const QCommandLineOption& o : FOpciones)
        if (!(o.flags() & QCommandLineOption::HiddenFromHelp)) Entrada(s, Termino(o), o.description());
    if (FVentanas)
        Entrada(s, tr("-platform NAME, -style NAME, -reverse, ..."),
                tr("Qt's own options for the window system are taken too."));
    for (const TSeccion& seccion : FSecciones) {
        s << '\n' << seccion.Titulo << ":\n";
        for (const auto& [termino, explicacion] : seccion.Entradas)
            Entrada(s, termino, explicacion);
    }
    // Every status the program may end with, in order; a program's own text for 0 or 2 wins.
    QMap<int, QString> estados;
    estados.insert(0, tr("The program ran and ended normally, or showed its help or version."));
    estados.insert(CodigoError, tr("A mistake on the command line: an unknown option, a missing or bad "
                                   "value, an argument too many, or a file it names that cannot be read."));
    for (const auto& [codigo, texto] : FEstados)
        estados.insert(codigo, texto);
    s << '\n' << tr("Exit status") << ":\n";
    for (auto it = estados.cbegin(); it != estados.cend(); ++it)
        Entrada(s, QString::number(it.key()), it.value());
    if (!FEjemplos.isEmpty()) {
        s << '\n' << (FEjemplos.size() == 1 ? tr("Example:") : tr("Examples:")) << '\n';
        for (const QString& e : FEjemplos)
            s << QString(kSangria, QLatin1Char(' ')) << e << '\n';
    }
    s.flush();
    return texto;
}

QString TOrdenes::TextoVersion() const {
    QString qt = QStringLiteral("Qt %1").arg(QLatin1String(qVersion()));
    // qVersion is the Qt library loaded now and QT_VERSION_STR the one compiled against; the
    // second is named only when they differ.
    if (qstrcmp(qVersion(), QT_VERSION_STR) != 0)
        qt += tr(" (built with %1)").arg(QLatin1String(QT_VERSION_STR));
    return FPrograma + QLatin1Char(' ') + VersionPrograma() + QLatin1Char('\n') +
           tr("QIVO suite %1").arg(VersionSuite()) + QLatin1Char('\n') + qt + QLatin1Char('\n');
}

// An empty result means the program should go on; a number is the exit status to end with, after
// the text has been shown.
std::optional<int> TOrdenes::Procesa(const QStringList& Argumentos) {
    switch (Analiza(Argumentos)) {
    case TResultado::Sigue:
        return std::nullopt;
    case TResultado::Ayuda:
        MuestraTextoOrdenes(TextoAyuda(), false, FVentanas);
        return 0;
    case TResultado::Version:
        MuestraTextoOrdenes(TextoVersion(), false, FVentanas);
        return 0;
    case TResultado::Error:
        break;
    }
    MuestraTextoOrdenes(FError + QLatin1Char('\n'), true, FVentanas);
    return CodigoError;
}

std::optional<int> AtiendeOrdenes(int argc, char** argv, const std::function<TOrdenes()>& Define) {
    // A first look at the bytes the system gave, before any application object: most starts
    // carry nothing to answer and go on to the window at once.
    QStringList crudos;
    for (int i = 1; i < argc; ++i)
        crudos << QString::fromLocal8Bit(argv[i]);
    // This definition is dropped after the parse, so its untranslated texts are never seen and its
    // values are lost to the caller.
    if (Define().Analiza(QuitaOpcionIdioma(crudos)) == TOrdenes::TResultado::Sigue) return std::nullopt;

    // Something to answer: in the user's language, with the arguments as the system gives them
    // to Qt (on Windows, in Unicode). No window system is touched.
    QCoreApplication app(argc, argv);
    InstalaTraducciones(app);
    // Built again, after the translations are installed, because the texts are fixed when the
    // object is made. The application object is local, so it is gone before the caller makes its
    // own.
    TOrdenes ordenes = Define();
    return ordenes.Procesa(ArgumentosPrograma().mid(1));
}
