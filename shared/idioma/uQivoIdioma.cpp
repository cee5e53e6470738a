#include "uQivoIdioma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {
std::optional<QLocale::Language> gSistema;
QString gActivo = QString::fromLatin1(kIdiomaIngles);
QPointer<QTranslator> gNuestra;
QPointer<QTranslator> gQt;

const QLatin1String kOpcion("--lang");

bool EsIdioma(const QString& t) {
    return t == QLatin1String(kIdiomaEspanol) || t == QLatin1String(kIdiomaIngles);
}

// The value of the language switch, or empty when there is none that names a known language.
QString IdiomaDeArgumentos(const QStringList& argumentos) {
    QString elegido;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        QString valor;
        if (a.compare(kOpcion, Qt::CaseInsensitive) == 0 && i + 1 < argumentos.size())
            valor = argumentos[i + 1];
        else if (a.startsWith(kOpcion + QLatin1Char('='), Qt::CaseInsensitive))
            valor = a.mid(kOpcion.size() + 1);
        valor = valor.trimmed().toLower();
        if (EsIdioma(valor)) elegido = valor; // the last one wins, as with most switches
    }
    return elegido;
}

void Quita(QCoreApplication& app, QPointer<QTranslator>& t) {
    if (!t) return;
    app.removeTranslator(t);
    delete t;
}
} // namespace

QString EligeIdioma(const QStringList& argumentos, const QString& variable, QLocale::Language sistema) {
    const QString deArgumentos = IdiomaDeArgumentos(argumentos);
    if (!deArgumentos.isEmpty()) return deArgumentos;
    const QString deVariable = variable.trimmed().toLower();
    if (EsIdioma(deVariable)) return deVariable;
    return QString::fromLatin1(sistema == QLocale::Spanish ? kIdiomaEspanol : kIdiomaIngles);
}

QString IdiomaPrograma() {
    const QStringList argumentos =
        QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    return EligeIdioma(argumentos, qEnvironmentVariable("QIVO_LANG"),
                       gSistema ? *gSistema : QLocale::system().language());
}

void PonIdiomaSistema(std::optional<QLocale::Language> idioma) {
    gSistema = idioma;
}

bool EsIdiomaValido(const QString& Texto) {
    return EsIdioma(Texto.trimmed().toLower());
}

QStringList QuitaOpcionIdioma(const QStringList& argumentos) {
    QStringList r;
    r.reserve(argumentos.size());
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        // Only a switch that names a language goes: any other is left for the command line's
        // reader to refuse, so that "--lang --port 27092" never eats the next option.
        if (a.compare(kOpcion, Qt::CaseInsensitive) == 0 && i + 1 < argumentos.size() &&
            EsIdiomaValido(argumentos[i + 1])) {
            ++i; // its value goes with it
            continue;
        }
        if (a.startsWith(kOpcion + QLatin1Char('='), Qt::CaseInsensitive) &&
            EsIdiomaValido(a.mid(kOpcion.size() + 1)))
            continue;
        r << a;
    }
    return r;
}

QStringList ArgumentosPrograma() {
    return QuitaOpcionIdioma(QCoreApplication::arguments());
}

bool InstalaTraducciones(QCoreApplication& app, const QString& idioma) {
    Quita(app, gNuestra);
    Quita(app, gQt);
    gActivo = QString::fromLatin1(kIdiomaIngles);
    // The source texts are English: English needs no translation at all.
    if (idioma != QLatin1String(kIdiomaEspanol)) return true;

    auto nuestra = new QTranslator(&app);
    if (!nuestra->load(QStringLiteral(":/traducciones/qivo_") + idioma + QStringLiteral(".qm"))) {
        delete nuestra;
        return false;
    }
    app.installTranslator(nuestra);
    gNuestra = nuestra;
    // Qt's own texts (the buttons of message boxes and file dialogs): the copy built in, else
    // the one installed with Qt.
    auto qt = new QTranslator(&app);
    const QString base = QStringLiteral("qtbase_") + idioma;
    if (qt->load(base, QStringLiteral(":/traducciones")) ||
        qt->load(base, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(qt);
        gQt = qt;
    } else {
        delete qt;
    }
    gActivo = idioma;
    return true;
}

bool InstalaTraducciones(QCoreApplication& app) {
    return InstalaTraducciones(app, IdiomaPrograma());
}

QString IdiomaActivo() {
    return gActivo;
}
