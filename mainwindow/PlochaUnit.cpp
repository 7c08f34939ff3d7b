/*
 * Builds the main window's frame and runs its numbered commands. VytvorPlochu creates the toolbars
 * with their dock, the status row, the side panels and the dialogs, and leaves pointers to them in
 * the shared Komponenty_Plocha, which the functions here read. A click on an action or a bound
 * button goes to spustAkci, which looks the number up in Obsluha and calls the handler inside
 * chranene, where an exception becomes an error dialog. Failures met inside an event go through
 * ukazChybuPozdeji into a list that is shown once control is back in the event loop. The toolbars
 * must be built first, because icons, actions and button bindings depend on one another in that
 * order.
 */
#include "PlochaUnit.h"

#include <QAbstractButton>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyleOptionToolButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "Form1Unit.h"
#include "NabidkyUnit.h"
#include "SluzbyUnit.h"
#include "ZobrazUnit.h"
#include "model/errors.h"
#include "platform/FloatSpin.h"
#include "platform/MessageDialog.h"
#include "platform/ProgressSplash.h"

Komponenty_Plocha_Rec Komponenty_Plocha;

// ------------------------------------------------------------------ small controls

TStavovyRadek::TStavovyRadek(QWidget* parent) : QStatusBar(parent) {
    // The widths are placeholders until setPanelWidths replaces them. The fixed height also sets
    // the maximum height that sizeHint tests.
    setSizeGripEnabled(false);
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedHeight(prikazy::kVyskaStavovehoRadku);
    widths_.fill(prikazy::kVychoziSirkaPanelu);
}

// Repaints without telling assistive tools anything, since they ask paintedTextRect for positions
// when they need them.
void TStavovyRadek::setPanelWidths(const std::array<int, prikazy::kPocetPanelu>& w) {
    widths_ = w;
    update();
}

// An unchanged text returns early, so repeated updates cost neither a repaint nor a notification.
// The notification comes after the new text is stored, so a listener that reads it back gets the
// new one. An index outside the panels throws from at().
void TStavovyRadek::setPanelText(int i, const QString& t) {
    QString& text = texts_.at(static_cast<size_t>(i));
    if (text == t) return;
    text = t;
    update();
    paintedTextChanged(this, i);
}

// Where panel i is painted (as paintEvent lays them out), cut at the row's right edge.
QRect TStavovyRadek::paintedTextRect(int i) const {
    // The left edge is the sum of the widths before panel i, the same layout paintEvent builds up
    // step by step, so the two must be changed together. A panel lying wholly past the right edge
    // gives an empty rectangle.
    int x = 0;
    for (int k = 0; k < i; ++k) x += widths_[static_cast<size_t>(k)];
    return QRect(x, 1, widths_[static_cast<size_t>(i)] - 2, height() - 2).intersected(rect());
}

// Reports height 0 once the maximum height has been set to 0, so a collapsed row asks for no
// space.
QSize TStavovyRadek::sizeHint() const { return QSize(100, maximumHeight() > 0 ? prikazy::kVyskaStavovehoRadku : 0); }
// A zero minimum lets the window become narrower than the sum of the panels.
QSize TStavovyRadek::minimumSizeHint() const { return QSize(0, 0); }

void TStavovyRadek::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(Qt::black);
    p.setFont(font());
    int x = 0;
    // Stops at the first panel that would start at or beyond the right edge. One that starts
    // inside and ends outside is painted and clipped by the widget.
    for (int i = 0; i < prikazy::kPocetPanelu && x < width(); ++i) {
        const QRect r(x, 1, widths_[static_cast<size_t>(i)] - 2, height() - 2);
        p.setPen(palette().color(QPalette::Dark));
        // A one-pixel pen draws the right and bottom lines just outside the rectangle, so it is
        // shrunk by one to keep the frame within the panel.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, texts_[static_cast<size_t>(i)]);
        x += widths_[static_cast<size_t>(i)];
    }
}

