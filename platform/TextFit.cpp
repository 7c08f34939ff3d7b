/*
 * Works out how many pixels wide widgets must be to show their texts whole, then resizes them and
 * pushes their neighbours right. The measuring functions change nothing; they take the space
 * around the text from the widget's present size or the style and add the widest text. The grow
 * functions only widen, and move siblings on the same rows by one common amount. For a table, the
 * columns have to be grown before the table itself, since its width is summed from them. fitRows
 * instead lays out all visible children of a parent, from left to right.
 */
#include "TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

namespace {

// Width of the widest text, 0 for an empty list. A text with line breaks counts as wide as its
// longest line, and with Qt::TextShowMnemonic the ampersand that marks a shortcut takes no width.
int nejsirsi(const QFontMetrics& fm, const QStringList& texty, int flags = 0) {
    int w = 0;
    for (const QString& t : texty) w = std::max(w, fm.size(flags, t).width());
    return w;
}

int proLabel(const QLabel* l, const QStringList& texty) {
    const QFontMetrics fm(l->font());
    // Only a label with a buddy treats an ampersand as a shortcut mark; in others it is drawn and
    // has to be measured.
    const int flags = l->buddy() ? int(Qt::TextShowMnemonic) : 0;
    // The frame, margins and indent around the text, as the label's own size hint has them.
    const int okraje = l->sizeHint().width() - fm.size(flags, l->text()).width();
    // The surroundings were taken from the label's own text, so they hold for other texts too: a
    // hint of 70 for a text of 60 leaves 10, and a text of 90 then needs 100.
    int w = nejsirsi(fm, texty.isEmpty() ? QStringList{l->text()} : texty, flags) + okraje;
    // A left-aligned text keeps a space clear of what follows it.
    if (!(QStyle::visualAlignment(l->layoutDirection(), l->alignment()) & (Qt::AlignRight | Qt::AlignHCenter)))
        w += int(QFontMetricsF(l->font()).horizontalAdvance(QLatin1Char(' ')));
    return w;
}

// Needed width is what the style keeps outside the contents, plus text, icon and margin. A button
// 80 wide with contents of 72, no icon, a text of 90 and a margin of 6 needs 80 - 72 + 96 = 104.
int proTlacitko(const QPushButton* b, const QStringList& texty) {
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    o.icon = b->icon();
    o.iconSize = b->iconSize();
    if (b->autoDefault()) o.features |= QStyleOptionButton::AutoDefaultButton;
    if (b->isFlat()) o.features |= QStyleOptionButton::Flat;
    QStyle* st = b->style();
    const int obsah = st->subElementRect(QStyle::SE_PushButtonContents, &o, b).width();
    const int ikona = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    // The text gets the style's button margin of air besides the frame.
    const int text = nejsirsi(b->fontMetrics(), texty.isEmpty() ? QStringList{b->text()} : texty,
                              Qt::TextShowMnemonic) + ikona + st->pixelMetric(QStyle::PM_ButtonMargin, &o, b);
    return b->width() - obsah + text;
}

// Everything in the present width that is not room for text is kept as it is. An editable box 100
// wide with a field of 78 has room for 74, so a text of 90 needs 26 + 90 = 116.
int proCombo(const QComboBox* c, const QStringList& texty) {
    QStyleOptionComboBox o;
    o.initFrom(c);
    o.editable = c->isEditable();
    o.frame = c->hasFrame();
    o.rect = QRect(0, 0, c->width(), c->height());
    const QRect pole = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
    // The edit field keeps two pixels each side of its text, the list one.
    const int misto = pole.width() - (c->isEditable() ? 4 : 2);
    // Without given texts the box is measured for its own items; with no items either, only the
    // surroundings remain.
    QStringList t = texty;
    if (t.isEmpty())
        for (int i = 0; i < c->count(); ++i) t << c->itemText(i);
    return c->width() - misto + nejsirsi(c->fontMetrics(), t);
}

int proSkupinu(const QGroupBox* g, const QStringList& texty) {
    // A group has one title, so only the first of the given texts counts. The 0 for an empty title
    // makes widthForText fall back to the present width.
    const QString titul = texty.isEmpty() ? g->title() : texty.value(0);
    if (titul.isEmpty()) return 0;
    QStyleOptionGroupBox o;
    o.initFrom(g);
    o.text = titul;
    o.lineWidth = 1;
    o.textAlignment = g->alignment();
    o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable()) o.subControls |= QStyle::SC_GroupBoxCheckBox;
    // The style places the title, so its offset and a check box before it are included. A title
    // spanning pixels 9 to 108 gives 109 + 9 = 118.
    const QRect r = g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
    // As far right of the title as left of it.
    return r.right() + 1 + std::max(0, r.left());
}

