/*
 * Drives a customer list-and-details window through the fixture the way a clerk would, checking
 * search by criteria, inserting, saving on leaving a field, repaints when moving between rows,
 * column ordering, saved grid layouts and reading a large table a screenful at a time.
 * FinestraProva builds the whole window in its constructor: one principal dataset, a grid, three
 * detail fields bound to it, and an extra page. The ElencoDettagli fixture seeds CLIENTI rows and
 * opens that window, keeping it in f. Tests that press keys and move the focus run their steps
 * inside comeMain; the others open the window directly.
 */
#include "AzioniDataset.h"
#include "BarraNavigazioneDati.h"
#include "CampoMemo.h"
#include "CampoTesto.h"
#include "ColoriStato.h"
#include "Dataset.h"
#include "FinestraElencoDettagli.h"
#include "GrigliaDati.h"
#include "ProvaFinestre.h"
#include "RicercaIncrementale.h"
#include "Statement.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A list-and-details window over the customers, declared as a real one would be.
class FinestraProva : public FinestraElencoDettagli
{
public:
    FinestraProva() : FinestraElencoDettagli(QStringLiteral("Prova"), aiutoLungo())
    {
        // The principal dataset must exist before the grid and the fields bound to it below; its
        // key column is CODICE.
        Clienti = creaPrincipale("SELECT * FROM CLIENTI FOR UPDATE", {"CODICE"}, "GEN_CLIENTI");
        // Typed values of these columns are upper-cased, which is why the search for 'cliente
        // 00001' matches stored names and the inserted 'nuovo' is later found as 'NUOVO'.
        Clienti->impostaMaiuscole({"NOMINATIVO", "INDIRIZZO"});
        Clienti->impostaOrdinabili({"CODICE", "NOMINATIVO", "INDIRIZZO"});
        // Initial order by name; the title test replaces it by clicking the address column.
        Clienti->ordina("NOMINATIVO");
        // Each column is given as field, title and width in pixels; the layout test expects these
        // two columns back whenever a saved file is rejected.
        Elenco = creaGriglia({{"NOMINATIVO", "Nominativo", 236}, {"INDIRIZZO", "Indirizzo", 300}});
        Elenco->impostaColonnaElastica("NOMINATIVO");
        // Ties the grid's layout to Prova.grd: the layout test reads that file after close and
        // expects it applied at the next open.
        aggiungiGrigliaSalvata(Elenco, "Prova.grd");
        auto* layout = new QVBoxLayout(paginaDettagli());
        Nominativo = new CampoTesto(Clienti, "NOMINATIVO", paginaDettagli());
        Indirizzo = new CampoTesto(Clienti, "INDIRIZZO", paginaDettagli());
        Note = new CampoMemo(Clienti, "NOTE", paginaDettagli());
        layout->addWidget(Nominativo);
        layout->addWidget(Indirizzo);
        layout->addWidget(Note);
        // F3 (insert) puts the focus in this field, as the first test checks.
        impostaCampoInserimento(Nominativo);
        // Leaving the notes field saves the row being edited; the first test relies on this when
        // it moves back to the name.
        salvaAllUscita(Note);
        // An extra page, used to check that F8 brings the details page forward from any page.
        Altra = aggiungiPagina("&Altro");
        // Creates the box the hundred-thousand-row test types into through ricercaIncrementale().
        creaRicercaIncrementale();
    }
    Dataset* Clienti;
    GrigliaDati* Elenco;
    CampoTesto* Nominativo;
    CampoTesto* Indirizzo;
    CampoMemo* Note;
    QWidget* Altra;
};

// The window opened from the program's menu.
class ElencoDettagli : public ProvaFinestre
{
protected:
    // Inserts quanti customers in one server-side block: the name is 'CLIENTE ' plus the counter
    // padded to six digits, the address 'VIA ' plus the counter modulo 97; for example I = 15
    // gives 'CLIENTE 000015' and 'VIA 15'.
    void clienti(int quanti)
    {
        esegui(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN"
                              " INSERT INTO CLIENTI (NOMINATIVO, INDIRIZZO) VALUES ('CLIENTE ' || LPAD(:I, 6, '0'),"
                              " 'VIA ' || MOD(:I, 97)); I = I + 1; END END")
                   .arg(quanti));
    }
    // Opens the window and keeps it in f; a failed open is reported and null returned, so callers
    // can ASSERT on the result.
    FinestraProva* apri()
    {
        f = apriFinestraDiProva<FinestraProva>();
        EXPECT_TRUE(f);
        return f;
    }
    FinestraProva* f = nullptr;
};

