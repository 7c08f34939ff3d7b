/*
 * Builds labels and empty boxes once, then refills the boxes for one takt at each call of Napln.
 * The boxes stand in one flat list whose order the constructor fixes: ten left boxes, four second
 * boxes, eleven right ones. Napln lists its 25 texts in the same order, so the two places must
 * change together. The header is shared, and once release() has dropped it Napln does nothing.
 */
#include "TaktMP1Form.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "CteniMPLogika.h"
#include "CteniMPPrvky.h"
#include "model/number_format.h"

using namespace mpview;

namespace {
const QString kMm = QStringLiteral(" mm");
const QString kDb = QStringLiteral(" dB");
}  // namespace

TFormTaktMP1::TFormTaktMP1(std::shared_ptr<const PMP1Record> header)
    : MP1DetailWindow(JeFormOkno::TFormTaktMP1, QStringLiteral("Nastavení taktu"), QSize(550, 400)),
      header_(std::move(header)) {
    titulek_ = label(this, 150, 10, QString(), 10, true);
    static const char* const levy[] = {"Probe ID", "Function", "Probe Type", "Channel Bank", "DAC Curve",
                                       "Gain",     "Trigger",  "I/F Gate",   "Threshold",    "Flaw Gate"};
    static const int sirky[] = {130, 130, 130, 130, 40, 60, 100, 60, 60, 60};
    for (int j = 1; j <= 10; ++j) {
        label(this, 10, 25 * j + 25, QString::fromUtf8(levy[j - 1]), 8, true);
        boxes_ << box(this, 110, 25 * j + 22, sirky[j - 1], QString(), 8, true);
    }
    // Second boxes of rows 6, 8, 9, 10 and their inline labels.
    for (int j : {6, 8, 9, 10}) boxes_ << box(this, 220, 25 * j + 22, 60, QString(), 8, true);
    label(this, 80, 175, QStringLiteral("I/F"), 8, true);
    label(this, 180, 175, QStringLiteral("Flaw"), 8, true);
    // y 225 and 275 are rows 8 and 10 (25 * j + 25), the two gates that have both a start and a
    // width.
    for (int y : {225, 275}) {
        label(this, 80, y, QStringLiteral("Start"), 8, true);
        label(this, 180, y, QStringLiteral("Width"), 8, true);
    }
    label(this, 80, 250, QStringLiteral("Rec"), 8, true);
    label(this, 180, 250, QStringLiteral("Rep"), 8, true);
    // Inline labels sit where the first boxes start; keep the boxes on top.
    for (QLineEdit* b : boxes_) b->raise();

    static const char* const pravy[] = {"Probe Delay", "Probe Stand-off", "Radial Offset", "Probe Mode",
                                        "Tx, Rx Probe", "Probe Angle", "Pulse Width", "High Pass Filter",
                                        "Low Pass Filter", "Rectifier Filter"};
    for (int m = 1; m <= 10; ++m) {
        label(this, 310, 25 * m + 25, QString::fromUtf8(pravy[m - 1]), 8, true);
        // Row 5 holds two values, so it adds two boxes to the list and shifts the index of the
        // later rows by one; 147 is 25 * 5 + 22.
        if (m == 5) {
            boxes_ << box(this, 400, 147, 40, QString(), 8, true);
            boxes_ << box(this, 460, 147, 40, QString(), 8, true);
        } else {
            boxes_ << box(this, 400, 25 * m + 22, 100, QString(), 8, true);
        }
    }
    addButtons(270, 320);
}

void TFormTaktMP1::Napln(int t) {
    if (!header_) return;
    const PMP1Record& h = *header_;
    // Out-of-range takts are pulled to the nearest slot, so the array reads below stay in bounds.
    // takt_ counts from 0 and the caption from 1.
    takt_ = std::clamp(t, 0, kMP1ChannelSlots - 1);
    const Channel_Block_Rec& c = h.channel_block[size_t(takt_)];
    const Channel_Information_Rec& i = h.channel_information_block[size_t(takt_)];
    const Playback_Channel_Rec& p = h.playback_channel_block[size_t(takt_)];
    // The first gain box and both I/F gate boxes have values only with trigger code 1; otherwise
    // they show the unit alone.
    const bool rozhrani = c.Trig == 1;
    const TaktFilters f = taktFilters(h, takt_);
    titulek_->setText(QStringLiteral("Nastavení taktu - Takt ") + QString::number(takt_ + 1));
    titulek_->adjustSize();
    const QStringList v = {
        textPoleMP1(i.Probe_Name.data(), i.Probe_Name.size()),
        funcLong(c.Func),
        probeLong(c.Probe),
        bankLong(i.Bank),
        QString::number(c.DAC_Number),
        rozhrani ? QString::number(c.Fields22_24[0]) + kDb : QStringLiteral("    dB"),
        triggerLong(c.Trig),
        rozhrani ? QString::number(c.Field20) + kMm : QStringLiteral("    mm"),
        QString::number(i.Rec) + QStringLiteral(" %"),
        QString::number(c.Start) + kMm,
        // second boxes
        QString::number(c.Gain) + kDb,
        rozhrani ? QString::number(c.Field21) + kMm : QStringLiteral("    mm"),
        QString::number(p.Rep) + QStringLiteral(" %"),
        QString::number(c.Width) + kMm,
        // right block
        num::formatF(double(c.Probe_Delay) / 10, 3, 1, QLocale()) + kMm,
        QString::number(i.Off) + kMm,
        QString::number(radialOffset(h, takt_)) + kMm,
        probeModeText(c.Field6),
        QString::number(c.Tx),
        QString::number(c.Rx),
        QString::number(double(c.Angle), 'g', 15) + QStringLiteral("°"),
        QString::number(f.pulseWidth) + QStringLiteral(" ns"),
        highPassText(f.highPass),
        lowPassText(f.lowPass),
        rectifierText(f.rectifier),
    };
    // Paired by position alone: a text or box added on one side only shifts what follows without
    // an error.
    for (int k = 0; k < boxes_.size() && k < v.size(); ++k) {
        boxes_[k]->setText(v[k]);
        // Setting a text leaves the cursor at its end, and a long text would show its tail.
        boxes_[k]->setCursorPosition(0);
    }
}
