/*
 * Keeps the takt menu, the takt toolbar, the enabled commands and the side panels in step with the
 * loaded data set. NastavPoNacteni builds one menu and one toolbar action per takt; a click on
 * either reaches VyberTaktClick, which stores the choice in Channel_Show and hands over to
 * taktSDaty or taktBezDat. The two action lists in Komponenty_Plocha run in parallel, and the
 * position in them is the takt index. HlaseniOkna locks takts and commands while a recomputation
 * runs, and feeds a finished takt back through the same click handler if it is the one on show.
 */
#include "TaktyUnit.h"

#include <cmath>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "Form1Unit.h"
#include "NabidkyUnit.h"
#include "PlochaUnit.h"
#include "SluzbyUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/SouboryUnit.h"
#include "model/TypyUnit.h"
#include "model/number_format.h"
#include "model/numeric.h"
#include "model/ui_callbacks.h"
#include "platform/NumberText.h"

namespace {

constexpr int kObrazekBezDat = 24;

QToolBar* listTakty() { return Komponenty_Plocha.PL_TOOB[2]; }
QMenu* menuTakty() { return Komponenty_Plocha.PL_SUBMENU[prikazy::kPodmenuTakty]; }

// Offset8 is a pointer, so its presence is tested before its Data flag; callers may dereference it
// once this returns true.
bool maHlavickuADataSouboru(const VM_Rec& vm) {
    return vm.Offset0.Data && vm.Offset4.Data && vm.Offset8 && vm.Offset8->Data;
}

void povolRozsah(int od, int po, bool b) {
    for (int n = od; n <= po; ++n) povol(n, b);
}

// Rebuilds both action lists from the channel count of the header. The caller must have checked
// maHlavickuADataSouboru, since Offset8 is dereferenced here. The new actions start unchecked,
// whatever Channel_Show holds.
void vytvorPolozkyTaktu() {
    auto& K = Komponenty_Plocha;
    const VM_Rec& vm = aktualniVM();
    const int n = vm.Offset4.VM_Num_Channels;
    // Items of takts that no longer exist must not stay behind.
    ZrusPolozkyTaktu();
    if (n <= 0) return;
    povol(13, true);
    const bool ukaz = Nastaveni.Panely[1];
    zaskrtni(13, ukaz);
    if (QToolBar* t = listTakty()) {
        t->setEnabled(ukaz);
        t->setVisible(ukaz);
    }
    if (K.PL_SUBMENU[3]) K.PL_SUBMENU[3]->setEnabled(true);
    if (menuTakty()) menuTakty()->setEnabled(true);

    const auto& takty = vm.Offset8->Peak_Channels;
    for (int j = 0; j < n; ++j) {
        // Captions count from 1 and object names from 0: the first takt is "Takt 1" in the menu,
        // "1" on the toolbar, and Takt_menu_0 and Takt_list_0 by name.
        auto* m = new QAction(QStringLiteral("Takt %1").arg(j + 1), K.PL_ActionList_N);
        m->setObjectName(QStringLiteral("Takt_menu_%1").arg(j));
        auto* t = new QAction(QString::number(j + 1), K.PL_ActionList_N);
        t->setObjectName(QStringLiteral("Takt_list_%1").arg(j));
        t->setToolTip(QStringLiteral(" Takt %1 ").arg(j + 1));
        // The loop runs to the header's channel count, while the data sit in a separate vector
        // that may be shorter. A takt beyond its end is treated as one without data and gets the
        // picture instead of an out-of-range read.
        const bool maData = size_t(j) < takty.size() && takty[size_t(j)].Ma_Data;
        if (!maData && K.PL_ImagePanel.size() > size_t(kObrazekBezDat))
            t->setIcon(K.PL_ImagePanel[kObrazekBezDat]);
        t->setProperty("ImageIndex", maData ? -1 : kObrazekBezDat);
        for (QAction* a : {m, t}) {
            a->setCheckable(true);
            a->setChecked(false);
            a->setEnabled(true);
            a->setVisible(true);
            // triggered comes from a user's activation and not from setChecked, so VyberTaktClick
            // can set the check marks without calling itself. With the action as context object,
            // the connection ends when ZrusPolozkyTaktu deletes it.
            QObject::connect(a, &QAction::triggered, a, [a](bool) { chranene([a] { VyberTaktClick(a); }); });
        }
        if (menuTakty()) menuTakty()->addAction(m);
        if (QToolBar* tb = listTakty()) {
            tb->addAction(t);
            if (auto* b = qobject_cast<QToolButton*>(tb->widgetForAction(t)))
                b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        K.PL_SUB3_SUB9ITE.push_back(m);
        K.PL_PAN2ITE.push_back(t);
    }
}

// The command bound to the result buttons of the locating panels.
int prikazVysledku(const VM_Rec& vm, bool sBodem) {
    // Without data in Offset6 the button gets 54. Otherwise it gets 52 or 53 by the same flag with
    // which taktSDaty enables one of that pair, so button and command agree.
    if (!vm.Offset6.Data) return 54;
    return sBodem ? 52 : 53;
}

void infoPanel(const std::array<QString, 10>& texty) {
    // The text goes out only if side-panel flag 10 is set and a receiver is bound; otherwise it is
    // dropped and not kept for later.
    if (Nastaveni.Panely[10] && PanelyTaktu.Informace) PanelyTaktu.Informace(texty);
}

// The scan's header texts of "Informace": plant, scan number, orientation.
void infoHlavicka(const VM_Rec& vm) {
    // Only fields 0 to 2 are filled and the rest stay empty. The takt handlers do the reverse:
    // they fill 3 to 9 and leave these three empty.
    std::array<QString, 10> info;
    info[0] = vm.Offset4.Name_npp;
    info[1] = vm.Offset4.Num_scan;
    info[2] = vm.Offset4.Orientation;
    infoPanel(info);
}

void tlacitkoVysledku(int prikaz) {
    if (PanelyTaktu.TlacitkoVysledku) PanelyTaktu.TlacitkoVysledku(prikaz);
}

void nastroje(bool sDaty, int takt) {
    if (PanelyTaktu.Nastroje) PanelyTaktu.Nastroje(sDaty, takt);
}

}  // namespace

// ------------------------------------------------------------------ texts

QString textUhluInfo(float uhel) {
    // Up to 15 significant digits in the default locale without group separators, and no trailing
    // zeros: 70 reads "70°".
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(double(uhel), 'g', 15) + QStringLiteral("°");
}

QString textSmeru(uint8_t smer) {
    switch (smer) {
        case 1: return QStringLiteral("+y");
        case 2: return QStringLiteral("-y");
        case 3: return QStringLiteral("+x");
        case 4: return QStringLiteral("-x");
        default: return QStringLiteral("---");
    }
}

// Only positive values get an explicit sign: 5 becomes "+5", while 0 and -5 stay "0" and "-5".
QString textCelehoCisla(int32_t v) { return (v > 0 ? QStringLiteral("+") : QString()) + QString::number(v); }

QString textZesileni(float dB) {
    // The gain as applied: one decimal at least and every further one the value has (2,55
    // dB is not shown as 2,5), in the "%5.1f" width.
    const QString t = numtext::show(double(dB), 1, QLocale());
    // The padding comes before the sign is added, so a positive gain whose text is "6,0" ends as
    // "+  6,0", six characters wide.
    return (dB > 0 ? QStringLiteral("+") : QString()) + t.rightJustified(5, QLatin1Char(' '));
}

// ------------------------------------------------------------------ items and readouts

void ZrusPolozkyTaktu() {
    // Each action is taken out of its menu or toolbar and then deleted. The lists hold plain
    // pointers, so they must be cleared too, or the next loop over them would touch deleted
    // actions.
    auto& K = Komponenty_Plocha;
    for (QAction* a : K.PL_SUB3_SUB9ITE) {
        if (menuTakty()) menuTakty()->removeAction(a);
        delete a;
    }
    for (QAction* a : K.PL_PAN2ITE) {
        if (listTakty()) listTakty()->removeAction(a);
        delete a;
    }
    K.PL_SUB3_SUB9ITE.clear();
    K.PL_PAN2ITE.clear();
}

// zoomH is a factor and the panel shows percent: 1.5 puts 150 in the readout and in the up-down
// control. Inactive, the readout is blank and the control is pinned to 0.
void NastavZoomPanel(bool aktivni, float zoomH) {
    auto& K = Komponenty_Plocha;
    if (QLabel* la = K.PL_PAN8PA1[3]) {
        QFont f = la->font();
        f.setBold(aktivni);
        la->setFont(f);
        // Sky blue (0xF0CAA6 as BGR) while a takt is shown, else the button shadow; the
        // readout's style sheet holds its colours, so the colour is set there.
        la->setStyleSheet(stylCtecky(aktivni ? QColor(0xA6, 0xCA, 0xF0) : barvaStinuTlacitka(), aktivni));
        la->setText(aktivni ? QString::number(num::Round(zoomH * 100.0L)) : QString());
    }
    if (TUpDown* ud = K.PL_PAN8UD1) {
        ud->setEnabled(aktivni);
        if (aktivni) {
            ud->setRange(2, 32000);
            ud->setValue(num::Round(zoomH * 100.0L));
        } else {
            ud->setRange(0, 0);
            ud->setValue(0);
        }
    }
}

// ------------------------------------------------------------------ after loading

void NastavPoNacteni() {
    VM_Rec& vm = aktualniVM();
    if (maHlavickuADataSouboru(vm)) {
        const auto& takty = vm.Offset8->Peak_Channels;
        // The first takt with data becomes the one on show. If there is none, Channel_Show keeps
        // its earlier value.
        for (size_t k = 0; k < takty.size(); ++k)
            if (takty[k].Ma_Data) {
                vm.Offset1.Channel_Show = int32_t(k);
                break;
            }

        const bool mp = vm.Offset0.Type_File == 1;
        if (Form1) {
            if (!mp)
                Form1->setWindowTitle(QStringLiteral("MICROPLUS I - ") + SOUB_VM.CeleJmeno + QLatin1Char('.'));
            else if (SOUB_MP.MP_Version == 1)
                Form1->setWindowTitle(QStringLiteral("MICROPLUS I - ") + SOUB_MP.CeleJmeno + QLatin1Char('.'));
            else if (SOUB_MP.MP_Version == 2)
                Form1->setWindowTitle(QStringLiteral("MICROPLUS II - ") + SOUB_MP.CeleJmeno + QLatin1Char('.'));
        }

        povol(0, true);
        // Exactly one of commands 1, 2 and 3 is enabled here: 1 or 2 by MP_Version when Type_File
        // is 1, and 3 for other types.
        if (mp)
            povol(SOUB_MP.MP_Version == 1 ? 1 : 2, true);
        else
            povol(3, true);
        povolRozsah(4, 6, true);
        povol(7, mp);
        povolRozsah(8, 10, true);

        vytvorPolozkyTaktu();

        if (mp) povol(32, true);
        if (vm.Offset5.Data) {
            povol(34, true);
            zaskrtni(34, vm.Offset1.Zobraz_GD);
        }
        if (vm.Offset6.Data) {
            povol(35, true);
            zaskrtni(35, vm.Offset1.Zobraz_VD);
        }

        infoHlavicka(vm);

        // No takt has been chosen yet, so the result commands are off, including 54, which the
        // button is bound to. Choosing a takt with data in taktSDaty can enable 52 or 53.
        povolRozsah(52, 55, false);
        povol(56, true);
        povol(57, false);
        tlacitkoVysledku(54);
    }
    zavolej(Sluzby.DrawOknoGL);
}

void ObnovTakty() {
    VM_Rec& vm = aktualniVM();
    if (!maHlavickuADataSouboru(vm)) return;
    Window_Data_Rec& w = vm.Offset1;
    w.Zobraz_Okna = true;
    w.Zobraz_Souradnice = false;
    w.Zobraz_Data = false;
    // The takt count may now be lower than the index on show: with 5 takts left, index 7 becomes
    // 4. With no takts it becomes -1, which VyberTaktClick recognises as no choice.
    if (w.Channel_Show > vm.Offset4.VM_Num_Channels - 1) w.Channel_Show = vm.Offset4.VM_Num_Channels - 1;
    vytvorPolozkyTaktu();
    // The merge replaced the scan number and orientation with the PD file's.
    infoHlavicka(vm);
}

// ------------------------------------------------------------------ takt choice

void NastavRozsahTaktu() {
    VM_Rec& vm = aktualniVM();
    Window_Data_Rec& w = vm.Offset1;
    // at() throws for an index outside the vector, a negative one included, so a valid takt must
    // be on show before this is called.
    const Peak_Channels_rec& t = vm.Offset8->Peak_Channels.at(size_t(w.Channel_Show));
    // Whole millimetres, rounded outwards: the hidden axis cuts the points, and the nearest
    // millimetre would drop those within half a millimetre of the takt's bounds.
    auto Dolu = [](float v) { return std::isfinite(v) ? std::floor(v) : float(num::Round<int64_t>((long double)v)); };
    auto Nahoru = [](float v) { return std::isfinite(v) ? std::ceil(v) : float(num::Round<int64_t>((long double)v)); };
    // Only the axis that the view type does not display takes the takt's bounds: Y for type 2, Z
    // for 3, X for 4. Bounds of -12.3 and 8.1 become -13 and 9. Other types change no range and
    // just get the three display flags.
    switch (Nastaveni.Typ_Zobrazeni) {
        case 2:
            w.MINY = Dolu(t.aMinY);
            w.MAXY = Nahoru(t.aMaxY);
            break;
        case 3:
            w.MINZ = Dolu(t.aMinZ);
            w.MAXZ = Nahoru(t.aMaxZ);
            break;
        case 4:
            w.MINX = Dolu(t.aMinX);
            w.MAXX = Nahoru(t.aMaxX);
            break;
        default: break;
    }
    w.Zobraz_Okna = true;
    w.Zobraz_Souradnice = true;
    w.Zobraz_Data = true;
}

void SkryjData() {
    Window_Data_Rec& w = aktualniVM().Offset1;
    w.Zobraz_Okna = true;
    w.Zobraz_Souradnice = false;
    w.Zobraz_Data = false;
}

void ZastavPrelet() { Stav_VM.Prelet = false; }

namespace {

// The info panel with the probe of takt k (fields 3..5) filled in, when its channel block exists.
std::array<QString, 10> infoSondy(const VM_Rec& vm, int k) {
    std::array<QString, 10> info;
    const auto& bloky = vm.Offset4.VM_Channels_Data_Block;
    // The blocks are a separate vector from the takt data, so the index is checked again; without
    // a block the three fields stay empty.
    if (size_t(k) < bloky.size()) {
        info[3] = textUhluInfo(bloky[size_t(k)].Angle);
        info[4] = textSmeru(bloky[size_t(k)].Probe_direction);
        info[5] = bloky[size_t(k)].Probe_id;
    }
    return info;
}

void taktSDaty(VM_Rec& vm) {
    // Needs Channel_Show to point at a takt with data, because the vector is indexed unchecked;
    // VyberTaktClick tests this before calling.
    const int k = vm.Offset1.Channel_Show;
    const Peak_Channels_rec& t = vm.Offset8->Peak_Channels[size_t(k)];
    NastavRozsahTaktu();
    ZastavPrelet();
    const bool vypocet = Stav_VM.Vypocet;
    if (vm.Offset0.Type_File == 1) {
        // During a recomputation 33 and 36 stay off even when the user moves to another finished
        // takt; HlaseniOkna::end sets them again.
        if (vypocet) {
            povol(33, false);
            povol(36, false);
        } else {
            povol(33, true);
            povol(36, t.RE_DAC.DAC_Data);
            zaskrtni(36, t.RE_DAC.DAC_Data && t.ZapnutaDAC);
        }
    }
    povol(37, true);
    povol(38, true);
    const uint8_t typ = Nastaveni.Typ_Zobrazeni;
    // View types 4, 2 and 3 each switch off one of commands 48, 49 and 50. Any other type leaves
    // all three on.
    povol(48, typ != 4);
    povol(49, typ != 2);
    povol(50, typ != 3);
    povol(51, true);
    const bool bod = Ovladani_2.Mereni_Amp;
    // With Offset6 data exactly one of 52 and 53 is enabled, by Mereni_Amp; without it neither is.
    if (vm.Offset6.Data) {
        povol(52, bod);
        povol(53, !bod);
    } else {
        povolRozsah(52, 53, false);
    }
    povolRozsah(54, 55, false);
    povol(56, true);
    povol(60, true);
    // While a recomputation runs, 65 is the only command of 61..72 left on. HlaseniOkna::start
    // leaves the same number out of its list, so choosing a takt in the meantime does not undo the
    // lock.
    if (vypocet) {
        povolRozsah(61, 64, false);
        povol(65, true);
        povolRozsah(66, 72, false);
    } else {
        povolRozsah(61, 72, true);
    }
    NastavZoomPanel(true, vm.Offset1.ZoomH);

    std::array<QString, 10> info = infoSondy(vm, k);
    info[6] = textCelehoCisla(t.Coordation_x);
    info[7] = textCelehoCisla(t.Coordation_y);
    info[8] = textCelehoCisla(t.Composition_falsity);
    info[9] = textZesileni(t.Difference_gain);
    infoPanel(info);
    tlacitkoVysledku(prikazVysledku(vm, bod));
    nastroje(true, k);
}

void taktBezDat(VM_Rec& vm) {
    // Counterpart of taktSDaty for a takt without data: it hides the data, turns the takt's
    // commands off and puts "--" in fields 6 to 9, while the probe fields are still filled if a
    // channel block exists. The message comes last, when commands and panels already match the
    // choice.
    const int k = vm.Offset1.Channel_Show;
    SkryjData();
    ZastavPrelet();
    povol(33, false);
    povol(36, false);
    zaskrtni(36, false);
    povolRozsah(37, 38, false);
    povolRozsah(48, 53, false);
    povol(56, false);
    povolRozsah(60, 72, false);
    NastavZoomPanel(false);

    std::array<QString, 10> info = infoSondy(vm, k);
    for (int i = 6; i < 10; ++i) info[size_t(i)] = QStringLiteral("--");
    infoPanel(info);
    tlacitkoVysledku(vm.Offset6.Data ? 53 : 54);
    nastroje(false, k);
    ui().message(MessageKind::Information, QString(),
                 QStringLiteral("Tento takt neobsahuje žádná data. Vyberte jiný takt"));
}

void obnovZaskrtnuti(int takt) {
    auto& K = Komponenty_Plocha;
    // Marks the pair at the given index and clears the others; -1 clears them all.
    for (size_t j = 0; j < K.PL_SUB3_SUB9ITE.size(); ++j) K.PL_SUB3_SUB9ITE[j]->setChecked(int(j) == takt);
    for (size_t j = 0; j < K.PL_PAN2ITE.size(); ++j) K.PL_PAN2ITE[j]->setChecked(int(j) == takt);
}

}  // namespace

void VyberTaktClick(QObject* polozka) {
    auto& K = Komponenty_Plocha;
    VM_Rec& vm = aktualniVM();
    const bool platna = vm.Offset0.Data && vm.Offset1.Data && maHlavickuADataSouboru(vm);
    if (platna) {
        // A takt whose arrays the recomputation is still rewriting cannot be chosen.
        int klik = -1;
        // The click may come from either list, so both are searched. klik stays -1 for an object
        // that is in neither.
        for (size_t j = 0; j < K.PL_SUB3_SUB9ITE.size(); ++j)
            if (K.PL_SUB3_SUB9ITE[j] == polozka || (j < K.PL_PAN2ITE.size() && K.PL_PAN2ITE[j] == polozka))
                klik = int(j);
        const auto& takty = vm.Offset8->Peak_Channels;
        // The click has already toggled the check mark of the refused takt, so the marks are put
        // back to the takt still on show. Returning here also skips the redraw at the end.
        if (klik >= 0 && Stav_VM.Vypocet && size_t(klik) < takty.size() && !takty[size_t(klik)].Spoctena_Data) {
            obnovZaskrtnuti(vm.Offset1.Channel_Show);
            return;
        }

        // Clearing all marks and then setting the clicked one also covers a click on the current
        // takt, which the click itself has just unchecked. The loop below finds the marked action,
        // checks its twin in the other list and takes the index. If the object is no action,
        // nothing is marked and Channel_Show keeps its value.
        for (QAction* a : K.PL_SUB3_SUB9ITE) a->setChecked(false);
        for (QAction* a : K.PL_PAN2ITE) a->setChecked(false);
        if (auto* a = qobject_cast<QAction*>(polozka)) a->setChecked(true);
        const size_t n = std::max(K.PL_SUB3_SUB9ITE.size(), K.PL_PAN2ITE.size());
        for (size_t j = 0; j < n; ++j) {
            QAction* m = j < K.PL_SUB3_SUB9ITE.size() ? K.PL_SUB3_SUB9ITE[j] : nullptr;
            QAction* t = j < K.PL_PAN2ITE.size() ? K.PL_PAN2ITE[j] : nullptr;
            if ((m && m->isChecked()) || (t && t->isChecked())) {
                if (m) m->setChecked(true);
                if (t) t->setChecked(true);
                vm.Offset1.Channel_Show = int32_t(j);
            }
        }
        const int k = vm.Offset1.Channel_Show;
        if (k >= 0) {
            // Receivers hear of the change before commands, ranges and texts are set for the new
            // takt, though Channel_Show already holds it.
            if (PanelyTaktu.ZmenaTaktu) PanelyTaktu.ZmenaTaktu();
            if (size_t(k) < takty.size() && takty[size_t(k)].Ma_Data)
                taktSDaty(vm);
            else
                taktBezDat(vm);
        }
    }
    // Point sizes are recomputed before the redraw that uses them. Both run even when the data set
    // was not valid or no takt was on show.
    zavolej(Sluzby.PrepocitejVelikostBodu);
    zavolej(Sluzby.DrawOknoGL);
}

// ------------------------------------------------------------------ recomputation reports

namespace {

void povolPolozkyTaktu(int od, int po, bool b) {
    auto& K = Komponenty_Plocha;
    // Both ends are included. Each list is checked on its own, and a negative index turns into a
    // huge size_t, so it is skipped as well.
    for (int k = od; k <= po; ++k) {
        if (size_t(k) < K.PL_SUB3_SUB9ITE.size()) K.PL_SUB3_SUB9ITE[size_t(k)]->setEnabled(b);
        if (size_t(k) < K.PL_PAN2ITE.size()) K.PL_PAN2ITE[size_t(k)]->setEnabled(b);
    }
}

}  // namespace

void HlaseniOkna::start(bool vsechnyTakty, int takt) {
    // A report that comes after the main window is gone is dropped: its commands are gone.
    if (!Form1) return;
    PocitejReports::start(vsechnyTakty, takt);
    // Command 36 goes off with the others, but end restores it separately, because its state
    // depends on the takt on show.
    for (int n : {0, 4, 5, 6, 7, 32, 33, 36, 61, 62, 63, 64, 66, 67, 68, 69, 70, 71, 72}) povol(n, false);
    if (VM_Data.empty()) return;
    // Takts about to be recomputed are locked here, either all or the one named, and taktDone
    // unlocks them one by one.
    if (vsechnyTakty)
        povolPolozkyTaktu(0, aktualniVM().Offset4.VM_Num_Channels - 1, false);
    else
        povolPolozkyTaktu(takt, takt, false);
}

void HlaseniOkna::taktDone(int takt) {
    if (!Form1) return;
    PocitejReports::taktDone(takt);
    povolPolozkyTaktu(takt, takt, true);
    if (VM_Data.empty()) return;
    auto& K = Komponenty_Plocha;
    // If the finished takt is on show, its menu action is passed in as if clicked, which refreshes
    // the range, commands and panel texts from the new values. Other takts only become selectable,
    // and the user's choice stays.
    if (aktualniVM().Offset1.Channel_Show == takt && size_t(takt) < K.PL_SUB3_SUB9ITE.size())
        VyberTaktClick(K.PL_SUB3_SUB9ITE[size_t(takt)]);
}

void HlaseniOkna::end(const QString& zprava) {
    if (!Form1) return;
    PocitejReports::end(zprava);
    for (int n : {0, 4, 5, 6, 7, 32, 33}) povol(n, true);
    // Both values stay false if there is no data set, no Offset8 or no valid takt on show, so 36
    // then ends disabled and unchecked. Otherwise it is enabled if the takt has DAC data, and
    // checked only if the DAC is also switched on.
    bool dac = false, zapnuta = false;
    if (!VM_Data.empty()) {
        const VM_Rec& vm = aktualniVM();
        const int k = vm.Offset1.Channel_Show;
        if (vm.Offset8 && k >= 0 && size_t(k) < vm.Offset8->Peak_Channels.size()) {
            dac = vm.Offset8->Peak_Channels[size_t(k)].RE_DAC.DAC_Data;
            zapnuta = vm.Offset8->Peak_Channels[size_t(k)].ZapnutaDAC;
        }
    }
    povol(36, dac);
    zaskrtni(36, dac && zapnuta);
    povolRozsah(61, 64, true);
    povolRozsah(66, 72, true);
}
