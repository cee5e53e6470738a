// The program's main window with real card windows behind its hooks.
#include "uAjustesEmu.h"
#include "uEmuTarjeta.h"
#include "uEmulador.h"
#include "uEnlaceVentanas.h"
#include "uPanelEditor.h"
#include "uPanelRecupera.h"
#include "uQivoUI.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtTest>

namespace {

// The program's main window with its card windows, started on the cards of Ajustes.
std::unique_ptr<TFormEmu> VentanaConTarjetas(const QByteArray& Ajustes) {
    QFile f(FicheroAjustes());
    if (f.open(QIODevice::WriteOnly)) f.write(Ajustes);
    f.close();
    auto v = std::make_unique<TFormEmu>([](TSesionEmu& s) {
        s.PonEnvio([](const QByteArray&, const QString&, quint16, QString*) { return true; });
        s.PonResolucion([](const QString& h) { return h; });
    });
    EnlazaVentanasTarjeta(*v);
    v->Inicia({});
    v->show();
    return v;
}

// Runs Paso inside the modal editor's loop as soon as the editor runs.
void EnElEditor(QObject* Dueno, std::function<void(TFormEditor*)> Paso) {
    auto* t = new QTimer(Dueno);
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, Dueno, [t, Paso = std::move(Paso)] {
        if (TFormEditor* e = EditorAbierto()) {
            t->stop();
            t->deleteLater();
            Paso(e);
        }
    });
    t->start();
}

} // namespace

class TestEnlace : public QObject {
    Q_OBJECT
private slots:
    void ventanasDeTarjetaDesdeLaVentanaPrincipal() {
        auto v = VentanaConTarjetas("[Cards]\nCount=2\nCard1=5,12,1,-1\nCard2=7,13,1,-1\n");
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        TTarjetaEmu* t0 = v->Sesion().Tarjeta(0);
        TTarjetaEmu* t1 = v->Sesion().Tarjeta(1);

        // Double click on the second row opens that card's own window beside the main window.
        auto* lista = v->findChild<QAbstractItemView*>(QStringLiteral("Lista"));
        QVERIFY(lista);
        const QPoint fila2 = lista->visualRect(lista->model()->index(1, 0)).center();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, fila2);
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, fila2);
        QVERIFY(VentanaDeTarjeta(t1) != nullptr);
        QVERIFY(VentanaDeTarjeta(t0) == nullptr);
        QVERIFY(VentanaDeTarjeta(t1)->isVisible());

        // The tick refreshes the open window and clears the card's dirty flag.
        t1->Salidas[20] = 1;
        t1->Sucia = true;
        v->RefrescaVentanasTarjeta();
        QVERIFY(!t1->Sucia);

        // Removing the card closes its window before the card is freed.
        v->SeleccionaFila(1);
        v->QuitaTarjeta();
        QCOMPARE(v->Sesion().NumTarjetas(), 1);
        QVERIFY(VentanasTarjetaAbiertas().isEmpty());

        // Closing the main window closes every card window.
        v->VentanasTarjeta.Muestra(t0, v.get());
        QCOMPARE(VentanasTarjetaAbiertas().size(), 1);
        v->close();
        QVERIFY(VentanasTarjetaAbiertas().isEmpty());
    }

    // Last: the program is ended (as on SIGTERM) while the editor runs from a card window's
    // "New". The card window is freed under the editor's loop; nothing may touch it afterwards.
    void terminarConElEditorAbierto() {
        QDir(CarpetaRecuperacion()).removeRecursively();
        auto v = VentanaConTarjetas("[Cards]\nCount=1\nCard1=5,12,1,-1\n");
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        TTarjetaEmu* t0 = v->Sesion().Tarjeta(0);
        v->VentanasTarjeta.Muestra(t0, v.get());
        TFormTarjeta* ventana = VentanaDeTarjeta(t0);
        QVERIFY(ventana);
        bool corrio = false;
        EnElEditor(v.get(), [&](TFormEditor* e) {
            corrio = true;
            QCOMPARE(e->Tarjeta, t0);
            ElementosDeXml(QStringLiteral("<lamp x=\"1\" y=\"2\" w=\"16\" h=\"16\"/>"), e->Panel.Elems);
            e->MarcaModificado();
            v->Termina();
        });
        QTest::mouseClick(ventana->BtnNuevo, Qt::LeftButton);
        QVERIFY(corrio);
        QVERIFY(VentanasTarjetaAbiertas().isEmpty());
        QVERIFY(!EditorAbierto());
        // The unsaved new panel is kept, and the settings were written as on every close.
        const QStringList copias = CopiasRecuperacion();
        QCOMPARE(copias.size(), 1);
        TPanelDef copia;
        copia.Carga(copias[0]);
        QCOMPARE(copia.Elems.size(), size_t(1));
        QCOMPARE(copia.Elems[0]->Tipo, QStringLiteral("lamp"));
        QVERIFY(QFile::exists(FicheroAjustes()));
        QDir(CarpetaRecuperacion()).removeRecursively();
    }
};

QTEST_MAIN(TestEnlace)
#include "tst_enlace.moc"
