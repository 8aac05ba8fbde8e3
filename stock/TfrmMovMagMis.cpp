/*
 * Builds a browse-only window for stock movements. A main dataset of movements follows the
 * session's current year, and a lines dataset follows the current movement. Three one-row datasets
 * (customer, supplier and size) are each read again by key when their master moves. The
 * constructor sets up every dataset's ordering, search, capitals and labels first, then builds the
 * list, the details page, the articles page and the number field in the bar, all of which bind to
 * those datasets. Data flows from the year list to the movements, then to their lines, then to
 * each line's size; the customer and supplier follow the movement.
 */
#include "TfrmMovMagMis.h"

#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "CampoMemo.h"
#include "CampoSN.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "GrigliaDati.h"
#include "ModuloCampi.h"
#include "Sessione.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The movements' own columns, every one offered for ordering and searching; FLAG_CHI too, though no field shows it.
// The extended notes are searched on but cannot order a list.
const QStringList ColonneMovimento = {
    "ANNO",        "DATA",         "CODICE",        "C_CAUSALE",       "DES_CAUSALE",
    "FLAG_CARICO", "FLAG_SCARICO", "TIPODOCUMENTO", "NUMERODOCUMENTO", "DATADOCUMENTO",
    "C_CLIENTE",   "DES_CLIENTE",  "C_FORNITORE",   "DES_FORNITORE",   "IMPONIBILE",
    "IMPOSTA",     "TOTALE",       "NOTEBREVI",     "FLAG_CHI"};

// The lines' columns offered for searching; ordering uses a shorter list set in the constructor.
const QStringList ColonneRiga = {"ANNO",        "DATA",         "C_MOVIMENTO", "CODICE",     "C_CAUSALE",
                                 "FLAG_CARICO", "FLAG_SCARICO", "C_ARTICOLO",  "C_MISURA",   "DES_ARTICOLO",
                                 "DES_MISURA",  "QUANTITA",     "PREZZO",      "IMPONIBILE", "ALIQUOTAIVA",
                                 "IMPOSTA",     "TOTALE",       "NOTEBREVI",   "FLAG_CHI"};

// Sets each column's caption: column names are read as Latin-1 and captions as UTF-8, so captions
// may carry characters such as "°" and "à".
void etichette(Dataset* d, const QList<QPair<const char*, const char*>>& voci)
{
    for (const auto& [colonna, testo] : voci)
        d->impostaEtichetta(QString::fromLatin1(colonna), QString::fromUtf8(testo));
}

} // namespace

