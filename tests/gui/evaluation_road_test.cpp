// The road of a located indication through the real main window: a scan opened, a
// results file attached through the attach dialog, a frozen point stored by the store
// command, the evaluation window on the new row; "Pracovní záznamy" opens the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "evaluation/HodnoceniSouborVDForm.h"
#include "evaluation/OtevreniVDForm.h"
#include "evaluation/PrikazyUlozeni.h"
#include "mainwindow/OknoGLUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/ZobrazUnit.h"
#include "model/CteVDUnit.h"
#include "model/TypyUnit.h"
#include "model/ZaznamyVDUnit.h"
#include "evaluation_test_support.h"
#include "example_pd_files.h"
#include "modal_answers.h"
#include "mp2_builder.h"
#include "open_road_test_support.h"
#include "otp_builder.h"
#include "platform/DataGrid.h"
#include "platform/Nahrady.h"
#include "platform/RecordGrid.h"
#include "viewtools/InfoPanelyUnit.h"
#include "viewtools/InformaceUnit.h"
#include "viewtools/RucniZamerovaniUnit.h"

namespace {

using gui_test::pump;

QAction* akce(int n) { return Komponenty_Plocha.PL_Action_N[size_t(n)]; }

// Presses the button `text` of the next modal window that opens (the PD choice).
void stiskniVDalsimModalnim(const QString& text) {
    auto* t = new QTimer;
    auto zbyva = std::make_shared<int>(500);
    QObject::connect(t, &QTimer::timeout, [t, text, zbyva] {
        QWidget* m = QApplication::activeModalWidget();
        if (m && m->isVisible()) {
            t->stop();
            t->deleteLater();
            for (QPushButton* b : m->findChildren<QPushButton*>())
                if (b->text() == text) b->click();
        } else if (--*zbyva <= 0) {
            t->stop();
            t->deleteLater();
        }
    });
    t->start(10);
}

class EvaluationRoad : public gui_test::MainWindowSuite {
protected:
    // Opens a MICROPLUS II scan of two takts without a PD file, showing its first takt.
    void otevriSkenBezPD(const QString& scan) {
        ASSERT_TRUE(gui_test::zapisMP2(scan, 2, {0}));
        stiskniVDalsimModalnim(QStringLiteral("Pokračovat bez souboru s PD"));
        otevri(scan);
        ASSERT_FALSE(VM_Data.empty());
        VM_Rec& vm = aktualniVM();
        ASSERT_TRUE(vm.Offset8 && vm.Offset8->Data);
        vm.Offset1.Channel_Show = 0;
    }

    // "Parametry VD": the file dialog takes `soubor` as typed.
    static gui_test::Modaly::Akce zvolSoubor(const QString& soubor) {
        return [soubor](QWidget* m) {
            auto* d = qobject_cast<QFileDialog*>(m);
            ASSERT_NE(d, nullptr) << gui_test::Modaly::popis(m).toStdString();
            d->selectFile(soubor);
            if (auto* e = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) e->setText(soubor);
            static_cast<QDialog*>(d)->accept();
        };
    }

    // The attach dialog's "Vložit jako nový sken" and "Otevřít"; a question it asks is
    // answered with `odpoved` (its text kept in `otazka`), and "Storno" follows when the
    // dialog is still open.
    static gui_test::Modaly::Akce vlozitNovy(QString& otazka, const QString& odpoved) {
        return [&otazka, odpoved](QWidget* m) {
            auto* d = qobject_cast<TFormOtevreniVD*>(m);
            ASSERT_NE(d, nullptr) << gui_test::Modaly::popis(m).toStdString();
            d->novySken()->setChecked(true);
            QPointer<QTimer> t = new QTimer;
            auto zbyva = std::make_shared<int>(300);
            QObject::connect(t, &QTimer::timeout, [t, odpoved, zbyva, &otazka] {
                auto* q = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (q && q->isVisible()) {
                    otazka = q->text();
                    t->stop();
                    t->deleteLater();
                    gui_test::Modaly::klikni(q, odpoved);
                } else if (--*zbyva <= 0) {
                    t->stop();
                    t->deleteLater();
                }
            });
            t->start(10);
            QTest::mouseClick(d->tlacitko(0), Qt::LeftButton);
            if (t) t->deleteLater();
            if (d->isVisible()) gui_test::Modaly::klikni(d, QStringLiteral("Storno"));
        };
    }

