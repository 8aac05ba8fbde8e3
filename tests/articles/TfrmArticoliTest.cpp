/*
 * Drives the articles window the way a clerk would, against a live database, and checks both what
 * the screen shows and what the tables end up holding. Tests seed rows with articolo() and
 * esegui(), open the window with apri(), then work it by keys and clicks: F2 edits, F3 inserts, F5
 * confirms, F8 starts a search, and Shift with these keys acts on the sizes dataset instead of the
 * article. Assertions read the datasets through valore(), the tables through leggi() and the
 * widgets directly. Several tests first pick a mode with modoSemplice() or the ARTICOLI_MISURE
 * default, and that mode holds for the whole life of a window.
 */
#include "CampoLookup.h"
#include "CampoMemo.h"
#include "CampoScelta.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "DialoghiFile.h"
#include "LettureTabelle.h"
#include "PageRenderer.h"
#include "PdfReader.h"
#include "ProvaArticoli.h"
#include "RicercaIncrementale.h"
#include "RoutineComuni.h"
#include "Statement.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

// Fixture adding two helpers to ProvaArticoli: one reads the colour a grid cell is painted, the
// other writes a picture file for the photo tests.
class Articoli : public ProvaArticoli
{
protected:
    // A cell with no background role converts to a default QBrush, whose colour is black, so an
    // unpainted cell never compares equal to the low-stock red. The column defaults to 1, the
    // description column of the list.
    QColor coloreRiga(int riga, int colonna = 1) const
    {
        return f->griglia()->model()->index(riga, colonna).data(Qt::BackgroundRole).value<QBrush>().color();
    }
    // A small picture of one colour saved in the folder; its path.
    static QString immagineDiProva(const QTemporaryDir& cartella, Qt::GlobalColor colore)
    {
        // The file name is fixed, so a second call on the same folder overwrites the first
        // picture.
        const QString percorso = cartella.filePath("foto.png");
        QImage immagine(40, 30, QImage::Format_RGB32);
        immagine.fill(colore);
        // A failed save is recorded as a failure, but the path is still returned, so the caller
        // goes on and fails on the missing picture instead.
        EXPECT_TRUE(immagine.save(percorso));
        return percorso;
    }
};

// Checks the list's title, tabs, column layout, sort order and row colouring, then which print
// entries are enabled while browsing and while editing.
TEST_F(Articoli, TheListShowsItsColumnsAndPaintsRowsAtOrUnderTheMinimumStock)
{
    // Quantity against minimum stock: equal, one above, under, and no minimum at all.
    articolo(1, "ALFA", "QUANTITA = 5, SCORTAMINIMA = 5");
    // BETA is one above its minimum, so it must stay unpainted.
    articolo(2, "BETA", "QUANTITA = 6, SCORTAMINIMA = 5");
    articolo(3, "GAMMA", "QUANTITA = 0.5, SCORTAMINIMA = 1");
    // DELTA has quantity 0 but a NULL minimum, which must not count as under stock.
    articolo(4, "DELTA", "QUANTITA = 0, SCORTAMINIMA = NULL");
    ASSERT_NO_FATAL_FAILURE(apri());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Archivio Articoli"));
    // The minimum size is what the window asks of its parent; the assertions on layout below
    // depend on it.
    EXPECT_EQ(f->minimumSize(), QSize(640, 530));
    QStringList pagine;
    for (int i = 0; i < f->pagine()->count(); ++i)
        pagine << f->pagine()->tabText(i);
    // The "&" marks each tab's keyboard mnemonic and is part of the tab text.
    EXPECT_EQ(pagine, (QStringList{"&Elenco", "&Dettagli", "&Contabilità", "&Varie", "&Movimenti"}));

    GrigliaDati* g = f->griglia();
    const QStringList righe = g->layout();
    // The grid model has five columns, but the saved layout lists only the four shown, each as
    // "COLUMN=WIDTH=n".
    ASSERT_EQ(righe.size(), 4) << "the hidden column is no part of the layout";
    EXPECT_EQ(righe[0], "ATTIVO=WIDTH=47");
    EXPECT_TRUE(righe[1].startsWith("DESCRIZIONE=WIDTH="));
    EXPECT_EQ(righe[3], "PREZZOPUBBLICO=WIDTH=102");
    EXPECT_TRUE(g->isColumnHidden(4)) << "SCORTAMINIMA serves the colouring only";

    // Ordered by description.
    QStringList descrizioni;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        descrizioni << g->model()->index(r, 1).data().toString();
    // Sorted by description, not by code: DELTA (code 4) comes before GAMMA (code 3).
    EXPECT_EQ(descrizioni, (QStringList{"ALFA", "BETA", "DELTA", "GAMMA"}));

    const QColor rosso(255, 128, 128);
    const struct
    {
        int riga;
        bool colorata;
    } casi[] = {{0, true}, {1, false}, {2, false}, {3, true}};
    for (const auto& c : casi) {
        SCOPED_TRACE(descrizioni[c.riga].toStdString());
        // Every visible column of a low-stock row is painted, not only the description.
        for (int colonna = 0; colonna < 4; ++colonna)
            EXPECT_EQ(coloreRiga(c.riga, colonna) == rosso, c.colorata);
    }
    // Only the data rows are painted; the header keeps its own background.
    EXPECT_NE(g->model()->headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(), rosso);

    // Print, the coded prices and the warehouses map enabled while browsing; the labels come later.
    EXPECT_TRUE(f->btnStampa()->isEnabled());
    EXPECT_TRUE(f->btnPrezziNascosti()->isEnabled());
    // The bar-code labels button waits until the window leaves browsing.
    EXPECT_FALSE(f->btnCodBarre()->isEnabled());
    EXPECT_TRUE(f->btnMappaMagazzino()->isEnabled());
    EXPECT_TRUE(f->voceStampa("Tabellare")->isEnabled());
    EXPECT_TRUE(f->voceStampa("Dettagli")->isEnabled());
    // The label and price-tag print entries are looked up by their text and must all be present
    // but disabled while browsing.
    for (const char* voce :
         {"Articoli", "Misure", "Piccole", "Normale", "Ridotto", "Pubblico", "Interno", "Interno (no CB)"}) {
        QAction* a = f->voceStampa(QString::fromLatin1(voce));
        ASSERT_TRUE(a) << voce;
        EXPECT_FALSE(a->isEnabled()) << voce;
    }
    // The read-only copy of the current article's "Sigla".
    esegui("UPDATE ARTICOLI SET SIGLA = 'GM' WHERE CODICE = 3");
    // The UPDATE runs behind the dataset's back, so the dataset is reopened before it is
    // positioned, or the old Sigla would still be shown.
    f->Articoli->riapri();
    ASSERT_TRUE(f->Articoli->posiziona("CODICE", 3));
    EXPECT_EQ(f->siglaCorrente()->text(), "GM");
    EXPECT_TRUE(f->siglaCorrente()->isReadOnly());

    // Entering edit disables the print and coded-price buttons enabled above.
    tasto(Qt::Key_F2);
    EXPECT_FALSE(f->btnStampa()->isEnabled());
    EXPECT_FALSE(f->btnPrezziNascosti()->isEnabled());
}

// As main() runs the program: the keys work where the program leaves the focus and the clerk's clicks.
TEST_F(Articoli, ANewArticleTakesTheOptionsAndItsBarCode)
{
    // Gives the first case a unit of measure for its C_UNITAMISURA option to point at.
    esegui("INSERT INTO UNITAMISURA (CODICE, DESCRIZIONE) VALUES (7, 'PEZZI')");
    const struct
    {
        const char* nome;
        const char* opzioni;
        bool codiceBarre;
        bool unita;
    } casi[] = {
        {"bar code and unit", "UTILIZZOCODBARREART = 'S', C_UNITAMISURA = 7, RICARICO = 40, ALIQUOTAIVA = 10", true,
         true},
        {"neither", "UTILIZZOCODBARREART = 'N', C_UNITAMISURA = NULL, RICARICO = 25, ALIQUOTAIVA = NULL", false, false},
    };
    // The options are set once before the window opens and again before each insert, so the second
    // case shows that a new article takes the options current at F3, not those read at opening.
    opzioni(QString::fromLatin1(casi[0].opzioni));
    comeMain([&] {
        ASSERT_NO_FATAL_FAILURE(apri());
        for (const auto& c : casi) {
            SCOPED_TRACE(c.nome);
            opzioni(QString::fromLatin1(c.opzioni));
            alElenco();
            // The session flag is cleared before each insert, so the check after F5 sees it set by
            // this save alone.
            m->sessione().ArticoliModificati = false;
            tasto(Qt::Key_F3);
            ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Inserimento);
            EXPECT_EQ(f->pagine()->currentWidget(), f->paginaDettagli());
            // F3 moves to "&Dettagli" and puts the focus on the description, so scrivi() below
            // types into it.
            ASSERT_EQ(QApplication::focusWidget(), f->campo("DESCRIZIONE"));
            const QString codice = f->Articoli->valore("CODICEBARRE").toString();
            if (c.codiceBarre) {
                // A generated code is 13 characters long, and recomputing the check digit over its
                // first 12 must give the same code back.
                ASSERT_EQ(codice.size(), 13);
                EXPECT_EQ(codice, CheckDigitEAN(codice.left(12)));
            } else {
                EXPECT_TRUE(f->Articoli->valore("CODICEBARRE").isNull());
            }
            EXPECT_EQ(f->Articoli->valore("RICARICO").toDouble(), c.unita ? 40.0 : 25.0);
            // With ALIQUOTAIVA NULL the new article still gets a VAT rate of 20.
            EXPECT_EQ(f->Articoli->valore("PERC_IVA").toDouble(), c.unita ? 10.0 : 20.0);
            EXPECT_EQ(f->Articoli->valore("C_UNITAMISURA").isNull(), !c.unita);
            EXPECT_EQ(f->lookup("C_UNITAMISURA")->currentText(), c.unita ? QStringLiteral("PEZZI") : QString());
            // The last-change stamp is set when the row is created, before any save.
            EXPECT_EQ(f->Articoli->valore("DATAULTIMAMODIFICA").toDateTime().date(), QDate::currentDate());

            scrivi("maglia rossa");
            // The description field turns the typed text to upper case.
            EXPECT_EQ(f->campo("DESCRIZIONE")->text(), "MAGLIA ROSSA");
            tasto(Qt::Key_F5);
            // messaggi() is added to the failure output, so a refused save shows the dialog text
            // that stopped it.
            ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
            EXPECT_TRUE(m->sessione().ArticoliModificati);
            const db::Value nuovo = f->Articoli->valore("CODICE");
            EXPECT_EQ(leggi("SELECT DESCRIZIONE FROM ARTICOLI WHERE CODICE = :C", {{"C", nuovo}}).toString(),
                      "MAGLIA ROSSA");
            // The bar code shown during the insert is the one written, so no second code is drawn
            // at save time.
            EXPECT_EQ(leggi("SELECT CODICEBARRE FROM ARTICOLI WHERE CODICE = :C", {{"C", nuovo}}).toString(), codice);
        }
        // Over both cases, not one message box was shown.
        EXPECT_TRUE(box().visti().isEmpty()) << messaggi().toStdString();
    });
}

