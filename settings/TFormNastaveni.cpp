/*
 * Builds the three-page settings dialog in code and carries values between its controls and the
 * global Nastaveni record. The controls are filled from that record at the first showing; edits
 * then live in the controls and in the preview's globals, Promene_Nastaveni and NastaveniGL. "OK"
 * and "Použít" copy the controls back, write the settings and then apply them to the main window,
 * while "Storno" closes without copying. Handlers are kept from reacting to the code's own changes
 * by stavim_ during the build and by QSignalBlocker inside them. Key fields, level boxes and the
 * resolution list hold their state as text that is interpreted again at take-over.
 */
#include "TFormNastaveni.h"
#include "NastaveniOkna.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <charconv>
#include <cmath>

#include "NahledGLUnit.h"
#include "NastaveniLogika.h"
#include "NastaveniTypy.h"
#include "mainwindow/JeFormUnit.h"
#include "mainwindow/NavigaceUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/InicializaceUnit.h"
#include "model/PocitejDataUnit.h"
#include "model/TypyUnit.h"
#include "model/numeric.h"
#include "model/restore_guard.h"
#include "model/ui_callbacks.h"
#include "platform/FloatSpin.h"
#include "platform/Nahrady.h"
#include "platform/TextFit.h"

namespace {

int r(long double v) { return num::Round<int>(v); }

QFont pismo(int body, bool tucne = false) {
    QFont f(QStringLiteral("Arial"));
    // Callers derive the size from the page height, some less one point, so a very low page can
    // reach 0: 40 px gives 0.8, rounded to 1, minus 1. Qt does not accept a point size of 0 or
    // less.
    f.setPointSize(std::max(body, 1));
    f.setBold(tucne);
    return f;
}

// A dB value of the level table as the shortest text that reads back to the same float32,
// so that the level look-ups find it again.
QString textDB(double v) {
    char buf[32];
    // Narrowed to float first, because the shortest text depends on the type: the float -5.1
    // printed as a double would read -5.099999904632568. to_chars writes no terminating zero, so
    // the length comes from r.ptr, and it writes a point whatever the locale.
    const auto r = std::to_chars(buf, buf + sizeof buf, float(v));
    QString t = QString::fromLatin1(buf, int(r.ptr - buf));
    return t.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// The dB a box of levels shows for the stored level `L` (a drop of "0" below level 1):
// rounded (half away from zero) to the fewest decimals, from one on, that still fall among
// the dB of that level and not of its neighbour, so that the text fits the box with its
// sign in sight and, typed again, finds the same level. A table whose levels lie closer
// than that shows the whole value.
QString textUrovne(int L) {
    const double v = L < 1 ? 0 : dBUrovne(Prevody, L);
    const std::optional<int> uroven = urovenZDB(Prevody, v);
    for (int d = 1; d <= 4; ++d) {
        const double m = std::pow(10.0, d);
        const double r = std::round(v * m) / m;
        // For -6.02 one decimal gives -6.0; if that finds the same level, "-6.0" is trimmed to
        // "-6" below. If -6.0 belongs to the neighbour, the next pass tries -6.02 itself.
        if (urovenZDB(Prevody, r) != uroven) continue;
        QString t = QString::number(r, 'f', d);
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        // Trimming looks for a plain point, so the user's separator goes in last. A small drop
        // such as -0.04 rounds to negative zero, which must read "0" even if its sign was printed.
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
        if (t == QLatin1String("-0")) t = QStringLiteral("0");
        return t.replace(QLatin1Char('.'), QLocale().decimalPoint());
    }
    return textDB(v);
}

// A box of levels the user is not typing in shows its text from the start: a longer one
// keeps its sign in sight.
void ukazUroven(QLineEdit* e, const QString& t) {
    e->setText(t);
    if (!e->hasFocus()) e->home(false);
}

// The level a box of levels stores: the stored one while the box shows its dB (a level
// that shares its dB with a lower one is not turned into that one), else the level of
// the dB shown.
void ulozUroven(const TFloatSpinEdit* e, int32_t& L) {
    // If levels 3 and 4 share one dB and 4 is stored, a look-up could give 3, so an unchanged text
    // returns early. A value that finds no level leaves L alone too.
    if (e->text() == textUrovne(L)) return;
    if (auto l = urovenZDB(Prevody, e->Value())) L = *l;
}

// When an entry into a box of levels ends, it shows the dB of the level it stores.
void ukazUlozenouUroven(TFloatSpinEdit* e) {
    if (auto l = urovenZDB(Prevody, e->Value())) {
        // Other digits typed for the same level are replaced by its own text. The new text raises
        // textChanged again, so for AZOd and AZDo ZmenaUrovniAZ() runs once more; a box that
        // already shows the text is left untouched.
        const QString t = textUrovne(*l);
        if (e->text() != t) ukazUroven(e, t);
    }
}

QLabel* popisek(QWidget* rodic, const QString& text, int x, int y, const QFont& f) {
    auto* l = new QLabel(text, rodic);
    l->setFont(f);
    l->setAttribute(Qt::WA_TranslucentBackground);
    // Labels are placed by hand without a layout, so they take the size of their text here. One
    // whose text changes later needs adjustSize() again, as in ZobrazRychlostiMysi(), or the new
    // text may be cut off.
    l->adjustSize();
    l->move(x, y);
    return l;
}

// `desetin`: the decimals the field is shown and typed with (-1: any).
TFloatSpinEdit* editor(QWidget* rodic, int x, int y, int w, double min, double max, double krok, const QFont& f,
                       int desetin = -1) {
    auto* e = new TFloatSpinEdit(rodic);
    e->setFont(f);
    e->Decimals = desetin;
    e->MinValue = min;
    e->MaxValue = max;
    e->Increment = krok;
    e->setGeometry(x, y, std::max(w, 30), e->minimumEditHeight());
    return e;
}

QFrame* panel(QWidget* rodic, const QString& titulek, QRect g, const QFont& f) {
    auto* p = new QFrame(rodic);
    p->setFrameShape(QFrame::StyledPanel);
    p->setGeometry(g);
    if (!titulek.isEmpty()) popisek(p, titulek, r(0.02L * g.width()), r(0.02L * g.height()), f);
    return p;
}

// The page area of a tab pager laid out at `g` (tabs take their bar's height or width).
QSize plochaStranky(QTabWidget* t, QSize g) {
    // Works out the page size before the pager is laid out. A pager of 970 x 688 with a top bar 30
    // px high gives 966 x 654; with the bar at the side, its width is taken off instead of its
    // height.
    const QSize bar = t->tabBar()->sizeHint();
    const bool bocni = t->tabPosition() == QTabWidget::East || t->tabPosition() == QTabWidget::West;
    return bocni ? QSize(g.width() - bar.width() - 4, g.height() - 4) : QSize(g.width() - 4, g.height() - bar.height() - 4);
}

std::vector<QSize> modyObrazovky() {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {};
    return {s->size()};
}

QSize obrazovka() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size() : QSize(1920, 1080);
}

// The index carries the meaning: Klavesy, Nastaveni.Klavesy and the defaults in
// ObnovNastaveniClick() follow the same order, and the entries 2n and 2n + 1 share a row.
// Reordering here alone would put captions beside the wrong keys.
const char* const kKlavesyPopisky[10] = {"Směr +X:", "Směr -X:", "Směr +Y:", "Směr -Y:", "Směr +Z:",
                                         "Směr -Z:", "Snižování:", "Růst:", "Přibližování:", "Oddalování:"};
// The same order holds in Nastaveni.Barvy, in kVychoziBarvy and in the colours handed to the
// preview, so an entry must have the same index in all of them.
const char* const kBarvyPopisky[9] = {"Pozadí",       "Okraje",       "Zoom - Okraj", "Zoom - Bod potvrzení",
                                      "Zaměřování X", "Zaměřování Y", "Zaměřování Z", "Geometrie",
                                      "Zaměřené indikace"};
// Red is in the lowest byte, the reverse of web notation: 0x0000FF is red and 0xFF0000 is blue, as
// the shifts in nastavBarvu() show.
const uint32_t kVychoziBarvy[9] = {0xFFFFFF, 0x000000, 0xFF0000, 0x0000FF, 0x0000FF,
                                   0x008000, 0x000080, 0x808080, 0x0000FF};

}  // namespace

// ---------------------------------------------------------------- small controls

void TKlikaciPanel::nastavBarvu(uint32_t c) {
    // The number in barva is what the preview and PrevezmiNastaveni() read; the style sheet only
    // displays it. Changing the sheet elsewhere would alter the look and not the setting.
    barva = c;
    const uint32_t k = kontrastniBarva(c);
    auto qc = [](uint32_t v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); };
    setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; border: 1px solid gray; }")
                      .arg(qc(c).name(), qc(k).name()));
}

TKlikaciPanel::TKlikaciPanel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void TKlikaciPanel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit klik();
    QLabel::mousePressEvent(e);
}

void TKlikaciPanel::keyPressEvent(QKeyEvent* e) {
    // Enter on the numeric pad carries KeypadModifier, so it is let through beside plain keys.
    // Returning without the base call keeps Enter from going on to the dialog; combinations with
    // Ctrl, Alt or Shift are left to the base class.
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier)
        switch (e->key()) {
            case Qt::Key_Space:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                e->accept();
                emit klik();
                return;
            default: break;
        }
    QLabel::keyPressEvent(e);
}

