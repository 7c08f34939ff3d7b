/*
 * Lays out the settings of one takt and refills them on request. The constructor creates the
 * controls once, without values, and Napln then serves each takt by clearing them all before
 * writing what the shared header holds. Fields with no matching record therefore stay blank. The
 * flag plnim_ links the two: the check boxes watch it to tell a change made by Napln, which
 * stands, from one made by the user, which is undone. List positions come from helper functions,
 * so the item texts here must keep the order those helpers count in.
 */
#include "CteniMP2Takt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include "CteniMPLogika.h"
#include "CteniMPPrvky.h"
#include "platform/FloatSpin.h"
#include "platform/ListChoice.h"
#include "platform/TextFit.h"

using namespace mpview;

namespace {

// The two backgrounds with which povol marks a field as in use or as having nothing to show.
const QString kBila = QStringLiteral("background-color: white;");
const QString kTlacitko = QStringLiteral("background-color: palette(button);");

QGroupBox* skupina(QWidget* parent, const char* titulek, int x, int y, int w, int h) {
    auto* g = new QGroupBox(QString::fromUtf8(titulek), parent);
    g->setFont(arial(9, true));
    g->setGeometry(x, y, w, h);
    return g;
}

void popisek(QWidget* g, int x, int y, const char* text) { label(g, x, y, QString::fromUtf8(text), 9, false); }

TFloatSpinEdit* spin(QWidget* g, int x, int y, int w, double mn, double mx, double krok) {
    auto* s = new TFloatSpinEdit(g);
    s->setFont(arial(8, false));
    s->setGeometry(x, y, w, 21);
    s->MinValue = mn;
    s->MaxValue = mx;
    s->Increment = krok;
    // The page shows the file's settings; nothing typed here would go anywhere.
    s->setReadOnly(true);
    return s;
}

// Adding items to an empty list selects the first one, so the index is put back to -1; otherwise
// an unfilled list would seem to show a stored setting.
QComboBox* seznam(QWidget* g, int x, int y, int w, const QStringList& items) {
    auto* c = new QComboBox(g);
    c->setFont(arial(8, false));
    c->setGeometry(x, y, w, 21);
    c->addItems(items);
    c->setCurrentIndex(-1);
    setListReadOnly(c);
    return c;
}

// Takes the flag by reference, because the handler reads its value at each later toggle. It has to
// be a variable that outlives the box, as a member of the page does; a temporary would leave the
// handler with a dangling reference.
QCheckBox* zaskrtavaci(QWidget* g, int x, int y, int w, const char* text, const bool& plnim) {
    auto* c = new QCheckBox(QString::fromUtf8(text), g);
    c->setFont(arial(9, false));
    c->setGeometry(x, y, w, 17);
    // Read only: a click, a key or an assistive tool leaves the file's setting shown.
    QObject::connect(c, &QCheckBox::toggled, c, [c, &plnim](bool zapnuto) {
        // Changes made while Napln runs are the file's own settings and are kept.
        if (plnim) return;
        // Without the blocker, setChecked would emit toggled again and this handler would keep
        // reversing itself. Example: a click on a ticked box arrives as false, and the tick is put
        // back silently.
        const QSignalBlocker b(c);
        c->setChecked(!zapnuto);
    });
    return c;
}

// The stored value, as the box shows it; not limited to the box's range.
void ukaz(TFloatSpinEdit* s, double v, int desetinna) { s->setHeldText(shownText(v, desetinna)); }

// Enabling and colouring go together, so a greyed field is also a disabled one.
void povol(QWidget* w, bool ano) {
    w->setEnabled(ano);
    w->setStyleSheet(ano ? kBila : kTlacitko);
}

}  // namespace

