// The parameter-file editor's open and save roads: a save writes the file its window
// names with what the page shows; a refused file, a cancelled dialog or a failed save
// leaves the window (caption, path, records, pages, moves flag) as it was.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "mainwindow/GuiUi.h"
#include "mainwindow/ZobrazUnit.h"
#include "modal_answers.h"
#include "model/CtePD2XmlUnit.h"
#include "model/CtePDUnit.h"
#include "model/SouboryUnit.h"
#include "model/TabulkyPVZUnit.h"
#include "model/TvorbaVPPDUnit.h"
#include "model/ui_callbacks.h"
#include "parameters/TvorbaSouboruVPPDForm.h"
#include "parameters/TvorbaSouboruVPPDPvz.h"
#include "parameters/TvorbaSouboruVPPDRozvrh.h"
#include "parameters/TvorbaSouboruVPPDTorv.h"
#include "file_size_limit.h"
#include "pd_builder.h"
#include "pvz_tables_support.h"
#include "platform/FloatSpin.h"
#include "platform/Nahrady.h"
#include "platform/RecordGrid.h"
#include "pvz_builder.h"

namespace {

QByteArray obsah(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool zapis(const QString& path, const QByteArray& b) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

// Nothing of an earlier test: no records, no path, no tables, no messages.
void vychoziStav() {
    SOUB_VP = SOUB_VP_Rec{};
    TvorbaVPPD = TvorbaVPPD_Rec{};
    PVP1_Data.clear();
    DVP1_Data.clear();
    PVP2_Data.clear();
    vymazTabulkyPVZ(PosledniTabulkyPVZ);
    recordingUi().messages.clear();
}

// Answers the editor's file dialogs in turn ("" cancels) and counts them.
struct Dialogy {
    QStringList odpovedi;
    int pocet = 0;
    QString navrh;
    Dialogy() {
        nahrady().souborEditoruPD = [this](QWidget*, bool, const QString&, const QString& n) {
            ++pocet;
            navrh = n;
            return odpovedi.isEmpty() ? QString() : odpovedi.takeFirst();
        };
    }
    ~Dialogy() { nahrady().souborEditoruPD = nullptr; }
};

TFormTvorbasouboruVPPD* noveOkno() {
    ZobrazTvorbuVPPD();
    auto* w = qobject_cast<TFormTvorbasouboruVPPD*>(posledniOkno(Okno::TvorbuVPPD));
    if (w) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    return w;
}

void zavri(TFormTvorbasouboruVPPD* w) {
    w->Tlacitka[3]->click();
    QApplication::processEvents();
}

void ukazTORV(TFormTvorbasouboruVPPD* w) {
    if (!w->StrankaTORV->isVisible()) w->Tlacitka[1]->click();
    ASSERT_TRUE(w->StrankaTORV->isVisible());
}

void ukazPVZ(TFormTvorbasouboruVPPD* w) {
    if (!w->StrankaPVZ->isVisible()) w->Tlacitka[2]->click();
    ASSERT_TRUE(w->StrankaPVZ->isVisible());
}

// Every header control of the fixed-width page as shown.
QStringList hlavicka(const TStrankaTORV* t) {
    QStringList l{t->CisloSkenu->text(), t->Blok->text(),      t->Cast->text(),     t->Datum->text(),
                  t->Cas->text(),        t->MeritkoX->text(),  t->MeritkoY->text(), t->Orientace->text(),
                  t->Radius->text(),     t->Stena->text(),     t->Krok->text(),     t->ZERX->text(),
                  t->ZERY->text(),       t->JednotkaX->currentText(), t->JednotkaY->currentText(),
                  t->VelikostX->currentText(), t->VelikostY->currentText()};
    for (const QLineEdit* e : t->Smena) l << e->text();
    return l;
}

QString titulek(const char* jmeno) { return QStringLiteral("Soubor parametrů: ") + QString::fromUtf8(jmeno); }

// A PD file: two probes, three takts, a start position and four moves.
fx::PdFile pdSoubor() {
    fx::PdFile f;
    f.num_sken = "4711";
    f.block = "B1";
    f.part = "KOLENO 3";
    f.probes = {fx::PdProbe{}, fx::PdProbe{}};
    f.channels = {fx::PdChannel{}, fx::PdChannel{}, fx::PdChannel{}};
    f.start_position = {100, 200, 0, 0, 0, 0, 0, 0, 0};
    f.moves = {{0, 10, 500, 1}, {0, 10, 1500, 0}, {0, 20, 500, 1}, {0, 20, 1500, 0}};
    return f;
}

// Another one: a VP file of one probe and one takt.
fx::PdFile vpSoubor() {
    fx::PdFile f;
    f.num_sken = "5555";
    f.part = "JINY";
    f.hasMotion = false;
    return f;
}

fx::PvzFile pvzSoubor() {
    fx::PvzFile f;
    f.taktIdAttribute = QStringLiteral("Id_takt");
    fx::PvzScan a;
    a.num_scan = QStringLiteral("S-01");
    a.takts.clear();
    for (int t = 0; t < 3; ++t) {
        fx::PvzTakt k;
        k.Id = QString::number(t + 1);
        a.takts.push_back(k);
    }
    fx::PvzScan b;
    b.num_scan = QStringLiteral("S-02");
    f.scans = {a, b};
    return f;
}

}  // namespace

// Each test starts from nothing of an earlier one, with files in a folder of its own.
class ParameterEditorSave : public ::testing::Test {
protected:
    void SetUp() override {
        vychoziStav();
        ASSERT_TRUE(dir.isValid());
    }
    // A file of the test's folder with these bytes.
    QString napis(const char* jmeno, const QByteArray& b) {
        const QString p = dir.filePath(QString::fromUtf8(jmeno));
        EXPECT_TRUE(zapis(p, b)) << jmeno;
        return p;
    }
    QString napisPD(const char* jmeno) { return napis(jmeno, pdBytes); }
    QString napisPVZ(const char* jmeno) {
        const QString p = dir.filePath(QString::fromUtf8(jmeno));
        EXPECT_TRUE(fx::savePvzFile(pvzSoubor(), p)) << jmeno;
        return p;
    }
    QTemporaryDir dir;
    // The bytes of the PD file `pdSoubor`.
    const QByteArray pdBytes = fx::pdFileBytes(pdSoubor());
};


// A new window shows the program-wide records under an empty caption. Its "Uložit" asks
// for a name: the file opened in the earlier window is not overwritten. A cancelled
// dialog writes nothing and keeps what was typed; once saved, "Uložit" writes the new file.
TEST_F(ParameterEditorSave, NewWindowAsksForANameAndKeepsTheFileOpenedBefore) {
    const QString pd = napisPD("PDgood.A");
    Dialogy d;

    TFormTvorbasouboruVPPD* w1 = noveOkno();
    ASSERT_NE(w1, nullptr);
    d.odpovedi << pd;
    w1->Tlacitka[0]->click();
    ASSERT_EQ(w1->windowTitle(), titulek("PDgood.A"));
    zavri(w1);

    TFormTvorbasouboruVPPD* w = noveOkno();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), titulek(""));
    ukazTORV(w);
    TStrankaTORV* t = w->StrankaTORV;
    EXPECT_EQ(t->CisloSkenu->text(), QStringLiteral("4711"));  // the records are the program's
    EXPECT_EQ(t->Pohyby->model()->rowCount(), 4);
    t->Blok->setText(QStringLiteral("9"));
    const QStringList napsano = hlavicka(t);

    // Cancelled: nothing written, nothing changed.
    d.odpovedi << QString();
    t->Ulozeni[0]->click();
    EXPECT_EQ(d.pocet, 2);
    EXPECT_EQ(d.navrh, QStringLiteral("VPNove"));
    EXPECT_EQ(obsah(pd), pdBytes);
    EXPECT_EQ(hlavicka(t), napsano);
    EXPECT_EQ(w->windowTitle(), titulek(""));

    // Named: the page goes to the new file, moves included; the old file stays.
    const QString novy = dir.filePath(QStringLiteral("novy.A"));
    d.odpovedi << novy;
    t->Ulozeni[0]->click();
    EXPECT_EQ(d.pocet, 3);
    EXPECT_EQ(obsah(pd), pdBytes);
    QByteArray ocekavano = pdBytes;
    ocekavano.replace(5, 10, "9         ");
    EXPECT_EQ(obsah(novy), ocekavano);
    EXPECT_EQ(w->windowTitle(), titulek("novy.A"));

    // Now the caption names it: "Uložit" writes it without asking.
    t->Blok->setText(QStringLiteral("8"));
    t->Ulozeni[0]->click();
    EXPECT_EQ(d.pocet, 3);
    ocekavano.replace(5, 10, "8         ");
    EXPECT_EQ(obsah(novy), ocekavano);
    EXPECT_EQ(obsah(pd), pdBytes);
    zavri(w);
}

