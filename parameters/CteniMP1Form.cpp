/*
 * Shows the parameters and the peak statistics of the open scan on tabbed pages. The constructor
 * checks the file and parses its header, the pages are built from that header when the window is
 * first shown, and the much later read of the peaks waits until the "Data MP" page is selected.
 * Double clicks and a button open detail windows, two of which share the header or the peaks with
 * the viewer. Closing drops the viewer's references, and the handlers that need the data then
 * return at once because they test the pointers first.
 */
#include "CteniMP1Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>

#include "CteniMPLogika.h"
#include "CteniMPPrvky.h"
#include "DataMP1From.h"
#include "TaktMP1Form.h"
#include "mainwindow/JeFormUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/JeSouborMP.h"
#include "model/ScanImportDiagnostics.h"
#include "model/SouboryUnit.h"
#include "model/binary_io.h"
#include "model/cp1250.h"
#include "model/number_format.h"
#include "model/ui_callbacks.h"
#include "platform/TextFit.h"

using namespace mpview;

namespace {

QString text30(const Bytes_N<30>& b) { return textPoleMP1(b.data(), b.size()); }

// The remarks: text up to the first zero byte, its line breaks splitting it into lines.
QString remarks(const Bytes_N<1000>& b) {
    // The pair has to be replaced before the single character: "a\r\nb" becomes two lines, whereas
    // replacing '\r' first would leave an empty line between them.
    QString s = textPoleMP1(b.data(), b.size());
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QFrame* panel(QWidget* parent, int x, int y, int w, int h) {
    auto* p = new QFrame(parent);
    p->setFrameShape(QFrame::StyledPanel);
    p->setFrameShadow(QFrame::Raised);
    p->setGeometry(x, y, w, h);
    return p;
}

const QString kMm = QStringLiteral(" mm");
const QString kMs = QStringLiteral(" m/s");

}  // namespace

TFormCteniMP1::TFormCteniMP1() {
    // The path and the read mark are kept in members because statistiky() checks and reads the
    // same file again later, when SOUB_MP may already describe another scan.
    path_ = spojCestu(SOUB_MP.CeleCesta, SOUB_MP.CeleJmeno);
    jmeno_ = SOUB_MP.CeleJmeno;
    precteno_ = SOUB_MP.Precteno;
    // The viewer shows the open scan: not another file put in its place since.
    proverOtevrenySken(path_, precteno_);
    {
        // The file's bytes are needed just for the parsing, so f goes out of scope with this block
        // and the window keeps the parsed record. header_ is assigned after the parsing has
        // succeeded.
        FileBytes f(path_, FileKind{});
        auto h = std::make_shared<PMP1Record>();
        cteMP1Parametry(f.data(), f.size(), *h);
        header_ = std::move(h);
    }
    // Set last: if the check or the reading above throws, no window comes into being and the flag
    // is left as it was.
    JeForm[JeFormOkno::TFormCteniMP1] = true;
}

// The detail windows are created without this viewer as their parent, so Qt does not delete them
// with it. A window that was not opened is a null pointer, which delete ignores.
TFormCteniMP1::~TFormCteniMP1() {
    for (QWidget* w : {static_cast<QWidget*>(taktOkno_), static_cast<QWidget*>(potrubiOkno_),
                       static_cast<QWidget*>(dataOkno_)})
        delete w;
}

// The pages are built before the first show, and built_ keeps a later show from building them
// twice. After closeEvent() header_ is null, so the build functions, which dereference it without
// a test, cannot be reached.
void TFormCteniMP1::setVisible(bool visible) {
    if (visible && !built_ && header_) build();
    TDialogWindow::setVisible(visible);
}

void TFormCteniMP1::build() {
    built_ = true;
    tabs_ = new QTabWidget(this);
    tabs_->setGeometry(10, 10, 525, 500);
    // The order fixes the page indexes: the build calls below and the test for index 6 in the tab
    // handler rely on it, so a page inserted here shifts them all.
    static const char* const jmena[] = {"Sken", "A-scan", "Takty", "DAC", "Nastavení", "Skenr", "Data MP"};
    QList<QWidget*> t;
    for (const char* j : jmena) {
        auto* w = new QWidget;
        tabs_->addTab(w, QString::fromUtf8(j));
        t << w;
    }
    auto* ok = button(this, 270, 530, 80, QStringLiteral("OK"));
    auto* storno = button(this, 360, 530, 80, QStringLiteral("Storno"));
    auto* pouzit = button(this, 450, 530, 80, QStringLiteral("Pouzit"));
    ok->setObjectName(QStringLiteral("OK"));
    storno->setObjectName(QStringLiteral("Storno"));
    pouzit->setObjectName(QStringLiteral("Pouzit"));
    pouzit->setEnabled(false);
    // No value is written back from the pages, so both buttons do the same thing.
    for (QPushButton* b : {ok, storno}) connect(b, &QPushButton::clicked, this, &QWidget::close);

    buildSken(t[0]);
    buildAscan(t[1]);
    buildTakty(t[2]);
    buildDac(t[3]);
    buildNastaveni(t[4]);
    buildDataMP(t[6]);
    tabs_->setCurrentIndex(0);
    // Connected after the pages exist, because statistiky() writes into the boxes and the grid
    // that buildDataMP() creates. Index 6 is "Data MP"; the file's peaks are not read until the
    // user goes there.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 6) chranene([this] { statistiky(); });
    });
}

