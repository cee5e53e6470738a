// The panel editor window: layout, library, card list, keys and the modal run.
#include "uPanelEditor.h"

#include "uEmuTarjeta.h"
#include "uPanelEditorCeldas.h"
#include "uPanelEditorLibreria.h"
#include "uQivoUI.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSessionManager>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kAltoTira = 34;
constexpr int kAltoPie = 24;
constexpr int kAnchoIzquierda = 230;
constexpr int kAnchoDerecha = 290;

// The editor in its modal run; it goes null by itself when the editor is freed.
QPointer<TFormEditor> gAbierto;

const QColor clCeldaFija{0x0E, 0x14, 0x1D};

void Colorea(QWidget* w, const QColor& Fondo, const QColor& Texto) {
    QPalette pal = w->palette();
    for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (Fondo.isValid())
            for (auto rol : {QPalette::Base, QPalette::Window})
                pal.setColor(grupo, rol, Fondo);
        for (auto rol : {QPalette::Text, QPalette::WindowText})
            pal.setColor(grupo, rol, Texto);
    }
    w->setPalette(pal);
    w->setAutoFillBackground(Fondo.isValid());
}

QFont Fuente(const char* Familia, int Px, bool Negrita) {
    QFont f(QString::fromLatin1(Familia));
    f.setPixelSize(Px);
    f.setBold(Negrita);
    return f;
}

TPanel* Tira(QWidget* Padre, int Alto, TAlign Align) {
    auto* p = new TPanel(Padre);
    p->setColor(clQivoCabecera);
    p->setShowCaption(false);
    p->setAlign(Align);
    p->setFixedHeight(Alto);
    return p;
}

// A column heading: B612 bold 11 in amber, top aligned, margins 8, 6, 4, 4.
QLabel* Encabezado(QWidget* Padre, const QString& Texto) {
    auto* l = new QLabel(Texto, Padre);
    l->setFont(Fuente(kFuenteB612, 11, true));
    Colorea(l, QColor(), clQivoAcento);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setContentsMargins(8, 6, 4, 4);
    return l;
}

// W inside a box with the margins 4 left, 0 top, 4 right, 4 bottom of the right column.
QWidget* ConMargenes(QWidget* Padre, QWidget* W) {
    auto* caja = new QWidget(Padre);
    auto* l = new QVBoxLayout(caja);
    l->setContentsMargins(4, 0, 4, 4);
    l->addWidget(W);
    return caja;
}

} // namespace

// ---- Creation --------------------------------------------------------------------------------

TFormEditor::TFormEditor(const QString& Ruta, TTarjetaEmu* T, const TQivoMapa* AMapa, const QString& AMapaId,
                         TEnviaPanel AEnvia)
    : QWidget(nullptr), Tarjeta(T), Mapa(AMapa), MapaId(AMapaId) {
    setObjectName(QStringLiteral("TFormEditor"));
    if (Tarjeta) FClaveTarjeta = Tarjeta->Nombre() + QLatin1Char(' ') + QString::number(Tarjeta->Device);
    if (!Ruta.isEmpty()) {
        try {
            Panel.Carga(Ruta);
        } catch (const EPanel& e) {
            Aviso(tr("The panel %1 %2").arg(Ruta, e.Mensaje()));
            Panel.Limpia();
        }
    } else if (Tarjeta) {
        Panel.Attr.Pon(QStringLiteral("card"), Tarjeta->Nombre());
        Panel.Attr.Pon(QStringLiteral("name"), Tarjeta->Nombre());
    }
    CreaControles();
    Modelo.OnModificado = [this] {
        ActualizaCaption();
        Vista->update();
        // Back where it was saved, the copy holds nothing the file does not.
        if (Modificado)
            ProgramaRecuperacion();
        else
            OlvidaRecuperacion();
    };
    Vista->OnEnvia = std::move(AEnvia);
    Vista->PonPanel(&Panel);
    LlenaArbol();
    LlenaVars();
    LlenaProps();
    ActualizaCaption();
    // Keys reach the editor before the control that has the focus; the grid's keys and the
    // list's double clicks come this way too.
    qApp->installEventFilter(this);
}

