/*
 * Drives the customer window as a clerk would, with keys, clicks and typing, over an archive with
 * the years 2003 and 2004, five customers and two towns. It checks the list and its layout file,
 * new records and their defaults, town and postal code, searches, ordering, the privacy page, the
 * address copy, the incremental search box and the stock-movements page. Clienti seeds the data
 * and opens the window through apri, whose assertions also pin the working year to 2004.
 * MovimentiClienti adds articles and movements on top of the same data. The last test calls the
 * movements procedure directly on a database of its own, with no window.
 */
#include "TfrmClienti.h"

#include "AzioniDataset.h"
#include "CampoLookup.h"
#include "CampoTesto.h"
#include "ColoriStato.h"
#include "Dataset.h"
#include "GrigliaDati.h"
#include "ProvaFinestre.h"
#include "RicercaIncrementale.h"

#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

// A name with an apostrophe, double quotes, a semicolon and SQL words. It is sorted, searched,
// copied and matched like any other text, and its customer has neither town nor postal code.
const QString NomeInsidioso = QStringLiteral("D'AMICO \"IL BAR\"; DROP TABLE CLIENTI; --");

// The program on an archive with the years 2003 and 2004, working on 2004, and a few customers and towns.
class Clienti : public ProvaFinestre
{
protected:
    void allestisci() override
    {
        // The INI text makes 2004 the working year, which apri then asserts.
        prepara({2003, 2004}, QStringLiteral("[GENERALI]\nANNO=2004\n"));
        esegui("INSERT INTO COMUNI (DESCRIZIONE, SIGLAPROVINCIA, CAP) VALUES ('ROMA', 'RM', '00100')");
        esegui("INSERT INTO COMUNI (DESCRIZIONE, SIGLAPROVINCIA, CAP) VALUES ('MILANO', 'MI', '20100')");
        const struct
        {
            QString nome, indirizzo, comune, cap;
            int saldo;
        } clienti[] = {
            {"ROSSI MARIO", "VIA ROMA 1", "ROMA", "00100", 15},
            {"ROSSINI ANNA", "CORSO ITALIA 5", "MILANO", "20100", 5},
            {"BIANCHI LUCA", "VIALE VENETO 3", "ROMA", "00199", 12},
            {NomeInsidioso, "PIAZZA DANTE 2", {}, {}, 30},
            {"VERDI GIUSEPPE", "VIA VERDI 9", "MILANO", "20121", 0},
        };
        // The town is looked up by description, so the empty description matches none and C_COMUNE
        // stays null. NULLIF turns the empty postal code into null. BIANCHI's 00199 differs from
        // Roma's 00100, a difference later tests rely on.
        for (const auto& c : clienti)
            esegui("INSERT INTO CLIENTI (NOMINATIVO, INDIRIZZO, C_COMUNE, CAP, SALDO) VALUES "
                   "(:N, :I, (SELECT CODICE FROM COMUNI WHERE DESCRIZIONE = :C), NULLIF(:CAP, ''), :S)",
                   {{"N", c.nome}, {"I", c.indirizzo}, {"C", c.comune}, {"CAP", c.cap}, {"S", c.saldo}});
    }

    void apri()
    {
        f = ProvaFinestre::apri<TfrmClienti>("Archivi", "Clienti");
        ASSERT_TRUE(f);
        ASSERT_EQ(m->sessione().annoCorrente(), 2004);
        // The window's parent is expected maximized.
        ASSERT_TRUE(f->parentWidget()->isMaximized());
    }
    void chiudi()
    {
        ASSERT_TRUE(ProvaFinestre::chiudi(f));
        f = nullptr;
    }

    // Names as the list shows them, in the list's current order.
    QStringList nomiInElenco() const { return colonnaElenco(f->griglia(), 0); }
    // The label shows only while the customer list is filtered.
    bool filtroVisibile() const { return f->lblFiltro()->isVisible(); }
    TfrmClienti* f = nullptr;
};

TEST_F(Clienti, TheListShowsTheDesignColumnsOrderedByName)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    EXPECT_EQ(m->pnlHelp()->text(), FinestraDati::aiutoLungo());
    EXPECT_EQ(m->didascaliaAbout()->text(), QStringLiteral("Archivio Clienti"));
    // Only visible tabs are collected, since the privacy page is hidden at start.
    QStringList pagine;
    for (int i = 0; i < f->pagine()->count(); ++i)
        if (f->pagine()->isTabVisible(i))
            pagine << f->pagine()->tabText(i);
    EXPECT_EQ(pagine, (QStringList{"&Elenco", "&Dettagli", "&Contabilità", "&Magazzino"}));
    // The name column's width is read from the header because it stretches with the window; the
    // other widths are fixed.
    EXPECT_EQ(f->griglia()->layout(),
              (QStringList{QStringLiteral("NOMINATIVO=WIDTH=%1").arg(f->griglia()->horizontalHeader()->sectionSize(0)),
                           "INDIRIZZO=WIDTH=300", "TELEFONO1=WIDTH=98", "NOTEBREVI=WIDTH=50"}));
    EXPECT_EQ(nomiInElenco(),
              (QStringList{"BIANCHI LUCA", NomeInsidioso, "ROSSI MARIO", "ROSSINI ANNA", "VERDI GIUSEPPE"}));
    EXPECT_TRUE(f->btnStampa()->isEnabled()) << "printing while browsing";
    EXPECT_FALSE(filtroVisibile());

    // The list's name column takes what the window gains.
    const int prima = f->griglia()->horizontalHeader()->sectionSize(0);
    m->resize(m->width() + 200, m->height());
    // The resize reaches the header through events, so the check retries until it holds.
    QTRY_VERIFY(f->griglia()->horizontalHeader()->sectionSize(0) > prima);
    EXPECT_EQ(f->griglia()->horizontalHeader()->sectionSize(1), 300);
}

