#include "AzioniDataset.h"
#include "CampoLookup.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "FinestraElencoDettagli.h"
#include "GrigliaDati.h"
#include "Messaggi.h"
#include "ModuloCampi.h"
#include "ProvaFinestre.h"

#include <QLineEdit>

namespace {

// Customers whose short note reads "BLOCCATO" cannot be changed or deleted, and no customer can be added while
// `chiuso` holds; the town is chosen in two drop-downs over the towns, a big one and a small one, both of which can
// be emptied.
class FinestraControlli : public FinestraElencoDettagli
{
public:
    FinestraControlli() : FinestraElencoDettagli(QStringLiteral("Prova"), aiutoBreve())
    {
        Clienti = creaPrincipale("SELECT * FROM CLIENTI FOR UPDATE", {"CODICE"}, "GEN_CLIENTI");
        Clienti->ordina("CODICE");
        creaGriglia({{"NOMINATIVO", "Nominativo", 236}});
        Comuni = aggiungiDataset(new Dataset(this));
        Comuni->impostaSql("SELECT * FROM COMUNI");
        Comuni->impostaChiavi({"CODICE"});
        Comuni->impostaMaiuscole({"DESCRIZIONE"});
        Comuni->ordina("DESCRIZIONE");
        ModuloCampi m(paginaDettagli(), Clienti);
        Nominativo = m.testo(0, 0, "NOMINATIVO");
        Grande = m.lookup(1, 0, Comuni, {{"C_COMUNE", "CODICE"}}, "DESCRIZIONE", {{"DESCRIZIONE", "Comune", 0}}, 1,
                          "Comune");
        Grande->impostaGrande(true);
        Grande->impostaSvuotabile(true);
        Piccolo = new CampoLookup(Comuni, {{"C_COMUNE", "CODICE"}}, "DESCRIZIONE", {{"DESCRIZIONE", "Comune", 0}},
                                  paginaDettagli());
        Piccolo->collega(Clienti, "C_COMUNE");
        Piccolo->impostaSvuotabile(true);
        m.aggiungi(Piccolo, 2, 0);
        QObject::connect(Grande, &CampoLookup::rigaScelta, [this] { ++scelte; });
        QObject::connect(Piccolo, &CampoLookup::rigaScelta, [this] { ++scelte; });
        const auto libero = [this] {
            if (Clienti->valore("NOTEBREVI").toString() != QStringLiteral("BLOCCATO"))
                return true;
            Messaggi::avviso(this, QStringLiteral("Cliente bloccato"));
            return false;
        };
        azioni()->impostaControlloPrimaDi(Dataset::Operazione::Modifica, libero);
        azioni()->impostaControlloPrimaDi(Dataset::Operazione::Cancellazione, libero);
        azioni()->impostaControlloPrimaDi(Dataset::Operazione::Inserimento, [this] {
            ++richiesteInserimento;
            return !chiuso;
        });
    }
    Dataset* Clienti;
    Dataset* Comuni;
    CampoTesto* Nominativo;
    CampoLookup* Grande;
    CampoLookup* Piccolo;
    bool chiuso = false;
    int richiesteInserimento = 0;
    int scelte = 0;
};

class ControlliAzioni : public ProvaFinestre
{
protected:
    void allestisci() override
    {
        prepara();
        esegui("INSERT INTO COMUNI (CODICE, DESCRIZIONE) VALUES (1, 'FIRENZE')");
        esegui("INSERT INTO CLIENTI (CODICE, NOMINATIVO, NOTEBREVI, C_COMUNE) VALUES (1, 'ROSSI', 'BLOCCATO', 1)");
        esegui("INSERT INTO CLIENTI (CODICE, NOMINATIVO, C_COMUNE) VALUES (2, 'BIANCHI', 1)");
        esegui("ALTER SEQUENCE GEN_CLIENTI RESTART WITH 10");
    }
    void apri()
    {
        f = apriFinestraDiProva<FinestraControlli>();
        ASSERT_TRUE(f);
    }
    FinestraControlli* f = nullptr;
};

// The checks run before the row changes state, whatever asks for it (key or button); a refused operation leaves the
// dataset browsing, and an allowed one goes on as without checks.
TEST_F(ControlliAzioni, ChecksBeforeEditInsertAndDeleteKeepTheRowAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    ASSERT_EQ(f->Clienti->valore("CODICE").toInt(), 1);
    const struct
    {
        const char* nome;
        std::function<void()> azione;
    } rifiutate[] = {
        {"F2", [] { tasto(Qt::Key_F2); }},
        {"F4", [] { tasto(Qt::Key_F4); }},
        {"edit button", [this] { f->azioni()->edita()->trigger(); }},
        {"delete button", [this] { f->azioni()->elimina()->trigger(); }},
    };
    for (const auto& c : rifiutate) {
        SCOPED_TRACE(c.nome);
        Messaggi::azzera();
        c.azione();
        EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione);
        EXPECT_EQ(testiMessaggi(), QStringList{"Cliente bloccato"});
    }
    f->chiuso = true;
    tasto(Qt::Key_F3);
    EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione);
    EXPECT_EQ(f->Clienti->righeCaricate(), 2) << "no row started";
    EXPECT_EQ(f->richiesteInserimento, 1);

    // Allowed: the operations as before, and the check is not asked again when the row is saved.
    f->chiuso = false;
    tasto(Qt::Key_F3);
    EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Inserimento);
    tasto(Qt::Key_F6);
    f->Clienti->successivo();
    Messaggi::azzera();
    tasto(Qt::Key_F2);
    EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Modifica);
    tasto(Qt::Key_F5);
    EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione);
    EXPECT_TRUE(testiMessaggi().isEmpty());
}

