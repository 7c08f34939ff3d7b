/*
 * Shows and edits the tables of a PVZ parameter file on two tabs. The page holds its own tables in
 * tabulky_; aktualni_ picks the scan, and takty_, jednotky_ and pohyby_ hold the indexes of that
 * scan's records, through which the detail grids read. VytvorStrankuPVZ has to run before
 * NaplnPVZ, because it creates the controls. NaplnPVZ takes new tables and goes through vyberSken,
 * which refreshes the grids and header boxes. While code fills controls, plni_ is set so that
 * their signals do not write back or select again. Edits go straight into tabulky_, from which the
 * save methods write.
 */
#include "TvorbaSouboruVPPDPvz.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTime>
#include <cmath>
#include <tuple>

#include "TvorbaSouboruVPPDRozvrh.h"
#include "TvorbaSouboruVPPDZnaky.h"
#include "mainwindow/PlochaUnit.h"
#include "model/CtePD2XmlUnit.h"
#include "model/TabulkyPVZUnit.h"
#include "model/TvorbaVPPDUnit.h"
#include "model/ZapisujPD2XmlUnit.h"
#include "model/binary_io.h"
#include "model/errors.h"
#include "model/ole_date.h"
#include "model/parameter_text.h"
#include "model/ui_callbacks.h"
#include "platform/CharacterFilter.h"
#include "platform/FloatSpin.h"
#include "platform/RecordGrid.h"
#include "platform/TextFit.h"

using namespace tvorbavppd;

namespace {

// Offered for the whole PVZ file as well as for a file of takts.
const QString kFiltrTaktu = QStringLiteral("Soubor Taktu (*.xml);;Všechny soubory (*.*)");

// Seven significant digits are about what a float holds; with more, a stored 0.1 would show the
// tail it gains when widened to double.
QString realny(double v) { return zobrazCislo(v, 'g', 7); }
QString f2(double v) { return zobrazCislo(v, 'f', 2); }
QString f1(double v) { return zobrazCislo(v, 'f', 1); }

// The pattern with each digit in every digit's place ("99:99:99" -> "00:00:00" ...
// "99:99:99"): the widest of them is as wide as any value of that form.
QStringList sKazdouCislici(const QString& vzor) {
    QStringList l;
    for (char c = '0'; c <= '9'; ++c) l << QString(vzor).replace(QLatin1Char('9'), QLatin1Char(c));
    return l;
}

}  // namespace

TStrankaPVZ::TStrankaPVZ(QWidget* parent) : QWidget(parent) {}

TStrankaPVZ::~TStrankaPVZ() = default;

// Gives the ID stored in the header record, not the row number. The 0 for "no scan" looks the same
// as a stored ID of 0, so callers first make sure that a scan is current or that it has takts.
uint16_t TStrankaPVZ::idSkenu() const {
    return aktualni_ >= 0 && size_t(aktualni_) < tabulky_.Hlavicky.size()
               ? tabulky_.Hlavicky[size_t(aktualni_)].HL_ID_SCAN
               : 0;
}