// As main() runs the program: the keys work where the program leaves the focus and the clerk's clicks.
TEST_F(Clienti, ANewCustomerStartsWithTheDefaultsAndTheDefaultTown)
{
    // The default town is Milano on the first pass; the second pass clears it.
    esegui("UPDATE VALORIDEFAULT SET C_COMUNE = (SELECT CODICE FROM COMUNI WHERE DESCRIZIONE = 'MILANO')");
    comeMain([&] {
        ASSERT_NO_FATAL_FAILURE(apri());
        for (const bool conComune : {true, false}) {
            SCOPED_TRACE(conComune ? "default town" : "no default town");
            if (!conComune)
                esegui("UPDATE VALORIDEFAULT SET C_COMUNE = NULL");
            // Cleared so the save below must set it again on each pass.
            m->sessione().ClientiModificati = false;
            clicPagina(f->pagine(), f->paginaElenco());
            clicElenco(f->griglia());

            // F3 inserts, switches to the details page and puts the focus on the name, so scrivi
            // types the name.
            tasto(Qt::Key_F3);
            ASSERT_EQ(f->Clienti->stato(), Dataset::Stato::Inserimento);
            EXPECT_EQ(f->pagine()->currentWidget(), f->paginaDettagli());
            ASSERT_EQ(QApplication::focusWidget(), campo(f, "NOMINATIVO"));
            EXPECT_EQ(f->cmbComune()->currentText(), conComune ? QStringLiteral("MILANO") : QString());
            EXPECT_EQ(campo(f, "CAP")->text(), conComune ? QStringLiteral("20100") : QString());
            EXPECT_EQ(campo(f, "AFFIDABILITA")->text(), QStringLiteral("0"));
            EXPECT_EQ(campo(f, "SALDO")->text(), QStringLiteral("0,00"));
            scrivi(conComune ? QStringLiteral("nuovo milanese") : QStringLiteral("nuovo altrove"));
            // Two spaces in the short code must end up as null.
            scriviIn(campo(f, "SIGLA"), QStringLiteral("  "));
            tasto(Qt::Key_F5);
            ASSERT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione) << box().testi().join('|').toStdString();
            EXPECT_TRUE(m->sessione().ClientiModificati);

            // The LEFT JOIN still returns the row when the customer has no town.
            db::Transaction tx(connessione(), {.readOnly = true});
            const auto r = tx.selectOne("SELECT C.*, M.DESCRIZIONE AS COMUNE FROM CLIENTI C "
                                        "LEFT JOIN COMUNI M ON M.CODICE = C.C_COMUNE WHERE C.NOMINATIVO = :N",
                                        {{"N", conComune ? "NUOVO MILANESE" : "NUOVO ALTROVE"}});
            ASSERT_TRUE(r);
            EXPECT_EQ(r->value("COMUNE").toString(), conComune ? QStringLiteral("MILANO") : QString());
            EXPECT_EQ(r->value("CAP").toString(), conComune ? QStringLiteral("20100") : QString());
            // The remaining fields carry the default values of a new customer.
            EXPECT_EQ(r->value("ATTIVO").toString(), QStringLiteral("S"));
            EXPECT_EQ(r->value("AFFIDABILITA").toInt(), 0);
            EXPECT_EQ(r->value("TESSERATO").toString(), QStringLiteral("N"));
            EXPECT_EQ(r->value("ABBONATO").toString(), QStringLiteral("N"));
            EXPECT_TRUE(r->value("SIGLA").isNull()) << "a blank short code is stored as null";
            EXPECT_TRUE(r->value("SALDOABBONAMENTO").toMoney().isZero());
        }
        EXPECT_TRUE(box().visti().isEmpty()) << box().testi().join('|').toStdString();
    });
}

