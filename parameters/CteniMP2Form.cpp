/*
 * Shows the header of one scan file in a tabbed window whose values can be read but not edited.
 * The constructor checks and parses the file into one constant record, and the first showing
 * builds the widgets from it. After that nastavTakt carries each change of takt: it stores the
 * index, then brings the takt page, the navigation buttons and the caption into line. The summary
 * grid and the two navigation buttons both go through it. The takt page holds a second reference
 * to the record, so closing has to release both, and the methods that read the header return early
 * once it is gone.
 */
#include "CteniMP2Form.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextOption>

#include "CteniMP2Takt.h"
#include "CteniMPLogika.h"
#include "CteniMPPrvky.h"
#include "mainwindow/JeFormUnit.h"
#include "model/JeSouborMP.h"
#include "model/SouboryUnit.h"
#include "model/binary_io.h"
#include "platform/FloatSpin.h"

using namespace mpview;

namespace {

// Summary cells: the text centred and word-wrapped, 2 pixels inside the cell.
class CenteredDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Replaces the standard painting without calling the base class, so a cell shows its
    // background and text and nothing else, such as an icon or focus frame.
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        const bool vybrany = o.state & QStyle::State_Selected;
        p->fillRect(o.rect, vybrany ? o.palette.highlight() : o.palette.base());
        p->setPen(vybrany ? o.palette.highlightedText().color() : o.palette.text().color());
        p->setFont(o.font);
        p->drawText(o.rect.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, i.data().toString());
    }
};

// One number box in the fixed column at x 140. The caller passes y as 3 less than its label's, so
// a label at 30 goes with a box at 27.
TFloatSpinEdit* spin(QWidget* g, int y, double mn, double mx, double krok, double v) {
    auto* s = new TFloatSpinEdit(g);
    s->setFont(arial(8, false));
    s->setGeometry(140, y, 70, 21);
    s->MinValue = mn;
    s->MaxValue = mx;
    s->Increment = krok;
    // A viewer writes nothing back: its values are read, not edited.
    s->setReadOnly(true);
    // The value as stored, not limited to the box's range.
    QLocale l;
    // Without this a locale with group separators would break up a velocity of 5920. Format 'g'
    // also drops trailing zeros, so 5920.0 reads 5920.
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    s->setHeldText(l.toString(double(v), 'g', 15));
    return s;
}

}  // namespace

// The name is copied first, so the caption keeps naming this file even if SOUB_MP later changes.
// The check of the open scan comes before the read.
TFormCteniMP2::TFormCteniMP2() {
    jmeno_ = SOUB_MP.CeleJmeno;
    // The viewer shows the open scan: not another file put in its place since.
    proverOtevrenySken();
    FileBytes f(spojCestu(SOUB_MP.CeleCesta, SOUB_MP.CeleJmeno), FileKind{});
    // Filled through a writable pointer, then kept as a pointer to const: the form and the takt
    // page share one record that neither can change.
    auto h = std::make_shared<PMPRecord>();
    cteMP2Parametry(f.data(), f.size(), *h);
    header_ = std::move(h);
    aktualni_ = 0;
    // Set last, so that a failed check or read, which throws, leaves the flag as it was.
    JeForm[JeFormOkno::TFormCteniMP2] = true;
}

void TFormCteniMP2::setVisible(bool visible) {
    // Hiding comes through here too, hence the test of visible. built_ keeps a later showing from
    // creating the tabs a second time.
    if (visible && !built_ && header_) build();
    TDialogWindow::setVisible(visible);
}

// The constructor sets no caption, so the first showing writes it; later changes come from
// nastavTakt.
void TFormCteniMP2::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    popisek();
}

// Takts count from 0 inside and from 1 on screen: aktualni_ 0 reads "Takt 1".
void TFormCteniMP2::popisek() {
    setWindowTitle(QStringLiteral("Nastavení pro: ") + jmeno_ + QStringLiteral(" - Takt ") + QString::number(aktualni_ + 1));
}

