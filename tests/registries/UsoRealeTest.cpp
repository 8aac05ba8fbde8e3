// The archives driven the way a clerk drives them, in the program run as main() runs it: real message boxes
// answered by key, keys sent where the program leaves the focus, never placed by hand.
#include "CampoTesto.h"
#include "ColoriStato.h"
#include "Dataset.h"
#include "FinestraArchivio.h"
#include "GrigliaDati.h"
#include "Money.h"
#include "ProvaFinestre.h"
#include "Statement.h"
#include "TfrmClienti.h"
#include "TfrmComuni.h"
#include "TfrmEsercizi.h"
#include "TfrmSpeseSconti.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>

namespace {

// Compared whole against the first prompt, and as a prefix of the longer year prompt.
const QString ConfermaCancellazione = QStringLiteral("Sei sicuro di voler cancellare la registrazione corrente?");
// Shown after the confirmation when the row is referenced elsewhere, with a Critical icon.
const QString InUso = QStringLiteral("Questo record è utilizzato in altre tabelle e non può essere cancellato!!!");

class UsoReale : public ProvaFinestre
{
protected:
    // Seeds COMUNI with four names. The deletion tests rely on these and on their alphabetical
    // order: deleting FIRENZE is expected to leave MILANO current.
    void allestisci() override
    {
        for (const char* comune : {"BOLOGNA", "FIRENZE", "MILANO", "ROMA"})
            esegui(QStringLiteral("INSERT INTO COMUNI (DESCRIZIONE) VALUES ('%1')").arg(QLatin1String(comune)));
    }
    // Reads committed descriptions in a separate read-only transaction, sorted, so it reflects the
    // archive rather than the window's buffer.
    QStringList comuni()
    {
        QStringList out;
        db::Transaction tx(connessione(), {.readOnly = true});
        db::Statement st(tx, QStringLiteral("SELECT DESCRIZIONE FROM COMUNI ORDER BY DESCRIZIONE"));
        st.execute();
        while (st.next())
            out << st.value(0).toString();
        return out;
    }
};

TEST_F(UsoReale, OkOnTheRealDeletePromptDeletesAndCancelKeepsTheMark)
{
    comeMain([&] {
        auto* f = apri<TfrmComuni>("Archivi", "Comuni");
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->Comuni->posiziona("DESCRIZIONE", "FIRENZE"));

        // Escape is Cancel: the row stays marked, red, and in the archive.
        tasto(Qt::Key_F4);
        ASSERT_EQ(f->Comuni->stato(), Dataset::Stato::Cancellazione);
        // Queued before F5 so the key answers the box that F5 opens; Escape takes Cancel.
        box().accoda(Qt::Key_Escape);
        tasto(Qt::Key_F5);
        // visti accumulates every box shown during the run, which is why the next prompt makes it
        // 2, not 1.
        ASSERT_EQ(box().visti().size(), 1);
        const BoxDaTastiera::Visto& prompt = box().visti().first();
        EXPECT_EQ(prompt.testo, ConfermaCancellazione);
        EXPECT_EQ(prompt.icona, QMessageBox::Warning);
        EXPECT_EQ(prompt.pulsanti, QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(prompt.predefinito, QMessageBox::Ok);
        EXPECT_EQ(f->Comuni->stato(), Dataset::Stato::Cancellazione);
        EXPECT_TRUE(comuni().contains("FIRENZE"));

        // Enter takes the default button, OK: the row goes.
        if (schermateRichieste())
            box().salvaImmagine(fileSchermata("cancellazione-avviso.png"));
        // Return takes the default button, which the first prompt showed to be OK.
        box().accoda(Qt::Key_Return);
        tasto(Qt::Key_F5);
        ASSERT_EQ(box().visti().size(), 2);
        EXPECT_EQ(f->Comuni->stato(), Dataset::Stato::Consultazione);
        EXPECT_EQ(comuni(), (QStringList{"BOLOGNA", "MILANO", "ROMA"}));
        EXPECT_EQ(f->Comuni->valore("DESCRIZIONE").toString(), QStringLiteral("MILANO")) << "the next row is current";
        // The screenshot after deleting, taken with MILANO current.
        schermata(m, "cancellazione-dopo.png");

        // The keys still work after the box: the next row can be marked at once.
        ASSERT_TRUE(fuocoIn(f));
        tasto(Qt::Key_F4);
        EXPECT_EQ(f->Comuni->stato(), Dataset::Stato::Cancellazione);
        // F6 drops the new mark so the run ends with nothing pending.
        tasto(Qt::Key_F6);
    });
}

TEST_F(UsoReale, ARowInUseAndAYearWithMovementsAreRefusedAfterTheRealPrompt)
{
    // ROSSI points at ROMA through C_COMUNE, which makes ROMA a row in use.
    esegui("INSERT INTO CLIENTI (NOMINATIVO, C_COMUNE) VALUES ('ROSSI', (SELECT CODICE FROM COMUNI WHERE "
           "DESCRIZIONE = 'ROMA'))");
    comeMain([&] {
        auto* f = apri<TfrmComuni>("Archivi", "Comuni");
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->Comuni->posiziona("DESCRIZIONE", "ROMA"));
        tasto(Qt::Key_F4);
        tasto(Qt::Key_F5);
        // No key is queued, yet both boxes are recorded in order: the confirmation, then the
        // refusal.
        ASSERT_EQ(box().testi(), (QStringList{ConfermaCancellazione, InUso}));
        EXPECT_EQ(box().visti().last().icona, QMessageBox::Critical);
        EXPECT_TRUE(comuni().contains("ROMA"));
        EXPECT_EQ(f->Comuni->stato(), Dataset::Stato::Cancellazione) << "the user may still cancel";
        tasto(Qt::Key_F6);
        ASSERT_TRUE(chiudi(f));

        const int anno = m->sessione().annoCorrente();
        esegui(QStringLiteral("INSERT INTO ANNO (ANNO) VALUES (%1)").arg(anno - 1));
        // A movement in the previous year puts that year in use, so its deletion must be refused
        // like the municipality's.
        esegui(QStringLiteral("INSERT INTO MOVIMENTI_MAG (ANNO, CODICE) VALUES (%1, 1)").arg(anno - 1));
        auto* e = apri<TfrmEsercizi>("Archivi", "Esercizi");
        ASSERT_TRUE(e);
        ASSERT_TRUE(e->Esercizi->posiziona("ANNO", anno - 1));
        tasto(Qt::Key_F4);
        tasto(Qt::Key_F5);
        // The first two boxes belong to the ROMA attempt; mid(2) keeps only the year's.
        const QList<BoxDaTastiera::Visto> visti = box().visti().mid(2);
        ASSERT_EQ(visti.size(), 2);
        // The year's confirmation spans three lines and starts with the usual question.
        EXPECT_EQ(visti[0].testo.split('\n').size(), 3) << visti[0].testo.toStdString();
        EXPECT_TRUE(visti[0].testo.startsWith(ConfermaCancellazione));
        EXPECT_EQ(visti[1].testo, InUso);
        // The count of 1 shows the year row survived the refusal.
        EXPECT_EQ(leggi(QStringLiteral("SELECT COUNT(*) FROM ANNO WHERE ANNO = %1").arg(anno - 1)).toInt(), 1);
        tasto(Qt::Key_F6);
    });
}

