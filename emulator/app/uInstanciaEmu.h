#pragma once
// One running emulator per user and data folder. The first start holds a lock file in the data
// folder (on Windows a named mutex of the user's session) and listens on a local socket that only the same
// user may open; a second start hands its command-line parameters to the first through that socket and ends.

#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

class TInstanciaEmu : public QObject {
    Q_OBJECT
public:
    // Identifies a hand-over message; anything else on the socket is refused.
    static constexpr quint32 IdEntrega = 20963;

    explicit TInstanciaEmu(const QString& Carpeta, QObject* Padre = nullptr);
    ~TInstanciaEmu() override;

    // True when this is the only instance: it then listens for hand-overs. False when another
    // instance holds the data folder.
    bool Inicia();
    // Gives the parameters to the running instance; true when it took them. Waits at most
    // EsperaMs, so a starting first instance has time to open its socket.
    bool Entrega(const QStringList& Parametros, int EsperaMs = 3000);

    // Called with every hand-over's parameters; hand-overs that arrive before it is set are
    // kept and delivered when it is.
    void PonAlRecibir(std::function<void(const QStringList&)> AlRecibir);

    // The socket's name: one per user and data folder.
    static QString NombreServidor(const QString& Carpeta);
    // Parameters joined with the character of code 1, as handed over (no quoting), and back.
    static QString Une(const QStringList& Parametros);
    static QStringList Divide(const QString& Texto);

private:
    bool TomaCerrojo();
    void NuevaConexion();
    void LeeConexion(QLocalSocket* Socket);
    QString FNombre;
    std::unique_ptr<QLockFile> FCerrojo;
    QString FNombreMutex;
    void* FMutex = nullptr; // the mutex's handle on Windows
    QLocalServer* FServidor = nullptr;
    std::function<void(const QStringList&)> FAlRecibir;
    QList<QStringList> FPendientes;
};
