/*
 * Lays the window out once, in its constructor, from the header it is given: two settings as text
 * on top, then two framed panels with three millimetre values each. The header is only read there
 * and not kept, so the window does not follow later changes to it.
 */
#include "PotrubiMP1Form.h"

#include <QFrame>

#include "CteniMPLogika.h"
#include "CteniMPPrvky.h"

using namespace mpview;

TFormPotrubiMP1::TFormPotrubiMP1(const PMP1Record& h)
    : MP1DetailWindow(JeFormOkno::TFormPotrubiMP1, QStringLiteral("Specifické parametry potubí"), QSize(550, 400)) {
    label(this, 150, 10, QStringLiteral("Specifické parametry potubí"), 10, true);
    label(this, 20, 50, QStringLiteral("Měření tloušťky"), 8, true);
    box(this, 200, 47, 150, depthModeText(h.tube_depth_mode));
    label(this, 20, 100, QStringLiteral("Typ generátoru impulsů"), 8, true);
    box(this, 200, 97, 100, pulserText(h.remote_pulser));
    label(this, 20, 150, QStringLiteral("Ovalita"), 9, true);
    label(this, 290, 150, QStringLiteral("Tloušťka"), 9, true);
    // Nominal, minimum, maximum: both arrays must keep the order of radky, because one index reads
    // all three.
    const uint16_t ovalita[] = {h.tube_nom_ovality, h.tube_min_ovality, h.tube_max_ovality};
    const uint16_t tloustka[] = {h.tube_nom_thickness, h.tube_min_thickness, h.tube_max_thickness};
    static const char* const radky[] = {"Jmenovitá", "Minimální", "Maximální"};
    for (int panel = 0; panel < 2; ++panel) {
        auto* p = new QFrame(this);
        p->setFrameShape(QFrame::StyledPanel);
        p->setFrameShadow(QFrame::Raised);
        p->setGeometry(panel == 0 ? 10 : 280, 170, 250, 120);
        // Row 1 puts its label at y 18 and its box at 15, row 3 at 82 and 79, inside the 120-pixel
        // frame.
        for (int j = 1; j <= 3; ++j) {
            label(p, 10, 32 * j - 14, QString::fromUtf8(radky[j - 1]), 9, true);
            const uint16_t v = panel == 0 ? ovalita[j - 1] : tloustka[j - 1];
            box(p, 130, 32 * j - 17, 100, QString::number(v) + QStringLiteral(" mm"));
        }
    }
    addButtons(270, 320);
}
