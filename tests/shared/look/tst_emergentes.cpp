// Menus, combo box lists and dialogs open on their window's screen. The two offscreen screens
// both start at 0,0, as two X screens do (each its own desktop): a position names no screen, so
// only the window a menu belongs to can tell where it goes.
#include "uQivoEmergentes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {
QScreen* Segunda() {
    return QGuiApplication::screens().value(1);
}

// A window shown on the second screen, as a panel full screen there is.
struct TVentana {
    QWidget W;
    TVentana() {
        W.resize(300, 200);
        W.setScreen(Segunda());
        W.show();
    }
};
} // namespace

class TstEmergentes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        // The fault needs a second screen that a position cannot find.
        QCOMPARE(QGuiApplication::screenAt(QPoint(10, 10)), QGuiApplication::primaryScreen());
        InstalaEmergentesEnSuPantalla(*qApp);
    }

    // A context menu opened with exec (the card window's) and one with popup (the editor's).
    void menus() {
        TVentana v;
        QVERIFY(QTest::qWaitForWindowExposed(&v.W));
        QCOMPARE(v.W.windowHandle()->screen(), Segunda());

        QMenu enBucle(&v.W);
        enBucle.addAction(QStringLiteral("Full screen"));
        QScreen* vista = nullptr;
        QTimer::singleShot(0, &enBucle, [&] {
            vista = enBucle.windowHandle() ? enBucle.windowHandle()->screen() : nullptr;
            enBucle.close();
        });
        enBucle.exec(v.W.mapToGlobal(QPoint(10, 10)));
        QCOMPARE(vista, Segunda());

        QMenu suelto(&v.W);
        suelto.addAction(QStringLiteral("Back to the window"));
        suelto.popup(v.W.mapToGlobal(QPoint(10, 10)));
        QVERIFY(suelto.windowHandle());
        QCOMPARE(suelto.windowHandle()->screen(), Segunda());
        suelto.close();
    }

    // A menu made (and polished) with its window before the window went to its screen: the
    // header's menu button.
    void menuHechoAntes() {
        QWidget w;
        w.resize(300, 200);
        auto* m = new QMenu(&w);
        m->addAction(QStringLiteral("Panel"));
        m->ensurePolished();
        w.setScreen(Segunda());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        m->popup(w.mapToGlobal(QPoint(5, 5)));
        QCOMPARE(m->windowHandle()->screen(), Segunda());
        m->close();
    }

    void dialogoYLista() {
        TVentana v;
        QDialog d(&v.W);
        d.show();
        QCOMPARE(d.windowHandle()->screen(), Segunda());
        d.close();

        auto* c = new QComboBox(&v.W);
        c->addItems({QStringLiteral("1"), QStringLiteral("2")});
        c->showPopup();
        QWidget* lista = c->view()->window();
        QVERIFY(lista->windowHandle());
        QCOMPARE(lista->windowHandle()->screen(), Segunda());
        c->hidePopup();
    }

    // A window of its own (a card window with the main window as parent) chooses its screen.
    void ventanaPropia() {
        TVentana v;
        QWidget propia(&v.W, Qt::Window);
        propia.setScreen(QGuiApplication::primaryScreen());
        propia.show();
        QCOMPARE(propia.windowHandle()->screen(), QGuiApplication::primaryScreen());
    }
};

int main(int argc, char** argv) {
    QTemporaryDir dir;
    // Named from the working folder: the platform's options are parted at ':', which a Windows
    // path holds after its drive letter.
    QDir::setCurrent(dir.path());
    QFile f(QStringLiteral("pantallas.json"));
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(R"({"screens": [
        {"name": "Uno", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "Dos", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=pantallas.json");
    QApplication app(argc, argv);
    TstEmergentes t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_emergentes.moc"
