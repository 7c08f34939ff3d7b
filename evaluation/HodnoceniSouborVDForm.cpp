/*
 * Runs the window in which the working records of a results file are browsed, edited, previewed,
 * saved and exported. Rows are built from the single record in PVD_Data, live in table_ while the
 * grid and the detail boxes work on them, and return to PVD_Data when zapisDo saves.
 * Hodnoceni.JeEditVD decides whether the window stands on SOUB_VD, the data set's own results, or
 * on SOUB_VD_ED, a file chosen or started here. After a change of rows, ZmenPanelyHodnoceni sets
 * the general commands and DataSource_DataChange then sets those that depend on the current row.
 * The flag zmeneno_ marks unsaved edits and decides whether closing or opening asks first.
 */
#include "HodnoceniSouborVDForm.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QLocale>
#include <QCloseEvent>
#include <QComboBox>
#include <QScopedValueRollback>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "NahledVD.h"
#include "mainwindow/Form1Unit.h"
#include "mainwindow/JeFormUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "model/SouboryUnit.h"
#include "model/errors.h"
#include "model/numeric.h"
#include "model/ole_date.h"
#include "model/restore_guard.h"
#include "model/stale_copy.h"
#include "model/ui_callbacks.h"
#include "platform/CharacterFilter.h"
#include "platform/CloseQuery.h"
#include "platform/FileDialog.h"
#include "platform/ModalOwner.h"
#include "platform/Nahrady.h"
#include "platform/NumberText.h"
#include "platform/RecordGrid.h"
#include "platform/TextFit.h"

