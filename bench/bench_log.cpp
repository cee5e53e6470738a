// Orvetta: frames per second that the receiving side decodes, filters and formats; the
// whole road over loopback into the window's view; the window's tick with a full view; and
// the memory that 100,000 lines in the view take.
#include "uCanLog.h"
#include "uOrvetta.h"
#include "uQivoUI.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

namespace {

// 64 frames of mixed traffic: data from modules, announcements, commands, broadcasts.
std::vector<QByteArray> Trafico() {
    std::vector<QByteArray> r;
    for (int i = 0; i < 64; ++i) {
        const quint8 dir = quint8(i % 4);
        const quint16 device = i % 9 == 0 ? 0 : quint16(i * 37);
        const quint8 tipo = i % 9 == 0 ? 0 : (i % 2 ? 22 : 30);
        r.push_back(CanFrame(dir, quint32(device) * 256 + tipo, 8,
                             {quint8(i), quint8(i * 3), 0x61, 255, 0, 1, quint8(i * 7), 99}));
    }
    return r;
}

// The pending frames are taken every 4096 frames, as the window's tick would.
void Recibe(benchmark::State& st, const TAjustesLog& a) {
    TMonitorLog m;
    m.PonAjustes(a);
    const std::vector<QByteArray> frames = Trafico();
    qint64 t = 0;
    qint64 lineas = 0;
    const auto toma = [&] {
        for (const TEntradaLog& e : m.Toma().Entradas)
            lineas += e.Mostrar;
    };
    for (auto _ : st) {
        m.Recibe(frames[size_t(t & 63)], t);
        if ((++t & 4095) == 0) toma();
    }
    toma();
    st.SetItemsProcessed(st.iterations());
    st.counters["frames/s"] = benchmark::Counter(double(st.iterations()), benchmark::Counter::kIsRate);
    st.counters["shown"] = double(lineas) / double(qMax<qint64>(1, st.iterations()));
}

// Every frame passes and is shown: decoded, filtered, timed and queued for the window (its
// lines are formatted when drawn or logged).
void BM_RecibeTodo(benchmark::State& st) {
    Recibe(st, TAjustesLog{});
}
BENCHMARK(BM_RecibeTodo);

// The same with both lines of every frame formatted as well, as if each were drawn and logged.
void BM_RecibeYFormatea(benchmark::State& st) {
    TMonitorLog m;
    const std::vector<QByteArray> frames = Trafico();
    qint64 t = 0;
    qint64 bytes = 0;
    const auto formatea = [&] {
        for (const TEntradaLog& e : m.Toma().Entradas)
            bytes += LineaVista(e.Ms, e.F).size() + LineaFichero(e.Ms, e.F).size();
    };
    for (auto _ : st) {
        m.Recibe(frames[size_t(t & 63)], t);
        if ((++t & 4095) == 0) formatea();
    }
    formatea();
    benchmark::DoNotOptimize(bytes);
    st.SetItemsProcessed(st.iterations());
    st.counters["frames/s"] = benchmark::Counter(double(st.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecibeYFormatea);

// A device filter that lets one frame in 64 through.
void BM_RecibeFiltrado(benchmark::State& st) {
    TAjustesLog a;
    a.Device = 37;
    Recibe(st, a);
}
BENCHMARK(BM_RecibeFiltrado);

// Formatting alone: the list line and the file line of one frame.
void BM_Lineas(benchmark::State& st) {
    const TFrameLog f{0, 1234, 22, {10, 20, 30, 0x61, 255, 0, 7, 99}};
    for (auto _ : st) {
        benchmark::DoNotOptimize(LineaVista(125, f));
        benchmark::DoNotOptimize(LineaFichero(125, f));
    }
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_Lineas);

long ResidenteKB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// A window listening on loopback; its tick keeps running on this thread.
struct Ventana {
    std::unique_ptr<TForm1> Form;
    quint16 Puerto = 0;

    explicit Ventana(QSize tamano = {}) {
        QUdpSocket s;
        s.bind(QHostAddress::LocalHost, 0);
        Puerto = s.localPort();
        s.close();
        Form = std::make_unique<TForm1>(QStringList{"127.0.0.1", "8200", QString::number(Puerto), "0"});
        if (tamano.isValid()) Form->resize(tamano);
        Form->show();
        QTest::qWaitForWindowExposed(Form.get());
    }
    // The view is filled through the receiving side, one tick per 5,000 lines.
    void Llena(int lineas) {
        const std::vector<QByteArray> frames = Trafico();
        for (int i = 0; i < lineas; ++i) {
            Form->Monitor().Recibe(frames[size_t(i & 63)], i);
            if (i % 5000 == 4999) Form->TimerUITimer();
        }
        Form->TimerUITimer();
    }
};

// Runs the window's event loop (and its tick) until the sender is done and the view has
// caught up with whatever the socket delivered (nothing new for `ms`).
void Alcanza(TForm1& f, const std::atomic<bool>& fin, int ms) {
    qint64 ultimo = -1;
    while (true) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!fin) continue;
        const qint64 leidos = f.Receptor().Leidos();
        if (leidos == ultimo && f.TotalPaquetes() == leidos) break;
        ultimo = leidos;
        QTest::qWait(ms);
    }
}

// Datagrams sent over loopback as fast as one thread can, read by the listener's thread,
// moved into the view by the 50 ms tick. "lost_after_socket" counts datagrams the socket
// delivered that never reached the view (must be 0); "kernel_drops" those the kernel threw
// away before the socket had them (its buffer was full).
void BM_ExtremoAExtremo(benchmark::State& st) {
    // range(0): frames per second the sender aims at (0 = as fast as it can).
    const int ritmo = int(st.range(0));
    const int PorVuelta = ritmo > 0 ? ritmo * 3 : 200000;
    const std::vector<QByteArray> frames = Trafico();
    double enviados = 0, entregados = 0, mostrados = 0, perdidos = 0, segundos = 0, envio = 0;
    const std::clock_t cpu0 = std::clock();
    for (auto _ : st) {
        Ventana v;
        TForm1& f = *v.Form;
        QElapsedTimer reloj;
        reloj.start();
        std::atomic<bool> fin{false};
        std::thread emisor([&] {
            QUdpSocket s;
            s.connectToHost(QHostAddress::LocalHost, v.Puerto);
            s.waitForConnected(1000);
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < PorVuelta; ++i) {
                s.write(frames[size_t(i & 63)]);
                // In steps of 100 frames, as a gateway forwards a busy bus.
                if (ritmo > 0 && i % 100 == 99)
                    while (t.nsecsElapsed() < qint64(i + 1) * 1000000000 / ritmo)
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            envio += t.nsecsElapsed() / 1e9;
            fin = true;
        });
        Alcanza(f, fin, 60);
        emisor.join();
        segundos += reloj.nsecsElapsed() / 1e9;
        enviados += PorVuelta;
        entregados += double(f.Receptor().Leidos());
        mostrados += double(f.TotalPaquetes());
        perdidos += double(f.Receptor().Leidos() - f.TotalPaquetes());
    }
    st.counters["sent"] = enviados;
    st.counters["delivered"] = entregados;
    st.counters["kernel_drops"] = enviados - entregados;
    st.counters["lost_after_socket"] = perdidos;
    st.counters["shown/s"] = mostrados / segundos;
    st.counters["send_s"] = envio;
    // CPU of every thread of the process (sender included) per frame shown: what a frame
    // costs when the machine is not shared.
    st.counters["cpu_us/frame"] = double(std::clock() - cpu0) / CLOCKS_PER_SEC * 1e6 / qMax(1.0, mostrados);
    st.counters["total_s"] = segundos;
}
BENCHMARK(BM_ExtremoAExtremo)
    ->Arg(8000)
    ->Arg(40000)
    ->Arg(0)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// `n` frames of the mixed traffic to 127.0.0.1:puerto, as fast as one thread can send them.
void Rafaga(quint16 puerto, int n) {
    const std::vector<QByteArray> frames = Trafico();
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(puerto);
    for (int i = 0; i < n; ++i) {
        const QByteArray& f = frames[size_t(i & 63)];
        ::sendto(s, f.constData(), size_t(f.size()), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ::close(s);
}

// A bare receiver: a socket with the given receive buffer, read on its own thread with
// nothing done per datagram, while `n` frames come in one burst. Returns the frames read.
long RafagaDesnuda(int buffer, int n) {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t largo = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &largo);
    ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    std::atomic<long> leidos{0};
    std::thread lector([&] {
        char b[2048];
        pollfd p{s, POLLIN, 0};
        while (::poll(&p, 1, 300) > 0)
            if (::recv(s, b, sizeof b, 0) > 0) leidos.fetch_add(1, std::memory_order_relaxed);
    });
    Rafaga(ntohs(a.sin_port), n);
    lector.join();
    ::close(s);
    return leidos.load();
}

// 50,000 valid frames at full loopback speed into the window with the log on: lines logged
// against frames sent, next to a bare receiver with the same receive buffer. range(0): the
// listener's receive buffer in KiB.
void BM_RafagaConRegistro(benchmark::State& st) {
    const int N = 50000;
    const int buffer = int(st.range(0)) * 1024;
    double enviados = 0, registrados = 0, desnudos = 0;
    for (auto _ : st) {
        {
            Ventana v;
            TForm1& f = *v.Form;
            QTemporaryDir carpeta;
            f.CarpetaPrograma = carpeta.path();
            f.Receptor().BufferRecepcion = buffer;
            f.Button2Click(); // listens again with that buffer
            f.Button4Click();
            std::atomic<bool> fin{false};
            std::thread emisor([&] {
                Rafaga(v.Puerto, N);
                fin = true;
            });
            Alcanza(f, fin, 120);
            emisor.join();
            const QString ruta = f.RutaLog();
            f.Button5Click();
            QFile log(ruta);
            log.open(QIODevice::ReadOnly);
            registrados += double(log.readAll().count('\n'));
        }
        desnudos += double(RafagaDesnuda(buffer, N));
        enviados += N;
    }
    st.counters["sent"] = enviados;
    st.counters["logged"] = registrados;
    st.counters["logged/sent"] = registrados / enviados;
    st.counters["bare_received/sent"] = desnudos / enviados;
}
BENCHMARK(BM_RafagaConRegistro)
    ->Arg(1024)
    ->Arg(4096)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Paint events the list's viewport receives.
struct CuentaPinturas : QObject {
    qint64 N = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++N;
        return QObject::eventFilter(o, e);
    }
};

// What the window's event loop does after a tick: draws what the tick left to draw, as the
// screen will show it (list, scroll bar, status line).
void PintaPendiente() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

QSize TamanoVentana(int64_t n) {
    return n == 0 ? QSize(1232, 700) : QSize(1920, 1080);
}

// One tick that moves 2,500 lines (50,000 frames a second) into a full view: append, trim
// when due, scroll to the end. range(0): 0 leaves the painting out, 1 draws what the tick left
// to draw (the window's own repaint), 2 draws the whole list again (as when it is uncovered).
// range(1): window 1232 x 700 (0, the default) or 1920 x 1080 (1). range(2): 1 with the
// "Modules" overview shown instead of the trace.
void BM_TickConVistaLlena(benchmark::State& st) {
    const int pinta = int(st.range(0));
    Ventana v(TamanoVentana(st.range(1)));
    TForm1& f = *v.Form;
    f.TimerUI->stop();
    f.Receptor().Cierra();
    v.Llena(100000);
    if (st.range(2)) f.BtnModulosClick();
    PintaPendiente();
    // QIVO_CAPTURAS=folder: the window as the screen has it before the ticks, to compare
    // builds pixel by pixel (the overview 2.5 s after the last frame, so its ages and rates
    // do not depend on the clock).
    if (const QString carpeta = qEnvironmentVariable("QIVO_CAPTURAS"); !carpeta.isEmpty() && pinta == 1) {
        if (st.range(2)) {
            const qint64 us = f.Monitor().RelojUs(99999) + 2500000;
            f.RelojUs = [us] { return us; };
            f.BtnModulosClick();
            f.BtnModulosClick();
            PintaPendiente();
        }
        f.screen()->grabWindow(f.winId()).save(QDir(carpeta).filePath(
            QStringLiteral("orvetta-%1x%2-%3.png")
                .arg(f.width())
                .arg(f.height())
                .arg(st.range(2) ? QStringLiteral("modulos") : QStringLiteral("traza"))));
        f.RelojUs = nullptr;
    }
    CuentaPinturas pinturas;
    f.ListBox1->viewport()->installEventFilter(&pinturas);
    const std::vector<QByteArray> frames = Trafico();
    qint64 t = 100000;
    for (auto _ : st) {
        st.PauseTiming();
        for (int i = 0; i < 2500; ++i, ++t)
            f.Monitor().Recibe(frames[size_t(t & 63)], t);
        st.ResumeTiming();
        f.TimerUITimer();
        if (pinta == 1)
            PintaPendiente();
        else if (pinta == 2)
            f.ListBox1->viewport()->repaint();
    }
    f.ListBox1->viewport()->removeEventFilter(&pinturas);
    st.counters["view_lines"] = double(f.Vista().size());
    st.counters["list_rows"] = double(f.ListBox1->viewport()->height() / 15);
    st.counters["list_paints/tick"] = double(pinturas.N) / double(qMax<int64_t>(1, st.iterations()));
}
BENCHMARK(BM_TickConVistaLlena)
    ->ArgNames({"paint", "size", "modules"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({2, 0, 0})
    ->Args({1, 1, 0})
    ->Args({2, 1, 0})
    ->Args({1, 0, 1})
    ->Args({1, 1, 1})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Ticks while nothing arrives, with the window's repaint: the trace must not be drawn at all;
// the overview only where its ages and rates move. range(0): 1 with "Modules" shown.
void BM_TickSinTrafico(benchmark::State& st) {
    Ventana v;
    TForm1& f = *v.Form;
    f.TimerUI->stop();
    f.Receptor().Cierra();
    v.Llena(100000);
    if (st.range(0)) f.BtnModulosClick();
    PintaPendiente();
    CuentaPinturas pinturas;
    f.ListBox1->viewport()->installEventFilter(&pinturas);
    for (auto _ : st) {
        f.TimerUITimer();
        PintaPendiente();
    }
    f.ListBox1->viewport()->removeEventFilter(&pinturas);
    st.counters["list_paints/tick"] = double(pinturas.N) / double(qMax<int64_t>(1, st.iterations()));
}
BENCHMARK(BM_TickSinTrafico)
    ->ArgName("modules")
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

// "Save as..." of a full view (100,000 frames) in each format, to a file.
void BM_Guarda(benchmark::State& st) {
    const auto formato = TFormatoCaptura(st.range(0));
    Ventana v;
    TForm1& f = *v.Form;
    f.TimerUI->stop();
    f.Receptor().Cierra();
    v.Llena(100000);
    QTemporaryDir dir;
    const QString ruta =
        dir.filePath(formato == TFormatoCaptura::Pcap ? QStringLiteral("c.pcap") : QStringLiteral("c.log"));
    for (auto _ : st)
        f.GuardaComo(ruta, formato);
    st.counters["frames"] = double(f.Vista().size());
    st.counters["MB"] = double(QFileInfo(ruta).size()) / 1e6;
}
BENCHMARK(BM_Guarda)
    ->Arg(int(TFormatoCaptura::Candump))
    ->Arg(int(TFormatoCaptura::Pcap))
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Resident memory of the program with 100,000 lines in the view.
void BM_Memoria100000(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        const long antes = ResidenteKB();
        st.ResumeTiming();
        Ventana v;
        v.Form->TimerUI->stop();
        v.Llena(100000);
        v.Form->ListBox1->viewport()->repaint();
        st.PauseTiming();
        st.counters["view_lines"] = double(v.Form->Vista().size());
        st.counters["rss_MB"] = double(ResidenteKB()) / 1024.0;
        st.counters["rss_growth_MB"] = double(ResidenteKB() - antes) / 1024.0;
        st.ResumeTiming();
    }
}
BENCHMARK(BM_Memoria100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir datos;
    qputenv("LOCALAPPDATA", datos.path().toUtf8());
    QApplication app(argc, argv);
    InstalaAspecto(app, QStringLiteral("orvetta"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
