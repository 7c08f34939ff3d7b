#include "VyhodnoceniSumuForm.h"

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QValueAxis>

#include "KorekceSumuForm.h"
#include "KriteriaSumuForm.h"
#include "SouborSUMSumuForm.h"
#include "mainwindow/JeFormUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteSUMUnit.h"
#include "model/SouboryUnit.h"
#include "model/SumPrijemUnit.h"
#include "model/SumVyhodnoceniUnit.h"
#include "model/binary_io.h"
#include "model/errors.h"
#include "model/ui_callbacks.h"
#include "evaluation/export/SestavaUnit.h"
#include "noise/export/ExportSUMUnit.h"
#include "noise/export/TiskSumUnit.h"
#include "platform/CloseQuery.h"
#include "platform/FileDialog.h"
#include "platform/Nahrady.h"

uint16_t Radek_Mrizky = 0;

namespace {
const char* const kFiltrSUM = "Soubor sumu (*.SUM);;Všechny soubory (*)";
const char* const kTitulek = "Vyhodnocení šumového skenu";

QColor barva(BarvaBunky b) {
    switch (b) {
        case BarvaBunky::Cervena: return QColor(255, 0, 0);
        case BarvaBunky::Zelena: return QColor(0, 128, 0);
        case BarvaBunky::Modra: return QColor(166, 202, 240);
        case BarvaBunky::Zadna: break;
    }
    return QColor();
}

SUMRecord* vyhodnoceni() { return SUM_Data.empty() ? nullptr : &SUM_Data.front(); }
int pocetSouboru() { return SUM_Data.empty() ? 0 : int(SUM_Data.front().Data_FileMP.size()); }

QLineSeries* cara(QChart* g, const QColor& c, int sirka) {
    auto* s = new QLineSeries;
    QPen p(c);
    p.setWidth(sirka);
    s->setPen(p);
    g->addSeries(s);
    return s;
}

// Qt keeps one category per distinct label, so two files of the same name would share
// one. Labels are drawn as HTML: an empty comment with the position keeps equal texts
// apart and shows nothing.
QString popisekKategorie(const QString& text, int i) {
    return text.toHtmlEscaped() + QStringLiteral("<!--%1-->").arg(i);
}

// Labels `texty` of the positions 0..n-1 of the bottom axis, put where they can be read
// whole. Qt cuts a label to "..." when it is wider than the axis divided by the number of
// labels (plus one), when it is taller than the axis (at most 0.4 of the chart) or hides
// it when it sticks out of the chart; so only every k-th position is labelled when the
// labels would not fit side by side, and they stand upright when that shows more of
// them whole.
void popiskyOsy(QCategoryAxis* osa, const QStringList& texty, const QSizeF& graf, const QRectF& plocha) {
    const int n = int(texty.size());
    if (n == 0 || plocha.width() <= 0) return;
    // Room Qt keeps around a label (its padding of 4 on both sides, the text's margins)
    // and a little more between two labels.
    constexpr qreal kOkraj = 12;
    const QFontMetricsF fm(osa->labelsFont());
    qreal nejsirsi = 0;
    for (const QString& t : texty) nejsirsi = std::max(nejsirsi, fm.horizontalAdvance(t));
    const qreal jednotka = plocha.width() / n;
    // Positions whose labels, `s` pixels across, are shown whole and apart.
    auto vyber = [&](qreal s) {
        std::vector<int> j;
        const qreal sirka = s + kOkraj;
        const int nejvic = int(graf.width() / sirka) - 1;
        if (nejvic < 1) return j;
        const int krok = std::max((n + nejvic - 1) / nejvic, int(std::ceil(sirka / jednotka)));
        for (int i = 0; i < n; ++i) {
            const qreal x = plocha.left() + (i + 0.5) * jednotka;
            if (x - sirka / 2 < 0 || x + sirka / 2 > graf.width()) continue;
            if (!j.empty() && i - j.back() < krok) continue;
            j.push_back(i);
        }
        return j;
    };
    const std::vector<int> lezato = vyber(nejsirsi), nastojato = vyber(fm.height());
    const bool celeNastojato = nejsirsi + kOkraj <= 0.4 * graf.height() - 4;
    const bool svisle = lezato.empty() || (celeNastojato && nastojato.size() > lezato.size());
    const std::vector<int>& j = svisle ? nastojato : lezato;
    QStringList kategorie;
    for (int i : j) kategorie << popisekKategorie(texty[i], i);
    const int uhel = svisle ? -90 : 0;
    if (osa->labelsAngle() == uhel && osa->categoriesLabels() == kategorie) return;
    for (const QString& k : osa->categoriesLabels()) osa->remove(k);
    osa->setLabelsAngle(uhel);
    for (size_t i = 0; i < j.size(); ++i) osa->append(kategorie[qsizetype(i)], j[i]);
}

// The axes' numbers with the separator of the program's locale, as every other number it
// shows (Qt's charts write them with a point otherwise), and without group separators.
void cislaJakoProgram(QChart* g) {
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    g->setLocale(l);
    g->setLocalizeNumbers(true);
}

// The bottom axis of a chart with one position per label of `texty` (a file, or a bar),
// labelled again whenever the plot area changes (the vertical axes and the window's
// chart choice decide its width).
QCategoryAxis* osaPopisku(QChartView* v, const QStringList& texty) {
    QChart* g = v->chart();
    auto* osa = new QCategoryAxis;
    osa->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    osa->setStartValue(-0.5);
    osa->setRange(-0.5, texty.size() - 0.5);
    // Until the chart is laid out: its size, less the usual room of the vertical axes.
    popiskyOsy(osa, texty, v->size(), QRectF(60, 0, v->width() - 120, v->height()));
    g->addAxis(osa, Qt::AlignBottom);
    // Queued: the labels are not changed in the middle of the chart's own layout.
    QObject::connect(
        g, &QChart::plotAreaChanged, osa,
        [osa, g, texty](const QRectF& r) { popiskyOsy(osa, texty, g->size(), r); }, Qt::QueuedConnection);
    return osa;
}

}  // namespace

