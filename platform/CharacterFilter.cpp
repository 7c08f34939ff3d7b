#include "CharacterFilter.h"

#include <QLineEdit>
#include <QPointer>
#include <QToolTip>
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
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), note, box);
}

QString lastRefusalNote(const QWidget* box) { return box->property(kNote).toString(); }