TEST_F(UsoReale, CancellingANewRowMakesTheRowBeforeItCurrentAgain)
{
    comeMain([&] {
        auto* f = apri<TfrmComuni>("Archivi", "Comuni");
        ASSERT_TRUE(f);
        // Each name is made current in turn, so insertion is cancelled from the first, middle and
        // last rows.
        for (const char* prima : {"BOLOGNA", "FIRENZE", "MILANO", "ROMA"}) {
            SCOPED_TRACE(prima);
            ASSERT_TRUE(f->Comuni->posiziona("DESCRIZIONE", QString::fromLatin1(prima)));
            tasto(Qt::Key_F3);
            ASSERT_EQ(f->Comuni->stato(), Dataset::Stato::Inserimento);
            scrivi(QStringLiteral("NUOVO"));
            // F6 abandons the insert. Both the dataset's current row and the grid's current index
            // must return to the row current before F3.
            tasto(Qt::Key_F6);
            ASSERT_EQ(f->Comuni->stato(), Dataset::Stato::Consultazione);
            EXPECT_EQ(f->Comuni->valore("DESCRIZIONE").toString(), QString::fromLatin1(prima));
            EXPECT_EQ(f->griglia()->currentIndex().data().toString(), QString::fromLatin1(prima));
            // The next key acts on that row.
            tasto(Qt::Key_F2);
            // F2 proves the next key acts on that restored row, not on the abandoned one.
            EXPECT_EQ(f->Comuni->valore("DESCRIZIONE").toString(), QString::fromLatin1(prima));
            tasto(Qt::Key_F6);
        }
    });
}

