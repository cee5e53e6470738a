// A card's panel as a cockpit screen: placement rules over lists of screens, the remembered
// window's text, the --panel requests, and the card window alone and full screen on the second
// of two offscreen screens, remembered and put back once the card links.
#include "uAjustesEmu.h"
#include "uEmuTarjeta.h"
#include "uQivoUI.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The two screens of the offscreen platform this test runs on (main, below).
const TPantallaInfo KIzq{QStringLiteral("Izq"), QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 740)};
const TPantallaInfo KDer{QStringLiteral("Der"), QRect(1024, 0, 800, 600), QRect(1024, 0, 800, 600)};

void Escribe(const QString& Ruta, const QByteArray& Texto) {
    QDir().mkpath(QFileInfo(Ruta).path());
    QFile f(Ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Texto);
}

} // namespace

class TstTarjetaPantalla : public QObject {
    Q_OBJECT
    std::vector<std::unique_ptr<TTarjetaEmu>> Tarjetas;

    // A card of device Device showing a 400 x 200 panel with one button.
    TTarjetaEmu* ConPanel(qint32 Device) {
        Escribe(CarpetaPanelesUsuario() + QStringLiteral("boton.panel"),
                "<panel name=\"Boton\" width=\"400\" height=\"200\">"
                "<button x=\"100\" y=\"50\" w=\"60\" h=\"40\" input=\"5\"/></panel>");
        Tarjetas.push_back(std::make_unique<TTarjetaEmu>(14, Device, 1, -1));
        Tarjetas.back()->Panel = QStringLiteral("boton.panel");
        return Tarjetas.back().get();
    }
    // The screen a window does not open on: the one that is not the primary.
    static const TPantallaInfo& Otra() {
        return QGuiApplication::primaryScreen()->name() == KIzq.Nombre ? KDer : KIzq;
    }
    TFormTarjeta* Abre(TTarjetaEmu* t) {
        MuestraVentanaTarjeta(t, nullptr);
        TFormTarjeta* f = VentanaDeTarjeta(t);
        if (f && !QTest::qWaitForWindowExposed(f)) return nullptr;
        return f;
    }

private slots:
    void initTestCase() {
        RegistraFuentes();
        QCOMPARE(QGuiApplication::screens().size(), 2);
    }
    void cleanup() {
        CierraVentanasTarjeta();
        PonRecuerdaVentanas(false);
        QFile::remove(FicheroAjustes());
        Tarjetas.clear();
    }

