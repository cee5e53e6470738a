// The script map half of the session: the server's announcement, the local cache of maps and
// the chunked fetch over the link.

#include "uDatosEmu.h"
#include "uQivoMapa.h"
#include "uSesionEmu.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

constexpr qint32 MaxTrozos = 100000;
constexpr int MaxTransferencias = 3;
// What a linked server may make us collect for one map. The largest cockpit scripts give maps
// of a few megabytes (10,000 variables write about 1 MB), so 64 MiB leaves room for ten times
// the largest script anyone has while still refusing the 800 MB that 100,000 chunks of a full
// datagram would add up to.
constexpr qint64 MaxBytesMapa = qint64(64) * 1024 * 1024;
const QString SinMapa = QStringLiteral("00000000");

// The CRC and the fingerprint become a file name: nothing but these characters may reach it.
bool TextoDeFichero(const QString& t) {
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        const bool vale = (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_';
        if (!vale) return false;
    }
    return true;
}

} // namespace

QString TSesionEmu::CarpetaMapas() const {
    QString c = FCarpetaMapas.isEmpty() ? CarpetaDatos() + QStringLiteral("maps") : FCarpetaMapas;
    if (!c.endsWith(QLatin1Char('/'))) c += QLatin1Char('/');
    QDir().mkpath(c);
    return c;
}

QString TSesionEmu::RutaMapa() const {
    QString nombre = FMapaCrc;
    if (!FMapaHuella.isEmpty()) nombre += QLatin1Char('_') + FMapaHuella;
    return CarpetaMapas() + nombre + QStringLiteral(".map");
}

bool TSesionEmu::AnuncioUsable() const {
    return !FMapaCrc.isEmpty() && FMapaCrc != SinMapa && TextoDeFichero(FMapaCrc) &&
           TextoDeFichero(FMapaHuella);
}

qint64 TSesionEmu::BytesTrozos() const {
    qint64 n = 0;
    for (const QByteArray& t : FTrozos)
        n += t.size();
    return n;
}

void TSesionEmu::OlvidaMapa() {
    if (!FMapaActual && FMapaIdActual.isEmpty()) return;
    FMapaActual.reset();
    FMapaIdActual.clear();
    ++FVersionMapa;
    FAvisosMapa.clear();
    FLineaMapa.clear();
    // Labels shown from the old map must go.
    for (const auto& t : FTarjetas)
        t->Sucia = true;
}

bool TSesionEmu::CargaMapa(const QString& Ruta) {
    auto mapa = std::make_unique<TQivoMapa>();
    const bool vale =
        mapa->Carga(Ruta) && TextoSesion(mapa->SsiCrc).compare(FMapaCrc, Qt::CaseInsensitive) == 0;
    if (!vale) {
        QFile::remove(Ruta);
        return false;
    }
    // The usage check runs once per map. Its warnings are kept apart, so the current map
    // stays exactly what the server sent.
    const qsizetype avisosLeidos = mapa->Avisos.size();
    mapa->CompruebaTarjetas();
    FAvisosMapa = mapa->Avisos.mid(avisosLeidos);
    mapa->Avisos.resize(avisosLeidos);
    FMapaActual = std::move(mapa);
    FMapaIdActual = FMapaCrc + QLatin1Char('_') + FMapaHuella;
    ++FVersionMapa;
    for (const auto& t : FTarjetas)
        t->Sucia = true;
    const qsizetype variables = FMapaActual->Vars.size();
    FLineaMapa =
        FAvisosMapa.isEmpty()
            ? tr("Script map: %1 variables").arg(variables)
            : tr("Script map: %1 variables, %2 usage warnings").arg(variables).arg(FAvisosMapa.size());
    Log(FLineaMapa);
    ActualizaEstado();
    return true;
}

void TSesionEmu::MuestraAvisosMapa() {
    if (!FMapaActual) {
        Log(tr("Map warnings: there is no script map"));
        return;
    }
    if (FAvisosMapa.isEmpty()) {
        Log(tr("Map warnings: none, no card resource is claimed by more than one script file"));
        return;
    }
    Log(tr("Map warnings (%1):").arg(FAvisosMapa.size()));
    const qsizetype mostrados = qMin(FAvisosMapa.size(), MaxAvisosLog);
    // The warning's words name every variable and its place; its kind adds nothing here.
    for (qsizetype i = 0; i < mostrados; ++i)
        Log(FAvisosMapa[i].Texto);
    if (mostrados < FAvisosMapa.size())
        Log(tr("... and %1 more: qivomap check \"%2\" lists them all")
                .arg(FAvisosMapa.size() - mostrados)
                .arg(QDir::toNativeSeparators(RutaMapa())));
}

