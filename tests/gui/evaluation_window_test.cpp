// The evaluation window: opened through its launcher, the file commands on files from
// the builders, the grid's state colours, the detail panel by row state, the preview in
// its three projections, the text export; the attach dialog; the store command.
#include <gtest/gtest.h>

#include <QAction>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <random>

#include "evaluation/HodnoceniSouborVDForm.h"
#include "evaluation/NahledVD.h"
#include "evaluation/OtevreniVDForm.h"
#include "evaluation/PrikazyUlozeni.h"
#include "mainwindow/JeFormUnit.h"
#include "mainwindow/ZobrazUnit.h"
#include "model/CteVDUnit.h"
#include "model/CteVMUnit.h"
#include "model/SouboryUnit.h"
#include "model/TypyUnit.h"
#include "model/ZaznamyVDUnit.h"
#include "model/ui_callbacks.h"
#include "assistive_road.h"
#include "evaluation_test_support.h"
#include "file_size_limit.h"
#include "otp_builder.h"
#include "platform/CharacterFilter.h"
#include "platform/DataGrid.h"
#include "platform/RecordGrid.h"
#include "window_activation.h"
#include "platform/Nahrady.h"

#include "../model/vmdump_runner.h"
#include <QJsonArray>

namespace {

QByteArray nacti(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString vystup(const QString& jmeno) {
    QDir(QStringLiteral(TEST_OUTPUT_DIR)).mkpath(QStringLiteral("."));
    return QStringLiteral(TEST_OUTPUT_DIR "/") + jmeno;
}

// One scan with a takt of each state, a separator and a second scan; one image with
// two green points around an indication at (30, 10, 45) in the box 10..50, 0..20, 30..60.
fx::otp::File soubor() {
    fx::otp::File f;
    fx::otp::Scan s;
    s.Scan = QStringLiteral("0123/X");
    s.takts.push_back(evaltest::takt(1, 1, QStringLiteral("bez dat")));
    s.takts.push_back(evaltest::takt(2, 2));
    s.takts.push_back(evaltest::takt(3, 3, QStringLiteral("čisto")));
    fx::otp::Takt t4 = evaltest::takt(4, 4, QStringLiteral("ponechat"));
    fx::otp::Indication i;
    i.Ax = 30, i.Ay = 10, i.Az = 45, i.Ap = 73, i.Ad = -2.5f, i.Dn = 1.5f;
    i.dx = 40, i.dy = 20, i.dz = 30;
    i.x1 = 10, i.x2 = 50, i.y1 = 0, i.y2 = 20, i.z1 = 30, i.z2 = 60;
    i.Note = QStringLiteral("trhlina; u svaru\r\n2. řádek");
    i.Image = 1;
    i.Data_Image = 0;
    t4.indications.push_back(i);
    fx::otp::Indication j = i;
    j.Image = 0;
    j.Note.clear();
    t4.indications.push_back(j);
    s.takts.push_back(t4);
    f.scans.push_back(s);
    fx::otp::Scan sep;
    sep.takts.push_back(evaltest::takt(0, 0));
    sep.takts[0].Angle.clear();
    sep.takts[0].probe_direction.clear();
    f.scans.push_back(sep);
    fx::otp::Scan s2;
    s2.Scan = QStringLiteral("0123/XA");
    s2.takts.push_back(evaltest::takt(2, 1));
    f.scans.push_back(s2);
    fx::otp::Image im;
    im.points.push_back({0, 1, 0, 20, 5, 40});
    im.points.push_back({0, 1, 0, 40, 15, 50});
    // Deeper than 100 mm below the box: not drawn in C.
    im.points.push_back({0, 1, 0, 45, 18, 300});
    f.images.push_back(im);
    return f;
}

// Rows of soubor(): 0 state 1, 1 state 2, 2 state 3, 3 and 4 state 4, 5 separator, 6 state 2.
constexpr int kRadku = 7;

class EvaluationWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        evaltest::zacni(ui_);
        nahrady().souborHodnoceni = [this](const QString&, const QString& nazev, bool ulozit) {
            posledniNazev_ = nazev;
            posledniUlozit_ = ulozit;
            if (vybery_.isEmpty()) return QString();
            return vybery_.takeFirst();
        };
        otp_ = dir_.filePath(QStringLiteral("Vysledky.OTP"));
        ASSERT_TRUE(fx::otp::saveFile(soubor(), otp_));
    }
    void TearDown() override {
        evaltest::skonci(ui_);
    }

    TFormHodnoceniSouborVD* otevri() {
        ZobrazHodnoceniSouborVD();
        TFormHodnoceniSouborVD* w = TFormHodnoceniSouborVD::instance();
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        QTest::qWait(120);
        return w;
    }
    TFormHodnoceniSouborVD* otevriSoubor() {
        TFormHodnoceniSouborVD* w = otevri();
        vybery_ << otp_;
        w->akce(PrikazVD::Otevrit, true)->trigger();
        QTest::qWait(50);
        return w;
    }

    QTemporaryDir dir_;
    QString otp_;
    RecordingUi ui_;
    QStringList vybery_;
    QString posledniNazev_;
    bool posledniUlozit_ = false;
};

TEST_F(EvaluationWindow, WithoutResultsOnlyNewOpenAndEnd) {
    TFormHodnoceniSouborVD* w = otevri();
    ASSERT_TRUE(w);
    EXPECT_TRUE(JeForm[JeFormOkno::TFormHodnoceniSouborVD]);
    EXPECT_EQ(w->size(), QSize(800, 650));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Výsledky zaměřování: ")));
    EXPECT_FALSE(w->grid()->isEnabled());
    for (int i = 0; i < int(PrikazVD::Pocet); ++i) {
        const PrikazVD p = PrikazVD(i);
        const bool ocekavano = p == PrikazVD::Novy || p == PrikazVD::Otevrit || p == PrikazVD::Konec;
        EXPECT_EQ(w->akce(p, true)->isEnabled(), ocekavano) << i;
        if (QAction* a = w->akce(p, false)) {
            EXPECT_EQ(a->isEnabled(), ocekavano) << i;
        }
    }
    w->grab().save(vystup(QStringLiteral("evaluation_empty.png")));
    // One window at a time: the command raises the one that exists.
    ZobrazHodnoceniSouborVD();
    EXPECT_EQ(TFormHodnoceniSouborVD::instance(), w);
    w->akce(PrikazVD::Konec, true)->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(JeForm[JeFormOkno::TFormHodnoceniSouborVD]);
}

