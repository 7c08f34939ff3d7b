/*
 * Lays out and drives a narrow panel with a coloured level legend, a slider for the minimum
 * amplitude, and buttons for scale and unit. Scale, minimum and unit live in Offset1 of the
 * current data set; the controls in Komponenty_Amplituda only mirror them. A click or a slider
 * move changes Offset1 first, then the controls are laid out again from it and the view is
 * activated. Positions come from the table and the arithmetic functions, which touch no widget.
 * The handlers also work when the panel is not open, and return early or skip the controls then.
 */
#include "AmplitudaUnit.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "InfoPanelyUnit.h"
#include "NastrojeUnit.h"
#include "RucniZamerovaniUnit.h"
#include "mainwindow/CasovaceUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "platform/FocusKeys.h"

// Holds references only; the frame owns the controls. They are set together in
// VytvorObsahAmplituda and cleared together, so a test of Posuvnik can stand for the whole panel.
Komponenty_Amplituda_Rec Komponenty_Amplituda;

namespace {

// One row holds the layout for one scale, in pixels of the panel. The label step may be
// fractional, such as 32.5, so it is rounded only once the whole position is known and errors do
// not add up.
struct Radek {
    int s;
    RozvrzeniLegendy_Rec r;
    double popisek0, popisekKrok;  // label j at nearest(popisek0 - popisekKrok * j)
};
// The legend per scale: the bars are laid from the bottom up, the labels beside them.
const Radek kTabulka[] = {
    {1, {69, 320, 1, 100, 376, 3, 3, 11, 10}, 373, 30},
    {2, {69, 323, 0, 50, 378, 6, 6, 11, 10}, 375, 30},
    {4, {45, 348, 0, 25, 375, 12, 13, 6, 20}, 377, 65},
    {5, {45, 348, 0, 20, 371, 15, 16, 11, 10}, 376, 32.5},
    {10, {45, 348, 0, 10, 360, 30, 31, 11, 10}, 376, 32.5},
    {20, {45, 348, 0, 5, 346, 40, 63, 6, 20}, 376, 65},
    {25, {45, 348, 0, 4, 336, 50, 78, 5, 25}, 376, 81},
    {50, {45, 348, 0, 2, 286, 100, 133, 3, 50}, 376, 161},
};
// Must list the same scales as kTabulka, in ascending order: vetsiMeritko and mensiMeritko rely on
// the order, and a scale without a row would fall back to 1.
constexpr int kMeritka[] = {1, 2, 4, 5, 10, 20, 25, 50};

// A scale that is not in the table, such as 0 or 3, gets the first row, that of scale 1.
const Radek& radek(int s) {
    for (const Radek& r : kTabulka)
        if (r.s == s) return r;
    return kTabulka[0];
}
// Brings any stored scale to one from the table. The result is never zero, so the functions below
// may divide by it.
int platneMeritko(int s) { return radek(s).s; }

int nejblizsi(double v) { return int(std::nearbyint(v)); }

// Null when there is no data set. Callers ask anew each time instead of keeping the pointer,
// because the current data set may change.
Window_Data_Rec* pohled() { return VM_Data.empty() ? nullptr : &aktualniVM().Offset1; }

// Level 1 is entry 0 of the table, and levels outside 1 to 100 take the nearest end. Red is in the
// lowest byte: 0x0000FF is pure red.
QColor barvaUrovne(int uroven) {
    const uint32_t c = Urovne.Barva[size_t(std::clamp(uroven, 1, 100) - 1)];
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QFont arial(int pt, bool tucne) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(pt);
    f.setBold(tucne);
    return f;
}

// The labels stand right of the widest bar (35 + 15) and end within the panel at its
// narrowest, 80 px, less the 6 px its frame keeps beyond the content (or it scrolls).
constexpr int kPopiskyOd = 53, kPopiskyNejbliz = 52, kPopiskyDo = 74;

struct PismoPopisku {
    QFont pismo;
    int x;
};
// Labels of a table down to -100 dB and below ("-154,6") are wider than the room: they
// move up to the bars, then take a smaller font until the widest fits.
PismoPopisku pismoPopisku(const QStringList& texty) {
    QFont f = arial(6, false);
    auto nejsirsi = [&texty](const QFont& pismo) {
        const QFontMetrics fm(pismo);
        int w = 0;
        for (const QString& t : texty) w = std::max(w, fm.horizontalAdvance(t));
        return w;
    };
    int w = nejsirsi(f);
    // At the normal place there is room for 74 - 53 = 21 px.
    if (kPopiskyOd + w <= kPopiskyDo) return {f, kPopiskyOd};
    // The font was set in points, so its own pixelSize() would be -1; QFontInfo gives the size
    // really used.
    int px = QFontInfo(f).pixelSize();
    // Moved to 52 the labels have 22 px. The font shrinks a pixel at a time and stops at 6 px,
    // even if the widest text still does not fit.
    while (kPopiskyNejbliz + w > kPopiskyDo && px > 6) {
        f.setPixelSize(--px);
        w = nejsirsi(f);
    }
    return {f, kPopiskyNejbliz};
}

// The track bar without its change handler while the program sets it.
void nastavPozici(QSlider* p, int pozice) {
    // The earlier blocking state is put back, not simply false, so a caller that has already
    // blocked the signals keeps them blocked.
    const bool b = p->blockSignals(true);
    p->setValue(pozice);
    p->blockSignals(b);
}

}  // namespace

