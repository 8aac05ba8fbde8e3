/*
 * Tests the stock-movements browsing window against a small seeded archive of customers, a
 * supplier, one article in two sizes and four movements, one of them in 2003. The fixture seeds
 * that archive in `allestisci` and opens the window through its menu in `apri`; the tests then
 * drive it through clicks and keys. The tests cover the list's columns and ordering and the
 * key-by-key reads of customer, supplier and size as rows move, measured by per-table read
 * counters and compared with `differenza`. They also cover column styles surviving moves and the
 * saved layout, and that no key writes while searches act on each page's own dataset.
 */
#include "TfrmMovMagMis.h"

#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "BarraNavigazioneDati.h"
#include "CampoMemo.h"
#include "CampoSN.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "GrigliaDati.h"
#include "LettureTabelle.h"
#include "ProvaFinestre.h"
#include "Statement.h"

#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QToolButton>
#include <map>

namespace {

// What each table had read from it between two readings.
std::map<QString, LettureTabella> differenza(const std::map<QString, LettureTabella>& prima,
                                             const std::map<QString, LettureTabella>& dopo)
{
    // Only tables present in `dopo` are checked, and a table missing from `prima` counts as never
    // read; tables whose counts did not change are left out, so an empty result means nothing was
    // read. Example: CLIENTI at {5,2} before and {5,3} after gives CLIENTI {0,1}.
    std::map<QString, LettureTabella> out;
    for (const auto& [tabella, l] : dopo) {
        // The `count` check keeps `at` from throwing for a table whose first read happened between
        // the two readings.
        const LettureTabella p = prima.count(tabella) ? prima.at(tabella) : LettureTabella{};
        if (l.sequenziali != p.sequenziali || l.indicizzate != p.indicizzate)
            out[tabella] = {l.sequenziali - p.sequenziali, l.indicizzate - p.indicizzate};
    }
    return out;
}

// Formats each table as "NAME sequential+indexed" in the map's key order, such as "CLIENTI 0+1,
// FORNITORI 0+1"; an empty map gives an empty string. The tests use it only to explain failures.
QString descrivi(const std::map<QString, LettureTabella>& letture)
{
    QStringList out;
    for (const auto& [tabella, l] : letture)
        out << QStringLiteral("%1 %2+%3").arg(tabella).arg(l.sequenziali).arg(l.indicizzate);
    return out.join(QStringLiteral(", "));
}

// A customer, a supplier, an article in two sizes of a category; in 2004 a purchase from the supplier (its movement
// mirrored by the database, three lines), a sale to the customer written by hand (two lines) and a correction without
// lines; in 2003 one movement.
const char* const Archivio[] = {
    "INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (7, 'MAGLIERIA')",
    "INSERT INTO CLIENTI (CODICE, NOMINATIVO, ATTIVO, TELEFONO1, NOTEBREVI)"
    " VALUES (1, 'ROSSI MARIO', 'S', '055 123456', 'PAGA A 30 GIORNI')",
    "INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE, ATTIVO, TELEFONO1, NOTEBREVI)"
    " VALUES (1, 'TESSILE SRL', 'N', '02 7654321', 'CONSEGNA IL LUNEDI')",
    "INSERT INTO ARTICOLI (CODICE, DESCRIZIONE, C_CATEGORIA, ATTIVO) VALUES (1, 'MAGLIA LANA', 7, 'S')",
    "INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, SIGLA, CODICEBARRE)"
    " VALUES (1, 1, 'S', 'ML-S', '8001234567893')",
    "INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, SIGLA, CODICEBARRE)"
    " VALUES (1, 2, 'M', 'ML-M', '8001234567909')",
    // The purchase: the database writes its movement and one movement line per line.
    "ALTER SEQUENCE GEN_MOVIMENTI_MAG RESTART WITH 200",
    "INSERT INTO ACQUISTI_MIS (ANNO, DATA, CODICE, C_FORNITORE, DES_FORNITORE, NOTEBREVI)"
    " VALUES (2004, '2004-02-10', 1, 1, 'TESSILE SRL', 'ORDINE INVERNALE')",
    "INSERT INTO ACQUISTI_MIS_DETT (ANNO, DATA, C_ACQUISTO, C_ARTICOLO, C_MISURA, DES_ARTICOLO, DES_MISURA,"
    " QUANTITA, PREZZO, IMPONIBILE, ALIQUOTAIVA, IMPOSTA, TOTALE)"
    " VALUES (2004, '2004-02-10', 1, 1, 1, 'MAGLIA LANA', 'S', 10, 5, 50, 20, 10, 60)",
    "INSERT INTO ACQUISTI_MIS_DETT (ANNO, DATA, C_ACQUISTO, C_ARTICOLO, C_MISURA, DES_ARTICOLO, DES_MISURA,"
    " QUANTITA, PREZZO, IMPONIBILE, ALIQUOTAIVA, IMPOSTA, TOTALE)"
    " VALUES (2004, '2004-02-10', 1, 1, 2, 'MAGLIA LANA', 'M', 8, 5, 40, 20, 8, 48)",
    "INSERT INTO ACQUISTI_MIS_DETT (ANNO, DATA, C_ACQUISTO, C_ARTICOLO, C_MISURA, DES_ARTICOLO, DES_MISURA,"
    " QUANTITA, PREZZO, IMPONIBILE, ALIQUOTAIVA, IMPOSTA, TOTALE)"
    " VALUES (2004, '2004-02-10', 1, 1, 2, 'MAGLIA LANA', 'M', 2, 5, 10, 20, 2, 12)",
    // The sale written by hand, and a correction without lines.
    "INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, C_CAUSALE, C_CLIENTE, DES_CLIENTE, NOTEBREVI, NOTE)"
    " SELECT 2004, '2004-03-01', 101, CODICE, 1, 'ROSSI MARIO', 'VENDITA AL BANCO', 'PAGATO IN CONTANTI'"
    " FROM CAUSALI_MAGAZZINO WHERE SIGLA = 'VENDITA'",
    "INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, C_ARTICOLO, C_MISURA, DES_ARTICOLO,"
    " DES_MISURA, QUANTITA, PREZZO, IMPONIBILE, ALIQUOTAIVA, IMPOSTA, TOTALE, NOTEBREVI)"
    " VALUES (2004, '2004-03-01', 101, 1, 1, 'MAGLIA LANA', 'S', 2, 25, 50, 20, 10, 60, 'REGALO')",
    "INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, C_ARTICOLO, C_MISURA, DES_ARTICOLO,"
    " DES_MISURA, QUANTITA, PREZZO, IMPONIBILE, ALIQUOTAIVA, IMPOSTA, TOTALE)"
    " VALUES (2004, '2004-03-01', 101, 1, 2, 'MAGLIA LANA', 'M', 1, 25, 25, 20, 5, 30)",
    "INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, C_CAUSALE, NOTEBREVI)"
    " SELECT 2004, '2004-03-09', 102, CODICE, 'RETTIFICA SENZA RIGHE' FROM CAUSALI_MAGAZZINO"
    " WHERE SIGLA = 'CARICO'",
    "INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, C_CAUSALE, C_CLIENTE, DES_CLIENTE)"
    " SELECT 2003, '2003-12-20', 90, CODICE, 1, 'ROSSI MARIO' FROM CAUSALI_MAGAZZINO"
    " WHERE SIGLA = 'VENDITA'",
};

// The program on that archive, with the years 2003 and 2004, working on 2004.
class MovimentiMagazzino : public ProvaFinestre
{
protected:
    void allestisci() override
    {
        // The working year comes from the settings text, so the window opens on 2004 and leaves
        // the 2003 movement out of its list.
        prepara({2003, 2004}, QStringLiteral("[GENERALI]\nANNO=2004\n"));
        // The statements run in array order: lines refer to the headers inserted before them, and
        // the movements pick their causal by `SIGLA` from CAUSALI_MAGAZZINO.
        for (const char* sql : Archivio)
            esegui(QString::fromUtf8(sql));
        // The database writes the purchase's movement itself, so its number is read back here and
        // the tests compare against `acquisto` rather than a fixed number.
        acquisto = leggi("SELECT C_MOV_MAG FROM ACQUISTI_MIS WHERE CODICE = 1").toInt();
    }