TEST_F(UsoReale, TextThatCannotBeReadIsNeverSavedAndTheFieldIsNamed)
{
    // Each case gives the menu and entry to open, the column to type into, the text typed and the
    // caption the error must quote. The cases cover letters, exponent notation, an integer too
    // long, nan, inf, a letter O in place of a zero and a trailing letter.
    const struct
    {
        const char* menu;
        const char* voce;
        const char* colonna;
        const char* testo;
        const char* campo;
    } casi[] = {
        {"Archivi", "Esercizi", "ANNO", "abc", "Anno"},
        {"Archivi", "Esercizi", "ANNO", "1e5", "Anno"},
        {"Archivi", "Esercizi", "INCREMENTALEDDT", "12a", "Progressivo DDT"},
        {"Archivi", "Esercizi", "INCREMENTALEDDT", "99999999999", "Progressivo DDT"},
        {"Fatturazione", "Spese/Sconti", "PERCENTUALE", "1e5", "%"},
        {"Fatturazione", "Spese/Sconti", "PERCENTUALE", "nan", "%"},
        {"Fatturazione", "Spese/Sconti", "PERCENTUALE", "inf", "%"},
        {"Fatturazione", "Spese/Sconti", "VALORE", "1O,50", "Valore"},
        {"Magazzino +", "Unità misura", "VALORE", "12,5x", "Valore"},
    };
    comeMain([&] {
        for (const auto& c : casi) {
            SCOPED_TRACE(QStringLiteral("%1 %2 \"%3\"").arg(c.voce, c.colonna, c.testo).toStdString());
            auto* f = apri<FinestraArchivio>(QString::fromUtf8(c.menu), QString::fromUtf8(c.voce));
            ASSERT_TRUE(f);
            Dataset* d = f->principale();
            const QString tabella = d->tabella();
            const int righe = leggi("SELECT COUNT(*) FROM " + tabella).toInt();
            // The ANNO cases always insert. The others edit the current row, or insert when the
            // table is empty and there is nothing to edit.
            const bool nuovo = QByteArray(c.colonna) == "ANNO";
            tasto(nuovo ? Qt::Key_F3 : (d->vuoto() ? Qt::Key_F3 : Qt::Key_F2));
            // inAttesa confirms the window is in a pending state, insert or edit, before any
            // typing.
            ASSERT_TRUE(d->inAttesa());
            auto* testo = campo<CampoTesto>(f, QString::fromLatin1(c.colonna));
            ASSERT_TRUE(testo);
            clic(testo);
            // Ctrl+A selects the field's text, so the typed text replaces the current value
            // instead of being appended to it.
            tasto(Qt::Key_A, Qt::ControlModifier);
            scrivi(QString::fromLatin1(c.testo));
            EXPECT_EQ(colore(testo), ColoriStato::solaLettura()) << "white: the text cannot be read";
            // Kept so the refusal can be shown to leave the same insert or edit state.
            const Dataset::Stato stato = d->stato();
            const qsizetype prima = box().visti().size();
            tasto(Qt::Key_F5);
            // Exactly one new box: the refusal quoting the field caption, for example "Anno" for
            // both ANNO cases.
            ASSERT_EQ(box().visti().size(), prima + 1);
            EXPECT_TRUE(box().visti().last().testo.contains(QStringLiteral("\"%1\"").arg(c.campo)))
                << box().visti().last().testo.toStdString();
            EXPECT_EQ(box().visti().last().icona, QMessageBox::Critical);
            EXPECT_EQ(d->stato(), stato) << "the row stays pending";
            EXPECT_EQ(testo->text(), QString::fromLatin1(c.testo)) << "what was typed stays to be mended";
            // The unchanged row count shows the failed save wrote nothing.
            EXPECT_EQ(leggi("SELECT COUNT(*) FROM " + tabella).toInt(), righe);
            // F6 and closing the window make each case start from a freshly opened window.
            tasto(Qt::Key_F6);
            EXPECT_EQ(d->stato(), Dataset::Stato::Consultazione);
            ASSERT_TRUE(chiudi(f));
        }
    });
}