// ------------------------------------------------------------------ arithmetic

RozvrzeniLegendy_Rec rozvrzeniLegendy(int s) { return radek(s).r; }

// Builds the bars from the bottom up, with the first and last in a height of their own. Scale 20
// has levels 1, 20, 40, 60, 80, 100 at tops 346, 283, 220, 157, 94, 54: four steps of 63 and a
// last one of 40.
std::vector<ProuzekLegendy> prouzkyLegendy(int s) {
    s = platneMeritko(s);
    const RozvrzeniLegendy_Rec& r = radek(s).r;
    std::vector<int> urovne;
    if (s == 1) {
        for (int i = 1; i <= 100; ++i) urovne.push_back(i);
    } else {
        // Levels start at 1, so the lowest bar stands for 1 where the multiple would be 0.
        for (int i = 0; i <= 100 / s; ++i) urovne.push_back(i == 0 ? 1 : s * i);
    }
    std::vector<ProuzekLegendy> v;
    int top = r.prvniTop;
    for (size_t i = 0; i < urovne.size(); ++i) {
        const bool kraj = i == 0 || i + 1 == urovne.size();
        const int vyska = kraj ? r.e : r.m;
        // A bar is placed by its upper edge, so going up by its own height makes it sit exactly on
        // the bar below.
        if (i > 0) top -= vyska;
        const int u = urovne[i];
        // Widths work like the marks of a ruler: ends and tens 15, other fives 12, the rest 9. At
        // scale 5, level 20 gets 15 and level 15 gets 12.
        const int sirka = kraj || u % 10 == 0 ? 15 : u % 5 == 0 ? 12 : 9;
        v.push_back({u, top, vyska, sirka});
    }
    return v;
}

// The lowest label reads 1, not 0, as with the bars. At scale 4, label 0 is level 1 at 377 and
// label 1 is level 20 at 377 - 65 = 312.
std::vector<PopisekLegendy> popiskyLegendy(int s) {
    const Radek& r = radek(s);
    std::vector<PopisekLegendy> v;
    for (int j = 0; j < r.r.popisku; ++j)
        v.push_back({j == 0 ? 1 : r.r.krok * j, nejblizsi(r.popisek0 - r.popisekKrok * j)});
    return v;
}

