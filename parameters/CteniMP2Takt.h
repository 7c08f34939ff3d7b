#pragma once
// The tab "Takt" of the MICROPLUS II viewer: the settings of one takt in seven group
// boxes, with drop-down lists that turn the stored numbers into the instrument's choices.
#include <QWidget>
#include <array>
#include <memory>

#include "model/CteMP2Unit.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class TFloatSpinEdit;

class TaktMP2Page : public QWidget {
    Q_OBJECT
public:
    TaktMP2Page(std::shared_ptr<const PMPRecord> header, QWidget* parent);
    // Refills every control for takt t (from 0).
    void Napln(int t);
    // Lets go of the header when the viewer closes.
    void release() { header_.reset(); }

    struct Gate {
        QCheckBox* povoleno;
        QComboBox* rezim;
        QComboBox* jednotky;
        TFloatSpinEdit *start, *sirka, *uroven;
    };
    struct Controls {
        TFloatSpinEdit *tx, *gain, *delay, *pulse, *rx;
        QComboBox *prumerovani, *rychlost, *digitalizace, *nizky, *vysoky, *usmerneniRezim, *usmerneni, *krivka;
        QCheckBox *zapnuto, *korekce;
        QPushButton* edit;
        std::array<Gate, 2> brana;
        // Columns Tx/Rx and Rx of "Sonda(y)": X, Y, angle, skew.
        std::array<std::array<TFloatSpinEdit*, 4>, 2> sonda;
    };
    const Controls& controls() const { return c_; }

private:
    std::shared_ptr<const PMPRecord> header_;
    bool plnim_ = false;  // the controls are being filled for a takt
    Controls c_{};
};
