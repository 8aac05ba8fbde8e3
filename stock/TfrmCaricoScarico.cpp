/*
 * Lets the user edit the working year's stock movements, each with a reason, an optional customer
 * or supplier and document details, together with the movement's lines of article sizes. Movimenti
 * is the master dataset and follows the session's year. Righe follows the current movement by
 * year, date and code. Clienti, Fornitori and Misura each hold the single row that matches the
 * current key, while the Elenco datasets and Causali feed the drop-downs. Changing a movement or
 * any of its lines first has to pass movimentoModificabile, and confirming has to pass
 * controllaMovimento or controllaRiga. A line's amounts are computed here from quantity, price and
 * VAT, while the movement's totals are read back from the database after each line is saved.
 */
#include "TfrmCaricoScarico.h"

#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "BarraNavigazioneDati.h"
#include "BarraRicerca.h"
#include "CampoLookup.h"
#include "CampoMemo.h"
#include "CampoSN.h"
#include "CampoScelta.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "DbError.h"
#include "GrigliaDati.h"
#include "Messaggi.h"
#include "ModuloCampi.h"
#include "SelezioneArticoli.h"
#include "ServiziMagazzino.h"
#include "Sessione.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Columns the movement list can be sorted on; with NOTE added, the same list is what the search
// covers.
const QStringList ColonneMovimento = {
    "ANNO",        "DATA",         "CODICE",        "C_CAUSALE",       "DES_CAUSALE",
    "FLAG_CARICO", "FLAG_SCARICO", "TIPODOCUMENTO", "NUMERODOCUMENTO", "DATADOCUMENTO",
    "C_CLIENTE",   "DES_CLIENTE",  "C_FORNITORE",   "DES_FORNITORE",   "IMPONIBILE",
    "IMPOSTA",     "TOTALE",       "NOTEBREVI",     "FLAG_CHI"};

// Columns a line search covers; the columns the lines can be sorted on are a narrower list given
// where Righe is built.
const QStringList ColonneRiga = {"ANNO",        "DATA",         "C_MOVIMENTO", "CODICE",     "C_CAUSALE",
                                 "FLAG_CARICO", "FLAG_SCARICO", "C_ARTICOLO",  "C_MISURA",   "DES_ARTICOLO",
                                 "DES_MISURA",  "QUANTITA",     "PREZZO",      "IMPONIBILE", "ALIQUOTAIVA",
                                 "IMPOSTA",     "TOTALE",       "NOTEBREVI"};

// Shown by controllaRiga when either the article key or the size key of a line is null.
const QString SelezionareMisura = QStringLiteral("Selezionare un articolo e una misura");
// Shown by controllaMovimento when the movement has no reason code.
const QString SelezionareCausale = QStringLiteral("Selezionare una causale");

// Sets one caption per column. Column names are read as Latin-1 and captions as UTF-8, because
// captions such as "N° Movimento" and "Quantità" carry non-ASCII characters.
void etichette(Dataset* d, const QList<QPair<const char*, const char*>>& voci)
{
    for (const auto& [colonna, testo] : voci)
        d->impostaEtichetta(QString::fromLatin1(colonna), QString::fromUtf8(testo));
}

// True only while the dataset is being edited or inserted; the choice handlers use it to ignore
// drop-down signals that arrive while the dataset is only browsed.
bool aperta(const Dataset* d)
{
    return d->stato() == Dataset::Stato::Modifica || d->stato() == Dataset::Stato::Inserimento;
}

// A reason flag counts as set only when its trimmed text is exactly "+": " + " is set, while "1",
// "-" or an empty text are not.
bool piu(const db::Value& flag)
{
    return flag.toString().trimmed() == QStringLiteral("+");
}

// What a box holds, read as an amount; nothing when it cannot be read.
std::optional<Money> importo(const QString& testo)
{
    // A blank box counts as a default Money instead of nothing, so emptying the quantity still
    // recomputes the line rather than leaving the old amounts in place.
    return testo.trimmed().isEmpty() ? std::optional<Money>(Money()) : Money::parse(testo);
}

} // namespace

