#include "Accessibility.h"

#include "CellEditors.h"
#include "FloatSpin.h"
#include "ListChoice.h"

#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QTabWidget>
#include <QComboBox>
#include <QTableView>
#include <QHeaderView>
#include <memory>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QAbstractSlider>
#include <array>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <cmath>

namespace {

PaintedTexts* painted(QWidget* w) { return w ? dynamic_cast<PaintedTexts*>(w) : nullptr; }

// One painted text: a leaf without an object of its own, owned by the accessibility
// cache (registered by its parent interface, which deletes it with itself).
class PaintedTextInterface : public QAccessibleInterface {
public:
    PaintedTextInterface(QWidget* w, int i) : w_(w), i_(i) {}

    bool isValid() const override {
        const PaintedTexts* p = painted(w_);
        return p && i_ < p->paintedTextCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return w_ ? w_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(w_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) return QString();
        return painted(w_)->paintedText(i_);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return QRect();
        const QRect r = painted(w_)->paintedTextRect(i_);
        return QRect(w_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        return isValid() ? painted(w_)->paintedTextRole(i_) : QAccessible::StaticText;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        if (!w_ || !w_->isVisible()) s.invisible = true;
        if (w_ && !w_->isEnabled()) s.disabled = true;
        return s;
    }

private:
    QPointer<QWidget> w_;
    int i_;
};

// The control: its painted texts first, then its child widgets as any widget has them.
class PaintedWidgetInterface : public QAccessibleWidget {
public:
    explicit PaintedWidgetInterface(QWidget* w) : QAccessibleWidget(w, painted(w)->paintedRole()) {}
    ~PaintedWidgetInterface() override {
        for (QAccessible::Id id : std::as_const(deti_)) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return pocet() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int i) const override {
        if (i < 0) return nullptr;
        if (i >= pocet()) return QAccessibleWidget::child(i - pocet());
        if (const QAccessible::Id id = deti_.value(i)) return QAccessible::accessibleInterface(id);
        auto* c = new PaintedTextInterface(widget(), i);
        deti_.insert(i, QAccessible::registerAccessibleInterface(c));
        return c;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        if (!c) return -1;
        for (auto it = deti_.cbegin(); it != deti_.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == c) return it.key();
        const int i = QAccessibleWidget::indexOfChild(c);
        return i < 0 ? -1 : i + pocet();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < pocet(); ++i)
            if (painted(widget())->paintedTextRect(i).contains(p)) return child(i);
        return QAccessibleWidget::childAt(x, y);
    }

private:
    int pocet() const {
        const PaintedTexts* p = painted(widget());
        return p ? p->paintedTextCount() : 0;
    }
    mutable QHash<int, QAccessible::Id> deti_;
};

// The boundaries of kind `b` in `t`, from 0 to its length, each once and rising. Qt's own
// search for a word loops for ever on a text that begins with no letter or digit ("-6",
// " 5"), so every box answers from these.
QList<int> hranice(const QString& t, QAccessible::TextBoundaryType b) {
    const int n = int(t.size());
    QList<int> h{0};
    auto hledej = [&](QTextBoundaryFinder::BoundaryType typ) {
        QTextBoundaryFinder f(typ, t);
        f.toStart();
        // Each step moves forward; the bound only keeps a finder's fault from looping.
        for (int i = 0; i <= n; ++i) {
            const qsizetype p = f.toNextBoundary();
            if (p < 0 || p > n) break;
            if (p > h.back()) h << int(p);
        }
    };
    switch (b) {
    case QAccessible::CharBoundary: hledej(QTextBoundaryFinder::Grapheme); break;
    case QAccessible::WordBoundary: hledej(QTextBoundaryFinder::Word); break;
    case QAccessible::SentenceBoundary: hledej(QTextBoundaryFinder::Sentence); break;
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
        for (int i = 0; i < n; ++i)
            if (t[i] == QLatin1Char('\n') && i + 1 < n) h << i + 1;
        break;
    case QAccessible::NoBoundary: break;
    }
    if (h.back() != n) h << n;
    return h;
}

// Tools count characters (code points), a QString counts UTF-16 units: "😀a" is two
// characters and three units. These convert between the two.
// The characters before unit `j` of `t` (a unit inside a pair counts its character).
int naZnaky(const QString& t, int j) {
    j = std::clamp(j, 0, int(t.size()));
    int z = 0;
    for (int i = 0; i < j; ++i)
        if (!(t[i].isLowSurrogate() && i > 0 && t[i - 1].isHighSurrogate())) ++z;
    return z;
}
// The unit where character `z` of `t` begins (the text's end past its last character).
int naJednotky(const QString& t, int z) {
    int i = 0;
    for (int k = 0; k < z && i < t.size(); ++k)
        i += t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate() ? 2 : 1;
    return i;
}
int znaku(const QString& t) { return naZnaky(t, int(t.size())); }

// The characters [start, end) of `t`, offsets in characters as tools count them.
QString znakyOdDo(const QString& t, int start, int end) {
    const int n = znaku(t);
    start = naJednotky(t, std::clamp(start, 0, n));
    end = naJednotky(t, std::clamp(end, 0, n));
    return end > start ? t.mid(start, end - start) : QString();
}
// The units of character `z` of `t`: where it begins and how many.
std::pair<int, int> znak(const QString& t, int z) {
    const int a = naJednotky(t, z);
    return {a, naJednotky(t, z + 1) - a};
}

// The piece of kind `b` before (-1), at (0) or after (1) character `offset` in `t`, its
// ends in characters. At the end of the text the piece at it is the last one, but for
// characters, where it is none; an offset outside the text has no piece (-1, -1).
QString kus(const QString& t, int offset, QAccessible::TextBoundaryType b, int kam, int* start, int* end) {
    *start = *end = -1;
    const int n = znaku(t);
    if (offset < 0 || offset > n) return QString();
    const int j = naJednotky(t, offset);
    const QList<int> h = hranice(t, b);
    const int kusu = int(h.size()) - 1;
    int i = int(std::upper_bound(h.cbegin(), h.cend(), j) - h.cbegin()) - 1;
    if (i == kusu && b != QAccessible::CharBoundary && kusu > 0) i = kusu - 1;
    const int k = i + kam;
    if (k < 0 || k >= kusu) {
        *start = *end = k < 0 ? 0 : n;
        return QString();
    }
    *start = naZnaky(t, h[k]);
    *end = naZnaky(t, h[k + 1]);
    return t.mid(h[k], h[k + 1] - h[k]);
}

// Controls a user types or chooses in, which a label beside them names.
bool labelled(const QWidget* w) {
    if (!w || w->isWindow()) return false;
    if (qobject_cast<const QLineEdit*>(w))
        // The line edit inside a list or spin box is named with it.
        return !qobject_cast<const QComboBox*>(w->parentWidget()) && !qobject_cast<const QAbstractSpinBox*>(w->parentWidget());
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

QRect inWindow(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

// Compiled once: the label searches run over every label of a window for each box shown.
bool maPismeno(const QString& t) {
    static const QRegularExpression pismeno(QStringLiteral("\\p{L}"));
    return t.contains(pismeno);
}
bool maCislici(const QString& t) {
    static const QRegularExpression cislice(QStringLiteral("\\p{N}"));
    return t.contains(cislice);
}

QString bezZnacky(const QString& t) {
    static const QRegularExpression znacka(QStringLiteral("&(?!&)"));
    return QString(t).remove(znacka).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// What label `l` says as a caption: its text without the shortcut's mark, and without a
// value printed after its colon ("Měřítko:  0," stands before the digits of a scale).
QString caption(const QLabel* l) {
    const QString t = bezZnacky(l->text());
    static const QRegularExpression sHodnotou(QStringLiteral("^(.*\\p{L}.*:)\\s*[^\\p{L}\\s][^\\p{L}]*$"));
    const QRegularExpressionMatch m = sHodnotou.match(t);
    return m.hasMatch() ? m.captured(1) : t;
}

// The caption a box takes from its label where the label alone does not give it (a
// caption with a value after it, one over the box in two lines, the second box of a row or
// column under one label). The program's own name (accessibleName) stays the program's.
constexpr const char* kPopis = "vidometrCaption";
QString vlastni(const QWidget* w) {
    return w->accessibleName().isEmpty() ? w->property(kPopis).toString() : w->accessibleName();
}

// The label that names control `w`: the nearest one on its row to its left, with no other
// such control between them, or else one just above it over its left part. The windows
// place their labels so, beside or over the box they name.
QLabel* findLabel(QWidget* w, bool jenNad = false) {
    QWidget* okno = w->window();
    const QRect b = inWindow(w);
    QList<QRect> jine;
    for (QWidget* o : okno->findChildren<QWidget*>())
        if (o != w && labelled(o) && o->isVisibleTo(okno)) jine << inWindow(o);
    // Over a grid or list, a label with a value beside it ("Číslo křivky:" 3) is that value's.
    if (jenNad)
        for (QLabel* l : okno->findChildren<QLabel*>())
            if (l->isVisibleTo(okno) && maCislici(l->text()) && !maPismeno(l->text()))
                jine << inWindow(l);
    QLabel* nej = nullptr;
    int nejBlize = 1 << 30;
    for (QWidget* rozsah = w->parentWidget(); rozsah; rozsah = rozsah->parentWidget()) {
        for (QLabel* l : rozsah->findChildren<QLabel*>()) {
            // A label names a box by its words: "±", "/ div" or "0%" beside a box only mark it
            // or say its value.
            if (!l->isVisibleTo(okno) || !maPismeno(l->text())) continue;
            if (l->buddy() && l->buddy() != w) continue;
            const QRect r = inWindow(l);
            int d = -1;
            if (!jenNad && r.right() <= b.left() + 4 && r.center().y() >= b.top() - 2 && r.center().y() <= b.bottom() + 2 &&
                b.left() - r.right() < 300) {
                d = b.left() - r.right();
                for (const QRect& j : jine)
                    if (j.left() > r.right() - 4 && j.right() < b.left() && j.top() <= r.center().y() &&
                        j.bottom() >= r.center().y())
                        d = -1;
            } else if (r.bottom() <= b.top() + 2 && b.top() - r.bottom() <= std::max(32, 2 * r.height()) &&
                       r.left() >= b.left() - 48 && r.left() <= b.left() + 16) {
                // Over the box (which may stand indented under it), unless it is the label
                // of a control on its own row or another control stands between them.
                d = 1000 + b.top() - r.bottom();
                for (const QRect& j : jine)
                    if ((j.top() >= r.bottom() - 2 && j.bottom() < b.top() && j.left() < r.right() && j.right() > r.left()) ||
                        (j.left() >= r.right() - 4 && j.left() - r.right() < 300 && j.top() <= r.center().y() &&
                         j.bottom() >= r.center().y()) ||
                        // A box after another of its row: the label over it heads its column,
                        // the row's caption is its own (the second probe's X beside the first's).
                        (j.right() < b.left() && b.left() - j.right() <= 60 && j.center().y() >= b.top() &&
                         j.center().y() <= b.bottom()))
                        d = -1;
            }
            if (d >= 0 && d < nejBlize) nejBlize = d, nej = l;
        }
        // A label over a grid or list stands beside it, not in a window's other part.
        if (nej || rozsah->isWindow() || jenNad) break;
    }
    return nej;
}

}  // namespace

QLabel* labelFor(QWidget* w) {
    if (!labelled(w)) return nullptr;
    QWidget* okno = w->window();
    for (QLabel* l : okno->findChildren<QLabel*>())
        if (l->buddy() == w) return l;
    // A box on a page not shown has no place yet to find its label by: a tool asking for it
    // then would tie it to a label of the page shown.
    if (!w->isVisibleTo(okno)) return nullptr;
    QLabel* l = findLabel(w);
    if (l) {
        l->setBuddy(w);
        // A label with a value after its caption names the box by the caption alone.
        if (const QString c = caption(l); c != bezZnacky(l->text()) && vlastni(w).isEmpty()) w->setProperty(kPopis, c);
        // A caption over the box in two lines (two labels, one under the other): both.
        const QRect r = inWindow(l), b = inWindow(w);
        if (r.bottom() <= b.top() + 2 && vlastni(w).isEmpty())
            for (QLabel* h : l->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                const QRect p = inWindow(h);
                if (h != l && h->isVisibleTo(okno) && !h->buddy() && std::abs(p.left() - r.left()) <= 4 &&
                    p.bottom() <= r.top() + 2 && r.top() - p.bottom() <= r.height() &&
                    !h->text().contains(QLatin1Char(':')))
                    w->setProperty(kPopis, QString(h->text().trimmed() + QLatin1Char(' ') + l->text().trimmed()));
            }
        return l;
    }
    // A second box of a row whose one label stands before the first (a unit list after its
    // number, the parts of a shift): the label's caption names it too.
    if (vlastni(w).isEmpty()) {
        const QRect b = inWindow(w);
        QWidget* pred = nullptr;
        for (QWidget* o : okno->findChildren<QWidget*>()) {
            if (o == w || !labelled(o) || !o->isVisibleTo(okno)) continue;
            const QRect r = inWindow(o);
            if (r.right() < b.left() && b.left() - r.right() <= 60 && r.center().y() >= b.top() &&
                r.center().y() <= b.bottom() && (!pred || r.right() > inWindow(pred).right()))
                pred = o;
        }
        // Or a box of a column under one label (the lines of a shift): the one just above.
        if (!pred) {
            for (QWidget* o : okno->findChildren<QWidget*>()) {
                if (o == w || !labelled(o) || !o->isVisibleTo(okno)) continue;
                const QRect r = inWindow(o);
                if (std::abs(r.left() - b.left()) <= 4 && r.bottom() < b.top() && b.top() - r.bottom() <= b.height() &&
                    (!pred || r.bottom() > inWindow(pred).bottom()))
                    pred = o;
            }
        }
        if (pred) {
            const QLabel* jeho = labelFor(pred);
            w->setProperty(kPopis, jeho ? caption(jeho) : vlastni(pred));
        }
    }
    return nullptr;
}

namespace {

// What names box `w` before it is told apart from others: the program's own name, the
// caption it took, or its label's caption.
QString zakladniJmeno(QWidget* w) {
    if (const QString n = vlastni(w); !n.isEmpty()) return n;
    const QLabel* l = labelFor(w);
    return l ? caption(l) : QString();
}

// A heading's or the trailing words' text as part of a name: without the shortcut's mark,
// the spaces of the layout and the closing colon or full stop.
QString cast(const QString& text) {
    QString t = bezZnacky(text).simplified();
    while (t.endsWith(QLatin1Char(':')) || t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t.trimmed();
}

bool naRadku(const QRect& r, const QRect& b) { return r.center().y() >= b.top() - 2 && r.center().y() <= b.bottom() + 2; }

// What a sighted user reads beside box `w` to tell it from the boxes of the same caption.
struct Okoli {
    QString za;       // the words just after the box ("mm ve směru +X.", "/ div")
    QString nadpis;   // its row's heading, else its column's, else its section's
    QString skupina;  // the title of the group it stands in
};

Okoli okoli(QWidget* w, const QString& jmeno) {
    Okoli o;
    QWidget* okno = w->window();
    QWidget* rodic = w->parentWidget();
    if (!rodic) return o;
    const QRect b = inWindow(w);
    const QLabel* vlastniPopisek = labelFor(w);
    const QRect a = vlastniPopisek ? inWindow(vlastniPopisek) : b;
    // The controls beside it: boxes, and fields pressed (which are labels showing a key).
    QList<QRect> boxy;
    for (QWidget* x : rodic->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if ((labelled(x) || dynamic_cast<PressableControl*>(x)) && x->isVisibleTo(okno)) boxy << inWindow(x);
    const QString bezDvojtecky = QString(jmeno).remove(QLatin1Char(':')).simplified();
    // A label that heads boxes: not the caption of another control beside it (a caption over
    // a list heads its column), nor a caption like this one.
    auto nadpisem = [&](QLabel* h) {
        if (h == vlastniPopisek || !maPismeno(h->text())) return false;
        if (cast(h->text()).remove(QLatin1Char(':')).simplified() == bezDvojtecky) return false;
        const QRect r = inWindow(h);
        return !(h->buddy() && h->buddy() != w && !(r.bottom() <= inWindow(h->buddy()).top() + 2));
    };
    QLabel* za = nullptr;
    QLabel* radek = nullptr;
    QLabel* sloupec = nullptr;
    QLabel* oddil = nullptr;
    for (QLabel* h : rodic->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!h->isVisibleTo(okno) || h->text().trimmed().isEmpty() || dynamic_cast<PressableControl*>(h)) continue;
        const QRect r = inWindow(h);
        if (r.left() >= b.right() - 2 && r.left() - b.right() <= 24 && naRadku(r, b) && (!h->buddy() || h->buddy() == w) &&
            (!za || r.left() < inWindow(za).left()))
            za = h;
        if (!nadpisem(h)) continue;
        if (!h->buddy() && r.right() <= a.left() + 4 && naRadku(r, a) && (!radek || r.left() < inWindow(radek).left()))
            radek = h;
        // A column's or section's heading stands on a row of its own: no control on it, and
        // it is no box's trailing words.
        if (std::any_of(boxy.cbegin(), boxy.cend(), [&](const QRect& q) { return naRadku(r, q); })) continue;
        if (r.bottom() <= a.top() + 2 && r.left() < b.right() && r.right() > a.left() &&
            (!sloupec || r.bottom() > inWindow(sloupec).bottom()))
            sloupec = h;
        // A section's heading stands over it from its left side and names no control.
        if (!h->buddy() && r.bottom() <= a.top() + 2 && r.left() <= a.left() + 4 &&
            (!oddil || r.bottom() > inWindow(oddil).bottom()))
            oddil = h;
    }
    if (za) o.za = bezZnacky(za->text()).simplified();
    while (o.za.endsWith(QLatin1Char('.'))) o.za.chop(1);
    if (QLabel* n = radek ? radek : sloupec ? sloupec : oddil) o.nadpis = cast(n->text());
    // The group: a group box's title, or the caption over a panel the box stands in.
    for (QWidget* p = rodic; p && !p->isWindow() && o.skupina.isEmpty(); p = p->parentWidget()) {
        if (auto* g = qobject_cast<QGroupBox*>(p)) {
            if (!g->title().trimmed().isEmpty()) o.skupina = cast(g->title());
            continue;
        }
        const QRect q = inWindow(p);
        QLabel* nad = nullptr;
        for (QLabel* h : p->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            const QRect r = inWindow(h);
            if (h->isVisibleTo(okno) && !h->buddy() && maPismeno(h->text()) && r.bottom() <= q.top() + 2 &&
                q.top() - r.bottom() <= 3 * r.height() && r.left() < q.right() && r.right() > q.left() &&
                (!nad || r.bottom() > inWindow(nad).bottom()))
                nad = h;
        }
        if (nad) o.skupina = cast(nad->text());
    }
    return o;
}

}  // namespace

// The name of box `w` (a line edit, number box, memo, list or spin box) as tools read it.
// Its caption, and where another box shown in the window has the same caption, what a
// sighted user reads to tell them apart, the first that does: the words after the box
// ("Od: mm ve směru +X"), then its row's, column's or section's heading before it
// ("Souřadnice x Měřítko:", "TRIP Začátek"), then its group's title instead or with it; boxes that
// nothing tells apart (the parts of one shift) are counted ("Směna: pole 2 z 5"). A name
// the program gave a box is kept as it is.
QString boxName(QWidget* w) {
    if (!w) return QString();
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    const QString jmeno = zakladniJmeno(w);
    if (jmeno.isEmpty()) return jmeno;
    QWidget* okno = w->window();
    // Among the controls of its kind: a list and the number box it stands after (its unit)
    // share a caption, and a tool tells them apart by their kind and the list's item.
    const bool seznam = qobject_cast<QComboBox*>(w);
    QList<QWidget*> stejne;
    for (QWidget* x : okno->findChildren<QWidget*>())
        if (labelled(x) && (x == w || x->isVisibleTo(okno)) && bool(qobject_cast<QComboBox*>(x)) == seznam &&
            x->accessibleName().isEmpty() && zakladniJmeno(x) == jmeno)
            stejne << x;
    if (stejne.size() < 2) return jmeno;
    // Reading order: by rows, then from the left.
    std::sort(stejne.begin(), stejne.end(), [](QWidget* p, QWidget* q) {
        const QRect a = inWindow(p), b = inWindow(q);
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
    auto spoj = [](const QString& a, const QString& b) { return a.isEmpty() ? b : b.isEmpty() ? a : a + QLatin1Char(' ') + b; };
    // Each in four forms, the first that is its own wins: the caption with the words after
    // the box; with the heading; with the group's title; with both.
    QList<std::array<QString, 4>> urovne;
    int ja = 0;
    for (QWidget* x : std::as_const(stejne)) {
        const Okoli o = okoli(x, jmeno);
        const QString n1 = spoj(jmeno, o.za);
        const QString n2 = spoj(o.nadpis, n1);
        if (x == w) ja = int(urovne.size());
        urovne.push_back({n1, n2, spoj(o.skupina, n1), spoj(o.skupina, n2)});
    }
    for (int k = 0; k < 4; ++k) {
        const QString n = urovne[ja][size_t(k)];
        int kolik = 0;
        for (const auto& u : std::as_const(urovne)) kolik += u[size_t(k)] == n;
        if (kolik == 1) return n;
    }
    int poradi = 0, z = 0;
    for (int i = 0; i < urovne.size(); ++i)
        if (urovne[i][1] == urovne[ja][1]) {
            ++z;
            if (i <= ja) ++poradi;
        }
    return QStringLiteral("%1 pole %2 z %3").arg(urovne[ja][1]).arg(poradi).arg(z);
}

namespace {

// The label just after check box `b` on its row, which is its caption when it has no text.
QLabel* captionAfter(QAbstractButton* b) {
    const QRect r = inWindow(b);
    QLabel* nej = nullptr;
    for (QLabel* l : b->parentWidget() ? b->parentWidget()->findChildren<QLabel*>() : QList<QLabel*>()) {
        if (!l->isVisibleTo(b->window()) || l->text().trimmed().isEmpty()) continue;
        const QRect p = inWindow(l);
        if (p.left() >= r.right() - 2 && p.left() - r.right() <= 150 && p.center().y() >= r.top() - 4 &&
            p.center().y() <= r.bottom() + 4 && (!nej || p.left() < inWindow(nej).left()))
            nej = l;
    }
    return nej;
}

// A check box without a text of its own: the label just after it on its row is its caption.
void nameFromCaption(QAbstractButton* b) {
    QLabel* nej = captionAfter(b);
    if (!nej) return;
    // Only the name: the label may name the box after it as well.
    b->setAccessibleName(caption(nej));
}

// The line that goes on with the caption of check box `b` under it ("Redukovat body" over
// "v závislosti na poloze:"): a label just under the caption's row, from the box's left side
// to the caption's, with no control on its row. Empty without one.
QString captionGoesOn(QAbstractButton* b) {
    const QLabel* c = captionAfter(b);
    if (!c) return QString();
    QWidget* okno = b->window();
    const QRect r = inWindow(c), k = inWindow(b);
    const int dolni = std::max(r.bottom(), k.bottom());
    QList<QRect> jine;
    for (QWidget* o : c->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (o != b && o->isVisibleTo(okno) && o->focusPolicy() != Qt::NoFocus && !qobject_cast<QLabel*>(o))
            jine << inWindow(o);
    const QLabel* nej = nullptr;
    for (QLabel* l : c->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (l == c || !l->isVisibleTo(okno) || l->buddy() || !maPismeno(l->text())) continue;
        const QRect p = inWindow(l);
        if (p.top() < dolni - 2 || p.top() - dolni > r.height() || p.left() < k.left() - 4 || p.left() > r.left() + 4) continue;
        if (std::any_of(jine.cbegin(), jine.cend(), [&](const QRect& j) { return naRadku(p, j); })) continue;
        if (!nej || p.top() < inWindow(nej).top()) nej = l;
    }
    return nej ? cast(nej->text()) : QString();
}

// Controls that take the focus and are no boxes (buttons, check boxes, grids, lists of items,
// page controls): one named as another of its window is told apart as boxes are. The name a
// control had before (its text, the program's name or the one its place gave it) is kept
// beside the one that tells it apart, which is set as its name while another of that name is
// shown with it.
constexpr const char* kZaklad = "vidometrBaseName";
constexpr const char* kOdliseno = "vidometrToldApartName";

bool odlisovany(const QWidget* w) {
    // Fields pressed (a key's field) are named by their label as boxes are.
    if (!w || w->isWindow() || w->focusPolicy() == Qt::NoFocus || labelled(w) || qobject_cast<const QLineEdit*>(w) ||
        dynamic_cast<const PressableControl*>(w))
        return false;
    const QWidget* r = w->parentWidget();
    return !qobject_cast<const QComboBox*>(r) && !qobject_cast<const QAbstractSpinBox*>(r);
}

// The name of such a control before it is told apart.
QString zakladOvladace(QWidget* w) {
    const QString moje = w->property(kOdliseno).toString();
    if (!moje.isEmpty() && w->accessibleName() == moje) return w->property(kZaklad).toString();
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return bezZnacky(b->text()).simplified();
    // What else names it (a grid in a group: the group's title).
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name).simplified() : QString();
}

void nastavJmeno(QWidget* w, const QString& zaklad, const QString& n) {
    if (n == zaklad) {
        // Alone again: its own name back (a button's is its text).
        if (!w->property(kOdliseno).toString().isEmpty() && w->accessibleName() == w->property(kOdliseno).toString()) {
            const bool text = qobject_cast<QAbstractButton*>(w) && bezZnacky(static_cast<QAbstractButton*>(w)->text()).simplified() == zaklad;
            w->setAccessibleName(text ? QString() : zaklad);
        }
        w->setProperty(kOdliseno, QVariant());
        return;
    }
    w->setProperty(kZaklad, zaklad);
    w->setProperty(kOdliseno, n);
    w->setAccessibleName(n);
}

// Tells control `w` apart from the controls of its kind shown in its window under the same name:
// by the line its caption goes on with, its group's title, its heading, both, else counted in
// reading order ("Nastavit velikost bodu pole 2 z 4"). Each of them is named anew.
void odlis(QWidget* w) {
    if (!odlisovany(w)) return;
    const QString zaklad = zakladOvladace(w);
    if (zaklad.isEmpty()) return;
    QWidget* okno = w->window();
    // Among the controls of its kind: a tool says the kind with the name (a grid and the page
    // control under it may both bear the window's title).
    auto druh = [](QWidget* x) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(x);
        return i ? i->role() : QAccessible::NoRole;
    };
    const QAccessible::Role muj = druh(w);
    QList<QWidget*> stejne;
    for (QWidget* x : okno->findChildren<QWidget*>())
        if ((x == w || x->isVisibleTo(okno)) && odlisovany(x) && zakladOvladace(x) == zaklad && druh(x) == muj) stejne << x;
    if (stejne.size() < 2) {
        nastavJmeno(w, zaklad, zaklad);
        return;
    }
    std::sort(stejne.begin(), stejne.end(), [](QWidget* p, QWidget* q) {
        const QRect a = inWindow(p), b = inWindow(q);
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
    // A control named by its group's title has it once.
    auto spoj = [](const QString& a, const QString& b) {
        return a.isEmpty() || b.startsWith(a) ? b : b.isEmpty() ? a : a + QLatin1Char(' ') + b;
    };
    QList<std::array<QString, 4>> urovne;
    for (QWidget* x : std::as_const(stejne)) {
        const Okoli o = okoli(x, zaklad);
        auto* b = qobject_cast<QAbstractButton*>(x);
        const QString dal = b && b->text().isEmpty() ? captionGoesOn(b) : QString();
        const QString n2 = spoj(o.nadpis, zaklad);
        urovne.push_back({spoj(zaklad, dal), spoj(o.skupina, zaklad), n2, spoj(o.skupina, n2)});
    }
    for (int i = 0; i < stejne.size(); ++i) {
        QString n;
        for (int k = 0; k < 4 && n.isEmpty(); ++k) {
            const QString m = urovne[i][size_t(k)];
            int kolik = 0;
            for (const auto& u : std::as_const(urovne)) kolik += u[size_t(k)] == m;
            if (kolik == 1) n = m;
        }
        if (n.isEmpty()) {
            int poradi = 0, z = 0;
            for (int j = 0; j < urovne.size(); ++j)
                if (urovne[j][3] == urovne[i][3]) {
                    ++z;
                    if (j <= i) ++poradi;
                }
            n = QStringLiteral("%1 pole %2 z %3").arg(urovne[i][3]).arg(poradi).arg(z);
        }
        nastavJmeno(stejne[i], zaklad, n);
    }
}

// A control that takes the focus and that no label beside it names as a box's names it (a
// grid, list, tab control, view, slider, scrolled panel): a label over it names it, else
// the page, group or panel it stands in, else its window's title. The program names the
// few that stand in none of these where it makes them.
void nameByPlace(QWidget* w) {
    QString n;
    QLabel* l = findLabel(w, true);
    // A slider beside a label on a toolbar's row (the zoom's arrows): that label.
    if (!l && qobject_cast<QAbstractSlider*>(w)) l = findLabel(w);
    if (l) {
        l->setBuddy(w);
        n = caption(l);
    }
    for (QWidget* p = w->parentWidget(); n.isEmpty() && p && !p->isWindow(); p = p->parentWidget()) {
        QWidget* nad = p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr;
        if (auto* g = qobject_cast<QGroupBox*>(p); g && !g->title().trimmed().isEmpty())
            n = bezZnacky(g->title());
        else if (!p->accessibleName().isEmpty())
            n = p->accessibleName();
        else if (auto* t = qobject_cast<QTabWidget*>(nad); t && t->indexOf(p) >= 0)
            n = bezZnacky(t->tabText(t->indexOf(p)));
    }
    if (n.trimmed().isEmpty()) n = w->window()->windowTitle();
    if (!n.trimmed().isEmpty()) w->setAccessibleName(n.trimmed());
}

// Whether focusable control `w`, which is no box, is still without a name.
bool unnamed(QWidget* w) {
    if (w->isWindow() || w->focusPolicy() == Qt::NoFocus || !w->accessibleName().isEmpty() || labelled(w) ||
        qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) || dynamic_cast<PressableControl*>(w) ||
        qobject_cast<QComboBox*>(w->parentWidget()) ||
        qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
        return false;
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i && i->text(QAccessible::Name).trimmed().isEmpty();
}

// A box opened over a cell of a grid (the grid's own editor, or one its window places over
// the cell) is named by the cell's column, as its header says, each time it opens; the line
// edit of a list that takes typed text by the list's name or label. A name the program gave
// such a box itself stays.
constexpr const char* kJmenoEditoru = "vidometrEditorName";
void nameAs(QWidget* w, const QString& n) {
    if (n.trimmed().isEmpty()) return;
    if (!w->accessibleName().isEmpty() && w->property(kJmenoEditoru).toString() != w->accessibleName()) return;
    w->setProperty(kJmenoEditoru, n.trimmed());
    w->setAccessibleName(n.trimmed());
}
bool nameCellEditor(QWidget* w) {
    if (!labelled(w) && !qobject_cast<QComboBox*>(w)) return false;
    QWidget* okno = w->window();
    if (okno == w) return false;
    // A point just inside its left edge: a window may make the box wider than the cell.
    const QPoint stred = w->mapTo(okno, QPoint(std::min(4, w->width() / 2), w->height() / 2));
    for (QTableView* t : okno->findChildren<QTableView*>()) {
        if (!t->isVisible() || !t->model() || t == w || w->isAncestorOf(t)) continue;
        QWidget* vp = t->viewport();
        const QPoint p = vp->mapFrom(okno, stred);
        if (!vp->rect().contains(p) || (t->isAncestorOf(w) && w->parentWidget() != vp)) continue;
        // A box placed over a cell stands beside the grid, in a widget that holds the grid; a
        // box of a panel laid over the whole grid (a form over the window) edits no cell.
        if (!t->isAncestorOf(w) && !(w->parentWidget() && w->parentWidget()->isAncestorOf(t))) continue;
        const QModelIndex i = t->indexAt(p);
        if (!i.isValid()) continue;
        QString n = t->model()->headerData(i.column(), Qt::Horizontal, Qt::AccessibleTextRole).toString();
        if (n.isEmpty()) n = t->model()->headerData(i.column(), Qt::Horizontal).toString();
        nameAs(w, n);
        return true;
    }
    return false;
}
void nameListText(QComboBox* cb) {
    if (!cb->lineEdit()) return;
    QString n = cb->accessibleName();
    if (n.isEmpty())
        if (QLabel* l = labelFor(cb)) n = caption(l);
    nameAs(cb->lineEdit(), n);
}

// Ties each control to its label as it is first shown.
class LabelTies : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            const bool editor = nameCellEditor(w);
            if (!editor && labelled(w) && w->accessibleName().isEmpty() && !w->property(kSvazano).toBool()) {
                w->setProperty(kSvazano, true);
                labelFor(w);
            }
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable() && b->text().isEmpty() &&
                                                               b->accessibleName().isEmpty())
                nameFromCaption(b);
            else if (!w->property(kSvazano).toBool() && unnamed(w)) {
                w->setProperty(kSvazano, true);
                nameByPlace(w);
            }
            if (auto* cb = qobject_cast<QComboBox*>(w)) nameListText(cb);
            odlis(w);
        }
        return false;
    }
    static constexpr const char* kSvazano = "vidometrLabelTied";
};

// A control whose text a tool reads and edits: it answers every boundary itself, and an edit
// reaches the control only while the user could make it (the control enabled and not
// read-only) and only as the control's own rule takes it. A refused edit leaves the text as
// it was; the state says beforehand that the control takes none (read-only).
class TextBoxInterface : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface {
public:
    TextBoxInterface(QWidget* w, QAccessible::Role r) : QAccessibleWidget(w, r) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        // Named by its own name or the label tied to it, never by the title of the group
        // it sits in (which Qt's own would give).
        if (t == QAccessible::Name) return boxName(widget());
        QString s = t == QAccessible::Value ? shown() : QString();
        if (s.isEmpty()) s = QAccessibleWidget::text(t);
        if (s.isEmpty() && t == QAccessible::Description) s = placeholder();
        return s;
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value)
            takeText(text);
        else
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.selectableText = true;
        if (!takesText()) s.readOnly = true;
        return s;
    }

    // Offsets, counts, the cursor and selections in characters, as tools count them.
    QString text(int start, int end) const override { return znakyOdDo(shown(), start, end); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType b, int* start, int* end) const override {
        return kus(shown(), kurzor(offset), b, -1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType b, int* start, int* end) const override {
        return kus(shown(), kurzor(offset), b, 1, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType b, int* start, int* end) const override {
        return kus(shown(), kurzor(offset), b, 0, start, end);
    }
    int characterCount() const override { return znaku(shown()); }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return QString();
    }

    // Edits: the control's text with the change, taken whole by the control's rule.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        if (!takesText()) return;
        QString t = plain();
        const int n = znaku(t);
        start = std::clamp(start, 0, n);
        end = std::clamp(end, start, n);
        const int a = naJednotky(t, start);
        t.replace(a, naJednotky(t, end) - a, text);
        takeText(t);
    }

    // Whether the user could edit the control now.
    virtual bool takesText() const { return widget()->isEnabled(); }
    // Puts a whole new text in by the control's rule; false when it took none.
    bool takeText(const QString& t) { return takesText() && take(t); }

protected:
    // What a tool reads (a hidden text shows as its mask), and the text edits apply to.
    virtual QString shown() const = 0;
    virtual QString plain() const { return shown(); }
    virtual bool take(const QString& t) = 0;
    virtual QString placeholder() const { return QString(); }
    virtual int cursor() const = 0;
    int kurzor(int offset) const { return offset == -2 ? cursor() : offset; }
};

// Any one-line edit: read and edited as Qt's own, with the boundaries above and the guard.
class LineEditInterface : public TextBoxInterface {
public:
    explicit LineEditInterface(QLineEdit* w) : TextBoxInterface(w, QAccessible::EditableText) {}

    bool takesText() const override { return TextBoxInterface::takesText() && !edit()->isReadOnly(); }

    // Selection and cursor: the line edit's own.
    void selection(int i, int* start, int* end) const override {
        *start = *end = 0;
        if (i != 0 || !edit()->hasSelectedText()) return;
        const QString t = shown();
        *start = naZnaky(t, edit()->selectionStart());
        *end = naZnaky(t, edit()->selectionEnd());
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int i) override {
        if (i == 0) edit()->deselect();
    }
    void setSelection(int i, int start, int end) override {
        if (i != 0) return;
        const QString t = shown();
        const int a = naJednotky(t, std::max(0, start));
        edit()->setSelection(a, naJednotky(t, std::max(0, end)) - a);
    }
    int cursorPosition() const override { return cursor(); }
    void setCursorPosition(int p) override { edit()->setCursorPosition(naJednotky(shown(), std::max(0, p))); }

    QRect characterRect(int offset) const override {
        const QString t = shown();
        if (offset < 0 || offset >= znaku(t)) return QRect();
        const auto [j, delka] = znak(t, offset);
        // From where the cursor is drawn (the edit scrolls a long text) to the character.
        const QFontMetrics fm(edit()->font());
        const QRect kurzorJe = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = kurzorJe.center().x() + fm.horizontalAdvance(t.left(j)) -
                      fm.horizontalAdvance(t.left(edit()->cursorPosition()));
        const int w = fm.horizontalAdvance(t.mid(j, delka));
        if (w == 0) return QRect();
        const QRect r(x, kurzorJe.center().y() - fm.height() / 2, w, fm.height());
        return QRect(edit()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& p) const override {
        return naZnaky(shown(), edit()->cursorPositionAt(edit()->mapFromGlobal(p)));
    }
    void scrollToSubstring(int start, int end) override {
        setCursorPosition(end);
        setCursorPosition(start);
    }

protected:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
    QString shown() const override {
        switch (edit()->echoMode()) {
        case QLineEdit::Normal: return edit()->text();
        case QLineEdit::NoEcho: return QString();
        default: return edit()->displayText();
        }
    }
    QString plain() const override { return edit()->text(); }
    QString placeholder() const override { return edit()->placeholderText(); }
    int cursor() const override { return naZnaky(shown(), edit()->cursorPosition()); }
    // As the edit takes a text typed whole: what its validator refuses, or a text longer
    // than it holds (in characters), it does not take.
    bool take(const QString& t) override {
        if (edit()->maxLength() < int(t.toUcs4().size())) return false;
        QString s = t;
        int pos = int(s.size());
        if (const QValidator* v = edit()->validator(); v && v->validate(s, pos) == QValidator::Invalid) return false;
        edit()->setText(s);
        return true;
    }
};

// The number box: a tool's edit (set, insert, delete, replace, a value) reaches the box as
// a whole text from outside, which its rule judges as it judges typed text. Qt's own
// line-edit interface would put it in as the program's setText, which a disabled box takes
// and which holds an emptied box empty. Its value, limits and step read as a spin box's.
class NumberBoxInterface : public LineEditInterface, public QAccessibleValueInterface {
public:
    explicit NumberBoxInterface(TFloatSpinEdit* w) : LineEditInterface(w) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return LineEditInterface::interface_cast(t);
    }
    // Moved by its arrows only, the box takes no text either.
    bool takesText() const override { return LineEditInterface::takesText() && box()->EditorEnabled; }

    QVariant currentValue() const override { return box()->Value(); }
    void setCurrentValue(const QVariant& v) override {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || !std::isfinite(d)) return;
        // The shortest decimal that reads back as the value: 2.55 is "2,55", which the box
        // rounds as it rounds those typed digits (never 2.54999… from the binary value).
        // Written out without an exponent, which no one types into the box: 1e-7 is
        // "0,0000001" and 1e300 its 301 digits, which the box's decimals and limits then judge.
        QLocale l;
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        takeText(l.toString(d, 'f', QLocale::FloatingPointShortest));
    }
    QVariant maximumValue() const override { return limited() ? QVariant(box()->MaxValue) : QVariant(); }
    QVariant minimumValue() const override { return limited() ? QVariant(box()->MinValue) : QVariant(); }
    QVariant minimumStepSize() const override { return box()->Increment; }

protected:
    bool take(const QString& t) override { return box()->takeOutsideText(t); }

private:
    TFloatSpinEdit* box() const { return static_cast<TFloatSpinEdit*>(widget()); }
    bool limited() const { return box()->MaxValue != box()->MinValue; }
};

// A memo: the same, over its whole plain text.
class MemoInterface : public TextBoxInterface {
public:
    explicit MemoInterface(QPlainTextEdit* w) : TextBoxInterface(w, QAccessible::EditableText) {}

