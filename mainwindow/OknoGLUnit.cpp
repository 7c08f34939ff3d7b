#include "OknoGLUnit.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QSurfaceFormat>
#include <QMainWindow>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>
#include <GL/gl.h>

#include "CasovaceUnit.h"
#include "DrawSceneUnit.h"
#include "Form1Unit.h"
#include "NavigaceUnit.h"
#include "PlochaUnit.h"
#include "RozvrzeniUnit.h"
#include "SluzbyUnit.h"
#include "TaktyUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/TypyUnit.h"
#include "model/errors.h"
#include "platform/PismoGL.h"

std::array<PostranniPanel, 9> PostranniPanely;

namespace {

uint64_t g_prekresleni = 0;
// The client area that holds the view and the side panels; it goes with its main window,
// and the next main window makes its own.
QPointer<QWidget> g_plocha;

// The container's resize requests a redraw with the window sizes computed anew.
class SledovaniVelikosti : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize) {
            if (o == g_plocha)
                chranene([] { RozmistiPanely(); });
            else if (!VM_Data.empty() && o == kontejner())
                chranene([] { VytvorCasovacGL(); });
        }
        return false;
    }
    static QWidget* kontejner() {
        const auto& K = Komponenty_Plocha;
        const size_t n = Stav_VM.Aktualni_VM;
        return n < K.PL_Panel_GL.size() ? K.PL_Panel_GL[n] : nullptr;
    }
};

void NulujOknoGL() {
    Window_Data_Rec& w = aktualniVM().Offset1;
    w.Data = true;
    for (auto& v : w.Viewport) v = {0, 0};
    w.ZoomH = 1.0f;
    w.MINX = w.MAXX = w.MINY = w.MAXY = w.MINZ = w.MAXZ = 0;
    w.Channel_Show = -1;
    w.MINAMPLITUDA = 1;
    w.Meritko_Amplitudy = 1;
    w.Co_Zobraz = 2;
    w.Zobraz_Okna = true;
    w.Zobraz_Souradnice = w.Zobraz_Data = w.Zobraz_GD = w.Zobraz_VD = false;
    VytvorTabulkyUrovni();
}

}  // namespace

// ---------------------------------------------------------------- the panel

TMujPanelGL::TMujPanelGL(QWidget* parent) : QOpenGLWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(false);
}

TMujPanelGL::~TMujPanelGL() { pismo_.uvolni(this); }

void TMujPanelGL::initializeGL() { pismo_.vytvor(this); }

namespace {
// What a drawing cut short by a failure left pushed.
void vyprazdniZasobnikyGL() {
    for (const auto& [rezim, hloubka] : {std::pair<GLenum, GLenum>{GL_TEXTURE, GL_TEXTURE_STACK_DEPTH},
                                         {GL_PROJECTION, GL_PROJECTION_STACK_DEPTH},
                                         {GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH}}) {
        glMatrixMode(rezim);
        GLint n = 1;
        glGetIntegerv(hloubka, &n);
        for (; n > 1; --n) glPopMatrix();
    }
    GLint n = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &n);
    for (; n > 0; --n) glPopAttrib();
    glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &n);
    for (; n > 0; --n) glPopClientAttrib();
}
}  // namespace

void TMujPanelGL::paintGL() {
    // Nothing may leave a paint: the paint machinery above it does not survive an
    // exception, and a dialog opened inside the paint would repaint in its middle. The
    // failure is said after the paint, once while each repaint fails alike.
    QString chyba;
    try {
        DrawScene(width(), height(), devicePixelRatioF(), pismo_.pismo());
        chybaKresleni_.clear();
        return;
    } catch (const ProgramError& e) {
        chyba = e.message();
    } catch (const std::bad_alloc&) {
        chyba = QStringLiteral("Nedostatek paměti pro zobrazení dat.");
    } catch (const std::exception& e) {
        try {
            chyba = QString::fromLocal8Bit(e.what());
        } catch (const std::bad_alloc&) {
            chyba = QStringLiteral("Nedostatek paměti pro zobrazení dat.");
        }
    }
    vyprazdniZasobnikyGL();
    if (chyba != chybaKresleni_) ukazChybuPozdeji(chyba);
    chybaKresleni_ = chyba;
}