TEST_F(EvaluationWindow, OpenSaveKeepsBlocksAndSaveAsSwitchesFile) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    EXPECT_FALSE(posledniUlozit_);
    ASSERT_EQ(w->table()->RecordCount(), kRadku);
    EXPECT_EQ(w->table()->RecNo(), 1);
    EXPECT_TRUE(w->grid()->isEnabled());
    EXPECT_TRUE(w->akce(PrikazVD::Exportovat, false)->isEnabled());
    EXPECT_TRUE(Hodnoceni.JeEditVD);

    const QByteArray puvodni = nacti(otp_);
    w->akce(PrikazVD::Ulozit, true)->trigger();
    const QByteArray ulozeno = nacti(otp_);
    ASSERT_EQ(ulozeno.size(), puvodni.size());
    // Only the saved date (bytes 30..37) changes.
    EXPECT_EQ(ulozeno.left(30).toHex(), puvodni.left(30).toHex());
    EXPECT_EQ(ulozeno.mid(38).toHex(), puvodni.mid(38).toHex());

    // "Uložit jako": the last extension is replaced; the file opened before stays as it is.
    vybery_ << dir_.filePath(QStringLiteral("Kopie.A.txt"));
    w->akce(PrikazVD::UlozitJako, false)->trigger();
    EXPECT_TRUE(posledniUlozit_);
    const QString kopie = dir_.filePath(QStringLiteral("Kopie.A.otp"));
    ASSERT_TRUE(QFile::exists(kopie));
    EXPECT_EQ(nacti(kopie).mid(38), puvodni.mid(38));
    EXPECT_EQ(SOUB_VD_ED.CeleJmeno, QStringLiteral("Kopie.A.otp"));

    // Every row deleted: the saved file has an empty scan list and keeps its image.
    while (w->table()->RecordCount() > 0) w->table()->smazRadek(0);
    EXPECT_TRUE(w->zmeneno());
    w->akce(PrikazVD::Ulozit, true)->trigger();
    EXPECT_FALSE(w->zmeneno());
    EXPECT_EQ(nacti(otp_), ulozeno);
    const PVDRecord v = cteVDSoubor(kopie);
    EXPECT_EQ(v.Offset2.NON_Scan, 0);
    EXPECT_EQ(v.Offset4.NON_Image, 1);

    // Overwriting asks; No keeps the file.
    const QByteArray predtim = nacti(otp_);
    ui_.answer = false;
    vybery_ << otp_;
    w->akce(PrikazVD::UlozitJako, true)->trigger();
    EXPECT_EQ(ui_.questions.size(), 1);
    EXPECT_EQ(nacti(otp_), predtim);
}

// The caption names the file the window shows and saves: after "Otevřít" of another
// file, after "Nový" (no name yet) and after "Uložit jako...".
TEST_F(EvaluationWindow, CaptionNamesTheFileTheWindowSaves) {
    SOUB_VD.CeleCesta = dir_.path() + QLatin1Char('/');
    SOUB_VD.CeleJmeno = QStringLiteral("Pripojeny.OTP");
    TFormHodnoceniSouborVD* w = otevri();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Výsledky zaměřování: Pripojeny.OTP"));
    vybery_ << otp_;
    w->akce(PrikazVD::Otevrit, true)->trigger();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Výsledky zaměřování: Vysledky.OTP"));
    w->akce(PrikazVD::Novy, true)->trigger();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Výsledky zaměřování: "));
    vybery_ << dir_.filePath(QStringLiteral("Druhy"));
    w->akce(PrikazVD::UlozitJako, true)->trigger();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Výsledky zaměřování: Druhy.otp"));
}

// "Uložit jako..." into a folder that cannot exist (a regular file stands in its place)
// fails with a message; the window stays on the open file: caption, file name and the
// next "Uložit" all go to it.
TEST_F(EvaluationWindow, FailedSaveAsLeavesTheOpenFileCurrent) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    const QString prekazka = dir_.filePath(QStringLiteral("soubor"));
    {
        QFile f(prekazka);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    w->table()->setRecNo(2);
    w->memo()->setPlainText(QStringLiteral("neuloženo"));
    w->table()->setRecNo(3);
    ASSERT_TRUE(w->zmeneno());
    ui_.messages.clear();
    vybery_ << prekazka + QStringLiteral("/Jinam.otp");
    w->akce(PrikazVD::UlozitJako, true)->trigger();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].kind, MessageKind::Error);
    EXPECT_FALSE(QFile::exists(prekazka + QStringLiteral("/Jinam.otp")));
    EXPECT_EQ(SOUB_VD_ED.CeleJmeno, QStringLiteral("Vysledky.OTP"));
    EXPECT_TRUE(Hodnoceni.JeEditVD);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Výsledky zaměřování: Vysledky.OTP"));
    EXPECT_TRUE(w->zmeneno());

    w->akce(PrikazVD::Ulozit, true)->trigger();
    EXPECT_EQ(ui_.messages.size(), 1u);
    EXPECT_FALSE(w->zmeneno());
    EXPECT_EQ(cteVDSoubor(otp_).Offset2.ListOfScan[0].Chanel_Work[1].CH_Note, QStringLiteral("neuloženo"));
}

// "Uložit" whose write fails half-way (beyond the file-size limit, as on a full disk): the
// error dialog gives the Czech cause, the file keeps every byte and nothing is left beside
// it, the window keeps its caption and its unsaved work and still asks before it closes.
// Once the write can go through, the same "Uložit" saves.
TEST_F(EvaluationWindow, FailedWriteKeepsTheFileAndTheUnsavedWork) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    const QByteArray puvodni = nacti(otp_);
    ASSERT_GT(puvodni.size(), 64);
    w->table()->setRecNo(2);
    w->memo()->setPlainText(QStringLiteral("neuloženo"));
    w->table()->setRecNo(3);
    ASSERT_TRUE(w->zmeneno());
    const QString titulek = w->windowTitle();
    ui_.messages.clear();
    {
        fx::FileSizeLimit mez(64);
        ASSERT_TRUE(mez.ok());
        w->akce(PrikazVD::Ulozit, true)->trigger();
    }
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(ui_.messages[0].text,
              QStringLiteral("Soubor „%1“ nelze zapsat: soubor by byl větší, než systém dovolí").arg(otp_));
    EXPECT_EQ(nacti(otp_), puvodni);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Vysledky.OTP")});
    EXPECT_EQ(w->windowTitle(), titulek);
    EXPECT_EQ(SOUB_VD_ED.CeleJmeno, QStringLiteral("Vysledky.OTP"));
    EXPECT_TRUE(Hodnoceni.JeEditVD);
    EXPECT_TRUE(w->zmeneno());

    // "Konec" still asks about the unsaved work; "Ne" keeps the window.
    ui_.answer = false;
    ui_.questions.clear();
    w->close();
    EXPECT_EQ(ui_.questions,
              QStringList{QStringLiteral(": Pracovní záznamy nebyly uloženy. Změny budou ztraceny. Pokračovat?")});
    EXPECT_TRUE(w->isVisible());
    ui_.answer = true;

    w->akce(PrikazVD::Ulozit, true)->trigger();
    EXPECT_EQ(ui_.messages.size(), 1u);
    EXPECT_FALSE(w->zmeneno());
    EXPECT_EQ(cteVDSoubor(otp_).Offset2.ListOfScan[0].Chanel_Work[1].CH_Note, QStringLiteral("neuloženo"));
}

