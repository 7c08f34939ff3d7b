// The parameter-correction dialog and the DAC-curve editor in the real program: a
// MICROPLUS II scan with its PD file opened by the open road, the dialogs opened by their
// commands, driven as a user would, and the data set checked afterwards.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "mainwindow/JeFormUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "model/TypyUnit.h"
#include "mainwindow/VyberPDForm.h"
#include "model/CteVMUnit.h"
#include "model/PocitejThread.h"
#include "open_road_test_support.h"
#include "parameters/DACForm.h"
#include "parameters/ParametryForm.h"
#include "parameters/ParametryFormNahled.h"
#include "mp2_builder.h"
#include "example_pd_files.h"
#include "pd_builder.h"
#include "platform/FloatSpin.h"
#include "platform/MessageDialog.h"
#include <QWheelEvent>
#include "cell_editor.h"

namespace {

using gui_test::pump;

// Answers the modal windows that are not under test: the PD choice takes the
// fixed-width file it found, messages are noted and closed.
class Odpovidac : public QObject {
public:
    Odpovidac() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { tik(); });
        timer_.start();
    }
    QStringList videno;

private:
    void tik() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        if (auto* v = qobject_cast<TFormVyberPD*>(w)) {
            v->OtevritPD_TORV();
        } else if (auto* m = qobject_cast<TMessageDialog*>(w)) {
            videno << m->caption() + QStringLiteral(": ") + m->html();
            m->done(TMessageDialog::mrOk);
        } else if (auto* b = qobject_cast<QMessageBox*>(w)) {
            videno << b->text();
            b->accept();
        }
    }
    QTimer timer_;
};

// Runs `akce` inside the modal dialog of class T that `spust` opens, then closes the
// dialog with "Storno" when `akce` left it open.
template <class T>
void vDialogu(const std::function<void()>& spust, const std::function<void(T*)>& akce) {
    bool probehlo = false;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        auto* d = qobject_cast<T*>(w);
        if (!d || probehlo || !d->isVisible()) return;
        probehlo = true;
        t.stop();
        pump(100);
        akce(d);
        if (d->isVisible()) d->reject();
    });
    t.start();
    spust();
    EXPECT_TRUE(probehlo) << "the dialog did not open";
}

// Events are processed until `podminka` holds or `ms` have passed (software drawing is slow
// on a busy machine).
bool dockej(const std::function<bool()>& podminka, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (!podminka() && t.elapsed() < ms) pump(20);
    return podminka();
}

template <class W>
W* najdi(QWidget* d, const char* jmeno) {
    W* w = d->findChild<W*>(QString::fromLatin1(jmeno));
    EXPECT_NE(w, nullptr) << jmeno;
    return w;
}

void snimek(QWidget* w, const char* jmeno) {
    QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
    w->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/%1.png").arg(QString::fromLatin1(jmeno)));
}

class ParametryGui : public gui_test::MainWindowSuite {
protected:
    void SetUp() override {
        MainWindowSuite::SetUp();
        // Long ranges put every peak below 0 mm depth, where a DAC curve applies.
        ASSERT_TRUE(gui_test::zapisMP2(cesta(QStringLiteral("SK0101A.scn")), 4, {0, 1, 2, 3}, 500, 100));
        fx::PdFile pd;
        pd.num_sken = "0101";
        pd.orientace = "1";
        pd.part = "SVAR 7";
        pd.names_workshift = {"NOVAK", "SVOBODA", "DVORAK", "", ""};
        pd.ZERX = "10";
        pd.scale_x = "50000000";  // 0.5
        pd.scale_y = "25000000";  // 0.25
        pd.probes.clear();
        pd.channels.clear();
        const char* uhly[4] = {"0", "45", "60", "70"};
        const char* smery[4] = {"0", "1", "2", "3"};
        for (int i = 0; i < 4; ++i) {
            fx::PdProbe p;
            p.Uhel = uhly[i];
            p.xs = QByteArray::number(10 * i);
            p.ys = "5";
            p.Smer = smery[i];
            p.Povrch = "2";
            p.Vyrobnicislo = "SN" + QByteArray::number(i + 1);
            pd.probes.push_back(p);
            fx::PdChannel c;
            c.Sonda = QByteArray::number(i + 1);
            pd.channels.push_back(c);
        }
        ASSERT_TRUE(fx::savePdFile(pd, cesta(QStringLiteral("PD0101.A"))));
        otevri(cesta(QStringLiteral("SK0101A.scn")));
        ASSERT_FALSE(VM_Data.empty());
        ASSERT_TRUE(aktualniVM().Offset3.Data) << odpovidac_.videno.join(" | ").toStdString();
        ASSERT_TRUE(aktualniVM().Offset2.Data);
    }
    void TearDown() override {
        CekejNaPocitejData();
        zavolej(Sluzby.ZavriSoubor);
        pump(50);
        MainWindowSuite::TearDown();
    }
    static void prikaz(int n) { akce(n)->trigger(); }
    Odpovidac odpovidac_;
};