TEST_F(Clienti, PickingATownReplacesThePostalCodeWhileBrowsingNeverChangesIt)
{
    // Rossi's postal code was typed by hand: not his town's.
    esegui("UPDATE CLIENTI SET CAP = '00999' WHERE NOMINATIVO = 'ROSSI MARIO'");
    // Positioning on ROSSI, whose stored postal code no longer matches his town's.
    ASSERT_NO_FATAL_FAILURE(apri());
    ASSERT_TRUE(f->Clienti->posiziona("NOMINATIVO", "ROSSI MARIO"));
    clicElenco(f->griglia());
    // Moving between rows loads each customer's town into the drop-down, and this must not rewrite
    // any stored postal code.
    for (int i = 0; i < 3; ++i) {
        tasto(Qt::Key_Down);
        tasto(Qt::Key_Up);
    }
    // Five customers give four values, because the one without a postal code adds none.
    EXPECT_EQ(leggi("SELECT LIST(CAP, ',') FROM (SELECT CAP FROM CLIENTI ORDER BY CODICE)").toString(),
              QStringLiteral("00999,20100,00199,20121"))
        << "browsing changes no postal code";
    EXPECT_EQ(campo(f, "CAP")->text(), QStringLiteral("00999"));

    // A town added meanwhile shows in the drop-down, which reads the towns again.
    esegui("INSERT INTO COMUNI (DESCRIZIONE, SIGLAPROVINCIA, CAP) VALUES ('NAPOLI', 'NA', '80100')");
    tasto(Qt::Key_F2);
    ASSERT_EQ(f->Clienti->stato(), Dataset::Stato::Modifica);
    // The typed 11111 stands in the field until the town is picked, and the pick must overwrite
    // it.
    svuota(campo(f, "CAP"));
    scrivi(QStringLiteral("11111"));
    ASSERT_TRUE(apriTendina(f->cmbComune()));
    ASSERT_TRUE(scegliInTendina(f->cmbComune(), QStringLiteral("NAPOLI")));
    EXPECT_EQ(f->cmbComune()->currentText(), QStringLiteral("NAPOLI"));
    EXPECT_EQ(campo(f, "CAP")->text(), QStringLiteral("80100")) << "the picked town's code replaces the typed one";
    tasto(Qt::Key_F5);
    ASSERT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione);
    // The save stores both the new town and its postal code.
    EXPECT_EQ(leggi("SELECT C.CAP || ' ' || M.DESCRIZIONE FROM CLIENTI C JOIN COMUNI M ON M.CODICE = C.C_COMUNE "
                    "WHERE C.NOMINATIVO = 'ROSSI MARIO'")
                  .toString(),
              QStringLiteral("80100 NAPOLI"));

    // Browsing, a pick changes nothing.
    EXPECT_FALSE(f->cmbComune()->scegli(0));
    // The pick returned false and the town and postal code stay as saved.
    EXPECT_EQ(f->cmbComune()->currentText(), QStringLiteral("NAPOLI"));
    EXPECT_EQ(campo(f, "CAP")->text(), QStringLiteral("80100"));
}

TEST_F(Clienti, EnterAppliesTheCriteriaAndDatiFiltratiShowsWhileTheyHold)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    // "ros" matches by prefix. "10..20" is an inclusive range: 12 and 15 pass while 5 does not.
    // ">=15" keeps 15 and 30. The results stay in name order.
    const struct
    {
        const char* colonna;
        QString criterio;
        QStringList attesi;
    } casi[] = {
        {"NOMINATIVO", "ros", {"ROSSI MARIO", "ROSSINI ANNA"}},
        {"NOMINATIVO", "*bar*", {NomeInsidioso}},
        // Quotes, semicolons and SQL words are only text to match.
        {"NOMINATIVO", NomeInsidioso, {NomeInsidioso}},
        {"NOMINATIVO", "' OR '1'='1", {}},
        {"INDIRIZZO", "via*9", {"VERDI GIUSEPPE"}},
        {"SALDO", "10..20", {"BIANCHI LUCA", "ROSSI MARIO"}},
        {"SALDO", ">=15", {NomeInsidioso, "ROSSI MARIO"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.criterio.toStdString());
        clicPagina(f->pagine(), f->paginaElenco());
        clicElenco(f->griglia());
        // F8 opens the search on the details page and colours the fields for searching.
        tasto(Qt::Key_F8);
        ASSERT_EQ(f->Clienti->stato(), Dataset::Stato::Ricerca);
        EXPECT_EQ(f->pagine()->currentWidget(), f->paginaDettagli());
        EXPECT_EQ(colore(campo(f, c.colonna)), ColoriStato::perStato(Dataset::Stato::Ricerca));
        raggiungi(campo(f, c.colonna));
        scrivi(c.criterio);
        // Enter applies the typed criteria and returns to browsing with the list narrowed.
        tasto(Qt::Key_Return);
        ASSERT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione)
            << Messaggi::testiMostrati().join('|').toStdString();
        EXPECT_TRUE(filtroVisibile());
        EXPECT_EQ(nomiInElenco(), c.attesi);
        // Emptied again for the next case, as the user would.
        tasto(Qt::Key_F8);
        raggiungi(campo(f, c.colonna));
        svuota(campo(f, c.colonna));
        tasto(Qt::Key_Return);
        EXPECT_FALSE(filtroVisibile());
        EXPECT_EQ(nomiInElenco().size(), 5);
    }
    // The table still holds five rows after every criterion, the odd ones included.
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM CLIENTI").toInt(), 5);
    EXPECT_TRUE(Messaggi::testiMostrati().isEmpty());

    // A criterion that cannot be read keeps the search open with its message.
    tasto(Qt::Key_F8);
    raggiungi(campo(f, "SALDO"));
    scrivi(QStringLiteral("tanto"));
    tasto(Qt::Key_Return);
    // The search stays open after the unreadable amount, and only its message is shown.
    EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Ricerca);
    EXPECT_EQ(Messaggi::testiMostrati(), QStringList{"Valore non valido per la ricerca: tanto"});

    // The amounts the database keeps take criteria, never values.
    tasto(Qt::Key_F6);
    tasto(Qt::Key_F2);
    EXPECT_EQ(colore(campo(f, "SALDO")), ColoriStato::solaLettura());
    const QString saldo = campo(f, "SALDO")->text();
    raggiungi(campo(f, "SALDO"));
    scrivi(QStringLiteral("99"));
    // The typed digits change neither the field nor the record.
    EXPECT_EQ(campo(f, "SALDO")->text(), saldo);
    EXPECT_FALSE(f->Clienti->modificato("SALDO"));
    tasto(Qt::Key_F6);
}

