// The record commands of the evaluation window driven through its menu and toolbar: the
// questions, the rows and current row afterwards, the state box; the add-scan dialog with
// its enabling sequence; the report header panel writing Login.app and the workbook.
#include <gtest/gtest.h>

#include <QAction>
#include <QCalendarWidget>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "evaluation/DoplnitSkenForm.h"
#include "evaluation/HlavickaZaznamu.h"
#include "evaluation/HodnoceniSouborVDForm.h"
#include "evaluation/export/SestavaUnit.h"
#include "mainwindow/JeFormUnit.h"
#include "mainwindow/ZobrazUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVDUnit.h"
#include "model/SouboryUnit.h"
#include "model/ZaznamyVDUnit.h"
#include "model/ole_date.h"
#include "model/ui_callbacks.h"
#include "assistive_road.h"
#include "window_activation.h"
#include "modal_answers.h"
#include "mainwindow/GuiUi.h"
#include "evaluation_test_support.h"
#include "otp_builder.h"
#include "program_folder_holder.h"
#include "startup_files_builder.h"
#include "platform/DataGrid.h"
#include "platform/CharacterFilter.h"
#include "platform/FloatSpin.h"
#include "platform/Nahrady.h"

#include "../model/vmdump_runner.h"
#include <QClipboard>
#include <QAccessible>
#include <QLocale>
#include "platform/RecordGrid.h"

namespace {

QString vystup(const QString& jmeno) {
    QDir(QStringLiteral(TEST_OUTPUT_DIR)).mkpath(QStringLiteral("."));
    return QStringLiteral(TEST_OUTPUT_DIR "/") + jmeno;
}

// Scan 0200/Y: takt 1 not evaluated, takt 2 without indications, takt 3 with two
// indications (the first with image 0); a separator; scan 0200/YA with one takt.
// Rows: 0 state 2, 1 state 3, 2 and 3 state 4, 4 separator, 5 state 2.
fx::otp::File soubor() {
    fx::otp::File f;
    fx::otp::Scan s;
    s.Scan = QStringLiteral("0200/Y");
    fx::otp::Takt t3 = evaltest::takt(4, 3);
    fx::otp::Indication i;
    i.Ax = 30, i.Ay = 10, i.Az = 45, i.Ap = 73, i.Ad = -2.5f, i.Dn = 1.5f;
    i.dx = 4, i.dy = 5, i.dz = 6;
    i.Note = QStringLiteral("první");
    i.Image = 1;
    i.Data_Image = 0;
    fx::otp::Indication j = i;
    j.Ax = 70;
    j.Image = 0;
    j.Note = QStringLiteral("druhá");
    t3.indications = {i, j};
    s.takts = {evaltest::takt(2, 1), evaltest::takt(3, 2), t3};
    fx::otp::Scan sep;
    sep.takts.push_back(evaltest::takt(0, 0));
    fx::otp::Scan s2;
    s2.Scan = QStringLiteral("0200/YA");
    s2.takts.push_back(evaltest::takt(2, 1));
    f.scans = {s, sep, s2};
    fx::otp::Image im;
    im.points = {{0, 1, 0, 20, 5, 40}, {0, 1, 0, 40, 15, 50}};
    f.images = {im};
    return f;
}

class RecordEditingGui : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        evaltest::zacni(ui_);
        SPUB_PROG.CeleCestaProgram = dir_.path() + QLatin1Char('/');
        nahrady().souborHodnoceni = [this](const QString& filtr, const QString& nazev, bool) {
            filtry_ << filtr;
            nabidnuto_ << nazev;
            return vybery_.isEmpty() ? QString() : vybery_.takeFirst();
        };
        nahrady().otevriSesit = [this](const QString& cesta) {
            otevreno_ << cesta;
            return true;
        };
        otp_ = dir_.filePath(QStringLiteral("Vysledky.OTP"));
        ASSERT_TRUE(fx::otp::saveFile(soubor(), otp_));
    }
    void TearDown() override {
        nahrady().otevriSesit = nullptr;
        evaltest::skonci(ui_);
    }

    TFormHodnoceniSouborVD* otevriSoubor() {
        ZobrazHodnoceniSouborVD();
        TFormHodnoceniSouborVD* w = TFormHodnoceniSouborVD::instance();
        if (!w) return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        vybery_ << otp_;
        w->akce(PrikazVD::Otevrit, true)->trigger();
        QTest::qWait(50);
        nabidnuto_.clear();
        return w;
    }
    // Row states and P_Takt, one text per row ("4/3").
    static QStringList radky(TFormHodnoceniSouborVD* w) {
        QStringList o;
        for (int i = 0; i < w->table()->RecordCount(); ++i)
            o << QStringLiteral("%1/%2").arg(w->table()->radek(i).at(VD_P_Stav).toInt()).arg(w->table()->textPole(i, VD_P_Takt));
        return o;
    }
    // A row chosen by a click in the grid, as the user does (it locks the value edits).
    static void vyber(TFormHodnoceniSouborVD* w, int recNo) {
        w->grid()->scrollTo(w->table()->index(recNo - 1, VD_P_Stav));
        QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, w->grid()->bunka(recNo - 1, VD_P_Stav).center());
        QApplication::processEvents();
        EXPECT_EQ(w->table()->RecNo(), recNo);
    }
    // A stored report header in the program folder, as the panel's "Tisk" leaves it.
    bool ulozLogin(const Hlavicka_Zaznamu_Rec& h) {
        QFile f(dir_.filePath(QStringLiteral("Login.app")));
        const QByteArray b = zapisLoginApp(h);
        return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
    }
    void prikaz(TFormHodnoceniSouborVD* w, PrikazVD p, bool menu = false) {
        QAction* a = w->akce(p, menu);
        ASSERT_TRUE(a->isEnabled()) << int(p);
        a->trigger();
        QApplication::processEvents();
    }

    QTemporaryDir dir_;
    QString otp_;
    RecordingUi ui_;
    QStringList vybery_, nabidnuto_, otevreno_, filtry_;
};

