// Help pages, the F1 key, the "?" button in header bars, window placement and the dark
// title bar.
#include "uQivoUI.h"
#include "uQivoCarpetas.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QToolTip>
#include <QUrl>

#include <climits>

#ifdef Q_OS_WIN
#include <QOperatingSystemVersion>
#include <QProcess>
#include <QSettings>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <dwmapi.h>
#endif

namespace {
// While this is empty, AbreEnNavegador goes to a real browser; once set, it receives the page's
// URL and no browser is started.
TAbreUrl gAbreUrl;
// Takes the place of the message box in Aviso. It gets the text unchanged, with its "\r\n" line
// ends, while the message box gets plain "\n".
TAvisoInfo gAviso;
// Empty means the folder of the running program; CarpetaPrograma makes that choice on each call,
// so a change takes effect with the next help request.
QString gCarpetaPrograma;
// Kept in lower case by InstalaAspecto. TemaPrograma falls back to the executable's name while it
// is empty.
QString gTema;

// The object name is the only mark of a help button: TieneBotonAyuda finds it by this name to keep
// a window from getting two, and PonBotonAyuda to show the one just placed by hand.
const char* const kNombreBoton = "QivoBotonAyuda";

// Child windows (dialogs, card windows) are QObject children of their owner: a button of
// theirs does not count for the owner.
bool TieneBotonAyuda(QWidget* form) {
    // The search goes through all descendants, including those inside owned dialogs, so each hit
    // still has to prove that its window is this form.
    const auto botones = form->findChildren<QWidget*>(QLatin1String(kNombreBoton));
    for (QWidget* b : botones)
        if (b->window() == form) return true;
    return false;
}

QString CarpetaPrograma() {
    return gCarpetaPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : gCarpetaPrograma;
}

void Aviso(const QString& titulo, const QString& texto) {
    if (gAviso) {
        gAviso(titulo, texto);
        return;
    }
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox::information(QApplication::activeWindow(), titulo, t);
}

} // namespace

// ---- Help ----------------------------------------------------------------------------------

QString IdiomaAyuda(QLocale::Language idioma) {
    // With no arguments and no variable, only the last step of the language rule is left: Spanish
    // gives "es", anything else "en".
    return EligeIdioma({}, {}, idioma);
}

// Climbs from the program's folder until a folder "Ayuda" turns up. For /opt/qivo/bin it tries
// /opt/qivo/bin/Ayuda, /opt/qivo/Ayuda, /opt/Ayuda and /Ayuda. The result ends in "/", which
// PaginaAyuda relies on when it appends the language; an empty result means that nothing was
// found.
QString BuscaCarpetaAyuda(const QString& carpetaPrograma) {
    if (carpetaPrograma.isEmpty()) return {};
    QDir dir(QDir::cleanPath(QDir(carpetaPrograma).absolutePath()));
    // The program's folder and at most four parents.
    for (int i = 0; i < 5; ++i) {
        const QFileInfo ayuda(dir.filePath(QStringLiteral("Ayuda")));
        if (ayuda.isDir()) return QDir::cleanPath(ayuda.absoluteFilePath()) + QLatin1Char('/');
        const QString antes = dir.absolutePath();
        // At the root there is no parent to go to; comparing the path before and after ends the
        // climb even if cdUp reports success there.
        if (!dir.cdUp() || dir.absolutePath() == antes) break;
    }
    return {};
}

// Tries the topic's own page first and the language's index second, so an unknown topic still
// opens something. It stays within one language: a page missing in "es" is not looked for in "en".
QString PaginaAyuda(const QString& carpetaAyuda, const QString& idioma, const QString& tema) {
    if (carpetaAyuda.isEmpty()) return {};
    const QString base = carpetaAyuda + idioma + QLatin1Char('/');
    for (const QString& nombre : {tema + QStringLiteral(".html"), QStringLiteral("index.html")}) {
        // An empty topic would ask for a file called just ".html"; skipping it leads straight to
        // the index.
        if (nombre == QLatin1String(".html")) continue;
        const QFileInfo fi(base + nombre);
        if (fi.isFile()) return fi.filePath();
    }
    return {};
}

