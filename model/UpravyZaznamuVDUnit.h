#pragma once
// Editing the working records by hand: adding and removing an indication, removing a
// scan, setting a takt's state, and appending a scan typed in the add-scan dialog. Plain
// functions over the rows (and, for the images of removed indications, the results
// record), so the window and the tests share them. Rows are indexed from 0; each
// function returns the row that is current afterwards (-1 for an empty table).
#include <QString>
#include <vector>

#include "ZaznamyVDUnit.h"

// Empties the image of an indication row that has one: the row loses its link, the
// image keeps its place in the list (so other rows' links stay valid) with no points.
void vyprazdniObrazZaznamu(ZaznamVD& r, PVDRecord& v);

// "Přidat záznam" (after the question): a new indication for the current row's takt.
// A takt with indications gets a row after the current one; a takt without indications
// or not evaluated becomes its first indication; a takt without records is left alone.
int PridatZaznamVD(std::vector<ZaznamVD>& z, int aktualni);

// "Odstranit záznam" (after the question) on an indication row.
int OdstranitZaznamVD(std::vector<ZaznamVD>& z, int aktualni, PVDRecord& v);

// "Odstranit sken" (after the question): the current row's scan and the separator after
// it. False (nothing removed) when no scan's first row lies at or above the current row.
bool OdstranitSkenVD(std::vector<ZaznamVD>& z, int& aktualni, PVDRecord& v);

// The state box: "NEHODNOCENO" (2) or "BEZ INDIKACÍ" (3) for the current row's takt;
// any other state changes nothing.
int ZmenStavTaktuVD(std::vector<ZaznamVD>& z, int aktualni, int stav, PVDRecord& v);

// One takt of the add-scan dialog.
struct TaktNovehoSkenu {
    int Takt = 0;
    QString Sonda;
    QString Smer;
};
// The dialog's takt table for a takt count: rows 1..n, keeping what the rows that
// stay hold.
void nastavPocetTaktu(std::vector<TaktNovehoSkenu>& t, int pocet);
// A row of the table belongs to a scan of this name (blanks around either name aside). A
// save joins scans of one name, so the add-scan dialog takes no name already there.
bool skenVZaznamechVD(const std::vector<ZaznamVD>& z, const QString& sken);
// "Vlož sken": a separator when the table has rows, then one "NEHODNOCENO" row per takt.
// Returns the number of rows appended.
int VlozSkenVD(std::vector<ZaznamVD>& z, const QString& sken, const std::vector<TaktNovehoSkenu>& t);
