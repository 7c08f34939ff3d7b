// Ending the program with "Konec" while other windows are open: every window is closed
// through its own close, unsaved work is dropped only after its question, windows with
// nothing to lose close without one, and a "Ne" keeps every window, the main window with
// its data set included.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "evaluation/HodnoceniSouborVDForm.h"
#include "evaluation_test_support.h"
#include "geometry/FormGeometrie.h"
#include "geometry/GeometrieLogika.h"
#include "mainwindow/Form1Unit.h"
#include "mainwindow/JeFormUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/ZobrazUnit.h"
#include "model/CteGDUnit.h"
#include "model/CteVMUnit.h"
#include "model/SouboryUnit.h"
#include "model/ZaznamyVDUnit.h"
#include "model/ui_callbacks.h"
#include "modal_answers.h"
#include "noise/VyhodnoceniSumuForm.h"
#include "open_road_test_support.h"
#include "otp_builder.h"
#include "parameters/TvorbaSouboruVPPDForm.h"
#include "parameters/TvorbaSouboruVPPDTorv.h"
#include "platform/CloseQuery.h"
#include "platform/DataGrid.h"
#include "platform/Nahrady.h"
#include "wait_until.h"

namespace {

using gui_test::pump;

const QString kOtazkaVD = QStringLiteral(": Pracovní záznamy nebyly uloženy. Změny budou ztraceny. Pokračovat?");
const QString kOtazkaGD =
    QStringLiteral("Editor zkoušených částí: Geometrie obsahuje neuložené změny, které budou ztraceny. Pokračovat?");
const QString kOtazkaPD =
    QStringLiteral("Soubor parametrů: Soubor parametrů obsahuje neuložené změny, které budou ztraceny. Pokračovat?");

// Questions recorded and answered by their text: in turn from `poradi` while it holds
// answers for that text, then from `podle`; any other question gets `answer`.
class Odpovedi : public RecordingUi {
public:
    bool question(const QString& caption, const QString& text) override {
        const QString q = caption + QStringLiteral(": ") + text;
        questions.push_back(q);
        if (!poradi.value(q).isEmpty()) return poradi[q].takeFirst();
        return podle.value(q, answer);
    }
    QHash<QString, bool> podle;
    QHash<QString, QList<bool>> poradi;
};

// One main window per test program: the frame is program-wide state.
class ProgramClose : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(prog_.isValid());
        ASSERT_TRUE(data_.isValid());
        puvodni_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(prog_.path()));
        setUi(&ui_);
        PVD_Data.clear();
        Hodnoceni = Promene_Hodnoceni_Rec{};
        SOUB_VD = SOUB_VD_Rec{};
        SOUB_VD_ED = SOUB_VD_ED_Rec{};
        okno_ = new TForm1;
        okno_->show();
        for (int i = 0; i < 3000 && !okno_->shown(); ++i) pump(10);
        pump(100);
        ASSERT_TRUE(okno_->shown());
    }
    void TearDown() override {
        // Whatever a failed test left open goes without questions.
        ui_.answer = true;
        ui_.podle.clear();
        ui_.poradi.clear();
        EditorGD.Zmeneno = false;
        for (QWidget* w : shownWindows(nullptr)) w->close();
        pump(50);
        delete okno_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        nahrady().souborHodnoceni = nullptr;
        setUi(nullptr);
        QDir::setCurrent(puvodni_);
    }

    QString cesta(const QString& jmeno) const { return QDir(data_.path()).filePath(jmeno); }

    // A MICROPLUS II scan opened as the open command does, without a PD file.
    void otevriSken() {
        ASSERT_TRUE(gui_test::zapisMP2(cesta("AB1234C.scn"), 2, {0, 1}));
        gui_test::Modaly m;
        m.pak([](QWidget* w) { gui_test::Modaly::klikni(w, QStringLiteral("Pokračovat bez souboru s PD")); });
        rozdelJmeno(cesta("AB1234C.scn"));
        OtevritMPVM();
        vyprazdniObec();
        CekejNaPocitejData();
        pump(100);
        ASSERT_FALSE(m.zbyva());
        ASSERT_TRUE(!VM_Data.empty() && aktualniVM().Offset8 && aktualniVM().Offset8->Data);
    }

    // The evaluation window on a results file of one scan with two takts.
    TFormHodnoceniSouborVD* otevriHodnoceni() {
        fx::otp::File f;
        fx::otp::Scan s;
        s.Scan = QStringLiteral("1234/C");
        s.takts.push_back(evaltest::takt(2, 1));
        s.takts.push_back(evaltest::takt(3, 2, QStringLiteral("čisto")));
        f.scans.push_back(s);
        const QString otp = cesta("Vysledky.OTP");
        EXPECT_TRUE(fx::otp::saveFile(f, otp));
        nahrady().souborHodnoceni = [otp](const QString&, const QString&, bool) { return otp; };
        akce(41)->trigger();
        pump(150);
        TFormHodnoceniSouborVD* w = TFormHodnoceniSouborVD::instance();
        if (!w) return nullptr;
        w->akce(PrikazVD::Otevrit, true)->trigger();
        pump(50);
        nahrady().souborHodnoceni = nullptr;
        return w;
    }

    static TFormGeometrie* editor() {
        return JeForm[JeFormOkno::TFormGeometrie] ? qobject_cast<TFormGeometrie*>(posledniOkno(Okno::Geometrie))
                                                  : nullptr;
    }
    static TFormGeometrie* otevriEditor() {
        akce(39)->trigger();
        // The first drawing comes from its 80 ms timer.
        gui_test::cekejNa([] { return !GeometrieGL.Je_Casovac; });
        return editor();
    }
    static TFormVyhodnoceniSumu* otevriSum() {
        akce(44)->trigger();
        pump(100);
        return qobject_cast<TFormVyhodnoceniSumu*>(posledniOkno(Okno::VyhodnoceniSumu));
    }

    // "Konec" inside the application's own event loop, as the program runs it: true when
    // the loop ended by itself (the program would end), false when it had to be stopped.
    bool konecUkonciProgram(int* posledniOknoZavreno) {
        bool zastaveno = false;
        auto spojeni = QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [posledniOknoZavreno] {
            ++*posledniOknoZavreno;
        });
        QTimer::singleShot(0, [] { akce(11)->trigger(); });
        QTimer hlidac;
        hlidac.setSingleShot(true);
        QObject::connect(&hlidac, &QTimer::timeout, [&zastaveno] {
            zastaveno = true;
            // Not quit(): that would close the windows itself.
            QCoreApplication::exit(1);
        });
        hlidac.start(10000);
        QApplication::exec();
        QObject::disconnect(spojeni);
        return !zastaveno;
    }

    static void snimek(const char* jmeno) {
        QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
        if (QScreen* s = QGuiApplication::primaryScreen())
            s->grabWindow(0).save(QStringLiteral(TEST_OUTPUT_DIR "/") + QString::fromLatin1(jmeno));
    }

    QTemporaryDir prog_, data_;
    QString puvodni_;
    Odpovedi ui_;
    QPointer<TForm1> okno_;
};

