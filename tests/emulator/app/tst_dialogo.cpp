/*
 * Drives the Add card dialog through its real widgets and checks its starting values, the limits
 * on typed values, the ways to confirm or cancel, and its look. The tests build a dialog with a
 * proposed device number, type or click, then read result() and Valores(). Notices go to FAvisos
 * through a handler set once for the run, and that list is emptied before each test, so a test
 * sees its own messages only.
 */
#include "uDialogoAnadir.h"
#include "uEmuModelo.h"
#include "uQivoUI.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestDialogo : public QObject {
    Q_OBJECT
    QStringList FAvisos;

private slots:
    void initTestCase() {
        InstalaAspecto(*qApp, QStringLiteral("qivoemulator"));
        PonAvisoEmu([this](QWidget*, const QString& t) { FAvisos << t; });
    }
    void init() { FAvisos.clear(); }

    void valoresIniciales() {
        TDialogoAnadir d(905);
        QCOMPARE(d.windowTitle(), QStringLiteral("Add card"));
        QCOMPARE(d.size(), QSize(330, 196));
        QCOMPARE(d.ComboTipo->count(), NumModelos);
        // Rows keep the order of Modelos, so the row selected at the start stands for Modelos[0],
        // which the modal test relies on.
        for (int i = 0; i < NumModelos; ++i)
            QCOMPARE(d.ComboTipo->itemText(i), QString::fromLatin1(Modelos[i].Nombre));
        QVERIFY(!d.ComboTipo->isEditable());
        QCOMPARE(d.ComboCards->count(), 4);
        QCOMPARE(d.EditIdx->text(), QStringLiteral("0"));
        QCOMPARE(d.EditDevice->text(), QStringLiteral("905"));
        QCOMPARE(d.BtnAnadir->geometry(), QRect(150, 160, 80, 26));
        QCOMPARE(d.BtnCancelar->geometry(), QRect(236, 160, 80, 26));
        QCOMPARE(d.EditDevice->geometry(), QRect(130, 110, 60, 22));
    }

    // Typed values, Enter, and what comes of it. Both wrong: only the IDX message.
    void comprobaciones_data() {
        QTest::addColumn<QString>("idx");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QStringList>("avisos");
        // The two read values count only when no notice is expected; the zeros in the refused rows
        // are never compared.
        QTest::addColumn<int>("idxLeido");
        QTest::addColumn<int>("deviceLeido");
        const QString malIdx = "IDX: 0..127 (or empty)", malDev = "Device number: 0..60000";
        // An empty IDX is a valid choice and reads as -1, though a typed -1 is refused. An empty
        // device number has no such meaning and is refused.
        QTest::newRow("empty idx") << ""
                                   << "12" << QStringList{} << -1 << 12;
        QTest::newRow("idx 128") << "128"
                                 << "12" << QStringList{malIdx} << 0 << 0;
        QTest::newRow("idx -1") << "-1"
                                << "12" << QStringList{malIdx} << 0 << 0;
        QTest::newRow("idx abc") << "abc"
                                 << "12" << QStringList{malIdx} << 0 << 0;
        // The blanks around the number are ignored: " 5   " reads as 5.
        QTest::newRow("idx with blanks") << " 5   "
                                         << "12" << QStringList{} << 5 << 12;
        QTest::newRow("limits") << "127"
                                << "60000" << QStringList{} << 127 << 60000;
        QTest::newRow("device 60001") << "127"
                                      << "60001" << QStringList{malDev} << 0 << 0;
        QTest::newRow("device empty") << "1"
                                      << "" << QStringList{malDev} << 0 << 0;
        QTest::newRow("both wrong") << "300"
                                    << "x" << QStringList{malIdx} << 0 << 0;
    }
    void comprobaciones() {
        QFETCH(QString, idx);
        QFETCH(QString, device);
        QFETCH(QStringList, avisos);
        QFETCH(int, idxLeido);
        QFETCH(int, deviceLeido);
        TDialogoAnadir d(900);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.EditIdx->selectAll();
        QTest::keyClicks(d.EditIdx, idx);
        // Typing replaces the selected "0", but an empty string sends no key at all, so the field
        // has to be cleared by hand.
        if (idx.isEmpty()) d.EditIdx->clear();
        d.EditDevice->selectAll();
        // Backspace deletes the selected number first, so the "device empty" row really leaves the
        // field empty.
        QTest::keyClick(d.EditDevice, Qt::Key_Backspace);
        QTest::keyClicks(d.EditDevice, device);
        QTest::keyClick(d.EditDevice, Qt::Key_Return);
        QCOMPARE(FAvisos, avisos);
        if (avisos.isEmpty()) {
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QVERIFY(!d.isVisible());
            QCOMPARE(d.Valores().Idx, idxLeido);
            QCOMPARE(d.Valores().Device, deviceLeido);
        } else {
            // Still open, with the text as typed.
            QVERIFY(d.isVisible());
            // A refused value must not be corrected or wiped: the user goes on from what was
            // typed.
            QCOMPARE(d.EditIdx->text(), idx);
            QCOMPARE(d.EditDevice->text(), device);
        }
    }

    void modeloYTarjetas() {
        TDialogoAnadir d(900);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.ComboTipo->setCurrentIndex(d.ComboTipo->findText("ZEBRIN"));
        d.ComboCards->setCurrentIndex(2);
        QTest::mouseClick(d.BtnAnadir, Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const TNuevaTarjeta v = d.Valores();
        // Valores() gives the type number of the model, not its row in the list. The cards row is
        // turned into an amount: row 2 means 3 cards.
        QCOMPARE(v.Tipo, 17);
        QCOMPARE(v.Cards, 3);
        QCOMPARE(v.Idx, 0);
        QCOMPARE(v.Device, 900);
    }

    void escapeCancela() {
        TDialogoAnadir d(900);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTest::keyClick(d.EditIdx, Qt::Key_Escape);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!d.isVisible());
        QVERIFY(FAvisos.isEmpty());
    }

    void dialogoModalDevuelveValores() {
        // The modal form: confirm from inside its event loop.
        TNuevaTarjeta v;
        // The timer is set before the call because DialogoAnadir blocks in its own event loop. The
        // 0 ms timer fires once that loop runs, when the dialog is the active modal widget.
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<TDialogoAnadir*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->EditIdx->setText("9");
            d->BtnAnadir->click();
        });
        QVERIFY(DialogoAnadir(950, nullptr, v));
        QCOMPARE(v.Device, 950);
        QCOMPARE(v.Idx, 9);
        QCOMPARE(v.Tipo, Modelos[0].Tipo);
        // Closing the window counts as a cancel, so the second call returns false.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        QVERIFY(!DialogoAnadir(950, nullptr, v));
    }

    void captura() {
        TDialogoAnadir d(905);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QImage img = d.grab().toImage();
        img.save(QDir(qEnvironmentVariable("LOCALAPPDATA")).filePath("dialogo.png"));
        // Window background and the dark input field.
        QCOMPARE(img.pixelColor(5, 5), QColor(0x12, 0x19, 0x23));
        // The point lies inside EditDevice, which covers x 130 to 189 and y 110 to 131.
        QCOMPARE(img.pixelColor(170, 120), QColor(0x0B, 0x11, 0x18));
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this .cpp and not in
// a header.
QTEST_MAIN(TestDialogo)
#include "tst_dialogo.moc"
