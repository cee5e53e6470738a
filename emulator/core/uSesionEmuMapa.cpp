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

void TSesionEmu::OlvidaMapa() {
    if (!FMapaActual && FMapaIdActual.isEmpty()) return;
    FMapaActual.reset();
    FMapaIdActual.clear();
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
    FMapaActual = std::move(mapa);
    FMapaIdActual = FMapaCrc + QLatin1Char('_') + FMapaHuella;
    for (const auto& t : FTarjetas)
        t->Sucia = true;
    Log(tr("Script map: %1 variables").arg(FMapaActual->Vars.size()));
    ActualizaEstado();
    return true;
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
    }
    if (!FTrozos[c.Indice].isEmpty()) return;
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
