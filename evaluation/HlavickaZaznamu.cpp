/*
 * Lets the user edit the header of the records in a frame over the evaluation window and then
 * exports the records to a workbook. Opening reloads the global `Hlavicka_Zaznamu` and builds the
 * panel from it; printing writes the boxes back to it, tries to save it, asks for a target and
 * writes the report. A header that could not be saved does not stop the export, it only adds a
 * message. A cancelled or failed export leaves the panel open, and a finished one releases it.
 */
#include "HlavickaZaznamu.h"

#include <QDateEdit>
#include <QLocale>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

#include "HodnoceniSouborVDForm.h"
#include "evaluation/export/SestavaUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/SouboryUnit.h"
#include "model/binary_io.h"
#include "model/errors.h"
#include "model/numeric.h"
#include "model/ole_date.h"
#include "model/ui_callbacks.h"
#include "platform/CharacterFilter.h"
#include "platform/FloatSpin.h"

namespace {

// Turns null by itself when the panel is destroyed, also when its parent window takes it along, so
// `hlavickaZaznamu` gives no dangling pointer.
QPointer<THlavickaZaznamu> g_panel;

QFont arial(int body, bool tucne) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(body);
    f.setBold(tucne);
    return f;
}

// Without a colour group `setColor` sets the active, inactive and disabled state alike.
QPalette cerne(QPalette p) {
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    return p;
}

// A header field is one line: no line break, tab or other control character, which the
// box would draw as a blank while Login.app and the workbook kept it.
bool znakRadku(char32_t c) {
    // Such a character does not fit into one `QChar`: U+1F600 would be cut to U+F600 and judged by
    // the category of that one.
    if (c > 0xFFFF) return true;
    const QChar::Category k = QChar(char16_t(c)).category();
    return k != QChar::Other_Control && k != QChar::Separator_Line && k != QChar::Separator_Paragraph;
}

// Names each kind of refused character once, so a pasted CR LF pair is reported as one line end. A
// character without a word of its own is given by its code, number 7 as "U+0007".
QString poznamkaRadku(const QString& odmitnute) {
    QStringList l;
    for (QChar c : odmitnute) {
        if (c == QLatin1Char('\t'))
            l << QStringLiteral("tabulátor");
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.category() == QChar::Separator_Line ||
                 c.category() == QChar::Separator_Paragraph)
            l << QStringLiteral("konec řádku");
        else
            l << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
    l.removeDuplicates();
    return QStringLiteral("Pole nepřijalo %1: údaj hlavičky je jeden řádek.").arg(l.join(QStringLiteral(", ")));
}

}  // namespace

THlavickaZaznamu* hlavickaZaznamu() { return g_panel.data(); }

