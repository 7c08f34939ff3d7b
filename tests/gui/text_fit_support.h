// Finds the texts of a window that its controls cut: a label, button, check or radio box,
// tool button, group box title, header section, table cell, combo-box item or the value of
// a read-only or disabled edit box whose text is wider (or a label's text taller) than the
// room its control gives it, and the label texts that run into a neighbouring control. The
// room is what the widget style itself gives the text when it paints the control, measured
// with the control's font.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <functional>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace fit {

inline void pumpuj(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Where a control sits, for the messages: its class, object name and the names of the
// windows and pages above it.
inline QString cesta(const QWidget* w) {
    QString s = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) s += QLatin1Char('#') + w->objectName();
    return s;
}

inline QString popis(const QWidget* w, const QString& text, int potreba, int misto, const char* co = "wide") {
    return QStringLiteral("%1 \"%2\": %3 px %4, room %5 px").arg(cesta(w), text).arg(potreba).arg(
        QString::fromLatin1(co)).arg(misto);
}

// The text of a label, as QLabel lays it out: the room inside frame, margin and indent,
// and the rectangle the text takes there (wider than the room when it is cut).
struct TextLabelu {
    QRect misto;
    QRect text;
    bool bohaty = false;
    bool zalamovany = false;
};

inline TextLabelu textLabelu(const QLabel* l) {
    TextLabelu t;
    const QFontMetrics fm(l->font());
    QRect cr = l->contentsRect();
    const int m = l->margin();
    cr.adjust(m, m, -m, -m);
    int indent = l->indent();
    if (indent < 0 && l->frameWidth() > 0) indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
    const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    if (indent > 0) {
        if (a & Qt::AlignLeft) cr.setLeft(cr.left() + indent);
        if (a & Qt::AlignRight) cr.setRight(cr.right() - indent);
        if (a & Qt::AlignTop) cr.setTop(cr.top() + indent);
        if (a & Qt::AlignBottom) cr.setBottom(cr.bottom() - indent);
    }
    t.misto = cr;
    QSize s;
    const bool rich = l->textFormat() == Qt::RichText ||
                      (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    t.bohaty = rich;
    t.zalamovany = l->wordWrap();
    if (rich) {
        QTextDocument d;
        d.setDefaultFont(l->font());
        d.setDocumentMargin(0);
        d.setHtml(l->text());
        if (l->wordWrap()) d.setTextWidth(cr.width());
        s = QSize(int(std::ceil(l->wordWrap() ? d.size().width() : d.idealWidth())), int(std::ceil(d.size().height())));
    } else if (l->wordWrap()) {
        s = fm.boundingRect(QRect(0, 0, cr.width(), 100000), Qt::TextWordWrap, l->text()).size();
    } else {
        s = fm.size(l->buddy() ? Qt::TextShowMnemonic : 0, l->text());
    }
    t.text = QStyle::alignedRect(l->layoutDirection(), a, s, cr);
    return t;
}

// Controls a label's text may not run into.
inline bool jeOvladac(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return !l->text().isEmpty();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QProgressBar*>(w);
}

// A control the user types into, chooses from or presses: no label may stand under it.
inline bool jeVstup(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w);
}

// The part of a neighbour that a label's text must keep clear of, in the parent's
// coordinates: a label's own text, or the whole of any other control.
inline QRect obrys(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return textLabelu(l).text.translated(l->pos());
    return w->geometry();
}

