/*
 * Registers the main menu's commands with the main window: each is a Comando carrying its menu,
 * entry, mode and a crea function, moved into registraComando. Most are data windows made by
 * FinestraDati::crea; Opzioni and Informazioni Articoli have builders of their own.
 */
#include "RegistroFinestre.h"

#include "FinestraDati.h"
#include "Sessione.h"
#include "TfrmAcquistiMis.h"
#include "TfrmVenditeMis.h"
#include "TfrmArticoli.h"
#include "TfrmCategorie.h"
#include "TfrmCausali.h"
#include "TfrmClienti.h"
#include "TfrmComuni.h"
#include "TfrmCondizioniPagamento.h"
#include "TfrmEsercizi.h"
#include "TfrmFamiglie.h"
#include "TfrmFornitori.h"
#include "TfrmInfoArticoli.h"
#include "TfrmMagazzini.h"
#include "TfrmMaster.h"
#include "TfrmCaricoScarico.h"
#include "TfrmMovMagMis.h"
#include "TfrmNote.h"
#include "TfrmOpzioni.h"
#include "TfrmPorti.h"
#include "TfrmSpeseSconti.h"
#include "TfrmUnitaMisura.h"

namespace {

// The window type is fixed at compile time; menu and entry are read as UTF-8 so names such as
// Unità misura keep their accent.
template <typename Finestra>
void figlia(TfrmMaster& m, const char* menu, const char* voce, Comando::Modo modo = Comando::Modo::Figlia)
{
    Comando c;
    c.menu = QString::fromUtf8(menu);
    c.voce = QString::fromUtf8(voce);
    c.modo = modo;
    // The parent is ignored: these child windows are created without an owner here.
    c.crea = [](QWidget*) -> QWidget* { return FinestraDati::crea<Finestra>(); };
    m.registraComando(std::move(c));
}

void opzioni(TfrmMaster& m)
{
    Comando c;
    c.menu = QStringLiteral("Strumenti");
    c.voce = QStringLiteral("Opzioni");
    c.modo = Comando::Modo::Modale;
    c.chiuso = true;
    // A window whose FormCreate fails is freed at once and null is returned in its place.
    c.crea = [](QWidget* parent) -> QWidget* {
        auto* f = new TfrmOpzioni(parent);
        if (!f->FormCreate()) {
            delete f;
            return nullptr;
        }
        return f;
    };
    // Shown or refused, the key-help panel follows the stored setting.
    c.dopo = [] {
        // Without a current session there is nothing to reread and dopo does nothing.
        if (Sessione* s = Sessione::corrente())
            s->leggiBarraAiuto();
    };
    m.registraComando(std::move(c));
}

void informazioniArticoli(TfrmMaster& m)
{
    Comando c;
    c.menu = QStringLiteral("Magazzino +");
    c.voce = QStringLiteral("Informazioni Articoli");
    c.modo = Comando::Modo::Strumento;
    // The tool window comes from TfrmInfoArticoli::mostra, not from an instance built here.
    c.crea = [](QWidget*) -> QWidget* { return TfrmInfoArticoli::mostra(); };
    m.registraComando(std::move(c));
}

} // namespace

void registraFinestre(TfrmMaster& m)
{
    // Four entries are maximised child windows (Clienti, Fornitori, Articoli, Carico Scarico); the
    // rest are plain child windows except the Informazioni Articoli tool and the modal Opzioni.
    figlia<TfrmEsercizi>(m, "Archivi", "Esercizi");
    figlia<TfrmComuni>(m, "Archivi", "Comuni");
    figlia<TfrmClienti>(m, "Archivi", "Clienti", Comando::Modo::FigliaMassimizzata);
    figlia<TfrmMagazzini>(m, "Magazzino +", "Magazzini");
    figlia<TfrmFornitori>(m, "Magazzino +", "Fornitori", Comando::Modo::FigliaMassimizzata);
    figlia<TfrmCategorie>(m, "Magazzino +", "Categorie");
    figlia<TfrmFamiglie>(m, "Magazzino +", "Famiglie");
    figlia<TfrmUnitaMisura>(m, "Magazzino +", "Unità misura");
    figlia<TfrmArticoli>(m, "Magazzino +", "Articoli", Comando::Modo::FigliaMassimizzata);
    informazioniArticoli(m);
    figlia<TfrmAcquistiMis>(m, "Magazzino +", "Acquisti");
    figlia<TfrmVenditeMis>(m, "Magazzino +", "Vendite");
    figlia<TfrmCaricoScarico>(m, "Magazzino +", "Carico Scarico", Comando::Modo::FigliaMassimizzata);
    figlia<TfrmMovMagMis>(m, "Magazzino +", "Movimenti");
    figlia<TfrmCausali>(m, "Fatturazione", "Causali");
    figlia<TfrmCondizioniPagamento>(m, "Fatturazione", "Condizioni Pagamento");
    figlia<TfrmNote>(m, "Fatturazione", "Note Documenti");
    figlia<TfrmPorti>(m, "Fatturazione", "Porti");
    figlia<TfrmSpeseSconti>(m, "Fatturazione", "Spese/Sconti");
    opzioni(m);
}
