#pragma once
// The review list after a recording: every step and expect with a tick box (all ticked), the
// points left out because they change by themselves, the scenario's name, and "Save as..." to
// a .qt file (beside the script map when the map's script is on this computer).

#include "uGrabadorPrueba.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TRevisionGrabacion : public QDialog {
    Q_OBJECT
public:
    // Cabecera: the file's head comment lines. Carpeta: where "Save as..." starts.
    TRevisionGrabacion(const TGrabadorPrueba& Grabador, const QStringList& Cabecera, const QString& Carpeta,
                       QWidget* Padre = nullptr);

    // The scenario as the ticks and the name now say.
    TGuionPrueba Guion() const;
    // Writes it; false with the reason shown when it cannot be written.
    bool Guarda(const QString& Fichero);
    // The file proposed by "Save as...": the scenario's name in the start folder.
    QString Propuesta() const;
    // Replaces the save dialog (tests): gets the proposal, returns the file or empty.
    std::function<QString(const QString& Propuesta)> OnPideFichero;
    QString Guardado() const { return FGuardado; }

    QLineEdit* EdNombre;
    QListWidget* ListaPasos;
    QLabel* LblSolos;
    QPushButton* BtnGuardar;
    QPushButton* BtnDescartar;

private:
    void GuardaComo();

    TGrabadorPrueba FGrabador;
    QStringList FCabecera;
    QString FCarpeta;
    QString FGuardado;
};
