// The open road in the real main window, command by command: the enabled state of all 73
// commands after a scan has been opened and recomputed, and after it has been closed; and
// files that are not plain files (named pipes) under the names the open road tests; and
// drawing sets that claim more takts than any scan can have.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <atomic>
#include <deque>
#include <set>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "mainwindow/Form1Unit.h"
#include "mainwindow/GuiUi.h"
#include "mainwindow/JeFormUnit.h"
#include "mainwindow/OtevreniUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/VyberPDForm.h"
#include "mainwindow/ZobrazUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/PocitejThread.h"
#include "model/SouboryUnit.h"
#include "model/TypyUnit.h"
#include "drw_builder.h"
#include "mp2_builder.h"
#include "open_road_test_support.h"
#include "platform/MessageDialog.h"

namespace {

using gui_test::pump;

// Closes every modal window as it appears and notes what it said.
class Modaly : public QObject {
public:
    Modaly() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { tik(); });
        timer_.start();
    }
    QStringList videno;
    bool zavirat = true;  // off while a test keeps a modal window open itself

private:
    void tik() {
        if (!zavirat) return;
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        if (auto* m = qobject_cast<QMessageBox*>(w))
            videno << QStringLiteral("zprava: ") + m->text();
        else if (auto* d = qobject_cast<TMessageDialog*>(w))
            videno << d->caption() + QStringLiteral(": ") + d->html();
        else if (qobject_cast<TFormVyberPD*>(w))
            videno << QStringLiteral("volba PD");
        else
            videno << QStringLiteral("jine");
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    }
    QTimer timer_;
};

// A MICROPLUS II scan of 4 takts with peaks on the takts in `sDaty` (0-based).
bool zapisMP2(const QString& cesta, std::initializer_list<int> sDaty = {0, 1, 2, 3}) {
    return gui_test::zapisMP2(cesta, 4, sDaty);
}

