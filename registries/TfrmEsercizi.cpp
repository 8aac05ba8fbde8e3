/*
 * Sets up the fiscal years window. It has one dataset keyed on ANNO whose three document counters
 * start at 1, and deleting a year carries an extra warning. After each confirmed save, rileggiAnni
 * reopens the session's year list. The session is looked up at that moment rather than kept by the
 * window.
 */
#include "TfrmEsercizi.h"

#include "Dataset.h"
#include "DbError.h"
#include "Messaggi.h"
#include "Sessione.h"

TfrmEsercizi::TfrmEsercizi(QWidget* parent) : FinestraArchivio(QStringLiteral("Esercizi"), parent)
{
    // No third argument is passed here, unlike the other archives' creaPrincipale calls.
    Esercizi = creaPrincipale(QStringLiteral("SELECT * FROM ANNO FOR UPDATE"), {"ANNO"});
    // Each of the three counters of a new year starts at 1, so for example the first invoice
    // number of a fresh year is 1.
    for (const char* contatore : {"INCREMENTALEDDT", "INCREMENTALEFATTURE", "INCREMENTALEPREVENTIVI"})
        Esercizi->impostaPredefinito(QString::fromLatin1(contatore), 1);
    Esercizi->impostaOrdinabili({"ANNO", "INCREMENTALEFATTURE", "INCREMENTALEDDT", "INCREMENTALEPREVENTIVI"});
    Esercizi->impostaRicercabili({"ANNO", "INCREMENTALEFATTURE", "INCREMENTALEDDT", "INCREMENTALEPREVENTIVI"});
    Esercizi->impostaEtichetta("ANNO", QStringLiteral("Anno"));
    Esercizi->impostaEtichetta("NOTE", QStringLiteral("Note"));
    Esercizi->impostaEtichetta("INCREMENTALEDDT", QStringLiteral("Progressivo DDT"));
    Esercizi->impostaEtichetta("INCREMENTALEFATTURE", QStringLiteral("Progressivo Fatture"));
    Esercizi->impostaEtichetta("INCREMENTALEPREVENTIVI", QStringLiteral("Progressivo Preventivi"));
    // The two lines are added to the usual deletion confirmation, warning that the year's
    // movements go too.
    Esercizi->impostaRigheConfermaCancellazione(
        {QStringLiteral("VERRANNO CANCELLATE ANCHE TUTTE LE MOVIMENTAZIONI"),
         QStringLiteral("RELATIVE ALL'ANNO DA ELIMINARE !!!!!!!!!!!!!!!!!!!!!!")});
    Esercizi->ordina("ANNO");

    campoTesto(QStringLiteral("Anno"), "ANNO", 80);
    campoMemo(QStringLiteral("Note"), "NOTE");
    campoTesto(QStringLiteral("Progressivo DDT"), "INCREMENTALEDDT", 80);
    campoTesto(QStringLiteral("Progressivo Fatture"), "INCREMENTALEFATTURE", 80);
    campoTesto(QStringLiteral("Progressivo Preventivi"), "INCREMENTALEPREVENTIVI", 80);
    creaGriglia({{"ANNO", QStringLiteral("Anno"), 80}});

    connect(Esercizi, &Dataset::dopoConferma, this, &TfrmEsercizi::rileggiAnni);
}

void TfrmEsercizi::rileggiAnni()
{
    // A new year is selectable at once; the list goes back to the row it was on, so the working year stays.
    Sessione* s = Sessione::corrente();
    // With no current session, or with its year list not open, nothing is reread. The list is
    // never opened from here.
    if (!s || !s->Anni().aperto())
        return;
    try {
        s->Anni().riapri();
    } catch (const db::DbError& e) {
        Messaggi::errore(this, e.text());
    }
}