void TKlikaciPanel::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    if (!hasFocus()) return;
    // The focus shows as the style's focus frame inside the panel's border.
    QPainter p(this);
    QStyleOptionFocusRect o;
    o.initFrom(this);
    o.rect = rect().adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
}

TFormKlavesnice::TFormKlavesnice(QWidget* parent) : QDialog(parent) {
    // Tells KlavesaClick() that a box is open. It is raised on construction and lowered in done(),
    // with the destructor covering a box destroyed without being closed.
    JeForm[JeFormOkno::TFormKlavesnice] = true;
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(166, 202, 240));
    setPalette(p);
    // Its caption stays empty: tools name the box by what it asks.
    setAccessibleName(QStringLiteral("Stiskni klávesu!"));
    auto* l = new QLabel(QStringLiteral("Stiskni klávesu!"), this);
    l->setFont(pismo(12, true));
    l->setStyleSheet(QStringLiteral("color: red;"));
    l->setAlignment(Qt::AlignCenter);
    l->adjustSize();
    l->move(40, 16);
    resize(200, 50);
}

TFormKlavesnice::~TFormKlavesnice() { JeForm[JeFormOkno::TFormKlavesnice] = false; }

void TFormKlavesnice::keyPressEvent(QKeyEvent* e) {
    // The code travels through Promene_Nastaveni, because the box may be gone when the caller
    // reads it. The base class is not called, so Escape is captured like another key and ends in
    // accept(), where QDialog would have rejected.
    Promene_Nastaveni.Klavesa = uint16_t(vkKlavesy(*e));
    e->accept();
    accept();
}

void TFormKlavesnice::done(int r) {
    JeForm[JeFormOkno::TFormKlavesnice] = false;
    QDialog::done(r);
}

// ---------------------------------------------------------------- the dialog

TFormNastaveni::TFormNastaveni(QWidget* parent) : TStavenyDialog(parent) {
    JeForm[JeFormOkno::TFormNastaveni] = true;
    // Promene_Nastaveni outlives the dialog, so the type marked by a previous one has to be
    // cleared before VytvorStrankuZobrazeni() marks the current one.
    Promene_Nastaveni.Nahled_Typ = {};
    const QSize s = obrazovka();
    Promene_Nastaveni.Nahled_Rozliseni = {uint16_t(s.width()), uint16_t(s.height())};
    Promene_Nastaveni.Nahled_Velikost_Bodu = Nastaveni.Velikost_Bodu[0] / 2;
    naplnBodyNahledu(NastaveniGL);
}

TFormNastaveni::~TFormNastaveni() { JeForm[JeFormOkno::TFormNastaveni] = false; }

void TFormNastaveni::done(int v) {
    // accept() and reject() both end here, so the preview's context is released on either way out,
    // while the widget still exists. The null check covers a dialog closed before it was built.
    if (Nahled) Nahled->UvolniKontextNahledu();
    JeForm[JeFormOkno::TFormNastaveni] = false;
    QDialog::done(v);
}

void TFormNastaveni::zmena() {
    // While stavim_ is set, filling a control does not count as the user's change. During a
    // computation the button stays off, and hlidejVypocet() does not turn it on again afterwards:
    // that takes another change.
    if (!stavim_ && Pouzit) Pouzit->setEnabled(!Stav_VM.Vypocet);
}

void TFormNastaveni::postav() {
    // The size at the first showing rules the whole layout, so it has to be set before then: at
    // 1000 x 800 the pager gets 970 x 688 px at (10, 16).
    const long double W = width(), H = height();
    Pager = new QTabWidget(this);
    Pager->setGeometry(r(0.01L * W), r(0.02L * H), r(0.97L * W), r(0.86L * H));
    Pager->tabBar()->setFont(pismo(10));
    Pager->setMovable(false);
    const char* const nazvy[3] = {"Ovládání", "Zobrazení", "Zaměřování"};
    for (int i = 0; i < 3; ++i) {
        Stranky[size_t(i)] = new QWidget;
        Pager->addTab(Stranky[size_t(i)], QString::fromUtf8(nazvy[i]));
    }
    auto tlacitko = [&](const char* t, long double x, long double w) {
        auto* b = new QPushButton(QString::fromUtf8(t), this);
        b->setGeometry(r(x * W), r(0.89L * H), r(w * W), r(0.05L * H));
        // In a QDialog a push button is auto-default unless told otherwise, and Enter in an edit
        // box could then press one of these.
        b->setAutoDefault(false);
        return b;
    };
    OK = tlacitko("OK", 0.66L, 0.10L);
    Storno = tlacitko("Storno", 0.77L, 0.10L);
    Pouzit = tlacitko("Použít", 0.88L, 0.10L);
    Obnov = tlacitko("Obnov nastavení", 0.01L, 0.17L);
    Pouzit->setEnabled(false);
    connect(OK, &QPushButton::clicked, this, [this] { chranene([this] { OKNastaveniClick(); }); });
    connect(Storno, &QPushButton::clicked, this, [this] { chranene([this] { StornoNastaveniClick(); }); });
    connect(Pouzit, &QPushButton::clicked, this, [this] { chranene([this] { PouzitNastaveniClick(); }); });
    connect(Obnov, &QPushButton::clicked, this, [this] { chranene([this] { ObnovNastaveniClick(); }); });
    hlidejVypocet(this, OK, Pouzit);
    // A page in a pager not yet shown has no final size, but the three builders below read width()
    // and height() at once to place their controls. The size is therefore set by hand first.
    for (QWidget* s : Stranky) s->resize(plochaStranky(Pager, Pager->size()));
    VytvorStrankuOvladani();
    VytvorStrankuZobrazeni();
    VytvorStrankuZamerovani();
    connect(Pager, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) Nahled->VytvorCasovacNahledu();  // OnShow of "Zobrazení"
    });
    Pager->setCurrentIndex(0);
    Pager->setFocus();
}

// ---------------------------------------------------------------- "Ovládání"

void TFormNastaveni::VytvorStrankuOvladani() {
    QWidget* P = Stranky[0];
    const long double pw = P->width(), ph = P->height();
    const int fb = r(0.02L * ph);
    const QFont f = pismo(fb), fTucne = pismo(fb, true), fEd = pismo(fb - 1);
    QFrame* mys = panel(P, QStringLiteral("Myš"), QRect(r(0.01L * pw), r(0.01L * ph), r(0.98L * pw), r(0.41L * ph)), fTucne);
    QFrame* kl =
        panel(P, QStringLiteral("Klávesnice"), QRect(r(0.01L * pw), r(0.43L * ph), r(0.98L * pw), r(0.56L * ph)), fTucne);
    const long double mw = mys->width(), mh = mys->height(), kw = kl->width(), kh = kl->height();
    const long double sloupce[3] = {0.02L, 0.34L, 0.66L}, editory[3] = {0.14L, 0.46L, 0.78L};
    const char* const listy[3] = {"Levé tlačítko", "Wheel", "Pravé tlačítko"};
    for (int b = 0; b < 3; ++b) popisek(mys, QString::fromUtf8(listy[b]), r(sloupce[b] * mw), r(0.13L * mh), fTucne);
    for (int b = 0; b < 3; ++b) {
        auto* c = new QComboBox(mys);
        c->setGeometry(r(sloupce[b] * mw), r(0.25L * mh), r(0.31L * mw), 30);
        c->setFont(pismo(8, true));
        // The wheel offers neither movement nor jump zoom, so its index 0 means what index 1 means
        // for the buttons. Nastaveni.Mys_Funkce keeps the raw index of its own list;
        // ZobrazRychlostiMysi() adds the one when it needs a common numbering.
        if (b == 1)
            c->addItems({QStringLiteral("Amplituda"), QStringLiteral("Plynulý zoom")});
        else
            c->addItems({QStringLiteral("Pohyb"), QStringLiteral("Amplituda"), QStringLiteral("Plynulý zoom"),
                         QStringLiteral("Skokový zoom")});
        // A stored index beyond the list ends on its last entry: 3 for the wheel, whose list has
        // two, becomes 1. The connection follows, so this choice starts no handler.
        c->setCurrentIndex(std::min<int>(Nastaveni.Mys_Funkce[size_t(b)], c->count() - 1));
        connect(c, &QComboBox::currentIndexChanged, this, [this] { chranene([this] { ZobrazRychlostiMysi(); }); });
        MysFunkce[size_t(b)] = c;
    }
    // The first label of a column is a heading, and box i lies beside label i + 1: 0.55 beside
    // 0.57, 0.70 beside 0.72, 0.85 beside 0.87. A function with one speed therefore uses label 1
    // with box 0.
    const long double popTop[4] = {0.42L, 0.57L, 0.72L, 0.87L}, edTop[3] = {0.55L, 0.70L, 0.85L};
    for (int b = 0; b < 3; ++b) {
        for (int i = 0; i < 4; ++i) {
            QLabel* l = popisek(mys, QString(), r(sloupce[b] * mw), r(popTop[i] * mh), f);
            l->hide();
            MysPopisky[size_t(b)][size_t(i)] = l;
        }
        for (int i = 0; i < 3; ++i) {
            TFloatSpinEdit* e = editor(mys, r(editory[b] * mw), r(edTop[i] * mh), r(0.19L * mw), 0.1, 20, 0.5, fEd, 1);
            e->setText(QString());
            e->hide();
            connect(e, &QLineEdit::textChanged, this, [this] { zmena(); });
            MysRychlost[size_t(b)][size_t(i)] = e;
        }
    }
    // Keyboard: group labels, the key rows and the speed editors.
    popisek(kl, QStringLiteral("Pohyb"), r(0.02L * kw), r(0.10L * kh), fTucne);
    popisek(kl, QStringLiteral("Amplituda"), r(0.02L * kw), r(0.53L * kh), fTucne);
    popisek(kl, QStringLiteral("Plynulý zoom"), r(0.02L * kw), r(0.76L * kh), fTucne);
    const long double radky[5] = {0.20L, 0.30L, 0.40L, 0.63L, 0.86L};
    const char* const rychlosti[5] = {"Rychlost ve směru X:", "Rychlost ve směru Y:", "Rychlost ve směru Z:",
                                      "Rychlost:", "Rychlost:"};
    for (int i = 0; i < 10; ++i) {
        const long double y = radky[i / 2];
        QLabel* l = popisek(kl, QString::fromUtf8(kKlavesyPopisky[i]), r((i % 2 ? 0.34L : 0.03L) * kw), r(y * kh), f);
        // The text is the field's record of its key: PrevezmiNastaveni() turns it back into a code
        // with kodZNazvuKlavesy(), and KlavesaClick() compares texts to find duplicates. Other
        // text written here would be taken for a key name.
        auto* p = new TKlikaciPanel(NazevKlavesy(Nastaveni.Klavesy[size_t(i)]), kl);
        // The caption before the key field is its label (tools read it as the field's label).
        l->setBuddy(p);
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Raised);
        p->setAlignment(Qt::AlignCenter);
        p->setFont(f);
        p->setGeometry(r((i % 2 ? 0.46L : 0.15L) * kw), r((y - 0.01L) * kh), r(0.18L * kw), r(0.09L * kh));
        connect(p, &TKlikaciPanel::klik, this, [this, p] { chranene([this, p] { KlavesaClick(p); }); });
        Klavesy[size_t(i)] = p;
    }
    for (int i = 0; i < 5; ++i) {
        const long double y = radky[i];
        popisek(kl, QString::fromUtf8(rychlosti[i]), r(0.66L * kw), r(y * kh), f);
        const bool osa = i < 3;
        TFloatSpinEdit* e = editor(kl, r((osa ? 0.85L : 0.78L) * kw), r((y - 0.01L) * kh), r((osa ? 0.12L : 0.19L) * kw),
                                   0.1, 500, 1, fEd, 1);
        e->setStoredValue(Nastaveni.Klavesy_Rychlost[size_t(i)]);
        connect(e, &QLineEdit::textChanged, this, [this] { zmena(); });
        KlavesyRychlost[size_t(i)] = e;
    }
    // ZobrazRychlostiMysi() calls zmena() and fills boxes whose textChanged is connected to it;
    // without the flag "Použít" could come on in a dialog nobody has touched.
    stavim_ = true;
    ZobrazRychlostiMysi();
    stavim_ = false;
}

