#include "uPanelDef.h"

#include "uDatosEmu.h"
#include "uQivoCarpetas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {

const QString KPanel = QStringLiteral("panel");

// Blanks between attributes: the file is hand-edited, so tabs and line breaks count too.
bool EsBlanco(QChar c)
{
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Decimal integer after trimming; ok false for empty text, garbage or overflow.
qint32 LeeEntero(QStringView texto, bool* ok)
{
  return texto.trimmed().toInt(ok, 10);
}

qint32 EnteroDef(QStringView texto, qint32 def)
{
  bool ok = false;
  const qint32 v = LeeEntero(texto, &ok);
  return ok ? v : def;
}

int ValorHex(QChar c)
{
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9')
    return u - u'0';
  if (u >= u'a' && u <= u'f')
    return u - u'a' + 10;
  return -1;
}

// CR LF, a lone CR and a lone LF all end a line; every line ends with CR LF afterwards, the
// way the file is read and written.
QString LineasCrLf(const QString& texto)
{
  const qsizetype n = texto.size();
  const QChar* d = texto.constData();
  // Our own writer already gives this form: hand the text back without copying it.
  bool limpio = n == 0 || d[n - 1] == u'\n';
  for (qsizetype i = 0; i < n && limpio; ++i) {
    if (d[i] == u'\r')
      limpio = i + 1 < n && d[i + 1] == u'\n';
    else if (d[i] == u'\n')
      limpio = i > 0 && d[i - 1] == u'\r';
  }
  if (limpio)
    return texto;
  QString s;
  s.reserve(n + n / 16 + 2);
  for (qsizetype i = 0; i < n; ++i) {
    if (d[i] == u'\r') {
      if (i + 1 < n && d[i + 1] == u'\n')
        ++i;
      s += QLatin1String("\r\n");
    } else if (d[i] == u'\n') {
      s += QLatin1String("\r\n");
    } else {
      s += d[i];
    }
  }
  if (!s.endsWith(u'\n'))
    s += QLatin1String("\r\n");
  return s;
}

// Appends v escaped as the writer stores values.
void AnadeEscapado(QString& s, QStringView v)
{
  for (const QChar c : v) {
    switch (c.unicode()) {
    case u'&': s += QLatin1String("&amp;"); break;
    case u'<': s += QLatin1String("&lt;"); break;
    case u'>': s += QLatin1String("&gt;"); break;
    case u'"': s += QLatin1String("&quot;"); break;
    // Line breaks as references: the reader turns raw ones into CR LF, which would change the value.
    case u'\n': s += QLatin1String("&#10;"); break;
    case u'\r': s += QLatin1String("&#13;"); break;
    default: s += c;
    }
  }
}

// Appends one tag to s (see EscribeEtiqueta).
void AnadeEtiqueta(QString& s, const QString& nombre, const TListaAttr& attr, bool autoCierre)
{
  s += u'<';
  s += nombre;
  for (const QString& e : attr.Entradas()) {
    const qsizetype p = e.indexOf(u'=');
    s += u' ';
    if (p < 0) {
      s += e;
      s += QLatin1String("=\"");
    } else {
      s += QStringView(e).left(p);
      s += QLatin1String("=\"");
      AnadeEscapado(s, QStringView(e).mid(p + 1));
    }
    s += u'"';
  }
  s += autoCierre ? QLatin1String("/>") : QLatin1String(">");
}

// Name part of a stored path; the text may come from another platform, so both separators.
QString NombreDeRuta(const QString& ruta)
{
  const qsizetype i = std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
  return ruta.mid(i + 1);
}

// A file named nombre in carpeta, matched without regard to case when the exact name is not
// there (panel names are typed and stored by people, the file system may be case-sensitive).
QString BuscaEnCarpeta(const QString& carpeta, const QString& nombre)
{
  if (nombre.isEmpty())
    return QString();
  const QString exacta = carpeta + nombre;
  if (QFileInfo(exacta).isFile())
    return exacta;
  const QDir dir(carpeta);
  if (!dir.exists())
    return QString();
  const QFileInfoList lista = dir.entryInfoList(QDir::Files, QDir::Name);
  for (const QFileInfo& f : lista)
    if (f.fileName().compare(nombre, Qt::CaseInsensitive) == 0)
      return f.absoluteFilePath();
  return QString();
}

struct TColorNombre {
  const char* Nombre;
  QRgb Color;
};

const TColorNombre KColores[] = {
    {"amber", 0xFFB000},   {"green", 0x3CE06A},  {"red", 0xFF4040},    {"white", 0xE8EDF2},
    {"blue", 0x40A0F0},    {"cyan", 0x40E0F0},   {"yellow", 0xFFE830}, {"black", 0x080A0C},
    {"grey", 0x434C55},    {"gray", 0x434C55},   {"airbus", 0x434C55}, {"boeing", 0x303840},
    {"dark", 0x283038},    {"orange", 0xFF8000}, {"magenta", 0xE040FF}, {"off", 0x242A30},
};

} // namespace