namespace {

// How the window asks for a file name (filter, save or open): the dialog, or what a test
// put in its place. An empty answer is a cancel.
QString vyberSouboru(QWidget* w, const QString& filtr, bool ulozit, const QString& navrh) {
    if (const auto& nahrada = nahrady().souborSumu) return nahrada(w, filtr, ulozit, navrh);
    QFileDialog d(w, QString(), navrh, filtr);
    prepareFileDialog(&d);
    d.setAcceptMode(ulozit ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(ulozit ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The commands complete the name (extension, case) and ask about the file they
    // will really write, so the dialog does not ask about the name as typed.
    d.setOption(QFileDialog::DontConfirmOverwrite, true);
    return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().constFirst() : QString();
}

}  // namespace

TFormVyhodnoceniSumu::TFormVyhodnoceniSumu() {
    setAttribute(Qt::WA_DeleteOnClose, false);
    JeForm[JeFormOkno::TFormVyhodnoceniSumu] = true;
    setWindowTitle(QString::fromUtf8(kTitulek));
    // Closed with the main window, which asks this question before it closes anything.
    setCloseQuery(this, [this] {
        bool smi = false;
        chranene([&] { smi = smiZahoditZmeny(); });
        return smi;
    });
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button).darker(115));
    setPalette(pal);

    Znacky = {1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0};
    VytvorNabidku();

    auto* pa1 = new QWidget(this);
    pa1->setGeometry(5, 55, 735, 485);
    for (int i = 0; i < 2; ++i) {
        gbox_[size_t(i)] = new QGroupBox(pa1);
        gbox_[size_t(i)]->setGeometry(10, i == 0 ? 10 : 200, 715, i == 0 ? 180 : 270);
    }
    QFont f8 = font();
    f8.setPointSize(8);
    for (int i = 0; i < 2; ++i) {
        auto* l = new QListWidget(gbox_[0]);
        l->setGeometry(i == 0 ? 10 : 190, 10, i == 0 ? 170 : 70, i == 0 ? 130 : 160);
        l->setFont(f8);
        l->setEnabled(false);
        // No label stands by the lists or the grid: what each holds names it.
        l->setAccessibleName(i == 0 ? QStringLiteral("Soubory skenů") : QStringLiteral("Takty"));
        lbox_[size_t(i)] = l;
    }
    // A move with the keys selects as a click does; the window's own fills block these.
    connect(lbox_[0], &QListWidget::currentRowChanged, this, [this] { chranene([this] { SouboryClick(); }); });
    connect(lbox_[1], &QListWidget::currentRowChanged, this, [this] { chranene([this] { TaktyClick(); }); });
    const char* texty[4] = {"Přidat", "Odebrat", "+", "-"};
    const int x[4] = {10, 130, 65, 98}, w[4] = {50, 50, 28, 28};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(texty[i]), gbox_[0]);
        b->setGeometry(x[i], 145, w[i], 25);
        b->setFont(f8);
        b->setEnabled(false);
        bu_[size_t(i)] = b;
    }
    connect(bu_[0], &QPushButton::clicked, this, [this] { chranene([this] { PridejSoubor(); }); });
    connect(bu_[1], &QPushButton::clicked, this, [this] { chranene([this] { OdebratClick(); }); });
    connect(bu_[2], &QPushButton::clicked, this, [this] { chranene([this] { PosunDoluClick(); }); });
    connect(bu_[3], &QPushButton::clicked, this, [this] { chranene([this] { PosunNahoruClick(); }); });

    // The header row stands for the grid's fixed row; file j is row j.
    sg1_ = new QTableWidget(1, 5, gbox_[0]);
    sg1_->setGeometry(270, 10, 435, 160);
    QFont f7 = font();
    f7.setPointSize(7);
    f7.setBold(true);
    sg1_->setFont(f7);
    sg1_->horizontalHeader()->setFont(f7);
    sg1_->horizontalHeader()->setFixedHeight(28);
    sg1_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    sg1_->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: yellow; }"));
    sg1_->verticalHeader()->hide();
    sg1_->verticalHeader()->setDefaultSectionSize(16);
    sg1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg1_->setSelectionMode(QAbstractItemView::SingleSelection);
    sg1_->setWordWrap(true);
    const int sirky[5] = {90, 80, 80, 80, 70};
    for (int c = 0; c < 5; ++c) sg1_->setColumnWidth(c, sirky[c]);
    sg1_->setEnabled(false);
    sg1_->setAccessibleName(QStringLiteral("Výsledky"));
    // Selecting a cell selects its file's row.
    connect(sg1_, &QTableWidget::currentCellChanged, this, [this](int r, int c) {
        if (r < 0) return;
        Radek_Mrizky = uint16_t(r);
        if (c != 0) sg1_->setCurrentCell(r, 0);
    });
    connect(sg1_, &QTableWidget::cellDoubleClicked, this, [this] { chranene([this] { KorekceClick(); }); });

    for (int i = 0; i < 2; ++i) {
        auto* g = new QChart;
        g->legend()->hide();
        g->setMargins(QMargins(1, 1, 1, 1));
        g->setBackgroundRoundness(0);
        auto* v = new QChartView(g, gbox_[1]);
        v->setRenderHint(QPainter::Antialiasing);
        v->setGeometry(i == 0 ? 10 : 370, 10, i == 0 ? 350 : 340, 250);
        v->hide();
        v->setEnabled(false);
        graf_[size_t(i)] = v;
    }
    vymazZobrazeni();
    StavNabidky();
}

