#pragma once
// The DAC-curve editor of the shown takt: the working curve (RE_DAC) as a table of
// points edited in place, restored from the instrument's curve (OR_DAC) on request, and
// recomputed for that takt by "Proveď". ZapniDAC is the main window's
// "Zapnout/Vypnout DAC" and needs no editor.
#include <QDialog>
#include <cstdint>

#include "platform/FloatSpin.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
struct Peak_Channels_rec;

// Index of the selected point (the selected row less one); kept between editors.
inline int16_t VybranyBod = 0;

class TFormDAC : public QDialog {
    Q_OBJECT
public:
    explicit TFormDAC(QWidget* parent = nullptr);
    ~TFormDAC() override;

    static void ZapniDAC();

    void NaplnDAC();
    void VyberBunkuDAC(int radek, int sloupec);  // grid row (0 the header row), column
    void UkonciEditaciDAC(TFloatSpinEdit* editor);
    void PridatBodClick();
    void OdstranitBodClick();
    void ObnovOriginalniDAC();
    void ProvedDACClick();

    // Edits and "Proveď" only while no recomputation runs (checked every 100 ms).
    void obnovStav();
    QTableWidget* mrizka() const { return grid_; }
    TFloatSpinEdit* editor(int sloupec) const { return sloupec == 1 ? se11_ : se12_; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormShow();
    void vyberRadek(int radek);
    Peak_Channels_rec* takt() const;

    bool postaveno_ = false;
    QTableWidget* grid_ = nullptr;
    TCellSpinEdit* se11_ = nullptr;
    TCellSpinEdit* se12_ = nullptr;
    QPushButton* pridat_ = nullptr;
    QPushButton* odstranit_ = nullptr;
    QPushButton* obnov_ = nullptr;
    QPushButton* proved_ = nullptr;
    QTimer* stavVypoctu_ = nullptr;
    int editRadek_ = -1;  // grid row of the open spin editor, -1 none
    int editSloupec_ = 1;
};
