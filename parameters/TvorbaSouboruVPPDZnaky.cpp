/*
 * Restricts what can be typed into text fields and grid columns to characters the parameter file
 * can store. One predicate decides on each character, and the same predicate and note builder
 * serve both line edits and grid columns. When characters are refused, the note names them in
 * Czech.
 */
#include "TvorbaSouboruVPPDZnaky.h"

#include <QLineEdit>

#include "model/cp1250.h"
#include "platform/CharacterFilter.h"

namespace tvorbavppd {

namespace {
// „ñ“, „Œ“, mezeru; a character that shows nothing by its code.
QString vycet(const QString& znaky) {
    QStringList l;
    for (qsizetype i = 0; i < znaky.size(); ++i) {
        const QChar c = znaky[i];
        // A surrogate pair is quoted whole; split, its halves would each be listed as a
        // U+D8xx-style code.
        if (c.isHighSurrogate() && i + 1 < znaky.size()) {
            l << QStringLiteral("„%1“").arg(znaky.mid(i, 2));
            ++i;
        } else if (c.isPrint() && !c.isSpace()) {
            l << QStringLiteral("„%1“").arg(c);
        } else if (c == QLatin1Char(' ')) {
            l << QStringLiteral("mezeru");
        } else {
            l << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        }
    }
    return l.join(QStringLiteral(", "));
}

// Counts a surrogate pair as one, in step with vycet, so a single refused emoji gets the singular
// sentence.
int pocet(const QString& znaky) {
    int n = 0;
    for (qsizetype i = 0; i < znaky.size(); ++i, ++n)
        if (znaky[i].isHighSurrogate() && i + 1 < znaky.size()) ++i;
    return n;
}
}  // namespace

bool znakSouboru(char32_t c) {
    // Must precede the 16-bit cast, which would turn U+10041 into U+0041, "A".
    if (c > 0xFFFF) return false;
    const QChar q{char16_t(c)};
    // Storable means that narrowing to the code page gives back the same character; control
    // characters are refused regardless.
    return q.category() != QChar::Other_Control && cp1250::narrow(q) == q;
}

QString poznamkaZnaku(const QString& odmitnute) {
    return (pocet(odmitnute) == 1 ? QStringLiteral("Pole nepřijalo znak %1: soubor parametrů jej neuloží, ")
                                  : QStringLiteral("Pole nepřijalo znaky %1: soubor parametrů je neuloží, "))
               .arg(vycet(odmitnute)) +
           QStringLiteral("zná jen znaky kódové stránky Windows-1250 (čeština a další středoevropské jazyky).");
}

void jenZnakySouboru(QLineEdit* e) { limitCharacters(e, znakSouboru, poznamkaZnaku); }

RecordColumn sloupecZnakuSouboru(const RecordColumn& c) { return c.keeping(znakSouboru, poznamkaZnaku); }

// znakSouboru runs first, so the cast only sees values up to 0xFFFF.
bool znakOrientace(char32_t c) { return znakSouboru(c) && QChar(char16_t(c)).isLetterOrNumber(); }

void jenOrientace(QLineEdit* e) {
    limitCharacters(e, znakOrientace, [](const QString& odmitnute) {
        return QStringLiteral("Pole „Orientace“ nepřijalo %1: orientace je písmeno nebo číslice.").arg(vycet(odmitnute));
    });
}

}  // namespace tvorbavppd
