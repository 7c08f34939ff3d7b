#pragma once
// The pipe-specific settings of a MICROPLUS I header, opened from the viewer's tab "A-scan".
#include "CteniMP1Detail.h"
#include "model/CteMP1Unit.h"

class TFormPotrubiMP1 : public MP1DetailWindow {
    Q_OBJECT
public:
    explicit TFormPotrubiMP1(const PMP1Record& header);
};
