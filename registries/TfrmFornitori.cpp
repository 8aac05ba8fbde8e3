/*
 * Builds the supplier registry window: a list, a details page, an accounting page and a warehouse
 * page, all bound to the Fornitori dataset read with FOR UPDATE. A towns dataset feeds the town
 * lookup, and the print query reads the town names. The movements dataset follows the current
 * supplier's code. New rows take the session's default town and its CAP. Picking a town while
 * inserting refills CAP, and each confirmed save flags the session's suppliers as changed.
 * Printing counts the rows, asks for confirmation and hands the list's statement to the shared
 * print module.
 */
#include "TfrmFornitori.h"

#include "ModuliStampa.h"
#include "TQRStampa.h"
#include "TfrmStampaAnagrafica.h"

#include "AzioniDataset.h"
#include "CampoLookup.h"
#include "CampoMemo.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "DbError.h"
#include "GrigliaDati.h"
#include "IstruzioneSelect.h"
#include "ModuloCampi.h"
#include "ServiziClienti.h"
#include "Sessione.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every column but the notes memo, which the database cannot order.
const QStringList ColonneRicerca = {"CODICE",      "ATTIVO",      "SIGLA",     "RAGIONESOCIALE", "INDIRIZZO",
                                    "C_COMUNE",    "CAP",         "CODFISCPIVA", "RIFERIMENTO",  "TELEFONO1",
                                    "TELEFONO2",   "TELEFONO3",   "FAX",       "EMAIL",          "NOTEBREVI",
                                    "SALDOARTICOLI", "SALDO"};

// These are the output columns of the movements procedure with their titles. The same order
// indexes posti and larghezze in creaMagazzino, so all three lists must keep the same length,
// eight.
const QList<QPair<QString, QString>> ColonneMovimenti = {{"CODICE_OUT", "N°Mov."},     {"DATA_OUT", "Data"},
                                                         {"OPERAZIONE_OUT", "C/S"},    {"SIGLA_OUT", "Sigla Art."},
                                                         {"ARTICOLO_OUT", "Articolo"}, {"CATEGORIA_OUT", "Categoria"},
                                                         {"TOTALE_OUT", "Totale"},     {"NOTEBREVI_OUT", "Note"}};

} // namespace

