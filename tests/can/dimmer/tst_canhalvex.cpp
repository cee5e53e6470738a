// The dimmer window against a gateway on loopback with one dimmer (device 3)
// and one servo module (device 7) behind it.
#include "PasarelaFalsa.h"
#include "uCanHalvex.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Members are destroyed in reverse order, so the window goes first and its gateway is still there
// while it closes. With conModulos false the gateway still receives the search, but has no module
// to announce.
struct Banco {
    TPasarelaFalsa Pasarela;
    // The port is free again once PuertoLibre returns, so the window can bind it later, or a test
    // can occupy it first.
    quint16 Servidor = PuertoLibre();
    std::unique_ptr<TForm1> Form;

    explicit Banco(bool conModulos = true) {
        if (conModulos)
            Pasarela.Modulos = {TModuloFalso{3, 22, 0, {200, 150, 100}, {100, 120, 50}},
                                TModuloFalso{7, 30, 0, {}, {}}};
    }
    // As started with four arguments: host, controller port, own port, module code.
    void Abre(QStringList args = {}) {
        // An empty temporary folder keeps any qivo.ini on the machine out of the test.
        QTemporaryDir sinIni;
        // No arguments stands for a full set that leads to the fake gateway. A test that wants the
        // window to open disconnected passes a single argument instead.
        if (args.isEmpty())
            args =
                QStringList{"127.0.0.1", QString::number(Pasarela.Puerto()), QString::number(Servidor), "0"};
        Form = std::make_unique<TForm1>(CargaConfigCan(sinIni.path(), args));
        // This has to come before show(), which already connects when the settings are complete.
        // Loopback is where the gateway sends its answers.
        Form->Conexion().DireccionLocal = QHostAddress::LocalHost;
        Form->show();
    }
    TCanMarco& M() const { return Form->Marco(); }
    QString Estado() const { return M().LabelEstado->text(); }
    // The text alone does not tell an error from a notice, so the colour of the label decides.
    bool EstadoError() const {
        return M().LabelEstado->palette().color(QPalette::WindowText) == ColorEstado(4);
    }
    QStringList Lista() const {
        QStringList r;
        for (int i = 0; i < M().ListDevices->count(); ++i)
            r << M().ListDevices->item(i)->text();
        return r;
    }
    std::array<int, 3> Pot() const {
        return {Form->TPot[0]->value(), Form->TPot[1]->value(), Form->TPot[2]->value()};
    }
    std::array<int, 3> Lim() const {
        return {Form->TLim[0]->value(), Form->TLim[1]->value(), Form->TLim[2]->value()};
    }
    // Connected, dimmer 3 listed, selected and its values read.
    bool Leido() {
        // Polls for up to 300 x 10 ms, about 3 seconds, and stops as soon as the final status line
        // appears. It returns a bool because QVERIFY leaves just the function it stands in: the
        // test itself has to check the result in order to stop.
        Abre();
        for (int i = 0; i < 300 && Estado() != QStringLiteral("Values read from module 5003"); ++i)
            QTest::qWait(10);
        return Estado() == QStringLiteral("Values read from module 5003");
    }
    void Captura(const QString& nombre) const {
        // Pictures are written when QIVO_CAPTURAS names a folder; otherwise the call does nothing
        // and the test runs the same.
        const QString carpeta = qEnvironmentVariable("QIVO_CAPTURAS");
        if (!carpeta.isEmpty()) Form->grab().save(QDir(carpeta).filePath(nombre));
    }
};
} // namespace