// High positions mean low minima. Both divisions drop the remainder, so several minima share a
// position: at scale 20, 40 and 45 both give 5 - 2 = 3. Scale 1 counts from 1 instead of 0, so
// minimum 1 is position 100.
int poziceZMinima(int s, int minAmp) {
    s = platneMeritko(s);
    if (s == 1) return 101 - minAmp;
    return 100 / s - minAmp / s;
}

// The reverse of poziceZMinima, exact only for multiples of the scale. At scale 20, position 3
// gives 40 and position 0 gives 100; position 5 would give 0 and is raised to 1, the lowest level.
int minimumZPozice(int s, int pozice) {
    s = platneMeritko(s);
    const int m = s == 1 ? 101 - pozice : 100 - s * pozice;
    return std::clamp(m, 1, 100);
}

// The marker moves in a straight line, f pixels up for each level. At scale 10 a minimum of 50
// gives 367 - 49 * 3.27 = 206.77, so 207.
int topZnacky(int s, int minAmp) {
    s = platneMeritko(s);
    double K = 367, f = 3.27;
    if (s == 1) K = 365, f = 3.0;
    else if (s == 2) K = 368, f = 3.05;
    else if (s == 50) K = 368;
    return nejblizsi(K - (minAmp - 1) * f);
}

// The largest scale returns itself, so a further step up changes nothing.
int vetsiMeritko(int s) {
    for (int m : kMeritka)
        if (m > s) return m;
    return 50;
}

// Remembers the last scale passed on the way up: 20 gives 10, and 1 gives 1 because nothing comes
// before it.
int mensiMeritko(int s) {
    int predchozi = 1;
    for (int m : kMeritka) {
        if (m >= s) return predchozi;
        predchozi = m;
    }
    return predchozi;
}

// Goes round 1, 2, 3 and back to 1; an unknown unit also ends at 1, so one click brings it back
// into the cycle.
int dalsiJednotka(int coZobraz) { return coZobraz == 1 ? 2 : coZobraz == 2 ? 3 : 1; }

QString textJednotky(int coZobraz) {
    switch (coZobraz) {
        case 1: return QStringLiteral("[%]");
        case 2: return QStringLiteral("[dB]");
        case 3: return QStringLiteral("[Dn]");
        default: return QString();
    }
}

// The clamp covers only the index into the tables; percent prints the level as given. An unknown
// unit gives an empty text.
QString textUrovneLegendy(int uroven, int coZobraz) {
    const size_t i = size_t(std::clamp(uroven, 1, 100) - 1);
    switch (coZobraz) {
        case 1: return QString::number(uroven);
        case 2: return formatCisla(Urovne.dB[i], 2, 1);
        case 3: return formatCisla(Urovne.Dn[i], 2, 1);
        default: return QString();
    }
}

// ------------------------------------------------------------------ the panel

