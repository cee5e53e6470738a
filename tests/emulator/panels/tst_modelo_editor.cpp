// The panel editor's model without any window: every editing command on a small panel, each
// undone and redone, and the undo rules (steps kept, nudge runs, changes that change nothing).
#include "uEmuModelo.h"
#include "uPanelModeloEditor.h"

#include <QtTest>

#include <functional>

namespace {

// Three lamps A, B and C of different sizes, not in order of position.
void Llena(TPanelDef& P) {
    const QList<QRect> r{QRect(40, 10, 20, 10), QRect(5, 50, 30, 40), QRect(100, 30, 11, 5)};
    const QStringList nombres{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    P.Attr.Pon(QStringLiteral("name"), QStringLiteral("Test"));
    for (int i = 0; i < r.size(); ++i) {
        auto e = std::make_unique<TPanelElem>(QStringLiteral("lamp"));
        e->PonI(QStringLiteral("x"), r[i].x());
        e->PonI(QStringLiteral("y"), r[i].y());
        e->PonI(QStringLiteral("w"), r[i].width());
        e->PonI(QStringLiteral("h"), r[i].height());
        e->Pon(QStringLiteral("label"), nombres[i]);
        P.Elems.push_back(std::move(e));
    }
}

// The parts in drawing order, as "label x,y wxh".
QString Partes(const TPanelDef& P) {
    QStringList r;
    for (const auto& e : P.Elems)
        r << QStringLiteral("%1 %2,%3 %4x%5")
                 .arg(e->S(QStringLiteral("label")))
                 .arg(e->X())
                 .arg(e->Y())
                 .arg(e->W())
                 .arg(e->H());
    return r.join(QStringLiteral("; "));
}

// Two empty lists may differ in their (null) storage, which Qt's comparison does not like.
bool Iguales(const QList<qint32>& A, const QList<qint32>& B) {
    return A.size() == B.size() && (A.isEmpty() || A == B);
}

// A lamp lying exactly on A, as the clipboard would hold it.
const QString kLampSobreA = QStringLiteral("<lamp x=\"40\" y=\"10\" w=\"20\" h=\"10\" label=\"P\"/>");

struct TCaso {
    const char* Nombre;
    QList<qint32> Sel;
    std::function<bool(TModeloEditor&)> Orden;
    // The parts afterwards (unchanged when Cambia is false) and the selection.
    bool Cambia;
    QString Despues;
    QList<qint32> SelDespues;
};

QList<TCaso> Casos() {
    const QString igual = QStringLiteral("A 40,10 20x10; B 5,50 30x40; C 100,30 11x5");
    using M = TModeloEditor;
    return {
        {"align left",
         {0, 1, 2},
         [](M& m) { return m.Alinea(arIzquierda); },
         true,
         QStringLiteral("A 5,10 20x10; B 5,50 30x40; C 5,30 11x5"),
         {0, 1, 2}},
        {"align bottom",
         {0, 2},
         [](M& m) { return m.Alinea(arAbajo); },
         true,
         QStringLiteral("A 40,25 20x10; B 5,50 30x40; C 100,30 11x5"),
         {0, 2}},
        {"align one part", {1}, [](M& m) { return m.Alinea(arIzquierda); }, false, igual, {1}},
        // Left edges 5 .. 100, widths 30 + 20 + 11: gaps of (95 - 30 - 20) / 2 = 22.5 -> 22.
        {"distribute horizontally",
         {0, 1, 2},
         [](M& m) { return m.Distribuye(true); },
         true,
         QStringLiteral("A 57,10 20x10; B 5,50 30x40; C 100,30 11x5"),
         {0, 1, 2}},
        {"distribute two parts", {0, 1}, [](M& m) { return m.Distribuye(true); }, false, igual, {0, 1}},
        {"same size as the part clicked last",
         {0, 1},
         [](M& m) { return m.IgualaTamano(true, true); },
         true,
         QStringLiteral("A 40,10 30x40; B 5,50 30x40; C 100,30 11x5"),
         {0, 1}},
        // On top of A: moved one grid step (5) down and right, and selected alone.
        {"paste",
         {0},
         [](M& m) {
             const TPegado r = m.Pega(kLampSobreA, 5, nullptr);
             return r.Partes == 1 && r.Error.isEmpty();
         },
         true,
         igual + QStringLiteral("; P 45,15 20x10"),
         {3}},
        {"paste what is not a part",
         {0},
         [](M& m) { return m.Pega(QStringLiteral("hello"), 5, nullptr).Partes > 0; },
         false,
         igual,
         {0}},
        {"group move",
         {0, 2},
         [](M& m) { return m.Mueve(3, -2); },
         true,
         QStringLiteral("A 43,8 20x10; B 5,50 30x40; C 103,28 11x5"),
         {0, 2}},
        {"move nothing selected", {}, [](M& m) { return m.Mueve(3, -2); }, false, igual, {}},
        {"delete",
         {1},
         [](M& m) { return m.Borra(); },
         true,
         QStringLiteral("A 40,10 20x10; C 100,30 11x5"),
         {}},
        {"delete nothing selected", {}, [](M& m) { return m.Borra(); }, false, igual, {}},
        {"duplicate",
         {0, 2},
         [](M& m) { return m.Duplica(); },
         true,
         igual + QStringLiteral("; A 50,20 20x10; C 110,40 11x5"),
         {3, 4}},
        {"to front",
         {0},
         [](M& m) { return m.AlFrente(); },
         true,
         QStringLiteral("B 5,50 30x40; C 100,30 11x5; A 40,10 20x10"),
         {2}},
        {"to front already there", {1, 2}, [](M& m) { return m.AlFrente(); }, false, igual, {1, 2}},
        {"to back",
         {2},
         [](M& m) { return m.AlFondo(); },
         true,
         QStringLiteral("C 100,30 11x5; A 40,10 20x10; B 5,50 30x40"),
         {0}},
        {"to back already there", {0}, [](M& m) { return m.AlFondo(); }, false, igual, {0}},
        {"property edit of a part",
         {1},
         [](M& m) {
             m.EditaPropiedades({QStringLiteral("x=1"), QStringLiteral("y=2"), QStringLiteral("w=30"),
                                 QStringLiteral("h=40"), QStringLiteral("label=Z")});
             return true;
         },
         true,
         QStringLiteral("A 40,10 20x10; Z 1,2 30x40; C 100,30 11x5"),
         {1}},
        {"property edit of several parts",
         {0, 2},
         [](M& m) {
             const QList<TPropComun> antes = PropsComunes({m.Panel.Elems[0].get(), m.Panel.Elems[2].get()});
             QList<TFilaComun> filas;
             for (const TPropComun& p : antes)
                 filas.append({p.Nombre, p.Nombre,
                               p.Nombre == QStringLiteral("w") ? QStringLiteral("7") : p.Valor,
                               p.Nombre == QStringLiteral("w")});
             m.EditaComunes(antes, filas);
             return true;
         },
         true,
         QStringLiteral("A 40,10 7x10; B 5,50 30x40; C 100,30 7x5"),
         {0, 2}},
    };
}

} // namespace

class TstModeloEditor : public QObject {
    Q_OBJECT
private slots:
    // Each command changes the panel and selection as it should with one undo step; undo gives
    // back the panel and selection before it, redo those after it. A command that changes
    // nothing takes no step and leaves the panel unmodified.
    void ordenesDeshacerYRehacer() {
        for (const TCaso& c : Casos()) {
            TModeloEditor m;
            Llena(m.Panel);
            m.OlvidaPasos();
            int avisos = 0;
            m.OnModificado = [&avisos] { ++avisos; };
            m.PonSeleccion(c.Sel);
            const QString textoAntes = m.Panel.TextoXml();
            const QString antes = Partes(m.Panel);
            const QList<qint32> selAntes = m.Seleccion();

            QVERIFY2(c.Orden(m) == c.Cambia, c.Nombre);
            QVERIFY2(Partes(m.Panel) == c.Despues,
                     qPrintable(QString::fromLatin1(c.Nombre) + ": " + Partes(m.Panel)));
            QVERIFY2(Iguales(m.Seleccion(), c.SelDespues), c.Nombre);
            QVERIFY2(m.Deshacer.size() == (c.Cambia ? 1 : 0), c.Nombre);
            QVERIFY2(m.Modificado == c.Cambia, c.Nombre);
            QVERIFY2((avisos > 0) == c.Cambia, c.Nombre);
            if (!c.Cambia) continue;

            QVERIFY2(m.Deshace(), c.Nombre);
            QVERIFY2(m.Panel.TextoXml() == textoAntes, c.Nombre);
            QVERIFY2(Partes(m.Panel) == antes, c.Nombre);
            QVERIFY2(Iguales(m.Seleccion(), selAntes), c.Nombre);
            QVERIFY2(!m.Modificado, c.Nombre);
            QVERIFY2(m.Deshacer.isEmpty() && m.Rehacer.size() == 1, c.Nombre);

            QVERIFY2(m.Rehace(), c.Nombre);
            QVERIFY2(Partes(m.Panel) == c.Despues, c.Nombre);
            QVERIFY2(Iguales(m.Seleccion(), c.SelDespues), c.Nombre);
            QVERIFY2(m.Modificado, c.Nombre);
            QVERIFY2(m.Deshacer.size() == 1 && m.Rehacer.isEmpty(), c.Nombre);
        }
    }

