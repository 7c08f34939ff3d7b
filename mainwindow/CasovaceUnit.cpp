#include "CasovaceUnit.h"

#include <QTimer>

#include "OknoGLUnit.h"
#include "PlochaUnit.h"
#include "model/CteVMUnit.h"
#include "model/TypyUnit.h"

namespace {

class QtCasovac : public CasovacZaklad {
public:
    QtCasovac() {
        t_.setSingleShot(true);
        QObject::connect(&t_, &QTimer::timeout, [this] {
            if (tick) tick();
        });
    }
    void spust(int ms) override { t_.start(ms); }
    void zastav() override { t_.stop(); }

private:
    QTimer t_;
};

TovarnaCasovacu& tovarna() {
    static TovarnaCasovacu t;
    return t;
}
int generaceTovarny = 0;

std::unique_ptr<CasovacZaklad> novyCasovac() {
    if (tovarna()) return tovarna()();
    return std::make_unique<QtCasovac>();
}

}  // namespace

void nastavTovarnuCasovacu(TovarnaCasovacu t) {
    uvolniCasovace();
    tovarna() = std::move(t);
    ++generaceTovarny;
}

JednorazovyPozadavek::JednorazovyPozadavek(int ms, std::function<void()> obsluha)
    : ms_(ms), obsluha_(std::move(obsluha)) {}

JednorazovyPozadavek::~JednorazovyPozadavek() = default;

void JednorazovyPozadavek::vytvor() {
    if (ceka_) return;  // the running count is left alone
    // One timer object per request, reused: a timer must not be freed inside its own tick.
    if (!casovac_ || generace_ != generaceTovarny) {
        casovac_ = novyCasovac();
        casovac_->tick = [this] { vyprsel(); };
        generace_ = generaceTovarny;
    }
    ceka_ = true;
    ++spusteni_;
    casovac_->spust(ms_);
}

bool JednorazovyPozadavek::zrus() {
    if (!ceka_) return false;
    ceka_ = false;
    if (casovac_) casovac_->zastav();
    return true;
}

void JednorazovyPozadavek::uvolni() {
    zrus();
    casovac_.reset();
}

void JednorazovyPozadavek::vyprsel() {
    if (!ceka_) return;
    // The handler ends with the request's own stop; an error on the way must not leave
    // the request pending for ever.
    const uint64_t spusteni = spusteni_;
    chranene(obsluha_);
    // Still pending from this very count (not armed anew by the handler): drop it.
    if (ceka_ && spusteni_ == spusteni) {
        ceka_ = false;
        if (casovac_) casovac_->zastav();
    }
}

JednorazovyPozadavek& Casovac_GL() {
    static JednorazovyPozadavek p(50, [] { DrawOknoGL(); });
    return p;
}

JednorazovyPozadavek& Casovac_Bodu() {
    static JednorazovyPozadavek p(100, [] { PrepocitejVelikostBodu(); });
    return p;
}

JednorazovyPozadavek& Casovac_Pohybu() {
    static JednorazovyPozadavek p(300, [] { CasovacPohybuTick(); });
    return p;
}

void VytvorCasovacGL() {
    Casovac_GL().vytvor();
    if (!VM_Data.empty()) aktualniVM().Offset1.InitGL = true;
    Stav_VM.Obnovit = true;
}

void ZrusCasovacGL() {
    if (!Casovac_GL().zrus()) return;  // a pending InitGL set elsewhere stays
    if (!VM_Data.empty()) aktualniVM().Offset1.InitGL = false;
    Stav_VM.Obnovit = false;
}

void VytvorCasovacVelikostBodu() { Casovac_Bodu().vytvor(); }

void ZrusCasovacVelikostBodu() {
    if (Casovac_Bodu().zrus()) DrawOknoGL();
}

// The moving state changes the points drawn only with thinning while moving on; the view's
// point layer looks at the state itself and keeps a layer for each, so entering or leaving
// it does not count as a change of the points (a zoom-box drag or a tool would otherwise
// have the whole layer drawn again on every move).
void VytvorCasovacPohybu() {
    Casovac_Pohybu().vytvor();
    Stav_VM.Pohyb = true;
}

void ZrusCasovacPohybu() {
    if (!Casovac_Pohybu().zrus()) return;
    Stav_VM.Pohyb = false;
    DrawOknoGL();
}

void CasovacPohybuTick() { ZrusCasovacPohybu(); }

void zrusVsechnyCasovace() {
    Casovac_GL().zrus();
    Casovac_Bodu().zrus();
    Casovac_Pohybu().zrus();
}

void uvolniCasovace() {
    Casovac_GL().uvolni();
    Casovac_Bodu().uvolni();
    Casovac_Pohybu().uvolni();
}
