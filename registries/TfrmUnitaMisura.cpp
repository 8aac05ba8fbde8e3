/*
 * Builds the units-of-measure window on UNITAMISURA, keyed on CODICE with GEN_UNITAMISURA as
 * generator name: description, notes and the factor as fields, the description alone in the list.
 */
#include "TfrmUnitaMisura.h"

#include "Dataset.h"

TfrmUnitaMisura::TfrmUnitaMisura(QWidget* parent) : FinestraArchivio(QStringLiteral("Archivio Unità di Misura"), parent)
{
    UnitaMisura = creaPrincipale(QStringLiteral("SELECT * FROM UNITAMISURA FOR UPDATE"), {"CODICE"},
                                 QStringLiteral("GEN_UNITAMISURA"));
    UnitaMisura->impostaMaiuscole({"DESCRIZIONE"});
    UnitaMisura->impostaPredefinito("VALORE", db::Decimal{10000, 4}); // a new unit counts as 1
    UnitaMisura->impostaOrdinabili({"CODICE", "DESCRIZIONE", "VALORE"});
    UnitaMisura->impostaRicercabili({"CODICE", "DESCRIZIONE", "VALORE"});
    UnitaMisura->impostaEtichetta("DESCRIZIONE", QStringLiteral("Unità di misura"));
    UnitaMisura->impostaEtichetta("NOTE", QStringLiteral("Note"));
    UnitaMisura->impostaEtichetta("VALORE", QStringLiteral("Valore"));
    UnitaMisura->ordina("DESCRIZIONE");

    campoTesto(QStringLiteral("Unità di misura"), "DESCRIZIONE");
    campoMemo(QStringLiteral("Note"), "NOTE");
    // The factor can be edited, sorted and searched on, but the list grid shows only the
    // description.
    campoTesto(QStringLiteral("Valore"), "VALORE", 100);
    creaGriglia({{"DESCRIZIONE", QStringLiteral("Unità di misura"), 240}});
}
