/*
 * Lists the named scans of a results file and works out from them the name offered for a new scan.
 * The proposal walks the list in file order, a later match overwriting an earlier one, and then
 * steps past names already taken.
 */
#include "OtevreniVDUnit.h"

#include <algorithm>

std::vector<PojmenovanySken> pojmenovaneSkenyVD(const Work_Data_Rec& wd) {
    std::vector<PojmenovanySken> out;
    const size_t n = std::min<size_t>(wd.NON_Scan, wd.ListOfScan.size());
    for (size_t i = 0; i < n; ++i)
        if (!wd.ListOfScan[i].Scan.isEmpty()) out.push_back({wd.ListOfScan[i].Scan, int(i)});
    return out;
}

NavrhSkenuVD navrhSkenuVD(const Work_Data_Rec& wd, const QString& zaklad) {
    NavrhSkenuVD n;
    n.ScenName = zaklad;
    const std::vector<PojmenovanySken> skeny = pojmenovaneSkenyVD(wd);
    const qsizetype L = zaklad.size();
    for (size_t k = 0; k < skeny.size(); ++k) {
        const QString& s = skeny[k].jmeno;
        if (!s.startsWith(zaklad)) continue;
        n.nalezen = true;
        // An index into the list of named scans, not into wd.ListOfScan; unnamed scans make the
        // two differ, and pozice holds the other.
        n.vybrany = int(k);
        if (s.size() == L)
            n.ScenName = zaklad + QLatin1Char('A');
        else if (s.at(L).unicode() < u'Z')
            n.ScenName = zaklad + QChar(char16_t(s.at(L).unicode() + 1));
        else
            n.limit = true;
    }
    if (!n.nalezen || n.limit) return n;
    // A letter already used (scans stored out of order) is skipped.
    auto obsazeno = [&](const QString& jmeno) {
        return std::any_of(skeny.begin(), skeny.end(), [&](const PojmenovanySken& s) { return s.jmeno == jmeno; });
    };
    // Here ScenName is zaklad plus one character, so at(L) exists. With base 1234/C and scans
    // 1234/CB, 1234/CA in that order, the loop above gives 1234/CB, which is taken, and this one
    // gives 1234/CC.
    while (obsazeno(n.ScenName)) {
        const char16_t c = n.ScenName.at(L).unicode();
        if (c >= u'Z') {
            n.limit = true;
            break;
        }
        n.ScenName = zaklad + QChar(char16_t(c + 1));
    }
    return n;
}