TEST_F(ParametryGui, PagesAndPreviewAsTheyOpen) {
    vDialogu<TFormParametry>([] { prikaz(32); }, [](TFormParametry* d) {
        EXPECT_TRUE(JeForm[JeFormOkno::TFormParametry]);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Parametry skenu: SK0101A.scn"));
        auto& K = Komponenty_Parametry;
        EXPECT_FALSE(K.Pouzit->isEnabled());  // filling marks nothing as changed
        EXPECT_TRUE(K.ParametryMP->isEnabled());
        EXPECT_TRUE(K.ParametryPD->isEnabled());
        // The merged PD values, and "Start:" by the recomputation's rule: (0 - 10) * 0.5.
        // With the separator of the locale the test runs in.
        EXPECT_EQ(najdi<QLineEdit>(d, "ED111")->text(), QStringLiteral("0") + QLocale().decimalPoint() + QStringLiteral("50000"));
        EXPECT_EQ(najdi<QLineEdit>(d, "ED113")->text(), QStringLiteral("10"));
        EXPECT_EQ(najdi<QLineEdit>(d, "ED115")->text(), QStringLiteral("-5"));
        // MICROPLUS II: no manipulator axes.
        EXPECT_FALSE(najdi<QWidget>(d, "RB113")->isVisible());
        EXPECT_FALSE(najdi<QWidget>(d, "ED211")->isVisible());
        snimek(d, "parametry_sken");

        // Typing into a Sken field enables "Použít" and recomputes "Start:".
        najdi<QLineEdit>(d, "ED114")->setText(QStringLiteral("30"));
        EXPECT_TRUE(K.Pouzit->isEnabled());
        EXPECT_EQ(najdi<QLineEdit>(d, "ED115")->text(), QStringLiteral("10"));

        // The two axes always show as different view axes.
        najdi<QRadioButton>(d, "RB121")->setChecked(true);  // slow axis "Osu X"
        EXPECT_TRUE(najdi<QRadioButton>(d, "RB112")->isChecked());  // the fast one moves to "Osu Y"
        // Simultaneous motion: the helix pair opens; unticking zeroes both pairs.
        auto* dveOsy = najdi<QCheckBox>(d, "DveOsy");
        dveOsy->setChecked(true);
        EXPECT_TRUE(najdi<QRadioButton>(d, "Sroubovice")->isChecked());
        EXPECT_TRUE(najdi<QLineEdit>(d, "Stoupani")->isEnabled());
        EXPECT_FALSE(najdi<QLineEdit>(d, "DrahaMerici")->isEnabled());
        najdi<QLineEdit>(d, "Stoupani")->setText(QStringLiteral("12"));
        najdi<QRadioButton>(d, "Deska")->setChecked(true);
        EXPECT_FALSE(najdi<QLineEdit>(d, "Stoupani")->isEnabled());
        EXPECT_EQ(najdi<QLineEdit>(d, "Stoupani")->text(), QStringLiteral("12"));  // the text stays
        dveOsy->setChecked(false);
        EXPECT_EQ(najdi<QLineEdit>(d, "Stoupani")->text(), QStringLiteral("0"));
        EXPECT_FALSE(najdi<QRadioButton>(d, "Deska")->isChecked());
        EXPECT_FALSE(najdi<QRadioButton>(d, "Deska")->isEnabled());

        K.Pager->setCurrentIndex(1);
        pump(300);
        QTableWidget* g = K.Tabulka;
        ASSERT_EQ(g->rowCount(), 4);
        EXPECT_EQ(g->item(1, 2)->text().trimmed(), QStringLiteral("SN2"));
        EXPECT_EQ(g->item(1, 3)->text(), QStringLiteral("45"));
        EXPECT_EQ(g->item(1, 9)->text(), QStringLiteral("+y"));
        EXPECT_EQ(g->item(1, 10)->text(), QStringLiteral("Vnější"));
        EXPECT_FALSE(g->isColumnHidden(6));  // MICROPLUS II shows the frequency
        EXPECT_TRUE(dockej([&] { return K.Nahled->pocetKresleni() >= 1; }));
        const QImage nahled = K.Nahled->grabFramebuffer();
        nahled.save(QStringLiteral(TEST_OUTPUT_DIR "/parametry_nahled.png"));
        // Probes at x = 0..30, y = 5: the view spans x -30..60 and y -60..70 (downwards).
        auto bod = [&](float x, float y) {
            return nahled.pixelColor(int((x + 30) / 90 * nahled.width()), int((y + 60) / 130 * nahled.height()));
        };
        EXPECT_EQ(bod(-25, 40), QColor(Qt::white));
        const QColor sonda = bod(15, 25);  // inside the probe at (10, 5), clear of its labels and line
        EXPECT_EQ(sonda.red(), 0);
        EXPECT_NEAR(sonda.green(), 128, 1);
        EXPECT_EQ(sonda.blue(), 255);
        snimek(d, "parametry_takty");

        // A cell edit: the editor over the cell, its value into the row, the preview redrawn.
        const uint64_t pred = K.Nahled->pocetKresleni();
        gui_test::otevriF2(g, 0, 2);
        auto* ed = najdi<QLineEdit>(d, "EditorTakty2");
        EXPECT_TRUE(ed->isVisible());
        ed->setText(QStringLiteral("NOVA"));
        g->setCurrentCell(0, 3);  // leaving the editor
        EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("NOVA"));
        EXPECT_EQ(d->radky()[0].Cislo, QStringLiteral("NOVA"));
        // A spin value beyond its range reaches the row as the nearest limit, shown so.
        auto* uhel = najdi<TFloatSpinEdit>(d, "EditorTakty3");
        EXPECT_FALSE(uhel->isVisible());  // moving opens no editor
        gui_test::otevriF2(g, 0, 3);
        EXPECT_TRUE(uhel->isVisible());
        uhel->setText(QStringLiteral("120"));
        g->setCurrentCell(1, 9);
        EXPECT_EQ(d->radky()[0].Uhel, 90.0f);
        EXPECT_EQ(uhel->text(), QStringLiteral("90"));
        // Return ends an entry: the value stored, the editor closed, the keyboard in the grid.
        gui_test::otevriF2(g, 1, 3);
        ASSERT_TRUE(uhel->isVisible());
        QTest::keyClicks(uhel, QStringLiteral("45"));
        QTest::keyClick(uhel, Qt::Key_Return);
        EXPECT_FALSE(uhel->isVisible());
        EXPECT_EQ(d->radky()[1].Uhel, 45.0f);
        EXPECT_EQ(g->item(1, 3)->text(), QStringLiteral("45"));
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(dockej([&] { return K.Nahled->pocetKresleni() > pred; }));
        // Escape puts the cell back and ends the entry; the dialog stays open with its changes.
        gui_test::otevriF2(g, 1, 3);
        ASSERT_TRUE(uhel->isVisible());
        QTest::keyClicks(uhel, QStringLiteral("30"));
        QTest::keyClick(uhel, Qt::Key_Escape);
        EXPECT_FALSE(uhel->isVisible());
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->radky()[1].Uhel, 45.0f);
        EXPECT_EQ(g->item(1, 3)->text(), QStringLiteral("45"));
        EXPECT_EQ(d->radky()[0].Cislo, QStringLiteral("NOVA"));
        gui_test::otevriF2(g, 0, 2);
        ASSERT_TRUE(ed->isVisible());
        QTest::keyClicks(ed, QStringLiteral("XY"));
        QTest::keyClick(ed, Qt::Key_Escape);
        EXPECT_FALSE(ed->isVisible());
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->radky()[0].Cislo, QStringLiteral("NOVA"));
        EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("NOVA"));

        K.Pager->setCurrentIndex(2);
        pump(100);
        EXPECT_EQ(najdi<QLineEdit>(d, "Info2")->text(), QStringLiteral("0101"));
        // Fixed-width PD texts keep their padding.
        EXPECT_EQ(najdi<QLineEdit>(d, "Info6")->text().trimmed(), QStringLiteral("NOVAK"));
        snimek(d, "parametry_informace");
        najdi<QPushButton>(d, "Storno")->click();
    });
    EXPECT_FALSE(JeForm[JeFormOkno::TFormParametry]);
    // "Storno" stores nothing.
    EXPECT_EQ(aktualniVM().Offset4.Coordinate_x, 0.0f);
    EXPECT_EQ(aktualniVM().Offset4.VM_Channels_Data_Block[0].Probe_id.trimmed(), QStringLiteral("SN1"));
}

