/*
 * Sets up the article families window. It has one dataset keyed on CODICE and read with FOR
 * UPDATE, one upper-cased description field and a one-column grid.
 */
#include "TfrmFamiglie.h"

#include "Dataset.h"

TfrmFamiglie::TfrmFamiglie(QWidget* parent) : FinestraArchivio(QStringLiteral("Archivio Famiglie"), parent)
{
    Famiglie =
        creaPrincipale(QStringLiteral("SELECT * FROM FAMIGLIE FOR UPDATE"), {"CODICE"}, QStringLiteral("GEN_FAMIGLIE"));
    Famiglie->impostaMaiuscole({"DESCRIZIONE"});
    Famiglie->impostaOrdinabili({"CODICE", "DESCRIZIONE"});
    Famiglie->impostaRicercabili({"CODICE", "DESCRIZIONE"});
    // The label reads in the plural, while the grid column title is singular.
    Famiglie->impostaEtichetta("DESCRIZIONE", QStringLiteral("Famiglie"));
    Famiglie->ordina("DESCRIZIONE");

    campoTesto(QStringLiteral("Famiglie"), "DESCRIZIONE");
    creaGriglia({{"DESCRIZIONE", QStringLiteral("Famiglia"), 240}});
}
