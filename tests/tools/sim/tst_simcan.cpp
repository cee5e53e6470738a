// The stand-in CAN gateway seen from a tool's side: the tools' own bus object (TCanBus) finds its
// modules and reads their answers with the tools' own decoders; the traffic mode is counted.
#include "uDim.h"
#include "uSimCan.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtTest>

namespace {

struct THerramienta {
    QUdpSocket Socket;
    TCanBus Bus{&Socket};
    QList<TCanNodo*> Nuevos;
    QList<std::pair<TCanNodo*, TCanDatos>> Datos;
    QList<QByteArray> Crudos; // every datagram, for the traffic counts
    explicit THerramienta(quint16 Gateway) {
        Socket.bind(QHostAddress::LocalHost, 0);
        Socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4 << 20);
        Bus.Host = QStringLiteral("127.0.0.1");
        Bus.Puerto = Gateway;
        Bus.OnNuevo = [this](TCanNodo* n) { Nuevos << n; };
        Bus.OnDatos = [this](TCanNodo* n, const TCanDatos& D) { Datos.append({n, D}); };
        QObject::connect(&Socket, &QUdpSocket::readyRead, [this] {
            while (Socket.hasPendingDatagrams()) {
                const QByteArray d = Socket.receiveDatagram().data();
                Crudos << d;
                Bus.Recibe(d);
            }
        });
    }
    TCanNodo* Nodo(quint16 Device, quint8 Tipo) const {
        for (TCanNodo* n : Nuevos)
            if (n->NDevice == Device && n->Tipo == Tipo) return n;
        return nullptr;
    }
    // The answers of one command, waited for until Cuantas have come.
    QList<TCanDatos> Orden(TCanNodo* Nodo, const TCanDatos& D, int Cuantas) {
        Datos.clear();
        Bus.Envia(Nodo, D, 8);
        (void)QTest::qWaitFor([&] { return Datos.size() >= Cuantas; }, 3000);
        if (Cuantas == 0) QTest::qWait(200);
        QList<TCanDatos> r;
        for (const auto& [n, d] : Datos)
            if (n == Nodo) r << d;
        return r;
    }
};

struct TBanco {
    QStringList Lineas;
    TSimCan Sim{[this](const QString& l) { Lineas << l; }};
    std::unique_ptr<THerramienta> Tool;
    TBanco() {
        QString error;
        if (!Sim.Abre(0, error)) qFatal("%s", qPrintable(error));
        Sim.AnadeModulo(TipoDimmerSim, 1, 7);
        Sim.AnadeModulo(TipoServosSim, 2, 7);
        Tool = std::make_unique<THerramienta>(Sim.Puerto());
        // The configured tool is not there; tools on its host are heard when they send.
        Sim.PonDestino(QHostAddress::LocalHost, 9);
    }
    bool Busca() {
        Tool->Bus.Broadcast();
        return QTest::qWaitFor([&] { return Tool->Nuevos.size() == 2; }, 3000);
    }
};

TCanDatos D8(std::initializer_list<int> v) {
    TCanDatos d{};
    int i = 0;
    for (int x : v)
        d[size_t(i++)] = quint8(x);
    return d;
}

} // namespace

class TstSimCan : public QObject {
    Q_OBJECT
private slots:
    void busquedaYAnuncios();
    void dimmerRecuerda();
    void servosLimitesYReversa();
    void trafico_data();
    void trafico();
    void datagramasMalos();
    void ordenes();
};

