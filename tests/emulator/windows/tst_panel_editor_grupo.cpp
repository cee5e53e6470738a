// The panel editor on several parts: selecting with the mouse and keys, group commands with
// undo and redo, the clipboard between two editors, arrange, shared properties, the menus.
#include "uEditorPrueba.h"
#include "uEmuTarjeta.h"
#include "uPanelEditor.h"
#include "uPanelEditorCeldas.h"
#include "uPanelEditorLibreria.h"
#include "uQivoUI.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTreeWidget>

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// Four parts: two lamps, a button and a text, left to right.
const QByteArray kPanelCuatro =
    "<panel name=\"Four\" card=\"VORDA\" width=\"400\" height=\"200\">\r\n"
    "  <lamp x=\"10\" y=\"10\" w=\"20\" h=\"20\" output=\"3\" color=\"red\"/>\r\n"
    "  <lamp x=\"60\" y=\"30\" w=\"20\" h=\"20\" output=\"4\" color=\"red\"/>\r\n"
    "  <button x=\"120\" y=\"50\" w=\"60\" h=\"40\" input=\"1\" label=\"GO\"/>\r\n"
    "  <text x=\"300\" y=\"150\" w=\"80\" h=\"16\" text=\"HELLO\"/>\r\n"
    "</panel>\r\n";

// Panel units become widget pixels: origin plus scaled coordinate, rounded to the nearest pixel.
// The rounding means a point read back through the view can be off by up to half a pixel's worth
// of panel units, so tests aim at points with some room around them or compare with a tolerance.
QPoint EnVista(const TPanelVista& V, double X, double Y) {
    return QPoint(qRound(V.Ox() + X * V.Esc()), qRound(V.Oy() + Y * V.Esc()));
}

// Dividing by 2.0 keeps the half unit when a width or height is odd. The button at (120, 50) sized
// 60 by 40 gives panel point (150, 70) before scaling. The result holds only for the present zoom,
// scroll and part position, so it has to be asked for again after any of these change.
QPoint Centro(const TPanelVista& V, const TPanelElem& E) {
    return EnVista(V, E.X() + E.W() / 2.0, E.Y() + E.H() / 2.0);
}

// Moves the pointer with the left button held. A move has no button of its own, hence NoButton,
// while the held-buttons argument is what tells a drag from a plain hover. sendEvent delivers at
// once, so the caller can check the state on its next line. No modifier is sent, even in a drag
// that a Shift press began.
void Arrastra(TPanelVista* V, const QPoint& P) {
    QMouseEvent ev(QEvent::MouseMove, P, V->mapToGlobal(P), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(V, &ev);
}

// Separators are skipped, so an index into this list matches the same index in QMenu::actions()
// only up to the first separator. Disabled entries get " (off)", which lets one comparison check
// both wording and state.
QStringList Textos(const QMenu* M) {
    QStringList r;
    for (const QAction* a : M->actions())
        if (!a->isSeparator()) r << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
    return r;
}

using Sel = QList<qint32>;

// Selections as text: QList<int> compares empty lists badly in this Qt (memcmp of null).
QString T(const Sel& S) {
    // An empty selection gives an empty string and {0, 3} gives "0,3", so a failed comparison also
    // prints readable text.
    QStringList r;
    for (qint32 i : S)
        r << QString::number(i);
    return r.join(QLatin1Char(','));
}

} // namespace

// QtTest calls init, one test slot (or one data row of it) and cleanup in turn. Editors are locals
// of the slot and are gone before cleanup runs, while the card they point to stays until the next
// init replaces it.
class TstPanelEditorGrupo : public QObject {
    Q_OBJECT
    TDialogosPrueba D;
    // Editors get this as a raw pointer, so it must not be reset while one of them is open.
    std::unique_ptr<TTarjetaEmu> Tarjeta;

    // Opens an editor on Ruta, or on a panel without parts when Ruta is empty. A card passed in T
    // replaces the fixture's one and must outlive the editor, so tests declare it before the
    // editor. Returns null if the window is not exposed in time; QVERIFY cannot be used in a
    // function that returns a value, so the callers check the result before they touch it.
    std::unique_ptr<TFormEditor> Editor(const QString& Ruta, TTarjetaEmu* T = nullptr) {
        auto f = std::make_unique<TFormEditor>(Ruta, T ? T : Tarjeta.get(), nullptr, QString(), nullptr);
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowExposed(f.get())) return nullptr;
        // Keyboard focus starts on the canvas rather than on a table or list, and a test that
        // moves it elsewhere has to bring it back itself.
        f->Vista->setFocus();
        return f;
    }

