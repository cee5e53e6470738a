#include "uSimConsola.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSocketNotifier>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

void EscribeLinea(const QString& Linea) {
    const QString t = QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    const QByteArray b = (t + QStringLiteral("  ") + Linea + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
    std::fflush(stdout);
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
#ifdef Q_OS_UNIX
    FAviso = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(FAviso, &QSocketNotifier::activated, this, &TLectorOrdenes::Lee);
#endif
}

TLectorOrdenes::~TLectorOrdenes() = default;

bool TLectorOrdenes::Activo() const { return FAviso && FAviso->isEnabled(); }

void TLectorOrdenes::Lee() {
#ifdef Q_OS_UNIX
    char buf[4096];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) {
        // End of input: a notifier left on would fire again at once, for ever.
        FAviso->setEnabled(false);
        if (!FPendiente.isEmpty()) emit Linea(QString::fromLocal8Bit(FPendiente).trimmed());
        FPendiente.clear();
        return;
    }
    FPendiente.append(buf, n);
    qsizetype fin;
    while ((fin = FPendiente.indexOf('\n')) >= 0) {
        const QByteArray linea = FPendiente.left(fin);
        FPendiente.remove(0, fin + 1);
        emit Linea(QString::fromLocal8Bit(linea).trimmed());
    }
    // A line without end that grows without bound is not a command anybody typed.
    if (FPendiente.size() > 65536) FPendiente.clear();
#endif
}
