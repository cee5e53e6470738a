// A linked server that tries to make the emulator hold more and more: the map transfer, the
// other values of a card and the server list stay bounded, and the session keeps answering.
#include "uSesionEmu.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString IpServidor = QStringLiteral("10.0.0.5");
constexpr quint16 PuertoServidor = 8092;
const QString Crc = QStringLiteral("DEADBEEF");
constexpr qint64 Limite = qint64(64) * 1024 * 1024;

// Resident memory of this process in KiB (0 where /proc is not there).
qint64 MemoriaResidente() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

struct TBanco {
    QTemporaryDir Dir;
    TSesionEmu S;
    quint32 Reloj = 5000;
    QStringList Enviados;
    QStringList Log;

    TBanco() {
        S.PonCarpetaMapas(Dir.path());
        S.PonReloj([this] { return Reloj; });
        S.PonEnvio([this](const QByteArray& d, const QString&, quint16, QString*) {
            Enviados << QString::fromLatin1(d);
            return true;
        });
        S.PonResolucion([](const QString& h) { return h; });
        S.AlLog = [this](const QString& t) { Log << t; };
        S.Conecta(IpServidor + QLatin1Char(':') + QString::number(PuertoServidor));
        Llega("PONG");
        Llega("MAPINFO:srv;" + Crc.toLatin1() + ";x;x;x;map=FP");
        Enviados.clear();
    }
    void Llega(const QByteArray& d) { S.RecibeDatagrama(d, IpServidor, PuertoServidor); }
    // A chunk whose datagram is exactly the given size.
    static QByteArray Trozo(qint32 i, qint32 cuenta, qsizetype datagrama) {
        QByteArray d = QStringLiteral("MAP:%1;%2;%3;").arg(Crc).arg(i).arg(cuenta).toLatin1();
        d.append(qMax<qsizetype>(0, datagrama - d.size()), 'x');
        return d;
    }
    bool Responde() {
        Enviados.clear();
        Llega("PING:1");
        return Enviados.contains(QStringLiteral("PONG:1:"));
    }
};

} // namespace

class TstHostil : public QObject {
    Q_OBJECT
private slots:
    // The largest count the protocol allows, every chunk a full datagram: 800 MB if collected.
    void mapaEnorme() {
        TBanco b;
        QVERIFY(b.S.RecibiendoMapa());
        const qint64 antes = MemoriaResidente();
        constexpr qint32 Cuenta = 100000;
        for (qint32 i = 0; i < Cuenta; ++i) {
            b.Llega(TBanco::Trozo(i, Cuenta, 8192));
            QVERIFY2(b.S.BytesTrozos() <= Limite, qPrintable(QString::number(i)));
        }
        QVERIFY(!b.S.RecibiendoMapa());
        QCOMPARE(b.S.BytesTrozos(), 0);
        QVERIFY(!b.S.MapaActual());
        QCOMPARE(b.Log.filter(QStringLiteral("*** Script map refused: 100000 chunks")).size(), 1);
        // Refused maps are not asked for again: no request, however much time passes.
        b.Enviados.clear();
        for (int k = 0; k < 20; ++k) {
            b.Reloj += 250;
            b.S.Paso();
        }
        QCOMPARE(b.Enviados.filter(QStringLiteral("MAPGET:")).size(), 0);
        QVERIFY(b.Responde());
        // Nothing of the 800 MB stayed; allow for the allocator's own slack.
        if (antes > 0) QVERIFY2(MemoriaResidente() - antes < 256 * 1024, "resident memory grew");
    }

    // Small chunks first make the count look harmless; the first big one passes the limit.
    void trozosQueCrecen() {
        TBanco b;
        constexpr qint32 Cuenta = 50000;
        for (qint32 i = 0; i < 1000; ++i)
            b.Llega(TBanco::Trozo(i, Cuenta, 200));
        QVERIFY(b.S.RecibiendoMapa());
        QVERIFY(b.S.BytesTrozos() > 0);
        b.Llega(TBanco::Trozo(1000, Cuenta, 8192));
        QVERIFY(!b.S.RecibiendoMapa());
        QCOMPARE(b.S.BytesTrozos(), 0);
        QCOMPARE(b.Log.filter(QStringLiteral("*** Script map refused")).size(), 1);
        // A new announcement may be fetched again.
        b.Enviados.clear();
        b.Llega("MAPINFO:srv;0BADF00D;x;x;x");
        QVERIFY(b.S.RecibiendoMapa());
        QCOMPARE(b.Enviados.filter(QStringLiteral("MAPGET:0BADF00D;0")).size(), 1);
    }

    // A real map in 1400-byte chunks is far below the limit and is collected as before.
    void mapaNormalSigue() {
        TBanco b;
        constexpr qint32 Cuenta = 900;
        for (qint32 i = 0; i < Cuenta - 1; ++i)
            b.Llega(TBanco::Trozo(i, Cuenta, 1420));
        QVERIFY(b.S.RecibiendoMapa());
        QVERIFY(b.S.BytesTrozos() > 1000000);
        QVERIFY(b.Log.filter(QStringLiteral("refused")).isEmpty());
    }

    // Other values under ever new numbers: the card keeps a bounded set, known names still update.
    void otrasAcotadas() {
        TBanco b;
        auto t = std::make_unique<TTarjetaEmu>(5, 12, 1, -1);
        TTarjetaEmu* p = t.get();
        QVERIFY(b.S.AdoptaTarjeta(std::move(t)));
        b.Llega("SSE:12:0,7;");
        for (int k = 0; k < 20; ++k) {
            QByteArray d = "SSE:12:";
            for (int i = 1; i <= 1000; ++i)
                d += QByteArray::number(k * 1000 + i) + ",1;";
            b.Llega(d);
        }
        QCOMPARE(p->Otras.size(), MaxOtras);
        b.Llega("SSE:12:0,9;");
        QCOMPARE(p->Otras.value(QStringLiteral("SSE:0")), QStringLiteral("9"));
        QVERIFY(b.Responde());
    }

    // Search replies from ever new senders fill the server list only so far.
    void listaServidoresAcotada() {
        TBanco b;
        const qsizetype antes = b.S.Servidores().size();
        for (int i = 0; i < 1000; ++i)
            b.S.RecibeDatagrama("MAPINFO:srv;00000000;x;x;x",
                                QStringLiteral("10.1.%1.%2").arg(i / 250).arg(i % 250), 8092);
        QVERIFY(b.S.Servidores().size() > antes);
        QVERIFY(b.S.Servidores().size() <= 64);
    }
};

QTEST_GUILESS_MAIN(TstHostil)
#include "tst_hostil.moc"