TFormEditor::~TFormEditor() {
    qApp->removeEventFilter(this);
    // A cell editor still open hands its value over while the grid goes, when this editor is
    // half gone: neither its type nor its change may reach us then.
    static_cast<TDelegadoProps*>(Props->itemDelegateForColumn(1))->Suelta();
    Props->blockSignals(true);
    Reloj->stop();
    Vista->OnEnvia = nullptr;
    Vista->OnSeleccion = nullptr;
    Vista->OnAntesCambio = nullptr;
    Vista->OnCambio = nullptr;
    Vista->OnEncima = nullptr;
    Vista->OnErrorPendiente = nullptr;
    Vista->OnMenu = nullptr;
    Vista->PonPanel(nullptr);
    Vista->ComparteSeleccion(nullptr);
    Modelo.OnModificado = nullptr;
}

void TFormEditor::CreaControles() {
    resize(1120, 640);
    setMinimumSize(760, 420);
    setFont(FuenteVentana());
    Colorea(this, clQivoFondo, clQivoTexto);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    FTira = Tira(this, kAltoTira, alTop);
    FTira->setObjectName(QStringLiteral("Herramientas"));
    struct TBotonDef {
        const char* Nombre;
        QString Texto;
        int X, W;
        void (TFormEditor::*Accion)();
        QString Ayuda;
    };
    const TBotonDef defs[] = {
        {"BtnNuevo", tr("New"), 8, 50, &TFormEditor::Nuevo, tr("New panel (Ctrl+N)")},
        {"BtnAbrir", tr("Open..."), 62, 60, &TFormEditor::Abre, tr("Open a panel file (Ctrl+O)")},
        {"BtnGuardar", tr("Save"), 126, 50, nullptr, tr("Save the panel (Ctrl+S)")},
        {"BtnGuardarComo", tr("Save as..."), 180, 70, nullptr,
         tr("Save the panel in another file (Ctrl+Shift+S)")},
        {"BtnBorrar", tr("Delete"), 264, 56, &TFormEditor::Borra, tr("Delete the selected parts (Delete)")},
        {"BtnDuplicar", tr("Duplicate"), 324, 66, &TFormEditor::Duplica,
         tr("Duplicate the selected parts (Ctrl+D)")},
        {"BtnFrente", tr("To front"), 394, 60, &TFormEditor::AlFrente,
         tr("Bring the selected parts to the front")},
        {"BtnFondo", tr("To back"), 458, 60, &TFormEditor::AlFondo,
         tr("Send the selected parts to the back")},
        {"BtnArreglo", tr("Arrange"), 522, 60, nullptr,
         tr("Arrange the selected parts: align, distribute, make the same size")},
        {"BtnDeshacer", tr("Undo"), 588, 50, &TFormEditor::Deshace, tr("Undo the last change (Ctrl+Z)")},
        {"BtnRehacer", tr("Redo"), 642, 50, &TFormEditor::Rehace,
         tr("Redo the change undone (Ctrl+Y, Ctrl+Shift+Z)")},
        {"BtnXml", tr("XML..."), 698, 56, &TFormEditor::EditaXml, tr("Edit the whole panel as XML text")},
        {"BtnProbar", tr("Try it"), 758, 60, &TFormEditor::CambiaModo,
         tr("Try the panel against the card, as in the card window")},
    };
    for (const TBotonDef& d : defs) {
        const auto accion = d.Accion;
        TPanel* b = CreaBoton(FTira, d.Texto, false, [this, accion, nombre = QLatin1String(d.Nombre)] {
            // The buttons take no focus: a value being typed into the grid is handed over first.
            AceptaCelda();
            Modelo.AcabaTanda();
            if (accion)
                (this->*accion)();
            else if (nombre == QLatin1String("BtnGuardar"))
                Guarda();
            else if (nombre == QLatin1String("BtnArreglo"))
                MuestraMenuArreglo();
            else
                GuardaComo();
        });
        b->setObjectName(QLatin1String(d.Nombre));
        b->setToolTip(d.Ayuda);
        // The shared button's own minimum would make it 26 high.
        b->setMinimumHeight(22);
        b->setGeometry(d.X, 6, d.W, 22);
        b->setProperty("x0", d.X);
        b->setColor(clQivoEntrada);
        b->setFont(FuenteVentana());
        b->setFontColor(clQivoTextoBotonSec);
        b->setCursor(Qt::PointingHandCursor);
        Botones.append(b);
    }
    BtnProbar = Botones.last();
    FEtiquetaRejilla = new QLabel(tr("Grid"), FTira);
    FEtiquetaRejilla->setObjectName(QStringLiteral("EtiquetaRejilla"));
    Colorea(FEtiquetaRejilla, QColor(), clQivoTextoSec);
    ComboRejilla = new QComboBox(FTira);
    ComboRejilla->setObjectName(QStringLiteral("ComboRejilla"));
    ComboRejilla->setToolTip(tr("Grid step that placed and dragged parts snap to"));
    ComboRejilla->setEditable(false);
    Colorea(ComboRejilla, clQivoLista, clQivoTexto);
    ComboRejilla->addItems({tr("off"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("10")});
    ComboRejilla->setCurrentIndex(2);
    connect(ComboRejilla, &QComboBox::currentIndexChanged, this, [this](int i) {
        // "off" is a step of 1, which snaps nothing.
        Vista->PonRejilla(i <= 0 ? 1 : ComboRejilla->itemText(i).toInt());
    });
    FAyuda = CreaBotonAyuda(FTira, width() - 34, (kAltoTira - 26) / 2);
    ColocaTira();
    raiz->addWidget(FTira);

    auto* partido = new QSplitter(Qt::Horizontal, this);
    partido->setObjectName(QStringLiteral("Partido"));
    partido->setHandleWidth(4);
    partido->setChildrenCollapsible(false);
    partido->addWidget(CreaColumnaIzquierda());
    Vista = new TLienzoEditor(partido);
    Vista->setObjectName(QStringLiteral("Vista"));
    Vista->ComparteSeleccion(&Modelo.Seleccionadas());
    Vista->PonTarjeta(Tarjeta);
    Vista->PonEditando(true);
    Vista->PonRejilla(5);
    Vista->OnSeleccion = [this] {
        // Another selection while a part is still held (a key, the card list) ends the drag.
        AcabaArrastre();
        LlenaProps();
    };
    Vista->OnAntesCambio = [this] { Modelo.EmpiezaCambio(); };
    Vista->OnCambio = [this] { CambiaDeVista(); };
    Vista->OnEncima = [this](TPanelVista*, TPanelElem* e) {
        MiraMapa();
        if (e)
            PonEstado(ResumenElemento(*e, Tarjeta, Mapa, MapaId));
        else if (!Vista->Pendiente().isEmpty())
            PonEstado(tr("Click on the panel where the part goes (Esc: cancel)."));
        else
            PonEstado(QString());
    };
    Vista->OnErrorPendiente = [this](const QString& m) { Aviso(tr("The XML is not valid: ") + m); };
    Vista->OnMenu = [this](const QPoint& p) { CreaMenuContextual()->popup(p); };
    partido->addWidget(Vista);
    partido->addWidget(CreaColumnaDerecha());
    partido->setStretchFactor(0, 0);
    partido->setStretchFactor(1, 1);
    partido->setStretchFactor(2, 0);
    partido->setSizes({kAnchoIzquierda, width() - kAnchoIzquierda - kAnchoDerecha - 8, kAnchoDerecha});
    raiz->addWidget(partido, 1);

    auto* pie = Tira(this, kAltoPie, alBottom);
    pie->setObjectName(QStringLiteral("Pie"));
    auto* lpie = new QVBoxLayout(pie);
    lpie->setContentsMargins(10, 4, 10, 2);
    Estado = new TEtiquetaElide(pie);
    Estado->setObjectName(QStringLiteral("Estado"));
    Colorea(Estado, QColor(), clQivoTextoSec);
    lpie->addWidget(Estado);
    raiz->addWidget(pie);

    Reloj = new QTimer(this);
    Reloj->setInterval(250);
    // Try mode shows the card's live values.
    connect(Reloj, &QTimer::timeout, this, [this] {
        // The card list follows a new map even while nothing is pointed at.
        MiraMapa();
        if (!Vista->Editando()) Vista->update();
    });
    Reloj->start();

    FRelojRecupera = new QTimer(this);
    FRelojRecupera->setSingleShot(true);
    connect(FRelojRecupera, &QTimer::timeout, this, [this] { GuardaRecuperacion(); });
    // The desktop session is ending: it may not wait for the editor's question.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { GuardaRecuperacion(); });
}

QWidget* TFormEditor::CreaColumnaIzquierda() {
    auto* col = new QWidget(this);
    col->setObjectName(QStringLiteral("ColumnaIzquierda"));
    Colorea(col, clQivoGrupo, clQivoTexto);
    col->setMinimumWidth(120);
    auto* l = new QVBoxLayout(col);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(Encabezado(col, tr("LIBRARY")));
    // Templates are clicked and then placed, or dragged onto the panel.
    Arbol = new TArbolPlantillas(col);
    Arbol->setObjectName(QStringLiteral("Arbol"));
    Arbol->setHeaderHidden(true);
    Arbol->setColumnCount(1);
    Arbol->setFrameShape(QFrame::NoFrame);
    Arbol->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Arbol->setRootIsDecorated(true);
    Colorea(Arbol, clQivoLista, clQivoTexto);
    connect(Arbol, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it, int) {
        const int i = it ? it->data(0, Qt::UserRole).toInt() : -1;
        if (i >= 0) EligePlantilla(i);
    });
    l->addWidget(Arbol, 1);
    return col;
}