TEST_F(RecordEditingGui, CommandsAskChangeRowsAndFollowTheCurrentRow) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    ASSERT_EQ(radky(w), (QStringList{"2/1", "3/2", "4/3", "4/3", "0/", "2/1"}));

    // "Upravit záznam" on an indication unlocks the seven value edits, nothing else.
    vyber(w, 4);
    prikaz(w, PrikazVD::UpravitZaznam, true);
    for (int p : {VD_Ax, VD_Ay, VD_Az, VD_An, VD_dx, VD_dy, VD_dz}) EXPECT_TRUE(w->edit(p)->isEnabled()) << p;
    EXPECT_FALSE(w->edit(VD_P_Sken)->isEnabled());
    EXPECT_FALSE(w->zmeneno());

    // "Přidat záznam" on the takt without indications: No changes nothing.
    vyber(w, 2);
    EXPECT_FALSE(w->edit(VD_Ax)->isEnabled());
    EXPECT_FALSE(w->akce(PrikazVD::OdstranitZaznam, false)->isEnabled());
    ui_.answer = false;
    prikaz(w, PrikazVD::PridatZaznam);
    ASSERT_EQ(ui_.questions.size(), 1);
    EXPECT_EQ(ui_.questions[0], QStringLiteral(": Chystáte se přidat nový záznam o indikaci skenu 0200/Y taktu 2. "
                                               "Pokud tak učiníte ihned doplňte údaje o indikaci."));
    EXPECT_EQ(w->table()->radek(1).at(VD_P_Stav).toInt(), 3);
    // Yes: the row becomes the takt's first indication, its values open for typing.
    ui_.answer = true;
    prikaz(w, PrikazVD::PridatZaznam);
    EXPECT_EQ(radky(w), (QStringList{"2/1", "4/2", "4/3", "4/3", "0/", "2/1"}));
    EXPECT_EQ(w->table()->RecNo(), 2);
    EXPECT_TRUE(w->edit(VD_Ax)->isEnabled());
    EXPECT_TRUE(w->edit(VD_Ax)->hasFocus() || !w->isActiveWindow());
    EXPECT_EQ(w->stavBox()->currentText(), QStringLiteral("HODNOCENO"));
    EXPECT_TRUE(w->akce(PrikazVD::OdstranitZaznam, false)->isEnabled());
    EXPECT_TRUE(w->zmeneno());
    // On an indication of a takt with more: a new empty row right after it, current.
    vyber(w, 3);
    prikaz(w, PrikazVD::PridatZaznam);
    EXPECT_EQ(radky(w), (QStringList{"2/1", "4/2", "4/3", "4/3", "4/3", "0/", "2/1"}));
    EXPECT_EQ(w->table()->RecNo(), 4);
    EXPECT_EQ(w->table()->textPole(3, VD_Ax), QString());
    EXPECT_EQ(w->table()->textPole(3, VD_Dn), QStringLiteral("0"));
    w->grab().save(vystup(QStringLiteral("record_editing_added.png")));

    // "Odstranit záznam" on that new row (not the takt's first): deleted, the next row current.
    vyber(w, 4);
    const int otazek = ui_.questions.size();
    prikaz(w, PrikazVD::OdstranitZaznam);
    EXPECT_EQ(ui_.questions.size(), otazek + 1);
    EXPECT_EQ(ui_.questions.last(), QStringLiteral(": Chystáte se odstranit záznam o indikaci skenu 0200/Y taktu 3. Jste si tím jist?"));
    EXPECT_EQ(radky(w), (QStringList{"2/1", "4/2", "4/3", "4/3", "0/", "2/1"}));
    EXPECT_EQ(w->table()->RecNo(), 4);
    // The value edits stay locked by this command.
    EXPECT_FALSE(w->edit(VD_Ax)->isEnabled());

    // The state box from the takt's second indication: "BEZ INDIKACÍ" asks, then the
    // takt's rows fold into its first row, the image slot is emptied but kept.
    ASSERT_EQ(PVD_Data.front().Offset4.ListOfImage.size(), 1u);
    EXPECT_EQ(PVD_Data.front().Offset4.ListOfImage[0].NON_Peak, 2u);
    const int otazekPred = ui_.questions.size();
    QComboBox* box = w->stavBox();
    ASSERT_TRUE(box->isEnabled());
    const int bez = box->findText(QStringLiteral("BEZ INDIKACÍ"));
    ASSERT_GE(bez, 0);
    box->setCurrentIndex(bez);
    emit box->activated(bez);
    QApplication::processEvents();
    ASSERT_EQ(ui_.questions.size(), otazekPred + 1);
    EXPECT_EQ(ui_.questions.last(),
              QStringLiteral(": Chystáte se odstranit všechny záznamy o indikacích skenu 0200/Y taktu 3. Jste si tím jist?"));
    EXPECT_EQ(radky(w), (QStringList{"2/1", "4/2", "3/3", "0/", "2/1"}));
    EXPECT_EQ(w->table()->RecNo(), 3);
    EXPECT_EQ(w->table()->textPole(2, VD_Ay), QStringLiteral("0"));
    EXPECT_EQ(w->table()->textPole(2, VD_Poznamka), QString());
    EXPECT_EQ(box->currentText(), QStringLiteral("BEZ INDIKACÍ"));
    EXPECT_EQ(PVD_Data.front().Offset4.ListOfImage.size(), 1u);
    EXPECT_EQ(PVD_Data.front().Offset4.ListOfImage[0].NON_Peak, 0u);
    // "HODNOCENO" or a typed text changes nothing.
    vyber(w, 2);
    emit box->activated(box->findText(QStringLiteral("HODNOCENO")));
    QApplication::processEvents();
    EXPECT_EQ(radky(w), (QStringList{"2/1", "4/2", "3/3", "0/", "2/1"}));
    EXPECT_EQ(ui_.questions.size(), otazekPred + 1);

    // The takt's only indication removed: the takt is "BEZ INDIKACÍ" in its place.
    prikaz(w, PrikazVD::OdstranitZaznam, true);
    EXPECT_EQ(radky(w), (QStringList{"2/1", "3/2", "3/3", "0/", "2/1"}));
    EXPECT_EQ(w->table()->RecNo(), 2);
    EXPECT_FALSE(w->akce(PrikazVD::OdstranitZaznam, true)->isEnabled());

    // "Odstranit sken" on the last scan: No keeps it, Yes removes its rows.
    vyber(w, 5);
    ui_.answer = false;
    prikaz(w, PrikazVD::OdstranitSken);
    EXPECT_EQ(ui_.questions.last(),
              QStringLiteral(": Chystáte se odebrat všechny záznamy skenu 0200/YA. Budou straceny všechny záznamy o indikací."));
    EXPECT_EQ(w->table()->RecordCount(), 5);
    ui_.answer = true;
    prikaz(w, PrikazVD::OdstranitSken);
    EXPECT_EQ(radky(w), (QStringList{"2/1", "3/2", "3/3", "0/"}));
    EXPECT_EQ(w->table()->RecNo(), 4);

    // Saved and read back: what the grid showed.
    prikaz(w, PrikazVD::Ulozit, true);
    const std::vector<ZaznamVD> zpet = naplnZaznamyVD(cteVDSoubor(otp_));
    ASSERT_EQ(zpet.size(), 4u);
    EXPECT_EQ(stavZaznamu(zpet[1]), kStavBezIndikaci);
    EXPECT_EQ(stavZaznamu(zpet[2]), kStavBezIndikaci);
    EXPECT_TRUE(ui_.messages.empty());
    w->grab().save(vystup(QStringLiteral("record_editing_after.png")));
}

// Scan 0100/X: takt 1 with three indications, takt 2 not evaluated.
fx::otp::File triIndikace() {
    fx::otp::File f;
    fx::otp::Scan s;
    s.Scan = QStringLiteral("0100/X");
    fx::otp::Takt t1 = evaltest::takt(4, 1);
    for (int k = 0; k < 3; ++k) {
        fx::otp::Indication i;
        i.Ax = float(10 + 20 * k), i.Ay = 5, i.Az = 30, i.dx = 2, i.dy = 3, i.dz = 4;
        i.Note = QStringLiteral("indikace %1").arg(k + 1);
        t1.indications.push_back(i);
    }
    s.takts = {t1, evaltest::takt(2, 2)};
    f.scans = {s};
    return f;
}

