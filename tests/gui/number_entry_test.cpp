// Numbers typed into the parameter-file editor's boxes and cells, as a user types them:
// either decimal separator under either locale, no more decimals than the field keeps,
// and the saved file holding what the box showed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "mainwindow/ZobrazUnit.h"
#include "model/CtePD2XmlUnit.h"
#include "parameters/TvorbaSouboruVPPDForm.h"
#include "parameters/TvorbaSouboruVPPDPvz.h"
#include "parameters/TvorbaSouboruVPPDRozvrh.h"
#include "parameters/TvorbaSouboruVPPDTorv.h"
#include "assistive_road.h"
#include "cell_editor.h"
#include "modal_answers.h"
#include "pd_builder.h"
#include "platform/FloatSpin.h"
#include "platform/Nahrady.h"
#include "platform/RecordGrid.h"
#include "pvz_builder.h"
#include "window_activation.h"

namespace {

QByteArray obsah(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The user's locale while it lives (set before the editor is made: its boxes keep theirs).
struct Jazyk {
    explicit Jazyk(const QLocale& l) { QLocale::setDefault(l); }
    ~Jazyk() { QLocale::setDefault(puvodni); }
    const QLocale puvodni;
};

const QLocale kCesky(QLocale::Czech, QLocale::CzechRepublic);

TFormTvorbasouboruVPPD* otevriEditor() {
    ZobrazTvorbuVPPD();
    auto* w = qobject_cast<TFormTvorbasouboruVPPD*>(posledniOkno(Okno::TvorbuVPPD));
    if (w) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    return w;
}

// Types `text` over the whole box, as a user who clicked into it.
void prepis(QLineEdit* e, const QString& text) {
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(4, e->height() / 2));
    e->selectAll();
    QTest::keyClicks(e, text);
}

}  // namespace

// "ZERX" and "ZERY" of the PVZ page take a decimal typed with either separator under
// either locale, and the file saved holds the number typed.
TEST(ZadavaniCisel, PvzHeaderTakesEitherSeparatorInEitherLocale) {
    const struct {
        QLocale jazyk;
        bool zerx;
        const char* psano;
        const char* ukazuje;  // after leaving the box
        float hodnota;
    } cases[] = {
        // Shown with the locale's separator once the entry ended.
        {QLocale::c(), true, "12345,5", "12345.5", 12345.5f},
        {QLocale::c(), false, "-250.5", "-250.5", -250.5f},
        {kCesky, false, "-250.5", "-250,5", -250.5f},
        {kCesky, true, "12345,5", "12345,5", 12345.5f},
        // Rounded to the box's two decimals when the entry ends.
        {kCesky, true, "-9999,994", "-9999,99", -9999.99f},
        {QLocale::c(), false, "1,23456", "1.23", 1.23f},
        // Beyond the limits: the nearest limit, shown before anything is saved.
        {QLocale::c(), true, "123456", "99999.00", 99999.0f},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.psano) + " " + c.jazyk.name().toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        fx::PvzFile f;
        f.scans = {fx::PvzScan{}};
        f.scans[0].ZERX = 10;
        f.scans[0].ZERY = 20;
        const QString vstup = dir.filePath(QStringLiteral("in.xml"));
        ASSERT_TRUE(fx::savePvzFile(f, vstup));
        const QString vystup = dir.filePath(QStringLiteral("out%1.xml").arg(++n));
        QString dalsi = vstup;
        nahrady().souborEditoruPD = [&](QWidget*, bool, const QString&, const QString&) { return dalsi; };
        const Jazyk jazyk(c.jazyk);
        TFormTvorbasouboruVPPD* w = otevriEditor();
        ASSERT_NE(w, nullptr);
        w->Tlacitka[0]->click();
        TStrankaPVZ* p = w->StrankaPVZ;
        ASSERT_TRUE(p->isVisible());
        TFloatSpinEdit* box = c.zerx ? p->ZERX : p->ZERY;
        prepis(box, QString::fromLatin1(c.psano));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->text().toStdString(), c.ukazuje);
        dalsi = vystup;
        p->Ulozeni[4]->click();  // "Uložit jako ..."
        std::vector<PVP2Record> zpet;
        readPvzScans(obsah(vystup), vystup, zpet);
        ASSERT_EQ(zpet.size(), 1u);
        EXPECT_EQ(c.zerx ? zpet[0].ZERX : zpet[0].ZERY, c.hodnota);
        EXPECT_EQ(c.zerx ? zpet[0].ZERY : zpet[0].ZERX, c.zerx ? 20.0f : 10.0f);
        w->close();
        nahrady().souborEditoruPD = nullptr;
    }
}

