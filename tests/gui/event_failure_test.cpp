// A failure inside an event never opens a dialog inside that event: the message comes
// once the event has returned, once per failure, and the program goes on. The scan view
// whose point layer finds no memory in the middle of a paint draws no point, says so
// after the paint and draws them all again when memory is back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QWidget>
#include <QtTest/QTest>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>

#include "mainwindow/DrawSceneUnit.h"
#include "mainwindow/OknoGLUnit.h"
#include "mainwindow/RozvrzeniUnit.h"
#include "mainwindow/VrstvaBoduUnit.h"
#include "model/GeneraceBodu.h"
#include "model/PocitejDataUnit.h"
#include "model/errors.h"
#include "modal_answers.h"
#include "view_test_support.h"
#include "wait_until.h"

// ------------------------------------------------------------------ short of memory
//
// Every allocation of this program goes through these. While a test refuses them, one
// of the refused size or more made on the test's thread throws as an exhausted heap
// does; the rest (Qt's, the drivers', other threads') is served as always.

namespace {
std::atomic<size_t> g_odmitatOd{0};
std::atomic<std::thread::id> g_odmitatVlakno{};
std::atomic<int> g_odmitnuto{0};

// Allocations of `od` bytes and more on this thread fail while it lives.
struct BezPameti {
    explicit BezPameti(size_t od) {
        g_odmitatVlakno = std::this_thread::get_id();
        g_odmitatOd = od;
    }
    ~BezPameti() { g_odmitatOd = 0; }
};
}  // namespace

void* operator new(std::size_t n) {
    const size_t od = g_odmitatOd.load(std::memory_order_relaxed);
    if (od != 0 && n >= od && std::this_thread::get_id() == g_odmitatVlakno.load()) {
        ++g_odmitnuto;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// ------------------------------------------------------------------ any event

// Throws from its handler for the events of type User.
class Hazejici : public QWidget {
public:
    std::function<void()> hod;
    bool hazetPriMalovani = false;
    int malovano = 0;  // paints that ended

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            hod();
            return true;
        }
        return QWidget::event(e);
    }
    void paintEvent(QPaintEvent*) override {
        if (hazetPriMalovani) {
            hazetPriMalovani = false;
            hod();
        }
        ++malovano;
    }
};

struct Pripad {
    const char* nazev;
    std::function<void()> hod;
    QString zprava;
};

const Pripad kPripady[] = {
    {"program error", [] { throw FileIoError(QStringLiteral("Soubor „sken.scn“ nelze přečíst.")); },
     QStringLiteral("Soubor „sken.scn“ nelze přečíst.")},
    {"out of memory", [] { throw std::bad_alloc(); }, QStringLiteral("Nedostatek paměti pro dokončení operace.")},
    {"other failure", [] { throw std::runtime_error("Zapis selhal"); }, QStringLiteral("Zapis selhal")},
};

// What the message dialog said: the text after the dialog's caption.
QString text(const QString& videno) { return videno.mid(videno.indexOf(QStringLiteral(": ")) + 2); }

// A paint event now, through the application object as the window system's come: a
// repaint() may be put off until the screen takes the next frame.
void maluj(QWidget& w) {
    QPaintEvent e(w.rect());
    QCoreApplication::sendEvent(&w, &e);
}

bool zadnyModal() { return QApplication::activeModalWidget() == nullptr; }

TEST(SelhaniUdalosti, MessageComesAfterTheEventThatFailedReturned) {
    for (bool malovani : {false, true})
        for (const Pripad& p : kPripady) {
            SCOPED_TRACE(testing::Message() << p.nazev << (malovani ? " in a paint" : " in an event"));
            gui_test::Modaly m;
            Hazejici w;
            w.hod = p.hod;
            w.resize(200, 100);
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
            if (malovani) {
                w.hazetPriMalovani = true;
                maluj(w);
                EXPECT_FALSE(w.hazetPriMalovani);  // the paint did throw
            } else {
                QEvent e(QEvent::User);
                QCoreApplication::sendEvent(&w, &e);
            }
            // Nothing was shown while the event ran.
            EXPECT_TRUE(m.videno.isEmpty()) << m.videno.join(QLatin1Char('|')).toStdString();
            ASSERT_TRUE(gui_test::cekejNa([&] { return m.videno.size() >= 1 && zadnyModal(); }));
            QCoreApplication::processEvents();
            ASSERT_EQ(m.videno.size(), 1);
            EXPECT_EQ(text(m.videno[0]).toStdString(), p.zprava.toStdString());
            // The widget still paints.
            const int pred = w.malovano;
            maluj(w);
            EXPECT_EQ(w.malovano, pred + 1);
            QCoreApplication::processEvents();
            EXPECT_EQ(m.videno.size(), 1);
        }
}

