#pragma once
#include <QString>

// Merges the PD file at `path` into the current data set as the PD choice does: the
// kind test decides between the fixed-width and the XML merge. For an XML file,
// `scanText` names the scan (empty: the first scan of the file).
void vmdumpMergePd(const QString& path, const QString& scanText);