QWidget* TFormEditor::CreaColumnaDerecha() {
    auto* col = new QWidget(this);
    col->setObjectName(QStringLiteral("ColumnaDerecha"));
    Colorea(col, clQivoGrupo, clQivoTexto);
    col->setMinimumWidth(160);
    auto* l = new QVBoxLayout(col);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    TituloProps = Encabezado(col, tr("PANEL"));
    TituloProps->setObjectName(QStringLiteral("TituloProps"));
    l->addWidget(TituloProps);

    Props = new TTablaProps(0, 2, col);
    Props->setObjectName(QStringLiteral("Props"));
    Props->setHorizontalHeaderLabels({tr("Property"), tr("Value")});
    Props->verticalHeader()->hide();
    Props->horizontalHeader()->setStretchLastSection(true);
    Props->horizontalHeader()->setHighlightSections(false);
    Props->setColumnWidth(0, 90);
    // Rows one line high, as in a name/value list.
    Props->verticalHeader()->setDefaultSectionSize(Props->fontMetrics().height() + 4);
    Props->setShowGrid(false);
    Props->setFrameShape(QFrame::NoFrame);
    Props->setSelectionMode(QAbstractItemView::SingleSelection);
    Props->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    Props->setToolTip(tr("Type a name in the last row to add a property; Delete removes the selected row."));
    Colorea(Props, clQivoLista, clQivoTexto);
    QPalette fija = Props->horizontalHeader()->palette();
    fija.setColor(QPalette::Button, clCeldaFija);
    fija.setColor(QPalette::Window, clCeldaFija);
    fija.setColor(QPalette::ButtonText, clQivoTexto);
    Props->horizontalHeader()->setPalette(fija);
    Props->setFixedHeight(270);
    // Values are edited with the field their kind calls for: colour, number, yes/no or a list.
    Props->setItemDelegateForColumn(1, new TDelegadoProps(
                                           [this]() -> QString {
                                               const QList<qint32>& s = Vista->Seleccion();
                                               if (s.isEmpty()) return QStringLiteral("panel");
                                               const QString t = Panel.Elems[size_t(s.first())]->Tipo;
                                               for (qint32 i : s)
                                                   if (Panel.Elems[size_t(i)]->Tipo != t) return QString();
                                               return t;
                                           },
                                           Props));
    connect(Props, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (Llenando) return;
        if (it->column() == 0 && !NombreTecleado(it)) return;
        // A name typed into the empty last row adds a property; a new empty row follows it.
        if (it->row() == Props->rowCount() - 1 && it->column() == 0 && !it->text().trimmed().isEmpty()) {
            Llenando = true;
            Props->insertRow(Props->rowCount());
            Llenando = false;
        }
        PropsEditadas();
    });
    l->addWidget(ConMargenes(col, Props));

    l->addWidget(Encabezado(col, tr("CARD  (double click: give it to the part)")));
    Vars = new TQivoLista(col);
    Vars->setObjectName(QStringLiteral("Vars"));
    Vars->setFrameShape(QFrame::NoFrame);
    Colorea(Vars, clQivoLista, clQivoTexto);
    Vars->setToolTip(
        tr("Double click: give it to the part selected (Shift: 2nd input of a switch, inner knob of a "
           "dual encoder). Nothing selected: adds a part for it."));
    l->addWidget(ConMargenes(col, Vars), 1);
    return col;
}