TEST_F(ParametryGui, MicroplusParametersAndOk) {
    const MP_File_Header_Rec mp = aktualniVM().Offset2;
    vDialogu<TFormParametry>([] { prikaz(32); }, [](TFormParametry* d) {
        najdi<QPushButton>(d, "ParametryMP")->click();
        EXPECT_TRUE(Komponenty_Parametry.Pouzit->isEnabled());
        najdi<QPushButton>(d, "OK")->click();
    });
    CekejNaPocitejData();
    const VM_Header_Rec& h = aktualniVM().Offset4;
    // What the MICROPLUS header gives, taken field by field.
    EXPECT_EQ(h.Name_npp, mp.Name_npp);
    EXPECT_EQ(h.Num_scan, mp.Num_scan);
    EXPECT_EQ(h.Part, mp.Part);
    EXPECT_EQ(h.Note_MP, mp.Note);
    EXPECT_EQ(h.Axial_Raster_Length, mp.Axial_Raster_Length);
    EXPECT_EQ(h.VM_Num_Channels, mp.MP_Num_Channels);
    ASSERT_EQ(h.VM_Channels_Data_Block.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(h.VM_Channels_Data_Block[i].Probe_id, mp.MP_Channels_Data_Block[i].Probe_id);
        EXPECT_EQ(h.VM_Channels_Data_Block[i].Angle, mp.MP_Channels_Data_Block[i].Angle);
        EXPECT_EQ(h.VM_Channels_Data_Block[i].Digi_freq, mp.MP_Channels_Data_Block[i].Digi_freq);
        EXPECT_EQ(h.VM_Channels_Data_Block[i].Probe_surface, 1);  // "Rovný"
    }
    // And the fixed values of the take-over.
    EXPECT_EQ(h.Name_staff, (std::array<QString, 6>{}));
    EXPECT_EQ(h.Scale_X, 1.0f);
    EXPECT_EQ(h.Scale_Y, 1.0f);
    EXPECT_EQ(h.ZERX, 0.0f);
    EXPECT_EQ(h.Coordinate_x, 0.0f);
    EXPECT_EQ(h.Fast_axes, 0);
    EXPECT_EQ(h.Slow_axes, 1);
    EXPECT_TRUE(h.Meandr);
    EXPECT_FALSE(h.Dve_Osy);
    EXPECT_EQ(h.Dve_Osy_Draha, (std::array<float, 2>{0, 0}));
    // The recomputation ran with the new origin: (0 - 0) * 1.
    EXPECT_EQ(aktualniVM().Offset8->Scan_start_x, 0.0f);
}