// Keys and the wheel on the closed state box move nothing and remove nothing; a choice that
// removes the takt's indications asks first by every road (the open list, a typed text, an
// assistive tool), and "Ne" keeps every row and shows the takt's state again.
TEST_F(RecordEditingGui, TheStateBoxRemovesIndicationsOnlyByAChoiceAnsweredYes) {
    otp_ = dir_.filePath(QStringLiteral("Tri.OTP"));
    ASSERT_TRUE(fx::otp::saveFile(triIndikace(), otp_));
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    ASSERT_TRUE(gui_test::ukazAktivni(*w));
    const QStringList vsechny{"4/1", "4/1", "4/1", "2/2"};
    ASSERT_EQ(radky(w), vsechny);
    vyber(w, 2);
    prikaz(w, PrikazVD::UpravitZaznam, true);
    QComboBox* box = w->stavBox();
    ASSERT_TRUE(box->isEnabled());
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(box->hasFocus());
    ASSERT_EQ(box->currentText(), QStringLiteral("HODNOCENO"));

    for (const Qt::Key k : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown}) {
        QTest::keyClick(box, k);
        box->hidePopup();
        QApplication::processEvents();
        EXPECT_EQ(radky(w), vsechny) << k;
        EXPECT_EQ(box->currentText(), QStringLiteral("HODNOCENO")) << k;
    }
    for (int krok : {1, -1, 1}) {
        const QPointF p(box->width() / 2.0, box->height() / 2.0);
        QWheelEvent e(p, box->mapToGlobal(p), QPoint(), QPoint(0, 120 * krok), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &e);
        QApplication::processEvents();
    }
    EXPECT_EQ(radky(w), vsechny);
    EXPECT_EQ(box->currentText(), QStringLiteral("HODNOCENO"));
    EXPECT_TRUE(ui_.questions.isEmpty());
    EXPECT_FALSE(w->zmeneno());

    const QString otazka =
        QStringLiteral(": Chystáte se odstranit všechny záznamy o indikacích skenu 0100/X taktu 1. Jste si tím jist?");
    ui_.answer = false;
    // Picked from the open list: "BEZ INDIKACÍ" is the item above "HODNOCENO".
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(box->view()->isVisible());
    QTest::keyClick(box->view(), Qt::Key_Up);
    QTest::keyClick(box->view(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(ui_.questions.size(), 1);
    EXPECT_EQ(ui_.questions[0], otazka);
    EXPECT_EQ(radky(w), vsechny);
    EXPECT_EQ(box->currentText(), QStringLiteral("HODNOCENO"));
    // Typed and confirmed.
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("nehodnoceno"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(ui_.questions.size(), 2);
    EXPECT_EQ(radky(w), vsechny);
    EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("HODNOCENO"));
    // Set by an assistive tool.
    gui_test::bezFokusu(box->lineEdit(), QStringLiteral("BEZ INDIKACÍ"), gui_test::Zpristupneni::Nastav, w->memo());
    EXPECT_EQ(ui_.questions.size(), 3);
    EXPECT_EQ(ui_.questions.last(), otazka);
    EXPECT_EQ(radky(w), vsechny);
    EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("HODNOCENO"));
    EXPECT_EQ(w->table()->textPole(1, VD_Poznamka), QStringLiteral("indikace 2"));
    EXPECT_FALSE(w->zmeneno());

    // "Ano": the takt is one row without indications, current.
    ui_.answer = true;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F4);
    ASSERT_TRUE(box->view()->isVisible());
    QTest::keyClick(box->view(), Qt::Key_Up);
    QTest::keyClick(box->view(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(ui_.questions.size(), 4);
    EXPECT_EQ(radky(w), (QStringList{"3/1", "2/2"}));
    EXPECT_EQ(w->table()->RecNo(), 1);
    EXPECT_EQ(w->table()->textPole(0, VD_Ay), QStringLiteral("0"));
    EXPECT_EQ(w->table()->textPole(0, VD_Poznamka), QString());
    EXPECT_EQ(box->currentText(), QStringLiteral("BEZ INDIKACÍ"));
    EXPECT_TRUE(w->zmeneno());
    // From "BEZ INDIKACÍ" to "NEHODNOCENO" nothing is removed: no question.
    QTest::keyClick(box, Qt::Key_F4);
    ASSERT_TRUE(box->view()->isVisible());
    QTest::keyClick(box->view(), Qt::Key_Up);
    QTest::keyClick(box->view(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(ui_.questions.size(), 4);
    EXPECT_EQ(radky(w), (QStringList{"2/1", "2/2"}));
}

// The program's own question window takes the focus from the box while it asks, and the
// box's typed entry ends with it: still one question per choice, and "Ne" keeps the rows.
TEST_F(RecordEditingGui, TheStateQuestionInItsWindowComesOncePerChoice) {
    otp_ = dir_.filePath(QStringLiteral("Tri.OTP"));
    ASSERT_TRUE(fx::otp::saveFile(triIndikace(), otp_));
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    ASSERT_TRUE(gui_test::ukazAktivni(*w));
    const QStringList vsechny{"4/1", "4/1", "4/1", "2/2"};
    vyber(w, 3);
    GuiUi gui;
    setUi(&gui);
    struct Zpet {
        RecordingUi& ui;
        ~Zpet() { setUi(&ui); }
    } zpet{ui_};
    QComboBox* box = w->stavBox();
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(box->hasFocus());

    gui_test::Modaly m;
    m.pak([](QWidget* q) { gui_test::Modaly::klikni(q, QStringLiteral("Ne")); });
    box->lineEdit()->selectAll();
    box->lineEdit()->insert(QStringLiteral("bez indikací"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_FALSE(m.zbyva());
    ASSERT_EQ(m.videno.size(), 1);
    EXPECT_EQ(m.videno[0], QStringLiteral("zprava: Chystáte se odstranit všechny záznamy o indikacích skenu 0100/X "
                                          "taktu 1. Jste si tím jist?"));
    EXPECT_EQ(radky(w), vsechny);
    EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("HODNOCENO"));
    EXPECT_EQ(w->table()->RecNo(), 3);
    EXPECT_FALSE(w->zmeneno());

    // While the question is open an assistive tool sets another state into the box: no
    // second question under the first, and "Ne" keeps every row.
    m.pak([box](QWidget* q) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box->lineEdit());
        ASSERT_NE(a, nullptr);
        // A second question under this one would wait for an answer: closed and counted.
        int pod = 0;
        QTimer hlidac;
        hlidac.setInterval(20);
        QObject::connect(&hlidac, &QTimer::timeout, [&pod, q] {
            QWidget* d = QApplication::activeModalWidget();
            if (d && d != q) {
                ++pod;
                gui_test::Modaly::zavri(d);
            }
        });
        hlidac.start();
        a->setText(QAccessible::Value, QStringLiteral("NEHODNOCENO"));
        QApplication::processEvents();
        hlidac.stop();
        EXPECT_EQ(pod, 0);
        gui_test::Modaly::klikni(q, QStringLiteral("Ne"));
    });
    ASSERT_TRUE(gui_test::ukazAktivni(*w));
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    box->lineEdit()->selectAll();
    box->lineEdit()->insert(QStringLiteral("BEZ INDIKACÍ"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_FALSE(m.zbyva());
    EXPECT_EQ(m.videno.size(), 2);
    EXPECT_EQ(radky(w), vsechny);
    EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("HODNOCENO"));

    // "Ano" in the window: the takt folds, asked once.
    m.pak([](QWidget* q) { gui_test::Modaly::klikni(q, QStringLiteral("Ano")); });
    ASSERT_TRUE(gui_test::ukazAktivni(*w));
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("NEHODNOCENO"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_FALSE(m.zbyva());
    EXPECT_EQ(m.videno.size(), 3);
    EXPECT_TRUE(ui_.questions.isEmpty());
    EXPECT_EQ(radky(w), (QStringList{"2/1", "2/2"}));
    EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("NEHODNOCENO"));
}

TEST_F(RecordEditingGui, RemovingEveryScanEmptiesAndDisablesTheGrid) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    vyber(w, 3);
    prikaz(w, PrikazVD::OdstranitSken, true);
    // The first scan and the separator after it; its first row's place is current.
    EXPECT_EQ(radky(w), (QStringList{"2/1"}));
    EXPECT_EQ(w->table()->RecNo(), 1);
    EXPECT_EQ(w->table()->textPole(0, VD_Sken), QStringLiteral("0200/YA"));
    prikaz(w, PrikazVD::OdstranitSken, true);
    EXPECT_EQ(w->table()->RecordCount(), 0);
    EXPECT_FALSE(w->grid()->isEnabled());
    for (PrikazVD p : {PrikazVD::OdstranitSken, PrikazVD::PridatZaznam, PrikazVD::OdstranitZaznam,
                       PrikazVD::UpravitZaznam, PrikazVD::Exportovat})
        EXPECT_FALSE(w->akce(p, true)->isEnabled()) << int(p);
    EXPECT_TRUE(w->akce(PrikazVD::PridatSken, true)->isEnabled());
    EXPECT_TRUE(ui_.messages.empty());
}

// Runs `krok` on the add-scan dialog once it is shown modally by "Přidat sken".
void sDialogem(TFormHodnoceniSouborVD* w, std::function<void(TFormHodnoceniDoplnitSken*)> krok) {
    bool probehlo = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TFormHodnoceniDoplnitSken*>(QApplication::activeModalWidget());
        EXPECT_TRUE(d);
        if (d) krok(d);
        probehlo = true;
        if (d && d->isVisible()) d->close();
    });
    w->akce(PrikazVD::PridatSken, false)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(probehlo);
}

QList<int> cislaTaktu(TFormHodnoceniDoplnitSken* d) {
    QList<int> c;
    for (const auto& r : d->takty()->radky()) c << r.at(TFormHodnoceniDoplnitSken::T_Takt).toInt();
    return c;
}

TEST_F(RecordEditingGui, AddScanDialogEnablingTaktRowsAndInsertion) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    // Closed without "Vlož sken": nothing added.
    sDialogem(w, [](TFormHodnoceniDoplnitSken* d) {
        EXPECT_TRUE(JeForm[JeFormOkno::TFormHodnoceniDoplnitSken]);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Dopnění nového skenu do:"));
        EXPECT_EQ(d->size(), QSize(400, 300));
        EXPECT_TRUE(d->windowFlags() & Qt::WindowStaysOnTopHint);
        // Shown: only the name edit is enabled.
        EXPECT_TRUE(d->nazev()->isEnabled());
        for (QWidget* c : std::initializer_list<QWidget*>{d->sonda(), d->smer(), d->pocet(), d->vloz(), d->grid()})
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    });
    EXPECT_FALSE(JeForm[JeFormOkno::TFormHodnoceniDoplnitSken]);
    EXPECT_EQ(w->table()->RecordCount(), 6);

    sDialogem(w, [&](TFormHodnoceniDoplnitSken* d) {
        QTest::keyClicks(d->nazev(), QStringLiteral("0300/N"));
        EXPECT_TRUE(d->pocet()->isEnabled());
        EXPECT_FALSE(d->vloz()->isEnabled());  // the number is still 0
        // Stepping 0 -> 3 -> 1.
        for (int i = 0; i < 3; ++i) d->pocet()->StepUp();
        EXPECT_EQ(cislaTaktu(d), (QList<int>{1, 2, 3}));
        for (QWidget* c : std::initializer_list<QWidget*>{d->sonda(), d->smer(), d->pocet(), d->vloz(), d->grid()})
            EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
        d->pocet()->StepDown();
        d->pocet()->StepDown();
        EXPECT_EQ(cislaTaktu(d), (QList<int>{1}));
        // Typed "12": rows 1..12, as the number shows.
        d->pocet()->setFocus();
        d->pocet()->selectAll();
        QTest::keyClicks(d->pocet(), QStringLiteral("12"));
        EXPECT_EQ(d->pocet()->text(), QStringLiteral("12"));
        ASSERT_EQ(d->takty()->RecordCount(), 12);
        EXPECT_EQ(cislaTaktu(d).last(), 12);
        // 0 disables everything but the name, the number edit itself too; the name brings it back.
        d->pocet()->setValue(0);
        EXPECT_EQ(d->takty()->RecordCount(), 0);
        EXPECT_FALSE(d->pocet()->isEnabled());
        EXPECT_FALSE(d->vloz()->isEnabled());
        QTest::keyClick(d->nazev(), Qt::Key_Backspace);
        QTest::keyClicks(d->nazev(), QStringLiteral("N"));
        EXPECT_TRUE(d->pocet()->isEnabled());
        // Two takts, each with its probe and direction.
        d->pocet()->StepUp();
        d->pocet()->StepUp();
        for (int r = 1; r <= 2; ++r) {
            d->takty()->setRecNo(r);
            d->sonda()->setFocus();
            d->sonda()->selectAll();
            QTest::keyClicks(d->sonda(), r == 1 ? QStringLiteral("S45") : QStringLiteral("S60"));
            QTest::keyClick(d->sonda(), Qt::Key_Return);
            auto tlacitka = d->smer()->findChildren<QRadioButton*>();
            ASSERT_EQ(tlacitka.size(), 4);
            QTest::mouseClick(tlacitka[r == 1 ? 0 : 3], Qt::LeftButton, {}, QPoint(5, 8));
        }
        // Renaming after the rows exist renames every row.
        QTest::keyClicks(d->nazev(), QStringLiteral("B"));
        for (const auto& r : d->takty()->radky())
            EXPECT_EQ(r.at(TFormHodnoceniDoplnitSken::T_Sken).toString(), QStringLiteral("0300/NB"));
        d->takty()->setRecNo(1);
        QApplication::processEvents();
        EXPECT_TRUE(d->smer()->findChildren<QRadioButton*>()[0]->isChecked());
        d->grab().save(vystup(QStringLiteral("add_scan_dialog.png")));
        QTest::mouseClick(d->vloz(), Qt::LeftButton);
    });
    EXPECT_FALSE(JeForm[JeFormOkno::TFormHodnoceniDoplnitSken]);
    // A separator first, then one "NEHODNOCENO" row per takt; the name on the first only.
    ASSERT_EQ(radky(w), (QStringList{"2/1", "3/2", "4/3", "4/3", "0/", "2/1", "0/", "2/1", "2/2"}));
    EXPECT_EQ(w->table()->textPole(7, VD_Sken), QStringLiteral("0300/NB"));
    EXPECT_EQ(w->table()->textPole(8, VD_Sken), QString());
    EXPECT_EQ(w->table()->textPole(8, VD_P_Sken), QStringLiteral("0300/NB"));
    EXPECT_EQ(w->table()->textPole(7, VD_Sonda), QStringLiteral("S45"));
    EXPECT_EQ(w->table()->textPole(7, VD_Smer), QStringLiteral("+x"));
    EXPECT_EQ(w->table()->textPole(8, VD_Smer), QStringLiteral("-y"));
    EXPECT_TRUE(w->zmeneno());
    // The last appended row is current and the panels follow it.
    EXPECT_EQ(w->table()->RecNo(), 9);
    EXPECT_EQ(w->edit(VD_P_Sonda)->text(), QStringLiteral("S60"));
    EXPECT_TRUE(w->stavBox()->isEnabled());
    // The typed scan name is kept for the next time.
    EXPECT_EQ(NazevNovehoSkenu(), QStringLiteral("0300/NB"));
}