// Two windows open at once, each with its own file: a save writes what its own page
// shows, moves included, whatever the other window opened since.
TEST_F(ParameterEditorSave, EachWindowSavesWhatItShows) {
    const QString a = dir.filePath(QStringLiteral("a.pd")), b = dir.filePath(QStringLiteral("b.vp"));
    const QByteArray aBytes = fx::pdFileBytes(pdSoubor()), bBytes = fx::pdFileBytes(vpSoubor());
    ASSERT_TRUE(zapis(a, aBytes));
    ASSERT_TRUE(zapis(b, bBytes));
    Dialogy d;

    TFormTvorbasouboruVPPD* w1 = noveOkno();
    ASSERT_NE(w1, nullptr);
    d.odpovedi << a;
    w1->Tlacitka[0]->click();
    TFormTvorbasouboruVPPD* w2 = noveOkno();
    ASSERT_NE(w2, nullptr);
    d.odpovedi << b;
    w2->Tlacitka[0]->click();
    ASSERT_EQ(w2->windowTitle(), titulek("b.vp"));
    ASSERT_TRUE(w1->isVisible());

    TStrankaTORV* t1 = w1->StrankaTORV;
    EXPECT_EQ(t1->CisloSkenu->text(), QStringLiteral("4711"));
    EXPECT_EQ(t1->Pohyby->model()->rowCount(), 4);  // its own moves, not the other file's none
    t1->Radius->setText(QStringLiteral("750"));
    t1->Ulozeni[0]->click();
    EXPECT_EQ(d.pocet, 2);
    QByteArray ocekavano = aBytes;
    ocekavano.replace(30, 4, " 750");
    EXPECT_EQ(obsah(a), ocekavano);
    EXPECT_EQ(obsah(b), bBytes);

    // And the other one writes its own file, as it shows it.
    w2->StrankaTORV->Ulozeni[0]->click();
    EXPECT_EQ(d.pocet, 2);
    EXPECT_EQ(obsah(b), bBytes);
    EXPECT_EQ(obsah(a), ocekavano);
    zavri(w2);
    zavri(w1);
}

// A file that is refused, or that cannot be read, leaves caption, path, records, moves
// flag, the PVZ tables and every box as they were; "Uložit" still writes the file the
// caption names, unchanged.
TEST_F(ParameterEditorSave, RefusedOrDamagedFileChangesNothing) {
    const QString pd = napisPD("PDgood.A");
    const QString xml = napisPVZ("in.xml");
    QByteArray mnoho = pdBytes;
    mnoho[130] = char(200);  // more probes than a file may have
    const struct {
        const char* jmeno;
        QByteArray bytes;
        bool zprava;  // refused with the information message, else an error dialog
    } pripady[] = {
        {"victim.B", QByteArray("\x8f\x03zq#\x00\xff\x10 random bytes, no kind", 31), true},
        {"many.A", mnoho, false},
        {"broken.xml", QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><data_PVZ><Scan num_scan=\"1\"><orientation>1</orient"), false},
    };

    Dialogy d;
    gui_test::Modaly modaly;
    TFormTvorbasouboruVPPD* w = noveOkno();
    ASSERT_NE(w, nullptr);
    d.odpovedi << xml << pd;
    w->Tlacitka[0]->click();
    w->Tlacitka[0]->click();
    ASSERT_EQ(w->windowTitle(), titulek("PDgood.A"));
    ASSERT_EQ(w->StrankaPVZ->tabulky().Hlavicky.size(), 2u);
    TStrankaTORV* t = w->StrankaTORV;
    const QStringList pred = hlavicka(t);
    recordingUi().messages.clear();

    for (const auto& c : pripady) {
        SCOPED_TRACE(c.jmeno);
        const QString cesta = dir.filePath(QString::fromUtf8(c.jmeno));
        ASSERT_TRUE(zapis(cesta, c.bytes));
        const qsizetype chyb = modaly.videno.size();
        recordingUi().messages.clear();
        d.odpovedi << cesta;
        w->Tlacitka[0]->click();
        QTest::qWait(50);
        if (c.zprava) {
            ASSERT_EQ(recordingUi().messages.size(), 1u);
            EXPECT_EQ(recordingUi().messages[0].text, QStringLiteral("Tento soubor nemá strukturu dat parametrů."));
            EXPECT_EQ(modaly.videno.size(), chyb);
        } else {
            EXPECT_EQ(modaly.videno.size(), chyb + 1);  // the error dialog
        }
        EXPECT_EQ(w->windowTitle(), titulek("PDgood.A"));
        EXPECT_EQ(SOUB_VP.CeleJmeno_VP, QStringLiteral("PDgood.A"));
        EXPECT_EQ(TvorbaVPPD.Druh, 1);
        EXPECT_TRUE(TvorbaVPPD.Pohyby);
        ASSERT_EQ(PVP1_Data.size(), 1u);
        EXPECT_EQ(QByteArray(PVP1_Data[0].num_sken, 4), "4711");
        ASSERT_EQ(DVP1_Data.size(), 1u);
        EXPECT_EQ(DVP1_Data[0].N_move_parametres, 4);
        EXPECT_EQ(PVP2_Data.size(), 0u);  // emptied when the fixed-width file was opened
        EXPECT_EQ(w->StrankaPVZ->tabulky().Hlavicky.size(), 2u);
        EXPECT_TRUE(t->isVisible());
        EXPECT_EQ(hlavicka(t), pred);
        EXPECT_EQ(t->Sondy->model()->rowCount(), 2);
        EXPECT_EQ(t->Takty->model()->rowCount(), 3);
        EXPECT_EQ(t->Pohyby->model()->rowCount(), 4);
    }

    QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
    w->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/vppd_after_refused_files.png"));

    // "Uložit" writes the file the caption names, as it was read.
    const int dotazu = d.pocet;
    t->Ulozeni[0]->click();
    EXPECT_EQ(d.pocet, dotazu);
    EXPECT_EQ(obsah(pd), pdBytes);
    zavri(w);
}

