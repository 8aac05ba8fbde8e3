#include "CampoTesto.h"
#include "ConflittoRiga.h"
#include "Dataset.h"
#include "GrigliaDati.h"
#include "ProvaFinestre.h"
#include "TfrmClienti.h"

#include <QTabWidget>

namespace {

// The program with its customers window open, and another workstation: a second attachment to the same archive.
// Saves wait one second for a row the other workstation holds (ATTESA_BLOCCHI=1). Message boxes are really shown
// and answered with the keyboard.
class ClientiDaDuePostazioni : public ProvaFinestre
{
protected:
    void allestisci() override
    {
        box();
        prepara({2004}, QStringLiteral("[GENERALI]\nANNO=2004\n\n[DATABASE]\nATTESA_BLOCCHI=1\n"));
        esegui("INSERT INTO CLIENTI (NOMINATIVO, INDIRIZZO, TELEFONO1) VALUES ('ROSSI MARIO', 'VIA ROMA 1', '06 111')");
        esegui("INSERT INTO CLIENTI (NOMINATIVO, INDIRIZZO) VALUES ('BIANCHI LUCA', 'VIALE VENETO 3')");
    }
    // The customers window open, the other workstation attached.
    void apriClienti()
    {
        f = apri<TfrmClienti>("Archivi", "Clienti");
        ASSERT_TRUE(f);
        ASSERT_EQ(f->transazione().options().lockTimeoutSeconds, 1) << "the window's saves wait as Opzioni.INI says";
        altra.open(m->sessione().profilo());
        ASSERT_TRUE(box().visti().isEmpty());
    }

    // What the other workstation does, saved at once.
    void altraPostazione(const QString& sql)
    {
        db::Transaction tx(altra);
        tx.execute(sql);
        tx.commit();
    }
    db::Value inArchivio(const QString& sql)
    {
        db::Transaction tx(altra, {.readOnly = true});
        const auto r = tx.selectOne(sql);
        return r ? r->value(0) : db::Value();
    }
    // Rossi's address and phone in the archive.
    QString rossi()
    {
        return inArchivio("SELECT INDIRIZZO || ' ' || TELEFONO1 FROM CLIENTI WHERE NOMINATIVO = 'ROSSI MARIO'")
            .toString();
    }
    // F2 on the customer, and a new address typed in the details.
    void modificaIndirizzo(const QString& nominativo, const QString& indirizzo)
    {
        ASSERT_TRUE(f->Clienti->posiziona("NOMINATIVO", nominativo));
        ASSERT_NO_FATAL_FAILURE(riattiva());
        if (f->pagine()->currentWidget() != f->paginaElenco())
            clicPagina(f->pagine(), f->paginaElenco());
        clicElenco(f->griglia());
        tasto(Qt::Key_F2);
        ASSERT_EQ(f->Clienti->stato(), Dataset::Stato::Modifica);
        svuota(campo(f, "INDIRIZZO"));
        scrivi(indirizzo);
    }
    QStringList elenco(int colonna) const { return colonnaElenco(f->griglia(), colonna); }
    // The one box shown since `dal`: a warning with OK and that text.
    void unAvviso(qsizetype dal, ConflittoRiga::Tipo tipo)
    {
        ASSERT_EQ(box().visti().size(), dal + 1) << box().testi().join('\n').toStdString();
        const BoxDaTastiera::Visto& v = box().visti().at(dal);
        EXPECT_EQ(v.testo, ConflittoRiga::testo(tipo));
        EXPECT_EQ(v.icona, QMessageBox::Warning);
        EXPECT_EQ(v.pulsanti, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(box().inAttesa(), 0) << "answered";
    }

    db::Connection altra;
    TfrmClienti* f = nullptr;
};

// The reported case: both change Rossi; the other workstation saves address and phone first.
TEST_F(ClientiDaDuePostazioni, ASecondSaveOfTheSameFieldShowsTheOtherWorkstationsRowAndOverwritesNothing)
{
    // As main() runs the program.
    comeMain([&] {
        ASSERT_NO_FATAL_FAILURE(apriClienti());
        ASSERT_NO_FATAL_FAILURE(modificaIndirizzo("ROSSI MARIO", "VIA NUOVA 7"));
        altraPostazione(
            "UPDATE CLIENTI SET INDIRIZZO = 'VIA DI B 2', TELEFONO1 = '06 222' WHERE NOMINATIVO = 'ROSSI MARIO'");
        box().accoda(Qt::Key_Return);
        tasto(Qt::Key_F5);
        ASSERT_NO_FATAL_FAILURE(unAvviso(0, ConflittoRiga::Tipo::Modificata));

        EXPECT_EQ(rossi(), QStringLiteral("VIA DI B 2 06 222"));
        EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione) << "back to browsing, nothing pending";
        EXPECT_EQ(campo(f, "INDIRIZZO")->text(), QStringLiteral("VIA DI B 2"));
        EXPECT_EQ(campo(f, "TELEFONO1")->text(), QStringLiteral("06 222"));
        EXPECT_TRUE(elenco(1).contains(QStringLiteral("VIA DI B 2"))) << elenco(1).join('|').toStdString();

        // Now that the clerk has seen the other workstation's row, the address is changed again and saved.
        ASSERT_NO_FATAL_FAILURE(modificaIndirizzo("ROSSI MARIO", "VIA NUOVA 7"));
        tasto(Qt::Key_F5);
        EXPECT_EQ(box().visti().size(), 1) << box().testi().join('\n').toStdString();
        EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione);
        EXPECT_EQ(rossi(), QStringLiteral("VIA NUOVA 7 06 222"));
    });
}

