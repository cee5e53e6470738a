#include "uQivoMapa.h"

#include "uQivoMapaTexto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

const char* const PalabrasLink[24] = {"",
                                      "FSUIPC_OUT",
                                      "FSUIPC_IN",
                                      "KIRP",
                                      "BRIXEL_SW",
                                      "BRIXEL_OUT",
                                      "BRIXEL_DISPLAY",
                                      "BRIXEL_ENCODER",
                                      "BRIXEL_ANALOGIC",
                                      "BRIXEL_SERVO",
                                      "BRIXEL_MOTOR",
                                      "SUBRUTINE",
                                      "FSUIPC_INOUT",
                                      "USB_KEYS",
                                      "USB_STEPPER",
                                      "USB_SERVOS",
                                      "USB_RELAYS",
                                      "SOUND",
                                      "KEYS",
                                      "USB_ANALOGIC",
                                      "USB_DCMOTOR",
                                      "BRIXEL_KEYS",
                                      "BRIXEL_CONFIG",
                                      "VJOY"};

QString TextoLink(qint32 Codigo) {
    if (Codigo >= 0 && Codigo <= 23) return QString::fromLatin1(PalabrasLink[Codigo]);
    return QString::number(Codigo);
}

qint32 CodigoLink(const QString& Texto) {
    if (Texto.isEmpty()) return 0;
    for (qint32 c = 1; c <= 23; ++c)
        if (Texto == QLatin1String(PalabrasLink[c])) return c;
    // The codes 24..30 are written as plain numbers, so the decimal read covers them too.
    return MapaTexto::Entero(Texto, 0);
}

EMapa::EMapa(const QString& Mensaje) : std::runtime_error(Mensaje.toStdString()) {}

QString NombreDeRuta(const QString& Ruta) {
    const qsizetype p = std::max(Ruta.lastIndexOf(QLatin1Char('\\')), Ruta.lastIndexOf(QLatin1Char('/')));
    return p < 0 ? Ruta : Ruta.mid(p + 1);
}

namespace {

constexpr qint32 TamIndice = 10000;

enum class TSeccion { Ninguna, General, Ficheros, Variables, Var0000, Avisos, Desconocida };

TSeccion SeccionDe(const QString& Cabecera) {
    if (Cabecera == u"[GENERAL]") return TSeccion::General;
    if (Cabecera == u"[FICHEROS]") return TSeccion::Ficheros;
    if (Cabecera == u"[VARIABLES]") return TSeccion::Variables;
    if (Cabecera == u"[VAR0000]") return TSeccion::Var0000;
    if (Cabecera == u"[AVISOS]") return TSeccion::Avisos;
    return TSeccion::Desconocida;
}

// A data line cut at ";" into at most Max fields; the last one keeps the rest of the line.
template <int Max> struct TCampos {
    std::array<QStringView, Max> C{};
    int N = 0;
    TCampos(QStringView Linea) {
        qsizetype inicio = 0;
        while (N < Max - 1) {
            const qsizetype p = Linea.indexOf(QLatin1Char(';'), inicio);
            if (p < 0) break;
            C[N++] = Linea.mid(inicio, p - inicio);
            inicio = p + 1;
        }
        C[N++] = Linea.mid(inicio);
    }
    QStringView Crudo(int i) const { return i < N ? C[i] : QStringView(); }
    QString Texto(int i) const { return MapaTexto::Recorta(Crudo(i)); }
    qint32 Entero(int i, qint32 Def) const { return MapaTexto::Entero(MapaTexto::RecortaV(Crudo(i)), Def); }
    qint32 Fichero(int i) const {
        const QStringView v = MapaTexto::RecortaV(Crudo(i));
        return v == u"*" ? 0 : MapaTexto::Entero(v, 0);
    }
};

} // namespace

TQivoMapa::TQivoMapa() : Numeracion(QStringLiteral("clasica")) {}

TQivoMapa::~TQivoMapa() = default;

void TQivoMapa::Limpia() {
    Ficheros.clear();
    Vars.clear();
    Var0000.clear();
    Avisos.clear();
    Generador.clear();
    Fecha.clear();
    Ssi.clear();
    Origen.clear();
    Carpeta.clear();
    SsiCrc = 0;
    SsiBytes = 0;
    Numeracion = QStringLiteral("clasica");
    PorNumero.clear();
}

bool TQivoMapa::Carga(const QString& RutaMap) {
    Limpia();
    const QFileInfo info(RutaMap);
    if (RutaMap.isEmpty() || !info.exists()) return false;
    Carpeta = MapaTexto::ConDelimitador(info.absolutePath());
    QFile f(RutaMap);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray datos = f.readAll();
    if (f.error() != QFileDevice::NoError) return false;
    bool firma = false;
    LeeLineas(datos, firma);
    if (!firma) return false;
    IndexaNumeros();
    return true;
}

bool TQivoMapa::CargaTexto(const QByteArray& Datos) {
    Limpia();
    bool firma = false;
    LeeLineas(Datos, firma);
    if (!firma) return false;
    IndexaNumeros();
    return true;
}

