#include "TvorbaVPPDUnit.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstring>

#include "CtePD2XmlUnit.h"
#include "OtevritSouborUnit.h"
#include "SouboryUnit.h"
#include "TypyUnit.h"
#include "binary_io.h"
#include "cp1250.h"
#include "errors.h"
#include "numeric.h"
#include "restore_guard.h"
#include "system_error.h"
#include "ui_callbacks.h"

TvorbaVPPD_Rec TvorbaVPPD;

namespace {

struct Dily {
    QString slozka, pripona, jmeno;
};
Dily rozdel(const QString& path) {
    // The folder as written before the name, so that the joined path is the one given.
    const QFileInfo fi(path);
    return {path.left(path.size() - fi.fileName().size()),
            fi.suffix().isEmpty() ? QString() : QStringLiteral(".") + fi.suffix(), fi.fileName()};
}

template <size_t N>
void nulyNaMezery(char (&f)[N]) {
    for (char& c : f)
        if (c == '\0') c = ' ';
}
template <size_t N>
void mezeryNa(char (&f)[N], char z) {
    for (char& c : f)
        if (c == ' ') c = z;
}

}  // namespace

void nastavCestuVP(const QString& path) {
    const Dily d = rozdel(path);
    SOUB_VP.CeleCesta_VP = d.slozka;
    SOUB_VP.CelePripona_VP = d.pripona;
    SOUB_VP.CeleJmeno_VP = d.jmeno;
}

void nastavCestuTakty(const QString& path) {
    const Dily d = rozdel(path);
    SOUB_VP.CeleCesta_Takty = d.slozka;
    SOUB_VP.CelePripona_Takty = d.pripona;
    SOUB_VP.CeleJmeno_Takty = d.jmeno;
}

QString cestaVP() { return spojCestu(SOUB_VP.CeleCesta_VP, SOUB_VP.CeleJmeno_VP); }
QString cestaTakty() { return spojCestu(SOUB_VP.CeleCesta_Takty, SOUB_VP.CeleJmeno_Takty); }

void vymazCestuTakty() {
    SOUB_VP.CeleCesta_Takty.clear();
    SOUB_VP.CelePripona_Takty.clear();
    SOUB_VP.CeleJmeno_Takty.clear();
}

bool ProverPVP() {
    // The same test as the PD choice's; a file without a hit is kind 0 here.
    uint16_t druh = 0;
    const bool ok = ProverPD(cestaVP(), druh);
    TvorbaVPPD.Druh = ok ? druh : 0;
    return ok;
}

void NaplnPopis(PVP1Record& r) {
    nulyNaMezery(r.num_sken);
    nulyNaMezery(r.orientace);
    nulyNaMezery(r.block);
    nulyNaMezery(r.part);
    nulyNaMezery(r.radius);
    nulyNaMezery(r.step_length);
    nulyNaMezery(r.test_year);
    nulyNaMezery(r.test_month);
    nulyNaMezery(r.test_day);
    nulyNaMezery(r.test_hour);
    nulyNaMezery(r.test_minute);
    for (auto& n : r.names_workshift) nulyNaMezery(n);
    nulyNaMezery(r.ZERX);
    nulyNaMezery(r.ZERY);
    nulyNaMezery(r.thickness);
    nulyNaMezery(r.num_moving_union_x);
    mezeryNa(r.num_moving_union_x, '1');
    nulyNaMezery(r.num_moving_union_y);
    mezeryNa(r.num_moving_union_y, '2');
    nulyNaMezery(r.scale_x);
    mezeryNa(r.scale_x, '0');
    nulyNaMezery(r.scale_y);
    mezeryNa(r.scale_y, '0');
    nulyNaMezery(r.size_x);
    mezeryNa(r.size_x, 'm');
    nulyNaMezery(r.size_y);
    mezeryNa(r.size_y, 'm');
}

