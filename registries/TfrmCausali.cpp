/*
 * Sets up the transport-reasons archive: one list from CAUSALI, keyed by CODICE from GEN_CAUSALI,
 * with DESCRIZIONE in capitals and in order, edited through one text field and shown in a single
 * 240-wide grid column.
 */
#include "TfrmCausali.h"

#include "Dataset.h"

TfrmCausali::TfrmCausali(QWidget* parent) : FinestraArchivio(QStringLiteral("Archivio Causali Trasporto"), parent)
{
    Causali =
        creaPrincipale(QStringLiteral("SELECT * FROM CAUSALI FOR UPDATE"), {"CODICE"}, QStringLiteral("GEN_CAUSALI"));
    Causali->impostaMaiuscole({"DESCRIZIONE"});
    Causali->impostaOrdinabili({"CODICE", "DESCRIZIONE"});
    Causali->impostaRicercabili({"CODICE", "DESCRIZIONE"});
    Causali->impostaEtichetta("DESCRIZIONE", QStringLiteral("Causale"));
    Causali->ordina("DESCRIZIONE");

    campoTesto(QStringLiteral("Causale"), "DESCRIZIONE");
    creaGriglia({{"DESCRIZIONE", QStringLiteral("Causale"), 240}});
}
