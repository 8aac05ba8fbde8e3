/*
 * Sets up the payment terms window on the shared archive base. A single dataset keyed on CODICE
 * and read with FOR UPDATE backs a description field, a notes memo and a one-column grid. The list
 * is ordered by description.
 */
#include "TfrmCondizioniPagamento.h"

#include "Dataset.h"

TfrmCondizioniPagamento::TfrmCondizioniPagamento(QWidget* parent)
    : FinestraArchivio(QStringLiteral("Archivio Condizioni di Pagamento"), parent)
{
    CondizioniPagamento = creaPrincipale(QStringLiteral("SELECT * FROM CONDIZIONIPAGAMENTO FOR UPDATE"), {"CODICE"},
                                         QStringLiteral("GEN_CONDIZIONIPAGAMENTO"));
    CondizioniPagamento->impostaMaiuscole({"DESCRIZIONE"});
    // GIORNI and PERCENTUALI are offered for ordering and searching, though no field shows them.
    CondizioniPagamento->impostaOrdinabili({"CODICE", "DESCRIZIONE", "GIORNI", "PERCENTUALI"});
    CondizioniPagamento->impostaRicercabili({"CODICE", "DESCRIZIONE", "GIORNI", "PERCENTUALI"});
    CondizioniPagamento->impostaEtichetta("DESCRIZIONE", QStringLiteral("Condizione di pagamento"));
    // NOTE gets a label for its memo field but is left out of the orderable and searchable lists.
    CondizioniPagamento->impostaEtichetta("NOTE", QStringLiteral("Note"));
    CondizioniPagamento->ordina("DESCRIZIONE");

    campoTesto(QStringLiteral("Condizione di pagamento"), "DESCRIZIONE");
    campoMemo(QStringLiteral("Note"), "NOTE");
    // The grid shows only the description. The notes of the current row are seen in the memo
    // field.
    creaGriglia({{"DESCRIZIONE", QStringLiteral("Condizione"), 240}});
}
