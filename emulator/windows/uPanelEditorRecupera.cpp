// The panel editor's recovery copies: written after a pause in the changes and when the
// program ends, removed with the changes they hold, offered back when the panel opens again.
#include "uPanelEditor.h"

#include "uPanelRecupera.h"

#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

QString TFormEditor::RutaRecupera() const {
    return RutaRecuperacion(Panel.Fichero, FClaveTarjeta);
}

void TFormEditor::ProgramaRecuperacion() {
    // Idle time first; a steady stream of changes still gets a copy now and then.
    if (!FRelojRecupera->isActive()) FDesdeCopia.start();
    if (FRelojRecupera->isActive() && FDesdeCopia.isValid() && FDesdeCopia.elapsed() >= kEsperaRecupera)
        return;
    FRelojRecupera->start(kPausaRecupera);
}

bool TFormEditor::GuardaRecuperacion() {
    FRelojRecupera->stop();
    if (!Modificado) return false;
    const QString r = RutaRecupera();
    if (!EscribeRecuperacion(r, Panel)) return false;
    // The panel got another file (saved under another name): its older copy goes.
    if (!FCopiaEn.isEmpty() && FCopiaEn != r) BorraRecuperacion(FCopiaEn);
    FCopiaEn = r;
    return true;
}

void TFormEditor::OlvidaRecuperacion() {
    FRelojRecupera->stop();
    if (!FCopiaEn.isEmpty()) BorraRecuperacion(FCopiaEn);
    BorraRecuperacion(RutaRecupera());
    FCopiaEn.clear();
}

void TFormEditor::OfreceRecuperacion() {
    const QString r = RutaRecupera();
    if (!QFileInfo::exists(r)) return;
    TPanelDef copia;
    try {
        copia.Carga(r);
    } catch (const EPanel& e) {
        // Left where it is: it may still be of use to someone who opens it by hand.
        Aviso(tr("The recovery copy %1 cannot be read: %2").arg(r, e.Mensaje()));
        return;
    }
    const QString texto =
        tr("Changes to the panel \"%1\" that were not saved were kept when the program ended (%2). Restore "
           "them?")
            .arg(copia.Nombre(), QLocale().toString(QFileInfo(r).lastModified(), QLocale::ShortFormat));
    bool restaura;
    if (DialogosEditor.Restaura)
        restaura = DialogosEditor.Restaura(this, texto);
    else {
        QMessageBox m(QMessageBox::Question, tr("Recovery copy"), texto, QMessageBox::NoButton, this);
        QPushButton* si = m.addButton(tr("Restore"), QMessageBox::AcceptRole);
        m.addButton(tr("Discard"), QMessageBox::DestructiveRole);
        m.setDefaultButton(si);
        m.exec();
        restaura = m.clickedButton() == si;
    }
    // The program was ended while the question was open: the copy stays for the next time.
    if (FTerminando) return;
    if (!restaura) {
        BorraRecuperacion(r);
        return;
    }
    // One undo step leads back to the panel as it was opened.
    GuardaDeshacer();
    const QString xml = copia.TextoXml();
    ReemplazaPanel([this, &xml] {
        const QString fichero = Panel.Fichero;
        Panel.DeTextoXml(xml);
        Panel.Fichero = fichero;
        Modelo.MarcaModificado();
    });
    FCopiaEn = r;
    PonEstado(tr("The unsaved changes are back; save the panel to keep them."));
}