inline void zkontrolujLabel(const QLabel* l, QStringList& out) {
    if (l->text().isEmpty() || !l->pixmap().isNull()) return;
    const TextLabelu t = textLabelu(l);
    if (t.text.width() > t.misto.width())
        out << popis(l, l->text(), t.text.width(), t.misto.width());
    // A line lower than the room by a pixel or two loses no glyph: only the leading.
    if (t.text.height() > t.misto.height() + 2)
        out << popis(l, l->text(), t.text.height(), t.misto.height(), "high");
    if (t.zalamovany || !l->parentWidget()) return;
    // Text past its parent's edge is cut off by the parent.
    if (!l->parentWidget()->rect().contains(t.text.translated(l->pos())))
        out << QStringLiteral("%1 \"%2\" reaches past its parent's edge").arg(cesta(l), l->text());
    // A space of the label's font at least between the text and its neighbour: closer,
    // the text reads as running into it.
    const int kMezera = int(QFontMetricsF(l->font()).horizontalAdvance(QLatin1Char(' ')));
    const QRect r = t.text.translated(l->pos()).intersected(l->geometry());
    for (QObject* o : l->parentWidget()->children()) {
        auto* s = qobject_cast<QWidget*>(o);
        if (!s || s == l || !s->isVisible() || s->isWindow() || !jeOvladac(s)) continue;
        // A control that holds the whole label is its background (a frame or a view the
        // label stands on); a box, list or button hides the label under it.
        if (s->geometry().contains(l->geometry()) && !jeVstup(s)) continue;
        const QRect n = obrys(s);
        if (n.bottom() < r.top() || n.top() > r.bottom()) continue;
        const int mezera = n.left() > r.right() ? n.left() - r.right() - 1
                         : r.left() > n.right() ? r.left() - n.right() - 1
                                                 : -1;
        if (mezera < kMezera)
            out << QStringLiteral("%1 \"%2\" touches %3%4 (gap %5 px)")
                       .arg(cesta(l), l->text(), cesta(s),
                            qobject_cast<const QLabel*>(s) ? QStringLiteral(" \"%1\"").arg(static_cast<const QLabel*>(s)->text()) : QString())
                       .arg(mezera);
    }
}

inline int sirkaTextu(const QFont& f, const QString& text, int flags = Qt::TextShowMnemonic) {
    return QFontMetrics(f).size(flags, text).width();
}

inline void zkontrolujTlacitko(const QAbstractButton* b, QStringList& out) {
    if (b->text().isEmpty()) return;
    int ikona = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    const int potreba = sirkaTextu(b->font(), b->text()) + ikona;
    QStyle* st = b->style();
    if (auto* p = qobject_cast<const QPushButton*>(b)) {
        QStyleOptionButton o;
        o.initFrom(p);
        o.text = p->text();
        o.icon = p->icon();
        o.iconSize = p->iconSize();
        if (p->autoDefault()) o.features |= QStyleOptionButton::AutoDefaultButton;
        if (p->isFlat()) o.features |= QStyleOptionButton::Flat;
        const int misto = st->subElementRect(QStyle::SE_PushButtonContents, &o, p).width();
        if (potreba > misto) out << popis(b, b->text(), potreba, misto);
    } else if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        o.icon = b->icon();
        o.iconSize = b->iconSize();
        const bool check = qobject_cast<const QCheckBox*>(b);
        const QRect c = st->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &o, b);
        // The text starts where the contents start and must end inside the control.
        const int misto = b->rect().right() + 1 - c.left();
        if (potreba > misto) out << popis(b, b->text(), potreba, misto);
    } else if (auto* t = qobject_cast<const QToolButton*>(b)) {
        if (t->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
        // The label is drawn inside the button's frame.
        int misto = t->width() - 2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, t);
        if (t->popupMode() == QToolButton::MenuButtonPopup)
            misto -= st->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, t);
        if (potreba > misto) out << popis(b, b->text(), potreba, misto);
    }
}

inline void zkontrolujCombo(const QComboBox* c, QStringList& out) {
    int misto;
    if (c->isEditable() && c->lineEdit()) {
        const QLineEdit* e = c->lineEdit();
        const QMargins m = e->textMargins();
        // The line edit keeps two pixels each side of its text.
        misto = e->width() - m.left() - m.right() - 4;
    } else {
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.editable = false;
        o.frame = c->hasFrame();
        misto = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c).width() - 2;
    }
    const QFontMetrics fm(c->font());
    for (int i = 0; i < c->count(); ++i) {
        const QString t = c->itemText(i);
        const int potreba = fm.horizontalAdvance(t) + (c->itemIcon(i).isNull() ? 0 : c->iconSize().width() + 4);
        if (potreba > misto) out << popis(c, t, potreba, misto);
    }
}

inline void zkontrolujSkupinu(const QGroupBox* g, QStringList& out) {
    if (g->title().isEmpty()) return;
    QStyleOptionGroupBox o;
    o.initFrom(g);
    o.text = g->title();
    o.lineWidth = 1;
    o.midLineWidth = 0;
    o.textAlignment = g->alignment();
    o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable()) o.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (g->isFlat()) o.features |= QStyleOptionFrame::Flat;
    const QRect r = g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
    if (r.right() > g->rect().right() || r.left() < 0)
        out << popis(g, g->title(), r.width(), g->width() - std::max(0, r.left()));
}