TfrmCaricoScarico::TfrmCaricoScarico(QWidget* parent)
    : FinestraElencoDettagli(QStringLiteral("Carico / Scarico Articoli"), aiutoBreve(), parent)
{
    // The movements' key is year, date and code, and the grid, the lines and the single-row
    // lookups all hang off the current row of this dataset.
    Movimenti = creaPrincipale(QStringLiteral("SELECT * FROM MOVIMENTI_MAG FOR UPDATE"), {"ANNO", "DATA", "CODICE"});
    // A new movement takes its CODICE from this generator; the same code is what the lines copy
    // into C_MOVIMENTO through the master link.
    Movimenti->impostaGeneratore("CODICE", "GEN_MOVIMENTI_MAG");
    Movimenti->impostaOrdinabili(ColonneMovimento);
    Movimenti->impostaRicercabili(ColonneMovimento + QStringList{"NOTE"});
    // The stored reason, customer and supplier names are kept in upper case.
    Movimenti->impostaMaiuscole({"DES_CAUSALE", "DES_CLIENTE", "DES_FORNITORE"});
    // Totals are the database's, from the lines.
    Movimenti->impostaCalcolateDalDatabase({"IMPONIBILE", "IMPOSTA", "TOTALE"});
    // The totals start at a default Money, so a new movement shows amounts before the database has
    // computed any.
    for (const char* c : {"IMPONIBILE", "IMPOSTA", "TOTALE"})
        Movimenti->impostaPredefinito(QString::fromLatin1(c), Money());
    etichette(Movimenti, {{"DATA", "Data"},
                          {"CODICE", "N° Movimento"},
                          {"DES_CAUSALE", "Causale"},
                          {"TIPODOCUMENTO", "Documento"},
                          {"NUMERODOCUMENTO", "N°"},
                          {"DATADOCUMENTO", "del"},
                          {"DES_CLIENTE", "Nominativo"},
                          {"DES_FORNITORE", "Rag.Sociale"},
                          {"IMPONIBILE", "Imponibile"},
                          {"IMPOSTA", "Imposta"},
                          {"TOTALE", "Totale"},
                          {"NOTEBREVI", "Note brevi"},
                          {"NOTE", "Note estese"}});
    // The movements are tied to the session's year only when a current session exists; without
    // one, no year link is set.
    if (Sessione* s = Sessione::corrente())
        Movimenti->legaMaster(&s->Anni(), {{"ANNO", "ANNO"}});
    Movimenti->ordina("DATA");

    // Builds a helper dataset owned by the window, sorted only when an order column is given. apri
    // decides whether aggiungiDataset opens it together with the window or leaves it to its box or
    // page.
    const auto elenco = [this](const QString& sql, const QStringList& chiavi, const QString& ordine, bool apri) {
        auto* d = new Dataset(this);
        d->impostaSql(sql);
        d->impostaChiavi(chiavi);
        if (!ordine.isEmpty())
            d->ordina(ordine);
        return aggiungiDataset(d, apri);
    };

    // Lines are keyed by the movement's three key columns plus their own generated CODICE, and
    // they follow the current movement through that link.
    Righe = new Dataset(this);
    Righe->impostaSql(QStringLiteral("SELECT * FROM MOVIMENTI_MAG_DETTAGLI FOR UPDATE"));
    Righe->impostaChiavi({"ANNO", "DATA", "C_MOVIMENTO", "CODICE"});
    Righe->impostaGeneratore("CODICE", "GEN_MOVIMENTI_MAG_DETTAGLI");
    Righe->legaMaster(Movimenti, {{"ANNO", "ANNO"}, {"DATA", "DATA"}, {"C_MOVIMENTO", "CODICE"}});
    Righe->impostaOrdinabili(
        {"CODICE", "DES_ARTICOLO", "DES_MISURA", "QUANTITA", "PREZZO", "IMPONIBILE", "IMPOSTA", "TOTALE"});
    Righe->impostaRicercabili(ColonneRiga);
    Righe->impostaMaiuscole({"DES_ARTICOLO", "DES_MISURA"});
    // A new line starts with quantity 1, default amounts and VAT 0, so ricalcolaValori always
    // finds values it can convert.
    Righe->impostaPredefinito("QUANTITA", 1);
    for (const char* c : {"PREZZO", "IMPONIBILE", "IMPOSTA", "TOTALE"})
        Righe->impostaPredefinito(QString::fromLatin1(c), Money());
    Righe->impostaPredefinito("ALIQUOTAIVA", 0);
    etichette(Righe, {{"DES_ARTICOLO", "Articolo"},
                      {"DES_MISURA", "Misura"},
                      {"NOTEBREVI", "Note"},
                      {"QUANTITA", "Quantità"},
                      {"PREZZO", "Prezzo unitario"},
                      {"IMPONIBILE", "Imponibile"},
                      {"ALIQUOTAIVA", "% IVA"},
                      {"IMPOSTA", "Imposta"},
                      {"TOTALE", "Totale"}});
    Righe->ordina("CODICE");

    // One row each, read by key as the movement or the line moves, and only while its page shows.
    Clienti = elenco(QStringLiteral("SELECT * FROM CLIENTI"), {"CODICE"}, {}, false);
    // Holds the customer row whose CODICE equals the movement's C_CLIENTE; Fornitori does the same
    // with C_FORNITORE.
    Clienti->legaMaster(Movimenti, {{"CODICE", "C_CLIENTE"}});
    Fornitori = elenco(QStringLiteral("SELECT * FROM FORNITORI"), {"CODICE"}, {}, false);
    Fornitori->legaMaster(Movimenti, {{"CODICE", "C_FORNITORE"}});
    // Sizes are read together with their category's description through a subquery, so CATEGORIA
    // can be shown and listed beside each size.
    const QString misure = QStringLiteral("SELECT A.*, "
                                          "(SELECT C.DESCRIZIONE FROM CATEGORIE C WHERE"
                                          " C.CODICE = A.C_CATEGORIA) AS CATEGORIA "
                                          "FROM ARTICOLI_MISURE A");
    // Holds the size row matching the current line's article and size, for the read-only fields of
    // the Articoli page.
    Misura = elenco(misure, {"C_ARTICOLO", "C_ARTICOLO_DETT"}, {}, false);
    Misura->legaMaster(Righe, {{"C_ARTICOLO", "C_ARTICOLO"}, {"C_ARTICOLO_DETT", "C_MISURA"}});
    for (Dataset* d : {Clienti, Fornitori})
        etichette(d, {{"ATTIVO", "Attivo?"}, {"NOTEBREVI", "Note brevi"}, {"TELEFONO1", "Tel. 1"}});
    etichette(Misura, {{"SIGLA", "Sigla"}, {"CATEGORIA", "Categoria"}, {"CODICEBARRE", "Codice Barre"}});

    // The drop-downs: customers, suppliers and sizes are big tables, read by key and searched on their names'
    // index as typed (so they are opened by their boxes, not with the window); the reasons are a few rows.
    ElencoClienti = elenco(QStringLiteral("SELECT * FROM CLIENTI"), {"CODICE"}, "NOMINATIVO", false);
    ElencoClienti->impostaMaiuscole({"NOMINATIVO"});
    ElencoFornitori = elenco(QStringLiteral("SELECT * FROM FORNITORI"), {"CODICE"}, "RAGIONESOCIALE", false);
    ElencoFornitori->impostaMaiuscole({"RAGIONESOCIALE"});
    // Causali is the only list opened with the window, because causaleScelta has to position on it
    // by code whenever a reason is chosen.
    Causali = elenco(QStringLiteral("SELECT * FROM CAUSALI_MAGAZZINO"), {"CODICE"}, "DESCRIZIONE", true);
    ElencoMisure = elenco(misure, {"C_ARTICOLO", "C_ARTICOLO_DETT"}, "DESCRIZIONE_MISURA", false);
    ElencoMisure->impostaMaiuscole({"DESCRIZIONE_MISURA"});

    // These builders use the datasets created above, and creaArticoli creates m_azioniRighe, which
    // the line checks below rely on, so these calls must come first.
    creaElenco();
    creaDettagli();
    creaArticoli();
    creaNumeroMovimento();
    btnStampa()->hide();
    impostaInvioTraCampi(true);

    // Editing or deleting a movement, and inserting, editing or deleting any of its lines, are all
    // refused unless movimentoModificabile allows them.
    azioni()->impostaControlloPrimaDi(Dataset::Operazione::Modifica, [this] { return movimentoModificabile(); });
    azioni()->impostaControlloPrimaDi(Dataset::Operazione::Cancellazione, [this] { return movimentoModificabile(); });
    for (auto o : {Dataset::Operazione::Modifica, Dataset::Operazione::Inserimento, Dataset::Operazione::Cancellazione})
        m_azioniRighe->impostaControlloPrimaDi(o, [this] { return movimentoModificabile(); });
    // Confirming a movement or a line must first pass its own check; when a check returns false,
    // the confirmation does not go ahead.
    azioni()->impostaControlloPrimaDiConfermare([this] { return controllaMovimento(); });
    m_azioniRighe->impostaControlloPrimaDiConfermare([this] { return controllaRiga(); });

    // A new movement is dated today; the date is part of its key and of its lines' key.
    connect(Movimenti, &Dataset::nuovaRiga, this, [this] { Movimenti->impostaValore("DATA", QDate::currentDate()); });
    connect(Movimenti, &Dataset::statoCambiato, this, &TfrmCaricoScarico::statoMovimento);
    connect(Righe, &Dataset::statoCambiato, this, &TfrmCaricoScarico::statoRiga);
    connect(Righe, &Dataset::nuovaRiga, this, &TfrmCaricoScarico::nuovaRiga);
    // The totals the database kept from the saved line: the movement read again by its key, the list left alone.
    connect(Righe, &Dataset::dopoConferma, this, [this] {
        try {
            // Rereading only the current row brings in the totals without reloading the list; a
            // database error is shown and the slot simply returns.
            Movimenti->rileggiCorrente();
        } catch (const db::DbError& e) {
            AzioniDataset::mostraErrore(this, e, false);
        }
    });
    // Switching page recomputes which tabs are enabled.
    connect(pagine(), &QTabWidget::currentChanged, this, &TfrmCaricoScarico::aggiornaPagine);
    // Called once here, so the visible fields and enabled tabs match the datasets' state before
    // any change signal arrives.
    statoMovimento(Movimenti->stato());
    statoRiga(Righe->stato());
}

