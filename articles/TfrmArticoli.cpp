/*
 * Builds the articles archive window: the article list and detail page, the current article's
 * sizes as the lower dataset, lookup sources, and a movements page. legaContabilita binds the
 * accounting and stock panels either to the article or to its sizes and rebuilds the price chain.
 * Dataset signals (new row, state change, after post) drive defaults, bar-code generation,
 * first-size creation and which buttons are enabled. disponiPannelli moves five switchable panels
 * between their home page and the lower area of "&Dettagli". dopoApertura must run once the
 * session options can be read, since it sets the sizes mode.
 */
#include "TfrmArticoli.h"
#include "TfrmRiepFornitoriMisure.h"

#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "CampoLookup.h"
#include "CampoMemo.h"
#include "CampoSN.h"
#include "CampoTesto.h"
#include "CatenaPrezzi.h"
#include "Dataset.h"
#include "DbError.h"
#include "FotoArticolo.h"
#include "IstruzioneSelect.h"
#include "TfrmMappaMagazzino.h"
#include "DialoghiFile.h"
#include "GrigliaDati.h"
#include "Icone.h"
#include "IstruzioneSelect.h"
#include "Messaggi.h"
#include "ModuloCampi.h"
#include "PrintQuery.h"
#include "ServiziArticoli.h"
#include "Sessione.h"
#include "ModuliStampa.h"
#include "TQRStampa.h"
#include "TfrmStampaAnagrafica.h"
#include "UscitaCampo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

// The columns offered for ordering and searching: the table's own, from CODICE to PREZZONASCOSTO.
const QStringList ColonneArticolo = {"CODICE",
                                     "ATTIVO",
                                     "SIGLA",
                                     "DESCRIZIONE",
                                     "CODICEBARRE",
                                     "C_CATEGORIA",
                                     "C_CATEGORIA_DETT",
                                     "C_FAMIGLIA",
                                     "C_MAGAZZINO",
                                     "C_SCAFFALE",
                                     "RIPIANO",
                                     "POSIZIONE",
                                     "C_FORNITORE",
                                     "C_UNITAMISURA",
                                     "DATAULTIMAMODIFICA",
                                     "DATAULTIMOACQUISTO",
                                     "DATAULTIMAVENDITA",
                                     "QUANTITA",
                                     "QUANTITAACQ",
                                     "QUANTITAVEN",
                                     "VALOREACQ",
                                     "VALOREVEN",
                                     "VALOREMAGAZZINO",
                                     "SCORTAMINIMA",
                                     "NOTEBREVI",
                                     "PERCORSOFOTO",
                                     "FLAG_FOTO_MODIFICATA",
                                     "PREZZOACQUISTO",
                                     "SCONTO1",
                                     "SCONTO2",
                                     "SCONTO3",
                                     "SPESETRASPORTO",
                                     "PREZZOACQUISTONETTO",
                                     "RICARICO",
                                     "PREZZOVENDITA",
                                     "SCONTOVENDITA",
                                     "PREZZOSCONTATO",
                                     "PERC_IVA",
                                     "PREZZOPUBBLICO",
                                     "PREZZOCATALOGO",
                                     "AGGIORNAMENTOPREZZI",
                                     "PEZZICONFEZIONE",
                                     "PREZZONASCOSTO"};

// The sizes' own columns, offered for ordering and searching.
const QStringList ColonneMisura = {"C_ARTICOLO",      "CODICE",
                                   "SIGLA",           "MISURA",
                                   "CODICEBARRE",     "NOTE",
                                   "PEZZICONFEZIONE", "PREZZONASCOSTO",
                                   "PREZZOACQUISTO",  "SCONTO1",
                                   "SCONTO2",         "SCONTO3",
                                   "SPESETRASPORTO",  "PREZZOACQUISTONETTO",
                                   "RICARICO",        "PREZZOVENDITA",
                                   "SCONTOVENDITA",   "PREZZOSCONTATO",
                                   "PERC_IVA",        "PREZZOPUBBLICO",
                                   "PREZZOCATALOGO",  "AGGIORNAMENTOPREZZI",
                                   "SCORTAMINIMA",    "QUANTITA",
                                   "QUANTITAACQ",     "QUANTITAVEN",
                                   "VALOREACQ",       "VALOREVEN",
                                   "VALOREMAGAZZINO"};

// This message is shown by controllaMisura when a size's new bar code fails the check.
const QString CodiceBarreErrato = QStringLiteral("Codice a barre errato");

// The stock values only "Modifica manuale" unlocks.
const QStringList ValoriMagazzino = {"QUANTITAACQ", "QUANTITAVEN", "VALOREACQ",
                                     "VALOREVEN",   "QUANTITA",    "VALOREMAGAZZINO"};

// coloreRiga uses this colour for a row whose quantity is at or below its minimum stock.
const QColor ColoreSottoScorta(255, 128, 128);

// The largest amount a price or stock edit accepts, as it shows it: fourteen integer digits with their thousands
// points, four decimals and the sign.
const QString ImportoMassimo = QStringLiteral("-99.999.999.999.999,9999");

// The width `edit` needs to show `campione` whole.
int larghezzaPer(const QLineEdit* edit, const QString& campione)
{
    // A 200 px sample with a 2 px frame and no text margins gives 200 + 4 + 0 + 4 + 1 = 209.
    const int cornice = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    const QMargins margini = edit->textMargins();
    // QLineEdit keeps two pixels of its own on either side of the text; one more for the cursor.
    return edit->fontMetrics().horizontalAdvance(campione) + 2 * cornice + margini.left() + margini.right() + 2 * 2 + 1;
}

// The movable panels at home on "&Varie": at least 230 x 200 each, two per row, 8 apart.
constexpr int LarghezzaVarie = 230;
constexpr int AltezzaVarie = 200;
constexpr int SpazioVarie = 8;

// The title becomes only the object name. A filled background keeps the panel opaque on whichever
// page disponiPannelli puts it.
QWidget* nuovoPannello(const QString& titolo, QWidget* parent)
{
    auto* p = new QWidget(parent);
    p->setObjectName(titolo);
    p->setAutoFillBackground(true);
    return p;
}

} // namespace

