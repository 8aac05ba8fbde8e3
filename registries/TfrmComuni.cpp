/*
 * Sets up the towns window on the shared archive base. It builds one dataset, read with FOR UPDATE
 * and keyed on CODICE, then sets its upper-cased, orderable and searchable columns and labels.
 * Last come three text fields and a list grid, all bound to that dataset.
 */
#include "TfrmComuni.h"

#include "Dataset.h"

TfrmComuni::TfrmComuni(QWidget* parent) : FinestraArchivio(QStringLiteral("Archivio Comuni"), parent)
{
    Comuni = creaPrincipale(QStringLiteral("SELECT * FROM COMUNI FOR UPDATE"), {"CODICE"}, QStringLiteral("GEN_COMUNI"));
    Comuni->impostaMaiuscole({"DESCRIZIONE", "SIGLAPROVINCIA", "CAP"});
    Comuni->impostaOrdinabili({"CODICE", "DESCRIZIONE", "SIGLAPROVINCIA", "CAP"});
    Comuni->impostaRicercabili({"CODICE", "DESCRIZIONE", "SIGLAPROVINCIA", "CAP"});
    Comuni->impostaEtichetta("DESCRIZIONE", QStringLiteral("Comune"));
    Comuni->impostaEtichetta("SIGLAPROVINCIA", QStringLiteral("Provincia"));
    Comuni->impostaEtichetta("CAP", QStringLiteral("CAP"));
    // The list opens ordered by town name. CODICE stays orderable and searchable even though no
    // field or grid column shows it.
    Comuni->ordina("DESCRIZIONE");

    campoTesto(QStringLiteral("Comune"), "DESCRIZIONE");
    campoTesto(QStringLiteral("Provincia"), "SIGLAPROVINCIA", 60);
    campoTesto(QStringLiteral("CAP"), "CAP", 80);
    creaGriglia({{"DESCRIZIONE", QStringLiteral("Comune"), 240},
                 {"SIGLAPROVINCIA", QStringLiteral("Provincia"), 70},
                 {"CAP", QStringLiteral("CAP"), 70}});
}
