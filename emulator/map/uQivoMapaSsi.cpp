// The map beside a compiled script, its source files, and the comparison with the previous map.
#include "uQivoMapa.h"
#include "uQivoMapaTexto.h"

#include <QFileInfo>
#include <QHash>

// Numbers start at 1, so the first file appended gets 1, the new size of the list. The entry must
// be in Ficheros before RutaFichero(numero) is called, because the path is looked up by that
// number. A file that isn't found still gets its number and keeps the empty texts and the 0. Paths
// aren't compared, so adding the same one twice gives two numbers.
qint32 TQivoMapa::AnadeFichero(const QString& Ruta) {
    Ficheros.append(TMapaFichero{Ruta, QString(), QString(), 0});
    const qint32 numero = qint32(Ficheros.size());
    // The file is looked for where the map will look for it later: relative to Carpeta.
    const QString completa = RutaFichero(numero);
    if (QFileInfo(completa).isFile()) {
        TMapaFichero& f = Ficheros.last();
        f.Fecha = FechaFichero(completa);
        f.Crc = CrcFichero(completa);
    }
    return numero;
}

// A false result has two meanings, told apart by Motivo: empty when there is no map to load,
// filled when a map exists but can't be used.
bool TQivoMapa::CargaDeSsi(const QString& RutaSsi, QString& Motivo) {
    Motivo.clear();
    const QString rutaMapa = RutaMapaDeSsi(RutaSsi);
    const QFileInfo info(rutaMapa);
    if (RutaSsi.isEmpty() || !info.exists() || info.isDir()) return false;
    if (!Carga(rutaMapa)) {
        Motivo = QStringLiteral("cannot be read");
        return false;
    }
    // The map belongs to the script whose CRC it stores. On a mismatch the loaded content is
    // dropped, so the caller isn't left with data for another script.
    if (CrcFichero(RutaSsi) == SsiCrc) return true;
    Motivo = QStringLiteral("does not match ") + NombreDeRuta(RutaSsi) +
             QStringLiteral(" (compiled again without map?)");
    Limpia();
    return false;
}

namespace {

// Upper-case full paths of every file of a map, by file number (entry 0 unused).
QStringList RutasMayusculas(const TQivoMapa& M) {
    QStringList r;
    r.reserve(M.Ficheros.size() + 1);
    r.append(QString());
    for (qint32 f = 1; f <= M.Ficheros.size(); ++f)
        r.append(MapaTexto::MayusculasAscii(M.RutaFichero(f)));
    return r;
}

// Returns a reference, so numbers outside the list get a static empty string that outlives the
// call.
const QString& RutaDe(const QStringList& Rutas, qint32 Fich) {
    static const QString vacia;
    return Fich >= 1 && Fich < Rutas.size() ? Rutas[Fich] : vacia;
}

} // namespace

// Can be run again on the same map: the earlier CAMBIO notices and the Antes values are cleared
// first, even when Anterior is null.
qint32 TQivoMapa::ComparaCon(const TQivoMapa* Anterior) {
    using namespace MapaTexto;
    const QString cambio = QStringLiteral("CAMBIO");
    Avisos.removeIf([&](const TMapaAviso& a) { return a.Tipo == cambio; });
    for (TMapaVar& v : Vars)
        v.Antes = -1;
    if (!Anterior) return 0;

    QHash<QString, qint32> porNombre;
    QHash<QString, qint32> porOriginal;
    const QStringList rutasAnt = RutasMayusculas(*Anterior);
    for (const TMapaVar& v : Anterior->Vars) {
        if (v.Fich == 0) continue;
        const QString p = RutaDe(rutasAnt, v.Fich) + QLatin1Char('|');
        // The path is part of the key, so equal names in two files stay apart. If a key repeats,
        // insert() keeps the later variable.
        if (!v.Nombre.isEmpty()) porNombre.insert(p + MayusculasAscii(v.Nombre), v.Numero);
        porOriginal.insert(p + QString::number(v.Original), v.Numero);
    }

    const QStringList rutas = RutasMayusculas(*this);
    qint32 anadidos = 0;
    for (TMapaVar& v : Vars) {
        qint32 previo = -1;
        // A variable without a file counts as its own predecessor, so it never yields a notice.
        if (v.Fich == 0) {
            previo = v.Numero;
        } else {
            const QString p = RutaDe(rutas, v.Fich) + QLatin1Char('|');
            auto it = porNombre.constEnd();
            if (!v.Nombre.isEmpty()) it = porNombre.constFind(p + MayusculasAscii(v.Nombre));
            if (it != porNombre.constEnd()) {
                previo = *it;
            } else {
                // The name is tried first; an unnamed or renamed variable is then matched by
                // Original within the same file. With neither match Antes stays -1, which marks it
                // as new.
                const auto jt = porOriginal.constFind(p + QString::number(v.Original));
                if (jt != porOriginal.constEnd()) previo = *jt;
            }
        }
        v.Antes = previo;
        // A variable ALT that was number 12 and is now 15 gives "ALT V0012 -> V0015".
        if (previo >= 0 && previo != v.Numero) {
            AnadeAviso(cambio, v.Numero, v.Fich, v.Linea,
                       Recorta(v.Nombre + QStringLiteral(" V") + Cuatro(previo) + QStringLiteral(" -> V") +
                               Cuatro(v.Numero)));
            ++anadidos;
        }
    }
    return anadidos;
}
