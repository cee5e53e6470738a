// The USB dimmer window against the fake HID controller.
#include "uUsbDim.h"
#include "uUsbHidFalso.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <QScopeGuard>
#include <QTest>

namespace {
// Drives the real dimmer window through a fake controller, so a test can plug cards in, send their
// reports and look at the bytes written back. Each test builds its own Banco, opens the window,
// which starts the first search, and then compares status line, lamp, sliders and written reports.
// A card chosen in the list is sent a read order, and its sliders stay disabled until a long
// enough values report arrives. The constant is that read order as written: a leading zero byte,
// 0x61 and zeros up to 65 bytes, with an explicit length because the text starts with a NUL.
const QByteArray Leer = QByteArray("\x00\x61", 2) + QByteArray(63, '\0');

// Ctl has to stay declared before Form, whose initializer uses it. The form receives ownership
// through the unique_ptr, so Ctl is a plain pointer that must not be deleted here nor used once
// Form is gone.
struct Banco {
    THidFalso* Ctl = new THidFalso;
    std::unique_ptr<TForm1> Form = std::make_unique<TForm1>(std::unique_ptr<THidControlador>(Ctl));

    // Showing the window triggers the first search, so cards plugged in before this call are found
    // by it, and later ones arrive as plug events.
    void Abre() {
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    }
    THidFalsoDispositivo* Enchufa(int n) { return Ctl->Enchufa(InfoTarjeta(n)); }
    QString Estado() const { return Form->Pie.LabelEstado->text(); }
    // An error is told from a normal message by the label's text colour alone, so tests check it
    // apart from the wording.
    bool EstadoError() const {
        return Form->Pie.LabelEstado->palette().color(QPalette::WindowText) == ColorEstado(4);
    }
    QStringList Lista() const {
        QStringList r;
        for (int i = 0; i < Form->ListDevices->count(); ++i)
            r << Form->ListDevices->item(i)->text();
        return r;
    }
    std::array<int, 3> Pot() const {
        return {Form->TPot[0]->value(), Form->TPot[1]->value(), Form->TPot[2]->value()};
    }
    std::array<int, 3> Lim() const {
        return {Form->TLim[0]->value(), Form->TLim[1]->value(), Form->TLim[2]->value()};
    }
    // The card's values report: limits, then powers of A, B, C.
    static void Valores(THidFalsoDispositivo* dev, std::array<int, 3> lim, std::array<int, 3> pot,
                        int largo = 64) {
        QByteArray d(largo, '\0');
        for (int c = 0; c < 3; ++c) {
            if (c + 1 < largo) d[c + 1] = char(lim[size_t(c)]);
            if (c + 4 < largo) d[c + 4] = char(pot[size_t(c)]);
        }
        dev->Envia(0, d);
    }
    // The payload bytes of every report written to the card.
    static QList<QByteArray> Payloads(const THidFalsoDispositivo* dev, int largo = 8) {
        QList<QByteArray> r;
        for (const QByteArray& e : dev->Escritos)
            r << e.mid(1, largo);
        return r;
    }
    // Saves a picture of the window only when the environment variable names a folder; otherwise
    // it does nothing and the tests run the same.
    void Captura(const QString& nombre) const {
        const QString carpeta = qEnvironmentVariable("QIVO_CAPTURAS");
        if (!carpeta.isEmpty()) Form->grab().save(QDir(carpeta).filePath(nombre));
    }
    void Clic(int fila) const {
        QListWidget* l = Form->ListDevices;
        // The click goes to the viewport because visualItemRect gives its coordinates relative to
        // it, not to the list widget.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(fila)).center());
    }
};
} // namespace

