// The parameter-file editor's boxes as the user types into them: the fixed-width header
// boxes show their values without the blanks that fill the fields, take typed characters
// after them and are filled up again when saved; and the PVZ page's save of an empty
// scan list says what is missing.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "mainwindow/ZobrazUnit.h"
#include "model/TabulkyPVZUnit.h"
#include "model/ui_callbacks.h"
#include "parameters/TvorbaSouboruVPPDForm.h"
#include "parameters/TvorbaSouboruVPPDPvz.h"
#include "parameters/TvorbaSouboruVPPDRozvrh.h"
#include "parameters/TvorbaSouboruVPPDTorv.h"
#include "cell_editor.h"
#include "pd_builder.h"
#include "pvz_tables_support.h"
#include "text_fit_support.h"
#include "window_activation.h"
#include "platform/CharacterFilter.h"
#include "platform/FloatSpin.h"
#include "platform/Nahrady.h"
#include "platform/Obrazovka.h"
#include "platform/RecordGrid.h"

namespace {

QByteArray obsah(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TFormTvorbasouboruVPPD* otevriEditor() {
    ZobrazTvorbuVPPD();
    auto* w = qobject_cast<TFormTvorbasouboruVPPD*>(posledniOkno(Okno::TvorbuVPPD));
    if (w) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    return w;
}

// Clicks right of the box's text (the cursor goes to its end) and types `text`.
void pisNaKonec(QLineEdit* e, const QString& text) {
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
    QTest::keyClicks(e, text);
}

}  // namespace

TEST(TvorbaVPPDPole, HeaderBoxesTakeTypedCharactersAndAreFilledUpWhenSaved) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    fx::PdFile f = fx::vpFile(fx::PdFile{});
    f.num_sken = "0101";
    f.block = "1";
    f.part = "KOLENO 3";
    f.names_workshift = {"NOVAK", "  SVOBODA", "", "", ""};  // leading blanks, an empty name
    f.scale_x = "50000000";
    for (QByteArray* p : {&f.test_year, &f.test_month, &f.test_day, &f.test_hour, &f.test_minute}) *p = "  ";
    f.probes = {fx::PdProbe{}};
    f.probes[0].Vyrobnicislo = "SN00001";
    const QString cesta = dir.filePath(QStringLiteral("PD0101.A"));
    ASSERT_TRUE(fx::savePdFile(f, cesta));
    const QByteArray puvodni = obsah(cesta);
    ASSERT_EQ(puvodni.size(), 138 + 30 + 24);

    nahrady().souborEditoruPD = [&](QWidget*, bool, const QString&, const QString&) { return cesta; };
    TFormTvorbasouboruVPPD* w = otevriEditor();
    ASSERT_NE(w, nullptr);
    w->Tlacitka[0]->click();
    TStrankaTORV* t = w->StrankaTORV;
    ASSERT_TRUE(t->isVisible());

    // Each box: what it shows, what is typed after it, where its field lies and the bytes
    // the field then holds (texts left-aligned and filled with blanks, the scale's digits
    // filled with zeros, the numbers of date and time right-aligned).
    const struct {
        QLineEdit* box;
        const char* ukazuje;
        const char* napsano;
        std::vector<std::pair<int, QByteArray>> bajty;
    } pole[] = {
        {t->Blok, "1", "2", {{5, "12        "}}},
        {t->Cast, "KOLENO 3", "A", {{17, "KOLENO 3A    "}}},
        {t->Smena[0], "NOVAK", "K", {{46, "NOVAKK    "}}},
        {t->Smena[1], "  SVOBODA", "X", {{56, "  SVOBODAX"}}},
        {t->Smena[2], "", "X", {{66, "X         "}}},
        {t->MeritkoX, "5", "2", {{103, "52000000"}}},
        {t->Datum, "", "1.2.26", {{36, "26"}, {38, " 2"}, {40, " 1"}}},
        {t->Cas, "", "9:05", {{42, " 9"}, {44, "05"}}},
    };
    for (const auto& p : pole) EXPECT_EQ(p.box->text().toStdString(), p.ukazuje);
    EXPECT_EQ(t->Sondy->model()->index(0, 7).data().toString().toStdString(), "SN00001");

    // Saved unchanged: the same bytes, blanks of empty and leading-blank fields included.
    t->Ulozeni[0]->click();
    ASSERT_EQ(obsah(cesta).toStdString(), puvodni.toStdString());