void VytvorObsahAmplituda(QWidget* ramec) {
    auto& K = Komponenty_Amplituda;
    const Window_Data_Rec* w = pohled();
    // With no data set the panel is still built, with scale 1 and the dB unit as defaults.
    const int s = w ? platneMeritko(w->Meritko_Amplitudy) : 1;
    const int jednotka = w ? w->Co_Zobraz : 2;

    K.Titulek = new QLabel(QStringLiteral("Amplituda"), ramec);
    K.Titulek->setObjectName(QStringLiteral("AmplitudaTitulek"));
    K.Titulek->setFont(arial(8, true));
    K.Titulek->move(10, 1);
    K.Titulek->adjustSize();
    K.Meritko = new QLabel(QStringLiteral("1 : %1").arg(s), ramec);
    K.Meritko->setObjectName(QStringLiteral("AmplitudaMeritko"));
    K.Meritko->setFont(arial(8, false));
    K.Meritko->move(5, 18);
    K.Meritko->adjustSize();
    auto tlacitko = [&](const QString& text, const char* jmeno, QRect r) {
        auto* b = new QPushButton(text, ramec);
        b->setObjectName(QString::fromLatin1(jmeno));
        b->setFont(arial(7, true));
        b->setGeometry(r);
        // Reached by Tab, pressed by Space or Return; a click leaves the focus with the view.
        b->setFocusPolicy(Qt::TabFocus);
        pressedByReturn(b);
        return b;
    };
    K.Jednotka = tlacitko(textJednotky(jednotka), "AmplitudaJednotka", QRect(40, 20, 25, 25));
    K.Vetsi = tlacitko(QStringLiteral(">"), "AmplitudaVetsi", QRect(25, 32, 10, 13));
    K.Mensi = tlacitko(QStringLiteral("<"), "AmplitudaMensi", QRect(3, 32, 10, 13));
    K.Vetsi->setEnabled(s != 50);
    K.Mensi->setEnabled(s != 1);

    K.Posuvnik = new QSlider(Qt::Vertical, ramec);
    K.Posuvnik->setObjectName(QStringLiteral("AmplitudaPosuvnik"));
    // The top of the bar means 100 %: the smallest position stands at the top.
    K.Posuvnik->setInvertedAppearance(true);
    // Keys and wheel have to turn with the appearance, otherwise Up would move the handle down.
    K.Posuvnik->setInvertedControls(true);
    K.Posuvnik->setGeometry(5, 69, 28, 320);
    K.Posuvnik->hide();
    // Scale 1 needs the most bars, 100. They are made once, hidden, and reused for the other
    // scales.
    for (int i = 0; i < 100; ++i) {
        auto* p = new QWidget(ramec);
        p->setObjectName(QStringLiteral("AmplitudaProuzek%1").arg(i));
        p->setAutoFillBackground(true);
        p->hide();
        K.Prouzky.push_back(p);
    }
    // No row of the table has more than 11 labels; a row with more would lose the surplus in
    // NastavLegenduAmplitudy.
    for (int j = 0; j < 11; ++j) {
        auto* l = new QLabel(ramec);
        l->setObjectName(QStringLiteral("AmplitudaPopisek%1").arg(j));
        l->setFont(arial(6, false));
        l->hide();
        K.Popisky.push_back(l);
    }
    K.Znacka = new QWidget(ramec);
    K.Znacka->setObjectName(QStringLiteral("AmplitudaZnacka"));
    K.Znacka->setAutoFillBackground(true);
    QPalette pal = K.Znacka->palette();
    pal.setColor(QPalette::Window, Qt::yellow);
    K.Znacka->setPalette(pal);
    K.Znacka->setGeometry(30, topZnacky(s, w ? w->MINAMPLITUDA : 1), 35, 20);
    K.Znacka->hide();
    // A child of the marker, so it moves with it and its position is relative to it.
    K.ZnackaText = new QLabel(K.Znacka);
    K.ZnackaText->setFont(arial(8, true));
    K.ZnackaText->move(5, 3);
    K.ZnackaText->hide();
    K.Casovac = new QTimer(ramec);
    K.Casovac->setSingleShot(true);
    K.Casovac->setInterval(500);
    QObject::connect(K.Casovac, &QTimer::timeout, K.Casovac, [] { chranene([] { SchovejZnackuMinAmplitudy(); }); });

    QObject::connect(K.Jednotka, &QPushButton::clicked, K.Jednotka, [] { chranene(ZmenJednotkuAmplitudyClick); });
    QObject::connect(K.Vetsi, &QPushButton::clicked, K.Vetsi, [] { chranene(ZvetsiMeritkoClick); });
    QObject::connect(K.Mensi, &QPushButton::clicked, K.Mensi, [] { chranene(ZmensiMeritkoClick); });
    // From here on a change of value writes the minimum and shows the marker, so code that sets
    // the slider for the program must block its signals.
    QObject::connect(K.Posuvnik, &QSlider::valueChanged, K.Posuvnik, [](int) { chranene([] { ZmenMinAmplitudu(true); }); });
    // The panel goes with its window too, not only through ZrusObsahAmplituda: a later
    // change of the level table must not reach controls that are gone.
    QObject::connect(K.Posuvnik, &QObject::destroyed, [] { Komponenty_Amplituda = Komponenty_Amplituda_Rec{}; });
    // Comes after the controls are stored, since it returns at once without Posuvnik. It shows
    // what was created hidden, except the marker.
    NastavLegenduAmplitudy();
    K.Znacka->raise();
}