    // A point frozen by the amplitude tool at (x, y, z), amplitude 41, stored by "Ulož zaměření".
    void ulozZamrazenyBod(float x, float y, float z) {
        Ovladani_2 = Promene_Ovladani_2_Rec{};
        Ovladani_2.Mereni_Amp = true;
        Ovladani_2.Mereni_Amp_A = 41;
        Ovladani_2.Mereni_Amp_X = x;
        Ovladani_2.Mereni_Amp_Y = y;
        Ovladani_2.Mereni_Amp_Z = z;
        // The readouts show the point as the amplitude tool writes them; the store reads them.
        ZapisBodAmplitudy();
        ObnovPrikazyUlozeni();
        ASSERT_TRUE(akce(52)->isEnabled());
        akce(52)->trigger();
        pump(200);
    }
};

TEST_F(EvaluationRoad, AttachStoreAndReview) {
    otevriSkenBezPD(cesta(QStringLiteral("SK0303C.scn")));
    if (HasFatalFailure()) return;
    VM_Rec& vm = aktualniVM();
    ASSERT_TRUE(vm.Offset8->Peak_Channels[0].Spoctena_Data);
    // Nothing attached: the store commands are off.
    ObnovPrikazyUlozeni();
    for (int n = 52; n <= 55; ++n) EXPECT_FALSE(akce(n)->isEnabled()) << n;

    // An empty results file, attached as a new scan through the dialog.
    const QString otp = cesta(QStringLiteral("Vysledky.OTP"));
    ASSERT_TRUE(fx::otp::saveFile(fx::otp::File{}, otp));
    rozdelJmeno(otp);
    QTimer::singleShot(300, [] {
        auto* d = qobject_cast<TFormOtevreniVD*>(posledniOkno(Okno::OtevreniVD));
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->novySken()->isChecked());
        QTest::mouseClick(d->tlacitko(0), Qt::LeftButton);
    });
    ZobrazOtevreniVD();
    vyprazdniObec();
    EXPECT_EQ(SOUB_VD.CeleJmeno, QStringLiteral("Vysledky.OTP"));
    const QString jmeno = vm.Offset4.Num_scan + QLatin1Char('/') + vm.Offset4.Orientation;
    EXPECT_EQ(Hodnoceni.ScenName, jmeno);
    EXPECT_TRUE(akce(53)->isEnabled());
    EXPECT_FALSE(akce(52)->isEnabled());

    // A frozen point: "Ulož zaměření" stores it and the window opens on its row.
    ulozZamrazenyBod(3, 2, 10);
    if (HasFatalFailure()) return;
    TFormHodnoceniSouborVD* w = TFormHodnoceniSouborVD::instance();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->table()->RecNo(), 1);
    EXPECT_EQ(w->table()->hodnota(VD_P_Stav).toInt(), 4);
    EXPECT_EQ(w->table()->hodnota(VD_Az).toDouble(), 10.0);
    EXPECT_TRUE(vm.Offset6.Data);
    ASSERT_GE(vm.Offset6.Indik_Chanel.size(), 1u);
    EXPECT_EQ(vm.Offset6.Indik_Chanel[0].N_Indik_Chanel, 1);
    const PVDRecord v = cteVDSoubor(otp);
    ASSERT_EQ(v.Offset2.NON_Scan, 1);
    EXPECT_EQ(v.Offset2.ListOfScan[0].Chanel_Work[0].Stav, 4);
    w->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/evaluation_after_store.png"));
    w->close();
    pump(50);
    EXPECT_TRUE(PVD_Data.empty());

    // "Pracovní záznamy" opens the window (empty: nothing loaded).
    akce(41)->trigger();
    pump(100);
    w = TFormHodnoceniSouborVD::instance();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->table()->RecordCount(), 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Výsledky zaměřování: Vysledky.OTP"));
    w->close();
    pump(50);
    Ovladani_2 = Promene_Ovladani_2_Rec{};
}

// Types `text` into `w` key by key, as a keyboard with a Czech layout delivers it.
void napis(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent stisk(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent uvolneni(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &stisk);
        QApplication::sendEvent(w, &uvolneni);
    }
}