// As main() runs the program: the keys where the window leaves the focus, the clerk's clicks.
TEST_F(ElencoDettagli, SearchWithEnterShowsFilteredDataAndOperationsBringTheDetailsForward)
{
    // Thirty rows: of these, only CLIENTE 000010 to 000019 begin with 'CLIENTE 00001', so the
    // search below leaves ten.
    clienti(30);
    comeMain([&] {
        ASSERT_TRUE(apri());
        EXPECT_FALSE(f->lblFiltro()->isVisible());
        clicElenco(f->Elenco);
        // F8 enters search mode: the dataset turns to Ricerca, the details page comes forward and
        // the field takes the search state's colour.
        tasto(Qt::Key_F8);
        ASSERT_EQ(f->Clienti->stato(), Dataset::Stato::Ricerca);
        EXPECT_EQ(f->pagine()->currentWidget(), f->paginaDettagli());
        EXPECT_EQ(colore(f->Nominativo), ColoriStato::perStato(Dataset::Stato::Ricerca));
        scriviIn(f->Nominativo, "cliente 00001");
        tasto(Qt::Key_Return);
        ASSERT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione);
        EXPECT_EQ(f->Clienti->caricaTutte(), 10) << "CLIENTE 000010 to 000019";
        EXPECT_TRUE(f->lblFiltro()->isVisible());
        // The count action writes the filtered number into the count label.
        f->azioneConta()->trigger();
        EXPECT_EQ(f->etichettaConteggio()->text(), "10");

        // Emptied criteria lift the filter.
        clicPagina(f->pagine(), f->Altra);
        tasto(Qt::Key_F8);
        EXPECT_EQ(f->pagine()->currentWidget(), f->paginaDettagli()) << "from any page";
        raggiungi(f->Nominativo);
        f->Nominativo->selectAll();
        // Clearing the only criterion and confirming with the keypad Enter (Return was used above)
        // leaves no condition, so all 30 rows come back and the filter label hides.
        tasto(Qt::Key_Backspace);
        tasto(Qt::Key_Enter);
        EXPECT_EQ(f->Clienti->caricaTutte(), 30);
        EXPECT_FALSE(f->lblFiltro()->isVisible());

        // Inserting focuses the named field.
        clicPagina(f->pagine(), f->paginaElenco());
        clicElenco(f->Elenco);
        // F3 inserts a new row from the list.
        tasto(Qt::Key_F3);
        EXPECT_EQ(f->pagine()->currentWidget(), f->paginaDettagli());
        ASSERT_EQ(QApplication::focusWidget(), f->Nominativo);
        scrivi("nuovo");
        // Leaving the long notes saves the row.
        raggiungi(f->Note);
        scrivi("una nota");
        raggiungi(f->Nominativo);
        // Back in the name the row is already saved: the dataset has left editing and the database
        // holds the note.
        EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione);
        EXPECT_EQ(leggi("SELECT NOTE FROM CLIENTI WHERE NOMINATIVO = 'NUOVO'").toString(), "una nota");

        // A double click on the list opens the details.
        clicPagina(f->pagine(), f->paginaElenco());
        // Emitting the signal directly takes the place of the mouse double click.
        emit f->Elenco->rigaDoppioClic();
        EXPECT_EQ(f->pagine()->currentWidget(), f->paginaDettagli());
        // No message box was shown during the whole sequence; their texts are printed if one was.
        EXPECT_TRUE(box().visti().isEmpty()) << box().testi().join('|').toStdString();
    });
}

// Counts the paint events each widget gets.
class Pitture : public QObject
{
public:
    // Installed on the application, so it sees the events of every object; each loop iteration
    // below creates a new one, so the counts cover a single click.
    Pitture() { qApp->installEventFilter(this); }
    ~Pitture() override { qApp->removeEventFilter(this); }
    QHash<const QObject*, int> conte;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint)
            ++conte[oggetto];
        // Returning false never stops an event: the filter only counts.
        return false;
    }
};