// The fixed-width page's grid cells take either separator and no more decimals than
// their fields keep: what the cell shows after the edit is what the save writes.
TEST(ZadavaniCisel, FixedWidthGridCellsHoldTheirFieldsDecimals) {
    const struct {
        QLocale jazyk;
        bool sonda;     // the probe grid, else the takt grid
        int sloupec;
        const char* psano;
        const char* bunka;   // the cell after Return
        int offset;          // of the field in the file
        QByteArray bajty;
    } cases[] = {
        // Rounded to the field's decimals when the entry ends, with the locale's separator.
        {QLocale::c(), true, 1, "7,25", "7.3", 138, "7.3"},
        {kCesky, true, 1, "7.25", "7,3", 138, "7.3"},
        {QLocale::c(), false, 3, "1.25", "1.3", 138 + 30 + 4, " 1.3"},
        {kCesky, false, 3, "-2,5", "-2,5", 138 + 30 + 4, "-2.5"},
        // A whole-number field: "7,5" is 8, not 75.
        {kCesky, false, 4, "7,5", "8", 138 + 30 + 8, "  8"},
        // Beyond the limits: the nearest limit.
        {QLocale::c(), true, 1, "1500", "999.0", 138, "999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.psano) + " " + c.jazyk.name().toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        fx::PdFile f = fx::vpFile(fx::PdFile{});
        f.probes = {fx::PdProbe{}};
        f.channels = {fx::PdChannel{}};
        const QString cesta = dir.filePath(QStringLiteral("PD0101.A"));
        ASSERT_TRUE(fx::savePdFile(f, cesta));
        QByteArray ocekavano = obsah(cesta);
        ASSERT_EQ(ocekavano.size(), 138 + 30 + 24);
        ocekavano.replace(c.offset, c.bajty.size(), c.bajty);

        nahrady().souborEditoruPD = [&](QWidget*, bool, const QString&, const QString&) { return cesta; };
        const Jazyk jazyk(c.jazyk);
        TFormTvorbasouboruVPPD* w = otevriEditor();
        ASSERT_NE(w, nullptr);
        w->Tlacitka[0]->click();
        TStrankaTORV* t = w->StrankaTORV;
        ASSERT_TRUE(t->isVisible());
        RecordGrid* g = c.sonda ? t->Sondy : t->Takty;
        TFloatSpinEdit* e = gui_test::editorBunky<TFloatSpinEdit>(g, 0, c.sloupec);
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(c.psano));
        QTest::keyClick(e, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(g->model()->index(0, c.sloupec).data().toString().toStdString(), c.bunka);
        t->Ulozeni[0]->click();  // "Uložit"
        EXPECT_EQ(obsah(cesta).toStdString(), ocekavano.toStdString());
        w->close();
        nahrady().souborEditoruPD = nullptr;
    }
}

// A file whose "Rádius" is blank, loaded after one with a radius: the box is empty, and a
// click into it and Tab out leave it empty, the page unchanged, and "Uložit" writes the
// file as it was (no other file's value).
TEST(ZadavaniCisel, AnEmptyBoxTakesNoOtherFilesValue) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    fx::PdFile a = fx::vpFile(fx::PdFile{});
    a.radius = "300";
    fx::PdFile b = a;
    b.radius = "    ";
    const QString cestaA = dir.filePath(QStringLiteral("PD0101.A"));
    const QString cestaB = dir.filePath(QStringLiteral("PD0102.A"));
    ASSERT_TRUE(fx::savePdFile(a, cestaA));
    ASSERT_TRUE(fx::savePdFile(b, cestaB));
    const QByteArray puvodniB = obsah(cestaB);
    ASSERT_EQ(puvodniB.mid(30, 4), QByteArray("    "));
    QString dalsi = cestaA;
    nahrady().souborEditoruPD = [&](QWidget*, bool, const QString&, const QString&) { return dalsi; };
    TFormTvorbasouboruVPPD* w = otevriEditor();
    ASSERT_NE(w, nullptr);
    w->Tlacitka[0]->click();  // "Načíst" the file with a radius
    TStrankaTORV* t = w->StrankaTORV;
    ASSERT_TRUE(t->isVisible());
    EXPECT_EQ(t->Radius->text(), QStringLiteral("300"));
    dalsi = cestaB;
    w->Tlacitka[0]->click();  // then the file whose radius is blank
    EXPECT_EQ(t->Radius->text(), QString());
    ASSERT_TRUE(gui_test::ukazAktivni(*w));
    QTest::mouseClick(t->Radius, Qt::LeftButton, {}, QPoint(4, t->Radius->height() / 2));
    ASSERT_TRUE(t->Radius->hasFocus());
    QTest::keyClick(t->Radius, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(t->Radius->hasFocus());
    EXPECT_EQ(t->Radius->text(), QString());
    EXPECT_FALSE(t->zmeneno());
    t->Ulozeni[0]->click();  // "Uložit"
    EXPECT_EQ(obsah(cestaB).toStdString(), puvodniB.toStdString());
    w->close();
    nahrady().souborEditoruPD = nullptr;
}

// Values of a PVZ file beyond a box's limits (or with more decimals than it takes) are
// shown as they are and written back as read while nobody changes them.
TEST(ZadavaniCisel, PvzValuesBeyondTheBoxAreShownAndKeptAsRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    fx::PvzFile f;
    f.scans = {fx::PvzScan{}};
    f.scans[0].radius = 123456.5;
    f.scans[0].ZERX = 1.23456;
    f.scans[0].ZERY = -150000;
    const QString vstup = dir.filePath(QStringLiteral("in.xml"));
    const QString vystup = dir.filePath(QStringLiteral("out.xml"));
    ASSERT_TRUE(fx::savePvzFile(f, vstup));
    QString dalsi = vstup;
    nahrady().souborEditoruPD = [&](QWidget*, bool, const QString&, const QString&) { return dalsi; };
    const Jazyk jazyk(kCesky);
    TFormTvorbasouboruVPPD* w = otevriEditor();
    ASSERT_NE(w, nullptr);
    w->Tlacitka[0]->click();
    TStrankaPVZ* p = w->StrankaPVZ;
    ASSERT_TRUE(p->isVisible());
    EXPECT_EQ(p->Radius->text(), QStringLiteral("123456,50"));
    EXPECT_EQ(p->ZERX->text(), QStringLiteral("1,23456"));
    EXPECT_EQ(p->ZERY->text(), QStringLiteral("-150000,00"));
    // Focus in and out changes nothing.
    for (TFloatSpinEdit* e : {p->Radius, p->ZERX, p->ZERY}) {
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(4, e->height() / 2));
        QTest::keyClick(e, Qt::Key_Tab);
    }
    EXPECT_EQ(p->Radius->text(), QStringLiteral("123456,50"));
    dalsi = vystup;
    p->Ulozeni[4]->click();  // "Uložit jako ..."
    std::vector<PVP2Record> zpet;
    readPvzScans(obsah(vystup), vystup, zpet);
    ASSERT_EQ(zpet.size(), 1u);
    EXPECT_EQ(zpet[0].radius, 123456.5f);
    EXPECT_EQ(zpet[0].ZERX, 1.23456f);
    EXPECT_EQ(zpet[0].ZERY, -150000.0f);
    w->close();
    nahrady().souborEditoruPD = nullptr;
}

