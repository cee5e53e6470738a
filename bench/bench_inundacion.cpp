// A CAN tool's event loop while a stranger floods its port at full loopback speed: the
// longest turn of the loop (the gap between two runs of a 1 ms timer, less that 1 ms; in wall
// time, and in the thread's own CPU time, which a busy shared machine does not stretch), how
// late the 1000 ms module ageing tick comes, and how many datagrams the stranger sent.
#include "uCanConexion.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ctime>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// Counts only the time the calling thread spends running, so it must be called from the thread
// that runs the event loop.
qint64 CpuHiloNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Binding to port 0 lets the system pick a port; the socket closes on return, which leaves the
// number for the tool to bind.
quint16 PuertoLibre() {
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}

// range(0): seconds of flood.
void BM_InundacionPuerto(benchmark::State& st) {
    const qint64 ms = st.range(0) * 1000;
    // The first three keep the worst value over all passes; enviados and tics add up.
    double turno = 0, turnoCpu = 0, tarde = 0, enviados = 0, tics = 0;
    for (auto _ : st) {
        TCanConexion con(22, QStringLiteral("Halvex"));
        con.DireccionLocal = QHostAddress::LocalHost;
        const quint16 puerto = PuertoLibre();
        if (!con.Conecta({QStringLiteral("127.0.0.1"), QStringLiteral("9"), QString::number(puerto),
                          QStringLiteral("0")})) {
            st.SkipWithError("the tool did not connect");
            return;
        }
        QElapsedTimer reloj;
        reloj.start();
        // -1 means no pulse yet, so the first pulse only sets the starting point and yields no
        // gap.
        qint64 anterior = -1, hueco = 0, tic = 0, retraso = 0, anteriorCpu = -1, huecoCpu = 0;
        QObject::connect(con.TimerCan(), &QTimer::timeout, [&] {
            const qint64 ahora = reloj.elapsed();
            // Ticks at 1012 and 2030 ms are 12 and 18 ms late, so 18 stays; an early tick gives a
            // negative value, which the maximum drops.
            retraso = std::max(retraso, ahora - tic - 1000);
            tic = ahora;
            ++tics;
        });
        QTimer pulso;
        pulso.setTimerType(Qt::PreciseTimer);
        QObject::connect(&pulso, &QTimer::timeout, [&] {
            const qint64 ahora = reloj.nsecsElapsed();
            if (anterior >= 0) hueco = std::max(hueco, ahora - anterior);
            anterior = ahora;
            const qint64 cpu = CpuHiloNs();
            if (anteriorCpu >= 0) huecoCpu = std::max(huecoCpu, cpu - anteriorCpu);
            anteriorCpu = cpu;
        });
        pulso.start(1);
        // Only these two are written by one thread while the other may use them, hence atomic; the
        // timer lambdas run inside processEvents on the loop's own thread.
        std::atomic<bool> fin{false};
        std::atomic<long> n{0};
        std::thread extrano([&] {
            const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in yo{}, a{};
            yo.sin_family = a.sin_family = AF_INET;
            ::inet_pton(AF_INET, "127.0.0.2", &yo.sin_addr);
            ::bind(s, reinterpret_cast<sockaddr*>(&yo), sizeof yo);
            ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
            a.sin_port = htons(puerto);
            // Built once, so the sending loop spends its time in sendto alone.
            const QByteArray f = CanFrame(1, 4 * 256 + 22, 8, {});
            while (!fin.load())
                if (::sendto(s, f.constData(), size_t(f.size()), 0, reinterpret_cast<sockaddr*>(&a),
                             sizeof a) > 0)
                    n.fetch_add(1, std::memory_order_relaxed);
            ::close(s);
        });
        // Without a wait flag processEvents returns when nothing is pending, so this loop spins
        // instead of sleeping, and the CPU time between pulses includes that spinning.
        while (reloj.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        // The thread uses fin, n and puerto by reference, so it must be joined before they go out
        // of scope; the join also makes the relaxed count complete when it is read below.
        fin = true;
        extrano.join();
        // A gap of 3,500,000 ns gives 3.5 - 1.0 = 2.5 ms. The CPU figure below keeps its full
        // value, with no interval taken off.
        turno = std::max(turno, double(hueco) / 1e6 - 1.0);
        turnoCpu = std::max(turnoCpu, double(huecoCpu) / 1e6);
        tarde = std::max(tarde, double(retraso));
        enviados += double(n.load());
    }
    st.counters["longest_turn_ms"] = turno;
    st.counters["longest_turn_cpu_ms"] = turnoCpu;
    st.counters["tick_late_ms"] = tarde;
    st.counters["flood_datagrams"] = enviados;
    // Needed to read tick_late_ms, which also stays 0 when no tick came at all.
    st.counters["ticks"] = tics;
}
// The argument fixes how long a pass lasts, so one pass is enough and the counters, not the
// reported time, carry the result.
BENCHMARK(BM_InundacionPuerto)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
