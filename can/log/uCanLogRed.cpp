#include "uCanLogRed.h"

#include "uQivoNetCan.h"

#include <QThread>
#include <QUdpSocket>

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
public:
    explicit TTrabajo(TMonitorLog &monitor) : FMonitor(monitor), FBuffer(size_t(TamLectura)) {}

    bool Abre(quint16 puerto, QString *error, quint16 *enlazado)
    {
        FSocket = std::make_unique<QUdpSocket>();
        if (!FSocket->bind(QHostAddress::AnyIPv4, puerto, QAbstractSocket::DontShareAddress)) {
            if (error)
                *error = FSocket->errorString();
            FSocket.reset();
            return false;
        }
        // Buffer sizes only hold once the socket is bound.
        QivoCan::AjustaServidor(FSocket.get());
        *enlazado = FSocket->localPort();
        QObject::connect(FSocket.get(), &QUdpSocket::readyRead, this, [this] { Lee(); });
        return true;
    }

    void Cierra() { FSocket.reset(); }

    bool Envia(const QByteArray &datos, const QHostAddress &destino, quint16 puerto, QString *error)
    {
        if (!FSocket)
            return false;
        if (FSocket->writeDatagram(datos, destino, puerto) == datos.size())
            return true;
        if (error)
            *error = FSocket->errorString();
        return false;
    }

private:
    void Lee()
    {
        for (int n = 0; n < LoteLectura && FSocket && FSocket->hasPendingDatagrams(); ++n) {
            const qint64 leidos = FSocket->readDatagram(FBuffer.data(), TamLectura);
            if (leidos < 0)
                break;
            FMonitor.Recibe(QByteArrayView(FBuffer.data(), leidos));
        }
    }

    TMonitorLog &FMonitor;
    std::vector<char> FBuffer;
    std::unique_ptr<QUdpSocket> FSocket;
};

TReceptorLog::TReceptorLog(TMonitorLog &monitor) : FMonitor(monitor) {}

TReceptorLog::~TReceptorLog()
{
    Cierra();
}

bool TReceptorLog::Abre(quint16 puerto, QString *error)
{
    Cierra();
    FHilo = std::make_unique<QThread>();
    FHilo->setObjectName(QStringLiteral("Listener"));
    FTrabajo = new TTrabajo(FMonitor);
    FTrabajo->moveToThread(FHilo.get());
    FHilo->start();
    bool ok = false;
    quint16 enlazado = 0;
    QMetaObject::invokeMethod(
        FTrabajo, [&] { ok = FTrabajo->Abre(puerto, error, &enlazado); }, Qt::BlockingQueuedConnection);
    if (!ok) {
        Cierra();
        return false;
    }
    FActivo = true;
    FPuerto = enlazado;
    return true;
}

void TReceptorLog::Cierra()
{
    FActivo = false;
    FPuerto = 0;
    if (!FHilo)
        return;
    TTrabajo *t = FTrabajo;
    QMetaObject::invokeMethod(
        t, [t] { t->Cierra(); }, Qt::BlockingQueuedConnection);
    FHilo->quit();
    FHilo->wait();
    delete FTrabajo;
    FTrabajo = nullptr;
    FHilo.reset();
}

bool TReceptorLog::Envia(const QByteArray &datos, const QHostAddress &destino, quint16 puerto, QString *error)
{
    if (!FActivo)
        return false;
    bool ok = false;
    TTrabajo *t = FTrabajo;
    QMetaObject::invokeMethod(
        t, [&] { ok = t->Envia(datos, destino, puerto, error); }, Qt::BlockingQueuedConnection);
    return ok;
}