    QByteArray ocekavano = puvodni;
    for (const auto& p : pole) {
        pisNaKonec(p.box, QString::fromUtf8(p.napsano));
        EXPECT_EQ(p.box->text().toStdString(), std::string(p.ukazuje) + p.napsano);
        for (const auto& [offset, b] : p.bajty) ocekavano.replace(offset, b.size(), b);
    }
    // The serial number's cell editor takes a character after the value too.
    QLineEdit* bunka = gui_test::editorBunky(t->Sondy, 0, 7);
    ASSERT_NE(bunka, nullptr);
    QTest::keyClick(bunka, Qt::Key_End);
    QTest::keyClicks(bunka, QStringLiteral("9"));
    EXPECT_EQ(bunka->text().toStdString(), "SN000019");
    QTest::keyClick(bunka, Qt::Key_Return);
    QApplication::processEvents();
    ocekavano.replace(138 + 17, 10, "SN000019  ");

    t->Ulozeni[0]->click();
    EXPECT_EQ(obsah(cesta).toStdString(), ocekavano.toStdString());
    // The page shows the saved record as it was opened: without the filling blanks.
    EXPECT_EQ(t->Blok->text().toStdString(), "12");
    EXPECT_EQ(t->MeritkoX->text().toStdString(), "52");
    EXPECT_EQ(t->Datum->text().toStdString(), "1.2.26");

    w->close();
    nahrady().souborEditoruPD = nullptr;
}

TEST(TvorbaVPPDPole, SavesOfAnEmptyPvzPageSayWhatIsMissing) {
    vymazTabulkyPVZ(PosledniTabulkyPVZ);
    int dotazy = 0;
    nahrady().souborEditoruPD = [&](QWidget*, bool, const QString&, const QString&) {
        ++dotazy;
        return QString();
    };
    TFormTvorbasouboruVPPD* w = otevriEditor();
    ASSERT_NE(w, nullptr);
    TStrankaPVZ* p = w->StrankaPVZ;
    const struct {
        QPushButton* tlacitko;
        const char* zprava;
    } ulozeni[] = {
        {p->Ulozeni[4], "Nejsou žádné údaje o skenech k uložení."},  // "Uložit jako ..." of the file
        {p->UlozitTakty, "Nejsou žádné údaje o taktech k uložení."},
    };
    for (const auto& u : ulozeni) {
        recordingUi().messages.clear();
        u.tlacitko->click();
        ASSERT_EQ(recordingUi().messages.size(), 1u) << u.zprava;
        EXPECT_EQ(recordingUi().messages[0].text.toStdString(), u.zprava);
        EXPECT_EQ(recordingUi().messages[0].kind, MessageKind::Information);
    }
    // Nothing to save: no file name was asked for.
    EXPECT_EQ(dotazy, 0);
    w->close();
    nahrady().souborEditoruPD = nullptr;
}

// The save buttons that have no action are shown disabled, so that nobody takes a press
// for a save; the buttons that save, load or swap the pages stay enabled.
TEST(TvorbaVPPDPole, ButtonsWithoutAnActionAreDisabled) {
    TFormTvorbasouboruVPPD* w = otevriEditor();
    ASSERT_NE(w, nullptr);
    const TStrankaPVZ* p = w->StrankaPVZ;
    const TStrankaTORV* t = w->StrankaTORV;
    const struct {
        const char* jmeno;
        const QPushButton* tlacitko;
        const char* text;
        bool povoleno;
    } tlacitka[] = {
        {"PVZ >", p->Ulozeni[0], ">", false},
        {"PVZ <", p->Ulozeni[1], "<", false},
        {"PVZ Uložit vlevo", p->Ulozeni[2], "Uložit", false},
        {"PVZ Uložit vpravo", p->Ulozeni[3], "Uložit", false},
        {"PVZ Uložit jako vlevo", p->Ulozeni[4], "Uložit jako ...", true},
        {"PVZ Uložit jako vpravo", p->Ulozeni[5], "Uložit jako ...", false},
        {"PVZ Převést", p->Ulozeni[6], "Převést a uložit aktuální sken jako PD 1", false},
        {"PVZ Načíst Takty", p->NacistTakty, "Načíst Takty", true},
        {"PVZ Uložit Takty", p->UlozitTakty, "Uložit Takty", true},
        {"TORV Uložit", t->Ulozeni[0], "Uložit", true},
        {"TORV Uložit jako", t->Ulozeni[1], "Uložit jako ...", true},
        {"TORV Uložit jen jako VP", t->Ulozeni[2], "Uložit jen jako VP", true},
        {"TORV Převést", t->Ulozeni[3], "Převést a uložit jako PD 2 (xml)", false},
    };
    for (const auto& c : tlacitka) {
        ASSERT_NE(c.tlacitko, nullptr) << c.jmeno;
        EXPECT_EQ(c.tlacitko->text().toStdString(), c.text) << c.jmeno;
        EXPECT_EQ(c.tlacitko->isEnabled(), c.povoleno) << c.jmeno;
    }
    for (const QPushButton* b : w->Tlacitka) EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    w->close();
}

