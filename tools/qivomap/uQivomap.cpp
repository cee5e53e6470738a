/*
 * Turns one command line into calls on TQivoMapa and writes what it finds as text or JSON, with an
 * exit status. Ejecuta parses the arguments, refuses wrong usage before a map or script is opened,
 * records --json in FJson and hands over to Check, Diff, Verify or Show. These take their maps
 * from NuevoMapa, which keeps them in FMapas for the runner's lifetime, so pointers into a map's
 * Vars can be gathered first and printed later. Results go to FSalida, while ErrorUso and
 * ErrorFichero write one line to FErrores and give back Error. The free functions at the top
 * format and pair variables without touching the runner's state.
 */
#include "uQivomap.h"

#include "uQivoMapa.h"
#include "uQivoMapaTexto.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace {

// Diff picks its changes out of the new map's warnings by this tag. It has to equal the Tipo that
// ComparaCon gives them, or Diff would report no changed numbers and return Limpio.
const QString Cambio = QStringLiteral("CAMBIO");

// ---- What is printed of a map ------------------------------------------------------------

// "b.txt:5: SALIDA_DOBLE: Output 20 ...": the place first, as compilers do, so editors and
// terminals can jump to it. A warning without a file has no place.
QString LineaAviso(const TQivoMapa& M, const TMapaAviso& A) {
    QString s;
    // File numbers start at 1 and 0 stands for no file, so Donde is asked only for a real one.
    // With Fich 0 the line starts at the kind, as in "SALIDA_DOBLE: Output 20 ...".
    if (A.Fich != 0) s = M.Donde(A.Fich, A.Linea) + QStringLiteral(": ");
    return s + A.Tipo + QStringLiteral(": ") + A.Texto;
}

// Keeps the same keys for every warning: one without a file gets "file": null rather than losing
// the key, so a reader of the JSON need not test for its presence.
QJsonObject JsonAviso(const TQivoMapa& M, const TMapaAviso& A) {
    QJsonObject o;
    o[QLatin1String("kind")] = A.Tipo;
    o[QLatin1String("number")] = A.Numero;
    o[QLatin1String("file")] = A.Fich == 0 ? QJsonValue() : QJsonValue(M.NombreFichero(A.Fich));
    o[QLatin1String("line")] = A.Linea;
    o[QLatin1String("text")] = A.Texto;
    return o;
}

// "V0034 FLAPS (b.txt:5)", the way the map's own warnings name a variable.
QString DescribeVar(const TQivoMapa& M, const TMapaVar& V) {
    QString s = QLatin1Char('V') + MapaTexto::Cuatro(V.Numero);
    if (!V.Nombre.isEmpty()) s += QLatin1Char(' ') + V.Nombre;
    return s + QStringLiteral(" (") + M.Donde(V.Fich, V.Linea) + QLatin1Char(')');
}

// M has to be the map that V belongs to, because V.Fich is a number in that map's own file list. A
// variable of file 0 gets a null "file".
QJsonObject JsonVar(const TQivoMapa& M, const TMapaVar& V) {
    QJsonObject o;
    o[QLatin1String("number")] = V.Numero;
    o[QLatin1String("name")] = V.Nombre;
    o[QLatin1String("link")] = TextoLink(V.Link);
    o[QLatin1String("device")] = V.Dev;
    o[QLatin1String("io")] = V.ES;
    o[QLatin1String("file")] = V.Fich == 0 ? QJsonValue() : QJsonValue(M.NombreFichero(V.Fich));
    o[QLatin1String("line")] = V.Linea;
    return o;
}

void EscribeJson(QTextStream& Salida, const QJsonObject& O) {
    // toJson returns UTF-8 bytes and the stream takes text, so they are decoded here to keep
    // accented names whole. The indented form already ends in a newline, so none is added.
    Salida << QString::fromUtf8(QJsonDocument(O).toJson(QJsonDocument::Indented));
}