QString UrlDeFichero(const QString& ruta) {
    QString r;
    r.reserve(ruta.size() + 16);
    for (const QChar c : ruta) {
        switch (c.unicode()) {
        case ' ':
            r += QLatin1String("%20");
            break;
        case '#':
            r += QLatin1String("%23");
            break;
        // The loop reads the original path and writes to another string, so the "%" of an escape
        // just added is not escaped again. A "%20" that is really part of a file name becomes
        // "%2520" and still names that file.
        case '%':
            r += QLatin1String("%25");
            break;
        case '?':
            // Would start a query and cut the path short (possible in Unix folder names).
            r += QLatin1String("%3F");
            break;
        case '\\':
            r += QLatin1Char('/');
            break;
        default:
            r += c;
        }
    }
    // A Unix path already starts with "/": "file:///" plus "/home/..." would name an empty
    // host part too many.
    if (r.startsWith(QLatin1Char('/')) && !r.startsWith(QLatin1String("//"))) r.remove(0, 1);
    return QStringLiteral("file:///") + r;
}

// Splits a registered open command into program and arguments and puts the URL in. With URL U,
// "C:\B\b.exe" --url "%1" gives the program C:\B\b.exe and the arguments --url "U"; a command with
// no placeholder gets "U" in quotes at its end. Both outputs are cleared first, so a false return
// for an empty command leaves nothing stale in them.
bool ComandoNavegador(const QString& comando, const QString& url, QString& programa, QString& argumentos) {
    const QString c = comando.trimmed();
    programa.clear();
    argumentos.clear();
    if (c.isEmpty()) return false;
    QString resto;
    if (c.startsWith(QLatin1Char('"'))) {
        const int cierre = c.indexOf(QLatin1Char('"'), 1);
        // Without a closing quote everything after the first one counts as the program, and no
        // arguments remain.
        programa = cierre < 0 ? c.mid(1) : c.mid(1, cierre - 1);
        resto = cierre < 0 ? QString() : c.mid(cierre + 1);
    } else {
        const int blanco = c.indexOf(QLatin1Char(' '));
        programa = blanco < 0 ? c : c.left(blanco);
        resto = blanco < 0 ? QString() : c.mid(blanco + 1);
    }
    argumentos = resto.trimmed();
    if (argumentos.contains(QLatin1String("%1")))
        argumentos.replace(QLatin1String("%1"), url);
    else if (argumentos.contains(QLatin1String("%L")))
        argumentos.replace(QLatin1String("%L"), url);
    else
        argumentos = (argumentos + QStringLiteral(" \"") + url + QLatin1Char('"')).trimmed();
    // Runs after the URL is in place. That does no harm to a URL from UrlDeFichero, where each "%"
    // is followed by the digits of an escape and never by "*".
    argumentos.remove(QLatin1String("%*"));
    argumentos = argumentos.trimmed();
    // A command that begins with an empty pair of quotes yields no program and is refused here.
    return !programa.isEmpty();
}

// Serves as the default help topic and also as the desktop file name and icon name in
// InstalaAspecto, so changing it affects all three.
QString TemaPrograma() {
    if (!gTema.isEmpty()) return gTema;
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toLower();
}

