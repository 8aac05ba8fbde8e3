#pragma once

#include "ConnectionProfile.h"

#include <functional>

class QWidget;
class TQRStampa;
class TQREtichetteAnagrafica;
class TQRMagazzino;
class TQRStringGrid;

// The report objects that live for the whole run, created by the main window at start-up in their order and
// reached by every window that prints.
class ModuliStampa
{
public:
    using ProfiloConnessione = std::function<db::ConnectionProfile()>;

    static void crea(ProfiloConnessione profilo, QWidget* finestraPrincipale);
    static void distruggi();

    static TQRStampa* QRStampa();
    static TQREtichetteAnagrafica* QREtichetteAnagrafica();
    static TQRMagazzino* QRMagazzino();
    static TQRStringGrid* QRStringGrid();
};
