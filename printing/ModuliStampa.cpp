#include "ModuliStampa.h"

#include "TQREtichetteAnagrafica.h"
#include "TQRStampa.h"

#include <memory>

namespace {

struct Moduli
{
    std::unique_ptr<TQRStampa> stampa;
    std::unique_ptr<TQREtichetteAnagrafica> etichetteAnagrafica;
};

Moduli& moduli()
{
    static Moduli m;
    return m;
}

} // namespace

void ModuliStampa::crea(ProfiloConnessione profilo, QWidget* finestraPrincipale)
{
    Moduli& m = moduli();
    m.stampa = std::make_unique<TQRStampa>(profilo, finestraPrincipale);
    m.etichetteAnagrafica = std::make_unique<TQREtichetteAnagrafica>(profilo, finestraPrincipale);
}

void ModuliStampa::distruggi()
{
    Moduli& m = moduli();
    m.etichetteAnagrafica.reset();
    m.stampa.reset();
}

TQRStampa* ModuliStampa::QRStampa()
{
    return moduli().stampa.get();
}

TQREtichetteAnagrafica* ModuliStampa::QREtichetteAnagrafica()
{
    return moduli().etichetteAnagrafica.get();
}