TEST_F(Clienti, ClickingATitleOrdersByItAndAgainReverses)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    const QStringList perNome = {"BIANCHI LUCA", NomeInsidioso, "ROSSI MARIO", "ROSSINI ANNA", "VERDI GIUSEPPE"};
    // The list starts ordered by name, so the first click on that title reverses it and the second
    // restores it.
    clicTitolo(f->griglia(), 0);
    EXPECT_EQ(nomiInElenco(), QStringList(perNome.rbegin(), perNome.rend()));
    EXPECT_TRUE(f->Clienti->ordineDiscendente());
    clicTitolo(f->griglia(), 0);
    EXPECT_EQ(nomiInElenco(), perNome);

    // A new column orders ascending first and its title takes the ordering colour.
    clicTitolo(f->griglia(), 1);
    EXPECT_EQ(colonnaElenco(f->griglia(), 1),
              (QStringList{"CORSO ITALIA 5", "PIAZZA DANTE 2", "VIA ROMA 1", "VIA VERDI 9", "VIALE VENETO 3"}));
    EXPECT_EQ(f->griglia()->model()->headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(),
              ColoriStato::titoloOrdine());
    // A second click reverses it, so VIALE VENETO 3 leads.
    clicTitolo(f->griglia(), 1);
    EXPECT_EQ(colonnaElenco(f->griglia(), 1).first(), QStringLiteral("VIALE VENETO 3"));
}

TEST_F(Clienti, TheListLayoutFileIsWrittenAtCloseAndReadOnlyWhenSound)
{
    // The design titles, expected whenever the file is missing or rejected.
    const QStringList progetto = {"Nominativo", "Indirizzo", "Tel1", "Note"};
    const struct
    {
        const char* nome;
        std::optional<QByteArray> file;
        QStringList titoli;
    } casi[] = {
        {"no file", std::nullopt, progetto},
        {"moved and narrowed", QByteArray("INDIRIZZO=WIDTH=120\nNOMINATIVO=WIDTH=200\n"), {"Indirizzo", "Nominativo"}},
        {"bare names", QByteArray("TELEFONO1\nNOMINATIVO\n"), {"Tel1", "Nominativo"}},
        {"empty", QByteArray(""), progetto},
        {"width not a number", QByteArray("NOMINATIVO=WIDTH=abc\nINDIRIZZO=WIDTH=120\n"), progetto},
        {"unknown column", QByteArray("INDIRIZZO=WIDTH=120\nPIPPO=WIDTH=10\n"), progetto},
        {"stray text", QByteArray("INDIRIZZO=LARGO=120\n"), progetto},
    };
    const QString grd = percorso(QStringLiteral("Clienti.grd"));
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case starts from its own file, or from none.
        QFile::remove(grd);
        if (c.file) {
            QFile file(grd);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*c.file);
        }
        ASSERT_NO_FATAL_FAILURE(apri());
        EXPECT_EQ(titoli(f->griglia()), c.titoli);
        const QStringList layout = f->griglia()->layout();
        // Closing writes the on-screen layout to the file, one line per column.
        ASSERT_NO_FATAL_FAILURE(chiudi());

        QFile file(grd);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts), layout)
            << "the layout on screen is written at close";
    }
    // The last file written is read back at the next opening: the design layout with its widths.
    ASSERT_NO_FATAL_FAILURE(apri());
    // The last case wrote the design layout, so it returns. mid(1) skips the name column, whose
    // width follows the window.
    EXPECT_EQ(f->griglia()->layout().mid(1),
              (QStringList{"INDIRIZZO=WIDTH=300", "TELEFONO1=WIDTH=98", "NOTEBREVI=WIDTH=50"}));

    // A layout moved by the user comes back as it was left.
    ASSERT_NO_FATAL_FAILURE(chiudi());
    // A user-moved layout with every line sound, so it is applied as written.
    QFile::remove(grd);
    {
        QFile file(grd);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("NOTEBREVI=WIDTH=77\nINDIRIZZO=WIDTH=120\nNOMINATIVO=WIDTH=200\n");
    }
    ASSERT_NO_FATAL_FAILURE(apri());
    EXPECT_EQ(f->griglia()->layout().first(), QStringLiteral("NOTEBREVI=WIDTH=77"));
    // The file's 120 is applied to INDIRIZZO, now second.
    EXPECT_EQ(f->griglia()->horizontalHeader()->sectionSize(1), 120);
}