TEST_F(ParametryGui, PdParametersAndOk) {
    // Something the PD take-over does not touch, changed first by "Použít".
    vDialogu<TFormParametry>([] { prikaz(32); }, [](TFormParametry* d) {
        najdi<QLineEdit>(d, "Info1")->setText(QStringLiteral("Elektrárna X"));
        najdi<QPushButton>(d, "Pouzit")->click();
        EXPECT_FALSE(Komponenty_Parametry.Pouzit->isEnabled());
        CekejNaPocitejData();
        d->obnovStavTlacitek();
        najdi<QPushButton>(d, "ParametryPD")->click();
        najdi<QPushButton>(d, "OK")->click();
    });
    CekejNaPocitejData();
    const VM_Header_Rec& h = aktualniVM().Offset4;
    EXPECT_EQ(h.Name_npp, QStringLiteral("Elektrárna X"));
    EXPECT_EQ(h.Num_scan, QStringLiteral("0101"));
    // Fixed-width PD texts keep their padding.
    EXPECT_EQ(h.Part.trimmed(), QStringLiteral("SVAR 7"));
    const QString smena[6] = {"NOVAK", "SVOBODA", "DVORAK", QString(), QString(), QString()};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(h.Name_staff[i].trimmed(), smena[i]) << i;
    EXPECT_EQ(h.Name_staff[5], QString());  // the sixth is emptied
    EXPECT_EQ(h.Scale_X, 0.5f);
    EXPECT_EQ(h.Scale_Y, 0.25f);
    EXPECT_EQ(h.ZERX, 10.0f);
    ASSERT_EQ(h.VM_Num_Channels, 4);
    const float uhly[4] = {0, 45, 60, 70};
    for (size_t i = 0; i < 4; ++i) {
        const VM_Channels_data_block_Rec& b = h.VM_Channels_Data_Block[i];
        EXPECT_EQ(b.Probe_id.trimmed(), QStringLiteral("SN%1").arg(i + 1));
        EXPECT_EQ(b.Angle, uhly[i]);
        EXPECT_EQ(b.Offset_X, 10.0f * float(i));
        EXPECT_EQ(b.Offset_Y, 5.0f);
        EXPECT_EQ(b.Material_velocity, 3230.0f);
        EXPECT_EQ(b.Probe_direction, i);
        EXPECT_EQ(b.Probe_surface, 2);
    }
    // (0 - 10) * 0.5 with the new origin.
    EXPECT_EQ(aktualniVM().Offset8->Scan_start_x, -5.0f);
}

TEST_F(ParametryGui, PdParametersWithFewerTaktsWarn) {
    PD_File_Header_Rec& pd = aktualniVM().Offset3;
    pd.PD_Num_Channels = 3;
    pd.PD_Channels_Data_Block.resize(3);
    odpovidac_.videno.clear();
    vDialogu<TFormParametry>([] { prikaz(32); }, [](TFormParametry* d) {
        najdi<QPushButton>(d, "ParametryPD")->click();
        EXPECT_EQ(Komponenty_Parametry.Tabulka->rowCount(), 3);
        najdi<QPushButton>(d, "Storno")->click();
    });
    ASSERT_EQ(odpovidac_.videno.size(), 1);
    EXPECT_TRUE(odpovidac_.videno[0].startsWith(QStringLiteral("Upozornění: ")));
    EXPECT_TRUE(odpovidac_.videno[0].contains(QStringLiteral("<B>větší</B>")));
    EXPECT_EQ(aktualniVM().Offset4.VM_Num_Channels, 4);  // "Storno" stores nothing
}

