/*
 * Tests the options window through ProvaFinestre. The Opzioni fixture turns on the recorded file
 * dialogs and opens the window from the "Strumenti" menu with conFinestra, adding each showing to
 * `mostrate`. It reads stored values back from the VALORIDEFAULT row. The cases cover the help-bar
 * switch run as main() runs the program, the refusal while a child window is open, the edit-only
 * bar and closing rules, lookups rereading their lists, and a table of logo-button cases.
 */
#include "TfrmOpzioni.h"

#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "CampoLookup.h"
#include "CampoSN.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "DialoghiFile.h"
#include "ProvaFinestre.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QTabWidget>
#include <optional>

namespace {

const QString Completare = QStringLiteral("Per chiudere la finestra è necessario completare l'operazione in corso");
const QString AnnulloLogo = QStringLiteral("Annullo il logo associato?");

class Opzioni : public ProvaFinestre
{
protected:
    // Switched on before each test, so the logo cases can queue files with accodaFile and check
    // the requests with richieste().
    void allestisci() override { DialoghiFile::registra(true); }

    // Runs "Strumenti" › "Opzioni" with `cosa` done on the window while it is shown.
    void opzioni(const std::function<void(TfrmOpzioni*)>& cosa)
    {
        // Starts the program only when it is not running, so a test that opened a child window
        // first keeps it. A failed ASSERT here returns from this helper only.
        if (!m) {
            ASSERT_NO_FATAL_FAILURE(avvia());
        }
        // conFinestra counts the TfrmOpzioni windows that came up: 0 when the program refused to
        // show one.
        mostrate += conFinestra<TfrmOpzioni>([this] { m->azione("Strumenti", "Opzioni")->trigger(); }, cosa);
    }
    db::Value opzione(const QString& colonna)
    {
        // The column name is pasted into the SQL, and leggi() returns the first column of the
        // first row.
        return leggi(QStringLiteral("SELECT %1 FROM VALORIDEFAULT").arg(colonna));
    }