TEST_F(ClientiDaDuePostazioni, ACustomerDeletedElsewhereIsNotSavedButLeavesTheList)
{
    ASSERT_NO_FATAL_FAILURE(apriClienti());
    altraPostazione("INSERT INTO CLIENTI (NOMINATIVO) VALUES ('VERDI GIUSEPPE')");
    f->Clienti->riapri();
    ASSERT_EQ(elenco(0), (QStringList{"BIANCHI LUCA", "ROSSI MARIO", "VERDI GIUSEPPE"}));

    ASSERT_NO_FATAL_FAILURE(modificaIndirizzo("BIANCHI LUCA", "VIA NUOVA 7"));
    altraPostazione("DELETE FROM CLIENTI WHERE NOMINATIVO = 'BIANCHI LUCA'");
    tasto(Qt::Key_F5);
    ASSERT_NO_FATAL_FAILURE(unAvviso(0, ConflittoRiga::Tipo::Cancellata));
    EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione);
    EXPECT_EQ(elenco(0), (QStringList{"ROSSI MARIO", "VERDI GIUSEPPE"}));
    EXPECT_EQ(inArchivio("SELECT COUNT(*) FROM CLIENTI").toInt(), 2) << "the address was not saved anywhere";
}

// The other workstation is in the middle of saving Rossi (its transaction still open) past the wait.
TEST_F(ClientiDaDuePostazioni, ARowHeldElsewhereKeepsTheEditPendingAndF5AgainSavesIt)
{
    ASSERT_NO_FATAL_FAILURE(apriClienti());
    db::Transaction tiene(altra);
    tiene.execute("UPDATE CLIENTI SET TELEFONO1 = '06 222' WHERE NOMINATIVO = 'ROSSI MARIO'");
    ASSERT_NO_FATAL_FAILURE(modificaIndirizzo("ROSSI MARIO", "VIA NUOVA 7"));
    tasto(Qt::Key_F5);
    ASSERT_NO_FATAL_FAILURE(unAvviso(0, ConflittoRiga::Tipo::Bloccata));
    EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Modifica) << "still pending";
    EXPECT_EQ(campo(f, "INDIRIZZO")->text(), QStringLiteral("VIA NUOVA 7")) << "what was typed stays";

    tiene.commit();
    ASSERT_NO_FATAL_FAILURE(riattiva());
    clic(campo(f, "INDIRIZZO"));
    tasto(Qt::Key_F5);
    EXPECT_EQ(box().visti().size(), 1) << box().testi().join('\n').toStdString();
    EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione);
    EXPECT_EQ(rossi(), QStringLiteral("VIA NUOVA 7 06 222"));
    EXPECT_EQ(campo(f, "TELEFONO1")->text(), QStringLiteral("06 222")) << "the other workstation's phone shows";
}

} // namespace