TRozbalovaciTlacitko::TRozbalovaciTlacitko(QWidget* parent) : QToolButton(parent) {
    setCheckable(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The 18 px right padding keeps the caption clear of the arrow, which paintEvent centres 10 px
    // from the right edge.
    setStyleSheet(QStringLiteral(
        "TRozbalovaciTlacitko { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e3efff, stop:1 #9ebfeb);"
        " border: 1px solid #6593cf; padding: 3px 18px 3px 6px; text-align: left; }"
        "TRozbalovaciTlacitko:checked { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffd591, stop:1 #ffa844); }"
        "TRozbalovaciTlacitko:disabled { color: #7a7a7a; }"));
}

// The styled button is painted first, so the arrow lies on top of its background. A disabled
// button gets a grey arrow whatever DropDownColor says.
void TRozbalovaciTlacitko::paintEvent(QPaintEvent* e) {
    QToolButton::paintEvent(e);
    if (!ShowDropDown) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int cx = width() - 10, cy = height() / 2;
    QPainterPath tri;
    tri.moveTo(cx - 4, cy - 2);
    tri.lineTo(cx + 4, cy - 2);
    tri.lineTo(cx, cy + 3);
    tri.closeSubpath();
    p.fillPath(tri, isEnabled() ? DropDownColor : QColor(Qt::gray));
}

TUpDown::TUpDown(QWidget* parent) : QAbstractSlider(parent) {
    // Reached by Tab and moved by the arrow keys (the slider's own), as by a click.
    setFocusPolicy(Qt::TabFocus);
}

void TUpDown::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int h = height() / 2;
    for (int k = 0; k < 2; ++k) {
        // The lower half takes the odd pixel: a height of 17 gives 8 px above and 9 px below.
        // mousePressEvent splits at the same height / 2, so the painted halves match the clickable
        // ones.
        const QRect r(0, k * h, width(), k ? height() - h : h);
        QStyleOptionButton o;
        o.initFrom(this);
        o.rect = r;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &o, &p, this);
        const QColor c = isEnabled() ? Qt::black : Qt::gray;
        const int cx = r.center().x(), cy = r.center().y();
        QPolygon t;
        if (k == 0)
            t << QPoint(cx - 3, cy + 1) << QPoint(cx + 3, cy + 1) << QPoint(cx, cy - 2);
        else
            t << QPoint(cx - 3, cy - 1) << QPoint(cx + 3, cy - 1) << QPoint(cx, cy + 2);
        p.setPen(c);
        p.setBrush(c);
        p.drawPolygon(t);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect f;
        f.initFrom(this);
        f.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &f, &p, this);
    }
}

void TUpDown::mousePressEvent(QMouseEvent* e) {
    if (!isEnabled()) return;
    // Goes through the slider's own step action, so the step size, the clamping to the range and
    // the signals are the same as for the arrow keys.
    triggerAction(e->position().y() < height() / 2 ? SliderSingleStepAdd : SliderSingleStepSub);
}

// ------------------------------------------------------------------ the top dock

