#include "CharacterFilter.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QApplication>
#include <algorithm>

QString keepCharacters(const QString& text, const CharacterTest& keeps, QString* refused) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text[i + 1]) : char32_t(c.unicode());
        // Half a pair is no character: no field keeps it, and the note names it as the
        // replacement mark the box would have drawn.
        const bool half = !pair && c.isSurrogate();
        const QString whole = pair ? text.mid(i, 2) : half ? QString(QChar(QChar::ReplacementCharacter)) : QString(c);
        if (pair) ++i;
        if (!half && (!keeps || keeps(code))) {
            out += whole;
        } else if (refused && !refused->contains(whole)) {
            *refused += whole;
        }
    }
    return out;
}

namespace {

// The characters of `text` (a pair of surrogates is one).
qsizetype characterCount(const QString& text) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    return n;
}

// The code units that `count` characters of `text` from unit `from` take.
qsizetype unitsOfCharacters(const QString& text, qsizetype from, qsizetype count) {
    qsizetype i = from;
    for (; i < text.size() && count > 0; ++i, --count)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    return i - from;
}

}  // namespace

CharacterFilter::CharacterFilter(CharacterTest keeps, QObject* parent) : QValidator(parent), keeps_(std::move(keeps)) {}

QValidator::State CharacterFilter::validate(QString& input, int& pos) const {
    // The box's own changes are judged once made: the text it holds is the input then (and
    // the filter's cut below is no text from outside).
    const auto* box = qobject_cast<const QLineEdit*>(parent());
    const bool zvenku = onOutsideText && box && box->text() != input;
    QString refused;
    const QString before = input.left(pos);
    QString kept = keepCharacters(input, keeps_, &refused);
    // The cursor stays after what was typed before it.
    int at = refused.isEmpty() ? pos : int(keepCharacters(before, keeps_).size());
    // The maximum counts characters: one outside the basic plane is two code units but
    // one character, and it goes or stays whole.
    if (const qsizetype n = characterCount(kept); maxLength > 0 && n > maxLength) {
        // What does not fit goes from the end of the edit (the characters just before the
        // cursor), the rest of the text stays. A whole text set with the cursor before it
        // (an assistive tool's) keeps its first characters.
        const qsizetype over = n - maxLength;
        const qsizetype beforeCursor = characterCount(kept.left(at));
        if (beforeCursor >= over) {
            const qsizetype from = unitsOfCharacters(kept, 0, beforeCursor - over);
            kept.remove(from, unitsOfCharacters(kept, from, over));
            at = int(from);
        } else {
            kept.truncate(unitsOfCharacters(kept, 0, maxLength));
            at = int(std::min<qsizetype>(at, kept.size()));
        }
    }
    if (kept != input) {
        input = kept;
        pos = at;
    }
    if (!refused.isEmpty() && onRefused) onRefused(refused);
    if (zvenku) onOutsideText(input);
    return Acceptable;
}

void limitCharacters(QLineEdit* box, CharacterTest keeps, RefusalNote note) {
    auto* f = new CharacterFilter(std::move(keeps), box);
    QPointer<QLineEdit> b(box);
    f->onRefused = [b, note = std::move(note)](const QString& refused) {
        // A box not shown yet is being filled by the program: nobody to tell.
        if (b && b->isVisible() && note) showRefusalNote(b, note(refused));
    };
    // The box would cut an insert before the filter sees it: the filter cuts after it
    // dropped what the field refuses.
    if (box->maxLength() < 32767) {
        f->maxLength = box->maxLength();
        box->setMaxLength(32767);
    } else if (const auto* dosavadni = qobject_cast<const CharacterFilter*>(box->validator())) {
        // A second filter keeps the maximum the first one took over from the box.
        f->maxLength = dosavadni->maxLength;
    }
    box->setValidator(f);
    // A text set before the filter came is kept to it as well.
    if (!box->text().isEmpty()) box->setText(keepCharacters(box->text(), f->test()));
}

void keepWholeCharacters(QLineEdit* box) { limitCharacters(box, nullptr, nullptr); }

namespace {

// The end of a text box's entries by its rule (see endEntriesBy).
class KonecZadani : public QObject {
public:
    KonecZadani(QLineEdit* box, EntryEnd rule) : QObject(box), box_(box), rule_(std::move(rule)), drzeny_(box->text()) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { zmena(t); });
    }

    // A whole text from outside is about to be set.
    void zvenku(const QString& t) {
        zvenku_ = t;
        ceka_ = true;
    }

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) {
            // A context menu takes the focus for a moment only.
            if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) ukonci();
        } else if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) ukonci();
        }
        return false;
    }

private:
    void zmena(const QString& t) {
        const bool zvenku = ceka_ && t == zvenku_;
        ceka_ = false;
        if (konci_) return;
        if (zvenku) {
            // Nothing would end it later while the box has no focus.
            if (!box_->hasFocus()) ukonci();
            return;
        }
        // The program's text (a file's value) is held as it is; the user's is an entry.
        if (!box_->isModified()) drzeny_ = t;
    }

    void ukonci() {
        const QString t = box_->text();
        if (t == drzeny_) return;
        QString poznamka;
        const std::optional<QString> vysledek = rule_(t, &poznamka);
        const QString n = vysledek ? *vysledek : drzeny_;
        if (n != t) {
            konci_ = true;
            box_->setText(n);
            konci_ = false;
        }
        drzeny_ = box_->text();
        if (!poznamka.isEmpty() && box_->isVisible()) showRefusalNote(box_, poznamka);
    }

    QLineEdit* box_;
    EntryEnd rule_;
    QString drzeny_;  // the text held: the program's, or the last entry's end
    QString zvenku_;
    bool ceka_ = false;
    bool konci_ = false;
};

}  // namespace

void endEntriesBy(QLineEdit* box, EntryEnd rule) {
    auto* f = qobject_cast<CharacterFilter*>(const_cast<QValidator*>(box->validator()));
    if (!f) {
        keepWholeCharacters(box);
        f = qobject_cast<CharacterFilter*>(const_cast<QValidator*>(box->validator()));
    }
    auto* konec = new KonecZadani(box, std::move(rule));
    QPointer<KonecZadani> k(konec);
    f->onOutsideText = [k](const QString& t) {
        if (k) k->zvenku(t);
    };
}

void setTextAsIs(QLineEdit* box, const QString& text) {
    const QValidator* v = box->validator();
    box->setValidator(nullptr);
    box->setText(text);
    box->setValidator(v);
}

namespace {
const char* const kNote = "refusalNote";
}  // namespace

void showRefusalNote(QWidget* box, const QString& note) {
    box->setProperty(kNote, note);
    // Under the box where it stands now. The note is drawn once the event under way is
    // done: the entry of a box often ends as the focus moves on (a click elsewhere, a cell
    // editor's Return that hides it and gives the keyboard back to its grid), and a note
    // drawn in the middle of that would go with the focus change at once.
    const QPoint kde = box->mapToGlobal(QPoint(0, box->height()));
    QPointer<QWidget> b(box);
    QTimer::singleShot(0, qApp, [b, kde, note] {
        if (b && b->property(kNote).toString() != note) return;  // a later note replaced it
        // A cell editor hidden as its edit ended: the note stands at its cell in the grid.
        QWidget* u = b;
        while (u && !u->isVisible()) u = u->parentWidget();
        if (b && !u) return;  // the window went
        QToolTip::showText(kde, note, u);
    });
}

QString lastRefusalNote(const QWidget* box) { return box->property(kNote).toString(); }