uint16_t otevritSouborVPPD(const QString& cesta) {
    // A file that is refused or cannot be read leaves the editor as it was: the path,
    // the kind, the moves flag and the records of both kinds.
    RestoreOnFailure puvodni(SOUB_VP.CeleCesta_VP, SOUB_VP.CelePripona_VP, SOUB_VP.CeleJmeno_VP, TvorbaVPPD, PVP1_Data,
                             DVP1_Data, PVP2_Data);
    nastavCestuVP(cesta);
    // Opening a named pipe for reading would wait for a writer for ever.
    if (!jeBeznySoubor(cesta))
        throw FileIoError(QStringLiteral("„%1“ není běžný soubor a nelze jej číst.").arg(cesta));
    {
        QFile f(cesta);
        if (!f.open(QIODevice::ReadOnly))
            throw FileIoError(QStringLiteral("Soubor „%1“ nelze otevřít: %2").arg(cesta, fileErrorText(f)));
    }
    if (!ProverPVP()) {
        puvodni.restore();
        ui().message(MessageKind::Information, QString(), QStringLiteral("Tento soubor nemá strukturu dat parametrů."));
        return 0;
    }
    // Taken before the readers: a change while they read is a change at the next save.
    TvorbaVPPD.Precteno = fileStampNow(cesta);
    TvorbaVPPD.Pohyby = false;
    PVP1_Data.clear();
    // The moves of a file opened earlier are no part of this one.
    DVP1_Data.clear();
    PVP2_Data.clear();
    if (TvorbaVPPD.Druh == 1) {
        // The reader reports a PD file through the main window's flag; the editor takes
        // it over into its own and leaves the main window's as it was.
        struct Obnov {
            bool v;
            ~Obnov() { Stav_VM.Je_PD = v; }
        } obnov{Stav_VM.Je_PD};
        CteVP1Parametry();
        TvorbaVPPD.Pohyby = Stav_VM.Je_PD;
        if (TvorbaVPPD.Pohyby) CteVP1Pohyby();
        if (!PVP1_Data.empty()) NaplnPopis(PVP1_Data[0]);
    } else {
        CteVP2Xml();
    }
    puvodni.keep();
    return TvorbaVPPD.Druh;
}

uint16_t otevritSouborVPPD() { return otevritSouborVPPD(cestaVP()); }

namespace vp1pole {

namespace {
[[noreturn]] void nevejde(const QString& value, int width, const QString& pole) {
    throw RefusedError(QStringLiteral("Hodnota „%1“ pole „%2“ se nevejde do %3 znaků souboru parametrů.")
                           .arg(value, pole)
                           .arg(width));
}
}  // namespace

void text(char* f, int width, const QString& value, const QString& pole) {
    const QByteArray b = cp1250::encode(value);
    if (b.size() > width) nevejde(value, width, pole);
    std::memset(f, ' ', size_t(width));
    std::memcpy(f, b.constData(), size_t(b.size()));
}

void cislo(char* f, int width, const QString& value, const QString& pole) {
    const QByteArray b = cp1250::encode(value);
    if (b.size() > width) nevejde(value, width, pole);
    std::memset(f, ' ', size_t(width));
    std::memcpy(f + (width - b.size()), b.constData(), size_t(b.size()));
}

void cele(char* f, int width, double value, const QString& pole) {
    if (!std::isfinite(value)) nevejde(QString::number(value), width, pole);
    const double r = std::nearbyint(value);
    if (std::fabs(r) >= 1e15) nevejde(QString::number(value, 'g', 15), width, pole);
    cislo(f, width, QString::number(int64_t(r)), pole);
}

void realne(char* f, int width, double value, int desetin, QChar oddelovac, const QString& pole) {
    if (!std::isfinite(value)) nevejde(QString::number(value), width, pole);
    QString t = QString::number(value, 'f', desetin);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    t.replace(QLatin1Char('.'), oddelovac);
    cislo(f, width, t, pole);
}

}  // namespace vp1pole