TfrmArticoli::TfrmArticoli(QWidget* parent)
    : FinestraElencoDettagli(QStringLiteral("Archivio Articoli"), aiutoLungo(), parent)
{
    setMinimumSize(640, 530);
    Articoli =
        creaPrincipale(QStringLiteral("SELECT * FROM ARTICOLI FOR UPDATE"), {"CODICE"}, QStringLiteral("GEN_ARTICOLI"));
    // The bar code holds digits only: declared upper case, a search on it compares the column itself and so
    // runs on its index.
    Articoli->impostaMaiuscole({"SIGLA", "DESCRIZIONE", "CODICEBARRE"});
    Articoli->impostaVuotoNullo({"DESCRIZIONE", "CODICEBARRE", "PREZZOACQUISTO", "SCONTO1", "SCONTO2", "SCONTO3",
                                 "SPESETRASPORTO", "PREZZOACQUISTONETTO", "RICARICO", "PREZZOVENDITA", "SCONTOVENDITA",
                                 "PREZZOSCONTATO", "PERC_IVA", "PREZZOPUBBLICO"});
    // The database values the stock from quantities and prices at every save.
    Articoli->impostaCalcolateDalDatabase({"VALOREACQ", "VALOREVEN", "VALOREMAGAZZINO"});
    // These defaults fill a new row. PERC_IVA is 20.0 here and again in ArticoliNewRecord whenever
    // the ALIQUOTAIVA option is null.
    Articoli->impostaPredefinito("ATTIVO", QStringLiteral("S"));
    Articoli->impostaPredefinito("FLAG_FOTO_MODIFICATA", QStringLiteral("S"));
    Articoli->impostaPredefinito("AGGIORNAMENTOPREZZI", QStringLiteral("S"));
    for (const char* c : {"QUANTITA", "QUANTITAACQ", "QUANTITAVEN", "VALOREACQ", "VALOREVEN", "VALOREMAGAZZINO",
                          "PREZZOACQUISTO", "SPESETRASPORTO", "PREZZOACQUISTONETTO", "PREZZOVENDITA", "PREZZOSCONTATO",
                          "PREZZOPUBBLICO", "PREZZOCATALOGO"})
        Articoli->impostaPredefinito(QString::fromLatin1(c), Money());
    for (const char* c : {"SCONTO1", "SCONTO2", "SCONTO3", "RICARICO", "SCONTOVENDITA"})
        Articoli->impostaPredefinito(QString::fromLatin1(c), 0.0);
    Articoli->impostaPredefinito("PERC_IVA", 20.0);
    // One list serves both ordering and searching.
    Articoli->impostaOrdinabili(ColonneArticolo);
    Articoli->impostaRicercabili(ColonneArticolo);
    const QList<QPair<const char*, const char*>> etichette = {
        {"SIGLA", "Sigla"},
        {"DESCRIZIONE", "Descrizione"},
        {"CODICEBARRE", "Codice Barre"},
        {"PREZZOACQUISTO", "Prezzo Acquisto"},
        {"PREZZOVENDITA", "Prezzo Vendita"},
        {"DATAULTIMOACQUISTO", "Ultimo Acquisto"},
        {"DATAULTIMAVENDITA", "Ultima Vendita"},
        {"QUANTITA", "Quantità"},
        {"NOTEBREVI", "Note"},
        {"POSIZIONE", "Posizione"},
        {"RICARICO", "Ricarico"},
        {"PERC_IVA", "% IVA"},
        {"PREZZOPUBBLICO", "Prezzo Pubblico"},
        {"ATTIVO", "Attivo"},
        {"PREZZOSCONTATO", "Prezzo Scontato"},
    };
    for (const auto& [colonna, testo] : etichette)
        Articoli->impostaEtichetta(QString::fromLatin1(colonna), QString::fromUtf8(testo));
    Articoli->ordina("DESCRIZIONE");

    // Unlike the lookup sources, this dataset is not registered through aggiungiDataset; it
    // becomes the window's lower dataset through impostaInferiore further down.
    Misure = new Dataset(this);
    Misure->impostaSql(QStringLiteral("SELECT * FROM ARTICOLI_DETT FOR UPDATE"));
    Misure->impostaChiavi({"C_ARTICOLO", "CODICE"});
    Misure->impostaGeneratore("CODICE", QStringLiteral("GEN_ARTICOLI_DETT"));
    // The sizes follow the current article: their C_ARTICOLO matches its CODICE.
    Misure->legaMaster(Articoli, {{"C_ARTICOLO", "CODICE"}});
    // Digits only in the bar code: declared upper case so that a search on it runs on the column's index.
    Misure->impostaMaiuscole({"SIGLA", "MISURA", "CODICEBARRE"});
    Misure->impostaVuotoNullo({"SIGLA", "CODICEBARRE"});
    Misure->impostaCalcolateDalDatabase({"VALOREACQ", "VALOREVEN", "VALOREMAGAZZINO"});
    for (const char* c : {"PREZZOACQUISTO", "PREZZOVENDITA", "PREZZOPUBBLICO", "PREZZOSCONTATO", "SPESETRASPORTO",
                          "PREZZOACQUISTONETTO", "PREZZOCATALOGO", "QUANTITA", "QUANTITAACQ", "QUANTITAVEN",
                          "VALOREACQ", "VALOREVEN", "VALOREMAGAZZINO"})
        Misure->impostaPredefinito(QString::fromLatin1(c), Money());
    for (const char* c : {"RICARICO", "SCONTO1", "SCONTO2", "SCONTO3", "SCONTOVENDITA"})
        Misure->impostaPredefinito(QString::fromLatin1(c), 0.0);
    Misure->impostaPredefinito("PERC_IVA", 20.0);
    Misure->impostaPredefinito("AGGIORNAMENTOPREZZI", QStringLiteral("S"));
    Misure->impostaOrdinabili(ColonneMisura);
    Misure->impostaRicercabili(ColonneMisura);
    const QList<QPair<const char*, const char*>> etichetteMisura = {{"MISURA", "Misura"},
                                                                    {"CODICEBARRE", "Cod.Barre"},
                                                                    {"NOTE", "Note"},
                                                                    {"SIGLA", "Sigla"},
                                                                    {"PREZZOPUBBLICO", "Prz. Vendita"}};
    for (const auto& [colonna, testo] : etichetteMisura)
        Misure->impostaEtichetta(QString::fromLatin1(colonna), QString::fromUtf8(testo));
    // Within an article its sizes keep the order they were made in.
    Misure->ordina("CODICE");

    // Helper for the lookup sources: it registers each one with the window, then sets its text,
    // keys and order.
    const auto archivio = [this](const QString& sql, const QStringList& chiavi, const QString& ordine) {
        auto* d = aggiungiDataset(new Dataset(this));
        d->impostaSql(sql);
        d->impostaChiavi(chiavi);
        d->ordina(ordine);
        return d;
    };
    Categorie = archivio(QStringLiteral("SELECT * FROM CATEGORIE"), {"CODICE"}, "DESCRIZIONE");
    // Only the sub-categories of the article's category (read again at every drop-down, so a category just
    // picked counts).
    CategorieDett = archivio(QStringLiteral("SELECT * FROM CATEGORIE_DETT WHERE C_CATEGORIA = :C_CATEGORIA"),
                             {"C_CATEGORIA", "CODICE"}, "DESCRIZIONE");
    // The :C_CATEGORIA parameter follows the article's C_CATEGORIA, and the dataset is read again
    // when that value changes.
    CategorieDett->legaParametro(":C_CATEGORIA", Articoli, "C_CATEGORIA");
    CategorieDett->impostaRiletturaAlCambio(true);
    Magazzini = archivio(QStringLiteral("SELECT * FROM MAGAZZINI"), {"CODICE"}, "DESCRIZIONE");
    Scaffali = archivio(QStringLiteral("SELECT * FROM SCAFFALI WHERE C_MAGAZZINO = :C_MAGAZZINO"),
                        {"C_MAGAZZINO", "CODICE"}, "DESCRIZIONE");
    // The shelves follow the article's warehouse in the same way.
    Scaffali->legaParametro(":C_MAGAZZINO", Articoli, "C_MAGAZZINO");
    Scaffali->impostaRiletturaAlCambio(true);
    Fornitori = archivio(QStringLiteral("SELECT * FROM FORNITORI"), {"CODICE"}, "RAGIONESOCIALE");
    // Names are kept upper case: a typed prefix runs on the name's index.
    Fornitori->impostaMaiuscole({"RAGIONESOCIALE"});
    UnitaMisura = archivio(QStringLiteral("SELECT * FROM UNITAMISURA"), {"CODICE"}, "DESCRIZIONE");
    Famiglie = archivio(QStringLiteral("SELECT * FROM FAMIGLIE"), {"CODICE"}, "DESCRIZIONE");

    // Read only while "&Movimenti" shows, so moving through the list reads no movements.
    Movimenti = aggiungiDataset(new Dataset(this), false);
    // :C_ARTICOLO follows the current article's CODICE; :ANNO is left to
    // Sessione::legaAnnoEsercizio below.
    Movimenti->impostaSql(
        QStringLiteral("SELECT * FROM VIS_MOVIMENTI_ARTICOLO(:ANNO, :C_ARTICOLO, '01/01/1990', CURRENT_DATE)"));
    Movimenti->impostaChiavi({"CODICE_OUT", "C_MISURA_OUT", "DATA_OUT"});
    Movimenti->legaParametro(":C_ARTICOLO", Articoli, "CODICE");
    Sessione::legaAnnoEsercizio(Movimenti);
    Movimenti->ordina("DATA_OUT");

    // A width of 0 for QUANTITA and SCORTAMINIMA is passed as given; DESCRIZIONE takes the spare
    // width.
    GrigliaDati* elenco = creaGriglia({{"ATTIVO", QStringLiteral("Attivo"), 47},
                                       {"DESCRIZIONE", QStringLiteral("Descrizione"), 260},
                                       {"QUANTITA", QStringLiteral("Quantità"), 0},
                                       {"PREZZOPUBBLICO", QStringLiteral("Prezzo Pubblico"), 102},
                                       {"SCORTAMINIMA", QStringLiteral("Scorta Minima"), 0}});
    elenco->impostaColonnaElastica("DESCRIZIONE");
    // Column 4 is SCORTAMINIMA, hidden from view. coloreRiga reads the value from the dataset, not
    // from the grid.
    elenco->setColumnHidden(4, true);
    elenco->modello()->impostaColoreRiga([this](int riga) { return coloreRiga(riga); });
    aggiungiGrigliaSalvata(elenco, QStringLiteral("Articoli.grd"));

    // Order matters. The panels and pages that creaDettagli lists in its panel bar come from
    // creaContabilita, creaMagazzino and creaVarie. creaMisure, inside creaVarie, makes
    // m_barraMisure, which is used just below.
    creaContabilita();
    creaMagazzino();
    creaVarie();
    creaDettagli();
    creaMovimenti();
    creaBarraStrumenti();
    creaStampe();
    creaRicercaIncrementale();
    impostaDettagliSoloDaElenco(true);
    // The sizes panel becomes the lower area. Its actions drive m_barraMisure, and its own refresh
    // is added to that bar.
    AzioniDataset* azioniMisure = impostaInferiore(Misure, m_pnlMisure);
    m_barraMisure->collega(azioniMisure);
    m_barraMisure->addAction(rilettura(azioniMisure, QStringLiteral("actRileggiMisure"),
                                       QStringLiteral("Rileggi tutte le misure")));
    // The articles' own, beside their update bar (which follows the page and is rebuilt with it).
    auto* rileggiArticoli = new QToolBar(pnlMaster());
    rileggiArticoli->setObjectName(QStringLiteral("barraRileggiArticoli"));
    rileggiArticoli->setIconSize(QSize(16, 16));
    rileggiArticoli->addAction(
        rilettura(azioni(), QStringLiteral("actRileggiArticoli"), QStringLiteral("Rileggi tutti gli articoli")));
    // The articles' refresh goes right after the update bar in the master layout.
    auto* barraMaster = qobject_cast<QHBoxLayout*>(pnlMaster()->layout());
    barraMaster->insertWidget(barraMaster->indexOf(barraAggiornamento()) + 1, rileggiArticoli);
    // Runs before a size is confirmed; a false answer stops the post.
    azioniMisure->impostaControlloPrimaDiConfermare([this] { return controllaMisura(); });
    connect(azioniMisure, &AzioniDataset::inserimentoIniziato, this, [this] {
        // The panel may be at home on "&Varie" or in the lower area of "&Dettagli": its page comes forward.
        for (int i = 0; i < pagine()->count(); ++i)
            if (pagine()->widget(i)->isAncestorOf(m_pnlMisure))
                pagine()->setCurrentIndex(i);
        // SIGLA is the first field of the sizes panel.
        m_campiMisura.value(QStringLiteral("SIGLA"))->setFocus();
    });
    connect(Misure, &Dataset::nuovaRiga, this, &TfrmArticoli::MisureNewRecord);
    connect(Misure, &Dataset::statoCambiato, this, &TfrmArticoli::statoMisure);
    connect(m_btnPrezziNascosti, &QToolButton::clicked, this, &TfrmArticoli::creaPrezziCodificati);
    // First layout, with every switch off. dopoApertura lays the panels out again once the options
    // are known.
    disponiPannelli();
    // Until dopoApertura reads ARTICOLI_MISURE, the accounting panels follow the sizes.
    legaContabilita(Misure);

    connect(Articoli, &Dataset::nuovaRiga, this, &TfrmArticoli::ArticoliNewRecord);
    // The insertion flag tells ArticoliAfterPost whether a first size may be created.
    connect(Articoli, &Dataset::dopoConferma, this,
            [this](Dataset::Operazione o) { ArticoliAfterPost(Articoli, o == Dataset::Operazione::Inserimento); });
    // A size's post passes false, so it never creates a first size; it only rebinds the panels and
    // flags the change.
    connect(Misure, &Dataset::dopoConferma, this, [this] { ArticoliAfterPost(Misure, false); });
    connect(Articoli, &Dataset::statoCambiato, this, &TfrmArticoli::statoArticoli);
    // A new current article reloads the photo and refreshes the read-only code beside the toolbar.
    connect(Articoli, &Dataset::rigaCambiata, this, [this] {
        caricaFoto();
        m_siglaCorrente->setText(Articoli->valore("SIGLA").toString());
    });
    connect(Articoli, &Dataset::valoreCambiato, this, [this](const QString& c) {
        if (c == QStringLiteral("PERCORSOFOTO"))
            caricaFoto();
        else if (c == QStringLiteral("SIGLA"))
            m_siglaCorrente->setText(Articoli->valore("SIGLA").toString());
    });
    // Shift+F3 on an article being inserted: the article is saved, then its size starts.
    dichiaraTasto(
        QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { return Articoli->stato() == Dataset::Stato::Inserimento; },
        [this] { nuovaMisura(); });
    // Both handlers run once so that buttons and key states match the datasets before any signal
    // arrives.
    statoArticoli();
    statoMisure();
}

