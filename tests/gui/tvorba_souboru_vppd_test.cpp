// The parameter-file editor opened through its launcher: both pages filled from files
// the builders wrote, edits carried into the saved files, and the page switches.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QToolButton>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "mainwindow/JeFormUnit.h"
#include "mainwindow/ZobrazUnit.h"
#include "model/CtePD2XmlUnit.h"
#include "model/SouboryUnit.h"
#include "model/TabulkyPVZUnit.h"
#include "model/errors.h"
#include "model/TvorbaVPPDUnit.h"
#include "parameters/TvorbaSouboruVPPDForm.h"
#include "parameters/TvorbaSouboruVPPDPvz.h"
#include "parameters/TvorbaSouboruVPPDRozvrh.h"
#include "parameters/TvorbaSouboruVPPDTorv.h"
#include "pd_builder.h"
#include "platform/FloatSpin.h"
#include "platform/Nahrady.h"
#include "platform/RecordGrid.h"
#include "pvz_builder.h"

namespace {

QByteArray obsah(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void snimek(QWidget* w, const char* jmeno) {
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
    w->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/") + QString::fromLatin1(jmeno));
}

QString bunka(RecordGrid* g, int r, int c) { return g->model()->index(r, c).data().toString(); }

fx::PdFile pdSoubor() {
    fx::PdFile f;
    f.num_sken = "4711";
    f.part = "KOLENO 3";
    f.probes = {fx::PdProbe{}, fx::PdProbe{}};
    f.probes[1].Uhel = "60";
    f.probes[1].Smer = "3";
    f.probes[1].Povrch = "2";
    f.probes[1].Vyrobnicislo = "SN77";
    f.channels = {fx::PdChannel{}, fx::PdChannel{}, fx::PdChannel{}};
    f.channels[2].Sonda = "2";
    f.channels[2].Probe_Delay_text = "2.5";  // a point in the file
    f.start_position = {100, 200, 0, 0, 0, 0, 0, 0, 0};
    f.moves = {{0, 10, 500, 1}, {0, 10, 1500, 0}, {0, 20, 500, 1}, {0, 20, 1500, 0}};
    return f;
}

fx::PvzFile pvzSoubor() {
    fx::PvzFile f;
    f.taktIdAttribute = QStringLiteral("Id_takt");
    fx::PvzScan a;
    a.num_scan = QStringLiteral("S-01");
    a.orientation = QStringLiteral("2");
    a.note_rep = QStringLiteral("opak");
    a.radius = 12.5;
    a.num_moving_union_x = 2;
    a.num_moving_union_y = 3;
    a.takts.clear();
    for (int t = 0; t < 12; ++t) {
        fx::PvzTakt k;
        k.Id = QString::number(t + 1);
        k.probe_ID = QStringLiteral("P%1").arg(t + 1);
        a.takts.push_back(k);
    }
    a.steps = {fx::PvzStep{}, fx::PvzStep{}, fx::PvzStep{}};
    for (int s = 0; s < 3; ++s) a.steps[size_t(s)].num_step = QString::number(s);
    fx::PvzScan b;
    b.num_scan = QStringLiteral("S-02");
    b.takts.clear();
    f.scans = {a, b};
    return f;
}

}  // namespace

TEST(TvorbaSouboruVPPD, BothPagesOpenEditAndSave) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pd = dir.filePath(QStringLiteral("in.pd"));
    const QByteArray pdBytes = fx::pdFileBytes(pdSoubor());
    ASSERT_TRUE(fx::savePdFile(pdSoubor(), pd));
    const QString pvz = dir.filePath(QStringLiteral("in.xml"));
    ASSERT_TRUE(fx::savePvzFile(pvzSoubor(), pvz));

    // A Czech user: the probe delay is shown with a comma, the file keeps its point.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    QString dalsi;  // what the next file dialog answers
    nahrady().souborEditoruPD = [&](QWidget*, bool, const QString&, const QString&) { return dalsi; };

    ZobrazTvorbuVPPD();
    auto* w = qobject_cast<TFormTvorbasouboruVPPD*>(posledniOkno(Okno::TvorbuVPPD));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_TRUE(JeForm[JeFormOkno::TFormTvorbasouboruVPPD]);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Soubor parametrů: "));
    // The PVZ page at start; both "Nový ..." buttons swap the pages.
    EXPECT_TRUE(w->StrankaPVZ->isVisible());
    EXPECT_FALSE(w->StrankaTORV->isVisible());
    w->Tlacitka[2]->click();
    EXPECT_TRUE(w->StrankaTORV->isVisible());
    w->Tlacitka[1]->click();
    EXPECT_TRUE(w->StrankaPVZ->isVisible());