TEST_F(ParametryGui, MicroplusOneManipulatorAxes) {
    // The MICROPLUS I example scan with its PD file, in a folder of its own.
    const QString slozka = cesta(QStringLiteral("mp1"));
    ASSERT_TRUE(fx::writeExampleScans(slozka));
    ASSERT_TRUE(fx::writeExamplePdFiles(slozka));
    otevri(QDir(slozka).filePath(QString::fromLatin1(fx::kExampleScanMP1)));
    ASSERT_EQ(aktualniVM().Offset0.Version, 1);
    vDialogu<TFormParametry>([] { prikaz(32); }, [](TFormParametry* d) {
        auto rb = [&](const char* j) { return najdi<QRadioButton>(d, j); };
        auto ed = [&](const char* j) { return najdi<QLineEdit>(d, j); };
        ASSERT_TRUE(rb("RB113")->isVisible());
        // Fast axis on manipulator axis 1: the slow axis is then on axis 2, and each panel
        // shows the three edits of its own axis.
        rb("RB113")->setChecked(true);
        EXPECT_TRUE(rb("RB124")->isChecked());
        EXPECT_TRUE(ed("ED211")->isVisible());
        EXPECT_FALSE(ed("ED214")->isVisible());
        EXPECT_TRUE(ed("ED224")->isVisible());
        // Axis 1 on the slow axis moves the fast axis to axis 2 and shows its edits.
        rb("RB123")->setChecked(true);
        EXPECT_TRUE(rb("RB114")->isChecked());
        EXPECT_TRUE(ed("ED214")->isVisible());
        EXPECT_FALSE(ed("ED211")->isVisible());
        EXPECT_TRUE(ed("ED221")->isVisible());
        // Axis 3 pairs with axis 4.
        rb("RB115")->setChecked(true);
        rb("RB125")->setChecked(true);
        EXPECT_TRUE(rb("RB116")->isChecked());
        // "Měřítko:" of axis 4 edited in the slow panel reaches the fast panel's copy
        // when the edit is left.
        rb("RB126")->setChecked(true);
        EXPECT_TRUE(rb("RB115")->isChecked());
        QLineEdit* pomala = ed("ED2210");
        ASSERT_TRUE(pomala->isVisible());
        pomala->setFocus();
        dockej([&] { return pomala->hasFocus(); });
        pomala->setText(QStringLiteral("77"));
        ed("ED111")->setFocus();
        dockej([&] { return ed("ED2110")->text() == QStringLiteral("77"); });
        EXPECT_EQ(ed("ED2110")->text(), QStringLiteral("77"));
        najdi<QPushButton>(d, "OK")->click();
    });
    CekejNaPocitejData();
    const VM_Header_Rec& h = aktualniVM().Offset4;
    EXPECT_EQ(h.Fast_axes, 2);
    EXPECT_EQ(h.Slow_axes, 3);
    EXPECT_EQ(h.Scaling_factor[3], 77);
}

TEST_F(ParametryGui, ABadFieldIsRefusedAndApplyWaitsForARun) {
    const VM_Header_Rec pred = aktualniVM().Offset4;
    vDialogu<TFormParametry>([] { prikaz(32); }, [&, this](TFormParametry* d) {
        najdi<QLineEdit>(d, "DelkaSkenu")->setText(QStringLiteral("dlouhý"));
        najdi<QLineEdit>(d, "Info1")->setText(QStringLiteral("změna"));
        // The error dialog names the field (and is closed by the answering timer).
        odpovidac_.videno.clear();
        EXPECT_FALSE(d->ZapisParametry());
        ASSERT_EQ(odpovidac_.videno.size(), 1);
        EXPECT_TRUE(odpovidac_.videno[0].contains(QStringLiteral("Délka skenu [mm]:"))) << odpovidac_.videno[0].toStdString();
        EXPECT_EQ(aktualniVM().Offset4.Name_npp, pred.Name_npp);
        EXPECT_TRUE(d->isVisible());

        najdi<QLineEdit>(d, "DelkaSkenu")->setText(QStringLiteral("400"));
        // A run under way: the worker waits for its first report, which only this thread runs.
        Stav_VM.Pocitej_Amplitudy = true;
        SpustPocitejData(true, 0, false);
        ASSERT_TRUE(PocitejDataBezi());
        d->obnovStavTlacitek();
        EXPECT_FALSE(Komponenty_Parametry.Pouzit->isEnabled());
        EXPECT_FALSE(Komponenty_Parametry.OK->isEnabled());
        EXPECT_FALSE(d->ZapisParametry());
        EXPECT_EQ(aktualniVM().Offset4.Name_npp, pred.Name_npp);
        CekejNaPocitejData();
        d->obnovStavTlacitek();
        EXPECT_TRUE(Komponenty_Parametry.Pouzit->isEnabled());
        najdi<QPushButton>(d, "Storno")->click();
    });
}

