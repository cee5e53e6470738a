#pragma once
// The context of qivotest's texts in the translation, and how a text from a file, a map or the
// server is quoted in a message.
#include <QCoreApplication>
#include <QString>
#include <QStringView>

struct qivotest {
    Q_DECLARE_TR_FUNCTIONS(qivotest)
};

// How much of a quoted text a message shows.
constexpr qsizetype LargoCita = 60;

// A text as a message quotes it: its readable start, control characters shown as "?", and an
// ellipsis where it was cut. A scenario file may hold a line of megabytes, a server any bytes.
inline QString Cita(QStringView Texto, qsizetype Largo = LargoCita) {
    const bool corta = Texto.size() > Largo;
    QStringView parte = Texto.first(qMin(Largo, Texto.size()));
    // Never half a surrogate pair at the cut.
    if (corta && !parte.isEmpty() && parte.back().isHighSurrogate()) parte.chop(1);
    QString r;
    r.reserve(parte.size() + 1);
    for (const QChar c : parte)
        r += c.category() == QChar::Other_Control ? QChar(u'?') : c;
    if (corta) r += QChar(0x2026);
    return r;
}