void MuestraAyuda(const QString& tema) {
    QString t = tema.toLower();
    if (t.isEmpty()) t = TemaPrograma();
    // The pages speak the language the windows speak: --lang, QIVO_LANG, else the system's.
    const QString idioma = IdiomaPrograma();
    // Pages near the program win over installed ones, so a program run from a build tree shows the
    // pages of that tree.
    QString carpeta = BuscaCarpetaAyuda(CarpetaPrograma());
    // Installed, the pages are in <prefix>/share/qivo/Ayuda beside the program's bin folder.
    if (carpeta.isEmpty()) carpeta = BuscaCarpetaEntregada(QStringLiteral("Ayuda"), CarpetaPrograma());
    // With no folder found this returns an empty path too, so a missing folder and a missing page
    // end in the same notice.
    const QString pagina = PaginaAyuda(carpeta, idioma, t);
    if (!pagina.isEmpty()) {
        AbreEnNavegador(pagina);
        return;
    }
    Aviso(QStringLiteral("QIVO"), QStringLiteral("Help not found / Ayuda no encontrada:\r\n") +
                                      QDir::toNativeSeparators(CarpetaPrograma() + QStringLiteral("/Ayuda")));
}

// Works down a list of openers and stops at the first that starts: the hook, the user's browser,
// the machine's https association, Edge, then Qt's desktop service. On other systems only the hook
// and the desktop service apply.
void AbreEnNavegador(const QString& pagina) {
    const QString url = UrlDeFichero(pagina);
    if (gAbreUrl) {
        gAbreUrl(QUrl(url));
        return;
    }
#ifdef Q_OS_WIN
    // The browser the user picked for web links (Windows 10 and 11 keep the choice as a
    // program identifier of the user), else the machine's association, as its open command
    // says. A page opened as a document could land in an editor that took ".html".
    QStringList claves;
    const QSettings eleccion(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\Shell\\"
                                            "Associations\\UrlAssociations\\https\\UserChoice"),
                             QSettings::NativeFormat);
    const QString progId = eleccion.value(QStringLiteral("ProgId")).toString().trimmed();
    // The identifier becomes part of a registry path. One with a backslash would point to a
    // different key, so it is dropped, as is an overlong one, and the machine's association takes
    // over.
    if (!progId.isEmpty() && progId.size() < 256 && !progId.contains(QLatin1Char('\\')))
        claves << QStringLiteral("HKEY_CLASSES_ROOT\\") + progId + QStringLiteral("\\shell\\open\\command");
    claves << QStringLiteral("HKEY_CLASSES_ROOT\\https\\shell\\open\\command");
    for (const QString& clave : std::as_const(claves)) {
        const QSettings asoc(clave, QSettings::NativeFormat);
        // "Default" is how QSettings names the unnamed value of a registry key. A missing key
        // gives an empty command, which ComandoNavegador refuses, and the loop goes on to the next
        // key.
        const QString comando = asoc.value(QStringLiteral("Default")).toString().left(2048);
        QString programa, argumentos;
        if (!ComandoNavegador(comando, url, programa, argumentos)) continue;
        QProcess proc;
        proc.setProgram(programa);
        // Native arguments reach the command line exactly as written, so the quotes of the
        // registered command survive; a normal argument list would be quoted anew by Qt.
        proc.setNativeArguments(argumentos);
        if (proc.startDetached()) return;
    }
    QProcess edge;
    edge.setProgram(QStringLiteral("msedge.exe"));
    edge.setNativeArguments(QLatin1Char('"') + url + QLatin1Char('"'));
    if (edge.startDetached()) return;
#endif
    // The hand-made URL goes first; if it is refused, Qt builds its own from the local path. Only
    // when both fail is there a warning, and the caller is not told.
    if (QDesktopServices::openUrl(QUrl(url))) return;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(pagina)))
        qWarning("No browser could open %s", qPrintable(pagina));
}

// Passing an empty function brings the real browser back.
void PonAbreUrl(TAbreUrl f) {
    gAbreUrl = std::move(f);
}
void PonAvisoInfo(TAvisoInfo f) {
    gAviso = std::move(f);
}
void PonCarpetaPrograma(const QString& carpeta) {
    gCarpetaPrograma = carpeta;
}

// ---- Window placement ------------------------------------------------------------------------

