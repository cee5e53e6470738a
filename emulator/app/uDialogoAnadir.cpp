/*
 * Asks for the data of a new card in a fixed-size modal dialog and hands them back only when they
 * pass the range checks. The free function at the end runs the dialog; its Add button leads to
 * Confirma, which reads the fields through Valores and either accepts or shows a message and stays
 * open. Messages go through AvisoEmu, which a single replaceable handler can take over.
 */
#include "uDialogoAnadir.h"

#include "uEmuModelo.h"
#include "uQivoUI.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Empty means that AvisoEmu shows the real message box.
TAvisoEmu gAviso;

// A trimmed decimal number; -1 when empty or unreadable.
qint32 Numero(const QString& Texto) {
    bool ok = false;
    const qint32 v = Texto.trimmed().toInt(&ok, 10);
    return ok ? v : -1;
}

void PonColores(QWidget* w, const QColor& Fondo, const QColor& Letra) {
    QPalette pal = w->palette();
    for (auto rol : {QPalette::Base, QPalette::Button, QPalette::Window})
        pal.setColor(rol, Fondo);
    for (auto rol : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        pal.setColor(rol, Letra);
    w->setPalette(pal);
}

} // namespace

void PonAvisoEmu(TAvisoEmu Aviso) {
    gAviso = std::move(Aviso);
}

void AvisoEmu(QWidget* Padre, const QString& Texto) {
    if (gAviso) {
        gAviso(Padre, Texto);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), Texto, QMessageBox::Ok,
                    Padre);
    box.exec();
}

TDialogoAnadir::TDialogoAnadir(qint32 Propuesto, QWidget* Padre) : QDialog(Padre) {
    setWindowTitle(tr("Add card"));
    setFixedSize(330, 196);
    setAutoFillBackground(true);
    setFont(FuenteVentana());
    PonColores(this, clQivoFondo, clQivoTexto);

    // Rows are 32 pixels apart; each label sits 3 pixels lower than the top of its field.
    const int filas[4] = {14, 46, 78, 110};
    const QString textos[4] = {tr("Card type"), tr("IDX in the script"), tr("Cards (Brovanta)"),
                               tr("Device number")};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(textos[i], this);
        l->setGeometry(14, filas[i] + 3, 110, 16);
        PonColores(l, clQivoFondo, clQivoTexto);
    }

    ComboTipo = new QComboBox(this);
    ComboTipo->setGeometry(130, filas[0], 186, 22);
    // The type travels as the item's data, so Valores does not depend on the order of Modelos.
    for (const TModeloTarjeta& m : Modelos)
        ComboTipo->addItem(QString::fromLatin1(m.Nombre), m.Tipo);
    ComboTipo->setCurrentIndex(0);

    EditIdx = new QLineEdit(QStringLiteral("0"), this);
    EditIdx->setGeometry(130, filas[1], 60, 22);
    EditIdx->setToolTip(tr("Empty: the device table of QIVO gives it"));

    ComboCards = new QComboBox(this);
    ComboCards->setGeometry(130, filas[2], 60, 22);
    ComboCards->addItems(
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    ComboCards->setCurrentIndex(0);

    EditDevice = new QLineEdit(QString::number(Propuesto), this);
    EditDevice->setGeometry(130, filas[3], 60, 22);
    EditDevice->setToolTip(tr("In QIVO it is this number + 1000"));

    for (QWidget* w : {static_cast<QWidget*>(ComboTipo), static_cast<QWidget*>(EditIdx),
                       static_cast<QWidget*>(ComboCards), static_cast<QWidget*>(EditDevice)})
        PonColores(w, clQivoLista, clQivoTexto);

    BtnAnadir = new QPushButton(tr("Add"), this);
    BtnAnadir->setGeometry(150, 160, 80, 26);
    // Return in a field presses Add; with autoDefault off, Cancel does not take that role over
    // when it gets the focus.
    BtnAnadir->setDefault(true);
    BtnCancelar = new QPushButton(tr("Cancel"), this);
    BtnCancelar->setGeometry(236, 160, 80, 26);
    BtnCancelar->setAutoDefault(false);
    for (QPushButton* b : {BtnAnadir, BtnCancelar})
        PonColores(b, clQivoEntrada, clQivoTextoBotonSec);

    connect(BtnAnadir, &QPushButton::clicked, this, &TDialogoAnadir::Confirma);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    ComboTipo->setFocus();
}

TNuevaTarjeta TDialogoAnadir::Valores() const {
    TNuevaTarjeta v;
    v.Tipo = ComboTipo->currentData().toInt();
    // The items are 1 to 4 in order, so index 2 stands for three cards.
    v.Cards = ComboCards->currentIndex() + 1;
    v.Idx = Numero(EditIdx->text());
    v.Device = Numero(EditDevice->text());
    return v;
}

void TDialogoAnadir::Confirma() {
    const TNuevaTarjeta v = Valores();
    // Numero gives -1 both for an empty field and for unreadable text, so the text itself is
    // tested: empty passes with Idx -1, while "abc" and "128" are refused.
    if (!EditIdx->text().trimmed().isEmpty() && (v.Idx < 0 || v.Idx > 127)) {
        AvisoEmu(this, tr("IDX: 0..127 (or empty)"));
        EditIdx->setFocus();
        return;
    }
    // No exception for an empty field here: empty or unreadable text is -1 and fails the lower
    // bound.
    if (v.Device < 0 || v.Device > 60000) {
        AvisoEmu(this, tr("Device number: 0..60000"));
        EditDevice->setFocus();
        return;
    }
    accept();
}

bool DialogoAnadir(qint32 Propuesto, QWidget* Padre, TNuevaTarjeta& Res) {
    TDialogoAnadir d(Propuesto, Padre);
    if (d.exec() != QDialog::Accepted) return false;
    // Res is written only on acceptance; after a cancel the caller's values are as before.
    Res = d.Valores();
    return true;
}
