// The controller address look-up: what is answered at once, what is looked up,
// kept, looked up again, and which answers are dropped.
#include "uQivoResolutor.h"

#include <QHash>
#include <QTest>
#include <QTimer>

namespace {
// Look-ups answered after a delay each, with the addresses given per name.
struct TNombres {
    struct TRespuesta {
        int Ms = 0;
        QList<QHostAddress> Direcciones;
    };
    QHash<QString, TRespuesta> Respuestas;
    QStringList Buscados;

    void Pon(TQivoResolutor& r) {
        r.Busqueda = [this](const QString& n, QObject* contexto,
                            std::function<void(const QList<QHostAddress>&)> fin) {
            Buscados << n;
            const TRespuesta res = Respuestas.value(n);
            QTimer::singleShot(res.Ms, contexto, [fin, res] { fin(res.Direcciones); });
        };
    }
};

// Every answer handed to one caller, as text ("" for a null address).
struct TAnotador {
    QStringList Recibidas;
    TQivoResolutor::TFin Fin() {
        return [this](const QHostAddress& a) { Recibidas << (a.isNull() ? QString() : a.toString()); };
    }
};
} // namespace

class TstResolutor : public QObject {
    Q_OBJECT
private slots:
    void alMomento_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("direccion");
        QTest::newRow("IPv4") << "127.0.0.1"
                              << "127.0.0.1";
        QTest::newRow("IPv4 with blanks") << " 10.0.0.99 "
                                          << "10.0.0.99";
        QTest::newRow("IPv6 has no IPv4") << "::1"
                                          << "";
        QTest::newRow("empty") << "  "
                               << "";
    }
    void alMomento() {
        QFETCH(QString, texto);
        TQivoResolutor r;
        TNombres n;
        n.Pon(r);
        TAnotador a;
        QVERIFY(r.Resuelve(texto, a.Fin()));
        QTEST(a.Recibidas.value(0), "direccion");
        QCOMPARE(a.Recibidas.size(), 1);
        QVERIFY(n.Buscados.isEmpty());
    }

    // A name: looked up once even when asked twice, answered with its first
    // IPv4 address to the caller asking last, then kept until the text changes.
    void nombreBuscadoYGuardado() {
        TQivoResolutor r;
        TNombres n;
        n.Respuestas["pasarela"] = {
            100, {QHostAddress("fe80::1"), QHostAddress("10.1.2.3"), QHostAddress("10.9.9.9")}};
        n.Pon(r);
        TAnotador primero, segundo;
        QVERIFY(!r.Resuelve(" pasarela", primero.Fin()));
        QVERIFY(r.Buscando());
        QVERIFY(!r.Resuelve("pasarela ", segundo.Fin()));
        QTRY_COMPARE(segundo.Recibidas, QStringList{"10.1.2.3"});
        QVERIFY(primero.Recibidas.isEmpty());
        QCOMPARE(n.Buscados, QStringList{"pasarela"});

        TAnotador tercero;
        QVERIFY(r.Resuelve("pasarela", tercero.Fin()));
        QCOMPARE(tercero.Recibidas, QStringList{"10.1.2.3"});
        QCOMPARE(n.Buscados.size(), 1);

        r.Olvida(); // the field changed
        QVERIFY(!r.Resuelve("pasarela", tercero.Fin()));
        QTRY_COMPARE(tercero.Recibidas.size(), 2);
        QCOMPARE(n.Buscados.size(), 2);
    }

    // A name without an IPv4 address answers a null address and is looked up
    // again next time.
    void sinDireccion() {
        TQivoResolutor r;
        TNombres n;
        n.Respuestas["v6"] = {0, {QHostAddress("::1")}};
        n.Pon(r);
        TAnotador a;
        QVERIFY(!r.Resuelve("v6", a.Fin()));
        QTRY_COMPARE(a.Recibidas, QStringList{QString()});
        QVERIFY(!r.Resuelve("v6", a.Fin()));
        QCOMPARE(n.Buscados.size(), 2);
    }

    // Answers for a text that changed since are dropped: a new name asked,
    // the field changed, or an address typed in.
    void respuestaVieja_data() {
        QTest::addColumn<QString>("despues");
        QTest::addColumn<QStringList>("recibidas");
        QTest::newRow("another name") << "nueva" << QStringList{"10.0.0.2"};
        QTest::newRow("field changed") << "" << QStringList{};
        QTest::newRow("address typed") << "10.0.0.7" << QStringList{"10.0.0.7"};
    }
    void respuestaVieja() {
        QFETCH(QString, despues);
        TQivoResolutor r;
        TNombres n;
        n.Respuestas["vieja"] = {300, {QHostAddress("10.0.0.1")}};
        n.Respuestas["nueva"] = {50, {QHostAddress("10.0.0.2")}};
        n.Pon(r);
        TAnotador viejo, nuevo;
        QVERIFY(!r.Resuelve("vieja", viejo.Fin()));
        if (despues.isEmpty())
            r.Olvida();
        else
            r.Resuelve(despues, nuevo.Fin());
        QTest::qWait(500);
        QVERIFY(viejo.Recibidas.isEmpty());
        QTEST(nuevo.Recibidas, "recibidas");
    }

    // Nobody waits any more, but the answer still comes in and is kept.
    void cancelada() {
        TQivoResolutor r;
        TNombres n;
        n.Respuestas["pasarela"] = {50, {QHostAddress("10.1.2.3")}};
        n.Pon(r);
        TAnotador a;
        QVERIFY(!r.Resuelve("pasarela", a.Fin()));
        r.Cancela();
        QTRY_VERIFY(!r.Buscando());
        QVERIFY(a.Recibidas.isEmpty());
        QVERIFY(r.Resuelve("pasarela", a.Fin()));
        QCOMPARE(a.Recibidas, QStringList{"10.1.2.3"});
    }

    // Qt's own look-up, with a name every machine resolves.
    void busquedaDeQt() {
        TQivoResolutor r;
        TAnotador a;
        if (!r.Resuelve("localhost", a.Fin())) QTRY_COMPARE_WITH_TIMEOUT(a.Recibidas.size(), 1, 10000);
        QCOMPARE(a.Recibidas, QStringList{"127.0.0.1"});
    }
};

QTEST_GUILESS_MAIN(TstResolutor)
#include "tst_resolutor.moc"