TEST_F(Articoli, CreazioneMisuraTypesThePricesOnTheArticleThenGivesItItsFirstSize)
{
    articolo(1, "AAA PRIMO");
    articolo(2, "ZZZ ULTIMO");
    ASSERT_NO_FATAL_FAILURE(apri());
    // Sizes mode: the "create size" checkbox is shown and checked, and while browsing the
    // accounting panels edit the current size.
    ASSERT_TRUE(f->modoMisure());
    EXPECT_FALSE(f->chkCreazioneMisura()->isHidden());
    EXPECT_TRUE(f->chkCreazioneMisura()->isChecked());
    EXPECT_EQ(f->datasetContabile(), f->Misure);

    tasto(Qt::Key_F3);
    // During the insert the panels switch to the article, since it has no size yet.
    EXPECT_EQ(f->datasetContabile(), f->Articoli) << "the new article's prices are typed on the article";
    scrivi("MMM MEZZO");
    esegui("UPDATE VALORIDEFAULT SET ALIQUOTAIVA = 20");
    // Markup and VAT are set on the dataset so the chain starts from known values: 10 × 1.5 = 15,
    // then 15 × 1.2 = 18.
    f->Articoli->impostaValore("RICARICO", 50.0);
    f->Articoli->impostaValore("PERC_IVA", 20.0);
    digita(f->campo("PREZZOACQUISTO"), "10");
    EXPECT_EQ(f->Articoli->valore("PREZZOPUBBLICO").toMoney(), Money::fromInt(18));
    raggiungi(f->campo("DESCRIZIONE"));
    tasto(Qt::Key_F5);
    // messaggi() in the failure output shows what refused the save.
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();

    const db::Value codice = f->Articoli->valore("CODICE");
    EXPECT_EQ(f->Articoli->valore("DESCRIZIONE").toString(), "MMM MEZZO") << "back on the new article";
    EXPECT_EQ(f->datasetContabile(), f->Misure);
    // Saving with the checkbox on creates exactly one size for the new article.
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM ARTICOLI_DETT WHERE C_ARTICOLO = :C", {{"C", codice}}).toInt(), 1);
    ASSERT_EQ(f->Misure->righeCaricate(), 1);
    // The size carries the article's public price of 18.
    EXPECT_EQ(f->Misure->valore("PREZZOPUBBLICO").toMoney(), Money::fromInt(18));
    EXPECT_EQ(f->campo("PREZZOPUBBLICO")->text(), "18,00") << "the panels follow the size again";

    // Unchecked: no size, and the panels stay on the (empty) sizes.
    f->chkCreazioneMisura()->setChecked(false);
    tasto(Qt::Key_F3);
    EXPECT_EQ(f->datasetContabile(), f->Misure);
    scrivi("SENZA MISURA");
    tasto(Qt::Key_F5);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione);
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM ARTICOLI_DETT WHERE C_ARTICOLO = :C", {{"C", f->Articoli->valore("CODICE")}})
                  .toInt(),
              0);
}

TEST_F(Articoli, EditingStampsTheLastChangeAndASaveWritesOnlyWhatTheUserChanged)
{
    // The old date makes today's stamp visible, and the quantity of 3 is the stock the movement
    // below adds to.
    articolo(1, "ALFA", "DATAULTIMAMODIFICA = '2001-01-01 10:00:00', QUANTITA = 3, SCORTAMINIMA = 1");
    modoSemplice();
    ASSERT_NO_FATAL_FAILURE(apri());
    tasto(Qt::Key_F2);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Modifica);
    EXPECT_EQ(f->pagine()->currentWidget(), f->paginaDettagli());
    // The stamp is set as soon as the edit starts, before anything is typed or saved.
    EXPECT_EQ(f->Articoli->valore("DATAULTIMAMODIFICA").toDateTime().date(), QDate::currentDate());
    // Meanwhile the stock operations count a load of 7 into the article's size.
    esegui("INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, C_CAUSALE) SELECT 2004, '2004-05-02', 1, CODICE "
           "FROM CAUSALI_MAGAZZINO WHERE SIGLA = 'CARICO'");
    // The detail row moves the stock: 3 held plus 7 loaded is the 10 expected after the save.
    esegui("INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, C_ARTICOLO, C_MISURA, QUANTITA) "
           "SELECT 2004, '2004-05-02', 1, 1, CODICE, 7 FROM ARTICOLI_DETT WHERE C_ARTICOLO = 1");
    digita(f->campo("SCORTAMINIMA"), "4");
    tasto(Qt::Key_F5);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    EXPECT_EQ(leggi("SELECT SCORTAMINIMA FROM ARTICOLI WHERE CODICE = 1").toMoney(), Money::fromInt(4));
    // The dataset still held 3 when F5 was pressed; the database's 10 must survive the save.
    EXPECT_EQ(leggi("SELECT QUANTITA FROM ARTICOLI WHERE CODICE = 1").toMoney(), Money::fromInt(10))
        << "a save never overwrites the stock the database counted";
    EXPECT_EQ(leggi("SELECT CAST(DATAULTIMAMODIFICA AS DATE) FROM ARTICOLI WHERE CODICE = 1").toDate(),
              QDate::currentDate());

    // "&Dettagli" comes forward only from the list: an edit started on "&Contabilità" stays there.
    raggiungi(f->campo("SCORTAMINIMA"));
    // Reaching the minimum-stock field switched the window to "&Contabilità".
    ASSERT_EQ(f->pagine()->currentWidget(), f->paginaContabilita());
    tasto(Qt::Key_F2);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Modifica);
    // A second F2, pressed there, leaves the page as it is.
    EXPECT_EQ(f->pagine()->currentWidget(), f->paginaContabilita());
}

// A load saved by another workstation while the user edits a price: the save writes only what the user changed,
// so the stock the database counted meanwhile is no conflict, and the database values that stock at the new price.
TEST_F(Articoli, APriceEditSavedAfterAMovementIsNoConflictAndValuesTheStockItFinds)
{
    // The base prices: 10 less a 10% discount is a net 9, plus a 50% markup is 13.5, plus 20% VAT
    // is 16.2; the catalogue price is 32.4. The stock starts at 3.
    const QString prezzi = QStringLiteral(
        "AGGIORNAMENTOPREZZI = 'S', PREZZOACQUISTO = 10, SCONTO1 = 10, SCONTO2 = 0, SCONTO3 = 0, SPESETRASPORTO = 0, "
        "PREZZOACQUISTONETTO = 9, RICARICO = 50, PREZZOVENDITA = 13.5, SCONTOVENDITA = 0, PREZZOSCONTATO = 13.5, "
        "PERC_IVA = 20, PREZZOPUBBLICO = 16.2, PREZZOCATALOGO = 32.4, QUANTITA = 3");
    // One pass per mode, each with its own window, since the mode is read when the window is made.
    for (const bool semplice : {false, true}) {
        SCOPED_TRACE(semplice ? "plain mode" : "sizes mode");
        esegui(QStringLiteral("UPDATE VALORIDEFAULT SET ARTICOLI_MISURE = :M"), {{"M", semplice ? "N" : "S"}});
        // Each pass has its own article code and movement number (900 + code), so the rows left by
        // the first pass do not collide with the second.
        const int codice = semplice ? 2 : 1;
        articolo(codice, semplice ? "BETA" : "ALFA");
        if (semplice) {
            // The article is edited, and its one size follows it.
            esegui(QStringLiteral("UPDATE ARTICOLI SET %1 WHERE CODICE = :C").arg(prezzi), {{"C", codice}});
        } else {
            // In sizes mode the test makes the size itself and prices it.
            esegui(QStringLiteral("INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA) VALUES (:C, 1, 'S')"),
                   {{"C", codice}});
            esegui(QStringLiteral("UPDATE ARTICOLI_DETT SET %1 WHERE C_ARTICOLO = :C").arg(prezzi), {{"C", codice}});
        }
        // The size code is read back, since in plain mode the test does not choose it.
        const int misura =
            leggi(QStringLiteral("SELECT CODICE FROM ARTICOLI_DETT WHERE C_ARTICOLO = :C"), {{"C", codice}}).toInt();
        ASSERT_NO_FATAL_FAILURE(apri());
        ASSERT_TRUE(f->Articoli->posiziona("CODICE", codice));
        // In sizes mode F2 and F5 need Shift to act on the size that holds the prices.
        const Qt::KeyboardModifiers tasti = semplice ? Qt::NoModifier : Qt::ShiftModifier;
        Dataset* contabile = f->datasetContabile();
        ASSERT_EQ(contabile, semplice ? f->Articoli : f->Misure);
        tasto(Qt::Key_F2, tasti);
        ASSERT_EQ(contabile->stato(), Dataset::Stato::Modifica);
        digita(f->campo("PREZZOACQUISTO"), "20");
        // The chain runs as the price is typed: 20 less 10% is 18.
        ASSERT_EQ(contabile->valore("PREZZOACQUISTONETTO").toMoney(), Money::fromInt(18));

        // The load is saved while the edit is open, as if from another workstation.
        esegui(QStringLiteral("INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, C_CAUSALE) SELECT 2004, '2004-05-02',"
                              " :C, CODICE FROM CAUSALI_MAGAZZINO WHERE SIGLA = 'CARICO'"),
               {{"C", 900 + codice}});
        esegui(QStringLiteral("INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, C_ARTICOLO, C_MISURA,"
                              " QUANTITA) VALUES (2004, '2004-05-02', :M, :C, :S, 5)"),
               {{"M", 900 + codice}, {"C", codice}, {"S", misura}});

        // Messages are cleared so any conflict dialog raised by the save would show up in
        // testiMostrati().
        Messaggi::azzera();
        tasto(Qt::Key_F5, tasti);
        EXPECT_EQ(contabile->stato(), Dataset::Stato::Consultazione);
        EXPECT_TRUE(Messaggi::testiMostrati().isEmpty()) << messaggi().toStdString();
        const QString stock = QStringLiteral("SELECT QUANTITA || '|' || QUANTITAACQ || '|' || VALOREACQ || '|' ||"
                                             " VALOREMAGAZZINO FROM %1");
        EXPECT_EQ(leggi(QStringLiteral("SELECT PREZZOACQUISTO || '|' || PREZZOACQUISTONETTO FROM ARTICOLI_DETT"
                                       " WHERE C_ARTICOLO = :C"),
                        {{"C", codice}})
                      .toString()
                      .toStdString(),
                  "20.0000|18.0000");
        // After the load of 5: quantity 3 + 5 = 8, loaded 5, loaded value 5 × 18 = 90, stock value
        // 8 × 18 = 144, valued at the new net price.
        EXPECT_EQ(leggi(stock.arg("ARTICOLI_DETT WHERE C_ARTICOLO = :C"), {{"C", codice}}).toString().toStdString(),
                  "8.0000|5.0000|90.0000|144.0000");
        // In both modes the article's totals equal those of its one size.
        EXPECT_EQ(leggi(stock.arg("ARTICOLI WHERE CODICE = :C"), {{"C", codice}}).toString().toStdString(),
                  "8.0000|5.0000|90.0000|144.0000")
            << "the article sums its size";
        // The dataset shows the row as saved, load included, not the 3 it held when the edit
        // started.
        EXPECT_EQ(contabile->valore("QUANTITA").toMoney(), Money::fromInt(8)) << "the window shows the row saved";
        EXPECT_EQ(contabile->valore("VALOREMAGAZZINO").toMoney(), Money::fromInt(144));

        // The mode is fixed when the window is made: the next case needs a new one.
        ASSERT_TRUE(chiudi(f));
        f = nullptr;
    }
}