// Columns as wide as their widest cell; the last one is not padded.
void EscribeTabla(QTextStream& Salida, const QList<QStringList>& Filas) {
    QList<qsizetype> anchos;
    for (const QStringList& f : Filas)
        for (qsizetype c = 0; c < f.size(); ++c) {
            // Cells are visited from left to right, so the list of widths is at most one short
            // here and a single append is enough, even when rows differ in length.
            if (anchos.size() <= c) anchos.append(0);
            anchos[c] = std::max(anchos[c], f[c].size());
        }
    for (const QStringList& f : Filas) {
        // The two extra places are the gap between columns: with "Name" above "FLAPS" the width is
        // 5 and both are padded to 7. Leaving the last cell alone avoids spaces at the end of the
        // line.
        QString linea;
        for (qsizetype c = 0; c < f.size(); ++c)
            linea += c + 1 < f.size() ? f[c].leftJustified(anchos[c] + 2) : f[c];
        Salida << linea << '\n';
    }
}

// A variable number as typed: "12", "0012" or "V0012" as the warnings write it.
std::optional<qint32> NumeroVar(QString Texto) {
    Texto = Texto.trimmed();
    // Just one V is dropped, in either case: "v0012" leaves "0012" and gives 12, while "V" alone
    // leaves an empty text, which the test below refuses.
    if (Texto.startsWith(QLatin1Char('V'), Qt::CaseInsensitive)) Texto.remove(0, 1);
    qint64 n = 0;
    // The first character must be a digit, so a sign is refused whatever LeeEntero accepts: "-5"
    // and "V+5" give no number. The upper limit keeps the cast to qint32 from changing the value.
    if (Texto.isEmpty() || !Texto.front().isDigit() || !MapaTexto::LeeEntero(Texto, n) || n > INT32_MAX)
        return std::nullopt;
    return qint32(n);
}

// The number of variables the map's header announces ("variables;N", written for people and
// not read by the map itself), so the list is allocated once instead of growing through a
// big map. 0 when the header does not say, or says more than a file of that size can hold.
qsizetype VariablesAnunciadas(const QByteArray& Cabecera, qint64 Bytes) {
    // The leading newline makes the word match only at the start of a line, and never on the first
    // line, where the map's own mark stands.
    const qsizetype p = Cabecera.indexOf("\nvariables;");
    if (p < 0) return 0;
    // Skips the 11 characters of the search text, the newline and the semicolon included. For
    // "variables;250" the scan then starts at the 2 and stops after the 0. With no digit there the
    // text is empty, the conversion fails and the result is 0.
    const qsizetype inicio = p + 11;
    qsizetype fin = inicio;
    while (fin < Cabecera.size() && fin - inicio < 9 && Cabecera[fin] >= '0' && Cabecera[fin] <= '9')
        ++fin;
    bool ok = false;
    // The count is only a hint for reserving memory, so an absurd one must not cause a huge
    // allocation. In a file of 1200 bytes 100 is accepted, since 1200 / 12 = 100, and 101 is
    // treated as not announced.
    const qint64 n = Cabecera.mid(inicio, fin - inicio).toLongLong(&ok);
    // A variable line has at least its twelve fields' eleven separators and a line end.
    return ok && n > 0 && n <= Bytes / 12 ? qsizetype(n) : 0;
}

// Numbers of the variables of file 0 ("all scripts"): the comparison gives them their own
// number as the previous one whether or not they were there, so they are matched by number.
QSet<qint32> NumerosSinFichero(const TQivoMapa& M) {
    QSet<qint32> r;
    for (const TMapaVar& v : M.Vars)
        if (v.Fich == 0) r.insert(v.Numero);
    return r;
}

// Variables of A that have no counterpart in B. Run after A.ComparaCon(&B).
QList<const TMapaVar*> SinPareja(const TQivoMapa& A, const TQivoMapa& B) {
    // Two rules decide: a variable of file 0 is looked up by number in B, as its Antes says
    // nothing about presence, and the others lack a counterpart when Antes is negative. The result
    // points into A.Vars, so that list must not be changed while the pointers are in use.
    const QSet<qint32> ceroB = NumerosSinFichero(B);
    QList<const TMapaVar*> r;
    for (const TMapaVar& v : A.Vars)
        if (v.Fich == 0 ? !ceroB.contains(v.Numero) : v.Antes < 0) r.append(&v);
    return r;
}

} // namespace

// Both streams are kept by reference and have to outlive the runner. Nothing is flushed here; that
// is left to the owner of the streams.
TQivomap::TQivomap(QTextStream& Salida, QTextStream& Errores) : FSalida(Salida), FErrores(Errores) {}