    void propiedadesDelPanelSinSeleccion() {
        TModeloEditor m;
        Llena(m.Panel);
        m.EditaPropiedades({QStringLiteral("name=Other"), QStringLiteral("width=300")});
        QCOMPARE(m.Panel.Nombre(), QStringLiteral("Other"));
        QCOMPARE(m.Panel.Ancho(), 300);
        QCOMPARE(m.Panel.Elems.size(), size_t(3));
        // The run of edits goes on in the same step until the grid is filled again.
        m.EditaPropiedades({QStringLiteral("name=Third")});
        QCOMPARE(m.Deshacer.size(), 1);
        m.PropsGuardadas = false;
        m.EditaPropiedades({QStringLiteral("name=Fourth")});
        QCOMPARE(m.Deshacer.size(), 2);
        m.Deshace();
        m.Deshace();
        QCOMPARE(m.Panel.Nombre(), QStringLiteral("Test"));
    }

    // 51 changes and 51 undos: only 50 steps are kept, so the state after the first change
    // comes back, not the one before it.
    void cincuentaPasos() {
        TModeloEditor m;
        Llena(m.Panel);
        m.PonSeleccion({0});
        for (int i = 0; i < kMaxDeshacer + 1; ++i)
            m.Mueve(1, 0);
        QCOMPARE(m.Deshacer.size(), kMaxDeshacer);
        for (int i = 0; i < kMaxDeshacer + 1; ++i)
            m.Deshace();
        QCOMPARE(m.Panel.Elems[0]->X(), 41);
        QVERIFY(!m.Deshace());
    }