// Positions are computed once, as shares of the page's size at this moment, so the page must have
// its final geometry before the call. The grids get callbacks that look into the tables each time
// they run; later fills therefore only replace the data and refresh.
void TStrankaPVZ::VytvorStrankuPVZ() {
    Zalozky = new QTabWidget(this);
    Zalozky->setGeometry(rect());
    Zalozky->setFont(arial(13, false));
    auto* s1 = new QWidget;
    auto* s2 = new QWidget;
    Zalozky->addTab(s1, QStringLiteral("Parametry pro PVZ - Základní data"));
    Zalozky->addTab(s2, QStringLiteral("Parametry pohybů"));
    // Both tabs are laid out from this widget's own size less 34 pixels of height, so a page 834
    // pixels high gives shares of 800.
    const QSize S(width(), height() - 34);
    const int titulek = r(0.015 * S.height());
    const QFont mrizka = arial(11, false);

    // Scans.
    QGroupBox* sk = panel(s1, QStringLiteral("Seznam skenů"), S, 0.01, 0.01, 0.19, 0.98, titulek);
    Skeny = new RecordGrid({RecordColumn{QStringLiteral("Číslo"), 0.25}, RecordColumn{QStringLiteral("Orientace"), 0.23},
                            RecordColumn{QStringLiteral("Opakování"), 0.4}},
                           false, sk);
    Skeny->setFont(mrizka);
    poloz(Skeny, sk->size(), 0.05, 0.07, 0.9, 0.9);
    Skeny->table()->guard = chranene;
    Skeny->table()->rows = [this] { return int(tabulky_.Hlavicky.size()); };
    Skeny->table()->cell = [this](int r, int c) {
        // Here the grid row is the index into Hlavicky itself; the detail grids below go through
        // an index list instead.
        const Hlavicka_PVZ_Rec& h = tabulky_.Hlavicky[size_t(r)];
        return c == 0 ? h.HL_Num_sken : (c == 1 ? h.HL_Orientace : h.HL_Note_rep);
    };
    // vyberSken moves both this grid and the list SeznamSkenu, and each would call it again. plni_
    // breaks that circle, and the test against aktualni_ spares a refill when the row has not
    // changed.
    connect(Skeny, &RecordGrid::currentRecordChanged, this, [this](int row) {
        if (!plni_ && row >= 0 && row != aktualni_) vyberSken(row);
    });

    // Header.
    QGroupBox* hl = panel(s1, QStringLiteral("Hlavička"), S, 0.21, 0.01, 0.5, 0.5, titulek);
    const QSize H = hl->size();
    const QFont pf = arial(r(0.027 * H.height()) + 2, true);
    const QFont cf = arial(r(0.027 * H.height()) + 1, true);
    // Only an editable box is connected. The disabled ones show units, scales, dates and speeds,
    // for which UlozHlavickuPVZ has no branch, so a new editable box needs a branch there too.
    auto edit = [&](double l, double t, double w, int max, bool editable) {
        QLineEdit* e = editBox(hl, H, l, t, w, max, cf);
        e->setEnabled(editable);
        if (editable) jenZnakySouboru(e);
        // The box is captured by value, because the local pointer is gone by the time the signal
        // comes; the slot passes it on as the sender, which decides the field to be written.
        if (editable) connect(e, &QLineEdit::textChanged, this, [this, e] { chranene([&] { UlozHlavickuPVZ(e); }); });
        return e;
    };
    auto cislo = [&](double l, double t, double w, double lo, double hi, double step) {
        TFloatSpinEdit* e = cisloBox(hl, H, l, t, w, lo, hi, step, cf);
        connect(e, &QLineEdit::textChanged, this, [this, e] { chranene([&] { UlozHlavickuPVZ(e); }); });
        return e;
    };
    popisek(hl, QStringLiteral("Číslo skenu:"), H, 0.02, 0.18, pf);
    CisloSkenu = edit(0.13, 0.17, 0.1, 20, true);
    popisek(hl, QStringLiteral("Poznámka:"), H, 0.02, 0.28, pf);
    // The remark holds up to 255 characters; a shorter box would cut what the file has.
    Poznamka = edit(0.13, 0.27, 0.84, 255, true);
    popisek(hl, QStringLiteral("Blok:"), H, 0.02, 0.38, pf);
    Blok = edit(0.13, 0.37, 0.1, 10, true);
    popisek(hl, QStringLiteral("Část:"), H, 0.25, 0.38, pf);
    Cast = edit(0.32, 0.37, 0.65, 50, true);
    popisek(hl, QStringLiteral("Rádius:"), H, 0.02, 0.48, pf);
    Radius = cislo(0.13, 0.47, 0.1, 0, 99999, 10);
    popisek(hl, QStringLiteral("Stěna:"), H, 0.25, 0.48, pf);
    Stena = cislo(0.32, 0.47, 0.11, 0, 999, 5);
    popisek(hl, QStringLiteral("ZERX:"), H, 0.02, 0.58, pf);
    ZERX = cislo(0.13, 0.57, 0.3, -99999, 99999, 100);
    popisek(hl, QStringLiteral("ZERY:"), H, 0.02, 0.68, pf);
    ZERY = cislo(0.13, 0.67, 0.3, -99999, 99999, 100);
    for (TFloatSpinEdit* e : {Radius, Stena, ZERX, ZERY}) e->Decimals = 2;  // what a single-precision field keeps
    popisek(hl, QStringLiteral("Orientace:"), H, 0.25, 0.18, pf);
    Orientace = edit(0.35, 0.17, 0.09, 10, true);
    jenOrientace(Orientace);
    popisek(hl, QStringLiteral("Opakování:"), H, 0.45, 0.18, pf);
    Opakovani = edit(0.56, 0.17, 0.41, 40, true);
    popisek(hl, QStringLiteral("Operátor:"), H, 0.45, 0.48, pf);
    Operator = edit(0.55, 0.47, 0.42, 50, true);
    popisek(hl, QStringLiteral("TRIP"), H, 0.02, 0.78, pf);
    popisek(hl, QStringLiteral("Jednotka:"), H, 0.08, 0.78, pf);
    JednotkaX = edit(0.17, 0.77, 0.11, 15, false);
    popisek(hl, QStringLiteral("STEP"), H, 0.02, 0.88, pf);
    popisek(hl, QStringLiteral("Jednotka:"), H, 0.08, 0.88, pf);
    JednotkaY = edit(0.17, 0.87, 0.11, 15, false);
    popisek(hl, QStringLiteral("Měřítko:"), H, 0.3, 0.78, pf);
    MeritkoX = edit(0.38, 0.77, 0.13, 15, false);
    popisek(hl, QStringLiteral("Měřítko:"), H, 0.3, 0.88, pf);
    MeritkoY = edit(0.38, 0.87, 0.13, 15, false);
    popisek(hl, QStringLiteral("Start"), H, 0.45, 0.58, pf);
    popisek(hl, QStringLiteral("Datum:"), H, 0.53, 0.58, pf);
    DatumStart = edit(0.61, 0.57, 0.15, 10, false);
    popisek(hl, QStringLiteral("Konec"), H, 0.45, 0.68, pf);
    popisek(hl, QStringLiteral("Datum:"), H, 0.53, 0.68, pf);
    DatumKonec = edit(0.61, 0.67, 0.15, 10, false);
    // This label and the one for the end time are kept in variables because both may be moved
    // further down, once the final box widths are known.
    QLabel* casStartPopisek = popisek(hl, QStringLiteral("Čas:"), H, 0.78, 0.58, pf);
    CasStart = edit(0.84, 0.57, 0.13, 10, false);
    QLabel* casKonecPopisek = popisek(hl, QStringLiteral("Čas:"), H, 0.78, 0.68, pf);
    CasKonec = edit(0.84, 0.67, 0.13, 10, false);
    popisek(hl, QStringLiteral("Rychlost:"), H, 0.53, 0.78, pf);
    RychlostX = edit(0.61, 0.77, 0.15, 8, false);
    popisek(hl, QStringLiteral("Rychlost:"), H, 0.53, 0.88, pf);
    RychlostY = edit(0.61, 0.87, 0.15, 5, false);
    popisek(hl, QStringLiteral("Délka:"), H, 0.78, 0.88, pf);
    Delka = edit(0.84, 0.87, 0.13, 5, false);

    // Scan parameters: no PVZ file holds them, so the boxes are shown disabled.
    QGroupBox* ps = panel(s1, QStringLiteral("Parametry skenu"), S, 0.72, 0.52, 0.27, 0.47, titulek);
    const QSize P = ps->size();
    const struct {
        const char* t;
        double l, tp;
    } popisky[] = {{"TRIP:", 0.1, 0.16},     {"Jednotka:", 0.02, 0.3}, {"Měřítko:", 0.02, 0.44}, {"Začátek:", 0.02, 0.58},
                   {"Konec:", 0.02, 0.72},   {"STEP:", 0.62, 0.16},    {"Jednotka:", 0.52, 0.3}, {"Měřítko:", 0.52, 0.44},
                   {"Začátek:", 0.52, 0.58}, {"Délka:", 0.52, 0.72},   {"Počet:", 0.52, 0.86}};
    for (const auto& p : popisky) popisek(ps, QString::fromUtf8(p.t), P, p.l, p.tp, pf);
    for (int i = 0; i < 2; ++i) {
        auto* c = new QComboBox(ps);
        c->setFont(cf);
        for (int k = 1; k <= 6; ++k) c->addItem(nazevJednotky(k));
        // Adding items to an empty combo box selects the first one; -1 clears that, so the
        // disabled box does not name a unit the file never gave.
        c->setCurrentIndex(-1);
        c->setEnabled(false);
        poloz(c, P, i == 0 ? 0.22 : 0.72, 0.28, 0.25);
        ParametryJednotky[size_t(i)] = c;
    }
    // The entries alternate between the left and the right column, as in the labels above; the
    // seventh, the count, exists only on the right.
    const struct {
        double l, t, lo, hi, step;
    } boxy[7] = {{0.22, 0.43, 0, 1, 0.1},           {0.72, 0.43, 0, 1, 0.1},         {0.22, 0.57, -99999, 99999, 100},
                 {0.72, 0.57, -99999, 99999, 100}, {0.22, 0.71, 0, 99999, 100},     {0.72, 0.71, 0, 99999, 100},
                 {0.72, 0.85, 0, 999, 5}};
    for (int i = 0; i < 7; ++i) {
        TFloatSpinEdit* e = cisloBox(ps, P, boxy[i].l, boxy[i].t, 0.25, boxy[i].lo, boxy[i].hi, boxy[i].step, cf);
        e->setValue(0);
        e->setEnabled(false);
        ParametryCisla[size_t(i)] = e;
    }

    // Takts of the current scan.
    QGroupBox* ta = panel(s1, QStringLiteral("Takty"), S, 0.21, 0.52, 0.5, 0.47, titulek);
    const QSize T = ta->size();
    using C = RecordColumn;
    // The column numbers used in cell and setCell include the two hidden columns: 2 is "Číslo" and
    // 9 is "Povrch". Moving or adding a column means changing both switches.
    Takty = new RecordGrid(
        {C::hiddenColumn(QStringLiteral("TA_ID_SCAN")), C::hiddenColumn(QStringLiteral("TA_ID_TAKT")),
         C::number(QStringLiteral("Číslo"), 0.1, 1, 99, 1, 0), sloupecZnakuSouboru(C::text(QStringLiteral("Výrobní č."), 0.2, 20)),
         C::number(QStringLiteral("Úhel [°]"), 0.1, 0, 90, 5, 2), C::number(QStringLiteral("xs [mm]"), 0.1, -999, 999, 10, 2),
         C::number(QStringLiteral("ys [mm]"), 0.1, -999, 999, 10, 2),
         C::number(QStringLiteral("c [m/s]"), 0.15, -99999, 99999, 100, 2),
         C::list(QStringLiteral("Směr"), 0.07,
                 {QStringLiteral("--"), QStringLiteral("+y"), QStringLiteral("-y"), QStringLiteral("+x"), QStringLiteral("-x")}),
         C::list(QStringLiteral("Povrch"), 0.13,
                 {QStringLiteral("--"), QStringLiteral("Rovný"), QStringLiteral("Vnější"), QStringLiteral("Vnitřní")})},
        true, ta);
    Takty->setFont(mrizka);
    poloz(Takty, T, 0.02, 0.26, 0.96, 0.68);
    Takty->table()->guard = chranene;
    Takty->table()->rows = [this] { return int(takty_.size()); };
    Takty->table()->cell = [this](int r, int c) -> QString {
        // takty_ turns a visible row into a place in the table of all scans: with takty_ = {3, 4},
        // row 1 is tabulky_.Takty[4].
        const Takty_PVZ_Rec& t = tabulky_.Takty[takty_[size_t(r)]];
        // A value that is not set shows as an empty cell, so it can be told from a real 0.
        auto opt = [](const std::optional<float>& v) { return v ? realny(*v) : QString(); };
        switch (c) {
            case 0: return QString::number(t.TA_ID_SCAN);
            case 1: return QString::number(t.TA_ID_TAKT);
            case 2: return t.TA_ID;
            case 3: return t.TA_Sonda;
            case 4: return opt(t.TA_Uhel);
            case 5: return opt(t.TA_Offset_x);
            case 6: return opt(t.TA_Offset_y);
            case 7: return opt(t.TA_Rychlost);
            case 8: return t.TA_Smer;
            default: return t.TA_Povrch;
        }
    };
    // Writes the edited cell straight into the record. The hidden ID columns 0 and 1 fall to the
    // default branch and are left alone, since they tie the takt to its scan.
    Takty->table()->setCell = [this](int r, int c, const QString& text) {
        Takty_PVZ_Rec& t = tabulky_.Takty[takty_[size_t(r)]];
        // An emptied cell clears the value instead of storing 0. Text that is no number throws
        // before the assignment, so the old value stays.
        auto real = [&](std::optional<float>& f) {
            if (text.trimmed().isEmpty()) {
                f.reset();
                return;
            }
            const auto v = partext::parseReal(text);
            if (!v) throw RefusedError(QStringLiteral("Hodnota „%1“ není číslo.").arg(text));
            f = float(*v);
        };
        switch (c) {
            case 2: {
                // The takt number is stored as text. Something that reads as a number is rounded
                // to a whole one, so 2.6 becomes "3"; other text is kept, cut to ten characters.
                const auto v = partext::parseReal(text);
                t.TA_ID = v ? QString::number(num::Round<int64_t>(*v)) : leftCharacters(text, 10);
                break;
            }
            // Whole characters: half of a pair would reach the written file.
            case 3: t.TA_Sonda = leftCharacters(text, 20); break;
            case 4: real(t.TA_Uhel); break;
            case 5: real(t.TA_Offset_x); break;
            case 6: real(t.TA_Offset_y); break;
            case 7: real(t.TA_Rychlost); break;
            case 8: t.TA_Smer = text; break;
            case 9: t.TA_Povrch = text; break;
            default: break;
        }
    };
    // Adds a takt to the current scan and returns its row. Without a scan there is no ID to file
    // it under, so the insert is refused before anything is added.
    Takty->insertRecord = [this] {
        if (aktualni_ < 0) throw RefusedError(QStringLiteral("Není vybrán žádný sken."));
        Takty_PVZ_Rec t;
        t.TA_ID_SCAN = idSkenu();
        int dalsi = 0;
        // The new ID is one above the highest of this scan: 0, 1 and 4 give 5, and a scan without
        // takts starts at 0. Other scans do not count, because takty_ lists only this one's
        // records.
        for (const size_t i : takty_) dalsi = std::max(dalsi, tabulky_.Takty[i].TA_ID_TAKT + 1);
        // The limit is applied while the value is still an int; 65536 converted to 16 bits would
        // wrap to 0.
        t.TA_ID_TAKT = uint16_t(std::min(dalsi, 65535));
        // Only a first value, the count plus one, which the user can overwrite in the grid.
        t.TA_ID = QString::number(takty_.size() + 1);
        tabulky_.Takty.push_back(t);
        // The list is built anew so that it includes the record just added. Returning its last row
        // relies on radkyTaktu keeping the order of the table, where the record was appended.
        takty_ = radkyTaktu(tabulky_, idSkenu());
        return int(takty_.size()) - 1;
    };
    Takty->deleteRecord = [this](int r) {
        // Erasing moves every later record down by one, so the old indexes must not be used again.
        // With takty_ = {3, 4, 5}, deleting row 1 erases record 4, the former record 5 becomes 4,
        // and the rebuilt list is {3, 4}. The unit and move lists index other tables and stay
        // valid.
        tabulky_.Takty.erase(tabulky_.Takty.begin() + std::ptrdiff_t(takty_[size_t(r)]));
        takty_ = radkyTaktu(tabulky_, idSkenu());
    };
    NavigatorTaktu = new RecordNavigator(Takty, ta);
    poloz(NavigatorTaktu, T, 0.02, 0.14, 0.4, 0.08);
    NacistTakty = new QPushButton(QStringLiteral("Načíst Takty"), ta);
    poloz(NacistTakty, T, 0.54, 0.14, 0.19, 0.08);
    UlozitTakty = new QPushButton(QStringLiteral("Uložit Takty"), ta);
    poloz(UlozitTakty, T, 0.75, 0.14, 0.19, 0.08);
    connect(NacistTakty, &QPushButton::clicked, this, [this] { chranene([this] { NacistTaktyClick(); }); });
    connect(UlozitTakty, &QPushButton::clicked, this, [this] { chranene([this] { UlozitTaktyClick(); }); });

    // Saving.
    QGroupBox* ul = panel(s1, QStringLiteral("Uložení"), S, 0.72, 0.01, 0.27, 0.5, titulek);
    const QSize U = ul->size();
    SeznamSkenu = new QListWidget(ul);
    poloz(SeznamSkenu, U, 0.02, 0.2, 0.41, 0.45);
    // A second view of the same scans, filled in the order of Hlavicky, so its row is also the
    // scan's index. vyberSken keeps it in step with the grid.
    connect(SeznamSkenu, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!plni_ && row >= 0 && row != aktualni_) vyberSken(row);
    });
    SeznamVybranych = new QListWidget(ul);
    poloz(SeznamVybranych, U, 0.57, 0.2, 0.41, 0.45);
    const struct {
        const char* t;
        double l, tp, w, h;
    } tl[7] = {{">", 0.45, 0.3, 0.1, 0.1},         {"<", 0.45, 0.45, 0.1, 0.1},
               {"Uložit", 0.02, 0.7, 0.46, 0.08},   {"Uložit", 0.52, 0.7, 0.46, 0.08},
               {"Uložit jako ...", 0.02, 0.8, 0.46, 0.08}, {"Uložit jako ...", 0.52, 0.8, 0.46, 0.08},
               {"Převést a uložit aktuální sken jako PD 1", 0.02, 0.9, 0.96, 0.08}};
    for (int i = 0; i < 7; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(tl[i].t), ul);
        poloz(b, U, tl[i].l, tl[i].tp, tl[i].w, tl[i].h);
        // Only the left "Uložit jako ..." saves; the others have nothing to do, and an
        // enabled "Uložit" would let the user believe the file was saved.
        b->setEnabled(i == 4);
        Ulozeni[size_t(i)] = b;
    }
    connect(Ulozeni[4], &QPushButton::clicked, this, [this] { chranene([this] { UlozitPVZClick(); }); });
    // The scale boxes show a scale of the file whole, up to two digits before the point
    // ("0.50 mm / div" is usual, a coarse encoder gives "12.50 mm / div"), and on a smaller
    // screen the shares leave some labels less room than their texts need.
    for (QLineEdit* e : {MeritkoX, MeritkoY})
        e->resize(widthForText(e, {QStringLiteral("99.99 mm / div"), QStringLiteral("99.99 st / div")}), e->height());
    // The dates and times are shown only, so each box must hold the widest value whole.
    const QStringList data = sKazdouCislici(QStringLiteral("99.99.9999"));
    const QStringList casy = sKazdouCislici(QStringLiteral("99:99:99"));
    for (QLineEdit* e : {DatumStart, DatumKonec}) e->resize(widthForText(e, data), e->height());
    // A number box shows every value it takes whole ("1250,55" in a 50 px radius box lost
    // its first digit to the scroll): as wide as its widest value beside the arrows.
    for (TFloatSpinEdit* e : {Radius, Stena, ZERX, ZERY}) e->resize(widthForText(e, nejsirsiHodnoty(e)), e->height());
    // Has to come after the boxes got their new widths, since these decide how far their
    // neighbours move, and before the time boxes are measured below.
    for (QGroupBox* g : {hl, ps, ta, ul}) fitRows(g);
    // The "Čas:" labels stand in one column with "Délka:", which the wider scale and speed
    // boxes push right; a time box, last on its row, then keeps too little width. Its label
    // and box move left into the room after the date box, and the box takes what it still
    // needs up to the panel's edge.
    for (auto [datum, stitek, cas] : {std::tuple{DatumStart, casStartPopisek, CasStart},
                                       std::tuple{DatumKonec, casKonecPopisek, CasKonec}}) {
        const int potreba = widthForText(cas, casy);
        if (cas->width() >= potreba) continue;
        // QRect::right() is the last pixel inside, hence the + 1 in the sums below. Example: the
        // date box ends at 300, the time box at 399, the label is 30 wide and 60 are needed. x is
        // the larger of 305 and 310, the label covers 310 to 339, and the box starts at 340 with a
        // width of 60, ending at 399 as before.
        const int prava = cas->geometry().right();
        // fitRows leaves 4 pixels between a box and the label after it.
        const int x = std::max(datum->geometry().right() + 1 + 4, prava + 1 - potreba - stitek->width());
        // The label only ever moves left. If it already stands further left, it stays, and the box
        // still starts right behind it.
        if (x < stitek->x()) stitek->move(x, stitek->y());
        const int zacatek = stitek->geometry().right() + 1;
        cas->setGeometry(zacatek, cas->y(), std::max(potreba, prava + 1 - zacatek), cas->height());
    }

    // Second tab: units and moves of the current scan.
    QGroupBox* pp = panel(s2, QStringLiteral("Pohybové parametry"), S, 0.01, 0.01, 0.98, 0.98, titulek);
    const QSize M = pp->size();
    popisek(pp, QStringLiteral("Výchozí pozice jednotek"), M, 0.02, 0.07, pf);
    popisek(pp, QStringLiteral("Pohybové prametry"), M, 0.02, 0.36, pf);
    // Units and moves are given no setCell, insertRecord or deleteRecord, unlike the takts: this
    // page shows them but has no callback that changes their records.
    Jednotky = new RecordGrid({C::hiddenColumn(QStringLiteral("SP_ID_SCAN")), C::hiddenColumn(QStringLiteral("SP_ID_POSITION")), RecordColumn{QStringLiteral("Jednotka"), 0.15},
                               RecordColumn{QStringLiteral("Měřítko"), 0.2},
                               RecordColumn{QStringLiteral("Výchozí pozice [div]"), 0.2},
                               RecordColumn{QStringLiteral("Výchozí pozice [jednotka měřítka]"), 0.2},
                               RecordColumn{QStringLiteral("Offset"), 0.2}},
                              false, pp);
    Jednotky->setFont(mrizka);
    poloz(Jednotky, M, 0.01, 0.1, 0.98, 0.25);
    Jednotky->table()->rows = [this] { return int(jednotky_.size()); };
    Jednotky->table()->cell = [this](int r, int c) -> QString {
        const Jednotka_PVZ_Rec& u = tabulky_.Jednotky[jednotky_[size_t(r)]];
        switch (c) {
            case 0: return QString::number(u.SP_ID_SCAN);
            case 1: return QString::number(u.SP_ID_POSITION);
            case 2: return u.SP_Num_moving_union;
            case 3: return u.SP_Moving_union;
            case 4: return f2(u.SP_Position_div);
            // Without a scale the position in the scale's unit has no meaning, so the cell stays
            // empty; the position in divisions is still shown.
            case 5: return u.SP_Meritko == 0 ? QString() : f2(u.SP_Position_union);
            default: return realny(u.SP_Offset_union_div);
        }
    };
    Pohyby = new RecordGrid({C::hiddenColumn(QStringLiteral("MP_ID_SCAN")), C::hiddenColumn(QStringLiteral("MP_ID_MOVING")), RecordColumn{QStringLiteral("Číslo pohybu"), 0.11},
                             RecordColumn{QStringLiteral("Souřadnice \"x\" (TRIP) [div]"), 0.15},
                             RecordColumn{QStringLiteral("Souřadnice \"x\" (TRIP) [jednotka]"), 0.15},
                             RecordColumn{QStringLiteral("Souřadnice \"y\" (STEP) [div]"), 0.15},
                             RecordColumn{QStringLiteral("Souřadnice \"y\" (STEP) [jednotka]"), 0.15},
                             RecordColumn{QStringLiteral("Teplota UT"), 0.12},
                             RecordColumn{QStringLiteral("Vlhkost UT"), 0.12}},
                            false, pp);
    Pohyby->setFont(mrizka);
    poloz(Pohyby, M, 0.01, 0.4, 0.98, 0.58);
    Pohyby->table()->rows = [this] { return int(pohyby_.size()); };
    // As in the other detail grids, the column numbers count the two hidden columns, and the last
    // column is the default branch.
    Pohyby->table()->cell = [this](int r, int c) -> QString {
        const Pohyb_PVZ_Rec& m = tabulky_.Pohyby[pohyby_[size_t(r)]];
        switch (c) {
            case 0: return QString::number(m.MP_ID_SCAN);
            case 1: return QString::number(m.MP_ID_MOVING);
            case 2: return QString::number(m.MP_ID_Step);
            case 3: return f2(m.MP_Coordinate_x_div);
            case 4: return f2(m.MP_Coordinate_x_union);
            case 5: return f2(m.MP_Coordinate_y_div);
            case 6: return f2(m.MP_Coordinate_y_union);
            case 7: return f1(m.MP_Temperature_UT);
            default: return f1(m.MP_Humidity_UT);
        }
    };
}