void TFormCteniMP1::buildSken(QWidget* t) {
    const PMP1Record& h = *header_;
    // Each row holds two title and field pairs. The pointers lead into *header_ and are used
    // within this function, while the header is certain to be there.
    const struct {
        const char* l;
        const Bytes_N<30>* lv;
        const char* r;
        const Bytes_N<30>* rv;
    } radky[] = {
        {"Číslo skenu", &h.szReportNumber, "Číslo smlouvy", &h.szContractNumber},
        {"Klient", &h.szClient, "Elektrárna", &h.szLocation},
        {"Předmět", &h.szItem, "Číslo výkresu", &h.szDrwingNumber},
        {"Číslo svaru", &h.szWeldNumber, "Materiál", &h.szMaterial},
        {"Rozměry", &h.szDimensions, "Tloušťka", &h.szNominalThickness},
        {"Datum", &h.szDatum, "Operátor", &h.szOperator},
        {"Postup", &h.szProcedure, "Datum zkoušení", &h.szTestDate},
        {"Parametry", &h.szVarsRef, "Protokol", &h.szPrintoutRef},
    };
    // Counting from 1 puts row 1 at y 30 and row 8 at y 240, which leaves the remarks title at y
    // 280 clear. The boxes stand 3 px higher than their labels to line up the text.
    for (int i = 1; i <= 8; ++i) {
        const auto& r = radky[i - 1];
        label(t, 20, 30 * i, QString::fromUtf8(r.l), 9, true);
        box(t, 100, 30 * i - 3, 150, text30(*r.lv));
        label(t, 260, 30 * i, QString::fromUtf8(r.r), 9, true);
        box(t, 360, 30 * i - 3, 150, text30(*r.rv));
    }
    label(t, 20, 280, QStringLiteral("Poznámky"), 9, true);
    auto* m = new QPlainTextEdit(t);
    m->setObjectName(QStringLiteral("Poznamky"));
    m->setGeometry(20, 300, 490, 150);
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setPlainText(remarks(h.szRemarks));
}

