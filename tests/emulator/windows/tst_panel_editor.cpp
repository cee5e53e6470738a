// The panel editor: opening, undo, the property grid, files and the unsaved-changes question,
// the XML dialog, try mode, the library and the keys.
#include "uEditorPrueba.h"
#include "uEmuTarjeta.h"
#include "uPanelEditor.h"
#include "uPanelRecupera.h"
#include "uQivoUI.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Where part E's centre is on the view's control.
QPoint EnVista(const TPanelVista& V, const TPanelElem& E) {
    return QPoint(int(V.Ox() + (E.X() + E.W() / 2.0) * V.Esc()),
                  int(V.Oy() + (E.Y() + E.H() / 2.0) * V.Esc()));
}

} // namespace

class TstPanelEditor : public QObject {
    Q_OBJECT
    TDialogosPrueba D;
    std::unique_ptr<TTarjetaEmu> Tarjeta;
    QList<std::tuple<TClaseES, qint32, qint32>> Envios;

    std::unique_ptr<TFormEditor> Editor(const QString& Ruta, bool Mostrar = false) {
        auto f = std::make_unique<TFormEditor>(Ruta, Tarjeta.get(), nullptr, QString(),
                                               [this](TClaseES c, qint32 n, qint32 v) {
                                                   Envios.append({c, n, v});
                                               });
        if (Mostrar) {
            f->show();
            f->activateWindow();
            if (!QTest::qWaitForWindowActive(f.get())) return nullptr;
        }
        return f;
    }

private slots:
    void initTestCase() {
        RegistraFuentes();
        SustituyeFuentes();
    }
    void init() {
        D = TDialogosPrueba();
        D.Instala();
        Tarjeta = std::make_unique<TTarjetaEmu>(5, 1, 1, -1);
        Envios.clear();
    }
    void cleanup() {
        DialogosEditor = TDialogosEditor();
        QDir(CarpetaPanelesUsuario()).removeRecursively();
        QDir(CarpetaRecuperacion()).removeRecursively();
    }

    void abrirRutaIlegible();
    void nuevoParaLaTarjeta();
    void cincuentaPasos();
    void propiedadesEnUnPaso();
    void nombrePropuesto_data();
    void nombrePropuesto();
    void guardarComo();
    void cerrarSiYCancelarGuardado();
    void guardadoFallido();
    void xmlInvalidoYValido();
    void nuevoYAbrir();
    void comandosDePartes();
    void teclas();
    void modoPrueba();
    void libreria();
    void clicSinCambio();
    void celdaSinConfirmar();
    void nombresYValores_data();
    void nombresYValores();
    void dialogoXmlSeQueda();
    void pasosSoloConCambio();
    void tiraSinSolapes();
    void recuperacionRestaurada();
    void recuperacionDescartadaYOlvidada();
    void recuperacionTrasUnaPausa();
    void enEspanol();
    void atributosAjenosGuardados();
    void deshacerHastaLoGuardado();
};

void TstPanelEditor::abrirRutaIlegible() {
    const QString ruta = CarpetaPrueba() + QStringLiteral("missing.panel");
    auto f = Editor(ruta);
    QCOMPARE(D.Avisos.size(), 1);
    QVERIFY2(D.Avisos[0].startsWith(QStringLiteral("The panel ") + ruta + QLatin1Char(' ')),
             qPrintable(D.Avisos[0]));
    // An empty panel with the new-panel defaults, not the card's name.
    QCOMPARE(f->Panel.Attr, AtributosPanelNuevo());
    QVERIFY(f->Panel.Elems.empty());
    QCOMPARE(f->Panel.Fichero, QString());
    QCOMPARE(f->windowTitle(),
             QStringLiteral("Panel editor - ") + f->Panel.Nombre() + QStringLiteral("  (not saved)"));
    QVERIFY(!f->Modificado);
}

void TstPanelEditor::nuevoParaLaTarjeta() {
    auto f = Editor(QString());
    QCOMPARE(f->Panel.Attr.Valor(QStringLiteral("card")), QStringLiteral("VORDA"));
    QCOMPARE(f->Panel.Attr.Valor(QStringLiteral("name")), QStringLiteral("VORDA"));
    QCOMPARE(f->windowTitle(), QStringLiteral("Panel editor - VORDA  (not saved)"));
    QCOMPARE(f->TituloProps->text(), QStringLiteral("PANEL"));
    QCOMPARE(f->Props->rowCount(), f->Panel.Attr.Count() + 1);
    QCOMPARE(f->Props->horizontalHeaderItem(0)->text(), QStringLiteral("Property"));
    QCOMPARE(f->Props->columnWidth(0), 90);
    QVERIFY(D.Avisos.isEmpty());
}

void TstPanelEditor::cincuentaPasos() {
    auto f = Editor(EscribePanel(QStringLiteral("two.panel"), kPanelDosPartes));
    f->Vista->PonSel(0);
    for (int i = 0; i < 51; ++i)
        f->Mueve(1, 0);
    QCOMPARE(f->Panel.Elems[0]->X(), 61);
    QCOMPARE(f->Deshacer.size(), kMaxDeshacer);
    for (int i = 0; i < 51; ++i)
        f->Deshace();
    // Only 50 steps are kept: the first change stays.
    QCOMPARE(f->Panel.Elems[0]->X(), 11);
    QVERIFY(f->Deshacer.isEmpty());
    // The file path survives every step, and undo gives back the selection of the step.
    QVERIFY(f->Panel.Fichero.endsWith(QStringLiteral("two.panel")));
    QCOMPARE(f->Vista->Sel(), 0);
    QVERIFY(f->Modificado);
    QVERIFY(f->windowTitle().startsWith(QStringLiteral("Panel editor - * Two parts  (")));
}

