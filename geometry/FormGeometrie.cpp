/*
 * Runs the window of the geometry editor: an OpenGL panel hands mouse and wheel events to the
 * drawing logic, and the window around it adds the menus, toolbars, file commands and the question
 * about unsaved changes. Press, move and wheel calls return a flag that says whether to repaint,
 * and the panel then looks up its window to ask for it. The geometry, the drawing state and the
 * file name are globals, so the window resets the drawing state when it is built and clears the
 * geometry when it closes. The contents are built on the first show; until then the panel and the
 * actions do not exist.
 */
#include "FormGeometrie.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <optional>

#include "FormGemetrieBodRucne.h"
#include "GeometrieLogika.h"
#include "KresleniGD.h"
#include "mainwindow/Form1Unit.h"
#include "mainwindow/JeFormUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/ZobrazUnit.h"
#include "model/OtevritSouborUnit.h"
#include "model/SouboryUnit.h"
#include "model/restore_guard.h"
#include "model/ui_callbacks.h"
#include "platform/CloseQuery.h"
#include "platform/FileDialog.h"
#include "platform/PismoGL.h"

namespace {

// Both spellings of the extension are listed because a file dialog may match patterns by case.
const QString kFiltr = QStringLiteral("Soubor geometrie (*.GEO)|*.GEO;*.geo|Všechny soubory (*.*)|*.*");
const QString kTitulek = QStringLiteral("Editor zkoušených částí: ");

// Rounds down where a plain cast would round toward zero: -0.4 gives -1, so a position just
// outside the left or top edge is not taken for pixel 0.
int px(double v) { return int(std::floor(v)); }

// Buttons other than left and right give no value, and the press and release handlers then drop
// the event.
std::optional<TlacitkoGD> tlacitko(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return TlacitkoGD::Leve;
        case Qt::RightButton: return TlacitkoGD::Prave;
        default: return std::nullopt;
    }
}

// Climbs the parent chain, starting with the widget itself; null when no editor encloses it, so
// callers have to test the result.
TFormGeometrie* editor(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* f = qobject_cast<TFormGeometrie*>(w)) return f;
    return nullptr;
}

void prekresli(QWidget* panel, bool ano) {
    if (!ano) return;
    if (TFormGeometrie* f = editor(panel)) f->VytvorGL1();
}

// The editor's file name as a directory with its separator, extension and name.
void nastavJmenoEditoru(const QString& cesta) {
    // The split passes through the shared SPUB_OBEC, so its parts are copied out before
    // vyprazdniObec runs.
    rozdelJmeno(cesta);
    SOUB_GD_ED.CeleCesta = SPUB_OBEC.CeleCesta;
    SOUB_GD_ED.CelePripona = SPUB_OBEC.CelePripona;
    SOUB_GD_ED.CeleJmeno = SPUB_OBEC.CeleJmeno;
    vyprazdniObec();
}

// The editor's file can be opened for reading (a plain file only: a pipe would wait).
bool ProverSouborGD() {
    const QString cesta = spojCestu(SOUB_GD_ED.CeleCesta, SOUB_GD_ED.CeleJmeno);
    if (!jeBeznySoubor(cesta)) return false;
    QFile f(cesta);
    return f.open(QIODevice::ReadOnly);
}

}  // namespace

// ---------------------------------------------------------------- the panel

TPanelGeometrie::TPanelGeometrie(QWidget* parent) : QOpenGLWidget(parent) {
    // With the focus here, keys the panel does not handle pass on to the window, whose
    // keyPressEvent reads Escape and B. Mouse tracking delivers moves with no button held, so the
    // drawing logic can follow the cursor between clicks.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

// Has to happen in this destructor: the base class destructor that follows destroys the OpenGL
// context.
TPanelGeometrie::~TPanelGeometrie() { pismo_.uvolni(this); }

void TPanelGeometrie::initializeGL() { pismo_.vytvor(this); }

// Width and height are in logical pixels, so the scale goes along: a panel 800 wide at a ratio of
// 1.5 covers 1200 pixels of the framebuffer.
void TPanelGeometrie::paintGL() { DrawOknoEditoruGD(pismo_.pismo(), width(), height(), devicePixelRatioF()); }

void TPanelGeometrie::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    const auto t = tlacitko(e->button());
    if (!t) return;
    const QPointF p = e->position();
    chranene([&] { prekresli(this, GeometrieMouseDown(*t, px(p.x()), px(p.y()))); });
}

