#pragma once
// The context of qivotest's texts in the suite's translation.
#include <QCoreApplication>

struct qivotest {
    Q_DECLARE_TR_FUNCTIONS(qivotest)
};
