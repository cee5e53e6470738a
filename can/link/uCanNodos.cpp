/*
 * Builds and decodes the gateway's datagrams, keeps the table of modules heard, and reads the
 * controller settings. An announcement puts a node in the table; later frames find it by device
 * number and type. Announcements, answers and directed sends stamp the node with the tick counter,
 * which Tick advances before it drops nodes silent for longer than Timeout. The table owns the
 * nodes, and a removed one is destroyed once its OnPerdido call returns.
 */
#include "uCanNodos.h"

#include "uQivoIdioma.h"
#include "uQivoCarpetas.h"
#include "uQivoNetCan.h"
#include "uQivoPausa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUdpSocket>

QByteArray CanFrame(quint8 control, quint32 id, quint8 longitud, const TCanDatos& D) {
    // Positions not assigned below keep the filler 0x20, not zero.
    QByteArray b(CanLongitudFrame, ' ');
    b[0] = 0x00;
    b[1] = CanLongitudFrame;
    b[2] = 0x00;
    b[CanPosTipoMensaje] = static_cast<char>(0x80);
    b[CanPosLongitud] = static_cast<char>(longitud);
    // Extended-frame flag (identifier bit 31) is always on.
    b[CanPosId] = static_cast<char>(control | 0x80);
    // The identifier is written high byte first: device 300 of type 22 is 300 * 256 + 22 = 76822,
    // which gives the bytes 0x01, 0x2C, 0x16.
    b[CanPosId + 1] = static_cast<char>((id >> 16) & 0xFF);
    b[CanPosId + 2] = static_cast<char>((id >> 8) & 0xFF);
    b[CanPosId + 3] = static_cast<char>(id & 0xFF);
    for (int i = 0; i < 8; ++i)
        b[CanPosDatos + i] = static_cast<char>(D[i]);
    return b;
}

TCanBus::TCanBus(QUdpSocket* AServer) : FServer(AServer) {}

TCanBus::~TCanBus() {
    // This still raises OnPerdido for each node left, so an owner that must not be called back has
    // to clear that handler first.
    Limpia();
}

TCanNodo* TCanBus::GetNodo(int i) const {
    if (i < 0 || i >= Count()) return nullptr;
    return FNodos[static_cast<size_t>(i)].get();
}

QHostAddress TCanBus::DireccionHost() {
    // The result is kept even when it is null, so a name that fails is not looked up again for
    // each frame, only after Host changes.
    if (Host != FHostResuelto) {
        FHostResuelto = Host;
        FDireccion = QivoCan::ResuelveHost(Host);
    }
    return FDireccion;
}

void TCanBus::EnviaFrame(quint8 control, quint32 id, quint8 longitud, const TCanDatos& D) {
    if (!FServer || FServer->state() != QAbstractSocket::BoundState || Host.isEmpty() || Puerto <= 0 ||
        Puerto > 65535)
        return;
    const QHostAddress dir = DireccionHost();
    if (dir.isNull()) return;
    FServer->writeDatagram(CanFrame(control, id, longitud, D), dir, static_cast<quint16>(Puerto));
}

void TCanBus::Broadcast() {
    // The length field says 2, though CanFrame writes all eight data bytes.
    EnviaFrame(CanDirDatos, 0, 2, TCanDatos{});
}

void TCanBus::Envia(TCanNodo* Nodo, const TCanDatos& D, quint8 Longitud) {
    if (!Nodo) return;
    // Recibe undoes this packing: the device number in bits 8-23, the type in the low byte.
    EnviaFrame(CanDirOrden, quint32(Nodo->NDevice) * 256 + Nodo->Tipo, Longitud, D);
    // A send restarts the silence count whether or not an answer comes.
    Nodo->UltimoPing = FReloj;
    PausaMs(2);
}

TCanNodo* TCanBus::Busca(quint16 NDevice, quint8 Tipo) const {
    for (const auto& n : FNodos)
        if (n->NDevice == NDevice && n->Tipo == Tipo) return n.get();
    return nullptr;
}

void TCanBus::Recibe(QByteArrayView AData) {
    // Must precede the indexing below. Longer datagrams pass, but only their first 36 bytes are
    // used.
    if (AData.size() < CanLongitudFrame || static_cast<quint8>(AData[CanPosTipoMensaje]) != 0x80) return;
    const auto byte = [&](int i) { return static_cast<quint8>(AData[i]); };
    TCanDatos D;
    for (int i = 0; i < 8; ++i)
        D[i] = byte(CanPosDatos + i);
    const quint8 tipo = byte(CanPosId + 3);
    const quint16 ndevice = static_cast<quint16>(byte(CanPosId + 1) << 8 | byte(CanPosId + 2));
    // The mask strips the extended flag: 0x81 gives 1, an announcement.
    const quint8 direccion = byte(CanPosId) & 0x03;

    if (direccion == CanDirAnuncio) {
        // Tested before the lookup, so an announcement with another module code does not refresh a
        // listed node either.
        if (Red != 0 && Red != D[1]) return;
        if (TCanNodo* n = Busca(ndevice, tipo)) {
            n->UltimoPing = FReloj;
            return;
        }
        // Only D0 = 0 or 1 introduces a module; other announcements only refresh.
        if (D[0] > 1) return;
        auto nodo = std::make_unique<TCanNodo>();
        nodo->NDevice = ndevice;
        nodo->Tipo = tipo;
        nodo->Red = D[1];
        nodo->UltimoPing = FReloj;
        TCanNodo* p = nodo.get();
        // The node enters the table before OnNuevo runs. The pointer p survives growth of the
        // vector, which moves only the owning pointers.
        FNodos.push_back(std::move(nodo));
        if (OnNuevo) OnNuevo(p);
        return;
    }

    // A module answering was found earlier, so the module-code filter is not
    // applied again here.
    TCanNodo* n = Busca(ndevice, tipo);
    if (!n) return;
    n->UltimoPing = FReloj;
    if (OnDatos) OnDatos(n, D);
}