// Every dataset is created and linked before any crea* call, because the fields and grids built
// there bind to Movimenti, Righe, Clienti, Fornitori and Misura.
TfrmMovMagMis::TfrmMovMagMis(QWidget* parent)
    : FinestraElencoDettagli(QStringLiteral("Movimentazione Articoli Magazzino"), aiutoBreve(), parent)
{
    // Movements are written by purchases, sales, loads and invoices: here they are only browsed and searched, so
    // the statements are not declared FOR UPDATE and no row can be edited, inserted or deleted.
    Movimenti = creaPrincipale(QStringLiteral("SELECT * FROM MOVIMENTI_MAG"), {"ANNO", "DATA", "CODICE"});
    Movimenti->impostaOrdinabili(ColonneMovimento);
    Movimenti->impostaRicercabili(ColonneMovimento + QStringList{"NOTE"});
    // The customer, supplier, reason and short-note texts are set as capitals; codes and amounts
    // are left as they are.
    Movimenti->impostaMaiuscole({"DES_CLIENTE", "DES_FORNITORE", "DES_CAUSALE", "NOTEBREVI"});
    etichette(Movimenti, {{"DATA", "Data"},
                          {"CODICE", "N° Movimento"},
                          {"DES_CLIENTE", "Nominativo"},
                          {"DES_FORNITORE", "Rag.Sociale"},
                          {"IMPONIBILE", "Imponibile"},
                          {"IMPOSTA", "Imposta"},
                          {"TOTALE", "Totale"},
                          {"NOTEBREVI", "Note brevi"},
                          {"NOTE", "Note estese"}});
    // The movements of the working year: the current row of the session's year list.
    if (Sessione* s = Sessione::corrente())
        Movimenti->legaMaster(&s->Anni(), {{"ANNO", "ANNO"}});
    // The list opens sorted by date.
    Movimenti->ordina("DATA");

    // Builds a dependent dataset owned by the window, with its statement and key columns, and
    // registers it through aggiungiDataset with false, unlike the main dataset made by
    // creaPrincipale.
    const auto perPagina = [this](const QString& sql, const QStringList& chiavi) {
        auto* d = new Dataset(this);
        d->impostaSql(sql);
        d->impostaChiavi(chiavi);
        return aggiungiDataset(d, false);
    };

    Righe =
        perPagina(QStringLiteral("SELECT * FROM MOVIMENTI_MAG_DETTAGLI"), {"ANNO", "DATA", "C_MOVIMENTO", "CODICE"});
    // Lines follow the movement's full key: year, date, and the movement's CODICE matched to the
    // line's C_MOVIMENTO. The line's own CODICE is the last part of the line's key.
    Righe->legaMaster(Movimenti, {{"ANNO", "ANNO"}, {"DATA", "DATA"}, {"C_MOVIMENTO", "CODICE"}});
    // A movement's few lines are ordered by the columns of their list (sorted once read through the key of their
    // movement), never through an index of the whole ledger.
    Righe->impostaOrdinabili({"CODICE", "DES_ARTICOLO", "DES_MISURA", "QUANTITA", "TOTALE", "NOTEBREVI"});
    Righe->impostaRicercabili(ColonneRiga);
    Righe->impostaMaiuscole({"DES_ARTICOLO", "DES_MISURA", "NOTEBREVI"});
    etichette(Righe, {{"DES_ARTICOLO", "Descrizione"},
                      {"DES_MISURA", "Misura"},
                      {"NOTEBREVI", "Note"},
                      {"QUANTITA", "Quantità"},
                      {"PREZZO", "Prezzo unitario"},
                      {"TOTALE", "Totale"},
                      {"IMPONIBILE", "Imponibile"},
                      {"ALIQUOTAIVA", "% IVA"},
                      {"IMPOSTA", "Imposta"}});
    // Within a movement, lines open in order of their own code.
    Righe->ordina("CODICE");

    // The customer, the supplier and the size: each one row read by its key as the movement or the line moves.
    Clienti = perPagina(QStringLiteral("SELECT * FROM CLIENTI"), {"CODICE"});
    // The customer's CODICE is matched to the movement's C_CLIENTE; the supplier below works the
    // same way through C_FORNITORE.
    Clienti->legaMaster(Movimenti, {{"CODICE", "C_CLIENTE"}});
    Fornitori = perPagina(QStringLiteral("SELECT * FROM FORNITORI"), {"CODICE"});
    Fornitori->legaMaster(Movimenti, {{"CODICE", "C_FORNITORE"}});
    // The size row brings its category's description through a subquery, so CATEGORIA can be shown
    // without another dataset. The size's key has two parts: the article and the size code.
    Misura = perPagina(QStringLiteral("SELECT A.*, "
                                      "(SELECT C.DESCRIZIONE FROM CATEGORIE C WHERE"
                                      " C.CODICE = A.C_CATEGORIA) AS CATEGORIA "
                                      "FROM ARTICOLI_MISURE A"),
                       {"C_ARTICOLO", "C_ARTICOLO_DETT"});
    // The line's C_MISURA meets the size's C_ARTICOLO_DETT, and the article code must match too.
    Misura->legaMaster(Righe, {{"C_ARTICOLO", "C_ARTICOLO"}, {"C_ARTICOLO_DETT", "C_MISURA"}});
    // Customer and supplier get the same captions because their boxes show the same three columns.
    for (Dataset* d : {Clienti, Fornitori})
        etichette(d, {{"ATTIVO", "Attivo?"}, {"NOTEBREVI", "Note brevi"}, {"TELEFONO1", "Tel. 1"}});
    etichette(Misura,
              {{"SIGLA", "Sigla"}, {"CATEGORIA", "Categoria"}, {"CODICEBARRE", "Codice Barre"}, {"ATTIVO", "Attivo?"}});

    // The pages are built only now, after every dataset exists and is linked.
    creaElenco();
    creaDettagli();
    creaArticoli();
    creaNumeroMovimento();

    // The bar runs or drops a search and reads the list again; there are no printouts here.
    barraAggiornamento()->impostaPulsanti(BarraAggiornamento::ConfermaAnnullaRileggi);
    btnStampa()->hide();
    impostaFiltroDaUltimoCambiato(true);
    impostaInvioTraCampi(true);
}

