#include "TFormUrovne.h"
#include "NastaveniOkna.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "mainwindow/Form1Unit.h"
#include "mainwindow/JeFormUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/RozvrzeniUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/InicializaceUnit.h"
#include "model/SouboryUnit.h"
#include "model/TypyUnit.h"
#include "model/UrovneUnit.h"
#include "model/errors.h"
#include "platform/CellEditors.h"
#include "model/numeric.h"
#include "model/stale_copy.h"
#include "model/ui_callbacks.h"
#include "platform/FileDialog.h"
#include "platform/FloatSpin.h"
#include "platform/NumberText.h"
#include "platform/TextFit.h"

namespace {

constexpr const char* kFiltrCOL = "Soubor nastvení úrovní (*.COL)|*.COL|Všechny soubory (*.*)|*.*";

QColor qBarva(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

QFont pismo(int body, bool tucne = false) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(body);
    f.setBold(tucne);
    return f;
}

QFileDialog* souborovyDialog(QWidget* rodic, QFileDialog::AcceptMode rezim) {
    auto* d = new QFileDialog(rodic);
    d->setAcceptMode(rezim);
    d->setFileMode(rezim == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    prepareFileDialog(d);
    d->setDirectory(QDir::current());
    d->setNameFilters(filtrDialogu(QString::fromUtf8(kFiltrCOL)));
    return d;
}

enum Sloupec { kProcenta = 0, kDB = 1, kDn = 2, kBarva = 3, kBarvaBy = 4 };

// The dB and Dn cell editors: laid over a cell, an editor is at least the column's width and
// wider where its text needs it beside the arrows, so a value is never shown cut (a sign
// lost under the arrows reads as another value). Return ends the cell's edit as leaving
// it does; Escape ends it and leaves the cell's value as it was (the cell editor's keys).
class TBunkovyEditor : public TCellSpinEdit {
public:
    TBunkovyEditor(QWidget* rodic, int desetinna) : TCellSpinEdit(rodic), desetinna_(desetinna) {
        Decimals = desetinna;
        connect(this, &QLineEdit::textChanged, this, [this] { prizpusobSirku(); });
    }
    // Opens over the cell at `p`, `sirka` wide, with the cell's value (whole, so that a
    // Return without a change stores it to the last digit).
    void otevri(QPoint p, int sirka, double v) {
        sirkaBunky_ = sirka;
        move(p);
        setStoredValue(v);
        prizpusobSirku();
    }

private:
    void prizpusobSirku() {
        const QStringList texty{text(), textCisla(MinValue, desetinna_), textCisla(MaxValue, desetinna_)};
        const int w = std::max(sirkaBunky_, editWidthForText(this, texty));
        if (w != width()) resize(w, minimumEditHeight());
    }

    int desetinna_;
    int sirkaBunky_ = 0;
};

TBunkovyEditor* bunkovy(TFloatSpinEdit* e) { return static_cast<TBunkovyEditor*>(e); }

}  // namespace

TFormUrovne::TFormUrovne(QWidget* parent) : TStavenyDialog(parent) {
    JeForm[JeFormOkno::TFormUrovne] = true;
    Urovne_Kopie = Urovne;
    OpenDialog1 = souborovyDialog(this, QFileDialog::AcceptOpen);
    SaveDialog1 = souborovyDialog(this, QFileDialog::AcceptSave);
    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setOption(QColorDialog::DontUseNativeDialog, true);
}

TFormUrovne::~TFormUrovne() { JeForm[JeFormOkno::TFormUrovne] = false; }

void TFormUrovne::done(int r) {
    JeForm[JeFormOkno::TFormUrovne] = false;
    QDialog::done(r);
}

void TFormUrovne::zmena() {
    if (Pouzit) Pouzit->setEnabled(!Stav_VM.Vypocet);
}

uint32_t TFormUrovne::barvaBy(int uroven) const {
    if (uroven < 1 || uroven > 100) return 0;
    const QTableWidget* t = GR[size_t((uroven - 1) / 25)];
    const QTableWidgetItem* it = t ? t->item((uroven - 1) % 25, kBarvaBy) : nullptr;
    return it ? it->data(Qt::UserRole).toUInt() : Urovne_Kopie.Barva[size_t(uroven - 1)];
}

void TFormUrovne::postav() {
    const QFont f8 = pismo(8);
    auto tlacitko = [&](const char* t, int x, int y, int w) {
        auto* b = new QPushButton(QString::fromUtf8(t), this);
        b->setFont(f8);
        b->setAutoDefault(false);
        b->setGeometry(x, y, w, 25);
        b->show();
        return b;
    };
    OK = tlacitko("OK", 510, 640, 80);
    Storno = tlacitko("Storno", 600, 640, 80);
    Pouzit = tlacitko("Pouzit", 690, 640, 80);
    NactiNastaveni = tlacitko("Načti nastavení", 20, 10, 120);
    UlozNastaveni = tlacitko("Ulož nastavení", 150, 10, 120);
    StandartniPaleta = tlacitko("Standartní paleta", 20, 40, 120);
    VytvorPaletu = tlacitko("Vytvoř paletu", 150, 40, 120);
    connect(OK, &QPushButton::clicked, this, [this] { chranene([this] { OKClick(); }); });
    connect(Storno, &QPushButton::clicked, this, [this] { chranene([this] { StornoClick(); }); });
    connect(Pouzit, &QPushButton::clicked, this, [this] { chranene([this] { PouzitClick(); }); });
    connect(NactiNastaveni, &QPushButton::clicked, this, [this] { chranene([this] { NactiNastaveniClick(); }); });
    connect(UlozNastaveni, &QPushButton::clicked, this, [this] { chranene([this] { UlozNastaveniClick(); }); });
    connect(StandartniPaleta, &QPushButton::clicked, this, [this] { chranene([this] { StandartniPaletaClick(); }); });
    connect(VytvorPaletu, &QPushButton::clicked, this, [this] { chranene([this] { VytvorPaletuClick(); }); });
    auto popisek = [&](const char* t, int x, int y) {
        auto* l = new QLabel(QString::fromUtf8(t), this);
        l->setFont(pismo(10, true));
        l->adjustSize();
        // Kept clear of the editors at 630 when the font is wider than designed for.
        l->move(x < 630 ? std::min(x, 625 - l->width()) : x, y);
        l->show();
    };
    popisek("Úroveň záznamu při kalibraci sond:", 400, 10);
    popisek("[%]", 740, 10);
    popisek("Základní náhradní vada:", 400, 45);
    popisek("[mm]", 740, 45);
    auto editor = [&](int x, int y, int w, double min, double max, double krok, int body, int bunka = -1) {
        TFloatSpinEdit* e = bunka >= 0 ? new TBunkovyEditor(this, bunka) : new TFloatSpinEdit(this);
        e->setFont(pismo(body));
        e->MinValue = min, e->MaxValue = max, e->Increment = krok;
        e->setGeometry(x, y, w, e->minimumEditHeight());
        return e;
    };
    SE11 = editor(630, 7, 100, 1, 100, 1, 8);
    SE11->Decimals = 0;
    SE11->setObjectName(QStringLiteral("SE11"));
    SE11->setValue(Urovne_Kopie.Uroven_Kalibrace);
    SE12 = editor(630, 42, 100, 0, 20, 0.1, 8);
    SE12->Decimals = 2;
    SE12->setObjectName(QStringLiteral("SE12"));
    // Shown whole (0,125 in a box of two decimals), so that the value is kept to the last digit.
    SE12->setStoredValue(Urovne_Kopie.Zakladni_Vada);
    SE11->show();
    SE12->show();
    connect(SE11, &QLineEdit::textChanged, this, [this] { chranene([this] { PrepocitejDn(true); }); });
    connect(SE12, &QLineEdit::textChanged, this, [this] { chranene([this] { PrepocitejDn(false); }); });
    // The entry ends showing the reflector the editor holds.
    connect(SE12, &QLineEdit::editingFinished, this, [this] {
        const QSignalBlocker b(SE12);
        SE12->setStoredValue(Urovne_Kopie.Zakladni_Vada);
    });

    const int sirky[5] = {30, 46, 34, 39, 50};
    for (int k = 0; k < 4; ++k) {
        auto* t = new QTableWidget(25, 5, this);
        t->setObjectName(QStringLiteral("GR1%1").arg(k + 1));
        // What a sighted user reads from the first column: the levels the grid holds.
        t->setAccessibleName(QStringLiteral("Úrovně %1 až %2").arg(25 * k + 1).arg(25 * k + 25));
        t->setGeometry(20 + 190 * k, 80, 180, 550);
        t->setFont(pismo(9));
        t->setHorizontalHeaderLabels({QStringLiteral("[%]"), QStringLiteral("[dB]"), QStringLiteral("[Dn]"),
                                      QStringLiteral("[Barva]"), QStringLiteral("[BarvaBy]")});
        t->horizontalHeader()->setFont(pismo(9, true));
        t->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
        t->horizontalHeader()->setFixedHeight(21);
        t->verticalHeader()->setDefaultSectionSize(21);
        t->verticalHeader()->setMinimumSectionSize(10);
        t->verticalHeader()->setFixedWidth(12);
        QStringList prazdne;
        for (int i = 0; i < 25; ++i) prazdne << QString();
        t->setVerticalHeaderLabels(prazdne);
        for (int c = 0; c < 5; ++c) t->setColumnWidth(c, sirky[c]);
        t->setColumnHidden(kBarvaBy, true);
        // Values change through the cell editors, so the tables never differ from the copy.
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setSelectionMode(QAbstractItemView::SingleSelection);
        // The grid grows to its columns (rozsirSloupce), so a horizontal bar would have
        // nothing to scroll; it shows only where something is cut after all.
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // A click or an arrow only moves; typing, F2, Return or a double click open a value's
        // editor, and F2, Return or a double click the colour dialog of a colour cell.
        CellEditorRoads cesty;
        cesty.editable = [](int, int c) { return c == kDB || c == kDn || c == kBarva; };
        cesty.open = [this, k](int r, int c, bool typed) -> QWidget* {
            if (c == kBarva && typed) return nullptr;
            chranene([this, k, r, c] { D_GridClick(k + 1, r, c); });
            return c != kBarva && upravovany_ ? static_cast<QWidget*>(upravovany_) : nullptr;
        };
        opensCellEditors(t, std::move(cesty));
        // Every row shows: the grid is as high as its header, its rows and its frame,
        // however high the style draws them.
        t->ensurePolished();
        t->resize(t->width(), 2 * t->frameWidth() + t->horizontalHeader()->height() + t->verticalHeader()->length());
        t->show();
        GR[size_t(k)] = t;
    }
    // The buttons stand 10 px below the grids.
    for (QPushButton* b : {OK, Storno, Pouzit}) b->move(b->x(), GR[0]->geometry().bottom() + 11);
    SE21 = editor(0, 0, 40, -100, 100, 0.5, 7, 2);
    SE22 = editor(0, 0, 40, 0, 20, 0.1, 7, 1);
    for (TFloatSpinEdit* e : {SE21, SE22}) {
        e->hide();
        connect(e, &QLineEdit::editingFinished, this, [this, e] { chranene([this, e] { SE2Exit(e); }); });
        // Return or Escape: the cell's edit ends and the keyboard goes back to its grid;
        // Escape stores nothing, so the level keeps its value to the last digit.
        bunkovy(e)->ukonci = [this, e](bool ulozit) {
            chranene([this, e, ulozit] {
                if (ulozit) {
                    SE2Exit(e);
                } else {
                    upravovany_ = nullptr;  // hiding it then ends its edit without a store
                    SE21->hide();
                    SE22->hide();
                }
                if (QTableWidget* t = GR[size_t(Aktualni_Tabulka - 1)]) t->setFocus();
            });
        };
    }
    SE21->setObjectName(QStringLiteral("SE21"));
    SE22->setObjectName(QStringLiteral("SE22"));
    hlidejVypocet(this, OK, Pouzit);
    NaplnTabulky();
    Pouzit->setEnabled(false);
    Klicove_Urovne.clear();
}

void TFormUrovne::NaplnTabulky() {
    for (int k = 0; k < 4; ++k) {
        QTableWidget* t = GR[size_t(k)];
        for (int r = 0; r < 25; ++r) {
            const size_t i = size_t(25 * k + r);
            auto polozka = [&](int c, const QString& s) {
                auto* it = new QTableWidgetItem(s);
                it->setTextAlignment(Qt::AlignCenter);
                t->setItem(r, c, it);
                return it;
            };
            polozka(kProcenta, QString::number(i + 1));
            polozka(kDB, textCisla(Urovne_Kopie.dB[i], 2));
            polozka(kDn, textCisla(Urovne_Kopie.Dn[i], 1));
            polozka(kBarva, QString());
            polozka(kBarvaBy, QString())->setData(Qt::UserRole, uint(Urovne_Kopie.Barva[i]));
        }
    }
    rozsirSloupce();
    prekresli();
}

// A value is never shown cut ("-100,00" or a Dn of hundreds in a 40 px column): a column
// grows to its widest text, and its table with it, moving the tables right of it.
void TFormUrovne::rozsirSloupce() {
    for (QTableWidget* t : GR) {
        growColumnsToText(t, true);
        growToColumns(t);
    }
}

// Colours of the colour column and the calibration row in blue bold.
void TFormUrovne::prekresli() {
    for (int k = 0; k < 4; ++k) {
        QTableWidget* t = GR[size_t(k)];
        if (!t) continue;
        for (int r = 0; r < 25; ++r) {
            const int L = 25 * k + r + 1;
            if (QTableWidgetItem* it = t->item(r, kBarva)) {
                const QColor b = qBarva(Urovne_Kopie.Barva[size_t(L - 1)]);
                it->setBackground(b);
                // The colour has no text: tools read it by its parts.
                it->setData(Qt::AccessibleTextRole, QStringLiteral("červená %1, zelená %2, modrá %3")
                                                        .arg(b.red()).arg(b.green()).arg(b.blue()));
            }
            const bool kal = L == Urovne_Kopie.Uroven_Kalibrace;
            QFont f = pismo(9, kal);
            for (int c = 0; c < 3; ++c)
                if (QTableWidgetItem* it = t->item(r, c)) {
                    it->setFont(f);
                    it->setForeground(kal ? QBrush(QColor(0, 0, 255)) : QBrush());
                }
        }
        t->viewport()->update();
    }
}

void TFormUrovne::D_GridClick(int tabulka, int radek, int sloupec) {
    // A cancelled colour dialog leaves nothing to apply.
    if (sloupec != kBarva) zmena();
    Aktualni_Tabulka = uint8_t(tabulka);
    QTableWidget* t = GR[size_t(tabulka - 1)];
    const int L = 25 * (tabulka - 1) + radek + 1;
    if (sloupec == kDB || sloupec == kDn) {
        TFloatSpinEdit* e = sloupec == kDB ? SE21 : SE22;
        // Placed over the cell where the grid actually shows it.
        const QRect bunka = t->visualItemRect(t->item(radek, sloupec));
        const QPoint p = t->viewport()->mapTo(this, bunka.topLeft());
        const double v = sloupec == kDB ? Urovne_Kopie.dB[size_t(L - 1)] : Urovne_Kopie.Dn[size_t(L - 1)];
        bunkovy(e)->otevri(p, std::max(bunka.width(), 40), v);
        upravovany_ = e;
        radekEditoru_ = radek;
        e->show();
        e->raise();
        e->setFocus();
        e->selectAll();
    } else if (sloupec == kBarva) {
        ColorDialog1->setCurrentColor(qBarva(Urovne_Kopie.Barva[size_t(L - 1)]));
        if (ColorDialog1->exec() == QDialog::Accepted) {
            const QColor c = ColorDialog1->currentColor();
            const uint32_t b = uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
            zmena();
            Urovne_Kopie.Barva[size_t(L - 1)] = b;
            if (QTableWidgetItem* it = t->item(radek, kBarvaBy)) it->setData(Qt::UserRole, uint(b));
            if (Klicove_Urovne.empty()) Klicove_Urovne = {1, 100};
            Klicove_Urovne.push_back(uint8_t(L));
        }
    }
    prekresli();
}

void TFormUrovne::SE2Exit(TFloatSpinEdit* e) {
    if (e != upravovany_) return;  // hiding an editor ends its editing too
    upravovany_ = nullptr;
    // The entry ends within the editor's limits (a Return ends it without leaving it).
    e->commitEntry();
    const double v = e->Value();
    SE21->hide();
    SE22->hide();
    const int L = 25 * (Aktualni_Tabulka - 1) + radekEditoru_ + 1;
    if (L < 1 || L > 100) return;
    QTableWidget* t = GR[size_t(Aktualni_Tabulka - 1)];
    if (e == SE21) {
        Urovne_Kopie.dB[size_t(L - 1)] = float(v);
        t->item(radekEditoru_, kDB)->setText(textCisla(Urovne_Kopie.dB[size_t(L - 1)], 2));
    } else {
        Urovne_Kopie.Dn[size_t(L - 1)] = float(v);
        t->item(radekEditoru_, kDn)->setText(textCisla(Urovne_Kopie.Dn[size_t(L - 1)], 1));
    }
    rozsirSloupce();
    prekresli();
}

void TFormUrovne::PrepocitejDn(bool zKalibrace) {
    const QSignalBlocker b1(SE11), b2(SE12);
    zmena();
    // While typing, a calibration level outside 1..100 (or no number) keeps the last valid one.
    const std::optional<double> kal = numtext::parse(SE11->text());
    if (kal && std::isfinite(*kal)) {
        const long long k = num::Round<long long>((long double)*kal);
        if (k >= 1 && k <= 100) Urovne_Kopie.Uroven_Kalibrace = uint8_t(k);
    }
    // The reflector is read only when its own box changed: a new calibration level leaves
    // it as it is, to the last digit.
    if (!zKalibrace) {
        const std::optional<double> zv = numtext::parse(SE12->text());
        if (zv && *zv >= 0 && *zv <= 20) Urovne_Kopie.Zakladni_Vada = float(*zv);
    }
    PrepocitejDnUrovni(Urovne_Kopie);
    for (int k = 0; k < 4; ++k)
        for (int r = 0; r < 25; ++r)
            if (QTableWidgetItem* it = GR[size_t(k)]->item(r, kDn)) it->setText(textCisla(Urovne_Kopie.Dn[size_t(25 * k + r)], 1));
    rozsirSloupce();
    prekresli();
}

void TFormUrovne::StandartniPaletaClick() {
    zmena();
    ::StandartniPaleta(Urovne_Kopie);
    prekresli();
}

void TFormUrovne::VytvorPaletuClick() {
    zmena();
    std::array<uint32_t, 100> klice{};
    for (int L = 1; L <= 100; ++L) klice[size_t(L - 1)] = barvaBy(L);
    if (!VytvorPaletuKlicovychUrovni(Urovne_Kopie, Klicove_Urovne, klice)) return;
    Klicove_Urovne.clear();
    prekresli();
}

void TFormUrovne::NactiNastaveniClick() {
    const QString jmeno = runFreshFileDialog(OpenDialog1, OpenDialog1->nameFilters());
    if (jmeno.isEmpty()) return;
    // Read whole into a fresh copy: a refused file leaves the editor as it was, with
    // nothing more to apply than before.
    // Taken before the read: a change while it reads is a change at the next save.
    FileStamp precteny = fileStampNow(jmeno);
    const Urovne_Rec u = CteSouborUrovni(jmeno);
    prectenyCOL_ = std::move(precteny);
    zmena();
    Urovne_Kopie = u;
    {
        const QSignalBlocker b1(SE11), b2(SE12);
        SE11->setValue(Urovne_Kopie.Uroven_Kalibrace);
        SE12->setStoredValue(Urovne_Kopie.Zakladni_Vada);
    }
    NaplnTabulky();
}

void TFormUrovne::UlozNastaveniClick() {
    const QString vybrano = runFreshFileDialog(SaveDialog1, SaveDialog1->nameFilters());
    if (vybrano.isEmpty()) return;
    // The dialog asked about the name it was given; a name that gets ".COL" here is asked
    // about again when a file of that name exists.
    const QString jmeno = jmenoSouboruCOL(vybrano);
    if (jmeno != vybrano && !smiPrepsat(jmeno)) return;
    ulozPrecteny(jmeno, zapisUrovne(Urovne_Kopie), prectenyCOL_);
}

// Writes "Urovne.dat" first: a failed write, or a "Ne" to replacing what another program
// wrote there, leaves Urovne and the view as they were.
bool TFormUrovne::prevezmi() {
    // A value still in a cell editor is stored first (as its losing the focus would).
    if (upravovany_) SE2Exit(upravovany_);
    if (!ZapisujUrovne(Urovne_Kopie)) return false;
    // Taken silently, they would seem stored.
    if (!zapisujeNastaveni()) ui().message(MessageKind::Warning, QString(), zpravaNeukladani(SouborSlozky::Urovne));
    Urovne = Urovne_Kopie;
    VytvorPrevody();
    PrevedBarvy();
    VytvorTabulkyUrovni();
    zavolej(Sluzby.VytvorCasovacGL);
    return true;
}

void TFormUrovne::OKClick() {
    if (Stav_VM.Vypocet || !prevezmi()) return;
    zamerPohled();
    accept();
}

void TFormUrovne::PouzitClick() {
    if (Stav_VM.Vypocet || !prevezmi()) return;
    Pouzit->setEnabled(false);
}

void TFormUrovne::StornoClick() {
    zavolej(Sluzby.VytvorCasovacGL);
    zamerPohled();
    reject();
}