    int mostrate = 0;
};

// As main() runs the program: the window really modal, the keys where it leaves the focus.
TEST_F(Opzioni, SwitchingTheKeyHelpBarHidesOrShowsThePanelWhenTheWindowCloses)
{
    // The panel starts visible, so the first pass (false) turns it off and the second (true) turns
    // it back on. Each pass edits with F2, toggles the box, saves with F5 and closes.
    comeMain([&] {
        ASSERT_TRUE(m->pnlHelp()->isVisible());
        for (const bool acceso : {false, true}) {
            SCOPED_TRACE(acceso ? "on" : "off");
            opzioni([&](TfrmOpzioni* o) {
                tasto(Qt::Key_F2);
                ASSERT_EQ(o->ValoriDefault->stato(), Dataset::Stato::Modifica);
                auto* barra = campo<CampoSN>(o, "BARRAAIUTO");
                ASSERT_EQ(barra->text(), QStringLiteral("Barra aiuto tasti funzione"));
                // x = 8 at mid-height lands on the check box itself rather than the label's
                // centre.
                clic(barra, {8, barra->height() / 2}); // on the box itself
                EXPECT_EQ(barra->isChecked(), acceso);
                tasto(Qt::Key_F5);
                EXPECT_EQ(o->ValoriDefault->stato(), Dataset::Stato::Consultazione);
                EXPECT_TRUE(m->pnlHelp()->isVisible() != acceso) << "only the closing applies the switch";
            });
            // After closing, the stored value reads "S" or "N" and the panel matches it.
            EXPECT_EQ(opzione("BARRAAIUTO").toString(), acceso ? "S" : "N");
            EXPECT_EQ(m->pnlHelp()->isVisible(), acceso);
        }
        EXPECT_EQ(mostrate, 2);
        EXPECT_TRUE(box().visti().isEmpty()) << box().testi().join('|').toStdString();
    });
}

TEST_F(Opzioni, RefusedWhileAChildWindowIsOpenYetThePanelFollowsTheStoredSwitch)
{
    // Written through the test's own connection before the program starts, so the panel starts
    // hidden.
    esegui("UPDATE VALORIDEFAULT SET BARRAAIUTO = 'N'");
    ASSERT_TRUE(apri<QWidget>("Archivi", "Comuni"));
    ASSERT_EQ(m->finestreFiglie().size(), 1);
    // With a child window open the window never shows: no work runs, and the only message asks to
    // close the windows.
    opzioni({});
    EXPECT_EQ(mostrate, 0);
    EXPECT_EQ(Messaggi::testiMostrati(), QStringList{"Chiudere tutte le finestre attive"});
    EXPECT_FALSE(m->pnlHelp()->isVisible());
}

TEST_F(Opzioni, OnlyEditSaveAndCancelOnTheFourPagesAndNoClosingWhileEditing)
{
    opzioni([&](TfrmOpzioni* o) {
        EXPECT_EQ(o->windowTitle(), QStringLiteral("Opzioni programma"));
        QStringList pagine;
        for (int i = 0; i < o->pagine()->count(); ++i)
            pagine << o->pagine()->tabText(i);
        EXPECT_EQ(pagine, (QStringList{"Generali", "Clienti", "Fatturazione", "Magazzino"}));
        AzioniDataset* a = o->azioni();
        // The bar holds exactly the edit, save and cancel actions, in that order.
        EXPECT_EQ(o->barraAggiornamento()->actions(), (QList<QAction*>{a->edita(), a->aggiorna(), a->cancella()}));

        // The row belongs to the database: F3 and F4 neither add nor remove it.
        tasto(Qt::Key_F3);
        tasto(Qt::Key_F4);
        // After F3 and F4 the row is still only browsed, not in insert mode.
        EXPECT_EQ(o->ValoriDefault->stato(), Dataset::Stato::Consultazione);

        tasto(Qt::Key_F2);
        raggiungi(campo(o, "RAGIONESOCIALE"));
        // Return moves to the next field and Shift+Return back, because the window turns on moving
        // between fields with Return.
        tasto(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), campo(o, "INDIRIZZO"));
        tasto(Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), campo(o, "RAGIONESOCIALE"));

        // Both closing and Escape are refused while editing, once each, hence two identical
        // messages. After F6 cancels, close() succeeds.
        o->close();
        tasto(Qt::Key_Escape);
        EXPECT_TRUE(o->isVisible());
        EXPECT_EQ(Messaggi::testiMostrati(), (QStringList{Completare, Completare}));
        EXPECT_EQ(o->ValoriDefault->stato(), Dataset::Stato::Modifica);
        tasto(Qt::Key_F6);
        o->close();
        EXPECT_FALSE(o->isVisible());
    });
    EXPECT_EQ(mostrate, 1);
}

TEST_F(Opzioni, LookupsShowTheirColumnAndReadTheirListAgainBeforeDroppingDown)
{
    esegui("INSERT INTO VETTORI (CODICE, RAGIONESOCIALE) VALUES (1, 'TRASPORTI ROSSI')");
    esegui("INSERT INTO PORTI (CODICE, DESCRIZIONE) VALUES (1, 'FRANCO')");
    // Carrier 1 is stored; port 1 is the only row before the window opens.
    esegui("UPDATE VALORIDEFAULT SET C_VETTORE = 1");
    opzioni([&](TfrmOpzioni* o) {
        auto lookup = [o](const char* colonna) { return campo<CampoLookup>(o, colonna); };
        EXPECT_EQ(lookup("C_VETTORE")->currentText(), QStringLiteral("TRASPORTI ROSSI"));
        // The database's own reasons for invoices, purchases and sales, each in its box.
        EXPECT_EQ(lookup("C_CAUSALE_FATTURA")->currentText(), QStringLiteral("SCARICO DA FATTURA"));
        EXPECT_EQ(lookup("C_CAUSALE_ACQUISTO")->currentText(), QStringLiteral("CARICO DA ACQUISTO"));
        EXPECT_EQ(lookup("C_CAUSALE_VENDITA")->currentText(), QStringLiteral("SCARICO DA VENDITA"));

        // Inserted while the window is open. The list still holds one row until the drop-down
        // opens and reads it again.
        esegui("INSERT INTO PORTI (CODICE, DESCRIZIONE) VALUES (2, 'ASSEGNATO')");
        tasto(Qt::Key_F2);
        CampoLookup* porto = lookup("C_PORTO");
        ASSERT_EQ(porto->count(), 1);
        ASSERT_TRUE(apriTendina(porto));
        // Index 2 is the "Fatturazione" page, brought forward by apriTendina because it holds the
        // port's box.
        EXPECT_EQ(o->pagine()->currentIndex(), 2);
        EXPECT_EQ(porto->count(), 2) << "a row added meanwhile is offered";
        EXPECT_GE(porto->view()->minimumWidth(), porto->width());
        tasto(Qt::Key_Escape);
        ASSERT_FALSE(porto->view()->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), porto);
        // With the list closed and the focus on the box, Down picks the next item. F5 then stores
        // its code, 2.
        tasto(Qt::Key_Down);
        EXPECT_EQ(porto->currentText(), QStringLiteral("ASSEGNATO"));
        tasto(Qt::Key_F5);
    });
    EXPECT_EQ(opzione("C_PORTO").toInt(), 2);
}

