/*
 * Turns a host text into an IPv4 address, remembering one name at a time. Resuelve answers
 * literals and the kept address directly; otherwise it stores the callback and waits for a
 * numbered lookup whose result arrives in Respuesta. FNumero ties an answer to its request, so
 * Olvida can disown a lookup that is still running.
 */
#include "uQivoResolutor.h"

#include <QHostInfo>

namespace {
QHostAddress PrimeraIPv4(const QList<QHostAddress>& direcciones) {
    for (const QHostAddress& a : direcciones) {
        bool esV4 = false;
        const quint32 v4 = a.toIPv4Address(&esV4);
        if (esV4) return QHostAddress(v4);
    }
    return {};
}
} // namespace

TQivoResolutor::TQivoResolutor(QObject* parent) : QObject(parent) {
    Busqueda = [](const QString& nombre, QObject* contexto,
                  std::function<void(const QList<QHostAddress>&)> fin) {
        QHostInfo::lookupHost(nombre, contexto, [fin](const QHostInfo& info) {
            fin(info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>());
        });
    };
}

bool TQivoResolutor::Resuelve(const QString& texto, TFin fin) {
    const QString nombre = texto.trimmed();
    QHostAddress directa;
    if (nombre.isEmpty() || directa.setAddress(nombre)) {
        // A literal leaves the kept name and a running lookup alone, so returning to that name can
        // still use them.
        FFin = nullptr;
        fin(nombre.isEmpty() ? QHostAddress() : PrimeraIPv4({directa}));
        return true;
    }
    if (nombre != FTexto) {
        Olvida();
        FTexto = nombre;
    }
    if (!FDireccion.isNull()) {
        FFin = nullptr;
        fin(FDireccion);
        return true;
    }
    FFin = std::move(fin);
    if (!FBuscando) {
        // Set before the call, since a replaced Busqueda may answer at once and Respuesta clears
        // the flag.
        FBuscando = true;
        const quint64 numero = ++FNumero;
        Busqueda(nombre, this, [this, numero](const QList<QHostAddress>& d) { Respuesta(numero, d); });
    }
    return false;
}

void TQivoResolutor::Cancela() {
    FFin = nullptr;
}

void TQivoResolutor::Olvida() {
    // With lookup 1 running this makes 2, the next lookup is 3, and answer 1 is ignored.
    ++FNumero;
    FBuscando = false;
    FTexto.clear();
    FDireccion.clear();
    FFin = nullptr;
}

void TQivoResolutor::Respuesta(quint64 numero, const QList<QHostAddress>& direcciones) {
    if (numero != FNumero) return;
    FBuscando = false;
    FDireccion = PrimeraIPv4(direcciones);
    // Only a found address is kept: a name that failed is looked up again.
    const QHostAddress dir = FDireccion;
    // The callback is moved out and the address copied before it runs, so it may itself call
    // Resuelve or Olvida.
    TFin fin = std::move(FFin);
    FFin = nullptr;
    if (fin) fin(dir);
}