void TFormCteniMP1::buildAscan(QWidget* t) {
    const PMP1Record& h = *header_;
    label(t, 20, 20, QStringLiteral("Detekce vad"), 9, true);
    QFrame* p = panel(t, 10, 40, 500, 50);
    label(p, 10, 18, QStringLiteral("Discriminator"), 9, true);
    box(p, 130, 15, 100, QString::number(tenthsRounded(h.discriminator)) + kMm);
    label(p, 260, 18, QStringLiteral("A-Scan Dig. frekvence"), 9, true);
    box(p, 390, 15, 100, QString::number(h.ascan_dig_freq) + QStringLiteral(" MHz"));

    label(t, 20, 110, QStringLiteral("Paramatry impulsu"), 9, true);
    label(t, 270, 110, QStringLiteral("Filtry"), 9, true);
    p = panel(t, 10, 130, 240, 150);
    const QString impuls[4][2] = {{QStringLiteral("PRF"), QString::number(h.prf) + QStringLiteral(" Hz")},
                                  {QStringLiteral("Napětí EHT"), QString::number(h.eht_voltage1) + QStringLiteral(" V")},
                                  {QStringLiteral("Režim šířky impulsu"), globalText(h.pw_global)},
                                  {QStringLiteral("Šířka impulsu"), QString::number(h.pulse_width1) + QStringLiteral(" ns")}};
    // Row 1 has its label at y 18 and its box at y 15, row 4 at y 114 and 111, so four rows fit
    // the 150 px panel. The filter panel beside it uses the same steps, which keeps the rows of
    // both level.
    for (int i = 1; i <= 4; ++i) {
        label(p, 10, 32 * i - 14, impuls[i - 1][0], 9, true);
        box(p, 130, 32 * i - 17, 100, impuls[i - 1][1]);
    }
    p = panel(t, 260, 130, 250, 150);
    const QString filtry[4][2] = {{QStringLiteral("Režim Filtu"), globalText(h.filter_global)},
                                  {QStringLiteral("Horní propust"), highPassText(h.high_pass_filter1)},
                                  {QStringLiteral("Dolní propust"), lowPassText(h.low_pass_filter1)},
                                  {QStringLiteral("Usměrňovací filtr"), rectifierText(h.rectifier_filter1)}};
    for (int i = 1; i <= 4; ++i) {
        label(p, 10, 32 * i - 14, filtry[i - 1][0], 9, true);
        box(p, 140, 32 * i - 17, 100, filtry[i - 1][1]);
    }
    label(t, 20, 300, QStringLiteral("Rychlosti"), 9, true);
    p = panel(t, 10, 320, 500, 50);
    const QString rychlosti[3][2] = {
        {QStringLiteral("Podélné vlny"), QString::number(h.comp_material_velocity) + kMs},
        {QStringLiteral("Příčné vlny"), QString::number(h.shear_material_velocity) + kMs},
        {QStringLiteral("Vazební prostřed."), QString::number(h.couplant_velocity) + kMs}};
    // Labels start at x 10, 170 and 330, boxes at 90, 260 and 430. The last box ends at 490,
    // inside the 500 px panel; a wider box or step would be cut off.
    for (int i = 1; i <= 3; ++i) {
        QLabel* l = label(p, 160 * i - 150, 18, rychlosti[i - 1][0], 9, true);
        box(p, 170 * i - 80, 15, 60, rychlosti[i - 1][1]);
        growToText(l);
    }
    auto* b = button(t, 170, 400, 200, QStringLiteral("Specifické parametry potubí"), true);
    b->setObjectName(QStringLiteral("Potrubi"));
    connect(b, &QPushButton::clicked, this, [this] { chranene([this] { otevriPotrubi(); }); });
}

void TFormCteniMP1::buildTakty(QWidget* t) {
    const PMP1Record& h = *header_;
    const QStringList hlavicky = {"Chan", "DAC", "Func", "Probe", "Trig", "Bank", "Off", "Gain",
                                  "Start", "Width", "Dly", " Tx", " Rx", "Angle", "Rec", "Rep"};
    // The height takes the tab bar off the 500 px of the tab widget and leaves 20 px above and
    // below the grid. The 16 titles, the 16 widths and the 16 values of each row below must stay
    // in the same order.
    takty_ = grid(t, 10, 20, 525 - 20, 500 - 40 - tabs_->tabBar()->sizeHint().height(), hlavicky,
                  {30, 25, 30, 35, 25, 30, 25, 30, 35, 35, 30, 25, 25, 35, 25, 25});
    takty_->setObjectName(QStringLiteral("GridTakty"));
    const int n = taktCount(h);
    // A scan without takts still gets one blank row. The handlers compare the row with the takt
    // count, so that row can be clicked but selects and opens nothing.
    takty_->setRowCount(std::max(1, n));
    for (int r = 0; r < n; ++r) {
        // One takt is spread over three parallel arrays, the third being playback_channel_block,
        // and the same index r must be used in all of them.
        const Channel_Block_Rec& c = h.channel_block[size_t(r)];
        const Channel_Information_Rec& i = h.channel_information_block[size_t(r)];
        const QStringList v = {QStringLiteral("  ") + QString::number(r + 1),
                               QStringLiteral("  ") + QString::number(c.DAC_Number),
                               QStringLiteral("  ") + funcShort(c.Func),
                               probeShort(c.Probe),
                               triggerShort(c.Trig),
                               bankShort(i.Bank),
                               QStringLiteral(" ") + QString::number(i.Off),
                               QString::number(c.Gain),
                               QString::number(c.Start),
                               QString::number(c.Width),
                               QString::number(tenthsRounded(c.Probe_Delay)),
                               QString::number(c.Tx),
                               QString::number(c.Rx),
                               num::formatF(c.Angle, 2, 1, QLocale()),
                               QString::number(i.Rec),
                               QString::number(h.playback_channel_block[size_t(r)].Rep)};
        for (int k = 0; k < v.size(); ++k) setCell(takty_, r, k, v[k]);
    }
    connect(takty_, &QTableWidget::currentCellChanged, this, [this, n](int row, int, int, int) {
        // Qt reports row -1 when the grid loses its current cell; the last valid choice is then
        // kept.
        if (row >= 0 && row < n) vybranyTakty_ = row;
    });
    connect(takty_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { chranene([this, row] { otevriTakt(row); }); });
}