// Takes the tables by value, so a caller may move its own in or pass a copy. Work held by the page
// is replaced without a question; the window asks before it opens a file.
void TStrankaPVZ::NaplnPVZ(TabulkyPVZ t) {
    // Clearing and filling the list can change its current row. Without the flag that would reach
    // vyberSken halfway, with the list and grid not yet matching the new tables.
    plni_ = true;
    tabulky_ = std::move(t);
    SeznamSkenu->clear();
    for (const Hlavicka_PVZ_Rec& h : tabulky_.Hlavicky) SeznamSkenu->addItem(popisSkenuPVZ(h));
    aktualni_ = tabulky_.Hlavicky.empty() ? -1 : 0;
    Skeny->refresh();
    plni_ = false;
    // Needed for empty tables too: the index lists still point into the old tables until this call
    // rebuilds them, and -1 empties the details and the header.
    vyberSken(aktualni_);
}

// The one way to change the current scan. It brings the grid, the list, the detail grids and the
// header boxes to the same row; a row outside the table means no scan.
void TStrankaPVZ::vyberSken(int row) {
    aktualni_ = row >= 0 && size_t(row) < tabulky_.Hlavicky.size() ? row : -1;
    plni_ = true;
    if (aktualni_ >= 0) {
        Skeny->setCurrentRecord(aktualni_);
        SeznamSkenu->setCurrentRow(aktualni_);
    }
    plni_ = false;
    // Before the header, because ObnovHlavickuPVZ looks up the two scales through jednotky_, which
    // would otherwise still belong to the previous scan.
    obnovDetaily();
    ObnovHlavickuPVZ();
}