// The shelf's level is a drop-down of the framework: chosen while editing, saved, and a search criterion.
TEST_F(Articoli, TheShelfLevelIsChosenSavedAndSearchedOn)
{
    articolo(1, "ALFA");
    articolo(2, "BETA");
    ASSERT_NO_FATAL_FAILURE(apri());
    // The level field is a framework drop-down, found by its column.
    auto* ripiano = campo<CampoScelta>(f, "RIPIANO");
    ASSERT_TRUE(ripiano);
    // While browsing the drop-down is disabled, so the level shows but cannot change.
    EXPECT_FALSE(ripiano->isEnabled()) << "browsing shows the level without letting it change";
    ASSERT_TRUE(f->Articoli->posiziona("CODICE", 1));
    tasto(Qt::Key_F2);
    // Choosing works only after F2 has opened the edit.
    ASSERT_TRUE(scegliInTendina(ripiano, "3"));
    tasto(Qt::Key_F5);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione);
    EXPECT_EQ(leggi("SELECT RIPIANO FROM ARTICOLI WHERE CODICE = 1").toInt(), 3);
    EXPECT_EQ(ripiano->currentText(), "3");

    // F8 enters search mode, where the same drop-down sets a criterion and Return runs the search.
    tasto(Qt::Key_F8);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Ricerca);
    ASSERT_TRUE(scegliInTendina(ripiano, "3"));
    tasto(Qt::Key_Return);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione);
    // caricaTutte() loads every matching row and returns the count: ALFA alone, the only article
    // on level 3.
    EXPECT_EQ(f->Articoli->caricaTutte(), 1);
    EXPECT_EQ(f->Articoli->valore("DESCRIZIONE").toString(), "ALFA");
}

TEST_F(Articoli, ModificaManualeUnlocksTheStockValuesOnlyAfterYes)
{
    articolo(1, "ALFA", "QUANTITA = 3");
    modoSemplice();
    ASSERT_NO_FATAL_FAILURE(apri());
    tasto(Qt::Key_F2);
    // The six stock columns the manual-edit toggle unlocks.
    const QStringList valori = {"QUANTITAACQ", "QUANTITAVEN", "VALOREACQ", "VALOREVEN", "QUANTITA", "VALOREMAGAZZINO"};
    const auto solaLettura = [&] {
        QList<bool> l;
        for (const QString& c : valori)
            l << f->campo(c)->isReadOnly();
        return l;
    };
    const QList<bool> tutte(valori.size(), true);
    // The quantities open to the hand; the values stay closed, since the database computes them from quantities
    // and prices at every change (a typed value would be lost).
    const QList<bool> nessuna = {false, false, true, true, false, true};
    // In edit, all six stay read-only until the toggle is on, while the minimum stock can be typed
    // at once.
    EXPECT_EQ(solaLettura(), tutte);
    EXPECT_FALSE(f->campo("SCORTAMINIMA")->isReadOnly());

    Messaggi::azzera();
    // The queued No answers the warning; the toggle stays up and the fields stay closed.
    Messaggi::accodaRisposta(Messaggi::Risposta::No);
    f->btnModificaManuale()->click();
    ASSERT_EQ(Messaggi::testiMostrati(),
              QStringList{"ATTENZIONE !!!!!!! LA MODIFICA DI QUESTI VALORI PUO'\n"
                          "CREARE INCONGRUENZE NELLA CONTABILITA' DI MAGAZZINO\nContinuo lo stesso?"});
    EXPECT_FALSE(f->btnModificaManuale()->isChecked());
    EXPECT_EQ(solaLettura(), tutte);

    // With Yes the toggle goes down and only the three quantities open.
    Messaggi::accodaRisposta(Messaggi::Risposta::Si);
    f->btnModificaManuale()->click();
    EXPECT_TRUE(f->btnModificaManuale()->isChecked());
    EXPECT_EQ(solaLettura(), nessuna);
    // A hand-typed quantity is written as typed; no movement is involved.
    digita(f->campo("QUANTITA"), "7");
    tasto(Qt::Key_F5);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione);
    EXPECT_EQ(leggi("SELECT QUANTITA FROM ARTICOLI WHERE CODICE = 1").toMoney(), Money::fromInt(7));
    EXPECT_FALSE(f->btnModificaManuale()->isChecked()) << "the toggle goes up with the edit";
    EXPECT_EQ(solaLettura(), tutte);
}

// The price chain, typed through the accounting panel of an article in plain mode.
TEST_F(Articoli, ThePriceChainFollowsTheEditThatReceivedTheKey)
{
    articolo(1, "ALFA");
    modoSemplice();
    ASSERT_NO_FATAL_FAILURE(apri());
    // Base row: 10 less 10% is 9 net, × 1.5 is 13.5, × 1.2 is 16.2, catalogue 32.4; bought 3, sold
    // 4, held 2.
    const QString base = QStringLiteral(
        "AGGIORNAMENTOPREZZI = 'S', PREZZOACQUISTO = 10, SCONTO1 = 10, SCONTO2 = 0, SCONTO3 = 0, SPESETRASPORTO = 0, "
        "PREZZOACQUISTONETTO = 9, RICARICO = 50, PREZZOVENDITA = 13.5, SCONTOVENDITA = 0, PREZZOSCONTATO = 13.5, "
        "PERC_IVA = 20, PREZZOPUBBLICO = 16.2, PREZZOCATALOGO = 32.4, QUANTITA = 2, QUANTITAACQ = 3, "
        "QUANTITAVEN = 4, VALOREACQ = 0, VALOREVEN = 0, VALOREMAGAZZINO = 0");
    // In the worked example, the values are bought 3 × net 9 = 27, sold 4 × 13.5 = 54, and held 2
    // × 9 = 18. In the markup case, 33,33335 rounds half to even to 33,3334, and 10000 × 1,333334
    // = 13333,34.
    const struct
    {
        const char* nome;
        const char* riga; // changes to the base row
        const char* campo;
        const char* testo;
        // Expected values are written with a decimal comma, as the fields show them.
        QList<QPair<QString, QString>> attesi; // column, value ("-" for null)
    } casi[] = {
        {"A: the worked example",
         "PREZZOACQUISTONETTO = 0, PREZZOVENDITA = 0, PREZZOSCONTATO = 0, "
         "PREZZOPUBBLICO = 0, PREZZOCATALOGO = 0",
         "PREZZOACQUISTO",
         "10,00",
         {{"PREZZOACQUISTONETTO", "9"},
          {"PREZZOVENDITA", "13,5"},
          {"PREZZOSCONTATO", "13,5"},
          {"PREZZOPUBBLICO", "16,2"},
          {"PREZZOCATALOGO", "32,4"},
          {"VALOREACQ", "27"},
          {"VALOREVEN", "54"},
          {"VALOREMAGAZZINO", "18"}}},
        {"A: each step rounded halves to even",
         "SCONTO1 = 50, RICARICO = 0, PERC_IVA = 0",
         "PREZZOACQUISTO",
         "10,0001",
         {{"PREZZOACQUISTONETTO", "5,0001"}, {"PREZZOVENDITA", "5,0001"}, {"PREZZOCATALOGO", "10,0002"}}},
        {"A: the typed markup rounded to four decimals",
         "SCONTO1 = 0, PREZZOACQUISTO = 10000",
         "RICARICO",
         "33,33335",
         {{"PREZZOACQUISTONETTO", "10000"}, {"PREZZOVENDITA", "13333,34"}}},
        {"A: an unreadable markup keeps the net price already assigned",
         "PREZZOACQUISTONETTO = 0",
         "RICARICO",
         "x",
         {{"PREZZOACQUISTONETTO", "9"}, {"PREZZOVENDITA", "13,5"}, {"VALOREACQ", "0"}}},
        {"A: a null Sconto 2 stops before any price",
         "SCONTO2 = NULL, PREZZOACQUISTONETTO = 1",
         "PREZZOACQUISTO",
         "20",
         {{"PREZZOACQUISTONETTO", "1"}, {"PREZZOVENDITA", "13,5"}, {"PREZZOPUBBLICO", "16,2"}}},
        {"B: wholesale price derives the markup",
         "PREZZOACQUISTONETTO = 10",
         "PREZZOVENDITA",
         "15",
         {{"RICARICO", "50"}, {"PREZZOSCONTATO", "15"}, {"PREZZOPUBBLICO", "18"}, {"PREZZOCATALOGO", "36"}}},
        {"B: zero net price leaves the markup",
         "PREZZOACQUISTONETTO = 0, RICARICO = 7",
         "PREZZOVENDITA",
         "15",
         {{"RICARICO", "7"}, {"PREZZOSCONTATO", "15"}, {"PREZZOPUBBLICO", "18"}, {"PREZZOCATALOGO", "36"}}},
        {"B: sales discount",
         "",
         "SCONTOVENDITA",
         "10",
         {{"RICARICO", "50"}, {"PREZZOSCONTATO", "12,15"}, {"PREZZOPUBBLICO", "14,58"}, {"PREZZOCATALOGO", "29,16"}}},
        {"C: discounted price derives the sales discount",
         "PREZZOVENDITA = 20",
         "PREZZOSCONTATO",
         "10",
         {{"SCONTOVENDITA", "50"}, {"PREZZOPUBBLICO", "12"}, {"PREZZOCATALOGO", "24"}, {"VALOREVEN", "40"}}},
        {"C: VAT rate",
         "",
         "PERC_IVA",
         "10",
         {{"SCONTOVENDITA", "0"}, {"PREZZOPUBBLICO", "14,85"}, {"PREZZOCATALOGO", "29,7"}}},
        {"D: public price 12,00 at VAT 20",
         "PREZZOVENDITA = 20",
         "PREZZOPUBBLICO",
         "12,00",
         {{"PREZZOSCONTATO", "10"}, {"SCONTOVENDITA", "50"}, {"PREZZOCATALOGO", "24"}}},
        {"E: catalogue price runs only the values",
         "PREZZOACQUISTONETTO = 2",
         "PREZZOCATALOGO",
         "99",
         {{"PREZZOCATALOGO", "99"},
          {"PREZZOPUBBLICO", "16,2"},
          {"VALOREACQ", "6"},
          {"VALOREVEN", "54"},
          {"VALOREMAGAZZINO", "4"}}},
        // The database keeps the values of the stock it holds (3 x 9), the chain leaves them.
        {"AGGIORNAMENTOPREZZI N changes nothing else",
         "AGGIORNAMENTOPREZZI = 'N'",
         "PREZZOACQUISTO",
         "50",
         {{"PREZZOACQUISTO", "50"}, {"PREZZOACQUISTONETTO", "9"}, {"PREZZOCATALOGO", "32,4"}, {"VALOREACQ", "27"}}},
    };
    // In case B, a wholesale price of 15 on a net of 10 gives a markup of 50, and 15 × 1.2 = 18; a
    // 10% sales discount on 13.5 gives 12.15, and 12.15 × 1.2 = 14.58. In case C, 10 from 20 is a
    // 50% discount, and sold 4 × 10 = 40. In case D, a public 12 at 20% VAT is 10 discounted. In
    // case E the values follow the net of 2: 3 × 2 = 6 and 2 × 2 = 4.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Every case starts from the same base row, so no case depends on what the one before
        // saved or left.
        esegui(QStringLiteral("UPDATE ARTICOLI SET %1 WHERE CODICE = 1").arg(base));
        // An empty change list skips the second UPDATE.
        if (*c.riga)
            esegui(QStringLiteral("UPDATE ARTICOLI SET %1 WHERE CODICE = 1").arg(QString::fromLatin1(c.riga)));
        // The rows were changed behind the dataset, so it is reopened before the edit starts.
        f->Articoli->riapri();
        // Plain mode: the accounting panel edits the article itself.
        ASSERT_EQ(f->datasetContabile(), f->Articoli);
        alElenco();
        tasto(Qt::Key_F2);
        ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Modifica);
        // digita() types into the field named by the case; the chain starts from the field that
        // took the keys.
        digita(f->campo(QString::fromLatin1(c.campo)), QString::fromLatin1(c.testo));
        for (const auto& [colonna, atteso] : c.attesi) {
            SCOPED_TRACE(colonna.toStdString());
            const db::Value v = f->Articoli->valore(colonna);
            // Double columns are compared with a tolerance; the others are parsed as Money, which
            // reads the decimal comma.
            if (v.type() == db::Value::Type::Double)
                EXPECT_NEAR(v.toDouble(), QString(atteso).replace(',', '.').toDouble(), 1e-9);
            else
                EXPECT_EQ(v.toMoney(), *Money::parse(atteso)) << v.toMoney().toString(4).toStdString();
        }
        // Cancelling drops the edit, so the next case starts from browsing.
        f->azioni()->eseguiAnnulla();
    }
}