TEST_F(RecordEditingGui, AddScanToAnEmptyTableAddsNoSeparatorAndEnablesTheGrid) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    for (int i = 0; i < 2; ++i) prikaz(w, PrikazVD::OdstranitSken);
    ASSERT_EQ(w->table()->RecordCount(), 0);
    ASSERT_FALSE(w->grid()->isEnabled());
    sDialogem(w, [](TFormHodnoceniDoplnitSken* d) {
        QTest::keyClicks(d->nazev(), QStringLiteral("0400/X"));
        d->pocet()->StepUp();
        QTest::mouseClick(d->vloz(), Qt::LeftButton);
    });
    EXPECT_EQ(radky(w), (QStringList{"2/1"}));
    EXPECT_TRUE(w->grid()->isEnabled());
    EXPECT_TRUE(w->akce(PrikazVD::Exportovat, true)->isEnabled());
    EXPECT_TRUE(w->akce(PrikazVD::OdstranitSken, true)->isEnabled());
}

// A save joins scans of one name, so "Přidat sken" takes no name already in the table:
// the dialog says so and stays open for another name. Saved and opened again, the rows
// are the ones shown.
TEST_F(RecordEditingGui, AddScanRefusesANameAlreadyInTheTable) {
    ZobrazHodnoceniSouborVD();
    TFormHodnoceniSouborVD* w = TFormHodnoceniSouborVD::instance();
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->akce(PrikazVD::Novy, true)->trigger();
    ASSERT_EQ(w->table()->RecordCount(), 0);
    auto pridej = [](TFormHodnoceniDoplnitSken* d, const QString& nazev, int taktu) {
        d->nazev()->selectAll();
        QTest::keyClicks(d->nazev(), nazev);
        for (int i = 0; i < taktu; ++i) d->pocet()->StepUp();
        QTest::mouseClick(d->vloz(), Qt::LeftButton);
    };
    sDialogem(w, [&](TFormHodnoceniDoplnitSken* d) { pridej(d, QStringLiteral("X"), 2); });
    ASSERT_EQ(radky(w), (QStringList{"2/1", "2/2"}));
    w->table()->setRecNo(1);
    w->memo()->setPlainText(QStringLiteral("prvni"));
    w->table()->setRecNo(2);
    ASSERT_TRUE(ui_.messages.empty());

    sDialogem(w, [&](TFormHodnoceniDoplnitSken* d) {
        pridej(d, QStringLiteral("X"), 1);
        // Refused: the dialog stays with what was typed, the table is as it was.
        EXPECT_TRUE(d->isVisible());
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].kind, MessageKind::Warning);
        EXPECT_EQ(ui_.messages[0].text, QStringLiteral("Sken „X“ už v tabulce je. Dva skeny jednoho názvu by se při "
                                                       "uložení spojily v jeden; zadejte jiný název skenu."));
        EXPECT_EQ(w->table()->RecordCount(), 2);
        EXPECT_EQ(d->takty()->RecordCount(), 1);
        // Another name is taken.
        pridej(d, QStringLiteral("Y"), 0);
        EXPECT_FALSE(d->isVisible());
    });
    ASSERT_EQ(radky(w), (QStringList{"2/1", "2/2", "0/", "2/1"}));
    EXPECT_EQ(w->table()->textPole(0, VD_Sken), QStringLiteral("X"));
    EXPECT_EQ(w->table()->textPole(3, VD_Sken), QStringLiteral("Y"));
    EXPECT_EQ(ui_.messages.size(), 1u);

    // "Uložit jako" and opened again: the same rows.
    vybery_ << dir_.filePath(QStringLiteral("Dva"));
    w->akce(PrikazVD::UlozitJako, true)->trigger();
    ASSERT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("Dva.otp"))));
    EXPECT_FALSE(w->zmeneno());
    vybery_ << dir_.filePath(QStringLiteral("Dva.otp"));
    w->akce(PrikazVD::Otevrit, true)->trigger();
    QApplication::processEvents();
    ASSERT_EQ(radky(w), (QStringList{"2/1", "2/2", "0/", "2/1"}));
    EXPECT_EQ(w->table()->textPole(0, VD_Sken), QStringLiteral("X"));
    EXPECT_EQ(w->table()->textPole(1, VD_P_Sken), QStringLiteral("X"));
    EXPECT_EQ(w->table()->textPole(3, VD_Sken), QStringLiteral("Y"));
    EXPECT_EQ(w->table()->textPole(0, VD_Poznamka), QStringLiteral("prvni"));
    EXPECT_EQ(w->table()->textPole(3, VD_Poznamka), QString());
    EXPECT_EQ(ui_.messages.size(), 1u);
}

