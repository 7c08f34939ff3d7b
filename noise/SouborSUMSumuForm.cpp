/*
 * Shows the contents of the open evaluation in three linked tables under a header: files, the
 * takts of the selected file, and the amplitude classes of the selected takt. A selection in one
 * table stores its row in SouborPrehledu or TaktPrehledu and refills the tables that depend on it.
 * The fill methods read those two numbers and SUM_Data afresh and check the indexes first, so a
 * selection that no longer fits gives no access out of range. The tables only display: their cells
 * cannot be edited.
 */
#include "SouborSUMSumuForm.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

#include "model/CteNastaveniUnit.h"
#include "model/CteSUMUnit.h"
#include "model/SouboryUnit.h"
#include "model/SumVyhodnoceniUnit.h"
#include "model/number_format.h"
#include "model/ole_date.h"
#include "noise/export/DatumUnit.h"

// Zero-based rows of the selected file and takt. They outlive the dialog, so the constructor sets
// them back to the first row.
uint16_t SouborPrehledu = 0, TaktPrehledu = 0;

namespace {
// Marks the cells whose value carries a correction.
const QColor kModra(166, 202, 240);

QGroupBox* skupina(QWidget* w, const QRect& r, const QString& titulek) {
    auto* g = new QGroupBox(titulek, w);
    g->setGeometry(r);
    QFont f = g->font();
    f.setPointSize(10);
    f.setBold(true);
    g->setFont(f);
    return g;
}

// Each pair in `sloupce` is a column width in pixels and a UTF-8 caption. The table is returned
// without rows; whoever fills it sets their number.
QTableWidget* novaMrizka(QGroupBox* g, QSize velikost, const std::vector<std::pair<int, const char*>>& sloupce) {
    auto* t = new QTableWidget(1, int(sloupce.size()), g);
    t->setGeometry(QRect(QPoint(10, 25), velikost));
    const QFont f = pismoArial(7, true);
    t->setFont(f);
    t->horizontalHeader()->setFont(f);
    t->horizontalHeader()->setFixedHeight(28);
    t->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    t->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: yellow; }"));
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(16);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setWordWrap(true);
    QStringList h;
    for (size_t c = 0; c < sloupce.size(); ++c) {
        t->setColumnWidth(int(c), sloupce[c].first);
        h << QString::fromUtf8(sloupce[c].second);
    }
    t->setHorizontalHeaderLabels(h);
    t->setRowCount(0);
    return t;
}

// The row must exist already, since setItem() ignores a cell outside the table. The table takes
// ownership of the item and deletes the one it replaces.
void bunka(QTableWidget* t, int r, int c, const QString& s, bool modra = false) {
    auto* it = new QTableWidgetItem(s);
    it->setTextAlignment(Qt::AlignCenter);
    if (modra) it->setBackground(kModra);
    t->setItem(r, c, it);
}
}  // namespace

