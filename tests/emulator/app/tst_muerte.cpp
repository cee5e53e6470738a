// Sudden death: a process that keeps writing the settings file, a panel and the map cache with
// the emulator's writers is killed with SIGKILL at random moments. After every kill each file
// must be the old or the new version, whole, and readable; never partial, never missing.
#include "muerte/versiones.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray Lee(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstMuerte : public QObject {
    Q_OBJECT
private slots:
    void matarEnCualquierMomento() {
        QTemporaryDir ref;
        // The settings writer keeps what it does not own, so the versions are taken in the
        // order the writer makes them: first, second over first, first over second, ...
        QList<QByteArray> ajustes;
        const QString rutaRef = ref.filePath(QStringLiteral("a.ini"));
        for (int v = 0; v < 4; ++v) {
            QVERIFY(Muerte::GuardaAjustesVersion(rutaRef, v % 2));
            ajustes << Lee(rutaRef);
        }
        QVERIFY(!ajustes[0].isEmpty() && ajustes[0] != ajustes[1]);
        Muerte::GuardaPanelVersion(ref.filePath(QStringLiteral("p0.panel")), 0);
        Muerte::GuardaPanelVersion(ref.filePath(QStringLiteral("p1.panel")), 1);
        const QByteArray paneles[2] = {Lee(ref.filePath(QStringLiteral("p0.panel"))),
                                       Lee(ref.filePath(QStringLiteral("p1.panel")))};
        const QByteArray mapa = Muerte::TextoMapa(ref.path());
        QVERIFY(!paneles[0].isEmpty() && paneles[0] != paneles[1]);

        QTemporaryDir dir;
        const QString rutaAjustes = dir.filePath(QStringLiteral("qivoemulator.ini"));
        const QString rutaPanel = dir.filePath(QStringLiteral("Panels/test.panel"));
        const QString rutaMapa = dir.filePath(QStringLiteral("maps/") + Muerte::CrcMapa + QLatin1Char('_') +
                                              Muerte::HuellaMapa + QStringLiteral(".map"));

        {
            QFile f(dir.filePath(QStringLiteral("fuente.bin")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(mapa);
        }
        // The first version is there before the writer ever runs, as after a normal session.
        QVERIFY(Muerte::GuardaAjustesVersion(rutaAjustes, 0));
        Muerte::GuardaPanelVersion(rutaPanel, 0);

        const quint32 semilla = 20261215;
        QRandomGenerator azar(semilla);
        constexpr int Muertes = 150;
        int conMapa = 0;
        for (int k = 0; k < Muertes; ++k) {
            const QString donde = QStringLiteral("seed %1, kill %2").arg(semilla).arg(k);
            QProcess p;
            p.start(QStringLiteral(ESCRITOR), {dir.path()});
            QVERIFY2(p.waitForStarted(10000), qPrintable(donde));
            QVERIFY2(p.waitForReadyRead(30000), qPrintable(donde + QStringLiteral(": never ready")));
            QTest::qWait(int(azar.bounded(0, 80)));
            p.kill(); // SIGKILL; TerminateProcess on Windows
            QVERIFY2(p.waitForFinished(10000), qPrintable(donde));

            // Each must be there, one of the versions, whole.
            const QByteArray a = Lee(rutaAjustes);
            QVERIFY2(ajustes.contains(a), qPrintable(donde + QStringLiteral(": settings")));
            TAjustesEmu leidos;
            CargaAjustes(rutaAjustes, leidos);
            QVERIFY2(leidos.Tarjetas.size() == 2 || leidos.Tarjetas.size() == 40, qPrintable(donde));

            const QByteArray pn = Lee(rutaPanel);
            QVERIFY2(pn == paneles[0] || pn == paneles[1], qPrintable(donde + QStringLiteral(": panel")));
            TPanelDef def;
            def.Carga(rutaPanel);

            // The cache file is emptied on purpose before each fetch: absent, or the whole map.
            if (QFile::exists(rutaMapa)) {
                QVERIFY2(Lee(rutaMapa) == mapa, qPrintable(donde + QStringLiteral(": map")));
                ++conMapa;
            }
        }
        QVERIFY(conMapa > 0);
        qInfo("%d kills, the map cache was present after %d of them", Muertes, conMapa);
    }
};

QTEST_GUILESS_MAIN(TstMuerte)
#include "tst_muerte.moc"