void TPanelGeometrie::mouseMoveEvent(QMouseEvent* e) {
    const QPointF p = e->position();
    chranene([&] { prekresli(this, GeometrieMouseMove(px(p.x()), px(p.y()))); });
}

void TPanelGeometrie::mouseReleaseEvent(QMouseEvent* e) {
    if (const auto t = tlacitko(e->button())) GeometrieMouseUp(*t);
}

// Qt reports the second press of a double click as this event instead of a press. Other buttons
// are therefore handed to mousePressEvent, or the second of two quick right clicks would be lost.
void TPanelGeometrie::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click only ends the figure; the first placed its point.
    if (e->button() == Qt::LeftButton)
        GeometrieDblClick();
    else
        mousePressEvent(e);
}

void TPanelGeometrie::wheelEvent(QWheelEvent* e) {
    const QPointF p = e->position();
    // Counted in eighths of a degree: one notch of a usual wheel gives 120 or -120, a purely
    // sideways scroll 0.
    const int delta = e->angleDelta().y();
    chranene([&] { prekresli(this, KoleckoGD(px(p.x()), px(p.y()), delta)); });
    e->accept();
}

// ---------------------------------------------------------------- the window

TFormGeometrie::TFormGeometrie(QWidget* parent) : TDialogWindow(parent) {
    // The window deletes itself after closing, so a pointer kept across an event loop needs a
    // guard, as in otevriBodRucne.
    setAttribute(Qt::WA_DeleteOnClose);
    OpenDialog1 = new QFileDialog(this);
    prepareFileDialog(OpenDialog1);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    SaveDialog1 = new QFileDialog(this);
    prepareFileDialog(SaveDialog1);
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);

    // Closed with the main window, which asks this question before it closes anything.
    setCloseQuery(this, [this] {
        // Only a true answer sets smi, so a question that ends in an exception does not count as
        // consent.
        bool smi = false;
        chranene([&] { smi = smiZahoditZmeny(); });
        return smi;
    });

    // FormCreate
    JeForm[JeFormOkno::TFormGeometrie] = true;
    // The order matters at the end: nastavVychoziPohledy fills the record that the line before it
    // resets, and would be undone if called earlier.
    ukonciKresleni();
    Geometrie.Rotace_3D = Geometrie.Posun_XY = Geometrie.Posun_XZ = Geometrie.Posun_YZ = Geometrie.Posun_3D = false;
    EditorGD = EditorGD_Rec{};
    GeometrieGL = GeometrieGL_Rec{};
    nastavVychoziPohledy(GeometrieGL);
}

TFormGeometrie::~TFormGeometrie() {
    // Covers a window destroyed without a close event. After a normal close zavreno_ prevents a
    // second run, which could clear the geometry of an editor opened before this one was deleted.
    if (!zavreno_) FormClose();
}

void TFormGeometrie::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A show event comes each time the window is shown, but the contents are built once. The mark
    // is set before FormShow, so a build that fails or shows the window again is not repeated.
    if (!postaveno_) {
        postaveno_ = true;
        chranene([this] { FormShow(); });
    } else if (!popisek_.isNull()) {
        // Brought forward by its command: the caption keeps naming the editor's file.
        setWindowTitle(popisek_);
    }
}

