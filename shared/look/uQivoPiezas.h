#pragma once
// Pieces of the fixed-size tool windows (the CAN tools and the USB dimmer):
// the header with the program's line under its title, groups whose contents
// are placed by hand, labels, fields, a lamp in a group's title bar, and the
// footer with the status line and "Exit".

#include "uQivoUI.h"

#include <QLabel>

class QLineEdit;

// A status line that cuts long texts with an ellipsis; text() keeps the whole.
class TLabelEstado : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override;
};

// A group placed at r whose children are placed by hand under its title bar.
TPanel* CreaGrupoCan(QWidget* padre, const QString& nombre, const QString& titulo, const QRect& r);
QLabel* CreaEtiquetaCan(QWidget* padre, const QString& texto, const QRect& r);
QLineEdit* CreaCampoCan(QWidget* padre, const QString& nombre, const QRect& r, bool soloLectura = false);

// The header bar across the form, `alto` pixels high: the title with `linea`
// beneath it in small secondary text; the help button settles at its right.
TPanel* CreaCabeceraLinea(QWidget* form, const QString& titulo, const QString& linea, int alto);
// A lamp at the right end of a group's title bar.
TPanel* CreaLamparaGrupo(TPanel* grupo, const QString& nombre);

// The footer: status line and "Exit", which closes the form.
struct TPieVentana {
    TPanel* PanelBotones;
    TLabelEstado* LabelEstado;
    TPanel* BtnSalir;
};
TPieVentana CreaPie(QWidget* form, int alto);
// The status line in the secondary text colour, or in the error colour.
void PonEstado(TLabelEstado* label, const QString& texto, bool error);