class TstUsbHalvex : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests, so the look is in place before any window is built.
    void initTestCase() { InstalaAspecto(*qApp); }

    void sinTarjeta() {
        Banco b;
        QCOMPARE(b.Form->LampUsb->Caption(), QStringLiteral("OFF")); // before the first search
        b.Abre();
        // Showing the window makes exactly one search.
        QCOMPARE(b.Ctl->Enumeraciones, 1);
        QCOMPARE(b.Estado(),
                 QStringLiteral("No USB Halvex card connected (plug it in: it appears by itself)"));
        QVERIFY(!b.EstadoError());
        QCOMPARE(b.Form->LampUsb->Caption(), QStringLiteral("WAIT"));
        QCOMPARE(b.Form->size(), QSize(760, 528));
        QCOMPARE(b.Form->windowTitle(), QStringLiteral("USB Halvex"));
        QVERIFY(!b.Form->TPot[0]->isEnabled());
        QCOMPARE(b.Form->EPot[0]->text(), QString());
        // Nothing to read or save.
        QTest::mouseClick(b.Form->BtnLeer, Qt::LeftButton);
        QTest::mouseClick(b.Form->BtnGrabar, Qt::LeftButton);
        QCOMPARE(b.Estado(),
                 QStringLiteral("No USB Halvex card connected (plug it in: it appears by itself)"));
        b.Captura(QStringLiteral("usbhalvex-sin-tarjeta.png"));
    }

    void tarjetaPresenteAlEmpezar() {
        Banco b;
        THidFalsoDispositivo* dev = b.Enchufa(3);
        QVERIFY(dev->Escritos.isEmpty()); // nothing is used before the window shows
        b.Abre();
        QCOMPARE(b.Lista(), QStringList{"3"});
        QCOMPARE(b.Form->Actual(), b.Form->Usb()->GetNodo(0));
        QCOMPARE(b.Form->ListDevices->currentRow(), 0);
        // Selecting the card found at the start sends one read order and nothing else.
        QCOMPARE(dev->Escritos, QList<QByteArray>{Leer});
        QCOMPARE(b.Estado(), QStringLiteral("1 USB Halvex card(s) found"));
        QCOMPARE(b.Form->LampUsb->Caption(), QStringLiteral("ON"));
    }

    void leeYLimitaLaPotencia() {
        Banco b;
        b.Abre();
        THidFalsoDispositivo* dev = b.Enchufa(3);
        QCOMPARE(b.Lista(), QStringList{"3"});
        QCOMPARE(b.Form->LampUsb->Caption(), QStringLiteral("ON"));
        QCOMPARE(dev->Escritos, QList<QByteArray>{Leer});
        // Sliders stay disabled, and moving them sends nothing, until the card answered.
        QVERIFY(!b.Form->TPot[0]->isEnabled());
        b.Form->TPot[0]->setValue(30);
        b.Valores(dev, {1, 2, 3}, {1, 1, 1}, 6); // 6 data bytes: not a values report
        QVERIFY(!b.Form->TPot[0]->isEnabled());
        QCOMPARE(dev->Escritos.size(), 1);

        // A's power of 180 exceeds its limit of 100 and is shown as 100; B and C are within their
        // limits and stay at 120 and 10.
        b.Valores(dev, {100, 150, 90}, {180, 120, 10});
        QCOMPARE(b.Estado(), QStringLiteral("Values read from card 3"));
        QVERIFY(b.Form->TPot[0]->isEnabled());
        QCOMPARE(b.Pot(), (std::array<int, 3>{100, 120, 10})); // power 180 above limit 100
        QCOMPARE(b.Lim(), (std::array<int, 3>{100, 150, 90}));
        QCOMPARE(b.Form->EPot[0]->text(), QStringLiteral("100"));
        QCOMPARE(b.Form->ELim[1]->text(), QStringLiteral("150"));
        QCOMPARE(b.Form->Bar[0]->value(), 100);
        QCOMPARE(dev->Escritos.size(), 1); // showing the values sends nothing

        // Only the first answer says so; a later one still updates.
        QTest::mouseClick(b.Form->BtnLeer, Qt::LeftButton);
        QCOMPARE(b.Estado(), QStringLiteral("Reading..."));
        b.Valores(dev, {100, 150, 80}, {50, 120, 10});
        QCOMPARE(b.Estado(), QStringLiteral("Reading..."));
        QCOMPARE(b.Pot()[0], 50);
        // The bar follows the limit, not the power: C now has limit 80 and power 10.
        QCOMPARE(b.Form->Bar[2]->value(), 80);
    }

    void deslizadores() {
        Banco b;
        b.Abre();
        THidFalsoDispositivo* dev = b.Enchufa(3);
        b.Valores(dev, {200, 150, 100}, {100, 120, 50});
        // Lowering the limit pulls the power from 120 down to 100. Both sliders move, yet a single
        // report goes out, already carrying both new values.
        b.Form->TLim[1]->setValue(100); // channel B: power 120 above the new limit
        QCOMPARE(b.Form->TPot[1]->value(), 100);
        QCOMPARE(b.Form->EPot[1]->text(), QStringLiteral("100"));
        b.Form->TPot[2]->setFocus();
        // End jumps to the slider's maximum, so stopping at 100 shows that the power can't be
        // dragged past its channel's limit.
        QTest::keyClick(b.Form->TPot[2], Qt::Key_End); // the limit is 100
        QCOMPARE(b.Form->TPot[2]->value(), 100);
        // mid(1) skips the read order sent on plugging in. The first report has limits 200, 100,
        // 100 and powers 100, 100, 50; the second differs in C's power, 0x32 to 0x64.
        QCOMPARE(b.Payloads(dev).mid(1), (QList<QByteArray>{QByteArray::fromHex("62c8646464643200"),
                                                            QByteArray::fromHex("62c8646464646400")}));
    }

    void grabar() {
        Banco b;
        b.Abre();
        THidFalsoDispositivo* dev = b.Enchufa(3);
        // Before the card answered: nothing saved, nothing sent.
        QTest::mouseClick(b.Form->BtnGrabar, Qt::LeftButton);
        QCOMPARE(b.Estado(), QStringLiteral("Read the values from the card first"));
        QVERIFY(b.EstadoError());
        // The one report is the read order from plugging in; the refused save added none.
        QCOMPARE(dev->Escritos.size(), 1);

        b.Valores(dev, {200, 150, 100}, {100, 120, 50});
        QTest::mouseClick(b.Form->BtnGrabar, Qt::LeftButton);
        QCOMPARE(b.Estado(), QStringLiteral("Limits saved in card 3"));
        QVERIFY(!b.EstadoError());
        // Saving sends order 63 with the current limits and powers, then a read order. The status
        // keeps the saved message instead of changing to the reading one.
        QCOMPARE(b.Payloads(dev).mid(1), (QList<QByteArray>{QByteArray::fromHex("63c8966464783200"),
                                                            QByteArray::fromHex("6100000000000000")}));
    }

    void dosTarjetas() {
        Banco b;
        THidFalsoDispositivo* uno = b.Enchufa(2);
        THidFalsoDispositivo* dos = b.Enchufa(5);
        b.Abre();
        QCOMPARE(b.Lista(), (QStringList{"2", "5"}));
        QCOMPARE(b.Estado(), QStringLiteral("2 USB Halvex card(s) found"));
        QCOMPARE(b.Form->Actual()->Device, 2);
        // With two cards present the first is selected, and the other is not written to until it
        // is chosen.
        QVERIFY(dos->Escritos.isEmpty());
        b.Valores(uno, {200, 150, 100}, {100, 120, 50});
        b.Captura(QStringLiteral("usbhalvex-dos-tarjetas.png"));

        b.Clic(1);
        QCOMPARE(b.Form->Actual()->Device, 5);
        QCOMPARE(dos->Escritos, QList<QByteArray>{Leer});
        QVERIFY(!b.Form->TPot[0]->isEnabled()); // not read yet
        QCOMPARE(b.Form->Bar[0]->value(), 0);
        b.Valores(uno, {9, 9, 9}, {9, 9, 9}); // the card that is not selected: ignored
        QVERIFY(!b.Form->TPot[0]->isEnabled());
        b.Valores(dos, {50, 60, 70}, {5, 6, 7});
        QCOMPARE(b.Estado(), QStringLiteral("Values read from card 5"));
        QCOMPARE(b.Lim(), (std::array<int, 3>{50, 60, 70}));

        // Back to the first: its values are kept, and it is read again.
        b.Clic(0);
        // These limits show before the card has answered the new read order, so they come from
        // what was kept for it, not from a fresh report.
        QCOMPARE(b.Lim(), (std::array<int, 3>{200, 150, 100}));
        // One read order from the first selection and one from coming back.
        QCOMPARE(uno->Escritos.size(), 2);
    }

    void desenchufes() {
        Banco b;
        b.Abre();
        b.Enchufa(2);
        THidFalsoDispositivo* dos = b.Enchufa(5);
        // Card 2 was selected on arrival, so the click makes card 5 the current one, in row 1.
        b.Clic(1);
        b.Valores(dos, {50, 60, 70}, {5, 6, 7});

        b.Ctl->Desenchufa(QStringLiteral("/dev/hidraw2")); // not the selected one
        QCOMPARE(b.Lista(), QStringList{"5"});
        QCOMPARE(b.Form->Actual()->Device, 5);
        // Removing row 0 moves the selected card from row 1 to row 0; the selection has to follow
        // the card, not the row number.
        QCOMPARE(b.Form->ListDevices->currentRow(), 0);

        b.Ctl->Desenchufa(QStringLiteral("/dev/hidraw5"));
        QCOMPARE(b.Estado(), QStringLiteral("Card 5 unplugged"));
        QVERIFY(b.EstadoError());
        // No card may stay current after its unplugging: the sliders, texts and bars are all reset
        // with it.
        QVERIFY(!b.Form->Actual());
        QVERIFY(b.Lista().isEmpty());
        QVERIFY(!b.Form->TPot[0]->isEnabled());
        QCOMPARE(b.Form->EPot[0]->text(), QString());
        QCOMPARE(b.Form->Bar[1]->value(), 0);
        QCOMPARE(b.Form->LampUsb->Caption(), QStringLiteral("WAIT"));

        // Plugged in again: a new card, selected and read afresh.
        THidFalsoDispositivo* otra = b.Enchufa(5);
        QCOMPARE(b.Form->Actual()->Device, 5);
        QVERIFY(!b.Form->TPot[0]->isEnabled());
        QCOMPARE(otra->Escritos, QList<QByteArray>{Leer});
    }

    // A limit of 30 is 8 pixels of bar: the bar has to be painted again.
    void barraPequenaSeRepinta() {
        Banco b;
        b.Abre();
        THidFalsoDispositivo* dev = b.Enchufa(3);
        QProgressBar* bar = b.Form->Bar[2];
        // Lets paints still pending from opening the window finish before counting starts;
        // otherwise one of them could pass for the repaint under test.
        QTest::qWait(20);
        int pintadas = 0;
        struct Contador : QObject {
            int* n;
            explicit Contador(int* n) : n(n) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) ++*n;
                // Returning false passes the event on, so the bar still paints itself while being
                // counted.
                return false;
            }
        } contador(&pintadas);
        bar->installEventFilter(&contador);
        b.Valores(dev, {200, 150, 30}, {0, 0, 0});
        QCOMPARE(bar->value(), 30);
        // Paint events come through the event loop after the value has changed, so the check
        // retries instead of looking once.
        QTRY_VERIFY(pintadas > 0);
        bar->removeEventFilter(&contador);
    }

    void sinPermiso() {
        Banco b;
        // Has to be set before plugging in, as it applies to cards added from then on.
        b.Ctl->DenegarNuevos = true;
        b.Enchufa(4);
        b.Abre();
        // A card that may not be opened is still listed, so the status can name it and the rules
        // file that concerns it.
        QCOMPARE(b.Lista(), QStringList{"4"});
        QVERIFY(b.Estado().contains(QLatin1String("60-qivo-usb.rules")));
        QVERIFY(b.Estado().startsWith(QLatin1String("Card 4 ")));
        QVERIFY(b.EstadoError());
        QCOMPARE(b.Form->LampUsb->Caption(), QStringLiteral("FAIL"));
    }

    // A card the system will not open is listed with the system's reason; once
    // the link opens it again, the chosen card is read anew.
    void tarjetaQueNoAbre() {
        Banco b;
        b.Ctl->RotosNuevos = QStringLiteral("Input/output error");
        THidFalsoDispositivo* dev = b.Enchufa(5);
        b.Abre();
        QCOMPARE(b.Lista(), QStringList{"5"});
        QCOMPARE(b.Estado(), QStringLiteral("Card 5 can not be opened: Input/output error"));
        QVERIFY(b.EstadoError());
        QCOMPARE(b.Form->LampUsb->Caption(), QStringLiteral("FAIL"));
        b.Captura(QStringLiteral("usbhalvex-no-abre.png"));
        // Reports written so far are counted first, so the check after the repair depends on the
        // one new read order and not on what happened while the card was closed.
        const qsizetype escritos = dev->Escritos.size();
        b.Ctl->Repara(dev);
        QCOMPARE(b.Form->LampUsb->Caption(), QStringLiteral("ON"));
        QCOMPARE(b.Estado(), QStringLiteral("Reading..."));
        QCOMPARE(dev->Escritos.size(), escritos + 1);
        QCOMPARE(dev->Escritos.last(), Leer);
        b.Valores(dev, {100, 150, 90}, {80, 120, 10});
        QCOMPARE(b.Estado(), QStringLiteral("Values read from card 5"));
    }

    // Last, as it changes the language: the window in Spanish, without and with a card.
    void enEspanol() {
        QVERIFY(InstalaTraducciones(*qApp, QStringLiteral("es")));
        // The guard puts English back even when a failed check leaves the test early. Being
        // declared before the Banco, it runs after the window has been destroyed.
        const auto ingles = qScopeGuard([] { InstalaTraducciones(*qApp, QStringLiteral("en")); });
        Banco b;
        b.Abre();
        QCOMPARE(b.Estado(),
                 QStringLiteral("No hay ninguna tarjeta USB Halvex conectada (conéctala: aparece sola)"));
        // Joining the list into one text makes a failed comparison print the entries found.
        // LabelEstado is passed as an exception, and the check is repeated below with a card's
        // values on show.
        QCOMPARE(TextosRecortados(b.Form.get(), {QStringLiteral("LabelEstado")}).join(QStringLiteral(", ")),
                 QString());
        b.Captura(QStringLiteral("usbhalvex-es-sin-tarjeta.png"));
        THidFalsoDispositivo* dev = b.Enchufa(3);
        b.Valores(dev, {100, 150, 90}, {80, 120, 10});
        QCOMPARE(b.Estado(), QStringLiteral("Valores leídos de la tarjeta 3"));
        QCOMPARE(b.Form->BtnLeer->Caption(), QStringLiteral("Leer de la tarjeta"));
        QCOMPARE(b.Form->BtnGrabar->Caption(), QStringLiteral("Guardar límites"));
        QCOMPARE(TextosRecortados(b.Form.get(), {QStringLiteral("LabelEstado")}).join(QStringLiteral(", ")),
                 QString());
        b.Captura(QStringLiteral("usbhalvex-es.png"));
    }
};

// The widgets need a full QApplication, which is also what initTestCase reaches through qApp.
QTEST_MAIN(TstUsbHalvex)
#include "tst_usbhalvex.moc"