TEST_F(ProgramClose, UnsavedWorkIsAskedAboutBeforeAnyWindowCloses) {
    otevriSken();
    if (HasFatalFailure()) return;
    const QString titulek = okno_->windowTitle();

    // Unsaved rows in the evaluation window, a changed geometry in the editor, and the
    // noise window with nothing to lose.
    QPointer<TFormHodnoceniSouborVD> vd = otevriHodnoceni();
    ASSERT_TRUE(vd);
    ASSERT_EQ(vd->table()->RecordCount(), 2);
    vd->table()->setRecNo(1);
    vd->memo()->setPlainText(QStringLiteral("trhlina u svaru"));
    vd->table()->setRecNo(2);
    ASSERT_TRUE(vd->zmeneno());
    QPointer<TFormGeometrie> gd = otevriEditor();
    ASSERT_TRUE(gd);
    gd->akce(TFormGeometrie::Novy)->trigger();
    gd->akce(TFormGeometrie::VlozitRovinu)->trigger();
    QTest::mouseClick(gd->panel(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    pump(20);
    ASSERT_TRUE(EditorGD.Zmeneno);
    ASSERT_EQ(PGD_Data.size(), 1u);
    QPointer<TFormVyhodnoceniSumu> sum = otevriSum();
    ASSERT_TRUE(sum);
    ASSERT_FALSE(sum->neulozeneZmeny());
    akce(45)->trigger();
    pump(100);
    QPointer<TFormTvorbasouboruVPPD> vppd = qobject_cast<TFormTvorbasouboruVPPD*>(posledniOkno(Okno::TvorbuVPPD));
    ASSERT_TRUE(vppd && vppd->isVisible() && vppd->StrankaTORV);
    ASSERT_EQ(shownWindows(okno_).size(), 4);
    ASSERT_TRUE(ui_.questions.isEmpty()) << ui_.questions.join(" | ").toStdString();

    // The evaluation window may go, the geometry may not: nothing closes, not even the
    // windows that were not asked or said yes.
    ui_.podle = {{kOtazkaVD, true}, {kOtazkaGD, false}};
    akce(11)->trigger();
    pump(100);
    snimek("program_close_kept.png");
    EXPECT_TRUE(ui_.questions.contains(kOtazkaGD)) << ui_.questions.join(" | ").toStdString();
    for (const QString& q : ui_.questions) EXPECT_TRUE(q == kOtazkaVD || q == kOtazkaGD) << q.toStdString();
    EXPECT_TRUE(okno_->isVisible());
    EXPECT_TRUE(JeForm[JeFormOkno::TForm1]);
    EXPECT_EQ(okno_->windowTitle(), titulek);
    ASSERT_TRUE(!VM_Data.empty() && aktualniVM().Offset8);
    EXPECT_TRUE(aktualniVM().Offset8->Data);
    EXPECT_TRUE(akce(6)->isEnabled());  // "Zavřít soubor": the data set is still there
    ASSERT_TRUE(vd);
    EXPECT_TRUE(vd->isVisible());
    EXPECT_TRUE(vd->zmeneno());
    ASSERT_FALSE(PVD_Data.empty());
    EXPECT_EQ(vd->zaznamy().at(0)[VD_Poznamka].toString(), QStringLiteral("trhlina u svaru"));
    ASSERT_TRUE(gd);
    EXPECT_TRUE(gd->isVisible());
    EXPECT_TRUE(EditorGD.Zmeneno);
    ASSERT_EQ(PGD_Data.size(), 1u);
    EXPECT_EQ(PGD_Data[0].Offset1.N_Planes, 1);
    ASSERT_TRUE(sum);
    EXPECT_TRUE(sum->isVisible());
    ASSERT_TRUE(vppd);
    EXPECT_TRUE(vppd->isVisible());

    // A second parameter-file editor with typed work. The first editor asked says "Ano",
    // the second "Ne", the other windows yes: every window is still open with its work,
    // both editors included. Every question comes before any window closes, so the
    // editor's "Ne" is the last one asked.
    vppd->StrankaTORV->Blok->setText(QStringLiteral("B9"));
    akce(45)->trigger();
    pump(100);
    QPointer<TFormTvorbasouboruVPPD> vppd2 = qobject_cast<TFormTvorbasouboruVPPD*>(posledniOkno(Okno::TvorbuVPPD));
    ASSERT_TRUE(vppd2 && vppd2 != vppd && vppd2->isVisible() && vppd2->StrankaTORV);
    vppd2->StrankaTORV->Blok->setText(QStringLiteral("B8"));
    ui_.questions.clear();
    ui_.podle = {{kOtazkaVD, true}, {kOtazkaGD, true}};
    ui_.poradi = {{kOtazkaPD, {true, false}}};
    akce(11)->trigger();
    pump(100);
    EXPECT_EQ(ui_.questions.count(kOtazkaPD), 2) << ui_.questions.join(" | ").toStdString();
    EXPECT_EQ(ui_.questions.value(ui_.questions.size() - 1), kOtazkaPD);
    EXPECT_LE(ui_.questions.count(kOtazkaVD), 1);
    EXPECT_LE(ui_.questions.count(kOtazkaGD), 1);
    EXPECT_TRUE(okno_->isVisible());
    EXPECT_TRUE(JeForm[JeFormOkno::TForm1]);
    ASSERT_TRUE(vd && gd && sum && vppd && vppd2);
    EXPECT_TRUE(vd->isVisible() && vd->zmeneno());
    EXPECT_TRUE(gd->isVisible() && EditorGD.Zmeneno);
    EXPECT_TRUE(sum->isVisible());
    EXPECT_TRUE(vppd->isVisible());
    EXPECT_TRUE(vppd2->isVisible());
    EXPECT_EQ(vppd->StrankaTORV->Blok->text(), QStringLiteral("B9"));
    EXPECT_EQ(vppd2->StrankaTORV->Blok->text(), QStringLiteral("B8"));
    EXPECT_TRUE(vppd->StrankaTORV->zmeneno());
    EXPECT_TRUE(vppd2->StrankaTORV->zmeneno());

    // Yes to all: each is asked once, the noise window with nothing to lose not at all,
    // and the program ends.
    ui_.questions.clear();
    ui_.podle.clear();
    ui_.poradi.clear();
    ui_.answer = true;
    int posledni = 0;
    EXPECT_TRUE(konecUkonciProgram(&posledni)) << "the program kept running";
    QStringList otazky = ui_.questions;
    otazky.sort();
    EXPECT_EQ(otazky.join(QStringLiteral(" | ")).toStdString(),
              QStringList({kOtazkaVD, kOtazkaGD, kOtazkaPD, kOtazkaPD}).join(QStringLiteral(" | ")).toStdString());
    EXPECT_EQ(posledni, 1);
    EXPECT_TRUE(shownWindows(nullptr).isEmpty());
    EXPECT_FALSE(JeForm[JeFormOkno::TForm1]);
    EXPECT_FALSE(JeForm[JeFormOkno::TFormHodnoceniSouborVD]);
    EXPECT_FALSE(JeForm[JeFormOkno::TFormGeometrie]);
    EXPECT_FALSE(JeForm[JeFormOkno::TFormVyhodnoceniSumu]);
    EXPECT_FALSE(JeForm[JeFormOkno::TFormTvorbasouboruVPPD]);
    EXPECT_TRUE(PVD_Data.empty());
    EXPECT_TRUE(PGD_Data.empty());
    EXPECT_TRUE(QFile::exists(QDir(prog_.path()).filePath(QStringLiteral("Vidometr.ini"))));
}

}  // namespace

namespace {

// The desktop's session about to end: the unsaved work is asked about as "Konec" asks,
// but nothing closes and nothing is dropped, whatever the answer (another program may
// still cancel the logout, or it is only a save of the session); the settings are stored
// now, since the end itself may come without another word. Without leave to ask, no
// question at all.
TEST_F(ProgramClose, TheSessionsEndAsksAndStoresButClosesNothing) {
    QPointer<TFormHodnoceniSouborVD> vd = otevriHodnoceni();
    ASSERT_TRUE(vd);
    ASSERT_EQ(vd->table()->RecordCount(), 2);
    vd->table()->setRecNo(1);
    vd->memo()->setPlainText(QStringLiteral("trhlina u svaru"));
    vd->table()->setRecNo(2);
    ASSERT_TRUE(vd->zmeneno());
    const QString ini = QDir(prog_.path()).filePath(QStringLiteral("Vidometr.ini"));
    QFile::remove(ini);

    const struct {
        const char* pripad;
        bool smiSePtat;
        bool odpoved;
        bool sezeniPokracuje;  // what the program returns: the session may end
        int otazek;
    } pripady[] = {
        {"Ne", true, false, false, 1},
        {"Ano", true, true, true, 1},
        {"bez otázek", false, false, true, 0},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.pripad);
        ui_.questions.clear();
        ui_.podle = {{kOtazkaVD, p.odpoved}};
        EXPECT_EQ(okno_->priKonciSezeni(p.smiSePtat), p.sezeniPokracuje);
        pump(50);
        EXPECT_EQ(ui_.questions, QStringList(p.otazek, kOtazkaVD));
        EXPECT_TRUE(okno_->isVisible());
        EXPECT_FALSE(okno_->ukonceno());
        EXPECT_TRUE(JeForm[JeFormOkno::TForm1]);
        ASSERT_TRUE(vd);
        EXPECT_TRUE(vd->isVisible());
        EXPECT_TRUE(vd->zmeneno());
        ASSERT_FALSE(PVD_Data.empty());
        EXPECT_EQ(vd->zaznamy().at(0)[VD_Poznamka].toString(), QStringLiteral("trhlina u svaru"));
        // Stored only when the session may end.
        EXPECT_EQ(QFile::exists(ini), p.sezeniPokracuje);
        QFile::remove(ini);
    }
}

}  // namespace