// A cancelled save dialog changes nothing: the boxes keep what was typed, the records
// keep what was read, and a later "Uložit" writes what was typed.
TEST_F(ParameterEditorSave, CancelledSaveKeepsWhatWasTyped) {
    Dialogy d;

    // No file at all: the page as built, two boxes typed.
    TFormTvorbasouboruVPPD* w = noveOkno();
    ASSERT_NE(w, nullptr);
    ukazTORV(w);
    TStrankaTORV* t = w->StrankaTORV;
    t->CisloSkenu->setText(QStringLiteral("0001"));
    t->Orientace->setText(QStringLiteral("1"));  // a new record is not saved without one
    t->ZERX->setText(QStringLiteral("120"));
    const QStringList prazdna = hlavicka(t);
    for (int tl : {0, 1, 2}) {
        SCOPED_TRACE(tl);
        d.odpovedi << QString();
        t->Ulozeni[size_t(tl)]->click();
        EXPECT_EQ(hlavicka(t), prazdna);
        EXPECT_TRUE(PVP1_Data.empty());
        EXPECT_EQ(w->windowTitle(), titulek(""));
    }
    zavri(w);

    // A file read: "Uložit jako ..." and "Uložit jen jako VP" cancelled.
    const QString pd = napisPD("in.pd");
    w = noveOkno();
    ASSERT_NE(w, nullptr);
    d.odpovedi << pd;
    w->Tlacitka[0]->click();
    t = w->StrankaTORV;
    t->Blok->setText(QStringLiteral("9"));
    t->Stena->setText(QStringLiteral("35"));
    const QStringList napsano = hlavicka(t);
    for (int tl : {1, 2}) {
        SCOPED_TRACE(tl);
        d.odpovedi << QString();
        t->Ulozeni[size_t(tl)]->click();
        EXPECT_EQ(hlavicka(t), napsano);
        ASSERT_EQ(PVP1_Data.size(), 1u);
        EXPECT_EQ(QByteArray(PVP1_Data[0].block, 10), "B1        ");
        EXPECT_EQ(QByteArray(PVP1_Data[0].thickness, 3), " 20");
        EXPECT_TRUE(TvorbaVPPD.Pohyby);
        EXPECT_EQ(t->Pohyby->model()->rowCount(), 4);
        EXPECT_EQ(obsah(pd), pdBytes);
        EXPECT_EQ(w->windowTitle(), titulek("in.pd"));
    }
    const int dotazu = d.pocet;
    t->Ulozeni[0]->click();
    EXPECT_EQ(d.pocet, dotazu);
    QByteArray ocekavano = pdBytes;
    ocekavano.replace(5, 10, "9         ");
    ocekavano.replace(135, 3, " 35");
    EXPECT_EQ(obsah(pd), ocekavano);
    zavri(w);
}

// A save that fails (the folder cannot be written: a path under a regular file, which
// no user can create) keeps the caption, the path and the moves flag: a later save
// writes the file with its start position and moves, as the page shows them.
TEST_F(ParameterEditorSave, FailedSaveKeepsCaptionPathAndMoves) {
    const QString pd = napisPD("in.pd");
    const QString soubor = napis("soubor", "x");  // a regular file: no folder can be made under it
    Dialogy d;
    gui_test::Modaly modaly;

    TFormTvorbasouboruVPPD* w = noveOkno();
    ASSERT_NE(w, nullptr);
    d.odpovedi << pd;
    w->Tlacitka[0]->click();
    TStrankaTORV* t = w->StrankaTORV;
    t->Blok->setText(QStringLiteral("9"));
    const QStringList napsano = hlavicka(t);

    for (int tl : {1, 2}) {  // "Uložit jako ...", "Uložit jen jako VP"
        SCOPED_TRACE(tl);
        const qsizetype chyb = modaly.videno.size();
        d.odpovedi << soubor + QStringLiteral("/x.vp");
        t->Ulozeni[size_t(tl)]->click();
        QTest::qWait(50);
        ASSERT_EQ(modaly.videno.size(), chyb + 1);
        EXPECT_TRUE(modaly.videno.last().contains(QStringLiteral("x.vp"))) << modaly.videno.last().toStdString();
        EXPECT_EQ(w->windowTitle(), titulek("in.pd"));
        EXPECT_EQ(SOUB_VP.CeleJmeno_VP, QStringLiteral("in.pd"));
        EXPECT_TRUE(TvorbaVPPD.Pohyby);
        ASSERT_EQ(DVP1_Data.size(), 1u);
        EXPECT_EQ(t->Pohyby->model()->rowCount(), 4);
        EXPECT_EQ(hlavicka(t), napsano);
        EXPECT_EQ(QByteArray(PVP1_Data.at(0).block, 10), "B1        ");
        EXPECT_EQ(obsah(pd), pdBytes);
    }

    // "Uložit jako ..." now: the whole PD file with what was typed.
    const QString kopie = dir.filePath(QStringLiteral("kopie.pd"));
    d.odpovedi << kopie;
    t->Ulozeni[1]->click();
    QByteArray ocekavano = pdBytes;
    ocekavano.replace(5, 10, "9         ");
    EXPECT_EQ(obsah(kopie), ocekavano);
    EXPECT_EQ(w->windowTitle(), titulek("kopie.pd"));
    EXPECT_EQ(obsah(pd), pdBytes);

    // "Uložit" into a file that cannot be replaced (it became a folder meanwhile).
    ASSERT_TRUE(QFile::remove(kopie));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("kopie.pd")));
    ASSERT_TRUE(zapis(dir.filePath(QStringLiteral("kopie.pd/x")), "x"));
    const qsizetype chyb = modaly.videno.size();
    const int dotazu = d.pocet;
    t->Ulozeni[0]->click();
    QTest::qWait(50);
    EXPECT_EQ(d.pocet, dotazu);
    EXPECT_EQ(modaly.videno.size(), chyb + 1);
    EXPECT_EQ(w->windowTitle(), titulek("kopie.pd"));
    EXPECT_EQ(SOUB_VP.CeleJmeno_VP, QStringLiteral("kopie.pd"));
    EXPECT_TRUE(TvorbaVPPD.Pohyby);
    zavri(w);
}

// What the program would not open again as a fixed-width file is not saved: a scan
// number of other than four digits, or "PVZ" in the first 80 bytes. Neither "Uložit" nor
// "Uložit jako ..." touches a file or asks for a name; the message names the box, and the
// window keeps its caption and what was typed.
TEST_F(ParameterEditorSave, FixedWidthSaveRefusesWhatTheProgramWouldNotOpenAgain) {
    const QString pd = napisPD("PD0101.A");
    Dialogy d;
    gui_test::Modaly modaly;

    TFormTvorbasouboruVPPD* w = noveOkno();
    ASSERT_NE(w, nullptr);
    d.odpovedi << pd;
    w->Tlacitka[0]->click();
    ASSERT_EQ(w->windowTitle(), titulek("PD0101.A"));
    TStrankaTORV* t = w->StrankaTORV;
    const struct {
        const char* cislo;
        const char* cast;
        const char* pole;
    } cases[] = {{"12", "KOLENO 3", "„Číslo skenu“"}, {"4711", "PVZ svar", "„Část“"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pole);
        t->CisloSkenu->setText(QString::fromUtf8(c.cislo));
        t->Cast->setText(QString::fromUtf8(c.cast));
        const QStringList napsano = hlavicka(t);
        for (int tl : {0, 1}) {  // "Uložit", "Uložit jako ..."
            SCOPED_TRACE(tl);
            const qsizetype zprav = modaly.videno.size();
            const int dotazu = d.pocet;
            t->Ulozeni[size_t(tl)]->click();
            QTest::qWait(50);
            ASSERT_EQ(modaly.videno.size(), zprav + 1);
            EXPECT_TRUE(modaly.videno.last().contains(QString::fromUtf8(c.pole))) << modaly.videno.last().toStdString();
            EXPECT_EQ(d.pocet, dotazu);
            EXPECT_EQ(obsah(pd), pdBytes);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("PD0101.A")});
            EXPECT_EQ(w->windowTitle(), titulek("PD0101.A"));
            EXPECT_EQ(hlavicka(t), napsano);
        }
    }
    // Four digits and no "PVZ": written, and opened again with what was typed.
    t->CisloSkenu->setText(QStringLiteral("0012"));
    t->Cast->setText(QStringLiteral("PV Z"));
    t->Ulozeni[0]->click();
    QByteArray ocekavano = pdBytes;
    ocekavano.replace(0, 4, "0012");
    ocekavano.replace(17, 13, "PV Z         ");
    EXPECT_EQ(obsah(pd), ocekavano);
    uint16_t druh = 0;
    EXPECT_TRUE(ProverPD(pd, druh));
    EXPECT_EQ(druh, 1);
    zavri(w);
}