// The logo button with a stored logo or none, while editing or not, and the dialog's outcome.
struct CasoLogo
{
    const char* nome;
    const char* logo; // nullptr: none
    bool modifica;
    const char* file; // chosen in the dialog; empty: cancelled
    // The answer queued for the logo question; empty queues none.
    std::optional<Messaggi::Risposta> risposta;
    // How many file dialogs the case expects to be asked.
    int dialoghi;
    QStringList messaggi;
    const char* atteso; // nullptr: none; "*": the chosen file
};

TEST_F(Opzioni, TheLogoButtonChoosesAFileAndAsksBeforeDroppingALogo)
{
    // One row per case: name, stored logo, whether F2 is pressed, the file answered, the queued
    // answer, the expected dialogs, the expected messages and the expected stored logo.
    const CasoLogo casi[] = {
        {"not editing", "/logo/ditta.bmp", false, "", {}, 0, {}, "/logo/ditta.bmp"},
        {"cancelled without a logo", nullptr, true, "", {}, 1, {}, nullptr},
        {"cancelled, logo kept",
         "/logo/ditta.bmp",
         true,
         "",
         Messaggi::Risposta::No,
         1,
         {AnnulloLogo},
         "/logo/ditta.bmp"},
        {"cancelled, logo dropped", "/logo/ditta.bmp", true, "", Messaggi::Risposta::Si, 1, {AnnulloLogo}, nullptr},
        {"file chosen", "/logo/ditta.bmp", true, "marchio.png", {}, 1, {}, "*"},
    };
    for (const CasoLogo& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case stores its logo before the window opens, so the window reads it afresh.
        esegui(c.logo ? QStringLiteral("UPDATE VALORIDEFAULT SET PERCORSOLOGO = '%1'").arg(c.logo)
                      : QStringLiteral("UPDATE VALORIDEFAULT SET PERCORSOLOGO = NULL"));
        // Messages and dialog records are reset so the counts below belong to this case only.
        Messaggi::azzera();
        DialoghiFile::registra(true);
        // An empty queued file means the dialog was cancelled. A named one is made a path in the
        // program's folder by percorso().
        const QString scelto = *c.file ? percorso(QString::fromLatin1(c.file)) : QString();
        DialoghiFile::accodaFile(scelto);
        if (c.risposta)
            Messaggi::accodaRisposta(*c.risposta);
        opzioni([&](TfrmOpzioni* o) {
            if (c.modifica)
                tasto(Qt::Key_F2);
            // The button is enabled only while editing. In the not-editing case the click asks no
            // dialog, so 0 are expected.
            EXPECT_EQ(o->pulsanteLogo()->isEnabled(), c.modifica);
            clic(o->pulsanteLogo());
            if (c.modifica)
                tasto(Qt::Key_F5);
        });
        ASSERT_EQ(DialoghiFile::richieste().size(), c.dialoghi);
        if (c.dialoghi) {
            EXPECT_EQ(DialoghiFile::richieste()[0].titolo, QStringLiteral("Selezionare file logo aziendale"));
            EXPECT_EQ(DialoghiFile::richieste()[0].cartella, m->sessione().cartellaProgramma());
        }
        EXPECT_EQ(Messaggi::testiMostrati(), c.messaggi);
        const db::Value logo = opzione("PERCORSOLOGO");
        // nullptr expects NULL; "*" expects the full chosen path; anything else expects that exact
        // text.
        if (!c.atteso)
            EXPECT_TRUE(logo.isNull()) << logo.toString().toStdString();
        else
            EXPECT_EQ(logo.toString(), *c.atteso == '*' ? scelto : QString::fromLatin1(c.atteso));
    }
}

} // namespace
