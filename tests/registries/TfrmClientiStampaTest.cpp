/*
 * Prints the customer registry from its window and checks the output. Each test opens the Clienti
 * window over four seeded customers in two towns, may narrow the list with a name search, and
 * positions on a row. It then calls stampa, which presses a print entry through
 * ProvaFinestre::stampa, answers the confirmation with procedi and keeps its text in
 * ultimaConferma. The preview is written to a PDF and read back for text matching. apriClienti
 * must run first, because filtraNomi and stampa both go through f.
 */
#include "Dataset.h"
#include "PageRenderer.h"
#include "PdfReader.h"
#include "ProvaFinestre.h"
#include "TfrmClienti.h"
#include "TfrmStampaAnagrafica.h"

#include <QLabel>
#include <QToolButton>

namespace {

class StampaClienti : public ProvaFinestre
{
protected:
    // The towns get fixed codes 1 and 2 so each customer row can point at them by number.
    // Customers are inserted out of short-code order (AA, CC, BB, DD) so an ordering by SIGLA
    // shows in the printout.
    void allestisci() override
    {
        esegui("INSERT INTO COMUNI (CODICE, DESCRIZIONE, SIGLAPROVINCIA, CAP) VALUES (1, 'FORLÌ', 'FC', '47121')");
        esegui("INSERT INTO COMUNI (CODICE, DESCRIZIONE, SIGLAPROVINCIA, CAP) VALUES (2, 'CESENA', 'FC', '47521')");
        const struct
        {
            const char* sigla;
            const char* nome;
            const char* via;
            const char* cap;
            int comune;
            const char* tel;
        } clienti[] = {{"AA", "BIANCHI LUCA", "VIA ROMA 1", "47121", 1, "0543 111"},
                       {"CC", "BRUNI ANNA", "VIA EMILIA 7", "47521", 2, "0547 222"},
                       {"BB", "BORGHI PIO", "CORSO MAZZINI 3", "47121", 1, "0543 333"},
                       {"DD", "ROSSI MARIO", "VIALE ITALIA 9", "47521", 2, "0547 444"}};
        // DATITESSERA is built in SQL from the short code, so customer AA gets 'TESSERA AA'.
        for (const auto& c : clienti)
            esegui("INSERT INTO CLIENTI (SIGLA, NOMINATIVO, INDIRIZZO, CAP, C_COMUNE, TELEFONO1, DATITESSERA)"
                   " VALUES (:S, :N, :I, :C, :K, :T, 'TESSERA ' || :S)",
                   {{"S", c.sigla}, {"N", c.nome}, {"I", c.via}, {"C", c.cap}, {"K", c.comune}, {"T", c.tel}});
    }
    void apriClienti()
    {
        // The ASSERT inside a void helper only ends the helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test.
        f = apri<TfrmClienti>("Archivi", "Clienti");
        ASSERT_TRUE(f);
    }
    // Prints an entry and reads the preview's pages back from a PDF.
    std::optional<PdfDocument> stampa(TfrmClienti::VoceStampa voce, PreparedReport* pagine = nullptr)
    {
        bool fatta = false;
        const auto documento =
            ProvaFinestre::stampa([&] { fatta = f->btnStampaClick(voce); }, procedi, &ultimaConferma);
        // btnStampaClick's own result must agree with whether a document came out. A cancelled
        // confirmation gives false and no document.
        EXPECT_EQ(fatta, documento.has_value());
        if (!documento)
            return std::nullopt;
        // When given, pagine receives the prepared report so a test can check page orientation,
        // which the PDF text does not carry.
        if (pagine)
            *pagine = *documento;
        // Every call writes the same file, so each read sees only the latest printout.
        const QString pdf = percorso("stampa.pdf");
        EXPECT_TRUE(PageRenderer::writePdf(*documento, pdf));
        return PdfDocument::read(pdf);
    }
    void filtraNomi(const QString& criterio)
    {
        // The search has to be entered, given its criterion and applied in this order for the list
        // to narrow.
        f->Clienti->entraRicerca();
        f->Clienti->impostaCriterio("NOMINATIVO", criterio);
        f->Clienti->applicaRicerca();
    }