TEST_F(Clienti, ThePrivacyPageHidesTheSavedCustomerUntilAnotherPageIsChosen)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    // The privacy page's label text.
    QLabel* testo = f->paginaPrivacy()->findChild<QLabel*>();
    ASSERT_TRUE(testo);
    EXPECT_EQ(testo->text(), QStringLiteral("Operazione completata"));
    const int privacy = f->pagine()->indexOf(f->paginaPrivacy());
    EXPECT_FALSE(f->pagine()->isTabVisible(privacy)) << "hidden at start";
    EXPECT_TRUE(f->pagine()->tabText(privacy).isEmpty());

    const struct
    {
        const char* nome;
        const char* privacy;
        int tasto;
        bool nascosti;
    } casi[] = {
        {"edit, privacy on", "S", Qt::Key_F2, true},
        {"edit, privacy off", "N", Qt::Key_F2, false},
        {"insert, privacy on", "S", Qt::Key_F3, true},
        {"delete, privacy on", "S", Qt::Key_F4, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // The PRIVACY default decides whether a save hides the customer behind the privacy page.
        esegui(QStringLiteral("UPDATE VALORIDEFAULT SET PRIVACY = '%1'").arg(QLatin1String(c.privacy)));
        m->sessione().ClientiModificati = false;
        clicPagina(f->pagine(), f->paginaElenco());
        clicElenco(f->griglia());
        tasto(c.tasto);
        ASSERT_EQ(f->pagine()->currentWidget(), f->paginaDettagli());
        // Insert and edit need a changed name to save. Delete types nothing, and its confirmation
        // is answered Ok in advance.
        if (c.tasto != Qt::Key_F4)
            scriviIn(campo(f, "NOMINATIVO"), QStringLiteral("X"));
        else
            Messaggi::accodaRisposta(Messaggi::Risposta::Ok);
        tasto(Qt::Key_F5);
        ASSERT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione);
        EXPECT_TRUE(m->sessione().ClientiModificati);
        // With privacy on, the save shows the privacy page and hides the details; with privacy
        // off, nothing changes.
        EXPECT_EQ(f->pagine()->isTabVisible(privacy), c.nascosti);
        EXPECT_EQ(f->pagine()->currentWidget() == f->paginaPrivacy(), c.nascosti);
        EXPECT_EQ(f->paginaDettagli()->isVisible(), !c.nascosti);
    }

    // Any other page brings the data back and the privacy page goes.
    for (QWidget* pagina : {f->paginaContabilita(), f->paginaDettagli(), f->paginaMagazzino()}) {
        esegui("UPDATE VALORIDEFAULT SET PRIVACY = 'S'");
        clicPagina(f->pagine(), f->paginaElenco());
        clicElenco(f->griglia());
        tasto(Qt::Key_F2);
        tasto(Qt::Key_F5);
        ASSERT_EQ(f->pagine()->currentWidget(), f->paginaPrivacy());
        clicPagina(f->pagine(), pagina);
        EXPECT_EQ(f->pagine()->currentWidget(), pagina);
        EXPECT_FALSE(f->pagine()->isTabVisible(privacy));
    }
}