TFormVyhodnoceniSumu::~TFormVyhodnoceniSumu() { JeForm[JeFormOkno::TFormVyhodnoceniSumu] = false; }

void TFormVyhodnoceniSumu::closeEvent(QCloseEvent* e) {
    bool smi = true;
    if (!closeAgreed(this)) chranene([&] { smi = smiZahoditZmeny(); });
    if (!smi) {
        e->ignore();
        return;
    }
    JeForm[JeFormOkno::TFormVyhodnoceniSumu] = false;
    e->accept();
}

void TFormVyhodnoceniSumu::showEvent(QShowEvent* e) {
    TDialogWindow::showEvent(e);
    // Brought forward by its command: the caption keeps naming the window's file.
    if (!titulek_.isEmpty()) setWindowTitle(titulek_);
}

bool TFormVyhodnoceniSumu::neulozeneZmeny() const {
    if (!Znacky[7] || SUM_Data.empty()) return false;
    try {
        return zapisSUMData(SUM_Data.front()) != ulozene_;
    } catch (const ProgramError&) {
        // What cannot be written cannot be on disk either.
        return true;
    }
}

bool TFormVyhodnoceniSumu::smiZahoditZmeny() {
    if (!neulozeneZmeny()) return true;
    return ui().question(QString::fromUtf8(kTitulek),
                         QStringLiteral("Vyhodnocení šumu obsahuje neuložené změny, které budou ztraceny. Pokračovat?"));
}

void TFormVyhodnoceniSumu::zapamatujUlozene() {
    ulozene_.clear();
    if (!SUM_Data.empty()) ulozene_ = zapisSUMData(SUM_Data.front());
}

// ---- menus ----

void TFormVyhodnoceniSumu::VytvorNabidku() {
    auto* dok = new QWidget(this);
    dok->setGeometry(0, 0, 750, 52);
    for (int i = 0; i < 2; ++i) {
        lisa_[i] = new QToolBar(i == 0 ? QStringLiteral("Nabídka") : QStringLiteral("Soubor"), dok);
        lisa_[i]->setToolButtonStyle(Qt::ToolButtonTextOnly);
        lisa_[i]->setGeometry(0, i * 26, 750, 26);
    }
    const char* nazvy[4] = {"Soubor", "Nastavení", "Graf", "Nastavení grafu průměrů"};
    for (int i = 0; i < 4; ++i) menu_[size_t(i)] = new QMenu(QString::fromUtf8(nazvy[i]), this);
    auto pridej = [this](QMenu* m, const char* t, std::function<void()> f) {
        QAction* a = m->addAction(QString::fromUtf8(t));
        connect(a, &QAction::triggered, this, [f] { chranene(f); });
        return a;
    };
    QMenu* s = menu_[0];
    pridej(s, "Nový", [this] { NovySouborClick(); });
    pridej(s, "Otevřít", [this] { OtevritSouborClick(); });
    pridej(s, "Uložit", [this] { UlozitSouborClick(); });
    s->addSeparator();
    pridej(s, "Data Souboru SUM", [this] { SouborSUMClick(); });
    s->addSeparator();
    pridej(s, "Náhled", [this] { NahledClick(); });
    pridej(s, "Tisk", [this] { TiskClick(); });
    s->addSeparator();
    pridej(s, "Konec", [this] { close(); });
    pridej(menu_[1], "Kritéria", [this] { KriteriaClick(); });
    pridej(menu_[1], "Korekce průměrů", [this] { KorekceClick(); });
    const char* zn[7] = {"Graf průměrů a záznamů", "Graf průměrů", "Graf záznamů", "Amplituda v dB",
                         "Amplituda", "Počet záznamů", "Amplituda - Počet záznamů"};
    // "Amplituda v dB" first, then the chart choice, then the averages submenu.
    auto znacka = [&](QMenu* m, int i) {
        z_[size_t(i)] = pridej(m, zn[i], [this, i] { ZnackaClick(i + 1); });
        z_[size_t(i)]->setCheckable(true);
    };
    znacka(menu_[2], 3);
    menu_[2]->addSeparator();
    for (int i = 0; i < 3; ++i) znacka(menu_[2], i);
    menu_[2]->addSeparator();
    menu_[2]->addMenu(menu_[3]);
    for (int i = 4; i < 7; ++i) znacka(menu_[3], i);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(lisa_[0]);
        b->setText(menu_[size_t(i)]->title());
        b->setMenu(menu_[size_t(i)]);
        b->setPopupMode(QToolButton::InstantPopup);
        lisa_[0]->addWidget(b);
        hlavniMenu_[size_t(i)] = b;
    }
    struct T {
        const char* text;
        const char* tip;
        void (TFormVyhodnoceniSumu::*f)();
    };
    const T tl[6] = {{"Nový", "Nový soubor", &TFormVyhodnoceniSumu::NovySouborClick},
                     {"Otevřít", "Otevřít soubor", &TFormVyhodnoceniSumu::OtevritSouborClick},
                     {"Uložit", "Uložit soubor", &TFormVyhodnoceniSumu::UlozitSouborClick},
                     {"Soubor SUM", "Data v souboru SUM", &TFormVyhodnoceniSumu::SouborSUMClick},
                     {"Náhled", "Nahled", &TFormVyhodnoceniSumu::NahledClick},
                     {"Tisk", "Tisk", &TFormVyhodnoceniSumu::TiskClick}};
    for (int i = 0; i < 6; ++i) {
        if (i == 3) lisa_[1]->addSeparator();
        QAction* a = lisa_[1]->addAction(QString::fromUtf8(tl[i].text));
        a->setToolTip(QString::fromUtf8(tl[i].tip));
        auto fn = tl[i].f;
        connect(a, &QAction::triggered, this, [this, fn] { chranene([this, fn] { (this->*fn)(); }); });
    }
}