namespace {

constexpr int kSirka = 800;  // the launcher's width
// What the detail panel keeps free right of its widest control.
constexpr int kOkrajPanelu = 4;
const char* const kFiltrOTP = "Soubor výsledků zaměřování (*.OTP)|*.OTP|Všechny soubory (*.*)|*.*";

// A QPointer becomes null by itself when the window is destroyed, so instance() cannot return a
// deleted window.
QPointer<TFormHodnoceniSouborVD> g_okno;

// The texts are UTF-8 and are converted with fromUtf8 where the actions are built.
struct PopisPrikazu {
    const char* menu;
    const char* list;  // null: menu only
    const char* hint;
};
// Indexed by the value of PrikazVD, so the rows must stand in the order of that enum. A command
// inserted in one place and not in the other shifts the texts of those after it.
const std::array<PopisPrikazu, size_t(PrikazVD::Pocet)> kPrikazy = {{
    {"Nový", "Nový", "Nový soubor"},
    {"Otevřít", "Otevřít", "Otevřít soubor"},
    {"Uložit", "Uložit", "Uložit soubor"},
    {"Uložit jako...", "Uložit jako...", "Uložit soubor jako"},
    {"Exportovat do CSV", "Exportovat", "Exportovat"},
    {"Náhled", "Náhled", "Nahled"},
    {"Tisk", "Tisk", "Tisk"},
    {"Konec", nullptr, "Konec"},
    {"Upravit záznam", "Upravit záznam", "Upravit záznam"},
    {"Přidat sken", "Přidat sken", "Přidat sken"},
    {"Odstranit sken", "Odstranit sken", "Odstranit sken"},
    {"Přidat záznam", "Přidat záznam", "Přidat záznam"},
    {"Odstranit záznam", "Odstranit záznam", "Odstranit"},
}};

// Fields without a width of their own get 50 below VD_P_Sken and 60 from it on, so the result
// depends on the order of the field numbers.
int sirkaSloupce(int pole) {
    switch (pole) {
        case VD_Sken: return 70;
        case VD_Takt:
        case VD_Smer: return 40;
        case VD_Sonda:
        case VD_Ax:
        case VD_Ay:
        case VD_Az: return 60;
        case VD_Poznamka: return 500;
        default: return pole < VD_P_Sken ? 50 : 60;
    }
}

// Row colours by takt state: background, text.
std::pair<QColor, QColor> barvyStavu(int stav) {
    // Any state not listed gets two invalid QColors, which stand for no colour chosen here.
    switch (stav) {
        case kStavBezZaznamu: return {QColor(0xFF, 0, 0), QColor(0, 0, 0x80)};
        case kStavNehodnoceno: return {QColor(0, 0, 0x80), QColor(0xFF, 0, 0)};
        case kStavBezIndikaci: return {QColor(0, 0x80, 0), QColor(0xFF, 0xFF, 0)};
        default: return {QColor(), QColor()};
    }
}

// Returns an empty string when the dialog is cancelled, and the commands take that as "do
// nothing".
QString vychoziVyber(const QString& filtr, const QString& nazev, bool ulozit) {
    // Over the active window, owned by none (see placeOver).
    QFileDialog d;
    prepareFileDialog(&d);
    placeOver(&d, QApplication::activeWindow());
    // Overwriting is asked by the command itself, after the name is completed.
    d.setOption(QFileDialog::DontConfirmOverwrite, true);
    d.setAcceptMode(ulozit ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets the user type a name that does not exist yet, while ExistingFile accepts just a
    // file that is there.
    d.setFileMode(ulozit ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    d.setNameFilters(filtrDialogu(filtr));
    if (!nazev.isEmpty()) d.selectFile(nazev);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().constFirst();
}

// A replacement installed in nahrady() answers instead of the dialog. It gets the same three
// arguments and has to keep the same rule: empty means cancelled.
QString vyberSouboru(const QString& filtr, const QString& nazev, bool ulozit) {
    const auto& nahrada = nahrady().souborHodnoceni;
    return nahrada ? nahrada(filtr, nazev, ulozit) : vychoziVyber(filtr, nazev, ulozit);
}

// Folder with its trailing separator, as the file records keep it.
QString slozka(const QFileInfo& fi) {
    // The separator is added just where it is missing: a root folder already ends in one and would
    // otherwise get two.
    QString s = QDir::toNativeSeparators(realFolder(fi.filePath()));
    if (!s.endsWith(QDir::separator())) s += QDir::separator();
    return s;
}

// The limit of a value box: what field `pole` keeps exactly as the box shows it (whole
// millimetres and % up to seven digits, An and Dn with one decimal up to six before it;
// beyond, a single-precision number no longer holds every such value).
double mezPoleVD(int pole) { return poleVD(pole).druh == DruhPole::Desetinne ? 999999.9 : 9999999.0; }

// Tests the name and not the folder, so a remembered folder alone counts as no file. Callers rely
// on the empty result for "not named yet".
QString souborVD() { return SOUB_VD.CeleJmeno.isEmpty() ? QString() : spojCestu(SOUB_VD.CeleCesta, SOUB_VD.CeleJmeno); }
QString souborVDED() {
    return SOUB_VD_ED.CeleJmeno.isEmpty() ? QString() : spojCestu(SOUB_VD_ED.CeleCesta, SOUB_VD_ED.CeleJmeno);
}

}  // namespace

TFormHodnoceniSouborVD* TFormHodnoceniSouborVD::instance() { return g_okno.data(); }

// The order of building matters: vytvorPanely places its panels below the height of the dock made
// by PanelyHodnoceni, and ZmenPanelyHodnoceni asks table_ for its row count, so it has to come
// after both.
TFormHodnoceniSouborVD::TFormHodnoceniSouborVD(QWidget* parent) : TDialogWindow(parent) {
    setObjectName(QStringLiteral("FormHodnoceniSouborVD"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    g_okno = this;
    JeForm[JeFormOkno::TFormHodnoceniSouborVD] = true;
    // Closed with the main window, which asks this question before it closes anything.
    setCloseQuery(this, [this] { return potvrdZahozeni(); });
    Hodnoceni.Zobrazeni = 1;
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark));
    setPalette(pal);
    resize(kSirka, 650);

    PanelyHodnoceni();
    vytvorPanely();

    // A single-shot timer: this start brings one refresh of the preview, 80 ms later, once the
    // event loop runs.
    casovac_ = new QTimer(this);
    casovac_->setSingleShot(true);
    casovac_->setInterval(80);
    connect(casovac_, &QTimer::timeout, this, [this] { ObnovNahled(); });
    casovac_->start();

    ZmenPanelyHodnoceni();
    // Results already loaded when the window opens are the data set's own, hence JeEditVD is false
    // and soubor() gives SOUB_VD. The row last remembered in VyberRadku is selected again.
    if (!PVD_Data.empty()) {
        Hodnoceni.JeEditVD = false;
        NaplnZaznamyVD(Hodnoceni.VyberRadku);
    }
    obnovTitulek();
}

// closeEvent clears the flag too. It is repeated here because a window can be deleted without
// having been closed.
TFormHodnoceniSouborVD::~TFormHodnoceniSouborVD() { JeForm[JeFormOkno::TFormHodnoceniSouborVD] = false; }

// Builds the menu bar and two toolbars at fixed heights, 22 + 2 * 24 = 70 pixels in all, which
// vytvorPanely takes as its top edge. The commands start disabled and are released by
// ZmenPanelyHodnoceni and DataSource_DataChange.
void TFormHodnoceniSouborVD::PanelyHodnoceni() {
    dock_ = new QWidget(this);
    dock_->setObjectName(QStringLiteral("Dock"));
    dock_->setAutoFillBackground(true);
    QPalette pal = dock_->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    dock_->setPalette(pal);
    auto* v = new QVBoxLayout(dock_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    menuBar_ = new QMenuBar(dock_);
    menuBar_->setObjectName(QStringLiteral("Nabídka"));
    menuBar_->setNativeMenuBar(false);
    menuBar_->setFixedHeight(22);
    v->addWidget(menuBar_);
    // One toolbar a row: side by side they would not fit the window's width.
    const char* const nazvyListu[] = {"Nástroje", "Soubor"};
    for (size_t i = 0; i < 2; ++i) {
        auto* t = new QToolBar(QString::fromUtf8(nazvyListu[i]), dock_);
        t->setObjectName(QString::fromUtf8(nazvyListu[i]));
        t->setToolButtonStyle(Qt::ToolButtonTextOnly);
        t->setFixedHeight(24);
        listy_[i] = t;
        v->addWidget(t);
    }
    // The two arrays run in opposite order: submenu_[0] is "Soubor" but listy_[0] is "Nástroje".
    // The code below therefore pairs submenu_[0] with listy_[1] and submenu_[1] with listy_[0].
    submenu_[0] = menuBar_->addMenu(QStringLiteral("Soubor"));
    submenu_[1] = menuBar_->addMenu(QStringLiteral("Nástroje"));
    for (QMenu* m : submenu_) m->setEnabled(false);

    // The menu action carries the behaviour. A toolbar action is a second face of it that just
    // triggers the menu action, so a command is wired in one place. Enabling is not shared, which
    // is why nastavPrikaz sets both.
    auto pridej = [this](PrikazVD p, QMenu* m, QToolBar* t) {
        const PopisPrikazu& d = kPrikazy[size_t(p)];
        QAction* a = m->addAction(QString::fromUtf8(d.menu));
        a->setEnabled(false);
        menuAkce_[size_t(p)] = a;
        connect(a, &QAction::triggered, this, [this, p] {
            switch (p) {
                case PrikazVD::Novy: spust([this] { NovyClick(); }); break;
                case PrikazVD::Otevrit: spust([this] { OtevritClick(); }); break;
                case PrikazVD::Ulozit: spust([this] { UlozitClick(); }); break;
                case PrikazVD::UlozitJako: spust([this] { UlozitJakoClick(); }); break;
                case PrikazVD::Exportovat: spust([this] { ExportCSVClick(); }); break;
                case PrikazVD::Nahled: break;  // no action of its own
                case PrikazVD::Konec: KonecClick(); break;
                default:
                    // Commands without a case above are served by functions other units put into
                    // SlotyHodnoceni. An empty slot makes the command do nothing. The reference to
                    // the slot is good here because spust calls the function before it returns.
                    if (const auto& f = SlotyHodnoceni.Obsluha[size_t(p)]) spust([this, &f] { f(*this); });
                    break;
            }
        });
        if (t && d.list) {
            QAction* b = t->addAction(QString::fromUtf8(d.list));
            b->setToolTip(QString::fromUtf8(d.hint));
            b->setEnabled(false);
            listAkce_[size_t(p)] = b;
            connect(b, &QAction::triggered, a, &QAction::trigger);
        }
    };
    QMenu* soubor = submenu_[0];
    QToolBar* ls = listy_[1];
    pridej(PrikazVD::Novy, soubor, ls);
    pridej(PrikazVD::Otevrit, soubor, ls);
    pridej(PrikazVD::Ulozit, soubor, ls);
    pridej(PrikazVD::UlozitJako, soubor, ls);
    soubor->addSeparator();
    ls->addSeparator();
    pridej(PrikazVD::Exportovat, soubor, ls);
    soubor->addSeparator();
    ls->addSeparator();
    pridej(PrikazVD::Nahled, soubor, ls);
    pridej(PrikazVD::Tisk, soubor, ls);
    soubor->addSeparator();
    pridej(PrikazVD::Konec, soubor, nullptr);
    QMenu* nastroje = submenu_[1];
    QToolBar* ln = listy_[0];
    pridej(PrikazVD::UpravitZaznam, nastroje, ln);
    nastroje->addSeparator();
    ln->addSeparator();
    pridej(PrikazVD::PridatSken, nastroje, ln);
    pridej(PrikazVD::OdstranitSken, nastroje, ln);
    pridej(PrikazVD::PridatZaznam, nastroje, ln);
    pridej(PrikazVD::OdstranitZaznam, nastroje, ln);
    dock_->setGeometry(0, 0, kSirka, 22 + 2 * 24);
}

// Places everything by fixed coordinates. With a width of 800 and a dock of 70, the lower panels
// are 520 and 280 wide; the heights 70 + 350 + 230 give the window's 650, and 200 + 30 on the
// right match the 230 on the left.
void TFormHodnoceniSouborVD::vytvorPanely() {
    const int W = kSirka, H0 = dock_->height();
    const int w65 = num::Round<int>(W * 0.65L), w35 = num::Round<int>(W * 0.35L);
    const QRect mista[] = {{0, H0, W, 350}, {0, H0 + 350, w65, 230}, {w65, H0 + 350, w35, 200},
                           {w65, H0 + 550, w35, 30}};
    const char* const titulky[] = {"Pracovní záznamy", "", "", ""};
    QFont tucne = font();
    tucne.setPointSize(10);
    tucne.setBold(true);
    for (size_t i = 0; i < 4; ++i) {
        auto* p = new QWidget(this);
        p->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        p->setGeometry(mista[i]);
        p->setFont(tucne);
        p->setAutoFillBackground(true);
        panely_[i] = p;
        if (*titulky[i]) {
            auto* l = new QLabel(QString::fromUtf8(titulky[i]), p);
            l->setGeometry(0, 3, p->width(), 18);
            l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        }
    }

    std::vector<TRecordTable::Sloupec> sloupce;
    for (int i = 0; i < kPoliVD; ++i)
        sloupce.push_back({QString::fromUtf8(poleVD(i).jmeno), sirkaSloupce(i),
                           i == VD_Poznamka ? Qt::Alignment(Qt::AlignLeft) : Qt::Alignment(Qt::AlignHCenter)});
    table_ = new TRecordTable(kPoliZaznamu, std::move(sloupce), this);
    // A table row has variable length, whereas textPole wants the fixed array of a record. Copying
    // the shorter of the two lengths keeps a short row from being read past its end.
    table_->text = [](const TRecordTable::Radek& r, int pole) {
        ZaznamVD z;
        std::copy_n(r.begin(), std::min<size_t>(r.size(), z.size()), z.begin());
        // The separator of every other number the program shows.
        return textPole(z, pole, QLocale().decimalPoint());
    };
    table_->barvy = [](const TRecordTable::Radek& r) { return barvyStavu(r.at(VD_P_Stav).toInt()); };

    QWidget* p1 = panely_[0];
    grid_ = new TDBGrid(p1);
    grid_->setObjectName(QStringLiteral("D_Grid"));
    grid_->setGeometry(0, 25, p1->width() - 5, p1->height() - 25);
    QFont f9 = font();
    f9.setPointSize(9);
    f9.setBold(false);
    grid_->setFont(f9);
    QFont f9b = f9;
    f9b.setBold(true);
    grid_->horizontalHeader()->setFont(f9b);
    grid_->setTable(table_);
    grid_->setEnabled(false);

    // Detail panel.
    QWidget* p2 = panely_[1];
    QFont regular = p2->font();
    regular.setBold(false);
    auto label = [p2](const char* t, int x, int y) {
        auto* l = new QLabel(QString::fromUtf8(t), p2);
        l->move(x, y);
    };
    const char* const sloupec1[] = {"Sken:", "Takt:", "Sonda:", "Směr:"};
    const char* const sloupec2[] = {"Ax:", "Ay:", "Az:", "An:"};
    const char* const sloupec3[] = {"dx:", "dy:", "dz:", "Stav:"};
    for (int i = 0; i < 4; ++i) {
        label(sloupec1[i], 20, 20 + 30 * i);
        label(sloupec2[i], 200, 20 + 30 * i);
        label(sloupec3[i], 355, 20 + 30 * i);
    }
    label("Poznámka:", 20, 140);
    // Boxes start disabled. The number boxes are released later through odemkniHodnoty, and the
    // note follows the current row in DataSource_DataChange.
    auto umisti = [&](QLineEdit* e, int pole, int x, int y, int w) {
        e->setObjectName(QStringLiteral("Edit_%1").arg(QString::fromUtf8(poleVD(pole).jmeno)));
        e->setGeometry(x, y, w, 22);
        e->setFont(regular);
        e->setEnabled(false);
    };
    // The row's identity: shown, never edited.
    auto edit = [&](int pole, int x, int y, int w) {
        auto* e = new TDBEdit(table_, pole, p2);
        umisti(e, pole, x, y, w);
        edity_.push_back(e);
    };
    // A value box is the program's number box: a typed number enters the row as a read
    // one does, whole mm or one decimal, within what the file keeps as shown.
    auto cislo = [&](int pole, int x, int y, int w) {
        const bool desetinne = poleVD(pole).druh == DruhPole::Desetinne;
        auto* e = new TDBNumberEdit(table_, pole, desetinne ? 1 : 0, mezPoleVD(pole), p2);
        umisti(e, pole, x, y, w);
        e->prevod = [pole](double v) { return QVariant(hodnotaPoleVD(pole, v)); };
        cisla_.push_back(e);
    };
    const int identita[] = {VD_P_Sken, VD_P_Takt, VD_P_Sonda, VD_P_Smer};
    const int hodnoty[] = {VD_Ax, VD_Ay, VD_Az, VD_An};
    for (int i = 0; i < 4; ++i) edit(identita[i], 75, 15 + 30 * i, 100);
    for (int i = 0; i < 4; ++i) cislo(hodnoty[i], 230, 15 + 30 * i, 100);
    // Three boxes and not four: the fourth place of this column, y = 15 + 30 * 3 = 105, belongs to
    // the state box.
    const int rozmery[] = {VD_dx, VD_dy, VD_dz};
    for (int i = 0; i < 3; ++i) cislo(rozmery[i], 395, 15 + 30 * i, 110);
    stav_ = new QComboBox(p2);
    stav_->setObjectName(QStringLiteral("Stav"));
    stav_->setEditable(true);
    stav_->setGeometry(395, 105, 110, 22);
    stav_->setFont(regular);
    stav_->setEnabled(false);
    // The box shows the longest state whole. The detail panel has no room for it on the
    // right, so the panel takes what it lacks from the preview beside it.
    growToText(stav_, {textStavu(kStavBezZaznamu), textStavu(kStavNehodnoceno), textStavu(kStavBezIndikaci),
                       textStavu(kStavHodnoceno)});
    // QRect::right() is the last pixel inside, hence the + 1. At the starting size 395 + 110 + 4 =
    // 509 fits into 520 and nothing moves. A box grown to 150 would need 549: the detail panel
    // widens by 29, and the two panels on the right start 29 later while keeping their right edge.
    // This must precede the creation of the preview, which copies its panel's width.
    if (const int navic = stav_->geometry().right() + 1 + kOkrajPanelu - p2->width(); navic > 0) {
        p2->resize(p2->width() + navic, p2->height());
        for (size_t i : {size_t(2), size_t(3)}) panely_[i]->setGeometry(panely_[i]->geometry().adjusted(navic, 0, 0, 0));
    }
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so refilling the
    // box in DataSource_DataChange does not arrive here. konecZadaniStavu emits it by hand for a
    // typed state.
    connect(stav_, &QComboBox::activated, this, [this](int i) {
        // One choice at a time: while a choice's question is open, the box still takes a
        // text by another road (an assistive tool), which must not choose under it.
        if (menimStav_ || !SlotyHodnoceni.ZmenaStavu) return;
        const QScopedValueRollback<bool> b(menimStav_, true);
        spust([this, i] { SlotyHodnoceni.ZmenaStavu(*this, i); });
    });
    // A typed text is no new state: the entry ends in one of the listed states.
    stav_->setInsertPolicy(QComboBox::NoInsert);
    if (QLineEdit* l = stav_->lineEdit()) {
        connect(l, &QLineEdit::editingFinished, this, [this] { konecZadaniStavu(); });
        // A text set or inserted while the box has no focus (an assistive tool) ends at once.
        connect(l, &QLineEdit::textChanged, this, [this] {
            if (!plnimStav_ && !stav_->hasFocus()) konecZadaniStavu();
        });
    }
    memo_ = new TDBMemo(table_, VD_Poznamka, p2);
    memo_->setObjectName(QStringLiteral("Poznamka"));
    memo_->setGeometry(95, 135, 410, 80);
    memo_->setFont(regular);
    memo_->setEnabled(false);

    // Preview and its buttons.
    nahled_ = new TNahledVD(panely_[2]);
    nahled_->setObjectName(QStringLiteral("Nahled"));
    nahled_->setGeometry(0, 0, panely_[2]->width(), panely_[2]->height());
    // The three view buttons exclude one another. The fourth is neither checkable nor in the
    // group, so clicking it leaves the checked view as it is.
    auto* skupina = new QButtonGroup(this);
    skupina->setExclusive(true);
    const char* const popisky[] = {"C", "B", "D", "JPG"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(popisky[i]), panely_[3]);
        b->setGeometry(10 + 65 * i, 5, 55, 20);
        b->setEnabled(false);
        if (i < 3) {
            b->setCheckable(true);
            skupina->addButton(b);
        }
        tlacitka_[size_t(i)] = b;
        // The first three buttons send 1, 2 and 3, the values kept in Hodnoceni.Zobrazeni. The
        // last sends 0, which ZobrazeniClick does not store.
        connect(b, &QPushButton::clicked, this, [this, i] { ZobrazeniClick(i < 3 ? i + 1 : 0); });
    }

    // While plni_ is set the rows are being replaced as a whole. The loaders call
    // DataSource_DataChange themselves when they are done, so reacting to the steps in between is
    // needless.
    connect(table_, &TRecordTable::zmena, this, [this] {
        if (!plni_) DataSource_DataChange();
    });
    // Filling the table is no edit by the user and must not raise the question about unsaved
    // changes.
    connect(table_, &TRecordTable::upraveno, this, [this] {
        if (!plni_) zmeneno_ = true;
    });
    // Moving about in the grid by click, wheel or arrow key ends the editing of values, so that
    // boxes opened for one record do not stay open over another.
    auto zamkni = [this] { odemkniHodnoty(false); };
    connect(grid_, &RecordGrid::clicked, this, zamkni);
    connect(grid_, &RecordGrid::wheelTurned, this, zamkni);
    connect(grid_, &RecordGrid::keyPressed, this, [this](int key) {
        if (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down)
            odemkniHodnoty(false);
    });
}

// Settles a text typed into the state box: a listed state is taken as if chosen, anything else is
// put back with a note. It runs when editing finishes, and at once when the text changes without
// focus.
void TFormHodnoceniSouborVD::konecZadaniStavu() {
    QLineEdit* l = stav_->lineEdit();
    // While the list is being refilled, its text changes are not entries, and without a current
    // item there is no stored state to return to.
    if (!l || plnimStav_ || stav_->currentIndex() < 0) return;
    const QString ulozeny = stav_->itemText(stav_->currentIndex());
    const QString t = l->text();
    if (t == ulozeny) return;
    // MatchFixedString compares the whole text without regard to case, and the spaces around it
    // are trimmed first. A listed state typed in small letters with a space after it is therefore
    // still found.
    const int i = stav_->findText(t.trimmed(), Qt::MatchFixedString);
    if (i >= 0) {
        // A listed state, typed: taken as its choice is, and shown as the list names it.
        const bool jiny = i != stav_->currentIndex();
        {
            // Without the blocker, setText would emit textChanged and could call this method again
            // from within itself.
            const QSignalBlocker b(l);
            l->setText(stav_->itemText(i));
            l->setCursorPosition(0);
        }
        if (jiny) {
            // setCurrentIndex alone does not tell the handler of a choice, so activated is emitted
            // after it. The index is set first, so that a renewed call finds text and index in
            // agreement and returns.
            stav_->setCurrentIndex(i);
            emit stav_->activated(i);
        }
        return;
    }
    // No state the row can have: the box shows the stored one again, and says so.
    const QSignalBlocker b(l);
    l->setText(ulozeny);
    l->setCursorPosition(0);
    showRefusalNote(stav_, QStringLiteral("„%1“ není stav záznamu: platí „%2“.").arg(t, ulozeny));
}

QAction* TFormHodnoceniSouborVD::akce(PrikazVD p, bool menu) const {
    return (menu ? menuAkce_ : listAkce_)[size_t(p)];
}

// Looks through the identity boxes first, then the number boxes. The result is null for a field
// shown in neither, such as the note.
QLineEdit* TFormHodnoceniSouborVD::edit(int pole) const {
    for (TDBEdit* e : edity_)
        if (e->pole() == pole) return e;
    return cislo(pole);
}

TDBNumberEdit* TFormHodnoceniSouborVD::cislo(int pole) const {
    for (TDBNumberEdit* e : cisla_)
        if (e->pole() == pole) return e;
    return nullptr;
}

void TFormHodnoceniSouborVD::odemkniHodnoty(bool ano) {
    // An entry under way ends while its box can still store it.
    if (!ano) table_->Post();
    for (TDBNumberEdit* e : cisla_) e->setEnabled(ano);
}

// Returns copies of the rows in table order. Post comes first, so that an entry still being typed
// is part of what is saved or exported.
std::vector<ZaznamVD> TFormHodnoceniSouborVD::zaznamy() const {
    table_->Post();
    std::vector<ZaznamVD> out;
    out.reserve(size_t(table_->RecordCount()));
    for (const TRecordTable::Radek& r : table_->radky()) {
        ZaznamVD z;
        std::copy_n(r.begin(), std::min<size_t>(r.size(), z.size()), z.begin());
        out.push_back(std::move(z));
    }
    return out;
}

void TFormHodnoceniSouborVD::nastavPrikaz(PrikazVD p, bool povolit) {
    // Either action may be missing: "Konec" has no toolbar button.
    if (QAction* a = menuAkce_[size_t(p)]) a->setEnabled(povolit);
    if (QAction* a = listAkce_[size_t(p)]) a->setEnabled(povolit);
}

// Switches everything off and then on again by what is loaded, so no command keeps its state from
// an earlier file. Commands tied to one record stay off until DataSource_DataChange has looked at
// the current row, which is why the loaders call it afterwards.
void TFormHodnoceniSouborVD::ZmenPanelyHodnoceni() {
    for (int i = 0; i < int(PrikazVD::Pocet); ++i) nastavPrikaz(PrikazVD(i), false);
    for (QMenu* m : submenu_) m->setEnabled(false);
    for (QToolBar* t : listy_) t->setEnabled(true);
    submenu_[0]->setEnabled(true);
    nastavPrikaz(PrikazVD::Novy, true);
    nastavPrikaz(PrikazVD::Otevrit, true);
    nastavPrikaz(PrikazVD::Konec, true);
    if (!PVD_Data.empty()) {
        submenu_[1]->setEnabled(true);
        nastavPrikaz(PrikazVD::PridatSken, true);
        nastavPrikaz(PrikazVD::Ulozit, true);
        nastavPrikaz(PrikazVD::UlozitJako, true);
        nastavPrikaz(PrikazVD::Nahled, true);
        nastavPrikaz(PrikazVD::Tisk, true);
        // Needs rows and not just a loaded record: a new file may have none.
        nastavPrikaz(PrikazVD::Exportovat, table_->RecordCount() > 0);
    }
}

// Fits the detail panel and the commands to the current row, by its state from 0 to 4.
void TFormHodnoceniSouborVD::DataSource_DataChange() {
    const TRecordTable::Radek* r = table_->aktualni();
    if (!r) {
        // No record: nothing to edit.
        odemkniHodnoty(false);
        stav_->setEnabled(false);
        memo_->setEnabled(false);
        return;
    }
    const int stav = r->at(VD_P_Stav).toInt();
    if (stav < 0 || stav > 4) return;
    QStringList polozky;
    int vyber = 0;
    // The list offers what the row may become. For states 2 and 3 it holds both, with index 0 or 1
    // selected; state 4 adds itself as index 2. In these lists index i means state i + 2, which is
    // what a handler of ZmenaStavu has to reckon with. States 0 and 1 have a single entry and the
    // box is locked below.
    switch (stav) {
        case 0: polozky << QString(); break;
        case 1: polozky << textStavu(1); break;
        case 2:
        case 3: polozky << textStavu(2) << textStavu(3); vyber = stav == 3 ? 1 : 0; break;
        default: polozky << textStavu(2) << textStavu(3) << textStavu(4); vyber = 2; break;
    }
    // Both guards are needed: blockSignals silences the combo box but not the line edit inside it,
    // whose textChanged would reach konecZadaniStavu while the list is half filled.
    plnimStav_ = true;
    stav_->blockSignals(true);
    stav_->clear();
    stav_->addItems(polozky);
    stav_->setCurrentIndex(vyber);
    // The box is narrow: its text is shown from the start, not scrolled to the end.
    if (stav_->lineEdit()) stav_->lineEdit()->setCursorPosition(0);
    stav_->blockSignals(false);
    plnimStav_ = false;
    stav_->setEnabled(stav >= 2);
    // A separator row's note is empty: the memo shows it so.
    memo_->setEnabled(stav != 0);
    // Only a row in state 4 holds a record that can be edited or removed. Adding a record or
    // removing a scan needs just a row that is no separator.
    nastavPrikaz(PrikazVD::UpravitZaznam, stav == 4);
    nastavPrikaz(PrikazVD::PridatSken, true);
    nastavPrikaz(PrikazVD::OdstranitSken, stav != 0);
    nastavPrikaz(PrikazVD::PridatZaznam, stav != 0);
    nastavPrikaz(PrikazVD::OdstranitZaznam, stav == 4);
    ObnovNahled();
}

// Gathers what the preview draws. A picture is looked up just for an evaluated row that has an
// image link; otherwise the structure stays empty, and passing it on clears the preview.
void TFormHodnoceniSouborVD::ObnovNahled() {
    ObrazNahledu o;
    const TRecordTable::Radek* r = table_->aktualni();
    if (r && r->at(VD_P_Stav).toInt() == kStavHodnoceno && r->at(VD_IMAGE_JE).toBool() && !PVD_Data.empty()) {
        // The count stored in the record and the length of the list can differ, so the index is
        // checked against the smaller: with a count of 5 and 3 images loaded, index 3 is refused.
        const Image_Data_Rec& im = PVD_Data.front().Offset4;
        const int i = r->at(VD_IMAGE_DA).toInt();
        // A link into no image (a damaged file) shows nothing.
        if (i >= 0 && size_t(i) < std::min<size_t>(im.NON_Image, im.ListOfImage.size())) {
            // A pointer into PVD_Data, not a copy of the image. It holds just as long as that
            // record is neither replaced nor released.
            o.obraz = &im.ListOfImage[size_t(i)];
            auto mm = [r](int pole) { return num::Round<int>(r->at(size_t(pole)).toDouble()); };
            o.ax = mm(VD_Ax);
            o.ay = mm(VD_Ay);
            o.az = mm(VD_Az);
            o.x1 = mm(VD_X1);
            o.x2 = mm(VD_X2);
            o.y1 = mm(VD_Y1);
            o.y2 = mm(VD_Y2);
            o.z1 = mm(VD_Z1);
            o.z2 = mm(VD_Z2);
        }
    }
    if (r) {
        for (QPushButton* b : tlacitka_) b->setEnabled(o.obraz != nullptr);
        if (o.obraz) {
            // The clamp keeps the index into tlacitka_ within 0 to 2 whatever the shared setting
            // holds. setChecked does not emit clicked, so this does not run back into
            // ZobrazeniClick.
            const int z = std::clamp<int>(Hodnoceni.Zobrazeni, 1, 3);
            tlacitka_[size_t(z - 1)]->setChecked(true);
        }
    }
    nahled_->nastav(o, std::clamp<int>(Hodnoceni.Zobrazeni, 1, 3));
}

void TFormHodnoceniSouborVD::ZobrazeniClick(int zobrazeni) {
    if (zobrazeni >= 1 && zobrazeni <= 3) Hodnoceni.Zobrazeni = uint8_t(zobrazeni);
    ObnovNahled();
}

// Rebuilds the table from PVD_Data and selects row vyber, counted from 1. Unsaved edits in the
// table are dropped without a question, so callers ask beforehand where that matters.
void TFormHodnoceniSouborVD::NaplnZaznamyVD(int vyber) {
    plni_ = true;
    table_->DisableControls();
    std::vector<TRecordTable::Radek> radky;
    if (!PVD_Data.empty())
        for (const ZaznamVD& z : naplnZaznamyVD(PVD_Data.front())) radky.emplace_back(z.begin(), z.end());
    table_->nastavRadky(std::move(radky));
    const bool maRadky = table_->RecordCount() > 0;
    grid_->setEnabled(maRadky);
    // The check also protects the clamp below, whose upper bound must not fall under 1.
    if (maRadky) {
        // A row number from an earlier, larger file is brought into the table.
        table_->setRecNo(std::clamp(vyber, 1, table_->RecordCount()));
        grid_->setFocus();
    }
    plni_ = false;
    table_->EnableControls();
    // Cleared after the controls are live again, so that nothing signalled by the loading is left
    // standing as an edit.
    zmeneno_ = false;
    ZmenPanelyHodnoceni();
    DataSource_DataChange();
    obnovTitulek();
}

// The path that saving, the title and the comparisons go by. It is empty for a new file that has
// no name yet.
QString TFormHodnoceniSouborVD::soubor() const { return Hodnoceni.JeEditVD ? souborVDED() : souborVD(); }

void TFormHodnoceniSouborVD::obnovTitulek() {
    const QString cesta = soubor();
    setWindowTitle(QStringLiteral("Výsledky zaměřování: ") + (cesta.isEmpty() ? QString() : QFileInfo(cesta).fileName()));
}

bool TFormHodnoceniSouborVD::zobrazujeSoubor(const QString& cesta) const {
    return !PVD_Data.empty() && sameFile(cesta, soubor());
}

// Post comes before the test because it may turn a half-typed entry into a change. With nothing
// unsaved the answer is yes without a question.
bool TFormHodnoceniSouborVD::potvrdPrevzeti() {
    table_->Post();
    if (!zmeneno_) return true;
    return ui().question(QString(),
                         QStringLiteral("Soubor %1 je otevřen v okně výsledků zaměřování a jeho pracovní záznamy nebyly "
                                        "uloženy. Soubor se změní a okno ho načte znovu, neuložené změny budou "
                                        "ztraceny. Pokračovat?")
                             .arg(QFileInfo(soubor()).fileName()));
}

// Replaces the loaded record by v and keeps the user's place. The row number is read before the
// table is refilled; if the new record has fewer rows, NaplnZaznamyVD brings it down to the last.
void TFormHodnoceniSouborVD::prevezmiSoubor(PVDRecord v) {
    const int radek = table_->RecNo();
    PVD_Data.clear();
    PVD_Data.push_back(std::move(v));
    NaplnZaznamyVD(std::max(radek, 1));
}

// Asked before the rows are lost, by opening another file and by closing. True means go on, either
// because nothing is unsaved or because the user agreed.
bool TFormHodnoceniSouborVD::potvrdZahozeni() {
    table_->Post();
    if (!zmeneno_) return true;
    return ui().question(QString(), QStringLiteral("Pracovní záznamy nebyly uloženy. Změny budou ztraceny. Pokračovat?"));
}

// Commands report failure by throwing ProgramError, which ends here as a message. The rest of the
// command is skipped, so a command has to arrange its steps so that stopping midway leaves usable
// state. Exceptions of other types pass through.
void TFormHodnoceniSouborVD::spust(const std::function<void()>& f) {
    try {
        f();
    } catch (const ProgramError& e) {
        ui().message(MessageKind::Error, QString(), e.message());
    }
}

// Starts a new file but carries over the rows now in the table, so none are lost and no question
// is asked.
void TFormHodnoceniSouborVD::NovyClick() {
    std::vector<ZaznamVD> z = zaznamy();
    // An image link is an index into the image list of the old record. That record is replaced
    // below, so the index would have nothing to refer to.
    zrusOdkazyNaObrazy(z);
    Hodnoceni.JeEditVD = true;
    // A new file has no name yet: "Uložit" asks for one rather than overwrite the last file.
    SOUB_VD_ED = SOUB_VD_ED_Rec{};
    PVD_Data.clear();
    PVD_Data.push_back(novyVD(ole::now()));
    plni_ = true;
    table_->DisableControls();
    const int radek = table_->RecNo();
    std::vector<TRecordTable::Radek> radky;
    for (const ZaznamVD& r : z) radky.emplace_back(r.begin(), r.end());
    table_->nastavRadky(std::move(radky));
    // The row count has not changed, so the old number still fits. It is 0 when there was no
    // current row.
    if (radek > 0) table_->setRecNo(radek);
    plni_ = false;
    table_->EnableControls();
    // Carried rows are in no file under the new name yet, so they count as unsaved. An empty table
    // has nothing to lose.
    zmeneno_ = table_->RecordCount() > 0;
    ZmenPanelyHodnoceni();
    DataSource_DataChange();
    obnovTitulek();
}

void TFormHodnoceniSouborVD::OtevritClick() {
    if (!potvrdZahozeni()) return;
    const QString cesta = vyberSouboru(QString::fromUtf8(kFiltrOTP), QString(), false);
    if (cesta.isEmpty()) return;
    // A trial opening that gives a plain warning for an unreadable file. The contents are read
    // afterwards by cteVDSoubor, which takes the path.
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly)) {
        ui().message(MessageKind::Warning, QString(), QStringLiteral("Chyba při otvírání souboru dat - VD"));
        return;
    }
    f.close();
    // Read first: a refused file leaves the window and its file as they were.
    PVDRecord v = cteVDSoubor(cesta);
    const QFileInfo fi(cesta);
    SOUB_VD_ED.CeleCesta = slozka(fi);
    SOUB_VD_ED.CelePripona = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    SOUB_VD_ED.CeleJmeno = fi.fileName();
    Hodnoceni.JeEditVD = true;
    PVD_Data.clear();
    PVD_Data.push_back(std::move(v));
    // The row remembered from the previous file means nothing in this one.
    Hodnoceni.VyberRadku = 1;
    NaplnZaznamyVD(1);
}