void TFormCteniMP1::buildDac(QWidget* t) {
    const PMP1Record& h = *header_;
    // The curves stand 80 px apart and their two columns 40 px, wider where the column
    // titles would run into each other; the values keep under their titles.
    QLabel* vzdal = label(t, 36, 40, QStringLiteral("Vzdál."), 10, true);
    QLabel* zesil = label(t, 76, 40, QStringLiteral("Zesíl."), 10, true);
    // With titles 45 and 42 px wide, sloupec is 45 and krok is max(80, 87) = 87, so curve 1 starts
    // at x 123 instead of 116. Narrower titles leave the steps at 40 and 80.
    const int sloupec = std::max(40, widthForText(vzdal));
    const int krok = std::max(80, sloupec + widthForText(zesil));
    zesil->move(36 + sloupec, 40);
    // Starts at 1 because the titles of curve 0 already stand above, where they were measured.
    for (int d = 1; d < 6; ++d) {
        label(t, 36 + krok * d, 40, QStringLiteral("Vzdál."), 10, true);
        label(t, 36 + sloupec + krok * d, 40, QStringLiteral("Zesíl."), 10, true);
    }
    for (int d = 0; d < 6; ++d) label(t, 50 + krok * d, 20, QStringLiteral("DAC ") + QString::number(d), 10, true);
    for (int r = 1; r <= 16; ++r) label(t, 5, 62 + 23 * (r - 1), QString::number(r) + QLatin1Char('.'), 10, true);
    // Titles and row numbers are drawn for six curves of 16 points, boxes just for the curves and
    // points the header has. Point k gets its box at y 23k + 60 beside the number k + 1 at 23k +
    // 62: for k = 2 that is 106 beside "3." at 108.
    for (int d = 0; d < dacCurveCount(h); ++d) {
        const Point_DAC_Rec& dac = h.i16_point_DAC_block[size_t(d)];
        for (int k = 0; k < dacPointCount(dac); ++k) {
            box(t, krok * d + 35, 23 * k + 60, 37, QString::number(dac.Point[size_t(k)].Distance));
            box(t, krok * d + 35 + sloupec, 23 * k + 60, 37,
                QString::number(dac.Point[size_t(k)].Gain) + QStringLiteral(" dB"));
        }
    }
}