TEST_F(Articoli, LookupsOfferOnlyTheSubCategoriesAndShelvesOfTheChosenOnes)
{
    esegui("INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (1, 'ABBIGLIAMENTO')");
    esegui("INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (2, 'CASA')");
    esegui("INSERT INTO CATEGORIE_DETT (C_CATEGORIA, CODICE, DESCRIZIONE) VALUES (1, 1, 'MAGLIE')");
    esegui("INSERT INTO CATEGORIE_DETT (C_CATEGORIA, CODICE, DESCRIZIONE) VALUES (2, 1, 'TAVOLA')");
    esegui("INSERT INTO CATEGORIE_DETT (C_CATEGORIA, CODICE, DESCRIZIONE) VALUES (2, 2, 'LETTO')");
    esegui("INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE) VALUES (1, 'TESSITURA ROSSI SRL')");
    // ALFA starts in ABBIGLIAMENTO / MAGLIE with the single supplier.
    articolo(1, "ALFA", "C_CATEGORIA = 1, C_CATEGORIA_DETT = 1, C_FORNITORE = 1");
    ASSERT_NO_FATAL_FAILURE(apri());
    EXPECT_EQ(f->lookup("C_CATEGORIA")->currentText(), "ABBIGLIAMENTO");
    EXPECT_EQ(f->lookup("C_CATEGORIA_DETT")->currentText(), "MAGLIE");
    EXPECT_EQ(f->lookup("C_FORNITORE")->currentText(), "TESSITURA ROSSI SRL");

    tasto(Qt::Key_F2);
    // A category added meanwhile is there at the next drop-down.
    esegui("INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (3, 'BAGNO')");
    CampoLookup* categoria = f->lookup("C_CATEGORIA");
    // Opening the drop-down reads the categories again, so BAGNO, added during the edit, is the
    // third row.
    ASSERT_TRUE(apriTendina(categoria));
    ASSERT_EQ(categoria->lookup()->righeCaricate(), 3);
    ASSERT_TRUE(scegliInTendina(categoria, "CASA"));
    EXPECT_EQ(f->Articoli->valore("C_CATEGORIA").toInt(), 2);
    // Picking CASA sets code 2 and clears the sub-category, since MAGLIE belongs to ABBIGLIAMENTO.
    EXPECT_TRUE(f->Articoli->valore("C_CATEGORIA_DETT").isNull()) << "the old sub-category belongs to another";
    CampoLookup* sotto = f->lookup("C_CATEGORIA_DETT");
    ASSERT_TRUE(apriTendina(sotto));
    QStringList offerte;
    for (int r = 0; r < sotto->lookup()->righeCaricate(); ++r)
        offerte << sotto->lookup()->valoreRiga(r, "DESCRIZIONE").toString();
    // Only CASA's sub-categories are offered, in description order: LETTO (code 2) before TAVOLA
    // (code 1).
    EXPECT_EQ(offerte, (QStringList{"LETTO", "TAVOLA"}));
    ASSERT_TRUE(scegliInTendina(sotto, "LETTO"));
    tasto(Qt::Key_F5);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    // "2/2" is CASA with its sub-category LETTO.
    EXPECT_EQ(leggi("SELECT C_CATEGORIA || '/' || C_CATEGORIA_DETT FROM ARTICOLI WHERE CODICE = 1").toString(), "2/2");
    EXPECT_EQ(sotto->currentText(), "LETTO");

    // The same for the warehouse and its shelves.
    esegui("INSERT INTO MAGAZZINI (CODICE, DESCRIZIONE) VALUES (1, 'NEGOZIO')");
    esegui("INSERT INTO MAGAZZINI (CODICE, DESCRIZIONE) VALUES (2, 'DEPOSITO')");
    esegui("INSERT INTO SCAFFALI (C_MAGAZZINO, CODICE, DESCRIZIONE) VALUES (1, 1, 'VETRINA')");
    esegui("INSERT INTO SCAFFALI (C_MAGAZZINO, CODICE, DESCRIZIONE) VALUES (2, 1, 'SCAFFALE ALTO')");
    // The warehouses are added before the second edit, so its drop-down reads them.
    tasto(Qt::Key_F2);
    CampoLookup* magazzino = f->lookup("C_MAGAZZINO");
    ASSERT_TRUE(apriTendina(magazzino));
    // Warehouses come in description order, so DEPOSITO (code 2) is first.
    ASSERT_EQ(magazzino->lookup()->valoreRiga(0, "DESCRIZIONE").toString(), "DEPOSITO");
    ASSERT_TRUE(scegliInTendina(magazzino, "DEPOSITO"));
    CampoLookup* scaffale = f->lookup("C_SCAFFALE");
    ASSERT_TRUE(apriTendina(scaffale));
    // Only DEPOSITO's shelf is offered, not NEGOZIO's VETRINA.
    ASSERT_EQ(scaffale->lookup()->righeCaricate(), 1);
    EXPECT_EQ(scaffale->lookup()->valoreRiga(0, "DESCRIZIONE").toString(), "SCAFFALE ALTO");
    ASSERT_TRUE(scegliInTendina(scaffale, "SCAFFALE ALTO"));
    tasto(Qt::Key_F5);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    // "2/1" is DEPOSITO with its shelf SCAFFALE ALTO.
    EXPECT_EQ(leggi("SELECT C_MAGAZZINO || '/' || C_SCAFFALE FROM ARTICOLI WHERE CODICE = 1").toString(), "2/1");
    EXPECT_EQ(scaffale->currentText(), "SCAFFALE ALTO");
}

// Moving through articles of one warehouse and one category reads neither its shelves nor its sub-categories
// again; the next warehouse's shelves are read when the list reaches its first article.
TEST_F(Articoli, MovingThroughArticlesReadsShelvesAndSubCategoriesOnlyWhenTheirWarehouseOrCategoryChanges)
{
    esegui("INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (1, 'ABBIGLIAMENTO')");
    esegui("INSERT INTO CATEGORIE_DETT (C_CATEGORIA, CODICE, DESCRIZIONE) VALUES (1, 1, 'MAGLIE')");
    esegui("INSERT INTO MAGAZZINI (CODICE, DESCRIZIONE) VALUES (1, 'NEGOZIO')");
    esegui("INSERT INTO MAGAZZINI (CODICE, DESCRIZIONE) VALUES (2, 'DEPOSITO')");
    esegui("INSERT INTO SCAFFALI (C_MAGAZZINO, CODICE, DESCRIZIONE) VALUES (1, 1, 'VETRINA')");
    esegui("INSERT INTO SCAFFALI (C_MAGAZZINO, CODICE, DESCRIZIONE) VALUES (1, 2, 'BANCO')");
    esegui("INSERT INTO SCAFFALI (C_MAGAZZINO, CODICE, DESCRIZIONE) VALUES (2, 1, 'SCAFFALE ALTO')");
    articolo(1, "ALFA", "C_CATEGORIA = 1, C_CATEGORIA_DETT = 1, C_MAGAZZINO = 1, C_SCAFFALE = 1");
    articolo(2, "BETA", "C_CATEGORIA = 1, C_CATEGORIA_DETT = 1, C_MAGAZZINO = 1, C_SCAFFALE = 2");
    articolo(3, "GAMMA", "C_CATEGORIA = 1, C_CATEGORIA_DETT = 1, C_MAGAZZINO = 2, C_SCAFFALE = 1");
    ASSERT_NO_FATAL_FAILURE(apri());
    // The details page is brought up by a click before moving through the list.
    clicPagina(f->pagine(), f->paginaDettagli());
    struct Passo
    {
        const char* descrizione;
        const char* scaffale;
        bool scaffaliLetti;
    };
    // From ALFA to BETA the warehouse stays 1, so no shelves are read; from BETA to GAMMA it
    // becomes 2, so they are. The category is 1 throughout, so its sub-categories are never read
    // again.
    for (const Passo& p : {Passo{"BETA", "BANCO", false}, Passo{"GAMMA", "SCAFFALE ALTO", true}}) {
        // The reads are counted per table between the snapshots taken around each move.
        const auto prima = lettureFinora(connessione());
        f->Articoli->successivo();
        const auto lette = lettureTra(prima, lettureFinora(connessione()));
        EXPECT_EQ(f->Articoli->valore("DESCRIZIONE").toString(), QString::fromLatin1(p.descrizione));
        EXPECT_EQ(f->lookup("C_SCAFFALE")->currentText(), QString::fromLatin1(p.scaffale));
        EXPECT_EQ(f->lookup("C_CATEGORIA_DETT")->currentText(), "MAGLIE");
        EXPECT_EQ(lette.count("SCAFFALI") > 0, p.scaffaliLetti) << descriviLetture(lette).toStdString();
        EXPECT_EQ(lette.count("CATEGORIE_DETT"), 0u) << descriviLetture(lette).toStdString();
    }
}