    // `ASSERT_*` inside a void helper only returns from the helper, so callers wrap `apri()` in
    // `ASSERT_NO_FATAL_FAILURE` to stop the test.
    void apri()
    {
        f = ProvaFinestre::apri<TfrmMovMagMis>("Magazzino +", "Movimenti");
        ASSERT_TRUE(f);
        ASSERT_EQ(m->sessione().annoCorrente(), 2004);
    }

    // The movements and lines as the archive holds them, every column.
    QString archivio()
    {
        // Builds one string per movement and per line, sorts them and joins them with '|'.
        // `COALESCE` keeps a NULL column from turning the whole concatenation NULL. Comparing this
        // text before and after a test proves nothing was written.
        return leggi("SELECT LIST(R, '|') FROM (SELECT ANNO || DATA || CODICE || COALESCE(C_CLIENTE, '') ||"
                     " COALESCE(DES_CLIENTE, '') || COALESCE(C_FORNITORE, '') || COALESCE(NOTEBREVI, '') ||"
                     " IMPONIBILE || IMPOSTA || TOTALE || FLAG_CHI AS R FROM MOVIMENTI_MAG"
                     " UNION ALL SELECT C_MOVIMENTO || CODICE || C_ARTICOLO || C_MISURA || QUANTITA || TOTALE ||"
                     " COALESCE(NOTEBREVI, '') FROM MOVIMENTI_MAG_DETTAGLI ORDER BY 1)")
            .toString();
    }

