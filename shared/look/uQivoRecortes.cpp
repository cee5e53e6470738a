// Which texts of a window do not fit their controls: the check behind every translation of
// the fixed-size windows.
#include "uQivoUI.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>

namespace {
// Room a control's own drawing takes beside its text.
int Margen(const QWidget* w) {
    if (qobject_cast<const QAbstractButton*>(w)) return w->inherits("QCheckBox") ? 22 : 8;
    return 0;
}
} // namespace

QStringList TextosRecortados(const QWidget* form, const QStringList& omitir) {
    QStringList r;
    if (!form) return r;
    for (const QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(form) || omitir.contains(w->objectName())) continue;
        QString texto;
        int ancho = w->width();
        if (auto* p = qobject_cast<const TPanel*>(w)) {
            if (!p->ShowCaption()) continue;
            texto = p->Caption();
        } else if (auto* l = qobject_cast<const QLabel*>(w)) {
            if (l->wordWrap() || l->textFormat() == Qt::RichText) continue;
            texto = l->text();
            ancho = l->contentsRect().width();
        } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
            texto = b->text();
        } else {
            continue;
        }
        if (texto.isEmpty()) continue;
        const int necesita = QFontMetrics(w->font()).horizontalAdvance(texto) + Margen(w);
        if (necesita > ancho)
            r << QStringLiteral("%1 \"%2\" (%3 > %4)").arg(w->objectName(), texto).arg(necesita).arg(ancho);
    }
    return r;
}