// Builds the menu bar and the two toolbars as one strip. An action placed in both a menu and a
// toolbar is the same object, so enabling it once in ZmenPanelyHodnoceni changes both places.
void TFormGeometrie::PanelyGeometrie() {
    dok_ = new QWidget(this);
    dok_->setObjectName(QStringLiteral("Dok"));
    dok_->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(dok_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* nabidka = new QMenuBar(dok_);
    nabidka->setObjectName(QStringLiteral("Nabídka"));
    // Keeps the menu inside the strip on platforms such as macOS that would otherwise move it to
    // the system's menu bar.
    nabidka->setNativeMenuBar(false);
    v->addWidget(nabidka);
    auto* radek = new QHBoxLayout;
    radek->setContentsMargins(0, 0, 0, 0);
    radek->setSpacing(2);
    auto* tbNastroje = new QToolBar(QStringLiteral("Nástroje"), dok_);
    auto* tbSoubor = new QToolBar(QStringLiteral("Soubor"), dok_);
    for (QToolBar* t : {tbNastroje, tbSoubor}) {
        t->setObjectName(t->windowTitle());
        t->setToolButtonStyle(Qt::ToolButtonTextOnly);
        radek->addWidget(t);
    }
    radek->addStretch(1);
    v->addLayout(radek);

    struct Polozka {
        Prikaz p;
        const char* text;
        const char* napoveda;
    };
    const Polozka polozky[] = {
        {Novy, "Nový", "Nový soubor"},
        {Otevrit, "Otevřít", "Otevřít soubor"},
        {Ulozit, "Uložit", "Uložit soubor"},
        {UlozitJako, "Uložit jako...", "Uložit soubor jako"},
        {Nahled, "Náhled", "Nahled"},
        {Tisk, "Tisk", "Tisk"},
        {Konec, "Konec", "Konec"},
        {VlozitRovinu, "Vložit rovinnu", "Vložit rovinnu"},
        {VlozitKrivku, "Vložit křivku", "Vložit křivku"},
        {VlozitKruznici, "Vložit kružnici", "Vložit kružnici"},
    };
    // The slot in akce_ comes from the row's Prikaz value, not from its position, so rows may be
    // reordered freely. The actions start disabled until ZmenPanelyHodnoceni decides.
    for (const Polozka& p : polozky) {
        auto* a = new QAction(QString::fromUtf8(p.text), this);
        a->setToolTip(QString::fromUtf8(p.napoveda));
        a->setEnabled(false);
        akce_[p.p] = a;
    }
    soubor_ = nabidka->addMenu(QStringLiteral("Soubor"));
    soubor_->addActions({akce_[Novy], akce_[Otevrit], akce_[Ulozit], akce_[UlozitJako]});
    soubor_->addSeparator();
    soubor_->addActions({akce_[Nahled], akce_[Tisk]});
    soubor_->addSeparator();
    soubor_->addAction(akce_[Konec]);
    nastroje_ = nabidka->addMenu(QStringLiteral("Nástroje"));
    nastroje_->addActions({akce_[VlozitRovinu], akce_[VlozitKrivku], akce_[VlozitKruznici]});
    soubor_->menuAction()->setEnabled(false);
    nastroje_->menuAction()->setEnabled(false);

    tbNastroje->addActions({akce_[VlozitRovinu], akce_[VlozitKrivku], akce_[VlozitKruznici]});
    tbSoubor->addActions({akce_[Novy], akce_[Otevrit], akce_[Ulozit], akce_[UlozitJako]});
    tbSoubor->addSeparator();
    tbSoubor->addActions({akce_[Nahled], akce_[Tisk]});

    // No layout manages the strip, so its size is set by hand; FormShow reads the resulting height
    // to place the panel.
    dok_->setGeometry(0, 0, width(), dok_->sizeHint().height());
    dok_->show();  // built after the window was shown
}

void TFormGeometrie::FormShow() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark));
    setPalette(pal);
    PanelyGeometrie();

    GeometrieGL.InitGL = false;
    panel_ = new TPanelGeometrie(this);
    panel_->setObjectName(QStringLiteral("PanelGeometrie"));
    const int horni = dok_->height();
    // The panel gets the height the strip leaves: 600 with a strip of 60 gives 540. The lower
    // limit of 1 keeps the height positive when the strip is taller than the window.
    panel_->setGeometry(0, horni, width(), std::max(1, height() - horni));
    panel_->show();
    GeometrieGL.InitGL = true;

    // Command actions; "Náhled", "Tisk" and "Vložit křivku" carry none. "Konec" closes
    // the window as its close box does, question about unsaved work included: the
    // editor stays on top, and without a title bar it would be the only way out.
    const auto obsluha = [this](Prikaz p, auto f) {
        // The handler is captured by copy because the connection outlives this call. Running it
        // through chranene gives the commands one common guard.
        connect(akce_[p], &QAction::triggered, this, [f] { chranene(f); });
    };
    obsluha(Novy, [this] { NovyGDClick(); });
    obsluha(Otevrit, [this] { OtevritGDClick(); });
    obsluha(Ulozit, [this] { UlozitGDClick(); });
    obsluha(UlozitJako, [this] { UlozitJakoGDClick(); });
    obsluha(Konec, [this] { close(); });
    obsluha(VlozitRovinu, [] { VlozitObrazec(false); });
    obsluha(VlozitKruznici, [] { VlozitObrazec(true); });

    // Needs the panel's final size, so it follows setGeometry, and it comes before the first
    // drawing.
    spoctiPohledy(GeometrieGL, panel_->width(), panel_->height());
    ZmenPanelyHodnoceni();

    // The first drawing comes a moment after the window is up.
    GeometrieGL.Je_Casovac = true;
    // Naming the window as context cancels the call if the editor is destroyed within the 80 ms.
    // Je_Casovac stays true until that first repaint has been requested.
    QTimer::singleShot(80, this, [this] {
        VytvorGL1();
        GeometrieGL.Je_Casovac = false;
    });
}