QByteArray nacti(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The report header's "Blok" and the add-scan dialog's "Počet taktů" end a text an
// assistive tool sets or puts over them while they have no focus at once: they show the
// number they store, rounded as typed (half away from zero), or what they held.
TEST_F(RecordEditingGui, HeaderAndAddScanBoxesEndAnAssistiveToolsTextAtOnce) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    for (const gui_test::Zpristupneni z : {gui_test::Zpristupneni::Nastav, gui_test::Zpristupneni::Nahrad}) {
        SCOPED_TRACE(gui_test::jmeno(z));
        prikaz(w, PrikazVD::Tisk, false);
        THlavickaZaznamu* p = hlavickaZaznamu();
        ASSERT_TRUE(p);
        gui_test::bezFokusu(p->Blok, QStringLiteral("7,5"), z, p->JE);
        EXPECT_EQ(p->Blok->text(), QStringLiteral("8"));
        EXPECT_EQ(p->Blok->Value(), 8);
        gui_test::bezFokusu(p->Blok, QStringLiteral("abc"), z, p->JE);
        EXPECT_EQ(p->Blok->text(), QStringLiteral("8"));
        QTest::mouseClick(p->Storno, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        sDialogem(w, [&](TFormHodnoceniDoplnitSken* d) {
            d->nazev()->setFocus();
            QTest::keyClicks(d->nazev(), QStringLiteral("Z"));
            ASSERT_TRUE(d->pocet()->isEnabled());
            gui_test::bezFokusu(d->pocet(), QStringLiteral("2,5"), z, d->nazev());
            EXPECT_EQ(d->pocet()->text(), QStringLiteral("3"));
            EXPECT_EQ(d->takty()->RecordCount(), 3);
        });
    }
}

TEST_F(RecordEditingGui, HeaderPanelStoresLoginAppAndWritesTheWorkbook) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    const QString login = dir_.filePath(QStringLiteral("Login.app"));
    ASSERT_FALSE(QFile::exists(login));
    // No Login.app: the panel opens with the defaults.
    prikaz(w, PrikazVD::Tisk, false);
    THlavickaZaznamu* p = hlavickaZaznamu();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->geometry(), QRect(100, 100, 450, 250));
    EXPECT_TRUE(p->JE->text().isEmpty());
    EXPECT_TRUE(p->Jmeno->text().isEmpty());
    EXPECT_EQ(p->Blok->Value(), 1);
    EXPECT_EQ(p->Datum->date(), QDate::currentDate());
    EXPECT_EQ(p->PrvniStrana->text(), QStringLiteral("1"));
    EXPECT_TRUE(ui_.messages.empty());

    // The edits hold at most their fields' lengths.
    p->Zkousena_cast->insert(QStringLiteral("potrubí DN500"));
    EXPECT_EQ(p->Zkousena_cast->text(), QStringLiteral("potrubí DN"));
    p->UT_Pristroj->insert(QStringLiteral("MICROPLUS II 15"));
    EXPECT_EQ(p->UT_Pristroj->text(), QStringLiteral("MICROPLUS II 15"));
    p->Jmeno->insert(QStringLiteral("Přemysl Šťastný-Žďár"));
    p->JE->insert(QStringLiteral("Temelín"));
    p->Manipulator->insert(QStringLiteral("M-3"));
    p->Blok->setValue(4);
    p->Datum->setDate(QDate(2021, 4, 14));
    // The Czech short date, and a Czech calendar whatever the system's locale.
    EXPECT_EQ(p->Datum->text(), QStringLiteral("14. 4. 2021"));
    {
        QCalendarWidget* k = p->Datum->calendarWidget();
        ASSERT_TRUE(k);
        auto* mesic = k->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        ASSERT_TRUE(mesic);
        EXPECT_EQ(mesic->text(), QStringLiteral("duben"));
        EXPECT_EQ(k->firstDayOfWeek(), Qt::Monday);
        // The widest date shows whole in its box.
        p->Datum->setDate(QDate(2026, 12, 28));
        auto* e = p->Datum->findChild<QLineEdit*>();
        ASSERT_TRUE(e);
        EXPECT_LE(e->fontMetrics().horizontalAdvance(QStringLiteral("28. 12. 2026")), e->contentsRect().width() - 4);
        p->Datum->setDate(QDate(2021, 4, 14));
    }
    p->PrvniStrana->setValue(5);
    w->grab().save(vystup(QStringLiteral("report_header_panel.png")));

    // The workbook name cancelled: the header is stored, no workbook, the panel stays.
    QTest::mouseClick(p->Tisk, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(nabidnuto_.size(), 1);
    EXPECT_EQ(nabidnuto_[0], QStringLiteral("Vysledky.xlsx"));
    // The workbook by the name the noise window's dialog gives it too.
    EXPECT_EQ(filtry_.last().toStdString(), "Sešit Excelu (*.xlsx)|*.xlsx|");
    ASSERT_TRUE(QFile::exists(login));
    EXPECT_TRUE(otevreno_.isEmpty());
    EXPECT_TRUE(QDir(dir_.path()).entryList({QStringLiteral("*.xlsx")}).isEmpty());
    ASSERT_EQ(hlavickaZaznamu(), p);

    const QString xlsx = dir_.filePath(QStringLiteral("Sestava"));
    vybery_ << xlsx;
    QTest::mouseClick(p->Tisk, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(hlavickaZaznamu());
    ASSERT_EQ(otevreno_, QStringList{xlsx + QStringLiteral(".xlsx")});
    EXPECT_TRUE(ui_.messages.empty());

    // Login.app as written: read back into a cleared record.
    nulujHlavickuZaznamu(Hlavicka_Zaznamu);
    ASSERT_TRUE(CteLoginApp());
    EXPECT_EQ(Hlavicka_Zaznamu.JE, QStringLiteral("Temelín"));
    EXPECT_EQ(Hlavicka_Zaznamu.Blok, 4);
    EXPECT_EQ(Hlavicka_Zaznamu.Jmeno, QStringLiteral("Přemysl Šťastný-Žďár"));
    EXPECT_EQ(Hlavicka_Zaznamu.Datum, 44300.0);  // 14.4.2021
    EXPECT_EQ(Hlavicka_Zaznamu.Zkousena_cast, QStringLiteral("potrubí DN"));
    EXPECT_EQ(Hlavicka_Zaznamu.UT_Pristroj, QStringLiteral("MICROPLUS II 15"));
    // 1+14 + 1 + 1+40 + 8 + 1+20 + 1+30 + 1+6 bytes.
    EXPECT_EQ(nacti(login).size(), 124);

    // The workbook as a spreadsheet reader sees it.
    const char* skript = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Export VD"]
v = lambda a: ws[a].value
print(v("B1"), v("D1"), v("G1"), v("L1").strftime("%d.%m.%Y"))
print(v("A3"), "=", v("D3"), "|", v("F3"), "=", v("H3"), "|", v("M3"))
print(v("A7"), v("B7"), v("A10"), v("E9"), v("E10"), v("A12"), v("A13"))
print(ws.page_setup.firstPageNumber, ws.print_title_rows)
)";
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(skript), otevreno_[0]});
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QStringList r = QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'));
    ASSERT_GE(r.size(), 4);
    EXPECT_EQ(r[0], QStringLiteral("Temelín 4 Přemysl Šťastný-Žďár 14.04.2021"));
    EXPECT_EQ(r[1], QStringLiteral("ZKOUŠENÁ ČÁST = potrubí DN | UT PŘÍSTROJ = MICROPLUS II 15 | M-3"));
    // Rows 7..12: the six working rows (row 11 the separator, blank); nothing after.
    EXPECT_EQ(r[2], QStringLiteral("0200/Y 1 None 30 70 0200/YA None"));
    EXPECT_EQ(r[3], QStringLiteral("5 $1:$6"));
}

// The header's fields are one line each: a line break or a tab pasted, or read from
// Login.app, is not taken (the box would draw it as a blank while Login.app and the
// workbook kept it), and a note at the box says so; what the boxes show is written.
TEST_F(RecordEditingGui, HeaderFieldsTakeOneLine) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    Hlavicka_Zaznamu_Rec h;
    h.JE = QStringLiteral("ED\r\nU");
    h.Blok = 1;
    h.Datum = 40000;
    ASSERT_TRUE(ulozLogin(h));
    prikaz(w, PrikazVD::Tisk, false);
    THlavickaZaznamu* p = hlavickaZaznamu();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->JE->text(), QStringLiteral("EDU"));
    const struct {
        QLineEdit* box;
        const char* vlozeno;
        const char* ukazano;
    } pole[] = {
        {p->Zkousena_cast, "Svar\n2\tB", "Svar2B"},
        {p->Jmeno, "Jan\r\nNovák", "JanNovák"},
        {p->UT_Pristroj, "MP2\t", "MP2"},
        {p->Manipulator, "\nTORV", "TORV"},
    };
    for (const auto& x : pole) {
        SCOPED_TRACE(x.vlozeno);
        QApplication::clipboard()->setText(QString::fromUtf8(x.vlozeno));
        x.box->setFocus();
        x.box->selectAll();
        QTest::keyClick(x.box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(x.box->text(), QString::fromUtf8(x.ukazano));
        EXPECT_TRUE(lastRefusalNote(x.box).contains(QStringLiteral("údaj hlavičky je jeden řádek")))
            << lastRefusalNote(x.box).toStdString();
    }
    EXPECT_TRUE(lastRefusalNote(p->Zkousena_cast).contains(QStringLiteral("konec řádku, tabulátor")))
        << lastRefusalNote(p->Zkousena_cast).toStdString();

    vybery_ << dir_.filePath(QStringLiteral("Sestava.xlsx"));
    QTest::mouseClick(p->Tisk, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(otevreno_.size(), 1);
    const VmdumpRun r = runVmdumpTool({QStringLiteral("login"), QStringLiteral("--progdir"), dir_.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject z = r.json().value(QStringLiteral("Hlavicka_Zaznamu")).toObject();
    EXPECT_EQ(z.value("JE").toString(), QStringLiteral("EDU"));
    EXPECT_EQ(z.value("Zkousena_cast").toString(), QStringLiteral("Svar2B"));
    EXPECT_EQ(z.value("Jmeno").toString(), QStringLiteral("JanNovák"));
    EXPECT_EQ(z.value("UT_Pristroj").toString(), QStringLiteral("MP2"));
    EXPECT_EQ(z.value("Manipulator").toString(), QStringLiteral("TORV"));

    // The workbook as a spreadsheet reader sees it.
    const char* skript = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Export VD"]
print(repr([ws[a].value for a in ("B1", "G1", "D3", "H3", "M3")]))
)";
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(skript), otevreno_[0]});
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(),
              QStringLiteral("['EDU', 'JanNovák', 'Svar2B', 'MP2', 'TORV']"));
}

// A box's maximum length counts characters: one outside the basic plane ("😀", two code
// units) is taken or refused whole, whichever way it comes, and half of one is no
// character. Each case starts from `pred` with the cursor at its end.
enum class Cesta { Vlozeni, Klavesa, Nastaveni, Nahrazeni };