std::optional<QPoint> PosicionVentana(const QString& valor, const QSize& tamano,
                                      const std::function<QRect(const QRect&)>& areaTrabajo) {
    // The value reads "left,top,right,bottom", and the new window is centred on that rectangle.
    // For "100,100,900,700" and a window of 400x300, x is 100 + (800 - 400) / 2 = 300 and y is 100
    // + (600 - 300) / 2 = 250.
    const QStringList partes = valor.split(QLatin1Char(','));
    if (partes.size() != 4) return std::nullopt;
    int n[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        n[i] = partes[i].trimmed().toInt(&ok);
        // A part that is no number counts as 0 and does not reject the value by itself:
        // "a,0,800,600" still works, while "0,0,x,600" has no width and fails the next test.
        if (!ok) n[i] = 0;
    }
    // 64-bit sums: the value comes from outside and may hold any int.
    const qint64 izq = n[0], arriba = n[1], der = n[2], abajo = n[3];
    if (!(izq < der && arriba < abajo)) return std::nullopt;
    const qint64 ancho = der - izq, alto = abajo - arriba;
    // Two int edges can lie further apart than an int can hold, so the size is capped before it
    // goes into the QRect.
    const QRect rect(n[0], n[1], int(qMin<qint64>(ancho, INT_MAX)), int(qMin<qint64>(alto, INT_MAX)));
    const QRect area = areaTrabajo ? areaTrabajo(rect) : rect;
    qint64 x = izq + (ancho - tamano.width()) / 2;
    qint64 y = arriba + (alto - tamano.height()) / 2;
    // Uses x plus width because QRect::right() is one pixel less than that sum.
    const qint64 finX = qint64(area.x()) + area.width(), finY = qint64(area.y()) + area.height();
    // The far edges are corrected before the near ones, so a window larger than the area keeps its
    // top left corner in view. With an area from 0 to 800 and a window 1000 wide, x first becomes
    // -200 and then 0.
    if (x + tamano.width() > finX) x = finX - tamano.width();
    if (y + tamano.height() > finY) y = finY - tamano.height();
    if (x < area.x()) x = area.x();
    if (y < area.y()) y = area.y();
    return QPoint(int(x), int(y));
}

namespace {
// Picks the screen that shares the largest area with the rectangle, else the one whose centre is
// nearest. Screens are compared by their full geometry, but the answer is the part free of
// taskbars and docks. Without screens the rectangle itself comes back.
QRect AreaMasCercana(const QRect& r) {
    const QList<QScreen*> pantallas = QGuiApplication::screens();
    QScreen* mejor = nullptr;
    qint64 mejorArea = 0;
    for (QScreen* s : pantallas) {
        // Rectangles that do not meet intersect in an empty one of area 0, which never beats the
        // starting value, so the choice stays open for the distance test.
        const QRect comun = s->geometry().intersected(r);
        const qint64 a = qint64(comun.width()) * comun.height();
        if (a > mejorArea) {
            mejorArea = a;
            mejor = s;
        }
    }
    if (!mejor) {
        // -1 stands for "none measured yet". Squared distances are enough, since they are only
        // compared with each other.
        qint64 mejorDist = -1;
        for (QScreen* s : pantallas) {
            const QPoint d = s->geometry().center() - r.center();
            const qint64 dist = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
            if (mejorDist < 0 || dist < mejorDist) {
                mejorDist = dist;
                mejor = s;
            }
        }
    }
    return mejor ? mejor->availableGeometry() : r;
}
} // namespace

void CentraVentana(QWidget* form) {
    if (!form) return;
    const QString valor = qEnvironmentVariable("QIVO_WINDOW");
    if (valor.isEmpty()) return;
    // The frame's size is used because move() places a window by the corner of its frame, not of
    // its contents.
    const auto pos = PosicionVentana(valor, form->frameGeometry().size(), AreaMasCercana);
    if (pos) form->move(*pos);
}

void FijaTamanoMinimo(QWidget* form) {
    // Only the minimum width is tested: a form that has one keeps its limits, while one with just
    // a minimum height has it replaced by the current height.
    if (form && form->minimumWidth() == 0) form->setMinimumSize(form->size());
}

// ---- Dark title bar --------------------------------------------------------------------------