void TfrmMovMagMis::creaElenco()
{
    GrigliaDati* elenco = creaGriglia({{"DATA", QStringLiteral("Data"), 0},
                                       {"CODICE", QStringLiteral("N°"), 60},
                                       {"DES_CLIENTE", QStringLiteral("Cliente"), 92},
                                       {"DES_FORNITORE", QStringLiteral("Fornitore"), 93},
                                       {"TOTALE", QStringLiteral("Totale"), 65},
                                       {"NOTEBREVI", QStringLiteral("Note"), 143}});
    // NOTEBREVI is the list's elastic column.
    elenco->impostaColonnaElastica("NOTEBREVI");
    // The third and fourth columns the user sees (customer and supplier as designed) stand out, wherever the columns
    // were moved to.
    elenco->impostaStilePerPosizione([](int posizione) {
        ModelloDataset::StileCella stile;
        // Positions count from zero, so 2 and 3 are the third and fourth columns shown. Both are
        // bold, the third is blue and the fourth is red; every other position gets a default
        // StileCella.
        stile.grassetto = posizione == 2 || posizione == 3;
        if (posizione == 2)
            stile.testo = QColor(Qt::blue);
        else if (posizione == 3)
            stile.testo = QColor(Qt::red);
        return stile;
    });
    // The list is registered with the saved layout file MovMagMis.grd.
    aggiungiGrigliaSalvata(elenco, QStringLiteral("MovMagMis.grd"));
}

void TfrmMovMagMis::creaDettagli()
{
    QWidget* pagina = paginaDettagli();
    // The customer and the supplier are tied to the details page, just as the articles page ties
    // the lines and the size.
    leggiSoloInPagina(Clienti, pagina);
    leggiSoloInPagina(Fornitori, pagina);
    auto* griglia = new QGridLayout(pagina);
    griglia->setContentsMargins(10, 10, 10, 10);
    griglia->setHorizontalSpacing(12);
    griglia->setVerticalSpacing(8);

    QGroupBox* cliente = new QGroupBox(QStringLiteral("Dati Cliente"), pagina);
    // The first field is the movement's own DES_CLIENTE. After su(Clienti), the fields that follow
    // come from the customer record.
    ModuloCampi c(cliente, Movimenti);
    // Kept for the focus connection at the end of this method.
    CampoTesto* nominativo = c.testo(0, 0, "DES_CLIENTE", 0, 2);
    c.su(Clienti);
    c.sn(1, 0, "ATTIVO");
    c.testo(1, 1, "TELEFONO1", 180);
    c.testo(2, 0, "NOTEBREVI", 0, 2);
    c.allunga(0, 2);
    c.allunga(1, 1);
    griglia->addWidget(cliente, 0, 0);

    QGroupBox* movimento = new QGroupBox(QStringLiteral("Dati Movimento"), pagina);
    ModuloCampi m(movimento, Movimenti);
    m.testo(0, 0, "DATA", 110);
    QList<CampoTesto*> importi;
    int riga = 1;
    // The amounts take rows 1 to 3 below the date. riga ends at 4, the row that takes the spare
    // height and keeps them at the top.
    for (const char* colonna : {"IMPONIBILE", "IMPOSTA", "TOTALE"})
        importi << m.testo(riga++, 0, QString::fromLatin1(colonna), 140);
    // The three amounts are offered only while searching.
    soloInRicerca(Movimenti, importi);
    m.griglia()->setRowStretch(riga, 1);
    // The movement box spans rows 0 and 1, beside both the customer box and the supplier box.
    griglia->addWidget(movimento, 0, 1, 2, 1);

    QGroupBox* fornitore = new QGroupBox(QStringLiteral("Dati Fornitore"), pagina);
    // Same pattern as the customer box: the movement's DES_FORNITORE first, then the supplier
    // record's own columns.
    ModuloCampi f(fornitore, Movimenti);
    f.testo(0, 0, "DES_FORNITORE", 0, 2);
    f.su(Fornitori);
    f.sn(1, 0, "ATTIVO");
    f.testo(1, 1, "TELEFONO1", 180);
    f.testo(2, 0, "NOTEBREVI", 0, 2);
    f.allunga(0, 2);
    f.allunga(1, 1);
    griglia->addWidget(fornitore, 1, 0);

    auto* note = new QWidget(pagina);
    ModuloCampi n(note, Movimenti, 0);
    n.testo(0, 0, "NOTEBREVI");
    n.memo(1, 0, "NOTE");
    // The notes span both columns in row 2, which takes the page's spare height. Column 0 gets
    // three times the spare width of column 1.
    griglia->addWidget(note, 2, 0, 1, 2);
    griglia->setColumnStretch(0, 3);
    griglia->setColumnStretch(1, 1);
    griglia->setRowStretch(2, 1);

    // When a search starts, the cursor goes to the customer's name.
    connect(azioni(), &AzioniDataset::ricercaIniziata, nominativo, [nominativo] { nominativo->setFocus(); });
}