TEST_F(UsoReale, AMendedFieldSavesItsValue)
{
    comeMain([&] {
        auto* f = apri<TfrmSpeseSconti>("Fatturazione", "Spese/Sconti");
        ASSERT_TRUE(f);
        tasto(Qt::Key_F3);
        scrivi(QStringLiteral("TRASPORTO"));
        clic(campo<CampoTesto>(f, "PERCENTUALE"));
        tasto(Qt::Key_A, Qt::ControlModifier);
        scrivi(QStringLiteral("12,5x"));
        // Backspace removes the trailing x, mending the text to 12,5, which is saved as 12.5.
        tasto(Qt::Key_Backspace);
        clic(campo<CampoTesto>(f, "VALORE"));
        tasto(Qt::Key_A, Qt::ControlModifier);
        scrivi(QStringLiteral("1.234"));
        tasto(Qt::Key_F5);
        // A mended field must save without any box at all.
        EXPECT_TRUE(box().visti().isEmpty()) << box().testi().join('|').toStdString();
        ASSERT_EQ(f->SpeseSconti->stato(), Dataset::Stato::Consultazione);
        EXPECT_DOUBLE_EQ(leggi("SELECT PERCENTUALE FROM SPESESCONTI").toDouble(), 12.5);
        // A lone point is the decimal separator, as the program reads amounts everywhere.
        EXPECT_EQ(leggi("SELECT VALORE FROM SPESESCONTI").toMoney(), Money::parse("1,234").value());
    });
}

// Adds four clients with AFFIDABILITA 1 to the municipalities of UsoReale.
class ClientiUsoReale : public UsoReale
{
protected:
    void allestisci() override
    {
        UsoReale::allestisci();
        for (const char* nome : {"BIANCHI LUCA", "ROSSI MARIO", "ROSSINI ANNA", "VERDI GIUSEPPE"})
            esegui(QStringLiteral("INSERT INTO CLIENTI (NOMINATIVO, AFFIDABILITA) VALUES ('%1', 1)")
                       .arg(QLatin1String(nome)));
    }
    void apriClienti()
    {
        f = apri<TfrmClienti>("Archivi", "Clienti");
        ASSERT_TRUE(f);
    }
    // The names in the first column of the client list, as shown.
    QStringList elenco() { return colonnaElenco(f->griglia(), 0); }

    TfrmClienti* f = nullptr;
};

TEST_F(ClientiUsoReale, TheKeysWorkAfterThePrivacyPageAndAPageChange)
{
    // With PRIVACY set, saving an edited client is expected to land on the privacy page, as
    // checked after F5.
    esegui("UPDATE VALORIDEFAULT SET PRIVACY = 'S'");
    comeMain([&] {
        ASSERT_NO_FATAL_FAILURE(apriClienti());
        tasto(Qt::Key_F2);
        ASSERT_EQ(f->Clienti->stato(), Dataset::Stato::Modifica);
        scrivi(QStringLiteral("X"));
        tasto(Qt::Key_F5);
        ASSERT_EQ(f->pagine()->currentWidget(), f->paginaPrivacy());

        // After each page change the focus must still be in the window, so F2 and F6 work without
        // the user clicking into it.
        for (QWidget* pagina : {f->paginaElenco(), f->paginaContabilita(), f->paginaDettagli()}) {
            clicPagina(f->pagine(), pagina);
            ASSERT_EQ(f->pagine()->currentWidget(), pagina);
            ASSERT_TRUE(fuocoIn(f)) << "keys typed now must reach the window";
            tasto(Qt::Key_F2);
            EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Modifica);
            tasto(Qt::Key_F6);
            EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione);
        }
    });
}