// Rebuilds the three index lists and only then refreshes the grids that read through them. It must
// follow a change of the current scan or a replacement of the takt table; without a scan all three
// lists are empty.
void TStrankaPVZ::obnovDetaily() {
    const bool je = aktualni_ >= 0;
    takty_ = je ? radkyTaktu(tabulky_, idSkenu()) : std::vector<size_t>{};
    jednotky_ = je ? radkyJednotek(tabulky_, idSkenu()) : std::vector<size_t>{};
    pohyby_ = je ? radkyPohybu(tabulky_, idSkenu()) : std::vector<size_t>{};
    Takty->refresh();
    Jednotky->refresh();
    Pohyby->refresh();
    NavigatorTaktu->updateButtons();
}

// Puts the scan's number and orientation behind both tab captions, as in " Sken 12 / A", and
// renews the scan's line in the list. It also runs after each header edit, so both follow the
// typing.
void TStrankaPVZ::obnovPopisy() {
    QString sken;
    if (aktualni_ >= 0) {
        const Hlavicka_PVZ_Rec& h = tabulky_.Hlavicky[size_t(aktualni_)];
        sken = QStringLiteral(" Sken ") + h.HL_Num_sken + QStringLiteral(" / ") + h.HL_Orientace;
        // item() gives null when the list has no such row, and then only the captions change.
        if (QListWidgetItem* i = SeznamSkenu->item(aktualni_)) i->setText(popisSkenuPVZ(h));
    }
    Zalozky->setTabText(0, QStringLiteral("Parametry pro PVZ - Základní data") + sken);
    Zalozky->setTabText(1, QStringLiteral("Parametry pro PVZ - Parametry pohybů") + sken);
}

