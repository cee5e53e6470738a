// The program's main window with real card windows behind its hooks.
#include "uAjustesEmu.h"
#include "uEmuTarjeta.h"
#include "uEmulador.h"
#include "uEnlaceVentanas.h"

#include <QAbstractItemView>
#include <QFile>
#include <QtTest>

class TestEnlace : public QObject {
    Q_OBJECT
private slots:
    void ventanasDeTarjetaDesdeLaVentanaPrincipal() {
        QFile f(FicheroAjustes());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Cards]\nCount=2\nCard1=5,12,1,-1\nCard2=7,13,1,-1\n");
        f.close();

        auto v = std::make_unique<TFormEmu>([](TSesionEmu& s) {
            s.PonEnvio([](const QByteArray&, const QString&, quint16, QString*) { return true; });
            s.PonResolucion([](const QString& h) { return h; });
        });
        EnlazaVentanasTarjeta(*v);
        v->Inicia({});
        v->show();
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
        MuestraVentanaTarjeta(t0, v.get());
        QCOMPARE(VentanasTarjetaAbiertas().size(), 1);
        v->close();
        QVERIFY(VentanasTarjetaAbiertas().isEmpty());
    }
};

QTEST_MAIN(TestEnlace)
#include "tst_enlace.moc"