void TSesionEmu::InfoMapa(const TMapInfo& Info) {
    if (Info.Campos < 5) return;
    if (Info.Crc == FMapaCrc && Info.Huella == FMapaHuella) return;
    FMapaCrc = Info.Crc;
    FMapaHuella = Info.Huella;
    FTrozos.clear();
    FRecibidos = 0;
    FDanados = 0;
    OlvidaMapa();
    if (AnuncioUsable()) {
        const QString ruta = RutaMapa();
        if (QFile::exists(ruta)) CargaMapa(ruta);
        if (!FMapaActual) EmpiezaTransferencia();
    }
    ActualizaEstado();
}

void TSesionEmu::EmpiezaTransferencia() {
    FTrozos = QList<QByteArray>(1);
    FRecibidos = 0;
    FPrimeroFalta = 0;
    FMayorTrozo = 0;
    PideTrozo();
}

void TSesionEmu::PideTrozo() {
    // Chunks never stop being there once arrived, so the search may start where it stopped.
    qsizetype i = qMin(FPrimeroFalta, FTrozos.size());
    while (i < FTrozos.size() && !FTrozos[i].isEmpty())
        ++i;
    FPrimeroFalta = i;
    if (i >= FTrozos.size()) return;
    FPeticionMapa = Ahora();
    Envia(TextoMapGet(FMapaCrc, qint32(i)));
}

void TSesionEmu::LlegaTrozo(const QByteArray& Datos) {
    if (Datos.startsWith("MAP:NEW;")) {
        // The reply to this counts as new; an unchanged map is then found in the cache.
        FMapaCrc.clear();
        Envia(QStringLiteral("MAPINFO"));
        return;
    }
    if (FMapaActual || FTrozos.isEmpty()) return;
    TCabeceraTrozo c;
    if (!LeeCabeceraTrozo(Datos, c) || c.Crc != FMapaCrc) return;
    if (c.Cuenta < 1 || c.Cuenta > MaxTrozos || c.Indice < 0 || c.Indice >= c.Cuenta) return;
    if (c.Cuenta != FTrozos.size()) {
        FTrozos = QList<QByteArray>(c.Cuenta);
        FRecibidos = 0;
        FPrimeroFalta = 0;
        FMayorTrozo = 0;
    }
    if (!FTrozos[c.Indice].isEmpty()) return;
    // The count times the largest chunk seen is what the whole map may come to; past the limit
    // the transfer is dropped before it grows, and this map is not asked for again until the
    // server announces another one.
    const qint64 tamano = Datos.size() - c.InicioDatos;
    FMayorTrozo = qMax(FMayorTrozo, tamano);
    if (qint64(c.Cuenta) * FMayorTrozo > MaxBytesMapa) {
        Log(tr("*** Script map refused: %1 chunks of up to %2 bytes pass the limit of 64 MiB")
                .arg(c.Cuenta)
                .arg(FMayorTrozo));
        FTrozos.clear();
        FRecibidos = 0;
        FDanados = MaxTransferencias;
        ActualizaEstado();
        return;
    }
    QByteArray trozo = Datos.mid(c.InicioDatos);
    trozo.append('\0'); // the spare byte: an empty payload has still arrived
    FTrozos[c.Indice] = std::move(trozo);
    ++FRecibidos;
    if (FRecibidos < c.Cuenta) {
        PideTrozo();
        return;
    }

    // Complete. Written aside and renamed into place, so a crash never leaves half a map
    // that a later start would take for the server's.
    const QString ruta = RutaMapa();
    {
        QSaveFile f(ruta);
        if (f.open(QIODevice::WriteOnly)) {
            for (const QByteArray& t : std::as_const(FTrozos))
                f.write(t.constData(), t.size() - 1);
            f.commit();
        }
    }
    CargaMapa(ruta);
    FTrozos.clear();
    FRecibidos = 0;
    if (!FMapaActual) {
        ++FDanados;
        if (FDanados < MaxTransferencias) EmpiezaTransferencia();
    }
    ActualizaEstado();
}