// The suppliers are many: the box shows an article's supplier without reading the supplier list, and the user
// finds one by typing the beginning of its name.
TEST_F(Articoli, TheSupplierIsShownByItsKeyAndFoundByTypingItsName)
{
    // 600 suppliers whose names are padded to four digits, so alphabetical order matches their
    // codes.
    esegui("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 600) DO BEGIN"
           " INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE) VALUES (:I, 'FORNITORE ' || LPAD(:I, 4, '0'));"
           " I = I + 1; END END");
    articolo(1, "ALFA", "C_FORNITORE = 590");
    articolo(2, "BETA");
    ASSERT_NO_FATAL_FAILURE(apri());
    CampoLookup* fornitore = f->lookup("C_FORNITORE");
    // grande() marks the supplier box for large tables; the two assertions that follow show it
    // shows the current supplier without loading the list up to it.
    ASSERT_TRUE(fornitore->grande());
    EXPECT_EQ(fornitore->currentText(), "FORNITORE 0590");
    // Supplier 590 is shown, while no more than 200 rows of the list were loaded.
    EXPECT_LE(f->Fornitori->righeCaricate(), 200) << "the supplier list was not read up to the supplier";
    alElenco();
    tasto(Qt::Key_Down);
    EXPECT_EQ(f->Articoli->valore("DESCRIZIONE").toString(), "BETA");
    // BETA has no supplier, and the box shows empty text instead of ALFA's.
    EXPECT_EQ(fornitore->currentText(), QString());

    tasto(Qt::Key_F2);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Modifica);
    // Typing a lower-case prefix opens the list; "042" matches exactly the ten names from 0420 to
    // 0429.
    scriviIn(fornitore->lineEdit(), "fornitore 042");
    ASSERT_TRUE(fornitore->elenco()->isVisible());
    ASSERT_EQ(f->Fornitori->caricaTutte(), 10);
    EXPECT_EQ(f->Fornitori->valoreRiga(0, "RAGIONESOCIALE").toString(), "FORNITORE 0420");
    // Nine downs from 0420 reach 0429, and Return picks it and closes the list.
    for (int i = 0; i < 9; ++i)
        tasto(Qt::Key_Down);
    tasto(Qt::Key_Return);
    EXPECT_FALSE(fornitore->elenco()->isVisible());
    EXPECT_EQ(fornitore->currentText(), "FORNITORE 0429");
    tasto(Qt::Key_F5);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    EXPECT_EQ(leggi("SELECT C_FORNITORE FROM ARTICOLI WHERE CODICE = 2").toInt(), 429);
    EXPECT_EQ(fornitore->currentText(), "FORNITORE 0429");

    // Searching, the supplier picked the same way restricts the articles to its own.
    tasto(Qt::Key_F8);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Ricerca);
    // Search mode starts with an empty box, whatever the current article holds.
    EXPECT_EQ(fornitore->currentText(), QString());
    scriviIn(fornitore->lineEdit(), "fornitore 0590");
    ASSERT_TRUE(fornitore->elenco()->isVisible());
    tasto(Qt::Key_Return);
    EXPECT_EQ(fornitore->currentText(), "FORNITORE 0590");
    // The pick becomes an equality criterion on the supplier's code.
    EXPECT_EQ(f->Articoli->criterio("C_FORNITORE"), "=590");
    tasto(Qt::Key_F5);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    // Only ALFA has supplier 590.
    ASSERT_EQ(f->griglia()->model()->rowCount(), 1);
    EXPECT_EQ(f->Articoli->valore("DESCRIZIONE").toString(), "ALFA");
    EXPECT_EQ(fornitore->currentText(), "FORNITORE 0590");
}

TEST_F(Articoli, TogglesMovePanelsIntoTheLowerAreaAndBackHome)
{
    articolo(1, "ALFA");
    ASSERT_NO_FATAL_FAILURE(apri());
    // A panel's home is its parent widget, which the toggles change.
    const auto casa = [this](int i) { return f->pannello(i)->parentWidget(); };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(casa(i), f->paginaVarie()) << i;
    for (int i = 3; i < 5; ++i)
        EXPECT_EQ(casa(i), f->paginaContabilita()) << i;
    // On "&Varie": two a row, 8 apart, each at least 230 x 200 and growing with the window.
    const auto geometrie = [this] {
        f->pagine()->setCurrentWidget(f->paginaVarie());
        QApplication::processEvents();
        return QList<QRect>{f->pannello(0)->geometry(), f->pannello(1)->geometry(), f->pannello(2)->geometry()};
    };
    // Panels 0 and 1 share the first row 8 pixels apart, and panel 2 sits under panel 0.
    const auto aCasa = [](const QList<QRect>& g) {
        EXPECT_EQ(g[0].topLeft(), QPoint(0, 0));
        EXPECT_EQ(g[1].topLeft(), QPoint(g[0].right() + 1 + 8, 0));
        EXPECT_EQ(g[2].topLeft(), QPoint(0, g[0].bottom() + 1));
        for (const QRect& r : g)
            EXPECT_TRUE(r.width() >= 230 && r.height() >= 200) << r.width() << "x" << r.height();
    };
    // Two window sizes, to check that the panels grow with the window.
    m->resize(800, 600);
    const QList<QRect> piccole = geometrie();
    aCasa(piccole);
    m->resize(1280, 800);
    const QList<QRect> grandi = geometrie();
    aCasa(grandi);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(grandi[i].width() > piccole[i].width() && grandi[i].height() > piccole[i].height()) << i;

    f->pagine()->setCurrentWidget(f->paginaDettagli());
    // Toggles 3 and 1 move their panels into the lower area, side by side: panel 1 on the left,
    // both widths within 2 pixels.
    f->interruttore(3)->click();
    f->interruttore(1)->click();
    EXPECT_EQ(casa(3), f->areaInferiore());
    EXPECT_EQ(casa(1), f->areaInferiore());
    QTRY_VERIFY(f->pannello(1)->isVisible() && f->pannello(3)->isVisible());
    QTRY_VERIFY(f->pannello(1)->x() < f->pannello(3)->x());
    EXPECT_NEAR(f->pannello(1)->width(), f->pannello(3)->width(), 2);
    // The panels left at home close up.
    QList<QRect> g = geometrie();
    EXPECT_EQ(f->pannello(2)->geometry().topLeft(), QPoint(g[0].right() + 1 + 8, 0));

    // Toggling back returns each panel to its own page and restores the layout checked above.
    f->interruttore(3)->click();
    EXPECT_EQ(casa(3), f->paginaContabilita());
    f->interruttore(1)->click();
    EXPECT_EQ(casa(1), f->paginaVarie());
    aCasa(geometrie());
}

TEST_F(Articoli, TheMovementsPageReadsOnlyWhileShown)
{
    articolo(1, "ALFA");
    articolo(2, "BETA");
    ASSERT_NO_FATAL_FAILURE(apri());
    // The movements dataset is opened only while its page is shown, so moving between articles on
    // other pages reads nothing.
    EXPECT_FALSE(f->Movimenti->aperto());
    f->Articoli->successivo();
    EXPECT_FALSE(f->Movimenti->aperto());
    f->pagine()->setCurrentWidget(f->paginaMovimenti());
    EXPECT_TRUE(f->Movimenti->aperto());
    EXPECT_EQ(f->grigliaMovimenti()->font().family(), "Arial");
    EXPECT_EQ(f->grigliaMovimenti()->font().pointSize(), 8);
    f->pagine()->setCurrentWidget(f->paginaElenco());
    // Leaving the page closes the dataset again.
    EXPECT_FALSE(f->Movimenti->aperto());
}

TEST_F(Articoli, TheMovementsPageListsTheArticlesLoadsAndUnloadsOfTheWorkingYear)
{
    esegui("INSERT INTO CLIENTI (CODICE, NOMINATIVO) VALUES (1, 'ROSSI MARIO')");
    articolo(1, "MAGLIA");
    articolo(2, "CAPPELLO");
    esegui("INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA) VALUES (1, 1, 'XL')");
    esegui("INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA) VALUES (2, 2, 'UNICA')");
    // The reason's load and unload flags are copied into both the header and the detail row; every
    // movement is for customer 1.
    const auto movimento = [this](int anno, const char* data, int codice, const char* causale, int articolo, int misura,
                                  int quantita, int totale) {
        const QDate giorno = QDate::fromString(QString::fromLatin1(data), Qt::ISODate);
        esegui("INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, C_CAUSALE, FLAG_CARICO, FLAG_SCARICO, C_CLIENTE, "
               "DES_CLIENTE) SELECT :ANNO, :DATA, :CODICE, C.CODICE, C.FLAG_CARICO, C.FLAG_SCARICO, 1, 'ROSSI MARIO' "
               "FROM CAUSALI_MAGAZZINO C WHERE C.SIGLA = :CAUSALE",
               {{"ANNO", anno}, {"DATA", giorno}, {"CODICE", codice}, {"CAUSALE", causale}});
        esegui("INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, C_CAUSALE, FLAG_CARICO, FLAG_SCARICO, "
               "C_ARTICOLO, C_MISURA, QUANTITA, TOTALE) "
               "SELECT ANNO, DATA, CODICE, C_CAUSALE, FLAG_CARICO, FLAG_SCARICO, :ARTICOLO, :MISURA, :Q, :TOTALE "
               "FROM MOVIMENTI_MAG WHERE CODICE = :CODICE",
               {{"ARTICOLO", articolo}, {"MISURA", misura}, {"Q", quantita}, {"TOTALE", totale}, {"CODICE", codice}});
    };
    // Only 101 and 102 belong to MAGLIA in 2004; 90 is from 2003, and 103 is for CAPPELLO.
    movimento(2004, "2004-03-25", 102, "VENDITA", 1, 1, 2, 20);
    movimento(2004, "2004-03-10", 101, "CARICO", 1, 1, 5, 50);
    movimento(2003, "2003-12-20", 90, "VENDITA", 1, 1, 1, 7);  // another year
    movimento(2004, "2004-03-12", 103, "VENDITA", 2, 2, 1, 9); // another article
    ASSERT_NO_FATAL_FAILURE(apri());
    // The window opens on CAPPELLO, first by description, so MAGLIA is positioned explicitly.
    ASSERT_EQ(f->Articoli->valore("DESCRIZIONE").toString(), "CAPPELLO");
    ASSERT_TRUE(f->Articoli->posiziona("CODICE", 1));
    f->pagine()->setCurrentWidget(f->paginaMovimenti());
    GrigliaDati* g = f->grigliaMovimenti();
    QStringList titoli;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        titoli << g->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titoli, (QStringList{"Data", "N° Mov.", "Articolo", "Operazione", "Cliente", "Qtà", "Totale", "Note"}));
    QStringList righe;
    for (int r = 0; r < g->model()->rowCount(); ++r) {
        QStringList celle;
        // Columns 0, 1, 4 and 6 are the date, the movement number, the customer and the total.
        for (int c : {0, 1, 4, 6})
            celle << g->model()->index(r, c).data().toString();
        righe << celle.join('|');
    }
    // The rows come in date order: 101 (10 March) before 102 (25 March), though 101 was inserted
    // second.
    EXPECT_EQ(righe, (QStringList{"10/03/2004|101|ROSSI MARIO|50,00", "25/03/2004|102|ROSSI MARIO|20,00"}));
    EXPECT_TRUE(g->model()->index(0, 2).data().toString().startsWith("MAGLIA"));
    EXPECT_FALSE(g->model()->index(0, 3).data().toString().isEmpty()) << "the stock reason";
}