TfrmArticoli::~TfrmArticoli() = default;

// Takes the refresh action the AzioniDataset already owns and only renames it and sets its
// tooltip; no new action is created.
QAction* TfrmArticoli::rilettura(AzioniDataset* azioni, const QString& nome, const QString& suggerimento)
{
    QAction* rileggi = azioni->rileggi();
    rileggi->setObjectName(nome);
    rileggi->setToolTip(suggerimento);
    return rileggi;
}

CampoTesto* TfrmArticoli::campo(const QString& colonna) const
{
    // Lookup is by upper-cased column; value() gives nullptr for a column with no registered edit.
    return m_campi.value(colonna.toUpper());
}

CampoTesto* TfrmArticoli::campoMisura(const QString& colonna) const
{
    return m_campiMisura.value(colonna.toUpper());
}

CampoLookup* TfrmArticoli::lookup(const QString& colonna) const
{
    return m_lookup.value(colonna.toUpper());
}

QAction* TfrmArticoli::voceStampa(const QString& testo) const
{
    // Searches the top-level entries and one level of submenus, by exact text; null when nothing
    // matches.
    for (QAction* a : menuStampa()->actions()) {
        if (a->text() == testo)
            return a;
        if (a->menu())
            for (QAction* voce : a->menu()->actions())
                if (voce->text() == testo)
                    return voce;
    }
    return nullptr;
}

CampoTesto* TfrmArticoli::registra(CampoTesto* campo)
{
    // Keyed by the field's own column name, which campo() matches in upper case.
    m_campi.insert(campo->colonna(), campo);
    return campo;
}

CampoLookup* TfrmArticoli::registra(CampoLookup* campo)
{
    m_lookup.insert(campo->colonna(), campo);
    return campo;
}

void TfrmArticoli::creaDettagli()
{
    QWidget* pagina = paginaDettagli();
    auto* corpo = new QVBoxLayout(pagina);
    corpo->setContentsMargins(4, 4, 4, 4);
    corpo->setSpacing(4);

    auto* testata = new QWidget(pagina);
    testata->setObjectName(QStringLiteral("pnlTestata"));
    ModuloCampi m(testata, Articoli, 4);
    QGridLayout* g = m.griglia();
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    m.allunga(0, 2);
    m.allunga(1, 1);
    CampoTesto* descrizione = registra(m.testo(0, 0, "DESCRIZIONE", 0, 2));
    registra(m.testo(1, 0, "SIGLA", 180));
    CampoTesto* codiceBarre = registra(m.testo(1, 1, "CODICEBARRE", 180, 1, QStringLiteral("Cod. barre")));
    // Digits only, any length, empty allowed. The sizes' edit limits this to thirteen digits.
    codiceBarre->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), codiceBarre));
    const QList<ColonnaGriglia> descrizioni = {{"DESCRIZIONE", QStringLiteral("Descrizione"), 0}};
    // Choosing a category writes its CODICE into the article's C_CATEGORIA.
    CampoLookup* categoria = registra(m.lookup(2, 0, Categorie, {{"C_CATEGORIA", "CODICE"}}, "DESCRIZIONE",
                                               descrizioni, 1, QStringLiteral("Categoria")));
    // The sub-category lookup writes two columns from the chosen row: the category and the
    // sub-category code.
    registra(m.lookup(2, 1, CategorieDett, {{"C_CATEGORIA", "C_CATEGORIA"}, {"C_CATEGORIA_DETT", "CODICE"}},
                      "DESCRIZIONE", descrizioni, 1, QStringLiteral("")));
    m.sn(1, 2, "ATTIVO", QStringLiteral("Attivo?"));
    CampoLookup* magazzino = registra(m.lookup(3, 0, Magazzini, {{"C_MAGAZZINO", "CODICE"}}, "DESCRIZIONE",
                                               descrizioni, 1, QStringLiteral("Magazzino")));
    registra(m.lookup(3, 1, Scaffali, {{"C_MAGAZZINO", "C_MAGAZZINO"}, {"C_SCAFFALE", "CODICE"}}, "DESCRIZIONE",
                      descrizioni, 1, QStringLiteral("Scaffale")));
    // The shelf picked on the warehouses' maps, while the article is edited.
    m_btnMappaScaffale = new QToolButton(testata);
    m_btnMappaScaffale->setObjectName(QStringLiteral("btnMappaScaffale"));
    m_btnMappaScaffale->setText(QStringLiteral("..."));
    m_btnMappaScaffale->setToolTip(QStringLiteral("Sceglie lo scaffale sulla mappa del magazzino"));
    // Disabled until statoArticoli enables it while the article is edited or inserted.
    m_btnMappaScaffale->setEnabled(false);
    g->addWidget(m_btnMappaScaffale, 3, 5, Qt::AlignLeft);
    connect(m_btnMappaScaffale, &QToolButton::clicked, this, &TfrmArticoli::scegliScaffaleSullaMappa);

    // The shelf's level: none, or 1 to 9.
    QList<QPair<QString, db::Value>> ripiani{{QString(), db::Value()}};
    for (int i = 1; i <= 9; ++i)
        ripiani.append({QString::number(i), db::Value(i)});
    m.scelta(4, 0, "RIPIANO", ripiani, QStringLiteral("Ripiano"));
    registra(m.testo(4, 1, "POSIZIONE", 180));
    registra(m.lookup(5, 0, Famiglie, {{"C_FAMIGLIA", "CODICE"}}, "DESCRIZIONE", descrizioni, 1,
                      QStringLiteral("Famiglia")));
    // A shop's suppliers run into thousands: the supplier is shown by its key and searched as it is typed.
    registra(m.lookup(5, 1, Fornitori, {{"C_FORNITORE", "CODICE"}}, "RAGIONESOCIALE",
                      {{"RAGIONESOCIALE", QStringLiteral("Ragione Sociale"), 0}}, 2, QStringLiteral("Fornitore")))
        ->impostaGrande(true);
    registra(m.lookup(6, 0, UnitaMisura, {{"C_UNITAMISURA", "CODICE"}}, "DESCRIZIONE", descrizioni, 1,
                      QStringLiteral("Unità Misura")));
    CampoTesto* ultimaModifica = registra(m.testo(6, 1, "DATAULTIMAMODIFICA", 180, 1, QStringLiteral("Ultima Modifica")));
    // The date is set by the code in ArticoliNewRecord and statoArticoli, never typed.
    ultimaModifica->impostaSolaLettura(true);
    m_creazioneMisura = new QCheckBox(QStringLiteral("Creazione misura"), testata);
    m_creazioneMisura->setObjectName(QStringLiteral("chkCreazioneMisura"));
    // Checked by default; dopoApertura sets its visibility and state from the sizes option.
    m_creazioneMisura->setChecked(true);
    g->addWidget(m_creazioneMisura, 6, 5);
    corpo->addWidget(testata);

    // A picked category or warehouse takes away a sub-category or shelf of another one.
    connect(categoria, &CampoLookup::rigaScelta, this, [this] {
        Articoli->impostaValore("C_CATEGORIA_DETT", db::Value());
        // The cleared sub-category is written before the reopen, so the list read for the new
        // category has no stale choice to show.
        CategorieDett->riapri();
    });
    connect(magazzino, &CampoLookup::rigaScelta, this, [this] {
        Articoli->impostaValore("C_SCAFFALE", db::Value());
        // The cleared shelf is written before the reopen, so the new warehouse's shelves show no
        // stale choice.
        Scaffali->riapri();
    });

    // The strip of stock dates, then the short notes.
    auto* striscia = new QWidget(pagina);
    ModuloCampi date(striscia, Articoli, 0);
    date.griglia()->setContentsMargins(4, 0, 4, 0);
    for (const auto& [coppia, colonna] :
         {std::pair{0, "QUANTITA"}, std::pair{1, "DATAULTIMOACQUISTO"}, std::pair{2, "DATAULTIMAVENDITA"}}) {
        CampoTesto* c = date.testo(0, coppia, QString::fromLatin1(colonna));
        c->impostaSolaLettura(true);
        if (coppia == 0)
            c->setObjectName(QStringLiteral("edtQuantita"));
    }
    corpo->addWidget(striscia);
    auto* strisciaNote = new QWidget(pagina);
    ModuloCampi note(strisciaNote, Articoli, 0);
    note.griglia()->setContentsMargins(4, 0, 4, 0);
    salvaAllUscita(registra(note.testo(0, 0, "NOTEBREVI", 0, 1, QStringLiteral("Note brevi"))));
    corpo->addWidget(strisciaNote);

    auto* barra = new QToolBar(pagina);
    barra->setObjectName(QStringLiteral("barraPannelli"));
    // titoli and pannelli run in parallel, and the order counts: index 2 is the sizes panel
    // (dopoApertura uses m_pannelli[2]). The first three are at home on "&Varie", the last two on
    // the accounting page.
    const QStringList titoli = {QStringLiteral("Note estese"), QStringLiteral("Foto"), QStringLiteral("Misure"),
                                QStringLiteral("Contabilità"), QStringLiteral("Magazzino")};
    const QList<QWidget*> pannelli = {m_pnlNote, m_pnlFoto, m_pnlMisure, m_pnlContabilita, m_pnlMagazzino};
    for (int i = 0; i < titoli.size(); ++i) {
        auto* b = new QToolButton(barra);
        b->setText(titoli[i]);
        b->setCheckable(true);
        QAction* voce = barra->addWidget(b);
        m_pannelli.append({pannelli[i], b, voce, i < 3 ? m_paginaVarie : m_paginaContabilita});
        // Every switch lays all panels out again.
        connect(b, &QToolButton::toggled, this, &TfrmArticoli::disponiPannelli);
    }
    corpo->addWidget(barra);
    m_areaInferiore = new QWidget(pagina);
    m_areaInferiore->setObjectName(QStringLiteral("pnlInferiore"));
    m_layoutInferiore = new QHBoxLayout(m_areaInferiore);
    m_layoutInferiore->setContentsMargins(0, 0, 0, 0);
    m_layoutInferiore->setSpacing(2);
    // The lower area takes any spare height of the page.
    corpo->addWidget(m_areaInferiore, 1);

    impostaCampoInserimento(descrizione);
}

