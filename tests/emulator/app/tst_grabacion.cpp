// Recording a test by working the panels: the main window against qivosim running as a separate
// process, the panels driven through their views as a user does; the saved file then runs green
// with qivotest, and red on its first expect when the stand-in's loop-back is off. Also: what
// goes to the server is the same whether recording or not.
#include "ProcesoSim.h"
#include "uEmuTarjeta.h"
#include "uEmulador.h"
#include "uEnlaceVentanas.h"
#include "uGrabacionEmu.h"
#include "uPanelDef.h"
#include "uQivoUI.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWheelEvent>
#include <QtTest>

namespace {

struct TRun {
    int Codigo = -1;
    QString Salida;
};

TRun Qivotest(const QStringList& Args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QIVOTEST), Args);
    TRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.Codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Salida =
        QString::fromUtf8(p.readAllStandardOutput()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return r;
}

bool ArrancaSim(TProcesoSim& Sim, bool Loopback) {
    QStringList args = {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--map"),
                        QStringLiteral(QIVO_MAPA_MUESTRA), QStringLiteral("--no-lamp-test")};
    if (!Loopback) args << QStringLiteral("--no-loopback");
    return Sim.Arranca(QStringLiteral(QIVOSIM), args);
}

// A point of a panel (in the panel's own units) where the window's view shows it.
QPoint EnVista(const TFormTarjeta& F, QPointF P) {
    return (QPointF(F.Vista->Ox(), F.Vista->Oy()) + P * F.Vista->Esc()).toPoint();
}

void Rueda(TFormTarjeta& F, QPoint P, int Delta) {
    QWheelEvent w(QPointF(10, 10), QPointF(F.Vista->mapToGlobal(P)), QPoint(), QPoint(0, Delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&F, &w);
}

} // namespace

class TstGrabacion : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        RegistraFuentes();
        SustituyeFuentes();
        // The delivered panels of the two cards, where the card windows find a user's panels.
        QDir().mkpath(CarpetaPanelesUsuario());
        for (const char* p : {"autopilot.panel", "transponder_adf.panel"})
            QFile::copy(QStringLiteral(QIVO_PANELES "/") + QLatin1String(p),
                        CarpetaPanelesUsuario() + QLatin1String(p));
    }
    void GrabaYReproduce();
    void NoCambiaLoEnviado();
    void Cancelar();
};

