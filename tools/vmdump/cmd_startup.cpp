// vmdump settings | levels | login: the start-up records as start-up leaves them.
#include "CteNastaveniUnit.h"
#include "InicializaceUnit.h"
#include "TypyUnit.h"
#include "vmdump.h"
#include "cmd_startup.h"

namespace {

// Becomes one member of the object the caller has open. key() leaves the name pending and
// beginObject() takes it up, so nothing may be written between the two.
void printNastaveni(Json& j, const Nastaveni_Rec& n) {
    j.key("Nastaveni").beginObject();
    j.fieldArray("Mys_Funkce", n.Mys_Funkce);
    j.key("Mys_Rychlost").beginArray();
    // Rows go out through array(), one inner array apiece; fieldArray() would hand a whole row to
    // value(), which has no overload for a range.
    for (const auto& a : n.Mys_Rychlost) j.array(a);
    j.endArray();
    j.fieldArray("Klavesy", n.Klavesy);
    j.fieldArray("Klavesy_Rychlost", n.Klavesy_Rychlost);
    j.field("Typ_Zobrazeni", n.Typ_Zobrazeni);
    j.fieldArray("Rozliseni", n.Rozliseni);
    j.field("Podil_Z", n.Podil_Z);
    j.field("Vychozi_Zoom", n.Vychozi_Zoom);
    j.fieldArray("Barvy", n.Barvy);
    j.field("Zavislost_Na_Zoomu", n.Zavislost_Na_Zoomu);
    j.fieldArray("Velikost_Bodu", n.Velikost_Bodu);
    j.field("Velikost_Bodu_Pri_Zoomu", n.Velikost_Bodu_Pri_Zoomu);
    j.field("Zoom_Bodu", n.Zoom_Bodu);
    j.fieldArray("Redukce", n.Redukce);
    j.fieldArray("Redukce_Hodnoty", n.Redukce_Hodnoty);
    j.fieldArray("Zamerovani", n.Zamerovani);
    j.fieldArray("Zamerovani_Hodnoty", n.Zamerovani_Hodnoty);
    j.fieldArray("AZ_Urovne", n.AZ_Urovne);
    j.fieldArray("AZ_Vzdalenost", n.AZ_Vzdalenost);
    j.fieldArray("AZ_Objem", n.AZ_Objem);
    j.fieldArray("Panely", n.Panely);
    j.endObject();
}

void printUrovne(Json& j, const Urovne_Rec& u) {
    j.key("Urovne").beginObject();
    j.field("Uroven_Kalibrace", u.Uroven_Kalibrace);
    j.field("Zakladni_Vada", u.Zakladni_Vada);
    j.fieldArray("dB", u.dB);
    j.fieldArray("Dn", u.Dn);
    j.fieldArray("Barva", u.Barva);
    j.endObject();
}

// Writes a table as an array of arrays. Lengths come from the containers, so rows of 3 and 1
// entries print as [[a,b,c],[d]], and an empty row keeps its place as [].
template <typename Nested>
void nested(Json& j, const char* k, const Nested& v) {
    j.key(k).beginArray();
    for (const auto& a : v) j.array(a);
    j.endArray();
}

// The N_ values print as stored and do not bound the tables below them, which are walked to their
// own ends; a mismatch between the two stays visible in the output.
void printPrevody(Json& j, const Promene_Prevody_Rec& p) {
    j.key("Prevody").beginObject();
    j.field("N_Am", p.N_Am);
    j.field("N_dB", p.N_dB);
    j.field("N_Dn", p.N_Dn);
    j.fieldArray("N_dB_Am", p.N_dB_Am);
    j.fieldArray("N_dB_Dn", p.N_dB_Dn);
    j.fieldArray("N_Dn_Am", p.N_Dn_Am);
    j.fieldArray("N_Dn_dB", p.N_Dn_dB);
    j.fieldArray("N_Am_dB", p.N_Am_dB);
    j.fieldArray("N_Am_Dn", p.N_Am_Dn);
    j.fieldArray("A_Am", p.A_Am);
    j.fieldArray("A_dB", p.A_dB);
    j.fieldArray("A_Dn", p.A_Dn);
    nested(j, "P_dB_Am", p.P_dB_Am);
    nested(j, "P_dB_Dn", p.P_dB_Dn);
    nested(j, "P_Dn_Am", p.P_Dn_Am);
    nested(j, "P_Dn_dB", p.P_Dn_dB);
    nested(j, "P_Am_dB", p.P_Am_dB);
    nested(j, "P_Am_Dn", p.P_Am_Dn);
    j.endObject();
}

int cmdSettings(const VmdumpArgs& a, Json& j) {
    // Start-up has to come first: it fills the shared Nastaveni record, and the messages it raises
    // are the ones printed at the end.
    vmdumpStartup(a.progdir);
    j.beginObject();
    printNastaveni(j, Nastaveni);
    vmdumpMessages(j);
    j.endObject();
    return 0;
}

int cmdLevels(const VmdumpArgs& a, Json& j) {
    vmdumpStartup(a.progdir);
    // No beginObject() here, because vmdumpPrintLevels writes the whole document, outer braces and
    // messages included.
    vmdumpPrintLevels(j);
    return 0;
}

int cmdLogin(const VmdumpArgs& a, Json& j) {
    vmdumpStartup(a.progdir);
    const Hlavicka_Zaznamu_Rec& h = Hlavicka_Zaznamu;
    j.beginObject();
    j.key("Hlavicka_Zaznamu").beginObject();
    j.field("JE", h.JE);
    j.field("Blok", h.Blok);
    j.field("Jmeno", h.Jmeno);
    j.field("Datum", h.Datum);
    j.field("Zkousena_cast", h.Zkousena_cast);
    j.field("UT_Pristroj", h.UT_Pristroj);
    j.field("Manipulator", h.Manipulator);
    j.endObject();
    vmdumpMessages(j);
    j.endObject();
    return 0;
}

}  // namespace

// Does not run start-up itself: the caller must have loaded the records before.
void vmdumpPrintLevels(Json& j) {
    j.beginObject();
    printUrovne(j, Urovne);
    printPrevody(j, Prevody);
    nested(j, "Barvy_GL", Barvy_GL);
    vmdumpMessages(j);
    j.endObject();
}

// The usage string is also the argument grammar. The lower-case word after the name ends it, so
// the command takes no positional argument and "vmdump settings x" is refused. A description
// starting with "The" would be read as a required argument.
VMDUMP_COMMAND("settings", "settings                 the settings record (Vidometr.ini)", cmdSettings);
VMDUMP_COMMAND("levels", "levels                   levels, conversion tables and colour triplets (Urovne.dat)",
               cmdLevels);
VMDUMP_COMMAND("login", "login                    the report header (Login.app)", cmdLogin);