// Defined here because the header only declares TQivoMapa, and deleting the maps held in FMapas
// needs the complete type.
TQivomap::~TQivomap() = default;

// The vector holds pointers, not maps, so a reference returned earlier stays valid when a later
// call makes the vector grow. Diff and Verify rely on this, as each holds two maps at once.
TQivoMapa& TQivomap::NuevoMapa() {
    FMapas.push_back(std::make_unique<TQivoMapa>());
    return *FMapas.back();
}

// Built afresh on each call, so tr gives the texts in the language installed by then; translations
// have to be installed before the first call. Ejecuta parses with the result, and ErrorUso uses
// another one just to shape its line.
TOrdenes TQivomap::Ordenes() {
    TOrdenes o(
        QStringLiteral("qivomap"), QStringLiteral("COMMAND [--json] ARGUMENTS"),
        tr("Checks the script maps (.map) that the QIVO compiler writes beside compiled scripts (.ssi)."));
    o.AnadeOpciones(
        {QCommandLineOption(QStringLiteral("json"), tr("The result as JSON on standard output.")),
         QCommandLineOption(QStringLiteral("var"), tr("show: only variable N (12 or V0012)."),
                            QStringLiteral("N")),
         QCommandLineOption(QStringLiteral("file"), tr("show: only the variables of the source file NAME."),
                            QStringLiteral("NAME"))});
    o.AnadeSeccion(
        tr("Commands"),
        {{QStringLiteral("check MAP"),
          tr("Warns about card and FSUIPC resources that variables of more than one source file claim at "
             "once, one warning per group of variables, then a summary line.")},
         {QStringLiteral("diff OLD NEW"),
          tr("Every variable whose number changed from OLD to NEW, then the variables added (+) and removed "
             "(-); source paths of OLD that are relative are read as if OLD lay beside NEW.")},
         {QStringLiteral("verify SCRIPT"),
          tr("Whether the map beside SCRIPT belongs to it, with both CRC-32 checksums.")},
         {QStringLiteral("show MAP [--var N | --file NAME]"),
          tr("The variables as a table, or only variable N, or only those of the source file NAME.")}});
    // Commands take their own files: the reader leaves the count to Ejecuta.
    o.PonMaximoPosicionales(-1);
    // These numbers are written out by hand and have to agree with Limpio and ConAvisos in
    // TSalida.
    o.AnadeEstado(0, tr("Clean."));
    o.AnadeEstado(1, tr("Warnings found (check: shared resources, diff: changed numbers, verify: the "
                        "map belongs to another script)."));
    o.AnadeEjemplo(QStringLiteral("qivomap check cockpit.map"));
    o.AnadeEjemplo(QStringLiteral("qivomap show cockpit.map --var 12 --json"));
    return o;
}

// Usage and file errors have the one line every program of the suite gives.
int TQivomap::ErrorUso(const QString& Texto) {
    // Returning the status lets a command write the message and leave in one statement, as in
    // "return ErrorUso(...)".
    FErrores << Ordenes().LineaError(Texto) << '\n';
    return Error;
}

int TQivomap::ErrorFichero(const QString& Texto) {
    return ErrorUso(Texto);
}

