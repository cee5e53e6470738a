#include "uSimConsola.h"
#include "uQivoConsola.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSocketNotifier>

#include <cstdio>

#ifdef Q_OS_WIN
#include <QCoreApplication>

#include <mutex>
#include <thread>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

#ifdef Q_OS_WIN
struct TLectorOrdenes::TCanal {
    std::mutex M;
    TLectorOrdenes* Lector = nullptr; // nothing once the reader is gone
    bool Vivo = true;                 // the thread still reads
};

// Reads until the end of input and hands each piece to the reader on its thread. The thread is
// never joined: a read from a console cannot always be broken off, and the process ending ends
// the thread.
void TLectorOrdenes::HiloLectura(std::shared_ptr<TCanal> Canal, void* Entrada) {
    for (;;) {
        char buf[4096];
        DWORD n = 0;
        const bool ok = ReadFile(Entrada, buf, sizeof buf, &n, nullptr) && n > 0;
        const QByteArray datos = ok ? QByteArray(buf, int(n)) : QByteArray();
        std::lock_guard<std::mutex> l(Canal->M);
        if (!Canal->Lector) return;
        QMetaObject::invokeMethod(
            Canal->Lector,
            [Canal, datos, ok] {
                TLectorOrdenes* lector = nullptr;
                {
                    std::lock_guard<std::mutex> l(Canal->M);
                    lector = Canal->Lector;
                    if (!ok) Canal->Vivo = false;
                }
                if (lector) lector->Recibe(datos, !ok);
            },
            Qt::QueuedConnection);
        if (!ok) return;
    }
}
#else
struct TLectorOrdenes::TCanal {};
#endif

void EscribeLinea(const QString& Linea) {
    const QString t = QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    EscribeConsola(stdout, t + QStringLiteral("  ") + Linea + QLatin1Char('\n'));
}

QStringList PalabrasOrden(const QString& Linea) {
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    return Linea.split(blancos, Qt::SkipEmptyParts);
}

bool LeeNatural(const QString& Texto, qint64 Max, qint64& Valor) {
    if (Texto.isEmpty() || Texto.size() > 18) return false;
    for (const QChar c : Texto)
        if (c < u'0' || c > u'9') return false;
    Valor = Texto.toLongLong();
    return Valor <= Max;
}

TLectorOrdenes::TLectorOrdenes(QObject* Padre) : QObject(Padre) {
#ifdef Q_OS_WIN
    const HANDLE entrada = GetStdHandle(STD_INPUT_HANDLE);
    if (entrada == nullptr || entrada == INVALID_HANDLE_VALUE) return;
    FCanal = std::make_shared<TCanal>();
    FCanal->Lector = this;
    std::thread(HiloLectura, FCanal, entrada).detach();
#else
    FAviso = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(FAviso, &QSocketNotifier::activated, this, &TLectorOrdenes::Lee);
#endif
}

TLectorOrdenes::~TLectorOrdenes() {
#ifdef Q_OS_WIN
    if (FCanal) {
        std::lock_guard<std::mutex> l(FCanal->M);
        FCanal->Lector = nullptr;
    }
#endif
}

bool TLectorOrdenes::Activo() const {
#ifdef Q_OS_WIN
    if (!FCanal) return false;
    std::lock_guard<std::mutex> l(FCanal->M);
    return FCanal->Vivo;
#else
    return FAviso && FAviso->isEnabled();
#endif
}

void TLectorOrdenes::Lee() {
#ifndef Q_OS_WIN
    char buf[4096];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    // End of input: a notifier left on would fire again at once, for ever.
    if (n <= 0) FAviso->setEnabled(false);
    Recibe(n > 0 ? QByteArray(buf, int(n)) : QByteArray(), n <= 0);
#endif
}

void TLectorOrdenes::Recibe(const QByteArray& Datos, bool Fin) {
    if (Fin) {
        if (!FPendiente.isEmpty()) emit Linea(QString::fromLocal8Bit(FPendiente).trimmed());
        FPendiente.clear();
        return;
    }
    FPendiente.append(Datos);
    qsizetype fin;
    while ((fin = FPendiente.indexOf('\n')) >= 0) {
        const QByteArray linea = FPendiente.left(fin);
        FPendiente.remove(0, fin + 1);
        emit Linea(QString::fromLocal8Bit(linea).trimmed());
    }
    // A line without end that grows without bound is not a command anybody typed.
    if (FPendiente.size() > 65536) FPendiente.clear();
}
