// The parameter-file editor's boxes as the user types into them: the fixed-width header
// boxes show their values without the blanks that fill the fields, take typed characters
// after them and are filled up again when saved; and the PVZ page's save of an empty
// scan list says what is missing.
#include <gtest/gtest.h>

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
#include "platform/FloatSpin.h"
#include "platform/Nahrady.h"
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