void TFormCteniMP1::buildNastaveni(QWidget* t) {
    const PMP1Record& h = *header_;
    auto osa = [](uint8_t v) { return QStringLiteral("#") + QString::number(v); };
    // Titles and values share one table, so a row is added or moved in one place, but its size of
    // 17 is repeated in the loop below. The resolution is stored in tenths here: 25 is shown as
    // 2.5 mm.
    const QString radky[17][2] = {
        {"Resolution", num::formatF(double(h.resolution) / 10, 3, 1, QLocale()) + kMm},
        {"Raster Length", QString::number(h.axial_length) + kMm},
        {"Raster Overshoot", QString::number(h.axial_overshoot) + kMm},
        {"Raster Spacing", QString::number(h.rester_pitch) + kMm},
        {"Scan Length", QString::number(h.circ_length) + kMm},
        {"Scan Start Position", QString::number(h.circ_start_posn) + kMm},
        {"Raster Direction", bidirectText(h.scan_bidirect)},
        {"Save Scan Results to Disk", QString()},
        {"Print C/D-scan On-Line", QString()},
        {"Scale Report On-Line", QString()},
        {"Warn if too many flaws", yesNoText(h.bWarnTooManyFlaws)},
        {"Geometry", geometryText(h.curved_geom_flag)},
        {"Skip Correction", skipCorrectionText(h.mode12)},
        {"Material Thickness", QString()},
        {"A-scan Reduction", ascanReductionText(h.ascan_reduction)},
        {"Sensitive Axis", osa(h.bSensitiveAxis)},
        {"Other Axis", osa(h.bOtherAxis)},
    };
    for (int i = 1; i <= 17; ++i) {
        label(t, 10, 23 * i - 13, radky[i - 1][0], 8, true);
        box(t, 170, 23 * i - 16, 150, radky[i - 1][1]);
    }
    // Continues the table as row 18: the label falls at y 401 and the text box at 398, which is 23
    // * 18 - 16, as the loop would place them. A change of the row step has to move the box too.
    label(t, 10, 23 * 18 - 13, QStringLiteral("Axis Position Stamping"), 8, true);
    auto* m = new QPlainTextEdit(t);
    m->setObjectName(QStringLiteral("Razitko"));
    m->setFont(arial(8, true));
    m->setReadOnly(true);
    m->setGeometry(170, 398, 150, 70);
    QStringList l;
    // One axis per line: the bytes 1 and 2 give "#1" and "#2" below each other.
    for (uint8_t b : h.abAxisPosnStamp) l << osa(b);
    m->setPlainText(l.join(QLatin1Char('\n')));
}

void TFormCteniMP1::buildDataMP(QWidget* t) {
    const PMP1Record& h = *header_;
    label(t, 10, 20, QStringLiteral("Celkem kroků:"), 9, true);
    label(t, 210, 20, QStringLiteral("Celkem záznamů:"), 9, true);
    // Both totals show 0 until statistiky() has read the peaks.
    kroku_ = box(t, 100, 17, 70, QStringLiteral("0"));
    zaznamu_ = box(t, 320, 17, 70, QStringLiteral("0"));
    kroku_->setObjectName(QStringLiteral("Kroku"));
    zaznamu_->setObjectName(QStringLiteral("Zaznamu"));
    data_ = grid(t, 10, 60, 525 - 20, 500 - 80 - tabs_->tabBar()->sizeHint().height(),
                 {QStringLiteral("       Takt"), QStringLiteral("  Počet záznamů"), QStringLiteral("  Průměrná amplituda"),
                  QStringLiteral("  Průměrné zesílení")},
                 {80, 110, 110, 110});
    data_->setObjectName(QStringLiteral("GridData"));
    const int n = taktCount(h);
    data_->setRowCount(std::max(1, n));
    // The takt numbers come from the header and can be filled in now; the other three columns stay
    // blank until statistiky() runs.
    for (int r = 0; r < n; ++r) setCell(data_, r, 0, QStringLiteral("          ") + QString::number(r + 1));
    connect(data_, &QTableWidget::currentCellChanged, this, [this, n](int row, int, int, int) {
        if (row >= 0 && row < n) vybranyData_ = row;
    });
    connect(data_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { chranene([this, row] { otevriData(row); }); });
}