THlavickaZaznamu::THlavickaZaznamu(TFormHodnoceniSouborVD& okno) : QFrame(&okno), okno_(okno) {
    setObjectName(QStringLiteral("HlavickaZaznamu"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    setPalette(cerne(palette()));
    setGeometry(100, 100, 450, 250);

    auto* titulek = new QLabel(QString::fromUtf8("Hlavička záznamů"), this);
    titulek->setFont(arial(12, true));
    titulek->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    titulek->setGeometry(2, 4, width() - 4, 22);

    struct Popisek {
        const char* text;
        int x, y;
        int vstup;  // left of the input beside it
    };
    const Popisek popisky[] = {{"JE:", 10, 40, 40},           {"Blok:", 140, 40, 180},
                               {"Datum:", 230, 40, 310},      {"Jméno:", 10, 80, 60},
                               {"UT Přístroj:", 230, 80, 310}, {"Zkoušená část:", 10, 120, 120},
                               {"Manipulátor:", 230, 120, 320}, {"Číslovat stránky od:", 100, 160, 240}};
    for (const Popisek& p : popisky) {
        auto* l = new QLabel(QString::fromUtf8(p.text), this);
        // Where the font at hand is wider than the one the layout was made for, the
        // label is narrowed rather than hidden under its input.
        QFont f = arial(10, true);
        // The room ends 3 pixels before the input: "JE:" has 40 - 10 - 3 = 27. A text 36 wide gets
        // a stretch of 100 * 27 / 36 = 75 percent, and 50 is the least used.
        const int misto = p.vstup - p.x - 3, sirka = QFontMetrics(f).horizontalAdvance(l->text());
        if (sirka > misto) f.setStretch(std::max(50, 100 * misto / sirka));
        l->setFont(f);
        l->adjustSize();
        l->move(p.x, p.y);
    }

    const QFont f = arial(10, false);
    auto edit = [this, &f](int x, int y, int w, int delka, const QString& text, const char* jmeno) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(jmeno));
        e->setFont(f);
        // The filter keeps the maximum in whole characters: the box's own maximum would cut
        // the text read from Login.app by code units, half a character outside the basic plane.
        e->setMaxLength(delka);
        limitCharacters(e, znakRadku, poznamkaRadku);
        e->setText(text);
        e->setGeometry(x, y, w, 22);
        return e;
    };
    auto spin = [this, &f](int x, int y, int w, double max, double hodnota, const char* jmeno) {
        auto* s = new TFloatSpinEdit(this);
        s->setObjectName(QString::fromUtf8(jmeno));
        s->setFont(f);
        s->MinValue = 1;
        s->MaxValue = max;
        s->Increment = 1;
        s->Decimals = 0;  // whole numbers only
        s->setValue(hodnota);
        s->setGeometry(x, y, w, std::max(22, s->minimumEditHeight()));
        return s;
    };
    const Hlavicka_Zaznamu_Rec& h = Hlavicka_Zaznamu;
    JE = edit(40, 35, 90, kLoginJE, h.JE, "JE");
    // A stored block outside the box's range is moved to its nearest end: 0 shows as 1, and 25 as
    // 10.
    Blok = spin(180, 35, 40, 10, std::clamp<int>(h.Blok, 1, 10), "Blok");
    // The box starts at today; a date held in the header is not shown, and `tisk` overwrites it
    // with the one chosen here.
    Datum = new QDateEdit(QDate::currentDate(), this);
    Datum->setObjectName(QStringLiteral("Datum"));
    Datum->setFont(f);
    Datum->setCalendarPopup(true);
    // The Czech short date ("13. 12. 2026") and a Czech calendar, whatever the system's locale.
    Datum->setLocale(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    Datum->setDisplayFormat(QStringLiteral("d. M. yyyy"));
    Datum->setGeometry(310, 35, 120, 22);
    Jmeno = edit(60, 75, 160, kLoginJmeno, h.Jmeno, "Jmeno");
    UT_Pristroj = edit(310, 75, 120, kLoginUTPristroj, h.UT_Pristroj, "UT_Pristroj");
    Zkousena_cast = edit(120, 115, 100, kLoginZkousenaCast, h.Zkousena_cast, "Zkousena_cast");
    Manipulator = edit(320, 115, 110, kLoginManipulator, h.Manipulator, "Manipulator");
    // Starts at 1 in each new panel, as the number is handed to the report and not kept in the
    // header.
    PrvniStrana = spin(240, 155, 50, 10000, 1, "PrvniStrana");

    auto tlacitko = [this](const char* text, int x, int cislo) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        // The name decides what a click does: `HlavickaTiskClick` prints for "BU1" and closes the
        // panel for the other button.
        b->setObjectName(QStringLiteral("BU%1").arg(cislo));
        b->setFont(arial(10, true));
        b->setGeometry(x, 200, 100, 25);
        connect(b, &QPushButton::clicked, this, [this, b] { HlavickaTiskClick(b); });
        return b;
    };
    Tisk = tlacitko("Tisk", 100, 1);
    Storno = tlacitko("Storno", 220, 2);
}

void THlavickaZaznamu::HlavickaTiskClick(QPushButton* tlacitko) {
    if (tlacitko && tlacitko->objectName() == QStringLiteral("BU1")) {
        try {
            // Only `ProgramError` is handled here; an exception of another type passes on to the
            // caller.
            tisk();
        } catch (const ProgramError& e) {
            // The header stays stored; the panel stays for another try or "Storno".
            ui().message(MessageKind::Error, QString(), e.message());
        }
        return;
    }
    // Released once the click has been handled.
    hide();
    deleteLater();
}