// The header must not be null here, as the number of DAC curves is read from it for the list. The
// controls are children of the page or of its groups, which delete them.
TaktMP2Page::TaktMP2Page(std::shared_ptr<const PMPRecord> header, QWidget* parent)
    : QWidget(parent), header_(std::move(header)) {
    QGroupBox* g = skupina(this, "Signál", 10, 10, 330, 140);
    popisek(g, 10, 20, "Tx");
    c_.tx = spin(g, 75, 17, 55, 1, 16, 1);
    popisek(g, 10, 50, "Gain (dB)");
    c_.gain = spin(g, 75, 47, 55, -10, 110, 0.5);
    popisek(g, 10, 80, "Delay ( s)");
    c_.delay = spin(g, 75, 77, 55, 0, 199.9, 0.1);
    popisek(g, 10, 110, "Pulse (ns)");
    c_.pulse = spin(g, 75, 107, 55, 15, 550, 1);
    popisek(g, 140, 20, "Rx");
    c_.rx = spin(g, 250, 17, 70, 1, 16, 1);
    popisek(g, 140, 50, "Průměrování");
    // averagingItem supplies a position in this list, not a text. Inserting or reordering entries
    // here without changing that function would show a wrong setting; the same holds for the other
    // lists and their functions.
    c_.prumerovani = seznam(g, 250, 47, 70, {"Off", "2", "4", "8", "16", "32", "64", "128", "256"});
    popisek(g, 140, 80, "Režim rychlosti");
    c_.rychlost = seznam(g, 250, 77, 70, {"Podelne", "Pricne", "Vazelina"});
    popisek(g, 140, 110, "Digitalizace (MHz)");
    c_.digitalizace = seznam(g, 250, 107, 70, {"160.0", "80.0", "40.0", "20.0", "10.0", "5.0"});

    g = skupina(this, "Filtr", 350, 10, 200, 140);
    popisek(g, 10, 20, "Nízký (MHz)");
    c_.nizky = seznam(g, 120, 17, 70, {"0.6", "1.0", "2.0", "3.5", "7.0", "13.0", "23.0", "Broadband"});
    popisek(g, 10, 50, "Vysoký (MHz)");
    c_.vysoky = seznam(g, 120, 47, 70, {"0.2", "0.4", "0.7", "1.3", "2.5", "4.3", "8.0", "15.0"});
    popisek(g, 10, 80, "Režim usměrnění");
    c_.usmerneniRezim = seznam(g, 120, 77, 70, {"None", "Negative", "Positive", "Fullwave"});
    popisek(g, 10, 110, "Usměrnění (MHz)");
    c_.usmerneni = seznam(g, 120, 107, 70, {"0.2", "0.4", "1.1", "2.0", "5.1", "10.2", "20.4", "Broadband"});
    // "Broadband" is wider than the boxes: the column grows, the group with it.
    growToText({c_.nizky, c_.vysoky, c_.usmerneniRezim, c_.usmerneni});
    // Has to follow growToText: the group is fitted to the boxes, so their final widths must be
    // known.
    growToChildren(g, 10);

    g = skupina(this, "DAC", 560, 10, 100, 95);
    c_.zapnuto = zaskrtavaci(g, 10, 20, 80, "Zapnuto", plnim_);
    popisek(g, 10, 45, "Křivka");
    QStringList krivky;
    // Curves are numbered from 1, so a count of 3 gives "1", "2", "3". A count of 0 leaves the
    // list empty, and one above 1000 stops at 1000 entries.
    for (int i = 1; i <= header_->Offset4.INumDACs && i <= 1000; ++i) krivky << QString::number(i);
    c_.krivka = seznam(g, 50, 42, 40, krivky);
    c_.edit = new QPushButton(QStringLiteral("Edit"), g);
    c_.edit->setFont(arial(8, false));
    c_.edit->setGeometry(25, 70, 50, 20);

    g = skupina(this, "Skok", 560, 105, 100, 45);
    c_.korekce = zaskrtavaci(g, 10, 20, 80, "Korekce", plnim_);

    // Both gates share one layout. The first frame spans x 10 to 220 and the second starts at 230,
    // leaving a gap of 10.
    for (int b = 0; b < 2; ++b) {
        g = skupina(this, b == 0 ? "Brána 1" : "Brána 2", b == 0 ? 10 : 230, 160, 210, 170);
        Gate& k = c_.brana[size_t(b)];
        k.povoleno = zaskrtavaci(g, 10, 20, 110, "Povoleno", plnim_);
        popisek(g, 10, 50, "Režim");
        k.rezim = seznam(g, 60, 47, 140,
                         {"RF", "Peaks", "Echo Dynamic", "Thickness (Min)", "Thickness (Diff)", "Loss of Signal",
                          "Interface"});
        popisek(g, 10, 80, "Start");
        k.start = spin(g, 60, 77, 80, 0, 3000, 1);
        // These units apply to the start; the width has a fixed "mm" label beside it.
        k.jednotky = seznam(g, 150, 77, 50, {" m", "mm"});
        popisek(g, 10, 110, "Šířka");
        popisek(g, 150, 110, "mm");
        k.sirka = spin(g, 60, 107, 80, 0, 3000, 1);
        popisek(g, 10, 140, "Úroveň");
        popisek(g, 150, 140, "%");
        k.uroven = spin(g, 60, 137, 80, 1, 100, 1);
    }

    g = skupina(this, "Sonda(y)", 450, 160, 210, 170);
    popisek(g, 95, 20, "Tx/Rx");
    popisek(g, 160, 20, "Rx");
    // The order of these rows is the second index of c_.sonda, and Napln writes positions 0 to 3
    // in the same order. The first index is the column: 0 for the transmitter, 1 for the receiver.
    // Row 2 of the receiver lands at x 150, y 47 + 60 = 107.
    const char* const radky[] = {"X (mm)", "Y (mm)", "Úhel (°)", "Natočení (°)"};
    for (int r = 0; r < 4; ++r) {
        popisek(g, 10, 50 + 30 * r, radky[r]);
        for (int s = 0; s < 2; ++s) c_.sonda[size_t(s)][size_t(r)] = spin(g, s == 0 ? 90 : 150, 47 + 30 * r, 50, -1000, 1000, 5);
    }
}