// Columns of the pixels that are red in `po` and not in `pred`: the ink a change added.
struct Sloupce {
    int vlevo = 1 << 20, vpravo = -1, pixelu = 0;
    int sirka() const { return vpravo - vlevo + 1; }
};
Sloupce pridanaCervena(const QImage& pred, const QImage& po) {
    auto cervena = [](const QImage& i, int x, int y) { return (i.pixel(x, y) & 0xFFFFFFu) == 0xFF0000u; };
    Sloupce s;
    for (int y = 0; y < po.height(); ++y)
        for (int x = 0; x < po.width(); ++x)
            if (cervena(po, x, y) && !cervena(pred, x, y)) {
                s.vlevo = std::min(s.vlevo, x), s.vpravo = std::max(s.vpravo, x);
                ++s.pixelu;
            }
    return s;
}

// The note of a located indication, typed in the evaluation window and saved, is drawn
// beside the indication in the scan view with every letter of it.
TEST_F(EvaluationRoad, NoteTypedInTheEvaluationWindowIsDrawnWholeInTheScanView) {
    Nastaveni.Typ_Zobrazeni = 3;  // the C window alone
    otevriSkenBezPD(cesta(QStringLiteral("SK0303C.scn")));
    if (HasFatalFailure()) return;
    VM_Rec& vm = aktualniVM();
    const QString otp = cesta(QStringLiteral("Vysledky.OTP"));
    ASSERT_TRUE(fx::otp::saveFile(fx::otp::File{}, otp));
    rozdelJmeno(otp);
    QTimer::singleShot(300, [] {
        auto* d = qobject_cast<TFormOtevreniVD*>(posledniOkno(Okno::OtevreniVD));
        ASSERT_TRUE(d);
        QTest::mouseClick(d->tlacitko(0), Qt::LeftButton);
    });
    ZobrazOtevreniVD();
    vyprazdniObec();
    // A frozen point, stored by "Ulož zaměření". Its label starts 15 mm left of it and
    // 10 mm nearer: at X 25, Z -8, inside the C window and its depth slab.
    ulozZamrazenyBod(40, 2, 2);
    if (HasFatalFailure()) return;
    TFormHodnoceniSouborVD* w = TFormHodnoceniSouborVD::instance();
    ASSERT_TRUE(w);
    TMujPanelGL* panel = aktualniPanelGL();
    ASSERT_TRUE(panel);
    const QImage pred = panel->grabFramebuffer();
    pred.save(QStringLiteral(TEST_OUTPUT_DIR "/scan_view_note_empty.png"));

    const QString poznamka = QStringLiteral("Zkušební poznámka");
    w->memo()->setFocus();
    napis(w->memo(), poznamka);
    w->grid()->setFocus();  // leaving the memo stores what was typed
    w->akce(PrikazVD::Ulozit, true)->trigger();
    pump(200);
    ASSERT_TRUE(vm.Offset6.Data);
    ASSERT_FALSE(vm.Offset6.Indik_Chanel.empty());
    ASSERT_EQ(vm.Offset6.Indik_Chanel[0].Indik.size(), 1u);
    ASSERT_EQ(vm.Offset6.Indik_Chanel[0].Indik[0].Note, poznamka);
    const QImage po = panel->grabFramebuffer();
    po.save(QStringLiteral(TEST_OUTPUT_DIR "/scan_view_note.png"));

    // The same text in the view's bold Arial of 12 pixels, laid out whole by the font engine.
    QImage vzor(400, 40, QImage::Format_RGB32);
    vzor.fill(Qt::black);
    {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(12);
        f.setBold(true);
        f.setStyleStrategy(QFont::NoAntialias);
        QPainter p(&vzor);
        p.setFont(f);
        p.setPen(Qt::red);
        p.drawText(10, 30, poznamka);
    }
    const Sloupce ocekavane = pridanaCervena(QImage(vzor.size(), QImage::Format_RGB32), vzor);
    ASSERT_GT(ocekavane.sirka(), 80);
    const Sloupce s = pridanaCervena(pred, po);
    // Dropping š, í and á would make the note some 17 pixels narrower.
    EXPECT_NEAR(s.sirka(), ocekavane.sirka(), 2);
    EXPECT_GE(s.pixelu, ocekavane.pixelu * 95 / 100);
    w->close();
    pump(50);
    Ovladani_2 = Promene_Ovladani_2_Rec{};
}