    // A new fixed-width file made on the empty page: "Uložit" without a path asks for a name.
    {
        w->Tlacitka[1]->click();
        TStrankaTORV* n = w->StrankaTORV;
        n->CisloSkenu->setText(QStringLiteral("0001"));
        n->Orientace->setText(QStringLiteral("A"));
        n->Cast->setText(QStringLiteral("NOVY"));
        n->NavigatorSond->button(RecordNavigator::Insert)->click();
        n->NavigatorTaktu->button(RecordNavigator::Insert)->click();
        dalsi = dir.filePath(QStringLiteral("novy.vp"));
        n->Ulozeni[0]->click();
        const QByteArray b = obsah(dalsi);
        ASSERT_EQ(b.size(), 138 + 30 + 24);
        EXPECT_EQ(b.left(5), "0001A");
        EXPECT_EQ(b.mid(17, 13), "NOVY         ");
        EXPECT_EQ(b.at(130), 1);
        EXPECT_EQ(b.at(131), 1);
        EXPECT_EQ(b.mid(138 + 15, 2), "01");     // direction "--", surface "Rovný"
        EXPECT_EQ(b.mid(138 + 30, 2), " 1");     // the takt's probe
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Soubor parametrů: novy.vp"));
        w->Tlacitka[2]->click();
    }

    // A cancelled open changes nothing.
    dalsi.clear();
    w->Tlacitka[0]->click();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Soubor parametrů: novy.vp"));
    EXPECT_EQ(SOUB_VP.CeleJmeno_VP, QStringLiteral("novy.vp"));

    // The fixed-width PD file.
    dalsi = pd;
    w->Tlacitka[0]->click();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Soubor parametrů: in.pd"));
    TStrankaTORV* t = w->StrankaTORV;
    ASSERT_TRUE(t->isVisible());
    EXPECT_EQ(t->CisloSkenu->text(), QStringLiteral("4711"));
    EXPECT_EQ(t->Cast->text(), QStringLiteral("KOLENO 3"));
    EXPECT_EQ(t->Datum->text(), QStringLiteral("15.03.21"));
    EXPECT_EQ(t->Radius->text(), QStringLiteral("500"));
    EXPECT_EQ(t->JednotkaY->currentText(), QStringLiteral("2"));
    ASSERT_EQ(t->Sondy->model()->rowCount(), 2);
    EXPECT_EQ(bunka(t->Sondy, 1, 1), QStringLiteral("60"));
    EXPECT_EQ(bunka(t->Sondy, 1, 5), QStringLiteral("+x"));
    EXPECT_EQ(bunka(t->Sondy, 1, 6), QStringLiteral("Vnější"));
    ASSERT_EQ(t->Takty->model()->rowCount(), 3);
    EXPECT_EQ(bunka(t->Takty, 2, 0), QStringLiteral("3"));
    EXPECT_EQ(bunka(t->Takty, 2, 7), QStringLiteral("2,5"));
    EXPECT_EQ(t->Pohyby->model()->rowCount(), 4);
    EXPECT_EQ(t->VychoziPozice[1]->text(), QStringLiteral("200"));
    EXPECT_EQ(t->ParametrySkenu[1]->Value(), 1500);  // TRIP end: X of the second move
    EXPECT_EQ(t->ParametrySkenu[4]->Value(), 2);     // four moves
    snimek(w, "tvorba_vppd_torv.png");
    t->Zalozky->setCurrentIndex(1);
    snimek(w, "tvorba_vppd_torv_pohyby.png");
    t->Zalozky->setCurrentIndex(0);

    // "Uložit" without edits gives the same bytes back, moves included.
    t->Ulozeni[0]->click();
    EXPECT_EQ(obsah(pd), pdBytes);
    // An edit reaches the file; the rest stays.
    t->Radius->setText(QStringLiteral("750"));
    t->Takty->model()->setData(t->Takty->model()->index(0, 3), QStringLiteral("26"), Qt::EditRole);
    t->Ulozeni[0]->click();
    QByteArray ocekavano = pdBytes;
    ocekavano.replace(30, 4, " 750");
    ocekavano.replace(138 + 60 + 4, 4, "  26");
    EXPECT_EQ(obsah(pd), ocekavano);
    // A value beyond the box is brought to its limit as it comes (nothing ends that entry
    // later): the box shows what a save would write.
    t->Stena->setText(QStringLiteral("5000"));
    EXPECT_EQ(t->Stena->text(), QStringLiteral("999"));
    EXPECT_EQ(obsah(pd), ocekavano);
    t->Stena->setText(QStringLiteral("20"));
    // "Uložit jen jako VP": a new file without start position and moves.
    dalsi = dir.filePath(QStringLiteral("nove.vp"));
    t->Ulozeni[2]->click();
    EXPECT_EQ(obsah(dalsi), ocekavano.left(138 + 2 * 30 + 3 * 24));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Soubor parametrů: nove.vp"));
    EXPECT_EQ(t->Pohyby->model()->rowCount(), 0);