// An edit box shows its text inside its frame, the text margins and two pixels each side,
// and scrolls a text that leaves no pixel after it for the cursor.
int proEdit(const QLineEdit* e, const QStringList& texty) {
    QStyleOptionFrame o;
    o.initFrom(e);
    o.rect = e->rect();
    o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
    o.midLineWidth = 0;
    o.state |= QStyle::State_Sunken;
    if (e->isReadOnly()) o.state |= QStyle::State_ReadOnly;
    const QMargins m = e->textMargins();
    const int misto = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).width() - m.left() - m.right() - 4;
    // The last pixel is the cursor's. An edit 100 wide with contents of 96 and no text margins has
    // room for 92, so a text of 120 needs 8 + 120 + 1 = 129.
    return e->width() - misto + nejsirsi(QFontMetrics(e->font()), texty) + 1;
}

}  // namespace

// With no texts given, a widget is measured for the text it already has. A widget of a kind not
// handled here gets its present width back.
int widthForText(const QWidget* w, const QStringList& texty) {
    int potreba = 0;
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        // A picture has no text to measure, and a wrapped text can break into more lines, so such
        // labels keep their width.
        if (l->pixmap().isNull() && !l->wordWrap()) potreba = proLabel(l, texty);
    } else if (auto* b = qobject_cast<const QPushButton*>(w)) {
        potreba = proTlacitko(b, texty);
    } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w) ||
               qobject_cast<const QToolButton*>(w)) {
        const auto* a = static_cast<const QAbstractButton*>(w);
        // The size hint covers the indicator, icon and frame for the button's own text; given
        // texts only swap the text part. A hint of 90 with an own text of 60 and a widest given
        // text of 85 makes 115.
        potreba = a->sizeHint().width();
        if (!texty.isEmpty())
            potreba += nejsirsi(a->fontMetrics(), texty, Qt::TextShowMnemonic) -
                       a->fontMetrics().size(Qt::TextShowMnemonic, a->text()).width();
    } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
        potreba = proCombo(c, texty);
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        potreba = proSkupinu(g, texty);
    } else if (auto* e = qobject_cast<const QLineEdit*>(w); e && !texty.isEmpty()) {
        potreba = proEdit(e, texty);
    }
    // Never less than the present width, so callers can apply the result without narrowing
    // anything.
    return std::max(potreba, w->width());
}

// The bare need: unlike widthForText it is not raised to the present width, so it can be smaller
// than the edit is now.
int editWidthForText(const QLineEdit* e, const QStringList& texts) { return proEdit(e, texts); }

// The wider of the header's need and, with `cells`, that of the first `rows` rows; a negative
// `rows` means all of them. A missing model or a column out of range gives 0.
int columnWidthForText(const QTableView* v, int column, bool cells, int rows) {
    const QAbstractItemModel* m = v->model();
    if (!m || column < 0 || column >= m->columnCount()) return 0;
    const QHeaderView* h = v->horizontalHeader();
    QStyle* st = v->style();
    int potreba = 0;
    if (!h->isHidden()) {
        const QString t = m->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        if (!t.isEmpty()) {
            const QVariant f = m->headerData(column, Qt::Horizontal, Qt::FontRole);
            // The header paints its sections with its viewport's font.
            const QFontMetrics fm(f.isValid() ? f.value<QFont>() : h->viewport()->font());
            potreba = fm.size(0, t).width() + 2 * st->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        }
    }
    if (!cells) return potreba;
    // The style's focus margin plus one pixel on both sides, and one more for the grid line: a
    // margin of 2 with the grid shown gives 2 * 3 + 1 = 7.
    const int okraje = 2 * (st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1) + (v->showGrid() ? 1 : 0);
    const int radku = rows < 0 ? m->rowCount() : std::min(rows, m->rowCount());
    for (int r = 0; r < radku; ++r) {
        const QModelIndex i = m->index(r, column);
        const QString t = i.data(Qt::DisplayRole).toString();
        if (t.isEmpty()) continue;
        const QVariant f = i.data(Qt::FontRole);
        // A font the model sets for a cell, such as bold, changes the width, so metrics are made
        // per cell.
        const QFontMetrics fm(f.isValid() ? f.value<QFont>() : v->font());
        int dekorace = 0;
        if (!i.data(Qt::DecorationRole).isNull()) dekorace += v->iconSize().width() + 4;
        if (i.data(Qt::CheckStateRole).isValid()) dekorace += st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, v) + 4;
        potreba = std::max(potreba, fm.size(0, t).width() + okraje + dekorace);
    }
    return potreba;
}