TfrmFornitori::TfrmFornitori(QWidget* parent)
    : FinestraElencoDettagli(QStringLiteral("Archivio Fornitori"), aiutoBreve(), parent)
{
    Fornitori = creaPrincipale(QStringLiteral("SELECT * FROM FORNITORI FOR UPDATE"), {"CODICE"},
                               QStringLiteral("GEN_FORNITORI"));
    Fornitori->impostaMaiuscole({"SIGLA", "RAGIONESOCIALE", "INDIRIZZO", "CODFISCPIVA", "TELEFONO1", "TELEFONO2",
                                 "TELEFONO3", "FAX", "EMAIL", "NOTEBREVI"});
    Fornitori->impostaVuotoNullo({"ATTIVO"});
    Fornitori->impostaPredefinito("ATTIVO", QStringLiteral("S"));
    // Both amounts start from a default-constructed Money on new rows.
    Fornitori->impostaPredefinito("SALDO", Money());
    Fornitori->impostaPredefinito("SALDOARTICOLI", Money());
    // The database keeps both amounts: the window never writes them.
    Fornitori->impostaCalcolateDalDatabase({"SALDOARTICOLI", "SALDO"});
    Fornitori->impostaOrdinabili(ColonneRicerca);
    Fornitori->impostaRicercabili(ColonneRicerca);
    const QList<QPair<const char*, QString>> etichette = {
        {"SIGLA", QStringLiteral("Sigla")},
        {"RAGIONESOCIALE", QStringLiteral("Rag. Soc.")},
        {"INDIRIZZO", QStringLiteral("Indirizzo")},
        {"C_COMUNE", QStringLiteral("Comune")},
        {"CAP", QStringLiteral("CAP")},
        {"CODFISCPIVA", QStringLiteral("Codice Fiscale / P.IVA")},
        {"RIFERIMENTO", QStringLiteral("Riferimento")},
        {"ATTIVO", QStringLiteral("Attivo?")},
        {"TELEFONO1", QStringLiteral("Tel. 1")},
        {"TELEFONO2", QStringLiteral("Tel. 2")},
        {"TELEFONO3", QStringLiteral("Tel. 3")},
        {"FAX", QStringLiteral("Fax")},
        {"EMAIL", QStringLiteral("E-mail")},
        {"NOTEBREVI", QStringLiteral("Note brevi")},
        {"NOTE", QStringLiteral("Note estese")},
        {"SALDOARTICOLI", QStringLiteral("Acquisto Articoli")},
    };
    // Column names are written as Latin-1 literals and turned into QString here. NOTE gets a label
    // though it is neither orderable nor searchable, and SALDO gets none.
    for (const auto& [colonna, testo] : etichette)
        Fornitori->impostaEtichetta(QString::fromLatin1(colonna), testo);
    Fornitori->ordina("RAGIONESOCIALE");

    // The towns dataset has no FOR UPDATE and is keyed on CODICE, the column the lookup matches
    // C_COMUNE against.
    Comuni = aggiungiDataset(new Dataset(this));
    Comuni->impostaSql(QStringLiteral("SELECT * FROM COMUNI"));
    Comuni->impostaChiavi({"CODICE"});
    Comuni->ordina("DESCRIZIONE");

    // Read only while "&Magazzino" shows, so moving through the suppliers reads no movements.
    MovimentiArt = aggiungiDataset(new Dataset(this), false);
    // The procedure takes the year, the supplier and a date range from a fixed start to the
    // current date. Only the supplier parameter is bound explicitly below.
    MovimentiArt->impostaSql(
        QStringLiteral("SELECT * FROM VIS_MOVIMENTI_FORNITORI_ART(:ANNO, :C_FORNITORE, '01/01/1990', CURRENT_DATE)"));
    // The key pairs the movement number with RIGA_OUT, so CODICE_OUT alone is not taken as unique.
    MovimentiArt->impostaChiavi({"CODICE_OUT", "RIGA_OUT"});
    // :C_FORNITORE follows the CODICE of the current supplier, so the movements change with the
    // selected row.
    MovimentiArt->legaParametro(":C_FORNITORE", Fornitori, "CODICE");
    Sessione::legaAnnoEsercizio(MovimentiArt);
    QStringList colonneMovimenti;
    // One pass collects the column names for ordering and searching and also labels each column.
    for (const auto& [colonna, titolo] : ColonneMovimenti) {
        colonneMovimenti << colonna;
        MovimentiArt->impostaEtichetta(colonna, titolo);
    }
    MovimentiArt->impostaOrdinabili(colonneMovimenti);
    MovimentiArt->impostaRicercabili(colonneMovimenti);
    MovimentiArt->ordina("CODICE_OUT");

    GrigliaDati* elenco = creaGriglia({{"RAGIONESOCIALE", QStringLiteral("Ragione Sociale"), 200},
                                       {"INDIRIZZO", QStringLiteral("Indirizzo"), 140},
                                       {"TELEFONO1", QStringLiteral("Tel1"), 98},
                                       {"NOTEBREVI", QStringLiteral("Note"), 32}});
    elenco->impostaColonnaElastica("RAGIONESOCIALE");
    aggiungiGrigliaSalvata(elenco, QStringLiteral("Fornitori.grd"));

    // The pages are built only after all three datasets exist, because the town lookup binds to
    // Comuni and the warehouse fields bind to MovimentiArt.
    creaDettagli();
    creaContabilita();
    creaMagazzino();
    creaMenuStampa();
    creaRicercaIncrementale();
    impostaInvioTraCampi(true);

    // New rows get their default town from FornitoriNewRecord, and confirmed saves go to
    // FornitoriAfterPost.
    connect(Fornitori, &Dataset::nuovaRiga, this, &TfrmFornitori::FornitoriNewRecord);
    connect(Fornitori, &Dataset::dopoConferma, this, &TfrmFornitori::FornitoriAfterPost);
}

void TfrmFornitori::creaMenuStampa()
{
    QMenu* menu = menuStampa();
    // Both print paths, the menu entries and the button itself, go through btnStampaClick. The
    // button always asks for Tabellare.
    connect(menu->addAction(QStringLiteral("Tabellare")), &QAction::triggered, this,
            [this] { btnStampaClick(VoceStampa::Tabellare); });
    connect(menu->addAction(QStringLiteral("Dettagli")), &QAction::triggered, this,
            [this] { btnStampaClick(VoceStampa::Dettagli); });
    connect(btnStampa(), &QToolButton::clicked, this, [this] { btnStampaClick(VoceStampa::Tabellare); });
    abilitaStampa(true);
}

PrintQuery TfrmFornitori::queryStampa() const
{
    // Starts from the list's current statement, so the printout keeps the list's parameters and
    // its ordering column and direction.
    const IstruzioneDati i = Fornitori->istruzione();
    PrintQuery q;
    q.params = i.parametri;
    q.orderBy = i.colonnaOrdine;
    q.descending = i.discendente;
    // The suppliers with their town's name beside them.
    IstruzioneSelect istruzione(i.sql);
    // The town name is added as a scalar subquery on the qualified C_COMUNE, so no join is needed.
    // A supplier without a town keeps its row, with COMUNE null.
    istruzione.aggiungiColonne(
        QStringLiteral("(SELECT COMUNI.DESCRIZIONE FROM COMUNI  WHERE COMUNI.CODICE = %1) AS COMUNE")
            .arg(istruzione.espressioneQualificata(QStringLiteral("C_COMUNE"))));
    q.sql = istruzione.testo();
    return q;
}

