/*
 * Lets the user correct the mean and the record count of one takt and shows the resulting values
 * at once. The dialog keeps only the indexes of the file and the takt, and taktKorekce() finds the
 * record again for each change and each refresh. Typing in a box corrects the record, then
 * popisHodnot() reads it back into the labels. The evaluation window is asked to refill itself
 * only on OK.
 */
#include "KorekceSumuForm.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "KriteriaSumuForm.h"
#include "VyhodnoceniSumuForm.h"
#include "model/CteSUMUnit.h"
#include "model/SumVyhodnoceniUnit.h"
#include "platform/FloatSpin.h"

namespace {
// The takt being corrected, or null when the evaluation no longer has it.
Stat_chanel_Rec* taktKorekce(int f, int t) {
    // The file index must pass before the takt index may look inside that file. The pointer is
    // meant for immediate use: a change of SUM_Data could leave a kept one dangling.
    if (SUM_Data.empty() || f < 0 || t < 0) return nullptr;
    auto& s = SUM_Data.front();
    if (size_t(f) >= s.Data_FileMP.size() || size_t(t) >= s.Data_FileMP[size_t(f)].Stat_chanel.size()) return nullptr;
    return &s.Data_FileMP[size_t(f)].Stat_chanel[size_t(t)];
}

TFloatSpinEdit* spin(QWidget* w, int y, double hodnota, double krok, const QColor& barva) {
    auto* e = new TFloatSpinEdit(w);
    e->setGeometry(160, y, 80, 21);
    e->setFont(pismoArial(8, true));
    QPalette p = e->palette();
    p.setColor(QPalette::Text, barva);
    e->setPalette(p);
    // Negative values are allowed, as a correction may lower the value as well as raise it.
    e->MinValue = -100;
    e->MaxValue = 100;
    e->Increment = krok;
    // One decimal typed, as the box shows it; a stored value with more is shown whole and
    // kept while untouched.
    e->Decimals = 1;
    e->setStoredValue(hodnota);
    return e;
}
}  // namespace

TFormKorekceSumu::TFormKorekceSumu(TFormVyhodnoceniSumu* okno, int soubor, int takt)
    : DialogSumu(JeFormOkno::TFormKorekceSumu, QRect(530, 370, 300, 280), QStringLiteral("Korekce průměrného zesílení")),
      okno_(okno),
      soubor_(soubor),
      takt_(takt),
      dB_(okno && okno->dB()) {
    // Null still gives a dialog, with an empty file name and zero corrections.
    Stat_chanel_Rec* t = taktKorekce(soubor_, takt_);
    const QColor modra(0, 0, 255), cervena(255, 0, 0), zelena(0, 128, 0);
    popisek(20, 10, QStringLiteral("Jméno souboru:"), 9, true, Qt::black);
    popisek(160, 10, t ? SUM_Data.front().Data_FileMP[size_t(soubor_)].neme_FileMP : QString(), 9, true, modra);
    // The window's unit decides the order: with dB the percent mean stands here and the dB mean in
    // the bold row below, next to the correction that changes it; with percent the two swap.
    popisek(20, 50, dB_ ? QStringLiteral("Průměrná amplituda:") : QStringLiteral("Průměrné zesílení:"), 9, false, Qt::black);
    prvni_ = popisek(160, 50, QString(), 9, false, modra);
    popisek(20, 80, dB_ ? QStringLiteral("Průměrné zesílení:") : QStringLiteral("Průměrná amplituda:"), 9, true, Qt::black);
    druha_ = popisek(160, 80, QString(), 9, true, modra);
    popisek(20, 110, dB_ ? QStringLiteral("Změna zesílení:") : QStringLiteral("Změna amplitudy:"), 9, true, cervena);
    prumer_ = spin(this, 106, t ? (dB_ ? t->Korekce_Deci : t->Korekce_Proc) : 0, dB_ ? 0.1 : 1.0, cervena);
    popisek(250, 110, dB_ ? QStringLiteral("dB") : QStringLiteral("%"), 9, true, cervena);
    popisek(20, 150, QStringLiteral("Počet záznamů:"), 9, true, Qt::black);
    pocet_ = popisek(160, 150, QString(), 9, true, modra);
    popisek(20, 180, QStringLiteral("Změna počtu záznamů:"), 9, true, zelena);
    zaznamy_ = spin(this, 176, t ? t->Korekce_Zaznam : 0, 0.5, zelena);
    popisek(250, 180, QStringLiteral("%"), 9, true, cervena);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(40, 220, 100, 25);
    auto* storno = new QPushButton(QStringLiteral("Storno"), this);
    storno->setGeometry(150, 220, 100, 25);
    popisHodnot();

    // Connected after both boxes hold their stored corrections, so opening the dialog corrects
    // nothing.
    connect(prumer_, &QLineEdit::textChanged, this, [this] {
        if (Stat_chanel_Rec* k = taktKorekce(soubor_, takt_)) korigujPrumer(*k, prumer_->Value(), dB_);
        popisHodnot();
    });
    connect(zaznamy_, &QLineEdit::textChanged, this, [this] {
        if (Stat_chanel_Rec* k = taktKorekce(soubor_, takt_)) korigujZaznamy(*k, zaznamy_->Value());
        popisHodnot();
    });
    // Passes on the rows selected now, which may differ from the takt corrected here; okno_ turns
    // null once the window is destroyed.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (SUM_Data.empty() || SUM_Data.front().num_FileMP == 0 || !okno_) return;
        okno_->NaplnKomponenty(okno_->soubory()->currentRow(), okno_->takty()->currentRow());
    });
    // Only closes: corrections already typed stay in the record.
    connect(storno, &QPushButton::clicked, this, &QWidget::close);
}

void TFormKorekceSumu::popisHodnot() {
    const Stat_chanel_Rec* t = taktKorekce(soubor_, takt_);
    if (!t) return;
    const QString proc = cisloText(t->Average_Amplitud_Proc, 2) + QStringLiteral(" %");
    const QString deci = cisloText(t->Average_Amplitud_Deci, 2) + QStringLiteral(" dB");
    prvni_->setText(dB_ ? proc : deci);
    druha_->setText(dB_ ? deci : proc);
    pocet_->setText(QString::number(t->Suma_Peak_chanel));
    // The labels were sized for empty text, so without this the values would be cut off.
    for (QLabel* l : {prvni_, druha_, pocet_}) l->adjustSize();
}
