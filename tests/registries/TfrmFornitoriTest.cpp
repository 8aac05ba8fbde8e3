/*
 * Exercises the Fornitori window: its list and detail pages, its search, edit, insert and delete
 * states, the movements page and both printouts. The Fornitori fixture seeds two years with 2004
 * as the working year, three towns, four suppliers and one article that names BETA. apri opens the
 * window maximised from the Magazzino + menu. MovimentiFornitori adds a category, sizes, a client
 * and four warehouse movements, each built by movimento from a causal's flags plus one detail
 * line. The tests press keys, click and queue answers, then check the grids, fields, session flag
 * and tables.
 */
#include "TfrmFornitori.h"

#include "CampoLookup.h"
#include "CampoMemo.h"
#include "CampoTesto.h"
#include "ColoriStato.h"
#include "Dataset.h"
#include "GrigliaDati.h"
#include "PageRenderer.h"
#include "PdfReader.h"
#include "ProvaFinestre.h"
#include "RicercaIncrementale.h"
#include "Sessione.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

// Refusal shown after the confirmation when an article still names the supplier.
const QString InUso = QStringLiteral("Questo record è utilizzato in altre tabelle e non può essere cancellato!!!");
// Delete prompt; box().testi() keeps adding a copy for each confirmed deletion in a test.
const QString Conferma = QStringLiteral("Sei sicuro di voler cancellare la registrazione corrente?");

// The program on an archive working on 2004 (2003 kept too), with three towns and four suppliers, one of whom
// (BETA) names the article MAGLIA.
class Fornitori : public ProvaFinestre
{
protected:
    void allestisci() override
    {
        // 2003 is kept alongside the working year 2004 so the movements test can switch years.
        prepara({2003, 2004}, QStringLiteral("[GENERALI]\nANNO=2004\n"));
        // Fixed town codes 1 to 3, the C_COMUNE values the suppliers below use.
        esegui("INSERT INTO COMUNI (CODICE, DESCRIZIONE, SIGLAPROVINCIA, CAP) VALUES (1, 'FORLÌ', 'FC', '47121')");
        esegui("INSERT INTO COMUNI (CODICE, DESCRIZIONE, SIGLAPROVINCIA, CAP) VALUES (2, 'CESENA', 'FC', '47521')");
        esegui("INSERT INTO COMUNI (CODICE, DESCRIZIONE, SIGLAPROVINCIA, CAP) VALUES (3, 'RIMINI', 'RN', '47921')");
        // Codes 1 to 4 from the generator, in this order.
        const struct
        {
            const char *sigla, *nome, *via, *cap;
            int comune;
            const char* tel;
            // Becomes SALDOARTICOLI; only ALFA has a non-zero amount, 120, which the >100 search
            // and the 120,00 display rely on.
            int acquisti;
        } fornitori[] = {{"AL", "ALFA TESSUTI SRL", "VIA ROMA 1", "47100", 1, "0543 111", 120},
                         {"BE", "BETA CONFEZIONI SPA", "VIA EMILIA 7", "47521", 2, "0547 222", 0},
                         {"GA", "GAMMA FILATI", "CORSO MAZZINI 3", "47921", 3, "0541 333", 0},
                         {"DE", "DELTA SNC", "VIALE ITALIA 9", "47121", 1, "0543 444", 0}};
        // NOTEBREVI is built in SQL as 'NOTA ' plus the sigla, e.g. 'NOTA GA', which the detail
        // printout expects.
        for (const auto& c : fornitori)
            esegui("INSERT INTO FORNITORI (SIGLA, RAGIONESOCIALE, INDIRIZZO, CAP, C_COMUNE, TELEFONO1,"
                   " NOTEBREVI, SALDOARTICOLI) VALUES (:S, :N, :I, :C, :M, :T, 'NOTA ' || :S, :A)",
                   {{"S", c.sigla},
                    {"N", c.nome},
                    {"I", c.via},
                    {"C", c.cap},
                    {"M", c.comune},
                    {"T", c.tel},
                    {"A", c.acquisti}});
        // Article 1 names supplier 2, BETA, so BETA's deletion is refused later and the Magazzino
        // page shows MAGLIA under BETA.
        esegui("INSERT INTO ARTICOLI (CODICE, SIGLA, DESCRIZIONE, C_FORNITORE) VALUES (1, 'MA', 'MAGLIA', 2)");
    }