namespace {

// Moves the children of `rodic` (but those in `krome`) that stand right of a rectangle
// of `obsazeno` on its row, all by the amount that clears each of them.
int posunVpravo(QWidget* rodic, const std::vector<QRect>& obsazeno, const QList<QWidget*>& krome) {
    // Movers are collected first and moved afterwards, because the amount is known only after all
    // siblings were compared. The common amount keeps the gaps between them.
    QList<QWidget*> vpravo;
    int posun = 0;
    for (QObject* o : rodic->children()) {
        auto* s = qobject_cast<QWidget*>(o);
        // A child that is a window of its own has a position on the screen, not in the parent, so
        // it cannot be compared.
        if (!s || s->isWindow() || krome.contains(s)) continue;
        const QRect g = s->geometry();
        bool soused = false;
        for (const QRect& p : obsazeno) {
            // On the row and starting right of where the occupied place starts.
            if (g.bottom() < p.top() || g.top() > p.bottom() || g.left() <= p.left()) continue;
            soused = true;
            // A place ending at pixel 120 and a sibling starting at 111 give 120 + 1 - 111 = 10. A
            // sibling already clear gives a negative number, which leaves the amount alone, but it
            // still moves along.
            posun = std::max(posun, p.right() + 1 - g.left());
        }
        if (soused) vpravo << s;
    }
    if (posun > 0)
        for (QWidget* s : vpravo) s->move(s->x() + posun, s->y());
    return posun;
}

}  // namespace

// Expects siblings: the positions are compared in the parent of the first control. Returns how far
// the neighbours moved, which can be 0 although the controls were widened.
int growToText(const QList<QWidget*>& controls, const QStringList& texts) {
    if (controls.isEmpty() || !controls.front()->parentWidget()) return 0;
    // One width for the column: the widest need.
    int sirka = 0;
    for (QWidget* c : controls) sirka = std::max(sirka, widthForText(c, texts));
    std::vector<QRect> obsazeno;
    for (QWidget* c : controls) {
        if (sirka > c->width()) c->resize(sirka, c->height());
        obsazeno.push_back(QRect(c->x(), c->y(), sirka, c->height()));
    }
    // The controls themselves are left out, or one standing on another's row would be pushed out
    // of the column.
    return posunVpravo(controls.front()->parentWidget(), obsazeno, controls);
}

int growToChildren(QWidget* container, int margin) {
    QWidget* rodic = container->parentWidget();
    if (!rodic || container->isWindow()) return 0;
    int prava = 0;
    for (QObject* o : container->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) prava = std::max(prava, w->geometry().right() + 1);
    // Positive when the rightmost child and the margin do not fit: a child ending at pixel 209, a
    // margin of 8 and a width of 200 give 210 + 8 - 200 = 18.
    const int navic = prava + margin - container->width();
    if (navic <= 0) return 0;
    container->resize(container->width() + navic, container->height());
    posunVpravo(rodic, {container->geometry()}, {container});
    return navic;
}

void growColumnsToText(QTableView* v, bool cells) {
    const QAbstractItemModel* m = v->model();
    if (!m) return;
    for (int c = 0; c < m->columnCount(); ++c) {
        if (v->isColumnHidden(c)) continue;
        // Reads every row of every visible column, so the cost grows with the whole table when
        // `cells` is set.
        const int potreba = columnWidthForText(v, c, cells);
        if (potreba > v->columnWidth(c)) v->setColumnWidth(c, potreba);
    }
}