void TfrmArticoli::creaContabilita()
{
    m_paginaContabilita = aggiungiPagina(QStringLiteral("&Contabilità"));
    m_layoutContabilita = new QHBoxLayout(m_paginaContabilita);
    m_layoutContabilita->setContentsMargins(4, 4, 4, 4);

    m_pnlContabilita = nuovoPannello(QStringLiteral("pnlContabilita"), m_paginaContabilita);
    ModuloCampi m(m_pnlContabilita, Articoli, 4);
    QGridLayout* g = m.griglia();
    g->setVerticalSpacing(3);
    m_campiContabili << m.snInTesta(0, "AGGIORNAMENTOPREZZI", QStringLiteral("Aggiornamento automatico valori"), 2);
    // The signs show how each price comes from the ones above it.
    const struct
    {
        const char* segno;
        const char* etichetta;
        const char* colonna;
    } voci[] = {{"", "Prezzo Acquisto", "PREZZOACQUISTO"},
                {"-", "Sconto 1 (%)", "SCONTO1"},
                {"-", "Sconto 2 (%)", "SCONTO2"},
                {"-", "Sconto 3 (%)", "SCONTO3"},
                {"+", "Spese Trasporto", "SPESETRASPORTO"},
                {"=", "Prz Acquisto Netto", "PREZZOACQUISTONETTO"},
                {"+", "Ricarico (%)", "RICARICO"},
                {"=", "Prezzo Ingrosso", "PREZZOVENDITA"},
                {"-", "Sconto Vendita (%)", "SCONTOVENDITA"},
                {"=", "Prezzo Scontato", "PREZZOSCONTATO"},
                {"+", "Aliquota IVA (%)", "PERC_IVA"},
                {"=", "Prezzo Vendita", "PREZZOPUBBLICO"},
                {"", "Prezzo Catalogo", "PREZZOCATALOGO"}};
    // Row 0 holds the automatic-update switch, so the prices start at row 1.
    int riga = 1;
    for (const auto& v : voci) {
        auto* segno = new QLabel(QString::fromLatin1(v.segno), m_pnlContabilita);
        // The signs sit in grid column 2, beside each field.
        g->addWidget(segno, riga, 2);
        CampoTesto* c = registra(m.testo(riga, 0, QString::fromLatin1(v.colonna), 0, 1, QString::fromUtf8(v.etichetta)));
        // The field is sized for the largest amount, so values of any size show whole.
        c->setFixedWidth(larghezzaPer(c, ImportoMassimo));
        m_campiContabili << c;
        // PREZZOACQUISTONETTO is read-only and not followed by the chain. Every other field
        // recomputes the chain when its text is edited.
        if (QString::fromLatin1(v.colonna) == QStringLiteral("PREZZOACQUISTONETTO"))
            c->impostaSolaLettura(true);
        else
            seguiCatena(c);
        ++riga;
    }
    // The stretch row keeps the fields packed at the top.
    g->setRowStretch(riga, 1);
}

void TfrmArticoli::creaMagazzino()
{
    // At home on the accounting page, beside the accounting panel.
    m_pnlMagazzino = nuovoPannello(QStringLiteral("pnlMagazzino"), m_paginaContabilita);
    ModuloCampi m(m_pnlMagazzino, Articoli, 4);
    QGridLayout* g = m.griglia();
    g->setVerticalSpacing(3);
    CampoTesto* scorta = registra(m.testo(0, 0, "SCORTAMINIMA", 0, 1, QStringLiteral("Scorta Minima")));
    scorta->setFixedWidth(larghezzaPer(scorta, ImportoMassimo));
    m_campiContabili << scorta;
    const QStringList etichette = {QStringLiteral("Acquisti"),         QStringLiteral("Vendite"),
                                   QStringLiteral("Valore Acquisti"),  QStringLiteral("Valore Vendite"),
                                   QStringLiteral("Quantità in mag."), QStringLiteral("Valore Totale")};
    // ValoriMagazzino and etichette must keep the same order; index i pairs a column with its
    // label.
    for (int i = 0; i < ValoriMagazzino.size(); ++i) {
        CampoTesto* c = registra(m.testo(i + 1, 0, ValoriMagazzino[i], 0, 1, etichette[i]));
        c->setFixedWidth(larghezzaPer(c, ImportoMassimo));
        // Read-only until "Modifica manuale" is pressed; aggiornaSolaLetturaMagazzino decides
        // afterwards.
        c->impostaSolaLettura(true);
        m_campiContabili << c;
        m_valoriMagazzino << c;
    }
    m_modificaManuale = new QToolButton(m_pnlMagazzino);
    m_modificaManuale->setObjectName(QStringLiteral("btnModificaManuale"));
    m_modificaManuale->setText(QStringLiteral("Modifica manuale"));
    m_modificaManuale->setCheckable(true);
    // The button spans both columns under the last value, and the next row takes the spare height.
    g->addWidget(m_modificaManuale, ValoriMagazzino.size() + 1, 0, 1, 2);
    g->setRowStretch(ValoriMagazzino.size() + 2, 1);
    connect(m_modificaManuale, &QToolButton::toggled, this, &TfrmArticoli::modificaManuale);
}

