#pragma once
// Text boxes that take only the characters their field can keep. A character the test
// refuses is not taken, whichever way it comes: typed, pasted, dropped, or set by the
// program or an assistive tool (a line edit runs its validator on every change of its
// text). When the user's own edit lost a character, a note beside the box names it at
// once. The test and the note come from the caller: this layer knows no file format.
#include <QString>
#include <QValidator>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

// Whether the field keeps this character (a Unicode code point, so a character outside
// the basic plane is one character, not two halves).
using CharacterTest = std::function<bool(char32_t)>;
// The note shown for the characters refused (each once, in the order met).
using RefusalNote = std::function<QString(const QString& refused)>;

// `text` without the characters `keeps` refuses (an empty test keeps every character);
// `refused` (when given) gets each of them once, in the order met. Half of a surrogate
// pair is never kept: it is no character, and a file must not get it.
QString keepCharacters(const QString& text, const CharacterTest& keeps, QString* refused = nullptr);

// The validator that drops the refused characters and reports them.
class CharacterFilter : public QValidator {
    Q_OBJECT
public:
    CharacterFilter(CharacterTest keeps, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
    const CharacterTest& test() const { return keeps_; }
    // Called with the characters an edit lost.
    std::function<void(const QString& refused)> onRefused;
    // Called with a whole text judged before it is set (an assistive tool's, whichever way
    // it edits): the box's own changes (typed keys, a paste, the program's setText) are
    // judged once they are made.
    std::function<void(const QString& text)> onOutsideText;
    // The length the field keeps in characters (0: any). The filter cuts after it dropped
    // the refused characters, so that a refused one never pushes a valid one out.
    int maxLength = 0;

private:
    CharacterTest keeps_;
};

// Lets `box` take only what `keeps` allows; `note` says what was refused. The box's
// maximum length (set before) moves into the filter; a box that had a filter keeps its
// maximum under the new one.
void limitCharacters(QLineEdit* box, CharacterTest keeps, RefusalNote note);

// A box that takes any character but keeps its maximum length (set before) in whole
// characters, where the line edit's own maximum counts code units and would cut a
// character outside the basic plane in half.
void keepWholeCharacters(QLineEdit* box);

// Shows `text` as it is, even characters the box would not take from the user: a value
// read from a file is shown unchanged, so that what the box shows is what is kept.
void setTextAsIs(QLineEdit* box, const QString& text);

// The note of a refusal at the box, at once (it goes with the next click or when the
// window loses the focus).
void showRefusalNote(QWidget* box, const QString& note);
// The last note shown at the box (empty before any), for a reader of the screen.
QString lastRefusalNote(const QWidget* box);

// What the end of an entry makes of a text box's text (a date, a time, the digits of a
// scale): the text kept (as typed, or put in its form), or none when the rule refuses it;
// `note` gets what the user is told (why a text was refused or changed).
using EntryEnd = std::function<std::optional<QString>(const QString& text, QString* note)>;

// Ends each entry of `box` by `rule` as a number box ends its own: when the box loses the
// keyboard focus, at Return or Enter, and at once for a whole text that comes while the box
// has no focus (an assistive tool's). A refused text gives way to the text the box held
// before the entry; a refused or changed one is said in the note beside the box. A text the
// program puts in (a file's value) is held as it is. The box keeps its character filter.
void endEntriesBy(QLineEdit* box, EntryEnd rule);
