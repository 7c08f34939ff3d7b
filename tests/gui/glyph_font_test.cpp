// The label font of the OpenGL panels in a real context: Czech letters and other
// characters outside ASCII are drawn on the baseline with their accents, built once and
// kept for later frames, and freed with the font.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QOpenGLWidget>
#include <QtTest/QTest>
#include <functional>
#include <GL/gl.h>

#include "platform/GlyphFontGL.h"
#include "platform/PismoGL.h"

namespace {

// A panel that builds a font in its context and paints with a given routine on black,
// in pixel coordinates from the lower left corner.
class Platno : public QOpenGLWidget {
public:
    explicit Platno(const QFont& f) : pismo(f) { resize(400, 60); }
    ~Platno() override {
        if (context()) {
            makeCurrent();
            pismo.uvolni();
            doneCurrent();
        }
    }
    GlyphFontGL pismo;
    std::function<void()> kresli;

protected:
    void initializeGL() override { pismo.vytvor(); }
    void paintGL() override {
        glViewport(0, 0, width(), height());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, width(), 0, height(), -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(1, 1, 1);
        if (kresli) kresli();
    }
};

// Where the ink of a frame lies, in pixels from the lower left corner.
struct Inkoust {
    int vlevo = 1 << 20, vpravo = -1, dole = 1 << 20, nahore = -1, pixelu = 0;
    bool je() const { return pixelu > 0; }
};
Inkoust inkoust(const QImage& img) {
    Inkoust k;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) > 127) {
                const int yz = img.height() - 1 - y;
                k.vlevo = std::min(k.vlevo, x), k.vpravo = std::max(k.vpravo, x);
                k.dole = std::min(k.dole, yz), k.nahore = std::max(k.nahore, yz);
                ++k.pixelu;
            }
    return k;
}

class GlyphFont : public ::testing::Test {
protected:
    void SetUp() override {
        platno_ = std::make_unique<Platno>(pismoPopisku(12));
        platno_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(platno_.get()));
    }
    // Writes `text` from (20, 20) and returns the frame; `posun` gets the raster advance.
    QImage napis(const QString& text, float* posun = nullptr) {
        float x = 0;
        platno_->kresli = [&] {
            glRasterPos2i(20, 20);
            platno_->pismo.vypis(text);
            GLfloat r[4] = {0, 0, 0, 0};
            glGetFloatv(GL_CURRENT_RASTER_POSITION, r);
            x = r[0] - 20;
        };
        QImage img = platno_->grabFramebuffer();
        platno_->kresli = nullptr;
        if (posun) *posun = x;
        return img;
    }
    std::unique_ptr<Platno> platno_;
};