// The PVZ page's saves ask the writer's checks before a name: a scan whose orientation
// is a blank (the reader keeps it) is saved as it is; a takt without "Výrobní č." is
// refused by "Uložit Takty" before any file dialog, and nothing is written.
TEST_F(ParameterEditorSave, PvzSavesCheckAsTheWriterDoesBeforeAskingForAName) {
    fx::PvzFile f = pvzSoubor();
    f.scans[0].orientation = QStringLiteral(" ");
    const QString xml = dir.filePath(QStringLiteral("mezera.xml"));
    ASSERT_TRUE(fx::savePvzFile(f, xml));
    Dialogy d;
    gui_test::Modaly modaly;
    TFormTvorbasouboruVPPD* w = noveOkno();
    ASSERT_NE(w, nullptr);
    d.odpovedi << xml;
    w->Tlacitka[0]->click();
    ASSERT_EQ(w->windowTitle(), titulek("mezera.xml"));
    ukazPVZ(w);
    TStrankaPVZ* p = w->StrankaPVZ;
    ASSERT_EQ(p->tabulky().Hlavicky.size(), 2u);
    ASSERT_EQ(p->tabulky().Hlavicky[0].HL_Orientace, QStringLiteral(" "));

    // The blank orientation: saved without a word, and read back as it was.
    const QString kopie = dir.filePath(QStringLiteral("kopie.xml"));
    d.odpovedi << kopie;
    int dotazu = d.pocet;
    p->Ulozeni[4]->click();
    EXPECT_EQ(d.pocet, dotazu + 1);
    EXPECT_TRUE(modaly.videno.isEmpty()) << modaly.videno.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(recordingUi().messages.empty());
    ASSERT_TRUE(QFile::exists(kopie));
    std::vector<PVP2Record> zpet;
    readPvzScans(obsah(kopie), kopie, zpet);
    ASSERT_EQ(zpet.size(), 2u);
    EXPECT_EQ(zpet[0].orientace, QStringLiteral(" "));
    EXPECT_EQ(zpet[0].num_sken, QStringLiteral("S-01"));
    EXPECT_EQ(w->windowTitle(), titulek("kopie.xml"));

    // A takt without "Výrobní č.": refused before the name is asked for.
    p->Skeny->setCurrentRecord(0);
    ASSERT_EQ(p->Takty->model()->rowCount(), 3);
    p->NavigatorTaktu->button(RecordNavigator::Insert)->click();
    ASSERT_EQ(p->Takty->model()->rowCount(), 4);
    const QString takty = dir.filePath(QStringLiteral("takty.xml"));
    d.odpovedi = QStringList{takty};
    dotazu = d.pocet;
    const qsizetype zprav = modaly.videno.size();
    p->UlozitTakty->click();
    EXPECT_EQ(d.pocet, dotazu);
    ASSERT_EQ(modaly.videno.size(), zprav + 1);
    EXPECT_TRUE(modaly.videno.last().contains(QStringLiteral("„Výrobní č.“"))) << modaly.videno.last().toStdString();
    EXPECT_FALSE(QFile::exists(takty));
    EXPECT_TRUE(SOUB_VP.CeleJmeno_Takty.isEmpty());
    EXPECT_EQ(p->Takty->model()->rowCount(), 4);
    d.odpovedi.clear();
    zavri(w);
}

// The PVZ page's saves: a cancelled or failed "Uložit jako ..." leaves caption and path
// as they were; a saved PVZ file becomes the one the caption names, and the fixed-width
// "Uložit" then asks instead of writing fixed-width bytes. A takt file that is refused
// or damaged leaves the scan's takts.
TEST_F(ParameterEditorSave, PvzSavesNameTheirFileAndFailuresChangeNothing) {
    const QString pd = napisPD("in.pd");
    const QString xml = napisPVZ("in.xml");
    const QString soubor = napis("soubor", "x");  // a regular file: no folder can be made under it
    Dialogy d;
    gui_test::Modaly modaly;

    TFormTvorbasouboruVPPD* w = noveOkno();
    ASSERT_NE(w, nullptr);
    d.odpovedi << xml << pd;
    w->Tlacitka[0]->click();
    w->Tlacitka[0]->click();
    ASSERT_EQ(w->windowTitle(), titulek("in.pd"));
    ukazPVZ(w);
    TStrankaPVZ* p = w->StrankaPVZ;
    ASSERT_EQ(p->Takty->model()->rowCount(), 3);

    // Cancelled, then failed.
    const qsizetype chyb = modaly.videno.size();
    d.odpovedi << QString() << soubor + QStringLiteral("/y.xml");
    p->Ulozeni[4]->click();
    p->Ulozeni[4]->click();
    QTest::qWait(50);
    EXPECT_EQ(modaly.videno.size(), chyb + 1);
    EXPECT_EQ(w->windowTitle(), titulek("in.pd"));
    EXPECT_EQ(SOUB_VP.CeleJmeno_VP, QStringLiteral("in.pd"));
    // The caption still names the fixed-width file: its "Uložit" writes it without asking.
    ukazTORV(w);
    w->StrankaTORV->Krok->setText(QStringLiteral("7"));
    int dotazu = d.pocet;
    w->StrankaTORV->Ulozeni[0]->click();
    EXPECT_EQ(d.pocet, dotazu);
    QByteArray ocekavano = pdBytes;
    ocekavano.replace(34, 2, " 7");
    EXPECT_EQ(obsah(pd), ocekavano);

    // Saved: the PVZ file is the window's file now.
    ukazPVZ(w);
    d.odpovedi << dir.filePath(QStringLiteral("abc"));
    p->Ulozeni[4]->click();
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("abc.xml"))));
    EXPECT_EQ(w->windowTitle(), titulek("abc.xml"));
    EXPECT_EQ(SOUB_VP.CeleJmeno_VP, QStringLiteral("abc.xml"));
    const QByteArray abc = obsah(dir.filePath(QStringLiteral("abc.xml")));
    // The fixed-width "Uložit" asks: the caption names no fixed-width file.
    ukazTORV(w);
    dotazu = d.pocet;
    d.odpovedi << QString();
    w->StrankaTORV->Ulozeni[0]->click();
    EXPECT_EQ(d.pocet, dotazu + 1);
    EXPECT_EQ(obsah(dir.filePath(QStringLiteral("abc.xml"))), abc);
    EXPECT_EQ(obsah(pd), ocekavano);
    EXPECT_EQ(w->windowTitle(), titulek("abc.xml"));

    // Takt files: refused, damaged, and a save that fails leave the takts as they are.
    ukazPVZ(w);
    const QString nic = dir.filePath(QStringLiteral("nic.xml"));
    ASSERT_TRUE(zapis(nic, "<?xml version=\"1.0\"?><nothing/>"));
    const QString zlomeny = dir.filePath(QStringLiteral("zlomeny.xml"));
    ASSERT_TRUE(zapis(zlomeny, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><takts><takt Id_Takt=\"1\"><probe_ID>X</pro"));
    recordingUi().messages.clear();
    const qsizetype chyb2 = modaly.videno.size();
    d.odpovedi << nic << zlomeny << soubor + QStringLiteral("/t.xml");
    p->NacistTakty->click();
    p->NacistTakty->click();
    p->UlozitTakty->click();
    QTest::qWait(50);
    ASSERT_EQ(recordingUi().messages.size(), 1u);
    EXPECT_EQ(recordingUi().messages[0].text, QStringLiteral("Tento soubor nemá strukturu dat taktů."));
    EXPECT_EQ(modaly.videno.size(), chyb2 + 2);
    EXPECT_EQ(p->Takty->model()->rowCount(), 3);
    EXPECT_EQ(p->tabulky().Takty.size(), 4u);  // three of the first scan, one of the second
    EXPECT_TRUE(SOUB_VP.CeleJmeno_Takty.isEmpty());
    EXPECT_EQ(w->windowTitle(), titulek("abc.xml"));
    zavri(w);
}