void TfrmCaricoScarico::creaElenco()
{
    GrigliaDati* g = creaGriglia({{"DATA", QStringLiteral("Data"), 0},
                                  {"CODICE", QStringLiteral("N°"), 60},
                                  {"DES_CAUSALE", QStringLiteral("Causale"), 100},
                                  {"TOTALE", QStringLiteral("Totale"), 65},
                                  {"NOTEBREVI", QStringLiteral("Note"), 126}});
    // The reason column absorbs any spare width of the grid.
    g->impostaColonnaElastica("DES_CAUSALE");
    // The grid is registered under this file name with aggiungiGrigliaSalvata.
    aggiungiGrigliaSalvata(g, QStringLiteral("CaricoScarico.grd"));
}

void TfrmCaricoScarico::creaDettagli()
{
    QWidget* pagina = paginaDettagli();
    // The customer and supplier rows are read only while the details page shows.
    leggiSoloInPagina(Clienti, pagina);
    leggiSoloInPagina(Fornitori, pagina);
    auto* griglia = new QGridLayout(pagina);
    griglia->setContentsMargins(10, 10, 10, 10);
    griglia->setHorizontalSpacing(12);
    griglia->setVerticalSpacing(8);

    // Customer and supplier: the drop-down while the movement is edited, the name kept on the movement otherwise.
    const auto parte = [this](QGroupBox* box, Dataset* elenco, const char* chiave, const char* nome,
                              const char* mostrata, const QList<ColonnaGriglia>& colonne, const QString& etichetta,
                              Dataset* record, CampoLookup*& lookup, CampoTesto*& testo) {
        // Fields built from here on write into the movement until su switches them to the
        // single-row dataset.
        ModuloCampi c(box, Movimenti);
        // Choosing a row writes its CODICE into the movement's key column; mostrata is the column
        // shown in the box.
        lookup = c.lookup(0, 0, elenco, {{QString::fromLatin1(chiave), "CODICE"}}, QString::fromLatin1(mostrata),
                          colonne, 2, etichetta);
        lookup->impostaGrande(true);
        lookup->impostaSvuotabile(true);
        testo = new CampoTesto(Movimenti, QString::fromLatin1(nome), box);
        testo->setObjectName(QString::fromLatin1(nome));
        // The stored-name box takes the same cell and span as the drop-down; statoMovimento shows
        // only one of the two at a time.
        c.aggiungi(testo, 0, 0, 2);
        // From here the fields show the looked-up customer or supplier row, so ATTIVO, TELEFONO1
        // and NOTEBREVI belong to that party, not to the movement.
        c.su(record);
        c.sn(1, 0, "ATTIVO");
        c.testo(1, 1, "TELEFONO1", 180);
        c.testo(2, 0, "NOTEBREVI", 0, 2);
        c.allunga(0, 2);
        c.allunga(1, 1);
    };

    auto* cliente = new QGroupBox(QStringLiteral("Dati Cliente"), pagina);
    parte(cliente, ElencoClienti, "C_CLIENTE", "DES_CLIENTE", "NOMINATIVO",
          {{"NOMINATIVO", QStringLiteral("Nominativo"), 400}, {"TELEFONO1", QStringLiteral("Tel. 1"), 200}},
          QStringLiteral("Nominativo"), Clienti, m_cliente, m_desCliente);
    griglia->addWidget(cliente, 0, 0);
    auto* fornitore = new QGroupBox(QStringLiteral("Dati Fornitore"), pagina);
    parte(fornitore, ElencoFornitori, "C_FORNITORE", "DES_FORNITORE", "RAGIONESOCIALE",
          {{"RAGIONESOCIALE", QStringLiteral("Ragione Sociale"), 0}}, QStringLiteral("Rag.Sociale"), Fornitori,
          m_fornitore, m_desFornitore);
    griglia->addWidget(fornitore, 1, 0);
    // The lists are read again on opening after a save in the customers' or suppliers' window.
    const auto segnalato = [](bool Sessione::*flag) {
        // The flag is cleared by the check that sees it, so one save elsewhere causes exactly one
        // reread. For example, when ClientiModificati is true the check returns true and resets
        // it, and the next opening returns false. With no session the check returns false.
        return [flag] {
            Sessione* s = Sessione::corrente();
            if (!s || !(s->*flag))
                return false;
            s->*flag = false;
            return true;
        };
    };
    m_cliente->impostaRilettura(CampoLookup::Rilettura::SeSegnalato, segnalato(&Sessione::ClientiModificati));
    m_fornitore->impostaRilettura(CampoLookup::Rilettura::SeSegnalato, segnalato(&Sessione::FornitoriModificati));
    soloInRicerca(Movimenti, {m_desCliente, m_desFornitore});

    auto* movimento = new QGroupBox(QStringLiteral("Dati Movimento"), pagina);
    ModuloCampi m(movimento, Movimenti);
    m_data = m.testo(0, 0, "DATA", 110);
    // The reason drop-down lists Causali by description and writes the chosen CODICE into
    // C_CAUSALE; causaleScelta then copies its description and flags.
    m_causale = m.lookup(1, 0, Causali, {{"C_CAUSALE", "CODICE"}}, "DESCRIZIONE",
                         {{"DESCRIZIONE", QStringLiteral("Descrizione"), 0}}, 1, QStringLiteral("Causale"));
    // A document type is either null or "F" for an invoice.
    m.scelta(2, 0, "TIPODOCUMENTO", {{QString(), db::Value()}, {QStringLiteral("Fattura"), db::Value("F")}});
    m.testo(3, 0, "NUMERODOCUMENTO", 110);
    m.testo(4, 0, "DATADOCUMENTO", 110);
    QList<CampoTesto*> importi;
    int riga = 5;
    // The three totals take rows 5 to 7, leaving riga at 8, which is the row that gets the spare
    // height.
    for (const char* colonna : {"IMPONIBILE", "IMPOSTA", "TOTALE"})
        importi << m.testo(riga++, 0, QString::fromLatin1(colonna), 140);
    soloInRicerca(Movimenti, importi);
    m.griglia()->setRowStretch(riga, 1);
    griglia->addWidget(movimento, 0, 1, 2, 1);

    auto* note = new QWidget(pagina);
    ModuloCampi n(note, Movimenti, 0);
    n.testo(0, 0, "NOTEBREVI");
    CampoMemo* estese = n.memo(1, 0, "NOTE");
    // Leaving the long-notes box saves the movement.
    salvaAllUscita(estese);
    griglia->addWidget(note, 2, 0, 1, 2);
    // The customer and supplier column gets three parts of the width, the movement column two.
    griglia->setColumnStretch(0, 3);
    griglia->setColumnStretch(1, 2);
    griglia->setRowStretch(2, 1);

    // A new movement starts with the focus on its date.
    impostaCampoInserimento(m_data);
    connect(m_causale, &CampoLookup::rigaScelta, this, &TfrmCaricoScarico::causaleScelta);
    connect(m_cliente, &CampoLookup::rigaScelta, this, &TfrmCaricoScarico::clienteScelto);
    connect(m_fornitore, &CampoLookup::rigaScelta, this, &TfrmCaricoScarico::fornitoreScelto);
    // A search begins in the customer name, which is the box visible while browsing.
    connect(azioni(), &AzioniDataset::ricercaIniziata, m_desCliente, [this] { m_desCliente->setFocus(); });
}