TEST_F(GlyphFont, CzechLettersStandOnTheBaselineWithTheirAccents) {
    struct Pismeno {
        const char* zaklad;  // the letter without its accent
        const char* znak;
        bool vedle;          // the caron stands beside the stem: a wider letter, no higher
    };
    const Pismeno pismena[] = {
        {"a", "á", false}, {"c", "č", false}, {"d", "ď", true}, {"e", "é", false}, {"e", "ě", false},
        {"i", "í", false}, {"n", "ň", false}, {"o", "ó", false},  {"r", "ř", false}, {"s", "š", false},
        {"t", "ť", true}, {"u", "ú", false}, {"u", "ů", false}, {"y", "ý", false}, {"z", "ž", false},
        {"A", "Á", false}, {"C", "Č", false}, {"D", "Ď", false},  {"E", "É", false}, {"E", "Ě", false},
        {"I", "Í", false}, {"N", "Ň", false}, {"O", "Ó", false},  {"R", "Ř", false}, {"S", "Š", false},
        {"T", "Ť", false}, {"U", "Ú", false}, {"U", "Ů", false},  {"Y", "Ý", false}, {"Z", "Ž", false},
    };
    QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
    QString vse;
    for (const Pismeno& p : pismena) {
        const QString z = QString::fromUtf8(p.znak);
        vse += z;
        float posunZakladu = 0, posun = 0;
        const Inkoust zaklad = inkoust(napis(QString::fromUtf8(p.zaklad), &posunZakladu));
        const Inkoust k = inkoust(napis(z, &posun));
        ASSERT_TRUE(k.je()) << p.znak;
        // The accented letter moves the pen as far as its bare letter does, or further
        // with the caron beside it.
        if (p.vedle) {
            EXPECT_GT(posun, posunZakladu) << p.znak;
        } else {
            EXPECT_EQ(posun, posunZakladu) << p.znak;
        }
        // Its body sits where the bare letter's does: same baseline, same left edge.
        EXPECT_EQ(k.dole, zaklad.dole) << p.znak;
        EXPECT_NEAR(k.vlevo, zaklad.vlevo, 1) << p.znak;
        // The accent is drawn whole: above the letter, not cut at the font's ascent.
        if (!p.vedle) {
            EXPECT_GE(k.nahore, zaklad.nahore + 2) << p.znak;
        }
        EXPECT_GT(k.pixelu, zaklad.pixelu) << p.znak;
    }
    // Four times enlarged, for a person to look at.
    const QImage img = napis(vse);
    img.scaled(img.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(QStringLiteral(TEST_OUTPUT_DIR "/glyph_font_czech.png"));
}

TEST_F(GlyphFont, StackedAccentsAboveTheAscentAreKept) {
    // Two accents over a capital reach above the font's ascent (one already does in the
    // 12 px font): the glyph keeps them whole.
    const char* dvojice[][2] = {{"Â", "Ấ"}, {"Å", "Ǻ"}, {"Ê", "Ế"}, {"Ô", "Ố"}};
    for (const auto& d : dvojice) {
        const Inkoust jedna = inkoust(napis(QString::fromUtf8(d[0])));
        const Inkoust dva = inkoust(napis(QString::fromUtf8(d[1])));
        ASSERT_TRUE(dva.je()) << d[1];
        EXPECT_EQ(dva.dole, jedna.dole) << d[1];
        EXPECT_GE(dva.nahore, jedna.nahore + 2) << d[1];
    }
}

TEST_F(GlyphFont, OtherTextCharactersAndControls) {
    // Typographic quotes, the dash, the euro sign and a no-break space, as notes typed in
    // a word processor carry them, each advance the pen; ink for all but the space.
    const struct {
        const char* text;
        bool inkoust;
    } znaky[] = {{"„", true}, {"“", true}, {"–", true}, {"€", true}, {"°", true}, {"\u00A0", false}};
    for (const auto& z : znaky) {
        float posun = 0;
        const Inkoust k = inkoust(napis(QString::fromUtf8(z.text), &posun));
        EXPECT_GT(posun, 0) << z.text;
        EXPECT_EQ(k.je(), z.inkoust) << z.text;
    }
    // A label is one line: each line break of a multi-line note (CR LF, LF or CR) is one
    // space between its words. A tab, a lone surrogate and a format character draw
    // nothing and move nothing.
    float sLomy = 0, seMezerami = 0;
    const QImage a = napis(QStringLiteral("ab\r\ncd\nef\rg\th") + QChar(0xD800) + QChar(0x200B) + QStringLiteral("i"), &sLomy);
    const QImage b = napis(QStringLiteral("ab cd ef ghi"), &seMezerami);
    EXPECT_EQ(sLomy, seMezerami);
    EXPECT_EQ(a, b);
}

TEST_F(GlyphFont, GlyphsAreBuiltOnceAndKeptForLaterFrames) {
    const uint64_t poVytvoreni = platno_->pismo.pocetSestaveni();
    EXPECT_EQ(poVytvoreni, 96u);  // the characters 32..127
    const QString poznamka = QStringLiteral("Zkušební poznámka");
    const QImage prvni = napis(poznamka);
    // š, í and á: three glyphs more, and no more on the next frames.
    EXPECT_EQ(platno_->pismo.pocetSestaveni(), poVytvoreni + 3);
    EXPECT_EQ(platno_->pismo.pocetDalsichZnaku(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(napis(poznamka), prvni);
    EXPECT_EQ(platno_->pismo.pocetSestaveni(), poVytvoreni + 3);

    // Freed with the font; built again, the font draws the same note.
    platno_->makeCurrent();
    platno_->pismo.uvolni();
    EXPECT_FALSE(platno_->pismo.jeVytvoreno());
    EXPECT_EQ(platno_->pismo.pocetDalsichZnaku(), 0);
    EXPECT_TRUE(inkoust(napis(poznamka)).pixelu == 0);
    platno_->makeCurrent();
    ASSERT_TRUE(platno_->pismo.vytvor());
    EXPECT_EQ(napis(poznamka), prvni);
}

}  // namespace