TDok::TDok(QMainWindow* okno) : QWidget(okno), okno_(okno) {
    // The dock starts with height 0 and grows when its event filter first sees a layout event. It
    // is transparent to the mouse and lowered beneath its siblings, so the toolbars above it stay
    // usable.
    setObjectName(QStringLiteral("PL_DOCK"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    okno->installEventFilter(this);
    setGeometry(0, 0, okno->width(), 0);
    lower();
    show();
}

void TDok::sleduj(QToolBar* t) {
    if (t) t->installEventFilter(this);
}

// Takes the lowest bottom edge among the docked toolbars as the end of the band. Floating toolbars
// and those of other areas don't count; isVisibleTo also accepts toolbars whose window is not
// shown yet. QRect::bottom() is the last row inside, hence the + 1: a toolbar at top 0 with height
// 26 has bottom 25 and gives 26. With no toolbar the height is 0.
void TDok::prizpusob() {
    const int horni = okno_->contentsRect().top();
    int dolni = horni;
    for (QToolBar* t : okno_->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (t->isVisibleTo(okno_) && !t->isFloating() && okno_->toolBarArea(t) == Qt::TopToolBarArea)
            dolni = std::max(dolni, t->geometry().bottom() + 1);
    const QRect g(0, horni, okno_->width(), dolni - horni);
    if (geometry() != g) setGeometry(g);
}

bool TDok::eventFilter(QObject* o, QEvent* e) {
    // The main window's own destructor hides it: by then it is a main window no more
    // (its layout gone) and nothing is left to fit.
    if (!qobject_cast<QMainWindow*>(static_cast<QObject*>(okno_))) return false;
    // These are the events after which the band may have changed. The filter only observes: it
    // passes the event on to the base class and does not consume it.
    switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::LayoutRequest:
            if (o == okno_ || qobject_cast<QToolBar*>(o)) prizpusob();
            break;
        default: break;
    }
    return QWidget::eventFilter(o, e);
}

// ------------------------------------------------------------------ commands

QAction* akce(int n) { return Komponenty_Plocha.PL_Action_N.at(static_cast<size_t>(n)); }

// An action must be checkable before it can show a mark, so setCheckable comes first. Clearing a
// mark does not make a plain action checkable.
void zaskrtni(int n, bool checked) {
    QAction* a = akce(n);
    if (!a) return;
    if (checked) a->setCheckable(true);
    a->setChecked(checked);
}

void povol(int n, bool enabled) {
    if (QAction* a = akce(n)) a->setEnabled(enabled);
}

// Until VytvorDialogy has stored the error dialog, a plain message box takes its place, so
// failures during start-up can be reported too.
void ukazChybu(const QString& text) {
    TMessageDialog* d = Komponenty_Plocha.PL_Mesage_TMS[1];
    if (!d) {
        QMessageBox::critical(nullptr, QStringLiteral("Chyba"), text);
        return;
    }
    d->setCaption(QStringLiteral("Chyba"));
    // Escaping must precede the line breaks, or the inserted tags would be escaped as well: "a<b",
    // newline, "c" becomes "a&lt;b<br>c". The text is also used up before Execute, as it may refer
    // to an entry of the waiting list, which can grow while the dialog is open.
    d->setHtml(text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    d->Execute();
}

namespace {
// Failures waiting to be said, in the order met; one shown stays listed until its dialog
// closes, so that the same failure met again meanwhile (a paint under the open dialog)
// is not said twice.
QStringList g_odlozeneChyby;

void naplanujOdlozeneChyby();

// Shows the waiting failures one after another. Those added while a dialog is open are picked up
// by the same loop, so they need no call of their own.
void ukazOdlozeneChyby() {
    // A dialog of a handler further down the stack is still open: the list waits for it.
    TMessageDialog* d = Komponenty_Plocha.PL_Mesage_TMS[1];
    if (d && d->isVisible()) {
        // New failures schedule a call only when the list was empty, so this connection is what
        // resumes the showing. It is queued, so that the dialog has finished closing first, and
        // single-shot, so that later closings don't repeat it.
        QObject::connect(d, &QDialog::finished, qApp, [] { naplanujOdlozeneChyby(); },
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        return;
    }
    while (!g_odlozeneChyby.isEmpty()) {
        // The destructor drops the shown entry after ukazChybu returns or throws. Without it an
        // exception would leave the entry in the list, and later failures would find a list that
        // is not empty and schedule nothing.
        struct Odeber {
            ~Odeber() {
                if (!g_odlozeneChyby.isEmpty()) g_odlozeneChyby.removeFirst();
            }
        } odeber;
        ukazChybu(g_odlozeneChyby.front());
    }
}

// Without an application object there is no event loop to post to, and the list just stays as it
// is.
void naplanujOdlozeneChyby() {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &ukazOdlozeneChyby, Qt::QueuedConnection);
}
}  // namespace

void ukazChybuPozdeji(const QString& text) noexcept {
    try {
        if (g_odlozeneChyby.contains(text)) return;
        g_odlozeneChyby.append(text);
        // One call shows all that are listed by the time it runs.
        if (g_odlozeneChyby.size() == 1) naplanujOdlozeneChyby();
    } catch (...) {
        // Not even the list could grow: the failure goes unsaid rather than through the
        // event loop.
    }
}

// The std::bad_alloc branch must stand before std::exception, its base class, or the memory
// message would not be reached. The text of what() is taken as being in the local 8-bit encoding.
void chranene(const std::function<void()>& f) {
    try {
        f();
    } catch (const ProgramError& e) {
        ukazChybu(e.message());
    } catch (const std::bad_alloc&) {
        ukazChybu(QStringLiteral("Nedostatek paměti pro dokončení operace."));
    } catch (const std::exception& e) {
        ukazChybu(QString::fromLocal8Bit(e.what()));
    }
}

void spustAkci(int n, QObject* sender) {
    // A command without a handler returns here, before the entry being typed is ended, so it
    // leaves the edit box alone.
    const auto& h = Komponenty_Plocha.Obsluha.at(static_cast<size_t>(n));
    if (!h) return;
    // The buttons of the tool panels take no focus: a box being typed into ends its entry
    // by its rule before any command reads it.
    TFloatSpinEdit::endFocusedEntry();
    chranene([&] { h(sender); });
}

// ------------------------------------------------------------------ frame

QIcon nactiIkonu(const QString& path) {
    QImageReader r(path);
    r.setDecideFormatFromContent(true);
    const QImage img = r.read();
    if (img.isNull()) return QIcon();
    return QIcon(QPixmap::fromImage(img));
}

// Paths are relative to the current directory, so that must be right when this runs. An icon that
// fails to load is still pushed as a null one; skipping it would shift the later icons against the
// numbers in the command table. Number 7 reads "Icony/07.ico".
void NactiIkony() {
    Komponenty_Plocha.PL_ImagePanel.clear();
    for (int n = 0; n < prikazy::kPocetIkon; ++n) {
        const QString name = QStringLiteral("Icony/%1.ico").arg(n, 2, 10, QLatin1Char('0'));
        Komponenty_Plocha.PL_ImagePanel.push_back(nactiIkonu(QDir::current().filePath(name)));
    }
}

// The dock exists before the toolbars so that it can watch each one as it is made. The action
// parent and the icons must be ready before VytvorAkce, which uses both.
void VytvorListy(QMainWindow* okno) {
    auto& K = Komponenty_Plocha;
    auto* dok = new TDok(okno);
    K.PL_DOCK = dok;
    const auto& popisky = prikazy::popiskyListu();
    for (int i = 0; i < prikazy::kPocetListu; ++i) {
        auto* t = new QToolBar(popisky[static_cast<size_t>(i)], okno);
        t->setObjectName(QStringLiteral("PL_TOOB%1").arg(i));
        t->setAllowedAreas(Qt::TopToolBarArea);
        t->setToolButtonStyle(Qt::ToolButtonIconOnly);
        t->setIconSize(QSize(16, 16));
        t->setEnabled(true);
        t->setVisible(true);
        // Hiding goes through the commands only, not through the dock's context menu.
        t->toggleViewAction()->setVisible(false);
        dok->sleduj(t);
        K.PL_TOOB[static_cast<size_t>(i)] = t;
    }
    // Toolbar 0 is the menu bar and stays where it is.
    K.PL_TOOB[0]->setMovable(false);
    K.PL_TOOB[0]->setFloatable(false);
    K.PL_ActionList_N = new QObject(okno);
    K.PL_ActionList_N->setObjectName(QStringLiteral("PL_ActionList_N"));
    K.PL_ImageDoking.clear();
    NactiIkony();
    VytvorAkce(okno);
}

namespace {

// Commands created with a check mark: 12 to 29 of the view menu, 48 to 51 for the coordinates and
// amplitude, and 60 to 64, which VytvorPanely binds to its five buttons.
bool prepinaciPrikaz(int n) {
    return (n >= 12 && n <= 29) || (n >= 48 && n <= 51) || (n >= 60 && n <= 64);
}

}  // namespace

// Creates the actions first and then gives them captions, icons and handlers. The number is kept
// both as data and as the "Tag" property, so a handler shared by several commands can tell its
// sender.
void VytvorAkce(QMainWindow*) {
    auto& K = Komponenty_Plocha;
    for (int n = 0; n < prikazy::kPocetAkci; ++n) {
        auto* a = new QAction(K.PL_ActionList_N);
        a->setData(n);
        a->setProperty("Tag", n);
        a->setProperty("Category", prikazy::kategorie(n));
        a->setCheckable(prepinaciPrikaz(n));
        a->setChecked(false);
        a->setEnabled(true);
        a->setVisible(true);
        K.PL_Action_N[static_cast<size_t>(n)] = a;
    }
    for (int n = 0; n < prikazy::kPocetAkci; ++n) {
        const prikazy::Prikaz& p = prikazy::prikaz(n);
        QAction* a = K.PL_Action_N[static_cast<size_t>(n)];
        // A lone '&' would turn into an accelerator in menus.
        a->setText(QString(p.caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // Set separately with the plain caption, because navazTlacitko copies the icon text to
        // buttons and the doubled '&' belongs to the menu text only.
        a->setIconText(p.caption);
        a->setToolTip(p.hint);
        a->setStatusTip(p.hint);
        // An icon number outside the loaded list is treated like -1, leaving the action without an
        // icon.
        if (p.icon >= 0 && p.icon < static_cast<int>(K.PL_ImagePanel.size())) {
            a->setIcon(K.PL_ImagePanel[static_cast<size_t>(p.icon)]);
            a->setProperty("ImageIndex", p.icon);
        } else {
            a->setProperty("ImageIndex", -1);
        }
        // The handler decides the check mark, not the click.
        QObject::connect(a, &QAction::triggered, a, [a, n](bool) {
            // Qt has already flipped the mark when triggered arrives. Flipping it back gives the
            // handler the state from before the click, and the handler then sets the new one, for
            // instance through zaskrtni.
            if (a->isCheckable()) a->setChecked(!a->isChecked());
            spustAkci(n, a);
        });
    }
    auto& H = K.Obsluha;
    // Empties the whole table, so handlers installed from elsewhere must be set after this
    // function has run. Numbers not assigned below stay empty.
    H.fill({});
    H[0] = [](QObject*) { OtevritMPVMClick(); };
    H[1] = [](QObject*) { ZobrazCteniMP1(); };
    H[2] = [](QObject*) { ZobrazCteniMP2(); };
    H[4] = [](QObject*) { UlozitVMClick(); };
    H[5] = [](QObject*) { UlozitJakoVMClick(); };
    H[6] = [](QObject*) { zavolej(Sluzby.ZavriSoubor); };
    H[7] = [](QObject*) { OtevritPDClick(); };
    H[8] = [](QObject*) { OtevritGDClick(); };
    H[9] = [](QObject*) { OtevritVDClick(); };
    H[11] = [](QObject*) { Konec(); };
    // Commands 12 to 19 stand for toolbars 1 to 8, in the same order, so the toolbar is the number
    // minus 11. They share one handler, which is why the sender is passed on.
    for (int n = 12; n <= 19; ++n) H[static_cast<size_t>(n)] = [](QObject* s) { PrepniListClick(s); };
    H[20] = [](QObject*) { PrepniStavovyRadekClick(); };
    H[30] = [](QObject*) { ZobrazNastaveni(); };
    H[31] = [](QObject*) { ZobrazUrovne(); };
    H[32] = [](QObject*) { ZobrazParametry(); };
    H[33] = [](QObject*) { ZobrazDAC(); };
    H[39] = [](QObject*) { ZobrazGeometrii(); };
    H[41] = [](QObject*) { ZobrazHodnoceniSouborVD(); };
    H[44] = [](QObject*) { ZobrazVyhodnoceniSumu(); };
    H[45] = [](QObject*) { ZobrazTvorbuVPPD(); };
}

// The action must already exist, or the button would get no caption and would not follow later
// changes. The check mark is not copied.
void navazTlacitko(QAbstractButton* b, int n) {
    if (QAction* a = akce(n)) {
        auto sync = [a, b] {
            b->setText(a->iconText());
            b->setToolTip(a->toolTip());
            b->setEnabled(a->isEnabled());
        };
        sync();
        QObject::connect(a, &QAction::changed, b, sync);
    }
    // Runs the command directly instead of triggering the action, so the handler receives the
    // button as sender and the action's own mark is not flipped.
    QObject::connect(b, &QAbstractButton::clicked, b, [b, n] { spustAkci(n, b); });
}

void VytvorStavovyRadek(QMainWindow* okno) {
    auto* s = new TStavovyRadek(okno);
    s->setObjectName(QStringLiteral("PL_STAB1"));
    // Widths from the window as it is now, maximised: the screen when no window manager
    // has resized it yet.
    int w = okno->width();
    // A window marked as maximised may still report its old size. One 640 px wide on a screen with
    // 1920 px available takes 1920, so the first panel gets 1152 px instead of 384.
    if ((okno->windowState() & Qt::WindowMaximized) && okno->screen())
        w = std::max(w, okno->screen()->availableGeometry().width());
    const auto p = prikazy::sirkyPanelu(w);
    s->setPanelWidths({p[0], p[1], p[2], p[3], p[4], prikazy::kVychoziSirkaPanelu});
    s->setPanelText(2, QStringLiteral("Pos:"));
    s->setPanelText(3, QStringLiteral("Amp:"));
    s->setPanelText(4, QStringLiteral("Ch:"));
    okno->setStatusBar(s);
    s->setEnabled(true);
    s->setVisible(true);
    Komponenty_Plocha.PL_STAB1 = s;
}

// Builds the two side hosts: the first holds the tab control, the second the column of tool
// buttons. Needs the actions from VytvorListy, since each button is bound at once.
void VytvorPanely(QMainWindow* okno) {
    auto& K = Komponenty_Plocha;
    const QFont arial(QStringLiteral("Arial"), 8);
    for (int i = 0; i < 2; ++i) {
        auto* p = new QWidget(okno);
        p->setObjectName(QStringLiteral("PL_Panel_NeGL_HL%1").arg(i));
        p->setFont(arial);
        p->setAutoFillBackground(true);
        p->setEnabled(true);
        p->setVisible(true);
        K.PL_Panel_NeGL_HL[static_cast<size_t>(i)] = p;
    }
    auto* pc = new QTabWidget(K.PL_Panel_NeGL_HL[0]);
    pc->setObjectName(QStringLiteral("PL_PControl_NeGL_HL"));
    QFont bold = arial;
    bold.setBold(true);
    pc->setFont(bold);
    auto* l0 = new QVBoxLayout(K.PL_Panel_NeGL_HL[0]);
    l0->setContentsMargins(0, 0, 0, 0);
    l0->addWidget(pc);
    K.PL_PControl_NeGL_HL = pc;
    // Its pages show their captions as tabs; the control itself has none to show.
    pc->setAccessibleName(QStringLiteral("Informační panely"));

    auto* l1 = new QVBoxLayout(K.PL_Panel_NeGL_HL[1]);
    l1->setContentsMargins(2, 2, 2, 2);
    l1->setSpacing(2);
    for (int i = 0; i < 5; ++i) {
        auto* b = new TRozbalovaciTlacitko(K.PL_Panel_NeGL_HL[1]);
        b->setObjectName(QStringLiteral("PL_Button_NeGL_HL_TMS%1").arg(i));
        b->Tag = i;
        b->setChecked(false);
        b->ShowDropDown = true;
        b->DropDownColor = Qt::red;
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        l1->addWidget(b);
        K.PL_Button_NeGL_HL_TMS[static_cast<size_t>(i)] = b;
        // Button i runs command 60 + i, so button 2 runs 62, "Kompenzace vůle". The final stretch
        // in the layout keeps the buttons together at the top.
        navazTlacitko(b, 60 + i);
    }
    l1->addStretch();
}

// Index 0 is for questions and index 1 for errors; ukazChybu and the deferred list rely on index
// 1. The window is the parent of the dialogs and the splash, so they are destroyed with it.
void VytvorDialogy(QMainWindow* okno) {
    auto& K = Komponenty_Plocha;
    auto* q = new TMessageDialog(TMessageDialog::Office2003Blue, okno);
    q->setObjectName(QStringLiteral("PL_Mesage_TMS0"));
    q->addButton(QStringLiteral("Ano"), TMessageDialog::mrOk);
    q->addButton(QStringLiteral("Ne"), TMessageDialog::mrNo);
    K.PL_Mesage_TMS[0] = q;
    auto* e = new TMessageDialog(TMessageDialog::Office2007Obsidian, okno);
    e->setObjectName(QStringLiteral("PL_Mesage_TMS1"));
    e->addButton(QStringLiteral("Konec"), TMessageDialog::mrCancel);
    K.PL_Mesage_TMS[1] = e;
    auto* s = new TProgressSplash(okno);
    s->setObjectName(QStringLiteral("PL_Splash_TMS"));
    s->setProgressVisible(false);
    s->hide();
    K.PL_Splash_TMS = s;
}

// VytvorListy has to come before VytvorPanely, which binds its buttons to the actions made there.
// The dialogs come last, so an error reported earlier uses the plain message box.
void VytvorPlochu(QMainWindow* okno) {
    VytvorListy(okno);
    VytvorStavovyRadek(okno);
    VytvorPanely(okno);
    VytvorDialogy(okno);
}