QAction* TFormVyhodnoceniSumu::polozka(const QString& text) const {
    for (QMenu* m : menu_)
        for (QAction* a : m->actions())
            if (a->text() == text) return a;
    return nullptr;
}

QAction* TFormVyhodnoceniSumu::tlacitkoLisy(const QString& text) const {
    for (QAction* a : lisa_[1]->actions())
        if (a->text() == text) return a;
    return nullptr;
}

void TFormVyhodnoceniSumu::StavNabidky() {
    const bool otevreno = Znacky[7] != 0, data = Znacky[8] != 0;
    for (const char* t : {"Uložit", "Data Souboru SUM", "Náhled", "Tisk"}) polozka(QString::fromUtf8(t))->setEnabled(otevreno);
    for (const char* t : {"Uložit", "Soubor SUM", "Náhled", "Tisk"}) tlacitkoLisy(QString::fromUtf8(t))->setEnabled(otevreno);
    hlavniMenu_[1]->setEnabled(data);
    menu_[1]->setEnabled(data);
    hlavniMenu_[2]->setEnabled(data);
    menu_[2]->setEnabled(data);
    for (QAction* a : menu_[1]->actions()) a->setEnabled(data);
    const int bajt[7] = {0, 1, 2, 3, 4, 5, 6};
    if (data) Znacky[9] = Znacky[2] ? 0 : 1;
    for (int i = 0; i < 4; ++i) {
        z_[size_t(i)]->setEnabled(data);
        z_[size_t(i)]->setChecked(Znacky[size_t(bajt[i])] != 0);
    }
    const bool prumery = data && Znacky[9];
    menu_[3]->setEnabled(prumery);
    menu_[3]->menuAction()->setEnabled(prumery);
    for (int i = 4; i < 7; ++i) {
        z_[size_t(i)]->setEnabled(prumery);
        z_[size_t(i)]->setChecked(Znacky[size_t(i)] != 0);
    }
}

// ---- display ----

void TFormVyhodnoceniSumu::rozvrhGrafu() {
    QChartView* a = graf_[0];
    QChartView* z = graf_[1];
    if (Znacky[1]) {
        a->setGeometry(10, 10, 695, 250);
        a->show();
        z->setGeometry(370, 10, 0, 250);
        z->hide();
    } else if (Znacky[2]) {
        a->setGeometry(10, 10, 0, 250);
        a->hide();
        z->setGeometry(10, 10, 695, 250);
        z->show();
    } else {
        a->setGeometry(10, 10, 350, 250);
        a->show();
        z->setGeometry(370, 10, 340, 250);
        z->show();
    }
}

void TFormVyhodnoceniSumu::vymazZobrazeni() {
    const QSignalBlocker b0(lbox_[0]), b1(lbox_[1]);
    lbox_[0]->clear();
    lbox_[1]->clear();
    zobrazenyTakt_ = -1;
    sg1_->clear();
    sg1_->setRowCount(1);
    sg1_->setColumnCount(5);
    QStringList h;
    for (int c = 0; c < 5; ++c) h << hlavickaMrizky(c, dB());
    sg1_->setHorizontalHeaderLabels(h);
    for (QChartView* v : graf_) {
        QChart* g = v->chart();
        g->removeAllSeries();
        for (QAbstractAxis* o : g->axes()) {
            g->removeAxis(o);
            delete o;
        }
    }
}