// Saves the rows to cesta and makes it the window's file. The names and JeEditVD are set before
// ZapisujVD, which takes no path of its own. If it throws, the guard restores them and zmeneno_
// stays set, so the changes still count as unsaved.
void TFormHodnoceniSouborVD::zapisDo(const QString& cesta) {
    if (PVD_Data.empty()) return;
    // The window's records came from this file: what another program wrote into it since
    // would be lost. "Ne" writes nothing and keeps the window as it is.
    if (!smiPrepsatPrecteny(cesta, PVD_Data.front().Precteno)) return;
    // A write that fails leaves the window on the file and the record it had: the next
    // "Uložit" goes where the last one went, not to the refused name.
    RestoreOnFailure drivejsi(SOUB_VD_ED, Hodnoceni.JeEditVD, PVD_Data.front());
    PVDRecord& v = PVD_Data.front();
    ulozZaznamyVD(zaznamy(), v);
    if (sameFile(cesta, souborVD())) {
        // The data set's own results: the view shows the saved indications.
        Hodnoceni.JeEditVD = false;
    } else {
        const QFileInfo fi(cesta);
        SOUB_VD_ED.CeleCesta = slozka(fi);
        SOUB_VD_ED.CelePripona = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
        SOUB_VD_ED.CeleJmeno = fi.fileName();
        Hodnoceni.JeEditVD = true;
    }
    ZapisujVD();
    // Reached when the write did not throw. From here the new file name stands and the guard no
    // longer restores the old one.
    drivejsi.keep();
    zmeneno_ = false;
    obnovTitulek();
    if (!Hodnoceni.JeEditVD) zavolej(Sluzby.VytvorCasovacGL);
}