    // The clerk clicks a button of the navigation bar ("Primo", "Successivo", ...): it acts on the page's dataset.
    void naviga(const QString& voce)
    {
        // The button is found by the text of its action. It must be enabled before the click, so a
        // disabled button fails loudly instead of silently leaving the row where it was.
        auto* barra = f->pnlMaster()->findChild<BarraNavigazioneDati*>();
        for (QAction* a : barra->actions())
            if (a->text() == voce) {
                ASSERT_TRUE(a->isEnabled()) << voce.toStdString();
                clic(barra->widgetForAction(a));
                return;
            }
        // Reached only when no action of the bar has the requested text.
        FAIL() << "no button " << voce.toStdString();
    }

    // Column 1 of the list is "N°", the movement number.
    QStringList numeriInElenco() const { return colonnaElenco(f->griglia(), 1); }
    // `isVisibleTo(f)` judges visibility relative to the window, so the result does not depend on
    // whether the window is on screen.
    bool filtroVisibile() const { return f->lblFiltro()->isVisibleTo(f); }

    int acquisto = 0;
    TfrmMovMagMis* f = nullptr;
};

TEST_F(MovimentiMagazzino, TheListShowsTheWorkingYearsMovementsEveryColumnOrderable)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Movimentazione Articoli Magazzino"));
    EXPECT_EQ(m->didascaliaAbout()->text(), QStringLiteral("Movimentazione Articoli Magazzino"));
    EXPECT_EQ(m->pnlHelp()->text(), QStringLiteral("F2 : Modifica -- F3 : Aggiungi -- F4 : Cancella -- F5 : Conferma "
                                                   "-- F6 : Annulla -- F7 : Aggiorna -- F8 : Ricerca"));
    QStringList pagine;
    for (int i = 0; i < f->pagine()->count(); ++i)
        pagine << f->pagine()->tabText(i);
    EXPECT_EQ(pagine, (QStringList{"&Elenco", "&Dettagli", "&Articoli"}));
    EXPECT_EQ(titoli(f->griglia()), (QStringList{"Data", "N°", "Cliente", "Fornitore", "Totale", "Note"}));
    const QStringList layout = f->griglia()->layout();
    ASSERT_EQ(layout.size(), 6);
    // Only columns 1 to 4 have fixed widths to check; the notes column stretches instead, as the
    // next check shows.
    EXPECT_EQ(layout.mid(1, 4),
              (QStringList{"CODICE=WIDTH=60", "DES_CLIENTE=WIDTH=92", "DES_FORNITORE=WIDTH=93", "TOTALE=WIDTH=65"}));
    EXPECT_EQ(f->griglia()->horizontalHeader()->sectionResizeMode(5), QHeaderView::Stretch) << "the notes stretch";
    EXPECT_EQ(titoli(f->grigliaRighe()), (QStringList{"Articolo", "Misura", "Quantità", "Totale", "Note"}));

    // 2004 only, by date: the purchase, the sale, the correction.
    const QString a = QString::number(acquisto);
    // The list is by date: purchase 10/02, sale 01/03, correction 09/03; movement 90 belongs to
    // 2003 and is absent.
    EXPECT_EQ(numeriInElenco(), (QStringList{a, "101", "102"}));
    EXPECT_EQ(f->numeroMovimento()->text(), a);
    EXPECT_TRUE(f->numeroMovimento()->isReadOnly());

    // The bar only runs, drops or reads again; there is nothing to print.
    EXPECT_EQ(f->barraAggiornamento()->actions(),
              (QList<QAction*>{f->azioni()->aggiorna(), f->azioni()->cancella(), f->azioni()->rileggi()}));
    // A button hidden in the designed window reports false here even though the window itself is
    // shown.
    EXPECT_FALSE(f->btnStampa()->isVisibleTo(f));