void TituloOscuro(QWidget* form) {
#ifdef Q_OS_WIN
    if (!form || !form->isWindow()) return;
    if (QOperatingSystemVersion::current() < QOperatingSystemVersion::Windows10) return;
    // The call comes both on showing and on activation; this property makes every later one return
    // at once.
    if (form->property("QivoTituloOscuro").isValid()) return;
    const HWND h = reinterpret_cast<HWND>(form->winId());
    if (!h) return;
    BOOL oscuro = TRUE;
    // The second attribute number is tried only when the system refuses the first. Its result is
    // not checked, and the window is marked as done either way.
    if (FAILED(DwmSetWindowAttribute(h, 20, &oscuro, sizeof(oscuro))))
        DwmSetWindowAttribute(h, 19, &oscuro, sizeof(oscuro));
    form->setProperty("QivoTituloOscuro", 1);
    // Makes Windows work out the frame again. The other flags leave position, size, order and
    // activation alone, so the zeros are ignored.
    SetWindowPos(h, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER |
                     SWP_NOOWNERZORDER);
    if (IsWindowVisible(h)) {
        // Toggle the caption's activation so the new colours show at once.
        const BOOL activa = GetActiveWindow() == h;
        // Sends the opposite state first and the true one last, so the caption ends up as it was.
        SendMessageW(h, WM_NCACTIVATE, !activa, 0);
        SendMessageW(h, WM_NCACTIVATE, activa, 0);
    }
    RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
#else
    Q_UNUSED(form);
#endif
}

// ---- Help button -----------------------------------------------------------------------------

namespace {
// Keeps the help button at its distance from the right edge of a header laid out by hand.
class TAnclaDerecha : public QObject {
public:
    // Measures the distance once, so the button must already be in its place. In a header 800 wide
    // with the button at 766 the distance is 34; at a width of 1000 the button moves to 966. Being
    // a child of the button, this object is deleted with it.
    TAnclaDerecha(QWidget* padre, QWidget* boton)
        : QObject(boton), FBoton(boton), FDistancia(padre->width() - boton->x()) {
        padre->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::Resize && FBoton && obj == FBoton->parentWidget())
            FBoton->move(FBoton->parentWidget()->width() - FDistancia, FBoton->y());
        return false;
    }

private:
    QPointer<QWidget> FBoton;
    int FDistancia;
};

// Recognises a header by its shape: a TPanel 40 to 60 pixels high, either aligned to the top or
// unaligned in the top left corner and as wide as its parent. It asks isHidden and not isVisible
// because children of a window not yet shown are not visible either.
bool EsCabecera(QWidget* w) {
    auto* p = qobject_cast<TPanel*>(w);
    if (!p || p->isHidden() || p->height() < 40 || p->height() > 60) return false;
    if (p->Align() == alTop) return true;
    const QWidget* padre = p->parentWidget();
    return p->Align() == alNone && p->y() == 0 && p->x() == 0 && padre && p->width() >= padre->width();
}

// Where the help button goes in a header's row layout: right after its stretch, so that it
// sits left of the right-hand buttons.
int PosicionEnFila(QBoxLayout* fila) {
    // The last spacer counts: for title, stretch, A, B the result is 2, just before A. Without
    // spacers the last widget that takes up spare room plays that part, and failing that the
    // button goes to the end.
    int pos = -1;
    for (int i = 0; i < fila->count(); ++i)
        if (fila->itemAt(i)->spacerItem()) pos = i + 1;
    if (pos >= 0) return pos;
    for (int i = 0; i < fila->count(); ++i) {
        QWidget* w = fila->itemAt(i)->widget();
        if (w && (fila->stretch(i) > 0 || (w->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag)))
            pos = i + 1;
    }
    return pos >= 0 ? pos : fila->count();
}