    void apri()
    {
        // Qualified, because this member apri hides the base template of the same name.
        f = ProvaFinestre::apri<TfrmFornitori>("Magazzino +", "Fornitori");
        ASSERT_TRUE(f);
        // The column widths checked later depend on the parent window being maximised.
        ASSERT_TRUE(f->parentWidget()->isMaximized());
    }
    // The first column holds the company name, in the order the list currently shows.
    QStringList nomiInElenco() const { return colonnaElenco(f->griglia(), 0); }
    QString leggiTesto(const QString& sql) { return leggi(sql).toString(); }

    TfrmFornitori* f = nullptr;
};

TEST_F(Fornitori, TheWindowShowsItsPagesAndTheListOrderedByName)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    EXPECT_EQ(m->didascaliaAbout()->text(), QStringLiteral("Archivio Fornitori"));
    EXPECT_EQ(m->pnlHelp()->text(), FinestraDati::aiutoBreve());
    QStringList pagine;
    for (int i = 0; i < f->pagine()->count(); ++i)
        pagine << f->pagine()->tabText(i);
    EXPECT_EQ(pagine, (QStringList{"&Elenco", "&Dettagli", "&Contabilità", "&Magazzino"}));
    // The name takes what the maximised window gives beyond the design widths.
    EXPECT_GE(f->griglia()->horizontalHeader()->sectionSize(0), 200);
    // Each layout entry is column=WIDTH=n; the name width is read back from the header because it
    // grows with the screen, while the other three are fixed.
    EXPECT_EQ(f->griglia()->layout(),
              (QStringList{QStringLiteral("RAGIONESOCIALE=WIDTH=%1").arg(f->griglia()->horizontalHeader()->sectionSize(0)),
                           "INDIRIZZO=WIDTH=140", "TELEFONO1=WIDTH=98", "NOTEBREVI=WIDTH=32"}));
    EXPECT_EQ(titoli(f->griglia()), (QStringList{"Ragione Sociale", "Indirizzo", "Tel1", "Note"}));
    // Named in alphabetical order, whereas the insert order was ALFA, BETA, GAMMA, DELTA.
    EXPECT_EQ(nomiInElenco(),
              (QStringList{"ALFA TESSUTI SRL", "BETA CONFEZIONI SPA", "DELTA SNC", "GAMMA FILATI"}));
    QStringList voci;
    for (QAction* a : f->menuStampa()->actions())
        voci << a->text();
    EXPECT_EQ(voci, (QStringList{"Tabellare", "Dettagli"}));
    EXPECT_EQ(f->btnStampa()->toolTip(), QStringLiteral("Stampa tutti i record correntemente visualizzati"));

    // Every column orders the list but the notes memo.
    for (const char* c : {"CODICE", "ATTIVO", "SIGLA", "RAGIONESOCIALE", "INDIRIZZO", "C_COMUNE", "CAP",
                          "CODFISCPIVA", "RIFERIMENTO", "TELEFONO1", "TELEFONO2", "TELEFONO3", "FAX", "EMAIL",
                          "NOTEBREVI", "SALDOARTICOLI", "SALDO"})
        EXPECT_TRUE(f->Fornitori->ordinabile(QString::fromLatin1(c))) << c;
    // NOTE is the memo, the one column that cannot order the list.
    EXPECT_FALSE(f->Fornitori->ordinabile("NOTE"));
    clicTitolo(f->griglia(), 1);
    // After the second click the order is descending; VIALE ITALIA 9 sorts last among the
    // addresses, so DELTA SNC comes first.
    clicTitolo(f->griglia(), 1);
    EXPECT_EQ(nomiInElenco().first(), QStringLiteral("DELTA SNC")) << "by address, descending";

    // The details of the row: the town, its code as typed, the amount the database keeps.
    clicTitolo(f->griglia(), 0);
    ASSERT_TRUE(f->Fornitori->posiziona("RAGIONESOCIALE", "ALFA TESSUTI SRL"));
    clicPagina(f->pagine(), f->paginaDettagli());
    EXPECT_EQ(f->cmbComune()->currentText(), QStringLiteral("FORLÌ"));
    EXPECT_EQ(campo(f, "CAP")->text(), QStringLiteral("47100"));
    // The amount 120 is shown with a decimal comma and two digits, and cannot be edited.
    EXPECT_EQ(campo(f, "SALDOARTICOLI")->text(), QStringLiteral("120,00"));
    EXPECT_TRUE(campo(f, "SALDOARTICOLI")->isReadOnly());
}