    // Arrow-key nudges share a step while they follow each other within the pause.
    void tandaDeFlechas() {
        TModeloEditor m;
        Llena(m.Panel);
        m.PonSeleccion({0});
        m.Mueve(1, 0, true, 100);
        m.Mueve(1, 0, true, 100 + kPausaFlechas - 1);
        QCOMPARE(m.Deshacer.size(), 1);
        m.Mueve(1, 0, true, 100 + 2 * kPausaFlechas);
        QCOMPARE(m.Deshacer.size(), 2);
        // Another step in between ends the run.
        m.AcabaTanda();
        m.Mueve(1, 0, true, 100 + 2 * kPausaFlechas + 1);
        QCOMPARE(m.Deshacer.size(), 3);
        QCOMPARE(m.Panel.Elems[0]->X(), 44);
    }

    // A mouse change that changes nothing (a click that only selects) takes no step and leaves
    // the panel as saved; one that moves a part takes the step of the panel before it.
    void cambiosDelRaton() {
        TModeloEditor m;
        Llena(m.Panel);
        m.EmpiezaCambio();
        QVERIFY(!m.TerminaCambio());
        QVERIFY(m.Deshacer.isEmpty() && !m.Modificado);
        m.PonSeleccion({1});
        m.EmpiezaCambio();
        m.Panel.Elems[1]->PonI(QStringLiteral("x"), 9);
        QVERIFY(m.TerminaCambio());
        QCOMPARE(m.Deshacer.size(), 1);
        QCOMPARE(m.SelDeshacer.last(), QList<qint32>{1});
        QVERIFY(m.Modificado);
        m.Deshace();
        QCOMPARE(m.Panel.Elems[1]->X(), 5);
    }

    // Back at the state saved, the panel is unmodified; a new change after an undo ends redo.
    void guardadoYRehacer() {
        TModeloEditor m;
        Llena(m.Panel);
        m.PonSeleccion({0});
        m.Mueve(1, 0);
        m.MarcaGuardado();
        m.Mueve(1, 0);
        QVERIFY(m.Modificado);
        m.Deshace();
        QVERIFY(!m.Modificado);
        m.Deshace();
        QVERIFY(m.Modificado);
        m.Mueve(0, 1);
        QVERIFY(m.Rehacer.isEmpty());
        QVERIFY(!m.Rehace());
    }

    // Text that is not a panel: panel, file and undo steps as before; the panel shows as
    // changed. A panel text replaces it whole and keeps the file.
    void xml() {
        TModeloEditor m;
        Llena(m.Panel);
        m.Panel.Fichero = QStringLiteral("/tmp/x.panel");
        const QString antes = m.Panel.TextoXml();
        QVERIFY(!m.PonXml(QStringLiteral("<panel")).isEmpty());
        QCOMPARE(m.Panel.TextoXml(), antes);
        QCOMPARE(m.Panel.Fichero, QStringLiteral("/tmp/x.panel"));
        QVERIFY(m.Deshacer.isEmpty());
        QVERIFY(m.Modificado);
        QVERIFY(
            m.PonXml(QStringLiteral("<panel name=\"New\"><lamp x=\"1\" y=\"2\" w=\"3\" h=\"4\"/></panel>"))
                .isEmpty());
        QCOMPARE(m.Panel.Nombre(), QStringLiteral("New"));
        QCOMPARE(m.Panel.Fichero, QStringLiteral("/tmp/x.panel"));
        QCOMPARE(m.Deshacer.size(), 1);
    }

    // A pasted part bound to numbers the card lacks is named in the result.
    void pegaConNumerosAusentes() {
        TModeloEditor m;
        const TTarjetaEmu t(14, 1, 1, -1);
        const TPegado r =
            m.Pega(QStringLiteral("<lamp x=\"1\" y=\"1\" w=\"9\" h=\"9\" output=\"400\"/>"), 5, &t);
        QCOMPARE(r.Partes, 1);
        QCOMPARE(r.Ausentes, QStringList{QStringLiteral("output 400")});
    }
};

QTEST_GUILESS_MAIN(TstModeloEditor)
#include "tst_modelo_editor.moc"
