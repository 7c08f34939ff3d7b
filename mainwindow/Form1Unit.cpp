#include "Form1Unit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "JeFormUnit.h"
#include "NabidkyUnit.h"
#include "OtevreniUnit.h"
#include "OknoGLUnit.h"
#include "PlochaUnit.h"
#include "SluzbyUnit.h"
#include "ZobrazUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/InicializaceUnit.h"
#include "model/FreeAZamerUnit.h"
#include "model/KonecUnit.h"
#include "model/PocitejThread.h"
#include "model/SouboryUnit.h"
#include "model/TypyUnit.h"
#include "model/errors.h"
#include "model/restore_guard.h"
#include "model/ui_callbacks.h"
#include "platform/CloseQuery.h"
#include "platform/FileDialog.h"

TForm1* Form1 = nullptr;

namespace {

void naChybovyVystup(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

// The messages of an end nobody answers: on the error output; a question gets "Ne",
// which keeps what it asks about.
class BezDialogu : public UiCallbacks {
public:
    BezDialogu() : predtim_(&ui()) { setUi(this); }
    ~BezDialogu() override { setUi(predtim_); }
    BezDialogu(const BezDialogu&) = delete;
    BezDialogu& operator=(const BezDialogu&) = delete;
    void message(MessageKind, const QString& caption, const QString& text) override {
        naChybovyVystup(caption.isEmpty() ? text : caption + QStringLiteral(": ") + text);
    }
    bool question(const QString& caption, const QString& text) override {
        message(MessageKind::Information, caption, text + QStringLiteral(" Ne"));
        return false;
    }

private:
    UiCallbacks* predtim_;
};

QFileDialog* vytvorDialog(QWidget* parent, QFileDialog::AcceptMode mode, const char* name) {
    auto* d = new QFileDialog(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setAcceptMode(mode);
    d->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Our own dialog, the same on every desktop and drivable in tests.
    prepareFileDialog(d);
    // Starts in the program folder and then remembers the folder last used.
    d->setDirectory(QDir::current());
    return d;
}

// Empties SPUB_OBEC when the command ends, on every road.
struct VyprazdniObecNaKonci {
    ~VyprazdniObecNaKonci() { vyprazdniObec(); }
};

// Runs an open dialog with its filter (a fresh one each time, in the folder its kept
// dialog `vzor` remembers); the view repaints afterwards whatever the answer.
bool spustDialog(QFileDialog* vzor, const QString& filtr) {
    const QString jmeno = runFreshFileDialog(vzor, filtrDialogu(filtr));
    // The dialog closed by the end: no file is opened and the view that is going is not
    // asked to redraw.
    if (KonecZacal()) return false;
    zavolej(Sluzby.VytvorCasovacGL);
    if (!jmeno.isEmpty()) rozdelJmeno(jmeno);
    return !jmeno.isEmpty();
}

// Until the view of its own exists, the container and the view panel are plain widgets
// in their places; the client area is the view beside the right-side panels.
void vytvorZastupnyPanelGL(TForm1* okno) {
    auto& K = Komponenty_Plocha;
    auto* plocha = new QWidget(okno);
    plocha->setObjectName(QStringLiteral("Plocha"));
    auto* h = new QHBoxLayout(plocha);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    auto* kontejner = new QWidget(plocha);
    kontejner->setObjectName(QStringLiteral("PL_Panel_GL"));
    auto* v = new QVBoxLayout(kontejner);
    v->setContentsMargins(0, 0, 0, 0);
    auto* pohled = new QWidget(kontejner);
    pohled->setObjectName(QStringLiteral("TMujPanelGL"));
    pohled->setFocusPolicy(Qt::StrongFocus);
    pohled->setAutoFillBackground(true);
    QPalette pal = pohled->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pohled->setPalette(pal);
    v->addWidget(pohled);
    K.PL_Panel_GL.push_back(kontejner);
    K.PL_PanelGL_GL.push_back(pohled);

    auto* prava = new QWidget(plocha);
    prava->setObjectName(QStringLiteral("PravaStrana"));
    prava->setFixedWidth(260);
    auto* pv = new QVBoxLayout(prava);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->setSpacing(0);
    K.PL_Panel_NeGL_HL[1]->setParent(prava);
    K.PL_Panel_NeGL_HL[0]->setParent(prava);
    pv->addWidget(K.PL_Panel_NeGL_HL[1]);
    pv->addWidget(K.PL_Panel_NeGL_HL[0], 1);
    h->addWidget(kontejner, 1);
    h->addWidget(prava);
    okno->setCentralWidget(plocha);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    resize(587, 753);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    setDockNestingEnabled(false);
    Open_MP_VM = vytvorDialog(this, QFileDialog::AcceptOpen, "Open_MP_VM");
    Open_PD = vytvorDialog(this, QFileDialog::AcceptOpen, "Open_PD");
    Open_GD = vytvorDialog(this, QFileDialog::AcceptOpen, "Open_GD");
    Open_VD = vytvorDialog(this, QFileDialog::AcceptOpen, "Open_VD");
    Save_MP = vytvorDialog(this, QFileDialog::AcceptSave, "Save_MP");
    Form1 = this;
    JeForm[JeFormOkno::TForm1] = true;
    // A new main window is a new run: nothing of an earlier window's end holds for it.
    ZrusKonec();
}

TForm1::~TForm1() {
    if (Form1 == this) {
        Form1 = nullptr;
        // The frame's commands, panels and icons go with this window: nothing may reach
        // them through the frame's record afterwards, and its icons must not outlive the
        // application object as the record does.
        Komponenty_Plocha = Komponenty_Plocha_Rec{};
    }
}

void TForm1::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (shown_) return;
    shown_ = true;
    chranene([this] { FormShow(); });
}

void TForm1::FormShow() {
    QScreen* scr = screen();
    // The screen's size first, so that a desktop without a window manager (which does
    // not maximise) shows the whole window too.
    if (scr) setGeometry(scr->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    setWindowTitle(QStringLiteral("ZEPT 3.1"));
    const QSize s = scr ? scr->size() : QSize(1920, 1080);
    // The program folder is the working directory. A second instance in this folder must
    // not undo what the first one confirms meanwhile: it never writes its files, and says so
    // once the window stands. Known before the files are read: an end while a message about
    // one of them is up must not write them either.
    const bool vlastniSlozka = zamkniSlozkuProgramu(QDir::currentPath());
    InicializujProgram(QDir::currentPath(), static_cast<uint16_t>(s.width()), static_cast<uint16_t>(s.height()));
    // Ended by a signal while a start-up message was up: nothing more is built.
    if (closed_) return;
    VytvorPlochu(this);
    VytvorNabidky(this);
    PripojPohled();
    PripojOtevirani();
    for (const auto& f : Sluzby.PoVytvoreniPlochy) zavolej(f);
    if (Sluzby.VytvorPanelGL)
        Sluzby.VytvorPanelGL();
    else
        vytvorZastupnyPanelGL(this);
    zavolej(Sluzby.VytvorInfoPanely);
    zavolej(Sluzby.VytvorPanelyNastroju);
    NastavListy(this);
    NastavStavovyRadek();
    NastavPocatecniStav();
    zavolej(Sluzby.ZobrazPanelGL);
    zavolej(Sluzby.ObnovPanely);
    if (!Komponenty_Plocha.PL_PanelGL_GL.empty() && Komponenty_Plocha.PL_PanelGL_GL.front())
        Komponenty_Plocha.PL_PanelGL_GL.front()->setFocus(Qt::OtherFocusReason);
    if (!vlastniSlozka && !closed_) ui().message(MessageKind::Warning, QString(), zpravaNeukladaniNastaveni(false));
    // Files of the folder that another user owns: said once, here, not at each save.
    if (vlastniSlozka && !closed_) ohlasCiziSouboryJednou();
}

void TForm1::closeEvent(QCloseEvent* e) {
    // Open data sets are not asked about. The other windows of the program close first,
    // each through its own close and its own question about unsaved work: one that is
    // kept open keeps this window and the program running.
    e->ignore();
    if (!closed_) {
        if (zavira_) return;  // a question of the closing is still up
        bool ostatniZavrena = false;
        zavira_ = true;
        chranene([&] { ostatniZavrena = closeWindows(shownWindows(this)); });
        zavira_ = false;
        // Ended meanwhile without questions (a signal while a question was up).
        if (closed_) {
            e->accept();
            return;
        }
        if (!ostatniZavrena) return;
        closed_ = true;
        ZacniKonec();
        FormClose();
        emit zavreno();
    }
    e->accept();
}

void TForm1::ukonciBezOtazek() {
    if (closed_) return;
    closed_ = true;
    // What waits in a question below this call (an open, above all) goes no further once
    // its question returns, and nothing starts meanwhile.
    ZacniKonec();
    // Nobody waits for an answer at this end (a shutdown kills a process that waits):
    // what fails is said on the error output, and a settings file another program changed
    // is kept without a question.
    bezDialogu_ = true;
    BezDialogu naVystup;
    proved([this] { closeWindows(shownWindows(this), false); });
    FormClose(false);
    emit zavreno();
    // Hidden as a closed main window is, before its views go.
    close();
}

void TForm1::proved(const std::function<void()>& f) {
    if (!bezDialogu_) {
        chranene(f);
        return;
    }
    try {
        f();
    } catch (const ProgramError& e) {
        naChybovyVystup(e.message());
    } catch (const std::bad_alloc&) {
        naChybovyVystup(QStringLiteral("Nedostatek paměti pro dokončení operace."));
    } catch (const std::exception& e) {
        naChybovyVystup(QString::fromLocal8Bit(e.what()));
    }
}

void TForm1::ulozNastaveni(bool sOtazkami) {
    try {
        ZapisujNastaveni(sOtazkami);
    } catch (const ProgramError& e) {
        const QString text = QStringLiteral("Nastavení programu se nepodařilo uložit.\n") + e.message();
        if (bezDialogu_)
            naChybovyVystup(text);
        else
            ui().message(MessageKind::Warning, QString(), text);
    }
}

bool TForm1::priKonciSezeni(bool smiSePtat) {
    if (closed_) return true;
    bool dal = true;
    if (smiSePtat) chranene([&] { dal = askCloseQueries(shownWindows(this)); });
    if (!dal) return false;
    // Stored now: the session may end the process without another word.
    const bool predtim = bezDialogu_;
    bezDialogu_ = !smiSePtat;
    ulozNastaveni(smiSePtat);
    bezDialogu_ = predtim;
    return true;
}

void TForm1::FormClose(bool sOtazkami) {
    // The recomputation works on the data set and reports to this window: it ends first.
    ZastavPocitejData();
    ZastavFreeAZamer();
    proved([] { zavolej(Sluzby.UvolniGL); });
    ulozNastaveni(sOtazkami);
    // The next instance started in this folder writes the settings.
    uvolniSlozkuProgramu();
    JeForm[JeFormOkno::TForm1] = false;
}

// ------------------------------------------------------------------ file commands

QStringList filtrDialogu(const QString& filtr) {
    const QStringList casti = filtr.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < casti.size(); i += 2) {
        QString vzor = casti[i + 1];
        // "*.*" means every file, with or without a dot.
        vzor.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        QString text = casti[i];
        const int z = text.lastIndexOf(QLatin1Char('('));
        if (z > 0) text = text.left(z).trimmed();
        out << text + QStringLiteral(" (") + vzor.replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

void rozdelJmeno(const QString& cesta) {
    const QFileInfo fi(cesta);
    QString slozka = QDir::toNativeSeparators(realFolder(cesta));
    if (!slozka.endsWith(QDir::separator())) slozka += QDir::separator();
    SPUB_OBEC.CeleCesta = slozka;
    SPUB_OBEC.CeleJmeno = fi.fileName();
    const QString pripona = fi.suffix();
    SPUB_OBEC.CelePripona = pripona.isEmpty() ? QString() : QLatin1Char('.') + pripona;
    SPUB_OBEC.CeleSken.clear();
}

void vyprazdniObec() {
    SPUB_OBEC.CeleCesta.clear();
    SPUB_OBEC.CelePripona.clear();
    SPUB_OBEC.CeleJmeno.clear();
    SPUB_OBEC.CeleSken.clear();
}

void OtevritMPVMClick() {
    if (!Form1 || SouboroveCestyZaneprazdneny()) return;
    VyprazdniObecNaKonci konec;
    // Linux file names keep their case: both spellings the open routine accepts are listed.
    if (spustDialog(Form1->Open_MP_VM, QStringLiteral("Soubor dat (*.SCN)|*.SCN;*.scn|Soubor pro vidometr (*.DRW)|"
                                                      "*.DRW;*.drw|Všechny soubory (*.*)|*.*")))
        zavolej(Sluzby.OtevriSoubor);
}

void OtevritGDClick() {
    if (!Form1 || VM_Data.empty() || SouboroveCestyZaneprazdneny()) return;
    VyprazdniObecNaKonci konec;
    if (spustDialog(Form1->Open_GD,
                    QStringLiteral("Soubor geometrie (*.GEO)|*.GEO;*.geo|Všechny soubory (*.*)|*.*"))) {
        zavolej(Sluzby.OtevriGeometrii);
        zavolej(Sluzby.PrepocitejVelikostBodu);
        zavolej(Sluzby.DrawOknoGL);
    }
}

void OtevritVDClick() {
    if (!Form1 || VM_Data.empty() || SouboroveCestyZaneprazdneny()) return;
    VyprazdniObecNaKonci konec;
    if (spustDialog(Form1->Open_VD,
                    QStringLiteral("Soubor výsledků zaměřování (*.OTP)|*.OTP|Všechny soubory (*.*)|*.*"))) {
        ZobrazOtevreniVD();
        zavolej(Sluzby.PrepocitejVelikostBodu);
        zavolej(Sluzby.DrawOknoGL);
    }
}

void OtevritPDClick() {
    if (SouboroveCestyZaneprazdneny()) return;
    VyprazdniObecNaKonci konec;
    const bool maData = !VM_Data.empty() && aktualniVM().Offset1.Data && aktualniVM().Offset4.Data &&
                        aktualniVM().Offset8 && aktualniVM().Offset8->Data;
    if (!maData) {
        zavolej(Sluzby.VytvorCasovacGL);
        return;
    }
    vyprazdniObec();
    SPUB_OBEC.CeleCesta = SOUB_MP.CeleCesta;
    // A refused file leaves the data set and the name of its parameter file as they were.
    RestoreOnFailure predtim(SOUB_PD);
    ZobrazVyberPD();
    // The choice closed by the end: nothing of it is read and nothing recomputed.
    if (KonecZacal()) return;
    // The kind the choice left: 1 binary, 2 XML, 0 none.
    if (SOUB_PD.PD_Version == 1 || SOUB_PD.PD_Version == 2) zavolej(Sluzby.SloucitPD);
    predtim.keep();
    vyprazdniObec();
    Stav_VM.Pocitej_Polohy = true;
    Stav_VM.Pocitej_Amplitudy = true;
    Stav_VM.Pocitej_Body = true;
    Stav_VM.Pocitej_Oblasti = true;
    if (Sluzby.SpustPocitejData) Sluzby.SpustPocitejData(true, 0, true);
    zavolej(Sluzby.PrepocitejVelikostBodu);
    zavolej(Sluzby.DrawOknoGL);
}

void UlozitVMClick() {
    VyprazdniObecNaKonci konec;
    const bool zeSouboruVM = !SOUB_VM.CeleJmeno.isEmpty() && !VM_Data.empty() && aktualniVM().Offset0.Type_File != 1;
    if (zeSouboruVM)
        zavolej(Sluzby.ZapisujVM);
    else
        UlozitJakoVMClick();
}

void UlozitJakoVMClick() {
    VyprazdniObecNaKonci konec;
    ZobrazUlozeniVM();
}

void Konec() {
    if (Form1) Form1->close();
}
