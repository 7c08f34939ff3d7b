#include "OtevreniUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QToolBar>
#include <QThread>
#include <QWidget>
#include <cstdio>

#include "Form1Unit.h"
#include "JeFormUnit.h"
#include "PlochaUnit.h"
#include "SluzbyUnit.h"
#include "TaktyUnit.h"
#include "UlozeniVMForm.h"
#include "VyberPDForm.h"
#include "ZobrazUnit.h"
#include "model/CteGDUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteMP1Unit.h"
#include "model/CteMP2Unit.h"
#include "model/CtePD2XmlUnit.h"
#include "model/CtePDUnit.h"
#include "model/CteVMSouborUnit.h"
#include "model/CteVMUnit.h"
#include "model/JeSouborMP.h"
#include "model/KonecUnit.h"
#include "model/OtevritSouborUnit.h"
#include "model/PocitejThread.h"
#include "model/SouboryUnit.h"
#include "model/TypyUnit.h"
#include "model/errors.h"
#include "model/restore_guard.h"
#include "model/ui_callbacks.h"
#include "platform/Nahrady.h"

namespace {

bool g_otevira = false;
bool g_ceka = false;

// Marks an open under way for as long as it lasts.
struct Zaneprazdneni {
    bool& f;
    bool puvodni;
    explicit Zaneprazdneni(bool& flag) : f(flag), puvodni(flag) { f = true; }
    ~Zaneprazdneni() { f = puvodni; }
};

// A redraw that never comes must not hold the program for ever.
constexpr int kMaxCekaniMs = 5000;

void prevezmiObec(QString& cesta, QString& pripona, QString& jmeno) {
    cesta = SPUB_OBEC.CeleCesta;
    pripona = SPUB_OBEC.CelePripona;
    jmeno = SPUB_OBEC.CeleJmeno;
}

// A failed open leaves a closed, clean data set and says what went wrong.
void neuspech(const QString& text) {
    ZavritMPVM();
    HlasChybu(text);
}

// The tests that can refuse the chosen file before anything of the open data set
// changes: what it is, its kind mark, its size and its header. A refused file is
// reported and the open data set, with its corrections and the shown takt, stays as it
// was; what can only fail during the import still ends with the data set closed.
bool prijmiSoubor(DruhPripony druh) {
    const QString cesta = spojCestu(SPUB_OBEC.CeleCesta, SPUB_OBEC.CeleJmeno);
    if (druh == DruhPripony::Sken) {
        // The kind of the open scan stays until that scan is closed.
        const uint16_t verze = SOUB_MP.MP_Version;
        const bool jeMP = JeSouborMP();
        const uint16_t novaVerze = SOUB_MP.MP_Version;
        SOUB_MP.MP_Version = verze;
        if (!jeMP) {
            HlasChybu(zpravaNeotevrenehoSouboru(QStringLiteral("Chyba při otvírání souboru dat - MP"), cesta));
            return false;
        }
        if (novaVerze == 1) {
            proverMP1(cesta);
        } else if (!proverMP2(cesta)) {
            HlasChybu(QStringLiteral("Soubor neobsahuje žádná data"));
            return false;
        }
        return true;
    }
    if (!jeBeznySoubor(cesta) || !JeSouborVM()) {
        HlasChybu(zpravaNeotevrenehoSouboru(QStringLiteral("Chyba při otvírání souboru dat - VM"), cesta));
        return false;
    }
    const HlavickaVM h = proverVM(cesta, kMaxTaktu);
    if (h.takty > kMaxTaktu) {
        HlasChybu(QStringLiteral("Soubor pro vidometr %1 udává %2 taktů, program jich zpracuje nejvýše %3.")
                      .arg(SPUB_OBEC.CeleJmeno)
                      .arg(h.takty)
                      .arg(kMaxTaktu));
        return false;
    }
    if (!h.data) {
        HlasChybu(QStringLiteral("Soubor neobsahuje žádná data"));
        return false;
    }
    return true;
}

void otevriSken() {
    if (!JeSouborMP()) {
        HlasChybu(zpravaNeotevrenehoSouboru(QStringLiteral("Chyba při otvírání souboru dat - MP"),
                                            spojCestu(SPUB_OBEC.CeleCesta, SPUB_OBEC.CeleJmeno)));
        return;
    }
    prevezmiObec(SOUB_MP.CeleCesta, SOUB_MP.CelePripona, SOUB_MP.CeleJmeno);
    NastavSkenZeJmena(SOUB_MP.CeleJmeno);
    CekejNaPrekresleni();
    // Every step that handles events (the wait, the import's splash, each question) may
    // have let the end begin: the open goes no further then.
    if (KonecZacal()) return;
    if (SOUB_MP.MP_Version == 1)
        NactiMP1();
    else
        NactiMP2();
    if (KonecZacal()) return;
    const VM_Rec& vm = aktualniVM();
    // A scan without a single recorded peak has nothing to show or recompute.
    if (!drziData(vm) || !maTaktSDaty(vm)) {
        neuspech(QStringLiteral("Soubor neobsahuje žádná data"));
        return;
    }
    NastavPoNacteni();
    // A file cut inside a line keeps what was read; the user learns it over the updated
    // window, before choosing the PD file.
    if (const QString varovani = varovaniPoImportuMP(); !varovani.isEmpty()) {
        CekejNaPrekresleni();
        if (KonecZacal()) return;
        ui().message(MessageKind::Warning, QString(), varovani);
        if (KonecZacal()) return;
    }

    SPUB_OBEC.CeleCesta = SOUB_MP.CeleCesta;
    SPUB_OBEC.CelePripona.clear();
    SPUB_OBEC.CeleJmeno = ocekavaneJmenoPD(SPUB_PROG.CeleSken, SPUB_PROG.CeleOrientace);
    SPUB_OBEC.CeleSken = ocekavanySkenPD(SPUB_PROG.CeleSken, SPUB_PROG.CeleOrientace);
    OtevritPD();
    vyprazdniObec();
    if (KonecZacal()) return;

    Stav_VM.Pocitej_Polohy = true;
    Stav_VM.Pocitej_Amplitudy = true;
    Stav_VM.Pocitej_Body = true;
    Stav_VM.Pocitej_Oblasti = true;
    SpustPocitejData(true, 0, true);
}

void otevriVM() {
    // A pipe or device would hold the open; it counts as a file that cannot be opened.
    if (!jeBeznySoubor(spojCestu(SPUB_OBEC.CeleCesta, SPUB_OBEC.CeleJmeno)) || !JeSouborVM()) {
        HlasChybu(zpravaNeotevrenehoSouboru(QStringLiteral("Chyba při otvírání souboru dat - VM"),
                                            spojCestu(SPUB_OBEC.CeleCesta, SPUB_OBEC.CeleJmeno)));
        return;
    }
    prevezmiObec(SOUB_VM.CeleCesta, SOUB_VM.CelePripona, SOUB_VM.CeleJmeno);
    NastavSkenZeJmena(SOUB_VM.CeleJmeno);
    CteVMHlavicku();
    if (KonecZacal()) return;
    const int32_t takty = aktualniVM().Offset4.VM_Num_Channels;
    if (takty > kMaxTaktu) {
        neuspech(QStringLiteral("Soubor pro vidometr %1 udává %2 taktů, program jich zpracuje nejvýše %3.")
                     .arg(SOUB_VM.CeleJmeno)
                     .arg(takty)
                     .arg(kMaxTaktu));
        return;
    }
    CteVMPulseEcho();
    if (KonecZacal()) return;
    if (!drziData(aktualniVM())) {
        neuspech(QStringLiteral("Soubor neobsahuje žádná data"));
        return;
    }
    NastavPoNacteni();
}

}  // namespace