    // The PVZ file.
    dalsi = pvz;
    w->Tlacitka[0]->click();
    TStrankaPVZ* p = w->StrankaPVZ;
    ASSERT_TRUE(p->isVisible());
    ASSERT_EQ(p->Skeny->model()->rowCount(), 2);
    EXPECT_EQ(p->Zalozky->tabText(0), QStringLiteral("Parametry pro PVZ - Základní data Sken S-01 / 2"));
    EXPECT_EQ(p->Takty->model()->rowCount(), 12);
    EXPECT_EQ(bunka(p->Takty, 9, 2), QStringLiteral("10"));  // file order
    EXPECT_EQ(p->JednotkaX->text(), QStringLiteral("Portál"));
    EXPECT_EQ(p->MeritkoX->text(), QStringLiteral("0,50 st / div"));  // the comma of every shown number
    EXPECT_EQ(p->Pohyby->model()->rowCount(), 4);
    EXPECT_EQ(p->SeznamSkenu->count(), 2);
    snimek(w, "tvorba_vppd_pvz.png");
    p->Zalozky->setCurrentIndex(1);
    snimek(w, "tvorba_vppd_pvz_pohyby.png");
    p->Zalozky->setCurrentIndex(0);

    // Another scan: header and details follow.
    p->Skeny->setCurrentRecord(1);
    EXPECT_EQ(p->CisloSkenu->text(), QStringLiteral("S-02"));
    EXPECT_EQ(p->Takty->model()->rowCount(), 0);
    EXPECT_EQ(p->Zalozky->tabText(1), QStringLiteral("Parametry pro PVZ - Parametry pohybů Sken S-02 / 1"));
    // Typing the number changes the scan list at once.
    p->CisloSkenu->setText(QStringLiteral("S-2B"));
    EXPECT_EQ(bunka(p->Skeny, 1, 0), QStringLiteral("S-2B"));
    EXPECT_EQ(p->tabulky().Hlavicky[1].HL_Num_sken, QStringLiteral("S-2B"));
    // A takt added by the navigator.
    p->NavigatorTaktu->button(RecordNavigator::Insert)->click();
    EXPECT_EQ(p->Takty->model()->rowCount(), 1);

    // "Uložit jako ..." (left) appends ".xml" only when missing.
    dalsi = dir.filePath(QStringLiteral("abc"));
    p->Ulozeni[4]->click();
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("abc.xml"))));
    // The saved file is the one the window names now.
    EXPECT_EQ(SOUB_VP.CeleJmeno_VP, QStringLiteral("abc.xml"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Soubor parametrů: abc.xml"));
    std::vector<PVP2Record> zpet;
    readPvzScans(obsah(dir.filePath(QStringLiteral("abc.xml"))), QStringLiteral("abc.xml"), zpet);
    ASSERT_EQ(zpet.size(), 2u);
    EXPECT_EQ(zpet[1].num_sken, QStringLiteral("S-2B"));
    EXPECT_EQ(zpet[1].Takts_parametres.size(), 1u);
    EXPECT_EQ(zpet[0].Takts_parametres.size(), 12u);
    EXPECT_EQ(zpet[0].radius, 12.5f);
    EXPECT_EQ(zpet[0].Move_parameters.size(), 3u);

    // The takts of scan 1 saved as a takt file and loaded into scan 2.
    p->Skeny->setCurrentRecord(0);
    dalsi = dir.filePath(QStringLiteral("takty.xml"));
    p->UlozitTakty->click();
    ASSERT_TRUE(QFile::exists(dalsi));
    EXPECT_FALSE(QFile::exists(dalsi + QStringLiteral(".xml")));
    p->Skeny->setCurrentRecord(1);
    p->NacistTakty->click();
    EXPECT_EQ(p->Takty->model()->rowCount(), 12);
    EXPECT_EQ(bunka(p->Takty, 11, 3), QStringLiteral("P12"));

    // "Konec" hides the window and clears its flag.
    w->Tlacitka[3]->click();
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(JeForm[JeFormOkno::TFormTvorbasouboruVPPD]);
    nahrady().souborEditoruPD = nullptr;
    QLocale::setDefault(QLocale::c());
}