inline void zkontrolujHlavicku(const QHeaderView* h, QStringList& out) {
    if (!h->isVisible() || !h->model()) return;
    const int okraj = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i) || h->sectionSize(i) <= 0) continue;
        const QString t = h->model()->headerData(i, h->orientation(), Qt::DisplayRole).toString();
        if (t.isEmpty()) continue;
        const QVariant fv = h->model()->headerData(i, h->orientation(), Qt::FontRole);
        // The section is painted with the font of the header's viewport: under a style
        // sheet that is not always the header's own.
        const QFont f = fv.isValid() ? fv.value<QFont>() : h->viewport()->font();
        const QVariant av = h->model()->headerData(i, h->orientation(), Qt::TextAlignmentRole);
        const int zarovnani = av.isValid() ? av.toInt() : int(h->defaultAlignment());
        const int misto = (h->orientation() == Qt::Horizontal ? h->sectionSize(i) : h->width()) - 2 * okraj;
        const int vyska = (h->orientation() == Qt::Horizontal ? h->height() : h->sectionSize(i)) - 2 * okraj;
        const QFontMetrics fm(f);
        if (zarovnani & Qt::TextWordWrap) {
            const QRect r = fm.boundingRect(QRect(0, 0, misto, 100000), Qt::TextWordWrap, t);
            if (r.width() > misto) out << popis(h, t, r.width(), misto);
            if (r.height() > vyska + 2) out << popis(h, t, r.height(), vyska, "high");
        } else {
            const QSize s = fm.size(0, t);
            if (s.width() > misto) out << popis(h, t, s.width(), misto);
        }
    }
}

// The texts of a drawing scene (a chart's axis labels): one that ends in an ellipsis
// was shortened to the room it got.
inline void zkontrolujScenu(const QGraphicsView* v, QStringList& out) {
    if (!v->scene()) return;
    for (const QGraphicsItem* i : v->scene()->items()) {
        if (!i->isVisible()) continue;
        QString t;
        if (auto* x = dynamic_cast<const QGraphicsTextItem*>(i)) t = x->toPlainText();
        else if (auto* y = dynamic_cast<const QGraphicsSimpleTextItem*>(i)) t = y->text();
        if (t.endsWith(QChar(0x2026)) || t.endsWith(QStringLiteral("...")))
            out << QStringLiteral("%1 label \"%2\" shortened").arg(cesta(v), t);
    }
}

// The room a line edit gives its text: the contents rectangle the style gives it inside
// the frame, less the text margins (a spin edit's arrows) and the two pixels the line
// edit keeps each side.
inline QRect oblastTextu(const QLineEdit* e) {
    QStyleOptionFrame o;
    o.initFrom(e);
    o.rect = e->rect();
    o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
    o.midLineWidth = 0;
    o.state |= QStyle::State_Sunken;
    if (e->isReadOnly()) o.state |= QStyle::State_ReadOnly;
    const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).marginsRemoved(e->textMargins());
    return r.adjusted(2, 0, -2, 0);
}

// A value the program puts into an edit box the user cannot change (read-only or
// disabled) must show whole: the box does not scroll it into view.
inline void zkontrolujHodnotu(const QLineEdit* e, QStringList& out) {
    if (e->isEnabled() && !e->isReadOnly()) return;
    if (qobject_cast<const QComboBox*>(e->parentWidget())) return;  // the combo's own check
    const QString t = e->displayText();
    if (t.isEmpty()) return;
    const int misto = oblastTextu(e).width();
    const int potreba = QFontMetrics(e->font()).horizontalAdvance(t);
    if (potreba > misto) out << popis(e, t, potreba, misto);
}

