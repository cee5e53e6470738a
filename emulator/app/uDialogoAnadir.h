#pragma once
// The add-card dialog: model, IDX in the script, chained cards and device number of a new
// card. It only collects and checks the four values; the main window's session creates the
// card and refuses a device number in use.

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

// Plain message box with an OK button. Tests replace it (nullptr restores the real one) so
// that no box ever waits for a click.
using TAvisoEmu = std::function<void(QWidget* Padre, const QString& Texto)>;
void PonAvisoEmu(TAvisoEmu Aviso);
void AvisoEmu(QWidget* Padre, const QString& Texto);

struct TNuevaTarjeta {
    qint32 Tipo = 0;
    qint32 Idx = -1;
    qint32 Cards = 1;
    qint32 Device = 0;
};

class TDialogoAnadir : public QDialog {
    Q_OBJECT
public:
    TDialogoAnadir(qint32 Propuesto, QWidget* Padre = nullptr);
    // The values as entered; meaningful once the dialog was accepted.
    TNuevaTarjeta Valores() const;

    QComboBox* ComboTipo;
    QLineEdit* EditIdx;
    QComboBox* ComboCards;
    QLineEdit* EditDevice;
    QPushButton* BtnAnadir;
    QPushButton* BtnCancelar;

private:
    // "Add": the dialog closes only with valid values; otherwise it says what is wrong and
    // stays open with everything as typed.
    void Confirma();
};

// Shows the dialog modally with Propuesto as the device number. True with the values when the
// user confirms valid ones; false when cancelled or closed.
bool DialogoAnadir(qint32 Propuesto, QWidget* Padre, TNuevaTarjeta& Res);
