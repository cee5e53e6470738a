#include "uInstanciaEmu.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <utility>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace {

// A hand-over is a few parameters; anything much larger is not one of ours.
constexpr quint32 MaxEntrega = 1 << 20;
constexpr qsizetype TamCabecera = 8; // identifier and length, 32 bits each, big-endian

QString Usuario() {
    QString u = qEnvironmentVariable("USER");
    if (u.isEmpty()) u = qEnvironmentVariable("USERNAME");
    return u;
}

// One short text per user and data folder.
QString Huella(const QString& Carpeta) {
    const QString clave = Usuario() + QLatin1Char('|') + QDir::cleanPath(QDir(Carpeta).absolutePath());
    return QString::fromLatin1(
        QCryptographicHash::hash(clave.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
}

} // namespace

TInstanciaEmu::TInstanciaEmu(const QString& Carpeta, QObject* Padre)
    : QObject(Padre), FNombre(NombreServidor(Carpeta)) {
#ifdef Q_OS_WIN
    // A named mutex of the user's session: the system lets go of it when the process ends,
    // however it ends, and two starts in the same instant cannot both create it.
    FNombreMutex = QStringLiteral("Local\\Veltrano_QIVO_Emulator-") + Huella(Carpeta);
#else
    // The lock file is the named mutex: it outlives no process (a stale lock of a crashed
    // instance is taken over) and two starts in the same instant cannot both win it.
    FCerrojo = std::make_unique<QLockFile>(QDir(Carpeta).filePath(QStringLiteral("qivoemulator.lock")));
    FCerrojo->setStaleLockTime(0);
#endif
}

TInstanciaEmu::~TInstanciaEmu() {
    if (FServidor) FServidor->close();
#ifdef Q_OS_WIN
    if (FMutex) CloseHandle(static_cast<HANDLE>(FMutex));
#endif
}

QString TInstanciaEmu::NombreServidor(const QString& Carpeta) {
    const QString nombre = QStringLiteral("qivoemulator-") + Huella(Carpeta);
#ifndef Q_OS_WIN
    // The user's private runtime folder when there is one; a socket path must stay short.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists()) {
        const QString ruta = QDir(runtime).filePath(nombre);
        if (ruta.toUtf8().size() < 100) return ruta;
    }
#endif
    return nombre;
}

QString TInstanciaEmu::Une(const QStringList& Parametros) {
    return Parametros.join(QChar(1));
}

QStringList TInstanciaEmu::Divide(const QString& Texto) {
    if (Texto.isEmpty()) return {};
    return Texto.split(QChar(1));
}

bool TInstanciaEmu::TomaCerrojo() {
#ifdef Q_OS_WIN
    if (FMutex) return true;
    HANDLE h = CreateMutexW(nullptr, FALSE, reinterpret_cast<LPCWSTR>(FNombreMutex.utf16()));
    const DWORD error = GetLastError();
    if (!h) return error != ERROR_ACCESS_DENIED; // held by someone else's process of that name
    if (error == ERROR_ALREADY_EXISTS) {
        CloseHandle(h);
        return false;
    }
    FMutex = h;
    return true;
#else
    return FCerrojo->tryLock(0);
#endif
}

bool TInstanciaEmu::Inicia() {
    if (!TomaCerrojo()) return false;
    // The lock is ours, so a socket of that name can only be left over from a crash.
    QLocalServer::removeServer(FNombre);
    FServidor = new QLocalServer(this);
    FServidor->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServidor->listen(FNombre)) {
        // Still the only instance; a second start will simply open a window of its own.
        qWarning("qivoemulator: no hand-over socket: %s", qPrintable(FServidor->errorString()));
        return true;
    }
    connect(FServidor, &QLocalServer::newConnection, this, &TInstanciaEmu::NuevaConexion);
    return true;
}

void TInstanciaEmu::NuevaConexion() {
    while (QLocalSocket* s = FServidor->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QLocalSocket::readyRead, this, [this, s] { LeeConexion(s); });
        if (s->bytesAvailable() > 0) LeeConexion(s);
    }
}

void TInstanciaEmu::LeeConexion(QLocalSocket* Socket) {
    if (Socket->bytesAvailable() < TamCabecera) return;
    const QByteArray cab = Socket->peek(TamCabecera);
    const quint32 id = qFromBigEndian<quint32>(cab.constData());
    const quint32 largo = qFromBigEndian<quint32>(cab.constData() + 4);
    if (id != IdEntrega || largo > MaxEntrega) {
        Socket->abort();
        return;
    }
    if (Socket->bytesAvailable() < TamCabecera + qint64(largo)) return;
    Socket->read(TamCabecera);
    const QStringList parametros = Divide(QString::fromUtf8(Socket->read(largo)));
    // Answer first: the sender is waiting to end, and what the parameters start (a name
    // lookup, a connect) may take a moment.
    uchar resp[4];
    qToBigEndian<quint32>(1, resp);
    Socket->write(reinterpret_cast<const char*>(resp), 4);
    Socket->flush();
    Socket->disconnectFromServer();
    if (FAlRecibir)
        FAlRecibir(parametros);
    else
        FPendientes << parametros;
}

void TInstanciaEmu::PonAlRecibir(std::function<void(const QStringList&)> AlRecibir) {
    FAlRecibir = std::move(AlRecibir);
    if (!FAlRecibir) return;
    const QList<QStringList> pendientes = std::exchange(FPendientes, {});
    for (const QStringList& p : pendientes)
        FAlRecibir(p);
}

bool TInstanciaEmu::Entrega(const QStringList& Parametros, int EsperaMs) {
    QElapsedTimer reloj;
    reloj.start();
    QLocalSocket s;
    for (;;) {
        s.connectToServer(FNombre);
        if (s.waitForConnected(int(std::max<qint64>(1, EsperaMs - reloj.elapsed())))) break;
        if (reloj.elapsed() >= EsperaMs) return false;
        QThread::msleep(50); // the first instance may still be opening its socket
    }
    const QByteArray texto = Une(Parametros).toUtf8();
    QByteArray msg(TamCabecera, Qt::Uninitialized);
    qToBigEndian<quint32>(IdEntrega, msg.data());
    qToBigEndian<quint32>(quint32(texto.size()), msg.data() + 4);
    msg += texto;
    s.write(msg);
    if (!s.waitForBytesWritten(EsperaMs)) return false;
    while (s.bytesAvailable() < 4) {
        const qint64 resto = EsperaMs - reloj.elapsed();
        if (resto <= 0 || !s.waitForReadyRead(int(resto))) return false;
    }
    const QByteArray resp = s.read(4);
    return qFromBigEndian<quint32>(resp.constData()) == 1;
}
