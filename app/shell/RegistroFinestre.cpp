/*
 * Registers in the main window the commands that create data windows, each with a menu, an entry
 * and an opening mode; here that is Comuni under Archivi, as a child window.
 */
#include "RegistroFinestre.h"

#include "FinestraDati.h"
#include "TfrmComuni.h"
#include "TfrmMaster.h"

namespace {

template <typename Finestra>
void figlia(TfrmMaster& m, const char* menu, const char* voce, Comando::Modo modo = Comando::Modo::Figlia)
{
    Comando c;
    c.menu = QString::fromUtf8(menu);
    c.voce = QString::fromUtf8(voce);
    c.modo = modo;
    c.crea = [](QWidget*) -> QWidget* { return FinestraDati::crea<Finestra>(); };
    m.registraComando(std::move(c));
}

} // namespace

void registraFinestre(TfrmMaster& m)
{
    figlia<TfrmComuni>(m, "Archivi", "Comuni");
}