void TfrmArticoli::creaVarie()
{
    m_paginaVarie = aggiungiPagina(QStringLiteral("&Varie"));
    // Two panels a row, each at least 230 x 200; they share what the window gives them.
    m_layoutVarie = new QGridLayout(m_paginaVarie);
    m_layoutVarie->setContentsMargins(0, 0, 0, 0);
    m_layoutVarie->setHorizontalSpacing(SpazioVarie);
    m_layoutVarie->setVerticalSpacing(0);
    // Two rows and two columns of equal stretch. Only three panels are at home here, so one cell
    // stays empty.
    for (int i = 0; i < 2; ++i) {
        m_layoutVarie->setColumnStretch(i, 1);
        m_layoutVarie->setRowStretch(i, 1);
    }

    m_pnlNote = nuovoPannello(QStringLiteral("pnlNote"), m_paginaVarie);
    ModuloCampi note(m_pnlNote, Articoli, 2);
    note.griglia()->setVerticalSpacing(2);
    salvaAllUscita(note.memo(0, 0, "NOTE", 1, QStringLiteral("Note estese"), true));

    m_pnlFoto = nuovoPannello(QStringLiteral("pnlFoto"), m_paginaVarie);
    // The photo's path, with its button, heads the panel: the picture takes the rest.
    ModuloCampi foto(m_pnlFoto, Articoli, 2);
    foto.allunga(0, 1);
    // The path is changed only through the button and scegliFoto.
    registra(foto.testo(0, 0, "PERCORSOFOTO", 0, 1, QStringLiteral("")))->impostaSolaLettura(true);
    m_btnPercorso = new QToolButton(m_pnlFoto);
    m_btnPercorso->setObjectName(QStringLiteral("btnPercorsoFoto"));
    m_btnPercorso->setText(QStringLiteral("..."));
    foto.aggiungi(m_btnPercorso, 0, 1);
    m_ridimensiona = new QCheckBox(QStringLiteral("Ridimensiona"), m_pnlFoto);
    m_ridimensiona->setObjectName(QStringLiteral("chkRidimensiona"));
    foto.aggiungi(m_ridimensiona, 1, 0, 2);
    m_foto = new QLabel(m_pnlFoto);
    m_foto->setObjectName(QStringLiteral("imgFoto"));
    m_foto->setAlignment(Qt::AlignCenter);
    m_foto->setMaximumSize(250, 220);
    // An ignored size policy keeps the label from growing to the picture's size; it stays within
    // 250 x 220.
    m_foto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    foto.aggiungi(m_foto, 2, 0, 2);
    foto.griglia()->setRowStretch(2, 1);
    connect(m_btnPercorso, &QToolButton::clicked, this, &TfrmArticoli::scegliFoto);
    // Checked, the picture is stretched to the label; unchecked, it shows at its own size.
    connect(m_ridimensiona, &QCheckBox::toggled, this, [this](bool s) { m_foto->setScaledContents(s); });

    m_pnlMisure = nuovoPannello(QStringLiteral("pnlMisure"), m_paginaVarie);
    // creaMisure fills m_pnlMisure, so the panel must exist first.
    creaMisure();
}

void TfrmArticoli::creaMisure()
{
    auto* lm = new QVBoxLayout(m_pnlMisure);
    lm->setContentsMargins(2, 2, 2, 2);
    lm->setSpacing(2);
    // The bar follows the sizes' actions once the window has made them; the refresh comes first.
    m_barraMisure = new BarraAggiornamento(m_pnlMisure);
    m_barraMisure->setObjectName(QStringLiteral("barraMisure"));
    m_barraMisure->setIconSize(QSize(16, 16));
    lm->addWidget(m_barraMisure);

    auto* campi = new QWidget(m_pnlMisure);
    ModuloCampi m(campi, Misure, 0);
    QGridLayout* g = m.griglia();
    g->setHorizontalSpacing(3);
    g->setVerticalSpacing(2);
    // The sizes' edits go to m_campiMisura, not m_campi. SIGLA, CODICEBARRE and PREZZOPUBBLICO
    // exist on both datasets and would otherwise overwrite the article's edits. The "Misure_"
    // prefix keeps the object names apart too.
    const auto edit = [this, &m](int riga, int coppia, const QString& etichetta, const QString& nome,
                                 int estensione = 1) {
        CampoTesto* c = m.testo(riga, coppia, nome, 0, estensione, etichetta);
        c->setObjectName(QStringLiteral("Misure_") + nome);
        m_campiMisura.insert(nome, c);
        return c;
    };
    // The buttons start disabled; statoMisure enables them while a size is pending.
    const auto pulsante = [this](const QString& nome, const QString& testo, const QString& suggerimento) {
        auto* b = new QToolButton(m_pnlMisure);
        b->setObjectName(nome);
        b->setText(testo);
        b->setToolTip(suggerimento);
        b->setEnabled(false);
        return b;
    };
    // A short code of a dozen characters reads whole.
    CampoTesto* sigla = edit(0, 0, QStringLiteral("Sigla"), QStringLiteral("SIGLA"));
    // Twelve X characters set the minimum width.
    sigla->setMinimumWidth(larghezzaPer(sigla, QString(12, u'X')));
    edit(0, 1, QStringLiteral("Misura"), QStringLiteral("MISURA"));
    edit(1, 0, QStringLiteral("Pezzi Conf."), QStringLiteral("PEZZICONFEZIONE"));
    // Its price runs the size's price chain as the accounting panel's does.
    CampoTesto* prezzo = edit(1, 1, QStringLiteral("Prz.Vend"), QStringLiteral("PREZZOPUBBLICO"));
    prezzo->setMinimumWidth(larghezzaPer(prezzo, ImportoMassimo));
    // The size's price joins the same chain as the accounting fields, so typing here recomputes
    // the size's chain when the panels follow the sizes.
    seguiCatena(prezzo);
    CampoTesto* codiceBarre = edit(2, 0, QStringLiteral("Cod.Barre"), QStringLiteral("CODICEBARRE"), 2);
    // The mask of thirteen digits.
    codiceBarre->setMaxLength(13);
    codiceBarre->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,13}")), codiceBarre));
    m_btnGeneraCB =
        pulsante(QStringLiteral("btnGeneraCodiceBarre"), QStringLiteral("CB"), QStringLiteral("Genera codice a barre"));
    g->addWidget(m_btnGeneraCB, 2, 4);
    edit(3, 0, QStringLiteral("Prz.Cod."), QStringLiteral("PREZZONASCOSTO"), 2);
    m_btnGeneraPrezzo = pulsante(QStringLiteral("btnGeneraPrezzoCodificato"), QStringLiteral("PC"),
                                 QStringLiteral("Genera prezzo codificato"));
    g->addWidget(m_btnGeneraPrezzo, 3, 4);
    edit(4, 0, QStringLiteral("Note"), QStringLiteral("NOTE"), 3);
    m.allunga(0, 1);
    m.allunga(1, 2);
    lm->addWidget(campi);

    // The sizes' grid takes the panel's spare height, with MISURA stretching.
    m_grigliaMisure = new GrigliaDati(Misure,
                                      {{"SIGLA", QStringLiteral("Sigla"), 58},
                                       {"MISURA", QStringLiteral("Misura"), 105},
                                       {"PREZZOPUBBLICO", QStringLiteral("Prz. Vendita"), 98}},
                                      m_pnlMisure);
    m_grigliaMisure->setObjectName(QStringLiteral("grigliaMisure"));
    m_grigliaMisure->impostaColonnaElastica("MISURA");
    lm->addWidget(m_grigliaMisure, 1);

    connect(m_btnGeneraCB, &QToolButton::clicked, this, &TfrmArticoli::generaCodiceBarreMisura);
    connect(m_btnGeneraPrezzo, &QToolButton::clicked, this, &TfrmArticoli::generaPrezzoCodificato);
}

void TfrmArticoli::creaMovimenti()
{
    m_paginaMovimenti = aggiungiPagina(QStringLiteral("&Movimenti"));
    // The movements dataset is read only while this page is showing.
    leggiSoloInPagina(Movimenti, m_paginaMovimenti);
    auto* l = new QVBoxLayout(m_paginaMovimenti);
    l->setContentsMargins(2, 2, 2, 2);
    m_grigliaMovimenti = new GrigliaDati(Movimenti,
                                         {{"DATA_OUT", QStringLiteral("Data"), 80},
                                          {"CODICE_OUT", QStringLiteral("N° Mov."), 60},
                                          {"DES_ARTICOLO_OUT", QStringLiteral("Articolo"), 200},
                                          {"OPERAZIONE_OUT", QStringLiteral("Operazione"), 120},
                                          {"DES_CLIENTE_OUT", QStringLiteral("Cliente"), 160},
                                          {"QUANTITA_OUT", QStringLiteral("Qtà"), 60},
                                          {"TOTALE_OUT", QStringLiteral("Totale"), 80},
                                          {"NOTEBREVI_OUT", QStringLiteral("Note"), 120}},
                                         m_paginaMovimenti);
    m_grigliaMovimenti->setObjectName(QStringLiteral("grigliaMovimenti"));
    m_grigliaMovimenti->setFont(QFont(QStringLiteral("Arial"), 8));
    m_grigliaMovimenti->impostaColonnaElastica("DES_ARTICOLO_OUT");
    l->addWidget(m_grigliaMovimenti);
}