TFormSouborSUMSumu::TFormSouborSUMSumu()
    : DialogSumu(JeFormOkno::TFormSouborSUMSumu, QRect(70, 80, 710, 610),
                 QStringLiteral("Přehled dat v souboru:  ") + SOUB_SU.CeleJmeno) {
    SouborPrehledu = TaktPrehledu = 0;
    // SUM_Data must hold a record when the dialog is constructed.
    const SUMRecord& s = SUM_Data.front();
    QGroupBox* g1 = skupina(this, QRect(10, 10, 680, 80), QStringLiteral("Soubor SUM"));
    QGroupBox* g2 = skupina(this, QRect(10, 100, 450, 210), QStringLiteral("Přehled zpracovaných MP souborů"));
    QGroupBox* g3 = skupina(this, QRect(10, 320, 680, 220), QStringLiteral("Přehled taktů"));
    QGroupBox* g4 = skupina(this, QRect(465, 100, 225, 210), QStringLiteral("Přehled amplitud"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(590, 550, 100, 25);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    const QDateTime d = ole::toDateTime(s.date_time);
    const QString datum = datumCesky(d.date()) + QStringLiteral(", ") + casCesky(d.time());
    const struct {
        int x, y;
        QString t;
        bool tucne;
    } texty[] = {{20, 25, QStringLiteral("Jméno souboru pro vyhodnocení šumů:"), false},
                 {20, 50, QStringLiteral("Počet zpracovaných MP souborů:"), false},
                 {250, 25, SOUB_SU.CeleJmeno, true},
                 {250, 50, QString::number(s.num_FileMP), true},
                 {400, 25, QStringLiteral("Datum vytvoření:"), false},
                 {400, 50, QStringLiteral("Počet taktů:"), false},
                 {500, 25, datum, true},
                 {500, 50, QString::number(s.num_chanel), true}};
    for (const auto& t : texty) {
        QLabel* l = popisek(t.x, t.y, t.t, 9, t.tucne, Qt::black);
        l->setParent(g1);
        // setParent() puts the label at the corner of its new parent, so the position has to be
        // set again, now relative to the group box.
        l->move(t.x, t.y);
    }
    // Without files the header is all there is to show; the tables are not created and nothing is
    // connected.
    if (s.num_FileMP == 0) return;

    mrizky_[0] = novaMrizka(g2, QSize(430, 170),
                        {{90, "Jméno souboru MP"}, {80, "Velikost souboru MP"}, {45, "Počet kroků"},
                         {65, "Celkem záznamů"}, {60, "Průměrná amplituda"}, {60, "Průměrné zesílení"}});
    mrizky_[1] = novaMrizka(g3, QSize(660, 180),
                        {{50, "Takt"}, {100, "Sonda"}, {50, "Úhel"}, {80, "Celkem záznamů"}, {80, "Korekce záznamů"},
                         {80, "Průměrná amplituda"}, {80, "Průměrné zesílení"}, {110, "Korekce amlitudy     / zesílení"}});
    mrizky_[2] = novaMrizka(g4, QSize(205, 170), {{60, "Amplituda"}, {60, "Zesílení"}, {60, "Celkem záznamů"}});

    QTableWidget* m = mrizky_[0];
    m->setRowCount(int(s.Data_FileMP.size()));
    for (int r = 0; r < int(s.Data_FileMP.size()); ++r) {
        const Data_FileMP_Rec& f = s.Data_FileMP[size_t(r)];
        // Both means at exactly zero count as no mean, and the cells show "---" instead of 0.
        const bool bez = f.Average_Amplitud_Proc == 0 && f.Average_Amplitud_Deci == 0;
        bunka(m, r, 0, f.neme_FileMP);
        // The size is divided by 1000, not 1024: 250000 bytes are shown as 250 kB.
        bunka(m, r, 1, num::formatF(f.size_FileMP / 1000.0, 4, 1, QLocale()) + QStringLiteral(" kB"));
        bunka(m, r, 2, QString::number(f.Suma_Steps));
        bunka(m, r, 3, QString::number(f.Suma_Peak));
        bunka(m, r, 4, bez ? QStringLiteral("---") : cisloText(f.Average_Amplitud_Proc, 2) + QStringLiteral(" %"));
        bunka(m, r, 5, bez ? QStringLiteral("---") : cisloText(f.Average_Amplitud_Deci, 2) + QStringLiteral(" dB"));
    }
    // Connected after the file table is filled. Row -1 means that no cell is current and is
    // ignored, which also keeps it from being cast to a large uint16_t.
    connect(mrizky_[0], &QTableWidget::currentCellChanged, this, [this](int r) {
        if (r >= 0) vyberSoubor(r);
    });
    connect(mrizky_[1], &QTableWidget::currentCellChanged, this, [this](int r) {
        if (r >= 0) vyberTakt(r);
    });
    // Nothing has been selected yet, so the first file and its first takt are shown by direct
    // calls.
    naplnTakty();
    naplnAmplitudy();
}

// The takt number is kept, so the same takt can be compared between files: with row 2 chosen,
// another file shows its third takt too, or an empty amplitude table when it has fewer.
void TFormSouborSUMSumu::vyberSoubor(int f) {
    SouborPrehledu = uint16_t(f);
    naplnTakty();
    naplnAmplitudy();
}

void TFormSouborSUMSumu::vyberTakt(int t) {
    TaktPrehledu = uint16_t(t);
    naplnAmplitudy();
}

void TFormSouborSUMSumu::naplnTakty() {
    QTableWidget* m = mrizky_[1];
    if (!m || SUM_Data.empty()) return;
    const SUMRecord& s = SUM_Data.front();
    if (SouborPrehledu >= s.Data_FileMP.size()) return;
    const auto& takty = s.Data_FileMP[SouborPrehledu].Stat_chanel;
    // Keeps the rebuilding of the rows from reaching vyberTakt() through currentCellChanged while
    // the table is half filled.
    const QSignalBlocker b(m);
    m->setRowCount(0);
    m->setRowCount(int(takty.size()));
    for (int i = 0; i < int(takty.size()); ++i) {
        const Stat_chanel_Rec& t = takty[size_t(i)];
        // Here the percent mean alone decides, unlike in the file table.
        const bool bez = t.Average_Amplitud_Proc == 0;
        // A record correction of 2.5 colours the count and its correction, columns 3 and 4; a mean
        // correction in either unit colours columns 5 to 7.
        const bool kZ = t.Korekce_Zaznam != 0, kA = t.Korekce_Deci != 0 || t.Korekce_Proc != 0;
        bunka(m, i, 0, QString::number(i + 1) + QLatin1Char('.'));
        bunka(m, i, 1, t.probe_id);
        bunka(m, i, 2, cisloText(t.Angle, 1));
        bunka(m, i, 3, QString::number(t.Suma_Peak_chanel), kZ);
        bunka(m, i, 4, cisloText(t.Korekce_Zaznam, 1) + QStringLiteral(" %"), kZ);
        bunka(m, i, 5, bez ? QStringLiteral("---") : cisloText(t.Average_Amplitud_Proc, 2) + QStringLiteral(" %"), kA);
        bunka(m, i, 6, bez ? QStringLiteral("---") : cisloText(t.Average_Amplitud_Deci, 2) + QStringLiteral(" dB"), kA);
        bunka(m, i, 7,
              bez ? QStringLiteral("---")
                  : cisloText(t.Korekce_Proc, 1) + QStringLiteral(" % / ") + cisloText(t.Korekce_Deci, 1) +
                        QStringLiteral(" dB"),
              kA);
    }
}

void TFormSouborSUMSumu::naplnAmplitudy() {
    QTableWidget* m = mrizky_[2];
    if (!m || SUM_Data.empty()) return;
    const SUMRecord& s = SUM_Data.front();
    // Emptied before the indexes are checked, so a selection that does not fit leaves an empty
    // table and not the rows of the previous takt.
    m->setRowCount(0);
    if (SouborPrehledu >= s.Data_FileMP.size() || TaktPrehledu >= s.Data_FileMP[SouborPrehledu].Stat_chanel.size())
        return;
    const auto& tr = s.Data_FileMP[SouborPrehledu].Stat_chanel[TaktPrehledu].Stat_amplitude;
    int r = 0;
    // Going through the classes in turn sorts the rows without changing the record: entries of
    // classes 7, 3 and 7 give rows 3, 7, 7. An entry outside 1 to 100 is not listed.
    for (int cls = 1; cls <= 100; ++cls)
        for (const Stat_amplitude_Rec& a : tr) {
            if (a.Amplitude != cls) continue;
            m->setRowCount(r + 1);
            bunka(m, r, 0, QString::number(cls) + QStringLiteral(" %"));
            // The table of levels starts at zero: class 1 reads dB[0] and class 100 reads dB[99].
            bunka(m, r, 1, cisloText(Urovne.dB[size_t(cls - 1)], 1) + QStringLiteral(" dB"));
            bunka(m, r, 2, QString::number(a.Suma_Peak_Amplitude));
            ++r;
        }
}