// The many small rules of the keys, the search and the pending row, on one window.
TEST_F(Fornitori, SearchEditAndCloseFollowTheStateOfTheSuppliers)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    clicElenco(f->griglia());
    // Search: the details come forward, Enter applies, "DATI FILTRATI" while the criteria hold; the amount the
    // database keeps is searched like the rest.
    const struct
    {
        const char* colonna;
        const char* criterio;
        QStringList attesi;
    } casi[] = {{"RAGIONESOCIALE", "beta", {"BETA CONFEZIONI SPA"}},
                {"SALDOARTICOLI", ">100", {"ALFA TESSUTI SRL"}},
                {"SIGLA", "g*", {"GAMMA FILATI"}}};
    // Each case starts from the list page with the grid focused, because F8 switches to the
    // details and leaves a filter behind.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.criterio);
        clicPagina(f->pagine(), f->paginaElenco());
        clicElenco(f->griglia());
        tasto(Qt::Key_F8);
        ASSERT_EQ(f->Fornitori->stato(), Dataset::Stato::Ricerca);
        EXPECT_EQ(f->pagine()->currentWidget(), f->paginaDettagli());
        EXPECT_FALSE(f->btnStampa()->isEnabled());
        // This local name hides the fixture's box() inside the loop, so messages here are read
        // through Messaggi.
        CampoTesto* box = campo(f, c.colonna);
        EXPECT_EQ(colore(box), ColoriStato::perStato(Dataset::Stato::Ricerca));
        scriviIn(box, QString::fromLatin1(c.criterio));
        // Return applies the criterion: "beta" finds BETA, ">100" finds only ALFA's 120, and "g*"
        // on the sigla finds GA.
        tasto(Qt::Key_Return);
        ASSERT_EQ(f->Fornitori->stato(), Dataset::Stato::Consultazione)
            << Messaggi::testiMostrati().join('|').toStdString();
        EXPECT_EQ(nomiInElenco(), c.attesi);
        EXPECT_TRUE(f->lblFiltro()->isVisible());
        EXPECT_TRUE(f->btnStampa()->isEnabled());
        // Dropping the criteria lets the next case search the whole list again.
        f->Fornitori->togliRicerca();
        EXPECT_FALSE(f->lblFiltro()->isVisible());
    }

    // Edit: Enter moves to the next field; closing is refused while the row is pending.
    clicPagina(f->pagine(), f->paginaElenco());
    clicElenco(f->griglia());
    tasto(Qt::Key_F2);
    ASSERT_EQ(f->Fornitori->stato(), Dataset::Stato::Modifica);
    EXPECT_EQ(f->pagine()->currentWidget(), f->paginaDettagli());
    // raggiungi moves the focus to the field; Return then goes forward, and Shift+Return comes
    // back.
    raggiungi(campo(f, "SIGLA"));
    tasto(Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), campo(f, "SIGLA"));
    tasto(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), campo(f, "SIGLA"));
    EXPECT_FALSE(chiudi(f));
    EXPECT_EQ(Messaggi::testiMostrati().last(),
              QStringLiteral("Per chiudere la finestra è necessario completare l'operazione in corso"));
    EXPECT_EQ(f->Fornitori->stato(), Dataset::Stato::Modifica);
    // F6 cancels the edit, which lets the window close at the end.
    tasto(Qt::Key_F6);

    // The incremental box takes upper case, moves the list, and keeps Enter.
    RicercaIncrementale* box = f->ricercaIncrementale();
    clic(box);
    // The lower-case "ga" is matched as GA and moves the current row to GAMMA FILATI.
    scrivi("ga");
    EXPECT_EQ(f->Fornitori->valore("RAGIONESOCIALE").toString(), QStringLiteral("GAMMA FILATI"));
    // Return does not leave the incremental box.
    tasto(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), box);
    ASSERT_TRUE(chiudi(f));
}