void TfrmArticoli::creaBarraStrumenti()
{
    // The toolbar buttons are inserted into the master panel's horizontal layout.
    auto* barra = qobject_cast<QHBoxLayout*>(pnlMaster()->layout());
    const auto pulsante = [this](const QString& nome, const QIcon& icona, const QString& suggerimento) {
        auto* b = new QToolButton(pnlMaster());
        b->setObjectName(nome);
        b->setIcon(icona);
        b->setToolTip(suggerimento);
        b->setEnabled(false);
        return b;
    };
    // Their windows (labels, map) come later: the buttons stay disabled until then.
    m_btnCodBarre = pulsante(QStringLiteral("btnCodBarre"), style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                             QStringLiteral("Stampa codici a barre articoli generici"));
    // The mark of the sizes' own "Genera prezzo codificato", not one that reads as "read again".
    m_btnPrezziNascosti = pulsante(QStringLiteral("btnPrezziNascosti"), Icone::icona(Icone::Area::Magazzino, "PC"),
                                   QStringLiteral("Creazione automatica prezzi codificati"));
    m_btnMappaMagazzino = pulsante(QStringLiteral("btnMappaMagazzino"), style()->standardIcon(QStyle::SP_DirHomeIcon),
                                   QStringLiteral("Mostra la posizione degli articoli all'interno dei magazzini"));
    // The drop-down offers "Singolo" (the current article) and "Tutti"; a plain click means
    // "Tutti".
    auto* mappa = new QMenu(m_btnMappaMagazzino);
    connect(mappa->addAction(QStringLiteral("Singolo")), &QAction::triggered, this, [this] { mostraMappa(true); });
    connect(mappa->addAction(QStringLiteral("Tutti")), &QAction::triggered, this, [this] { mostraMappa(false); });
    connect(m_btnMappaMagazzino, &QToolButton::clicked, this, [this] { mostraMappa(false); });
    m_btnMappaMagazzino->setMenu(mappa);
    m_btnMappaMagazzino->setPopupMode(QToolButton::MenuButtonPopup);
    m_btnPivot = pulsante(QStringLiteral("btnPivot"), style()->standardIcon(QStyle::SP_FileDialogContentsView),
                          QStringLiteral("Visualizza riepiloghi di controllo"));
    auto* pivot = new QMenu(m_btnPivot);
    // Each opens a new summary of the articles listed now (criteria, those typed on sizes, ordering).
    const auto riepilogo = [this](int modo) {
        // When crea gives no window, nothing happens.
        if (auto* r = FinestraDati::crea<TfrmRiepFornitoriMisure>())
            r->ApriRiepilogo(modo, Articoli->istruzione(), Misure->istruzioneSenzaMaster());
    };
    connect(pivot->addAction(QStringLiteral("Fornitori Misure")), &QAction::triggered, this, [riepilogo] { riepilogo(0); });
    connect(pivot->addAction(QStringLiteral("Articoli Misure")), &QAction::triggered, this, [riepilogo] { riepilogo(1); });
    // A plain click opens "Fornitori Misure".
    connect(m_btnPivot, &QToolButton::clicked, this, [riepilogo] { riepilogo(0); });
    m_btnPivot->setMenu(pivot);
    m_btnPivot->setPopupMode(QToolButton::MenuButtonPopup);
    // Unlike the other buttons made here, the summaries are enabled at once.
    m_btnPivot->setEnabled(true);
    m_siglaCorrente = new QLineEdit(pnlMaster());
    m_siglaCorrente->setObjectName(QStringLiteral("edtSigla"));
    m_siglaCorrente->setReadOnly(true);
    m_siglaCorrente->setFixedWidth(120);
    // The new widgets go right after the print button, in the listed order.
    int posto = barra->indexOf(btnStampa()) + 1;
    for (QWidget* w : {static_cast<QWidget*>(m_btnCodBarre), static_cast<QWidget*>(m_btnPrezziNascosti),
                       static_cast<QWidget*>(m_btnMappaMagazzino), static_cast<QWidget*>(m_btnPivot),
                       static_cast<QWidget*>(m_siglaCorrente)})
        barra->insertWidget(posto++, w);
}

void TfrmArticoli::creaStampe()
{
    QMenu* menu = menuStampa();
    connect(menu->addAction(QStringLiteral("Tabellare")), &QAction::triggered, this, [this] { stampa(false); });
    connect(menu->addAction(QStringLiteral("Dettagli")), &QAction::triggered, this, [this] { stampa(true); });
    // The labels, the catalogue and the price lists come with their own reports.
    const QList<QPair<QString, QStringList>> sottomenu = {
        {QStringLiteral("Etichette"), {"Articoli", "Misure", "Piccole"}},
        {QStringLiteral("Catalogo"), {"Normale", "Ridotto"}},
        {QStringLiteral("Listino"), {"Pubblico", "Interno", "Interno (no CB)"}}};
    for (const auto& [titolo, voci] : sottomenu) {
        QMenu* m = menu->addMenu(titolo);
        // The submenu entries exist but stay disabled.
        for (const QString& v : voci)
            m->addAction(v)->setEnabled(false);
    }
    // The print button itself prints the tabular layout.
    connect(btnStampa(), &QToolButton::clicked, this, [this] { stampa(false); });
    abilitaStampa(true);
}

void TfrmArticoli::dopoApertura()
{
    // Any value other than "N" turns the sizes mode on.
    m_modoMisure = opzione(QStringLiteral("ARTICOLI_MISURE")).toString() != QStringLiteral("N");
    m_creazioneMisura->setVisible(m_modoMisure);
    m_creazioneMisura->setChecked(m_modoMisure);
    // m_pannelli[2] is the sizes panel, by the order built in creaDettagli.
    m_pannelli[2].voce->setVisible(m_modoMisure);
    // Unchecking it moves the panel out of the lower area, where it would otherwise stay hidden
    // but placed.
    if (!m_modoMisure)
        m_pannelli[2].interruttore->setChecked(false);
    disponiPannelli();
    // With sizes, the prices are typed on the sizes; without them, on the article.
    legaContabilita(m_modoMisure ? Misure : Articoli);
    aggiornaTastiMisure();
}

db::Value TfrmArticoli::opzione(const QString& colonna)
{
    // Without a session nothing is set: the defaults an unreadable archive gives.
    Sessione* s = Sessione::corrente();
    return s ? s->opzione(colonna) : db::Value();
}

void TfrmArticoli::legaContabilita(Dataset* dataset)
{
    // m_contabile is remembered so that statoArticoli and ArticoliAfterPost can tell which dataset
    // is bound.
    m_contabile = dataset;
    for (CampoDati* c : std::as_const(m_campiContabili))
        c->collega(dataset, c->colonna());
    // A new chain replaces the old one, which unique_ptr destroys, so only one chain ever follows
    // the fields.
    m_catena = std::make_unique<CatenaPrezzi>(dataset, [this, dataset](const QString& colonna) {
        // "Prz.Vend" of the sizes panel edits the same column as the accounting panel: the field typed in last
        // is the one read.
        if (m_ultimoDigitato && m_ultimoDigitato->dataset() == dataset && m_ultimoDigitato->colonna() == colonna)
            return m_ultimoDigitato->text();
        // The accounting fields are registered in m_campi; a column with none gives an empty text.
        CampoTesto* c = m_campi.value(colonna);
        return c ? c->text() : QString();
    });
}

void TfrmArticoli::ArticoliNewRecord()
{
    if (opzione(QStringLiteral("UTILIZZOCODBARREART")).toString() == QStringLiteral("S")) {
        try {
            const QString codice = ServiziArticoli(transazione()).nuovoCodiceBarre();
            if (!codice.isEmpty())
                Articoli->impostaValore("CODICEBARRE", codice);
        } catch (const db::DbError& e) {
            Messaggi::errore(this, e.userMessage());
        }
    }
    // RICARICO is taken from the option even when that option is null.
    Articoli->impostaValore("RICARICO", opzione(QStringLiteral("RICARICO")));
    const db::Value iva = opzione(QStringLiteral("ALIQUOTAIVA"));
    Articoli->impostaValore("PERC_IVA", iva.isNull() ? db::Value(20.0) : iva);
    const db::Value unita = opzione(QStringLiteral("C_UNITAMISURA"));
    if (!unita.isNull())
        Articoli->impostaValore("C_UNITAMISURA", unita);
    // The modification date is stamped on every new article.
    Articoli->impostaValore("DATAULTIMAMODIFICA", QDateTime::currentDateTime());
    // The prices of an article that gets its first size from itself are typed on the article.
    if (m_modoMisure && m_creazioneMisura->isChecked())
        legaContabilita(Articoli);
}

void TfrmArticoli::ArticoliAfterPost(Dataset* dataset, bool inserito)
{
    // Computed before legaContabilita changes the binding. Only an inserted article with
    // "Creazione misura" checked gets a first size.
    const bool nuovoConMisura = dataset == Articoli && inserito && m_creazioneMisura->isChecked();
    // After any post, in sizes mode, the panels go back to the sizes.
    if (m_modoMisure && m_contabile != Misure)
        legaContabilita(Misure);
    if (Sessione* s = Sessione::corrente())
        s->ArticoliModificati = true;
    if (!nuovoConMisura)
        return;
    const db::Value codice = Articoli->valore("CODICE");
    try {
        // The procedure and its commit form one step; on failure the transaction is rolled back
        // and the article is not reread.
        ServiziArticoli(transazione()).creaPrimaMisura(codice);
        transazione().commit();
    } catch (const db::DbError& e) {
        transazione().rollback();
        Messaggi::errore(this, e.userMessage());
        return;
    }
    // A one-column key row is used to find the saved article again after the reopen.
    const db::Row chiave(std::make_shared<const QStringList>(QStringList{QStringLiteral("CODICE")}), {codice});
    Articoli->riapri();
    Articoli->posizionaChiave(chiave);
    // The sizes are read again so the new first size appears.
    Misure->riapri();
}

void TfrmArticoli::MisureNewRecord()
{
    if (opzione(QStringLiteral("UTILIZZOCODBARREARTDETT")).toString() == QStringLiteral("S")) {
        try {
            // Same rule as the article, under the sizes' own option.
            const QString codice = ServiziArticoli(transazione()).nuovoCodiceBarre();
            if (!codice.isEmpty())
                Misure->impostaValore("CODICEBARRE", codice);
        } catch (const db::DbError& e) {
            Messaggi::errore(this, e.userMessage());
        }
    }
    Misure->impostaValore("RICARICO", opzione(QStringLiteral("RICARICO")));
    const db::Value iva = opzione(QStringLiteral("ALIQUOTAIVA"));
    Misure->impostaValore("PERC_IVA", iva.isNull() ? db::Value(20.0) : iva);
}