// Another program rewrote a file after the window read it: the fixed-width "Uložit", the
// PVZ "Uložit jako ..." and the takts' "Uložit" over it ask first. "Ne" leaves the other
// program's bytes, the caption and the unsaved work; "Ano" writes what the page shows.
TEST_F(ParameterEditorSave, SaveOverAFileAnotherProgramChangedAsksFirst) {
    const QString pd = napisPD("PD0302.A");
    const QString xml = napisPVZ("in.xml");
    const QString takty = dir.filePath(QStringLiteral("takty.xml"));
    fx::PdFile cizi = pdSoubor();
    cizi.part = "JINY PROGRAM";
    const QByteArray ciziPD = fx::pdFileBytes(cizi);
    const QByteArray ciziXml("<?xml version=\"1.0\"?><takts/>");
    Dialogy d;
    struct Odpoved {
        ~Odpoved() { recordingUi().answer = true; }
    } odpoved;

    struct Pripad {
        const char* co;
        QString soubor;
        const char* titulek;
        // Opens the file in the window, makes a change and gives the save's button.
        std::function<QPushButton*(TFormTvorbasouboruVPPD*)> priprav;
        QByteArray jejich;
        std::function<bool(TFormTvorbasouboruVPPD*)> neulozeno;
        std::function<void()> zapsano;
    };
    // The fixed-width file opened and its "Blok" changed to 9; what its save writes.
    auto zmenPD = [&](TFormTvorbasouboruVPPD* w) {
        d.odpovedi << pd;
        w->Tlacitka[0]->click();
        ukazTORV(w);
        w->StrankaTORV->Blok->setText(QStringLiteral("9"));
    };
    const auto pdNeulozen = [](TFormTvorbasouboruVPPD* w) { return w->StrankaTORV->zmeneno(); };
    auto pdZapsan = [&] {
        QByteArray ocekavano = pdBytes;
        ocekavano.replace(5, 10, "9         ");
        EXPECT_EQ(obsah(pd), ocekavano);
    };
    const Pripad pripady[] = {
        {"fixed-width", pd, "PD0302.A",
         [&](TFormTvorbasouboruVPPD* w) {
             zmenPD(w);
             return w->StrankaTORV->Ulozeni[0];
         },
         ciziPD, pdNeulozen, pdZapsan},
        // The stamp is the window's own: another window opening another file meanwhile
        // does not make this one's save go unasked.
        {"fixed-width, another window opened since", pd, "PD0302.A",
         [&](TFormTvorbasouboruVPPD* w) {
             zmenPD(w);
             TFormTvorbasouboruVPPD* w2 = noveOkno();
             EXPECT_NE(w2, w);
             d.odpovedi << xml;
             w2->Tlacitka[0]->click();
             EXPECT_EQ(w2->windowTitle(), titulek("in.xml"));
             zavri(w2);
             return w->StrankaTORV->Ulozeni[0];
         },
         ciziPD, pdNeulozen, pdZapsan},
        {"PVZ", xml, "in.xml",
         [&](TFormTvorbasouboruVPPD* w) {
             d.odpovedi << xml;
             w->Tlacitka[0]->click();
             ukazPVZ(w);
             w->StrankaPVZ->Cast->setText(QStringLiteral("NOVA"));
             d.odpovedi << xml;
             return w->StrankaPVZ->Ulozeni[4];
         },
         ciziXml, [](TFormTvorbasouboruVPPD* w) { return w->StrankaPVZ->zmeneno(); },
         [&] { EXPECT_TRUE(obsah(xml).contains("NOVA")); }},
        {"takts", takty, "in.xml",
         [&](TFormTvorbasouboruVPPD* w) {
             d.odpovedi << xml;
             w->Tlacitka[0]->click();
             ukazPVZ(w);
             recordingUi().messages.clear();
             // The program's own takt file, read back: its stamp is of that read.
             d.odpovedi << takty << takty;
             w->StrankaPVZ->UlozitTakty->click();
             w->StrankaPVZ->NacistTakty->click();
             EXPECT_TRUE(recordingUi().messages.empty());
             d.odpovedi << takty;
             return w->StrankaPVZ->UlozitTakty;
         },
         ciziXml, [](TFormTvorbasouboruVPPD*) { return true; },
         [&] { EXPECT_TRUE(obsah(takty).contains("SN00001")) << obsah(takty).left(80).toStdString(); }},
    };
    for (const Pripad& c : pripady) {
        SCOPED_TRACE(c.co);
        vychoziStav();
        ASSERT_TRUE(zapis(pd, pdBytes));
        ASSERT_TRUE(fx::savePvzFile(pvzSoubor(), xml));
        TFormTvorbasouboruVPPD* w = noveOkno();
        ASSERT_NE(w, nullptr);
        QPushButton* uloz = c.priprav(w);
        recordingUi().messages.clear();
        ASSERT_EQ(w->windowTitle(), titulek(c.titulek));
        ASSERT_TRUE(c.neulozeno(w));
        ASSERT_TRUE(zapis(c.soubor, c.jejich));
        const QString otazka = QStringLiteral(": Soubor %1 byl mezitím změněn jiným programem. Přepsat?")
                                   .arg(QFileInfo(c.soubor).fileName());

        recordingUi().questions.clear();
        recordingUi().answer = false;
        uloz->click();
        EXPECT_EQ(recordingUi().questions, QStringList{otazka});
        EXPECT_EQ(obsah(c.soubor), c.jejich);
        EXPECT_EQ(w->windowTitle(), titulek(c.titulek));
        EXPECT_TRUE(c.neulozeno(w));

        recordingUi().questions.clear();
        recordingUi().answer = true;
        if (c.soubor != pd) d.odpovedi << c.soubor;
        uloz->click();
        EXPECT_EQ(recordingUi().questions, QStringList{otazka});
        c.zapsano();
        EXPECT_TRUE(recordingUi().messages.empty()) << recordingUi().messages.front().text.toStdString();

        // The window's own save is no change by another program.
        recordingUi().questions.clear();
        if (c.soubor != pd) d.odpovedi << c.soubor;
        uloz->click();
        EXPECT_TRUE(recordingUi().questions.isEmpty()) << recordingUi().questions.value(0).toStdString();
        zavri(w);
        if (w->isVisible()) {
            recordingUi().answer = true;
            zavri(w);
        }
    }
}