int TQivomap::Ejecuta(const QStringList& Args) {
    TOrdenes linea = Ordenes();
    // Help and version texts count as results: they go to FSalida with status 0 and end the run
    // before a command is asked for. Only Sigue goes on to the checks below.
    switch (linea.Analiza(Args)) {
    case TOrdenes::TResultado::Ayuda:
        FSalida << linea.TextoAyuda();
        return Limpio;
    case TOrdenes::TResultado::Version:
        FSalida << linea.TextoVersion();
        return Limpio;
    case TOrdenes::TResultado::Error:
        FErrores << linea.Error() << '\n';
        return Error;
    case TOrdenes::TResultado::Sigue:
        break;
    }
    QStringList pos = linea.Posicionales();
    FJson = linea.Puesta(QStringLiteral("json"));
    // An optional tells an option that was not given from one given with an empty value: without
    // --file Show lists the whole map, while --file "" is refused further down.
    std::optional<QString> var;
    std::optional<QString> fichero;
    if (linea.Puesta(QStringLiteral("var"))) var = linea.Valor(QStringLiteral("var"));
    if (linea.Puesta(QStringLiteral("file"))) fichero = linea.Valor(QStringLiteral("file"));
    if (pos.isEmpty()) return ErrorUso(tr("no command given"));

    const QString orden = pos.takeFirst();
    struct TOrden {
        const char* Nombre;
        qsizetype Argumentos;
    };
    // The number of files each command takes, checked in one place so that the pos[0] and pos[1]
    // below exist. A new command needs a row here, a branch below and an entry in Ordenes; without
    // the branch it would end up in Show.
    static constexpr TOrden ordenes[] = {{"check", 1}, {"diff", 2}, {"verify", 1}, {"show", 1}};
    const auto it = std::find_if(std::begin(ordenes), std::end(ordenes),
                                 [&](const TOrden& o) { return orden == QLatin1String(o.Nombre); });
    if (it == std::end(ordenes)) return ErrorUso(tr("unknown command %1").arg(orden));
    if (pos.size() != it->Argumentos)
        return ErrorUso(it->Argumentos == 1 ? tr("%1 takes one file, %2 given").arg(orden).arg(pos.size())
                                            : tr("%1 takes two files, %2 given").arg(orden).arg(pos.size()));
    if ((var || fichero) && orden != QLatin1String("show"))
        return ErrorUso(tr("--var and --file belong to the show command"));
    if (var && fichero) return ErrorUso(tr("--var and --file cannot be used together"));

    if (orden == QLatin1String("check")) return Check(pos[0]);
    if (orden == QLatin1String("diff")) return Diff(pos[0], pos[1]);
    if (orden == QLatin1String("verify")) return Verify(pos[0]);
    // Only show is left at this point. Checking the number now lets Show read the value of
    // NumeroVar without testing it again, and reports a mistyped one before the map is loaded.
    if (var && !NumeroVar(*var)) return ErrorUso(tr("--var needs a variable number, not '%1'").arg(*var));
    if (fichero && fichero->trimmed().isEmpty()) return ErrorUso(tr("--file needs a file name"));
    return Show(pos[0], var, fichero);
}

bool TQivomap::LeeMapa(const QString& Ruta, TQivoMapa& Mapa) {
    const QFileInfo info(Ruta);
    QFile f(Ruta);
    QString error;
    // The tests run from the most specific cause to the most general, and the first that applies
    // sets the message, so a missing file or a folder is not reported merely as unreadable.
    if (!info.exists())
        error = tr("%1: no such file").arg(Ruta);
    else if (info.isDir())
        error = tr("%1: is a folder, not a map file").arg(Ruta);
    else if (!f.open(QIODevice::ReadOnly))
        error = tr("%1: cannot be read").arg(Ruta);
    if (!error.isEmpty()) {
        ErrorFichero(error);
        return false;
    }
    // Has to come before Carga, which fills the list. Only the first 4096 bytes are searched; a
    // count beyond them is not found and gives 0, which costs the reservation and nothing else.
    Mapa.Vars.reserve(VariablesAnunciadas(f.read(4096), info.size()));
    f.close();
    // The file could be opened a moment ago, so a failure here is reported as wrong content. The
    // message is written in this function, and callers only have to return Error.
    if (Mapa.Carga(Ruta)) return true;
    ErrorFichero(tr("%1: not a script map (its first line does not begin with \"QIVOMAP;\")").arg(Ruta));
    return false;
}

// ---- check ---------------------------------------------------------------------------------