namespace {
std::optional<Tlacitko> tlacitko(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return Tlacitko::Leve;
        case Qt::RightButton: return Tlacitko::Prave;
        case Qt::MiddleButton: return Tlacitko::Prostredni;
        default: return std::nullopt;
    }
}
int px(double v) { return int(std::floor(v)); }
}  // namespace

void TMujPanelGL::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    const auto t = tlacitko(e->button());
    if (!mysZapojena || !t) return;
    const QPointF p = e->position();
    chranene([&] { PanelGLMouseDown(*t, px(p.x()), px(p.y()), height()); });
}

void TMujPanelGL::mouseMoveEvent(QMouseEvent* e) {
    if (!mysZapojena) return;
    const QPointF p = e->position();
    chranene([&] { PanelGLMouseMove(px(p.x()), px(p.y()), height()); });
}

void TMujPanelGL::mouseReleaseEvent(QMouseEvent* e) {
    const auto t = tlacitko(e->button());
    if (!mysZapojena || !t) return;
    const QPointF p = e->position();
    chranene([&] { PanelGLMouseUp(*t, px(p.x()), px(p.y()), height()); });
}

void TMujPanelGL::keyReleaseEvent(QKeyEvent* e) {
    // One step per release: the auto-repeated releases of a held key do not count.
    if (e->isAutoRepeat()) return;
    const int vk = vkKlavesy(*e);
    if (vk == 0) return;
    chranene([vk] { KlavesaUvolnena(vk); });
}

void TMujPanelGL::wheelEvent(QWheelEvent* e) {
    const QPointF p = e->position();
    const int delta = e->angleDelta().y();
    const float x = float(px(p.x())), y = float(height() - px(p.y()));
    chranene([&] { KoleckoMysi(delta, x, y); });
    e->accept();
}

// ---------------------------------------------------------------- drawing entry

TMujPanelGL* aktualniPanelGL() {
    const auto& K = Komponenty_Plocha;
    const size_t n = Stav_VM.Aktualni_VM;
    if (n >= K.PL_PanelGL_GL.size()) return nullptr;
    return qobject_cast<TMujPanelGL*>(K.PL_PanelGL_GL[n]);
}

uint64_t pocetPrekresleni() { return g_prekresleni; }

void DrawOknoGL() {
    ++g_prekresleni;
    if (!VM_Data.empty()) {
        Window_Data_Rec& w = aktualniVM().Offset1;
        TMujPanelGL* panel = aktualniPanelGL();
        if (w.InitGL) {
            // What the original rebuilt with the context: the window sizes from the
            // container, and the mouse hooked.
            w.InitGL = false;
            QWidget* k = SledovaniVelikosti::kontejner();
            if (k) NastavViewport(w, Nastaveni.Typ_Zobrazeni, k->width(), k->height());
            w.Data = true;
            if (panel) panel->mysZapojena = true;
        }
        if (panel && panel->isVisible()) {
            // Drawn now, in one frame with whatever else of the window waits to be painted
            // (the readouts that the same input changed): a repaint() would compose the
            // window here and then once more for the update request those left queued,
            // and every composition redraws and swaps the whole window.
            panel->update();
            QCoreApplication::sendPostedEvents(panel->window(), QEvent::UpdateRequest);
        }
    }
    ZrusCasovacGL();
}

void PrepocitejVelikostBodu() {
    if (!VM_Data.empty()) {
        VM_Rec& vm = aktualniVM();
        if (vm.Offset8 && vm.Offset8->Data && vm.Offset1.Channel_Show >= 0) spoctiVelikostiBodu(vm);
    }
    ZrusCasovacVelikostBodu();
}

// ---------------------------------------------------------------- the view in the window

