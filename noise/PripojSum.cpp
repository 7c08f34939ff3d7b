#include "PripojSum.h"

#include "VyhodnoceniSumuForm.h"
#include "mainwindow/JeFormUnit.h"
#include "mainwindow/ZobrazUnit.h"

void PripojSum() {
    nastavTvurceOkna(Okno::VyhodnoceniSumu, []() -> QWidget* {
        // One window at a time: all of them would share one evaluation and one file name,
        // and a second one would replace the work of the first without a question.
        if (JeForm[JeFormOkno::TFormVyhodnoceniSumu])
            if (auto* w = qobject_cast<TFormVyhodnoceniSumu*>(posledniOkno(Okno::VyhodnoceniSumu))) return w;
        return new TFormVyhodnoceniSumu;
    });
}
