// vmdump pd-roundtrip IN OUT: a fixed-width VP/PD file opened as the parameter-file
// editor opens it and saved to OUT by its fixed-width writer.
// vmdump pvz-roundtrip IN OUT [--takts TAKTFILE]: an XML parameter file loaded into the
// editor's tables and written to OUT by the XML writer. With --takts, the takt file
// replaces the takts of the first scan first (as "Načíst Takty" does), and that scan's
// takts are also written as a takt file to OUT + ".takts.xml"; a scan left without takts
// gets the message of "Uložit Takty" and no takt file, as in the editor.
#include <cstdio>

#include "CtePD2XmlUnit.h"
#include "CtePDUnit.h"
#include "TabulkyPVZUnit.h"
#include "TvorbaVPPDUnit.h"
#include "ZapisujPD2XmlUnit.h"
#include "ZapisujPDUnit.h"
#include "errors.h"
#include "ui_callbacks.h"
#include "vmdump.h"

namespace {

uint16_t otevri(const QString& in) {
    nastavCestuVP(in);
    const uint16_t druh = otevritSouborVPPD();
    if (druh == 0) throw FileFormatError(QStringLiteral("Tento soubor nemá strukturu dat parametrů."));
    return druh;
}

int cmdPdRoundtrip(const VmdumpArgs& a, Json& j) {
    if (a.positional.size() != 2) {
        std::fprintf(stderr, "usage: vmdump pd-roundtrip IN OUT\n");
        return 1;
    }
    vmdumpStartup(a.progdir);
    if (otevri(a.positional[0]) != 1)
        throw FileFormatError(QStringLiteral("Soubor „%1“ není soubor parametrů pro TORV, VAB, ZL.").arg(a.positional[0]));
    // "Uložit jako ...": the kind that was opened, under the new name.
    nastavCestuVP(a.positional[1]);
    ZapisujVP1();

    j.beginObject();
    j.field("Druh", int(TvorbaVPPD.Druh));
    j.field("Pohyby", TvorbaVPPD.Pohyby);
    j.field("num_probe", int(PVP1_Data.at(0).num_probe));
    j.field("num_channels", int(PVP1_Data.at(0).num_channels));
    j.field("N_move_parametres", DVP1_Data.empty() ? 0 : DVP1_Data[0].N_move_parametres);
    vmdumpMessages(j);
    j.endObject();
    return 0;
}

int cmdPvzRoundtrip(const VmdumpArgs& a, Json& j) {
    if (a.positional.size() != 2) {
        std::fprintf(stderr, "usage: vmdump pvz-roundtrip IN OUT [--takts TAKTFILE]\n");
        return 1;
    }
    vmdumpStartup(a.progdir);
    if (otevri(a.positional[0]) != 2)
        throw FileFormatError(QStringLiteral("Soubor „%1“ není soubor parametrů PVZ.").arg(a.positional[0]));
    TabulkyPVZ t;
    NaplnTabulkyPVZ(t, PVP2_Data);
    if (t.Hlavicky.empty()) throw FileFormatError(QStringLiteral("Nejsou žádné údaje o taktech k uložení."));

    const QString taktFile = a.option(QStringLiteral("--takts"));
    const uint16_t prvni = t.Hlavicky.front().HL_ID_SCAN;
    if (!taktFile.isEmpty()) {
        nastavCestuTakty(taktFile);
        if (!JeSouborTakty()) throw FileFormatError(QStringLiteral("Tento soubor nemá strukturu dat taktů."));
        std::vector<Takty_PVZ_Rec> ostatni;
        for (Takty_PVZ_Rec& r : t.Takty)
            if (r.TA_ID_SCAN != prvni) ostatni.push_back(std::move(r));
        t.Takty = std::move(ostatni);
        CteTaktyXml(prvni, t.Takty);
    }
    nastavCestuVP(a.positional[1]);
    ZapisujVP2Xml(t);
    bool taktyZapsany = false;
    if (!taktFile.isEmpty()) {
        if (radkyTaktu(t, prvni).empty()) {
            ui().message(MessageKind::Information, QString(), QStringLiteral("Nejsou žádné údaje o taktech k uložení."));
        } else {
            nastavCestuTakty(a.positional[1] + QStringLiteral(".takts.xml"));
            ZapisujTaktyXml(t, prvni);
            taktyZapsany = true;
        }
    }

    j.beginObject();
    j.field("scans", int(t.Hlavicky.size()));
    j.field("takts", int(t.Takty.size()));
    j.field("moves", int(t.Pohyby.size()));
    if (taktyZapsany) j.field("takt_file", cestaTakty());
    vmdumpMessages(j);
    j.endObject();
    return 0;
}

}  // namespace

VMDUMP_COMMAND("pd-roundtrip", "pd-roundtrip IN OUT", cmdPdRoundtrip);
VMDUMP_COMMAND("pvz-roundtrip", "pvz-roundtrip IN OUT [--takts TAKTFILE]", cmdPvzRoundtrip);