// The example scan SK0202B with its fixed-width parameter file PD0202.B: the information
// panel shows scan 0202, orientation B, and a results file attached to it offers the new
// scan under that very name.
TEST_F(EvaluationRoad, AnExampleScanIsNamedInTheResultsAsInTheInformationPanel) {
    ASSERT_TRUE(fx::writeExampleScans(data_.path()));
    ASSERT_TRUE(fx::writeExamplePdFiles(data_.path()));
    stiskniVDalsimModalnim(QStringLiteral("Otevřít soubor s PD skenem TORV"));
    otevri(cesta(QString::fromLatin1(fx::kExampleScanMP2)));
    ASSERT_FALSE(VM_Data.empty());
    const VM_Rec& vm = aktualniVM();
    ASSERT_TRUE(vm.Offset8 && vm.Offset8->Data);
    ASSERT_EQ(vm.Offset0.NAME_PD, QStringLiteral("PD0202.B"));
    ASSERT_TRUE(infoPanelZobrazen(kPanelInformace));
    const auto informace = [](int i) { return Komponenty_Informace.Popisky[size_t(2 * i)]->text(); };
    EXPECT_EQ(informace(1), QStringLiteral("0202"));
    EXPECT_EQ(informace(2), QStringLiteral("B"));

    const QString otp = cesta(QStringLiteral("Vysledky.OTP"));
    ASSERT_TRUE(fx::otp::saveFile(fx::otp::File{}, otp));
    rozdelJmeno(otp);
    QString nabidka;
    QTimer::singleShot(300, [&nabidka] {
        auto* d = qobject_cast<TFormOtevreniVD*>(posledniOkno(Okno::OtevreniVD));
        ASSERT_TRUE(d);
        nabidka = d->novySken()->text();
        QTest::mouseClick(d->tlacitko(0), Qt::LeftButton);
    });
    ZobrazOtevreniVD();
    vyprazdniObec();
    EXPECT_EQ(nabidka, QStringLiteral("Vložit jako nový sken: 0202/B"));
    EXPECT_EQ(Hodnoceni.ScenName, informace(1) + QLatin1Char('/') + informace(2));
    const PVDRecord v = cteVDSoubor(otp);
    ASSERT_EQ(v.Offset2.NON_Scan, 1);
    EXPECT_EQ(v.Offset2.ListOfScan[0].Scan, QStringLiteral("0202/B"));
}