    void lugar_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QRect>("geoGuardada");
        QTest::addColumn<QRect>("marco");
        QTest::addColumn<int>("pantalla");
        QTest::addColumn<QRect>("esperado");
        const QRect izq = KIzq.Geometria, der = KDer.Geometria;
        QTest::newRow("same screen, stays")
            << "Izq" << izq << QRect(100, 100, 400, 300) << 0 << QRect(100, 100, 400, 300);
        QTest::newRow("second screen by name, any case")
            << "der" << der << QRect(1100, 50, 400, 300) << 1 << QRect(1100, 50, 400, 300);
        QTest::newRow("renamed screen found by its geometry")
            << "DP-9" << der << QRect(1100, 50, 400, 300) << 1 << QRect(1100, 50, 400, 300);
        QTest::newRow("gone screen: primary, same offset")
            << "Vieja" << QRect(1824, 0, 1280, 1024) << QRect(2000, 100, 600, 400) << 0
            << QRect(176, 100, 600, 400);
        QTest::newRow("gone screen, far corner: pushed inside the work area")
            << "Vieja" << QRect(1824, 0, 1280, 1024) << QRect(2900, 900, 600, 400) << 0
            << QRect(424, 340, 600, 400);
        QTest::newRow("off screen on its own screen")
            << "Izq" << izq << QRect(5000, -5000, 400, 300) << 0 << QRect(624, 0, 400, 300);
        QTest::newRow("a name twice: the geometry tells")
            << "Der" << QRect(0, 0, 800, 600) << QRect(10, 10, 400, 300) << 2 << QRect(10, 10, 400, 300);
        QTest::newRow("larger than the screen: shrunk")
            << "Der" << der << QRect(900, -20, 3000, 2000) << 1 << der;
    }

    void lugar() {
        QFETCH(QString, nombre);
        QFETCH(QRect, geoGuardada);
        QFETCH(QRect, marco);
        QFETCH(int, pantalla);
        QFETCH(QRect, esperado);
        const QList<TPantallaInfo> ps{
            KIzq, KDer, {QStringLiteral("Der"), QRect(0, 0, 800, 600), QRect(0, 0, 800, 600)}};
        const int i = EligePantalla(ps, nombre, geoGuardada);
        QCOMPARE(i, pantalla);
        QCOMPARE(LugarEnPantalla(marco, geoGuardada, ps[i]), esperado);
        QCOMPARE(EligePantalla({}, nombre, geoGuardada), -1);
    }

    void textoDelLugar() {
        TLugarVentana l;
        l.Marco = QRect(-10, 20, 640, 480);
        l.Pantalla = QStringLiteral("Monitor, izquierdo");
        l.GeoPantalla = QRect(-1920, 0, 1920, 1080);
        l.Completa = true;
        l.Solo = true;
        TLugarVentana r;
        QVERIFY(LeeLugar(TextoLugar(l), r));
        QCOMPARE(r.Marco, l.Marco);
        QCOMPARE(r.Pantalla, l.Pantalla);
        QCOMPARE(r.GeoPantalla, l.GeoPantalla);
        QVERIFY(r.Solo && r.Completa);
        // A damaged entry is no place at all.
        for (const char* malo : {"", "1,2,3", "1,2,640,480,0,0,0,0,800,600", "a,2,640,480,0,0,0,0,800,600,X",
                                 "1,2,0,480,0,0,0,0,800,600,X", "1,2,640,480,2,0,0,0,800,600,X",
                                 "1,2,640,480,0,0,0,0,800,-600,X", "99999999,2,640,480,0,0,0,0,800,600,X"})
            QVERIFY2(!LeeLugar(QString::fromLatin1(malo), r), malo);
    }

    void pedidos() {
        TPedidoPanel p;
        QString error;
        QVERIFY(LeePedidoPanel(QStringLiteral("12"), p, error));
        QCOMPARE(p.Device, 12);
        QVERIFY(p.Pantalla.isEmpty());
        QVERIFY(LeePedidoPanel(QStringLiteral("3@HDMI-1"), p, error));
        QCOMPARE(p.Device, 3);
        QCOMPARE(p.Pantalla, QStringLiteral("HDMI-1"));
        for (const char* malo : {"x@1", "12@", "-1", "", "12345678901234567890"}) {
            QVERIFY2(!LeePedidoPanel(QString::fromLatin1(malo), p, error), malo);
            QVERIFY(error.startsWith(QLatin1String("--panel")));
        }
        const QList<TPantallaInfo> ps{KIzq, KDer};
        QCOMPARE(PantallaPedida(ps, QStringLiteral("2")), 1);
        QCOMPARE(PantallaPedida(ps, QStringLiteral("der")), 1);
        QCOMPARE(PantallaPedida(ps, QStringLiteral("3")), -1);
        QCOMPARE(PantallaPedida(ps, QStringLiteral("0")), -1);
        QCOMPARE(PantallaPedida(ps, QStringLiteral("Nada")), -1);
    }

    void panelSolo() {
        TFormTarjeta* f = Abre(ConPanel(1));
        QVERIFY(f && f->Vista->isVisible());
        const float escNormal = f->Vista->Esc();
        QTest::keyClick(f->Vista, Qt::Key_F11);
        QVERIFY(f->Solo());
        QVERIFY(!f->Cabecera->isVisible() && !f->Barra->isVisible() && !f->Pie->isVisible());
        QCOMPARE(f->Vista->geometry(), f->rect());
        // Scaled to fill: larger than in the window with its header and footer, and centred.
        QVERIFY(f->Vista->Esc() > escNormal);
        QCOMPARE(qRound(f->Vista->Oy() * 2 + 200 * f->Vista->Esc()), f->height());
        QTest::keyClick(f->Vista, Qt::Key_Escape);
        QVERIFY(!f->Solo());
        QVERIFY(f->Cabecera->isVisible() && f->Pie->isVisible());
        QCOMPARE(f->Vista->Esc(), escNormal);
        // The raw view never shows alone: it needs its choice and footer.
        f->ComboPanel->setCurrentIndex(0);
        f->PonSolo(true);
        QVERIFY(!f->Solo());
        QVERIFY(!f->CreaMenu(f)->findChild<QAction*>(QStringLiteral("AccSolo"))->isEnabled());
    }

    void pantallaCompletaDesdeElMenu() {
        TFormTarjeta* f = Abre(ConPanel(1));
        QVERIFY(f);
        const QRect antes = f->geometry();
        std::unique_ptr<QMenu> m(f->CreaMenu(nullptr));
        QStringList textos;
        QAction* otra = nullptr;
        for (QAction* a : m->actions()) {
            textos << a->text();
            if (a->text() == NombrePantalla(Otra())) otra = a;
        }
        QVERIFY2(textos.contains(QStringLiteral("Izq (1024 x 768)")) &&
                     textos.contains(QStringLiteral("Der (800 x 600)")),
                 qPrintable(textos.join(QLatin1Char('|'))));
        QVERIFY(otra);
        otra->trigger();
        QVERIFY(f->Completa() && f->Solo());
        QTRY_VERIFY(f->isFullScreen());
        QCOMPARE(f->screen()->name(), Otra().Nombre);
        QTRY_COMPARE(f->geometry(), Otra().Geometria);
        m.reset(f->CreaMenu(nullptr));
        QVERIFY(m->findChild<QAction*>(QStringLiteral("AccSalir")));
        // Esc: back to the window it was, where it was.
        QTest::keyClick(f->Vista, Qt::Key_Escape);
        QVERIFY(!f->Completa() && !f->Solo());
        QTRY_VERIFY(!f->isFullScreen());
        QTRY_COMPARE(f->geometry(), antes);
    }

    void recordadaHastaQueEnlaza() {
        PonRecuerdaVentanas(true);
        TTarjetaEmu* t = ConPanel(7);
        TFormTarjeta* f = Abre(t);
        QVERIFY(f);
        const QRect marco = QRect(f->frameGeometry().topLeft(), f->size());
        f->PonCompleta(Otra().Nombre);
        QTRY_VERIFY(f->isFullScreen());
        // The program ends with the panel full screen; the next run puts it back there, once the
        // card is linked.
        CierraVentanasTarjeta();
        t->Enlazada = false;
        f = Abre(t);
        QVERIFY(f && f->Pendiente());
        QVERIFY(!f->Completa());
        RefrescaVentanasTarjeta();
        QVERIFY(!f->Completa());
        t->Enlazada = true;
        RefrescaVentanasTarjeta();
        QVERIFY(f->Completa() && f->Solo());
        QTRY_VERIFY(f->isFullScreen());
        QCOMPARE(f->screen()->name(), Otra().Nombre);
        QCOMPARE(f->PantallaCompleta(), Otra().Nombre);
        // Esc goes back to the window remembered, on the primary screen.
        QCOMPARE(f->Lugar().Marco, marco);
        f->SalSolo();
        QTRY_COMPARE(QRect(f->frameGeometry().topLeft(), f->size()), marco);
    }

    void pantallaDesaparecida() {
        // Remembered on a screen this PC no longer has: on the primary one, inside it.
        PonRecuerdaVentanas(true);
        TLugarVentana l;
        l.Marco = QRect(3500, 700, 500, 400);
        l.Pantalla = QStringLiteral("Vieja");
        l.GeoPantalla = QRect(1824, 0, 1920, 1080);
        QVERIFY(GuardaLugares({{9, l}}));
        TFormTarjeta* f = Abre(ConPanel(9));
        QVERIFY(f);
        QVERIFY(!f->Pendiente());
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(
            QRect(f->frameGeometry().topLeft(), f->size())));
    }

    void pedidoEnLaLineaDeOrdenes() {
        TTarjetaEmu* t = ConPanel(4);
        QStringList log;
        AbrePanelesPedidos(
            {QStringLiteral("4@2"), QStringLiteral("5@1"), QStringLiteral("4@Nada"), QStringLiteral("x")},
            [t](qint32 d) { return d == 4 ? t : nullptr; }, nullptr, nullptr,
            [&log](const QString& s) { log << s; });
        TFormTarjeta* f = VentanaDeTarjeta(t);
        QVERIFY(f && f->Completa());
        // The unknown screen came last and won: the primary one, with a line saying so.
        QCOMPARE(f->PantallaCompleta(), QGuiApplication::primaryScreen()->name());
        QCOMPARE(log.size(), 3);
        QVERIFY(log[0].contains(QLatin1String("device 5")));
        QVERIFY(log[1].contains(QLatin1String("no screen Nada")));
        QVERIFY(log[2].startsWith(QLatin1String("*** --panel x")));
    }
};

int main(int argc, char** argv) {
    // Two screens side by side, the second one smaller.
    QTemporaryDir dir;
    // Named from the working folder: the platform's options are parted at ':', which a Windows
    // path holds after its drive letter.
    QDir::setCurrent(dir.path());
    const QString config = QStringLiteral("pantallas.json");
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(R"({"screens": [
        {"name": "Izq", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "Der", "x": 1024, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    QApplication app(argc, argv);
    TstTarjetaPantalla t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_tarjeta_pantalla.moc"