    // Each title orders by its column (the list opens by date), a second click the other way; FLAG_CHI orders and
    // searches though no list or field shows it.
    const struct
    {
        int sezione;
        const char* colonna;
        QStringList crescente;
    } casi[] = {
        {1, "CODICE", {"101", "102", a}},        {2, "DES_CLIENTE", {a, "102", "101"}},
        {3, "DES_FORNITORE", {"101", "102", a}}, {4, "TOTALE", {"102", "101", a}},
        {5, "NOTEBREVI", {a, "102", "101"}},     {0, "DATA", {a, "101", "102"}},
    };
    // Each title is clicked twice: first ascending, then the same order reversed. For TOTALE the
    // ascending order is 102 (0,00), 101 (60+30=90,00), then the purchase (60+48+12=120,00). DATA
    // comes last so the list ends back in its opening order.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.colonna);
        clicTitolo(f->griglia(), c.sezione);
        ASSERT_EQ(f->Movimenti->colonnaOrdine(), QLatin1String(c.colonna));
        EXPECT_FALSE(f->Movimenti->ordineDiscendente());
        EXPECT_EQ(numeriInElenco(), c.crescente);
        clicTitolo(f->griglia(), c.sezione);
        EXPECT_TRUE(f->Movimenti->ordineDiscendente());
        QStringList decrescente = c.crescente;
        std::reverse(decrescente.begin(), decrescente.end());
        EXPECT_EQ(numeriInElenco(), decrescente);
    }
    // This orders by a column that no list shows, descending.
    f->Movimenti->ordina("FLAG_CHI", true);
    EXPECT_EQ(numeriInElenco(), (QStringList{"102", "101", a})) << "MAN before ACQ, descending";
    // A search set up through the dataset's own calls rather than the keyboard: enter search mode,
    // set the criterion, apply it.
    f->Movimenti->entraRicerca();
    f->Movimenti->impostaCriterio("FLAG_CHI", "ACQ");
    f->Movimenti->applicaRicerca();
    EXPECT_EQ(numeriInElenco(), QStringList{a}) << "the purchase's mirror";
}