void ZrusObsahAmplituda() {
    // The controls belong to the frame, which is freed after this; only the references go.
    auto& K = Komponenty_Amplituda;
    // Stopped while the reference is still there, so that no timeout comes before the frame frees
    // the timer.
    if (K.Casovac) K.Casovac->stop();
    K = Komponenty_Amplituda_Rec{};
}

void NastavLegenduAmplitudy() {
    auto& K = Komponenty_Amplituda;
    Window_Data_Rec* w = pohled();
    if (!w || !K.Posuvnik) return;
    const int s = platneMeritko(w->Meritko_Amplitudy);
    const RozvrzeniLegendy_Rec r = rozvrzeniLegendy(s);
    QSlider* p = K.Posuvnik;
    {
        // Both setRange and setValue can change the value. Unblocked, they would call
        // ZmenMinAmplitudu, which would show the marker and write a minimum read from a half-set
        // slider.
        const bool b = p->blockSignals(true);
        p->show();
        p->setGeometry(5, r.tbTop, 28, r.tbVyska);
        // The range has to come before the value, because setValue limits the value to the range
        // in force: coming from scale 50 it would still be 0 to 2.
        p->setRange(r.rozsahMin, r.rozsahMax);
        p->setValue(poziceZMinima(s, w->MINAMPLITUDA));
        // A change of scale moves the minimum down to a multiple of the scale.
        w->MINAMPLITUDA = uint8_t(minimumZPozice(s, p->value()));
        p->blockSignals(b);
    }
    // The previous scale may have used more bars than the new one, and the loop below shows only
    // those it needs.
    for (QWidget* x : K.Prouzky) x->hide();
    const auto prouzky = prouzkyLegendy(s);
    for (size_t i = 0; i < prouzky.size() && i < K.Prouzky.size(); ++i) {
        QWidget* x = K.Prouzky[i];
        const ProuzekLegendy& pr = prouzky[i];
        x->setGeometry(35, pr.top, pr.sirka, pr.vyska);
        QPalette pal = x->palette();
        pal.setColor(QPalette::Window, barvaUrovne(pr.uroven));
        x->setPalette(pal);
        x->show();
    }
    for (QLabel* l : K.Popisky) l->hide();
    const auto popisky = popiskyLegendy(s);
    QStringList texty;
    for (size_t j = 0; j < popisky.size() && j < K.Popisky.size(); ++j)
        texty << textUrovneLegendy(popisky[j].uroven, w->Co_Zobraz);
    // Chosen once the texts are all known, so that the labels share one font and one left edge.
    const PismoPopisku pp = pismoPopisku(texty);
    for (qsizetype j = 0; j < texty.size(); ++j) {
        QLabel* l = K.Popisky[size_t(j)];
        l->setFont(pp.pismo);
        l->setText(texty[j]);
        l->adjustSize();
        l->move(pp.x, popisky[size_t(j)].top);
        l->show();
    }
    if (K.Znacka) K.Znacka->raise();
}