// As main() runs the program: keys where the focus lands, the real confirmation and error boxes.
TEST_F(Fornitori, NewEditAndDeleteWithTheDefaultTownAndTheRealBoxes)
{
    // Default town 2, CESENA, offered for every new supplier.
    esegui("UPDATE VALORIDEFAULT SET C_COMUNE = 2");
    comeMain([&] {
        ASSERT_NO_FATAL_FAILURE(apri());
        // Cleared so the check after the save proves that the save set the flag.
        m->sessione().FornitoriModificati = false;
        clicElenco(f->griglia());

        // A new supplier: the default town and its code at once, the focus on the name.
        tasto(Qt::Key_F3);
        ASSERT_EQ(f->Fornitori->stato(), Dataset::Stato::Inserimento);
        EXPECT_EQ(f->pagine()->currentWidget(), f->paginaDettagli());
        ASSERT_EQ(QApplication::focusWidget(), campo(f, "RAGIONESOCIALE"));
        EXPECT_EQ(f->cmbComune()->currentText(), QStringLiteral("CESENA"));
        EXPECT_EQ(campo(f, "CAP")->text(), QStringLiteral("47521"));
        scrivi(QStringLiteral("epsilon srl"));
        // Another town while inserting brings its code; the drop-down lists town and province, as wide as the box.
        esegui("INSERT INTO COMUNI (CODICE, DESCRIZIONE, SIGLAPROVINCIA, CAP) VALUES (4, 'RAVENNA', 'RA', '48121')");
        QAbstractItemView* tendina = apriTendina(f->cmbComune());
        ASSERT_TRUE(tendina);
        EXPECT_GE(tendina->width(), f->cmbComune()->width());
        // caricaTutte gives the number of towns read, 4 now that RAVENNA is in.
        EXPECT_EQ(f->Comuni->caricaTutte(), 4) << "the towns are read again at each drop-down";
        ASSERT_TRUE(scegliInTendina(f->cmbComune(), QStringLiteral("RAVENNA")));
        EXPECT_EQ(campo(f, "CAP")->text(), QStringLiteral("48121"));
        tasto(Qt::Key_F5);
        ASSERT_EQ(f->Fornitori->stato(), Dataset::Stato::Consultazione) << box().testi().join('|').toStdString();
        EXPECT_TRUE(m->sessione().FornitoriModificati);
        // The new supplier has no sigla, which is how this query finds it; ATTIVO is S and both
        // balances are stored as zero with four decimals.
        EXPECT_EQ(leggiTesto("SELECT RAGIONESOCIALE || '|' || CAP || '|' || C_COMUNE || '|' || ATTIVO || '|' ||"
                             " SALDOARTICOLI || '|' || SALDO FROM FORNITORI WHERE SIGLA IS NULL"),
                  QStringLiteral("EPSILON SRL|48121|4|S|0.0000|0.0000"));

        // Editing, another town leaves the code as it was; leaving the long notes saves.
        m->sessione().FornitoriModificati = false;
        ASSERT_TRUE(f->Fornitori->posiziona("RAGIONESOCIALE", "ALFA TESSUTI SRL"));
        tasto(Qt::Key_F2);
        ASSERT_EQ(f->Fornitori->stato(), Dataset::Stato::Modifica);
        // While editing, RIMINI changes the stored town code to 3 but leaves CAP 47100.
        ASSERT_TRUE(scegliInTendina(f->cmbComune(), QStringLiteral("RIMINI")));
        EXPECT_EQ(campo(f, "CAP")->text(), QStringLiteral("47100"));
        raggiungi(campo<CampoMemo>(f, "NOTE"));
        scrivi(QStringLiteral("consegne il martedì"));
        // Leaving the memo posts the row: the state is back to Consultazione without pressing F5.
        raggiungi(campo(f, "SIGLA"));
        ASSERT_EQ(f->Fornitori->stato(), Dataset::Stato::Consultazione) << box().testi().join('|').toStdString();
        EXPECT_TRUE(m->sessione().FornitoriModificati);
        EXPECT_EQ(leggiTesto("SELECT CAP || '|' || C_COMUNE || '|' || NOTE FROM FORNITORI WHERE CODICE = 1"),
                  QStringLiteral("47100|3|consegne il martedì"));

        // Deleting: OK on the real prompt deletes; a supplier named by an article is refused and kept.
        ASSERT_TRUE(f->Fornitori->posiziona("RAGIONESOCIALE", "DELTA SNC"));
        tasto(Qt::Key_F4);
        ASSERT_EQ(f->Fornitori->stato(), Dataset::Stato::Cancellazione);
        EXPECT_EQ(f->pagine()->currentWidget(), f->paginaDettagli());
        // Return is queued for the confirmation that F5 raises.
        box().accoda(Qt::Key_Return);
        tasto(Qt::Key_F5);
        EXPECT_EQ(box().testi(), QStringList{Conferma});
        EXPECT_EQ(leggi("SELECT COUNT(*) FROM FORNITORI WHERE CODICE = 4").toInt(), 0);
        EXPECT_EQ(f->Fornitori->stato(), Dataset::Stato::Consultazione);

        ASSERT_TRUE(f->Fornitori->posiziona("RAGIONESOCIALE", "BETA CONFEZIONI SPA"));
        // posiziona moves the row but the keys need the focus inside the window.
        ASSERT_TRUE(fuocoIn(f));
        tasto(Qt::Key_F4);
        box().accoda(Qt::Key_Return);
        tasto(Qt::Key_F5);
        // The texts add up across the test: the first deletion's prompt, then this prompt and the
        // refusal caused by article MAGLIA.
        EXPECT_EQ(box().testi(), (QStringList{Conferma, Conferma, InUso}));
        EXPECT_EQ(leggi("SELECT COUNT(*) FROM FORNITORI WHERE CODICE = 2").toInt(), 1);
        // F6 leaves the deletion state that the refusal kept.
        tasto(Qt::Key_F6);
        EXPECT_EQ(f->Fornitori->stato(), Dataset::Stato::Consultazione);
        // Saves an image of the window as it is now.
        schermata(f, "fornitori-dettagli.png");
    });
}