void TstPanelEditor::propiedadesEnUnPaso() {
    auto f = Editor(EscribePanel(QStringLiteral("two.panel"), kPanelDosPartes), true);
    QVERIFY(f);
    f->Vista->PonSel(1);
    QCOMPARE(f->TituloProps->text(), QStringLiteral("PUSH BUTTON  <button>"));
    QCOMPARE(f->Props->item(0, 0)->text(), QStringLiteral("x"));
    f->Props->item(0, 1)->setText(QStringLiteral("120"));
    f->Props->item(1, 1)->setText(QStringLiteral("60"));
    f->Props->item(5, 1)->setText(QStringLiteral("STOP"));
    QCOMPARE(f->Deshacer.size(), 1);
    const TPanelElem& b = *f->Panel.Elems[1];
    QCOMPARE(b.X(), 120);
    QCOMPARE(b.Y(), 60);
    QCOMPARE(b.S(QStringLiteral("label")), QStringLiteral("STOP"));
    // A name typed into the empty last row adds the property and a new empty row.
    const int ultima = f->Props->rowCount() - 1;
    f->Props->setItem(ultima, 1, new QTableWidgetItem(QStringLiteral("7")));
    f->Props->setItem(ultima, 0, new QTableWidgetItem(QStringLiteral("led")));
    QCOMPARE(b.S(QStringLiteral("led")), QStringLiteral("7"));
    QCOMPARE(f->Props->rowCount(), ultima + 2);
    // A blanked name drops the row's property.
    f->Props->item(5, 0)->setText(QStringLiteral(" "));
    QVERIFY(!b.Attr.Tiene(QStringLiteral("label")));
    QCOMPARE(f->Deshacer.size(), 1);
    // Another part, another run of edits, another step.
    f->Vista->PonSel(0);
    f->Props->item(0, 1)->setText(QStringLiteral("30"));
    QCOMPARE(f->Deshacer.size(), 2);
    f->Deshace();
    QCOMPARE(f->Panel.Elems[0]->X(), 10);
    QCOMPARE(f->Panel.Elems[1]->S(QStringLiteral("label")), QString());
    f->Deshace();
    QCOMPARE(f->Panel.Elems[1]->X(), 100);
    QCOMPARE(f->Panel.Elems[1]->S(QStringLiteral("label")), QStringLiteral("GO"));
    // Undo gives back the selection of its step; with nothing selected the grid edits the
    // panel and the view fits the new size.
    QCOMPARE(f->Vista->Sel(), 1);
    f->Vista->PonSel(-1);
    const float antes = f->Vista->Esc();
    f->Props->item(f->Panel.Attr.Indice(QStringLiteral("width")), 1)->setText(QStringLiteral("1600"));
    QCOMPARE(f->Panel.Ancho(), 1600);
    QVERIFY(f->Vista->Esc() < antes);
}

void TstPanelEditor::nombrePropuesto_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("fichero");
    QTest::newRow("overhead") << "Overhead Pnl #2"
                              << "Overhead_Pnl_2.panel";
    QTest::newRow("only others") << "#%&/()"
                                 << "Panel.panel";
    QTest::newRow("accents and blanks") << "  Radio é-1_b  "
                                        << "Radio_-1_b.panel";
    QTest::newRow("empty") << ""
                           << "Panel.panel";
}

void TstPanelEditor::nombrePropuesto() {
    QFETCH(QString, nombre);
    QFETCH(QString, fichero);
    QCOMPARE(NombreFicheroPropuesto(nombre), fichero);
}

void TstPanelEditor::guardarComo() {
    QDir(CarpetaPanelesUsuario()).removeRecursively();
    auto f = Editor(QString());
    f->Panel.Attr.Pon(QStringLiteral("name"), QStringLiteral("Overhead Pnl #2"));
    D.RutaGuardar = CarpetaPanelesUsuario() + QStringLiteral("Overhead_Pnl_2.panel");
    QVERIFY(f->Guarda());
    // The user folder is made before the dialog starts in it.
    QCOMPARE(D.Carpetas, QStringList{CarpetaPanelesUsuario()});
    QVERIFY(QDir(CarpetaPanelesUsuario()).exists());
    QCOMPARE(D.Propuestos, QStringList{QStringLiteral("Overhead_Pnl_2.panel")});
    QCOMPARE(D.Filtros, QStringList{QStringLiteral("QIVO Emulator panels (*.panel)")});
    QCOMPARE(f->Guardado, D.RutaGuardar);
    QCOMPARE(f->Panel.Fichero, D.RutaGuardar);
    QCOMPARE(f->Estado->text(), QStringLiteral("Saved: ") + D.RutaGuardar);
    QCOMPARE(f->windowTitle(), QStringLiteral("Panel editor - Overhead Pnl #2  (") + D.RutaGuardar + u')');
    // Saving again goes to the same file without a dialog.
    f->MarcaModificado();
    QVERIFY(f->Guarda());
    QCOMPARE(D.Carpetas.size(), 1);
    QVERIFY(!f->Modificado);
    TPanelDef leido;
    leido.Carga(D.RutaGuardar);
    QCOMPARE(leido.Nombre(), QStringLiteral("Overhead Pnl #2"));

    // A panel delivered with the program is never written over: "Save" asks where.
    QDir().mkpath(CarpetaPanelesPrograma());
    const QString entregado = CarpetaPanelesPrograma() + QStringLiteral("delivered_test.panel");
    QFile e(entregado);
    QVERIFY(e.open(QIODevice::WriteOnly));
    e.write(kPanelDosPartes);
    e.close();
    auto g = Editor(entregado);
    g->Vista->PonSel(0);
    g->Mueve(1, 0);
    D.RutaGuardar.clear();
    QVERIFY(!g->Guarda());
    QCOMPARE(D.Carpetas.size(), 2);
    QCOMPARE(D.Propuestos.last(), QStringLiteral("Two_parts.panel"));
    QVERIFY(e.open(QIODevice::ReadOnly));
    QCOMPARE(e.readAll(), kPanelDosPartes);
    e.close();
    QFile::remove(entregado);
}

