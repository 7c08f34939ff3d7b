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
        const QString whole = pair ? text.mid(i, 2) : QString(c);
        if (pair) ++i;
        if (keeps(code)) {
            out += whole;
        } else if (refused && !refused->contains(whole)) {
            *refused += whole;
        }
    }
    return out;
}

CharacterFilter::CharacterFilter(CharacterTest keeps, QObject* parent) : QValidator(parent), keeps_(std::move(keeps)) {}

QValidator::State CharacterFilter::validate(QString& input, int& pos) const {
    QString refused;
    const QString before = input.left(pos);
    QString kept = keepCharacters(input, keeps_, &refused);
    // The cursor stays after what was typed before it.
    int at = refused.isEmpty() ? pos : int(keepCharacters(before, keeps_).size());
    if (maxLength > 0 && kept.size() > maxLength) {
        // What does not fit goes from the end of the edit (the characters just before the
        // cursor), the rest of the text stays.
        const int over = int(kept.size()) - maxLength;
        const int from = std::max(0, at - over);
        kept.remove(from, std::min<qsizetype>(over, kept.size() - from));
        if (kept.size() > maxLength) kept.truncate(maxLength);
        at = std::min(from, int(kept.size()));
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