int TQivomap::Check(const QString& RutaMapa) {
    TQivoMapa& m = NuevoMapa();
    if (!LeeMapa(RutaMapa, m)) return Error;
    // The file may carry warnings of an earlier check or of the compiler: only this run's count.
    const qsizetype antes = m.Avisos.size();
    const qint32 n = m.CompruebaTarjetas();
    // The new warnings are the tail of the list: with 3 read from the file and 2 added by the
    // check, mid(3) returns those 2.
    const QList<TMapaAviso> avisos = m.Avisos.mid(antes);

    if (FJson) {
        QJsonArray lista;
        for (const TMapaAviso& a : avisos)
            lista.append(JsonAviso(m, a));
        QJsonObject o;
        o[QLatin1String("command")] = QStringLiteral("check");
        o[QLatin1String("map")] = RutaMapa;
        o[QLatin1String("variables")] = qint64(m.Vars.size());
        o[QLatin1String("files")] = qint64(m.Ficheros.size());
        o[QLatin1String("warnings")] = lista;
        EscribeJson(FSalida, o);
    } else {
        for (const TMapaAviso& a : avisos)
            FSalida << LineaAviso(m, a) << '\n';
        FSalida << tr("%1: variables %2, files %3, usage warnings %4")
                       .arg(NombreDeRuta(RutaMapa))
                       .arg(m.Vars.size())
                       .arg(m.Ficheros.size())
                       .arg(n)
                << '\n';
    }
    // The status follows the count of this run, so a map that merely carries stored warnings still
    // ends with Limpio.
    return n > 0 ? ConAvisos : Limpio;
}

// ---- diff ----------------------------------------------------------------------------------

int TQivomap::Diff(const QString& RutaVieja, const QString& RutaNueva) {
    TQivoMapa& vieja = NuevoMapa();
    TQivoMapa& nueva = NuevoMapa();
    // Stops at the first map that fails, so two bad paths give one error line, about the old map.
    if (!LeeMapa(RutaVieja, vieja) || !LeeMapa(RutaNueva, nueva)) return Error;
    // Source files are matched by full path. The old map is usually a copy kept elsewhere, so
    // its relative paths are read as if it lay beside the new one; absolute ones stay as they are.
    vieja.Carpeta = nueva.Carpeta;

    // Fills Antes in the new map's variables with their old numbers, or a negative value where
    // none was found. It has to follow the change of Carpeta above, since the match by full path
    // depends on it.
    nueva.ComparaCon(&vieja);
    // The comparison adds one warning per moved variable, in the order of the variables.
    QList<TMapaAviso> cambios;
    for (const TMapaAviso& a : std::as_const(nueva.Avisos))
        if (a.Tipo == Cambio) cambios.append(a);
    // A variable that had number 12 and now has 15 carries Antes 12 and is listed here. One that
    // kept 12 is not, and one with a negative Antes is new and left to SinPareja.
    QList<const TMapaVar*> movidas;
    for (const TMapaVar& v : std::as_const(nueva.Vars))
        if (v.Antes >= 0 && v.Antes != v.Numero) movidas.append(&v);
    const QList<const TMapaVar*> anadidas = SinPareja(nueva, vieja);
    // The same comparison the other way round tells which old variables found no new one.
    vieja.ComparaCon(&nueva);
    // Reads the Antes values that the comparison just above set in the old map; before it they
    // would say nothing about the new one. The warnings that comparison adds to the old map are
    // not printed.
    const QList<const TMapaVar*> quitadas = SinPareja(vieja, nueva);

    if (FJson) {
        QJsonArray jCambios;
        for (qsizetype k = 0; k < cambios.size(); ++k) {
            QJsonObject o = JsonAviso(nueva, cambios[k]);
            if (k < movidas.size()) {
                o[QLatin1String("name")] = movidas[k]->Nombre;
                o[QLatin1String("old_number")] = movidas[k]->Antes;
            }
            jCambios.append(o);
        }
        // M must be the map the variables come from: added ones go with the new map and removed
        // ones with the old, or their file numbers would be looked up in the wrong list.
        auto lista = [](const TQivoMapa& M, const QList<const TMapaVar*>& Vars) {
            QJsonArray r;
            for (const TMapaVar* v : Vars)
                r.append(JsonVar(M, *v));
            return r;
        };
        QJsonObject o;
        o[QLatin1String("command")] = QStringLiteral("diff");
        o[QLatin1String("old")] = RutaVieja;
        o[QLatin1String("new")] = RutaNueva;
        o[QLatin1String("changed")] = jCambios;
        o[QLatin1String("added")] = lista(nueva, anadidas);
        o[QLatin1String("removed")] = lista(vieja, quitadas);
        EscribeJson(FSalida, o);
    } else {
        for (const TMapaAviso& a : cambios)
            FSalida << LineaAviso(nueva, a) << '\n';
        for (const TMapaVar* v : anadidas)
            FSalida << "+ " << DescribeVar(nueva, *v) << '\n';
        for (const TMapaVar* v : quitadas)
            FSalida << "- " << DescribeVar(vieja, *v) << '\n';
        FSalida << tr("%1 -> %2: numbers changed %3, added %4, removed %5")
                       .arg(NombreDeRuta(RutaVieja), NombreDeRuta(RutaNueva))
                       .arg(cambios.size())
                       .arg(anadidas.size())
                       .arg(quitadas.size())
                << '\n';
    }
    // Only changed numbers raise the status. A new map that merely adds or removes variables ends
    // with Limpio.
    return cambios.isEmpty() ? Limpio : ConAvisos;
}

