/*
 * Edits the limits by which the open evaluation is judged, directly in the first record of
 * SUM_Data. The limit in the window's unit can be typed, the one in the other unit is only
 * displayed. Each handler writes its own field as soon as its box changes, and OK asks the
 * evaluation window to fill itself again with the rows selected there.
 */
#include "KriteriaSumuForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QListWidget>
#include <cmath>

#include "VyhodnoceniSumuForm.h"
#include "model/CteSUMUnit.h"
#include "model/SouboryUnit.h"
#include "model/SumVyhodnoceniUnit.h"
#include "platform/FloatSpin.h"
#include "platform/NumberText.h"
#include "platform/TextFit.h"

namespace {
// Limits run from 0 to 100 because a box holds only the size of the change; the "±" label before
// it covers both directions.
TFloatSpinEdit* spin(QWidget* w, int x, int y, double hodnota, double krok) {
    auto* e = new TFloatSpinEdit(w);
    e->setGeometry(x, y, 80, 21);
    e->setFont(pismoArial(8, true));
    e->MinValue = 0;
    e->MaxValue = 100;
    e->Increment = krok;
    // One decimal typed, as the box shows it; a stored value with more is shown whole and
    // kept while untouched.
    e->Decimals = 1;
    e->setStoredValue(hodnota);
    return e;
}
}  // namespace

TFormKriteriaSumu::TFormKriteriaSumu(TFormVyhodnoceniSumu* okno)
    : DialogSumu(JeFormOkno::TFormKriteriaSumu, QRect(260, 180, 370, 200),
                 QStringLiteral("Nastavení kriterií pro soubor:  ") + SOUB_SU.CeleJmeno),
      okno_(okno) {
    // SUM_Data must hold a record when the dialog is constructed.
    SUMRecord& s = SUM_Data.front();
    // Read once: the captions, the steps and the field written later all follow the unit in force
    // at opening.
    const bool dB = okno && okno->dB();
    zes_ = new QCheckBox(this);
    zes_->setGeometry(10, 20, 20, 17);
    zes_->setChecked(s.p_kr_zes);
    QLabel* prvni = popisek(40, 20, dB ? QStringLiteral("Povolená změna zesílení:") : QStringLiteral("Povolená změna amplitudy:"), 9, true, Qt::black);
    popisek(230, 20, QStringLiteral("±"), 9, true, Qt::black);
    // With dB this box edits kr_deci in steps of 0.5 and the disabled one below shows kr_proc;
    // with percent it edits kr_proc in steps of 1 and kr_deci is shown.
    prumer_ = spin(this, 245, 16, dB ? s.kr_deci : s.kr_proc, dB ? 0.5 : 1.0);
    popisek(335, 20, dB ? QStringLiteral("dB") : QStringLiteral("%"), 9, true, Qt::black);
    QLabel* druhy = popisek(40, 50, dB ? QStringLiteral("Povolená změna amplitudy:") : QStringLiteral("Povolená změna zesílení:"), 9, false, Qt::black);
    popisek(230, 50, QStringLiteral("±"), 9, true, Qt::black);
    druhy_ = new QLineEdit(cisloText(dB ? s.kr_proc : s.kr_deci, 1), this);
    druhy_->setGeometry(245, 46, 80, 21);
    druhy_->setFont(prumer_->font());
    druhy_->setEnabled(false);
    popisek(335, 50, dB ? QStringLiteral("%") : QStringLiteral("dB"), 9, true, Qt::black);
    zaz_ = new QCheckBox(this);
    zaz_->setGeometry(10, 100, 20, 17);
    zaz_->setChecked(s.p_kr_zaz);
    QLabel* treti = popisek(40, 100, QStringLiteral("Povolená změna počtu záznamů:"), 9, true, Qt::black);
    popisek(230, 100, QStringLiteral("±"), 9, true, Qt::black);
    zaznamy_ = spin(this, 245, 96, s.kr_zazn, 1.0);
    popisek(335, 100, QStringLiteral("%"), 9, true, Qt::black);
    // The "±" column stands clear of the longest caption.
    growToText({prvni, druhy, treti});
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(50, 140, 100, 25);
    auto* storno = new QPushButton(QStringLiteral("Storno"), this);
    storno->setGeometry(160, 140, 100, 25);

    // Handlers after filling, so filling writes nothing.
    // What a box holds: the stored value while untouched, else the number typed, within the
    // limits once the entry ends.
    connect(prumer_, &QLineEdit::textChanged, this, [this, dB] {
        // The record may have been dropped while the modeless dialog stayed open, so each handler
        // looks for it again.
        if (SUM_Data.empty()) return;
        (dB ? SUM_Data.front().kr_deci : SUM_Data.front().kr_proc) = float(prumer_->Value());
    });
    connect(zaznamy_, &QLineEdit::textChanged, this, [this] {
        if (!SUM_Data.empty()) SUM_Data.front().kr_zazn = float(zaznamy_->Value());
    });
    connect(zes_, &QCheckBox::toggled, this, [](bool b) {
        if (!SUM_Data.empty()) SUM_Data.front().p_kr_zes = b;
    });
    connect(zaz_, &QCheckBox::toggled, this, [](bool b) {
        if (!SUM_Data.empty()) SUM_Data.front().p_kr_zaz = b;
    });
    // Does nothing without a file to evaluate or once the window is gone; okno_ is a QPointer and
    // turns null by itself.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (SUM_Data.empty() || SUM_Data.front().num_FileMP == 0 || !okno_) return;
        okno_->NaplnKomponenty(okno_->soubory()->currentRow(), okno_->takty()->currentRow());
    });
    // Only closes: limits and check marks already changed stay in the record.
    connect(storno, &QPushButton::clicked, this, &QWidget::close);
}