void TstSimCan::busquedaYAnuncios() {
    TBanco b;
    QVERIFY(b.Busca());
    TCanNodo* dim = b.Tool->Nodo(1, 22);
    TCanNodo* ser = b.Tool->Nodo(2, 30);
    QVERIFY(dim && ser);
    QCOMPARE(dim->Red, quint8(7));
    // The tool with a module-code filter of another code hears nothing new.
    THerramienta otro(b.Sim.Puerto());
    otro.Bus.Red = 8;
    otro.Bus.Broadcast();
    QTest::qWait(300);
    QVERIFY(otro.Nuevos.isEmpty());
    // A tool on another host than the configured one is not answered. (Under Wine a datagram
    // from a second loopback address is not told apart from 127.0.0.1's; checked elsewhere.)
    if (!qEnvironmentVariableIsSet("QIVO_BAJO_WINE")) {
        QUdpSocket extrano;
        QVERIFY(extrano.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
        extrano.writeDatagram(CanFrame(0, 0, 2, {}), QHostAddress::LocalHost, b.Sim.Puerto());
        QTest::qWait(300);
        QVERIFY(!extrano.hasPendingDatagrams());
    }
    // Periodic announcements keep a module alive in a tool that never sends to it.
    b.Sim.PonAnuncios(50);
    for (int i = 0; i < 8; ++i) {
        b.Tool->Bus.Tick();
        QTest::qWait(120);
    }
    QCOMPARE(b.Tool->Bus.Count(), 2);
}

// Read values, set values and save limits as CANHalvex sends them; the tool's own decoder reads
// the answers.
void TstSimCan::dimmerRecuerda() {
    TBanco b;
    QVERIFY(b.Busca());
    TCanNodo* n = b.Tool->Nodo(1, 22);
    TDim dim;
    auto r = b.Tool->Orden(n, DatosOrdenDim(TOrdenDim::Leer, dim), 1);
    QCOMPARE(r.size(), 1);
    QVERIFY(LeeValoresDim(r[0], dim));
    QCOMPARE(dim.lim, (std::array<qint32, 3>{255, 200, 150}));
    QCOMPARE(dim.pot, (std::array<qint32, 3>{128, 100, 50}));

    TDim nuevo;
    nuevo.lim = {90, 80, 70};
    nuevo.pot = {10, 20, 30};
    QVERIFY(b.Tool->Orden(n, DatosOrdenDim(TOrdenDim::Fijar, nuevo), 0).isEmpty());
    r = b.Tool->Orden(n, DatosOrdenDim(TOrdenDim::Leer, dim), 1);
    QVERIFY(LeeValoresDim(r.value(0), dim));
    QCOMPARE(dim.lim, nuevo.lim);
    QCOMPARE(dim.pot, nuevo.pot);
    QCOMPARE(r[0][6], quint8(0));

    auto* m = static_cast<TDimmerSim*>(b.Sim.Modulo(1, 22));
    QCOMPARE(m->LimGuardado, (std::array<quint8, 3>{255, 200, 150}));
    b.Tool->Orden(n, DatosOrdenDim(TOrdenDim::Grabar, nuevo), 0);
    QCOMPARE(m->LimGuardado, (std::array<quint8, 3>{90, 80, 70}));
    QTRY_VERIFY(b.Lineas.last().startsWith(QStringLiteral("Halvex 5001: limits saved: limits 90 80 70")));
}

void TstSimCan::servosLimitesYReversa() {
    TBanco b;
    QVERIFY(b.Busca());
    TCanNodo* n = b.Tool->Nodo(2, 30);
    // Command 3: six answers, D0 = 1..6, each limit packed as value / 2 with bit 8 in D1.
    auto r = b.Tool->Orden(n, D8({3}), 6);
    QCOMPARE(r.size(), 6);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(int(r[i][0]), i + 1);
    QCOMPARE(r[0], D8({1, 0, 100, 100, 100, 100, 100, 100}));
    QCOMPARE(r[3], D8({4, 0x3F, 0x9C, 0x9C, 0x9C, 0x9C, 0x9C, 0x9C}));
    QCOMPARE(r[5], D8({6, 0x0F, 0x9C, 0x9C, 0x9C, 0x9C, 0, 0}));

    // Lower limits of group 2 (servos 7-12) and upper of group 3, then reverse 1 and 16.
    b.Tool->Orden(n, D8({2, 0x01, 0xFF, 10, 20, 30, 40, 50}), 0);
    b.Tool->Orden(n, D8({12, 0x0A, 1, 2, 3, 4}), 0);
    b.Tool->Orden(n, D8({6, 0x01, 0x80}), 0);
    r = b.Tool->Orden(n, D8({3}), 6);
    QCOMPARE(r.size(), 6);
    QCOMPARE(r[1], D8({2, 0x01, 0xFF, 10, 20, 30, 40, 50}));
    QCOMPARE(r[2][6], quint8(0x01));
    QCOMPARE(r[2][7], quint8(0x80));
    QCOMPARE(r[5], D8({6, 0x0A, 1, 2, 3, 4, 0, 0}));
    auto* m = static_cast<TServosSim*>(b.Sim.Modulo(2, 30));
    QCOMPARE(m->Ld[6], quint16(1022));
    QCOMPARE(m->Lu[13], quint16(2 * 258));

    // A position frame of group 2 (command 7) is remembered; save (5) keeps the limits.
    b.Tool->Orden(n, D8({7, 0x04, 0, 0, 0xFF}), 0);
    QCOMPARE(m->Pos[8], quint16(1022));
    QVERIFY(!m->Guardado);
    b.Tool->Orden(n, D8({5}), 0);
    QVERIFY(m->Guardado);
    QCOMPARE(m->LdGuardado[6], quint16(1022));
    // Selecting (4) and unknown commands answer nothing.
    QVERIFY(b.Tool->Orden(n, D8({4}), 0).isEmpty());
    QVERIFY(b.Tool->Orden(n, D8({99}), 0).isEmpty());
}

void TstSimCan::trafico_data() {
    QTest::addColumn<bool>("canet");
    QTest::addColumn<qint64>("cuantos");
    QTest::addColumn<double>("segundos");
    QTest::addColumn<int>("esperados");
    QTest::newRow("PEAK, 400 frames") << false << qint64(400) << 0.0 << 400;
    QTest::newRow("CANET, 250 frames") << true << qint64(250) << 0.0 << 250;
    // floor(rate x time) frames after the first, which goes at once.
    QTest::newRow("PEAK, 0.3 s at 1000/s") << false << qint64(0) << 0.3 << 301;
    QTest::newRow("count reached before the time") << false << qint64(50) << 10.0 << 50;
}

void TstSimCan::trafico() {
    QFETCH(bool, canet);
    QFETCH(qint64, cuantos);
    QFETCH(double, segundos);
    QFETCH(int, esperados);
    TBanco b;
    b.Sim.PonDestino(QHostAddress::LocalHost, b.Tool->Socket.localPort());
    QSignalSpy fin(&b.Sim, &TSimCan::Terminado);
    b.Sim.Trafico(canet ? 4000 : 1000, canet ? TDisenoCan::Canet : TDisenoCan::Peak, cuantos, segundos, 7);
    QVERIFY(fin.wait(15000));
    QCOMPARE(b.Sim.Enviados(), qint64(esperados));
    QTRY_COMPARE(b.Tool->Crudos.size(), esperados);
    QTest::qWait(100);
    QCOMPARE(b.Tool->Crudos.size(), esperados);
    QSet<int> direcciones;
    for (const QByteArray& d : b.Tool->Crudos) {
        QCOMPARE(d.size(), canet ? 13 : 36);
        if (!canet) QCOMPARE(quint8(d[3]), quint8(0x80));
        direcciones << (quint8(d[canet ? 1 : 24]) & 3);
    }
    // Mixed directions: every code shows up in a few hundred frames.
    if (esperados >= 250) QCOMPARE(direcciones.size(), 4);
}

// Rubbish and frames for modules that are not there are reported and do not stop the gateway.
void TstSimCan::datagramasMalos() {
    TBanco b;
    QByteArray corto = CanFrame(2, 256 + 22, 8, D8({0x61}));
    QByteArray otroTipo = corto;
    otroTipo[3] = char(0x81);
    const QList<QByteArray> basura = {QByteArray(),
                                      QByteArray(1, 'x'),
                                      corto.left(35),
                                      otroTipo,
                                      CanFrame(2, 77 * 256 + 22, 8, D8({0x61})),
                                      CanFrame(1, 256 + 22, 8, {}),
                                      CanFrame(3, 256 + 22, 8, {}),
                                      QByteArray(9000, '\x80')};
    for (const QByteArray& d : basura)
        b.Tool->Socket.writeDatagram(d, QHostAddress::LocalHost, b.Sim.Puerto());
    QVERIFY(b.Busca());
    QVERIFY(b.Tool->Datos.isEmpty());
    QVERIFY(b.Lineas.join(QLatin1Char('\n')).contains(QStringLiteral("not a CAN frame")));
    QVERIFY(b.Lineas.join(QLatin1Char('\n')).contains(QStringLiteral("No module 5077 of type 22")));
    // 40 bytes with a valid head: read from its first 36, as the tools do.
    b.Tool->Socket.writeDatagram(corto + "XXXX", QHostAddress::LocalHost, b.Sim.Puerto());
    QTRY_COMPARE(b.Tool->Datos.size(), 1);
}

void TstSimCan::ordenes() {
    TBanco b;
    QVERIFY(b.Busca());
    b.Sim.Orden(QStringLiteral("add servos 5010"));
    QTRY_VERIFY(b.Tool->Nodo(10, 30));
    b.Sim.Orden(QStringLiteral("remove 5001"));
    QVERIFY(!b.Sim.Modulo(1, 22));
    struct TCaso {
        QString Orden, Respuesta;
    };
    const TCaso casos[] = {
        {"add lamp", "Usage: add dimmer|servos [DEVICE]"},
        {"add dimmer 12", "Usage: add dimmer|servos [DEVICE]"},
        {"add servos 5010", "There is already such a module with number 5010"},
        {"remove", "Usage: remove DEVICE"},
        {"remove 5099", "No module 5099 on the bus"},
        {"fly", "Unknown command \"fly\": type help for the list of commands"},
    };
    for (const TCaso& c : casos) {
        b.Lineas.clear();
        b.Sim.Orden(c.Orden);
        QVERIFY2(b.Lineas.value(0).startsWith(c.Respuesta),
                 qPrintable(c.Orden + QStringLiteral(" -> ") + b.Lineas.value(0)));
    }
    // The servo module still answers.
    QCOMPARE(b.Tool->Orden(b.Tool->Nodo(2, 30), D8({3}), 6).size(), 6);
}

QTEST_GUILESS_MAIN(TstSimCan)
#include "tst_simcan.moc"
