/*
 * Turns a finished run, read through the results and totals of a TEjecutorPrueba, into a one-line
 * summary, a JSON document or a JUnit XML file. All three start by tallying the scenario states
 * with the same counting helper. The summary and the JSON add errors to the failed count, while
 * the XML keeps failures and errors apart. Names and messages bound for the XML go through a
 * filter for characters that XML 1.0 refuses; the JSON needs no such step because QJsonDocument
 * escapes control characters itself. The run is only read, so the reports can be made in any
 * order.
 */
#include "uInformePrueba.h"

#include "uTextosPrueba.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {

struct TCuentas {
    int Pasados = 0, Fallados = 0, Errores = 0, NoCorridos = 0;
};

// A result adds to one counter only, so for these states the four add up to R.size(); an empty
// list gives all zeros. It serves the whole run and, in EscribeJUnit, the results of a single
// file.
TCuentas Cuenta(const QList<TResultadoEscenario>& R) {
    TCuentas c;
    for (const TResultadoEscenario& r : R) {
        switch (r.Estado) {
        case TResultadoEscenario::Pasado:
            ++c.Pasados;
            break;
        case TResultadoEscenario::Fallado:
            ++c.Fallados;
            break;
        case TResultadoEscenario::Error:
            ++c.Errores;
            break;
        case TResultadoEscenario::NoCorrido:
            ++c.NoCorridos;
            break;
        }
    }
    return c;
}

// A text as XML 1.0 may hold it: a scenario name or a value from the server may carry control
// characters (or half a surrogate pair), which no XML parser reads, even written as references.
// Each becomes U+FFFD; tab, line feed and carriage return stay.
QString Xml(const QString& Texto) {
    QString r = Texto;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const char16_t c = r[i].unicode();
        bool bien = c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D;
        // These two lie above 0x20 but are outside XML's character range, so the test above lets
        // them through.
        if (c == 0xFFFE || c == 0xFFFF) bien = false;
        if (QChar::isHighSurrogate(c)) {
            // A complete pair is one valid character: both halves are stepped over, or the low
            // half would be taken for a stray one on the next turn. A high half at the end of the
            // text, or before anything else, is replaced alone and the next unit is judged by
            // itself.
            if (i + 1 < r.size() && r[i + 1].isLowSurrogate()) {
                ++i;
                continue;
            }
            bien = false;
        } else if (QChar::isLowSurrogate(c)) {
            bien = false;
        }
        // One unit replaces one unit, so the length and the index stay right: "A", 0x01, "B"
        // becomes "A", U+FFFD, "B".
        if (!bien) r[i] = QChar(QChar::ReplacementCharacter);
    }
    return r;
}

// Milliseconds as seconds with three decimals, 1234 giving "1.234". QString::number ignores the
// user's locale, so the separator is a point, as the XML readers need.
QString Segundos(qint64 Ms) {
    return QString::number(double(Ms) / 1000.0, 'f', 3);
}

const char* TextoEstado(TResultadoEscenario::TEstado E) {
    switch (E) {
    case TResultadoEscenario::Pasado:
        return "passed";
    case TResultadoEscenario::Fallado:
        return "failed";
    case TResultadoEscenario::Error:
        return "error";
    case TResultadoEscenario::NoCorrido:
        break;
    }
    // NoCorrido leaves the switch to end here, as would a value outside the enumeration, so the
    // result is never null.
    return "not run";
}

} // namespace

QString TextoResumen(const TEjecutorPrueba& E) {
    const TCuentas c = Cuenta(E.Resultados());
    // A scenario in error counts as failed here: 2 passed, 1 failed and 1 in error read "2 passed,
    // 2 failed".
    QString s = qivotest::tr("%1 passed, %2 failed").arg(c.Pasados).arg(c.Fallados + c.Errores);
    if (c.NoCorridos > 0) s += qivotest::tr(", %1 not run").arg(c.NoCorridos);
    // The args bind to this last text alone, before it is joined to s, which is why its markers
    // start again at %1.
    return s + qivotest::tr(" in %1 s (scenarios: %2, steps: %3)")
                   .arg(QString::number(double(E.MsTotal()) / 1000.0, 'f', 2))
                   .arg(E.Resultados().size())
                   .arg(E.PasosTotal());
}