TEST_F(Clienti, CtrlCCopiesTheAddressOnlyWhileBrowsingARow)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    // The process-wide clipboard, read after each Ctrl+C.
    QClipboard* appunti = QGuiApplication::clipboard();
    ASSERT_TRUE(f->Clienti->posiziona("NOMINATIVO", "ROSSI MARIO"));
    // Name, street, postal code, town and the province in parentheses.
    const QString indirizzo = QStringLiteral("ROSSI MARIO VIA ROMA 1 00100 ROMA (RM)");

    // From the list, from a field of the details, from the incremental search box.
    for (QWidget* dove :
         std::initializer_list<QWidget*>{f->griglia(), campo(f, "INDIRIZZO"), f->ricercaIncrementale()}) {
        SCOPED_TRACE(dove->metaObject()->className());
        // The sentinel shows whether a copy happened at all.
        appunti->setText(QStringLiteral("prima"));
        if (dove == f->griglia()) {
            clicElenco(f->griglia());
        } else {
            if (f->pagine()->currentWidget() != f->paginaDettagli())
                clicPagina(f->pagine(), f->paginaDettagli());
            clic(dove);
        }
        // The key must reach the widget that has the focus, not just the window.
        ASSERT_EQ(QApplication::focusWidget(), dove);
        tasto(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(appunti->text(), indirizzo);
    }

    // A customer without a town still reads well.
    ASSERT_TRUE(f->Clienti->posiziona("NOMINATIVO", NomeInsidioso));
    clicPagina(f->pagine(), f->paginaElenco());
    clicElenco(f->griglia());
    tasto(Qt::Key_C, Qt::ControlModifier);
    // Without town or postal code, the separators stay: three spaces and empty parentheses.
    EXPECT_EQ(appunti->text(), NomeInsidioso + QStringLiteral(" PIAZZA DANTE 2   ()"));

    // While editing, Ctrl+C is the field's own copy.
    ASSERT_TRUE(f->Clienti->posiziona("NOMINATIVO", "ROSSI MARIO"));
    clicElenco(f->griglia());
    tasto(Qt::Key_F2);
    // In edit mode, Ctrl+C copies only the selected text of the field.
    raggiungi(campo(f, "INDIRIZZO"));
    campo(f, "INDIRIZZO")->selectAll();
    tasto(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(appunti->text(), QStringLiteral("VIA ROMA 1"));
    tasto(Qt::Key_F6);

    // An empty list copies nothing.
    f->Clienti->entraRicerca();
    f->Clienti->impostaCriterio("NOMINATIVO", "NESSUNO");
    f->Clienti->applicaRicerca();
    ASSERT_TRUE(f->Clienti->vuoto());
    clicPagina(f->pagine(), f->paginaElenco());
    appunti->setText(QStringLiteral("prima"));
    clicElenco(f->griglia());
    tasto(Qt::Key_C, Qt::ControlModifier);
    // The sentinel survives, so nothing was copied from the empty list.
    EXPECT_EQ(appunti->text(), QStringLiteral("prima"));
}

TEST_F(Clienti, TheIncrementalSearchBoxLandsOnTheFirstRowBeginningWithTheText)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    // The box positions the customer list on the first row that begins with its text.
    RicercaIncrementale* box = f->ricercaIncrementale();
    ASSERT_TRUE(box);
    const struct
    {
        const char* ordine;
        QString testo;
        QString atteso;
    } casi[] = {
        {"NOMINATIVO", "ros", "ROSSI MARIO"},
        {"NOMINATIVO", "rossin", "ROSSINI ANNA"},
        {"NOMINATIVO", "d'amico \"", NomeInsidioso},
        {"NOMINATIVO", "rossz", "ROSSI MARIO"}, // no match from the fifth letter: the list stays
        {"INDIRIZZO", "via", "ROSSI MARIO"},
        {"INDIRIZZO", "viale", "BIANCHI LUCA"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        // A click is made only when the order differs, because clicking the current column would
        // reverse it.
        if (f->Clienti->colonnaOrdine() != QLatin1String(c.ordine))
            clicTitolo(f->griglia(), QString::fromLatin1(c.ordine) == "NOMINATIVO" ? 0 : 1);
        // Each case searches from the first row.
        f->Clienti->primo();
        clic(box);
        box->clear();
        scrivi(c.testo);
        // The box turns typed text to capitals.
        EXPECT_EQ(box->text(), c.testo.toUpper());
        EXPECT_EQ(f->Clienti->valore("NOMINATIVO").toString(), c.atteso);
        // The grid's current row must follow the dataset.
        EXPECT_EQ(f->griglia()->currentIndex().row(), f->Clienti->rigaCorrente()) << "the list shows the row";
    }
    // Enter stays in the box.
    tasto(Qt::Key_Return);
    // Enter leaves the focus in the box.
    EXPECT_EQ(QApplication::focusWidget(), box);
}

// Stock movements of the customer, inserted directly: a load and an unload in March 2004, one of the year before,
// one of another customer, and a movement without lines.
class MovimentiClienti : public Clienti
{
protected:
    // The towns and customers come first, because the movements refer to customers by name.
    void allestisci() override
    {
        ASSERT_NO_FATAL_FAILURE(Clienti::allestisci());
        esegui("INSERT INTO CATEGORIE (DESCRIZIONE) VALUES ('ABBIGLIAMENTO')");
        esegui("INSERT INTO CATEGORIE (DESCRIZIONE) VALUES ('ACCESSORI')");
        esegui("INSERT INTO ARTICOLI (CODICE, SIGLA, DESCRIZIONE, C_CATEGORIA) VALUES "
               "(1, 'MAG', 'MAGLIA', (SELECT CODICE FROM CATEGORIE WHERE DESCRIZIONE = 'ABBIGLIAMENTO'))");
        esegui("INSERT INTO ARTICOLI (CODICE, SIGLA, DESCRIZIONE, C_CATEGORIA) VALUES "
               "(2, 'CAP', 'CAPPELLO', (SELECT CODICE FROM CATEGORIE WHERE DESCRIZIONE = 'ACCESSORI'))");
        esegui("INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, SIGLA, MISURA) VALUES (1, 1, 'MAGXL', 'XL')");
        esegui("INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, SIGLA, MISURA) VALUES (2, 2, NULL, 'UNICA')");
        // Movement 104 has no lines and must appear in no list.
        movimento(2004, "2004-03-10", 101, "CARICO", "ROSSI MARIO", 1, 1, 50);
        movimento(2004, "2004-03-25", 102, "VENDITA", "ROSSI MARIO", 2, 2, 20);
        movimento(2003, "2003-12-20", 90, "VENDITA", "ROSSI MARIO", 1, 1, 7);
        movimento(2004, "2004-03-12", 103, "VENDITA", "VERDI GIUSEPPE", 1, 1, 9);
        esegui("INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, C_CLIENTE) VALUES "
               "(2004, '2004-03-11', 104, (SELECT CODICE FROM CLIENTI WHERE NOMINATIVO = 'ROSSI MARIO'))");
    }
    // The header takes its reason and flags from the reason row with that short code. The line is
    // selected from the header by its code, so it shares year, date, reason and flags, with a
    // quantity of 1.
    void movimento(int anno, const char* data, int codice, const char* causale, const char* cliente, int articolo,
                   int misura, int totale)
    {
        const QDate giorno = QDate::fromString(QString::fromLatin1(data), Qt::ISODate);
        esegui("INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, C_CAUSALE, FLAG_CARICO, FLAG_SCARICO, C_CLIENTE) "
               "SELECT :ANNO, :DATA, :CODICE, C.CODICE, C.FLAG_CARICO, C.FLAG_SCARICO, "
               "(SELECT CODICE FROM CLIENTI WHERE NOMINATIVO = :CLIENTE) "
               "FROM CAUSALI_MAGAZZINO C WHERE C.SIGLA = :CAUSALE",
               {{"ANNO", anno}, {"DATA", giorno}, {"CODICE", codice}, {"CAUSALE", causale}, {"CLIENTE", cliente}});
        esegui("INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, C_CAUSALE, FLAG_CARICO, FLAG_SCARICO, "
               "C_ARTICOLO, C_MISURA, QUANTITA, TOTALE) "
               "SELECT ANNO, DATA, CODICE, C_CAUSALE, FLAG_CARICO, FLAG_SCARICO, :ARTICOLO, :MISURA, 1, :TOTALE "
               "FROM MOVIMENTI_MAG WHERE CODICE = :CODICE",
               {{"ARTICOLO", articolo}, {"MISURA", misura}, {"TOTALE", totale}, {"CODICE", codice}});
    }
    // The movements list as it reads on screen, one text per row.
    QStringList movimenti() const { return righeElenco(f->grigliaMovimenti()); }
};

// Expected row text: number, date, C or S, article short code, description and size, category,
// total and empty notes.
const QString Carico = QStringLiteral("101|10/03/2004|C|MAGXL|MAGLIA XL|ABBIGLIAMENTO|50,00|");
const QString Scarico = QStringLiteral("102|25/03/2004|S|CAP|CAPPELLO UNICA|ACCESSORI|20,00|");

TEST_F(MovimentiClienti, TheMagazzinoPageShowsTheCustomersMovementsOfTheWorkingYear)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    ASSERT_TRUE(f->Clienti->posiziona("NOMINATIVO", "ROSSI MARIO"));
    clicPagina(f->pagine(), f->paginaMagazzino());
    QStringList titoli;
    // The movements grid's column titles.
    for (int c = 0; c < f->grigliaMovimenti()->model()->columnCount(); ++c)
        titoli << f->grigliaMovimenti()->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titoli, (QStringList{"N°Mov.", "Data", "C/S", "Sigla Art.", "Articolo", "Categoria", "Totale", "Note"}));
    EXPECT_EQ(movimenti(), (QStringList{Carico, Scarico}));

    // The list follows the customer.
    ASSERT_TRUE(f->Clienti->posiziona("NOMINATIVO", "VERDI GIUSEPPE"));
    EXPECT_EQ(movimenti(), QStringList{"103|12/03/2004|S|MAGXL|MAGLIA XL|ABBIGLIAMENTO|9,00|"});
    ASSERT_TRUE(f->Clienti->posiziona("NOMINATIVO", "BIANCHI LUCA"));
    EXPECT_TRUE(movimenti().isEmpty());

    // Another working year, another list.
    ASSERT_TRUE(f->Clienti->posiziona("NOMINATIVO", "ROSSI MARIO"));
    // Changing the session's working year reads the list again, so 2003 shows movement 90.
    ASSERT_TRUE(m->sessione().Anni().posiziona("ANNO", 2003));
    EXPECT_EQ(movimenti(), QStringList{"90|20/12/2003|S|MAGXL|MAGLIA XL|ABBIGLIAMENTO|7,00|"});
    ASSERT_TRUE(m->sessione().Anni().posiziona("ANNO", 2004));
    EXPECT_EQ(movimenti().size(), 2);

    // Ordered by any column, both ways.
    clicTitolo(f->grigliaMovimenti(), 2);
    clicTitolo(f->grigliaMovimenti(), 2);
    EXPECT_EQ(movimenti(), (QStringList{Scarico, Carico}));
}