// The cells of the rows now in view.
inline void zkontrolujBunky(const QTableView* v, QStringList& out) {
    const QAbstractItemModel* m = v->model();
    if (!m || m->rowCount() == 0) return;
    const int okraj = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
    int r0 = v->rowAt(0);
    int r1 = v->rowAt(v->viewport()->height() - 1);
    if (r0 < 0) return;
    if (r1 < 0) r1 = m->rowCount() - 1;
    QSet<QString> hlaseno;
    for (int r = r0; r <= r1; ++r) {
        if (v->isRowHidden(r)) continue;
        for (int c = 0; c < m->columnCount(); ++c) {
            if (v->isColumnHidden(c)) continue;
            const QModelIndex i = m->index(r, c);
            if (v->indexWidget(i)) continue;
            const QString t = i.data(Qt::DisplayRole).toString();
            if (t.isEmpty()) continue;
            const QVariant fv = i.data(Qt::FontRole);
            const QFont f = fv.isValid() ? fv.value<QFont>() : v->font();
            const QFontMetrics fm(f);
            int dekorace = 0;
            if (!i.data(Qt::DecorationRole).isNull()) dekorace += v->iconSize().width() + 4;
            if (i.data(Qt::CheckStateRole).isValid())
                dekorace += v->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, v) + 4;
            const QRect bunka = v->visualRect(i);
            const int misto = bunka.width() - 2 * okraj - dekorace;
            int potreba = 0;
            for (const QString& radek : t.split(QLatin1Char('\n'))) potreba = std::max(potreba, fm.horizontalAdvance(radek));
            if (potreba <= misto) continue;
            if (v->wordWrap()) {
                // Wrapped onto the lines the row has room for.
                const QRect w = fm.boundingRect(QRect(0, 0, misto, 100000), Qt::TextWordWrap, t);
                if (w.width() <= misto && w.height() <= bunka.height()) continue;
            }
            const QString klic = QStringLiteral("%1/%2").arg(c).arg(t);
            if (hlaseno.contains(klic)) continue;
            hlaseno.insert(klic);
            out << popis(v, t, potreba, misto) + QStringLiteral(" (column %1)").arg(c);
        }
    }
}

// Every visible control of `koren` (the window or a page) as it is shown now.
inline QStringList oriznute(QWidget* koren) {
    QStringList out;
    QList<QWidget*> vse = koren->findChildren<QWidget*>();
    vse.prepend(koren);
    for (QWidget* w : vse) {
        if (!w->isVisible() || w->window() != koren->window()) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            zkontrolujLabel(l, out);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            zkontrolujTlacitko(b, out);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            zkontrolujCombo(c, out);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            zkontrolujSkupinu(g, out);
        } else if (auto* h = qobject_cast<QHeaderView*>(w)) {
            zkontrolujHlavicku(h, out);
        } else if (auto* t = qobject_cast<QTableView*>(w)) {
            zkontrolujBunky(t, out);
        } else if (auto* g = qobject_cast<QGraphicsView*>(w)) {
            zkontrolujScenu(g, out);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            zkontrolujHodnotu(e, out);
        }
    }
    return out;
}

inline void snimek(QWidget* w, const QString& jmeno) {
    const QString soubor = QStringLiteral(TEST_OUTPUT_DIR "/readable/") + jmeno + QStringLiteral(".png");
    QDir().mkpath(QFileInfo(soubor).path());
    w->grab().save(soubor);
}

// Walks every page of every tab control of the window (nested ones too), checks what
// each page shows and takes a screenshot of it; each finding is prefixed with the page.
// What else a walk checks on each page it shows (the controls' names): findings as above.
inline std::function<QStringList(QWidget* okno, const QString& jmeno)>& naKazdeStrance() {
    static std::function<QStringList(QWidget*, const QString&)> f;
    return f;
}

inline void projdiStranky(QWidget* okno, QWidget* koren, const QString& jmeno, QStringList& out, QSet<QString>& videno) {
    QStringList nalezy = oriznute(koren);
    if (naKazdeStrance()) nalezy << naKazdeStrance()(okno, jmeno);
    for (const QString& s : nalezy) {
        if (videno.contains(s)) continue;
        videno.insert(s);
        out << jmeno + QStringLiteral(": ") + s;
    }
    for (QTabWidget* t : koren->findChildren<QTabWidget*>()) {
        if (!t->isVisible() || t->window() != okno) continue;
        // Only the outermost tab controls below `koren`; the pages walk their own.
        bool vnoreny = false;
        for (QWidget* p = t->parentWidget(); p && p != koren; p = p->parentWidget())
            if (qobject_cast<QTabWidget*>(p)) vnoreny = true;
        if (vnoreny) continue;
        const int puvodni = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabEnabled(i) && i != puvodni) continue;
            t->setCurrentIndex(i);
            pumpuj(80);
            const QString strana = jmeno + QLatin1Char('_') + (t->objectName().isEmpty() ? QStringLiteral("tab") : t->objectName()) +
                                   QString::number(i);
            snimek(okno, strana);
            projdiStranky(okno, t->widget(i), strana, out, videno);
        }
        t->setCurrentIndex(puvodni);
        pumpuj(30);
    }
}

// Checks window `okno` as it is shown now and on every page; returns the findings.
inline QStringList zkontrolujOkno(QWidget* okno, const QString& jmeno) {
    pumpuj(80);
    snimek(okno, jmeno);
    QStringList out;
    QSet<QString> videno;
    projdiStranky(okno, okno, jmeno, out, videno);
    return out;
}

}  // namespace fit