// A file that is no results file is refused with the error message; the window keeps
// what it showed and its file, and "Uložit" never writes over the refused file.
TEST_F(EvaluationWindow, ForeignFileIsRefusedAndNeverWrittenOver) {
    std::mt19937 nahoda(20000);  // fixed seed: the same bytes on every run
    QByteArray nahodne(20000, '\0');
    for (char& c : nahodne) c = char(nahoda() & 0xFF);
    const QString cizi = dir_.filePath(QStringLiteral("Cizi.OTP"));
    auto zapis = [&cizi](const QByteArray& b) {
        QFile f(cizi);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    };
    const QString zacatek = QStringLiteral("Soubor „%1“: Nejde o soubor výsledků zaměřování, nebo je poškozený: ").arg(cizi);

    // A window without results: nothing to save after the refusal.
    zapis(nahodne);
    TFormHodnoceniSouborVD* w = otevri();
    ASSERT_TRUE(w);
    vybery_ << cizi;
    w->akce(PrikazVD::Otevrit, true)->trigger();
    QTest::qWait(50);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(ui_.messages[0].text.startsWith(zacatek + QStringLiteral("pozice bloku 1 ")))
        << ui_.messages[0].text.toStdString();
    EXPECT_TRUE(PVD_Data.empty());
    EXPECT_EQ(w->table()->RecordCount(), 0);
    EXPECT_FALSE(w->akce(PrikazVD::Ulozit, true)->isEnabled());
    EXPECT_FALSE(w->akce(PrikazVD::Ulozit, false)->isEnabled());
    EXPECT_TRUE(SOUB_VD_ED.CeleJmeno.isEmpty());
    EXPECT_EQ(nacti(cizi), nahodne);

    // A window showing a file: its rows and its file stay, and "Uložit" writes that file.
    vybery_ << otp_;
    w->akce(PrikazVD::Otevrit, true)->trigger();
    QTest::qWait(50);
    ASSERT_EQ(w->table()->RecordCount(), kRadku);
    const QByteArray hlavicka = fx::otp::fileBytes(soubor()).left(30);
    const struct {
        const char* co;
        QByteArray bajty;
        QString zprava;
    } pripady[] = {
        {"random bytes", nahodne, QStringLiteral("pozice bloku 1 ")},
        {"a header cut at 30 bytes", hlavicka, QStringLiteral("má jen 30 bajtů")},
    };
    for (const auto& p : pripady) {
        zapis(p.bajty);
        ui_.messages.clear();
        vybery_ << cizi;
        w->akce(PrikazVD::Otevrit, false)->trigger();
        QTest::qWait(50);
        ASSERT_EQ(ui_.messages.size(), 1u) << p.co;
        EXPECT_EQ(ui_.messages[0].kind, MessageKind::Error) << p.co;
        EXPECT_TRUE(ui_.messages[0].text.startsWith(zacatek + p.zprava)) << ui_.messages[0].text.toStdString();
        EXPECT_EQ(w->table()->RecordCount(), kRadku) << p.co;
        EXPECT_EQ(SOUB_VD_ED.CeleJmeno, QStringLiteral("Vysledky.OTP")) << p.co;
        ASSERT_EQ(PVD_Data.size(), 1u);
        EXPECT_EQ(PVD_Data[0].Offset2.NON_Scan, 3) << p.co;

        const QByteArray puvodni = nacti(otp_);
        w->akce(PrikazVD::Ulozit, true)->trigger();
        EXPECT_EQ(nacti(cizi), p.bajty) << p.co;
        // The window's own file was saved: only its saved date (bytes 30..37) may differ.
        EXPECT_EQ(nacti(otp_).mid(38), puvodni.mid(38)) << p.co;
    }
}

TEST_F(EvaluationWindow, NewKeepsRowsWithoutImagesAndAsksForAName) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    w->akce(PrikazVD::Novy, true)->trigger();
    EXPECT_EQ(w->table()->RecordCount(), kRadku);
    EXPECT_TRUE(w->akce(PrikazVD::Ulozit, true)->isEnabled());
    EXPECT_FALSE(w->table()->radek(3).at(VD_IMAGE_JE).toBool());
    const QByteArray puvodni = nacti(otp_);
    // Unnamed: "Uložit" asks for a name, cancelled here.
    w->akce(PrikazVD::Ulozit, true)->trigger();
    EXPECT_TRUE(posledniUlozit_);
    EXPECT_EQ(nacti(otp_), puvodni);
    vybery_ << dir_.filePath(QStringLiteral("Novy"));
    w->akce(PrikazVD::Ulozit, true)->trigger();
    const PVDRecord v = cteVDSoubor(dir_.filePath(QStringLiteral("Novy.otp")));
    EXPECT_EQ(v.Offset2.NON_Scan, 3);
    EXPECT_EQ(v.Offset4.NON_Image, 0);
}

TEST_F(EvaluationWindow, GridColoursAndDetailByRowState) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    struct Stav {
        int radek;
        QStringList polozky;
        int vybrano;
        bool box, memo, upravit, odstranitSken, odstranitZaznam;
        QRgb pozadi;  // 0: the grid's own
    };
    const QStringList dva = {QStringLiteral("NEHODNOCENO"), QStringLiteral("BEZ INDIKACÍ")};
    const Stav stavy[] = {
        {0, {QStringLiteral("BEZ ZÁZNAMU")}, 0, false, true, false, true, false, qRgb(255, 0, 0)},
        {1, dva, 0, true, true, false, true, false, qRgb(0, 0, 128)},
        {2, dva, 1, true, true, false, true, false, qRgb(0, 128, 0)},
        {3, dva + QStringList{QStringLiteral("HODNOCENO")}, 2, true, true, true, true, true, 0},
        {5, {QString()}, 0, false, false, false, false, false, 0},
    };
    for (const Stav& s : stavy) {
        w->table()->setRecNo(s.radek + 1);
        QApplication::processEvents();
        QComboBox* box = w->stavBox();
        QStringList polozky;
        for (int i = 0; i < box->count(); ++i) polozky << box->itemText(i);
        EXPECT_EQ(polozky, s.polozky) << s.radek;
        EXPECT_EQ(box->currentIndex(), s.vybrano) << s.radek;
        EXPECT_EQ(box->isEnabled(), s.box) << s.radek;
        EXPECT_EQ(w->memo()->isEnabled(), s.memo) << s.radek;
        EXPECT_EQ(w->akce(PrikazVD::UpravitZaznam, true)->isEnabled(), s.upravit) << s.radek;
        EXPECT_EQ(w->akce(PrikazVD::UpravitZaznam, false)->isEnabled(), s.upravit) << s.radek;
        EXPECT_TRUE(w->akce(PrikazVD::PridatSken, false)->isEnabled());
        EXPECT_EQ(w->akce(PrikazVD::OdstranitSken, true)->isEnabled(), s.odstranitSken) << s.radek;
        EXPECT_EQ(w->akce(PrikazVD::PridatZaznam, true)->isEnabled(), s.odstranitSken) << s.radek;
        EXPECT_EQ(w->akce(PrikazVD::OdstranitZaznam, true)->isEnabled(), s.odstranitZaznam) << s.radek;
        if (s.pozadi) {
            // The colour holds on the selected row too: the empty Ax cell.
            const QImage g = w->grid()->viewport()->grab().toImage();
            const QRect c = w->grid()->bunka(s.radek, VD_Ax);
            EXPECT_EQ(g.pixel(c.left() + 4, c.center().y()) & 0xFFFFFF, s.pozadi & 0xFFFFFF) << s.radek;
        }
    }
    // Colours of the rows not selected either.
    const QImage g = w->grid()->viewport()->grab().toImage();
    EXPECT_EQ(g.pixel(w->grid()->bunka(0, VD_Az).left() + 4, w->grid()->bunka(0, VD_Az).center().y()) & 0xFFFFFF,
              0xFF0000u);
    // The separator row's memo is empty; a note with a line break shows whole.
    EXPECT_TRUE(w->memo()->toPlainText().isEmpty());
    w->table()->setRecNo(4);
    EXPECT_EQ(w->memo()->toPlainText(), QStringLiteral("trhlina; u svaru\n2. řádek"));
    w->grab().save(vystup(QStringLiteral("evaluation_grid_states.png")));

    // Moving in the grid locks the value edits; Page Down does not.
    w->odemkniHodnoty(true);
    w->grid()->setFocus();
    QTest::keyClick(w->grid(), Qt::Key_PageDown);
    EXPECT_TRUE(w->edit(VD_Ax)->isEnabled());
    QTest::keyClick(w->grid(), Qt::Key_Up);
    EXPECT_FALSE(w->edit(VD_Ax)->isEnabled());
    EXPECT_FALSE(w->edit(VD_P_Sken)->isEnabled());
}