// A click on the bar's "Successivo" repaints what the move changed: a box showing the same value on the next row
// is left as it is. The focus stays in the field it was in, and the frame holding the window never takes it (it
// would repaint itself whole and hand it back at every click).
TEST_F(ElencoDettagli, AMoveFromTheBarRepaintsOnlyTheChangedBoxesAndLeavesTheFocusInItsField)
{
    // Three rows sharing the address, so each move to the next row changes the name and not the
    // address.
    esegui("INSERT INTO CLIENTI (NOMINATIVO, INDIRIZZO) VALUES ('ALFA', 'VIA ROMA 1')");
    esegui("INSERT INTO CLIENTI (NOMINATIVO, INDIRIZZO) VALUES ('BETA', 'VIA ROMA 1')");
    esegui("INSERT INTO CLIENTI (NOMINATIVO, INDIRIZZO) VALUES ('GAMMA', 'VIA ROMA 1')");
    comeMain([&] {
        ASSERT_TRUE(apri());
        clicPagina(f->pagine(), f->paginaDettagli());
        raggiungi(f->Nominativo);
        ASSERT_EQ(QApplication::focusWidget(), f->Nominativo);
        QToolButton* successivo = nullptr;
        // Several navigation bars may exist; only the visible one's Successivo button is taken.
        for (auto* barra : f->findChildren<BarraNavigazioneDati*>())
            for (QAction* a : barra->actions())
                if (a->text() == QStringLiteral("Successivo") && barra->isVisible())
                    successivo = qobject_cast<QToolButton*>(barra->widgetForAction(a));
        ASSERT_TRUE(successivo);
        QStringList fuochi;
        // Records the class of each widget receiving the focus, to show afterwards that the MDI
        // sub-window never had it.
        auto legame = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* ora) {
            fuochi << (ora ? QString::fromLatin1(ora->metaObject()->className()) : QStringLiteral("-"));
        });
        // Flushes pending events so the paints left from opening the window are not counted in the
        // first iteration.
        QApplication::processEvents();
        for (const QString& atteso : {QStringLiteral("BETA"), QStringLiteral("GAMMA")}) {
            Pitture pitture;
            clic(successivo);
            // Lets the repaints the click scheduled run before the counts are read.
            QApplication::processEvents();
            EXPECT_EQ(f->Nominativo->text(), atteso);
            EXPECT_GT(pitture.conte.value(f->Nominativo), 0) << "the changed name is shown";
            EXPECT_EQ(pitture.conte.value(f->Indirizzo), 0) << "the same address is not painted again";
            EXPECT_EQ(QApplication::focusWidget(), f->Nominativo);
        }
        QObject::disconnect(legame);
        EXPECT_FALSE(fuochi.contains(QStringLiteral("QMdiSubWindow"))) << fuochi.join(' ').toStdString();
        EXPECT_TRUE(box().visti().isEmpty()) << box().testi().join('|').toStdString();
    });
}