struct CeleZnaky {
    Cesta cesta;
    QString pred, vkladano, zbyde;
};

const QString kSmajlik = QStringLiteral("😀");

QString smajliku(int n) { return kSmajlik.repeated(n); }

void vloz(QLineEdit* box, const CeleZnaky& p) {
    setTextAsIs(box, p.pred);
    box->setFocus();
    box->end(false);
    switch (p.cesta) {
        case Cesta::Vlozeni:
            QApplication::clipboard()->setText(p.vkladano);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            break;
        case Cesta::Klavesa:
            // An input method or a keyboard layout sends the pair in one event.
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, p.vkladano, Qt::NoModifier);
            break;
        case Cesta::Nastaveni:
            gui_test::bezFokusu(box, p.vkladano, gui_test::Zpristupneni::Nastav);
            break;
        case Cesta::Nahrazeni:
            gui_test::bezFokusu(box, p.vkladano, gui_test::Zpristupneni::Nahrad);
            break;
    }
}

// The JSON of a workbook's cells as a spreadsheet reader takes them (characters beyond
// ASCII escaped, so that a lone surrogate shows as such).
QJsonObject bunkySesitu(const QString& xlsx, const QStringList& adresy) {
    const char* skript = R"(
import sys, json, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Export VD"]
print(json.dumps({a: ws[a].value for a in sys.argv[2:]}))
)";
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromUtf8(skript), xlsx} + adresy);
    EXPECT_TRUE(py.waitForFinished(60000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(py.readAllStandardOutput()).object();
}

TEST_F(RecordEditingGui, AddScanBoxesCountWholeCharacters) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    const QString lichy = QStringLiteral("ab") + QChar(0xD83D) + QStringLiteral("c");
    const CeleZnaky pripady[] = {
        {Cesta::Vlozeni, QString(), QStringLiteral("123456789😀"), QStringLiteral("123456789😀")},
        {Cesta::Vlozeni, QString(), QStringLiteral("1234567890😀"), QStringLiteral("1234567890")},
        {Cesta::Vlozeni, QStringLiteral("12345678"), smajliku(3), QStringLiteral("12345678") + smajliku(2)},
        {Cesta::Klavesa, QStringLiteral("123456789"), kSmajlik, QStringLiteral("123456789😀")},
        {Cesta::Klavesa, QStringLiteral("1234567890"), kSmajlik, QStringLiteral("1234567890")},
        {Cesta::Nastaveni, QString(), QStringLiteral("123456789😀"), QStringLiteral("123456789😀")},
        {Cesta::Nahrazeni, QString(), smajliku(11), smajliku(10)},
        {Cesta::Vlozeni, QString(), lichy, QStringLiteral("abc")},
    };
    sDialogem(w, [&](TFormHodnoceniDoplnitSken* d) {
        for (const CeleZnaky& p : pripady) {
            SCOPED_TRACE(p.vkladano.toStdString());
            vloz(d->nazev(), p);
            EXPECT_EQ(d->nazev()->text(), p.zbyde);
        }
        setTextAsIs(d->nazev(), QString());
        vloz(d->nazev(), pripady[0]);
        d->pocet()->StepUp();
        d->takty()->setRecNo(1);
        vloz(d->sonda(), {Cesta::Vlozeni, QString(), QStringLiteral("S45😀xxxxxxx"), QStringLiteral("S45😀xxxxxx")});
        EXPECT_EQ(d->sonda()->text(), QStringLiteral("S45😀xxxxxx"));
        QTest::keyClick(d->sonda(), Qt::Key_Return);
        EXPECT_EQ(d->takty()->radky().at(0).at(TFormHodnoceniDoplnitSken::T_Sken).toString(),
                  QStringLiteral("123456789😀"));
        QTest::mouseClick(d->vloz(), Qt::LeftButton);
    });
    ASSERT_EQ(w->table()->RecordCount(), 8);
    EXPECT_EQ(w->table()->textPole(7, VD_Sken), QStringLiteral("123456789😀"));
    EXPECT_EQ(w->table()->textPole(7, VD_Sonda), QStringLiteral("S45😀xxxxxx"));

    // Saved and opened again: the same characters.
    vybery_ << dir_.filePath(QStringLiteral("Smajlik"));
    w->akce(PrikazVD::UlozitJako, true)->trigger();
    ASSERT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("Smajlik.otp"))));
    vybery_ << dir_.filePath(QStringLiteral("Smajlik.otp"));
    w->akce(PrikazVD::Otevrit, true)->trigger();
    QApplication::processEvents();
    ASSERT_EQ(w->table()->RecordCount(), 8);
    EXPECT_EQ(w->table()->textPole(7, VD_Sken), QStringLiteral("123456789😀"));
    EXPECT_EQ(w->table()->textPole(7, VD_Sonda), QStringLiteral("S45😀xxxxxx"));
    EXPECT_TRUE(ui_.messages.empty());
}