void TStrankaPVZ::ObnovHlavickuPVZ() {
    // Filling marks nothing as changed.
    plni_ = true;
    obnovPopisy();
    // Without a scan the boxes are filled from this default record, which clears what the previous
    // scan left in the text boxes.
    Hlavicka_PVZ_Rec h;
    if (aktualni_ >= 0) h = tabulky_.Hlavicky[size_t(aktualni_)];
    CisloSkenu->setText(h.HL_Num_sken);
    Poznamka->setText(h.HL_Remark_scan);
    Blok->setText(h.HL_Block);
    Cast->setText(h.HL_Part);
    Opakovani->setText(h.HL_Note_rep);
    Operator->setText(h.HL_Name_operator);
    Radius->setStoredValue(h.HL_Radius);
    Stena->setStoredValue(h.HL_Thickness);
    ZERX->setStoredValue(h.HL_ZERX);
    ZERY->setStoredValue(h.HL_ZERY);
    setTextAsIs(Orientace, h.HL_Orientace);
    if (!nazevJednotky(h.HL_Num_moving_union_x).isEmpty()) JednotkaX->setText(nazevJednotky(h.HL_Num_moving_union_x));
    if (!nazevJednotky(h.HL_Num_moving_union_y).isEmpty()) JednotkaY->setText(nazevJednotky(h.HL_Num_moving_union_y));
    // Finds the scale of one movement: the first unit record of the current scan whose position ID
    // equals the unit code in the header. No match gives an empty box.
    auto meritko = [this](int kod) {
        for (const size_t i : jednotky_)
            if (tabulky_.Jednotky[i].SP_ID_POSITION == kod) return tabulky_.Jednotky[i].SP_Moving_union;
        return QString();
    };
    MeritkoX->setText(meritko(h.HL_Num_moving_union_x));
    MeritkoY->setText(meritko(h.HL_Num_moving_union_y));
    // A scale wider than its box shows its first digits, not its unit: set text puts the
    // cursor at the end, and the box would scroll the leading digits out of sight.
    MeritkoX->setCursorPosition(0);
    MeritkoY->setCursorPosition(0);
    DatumStart->setText(textDataPVZ(h.HL_Test_date_start));
    DatumKonec->setText(textDataPVZ(h.HL_Test_date_end));
    // The default record would give a time and, below, speeds and a length that look like real
    // values, so without a scan these boxes are emptied.
    CasStart->setText(aktualni_ >= 0 ? textCasuPVZ(h.HL_Test_time_start) : QString());
    CasKonec->setText(aktualni_ >= 0 ? textCasuPVZ(h.HL_Test_time_end) : QString());
    RychlostX->setText(aktualni_ >= 0 ? realny(h.HL_Vel_moving_union_x) : QString());
    RychlostY->setText(aktualni_ >= 0 ? realny(h.HL_Vel_moving_union_y) : QString());
    Delka->setText(aktualni_ >= 0 ? realny(h.HL_Step_length) : QString());
    // The flag is cleared, not put back to its former state, so a caller must not count on it
    // staying set across this call; vyberSken is done with it before.
    plni_ = false;
}