// The main window attaches the scan as a new one to the results file that the evaluation
// window has open. With a note typed and unsaved there, the attach asks first: "Ne"
// leaves the file and the window as they were. "Ano" writes the scan, the window shows it
// under the file's name, and the window's "Uložit" keeps it in the file.
TEST_F(EvaluationRoad, AttachingIntoTheFileOfTheEvaluationWindowKeepsTheScanOnSave) {
    const QString scan = cesta(QStringLiteral("SK0303C.scn"));
    ASSERT_TRUE(gui_test::zapisMP2(scan, 2, {0}));
    stiskniVDalsimModalnim(QStringLiteral("Pokračovat bez souboru s PD"));
    otevri(scan);
    ASSERT_FALSE(VM_Data.empty());
    const VM_Rec& vm = aktualniVM();
    const QString jmeno = vm.Offset4.Num_scan + QLatin1Char('/') + vm.Offset4.Orientation;

    // R.OTP holds one scan of another data set: one takt, one row.
    fx::otp::File f;
    fx::otp::Scan s;
    s.Scan = QStringLiteral("0999/Z");
    fx::otp::Takt t;
    t.Stav = 2;
    t.channel = 1;
    t.Angle = QStringLiteral("45");
    t.probe_direction = QStringLiteral("+y");
    s.takts.push_back(t);
    f.scans.push_back(s);
    const QString otp = cesta(QStringLiteral("R.OTP"));
    ASSERT_TRUE(fx::otp::saveFile(f, otp));

    // "Pracovní záznamy", then "Otevřít" R.OTP in the window.
    nahrady().souborHodnoceni = [otp](const QString&, const QString&, bool ulozit) { return ulozit ? QString() : otp; };
    akce(41)->trigger();
    pump(100);
    QPointer<TFormHodnoceniSouborVD> w = TFormHodnoceniSouborVD::instance();
    ASSERT_TRUE(w);
    w->akce(PrikazVD::Otevrit, true)->trigger();
    pump(50);
    ASSERT_EQ(w->table()->RecordCount(), 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Výsledky zaměřování: R.OTP"));
    w->table()->setRecNo(1);
    w->memo()->setPlainText(QStringLiteral("rozpracováno"));
    w->table()->Post();
    ASSERT_TRUE(w->zmeneno());
    const QByteArray predtim = [&] {
        QFile g(otp);
        return g.open(QIODevice::ReadOnly) ? g.readAll() : QByteArray();
    }();

    // "Parametry VD" → R.OTP → "Vložit jako nový sken" → "Otevřít", answered by the user.
    const gui_test::Modaly::Akce zvolOtp = zvolSoubor(otp);
    QString otazka;
    auto vlozitNovy = [&otazka](const QString& odpoved) { return EvaluationRoad::vlozitNovy(otazka, odpoved); };
    {
        gui_test::Modaly m;
        m.pak(zvolOtp);
        m.pak(vlozitNovy(QStringLiteral("Ne")));
        akce(9)->trigger();
        pump(100);
        EXPECT_FALSE(m.zbyva());
        EXPECT_EQ(m.videno.size(), 2) << m.videno.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(otazka.contains(QStringLiteral("R.OTP"))) << otazka.toStdString();
        EXPECT_TRUE(otazka.contains(QStringLiteral("neuložené změny budou ztraceny"))) << otazka.toStdString();
    }
    {
        QFile g(otp);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly));
        EXPECT_EQ(g.readAll(), predtim);
    }
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->zmeneno());
    ASSERT_EQ(w->table()->RecordCount(), 1);
    EXPECT_EQ(w->table()->radek(0).at(VD_Poznamka).toString(), QStringLiteral("rozpracováno"));

    {
        gui_test::Modaly m;
        otazka.clear();
        m.pak(zvolOtp);
        m.pak(vlozitNovy(QStringLiteral("Ano")));
        akce(9)->trigger();
        pump(100);
        EXPECT_FALSE(m.zbyva()) << m.videno.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(otazka.isEmpty());
    }
    EXPECT_EQ(SOUB_VD.CeleJmeno, QStringLiteral("R.OTP"));
    // On disk: the first scan, a separator and the attached scan of two takts.
    PVDRecord v = cteVDSoubor(otp);
    ASSERT_EQ(v.Offset2.NON_Scan, 3);
    EXPECT_EQ(v.Offset2.ListOfScan[2].Scan, jmeno);
    // The window shows what the file holds now: 1 + separator + 2 rows, nothing unsaved.
    ASSERT_TRUE(w);
    EXPECT_EQ(w->table()->RecordCount(), 4);
    EXPECT_EQ(w->table()->radek(2).at(VD_P_Sken).toString(), jmeno);
    EXPECT_FALSE(w->zmeneno());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Výsledky zaměřování: R.OTP"));
    w->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/evaluation_after_attach.png"));

    // "Uložit" writes R.OTP with the attached scan in it.
    w->table()->setRecNo(1);
    w->memo()->setPlainText(QStringLiteral("po připojení"));
    w->table()->Post();
    w->akce(PrikazVD::Ulozit, true)->trigger();
    v = cteVDSoubor(otp);
    ASSERT_EQ(v.Offset2.NON_Scan, 3);
    EXPECT_EQ(v.Offset2.ListOfScan[0].Chanel_Work[0].CH_Note, QStringLiteral("po připojení"));
    EXPECT_EQ(v.Offset2.ListOfScan[2].Scan, jmeno);
    ASSERT_EQ(v.Offset2.ListOfScan[2].NON_Chanel_Work, 2);

    // Without unsaved work a further attach asks nothing and the window follows.
    {
        gui_test::Modaly m;
        otazka.clear();
        m.pak(zvolOtp);
        m.pak(vlozitNovy(QStringLiteral("Ano")));
        akce(9)->trigger();
        pump(100);
        EXPECT_EQ(m.videno.size(), 2) << m.videno.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(otazka.isEmpty()) << otazka.toStdString();
    }
    EXPECT_EQ(cteVDSoubor(otp).Offset2.NON_Scan, 5);
    EXPECT_EQ(w->table()->RecordCount(), 7);
    w->close();
    pump(50);
    nahrady().souborHodnoceni = nullptr;
}