void TfrmCaricoScarico::creaArticoli()
{
    m_articoli = aggiungiPagina(QStringLiteral("&Articoli"));
    // The size row behind the current line is read only while the Articoli page shows.
    leggiSoloInPagina(Misura, m_articoli);

    auto* corpo = new QVBoxLayout(m_articoli);
    corpo->setContentsMargins(6, 6, 6, 6);
    corpo->setSpacing(6);

    auto* articolo = new QGroupBox(QStringLiteral("Dati Articolo"), m_articoli);
    ModuloCampi a(articolo, Righe);
    // Choosing a size writes both the article key and the size key of the line from the size
    // list's C_ARTICOLO and C_ARTICOLO_DETT.
    m_misura = a.lookup(
        0, 0, ElencoMisure, {{"C_ARTICOLO", "C_ARTICOLO"}, {"C_MISURA", "C_ARTICOLO_DETT"}}, "DESCRIZIONE_MISURA",
        {{"DESCRIZIONE_MISURA", QStringLiteral("Articolo"), 400}, {"CATEGORIA", QStringLiteral("Categoria"), 200}}, 2,
        QStringLiteral("Articolo"));
    m_misura->impostaGrande(true);
    // The sizes are never read again on opening: typing finds the new ones.
    m_misura->impostaRilettura(CampoLookup::Rilettura::Mai);
    // The stored article and size names share their cells with the size selector;
    // aggiornaSelettoreMisure decides which of them is visible.
    m_desArticolo = new CampoTesto(Righe, QStringLiteral("DES_ARTICOLO"), articolo);
    m_desArticolo->setObjectName(QStringLiteral("DES_ARTICOLO"));
    a.aggiungi(m_desArticolo, 0, 0);
    m_desMisura = new CampoTesto(Righe, QStringLiteral("DES_MISURA"), articolo);
    m_desMisura->setObjectName(QStringLiteral("DES_MISURA"));
    a.aggiungi(m_desMisura, 0, 1);
    soloInRicerca(Righe, {m_desArticolo, m_desMisura});
    m_btnZoom = new QPushButton(QStringLiteral("&Zoom"), articolo);
    m_btnZoom->setObjectName(QStringLiteral("btnZoom"));
    a.aggiungi(m_btnZoom, 0, 2);
    m_btnNuovo = new QPushButton(QStringLiteral("&Nuovo"), articolo);
    m_btnNuovo->setObjectName(QStringLiteral("btnNuovo"));
    a.aggiungi(m_btnNuovo, 1, 2);
    // The line's note is built before the switch to Misura, so it belongs to the line, while
    // SIGLA, CODICEBARRE and CATEGORIA below show the size row.
    CampoTesto* note = a.testo(2, 0, "NOTEBREVI", 0, 2);
    a.su(Misura);
    a.testo(1, 0, "SIGLA", 160);
    a.testo(1, 1, "CODICEBARRE", 160);
    a.testo(3, 0, "CATEGORIA", 0, 2);
    a.allunga(0, 2);
    a.allunga(1, 2);
    corpo->addWidget(articolo);

    auto* valori = new QWidget(m_articoli);
    ModuloCampi v(valori, Righe, 0);
    m_quantita = v.testo(0, 0, "QUANTITA", 120);
    m_prezzo = v.testo(0, 1, "PREZZO", 140);
    CampoTesto* imponibile = v.testo(0, 2, "IMPONIBILE", 140);
    m_iva = v.testo(1, 0, "ALIQUOTAIVA", 80);
    CampoTesto* imposta = v.testo(1, 1, "IMPOSTA", 140);
    CampoTesto* totale = v.testo(1, 2, "TOTALE", 140);
    // The line's computed amounts are passed to soloInRicerca together with the stored names.
    soloInRicerca(Righe, {imponibile, imposta, totale});
    for (int coppia = 0; coppia < 3; ++coppia)
        v.allunga(coppia, 1);
    corpo->addWidget(valori);

    // The lines' own bars and list: usable only while the movement is saved and browsed.
    auto* parte = new QWidget(m_articoli);
    parte->setObjectName(QStringLiteral("pnlRighe"));
    auto* righe = new QVBoxLayout(parte);
    righe->setContentsMargins(0, 0, 0, 0);
    auto* barre = new QHBoxLayout;
    auto* navigazione = new BarraNavigazioneDati(parte);
    navigazione->setObjectName(QStringLiteral("barraNavigazioneRighe"));
    auto* aggiornamento = new BarraAggiornamento(parte);
    aggiornamento->setObjectName(QStringLiteral("barraAggiornamentoRighe"));
    auto* ricerca = new BarraRicerca(parte);
    ricerca->setObjectName(QStringLiteral("barraRicercaRighe"));
    barre->addWidget(navigazione);
    barre->addWidget(aggiornamento);
    barre->addWidget(ricerca);
    barre->addStretch();
    righe->addLayout(barre);
    m_grigliaRighe = new GrigliaDati(Righe,
                                     {{"DES_ARTICOLO", QStringLiteral("Articolo"), 134},
                                      {"DES_MISURA", QStringLiteral("Misura"), 73},
                                      {"QUANTITA", QStringLiteral("Quantità"), 0},
                                      {"PREZZO", QStringLiteral("Prezzo"), 62},
                                      {"IMPONIBILE", QStringLiteral("Imponibile"), 0},
                                      {"IMPOSTA", QStringLiteral("Imposta"), 0},
                                      {"TOTALE", QStringLiteral("Totale"), 65}},
                                     parte);
    m_grigliaRighe->setObjectName(QStringLiteral("grigliaRighe"));
    m_grigliaRighe->impostaColonnaElastica("DES_ARTICOLO");
    righe->addWidget(m_grigliaRighe, 1);
    corpo->addWidget(parte, 1);

    // The actions returned here drive the line bars; every check on line changes is attached to
    // them.
    m_azioniRighe = impostaInferiore(Righe, parte, m_articoli, true);
    m_azioniRighe->rileggi()->setObjectName(QStringLiteral("actRileggiRighe"));
    navigazione->collega(Righe);
    aggiornamento->collega(m_azioniRighe);
    aggiornamento->addAction(m_azioniRighe->rileggi());
    ricerca->collega(m_azioniRighe);

    // Entry order of a line; leaving the price saves it.
    setTabOrder(m_misura, note);
    setTabOrder(note, m_quantita);
    setTabOrder(m_quantita, m_prezzo);
    setTabOrder(m_prezzo, m_iva);
    salvaAllUscita(m_prezzo);
    // Each key release in quantity, price or VAT recomputes the amounts from the boxes' text,
    // before the value reaches the dataset.
    for (CampoTesto* c : {m_quantita, m_prezzo, m_iva})
        connect(c, &CampoTesto::tastoRilasciato, this, &TfrmCaricoScarico::ricalcolaTesti);
    connect(m_azioniRighe, &AzioniDataset::inserimentoIniziato, this, [this] { m_misura->setFocus(); });
    connect(m_azioniRighe, &AzioniDataset::ricercaIniziata, this, [this] { m_desArticolo->setFocus(); });
    connect(m_misura, &CampoLookup::rigaScelta, this, [this] {
        // A shown size is copied onto the line only while that line is being edited; while
        // browsing, a choice changes nothing.
        if (const auto& r = m_misura->rigaMostrata(); r && rigaAperta())
            copiaMisura(*r);
    });
    connect(m_btnZoom, &QPushButton::clicked, this, &TfrmCaricoScarico::zoom);
    connect(m_btnNuovo, &QPushButton::clicked, this, &TfrmCaricoScarico::nuovoArticolo);
}

