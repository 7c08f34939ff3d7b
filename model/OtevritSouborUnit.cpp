/*
 * Holds the model's checks and resets around opening and closing a data set. File names are split
 * into scan number and orientation, from which the expected PD names are put together. A path that
 * fails to open is examined through the system calls to find a cause for the message, and a loaded
 * set is tested for data. Closing stops the background work first and only then resets the shared
 * state.
 */
#include "OtevritSouborUnit.h"

#include "FreeAZamerUnit.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CteVMUnit.h"
#include "InicializaceUnit.h"
#include "PocitejThread.h"
#include "SouboryUnit.h"
#include "TypyUnit.h"
#include "system_error.h"

DruhPripony druhPripony(const QString& pripona) {
    if (pripona == QLatin1String(".scn") || pripona == QLatin1String(".SCN")) return DruhPripony::Sken;
    if (pripona == QLatin1String(".drw") || pripona == QLatin1String(".DRW")) return DruhPripony::VM;
    return DruhPripony::Nepripustna;
}

// A name such as XY1234C.scn gives scan 1234 and orientation C; the first two characters are not
// looked at.
SkenZeJmena skenZeJmena(const QString& jmeno) {
    // QString::mid gives what exists past a short name's end.
    return {jmeno.mid(2, 4), jmeno.mid(6, 1)};
}

void NastavSkenZeJmena(const QString& jmeno) {
    const SkenZeJmena s = skenZeJmena(jmeno);
    SPUB_PROG.CeleSken = s.sken;
    SPUB_PROG.CeleOrientace = s.orientace;
}

QString ocekavaneJmenoPD(const QString& sken, const QString& orientace) {
    return QStringLiteral("PD") + sken + QLatin1Char('.') + orientace;
}

QString ocekavanySkenPD(const QString& sken, const QString& orientace) {
    return sken + QLatin1Char('.') + orientace;
}

// QFileInfo follows links, so a link to a plain file passes, while a link whose target is gone
// counts as missing.
bool jeBeznySoubor(const QString& cesta) {
    const QFileInfo fi(cesta);
    return !fi.exists() || fi.isFile();
}

QString pricinaNecitelnehoSouboru(const QString& cesta) {
    const QByteArray c = QFile::encodeName(cesta);
    struct stat st;
    if (::stat(c.constData(), &st) != 0) {
        // Kept at once, since later calls may change errno.
        const int e = errno;
        // A name listed by the system in another code page arrives with replacement
        // characters, under which no file exists.
        if (e == ENOENT && cesta.contains(QChar::ReplacementCharacter))
            return QStringLiteral("název souboru není zapsán v kódování UTF-8 (je z jiné kódové stránky) a program "
                                  "jej nemůže otevřít; přejmenujte soubor");
        return systemErrorText(e);
    }
    if (S_ISDIR(st.st_mode)) return systemErrorText(EISDIR);
    if (!S_ISREG(st.st_mode)) return QStringLiteral("není běžný soubor (je to zařízení nebo pojmenovaná roura)");
    // O_NONBLOCK keeps this open from waiting if a pipe has taken the file's place since the stat.
    const int fd = ::open(c.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return systemErrorText(errno);
    ::close(fd);
    // Tested after the open, so an empty file that may not be read reports the refusal and not its
    // size.
    if (st.st_size == 0) return QStringLiteral("soubor je prázdný (0 bajtů)");
    return QString();
}

QString zpravaNeotevrenehoSouboru(const QString& text, const QString& cesta) {
    const QString pricina = pricinaNecitelnehoSouboru(cesta);
    return pricina.isEmpty() ? text : QStringLiteral("%1: „%2“ – %3.").arg(text, cesta, pricina);
}

bool drziData(const VM_Rec& vm) {
    // Offset8 may be null and is tested before its Data is read.
    return vm.Offset1.Data && vm.Offset4.Data && vm.Offset8 && vm.Offset8->Data;
}

int prvniTaktSDaty(const VM_Rec& vm) {
    if (!vm.Offset8) return -1;
    const auto& takty = vm.Offset8->Peak_Channels;
    for (size_t k = 0; k < takty.size(); ++k)
        if (takty[k].Ma_Data) return int(k);
    return -1;
}

bool maTaktSDaty(const VM_Rec& vm) { return prvniTaktSDaty(vm) >= 0; }

void NulujPozadavky() {
    Stav_VM.Pocitej_Polohy = false;
    Stav_VM.Pocitej_Amplitudy = false;
    Stav_VM.Pocitej_Body = false;
    Stav_VM.Pocitej_Oblasti = false;
    Stav_VM.Je_PD = false;
    Stav_VM.Prelet = false;
    Stav_VM.Vypocet = false;
}

void ZavritDataModel() {
    // The worker must not run on arrays that the reset frees.
    ZastavPocitejData();
    // Both kinds of background work are stopped before the resets below change the state.
    ZastavFreeAZamer();
    NulujOvladani();
    NulujPozadavky();
    if (!VM_Data.empty()) NulujVM(aktualniVM());
}