void TFormNastaveni::ZobrazRychlostiMysi() {
    std::vector<std::unique_ptr<QSignalBlocker>> ticho;
    for (QComboBox* c : MysFunkce) ticho.push_back(std::make_unique<QSignalBlocker>(c));
    zmena();
    for (int b = 0; b < 3; ++b) {
        int f = MysFunkce[size_t(b)]->currentIndex();
        // From here f counts as in the buttons' list: 0 movement, 1 amplitude, 2 smooth zoom, 3
        // jump zoom. The wheel's index 1 becomes 2 and so shows one speed.
        if (b == 1) f += 1;  // the wheel's list starts at "Amplituda"
        auto& pop = MysPopisky[size_t(b)];
        auto& ed = MysRychlost[size_t(b)];
        // All three groups are refilled from the record, not just the one whose function changed,
        // so speeds typed but not yet taken over go back to the stored ones.
        const auto& rych = Nastaveni.Mys_Rychlost[size_t(b)];
        // Every editor holds the stored speed, shown or not: "OK" takes all nine over, and
        // a speed the chosen function does not use must come back as it was stored, not
        // as 0 from an editor that was never filled.
        for (int i = 0; i < 3; ++i) ed[size_t(i)]->setStoredValue(rych[size_t(i)]);
        if (f == 0) {
            const char* const t[4] = {"Rychlost:", "Ve směru X:", "Ve směru Y:", "Ve směru Z:"};
            for (int i = 0; i < 4; ++i) {
                pop[size_t(i)]->setText(QString::fromUtf8(t[i]));
                pop[size_t(i)]->adjustSize();
                pop[size_t(i)]->show();
            }
            for (TFloatSpinEdit* e : ed) e->show();
        } else if (f == 1 || f == 2) {
            // Everything is hidden first, since the group may have shown movement with three
            // boxes. The one speed then appears in ed[0], which PrevezmiNastaveni() stores as
            // element 0.
            for (QLabel* l : pop) l->hide();
            for (TFloatSpinEdit* e : ed) e->hide();
            pop[1]->setText(QStringLiteral("Rychlost:"));
            pop[1]->adjustSize();
            pop[1]->show();
            ed[0]->show();
        } else {
            for (QLabel* l : pop) {
                l->clear();
                l->hide();
            }
            for (TFloatSpinEdit* e : ed) e->hide();
        }
    }
}

void TFormNastaveni::KlavesaClick(TKlikaciPanel* pole) {
    zmena();
    // A call made while the box is open closes it instead of opening a second one. The first call,
    // still inside exec(), then resumes with the code it had zeroed.
    if (JeForm[JeFormOkno::TFormKlavesnice]) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* k = qobject_cast<TFormKlavesnice*>(w)) k->reject();
        return;
    }
    // Cleared so that a box closed without a key press does not hand back the key of the previous
    // capture.
    Promene_Nastaveni.Klavesa = 0;
    auto* box = new TFormKlavesnice(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QString());
    box->move(x() + r(0.35L * width()), y() + r(0.40L * height()));
    box->exec();
    const int k = Promene_Nastaveni.Klavesa;
    // One key serves one field. A field showing the same name is emptied before the name is
    // written, so a key moved from the fifth field to the first leaves the fifth empty; in the
    // reverse order the new text would be erased too. A code that cannot be bound empties the
    // clicked field.
    if (lzeVazatKlavesu(k)) {
        const QString jmeno = NazevKlavesy(uint8_t(k));
        for (TKlikaciPanel* p : Klavesy)
            if (p->text() == jmeno) p->clear();
        pole->setText(jmeno);
    } else {
        pole->clear();
    }
}

// ---------------------------------------------------------------- "Zobrazení"