// The evaluation window knows its file under any name. Opened through a link, or attached
// by a name with ".." behind a linked folder, the attach still reaches the window: it asks
// about the unsaved note, then shows the attached scan, and "Uložit" keeps it in the file.
TEST_F(EvaluationRoad, AttachIntoTheWindowsFileByAnotherNameKeepsTheScanOnSave) {
    const QString scan = cesta(QStringLiteral("SK0303C.scn"));
    ASSERT_TRUE(gui_test::zapisMP2(scan, 2, {0}));
    stiskniVDalsimModalnim(QStringLiteral("Pokračovat bez souboru s PD"));
    otevri(scan);
    ASSERT_FALSE(VM_Data.empty());
    const QString jmeno = aktualniVM().Offset4.Num_scan + QLatin1Char('/') + aktualniVM().Offset4.Orientation;

    // sub/R.OTP; L.OTP links to it; hluboko links to sub/hloubeji, so hluboko/.. is sub.
    const QDir d(data_.path());
    ASSERT_TRUE(d.mkpath(QStringLiteral("sub/hloubeji")));
    const QString otp = cesta(QStringLiteral("sub/R.OTP"));
    ASSERT_TRUE(QFile::link(otp, cesta(QStringLiteral("L.OTP"))));
    ASSERT_TRUE(QFile::link(cesta(QStringLiteral("sub/hloubeji")), cesta(QStringLiteral("hluboko"))));
    const struct {
        const char* jak;
        QString okno, pripojeni;
    } pripady[] = {
        {"window through a link", cesta(QStringLiteral("L.OTP")), otp},
        {"attach through a linked folder's ..", otp, cesta(QStringLiteral("hluboko/../R.OTP"))},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.jak);
        fx::otp::File f;
        fx::otp::Scan s;
        s.Scan = QStringLiteral("0999/Z");
        s.takts.push_back(evaltest::takt(2, 1));
        f.scans.push_back(s);
        ASSERT_TRUE(fx::otp::saveFile(f, otp));

        // "Pracovní záznamy", "Otevřít" by the window's name, a note typed and not saved.
        nahrady().souborHodnoceni = [&c](const QString&, const QString&, bool ulozit) {
            return ulozit ? QString() : c.okno;
        };
        akce(41)->trigger();
        pump(100);
        QPointer<TFormHodnoceniSouborVD> w = TFormHodnoceniSouborVD::instance();
        ASSERT_TRUE(w);
        w->akce(PrikazVD::Otevrit, true)->trigger();
        pump(50);
        ASSERT_EQ(w->table()->RecordCount(), 1);
        w->table()->setRecNo(1);
        w->memo()->setPlainText(QStringLiteral("rozpracováno"));
        w->table()->Post();
        ASSERT_TRUE(w->zmeneno());

        QString otazka;
        {
            gui_test::Modaly m;
            m.pak(zvolSoubor(c.pripojeni));
            m.pak(vlozitNovy(otazka, QStringLiteral("Ano")));
            akce(9)->trigger();
            pump(100);
            EXPECT_FALSE(m.zbyva()) << m.videno.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_TRUE(otazka.contains(QStringLiteral("neuložené změny budou ztraceny"))) << otazka.toStdString();
        ASSERT_EQ(cteVDSoubor(otp).Offset2.NON_Scan, 3);
        // The window shows the file with the attached scan, nothing unsaved.
        ASSERT_TRUE(w);
        EXPECT_EQ(w->table()->RecordCount(), 4);
        EXPECT_EQ(w->table()->radek(2).at(VD_P_Sken).toString(), jmeno);
        EXPECT_FALSE(w->zmeneno());

        // "Uložit" keeps the attached scan in the file.
        w->table()->setRecNo(1);
        w->memo()->setPlainText(QStringLiteral("po připojení"));
        w->table()->Post();
        w->akce(PrikazVD::Ulozit, true)->trigger();
        const PVDRecord v = cteVDSoubor(otp);
        ASSERT_EQ(v.Offset2.NON_Scan, 3);
        EXPECT_EQ(v.Offset2.ListOfScan[0].Chanel_Work[0].CH_Note, QStringLiteral("po připojení"));
        EXPECT_EQ(v.Offset2.ListOfScan[2].Scan, jmeno);
        EXPECT_EQ(v.Offset2.ListOfScan[2].NON_Chanel_Work, 2);
        w->close();
        pump(50);
    }
    nahrady().souborHodnoceni = nullptr;
}

}  // namespace