void TFormEditor::LlenaArbol() {
    Libreria = Plantillas();
    static_cast<TArbolPlantillas*>(Arbol)->Libreria = Libreria;
    Arbol->clear();
    QTreeWidgetItem* grupo = nullptr;
    QString ultimo;
    for (int i = 0; i < Libreria.size(); ++i) {
        const TPlantilla& p = Libreria[i];
        if (!grupo || p.Grupo != ultimo) {
            grupo = new QTreeWidgetItem(Arbol, {p.Grupo});
            grupo->setData(0, Qt::UserRole, -1);
            grupo->setFlags(grupo->flags() & ~Qt::ItemIsDragEnabled);
            ultimo = p.Grupo;
        }
        auto* hoja = new QTreeWidgetItem(grupo, {p.Nombre});
        hoja->setData(0, Qt::UserRole, i);
    }
    Arbol->expandAll();
}

void TFormEditor::MiraMapa() {
    if (!FuenteMapa.Mapa) return;
    const TQivoMapa* m = FuenteMapa.Mapa();
    const QString id = FuenteMapa.MapaId ? FuenteMapa.MapaId() : QString();
    const quint32 v = FuenteMapa.Version ? FuenteMapa.Version() : 0;
    if (m == Mapa && id == MapaId && v == FVersionMapa) return;
    Mapa = m;
    MapaId = id;
    FVersionMapa = v;
    LlenaVars();
}