void TFormNastaveni::VytvorStrankuZobrazeni() {
    QWidget* P = Stranky[1];
    const long double pw = P->width(), ph = P->height();
    PagerZobrazeni = new QTabWidget(P);
    PagerZobrazeni->setTabPosition(QTabWidget::East);
    PagerZobrazeni->setGeometry(r(0.71L * pw), r(0.01L * ph), r(0.27L * pw), r(0.98L * ph));
    PagerZobrazeni->tabBar()->setFont(pismo(r(0.02L * ph)));
    const char* const nazvy[6] = {"Typ", "Velikost", "Barva", "Bod", "Redukce", "Jazyk"};
    std::array<QWidget*, 6> S{};
    for (int i = 0; i < 6; ++i) {
        S[size_t(i)] = new QWidget;
        PagerZobrazeni->addTab(S[size_t(i)], QString::fromUtf8(nazvy[i]));
    }
    const QSize ss = plochaStranky(PagerZobrazeni, PagerZobrazeni->size());
    for (QWidget* s : S) s->resize(ss);
    const long double sw = ss.width(), sh = ss.height();
    const int fP = r(0.02L * ph), fS = r(0.02L * sh);
    const QFont fv = pismo(fP), fvT = pismo(fP, true), fvE = pismo(fP - 1);
    const QFont fs = pismo(fS), fsT = pismo(fS, true), fsE = pismo(fS - 1);

    // The miniature of the main window and the preview in its view area.
    for (auto& m : Miniatura) {
        // The indices are fixed by the array g in ZobrazCastiOkna(): 0 title bar, 1 dock, 2 status
        // bar, 3 right panel, 4 top panel. The frames stay hidden until that method places them.
        m = new QFrame(P);
        m->setFrameShape(QFrame::Box);
        m->setAutoFillBackground(true);
        m->hide();
    }
    Miniatura[0]->setStyleSheet(QStringLiteral("background-color: #0A246A;"));
    for (int i = 1; i < 5; ++i) Miniatura[size_t(i)]->setStyleSheet(QStringLiteral("background-color: #D4D0C8;"));
    Nahled = new TNahledGL(P);
    Nahled->hide();
    // The preview pulls its state through this function, so it sees the controls as they are at
    // the moment of the call. PodilZ and Barvy are created further down, so nothing may ask for a
    // drawing before they exist; the first request comes from VyberRozliseni() at the end of this
    // builder.
    Nahled->stav = [this] {
        StavNahledu s;
        s.podstranka = PagerZobrazeni->currentIndex();
        s.podilZ = PodilZ->Value();
        for (size_t i = 0; i < 9; ++i) s.barvy[i] = Barvy[i]->barva;
        return s;
    };

    // "Typ".
    const char* const typy[5] = {"B C D zobrazení", "B zobrazení", "C zobrazení", "D zobrazení", "3D zobrazení"};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(typy[i]), S[0]);
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setGeometry(r(0.1L * sw), r((0.05L + 0.1L * i) * sh), r(0.8L * sw), r(0.08L * sh));
        connect(b, &QPushButton::clicked, this, [this, i] { chranene([this, i] { TypZobrazeniClick(i + 1); }); });
        Typ[size_t(i)] = b;
    }
    Typ[4]->setEnabled(false);
    // Stored types count from 1 and the arrays from 0. The clamp turns a stored 0 into 1 and a 9
    // into 5, so the index stays within 0 to 4.
    const int typ = std::clamp<int>(Nastaveni.Typ_Zobrazeni, 1, 5);
    Typ[size_t(typ - 1)]->setChecked(true);
    Promene_Nastaveni.Nahled_Typ[size_t(typ - 1)] = true;

    // "Velikost".
    QWidget* V = S[1];
    popisek(V, QStringLiteral("Rozlišení"), r(0.05L * sw), r(0.05L * sh), fvT);
    Rozliseni = new QComboBox(V);
    Rozliseni->setGeometry(r(0.05L * sw), r(0.10L * sh), r(0.9L * sw), 20);
    Rozliseni->setFont(fvT);
    const QSize scr = obrazovka();
    for (const QSize& m : seznamRozliseni(nahrady().rezimyObrazovky ? nahrady().rezimyObrazovky() : modyObrazovky())) {
        // VyberRozliseni() and PrevezmiNastaveni() split this text at the "x", so the format must
        // stay digits, x, digits. If the screen's own size is not among the modes, the first entry
        // stays selected, as a combo box does after its first item.
        Rozliseni->addItem(QStringLiteral("%1x%2").arg(m.width()).arg(m.height()));
        if (m == scr) Rozliseni->setCurrentIndex(Rozliseni->count() - 1);
    }
    connect(Rozliseni, &QComboBox::currentIndexChanged, this, [this] { chranene([this] { VyberRozliseni(); }); });
    popisek(V, QStringLiteral("Podíl souřadnice Z"), r(0.05L * sw), r(0.21L * sh), fv);
    popisek(V, QStringLiteral("na celkové délce okna:"), r(0.05L * sw), r(0.26L * sh), fv);
    PodilZ = editor(V, r(0.15L * sw), r(0.32L * sh), r(0.7L * sw), 5, 95, 1, fvE, 1);
    PodilZ->setValue(Nastaveni.Podil_Z);
    PodilZ->setEnabled(Promene_Nastaveni.Nahled_Typ[0]);
    // The box limits the share when its entry ends: while it is typed, "3" on the way to
    // "30" stays as typed (the preview takes the nearest share allowed meanwhile).
    connect(PodilZ, &QLineEdit::textChanged, this, [this] { chranene([this] { ZobrazCastiOkna(false); }); });
    popisek(V, QStringLiteral("%"), r(0.88L * sw), r(0.33L * sh), fv);
    popisek(V, QStringLiteral("Zobrazované části:"), r(0.05L * sw), r(0.40L * sh), fv);
    const char* const casti[4] = {"Panely nabídky", "Ovládací panely - pravé", "Ovládací panely - horní",
                                  "Stavový řádek"};
    const auto& K = Komponenty_Plocha;
    // "Panely nabídky" stands for the toolbars under the menu bar: one of them is shown
    // when the dock is higher than 25 px and than the menu bar's own row.
    const int radekNabidky = K.PL_TOOB[0] && K.PL_TOOB[0]->isVisible() ? K.PL_TOOB[0]->height() : 0;
    const bool zobrazeno[4] = {K.PL_DOCK && K.PL_DOCK->height() > std::max(25, radekNabidky),
                               K.PL_Panel_NeGL_HL[0] && K.PL_Panel_NeGL_HL[0]->isVisible(),
                               K.PL_Panel_NeGL_HL[1] && K.PL_Panel_NeGL_HL[1]->isVisible(),
                               K.PL_STAB1 && K.PL_STAB1->isVisible()};
    for (int i = 0; i < 4; ++i) {
        const long double y = 0.45L + 0.07L * i;
        auto* c = new QCheckBox(V);
        c->setGeometry(r(0.05L * sw), r(y * sh), std::max(r(0.09L * sw), 20), 20);
        c->setChecked(zobrazeno[i]);
        // A disabled box marks a part hidden already, which PouzijNastaveni() passes over. The
        // handler hangs on clicked and not toggled, so setChecked() calls from code do not redraw
        // the miniature.
        c->setEnabled(zobrazeno[i]);
        connect(c, &QCheckBox::clicked, this, [this] { chranene([this] { ZobrazCastiOkna(); }); });
        Casti[size_t(i)] = c;
        popisek(V, QString::fromUtf8(casti[i]), r(0.2L * sw), r(y * sh), fv);
    }
    popisek(V, QStringLiteral("Výchozí zoom:"), r(0.05L * sw), r(0.75L * sh), fv);
    VychoziZoom = editor(V, r(0.15L * sw), r(0.82L * sh), r(0.7L * sw), 1, 1000, 10, fvE, 0);
    // Shown whole, so a zoom read with more digits than the box takes survives "OK".
    VychoziZoom->setStoredValue(100.0 * double(Nastaveni.Vychozi_Zoom));

    // "Barva".
    for (int i = 0; i < 9; ++i) {
        auto* p = new TKlikaciPanel(QString::fromUtf8(kBarvyPopisky[i]), S[2]);
        p->setAlignment(Qt::AlignCenter);
        p->setFont(fv);
        p->setGeometry(r(0.05L * sw), r((0.05L + 0.08L * i) * sh), r(0.9L * sw), r(0.06L * sh));
        p->nastavBarvu(Nastaveni.Barvy[size_t(i)]);
        connect(p, &TKlikaciPanel::klik, this, [this, p] { chranene([this, p] { BarvaClick(p); }); });
        Barvy[size_t(i)] = p;
    }

    // "Bod".
    QWidget* B = S[3];
    popisek(B, QStringLiteral("Zoom:"), r(0.05L * sw), r(0.05L * sh), fsT);
    ZoomNahledu = editor(B, r(0.45L * sw), r(0.04L * sh), r(0.45L * sw), 1, 1000, 1, fvE);
    // This zoom belongs to the preview alone: PrevezmiNastaveni() does not read it, so a new
    // dialog starts at 100 again.
    ZoomNahledu->setValue(100);
    connect(ZoomNahledu, &QLineEdit::textChanged, this, [this] { chranene([this] { ZmenaZoomuNahledu(); }); });
    popisek(B, QStringLiteral("Závislost na Zoomu"), r(0.05L * sw), r(0.13L * sh), fsT);
    Zavislost = new QComboBox(B);
    Zavislost->setGeometry(r(0.05L * sw), r(0.18L * sh), r(0.9L * sw), std::max(r(0.05L * sh), 22));
    Zavislost->setFont(fsE);
    Zavislost->addItems({QStringLiteral("Žádná"), QStringLiteral("Lineární"), QStringLiteral("Nelineární")});
    Zavislost->setCurrentIndex(std::min<int>(Nastaveni.Zavislost_Na_Zoomu, 2));
    connect(Zavislost, &QComboBox::currentIndexChanged, this, [this] { chranene([this] { VyberZavislosti(); }); });
    const char* const pb[4] = {"Velikost bodu při zoomu:", "Velikost bodu při zoomu:", "0%", "Velikost bodu:"};
    for (int i = 0; i < 4; ++i) {
        PopiskyBodu[size_t(i)] = popisek(B, QString::fromUtf8(pb[i]), 0, 0, i == 2 ? fsT : fs);
        PopiskyBodu[size_t(i)]->hide();
    }
    for (int i = 0; i < 3; ++i) {
        VelikostBodu[size_t(i)] = editor(B, 0, 0, 60, 0, 1000, 0.5, fsE, i == 2 ? 0 : 1);
        VelikostBodu[size_t(i)]->hide();
        // The labels over these boxes change with the dependence and two boxes share one;
        // "0%" before the size at zoom 0 is a value, not a caption: each box has a name of its own.
        static const char* const jmena[3] = {"Velikost bodu", "Velikost bodu při zoomu 0%", "Zoom velikosti bodu"};
        VelikostBodu[size_t(i)]->setAccessibleName(QString::fromUtf8(jmena[i]));
        connect(VelikostBodu[size_t(i)], &QLineEdit::textChanged, this,
                [this, i] { chranene([this, i] { ZmenaVelikostiBodu(i + 1); }); });
    }
    {
        // The handlers are connected already. Filling the first box would run ZmenaVelikostiBodu()
        // with the others still unfilled and could enable "Použít".
        const QSignalBlocker b0(VelikostBodu[0]), b1(VelikostBodu[1]), b2(VelikostBodu[2]);
        VelikostBodu[0]->setStoredValue(Nastaveni.Velikost_Bodu[0]);
        VelikostBodu[1]->setStoredValue(Nastaveni.Velikost_Bodu_Pri_Zoomu);
        VelikostBodu[2]->setStoredValue(Nastaveni.Zoom_Bodu);
    }

    // "Redukce".
    QWidget* R = S[4];
    popisek(R, QStringLiteral("Redukovat body"), r(0.2L * sw), r(0.05L * sh), fsT);
    popisek(R, QStringLiteral("v závislosti na poloze:"), r(0.05L * sw), r(0.10L * sh), fsT);
    popisek(R, QStringLiteral("Vzdálenost ve které"), r(0.1L * sw), r(0.17L * sh), fs);
    popisek(R, QStringLiteral("považovat bod za jeden:"), r(0.1L * sw), r(0.22L * sh), fs);
    popisek(R, QStringLiteral("Redukovat body"), r(0.2L * sw), r(0.40L * sh), fsT);
    popisek(R, QStringLiteral("při pohybu zobrazení:"), r(0.05L * sw), r(0.45L * sh), fsT);
    popisek(R, QStringLiteral("Krajní podmínky:"), r(0.1L * sw), r(0.52L * sh), fs);
    for (int i = 0; i < 2; ++i) {
        auto* c = new QCheckBox(R);
        c->setGeometry(r(0.05L * sw), r((i ? 0.40L : 0.05L) * sh), std::max(r(0.09L * sw), 20), 20);
        c->setChecked(Nastaveni.Redukce[size_t(i)]);
        connect(c, &QCheckBox::clicked, this, [this] { chranene([this] { RedukceClick(); }); });
        Redukce[size_t(i)] = c;
    }
    RedukceHodnoty[0] = editor(R, r(0.2L * sw), r(0.28L * sh), r(0.6L * sw), 0, 10, 0.5, fsE, 1);
    RedukceHodnoty[0]->setStoredValue(Nastaveni.Redukce_Hodnoty[0]);
    const char* const rh[3] = {"Min. zoom:", "Max. ampl.:", "Min. bodů:"};
    const double maxima[3] = {100, 100, 1000000}, kroky[3] = {1, 1, 10000};
    for (int i = 0; i < 3; ++i) {
        const long double y = 0.60L + 0.07L * i;
        popisek(R, QString::fromUtf8(rh[i]), r(0.05L * sw), r(y * sh), fs);
        RedukceHodnoty[size_t(i + 1)] =
            editor(R, r(0.5L * sw), r((y - 0.01L) * sh), r(0.4L * sw), 0, maxima[i], kroky[i], fsE, i == 0 ? 1 : 0);
        RedukceHodnoty[size_t(i + 1)]->setStoredValue(Nastaveni.Redukce_Hodnoty[size_t(i + 1)]);
    }
    RedukceHodnoty[0]->setEnabled(Redukce[0]->isChecked());
    for (int i = 1; i < 4; ++i) RedukceHodnoty[size_t(i)]->setEnabled(Redukce[1]->isChecked());

    // "Jazyk": no choice offered.
    popisek(S[5], QStringLiteral("Dostupné jazyky:"), r(0.05L * sw), r(0.05L * sh), fsT);
    auto* jazyky = new QTableWidget(0, 1, S[5]);
    jazyky->setHorizontalHeaderLabels({QStringLiteral("Dostupné jazyky")});
    jazyky->horizontalHeader()->setStretchLastSection(true);
    jazyky->verticalHeader()->hide();
    jazyky->setGeometry(r(0.05L * sw), r(0.10L * sh), r(0.9L * sw), std::max(20, r(0.05L * sh) + 20));
    jazyky->setEnabled(false);

    connect(PagerZobrazeni, &QTabWidget::currentChanged, this, [this] { Nahled->VytvorCasovacNahledu(); });
    // VyberRozliseni() comes first: it gives the preview its place and range, which have to be
    // there when VyberZavislosti() draws. Both call zmena(), which stavim_ silences.
    stavim_ = true;
    VyberRozliseni();
    VyberZavislosti();
    stavim_ = false;
}

