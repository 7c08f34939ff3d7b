// The geometry editor in the real program: opened by "Tvorba geometrie", a triangle drawn
// with the mouse and a typed point, saved and reopened, shown over a scan through
// "Parametry GD", unsaved work kept by its question, and a damaged file refused.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include "geo_builder.h"
#include "sum_builder.h"
#include "assistive_road.h"
#include "geometry/FormGemetrieBodRucne.h"
#include "geometry/FormGeometrie.h"
#include "geometry/GeometrieLogika.h"
#include "mainwindow/JeFormUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/ZobrazUnit.h"
#include "model/CteGDUnit.h"
#include "model/CteVMUnit.h"
#include "model/SouboryUnit.h"
#include "model/errors.h"
#include "modal_answers.h"
#include "open_road_test_support.h"
#include "platform/FloatSpin.h"
#include "wait_until.h"
#include "window_activation.h"
#include "../model/vmdump_runner.h"
#include <QJsonArray>

namespace {

using gui_test::Modaly;
using gui_test::pump;
using P = TFormGeometrie::Prikaz;

class GeometryEditor : public gui_test::MainWindowSuite {
protected:
    void TearDown() override {
        if (TFormGeometrie* f = editor()) {
            EditorGD.Zmeneno = false;
            f->close();
            pump(50);
        }
        MainWindowSuite::TearDown();
        EXPECT_FALSE(m_.zbyva()) << "a window that was waited for never came";
    }

    static TFormGeometrie* editor() {
        return JeForm[JeFormOkno::TFormGeometrie] ? qobject_cast<TFormGeometrie*>(posledniOkno(Okno::Geometrie))
                                                  : nullptr;
    }
    TFormGeometrie* otevriEditor() {
        akce(39)->trigger();
        // The first drawing comes from its 80 ms timer.
        gui_test::cekejNa([] { return !GeometrieGL.Je_Casovac; });
        TFormGeometrie* f = editor();
        EXPECT_NE(f, nullptr);
        return f;
    }
    // A new geometry saved as `soubor`, with a plane being drawn whose first point "B"
    // types: the mouse stands over the panel, which is returned.
    TPanelGeometrie* novaRovina(TFormGeometrie* f, const QString& soubor) {
        f->akce(P::Novy)->trigger();
        zvolSoubor(soubor);
        f->akce(P::Ulozit)->trigger();
        pump(50);
        EXPECT_EQ(velikost(soubor), 35);
        TPanelGeometrie* panel = f->panel();
        f->akce(P::VlozitRovinu)->trigger();
        QCursor::setPos(panel->mapToGlobal(QPoint(600, 100)));
        pump(50);
        return panel;
    }
    // The answer of a file dialog: the name typed into its name box.
    void zvolSoubor(const QString& cesta) {
        m_.pak([cesta](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr) << Modaly::popis(w).toStdString();
            // A dialog shown before still has its earlier choice selected in the list.
            d->selectFile(cesta);
            auto* e = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(e, nullptr);
            e->setText(cesta);
            static_cast<QDialog*>(d)->accept();
        });
    }
    void odpovez(const char* tlacitko) {
        const QString t = QString::fromUtf8(tlacitko);
        m_.pak([t](QWidget* w) { Modaly::klikni(w, t); });
    }
    static void klik(TPanelGeometrie* p, int x, int y) {
        QTest::mouseClick(p, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        pump(20);
    }
    static void snimek(QWidget* w, const char* jmeno) {
        pump(80);
        w->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/geometry_%1.png").arg(QString::fromLatin1(jmeno)));
    }
    // Pixels of a view that are not white.
    static int barevne(TPanelGeometrie* p, PohledGD v) {
        const QImage img = p->grabFramebuffer();
        const ObdelnikGD o = obdelnikPohledu(GeometrieGL, v);
        int n = 0;
        for (int y = o.y0 + 2; y < o.y1 - 1; ++y)
            for (int x = o.x0 + 2; x < o.x1 - 1; ++x)
                if (img.pixel(x, y) != qRgb(255, 255, 255)) ++n;
        return n;
    }
    static std::vector<float> souradnice(const GPlanesRecord& r) {
        std::vector<float> v;
        for (size_t j = 0; j < r.N_Lines; ++j) v.insert(v.end(), {r.X1[j], r.Y1[j], r.Z1[j], r.X2[j], r.Y2[j], r.Z2[j]});
        return v;
    }
    static qint64 velikost(const QString& cesta) { return QFileInfo(cesta).size(); }

    Modaly m_;
};

TEST_F(GeometryEditor, DrawSaveAndShowOverAScan) {
    ASSERT_TRUE(akce(39)->isEnabled());
    TFormGeometrie* f = otevriEditor();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(JeForm[JeFormOkno::TFormGeometrie]);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Editor zkoušených částí: "));
    EXPECT_EQ(f->size(), QSize(900, 700));
    TPanelGeometrie* panel = f->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width(), 900);
    EXPECT_EQ(GeometrieGL.Viewport[0], 445);

