// The servo window against a gateway on loopback with servo modules (type 30)
// and one dimmer behind it.
#include "ServosFalsos.h"
#include "uCanTrelmont.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

namespace {
constexpr QColor clRevSi{0xF2, 0xB7, 0x05};
constexpr QColor clRevNo{0x24, 0x30, 0x42};
constexpr QColor clRevDes{0x1C, 0x23, 0x2B};

// Test bench with the fake gateway, the servo modules behind it and the window. Servos is built
// from Pasarela and hooks into it, so Pasarela has to be declared first, and the window is
// destroyed before both. The window's callbacks keep a pointer to the bench, which therefore must
// not move.
struct Banco {
    TPasarelaFalsa Pasarela;
    TServosFalsos Servos{Pasarela};
    quint16 Servidor = PuertoLibre();
    std::unique_ptr<TForm1> Form;
    QStringList Preguntas;
    QStringList Avisos;
    bool Respuesta = true;

    // Servo module 7 (limits and reverse flags stored) and dimmer 3.
    explicit Banco(bool conModulos = true) {
        if (!conModulos) return;
        Pasarela.Modulos = {TModuloFalso{3, 22, 0, {}, {}}, TModuloFalso{7, 30, 0, {}, {}}};
        TServoFalso& s = Servos.Modulos[7];
        for (int i = 0; i < 16; ++i) {
            s.ld[i] = quint16(50 + i);  // read back as 100 + 2i
            s.lu[i] = quint16(500 - i); // 1000 - 2i
        }
        s.re = 0x8005; // servos 1, 3 and 16
    }
    void Abre(QStringList args = {}) {
        // An empty folder given as the configuration path, so that no qivo.ini of the machine
        // running the test is picked up. It is deleted when Abre() ends.
        QTemporaryDir sinIni;
        if (args.isEmpty())
            args =
                QStringList{"127.0.0.1", QString::number(Pasarela.Puerto()), QString::number(Servidor), "0"};
        Form = std::make_unique<TForm1>(CargaConfigCan(sinIni.path(), args));
        Form->Conexion().DireccionLocal = QHostAddress::LocalHost;
        // The window's questions are answered at once with Respuesta and its notices are only
        // recorded, so a test runs unattended and can compare the texts afterwards.
        Form->Pregunta = [this](const QString& t) {
            Preguntas << t;
            return Respuesta;
        };
        Form->Informa = [this](const QString& t) { Avisos << t; };
        Form->show();
    }
    TCanMarco& M() const { return Form->Marco(); }
    QString Estado() const { return M().LabelEstado->text(); }
    bool EstadoError() const {
        return M().LabelEstado->palette().color(QPalette::WindowText) == ColorEstado(4);
    }
    QStringList Lista() const {
        QStringList r;
        for (int i = 0; i < M().ListDevices->count(); ++i)
            r << M().ListDevices->item(i)->text();
        return r;
    }
    QString Min(int n) const { return Form->EMin[n - 1]->text(); }
    QString Max(int n) const { return Form->EMax[n - 1]->text(); }
    // The colour a "REV" button is given (hover lightens what is painted).
    QColor ColorRev(int n) const {
        // A disabled button is reported as clRevDes without looking at its colour property, so it
        // takes Pintado() to prove what is really drawn.
        return Form->BRev[n - 1]->isEnabled() ? Form->BRev[n - 1]->Color() : clRevDes;
    }
    QColor Pintado(QWidget* w) const { return w->grab().toImage().pixelColor(3, 3); }
    TPanel* Boton(const char* nombre, int n) const {
        return Form->findChild<TPanel*>(QLatin1String(nombre) + QString::number(n));
    }
    // Data of the frames the tool sent to modules, from the index-th on.
    QList<TCanDatos> Ordenes(int desde = 0) const {
        QList<TCanDatos> r;
        const QList<QByteArray> todas = Pasarela.Ordenes();
        for (int i = desde; i < todas.size(); ++i)
            r << TPasarelaFalsa::DatosDe(todas[i]);
        return r;
    }
    // Waits until the tool's frames have reached the gateway and it is quiet.
    void Asienta(int n) {
        // n counts all frames since the gateway started, not just new ones: Leido() leaves two
        // there, so a test that causes two more waits for 4. The pause afterwards lets an
        // unexpected extra frame arrive, so that the comparison that follows can catch it.
        QVERIFY(Pasarela.EsperaOrdenes(n));
        QTest::qWait(40);
    }
    // Connected, module 7 selected and its six answers taken.
    bool Leido() {
        Abre();
        // Waits up to three seconds. 990 is the maximum of servo 6, 1000 - 2 * 5, and comes with
        // the fourth answer; the 30 ms after it leave time for the last two. Min(16), 100 + 2 * 15
        // = 130, proves that the third answer was taken too.
        for (int i = 0; i < 300 && Max(6) != QStringLiteral("990"); ++i)
            QTest::qWait(10);
        QTest::qWait(30);
        return Max(6) == QStringLiteral("990") && Min(16) == QStringLiteral("130");
    }
    void Captura(const QString& nombre) const {
        // Screenshots are written only when QIVO_CAPTURAS names a folder; without it this does
        // nothing.
        const QString carpeta = qEnvironmentVariable("QIVO_CAPTURAS");
        if (!carpeta.isEmpty()) Form->grab().save(QDir(carpeta).filePath(nombre));
    }
};
} // namespace

