// The help pages as the build places them: every program has its page in both languages, in
// the folder the programs search, and every link between the pages leads somewhere.
#include "uQivoUI.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

class TstPaginas : public QObject {
    Q_OBJECT
private slots:
    // Each language is crossed with each topic, which gives twelve rows named like "es/orvetta",
    // so a failure names the page that is missing or broken.
    void paginas_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("tema");
        for (const char* idioma : {"en", "es"})
            for (const char* tema :
                 {"qivoemulator", "canhalvex", "cantrelmont", "orvetta", "usbhalvex", "index"})
                QTest::addRow("%s/%s", idioma, tema)
                    << QString::fromLatin1(idioma) << QString::fromLatin1(tema);
    }
    void paginas() {
        QFETCH(QString, idioma);
        QFETCH(QString, tema);
        const QString carpeta = BuscaCarpetaAyuda(QStringLiteral(QIVO_CARPETA_BIN));
        QVERIFY(carpeta.endsWith(QLatin1Char('/')));
        // Both sides go through canonicalFilePath, so a symbolic link or a ".." in either spelling
        // of the folder makes no difference.
        QCOMPARE(QFileInfo(carpeta).canonicalFilePath(),
                 QFileInfo(QStringLiteral(QIVO_CARPETA_BIN "/Ayuda/")).canonicalFilePath());
        const QString pagina = PaginaAyuda(carpeta, idioma, tema);
        QCOMPARE(QFileInfo(pagina).fileName(), tema + QStringLiteral(".html"));

        QFile f(pagina);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        QVERIFY(html.contains(QStringLiteral("<html lang=\"%1\">").arg(idioma)));
        QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        // The capture stops at a quote or a "#": "index.html#uso" gives "index.html", while a pure
        // "#uso" gives no match because at least one character is needed before it.
        const QRegularExpression enlace(QStringLiteral("(?:href|src)=\"([^\"#]+)"));
        int enlaces = 0;
        for (const auto& m : enlace.globalMatch(html)) {
            const QString destino = m.captured(1);
            // Links with a scheme and host are neither checked nor counted, so the test needs no
            // network.
            if (destino.contains(QLatin1String("://"))) continue;
            ++enlaces;
            // The target is resolved against the folder of the page itself, as a browser would do
            // it.
            QVERIFY2(QFileInfo::exists(QFileInfo(pagina).dir().filePath(destino)), qPrintable(destino));
        }
        QVERIFY(enlaces >= 2); // the stylesheet and the other language at least
    }
};

QTEST_GUILESS_MAIN(TstPaginas)
#include "tst_paginas.moc"