void TfrmMovMagMis::creaArticoli()
{
    m_articoli = aggiungiPagina(QStringLiteral("&Articoli"));
    leggiSoloInPagina(Righe, m_articoli);
    leggiSoloInPagina(Misura, m_articoli);
    // On this page the bars, the count, Enter and the keys act on the lines of the current movement.
    m_azioniRighe = datasetPerPagina(m_articoli, Righe);

    auto* corpo = new QVBoxLayout(m_articoli);
    corpo->setContentsMargins(6, 6, 6, 6);
    corpo->setSpacing(6);

    QGroupBox* articolo = new QGroupBox(QStringLiteral("Dati Articolo"), m_articoli);
    // The description, size and note fields belong to the line. After su(Misura), the right-hand
    // column shows the size record's own columns.
    ModuloCampi a(articolo, Righe);
    CampoTesto* descrizione = a.testo(0, 0, "DES_ARTICOLO", 0, 2);
    a.testo(1, 0, "DES_MISURA", 0, 2);
    a.testo(2, 0, "NOTEBREVI", 0, 2);
    a.su(Misura);
    a.testo(0, 2, "SIGLA", 160);
    a.testo(1, 2, "CATEGORIA");
    a.testo(2, 2, "CODICEBARRE", 160);
    a.sn(3, 2, "ATTIVO");
    a.allunga(0, 2);
    a.allunga(1, 1);
    a.allunga(2, 2);
    corpo->addWidget(articolo);

    auto* valori = new QWidget(m_articoli);
    ModuloCampi v(valori, Righe, 0);
    v.testo(0, 0, "QUANTITA", 120);
    v.testo(0, 1, "PREZZO", 140);
    CampoTesto* totale = v.testo(0, 2, "TOTALE", 140);
    CampoTesto* imponibile = v.testo(1, 0, "IMPONIBILE", 140);
    v.testo(1, 1, "ALIQUOTAIVA", 80);
    CampoTesto* imposta = v.testo(1, 2, "IMPOSTA", 140);
    // Only the derived amounts are restricted to searching; quantity, price and VAT rate are not.
    soloInRicerca(Righe, {totale, imponibile, imposta});
    for (int coppia = 0; coppia < 3; ++coppia)
        v.allunga(coppia, 1);
    corpo->addWidget(valori);

    // The lines grid is built here on Righe, not through creaGriglia, and belongs to the articles
    // page.
    m_grigliaRighe = new GrigliaDati(Righe,
                                     {{"DES_ARTICOLO", QStringLiteral("Articolo"), 119},
                                      {"DES_MISURA", QStringLiteral("Misura"), 117},
                                      {"QUANTITA", QStringLiteral("Quantità"), 65},
                                      {"TOTALE", QStringLiteral("Totale"), 65},
                                      {"NOTEBREVI", QStringLiteral("Note"), 100}},
                                     m_articoli);
    // The object name lets the grid be found by name.
    m_grigliaRighe->setObjectName(QStringLiteral("grigliaRighe"));
    // Stretch 1 gives the grid all the height the two boxes above leave free.
    corpo->addWidget(m_grigliaRighe, 1);

    // When a search on the lines starts, the cursor goes to the article description.
    connect(m_azioniRighe, &AzioniDataset::ricercaIniziata, descrizione, [descrizione] { descrizione->setFocus(); });
}

void TfrmMovMagMis::creaNumeroMovimento()
{
    // The movement number sits in the bar, bound to Movimenti.CODICE.
    m_numero = campoInBarra(QStringLiteral("N° Movimento"), Movimenti, QStringLiteral("CODICE"), 90);
}