// ---------------------------------------------------------------------------------------------

EPanel::EPanel(const QString& mensaje, qsizetype posicion)
    : std::runtime_error(mensaje.toStdString()), FMensaje(mensaje), FPosicion(posicion)
{
}

// ---------------------------------------------------------------------------------------------

QString TListaAttr::Nombre(int i) const
{
  const QString& e = FEntradas.at(i);
  const qsizetype p = e.indexOf(u'=');
  return p < 0 ? e : e.left(p);
}

QString TListaAttr::Valor(int i) const
{
  const QString& e = FEntradas.at(i);
  const qsizetype p = e.indexOf(u'=');
  return p < 0 ? QString() : e.mid(p + 1);
}

int TListaAttr::Indice(const QString& nombre) const
{
  const qsizetype n = nombre.size();
  for (int i = 0; i < Count(); ++i) {
    const QString& e = FEntradas.at(i);
    const qsizetype p = e.indexOf(u'=');
    const qsizetype largo = p < 0 ? e.size() : p;
    if (largo == n && QStringView(e).left(n).compare(nombre, Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

QString TListaAttr::Valor(const QString& nombre) const
{
  const int i = Indice(nombre);
  return i < 0 ? QString() : Valor(i);
}

void TListaAttr::Pon(const QString& nombre, const QString& valor)
{
  const int i = Indice(nombre);
  if (i < 0)
    Agrega(nombre, valor);
  else
    FEntradas[i] = nombre + u'=' + valor;
}

void TListaAttr::Agrega(const QString& nombre, const QString& valor)
{
  FEntradas.append(nombre + u'=' + valor);
}

void TListaAttr::PonValor(int i, const QString& valor)
{
  FEntradas[i] = Nombre(i) + u'=' + valor;
}

void TListaAttr::Borra(int i)
{
  FEntradas.removeAt(i);
}

bool TListaAttr::Quita(const QString& nombre)
{
  const int i = Indice(nombre);
  if (i < 0)
    return false;
  FEntradas.removeAt(i);
  return true;
}

// ---------------------------------------------------------------------------------------------

TPanelElem::TPanelElem(const QString& ATipo) : Tipo(ATipo.toLower()) {}

QString TPanelElem::S(const QString& N, const QString& Def) const
{
  const QString v = Attr.Valor(N);
  return v.isEmpty() ? Def : v;
}

qint32 TPanelElem::I(const QString& N, qint32 Def) const
{
  return EnteroDef(Attr.Valor(N), Def);
}

bool TPanelElem::B(const QString& N, bool Def) const
{
  const QString v = Attr.Valor(N).trimmed();
  if (v.isEmpty())
    return Def;
  return TextoEsVerdad(v);
}

QColor TPanelElem::C(const QString& N, const QColor& Def) const
{
  return ColorDeTexto(Attr.Valor(N), Def);
}

qint32 TPanelElem::X() const { return I(QStringLiteral("x"), 0); }
qint32 TPanelElem::Y() const { return I(QStringLiteral("y"), 0); }
qint32 TPanelElem::W() const { return std::max<qint32>(4, I(QStringLiteral("w"), 40)); }
qint32 TPanelElem::H() const { return std::max<qint32>(4, I(QStringLiteral("h"), 30)); }

QRect TPanelElem::Rect() const
{
  // X(), Y(), W() and H() in one pass over the attributes, without copying a value: the view
  // asks for the rectangles of hundreds of parts at a time. The first entry of each name counts.
  QStringView v[4];
  bool hay[4] = {false, false, false, false};
  for (const QString& e : Attr.Entradas()) {
    // A name of one letter: the entry is that letter alone or has "=" second (a first "=" would
    // be no letter below).
    if (e.isEmpty() || (e.size() > 1 && e[1] != u'='))
      continue;
    const bool p = e.size() > 1;
    int k;
    switch (e[0].unicode()) {
    case u'x': case u'X': k = 0; break;
    case u'y': case u'Y': k = 1; break;
    case u'w': case u'W': k = 2; break;
    case u'h': case u'H': k = 3; break;
    default: continue;
    }
    if (hay[k])
      continue;
    hay[k] = true;
    if (p)
      v[k] = QStringView(e).mid(2);
  }
  // A hand-edited file may put a part at the very end of the integer range; keep the far edge
  // representable rather than let it wrap.
  constexpr qint64 KMax = std::numeric_limits<qint32>::max();
  const qint64 x = EnteroDef(v[0], 0), y = EnteroDef(v[1], 0);
  const qint64 w = std::min<qint64>(std::max<qint32>(4, EnteroDef(v[2], 40)), KMax - x);
  const qint64 h = std::min<qint64>(std::max<qint32>(4, EnteroDef(v[3], 30)), KMax - y);
  return QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
}

std::unique_ptr<TPanelElem> TPanelElem::Copia() const
{
  auto e = std::make_unique<TPanelElem>(Tipo);
  e->Attr = Attr;
  return e;
}

bool TPanelElem::Interactivo() const
{
  static const QSet<QString> KInteractivos = {
      QStringLiteral("button"),  QStringLiteral("switch"),      QStringLiteral("selector"),
      QStringLiteral("encoder"), QStringLiteral("dualencoder"), QStringLiteral("pot")};
  return KInteractivos.contains(Tipo);
}

// ---------------------------------------------------------------------------------------------

TListaAttr AtributosPanelNuevo()
{
  return TListaAttr({QStringLiteral("name=New panel"), QStringLiteral("card="),
                     QStringLiteral("width=560"), QStringLiteral("height=300"),
                     QStringLiteral("color=#434C55"), QStringLiteral("screws=yes")});
}

TPanelDef::TPanelDef() { Limpia(); }

void TPanelDef::Limpia()
{
  Elems.clear();
  Attr = AtributosPanelNuevo();
}

QString TPanelDef::Nombre() const
{
  const QString n = Attr.Valor(QStringLiteral("name"));
  if (!n.isEmpty() || Fichero.isEmpty())
    return n;
  return QFileInfo(Fichero).completeBaseName();
}

qint32 TPanelDef::Ancho() const
{
  return std::max<qint32>(40, EnteroDef(Attr.Valor(QStringLiteral("width")), 560));
}

qint32 TPanelDef::Alto() const
{
  return std::max<qint32>(40, EnteroDef(Attr.Valor(QStringLiteral("height")), 300));
}

QColor TPanelDef::Fondo() const
{
  return ColorDeTexto(Attr.Valor(QStringLiteral("color")), QColor(0x43, 0x4C, 0x55));
}

bool TPanelDef::Tornillos() const
{
  return Attr.Valor(QStringLiteral("screws")).compare(QLatin1String("no"), Qt::CaseInsensitive) != 0;
}

QString TPanelDef::TextoXml() const
{
  const QLatin1String fin("\r\n");
  QString s;
  s.reserve(128 + static_cast<qsizetype>(Elems.size()) * 128);
  s += QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + fin;
  s += QLatin1String("<!-- QIVO Emulator panel: see the help, \"QIVO Emulator\", Panels -->") + fin;
  AnadeEtiqueta(s, KPanel, Attr, false);
  s += fin;
  for (const auto& e : Elems) {
    s += QLatin1String("  ");
    AnadeEtiqueta(s, e->Tipo, e->Attr, true);
    s += fin;
  }
  s += QLatin1String("</panel>") + fin;
  return s;
}

void TPanelDef::DeTextoXml(const QString& Texto)
{
  std::vector<TEtiqueta> tags;
  LeeEtiquetas(Texto, tags);
  const bool hayPanel = std::any_of(tags.begin(), tags.end(), [](const TEtiqueta& t) {
    return !t.Cierre && t.Nombre == KPanel;
  });
  if (!hayPanel)
    throw EPanel(QCoreApplication::translate("EPanel", "it is not a panel (no <panel> tag)"));

  // Build aside and swap, so nothing the caller sees changes on the way.
  TListaAttr attr;
  TListaElems elems;
  for (TEtiqueta& t : tags) {
    if (t.Cierre)
      continue;
    if (t.Nombre == KPanel) {
      attr = std::move(t.Attr);
    } else {
      auto e = std::make_unique<TPanelElem>(t.Nombre);
      e->Attr = std::move(t.Attr);
      elems.push_back(std::move(e));
    }
  }
  Attr = std::move(attr);
  Elems = std::move(elems);
}

void TPanelDef::Carga(const QString& Ruta)
{
  QFile f(Ruta);
  if (!f.open(QIODevice::ReadOnly))
    throw EPanel(QCoreApplication::translate("EPanel", "cannot be read: %1").arg(f.errorString()));
  QByteArray datos = f.readAll();
  if (f.error() != QFileDevice::NoError)
    throw EPanel(QCoreApplication::translate("EPanel", "cannot be read: %1").arg(f.errorString()));
  if (datos.startsWith("\xEF\xBB\xBF"))
    datos.remove(0, 3);
  DeTextoXml(LineasCrLf(QString::fromUtf8(datos)));
  Fichero = Ruta;
}

void TPanelDef::Guarda(const QString& Ruta)
{
  const QString carpeta = QFileInfo(Ruta).absolutePath();
  if (!QDir().mkpath(carpeta))
    throw EPanel(QCoreApplication::translate("EPanel", "cannot be written: the folder \"%1\" cannot be created").arg(carpeta));
  // A temporary file renamed over the old one: a crash or a full disk mid-write leaves the
  // user's previous panel in place instead of a truncated one.
  QSaveFile f(Ruta);
  if (!f.open(QIODevice::WriteOnly))
    throw EPanel(QCoreApplication::translate("EPanel", "cannot be written: %1").arg(f.errorString()));
  const QByteArray datos = LineasCrLf(TextoXml()).toUtf8();
  if (f.write(datos) != datos.size() || !f.commit())
    throw EPanel(QCoreApplication::translate("EPanel", "cannot be written: %1").arg(f.errorString()));
  Fichero = Ruta;
}

// ---------------------------------------------------------------------------------------------

bool NombreAtributoValido(const QString& nombre)
{
  if (nombre.isEmpty())
    return false;
  for (const QChar c : nombre) {
    const bool ok = c.isDigit() || c == u'_' || c == u'-' || c == u'.' || (c.isLetter() && c == c.toLower());
    if (!ok)
      return false;
  }
  return true;
}

QString EscapaXml(const QString& valor)
{
  QString s;
  s.reserve(valor.size() + 8);
  AnadeEscapado(s, valor);
  return s;
}

QString DesescapaXml(const QString& valor)
{
  if (!valor.contains(u'&'))
    return valor;
  QString s = valor;
  s.replace(QLatin1String("&lt;"), QLatin1String("<"));
  s.replace(QLatin1String("&gt;"), QLatin1String(">"));
  s.replace(QLatin1String("&quot;"), QLatin1String("\""));
  s.replace(QLatin1String("&apos;"), QLatin1String("'"));
  s.replace(QLatin1String("&#10;"), QLatin1String("\n"));
  s.replace(QLatin1String("&#13;"), QLatin1String("\r"));
  s.replace(QLatin1String("&amp;"), QLatin1String("&"));
  return s;
}

namespace {

// One tag's inner text (between "<" and ">"), already trimmed and not empty.
TEtiqueta LeeUnaEtiqueta(QStringView in)
{
  TEtiqueta t;
  if (in.startsWith(u'/')) {
    t.Cierre = true;
    in = in.mid(1);
  }
  if (in.endsWith(u'/'))
    in.chop(1);
  in = in.trimmed();

  const qsizetype n = in.size();
  qsizetype i = 0;
  while (i < n && !EsBlanco(in[i]))
    ++i;
  t.Nombre = in.left(i).toString().toLower();

  while (true) {
    while (i < n && EsBlanco(in[i]))
      ++i;
    if (i >= n)
      break;
    const qsizetype ini = i;
    while (i < n && !EsBlanco(in[i]) && in[i] != u'=')
      ++i;
    const QStringView nombre = in.mid(ini, i - ini);
    while (i < n && EsBlanco(in[i]))
      ++i;
    QStringView valor;
    if (i < n && in[i] == u'=') {
      ++i;
      while (i < n && EsBlanco(in[i]))
        ++i;
      if (i < n && (in[i] == u'"' || in[i] == u'\'')) {
        const QChar comilla = in[i];
        const qsizetype cierra = in.indexOf(comilla, i + 1);
        if (cierra < 0) {
          valor = in.mid(i + 1);
          i = n;
        } else {
          valor = in.mid(i + 1, cierra - i - 1);
          i = cierra + 1;
        }
      } else {
        const qsizetype vi = i;
        while (i < n && !EsBlanco(in[i]))
          ++i;
        valor = in.mid(vi, i - vi);
      }
    }
    if (!nombre.isEmpty()) {
      QString e;
      e.reserve(nombre.size() + 1 + valor.size());
      e += nombre;
      e += u'=';
      if (valor.contains(u'&'))
        e += DesescapaXml(valor.toString());
      else
        e += valor;
      // Names are nearly always lower-case ASCII already; lower only what needs it.
      bool minusculas = true;
      for (const QChar c : nombre)
        minusculas = minusculas && c.unicode() < 0x80 && !(c >= u'A' && c <= u'Z');
      if (!minusculas)
        e.replace(0, nombre.size(), nombre.toString().toLower());
      t.Attr.AgregaEntrada(e);
    }
  }
  return t;
}

} // namespace

void LeeEtiquetas(const QString& texto, std::vector<TEtiqueta>& lista)
{
  const qsizetype n = texto.size();
  qsizetype p = 0;
  while (p < n) {
    if (texto[p] != u'<') {
      // Text between tags means nothing to a panel; jump straight to the next tag.
      const qsizetype sig = texto.indexOf(u'<', p);
      if (sig < 0)
        return;
      p = sig;
    }
    if (QStringView(texto).mid(p, 4) == QLatin1String("<!--")) {
      const qsizetype fin = texto.indexOf(QLatin1String("-->"), p + 4);
      if (fin < 0)
        return;
      p = fin + 3;
      continue;
    }
    if (p + 1 < n && (texto[p + 1] == u'!' || texto[p + 1] == u'?')) {
      const qsizetype fin = texto.indexOf(u'>', p);
      if (fin < 0)
        return;
      p = fin + 1;
      continue;
    }
    qsizetype q = p + 1;
    QChar comilla;
    for (; q < n; ++q) {
      const QChar c = texto[q];
      if (!comilla.isNull()) {
        if (c == comilla)
          comilla = QChar();
      } else if (c == u'"' || c == u'\'') {
        comilla = c;
      } else if (c == u'>') {
        break;
      }
    }
    if (q >= n)
      throw EPanel(QCoreApplication::translate("EPanel", "a tag is not closed (\">\" missing)"), p);
    const QStringView in = QStringView(texto).mid(p + 1, q - p - 1).trimmed();
    p = q + 1;
    if (!in.isEmpty())
      lista.push_back(LeeUnaEtiqueta(in));
  }
}

QString EscribeEtiqueta(const QString& nombre, const TListaAttr& attr, bool autoCierre)
{
  QString s;
  s.reserve(16 + attr.Count() * 16);
  AnadeEtiqueta(s, nombre, attr, autoCierre);
  return s;
}

void ElementosDeXml(const QString& texto, TListaElems& lista)
{
  std::vector<TEtiqueta> tags;
  LeeEtiquetas(texto, tags);
  for (TEtiqueta& t : tags) {
    if (t.Cierre || t.Nombre == KPanel)
      continue;
    auto e = std::make_unique<TPanelElem>(t.Nombre);
    e->Attr = std::move(t.Attr);
    lista.push_back(std::move(e));
  }
}

// ---------------------------------------------------------------------------------------------

QColor ColorDeTexto(const QString& texto, const QColor& Def)
{
  const QString t = texto.trimmed().toLower();
  if (t.isEmpty())
    return Def;
  if (t.size() == 7 && t[0] == u'#') {
    QRgb rgb = 0;
    bool ok = true;
    for (int i = 1; i < 7 && ok; ++i) {
      const int d = ValorHex(t[i]);
      ok = d >= 0;
      rgb = (rgb << 4) | static_cast<QRgb>(d);
    }
    if (ok)
      return QColor::fromRgb(rgb);
  }
  for (const TColorNombre& c : KColores)
    if (t == QLatin1String(c.Nombre))
      return QColor::fromRgb(c.Color);
  return Def;
}

QList<qint32> ListaEnteros(const QString& texto)
{
  QList<qint32> r;
  QString t = texto;
  t.remove(u' ');
  if (t.isEmpty())
    return r;
  const QList<QStringView> piezas = QStringView(t).split(u',');
  r.reserve(piezas.size());
  for (const QStringView& p : piezas) {
    bool ok = false;
    const qint32 v = p.toInt(&ok, 10);
    r.append(ok ? v : -1);
  }
  return r;
}

bool TextoEsVerdad(const QString& texto)
{
  const QString v = texto.trimmed().toLower();
  return v == QLatin1String("yes") || v == QLatin1String("si") || v == QStringLiteral("sí") ||
         v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("on");
}

// ---------------------------------------------------------------------------------------------

QString CarpetaPanelesPrograma()
{
  // Beside the program in a build folder, under share/qivo when installed; where neither is,
  // the place beside the program (an editor dialog may still start there).
  const QString entregada = BuscaCarpetaEntregada(QStringLiteral("QIVO_Panels"));
  if (!entregada.isEmpty())
    return entregada;
  return QDir(CarpetaEjecutable()).filePath(QStringLiteral("QIVO_Panels")) + u'/';
}

QString CarpetaPanelesUsuario()
{
  return CarpetaDatos() + QStringLiteral("Panels/");
}

bool LeeCabeceraPanel(const QString& ruta, QString& nombre, QString& tarjeta)
{
  nombre.clear();
  tarjeta.clear();
  try {
    TPanelDef p;
    p.Carga(ruta);
    nombre = p.Nombre();
    tarjeta = p.Attr.Valor(QStringLiteral("card"));
    return true;
  } catch (const EPanel&) {
    return false;
  }
}

QList<TPanelListado> PanelesDisponibles()
{
  QList<TPanelListado> r;
  QSet<QString> vistos; // lower-cased file names
  for (const QString& carpeta : {CarpetaPanelesUsuario(), CarpetaPanelesPrograma()}) {
    const QDir dir(carpeta);
    if (!dir.exists())
      continue;
    const QFileInfoList ficheros =
        dir.entryInfoList({QStringLiteral("*.panel")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : ficheros) {
      const QString clave = f.fileName().toLower();
      if (vistos.contains(clave))
        continue;
      vistos.insert(clave);
      TPanelListado p;
      p.Ruta = f.absoluteFilePath();
      if (LeeCabeceraPanel(p.Ruta, p.Nombre, p.Tarjeta))
        r.append(p);
    }
  }
  return r;
}

void ListaPaneles(QStringList& lista)
{
  lista.clear();
  for (const TPanelListado& p : PanelesDisponibles())
    lista.append(p.Nombre + u'=' + p.Ruta);
}

QString RutaPanel(const QString& guardado)
{
  if (guardado.isEmpty())
    return QString();
  if (QFileInfo(guardado).isFile())
    return guardado;
  const QString nombre = NombreDeRuta(guardado);
  QString r = BuscaEnCarpeta(CarpetaPanelesUsuario(), nombre);
  if (r.isEmpty())
    r = BuscaEnCarpeta(CarpetaPanelesPrograma(), nombre);
  return r;
}

QString PanelDeTarjeta(const QString& modelo, qint32 tipo)
{
  const QString tipoTexto = QString::number(tipo);
  for (const TPanelListado& p : PanelesDisponibles()) {
    // Only panels that name a card; an empty value is a panel meant for none.
    const QString tarjeta = p.Tarjeta.trimmed();
    if (tarjeta.isEmpty())
      continue;
    if (tarjeta.compare(modelo, Qt::CaseInsensitive) == 0 || tarjeta == tipoTexto)
      return p.Ruta;
  }
  return QString();
}