void TFormVyhodnoceniSumu::stavTlacitek(int f) {
    const int n = pocetSouboru();
    if (n <= 1) {
        bu_[0]->setEnabled(true);
        bu_[1]->setEnabled(true);
        bu_[2]->setEnabled(false);
        bu_[3]->setEnabled(false);
        return;
    }
    if (f < 0) return;
    bu_[1]->setEnabled(true);
    bu_[2]->setEnabled(f < n - 1);
    bu_[3]->setEnabled(f > 0);
}

void TFormVyhodnoceniSumu::NaplnKomponenty(int soubor, int takt) {
    SUMRecord* s = vyhodnoceni();
    if (!s) return;
    const uint16_t radek = Radek_Mrizky;
    rozvrhGrafu();
    vymazZobrazeni();
    const QSignalBlocker b0(lbox_[0]), b1(lbox_[1]);
    for (const Data_FileMP_Rec& f : s->Data_FileMP)
        lbox_[0]->addItem(QStringLiteral("%1  (%2 kB)").arg(f.neme_FileMP).arg(std::nearbyint(f.size_FileMP / 1000.0)));
    const int n = int(s->Data_FileMP.size());
    soubor = n == 0 ? -1 : std::clamp(soubor, 0, n - 1);
    lbox_[0]->setCurrentRow(soubor);
    stavTlacitek(soubor);
    for (int t = 0; t < s->num_chanel; ++t) lbox_[1]->addItem(QStringLiteral("%1. Takt").arg(t + 1));
    lbox_[1]->setCurrentRow(s->num_chanel == 0 ? -1 : std::clamp(takt, 0, s->num_chanel - 1));
    sg1_->setRowCount(std::max(n, 1));
    naplnTakt();
    Radek_Mrizky = radek;
    if (n > 0) sg1_->setCurrentCell(std::clamp<int>(Radek_Mrizky, 0, n - 1), 0);
}

int TFormVyhodnoceniSumu::vybranySoubor() const { return std::max(0, sg1_->currentRow()); }
int TFormVyhodnoceniSumu::vybranyTakt() const { return zobrazenyTakt_; }

void TFormVyhodnoceniSumu::naplnTakt() {
    const SUMRecord* s = vyhodnoceni();
    const int t = lbox_[1]->currentRow();
    if (!s || t < 0) return;
    zobrazenyTakt_ = t;
    QStringList h;
    for (int c = 0; c < 5; ++c) h << hlavickaMrizky(c, dB());
    sg1_->setHorizontalHeaderLabels(h);
    for (int f = 0; f < int(s->Data_FileMP.size()); ++f)
        for (int c = 0; c < 5; ++c) {
            auto* it = new QTableWidgetItem(textBunky(*s, t, f, c, dB()));
            it->setTextAlignment(Qt::AlignCenter);
            const QColor b = barva(barvaBunky(*s, t, f, c, dB()));
            if (b.isValid()) it->setBackground(b);
            sg1_->setItem(f, c, it);
        }
    vyplnGrafy(t);
}