void TstPanelEditor::cerrarSiYCancelarGuardado() {
    auto f = Editor(QString(), true);
    QVERIFY(f);
    f->MarcaModificado();
    // Yes, then the save dialog is cancelled: the editor stays open with its changes.
    D.Respuestas = {reSi};
    QVERIFY(!f->close());
    QVERIFY(f->isVisible());
    QCOMPARE(D.Preguntas, QStringList{QStringLiteral("The panel \"VORDA\" has changes. Save them?")});
    QCOMPARE(D.Propuestos.size(), 1);
    QVERIFY(f->Modificado);
    // Cancel keeps it open too; No closes without saving.
    D.Respuestas = {reCancelar};
    QVERIFY(!f->close());
    D.Respuestas = {reNo};
    QVERIFY(f->close());
    QCOMPARE(D.Propuestos.size(), 1);
    QCOMPARE(f->Guardado, QString());
}

void TstPanelEditor::guardadoFallido() {
    const QString ruta = EscribePanel(QStringLiteral("two.panel"), kPanelDosPartes);
    auto f = Editor(ruta);
    f->Vista->PonSel(0);
    f->Mueve(5, 0);
    // A folder stands where the file should go: the write fails.
    const QString mala = CarpetaPrueba() + QStringLiteral("dir.panel");
    QDir().mkpath(mala);
    QVERIFY(!f->GuardaEn(mala));
    QCOMPARE(D.Avisos.size(), 1);
    QVERIFY2(D.Avisos[0].startsWith(QStringLiteral("It cannot be saved in ") + mala + QStringLiteral(": ")),
             qPrintable(D.Avisos[0]));
    QVERIFY(f->Modificado);
    QCOMPARE(f->Guardado, QString());
    QCOMPARE(f->Panel.Fichero, ruta);
    QCOMPARE(f->Panel.Elems[0]->X(), 15);
    QVERIFY(f->windowTitle().startsWith(QStringLiteral("Panel editor - * ")));
    // The old file is untouched.
    QFile viejo(ruta);
    QVERIFY(viejo.open(QIODevice::ReadOnly));
    QCOMPARE(viejo.readAll(), kPanelDosPartes);
}

void TstPanelEditor::xmlInvalidoYValido() {
    const QString ruta = EscribePanel(QStringLiteral("two.panel"), kPanelDosPartes);
    auto f = Editor(ruta);
    f->Vista->PonSel(0);
    f->Mueve(1, 1);
    const QString antes = f->Panel.TextoXml();
    const int pasos = f->Deshacer.size();
    QString visto;
    D.Xml = [&](QString& t) {
        visto = t;
        t = QStringLiteral("<panel name=\"broken\"><lamp x=\"1\"");
        return true;
    };
    f->EditaXml();
    QCOMPARE(visto, antes);
    QCOMPARE(D.Avisos.size(), 1);
    QVERIFY2(D.Avisos[0].startsWith(QStringLiteral("The XML is not valid: ")), qPrintable(D.Avisos[0]));
    QCOMPARE(f->Panel.TextoXml(), antes);
    QCOMPARE(f->Panel.Fichero, ruta);
    QCOMPARE(f->Deshacer.size(), pasos);
    QVERIFY(f->windowTitle().startsWith(QStringLiteral("Panel editor - * ")));
    // Cancel changes nothing.
    D.Xml = [](QString&) { return false; };
    f->EditaXml();
    QCOMPARE(f->Deshacer.size(), pasos);
    // A valid text replaces the panel, keeps the path and takes one step.
    D.Xml = [](QString& t) {
        t = QStringLiteral(
            "<panel name=\"Edited\" width=\"300\" height=\"100\">\n<text x=\"5\" y=\"5\" w=\"50\" "
            "h=\"20\" text=\"HI\"/>\n</panel>\n");
        return true;
    };
    f->EditaXml();
    QCOMPARE(f->Panel.Nombre(), QStringLiteral("Edited"));
    QCOMPARE(int(f->Panel.Elems.size()), 1);
    QCOMPARE(f->Panel.Fichero, ruta);
    QCOMPARE(f->Deshacer.size(), pasos + 1);
    QVERIFY(f->Vista->Editando());
    f->Deshace();
    QCOMPARE(f->Panel.TextoXml(), antes);
}

void TstPanelEditor::nuevoYAbrir() {
    const QString ruta = EscribePanel(QStringLiteral("two.panel"), kPanelDosPartes);
    const QString rota = EscribePanel(QStringLiteral("broken.panel"), "<panel name=\"x\"><lamp");
    auto f = Editor(QString());
    // No file yet: the dialog starts in the program's panels.
    D.RutaAbrir = ruta;
    f->Abre();
    QCOMPARE(D.Carpetas.value(0), CarpetaPanelesPrograma());
    QCOMPARE(D.Filtros.value(0), QStringLiteral("QIVO Emulator panels (*.panel);;All files (*)"));
    QCOMPARE(f->Panel.Fichero, ruta);
    QCOMPARE(int(f->Panel.Elems.size()), 2);
    f->Vista->PonSel(0);
    f->Mueve(1, 0);
    // Unsaved changes: Cancel keeps everything.
    D.Respuestas = {reCancelar};
    f->Nuevo();
    QCOMPARE(int(f->Panel.Elems.size()), 2);
    // Open a broken file after No: warning and an empty panel without a path.
    D.Respuestas = {reNo};
    D.RutaAbrir = rota;
    f->Abre();
    QCOMPARE(QDir::cleanPath(D.Carpetas.value(1)), QDir::cleanPath(CarpetaPrueba()));
    QCOMPARE(D.Avisos.size(), 1);
    QVERIFY(D.Avisos[0].startsWith(QStringLiteral("The panel ") + rota + u' '));
    QVERIFY(f->Panel.Elems.empty());
    QCOMPARE(f->Panel.Fichero, QString());
    QVERIFY(f->Deshacer.isEmpty());
    QVERIFY(!f->Modificado);
    // New: the card's name, no path, no undo.
    f->Abre();
    f->Vista->PonSel(0);
    f->Duplica();
    D.Respuestas = {reNo};
    f->Nuevo();
    QVERIFY(f->Panel.Elems.empty());
    QCOMPARE(f->Panel.Nombre(), QStringLiteral("VORDA"));
    QCOMPARE(f->Panel.Fichero, QString());
    QVERIFY(f->Deshacer.isEmpty());
    QVERIFY(!f->Modificado);
}

