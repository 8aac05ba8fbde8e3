/*
 * Builds the notes archive window on the NOTE table, keyed on CODICE with GEN_NOTE passed as
 * generator name, with edit fields for the title and the content and a two-column list grid.
 */
#include "TfrmNote.h"

#include "Dataset.h"
#include "GrigliaDati.h"

TfrmNote::TfrmNote(QWidget* parent) : FinestraArchivio(QStringLiteral("Archivio Note Documenti"), parent)
{
    Note = creaPrincipale(QStringLiteral("SELECT * FROM NOTE FOR UPDATE"), {"CODICE"}, QStringLiteral("GEN_NOTE"));
    Note->impostaMaiuscole({"DESCRIZIONE"});
    Note->impostaOrdinabili({"CODICE", "DESCRIZIONE"});
    Note->impostaRicercabili({"CODICE", "DESCRIZIONE"});
    Note->impostaEtichetta("DESCRIZIONE", QStringLiteral("Nota"));
    Note->impostaEtichetta("NOTA", QStringLiteral("Contenuto"));
    Note->impostaEtichetta("NOTEBREVI", QStringLiteral("Note"));
    // The list opens sorted by title; code and title are the only columns the user can sort and
    // search on.
    Note->ordina("DESCRIZIONE");

    campoTesto(QStringLiteral("Nota"), "DESCRIZIONE");
    campoMemo(QStringLiteral("Contenuto"), "NOTA", 96);
    // The notes keep their width; the title takes what is left.
    creaGriglia({{"DESCRIZIONE", QStringLiteral("Nota"), 240}, {"NOTEBREVI", QStringLiteral("Note"), 137}})
        ->impostaColonnaElastica("DESCRIZIONE");
}