// Movements: BETA's article MAGLIA bought from ALFA and sold, another year's load, and ALFA's own article.
class MovimentiFornitori : public Fornitori
{
protected:
    void allestisci() override
    {
        // Wrapped so that a fatal failure in the base setup also stops this setup.
        ASSERT_NO_FATAL_FAILURE(Fornitori::allestisci());
        esegui("INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (1, 'MAGLIERIA')");
        esegui("UPDATE ARTICOLI SET C_CATEGORIA = 1 WHERE CODICE = 1");
        esegui("INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, SIGLA, MISURA) VALUES (1, 1, 'MA42', '42')");
        esegui("INSERT INTO ARTICOLI (CODICE, SIGLA, DESCRIZIONE, C_FORNITORE) VALUES (2, 'TE', 'TELO', 1)");
        esegui("INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA) VALUES (2, 2, 'UNICO')");
        esegui("INSERT INTO CLIENTI (CODICE, NOMINATIVO) VALUES (1, 'ROSSI')");
        // parti fills C_CLIENTE and C_FORNITORE: 101 is bought from ALFA (1), 102 is sold to
        // ROSSI, 90 is a 2003 purchase from BETA (2), and 103 is ALFA's own article TELO.
        movimento(2004, "2004-03-10", 101, "ACQUISTO", "NULL, 1", 1, 1, 50);
        movimento(2004, "2004-03-25", 102, "VENDITA", "1, NULL", 1, 1, 20);
        movimento(2003, "2003-12-20", 90, "ACQUISTO", "NULL, 2", 1, 1, 7);
        movimento(2004, "2004-04-02", 103, "ACQUISTO", "NULL, 1", 2, 2, 9);
    }
    void movimento(int anno, const char* data, int codice, const char* causale, const char* parti, int articolo,
                   int misura, int totale)
    {
        // The causal is looked up by its sigla, and its code and load/unload flags are copied into
        // the header. parti is pasted into the SQL text, so it must be two SQL expressions.
        esegui(QStringLiteral("INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, C_CAUSALE, FLAG_CARICO, FLAG_SCARICO,"
                              " C_CLIENTE, C_FORNITORE) SELECT :ANNO, :DATA, :CODICE, C.CODICE, C.FLAG_CARICO,"
                              " C.FLAG_SCARICO, %1 FROM CAUSALI_MAGAZZINO C WHERE C.SIGLA = :CAUSALE")
                   .arg(QLatin1String(parti)),
               {{"ANNO", anno},
                {"DATA", QDate::fromString(QString::fromLatin1(data), Qt::ISODate)},
                {"CODICE", codice},
                {"CAUSALE", causale}});
        // One detail line of quantity 1 takes its year, date and movement code from the header
        // just inserted.
        esegui("INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, C_ARTICOLO, C_MISURA, QUANTITA, TOTALE)"
               " SELECT ANNO, DATA, CODICE, :ARTICOLO, :MISURA, 1, :TOTALE FROM MOVIMENTI_MAG WHERE CODICE = :CODICE",
               {{"ARTICOLO", articolo}, {"MISURA", misura}, {"TOTALE", totale}, {"CODICE", codice}});
    }
    // Each row of the movements grid as one string of cells.
    QStringList movimenti() const { return righeElenco(f->grigliaMovimenti()); }
};