// The grid's An and Dn take the separator of the program's locale, as its other numbers.
TEST_F(EvaluationWindow, GridNumbersWithTheLocalesSeparator) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    const QLocale puvodni;
    QStringList c, cz;
    for (int r = 0; r < w->table()->RecordCount(); ++r) {
        QLocale::setDefault(QLocale::c());
        c << w->table()->textPole(r, VD_An) + QLatin1Char('/') + w->table()->textPole(r, VD_Dn);
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        cz << w->table()->textPole(r, VD_An) + QLatin1Char('/') + w->table()->textPole(r, VD_Dn);
    }
    QLocale::setDefault(puvodni);
    EXPECT_TRUE(c.contains(QStringLiteral("-2.5/1.5"))) << c.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(cz.contains(QStringLiteral("-2,5/1,5"))) << cz.join(QLatin1Char(' ')).toStdString();
}

TEST_F(EvaluationWindow, NoteTypedIsSavedAndClosingAsks) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    w->table()->setRecNo(2);
    w->memo()->setPlainText(QStringLiteral("nová poznámka"));
    // Moving to another row stores what was typed.
    w->table()->setRecNo(3);
    EXPECT_TRUE(w->zmeneno());
    // No to the question keeps the window and its rows.
    ui_.answer = false;
    w->close();
    QApplication::processEvents();
    ASSERT_EQ(TFormHodnoceniSouborVD::instance(), w);
    EXPECT_FALSE(PVD_Data.empty());
    w->akce(PrikazVD::Ulozit, true)->trigger();
    EXPECT_EQ(cteVDSoubor(otp_).Offset2.ListOfScan[0].Chanel_Work[1].CH_Note, QStringLiteral("nová poznámka"));
    // Saved: closing asks nothing and releases the results.
    ui_.questions.clear();
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(ui_.questions.isEmpty());
    EXPECT_TRUE(PVD_Data.empty());
    EXPECT_FALSE(Hodnoceni.JeEditVD);
}

// Another program replaced the open file after the window read it: "Uložit" and "Uložit
// jako..." over it ask first; "Ne" writes nothing and keeps the window with its unsaved
// rows, "Ano" writes them. A file nobody else changed is saved without a question.
TEST_F(EvaluationWindow, SavingOverAFileAnotherProgramChangedAsksFirst) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->table()->RecordCount(), kRadku);
    w->table()->setRecNo(2);
    w->memo()->setPlainText(QStringLiteral("moje poznámka"));
    w->table()->setRecNo(3);
    ASSERT_TRUE(w->zmeneno());
    const QString titulek = w->windowTitle();

    fx::otp::File cizi;
    fx::otp::Scan s;
    s.Scan = QStringLiteral("9999/Z");
    s.takts.push_back(evaltest::takt(3, 1, QStringLiteral("cizí sken")));
    cizi.scans.push_back(s);
    ASSERT_TRUE(fx::otp::saveFile(cizi, otp_));
    const QByteArray jejich = nacti(otp_);
    const QString otazka = QStringLiteral(": Soubor Vysledky.OTP byl mezitím změněn jiným programem. Přepsat?");

    ui_.answer = false;
    ui_.questions.clear();
    w->akce(PrikazVD::Ulozit, true)->trigger();
    vybery_ << otp_;
    w->akce(PrikazVD::UlozitJako, true)->trigger();
    EXPECT_EQ(ui_.questions, (QStringList{otazka, otazka}));
    EXPECT_EQ(nacti(otp_), jejich);
    EXPECT_TRUE(w->zmeneno());
    EXPECT_EQ(w->table()->RecordCount(), kRadku);
    EXPECT_EQ(w->windowTitle(), titulek);
    EXPECT_TRUE(Hodnoceni.JeEditVD);

    ui_.answer = true;
    ui_.questions.clear();
    w->akce(PrikazVD::Ulozit, true)->trigger();
    EXPECT_EQ(ui_.questions, QStringList{otazka});
    EXPECT_FALSE(w->zmeneno());
    const PVDRecord v = cteVDSoubor(otp_);
    ASSERT_EQ(v.Offset2.NON_Scan, 3);
    EXPECT_EQ(v.Offset2.ListOfScan[0].Chanel_Work[1].CH_Note, QStringLiteral("moje poznámka"));

    // Its own save is no change by another program.
    ui_.questions.clear();
    w->table()->setRecNo(2);
    w->memo()->setPlainText(QStringLiteral("ještě jednou"));
    w->table()->setRecNo(3);
    w->akce(PrikazVD::Ulozit, true)->trigger();
    EXPECT_TRUE(ui_.questions.isEmpty()) << ui_.questions.value(0).toStdString();
    EXPECT_EQ(cteVDSoubor(otp_).Offset2.ListOfScan[0].Chanel_Work[1].CH_Note, QStringLiteral("ještě jednou"));
}

TEST_F(EvaluationWindow, ValueEditsTakeNumbersOnly) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    w->table()->setRecNo(4);
    w->odemkniHodnoty(true);
    QLineEdit* ax = w->edit(VD_Ax);
    ax->setText(QStringLiteral("12,5"));
    ax->setModified(true);
    w->table()->Post();
    // Kept as whole millimetres: the digits typed, half away from zero, as every box rounds.
    EXPECT_EQ(w->table()->hodnota(VD_Ax).toDouble(), 13.0);
    EXPECT_TRUE(w->zmeneno());
    EXPECT_EQ(ax->text(), QStringLiteral("13"));
    // An keeps one decimal (3,25 typed is a tie: away from zero).
    QLineEdit* an = w->edit(VD_An);
    an->setText(QStringLiteral("3.25"));
    an->setModified(true);
    w->table()->Post();
    EXPECT_EQ(w->table()->hodnota(VD_An).toDouble(), 3.3);
    // No number: the box goes back to its value and says so beside it, as every number box.
    ax->setText(QStringLiteral("abc"));
    ax->setModified(true);
    w->table()->Post();
    EXPECT_EQ(w->table()->hodnota(VD_Ax).toDouble(), 13.0);
    EXPECT_EQ(ax->text(), QStringLiteral("13"));
    EXPECT_EQ(lastRefusalNote(ax), QStringLiteral("„abc“ není číslo: platí 13."));
    EXPECT_TRUE(ui_.messages.empty());
}

// A value edit holds its field's range at entry: a number the file could not keep as
// shown (Ax 3000000000 would show 2147483647 and be written as 2147483648) ends, as in
// every number box, at the nearest limit with a note; a value within the range is shown,
// stored and written as typed.
TEST_F(EvaluationWindow, ValueEditsHoldTheirRangeAndTheFileHoldsWhatIsShown) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    w->table()->setRecNo(4);
    w->odemkniHodnoty(true);
    const struct {
        int pole;
        const char* napsano;
        const char* ukazano;  // what the edit shows after Return
        double ulozeno;
        bool omezeno;
    } pripady[] = {
        {VD_Ax, "3000000000", "9999999", 9999999, true},
        {VD_Ax, "-10000000", "-9999999", -9999999, true},
        {VD_Ax, "9999999", "9999999", 9999999, false},
        {VD_Ay, "-9999999", "-9999999", -9999999, false},
        {VD_An, "1000000", "999999,9", 999999.9, true},
        {VD_An, "-999999,9", "-999999,9", -999999.9, false},
        {VD_dz, "16777217", "9999999", 9999999, true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.napsano);
        QLineEdit* e = w->edit(p.pole);
        ASSERT_TRUE(e && e->isEnabled());
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(p.napsano));
        QTest::keyClick(e, Qt::Key_Return);
        // Shown with the locale's separator, as every number of the window.
        const QString ukazano = QString::fromLatin1(p.ukazano).replace(QLatin1Char(','), QLocale().decimalPoint());
        EXPECT_EQ(e->text(), ukazano);
        EXPECT_EQ(w->table()->hodnota(p.pole).toDouble(), p.ulozeno);
        if (p.omezeno) {
            const QString mez = ukazano.startsWith(QLatin1Char('-')) ? ukazano.mid(1) : ukazano;
            EXPECT_EQ(lastRefusalNote(e), QStringLiteral("Pole bere hodnoty od -%1 do %1: %2 je uloženo jako %3.")
                                              .arg(mez, QString::fromLatin1(p.napsano), ukazano));
        }
    }
    EXPECT_TRUE(ui_.messages.empty());
    w->akce(PrikazVD::Ulozit, true)->trigger();
    const VmdumpRun r = runVmdumpTool({QStringLiteral("otp"), otp_});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject i = r.json()
                              .value("Offset2").toObject()
                              .value("ListOfScan").toArray().at(0).toObject()
                              .value("Chanel_Work").toArray().at(3).toObject()
                              .value("Indik_Chanel").toArray().at(0).toObject();
    EXPECT_EQ(i.value("Ax").toDouble(), 9999999.0);
    EXPECT_EQ(i.value("Ay").toDouble(), -9999999.0);
    EXPECT_EQ(i.value("Ad").toDouble(), -999999.9);
    EXPECT_EQ(i.value("dz").toDouble(), 9999999.0);
}