void TFormEditor::LlenaVars() {
    QStringList lineas;
    LlenaItemsVar(Tarjeta, Mapa, MapaId, lineas, Items);
    Vars->clear();
    Vars->addItems(lineas);
}

// ---- Window events ------------------------------------------------------------------------------

void TFormEditor::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    TituloOscuro(this);
    if (!FMostrado) {
        FMostrado = true;
        PonEstado(tr("Click a part of the library, then click on the panel where it goes."));
    }
}

void TFormEditor::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ColocaTira();
}

void TFormEditor::ColocaTira() {
    // One row when it fits; otherwise "Arrange" ... "Try it" and the grid choice start a second
    // row, so that no control covers another or leaves the strip down to the minimum width.
    constexpr int kFinRejilla = 924, kAnchoAyuda = 26, kMargen = 8, kArreglo = 522;
    const bool dosFilas = width() < kFinRejilla + 2 * kMargen + kAnchoAyuda;
    const int y = dosFilas ? kAltoTira - 4 : 0;
    for (TPanel* b : Botones) {
        const int x0 = b->property("x0").toInt();
        const bool abajo = dosFilas && x0 >= kArreglo;
        b->move(abajo ? kMargen + x0 - kArreglo : x0, abajo ? y + 6 : 6);
    }
    const int x = dosFilas ? 318 : 832;
    FEtiquetaRejilla->setGeometry(x, y + 10, 30, 16);
    ComboRejilla->setGeometry(x + 32, y + 6, 60, 22);
    FTira->setFixedHeight(dosFilas ? 2 * kAltoTira - 4 : kAltoTira);
    if (FAyuda) FAyuda->move(width() - kAnchoAyuda - kMargen, FAyuda->y());
}