class TstCanHalvex : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstalaAspecto(*qApp); }

    void sinDatosPideConectar() {
        Banco b;
        b.Abre({"x"}); // one argument is ignored, and there is no qivo.ini
        QCOMPARE(b.Estado(),
                 QStringLiteral("Write the CANBus controller data and press Connect (no qivo.ini found)"));
        QVERIFY(!b.EstadoError());
        QCOMPARE(b.M().LampServidor->Caption(), QStringLiteral("OFF"));
        QCOMPARE(b.M().BtnConectar->Caption(), QStringLiteral("Connect"));
        QVERIFY(!b.Form->TPot[0]->isEnabled());
        // Without a module the field is empty rather than "0", which would look like a value that
        // had been read.
        QCOMPARE(b.Form->EPot[0]->text(), QString());
        QCOMPARE(b.Form->size(), QSize(760, 528));
        b.Captura(QStringLiteral("canhalvex-desconectado.png"));
    }

    void conectaYLeeElPrimerDimmer() {
        Banco b;
        QVERIFY(b.Leido());
        QCOMPARE(b.M().LampServidor->Caption(), QStringLiteral("ON"));
        QCOMPARE(b.M().BtnConectar->Caption(), QStringLiteral("Disconnect"));
        QCOMPARE(b.M().EditHost->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(b.Lista(), QStringList{"5003"}); // the servo module is not listed
        // The node table holds both modules; the filter by type applies to the list, not to the
        // table.
        QCOMPARE(b.Form->Can()->Count(), 2);
        QCOMPARE(b.M().ListDevices->currentRow(), 0);
        const QList<QByteArray> ordenes = b.Pasarela.Ordenes();
        QCOMPARE(ordenes.size(), 1);
        // Byte by byte: 82 has 2 in its low two bits, the direction of a command; 00 03 is the
        // device, high byte first; 16 is type 22 in hexadecimal; 61 is the first data byte, the
        // read command.
        QCOMPARE(ordenes[0].mid(24, 5), QByteArray::fromHex("8200031661"));
        QCOMPARE(b.Pot(), (std::array<int, 3>{100, 120, 50}));
        QCOMPARE(b.Lim(), (std::array<int, 3>{200, 150, 100}));
        QCOMPARE(b.Form->EPot[1]->text(), QStringLiteral("120"));
        QCOMPARE(b.Form->ELim[2]->text(), QStringLiteral("100"));
        QCOMPARE(b.Form->Bar[0]->value(), 200);
        QVERIFY(b.Form->TPot[0]->isEnabled());

        // A second dimmer shows in the list; the picture is the connected window.
        b.Pasarela.Modulos.append(TModuloFalso{12, 22, 0, {}, {}});
        b.Pasarela.Anuncia(b.Pasarela.Modulos.last());
        QTRY_COMPARE_WITH_TIMEOUT(b.Lista(), (QStringList{"5003", "5012"}), 2000);
        QCOMPARE(b.Estado(), QStringLiteral("2 Halvex module(s) found"));
        // A module that arrives later must not take the selection away from the one being worked
        // on.
        QCOMPARE(b.M().ListDevices->currentRow(), 0);
        b.Captura(QStringLiteral("canhalvex-conectado.png"));

        // Clicking the second module selects and reads it.
        const QRect fila = b.M().ListDevices->visualItemRect(b.M().ListDevices->item(1));
        // The click goes to the viewport because that is the widget that receives a list's mouse
        // events, and visualItemRect gives its coordinates.
        QTest::mouseClick(b.M().ListDevices->viewport(), Qt::LeftButton, {}, fila.center());
        QCOMPARE(b.Form->Actual()->NDevice, quint16(12));
        QVERIFY(b.Pasarela.EsperaOrdenes(2));
        // The same read command with device 00 0c, which is 12.
        QCOMPARE(b.Pasarela.Ordenes()[1].mid(24, 5), QByteArray::fromHex("82000c1661"));
    }

    void limiteBajoLaPotenciaLaArrastra() {
        Banco b;
        QVERIFY(b.Leido());
        b.Form->TLim[1]->setValue(100); // channel B: power 120 above the new limit
        // The power slider follows at once, inside setValue, so no wait is needed before looking
        // at it.
        QCOMPARE(b.Form->TPot[1]->value(), 100);
        QCOMPARE(b.Form->EPot[1]->text(), QStringLiteral("100"));
        QCOMPARE(b.Form->ELim[1]->text(), QStringLiteral("100"));
        QVERIFY(b.Pasarela.EsperaOrdenes(2));
        // EsperaOrdenes stops at the second command. This extra time lets a third one arrive if
        // the two moved sliders had each sent their own, and the exact count below would then
        // fail.
        QTest::qWait(50);
        const QList<QByteArray> ordenes = b.Pasarela.Ordenes();
        QCOMPARE(ordenes.size(), 2);
        // After the command byte come the three limits and then the three powers: 200, 150, 100
        // with the second lowered to 100, and 100, 120, 50 with the second pulled down to 100.
        QCOMPARE(TPasarelaFalsa::DatosDe(ordenes[1]), (TCanDatos{0x60, 200, 100, 100, 100, 100, 50, 0}));
    }

    void potenciaNoPasaDelLimite() {
        Banco b;
        QVERIFY(b.Leido());
        b.Form->TPot[2]->setFocus();
        QTest::keyClick(b.Form->TPot[2], Qt::Key_End); // towards 255; the limit is 100
        QCOMPARE(b.Form->TPot[2]->value(), 100);
        QTest::keyClick(b.Form->TPot[0], Qt::Key_PageUp);
        // A page step is 12, so 100 becomes 112, still under this channel's limit of 200.
        QCOMPARE(b.Form->TPot[0]->value(), 112);
        // Three commands: the read on connecting and one for each slider moved.
        QVERIFY(b.Pasarela.EsperaOrdenes(3));
        const QList<QByteArray> ordenes = b.Pasarela.Ordenes();
        // Bytes 4 to 6 carry the powers, so byte 6 is the third channel and byte 4 the first.
        QCOMPARE(TPasarelaFalsa::DatosDe(ordenes[1])[6], quint8(100));
        QCOMPARE(TPasarelaFalsa::DatosDe(ordenes[2])[4], quint8(112));
    }

    void respuestasQueNoCambianNada() {
        Banco b;
        // Added before the window opens, so it is announced with the others and is a known dimmer,
        // just not the selected one.
        b.Pasarela.Modulos.append(TModuloFalso{9, 22, 0, {1, 1, 1}, {1, 1, 1}});
        QVERIFY(b.Leido());
        QCOMPARE(b.Form->Actual()->NDevice, quint16(3));
        // A copy, so the gateway's own module 3 keeps its values. If the window took this answer
        // its limits would turn to 5, and with the one from module 9 they would turn to 1.
        TModuloFalso otro = b.Pasarela.Modulos[0];
        otro.lim = {5, 5, 5};
        b.Pasarela.Valores(otro, 0x62);            // not a values answer
        b.Pasarela.Valores(b.Pasarela.Modulos[2]); // from the module that is not selected
        // Both frames need the event loop to be delivered; checking at once would pass without the
        // window having seen them.
        QTest::qWait(150);
        QCOMPARE(b.Lim(), (std::array<int, 3>{200, 150, 100}));
        QCOMPARE(b.Form->Bar[0]->value(), 200);
        QCOMPARE(b.Estado(), QStringLiteral("Values read from module 5003"));
    }

    void grabarYLeer() {
        Banco b;
        QVERIFY(b.Leido());
        QTest::mouseClick(b.Form->BtnGrabar, Qt::LeftButton);
        // Checked straight after the click, before the event loop runs again: the save is followed
        // by a read whose answer replaces this line.
        QCOMPARE(b.Estado(), QStringLiteral("Limits saved in module 5003"));
        // The read on connecting, the save and the read that follows it.
        QVERIFY(b.Pasarela.EsperaOrdenes(3));
        const QList<QByteArray> ordenes = b.Pasarela.Ordenes();
        QCOMPARE(TPasarelaFalsa::DatosDe(ordenes[1]), (TCanDatos{0x63, 200, 150, 100, 100, 120, 50, 0}));
        QCOMPARE(TPasarelaFalsa::DatosDe(ordenes[2])[0], quint8(0x61));
        QTRY_COMPARE_WITH_TIMEOUT(b.Estado(), QStringLiteral("Values read from module 5003"), 2000);
        QTest::mouseClick(b.Form->BtnLeer, Qt::LeftButton);
        // The answer cannot have arrived yet, because nothing has run the event loop since the
        // click.
        QCOMPARE(b.Estado(), QStringLiteral("Reading..."));
        QVERIFY(b.Pasarela.EsperaOrdenes(4));
    }

    void sinModuloNoSeEnviaNada() {
        Banco b(false);
        b.Abre();
        // Waits until the search has reached the gateway, so the window is connected and merely
        // lacks a module.
        QTRY_COMPARE_WITH_TIMEOUT(b.Pasarela.Broadcasts, 1, 2000);
        QCOMPARE(b.Estado(), QStringLiteral("Searching Halvex modules on net 0..."));
        QTest::mouseClick(b.Form->BtnLeer, Qt::LeftButton);
        QTest::mouseClick(b.Form->BtnGrabar, Qt::LeftButton);
        b.Form->TPot[0]->setValue(30); // disabled, but moved from code all the same
        // Leaves time for a command sent by mistake to arrive before checking that there are none.
        QTest::qWait(100);
        QVERIFY(b.Pasarela.Ordenes().isEmpty());
        QCOMPARE(b.Estado(), QStringLiteral("Searching Halvex modules on net 0..."));
    }

    void moduloPerdidoYDesconexion() {
        Banco b;
        QVERIFY(b.Leido());
        // The loop does not go back to the event loop between ticks, so no fresh announcement is
        // read here, and six ticks are enough for the module to count as lost.
        for (int i = 0; i < 6; ++i)
            b.Form->Can()->Tick();
        QCOMPARE(b.Lista(), QStringList());
        QCOMPARE(b.Estado(), QStringLiteral("Module 5003 lost"));
        QVERIFY(b.EstadoError());
        QVERIFY(!b.Form->TLim[0]->isEnabled());
        // Losing the module also empties the fields and bars, so old values are not taken for
        // current ones.
        QCOMPARE(b.Form->ELim[0]->text(), QString());
        QCOMPARE(b.Form->Bar[0]->value(), 0);

        QTest::mouseClick(b.M().BtnBuscar, Qt::LeftButton);
        QCOMPARE(b.Estado(), QStringLiteral("Searching Halvex modules..."));
        // The gateway still has the module and announces it again when the new search reaches it.
        QTRY_COMPARE_WITH_TIMEOUT(b.Lista(), QStringList{"5003"}, 2000);

        // The same button connects and disconnects; the connection is open here, so the click
        // closes it.
        QTest::mouseClick(b.M().BtnConectar, Qt::LeftButton);
        QCOMPARE(b.Estado(), QStringLiteral("Disconnected"));
        QVERIFY(!b.EstadoError());
        QCOMPARE(b.M().LampServidor->Caption(), QStringLiteral("OFF"));
        QCOMPARE(b.M().BtnConectar->Caption(), QStringLiteral("Connect"));
        QCOMPARE(b.Lista(), QStringList());
        QCOMPARE(b.Form->Bar[0]->value(), 0);
    }

    // Qt Test runs camposInvalidos once for each row. The first column is the object name of the
    // field to spoil, and the message must quote its text exactly as typed, blanks included.
    void camposInvalidos_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje");
        // One above 65535, the highest port number.
        QTest::newRow("server port") << "EditServidor"
                                     << "65536"
                                     << "Server port \"65536\" is not valid";
        QTest::newRow("controller port") << "EditPuerto"
                                         << " x "
                                         << "Controller port \" x \" is not valid";
        // One above the highest module code the message allows.
        QTest::newRow("module") << "EditRed"
                                << "256"
                                << "Module \"256\" is not valid (0 = all, or a module code 1..255)";
        // A host made of blanks counts as empty.
        QTest::newRow("host") << "EditHost"
                              << "  "
                              << "Controller IP is empty";
    }
    void camposInvalidos() {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        Banco b(false);
        b.Abre({"y"});
        // Every field gets a good value first and then one is overwritten, so each row holds a
        // single mistake and the message can only come from that field.
        b.M().EditHost->setText(QStringLiteral("127.0.0.1"));
        b.M().EditPuerto->setText(QString::number(b.Pasarela.Puerto()));
        b.M().EditServidor->setText(QString::number(b.Servidor));
        b.M().EditRed->setText(QStringLiteral("0"));
        b.Form->findChild<QLineEdit*>(campo)->setText(texto);
        QTest::mouseClick(b.M().BtnConectar, Qt::LeftButton);
        QCOMPARE(b.Estado(), mensaje);
        QVERIFY(b.EstadoError());
        QCOMPARE(b.M().LampServidor->Caption(), QStringLiteral("FAIL"));
        QCOMPARE(b.M().BtnConectar->Caption(), QStringLiteral("Connect"));
        QVERIFY(!b.Form->Conexion().Activo());
        if (campo == QLatin1String("EditServidor")) b.Captura(QStringLiteral("canhalvex-error.png"));
    }

    void puertoEnUso() {
        Banco b;
        QUdpSocket ocupa;
        // The port has to be taken before Abre, because showing the window is what tries to bind
        // it.
        QVERIFY(ocupa.bind(QHostAddress::LocalHost, b.Servidor));
        b.Abre();
        QCOMPARE(b.Estado(),
                 QStringLiteral("UDP port %1 is in use (QIVO with CANBus active? another CANBus tool?)")
                     .arg(b.Servidor));
        QVERIFY(b.EstadoError());
        QCOMPARE(b.M().LampServidor->Caption(), QStringLiteral("FAIL"));
        // The lamp is painted in its state's colours.
        const QImage img = b.M().LampServidor->grab().toImage();
        // A point near the corner, clear of the caption, shows the lamp's background.
        QCOMPARE(img.pixelColor(2, 2), kLamparas[4].Fondo);
        // Time for a broadcast to arrive, had one been sent in spite of the failed bind.
        QTest::qWait(50);
        QCOMPARE(b.Pasarela.Broadcasts, 0);
    }
};

QTEST_MAIN(TstCanHalvex)
#include "tst_canhalvex.moc"
