/*
 * Turns map text into numbers and back, normalises paths and replaces a file on disk. The parsers
 * share one pattern: LeeEntero and LeeHex report failure through their result and write the output
 * on success alone, while Entero, Entero64 and Hex wrap them and give a default instead. Absoluta
 * builds on RutaConRaiz and ConDelimitador to root a path before it resolves its segments. Nothing
 * here keeps state between calls; the one lasting effect is the file that EscribeReemplazando
 * writes, and its failures are thrown as EMapa.
 */
#include "uQivoMapaTexto.h"

#include "uQivoMapa.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#elif defined(Q_OS_WIN)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#endif

namespace MapaTexto {

// The result is a view into the caller's text, so it is valid only as long as that text is. Text
// made of blanks alone gives an empty view.
QStringView RecortaV(QStringView s) {
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && EsBlanco(s[a]))
        ++a;
    while (b > a && EsBlanco(s[b - 1]))
        --b;
    return s.mid(a, b - a);
}

QString MayusculasAscii(QString s) {
    for (QChar& c : s)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return s;
}

bool LeeEntero(QStringView s, qint64& Valor) {
    qsizetype i = 0;
    bool negativo = false;
    // The index moves past the sign here, so a lone "+" or "-" fails the next test.
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negativo = s[i++] == u'-';
    if (i >= s.size()) return false;
    // The negative side reaches one further than the positive one: 2^63 against 2^63 - 1.
    const quint64 limite = negativo ? quint64(1) << 63 : (quint64(1) << 63) - 1;
    quint64 v = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9') return false;
        const unsigned d = c - u'0';
        // Tests v * 10 + d > limite without computing it, so nothing can wrap. For the positive
        // limit 9223372036854775807 and v = 922337203685477580, a last digit 7 passes and 8 is
        // refused.
        if (v > (limite - d) / 10) return false;
        v = v * 10 + d;
    }
    // The sign is applied while still unsigned, because the magnitude 2^63 has no positive qint64.
    Valor = negativo ? qint64(0 - v) : qint64(v);
    return true;
}

qint32 Entero(QStringView s, qint32 Def) {
    qint64 v = 0;
    if (!LeeEntero(s, v) || v < INT32_MIN || v > INT32_MAX) return Def;
    return qint32(v);
}

qint64 Entero64(QStringView s, qint64 Def) {
    qint64 v = 0;
    return LeeEntero(s, v) ? v : Def;
}

bool LeeHex(QStringView s, quint32& Valor) {
    if (s.isEmpty()) return false;
    quint64 v = 0;
    for (const QChar q : s) {
        const char16_t c = q.unicode();
        unsigned d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            return false;
        v = v * 16 + d;
        // Checked after every digit, so v stays far below 64 bits however long the text is. Extra
        // leading zeros are accepted.
        if (v > 0xFFFFFFFFull) return false;
    }
    Valor = quint32(v);
    return true;
}

quint32 Hex(QStringView s, quint32 Def) {
    quint32 v = 0;
    return LeeHex(s, v) ? v : Def;
}

QString Hex8(quint32 v) {
    return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toUpper();
}