// The customer's and the supplier's records on "&Dettagli", the size's on "&Articoli": each read by its key as the
// clerk moves, one row, no table read whole; moving through the list reads none of them.
TEST_F(MovimentiMagazzino, CustomerSupplierAndSizeAreReadByTheirKeysAsTheRowsMove)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    // `testo` reads the text of the named field bound to the given dataset; `spunta` reads the
    // ATTIVO check box of that dataset.
    const auto testo = [&](const char* colonna, Dataset* d) { return campo(f, colonna, d)->text(); };
    const auto spunta = [&](Dataset* d) { return campo<CampoSN>(f, "ATTIVO", d)->isChecked(); };
    // Indexed reads are allowed, but any sequential read of any table counts as a scan and fails
    // the check.
    const auto nessunaScansione = [](const std::map<QString, LettureTabella>& letture) {
        for (const auto& [tabella, l] : letture)
            if (l.sequenziali > 0)
                return false;
        return true;
    };

    // Moving through the list on "&Elenco" reads the movements only.
    clicElenco(f->griglia());
    // Down, Down, Up, Up walks the list to the last row and back to the first; the difference in
    // reads must leave out every table but the movements.
    auto prima = lettureFinora(connessione());
    tasto(Qt::Key_Down);
    tasto(Qt::Key_Down);
    tasto(Qt::Key_Up);
    tasto(Qt::Key_Up);
    auto lette = differenza(prima, lettureFinora(connessione()));
    for (const char* t : {"CLIENTI", "FORNITORI", "MOVIMENTI_MAG_DETTAGLI", "ARTICOLI_DETT", "ARTICOLI"})
        EXPECT_EQ(lette.count(QString::fromLatin1(t)), 0u) << t << ": " << descrivi(lette).toStdString();

    const struct
    {
        const char* movimento;
        const char* nominativo;
        bool clienteAttivo;
        const char* telCliente;
        const char* noteCliente;
        const char* ragioneSociale;
        bool fornitoreAttivo;
        const char* telFornitore;
        const char* noteFornitore;
        const char* data;
        const char* totale;
    } movimenti[] = {
        {"acquisto", "", false, "", "", "TESSILE SRL", false, "02 7654321", "CONSEGNA IL LUNEDI", "10/02/2004",
         "120,00"},
        {"101", "ROSSI MARIO", true, "055 123456", "PAGA A 30 GIORNI", "", false, "", "", "01/03/2004", "90,00"},
        {"102", "", false, "", "", "", false, "", "", "09/03/2004", "0,00"},
    };
    // From here the navigation bar on "&Dettagli" moves the movements; the first entry of
    // `movimenti` is checked without moving.
    clicPagina(f->pagine(), f->paginaDettagli());
    for (const auto& mv : movimenti) {
        SCOPED_TRACE(mv.movimento);
        // Rows after the first are reached with "Successivo". Each move may read CLIENTI and
        // FORNITORI by key at most once and may scan nothing. `lette[...]` inserts a zero entry
        // when a table was not read, so an unread table passes.
        if (&mv != movimenti) {
            prima = lettureFinora(connessione());
            ASSERT_NO_FATAL_FAILURE(naviga("Successivo"));
            lette = differenza(prima, lettureFinora(connessione()));
            EXPECT_TRUE(nessunaScansione(lette)) << descrivi(lette).toStdString();
            for (const char* t : {"CLIENTI", "FORNITORI"})
                EXPECT_LE(lette[QString::fromLatin1(t)].indicizzate, 1) << t;
        }
        // The purchase's number is the one read back in `allestisci`, not a literal.
        EXPECT_EQ(f->numeroMovimento()->text(),
                  &mv == movimenti ? QString::number(acquisto) : QString::fromLatin1(mv.movimento));
        EXPECT_EQ(testo("DES_CLIENTE", f->Movimenti), mv.nominativo);
        EXPECT_EQ(spunta(f->Clienti), mv.clienteAttivo);
        EXPECT_EQ(testo("TELEFONO1", f->Clienti), mv.telCliente);
        EXPECT_EQ(testo("NOTEBREVI", f->Clienti), mv.noteCliente);
        EXPECT_EQ(testo("DES_FORNITORE", f->Movimenti), mv.ragioneSociale);
        EXPECT_EQ(spunta(f->Fornitori), mv.fornitoreAttivo);
        EXPECT_EQ(testo("TELEFONO1", f->Fornitori), mv.telFornitore);
        EXPECT_EQ(testo("NOTEBREVI", f->Fornitori), mv.noteFornitore);
        EXPECT_EQ(testo("DATA", f->Movimenti), mv.data);
        // The expected totals are the sums of each movement's lines: 120,00 for the purchase and
        // 90,00 for the sale; the correction has no lines, hence 0,00.
        EXPECT_EQ(testo("TOTALE", f->Movimenti), mv.totale);
    }
    // The row now shown is the correction, which has no NOTE; one step back shows the sale's
    // notes.
    EXPECT_EQ(campo<CampoMemo>(f, "NOTE", f->Movimenti)->toPlainText(), QString());
    ASSERT_NO_FATAL_FAILURE(naviga("Precedente"));
    EXPECT_EQ(campo<CampoMemo>(f, "NOTE", f->Movimenti)->toPlainText(), "PAGATO IN CONTANTI");
    EXPECT_EQ(testo("NOTEBREVI", f->Movimenti), "VENDITA AL BANCO");
    for (const char* c : {"IMPONIBILE", "IMPOSTA", "TOTALE"})
        EXPECT_TRUE(campo(f, c, f->Movimenti)->isReadOnly()) << c;

    // The purchase's lines on "&Articoli", and the size of each.
    ASSERT_NO_FATAL_FAILURE(naviga("Precedente"));
    clicPagina(f->pagine(), f->paginaArticoli());
    // Each row reads article|size|quantity|total|notes; the notes are empty for all three purchase
    // lines.
    EXPECT_EQ(righeElenco(f->grigliaRighe()),
              (QStringList{"MAGLIA LANA|S|10,00|60,00|", "MAGLIA LANA|M|8,00|48,00|", "MAGLIA LANA|M|2,00|12,00|"}));
    const struct
    {
        const char* misura;
        const char* sigla;
        const char* codiceBarre;
        const char* quantita;
        const char* totale;
        const char* imposta;
    } righe[] = {
        {"S", "ML-S", "8001234567893", "10,00", "60,00", "10,00"},
        {"M", "ML-M", "8001234567909", "8,00", "48,00", "8,00"},
        {"M", "ML-M", "8001234567909", "2,00", "12,00", "2,00"},
    };
    for (const auto& r : righe) {
        SCOPED_TRACE(r.quantita);
        // On "&Articoli" the bar moves the lines. Each step may read ARTICOLI_DETT by key at most
        // once and must not read MOVIMENTI_MAG at all, because the movement stays put.
        if (&r != righe) {
            prima = lettureFinora(connessione());
            ASSERT_NO_FATAL_FAILURE(naviga("Successivo"));
            lette = differenza(prima, lettureFinora(connessione()));
            EXPECT_TRUE(nessunaScansione(lette)) << descrivi(lette).toStdString();
            EXPECT_LE(lette[QStringLiteral("ARTICOLI_DETT")].indicizzate, 1);
            EXPECT_EQ(lette.count(QStringLiteral("MOVIMENTI_MAG")), 0u) << "the movement stays";
        }
        EXPECT_EQ(f->Movimenti->valore("CODICE").toInt(), acquisto) << "the bar moves the lines";
        EXPECT_EQ(testo("DES_ARTICOLO", f->Righe), "MAGLIA LANA");
        EXPECT_EQ(testo("DES_MISURA", f->Righe), r.misura);
        EXPECT_EQ(testo("SIGLA", f->Misura), r.sigla);
        EXPECT_EQ(testo("CATEGORIA", f->Misura), "MAGLIERIA");
        EXPECT_EQ(testo("CODICEBARRE", f->Misura), r.codiceBarre);
        EXPECT_TRUE(spunta(f->Misura));
        EXPECT_EQ(testo("QUANTITA", f->Righe), r.quantita);
        EXPECT_EQ(testo("PREZZO", f->Righe), "5,00");
        EXPECT_EQ(testo("TOTALE", f->Righe), r.totale);
        EXPECT_EQ(testo("IMPOSTA", f->Righe), r.imposta);
        EXPECT_EQ(testo("ALIQUOTAIVA", f->Righe), "20");
    }
    for (const char* c : {"TOTALE", "IMPONIBILE", "IMPOSTA"})
        EXPECT_TRUE(campo(f, c, f->Righe)->isReadOnly()) << c;

    // The correction has no lines: an empty list and empty fields, the count 0.
    ASSERT_TRUE(f->Movimenti->posiziona("CODICE", 102));
    EXPECT_EQ(f->grigliaRighe()->model()->rowCount(), 0);
    // The count is shown only after its action runs; with no lines it reads "0".
    f->azioneConta()->trigger();
    EXPECT_EQ(f->etichettaConteggio()->text(), "0");
    for (const char* c : {"DES_ARTICOLO", "QUANTITA"})
        EXPECT_EQ(testo(c, f->Righe), QString()) << c;
    for (const char* c : {"SIGLA", "CATEGORIA"})
        EXPECT_EQ(testo(c, f->Misura), QString()) << c;
}