    // Without a geometry only the file menu with "Nový", "Otevřít" and "Konec".
    EXPECT_TRUE(f->menuSoubor()->menuAction()->isEnabled());
    EXPECT_FALSE(f->menuNastroje()->menuAction()->isEnabled());
    for (P p : {P::Novy, P::Otevrit, P::Konec}) EXPECT_TRUE(f->akce(p)->isEnabled()) << p;
    for (P p : {P::Ulozit, P::UlozitJako, P::Nahled, P::Tisk, P::VlozitRovinu, P::VlozitKrivku, P::VlozitKruznici})
        EXPECT_FALSE(f->akce(p)->isEnabled()) << p;
    EXPECT_EQ(f->akce(P::VlozitRovinu)->text(), QStringLiteral("Vložit rovinnu"));
    EXPECT_EQ(f->akce(P::Novy)->toolTip(), QStringLiteral("Nový soubor"));

    // Four white views on blue.
    const QImage prazdny = panel->grabFramebuffer();
    EXPECT_EQ(prazdny.pixel(2, 2), qRgb(0, 0, 255));
    EXPECT_EQ(prazdny.pixel(452, 100), qRgb(0, 0, 255));  // the gap between XY and XZ
    for (PohledGD v : {PohledGD::XY, PohledGD::XZ, PohledGD::YZ, PohledGD::P3D}) EXPECT_EQ(barevne(panel, v), 0);
    snimek(f, "editor_empty");

    // "B" and Esc do nothing while no figure is drawn (an unexpected dialog would be noted).
    QTest::keyClick(panel, Qt::Key_B);
    QTest::keyClick(panel, Qt::Key_Escape);
    pump(50);
    EXPECT_TRUE(m_.videno.isEmpty()) << m_.videno.join(" | ").toStdString();