QString Cuatro64(qint64 n) {
    // Negating as unsigned also works for the lowest qint64, whose magnitude doesn't fit in a
    // signed value.
    const quint64 a = n < 0 ? 0 - quint64(n) : quint64(n);
    QString s = QString::number(a).rightJustified(4, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + s : s;
}

QString Cuatro(qint32 n) {
    return Cuatro64(n);
}

QString ConDelimitador(const QString& Carpeta) {
    // An empty folder stays empty; adding "/" would turn a relative path into one from the root.
    if (Carpeta.isEmpty() || EsDelimitador(Carpeta.back())) return Carpeta;
    return Carpeta + QLatin1Char('/');
}

namespace {
bool TieneUnidad(const QString& r) {
    return r.size() >= 2 && r[1] == u':' &&
           ((r[0] >= u'A' && r[0] <= u'Z') || (r[0] >= u'a' && r[0] <= u'z'));
}
} // namespace

bool RutaConRaiz(const QString& Ruta) {
    return TieneUnidad(Ruta) || (!Ruta.isEmpty() && EsDelimitador(Ruta[0]));
}

// Works on the text alone and never asks the disk, so the path need not exist and links aren't
// followed.
QString Absoluta(const QString& Ruta) {
    if (!RutaConRaiz(Ruta)) {
        const QString actual = ConDelimitador(QDir::currentPath());
        // The current folder always has a root; guard anyway so this can never recurse forever.
        if (!RutaConRaiz(actual)) return actual + Ruta;
        return Absoluta(actual + Ruta);
    }
    QString raiz;
    QChar sep;
    qsizetype i = 0;
    int fijos = 0; // leading segments ".." cannot climb above (server and share)
    if (TieneUnidad(Ruta)) {
        i = 2;
        sep = u'\\';
        // The first delimiter in the path decides the one used throughout the result; "\" is used
        // when there is none.
        for (qsizetype k = 2; k < Ruta.size(); ++k)
            if (EsDelimitador(Ruta[k])) {
                sep = Ruta[k];
                break;
            }
        // The separator is added even if the path had none after the colon, so "C:mapa" becomes
        // "C:\mapa".
        raiz = Ruta.left(2) + sep;
    } else if (Ruta.size() >= 2 && EsDelimitador(Ruta[0]) && EsDelimitador(Ruta[1])) {
        sep = Ruta[0];
        raiz = QString(2, sep);
        i = 2;
        fijos = 2;
    } else {
        sep = Ruta[0];
        raiz = QString(sep);
        i = 1;
    }
    std::vector<QStringView> pila;
    const QStringView resto = QStringView(Ruta).mid(i);
    qsizetype ini = 0;
    // Runs one step past the end so that the last segment, which has no delimiter after it, is
    // handled too.
    for (qsizetype k = 0; k <= resto.size(); ++k) {
        if (k < resto.size() && !EsDelimitador(resto[k])) continue;
        const QStringView parte = resto.mid(ini, k - ini);
        ini = k + 1;
        if (parte.isEmpty()) continue;
        // Server and share are stored as they come, before "." and ".." get a meaning:
        // "\\srv\datos\..\x" gives "\\srv\datos\x".
        if (int(pila.size()) < fijos)
            pila.push_back(parte);
        else if (parte == u".")
            continue;
        else if (parte == u"..") {
            // At the root a ".." is simply dropped.
            if (int(pila.size()) > fijos) pila.pop_back();
        } else
            pila.push_back(parte);
    }
    QString r = raiz;
    for (size_t k = 0; k < pila.size(); ++k) {
        if (k) r += sep;
        r += pila[k];
    }
    return r;
}

// The closing delimiter of Carpeta matters: without it "C:/map" would also accept "C:/mapas/a". A
// path equal to Carpeta counts as inside.
bool EmpiezaPorCarpeta(const QString& Ruta, const QString& Carpeta) {
    if (Carpeta.isEmpty() || Ruta.size() < Carpeta.size()) return false;
    for (qsizetype k = 0; k < Carpeta.size(); ++k) {
        const QChar a = Ruta[k];
        const QChar b = Carpeta[k];
        if (EsDelimitador(a) && EsDelimitador(b)) continue;
        if (a.toCaseFolded() != b.toCaseFolded()) return false;
    }
    return true;
}

namespace {
std::filesystem::path RutaSistema(const QString& Ruta) {
#ifdef Q_OS_WIN
    return std::filesystem::path(Ruta.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(Ruta).toStdString());
#endif
}
} // namespace

// The temporary file sits beside the target, so the rename doesn't have to cross file systems.
void EscribeReemplazando(const QString& Ruta, const QByteArray& Datos) {
    const QString temporal = Ruta + QStringLiteral(".tmp");
    {
        QFile f(temporal);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EMapa(QStringLiteral("Cannot write ") + temporal + QStringLiteral(": ") + f.errorString());
        // flush() hands Qt's buffer to the system and must come before the sync below, which can't
        // see bytes still held by QFile.
        bool bien = f.write(Datos) == Datos.size() && f.flush();
        // The rename must never publish a file whose bytes are still only in the page cache.
#ifdef Q_OS_UNIX
        bien = bien && ::fsync(f.handle()) == 0;
#elif defined(Q_OS_WIN)
        bien = bien && FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(f.handle())));
#endif
        if (!bien) {
            // The text is taken before close(), which resets the error.
            const QString error = f.errorString();
            f.close();
            QFile::remove(temporal);
            throw EMapa(QStringLiteral("Cannot write ") + temporal + QStringLiteral(": ") + error);
        }
        f.close();
    }
    // One rename replaces the old map atomically: on failure the old file is still whole.
    std::error_code ec;
    // This overload reports through ec instead of throwing, so the temporary file can be removed
    // and the error leaves as EMapa.
    std::filesystem::rename(RutaSistema(temporal), RutaSistema(Ruta), ec);
    if (ec) {
        QFile::remove(temporal);
        throw EMapa(QStringLiteral("Cannot write ") + Ruta);
    }
}

} // namespace MapaTexto