// A file without a name, as left by NovyClick, is sent on to "Uložit jako" to get one.
void TFormHodnoceniSouborVD::UlozitClick() {
    const QString cesta = soubor();
    if (cesta.isEmpty()) {
        UlozitJakoClick();
        return;
    }
    zapisDo(cesta);
}

void TFormHodnoceniSouborVD::UlozitJakoClick() {
    if (PVD_Data.empty()) return;
    const QString vybrano = vyberSouboru(QString::fromUtf8(kFiltrOTP), QFileInfo(soubor()).fileName(), true);
    if (vybrano.isEmpty()) return;
    // Only the last extension is replaced; a chosen ".OTP" in any case is kept, so that
    // the file chosen is the file written on a case-sensitive file system too.
    const QFileInfo fi(vybrano);
    // "x.OTP" stays as it is, "x" becomes "x.otp", and "a.b.txt" becomes "a.b.otp", because
    // completeBaseName drops just the last part.
    const QString cesta = QDir(realFolder(vybrano))
                              .filePath(fi.suffix().compare(QStringLiteral("otp"), Qt::CaseInsensitive) == 0
                                            ? fi.fileName()
                                            : fi.completeBaseName() + QStringLiteral(".otp"));
    // Asked about the completed name, which may differ from the one picked in the dialog. Saving
    // onto the window's own file is an ordinary save and needs no such question.
    if (!sameFile(cesta, soubor()) && !smiPrepsat(cesta)) return;
    zapisDo(cesta);
}