    // New: an empty geometry without a file; "Uložit" asks for the name.
    f->akce(P::Novy)->trigger();
    EXPECT_TRUE(f->akce(P::Ulozit)->isEnabled());
    EXPECT_TRUE(f->menuNastroje()->menuAction()->isEnabled());
    EXPECT_TRUE(Geometrie.Soubor_Editoru);
    const QString soubor = cesta("dil.GEO");
    zvolSoubor(cesta("dil"));
    f->akce(P::Ulozit)->trigger();
    pump(50);
    EXPECT_EQ(velikost(soubor), 35);
    EXPECT_EQ(SOUB_GD_ED.CeleJmeno, QStringLiteral("dil.GEO"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Editor zkoušených částí: dil.GEO"));

    // A triangle with the mouse in XY: (-100, -100), (100, -100), (-60, 100), then Esc.
    const ObdelnikGD xy = obdelnikPohledu(GeometrieGL, PohledGD::XY);
    f->akce(P::VlozitRovinu)->trigger();
    klik(panel, 5, xy.y0);
    klik(panel, 450, xy.y0);
    klik(panel, 94, xy.y1);
    QTest::mouseMove(panel, QPoint(300, (xy.y0 + xy.y1) / 2));
    pump(80);
    snimek(f, "editor_drawing");
    QTest::keyClick(panel, Qt::Key_Escape);
    pump(50);
    EXPECT_TRUE(Geometrie.Necinny);
    ASSERT_EQ(PGD_Data[0].Offset1.N_Planes, 1);
    EXPECT_EQ(souradnice(PGD_Data[0].Offset1.Planes[0]),
              (std::vector<float>{-100, -100, 0, 100, -100, 0, 100, -100, 0, -60, 100, 0, -60, 100, 0, -100, -100, 0}));
    EXPECT_GT(barevne(panel, PohledGD::XY), 300);
    EXPECT_GT(barevne(panel, PohledGD::P3D), 20);

    // "Uložit" writes the file named before: 35 + 3 + 3 × 41 bytes.
    f->akce(P::Ulozit)->trigger();
    pump(20);
    ASSERT_EQ(velikost(soubor), 161);
    {
        const PGDRecord g = cteGDSoubor(soubor);
        ASSERT_EQ(g.Offset1.N_Planes, 1);
        EXPECT_TRUE(g.Offset1.Planes[0].JePlane);
        EXPECT_EQ(souradnice(g.Offset1.Planes[0]), souradnice(PGD_Data[0].Offset1.Planes[0]));
        EXPECT_EQ(g.Offset1.Planes[0].Barva[2], (std::array<float, 3>{0, 0, 1}));
    }

    // A typed point, the cursor over XZ: a bad field first changes nothing.
    f->akce(P::VlozitRovinu)->trigger();
    QCursor::setPos(panel->mapToGlobal(QPoint(600, 100)));
    pump(50);
    m_.pak([](QWidget* w) {
        auto* d = qobject_cast<TFormGemetrieBodRucne*>(w);
        ASSERT_NE(d, nullptr) << Modaly::popis(w).toStdString();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Bod XYZ"));
        EXPECT_TRUE(JeForm[JeFormOkno::TFormGemetrieBodRucne]);
        d->X1->setText(QStringLiteral("10"));
        // A text that is no number is refused by the box, which keeps its value.
        d->Y1->setText(QStringLiteral("dvacet"));
        EXPECT_EQ(d->Y1->text(), QLocale().toString(0.0, 'f', 1));
        d->Z1->setText(QStringLiteral("30"));
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(PGD_Data[0].Offset1.Planes[1].N_Lines, 0);
        d->Y1->setText(QStringLiteral("20"));
        d->OK->click();
    });
    QTest::keyClick(panel, Qt::Key_B);
    pump(50);
    EXPECT_FALSE(JeForm[JeFormOkno::TFormGemetrieBodRucne]);
    EXPECT_TRUE(Geometrie.Okno_XZ);
    QTest::keyClick(panel, Qt::Key_Escape);
    ASSERT_EQ(PGD_Data[0].Offset1.N_Planes, 2);
    EXPECT_EQ(souradnice(PGD_Data[0].Offset1.Planes[1]), (std::vector<float>{10, 20, 30, 10, 20, 30}));
    f->akce(P::Ulozit)->trigger();
    pump(20);
    EXPECT_EQ(velikost(soubor), 161 + 3 + 41);
    snimek(f, "editor_drawn");

    // The saved file over a scan through "Parametry GD"; the editor keeps its geometry.
    ASSERT_TRUE(gui_test::zapisMP2(cesta("GE0001A.scn"), 1, {0}));
    odpovez("Pokračovat bez souboru s PD");
    otevri(cesta("GE0001A.scn"));
    zvolSoubor(soubor);
    akce(8)->trigger();
    pump(100);
    const GEO_File_Rec& geo = aktualniVM().Offset5;
    ASSERT_TRUE(geo.Data);
    ASSERT_EQ(geo.N_Planes, 2);
    EXPECT_EQ(souradnice(geo.Planes[0]), souradnice(PGD_Data[0].Offset1.Planes[0]));
    EXPECT_EQ(souradnice(geo.Planes[1]), (std::vector<float>{10, 20, 30, 10, 20, 30}));
    EXPECT_TRUE(aktualniVM().Offset1.Zobraz_GD);
    EXPECT_EQ(PGD_Data.size(), 1u);
    EXPECT_EQ(SOUB_GD_ED.CeleJmeno, QStringLiteral("dil.GEO"));
    pump(100);
    okno_->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/geometry_over_scan.png"));

    // Closing the saved editor asks nothing and gives the file choice back.
    f->close();
    pump(50);
    EXPECT_FALSE(JeForm[JeFormOkno::TFormGeometrie]);
    EXPECT_TRUE(PGD_Data.empty());
    EXPECT_FALSE(Geometrie.Soubor_Editoru);
    EXPECT_TRUE(aktualniVM().Offset5.Data);
}

TEST_F(GeometryEditor, UnsavedWorkAndRefusedFiles) {
    fx::geo::File g;
    g.planes.resize(1);
    g.planes[0].lines.resize(2);
    g.planes[0].lines[0].X2 = 50;
    ASSERT_TRUE(fx::geo::saveFile(g, cesta("dobra.GEO")));
    QByteArray zla = fx::geo::fileBytes(g);
    zla[fx::geo::kHeaderSize + 1 + 2 + 2 + 1] = char(0xFF);  // a line count the file cannot hold
    {
        QFile z(cesta("zla.GEO"));
        ASSERT_TRUE(z.open(QIODevice::WriteOnly));
        z.write(zla);
    }

    TFormGeometrie* f = otevriEditor();
    ASSERT_NE(f, nullptr);
    f->akce(P::Novy)->trigger();
    f->akce(P::VlozitRovinu)->trigger();
    klik(f->panel(), 100, 100);
    EXPECT_TRUE(EditorGD.Zmeneno);

    // "Nový" and closing ask first; "Ne" keeps the work.
    odpovez("Ne");
    f->akce(P::Novy)->trigger();
    pump(50);
    EXPECT_EQ(PGD_Data[0].Offset1.N_Planes, 1);
    odpovez("Ne");
    f->close();
    pump(50);
    ASSERT_EQ(editor(), f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(m_.videno.value(0).startsWith(QStringLiteral("zprava: Geometrie obsahuje neuložené změny")))
        << m_.videno.join(" | ").toStdString();

    // A damaged file is refused with a message: the geometry and its file name stay.
    odpovez("Ano");
    zvolSoubor(cesta("zla.GEO"));
    odpovez("Konec");
    f->akce(P::Otevrit)->trigger();
    pump(50);
    EXPECT_TRUE(m_.videno.last().startsWith(QStringLiteral("Chyba: Soubor „"))) << m_.videno.last().toStdString();
    EXPECT_EQ(PGD_Data[0].Offset1.N_Planes, 1);
    EXPECT_TRUE(SOUB_GD_ED.CeleJmeno.isEmpty());
    EXPECT_TRUE(Geometrie.Soubor_Editoru);

    // A good file replaces it; the caption names it.
    odpovez("Ano");
    zvolSoubor(cesta("dobra.GEO"));
    f->akce(P::Otevrit)->trigger();
    pump(50);
    ASSERT_EQ(PGD_Data.size(), 1u);
    EXPECT_EQ(PGD_Data[0].Offset1.Planes[0].X2[0], 50.0f) << m_.videno.join(" | ").toStdString();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Editor zkoušených částí: dobra.GEO"));
    EXPECT_FALSE(EditorGD.Zmeneno);
    EXPECT_TRUE(Geometrie.Necinny);

    // "Uložit jako..." keeps the name whole and adds the extension.
    zvolSoubor(cesta("kopie.v1"));
    f->akce(P::UlozitJako)->trigger();
    pump(50);
    EXPECT_EQ(SOUB_GD_ED.CeleJmeno, QStringLiteral("kopie.v1.GEO"));
    EXPECT_EQ(velikost(cesta("kopie.v1.GEO")), velikost(cesta("dobra.GEO")));

    // The command again brings this editor forward, its caption unchanged.
    akce(39)->trigger();
    pump(100);
    EXPECT_EQ(editor(), f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Editor zkoušených částí: kopie.v1.GEO"));
    EXPECT_EQ(PGD_Data.size(), 1u);

    // A cancelled open changes nothing.
    m_.pak([](QWidget* w) { Modaly::zavri(w); });
    f->akce(P::Otevrit)->trigger();
    pump(50);
    EXPECT_EQ(SOUB_GD_ED.CeleJmeno, QStringLiteral("kopie.v1.GEO"));

    f->close();
    pump(50);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_TRUE(PGD_Data.empty());
}

// A file that is no geometry ("Všechny soubory" lets any file be chosen) is refused with
// the error message; the editor keeps its geometry, caption and file, and "Uložit"
// writes that file, never the refused one.
TEST_F(GeometryEditor, ForeignFileIsRefusedAndNeverWrittenOver) {
    fx::geo::File g;
    g.planes.resize(1);
    g.planes[0].lines.resize(1);
    g.planes[0].lines[0].X2 = 75;
    ASSERT_TRUE(fx::geo::saveFile(g, cesta("dil.GEO")));
    const QByteArray dil = fx::geo::fileBytes(g);
    fx::sum::Sum sum;
    sum.created = 44270.5;
    sum.taktCount = 1;
    fx::sum::File sf;
    sf.name = QStringLiteral("S1.MP");
    sf.takts.resize(1);
    sum.files = {sf};
    const struct {
        const char* jmeno;
        QByteArray bajty;
        QString zprava;
    } pripady[] = {
        {"tiny.GEO", QByteArray("hello"), QStringLiteral("má jen 5 bajtů")},
        {"hlava.GEO", dil.left(20), QStringLiteral("má jen 20 bajtů")},
        {"sumy.SUM", fx::sum::build(sum), QStringLiteral("pozice bloku 1 (1088789968) leží za koncem souboru")},
    };
    for (const auto& p : pripady) {
        QFile z(cesta(p.jmeno));
        ASSERT_TRUE(z.open(QIODevice::WriteOnly));
        z.write(p.bajty);
    }

    TFormGeometrie* f = otevriEditor();
    ASSERT_NE(f, nullptr);
    zvolSoubor(cesta("dil.GEO"));
    f->akce(P::Otevrit)->trigger();
    pump(50);
    ASSERT_EQ(PGD_Data.size(), 1u);
    ASSERT_EQ(f->windowTitle(), QStringLiteral("Editor zkoušených částí: dil.GEO"));

    for (const auto& p : pripady) {
        const int videno = int(m_.videno.size());
        zvolSoubor(cesta(p.jmeno));
        odpovez("Konec");
        f->akce(P::Otevrit)->trigger();
        pump(50);
        ASSERT_EQ(m_.videno.size(), videno + 2) << m_.videno.join(" | ").toStdString();
        const QString zprava = m_.videno.last();
        EXPECT_TRUE(zprava.startsWith(QStringLiteral("Chyba: Soubor „%1“: Nejde o soubor geometrie, nebo je poškozený: ")
                                          .arg(cesta(p.jmeno))))
            << zprava.toStdString();
        EXPECT_TRUE(zprava.contains(p.zprava)) << zprava.toStdString();
        ASSERT_EQ(PGD_Data.size(), 1u) << p.jmeno;
        ASSERT_EQ(PGD_Data[0].Offset1.N_Planes, 1) << p.jmeno;
        EXPECT_EQ(PGD_Data[0].Offset1.Planes[0].X2[0], 75.0f) << p.jmeno;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Editor zkoušených částí: dil.GEO")) << p.jmeno;
        EXPECT_EQ(SOUB_GD_ED.CeleJmeno, QStringLiteral("dil.GEO")) << p.jmeno;
        EXPECT_TRUE(f->akce(P::Ulozit)->isEnabled());

        // "Uložit" writes the editor's own file, asking nothing.
        QFile::remove(cesta("dil.GEO"));
        f->akce(P::Ulozit)->trigger();
        pump(50);
        EXPECT_EQ(m_.videno.size(), videno + 2) << m_.videno.join(" | ").toStdString();
        EXPECT_EQ(velikost(cesta("dil.GEO")), dil.size()) << p.jmeno;
        QFile z(cesta(p.jmeno));
        ASSERT_TRUE(z.open(QIODevice::ReadOnly));
        EXPECT_EQ(z.readAll(), p.bajty) << p.jmeno;
    }
}

TEST_F(GeometryEditor, DoubleClickEndsThePlane) {
    TFormGeometrie* f = otevriEditor();
    ASSERT_NE(f, nullptr);
    f->akce(P::Novy)->trigger();
    f->akce(P::VlozitRovinu)->trigger();
    TPanelGeometrie* panel = f->panel();
    const ObdelnikGD xy = obdelnikPohledu(GeometrieGL, PohledGD::XY);
    klik(panel, 5, xy.y0);
    klik(panel, 450, xy.y0);
    // Through the window, as the platform reports it: the first click places (-60, 100),
    // the second ends the plane; the closing line is there twice.
    QTest::mouseDClick(f->windowHandle(), Qt::LeftButton, Qt::NoModifier, panel->mapTo(f, QPoint(94, xy.y1)));
    pump(50);
    EXPECT_TRUE(Geometrie.Necinny);
    ASSERT_EQ(PGD_Data[0].Offset1.N_Planes, 1);
    EXPECT_EQ(souradnice(PGD_Data[0].Offset1.Planes[0]),
              (std::vector<float>{-100, -100, 0, 100, -100, 0, 100, -100, 0, -60, 100, 0, -60, 100, 0, -100, -100, 0,
                                  -60, 100, 0, -100, -100, 0}));

    // One wheel notch over the XY view narrows both its ranges by 12 mm.
    const QPointF stred(227, (xy.y0 + xy.y1) / 2);
    QWheelEvent kolecko(stred, panel->mapToGlobal(stred), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    QApplication::sendEvent(panel, &kolecko);
    EXPECT_EQ(GeometrieGL.MINX[0], -94.0f);
    EXPECT_EQ(GeometrieGL.MAXY[0], 94.0f);
    EXPECT_EQ(GeometrieGL.MINX[1], -100.0f);
}

// A name typed into "Otevřít"'s name box and ended with Return, as a user does: the box
// offers the matching names in a list of its own as the first letters come, and that list
// goes with the dialog instead of staying over the windows below.
TEST_F(GeometryEditor, TypedNameLeavesNoCompletionListBehind) {
    fx::geo::File g;
    g.planes.resize(1);
    g.planes[0].lines.resize(1);
    g.planes[0].lines[0].X2 = 40;
    ASSERT_TRUE(fx::geo::saveFile(g, cesta("valec.GEO")));

    TFormGeometrie* f = otevriEditor();
    ASSERT_NE(f, nullptr);
    QPointer<QAbstractItemView> seznam;  // the list seen while typing
    m_.pak([this, &seznam](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr) << Modaly::popis(w).toStdString();
        gui_test::napisJmenoSouboru(d, data_.path(), "va", "lec.GEO", seznam);
    });
    f->akce(P::Otevrit)->trigger();
    pump(100);
    EXPECT_FALSE(m_.zbyva());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Editor zkoušených částí: valec.GEO"));
    ASSERT_FALSE(seznam.isNull()) << "no completion list for \"va\"";
    EXPECT_FALSE(seznam->isVisible());
    const QStringList zbyle = gui_test::viditelneSeznamy();
    EXPECT_TRUE(zbyle.isEmpty()) << zbyle.join(QStringLiteral(" | ")).toStdString();
}

// "Soubor" → "Konec" closes the editor the way its close box does: at once without
// changes; with unsaved changes only after the question, and "Ne" keeps the window.
TEST_F(GeometryEditor, KonecClosesTheEditorAsItsCloseBoxDoes) {
    TFormGeometrie* f = otevriEditor();
    ASSERT_NE(f, nullptr);
    // Chosen in the open menu with the mouse, as a user does.
    QMenu* soubor = f->menuSoubor();
    ASSERT_TRUE(soubor->actions().contains(f->akce(P::Konec)));
    ASSERT_TRUE(f->akce(P::Konec)->isEnabled());
    soubor->popup(f->mapToGlobal(QPoint(10, 30)));
    pump(50);
    ASSERT_TRUE(soubor->isVisible());
    QTest::mouseClick(soubor, Qt::LeftButton, Qt::NoModifier, soubor->actionGeometry(f->akce(P::Konec)).center());
    pump(50);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(JeForm[JeFormOkno::TFormGeometrie]);
    EXPECT_TRUE(m_.videno.isEmpty()) << m_.videno.join(" | ").toStdString();

    f = otevriEditor();
    ASSERT_NE(f, nullptr);
    f->akce(P::Novy)->trigger();
    f->akce(P::VlozitRovinu)->trigger();
    klik(f->panel(), 100, 100);
    ASSERT_TRUE(EditorGD.Zmeneno);
    odpovez("Ne");
    f->akce(P::Konec)->trigger();
    pump(50);
    ASSERT_EQ(m_.videno.size(), 1);
    EXPECT_EQ(m_.videno[0],
              QStringLiteral("zprava: Geometrie obsahuje neuložené změny, které budou ztraceny. Pokračovat?"));
    ASSERT_EQ(editor(), f);
    EXPECT_TRUE(f->isVisible());
    ASSERT_EQ(PGD_Data.size(), 1u);
    EXPECT_EQ(PGD_Data[0].Offset1.N_Planes, 1);
    EXPECT_TRUE(Geometrie.Soubor_Editoru);

    odpovez("Ano");
    f->akce(P::Konec)->trigger();
    pump(50);
    EXPECT_EQ(m_.videno.size(), 2);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(JeForm[JeFormOkno::TFormGeometrie]);
    EXPECT_TRUE(PGD_Data.empty());
    EXPECT_FALSE(Geometrie.Soubor_Editoru);
}

// A save that fails (a folder that is a regular file: no one can write there, root
// neither) or a cancelled save dialog leaves the editor's file, caption and unsaved mark;
// "Uložit" then still writes the file the caption names.
TEST_F(GeometryEditor, FailedOrCancelledSaveAsKeepsTheFileAndTheUnsavedMark) {
    fx::geo::File g;
    g.planes.resize(1);
    g.planes[0].lines.resize(1);
    ASSERT_TRUE(fx::geo::saveFile(g, cesta("dil.GEO")));
    {
        QFile z(cesta("soubor"));
        ASSERT_TRUE(z.open(QIODevice::WriteOnly));
        z.write("x");
    }
    TFormGeometrie* f = otevriEditor();
    ASSERT_NE(f, nullptr);
    zvolSoubor(cesta("dil.GEO"));
    f->akce(P::Otevrit)->trigger();
    pump(50);
    f->akce(P::VlozitRovinu)->trigger();
    klik(f->panel(), 100, 100);
    QTest::keyClick(f->panel(), Qt::Key_Escape);
    ASSERT_TRUE(EditorGD.Zmeneno);
    const QString titulekPred = QStringLiteral("Editor zkoušených částí: dil.GEO");
    ASSERT_EQ(f->windowTitle(), titulekPred);

    const int videno = int(m_.videno.size());
    zvolSoubor(cesta("soubor/novy.GEO"));
    odpovez("Konec");
    f->akce(P::UlozitJako)->trigger();
    pump(50);
    ASSERT_EQ(m_.videno.size(), videno + 2) << m_.videno.join(" | ").toStdString();
    EXPECT_TRUE(m_.videno.last().startsWith(QStringLiteral("Chyba: "))) << m_.videno.last().toStdString();
    EXPECT_EQ(SOUB_GD_ED.CeleJmeno, QStringLiteral("dil.GEO"));
    EXPECT_EQ(f->windowTitle(), titulekPred);
    EXPECT_TRUE(EditorGD.Zmeneno);

    m_.pak([](QWidget* w) { Modaly::zavri(w); });
    f->akce(P::UlozitJako)->trigger();
    pump(50);
    EXPECT_EQ(SOUB_GD_ED.CeleJmeno, QStringLiteral("dil.GEO"));
    EXPECT_EQ(f->windowTitle(), titulekPred);
    EXPECT_TRUE(EditorGD.Zmeneno);

    // "dil" becomes "dil.GEO", which exists: the dialog asked about "dil" only, so the
    // program asks about "dil.GEO", and "Ne" writes nothing.
    zvolSoubor(cesta("dil"));
    odpovez("Ne");
    f->akce(P::UlozitJako)->trigger();
    pump(50);
    ASSERT_EQ(m_.videno.size(), videno + 5) << m_.videno.join(" | ").toStdString();
    EXPECT_EQ(m_.videno.last(), QStringLiteral("zprava: Soubor dil.GEO již existuje. Přepsat?"));
    EXPECT_EQ(velikost(cesta("dil.GEO")), 35 + 44);
    EXPECT_FALSE(QFile::exists(cesta("dil")));
    EXPECT_EQ(SOUB_GD_ED.CeleJmeno, QStringLiteral("dil.GEO"));
    EXPECT_EQ(f->windowTitle(), titulekPred);
    EXPECT_TRUE(EditorGD.Zmeneno);

    // 35 bytes of header and data block, then 3 + 41 for each plane of one line.
    f->akce(P::Ulozit)->trigger();
    pump(50);
    EXPECT_EQ(velikost(cesta("dil.GEO")), 35 + 44 + 44);
    EXPECT_FALSE(EditorGD.Zmeneno);
    EXPECT_EQ(m_.videno.size(), videno + 5) << m_.videno.join(" | ").toStdString();
}

// Another program rewrote the open file after the editor read it: "Uložit" asks first.
// "Ne" leaves the other program's bytes, the caption and the unsaved mark; "Ano" writes,
// and the editor's own save after that asks nothing.
TEST_F(GeometryEditor, SaveOverAFileAnotherProgramChangedAsksFirst) {
    fx::geo::File g;
    g.planes.resize(1);
    g.planes[0].lines.resize(1);
    ASSERT_TRUE(fx::geo::saveFile(g, cesta("g2.GEO")));
    TFormGeometrie* f = otevriEditor();
    ASSERT_NE(f, nullptr);
    zvolSoubor(cesta("g2.GEO"));
    f->akce(P::Otevrit)->trigger();
    pump(50);
    ASSERT_EQ(PGD_Data.size(), 1u);
    f->akce(P::VlozitRovinu)->trigger();
    klik(f->panel(), 100, 100);
    QTest::keyClick(f->panel(), Qt::Key_Escape);
    ASSERT_TRUE(EditorGD.Zmeneno);
    const QString titulek = f->windowTitle();

    // No planes at all: 35 bytes of header and data block.
    ASSERT_TRUE(fx::geo::saveFile(fx::geo::File{}, cesta("g2.GEO")));
    QFile z(cesta("g2.GEO"));
    ASSERT_TRUE(z.open(QIODevice::ReadOnly));
    const QByteArray jejich = z.readAll();
    z.close();
    ASSERT_EQ(jejich.size(), 35);
    const QString otazka = QStringLiteral("zprava: Soubor g2.GEO byl mezitím změněn jiným programem. Přepsat?");

    const int videno = int(m_.videno.size());
    odpovez("Ne");
    f->akce(P::Ulozit)->trigger();
    pump(50);
    ASSERT_EQ(m_.videno.size(), videno + 1) << m_.videno.join(" | ").toStdString();
    EXPECT_EQ(m_.videno.last(), otazka);
    ASSERT_TRUE(z.open(QIODevice::ReadOnly));
    EXPECT_EQ(z.readAll(), jejich);
    z.close();
    EXPECT_EQ(f->windowTitle(), titulek);
    EXPECT_TRUE(EditorGD.Zmeneno);

    odpovez("Ano");
    f->akce(P::Ulozit)->trigger();
    pump(50);
    ASSERT_EQ(m_.videno.size(), videno + 2) << m_.videno.join(" | ").toStdString();
    EXPECT_EQ(m_.videno.last(), otazka);
    // The two planes of one line each: 35 + 2 × 44 bytes.
    EXPECT_EQ(velikost(cesta("g2.GEO")), 35 + 44 + 44);
    EXPECT_FALSE(EditorGD.Zmeneno);

    f->akce(P::VlozitRovinu)->trigger();
    klik(f->panel(), 120, 120);
    QTest::keyClick(f->panel(), Qt::Key_Escape);
    f->akce(P::Ulozit)->trigger();
    pump(50);
    EXPECT_EQ(m_.videno.size(), videno + 2) << m_.videno.join(" | ").toStdString();
    EXPECT_EQ(velikost(cesta("g2.GEO")), 35 + 3 * 44);
}

// "Parametry GD" with a file it refuses keeps the main window's geometry file: the scan
// view keeps the geometry shown, and the editor's caption names that file, not the
// refused one.
TEST_F(GeometryEditor, GeometryRefusedOverAScanKeepsTheShownFileName) {
    fx::geo::File g;
    g.planes.resize(1);
    g.planes[0].lines.resize(1);
    g.planes[0].lines[0].X2 = 25;
    ASSERT_TRUE(fx::geo::saveFile(g, cesta("dobra.GEO")));
    ASSERT_TRUE(fx::geo::saveFile(g, cesta("zla.GEO")));
    {
        QFile z(cesta("zla.GEO"));
        ASSERT_TRUE(z.resize(20));  // shorter than the header
    }
    ASSERT_TRUE(gui_test::zapisMP2(cesta("GE0001A.scn"), 1, {0}));
    odpovez("Pokračovat bez souboru s PD");
    otevri(cesta("GE0001A.scn"));
    zvolSoubor(cesta("dobra.GEO"));
    akce(8)->trigger();
    pump(50);
    ASSERT_TRUE(aktualniVM().Offset5.Data);
    ASSERT_EQ(SOUB_GD.CeleJmeno, QStringLiteral("dobra.GEO"));

    const int videno = int(m_.videno.size());
    zvolSoubor(cesta("zla.GEO"));
    odpovez("Konec");
    akce(8)->trigger();
    pump(50);
    ASSERT_EQ(m_.videno.size(), videno + 2) << m_.videno.join(" | ").toStdString();
    EXPECT_TRUE(m_.videno.last().contains(QStringLiteral("má jen 20 bajtů"))) << m_.videno.last().toStdString();
    EXPECT_EQ(SOUB_GD.CeleJmeno, QStringLiteral("dobra.GEO"));
    EXPECT_EQ(SOUB_GD.CeleCesta, cesta("dobra.GEO").chopped(9));
    ASSERT_EQ(aktualniVM().Offset5.N_Planes, 1);
    EXPECT_EQ(aktualniVM().Offset5.Planes[0].X2[0], 25.0f);

    TFormGeometrie* f = otevriEditor();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Editor zkoušených částí: dobra.GEO"));
}

// "Bod XYZ" keeps single-precision coordinates, as the geometry file does: a field shows
// the coordinate it stores when its entry ends (123456,789 as 123456,79, 16777217 as
// 16777216), so the point placed and the file hold what the fields showed.
TEST_F(GeometryEditor, TypedPointFieldsShowTheStoredCoordinates) {
    TFormGeometrie* f = otevriEditor();
    ASSERT_NE(f, nullptr);
    const QString soubor = cesta("bod.GEO");
    TPanelGeometrie* panel = novaRovina(f, soubor);
    const QString c = QLocale().decimalPoint();
    QStringList videno;
    m_.pak([&](QWidget* w) {
        auto* d = qobject_cast<TFormGemetrieBodRucne*>(w);
        ASSERT_NE(d, nullptr) << Modaly::popis(w).toStdString();
        // Tab moves the focus only in the active window.
        ASSERT_TRUE(gui_test::ukazAktivni(*d));
        const struct {
            QLineEdit* pole;
            const char* napsano;
        } pole[] = {{d->X1, "123456,789"}, {d->Y1, "16777217"}, {d->Z1, "-0,1"}};
        for (const auto& p : pole) {
            p.pole->setFocus();
            p.pole->selectAll();
            QTest::keyClicks(p.pole, QString::fromLatin1(p.napsano));
            QTest::keyClick(p.pole, Qt::Key_Tab);
            videno << p.pole->text();
        }
        d->OK->click();
    });
    QTest::keyClick(panel, Qt::Key_B);
    pump(50);
    EXPECT_EQ(videno, (QStringList{QStringLiteral("123456") + c + QStringLiteral("79"), QStringLiteral("16777216"),
                                   QStringLiteral("-0") + c + QStringLiteral("1")}));
    QTest::keyClick(panel, Qt::Key_Escape);
    ASSERT_EQ(PGD_Data[0].Offset1.N_Planes, 1);
    EXPECT_EQ(souradnice(PGD_Data[0].Offset1.Planes[0]),
              (std::vector<float>{123456.79f, 16777216.0f, -0.1f, 123456.79f, 16777216.0f, -0.1f}));
    f->akce(P::Ulozit)->trigger();
    pump(50);
    const VmdumpRun r = runVmdumpTool({QStringLiteral("geo"), soubor});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject rovina =
        r.json().value("Offset1").toObject().value("Planes").toArray().at(0).toObject();
    EXPECT_EQ(rovina.value("X1").toArray(), (QJsonArray{123456.79}));
    EXPECT_EQ(rovina.value("Y1").toArray(), (QJsonArray{16777216}));
    EXPECT_EQ(rovina.value("Z1").toArray(), (QJsonArray{-0.1}));
}

// "Bod XYZ" takes text by the number box's rule, also an assistive tool's set while the
// field has no focus: an exponent ("25e-1", "1e3"), a text that is no number or an emptied
// field leave the coordinate the field held, with no message; the point placed and the
// saved file hold what the fields show.
TEST_F(GeometryEditor, TypedPointFieldsTakeTextByTheNumberRule) {
    TFormGeometrie* f = otevriEditor();
    ASSERT_NE(f, nullptr);
    const QString soubor = cesta("pravidlo.GEO");
    TPanelGeometrie* panel = novaRovina(f, soubor);
    const QString c = QLocale().decimalPoint();
    QStringList videno;
    bool zustalOtevreny = false;
    m_.pak([&](QWidget* w) {
        auto* d = qobject_cast<TFormGemetrieBodRucne*>(w);
        ASSERT_NE(d, nullptr) << Modaly::popis(w).toStdString();
        QLineEdit* pole[3] = {d->X1, d->Y1, d->Z1};
        const char* drzene[3] = {"7", "-8,5", "9"};
        const char* spatne[] = {"25e-1", "1e3", "", "abc", "1;2", "1e39", "nan", "inf", "1 234"};
        for (int i = 0; i < 3; ++i) {
            gui_test::bezFokusu(pole[i], QString::fromLatin1(drzene[i]), gui_test::Zpristupneni::Nastav, d->OK);
            const QString drzeno = pole[i]->text();
            for (const char* t : spatne) {
                gui_test::bezFokusu(pole[i], QString::fromUtf8(t), gui_test::Zpristupneni::Nastav, d->OK);
                EXPECT_EQ(pole[i]->text(), drzeno) << i << " " << t;
            }
            // The minus sign U+2212 is "-".
            gui_test::bezFokusu(pole[i], QStringLiteral("\u22125"), gui_test::Zpristupneni::Nastav, d->OK);
            EXPECT_EQ(pole[i]->text(), QStringLiteral("-5")) << i;
            gui_test::bezFokusu(pole[i], QString::fromLatin1(drzene[i]), gui_test::Zpristupneni::Nastav, d->OK);
            videno << pole[i]->text();
        }
        d->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/geometry_typed_point.png"));
        // What "OK" runs; a field refused there would keep the dialog open.
        try {
            d->BodOKClick();
        } catch (const RefusedError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        zustalOtevreny = d->isVisible();
        if (zustalOtevreny) d->reject();
    });
    QTest::keyClick(panel, Qt::Key_B);
    pump(50);
    EXPECT_FALSE(zustalOtevreny);
    EXPECT_EQ(videno, (QStringList{QStringLiteral("7"), QStringLiteral("-8") + c + QStringLiteral("5"), QStringLiteral("9")}));
    QTest::keyClick(panel, Qt::Key_Escape);
    ASSERT_EQ(PGD_Data[0].Offset1.N_Planes, 1);
    EXPECT_EQ(souradnice(PGD_Data[0].Offset1.Planes[0]), (std::vector<float>{7, -8.5f, 9, 7, -8.5f, 9}));
    f->akce(P::Ulozit)->trigger();
    pump(50);
    const VmdumpRun r = runVmdumpTool({QStringLiteral("geo"), soubor});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject rovina = r.json().value("Offset1").toObject().value("Planes").toArray().at(0).toObject();
    EXPECT_EQ(rovina.value("X1").toArray(), (QJsonArray{7}));
    EXPECT_EQ(rovina.value("Y1").toArray(), (QJsonArray{-8.5}));
    EXPECT_EQ(rovina.value("Z1").toArray(), (QJsonArray{9}));
    EXPECT_EQ(rovina.value("Z2").toArray(), (QJsonArray{9}));
}

}  // namespace