bool TfrmArticoli::misuraInAttesaDiModifica() const
{
    const auto s = Misure->stato();
    // A size is pending when it is being edited or inserted; both states enable the generate
    // buttons.
    return s == Dataset::Stato::Modifica || s == Dataset::Stato::Inserimento;
}

bool TfrmArticoli::codiceBarreMisuraCambiato() const
{
    // While a size is edited the list still holds it as it was read; a new one has nothing to compare with.
    const db::Row* salvata =
        Misure->stato() == Dataset::Stato::Modifica ? Misure->riga(Misure->rigaCorrente()) : nullptr;
    // For a new size, salvata is null, so the answer is true. An edited size whose code is
    // unchanged gives false and skips the check.
    return !salvata || salvata->value(QStringLiteral("CODICEBARRE")) != Misure->valore("CODICEBARRE");
}

bool TfrmArticoli::controllaMisura()
{
    // Only a code typed or generated now is checked: one the size already had (its article's, given to its first
    // size, or one stored while the check was off) does not keep the size's other changes from being saved.
    if (misuraInAttesaDiModifica() && codiceBarreMisuraCambiato() &&
        opzione(QStringLiteral("UTILIZZOCODBARREARTDETT")).toString() == QStringLiteral("S") &&
        !ServiziArticoli::codiceBarreValido(Misure->valore("CODICEBARRE").toString())) {
        Messaggi::errore(this, CodiceBarreErrato);
        return false;
    }
    // A size needs its article in the archive.
    if (Articoli->stato() == Dataset::Stato::Inserimento && !azioni()->eseguiConferma())
        return false;
    return true;
}

bool TfrmArticoli::nuovaMisura()
{
    // The answer is false when sizes mode is off, when a new article fails to post, or when the
    // article is still being edited.
    if (!m_modoMisure)
        return false;
    if (Articoli->stato() == Dataset::Stato::Inserimento && !azioni()->eseguiConferma())
        return false;
    // After a successful post the article is back in browse; an edit of an existing article blocks
    // the new size.
    if (Articoli->stato() != Dataset::Stato::Consultazione)
        return false;
    return azioniInferiori()->eseguiInserimento();
}

void TfrmArticoli::aggiornaTastiMisure()
{
    // The sizes' keys answer only while their panel may be used (Shift+F3 on a new article is handled apart).
    const Dataset::Stato s = Articoli->stato();
    if (AzioniDataset* a = azioniInferiori())
        a->impostaTastiAttivi(m_modoMisure && (s == Dataset::Stato::Consultazione || s == Dataset::Stato::Ricerca));
}

void TfrmArticoli::statoMisure()
{
    const bool modifica = misuraInAttesaDiModifica();
    // Both generate buttons work only on a pending size.
    m_btnGeneraCB->setEnabled(modifica);
    m_btnGeneraPrezzo->setEnabled(modifica);
    // The article's keys rest while a size is pending, as its bars do.
    azioni()->impostaTastiAttivi(!Misure->inAttesa());
}

void TfrmArticoli::generaCodiceBarreMisura()
{
    if (!misuraInAttesaDiModifica())
        return;
    QString codice;
    try {
        codice = ServiziArticoli(transazione()).nuovoCodiceBarre();
    } catch (const db::DbError& e) {
        Messaggi::errore(this, e.userMessage());
        return;
    }
    // An empty code (the generator gave nothing) leaves the size unchanged.
    if (codice.isEmpty())
        return;
    Misure->impostaValore("CODICEBARRE", codice);
    // Only this size's article, and only when it has no code of its own: codes already on articles (and on their
    // labels) stay.
    try {
        ServiziArticoli(transazione()).aggiornaCodiceBarreArticolo(Misure->valore("C_ARTICOLO"), codice);
        transazione().commit();
    } catch (const db::DbError& e) {
        transazione().rollback();
        Messaggi::errore(this, e.userMessage());
        return;
    }
    // The header shows the article's code as the procedure left it.
    const db::Value prima = Articoli->valore("CODICEBARRE");
    // The session flag is raised only when the reread shows the article's code actually changed.
    if (Articoli->rileggiCorrente() && Articoli->valore("CODICEBARRE") != prima)
        if (Sessione* s = Sessione::corrente())
            s->ArticoliModificati = true;
}

void TfrmArticoli::generaPrezzoCodificato()
{
    if (!misuraInAttesaDiModifica())
        return;
    // The result is written into the pending size's PREZZONASCOSTO.
    Misure->impostaValore("PREZZONASCOSTO", ServiziArticoli::prezzoCodificato(Misure->valore("PREZZOACQUISTONETTO"),
                                                                              Misure->valore("RICARICO")));
}

void TfrmArticoli::creaPrezziCodificati()
{
    // The batch runs only while the list is browsed.
    if (Articoli->stato() != Dataset::Stato::Consultazione)
        return;
    bool riuscito = true;
    try {
        ServiziArticoli(transazione()).creaPrezziCodificati(Articoli->istruzione());
    } catch (const db::DbError&) {
        transazione().rollback();
        riuscito = false;
    }
    // The sizes shown take what was written.
    try {
        // The sizes are reopened even after a failure, so they show whatever was committed.
        Misure->riapri();
    } catch (const db::DbError&) {
        riuscito = false;
    }
    if (riuscito)
        Messaggi::informazione(this, QStringLiteral("Operazione effettuata con successo"));
    else
        Messaggi::errore(this, QStringLiteral("Si è verificato un errore"));
}

void TfrmArticoli::statoArticoli()
{
    const Dataset::Stato s = Articoli->stato();
    // An insertion posted or given up hands the panels back to the sizes.
    if (m_modoMisure && m_contabile == Articoli && s != Dataset::Stato::Inserimento)
        legaContabilita(Misure);
    // Each entry into edit stamps the current date and time.
    if (s == Dataset::Stato::Modifica)
        Articoli->impostaValore("DATAULTIMAMODIFICA", QDateTime::currentDateTime());
    // Leaving edit or insert releases "Modifica manuale". Its toggled signal calls
    // modificaManuale(false), which locks the stock values again.
    if (s != Dataset::Stato::Modifica && s != Dataset::Stato::Inserimento && m_modificaManuale->isChecked())
        m_modificaManuale->setChecked(false);
    // The photo and shelf-map buttons work only while the article is edited or inserted; the batch
    // and map buttons work only in browse.
    m_btnPercorso->setEnabled(s == Dataset::Stato::Modifica || s == Dataset::Stato::Inserimento);
    m_btnPrezziNascosti->setEnabled(s == Dataset::Stato::Consultazione);
    m_btnMappaMagazzino->setEnabled(s == Dataset::Stato::Consultazione);
    m_btnMappaScaffale->setEnabled(s == Dataset::Stato::Modifica || s == Dataset::Stato::Inserimento);
    aggiornaTastiMisure();
    caricaFoto();
    m_siglaCorrente->setText(Articoli->valore("SIGLA").toString());
}

void TfrmArticoli::mostraMappa(bool singolo)
{
    // The map is shown only while browsing.
    if (Articoli->stato() != Dataset::Stato::Consultazione)
        return;
    // The warehouse and shelf pairs of the listed articles (of the current one only for "Singolo"), grouped.
    IstruzioneDati elenco = Articoli->istruzione();
    if (singolo) {
        IstruzioneSelect soloQuesto(elenco.sql);
        // The added condition uses CODICE qualified as the list's query names it, so it cannot
        // clash with a joined table's column.
        soloQuesto.aggiungiCondizione(QStringLiteral("%1 = :MAPPA_ARTICOLO").arg(soloQuesto.espressioneQualificata("CODICE")));
        elenco.sql = soloQuesto.testo();
        elenco.parametri.push_back({QStringLiteral("MAPPA_ARTICOLO"), Articoli->valore("CODICE")});
    }
    // Grouping gives each warehouse and shelf pair once, however many articles share it.
    elenco.sql = QStringLiteral("SELECT C_MAGAZZINO, C_SCAFFALE FROM (%1) GROUP BY C_MAGAZZINO, C_SCAFFALE "
                                "ORDER BY C_MAGAZZINO, C_SCAFFALE")
                     .arg(elenco.sql);
    TfrmMappaMagazzino mappa(this);
    mappa.MostraMappa(elenco);
}

void TfrmArticoli::scegliScaffaleSullaMappa()
{
    if (Articoli->stato() != Dataset::Stato::Modifica && Articoli->stato() != Dataset::Stato::Inserimento)
        return;
    IstruzioneDati scaffali;
    // Every shelf of every warehouse is offered for the choice.
    scaffali.sql = QStringLiteral("SELECT C_MAGAZZINO,CODICE AS C_SCAFFALE FROM SCAFFALI ORDER BY C_MAGAZZINO, CODICE");
    TfrmMappaMagazzino mappa(this);
    // A false answer (no choice confirmed) leaves the article untouched.
    if (!mappa.MostraMappa(scaffali))
        return;
    // Nothing chosen leaves both as they were: no warehouse 0 to fail the save later.
    if (mappa.MagazzinoScelto <= 0 || mappa.ScaffaleScelto <= 0)
        return;
    Articoli->impostaValore("C_MAGAZZINO", mappa.MagazzinoScelto);
    // The shelves' drop-down lists the chosen warehouse's before the shelf is written, so it shows its name.
    Scaffali->riapri();
    Articoli->impostaValore("C_SCAFFALE", mappa.ScaffaleScelto);
}