// Runs at every text change of an editable header box and writes that one field into the current
// scan's record. It does nothing while the boxes are being filled, when the signals come from code
// and not from the user, or when there is no scan to write to.
void TStrankaPVZ::UlozHlavickuPVZ(QObject* sender) {
    if (plni_ || aktualni_ < 0) return;
    Hlavicka_PVZ_Rec& h = tabulky_.Hlavicky[size_t(aktualni_)];
    // Only the control that changed is taken over: a box that could not show a value
    // read (out of its range) does not change it behind the user's back.
    if (sender == CisloSkenu) h.HL_Num_sken = CisloSkenu->text();
    else if (sender == Poznamka) h.HL_Remark_scan = Poznamka->text();
    else if (sender == Blok) h.HL_Block = Blok->text();
    else if (sender == Cast) h.HL_Part = Cast->text();
    else if (sender == Opakovani) h.HL_Note_rep = Opakovani->text();
    else if (sender == Operator) h.HL_Name_operator = Operator->text();
    else if (sender == Radius) h.HL_Radius = float(Radius->Value());
    else if (sender == Stena) h.HL_Thickness = float(Stena->Value());
    else if (sender == ZERX) h.HL_ZERX = float(ZERX->Value());
    else if (sender == ZERY) h.HL_ZERY = float(ZERY->Value());
    else if (sender == Orientace) h.HL_Orientace = Orientace->text();
    // The grid shows three of these fields, so it is redrawn while the user types. With its
    // signals blocked, a row change during the refresh cannot start vyberSken, which would refill
    // the very box being edited.
    const QSignalBlocker b(Skeny);
    Skeny->table()->refresh();
    Skeny->setCurrentRecord(aktualni_);
    obnovPopisy();
}