    bool takesText() const override { return TextBoxInterface::takesText() && !memo()->isReadOnly(); }
    QAccessible::State state() const override {
        QAccessible::State s = TextBoxInterface::state();
        s.multiLine = true;
        return s;
    }

    void selection(int i, int* start, int* end) const override {
        *start = *end = 0;
        const QTextCursor c = memo()->textCursor();
        if (i != 0 || !c.hasSelection()) return;
        const QString t = shown();
        *start = naZnaky(t, c.selectionStart());
        *end = naZnaky(t, c.selectionEnd());
    }
    int selectionCount() const override { return memo()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int i) override {
        if (i != 0) return;
        QTextCursor c = memo()->textCursor();
        c.clearSelection();
        memo()->setTextCursor(c);
    }
    void setSelection(int i, int start, int end) override {
        if (i != 0) return;
        QTextCursor c = memo()->textCursor();
        c.setPosition(misto(start));
        c.setPosition(misto(end), QTextCursor::KeepAnchor);
        memo()->setTextCursor(c);
    }
    int cursorPosition() const override { return cursor(); }
    void setCursorPosition(int p) override {
        QTextCursor c = memo()->textCursor();
        c.setPosition(misto(p));
        memo()->setTextCursor(c);
    }
    QRect characterRect(int offset) const override {
        const QString t = shown();
        if (offset < 0 || offset >= znaku(t)) return QRect();
        const auto [j, delka] = znak(t, offset);
        QTextCursor c(memo()->document());
        c.setPosition(j);
        const QRect a = memo()->cursorRect(c);
        c.setPosition(j + delka);
        const QRect b = memo()->cursorRect(c);
        const QRect r(a.topLeft(), QSize(std::max(1, b.left() - a.left()), a.height()));
        return QRect(memo()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& p) const override {
        return naZnaky(shown(), memo()->cursorForPosition(memo()->viewport()->mapFromGlobal(p)).position());
    }
    void scrollToSubstring(int start, int) override {
        QTextCursor c(memo()->document());
        c.setPosition(misto(start));
        memo()->setTextCursor(c);
        memo()->ensureCursorVisible();
    }

protected:
    QPlainTextEdit* memo() const { return static_cast<QPlainTextEdit*>(widget()); }
    QString shown() const override { return memo()->toPlainText(); }
    QString placeholder() const override { return memo()->placeholderText(); }
    int cursor() const override { return naZnaky(shown(), memo()->textCursor().position()); }
    bool take(const QString& t) override {
        memo()->setPlainText(t);
        return true;
    }
    // Character `p` as a place in the document.
    int misto(int p) const {
        const QString t = shown();
        return naJednotky(t, std::clamp(p, 0, znaku(t)));
    }
};

// A spin box of Qt's (the date box): what Qt's own gives a spin box (its text as the value;
// the value, limits and step as the box has them; the text, its cursor, selections and
// character places through the line edit inside), read and edited through the line edit's
// interface of ours, so in characters and only while the user could type (enabled and not
// read-only).
class SpinBoxInterface : public QAccessibleWidget,
                         public QAccessibleValueInterface,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface {
public:
    explicit SpinBoxInterface(QAbstractSpinBox* w) : QAccessibleWidget(w, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return boxName(spin());
        QString s = t == QAccessible::Value ? spin()->text() : QString();
        return s.isEmpty() ? QAccessibleWidget::text(t) : s;
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) return QAccessibleWidget::setText(t, text);
        if (TextBoxInterface* i = radek()) i->takeText(text);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        if (!bere()) s.readOnly = true;
        return s;
    }