void ZmenMinAmplitudu(bool zPosuvniku) {
    auto& K = Komponenty_Amplituda;
    Window_Data_Rec* w = pohled();
    if (w && K.Posuvnik) {
        const int s = platneMeritko(w->Meritko_Amplitudy);
        // With true the slider decides and the data follow; with false the data decide. In that
        // case the slider is set silently, as its handler would call back with true and round the
        // minimum: 45 at scale 20 would become 40.
        if (zPosuvniku)
            w->MINAMPLITUDA = uint8_t(minimumZPozice(s, K.Posuvnik->value()));
        else
            nastavPozici(K.Posuvnik, poziceZMinima(s, w->MINAMPLITUDA));
        K.Znacka->move(30, topZnacky(s, w->MINAMPLITUDA));
        const int m = w->MINAMPLITUDA;
        K.ZnackaText->setText(w->Co_Zobraz == 1 ? QString::number(m) : textUrovneLegendy(m, w->Co_Zobraz));
        K.ZnackaText->adjustSize();
        // "-154,6" is wider than the marker of "-40,0": the marker takes its text whole.
        K.Znacka->resize(std::max(35, K.ZnackaText->x() + K.ZnackaText->width() + 3), K.Znacka->height());
        K.ZnackaText->show();
        K.Znacka->show();
        K.Znacka->raise();
        // Every change restarts the countdown: the marker goes 500 ms after the last.
        K.Casovac->start(500);
    }
    // Without the panel the caller still gets the movement and the redraw.
    VytvorCasovacPohybu();
    AktivujPohled();
}

// Called by the timer and open to other callers, so each reference is tested in case the panel is
// gone.
void SchovejZnackuMinAmplitudy() {
    auto& K = Komponenty_Amplituda;
    if (K.ZnackaText) K.ZnackaText->hide();
    if (K.Znacka) K.Znacka->hide();
    if (K.Casovac) K.Casovac->stop();
}

// The new unit is stored first, because the button text, the manual panel, the callback and the
// legend are all brought up to date after it.
void ZmenJednotkuAmplitudyClick() {
    auto& K = Komponenty_Amplituda;
    Window_Data_Rec* w = pohled();
    if (!w) return;
    w->Co_Zobraz = uint8_t(dalsiJednotka(w->Co_Zobraz));
    if (K.Jednotka) K.Jednotka->setText(textJednotky(w->Co_Zobraz));
    if (infoPanelZobrazen(kPanelRucni) && rucniZamerovaniExistuje()) ZapisBodAmplitudy();
    // The callback is optional and is tested before the call.
    if (ZmenaJednotkyAmplitudy) ZmenaJednotkyAmplitudy();
    NastavLegenduAmplitudy();
    AktivujPohled();
}

namespace {
// Starts from the normalised scale, so an unknown stored value counts as 1 and a step up from it
// gives 2.
void zmenMeritko(bool vetsi) {
    auto& K = Komponenty_Amplituda;
    Window_Data_Rec* w = pohled();
    if (!w) return;
    if (K.Posuvnik) K.Posuvnik->hide();
    for (QWidget* x : K.Prouzky) x->hide();
    for (QLabel* l : K.Popisky) l->hide();
    const int s = platneMeritko(w->Meritko_Amplitudy);
    const int n = vetsi ? vetsiMeritko(s) : mensiMeritko(s);
    w->Meritko_Amplitudy = uint8_t(n);
    // Only the button just used can have reached its end of the list; the opposite one has room
    // again and is enabled. From 25 to 50 disables Vetsi and enables Mensi.
    if (K.Vetsi) K.Vetsi->setEnabled(!vetsi || n != 50);
    if (K.Mensi) K.Mensi->setEnabled(vetsi || n != 1);
    if (K.Meritko) {
        K.Meritko->setText(QStringLiteral("1 : %1").arg(n));
        K.Meritko->adjustSize();
    }
    // Needs the new scale already stored. It also rounds the minimum, and stepping back does not
    // restore it: 35 at scale 5 becomes 30 at scale 10 and stays 30 on return.
    NastavLegenduAmplitudy();
    AktivujPohled();
}
}  // namespace

void ZvetsiMeritkoClick() { zmenMeritko(true); }
void ZmensiMeritkoClick() { zmenMeritko(false); }