// No PVZ file holds the PVZ page's "Parametry skenu": its unit lists and number boxes are
// shown disabled, so nothing typed there seems kept; typing into one changes nothing.
TEST(TvorbaVPPDPole, PvzScanParametersAreShownDisabled) {
    TFormTvorbasouboruVPPD* w = otevriEditor();
    ASSERT_NE(w, nullptr);
    TStrankaPVZ* p = w->StrankaPVZ;
    ASSERT_TRUE(p->isVisible());
    for (size_t i = 0; i < p->ParametryJednotky.size(); ++i) {
        ASSERT_NE(p->ParametryJednotky[i], nullptr) << i;
        EXPECT_TRUE(p->ParametryJednotky[i]->isVisible()) << "jednotka " << i;
        EXPECT_FALSE(p->ParametryJednotky[i]->isEnabled()) << "jednotka " << i;
    }
    for (size_t i = 0; i < p->ParametryCisla.size(); ++i) {
        QLineEdit* e = p->ParametryCisla[i];
        ASSERT_NE(e, nullptr) << i;
        EXPECT_TRUE(e->isVisible()) << "cislo " << i;
        EXPECT_FALSE(e->isEnabled()) << "cislo " << i;
        const QString pred = e->text();
        pisNaKonec(e, QStringLiteral("1234"));
        EXPECT_EQ(e->text(), pred) << "cislo " << i;
    }
    w->close();
}