TEST_F(MovimentiFornitori, TheMagazzinoPageShowsTheMovementsOfTheSuppliersArticlesOnlyWhileItShows)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    ASSERT_TRUE(f->Fornitori->posiziona("RAGIONESOCIALE", "BETA CONFEZIONI SPA"));
    // Nothing is read for the movements until the Magazzino page is shown.
    EXPECT_FALSE(f->MovimentiArt->aperto()) << "nothing read while the list shows";
    clicPagina(f->pagine(), f->paginaMagazzino());
    EXPECT_EQ(titoli(f->grigliaMovimenti()),
              (QStringList{"N°Mov.", "Data", "C/S", "Sigla Art.", "Articolo", "Categoria", "Totale", "Note"}));
    QStringList larghezze;
    for (int c = 0; c < 8; ++c)
        larghezze << QString::number(f->grigliaMovimenti()->horizontalHeader()->sectionSize(c));
    // Fixed design widths of the eight columns.
    EXPECT_EQ(larghezze.join(u','), QStringLiteral("60,84,41,89,169,133,66,100"));
    // Its article, bought from ALFA and sold: both under BETA, ordered by number.
    EXPECT_EQ(movimenti(), (QStringList{"101|10/03/2004|C|MA42|MAGLIA 42|MAGLIERIA|50,00|",
                                        "102|25/03/2004|S|MA42|MAGLIA 42|MAGLIERIA|20,00|"}));
    schermata(f, "fornitori-magazzino.png");
    // The date reads whole in its field, however the page shares its width.
    auto* data = campo(f, "DATA_OUT");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), "10/03/2004");
    // The field must be at least 4 pixels wider than the drawn text.
    EXPECT_GE(data->width(), data->fontMetrics().horizontalAdvance(data->text()) + 4);

    // ALFA sees its own article only, not the one the shop bought from it.
    ASSERT_TRUE(f->Fornitori->posiziona("RAGIONESOCIALE", "ALFA TESSUTI SRL"));
    // TELO has no category, so that cell is empty.
    EXPECT_EQ(movimenti(), QStringList{"103|02/04/2004|C|TE|TELO UNICO||9,00|"});

    // The working year decides.
    ASSERT_TRUE(f->Fornitori->posiziona("RAGIONESOCIALE", "BETA CONFEZIONI SPA"));
    // Switching the working year re-reads the page: only 2003's movement 90 remains.
    ASSERT_TRUE(m->sessione().Anni().posiziona("ANNO", 2003));
    EXPECT_EQ(movimenti(), QStringList{"90|20/12/2003|C|MA42|MAGLIA 42|MAGLIERIA|7,00|"});
    // Restores 2004 for the checks that follow.
    ASSERT_TRUE(m->sessione().Anni().posiziona("ANNO", 2004));

    // Moving with the page hidden reads nothing.
    clicPagina(f->pagine(), f->paginaElenco());
    ASSERT_TRUE(f->Fornitori->posiziona("RAGIONESOCIALE", "GAMMA FILATI"));
    EXPECT_FALSE(f->MovimentiArt->aperto());
    clicPagina(f->pagine(), f->paginaMagazzino());
    // GAMMA has no articles, so the page reads no rows.
    EXPECT_TRUE(movimenti().isEmpty());
}