bool SouboroveCestyZaneprazdneny() { return g_otevira || g_ceka || Stav_VM.Prelet; }

void CekejNaPrekresleni() {
    // An end begun is not waited on: the view it would wait for is going and never draws
    // again. The same when it begins during the wait.
    if (KonecZacal()) return;
    Zaneprazdneni z(g_ceka);
    const auto& nahrada = nahrady().hodinyPrekresleni;
    QElapsedTimer t;
    t.start();
    const auto ted = [&] { return nahrada ? nahrada() : t.elapsed(); };
    const qint64 od = ted();
    while (Stav_VM.Obnovit && !KonecZacal() && ted() - od < kMaxCekaniMs) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        if (Stav_VM.Obnovit && !KonecZacal()) QThread::msleep(2);
    }
}

void HlasChybu(const QString& text) {
    // Once the end has begun nobody answers a dialog: the error output takes it, as the
    // end's own failures go there.
    if (KonecZacal()) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        std::fflush(stderr);
        return;
    }
    CekejNaPrekresleni();
    ukazChybu(text);
}

void OtevritMPVM() {
    if (g_otevira || VM_Data.empty() || KonecZacal()) return;
    Zaneprazdneni z(g_otevira);
    const DruhPripony druh = druhPripony(SPUB_OBEC.CelePripona);
    if (druh == DruhPripony::Nepripustna) {
        HlasChybu(QStringLiteral("Nesprávný typ souboru. Otevřete soubor dat s příponou .scn nebo .drw"));
        return;
    }
    bool prijat = false;
    try {
        prijat = prijmiSoubor(druh);
    } catch (const ProgramError& e) {
        HlasChybu(e.message());
    } catch (const std::bad_alloc&) {
        HlasChybu(QStringLiteral("Nedostatek paměti pro načtení souboru."));
    } catch (const std::exception& e) {
        HlasChybu(QStringLiteral("Soubor se nepodařilo načíst: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    if (!prijat || KonecZacal()) return;
    ZavritMPVM();
    try {
        if (druh == DruhPripony::Sken)
            otevriSken();
        else
            otevriVM();
    } catch (const ProgramError& e) {
        vyprazdniObec();
        neuspech(e.message());
    } catch (const std::bad_alloc&) {
        vyprazdniObec();
        neuspech(QStringLiteral("Nedostatek paměti pro načtení souboru."));
    } catch (const std::exception& e) {
        vyprazdniObec();
        neuspech(QStringLiteral("Soubor se nepodařilo načíst: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

void SloucitPD() {
    if (SOUB_PD.PD_Version == 1) {
        NactiPD1();
        ObnovTakty();
    } else if (SOUB_PD.PD_Version == 2) {
        NactiPD2();
        ObnovTakty();
    }
}

void OtevritPD() {
    if (VM_Data.empty() || !drziData(aktualniVM())) return;
    // A refused parameter file never becomes the data set's one.
    RestoreOnFailure predtim(SOUB_PD);
    ZobrazVyberPD();
    // The choice closed by the end: nothing of it is read, the data set's file stays.
    if (KonecZacal()) {
        vyprazdniObec();
        return;
    }
    SloucitPD();
    predtim.keep();
    vyprazdniObec();
}

void OtevritGD() {
    struct VyprazdniNaKonci {
        ~VyprazdniNaKonci() { vyprazdniObec(); }
    } konec;
    if (VM_Data.empty()) return;
    const VM_Rec& vm = aktualniVM();
    if (!vm.Offset8 || !vm.Offset8->Data) return;
    if (!jeBeznySoubor(spojCestu(SPUB_OBEC.CeleCesta, SPUB_OBEC.CeleJmeno)) || !JeSouborGD()) {
        HlasChybu(QStringLiteral("Chyba při otvírání souboru dat - GD"));
        return;
    }
    // The main window's geometry file is the last one shown; a refused file must not
    // take its name (the geometry editor's caption names it too).
    RestoreOnFailure puvodni(SOUB_GD);
    prevezmiObec(SOUB_GD.CeleCesta, SOUB_GD.CelePripona, SOUB_GD.CeleJmeno);
    try {
        NactiGD();
    } catch (const ProgramError& e) {
        // The geometry reader changes nothing when it refuses a file.
        puvodni.restore();
        HlasChybu(e.message());
        return;
    }
    puvodni.keep();
}

void ZavritMPVM() {
    auto& K = Komponenty_Plocha;
    ZavritDataModel();
    if (Form1) Form1->setWindowTitle(QStringLiteral("ZEPT 3.1"));
    for (int n = 1; n <= 10; ++n) povol(n, false);
    povol(13, false);
    zaskrtni(13, false);
    if (QToolBar* t = K.PL_TOOB[2]) {
        t->setEnabled(false);
        t->setVisible(false);
    }
    if (K.PL_SUBMENU[3]) K.PL_SUBMENU[3]->setEnabled(false);
    if (K.PL_SUBMENU[prikazy::kPodmenuTakty]) K.PL_SUBMENU[prikazy::kPodmenuTakty]->setEnabled(false);
    ZrusPolozkyTaktu();
    for (int n = 32; n <= 38; ++n) povol(n, false);
    for (int n = 60; n <= 71; ++n) povol(n, false);
    NastavZoomPanel(false);

    if (::Nastaveni.Panely[10] && PanelyTaktu.Informace) {
        std::array<QString, 10> info;
        for (size_t i = 0; i < info.size(); ++i) info[i] = QStringLiteral("--");
        info[0] = info[1] = info[5] = QStringLiteral("---");
        PanelyTaktu.Informace(info);
    }
    if (PanelyTaktu.Nastroje) PanelyTaktu.Nastroje(false, -1);
    if (PanelyTaktu.PoZavreni) PanelyTaktu.PoZavreni();

    if (JeForm[JeFormOkno::TFormDAC])
        if (QWidget* dac = posledniOkno(Okno::DAC)) dac->close();
    zavolej(Sluzby.VytvorCasovacGL);
    if (!K.PL_PanelGL_GL.empty() && K.PL_PanelGL_GL.front()) K.PL_PanelGL_GL.front()->setFocus(Qt::OtherFocusReason);
}

void PripojOtevirani() {
    static HlaseniOkna hlaseni;
    static FrontaDispatcher dispatcher;
    setPocitejReports(&hlaseni);
    setPocitejDispatcher(&dispatcher);
    registrujVyberPD();
    registrujUlozeniVM();
    Sluzby.OtevriSoubor = [] { OtevritMPVM(); };
    Sluzby.OtevriGeometrii = [] { OtevritGD(); };
    Sluzby.ZavriSoubor = [] {
        if (!SouboroveCestyZaneprazdneny()) ZavritMPVM();
    };
    Sluzby.SloucitPD = [] { SloucitPD(); };
    Sluzby.SpustPocitejData = [](bool vse, int takt, bool pocatek) { SpustPocitejData(vse, takt, pocatek); };
    Sluzby.ZapisujVM = [] { OznamNelzeUlozitVM(); };
}