// "Uložit jako ..." over an existing PVZ file whose write fails half-way (beyond the
// file-size limit, as on a full disk): the error dialog gives the Czech cause, the file
// keeps every byte with nothing left beside it, the caption and the typed work stay, and
// "Konec" still asks about that work.
TEST_F(ParameterEditorSave, PvzSaveAsWhoseWriteFailsKeepsTheFileAndTheTypedWork) {
    const QString xml = napisPVZ("in.xml");
    fx::PvzFile jiny;
    jiny.scans[0].num_scan = QStringLiteral("B-1");
    const QString b = dir.filePath(QStringLiteral("b.xml"));
    ASSERT_TRUE(fx::savePvzFile(jiny, b));
    const QByteArray bBytes = obsah(b);
    ASSERT_GT(bBytes.size(), 64);
    Dialogy d;
    gui_test::Modaly modaly;
    struct Odpoved {
        ~Odpoved() { recordingUi().answer = true; }
    } odpoved;

    TFormTvorbasouboruVPPD* w = noveOkno();
    ASSERT_NE(w, nullptr);
    d.odpovedi << xml;
    w->Tlacitka[0]->click();
    ASSERT_EQ(w->windowTitle(), titulek("in.xml"));
    ukazPVZ(w);
    TStrankaPVZ* p = w->StrankaPVZ;
    p->Cast->setText(QStringLiteral("NOVA"));
    ASSERT_TRUE(p->zmeneno());
    const QStringList soubory = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const qsizetype videno = modaly.videno.size();
    d.odpovedi << b;
    {
        fx::FileSizeLimit mez(64);
        ASSERT_TRUE(mez.ok());
        p->Ulozeni[4]->click();
    }
    ASSERT_EQ(modaly.videno.size(), videno + 1);
    EXPECT_EQ(modaly.videno.last(),
              QStringLiteral("zprava: Soubor „%1“ nelze zapsat: soubor by byl větší, než systém dovolí").arg(b));
    EXPECT_EQ(obsah(b), bBytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), soubory);
    EXPECT_EQ(w->windowTitle(), titulek("in.xml"));
    EXPECT_EQ(SOUB_VP.CeleJmeno_VP, QStringLiteral("in.xml"));
    EXPECT_EQ(p->Cast->text(), QStringLiteral("NOVA"));
    EXPECT_TRUE(p->zmeneno());

    // "Konec": the question about the typed work; "Ne" keeps the window.
    recordingUi().questions.clear();
    recordingUi().answer = false;
    w->Tlacitka[3]->click();
    QApplication::processEvents();
    EXPECT_EQ(recordingUi().questions,
              QStringList{QStringLiteral(
                  "Soubor parametrů: Soubor parametrů obsahuje neuložené změny, které budou ztraceny. Pokračovat?")});
    EXPECT_TRUE(w->isVisible());
    recordingUi().answer = true;
    zavri(w);
}

// Each window's PVZ page keeps its own tables: what is typed in one window, by whatever
// road (here as an assistive tool sets a box), is neither shown nor saved by another, a
// file opened in another window leaves this one's page and caption as they were, and
// takts added, deleted or loaded elsewhere do not change its grid. A window opened later
// starts with the file opened last, under an empty caption.
TEST_F(ParameterEditorSave, EachWindowsPvzPageKeepsItsOwnTables) {
    const QString dva = napisPVZ("dva.xml");
    fx::PvzFile jeden;
    jeden.taktIdAttribute = QStringLiteral("Id_takt");
    jeden.scans[0].num_scan = QStringLiteral("J-1");
    jeden.scans[0].part = QStringLiteral("JINA CAST");
    const QString jedenCesta = dir.filePath(QStringLiteral("jeden.xml"));
    ASSERT_TRUE(fx::savePvzFile(jeden, jedenCesta));
    Dialogy d;

    TFormTvorbasouboruVPPD* a = noveOkno();
    ASSERT_NE(a, nullptr);
    d.odpovedi << dva;
    a->Tlacitka[0]->click();
    TFormTvorbasouboruVPPD* b = noveOkno();
    ASSERT_NE(b, nullptr);
    d.odpovedi << dva;
    b->Tlacitka[0]->click();
    TStrankaPVZ* pa = a->StrankaPVZ;
    TStrankaPVZ* pb = b->StrankaPVZ;
    ASSERT_EQ(pa->Cast->text(), QStringLiteral("SVAR 1"));
    ASSERT_EQ(pb->Cast->text(), QStringLiteral("SVAR 1"));

    // "Část" of A set as a screen reader sets a box.
    QAccessibleInterface* cast = QAccessible::queryAccessibleInterface(pa->Cast);
    ASSERT_NE(cast, nullptr);
    cast->setText(QAccessible::Value, QStringLiteral("Jen okno A"));
    ASSERT_EQ(pa->Cast->text(), QStringLiteral("Jen okno A"));
    EXPECT_EQ(pb->Cast->text(), QStringLiteral("SVAR 1"));
    // B writes what B shows.
    const QString bCesta = dir.filePath(QStringLiteral("b.xml"));
    d.odpovedi << bCesta;
    pb->Ulozeni[4]->click();
    ASSERT_EQ(b->windowTitle(), titulek("b.xml"));
    EXPECT_TRUE(obsah(bCesta).contains("<part>SVAR 1</part>"));
    EXPECT_FALSE(obsah(bCesta).contains("Jen okno A"));

    // B opens another file: A still shows its own, under its own caption.
    d.odpovedi << jedenCesta;
    b->Tlacitka[0]->click();
    ASSERT_EQ(b->windowTitle(), titulek("jeden.xml"));
    ASSERT_EQ(pb->Skeny->model()->rowCount(), 1);
    EXPECT_EQ(pb->CisloSkenu->text(), QStringLiteral("J-1"));
    EXPECT_EQ(a->windowTitle(), titulek("dva.xml"));
    ASSERT_EQ(pa->Skeny->model()->rowCount(), 2);
    EXPECT_EQ(pa->SeznamSkenu->count(), 2);
    EXPECT_EQ(pa->CisloSkenu->text(), QStringLiteral("S-01"));
    EXPECT_EQ(pa->Cast->text(), QStringLiteral("Jen okno A"));
    ASSERT_EQ(pa->Takty->model()->rowCount(), 3);

    // Takts added, deleted and loaded in B leave A's grid as it was.
    pb->NavigatorTaktu->button(RecordNavigator::Insert)->click();
    ASSERT_EQ(pb->Takty->model()->rowCount(), 2);
    pb->Takty->setCurrentRecord(0);
    pb->NavigatorTaktu->button(RecordNavigator::Delete)->click();
    QTest::qWait(50);
    ASSERT_EQ(pb->Takty->model()->rowCount(), 1);
    fx::TaktFile tf;
    tf.takts = {fx::PvzTakt{}, fx::PvzTakt{}, fx::PvzTakt{}, fx::PvzTakt{}};
    const QString takty = dir.filePath(QStringLiteral("takty.xml"));
    ASSERT_TRUE(fx::saveTaktFile(tf, takty));
    d.odpovedi << takty;
    pb->NacistTakty->click();
    ASSERT_EQ(pb->Takty->model()->rowCount(), 4);
    EXPECT_EQ(pa->Takty->model()->rowCount(), 3);
    a->grab();

    // A writes its own two scans with what was typed there.
    const QString aCesta = dir.filePath(QStringLiteral("a.xml"));
    d.odpovedi << aCesta;
    pa->Ulozeni[4]->click();
    ASSERT_EQ(a->windowTitle(), titulek("a.xml"));
    std::vector<PVP2Record> zpet;
    readPvzScans(obsah(aCesta), QStringLiteral("a.xml"), zpet);
    ASSERT_EQ(zpet.size(), 2u);
    EXPECT_EQ(zpet[0].num_sken, QStringLiteral("S-01"));
    EXPECT_EQ(zpet[0].part, QStringLiteral("Jen okno A"));
    EXPECT_EQ(zpet[0].Takts_parametres.size(), 3u);
    EXPECT_EQ(zpet[1].part, QStringLiteral("SVAR 1"));

    // A window opened now starts with the file saved last, its caption naming none.
    TFormTvorbasouboruVPPD* c = noveOkno();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowTitle(), titulek(""));
    ASSERT_EQ(c->StrankaPVZ->Skeny->model()->rowCount(), 2);
    EXPECT_EQ(c->StrankaPVZ->Cast->text(), QStringLiteral("Jen okno A"));
    zavri(c);
    zavri(a);
    // B's takts were never saved: the recording answers its question yes.
    zavri(b);
    EXPECT_FALSE(b->isVisible());
}

