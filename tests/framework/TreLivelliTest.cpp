#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "FinestraElencoDettagli.h"
#include "ModuloCampi.h"
#include "ProvaFinestre.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

namespace {

// A document with its lines and the notes of each line, declared as the document windows declare theirs: the
// header on the list and "&Dettagli", the lines below it with Shift and the keys, the notes of the current line on
// a page of their own.
class FinestraTreLivelli : public FinestraElencoDettagli
{
public:
    FinestraTreLivelli() : FinestraElencoDettagli(QStringLiteral("Documenti"), aiutoLungo())
    {
        Documenti = creaPrincipale("SELECT * FROM PROVA_DOC FOR UPDATE", {"ID"}, "GEN_PROVA_DOC");
        Documenti->impostaRicercabili({"NOME"});
        Documenti->ordina("ID");
        creaGriglia({{"NOME", "Documento", 200}});
        Righe = creaDataset("SELECT * FROM PROVA_RIGHE FOR UPDATE", {"ID"}, "GEN_PROVA_RIGHE");
        Righe->legaMaster(Documenti, {{"ID_DOC", "ID"}});
        Righe->ordina("ID");
        Note = creaDataset("SELECT * FROM PROVA_NOTE FOR UPDATE", {"ID"}, "GEN_PROVA_NOTE");
        Note->legaMaster(Righe, {{"ID_RIGA", "ID"}});
        Note->impostaRicercabili({"TESTO"});
        Note->ordina("ID");

        ModuloCampi(paginaDettagli(), Documenti).testo(0, 0, "NOME", 0, 1, "Documento");
        auto* righe = new QWidget(paginaDettagli());
        static_cast<QGridLayout*>(paginaDettagli()->layout())->addWidget(righe, 1, 0, 1, 2);
        ModuloCampi(righe, Righe, 0).testo(0, 0, "DESCRIZIONE", 0, 1, "Riga");
        impostaInferiore(Righe, righe);

        PaginaNote = aggiungiPagina("&Note");
        TestoNota = ModuloCampi(PaginaNote, Note).testo(0, 0, "TESTO", 0, 1, "Nota");
        AzioniNote = datasetPerPagina(PaginaNote, Note);
        impostaFiltroDaUltimoCambiato(true);
    }
    Dataset* Documenti;
    Dataset* Righe;
    Dataset* Note;
    QWidget* PaginaNote;
    CampoTesto* TestoNota;
    AzioniDataset* AzioniNote;
};

// Documents whose lines are only browsed and searched, on a page of their own that reads them only while it shows;
// the update bar is reduced to running, dropping and reading again.
class FinestraRigheInPagina : public FinestraElencoDettagli
{
public:
    FinestraRigheInPagina() : FinestraElencoDettagli(QStringLiteral("Documenti"), aiutoBreve())
    {
        Documenti = creaPrincipale("SELECT * FROM PROVA_DOC", {"ID"});
        Documenti->impostaRicercabili({"NOME"});
        Documenti->ordina("ID");
        creaGriglia({{"NOME", "Documento", 200}});
        ModuloCampi(paginaDettagli(), Documenti).testo(0, 0, "NOME", 0, 1, "Documento");
        Righe = aggiungiDataset(new Dataset(this), false);
        Righe->impostaSql("SELECT * FROM PROVA_RIGHE");
        Righe->impostaChiavi({"ID"});
        Righe->legaMaster(Documenti, {{"ID_DOC", "ID"}});
        Righe->impostaRicercabili({"DESCRIZIONE"});
        Righe->ordina("ID");
        PaginaRighe = aggiungiPagina("&Righe");
        ModuloCampi(PaginaRighe, Righe).testo(0, 0, "DESCRIZIONE", 0, 1, "Riga");
        leggiSoloInPagina(Righe, PaginaRighe);
        AzioniRighe = datasetPerPagina(PaginaRighe, Righe);
        barraAggiornamento()->impostaPulsanti(BarraAggiornamento::ConfermaAnnullaRileggi);
        impostaFiltroDaUltimoCambiato(true);
    }
    Dataset* Documenti;
    Dataset* Righe;
    QWidget* PaginaRighe;
    AzioniDataset* AzioniRighe;
};

// The window opened from the program's menu, on a document with one line and two notes.
class TreLivelli : public ProvaFinestre
{
protected:
    void allestisci() override
    {
        for (const char* sql :
             {"CREATE TABLE PROVA_DOC (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40))",
              "CREATE TABLE PROVA_RIGHE (ID INTEGER NOT NULL PRIMARY KEY,"
              " ID_DOC INTEGER NOT NULL REFERENCES PROVA_DOC ON DELETE CASCADE, DESCRIZIONE VARCHAR(40))",
              "CREATE TABLE PROVA_NOTE (ID INTEGER NOT NULL PRIMARY KEY,"
              " ID_RIGA INTEGER NOT NULL REFERENCES PROVA_RIGHE ON DELETE CASCADE, TESTO VARCHAR(40))",
              "CREATE SEQUENCE GEN_PROVA_DOC", "CREATE SEQUENCE GEN_PROVA_RIGHE", "CREATE SEQUENCE GEN_PROVA_NOTE",
              "INSERT INTO PROVA_DOC VALUES (1, 'PRIMO')", "INSERT INTO PROVA_RIGHE VALUES (1, 1, 'RIGA UNO')",
              "INSERT INTO PROVA_NOTE VALUES (1, 1, 'NOTA A')", "INSERT INTO PROVA_NOTE VALUES (2, 1, 'NOTA B')",
              "ALTER SEQUENCE GEN_PROVA_DOC RESTART WITH 1", "ALTER SEQUENCE GEN_PROVA_RIGHE RESTART WITH 1",
              "ALTER SEQUENCE GEN_PROVA_NOTE RESTART WITH 2"})
            esegui(QString::fromLatin1(sql));
    }
};

// Each page's bars, keys and count act on its own dataset; a pending row of any level turns the others' actions
// off; Enter applies the criteria of the dataset being searched and "DATI FILTRATI" follows it.
TEST_F(TreLivelli, EachLevelIsDrivenOnItsPageAndAPendingRowHoldsTheOthers)
{
    // As main() runs the program: the keys where the window leaves the focus, the clerk's clicks, real boxes.
    comeMain([&] {
        auto* f = apriFinestraDiProva<FinestraTreLivelli>();
        ASSERT_TRUE(f);
        clicPagina(f->pagine(), f->paginaDettagli());
        ASSERT_TRUE(fuocoIn(f)) << "the window has no focus: key lost";
        tasto(Qt::Key_F3, Qt::ShiftModifier);
        ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Inserimento) << "Shift+F3: a line";
        EXPECT_FALSE(f->azioni()->edita()->isEnabled()) << "the header waits for the line";
        EXPECT_FALSE(f->pnlMaster()->isEnabled());
        tasto(Qt::Key_F2);
        EXPECT_EQ(f->Documenti->stato(), Dataset::Stato::Consultazione);
        scriviIn(f->campo<CampoTesto>("DESCRIZIONE"), "RIGA DUE");
        tasto(Qt::Key_F5, Qt::ShiftModifier);
        ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione);
        EXPECT_TRUE(f->pnlMaster()->isEnabled());
        EXPECT_TRUE(f->azioni()->edita()->isEnabled());
        ASSERT_TRUE(f->Righe->posiziona("ID", 1));
        ASSERT_EQ(f->Righe->valore("DESCRIZIONE").toString(), "RIGA UNO");

        // The notes' page: the bars, the count and the plain keys are the notes'.
        clicPagina(f->pagine(), f->PaginaNote);
        EXPECT_EQ(f->barraAggiornamento()->azioni(), f->AzioniNote);
        f->azioneConta()->trigger();
        EXPECT_EQ(f->etichettaConteggio()->text(), "2");
        ASSERT_TRUE(fuocoIn(f)) << "the window has no focus: key lost";
        tasto(Qt::Key_F3);
        ASSERT_EQ(f->Note->stato(), Dataset::Stato::Inserimento);
        EXPECT_EQ(f->Documenti->stato(), Dataset::Stato::Consultazione) << "F3 is the notes' here";
        EXPECT_FALSE(f->azioniInferiori()->nuovo()->isEnabled());
        tasto(Qt::Key_F3, Qt::ShiftModifier);
        EXPECT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione) << "no line while a note is pending";
        scriviIn(f->TestoNota, "NOTA C");
        tasto(Qt::Key_F5);
        ASSERT_EQ(f->Note->stato(), Dataset::Stato::Consultazione);
        f->azioneConta()->trigger();
        EXPECT_EQ(f->etichettaConteggio()->text(), "3");
        EXPECT_EQ(f->Note->valore("ID_RIGA").toInt(), 1) << "the note belongs to the current line";