void TFormNastaveni::pozadujNahled() {
    if (Nahled && !Nahled->casovacBezi()) Nahled->VytvorCasovacNahledu();
}

void TFormNastaveni::ZobrazCastiOkna(bool omezitPodil) {
    // The setValue() calls below would raise textChanged, whose handler calls this very method.
    const QSignalBlocker ticho(PodilZ);
    zmena();
    QWidget* P = Stranky[1];
    const auto& K = Komponenty_Plocha;
    // Sizes come from the live main window, with 0 for a part that does not exist. Whether a part
    // is drawn follows the check boxes, so clearing one shows its effect before anything is
    // applied.
    const int D = K.PL_DOCK ? K.PL_DOCK->height() : 0;
    const int Wr = K.PL_Panel_NeGL_HL[0] ? K.PL_Panel_NeGL_HL[0]->width() : 0;
    const int Ht = K.PL_Panel_NeGL_HL[1] ? K.PL_Panel_NeGL_HL[1]->height() : 0;
    const int Hs = K.PL_STAB1 ? K.PL_STAB1->height() : 0;
    const auto& R = Promene_Nastaveni.Nahled_Rozliseni;
    double sx = 1, sy = 1;
    const MiniaturaOkna m = spoctiMiniaturu(P->size(), QSize(R[0], R[1]), D, Wr, Ht, Hs, Casti[0]->isChecked(),
                                            Casti[1]->isChecked(), Casti[2]->isChecked(), Casti[3]->isChecked(), sx, sy);
    Promene_Nastaveni.Nahled_Meritko = {sx, sy};
    const QRect g[5] = {m.titulek, m.dok, m.stav, m.prave, m.horni};
    const bool vid[5] = {true, true, m.stavVidet, m.praveVidet, m.horniVidet};
    for (int i = 0; i < 5; ++i) {
        Miniatura[size_t(i)]->setGeometry(g[i]);
        Miniatura[size_t(i)]->setVisible(vid[i]);
    }
    Nahled->setGeometry(m.plocha);
    Nahled->show();
    // The range starts over at one unit per preview pixel: 400 x 300 px give 0 to 400 and 0 to 300
    // with the centre at 200, 150.
    NastaveniGL.MINX = 0;
    NastaveniGL.MAXX = float(m.plocha.width());
    NastaveniGL.MINY = 0;
    NastaveniGL.MAXY = float(m.plocha.height());
    NastaveniGL.PosunX = NastaveniGL.MAXX / 2;
    NastaveniGL.PosunY = NastaveniGL.MAXY / 2;
    if (Promene_Nastaveni.Nahled_Typ[0]) PodilZ->MaxValue = maxPodiluZ(m.plocha.width(), m.plocha.height(), sx, sy);
    if (Promene_Nastaveni.Nahled_Typ[0] && omezitPodil) {
        const QString t = PodilZ->text();
        // An empty box, a lone sign and a value at or below the minimum end at the minimum: 3
        // becomes 5. The comparison is negated so that a NaN, which is not greater than anything,
        // goes the same way.
        if (t.isEmpty() || t == QLatin1String("+") || t == QLatin1String("-") || !(PodilZ->Value() > PodilZ->MinValue))
            PodilZ->setValue(PodilZ->MinValue);
        if (PodilZ->Value() > PodilZ->MaxValue) PodilZ->setValue(PodilZ->MaxValue);
    }
    pozadujNahled();
}

void TFormNastaveni::VyberRozliseni() {
    {
        const QSignalBlocker ticho(Rozliseni);
        const QString t = Rozliseni->currentText();
        const int x = t.indexOf(QLatin1Char('x'));
        bool ok1 = false, ok2 = false;
        // In "1280x1024" the x is at 4, giving 1280 and 1024. Both halves must be numbers from 1
        // to 65535, since the sizes are kept in 16 bits; otherwise the previous size stays in
        // force.
        const int w = x > 0 ? t.left(x).toInt(&ok1) : 0, h = x > 0 ? t.mid(x + 1).toInt(&ok2) : 0;
        if (ok1 && ok2 && w > 0 && h > 0 && w <= 65535 && h <= 65535)
            Promene_Nastaveni.Nahled_Rozliseni = {uint16_t(w), uint16_t(h)};
    }
    ZobrazCastiOkna();
}

void TFormNastaveni::TypZobrazeniClick(int n) {
    zmena();
    // A click has already toggled the checkable button, so a second click on the chosen type would
    // leave none checked. Clearing all and checking button n again keeps exactly one. The flag has
    // to be set before PodilZ is enabled from it.
    Promene_Nastaveni.Nahled_Typ = {};
    for (QPushButton* b : Typ) b->setChecked(false);
    Promene_Nastaveni.Nahled_Typ[size_t(n - 1)] = true;
    Typ[size_t(n - 1)]->setChecked(true);
    PodilZ->setEnabled(Promene_Nastaveni.Nahled_Typ[0]);
    Nahled->DrawNahledGL();
}