void TFormCteniMP2::build() {
    built_ = true;
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setLineWidth(2);
    panel->setGeometry(0, 0, width() - 5, height() - 24);
    tabs_ = new QTabWidget(panel);
    tabs_->setGeometry(10, 10, 675, 380);
    // The position here is the tab index used elsewhere as a plain number: 1 is "Souhrn", 2 is
    // "Takt" and 6 is "Report". Moving a name means changing build, buildSouhrn, zmenaZalozky and
    // nastavTakt as well.
    static const char* const jmena[] = {"Všeobecně", "Souhrn", "Takt", "Nastaveni sond", "DAC", "Barvy",
                                        "Report", "Manipulátor", "Scan", "Statistika", "Data"};
    QList<QWidget*> t;
    for (const char* j : jmena) {
        auto* w = new QWidget;
        tabs_->addTab(w, QString::fromUtf8(j));
        t << w;
    }
    // The tabs end at 10 + 380 = 390, so a row of buttons at 400 clears them.
    auto tl = [this](int x, const char* text, const char* jmeno) {
        QPushButton* b = button(this, x, 400, 80, QString::fromUtf8(text));
        b->setObjectName(QString::fromUtf8(jmeno));
        return b;
    };
    QPushButton* ok = tl(425, "OK", "OK");
    QPushButton* storno = tl(515, "Storno", "Storno");
    tl(605, "Pouzit", "Pouzit")->setEnabled(false);
    predchozi_ = tl(10, "Předchozí", "Predchozi");
    dalsi_ = tl(100, "Další", "Dalsi");
    // Hidden until "Takt" is opened; zmenaZalozky then shows them and decides which can be
    // pressed.
    for (QPushButton* b : {predchozi_, dalsi_}) {
        b->hide();
        b->setEnabled(false);
    }
    // Both buttons just close: there are no edits to keep or drop.
    for (QPushButton* b : {ok, storno}) connect(b, &QPushButton::clicked, this, &QWidget::close);
    // aktualni_ is read at the click, not when connecting. A step past either end is refused by
    // nastavTakt.
    connect(predchozi_, &QPushButton::clicked, this, [this] { nastavTakt(aktualni_ - 1); });
    connect(dalsi_, &QPushButton::clicked, this, [this] { nastavTakt(aktualni_ + 1); });

    buildVseobecne(t[0]);
    buildSouhrn(t[1]);
    takt_ = new TaktMP2Page(header_, t[2]);
    takt_->setGeometry(0, 0, 675, 360);
    // Uses aktualni_ rather than 0, because nastavTakt may have chosen a takt before the first
    // showing.
    takt_->Napln(aktualni_);
    buildReport(t[6]);
    tabs_->setCurrentIndex(0);
    // Connected last: zmenaZalozky uses the grid and the buttons, and adding the first tab already
    // emits currentChanged.
    connect(tabs_, &QTabWidget::currentChanged, this, &TFormCteniMP2::zmenaZalozky);
}

// These values belong to the whole scan, so they are filled once and a change of takt leaves them
// alone.
void TFormCteniMP2::buildVseobecne(QWidget* t) {
    const System_Information_Rec& s = header_->Offset1;
    auto skupina = [t](const char* titulek, int x, int y, int w, int h) {
        auto* g = new QGroupBox(QString::fromUtf8(titulek), t);
        g->setFont(arial(9, true));
        g->setGeometry(x, y, w, h);
        return g;
    };
    QGroupBox* g = skupina("Obecně", 85, 60, 220, 110);
    label(g, 20, 30, QStringLiteral("PRF [Hz]"), 9, false);
    spin(g, 27, 1, 10000, 10, s.m_nPrf)->setObjectName(QStringLiteral("PRF"));
    label(g, 20, 85, QStringLiteral("HT Voltage [V]"), 9, false);
    spin(g, 82, 50, 270, 1, s.m_nHT)->setObjectName(QStringLiteral("HT"));
    g = skupina("Detekce špiček", 85, 180, 220, 50);
    label(g, 20, 20, QStringLiteral("Discriminator [mm]"), 9, false);
    spin(g, 17, 0, 9.9, 0.1, double(s.m_fDiscriminator));
    g = skupina("Rychlost v materiálu", 365, 60, 220, 170);
    label(g, 20, 30, QStringLiteral("Podélné [m/s]"), 9, false);
    spin(g, 27, 100, 9999, 1, double(s.m_fCompVel));
    label(g, 20, 85, QStringLiteral("Příčné [m/s]"), 9, false);
    spin(g, 82, 100, 9999, 1, double(s.m_fShearVel));
    label(g, 20, 140, QStringLiteral("Vazelína [m/s]"), 9, false);
    spin(g, 137, 100, 9999, 1, double(s.m_fCouplantVel));
}

void TFormCteniMP2::buildSouhrn(QWidget* t) {
    souhrn_ = grid(t, 10, 10, 675 - 20, 380 - 60 - tabs_->tabBar()->sizeHint().height() + 20,
                   {"Chan", "DAC", "Fn", "Vel", "Trg", "X", "Y", "Gain", "Start", "Width", "Level", "Tx", "Rx", "Angle"},
                   {35, 35, 35, 60, 35, 45, 45, 55, 55, 55, 35, 35, 35, 50}, 8, QStringLiteral("palette(button)"));
    souhrn_->setObjectName(QStringLiteral("Souhrn"));
    // The fourteen column widths add up to 610, less than the grid's 655.
    souhrn_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    souhrn_->setLineWidth(3);
    // A view does not own its delegate; the grid as parent is what deletes it.
    souhrn_->setItemDelegate(new CenteredDelegate(souhrn_));
    const int n = channelCount(*header_);
    // A scan without takts still gets one blank row. The handlers below compare with n, not with
    // the row count, so selecting that row does nothing.
    souhrn_->setRowCount(std::max(1, n));
    for (int i = 0; i < n; ++i) {
        const std::array<QString, 14> r = summaryRow(*header_, i);
        for (int k = 0; k < 14; ++k) setCell(souhrn_, i, k, r[size_t(k)]);
    }
    // Connected after filling. The row is -1 when the grid loses its current cell, and the current
    // takt needs no refill.
    connect(souhrn_, &QTableWidget::currentCellChanged, this, [this, n](int row, int, int, int) {
        if (row >= 0 && row < n && row != aktualni_) nastavTakt(row);
    });
    // The first click of the pair has already made the row current, so the page holds that takt
    // when the tab opens.
    connect(souhrn_, &QTableWidget::cellDoubleClicked, this, [this, n](int row, int) {
        if (row >= 0 && row < n) tabs_->setCurrentIndex(2);
    });
}