void TstPanelEditor::comandosDePartes() {
    auto f = Editor(EscribePanel(QStringLiteral("two.panel"), kPanelDosPartes));
    TPanelElem* lamp = f->Panel.Elems[0].get();
    TPanelElem* boton = f->Panel.Elems[1].get();
    // Nothing selected: the commands do nothing.
    for (auto cmd :
         {&TFormEditor::Borra, &TFormEditor::Duplica, &TFormEditor::AlFrente, &TFormEditor::AlFondo})
        (f.get()->*cmd)();
    QVERIFY(f->Deshacer.isEmpty());
    f->Vista->PonSel(0);
    f->AlFondo(); // already first
    QVERIFY(f->Deshacer.isEmpty());
    f->AlFrente();
    QCOMPARE(f->Panel.Elems[1].get(), lamp);
    QCOMPARE(f->Vista->Sel(), 1);
    f->AlFrente(); // already last
    QCOMPARE(f->Deshacer.size(), 1);
    f->AlFondo();
    QCOMPARE(f->Panel.Elems[0].get(), lamp);
    QCOMPARE(f->Vista->Sel(), 0);
    f->Duplica();
    QCOMPARE(int(f->Panel.Elems.size()), 3);
    QCOMPARE(f->Vista->Sel(), 2);
    QCOMPARE(f->Panel.Elems[2]->X(), 20);
    QCOMPARE(f->Panel.Elems[2]->Y(), 20);
    QCOMPARE(f->Panel.Elems[2]->S(QStringLiteral("output")), QStringLiteral("3"));
    QCOMPARE(f->TituloProps->text(), QStringLiteral("LIGHT  <lamp>"));
    f->Vista->PonSel(1);
    f->Borra();
    QCOMPARE(int(f->Panel.Elems.size()), 2);
    QVERIFY(std::none_of(f->Panel.Elems.begin(), f->Panel.Elems.end(),
                         [&](auto& e) { return e.get() == boton; }));
    QCOMPARE(f->Vista->Sel(), -1);
    QCOMPARE(f->TituloProps->text(), QStringLiteral("PANEL"));
    QCOMPARE(f->Deshacer.size(), 4);
}