void TFormNastaveni::BarvaClick(TKlikaciPanel* pole) {
    zmena();
    const uint32_t c = pole->barva;
    const QColor puvodni(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    const QColor nova = QColorDialog::getColor(puvodni, this);
    // A cancelled colour dialog returns an invalid colour, and the field keeps its old one.
    // Packing mirrors the unpacking above: red 255, green 128, blue 0 give 0x0080FF.
    if (nova.isValid())
        pole->nastavBarvu(uint32_t(nova.red()) | uint32_t(nova.green()) << 8 | uint32_t(nova.blue()) << 16);
    Nahled->DrawNahledGL();
}

void TFormNastaveni::spoctiVelikostNahledu() {
    // The inputs come from the boxes and not from Nastaveni, so the preview follows edits not yet
    // taken over. Handlers that change one of them call this before drawing.
    Promene_Nastaveni.Nahled_Velikost_Bodu =
        float(velikostBoduNahledu(Zavislost->currentIndex(), VelikostBodu[0]->Value(), VelikostBodu[1]->Value(),
                                  VelikostBodu[2]->Value(), ZoomNahledu->Value()));
}

void TFormNastaveni::VyberZavislosti() {
    const QSignalBlocker b0(ZoomNahledu), b1(VelikostBodu[0]), b2(VelikostBodu[1]), b3(VelikostBodu[2]);
    zmena();
    for (QLabel* l : PopiskyBodu) l->hide();
    for (TFloatSpinEdit* e : VelikostBodu) e->hide();
    QWidget* B = PagerZobrazeni->widget(3);
    const long double bw = B->width(), bh = B->height();
    auto umisti = [&](QWidget* w, long double x, long double y, long double sirka = -1) {
        w->move(r(x * bw), r(y * bh));
        if (sirka > 0) w->resize(r(sirka * bw), w->height());
        w->show();
    };
    TFloatSpinEdit *vel = VelikostBodu[0], *vel0 = VelikostBodu[1], *ref = VelikostBodu[2];
    switch (Zavislost->currentIndex()) {
        case 0:
            umisti(PopiskyBodu[3], 0.05L, 0.40L);
            umisti(vel, 0.6L, 0.39L, 0.3L);
            vel->MinValue = 0, vel->MaxValue = 1000, vel->Increment = 0.5;
            break;
        case 1:
            umisti(PopiskyBodu[0], 0.05L, 0.40L);
            umisti(ref, 0.05L, 0.46L, 0.3L);
            umisti(vel, 0.45L, 0.46L, 0.45L);
            vel->MinValue = 0, vel->MaxValue = 1000, vel->Increment = 0.5;
            ref->MinValue = 1, ref->MaxValue = 1000, ref->Increment = 1;
            break;
        default:
            umisti(PopiskyBodu[1], 0.05L, 0.40L);
            umisti(PopiskyBodu[2], 0.2L, 0.47L);
            umisti(vel0, 0.45L, 0.46L, 0.45L);
            umisti(PopiskyBodu[0], 0.05L, 0.56L);
            umisti(ref, 0.05L, 0.62L, 0.3L);
            umisti(vel, 0.45L, 0.62L, 0.45L);
            // The size at zoom 0 must stay at least 0.1 below the size at the reference zoom, so
            // each box limits the other: with 0.6 and 4.0 the first may run from 0.1 to 3.9 and
            // the second from 0.7 to 1000.
            vel0->MinValue = 0.1, vel0->MaxValue = vel->Value() - 0.1, vel0->Increment = 0.1;
            vel->MinValue = vel0->Value() + 0.1, vel->MaxValue = 1000, vel->Increment = 0.5;
            ref->MinValue = 1, ref->MaxValue = 1000, ref->Increment = 1;
            break;
    }
    spoctiVelikostNahledu();
    Nahled->DrawNahledGL();
}

void TFormNastaveni::ZmenaZoomuNahledu() {
    const QSignalBlocker b0(ZoomNahledu);
    zmena();
    NastaveniGL_Rec& n = NastaveniGL;
    const double Z = ZoomNahledu->Value();
    const double cx = (n.MINX + n.MAXX) / 2.0, cy = (n.MINY + n.MAXY) / 2.0;
    // The range is scaled about its present centre: for a preview 400 px wide centred at 200, a
    // zoom of 200 gives a width of 800 and a range from -200 to 600. The width comes from the
    // widget and not from the old range, so successive changes do not multiply.
    const double w = Z / 100 * Nahled->width(), h = Z / 100 * Nahled->height();
    n.MINX = float(cx - w / 2), n.MAXX = float(cx + w / 2);
    n.MINY = float(cy - h / 2), n.MAXY = float(cy + h / 2);
    spoctiVelikostNahledu();
    Nahled->DrawNahledGL();
}

void TFormNastaveni::ZmenaVelikostiBodu(int cislo) {
    const QSignalBlocker b1(VelikostBodu[0]), b2(VelikostBodu[1]), b3(VelikostBodu[2]);
    zmena();
    // Only the nonlinear mode ties the two sizes together. The limits of the other box move, not
    // those of the one being typed in: a size of 5 caps the size at zoom 0 at 4.9, and 1.0 there
    // raises the other's minimum to 1.1. The reference zoom, number 3, moves neither.
    if (Zavislost->currentIndex() == 2) {
        if (cislo == 1) {
            VelikostBodu[1]->MinValue = 0.1;
            VelikostBodu[1]->MaxValue = VelikostBodu[0]->Value() - 0.1;
        } else if (cislo == 2) {
            VelikostBodu[0]->MinValue = VelikostBodu[1]->Value() + 0.1;
            VelikostBodu[0]->MaxValue = 1000;
        }
    }
    spoctiVelikostNahledu();
    Nahled->DrawNahledGL();
}

void TFormNastaveni::RedukceClick() {
    const QSignalBlocker b0(Redukce[0]), b1(Redukce[1]);
    zmena();
    RedukceHodnoty[0]->setEnabled(Redukce[0]->isChecked());
    for (int i = 1; i < 4; ++i) RedukceHodnoty[size_t(i)]->setEnabled(Redukce[1]->isChecked());
}

// ---------------------------------------------------------------- "Zaměřování"

void TFormNastaveni::VytvorStrankuZamerovani() {
    QWidget* P = Stranky[2];
    const long double pw = P->width(), ph = P->height();
    const int fb = r(0.02L * ph);
    const QFont f = pismo(fb), fT = pismo(fb, true), fE = pismo(fb - 1);
    const QFont fET = pismo(fb - 1, true);
    QFrame* p1 = panel(P, QStringLiteral("Nastavení zaměřování"),
                       QRect(r(0.01L * pw), r(0.01L * ph), r(0.98L * pw), r(0.31L * ph)), fT);
    QFrame* p2 = panel(P, QStringLiteral("Automatické zaměřování"),
                       QRect(r(0.01L * pw), r(0.33L * ph), r(0.98L * pw), r(0.66L * ph)), fT);
    const long double w1 = p1->width(), h1 = p1->height(), w2 = p2->width(), h2 = p2->height();
    const char* const zt[3] = {"Zvětšovat zaměřený bod o", "Zaměřovat pouze maximální amplitudu při zaměřených DX, DY, DZ.",
                               "Navrhovat zaměřování DX, DY, DZ po zaměření amplitudy poklesem na:"};
    const long double zy[3] = {0.30L, 0.50L, 0.70L};
    for (int i = 0; i < 3; ++i) popisek(p1, QString::fromUtf8(zt[i]), r(0.08L * w1), r(zy[i] * h1), fT);
    popisek(p1, QStringLiteral("%."), r(0.43L * w1), r(0.30L * h1), fT);
    popisek(p1, QStringLiteral("dB."), r(0.80L * w1), r(0.70L * h1), fT);
    for (int i = 0; i < 3; ++i) {
        auto* c = new QCheckBox(p1);
        c->setGeometry(r(0.05L * w1), r(zy[i] * h1), 20, 20);
        c->setChecked(Nastaveni.Zamerovani[size_t(i)]);
        connect(c, &QCheckBox::clicked, this, [this] { chranene([this] { ZamerovaniClick(); }); });
        Zamerovani[size_t(i)] = c;
    }
    Zamerovani[2]->setEnabled(false);
    const Promene_Prevody_Rec& pr = Prevody;
    const double dB1 = dBUrovne(pr, 1), dB100 = dBUrovne(pr, 100);
    Zvetseni = editor(p1, r(0.32L * w1), r(0.29L * h1), r(0.10L * w1), 10, 1000, 10, fE, 0);
    Zvetseni->setStoredValue(Nastaveni.Zamerovani_Hodnoty[0]);
    Pokles = editor(p1, r(0.69L * w1), r(0.69L * h1), r(0.10L * w1), dB1, dB100, 0.5, fE);
    // Written by textUrovne() so that ulozUroven() can recognise an untouched box by its text;
    // another spelling would be looked up anew and might give another level.
    ukazUroven(Pokles, textUrovne(Nastaveni.Zamerovani_Hodnoty[1]));
    for (TFloatSpinEdit* e : {Zvetseni, Pokles}) connect(e, &QLineEdit::textChanged, this, [this] { zmena(); });
    Zvetseni->setEnabled(Zamerovani[0]->isChecked());
    Pokles->setEnabled(false);

    popisek(p2, QStringLiteral("Zaměřovat indikace od:"), r(0.05L * w2), r(0.10L * h2), fT);
    popisek(p2, QStringLiteral("Zaměřovat indikace na:"), r(0.05L * w2), r(0.20L * h2), fT);
    popisek(p2, QStringLiteral("dB."), r(0.38L * w2), r(0.10L * h2), fT);
    popisek(p2, QStringLiteral("dB."), r(0.38L * w2), r(0.20L * h2), fT);
    stavim_ = true;
    AZOd = editor(p2, r(0.27L * w2), r(0.09L * h2), r(0.10L * w2), dB1, dB100, 0.5, fET);
    AZDo = editor(p2, r(0.27L * w2), r(0.19L * h2), r(0.10L * w2), dB1, dB100, 0.5, fET);
    ukazUroven(AZOd, textUrovne(Nastaveni.AZ_Urovne[0]));
    ukazUroven(AZDo, textUrovne(Nastaveni.AZ_Urovne[1]));
    for (TFloatSpinEdit* e : {AZOd, AZDo})
        connect(e, &QLineEdit::textChanged, this, [this, e] { chranene([this, e] { ZmenaUrovniAZ(e); }); });
    for (TFloatSpinEdit* e : {AZOd, AZDo, Pokles})
        connect(e, &QLineEdit::editingFinished, this, [e] { ukazUlozenouUroven(e); });
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(p2);
        l->setFont(fT);
        l->setFrameShape(QFrame::Panel);
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        l->setGeometry(r(0.45L * w2), r((i ? 0.18L : 0.08L) * h2), r(0.45L * w2), r(0.08L * h2));
        Info[size_t(i)] = l;
    }
    {
        const QSignalBlocker b0(AZOd), b1(AZDo);
        vyplnInfo();
        opravRozsahAZ();
    }
    popisek(p2, QStringLiteral("Maximální vzdálenost od sousední indikace:"), r(0.05L * w2), r(0.30L * h2), fT);
    const char* const osy[3] = {"Ve směru X:", "Ve směru Y:", "Ve směru Z:"};
    for (int i = 0; i < 3; ++i) {
        popisek(p2, QString::fromUtf8(osy[i]), r((0.10L + 0.30L * i) * w2), r(0.40L * h2), f);
        popisek(p2, QStringLiteral("mm."), r((0.30L + 0.30L * i) * w2), r(0.40L * h2), f);
        Vzdalenost[size_t(i)] = editor(p2, r((0.20L + 0.30L * i) * w2), r(0.39L * h2), r(0.09L * w2), 1, 1000, 1, fE, 0);
        Vzdalenost[size_t(i)]->setStoredValue(Nastaveni.AZ_Vzdalenost[size_t(i)]);
        connect(Vzdalenost[size_t(i)], &QLineEdit::textChanged, this, [this] { zmena(); });
    }
    popisek(p2, QStringLiteral("Zaměřovaný objem materiálu vzhledem k poloze hlavice manipulátoru a bráně sond:"),
            r(0.05L * w2), r(0.50L * h2), fT);
    const char* const smery[6] = {"mm   ve směru +X.", "mm   ve směru -X.", "mm   ve směru +Y.",
                                  "mm   ve směru -Y.", "mm   od začátku brány.", "mm   od konce brány."};
    // Limits from the shown takt's extent when there are data, else 1000 and disabled.
    double maxima[3] = {1000, 1000, 1000};
    bool data = false;
    if (!VM_Data.empty()) {
        const VM_Rec& vm = aktualniVM();
        const int c = vm.Offset1.Channel_Show;
        if (vm.Offset8 && vm.Offset8->Data && c >= 0 && size_t(c) < vm.Offset8->Peak_Channels.size() &&
            vm.Offset8->Peak_Channels[size_t(c)].Ma_Data) {
            const Peak_Channels_rec& tk = vm.Offset8->Peak_Channels[size_t(c)];
            // An extent from -30.2 to 120.7 is 150.9, cut to 150. If one axis turns out infinite
            // or NaN, all three limits return to 1000 and the boxes stay disabled.
            maxima[0] = std::fabs(std::trunc(double(tk.aMaxX) - tk.aMinX));
            maxima[1] = std::fabs(std::trunc(double(tk.aMaxY) - tk.aMinY));
            maxima[2] = std::fabs(std::trunc(double(tk.aMaxZ) - tk.aMinZ));
            data = std::isfinite(maxima[0]) && std::isfinite(maxima[1]) && std::isfinite(maxima[2]);
            if (!data) maxima[0] = maxima[1] = maxima[2] = 1000;
        }
    }
    for (int i = 0; i < 6; ++i) {
        // i / 2 picks the axis and its row, i % 2 the "Od:" or "Do:" column: i = 3 lies in the row
        // at 0.70, on the right, limited by maxima[1].
        const long double y = 0.60L + 0.10L * (i / 2);
        const bool druhy = i % 2;
        popisek(p2, druhy ? QStringLiteral("Do:") : QStringLiteral("Od:"), r((druhy ? 0.60L : 0.10L) * w2), r(y * h2), f);
        popisek(p2, QString::fromUtf8(smery[i]), r((druhy ? 0.75L : 0.25L) * w2), r(y * h2), f);
        TFloatSpinEdit* e = editor(p2, r((druhy ? 0.65L : 0.15L) * w2), r((y - 0.01L) * h2), r(0.09L * w2), 0,
                                   maxima[i / 2], 1, fE, 0);
        // The stored extent is shown and kept as it is; the takt's extent limits only a
        // value the user enters.
        e->setStoredValue(Nastaveni.AZ_Objem[size_t(i)]);
        e->setEnabled(data);
        connect(e, &QLineEdit::textChanged, this, [this] { zmena(); });
        Objem[size_t(i)] = e;
    }
    // On a smaller screen "Ve směru X:" and "Ve směru Y:" have less room than they need.
    fitRows(p2);
    stavim_ = false;
}

