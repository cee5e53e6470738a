// The panel editor's XML dialog: the whole panel as text, OK or Cancel.
#include "uPanelEditor.h"

#include "uEmuTarjeta.h"
#include "uQivoUI.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <QVBoxLayout>

namespace {

const QColor clTextoXml{0x0B, 0x11, 0x18};

// A child widget does not paint its palette's window colour by default, so auto fill has to be
// switched on along with it.
void PonFondo(QWidget* w, const QColor& Fondo) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Fondo);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace

// Stacks the text editor over a foot of fixed height. The layout sizes those two, but the foot has
// no layout of its own: its buttons and error label get their places in resizeEvent.
TDialogoXml::TDialogoXml(QWidget* Padre) : QDialog(Padre) {
    setObjectName(QStringLiteral("TDialogoXml"));
    setWindowTitle(tr("Panel XML"));
    resize(760, 520);
    PonFondo(this, clQivoFondo);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    Texto = new QPlainTextEdit(this);
    Texto->setObjectName(QStringLiteral("Texto"));
    Texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    Texto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Texto->setFrameShape(QFrame::NoFrame);
    QFont f(QString::fromLatin1(kFuenteConsolas));
    f.setPixelSize(12);
    Texto->setFont(f);
    QPalette pal = Texto->palette();
    pal.setColor(QPalette::Base, clTextoXml);
    pal.setColor(QPalette::Text, clQivoTexto);
    Texto->setPalette(pal);
    l->addWidget(Texto, 1);

    auto* pie = new QWidget(this);
    pie->setObjectName(QStringLiteral("Pie"));
    pie->setFixedHeight(40);
    PonFondo(pie, clQivoCabecera);
    BtnOk = new QPushButton(tr("OK"), pie);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancelar = new QPushButton(tr("Cancel"), pie);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    Error = new TEtiquetaElide(pie);
    Error->setObjectName(QStringLiteral("Error"));
    QPalette pe = Error->palette();
    pe.setColor(QPalette::WindowText, clQivoAcento);
    Error->setPalette(pe);
    Error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(BtnOk, &QPushButton::clicked, this, &TDialogoXml::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &TDialogoXml::reject);
    l->addWidget(pie);
}

// Parses the text into a throwaway panel just to check it. If that throws, the message goes to the
// foot and the dialog stays open with the text untouched; the base accept, which closes it, is
// reached only with XML that reads.
void TDialogoXml::accept() {
    const QString texto = Texto->toPlainText();
    try {
        TPanelDef p;
        p.DeTextoXml(texto);
    } catch (const EPanel& e) {
        QString m = tr("The XML is not valid: ") + e.Mensaje();
        // A negative position means there is no place to show. A position equal to the text's size
        // is allowed, since the cursor can stand after the last character.
        if (e.Posicion() >= 0 && e.Posicion() <= texto.size()) {
            // Put the cursor where the fault is, so it can be mended there.
            QTextCursor c(Texto->document());
            c.setPosition(int(e.Posicion()));
            Texto->setTextCursor(c);
            m += tr(" (line %1, column %2)").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1);
        }
        Error->setText(m);
        Error->setToolTip(m);
        Texto->setFocus();
        return;
    }
    QDialog::accept();
}

// Cancel, Escape and the window's close button all end up here, so the question covers each way of
// leaving without OK. An unmodified document closes at once.
void TDialogoXml::reject() {
    if (Texto->document()->isModified()) {
        const QString t = tr("The XML has changes. Throw them away?");
        bool si;
        // A set Pregunta hook answers in place of the message box, whose default button is No.
        if (DialogosEditor.Pregunta)
            si = DialogosEditor.Pregunta(this, t) == reSi;
        else
            si = QMessageBox::question(this, tr("Confirm"), t, QMessageBox::Yes | QMessageBox::No,
                                       QMessageBox::No) == QMessageBox::Yes;
        if (!si) return;
    }
    QDialog::reject();
}

// The foot spans the dialog's full width because the layout has no margins, so the dialog's width
// can place its children. At 760 wide, OK starts at 580, Cancel at 668, and the error label runs
// from 10 to 570; max keeps its width from going negative below 200.
void TDialogoXml::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    BtnOk->setGeometry(width() - 180, 8, 80, 25);
    BtnCancelar->setGeometry(width() - 92, 8, 80, 25);
    Error->setGeometry(10, 8, std::max(0, width() - 200), 25);
}
