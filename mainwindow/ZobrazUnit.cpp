/*
 * Opens the program's secondary windows through one common path. Creators are registered per Okno
 * value beforehand; a launcher then calls zobrazOkno, which has the creator supply the window,
 * gives it caption, place, size and frame, and shows it modally or not. The tables of settings,
 * creators and last windows share the Okno value as index. Two kinds of window get a further size
 * from their controls when shown.
 */
#include "ZobrazUnit.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <QEvent>
#include <algorithm>
#include <array>

#include "Form1Unit.h"
#include "model/CteVMUnit.h"
#include "model/SouboryUnit.h"
#include "model/numeric.h"
#include "platform/Obrazovka.h"

namespace {

constexpr int kPocet = static_cast<int>(Okno::Pocet);

// Rows stand in the order of the Okno values, which index them. Too few rows would still compile
// and leave the last ones empty, so a new value needs its row at the same position.
const std::array<Spoustec, kPocet> kSpoustece = {{
    {"Nastavení programu", false, true, false, true},
    {"Nastavení úrovní", false, true, false, true},
    {"Parametry skenu: ", false, true, false, true},
    {"Otevřít soubor parametrů", false, true, false, true},
    {"Nastavení pro: ", false, false, false, false},
    {"Nastavení pro: ", false, false, false, false},
    {"Uložení dat: ", true, true, true, false},
    {"Otevření dat: ", true, true, false, true},
    {"Úprava křivky DAC", true, true, false, true},
    {"Vyhodnocení šumového skenu", false, false, false, false},
    {"Soubor parametrů: ", false, false, false, true},
    {"Výsledky zaměřování: ", false, false, false, false},
    {"Editor zkoušených částí: ", false, false, true, false},
}};

// A static inside the function is constructed at the first call, so a creator can be registered
// even while other files' globals are still being initialised.
std::array<TvurceOkna, kPocet>& tvurci() {
    static std::array<TvurceOkna, kPocet> t;
    return t;
}

// QPointer turns null when its widget is destroyed, so a closed and freed window is never handed
// out again.
std::array<QPointer<QWidget>, kPocet>& posledni() {
    static std::array<QPointer<QWidget>, kPocet> p;
    return p;
}

size_t idx(Okno o) { return static_cast<size_t>(o); }

int r(long double v) { return num::Round(v); }

}  // namespace

// at() throws for a value outside the table, such as Okno::Pocet.
const Spoustec& spoustec(Okno o) { return kSpoustece.at(idx(o)); }

// Proposes a rectangle either in shares of the screen or offset from the main form. On a 1920 x
// 1080 screen VyberPD gets 672 x 432 at (576, 270).
QRect geometrieOkna(Okno o, QSize obrazovka, QRect form1) {
    const long double sw = obrazovka.width(), sh = obrazovka.height();
    const int fl = form1.left(), ft = form1.top();
    const long double fw = form1.width();
    switch (o) {
        case Okno::Nastaveni:
        case Okno::Parametry:
        case Okno::TvorbuVPPD:
            return QRect(r(0.10L * sw), r(0.16L * sh), r(0.79L * sw), r(0.79L * sh));
        case Okno::Urovne: return QRect(r(0.11L * sw), r(0.04L * sh), r(0.78L * sw), r(0.92L * sh));
        case Okno::VyberPD: return QRect(r(0.30L * sw), r(0.25L * sh), r(0.35L * sw), r(0.40L * sh));
        case Okno::CteniMP1: return QRect(fl + 100, ft + 100, 550, 600);
        case Okno::CteniMP2: return QRect(fl + 50, ft + 100, 700, 460);
        case Okno::UlozeniVM: return QRect(fl + 150, ft + 100, 650, 600);
        case Okno::OtevreniVD: return QRect(r(0.31L * sw), r(0.20L * sh), r(0.35L * sw), r(0.55L * sh));
        // Only the left edge comes from the main form, as a share of its width; without a main
        // form that width is 0 and the window starts at 0.
        case Okno::DAC: return QRect(r(0.25L * fw), r(0.15L * sh), r(0.35L * sw), r(0.65L * sh));
        case Okno::VyhodnoceniSumu: return QRect(fl + 50, ft + 100, 750, 570);
        case Okno::HodnoceniSouborVD: return QRect(20, ft + 110, 800, 650);
        case Okno::Geometrie: return QRect(20, ft + 60, 900, 700);
        case Okno::Pocet: break;
    }
    return QRect();
}

bool velikostPodleObsahu(Okno o) { return o == Okno::OtevreniVD || o == Okno::Urovne; }

QRect geometriePodleObsahu(QRect navrh, QRect obsah, QSize obrazovka) {
    // The right and bottom margins repeat the left and top ones, but are at least 10 pixels.
    // Controls spanning x = 16 to 415 give 415 + 1 + 16 = 432 pixels, cut to the screen if larger.
    const QSize s =
        QSize(obsah.right() + 1 + std::max(obsah.left(), 10), obsah.bottom() + 1 + std::max(obsah.top(), 10))
            .boundedTo(obrazovka);
    // Keeps the middle of the proposed rectangle. For 672 pixels from 576, center() rounds down to
    // 911, the + 1 gives 912, and a 432 pixel window starts at 696. The clamp then pushes it back
    // inside the screen.
    const int x = std::clamp(navrh.center().x() + 1 - s.width() / 2, 0, std::max(0, obrazovka.width() - s.width()));
    const int y = std::clamp(navrh.center().y() + 1 - s.height() / 2, 0, std::max(0, obrazovka.height() - s.height()));
    return QRect(QPoint(x, y), s);
}