    // Set by apriClienti; null until then.
    TfrmClienti* f = nullptr;
    // The answer given to the print confirmation; false cancels the printout.
    bool procedi = true;
    // The text of the last confirmation shown, so tests can check the record count it reports.
    QString ultimaConferma;
};

// As main() runs the program: the real confirmation answered by key, the real modal preview.
TEST_F(StampaClienti, TabularPrintoutOfAFilteredListFollowsItsOrderAndKeepsItsLastColumn)
{
    comeMain([&] {
        ASSERT_NO_FATAL_FAILURE(apriClienti());
        // "B*" keeps BIANCHI, BRUNI and BORGHI. With true, SIGLA descends, so the rows come out CC
        // (BRUNI), BB (BORGHI), AA (BIANCHI).
        filtraNomi("B*");
        f->Clienti->ordina("SIGLA", true);
        const auto pdf = stampa(TfrmClienti::VoceStampa::Tabellare);
        ASSERT_TRUE(pdf && pdf->ok);
        EXPECT_EQ(ultimaConferma, "Archivio filtrato : SI / Record interessati all'operazione di stampa : 3");
        pdf->expectLines(1,
                         {"Anagrafica Clienti", "Nominativo.*Indirizzo.*Comune.*Telefono",
                          "BRUNI ANNA.*VIA EMILIA 7.*CESENA.*0547 222", "BORGHI PIO.*CORSO MAZZINI 3.*FORLÌ.*0543 333",
                          "BIANCHI LUCA.*VIA ROMA 1.*FORLÌ.*0543 111"});
        EXPECT_FALSE(pdf->pages[0].contains("ROSSI")) << "only the filtered customers";
        // No message box may have appeared during the whole run.
        EXPECT_TRUE(box().visti().isEmpty()) << box().testi().join('|').toStdString();
    });
}

TEST_F(StampaClienti, SingleLabelPrintsTheCurrentCustomerAsAnAddress)
{
    ASSERT_NO_FATAL_FAILURE(apriClienti());
    filtraNomi("B*");
    // The single entries print the row the dataset is positioned on, not the whole filtered list.
    ASSERT_TRUE(f->Clienti->posiziona("NOMINATIVO", "BRUNI ANNA"));
    const auto pdf = stampa(TfrmClienti::VoceStampa::EtichetteSingola);
    ASSERT_TRUE(pdf && pdf->ok);
    // The third address line joins postal code, town and province.
    pdf->expectLines(1, {"BRUNI ANNA", "VIA EMILIA 7", "47521.*CESENA.*FC"});
    for (const char* altro : {"BIANCHI", "BORGHI", "ROSSI"})
        EXPECT_FALSE(pdf->pages[0].contains(altro)) << altro;
}

// The single card and label print the current customer whether the list is filtered or not (the town
// sub-selects of the print query have WHERE clauses of their own).
TEST_F(StampaClienti, SingleCardAndLabelPrintTheCurrentCustomerOnAnyList)
{
    ASSERT_NO_FATAL_FAILURE(apriClienti());
    // Each pass switches between the full list and the filtered one, so the current customer is
    // printed from both.
    for (const bool filtrato : {false, true}) {
        for (const auto voce : {TfrmClienti::VoceStampa::EtichetteSingola, TfrmClienti::VoceStampa::TessereSingola}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(filtrato ? "filtrato" : "tutti").arg(int(voce)).toStdString());
            if (filtrato)
                filtraNomi("B*");
            else
                f->Clienti->togliRicerca();
            ASSERT_TRUE(f->Clienti->posiziona("NOMINATIVO", "BORGHI PIO"));
            const auto pdf = stampa(voce);
            ASSERT_TRUE(pdf && pdf->ok);
            EXPECT_TRUE(pdf->pages[0].contains("BORGHI PIO"));
            EXPECT_TRUE(pdf->pages[0].contains("FORL")) << "the town comes from its sub-select";
            for (const char* altro : {"BIANCHI", "BRUNI", "ROSSI"})
                EXPECT_FALSE(pdf->pages[0].contains(altro)) << altro;
        }
    }
}

TEST_F(StampaClienti, DetailsInLandscapeAndStockMovementsWithTheirTwoLineTitle)
{
    ASSERT_NO_FATAL_FAILURE(apriClienti());
    PreparedReport pagine;
    const auto dettagli = stampa(TfrmClienti::VoceStampa::Dettagli, &pagine);
    ASSERT_TRUE(dettagli && dettagli->ok);
    ASSERT_GE(pagine.pageCount(), 1);
    // The detail sheets come out landscape, while the stock movements below come out portrait.
    EXPECT_TRUE(pagine.pages.front().isLandscape());
    EXPECT_TRUE(dettagli->pages[0].contains("Sigla")) << "detail sheets carry captions";

    // The movements printout is for the current customer, so it is positioned on one with
    // movements in its title.
    ASSERT_TRUE(f->Clienti->posiziona("NOMINATIVO", "ROSSI MARIO"));
    const auto movimenti = stampa(TfrmClienti::VoceStampa::Magazzino, &pagine);
    ASSERT_TRUE(movimenti && movimenti->ok);
    EXPECT_FALSE(pagine.pages.front().isLandscape());
    movimenti->expectLines(1, {"Movimenti magazzino", "Cliente ROSSI MARIO", "Data.*Sigla.*Articolo.*C/S"});
}

TEST_F(StampaClienti, CancelInTheConfirmationPrintsNothing)
{
    ASSERT_NO_FATAL_FAILURE(apriClienti());
    procedi = false;
    EXPECT_FALSE(stampa(TfrmClienti::VoceStampa::Tabellare));
    // With no filter, the confirmation counts all four customers.
    EXPECT_EQ(ultimaConferma, "Archivio filtrato : NO / Record interessati all'operazione di stampa : 4");
    EXPECT_TRUE(f->btnStampa()->isEnabled());
    f->Clienti->modifica();
    // Entering edit disables the print button. annulla then leaves the dataset browsing again for
    // teardown.
    EXPECT_FALSE(f->btnStampa()->isEnabled()) << "printing only while browsing";
    f->Clienti->annulla();
}

} // namespace