void TCanBus::Tick() {
    // Unsigned steps: the clock may run for decades without overflow trouble.
    FReloj = static_cast<qint32>(static_cast<quint32>(FReloj) + 1u);
    // The clock has already advanced, so stamps stay meaningful if Timeout is made positive later.
    if (Timeout <= 0) return;
    // Walking backwards keeps an erase from shifting nodes not yet visited.
    for (auto i = static_cast<qsizetype>(FNodos.size()) - 1; i >= 0; --i) {
        // A handler may have emptied the table meanwhile.
        if (i >= static_cast<qsizetype>(FNodos.size())) continue;
        // The unsigned difference is right across the wrap: clock -2147483648 less stamp
        // 2147483647 is 1.
        const auto silencio = static_cast<qint32>(static_cast<quint32>(FReloj) -
                                                  static_cast<quint32>(FNodos[size_t(i)]->UltimoPing));
        // With Timeout 5, a node stamped at tick 10 stays at tick 15 and goes at 16.
        if (silencio <= Timeout) continue;
        // Taken out before the handler runs, which then sees a table without the node while its
        // pointer is still valid.
        std::unique_ptr<TCanNodo> nodo = std::move(FNodos[size_t(i)]);
        FNodos.erase(FNodos.begin() + i);
        if (OnPerdido) OnPerdido(nodo.get());
    }
}

void TCanBus::Limpia() {
    // Emptiness is tested afresh on each turn because a handler may change the table.
    while (!FNodos.empty()) {
        std::unique_ptr<TCanNodo> nodo = std::move(FNodos.back());
        FNodos.pop_back();
        if (OnPerdido) OnPerdido(nodo.get());
    }
}

TCanConfig CargaConfigCan() {
    return CargaConfigCan(CarpetaEjecutable(), ArgumentosPrograma().mid(1));
}

TCanConfig CargaConfigCan(const QString& carpeta, const QStringList& argumentos) {
    TCanConfig c;
    // Installed, the program's folder is no place for the user's own file: the one in the
    // user's configuration folder is read when the program's folder has none.
    const QString ruta = BuscaFicheroConfig(QStringLiteral("qivo.ini"), carpeta);
    QFile f(ruta);
    if (!ruta.isEmpty() && f.open(QIODevice::ReadOnly)) {
        QByteArray todo = f.readAll();
        // Files saved by Windows editors may start with a UTF-8 mark and end
        // their lines with CR LF (or a lone CR).
        if (todo.startsWith("\xEF\xBB\xBF")) todo.remove(0, 3);
        todo.replace("\r\n", "\n");
        todo.replace('\r', '\n');
        for (QByteArray linea : todo.split('\n')) {
            // Removes spaces inside values too. Upper-casing the line then lets keys match in any
            // case; it also changes the host value, but DNS names ignore case.
            linea.replace(" ", "");
            const QString texto = QString::fromLatin1(linea).toUpper();
            const qsizetype igual = texto.indexOf(QLatin1Char('='));
            if (igual < 0) continue;
            const QString clave = texto.left(igual);
            const QString valor = texto.mid(igual + 1);
            bool ok = false;
            if (clave == QLatin1String("CANBUS_HOST")) {
                c.Host = valor;
            } else if (clave == QLatin1String("CANBUS_PORT")) {
                c.Puerto = valor;
            } else if (clave == QLatin1String("CANBUS_RPORT")) {
                c.PuertoServidor = valor;
            } else if (clave == QLatin1String("CANBUS_MODULES")) {
                // An unusable number leaves the earlier value in place. Host and ports are stored
                // as plain text; TCanConexion::Conecta checks them.
                const int v = valor.toInt(&ok);
                if (ok && v >= 0 && v <= 255) c.Red = valor;
            } else if (clave == QLatin1String("CANBUS_TIMEOUT")) {
                const int v = valor.toInt(&ok);
                if (ok && v > 0) c.Timeout = v;
            }
        }
    }
    // These replace the file's values without a check here; Timeout still comes from the file or
    // its default.
    if (argumentos.size() == 4) {
        c.Host = argumentos[0];
        c.Puerto = argumentos[1];
        c.PuertoServidor = argumentos[2];
        c.Red = argumentos[3];
    }
    return c;
}