void TQivoMapa::LeeLineas(const QByteArray& Datos, bool& Firma) {
    using namespace MapaTexto;
    QByteArrayView bytes(Datos);
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    const QString texto = QString::fromUtf8(bytes);
    const QStringView todo(texto);

    TSeccion seccion = TSeccion::Ninguna;
    qsizetype pos = 0;
    bool primera = true;
    Firma = false;
    while (pos < todo.size()) {
        qsizetype fin = pos;
        while (fin < todo.size() && todo[fin] != u'\r' && todo[fin] != u'\n')
            ++fin;
        const QStringView linea = todo.mid(pos, fin - pos);
        pos = fin;
        if (pos < todo.size()) {
            if (todo[pos] == u'\r' && pos + 1 < todo.size() && todo[pos + 1] == u'\n') ++pos;
            ++pos;
        }

        if (primera) {
            primera = false;
            if (!linea.startsWith(u"QIVOMAP;")) return;
            Firma = true;
            continue;
        }

        qsizetype i = 0;
        while (i < linea.size() && EsBlanco(linea[i]))
            ++i;
        if (i == linea.size()) continue;
        if (linea.mid(i).startsWith(u"//")) continue;
        if (linea[0] == u'[') {
            seccion = SeccionDe(MayusculasAscii(Recorta(linea)));
            continue;
        }

        switch (seccion) {
        case TSeccion::General: {
            const TCampos<2> c(linea);
            const QString clave = c.Texto(0);
            const QString valor = c.Texto(1);
            if (clave == u"generador")
                Generador = valor;
            else if (clave == u"fecha")
                Fecha = valor;
            else if (clave == u"ssi")
                Ssi = valor;
            else if (clave == u"ssi_crc")
                SsiCrc = Hex(valor, 0);
            else if (clave == u"ssi_bytes")
                SsiBytes = Entero64(valor, 0);
            else if (clave == u"origen")
                Origen = valor;
            else if (clave == u"numeracion")
                Numeracion = valor;
            break;
        }
        case TSeccion::Ficheros: {
            const TCampos<5> c(linea);
            TMapaFichero f;
            f.Prefijo = c.Texto(1);
            f.Fecha = c.Texto(2);
            f.Crc = Hex(RecortaV(c.Crudo(3)), 0);
            f.Ruta = c.Texto(4);
            Ficheros.append(std::move(f));
            break;
        }
        case TSeccion::Variables: {
            const TCampos<12> c(linea);
            qint64 numero = 0;
            if (!LeeEntero(RecortaV(c.Crudo(0)), numero) || numero < 0 || numero > INT32_MAX) break;
            TMapaVar v;
            v.Numero = qint32(numero);
            v.Fich = c.Fichero(1);
            v.Linea = c.Entero(2, 0);
            v.Hasta = c.Entero(3, 0);
            v.Original = c.Entero(4, v.Numero);
            v.Nombre = c.Texto(5);
            v.Link = CodigoLink(c.Texto(6));
            v.Dev = c.Texto(7);
            v.ES = c.Texto(8);
            v.Estatica = RecortaV(c.Crudo(9)) == u"S";
            v.Antes = c.Entero(10, -1);
            v.Tipo = c.Texto(11);
            Vars.append(std::move(v));
            break;
        }
        case TSeccion::Var0000: {
            const TCampos<3> c(linea);
            Var0000.append(TMapaLinea0{c.Entero(0, 0), c.Fichero(1), c.Entero(2, 0)});
            break;
        }
        case TSeccion::Avisos: {
            const TCampos<5> c(linea);
            TMapaAviso a;
            a.Tipo = c.Texto(0);
            a.Numero = c.Entero(1, -1);
            a.Fich = c.Fichero(2);
            a.Linea = c.Entero(3, 0);
            // The warning's words are kept exactly as written, blanks and ";" included.
            if (c.N >= 5) a.Texto = c.Crudo(4).toString();
            Avisos.append(std::move(a));
            break;
        }
        case TSeccion::Ninguna:
        case TSeccion::Desconocida:
            break;
        }
    }
}

void TQivoMapa::IndexaNumeros() {
    PorNumero.assign(TamIndice, -1);
    for (qsizetype i = 0; i < Vars.size(); ++i) {
        const qint32 n = Vars[i].Numero;
        if (n >= 0 && n < TamIndice) PorNumero[size_t(n)] = qint32(i);
    }
}

