#include "../printing/PdfReader.h"
#include "../printing/PreviewHelpers.h"
#include "AreaFinestre.h"
#include "Dataset.h"
#include "Messaggi.h"
#include "Modale.h"
#include "PageRenderer.h"
#include "ProgrammaDiProva.h"
#include "Sessione.h"
#include "TfrmClienti.h"
#include "TfrmMaster.h"
#include "TfrmStampaAnagrafica.h"
#include "Transaction.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class StampaClienti : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (TestDatabase::serverMode())
            GTEST_SKIP() << "windows are tested on the embedded database";
        Messaggi::registra(true);
        Modale::impostaGestore([this](QDialog* d) {
            auto* conferma = qobject_cast<TfrmStampaAnagrafica*>(d);
            EXPECT_TRUE(conferma);
            ultimaConferma = conferma->lblFiltro()->text() + " / " + conferma->lblRecord()->text();
            return procedi ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        programma = std::make_unique<ProgrammaDiProva>();
        m = programma->avvia();
        {
            db::Transaction tx(m->sessione().connessione());
            tx.execute("INSERT INTO COMUNI (CODICE, DESCRIZIONE, SIGLAPROVINCIA, CAP) VALUES (1, 'FORLÌ', 'FC', '47121')");
            tx.execute("INSERT INTO COMUNI (CODICE, DESCRIZIONE, SIGLAPROVINCIA, CAP) VALUES (2, 'CESENA', 'FC', '47521')");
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
            for (const auto& c : clienti)
                tx.execute("INSERT INTO CLIENTI (SIGLA, NOMINATIVO, INDIRIZZO, CAP, C_COMUNE, TELEFONO1, DATITESSERA)"
                           " VALUES (:S, :N, :I, :C, :K, :T, 'TESSERA ' || :S)",
                           {{"S", c.sigla}, {"N", c.nome}, {"I", c.via}, {"C", c.cap}, {"K", c.comune}, {"T", c.tel}});
            tx.commit();
        }
        m->azione("Archivi", "Clienti")->trigger();
        f = qobject_cast<TfrmClienti*>(m->areaFinestre()->activeSubWindow()->widget());
        ASSERT_TRUE(f);
    }
    void TearDown() override
    {
        chiudiAnteprime();
        Modale::impostaGestore({});
        Messaggi::registra(false);
    }
    // Prints an entry and reads the preview's pages back from a PDF.
    std::optional<PdfDocument> stampa(TfrmClienti::VoceStampa voce, PreparedReport* pagine = nullptr)
    {
        const bool fatta = f->btnStampaClick(voce);
        const QList<TCustPreview*> aperte = anteprimeAperte();
        EXPECT_EQ(fatta, aperte.size() == 1);
        if (aperte.size() != 1)
            return std::nullopt;
        const PreparedReport documento = aperte.first()->documento();
        if (pagine)
            *pagine = documento;
        chiudiAnteprime();
        const QString pdf = programma->percorso("stampa.pdf");
        EXPECT_TRUE(PageRenderer::writePdf(documento, pdf));
        return PdfDocument::read(pdf);
    }
    void filtraNomi(const QString& criterio)
    {
        f->Clienti->entraRicerca();
        f->Clienti->impostaCriterio("NOMINATIVO", criterio);
        f->Clienti->applicaRicerca();
    }

    std::unique_ptr<ProgrammaDiProva> programma;
    std::unique_ptr<TfrmMaster> m;
    TfrmClienti* f = nullptr;
    bool procedi = true;
    QString ultimaConferma;
};

TEST_F(StampaClienti, TabularPrintoutOfAFilteredListFollowsItsOrderAndKeepsItsLastColumn)
{
    filtraNomi("B*");
    f->Clienti->ordina("SIGLA", true);
    const auto pdf = stampa(TfrmClienti::VoceStampa::Tabellare);
    ASSERT_TRUE(pdf && pdf->ok);
    EXPECT_EQ(ultimaConferma, "Archivio filtrato : SI / Record interessati all'operazione di stampa : 3");
    pdf->expectLines(1, {"Anagrafica Clienti", "Nominativo.*Indirizzo.*Comune.*Telefono", "BRUNI ANNA.*VIA EMILIA 7.*CESENA.*0547 222",
                         "BORGHI PIO.*CORSO MAZZINI 3.*FORLÌ.*0543 333", "BIANCHI LUCA.*VIA ROMA 1.*FORLÌ.*0543 111"});
    EXPECT_FALSE(pdf->pages[0].contains("ROSSI")) << "only the filtered customers";
}

TEST_F(StampaClienti, SingleLabelPrintsTheCurrentCustomerAsAnAddress)
{
    filtraNomi("B*");
    ASSERT_TRUE(f->Clienti->posiziona("NOMINATIVO", "BRUNI ANNA"));
    const auto pdf = stampa(TfrmClienti::VoceStampa::EtichetteSingola);
    ASSERT_TRUE(pdf && pdf->ok);
    pdf->expectLines(1, {"BRUNI ANNA", "VIA EMILIA 7", "47521.*CESENA.*FC"});
    for (const char* altro : {"BIANCHI", "BORGHI", "ROSSI"})
        EXPECT_FALSE(pdf->pages[0].contains(altro)) << altro;
}

// The single card and label print the current customer whether the list is filtered or not (the town
// sub-selects of the print query have WHERE clauses of their own).
TEST_F(StampaClienti, SingleCardAndLabelPrintTheCurrentCustomerOnAnyList)
{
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
    PreparedReport pagine;
    const auto dettagli = stampa(TfrmClienti::VoceStampa::Dettagli, &pagine);
    ASSERT_TRUE(dettagli && dettagli->ok);
    ASSERT_GE(pagine.pageCount(), 1);
    EXPECT_TRUE(pagine.pages.front().isLandscape());
    EXPECT_TRUE(dettagli->pages[0].contains("Sigla")) << "detail sheets carry captions";

    ASSERT_TRUE(f->Clienti->posiziona("NOMINATIVO", "ROSSI MARIO"));
    const auto movimenti = stampa(TfrmClienti::VoceStampa::Magazzino, &pagine);
    ASSERT_TRUE(movimenti && movimenti->ok);
    EXPECT_FALSE(pagine.pages.front().isLandscape());
    movimenti->expectLines(1, {"Movimenti magazzino", "Cliente ROSSI MARIO", "Data.*Sigla.*Articolo.*C/S"});
}

TEST_F(StampaClienti, CancelInTheConfirmationPrintsNothing)
{
    procedi = false;
    EXPECT_FALSE(f->btnStampaClick(TfrmClienti::VoceStampa::Tabellare));
    EXPECT_TRUE(anteprimeAperte().isEmpty());
    EXPECT_EQ(ultimaConferma, "Archivio filtrato : NO / Record interessati all'operazione di stampa : 4");
    EXPECT_TRUE(f->btnStampa()->isEnabled());
    f->Clienti->modifica();
    EXPECT_FALSE(f->btnStampa()->isEnabled()) << "printing only while browsing";
    f->Clienti->annulla();
}

} // namespace