// Can be called repeatedly with different takts. Without a header it returns before the reset, so
// the page keeps what it last showed.
void TaktMP2Page::Napln(int t) {
    if (!header_) return;
    // Must be set before the first setChecked below, or the check boxes would undo the filling.
    // The rollback restores the flag on each way out, including the early return after the reset.
    const QScopedValueRollback<bool> plni(plnim_, true);
    const PMPRecord& h = *header_;
    // 1. Reset, so that nothing of the previous takt remains.
    for (Gate& k : c_.brana) {
        for (TFloatSpinEdit* s : {k.start, k.sirka, k.uroven}) {
            s->clear();
            povol(s, false);
        }
        k.rezim->setCurrentIndex(-1);
        povol(k.rezim, false);
        // Position 1 is "mm", so an absent gate shows a unit where its other fields are blank.
        k.jednotky->setCurrentIndex(1);
        povol(k.jednotky, false);
        k.povoleno->setChecked(false);
        k.povoleno->setEnabled(false);
    }
    c_.krivka->setCurrentIndex(-1);
    povol(c_.krivka, false);
    c_.zapnuto->setChecked(false);
    c_.edit->setEnabled(false);
    for (TFloatSpinEdit* s : {c_.tx, c_.gain, c_.delay, c_.pulse, c_.rx}) s->clear();
    for (QComboBox* l : {c_.prumerovani, c_.rychlost, c_.digitalizace, c_.nizky, c_.vysoky, c_.usmerneniRezim, c_.usmerneni})
        l->setCurrentIndex(-1);
    c_.korekce->setChecked(false);
    for (auto& sloupec : c_.sonda)
        for (TFloatSpinEdit* s : sloupec) s->clear();
    // Tested after the reset on purpose of order: an index outside the scan leaves a blank page,
    // not the values of the takt shown before.
    if (t < 0 || t >= channelCount(h)) return;
    const Channel_Map_Rec& c = h.Offset3.Channel[size_t(t)];

    // 2. Signal and filters.
    ukaz(c_.tx, c.m_nTxProbeID, 0);
    ukaz(c_.gain, c.m_fGain, 1);
    ukaz(c_.pulse, c.m_fPulseWidth, 1);
    ukaz(c_.rx, c.m_nRxProbeID, 0);
    c_.prumerovani->setCurrentIndex(averagingItem(c.m_nNumAvg));
    // The takt stores a velocity, not a mode, so the system values go along for telling which mode
    // it belongs to.
    c_.rychlost->setCurrentIndex(velocityModeItem(c.m_fVelocity, h.Offset1));
    c_.digitalizace->setCurrentIndex(digitisingItem(c.m_fDigFreq));
    c_.nizky->setCurrentIndex(lowPassItem(c.m_fLPF));
    c_.vysoky->setCurrentIndex(highPassItem(c.m_fHPF));
    c_.usmerneniRezim->setCurrentIndex(rectifyModeItem(c.m_rectifyType));
    c_.usmerneni->setCurrentIndex(rectifierItem(c.m_fRFF));

    // 3., 4. DAC and step correction.
    if (c.m_nDACCurvelID != 0) {
        // Curve number 0 stands for no curve: the box then stays unticked and the list blank and
        // grey, as the reset left them.
        c_.zapnuto->setChecked(true);
        c_.edit->setEnabled(true);
        // The number comes from the takt but the list was sized from the header's curve count, so
        // the list's length is passed for the two to be matched.
        c_.krivka->setCurrentIndex(dacCurveItem(c.m_nDACCurvelID, c_.krivka->count()));
        povol(c_.krivka, true);
    }
    // A flags value other than 0 ticks the box, whichever bit is set.
    c_.korekce->setChecked(c.m_wFlags != 0);

    // 5. Delay of the receiver's probe.
    const Probe_Pan_Rec* panRx = panOfProbe(h, c.m_nRxProbeID);
    // Found in two steps: the receiver's number leads to a pan, and the pan to its probe, which
    // holds the delay. If no probe is found, the field stays blank.
    if (const Probe_Information_Map_Rec* p = probeOfPan(h, panRx)) ukaz(c_.delay, p->m_fShoeDelay, 1);

    // 6. Gates.
    const GateGroups gg = gateGroups(c);
    const Gates_Rec* brany[2] = {gg.first, gg.second};
    for (int b = 0; b < 2; ++b) {
        const Gates_Rec* gate = brany[b];
        // An absent gate keeps the reset state, unticked and grey. The two are handled separately,
        // so the second can be filled while the first is empty.
        if (!gate) continue;
        Gate& k = c_.brana[size_t(b)];
        k.povoleno->setChecked(true);
        // Enabled so that it looks in use; a click is still undone by the handler from
        // zaskrtavaci.
        k.povoleno->setEnabled(true);
        povol(k.rezim, true);
        k.rezim->setCurrentIndex(gateModeItem(gate->m_DispleyMode));
        povol(k.jednotky, true);
        // The unit is stored per takt, not per gate, so two present gates show the same one.
        k.jednotky->setCurrentIndex(unitsItem(c.m_gateUnits));
        for (TFloatSpinEdit* s : {k.start, k.sirka, k.uroven}) povol(s, true);
        ukaz(k.start, gate->m_fStart, 1);
        ukaz(k.sirka, gate->m_fWidth, 1);
        k.uroven->setText(QString::number(gate->m_nThreshold));
    }

    // 7. Probes: transmitter column, receiver column.
    const Probe_Pan_Rec* pany[2] = {panOfProbe(h, c.m_nTxProbeID), panRx};
    // When one probe both sends and receives, the two lookups use the same number and the columns
    // show equal values.
    for (int s = 0; s < 2; ++s) {
        const Probe_Pan_Rec* pan = pany[s];
        if (!pan) continue;
        auto& sl = c_.sonda[size_t(s)];
        ukaz(sl[0], pan->m_fOffsetX, 0);
        ukaz(sl[1], pan->m_fOffsetY, 0);
        // The angle belongs to the probe, while the offsets and the skew belong to the pan. A pan
        // without a known probe therefore fills three rows and leaves the angle blank.
        if (const Probe_Information_Map_Rec* p = probeOfPan(h, pan)) ukaz(sl[2], p->m_fBeamAngle, 1);
        ukaz(sl[3], pan->m_fShoeSkew, 1);
    }
}