// The probe number of a takt keeps up to 20 characters, a character outside the basic
// plane whole: the row, the grid and the data set after "OK" never get half of it.
TEST_F(ParametryGui, ProbeNumberCellKeepsWholeCharacters) {
    const QString dvacet = QStringLiteral("1234567890123456789😀");  // 20 characters, 21 code units
    vDialogu<TFormParametry>([] { prikaz(32); }, [&](TFormParametry* d) {
        auto& K = Komponenty_Parametry;
        K.Pager->setCurrentIndex(1);
        pump(100);
        QTableWidget* g = K.Tabulka;
        const struct {
            int radek;
            QString text, ulozeno;
        } pripady[] = {
            {0, dvacet, dvacet},
            {1, QStringLiteral("12345678901234567890😀"), QStringLiteral("12345678901234567890")},
            {2, QStringLiteral("😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀"), QStringLiteral("😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀")},
        };
        for (const auto& p : pripady) {
            SCOPED_TRACE(p.text.toStdString());
            gui_test::otevriF2(g, p.radek, 2);
            auto* ed = najdi<QLineEdit>(d, "EditorTakty2");
            ASSERT_TRUE(ed->isVisible());
            ed->setText(p.text);
            g->setCurrentCell(p.radek, 3);  // leaving the editor
            EXPECT_EQ(d->radky()[size_t(p.radek)].Cislo, p.ulozeno);
            EXPECT_EQ(g->item(p.radek, 2)->text(), p.ulozeno);
        }
        najdi<QPushButton>(d, "OK")->click();
    });
    CekejNaPocitejData();
    const auto& bloky = aktualniVM().Offset4.VM_Channels_Data_Block;
    ASSERT_GE(bloky.size(), 3u);
    EXPECT_EQ(bloky[0].Probe_id, dvacet);
    EXPECT_EQ(bloky[1].Probe_id, QStringLiteral("12345678901234567890"));
    EXPECT_EQ(bloky[2].Probe_id, QStringLiteral("😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀"));
}

// ---------------------------------------------------------------- DAC editor

// The DAC tests share the suite: one main window per test program.
std::vector<uint8_t> amplitudy() { return aktualniVM().Offset8->Peak_Channels[0].RE_Amplitude; }
Peak_Channels_rec& takt0() { return aktualniVM().Offset8->Peak_Channels[0]; }

TEST_F(ParametryGui, DacAddedPointsChangeTheShownTaktAndTheSwitchRestores) {
    ASSERT_EQ(aktualniVM().Offset1.Channel_Show, 0);
    const std::vector<uint8_t> bez = amplitudy();
    const std::vector<uint8_t> jinyTakt = aktualniVM().Offset8->Peak_Channels[1].RE_Amplitude;
    ASSERT_FALSE(bez.empty());
    ASSERT_FALSE(takt0().RE_DAC.DAC_Data);

    vDialogu<TFormDAC>([] { prikaz(33); }, [](TFormDAC* d) {
        EXPECT_TRUE(JeForm[JeFormOkno::TFormDAC]);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Úprava křivky DAC"));
        QTableWidget* g = d->mrizka();
        EXPECT_FALSE(g->isEnabled());  // no points yet
        EXPECT_FALSE(najdi<QPushButton>(d, "OdstranitBod")->isEnabled());
        najdi<QPushButton>(d, "PridatBod")->click();
        ASSERT_TRUE(g->isEnabled());
        ASSERT_EQ(g->rowCount(), 1);
        EXPECT_EQ(g->item(0, 1)->text(), QStringLiteral("0"));
        // Point 1: a distance of 1500 is limited to 1000, a gain of 150 to 100; then 12 dB.
        d->VyberBunkuDAC(1, 1);
        TFloatSpinEdit* vzd = d->editor(1);
        ASSERT_TRUE(vzd->isVisible());
        vzd->setText(QStringLiteral("1500"));
        d->VyberBunkuDAC(1, 2);
        EXPECT_EQ(g->item(0, 1)->text(), QStringLiteral("1000"));
        TFloatSpinEdit* zes = d->editor(2);
        ASSERT_TRUE(zes->isVisible());
        zes->setText(QStringLiteral("150"));
        d->VyberBunkuDAC(1, 2);
        EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("100"));
        zes->setText(QStringLiteral("12"));
        d->VyberBunkuDAC(1, 0);
        EXPECT_EQ(takt0().RE_DAC.DR_DAC_Data[0].Gain, 12.0f);
        EXPECT_EQ(takt0().RE_DAC.DR_DAC_Data[0].Hloubka, 1000.0f);
        // Point 2 after it at 0 mm, also 12 dB: "Proveď" puts it first.
        najdi<QPushButton>(d, "PridatBod")->click();
        ASSERT_EQ(g->rowCount(), 2);
        EXPECT_EQ(g->item(1, 1)->text(), QStringLiteral("0"));
        d->VyberBunkuDAC(2, 2);
        d->editor(2)->setText(QStringLiteral("12"));
        d->VyberBunkuDAC(2, 0);
        snimek(d, "dac_editor");
        najdi<QPushButton>(d, "ProvedDAC")->click();
        EXPECT_TRUE(takt0().ZapnutaDAC);
        CekejNaPocitejData();
        pump(100);
        d->obnovStav();
        EXPECT_TRUE(najdi<QPushButton>(d, "ProvedDAC")->isEnabled());
    });
    EXPECT_FALSE(JeForm[JeFormOkno::TFormDAC]);
    const Dac_Data_Rec& krivka = takt0().RE_DAC;
    ASSERT_EQ(krivka.NON_Point, 2);
    EXPECT_EQ(krivka.DR_DAC_Data[0].Hloubka, 0.0f);
    EXPECT_EQ(krivka.DR_DAC_Data[1].Hloubka, 1000.0f);
    EXPECT_EQ(krivka.DR_DAC_Data[1].Gain, 12.0f);
    const std::vector<uint8_t> s = amplitudy();
    // 12 dB more at every depth: levels rise, never fall.
    ASSERT_EQ(s.size(), bez.size());
    bool vyssi = false;
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_GE(s[i], bez[i]) << i;
        vyssi = vyssi || s[i] > bez[i];
    }
    EXPECT_TRUE(vyssi);
    // Only the shown takt was recomputed.
    EXPECT_EQ(aktualniVM().Offset8->Peak_Channels[1].RE_Amplitude, jinyTakt);

    // "Zapnout/Vypnout DAC": off gives the amplitudes without the curve, on again the curve's.
    prikaz(36);
    CekejNaPocitejData();
    EXPECT_FALSE(takt0().ZapnutaDAC);
    EXPECT_EQ(amplitudy(), bez);
    prikaz(36);
    CekejNaPocitejData();
    EXPECT_TRUE(takt0().ZapnutaDAC);
    EXPECT_EQ(amplitudy(), s);
}