TEST_F(MovimentiClienti, CriteriaTypedOnTheMagazzinoPageRestrictTheMovements)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    ASSERT_TRUE(f->Clienti->posiziona("NOMINATIVO", "ROSSI MARIO"));
    clicPagina(f->pagine(), f->paginaMagazzino());
    const struct
    {
        const char* colonna;
        QString criterio;
        QStringList attesi;
    } casi[] = {
        {"DATA_OUT", "BETWEEN \"01/03/2004\" AND \"15/03/2004\"", {Carico}},
        {"DATA_OUT", "11/03/2004..31/03/2004", {Scarico}},
        {"DATA_OUT", ">=26/03/2004", {}},
        {"OPERAZIONE_OUT", "s", {Scarico}},
        {"SIGLA_OUT", "mag", {Carico}},
        {"CATEGORIA_OUT", "*sori", {Scarico}},
        {"TOTALE_OUT", "<30", {Scarico}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.criterio.toStdString());
        clicElenco(f->grigliaMovimenti());
        // On this page F8 searches the movements; the customer list keeps browsing.
        tasto(Qt::Key_F8);
        ASSERT_EQ(f->MovimentiArt->stato(), Dataset::Stato::Ricerca);
        EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione) << "F8 on this page searches the movements";
        EXPECT_EQ(f->pagine()->currentWidget(), f->paginaMagazzino());
        CampoTesto* box = campo(f, c.colonna);
        EXPECT_EQ(colore(box), ColoriStato::perStato(Dataset::Stato::Ricerca));
        scriviIn(box, c.criterio);
        tasto(Qt::Key_Return);
        ASSERT_EQ(f->MovimentiArt->stato(), Dataset::Stato::Consultazione)
            << Messaggi::testiMostrati().join('|').toStdString();
        EXPECT_EQ(movimenti(), c.attesi);
        // Filtering the movements leaves the customer list and its label untouched.
        EXPECT_FALSE(filtroVisibile()) << "the label speaks of the customer list, which is not filtered";
        EXPECT_EQ(nomiInElenco().size(), 5) << "the customers stay as they were";
        tasto(Qt::Key_F8);
        svuota(box);
        tasto(Qt::Key_Return);
        EXPECT_EQ(movimenti().size(), 2);
        EXPECT_FALSE(filtroVisibile());
    }

    // Leaving the page abandons a search begun there; the customers' keys work again elsewhere.
    clicElenco(f->grigliaMovimenti());
    tasto(Qt::Key_F8);
    ASSERT_EQ(f->MovimentiArt->stato(), Dataset::Stato::Ricerca);
    clicPagina(f->pagine(), f->paginaElenco());
    // Changing page ends the movements search, so F8 on the list searches the customers again.
    EXPECT_NE(f->MovimentiArt->stato(), Dataset::Stato::Ricerca);
    clicElenco(f->griglia());
    tasto(Qt::Key_F8);
    EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Ricerca);
}