private slots:
    // Runs once, before the first init, so this setup is shared by the tests, unlike the card and
    // the dialog answers that init makes anew.
    void initTestCase() {
        RegistraFuentes();
        SustituyeFuentes();
    }
    void init() {
        // A fresh object drops answers that an earlier test queued in Respuestas and did not use
        // up; it is installed only after that.
        D = TDialogosPrueba();
        D.Instala();
        Tarjeta = std::make_unique<TTarjetaEmu>(5, 1, 1, -1);
    }
    // QtTest calls this after a failed or skipped test too. The global dialog hooks return to
    // their default and the panel folder goes with its contents, so a file such as made.panel
    // cannot reach the next test.
    void cleanup() {
        DialogosEditor = TDialogosEditor();
        QDir(CarpetaPanelesUsuario()).removeRecursively();
    }

    void seleccionConRatonYTeclas() {
        auto f = Editor(EscribePanel(QStringLiteral("four.panel"), kPanelCuatro));
        QVERIFY(f);
        TLienzoEditor* v = f->Vista;
        // A reference to the vector, not to single parts, so E[i] looks the part up again at each
        // use and shows what the last command left there.
        const auto& E = f->Panel.Elems;
        QTest::mouseClick(v, Qt::LeftButton, {}, Centro(*v, *E[0]));
        QCOMPARE(v->Seleccion(), Sel{0});
        QTest::mouseClick(v, Qt::LeftButton, Qt::ShiftModifier, Centro(*v, *E[2]));
        QTest::mouseClick(v, Qt::LeftButton, Qt::ControlModifier, Centro(*v, *E[1]));
        // The clicks came in the order 0, 2, 1, yet the selection is listed by ascending index.
        QCOMPARE(v->Seleccion(), (Sel{0, 1, 2}));
        // Sel() is the part clicked last, whatever its place in the sorted list. Commands that
        // need a model part, such as making sizes equal, go by it.
        QCOMPARE(v->Sel(), 1);
        // Ctrl on a selected part takes it out.
        QTest::mouseClick(v, Qt::LeftButton, Qt::ControlModifier, Centro(*v, *E[0]));
        QCOMPARE(v->Seleccion(), (Sel{1, 2}));
        // A lamp and a button have no common type, so the title gives only the count; two lamps
        // would add "<lamp>" to it.
        QCOMPARE(f->TituloProps->text(), QStringLiteral("2 PARTS"));
        // A click on empty space clears; a band from there selects what it touches, even an edge.
        QTest::mouseClick(v, Qt::LeftButton, {}, EnVista(*v, 250, 5));
        QVERIFY(v->Seleccion().isEmpty());
        QTest::mousePress(v, Qt::LeftButton, {}, EnVista(*v, 5, 5));
        // This stop half way is there only to see the band while it is being drawn; the selection
        // is checked after the release.
        Arrastra(v, EnVista(*v, 70, 40));
        QVERIFY(!v->Banda().isEmpty());
        // The button begins at x = 120, so a band ending at 121 takes in a single unit of it. The
        // text begins at x = 300 and stays out.
        Arrastra(v, EnVista(*v, 121, 60));
        QTest::mouseRelease(v, Qt::LeftButton, {}, EnVista(*v, 121, 60));
        QCOMPARE(v->Seleccion(), (Sel{0, 1, 2}));
        QVERIFY(v->Banda().isEmpty());
        // Shift and a band add to the selection.
        QTest::mousePress(v, Qt::LeftButton, Qt::ShiftModifier, EnVista(*v, 390, 190));
        // The band is drawn up and to the left, so its corners arrive in reverse order and must
        // still make a valid rectangle. It covers 350 to 390 by 160 to 190 and overlaps the text,
        // which spans 300 to 380 by 150 to 166.
        Arrastra(v, EnVista(*v, 350, 160));
        QTest::mouseRelease(v, Qt::LeftButton, Qt::ShiftModifier, EnVista(*v, 350, 160));
        QCOMPARE(v->Seleccion(), (Sel{0, 1, 2, 3}));
        QTest::keyClick(v, Qt::Key_Escape);
        QVERIFY(v->Seleccion().isEmpty());
        QTest::keyClick(v, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(v->Seleccion(), (Sel{0, 1, 2, 3}));
        // Nothing of this was a change.
        QVERIFY(f->Deshacer.isEmpty());
        QVERIFY(!f->Modificado);

        // Dragging one part of the selection moves the group by the same snapped step: one undo step.
        v->PonSeleccion({0, 2}, 2);
        // The start is kept as a fixed pixel because the button moves during the drag; asking for
        // its centre again later would add the movement twice.
        const QPoint a = Centro(*v, *E[2]);
        QTest::mousePress(v, Qt::LeftButton, {}, a);
        // The button at (120, 50) pulled by about (21, 9) would stand at (141, 59) and snaps to
        // (140, 60). That step of (20, 10) is then applied to lamp 0 as well, taking it from (10,
        // 10) to (30, 20).
        Arrastra(v, a + QPoint(qRound(21 * v->Esc()), qRound(9 * v->Esc())));
        QTest::mouseRelease(v, Qt::LeftButton, {}, a + QPoint(qRound(21 * v->Esc()), qRound(9 * v->Esc())));
        QCOMPARE(E[2]->X(), 140);
        QCOMPARE(E[2]->Y(), 60);
        QCOMPARE(E[0]->X(), 30);
        QCOMPARE(E[0]->Y(), 20);
        // Lamp 1 is not selected and must stay where it was.
        QCOMPARE(E[1]->X(), 60);
        QCOMPARE(f->Deshacer.size(), 1);
        // Arrows move the whole selection.
        QTest::keyClick(v, Qt::Key_Left, Qt::ShiftModifier);
        // With Shift an arrow key moves by 10 units: 30 becomes 20 here and 140 becomes 130 below.
        QCOMPARE(E[0]->X(), 20);
        QCOMPARE(E[2]->X(), 130);
    }

    void deshacerYRehacer() {
        auto f = Editor(EscribePanel(QStringLiteral("four.panel"), kPanelCuatro));
        QVERIFY(f);
        TLienzoEditor* v = f->Vista;
        // Entry 0 of paneles and selecciones is the state before any command, and entry i the
        // state after the i-th one. Undoing the command at index i must therefore bring back entry
        // i, and the i-th redo must reach entry i too.
        QList<QString> paneles{f->Panel.TextoXml()};
        QList<Sel> selecciones{{0, 3}};
        v->PonSeleccion({0, 3});
        // Each group command is one step; after each the panel and the selection are noted.
        const QList<std::function<void()>> cambios{
            [&] { f->Mueve(5, 0); }, [&] { f->Duplica(); },        [&] { f->AlFondo(); },
            [&] { f->AlFrente(); },  [&] { f->Alinea(arArriba); }, [&] { f->Borra(); },
        };
        for (const auto& c : cambios) {
            // Taken before the command runs, so a command that records no step, or two, fails at
            // its own turn and not only in the final count.
            const int pasos = f->Deshacer.size();
            c();
            QCOMPARE(f->Deshacer.size(), pasos + 1);
            paneles << f->Panel.TextoXml();
            selecciones << v->Seleccion();
        }
        QStringList vistas;
        // mid(1) leaves out the starting selection, so the list has one entry per command.
        for (const Sel& x : selecciones.mid(1))
            vistas << T(x);
        // Moving keeps 0 and 3. The two copies are appended as 4 and 5 and become the selection,
        // sending them to the back renumbers them 0 and 1, and bringing them to the front makes
        // them 4 and 5 again. Aligning keeps them, and deleting leaves nothing selected.
        QCOMPARE(vistas, (QStringList{"0,3", "4,5", "0,1", "4,5", "4,5", ""}));
        // Four parts plus two copies, minus the two deleted.
        QCOMPARE(f->Panel.Elems.size(), size_t(4));
        // Back to the start, step by step, each with the selection it had then.
        for (int i = cambios.size() - 1; i >= 0; --i) {
            // The loop runs from the last command to the first, because undo can only take back
            // the most recent step.
            QTest::keyClick(v, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(f->Panel.TextoXml(), paneles[i]);
            QCOMPARE(T(v->Seleccion()), T(selecciones[i]));
        }
        QVERIFY(f->Deshacer.isEmpty());
        // And forward again with both redo keys and the button.
        for (int i = 1; i <= cambios.size(); ++i) {
            // Rounds 3 and 6 use the button, 1 and 5 Ctrl+Y, 2 and 4 Ctrl+Shift+Z, so each way of
            // redoing is used twice.
            if (i % 3 == 0)
                QTest::mouseClick(f->findChild<TPanel*>(QStringLiteral("BtnRehacer")), Qt::LeftButton);
            else if (i % 2)
                QTest::keyClick(v, Qt::Key_Y, Qt::ControlModifier);
            else
                QTest::keyClick(v, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(f->Panel.TextoXml(), paneles[i]);
            QCOMPARE(T(v->Seleccion()), T(selecciones[i]));
        }
        QVERIFY(f->Rehacer.isEmpty());
        // A new change ends what could be redone; a click that changes nothing does not.
        f->Deshace();
        f->Deshace();
        // Six steps minus two undone leaves four to undo and two to redo.
        QCOMPARE(f->Rehacer.size(), 2);
        QTest::mouseClick(v, Qt::LeftButton, {}, Centro(*v, *f->Panel.Elems[1]));
        QCOMPARE(f->Rehacer.size(), 2);
        f->Mueve(0, 1);
        QVERIFY(f->Rehacer.isEmpty());
        // With nothing left to redo this must do nothing. The count below is 6 - 2 + 1 = 5: the
        // six commands, two undone, and the one-unit move.
        f->Rehace();
        QCOMPARE(f->Deshacer.size(), 5);
    }

    void portapapelesEntreEditores() {
        // A small card: no output 40, no input 300.
        TTarjetaEmu pequena(5, 2, 1, -1);
        QByteArray texto = kPanelCuatro;
        // Lamp 1 is bound to the first output past the end of the small card. Its panel is opened
        // on the fixture's card, so the binding becomes a matter for a warning only when the lamp
        // is pasted into the other editor.
        texto.replace("output=\"4\"", "output=\"" + QByteArray::number(pequena.UltimaSalida() + 1) + "\"");
        auto a = Editor(EscribePanel(QStringLiteral("four.panel"), texto));
        // No path, so this editor starts without parts, and it works on the small card, which is
        // declared earlier and so outlives it.
        auto b = Editor(QString(), &pequena);
        QVERIFY(a && b);
        a->Vista->PonSeleccion({1, 2});
        QTest::keyClick(a->Vista, Qt::Key_C, Qt::ControlModifier);
        const QMimeData* m = QGuiApplication::clipboard()->mimeData();
        // Copy offers the parts in two forms at once: the editor's own format, and plain XML text
        // that other programs can take.
        QVERIFY(m->hasFormat(QLatin1String(KMimePanel)));
        QVERIFY(m->text().contains(QStringLiteral("<button x=\"120\"")));
        // Copying leaves the source panel unmodified.
        QVERIFY(!a->Modificado);
        // Into the other editor: same places (nothing there), selected, bindings kept, warned.
        b->Vista->setFocus();
        QTest::keyClick(b->Vista, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(b->Panel.Elems.size(), size_t(2));
        // The whole attribute lists are compared, so the output the small card lacks must arrive
        // unaltered: the paste warns but does not drop or renumber it.
        QCOMPARE(b->Panel.Elems[0]->Attr, a->Panel.Elems[1]->Attr);
        QCOMPARE(b->Panel.Elems[1]->Attr, a->Panel.Elems[2]->Attr);
        QCOMPARE(b->Vista->Seleccion(), (Sel{0, 1}));
        QCOMPARE(b->Deshacer.size(), 1);
        QVERIFY2(b->Estado->text().startsWith(QStringLiteral("Pasted 2 parts. Warning: the card ")),
                 qPrintable(b->Estado->text()));
        // Only the lamp's output is reported. The button's input 1 gives no warning, so the
        // message ends right after the output number.
        QVERIFY(
            b->Estado->text().endsWith(QStringLiteral(" has no output %1.").arg(pequena.UltimaSalida() + 1)));
        // Back into the first: they would land on their originals, so one grid step off.
        a->Vista->setFocus();
        QTest::keyClick(a->Vista, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(a->Panel.Elems.size(), size_t(6));
        // The pasted lamp goes from x = 60 to 65, and the button below from y = 50 to 55. They are
        // appended after the four originals, as parts 4 and 5.
        QCOMPARE(a->Panel.Elems[4]->X(), 65);
        QCOMPARE(a->Panel.Elems[5]->Y(), 55);
        QVERIFY(a->Estado->text().startsWith(QStringLiteral("Pasted 2 parts.")));
        // Cut is one step and puts the parts on the clipboard.
        QTest::keyClick(a->Vista, Qt::Key_X, Qt::ControlModifier);
        // The paste had left its two parts selected, so the cut takes these and not the originals.
        QCOMPARE(a->Panel.Elems.size(), size_t(4));
        QCOMPARE(a->Deshacer.size(), 2);
        // x = 65 proves that the clipboard now holds the shifted copy; the lamp copied earlier
        // stood at 60.
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("x=\"65\"")));
        // Text that is no panel is refused and changes nothing.
        const QString antes = b->Panel.TextoXml();
        // The first text is not XML at all, the second is well-formed XML with a foreign root, so
        // both ways of not being a panel are tried.
        for (const char* ajeno : {"just words", "<html><body>hi</body></html>"}) {
            // setText replaces the whole clipboard, so the editor's own format from the earlier
            // cut is gone and only this text can be read.
            QGuiApplication::clipboard()->setText(QString::fromLatin1(ajeno));
            QTest::keyClick(b->Vista, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(b->Panel.TextoXml(), antes);
            QCOMPARE(b->Deshacer.size(), 1);
            QCOMPARE(b->Estado->text(),
                     QStringLiteral("Nothing pasted: the clipboard holds no panel parts."));
        }
        // The panel text from a text editor pastes as well.
        QGuiApplication::clipboard()->setText(XmlDePartes(a->Panel, {3}));
        // The clipboard holds plain text only at this point, so the paste has to parse it as panel
        // XML.
        b->Pega();
        QCOMPARE(b->Panel.Elems.size(), size_t(3));
        QCOMPARE(b->Panel.Elems[2]->Tipo, QStringLiteral("text"));
    }

    void arreglo() {
        auto f = Editor(EscribePanel(QStringLiteral("four.panel"), kPanelCuatro));
        QVERIFY(f);
        TLienzoEditor* v = f->Vista;
        // One part: nothing to arrange, no step.
        v->PonSel(0);
        f->Alinea(arIzquierda);
        f->Distribuye(true);
        QVERIFY(f->Deshacer.isEmpty());
        // The second argument names the model part, here the button; it matters for the size
        // command further down.
        v->PonSeleccion({0, 1, 2}, 2);
        f->Alinea(arIzquierda);
        QCOMPARE(f->Deshacer.size(), 1);
        // Left edges all move to 10, the smallest x of the three, while y and the sizes stay as
        // they were.
        QCOMPARE(RectsDe(f->Panel, {0, 1, 2}),
                 (QList<QRect>{QRect(10, 10, 20, 20), QRect(10, 30, 20, 20), QRect(10, 50, 60, 40)}));
        // Lined up already: no new step.
        f->Alinea(arIzquierda);
        QCOMPARE(f->Deshacer.size(), 1);
        // Vertically the parts span 10 to 30, 30 to 50 and 50 to 90, so the gaps are all zero
        // already. Spreading them evenly moves nothing, and a command that moves nothing must add
        // no undo step.
        f->Distribuye(false);
        QCOMPARE(RectsDe(f->Panel, {0, 1, 2}),
                 (QList<QRect>{QRect(10, 10, 20, 20), QRect(10, 30, 20, 20), QRect(10, 50, 60, 40)}));
        QCOMPARE(f->Deshacer.size(), 1);
        // Same size as the part clicked last (the button).
        f->IgualaTamano(true, true);
        // Width and height come from the button, while the lamp's own corner at (10, 10) stays.
        QCOMPARE(f->Panel.Elems[0]->Rect(), QRect(10, 10, 60, 40));
        QCOMPARE(f->Deshacer.size(), 2);
        f->Deshace();
        QCOMPARE(f->Panel.Elems[0]->Rect(), QRect(10, 10, 20, 20));

        // The menus: the arrange commands by how many parts are selected.
        QMenu m;
        // Distributing is about the gaps between parts and needs at least three; with two there is
        // just one gap, so these entries are off while aligning stays on.
        v->PonSeleccion({0, 1});
        f->LlenaMenuArreglo(&m);
        QCOMPARE(Textos(&m),
                 (QStringList{"Align left", "Align horizontal centre", "Align right", "Align top",
                              "Align vertical centre", "Align bottom", "Distribute horizontally (off)",
                              "Distribute vertically (off)", "Make same width", "Make same height"}));
        // -1 selects no part, so the commands that work on parts must be off and only those that
        // need none stay on.
        v->PonSel(-1);
        // The menu belongs to the caller, which deletes it when done.
        QMenu* c = f->CreaMenuContextual();
        QStringList textos = Textos(c);
        QCOMPARE(textos.mid(0, 2), (QStringList{"Cut (off)", "Copy (off)"}));
        // Entry 2 is left out of the comparison. Arrange stays enabled here, as it is a submenu
        // whose own entries are switched by the number of selected parts.
        QCOMPARE(textos.mid(3), (QStringList{"Duplicate (off)", "Delete (off)", "To front (off)",
                                             "To back (off)", "Arrange", "Select all"}));
        delete c;
        // A right click on a part outside the selection selects it; the menu then acts on it.
        v->PonSeleccion({0, 1});
        // The press alone must change the selection, before the release, so that a menu built
        // afterwards acts on the part under the pointer.
        QTest::mousePress(v, Qt::RightButton, {}, Centro(*v, *f->Panel.Elems[3]));
        QCOMPARE(v->Seleccion(), Sel{3});
        QTest::mouseRelease(v, Qt::RightButton, {}, Centro(*v, *f->Panel.Elems[3]));
        c = f->CreaMenuContextual();
        QCOMPARE(Textos(c).mid(0, 2), (QStringList{"Cut", "Copy"}));
        // This index counts in actions(), where separators would count as well; none stands before
        // Delete, so it agrees with the lists checked above.
        c->actions().at(4)->trigger(); // Delete
        QCOMPARE(f->Panel.Elems.size(), size_t(3));
        delete c;
    }

    void propiedadesComunes() {
        auto f = Editor(EscribePanel(QStringLiteral("four.panel"), kPanelCuatro));
        QVERIFY(f);
        f->Vista->PonSeleccion({0, 1});
        // Both parts are lamps, so the title names their type after the count.
        QCOMPARE(f->TituloProps->text(), QStringLiteral("2 PARTS  <lamp>"));
        QStringList filas;
        // The last row of the table is the blank one for typing a new attribute, hence the - 1.
        for (int r = 0; r < f->Props->rowCount() - 1; ++r)
            filas << f->Props->item(r, 0)->text() + '=' + f->Props->item(r, 1)->text();
        // x, y and output differ and show empty; w, h and colour are shared.
        QCOMPARE(filas, (QStringList{"x=", "y=", "w=20", "h=20", "output=", "color=red"}));
        // Row 1 is y and row 5 the colour. Setting the item's text goes through the table's change
        // signal, the same way a finished cell edit does.
        f->Props->item(1, 1)->setText(QStringLiteral("70"));
        f->Props->item(5, 1)->setText(QStringLiteral("amber"));
        // Two cells were changed, but property edits made while the selection stays the same share
        // one undo step.
        QCOMPARE(f->Deshacer.size(), 1);
        for (int i : {0, 1}) {
            QCOMPARE(f->Panel.Elems[size_t(i)]->Y(), 70);
            QCOMPARE(f->Panel.Elems[size_t(i)]->S(QStringLiteral("color")), QStringLiteral("amber"));
        }
        // Untouched differing values stay as they were.
        QCOMPARE(f->Panel.Elems[0]->X(), 10);
        QCOMPARE(f->Panel.Elems[1]->X(), 60);
        QCOMPARE(f->Panel.Elems[1]->S(QStringLiteral("output")), QStringLiteral("4"));
        // A new row goes to both parts; a removed row leaves both.
        const int ultima = f->Props->rowCount() - 1;
        // The value goes in first, while the row has no name yet; the name set next completes the
        // attribute, and only then do the parts receive it.
        f->Props->setItem(ultima, 1, new QTableWidgetItem(QStringLiteral("LED")));
        f->Props->setItem(ultima, 0, new QTableWidgetItem(QStringLiteral("label")));
        QCOMPARE(f->Panel.Elems[0]->S(QStringLiteral("label")), QStringLiteral("LED"));
        QCOMPARE(f->Panel.Elems[1]->S(QStringLiteral("label")), QStringLiteral("LED"));
        f->Props->setCurrentCell(2, 0);
        f->Props->setFocus();
        // Delete in the table removes the attribute of the current row, here w, and not the
        // selected parts, because the table has the focus.
        QTest::keyClick(f->Props, Qt::Key_Delete);
        // Tiene asks whether the attribute exists, so an attribute left behind with an empty value
        // would not pass.
        QVERIFY(!f->Panel.Elems[0]->Attr.Tiene(QStringLiteral("w")));
        QVERIFY(!f->Panel.Elems[1]->Attr.Tiene(QStringLiteral("w")));
        // Changed values, the added label and the removed w are still a single step, so the one
        // undo below takes them all back and keeps both lamps selected.
        QCOMPARE(f->Deshacer.size(), 1);
        f->Deshace();
        QCOMPARE(f->Panel.Elems[1]->S(QStringLiteral("color")), QStringLiteral("red"));
        QCOMPARE(f->Vista->Seleccion(), (Sel{0, 1}));
    }

    void idaYVueltaDelFichero() {
        // A panel made with every new command saves to the same text that loads back the same.
        auto f = Editor(EscribePanel(QStringLiteral("four.panel"), kPanelCuatro));
        QVERIFY(f);
        TLienzoEditor* v = f->Vista;
        f->SeleccionaTodo();
        f->Copia();
        // The four pasted copies join the four originals and become the selection, so the arrange
        // commands that follow act on the copies.
        f->Pega();
        f->Alinea(arCentroV);
        f->Distribuye(true);
        f->IgualaTamano(false, true);
        f->AlFondo();
        f->Vista->PonSeleccion({0, 5});
        // Eight parts become ten here, the cut takes the two copies out again, undo brings them
        // back and redo removes them, so eight are left to be saved.
        f->Duplica();
        f->Corta();
        f->Deshace();
        f->Rehace();
        f->Props->item(0, 1)->setText(QStringLiteral("7"));
        v->PonSeleccion({1});
        const QString ruta = CarpetaPanelesUsuario() + QStringLiteral("made.panel");
        QVERIFY(f->GuardaEn(ruta));
        QFile fichero(ruta);
        QVERIFY(fichero.open(QIODevice::ReadOnly));
        // The file is opened without the Text flag, so its line ends are compared exactly as they
        // were written.
        const QByteArray bytes = fichero.readAll();
        QCOMPARE(QString::fromUtf8(bytes), f->Panel.TextoXml());
        // Loading into a separate panel shows that the file alone is enough to rebuild the
        // content; comparing the text checks order and attributes too.
        TPanelDef leido;
        leido.Carga(ruta);
        QCOMPARE(leido.TextoXml(), f->Panel.TextoXml());
        QCOMPARE(leido.Elems.size(), size_t(8));
    }

    void zoom() {
        auto f = Editor(EscribePanel(QStringLiteral("four.panel"), kPanelCuatro));
        QVERIFY(f);
        TLienzoEditor* v = f->Vista;
        // The scale at which the whole panel fits the window, which is what the canvas starts
        // with. It depends on the window size, so the zoom checks are relative to it.
        const float ajuste = v->Esc();
        // The pointer stays at this pixel for the whole test; bajo is the panel point under it
        // before any zooming.
        const QPoint p = Centro(*v, *f->Panel.Elems[2]);
        const QPointF bajo = v->APanel(QPointF(p));
        // One wheel notch is 120 units in Qt. The pixel delta is left empty, as with a plain mouse
        // wheel, so the canvas has to go by the angle delta.
        auto rueda = [&](int Delta, Qt::KeyboardModifiers M) {
            QWheelEvent e(QPointF(p), QPointF(v->mapToGlobal(p)), QPoint(), QPoint(0, Delta), Qt::NoButton, M,
                          Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(v, &e);
        };
        rueda(120, Qt::ControlModifier);
        // One notch with Ctrl scales by a quarter.
        QCOMPARE(v->Esc(), ajuste * 1.25f);
        // The point under the pointer stays where it was.
        QVERIFY(std::abs(v->APanel(QPointF(p)).x() - bajo.x()) < 0.01);
        QVERIFY(std::abs(v->APanel(QPointF(p)).y() - bajo.y()) < 0.01);
        // Thirty notches would multiply the scale by about 800, so the upper limit of 4 is reached
        // from any usual fit.
        for (int i = 0; i < 30; ++i)
            rueda(120, Qt::ControlModifier);
        QCOMPARE(v->Esc(), 4.0f);
        // From 4 down to 0.25 is a factor of 16, which 13 notches of 1.25 exceed (about 18). The
        // rest push against the lower limit and must have no effect.
        for (int i = 0; i < 60; ++i)
            rueda(-120, Qt::ControlModifier);
        QCOMPARE(v->Esc(), 0.25f);
        // Zoomed, the plain wheel scrolls; a click still finds the part under the pointer.
        rueda(120, Qt::ControlModifier);
        // Despite its name, ox holds the vertical origin.
        const float ox = v->Oy();
        rueda(-120, {});
        // One notch down moves the content up by 60 pixels, half of the 120 units sent.
        QCOMPARE(v->Oy(), ox - 60);
        // The scale is 0.25 * 1.25 here and the origin has been scrolled, so the hit test has to
        // use the same two values as the drawing.
        QTest::mouseClick(v, Qt::LeftButton, {}, Centro(*v, *f->Panel.Elems[3]));
        QCOMPARE(v->Seleccion(), Sel{3});
        // Resizing the window keeps the zoom; Ctrl+0 fits the panel again.
        f->resize(f->width() - 40, f->height());
        QVERIFY(v->ZoomLibre());
        QTest::keyClick(v, Qt::Key_0, Qt::ControlModifier);
        QVERIFY(!v->ZoomLibre());
        // The window is 40 pixels narrower than at the start, so the new fit may differ a little
        // from the first one; hence the wide tolerance.
        QVERIFY(std::abs(v->Esc() - ajuste) < 0.2f);
        // In try mode the wheel is the parts' again.
        f->CambiaModo();
        // The mode change may alter the scale by itself, so it is read again before the wheel is
        // tried.
        const float e = v->Esc();
        rueda(120, Qt::ControlModifier);
        QCOMPARE(v->Esc(), e);
        QVERIFY(f->Deshacer.isEmpty());
    }

    void arrastrarDeLaLibreria() {
        auto f = Editor(EscribePanel(QStringLiteral("four.panel"), kPanelCuatro));
        QVERIFY(f);
        auto* arbol = static_cast<TArbolPlantillas*>(f->Arbol);
        // The "Radios" group's last template: three buttons.
        const int i = int(arbol->Libreria.size()) - 1;
        QTreeWidgetItem* hoja = nullptr;
        // Walks groups and leaves alike. An item with no UserRole data reads as 0, so it cannot be
        // mistaken for the last template as long as that index is above 0.
        for (QTreeWidgetItemIterator it(arbol); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == i) hoja = *it;
        QVERIFY(hoja);
        QVERIFY(hoja->flags().testFlag(Qt::ItemIsDragEnabled));
        QVERIFY(!hoja->parent()->flags().testFlag(Qt::ItemIsDragEnabled));
        // A leaf's model index needs the index of its group as parent: first the group's row among
        // the top-level items, then the leaf's row within the group.
        const QModelIndex grupo = arbol->model()->index(arbol->indexOfTopLevelItem(hoja->parent()), 0);
        // mimeData hands ownership to the caller. The drag events below only borrow the pointer,
        // so the owner is declared ahead of them and outlives them.
        std::unique_ptr<QMimeData> m(
            arbol->model()->mimeData({arbol->model()->index(hoja->parent()->indexOfChild(hoja), 0, grupo)}));
        QVERIFY(m);
        QCOMPARE(QString::fromUtf8(m->data(QLatin1String(KMimePlantilla))), arbol->Libreria[i].Xml);
        // Dropped at panel point (41, 62): the group's origin snaps to (40, 60), all three selected.
        TLienzoEditor* v = f->Vista;
        // On the 5-unit grid 41.2 is nearest to 40, and 62.2 lies just on the 60 side of the half
        // way mark at 62.5.
        const QPoint p = EnVista(*v, 41.2, 62.2);
        // A drop reaches only the widget that accepted the drag's entry.
        QDragEnterEvent entra(p, Qt::CopyAction, m.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(v, &entra);
        QVERIFY(entra.isAccepted());
        QDropEvent soltar(QPointF(p), Qt::CopyAction, m.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(v, &soltar);
        // Four parts plus the template's three, appended as 4, 5 and 6.
        QCOMPARE(f->Panel.Elems.size(), size_t(7));
        QCOMPARE(f->Panel.Elems[4]->X(), 40);
        QCOMPARE(f->Panel.Elems[4]->Y(), 60);
        // The third button keeps its distance of 140 from the first: the snap moves the group as a
        // whole and does not round each part by itself.
        QCOMPARE(f->Panel.Elems[6]->X(), 180);
        QCOMPARE(v->Seleccion(), (Sel{4, 5, 6}));
        QCOMPARE(f->Deshacer.size(), 1);
        QVERIFY(f->Modificado);
        // The tooltip: the name and a picture of the template that a label can show.
        const QString ayuda = arbol->Ayuda(i);
        QVERIFY(ayuda.contains(arbol->Libreria[i].Nombre));
        QVERIFY(ayuda.contains(QStringLiteral("<img src=\"data:image/png;base64,")));
        QLabel etiqueta;
        etiqueta.setText(ayuda);
        // One line of text is lower than 50 pixels at usual font sizes, so this height shows that
        // the label really decoded and laid out the picture.
        QVERIFY(etiqueta.sizeHint().height() > 50);
        const QImage img = ImagenPlantilla(arbol->Libreria[i].Xml);
        QVERIFY(!img.isNull() && img.width() <= 180 && img.height() <= 120);
        // Text that cannot be parsed gives a null image, which callers can test for.
        QVERIFY(ImagenPlantilla(QStringLiteral("no xml")).isNull());
    }

    void editoresDeCelda_data() {
        // parte is the index of the part, with -1 for the panel itself. clase packs the kind of
        // field and its limits in one text: a range for number fields, the choices split by bars
        // for lists.
        QTest::addColumn<int>("parte");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("despues");
        QTest::newRow("colour") << 0 << "color"
                                << "TCampoColor"
                                << "red"
                                << "#12AB34";
        QTest::newRow("output") << 0 << "output"
                                << "QSpinBox:-1..511"
                                << "3"
                                << "9";
        QTest::newRow("x") << 0 << "x"
                           << "QSpinBox:-100000..100000"
                           << "10"
                           << "-7";
        QTest::newRow("latch") << 2 << "latch"
                               << "QCheckBox"
                               << ""
                               << "yes";
        // An empty value after the edit stands for the field's minimum, which means "none" here.
        // Before and after are equal, so this row expects no undo step.
        QTest::newRow("led, may stay empty") << 2 << "led"
                                             << "QSpinBox:-1..511"
                                             << ""
                                             << "";
        QTest::newRow("style") << 2 << "style"
                               << "QComboBox:airbus|boeing|round|key"
                               << ""
                               << "boeing";
        QTest::newRow("align") << 3 << "align"
                               << "QComboBox:left|center|right"
                               << ""
                               << "right";
        QTest::newRow("free text") << 3 << "text"
                                   << "QLineEdit"
                                   << "HELLO"
                                   << "HI";
        QTest::newRow("panel width") << -1 << "width"
                                     << "QSpinBox:40..100000"
                                     << "400"
                                     << "640";
    }
    void editoresDeCelda() {
        QFETCH(int, parte);
        QFETCH(QString, nombre);
        QFETCH(QString, clase);
        QFETCH(QString, antes);
        QFETCH(QString, despues);
        auto f = Editor(EscribePanel(QStringLiteral("four.panel"), kPanelCuatro));
        QVERIFY(f);
        f->Vista->PonSel(parte);
        // These attributes are put straight into the part, past the editor's commands, so they add
        // no undo step that would upset the count at the end.
        if (parte == 2) {
            // The button's optional attributes, added as a user would.
            f->Panel.Elems[2]->Pon(QStringLiteral("latch"), QString());
            f->Panel.Elems[2]->Pon(QStringLiteral("led"), QString());
            f->Panel.Elems[2]->Pon(QStringLiteral("style"), QString());
            // The table does not know of a change made directly in the part, so it has to be
            // filled again before the row can be found.
            f->LlenaProps();
        }
        if (parte == 3) {
            f->Panel.Elems[3]->Pon(QStringLiteral("align"), QString());
            f->LlenaProps();
        }
        int fila = -1;
        // Rows are looked up by attribute name, as their order depends on the part and on what was
        // added to it.
        for (int r = 0; r < f->Props->rowCount() - 1; ++r)
            if (f->Props->item(r, 0)->text() == nombre) fila = r;
        QVERIFY(fila >= 0);
        const QModelIndex i = f->Props->model()->index(fila, 1);
        QCOMPARE(i.data().toString(), antes);
        f->Props->setCurrentIndex(i);
        // Opens the delegate's field as a user's edit would; indexWidget then returns that live
        // field.
        f->Props->edit(i);
        QWidget* w = f->Props->indexWidget(i);
        QVERIFY(w);
        auto* delegado = f->Props->itemDelegateForColumn(1);
        if (clase == QLatin1String("TCampoColor")) {
            auto* c = qobject_cast<QComboBox*>(w);
            QVERIFY(c && c->isEditable());
            QCOMPARE(c->currentText(), antes);
            QVERIFY(c->findText(QStringLiteral("amber")) >= 0);
            // The colour names come with a small picture of the colour, so an entry without an
            // icon counts as an error.
            QVERIFY(!c->itemIcon(c->findText(QStringLiteral("green"))).isNull());
            c->setEditText(despues);
        } else if (clase.startsWith(QLatin1String("QSpinBox"))) {
            auto* s = qobject_cast<QSpinBox*>(w);
            QVERIFY(s);
            // Class and limits are put into one text, so a failure shows the actual range next to
            // the expected one.
            QCOMPARE(QStringLiteral("QSpinBox:%1..%2").arg(s->minimum()).arg(s->maximum()), clase);
            s->setValue(despues.isEmpty() ? s->minimum() : despues.toInt());
        } else if (clase == QLatin1String("QCheckBox")) {
            auto* c = qobject_cast<QCheckBox*>(w);
            QVERIFY(c && !c->isChecked());
            c->setChecked(true);
        } else if (clase.startsWith(QLatin1String("QComboBox"))) {
            auto* c = qobject_cast<QComboBox*>(w);
            QVERIFY(c && !c->isEditable());
            QStringList v;
            for (int k = 0; k < c->count(); ++k)
                v << c->itemText(k);
            // The present (empty) value stays first until another is chosen.
            QCOMPARE(QStringLiteral("QComboBox:") + v.mid(1).join(QLatin1Char('|')), clase);
            c->setCurrentText(despues);
        } else {
            auto* l = qobject_cast<QLineEdit*>(w);
            QVERIFY(l);
            l->setText(despues);
        }
        // The commit is called by hand, so the result does not depend on where the focus is or on
        // when the view closes the field.
        delegado->setModelData(w, f->Props->model(), i);
        const TListaAttr& a = parte < 0 ? f->Panel.Attr : f->Panel.Elems[size_t(parte)]->Attr;
        QCOMPARE(a.Valor(nombre), despues);
        // Writing back the same value must not count as a change.
        QCOMPARE(f->Deshacer.size(), antes == despues ? 0 : 1);
    }

    // A cell editor opened and left without a change by the user changes nothing, whatever
    // its field shows; a cell whose parts differ says "(several)" until a value is given.
    void celdaAbiertaSinCambio_data() {
        QTest::addColumn<QByteArray>("partes");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("muestra"); // what the opened field shows
        // The two lamps differ in x, y, label and colour but share w and h. The buttons below
        // differ in latch and in style.
        const QByteArray lamparas =
            "  <lamp x=\"175\" y=\"10\" w=\"20\" h=\"20\" label=\"A\" color=\"red\"/>\r\n"
            "  <lamp x=\"350\" y=\"30\" w=\"20\" h=\"20\" label=\"B\" color=\"amber\"/>\r\n";
        const QByteArray botones = "  <button x=\"10\" y=\"10\" latch=\"yes\" style=\"airbus\"/>\r\n"
                                   "  <button x=\"100\" y=\"10\" latch=\"no\" style=\"boeing\"/>\r\n";
        QTest::newRow("number, differing") << lamparas << "x"
                                           << "(several)";
        // Fields that can be typed in stay empty and show "(several)" as a placeholder, so the
        // word never becomes part of the value. Number, yes/no and fixed list fields show it as
        // their own text.
        QTest::newRow("colour, differing") << lamparas << "color"
                                           << "";
        QTest::newRow("text, differing") << lamparas << "label"
                                         << "";
        QTest::newRow("yes/no, differing") << botones << "latch"
                                           << "(several)";
        QTest::newRow("list, differing") << botones << "style"
                                         << "(several)";
        // One part whose value the field cannot show.
        QTest::newRow("number above the range") << QByteArray("  <frame x=\"5\" line=\"150\"/>\r\n") << "line"
                                                << "100";
        QTest::newRow("empty number") << QByteArray("  <gauge x=\"5\" max=\"\"/>\r\n") << "max"
                                      << "0";
    }
    void celdaAbiertaSinCambio() {
        QFETCH(QByteArray, partes);
        QFETCH(QString, nombre);
        QFETCH(QString, muestra);
        auto f = Editor(EscribePanel(QStringLiteral("cells.panel"),
                                     "<panel name=\"Cells\" width=\"500\" height=\"200\">\r\n" + partes +
                                         "</panel>\r\n"));
        QVERIFY(f);
        TLienzoEditor* v = f->Vista;
        const QString antes = f->Panel.TextoXml();
        QTest::keyClick(v, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(v->Seleccion().size(), f->Panel.Elems.size());
        int fila = -1;
        for (int r = 0; r < f->Props->rowCount() - 1; ++r)
            if (f->Props->item(r, 0)->text() == nombre) fila = r;
        QVERIFY(fila >= 0);
        // The rows with a single frame or gauge have nothing to differ from, so their cell must
        // carry the role of an equal value.
        const bool varios = v->Seleccion().size() > 1;
        QTableWidgetItem* celda = f->Props->item(fila, 1);
        QCOMPARE(celda->data(kRolVarios).toInt(), int(varios ? vaDistinto : vaIgual));
        // Double click on the value, then a click on the plate without typing.
        const QRect r = f->Props->visualItemRect(celda);
        // visualItemRect is given in viewport coordinates, so the clicks go to the viewport and
        // not to the table.
        QTest::mouseClick(f->Props->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(f->Props->viewport(), Qt::LeftButton, {}, r.center());
        QWidget* w = f->Props->indexWidget(f->Props->model()->index(fila, 1));
        QVERIFY(w);
        // The focus may arrive a little later, and in an editable list it sits in the inner line
        // edit; hence the wait and the check for a child.
        QTRY_VERIFY(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
        if (auto* s = qobject_cast<QSpinBox*>(w))
            QCOMPARE(s->text(), muestra);
        else if (auto* k = qobject_cast<QCheckBox*>(w)) {
            QCOMPARE(k->text(), muestra);
            // The third state stands for "the parts differ", so neither yes nor no is suggested.
            QCOMPARE(k->checkState(), Qt::PartiallyChecked);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            QCOMPARE(c->currentText(), muestra);
            if (c->isEditable()) QCOMPARE(c->lineEdit()->placeholderText(), QStringLiteral("(several)"));
        } else if (auto* l = qobject_cast<QLineEdit*>(w)) {
            QCOMPARE(l->text(), muestra);
            QCOMPARE(l->placeholderText(), QStringLiteral("(several)"));
        } else {
            QFAIL("unknown field");
        }
        // The click on the canvas takes the focus from the field, which makes the view commit and
        // close it. The closing may need the event loop, so the next line waits for it.
        QTest::mouseClick(v, Qt::LeftButton, {}, EnVista(*v, 480, 190));
        QTRY_VERIFY(!f->Props->indexWidget(f->Props->model()->index(fila, 1)));
        // A line of 150 shown as 100 must stay 150 and an empty max shown as 0 must stay empty:
        // the field may write only after the user has changed it.
        QCOMPARE(f->Panel.TextoXml(), antes);
        QVERIFY(f->Deshacer.isEmpty());
        QVERIFY(!f->Modificado);
    }

    void celdaDeVariasConValor() {
        auto f = Editor(EscribePanel(QStringLiteral("cells.panel"),
                                     "<panel name=\"Cells\" width=\"500\" height=\"200\">\r\n"
                                     "  <lamp x=\"175\" y=\"10\" w=\"20\" h=\"20\" label=\"A\"/>\r\n"
                                     "  <lamp x=\"350\" y=\"30\" w=\"20\" h=\"20\" label=\"B\"/>\r\n"
                                     "</panel>\r\n"));
        QVERIFY(f);
        f->SeleccionaTodo();
        auto* delegado = f->Props->itemDelegateForColumn(1);
        // Opens a cell, lets Cambio act on the field, commits and closes the edit. A QVERIFY that
        // fails in here leaves only the lambda; the test is marked as failed but goes on with the
        // next statement.
        const auto escribe = [&](int Fila, const std::function<void(QWidget*)>& Cambio) {
            const QModelIndex i = f->Props->model()->index(Fila, 1);
            f->Props->setCurrentIndex(i);
            f->Props->edit(i);
            QWidget* w = f->Props->indexWidget(i);
            QVERIFY(w);
            Cambio(w);
            delegado->setModelData(w, f->Props->model(), i);
            f->AceptaCelda();
        };
        // A number given goes to both; so does an empty text typed into differing labels.
        escribe(0, [](QWidget* w) { qobject_cast<QSpinBox*>(w)->setValue(42); });
        QCOMPARE(f->Panel.Elems[0]->X(), 42);
        QCOMPARE(f->Panel.Elems[1]->X(), 42);
        // Once both parts have the same value the cell must stop counting as differing and show
        // that value.
        QCOMPARE(f->Props->item(0, 1)->data(kRolVarios).toInt(), int(vaIgual));
        QCOMPARE(f->Props->item(0, 1)->text(), QStringLiteral("42"));
        // Row 4 is the label, after x, y, w and h.
        escribe(4, [](QWidget* w) {
            auto* l = qobject_cast<QLineEdit*>(w);
            // The field is empty already, so setting an empty text right away would change
            // nothing. Going through "Z" makes it a real edit whose result is empty.
            l->setText(QStringLiteral("Z"));
            l->setText(QString());
        });
        QCOMPARE(f->Panel.Elems[0]->Attr.Valor(QStringLiteral("label")), QString());
        QCOMPARE(f->Panel.Elems[1]->Attr.Valor(QStringLiteral("label")), QString());
        QCOMPARE(f->Props->item(4, 1)->data(kRolVarios).toInt(), int(vaIgual));
        // Stepping back down to "(several)" gives nothing.
        escribe(1, [](QWidget* w) {
            auto* s = qobject_cast<QSpinBox*>(w);
            // Once a number has been given, going back to the minimum must withdraw it and not
            // write the minimum itself to both lamps.
            s->setValue(3);
            s->setValue(s->minimum());
        });
        QCOMPARE(f->Panel.Elems[0]->Y(), 10);
        QCOMPARE(f->Panel.Elems[1]->Y(), 30);
        // The three cells were edited under one selection, so the number and the empty label share
        // a step and the withdrawn y adds none.
        QCOMPARE(f->Deshacer.size(), 1);
    }

    // A selection change while a part is being dragged ends the drag where the part is, as one
    // undo step; the rest of the drag moves nothing.
    void seleccionDuranteArrastre() {
        auto f = Editor(EscribePanel(QStringLiteral("four.panel"), kPanelCuatro));
        QVERIFY(f);
        TLienzoEditor* v = f->Vista;
        const auto& E = f->Panel.Elems;
        const QString inicio = f->Panel.TextoXml();
        const QPoint a = Centro(*v, *E[2]);
        const QPoint paso(qRound(21 * v->Esc()), qRound(9 * v->Esc()));
        QTest::mousePress(v, Qt::LeftButton, {}, a);
        Arrastra(v, a + paso);
        QCOMPARE(E[2]->X(), 140);
        // Select all arrives with the button still down: the move so far is recorded first, and
        // only then does the selection change.
        QTest::keyClick(v, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(v->Seleccion(), (Sel{0, 1, 2, 3}));
        QCOMPARE(f->Deshacer.size(), 1);
        QVERIFY(f->Modificado);
        // If the drag were still alive, the button would follow to about x = 162 and snap to 160;
        // it has to stay at 140.
        Arrastra(v, a + 2 * paso);
        QTest::mouseRelease(v, Qt::LeftButton, {}, a + 2 * paso);
        QCOMPARE(RectsDe(f->Panel, {0, 1, 2, 3}),
                 (QList<QRect>{QRect(10, 10, 20, 20), QRect(60, 30, 20, 20), QRect(140, 60, 60, 40),
                               QRect(300, 150, 80, 16)}));
        QCOMPARE(f->Deshacer.size(), 1);
        // The step recorded in mid-drag restores the place and also the selection of that moment,
        // the button alone, which the press had selected.
        f->Deshace();
        QCOMPARE(f->Panel.TextoXml(), inicio);
        QCOMPARE(v->Seleccion(), Sel{2});

        // A resize with Ctrl+Z pressed half way: the resize is the step undone.
        v->PonSel(3);
        // The lower right corner of the text: 300 + 80 and 150 + 16. Pressing there on a selected
        // part starts a resize and not a move.
        const QPoint esquina = EnVista(*v, 380, 166);
        QTest::mousePress(v, Qt::LeftButton, {}, esquina);
        QCOMPARE(v->Modo(), mrTamano);
        Arrastra(v, esquina + paso);
        QVERIFY(E[3]->W() > 80);
        // Undo first closes the resize as a step of its own and then takes that step back, so the
        // text is at its old size while the mouse button is still down.
        QTest::keyClick(v, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(v->Modo(), mrNada);
        QCOMPARE(f->Panel.TextoXml(), inicio);
        // Only the resize can be redone. The drag undone earlier is gone, because the resize was a
        // new change.
        QCOMPARE(f->Rehacer.size(), 1);
        QTest::mouseRelease(v, Qt::LeftButton, {}, esquina + paso);
        QCOMPARE(f->Panel.TextoXml(), inicio);

        // The card list's double click while a part is held: the drag is a step, the new
        // binding another.
        v->PonSel(0);
        const QPoint l = Centro(*v, *E[0]);
        QTest::mousePress(v, Qt::LeftButton, {}, l);
        Arrastra(v, l + paso);
        // Read while the drag is open, so the drag itself is not counted yet.
        const int pasos = f->Deshacer.size();
        int linea = -1;
        // Takes the first output in the card list; the rows of Vars are addressed by the same
        // index as Items.
        for (int i = 0; i < f->Items.size(); ++i)
            if (f->Items[i].Tipo == tiSalida && linea < 0) linea = i;
        QVERIFY(linea >= 0);
        f->Vars->setCurrentRow(linea);
        f->AsignaItem(false);
        QCOMPARE(f->Deshacer.size(), pasos + 2);
        QTest::mouseRelease(v, Qt::LeftButton, {}, l + paso);
        // Dragged from 10 by about 21, the lamp snapped to 30 and stays there; the late release
        // adds neither movement nor a step.
        QCOMPARE(E[0]->X(), 30);
        QCOMPARE(f->Deshacer.size(), pasos + 2);
    }

    // With QIVO_CAPTURAS set (run under a real X server): a 12-part panel built with the band,
    // align, distribute, copy and paste between two cards' editors, undo and redo, and the
    // editor with its context menu open, in English and in Spanish.
    void capturas() {
        const QString carpeta = qEnvironmentVariable("QIVO_CAPTURAS");
        if (carpeta.isEmpty()) QSKIP("QIVO_CAPTURAS not set");
        TTarjetaEmu otra(5, 2, 1, -1);
        auto a = Editor(QString());
        QVERIFY(a);
        a->resize(1120, 640);
        TLienzoEditor* v = a->Vista;
        const QList<TPlantilla> lib = Plantillas();
        // Places a template in the two steps of the editor: it is made pending first and then put
        // down at a panel point.
        auto coloca = [&](int Plantilla, double X, double Y) {
            v->PonPendiente(lib[Plantilla].Xml);
            v->ColocaPendiente(QPointF(X, Y));
        };
        // The offsets are uneven on purpose: x runs 30, 117, 190, 277 and y runs 40, 49, 58, 67,
        // so that aligning and distributing have something to do.
        for (int i = 0; i < 4; ++i)
            coloca(6, 30 + i * 80 + (i % 2) * 7, 40 + i * 9); // buttons
        for (int i = 0; i < 4; ++i)
            coloca(26, 40 + i * 50 + (i % 3) * 5, 130 - i * 4); // lamps
        coloca(14, 400, 40);
        coloca(14, 460, 50);
        coloca(0, 300, 200);
        coloca(20, 60, 200);
        // Four buttons, four lamps and four single pieces, each template giving one part. The
        // order of placing fixes the indexes used below: 0 to 3 are the buttons, 4 to 7 the lamps.
        QCOMPARE(a->Panel.Elems.size(), size_t(12));
        QTest::qWait(200);
        // A band round the four buttons, aligned on top and spread evenly.
        QTest::mousePress(v, Qt::LeftButton, {}, EnVista(*v, 20, 30));
        // The band ends at y = 95. The buttons begin between 40 and 67 and are touched, the lamps
        // begin at 118 or lower and are not.
        Arrastra(v, EnVista(*v, 380, 95));
        QTest::mouseRelease(v, Qt::LeftButton, {}, EnVista(*v, 380, 95));
        QCOMPARE(v->Seleccion().size(), 4);
        a->Alinea(arArriba);
        a->Distribuye(true);
        v->PonSeleccion({4, 5, 6, 7});
        a->Alinea(arCentroV);
        a->Distribuye(true);
        a->Copia();
        auto b = Editor(QString(), &otra);
        QVERIFY(b);
        b->move(a->x() + 60, a->y() + 60);
        b->Pega();
        b->Deshace();
        b->Rehace();
        QCOMPARE(b->Panel.Elems.size(), size_t(4));
        // close() asks about the unsaved paste while it runs, so the answer has to be queued
        // beforehand.
        D.Respuestas << reNo;
        b->close();
        a->Deshace();
        a->Rehace();
        a->raise();
        a->activateWindow();
        v->PonSeleccion({0, 1, 2, 3}, 2);
        // popup returns at once, where exec would block the test until the menu closed. The waits
        // give the window system time to draw before the picture is taken.
        const auto menu = [&](TFormEditor* f, const char* Nombre) {
            QTest::qWait(300);
            QMenu* m = f->CreaMenuContextual();
            const QPoint p = f->Vista->mapToGlobal(Centro(*f->Vista, *f->Panel.Elems[2]));
            m->popup(p);
            QTest::qWait(300);
            QMenu* sub = m->findChild<QMenu*>(QStringLiteral("MenuArreglo"));
            m->setActiveAction(sub->menuAction());
            // The submenu opens at the upper right corner of its own entry, as it would under the
            // mouse.
            sub->popup(m->mapToGlobal(m->actionGeometry(sub->menuAction()).topRight()));
            QTest::qWait(400);
            // Menus are windows of their own, so the whole screen is grabbed and not just the
            // editor.
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QDir(carpeta).filePath(QLatin1String(Nombre)));
            m->close();
        };
        menu(a.get(), "editor-menu-en.png");
        const QString ruta = CarpetaPanelesUsuario() + QStringLiteral("doce.panel");
        // Saving first lets the editor close with no unsaved changes, and gives the Spanish editor
        // the same panel to open.
        QVERIFY(a->GuardaEn(ruta));
        a->close();
        // Installed before the next editor is made, so its texts are built in Spanish from the
        // start.
        QVERIFY(InstalaTraducciones(*qApp, QStringLiteral("es")));
        auto c = Editor(ruta);
        QVERIFY(c);
        c->resize(1120, 640);
        c->Vista->PonSeleccion({0, 1, 2, 3}, 2);
        menu(c.get(), "editor-menu-es.png");
        // The joined text is compared with an empty string, so a failure lists the texts that were
        // found and not just their number.
        QCOMPARE(TextosRecortados(c.get()).join(QStringLiteral(", ")), QString());
        // The language holds for the whole application, so English is put back for whatever runs
        // afterwards.
        InstalaTraducciones(*qApp, QStringLiteral("en"));
    }
};

// Makes main() with an application object and runs the slots. The moc file is included below it
// because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TstPanelEditorGrupo)
#include "tst_panel_editor_grupo.moc"
