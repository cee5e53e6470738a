// Link session throughput: values messages absorbed (parse and store), PING answered, and a
// whole 1 MiB script map fetched over loopback in 1400-byte chunks, one request at a time.
#include "uQivoMapa.h"
#include "uQivoNet.h"
#include "uSesionEmu.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QUdpSocket>

namespace {

const QString Ip = QStringLiteral("10.0.0.9");
constexpr quint16 Puerto = 8092;

// A connected, answering session with four cards and a sender that only counts.
struct TSesionBanco {
    TSesionEmu S;
    // Nothing here advances it, so the session sees time stand still at 1.
    quint32 Reloj = 1;
    qint64 Enviados = 0;

    // The hooks capture this, so the object must stay where it was built. They are set before
    // Conecta, and the PONG comes from the same address the resolver gives.
    TSesionBanco() {
        S.PonReloj([this] { return Reloj; });
        S.PonResolucion([](const QString&) { return Ip; });
        S.PonEnvio([this](const QByteArray&, const QString&, quint16, QString*) {
            ++Enviados;
            return true;
        });
        // Device 12 is the one the SD and SSR messages name.
        for (int d : {3, 12, 20, 900})
            S.AdoptaTarjeta(std::make_unique<TTarjetaEmu>(4, d, 4, -1));
        S.Conecta(Ip);
        S.RecibeDatagrama("PONG", Ip, Puerto);
    }
};

// MensajeSD(3) gives "SD:12:11,0;18,1;25,0;". The numbers run from 11 to 249 in steps of 7 and
// start again after 35 items, so with 100 items a number comes back with the opposite value: item
// 0 is "11,0;" and item 35 is "11,1;".
QByteArray MensajeSD(int items) {
    QByteArray m = "SD:12:";
    for (int i = 0; i < items; ++i)
        m += QByteArray::number(11 + (i * 7) % 245) + ',' + QByteArray::number(i & 1) + ';';
    return m;
}

void BM_ValoresSD(benchmark::State& state) {
    TSesionBanco b;
    const QByteArray m = MensajeSD(int(state.range(0)));
    for (auto _ : state)
        b.S.RecibeDatagrama(m, Ip, Puerto);
    // Item 0 writes number 11; reading that output after the loop keeps the stored result in use.
    benchmark::DoNotOptimize(b.S.Tarjeta(1)->Salidas[11]);
    state.SetItemsProcessed(state.iterations());
    state.counters["msgs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["items/s"] =
        benchmark::Counter(double(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ValoresSD)->Arg(1)->Arg(10)->Arg(100);

void BM_ValoresSSR(benchmark::State& state) {
    TSesionBanco b;
    const QByteArray m = "SSR:12:2,1500,20;";
    for (auto _ : state)
        b.S.RecibeDatagrama(m, Ip, Puerto);
    state.counters["msgs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ValoresSSR);

void BM_PingPong(benchmark::State& state) {
    TSesionBanco b;
    const QByteArray m = "PING:123456";
    // Counted from here, so anything sent while connecting is left out and the check demands
    // exactly one send per PING.
    const qint64 antes = b.Enviados;
    for (auto _ : state)
        b.S.RecibeDatagrama(m, Ip, Puerto);
    if (b.Enviados - antes != qint64(state.iterations())) state.SkipWithError("not every PING was answered");
    state.counters["pongs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PingPong);

// A valid map file of at least 1 MiB for the script CRC 0A1B2C3D.
QByteArray MapaDeUnMega() {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("grande.map"));
    TQivoMapa m;
    // Atiende sends this same CRC as text in its replies, so the two must change together.
    m.SsiCrc = 0x0A1B2C3D;
    for (int n = 1; n <= 9999; ++n) {
        TMapaVar v;
        v.Numero = n;
        // 1 MiB over 9999 variables is about 105 bytes each, hence the long name and type text.
        v.Nombre = QStringLiteral("COCKPIT_PANEL_VARIABLE_WITH_A_LONG_NAME_%1").arg(n);
        v.Link = lkBrixelOut;
        v.Dev = QString::number(n % 8);
        v.ES = QString::number(n % 512);
        v.Tipo = QStringLiteral("boolean, a type text long enough to fill the line up");
        m.Vars << v;
    }
    m.Guarda(ruta);
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The QIVO side: answers "MAPINFO" with a fresh fingerprint each time (so no run finds the
// previous one in the cache) and every "MAPGET:" with its chunk.
struct TServidorMapa {
    QUdpSocket Socket;
    QByteArray Mapa;
    // The "chunks" counter of the benchmark repeats this size as 1400 and 1399; change them
    // together.
    int Trozo = 1400;
    int Vuelta = 0;

    TServidorMapa() {
        // Port 0 lets the system pick a free one; the benchmark reads it back with localPort().
        Socket.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&Socket, &QUdpSocket::readyRead, [this] {
            QivoNet::LeeDatagramas(&Socket,
                                   [this](const QByteArray& d, const QString&, quint16 p) { Atiende(d, p); });
        });
    }
    void Atiende(const QByteArray& d, quint16 p) {
        QByteArray r;
        if (d == "MAPINFO") {
            // The counter goes up before use: RUN1, RUN2 and so on.
            r = "MAPINFO:x;0A1B2C3D;x;x;x;map=RUN" + QByteArray::number(++Vuelta);
        } else if (d.startsWith("MAPGET:")) {
            // The chunk index is the text after the first ';'. Text that is not a number reads as
            // 0 and gets the first chunk.
            const int i = d.mid(d.indexOf(';') + 1).toInt();
            // Rounds up so a short last chunk counts: 1,048,576 bytes make 749 chunks, the last of
            // 1,376 bytes.
            const int cuenta = int((Mapa.size() + Trozo - 1) / Trozo);
            r = "MAP:0A1B2C3D;" + QByteArray::number(i) + ';' + QByteArray::number(cuenta) + ';' +
                Mapa.mid(qsizetype(i) * Trozo, Trozo);
        } else {
            return;
        }
        Socket.writeDatagram(r, QHostAddress::LocalHost, p);
    }
};

void BM_MapaUnMegaPorLoopback(benchmark::State& state) {
    QTemporaryDir cache;
    TServidorMapa servidor;
    servidor.Mapa = MapaDeUnMega();
    TSesionEmu s;
    s.PonCarpetaMapas(cache.path());
    if (!s.AbreSocket()) {
        state.SkipWithError("no socket");
        return;
    }
    const QString destino = QStringLiteral("127.0.0.1:%1").arg(servidor.Socket.localPort());
    for (auto _ : state) {
        // The wait below measures a transfer only if MapaActual() is null after this call; a map
        // still held from the last iteration would end it at once.
        s.Conecta(destino);
        QElapsedTimer limite;
        limite.start();
        // Server and session share this thread, so requests and replies move only while events are
        // processed here. The 20 s limit keeps a stalled transfer from hanging the run.
        while (!s.MapaActual() && limite.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            s.Paso(); // a lost datagram costs its 1.5 s re-request, as in the program
        }
        if (!s.MapaActual()) {
            state.SkipWithError("the map did not arrive");
            break;
        }
    }
    state.counters["bytes"] = double(servidor.Mapa.size());
    state.counters["chunks"] = double((servidor.Mapa.size() + 1399) / 1400);
}
BENCHMARK(BM_MapaUnMegaPorLoopback)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    // Must exist before the sockets, whose readyRead signals depend on its event handling.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the flags it knows, so what is left is a mistyped option
    // and ends the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