// A drop-down that can be emptied: the big one left with its text erased, the small one with Delete, write NULL and
// say so; without being asked to, the big one shows its value again.
TEST_F(ControlliAzioni, DropDownsCanBeEmptiedWhenAllowed)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    f->Clienti->successivo();
    clicPagina(f->pagine(), f->paginaDettagli());
    tasto(Qt::Key_F2);
    ASSERT_EQ(f->Clienti->stato(), Dataset::Stato::Modifica);
    EXPECT_EQ(f->Grande->currentText(), QStringLiteral("FIRENZE"));

    svuota(f->Grande);
    tasto(Qt::Key_Tab);
    EXPECT_TRUE(f->Clienti->valore("C_COMUNE").isNull());
    EXPECT_EQ(f->scelte, 1);
    tasto(Qt::Key_F6);

    tasto(Qt::Key_F2);
    raggiungi(f->Nominativo);
    tasto(Qt::Key_Tab);
    tasto(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->Piccolo);
    tasto(Qt::Key_Delete);
    EXPECT_TRUE(f->Clienti->valore("C_COMUNE").isNull());
    EXPECT_EQ(f->scelte, 2);
    tasto(Qt::Key_F6);

    // Not asked: the erased text goes and the value stays.
    f->Grande->impostaSvuotabile(false);
    tasto(Qt::Key_F2);
    svuota(f->Grande);
    tasto(Qt::Key_Tab);
    EXPECT_EQ(f->Clienti->valore("C_COMUNE").toInt(), 1);
    EXPECT_EQ(f->Grande->currentText(), QStringLiteral("FIRENZE"));
    tasto(Qt::Key_F6);
}

// A big drop-down never read again on opening keeps the rows it listed; typing still finds the new ones.
TEST_F(ControlliAzioni, ABigDropDownNeverReadAgainOnOpeningStillFindsNewRowsAsTyped)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    f->Grande->impostaRilettura(CampoLookup::Rilettura::Mai);
    f->Clienti->successivo();
    clicPagina(f->pagine(), f->paginaDettagli());
    tasto(Qt::Key_F2);
    ASSERT_EQ(f->Clienti->stato(), Dataset::Stato::Modifica);
    f->Grande->showPopup();
    EXPECT_EQ(colonnaElenco(f->Grande->elenco(), 0), QStringList{"FIRENZE"});
    tasto(Qt::Key_Escape);
    esegui("INSERT INTO COMUNI (CODICE, DESCRIZIONE) VALUES (2, 'FIESOLE')");
    f->Grande->showPopup();
    EXPECT_EQ(colonnaElenco(f->Grande->elenco(), 0), QStringList{"FIRENZE"});
    tasto(Qt::Key_Escape);
    raggiungi(f->Grande);
    f->Grande->lineEdit()->selectAll();
    scrivi("FIE");
    EXPECT_EQ(colonnaElenco(f->Grande->elenco(), 0), QStringList{"FIESOLE"});
    tasto(Qt::Key_Escape);
    tasto(Qt::Key_F6);
}

} // namespace