class TstCanTrelmont : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstalaAspecto(*qApp); }

    void ventanaSinConectar() {
        Banco b;
        // One argument is enough to keep Abre() from filling in the gateway's address, so the
        // window opens unconnected and waits for the button.
        b.Abre({"x"});
        QCOMPARE(b.Estado(),
                 QStringLiteral("Write the CANBus controller data and press Connect (no qivo.ini found)"));
        QCOMPARE(b.Form->size(), QSize(984, 488));
        QCOMPARE(b.Form->windowTitle(), QStringLiteral("CANBus Trelmont"));
        const auto zona = [&](const char* nombre) {
            return b.Form->findChild<QWidget*>(QLatin1String(nombre))->geometry();
        };
        QCOMPARE(zona("PanelCabecera"), QRect(0, 0, 984, 44));
        QCOMPARE(zona("PanelModulo"), QRect(394, 52, 170, 92));
        QCOMPARE(zona("PanelLimites"), QRect(572, 52, 404, 92));
        QCOMPARE(zona("PanelServos0"), QRect(8, 152, 480, 288));
        QCOMPARE(zona("PanelServos1"), QRect(496, 152, 480, 288));
        QCOMPARE(zona("PanelBotones"), QRect(0, 448, 984, 40));
        QCOMPARE(b.Form->BtnGrabar->Caption(), QStringLiteral("Save limits in module"));
        QCOMPARE(b.Form->BtnGrabar->Color(), clQivoAcento);

        // Sixteen rows 30 pixels apart, each wholly inside its group.
        for (int n = 1; n <= 16; ++n) {
            QSlider* t = b.Form->Track[n - 1];
            QWidget* grupo = t->parentWidget();
            QCOMPARE(grupo->objectName(), QStringLiteral("PanelServos%1").arg(n <= 8 ? 0 : 1));
            QCOMPARE(t->y(), 42 + ((n - 1) % 8) * 30);
            QCOMPARE(t->width(), 170);
            QCOMPARE(t->maximum(), 1023);
            QCOMPARE(t->pageStep(), 51);
            QCOMPARE(t->property("tag").toInt(), n);
            QVERIFY(!t->isEnabled());
            // Just the direct children are checked, because geometry() is relative to the parent
            // and could not be compared with the group's rectangle for anything nested deeper.
            for (QWidget* w : grupo->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                QVERIFY2(grupo->rect().contains(w->geometry()), qPrintable(w->objectName()));
            QCOMPARE(b.Form->EMin[n - 1]->text(), QString());
            QVERIFY(b.Form->EPos[n - 1]->isReadOnly());
            QCOMPARE(b.Boton("BtnMin", n)->Caption(), QStringLiteral("Set"));
            QCOMPARE(b.Boton("BtnMax", n)->property("tag").toInt(), n);
            QCOMPARE(b.Form->BRev[n - 1]->Caption(), QStringLiteral("REV"));
            QVERIFY(!b.Form->BRev[n - 1]->isEnabled());
            QCOMPARE(b.Pintado(b.Form->BRev[n - 1]), clRevDes);
        }
        const QLabel* etiqueta = nullptr;
        for (QLabel* l : b.Form->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("SERVO 16")) etiqueta = l;
        QVERIFY(etiqueta);
        QVERIFY(etiqueta->fontMetrics().horizontalAdvance(etiqueta->text()) <= etiqueta->width());
        b.Captura(QStringLiteral("cantrelmont-desconectado.png"));
    }

    void conectaYLeeLosLimites() {
        Banco b;
        QVERIFY(b.Leido());
        QCOMPARE(b.Lista(), QStringList{"5007"}); // the dimmer is not listed
        QCOMPARE(b.Estado(), QStringLiteral("Limits read from module 5007"));
        // Command 4, then the read; nothing else.
        QCOMPARE(b.Pasarela.Ordenes()[0].mid(24, 5), QByteArray::fromHex("8200071e04"));
        QCOMPARE(b.Ordenes(), (QList<TCanDatos>{{4, 0, 0, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0, 0, 0}}));
        // The fake keeps halves, 50 + i and 500 - i, and the window shows them doubled, so servo
        // 16 reads 130 and 970. The answers carry no positions, so those stay at 0.
        for (int n = 1; n <= 16; ++n) {
            QCOMPARE(b.Min(n), QString::number(100 + 2 * (n - 1)));
            QCOMPARE(b.Max(n), QString::number(1000 - 2 * (n - 1)));
            QCOMPARE(b.Form->EPos[n - 1]->text(), QStringLiteral("0"));
            QVERIFY(b.Form->Track[n - 1]->isEnabled());
            QCOMPARE(b.ColorRev(n), (n == 1 || n == 3 || n == 16) ? clRevSi : clRevNo);
        }
        QCOMPARE(b.Pintado(b.Form->BRev[0]), clRevSi);
        QCOMPARE(b.Pintado(b.Form->BRev[1]), clRevNo);
        QCOMPARE(b.Form->BRev[0]->FontColor(), QColor(0x10, 0x15, 0x18));
        QCOMPARE(b.Form->BRev[1]->FontColor(), QColor(0xE6, 0xED, 0xF5));
        b.Captura(QStringLiteral("cantrelmont-conectado.png"));
    }

    void deslizadoresMuevenLosServos() {
        Banco b;
        QVERIFY(b.Leido());
        b.Form->Track[8]->setValue(1023);
        b.Form->Track[0]->setValue(513);
        QCOMPARE(b.Form->EPos[8]->text(), QStringLiteral("1023"));
        b.Asienta(4);
        // 1023 is sent as 511, which is 0xFF plus the high bit, in bit 2 of D1 as servo 9 is the
        // third of its group. 513 is sent as 256: the high bit is set and the low byte is 0. The
        // frames follow the order of the moves, not that of the groups.
        QCOMPARE(b.Ordenes(2),
                 (QList<TCanDatos>{{7, 0x04, 0, 0, 0xFF, 0, 0, 0}, {0, 0x01, 0, 0, 0, 0, 0, 0}}));

        // Keys move the slider like a person would; the frame holds the group.
        b.Form->Track[1]->setFocus();
        // A page is 51, halved to 25 in D3. D1 is still 0x01 because servo 1 stays at 513 and its
        // high bit goes along in each frame of the group.
        QTest::keyClick(b.Form->Track[1], Qt::Key_PageUp);
        QCOMPARE(b.Form->EPos[1]->text(), QStringLiteral("51"));
        b.Asienta(5);
        QCOMPARE(b.Ordenes(4), (QList<TCanDatos>{{0, 0x01, 0, 25, 0, 0, 0, 0}}));
    }

    void fijaMinimoYMaximo() {
        Banco b;
        QVERIFY(b.Leido());
        b.Form->Track[0]->setValue(700);
        QTest::mouseClick(b.Boton("BtnMin", 1), Qt::LeftButton);
        QCOMPARE(b.Min(1), QStringLiteral("700"));
        b.Asienta(6);
        // Frame 2 is the slider's own position frame, so the limits start at 3. All three groups
        // are sent although one servo changed: 700 is halved to 350, which is 256 + 94, and 51 to
        // 55 are the halves read before for servos 2 to 6.
        const QList<TCanDatos> min = b.Ordenes(3);
        QCOMPARE(min.size(), 3);
        QCOMPARE(min[0], (TCanDatos{1, 0x01, 94, 51, 52, 53, 54, 55}));
        QCOMPARE(min[1][0], quint8(2));
        QCOMPARE(min[2][0], quint8(9));
        QCOMPARE(b.Servos.Modulos[7].ld[0], quint16(350));

        b.Form->Track[15]->setValue(20);
        QTest::mouseClick(b.Boton("BtnMax", 16), Qt::LeftButton);
        QCOMPARE(b.Max(16), QStringLiteral("20"));
        b.Asienta(10);
        QCOMPARE(b.Ordenes(7).size(), 3);
        // Servos 13 to 15 keep 488, 487 and 486, each with its high bit, which makes D1 0x07.
        // Servo 16 gets 20 / 2 = 10 without one. This maximum is below the minimum of 130 and is
        // still taken as set.
        QCOMPARE(b.Ordenes(7)[2], (TCanDatos{12, 0x07, 0xE8, 0xE7, 0xE6, 10, 0, 0}));
        QCOMPARE(b.Min(16), QStringLiteral("130")); // the other limit is untouched
    }

    void reversa() {
        Banco b;
        QVERIFY(b.Leido());
        QTest::mouseClick(b.Form->BRev[0], Qt::LeftButton); // off
        QTest::mouseClick(b.Form->BRev[8], Qt::LeftButton); // on
        QCOMPARE(b.ColorRev(1), clRevNo);
        QCOMPARE(b.ColorRev(9), clRevSi);
        b.Asienta(4);
        // Each click sends all sixteen flags, low byte first: 0x8005 without servo 1 is 0x8004,
        // and servo 9 then adds bit 8, giving 0x8104.
        QCOMPARE(b.Ordenes(2),
                 (QList<TCanDatos>{{6, 0x04, 0x80, 0, 0, 0, 0, 0}, {6, 0x04, 0x81, 0, 0, 0, 0, 0}}));
        QCOMPARE(b.Servos.Modulos[7].re, quint16(0x8104));
    }

    void copiaLimitesDelServo1() {
        Banco b;
        QVERIFY(b.Leido());
        QElapsedTimer reloj;
        // The click is handled before mouseClick() returns, so the time measured covers the
        // sending of all six frames.
        reloj.start();
        QTest::mouseClick(b.Form->BtnCopiar, Qt::LeftButton);
        // Six frames, each followed by the bus's 2 ms pause.
        QVERIFY(reloj.elapsed() >= 12);
        QCOMPARE(
            b.Estado(),
            QStringLiteral("Limits of servo 1 copied to all (press \"Save limits in module\" to keep them)"));
        for (int n = 1; n <= 16; ++n) {
            QCOMPARE(b.Min(n), QStringLiteral("100"));
            QCOMPARE(b.Max(n), QStringLiteral("1000"));
        }
        QCOMPARE(b.ColorRev(2), clRevNo); // reverse flags are not copied
        QCOMPARE(b.ColorRev(3), clRevSi);
        b.Asienta(8);
        QList<quint8> ordenes;
        for (const TCanDatos& D : b.Ordenes(2))
            ordenes << D[0];
        QCOMPARE(ordenes, (QList<quint8>{1, 2, 9, 10, 11, 12}));
        // 1000 is sent as 500, 0xF4 plus the high bit, for the four servos of the last group,
        // hence 0x0F in D1.
        QCOMPARE(b.Ordenes(2)[5], (TCanDatos{12, 0x0F, 0xF4, 0xF4, 0xF4, 0xF4, 0, 0}));
        QCOMPARE(b.Servos.Modulos[7].Grabados, 0);
    }

    void leerYGrabar() {
        Banco b;
        QVERIFY(b.Leido());
        // Changed behind the window's back, so a later 200 for servo 5 can only come from a new
        // read.
        b.Servos.Modulos[7].lu[4] = 100;
        b.Respuesta = false;
        QTest::mouseClick(b.Form->BtnLeer, Qt::LeftButton);
        QCOMPARE(b.Preguntas, QStringList{"Read the limits stored in the module?"});
        QTest::qWait(50);
        QCOMPARE(b.Ordenes().size(), 2);

        b.Respuesta = true;
        QTest::mouseClick(b.Form->BtnLeer, Qt::LeftButton);
        QCOMPARE(b.Estado(), QStringLiteral("Reading limits..."));
        QTRY_COMPARE_WITH_TIMEOUT(b.Max(5), QStringLiteral("200"), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(b.Estado(), QStringLiteral("Limits read from module 5007"), 2000);
        QCOMPARE(b.Servos.Modulos[7].Lecturas, 2);

        QTest::mouseClick(b.Form->BtnGrabar, Qt::LeftButton);
        QCOMPARE(b.Estado(), QStringLiteral("Limits saved in module 5007"));
        QCOMPARE(b.Avisos, QStringList{"Limits saved in the module"});
        b.Asienta(4);
        // Orders 0 and 1 come from connecting and 2 from the Read button, so the button sends the
        // read command without a command 4 before it; the save is order 3.
        QCOMPARE(b.Ordenes(3), (QList<TCanDatos>{{5, 0, 0, 0, 0, 0, 0, 0}}));
        QCOMPARE(b.Servos.Modulos[7].Grabados, 1);
    }

    // The module goes while the question is open: "Yes" then reads nothing.
    void moduloPerdidoDuranteLaPregunta() {
        Banco b;
        QVERIFY(b.Leido());
        b.Form->Pregunta = [&](const QString&) {
            // Six ticks without an answer in between make the window drop the module, here from
            // within the question, before the click handler gets its reply.
            for (int i = 0; i < 6; ++i)
                b.Form->Can()->Tick();
            return true;
        };
        QTest::mouseClick(b.Form->BtnLeer, Qt::LeftButton);
        QCOMPARE(b.Estado(), QStringLiteral("Module 5007 lost"));
        QTest::qWait(50);
        QCOMPARE(b.Ordenes().size(), 2);
    }

    void otroModuloEmpiezaDeCero() {
        Banco b;
        // Added before Leido(), which connects and searches, so the module is found in the same
        // search. Being mute, module 8 leaves the window at its default limits, and any other
        // value would have leaked over from module 7.
        b.Pasarela.Modulos.append(TModuloFalso{8, 30, 0, {}, {}});
        b.Servos.Modulos[8].Mudo = true;
        QVERIFY(b.Leido());
        QCOMPARE(b.Lista(), (QStringList{"5007", "5008"}));
        b.Form->Track[3]->setValue(400);

        const auto elige = [&](int fila) {
            const QRect r = b.M().ListDevices->visualItemRect(b.M().ListDevices->item(fila));
            QTest::mouseClick(b.M().ListDevices->viewport(), Qt::LeftButton, {}, r.center());
        };
        elige(1);
        QCOMPARE(b.Form->Actual()->NDevice, quint16(8));
        for (int n = 1; n <= 16; ++n) {
            QCOMPARE(b.Min(n), QStringLiteral("0"));
            QCOMPARE(b.Max(n), QStringLiteral("1023"));
            QCOMPARE(b.ColorRev(n), clRevNo);
        }
        QTest::mouseClick(b.Form->BRev[4], Qt::LeftButton);

        // Back to module 7: its slider and limits start over, its reverse flags
        // stay, until its answers come.
        elige(0);
        // Compared straight after the click, before the answers are processed: the position and
        // limits were dropped on leaving the module, the reverse flags were not.
        QCOMPARE(b.Form->Track[3]->value(), 0);
        QCOMPARE(b.Min(1), QStringLiteral("0"));
        QCOMPARE(b.ColorRev(3), clRevSi);
        QTRY_COMPARE_WITH_TIMEOUT(b.Min(1), QStringLiteral("100"), 2000);

        // And module 8 keeps the flag set on it.
        elige(1);
        QCOMPARE(b.ColorRev(5), clRevSi);
        QCOMPARE(b.Max(5), QStringLiteral("1023"));
        // Two selections of module 8 make two read commands, even though it never answers.
        QTRY_COMPARE_WITH_TIMEOUT(b.Servos.Modulos[8].Lecturas, 2, 2000);
    }

    void respuestasIgnoradas() {
        Banco b;
        b.Pasarela.Modulos.append(TModuloFalso{8, 30, 0, {}, {}});
        QVERIFY(b.Leido());
        const auto envia = [&](quint16 ndevice, const TCanDatos& D) {
            b.Pasarela.Envia(TPasarelaFalsa::Frame(CanDirDatos, ndevice, 30, D));
        };
        // A marker in place of the status, so a frame that is wrongly taken would show even if it
        // changed no limit.
        b.M().LabelEstado->setText(QStringLiteral("-"));
        envia(7, {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        envia(7, {7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        envia(8, {1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}); // not the selected module
        QTest::qWait(150);
        QCOMPARE(b.Min(1), QStringLiteral("100"));
        QCOMPARE(b.Estado(), QStringLiteral("-"));
        // 0xFF with its high bit is 511, shown as 1022. Servo 2 has zeros in the same frame and
        // drops to 0, so once Max(1) has changed Max(2) can be compared without waiting.
        envia(7, {4, 0x01, 0xFF, 0, 0, 0, 0, 0});
        QTRY_COMPARE_WITH_TIMEOUT(b.Max(1), QStringLiteral("1022"), 2000);
        QCOMPARE(b.Max(2), QStringLiteral("0"));
        // The flags are replaced as a whole: 0x8001 leaves servos 1 and 16 on and clears servo 3.
        envia(7, {3, 0, 0, 0, 0, 0, 0x01, 0x80});
        QTRY_COMPARE_WITH_TIMEOUT(b.ColorRev(3), clRevNo, 2000);
        QCOMPARE(b.ColorRev(1), clRevSi);
        QCOMPARE(b.ColorRev(16), clRevSi);
    }

    void sinModuloNoSeEnviaNada() {
        Banco b(false);
        b.Abre();
        // The broadcast shows that the window is connected and searching; otherwise the silence
        // checked below would prove nothing.
        QTRY_COMPARE_WITH_TIMEOUT(b.Pasarela.Broadcasts, 1, 2000);
        QCOMPARE(b.Estado(), QStringLiteral("Searching Trelmont modules on net 0..."));
        for (int n : {1, 9, 16}) {
            QTest::mouseClick(b.Boton("BtnMin", n), Qt::LeftButton);
            QTest::mouseClick(b.Boton("BtnMax", n), Qt::LeftButton);
            QTest::mouseClick(b.Form->BRev[n - 1], Qt::LeftButton);
            b.Form->Track[n - 1]->setValue(300); // disabled, but moved from code all the same
        }
        QTest::mouseClick(b.Form->BtnCopiar, Qt::LeftButton);
        QTest::mouseClick(b.Form->BtnLeer, Qt::LeftButton);
        QTest::mouseClick(b.Form->BtnGrabar, Qt::LeftButton);
        QTest::qWait(100);
        QVERIFY(b.Pasarela.Ordenes().isEmpty());
        QVERIFY(b.Preguntas.isEmpty());
        QVERIFY(b.Avisos.isEmpty());
        QCOMPARE(b.Estado(), QStringLiteral("Searching Trelmont modules on net 0..."));
        QCOMPARE(b.Form->EPos[0]->text(), QString());
        QCOMPARE(b.ColorRev(1), clRevDes);
    }

    void moduloPerdido() {
        Banco b;
        QVERIFY(b.Leido());
        for (int i = 0; i < 6; ++i)
            b.Form->Can()->Tick();
        QCOMPARE(b.Lista(), QStringList());
        QCOMPARE(b.Estado(), QStringLiteral("Module 5007 lost"));
        QVERIFY(b.EstadoError());
        QVERIFY(!b.Form->Track[0]->isEnabled());
        QCOMPARE(b.Min(1), QString());
        QCOMPARE(b.ColorRev(1), clRevDes);

        // The fake gateway still has the module, so a new search finds it and the limits are read
        // again.
        QTest::mouseClick(b.M().BtnBuscar, Qt::LeftButton);
        QCOMPARE(b.Estado(), QStringLiteral("Searching Trelmont modules..."));
        QTRY_COMPARE_WITH_TIMEOUT(b.Estado(), QStringLiteral("Limits read from module 5007"), 2000);
        QCOMPARE(b.Lista(), QStringList{"5007"});
    }

    // Last, as it changes the language: the window in Spanish, connected, with nothing cut.
    void enEspanol() {
        QVERIFY(InstalaTraducciones(*qApp, QStringLiteral("es")));
        // Restores English even when a failed check leaves the test early. Declared before the
        // bench, so it runs after the window has been destroyed.
        const auto ingles = qScopeGuard([] { InstalaTraducciones(*qApp, QStringLiteral("en")); });
        Banco b;
        QVERIFY(b.Leido());
        QCOMPARE(b.Estado(), QStringLiteral("Límites leídos del módulo 5007"));
        QCOMPARE(b.Form->BtnGrabar->Caption(), QStringLiteral("Guardar límites en el módulo"));
        QCOMPARE(b.Boton("BtnMin", 16)->Caption(), QStringLiteral("Fijar"));
        QCOMPARE(b.Form->BRev[0]->Caption(), QStringLiteral("INV"));
        QCOMPARE(TextosRecortados(b.Form.get(), {QStringLiteral("LabelEstado")}).join(QStringLiteral(", ")),
                 QString());
        b.Captura(QStringLiteral("cantrelmont-es.png"));
    }
};

// QTEST_MAIN creates a QApplication, which widgets need; the moc file is included because the
// class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TstCanTrelmont)
#include "tst_cantrelmont.moc"
