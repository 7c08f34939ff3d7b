#pragma once
// What the evaluation window's GUI tests share: a takt row of a results file, and the
// program state a test starts from and leaves behind (no records, no file names, the
// window closed without questions).
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QString>

#include "evaluation/HodnoceniSouborVDForm.h"
#include "model/CteVDUnit.h"
#include "model/SouboryUnit.h"
#include "model/ZaznamyVDUnit.h"
#include "model/ui_callbacks.h"
#include "otp_builder.h"
#include "platform/Nahrady.h"

namespace evaltest {

inline fx::otp::Takt takt(uint8_t stav, int32_t ch, const QString& pozn = {}) {
    fx::otp::Takt t;
    t.Stav = stav;
    t.channel = ch;
    t.Angle = QStringLiteral("45");
    t.probe_direction = QStringLiteral("+y");
    t.CH_Note = pozn;
    return t;
}

// Every question answered yes, no records and no results file.
inline void zacni(RecordingUi& ui) {
    setUi(&ui);
    ui.answer = true;
    PVD_Data.clear();
    Hodnoceni = Promene_Hodnoceni_Rec{};
    SOUB_VD = SOUB_VD_Rec{};
    SOUB_VD_ED = SOUB_VD_ED_Rec{};
}

// Closes the window if a test left it open (answering its questions) and forgets the
// records.
inline void skonci(RecordingUi& ui) {
    QPointer<TFormHodnoceniSouborVD> w = TFormHodnoceniSouborVD::instance();
    if (w) {
        ui.answer = true;
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete w.data();
    }
    nahrady().souborHodnoceni = nullptr;
    setUi(nullptr);
    PVD_Data.clear();
}

}  // namespace evaltest