void TFormCteniMP2::buildReport(QWidget* t) {
    const Report_Rec& r = header_->Offset8;
    const struct {
        const char* l;
        int x, y, bx;
        const QString* v;
    } radky[] = {
        {"Číslo skenu", 10, 20, 110, &r.m_szReportNum},     {"Místo", 10, 50, 110, &r.m_szLocation},
        {"Číslo svaru", 10, 80, 110, &r.m_szWeldNum},       {"Tloušťka", 10, 110, 110, &r.m_szNomThick},
        {"Provedeno podle", 10, 140, 110, &r.m_szProcedure}, {"Skenr", 10, 170, 110, &r.m_szScanner},
        {"Datum", 10, 200, 0, nullptr},                     {"Číslo smlouvy", 220, 20, 320, &r.m_szContract},
        {"Číslo výkresu", 220, 50, 320, &r.m_szDrwing},      {"Materiál", 220, 80, 320, &r.m_szMaterial},
        {"Datum", 220, 110, 320, &r.m_szDatum},              {"Zařízení", 220, 140, 320, &r.m_szEquipment},
        {"Parametry skenu", 220, 170, 320, &r.m_szScanInfo}, {"Kalibrační měrka", 220, 200, 320, &r.m_szCalib},
        {"Zákazník", 435, 20, 560, &r.m_szClient},           {"Zkoušený předmět", 435, 50, 560, &r.m_szItem},
        {"Rozměry zk. předmětu", 435, 80, 560, &r.m_szDimensions},
        {"Operátor UT", 435, 110, 560, &r.m_szOperator},     {"Sondy", 435, 140, 560, &r.m_szProbe},
        {"Oblast zkoušení", 435, 170, 560, &r.m_szScanArea}, {"Proces", 435, 200, 560, &r.m_szProcessing},
    };
    for (const auto& radek : radky) {
        label(t, radek.x, radek.y, QString::fromUtf8(radek.l), 9, false);
        // A row without a value pointer gets a label and no box, and its bx is not used.
        if (!radek.v) continue;
        box(t, radek.bx, radek.y - 3, 100, *radek.v, 8, false);
    }
    label(t, 10, 240, QStringLiteral("Poznámky"), 9, false);
    auto* m = new QPlainTextEdit(t);
    m->setObjectName(QStringLiteral("Poznamky"));
    m->setFont(arial(8, false));
    m->setGeometry(110, 240, 550, 100);
    // Set as plain text, so markup in the stored comment is shown as written.
    m->setPlainText(r.m_szComment);
    m->setReadOnly(true);
}

// Runs on a change of tab, and also straight from nastavTakt to refresh the buttons. With three
// takts, index 0 disables the first button and index 2 the second; with one takt both are
// disabled.
void TFormCteniMP2::zmenaZalozky(int i) {
    if (!header_) return;
    if (i == 2) {
        const int n = channelCount(*header_);
        predchozi_->show();
        dalsi_->show();
        predchozi_->setEnabled(aktualni_ > 0);
        dalsi_->setEnabled(aktualni_ < n - 1);
        return;
    }
    predchozi_->hide();
    dalsi_->hide();
    predchozi_->setEnabled(false);
    dalsi_->setEnabled(false);
    if (i == 1 && aktualni_ < souhrn_->rowCount()) {
        // Keeps the user's column; currentColumn is -1 before a cell was chosen, which becomes 0.
        const int sloupec = std::max(0, souhrn_->currentColumn());
        // Silences the grid's own signal, so moving its cell to the current takt does not call
        // back into nastavTakt.
        const QSignalBlocker b(souhrn_);
        souhrn_->setCurrentCell(aktualni_, sloupec);
    }
}

// An index outside 0 to n - 1 is ignored and the current takt stays. Before the tabs exist the
// index is merely stored for build to use.
void TFormCteniMP2::nastavTakt(int t) {
    if (!header_) return;
    const int n = channelCount(*header_);
    if (t < 0 || t >= n) return;
    aktualni_ = t;
    if (takt_) takt_->Napln(aktualni_);
    // Called for the "Takt" tab alone, as it would otherwise show the navigation buttons over
    // another tab.
    if (tabs_ && tabs_->currentIndex() == 2) zmenaZalozky(2);
    popisek();
}

// Drops this form's reference and has the page release its own, since either one would keep the
// record in memory. From here header() returns null.
void TFormCteniMP2::closeEvent(QCloseEvent* e) {
    header_.reset();
    if (takt_) takt_->release();
    JeForm[JeFormOkno::TFormCteniMP2] = false;
    e->accept();
}