        // Searching the notes: F8, criteria, Enter.
        tasto(Qt::Key_F8);
        ASSERT_EQ(f->Note->stato(), Dataset::Stato::Ricerca);
        EXPECT_EQ(f->Documenti->stato(), Dataset::Stato::Consultazione);
        scriviIn(f->TestoNota, "NOTA B");
        tasto(Qt::Key_Return);
        ASSERT_EQ(f->Note->stato(), Dataset::Stato::Consultazione);
        EXPECT_EQ(f->Note->caricaTutte(), 1);
        EXPECT_TRUE(f->lblFiltro()->isVisibleTo(f)) << "the notes are filtered";

        // Back on the list, the keys are the header's again.
        clicPagina(f->pagine(), f->paginaElenco());
        EXPECT_EQ(f->barraAggiornamento()->azioni(), f->azioni());
        tasto(Qt::Key_F2);
        EXPECT_EQ(f->Documenti->stato(), Dataset::Stato::Modifica);
        // The lines' part turned off with the focus in it: the focus stays in the window, on the header's field.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), f->campo<CampoTesto>("NOME"));
        EXPECT_FALSE(f->AzioniNote->nuovo()->isEnabled());
        EXPECT_FALSE(f->FormCloseQuery()) << "a pending header keeps the window open";
        EXPECT_EQ(box().testi(), QStringList{"Per chiudere la finestra è necessario completare l'operazione in corso"});
        tasto(Qt::Key_F6);
        EXPECT_EQ(f->Documenti->stato(), Dataset::Stato::Consultazione);
        EXPECT_TRUE(f->FormCloseQuery());
    });
}