void VytvorPanelGL() {
    auto& K = Komponenty_Plocha;
    QMainWindow* okno = Form1;
    if (!okno || VM_Data.empty()) return;
    static SledovaniVelikosti* sledovani = new SledovaniVelikosti(qApp);
    if (!g_plocha) {
        g_plocha = new QWidget(okno);
        g_plocha->setObjectName(QStringLiteral("Plocha"));
        okno->setCentralWidget(g_plocha);
        g_plocha->installEventFilter(sledovani);
        // The right column and the tool-button bar are placed by the layout of the
        // client area, not by layouts of their own.
        for (size_t i = 0; i < 2; ++i)
            if (QWidget* p = K.PL_Panel_NeGL_HL[i]) {
                p->setParent(g_plocha);
                delete p->layout();
            }
    }
    const size_t n = Stav_VM.Aktualni_VM;
    K.PL_Panel_GL.resize(std::max<size_t>(Stav_VM.Pocet_VM, n + 1), nullptr);
    K.PL_PanelGL_GL.resize(K.PL_Panel_GL.size(), nullptr);
    auto* kontejner = new QWidget(g_plocha);
    kontejner->setObjectName(QStringLiteral("paOknoGL%1").arg(n));
    kontejner->setProperty("Tag", int(n));
    kontejner->setEnabled(false);
    kontejner->hide();
    auto* l = new QVBoxLayout(kontejner);
    l->setContentsMargins(0, 0, 0, 0);
    auto* panel = new TMujPanelGL(kontejner);
    panel->setObjectName(QStringLiteral("frmOknoGL%1").arg(n));
    // The view shows no caption of its own; assistive tools need a name for it.
    panel->setAccessibleName(QStringLiteral("Zobrazení dat"));
    l->addWidget(panel);
    kontejner->installEventFilter(sledovani);
    K.PL_Panel_GL[n] = kontejner;
    K.PL_PanelGL_GL[n] = panel;

    auto& H = K.Obsluha;
    for (int c = 21; c <= 29; ++c) H[size_t(c)] = [c](QObject*) { PrepniPanelClick(c); };
    H[37] = [](QObject*) { Zoom100Click(); };
    H[38] = [](QObject*) { ZacatekSkenuClick(); };

    NulujOknoGL();
    VytvorCasovacGL();
}

void ZobrazPanelGL() {
    if (QWidget* k = SledovaniVelikosti::kontejner()) {
        k->setEnabled(true);
        k->show();
    }
}

void ObnovPanely() {
    for (size_t i = 0; i < 9; ++i) {
        if (Nastaveni.Panely[9 + i]) {
            if (PostranniPanely[i].zobraz)
                PostranniPanely[i].zobraz();
            else {
                Nastaveni.Panely[9 + i] = true;
                zaskrtni(int(21 + i), true);
            }
        } else {
            zaskrtni(int(21 + i), false);
        }
    }
    RozmistiPanely();
}

void PrepniPanelClick(int prikaz) {
    if (prikaz < 21 || prikaz > 29) return;
    const size_t i = size_t(prikaz - 21);
    if (Nastaveni.Panely[9 + i]) {
        if (PostranniPanely[i].zrus)
            PostranniPanely[i].zrus();
        else {
            Nastaveni.Panely[9 + i] = false;
            zaskrtni(prikaz, false);
        }
    } else {
        if (PostranniPanely[i].vytvor) PostranniPanely[i].vytvor();
        if (PostranniPanely[i].zobraz)
            PostranniPanely[i].zobraz();
        else {
            Nastaveni.Panely[9 + i] = true;
            zaskrtni(prikaz, true);
        }
    }
    RozmistiPanely();
}

