/*
 * Drives the Comuni archive window through its key-driven states and checks each one against the
 * COMUNI table, the field colours and the messages shown. The fixture opens the window from the
 * Archivi menu and keeps it in f, and conta turns a single-value query into an int. One test runs
 * under comeMain, where real message boxes are answered by queued keys. The other answers through
 * the Messaggi queue, against a town that CLIENTI already uses. In both, the answer is queued
 * before the key that raises the box.
 */
#include "TfrmComuni.h"

#include "CampoTesto.h"
#include "ColoriStato.h"
#include "Dataset.h"
#include "GrigliaDati.h"
#include "ProvaFinestre.h"

namespace {

// The delete prompt, compared exactly with the shown boxes; each F5 in the deletion state shows it
// once, as the counts below rely on.
const QString Conferma = QStringLiteral("Sei sicuro di voler cancellare la registrazione corrente?");

class Comuni : public ProvaFinestre
{
protected:
    // ASSERT_TRUE only returns from this helper on failure, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void apriComuni()
    {
        f = apri<TfrmComuni>("Archivi", "Comuni");
        ASSERT_TRUE(f);
    }
    // First value of the query as an int, e.g. the result of a COUNT(*).
    int conta(const QString& sql) { return leggi(sql).toInt(); }

    TfrmComuni* f = nullptr;
};

// As main() runs the program: real message boxes answered by key, the keys where the program leaves the focus.
TEST_F(Comuni, InsertEditAndTwoStepDeleteWithColoursAndMessages)
{
    comeMain([&] {
        ASSERT_NO_FATAL_FAILURE(apriComuni());
        EXPECT_EQ(m->pnlHelp()->text(), FinestraDati::aiutoBreve());
        EXPECT_EQ(m->didascaliaAbout()->text(), QStringLiteral("Archivio Comuni"));

        // Typing while browsing does nothing.
        auto* comune = campo<CampoTesto>(f, "DESCRIZIONE");
        scriviIn(comune, QStringLiteral("x"));
        EXPECT_TRUE(comune->text().isEmpty());
        // The click on the list brings the focus back there before the function keys are pressed.
        clicElenco(f->griglia());

        tasto(Qt::Key_F3);
        ASSERT_EQ(f->Comuni->stato(), Dataset::Stato::Inserimento);
        EXPECT_EQ(QApplication::focusWidget(), comune) << "insert focuses the first field";
        EXPECT_EQ(colore(comune), ColoriStato::perStato(Dataset::Stato::Inserimento));
        // scrivi types into whatever holds the focus, here the field F3 chose.
        scrivi(QStringLiteral("forlì"));
        EXPECT_EQ(comune->text(), QStringLiteral("FORLÌ")) << "upper case as typed";
        scriviIn(campo<CampoTesto>(f, "SIGLAPROVINCIA"), QStringLiteral("fc"));
        scriviIn(campo<CampoTesto>(f, "CAP"), QStringLiteral("47121"));

        // chiudi gives false when the close is refused, and the warning must be the only box shown
        // so far.
        EXPECT_FALSE(chiudi(f)) << "closing is refused while inserting";
        ASSERT_EQ(box().testi(), QStringList{"Per chiudere la finestra è necessario completare l'operazione in corso"});
        EXPECT_EQ(box().visti().last().icona, QMessageBox::Warning);
        EXPECT_EQ(f->Comuni->stato(), Dataset::Stato::Inserimento);

        tasto(Qt::Key_F5);
        // If the save fails, the streamed box texts explain why the state did not change.
        ASSERT_EQ(f->Comuni->stato(), Dataset::Stato::Consultazione) << box().testi().join('|').toStdString();
        EXPECT_EQ(conta("SELECT COUNT(*) FROM COMUNI WHERE DESCRIZIONE = 'FORLÌ' AND CAP = '47121'"), 1);
        EXPECT_EQ(colore(comune), ColoriStato::sfondoNormale());

        tasto(Qt::Key_F2);
        ASSERT_EQ(f->Comuni->stato(), Dataset::Stato::Modifica);
        EXPECT_EQ(colore(comune), ColoriStato::perStato(Dataset::Stato::Modifica));
        clic(comune);
        // Ctrl+A selects the old text so the typed word replaces it.
        tasto(Qt::Key_A, Qt::ControlModifier);
        scrivi(QStringLiteral("cesena"));
        EXPECT_EQ(comune->text(), QStringLiteral("CESENA"));
        tasto(Qt::Key_F6);
        EXPECT_EQ(comune->text(), QStringLiteral("FORLÌ")) << "cancel restores the row";

        // The close warning is already in the list, so later checks look only at boxes shown after
        // this point.
        const qsizetype prima = box().visti().size();
        tasto(Qt::Key_F4);
        ASSERT_EQ(f->Comuni->stato(), Dataset::Stato::Cancellazione);
        EXPECT_EQ(colore(comune), ColoriStato::perStato(Dataset::Stato::Cancellazione));
        // Queued before F5 so the confirmation that F5 raises takes Escape and is cancelled.
        box().accoda(Qt::Key_Escape);
        tasto(Qt::Key_F5);
        EXPECT_EQ(f->Comuni->stato(), Dataset::Stato::Cancellazione) << "Cancel leaves the mark";
        EXPECT_EQ(box().testi().mid(prima), QStringList{Conferma});
        tasto(Qt::Key_F6);
        EXPECT_EQ(f->Comuni->stato(), Dataset::Stato::Consultazione) << "F6 takes the mark away";
        tasto(Qt::Key_F4);
        // Return accepts the second prompt; FORLÌ was the only row, so the table ends empty.
        box().accoda(Qt::Key_Return);
        tasto(Qt::Key_F5);
        EXPECT_EQ(f->Comuni->stato(), Dataset::Stato::Consultazione);
        EXPECT_EQ(box().testi().mid(prima), (QStringList{Conferma, Conferma}));
        EXPECT_EQ(conta("SELECT COUNT(*) FROM COMUNI"), 0);
    });
}

TEST_F(Comuni, ATownInUseStaysWithItsMessage)
{
    // Town 1 is referenced by the client ROSSI, which makes its deletion fail after the
    // confirmation.
    esegui("INSERT INTO COMUNI (CODICE, DESCRIZIONE) VALUES (1, 'ROMA')");
    esegui("INSERT INTO CLIENTI (NOMINATIVO, C_COMUNE) VALUES ('ROSSI', 1)");
    ASSERT_NO_FATAL_FAILURE(apriComuni());
    tasto(Qt::Key_F4);
    // Ok answers the confirmation that F5 asks for, so the refusal that follows comes from the
    // reference.
    Messaggi::accodaRisposta(Messaggi::Risposta::Ok);
    tasto(Qt::Key_F5);
    EXPECT_EQ(Messaggi::testiMostrati(),
              (QStringList{Conferma, "Questo record è utilizzato in altre tabelle e non può essere cancellato!!!"}));
    EXPECT_EQ(f->Comuni->stato(), Dataset::Stato::Cancellazione) << "the deletion is abandoned, the row kept";
    EXPECT_EQ(conta("SELECT COUNT(*) FROM COMUNI"), 1);
}

} // namespace