// ---- verify --------------------------------------------------------------------------------

int TQivomap::Verify(const QString& RutaSsi) {
    const QFileInfo info(RutaSsi);
    if (!info.exists()) return ErrorFichero(tr("%1: no such file").arg(RutaSsi));
    if (info.isDir()) return ErrorFichero(tr("%1: is a folder, not a compiled script").arg(RutaSsi));
    {
        // An unreadable script has checksum 0 and would pass for a map that records 0.
        QFile f(RutaSsi);
        if (!f.open(QIODevice::ReadOnly)) return ErrorFichero(tr("%1: cannot be read").arg(RutaSsi));
    }

    const QString rutaMapa = RutaMapaDeSsi(RutaSsi);
    TQivoMapa& m = NuevoMapa();
    QString motivo;
    // The result and motivo together tell the cases apart: true is a match, false with an empty
    // motivo means there is no map, and false with a reason means a map that was refused. The last
    // is split further by the plain load below.
    const bool pertenece = m.CargaDeSsi(RutaSsi, motivo);
    qint64 bytesSsi = 0;
    const quint32 crcSsi = CrcFichero(RutaSsi, bytesSsi);
    // A map of another script is emptied by the check: its own checksum is read again.
    TQivoMapa& delMapa = NuevoMapa();
    // Carga reads the map without comparing it with the script, so success here means a proper map
    // of another script, and failure a file that is no map. It is skipped when there is no map at
    // all.
    const bool legible = pertenece || (!motivo.isEmpty() && delMapa.Carga(rutaMapa));
    // Holds real checksum data only when legible is true, so the output below tests that before
    // using it.
    const TQivoMapa& leido = pertenece ? m : delMapa;

    // The order matters: the value is the index into the JSON names further down, so both lists
    // have to change together.
    enum { Pertenece, Ajeno, Ninguno, Ilegible } resultado;
    if (pertenece)
        resultado = Pertenece;
    else if (motivo.isEmpty())
        resultado = Ninguno;
    else if (legible)
        resultado = Ajeno;
    else
        resultado = Ilegible;

    const QString ssi = NombreDeRuta(RutaSsi);
    const QString mapa = NombreDeRuta(rutaMapa);
    if (FJson) {
        static const char* const nombres[] = {"match", "mismatch", "no map", "unreadable"};
        QJsonObject o;
        o[QLatin1String("command")] = QStringLiteral("verify");
        o[QLatin1String("script")] = RutaSsi;
        o[QLatin1String("map")] = rutaMapa;
        o[QLatin1String("result")] = QLatin1String(nombres[resultado]);
        o[QLatin1String("reason")] = motivo;
        o[QLatin1String("script_crc")] = MapaTexto::Hex8(crcSsi);
        o[QLatin1String("script_bytes")] = bytesSsi;
        o[QLatin1String("map_crc")] = legible ? QJsonValue(MapaTexto::Hex8(leido.SsiCrc)) : QJsonValue();
        o[QLatin1String("map_bytes")] = legible ? QJsonValue(leido.SsiBytes) : QJsonValue();
        EscribeJson(FSalida, o);
    } else {
        switch (resultado) {
        case Pertenece:
            FSalida << tr("%1 belongs to %2").arg(mapa, ssi);
            break;
        case Ajeno:
            FSalida << tr("%1 does not match %2 (compiled again without map?)").arg(mapa, ssi);
            break;
        case Ninguno:
            FSalida << tr("no map beside %1 (looked for %2)").arg(ssi, mapa);
            break;
        case Ilegible:
            FSalida << tr("%1 cannot be read: it is not a script map").arg(mapa);
            break;
        }
        FSalida
            << '\n'
            << tr("script CRC-32 %1 (%2 bytes), map records %3")
                   .arg(MapaTexto::Hex8(crcSsi))
                   .arg(bytesSsi)
                   .arg(
                       legible
                           ? tr("CRC-32 %1 (%2 bytes)").arg(MapaTexto::Hex8(leido.SsiCrc)).arg(leido.SsiBytes)
                           : tr("nothing"))
            << '\n';
    }
    // Only a map that was read and does not match counts as a warning. With no map, or one that
    // cannot be read, the question has no answer and the status is Error, although the result has
    // been written to FSalida.
    switch (resultado) {
    case Pertenece:
        return Limpio;
    case Ajeno:
        return ConAvisos;
    default:
        return Error;
    }
}

