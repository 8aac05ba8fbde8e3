/*
 * Builds the carriage-terms archive window on the PORTI table, keyed on CODICE with GEN_PORTI as
 * generator name: one text field and a one-column list, both on DESCRIZIONE.
 */
#include "TfrmPorti.h"

#include "Dataset.h"

TfrmPorti::TfrmPorti(QWidget* parent) : FinestraArchivio(QStringLiteral("Archivio Porti"), parent)
{
    Porti = creaPrincipale(QStringLiteral("SELECT * FROM PORTI FOR UPDATE"), {"CODICE"}, QStringLiteral("GEN_PORTI"));
    Porti->impostaMaiuscole({"DESCRIZIONE"});
    Porti->impostaOrdinabili({"CODICE", "DESCRIZIONE"});
    Porti->impostaRicercabili({"CODICE", "DESCRIZIONE"});
    Porti->impostaEtichetta("DESCRIZIONE", QStringLiteral("Porto"));
    Porti->ordina("DESCRIZIONE");

    campoTesto(QStringLiteral("Porto"), "DESCRIZIONE");
    creaGriglia({{"DESCRIZIONE", QStringLiteral("Porto"), 240}});
}
