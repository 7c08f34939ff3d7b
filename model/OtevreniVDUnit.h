#pragma once
// The choice offered when the current data set is attached to a results file: the
// name of a new scan and the existing scan preselected.
#include <QString>
#include <QStringList>

#include "CteVDUnit.h"

struct NavrhSkenuVD {
    QString ScenName;     // the new scan's name
    int vybrany = -1;     // the preselected scan among the named scans, -1: the new scan
    bool nalezen = false; // a scan of this data set is already in the file
    bool limit = false;   // no further letter is free: no new scan can be offered
};

// The base name is Num_scan + "/" + Orientation. A scan matches when its name starts
// with the base name; the last matching scan is preselected and the new scan takes the
// letter after its own (the bare base gives "A"), skipping letters already used, up to
// "Z". With no match the base name itself is offered.
NavrhSkenuVD navrhSkenuVD(const Work_Data_Rec& wd, const QString& zaklad);

// Names of the named scans in file order, with their positions in the whole list.
struct PojmenovanySken {
    QString jmeno;
    int pozice = 0;
};
std::vector<PojmenovanySken> pojmenovaneSkenyVD(const Work_Data_Rec& wd);