TEST(SelhaniUdalosti, EachFailureSaidOnceInTheOrderMet) {
    gui_test::Modaly m;
    Hazejici w;
    QEvent e(QEvent::User);
    // The same failure three times before the loop runs, and between them another.
    w.hod = kPripady[1].hod;
    QCoreApplication::sendEvent(&w, &e);
    QCoreApplication::sendEvent(&w, &e);
    w.hod = kPripady[0].hod;
    QCoreApplication::sendEvent(&w, &e);
    w.hod = kPripady[1].hod;
    QCoreApplication::sendEvent(&w, &e);
    EXPECT_TRUE(m.videno.isEmpty());
    ASSERT_TRUE(gui_test::cekejNa([&] { return m.videno.size() >= 2 && zadnyModal(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(m.videno.size(), 2);
    EXPECT_EQ(text(m.videno[0]).toStdString(), "Nedostatek paměti pro dokončení operace.");
    EXPECT_EQ(text(m.videno[1]).toStdString(), "Soubor „sken.scn“ nelze přečíst.");

    // Said and closed: the same failure met again is said again.
    QCoreApplication::sendEvent(&w, &e);
    ASSERT_TRUE(gui_test::cekejNa([&] { return m.videno.size() >= 3 && zadnyModal(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(m.videno.size(), 3);
    EXPECT_EQ(text(m.videno[2]).toStdString(), "Nedostatek paměti pro dokončení operace.");
}

// Runs f once, when the first modal window shows (inside its event loop).
class PriPrvnimModalu : public QObject {
public:
    std::function<void()> f;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && f && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && w->isModal()) std::exchange(f, nullptr)();
        }
        return false;
    }
};

TEST(SelhaniUdalosti, FailureMetWhileItsMessageIsOpenIsNotSaidAgain) {
    gui_test::Modaly m;
    Hazejici w;
    w.hod = kPripady[1].hod;
    QEvent e(QEvent::User);
    // While the first message is open, the same failure comes again, as a paint under it
    // would meet it.
    int behemZpravy = 0;
    PriPrvnimModalu pri;
    pri.f = [&] {
        QCoreApplication::sendEvent(&w, &e);
        ++behemZpravy;
    };
    qApp->installEventFilter(&pri);
    QCoreApplication::sendEvent(&w, &e);
    ASSERT_TRUE(gui_test::cekejNa([&] { return behemZpravy == 1 && zadnyModal(); }));
    qApp->removeEventFilter(&pri);
    // Another failure after it is said.
    w.hod = kPripady[2].hod;
    QCoreApplication::sendEvent(&w, &e);
    ASSERT_TRUE(gui_test::cekejNa([&] { return m.videno.size() >= 2 && zadnyModal(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(m.videno.size(), 2);
    EXPECT_EQ(text(m.videno[0]).toStdString(), "Nedostatek paměti pro dokončení operace.");
    EXPECT_EQ(text(m.videno[1]).toStdString(), "Zapis selhal");
}

// ------------------------------------------------------------------ the scan view

// n points over X 0..400, Y 0..300, Z 0..200 and all levels, squares of 1.5 mm half
// edge, filed into tiles by the recomputation's filing.
void mrak(Peak_Channels_rec& tk, uint32_t n) {
    tk = Peak_Channels_rec{};
    tk.Ma_Data = tk.Spoctena_Data = true;
    tk.Suma_chanel_All = n;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ux(0, 400), uy(0, 300), uz(0, 200);
    ZarazovacOblasti z(tk);
    for (uint32_t i = 0; i < n; ++i) {
        tk.RE_Position.push_back({ux(rng), uy(rng), uz(rng)});
        tk.RE_Amplitude.push_back(uint8_t(rng() % 101));
        tk.VE_Bodu.push_back(1.5f);
        z.zarad(i);
    }
    for (auto& o : tk.Oblasti) o.NON_Data_Pohyb = o.NON_Data;
    tk.NON_Oblasti = uint32_t(tk.Oblasti.size());
    tk.aMinX = 0, tk.aMaxX = 400, tk.aMinY = 0, tk.aMaxY = 300, tk.aMinZ = 0, tk.aMaxZ = 200;
}

// Pixels of the frame that are not the background (the scene shows only points).
int bodu(const QImage& img) {
    const QRgb pozadi = img.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != pozadi;
    return n;
}

class VrstvaBezPameti : public view_test::PohledVOkne {
protected:
    void SetUp() override {
        PohledVOkne::SetUp();
        for (int a = 0; a <= 100; ++a) Barvy_GL[size_t(9 + a)] = {1, float(a) / 100, 0};
        aktualniVM().Offset1.MINAMPLITUDA = 0;
        Nastaveni.Typ_Zobrazeni = 1;  // the three windows
        Window_Data_Rec& w = aktualniVM().Offset1;
        NastavViewport(w, 1, 900, 700);
        w.MINX = 0, w.MAXX = 400, w.MINY = 0, w.MAXY = 300, w.MINZ = 0, w.MAXZ = 200;
        mrak(aktualniVM().Offset8->Peak_Channels[0], 3000);
    }
    void TearDown() override { kresliBodyPrimo(false); }
};

TEST_F(VrstvaBezPameti, PaintWithoutMemoryDrawsNoPointSaysSoAfterwardsAndRecovers) {
    // What the points are drawn into for the first time, in the middle of a paint: the
    // kept layers of the moving view (their images), the squares sent one by one (their
    // vertex arrays).
    struct Cesta {
        const char* nazev;
        std::function<void()> zapni;
        bool stejnyObraz;  // the same pixels as the kept layers at rest
    };
    const Cesta cesty[] = {
        {"kept layers while moving",
         [] {
             Nastaveni.Redukce[1] = true;
             Stav_VM.Pohyb = true;
         },
         true},
        {"squares as quads", [] { kresliBodyPrimo(true); }, false},
    };
    for (const Cesta& c : cesty) {
        SCOPED_TRACE(c.nazev);
        Stav_VM.Pohyb = false;
        kresliBodyPrimo(false);
        TMujPanelGL panel;
        panel.resize(900, 700);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        auto snimek = [&] { return panel.grabFramebuffer().convertToFormat(QImage::Format_RGB32); };
        // The picture at rest, drawn whole before: nothing the drivers prepare at a first
        // drawing falls into the refused stretch.
        const QImage cely = snimek();
        ASSERT_GT(bodu(cely), 5000);

        gui_test::Modaly m;
        c.zapni();
        g_odmitnuto = 0;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        {
            // Short of memory until the message has been read and closed, and a while
            // after: the repaints under it and after it fail alike.
            BezPameti bez(16 * 1024);
            maluj(panel);
            EXPECT_GT(g_odmitnuto.load(), 0);
            EXPECT_TRUE(m.videno.isEmpty()) << "shown inside the paint: "
                                            << m.videno.join(QLatin1Char('|')).toStdString();
            // No point, no piece of one.
            EXPECT_EQ(bodu(snimek()), 0);
            ASSERT_TRUE(gui_test::cekejNa([&] { return m.videno.size() >= 1 && zadnyModal(); }));
            EXPECT_EQ(m.videno.size(), 1);
            EXPECT_EQ(text(m.videno[0]).toStdString(), "Nedostatek paměti pro zobrazení dat.");
            maluj(panel);
            panel.update();
            QCoreApplication::processEvents();
            EXPECT_EQ(m.videno.size(), 1);
            EXPECT_EQ(bodu(snimek()), 0);
        }

        // Memory back: the points again, at the next paint.
        const QImage znovu = snimek();
        if (c.stejnyObraz)
            EXPECT_TRUE(znovu == cely);
        else
            EXPECT_NEAR(bodu(znovu), bodu(cely), bodu(cely) / 100);
        QCoreApplication::processEvents();
        EXPECT_EQ(m.videno.size(), 1);
    }
    Stav_VM.Pohyb = false;
}

}  // namespace