// The header is taken over and saved before the target is asked for, so a cancelled file choice
// does not lose what was typed.
void THlavickaZaznamu::tisk() {
    Hlavicka_Zaznamu_Rec& h = Hlavicka_Zaznamu;
    h.JE = leftCharacters(JE->text(), kLoginJE);
    // Limited before the conversion, as a value above 255 would wrap around in `uint8_t`.
    h.Blok = uint8_t(std::clamp(num::Round<int>(Blok->Value()), 1, 10));
    h.Jmeno = leftCharacters(Jmeno->text(), kLoginJmeno);
    // Midnight leaves the OLE date without a fraction, a whole number of days.
    h.Datum = ole::fromDateTime(QDateTime(Datum->date(), QTime(0, 0)));
    h.Zkousena_cast = leftCharacters(Zkousena_cast->text(), kLoginZkousenaCast);
    h.UT_Pristroj = leftCharacters(UT_Pristroj->text(), kLoginUTPristroj);
    h.Manipulator = leftCharacters(Manipulator->text(), kLoginManipulator);
    // The report is printed with this header whether Login.app keeps it or not (kept by
    // another instance, another user's file, another program's file the user keeps, or a
    // save that failed): what kept it from being stored is said after the workbook.
    QString neulozeno;
    // The first obstacle found supplies the text, and the file is written only when there is none.
    // A failure of the writing is turned into text too, so the export goes on.
    if (!zapisujeNastaveni()) {
        neulozeno = zpravaNeukladani(SouborSlozky::LoginApp);
    } else if (const QString cizi = zpravaCizihoSouboru(SouborSlozky::LoginApp); !cizi.isEmpty()) {
        neulozeno = QStringLiteral("Hlavička záznamů se neuložila. ") + cizi;
    } else {
        try {
            ZapisujLoginApp();
        } catch (const ProgramError& e) {
            neulozeno = QStringLiteral("Hlavička záznamů se neuložila.\n") + e.message();
        }
    }
    // Says nothing when the header was saved. It is called on the early returns, after a failed
    // export and after a finished one, so the reason is not lost when no workbook is made.
    auto rekniNeulozeno = [&] {
        if (!neulozeno.isEmpty()) ui().message(MessageKind::Warning, QString(), neulozeno);
    };

    const QString vysledky = okno_.soubor();
    // Offers the name of the results with its last suffix replaced: "a.b.vd" becomes "a.b.xlsx".
    const QString nazev = (vysledky.isEmpty() ? QStringLiteral("Vysledky") : QFileInfo(vysledky).completeBaseName()) +
                          QStringLiteral(".xlsx");
    const QString vybrano = vyberSouboruVD(QStringLiteral("Sešit Excelu (*.xlsx)|*.xlsx|"), nazev, true);
    if (vybrano.isEmpty()) return rekniNeulozeno();
    QString cesta = vybrano;
    // Completed before the two checks below, so they judge the file that will really be written. A
    // suffix the user typed is kept.
    if (QFileInfo(cesta).suffix().isEmpty()) cesta += QStringLiteral(".xlsx");
    // Writing there would replace the very results the report is made from.
    if (sameFile(cesta, vysledky)) {
        ui().message(MessageKind::Warning, QString(), QStringLiteral("Do souboru výsledků nelze exportovat. Zvolte jiný soubor."));
        return rekniNeulozeno();
    }
    if (!smiPrepsat(cesta)) return rekniNeulozeno();
    const int prvni = std::clamp(num::Round<int>(PrvniStrana->Value()), 1, 10000);
    try {
        // The catch around the export only adds the message about the unsaved header and throws
        // on; `HlavickaTiskClick` then shows the error itself.
        ZapisSestavuVD(radkySestavyVD(okno_.zaznamy()), h, prvni, cesta);
    } catch (...) {
        rekniNeulozeno();
        throw;
    }
    ukazSestavu(cesta);
    rekniNeulozeno();
    hide();
    deleteLater();
}

void HlavickaZaznamuClick(TFormHodnoceniSouborVD& w) {
    // Being visible is part of the test because a panel hidden by "Storno" can exist until its
    // deferred deletion. It counts as gone, and a new one is built.
    if (THlavickaZaznamu* p = g_panel.data(); p && p->isVisible()) {
        p->raise();
        return;
    }
    // The header is reset first, so a field the reading leaves alone does not keep its value from
    // last time. Both steps must precede the constructor, which fills the boxes from this header.
    nulujHlavickuZaznamu(Hlavicka_Zaznamu);
    CteLoginApp();
    g_panel = new THlavickaZaznamu(w);
    g_panel->show();
    g_panel->raise();
    g_panel->JE->setFocus();
}