// While alive, releases any reader that a bug leaves stuck in opening the pipe `cesta`,
// so that a regression fails the test instead of hanging it.
class Uvolnovac {
public:
    explicit Uvolnovac(const QString& cesta) : cesta_(QFile::encodeName(cesta)) {
        vlakno_ = std::thread([this] {
            for (int i = 0; i < 500 && !konec_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            while (!konec_) {
                const int fd = ::open(cesta_.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    uvolnil_ = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~Uvolnovac() {
        konec_ = true;
        vlakno_.join();
    }
    bool uvolnil() const { return uvolnil_; }

private:
    QByteArray cesta_;
    std::atomic<bool> konec_{false}, uvolnil_{false};
    std::thread vlakno_;
};

class OpenRoadReview : public gui_test::MainWindowSuite {
protected:
    // The commands whose enabled state differs from `povolene`, as "n:on/off".
    static QStringList rozdily(const std::set<int>& povolene) {
        QStringList r;
        for (int n = 0; n <= 72; ++n)
            if (akce(n)->isEnabled() != bool(povolene.count(n)))
                r << QStringLiteral("%1:%2").arg(n).arg(akce(n)->isEnabled() ? "on" : "off");
        return r;
    }

    Modaly m_;
};

std::set<int> rozsah(int od, int po) {
    std::set<int> s;
    for (int n = od; n <= po; ++n) s.insert(n);
    return s;
}

std::set<int> sjednot(std::initializer_list<std::set<int>> casti) {
    std::set<int> s;
    for (const auto& c : casti) s.insert(c.begin(), c.end());
    return s;
}

}  // namespace

TEST_F(OpenRoadReview, EveryCommandAfterOpenAndAfterClose) {
    // Start state of a window without data: 0, 11, 12, 14..31, 39, 41, 44, 45 enabled.
    ZavritMPVM();
    pump();

    ASSERT_TRUE(zapisMP2(cesta("AB1234C.scn")));
    otevri(cesta("AB1234C.scn"));
    ASSERT_EQ(titulek(), QStringLiteral("MICROPLUS II - AB1234C.scn."));
    ASSERT_FALSE(Stav_VM.Vypocet);
    ASSERT_EQ(aktualniVM().Offset1.Channel_Show, 0);

    // Worked through step by step:
    //  after-load update: 0, 2 (MICROPLUS II), 4..10, 13, 32 and 56 on; 52..55 and 57 off;
    //  start report: 0, 4..7, 32, 33, 36, 61..64, 66..72 off;
    //  report of the shown takt 0 (a run is on): 37, 38, 48..51 (layout 1), 56, 60 on,
    //    65 on, 33, 36, 61..64, 66..72 stay off; 52..55 off (no results);
    //  end report: 0, 4..7, 32, 33, 61..64, 66..72 on; 36 off (the takt has no DAC curve).
    const std::set<int> poNacteni =
        sjednot({{0, 2}, rozsah(4, 10), {11, 12, 13}, rozsah(14, 31), {32, 33, 37, 38, 39, 41, 44, 45},
                 rozsah(48, 51), {56}, rozsah(60, 72)});
    EXPECT_EQ(rozdily(poNacteni), QStringList()) << "after the open";
    EXPECT_FALSE(akce(36)->isChecked());
    EXPECT_TRUE(akce(13)->isChecked());

    // The close disables 1..10, 13, 32..38 and 60..71. It leaves 72 "Základní velikost
    // bodů" as it was, and it does not touch the measuring commands 48..51 nor 56.
    akce(6)->trigger();
    pump(100);
    EXPECT_EQ(titulek(), QStringLiteral("ZEPT 3.1"));
    const std::set<int> poZavreni =
        sjednot({{0, 11, 12}, rozsah(14, 31), {39, 41, 44, 45}, rozsah(48, 51), {56, 72}});
    EXPECT_EQ(rozdily(poZavreni), QStringList()) << "after the close";
    EXPECT_FALSE(akce(13)->isChecked());
    EXPECT_TRUE(m_.videno.isEmpty() || m_.videno == QStringList{QStringLiteral("volba PD")})
        << m_.videno.join(" | ").toStdString();
}

TEST_F(OpenRoadReview, EveryCommandAfterChoosingATaktWithoutDataAndAfterClose) {
    ZavritMPVM();
    pump();
    // Takt index 0 has no peaks: index 1 is shown after the open.
    ASSERT_TRUE(zapisMP2(cesta("AB1234C.scn"), {1, 2, 3}));
    otevri(cesta("AB1234C.scn"));
    ASSERT_EQ(aktualniVM().Offset1.Channel_Show, 1);

    // Choosing takt 1 (index 0) switches off 33, 36, 37, 38, 48..53, 56 and 60..72 and
    // leaves 54 and 55 as they were (off); the rest is as after the open.
    m_.videno.clear();
    Komponenty_Plocha.PL_PAN2ITE[0]->trigger();
    pump(100);
    EXPECT_EQ(m_.videno, QStringList{QStringLiteral("zprava: Tento takt neobsahuje žádná data. Vyberte jiný takt")});
    const std::set<int> bezDat = sjednot({{0, 2}, rozsah(4, 10), {11, 12, 13}, rozsah(14, 31), {32, 39, 41, 44, 45}});
    EXPECT_EQ(rozdily(bezDat), QStringList()) << "after a takt without data";
    EXPECT_EQ(Komponenty_Plocha.PL_PAN8UD1->minimum(), 0);
    EXPECT_EQ(Komponenty_Plocha.PL_PAN8UD1->maximum(), 0);

    // The close from here: 72 stays off, and so do the measuring commands; this is the
    // state of a window that never had data.
    akce(6)->trigger();
    pump(100);
    const std::set<int> poZavreni = sjednot({{0, 11, 12}, rozsah(14, 31), {39, 41, 44, 45}});
    EXPECT_EQ(rozdily(poZavreni), QStringList()) << "after the close";
}

TEST_F(OpenRoadReview, NamedPipesUnderOpenNamesGiveTheirErrors) {
    const auto roura = [&](const QString& jmeno) {
        return ::mkfifo(QFile::encodeName(cesta(jmeno)).constData(), 0600) == 0;
    };
    ASSERT_TRUE(roura("AB1234C.drw"));
    ASSERT_TRUE(roura("XY0001Z.scn"));
    ASSERT_TRUE(roura("tvar.GEO"));

    {
        Uvolnovac u(cesta("AB1234C.drw"));
        otevri(cesta("AB1234C.drw"));
        EXPECT_FALSE(u.uvolnil()) << "the open waited on a named pipe";
    }
    ASSERT_FALSE(m_.videno.isEmpty());
    EXPECT_EQ(m_.videno.last(), QStringLiteral("Chyba: Chyba při otvírání souboru dat - VM: „%1“ – není běžný soubor "
                                               "(je to zařízení nebo pojmenovaná roura).")
                                    .arg(cesta("AB1234C.drw")));
    EXPECT_EQ(titulek(), QStringLiteral("ZEPT 3.1"));

    {
        Uvolnovac u(cesta("XY0001Z.scn"));
        otevri(cesta("XY0001Z.scn"));
        EXPECT_FALSE(u.uvolnil()) << "the kind test waited on a named pipe";
    }
    EXPECT_EQ(m_.videno.last(), QStringLiteral("Chyba: Chyba při otvírání souboru dat - MP: „%1“ – není běžný soubor "
                                               "(je to zařízení nebo pojmenovaná roura).")
                                    .arg(cesta("XY0001Z.scn")));

    // A geometry "file" that is a pipe: the message, and the scan stays loaded.
    ASSERT_TRUE(zapisMP2(cesta("AB1234C.scn")));
    otevri(cesta("AB1234C.scn"));
    ASSERT_EQ(titulek(), QStringLiteral("MICROPLUS II - AB1234C.scn."));
    {
        Uvolnovac u(cesta("tvar.GEO"));
        rozdelJmeno(cesta("tvar.GEO"));
        OtevritGD();
        pump();
        EXPECT_FALSE(u.uvolnil()) << "the geometry open waited on a named pipe";
    }
    EXPECT_EQ(m_.videno.last(), QStringLiteral("Chyba: Chyba při otvírání souboru dat - GD"));
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS II - AB1234C.scn."));
    EXPECT_FALSE(aktualniVM().Offset5.Data);
    EXPECT_TRUE(SPUB_OBEC.CeleJmeno.isEmpty());
}

TEST_F(OpenRoadReview, DrawingSetWithMoreTaktsThanAnyScanIsRefused) {
    // A drawing set of n takts, each with data (block 4 needs 27 bytes a takt: ~28 kB).
    const auto zapisDRW = [&](const QString& jmeno, int n) {
        fx::drw::File f;
        f.NAME_MP = "AB1234C.scn";
        fx::drw::HeaderBlock h;
        h.takts.resize(size_t(n));
        f.block4 = h;
        fx::drw::PulseEcho pe;
        pe.takts.resize(size_t(n));
        for (auto& t : pe.takts) t.Suma_chanel_All = 1;
        f.block8 = pe;
        return fx::drw::saveFile(f, cesta(jmeno));
    };
    // 1024 takts, as many as a MICROPLUS II scan can have: opened, one item pair each.
    ASSERT_TRUE(zapisDRW("AB1024C.drw", 1024));
    otevri(cesta("AB1024C.drw"));
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS I - AB1024C.drw."));
    EXPECT_EQ(Komponenty_Plocha.PL_SUB3_SUB9ITE.size(), 1024u);
    EXPECT_EQ(Komponenty_Plocha.PL_PAN2ITE.back()->text(), QStringLiteral("1024"));

    // 1025: refused from its header before anything is closed; the open set stays.
    m_.videno.clear();
    ASSERT_TRUE(zapisDRW("AB1025C.drw", 1025));
    otevri(cesta("AB1025C.drw"));
    EXPECT_EQ(m_.videno,
              QStringList{QStringLiteral(
                  "Chyba: Soubor pro vidometr AB1025C.drw udává 1025 taktů, program jich zpracuje nejvýše 1024.")});
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS I - AB1024C.drw."));
    EXPECT_EQ(Komponenty_Plocha.PL_SUB3_SUB9ITE.size(), 1024u);
    EXPECT_TRUE(aktualniVM().Offset4.Data);

    // 200000 takts (5.4 MB): building their items would take many minutes; refused at once.
    ASSERT_TRUE(zapisDRW("AB2000C.drw", 200000));
    otevri(cesta("AB2000C.drw"));
    EXPECT_TRUE(m_.videno.last().contains(QStringLiteral("udává 200000 taktů"))) << m_.videno.last().toStdString();
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS I - AB1024C.drw."));
    EXPECT_EQ(Komponenty_Plocha.PL_SUB3_SUB9ITE.size(), 1024u);
    EXPECT_EQ(Komponenty_Plocha.PL_PAN2ITE.size(), 1024u);
}

TEST_F(OpenRoadReview, CloseClosesAnOpenDacWindow) {
    ASSERT_TRUE(zapisMP2(cesta("AB1234C.scn")));
    otevri(cesta("AB1234C.scn"));
    ASSERT_EQ(titulek(), QStringLiteral("MICROPLUS II - AB1234C.scn."));

    // A stand-in DAC window that keeps its open-window flag as the real one does.
    QPointer<QWidget> dac;
    nastavTvurceOkna(Okno::DAC, [&dac] {
        auto* w = new QWidget;
        JeForm[JeFormOkno::TFormDAC] = true;
        QObject::connect(w, &QObject::destroyed, [] { JeForm[JeFormOkno::TFormDAC] = false; });
        dac = w;
        return w;
    });
    m_.zavirat = false;
    bool bylOtevreny = false;
    // The close runs while the window is open (its modal loop keeps timers running); the
    // timers die with the test, so none fires into a later one.
    QTimer zavri, hlidac;
    zavri.setSingleShot(true);
    hlidac.setSingleShot(true);
    QObject::connect(&zavri, &QTimer::timeout, [&] {
        bylOtevreny = dac && dac->isVisible() && JeForm[JeFormOkno::TFormDAC];
        ZavritMPVM();
    });
    // A close that leaves the window open must not hang the test; the watchdog starts
    // only after the close.
    bool zustalOtevreny = false;
    QObject::connect(&hlidac, &QTimer::timeout, [&] {
        zustalOtevreny = dac && dac->isVisible();
        if (dac) dac->hide();
    });
    QObject::connect(&zavri, &QTimer::timeout, [&] { hlidac.start(5000); });
    zavri.start(300);
    ZobrazDAC();  // returns when the window has been closed
    m_.zavirat = true;
    EXPECT_TRUE(bylOtevreny);
    EXPECT_FALSE(zustalOtevreny) << "the close left the DAC window open";
    EXPECT_TRUE(!dac || !dac->isVisible());
    EXPECT_EQ(titulek(), QStringLiteral("ZEPT 3.1"));
    nastavTvurceOkna(Okno::DAC, nullptr);
    delete dac.data();
    JeForm[JeFormOkno::TFormDAC] = false;
}