// A text an assistive tool sets or puts over a box that does not have the focus ends its
// entry at once, as a typed entry ends: rounded, limited, or refused whole (also a number
// with an exponent, which nobody can type), an empty one as an emptied box. The box shows
// it so, and the save writes what the box shows.
TEST(ZadavaniCisel, AnAssistiveToolsTextEndsItsEntryAtOnce) {
    enum Pole { ZERY, ZERX, Stena, Radius };
    const struct {
        bool pvz;
        Pole pole;
        const char* text;
        const char* ukazuje;
        float hodnota;  // in the saved file
    } cases[] = {
        {true, ZERY, "150000", "99999,00", 99999.0f},
        {true, ZERX, "1,23456", "1,23", 1.23f},
        {true, Stena, "abc", "20,00", 20.0f},
        {true, ZERX, "2,555", "2,56", 2.56f},
        {false, Radius, "12,5", "13", 13.0f},
        {false, ZERX, "50000", "40000", 40000.0f},
        {false, Stena, "abc", "20", 20.0f},
        // An exponent is no number typed, so none set either; an emptied box keeps its value.
        {true, Stena, "25e-1", "20,00", 20.0f},
        {false, Stena, "25e-1", "20", 20.0f},
        {false, Radius, "3e2", "300", 300.0f},
        {true, ZERX, "", "10,00", 10.0f},
        {false, Stena, "", "20", 20.0f},
    };
    const Jazyk jazyk(kCesky);
    for (const gui_test::Zpristupneni z : {gui_test::Zpristupneni::Nastav, gui_test::Zpristupneni::Nahrad}) {
        for (const auto& c : cases) {
            // A text put over the box reaches it as the program's own setText: an empty one
            // is held, as a file's blank field is.
            if (z == gui_test::Zpristupneni::Nahrad && !*c.text) continue;
            SCOPED_TRACE(std::string(gui_test::jmeno(z)) + " " + c.text);
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString vstup = dir.filePath(c.pvz ? QStringLiteral("in.xml") : QStringLiteral("PD0101.A"));
            const QString vystup = dir.filePath(QStringLiteral("out.xml"));
            if (c.pvz) {
                fx::PvzFile f;
                f.scans = {fx::PvzScan{}};
                f.scans[0].ZERX = 10;
                f.scans[0].ZERY = 20;
                f.scans[0].thickness = 20;
                ASSERT_TRUE(fx::savePvzFile(f, vstup));
            } else {
                fx::PdFile f = fx::vpFile(fx::PdFile{});
                f.radius = " 300";
                f.thickness = " 20";
                ASSERT_TRUE(fx::savePdFile(f, vstup));
            }
            QString dalsi = vstup;
            nahrady().souborEditoruPD = [&](QWidget*, bool, const QString&, const QString&) { return dalsi; };
            TFormTvorbasouboruVPPD* w = otevriEditor();
            ASSERT_NE(w, nullptr);
            w->Tlacitka[0]->click();
            TStrankaPVZ* p = w->StrankaPVZ;
            TStrankaTORV* t = w->StrankaTORV;
            ASSERT_TRUE(c.pvz ? p->isVisible() : t->isVisible());
            TFloatSpinEdit* box = nullptr;
            switch (c.pole) {
                case ZERY: box = c.pvz ? p->ZERY : t->ZERY; break;
                case ZERX: box = c.pvz ? p->ZERX : t->ZERX; break;
                case Stena: box = c.pvz ? p->Stena : t->Stena; break;
                case Radius: box = c.pvz ? p->Radius : t->Radius; break;
            }
            ASSERT_TRUE(gui_test::ukazAktivni(*w));
            gui_test::bezFokusu(box, QString::fromLatin1(c.text), z, c.pvz ? static_cast<QWidget*>(p->Poznamka)
                                                                          : static_cast<QWidget*>(t->Blok));
            EXPECT_EQ(box->text().toStdString(), c.ukazuje);
            // The save asks nothing and refuses nothing (a window that came would be closed,
            // not waited for).
            gui_test::Modaly okna;
            if (c.pvz) {
                dalsi = vystup;
                p->Ulozeni[4]->click();  // "Uložit jako ..."
                std::vector<PVP2Record> zpet;
                readPvzScans(obsah(vystup), vystup, zpet);
                ASSERT_EQ(zpet.size(), 1u);
                const float ulozeno = c.pole == ZERY ? zpet[0].ZERY : c.pole == ZERX ? zpet[0].ZERX : zpet[0].thickness;
                EXPECT_EQ(ulozeno, c.hodnota);
            } else {
                t->Ulozeni[0]->click();  // "Uložit"
                const QByteArray b = obsah(vstup);
                const QByteArray pole = c.pole == Radius ? b.mid(30, 4) : c.pole == Stena ? b.mid(135, 3) : b.mid(96, 6);
                EXPECT_EQ(pole.trimmed().toDouble(), double(c.hodnota)) << pole.toStdString();
            }
            EXPECT_TRUE(okna.videno.isEmpty()) << okna.videno.join(QLatin1Char('\n')).toStdString();
            w->close();
            nahrady().souborEditoruPD = nullptr;
        }
    }
}

