/*
 * Keeps the four long-lived report objects in one function-local static, reached through static
 * getters that return null before crea or after distruggi. Calling crea again replaces any
 * existing objects. distruggi releases them in the reverse of the order crea built them.
 */
#include "ModuliStampa.h"

#include "TQREtichetteAnagrafica.h"
#include "TQRMagazzino.h"
#include "TQRStampa.h"
#include "TQRStringGrid.h"

#include <memory>

namespace {

struct Moduli
{
    std::unique_ptr<TQRStampa> stampa;
    std::unique_ptr<TQREtichetteAnagrafica> etichetteAnagrafica;
    std::unique_ptr<TQRMagazzino> magazzino;
    std::unique_ptr<TQRStringGrid> stringGrid;
};

// A function-local static is constructed on its first call, so it exists whichever file reaches it
// first.
Moduli& moduli()
{
    static Moduli m;
    return m;
}

} // namespace

void ModuliStampa::crea(ProfiloConnessione profilo, QWidget* finestraPrincipale)
{
    Moduli& m = moduli();
    // Only the first two objects receive the profile getter; the other two take only the main
    // window.
    m.stampa = std::make_unique<TQRStampa>(profilo, finestraPrincipale);
    m.etichetteAnagrafica = std::make_unique<TQREtichetteAnagrafica>(profilo, finestraPrincipale);
    // The reports still to come stand between these and the map, then the grid printout, the last one.
    m.magazzino = std::make_unique<TQRMagazzino>(finestraPrincipale);
    m.stringGrid = std::make_unique<TQRStringGrid>(finestraPrincipale);
}

void ModuliStampa::distruggi()
{
    Moduli& m = moduli();
    m.stringGrid.reset();
    m.magazzino.reset();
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

TQRStringGrid* ModuliStampa::QRStringGrid()
{
    return moduli().stringGrid.get();
}

TQRMagazzino* ModuliStampa::QRMagazzino()
{
    return moduli().magazzino.get();
}
