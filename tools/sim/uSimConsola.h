#pragma once
// The console side shared by the two stand-ins: time-stamped lines on standard output, commands
// read line by line from standard input without blocking the event loop, and the splitting of a
// command line into words.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSocketNotifier;

// Where a stand-in writes what it has to say: one line, without the time.
using TSalidaSim = std::function<void(const QString& Linea)>;

// "hh:mm:ss.zzz", two blanks and the line on standard output, flushed at once so that a pipe or a
// script reading it sees every line as it happens.
void EscribeLinea(const QString& Linea);

// The words of a command line, split at blanks; empty when the line is blank.
QStringList PalabrasOrden(const QString& Linea);

// A whole decimal number of 0 or more up to Max; false when the text is anything else.
bool LeeNatural(const QString& Texto, qint64 Max, qint64& Valor);

// Reads standard input line by line on the event loop (on Windows, where a console or a pipe
// cannot be watched by the event loop, a thread of its own reads and hands the text over). At
// the end of input (a terminal closed, a program started with its input from /dev/null or NUL)
// it stops reading and the program runs on.
class TLectorOrdenes : public QObject {
    Q_OBJECT
public:
    explicit TLectorOrdenes(QObject* Padre = nullptr);
    ~TLectorOrdenes() override;
    // False where standard input cannot be watched (the program then takes no commands).
    bool Activo() const;

    // Where the reading thread hands its text over (Windows).
    struct TCanal;

signals:
    void Linea(const QString& Texto);

private:
    void Lee();
    static void HiloLectura(std::shared_ptr<TCanal> Canal, void* Entrada);
    // Text read; `Fin` at the end of input.
    void Recibe(const QByteArray& Datos, bool Fin);
    QSocketNotifier* FAviso = nullptr;
    std::shared_ptr<TCanal> FCanal;
    QByteArray FPendiente;
};