// Works out the state from nothing: everything off, then on again what applies. An empty geometry
// leaves new, open and quit; otherwise all actions are enabled. Call it after a command that may
// fill or empty PGD_Data. Before the menus are built soubor_ is null and it stops early.
void TFormGeometrie::ZmenPanelyHodnoceni() {
    for (QAction* a : akce_)
        if (a) a->setEnabled(false);
    if (!soubor_) return;
    nastroje_->menuAction()->setEnabled(false);
    soubor_->menuAction()->setEnabled(true);
    for (Prikaz p : {Novy, Otevrit, Konec}) akce_[p]->setEnabled(true);
    if (PGD_Data.empty()) return;
    nastroje_->menuAction()->setEnabled(true);
    for (Prikaz p : {VlozitRovinu, VlozitKrivku, VlozitKruznici, Ulozit, UlozitJako, Nahled, Tisk})
        akce_[p]->setEnabled(true);
}

// Only schedules a repaint: paintGL runs later from the event loop, and several requests before
// then merge into one. Before the first show there is no panel and nothing is scheduled.
void TFormGeometrie::VytvorGL1() {
    GeometrieGL.InitGL = false;
    if (panel_) panel_->update();
}

// True means the caller may drop the geometry: at once when it is empty or unchanged, otherwise by
// the user's answer.
bool TFormGeometrie::smiZahoditZmeny() {
    if (PGD_Data.empty() || !EditorGD.Zmeneno) return true;
    return ui().question(QStringLiteral("Editor zkoušených částí"),
                         QStringLiteral("Geometrie obsahuje neuložené změny, které budou ztraceny. Pokračovat?"));
}

void TFormGeometrie::nastavPopisek() {
    // The caption is kept as well as set, so that showEvent can put it back.
    popisek_ = kTitulek + SOUB_GD_ED.CeleJmeno;
    setWindowTitle(popisek_);
}

void TFormGeometrie::NovyGDClick() {
    // Asked before anything is touched, so a "no" leaves the geometry, its name and the unsaved
    // mark as they were.
    if (!smiZahoditZmeny()) return;
    Geometrie.Soubor_Editoru = true;
    ZalozGD();
    ukonciKresleni();
    EditorGD.Zmeneno = false;
    // A new geometry has no file yet: "Uložit" asks for one.
    SOUB_GD_ED = SOUB_GD_ED_Rec{};
    nastavPopisek();
    ZmenPanelyHodnoceni();
    VytvorGL1();
}

void TFormGeometrie::OtevritGDClick() {
    // The destructor asks for the repaint, so it happens on each way out: a cancelled dialog, a
    // refused file, a success or an exception from CteGD.
    struct Prekresli {
        TFormGeometrie* f;
        ~Prekresli() { f->VytvorGL1(); }
    } prekresliNaKonci{this};
    if (!smiZahoditZmeny()) return;
    OpenDialog1->setNameFilters(filtrDialogu(kFiltr));
    if (OpenDialog1->exec() != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty()) return;
    // A refused file leaves the geometry and the name it belongs to.
    RestoreOnFailure puvodni(SOUB_GD_ED, Geometrie.Soubor_Editoru);
    nastavJmenoEditoru(OpenDialog1->selectedFiles().constFirst());
    if (!ProverSouborGD()) {
        puvodni.restore();
        ui().message(MessageKind::Warning, QString(), QStringLiteral("Chyba při otvírání souboru geometrie - GD"));
        return;
    }
    // CteGD takes no arguments, so the file name and this flag are set before the call.
    Geometrie.Soubor_Editoru = true;
    CteGD();
    // Reached only when CteGD returned normally. An exception leaves earlier, and the old name and
    // flag come back while the unsaved mark stays as it was.
    puvodni.keep();
    ukonciKresleni();
    EditorGD.Zmeneno = false;
    nastavPopisek();
    ZmenPanelyHodnoceni();
}

void TFormGeometrie::UlozitGDClick() {
    if (PGD_Data.empty()) return;
    // A geometry without a file goes to "save as", which clears the unsaved mark itself when it
    // succeeds.
    if (SOUB_GD_ED.CeleJmeno.isEmpty()) {
        UlozitJakoGDClick();
        return;
    }
    Geometrie.Soubor_Editoru = true;
    // "Ne" to a file changed by another program: still unsaved.
    if (!ZapisujGD()) return;
    EditorGD.Zmeneno = false;
}

