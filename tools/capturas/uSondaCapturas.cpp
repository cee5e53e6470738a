// Loaded into a program of the suite by tools/capturas.sh (LD_PRELOAD) to take the pictures of
// the help pages: it works the windows as a user would (clicks, a rubber band, a context menu),
// grabs each window and dialog the pages show and writes them as PNG files, then closes the
// program. Built by the script alone, outside the suite's build; it needs no moc.
//
//   QIVO_CAPTURA        what to take: emulador, canhalvex, cantrelmont, orvetta, usbhalvex
//   QIVO_CAPTURA_DIR    folder for the pictures
//   QIVO_CAPTURA_SUFIJO appended to every name before ".png" ("" or "@2x")
//
// Lines on standard error start with "CAPTURA "; a picture that could not be taken ends the
// program with status 3.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

void Escribe(const QString& texto) {
    std::fprintf(stderr, "CAPTURA %s\n", texto.toUtf8().constData());
    std::fflush(stderr);
}

QWidget* Ventana(const char* nombre) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(nombre)) return w;
    return nullptr;
}

QList<QWidget*> Ventanas(const char* nombre) {
    QList<QWidget*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(nombre)) r.append(w);
    return r;
}

template <class T> T* Hijo(QWidget* w, const char* nombre) {
    return w ? w->findChild<T*>(QLatin1String(nombre)) : nullptr;
}

QDialog* Dialogo() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

QMenu* Menu() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) return m;
    return nullptr;
}

void Raton(QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButton boton, Qt::MouseButtons botones,
           Qt::KeyboardModifiers mod = Qt::NoModifier) {
    QMouseEvent e(tipo, QPointF(p), QPointF(w->mapToGlobal(p)), boton, botones, mod);
    QCoreApplication::sendEvent(w, &e);
}