void TfrmCaricoScarico::creaNumeroMovimento()
{
    // The movement number is also shown as a field in the bar.
    m_numero = campoInBarra(QStringLiteral("N° Movimento"), Movimenti, QStringLiteral("CODICE"), 90);
}

bool TfrmCaricoScarico::rigaAperta() const
{
    return aperta(Righe);
}

void TfrmCaricoScarico::statoMovimento(Dataset::Stato stato)
{
    // Edit and insert both count as editing here, mirroring aperta.
    const bool inModifica = stato == Dataset::Stato::Modifica || stato == Dataset::Stato::Inserimento;
    // The drop-downs lie in front of the names, and are tab stops, only while the movement is edited.
    m_cliente->setVisible(inModifica);
    m_fornitore->setVisible(inModifica);
    m_desCliente->setVisible(!inModifica);
    m_desFornitore->setVisible(!inModifica);
    // Focus goes to the date only on edit; an insert starts there through impostaCampoInserimento.
    if (stato == Dataset::Stato::Modifica)
        m_data->setFocus();
    aggiornaPagine();
}

void TfrmCaricoScarico::statoRiga(Dataset::Stato stato)
{
    // Once the line leaves editing, the flag goes back, so the next line starts with the size
    // selector in front.
    if (stato != Dataset::Stato::Modifica && stato != Dataset::Stato::Inserimento)
        m_selettoreDietro = false;
    aggiornaSelettoreMisure();
    // Zoom works only on a line being edited, and zoom itself checks this again.
    m_btnZoom->setEnabled(rigaAperta());
    aggiornaPagine();
}