void TFormNastaveni::vyplnInfo() {
    const Promene_Prevody_Rec& p = Prevody;
    const int g[2] = {skupinaInfoOd(p, AZOd->Value()), skupinaInfoDo(p, AZDo->Value())};
    const TFloatSpinEdit* box[2] = {AZOd, AZDo};
    for (int i = 0; i < 2; ++i) {
        int L = 0;
        double dn = 0;
        const int ulozena = Nastaveni.AZ_Urovne[size_t(i)];
        if (ulozena >= 1 && ulozena <= 100 && box[i]->text() == textUrovne(ulozena)) {
            // The box shows the stored level's dB: that level, even where a lower one has
            // the same dB.
            L = ulozena;
            dn = p.P_Am_Dn.size() > size_t(L - 1) && !p.P_Am_Dn[size_t(L - 1)].empty() ? p.P_Am_Dn[size_t(L - 1)].front() : 0;
        } else {
            // A value whose group is not in the table leaves the label as it was, both text and
            // colour.
            if (g[i] < 0 || size_t(g[i]) >= p.P_dB_Am.size() || p.P_dB_Am[size_t(g[i])].empty()) continue;
            L = p.P_dB_Am[size_t(g[i])].front();
            dn = p.P_dB_Dn[size_t(g[i])].empty() ? 0 : p.P_dB_Dn[size_t(g[i])].front();
        }
        Info[size_t(i)]->setText(QStringLiteral("Amplituda %1%, Dn = %2 mm").arg(L).arg(textCisla(dn, 1)));
        // The clamp keeps the index within 0 to 99: L = 0 takes the colour of level 1, and L above
        // 100 that of level 100.
        const uint32_t c = Urovne.Barva[size_t(std::clamp(L, 1, 100) - 1)];
        QPalette pal = Info[size_t(i)]->palette();
        pal.setColor(QPalette::Window, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        Info[size_t(i)]->setPalette(pal);
    }
}

void TFormNastaveni::opravRozsahAZ() {
    // The lower bound wins: with AZOd at -3 and AZDo at -6, AZDo becomes -3. Copying the text
    // keeps the two boxes alike to the digit. The minimum is moved last, after the value has been
    // corrected against the new bound.
    if (AZDo->Value() < AZOd->Value()) ukazUroven(AZDo, AZOd->text());
    if (AZDo->Value() > AZDo->MaxValue) ukazUroven(AZDo, textUrovne(100));
    AZDo->MinValue = AZOd->Value();
}

void TFormNastaveni::ZamerovaniClick() {
    zmena();
    Zvetseni->setEnabled(Zamerovani[0]->isChecked());
    Pokles->setEnabled(Zamerovani[2]->isChecked());
}

void TFormNastaveni::ZmenaUrovniAZ(TFloatSpinEdit* e) {
    // opravRozsahAZ() may write into AZDo, which would call this handler again from within itself.
    const QSignalBlocker b0(AZOd), b1(AZDo);
    zmena();
    const QString t = e->text();
    // An empty box or a lone sign is an entry in progress; acting on it could shift AZDo before
    // the number is there.
    if (!t.isEmpty() && t != QLatin1String("+") && t != QLatin1String("-")) {
        vyplnInfo();
        opravRozsahAZ();
    }
}

// ---------------------------------------------------------------- defaults, take-over, apply

void TFormNastaveni::ObnovNastaveniClick() {
    {
        // The defaults go into the controls and the preview alone; Nastaveni changes when "OK" or
        // "Použít" takes them over, so "Storno" still discards them.
        const QSignalBlocker b0(MysFunkce[0]), b1(MysFunkce[1]), b2(MysFunkce[2]);
        MysFunkce[0]->setCurrentIndex(3);
        MysFunkce[1]->setCurrentIndex(1);
        MysFunkce[2]->setCurrentIndex(0);
    }
    // Runs before the default speeds are set, as it refills all nine boxes from the stored record
    // and would overwrite them.
    ZobrazRychlostiMysi();
    const double mys[3][3] = {{1, 1, 1}, {1, 1, 1}, {3, 1, 1}};
    for (int b = 0; b < 3; ++b)
        for (int i = 0; i < 3; ++i) MysRychlost[size_t(b)][size_t(i)]->setStoredValue(mys[b][i]);
    const uint8_t klavesy[10] = {39, 37, 38, 40, 81, 65, 88, 90, 49, 50};
    for (int i = 0; i < 10; ++i) Klavesy[size_t(i)]->setText(NazevKlavesy(klavesy[i]));
    const double kr[5] = {3, 1, 1, 1, 1};
    for (int i = 0; i < 5; ++i) KlavesyRychlost[size_t(i)]->setStoredValue(kr[i]);
    for (QPushButton* b : Typ) b->setChecked(false);
    Promene_Nastaveni.Nahled_Typ = {};
    Typ[0]->setChecked(true);
    Promene_Nastaveni.Nahled_Typ[0] = true;
    PodilZ->setEnabled(true);
    {
        const QSignalBlocker b0(Rozliseni);
        const QSize s = obrazovka();
        const int i = Rozliseni->findText(QStringLiteral("%1x%2").arg(s.width()).arg(s.height()));
        if (i >= 0) Rozliseni->setCurrentIndex(i);
    }
    {
        const QSignalBlocker b0(PodilZ);
        PodilZ->setStoredValue(20);
    }
    VychoziZoom->setText(QStringLiteral("100"));
    for (int i = 0; i < 9; ++i) Barvy[size_t(i)]->nastavBarvu(kVychoziBarvy[i]);
    {
        // The dependence is switched before the sizes are set, so that their handlers work with
        // the nonlinear limits: 4.0 caps the size at zoom 0 at 3.9, and 0.6 raises the other's
        // minimum to 0.7. The blocked handler is made up for by the VyberZavislosti() call near
        // the end.
        const QSignalBlocker b0(Zavislost);
        Zavislost->setCurrentIndex(2);
    }
    ZoomNahledu->setValue(100);
    VelikostBodu[0]->setStoredValue(4.0);
    VelikostBodu[1]->setStoredValue(0.6);
    VelikostBodu[2]->setStoredValue(100);
    Redukce[0]->setChecked(false);
    Redukce[1]->setChecked(true);
    // The setChecked() calls above raise no clicked signal, so the handler is called directly to
    // enable or disable the boxes. ZamerovaniClick() below is called for the same reason.
    RedukceClick();
    const double rh[4] = {1, 20, 20, 20000};
    for (int i = 0; i < 4; ++i) RedukceHodnoty[size_t(i)]->setValue(rh[i]);
    Zamerovani[0]->setChecked(true);
    Zamerovani[1]->setChecked(true);
    Zamerovani[2]->setChecked(false);
    ZamerovaniClick();
    Zvetseni->setValue(50);
    Pokles->setValue(0);
    // AZOd goes first, because AZDo may not lie below it: with AZOd still at 3, a 0 written to
    // AZDo would be raised to 3. With AZOd at -6 the 0 stands.
    AZOd->setValue(-6);
    AZDo->setValue(0);
    const double vz[3] = {5, 6, 2};
    for (int i = 0; i < 3; ++i) Vzdalenost[size_t(i)]->setValue(vz[i]);
    for (TFloatSpinEdit* e : Objem) e->setValue(0);
    // Both handlers read values set above and refresh the preview, so they come last;
    // VyberRozliseni() also brings PodilZ within the limit of the present miniature.
    VyberZavislosti();
    VyberRozliseni();
    if (Pouzit) Pouzit->setEnabled(!Stav_VM.Vypocet);
}

void TFormNastaveni::PrevezmiNastaveni() {
    Nastaveni_Rec& n = Nastaveni;
    // An empty selection, index -1, is stored as 0. The wheel's index goes in unshifted, the form
    // in which VytvorStrankuOvladani() reads it.
    for (int b = 0; b < 3; ++b) n.Mys_Funkce[size_t(b)] = uint8_t(std::max(MysFunkce[size_t(b)]->currentIndex(), 0));
    for (int b = 0; b < 3; ++b)
        for (int i = 0; i < 3; ++i) {
            // An emptied editor holds the speed it showed before.
            n.Mys_Rychlost[size_t(b)][size_t(i)] = float(MysRychlost[size_t(b)][size_t(i)]->Value());
        }
    for (int i = 0; i < 10; ++i) kodZNazvuKlavesy(Klavesy[size_t(i)]->text(), n.Klavesy[size_t(i)]);
    for (int i = 0; i < 5; ++i) n.Klavesy_Rychlost[size_t(i)] = float(KlavesyRychlost[size_t(i)]->Value());
    for (int i = 0; i < 5; ++i)
        if (Typ[size_t(i)]->isChecked()) n.Typ_Zobrazeni = uint8_t(i + 1);
    {
        const QString t = Rozliseni->currentText();
        const int x = t.indexOf(QLatin1Char('x'));
        bool ok1 = false, ok2 = false;
        const int w = x > 0 ? t.left(x).toInt(&ok1) : 0, h = x > 0 ? t.mid(x + 1).toInt(&ok2) : 0;
        if (ok1 && ok2 && w > 0 && h > 0 && w <= 65535 && h <= 65535) n.Rozliseni = {uint16_t(w), uint16_t(h)};
    }
    n.Podil_Z = float(PodilZ->Value());
    // A typed zoom is whole (the box takes no decimals); one read from the file and not
    // touched goes back as it was read.
    n.Vychozi_Zoom = float((long double)VychoziZoom->Value() / 100.0L);
    for (int i = 0; i < 9; ++i) n.Barvy[size_t(i)] = Barvy[size_t(i)]->barva;
    n.Zavislost_Na_Zoomu = uint8_t(std::max(Zavislost->currentIndex(), 0));
    // One box stands for the whole array: the dialog shows element 0 and writes its value to all
    // of them.
    n.Velikost_Bodu.fill(float(VelikostBodu[0]->Value()));
    n.Velikost_Bodu_Pri_Zoomu = float(VelikostBodu[1]->Value());
    n.Zoom_Bodu = float(VelikostBodu[2]->Value());
    for (int i = 0; i < 2; ++i) n.Redukce[size_t(i)] = Redukce[size_t(i)]->isChecked();
    for (int i = 0; i < 4; ++i) n.Redukce_Hodnoty[size_t(i)] = float(RedukceHodnoty[size_t(i)]->Value());
    for (int i = 0; i < 3; ++i) n.Zamerovani[size_t(i)] = Zamerovani[size_t(i)]->isChecked();
    n.Zamerovani_Hodnoty[0] = num::Round<int32_t>((long double)Zvetseni->Value());
    // ulozUroven() compares the box with the level still in the record, so these elements must
    // hold the old levels until this point.
    ulozUroven(Pokles, n.Zamerovani_Hodnoty[1]);
    ulozUroven(AZOd, n.AZ_Urovne[0]);
    ulozUroven(AZDo, n.AZ_Urovne[1]);
    for (int i = 0; i < 3; ++i) n.AZ_Vzdalenost[size_t(i)] = num::Round<int32_t>((long double)Vzdalenost[size_t(i)]->Value());
    for (int i = 0; i < 6; ++i) n.AZ_Objem[size_t(i)] = num::Round<int32_t>((long double)Objem[size_t(i)]->Value());
}

void TFormNastaveni::PouzijNastaveni() {
    // Groups the user switched off are hidden through their commands (each toggles its
    // element and its Panely flag); a group can only be hidden here.
    struct Skupina {
        int prvniPanel, posledniPanel, prvniAkce;
    };
    // A row gives the first and last index in Panely and the command of the first panel; the
    // commands of a group must follow one another. In the second group panel 10 runs command 21 +
    // (10 - 9) = 22.
    const Skupina skupiny[4] = {{0, 7, 12}, {9, 12, 21}, {13, 17, 25}, {8, 8, 20}};
    for (int c = 0; c < 4; ++c) {
        QCheckBox* box = Casti[size_t(c)];
        if (!box->isEnabled() || box->isChecked()) continue;
        const Skupina& s = skupiny[c];
        // The command toggles, so it runs only for panels whose flag says shown; for a hidden one
        // it would bring the panel up.
        for (int p = s.prvniPanel; p <= s.posledniPanel; ++p)
            if (Nastaveni.Panely[size_t(p)]) spustAkci(s.prvniAkce + (p - s.prvniPanel), nullptr);
        box->setChecked(false);
        box->setEnabled(false);
    }
    if (!VM_Data.empty() && !Stav_VM.Vypocet) {
        PouzijNastaveniRedukce(aktualniVM());
        // The shown takt's point sizes follow the new point-size settings at once.
        zavolej(Sluzby.PrepocitejVelikostBodu);
    }
}

bool TFormNastaveni::prevezmiAZapis() {
    // A settings file that cannot be written, or that another program changed and is kept,
    // leaves the settings in use as they were: the dialog stays open with its values, and
    // "Storno" then really changes nothing.
    RestoreOnFailure puvodni(Nastaveni);
    // The write takes no argument, so the record must be filled before it. A return ahead of
    // keep() lets the guard put the old record back.
    PrevezmiNastaveni();
    if (!ZapisujNastaveni()) return false;
    puvodni.keep();
    // Taken silently, they would seem stored: said at every confirmation, as at the start.
    if (!zapisujeNastaveni()) ui().message(MessageKind::Warning, QString(), zpravaNeukladaniNastaveni(true));
    return true;
}

void TFormNastaveni::OKNastaveniClick() {
    // The flag is tested again because hlidejVypocet() polls only every 250 ms: a click can arrive
    // after a computation has started and before the button goes grey. A failed take-over returns
    // before anything is applied, so the main window stays as it was.
    if (Stav_VM.Vypocet || !prevezmiAZapis()) return;
    PouzijNastaveni();
    PrevedBarvy();
    zavolej(Sluzby.VytvorCasovacGL);
    zamerPohled();
    accept();
}

void TFormNastaveni::PouzitNastaveniClick() {
    if (Stav_VM.Vypocet || !prevezmiAZapis()) return;
    PouzijNastaveni();
    // The controls and the record now agree, so the button goes off until zmena() reports the next
    // change.
    Pouzit->setEnabled(false);
    PrevedBarvy();
    zavolej(Sluzby.VytvorCasovacGL);
}

void TFormNastaveni::StornoNastaveniClick() {
    // Edits have not reached Nastaveni, so nothing is undone here; what an earlier "Použít" took
    // over stays in force.
    zavolej(Sluzby.VytvorCasovacGL);
    zamerPohled();
    reject();
}