// Runs at each switch to the page. The first run reads the peaks, later ones just fill the cells
// again from the stored record, with the value Urovne.dB has at that moment.
void TFormCteniMP1::statistiky() {
    if (!header_) return;
    if (!peaks_) {
        // The peaks are read once per viewer, under the splash with its progress.
        struct Splash {
            Splash() {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                ui().progressBegin(QString(), QString());
                ui().progressRange(100);
                ui().progressText(QStringLiteral("Čtení dat <FONT color=\"clRed\"> MP 1. </FONT>"));
            }
            ~Splash() {
                ui().progressEnd();
                QApplication::restoreOverrideCursor();
            }
        } splash;
        // Time may have passed since the constructor's check, so the file is checked again: peaks
        // from a replaced file would not belong to the header parsed earlier.
        proverOtevrenySken(path_, precteno_);
        FileBytes f(path_, FileKind{});
        auto d = std::make_shared<DMP1Record>();
        ScanImportDiagnostics diag;
        cteMP1Data(f.data(), f.size(), *header_, *d, diag);
        // Stored after the reading has succeeded. An exception leaves peaks_ null, and the next
        // switch to the page tries again.
        peaks_ = std::move(d);
    }
    kroku_->setText(QString::number(peaks_->Suma_Steps));
    zaznamu_->setText(QString::number(peaks_->Suma_indication));
    // The header and the peak record may hold different numbers of takts. With 16 in the header
    // and 14 in the peaks, 14 rows are filled and the last two keep just their number.
    const int n = std::min<int>(taktCount(*header_), int(peaks_->Peak_Channels.size()));
    for (int r = 0; r < n; ++r) {
        const TaktStatistics s = taktStatistics(peaks_->Peak_Channels[size_t(r)], Urovne.dB);
        setCell(data_, r, 1, s.countText);
        setCell(data_, r, 2, s.amplitudeText);
        setCell(data_, r, 3, s.gainText);
    }
}

void TFormCteniMP1::otevriTakt(int row) {
    // Also turns away a double click on the blank row of a scan without takts.
    if (!header_ || row < 0 || row >= taktCount(*header_)) return;
    vybranyTakty_ = row;
    // A visible window is reused and just refilled. A closed one is merely hidden, so it is
    // deleted and a new one made, which gets the shared header and a place relative to this
    // viewer.
    if (!taktOkno_ || !taktOkno_->isVisible()) {
        delete taktOkno_;
        taktOkno_ = new TFormTaktMP1(header_);
        taktOkno_->move(frameGeometry().left() + 150, frameGeometry().top() + 100);
        taktOkno_->show();
    }
    // Runs for a new and a reused window alike, so both show the takt just clicked.
    taktOkno_->Napln(vybranyTakty_);
    taktOkno_->present();
}

void TFormCteniMP1::otevriData(int row) {
    // Without peaks there is nothing to list. The row limit is the same smaller count that
    // statistiky() uses, so a row it left without values opens no window.
    if (!header_ || !peaks_ || row < 0 || row >= std::min<int>(taktCount(*header_), int(peaks_->Peak_Channels.size())))
        return;
    vybranyData_ = row;
    if (!dataOkno_ || !dataOkno_->isVisible()) {
        delete dataOkno_;
        // Shares ownership of the peaks, so the record outlives the viewer's own reference, which
        // closeEvent() drops.
        dataOkno_ = new TFormDataMP1(peaks_, jmeno_);
        dataOkno_->move(frameGeometry().left() + 120, frameGeometry().top());
        dataOkno_->show();
    }
    dataOkno_->Napln(vybranyData_);
    dataOkno_->present();
}

void TFormCteniMP1::otevriPotrubi() {
    // An open pipe window stays as it is.
    if (!header_ || (potrubiOkno_ && potrubiOkno_->isVisible())) return;
    // Reached when the pointer is null or its window is closed, so a window on the screen is not
    // deleted here.
    delete potrubiOkno_;
    potrubiOkno_ = new TFormPotrubiMP1(*header_);
    potrubiOkno_->move(frameGeometry().left() + 30, frameGeometry().top() + 30);
    potrubiOkno_->present();
}

void TFormCteniMP1::closeEvent(QCloseEvent* e) {
    // The indication window keeps its own reference to the peaks it shows.
    header_.reset();
    // Releases this viewer's share; the record itself is freed with its last owner. Should the
    // viewer be shown again, the page handlers find no header and do nothing.
    peaks_.reset();
    JeForm[JeFormOkno::TFormCteniMP1] = false;
    // The flag is tested so that close() goes just to a window still open. dataOkno_ is left open
    // here, but it does not outlive the viewer object, whose destructor deletes it.
    if (taktOkno_ && JeForm[JeFormOkno::TFormTaktMP1]) taktOkno_->close();
    if (potrubiOkno_ && JeForm[JeFormOkno::TFormPotrubiMP1]) potrubiOkno_->close();
    e->accept();
}