void TfrmCaricoScarico::aggiornaSelettoreMisure()
{
    // The selector is in front only while a line is being edited and no article has been taken
    // through zoom. After zoom the names it wrote are shown instead, because the selector would
    // still show the earlier size.
    const bool davanti = rigaAperta() && !m_selettoreDietro;
    m_misura->setVisible(davanti);
    m_desArticolo->setVisible(!davanti);
    m_desMisura->setVisible(!davanti);
}

void TfrmCaricoScarico::aggiornaPagine()
{
    // While the movement or a line is edited the page cannot change; lines belong to a saved movement.
    const bool bloccate = Movimenti->inAttesa() || Righe->inAttesa();
    const int corrente = pagine()->currentIndex();
    for (int i = 0; i < pagine()->count(); ++i)
        pagine()->setTabEnabled(i, !bloccate || i == corrente);
}

bool TfrmCaricoScarico::movimentoModificabile()
{
    // An empty list has no movement to check, so the action is allowed.
    if (Movimenti->vuoto())
        return true;
    std::optional<QString> rifiuto;
    try {
        // The stock service is asked, inside the list's transaction, whether this movement code
        // and FLAG_CHI may be changed; a returned text is the reason for refusing.
        rifiuto = ServiziMagazzino(transazioneLista())
                      .rifiutoMovimento(Movimenti->valore("CODICE"), Movimenti->valore("FLAG_CHI"));
    } catch (const db::DbError& e) {
        AzioniDataset::mostraErrore(this, e, false);
        // A database error refuses the change after showing it.
        return false;
    }
    if (!rifiuto)
        return true;
    Messaggi::avviso(this, *rifiuto);
    return false;
}