void TFormGeometrie::UlozitJakoGDClick() {
    if (PGD_Data.empty()) return;
    SaveDialog1->setNameFilters(filtrDialogu(kFiltr));
    // A geometry not yet tied to a file has no directory, and the dialog then stays where it was.
    if (!SOUB_GD_ED.CeleCesta.isEmpty()) SaveDialog1->setDirectory(SOUB_GD_ED.CeleCesta);
    SaveDialog1->selectFile(SOUB_GD_ED.CeleJmeno);
    if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty()) return;
    const QFileInfo zvoleny(SaveDialog1->selectedFiles().constFirst());
    // The path is rebuilt from the chosen directory and the adjusted name, so "deska" is saved as
    // "deska.GEO" in the same place.
    const QString cesta = zvoleny.dir().filePath(jmenoSouboruGEO(zvoleny.fileName()));
    // The dialog asked about the name chosen; a name that gets ".GEO" here is asked about
    // again when a file of that name exists.
    if (jmenoSouboruGEO(zvoleny.fileName()) != zvoleny.fileName() && !smiPrepsat(cesta)) return;
    // A failed save leaves the name of the file the geometry belongs to.
    RestoreOnFailure puvodni(SOUB_GD_ED);
    nastavJmenoEditoru(cesta);
    Geometrie.Soubor_Editoru = true;
    // A false result or an exception leaves before keep(), so the old file name returns and the
    // geometry still counts as unsaved.
    if (!ZapisujGD()) return;
    puvodni.keep();
    EditorGD.Zmeneno = false;
    nastavPopisek();
}

// Escape repaints only if UkonciObrazec reports that it is needed. Keys not used here go to the
// base class, which leaves them unhandled for others.
void TFormGeometrie::keyPressEvent(QKeyEvent* e) {
    // Only while a figure is being drawn.
    if (Geometrie.Necinny || PGD_Data.empty()) {
        QWidget::keyPressEvent(e);
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        chranene([this] {
            if (UkonciObrazec()) VytvorGL1();
        });
    } else if (e->text() == QStringLiteral("B") || e->text() == QStringLiteral("b")) {
        chranene([this] { otevriBodRucne(); });
    } else {
        QWidget::keyPressEvent(e);
    }
}

void TFormGeometrie::otevriBodRucne() {
    // The cursor is noted before the dialog opens, since reaching its fields moves the mouse. The
    // position is kept in screen coordinates and mapped to the panel when the point arrives: (500,
    // 400) with the panel's corner at (300, 250) gives (200, 150).
    const QPoint kurzor = QCursor::pos();
    Geometrie.Mys_X = kurzor.x();
    Geometrie.Mys_Y = kurzor.y();
    // exec runs its own event loop, in which the editor may be destroyed; the guarded pointer then
    // turns null and the point is dropped.
    QPointer<TFormGeometrie> ja(this);
    TFormGemetrieBodRucne d([ja](Bod3 P) {
        if (!ja || !ja->panel_) return;
        const QPoint p = ja->panel_->mapFromGlobal(QPoint(Geometrie.Mys_X, Geometrie.Mys_Y));
        if (VlozBodRucne(P, p.x(), p.y())) ja->VytvorGL1();
    });
    d.exec();
}

void TFormGeometrie::closeEvent(QCloseEvent* e) {
    bool smi = true;
    // A close already agreed to, as when the main window closes, is not asked about twice; smi
    // then keeps its initial true.
    if (!closeAgreed(this)) chranene([&] { smi = smiZahoditZmeny(); });
    if (!smi) {
        e->ignore();
        return;
    }
    FormClose();
    QWidget::closeEvent(e);
}

// Touches only globals and zavreno_, so the destructor can call it too. Clearing the JeForm entry
// lets registrujGeometrii create a new editor even while this object still waits to be deleted.
void TFormGeometrie::FormClose() {
    zavreno_ = true;
    PGD_Data.clear();
    Geometrie.Soubor_Editoru = false;
    ukonciKresleni();
    EditorGD.Zmeneno = false;
    JeForm[JeFormOkno::TFormGeometrie] = false;
}

void registrujGeometrii() {
    nastavTvurceOkna(Okno::Geometrie, []() -> QWidget* {
        // One editor at a time: a second one would share and empty the same geometry.
        if (JeForm[JeFormOkno::TFormGeometrie])
            if (auto* f = qobject_cast<TFormGeometrie*>(posledniOkno(Okno::Geometrie))) return f;
        // Created without a parent; WA_DeleteOnClose frees it, so the caller does not have to.
        return new TFormGeometrie;
    });
}