// The customer's and the supplier's names are bold blue and bold red in every data row as designed; after the clerk
// moves columns, and again when the saved layout is read at the next opening, the style stays with the third and
// fourth columns shown. The titles stay plain.
TEST_F(MovimentiMagazzino, TheThirdAndFourthColumnsShownAreBoldBlueAndRedWhereverColumnsAreMoved)
{
    // The columns as the clerk sees them, left to right, each with the style of its data cells in every row.
    const auto colonneViste = [&] {
        // Walks the header's visual order, maps each position to its logical column and skips
        // hidden ones. Each column gives one entry with the distinct styles of all its rows:
        // "Cliente=grassetto blu" when every row is bold blue, and values separated by commas when
        // rows differ.
        QStringList out;
        QHeaderView* h = f->griglia()->horizontalHeader();
        const QAbstractItemModel* modello = f->griglia()->model();
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            if (h->isSectionHidden(c))
                continue;
            QStringList stili;
            for (int r = 0; r < modello->rowCount(); ++r) {
                const QModelIndex i = modello->index(r, c);
                const QVariant font = i.data(Qt::FontRole);
                const QVariant colore = i.data(Qt::ForegroundRole);
                const bool grassetto = font.isValid() && font.value<QFont>().bold();
                // Cells with no foreground color are reported as "normale".
                const QColor testo = colore.isValid() ? colore.value<QBrush>().color() : QColor();
                stili << (grassetto ? QStringLiteral("grassetto ") : QString()) +
                             (testo == Qt::blue  ? QStringLiteral("blu")
                              : testo == Qt::red ? QStringLiteral("rosso")
                              : testo.isValid()  ? testo.name()
                                                 : QStringLiteral("normale"));
            }
            stili.removeDuplicates();
            out << modello->headerData(c, Qt::Horizontal).toString() + u'=' + stili.join(u',');
            const QVariant titolo = modello->headerData(c, Qt::Horizontal, Qt::FontRole);
            EXPECT_FALSE(titolo.isValid() && titolo.value<QFont>().bold()) << "title " << c;
        }
        return out;
    };
    ASSERT_NO_FATAL_FAILURE(apri());
    // The three 2004 movements; the style check needs rows to have anything to report.
    ASSERT_EQ(f->griglia()->model()->rowCount(), 3);
    EXPECT_EQ(colonneViste(), (QStringList{"Data=normale", "N°=normale", "Cliente=grassetto blu",
                                           "Fornitore=grassetto rosso", "Totale=normale", "Note=normale"}));

    // The clerk drags "Totale" to the front and "Cliente" to the end.
    QHeaderView* h = f->griglia()->horizontalHeader();
    // Totale moves to the front: Totale, Data, N°, Cliente, Fornitore, Note. Cliente then sits at
    // visual 3 and goes to 5: Totale, Data, N°, Fornitore, Note, Cliente. The style follows the
    // position, so N° turns bold blue, Fornitore stays bold red and Cliente becomes plain.
    h->moveSection(h->visualIndex(4), 0);
    h->moveSection(h->visualIndex(2), 5);
    const QStringList spostate = {"Totale=normale", "Data=normale",   "N°=grassetto blu", "Fornitore=grassetto rosso",
                                  "Note=normale",   "Cliente=normale"};
    EXPECT_EQ(colonneViste(), spostate);

    // Closing the window writes the layout file read below.
    ASSERT_TRUE(chiudi(f));
    QFile file(percorso("MovMagMis.grd"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One line per column, with the column name before '='; the file's line order must match the
    // moved visual order.
    const QStringList righe = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QStringList colonne;
    for (const QString& r : righe)
        colonne << r.section(u'=', 0, 0).trimmed();
    EXPECT_EQ(colonne, (QStringList{"TOTALE", "DATA", "CODICE", "DES_FORNITORE", "NOTEBREVI", "DES_CLIENTE"}));

    // Reopening reads the saved layout, so the moved order and its styles must come back
    // unchanged.
    ASSERT_NO_FATAL_FAILURE(apri());
    EXPECT_EQ(colonneViste(), spostate) << "the layout read again at the next opening";
}

// As main() runs the program: keys where the window leaves the focus, real boxes. Nothing typed or pressed writes;
// F8 and Enter search the movements on "&Dettagli" and their lines on "&Articoli", where the bars and the count are
// the lines'; "DATI FILTRATI" follows the dataset last searched.
TEST_F(MovimentiMagazzino, AsMainRunsItTheWindowOnlyBrowsesAndSearchesEachPagesDataset)
{
    comeMain([&] {
        ASSERT_NO_FATAL_FAILURE(apri());
        // Opened as `main()` opens it, the window's subwindow is not maximized.
        EXPECT_FALSE(f->parentWidget()->isMaximized());
        const QString prima = archivio();
        // On each page every edit key from F2 to F6, with and without Shift, must leave the
        // movements browsing. The lines are active only on "&Articoli"; elsewhere they stay
        // inactive.
        for (QWidget* pagina : {f->paginaElenco(), f->paginaDettagli(), f->paginaArticoli()}) {
            SCOPED_TRACE(f->pagine()->tabText(f->pagine()->indexOf(pagina)).toStdString());
            clicPagina(f->pagine(), pagina);
            if (pagina == f->paginaElenco())
                clicElenco(f->griglia());
            ASSERT_TRUE(fuocoIn(f)) << "the window has no focus: keys lost";
            for (const int k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6}) {
                tasto(k);
                tasto(k, Qt::ShiftModifier);
                EXPECT_EQ(f->Movimenti->stato(), Dataset::Stato::Consultazione) << k;
                EXPECT_EQ(f->Righe->stato(),
                          pagina == f->paginaArticoli() ? Dataset::Stato::Consultazione : Dataset::Stato::Inattivo)
                    << k;
            }
            // Edit, new and delete stay disabled for both datasets, so no page offers a way to
            // write.
            for (AzioniDataset* azioni : {f->azioni(), f->azioniRighe()})
                for (QAction* a : {azioni->edita(), azioni->nuovo(), azioni->elimina()})
                    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        }
        EXPECT_EQ(archivio(), prima) << "nothing written";
        // No message box may have appeared; their texts are printed if any did.
        EXPECT_TRUE(box().visti().isEmpty()) << box().testi().join('|').toStdString();

        // Enter goes to the next field while browsing.
        clicPagina(f->pagine(), f->paginaDettagli());
        CampoTesto* nominativo = campo(f, "DES_CLIENTE");
        raggiungi(nominativo);
        // While browsing, Enter moves the focus to another field of the same group instead of
        // starting an edit.
        tasto(Qt::Key_Return);
        // The next field of "Dati Cliente" (which kinds of control take the focus depends on the platform).
        QWidget* fuoco = QApplication::focusWidget();
        EXPECT_NE(fuoco, nominativo);
        EXPECT_TRUE(fuoco && nominativo->parentWidget()->isAncestorOf(fuoco));
        EXPECT_EQ(f->Movimenti->stato(), Dataset::Stato::Consultazione);

        // The lines of the purchase (three), searched on their page: the count is theirs.
        const auto conta = [&] {
            f->azioneConta()->trigger();
            return f->etichettaConteggio()->text();
        };
        // F8 on "&Articoli" puts only the lines in search with the focus on the article. The size
        // box is cleared and the size typed, and Enter applies it; an empty size removes the
        // criterion.
        const auto cercaRighe = [&](const QString& misura) {
            tasto(Qt::Key_F8);
            ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Ricerca);
            EXPECT_EQ(f->Movimenti->stato(), Dataset::Stato::Consultazione);
            EXPECT_EQ(f->pagine()->currentWidget(), f->paginaArticoli());
            EXPECT_EQ(QApplication::focusWidget(), campo(f, "DES_ARTICOLO"));
            svuota(campo(f, "DES_MISURA"));
            scrivi(misura);
            tasto(Qt::Key_Return);
            ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione);
        };
        // F8 on the movements brings "&Dettagli" forward with the focus on the customer's name; an
        // empty name brings all movements back.
        const auto cercaMovimenti = [&](const QString& nome) {
            tasto(Qt::Key_F8);
            ASSERT_EQ(f->Movimenti->stato(), Dataset::Stato::Ricerca);
            EXPECT_EQ(f->pagine()->currentWidget(), f->paginaDettagli());
            EXPECT_EQ(QApplication::focusWidget(), nominativo);
            svuota(nominativo);
            scrivi(nome);
            tasto(Qt::Key_Return);
            ASSERT_EQ(f->Movimenti->stato(), Dataset::Stato::Consultazione) << box().testi().join('|').toStdString();
        };
        clicPagina(f->pagine(), f->paginaArticoli());
        // On "&Articoli" the update bar acts on the lines, so the count below counts lines.
        EXPECT_EQ(f->barraAggiornamento()->azioni(), f->azioniRighe());
        EXPECT_EQ(conta(), "3") << "the purchase's lines, not the movements";
        EXPECT_EQ(f->grigliaRighe()->model()->rowCount(), 3);
        // Two of the purchase's three lines are of size M, so the count drops from 3 to 2 and the
        // filter label appears.
        ASSERT_NO_FATAL_FAILURE(cercaRighe("M"));
        EXPECT_EQ(colonnaElenco(f->grigliaRighe(), 1), (QStringList{"M", "M"}));
        EXPECT_EQ(conta(), "2");
        EXPECT_TRUE(filtroVisibile()) << "the lines are filtered";
        ASSERT_NO_FATAL_FAILURE(cercaRighe(""));
        EXPECT_EQ(conta(), "3");
        EXPECT_FALSE(filtroVisibile());

        // The movements searched from the list: "&Dettagli" comes forward, the customer's name takes the criterion.
        clicPagina(f->pagine(), f->paginaElenco());
        EXPECT_EQ(f->barraAggiornamento()->azioni(), f->azioni());
        clicElenco(f->griglia());
        // Only sale 101 has a customer name matching "rossi".
        ASSERT_NO_FATAL_FAILURE(cercaMovimenti("rossi"));
        EXPECT_EQ(numeriInElenco(), QStringList{"101"});
        EXPECT_TRUE(filtroVisibile());
        EXPECT_EQ(conta(), "1");

        // Showing the lines is no search of theirs: "DATI FILTRATI" stays with the movements until the lines are
        // searched, and goes back to the movements when they are searched again.
        clicPagina(f->pagine(), f->paginaArticoli());
        EXPECT_TRUE(filtroVisibile()) << "the movements are still filtered";
        // Sale 101 has two lines; searching for size S leaves one.
        EXPECT_EQ(conta(), "2") << "Rossi's lines";
        ASSERT_NO_FATAL_FAILURE(cercaRighe("S"));
        EXPECT_EQ(conta(), "1");
        EXPECT_TRUE(filtroVisibile());
        clicPagina(f->pagine(), f->paginaDettagli());
        // An empty name clears the movements' criterion; since the movements were searched last,
        // the label hides even though the lines keep their size criterion.
        ASSERT_NO_FATAL_FAILURE(cercaMovimenti(""));
        EXPECT_FALSE(filtroVisibile()) << "the movements, searched last, are whole";
        clicPagina(f->pagine(), f->paginaArticoli());
        EXPECT_FALSE(filtroVisibile());
        EXPECT_TRUE(f->Righe->filtrato()) << "the size criterion stays on the lines";
        clicPagina(f->pagine(), f->paginaElenco());
        // All three 2004 movements are back in the list.
        EXPECT_EQ(numeriInElenco().size(), 3);

        // The same archive text as before the test: no key, search or count wrote anything.
        EXPECT_EQ(archivio(), prima);
        EXPECT_TRUE(chiudi(f)) << "a browser always closes";
        EXPECT_TRUE(box().visti().isEmpty()) << box().testi().join('|').toStdString();
    });
}

} // namespace