bool TfrmCaricoScarico::controllaMovimento()
{
    // A movement without a reason would move no stock.
    if (Movimenti->valore("C_CAUSALE").isNull()) {
        Messaggi::avviso(this, SelezionareCausale);
        return false;
    }
    // The name goes with a party taken away.
    if (Movimenti->valore("C_CLIENTE").isNull() && !Movimenti->valore("DES_CLIENTE").isNull())
        Movimenti->impostaValore("DES_CLIENTE", db::Value());
    if (Movimenti->valore("C_FORNITORE").isNull() && !Movimenti->valore("DES_FORNITORE").isNull())
        Movimenti->impostaValore("DES_FORNITORE", db::Value());
    // Returning true lets the confirmation go ahead, with any orphan name already cleared.
    return true;
}

bool TfrmCaricoScarico::controllaRiga()
{
    // A line without a size would move nothing.
    if (Righe->valore("C_ARTICOLO").isNull() || Righe->valore("C_MISURA").isNull()) {
        Messaggi::avviso(this, SelezionareMisura);
        return false;
    }
    return true;
}

void TfrmCaricoScarico::causaleScelta()
{
    // Choices are ignored unless the movement is being edited. A null code, or one not found in
    // Causali, leaves the description and flags as they were.
    if (!aperta(Movimenti))
        return;
    const db::Value codice = Movimenti->valore("C_CAUSALE");
    if (codice.isNull() || !Causali->posiziona("CODICE", codice))
        return;
    Movimenti->impostaValore("DES_CAUSALE", Causali->valore("DESCRIZIONE"));
    // These flags are what nuovaRiga copies onto each new line, and they decide which price a line
    // gets.
    Movimenti->impostaValore("FLAG_CARICO", Causali->valore("FLAG_CARICO"));
    Movimenti->impostaValore("FLAG_SCARICO", Causali->valore("FLAG_SCARICO"));
}

void TfrmCaricoScarico::clienteScelto()
{
    if (!aperta(Movimenti))
        return;
    const auto& r = m_cliente->rigaMostrata();
    // The name is cleared when the key is null or no row is shown; otherwise it is copied from
    // NOMINATIVO. fornitoreScelto does the same with RAGIONESOCIALE.
    Movimenti->impostaValore("DES_CLIENTE",
                             Movimenti->valore("C_CLIENTE").isNull() || !r ? db::Value() : r->value("NOMINATIVO"));
}

void TfrmCaricoScarico::fornitoreScelto()
{
    if (!aperta(Movimenti))
        return;
    const auto& r = m_fornitore->rigaMostrata();
    Movimenti->impostaValore(
        "DES_FORNITORE", Movimenti->valore("C_FORNITORE").isNull() || !r ? db::Value() : r->value("RAGIONESOCIALE"));
}

void TfrmCaricoScarico::nuovaRiga()
{
    // Each new line takes the current movement's reason and flags, so price selection in
    // copiaMisura and zoom follows the movement's reason.
    for (const char* c : {"C_CAUSALE", "FLAG_CARICO", "FLAG_SCARICO"})
        Righe->impostaValore(QString::fromLatin1(c), Movimenti->valore(QString::fromLatin1(c)));
}