void TstGrabacion::GrabaYReproduce() {
    TProcesoSim sim;
    QVERIFY2(ArrancaSim(sim, true), qPrintable(sim.Salida));
    TFormEmu w;
    const TServiciosPtr servicios = EnlazaVentanasTarjeta(w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Cards an earlier run kept in the settings go: the stand-in adds the script's own.
    while (w.Sesion().NumTarjetas() > 0)
        w.Sesion().QuitaTarjeta(0);
    w.ProcesaParametros(
        {QStringLiteral("127.0.0.1"), QString::number(sim.Puerto), QStringLiteral("/missing")});
    TSesionEmu& s = w.Sesion();
    QVERIFY(QTest::qWaitFor(
        [&] {
            return s.NumTarjetas() == 2 && s.Tarjeta(0)->Enlazada && s.Tarjeta(1)->Enlazada && s.MapaActual();
        },
        20000));
    TTarjetaEmu* bro = s.Tarjeta(0)->Tipo == 4 ? s.Tarjeta(0) : s.Tarjeta(1);
    TTarjetaEmu* vorda = bro == s.Tarjeta(0) ? s.Tarjeta(1) : s.Tarjeta(0);
    w.CierraVentanasTarjeta();
    bro->Panel = QStringLiteral("autopilot.panel");
    vorda->Panel = QStringLiteral("transponder_adf.panel");
    w.MuestraVentanaTarjeta(bro);
    w.MuestraVentanaTarjeta(vorda);
    TFormTarjeta* fb = VentanaDeTarjeta(bro);
    TFormTarjeta* fv = VentanaDeTarjeta(vorda);
    QVERIFY(fb && fv);
    QVERIFY(QTest::qWaitForWindowExposed(fb) && QTest::qWaitForWindowExposed(fv));
    QVERIFY(fb->Vista->isVisible() && fv->Vista->isVisible());
    // The display of the speed knob has been sent its count at the link.
    QVERIFY(QTest::qWaitFor([&] { return bro->Digitos[0] == 0; }, 5000));

    // "Record a test..." in the main window: the bar comes up.
    auto* grabar = w.findChild<TPanel*>(QStringLiteral("BtnGrabar"));
    QVERIFY(grabar);
    QTest::mouseClick(grabar, Qt::LeftButton, {}, grabar->rect().center());
    TGrabacionEmu* g = w.Grabacion();
    QVERIFY(g->Grabando());
    QVERIFY(g->Barra() && g->Barra()->isVisible());
    QVERIFY(g->Barra()->windowFlags() & Qt::WindowStaysOnTopHint);

    // IDENT pressed and let go on the transponder; N1 on the autopilot; five clicks of the speed
    // knob, each answered on its display.
    const QPoint ident = EnVista(*fv, {421, 64});
    QTest::mousePress(fv->Vista, Qt::LeftButton, {}, ident);
    QTest::qWait(300);
    QTest::mouseRelease(fv->Vista, Qt::LeftButton, {}, ident);
    QTest::qWait(400);
    QTest::mouseClick(fb->Vista, Qt::LeftButton, {}, EnVista(*fb, {80, 213}));
    // The stand-in has no output 3 on this card to light: N1 is a step without an expect.
    QVERIFY2(sim.Dice(QStringLiteral("Brovanta 900 (IDX 0): input 3 on  [mcp.txt:19 N1]")),
             qPrintable(sim.Salida.right(600)));
    QTest::qWait(400);
    for (int k = 1; k <= 5; ++k) {
        Rueda(*fb, EnVista(*fb, {80, 138}), 120);
        QVERIFY(QTest::qWaitFor([&] { return bro->Digitos[0] == k; }, 5000));
        QTest::qWait(50);
    }
    QTest::qWait(300);
    QCOMPARE(g->Barra()->LblPasos->text(), QStringLiteral("Steps: 4"));

    // "Stop": the review list, every row ticked; "Save as..." to a file.
    TRevisionGrabacion* r = nullptr;
    connect(g, &TGrabacionEmu::RevisionAbierta, this, [&r](TRevisionGrabacion* v) { r = v; });
    QTest::mouseClick(g->Barra()->BtnParar, Qt::LeftButton);
    QVERIFY(r);
    QVERIFY(!g->Barra()->isVisible());
    QStringList filas;
    for (int i = 0; i < r->ListaPasos->count(); ++i) {
        QCOMPARE(r->ListaPasos->item(i)->checkState(), Qt::Checked);
        filas << r->ListaPasos->item(i)->text();
    }
    const QString vd = QStringLiteral("VORDA %1").arg(vorda->Device),
                  bd = QStringLiteral("Brovanta %1").arg(bro->Device);
    QVERIFY2(filas.size() >= 6, qPrintable(filas.join(u'\n')));
    QCOMPARE(filas[0], QStringLiteral("set %1 input IDENT on").arg(vd));
    QVERIFY2(filas.contains(QStringLiteral("set %1 input IDENT off").arg(vd)), qPrintable(filas.join(u'\n')));
    QVERIFY2(filas.contains(QStringLiteral("turn %1 encoder SPD_KNOB by +5").arg(bd)),
             qPrintable(filas.join(u'\n')));
    QVERIFY2(filas.contains(QStringLiteral("set %1 input N1 on").arg(bd)), qPrintable(filas.join(u'\n')));
    QVERIFY2(
        filas.filter(QStringLiteral("    expect %1 digits SPD_DISPLAY \"  5\" within ").arg(bd)).size() == 1,
        qPrintable(filas.join(u'\n')));
    QTemporaryDir dir;
    r->EdNombre->setText(QStringLiteral("IDENT, N1 and the speed knob"));
    QString propuesta;
    r->OnPideFichero = [&](const QString& p) {
        propuesta = p;
        return dir.filePath(QStringLiteral("recorded"));
    };
    QTest::mouseClick(r->BtnGuardar, Qt::LeftButton);
    QVERIFY(propuesta.endsWith(QStringLiteral("/IDENT-N1-and-the-speed-knob.qt")));
    const QString fichero = dir.filePath(QStringLiteral("recorded.qt"));
    QFile f(fichero);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    QVERIFY2(texto.startsWith(QStringLiteral("# Recorded with the QIVO emulator on ")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("\n# against sample.ssi (map ")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("\ncards: %1 idx 0, %2 idx 1\n").arg(bd, vd)) ||
                 texto.contains(QStringLiteral("\ncards: %1 idx 1, %2 idx 0\n").arg(vd, bd)),
             qPrintable(texto));
    QTRY_VERIFY(w.LineasLog().last().contains(QStringLiteral("Test saved to ")));
    // The emulator lets its cards go before qivotest emulates the same devices.
    w.CierraVentanasTarjeta();
    w.Desconecta();

    const TRun bien =
        Qivotest({QStringLiteral("--server"), QStringLiteral("127.0.0.1:%1").arg(sim.Puerto), fichero});
    QVERIFY2(bien.Codigo == 0, qPrintable(texto + QStringLiteral("\n---\n") + bien.Salida));

    TProcesoSim mudo;
    QVERIFY2(ArrancaSim(mudo, false), qPrintable(mudo.Salida));
    const TRun mal =
        Qivotest({QStringLiteral("--server"), QStringLiteral("127.0.0.1:%1").arg(mudo.Puerto), fichero});
    QCOMPARE(mal.Codigo, 1);
    const QStringList lineas = texto.split(u'\n');
    int primera = 0;
    for (int i = 0; i < lineas.size() && !primera; ++i)
        if (lineas[i].trimmed().startsWith(QStringLiteral("expect "))) primera = i + 1;
    QVERIFY2(mal.Salida.startsWith(QStringLiteral("%1:%2: ").arg(fichero).arg(primera)),
             qPrintable(texto + QStringLiteral("\n---\n") + mal.Salida));
}

// The session sends the same datagrams for the same inputs whether a test is being recorded or
// not.
void TstGrabacion::NoCambiaLoEnviado() {
    QList<QByteArray> enviados;
    TFormEmu w([&enviados](TSesionEmu& s) {
        s.PonEnvio([&enviados](const QByteArray& d, const QString&, quint16, QString*) {
            enviados << d;
            return true;
        });
        s.PonReloj([] { return quint32(1000); });
    });
    TSesionEmu& s = w.Sesion();
    while (s.NumTarjetas() > 0)
        s.QuitaTarjeta(0);
    s.Conecta(QStringLiteral("127.0.0.1:9"));
    TTarjetaEmu* t = s.AnadeTarjeta(4, 900, 1, 0);
    QVERIFY(t);
    auto juega = [&] {
        enviados.clear();
        t->Entradas[3] = quint8(!t->Entradas[3]);
        w.EnviaCambio(t, ceEntrada, 3, t->Entradas[3]);
        w.EnviaCambio(t, ceEncoder, 0, t->PasoEncoder(0, 2, 1));
        w.EnviaCambio(t, ceTecla, 2, 1);
        s.RecibeDatagrama("SD:900:3,1;", QStringLiteral("127.0.0.1"), 9);
        return enviados;
    };
    const QList<QByteArray> sin = juega();
    t->Entradas[3] = 0;
    t->PasoEncoder(0, 2, -1);
    w.GrabaPrueba();
    QVERIFY(w.Grabacion()->Grabando());
    const QList<QByteArray> con = juega();
    QVERIFY(!sin.isEmpty());
    QCOMPARE(con, sin);
    QCOMPARE(w.Grabacion()->Grabador().Pasos(), 3);
    w.Grabacion()->Cancela();
}

// "Cancel" drops the recording: no review, nothing more recorded, and the next one starts empty.
void TstGrabacion::Cancelar() {
    TFormEmu w([](TSesionEmu& s) {
        s.PonEnvio([](const QByteArray&, const QString&, quint16, QString*) { return true; });
    });
    while (w.Sesion().NumTarjetas() > 0)
        w.Sesion().QuitaTarjeta(0);
    TTarjetaEmu* t = w.Sesion().AnadeTarjeta(5, 12, 1, 1);
    QVERIFY(t);
    TGrabacionEmu* g = w.Grabacion();
    bool revisada = false;
    connect(g, &TGrabacionEmu::RevisionAbierta, this, [&revisada] { revisada = true; });
    w.GrabaPrueba();
    t->Entradas[10] = 1;
    w.EnviaCambio(t, ceEntrada, 10, 1);
    QCOMPARE(g->Grabador().Pasos(), 1);
    QTest::mouseClick(g->Barra()->BtnCancelar, Qt::LeftButton);
    QVERIFY(!g->Grabando() && !g->Barra()->isVisible() && !revisada);
    t->Entradas[10] = 0;
    w.EnviaCambio(t, ceEntrada, 10, 0);
    w.GrabaPrueba();
    QCOMPARE(g->Grabador().Pasos(), 0);
    QCOMPARE(g->Barra()->LblPasos->text(), QStringLiteral("Steps: 0"));
    g->Cancela();
}

QTEST_MAIN(TstGrabacion)
#include "tst_grabacion.moc"
