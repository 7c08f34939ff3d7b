#pragma once
// The settings of one MICROPLUS I takt, opened from the viewer's tab "Takty".
#include <QVector>
#include <memory>

#include "CteniMP1Detail.h"
#include "model/CteMP1Unit.h"

class QLabel;
class QLineEdit;

class TFormTaktMP1 : public MP1DetailWindow {
    Q_OBJECT
public:
    explicit TFormTaktMP1(std::shared_ptr<const PMP1Record> header);
    // Refills every box for takt t (from 0).
    void Napln(int t);
    int takt() const { return takt_; }

protected:
    void release() override { header_.reset(); }

private:
    std::shared_ptr<const PMP1Record> header_;
    int takt_ = 0;
    QLabel* titulek_ = nullptr;
    QVector<QLineEdit*> boxes_;
};