// A name completed with ".xml" after the file dialog names another file than the one the
// dialog asked about: when that file exists, the program asks before replacing it. "Ne"
// writes nothing and changes nothing; a name typed whole was asked about by the dialog
// and a new name needs no question.
TEST_F(ParameterEditorSave, CompletedNameIsAskedAboutBeforeItsFileIsReplaced) {
    const QString xml = napisPVZ("in.xml");
    fx::PvzFile jiny;
    jiny.taktIdAttribute = QStringLiteral("Id_takt");
    jiny.scans[0].num_scan = QStringLiteral("CIL-1");
    const QString cil = dir.filePath(QStringLiteral("cil.xml"));
    ASSERT_TRUE(fx::savePvzFile(jiny, cil));
    const QByteArray cilBytes = obsah(cil);
    ASSERT_FALSE(cilBytes.isEmpty());
    const QString otazka = QStringLiteral(": Soubor cil.xml již existuje. Přepsat?");
    Dialogy d;
    struct Odpoved {
        ~Odpoved() { recordingUi().answer = true; }
    } odpoved;

    const struct {
        const char* jmeno;
        bool soubor;  // "Uložit jako ..." of the PVZ file, else "Uložit Takty"
        const char* zacatek;  // how the file written starts after "Ano"
    } ulozeni[] = {
        {"Uložit jako ...", true, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><data_PVZ><Scan num_scan=\"S-01\">"},
        {"Uložit Takty", false, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><takts><takt Id_Takt=\"1\">"},
    };
    for (const auto& u : ulozeni) {
        SCOPED_TRACE(u.jmeno);
        ASSERT_TRUE(zapis(cil, cilBytes));
        TFormTvorbasouboruVPPD* w = noveOkno();
        ASSERT_NE(w, nullptr);
        d.odpovedi << xml;
        w->Tlacitka[0]->click();
        ASSERT_EQ(w->windowTitle(), titulek("in.xml"));
        TStrankaPVZ* p = w->StrankaPVZ;
        p->Cast->setText(QStringLiteral("NOVA"));
        QPushButton* tlacitko = u.soubor ? p->Ulozeni[4] : p->UlozitTakty;
        auto ulozJako = [&](const QString& jmeno, bool ano) {
            recordingUi().questions.clear();
            recordingUi().answer = ano;
            d.odpovedi << dir.filePath(jmeno);
            tlacitko->click();
            recordingUi().answer = true;
        };

        // "cil" becomes "cil.xml", which exists: "Ne" keeps it and the window.
        ulozJako(QStringLiteral("cil"), false);
        EXPECT_EQ(recordingUi().questions, QStringList{otazka});
        EXPECT_EQ(obsah(cil), cilBytes);
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("cil"))));
        EXPECT_EQ(w->windowTitle(), titulek("in.xml"));
        EXPECT_EQ(SOUB_VP.CeleJmeno_VP, QStringLiteral("in.xml"));
        EXPECT_TRUE(SOUB_VP.CeleJmeno_Takty.isEmpty());
        EXPECT_EQ(p->Cast->text(), QStringLiteral("NOVA"));
        EXPECT_TRUE(p->zmeneno());

        // "Ano" writes it.
        ulozJako(QStringLiteral("cil"), true);
        EXPECT_EQ(recordingUi().questions, QStringList{otazka});
        EXPECT_TRUE(obsah(cil).startsWith(u.zacatek)) << obsah(cil).left(100).constData();
        EXPECT_EQ(obsah(cil).contains("<part>NOVA</part>"), u.soubor);
        EXPECT_EQ(w->windowTitle(), titulek(u.soubor ? "cil.xml" : "in.xml"));

        // Typed whole, the dialog asked about it; a new name needs no question. Here
        // another program has rewritten the file since this window wrote it: only that
        // is asked.
        ASSERT_TRUE(zapis(cil, cilBytes));
        ulozJako(QStringLiteral("cil.xml"), true);
        EXPECT_EQ(recordingUi().questions,
                  QStringList{QStringLiteral(": Soubor cil.xml byl mezitím změněn jiným programem. Přepsat?")});
        EXPECT_TRUE(obsah(cil).startsWith(u.zacatek));
        const QString novy = dir.filePath(QStringLiteral("novy.xml"));
        QFile::remove(novy);
        ulozJako(QStringLiteral("novy"), false);
        EXPECT_TRUE(recordingUi().questions.isEmpty());
        EXPECT_TRUE(obsah(novy).startsWith(u.zacatek));
        zavri(w);
    }
}

// ---- unsaved work ----

namespace {

const QString kOtazka =
    QStringLiteral("zprava: Soubor parametrů obsahuje neuložené změny, které budou ztraceny. Pokračovat?");

void odpovez(gui_test::Modaly& m, const char* tlacitko) {
    const QString t = QString::fromUtf8(tlacitko);
    m.pak([t](QWidget* w) { gui_test::Modaly::klikni(w, t); });
}

// The program's dialogs for the test's time.
struct SDialogy {
    GuiUi gui;
    SDialogy() { setUi(&gui); }
    ~SDialogy() { setUi(nullptr); }
};

using Okno_ = TFormTvorbasouboruVPPD;

}  // namespace

class ParameterEditorUnsaved : public ParameterEditorSave {};

// A value typed on the fixed-width page is unsaved work: every command that would drop
// it asks first. "Ne" leaves the window as it was and shows no file dialog; "Ano" drops it.
TEST_F(ParameterEditorUnsaved, EachCommandAsksBeforeDroppingTypedWork) {
    const QString pd = napisPD("PDgood.A");
    const QString vp = napis("jiny.vp", fx::pdFileBytes(vpSoubor()));
    Dialogy d;
    gui_test::Modaly modaly;
    SDialogy dialogy;
    // Opening the PD file shows its information box too; only the questions count.
    auto otazek = [&] { return int(modaly.videno.count(kOtazka)); };

    const struct {
        const char* jmeno;
        std::function<void(Okno_*)> spust;
        QString soubor;  // the file dialog's answer after "Ano"
        std::function<void(Okno_*)> zahozeno;
    } prikazy[] = {
        {"Načíst", [](Okno_* w) { w->Tlacitka[0]->click(); }, vp,
         [](Okno_* w) {
             EXPECT_EQ(w->windowTitle(), titulek("jiny.vp"));
             EXPECT_EQ(w->StrankaTORV->CisloSkenu->text(), QStringLiteral("5555"));
             EXPECT_EQ(w->StrankaTORV->Blok->text(), QStringLiteral("B1"));
             EXPECT_EQ(w->StrankaTORV->Pohyby->model()->rowCount(), 0);
         }},
        {"Konec", [](Okno_* w) { w->Tlacitka[3]->click(); }, QString(),
         [](Okno_* w) { EXPECT_FALSE(w->isVisible()); }},
        {"zavření okna", [](Okno_* w) { w->close(); }, QString(),
         [](Okno_* w) { EXPECT_FALSE(w->isVisible()); }},
    };
    for (const auto& c : prikazy) {
        SCOPED_TRACE(c.jmeno);
        Okno_* w = noveOkno();
        ASSERT_NE(w, nullptr);
        d.odpovedi << pd;
        w->Tlacitka[0]->click();
        ASSERT_EQ(w->windowTitle(), titulek("PDgood.A"));
        TStrankaTORV* t = w->StrankaTORV;
        t->Blok->setText(QStringLiteral("9"));
        const QStringList napsano = hlavicka(t);
        ASSERT_EQ(otazek(), 0);
        // The "Nový ..." buttons only swap the pages: the typed value stays, nothing is asked.
        w->Tlacitka[1]->click();
        w->Tlacitka[2]->click();
        ASSERT_TRUE(t->isVisible());
        EXPECT_EQ(hlavicka(t), napsano);
        ASSERT_EQ(otazek(), 0);

        const int dialogu = d.pocet;
        odpovez(modaly, "Ne");
        c.spust(w);
        QTest::qWait(30);
        ASSERT_EQ(otazek(), 1);
        EXPECT_EQ(modaly.videno.last(), kOtazka);
        EXPECT_EQ(d.pocet, dialogu);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowTitle(), titulek("PDgood.A"));
        EXPECT_TRUE(t->isVisible());
        EXPECT_EQ(hlavicka(t), napsano);
        EXPECT_EQ(t->Sondy->model()->rowCount(), 2);
        EXPECT_EQ(t->Takty->model()->rowCount(), 3);
        EXPECT_EQ(t->Pohyby->model()->rowCount(), 4);

        if (!c.soubor.isEmpty()) d.odpovedi << c.soubor;
        odpovez(modaly, "Ano");
        c.spust(w);
        QTest::qWait(30);
        ASSERT_EQ(otazek(), 2);
        EXPECT_EQ(modaly.videno.last(), kOtazka);
        EXPECT_EQ(d.pocet, dialogu + (c.soubor.isEmpty() ? 0 : 1));
        c.zahozeno(w);
        // What is left is unchanged: the window closes without a question.
        if (w->isVisible()) zavri(w);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(otazek(), 2);
        modaly.videno.clear();
    }
}

