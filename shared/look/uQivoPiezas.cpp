/*
 * Builds the parts of a hand-placed window by taking the shared builders' panels and giving them
 * names, fixed geometry and extra children. Positions are computed once from the sizes at the time
 * of the call, so a form or group needs its final size before its header, footer or lamp is made.
 * Qt parents own the widgets, and the returned pointers are for later updates. After CreaPie() has
 * made the footer, PonEstado() changes its status line.
 */
#include "uQivoPiezas.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

void TLabelEstado::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = contentsRect();
    p.setPen(palette().color(foregroundRole()));
    p.setFont(font());
    // The text is cut at paint time, so the ellipsis follows the label's current width.
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
}

TPanel* CreaGrupoCan(QWidget* padre, const QString& nombre, const QString& titulo, const QRect& r) {
    TPanel* g = CreaGrupo(padre, titulo);
    g->setObjectName(nombre);
    // The title bar stays on top; everything else is placed by hand below it.
    if (auto* col = qobject_cast<QVBoxLayout*>(g->layout())) col->addStretch(1);
    g->setGeometry(r);
    return g;
}

QLabel* CreaEtiquetaCan(QWidget* padre, const QString& texto, const QRect& r) {
    auto* l = new QLabel(texto, padre);
    PonFuente(l, FuenteEtiqueta(), clQivoTextoSec);
    l->setGeometry(r);
    return l;
}

QLineEdit* CreaCampoCan(QWidget* padre, const QString& nombre, const QRect& r, bool soloLectura) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setGeometry(r);
    e->setFrame(false);
    e->setTextMargins(4, 0, 4, 0);
    e->setFont(soloLectura ? FuenteMono() : FuenteVentana());
    e->setReadOnly(soloLectura);
    if (soloLectura) {
        // Keeps read-only fields out of the Tab order and stops clicks from focusing them.
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignCenter);
    }
    return e;
}

TPanel* CreaCabeceraLinea(QWidget* form, const QString& titulo, const QString& linea, int alto) {
    // The help button finds the header's row layout and settles at its right
    // end by itself.
    TPanel* cab = CreaCabecera(form, titulo);
    // Replaces the 48 pixels fixed by CreaCabecera(); it must come before setGeometry(), which
    // would otherwise be held to that height.
    cab->setFixedHeight(alto);
    cab->setGeometry(0, 0, form->width(), alto);
    auto* fila = qobject_cast<QHBoxLayout*>(cab->layout());
    auto* rotulo = cab->findChild<QLabel*>(QStringLiteral("LabelTitulo"));
    if (!fila || !rotulo) return cab;
    fila->removeWidget(rotulo);
    auto* bloque = new QWidget(cab);
    auto* col = new QVBoxLayout(bloque);
    col->setContentsMargins(0, 3, 0, 3);
    col->setSpacing(0);
    rotulo->setParent(bloque);
    col->addWidget(rotulo);
    auto* l = new QLabel(linea, bloque);
    l->setObjectName(QStringLiteral("LabelLinea"));
    PonFuente(l, FuentePequena(), clQivoTextoSec);
    col->addWidget(l);
    // The block takes the title's old place and stretch, ahead of the layout's spacer, so whatever
    // follows stays at the right.
    fila->insertWidget(0, bloque, 1);
    return cab;
}

TPanel* CreaLamparaGrupo(TPanel* grupo, const QString& nombre) {
    TPanel* lampara;
    if (auto* barra = grupo->findChild<TPanel*>(QStringLiteral("PanelTituloGrupo"))) {
        lampara = CreaLampara(barra);
        lampara->setFixedSize(44, 16);
        // Uses the group's width because the bar may not have been laid out yet. In a group 200
        // wide the lamp starts at 152 and ends 4 pixels before the edge.
        lampara->move(grupo->width() - 44 - 4, 2);
    } else {
        lampara = CreaLampara(grupo);
    }
    lampara->setObjectName(nombre);
    return lampara;
}

TPieVentana CreaPie(QWidget* form, int alto) {
    const int ancho = form->width();
    TPieVentana p;
    p.PanelBotones = new TPanel(form);
    p.PanelBotones->setObjectName(QStringLiteral("PanelBotones"));
    p.PanelBotones->setColor(clQivoCabecera);
    p.PanelBotones->setShowCaption(false);
    p.PanelBotones->setAlign(alBottom);
    p.PanelBotones->setGeometry(0, form->height() - alto, ancho, alto);
    p.LabelEstado = new TLabelEstado(p.PanelBotones);
    p.LabelEstado->setObjectName(QStringLiteral("LabelEstado"));
    p.LabelEstado->setFont(FuenteVentana());
    // With a form 400 wide the text runs from 12 to 300 and the button from 312 to 388, leaving 12
    // pixels between them and 12 at the right.
    p.LabelEstado->setGeometry(12, 0, ancho - 12 - 100, alto);
    p.BtnSalir = CreaBoton(p.PanelBotones, QCoreApplication::translate("TForm1", "Exit"), false,
                           [form] { form->close(); });
    p.BtnSalir->setObjectName(QStringLiteral("BtnSalir"));
    p.BtnSalir->setGeometry(ancho - 88, 7, 76, 26);
    PonEstado(p.LabelEstado, QString(), false);
    return p;
}

void PonEstado(TLabelEstado* label, const QString& texto, bool error) {
    // Passing the label's own font back changes the colour alone.
    PonFuente(label, label->font(), error ? ColorEstado(4) : clQivoTextoSec);
    label->setText(texto);
}
