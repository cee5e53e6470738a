// The panel editor's XML dialog: the whole panel as text, OK or Cancel.
#include "uPanelEditor.h"

#include "uQivoUI.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor clTextoXml{0x0B, 0x11, 0x18};

void PonFondo(QWidget* w, const QColor& Fondo)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Fondo);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace

TDialogoXml::TDialogoXml(QWidget* Padre) : QDialog(Padre)
{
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
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    l->addWidget(pie);
}

void TDialogoXml::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    BtnOk->setGeometry(width() - 180, 8, 80, 25);
    BtnCancelar->setGeometry(width() - 92, 8, 80, 25);
}