// A value edit takes a text an assistive tool sets or puts over it, with the focus (the
// row takes it when the entry ends) or without it (at once): the row, and so the save,
// holds what the edit shows.
TEST_F(EvaluationWindow, ValueEditsTakeAnAssistiveToolsText) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    ASSERT_TRUE(gui_test::ukazAktivni(*w));
    w->table()->setRecNo(4);
    w->odemkniHodnoty(true);
    QLineEdit* ax = w->edit(VD_Ax);
    QLineEdit* an = w->edit(VD_An);
    const struct {
        gui_test::Zpristupneni z;
        int pole;
        const char* text;
        const char* ukazano;
        double ulozeno;
    } pripady[] = {
        {gui_test::Zpristupneni::Nastav, VD_Ax, "123", "123", 123},
        {gui_test::Zpristupneni::Nahrad, VD_Ax, "124,5", "125", 125},
        {gui_test::Zpristupneni::Nastav, VD_An, "5,5", "5,5", 5.5},
        {gui_test::Zpristupneni::Nahrad, VD_An, "-0,25", "-0,3", -0.3},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(std::string(gui_test::jmeno(p.z)) + " " + p.text);
        QLineEdit* e = w->edit(p.pole);
        gui_test::bezFokusu(e, QString::fromLatin1(p.text), p.z, w->memo());
        // Shown with the separator of the locale the suite runs in (the program's own).
        EXPECT_EQ(e->text(), QString::fromUtf8(p.ukazano).replace(QLatin1Char(','), QLocale().decimalPoint()));
        EXPECT_EQ(w->table()->hodnota(p.pole).toDouble(), p.ulozeno);
    }
    // With the focus: taken when the entry ends (Tab).
    ax->setFocus();
    ASSERT_TRUE(ax->hasFocus());
    QAccessible::queryAccessibleInterface(ax)->setText(QAccessible::Value, QStringLiteral("77"));
    QTest::keyClick(ax, Qt::Key_Tab);
    EXPECT_EQ(ax->text(), QStringLiteral("77"));
    EXPECT_EQ(w->table()->hodnota(VD_Ax).toDouble(), 77.0);
    // And a save without leaving the edit (the save posts the row).
    an->setFocus();
    QAccessible::queryAccessibleInterface(an)->setText(QAccessible::Value, QStringLiteral("6,5"));
    ui_.answer = true;
    w->akce(PrikazVD::Ulozit, true)->trigger();
    EXPECT_EQ(w->table()->hodnota(VD_An).toDouble(), 6.5);
    const PVDRecord v = cteVDSoubor(otp_);
    ASSERT_GE(v.Offset2.ListOfScan.size(), 1u);
    ASSERT_GE(v.Offset2.ListOfScan[0].Chanel_Work.size(), 4u);
    ASSERT_GE(v.Offset2.ListOfScan[0].Chanel_Work[3].Indik_Chanel.size(), 1u);
    EXPECT_EQ(v.Offset2.ListOfScan[0].Chanel_Work[3].Indik_Chanel[0].Ax, 77.0f);
    EXPECT_EQ(v.Offset2.ListOfScan[0].Chanel_Work[3].Indik_Chanel[0].Ad, 6.5f);
    EXPECT_TRUE(ui_.messages.empty());
}

// The editable "Stav" ends its entry in a state the row can have: a listed state typed is
// chosen, any other text gives way to the stored state with a note, by keys or set by an
// assistive tool; the row keeps its state.
TEST_F(EvaluationWindow, TheStateBoxTakesOnlyAState) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    ASSERT_TRUE(gui_test::ukazAktivni(*w));
    QComboBox* stav = w->stavBox();
    w->table()->setRecNo(4);
    QApplication::processEvents();
    ASSERT_TRUE(stav->isEnabled());
    ASSERT_EQ(stav->currentText(), textStavu(kStavHodnoceno));
    stav->setFocus();
    stav->lineEdit()->selectAll();
    QTest::keyClicks(stav->lineEdit(), QStringLiteral("ABC"));
    QTest::keyClick(stav->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(stav->lineEdit()->text(), textStavu(kStavHodnoceno));
    EXPECT_EQ(stav->count(), 3);
    EXPECT_EQ(w->table()->hodnota(VD_P_Stav).toInt(), kStavHodnoceno);
    EXPECT_TRUE(lastRefusalNote(stav).contains(QStringLiteral("„ABC“"))) << lastRefusalNote(stav).toStdString();
    gui_test::bezFokusu(stav->lineEdit(), QStringLiteral("Jiny stav"), gui_test::Zpristupneni::Nastav, w->memo());
    EXPECT_EQ(stav->lineEdit()->text(), textStavu(kStavHodnoceno));
    EXPECT_EQ(w->table()->hodnota(VD_P_Stav).toInt(), kStavHodnoceno);
    EXPECT_FALSE(w->zmeneno());
    // A state of the list, typed as the user types it, is that state's choice.
    w->table()->setRecNo(2);
    QApplication::processEvents();
    ASSERT_EQ(stav->currentText(), textStavu(kStavNehodnoceno));
    stav->setFocus();
    stav->lineEdit()->selectAll();
    stav->lineEdit()->insert(QStringLiteral("bez indikací"));
    QTest::keyClick(stav->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(w->table()->radek(1).at(VD_P_Stav).toInt(), kStavBezIndikaci);
    EXPECT_TRUE(w->zmeneno());
}

QRgb pixelZdola(const QImage& img, int x, int yZdola) { return img.pixel(x, img.height() - 1 - yZdola) & 0xFFFFFF; }

bool cervenaKolem(const QImage& img, int x, int yZdola) {
    for (int dy = -2; dy <= 2; ++dy)
        if (pixelZdola(img, x, yZdola + dy) == 0xFF0000u) return true;
    return false;
}

TEST_F(EvaluationWindow, PreviewInThreeProjections) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    // A row without an image: white, buttons disabled.
    w->table()->setRecNo(2);
    QTest::qWait(50);
    EXPECT_FALSE(w->tlacitkoNahledu(0)->isEnabled());
    QImage bila = w->nahled()->grabFramebuffer();
    EXPECT_EQ(pixelZdola(bila, 100, 100), 0xFFFFFFu);
    w->table()->setRecNo(5);  // state 4 without an image
    QTest::qWait(50);
    EXPECT_FALSE(w->tlacitkoNahledu(3)->isEnabled());

    w->table()->setRecNo(4);
    QTest::qWait(50);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(w->tlacitkoNahledu(i)->isEnabled());
    EXPECT_TRUE(w->tlacitkoNahledu(0)->isChecked());
    struct Pohled {
        int tlacitko;
        const char* jmeno;
        int bodX, bodY;    // the point (20, 5, 40), pixels from the lower left
        int krizX, krizY;  // the cross
    };
    // Worked out from the viewport 30..265 x 10..175 and the box widened by 3 mm.
    const Pohled pohledy[] = {
        {0, "C", 96, 124, 147, 92},   // X 7..53, Y -3..23 downwards
        {1, "B", 96, 115, 147, 92},   // X 7..53, Z 27..63 downwards
        {2, "D", 115, 124, 147, 92},  // Z 27..63, Y -3..23 downwards
    };
    for (const Pohled& p : pohledy) {
        QTest::mouseClick(w->tlacitkoNahledu(p.tlacitko), Qt::LeftButton);
        QTest::qWait(50);
        EXPECT_EQ(Hodnoceni.Zobrazeni, p.tlacitko + 1);
        const QImage img = w->nahled()->grabFramebuffer();
        img.save(vystup(QStringLiteral("evaluation_preview_%1.png").arg(QString::fromLatin1(p.jmeno))));
        EXPECT_EQ(pixelZdola(img, p.bodX, p.bodY), 0x00FF00u) << p.jmeno;
        EXPECT_TRUE(cervenaKolem(img, p.krizX + 12, p.krizY)) << p.jmeno;
        if (p.tlacitko == 0) {
            EXPECT_EQ(pixelZdola(img, 224, 42), 0xFFFFFFu);  // (45, 18) at depth 300
        }
    }
    // "JPG" only redraws.
    QTest::mouseClick(w->tlacitkoNahledu(3), Qt::LeftButton);
    EXPECT_EQ(Hodnoceni.Zobrazeni, 3);
    w->grab().save(vystup(QStringLiteral("evaluation_preview_window.png")));
    // The narrow state box shows its text from the first letter.
    auto* stav = w->findChild<QComboBox*>(QStringLiteral("Stav"));
    ASSERT_TRUE(stav && stav->lineEdit());
    EXPECT_EQ(stav->currentText(), QStringLiteral("HODNOCENO"));
    EXPECT_EQ(stav->lineEdit()->cursorPosition(), 0);
}

