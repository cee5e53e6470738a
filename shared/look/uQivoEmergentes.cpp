#include "uQivoEmergentes.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
class TFiltroEmergentes : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* Obj, QEvent* Ev) override {
        // Polish comes before the window is made, when its screen is chosen; a menu polished
        // long before with its window is moved when it shows, before it is on the screen.
        if ((Ev->type() == QEvent::Polish || Ev->type() == QEvent::Show) && Obj->isWidgetType())
            PonEnPantallaDeSuVentana(static_cast<QWidget*>(Obj));
        return false;
    }
};
} // namespace

void PonEnPantallaDeSuVentana(QWidget* Emergente) {
    if (!Emergente || !Emergente->isWindow()) return;
    const Qt::WindowType tipo = Emergente->windowType();
    // Only what belongs to a window for a moment: a card window with a parent keeps its own
    // screen, which its placement chooses.
    if (tipo != Qt::Popup && tipo != Qt::Dialog && tipo != Qt::Sheet) return;
    QWidget* padre = Emergente->parentWidget();
    if (!padre) return;
    QWidget* ventana = padre->window();
    QScreen* pantalla = ventana->windowHandle() ? ventana->windowHandle()->screen() : ventana->screen();
    QWindow* propia = Emergente->windowHandle();
    const QScreen* ahora = propia ? propia->screen() : Emergente->screen();
    if (pantalla && pantalla != ahora) Emergente->setScreen(pantalla);
}

void InstalaEmergentesEnSuPantalla(QApplication& App) {
    static QPointer<TFiltroEmergentes> filtro;
    if (filtro) return;
    filtro = new TFiltroEmergentes(&App);
    App.installEventFilter(filtro);
}