TEST_F(ClientiUsoReale, ASearchTheDatabaseRefusesGoesBackToTheCriteriaInForceBefore)
{
    comeMain([&] {
        ASSERT_NO_FATAL_FAILURE(apriClienti());
        // First a search that works.
        tasto(Qt::Key_F8);
        ASSERT_EQ(f->Clienti->stato(), Dataset::Stato::Ricerca);
        auto* nominativo = campo<CampoTesto>(f, "NOMINATIVO");
        // ROSSI matches ROSSI MARIO and ROSSINI ANNA, so the criterion works as a prefix.
        scriviIn(nominativo, QStringLiteral("ROSSI"));
        tasto(Qt::Key_Return);
        ASSERT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione);
        ASSERT_EQ(elenco(), (QStringList{"ROSSI MARIO", "ROSSINI ANNA"}));
        ASSERT_TRUE(f->lblFiltro()->isVisible());

        // Then one the database cannot run: a whole number beyond what the column holds.
        tasto(Qt::Key_F8);
        // AFFIDABILITA must be a text field in search mode; the 11-digit value goes into it.
        auto* affidabilita = campo<CampoTesto>(f, "AFFIDABILITA");
        ASSERT_TRUE(affidabilita);
        scriviIn(affidabilita, QStringLiteral("99999999999"));
        tasto(Qt::Key_Return);
        // One box reports the database's refusal, and the window returns to browsing.
        EXPECT_EQ(box().visti().size(), 1);
        EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione);
        EXPECT_EQ(elenco(), (QStringList{"ROSSI MARIO", "ROSSINI ANNA"})) << "the criteria in force before";
        EXPECT_TRUE(f->lblFiltro()->isVisible());
        // The refused value is dropped from the criteria rather than kept alongside ROSSI.
        EXPECT_EQ(f->Clienti->criterio("AFFIDABILITA"), QString());
        // Reopening re-runs the query with the restored criteria, still giving 2 rows.
        f->Clienti->riapri();
        EXPECT_EQ(elenco().size(), 2) << "a refresh works";

        // The next search starts from the criteria in force.
        tasto(Qt::Key_F8);
        // The next search starts from the criteria in force, so ROSSI is back in its field and
        // AFFIDABILITA is empty.
        EXPECT_EQ(nominativo->text(), QStringLiteral("ROSSI"));
        EXPECT_TRUE(affidabilita->text().isEmpty());
        tasto(Qt::Key_F6);
    });
}

TEST_F(ClientiUsoReale, ClosingTheProgramClosesEveryWindowAsItsOwnCloseWould)
{
    // Computed outside comeMain because the file is read only after the run has ended.
    const QString grd = percorso(QStringLiteral("Clienti.grd"));
    comeMain([&] {
        ASSERT_NO_FATAL_FAILURE(apriClienti());
        // Section 1 is the INDIRIZZO column, as the check on the written file shows.
        f->griglia()->horizontalHeader()->resizeSection(1, 333);
        // Removed so any file found afterwards can only have been written by the close.
        QFile::remove(grd);
        // Closing the main window, not the child, is what must write the child's list layout and
        // disconnect the session.
        m->close();
        EXPECT_FALSE(m->isVisible());
        EXPECT_FALSE(m->sessione().connessa());
    });
    QFile file(grd);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the list layout is written when the program closes";
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("INDIRIZZO=WIDTH=333")));
}

} // namespace