// Stops at the first scan the check refuses; a further one is reported at the next attempt. Only
// RefusedError is handled here, and other exceptions pass on to the caller.
bool TStrankaPVZ::orientaceVyplneny() {
    // The writer's own check, asked before a name is: the reader skips a scan without an
    // orientation, so the file would lose it.
    for (size_t i = 0; i < tabulky_.Hlavicky.size(); ++i) {
        try {
            proverSkenPVZ(tabulky_.Hlavicky[i]);
        } catch (const RefusedError& e) {
            ui().message(MessageKind::Warning, QString(),
                         e.message() + QStringLiteral(" Zadejte orientaci (písmeno nebo číslici) a uložte znovu."));
            // Makes the refused scan current, so that its orientation box is the one on screen
            // when the user goes to correct it.
            vyberSken(int(i));
            return false;
        }
    }
    return true;
}

// Everything that can refuse the save is asked before the file is written: tables without scans, a
// missing orientation, a cancelled dialog, a declined overwrite. Each of these returns with the
// tables unchanged.
void TStrankaPVZ::UlozitPVZClick() {
    // Only a file written becomes the parameter-file path; a cancelled or failed save
    // leaves the path of the file opened or saved before.
    if (tabulky_.Hlavicky.empty()) {
        ui().message(MessageKind::Information, QString(), QStringLiteral("Nejsou žádné údaje o skenech k uložení."));
        return;
    }
    if (!orientaceVyplneny()) return;
    const QString jmeno = zvolSoubor(this, true, kFiltrTaktu);
    if (jmeno.isEmpty()) return;
    // The dialog knew only the name as typed. When "sken" becomes "sken.xml", that may be an
    // existing file nobody was asked about, so the question comes here; an empty result means the
    // user declined.
    const QString cesta = jmenoKUlozeni(jmeno, QStringLiteral(".xml"));
    if (cesta.isEmpty()) return;
    // precteno_ points to the window's stamp of the file, if one was shared with this page;
    // otherwise this empty local stamp takes its place.
    FileStamp bezOkna;
    // A false result or an exception leaves here, before the shared tables, the path and the file
    // kind are touched.
    if (!ZapisujVP2Xml(tabulky_, cesta, precteno_ ? *precteno_ : bezOkna)) return;
    // What was written is the tables' unchanged state now, and what a window opened
    // later starts with.
    oznacTabulkyPVZ(tabulky_);
    // Copied only after the marking above, so that the shared copy starts out as unchanged too.
    PosledniTabulkyPVZ = tabulky_;
    nastavCestuVP(cesta);
    TvorbaVPPD.Druh = 2;
    // The window takes the path from this signal into its caption and remembers the file as kind
    // 2; the page itself does not keep the name.
    emit souborUlozen(cesta);
}