void RozmistiPanely() {
    auto& K = Komponenty_Plocha;
    if (!g_plocha) return;
    // Positions inside the client area: the dock and the status row lie outside it.
    const int cw = g_plocha->width(), ch = g_plocha->height();
    const RozlozeniPlochy r = spoctiRozlozeni(cw + 8, ch + 28, -1, 0, Nastaveni.Panely);
    QWidget* L = K.PL_Panel_NeGL_HL[0];
    QWidget* T = K.PL_Panel_NeGL_HL[1];
    QWidget* P = K.PL_PControl_NeGL_HL;
    for (QWidget* w : {L, T, P})
        if (w) w->setEnabled(false), w->hide();
    for (auto* b : K.PL_Button_NeGL_HL_TMS)
        if (b) b->hide();
    if (L && r.sloupec) {
        L->setGeometry(r.L);
        L->setEnabled(true);
        L->show();
        if (P && r.stranky) {
            P->setGeometry(r.P);
            P->setEnabled(true);
            P->show();
        }
        if (QWidget* a = K.PL_Panel_NeGL[0]; a && r.amplituda) a->setGeometry(r.A);
        if (QWidget* i = K.PL_Panel_NeGL[1]; i && r.informace) i->setGeometry(r.I);
    }
    if (T && r.lista) {
        T->setGeometry(r.T);
        T->setEnabled(true);
        T->show();
        for (size_t i = 0; i < 5; ++i)
            if (auto* b = K.PL_Button_NeGL_HL_TMS[i]; b && r.tlacitko[i]) {
                b->setGeometry(r.tlacitka[i]);
                b->show();
            }
    }
    if (QWidget* k = SledovaniVelikosti::kontejner()) k->setGeometry(r.kontejner);
}

void UvolniGL() {
    // A fly-to still running in a nested event loop ends after its current step.
    Stav_VM.Prelet = false;
    uvolniCasovace();
    for (QWidget* w : Komponenty_Plocha.PL_PanelGL_GL)
        if (auto* p = qobject_cast<TMujPanelGL*>(w)) p->uvolniPismo();
}

void Zoom100Click() {
    if (VM_Data.empty() || !zoom100(aktualniVM(), Nastaveni.Typ_Zobrazeni)) return;
    if (SluzbyNastroju.ZobrazZoom) SluzbyNastroju.ZobrazZoom();
    PrepocitejVelikostBodu();
    DrawOknoGL();
}

void ZacatekSkenuClick() {
    if (VM_Data.empty() || !zacatekSkenu(aktualniVM(), Nastaveni.Typ_Zobrazeni)) return;
    if (SluzbyNastroju.ZobrazZoom) SluzbyNastroju.ZobrazZoom();
    PrepocitejVelikostBodu();
    DrawOknoGL();
}

void PripojPohled() {
    // Entries set already (by a test) stay.
    if (!Sluzby.VytvorPanelGL) Sluzby.VytvorPanelGL = [] { VytvorPanelGL(); };
    if (!Sluzby.ZobrazPanelGL) Sluzby.ZobrazPanelGL = [] { ZobrazPanelGL(); };
    if (!Sluzby.ObnovPanely) Sluzby.ObnovPanely = [] { ObnovPanely(); };
    if (!Sluzby.RozmistiPanely) Sluzby.RozmistiPanely = [] { RozmistiPanely(); };
    if (!Sluzby.UvolniGL) Sluzby.UvolniGL = [] { UvolniGL(); };
    if (!Sluzby.VytvorCasovacGL) Sluzby.VytvorCasovacGL = [] { VytvorCasovacGL(); };
    if (!Sluzby.DrawOknoGL) Sluzby.DrawOknoGL = [] { DrawOknoGL(); };
    if (!Sluzby.PrepocitejVelikostBodu) Sluzby.PrepocitejVelikostBodu = [] { PrepocitejVelikostBodu(); };
    // The zoom readout of the "Souřadnice" toolbar follows every zoom step.
    if (!SluzbyNastroju.ZobrazZoom)
        SluzbyNastroju.ZobrazZoom = [] {
            if (!VM_Data.empty()) NastavZoomPanel(true, aktualniVM().Offset1.ZoomH);
        };
}

void nastavFormatGL() {
    QSurfaceFormat fmt;
    fmt.setVersion(2, 1);
    fmt.setDepthBufferSize(24);
    fmt.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    QSurfaceFormat::setDefaultFormat(fmt);
}