// Every number box of the pages' headers shows the values it takes whole, at 1280 x 1024
// and at 1920 x 1080: the text, measured with the box's own font, fits the room the line
// edit gives it beside the arrows (a radius of "1250,55" lost its first digit in a 50 px
// box), and the box runs into nothing beside it.
TEST(TvorbaVPPDPole, HeaderNumberBoxesShowTheirValuesWhole) {
    const QLocale puvodni;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    for (const QSize obrazovka : {QSize(1280, 1024), QSize(1920, 1080)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(obrazovka.width()).arg(obrazovka.height()).toStdString());
        nastavVelikostObrazovky(obrazovka);
        TFormTvorbasouboruVPPD* w = otevriEditor();
        ASSERT_NE(w, nullptr);
        TStrankaPVZ* p = w->StrankaPVZ;
        TStrankaTORV* t = w->StrankaTORV;
        const struct {
            TFloatSpinEdit* box;
            double v;
            const char* text;
        } pripady[] = {
            {p->Radius, 1250.55, "1250,55"}, {p->Radius, 88888.88, "88888,88"}, {p->Stena, 888.88, "888,88"},
            {p->ZERX, -88888.88, "-88888,88"}, {p->ZERY, -88888.88, "-88888,88"},
            {t->Radius, 8888, "8888"},       {t->Stena, 888, "888"},            {t->Krok, 88, "88"},
            {t->ZERX, -40000, "-40000"},     {t->ZERY, -40000, "-40000"},
        };
        for (const auto& c : pripady) {
            SCOPED_TRACE(c.text);
            c.box->setStoredValue(c.v);
            ASSERT_EQ(c.box->text(), QString::fromLatin1(c.text));
            // One pixel after the text for the cursor, else the box scrolls its start away.
            const int potreba = QFontMetrics(c.box->font()).horizontalAdvance(c.box->text()) + 1;
            EXPECT_LE(potreba, fit::oblastTextu(c.box).width());
            for (QWidget* soused : c.box->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (soused != c.box && !soused->isHidden())
                    EXPECT_FALSE(soused->geometry().intersects(c.box->geometry()))
                        << soused->metaObject()->className() << " " << soused->objectName().toStdString();
        }
        w->close();
        QApplication::processEvents();
    }
    nastavVelikostObrazovky(QSize());
    QLocale::setDefault(puvodni);
}

// The PD page's scale digits, date and time end each entry by their rule, with the note
// beside the box, as the number boxes do: when the box is left, at Return, and at once for
// an assistive tool's text set while another box has the focus. A refused text gives way
// to the text held before ("25e-1", "" or "-" in a scale was kept until "Uložit" refused
// it); a good one is kept, and the save writes it.
TEST(TvorbaVPPDPole, ScaleDateAndTimeEndTheirEntriesByTheirRule) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    fx::PdFile f = fx::vpFile(fx::PdFile{});
    f.num_sken = "0101";
    f.scale_x = "50000000";
    f.test_day = " 1";
    f.test_month = " 2";
    f.test_year = "26";
    f.test_hour = " 9";
    f.test_minute = "05";
    f.probes = {fx::PdProbe{}};
    const QString cesta = dir.filePath(QStringLiteral("PD0101.A"));
    ASSERT_TRUE(fx::savePdFile(f, cesta));
    nahrady().souborEditoruPD = [&](QWidget*, bool, const QString&, const QString&) { return cesta; };
    TFormTvorbasouboruVPPD* w = otevriEditor();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(gui_test::ukazAktivni(*w));  // the focus moves (and leaves boxes) in an active window only
    w->Tlacitka[0]->click();
    TStrankaTORV* t = w->StrankaTORV;
    ASSERT_TRUE(t->isVisible());
    ASSERT_EQ(t->MeritkoX->text(), QStringLiteral("5"));
    ASSERT_EQ(t->Datum->text(), QStringLiteral("1.2.26"));
    ASSERT_EQ(t->Cas->text(), QStringLiteral("9:05"));

    enum class Konec { Opustenim, Returnem, NastrojemBezFokusu };
    const struct {
        QLineEdit* box;
        const char* text;
        const char* zbyde;  // shown once the entry ended
        bool poznamka;
    } pripady[] = {
        {t->MeritkoX, "25e-1", "5", true}, {t->MeritkoX, "", "5", true},    {t->MeritkoX, "-", "5", true},
        {t->MeritkoX, "0,5", "5", true},   {t->MeritkoX, "052", "052", false},
        {t->Datum, "32.1.26", "1.2.26", true}, {t->Datum, "1.2", "1.2.26", true}, {t->Datum, "-", "1.2.26", true},
        {t->Datum, "3.4.25", "3.4.25", false}, {t->Datum, "", "", false},
        {t->Cas, "25:00", "9:05", true},   {t->Cas, "9", "9:05", true},      {t->Cas, "10:30", "10:30", false},
    };
    for (const Konec k : {Konec::Opustenim, Konec::Returnem, Konec::NastrojemBezFokusu}) {
        for (const auto& p : pripady) {
            SCOPED_TRACE(std::to_string(int(k)) + " " + p.box->objectName().toStdString() + " „" + p.text + "“");
            // What the box held before: the file's value.
            const QString drzeny = p.box == t->MeritkoX ? QStringLiteral("5")
                                   : p.box == t->Datum ? QStringLiteral("1.2.26")
                                                       : QStringLiteral("9:05");
            p.box->setText(drzeny);
            showRefusalNote(p.box, QString());
            const QString text = QString::fromUtf8(p.text);
            if (k == Konec::NastrojemBezFokusu) {
                t->Blok->setFocus();
                QApplication::processEvents();
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(p.box);
                ASSERT_NE(a, nullptr);
                a->setText(QAccessible::Value, text);
            } else {
                p.box->setFocus();
                p.box->selectAll();
                if (text.isEmpty())
                    QTest::keyClick(p.box, Qt::Key_Backspace);
                else
                    QTest::keyClicks(p.box, text);
                ASSERT_EQ(p.box->text(), text);
                if (k == Konec::Returnem)
                    QTest::keyClick(p.box, Qt::Key_Return);
                else
                    t->Blok->setFocus();
            }
            QApplication::processEvents();
            EXPECT_EQ(p.box->text(), QString::fromUtf8(p.zbyde));
            EXPECT_EQ(!lastRefusalNote(p.box).isEmpty(), p.poznamka) << lastRefusalNote(p.box).toStdString();
            if (p.poznamka) {
                EXPECT_TRUE(lastRefusalNote(p.box).contains(QStringLiteral("„%1“").arg(text)))
                    << lastRefusalNote(p.box).toStdString();
            }
        }
    }
    // What the boxes hold is what the save takes, without a word.
    t->MeritkoX->setText(QStringLiteral("25"));
    t->Datum->setText(QStringLiteral("3.4.25"));
    t->Cas->setText(QStringLiteral("10:30"));
    recordingUi().messages.clear();
    t->Ulozeni[0]->click();
    EXPECT_TRUE(recordingUi().messages.empty());
    const QByteArray b = obsah(cesta);
    ASSERT_GE(b.size(), 111);
    EXPECT_EQ(b.mid(103, 8), QByteArray("25000000"));
    EXPECT_EQ(b.mid(36, 6), QByteArray("25 4 3"));
    EXPECT_EQ(b.mid(42, 4), QByteArray("1030"));
    w->close();
    nahrady().souborEditoruPD = nullptr;
}