// A header laid out by hand: the button goes left of every right-anchored child that reaches
// into its place, and labels stretched across that place are narrowed.
void ColocaAMano(TPanel* cab) {
    const auto hijos = cab->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // Right limit of the free room, which moves left past each obstacle. The button is 26 wide and
    // starts at a - 34, leaving 8 pixels on its right; a - 42 leaves another 8 on its left.
    int a = cab->contentsRect().width();
    // Moving the limit can bring it up against a child already passed over, so the scan repeats
    // until nothing changes. With a width of 800, a child from 700 to 790 moves it to 700, then
    // one from 600 to 690 moves it to 600. It only ever shrinks, so the loop ends.
    for (bool cambio = true; cambio;) {
        cambio = false;
        for (QWidget* h : hijos) {
            if (h->isHidden()) continue;
            const int anclas = Anclas(h);
            if (!(anclas & akRight)) continue;
            // Labels tied to both sides are not obstacles; the next loop narrows them once the
            // limit is final.
            if (qobject_cast<QLabel*>(h) && (anclas & akLeft)) continue;
            const int izq = h->x(), der = h->x() + h->width();
            if (izq < a && der > a - 42) {
                a = izq;
                cambio = true;
            }
        }
    }
    for (QWidget* h : hijos) {
        auto* lbl = qobject_cast<QLabel*>(h);
        if (!lbl || lbl->isHidden()) continue;
        const int anclas = Anclas(lbl);
        if (!((anclas & akLeft) && (anclas & akRight))) continue;
        const int izq = lbl->x(), der = lbl->x() + lbl->width();
        // With a limit of 600, a label from 10 to 780 is cut to 548 and ends at 558, 8 pixels
        // before the button at 566. A label starting between a - 42 and a - 34 would get a
        // negative width, hence the floor of 0.
        if (izq < a - 34 && der > a - 42) lbl->resize(qMax(0, a - 42 - izq), lbl->height());
    }
    if (TPanel* b = CreaBotonAyuda(cab, a - 34, (cab->height() - 26) / 2)) new TAnclaDerecha(cab, b);
}
} // namespace

// Looks only at direct children, first of the form and then of a main window's central widget, and
// takes the first match in child order. A header nested deeper is not found.
TPanel* BuscaCabecera(QWidget* form) {
    if (!form) return nullptr;
    QList<QWidget*> sitios{form};
    if (auto* mw = qobject_cast<QMainWindow*>(form); mw && mw->centralWidget())
        sitios.append(mw->centralWidget());
    for (QWidget* sitio : sitios)
        for (QObject* o : sitio->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && EsCabecera(w)) return static_cast<TPanel*>(w);
    return nullptr;
}

// Allows one button per window and returns null if the window has one, so callers must check. The
// button belongs to its parent and is not shown here.
TPanel* CreaBotonAyuda(QWidget* padre, int left, int top) {
    if (!padre) return nullptr;
    if (TieneBotonAyuda(padre->window())) return nullptr;
    auto* b = new TPanel(padre);
    b->setObjectName(QLatin1String(kNombreBoton));
    b->setGeometry(left, top, 26, 26);
    PonAnclas(b, akTop | akRight);
    b->setColor(clQivoEntrada);
    QFont f(QString::fromLatin1(kFuenteB612));
    f.setPixelSize(14);
    f.setBold(true);
    b->setFont(f);
    b->setFontColor(clQivoAcento);
    b->setCaption(QStringLiteral("?"));
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(QStringLiteral("Help / Ayuda (F1)"));
    b->OnClick = [] { TQivoTema::ClickAyuda(); };
    return b;
}

void PonBotonAyuda(QWidget* form) {
    // Runs at each activation. A window with no header yet is simply searched again next time, so
    // one that appears later still gets its button.
    if (!form || TieneBotonAyuda(form)) return;
    TPanel* cab = BuscaCabecera(form);
    if (!cab) return;
    // Only a horizontal box layout can take the button as an item; any other layout, or none, goes
    // to ColocaAMano.
    auto* fila = qobject_cast<QBoxLayout*>(cab->layout());
    if (fila &&
        (fila->direction() == QBoxLayout::LeftToRight || fila->direction() == QBoxLayout::RightToLeft)) {
        TPanel* b = CreaBotonAyuda(cab, 0, 0);
        if (!b) return;
        b->setFixedSize(26, 26);
        fila->insertWidget(PosicionEnFila(fila), b, 0, Qt::AlignVCenter);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        b->show();
        return;
    }
    ColocaAMano(cab);
    if (auto* b = cab->findChild<QWidget*>(QLatin1String(kNombreBoton))) b->show();
}