    // The value as the box holds it (a box without a number, as the date box, has none).
    QVariant currentValue() const override { return spin()->property("value"); }
    void setCurrentValue(const QVariant& v) override {
        if (bere() && spin()->metaObject()->indexOfProperty("value") >= 0) spin()->setProperty("value", v);
    }
    QVariant maximumValue() const override { return spin()->property("maximum"); }
    QVariant minimumValue() const override { return spin()->property("minimum"); }
    QVariant minimumStepSize() const override { return spin()->property("singleStep"); }

    // The text: the line edit's.
    void selection(int i, int* start, int* end) const override {
        *start = *end = 0;
        if (auto* t = text_()) t->selection(i, start, end);
    }
    int selectionCount() const override { return text_() ? text_()->selectionCount() : 0; }
    void addSelection(int start, int end) override {
        if (auto* t = text_()) t->addSelection(start, end);
    }
    void removeSelection(int i) override {
        if (auto* t = text_()) t->removeSelection(i);
    }
    void setSelection(int i, int start, int end) override {
        if (auto* t = text_()) t->setSelection(i, start, end);
    }
    int cursorPosition() const override { return text_() ? text_()->cursorPosition() : 0; }
    void setCursorPosition(int p) override {
        if (auto* t = text_()) t->setCursorPosition(p);
    }
    QString text(int start, int end) const override { return text_() ? text_()->text(start, end) : QString(); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType b, int* start, int* end) const override {
        *start = *end = -1;
        return text_() ? text_()->textBeforeOffset(offset, b, start, end) : QString();
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType b, int* start, int* end) const override {
        *start = *end = -1;
        return text_() ? text_()->textAfterOffset(offset, b, start, end) : QString();
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType b, int* start, int* end) const override {
        *start = *end = -1;
        return text_() ? text_()->textAtOffset(offset, b, start, end) : QString();
    }
    int characterCount() const override { return text_() ? text_()->characterCount() : 0; }
    QRect characterRect(int offset) const override { return text_() ? text_()->characterRect(offset) : QRect(); }
    int offsetAtPoint(const QPoint& p) const override { return text_() ? text_()->offsetAtPoint(p) : -1; }
    void scrollToSubstring(int start, int end) override {
        if (auto* t = text_()) t->scrollToSubstring(start, end);
    }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return text_() ? text_()->attributes(offset, start, end) : QString();
    }

