#pragma once
// A controller's address from the text of its field, without stopping the
// window: an address written as such is taken at once, a name is looked up off
// the user-interface thread and its answer kept until the text changes. An
// answer for a text that has changed since is dropped.

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class TQivoResolutor : public QObject {
    Q_OBJECT
public:
    // Calls `fin` later, on the thread of `contexto` and only while it exists,
    // with the addresses of `nombre` (none when it has none).
    using TBusqueda = std::function<void(const QString& nombre, QObject* contexto,
                                         std::function<void(const QList<QHostAddress>&)> fin)>;
    using TFin = std::function<void(const QHostAddress& ipv4)>;

    explicit TQivoResolutor(QObject* parent = nullptr);

    // Qt's asynchronous host look-up unless replaced.
    TBusqueda Busqueda;

    // The IPv4 address of the trimmed text, handed to `fin`. An empty text,
    // an address written as such, and a name resolved before while the text
    // stayed the same are answered at once: `fin` runs before this returns
    // true (a null address when there is no IPv4 one). Otherwise the look-up
    // starts, or the one running for this text goes on; `fin` replaces any
    // earlier one still waiting, runs when the answer comes (a null address
    // when the name has no IPv4 address), and this returns false.
    bool Resuelve(const QString& texto, TFin fin);
    // Nobody waits any more: the waiting `fin` is dropped, a running look-up
    // goes on and its answer is kept.
    void Cancela();
    // The text changed: the kept address, the waiting `fin` and the answer of
    // a running look-up are dropped.
    void Olvida();
    bool Buscando() const { return FBuscando; }

private:
    void Respuesta(quint64 numero, const QList<QHostAddress>& direcciones);

    QString FTexto;          // the name looked up or resolved last
    QHostAddress FDireccion; // its IPv4 address, null until known
    TFin FFin;
    bool FBuscando = false;
    quint64 FNumero = 0; // of the look-up whose answer is awaited
};