bool TfrmFornitori::btnStampaClick(VoceStampa voce)
{
    // Printing is refused in any state but Consultazione, for example while a row is being
    // inserted or a search is being typed.
    if (Fornitori->stato() != Dataset::Stato::Consultazione)
        return false;
    qint64 righe = 0;
    try {
        // The row count feeds the confirmation. A read error cancels the print silently by
        // returning false.
        righe = Fornitori->conteggio();
    } catch (const db::DbError&) {
        return false;
    }
    // conferma is told whether the list is filtered and how many rows it holds. A refusal returns
    // false before any query is built.
    if (!TfrmStampaAnagrafica::conferma(this, Fornitori->filtrato(), righe))
        return false;
    const PrintQuery q = queryStampa();
    // Dettagli prints six columns with the G layout and the second argument true. Every other
    // entry, Tabellare included, prints four columns with the T layout.
    if (voce == VoceStampa::Dettagli)
        return ModuliStampa::QRStampa()->StampaGenerica(
            q, true, {}, 8, {},
            {"Sigla|SIGLA|L|150", "Rag.Sociale|RAGIONESOCIALE|L|300", "Indirizzo|INDIRIZZO|L|300",
             "Comune|Comune|L|200", "Telefono|TELEFONO1|L|200", "Note|NOTEBREVI|L|500"},
            {}, QStringLiteral("Anagrafica Fornitori"), QStringLiteral("G"));
    return ModuliStampa::QRStampa()->StampaGenerica(
        q, false, {}, 8, {},
        {"Rag.Sociale|RAGIONESOCIALE|L|200", "Indirizzo|INDIRIZZO|L|250", "Comune|Comune|L|100",
         "Telefono|TELEFONO1|L|100"},
        {}, QStringLiteral("Anagrafica Fornitori"), QStringLiteral("T"));
}

void TfrmFornitori::creaDettagli()
{
    // Fields are placed by row and column pair. Pair 0 stretches twice as much as pair 1.
    ModuloCampi m(paginaDettagli(), Fornitori);
    m.allunga(0, 2);
    m.allunga(1, 1);
    m.testo(0, 0, "SIGLA", 140);
    m.sn(0, 1, "ATTIVO");
    CampoTesto* ragioneSociale = m.testo(1, 0, "RAGIONESOCIALE", 0, 2);
    m.testo(2, 0, "INDIRIZZO", 0, 2);
    // The lookup writes the chosen town's CODICE into C_COMUNE, shows its DESCRIZIONE, and lists
    // the name and province to choose from.
    m_comune = m.lookup(3, 0, Comuni, {{"C_COMUNE", "CODICE"}}, "DESCRIZIONE",
                        {{"DESCRIZIONE", QStringLiteral("Comune"), 0}, {"SIGLAPROVINCIA", QStringLiteral("Provincia"), 50}});
    // rigaScelta fires when a town is picked, and comunePrescelto then refills CAP if a row is
    // being inserted.
    connect(m_comune, &CampoLookup::rigaScelta, this, &TfrmFornitori::comunePrescelto);
    m.testo(3, 1, "CAP", 90);
    m.testo(4, 0, "CODFISCPIVA", 260);
    m.testo(4, 1, "RIFERIMENTO");
    m.testo(5, 0, "TELEFONO1", 200);
    m.testo(5, 1, "TELEFONO2", 200);
    m.testo(6, 0, "TELEFONO3", 200);
    m.testo(6, 1, "FAX", 200);
    m.testo(7, 0, "EMAIL", 0, 2);
    m.testo(8, 0, "NOTEBREVI", 0, 2);
    CampoMemo* note = m.memo(9, 0, "NOTE", 2);
    impostaCampoInserimento(ragioneSociale);
    salvaAllUscita(note);
}

void TfrmFornitori::creaContabilita()
{
    m_contabilita = aggiungiPagina(QStringLiteral("&Contabilità"));
    ModuloCampi m(m_contabilita, Fornitori);
    CampoTesto* acquisti = m.testo(0, 0, "SALDOARTICOLI", 140);
    // Kept by the database: never typed, but searched on like every other column.
    const auto solaLettura = [acquisti](Dataset::Stato s) { acquisti->impostaSolaLettura(s != Dataset::Stato::Ricerca); };
    // Applied once for the starting state, then again on every state change of Fornitori.
    solaLettura(Dataset::Stato::Inattivo);
    connect(Fornitori, &Dataset::statoCambiato, this, solaLettura);
    m.allunga(1, 1);
    // The grid's row 1 takes the spare height, keeping the field at the top of the page.
    m.griglia()->setRowStretch(1, 1);
}