    // Edits: the line edit's, with its guard.
    void deleteText(int start, int end) override {
        if (TextBoxInterface* i = radek()) i->deleteText(start, end);
    }
    void insertText(int offset, const QString& text) override {
        if (TextBoxInterface* i = radek()) i->insertText(offset, text);
    }
    void replaceText(int start, int end, const QString& text) override {
        if (TextBoxInterface* i = radek()) i->replaceText(start, end, text);
    }

private:
    QAbstractSpinBox* spin() const { return static_cast<QAbstractSpinBox*>(widget()); }
    bool bere() const { return spin()->isEnabled() && !spin()->isReadOnly(); }
    TextBoxInterface* radek() const {
        QLineEdit* e = spin()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        return e ? dynamic_cast<TextBoxInterface*>(QAccessible::queryAccessibleInterface(e)) : nullptr;
    }
    QAccessibleTextInterface* text_() const {
        TextBoxInterface* i = radek();
        return i ? static_cast<QAccessibleTextInterface*>(i) : nullptr;
    }
};

// A list to choose from, as Qt's own interface gives it on this desktop: named by the item it
// shows (by its text, for a list that takes typed text), tied to its label by the label
// relation (the label to it by the labelled relation), its item list and, for a list that
// takes typed text, its line edit as its children. A name the program gave the list that its
// label does not say is its description. A tool's text chooses the item of that text, or goes
// into the text of a list that takes typed text, while the list is enabled.
class ComboInterface : public QAccessibleWidget {
public:
    explicit ComboInterface(QComboBox* w) : QAccessibleWidget(w, QAccessible::ComboBox) {}