TEST_F(ParametryGui, DacProvedIsRefusedWhileARunIsActive) {
    vDialogu<TFormDAC>([] { prikaz(33); }, [](TFormDAC* d) {
        najdi<QPushButton>(d, "PridatBod")->click();
        Stav_VM.Pocitej_Amplitudy = true;
        SpustPocitejData(true, 0, false);
        ASSERT_TRUE(PocitejDataBezi());
        d->obnovStav();
        EXPECT_FALSE(najdi<QPushButton>(d, "ProvedDAC")->isEnabled());
        EXPECT_FALSE(najdi<QPushButton>(d, "PridatBod")->isEnabled());
        const bool zapnuta = takt0().ZapnutaDAC;
        d->ProvedDACClick();  // a click that got through anyway changes nothing
        d->PridatBodClick();
        EXPECT_EQ(takt0().ZapnutaDAC, zapnuta);
        EXPECT_EQ(takt0().RE_DAC.NON_Point, 1);
        CekejNaPocitejData();
        d->obnovStav();
        EXPECT_TRUE(najdi<QPushButton>(d, "ProvedDAC")->isEnabled());
    });
}

}  // namespace

// Return or Enter in a cell's editor stores the cell and gives the keyboard back to the
// grid, as in the level editor; Escape leaves the cell as it was and keeps the dialog open.
TEST_F(ParametryGui, DacCellIsStoredByReturnOrEnter) {
    vDialogu<TFormDAC>([] { prikaz(33); }, [](TFormDAC* d) {
        QTableWidget* g = d->mrizka();
        najdi<QPushButton>(d, "PridatBod")->click();
        ASSERT_EQ(g->rowCount(), 1);
        d->VyberBunkuDAC(1, 1);
        TFloatSpinEdit* vzd = d->editor(1);
        ASSERT_TRUE(vzd->isVisible());
        vzd->selectAll();
        QTest::keyClicks(vzd, QStringLiteral("250"));
        QTest::keyClick(vzd, Qt::Key_Return);
        EXPECT_EQ(takt0().RE_DAC.DR_DAC_Data[0].Hloubka, 250.0f);
        EXPECT_EQ(g->item(0, 1)->text(), QStringLiteral("250"));
        EXPECT_FALSE(vzd->isVisible());

        d->VyberBunkuDAC(1, 2);
        TFloatSpinEdit* zes = d->editor(2);
        ASSERT_TRUE(zes->isVisible());
        zes->selectAll();
        QTest::keyClicks(zes, QStringLiteral("7,5"));
        QTest::keyClick(zes, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(takt0().RE_DAC.DR_DAC_Data[0].Gain, 7.5f);
        EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("7.5").replace(QLatin1Char('.'), QLocale().decimalPoint()));
        EXPECT_FALSE(zes->isVisible());

        d->VyberBunkuDAC(1, 2);
        zes->selectAll();
        QTest::keyClicks(zes, QStringLiteral("9"));
        QTest::keyClick(zes, Qt::Key_Escape);
        EXPECT_FALSE(zes->isVisible());
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(takt0().RE_DAC.DR_DAC_Data[0].Gain, 7.5f);
        EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("7.5").replace(QLatin1Char('.'), QLocale().decimalPoint()));
    });
    EXPECT_FALSE(JeForm[JeFormOkno::TFormDAC]);
}