TEST_F(ElencoDettagli, TitlesOrderTheListBothWaysAndTheOrderingTitleIsAqua)
{
    clienti(5);
    apri();
    // Column 1 of the grid is INDIRIZZO, as declared in FinestraProva.
    const int indirizzo = 1;
    // The first click orders ascending and the second descending; with five rows 'VIA 1' comes
    // first ascending and 'VIA 5' first descending.
    clicTitolo(f->Elenco, indirizzo);
    EXPECT_EQ(f->Clienti->colonnaOrdine(), "INDIRIZZO");
    EXPECT_FALSE(f->Clienti->ordineDiscendente());
    EXPECT_EQ(f->Clienti->valoreRiga(0, "INDIRIZZO").toString(), "VIA 1");
    clicTitolo(f->Elenco, indirizzo);
    EXPECT_TRUE(f->Clienti->ordineDiscendente());
    EXPECT_EQ(f->Clienti->valoreRiga(0, "INDIRIZZO").toString(), "VIA 5");
    // Only the ordering column's title has a background; the name column's is left unset.
    EXPECT_EQ(f->Elenco->model()->headerData(indirizzo, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(),
              ColoriStato::titoloOrdine());
    EXPECT_FALSE(f->Elenco->model()->headerData(0, Qt::Horizontal, Qt::BackgroundRole).isValid());
}

TEST_F(ElencoDettagli, GridLayoutFilesAreWrittenAtCloseReadAtOpenAndIgnoredWhenDamaged)
{
    clienti(3);
    const QString file = percorso("Prova.grd");
    apri();
    // Moves the address column to the front and widens it, so the saved file lists INDIRIZZO first
    // with width 180.
    f->Elenco->horizontalHeader()->moveSection(1, 0);
    f->Elenco->setColumnWidth(1, 180);
    ASSERT_TRUE(chiudi(f));
    QFile letto(file);
    ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
    // One line per column, COLUMN=WIDTH=n, in display order.
    const QStringList righe = QString::fromUtf8(letto.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(righe[0], "INDIRIZZO=WIDTH=180");
    EXPECT_TRUE(righe[1].startsWith("NOMINATIVO=WIDTH="));
    letto.close();

    apri();
    // layout() returns the same lines the file holds, so the two compare directly.
    EXPECT_EQ(f->Elenco->layout(), righe) << "a new instance comes up with the saved layout";
    ASSERT_TRUE(chiudi(f));

    // progetto true means the file is rejected and the two declared columns come back; false means
    // the file is valid and its columns replace the declared ones.
    const struct
    {
        const char* contenuto;
        bool progetto;
    } casi[] = {
        {"NOMINATIVO=WIDTH=236\nTELEFONO1=WIDTH=98\n", false}, // another column of the table
        {"NOMINATIVO=WIDTH=abc\n", true},
        {"COLONNA_CHE_NON_ESISTE=WIDTH=10\n", true},
        {"", true},
    };
    for (const auto& c : casi) {
        QFile scritto(file);
        ASSERT_TRUE(scritto.open(QIODevice::WriteOnly | QIODevice::Truncate));
        scritto.write(c.contenuto);
        scritto.close();
        apri();
        if (c.progetto)
            EXPECT_EQ(f->Elenco->modello()->colonne().size(), 2) << c.contenuto;
        else {
            // Exactly the file's columns; the stretching name column fills what is left.
            ASSERT_EQ(f->Elenco->modello()->colonne().size(), 2);
            EXPECT_EQ(f->Elenco->modello()->colonne()[1].colonna, "TELEFONO1");
            EXPECT_EQ(f->Elenco->columnWidth(1), 98);
        }
        EXPECT_EQ(f->Elenco->modello()->colonne().first().colonna, "NOMINATIVO") << c.contenuto;
        ASSERT_TRUE(chiudi(f));
        // Closing writes the file again, even after the empty one.
        EXPECT_TRUE(QFile(file).size() > 0) << "written again at close";
    }
}

TEST_F(ElencoDettagli, HundredThousandRowsOpenAtOnceAndTheIncrementalSearchUsesAnIndex)
{
    // The window must open without reading them all: a screenful at most is loaded and altreRighe
    // reports that more exist.
    clienti(100000);
    apri();
    // Only what a tall screen shows is read.
    EXPECT_LE(f->Clienti->righeCaricate(), 100);
    EXPECT_TRUE(f->Clienti->altreRighe());
    EXPECT_EQ(f->Clienti->conteggio(), 100000) << "counted by the database";
    EXPECT_LE(f->Clienti->righeCaricate(), 400) << "counting read no rows";
    {
        // The list's statement with its order appended must be planned on the name index, so the
        // rows are not sorted.
        db::Statement lista(f->transazioneLista(), f->Clienti->istruzione().sql + " ORDER BY NOMINATIVO ASC");
        EXPECT_TRUE(lista.plan().contains("ORDER IX_CLIENTI_NOMINATIVO")) << lista.plan().toStdString();
    }

    // The incremental search box moves the list, key by key; each key reads the row found and a screenful around
    // it (the first value with the prefix, 50 rows from it, 25 before), not a block of the list.
    const qint64 lettePrima = f->Clienti->righeLette();
    scriviIn(f->ricercaIncrementale(), "cliente 0015");
    EXPECT_EQ(f->Clienti->valore("NOMINATIVO").toString(), "CLIENTE 001500");
    EXPECT_LE(f->Clienti->righeLette() - lettePrima, 12 * (1 + 51 + 25));
    // scrivi types into the focused widget, still the search box, extending its text to 'cliente
    // 001555'.
    scrivi("55");
    EXPECT_EQ(f->Clienti->valore("NOMINATIVO").toString(), "CLIENTE 001555");
    // The list shows the rows around the one found, not the list read up to it.
    EXPECT_EQ(f->Elenco->currentIndex().row(), f->Clienti->rigaCorrente());
    EXPECT_EQ(f->Elenco->model()->index(f->Elenco->currentIndex().row(), 0).data().toString(), "CLIENTE 001555");
    EXPECT_LE(f->Clienti->righeCaricate(), 400);
    EXPECT_EQ(f->ricercaIncrementale()->text(), "CLIENTE 001555");
    db::Params p;
    // sqlPrefisso builds the prefix statement and fills p with its parameters; its plan must use
    // the name index and no NATURAL scan.
    db::Statement cerca(f->transazioneLista(), f->Clienti->sqlPrefisso(&p, "CLIENTE"));
    EXPECT_TRUE(cerca.plan().contains("IX_CLIENTI_NOMINATIVO")) << cerca.plan().toStdString();
    EXPECT_FALSE(cerca.plan().contains("NATURAL")) << cerca.plan().toStdString();
}

} // namespace