void TFormVyhodnoceniSumu::vyplnGrafy(int t) {
    const SUMRecord& s = *vyhodnoceni();
    const int n = int(s.Data_FileMP.size());
    if (n == 0) return;
    const bool d = dB();
    const MezeGrafu m = mezeGrafu(s, t, d);
    QStringList jmena;
    for (const auto& f : s.Data_FileMP) jmena << f.neme_FileMP;
    auto A = [&](int j) {
        const auto& k = s.Data_FileMP[size_t(j)].Stat_chanel[size_t(t)];
        return double(d ? k.Average_Amplitud_Deci : k.Average_Amplitud_Proc);
    };
    auto C = [&](int j) { return double(s.Data_FileMP[size_t(j)].Stat_chanel[size_t(t)].Suma_Peak_chanel); };

    // Averages chart: files along the bottom axis by their index, one category each.
    QChart* g = graf_[0]->chart();
    cislaJakoProgram(g);
    QCategoryAxis* osaX = osaPopisku(graf_[0], jmena);
    const bool amplitudy = Znacky[4] || Znacky[6], zaznamy = Znacky[5] || Znacky[6];
    // Each shown quantity has its own visible axis: the counts on the right beside the
    // amplitudes, on the left when they are shown alone.
    if (zaznamy) {
        auto* osaC = new QValueAxis;
        osaC->setRange(0, std::max(m.c, 1.0));
        osaC->setTitleText(QStringLiteral("Počet záznamů"));
        g->addAxis(osaC, amplitudy ? Qt::AlignRight : Qt::AlignLeft);
        auto* sloupce = new QBarSeries;
        auto* set = new QBarSet(QString());
        set->setColor(QColor(255, 0, 0));
        for (int j = 0; j < n; ++j) *set << C(j);
        sloupce->append(set);
        sloupce->setBarWidth(0.2);
        g->addSeries(sloupce);
        sloupce->attachAxis(osaX);
        sloupce->attachAxis(osaC);
        QLineSeries* r[4] = {cara(g, Qt::black, 0), cara(g, Qt::black, 0), cara(g, QColor(0, 128, 0), 1),
                             cara(g, QColor(0, 128, 0), 1)};
        const double c0 = C(0);
        for (int j = 0; j < n; ++j) {
            r[0]->append(j, 0);
            r[1]->append(j, m.c);
            if (s.p_kr_zaz) {
                r[2]->append(j, c0 + c0 * s.kr_zazn / 100);
                r[3]->append(j, c0 - c0 * s.kr_zazn / 100);
            }
        }
        for (QLineSeries* x : r) {
            x->attachAxis(osaX);
            x->attachAxis(osaC);
        }
    }
    if (amplitudy) {
        auto* osaA = new QValueAxis;
        osaA->setRange(m.a, m.b);
        osaA->setTitleText(d ? QStringLiteral("dB") : QStringLiteral("%"));
        g->addAxis(osaA, Qt::AlignLeft);
        QLineSeries* a = cara(g, QColor(0, 0, 255), 3);
        QLineSeries* r[4] = {cara(g, Qt::black, 0), cara(g, Qt::black, 0), cara(g, QColor(255, 0, 0), 1),
                             cara(g, QColor(255, 0, 0), 1)};
        const double k = d ? s.kr_deci : s.kr_proc;
        for (int j = 0; j < n; ++j) {
            a->append(j, A(j));
            r[0]->append(j, m.a);
            r[1]->append(j, m.b);
            if (s.p_kr_zes) {
                r[2]->append(j, A(0) + k);
                r[3]->append(j, A(0) - k);
            }
        }
        a->setPointsVisible(true);
        a->attachAxis(osaX);
        a->attachAxis(osaA);
        for (QLineSeries* x : r) {
            x->attachAxis(osaX);
            x->attachAxis(osaA);
        }
    }
    // Every file has its position, also where a series has no point.
    osaX->setRange(-0.5, n - 0.5);

    // Records chart: each file's non-empty classes, side by side by their order. A
    // position is labelled with the class of the first file that has a bar there.
    QChart* z = graf_[1]->chart();
    cislaJakoProgram(z);
    auto* sloupce = new QBarSeries;
    QStringList popisky;
    double vyska = 1;
    for (int j = 0; j < n; ++j) {
        auto* set = new QBarSet(jmena[j]);
        const auto& tr = s.Data_FileMP[size_t(j)].Stat_chanel[size_t(t)].Stat_amplitude;
        int i = 0;
        for (int cls = 1; cls <= 100; ++cls)
            for (const Stat_amplitude_Rec& a : tr) {
                if (a.Amplitude != cls) continue;
                *set << double(a.Suma_Peak_Amplitude);
                vyska = std::max(vyska, double(a.Suma_Peak_Amplitude));
                const QString p = d ? cisloText(Urovne.dB[size_t(cls - 1)], 1) : QString::number(cls);
                if (i >= popisky.size()) popisky << p;
                ++i;
            }
        sloupce->append(set);
    }
    sloupce->setBarWidth(0.8);
    z->addSeries(sloupce);
    QCategoryAxis* osaT = osaPopisku(graf_[1], popisky.isEmpty() ? QStringList{QString()} : popisky);
    auto* osaP = new QValueAxis;
    osaP->setRange(0, vyska * 1.1);
    osaP->setTitleText(QStringLiteral("Počet záznamů"));
    osaP->setLabelFormat(QStringLiteral("%d"));
    z->addAxis(osaP, Qt::AlignLeft);
    sloupce->attachAxis(osaT);
    sloupce->attachAxis(osaP);
    osaT->setRange(-0.5, std::max<qsizetype>(popisky.size(), 1) - 0.5);
}

void TFormVyhodnoceniSumu::prazdneVyhodnoceni() {
    Znacky[8] = 0;
    StavNabidky();
    graf_[0]->setGeometry(10, 10, 350, 250);
    graf_[0]->hide();
    graf_[1]->setGeometry(370, 10, 340, 250);
    graf_[1]->hide();
    vymazZobrazeni();
    sg1_->setEnabled(false);
    bu_[0]->setEnabled(true);
    for (int i = 1; i < 4; ++i) bu_[size_t(i)]->setEnabled(false);
}

// ---- file commands ----

void TFormVyhodnoceniSumu::cestaSUM(const QString& cesta) {
    const QFileInfo fi(cesta);
    SOUB_SU.CeleCesta = realFolder(cesta) + QLatin1Char('/');
    SOUB_SU.CeleJmeno = fi.fileName();
    SOUB_SU.CelePripona = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    titulek_ = QString::fromUtf8(kTitulek) + QStringLiteral(": ") + SOUB_SU.CeleJmeno;
    setWindowTitle(titulek_);
}