void TfrmFornitori::creaMagazzino()
{
    m_magazzino = aggiungiPagina(QStringLiteral("&Magazzino"));
    leggiSoloInPagina(MovimentiArt, m_magazzino);
    auto* corpo = new QVBoxLayout(m_magazzino);
    corpo->setContentsMargins(2, 2, 2, 2);
    // The suppliers' keys and bars serve every other page; on this one they act on the movements.
    m_azioniMovimenti = datasetPerPagina(m_magazzino, MovimentiArt);

    // The current line in full, and the boxes where search criteria on the movements are typed.
    auto* riquadro = new QWidget(m_magazzino);
    auto* riga = new QHBoxLayout(riquadro);
    riga->setContentsMargins(4, 2, 4, 2);
    auto* barra = new QToolBar(riquadro);
    barra->setIconSize(QSize(16, 16));
    barra->addAction(m_azioniMovimenti->cerca());
    riga->addWidget(barra, 0, Qt::AlignTop);
    auto* campi = new QWidget(riquadro);
    riga->addWidget(campi, 1);
    ModuloCampi m(campi, MovimentiArt, 0);
    m.griglia()->setHorizontalSpacing(6);
    m.griglia()->setVerticalSpacing(3);
    // First row: number, date, direction, short code, total; second row: the texts, the article widest.
    const struct
    {
        int riga, coppia, larghezza, estensione;
    } posti[] = {{0, 0, 80, 1}, {0, 1, 100, 1}, {0, 2, 40, 1},  {0, 3, 130, 1},
                 {1, 0, 0, 3},  {1, 3, 0, 1},   {0, 4, 110, 1}, {1, 4, 0, 1}};
    CampoTesto* primo = nullptr;
    for (int i = 0; i < ColonneMovimenti.size(); ++i) {
        const auto& p = posti[i];
        CampoTesto* c = m.testo(p.riga, p.coppia, ColonneMovimenti[i].first, p.larghezza, p.estensione);
        // Keeps the first field made, CODICE_OUT's, which takes the focus when a search on the
        // movements starts.
        primo = primo ? primo : c;
    }
    connect(m_azioniMovimenti, &AzioniDataset::ricercaIniziata, primo, [primo] { primo->setFocus(); });
    // Pairs 0 to 2 stretch by 1 and pairs 3 and 4 by 2, giving the category, note and total
    // columns more room.
    for (int coppia = 0; coppia < 5; ++coppia)
        m.allunga(coppia, coppia < 3 ? 1 : 2);
    corpo->addWidget(riquadro);

    QList<ColonnaGriglia> colonne;
    // Grid column widths, in the same order as ColonneMovimenti.
    const int larghezze[] = {60, 84, 41, 89, 169, 133, 66, 100};
    for (int i = 0; i < ColonneMovimenti.size(); ++i)
        colonne.append({ColonneMovimenti[i].first, ColonneMovimenti[i].second, larghezze[i]});
    // The movements grid sits under the criteria box and takes all the spare height of the page.
    m_grigliaMovimenti = new GrigliaDati(MovimentiArt, colonne, m_magazzino);
    m_grigliaMovimenti->setObjectName(QStringLiteral("grigliaMovimenti"));
    corpo->addWidget(m_grigliaMovimenti, 1);
}

std::optional<db::Row> TfrmFornitori::comune(const db::Value& codice)
{
    try {
        // The town reads are the registries' one, shared with the customers.
        return ServiziClienti(transazioneLista()).comune(codice);
    } catch (const db::DbError&) {
        // A read error yields no town, so callers leave CAP as it is.
        return std::nullopt;
    }
}

void TfrmFornitori::FornitoriNewRecord()
{
    Sessione* s = Sessione::corrente();
    // With no session the default is null and the new row is left untouched.
    const db::Value predefinito = s ? s->opzione(QStringLiteral("C_COMUNE")) : db::Value();
    if (predefinito.isNull())
        return;
    // If the session's C_COMUNE option holds a code, the new row gets it. When that town is found,
    // the row also gets the town's CAP; a code with no town row leaves CAP unset.
    Fornitori->impostaValore("C_COMUNE", predefinito);
    if (const auto c = comune(predefinito))
        Fornitori->impostaValore("CAP", c->value("CAP"));
}

void TfrmFornitori::comunePrescelto()
{
    // Only while inserting: picking a town on an existing supplier leaves its CAP as it was.
    if (Fornitori->stato() != Dataset::Stato::Inserimento)
        return;
    if (const auto c = comune(Fornitori->valore("C_COMUNE")))
        Fornitori->impostaValore("CAP", c->value("CAP"));
}

void TfrmFornitori::FornitoriAfterPost()
{
    // Set after every confirmed save of a supplier. With no current session the save goes
    // unflagged.
    if (Sessione* s = Sessione::corrente())
        s->FornitoriModificati = true;
}
