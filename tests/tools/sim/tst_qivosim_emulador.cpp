// The emulator's link session against the qivosim program running as a separate process, as the
// run command starts them: the cards of the sample script are added and linked, the map arrives
// byte for byte, and a click on an input in a card window is answered by a lit output.
#include "ProcesoSim.h"
#include "uEmuTarjeta.h"
#include "uQivoUI.h"
#include "uSesionEmu.h"

#include <QFile>
#include <QTimer>
#include <QtTest>

namespace {

const TZona* Zona(const TFormTarjeta& f, TClaseES c, qint32 n) {
    for (const TZona& z : f.Zonas)
        if (z.Clase == c && z.N == n) return &z;
    return nullptr;
}

} // namespace

class TstQivosimEmulador : public QObject {
    Q_OBJECT
private slots:
    void emuladorContraQivosim();
    void espanolSinTomarLaOpcion();
};

void TstQivosimEmulador::emuladorContraQivosim() {
    RegistraFuentes();
    SustituyeFuentes();
    TProcesoSim sim;
    QVERIFY2(sim.Arranca(QStringLiteral(QIVOSIM),
                         {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--map"),
                          QStringLiteral(QIVO_MAPA_MUESTRA), QStringLiteral("--no-lamp-test")}),
             qPrintable(sim.Salida));

    TSesionEmu s;
    QStringList log;
    s.AlLog = [&log](const QString& t) { log << t; };
    QVERIFY(s.AbreSocket());
    auto servicios = std::make_shared<TServiciosVentanas>();
    servicios->Mapa = FuenteMapaSesion(&s);
    servicios->AlCambiar = [&s](TTarjetaEmu* c, TClaseES k, qint32 n, qint32 v) {
        s.EnviaCambio(c, k, n, v);
    };
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, &s, [&s] { s.Paso(); });
    reloj.start(250);

    // As the run command starts it: server, port and /missing.
    s.ProcesaParametros(
        {QStringLiteral("127.0.0.1"), QString::number(sim.Puerto), QStringLiteral("/missing")}, QString());
    QVERIFY(QTest::qWaitFor(
        [&] {
            return s.NumTarjetas() == 2 && s.Tarjeta(0)->Enlazada && s.Tarjeta(1)->Enlazada && s.MapaActual();
        },
        20000));
    QCOMPARE(s.NombreQivo(), QStringLiteral("QIVO simulator"));
    QVERIFY2(log.contains(QStringLiteral("Script map: 65 variables")),
             qPrintable(log.join(QLatin1Char('\n'))));

    // The cached map is the served file, byte for byte.
    QFile servido(QStringLiteral(QIVO_MAPA_MUESTRA)), guardado(s.RutaMapa());
    QVERIFY(servido.open(QIODevice::ReadOnly) && guardado.open(QIODevice::ReadOnly));
    QCOMPARE(guardado.readAll(), servido.readAll());

    TTarjetaEmu* bro = s.Tarjeta(0)->Tipo == 4 ? s.Tarjeta(0) : s.Tarjeta(1);
    TTarjetaEmu* vorda = bro == s.Tarjeta(0) ? s.Tarjeta(1) : s.Tarjeta(0);
    QCOMPARE(bro->Tipo, 4);
    QCOMPARE(vorda->Tipo, 5);
    QCOMPARE(bro->IdxEfectivo(), 0);
    QCOMPARE(vorda->IdxEfectivo(), 1);
    QCOMPARE(bro->Etiqueta(s.MapaActual(), s.MapaIdActual(), ceSalida, 21),
             QStringLiteral("mcp.txt:127 AP_DISC_LIGHT"));
    QCOMPARE(vorda->Etiqueta(s.MapaActual(), s.MapaIdActual(), ceEntrada, 10),
             QStringLiteral("radios.txt:32 IDENT"));

    // A click on input 21 of the Brovanta's raw view: qivosim lights output 21.
    bro->Panel = QStringLiteral("-");
    MuestraVentanaTarjeta(bro, nullptr, servicios);
    TFormTarjeta* f = VentanaDeTarjeta(bro);
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    RefrescaVentanasTarjeta();
    QTRY_VERIFY(Zona(*f, ceEntrada, 21));
    QCOMPARE(bro->Salidas[21], 0);
    QTest::mouseClick(f->Lienzo, Qt::LeftButton, {}, Zona(*f, ceEntrada, 21)->R.center());
    QCOMPARE(bro->Entradas[21], quint8(1));
    QVERIFY(QTest::qWaitFor([&] { return bro->Salidas[21] == 1; }, 5000));
    QVERIFY2(sim.Dice(QStringLiteral("Brovanta 900 (IDX 0): input 21 on  [mcp.txt:70 VS]")),
             qPrintable(sim.Salida));

    // Leaving: the stand-in hears every card stop.
    CierraVentanasTarjeta();
    s.Desconecta();
    QVERIFY2(sim.Dice(QStringLiteral("VORDA 901 (IDX 1): the emulator ended the link")),
             qPrintable(sim.Salida));
    s.CierraSocket();
}

// "--lang es" chooses the language and is none of the program's own options.
void TstQivosimEmulador::espanolSinTomarLaOpcion() {
    int codigo = 0;
    QCOMPARE(
        ErroresSim(
            QStringLiteral(QIVOSIM),
            {QStringLiteral("--lang"), QStringLiteral("es"), QStringLiteral("--port"), QStringLiteral("x")},
            codigo),
        QStringLiteral("qivosim: --port necesita un número 0..65535 (qivosim --help lista las opciones)"));
    QCOMPARE(codigo, 2);
}

QTEST_MAIN(TstQivosimEmulador)
#include "tst_qivosim_emulador.moc"