void TFormHodnoceniSouborVD::ExportCSVClick() {
    if (table_->RecNo() < 1) return;
    const QString vlastni = soubor();
    const QString nazev =
        vlastni.isEmpty() ? QStringLiteral("Vysledky.TXT") : QFileInfo(vlastni).completeBaseName() + QStringLiteral(".TXT");
    const QString vybrano = vyberSouboru(QStringLiteral("Soubor CVS (*.TXT)|*.TXT|"), nazev, true);
    if (!vybrano.isEmpty()) {
        QString cesta = vybrano;
        // Added just when there is no extension: "list" becomes "list.TXT", while "list.csv" is
        // kept.
        if (QFileInfo(cesta).suffix().isEmpty()) cesta += QStringLiteral(".TXT");
        // Both results files are protected, the one open in the window and the data set's own,
        // because an export would replace them with text.
        if (sameFile(cesta, vlastni) || sameFile(cesta, souborVD())) {
            ui().message(MessageKind::Warning, QString(),
                         QStringLiteral("Do souboru výsledků nelze exportovat. Zvolte jiný soubor."));
        } else if (smiPrepsat(cesta)) {
            exportujCSV(zaznamy(), cesta);
        }
    }
    // The first row is selected again however the export ended, even after a cancelled dialog.
    table_->setRecNo(1);
}

