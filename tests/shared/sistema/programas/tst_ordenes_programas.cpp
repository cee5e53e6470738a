// Every program of the suite on its command line, as a new user tries it: --help, --version and
// a mistaken option end at once with the right status and never reach a window. The programs
// run with a window system that does not exist, so one that made its QApplication anyway would
// fail to start instead of answering.
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {
struct TPrograma {
    QString Nombre;
    QString Ruta;
};

QList<TPrograma> Programas() {
    QList<TPrograma> r;
    for (const QString& p : QStringLiteral(QIVO_PROGRAMAS_ORDENES).split(u',', Qt::SkipEmptyParts)) {
        const qsizetype corte = p.indexOf(u'|');
        r.append({p.left(corte), p.mid(corte + 1)});
    }
    return r;
}

// What each program takes beyond --help, --version and --lang: options, arguments, commands.
QStringList Esperado(const QString& Programa) {
    static const QHash<QString, QStringList> tabla = {
        {QStringLiteral("qivoemulator"), {"SERVER", "PORT", "/missing"}},
        {QStringLiteral("CANHalvex"), {"CONTROLLER", "PORT", "OWN-PORT", "MODULES", "qivo.ini"}},
        {QStringLiteral("CANTrelmont"), {"CONTROLLER", "PORT", "OWN-PORT", "MODULES", "qivo.ini"}},
        {QStringLiteral("Orvetta"), {"CONTROLLER", "PORT", "OWN-PORT", "MODULES"}},
        {QStringLiteral("USBHalvex"), {}},
        {QStringLiteral("qivosim"),
         {"--port N", "--map FILE", "--name TEXT", "--chunk N", "--no-loopback", "--no-lamp-test"}},
        {QStringLiteral("cansim"),
         {"--port N", "--tool-host HOST", "--tool-port N", "--dimmers N", "--servos N", "--device N",
          "--code N", "--announce MS", "--traffic RATE", "--layout peak|canet", "--count N", "--seconds S",
          "--seed N", "--replay FILE", "--rate-factor F"}},
        {QStringLiteral("qivomap"),
         {"--json", "--var N", "--file NAME", "check MAP", "diff OLD NEW", "verify SCRIPT", "show MAP"}},
        {QStringLiteral("qivotest"),
         {"--server HOST[:PORT]", "--junit FILE", "--json", "--filter TEXT", "--verbose", "FILE..."}},
    };
    return tabla.value(Programa) + QStringList{"-h, --help", "-v, --version", "--lang es|en"};
}

struct TSalida {
    int Codigo = -1;
    QString Salida;
    QString Errores;
};

TSalida Corre(const QString& Ruta, const QStringList& Args, const QString& Idioma = QStringLiteral("en")) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("ninguna-ventana"));
    e.insert(QStringLiteral("QIVO_LANG"), Idioma);
    p.setProcessEnvironment(e);
    p.start(Ruta, Args);
    TSalida r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return r;
    r.Codigo = p.exitCode();
    r.Salida = QString::fromUtf8(p.readAllStandardOutput()).remove(u'\r');
    r.Errores = QString::fromUtf8(p.readAllStandardError()).remove(u'\r');
    return r;
}

// The command line that gives every option the help lists (with a value where it takes one),
// then --help: the program answers with its help only when it knows them all.
QStringList TodasLasOpciones(const QString& Ayuda) {
    QStringList args;
    static const QRegularExpression entrada(QStringLiteral("^  (-\\S.*?)(?:  |$)"));
    for (const QString& l : Ayuda.split(u'\n')) {
        const QRegularExpressionMatch m = entrada.match(l);
        if (!m.hasMatch() || l.contains(QLatin1String("..."))) continue; // Qt's own, listed by example
        const QStringList partes = m.captured(1).split(u' ');
        QString nombre;
        for (const QString& t : partes)
            if (t.startsWith(u'-')) nombre = QString(t).remove(u',');
        const bool conValor = !partes.last().startsWith(u'-');
        if (nombre == QLatin1String("--help") || nombre == QLatin1String("--version")) continue;
        args << nombre;
        if (conValor)
            args << (nombre == QLatin1String("--lang") ? QStringLiteral("en") : QStringLiteral("1"));
    }
    return args << QStringLiteral("--help");
}
} // namespace

class TstOrdenesProgramas : public QObject {
    Q_OBJECT

private slots:
    void programas_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("ruta");
        QVERIFY(!Programas().isEmpty());
        for (const TPrograma& p : Programas())
            QTest::newRow(qPrintable(p.Nombre)) << p.Nombre << p.Ruta;
    }

    void programas() {
        QFETCH(QString, nombre);
        QFETCH(QString, ruta);

        const TSalida ayuda = Corre(ruta, {QStringLiteral("--help")});
        QVERIFY2(ayuda.Codigo == 0, qPrintable(ayuda.Errores));
        QVERIFY2(ayuda.Errores.isEmpty(), qPrintable(ayuda.Errores));
        QVERIFY2(ayuda.Salida.startsWith(QStringLiteral("Usage: ") + nombre), qPrintable(ayuda.Salida));
        QVERIFY2(ayuda.Salida.contains(QLatin1String("\nExample")), "an example line");
        for (const QString& l : ayuda.Salida.split(u'\n'))
            QVERIFY2(l.size() <= 79, qPrintable(l)); // a terminal's width
        for (const QString& e : Esperado(nombre))
            QVERIFY2(ayuda.Salida.contains(QStringLiteral("\n  ") + e),
                     qPrintable(nombre + QStringLiteral(": ") + e));

        const TSalida todas = Corre(ruta, TodasLasOpciones(ayuda.Salida));
        QVERIFY2(
            todas.Codigo == 0 && todas.Salida == ayuda.Salida,
            qPrintable(TodasLasOpciones(ayuda.Salida).join(u' ') + QStringLiteral(": ") + todas.Errores));

        const TSalida version = Corre(ruta, {QStringLiteral("--version")});
        QCOMPARE(version.Codigo, 0);
        QVERIFY(version.Errores.isEmpty());
        QVERIFY2(QRegularExpression(QStringLiteral("^%1 \\(QIVO suite\\) \\d+\\.\\d+\\.\\d+\\nQt 6\\.")
                                        .arg(QRegularExpression::escape(nombre)))
                     .match(version.Salida)
                     .hasMatch(),
                 qPrintable(version.Salida));

        // One line on standard error that names the option and points at the help; nothing else.
        const TSalida mal = Corre(ruta, {QStringLiteral("--no-such-option")});
        QCOMPARE(mal.Codigo, 2);
        QVERIFY(mal.Salida.isEmpty());
        QCOMPARE(mal.Errores.count(u'\n'), 1);
        QVERIFY2(mal.Errores.startsWith(nombre + QStringLiteral(": unknown option --no-such-option")) &&
                     mal.Errores.contains(nombre + QStringLiteral(" --help")),
                 qPrintable(mal.Errores));

        const TSalida es = Corre(ruta, {QStringLiteral("-h")}, QStringLiteral("es"));
        QCOMPARE(es.Codigo, 0);
        QVERIFY2(es.Salida.startsWith(QStringLiteral("Uso: ") + nombre), qPrintable(es.Salida));
        QVERIFY(es.Salida.contains(QLatin1String("\nOpciones:\n")));
    }
};

QTEST_GUILESS_MAIN(TstOrdenesProgramas)
#include "tst_ordenes_programas.moc"