QByteArray InformeJson(const TEjecutorPrueba& E) {
    const TCuentas c = Cuenta(E.Resultados());
    QJsonArray escenarios;
    for (const TResultadoEscenario& r : E.Resultados()) {
        QJsonArray fallos;
        for (const TFalloPrueba& f : r.Fallos) {
            QJsonObject o;
            o[QLatin1String("file")] = f.Fichero;
            o[QLatin1String("line")] = f.Linea;
            o[QLatin1String("step")] = f.Paso;
            o[QLatin1String("error")] = f.Error;
            o[QLatin1String("message")] = f.Mensaje;
            // The four optional keys are left out when empty, so a reader must take a missing key
            // as "no value".
            if (!f.Punto.isEmpty()) o[QLatin1String("point")] = f.Punto;
            if (!f.Esperado.isEmpty()) o[QLatin1String("expected")] = f.Esperado;
            if (!f.Visto.isEmpty()) o[QLatin1String("seen")] = f.Visto;
            if (!f.Etiqueta.isEmpty()) o[QLatin1String("label")] = f.Etiqueta;
            fallos.append(o);
        }
        QJsonObject o;
        o[QLatin1String("file")] = r.Fichero;
        o[QLatin1String("line")] = r.Linea;
        o[QLatin1String("name")] = r.Nombre;
        o[QLatin1String("status")] = QLatin1String(TextoEstado(r.Estado));
        o[QLatin1String("steps")] = r.Pasos;
        o[QLatin1String("ms")] = r.Ms;
        // The array is stored by value, so it has to be complete before this assignment. A
        // scenario without failures still gets the key, with an empty array.
        o[QLatin1String("failures")] = fallos;
        escenarios.append(o);
    }
    QJsonObject raiz;
    raiz[QLatin1String("server")] =
        E.Sesion().HostQivo() + QLatin1Char(':') + QString::number(E.Sesion().PuertoQivo());
    raiz[QLatin1String("exit")] = E.Codigo();
    if (!E.MensajeError().isEmpty()) raiz[QLatin1String("error")] = E.MensajeError();
    raiz[QLatin1String("passed")] = c.Pasados;
    // Same sum as in the summary; the "status" of each scenario still tells "failed" from "error".
    raiz[QLatin1String("failed")] = c.Fallados + c.Errores;
    raiz[QLatin1String("not_run")] = c.NoCorridos;
    raiz[QLatin1String("steps")] = E.PasosTotal();
    raiz[QLatin1String("ms")] = E.MsTotal();
    raiz[QLatin1String("scenarios")] = escenarios;
    return QJsonDocument(raiz).toJson(QJsonDocument::Indented);
}

bool EscribeJUnit(const TEjecutorPrueba& E, const QString& Ruta, QString& Error) {
    // QSaveFile writes to a temporary file, so any return before commit() leaves an existing
    // report at Ruta as it was.
    QSaveFile f(Ruta);
    if (!f.open(QIODevice::WriteOnly)) {
        Error = f.errorString();
        return false;
    }
    QXmlStreamWriter x(&f);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    const TCuentas todo = Cuenta(E.Resultados());
    x.writeStartElement(QStringLiteral("testsuites"));
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("qivotest"));
    x.writeAttribute(QStringLiteral("tests"), QString::number(E.Resultados().size()));
    x.writeAttribute(QStringLiteral("failures"), QString::number(todo.Fallados));
    x.writeAttribute(QStringLiteral("errors"), QString::number(todo.Errores));
    x.writeAttribute(QStringLiteral("skipped"), QString::number(todo.NoCorridos));
    x.writeAttribute(QStringLiteral("time"), Segundos(E.MsTotal()));
    // One suite per file, in the order the files were given.
    QStringList ficheros;
    for (const TResultadoEscenario& r : E.Resultados())
        if (!ficheros.contains(r.Fichero)) ficheros << r.Fichero;
    // Results are gathered by file name, so those of one file form a single suite even when they
    // are not adjacent in the run.
    for (const QString& fichero : std::as_const(ficheros)) {
        QList<TResultadoEscenario> suyos;
        qint64 ms = 0;
        for (const TResultadoEscenario& r : E.Resultados())
            if (r.Fichero == fichero) {
                suyos << r;
                // A suite's time is the sum of its scenarios, whereas the root carries the run's
                // own total; the two need not agree.
                ms += r.Ms;
            }
        const TCuentas c = Cuenta(suyos);
        const QString clase = QFileInfo(fichero).completeBaseName();
        x.writeStartElement(QStringLiteral("testsuite"));
        x.writeAttribute(QStringLiteral("name"), Xml(fichero));
        x.writeAttribute(QStringLiteral("tests"), QString::number(suyos.size()));
        x.writeAttribute(QStringLiteral("failures"), QString::number(c.Fallados));
        x.writeAttribute(QStringLiteral("errors"), QString::number(c.Errores));
        x.writeAttribute(QStringLiteral("skipped"), QString::number(c.NoCorridos));
        x.writeAttribute(QStringLiteral("time"), Segundos(ms));
        for (const TResultadoEscenario& r : std::as_const(suyos)) {
            x.writeStartElement(QStringLiteral("testcase"));
            x.writeAttribute(QStringLiteral("classname"), Xml(clase));
            x.writeAttribute(QStringLiteral("name"), Xml(r.Nombre));
            x.writeAttribute(QStringLiteral("file"), Xml(fichero));
            x.writeAttribute(QStringLiteral("line"), QString::number(r.Linea));
            x.writeAttribute(QStringLiteral("time"), Segundos(r.Ms));
            // The counts above come from Estado, while the elements below come from Fallos: a
            // scenario with three failures is one failed test with three child elements.
            if (r.Estado == TResultadoEscenario::NoCorrido) x.writeEmptyElement(QStringLiteral("skipped"));
            for (const TFalloPrueba& fl : r.Fallos) {
                x.writeStartElement(fl.Error ? QStringLiteral("error") : QStringLiteral("failure"));
                x.writeAttribute(QStringLiteral("message"), Xml(fl.Mensaje));
                x.writeAttribute(QStringLiteral("type"),
                                 fl.Error ? QStringLiteral("error") : QStringLiteral("expect"));
                // Paso and Mensaje go in with one two-argument call, so a "%4" inside the step's
                // text is not taken for a marker. The filter runs on the joined text and keeps its
                // line feed.
                x.writeCharacters(Xml(
                    QStringLiteral("%1:%2: %3\n%4").arg(fl.Fichero).arg(fl.Linea).arg(fl.Paso, fl.Mensaje)));
                x.writeEndElement();
            }
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();
    // commit() is skipped after a write error, and the temporary file is then discarded instead of
    // replacing the old report.
    if (x.hasError() || !f.commit()) {
        Error = f.errorString();
        return false;
    }
    return true;
}