void TfrmCaricoScarico::copiaMisura(const db::Row& misura)
{
    // The load price first, then the sale price: a reason that does both proposes the sale price.
    if (piu(Righe->valore("FLAG_CARICO")))
        Righe->impostaValore("PREZZO", misura.value("PREZZOACQUISTONETTO"));
    if (piu(Righe->valore("FLAG_SCARICO")))
        Righe->impostaValore("PREZZO", misura.value("PREZZOVENDITA"));
    Righe->impostaValore("ALIQUOTAIVA", misura.value("PERC_IVA"));
    Righe->impostaValore("C_ARTICOLO", misura.value("C_ARTICOLO"));
    Righe->impostaValore("DES_ARTICOLO", misura.value("DESCRIZIONE"));
    Righe->impostaValore("C_MISURA", misura.value("C_ARTICOLO_DETT"));
    Righe->impostaValore("DES_MISURA", misura.value("MISURA"));
    // The amounts are recomputed from the values just stored, not from the boxes' text.
    ricalcolaValori();
}

void TfrmCaricoScarico::zoom()
{
    if (!rigaAperta())
        return;
    // Each request pairs a line column with the selection's column that fills it.
    QStringList richieste = {QStringLiteral("C_ARTICOLO=ARTICOLI.CODICE"), QStringLiteral("C_MISURA=CODICE"),
                             QStringLiteral("DES_ARTICOLO=ARTICOLI.DESCRIZIONE"), QStringLiteral("DES_MISURA=MISURA")};
    // Here the load price wins when the reason does both.
    if (piu(Righe->valore("FLAG_CARICO")))
        richieste << QStringLiteral("PREZZO=PREZZOACQUISTONETTO");
    else if (piu(Righe->valore("FLAG_SCARICO")))
        richieste << QStringLiteral("PREZZO=PREZZOVENDITA");
    // If the selection is cancelled, or the line is no longer being edited when it returns,
    // nothing is written.
    if (!SelezioneArticoli::seleziona(this, richieste) || !rigaAperta())
        return;
    SelezioneArticoli::scrivi(Righe, richieste);
    // The selector goes behind so that the names just written are shown.
    m_selettoreDietro = true;
    aggiornaSelettoreMisure();
    ricalcolaValori();
}

void TfrmCaricoScarico::nuovoArticolo()
{
    std::optional<SelezioneArticoli::NuovoArticolo> nuovo;
    try {
        // The new article is inserted in the window's transaction; a database error is shown and
        // nothing is copied.
        nuovo = SelezioneArticoli::inserisci(this, transazione());
    } catch (const db::DbError& e) {
        AzioniDataset::mostraErrore(this, e, false);
        return;
    }
    if (!nuovo || !rigaAperta())
        return;
    // The open line takes the new size as if it had been picked.
    auto nomi = std::make_shared<QStringList>(QStringList{"C_ARTICOLO", "C_ARTICOLO_DETT"});
    try {
        if (const auto r =
                ElencoMisure->leggiRiga(db::Row(nomi, {db::Value(nuovo->articolo), db::Value(nuovo->misura)})))
            copiaMisura(*r);
    } catch (const db::DbError& e) {
        AzioniDataset::mostraErrore(this, e, false);
    }
}

void TfrmCaricoScarico::ricalcolaTesti()
{
    if (!rigaAperta())
        return;
    // VAT is parsed as an amount and then converted to double; text that cannot be read gives
    // nothing.
    const auto iva = importo(m_iva->text());
    ricalcola(importo(m_quantita->text()), importo(m_prezzo->text()),
              iva ? std::optional<double>(iva->toDouble()) : std::nullopt);
}

void TfrmCaricoScarico::ricalcolaValori()
{
    if (!rigaAperta())
        return;
    bool q = false, p = false, v = false;
    const Money quantita = Righe->valore("QUANTITA").toMoney(&q);
    const Money prezzo = Righe->valore("PREZZO").toMoney(&p);
    const double iva = Righe->valore("ALIQUOTAIVA").toDouble(&v);
    // A value counts when it converts or is null. A non-null value that cannot be converted gives
    // nothing, which stops the recomputation at that point.
    ricalcola(q || Righe->valore("QUANTITA").isNull() ? std::optional<Money>(quantita) : std::nullopt,
              p || Righe->valore("PREZZO").isNull() ? std::optional<Money>(prezzo) : std::nullopt,
              v || Righe->valore("ALIQUOTAIVA").isNull() ? std::optional<double>(iva) : std::nullopt);
}

void TfrmCaricoScarico::ricalcola(std::optional<Money> quantita, std::optional<Money> prezzo, std::optional<double> iva)
{
    // Without a quantity or a price nothing changes; without a VAT rate only IMPONIBILE is
    // updated, while IMPOSTA and TOTALE keep their old values.
    if (!quantita || !prezzo)
        return;
    const Money imponibile = prezzo->multipliedBy(*quantita);
    Righe->impostaValore("IMPONIBILE", imponibile);
    if (!iva)
        return;
    // For example, quantity 3 at price 12.50 with 22% VAT gives imponibile 37.50, imposta 8.25 and
    // totale 45.75.
    const Money imposta = imponibile.percent(*iva);
    Righe->impostaValore("IMPOSTA", imposta);
    Righe->impostaValore("TOTALE", imposta + imponibile);
}