// A click in the middle of a control. Sent from its own turn of the event loop: the click may
// open a modal dialog, whose loop must leave the step timer free.
void Clic(QWidget* w) {
    QPointer<QWidget> c(w);
    QTimer::singleShot(0, [c] {
        if (!c) return;
        const QPoint p = c->rect().center();
        Raton(c, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        if (c) Raton(c, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    });
}

// A tick box ticked or cleared as a click on it would, from its own turn of the event loop.
void CambiaCasilla(QAbstractButton* b) {
    QPointer<QAbstractButton> c(b);
    QTimer::singleShot(0, [c] {
        if (c) c->click();
    });
}

// Where a point of the delivered autopilot panel (940 x 270) shows in an editor's panel view
// that fits it: the view's own fit, scale and margins.
QPoint EnVista(QWidget* vista, double x, double y) {
    const double ancho = 940, alto = 270, cw = vista->width(), ch = vista->height();
    const double esc = std::clamp(std::min((ch - 16) / alto, (cw - 16) / ancho), 0.2, 3.0);
    const double ox = (cw - ancho * esc) / 2, oy = std::min((ch - alto * esc) / 2, 8.0);
    return QPoint(int(ox + x * esc + 0.5), int(oy + y * esc + 0.5));
}

// A drag with the left button held, from one point to another of the control.
void Arrastra(QWidget* w, QPoint de, QPoint a) {
    Raton(w, QEvent::MouseButtonPress, de, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 8; ++i)
        Raton(w, QEvent::MouseMove, de + (a - de) * i / 8, Qt::NoButton, Qt::LeftButton);
    Raton(w, QEvent::MouseButtonRelease, a, Qt::LeftButton, Qt::NoButton);
}

class TSonda {
public:
    TSonda()
        : FDir(qEnvironmentVariable("QIVO_CAPTURA_DIR")),
          FSufijo(qEnvironmentVariable("QIVO_CAPTURA_SUFIJO")) {
        const QString guion = qEnvironmentVariable("QIVO_CAPTURA");
        if (guion == QLatin1String("emulador"))
            Emulador();
        else if (guion == QLatin1String("canhalvex"))
            // Once the module's values are in: its limit shows in the bar.
            Herramienta("canhalvex", 1000, [] {
                auto* barra = Hijo<QProgressBar>(Ventana("Form1"), "BarMod1");
                return barra && barra->value() > 0;
            });
        else if (guion == QLatin1String("cantrelmont"))
            Herramienta("cantrelmont", 1000, [] {
                auto* max = Hijo<QLineEdit>(Ventana("Form1"), "EditMax1");
                return max && !max->text().isEmpty() && max->text() != QLatin1String("0");
            });
        else if (guion == QLatin1String("orvetta"))
            Orvetta();
        else if (guion == QLatin1String("usbhalvex"))
            Herramienta("usbhalvex", 1500);
        else {
            Escribe(QStringLiteral("unknown QIVO_CAPTURA \"%1\"").arg(guion));
            QCoreApplication::exit(3);
            return;
        }
        QDir().mkpath(FDir);
        FDesde.start();
        FPaso.start();
        QObject::connect(&FReloj, &QTimer::timeout, [this] { Mira(); });
        FReloj.start(100);
    }

private:
    struct TPaso {
        QString Que;
        std::function<bool()> Listo; // may the step run now?
        std::function<void()> Hace;
        int EsperaMs; // at least this long after the step before
    };

    void Pon(const QString& que, int espera, std::function<bool()> listo, std::function<void()> hace) {
        FPasos.push_back({que, std::move(listo), std::move(hace), espera});
    }

    void Mira() {
        if (FSiguiente >= FPasos.size()) return;
        TPaso& p = FPasos[FSiguiente];
        if (FDesde.elapsed() > 90000) {
            Escribe(QStringLiteral("gave up waiting for: %1").arg(p.Que));
            FReloj.stop();
            QCoreApplication::exit(3);
            return;
        }
        if (FPaso.elapsed() < p.EsperaMs || (p.Listo && !p.Listo())) return;
        // Counted before it runs: a step may open a modal dialog and run the next steps from
        // that dialog's loop.
        ++FSiguiente;
        FPaso.start();
        p.Hace();
    }

    void Graba(const QPixmap& imagen, const char* nombre) {
        const QString ruta =
            FDir + QLatin1Char('/') + QLatin1String(nombre) + FSufijo + QStringLiteral(".png");
        if (imagen.isNull() || !imagen.save(ruta)) {
            Escribe(QStringLiteral("cannot write %1").arg(ruta));
            QCoreApplication::exit(3);
            return;
        }
        Escribe(QStringLiteral("%1 %2x%3").arg(ruta).arg(imagen.width()).arg(imagen.height()));
    }

    void Graba(QWidget* w, const char* nombre) {
        if (!w) {
            Escribe(QStringLiteral("no window for %1").arg(QLatin1String(nombre)));
            QCoreApplication::exit(3);
            return;
        }
        Graba(w->grab(), nombre);
    }

    // A window with a menu open over it: the menu drawn where it shows on the screen.
    void GrabaConMenu(QWidget* w, QMenu* m, const char* nombre) {
        if (!w || !m) {
            Graba(nullptr, nombre);
            return;
        }
        QPixmap base = w->grab();
        QPainter g(&base);
        g.drawPixmap(m->mapToGlobal(QPoint(0, 0)) - w->mapToGlobal(QPoint(0, 0)), m->grab());
        g.end();
        Graba(base, nombre);
    }

    void Termina(const char* ventana) {
        Pon(QStringLiteral("end"), 300, nullptr, [ventana] {
            if (QWidget* w = Ventana(ventana)) w->close();
            QTimer::singleShot(500, [] { QCoreApplication::quit(); });
        });
    }

    // ---- the emulator, against qivosim with the sample map and /missing ----------------------
    void Emulador() {
        // Both cards of the sample script added and linked, their windows open, the map in.
        Pon(
            QStringLiteral("two linked cards with their windows"), 0,
            [] {
                QWidget* e = Ventana("TFormEmu");
                auto* lista = Hijo<QAbstractItemView>(e, "Lista");
                return lista && lista->model() && lista->model()->rowCount() == 2 &&
                       Ventanas("TFormTarjeta").size() == 2;
            },
            [] {});
        Pon(QStringLiteral("main window"), 4000, nullptr, [this] {
            QWidget* e = Ventana("TFormEmu");
            // The first card selected, as after a click on it.
            if (auto* lista = Hijo<QAbstractItemView>(e, "Lista"))
                lista->setCurrentIndex(lista->model()->index(0, 0));
            Graba(e, "emulador");
        });
        // The card windows: the Brovanta on its delivered panel, the VORDA on the raw view.
        Pon(QStringLiteral("card windows"), 300, nullptr, [this] {
            for (QWidget* t : Ventanas("TFormTarjeta")) {
                auto* combo = Hijo<QComboBox>(t, "ComboPanel");
                if (!combo) continue;
                if (t->windowTitle().contains(QLatin1String("Brovanta"), Qt::CaseInsensitive))
                    FBrovanta = t;
                else {
                    FVorda = t;
                    combo->setCurrentIndex(0);
                }
            }
        });
        Pon(
            QStringLiteral("an input on"), 500, [this] { return FBrovanta && FVorda; },
            [this] {
                // Inputs of the raw view on, on its rows of 27 x 22 cells 30 apart, from 10, 26
                // (the second row 28 lower): 1, 3 and 4 of the first row, 21 and 23 of the second,
                // which the stand-in answers by lighting outputs 21 and 23.
                if (QWidget* lienzo = Hijo<QWidget>(FVorda, "Lienzo"))
                    for (const QPoint p :
                         {QPoint(1, 0), QPoint(3, 0), QPoint(4, 0), QPoint(3, 1), QPoint(5, 1)}) {
                        const QPoint c(10 + 30 * p.x() + 13, 37 + 28 * p.y());
                        Raton(lienzo, QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
                        Raton(lienzo, QEvent::MouseButtonRelease, c, Qt::LeftButton, Qt::NoButton);
                    }
            });
        Pon(QStringLiteral("raw view"), 1500, nullptr, [this] { Graba(FVorda, "tarjeta-crudo"); });
        Pon(QStringLiteral("panel view"), 200, nullptr, [this] { Graba(FBrovanta, "tarjeta-panel"); });
        // The card window's menu (screens, panel alone), asked for from the keyboard over the header.
        Pon(QStringLiteral("card window menu"), 200, nullptr, [this] {
            QTimer::singleShot(0, [this] {
                if (!FBrovanta) return;
                const QPoint p(FBrovanta->width() / 2, 20);
                QContextMenuEvent e(QContextMenuEvent::Keyboard, p, FBrovanta->mapToGlobal(p));
                QCoreApplication::sendEvent(FBrovanta, &e);
            });
        });
        Pon(
            QStringLiteral("card window menu open"), 600, [] { return Menu() != nullptr; },
            [this] {
                QMenu* m = Menu();
                GrabaConMenu(FBrovanta, m, "tarjeta-menu");
                m->close();
            });
        // Recording a test: N1 and three clicks of the speed knob on the Brovanta's panel, the
        // bar on top meanwhile, then the review list.
        Pon(QStringLiteral("record a test"), 200, nullptr,
            [] { Clic(Hijo<QWidget>(Ventana("TFormEmu"), "BtnGrabar")); });
        Pon(
            QStringLiteral("work the panel"), 600, [] { return Ventana("BarraGrabacion") != nullptr; },
            [this] {
                auto* vista = Hijo<QWidget>(FBrovanta, "Vista");
                if (!vista) return;
                const QPoint n1 = EnVista(vista, 80, 213);
                Raton(vista, QEvent::MouseButtonPress, n1, Qt::LeftButton, Qt::LeftButton);
                Raton(vista, QEvent::MouseButtonRelease, n1, Qt::LeftButton, Qt::NoButton);
            });
        for (int k = 0; k < 3; ++k)
            Pon(QStringLiteral("turn the speed knob"), 300, nullptr, [this] {
                auto* vista = Hijo<QWidget>(FBrovanta, "Vista");
                if (!vista) return;
                QWheelEvent w(QPointF(10, 10), QPointF(vista->mapToGlobal(EnVista(vista, 80, 138))), QPoint(),
                              QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(FBrovanta, &w);
            });
        Pon(QStringLiteral("recording bar"), 1200, nullptr,
            [this] { Graba(Ventana("BarraGrabacion"), "grabacion-barra"); });
        Pon(QStringLiteral("stop"), 200, nullptr,
            [] { Clic(Hijo<QWidget>(Ventana("BarraGrabacion"), "BtnParar")); });
        Pon(
            QStringLiteral("review list"), 600, [] { return Ventana("RevisionGrabacion") != nullptr; },
            [this] {
                QWidget* d = Ventana("RevisionGrabacion");
                // The pause unticked, as a user leaves out what the test need not do.
                if (auto* lista = Hijo<QListWidget>(d, "ListaPasos"); lista && lista->count() > 1)
                    lista->item(1)->setCheckState(Qt::Unchecked);
                Graba(d, "grabacion-revision");
                static_cast<QDialog*>(d)->reject();
            });
        // The add-card dialog.
        Pon(QStringLiteral("add card"), 200, nullptr,
            [] { Clic(Hijo<QWidget>(Ventana("TFormEmu"), "BtnAnadir")); });
        Pon(
            QStringLiteral("add-card dialog"), 800, [] { return Dialogo() != nullptr; },
            [this] {
                QDialog* d = Dialogo();
                Graba(d, "anadir");
                d->reject();
            });
        // The panel editor on the Brovanta's panel.
        Pon(QStringLiteral("edit panel"), 300, nullptr,
            [this] { Clic(Hijo<QWidget>(FBrovanta, "BtnEditar")); });
        Pon(
            QStringLiteral("panel editor"), 1500, [] { return Ventana("TFormEditor") != nullptr; },
            [this] {
                QWidget* ed = Ventana("TFormEditor");
                Graba(ed, "editor");
                // A rubber band from below the frame (where no part is) across the row of push
                // buttons selects them, and the frame around the whole panel that it touches as well;
                // a Ctrl+click on the frame, where no other part is, takes the frame out again.
                if (auto* vista = Hijo<QWidget>(ed, "Vista")) {
                    Arrastra(vista, EnVista(vista, 640, 263), EnVista(vista, 30, 200));
                    const QPoint marco = EnVista(vista, 140, 100);
                    Raton(vista, QEvent::MouseButtonPress, marco, Qt::LeftButton, Qt::LeftButton,
                          Qt::ControlModifier);
                    Raton(vista, QEvent::MouseButtonRelease, marco, Qt::LeftButton, Qt::NoButton,
                          Qt::ControlModifier);
                }
            });
        Pon(QStringLiteral("several parts selected"), 600, nullptr, [this] {
            QWidget* ed = Ventana("TFormEditor");
            Graba(ed, "editor-seleccion");
            // The context menu over a selected part (the N1 button).
            if (auto* vista = Hijo<QWidget>(ed, "Vista")) {
                const QPoint p = EnVista(vista, 80, 213);
                QContextMenuEvent e(QContextMenuEvent::Mouse, p, vista->mapToGlobal(p));
                QCoreApplication::sendEvent(vista, &e);
            }
        });
        Pon(
            QStringLiteral("context menu"), 600, [] { return Menu() != nullptr; },
            [this] {
                QMenu* m = Menu();
                GrabaConMenu(Ventana("TFormEditor"), m, "editor-menu");
                m->close();
            });
        Pon(QStringLiteral("arrange menu"), 400, nullptr,
            [] { Clic(Hijo<QWidget>(Ventana("TFormEditor"), "BtnArreglo")); });
        Pon(
            QStringLiteral("arrange menu open"), 600, [] { return Menu() != nullptr; },
            [this] {
                QMenu* m = Menu();
                GrabaConMenu(Ventana("TFormEditor"), m, "editor-arreglo");
                m->close();
            });
        Pon(QStringLiteral("xml"), 400, nullptr,
            [] { Clic(Hijo<QWidget>(Ventana("TFormEditor"), "BtnXml")); });
        Pon(
            QStringLiteral("xml dialog"), 800, [] { return Ventana("TDialogoXml") != nullptr; },
            [this] {
                QWidget* d = Ventana("TDialogoXml");
                Graba(d, "editor-xml");
                static_cast<QDialog*>(d)->reject();
            });
        // Nothing was changed, so the editor closes without a question; should it ask all the
        // same, the answer is No.
        Pon(QStringLiteral("close the editor"), 400, nullptr, [] {
            QTimer::singleShot(0, [] {
                if (QWidget* ed = Ventana("TFormEditor")) ed->close();
            });
        });
        Pon(
            QStringLiteral("editor closed"), 300,
            [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* m = qobject_cast<QMessageBox*>(w);
                        m && m->isVisible() && m->button(QMessageBox::No))
                        m->button(QMessageBox::No)->click();
                return Ventana("TFormEditor") == nullptr;
            },
            [] {});
        // Panels on the network: the address, its access code and the QR code for a tablet.
        Pon(QStringLiteral("panels on the network"), 300, nullptr,
            [] { CambiaCasilla(Hijo<QAbstractButton>(Ventana("TFormEmu"), "ChkWeb")); });
        Pon(
            QStringLiteral("network details"), 800,
            [] {
                auto* qr = Hijo<QLabel>(Ventana("TFormEmu"), "LblQr");
                return qr && qr->isVisible() && !qr->pixmap().isNull();
            },
            [this] { Graba(Ventana("TFormEmu"), "emulador-red"); });
        Pon(QStringLiteral("network off"), 200, nullptr,
            [] { CambiaCasilla(Hijo<QAbstractButton>(Ventana("TFormEmu"), "ChkWeb")); });
        Termina("TFormEmu");
    }

    // ---- the tools: one window, taken once it has settled ------------------------------------
    void Herramienta(const char* nombre, int espera, std::function<bool()> listo = nullptr) {
        Pon(
            QStringLiteral("window"), 0, [] { return Ventana("Form1") != nullptr; }, [] {});
        if (listo) Pon(QStringLiteral("the module read"), 0, listo, [] {});
        Pon(QStringLiteral("settled"), espera, nullptr, [this, nombre] { Graba(Ventana("Form1"), nombre); });
        Termina("Form1");
    }

    void Orvetta() {
        Pon(
            QStringLiteral("traffic"), 3000, [] { return Ventana("Form1") != nullptr; },
            [this] {
                QWidget* f = Ventana("Form1");
                Graba(f, "orvetta");
                Clic(Hijo<QWidget>(f, "BtnModulos"));
            });
        Pon(QStringLiteral("modules"), 2500, nullptr, [this] { Graba(Ventana("Form1"), "orvetta-modulos"); });
        Termina("Form1");
    }

    QString FDir, FSufijo;
    std::vector<TPaso> FPasos;
    size_t FSiguiente = 0;
    QElapsedTimer FDesde, FPaso;
    QTimer FReloj;
    QPointer<QWidget> FBrovanta, FVorda;
};

void Arranca() {
    // Lives as long as the program.
    static TSonda* sonda = nullptr;
    if (!sonda) sonda = new TSonda;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Arranca)