void TFormEditor::closeEvent(QCloseEvent* e) {
    Vista->SueltaPulsado();
    AceptaCelda();
    if (!FTerminando && !PreguntaGuardar()) {
        e->ignore();
        return;
    }
    e->accept();
    if (FBucle) FBucle->quit();
}

void TFormEditor::EjecutaModal(const QRect& Area) {
    setWindowModality(Qt::ApplicationModal);
    show();
    if (Area.isValid()) {
        // The frame is known once shown: the whole window, frame included, fits the area.
        const QSize marco = frameGeometry().size() - size();
        resize(std::min(width(), Area.width() - marco.width()),
               std::min(height(), Area.height() - marco.height()));
        const QSize fuera = frameGeometry().size();
        move(Area.left() + (Area.width() - fuera.width()) / 2,
             Area.top() + (Area.height() - fuera.height()) / 2);
    }
    QEventLoop bucle;
    FBucle = &bucle;
    gAbierto = this;
    OfreceRecuperacion();
    // The program may already be ending (a signal while the editor was being built).
    if (!FTerminando) bucle.exec();
    gAbierto = nullptr;
    FBucle = nullptr;
    hide();
}

void TFormEditor::SueltaTarjeta() {
    if (!Tarjeta) return;
    if (!Vista->Editando()) CambiaModo();
    Tarjeta = nullptr;
    Vista->PonTarjeta(nullptr);
    Vista->OnEnvia = nullptr;
    LlenaVars();
}

void TFormEditor::Termina() {
    FTerminando = true;
    Vista->SueltaPulsado();
    AceptaCelda();
    GuardaRecuperacion();
    if (FBucle) FBucle->quit();
}

TFormEditor* EditorAbierto() {
    return gAbierto.data();
}

void TerminaEditorPanel() {
    if (TFormEditor* f = EditorAbierto()) f->Termina();
}

bool TFormEditor::eventFilter(QObject* Obj, QEvent* Ev) {
    if (Ev->type() == QEvent::MouseButtonDblClick && Obj == Vars->viewport()) {
        const bool shift = static_cast<QMouseEvent*>(Ev)->modifiers().testFlag(Qt::ShiftModifier);
        // After the list has handled the click that selected the line.
        QTimer::singleShot(0, this, [this, shift] { AsignaItem(shift); });
        return false;
    }
    if (Ev->type() != QEvent::KeyPress || !Obj->isWidgetType() ||
        static_cast<QWidget*>(Obj)->window() != this)
        return QWidget::eventFilter(Obj, Ev);
    auto* k = static_cast<QKeyEvent*>(Ev);
    // A cell editor of the grid has the focus: the grid is being typed into.
    const QWidget* foco = QApplication::focusWidget();
    const bool enCelda = foco && foco != Props && Props->isAncestorOf(foco);
    const bool ctrl = k->modifiers().testFlag(Qt::ControlModifier);
    const bool shift = k->modifiers().testFlag(Qt::ShiftModifier);
    if (ctrl && (k->key() == Qt::Key_S || k->key() == Qt::Key_N || k->key() == Qt::Key_O)) {
        // What is being typed into the grid counts.
        AceptaCelda();
        if (k->key() == Qt::Key_N)
            Nuevo();
        else if (k->key() == Qt::Key_O)
            Abre();
        else if (shift)
            GuardaComo();
        else
            Guarda();
        return true;
    }
    if (Obj == Props && !enCelda && (k->key() == Qt::Key_Delete || k->key() == Qt::Key_Insert)) {
        const int r = Props->currentRow();
        if (k->key() == Qt::Key_Insert) {
            Llenando = true;
            Props->insertRow(std::max(r, 0));
            Llenando = false;
        } else if (r >= 0 && r < Props->rowCount() - 1 && !FilaEsFija(r)) {
            Props->removeRow(r);
            PropsEditadas();
        }
        return true;
    }
    if (Obj == Vista) return TeclaEnVista(k);
    return QWidget::eventFilter(Obj, Ev);
}