TEST_F(Articoli, ThePrintoutOfAFilteredListHoldsOnlyItsArticlesInListOrder)
{
    articolo(1, "MAGLIA ROSSA", "SIGLA = 'MR', PREZZOPUBBLICO = 12.5");
    articolo(2, "MAGLIA BLU", "SIGLA = 'MB', PREZZOPUBBLICO = 10");
    articolo(3, "CAPPELLO", "SIGLA = 'CP', PREZZOPUBBLICO = 7");
    ASSERT_NO_FATAL_FAILURE(apri());
    tasto(Qt::Key_F8);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Ricerca);
    // The search on "MAGLIA" leaves two of the three articles, and the filter label shows.
    digita(f->campo("DESCRIZIONE"), "MAGLIA");
    f->azioni()->eseguiConferma();
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione);
    ASSERT_TRUE(f->lblFiltro()->isVisible());
    // Sorted so that MAGLIA ROSSA precedes MAGLIA BLU, as the printout must also show.
    f->Articoli->ordina("DESCRIZIONE", true);

    // "Annulla" on the confirmation prints nothing.
    QString conferma;
    // The second argument answers the confirmation with "Annulla", so stampa() returns no
    // document; the text reports the filter and its 2 rows.
    EXPECT_FALSE(stampa([&] { f->btnStampa()->click(); }, false, &conferma));
    EXPECT_EQ(conferma, "Archivio filtrato : SI / Record interessati all'operazione di stampa : 2");

    const struct
    {
        const char* voce;
        QStringList titoli; // column titles, in order
    } casi[] = {{"Tabellare", {"Sigla", "Descrizione", "Posizione", "Quantità", "P.Pubblico"}},
                {"Dettagli", {"Codice Barre", "Categoria", "Magazzino", "Fornitore"}}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.voce);
        conferma.clear();
        const auto documento = stampa([&] { f->voceStampa(QString::fromLatin1(c.voce))->trigger(); }, true, &conferma);
        EXPECT_EQ(conferma, "Archivio filtrato : SI / Record interessati all'operazione di stampa : 2");
        ASSERT_TRUE(documento);
        QTemporaryDir cartella;
        // Renders the document to a PDF and reads its text back, so the checks see what would be
        // printed.
        ASSERT_TRUE(PageRenderer::writePdf(*documento, cartella.filePath("stampa.pdf")));
        const PdfDocument pdf = PdfDocument::read(cartella.filePath("stampa.pdf"));
        ASSERT_FALSE(pdf.pages.isEmpty());
        const QString testo = pdf.pages.join('\n');
        EXPECT_TRUE(testo.contains("Anagrafica Articoli"));
        for (const QString& t : c.titoli)
            EXPECT_TRUE(testo.contains(t)) << t.toStdString();
        const qsizetype rossa = testo.indexOf("MAGLIA ROSSA");
        const qsizetype blu = testo.indexOf("MAGLIA BLU");
        EXPECT_GE(rossa, 0);
        EXPECT_GT(blu, rossa) << "descending, as the list";
        // CAPPELLO, outside the filter, must not appear.
        EXPECT_FALSE(testo.contains("CAPPELLO"));
        // The public price of 12.5 is printed with two decimals and a comma.
        EXPECT_TRUE(testo.contains("12,50"));
    }
}

TEST_F(Articoli, AnArticleMadeInPlainModeCanBeChosenAsAnArticleAndSizePair)
{
    modoSemplice();
    ASSERT_NO_FATAL_FAILURE(apri());
    EXPECT_FALSE(f->modoMisure());
    // In plain mode the size checkbox and toggle 2 are hidden.
    EXPECT_TRUE(f->chkCreazioneMisura()->isHidden());
    EXPECT_TRUE(f->interruttore(2)->isHidden());
    // Still hidden once the toolbar has laid its buttons out on screen.
    f->pagine()->setCurrentWidget(f->paginaDettagli());
    // After a resize and a layout pass, toggle 2 stays hidden while toggle 0 shows.
    m->resize(1100, 760);
    QApplication::processEvents();
    EXPECT_TRUE(f->interruttore(0)->isVisible());
    EXPECT_FALSE(f->interruttore(2)->isVisible());
    EXPECT_EQ(f->datasetContabile(), f->Articoli);
    tasto(Qt::Key_F3);
    EXPECT_EQ(f->datasetContabile(), f->Articoli);
    scrivi("SCIARPA");
    digita(f->campo("PREZZOPUBBLICO"), "24");
    tasto(Qt::Key_F5);
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    const db::Value codice = f->Articoli->valore("CODICE");
    // Saving a plain-mode article still writes one ARTICOLI_MISURE row and one size carrying the
    // typed price of 24.
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM ARTICOLI_MISURE WHERE C_ARTICOLO = :C", {{"C", codice}}).toInt(), 1);
    EXPECT_EQ(leggi("SELECT PREZZOPUBBLICO FROM ARTICOLI_DETT WHERE C_ARTICOLO = :C", {{"C", codice}}).toMoney(),
              Money::fromInt(24));
}

TEST_F(Articoli, ThePhotoLoadsFromItsPathAndLeavingTheNotesSaves)
{
    QTemporaryDir cartella;
    const QString foto = immagineDiProva(cartella, Qt::blue);
    const QString rotta = cartella.filePath("rotta.png");
    // A file with a picture's name but text content.
    QFile f2(rotta);
    ASSERT_TRUE(f2.open(QIODevice::WriteOnly));
    f2.write("not a picture");
    f2.close();
    articolo(1, "ALFA", QStringLiteral("PERCORSOFOTO = '%1'").arg(foto));
    articolo(2, "BETA", QStringLiteral("PERCORSOFOTO = '%1'").arg(rotta));
    // A path to a folder that is not there.
    articolo(3, "GAMMA", "PERCORSOFOTO = '/nessuna/cartella/foto.png'");
    ASSERT_NO_FATAL_FAILURE(apri());
    const struct
    {
        int codice;
        bool foto;
    } casi[] = {{1, true}, {2, false}, {3, false}};
    Messaggi::azzera();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice);
        ASSERT_TRUE(f->Articoli->posiziona("CODICE", c.codice));
        // Only ALFA's picture loads; the broken and missing files leave the picture empty.
        EXPECT_EQ(!f->foto()->pixmap().isNull(), c.foto);
    }
    // Neither bad file raises a message.
    EXPECT_TRUE(Messaggi::testiMostrati().isEmpty());

    // The path dialog only while editing; cancelled with a path set, it asks whether to drop the photo.
    ASSERT_TRUE(f->Articoli->posiziona("CODICE", 1));
    // From here the file dialogs are recorded and answered from a queue; a click while browsing
    // records no request.
    DialoghiFile::registra(true);
    f->btnPercorsoFoto()->click();
    EXPECT_TRUE(DialoghiFile::richieste().isEmpty());
    alElenco();
    tasto(Qt::Key_F2);
    // An empty answer cancels the dialog, and the queued Yes accepts dropping the photo.
    DialoghiFile::accodaFile(QString());
    Messaggi::accodaRisposta(Messaggi::Risposta::Si);
    f->btnPercorsoFoto()->click();
    ASSERT_EQ(DialoghiFile::richieste().size(), 1);
    EXPECT_EQ(DialoghiFile::richieste().first().titolo,
              QStringLiteral("Selezionare l'immagine da associare all'articolo"));
    EXPECT_EQ(Messaggi::testiMostrati(), QStringList{"Annullo la foto associata?"});
    EXPECT_TRUE(f->Articoli->valore("PERCORSOFOTO").isNull());
    EXPECT_TRUE(f->foto()->pixmap().isNull());
    // A chosen path is stored and the picture loaded at once.
    DialoghiFile::accodaFile(foto);
    f->btnPercorsoFoto()->click();
    EXPECT_EQ(f->Articoli->valore("PERCORSOFOTO").toString(), foto);
    EXPECT_FALSE(f->foto()->pixmap().isNull());
    DialoghiFile::registra(false);

    // Leaving the notes saves the article.
    auto* note = campo<CampoMemo>(f, "NOTE", f->Articoli);
    ASSERT_TRUE(note);
    raggiungi(note);
    ASSERT_EQ(f->pagine()->currentWidget(), f->paginaVarie());
    scrivi("FRAGILE");
    raggiungi(f->campo("PERCORSOFOTO"));
    QTRY_COMPARE(f->Articoli->stato(), Dataset::Stato::Consultazione);
    EXPECT_EQ(leggi("SELECT NOTE FROM ARTICOLI WHERE CODICE = 1").toString(), "FRAGILE");
    EXPECT_EQ(leggi("SELECT PERCORSOFOTO FROM ARTICOLI WHERE CODICE = 1").toString(), foto);

    // So does leaving the short notes.
    alElenco();
    tasto(Qt::Key_F2);
    // The short notes save the same way on leaving.
    digita(f->campo("NOTEBREVI"), "vetrina");
    raggiungi(f->campo("POSIZIONE"));
    QTRY_COMPARE(f->Articoli->stato(), Dataset::Stato::Consultazione);
    EXPECT_EQ(leggi("SELECT NOTEBREVI FROM ARTICOLI WHERE CODICE = 1").toString(), "vetrina");

    // "Ridimensiona" stretches the picture to its frame.
    EXPECT_FALSE(f->foto()->hasScaledContents());
    f->chkRidimensiona()->click();
    EXPECT_TRUE(f->foto()->hasScaledContents());
    EXPECT_LE(f->foto()->maximumWidth(), 250);
    EXPECT_LE(f->foto()->maximumHeight(), 220);
}