TEST(PreviewRuler, LabelsBySpan) {
    struct Pripad {
        double lo, hi;
        int krok;
        std::vector<int> hodnoty;
    };
    const Pripad pripady[] = {
        {7, 47, 5, {5, 10, 15, 20, 25, 30, 35, 40, 45}},
        {-3, 57, 10, {0, 10, 20, 30, 40, 50, 60}},
        // N(150 / 20) = N(7.5) = 8: nine labels, the last past the end.
        {0, 150, 20, {0, 20, 40, 60, 80, 100, 120, 140, 160}},
    };
    for (const Pripad& p : pripady) {
        const StitkyPravitka s = stitkyPravitka(p.lo, p.hi);
        EXPECT_EQ(s.krok, p.krok);
        EXPECT_EQ(s.hodnoty, p.hodnoty) << p.lo;
    }
}

TEST_F(EvaluationWindow, CsvExportOfTheRows) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    w->table()->setRecNo(4);
    vybery_ << dir_.filePath(QStringLiteral("export"));
    w->akce(PrikazVD::Exportovat, false)->trigger();
    // The default name ends in .TXT and is not the results file.
    EXPECT_EQ(posledniNazev_, QStringLiteral("Vysledky.TXT"));
    EXPECT_EQ(w->table()->RecNo(), 1);
    const QByteArray csv = nacti(dir_.filePath(QStringLiteral("export.TXT")));
    const QStringList radky = QString::fromLatin1(csv).split(QStringLiteral("\r\n"));
    ASSERT_EQ(radky.size(), kRadku + 1 + 1);  // the note's own line break, the final empty part
    EXPECT_EQ(radky[0], QStringLiteral("0123/X ; 1 ; 45 ; +y ;  ;  ;  ;  ;  ;  ;  ;  ; bez dat ; "));
    EXPECT_EQ(radky[3], QStringLiteral(" ; 4 ; 45 ; +y ; 30 ; 10 ; 45 ; -2,5 ; 1,5 ; 40 ; 20 ; 30 ; \"trhlina; u svaru"));
    EXPECT_EQ(csv, csvZaznamuVD(w->zaznamy()));
    // The results file itself is refused.
    vybery_ << otp_;
    const QByteArray predtim = nacti(otp_);
    w->akce(PrikazVD::Exportovat, true)->trigger();
    EXPECT_EQ(nacti(otp_), predtim);
    ASSERT_FALSE(ui_.messages.empty());
    EXPECT_EQ(ui_.messages.back().kind, MessageKind::Warning);
}

// ------------------------------------------------------------------ attach dialog

class AttachDialog : public EvaluationWindow {
protected:
    void SetUp() override {
        EvaluationWindow::SetUp();
        VM_Data.clear();
        VytvorVM();
        VM_Rec& vm = aktualniVM();
        vm.Offset4.Num_scan = QStringLiteral("0123");
        vm.Offset4.Orientation = QStringLiteral("X");
        vm.Offset4.VM_Num_Channels = 2;
        vm.Offset8 = std::make_unique<Pulse_Echo_Data_Rec>();
        vm.Offset8->Data = true;
        vm.Offset8->Peak_Channels.resize(2);
        vm.Offset8->Peak_Channels[0].Ma_Data = vm.Offset8->Peak_Channels[0].Spoctena_Data = true;
        vm.Offset1.Channel_Show = 0;
        SPUB_OBEC.CeleCesta = dir_.path() + QLatin1Char('/');
        SPUB_OBEC.CeleJmeno = QStringLiteral("Vysledky.OTP");
    }
    void TearDown() override {
        EvaluationWindow::TearDown();
        VM_Data.clear();
        VytvorVM();
        SPUB_OBEC = SPUB_OBEC_Rec{};
    }
};

// The attached results file under another name is the same file: "Uložit jako" to a link
// to it asks no overwrite question and keeps the window on the attached file (the view
// follows its indications), and the export refuses it by a link or by ".." behind a
// linked folder.
TEST_F(AttachDialog, TheResultsFileUnderAnotherNameIsTheSameFile) {
    const QDir d(dir_.path());
    ASSERT_TRUE(d.mkpath(QStringLiteral("sub/hloubeji")));
    const QString odkaz = dir_.filePath(QStringLiteral("Odkaz.OTP"));
    ASSERT_TRUE(QFile::link(otp_, odkaz));
    ASSERT_TRUE(QFile::link(dir_.filePath(QStringLiteral("sub/hloubeji")), dir_.filePath(QStringLiteral("hluboko"))));
    SOUB_VD.CeleCesta = dir_.path() + QLatin1Char('/');
    SOUB_VD.CeleJmeno = QStringLiteral("Vysledky.OTP");
    PVD_Data.assign(1, cteVDSoubor(otp_));
    Hodnoceni.JeEditVD = false;
    TFormHodnoceniSouborVD* w = otevri();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->table()->RecordCount(), kRadku);
    w->table()->setRecNo(2);
    w->memo()->setPlainText(QStringLiteral("uloženo odkazem"));
    w->table()->setRecNo(3);
    ASSERT_TRUE(w->zmeneno());

    ui_.questions.clear();
    vybery_ << odkaz;
    w->akce(PrikazVD::UlozitJako, true)->trigger();
    EXPECT_TRUE(ui_.questions.empty()) << ui_.questions.value(0).toStdString();
    EXPECT_FALSE(Hodnoceni.JeEditVD);
    EXPECT_FALSE(w->zmeneno());
    EXPECT_TRUE(QFileInfo(odkaz).isSymLink());
    EXPECT_EQ(cteVDSoubor(otp_).Offset2.ListOfScan[0].Chanel_Work[1].CH_Note, QStringLiteral("uloženo odkazem"));

    const QByteArray predtim = nacti(otp_);
    for (const QString& jmeno : {odkaz, dir_.filePath(QStringLiteral("hluboko/../../Vysledky.OTP"))}) {
        ui_.messages.clear();
        vybery_ << jmeno;
        w->akce(PrikazVD::Exportovat, true)->trigger();
        ASSERT_EQ(ui_.messages.size(), 1u) << jmeno.toStdString();
        EXPECT_EQ(ui_.messages[0].text, QStringLiteral("Do souboru výsledků nelze exportovat. Zvolte jiný soubor."));
        EXPECT_EQ(nacti(otp_), predtim) << jmeno.toStdString();
    }
}