void TFormHodnoceniSouborVD::KonecClick() { close(); }

void TFormHodnoceniSouborVD::closeEvent(QCloseEvent* e) {
    // When the main window has already asked through the close query, the question is not put a
    // second time. A refusal ignores the event and the window stays open with its records.
    if (!closeAgreed(this) && !potvrdZahozeni()) {
        e->ignore();
        return;
    }
    // The preview points into the results record released here.
    nahled_->nastav(ObrazNahledu{}, 1);
    PVD_Data.clear();
    Hodnoceni.JeEditVD = false;
    // Cleared at once, because WA_DeleteOnClose deletes the window later and the service called
    // next would still find it marked as open.
    JeForm[JeFormOkno::TFormHodnoceniSouborVD] = false;
    zavolej(Sluzby.VytvorCasovacGL);
    if (!Komponenty_Plocha.PL_PanelGL_GL.empty() && Komponenty_Plocha.PL_PanelGL_GL.front())
        Komponenty_Plocha.PL_PanelGL_GL.front()->setFocus();
    e->accept();
}

// Gives other units the same file choice, including the replacement from nahrady(), which is
// otherwise local to this unit.
QString vyberSouboruVD(const QString& filtr, const QString& nazev, bool ulozit) {
    return vyberSouboru(filtr, nazev, ulozit);
}

// Keeps to one window: an existing one is brought to the front and the result is null. A non-null
// result is a new window, not yet shown, which deletes itself when closed.
QWidget* vytvorHodnoceniSouborVD() {
    if (TFormHodnoceniSouborVD* w = TFormHodnoceniSouborVD::instance()) {
        w->show();
        w->raise();
        w->activateWindow();
        return nullptr;
    }
    return new TFormHodnoceniSouborVD;
}
