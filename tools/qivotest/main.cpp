// qivotest: runs scenario files of a cockpit script against a QIVO server through emulated cards.
#include "uEjecutorPrueba.h"
#include "uGuionPrueba.h"
#include "uInformePrueba.h"
#include "uQivoCierre.h"
#include "uQivoConsola.h"
#include "uQivoIdioma.h"
#include "uQivoOrdenes.h"
#include "uTextosPrueba.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

void Escribe(std::FILE* Donde, const QString& Texto) {
    EscribeConsola(Donde, Texto + QLatin1Char('\n'));
}

void Error(const QString& Texto) {
    Escribe(stderr, QStringLiteral("qivotest: ") + Texto);
}

// "HOST[:PORT]" as the link takes it, or an empty text with *Error set: a port that is no UDP
// port would otherwise link to the default one without a word. No host means this computer.
QString LeeServidor(const QString& Texto, QString* Error) {
    const QString t = Texto.trimmed();
    const qsizetype dp = t.lastIndexOf(QLatin1Char(':'));
    const QString host = (dp < 0 ? t : t.left(dp)).trimmed();
    QString puerto = QStringLiteral("8092");
    if (dp >= 0) {
        bool ok = false;
        const uint n = t.mid(dp + 1).toUInt(&ok);
        if (!ok || n < 1 || n > 65535) {
            *Error = qivotest::tr("--server %1: the port \"%2\" is not a number 1..65535")
                         .arg(Cita(t), Cita(t.mid(dp + 1)));
            return {};
        }
        puerto = QString::number(n);
    }
    return (host.isEmpty() ? QStringLiteral("127.0.0.1") : host) + QLatin1Char(':') + puerto;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qivotest"));
    InstalaTraducciones(app);

    TOrdenes p(QStringLiteral("qivotest"), qivotest::tr("[OPTION]... FILE..."),
               qivotest::tr("Runs scenario tests of a cockpit script through emulated cards."));
    p.PonDescripcion(qivotest::tr(
        "Runs the scenarios of scenario files against a QIVO server: the cards a file names are emulated\n"
        "for the run, inputs are set and the outputs, digits and values the script sends back are checked.\n"
        "The exit status tells how the run went (see below)."));
    const QCommandLineOption servidor(
        QStringLiteral("server"),
        qivotest::tr("QIVO server to link to (default 127.0.0.1:8092; without HOST, this computer)."),
        QStringLiteral("HOST[:PORT]"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption junit(QStringLiteral("junit"),
                                   qivotest::tr("Also write a JUnit XML report to FILE."),
                                   QStringLiteral("FILE"));
    const QCommandLineOption json(QStringLiteral("json"),
                                  qivotest::tr("Print the report as JSON instead of text."));
    const QCommandLineOption filtro(
        QStringLiteral("filter"), qivotest::tr("Run only the scenarios whose name contains TEXT (any case)."),
        QStringLiteral("TEXT"));
    const QCommandLineOption detalle(QStringLiteral("verbose"),
                                     qivotest::tr("Print the link's log on standard error."));
    p.AnadeOpciones({servidor, junit, json, filtro, detalle});
    p.AnadeArgumento(QStringLiteral("FILE..."), qivotest::tr("Scenario files, run in the order given."));
    p.AnadeEstado(0, qivotest::tr("Every scenario passed."));
    p.AnadeEstado(1, qivotest::tr("A scenario failed."));
    p.AnadeEstado(2, qivotest::tr("A mistake on the command line, a scenario file that cannot be read, or "
                                  "no link with the server."));
    p.AnadeEstado(130, qivotest::tr("Stopped by Ctrl+C or the system; the report so far is written."));
    p.AnadeEjemplo(QStringLiteral("qivotest --server 192.168.1.20 --junit report.xml autopilot.qt"));
    if (const auto fin = p.Procesa(ArgumentosPrograma().mid(1))) return *fin;

    const QStringList ficheros = p.Posicionales();
    if (ficheros.isEmpty()) return p.FallaUso(qivotest::tr("no scenario file given"));
    QString errorServidor;
    const QString textoServidor = LeeServidor(p.Valor(servidor), &errorServidor);
    if (textoServidor.isEmpty()) return p.FallaUso(errorServidor);
    // Every file is read before anything is linked: a typing error costs no link.
    QList<TGuionPrueba> guiones;
    for (const QString& f : ficheros) {
        TGuionPrueba g;
        TErrorGuion e;
        // "file:line:column: text", the form editors jump to, whether the file is missing or wrong.
        if (!LeeGuion(f, g, e)) {
            Error(e.Mensaje());
            return TEjecutorPrueba::CodigoError;
        }
        guiones << g;
    }
    QList<TTarjetaPrueba> tarjetas;
    TErrorGuion e;
    if (!UneTarjetas(guiones, tarjetas, e)) {
        Error(e.Mensaje());
        return TEjecutorPrueba::CodigoError;
    }

    const bool enJson = p.Puesta(json);
    TEjecutorPrueba ejecutor(guiones, tarjetas, p.Valor(filtro));
    if (ejecutor.Resultados().isEmpty()) {
        Error(qivotest::tr("no scenario name contains \"%1\"").arg(Cita(p.Valor(filtro))));
        return TEjecutorPrueba::CodigoError;
    }
    ejecutor.PonServidor(textoServidor);
    if (!enJson)
        ejecutor.AlFallar = [](const TFalloPrueba& f) {
            Escribe(stdout, QStringLiteral("%1:%2: %3").arg(f.Fichero).arg(f.Linea).arg(f.Mensaje));
        };
    if (p.Puesta(detalle)) ejecutor.AlLog = [](const QString& t) { Escribe(stderr, t); };

    int codigo = TEjecutorPrueba::CodigoError;
    QObject::connect(&ejecutor, &TEjecutorPrueba::Terminado, &app, [&](int c) {
        codigo = c;
        if (!ejecutor.MensajeError().isEmpty()) Error(ejecutor.MensajeError());
        if (enJson)
            std::fputs(InformeJson(ejecutor).constData(), stdout);
        else
            Escribe(stdout, TextoResumen(ejecutor));
        std::fflush(stdout);
        if (p.Puesta(junit)) {
            QString error;
            if (!EscribeJUnit(ejecutor, p.Valor(junit), error)) {
                Error(qivotest::tr("cannot write the JUnit report %1: %2").arg(p.Valor(junit), error));
                codigo = TEjecutorPrueba::CodigoError;
            }
        }
        QCoreApplication::exit(codigo);
    });

    // Ctrl+C, Ctrl+Break, the console window closed, the end of the Windows session, a stop by the
    // system or another program: the cards are stopped at the server and the report written (exit
    // code 130) before the end, as the stand-ins end.
    CierraAlTerminar(&ejecutor, [&ejecutor] { ejecutor.Interrumpe(); });

    QTimer::singleShot(0, &ejecutor, &TEjecutorPrueba::Empieza);
    app.exec();
    return codigo;
}