// Moving never edits: the arrows move between the cells and change no value (the editor
// opened on entering a cell took them as steps, 7 → 6,5 → 6). The editor opens on typing
// (the key goes in over the value), F2, Return or a double click.
TEST_F(ParametryGui, DacMovingBetweenCellsNeverEdits) {
    vDialogu<TFormDAC>([] { prikaz(33); }, [](TFormDAC* d) {
        QTableWidget* g = d->mrizka();
        najdi<QPushButton>(d, "PridatBod")->click();
        najdi<QPushButton>(d, "PridatBod")->click();
        ASSERT_EQ(g->rowCount(), 2);
        auto& body = takt0().RE_DAC.DR_DAC_Data;
        body[0].Gain = 7.0f;
        body[1].Gain = 0.0f;
        d->NaplnDAC();
        const float hloubka0 = body[0].Hloubka, hloubka1 = body[1].Hloubka;
        g->setFocus();
        g->setCurrentCell(0, 2);
        // The arrows over both value columns, as a user looks the curve through.
        for (const Qt::Key k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Left, Qt::Key_Down, Qt::Key_Up,
                                Qt::Key_Right, Qt::Key_Down}) {
            QWidget* f = QApplication::focusWidget();
            ASSERT_NE(f, nullptr);
            QTest::keyClick(f, k);
        }
        g->setCurrentCell(0, 0);
        EXPECT_FALSE(d->editor(1)->isVisible());
        EXPECT_FALSE(d->editor(2)->isVisible());
        EXPECT_EQ(body[0].Gain, 7.0f);
        EXPECT_EQ(body[1].Gain, 0.0f);
        EXPECT_EQ(body[0].Hloubka, hloubka0);
        EXPECT_EQ(body[1].Hloubka, hloubka1);
        EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("7"));
        EXPECT_EQ(g->item(1, 2)->text(), QStringLiteral("0"));
        EXPECT_EQ(QApplication::focusWidget(), g);

        // Typing opens the editor with the typed key over the value; Return stores it.
        g->setCurrentCell(1, 2);
        for (const char ch : {'-', '3'}) QTest::keyClick(QApplication::focusWidget(), ch);
        ASSERT_TRUE(d->editor(2)->isVisible());
        EXPECT_EQ(d->editor(2)->text(), QStringLiteral("-3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(body[1].Gain, -3.0f);
        EXPECT_EQ(QApplication::focusWidget(), g);
        // F2 and Return open it with the value selected; Escape leaves it.
        for (const Qt::Key k : {Qt::Key_F2, Qt::Key_Return}) {
            g->setCurrentCell(0, 2);
            QTest::keyClick(g, k);
            ASSERT_TRUE(d->editor(2)->isVisible());
            EXPECT_TRUE(d->editor(2)->hasFocus());
            EXPECT_EQ(d->editor(2)->selectedText(), QStringLiteral("7"));
            QTest::keyClick(d->editor(2), Qt::Key_Escape);
            EXPECT_FALSE(d->editor(2)->isVisible());
            EXPECT_TRUE(d->isVisible());
        }
        // A double click opens it too.
        g->setCurrentCell(0, 0);
        const QRect r = g->visualItemRect(g->item(1, 1));
        // The press, then the double click (QTest's double click alone is no press).
        QTest::mousePress(g->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        EXPECT_TRUE(d->editor(1)->isVisible());
        QTest::keyClick(d->editor(1), Qt::Key_Escape);
        EXPECT_EQ(body[0].Gain, 7.0f);
        EXPECT_EQ(body[1].Gain, -3.0f);
    });
}

// A click on a value selects its point only; F2 opens its editor, and in it Down ends the
// entry (the typed gain stored) and moves to the next point, whose gain stays; Up and the
// wheel in an open editor step no value.
TEST_F(ParametryGui, DacClickOpensNothingAndTheArrowsEndAnEntry) {
    vDialogu<TFormDAC>([] { prikaz(33); }, [](TFormDAC* d) {
        QTableWidget* g = d->mrizka();
        najdi<QPushButton>(d, "PridatBod")->click();
        najdi<QPushButton>(d, "PridatBod")->click();
        ASSERT_EQ(g->rowCount(), 2);
        auto& body = takt0().RE_DAC.DR_DAC_Data;
        body[0].Gain = -27.96f;
        body[1].Gain = 5.0f;
        d->NaplnDAC();
        g->setFocus();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualItemRect(g->item(0, 2)).center());
        EXPECT_EQ(VybranyBod, 0);
        EXPECT_FALSE(d->editor(2)->isVisible());
        EXPECT_EQ(body[0].Gain, -27.96f);

        QTest::keyClick(g, Qt::Key_F2);
        TFloatSpinEdit* zes = d->editor(2);
        ASSERT_TRUE(zes->isVisible());
        QTest::keyClicks(zes, QStringLiteral("-12,5"));
        QTest::keyClick(zes, Qt::Key_Down);
        EXPECT_FALSE(zes->isVisible());
        EXPECT_EQ(body[0].Gain, -12.5f);
        EXPECT_EQ(body[1].Gain, 5.0f);
        EXPECT_EQ(g->currentRow(), 1);
        EXPECT_EQ(VybranyBod, 1);
        EXPECT_EQ(QApplication::focusWidget(), g);

        QTest::keyClick(g, Qt::Key_F2);
        ASSERT_TRUE(zes->isVisible());
        const QPointF p(zes->width() / 2.0, zes->height() / 2.0);
        QWheelEvent kolo(p, zes->mapToGlobal(p), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(zes, &kolo);
        EXPECT_EQ(zes->text(), QStringLiteral("5"));
        QTest::keyClick(zes, Qt::Key_Up);
        EXPECT_FALSE(zes->isVisible());
        EXPECT_EQ(body[1].Gain, 5.0f);
        EXPECT_EQ(body[0].Gain, -12.5f);
        EXPECT_EQ(g->currentRow(), 0);
    });
}