void TFormVyhodnoceniSumu::NovySouborClick() {
    if (!smiZahoditZmeny()) return;
    const QString c = vyberSouboru(this, QString::fromUtf8(kFiltrSUM), true, SOUB_SU.CeleCesta);
    if (c.isEmpty()) return;
    QFileInfo fi(c);
    QString jmeno = fi.fileName();
    // Any other extension becomes .SUM, cut at the name's first dot.
    if (!jmeno.endsWith(QStringLiteral(".SUM"))) {
        const int tecka = jmeno.indexOf(QLatin1Char('.'));
        jmeno = (tecka < 0 ? jmeno : jmeno.left(tecka)) + QStringLiteral(".SUM");
    }
    const QString cesta = realFolder(c) + QLatin1Char('/') + jmeno;
    // The file written may not be the name typed (kontrola.sum becomes kontrola.SUM).
    if (!smiPrepsat(cesta)) return;
    // A file that cannot be written leaves the window, its evaluation and its name.
    NovySUM(cesta);
    zapamatujUlozene();
    cestaSUM(cesta);
    rozvrhGrafu();
    vymazZobrazeni();
    for (QListWidget* l : lbox_) l->setEnabled(true);
    bu_[0]->setEnabled(true);
    for (int i = 1; i < 4; ++i) bu_[size_t(i)]->setEnabled(false);
    for (QChartView* g : graf_) g->setEnabled(true);
    sg1_->setEnabled(false);
    Znacky[7] = 1;
    Znacky[8] = 0;
    StavNabidky();
}

void TFormVyhodnoceniSumu::OtevritSouborClick() {
    if (!smiZahoditZmeny()) return;
    const QString c = vyberSouboru(this, QString::fromUtf8(kFiltrSUM), false, SOUB_SU.CeleCesta);
    if (c.isEmpty()) return;
    // Read first: a refused file leaves the window with the evaluation, the name and the
    // caption it had, so "Uložit" never writes over the file that was refused.
    CteSUM(c);
    zapamatujUlozene();
    vymazZobrazeni();
    cestaSUM(c);
    rozvrhGrafu();
    for (QListWidget* l : lbox_) l->setEnabled(true);
    bu_[0]->setEnabled(true);
    for (int i = 1; i < 4; ++i) bu_[size_t(i)]->setEnabled(false);
    sg1_->setEnabled(pocetSouboru() > 0);
    for (QChartView* g : graf_) g->setEnabled(true);
    Znacky[7] = 1;
    Znacky[8] = pocetSouboru() > 0;
    if (Znacky[8]) NaplnKomponenty(0, 0);
    StavNabidky();
}

void TFormVyhodnoceniSumu::UlozitSouborClick() {
    if (SOUB_SU.CeleJmeno.isEmpty() || SUM_Data.empty()) {
        NovySouborClick();
        return;
    }
    // A failed save, or "Ne" to a file another program changed, keeps the changes unsaved.
    if (!ZapisujSUM(SOUB_SU.CeleCesta + SOUB_SU.CeleJmeno)) return;
    zapamatujUlozene();
}

// ---- list ----

void TFormVyhodnoceniSumu::PridejSoubor() {
    if (zaneprazdnen_ || SUM_Data.empty()) return;
    const QString c = vyberSouboru(this, QStringLiteral("Soubor dat (*.SCN);;Všechny soubory (*)"), false,
                                   SOUB_SU.CeleCesta_MP.isEmpty() ? SOUB_SU.CeleCesta : SOUB_SU.CeleCesta_MP);
    if (c.isEmpty()) return;
    zaneprazdnen_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool zmena = false;
    try {
        zmena = PridejSkenSumu(SUM_Data.front(), c, lbox_[0]->currentRow());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        zaneprazdnen_ = false;
        throw;
    }
    QApplication::restoreOverrideCursor();
    zaneprazdnen_ = false;
    if (zmena) sg1_->setEnabled(true);
    const bool data = pocetSouboru() > 0;
    if (data) NaplnKomponenty(0, 0);
    Znacky[7] = 1;
    Znacky[8] = data;
    StavNabidky();
}

void TFormVyhodnoceniSumu::OdebratClick() {
    if (pocetSouboru() == 0) return;
    const int s = lbox_[0]->currentRow(), t = std::max(0, lbox_[1]->currentRow());
    if (!AktualizujSUM(SUM_Data.front(), ZmenaSUM::Odebrat, s)) return;
    if (pocetSouboru() > 0)
        NaplnKomponenty(std::max(0, s - 1), t);
    else
        prazdneVyhodnoceni();
}

void TFormVyhodnoceniSumu::PosunDoluClick() {
    if (pocetSouboru() == 0) return;
    const int s = lbox_[0]->currentRow(), t = std::max(0, lbox_[1]->currentRow());
    if (AktualizujSUM(SUM_Data.front(), ZmenaSUM::Dolu, s)) NaplnKomponenty(s + 1, t);
}

void TFormVyhodnoceniSumu::PosunNahoruClick() {
    if (pocetSouboru() == 0) return;
    const int s = lbox_[0]->currentRow(), t = std::max(0, lbox_[1]->currentRow());
    if (AktualizujSUM(SUM_Data.front(), ZmenaSUM::Nahoru, s)) NaplnKomponenty(s - 1, t);
}

void TFormVyhodnoceniSumu::SouboryClick() { stavTlacitek(lbox_[0]->currentRow()); }