TEST_F(Articoli, HundredThousandArticlesOpenAtOnceAndSearchesUseIndexes)
{
    // 100000 articles with padded descriptions and 13-digit bar codes made of '80' and 11 digits.
    esegui("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100000) DO BEGIN "
           "INSERT INTO ARTICOLI (CODICE, DESCRIZIONE, SIGLA, CODICEBARRE) VALUES (NEXT VALUE FOR GEN_ARTICOLI, "
           "'ARTICOLO ' || LPAD(:I, 6, '0'), 'S' || :I, '80' || LPAD(:I, 11, '0')); I = I + 1; END END");
    ASSERT_NO_FATAL_FAILURE(apri());
    // Opening loads no more than 400 rows and reports more to come.
    EXPECT_LE(f->Articoli->righeCaricate(), 400) << "only what the list shows, and a block ahead";
    EXPECT_TRUE(f->Articoli->altreRighe());
    {
        // The list query with its ORDER BY is planned through the description index, so no sort of
        // all rows is needed.
        db::Statement lista(f->transazioneLista(), f->Articoli->istruzione().sql + " ORDER BY DESCRIZIONE ASC");
        EXPECT_TRUE(lista.plan().contains("ORDER IX_ARTICOLI_DESCRIZIONE")) << lista.plan().toStdString();
    }

    // The first description starting "ARTICOLO 04321" is 043210; no more than 44000 rows were
    // loaded to reach it.
    scriviIn(f->ricercaIncrementale(), "articolo 04321");
    EXPECT_EQ(f->Articoli->valore("DESCRIZIONE").toString(), "ARTICOLO 043210");
    EXPECT_LE(f->Articoli->righeCaricate(), 44000);
    db::Params p;
    // The prefix query uses the description index, and no table is read in natural order.
    db::Statement cerca(f->transazioneLista(), f->Articoli->sqlPrefisso(&p, "ARTICOLO"));
    EXPECT_TRUE(cerca.plan().contains("IX_ARTICOLI_DESCRIZIONE")) << cerca.plan().toStdString();
    EXPECT_FALSE(cerca.plan().contains("NATURAL")) << cerca.plan().toStdString();

    // A search by bar code answers through its index.
    alElenco();
    tasto(Qt::Key_F8);
    // "8000000077777" is '80' followed by 77777 padded to 11 digits, the code of ARTICOLO 077777.
    digita(f->campo("CODICEBARRE"), "8000000077777");
    f->azioni()->eseguiConferma();
    ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Consultazione);
    EXPECT_EQ(f->Articoli->valore("DESCRIZIONE").toString(), "ARTICOLO 077777");
    const IstruzioneDati istruzione = f->Articoli->istruzione();
    db::Statement codice(f->transazioneLista(), istruzione.sql);
    // The search's own statement is planned through the bar-code index.
    EXPECT_TRUE(codice.plan().contains("IX_ARTICOLI_CODICEBARRE")) << codice.plan().toStdString();
    EXPECT_FALSE(codice.plan().contains("NATURAL")) << codice.plan().toStdString();
}

TEST_F(Articoli, InSizesModeTheAccountingPanelEditsTheCurrentSize)
{
    articolo(1, "MAGLIA", "PREZZOACQUISTO = 1, PREZZOPUBBLICO = 1");
    // Size XL: purchase 0, discount 10, markup 50, VAT 20, held 1.
    esegui("INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, PREZZOACQUISTO, SCONTO1, SCONTO2, SCONTO3, "
           "SPESETRASPORTO, RICARICO, SCONTOVENDITA, PERC_IVA, QUANTITA, QUANTITAACQ, QUANTITAVEN) "
           "VALUES (1, 1, 'XL', 0, 10, 0, 0, 0, 50, 0, 20, 1, 0, 0)");
    ASSERT_NO_FATAL_FAILURE(apri());
    ASSERT_EQ(f->datasetContabile(), f->Misure);
    ASSERT_EQ(f->Misure->righeCaricate(), 1);
    tasto(Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Modifica);
    // While the size is edited, the article's panel is disabled.
    EXPECT_FALSE(f->pnlMaster()->isEnabled()) << "the article waits for the size";
    // 10 less 10% is 9, × 1.5 is 13.5, × 1.2 is 16.2; the stock value is 1 held × 9 = 9.
    digita(f->campo("PREZZOACQUISTO"), "10");
    EXPECT_EQ(f->Misure->valore("PREZZOPUBBLICO").toMoney(), *Money::parse("16,2"));
    EXPECT_EQ(f->Misure->valore("VALOREMAGAZZINO").toMoney(), Money::fromInt(9));
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    EXPECT_TRUE(f->pnlMaster()->isEnabled());
    EXPECT_TRUE(m->sessione().ArticoliModificati);
    EXPECT_EQ(leggi("SELECT PREZZOCATALOGO FROM ARTICOLI_DETT WHERE C_ARTICOLO = 1").toMoney(), *Money::parse("32,4"));
    // The article's own price of 1 stays as seeded.
    EXPECT_EQ(leggi("SELECT PREZZOPUBBLICO FROM ARTICOLI WHERE CODICE = 1").toMoney(), Money::fromInt(1))
        << "the article itself is untouched";
}