void TfrmArticoli::modificaManuale(bool giu)
{
    if (giu && !Messaggi::domanda(this, QStringLiteral("ATTENZIONE !!!!!!! LA MODIFICA DI QUESTI VALORI PUO'\n"
                                                       "CREARE INCONGRUENZE NELLA CONTABILITA' DI MAGAZZINO\n"
                                                       "Continuo lo stesso?"))) {
        // Signals are blocked while the switch is unchecked, so this handler is not entered again.
        const QSignalBlocker blocco(m_modificaManuale);
        m_modificaManuale->setChecked(false);
    }
    // Runs whether the switch stays on or was turned back off.
    aggiornaSolaLetturaMagazzino();
}

void TfrmArticoli::aggiornaSolaLetturaMagazzino()
{
    // The values the database computes from quantities and prices are never typed, even by hand.
    for (CampoTesto* c : std::as_const(m_valoriMagazzino))
        c->impostaSolaLettura(!m_modificaManuale->isChecked() ||
                              (c->dataset() && c->dataset()->calcolataDalDatabase(c->colonna())));
}

void TfrmArticoli::caricaFoto()
{
    // A closed dataset shows no photo.
    mostraFotoArticolo(m_foto, Articoli->aperto() ? Articoli->valore("PERCORSOFOTO").toString() : QString());
}

void TfrmArticoli::scegliFoto()
{
    const auto s = Articoli->stato();
    if (s != Dataset::Stato::Modifica && s != Dataset::Stato::Inserimento)
        return;
    const QString scelto = DialoghiFile::apri(this, QStringLiteral("Selezionare l'immagine da associare all'articolo"),
                                              QString(), QStringLiteral("Immagini (*.png *.jpg *.jpeg *.bmp *.gif)"));
    // A chosen file sets the path and raises the photo flag. A cancel with a path already set
    // offers to clear it. A cancel with no path does nothing.
    if (!scelto.isEmpty()) {
        Articoli->impostaValore("PERCORSOFOTO", scelto);
        Articoli->impostaValore("FLAG_FOTO_MODIFICATA", QStringLiteral("S"));
    } else if (!Articoli->valore("PERCORSOFOTO").isNull() &&
               Messaggi::domanda(this, QStringLiteral("Annullo la foto associata?"))) {
        Articoli->impostaValore("PERCORSOFOTO", db::Value());
    }
    caricaFoto();
}

void TfrmArticoli::disponiPannelli()
{
    // Called from the constructor before any panel is listed: the guard makes that call a no-op.
    if (!m_layoutInferiore || m_pannelli.isEmpty())
        return;
    // Only the layout items are deleted; the panels themselves survive and are reparented below.
    const auto svuota = [](QLayout* l) {
        while (QLayoutItem* i = l->takeAt(0))
            delete i;
    };
    svuota(m_layoutInferiore);
    svuota(m_layoutContabilita);
    svuota(m_layoutVarie);
    int varie = 0;
    for (const Pannello& p : std::as_const(m_pannelli)) {
        // The sizes panel is hidden when sizes mode is off; every other panel stays visible.
        const bool visibile = p.pannello != m_pnlMisure || m_modoMisure;
        // A switched-on panel goes to the lower area with its size limits lifted, whatever its
        // home.
        if (p.interruttore->isChecked()) {
            p.pannello->setParent(m_areaInferiore);
            p.pannello->setMinimumSize(0, 0);
            p.pannello->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            // Equal shares of the width, side by side from the left.
            m_layoutInferiore->addWidget(p.pannello, 1);
        } else if (p.casa == m_paginaContabilita) {
            p.pannello->setParent(m_paginaContabilita);
            p.pannello->setMinimumSize(0, 0);
            p.pannello->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            m_layoutContabilita->addWidget(p.pannello);
        } else {
            p.pannello->setParent(m_paginaVarie);
            p.pannello->setMinimumSize(LarghezzaVarie, AltezzaVarie);
            p.pannello->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            // A hidden panel takes no cell, so the rest pack forward: notes at (0,0), photo at
            // (0,1), sizes at (1,0).
            if (visibile) {
                m_layoutVarie->addWidget(p.pannello, varie / 2, varie % 2);
                ++varie;
            }
        }
        p.pannello->setVisible(visibile);
    }
    // The stretch keeps the accounting page's panels packed to the left.
    m_layoutContabilita->addStretch(1);
}

void TfrmArticoli::stampa(bool dettagli)
{
    if (Articoli->stato() != Dataset::Stato::Consultazione)
        return;
    qint64 quanti = 0;
    try {
        // The count feeds the confirmation dialog; a read error stops the print before any dialog.
        quanti = Articoli->conteggio();
    } catch (const db::DbError& e) {
        Messaggi::errore(this, e.userMessage());
        return;
    }
    // lblFiltro's visibility tells the dialog whether a filter is applied.
    if (!TfrmStampaAnagrafica::conferma(this, lblFiltro()->isVisible(), quanti, QStringLiteral("Stampa")))
        return;
    const IstruzioneDati istruzione = Articoli->istruzione();
    PrintQuery query;
    // Every column of the articles plus the descriptions of category, warehouse and supplier.
    IstruzioneSelect elenco(istruzione.sql);
    const auto colonna = [&elenco](const char* nome) { return elenco.espressioneQualificata(QLatin1String(nome)); };
    elenco.aggiungiColonne(
        QStringLiteral("(SELECT CATEGORIE.DESCRIZIONE FROM CATEGORIE  WHERE CATEGORIE.CODICE = %1) AS CATEGORIA,   "
                       "(SELECT MAGAZZINI.DESCRIZIONE FROM MAGAZZINI  WHERE MAGAZZINI.CODICE = %2) AS MAGAZZINO,   "
                       "(SELECT FORNITORI.RAGIONESOCIALE FROM FORNITORI  WHERE FORNITORI.CODICE = %3) AS FORNITORE")
            .arg(colonna("C_CATEGORIA"), colonna("C_MAGAZZINO"), colonna("C_FORNITORE")));
    query.sql = elenco.testo();
    query.params = istruzione.parametri;
    // The report keeps the list's ordering and parameters.
    query.orderBy = istruzione.colonnaOrdine;
    query.descending = istruzione.discendente;
    const QStringList extra = {"CODICEBARRE", "SIGLA", "DESCRIZIONE", "NOTEBREVI", "POSIZIONE", "PREZZOPUBBLICO"};
    TQRStampa* report = ModuliStampa::QRStampa();
    // With no report module, nothing is printed.
    if (!report)
        return;
    if (dettagli)
        report->StampaGenerica(query, true, QString(), 8, {},
                              {"Sigla|SIGLA|L|100", "Descrizione|DESCRIZIONE|L|400", "Codice Barre|CODICEBARRE|L|200",
                               "Categoria|CATEGORIA|L|200", "Posizione|POSIZIONE|L|150", "Magazzino|MAGAZZINO|L|200",
                               "Fornitore|FORNITORE|L|300", QStringLiteral("Quantità|QUANTITA|R|100"),
                               "P.Pubblico|PREZZOPUBBLICO|R|130|M", "Note|NOTEBREVI|L|400"},
                              extra, QStringLiteral("Anagrafica Articoli"), QStringLiteral("G"));
    else
        report->StampaGenerica(query, false, QString(), 12, {},
                              {"Sigla|SIGLA|L|100", "Descrizione|DESCRIZIONE|L|300", "Posizione|POSIZIONE|L|80",
                               QStringLiteral("Quantità|QUANTITA|R|60"), "P.Pubblico|PREZZOPUBBLICO|R|70|M"},
                              extra, QStringLiteral("Anagrafica Articoli"), QStringLiteral("T"));
}

QColor TfrmArticoli::coloreRiga(int riga) const
{
    const bool corrente = riga == Articoli->rigaCorrente();
    // The current row is read from the edit buffer, so an unsaved quantity colours the row at
    // once.
    const db::Value quantita = corrente ? Articoli->valore("QUANTITA") : Articoli->valoreRiga(riga, "QUANTITA");
    const db::Value scorta = corrente ? Articoli->valore("SCORTAMINIMA") : Articoli->valoreRiga(riga, "SCORTAMINIMA");
    // A null quantity or minimum stock leaves the default colour.
    if (quantita.isNull() || scorta.isNull())
        return {};
    // Quantity 3 against a minimum of 5 gives the warning colour; 5 against 5 does too, while 6
    // does not.
    return quantita.toMoney() <= scorta.toMoney() ? ColoreSottoScorta : QColor();
}

void TfrmArticoli::seguiCatena(CampoTesto* campo)
{
    // Only a change of the text counts: arrows, Tab, Ctrl+A or Shift alone recompute nothing. The edit has
    // written what it could read into the row before this runs (its own handler was connected first).
    connect(campo, &QLineEdit::textEdited, this, [this, campo] {
        // The price chain's reader prefers this field's text for its column, so the last edit
        // typed wins between the two price edits.
        m_ultimoDigitato = campo;
        if (m_catena)
            m_catena->testoModificato(campo->colonna());
    });
}
