// What the parameter-file editor's text boxes take: only characters the files keep (their
// texts are Windows-1250), typed, pasted or set, so that a box shows what a save writes and
// a reopen shows; and the orientation as the file's character, a letter or a digit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <algorithm>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "mainwindow/ZobrazUnit.h"
#include "modal_answers.h"
#include "model/CtePD2XmlUnit.h"
#include "model/SouboryUnit.h"
#include "model/TabulkyPVZUnit.h"
#include "model/TvorbaVPPDUnit.h"
#include "model/ui_callbacks.h"
#include "parameters/TvorbaSouboruVPPDForm.h"
#include "parameters/TvorbaSouboruVPPDPvz.h"
#include "parameters/TvorbaSouboruVPPDRozvrh.h"
#include "parameters/TvorbaSouboruVPPDTorv.h"
#include "cell_editor.h"
#include "pd_builder.h"
#include "pvz_tables_support.h"
#include "platform/CharacterFilter.h"
#include "platform/FloatSpin.h"
#include "platform/Nahrady.h"
#include "platform/RecordGrid.h"
#include "pvz_builder.h"

namespace {

QByteArray obsah(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Types `text` as key presses after clicking into the box; a character beyond Latin-1
// comes as a key event with its text, as a keyboard layout or an input method sends it.
void pis(QWidget* w, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClicks(w, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces the box's text by typing, as a user selects it all and types over it.
void prepis(QLineEdit* e, const QString& text) {
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        pis(e, text);
}

void vloz(QLineEdit* e, const QString& text) {
    QApplication::clipboard()->setText(text);
    e->selectAll();
    e->paste();
}

QString bunka(RecordGrid* g, int r, int c) { return g->model()->index(r, c).data().toString(); }

// The editor with its file dialogs answered by `dalsi`.
class ParameterTextEntry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SOUB_VP = SOUB_VP_Rec{};
        TvorbaVPPD = TvorbaVPPD_Rec{};
        PVP1_Data.clear();
        DVP1_Data.clear();
        PVP2_Data.clear();
        vymazTabulkyPVZ(PosledniTabulkyPVZ);
        recordingUi().messages.clear();
        nahrady().souborEditoruPD = [this](QWidget*, bool, const QString&, const QString&) {
            ++dialogu;
            return dalsi;
        };
        ZobrazTvorbuVPPD();
        w = qobject_cast<TFormTvorbasouboruVPPD*>(posledniOkno(Okno::TvorbuVPPD));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    void TearDown() override {
        if (w) w->close();
        QApplication::processEvents();
        nahrady().souborEditoruPD = nullptr;
    }
    void otevri(const QString& cesta) {
        dalsi = cesta;
        w->Tlacitka[0]->click();
        QApplication::processEvents();
    }
    QString cesta(const char* jmeno) const { return dir.filePath(QString::fromUtf8(jmeno)); }

    QTemporaryDir dir;
    TFormTvorbasouboruVPPD* w = nullptr;
    QString dalsi;
    int dialogu = 0;
};

fx::PdFile pdSoubor() {
    fx::PdFile f = fx::vpFile(fx::PdFile{});
    f.num_sken = "0101";
    f.orientace = "B";
    f.probes = {fx::PdProbe{}};
    return f;
}

fx::PvzFile pvzSoubor() {
    fx::PvzFile f;
    fx::PvzScan a;
    a.num_scan = QStringLiteral("0202");
    a.orientation = QStringLiteral("B");
    fx::PvzScan b;
    b.num_scan = QStringLiteral("0203");
    b.orientation = QStringLiteral("2");
    f.scans = {a, b};
    return f;
}

}  // namespace

// The fixed-width page: each road into a text field (typing, pasting, setting the text, the
// grid's cell editor and a cell set through the table) keeps only characters of the code
// page; the save writes what the boxes show and the reopened file shows it again.
TEST_F(ParameterTextEntry, FixedWidthPageKeepsOnlyCharactersOfTheCodePage) {
    const QString soubor = cesta("PD0101.B");
    ASSERT_TRUE(fx::savePdFile(pdSoubor(), soubor));
    otevri(soubor);
    TStrankaTORV* t = w->StrankaTORV;
    ASSERT_TRUE(t->isVisible());

    prepis(t->Cast, QStringLiteral("Peñ"));
    EXPECT_EQ(t->Cast->text(), QStringLiteral("Pe"));
    EXPECT_TRUE(lastRefusalNote(t->Cast).contains(QStringLiteral("„ñ“"))) << lastRefusalNote(t->Cast).toStdString();
    pis(t->Cast, QStringLiteral("a Œ1"));
    EXPECT_TRUE(lastRefusalNote(t->Cast).contains(QStringLiteral("„Œ“")));
    EXPECT_TRUE(lastRefusalNote(t->Cast).contains(QStringLiteral("Windows-1250")));
    vloz(t->Blok, QStringLiteral("ŒPeña"));
    t->Smena[0]->setText(QStringLiteral("Œ Peña"));
    QLineEdit* e = gui_test::editorBunky(t->Sondy, 0, 7);
    ASSERT_NE(e, nullptr);
    e->selectAll();
    pis(e, QStringLiteral("Peña Œ7"));
    EXPECT_EQ(e->text(), QStringLiteral("Pea 7"));
    QTest::keyClick(e, Qt::Key_Return);
    QApplication::processEvents();
    t->Sondy->model()->setData(t->Sondy->model()->index(0, 8), QStringLiteral("ñŒ9"), Qt::EditRole);

    const struct {
        const char* pole;
        std::function<QString()> ukazuje;
        QString text;
        int offset;
        QByteArray bajty;
    } pole[] = {
        {"Část", [&] { return t->Cast->text(); }, QStringLiteral("Pea 1"), 17, "Pea 1        "},
        {"Blok", [&] { return t->Blok->text(); }, QStringLiteral("Pea"), 5, "Pea       "},
        {"Směna 1", [&] { return t->Smena[0]->text(); }, QStringLiteral(" Pea"), 46, " Pea      "},
        {"Výrobní č.", [&] { return bunka(t->Sondy, 0, 7); }, QStringLiteral("Pea 7"), 138 + 17, "Pea 7     "},
        {"Typ", [&] { return bunka(t->Sondy, 0, 8); }, QStringLiteral("9"), 138 + 27, "9  "},
    };
    for (const auto& p : pole) EXPECT_EQ(p.ukazuje(), p.text) << p.pole;

    t->Ulozeni[0]->click();
    QApplication::processEvents();
    const QByteArray b = obsah(soubor);
    for (const auto& p : pole) EXPECT_EQ(b.mid(p.offset, p.bajty.size()), p.bajty) << p.pole;

    otevri(soubor);
    for (const auto& p : pole) EXPECT_EQ(p.ukazuje(), p.text) << p.pole << " reopened";
}

// The PVZ page: the header's text boxes and the takt grid's serial number keep only
// characters of the code page; the saved file reads back with what the page showed.
TEST_F(ParameterTextEntry, PvzPageKeepsOnlyCharactersOfTheCodePage) {
    const QString soubor = cesta("PD0202.xml");
    ASSERT_TRUE(fx::savePvzFile(pvzSoubor(), soubor));
    otevri(soubor);
    TStrankaPVZ* p = w->StrankaPVZ;
    ASSERT_TRUE(p->isVisible());
    ASSERT_EQ(p->Takty->model()->rowCount(), 1);

    prepis(p->Operator, QStringLiteral("Peña Œ"));
    EXPECT_EQ(p->Operator->text(), QStringLiteral("Pea "));
    EXPECT_TRUE(lastRefusalNote(p->Operator).contains(QStringLiteral("„Œ“")));
    vloz(p->Poznamka, QStringLiteral("Peña Œ"));
    p->Cast->setText(QStringLiteral("Peña Œ"));
    p->Takty->model()->setData(p->Takty->model()->index(0, 3), QStringLiteral("Peña Œ"), Qt::EditRole);
    const Hlavicka_PVZ_Rec& h = p->tabulky().Hlavicky[0];
    EXPECT_EQ(h.HL_Name_operator, QStringLiteral("Pea "));
    EXPECT_EQ(h.HL_Remark_scan, QStringLiteral("Pea "));
    EXPECT_EQ(h.HL_Part, QStringLiteral("Pea "));
    EXPECT_EQ(bunka(p->Takty, 0, 3), QStringLiteral("Pea "));

    dalsi = cesta("ulozeny.xml");
    p->Ulozeni[4]->click();
    QApplication::processEvents();
    std::vector<PVP2Record> zpet;
    readPvzScans(obsah(dalsi), QStringLiteral("ulozeny.xml"), zpet);
    ASSERT_EQ(zpet.size(), 2u);
    EXPECT_EQ(zpet[0].name_operator, QStringLiteral("Pea "));
    EXPECT_EQ(zpet[0].remark_scan, QStringLiteral("Pea "));
    EXPECT_EQ(zpet[0].part, QStringLiteral("Pea "));
    ASSERT_EQ(zpet[0].Takts_parametres.size(), 1u);
    EXPECT_EQ(zpet[0].Takts_parametres[0].probe_id, QStringLiteral("Pea "));

    otevri(dalsi);
    EXPECT_EQ(p->Operator->text(), QStringLiteral("Pea "));
    EXPECT_EQ(p->Poznamka->text(), QStringLiteral("Pea "));
    EXPECT_EQ(p->Cast->text(), QStringLiteral("Pea "));
    EXPECT_EQ(bunka(p->Takty, 0, 3), QStringLiteral("Pea "));
}

// The fixed-width page shows the file's orientation letter, keeps it through an arrow key
// and an unchanged save, takes a typed letter, and refuses an emptied box.
TEST_F(ParameterTextEntry, FixedWidthOrientationIsTheFilesCharacter) {
    const QString soubor = cesta("PD0101.B");
    ASSERT_TRUE(fx::savePdFile(pdSoubor(), soubor));
    otevri(soubor);
    TStrankaTORV* t = w->StrankaTORV;
    EXPECT_EQ(t->Orientace->text(), QStringLiteral("B"));
    QTest::mouseClick(t->Orientace, Qt::LeftButton);
    QTest::keyClick(t->Orientace, Qt::Key_Up);
    EXPECT_EQ(t->Orientace->text(), QStringLiteral("B"));
    t->Ulozeni[0]->click();
    QApplication::processEvents();
    EXPECT_EQ(obsah(soubor).at(4), 'B');

    // Neither a blank nor a sign is an orientation.
    prepis(t->Orientace, QStringLiteral("-"));
    EXPECT_EQ(t->Orientace->text(), QString());
    EXPECT_TRUE(lastRefusalNote(t->Orientace).contains(QStringLiteral("„-“")));
    EXPECT_TRUE(lastRefusalNote(t->Orientace).contains(QStringLiteral("Orientace")));
    prepis(t->Orientace, QStringLiteral("C"));
    EXPECT_EQ(t->Orientace->text(), QStringLiteral("C"));
    t->Ulozeni[0]->click();
    QApplication::processEvents();
    EXPECT_EQ(obsah(soubor).at(4), 'C');
    otevri(soubor);
    EXPECT_EQ(t->Orientace->text(), QStringLiteral("C"));
    prepis(t->Orientace, QStringLiteral("7"));
    EXPECT_EQ(t->Orientace->text(), QStringLiteral("7"));

    // Emptied: the save says which box and writes nothing.
    const QByteArray pred = obsah(soubor);
    gui_test::Modaly modaly;
    prepis(t->Orientace, QString());
    EXPECT_EQ(t->Orientace->text(), QString());
    t->Ulozeni[0]->click();
    QTest::qWait(50);
    ASSERT_EQ(modaly.videno.size(), 1);
    EXPECT_TRUE(modaly.videno[0].contains(QStringLiteral("„Orientace“"))) << modaly.videno[0].toStdString();
    EXPECT_EQ(obsah(soubor), pred);
    EXPECT_EQ(t->Orientace->text(), QString());
}

// The PVZ page shows the scan's orientation as the file has it, saves it unchanged, takes
// a typed letter into the tables, and refuses to save a scan whose orientation was emptied.
TEST_F(ParameterTextEntry, PvzOrientationIsTheFilesCharacter) {
    const QString soubor = cesta("PD0202.xml");
    ASSERT_TRUE(fx::savePvzFile(pvzSoubor(), soubor));
    otevri(soubor);
    TStrankaPVZ* p = w->StrankaPVZ;
    EXPECT_EQ(p->Orientace->text(), QStringLiteral("B"));
    auto ulozJako = [&](const char* jmeno) {
        dalsi = cesta(jmeno);
        p->Ulozeni[4]->click();
        QApplication::processEvents();
        std::vector<PVP2Record> zpet;
        if (QFile::exists(dalsi)) readPvzScans(obsah(dalsi), dalsi, zpet);
        return zpet;
    };
    std::vector<PVP2Record> zpet = ulozJako("beze_zmeny.xml");
    ASSERT_EQ(zpet.size(), 2u);
    EXPECT_EQ(zpet[0].orientace, QStringLiteral("B"));
    EXPECT_EQ(zpet[1].orientace, QStringLiteral("2"));

    prepis(p->Orientace, QStringLiteral("C"));
    EXPECT_EQ(p->Orientace->text(), QStringLiteral("C"));
    EXPECT_EQ(p->tabulky().Hlavicky[0].HL_Orientace, QStringLiteral("C"));
    EXPECT_EQ(bunka(p->Skeny, 0, 1), QStringLiteral("C"));
    zpet = ulozJako("c.xml");
    ASSERT_EQ(zpet.size(), 2u);
    EXPECT_EQ(zpet[0].orientace, QStringLiteral("C"));
    otevri(cesta("c.xml"));
    EXPECT_EQ(p->Orientace->text(), QStringLiteral("C"));

    // Emptied: no file name is asked for, nothing is written, and the message names the box.
    prepis(p->Orientace, QString());
    recordingUi().messages.clear();
    const int pred = dialogu;
    zpet = ulozJako("prazdna.xml");
    EXPECT_EQ(dialogu, pred);
    EXPECT_FALSE(QFile::exists(cesta("prazdna.xml")));
    ASSERT_EQ(recordingUi().messages.size(), 1u);
    EXPECT_TRUE(recordingUi().messages[0].text.contains(QStringLiteral("„Orientace“")));
    EXPECT_TRUE(recordingUi().messages[0].text.contains(QStringLiteral("0202")));
}

// Every text box of both pages keeps its maximum, however many filters it got (the
// orientation boxes get two): a long text typed in is cut to the field's length. The walk
// finds each enabled text box of the pages, so a box added later must be listed here too.
TEST_F(ParameterTextEntry, EveryTextBoxKeepsItsMaximumLength) {
    TStrankaPVZ* p = w->StrankaPVZ;
    TStrankaTORV* t = w->StrankaTORV;
    ASSERT_TRUE(fx::savePvzFile(pvzSoubor(), cesta("PD0202.xml")));
    ASSERT_TRUE(fx::savePdFile(pdSoubor(), cesta("PD0101.A")));
    const std::vector<std::pair<QLineEdit*, int>> pvz = {
        {p->CisloSkenu, 20}, {p->Poznamka, 255}, {p->Blok, 10}, {p->Cast, 50},
        {p->Orientace, 10},  {p->Opakovani, 40}, {p->Operator, 50},
    };
    std::vector<std::pair<QLineEdit*, int>> torv = {
        {t->CisloSkenu, 4}, {t->Blok, 10}, {t->Cast, 13}, {t->Datum, 8},     {t->Cas, 5},
        {t->MeritkoX, 8},   {t->MeritkoY, 8}, {t->Orientace, 1},
    };
    for (QLineEdit* e : t->Smena) torv.push_back({e, 10});
    const QString dlouhy(300, QLatin1Char('7'));
    for (const bool naPvz : {true, false}) {
        SCOPED_TRACE(naPvz ? "PVZ" : "pevná šířka");
        otevri(cesta(naPvz ? "PD0202.xml" : "PD0101.A"));
        QWidget* stranka = naPvz ? static_cast<QWidget*>(p) : static_cast<QWidget*>(t);
        ASSERT_TRUE(stranka->isVisible());
        const auto& tabulka = naPvz ? pvz : torv;
        for (QLineEdit* e : stranka->findChildren<QLineEdit*>()) {
            if (qobject_cast<TFloatSpinEdit*>(e) || !e->isEnabled() || e->isReadOnly()) continue;
            if (qobject_cast<QComboBox*>(e->parentWidget())) continue;
            const bool vTabulce = std::any_of(tabulka.begin(), tabulka.end(), [e](const auto& x) { return x.first == e; });
            EXPECT_TRUE(vTabulce) << "a text box not listed, at " << e->mapTo(stranka, QPoint(0, 0)).x() << ","
                                  << e->mapTo(stranka, QPoint(0, 0)).y();
        }
        for (const auto& [e, delka] : tabulka) {
            SCOPED_TRACE(delka);
            prepis(e, dlouhy);
            EXPECT_EQ(e->text().size(), delka);
            // Typed after what the box holds: nothing more is taken.
            QTest::keyClick(e, Qt::Key_End);
            QTest::keyClicks(e, QStringLiteral("CDEF"));
            EXPECT_EQ(e->text(), QString(delka, QLatin1Char('7')));
        }
    }
}