    int childCount() const override { return 1 + (combo()->lineEdit() ? 1 : 0); }
    QAccessibleInterface* child(int i) const override {
        if (i == 0) return QAccessible::queryAccessibleInterface(combo()->view());
        if (i == 1 && combo()->lineEdit()) return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        if (!c) return -1;
        if (c->object() == combo()->view()) return 0;
        if (combo()->lineEdit() && c->object() == combo()->lineEdit()) return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QLineEdit* e = combo()->lineEdit();
        if (e && e->isVisible() && QRect(e->mapToGlobal(QPoint(0, 0)), e->size()).contains(x, y)) return child(1);
        return nullptr;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name || t == QAccessible::Value) {
            const QString s = combo()->lineEdit() ? combo()->lineEdit()->text() : combo()->currentText();
            if (!s.isEmpty() || t == QAccessible::Value) return s;
            // Nothing shown: what names the list, as Qt's falls back to its label.
            return boxName(combo());
        }
        if (t == QAccessible::Description) {
            const QString d = QAccessibleWidget::text(t);
            if (!d.isEmpty()) return d;
            // What tells the list apart where its label alone does not: the program's own
            // name, or the label's caption with the words around it.
            const QString n = boxName(combo());
            const QLabel* l = labelFor(combo());
            return l && caption(l) == n ? QString() : n;
        }
        return QAccessibleWidget::text(t);
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
        auto r = QAccessibleWidget::relations(match);
        if (!(match & QAccessible::Label)) return r;
        if (QLabel* l = labelFor(combo())) {
            QAccessibleInterface* li = QAccessible::queryAccessibleInterface(l);
            const bool uz = std::any_of(r.cbegin(), r.cend(), [li](const auto& p) {
                return p.first == li && (p.second & QAccessible::Label);
            });
            if (li && !uz) r.append({li, QAccessible::Label});
        }
        return r;
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) return QAccessibleWidget::setText(t, text);
        if (!combo()->isEnabled() || isListReadOnly(combo())) return;
        if (combo()->isEditable()) {
            if (auto* i = dynamic_cast<TextBoxInterface*>(QAccessible::queryAccessibleInterface(combo()->lineEdit())))
                i->takeText(text);
        } else if (const int k = combo()->findText(text, Qt::MatchExactly); k >= 0) {
            combo()->setCurrentIndex(k);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = combo()->view() && combo()->view()->isVisible();
        s.editable = combo()->isEditable();
        if (!combo()->isEnabled() || isListReadOnly(combo())) s.readOnly = true;
        return s;
    }

    QStringList actionNames() const override {
        // A read-only list offers nothing to choose.
        if (isListReadOnly(combo())) return {};
        return {showMenuAction(), pressAction()};
    }
    void doAction(const QString& a) override {
        if (!combo()->isEnabled() || isListReadOnly(combo())) return;
        if (a == showMenuAction() || a == pressAction()) {
            if (combo()->view() && combo()->view()->isVisible())
                combo()->hidePopup();
            else
                combo()->showPopup();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

// The children of a grid are numbered as Qt's item views number them in their events: the
// corner first, then the header of each column of the model, then each row as its header and
// its cells, every column of the model counted (also one the grid hides).
int gridChildIndex(const QTableView* v, int row, int column) {
    return (row + 1) * (v->model()->columnCount(v->rootIndex()) + 1) + column + 1;
}

// A header of a grid's column or row, or the corner where they meet, as Qt's own table gives them.
class HeaderCellInterface : public QAccessibleInterface {
public:
    HeaderCellInterface(QTableView* v, int i, Qt::Orientation o, bool roh) : v_(v), i_(i), o_(o), roh_(roh) {}

    bool isValid() const override {
        if (!v_ || !v_->model()) return false;
        if (roh_) return true;
        return i_ < (o_ == Qt::Horizontal ? v_->model()->columnCount(v_->rootIndex()) : v_->model()->rowCount(v_->rootIndex()));
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return v_ ? v_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(v_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (roh_ || !isValid() || skryty()) return QString();
        QAbstractItemModel* m = v_->model();
        if (t == QAccessible::Name) {
            const QString s = m->headerData(i_, o_, Qt::AccessibleTextRole).toString();
            return s.isEmpty() ? m->headerData(i_, o_, Qt::DisplayRole).toString() : s;
        }
        if (t == QAccessible::Description) return m->headerData(i_, o_, Qt::AccessibleDescriptionRole).toString();
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!v_) return QRect();
        QHeaderView* h = header();
        if (roh_) {
            QHeaderView* hh = v_->horizontalHeader();
            QHeaderView* vh = v_->verticalHeader();
            return QRect(vh->mapToGlobal(QPoint(0, -hh->height())), QSize(vh->width(), hh->height()));
        }
        const QPoint z = h->mapToGlobal(QPoint(0, 0));
        const int pos = h->sectionViewportPosition(i_), size = h->sectionSize(i_);
        return o_ == Qt::Horizontal ? QRect(z.x() + pos, z.y(), size, h->height()) : QRect(z.x(), z.y() + pos, h->width(), size);
    }
    QAccessible::Role role() const override {
        return roh_ ? QAccessible::Pane : o_ == Qt::Horizontal ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!v_) return s;
        QHeaderView* h = header();
        s.invisible = !h->testAttribute(Qt::WA_WState_Visible) || (!roh_ && h->isSectionHidden(i_));
        s.disabled = !h->isEnabled();
        return s;
    }

private:
    QHeaderView* header() const { return o_ == Qt::Horizontal ? v_->horizontalHeader() : v_->verticalHeader(); }
    // The header of a column the grid hides says nothing of it.
    bool skryty() const { return o_ == Qt::Horizontal && v_->isColumnHidden(i_); }
    QPointer<QTableView> v_;
    int i_;
    Qt::Orientation o_;
    bool roh_;
};

class GridInterface;

// One cell of a grid, as Qt's own table gives it (its text as its name, its row, column and
// headers, a toggle of its selection), with its text readable as text and its value; a tool's
// text reaches it only as the user's would, through the cell's own editor (its number box,
// list or line edit and their rule) and only while the grid lets the user edit that cell.
class CellInterface : public QAccessibleInterface,
                      public QAccessibleTableCellInterface,
                      public QAccessibleActionInterface,
                      public QAccessibleTextInterface {
public:
    CellInterface(QTableView* v, int r, int c) : v_(v), r_(r), c_(c) {}

    bool isValid() const override {
        return v_ && v_->model() && r_ < v_->model()->rowCount(v_->rootIndex()) &&
               c_ < v_->model()->columnCount(v_->rootIndex());
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return v_ ? v_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(v_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
        if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return nullptr;
    }

    QString text(QAccessible::Text t) const override {
        if (!isValid() || skryta()) return QString();
        if (t == QAccessible::Name) {
            const QString s = index().data(Qt::AccessibleTextRole).toString();
            return s.isEmpty() ? shown() : s;
        }
        if (t == QAccessible::Value) return shown();
        if (t == QAccessible::Description) return index().data(Qt::AccessibleDescriptionRole).toString();
        return QString();
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Name || t == QAccessible::Value) take(text);
    }
    QRect rect() const override {
        if (!isValid()) return QRect();
        const QRect r = v_->visualRect(index());
        return QRect(v_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        const QModelIndex i = index();
        const QRect r = rect();
        if (r.isEmpty() || !QRect(v_->mapToGlobal(QPoint(0, 0)), v_->size()).intersects(r) || !v_->isVisible() ||
            v_->isRowHidden(r_) || v_->isColumnHidden(c_))
            s.invisible = true;
        if (v_->selectionModel()) {
            s.selected = v_->selectionModel()->isSelected(i);
            s.focused = v_->selectionModel()->currentIndex() == i;
        }
        if (i.data(Qt::CheckStateRole).toInt() == Qt::Checked) s.checked = true;
        if (i.flags() & Qt::ItemIsSelectable) {
            s.selectable = true;
            s.focusable = true;
            s.multiSelectable = v_->selectionMode() == QAbstractItemView::MultiSelection;
            s.extSelectable = v_->selectionMode() == QAbstractItemView::ExtendedSelection;
        }
        if (!v_->isEnabled()) s.disabled = true;
        if (editable())
            s.editable = true;
        else
            s.readOnly = true;
        return s;
    }

    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override { return r_; }
    bool isSelected() const override {
        return isValid() && v_->selectionModel() && v_->selectionModel()->isSelected(index());
    }
    QAccessibleInterface* table() const override { return parent(); }

    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& a) override {
        if (a != toggleAction() || !isValid() || !v_->isEnabled() || !v_->selectionModel() ||
            v_->selectionMode() == QAbstractItemView::NoSelection)
            return;
        const auto radky = v_->selectionBehavior() == QAbstractItemView::SelectRows ? QItemSelectionModel::Rows
                           : v_->selectionBehavior() == QAbstractItemView::SelectColumns ? QItemSelectionModel::Columns
                                                                                         : QItemSelectionModel::NoUpdate;
        if (!isSelected()) {
            const auto jen = v_->selectionMode() == QAbstractItemView::SingleSelection ? QItemSelectionModel::ClearAndSelect
                                                                                       : QItemSelectionModel::Select;
            v_->selectionModel()->select(index(), jen | radky);
        } else if (v_->selectionMode() == QAbstractItemView::MultiSelection ||
                   v_->selectionMode() == QAbstractItemView::ExtendedSelection) {
            v_->selectionModel()->select(index(), QItemSelectionModel::Deselect | radky);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // The cell's text, read only.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // Offsets and counts in characters, as in every other text of ours.
    QString text(int start, int end) const override { return znakyOdDo(shown(), start, end); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType b, int* start, int* end) const override {
        return kus(shown(), offset, b, -1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType b, int* start, int* end) const override {
        return kus(shown(), offset, b, 1, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType b, int* start, int* end) const override {
        return kus(shown(), offset, b, 0, start, end);
    }
    int characterCount() const override { return znaku(shown()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return QString();
    }

    // Whether the user could edit the cell now.
    // A cell the user edits by its grid's editor: one the grid opens by its keys, or where the
    // grid leaves that to Qt, by Qt's triggers and the cell's flags.
    bool editable() const {
        if (!isValid() || !v_->isEnabled() || v_->isRowHidden(r_) || v_->isColumnHidden(c_) ||
            !(index().flags() & Qt::ItemIsEnabled))
            return false;
        switch (cellEditing(v_, r_, c_)) {
            case CellEditing::ReadOnly: return false;
            case CellEditing::WindowBox:
            case CellEditing::ItemDelegate: return true;
            case CellEditing::NotTold: break;
        }
        return v_->editTriggers() != QAbstractItemView::NoEditTriggers && (index().flags() & Qt::ItemIsEditable);
    }
private:
    QModelIndex index() const { return v_->model()->index(r_, c_, v_->rootIndex()); }
    // A cell of a column the grid hides says nothing of it.
    bool skryta() const { return v_->isColumnHidden(c_); }
    QString shown() const { return isValid() && !skryta() ? index().data(Qt::DisplayRole).toString() : QString(); }
    GridInterface* grid() const;
    // The cell's editor, made as an edit would make it, takes the text and writes the cell.
    bool take(const QString& text) {
        // A box the window lays over the cell stores the value itself: the item delegate
        // would write the cell's text only.
        if (!editable() || cellEditing(v_, r_, c_) == CellEditing::WindowBox) return false;
        const QModelIndex i = index();
        QAbstractItemDelegate* d = v_->itemDelegateForIndex(i);
        if (!d) return false;
        QStyleOptionViewItem o;
        o.rect = v_->visualRect(i);
        std::unique_ptr<QWidget> e(d->createEditor(v_->viewport(), o, i));
        if (!e) return false;
        e->hide();
        d->setEditorData(e.get(), i);
        bool vzal = false;
        QLineEdit* radek = qobject_cast<QLineEdit*>(e.get());
        if (auto* cb = qobject_cast<QComboBox*>(e.get())) {
            if (cb->isEditable()) {
                radek = cb->lineEdit();
            } else if (const int k = cb->findText(text, Qt::MatchExactly); k >= 0) {
                cb->setCurrentIndex(k);
                vzal = true;
            }
        } else if (auto* sb = qobject_cast<QAbstractSpinBox*>(e.get())) {
            radek = sb->findChild<QLineEdit*>();
        }
        if (radek)
            if (auto* a = dynamic_cast<TextBoxInterface*>(QAccessible::queryAccessibleInterface(radek)))
                vzal = a->takeText(text);
        if (vzal) d->setModelData(e.get(), v_->model(), i);
        return vzal;
    }

    QPointer<QTableView> v_;
    int r_, c_;
};

// A grid: its children numbered as Qt's own table numbers them (so that the cell an event of
// the view names is the cell the user is on), and the table's questions, which know only the
// columns the grid shows: a column it hides (an internal key, a colour kept for the program)
// is no column for the tools. Its cells and header are still children at their own indices,
// each its own object, invisible and without a text: a tool walking the children meets every
// child once, at the index it says it has, and reads nothing of the hidden column.
// Edits go through each cell.
class GridInterface : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridInterface(QTableView* v) : QAccessibleWidget(v, QAccessible::Table) {}
    ~GridInterface() override {
        for (QAccessible::Id id : std::as_const(deti_)) QAccessible::deleteAccessibleInterface(id);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    int childCount() const override {
        return model() ? (model()->rowCount(view()->rootIndex()) + 1) * (modelColumns() + 1) : 0;
    }
    QAccessibleInterface* child(int i) const override {
        if (i < 0 || i >= childCount()) return nullptr;
        return dite(i / (modelColumns() + 1) - 1, i % (modelColumns() + 1) - 1);
    }
    int indexOfChild(const QAccessibleInterface* i) const override {
        if (!i || !model()) return -1;
        const auto k = klice_.constFind(QAccessible::uniqueId(const_cast<QAccessibleInterface*>(i)));
        if (k == klice_.constEnd() || !i->isValid()) return -1;
        const int r = int(qint32(quint32(k.value() >> 32))), c = int(qint32(quint32(k.value())));
        return gridChildIndex(view(), r, c);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint g(x, y);
        const QPoint p = view()->viewport()->mapFromGlobal(g);
        if (view()->viewport()->rect().contains(p)) {
            const QModelIndex i = view()->indexAt(p);
            return i.isValid() ? dite(i.row(), i.column()) : nullptr;
        }
        QHeaderView* h = view()->horizontalHeader();
        if (h->isVisible() && h->rect().contains(h->mapFromGlobal(g))) {
            const int c = h->logicalIndexAt(h->mapFromGlobal(g));
            return c >= 0 ? dite(-1, c) : nullptr;
        }
        QHeaderView* vh = view()->verticalHeader();
        if (vh->isVisible() && vh->rect().contains(vh->mapFromGlobal(g))) {
            const int r = vh->logicalIndexAt(vh->mapFromGlobal(g));
            return r >= 0 ? dite(r, -1) : nullptr;
        }
        return nullptr;
    }

    QAccessibleInterface* cellAt(int row, int column) const override {
        const int c = modelColumn(column);
        if (row < 0 || c < 0 || row >= rowCount()) return nullptr;
        return dite(row, c);
    }
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int column) const override {
        const int c = modelColumn(column);
        return c >= 0 ? model()->headerData(c, Qt::Horizontal).toString() : QString();
    }
    QString rowDescription(int row) const override {
        return model() ? model()->headerData(row, Qt::Vertical).toString() : QString();
    }
    int columnCount() const override { return int(shownColumns().size()); }
    int rowCount() const override { return model() ? model()->rowCount(view()->rootIndex()) : 0; }
    int selectedCellCount() const override { return int(selectedCells().size()); }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> l;
        if (auto* s = view()->selectionModel())
            for (const QModelIndex& i : s->selectedIndexes())
                if (!view()->isColumnHidden(i.column())) l << dite(i.row(), i.column());
        return l;
    }
    QList<int> selectedColumns() const override {
        QList<int> l;
        if (auto* s = view()->selectionModel())
            for (const QModelIndex& i : s->selectedColumns())
                if (const int c = tableColumn(i.column()); c >= 0) l << c;
        return l;
    }
    QList<int> selectedRows() const override {
        QList<int> l;
        if (auto* s = view()->selectionModel())
            for (const QModelIndex& i : s->selectedRows()) l << i.row();
        return l;
    }
    bool isColumnSelected(int column) const override { return selectedColumns().contains(column); }
    bool isRowSelected(int row) const override { return selectedRows().contains(row); }
    bool selectRow(int row) override {
        if (!view()->isEnabled() || row < 0 || row >= rowCount() || view()->selectionBehavior() == QAbstractItemView::SelectColumns ||
            view()->selectionMode() == QAbstractItemView::NoSelection)
            return false;
        view()->selectRow(row);
        return true;
    }
    bool selectColumn(int column) override {
        const int c = modelColumn(column);
        if (!view()->isEnabled() || c < 0 || view()->selectionBehavior() == QAbstractItemView::SelectRows ||
            view()->selectionMode() == QAbstractItemView::NoSelection)
            return false;
        view()->selectColumn(c);
        return true;
    }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {
        // Children are found by row and column: those beyond the table now answer as invalid.
    }

    // The column of the table for column `c` of the model (-1 for one the grid hides), and back.
    int tableColumn(int c) const { return int(shownColumns().indexOf(c)); }
    int modelColumn(int column) const {
        const QList<int> s = shownColumns();
        return column >= 0 && column < s.size() ? s[column] : -1;
    }
    // The child at row `r` and column `c` of the model, -1 standing for the header row or column.
    QAccessibleInterface* dite(int r, int c) const {
        const quint64 k = (quint64(quint32(r)) << 32) | quint32(c);
        if (const QAccessible::Id id = deti_.value(k))
            if (QAccessibleInterface* a = QAccessible::accessibleInterface(id)) return a;
        QAccessibleInterface* a = nullptr;
        if (r < 0 && c < 0)
            a = new HeaderCellInterface(view(), 0, Qt::Horizontal, true);
        else if (r < 0)
            a = new HeaderCellInterface(view(), c, Qt::Horizontal, false);
        else if (c < 0)
            a = new HeaderCellInterface(view(), r, Qt::Vertical, false);
        else
            a = new CellInterface(view(), r, c);
        const QAccessible::Id id = QAccessible::registerAccessibleInterface(a);
        deti_.insert(k, id);
        klice_.insert(id, k);
        return a;
    }

private:
    QTableView* view() const { return static_cast<QTableView*>(widget()); }
    QAbstractItemModel* model() const { return view()->model(); }
    int modelColumns() const { return model() ? model()->columnCount(view()->rootIndex()) : 0; }
    QList<int> shownColumns() const {
        QList<int> l;
        for (int c = 0; c < modelColumns(); ++c)
            if (!view()->isColumnHidden(c)) l << c;
        return l;
    }
    mutable QHash<quint64, QAccessible::Id> deti_;
    mutable QHash<QAccessible::Id, quint64> klice_;
};

// A control pressed by a tool as by the user's key: a button of what it shows.
class PressInterface : public QAccessibleWidget {
public:
    explicit PressInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}
    QString text(QAccessible::Text t) const override {
        if ((t == QAccessible::Name || t == QAccessible::Value) && widget()->accessibleName().isEmpty())
            if (auto* l = qobject_cast<QLabel*>(widget())) {
                // A field with a caption before it (a key field) is named by the caption, and
                // what it shows (the key) is its value; one without (a colour field) is named
                // by what it shows.
                const QString ukazano = bezZnacky(l->text()).trimmed();
                if (QLabel* p = popisek()) return t == QAccessible::Name ? caption(p).trimmed() : ukazano;
                if (t == QAccessible::Name) return ukazano;
            }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        QStringList a = QAccessibleWidget::actionNames();
        a.prepend(pressAction());
        return a;
    }
    void doAction(const QString& a) override {
        if (a != pressAction()) return QAccessibleWidget::doAction(a);
        if (!widget()->isEnabled()) return;
        QPointer<QWidget> w = widget();
        QTimer::singleShot(0, w, [w] {
            if (w && w->isEnabled())
                if (auto* p = dynamic_cast<PressableControl*>(w.data())) p->press();
        });
    }
    QStringList keyBindingsForAction(const QString& a) const override {
        if (a == pressAction()) return {QStringLiteral("Space"), QStringLiteral("Return")};
        return QAccessibleWidget::keyBindingsForAction(a);
    }

private:
    QLabel* popisek() const {
        if (QWidget* r = widget()->parentWidget())
            for (QLabel* p : r->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                if (p->buddy() == widget()) return p;
        return nullptr;
    }
};

GridInterface* CellInterface::grid() const { return dynamic_cast<GridInterface*>(parent()); }
int CellInterface::columnIndex() const {
    GridInterface* g = grid();
    return g ? g->tableColumn(c_) : -1;
}
QList<QAccessibleInterface*> CellInterface::columnHeaderCells() const {
    GridInterface* g = grid();
    if (!g || !isValid()) return {};
    return {g->dite(-1, c_)};
}
QList<QAccessibleInterface*> CellInterface::rowHeaderCells() const {
    GridInterface* g = grid();
    if (!g || !isValid()) return {};
    return {g->dite(r_, -1)};
}

std::function<void(QWidget*, int)>& posluchac() {
    static std::function<void(QWidget*, int)> p;
    return p;
}

QAccessibleInterface* tovarna(const QString&, QObject* o) {
    if (auto* box = qobject_cast<TFloatSpinEdit*>(o)) return new NumberBoxInterface(box);
    if (auto* e = qobject_cast<QLineEdit*>(o)) return new LineEditInterface(e);
    if (auto* m = qobject_cast<QPlainTextEdit*>(o)) return new MemoInterface(m);
    if (auto* sb = qobject_cast<QAbstractSpinBox*>(o)) return new SpinBoxInterface(sb);
    if (auto* v = qobject_cast<QTableView*>(o)) return new GridInterface(v);
    if (auto* c = qobject_cast<QComboBox*>(o)) return new ComboInterface(c);
    auto* w = qobject_cast<QWidget*>(o);
    if (w && dynamic_cast<PressableControl*>(w)) return new PressInterface(w);
    return painted(w) ? new PaintedWidgetInterface(w) : nullptr;
}

}  // namespace

void installAccessibility() {
    static bool hotovo = false;
    if (hotovo) return;
    hotovo = true;
    useProgramInterfaces(true);
    if (qApp) qApp->installEventFilter(new LabelTies(qApp));
}

QAccessible::InterfaceFactory accessibilityFactory() { return tovarna; }

void useProgramInterfaces(bool on) {
    QAccessible::removeFactory(tovarna);
    if (on) QAccessible::installFactory(tovarna);
}

void paintedTextChanged(QWidget* w, int i) {
    if (!w) return;
    if (posluchac()) posluchac()(w, i);
    if (!QAccessible::isActive()) return;
    QAccessibleEvent e(w, QAccessible::NameChanged);
    e.setChild(i);
    QAccessible::updateAccessibility(&e);
}

void setPaintedTextListener(std::function<void(QWidget*, int)> listener) { posluchac() = std::move(listener); }
