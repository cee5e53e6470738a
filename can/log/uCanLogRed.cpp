#include "uCanLogRed.h"

#include "uQivoNetCan.h"

#include <QThread>
#include <QVariant>
#include <QUdpSocket>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace {
// Datagrams read per turn of the thread's event loop: a flood still leaves the loop free to
// run a send or the close between batches.
constexpr int LoteLectura = 1024;
// Only the first 36 bytes of a frame matter; a longer datagram is read whole and cut here.
constexpr qint64 TamLectura = 65536;
} // namespace

// Everything here runs on the listener's thread.
class TReceptorLog::TTrabajo : public QObject {
    Q_OBJECT
public:
    TTrabajo(TMonitorLog& monitor, std::atomic<qint64>& leidos)
        : FMonitor(monitor), FLeidos(leidos), FBuffer(size_t(TamLectura)) {}

    bool Abre(quint16 puerto, int buffer, QString* error, quint16* enlazado) {
        FSocket = std::make_unique<QUdpSocket>();
        if (!FSocket->bind(QHostAddress::AnyIPv4, puerto, QAbstractSocket::DontShareAddress)) {
            if (error) *error = FSocket->errorString();
            FSocket.reset();
            return false;
        }
        // Buffer sizes only hold once the socket is bound.
        QivoCan::AjustaServidor(FSocket.get());
        if (buffer > 0) FSocket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, buffer);
        *enlazado = FSocket->localPort();
        QObject::connect(FSocket.get(), &QUdpSocket::readyRead, this, [this] { Lee(); });
        return true;
    }

    void Cierra() { FSocket.reset(); }

    // Called from the window's thread: runs `tarea` on this object's thread and waits for
    // it. The hand-over is a standard mutex and condition variable made before the thread
    // started, so thread checkers see it as well.
    void Ejecuta(const std::function<void()>& tarea) {
        std::unique_lock<std::mutex> espera(FMutexTarea);
        FTarea = &tarea;
        FHecho = false;
        QMetaObject::invokeMethod(this, "HazTarea", Qt::QueuedConnection);
        FHechoCv.wait(espera, [this] { return FHecho; });
        FTarea = nullptr;
    }

    bool Envia(const QByteArray& datos, const QHostAddress& destino, quint16 puerto, QString* error) {
        if (!FSocket) return false;
        if (FSocket->writeDatagram(datos, destino, puerto) == datos.size()) return true;
        if (error) *error = FSocket->errorString();
        return false;
    }

private slots:
    void HazTarea() {
        std::lock_guard<std::mutex> g(FMutexTarea);
        if (FTarea) (*FTarea)();
        FHecho = true;
        FHechoCv.notify_one();
    }

private:
    void Lee() {
        int n = 0;
        for (; n < LoteLectura && FSocket && FSocket->hasPendingDatagrams(); ++n) {
            const qint64 leidos = FSocket->readDatagram(FBuffer.data(), TamLectura);
            if (leidos < 0) break;
            FMonitor.Recibe(QByteArrayView(FBuffer.data(), leidos));
        }
        FLeidos.fetch_add(n, std::memory_order_relaxed);
    }

    TMonitorLog& FMonitor;
    std::atomic<qint64>& FLeidos;
    std::vector<char> FBuffer;
    std::unique_ptr<QUdpSocket> FSocket;
    std::mutex FMutexTarea;
    std::condition_variable FHechoCv;
    const std::function<void()>* FTarea = nullptr;
    bool FHecho = false;
};

TReceptorLog::TReceptorLog(TMonitorLog& monitor) : FMonitor(monitor) {}

TReceptorLog::~TReceptorLog() {
    Cierra();
}

bool TReceptorLog::Abre(quint16 puerto, QString* error) {
    Cierra();
    FHilo = std::make_unique<QThread>();
    FHilo->setObjectName(QStringLiteral("Listener"));
    FTrabajo = new TTrabajo(FMonitor, FLeidos);
    FTrabajo->moveToThread(FHilo.get());
    FHilo->start();
    bool ok = false;
    quint16 enlazado = 0;
    FTrabajo->Ejecuta([&] { ok = FTrabajo->Abre(puerto, BufferRecepcion, error, &enlazado); });
    if (!ok) {
        Cierra();
        return false;
    }
    FActivo = true;
    FPuerto = enlazado;
    return true;
}

void TReceptorLog::Cierra() {
    FActivo = false;
    FPuerto = 0;
    if (!FHilo) return;
    TTrabajo* t = FTrabajo;
    t->Ejecuta([t] { t->Cierra(); });
    FHilo->quit();
    FHilo->wait();
    delete FTrabajo;
    FTrabajo = nullptr;
    FHilo.reset();
}

bool TReceptorLog::Envia(const QByteArray& datos, const QHostAddress& destino, quint16 puerto,
                         QString* error) {
    if (!FActivo) return false;
    bool ok = false;
    TTrabajo* t = FTrabajo;
    t->Ejecuta([&] { ok = t->Envia(datos, destino, puerto, error); });
    return ok;
}

#include "uCanLogRed.moc"