// The report header: a stored text with a character outside the basic plane shows whole,
// the boxes count characters on every road, and Login.app and the workbook get what the
// boxes show.
TEST_F(RecordEditingGui, HeaderBoxesCountWholeCharacters) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    fx::LoginFile f;
    f.JE = QStringLiteral("123456789😀");
    f.Manipulator = QStringLiteral("ABCDEFGHIJKLMN😀");
    ASSERT_TRUE(fx::saveLoginFile(f, dir_.filePath(QStringLiteral("Login.app"))));
    prikaz(w, PrikazVD::Tisk, false);
    THlavickaZaznamu* p = hlavickaZaznamu();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->JE->text(), QStringLiteral("123456789😀"));
    EXPECT_EQ(p->Manipulator->text(), QStringLiteral("ABCDEFGHIJKLMN😀"));

    const struct {
        QLineEdit* box;
        CeleZnaky p;
    } pripady[] = {
        {p->JE, {Cesta::Vlozeni, QString(), QStringLiteral("1234567890😀"), QStringLiteral("1234567890")}},
        {p->JE, {Cesta::Nastaveni, QString(), QStringLiteral("12345678😀😀😀"), QStringLiteral("12345678😀😀")}},
        {p->JE, {Cesta::Klavesa, QStringLiteral("123456789"), kSmajlik, QStringLiteral("123456789😀")}},
        {p->Manipulator, {Cesta::Nahrazeni, QString(), QStringLiteral("ABCDEFGHIJKLMNO😀"), QStringLiteral("ABCDEFGHIJKLMNO")}},
        {p->Manipulator, {Cesta::Vlozeni, QStringLiteral("M"), QStringLiteral("x") + QChar(0xDE00) + QStringLiteral("y"), QStringLiteral("Mxy")}},
        {p->Jmeno, {Cesta::Vlozeni, QString(), smajliku(21), smajliku(20)}},
        {p->Zkousena_cast, {Cesta::Klavesa, QStringLiteral("Svar"), kSmajlik, QStringLiteral("Svar😀")}},
        {p->UT_Pristroj, {Cesta::Nastaveni, QString(), QStringLiteral("MP2 😀"), QStringLiteral("MP2 😀")}},
    };
    for (const auto& x : pripady) {
        SCOPED_TRACE(x.p.vkladano.toStdString());
        vloz(x.box, x.p);
        EXPECT_EQ(x.box->text(), x.p.zbyde);
    }

    vybery_ << dir_.filePath(QStringLiteral("Sestava.xlsx"));
    QTest::mouseClick(p->Tisk, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(otevreno_.size(), 1);
    EXPECT_TRUE(ui_.messages.empty());
    const VmdumpRun r = runVmdumpTool({QStringLiteral("login"), QStringLiteral("--progdir"), dir_.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject z = r.json().value(QStringLiteral("Hlavicka_Zaznamu")).toObject();
    EXPECT_EQ(z.value("JE").toString(), QStringLiteral("123456789😀"));
    EXPECT_EQ(z.value("Jmeno").toString(), smajliku(20));
    EXPECT_EQ(z.value("Zkousena_cast").toString(), QStringLiteral("Svar😀"));
    EXPECT_EQ(z.value("UT_Pristroj").toString(), QStringLiteral("MP2 😀"));
    EXPECT_EQ(z.value("Manipulator").toString(), QStringLiteral("Mxy"));
    // JE: ten characters in eleven code units.
    EXPECT_EQ(uint8_t(nacti(dir_.filePath(QStringLiteral("Login.app"))).at(0)), 11);

    const QJsonObject b = bunkySesitu(otevreno_[0], {QStringLiteral("B1"), QStringLiteral("G1"), QStringLiteral("D3"),
                                                     QStringLiteral("H3"), QStringLiteral("M3")});
    EXPECT_EQ(b.value("B1").toString(), QStringLiteral("123456789😀"));
    EXPECT_EQ(b.value("G1").toString(), smajliku(20));
    EXPECT_EQ(b.value("D3").toString(), QStringLiteral("Svar😀"));
    EXPECT_EQ(b.value("H3").toString(), QStringLiteral("MP2 😀"));
    EXPECT_EQ(b.value("M3").toString(), QStringLiteral("Mxy"));
}

// While another instance holds the program folder, "Tisk" prints the header the panel
// shows, says that it is not stored, and leaves that instance's Login.app as it was.
TEST_F(RecordEditingGui, ASecondInstancePrintsTheHeaderButKeepsTheFirstOnesLoginApp) {
    fx::LoginFile prvni;
    prvni.JE = QStringLiteral("PRVNI");
    const QString login = dir_.filePath(QStringLiteral("Login.app"));
    ASSERT_TRUE(fx::saveLoginFile(prvni, login));
    const QByteArray pred = nacti(login);
    fx::DrzitelSlozky drzitel(dir_.path());
    ASSERT_TRUE(drzitel.drzi());
    ASSERT_FALSE(zamkniSlozkuProgramu(dir_.path()));

    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    prikaz(w, PrikazVD::Tisk, false);
    THlavickaZaznamu* p = hlavickaZaznamu();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->JE->text(), QStringLiteral("PRVNI"));
    p->JE->selectAll();
    QTest::keyClicks(p->JE, QStringLiteral("DRUHA"));
    const QString xlsx = dir_.filePath(QStringLiteral("Sestava.xlsx"));
    vybery_ << xlsx;
    QTest::mouseClick(p->Tisk, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(nacti(login), pred);
    EXPECT_EQ(Hlavicka_Zaznamu.JE, QStringLiteral("DRUHA"));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(ui_.messages[0].text,
              QStringLiteral("Tato instance programu hlavičku záznamů použije, ale neuloží ji (Login.app). Ve složce "
                             "programu %1 už běží jiná instance programu (počítač %2, proces %3). Aby se soubory "
                             "programu ukládaly, ukončete tu první instanci a tuto spusťte znovu.")
                  .arg(QDir::toNativeSeparators(dir_.path()), QSysInfo::machineHostName())
                  .arg(::getpid()));
    // The report is made all the same.
    EXPECT_EQ(otevreno_, QStringList{xlsx});
    EXPECT_FALSE(hlavickaZaznamu());
    uvolniSlozkuProgramu();
}

// A report header that this user cannot store (Login.app of another user who shares the
// program folder, or a save that fails) does not keep the report from printing: the workbook
// is written with the header the panel shows, and after it the window says that the header
// was not stored and why. Login.app stays as it was.
TEST_F(RecordEditingGui, TheReportPrintsWhenTheHeaderCannotBeStored) {
    const QString login = dir_.filePath(QStringLiteral("Login.app"));
    const QByteArray n = QFile::encodeName(login);
    const struct {
        const char* co;
        bool jenSpravce;  // needs a second user: the test runs as root
        std::function<bool()> priprav;
        QString zprava;
    } pripady[] = {
        {"another user's Login.app", true,
         [&] { return fx::saveLoginFile(fx::LoginFile{}, login) && ::chown(n.constData(), 65534, 65534) == 0; },
         QStringLiteral("Hlavička záznamů se neuložila. Soubor %1 patří uživateli nobody: program jej použije, ale vaše "
                        "změny do něj neuloží. Ve složce programu mění každý soubor jen jeho vlastník.")
             .arg(login)},
        {"a folder in Login.app's place", false, [&] { return QDir().mkdir(login); },
         QStringLiteral("Hlavička záznamů se neuložila.\nSoubor „%1“ nelze zapsat: je to složka, ne soubor").arg(login)},
    };
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    int sesit = 0;
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.co);
        if (c.jenSpravce && ::geteuid() != 0) continue;
        ASSERT_TRUE(c.priprav());
        struct stat pred {};
        ASSERT_EQ(::lstat(n.constData(), &pred), 0);
        const QByteArray obsahPred = nacti(login);
        prikaz(w, PrikazVD::Tisk, false);
        THlavickaZaznamu* p = hlavickaZaznamu();
        ASSERT_TRUE(p);
        p->JE->selectAll();
        QTest::keyClicks(p->JE, QStringLiteral("DRUHY"));
        ui_.messages.clear();
        // How many messages were up when the workbook was shown.
        size_t zpravPriSesitu = 99;
        nahrady().otevriSesit = [&](const QString& cesta) {
            otevreno_ << cesta;
            zpravPriSesitu = ui_.messages.size();
            return true;
        };
        const QString xlsx = dir_.filePath(QStringLiteral("Sestava%1.xlsx").arg(++sesit));
        vybery_ << xlsx;
        otevreno_.clear();
        QTest::mouseClick(p->Tisk, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(otevreno_, QStringList{xlsx});
        EXPECT_TRUE(QFileInfo(xlsx).size() > 0);
        EXPECT_EQ(zpravPriSesitu, 0u);
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].kind, MessageKind::Warning);
        EXPECT_EQ(ui_.messages[0].text, c.zprava);
        EXPECT_FALSE(hlavickaZaznamu());
        struct stat po {};
        ASSERT_EQ(::lstat(n.constData(), &po), 0);
        EXPECT_EQ(po.st_uid, pred.st_uid);
        EXPECT_EQ(po.st_ino, pred.st_ino);
        EXPECT_EQ(nacti(login), obsahPred);
        if (S_ISDIR(po.st_mode))
            ASSERT_TRUE(QDir().rmdir(login));
        else
            ASSERT_TRUE(QFile::remove(login));
    }
}

// The panel reads Login.app again at each opening: a named pipe put there meanwhile is not
// waited on, and a file larger than a report header can be is not read; either is said,
// and the panel opens with the defaults. (A hang ends the test by the alarm.)
TEST_F(RecordEditingGui, HeaderPanelRefusesAPipeOrAnOversizedLoginAppAtOnce) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    const QString login = dir_.filePath(QStringLiteral("Login.app"));
    const QByteArray n = QFile::encodeName(login);
    const struct {
        const char* co;
        std::function<bool()> priprav;
        QString zprava;
    } pripady[] = {
        {"a named pipe", [&] { return ::mkfifo(n.constData(), 0666) == 0; },
         QStringLiteral("„%1“ není běžný soubor a nelze jej číst.\nPoužijí se výchozí hodnoty.").arg(login)},
        {"one byte more than the largest report header",
         [&] { return fx::saveLoginFile(fx::LoginFile{}, login) && ::truncate(n.constData(), 655375) == 0; },
         QStringLiteral("Soubor „%1“ je poškozený: má 655375 bajtů, soubor tohoto druhu nejvýše 655374. Nic z něj se "
                        "nečte.\nPoužijí se výchozí hodnoty.")
             .arg(login)},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.co);
        ASSERT_TRUE(c.priprav());
        ui_.messages.clear();
        ::alarm(60);
        prikaz(w, PrikazVD::Tisk, false);
        ::alarm(0);
        THlavickaZaznamu* p = hlavickaZaznamu();
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->JE->text().isEmpty());
        EXPECT_EQ(p->Blok->Value(), 1);
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].kind, MessageKind::Information);
        EXPECT_EQ(ui_.messages[0].text, c.zprava);
        QTest::mouseClick(p->Storno, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(::unlink(n.constData()), 0);
    }
}

TEST_F(RecordEditingGui, HeaderPanelStornoWritesNothing) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    // A stored header fills the panel; the date shown is today's all the same.
    Hlavicka_Zaznamu_Rec h;
    h.JE = QStringLiteral("EDU");
    h.Blok = 2;
    h.Datum = 40000;
    ASSERT_TRUE(ulozLogin(h));
    const QByteArray pred = nacti(dir_.filePath(QStringLiteral("Login.app")));
    prikaz(w, PrikazVD::Tisk, true);
    THlavickaZaznamu* p = hlavickaZaznamu();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->JE->text(), QStringLiteral("EDU"));
    EXPECT_EQ(p->Blok->Value(), 2);
    EXPECT_EQ(p->Datum->date(), QDate::currentDate());
    p->JE->insert(QStringLiteral("X"));
    QTest::mouseClick(p->Storno, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(hlavickaZaznamu());
    EXPECT_EQ(nacti(dir_.filePath(QStringLiteral("Login.app"))), pred);
    EXPECT_TRUE(nabidnuto_.isEmpty());
    EXPECT_TRUE(otevreno_.isEmpty());
}

}  // namespace