namespace {

// Sizes its window to its controls as the window is first shown: some windows build
// their controls only then.
class PodleObsahu : public QObject {
public:
    // The window is the parent, so this object goes with it if it is never shown.
    PodleObsahu(QWidget* w, QRect navrh, QSize obrazovka) : QObject(w), navrh_(navrh), obrazovka_(obrazovka) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o == parent()) {
            auto* w = static_cast<QWidget*>(o);
            const QRect g = geometriePodleObsahu(navrh_, w->childrenRect(), obrazovka_);
            // zobrazOkno has already fixed the proposed size, so both limits must be replaced; a
            // plain resize would be held to the old one.
            w->setFixedSize(g.size());
            w->move(g.topLeft());
            // Works once. The object is still inside its own event handler here, so it is deleted
            // later and not at once.
            w->removeEventFilter(this);
            deleteLater();
        }
        // The event is not consumed and goes on to the window.
        return false;
    }

private:
    QRect navrh_;
    QSize obrazovka_;
};

}  // namespace

QString popisekOkna(Okno o) {
    QString c = QString::fromUtf8(spoustec(o).caption);
    switch (o) {
        case Okno::Parametry:
        case Okno::CteniMP1:
        case Okno::CteniMP2: return c + SOUB_MP.CeleJmeno;
        case Okno::UlozeniVM: {
            // aktualniVM() is asked only when there is data; with none, the name comes from
            // SOUB_VM.
            const bool mp = !VM_Data.empty() && aktualniVM().Offset0.Type_File == 1;
            return c + (mp ? SOUB_MP.CeleJmeno : SOUB_VM.CeleJmeno);
        }
        case Okno::OtevreniVD:
        case Okno::HodnoceniSouborVD: return c + SOUB_VD.CeleJmeno;
        case Okno::Geometrie: return c + SOUB_GD.CeleJmeno;
        default: return c;
    }
}

// A later registration for the same window replaces the earlier one.
void nastavTvurceOkna(Okno o, TvurceOkna tvurce) { tvurci().at(idx(o)) = std::move(tvurce); }
bool maTvurce(Okno o) { return static_cast<bool>(tvurci().at(idx(o))); }
QWidget* posledniOkno(Okno o) { return posledni().at(idx(o)).data(); }

// Returns silently when the window needs data and none is loaded, when no creator is registered,
// or when the creator gives no window. The creator may return a new window or one it keeps.
void zobrazOkno(Okno o) {
    const Spoustec& s = spoustec(o);
    if (s.jenSDaty && VM_Data.empty()) return;
    const TvurceOkna& tvurce = tvurci().at(idx(o));
    if (!tvurce) return;
    QWidget* w = tvurce();
    if (!w) return;
    // A window kept one at a time comes forward as the user left it: its place, its
    // size and the caption naming its file stay.
    if (w == posledni().at(idx(o)).data() && w->isVisible()) {
        w->raise();
        w->activateWindow();
        return;
    }
    // Recorded before showing, because a modal window blocks below and posledniOkno must find it
    // meanwhile.
    posledni().at(idx(o)) = w;
    w->setWindowTitle(popisekOkna(o));
    const QSize obrazovka = velikostObrazovky(Form1);
    const QRect f1 = Form1 ? Form1->frameGeometry() : QRect();
    const QRect g = geometrieOkna(o, obrazovka, f1);
    w->move(g.topLeft());
    w->resize(g.size());
    // Dialog border: fixed size, no minimise or maximise.
    Qt::WindowFlags fl = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
    if (s.navrchu) fl |= Qt::WindowStaysOnTopHint;
    // Qt hides a widget when its flags change, so this has to precede the showing.
    w->setWindowFlags(fl);
    // Equal minimum and maximum width is also what TFormVyberPD::FormShow tests when it has to
    // widen itself.
    w->setFixedSize(g.size());
    // Installed before the window is shown, or its filter would miss the Show event.
    if (velikostPodleObsahu(o)) new PodleObsahu(w, g, obrazovka);
    if (s.modalni) {
        if (auto* d = qobject_cast<QDialog*>(w)) {
            // A dialog with WA_DeleteOnClose is gone once exec returns, so w must not be used
            // after this.
            d->exec();
        } else {
            w->setWindowModality(Qt::ApplicationModal);
            // Closing then only hides the window, which ends the loop below and leaves the object
            // alive.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            QEventLoop loop;
            // Becomes null if the window is freed while events are processed, so the loop tests it
            // before asking for visibility.
            QPointer<QWidget> hlida(w);
            w->show();
            // Until the window closes (hidden) or is freed.
            while (hlida && hlida->isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
        }
    } else {
        w->show();
    }
}

// These launchers come back only after closing when the window is modal, otherwise right after it
// is shown.
void ZobrazNastaveni() { zobrazOkno(Okno::Nastaveni); }
void ZobrazUrovne() { zobrazOkno(Okno::Urovne); }
void ZobrazParametry() { zobrazOkno(Okno::Parametry); }
void ZobrazVyberPD() { zobrazOkno(Okno::VyberPD); }
void ZobrazCteniMP1() { zobrazOkno(Okno::CteniMP1); }
void ZobrazCteniMP2() { zobrazOkno(Okno::CteniMP2); }
void ZobrazUlozeniVM() { zobrazOkno(Okno::UlozeniVM); }
void ZobrazOtevreniVD() { zobrazOkno(Okno::OtevreniVD); }
void ZobrazDAC() { zobrazOkno(Okno::DAC); }
void ZobrazVyhodnoceniSumu() { zobrazOkno(Okno::VyhodnoceniSumu); }
void ZobrazTvorbuVPPD() { zobrazOkno(Okno::TvorbuVPPD); }
void ZobrazHodnoceniSouborVD() { zobrazOkno(Okno::HodnoceniSouborVD); }
void ZobrazGeometrii() { zobrazOkno(Okno::Geometrie); }