int growToColumns(QTableView* v) {
    QWidget* rodic = v->parentWidget();
    if (!rodic) return 0;
    int potreba = 2 * v->frameWidth();
    if (!v->verticalHeader()->isHidden()) potreba += v->verticalHeader()->width();
    const QAbstractItemModel* m = v->model();
    for (int c = 0; m && c < m->columnCount(); ++c)
        if (!v->isColumnHidden(c)) potreba += v->columnWidth(c);
    const Qt::ScrollBarPolicy p = v->verticalScrollBarPolicy();
    // Total height of the rows, compared with what the frame and the horizontal header leave,
    // tells whether an as-needed scroll bar will take width from the columns.
    const int vyskaRadku = v->verticalHeader()->length();
    const int vyskaPohledu = v->height() - 2 * v->frameWidth() -
                             (v->horizontalHeader()->isHidden() ? 0 : v->horizontalHeader()->height());
    if (p == Qt::ScrollBarAlwaysOn || (p == Qt::ScrollBarAsNeeded && vyskaRadku > vyskaPohledu))
        potreba += v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v);
    const int navic = potreba - v->width();
    if (navic <= 0) return 0;
    v->resize(potreba, v->height());
    posunVpravo(rodic, {v->geometry()}, {v});
    return navic;
}

// Rows and columns are recognised by the original positions, while placing uses the new ones, so a
// moved control does not change who its neighbours are. The parent itself is not resized.
void fitRows(QWidget* parent, int minimum) {
    struct Prvek {
        QWidget* w;
        QRect puvodni;
        QRect nove;
        bool label;
    };
    std::vector<Prvek> p;
    for (QObject* o : parent->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !w->isHidden())
            p.push_back({w, w->geometry(), w->geometry(), qobject_cast<QLabel*>(w) != nullptr});
    // Left to right, so whatever stands left of a control already has its final place when the
    // control's turn comes.
    std::stable_sort(p.begin(), p.end(), [](const Prvek& a, const Prvek& b) { return a.puvodni.left() < b.puvodni.left(); });
    auto vRadku = [](const QRect& a, const QRect& b) { return a.top() <= b.bottom() && a.bottom() >= b.top(); };
    const int mezera = 4;
    // Labels that start at one place form a column and stay one under the other.
    for (size_t i = 0; i < p.size();) {
        size_t j = i;
        while (j < p.size() && p[j].puvodni.left() == p[i].puvodni.left()) ++j;
        // Each after every control left of it on its row, as that one now stands.
        std::vector<int> xs;
        // The label pushed furthest sets the start of all labels in this column; other controls in
        // it keep their own x.
        int xLabelu = p[i].puvodni.left();
        for (size_t m = i; m < j; ++m) {
            int x = p[m].puvodni.left();
            // Only earlier columns are looked at, and x can only rise. After a label ending at
            // pixel 130 the next control may start at 131, after any other control at 135.
            for (size_t k = 0; k < i; ++k)
                if (vRadku(p[k].puvodni, p[m].puvodni)) x = std::max(x, p[k].nove.right() + 1 + (p[k].label ? 0 : mezera));
            xs.push_back(x);
            if (p[m].label) xLabelu = std::max(xLabelu, x);
        }
        for (size_t m = i; m < j; ++m) {
            Prvek& c = p[m];
            const int x = c.label ? xLabelu : xs[m - i];
            int sirka = widthForText(c.w);
            const bool pruzny = qobject_cast<QLineEdit*>(c.w) || qobject_cast<QComboBox*>(c.w) ||
                                qobject_cast<QAbstractSpinBox*>(c.w);
            // Last on its row means that no control of a later column overlaps it in height.
            bool posledni = true;
            for (size_t k = j; k < p.size(); ++k)
                if (vRadku(p[k].puvodni, c.puvodni)) posledni = false;
            // A field pushed right with nothing after it keeps its right edge and gives up width
            // instead, down to `minimum`. One spanning 100 to 299 that now starts at 140 becomes
            // 299 + 1 - 140 = 160 wide.
            if (posledni && pruzny && x > c.puvodni.left()) sirka = std::max(minimum, c.puvodni.right() + 1 - x);
            c.nove = QRect(x, c.puvodni.top(), sirka, c.puvodni.height());
            if (c.nove != c.puvodni) c.w->setGeometry(c.nove);
        }
        i = j;
    }
}