bool TFormEditor::TeclaEnVista(QKeyEvent* K) {
    const bool ctrl = K->modifiers().testFlag(Qt::ControlModifier);
    const bool shift = K->modifiers().testFlag(Qt::ShiftModifier);
    if (K->key() == Qt::Key_Escape) {
        // Esc first forgets a part waiting to be placed, then the selection.
        if (Vista->Pendiente().isEmpty()) Vista->PonSel(-1);
        Vista->PonPendiente(QString());
        PonEstado(QString());
        return true;
    }
    if (!Vista->Editando()) return false;
    if (ctrl && ((K->key() == Qt::Key_Z && shift) || K->key() == Qt::Key_Y))
        Rehace();
    else if (ctrl && K->key() == Qt::Key_Z)
        Deshace();
    else if (ctrl && K->key() == Qt::Key_D)
        Duplica();
    else if (ctrl && K->key() == Qt::Key_A)
        SeleccionaTodo();
    else if (ctrl && K->key() == Qt::Key_C)
        Copia();
    else if (ctrl && K->key() == Qt::Key_X)
        Corta();
    else if (ctrl && K->key() == Qt::Key_V)
        Pega();
    else if (ctrl && K->key() == Qt::Key_0)
        Vista->AjustaAlControl();
    else if (K->key() == Qt::Key_Delete)
        Borra();
    else {
        const qint32 paso = K->modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1;
        qint32 dx = 0, dy = 0;
        switch (K->key()) {
        case Qt::Key_Left:
            dx = -paso;
            break;
        case Qt::Key_Right:
            dx = paso;
            break;
        case Qt::Key_Up:
            dy = -paso;
            break;
        case Qt::Key_Down:
            dy = paso;
            break;
        default:
            return false;
        }
        // Without a selected part the arrows go on to the view.
        if (!Vista->Seleccionado()) return false;
        Mueve(dx, dy, true);
    }
    return true;
}

// ---- Modal run ----------------------------------------------------------------------------------

QString EditaPanel(const QString& Ruta, TTarjetaEmu* T, const TServiciosVentanas& Servicios, QWidget* Cerca,
                   TEnviaPanel AEnvia) {
    auto f =
        std::make_unique<TFormEditor>(Ruta, T, Servicios.MapaActual(), Servicios.MapaId(), std::move(AEnvia));
    f->RelojMs = Servicios.Reloj;
    if (Servicios.Mapa.Mapa) {
        f->FuenteMapa = Servicios.Mapa;
        f->MiraMapa();
    }
    const QScreen* pantalla = nullptr;
    if (Cerca) {
        pantalla = QGuiApplication::screenAt(Cerca->frameGeometry().center());
        if (!pantalla) pantalla = Cerca->screen();
    }
    if (!pantalla) pantalla = QGuiApplication::primaryScreen();
    f->EjecutaModal(pantalla ? pantalla->availableGeometry() : QRect());
    return f->Guardado;
}
