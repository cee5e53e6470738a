#pragma once
// Text, number and path helpers of the map reader and writer. The map file comes from a
// Windows server, so its rules are the server's: blanks are every character up to the space,
// upper case touches only a..z, and paths may use "\" as well as "/".

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace MapaTexto {

inline bool EsBlanco(QChar c) {
    return c.unicode() <= 32;
}
QStringView RecortaV(QStringView s);
inline QString Recorta(QStringView s) {
    return RecortaV(s).toString();
}
QString MayusculasAscii(QString s);

// Optional sign and decimal digits, nothing else; false when unreadable or beyond 64 bits.
bool LeeEntero(QStringView s, qint64& Valor);
qint32 Entero(QStringView s, qint32 Def);
qint64 Entero64(QStringView s, qint64 Def);
// Hexadecimal digits only, up to 32 bits.
bool LeeHex(QStringView s, quint32& Valor);
quint32 Hex(QStringView s, quint32 Def);

QString Hex8(quint32 v);
// Decimal zero-padded to at least four digits (7 -> 0007, -5 -> -0005, 12345 unchanged).
QString Cuatro(qint32 n);
QString Cuatro64(qint64 n);
// A file number field: "*" for no file.
inline QString TextoFich(qint32 f) {
    return f == 0 ? QStringLiteral("*") : QString::number(f);
}
// A line number field: empty when not given.
inline QString Positivo(qint32 n) {
    return n > 0 ? QString::number(n) : QString();
}

inline bool EsDelimitador(QChar c) {
    return c == u'/' || c == u'\\';
}
QString ConDelimitador(const QString& Carpeta);
// True for a path with a drive letter, a share prefix or a leading delimiter.
bool RutaConRaiz(const QString& Ruta);
// The path made absolute (relative ones from the current folder) with "." and ".." resolved.
QString Absoluta(const QString& Ruta);
// Whether Ruta lies inside Carpeta (which ends with a delimiter), ignoring case and treating
// "\" and "/" alike.
bool EmpiezaPorCarpeta(const QString& Ruta, const QString& Carpeta);

// Writes Datos to Ruta + ".tmp" and moves that over Ruta in one rename; throws EMapa.
void EscribeReemplazando(const QString& Ruta, const QByteArray& Datos);

} // namespace MapaTexto
