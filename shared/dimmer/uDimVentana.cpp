/*
 * Builds three equal channel groups and shows a set of values in them. CreaCanales must run first:
 * it creates the widgets, then fills the pointer arrays that MuestraValores and BarrasACero
 * dereference. Each slider reports its changes through the caller's callback, whether the user or
 * the code moved it. Here the text fields change only in MuestraValores, so a moved slider does
 * not refresh them by itself.
 */
#include "uDimVentana.h"

#include "uQivoPiezas.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>

namespace {
constexpr int AltoCanal = 104;
// Distance between group tops; less the height of 104 it leaves a gap of 8, so with arriba at 40
// the groups start at 40, 152 and 264.
constexpr int SeparacionCanal = 112;

void CreaCanal(QWidget* form, int n, int y, const QString& rotuloBarra,
               const std::function<void(QSlider*)>& cambio) {
    static const char* const Nombres[] = {"A", "B", "C"};
    const QString s = QString::number(n);
    TPanel* g =
        CreaGrupoCan(form, QStringLiteral("PanelCanal") + s,
                     QCoreApplication::translate("TForm1", "Channel %1").arg(QLatin1String(Nombres[n - 1])),
                     {8, y, form->width() - 16, AltoCanal});

    // This y is measured inside the group and hides the outer one, which places the group in the
    // form.
    const auto deslizador = [&](const QString& nombre, int tag, int y) {
        auto* t = new QSlider(Qt::Horizontal, g);
        t->setObjectName(nombre + s);
        t->setProperty("tag", tag);
        t->setRange(0, 255);
        t->setPageStep(12);
        t->setTickPosition(QSlider::NoTicks);
        t->setGeometry(80, y, 500, 26);
        // The lambda keeps its own copy of cambio, since the reference may be gone when the slider
        // moves; with the slider as context, the connection ends with it.
        QObject::connect(t, &QSlider::valueChanged, t, [cambio, t] { cambio(t); });
    };
    CreaEtiquetaCan(g, QCoreApplication::translate("TForm1", "Power"), {14, 30, 62, 22});
    deslizador(QStringLiteral("TrackPot"), n, 28);
    CreaCampoCan(g, QStringLiteral("EditPot") + s, {592, 30, 52, 22}, true);
    CreaEtiquetaCan(g, QCoreApplication::translate("TForm1", "Limit"), {14, 66, 62, 22});
    deslizador(QStringLiteral("TrackLim"), 10 + n, 64);
    CreaCampoCan(g, QStringLiteral("EditLim") + s, {592, 66, 52, 22}, true);

    QLabel* rotulo = CreaEtiquetaCan(g, rotuloBarra, {660, 30, 76, 22});
    rotulo->setFont(FuentePequena());
    auto* bar = new QProgressBar(g);
    bar->setObjectName(QStringLiteral("BarMod") + s);
    bar->setRange(0, 255);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setGeometry(660, 70, 74, 14);
}
} // namespace

void TControlesDim::CreaCanales(QWidget* form, int arriba, const QString& rotuloBarra,
                                std::function<void(QSlider*)> cambio) {
    for (int n = 1; n <= 3; ++n)
        CreaCanal(form, n, arriba + (n - 1) * SeparacionCanal, rotuloBarra, cambio);
    for (int n = 1; n <= 3; ++n) {
        const QString s = QString::number(n);
        // These names must match the ones CreaCanal gives, or the pointer stays null.
        TPot[n - 1] = form->findChild<QSlider*>(QStringLiteral("TrackPot") + s);
        TLim[n - 1] = form->findChild<QSlider*>(QStringLiteral("TrackLim") + s);
        EPot[n - 1] = form->findChild<QLineEdit*>(QStringLiteral("EditPot") + s);
        ELim[n - 1] = form->findChild<QLineEdit*>(QStringLiteral("EditLim") + s);
        Bar[n - 1] = form->findChild<QProgressBar*>(QStringLiteral("BarMod") + s);
    }
}

void TControlesDim::MuestraValores(const TDimCanales* d) {
    for (int c = 0; c < 3; ++c) {
        TPot[c]->setEnabled(d);
        TLim[c]->setEnabled(d);
        if (d) {
            // setValue emits valueChanged when the value differs, so cambio can run in the middle
            // of this loop, with later controls still showing old values.
            TPot[c]->setValue(d->pot[c]);
            TLim[c]->setValue(d->lim[c]);
            EPot[c]->setText(QString::number(d->pot[c]));
            ELim[c]->setText(QString::number(d->lim[c]));
        } else {
            // Disabling a slider does not silence it: going from 90 to 0 still calls cambio, which
            // must cope with there being no values.
            TPot[c]->setValue(0);
            TLim[c]->setValue(0);
            EPot[c]->clear();
            ELim[c]->clear();
        }
    }
}

// MuestraValores leaves the bars alone, so an old reading stays visible until the bars are reset
// or set again.
void TControlesDim::BarrasACero() {
    for (QProgressBar* b : Bar)
        b->setValue(0);
}