void TQivoMapa::Guarda(const QString& RutaMap) const {
    using namespace MapaTexto;
    const QString carpetaMapa = ConDelimitador(QFileInfo(RutaMap).absolutePath());

    QString t;
    t.reserve(64 * (Vars.size() + Avisos.size() + Ficheros.size()) + 1024);
    auto linea = [&t](const QString& s) {
        t += s;
        t += QLatin1String("\r\n");
    };
    const QChar pc(u';');

    linea(QStringLiteral("QIVOMAP;1"));
    linea(QStringLiteral("// QIVO script map, written by the compiler next to the .ssi. Do not edit."));
    linea(QStringLiteral("[GENERAL]"));
    linea(QLatin1String("generador;") + Generador);
    linea(QLatin1String("fecha;") + Fecha);
    linea(QLatin1String("ssi;") + NombreDeRuta(Ssi));
    linea(QLatin1String("ssi_crc;") + Hex8(SsiCrc));
    linea(QLatin1String("ssi_bytes;") + QString::number(SsiBytes));
    linea(QLatin1String("origen;") + Origen);
    linea(QLatin1String("numeracion;") + Numeracion);
    linea(QLatin1String("variables;") + QString::number(Vars.size()));

    linea(QString());
    linea(QStringLiteral("[FICHEROS]"));
    linea(QStringLiteral("// id;prefijo;fecha;crc;fichero"));
    for (qsizetype i = 0; i < Ficheros.size(); ++i) {
        const TMapaFichero& f = Ficheros[i];
        QString ruta = RutaFichero(qint32(i + 1));
        if (EmpiezaPorCarpeta(ruta, carpetaMapa)) ruta = ruta.mid(carpetaMapa.size());
        linea(QString::number(i + 1) + pc + f.Prefijo + pc + f.Fecha + pc +
              (f.Crc ? Hex8(f.Crc) : QString()) + pc + ruta);
    }

    linea(QString());
    linea(QStringLiteral("[VARIABLES]"));
    linea(QStringLiteral("// final;fich;linea;hasta;original;nombre;link;dev;es;static;antes;tipo"));
    for (const TMapaVar& v : Vars) {
        QString tipo = v.Tipo;
        tipo.remove(pc);
        linea(Cuatro(v.Numero) + pc + TextoFich(v.Fich) + pc + Positivo(v.Linea) + pc + Positivo(v.Hasta) +
              pc + Cuatro(v.Original) + pc + v.Nombre + pc + TextoLink(v.Link) + pc + v.Dev + pc + v.ES + pc +
              (v.Estatica ? QStringLiteral("S") : QString()) + pc +
              (v.Antes >= 0 ? Cuatro(v.Antes) : QString()) + pc + tipo);
    }

    if (!Var0000.isEmpty()) {
        linea(QString());
        linea(QStringLiteral("[VAR0000]"));
        linea(QStringLiteral("// linea;fich;linea_original"));
        for (const TMapaLinea0& l : Var0000)
            linea(QString::number(l.Linea) + pc + QString::number(l.Fich) + pc +
                  QString::number(l.LineaOrig));
    }

    linea(QString());
    linea(QStringLiteral("[AVISOS]"));
    linea(QStringLiteral("// tipo;final;fich;linea;texto"));
    for (const TMapaAviso& a : Avisos)
        linea(a.Tipo + pc + (a.Numero >= 0 ? Cuatro(a.Numero) : QString()) + pc + TextoFich(a.Fich) + pc +
              Positivo(a.Linea) + pc + a.Texto);

    QByteArray datos("\xEF\xBB\xBF");
    datos += t.toUtf8();
    EscribeReemplazando(RutaMap, datos);
}

void TQivoMapa::AnadeAviso(const QString& Tipo, qint32 Numero, qint32 Fich, qint32 Linea,
                           const QString& Texto) {
    Avisos.append(TMapaAviso{Tipo, Numero, Fich, Linea, Texto});
}

qint32 TQivoMapa::IndiceFinal(qint32 N) const {
    if (!PorNumero.empty()) {
        if (N < 0 || N >= TamIndice) return -1;
        const qint32 p = PorNumero[size_t(N)];
        // Vars is a public list: never hand out a position it no longer has.
        return p < Vars.size() ? p : -1;
    }
    for (qsizetype i = 0; i < Vars.size(); ++i)
        if (Vars[i].Numero == N) return qint32(i);
    return -1;
}

QString TQivoMapa::NombreFichero(qint32 Fich) const {
    if (Fich < 1 || Fich > Ficheros.size()) return QStringLiteral("*");
    return NombreDeRuta(Ficheros[Fich - 1].Ruta);
}

QString TQivoMapa::Donde(qint32 Fich, qint32 Linea) const {
    QString s = NombreFichero(Fich);
    if (Linea > 0) s += QLatin1Char(':') + QString::number(Linea);
    return s;
}

QString TQivoMapa::RutaFichero(qint32 Fich) const {
    if (Fich < 1 || Fich > Ficheros.size()) return QString();
    const QString& ruta = Ficheros[Fich - 1].Ruta;
    if (Carpeta.isEmpty() || MapaTexto::RutaConRaiz(ruta)) return MapaTexto::Absoluta(ruta);
    return MapaTexto::Absoluta(MapaTexto::ConDelimitador(Carpeta) + ruta);
}

QString TQivoMapa::OrigenVar(qint32 N) const {
    const qint32 i = IndiceFinal(N);
    if (i < 0) return QString();
    const TMapaVar& v = Vars[i];
    if (v.Fich == 0) return QCoreApplication::translate("TQivomap", "Var 0000 (all scripts)");
    return MapaTexto::Recorta(Donde(v.Fich, v.Linea) + QLatin1Char(' ') + v.Nombre);
}