// No question where nothing would be lost: a fresh window, a value typed and put back
// (a header box and a grid cell), a file just opened, or saved. A save that fails, or a
// value that cannot be written, leaves the work unsaved.
TEST_F(ParameterEditorUnsaved, AsksOnlyWhenSomethingWouldBeLost) {
    const QString pd = napisPD("in.pd");
    const QString soubor = napis("soubor", "x");  // a regular file: no folder can be made under it
    Dialogy d;
    gui_test::Modaly modaly;
    SDialogy dialogy;
    auto otazek = [&] { return int(modaly.videno.count(kOtazka)); };

    // Fresh windows: before any file, and after one was read in another window.
    for (int i = 0; i < 2; ++i) {
        Okno_* w = noveOkno();
        ASSERT_NE(w, nullptr);
        if (i == 1) {
            EXPECT_EQ(w->StrankaTORV->CisloSkenu->text(), QStringLiteral("4711"));
        }
        w->Tlacitka[1]->click();
        w->Tlacitka[2]->click();
        if (i == 0) {
            d.odpovedi << pd;
            w->Tlacitka[0]->click();
            ASSERT_EQ(w->windowTitle(), titulek("in.pd"));
        }
        zavri(w);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(otazek(), 0) << i;
    }

    Okno_* w = noveOkno();
    ASSERT_NE(w, nullptr);
    d.odpovedi << pd;
    w->Tlacitka[0]->click();
    TStrankaTORV* t = w->StrankaTORV;
    // Typed and put back: the same bytes would be written.
    t->Blok->setText(QStringLiteral("9"));
    t->Blok->setText(QStringLiteral("B1"));
    QAbstractItemModel* m = t->Takty->model();
    const QString gain = m->index(0, 3).data().toString();
    m->setData(m->index(0, 3), QStringLiteral("26"), Qt::EditRole);
    m->setData(m->index(0, 3), gain, Qt::EditRole);
    t->Radius->setText(QStringLiteral("0500"));  // another way of writing 500
    const int dialogu = d.pocet;
    d.odpovedi << QString();
    w->Tlacitka[0]->click();  // the file dialog, cancelled
    EXPECT_EQ(d.pocet, dialogu + 1);
    EXPECT_EQ(otazek(), 0);

    // A changed grid cell is unsaved work too.
    m->setData(m->index(0, 3), QStringLiteral("26"), Qt::EditRole);
    odpovez(modaly, "Ne");
    zavri(w);
    EXPECT_EQ(otazek(), 1);
    ASSERT_TRUE(w->isVisible());

    // A save that fails keeps it unsaved; one that succeeds does not.
    d.odpovedi << soubor + QStringLiteral("/x.pd");
    t->Ulozeni[1]->click();
    QTest::qWait(30);
    odpovez(modaly, "Ne");
    zavri(w);
    EXPECT_EQ(otazek(), 2);
    ASSERT_TRUE(w->isVisible());
    t->Ulozeni[0]->click();
    EXPECT_EQ(d.pocet, dialogu + 2);
    zavri(w);
    EXPECT_EQ(otazek(), 2);
    EXPECT_FALSE(w->isVisible());

    // A value that cannot be written has not been saved either.
    w = noveOkno();
    ASSERT_NE(w, nullptr);
    d.odpovedi << pd;
    w->Tlacitka[0]->click();
    w->StrankaTORV->Stena->setText(QStringLiteral("5000"));
    odpovez(modaly, "Ano");
    zavri(w);
    EXPECT_EQ(otazek(), 3);
    EXPECT_FALSE(w->isVisible());
}

// A window's PVZ tables are its own: an edit there is unsaved work of that window until
// its PVZ save. An open asks before replacing them, and closing the window asks whatever
// other editor windows are open; a window opened later starts with the file as it was
// opened or saved, not with another window's unsaved edits.
TEST_F(ParameterEditorUnsaved, EachWindowAsksAboutItsOwnPvzTables) {
    const QString xml = napisPVZ("in.xml");
    Dialogy d;
    gui_test::Modaly modaly;
    SDialogy dialogy;
    auto otazek = [&] { return int(modaly.videno.count(kOtazka)); };

    Okno_* a = noveOkno();
    ASSERT_NE(a, nullptr);
    d.odpovedi << xml;
    a->Tlacitka[0]->click();
    TStrankaPVZ* p = a->StrankaPVZ;
    ASSERT_EQ(p->CisloSkenu->text(), QStringLiteral("S-01"));
    // Typed and put back: nothing to lose.
    p->CisloSkenu->setText(QStringLiteral("S-9"));
    p->CisloSkenu->setText(QStringLiteral("S-01"));
    d.odpovedi << QString();
    a->Tlacitka[0]->click();
    EXPECT_EQ(otazek(), 0);

    p->CisloSkenu->setText(QStringLiteral("S-9"));
    {
        odpovez(modaly, "Ne");
        const int dialogu = d.pocet;
        a->Tlacitka[0]->click();  // "Načíst"
        EXPECT_EQ(otazek(), 1);
        EXPECT_EQ(d.pocet, dialogu);
        EXPECT_EQ(a->windowTitle(), titulek("in.xml"));
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(p->CisloSkenu->text(), QStringLiteral("S-9"));
        ASSERT_EQ(p->tabulky().Hlavicky.size(), 2u);
        EXPECT_EQ(p->tabulky().Hlavicky[0].HL_Num_sken, QStringLiteral("S-9"));
    }
    // The "Nový ..." buttons only swap the pages: nothing is dropped, nothing asked.
    a->Tlacitka[2]->click();
    EXPECT_TRUE(a->StrankaTORV->isVisible());
    a->Tlacitka[1]->click();
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->CisloSkenu->text(), QStringLiteral("S-9"));
    EXPECT_EQ(otazek(), 1);

    // A second window starts with the file as opened, and has nothing to lose.
    Okno_* b = noveOkno();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->StrankaPVZ->CisloSkenu->text(), QStringLiteral("S-01"));
    zavri(b);
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(otazek(), 1);
    // The first one asks, although another editor window is open.
    Okno_* c = noveOkno();
    ASSERT_NE(c, nullptr);
    odpovez(modaly, "Ne");
    zavri(a);
    EXPECT_EQ(otazek(), 2);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(p->CisloSkenu->text(), QStringLiteral("S-9"));
    odpovez(modaly, "Ano");
    zavri(a);
    EXPECT_EQ(otazek(), 3);
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(c->StrankaPVZ->CisloSkenu->text(), QStringLiteral("S-01"));

    // An edit saved is no unsaved work, and a window opened later starts with it.
    c->StrankaPVZ->CisloSkenu->setText(QStringLiteral("S-7"));
    d.odpovedi << dir.filePath(QStringLiteral("ulozeny.xml"));
    c->StrankaPVZ->Ulozeni[4]->click();
    ASSERT_EQ(c->windowTitle(), titulek("ulozeny.xml"));
    zavri(c);
    EXPECT_FALSE(c->isVisible());
    Okno_* e = noveOkno();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->StrankaPVZ->CisloSkenu->text(), QStringLiteral("S-7"));
    zavri(e);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(otazek(), 3);
    EXPECT_EQ(modaly.videno.size(), 3) << modaly.videno.join(" | ").toStdString();
}