// Both printouts of a filtered list, through the real confirmation and preview, read back from a PDF.
TEST_F(Fornitori, BothPrintoutsOfAFilteredListFollowItsOrder)
{
    comeMain([&] {
        ASSERT_NO_FATAL_FAILURE(apri());
        // "*I*" keeps every name containing an I, which leaves out DELTA SNC; ordering by sigla
        // with true gives GA, BE, AL.
        f->Fornitori->entraRicerca();
        f->Fornitori->impostaCriterio("RAGIONESOCIALE", "*I*");
        f->Fornitori->applicaRicerca();
        f->Fornitori->ordina("SIGLA", true);
        ASSERT_EQ(nomiInElenco(), (QStringList{"GAMMA FILATI", "BETA CONFEZIONI SPA", "ALFA TESSUTI SRL"}));
        const struct
        {
            TfrmFornitori::VoceStampa voce;
            bool orizzontale;
            QStringList righe;
        } casi[] = {{TfrmFornitori::VoceStampa::Tabellare,
                     false,
                     {"Anagrafica Fornitori", "Rag.Sociale.*Indirizzo.*Comune.*Telefono",
                      "GAMMA FILATI.*CORSO MAZZINI 3.*RIMINI.*0541 333",
                      "BETA CONFEZIONI SPA.*VIA EMILIA 7.*CESENA.*0547 222",
                      "ALFA TESSUTI SRL.*VIA ROMA 1.*FORLÌ.*0543 111"}},
                    {TfrmFornitori::VoceStampa::Dettagli,
                     true,
                     {"Anagrafica Fornitori",
                      "Sigla GA.*Rag.Sociale GAMMA FILATI.*Indirizzo CORSO MAZZINI 3.*Comune RIMINI",
                      "Telefono 0541 333.*Note NOTA GA", "Sigla BE.*BETA CONFEZIONI SPA.*CESENA",
                      "Sigla AL.*ALFA TESSUTI SRL.*FORLÌ"}}};
        // Each printout is written to a PDF and read back; its lines are matched against the
        // patterns, in which .* spans the gaps.
        for (const auto& c : casi) {
            SCOPED_TRACE(c.orizzontale ? "Dettagli" : "Tabellare");
            QString conferma;
            bool fatta = false;
            // stampa runs the print click, answering the real confirmation, and puts that box's
            // text in conferma.
            const auto documento = stampa([&] { fatta = f->btnStampaClick(c.voce); }, true, &conferma);
            ASSERT_TRUE(documento);
            EXPECT_TRUE(fatta);
            // The confirmation reports the filter and the three rows it kept.
            EXPECT_EQ(conferma, "Archivio filtrato : SI / Record interessati all'operazione di stampa : 3");
            // Only the details printout is landscape.
            EXPECT_EQ(documento->pages.front().isLandscape(), c.orizzontale);
            const QString pdf = percorso("fornitori.pdf");
            ASSERT_TRUE(PageRenderer::writePdf(*documento, pdf));
            const auto letto = PdfDocument::read(pdf);
            ASSERT_TRUE(letto.ok);
            letto.expectLines(1, c.righe);
            EXPECT_FALSE(letto.pages[0].contains("DELTA")) << "only the filtered suppliers";
        }
        // No box appears beyond the confirmations, whose texts were captured separately.
        EXPECT_TRUE(box().visti().isEmpty()) << box().testi().join('|').toStdString();
    });
}

} // namespace