void TstPanelEditor::teclas() {
    auto f = Editor(EscribePanel(QStringLiteral("two.panel"), kPanelDosPartes), true);
    QVERIFY(f);
    f->Vista->setFocus();
    // Arrows without a selected part pass on and change nothing.
    QTest::keyClick(f->Vista, Qt::Key_Right);
    QVERIFY(f->Deshacer.isEmpty());
    f->Vista->PonSel(1);
    QTest::keyClick(f->Vista, Qt::Key_Right);
    QTest::keyClick(f->Vista, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(f->Vista, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(f->Vista, Qt::Key_Up);
    QCOMPARE(f->Panel.Elems[1]->X(), 91);
    QCOMPARE(f->Panel.Elems[1]->Y(), 59);
    QCOMPARE(f->Props->item(0, 1)->text(), QStringLiteral("91"));
    QTest::keyClick(f->Vista, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(int(f->Panel.Elems.size()), 3);
    QTest::keyClick(f->Vista, Qt::Key_Delete);
    QCOMPARE(int(f->Panel.Elems.size()), 2);
    QTest::keyClick(f->Vista, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(int(f->Panel.Elems.size()), 3);
    // The keys belong to the view: with the focus on the library they do nothing here.
    const int pasos = f->Deshacer.size();
    f->Arbol->setFocus();
    QTest::keyClick(f->Arbol, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f->Deshacer.size(), pasos);
    // Esc drops the pending part and empties the status line.
    f->EligePlantilla(0);
    QVERIFY(!f->Vista->Pendiente().isEmpty());
    QVERIFY(f->Vista->hasFocus());
    QTest::keyClick(f->Vista, Qt::Key_Escape);
    QVERIFY(f->Vista->Pendiente().isEmpty());
    QCOMPARE(f->Estado->text(), QString());
    // In try mode only Esc acts.
    f->CambiaModo();
    QTest::keyClick(f->Vista, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f->Deshacer.size(), pasos);
    // Ctrl+S saves from any control, here the card list.
    f->Vars->setFocus();
    QTest::keyClick(f->Vars, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!f->Modificado);
    QVERIFY(D.Propuestos.isEmpty());
    TPanelDef leido;
    leido.Carga(f->Panel.Fichero);
    QCOMPARE(int(leido.Elems.size()), 3);
}

void TstPanelEditor::modoPrueba() {
    auto f = Editor(EscribePanel(QStringLiteral("two.panel"), kPanelDosPartes), true);
    QVERIFY(f);
    QCOMPARE(f->Estado->text(),
             QStringLiteral("Click a part of the library, then click on the panel where it goes."));
    f->Vista->PonSel(1);
    f->CambiaModo();
    QVERIFY(!f->Vista->Editando());
    QCOMPARE(f->Vista->Sel(), -1);
    QCOMPARE(f->BtnProbar->Caption(), QStringLiteral("Edit"));
    QCOMPARE(f->BtnProbar->Color(), QColor(0xF2, 0xB7, 0x05));
    QCOMPARE(f->BtnProbar->FontColor(), QColor(Qt::black));
    QCOMPARE(f->Estado->text(),
             QStringLiteral("Trying the panel: it works as in the card window. \"Edit\" goes back."));
    QCOMPARE(f->TituloProps->text(), QStringLiteral("PANEL"));
    // The panel works as in the card window: the button presses input 1 of the card.
    const QPoint p = EnVista(*f->Vista, *f->Panel.Elems[1]);
    QTest::mousePress(f->Vista, Qt::LeftButton, {}, p);
    QCOMPARE(Tarjeta->Entradas[1], quint8(1));
    QTest::mouseRelease(f->Vista, Qt::LeftButton, {}, p);
    QCOMPARE(Envios.size(), 2);
    QCOMPARE(Envios[0], std::make_tuple(ceEntrada, 1, 1));
    QVERIFY(f->Deshacer.isEmpty());
    QVERIFY(!f->Modificado);
    f->CambiaModo();
    QVERIFY(f->Vista->Editando());
    QCOMPARE(f->BtnProbar->Caption(), QStringLiteral("Try it"));
    QCOMPARE(f->BtnProbar->Color(), QColor(0x24, 0x30, 0x42));
    QCOMPARE(f->Estado->text(), QStringLiteral("Editing."));
    // The grid choice sets the view's snapping step; "off" is 1.
    f->ComboRejilla->setCurrentIndex(0);
    QCOMPARE(f->Vista->Rejilla(), 1);
    f->ComboRejilla->setCurrentIndex(3);
    QCOMPARE(f->Vista->Rejilla(), 10);
}

void TstPanelEditor::libreria() {
    auto f = Editor(EscribePanel(QStringLiteral("two.panel"), kPanelDosPartes), true);
    QVERIFY(f);
    QCOMPARE(f->Arbol->topLevelItemCount(), 9);
    int hojas = 0;
    for (int i = 0; i < f->Arbol->topLevelItemCount(); ++i) {
        QVERIFY(f->Arbol->topLevelItem(i)->isExpanded());
        hojas += f->Arbol->topLevelItem(i)->childCount();
    }
    QCOMPARE(hojas, 50);
    // A group does nothing; a template waits for the click that places it, even from try mode.
    f->CambiaModo();
    QTreeWidgetItem* grupo = f->Arbol->topLevelItem(0);
    QTest::mouseClick(f->Arbol->viewport(), Qt::LeftButton, {}, f->Arbol->visualItemRect(grupo).center());
    QVERIFY(f->Vista->Pendiente().isEmpty());
    QTreeWidgetItem* hoja = grupo->child(0);
    QTest::mouseClick(f->Arbol->viewport(), Qt::LeftButton, {}, f->Arbol->visualItemRect(hoja).center());
    QVERIFY(f->Vista->Editando());
    QCOMPARE(f->Vista->Pendiente(), f->Libreria[0].Xml);
    QCOMPARE(f->Estado->text(),
             f->Libreria[0].Nombre + QStringLiteral(": click on the panel where it goes (Esc: cancel)."));
    QVERIFY(f->Vista->hasFocus());
    const QPointF donde(200, 120);
    QTest::mouseClick(f->Vista, Qt::LeftButton, {},
                      QPoint(int(f->Vista->Ox() + donde.x() * f->Vista->Esc()),
                             int(f->Vista->Oy() + donde.y() * f->Vista->Esc())));
    QCOMPARE(int(f->Panel.Elems.size()), 3);
    QCOMPARE(f->Vista->Sel(), 2);
    QCOMPARE(f->Panel.Elems[2]->Tipo, QString::fromLatin1(KDisplay));
    QCOMPARE(f->Deshacer.size(), 1);
    QVERIFY(f->Modificado);
    QCOMPARE(f->TituloProps->text(), QStringLiteral("DISPLAY  <display>"));
}

void TstPanelEditor::clicSinCambio() {
    auto f = Editor(EscribePanel(QStringLiteral("two.panel"), kPanelDosPartes), true);
    QVERIFY(f);
    // A click that only selects a part takes no step and leaves the panel unmodified.
    const QPoint p = EnVista(*f->Vista, *f->Panel.Elems[1]);
    QTest::mouseClick(f->Vista, Qt::LeftButton, {}, p);
    QCOMPARE(f->Vista->Sel(), 1);
    QVERIFY(f->Deshacer.isEmpty());
    QVERIFY(!f->Modificado);
    // A drag that moves it does.
    QTest::mousePress(f->Vista, Qt::LeftButton, {}, p);
    QMouseEvent mueve(QEvent::MouseMove, QPointF(p + QPoint(60, 30)),
                      f->Vista->mapToGlobal(QPointF(p + QPoint(60, 30))), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(f->Vista, &mueve);
    QTest::mouseRelease(f->Vista, Qt::LeftButton, {}, p + QPoint(60, 30));
    QVERIFY(f->Panel.Elems[1]->X() > 100);
    QCOMPARE(f->Deshacer.size(), 1);
    QVERIFY(f->Modificado);
    QCOMPARE(f->Props->item(0, 1)->text(), QString::number(f->Panel.Elems[1]->X()));
}

// A value typed into the grid and not confirmed with Enter counts for the tool strip's
// buttons (they take no focus) and for closing.
void TstPanelEditor::celdaSinConfirmar() {
    const QString ruta = EscribePanel(QStringLiteral("two.panel"), kPanelDosPartes);
    auto f = Editor(ruta, true);
    QVERIFY(f);
    f->Vista->PonSel(1);
    const auto escribe = [&](int Fila, const QString& Texto) {
        QTableWidgetItem* it = f->Props->item(Fila, 1);
        f->Props->setCurrentItem(it);
        f->Props->editItem(it);
        QWidget* celda = f->Props->indexWidget(f->Props->currentIndex());
        QVERIFY(celda);
        QTest::keyClick(celda, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(celda, Texto);
    };
    const auto boton = [&](const char* Nombre) {
        TPanel* b = f->findChild<TPanel*>(QLatin1String(Nombre));
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    };
    escribe(5, QStringLiteral("STOP"));
    boton("BtnGuardar");
    QVERIFY(!f->Modificado);
    TPanelDef leido;
    leido.Carga(ruta);
    QCOMPARE(leido.Elems[1]->S(QStringLiteral("label")), QStringLiteral("STOP"));

    escribe(0, QStringLiteral("130"));
    QVERIFY(!f->close());
    QCOMPARE(D.Preguntas.size(), 1);
    QCOMPARE(f->Panel.Elems[1]->X(), 130);

    escribe(1, QStringLiteral("77"));
    boton("BtnDuplicar");
    QCOMPARE(f->Panel.Elems.size(), size_t(3));
    QCOMPARE(f->Panel.Elems[1]->Y(), 77);
    QCOMPARE(f->Panel.Elems[2]->Y(), 87);
}

void TstPanelEditor::nombresYValores_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("queda"); // the name the part keeps; empty: refused
    const QString todo = QStringLiteral("\"'<>&=/ \t;&amp;&#10;&lt;\n\r\nend\\");
    QTest::newRow("plain") << "led" << todo << "led";
    QTest::newRow("upper case") << "MyProp" << todo << "myprop";
    QTest::newRow("identifier") << "a-b.c_9"
                                << "x"
                                << "a-b.c_9";
    for (const char* malo : {"a\"b", "a'b", "a b", "a=b", "a>b", "a/b", "a<b", "a&b", "a;b"})
        QTest::newRow(malo) << QString::fromLatin1(malo) << "1" << QString();
}

// A name typed into the grid either reaches the file and reads back as it was, or is refused
// in the status line; values with any character survive the round trip.
void TstPanelEditor::nombresYValores() {
    QFETCH(QString, nombre);
    QFETCH(QString, valor);
    QFETCH(QString, queda);
    const QString ruta = EscribePanel(QStringLiteral("two.panel"), kPanelDosPartes);
    auto f = Editor(ruta);
    f->Vista->PonSel(1);
    const TListaAttr antes = f->Panel.Elems[1]->Attr;
    const int ultima = f->Props->rowCount() - 1;
    f->Props->setItem(ultima, 1, new QTableWidgetItem(valor));
    f->Props->setItem(ultima, 0, new QTableWidgetItem(nombre));
    QCoreApplication::processEvents();
    const TListaAttr& attr = f->Panel.Elems[1]->Attr;
    if (queda.isEmpty()) {
        QCOMPARE(attr, antes);
        QVERIFY2(f->Estado->text().contains(QStringLiteral("is not a property name")),
                 qPrintable(f->Estado->text()));
        QCOMPARE(f->Props->rowCount(), attr.Count() + 1);
    } else {
        QCOMPARE(attr.Valor(queda), valor);
    }
    QVERIFY(f->GuardaEn(ruta));
    TPanelDef leido;
    try {
        leido.Carga(ruta);
    } catch (const EPanel& e) {
        QFAIL(qPrintable(e.Mensaje()));
    }
    QCOMPARE(leido.TextoXml(), f->Panel.TextoXml());
    QCOMPARE(leido.Elems[1]->Attr, attr);
}

// "OK" on text that is not a panel keeps the dialog and the text, and says where the fault is;
// "Cancel" on changed text asks first.
void TstPanelEditor::dialogoXmlSeQueda() {
    TDialogoXml d(nullptr);
    const QString malo = QStringLiteral("<panel name=\"A\">\n  <lamp x=\"1\n</panel>\n");
    d.Texto->setPlainText(malo);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTest::mouseClick(d.BtnOk, Qt::LeftButton);
    QVERIFY(d.isVisible());
    QCOMPARE(d.Texto->toPlainText(), malo);
    QVERIFY2(d.Error->text().startsWith(QStringLiteral("The XML is not valid: a tag is not closed")),
             qPrintable(d.Error->text()));
    QVERIFY2(d.Error->text().endsWith(QStringLiteral("(line 2, column 3)")), qPrintable(d.Error->text()));
    QCOMPARE(d.Texto->textCursor().position(), int(malo.indexOf(QStringLiteral("<lamp"))));

    QTest::keyClicks(d.Texto, QStringLiteral("x"));
    QTest::mouseClick(d.BtnCancelar, Qt::LeftButton);
    QCOMPARE(D.Preguntas.size(), 1);
    QVERIFY(d.isVisible());
    D.Respuestas << reSi;
    QTest::keyClick(d.Texto, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));

    // Text that reads as a panel is taken at once.
    TDialogoXml bueno(nullptr);
    bueno.Texto->setPlainText(QString::fromLatin1(kPanelDosPartes));
    bueno.show();
    QTest::mouseClick(bueno.BtnOk, Qt::LeftButton);
    QCOMPARE(bueno.result(), int(QDialog::Accepted));
    QVERIFY(D.Preguntas.size() == 2 && bueno.Error->text().isEmpty());
}

// Only a real change takes an undo step, so a click that changes nothing keeps the oldest
// step of a full history; a held arrow key makes one step per run of nudges.
void TstPanelEditor::pasosSoloConCambio() {
    quint32 reloj = 5000;
    auto f = Editor(EscribePanel(QStringLiteral("two.panel"), kPanelDosPartes), true);
    QVERIFY(f);
    f->RelojMs = [&reloj] { return reloj; };
    f->Vista->PonSel(0);
    for (int i = 0; i < kMaxDeshacer; ++i)
        f->Mueve(1, 0);
    QCOMPARE(f->Deshacer.size(), kMaxDeshacer);
    const QString primero = f->Deshacer.first();
    QTest::mouseClick(f->Vista, Qt::LeftButton, {}, EnVista(*f->Vista, *f->Panel.Elems[1]));
    QCOMPARE(f->Vista->Sel(), 1);
    QCOMPARE(f->Deshacer.size(), kMaxDeshacer);
    QCOMPARE(f->Deshacer.first(), primero);

    f->Deshacer.clear();
    f->Vista->setFocus();
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(f->Vista, Qt::Key_Right);
        reloj += 30;
    }
    QCOMPARE(f->Deshacer.size(), 1);
    reloj += kPausaFlechas;
    QTest::keyClick(f->Vista, Qt::Key_Right);
    QCOMPARE(f->Deshacer.size(), 2);
    // Another command ends the run too.
    QTest::keyClick(f->Vista, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(f->Deshacer.size(), 3);
    QTest::keyClick(f->Vista, Qt::Key_Right);
    QCOMPARE(f->Deshacer.size(), 4);
    QCOMPARE(f->Panel.Elems[1]->X(), 113);
    for (int i = 0; i < 4; ++i)
        f->Deshace();
    QCOMPARE(f->Panel.Elems.size(), size_t(2));
    QCOMPARE(f->Panel.Elems[1]->X(), 100);
}

// The tool strip's buttons are 22 high, and at every width down to the minimum no control of
// the strip covers another or leaves it.
void TstPanelEditor::tiraSinSolapes() {
    auto f = Editor(QString(), true);
    QVERIFY(f);
    for (const TPanel* b : f->Botones)
        QCOMPARE(b->height(), 22);
    auto* tira = f->findChild<QWidget*>(QStringLiteral("Herramientas"));
    QVERIFY(tira);
    for (const int ancho : {1120, 860, 850, 800, f->minimumWidth()}) {
        f->resize(ancho, 640);
        QCoreApplication::processEvents();
        QCOMPARE(f->width(), ancho);
        QList<QWidget*> hijos;
        for (QWidget* w : tira->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible()) hijos << w;
        QVERIFY(hijos.size() >= 14);
        for (int i = 0; i < hijos.size(); ++i) {
            QVERIFY2(tira->rect().contains(hijos[i]->geometry()),
                     qPrintable(QStringLiteral("%1 at %2").arg(hijos[i]->objectName()).arg(ancho)));
            for (int j = i + 1; j < hijos.size(); ++j)
                QVERIFY2(!hijos[i]->geometry().intersects(hijos[j]->geometry()),
                         qPrintable(QStringLiteral("%1 / %2 at %3")
                                        .arg(hijos[i]->objectName(), hijos[j]->objectName())
                                        .arg(ancho)));
        }
    }
}

// The program ends with unsaved changes: the copy it keeps, restored into the editor the next
// time the panel opens, is the unsaved panel part for part.
void TstPanelEditor::recuperacionRestaurada() {
    const QString ruta = EscribePanel(QStringLiteral("two.panel"), kPanelDosPartes);
    auto a = Editor(ruta);
    a->Vista->PonSel(1);
    a->Mueve(5, 7);
    a->Props->item(5, 1)->setText(QStringLiteral("A \"quoted\" <label> & more"));
    a->Vista->PonSel(-1);
    a->Vars->setCurrentRow(a->Vars->count() - 1);
    a->AsignaItem(false);
    QCOMPARE(a->Panel.Elems.size(), size_t(3));
    a->Termina();
    QVERIFY(QFile::exists(a->RutaRecupera()));
    QVERIFY(QFile::exists(ruta));

    auto b = Editor(ruta);
    QCOMPARE(b->RutaRecupera(), a->RutaRecupera());
    D.Restaurar << true;
    b->OfreceRecuperacion();
    QCOMPARE(D.Ofertas.size(), 1);
    QVERIFY2(
        D.Ofertas[0].startsWith(QStringLiteral("Changes to the panel \"Two parts\" that were not saved")),
        qPrintable(D.Ofertas[0]));
    QCOMPARE(b->Panel.Attr, a->Panel.Attr);
    QCOMPARE(b->Panel.Elems.size(), a->Panel.Elems.size());
    for (size_t i = 0; i < a->Panel.Elems.size(); ++i) {
        QCOMPARE(b->Panel.Elems[i]->Tipo, a->Panel.Elems[i]->Tipo);
        QCOMPARE(b->Panel.Elems[i]->Attr, a->Panel.Elems[i]->Attr);
    }
    QCOMPARE(b->Panel.Fichero, ruta);
    QVERIFY(b->Modificado);
    // One step back leads to the panel as it was saved.
    b->Deshace();
    QCOMPARE(b->Panel.Elems.size(), size_t(2));
    QCOMPARE(b->Panel.Elems[1]->X(), 100);
    // Saving takes the copy away.
    QVERIFY(b->GuardaEn(ruta));
    QVERIFY(!QFile::exists(b->RutaRecupera()));
    QVERIFY(CopiasRecuperacion().isEmpty());
}

// "Discard" and an answered "No" remove the copy; a new panel's copy goes by its card.
void TstPanelEditor::recuperacionDescartadaYOlvidada() {
    auto a = Editor(QString());
    QVERIFY(a->RutaRecupera().contains(QStringLiteral("VORDA")));
    a->Panel.Attr.Pon(QStringLiteral("name"), QStringLiteral("Mine"));
    a->MarcaModificado();
    QVERIFY(a->GuardaRecuperacion());
    // Another card's new panel has no copy to offer.
    TTarjetaEmu otra(5, 2, 1, -1);
    TFormEditor c(QString(), &otra, nullptr, QString(), nullptr);
    c.OfreceRecuperacion();
    QVERIFY(D.Ofertas.isEmpty());
    // "New" for the same card offers it; "Discard" removes it.
    auto b = Editor(QString());
    b->Nuevo();
    QCOMPARE(D.Ofertas.size(), 1);
    QCOMPARE(b->Panel.Nombre(), QStringLiteral("VORDA"));
    QVERIFY(CopiasRecuperacion().isEmpty());

    QVERIFY(a->GuardaRecuperacion());
    D.Respuestas << reNo;
    QVERIFY(a->close());
    QVERIFY(CopiasRecuperacion().isEmpty());
}

// Without any command, a pause in the changes writes the copy.
void TstPanelEditor::recuperacionTrasUnaPausa() {
    auto f = Editor(EscribePanel(QStringLiteral("two.panel"), kPanelDosPartes));
    f->Vista->PonSel(0);
    f->Mueve(1, 1);
    QVERIFY(!QFile::exists(f->RutaRecupera()));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(f->RutaRecupera()), 4 * kEsperaRecupera);
    TPanelDef copia;
    copia.Carga(f->RutaRecupera());
    QCOMPARE(copia.Elems[0]->X(), 11);
}

// Last, as it changes the language: the editor and its XML dialog in Spanish, editing and
// trying, with nothing cut in the fixed tool strip.
void TstPanelEditor::enEspanol() {
    QVERIFY(InstalaTraducciones(*qApp, QStringLiteral("es")));
    const auto ingles = qScopeGuard([] { InstalaTraducciones(*qApp, QStringLiteral("en")); });
    const QString carpeta = qEnvironmentVariable("QIVO_CAPTURAS");
    const auto captura = [&](QWidget* w, const char* nombre) {
        if (!carpeta.isEmpty()) w->grab().save(QDir(carpeta).filePath(QLatin1String(nombre)));
    };
    auto f = Editor(EscribePanel(QStringLiteral("two.panel"), kPanelDosPartes), true);
    QVERIFY(f);
    QCOMPARE(f->Estado->text(),
             QStringLiteral("Haz clic en una pieza de la biblioteca y luego en el panel donde va."));
    QCOMPARE(f->BtnProbar->Caption(), QStringLiteral("Probar"));
    QCOMPARE(f->Props->horizontalHeaderItem(0)->text(), QStringLiteral("Propiedad"));
    QCOMPARE(TextosRecortados(f.get()).join(QStringLiteral(", ")), QString());
    captura(f.get(), "editor-es.png");
    f->CambiaModo();
    QCOMPARE(f->BtnProbar->Caption(), QStringLiteral("Editar"));
    QCOMPARE(TextosRecortados(f.get()).join(QStringLiteral(", ")), QString());
    captura(f.get(), "editor-es-prueba.png");

    TDialogoXml d(f.get());
    d.Texto->setPlainText(f->Panel.TextoXml());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.windowTitle(), QStringLiteral("XML del panel"));
    QCOMPARE(d.BtnOk->text(), QStringLiteral("Aceptar"));
    QCOMPARE(TextosRecortados(&d).join(QStringLiteral(", ")), QString());
    captura(&d, "editor-xml-es.png");
}

// Attributes the reader keeps but the grid would refuse as names go back to the file as they
// came; the grid shows them read-only. The file changes only where a value was edited.
void TstPanelEditor::atributosAjenosGuardados() {
    const QByteArray original = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                "<!-- QIVO Emulator panel: see the help, \"QIVO Emulator\", Panels -->\r\n"
                                "<panel name=\"Kept\" data:id=\"7\" width=\"400\" height=\"200\">\r\n"
                                "  <lamp x=\"10\" y=\"10\" data:x=\"1\" a+b=\"2\" output=\"3\"/>\r\n"
                                "  <lamp x=\"50\" y=\"10\" data:x=\"1\" a+b=\"5\" output=\"4\"/>\r\n"
                                "</panel>\r\n";
    const QString ruta = EscribePanel(QStringLiteral("kept.panel"), original);
    auto f = Editor(ruta, true);
    QVERIFY(f);
    f->Vista->PonSel(0);
    QStringList fijas;
    for (int r = 0; r < f->Props->rowCount() - 1; ++r)
        for (int c = 0; c < 2; ++c)
            if (!f->Props->item(r, c)->flags().testFlag(Qt::ItemIsEditable))
                fijas << f->Props->item(r, 0)->text() + QString::number(c);
    QCOMPARE(fijas, (QStringList{"data:x0", "data:x1", "a+b0", "a+b1"}));
    // Delete on a read-only row keeps it.
    f->Props->setCurrentCell(2, 0);
    f->Props->setFocus();
    QTest::keyClick(f->Props, Qt::Key_Delete);
    QCOMPARE(f->Panel.Elems[0]->Attr.Valor(QStringLiteral("data:x")), QStringLiteral("1"));
    QVERIFY(f->Deshacer.isEmpty());
    f->Props->item(0, 1)->setText(QStringLiteral("11"));
    // Both lamps: the shared y; the panel: its width.
    f->Vista->PonSeleccion({0, 1});
    QCOMPARE(f->Props->item(2, 0)->text(), QStringLiteral("data:x"));
    QVERIFY(!f->Props->item(2, 1)->flags().testFlag(Qt::ItemIsEditable));
    f->Props->item(1, 1)->setText(QStringLiteral("12"));
    f->Vista->PonSel(-1);
    f->Props->item(f->Panel.Attr.Indice(QStringLiteral("width")), 1)->setText(QStringLiteral("410"));
    QVERIFY(f->Guarda());
    QFile leido(ruta);
    QVERIFY(leido.open(QIODevice::ReadOnly));
    QByteArray esperado = original;
    esperado.replace("width=\"400\"", "width=\"410\"");
    esperado.replace("<lamp x=\"10\" y=\"10\"", "<lamp x=\"11\" y=\"12\"");
    esperado.replace("<lamp x=\"50\" y=\"10\"", "<lamp x=\"50\" y=\"12\"");
    QCOMPARE(leido.readAll(), esperado);
}

// Undo and redo through the state last saved: the editor knows it as saved, in its caption and
// when it closes.
void TstPanelEditor::deshacerHastaLoGuardado() {
    const QString ruta = EscribePanel(QStringLiteral("two.panel"), kPanelDosPartes);
    auto f = Editor(ruta, true);
    QVERIFY(f);
    f->Vista->PonSel(0);
    const QString titulo = f->windowTitle();
    QVERIFY(!titulo.contains(QStringLiteral("* ")));
    // Back to the panel as opened.
    f->Mueve(5, 0);
    QVERIFY(f->Modificado);
    f->Deshace();
    QVERIFY(!f->Modificado);
    QCOMPARE(f->windowTitle(), titulo);
    f->Rehace();
    QVERIFY(f->Modificado);
    // Saved after one more change, then undone and redone around it.
    f->Mueve(0, 5);
    QVERIFY(f->GuardaEn(ruta));
    f->Mueve(1, 0);
    QVERIFY(f->Modificado);
    f->Deshace();
    QVERIFY(!f->Modificado);
    QCOMPARE(f->windowTitle(), titulo);
    f->Deshace();
    QVERIFY(f->Modificado);
    QVERIFY(f->windowTitle().startsWith(QStringLiteral("Panel editor - * ")));
    f->Rehace();
    QVERIFY(!f->Modificado);
    // Closing there asks nothing.
    D.Respuestas = {reCancelar};
    QVERIFY(f->close());
    QVERIFY(D.Preguntas.isEmpty());
    // A new change after an undo is a state never saved, even when the same one as before.
    auto g = Editor(ruta, true);
    QVERIFY(g);
    g->Vista->PonSel(0);
    g->Mueve(1, 0);
    QVERIFY(g->GuardaEn(ruta));
    g->Deshace();
    g->Mueve(1, 0);
    QVERIFY(g->Modificado);
    D.Respuestas = {reCancelar};
    QVERIFY(!g->close());
    QCOMPARE(D.Preguntas.size(), 1);
}

QTEST_MAIN(TstPanelEditor)
#include "tst_panel_editor.moc"