// The value boxes of the detail panel are the program's number box: no exponent by any
// road ("25e-1", "1e3", "2,25e1" refused with the box's note), an emptied box goes back
// to its value, a text set without the focus ends its entry at once. Locked on a takt
// row, they take nothing, by an assistive tool or by the program. The workbook "Tisk"
// writes and the saved results file hold what the boxes show.
TEST_F(RecordEditingGui, ValueBoxesKeepTheNumberBoxRuleAndLockedOnesTakeNothing) {
    TFormHodnoceniSouborVD* w = otevriSoubor();
    ASSERT_TRUE(w);
    const QString carka = QLocale().decimalPoint();
    auto mistni = [&](const char* t) { return QString::fromUtf8(t).replace(QLatin1Char(','), carka); };

    // A takt row: the boxes are locked.
    vyber(w, 1);
    QLineEdit* ax = w->edit(VD_Ax);
    ASSERT_FALSE(ax->isEnabled());
    for (const gui_test::Zpristupneni z : {gui_test::Zpristupneni::Nastav, gui_test::Zpristupneni::Nahrad}) {
        SCOPED_TRACE(gui_test::jmeno(z));
        gui_test::bezFokusu(ax, QStringLiteral("123"), z, w->memo());
        EXPECT_EQ(ax->text(), QString());
        EXPECT_FALSE(w->table()->radek(0).at(VD_Ax).isValid());
    }
    ax->setText(QStringLiteral("124"));
    EXPECT_EQ(ax->text(), QString());
    QApplication::processEvents();
    EXPECT_FALSE(w->table()->radek(0).at(VD_Ax).isValid());
    EXPECT_FALSE(w->zmeneno());

    // An indication (Ax 30, Ay 10, Az 45, An -2,5), unlocked by "Upravit záznam".
    vyber(w, 3);
    prikaz(w, PrikazVD::UpravitZaznam, true);
    ASSERT_TRUE(ax->isEnabled());
    // The row's identity stays locked.
    for (int p : {VD_P_Sken, VD_P_Takt, VD_P_Sonda, VD_P_Smer}) EXPECT_FALSE(w->edit(p)->isEnabled()) << p;
    const struct {
        gui_test::Zpristupneni z;
        int pole;
        const char* text;
        const char* ukazano;
        double ulozeno;
        const char* poznamka;
    } pripady[] = {
        {gui_test::Zpristupneni::Nastav, VD_Ax, "25e-1", "30", 30, "„25e-1“ není číslo: platí %1."},
        {gui_test::Zpristupneni::Nahrad, VD_Ax, "1e3", "30", 30, "„1e3“ není číslo: platí %1."},
        {gui_test::Zpristupneni::Nastav, VD_An, "2,25e1", "-2,5", -2.5, "„2,25e1“ není číslo: platí %1."},
        {gui_test::Zpristupneni::Nahrad, VD_Ay, "", "10", 10, "„“ není číslo: platí %1."},
        {gui_test::Zpristupneni::Nastav, VD_Az, "12,5", "13", 13, "Pole bere jen celá čísla: 12,5 je uloženo jako %1."},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(std::string(gui_test::jmeno(p.z)) + " " + p.text);
        QLineEdit* e = w->edit(p.pole);
        gui_test::bezFokusu(e, QString::fromUtf8(p.text), p.z, w->memo());
        EXPECT_EQ(e->text(), mistni(p.ukazano));
        EXPECT_EQ(w->table()->hodnota(p.pole).toDouble(), p.ulozeno);
        EXPECT_EQ(lastRefusalNote(e), QString::fromUtf8(p.poznamka).arg(mistni(p.ukazano)));
    }
    // Typed: the exponent's letter is not taken.
    ax->selectAll();
    QTest::keyClicks(ax, QStringLiteral("1e3"));
    QTest::keyClick(ax, Qt::Key_Return);
    EXPECT_EQ(ax->text(), QStringLiteral("13"));
    EXPECT_EQ(w->table()->hodnota(VD_Ax).toDouble(), 13.0);
    EXPECT_EQ(lastRefusalNote(ax), QStringLiteral("Do pole patří jen číslice, znaménko a desetinná čárka: „e“ nevzalo."));
    EXPECT_TRUE(ui_.messages.empty());

    // The workbook "Tisk" writes: what the boxes show, nothing on the takt row.
    prikaz(w, PrikazVD::Tisk, false);
    THlavickaZaznamu* h = hlavickaZaznamu();
    ASSERT_TRUE(h);
    vybery_ << dir_.filePath(QStringLiteral("Hodnoty.xlsx"));
    QTest::mouseClick(h->Tisk, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(otevreno_.size(), 1);
    const QJsonObject b = bunkySesitu(otevreno_[0], {QStringLiteral("E7"), QStringLiteral("E9"), QStringLiteral("F9"),
                                                      QStringLiteral("G9")});
    EXPECT_TRUE(b.value("E7").isNull()) << QJsonDocument(b).toJson().toStdString();
    EXPECT_EQ(b.value("E9").toDouble(), 13.0);
    EXPECT_EQ(b.value("F9").toDouble(), 10.0);
    EXPECT_EQ(b.value("G9").toDouble(), 13.0);

    // The results file as saved.
    ui_.answer = true;
    prikaz(w, PrikazVD::Ulozit, true);
    const PVDRecord v = cteVDSoubor(otp_);
    ASSERT_GE(v.Offset2.ListOfScan.size(), 1u);
    const auto& takty = v.Offset2.ListOfScan[0].Chanel_Work;
    ASSERT_EQ(takty.size(), 3u);
    EXPECT_TRUE(takty[0].Indik_Chanel.empty());
    ASSERT_EQ(takty[2].Indik_Chanel.size(), 2u);
    EXPECT_EQ(takty[2].Indik_Chanel[0].Ax, 13.0f);
    EXPECT_EQ(takty[2].Indik_Chanel[0].Ay, 10.0f);
    EXPECT_EQ(takty[2].Indik_Chanel[0].Az, 13.0f);
    EXPECT_EQ(takty[2].Indik_Chanel[0].Ad, -2.5f);
    EXPECT_TRUE(ui_.messages.empty());
    // And its workbook as the tool makes it: the same as the one printed from the window.
    const QString sesit = dir_.filePath(QStringLiteral("Ulozeny.xlsx"));
    const VmdumpRun r = runVmdumpTool({QStringLiteral("export-xlsx"), otp_, sesit});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(bunkySesitu(sesit, {QStringLiteral("E7"), QStringLiteral("E9"), QStringLiteral("F9"), QStringLiteral("G9")}), b);
}

// "Poznámka" is disabled without a record and on a separator row: a text set there (by
// an assistive tool or by the program) is not taken, and never reaches the row that
// becomes current next, the saved file or the workbook.
TEST_F(RecordEditingGui, TheNoteTakesNothingWhileDisabled) {
    auto nastav = [](TDBMemo* m, const QString& t) {
        QAccessible::queryAccessibleInterface(m)->setText(QAccessible::Value, t);
        QApplication::processEvents();
        m->setPlainText(t + QStringLiteral(" 2"));
        QApplication::processEvents();
    };
    // Without a record: a new results file, then a scan added.
    ZobrazHodnoceniSouborVD();
    TFormHodnoceniSouborVD* w = TFormHodnoceniSouborVD::instance();
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    prikaz(w, PrikazVD::Novy, true);
    ASSERT_EQ(w->table()->RecordCount(), 0);
    EXPECT_FALSE(w->memo()->isEnabled());
    nastav(w->memo(), QStringLiteral("memo"));
    EXPECT_EQ(w->memo()->toPlainText(), QString());
    sDialogem(w, [&](TFormHodnoceniDoplnitSken* d) {
        QTest::keyClicks(d->nazev(), QStringLiteral("N"));
        d->pocet()->StepUp();
        QTest::mouseClick(d->vloz(), Qt::LeftButton);
    });
    ASSERT_EQ(radky(w), (QStringList{"2/1"}));
    EXPECT_TRUE(w->memo()->isEnabled());
    EXPECT_EQ(w->memo()->toPlainText(), QString());
    vybery_ << dir_.filePath(QStringLiteral("Novy.otp"));
    prikaz(w, PrikazVD::UlozitJako, true);
    const PVDRecord v = cteVDSoubor(dir_.filePath(QStringLiteral("Novy.otp")));
    ASSERT_EQ(v.Offset2.ListOfScan.size(), 1u);
    ASSERT_EQ(v.Offset2.ListOfScan[0].Chanel_Work.size(), 1u);
    EXPECT_EQ(v.Offset2.ListOfScan[0].Chanel_Work[0].CH_Note, QString());
    // The workbook of those rows.
    prikaz(w, PrikazVD::Tisk, false);
    THlavickaZaznamu* h = hlavickaZaznamu();
    ASSERT_TRUE(h);
    vybery_ << dir_.filePath(QStringLiteral("Novy.xlsx"));
    QTest::mouseClick(h->Tisk, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(otevreno_.size(), 1);
    const QJsonObject b = bunkySesitu(otevreno_[0], {QStringLiteral("A7"), QStringLiteral("M7")});
    EXPECT_EQ(b.value("A7").toString(), QStringLiteral("N"));
    EXPECT_TRUE(b.value("M7").isNull()) << QJsonDocument(b).toJson().toStdString();

    // On a separator row of an opened file.
    vybery_ << otp_;
    prikaz(w, PrikazVD::Otevrit, true);
    ASSERT_EQ(w->table()->RecordCount(), 6);
    vyber(w, 5);
    ASSERT_FALSE(w->memo()->isEnabled());
    nastav(w->memo(), QStringLiteral("oddělovač"));
    EXPECT_EQ(w->memo()->toPlainText(), QString());
    vyber(w, 6);
    EXPECT_EQ(w->memo()->toPlainText(), QString());
    for (int r = 0; r < w->table()->RecordCount(); ++r)
        EXPECT_FALSE(w->table()->textPole(r, VD_Poznamka).contains(QStringLiteral("oddělovač"))) << r;
}