TEST_F(MovimentiClienti, TheMovementsAreReadOnlyWhileTheirPageShows)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    ASSERT_TRUE(f->Clienti->posiziona("NOMINATIVO", "ROSSI MARIO"));
    // Movements are read only while their page shows.
    EXPECT_FALSE(f->MovimentiArt->aperto()) << "nothing read while the list shows";
    clicPagina(f->pagine(), f->paginaMagazzino());
    EXPECT_EQ(movimenti(), (QStringList{Carico, Scarico}));

    // Moving through the customers with the page hidden reads nothing; the page reads the current one's.
    clicPagina(f->pagine(), f->paginaElenco());
    EXPECT_FALSE(f->MovimentiArt->aperto());
    for (const char* nome : {"BIANCHI LUCA", "VERDI GIUSEPPE"}) {
        ASSERT_TRUE(f->Clienti->posiziona("NOMINATIVO", nome));
        EXPECT_FALSE(f->MovimentiArt->aperto()) << nome;
    }
    clicPagina(f->pagine(), f->paginaMagazzino());
    // Showing the page reads the movements of the customer current at that moment.
    EXPECT_EQ(movimenti(), QStringList{"103|12/03/2004|S|MAGXL|MAGLIA XL|ABBIGLIAMENTO|9,00|"});
}

// The procedure on its own: which lines it returns and how it reads load and unload.
TEST(VisMovimentiClienteArt, OneRowPerLineOfThePeriodWithItsDirection)
{
    // The test runs only where a test database is available.
    REQUIRE_TEST_DATABASE();
    TestDatabase database;
    db::Transaction tx(database.connection());
    // Reason 91 loads, 92 unloads, and 93 does neither. The movement-2 line has no article code,
    // only a description and size.
    for (const char* sql : {
             "INSERT INTO ANNO (ANNO) VALUES (2004)",
             "INSERT INTO CLIENTI (CODICE, NOMINATIVO) VALUES (1, 'ROSSI')",
             "INSERT INTO CAUSALI_MAGAZZINO (CODICE, FLAG_CARICO, FLAG_SCARICO) VALUES (91, '+', '-')",
             "INSERT INTO CAUSALI_MAGAZZINO (CODICE, FLAG_CARICO, FLAG_SCARICO) VALUES (92, '-', '+')",
             "INSERT INTO CAUSALI_MAGAZZINO (CODICE, FLAG_CARICO, FLAG_SCARICO) VALUES (93, '-', '-')",
             "INSERT INTO ARTICOLI (CODICE, SIGLA, DESCRIZIONE) VALUES (1, 'PAN', 'PANTALONE')",
             "INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA) VALUES (1, 1, '')",
             // A line's own flags give its direction; a line written without them takes its movement's, and a
             // movement written without them its reason's.
             "INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, C_CAUSALE, FLAG_CARICO, FLAG_SCARICO, C_CLIENTE, "
             "NOTEBREVI) "
             "VALUES (2004, '2004-01-01', 1, 92, '-', '+', 1, 'TESTATA')",
             "INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, CODICE, FLAG_CARICO, FLAG_SCARICO, "
             "C_ARTICOLO, C_MISURA, TOTALE, NOTEBREVI) VALUES (2004, '2004-01-01', 1, 1, '+', '-', 1, 1, 1, 'RIGA')",
             "INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, CODICE, C_ARTICOLO, C_MISURA, TOTALE) "
             "VALUES (2004, '2004-01-01', 1, 2, 1, 1, 2)",
             "INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, C_CAUSALE, C_CLIENTE) VALUES (2004, '2004-06-30', 2, 91, "
             "1)",
             "INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, CODICE, DES_ARTICOLO, DES_MISURA, TOTALE) "
             "VALUES (2004, '2004-06-30', 2, 3, 'ARTICOLO CANCELLATO', 'M', 3)",
             "INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, C_CAUSALE, C_CLIENTE) VALUES (2004, '2004-07-01', 3, 93, "
             "1)",
             "INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, CODICE, C_ARTICOLO, C_MISURA, TOTALE) "
             "VALUES (2004, '2004-07-01', 3, 4, 1, 1, 4)",
         })
        tx.execute(QString::fromUtf8(sql));
    // The rows are committed before the procedure reads them.
    tx.commit();

    // The procedure's rows for customer 1 in 2004 between two dates, in line order.
    const auto righe = [&](const char* dal, const char* al) {
        QStringList out;
        for (const db::Row& r :
             tx.select("SELECT * FROM VIS_MOVIMENTI_CLIENTE_ART(2004, 1, :DAL, :AL) ORDER BY RIGA_OUT",
                       {{"DAL", QDate::fromString(dal, Qt::ISODate)}, {"AL", QDate::fromString(al, Qt::ISODate)}}))
            out << QStringList{r.value("CODICE_OUT").toString(), r.value("OPERAZIONE_OUT").toString(),
                               r.value("SIGLA_OUT").toString(), r.value("ARTICOLO_OUT").toString(),
                               r.value("NOTEBREVI_OUT").toString()}
                       .join('|');
        return out;
    };
    // The flagless line takes its movement's S and its movement's note. The deleted article shows
    // its description and size without a short code. Reason 93 gives no direction.
    EXPECT_EQ(righe("2004-01-01", "2004-12-31"), (QStringList{"1|C|PAN|PANTALONE|RIGA", "1|S|PAN|PANTALONE|TESTATA",
                                                              "2|C||ARTICOLO CANCELLATO M|", "3||PAN|PANTALONE|"}));
    // Both ends of the period are included: a period ending on 30 June keeps that day's movement,
    // and one ending the day before has none.
    EXPECT_EQ(righe("2004-01-02", "2004-06-30"), QStringList{"2|C||ARTICOLO CANCELLATO M|"}) << "both ends included";
    EXPECT_TRUE(righe("2004-01-02", "2004-06-29").isEmpty());
}

} // namespace