// A value of a fixed-width file beyond a box's limits is held as read while untouched: a
// click into the box and Tab leave it, and "Uložit" writes it back as it was.
TEST(ZadavaniCisel, FixedWidthValuesBeyondTheBoxAreKeptAsRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    fx::PdFile f = fx::vpFile(fx::PdFile{});
    f.ZERX = " 50000";
    const QString cesta = dir.filePath(QStringLiteral("PD0101.A"));
    ASSERT_TRUE(fx::savePdFile(f, cesta));
    const QByteArray puvodni = obsah(cesta);
    nahrady().souborEditoruPD = [&](QWidget*, bool, const QString&, const QString&) { return cesta; };
    TFormTvorbasouboruVPPD* w = otevriEditor();
    ASSERT_NE(w, nullptr);
    w->Tlacitka[0]->click();
    TStrankaTORV* t = w->StrankaTORV;
    ASSERT_TRUE(t->isVisible());
    ASSERT_TRUE(gui_test::ukazAktivni(*w));
    EXPECT_EQ(t->ZERX->text(), QStringLiteral("50000"));
    QTest::mouseClick(t->ZERX, Qt::LeftButton, {}, QPoint(4, t->ZERX->height() / 2));
    ASSERT_TRUE(t->ZERX->hasFocus());
    QTest::keyClick(t->ZERX, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(t->ZERX->text(), QStringLiteral("50000"));
    t->Ulozeni[0]->click();  // "Uložit"
    EXPECT_EQ(obsah(cesta).mid(96, 6).toStdString(), " 50000");
    EXPECT_EQ(obsah(cesta).toStdString(), puvodni.toStdString());
    w->close();
    nahrady().souborEditoruPD = nullptr;
}