// The reduced bar keeps its buttons when it follows the lines' page. "DATI FILTRATI" follows the dataset last searched:
// the lines read as their page comes forward, and dropped as it goes, are no search of theirs.
TEST_F(TreLivelli, DatiFiltratiFollowsTheLastSearchNotThePageThatOpensALevel)
{
    auto* f = apriFinestraDiProva<FinestraRigheInPagina>();
    ASSERT_TRUE(f);
    const auto pulsanti = [&](AzioniDataset* a) {
        return f->barraAggiornamento()->actions() == QList<QAction*>{a->aggiorna(), a->cancella(), a->rileggi()};
    };
    const auto filtro = [&] { return f->lblFiltro()->isVisibleTo(f); };
    const auto cerca = [&](Dataset* d, QWidget* pagina, const QString& colonna, const QString& testo) {
        clicPagina(f->pagine(), pagina);
        ASSERT_TRUE(fuocoIn(f)) << "the window has no focus: key lost";
        tasto(Qt::Key_F8);
        ASSERT_EQ(d->stato(), Dataset::Stato::Ricerca);
        svuota(campo(f, colonna, d));
        scrivi(testo);
        tasto(Qt::Key_Return);
        ASSERT_EQ(d->stato(), Dataset::Stato::Consultazione);
    };
    EXPECT_TRUE(pulsanti(f->azioni()));
    EXPECT_FALSE(f->Righe->aperto());

    ASSERT_NO_FATAL_FAILURE(cerca(f->Documenti, f->paginaDettagli(), "NOME", "PRIMO"));
    EXPECT_TRUE(filtro());
    clicPagina(f->pagine(), f->PaginaRighe);
    EXPECT_TRUE(pulsanti(f->AzioniRighe));
    EXPECT_TRUE(f->Righe->aperto());
    EXPECT_TRUE(filtro()) << "the documents are still filtered";

    ASSERT_NO_FATAL_FAILURE(cerca(f->Righe, f->PaginaRighe, "DESCRIZIONE", "RIGA"));
    EXPECT_TRUE(filtro());
    ASSERT_NO_FATAL_FAILURE(cerca(f->Righe, f->PaginaRighe, "DESCRIZIONE", ""));
    EXPECT_FALSE(filtro()) << "the lines, searched last, are whole";
    clicPagina(f->pagine(), f->paginaElenco());
    EXPECT_FALSE(f->Righe->aperto());
    EXPECT_FALSE(filtro());
    EXPECT_TRUE(f->Documenti->filtrato());
    EXPECT_TRUE(pulsanti(f->azioni()));
}

} // namespace