void TFormVyhodnoceniSumu::TaktyClick() {
    if (pocetSouboru() == 0) return;
    NaplnKomponenty(lbox_[0]->currentRow(), lbox_[1]->currentRow());
}

void TFormVyhodnoceniSumu::ZnackaClick(int z) {
    if (pocetSouboru() == 0) return;
    if (z <= 3) {
        Znacky[0] = Znacky[1] = Znacky[2] = 0;
        Znacky[size_t(z - 1)] = 1;
    } else if (z == 4) {
        Znacky[3] = !Znacky[3];
    } else {
        Znacky[4] = Znacky[5] = Znacky[6] = 0;
        Znacky[size_t(z - 1)] = 1;
    }
    NaplnKomponenty(lbox_[0]->currentRow(), lbox_[1]->currentRow());
    StavNabidky();
}

// ---- dialogs, report, workbook ----

void TFormVyhodnoceniSumu::KriteriaClick() {
    if (SUM_Data.empty() || JeForm[JeFormOkno::TFormKriteriaSumu]) return;
    auto* d = new TFormKriteriaSumu(this);
    d->show();
}

void TFormVyhodnoceniSumu::KorekceClick() {
    if (pocetSouboru() == 0 || vybranyTakt() < 0 || JeForm[JeFormOkno::TFormKorekceSumu]) return;
    auto* d = new TFormKorekceSumu(this, vybranySoubor(), vybranyTakt());
    d->show();
}

void TFormVyhodnoceniSumu::SouborSUMClick() {
    if (SUM_Data.empty() || JeForm[JeFormOkno::TFormSouborSUMSumu]) return;
    auto* d = new TFormSouborSUMSumu;
    d->show();
}

void tiskniSestavuSUMNaTiskarne(QPrinter& tiskarna, const SestavaSUM& r) {
    // A printer whose output is a PDF file (the preview's print without a printer, or a
    // print to a file) would write that file itself, through a link at its name. It paints
    // into a file of its own in a private folder instead, and the file is then saved by the
    // one save every file of the program takes. The preview paints on its own engine.
    const QString cil = tiskarna.outputFormat() == QPrinter::PdfFormat ? tiskarna.outputFileName() : QString();
    if (cil.isEmpty() || !tiskarna.paintEngine() || tiskarna.paintEngine()->type() != QPaintEngine::Pdf) {
        tiskniSestavuSUM(tiskarna, r);
        return;
    }
    QTemporaryDir slozka;
    if (!slozka.isValid())
        throw FileIoError(QStringLiteral("Soubor „%1“ nelze zapsat: chybí dočasná složka.").arg(cil));
    const QString docasny = slozka.filePath(QStringLiteral("sestava.pdf"));
    struct Vrat {
        QPrinter& p;
        QString cil;
        ~Vrat() { p.setOutputFileName(cil); }
    } vrat{tiskarna, cil};
    tiskarna.setOutputFileName(docasny);
    tiskniSestavuSUM(tiskarna, r);
    const FileBytes pdf(docasny, FileKind{});  // our own, just painted
    saveFileAtomically(cil, QByteArray(pdf.data(), qsizetype(pdf.size())));
}

void TFormVyhodnoceniSumu::NahledClick() {
    if (SUM_Data.empty()) return;
    // A snapshot: later changes of the evaluation do not reach an open preview.
    const SestavaSUM r = rozvrhniSestavuSUM(SUM_Data.front(), SOUB_SU.CeleJmeno);
    QPrinter tiskarna(QPrinter::HighResolution);
    auto* n = new QPrintPreviewDialog(&tiskarna, this);
    n->setAttribute(Qt::WA_DeleteOnClose);
    n->setWindowTitle(QStringLiteral("Vyhodnocení periodické kontroly citlivosti"));
    connect(n, &QPrintPreviewDialog::paintRequested, n,
            [r](QPrinter* p) { chranene([&] { tiskniSestavuSUMNaTiskarne(*p, r); }); });
    // The screen's free area first: without a window manager nothing maximises it, and
    // the dialog would open at its own small size with the page fitted into a strip.
    if (QScreen* s = n->screen()) n->setGeometry(s->availableGeometry());
    n->setWindowState(Qt::WindowMaximized);
    n->exec();
}

void TFormVyhodnoceniSumu::zapisSesit(const QString& cesta) {
    ZapisSestavuSUM(SUM_Data.front(), Hlavicka_Zaznamu, cesta);
}

void TFormVyhodnoceniSumu::TiskClick() {
    if (SUM_Data.empty()) return;
    const QString navrh =
        SOUB_SU.CeleCesta + QFileInfo(SOUB_SU.CeleJmeno).completeBaseName() + QStringLiteral(".xlsx");
    QString c = vyberSouboru(this, QStringLiteral("Sešit Excelu (*.xlsx)"), true, navrh);
    if (c.isEmpty()) return;
    if (QFileInfo(c).suffix().isEmpty()) c += QStringLiteral(".xlsx");
    if (!smiPrepsat(c)) return;
    zapisSesit(c);
    ukazSestavu(c);
}