TEST_F(AttachDialog, ListsScansAndAttachesANewOne) {
    std::unique_ptr<QWidget> okno(vytvorOtevreniVD());
    auto* d = qobject_cast<TFormOtevreniVD*>(okno.get());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->novySken()->text(), QStringLiteral("Vložit jako nový sken: 0123/XB"));
    ASSERT_EQ(d->skeny().size(), 2u);
    EXPECT_TRUE(d->skeny()[1]->isChecked());
    // The new scan is written to the file at once and becomes the attached one.
    d->novySken()->setChecked(true);
    d->OtevritVD();
    EXPECT_EQ(SOUB_VD.CeleJmeno, QStringLiteral("Vysledky.OTP"));
    EXPECT_EQ(Hodnoceni.ScenName, QStringLiteral("0123/XB"));
    const PVDRecord v = cteVDSoubor(otp_);
    ASSERT_EQ(v.Offset2.NON_Scan, 5);
    EXPECT_EQ(v.Offset2.ListOfScan[4].Scan, QStringLiteral("0123/XB"));
    EXPECT_EQ(v.Offset2.ListOfScan[4].Chanel_Work[0].Stav, 2);
    EXPECT_EQ(v.Offset2.ListOfScan[4].Chanel_Work[1].Stav, 1);
    // Results attached, no frozen point: the store button carries "Bez indikací".
    EXPECT_EQ(stavPrikazuUlozeni().tlacitko, 53);
}

// "Otevřít" of the attach dialog after another program replaced the file the dialog read:
// the new scan joins the three scans the file holds now, with their indications and
// images, and the user is told.
TEST_F(AttachDialog, ANewScanJoinsWhatAnotherProgramWroteMeanwhile) {
    ASSERT_TRUE(fx::otp::saveFile(fx::otp::File{}, otp_));
    std::unique_ptr<QWidget> okno(vytvorOtevreniVD());
    auto* d = qobject_cast<TFormOtevreniVD*>(okno.get());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->novySken()->text(), QStringLiteral("Vložit jako nový sken: 0123/X"));
    EXPECT_TRUE(d->skeny().empty());

    fx::otp::File cizi;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            fx::otp::Scan odd;
            odd.takts.push_back(evaltest::takt(0, 0));
            cizi.scans.push_back(odd);
        }
        fx::otp::Scan s;
        s.Scan = QStringLiteral("777%1/A").arg(k);
        fx::otp::Takt t = evaltest::takt(4, 1);
        fx::otp::Indication i;
        i.Ax = float(10 * (k + 1));
        i.Image = 1;
        i.Data_Image = uint16_t(k);
        t.indications.push_back(i);
        s.takts.push_back(t);
        cizi.scans.push_back(s);
        fx::otp::Image im;
        im.points.push_back({1, 0, 0, float(k), 0, 0});
        cizi.images.push_back(im);
    }
    ASSERT_TRUE(fx::otp::saveFile(cizi, otp_));

    d->tlacitko(0)->click();
    const PVDRecord v = cteVDSoubor(otp_);
    ASSERT_EQ(v.Offset2.NON_Scan, 7);
    for (int k = 0; k < 3; ++k) {
        const ListOfScan_Rec& s = v.Offset2.ListOfScan[size_t(2 * k)];
        EXPECT_EQ(s.Scan, QStringLiteral("777%1/A").arg(k));
        ASSERT_EQ(s.Chanel_Work.at(0).NON_Indik_Chanel, 1);
        EXPECT_EQ(s.Chanel_Work[0].Indik_Chanel[0].Ax, float(10 * (k + 1)));
    }
    EXPECT_EQ(v.Offset4.NON_Image, 3);
    EXPECT_EQ(v.Offset2.ListOfScan[6].Scan, QStringLiteral("0123/X"));
    EXPECT_EQ(Hodnoceni.ScenName, QStringLiteral("0123/X"));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, QStringLiteral("Soubor výsledků Vysledky.OTP byl mezitím změněn jiným programem. "
                                                   "Sken byl přidán k jeho nynějšímu obsahu jako „0123/X“."));
}

TEST_F(AttachDialog, ExistingScanByItsPlaceInTheList) {
    std::unique_ptr<QWidget> okno(vytvorOtevreniVD());
    auto* d = qobject_cast<TFormOtevreniVD*>(okno.get());
    ASSERT_TRUE(d);
    d->skeny()[1]->setChecked(true);
    const QByteArray puvodni = nacti(otp_);
    d->OtevritVD();
    // "0123/XA" stands third in the file, after the separator.
    EXPECT_EQ(Hodnoceni.NOSken, 2);
    EXPECT_EQ(Hodnoceni.ScenName, QStringLiteral("0123/XA"));
    EXPECT_TRUE(aktualniVM().Offset6.Data);
    EXPECT_EQ(nacti(otp_), puvodni);
}

TEST_F(AttachDialog, StornoThroughTheLauncherChangesNothing) {
    SOUB_VD.CeleJmeno = QStringLiteral("Drivejsi.OTP");
    const QByteArray puvodni = nacti(otp_);
    QTimer::singleShot(300, [] {
        auto* d = qobject_cast<TFormOtevreniVD*>(posledniOkno(Okno::OtevreniVD));
        ASSERT_TRUE(d);
        EXPECT_TRUE(JeForm[JeFormOkno::TFormOtevreniVD]);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Otevření dat: Vysledky.OTP"));
        d->grab().save(vystup(QStringLiteral("attach_dialog.png")));
        QTest::mouseClick(d->tlacitko(1), Qt::LeftButton);
    });
    ZobrazOtevreniVD();
    EXPECT_EQ(SOUB_VD.CeleJmeno, QStringLiteral("Drivejsi.OTP"));
    EXPECT_EQ(nacti(otp_), puvodni);
    EXPECT_FALSE(aktualniVM().Offset6.Data);
}