// ---- show ----------------------------------------------------------------------------------

int TQivomap::Show(const QString& RutaMapa, const std::optional<QString>& Var,
                   const std::optional<QString>& Fichero) {
    TQivoMapa& m = NuevoMapa();
    if (!LeeMapa(RutaMapa, m)) return Error;

    QList<const TMapaVar*> vars;
    if (Var) {
        // IndiceFinal gives a position in Vars, not a variable number, and a negative one when the
        // map lacks the number. Reading the optional directly relies on the check in Ejecuta.
        const qint32 i = m.IndiceFinal(*NumeroVar(*Var));
        if (i < 0) return ErrorFichero(tr("%1: no variable %2").arg(RutaMapa, *Var));
        vars.append(&m.Vars[i]);
    } else if (Fichero) {
        // Typed by a person: the file's name, its path as stored or its full path, any case.
        const QString buscado = Fichero->trimmed();
        // A set, because one file can match in more than one of the three forms, and several files
        // can share a name: "b.txt" may select one in each of two folders, and the variables of
        // both are shown.
        QSet<qint32> ficheros;
        // File numbers start at 1 and the list at 0, hence the f - 1. Number 0 is never tried, so
        // the variables of all scripts are not part of a --file listing.
        for (qint32 f = 1; f <= m.Ficheros.size(); ++f)
            for (const QString& nombre : {m.NombreFichero(f), m.Ficheros[f - 1].Ruta, m.RutaFichero(f)})
                if (nombre.compare(buscado, Qt::CaseInsensitive) == 0) ficheros.insert(f);
        // An unknown name is an error and lists the names that would do. A known file without
        // variables is not: it gives the heading alone, or an empty JSON list, with status 0.
        if (ficheros.isEmpty()) {
            QStringList nombres;
            for (qint32 f = 1; f <= m.Ficheros.size(); ++f)
                nombres << m.NombreFichero(f);
            return ErrorFichero(
                nombres.isEmpty() ? tr("%1: no source file %2; the map names no files").arg(RutaMapa, buscado)
                                  : tr("%1: no source file %2; its files are %3")
                                        .arg(RutaMapa, buscado, nombres.join(QStringLiteral(", "))));
        }
        for (const TMapaVar& v : std::as_const(m.Vars))
            if (ficheros.contains(v.Fich)) vars.append(&v);
    } else {
        for (const TMapaVar& v : std::as_const(m.Vars))
            vars.append(&v);
    }

    if (FJson) {
        QJsonArray lista;
        for (const TMapaVar* v : vars)
            lista.append(JsonVar(m, *v));
        QJsonObject o;
        o[QLatin1String("command")] = QStringLiteral("show");
        o[QLatin1String("map")] = RutaMapa;
        o[QLatin1String("variables")] = lista;
        EscribeJson(FSalida, o);
        return Limpio;
    }
    QList<QStringList> filas;
    filas.reserve(vars.size() + 1);
    // The heading is an ordinary first row, so it counts for the column widths too. Its cells have
    // to keep the order of those appended below.
    filas.append({tr("Number"), tr("Name"), tr("Link"), tr("Device"), tr("I/O"), tr("Origin")});
    const QString todos = tr("Var 0000 (all scripts)");
    for (const TMapaVar* v : vars)
        filas.append({MapaTexto::Cuatro(v->Numero), v->Nombre, TextoLink(v->Link), v->Dev, v->ES,
                      v->Fich == 0 ? todos : m.Donde(v->Fich, v->Linea)});
    EscribeTabla(FSalida, filas);
    return Limpio;
}
