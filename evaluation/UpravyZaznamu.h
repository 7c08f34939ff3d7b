#pragma once
// The record commands of the evaluation window: edit the values, add a scan by hand,
// remove a scan, add or remove an indication, and the takt state box.
class TFormHodnoceniSouborVD;

void UpravitZaznamClick(TFormHodnoceniSouborVD& w);
void PridatSkenClick(TFormHodnoceniSouborVD& w);
void OdstranitSkenClick(TFormHodnoceniSouborVD& w);
void PridatZaznamClick(TFormHodnoceniSouborVD& w);
void OdstranitZaznamClick(TFormHodnoceniSouborVD& w);
// `index` is the item chosen in the state box.
void StavZaznamuChange(TFormHodnoceniSouborVD& w, int index);