// Writes the current scan's takts alone to a file of their own. The PVZ file's path, kind and
// caption are not changed by it.
void TStrankaPVZ::UlozitTaktyClick() {
    vymazCestuTakty();
    // The takt path is shared state that must not outlive this action. The destructor clears it on
    // every way out, early returns and exceptions included.
    struct Vymaz {
        ~Vymaz() { vymazCestuTakty(); }
    } vymaz;
    if (takty_.empty()) {
        ui().message(MessageKind::Information, QString(), QStringLiteral("Nejsou žádné údaje o taktech k uložení."));
        return;
    }
    // The writer's refusal (a takt without "Výrobní č.") comes before a name is asked for.
    taktyXml(tabulky_, idSkenu());
    const QString jmeno = zvolSoubor(this, true, kFiltrTaktu);
    if (jmeno.isEmpty()) return;
    const QString cesta = jmenoKUlozeni(jmeno, QStringLiteral(".xml"));
    if (cesta.isEmpty()) return;
    // The writer is given no path as an argument, so it has to be set before the call.
    nastavCestuTakty(cesta);
    // prectenyTakty_ is the stamp taken when takts were last loaded on this page; it is separate
    // from the stamp of the PVZ file.
    ZapisujTaktyXml(tabulky_, idSkenu(), prectenyTakty_);
}

// Replaces the takts of the current scan with those of a file and leaves the other scans' takts as
// they are. The new list is put together apart from the tables and swapped in at the end.
void TStrankaPVZ::NacistTaktyClick() {
    vymazCestuTakty();
    struct Vymaz {
        ~Vymaz() { vymazCestuTakty(); }
    } vymaz;
    if (aktualni_ < 0) {
        ui().message(MessageKind::Information, QString(), QStringLiteral("Není vybrán žádný sken."));
        return;
    }
    const QString jmeno = zvolSoubor(this, false, kFiltrTaktu);
    if (jmeno.isEmpty()) return;
    nastavCestuTakty(jmeno);
    // Looks at the file through the path set just above, so the order of these two lines matters.
    // A file of another structure is turned away before any reading.
    if (!JeSouborTakty()) {
        ui().message(MessageKind::Information, QString(), QStringLiteral("Tento soubor nemá strukturu dat taktů."));
        return;
    }
    // The scan's takts are replaced only when the whole file could be read.
    std::vector<Takty_PVZ_Rec> takty;
    // Starts from the takts of the other scans. With scans 1, 2 and 3 and scan 2 current, those of
    // 1 and 3 are kept and the old ones of 2 are left out.
    for (const Takty_PVZ_Rec& t : tabulky_.Takty)
        if (t.TA_ID_SCAN != idSkenu()) takty.push_back(t);
    // Taken before the read: a change while it reads is a change at the next save.
    FileStamp precteno = fileStampNow(jmeno);
    CteTaktyXml(idSkenu(), takty);
    // From here on nothing reads the file. An exception from the reader skips these lines, so the
    // old takts stay together with the stamp that belongs to them.
    tabulky_.Takty = std::move(takty);
    prectenyTakty_ = std::move(precteno);
    // The table was replaced as a whole, so the old indexes in takty_ no longer fit it. The header
    // boxes need no refill, because loading takts changes none of their fields.
    obnovDetaily();
}