TEST_F(AttachDialog, ForeignFileIsRefusedWithTheErrorMessage) {
    SOUB_VD.CeleJmeno = QStringLiteral("Drivejsi.OTP");
    const QByteArray cizi("hello");
    {
        QFile f(dir_.filePath(QStringLiteral("Cizi.OTP")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cizi);
    }
    SPUB_OBEC.CeleJmeno = QStringLiteral("Cizi.OTP");
    EXPECT_EQ(vytvorOtevreniVD(), nullptr);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(ui_.messages[0].text.endsWith(
        QStringLiteral("Nejde o soubor výsledků zaměřování, nebo je poškozený: má jen 5 bajtů, samotná hlavička souboru "
                       "výsledků má 38 bajtů.")))
        << ui_.messages[0].text.toStdString();
    EXPECT_EQ(SOUB_VD.CeleJmeno, QStringLiteral("Drivejsi.OTP"));
    EXPECT_FALSE(aktualniVM().Offset6.Data);
    EXPECT_EQ(nacti(dir_.filePath(QStringLiteral("Cizi.OTP"))), cizi);
}

TEST_F(AttachDialog, FileThatCannotBeOpenedIsReported) {
    SPUB_OBEC.CeleJmeno = QStringLiteral("Neni.OTP");
    EXPECT_EQ(vytvorOtevreniVD(), nullptr);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, QStringLiteral("Chyba při otvírání souboru dat - VD"));
}

// ------------------------------------------------------------------ the store command

TEST(StoreCommands, ButtonAndEnabledStateFromTheDataState) {
    struct Radek {
        bool data, pripojeno, zmrazeny;
        int tlacitko;
        std::array<bool, 4> povoleno;
    };
    const Radek tabulka[] = {
        {false, false, false, 55, {false, false, false, false}},
        {false, true, true, 55, {false, false, false, false}},
        {false, false, true, 55, {false, false, false, false}},
        {false, true, false, 55, {false, false, false, false}},
        {true, false, false, 54, {false, false, false, false}},
        {true, false, true, 54, {false, false, false, false}},
        {true, true, false, 53, {false, true, false, false}},
        {true, true, true, 52, {true, false, false, false}},
    };
    for (const Radek& r : tabulka) {
        const StavPrikazuUlozeni s = stavPrikazuUlozeni(r.data, r.pripojeno, r.zmrazeny);
        EXPECT_EQ(s.tlacitko, r.tlacitko) << r.data << r.pripojeno << r.zmrazeny;
        EXPECT_EQ(s.povoleno, r.povoleno) << r.data << r.pripojeno << r.zmrazeny;
    }
}

TEST_F(AttachDialog, StoreOpensTheWindowOnTheNewRowAndRefusesWhileUnsaved) {
    SOUB_VD.CeleCesta = dir_.path() + QLatin1Char('/');
    SOUB_VD.CeleJmeno = QStringLiteral("Vysledky.OTP");
    Hodnoceni.ScenName = QStringLiteral("0123/XA");
    aktualniVM().Offset1.Channel_Show = 0;
    Ovladani_2 = Promene_Ovladani_2_Rec{};
    Ovladani_2.Mereni_Amp = true;
    Ovladani_2.Mereni_Amp_A = 50;
    UlozZamereniClick();
    TFormHodnoceniSouborVD* w = TFormHodnoceniSouborVD::instance();
    ASSERT_TRUE(w);
    // 0123/X has five rows, then the separator: the new indication is row 7.
    EXPECT_EQ(w->table()->RecNo(), 7);
    EXPECT_EQ(w->table()->radek(6).at(VD_P_Stav).toInt(), 4);
    EXPECT_EQ(cteVDSoubor(otp_).Offset2.ListOfScan[2].Chanel_Work[0].Stav, 4);

    // Unsaved changes in the window: the store is refused and the file stays.
    w->oznacZmenu();
    const QByteArray predtim = nacti(otp_);
    UlozZamereniClick();
    EXPECT_EQ(nacti(otp_), predtim);
    ASSERT_FALSE(ui_.messages.empty());
    EXPECT_EQ(ui_.messages.back().kind, MessageKind::Warning);
    Ovladani_2 = Promene_Ovladani_2_Rec{};
}

// The window works on another file when a located indication is stored into the attached
// one: it then shows the attached file, under that file's name, and saves to it.
TEST_F(AttachDialog, StoreSwitchesTheWindowToTheAttachedFileAndItsName) {
    const QString jiny = dir_.filePath(QStringLiteral("Jiny.OTP"));
    ASSERT_TRUE(QFile::copy(otp_, jiny));
    TFormHodnoceniSouborVD* w = otevri();
    ASSERT_TRUE(w);
    vybery_ << jiny;
    w->akce(PrikazVD::Otevrit, true)->trigger();
    ASSERT_EQ(w->windowTitle(), QStringLiteral("Výsledky zaměřování: Jiny.OTP"));
    const QByteArray jinyPredtim = nacti(jiny);

    SOUB_VD.CeleCesta = dir_.path() + QLatin1Char('/');
    SOUB_VD.CeleJmeno = QStringLiteral("Vysledky.OTP");
    Hodnoceni.ScenName = QStringLiteral("0123/XA");
    Ovladani_2 = Promene_Ovladani_2_Rec{};
    Ovladani_2.Mereni_Amp = true;
    Ovladani_2.Mereni_Amp_A = 50;
    UlozZamereniClick();
    ASSERT_EQ(TFormHodnoceniSouborVD::instance(), w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Výsledky zaměřování: Vysledky.OTP"));
    EXPECT_EQ(w->table()->RecNo(), 7);

    w->table()->setRecNo(2);
    w->memo()->setPlainText(QStringLiteral("po uložení zaměření"));
    w->table()->setRecNo(7);
    w->akce(PrikazVD::Ulozit, true)->trigger();
    const PVDRecord v = cteVDSoubor(otp_);
    EXPECT_EQ(v.Offset2.ListOfScan[0].Chanel_Work[1].CH_Note, QStringLiteral("po uložení zaměření"));
    EXPECT_EQ(v.Offset2.ListOfScan[2].Chanel_Work[0].Stav, 4);
    EXPECT_EQ(v.Offset2.ListOfScan[2].Chanel_Work[0].NON_Indik_Chanel, 1);
    EXPECT_EQ(nacti(jiny), jinyPredtim);
    Ovladani_2 = Promene_Ovladani_2_Rec{};
}

// The user agreed to drop the window's unsaved work, but the attach cannot write the file
// (a folder now stands in its place): the error is shown and the window keeps its rows,
// its unsaved work and its file; the attached file's name stays as it was.
TEST_F(AttachDialog, AttachIntoTheWindowsFileThatFailsKeepsTheWindow) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    w->table()->setRecNo(2);
    w->memo()->setPlainText(QStringLiteral("neuloženo"));
    w->table()->setRecNo(3);
    ASSERT_TRUE(w->zmeneno());
    std::unique_ptr<QWidget> okno(vytvorOtevreniVD());
    auto* d = qobject_cast<TFormOtevreniVD*>(okno.get());
    ASSERT_TRUE(d);
    d->novySken()->setChecked(true);
    ASSERT_TRUE(QFile::remove(otp_));
    ASSERT_TRUE(QDir().mkpath(otp_ + QStringLiteral("/obsah")));

    ui_.answer = true;
    ui_.messages.clear();
    d->OtevritVD();
    EXPECT_EQ(ui_.questions.size(), 1);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(SOUB_VD.CeleJmeno.isEmpty());
    EXPECT_FALSE(aktualniVM().Offset6.Data);
    EXPECT_TRUE(w->zmeneno());
    EXPECT_EQ(w->table()->RecordCount(), kRadku);
    EXPECT_EQ(w->table()->radek(1).at(VD_Poznamka).toString(), QStringLiteral("neuloženo"));
    EXPECT_TRUE(Hodnoceni.JeEditVD);
    EXPECT_EQ(w->soubor(), otp_);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Výsledky zaměřování: Vysledky.OTP"));
    QDir(otp_).removeRecursively();
}

}  // namespace