// ---- F1 and window activation ------------------------------------------------------------

TQivoTema::TQivoTema(QObject* parent) : QObject(parent) {}

void TQivoTema::FormularioActivo(QWidget* form) {
    if (!form) return;
    TituloOscuro(form);
    PonBotonAyuda(form);
}

void TQivoTema::ClickAyuda() {
    MuestraAyuda(QString());
}

// Installed on the application, so it sees the events of all its objects. Only F1 is swallowed;
// everything else is watched and passed on.
bool TQivoTema::eventFilter(QObject* obj, QEvent* ev) {
    switch (ev->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: {
        auto* k = static_cast<QKeyEvent*>(ev);
        // Modifiers are not looked at, so Shift+F1 opens help as well. Accepting ShortcutOverride
        // keeps a shortcut on F1 from taking the key before the press arrives.
        if (k->key() != Qt::Key_F1) break;
        // Only the first press opens help; repeats and the release just disappear. The
        // opening waits until this key message is done.
        if (ev->type() == QEvent::KeyPress && !k->isAutoRepeat())
            QMetaObject::invokeMethod(
                qApp, [] { MuestraAyuda(QString()); }, Qt::QueuedConnection);
        ev->accept();
        return true;
    }
    case QEvent::WindowActivate:
        // Qt sends this event to the children of a window too, hence the isWindow test.
        if (auto* w = qobject_cast<QWidget*>(obj); w && w->isWindow()) FormularioActivo(w);
        break;
    case QEvent::Show:
        // Dark before the system first draws the frame, not only once the window is active.
        if (obj->isWidgetType()) {
            auto* w = static_cast<QWidget*>(obj);
            const Qt::WindowType tipo = w->windowType();
            if (tipo == Qt::Window || tipo == Qt::Dialog) TituloOscuro(w);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(obj, ev);
}

// ---- Start ---------------------------------------------------------------------------------

void InstalaAspecto(QApplication& app, const QString& tema) {
    // Must come before TemaPrograma is called below, which would otherwise answer with the
    // executable's name.
    gTema = tema.toLower();
    InstalaTraducciones(app);
    // The desktop ties windows to the program's menu entry and icon by this name; the icon is
    // compiled in, so a program run from its build folder shows it as well.
    const QString id = TemaPrograma();
    // A name the program has already set is kept.
    if (QGuiApplication::desktopFileName().isEmpty()) QGuiApplication::setDesktopFileName(id);
    QIcon icono;
    for (const char* tamano : {"64", "256"}) {
        const QString f = QStringLiteral(":/iconos/%1/%2.png").arg(QLatin1String(tamano), id);
        // Missing sizes are skipped; if neither exists, the window icon is left as it was.
        if (QFileInfo::exists(f)) icono.addFile(f);
    }
    if (!icono.isNull()) app.setWindowIcon(icono);
    RegistraFuentes();
    SustituyeFuentes();
    app.setStyle(new TQivoEstilo);
    app.setPalette(PaletaQivo());
    app.setFont(FuenteVentana());
    QToolTip::setPalette(PaletaQivo());
    QToolTip::setFont(FuenteVentana());
    // A second call renews the look but adds no second filter. The filter belongs to the
    // application, and the pointer turns null when it is deleted, so a new application in the same
    // process gets its own.
    static QPointer<TQivoTema> filtro;
    if (!filtro) {
        filtro = new TQivoTema(&app);
        app.installEventFilter(filtro);
    }
}