// Keys that change no text (moving, selecting, Tab) recompute nothing; a text that cannot be read recomputes nothing
// either.
TEST_F(Articoli, OnlyAChangedTextRunsThePriceChain)
{
    articolo(1, "FELPA");
    // Priced by its selling price alone.
    esegui("INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, AGGIORNAMENTOPREZZI, PREZZOACQUISTO, SCONTO1, "
           "SCONTO2, SCONTO3, SPESETRASPORTO, PREZZOACQUISTONETTO, RICARICO, PREZZOVENDITA, SCONTOVENDITA, "
           "PREZZOSCONTATO, PERC_IVA, PREZZOPUBBLICO, PREZZOCATALOGO) "
           "VALUES (1, 1, 'M', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 24, 0)");
    ASSERT_NO_FATAL_FAILURE(apri());
    tasto(Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_EQ(f->Misure->stato(), Dataset::Stato::Modifica);
    const Money ventiquattro = Money::fromInt(24);
    const struct
    {
        QWidget* pagina;
        CampoTesto* campo;
    } campi[] = {{f->paginaContabilita(), f->campo("PREZZOACQUISTO")},
                 {f->paginaContabilita(), f->campo("PREZZOVENDITA")},
                 {f->paginaVarie(), f->campoMisura("PREZZOPUBBLICO")}};
    // Moving, selecting all, copying, Shift alone, Up, Tab and Shift+Tab change no text.
    const QList<QPair<int, Qt::KeyboardModifiers>> tasti = {
        {Qt::Key_Left, Qt::NoModifier},   {Qt::Key_Right, Qt::NoModifier},  {Qt::Key_Home, Qt::NoModifier},
        {Qt::Key_End, Qt::NoModifier},    {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_C, Qt::ControlModifier},
        {Qt::Key_Shift, Qt::NoModifier},  {Qt::Key_Up, Qt::NoModifier},     {Qt::Key_Tab, Qt::NoModifier},
        {Qt::Key_Tab, Qt::ShiftModifier}, {Qt::Key_Tab, Qt::NoModifier}};
    for (const auto& c : campi) {
        SCOPED_TRACE(c.campo->objectName().toStdString());
        // The page is shown first, so the click reaches a visible field.
        f->pagine()->setCurrentWidget(c.pagina);
        clic(c.campo);
        ASSERT_EQ(QApplication::focusWidget(), c.campo);
        for (const auto& [k, mod] : tasti) {
            tasto(k, mod);
            ASSERT_EQ(f->Misure->valore("PREZZOPUBBLICO").toMoney(), ventiquattro) << "key " << k;
        }
    }

    // Typed: the chain runs. Made unreadable ("1O,50", a letter O): nothing is recomputed from it.
    f->pagine()->setCurrentWidget(f->paginaContabilita());
    clic(f->campo("PREZZOACQUISTO"));
    tasto(Qt::Key_A, Qt::ControlModifier);
    // With no discount and no markup, 10,50 × 1.2 = 12,60.
    scrivi("10,50");
    EXPECT_EQ(f->Misure->valore("PREZZOPUBBLICO").toMoney(), *Money::parse("12,60"));
    tasto(Qt::Key_Home);
    tasto(Qt::Key_Right);
    // Home, Right, then Shift+Right selects the first "0", and typing "O" replaces it.
    tasto(Qt::Key_Right, Qt::ShiftModifier);
    scrivi("O");
    ASSERT_EQ(f->campo("PREZZOACQUISTO")->text(), "1O,50");
    // The unreadable text leaves both the net and the public price where the last readable text
    // put them.
    EXPECT_EQ(f->Misure->valore("PREZZOACQUISTONETTO").toMoney(), *Money::parse("10,50"));
    EXPECT_EQ(f->Misure->valore("PREZZOPUBBLICO").toMoney(), *Money::parse("12,60"));
    // The sizes' cancel drops the edit, and the table still holds 24.
    f->azioniInferiori()->eseguiAnnulla();
    EXPECT_EQ(leggi("SELECT PREZZOPUBBLICO FROM ARTICOLI_DETT WHERE CODICE = 1").toMoney(), ventiquattro);
}

// The photo's button is clicked straight from the notes: the notes are not saved under it, the file dialog opens
// (a real one, answered by key) and the chosen picture is kept with the notes.
TEST_F(Articoli, ThePhotoIsChosenStraightFromTheNotes)
{
    QTemporaryDir cartella;
    const QString foto = immagineDiProva(cartella, Qt::darkGreen);
    articolo(1, "ALFA");
    ASSERT_NO_FATAL_FAILURE(apri());
    const struct
    {
        const char* nome;
        bool fotoInDettagli;
        const char* colonna;
    } casi[] = {{"long notes on Varie", false, "NOTE"}, {"short notes with the photo on Dettagli", true, "NOTEBREVI"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case starts with no photo.
        esegui("UPDATE ARTICOLI SET PERCORSOFOTO = NULL WHERE CODICE = 1");
        f->Articoli->riapri();
        // Toggle 1 is clicked only when its state differs from what the case needs.
        if (f->interruttore(1)->isChecked() != c.fotoInDettagli)
            f->interruttore(1)->click();
        auto* note = campo<QWidget>(f, QString::fromLatin1(c.colonna), f->Articoli);
        ASSERT_TRUE(note);
        raggiungi(note);
        ASSERT_EQ(f->pagine()->currentWidget(), c.fotoInDettagli ? f->paginaDettagli() : f->paginaVarie());
        tasto(Qt::Key_F2);
        ASSERT_EQ(f->Articoli->stato(), Dataset::Stato::Modifica);
        ASSERT_EQ(QApplication::focusWidget(), note);
        scrivi("FRAGILE");

        // The path typed into the dialog, then Enter until it closes (the first may only take the completer's
        // proposal); a dialog that will not close is cancelled, so the test fails rather than waits.
        bool dialogo = false;
        int invii = 0;
        // Every 20 ms the timer looks for a visible file dialog and answers it.
        QTimer risponditore;
        QObject::connect(&risponditore, &QTimer::timeout, [&] {
            QFileDialog* d = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* fd = qobject_cast<QFileDialog*>(w); fd && fd->isVisible())
                    d = fd;
            if (!d)
                return;
            // A user types once the dialog has come up and taken the keyboard.
            if (QApplication::activeWindow() != d)
                return;
            QWidget* tastiera = QApplication::focusWidget() ? QApplication::focusWidget() : d;
            // The first answer types the path and presses Return; later ticks press only Return,
            // and after 250 of them, about 5 seconds at 20 ms, the dialog is rejected.
            if (!dialogo) {
                dialogo = true;
                EXPECT_EQ(d->windowTitle(), "Selezionare l'immagine da associare all'articolo");
                QTest::keyClicks(tastiera, foto);
            } else if (++invii > 250) {
                d->reject();
                return;
            }
            QTest::keyClick(tastiera, Qt::Key_Return);
        });
        risponditore.start(20);
        clic(f->btnPercorsoFoto());
        risponditore.stop();
        // The dialog must have opened during the click; the timer is stopped once clic() returns.
        EXPECT_TRUE(dialogo) << "the file dialog opened";
        ASSERT_NO_FATAL_FAILURE(riattiva());
        // The click did not save the notes: the edit is still open, with the new path.
        EXPECT_EQ(f->Articoli->stato(), Dataset::Stato::Modifica);
        EXPECT_EQ(f->Articoli->valore("PERCORSOFOTO").toString(), foto);
        EXPECT_FALSE(f->foto()->pixmap().isNull());

        // Leaving the notes for the description saves both the notes and the path.
        raggiungi(f->campo("DESCRIZIONE"));
        QTRY_COMPARE(f->Articoli->stato(), Dataset::Stato::Consultazione);
        EXPECT_EQ(leggi(QStringLiteral("SELECT %1 || '|' || PERCORSOFOTO FROM ARTICOLI WHERE CODICE = 1")
                            .arg(QString::fromLatin1(c.colonna)))
                      .toString(),
                  "FRAGILE|" + foto);
        // The column is cleared, so the next case starts from empty notes.
        esegui(QStringLiteral("UPDATE ARTICOLI SET %1 = NULL WHERE CODICE = 1").arg(QString::fromLatin1(c.colonna)));
    }
}

// The sizes panel on "&Varie" lists several sizes with their whole short code; price and stock boxes show the
// largest amount they accept whole; the coded-price button does not look like a refresh, the articles have theirs.
TEST_F(Articoli, PanelsAndBoxesShowTheirValuesWhole)
{
    articolo(1, "MAGLIA A RIGHE",
             "SIGLA = 'MR', POSIZIONE = 'A3', NOTEBREVI = 'COLLEZIONE PRIMAVERA', CODICEBARRE = '2000000000013', "
             "NOTE = 'Cotone pettinato, lavare a 30 gradi.'");
    // Eight sizes; the first has the long code the panel must show whole.
    const QStringList sigle = {"XL-BIANCO-42", "S", "M", "L", "XL", "XXL", "3XL", "4XL"};
    // Size i + 1 has the bar code built from an 11-digit prefix and i, completed by its check
    // digit, and holds 10 - i.
    for (int i = 0; i < sigle.size(); ++i)
        esegui("INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, SIGLA, MISURA, CODICEBARRE, PREZZOACQUISTO, SCONTO1, "
               "PREZZOACQUISTONETTO, RICARICO, PREZZOVENDITA, PREZZOSCONTATO, PERC_IVA, PREZZOPUBBLICO, "
               "PREZZOCATALOGO, SCORTAMINIMA, QUANTITA) "
               "VALUES (1, :C, :S, :M, :B, 10, 10, 9, 50, 13.5, 13.5, 20, 16.2, 32.4, 2, :Q)",
               {{"C", i + 1},
                {"S", sigle[i]},
                {"M", QStringLiteral("TAGLIA ") + sigle[i]},
                {"B", CheckDigitEAN(QStringLiteral("20000000010") + QString::number(i))},
                {"Q", 10 - i}});
    // The last size holds the largest amount every price and value box accepts, the one before it the largest
    // quantities: the database values the stock as quantity times price, so the values reach the largest amount
    // with a quantity of 1 on one size and a price of 1 on the other.
    QStringList importi;
    for (const char* c : {"PREZZOACQUISTO", "SPESETRASPORTO", "PREZZOACQUISTONETTO", "PREZZOVENDITA", "PREZZOSCONTATO",
                          "PREZZOPUBBLICO", "PREZZOCATALOGO", "SCORTAMINIMA"})
        importi << QString::fromLatin1(c);
    const QStringList quantita = {"QUANTITA", "QUANTITAACQ", "QUANTITAVEN"};
    // Size 8 gets the largest amount in every price box and a quantity of 1.
    esegui(QStringLiteral("UPDATE ARTICOLI_DETT SET %1 = -99999999999999.9999, %2 = 1 WHERE CODICE = 8")
               .arg(importi.join(" = -99999999999999.9999, "), quantita.join(" = 1, ")));
    // Size 7 gets the largest quantities, with net and discounted price 1.
    esegui(QStringLiteral("UPDATE ARTICOLI_DETT SET %1 = -99999999999999.9999, PREZZOACQUISTONETTO = 1, "
                          "PREZZOSCONTATO = 1 WHERE CODICE = 7")
               .arg(quantita.join(" = -99999999999999.9999, ")));
    // The three values are added to the list only after the UPDATEs, since the database computes
    // them.
    importi << "VALOREACQ"
            << "VALOREVEN"
            << "VALOREMAGAZZINO";
    ASSERT_NO_FATAL_FAILURE(avvia());
    m->resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(apri());
    // A box shows its text whole if the text's width, plus the frame on both sides and four more
    // pixels, fits within the box.
    const auto intero = [](QLineEdit* e) {
        const int cornice = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
        return e->fontMetrics().horizontalAdvance(e->text()) + 2 * cornice + 2 * 2 <= e->width();
    };

    f->pagine()->setCurrentWidget(f->paginaVarie());
    QApplication::processEvents();
    GrigliaDati* g = f->grigliaMisure();
    ASSERT_EQ(g->model()->rowCount(), sigle.size());
    // At 1280 by 800 the sizes grid shows at least six rows without scrolling.
    EXPECT_LE(g->rowViewportPosition(5) + g->rowHeight(5), g->viewport()->height()) << "six sizes in sight";
    EXPECT_EQ(f->campoMisura("SIGLA")->text(), "XL-BIANCO-42");
    EXPECT_TRUE(intero(f->campoMisura("SIGLA")));
    schermata(m, "articoli-varie.png");

    // Row 7 is size 8, which holds the largest amounts.
    g->selectRow(7);
    ASSERT_EQ(f->campoMisura("PREZZOPUBBLICO")->text(), "-99.999.999.999.999,9999");
    EXPECT_TRUE(intero(f->campoMisura("PREZZOPUBBLICO")));
    f->pagine()->setCurrentWidget(f->paginaContabilita());
    QApplication::processEvents();
    // The percentages join the boxes checked on "&Contabilità".
    for (const char* percentuale : {"SCONTO1", "RICARICO", "PERC_IVA"})
        importi << QString::fromLatin1(percentuale);
    for (const QString& colonna : importi) {
        SCOPED_TRACE(colonna.toStdString());
        CampoTesto* c = f->campo(colonna);
        ASSERT_TRUE(c && c->isVisible());
        EXPECT_TRUE(intero(c)) << c->text().toStdString() << " in " << c->width();
    }
    for (const char* colonna : {"VALOREACQ", "VALOREVEN", "VALOREMAGAZZINO"})
        EXPECT_EQ(f->campo(colonna)->text(), "-99.999.999.999.999,9999") << colonna;
    // Row 6 is size 7, which holds the largest quantities.
    g->selectRow(6);
    for (const QString& colonna : quantita) {
        SCOPED_TRACE(colonna.toStdString());
        CampoTesto* c = f->campo(colonna);
        ASSERT_TRUE(c && c->isVisible());
        EXPECT_EQ(c->text(), "-99.999.999.999.999,9999");
        EXPECT_TRUE(intero(c)) << c->text().toStdString() << " in " << c->width();
    }

    // Screenshots are taken only on request; the toggles are then clicked back to their homes.
    if (schermateRichieste()) {
        g->selectRow(0);
        f->pagine()->setCurrentWidget(f->paginaDettagli());
        f->interruttore(3)->click();
        f->interruttore(4)->click();
        QApplication::processEvents();
        schermata(m, "articoli-dettagli.png");
        f->interruttore(3)->click();
        f->interruttore(4)->click();
    }

    // The coded-price button must not use the standard reload icon.
    const QImage ricarica = f->style()->standardIcon(QStyle::SP_BrowserReload).pixmap(16).toImage();
    EXPECT_NE(f->btnPrezziNascosti()->icon().pixmap(16).toImage(), ricarica);

    // "Rileggi" of the articles shows what another workstation saved, on the same article.
    articolo(2, "ZAINO");
    esegui("UPDATE ARTICOLI SET DESCRIZIONE = 'MAGLIA A QUADRI' WHERE CODICE = 1");
    auto* rileggi = f->findChild<QAction*>("actRileggiArticoli");
    ASSERT_TRUE(rileggi);
    EXPECT_TRUE(rileggi->isEnabled());
    f->pagine()->setCurrentWidget(f->paginaElenco());
    // After "Rileggi" the window shows both, and stays on the same article.
    rileggi->trigger();
    EXPECT_EQ(f->Articoli->valore("DESCRIZIONE").toString(), "MAGLIA A QUADRI");
    EXPECT_EQ(f->griglia()->model()->rowCount(), 2);
    alElenco();
    tasto(Qt::Key_F2);
    // During an edit "Rileggi" is disabled.
    EXPECT_FALSE(rileggi->isEnabled());
}

} // namespace
