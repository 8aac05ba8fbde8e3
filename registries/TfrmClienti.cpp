/*
 * Builds the customers window: the CLIENTI list with a details page, an amounts page, a movements
 * page and a hidden privacy page, plus a print menu and Ctrl+C. Comuni serves the town lookup, and
 * MovimentiArt lists the current customer's movements for the working year. A print goes from
 * btnStampaClick through the confirmation and queryStampa to one of the print modules. A new row
 * and a town chosen in the lookup take their postal code through comune(), which reads COMUNI in
 * the list's transaction. After each save the session is flagged and, when the PRIVACY option is
 * S, the privacy page covers the data.
 */
#include "TfrmClienti.h"

#include "ModuliStampa.h"
#include "TQREtichetteAnagrafica.h"
#include "TQRStampa.h"
#include "TfrmStampaAnagrafica.h"

#include "AzioniDataset.h"
#include "CampoLookup.h"
#include "CampoMemo.h"
#include "CampoSN.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "DbError.h"
#include "GrigliaDati.h"
#include "IstruzioneSelect.h"
#include "ModuloCampi.h"
#include "ServiziClienti.h"
#include "Sessione.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <tuple>

namespace {

// Columns the customers can be sorted and searched on; both lists get the same set.
const QStringList ColonneRicerca = {"CODICE",   "ATTIVO",      "SIGLA",     "NOMINATIVO", "INDIRIZZO", "DOCUMENTO",
                                    "C_COMUNE", "CAP",         "TELEFONO1", "TELEFONO2",  "TELEFONO3", "FAX",
                                    "EMAIL",    "CODFISCPIVA", "NOTEBREVI", "SALDO"};

// Movement columns with their labels. creaMagazzino places their fields in this order, with one
// entry of its posti table for each of the eight.
const QList<QPair<QString, QString>> ColonneMovimenti = {{"CODICE_OUT", "N°Mov."},     {"DATA_OUT", "Data"},
                                                         {"OPERAZIONE_OUT", "C/S"},    {"SIGLA_OUT", "Sigla Art."},
                                                         {"ARTICOLO_OUT", "Articolo"}, {"CATEGORIA_OUT", "Categoria"},
                                                         {"TOTALE_OUT", "Totale"},     {"NOTEBREVI_OUT", "Note"}};

} // namespace

TfrmClienti::TfrmClienti(QWidget* parent)
    : FinestraElencoDettagli(QStringLiteral("Archivio Clienti"), aiutoLungo(), parent)
{
    Clienti =
        creaPrincipale(QStringLiteral("SELECT * FROM CLIENTI FOR UPDATE"), {"CODICE"}, QStringLiteral("GEN_CLIENTI"));
    Clienti->impostaMaiuscole({"SIGLA", "NOMINATIVO", "INDIRIZZO", "CODFISCPIVA", "TELEFONO1", "TELEFONO2", "TELEFONO3",
                               "FAX", "EMAIL", "NOTEBREVI"});
    Clienti->impostaVuotoNullo({"SIGLA", "NOMINATIVO", "ATTIVO", "TELEFONO1", "TESSERATO", "ABBONATO"});
    // Values a new row starts with: ATTIVO S, TESSERATO and ABBONATO N, AFFIDABILITA 0, and
    // default Money for the three amounts.
    Clienti->impostaPredefinito("ATTIVO", QStringLiteral("S"));
    Clienti->impostaPredefinito("AFFIDABILITA", 0);
    Clienti->impostaPredefinito("SALDO", Money());
    Clienti->impostaPredefinito("SALDOARTICOLI", Money());
    Clienti->impostaPredefinito("SALDOABBONAMENTO", Money());
    Clienti->impostaPredefinito("TESSERATO", QStringLiteral("N"));
    Clienti->impostaPredefinito("ABBONATO", QStringLiteral("N"));
    Clienti->impostaOrdinabili(ColonneRicerca);
    Clienti->impostaRicercabili(ColonneRicerca);
    const QList<QPair<const char*, QString>> etichette = {
        {"SIGLA", QStringLiteral("Sigla")},
        {"NOMINATIVO", QStringLiteral("Nominativo")},
        {"INDIRIZZO", QStringLiteral("Indirizzo")},
        {"C_COMUNE", QStringLiteral("Comune")},
        {"CAP", QStringLiteral("CAP")},
        {"CODFISCPIVA", QStringLiteral("Codice Fiscale / P.IVA")},
        {"ATTIVO", QStringLiteral("Attivo?")},
        {"DOCUMENTO", QStringLiteral("Documento")},
        {"AFFIDABILITA", QStringLiteral("Affidabilità")},
        {"TELEFONO1", QStringLiteral("Tel. 1")},
        {"TELEFONO2", QStringLiteral("Tel. 2")},
        {"TELEFONO3", QStringLiteral("Tel. 3")},
        {"FAX", QStringLiteral("Fax")},
        {"EMAIL", QStringLiteral("E-mail")},
        {"NOTEBREVI", QStringLiteral("Note brevi")},
        {"NOTE", QStringLiteral("Note estese")},
        {"SALDO", QStringLiteral("Rendita Noleggi")},
        {"SALDOARTICOLI", QStringLiteral("Rendita Articoli")},
        {"SALDOABBONAMENTO", QStringLiteral("Saldo abbonamento")},
    };
    // Column names are written as Latin-1 literals and turned into QString here.
    for (const auto& [colonna, testo] : etichette)
        Clienti->impostaEtichetta(QString::fromLatin1(colonna), testo);
    Clienti->ordina("NOMINATIVO");

    // Comuni feeds the town lookup in creaDettagli.
    Comuni = aggiungiDataset(new Dataset(this));
    Comuni->impostaSql(QStringLiteral("SELECT * FROM COMUNI"));
    Comuni->impostaChiavi({"CODICE"});
    Comuni->ordina("DESCRIZIONE");

    // Read only while "&Magazzino" shows, so moving through the customers reads no movements.
    MovimentiArt = aggiungiDataset(new Dataset(this), false);
    // The procedure takes the year, the customer and a date range from 01/01/1990 to today; the
    // customer is bound on the next lines and the year by the session.
    MovimentiArt->impostaSql(
        QStringLiteral("SELECT * FROM VIS_MOVIMENTI_CLIENTE_ART(:ANNO, :C_CLIENTE, '01/01/1990', CURRENT_DATE)"));
    // A movement row is identified by the movement number together with its line.
    MovimentiArt->impostaChiavi({"CODICE_OUT", "RIGA_OUT"});
    MovimentiArt->legaParametro(":C_CLIENTE", Clienti, "CODICE");
    // The working year is the current row of the year list: taken at every opening, and a change of year in the
    // main window reads the movements again.
    Sessione::legaAnnoEsercizio(MovimentiArt);
    QStringList colonneMovimenti;
    for (const auto& [colonna, titolo] : ColonneMovimenti) {
        colonneMovimenti << colonna;
        MovimentiArt->impostaEtichetta(colonna, titolo);
    }
    MovimentiArt->impostaOrdinabili(colonneMovimenti);
    MovimentiArt->impostaRicercabili(colonneMovimenti);
    MovimentiArt->ordina("CODICE_OUT");

    GrigliaDati* elenco = creaGriglia({{"NOMINATIVO", QStringLiteral("Nominativo"), 236},
                                       {"INDIRIZZO", QStringLiteral("Indirizzo"), 300},
                                       {"TELEFONO1", QStringLiteral("Tel1"), 98},
                                       {"NOTEBREVI", QStringLiteral("Note"), 50}});
    // The name column takes up whatever width the grid has left.
    elenco->impostaColonnaElastica("NOMINATIVO");
    aggiungiGrigliaSalvata(elenco, QStringLiteral("Clienti.grd"));

    creaDettagli();
    creaContabilita();
    creaMagazzino();
    creaPrivacy();
    creaMenuStampa();
    creaRicercaIncrementale();
    impostaInvioTraCampi(true);

    // A new row gets the default town; a save flags the session and may show the privacy page.
    connect(Clienti, &Dataset::nuovaRiga, this, &TfrmClienti::ClientiNewRecord);
    connect(Clienti, &Dataset::dopoConferma, this, &TfrmClienti::ClientiAfterPost);
    // Every change of state checks the page shown again: unless the privacy page is current, it is
    // hidden.
    connect(Clienti, &Dataset::statoCambiato, this, [this] { paginaCambiata(pagine()->currentIndex()); });
    // Moving to any other tab hides the privacy page.
    connect(pagine(), &QTabWidget::currentChanged, this, &TfrmClienti::paginaCambiata);

    // Ctrl+C is the window's wherever the focus is, as long as the customers are browsed.
    dichiaraTasto(
        QKeySequence::Copy,
        [this] { return Clienti->stato() == Dataset::Stato::Consultazione && !Clienti->vuoto(); },
        [this] { QGuiApplication::clipboard()->setText(testoIndirizzo()); });
}

void TfrmClienti::creaMenuStampa()
{
    // Each menu entry calls btnStampaClick with its own item.
    auto voce = [this](QMenu* menu, const QString& testo, VoceStampa v) {
        connect(menu->addAction(testo), &QAction::triggered, this, [this, v] { btnStampaClick(v); });
    };
    QMenu* menu = menuStampa();
    voce(menu, QStringLiteral("Tabellare"), VoceStampa::Tabellare);
    voce(menu, QStringLiteral("Dettagli"), VoceStampa::Dettagli);
    QMenu* tessere = menu->addMenu(QStringLiteral("Tessere"));
    voce(tessere, QStringLiteral("Tutte"), VoceStampa::TessereTutte);
    voce(tessere, QStringLiteral("Singola"), VoceStampa::TessereSingola);
    QMenu* etichette = menu->addMenu(QStringLiteral("Etichette"));
    voce(etichette, QStringLiteral("Tutte"), VoceStampa::EtichetteTutte);
    voce(etichette, QStringLiteral("Singola"), VoceStampa::EtichetteSingola);
    voce(menu, QStringLiteral("Magazzino"), VoceStampa::Magazzino);
    // A plain click on the button prints the tabular list.
    connect(btnStampa(), &QToolButton::clicked, this, [this] { btnStampaClick(VoceStampa::Tabellare); });
    abilitaStampa(true);
}

PrintQuery TfrmClienti::queryStampa(VoceStampa voce) const
{
    PrintQuery q;
    // The movement list's statement is used as it is, with no extra condition or columns.
    if (voce == VoceStampa::Magazzino) {
        // The movement list's own statement; the year and the customer travel as its parameters.
        const IstruzioneDati i = MovimentiArt->istruzione();
        q.sql = i.sql;
        q.params = i.parametri;
        q.orderBy = i.colonnaOrdine;
        q.descending = i.discendente;
        return q;
    }
    // Every other item starts from the customers' own statement, its parameters and its order.
    const IstruzioneDati i = Clienti->istruzione();
    q.sql = i.sql;
    q.params = i.parametri;
    q.orderBy = i.colonnaOrdine;
    q.descending = i.discendente;
    // The statement text is edited here: a condition for a single customer and two town columns,
    // then the text is taken back.
    IstruzioneSelect istruzione(q.sql);
    if (voce == VoceStampa::TessereSingola || voce == VoceStampa::EtichetteSingola) {
        // The current customer only; its code travels as a parameter.
        istruzione.aggiungiCondizione(istruzione.espressioneQualificata(QStringLiteral("CODICE")) +
                                      QStringLiteral(" = :CODICE_STAMPA"));
        // The value is the current row's CODICE at the moment of printing.
        q.params.push_back({QStringLiteral("CODICE_STAMPA"), Clienti->valore(QStringLiteral("CODICE"))});
    }
    // The customers with their town's name and province beside them.
    const QString comune = istruzione.espressioneQualificata(QStringLiteral("C_COMUNE"));
    // Two scalar subqueries add COMUNE and SIGLAPROV; a customer with no town, or an unknown one,
    // gets nulls there.
    istruzione.aggiungiColonne(
        QStringLiteral("(SELECT COMUNI.DESCRIZIONE FROM COMUNI  WHERE COMUNI.CODICE = %1) AS COMUNE, (SELECT "
                       "COMUNI.SIGLAPROVINCIA FROM COMUNI  WHERE COMUNI.CODICE = %1) AS SIGLAPROV")
            .arg(comune));
    q.sql = istruzione.testo();
    return q;
}

bool TfrmClienti::btnStampaClick(VoceStampa voce)
{
    // Printing happens only while browsing; during edit, insert or search the call returns false
    // without asking anything.
    if (Clienti->stato() != Dataset::Stato::Consultazione)
        return false;
    qint64 righe = 0;
    try {
        // A database error while counting ends the print before the dialog shows.
        righe = Clienti->conteggio();
    } catch (const db::DbError&) {
        return false;
    }
    // The dialog shows the customers list's filter state and count, also for the movements
    // printout.
    if (!TfrmStampaAnagrafica::conferma(this, Clienti->filtrato(), righe))
        return false;
    const PrintQuery q = queryStampa(voce);
    switch (voce) {
    case VoceStampa::Dettagli:
        // Landscape detail sheets in size 8, with no large title and no totals.
        return ModuliStampa::QRStampa()->StampaGenerica(
            q, true, {}, 8, {},
            {"Sigla|SIGLA|L|150", "Nominativo|NOMINATIVO|L|300", "Indirizzo|INDIRIZZO|L|300", "Comune|Comune|L|200",
             "Telefono|TELEFONO1|L|200", "Note|NOTEBREVI|L|500"},
            {}, QStringLiteral("Anagrafica Clienti"), QStringLiteral("G"));
    case VoceStampa::Tabellare:
        // Portrait table in size 8 of name, address, town and telephone.
        return ModuliStampa::QRStampa()->StampaGenerica(
            q, false, {}, 8, {},
            {"Nominativo|NOMINATIVO|L|200", "Indirizzo|INDIRIZZO|L|250", "Comune|Comune|L|100",
             "Telefono|TELEFONO1|L|100"},
            {}, QStringLiteral("Anagrafica Clienti"), QStringLiteral("T"));
    case VoceStampa::TessereTutte:
    case VoceStampa::TessereSingola:
        // Cards and address labels go to the same module with the same numbers; only the field
        // lists differ, and the labels' fields have no captions.
        return ModuliStampa::QREtichetteAnagrafica()->StampaEtichette(
            q, false, 7, 3,
            {"Nominativo|NOMINATIVO|L|230", "Indirizzo|INDIRIZZO|L|230", "Comune|Comune|L|230",
             "Telefono|TELEFONO1|L|230", "Sigla|SIGLA|L|80", "Tessera|DATITESSERA|L|100"});
    case VoceStampa::EtichetteTutte:
    case VoceStampa::EtichetteSingola:
        return ModuliStampa::QREtichetteAnagrafica()->StampaEtichette(
            q, false, 7, 3, {"|NOMINATIVO|L|200", "|INDIRIZZO|L|250", "|CAP|L|50", "|COMUNE|L|80", "|SIGLAPROV|L|50"});
    case VoceStampa::Magazzino:
        // The movements as a table, TOTALE_OUT printed as an amount (M), under a title that names
        // the current customer; no totals line.
        return ModuliStampa::QRStampa()->StampaGenerica(
            q, false, {}, 8, {},
            {"Data|DATA_OUT|L|80", "Sigla|SIGLA_OUT|L|80", "Articolo|ARTICOLO_OUT|L|200", "C/S|OPERAZIONE_OUT|C|40",
             "Categoria|CATEGORIA_OUT|L|150", "Totale|TOTALE_OUT|R|50|M"},
            {},
            QStringLiteral("Movimenti magazzino\nCliente ") + Clienti->valore(QStringLiteral("NOMINATIVO")).toString(),
            QStringLiteral("T"));
    }
    // Reached only by an item the switch does not name.
    return false;
}

void TfrmClienti::creaDettagli()
{
    ModuloCampi m(paginaDettagli(), Clienti);
    m.allunga(0, 2);
    m.allunga(1, 1);
    m.testo(0, 0, "SIGLA", 140);
    CampoTesto* nominativo = m.testo(1, 0, "NOMINATIVO", 0, 2);
    m.testo(2, 0, "INDIRIZZO", 0, 2);
    // The lookup ties C_COMUNE to the town's CODICE and shows its DESCRIZIONE, with a pick list of
    // town and province; choosing a row calls comunePrescelto.
    m_comune = m.lookup(3, 0, Comuni, {{"C_COMUNE", "CODICE"}}, "DESCRIZIONE",
                        {{"DESCRIZIONE", QStringLiteral("Comune"), 0}, {"SIGLAPROVINCIA", QStringLiteral("Provincia"), 50}});
    // The postal code comes with the chosen town.
    connect(m_comune, &CampoLookup::rigaScelta, this, &TfrmClienti::comunePrescelto);
    m.testo(3, 1, "CAP", 90);
    m.testo(4, 0, "CODFISCPIVA", 260);
    m.sn(4, 1, "ATTIVO");
    m.testo(5, 0, "DOCUMENTO");
    m.testo(5, 1, "AFFIDABILITA", 70);
    m.testo(6, 0, "TELEFONO1", 200);
    m.testo(6, 1, "TELEFONO2", 200);
    m.testo(7, 0, "TELEFONO3", 200);
    m.testo(7, 1, "FAX", 200);
    m.testo(8, 0, "EMAIL", 0, 2);
    m.testo(9, 0, "NOTEBREVI", 0, 2);
    CampoMemo* note = m.memo(10, 0, "NOTE", 2);
    impostaCampoInserimento(nominativo);
    salvaAllUscita(note);
}

void TfrmClienti::creaContabilita()
{
    m_contabilita = aggiungiPagina(QStringLiteral("&Contabilità"));
    ModuloCampi m(m_contabilita, Clienti);
    QList<CampoTesto*> importi;
    for (const char* colonna : {"SALDO", "SALDOARTICOLI", "SALDOABBONAMENTO"})
        importi << m.testo(int(importi.size()), 0, QString::fromLatin1(colonna), 140);
    // Amounts the database keeps: never typed, but searched on like every other column.
    const auto solaLettura = [importi](Dataset::Stato s) {
        for (CampoTesto* c : importi)
            c->impostaSolaLettura(s != Dataset::Stato::Ricerca);
    };
    // Applied once before any change of state, with Inattivo, so the amounts start read-only.
    solaLettura(Dataset::Stato::Inattivo);
    // From then on they become editable only while the list is in Ricerca.
    connect(Clienti, &Dataset::statoCambiato, this, solaLettura);
    m.allunga(1, 1);
    m.griglia()->setRowStretch(3, 1);
}

void TfrmClienti::creaMagazzino()
{
    m_magazzino = aggiungiPagina(QStringLiteral("&Magazzino"));
    // The movements are read only while this page shows.
    leggiSoloInPagina(MovimentiArt, m_magazzino);
    auto* corpo = new QVBoxLayout(m_magazzino);
    corpo->setContentsMargins(2, 2, 2, 2);
    // The customers' keys and bars serve every other page; on this one they act on the movements.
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
        // riga is the form row; coppia, the label-and-field pair on it; larghezza, the field width
        // (0 leaves it free); estensione, the pairs it covers.
        int riga, coppia, larghezza, estensione;
    } posti[] = {{0, 0, 80, 1}, {0, 1, 100, 1}, {0, 2, 40, 1},  {0, 3, 130, 1},
                 {1, 0, 0, 3},  {1, 3, 0, 1},   {0, 4, 110, 1}, {1, 4, 0, 1}};
    CampoTesto* primo = nullptr;
    for (int i = 0; i < ColonneMovimenti.size(); ++i) {
        const auto& p = posti[i];
        // posti[i] places ColonneMovimenti[i]: entry 4, ARTICOLO_OUT, goes on row 1 at pair 0 with
        // no fixed width and covers 3 pairs.
        CampoTesto* c = m.testo(p.riga, p.coppia, ColonneMovimenti[i].first, p.larghezza, p.estensione);
        // Keeps the first field, CODICE_OUT, for the search focus.
        primo = primo ? primo : c;
    }
    // Starting a search on the movements puts the cursor in the number field; the connection lasts
    // as long as that field.
    connect(m_azioniMovimenti, &AzioniDataset::ricercaIniziata, primo, [primo] { primo->setFocus(); });
    for (int coppia = 0; coppia < 5; ++coppia)
        m.allunga(coppia, coppia < 3 ? 1 : 2);
    corpo->addWidget(riquadro);

    m_grigliaMovimenti = new GrigliaDati(MovimentiArt,
                                         {{"CODICE_OUT", QStringLiteral("N°Mov."), 60},
                                          {"DATA_OUT", QStringLiteral("Data"), 84},
                                          {"OPERAZIONE_OUT", QStringLiteral("C/S"), 41},
                                          {"SIGLA_OUT", QStringLiteral("Sigla Art."), 89},
                                          {"ARTICOLO_OUT", QStringLiteral("Articolo"), 169},
                                          {"CATEGORIA_OUT", QStringLiteral("Categoria"), 133},
                                          {"TOTALE_OUT", QStringLiteral("Totale"), 66},
                                          {"NOTEBREVI_OUT", QStringLiteral("Note"), 100}},
                                         m_magazzino);
    m_grigliaMovimenti->setObjectName(QStringLiteral("grigliaMovimenti"));
    // The article column takes up whatever width the grid has left.
    m_grigliaMovimenti->impostaColonnaElastica("ARTICOLO_OUT");
    corpo->addWidget(m_grigliaMovimenti, 1);
}

void TfrmClienti::creaPrivacy()
{
    // No title, and the tab is hidden at once: the page shows only through mostraPrivacy.
    m_privacy = aggiungiPagina(QString());
    auto* l = new QVBoxLayout(m_privacy);
    auto* testo = new QLabel(QStringLiteral("Operazione completata"), m_privacy);
    testo->setAlignment(Qt::AlignCenter);
    QFont f = testo->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    testo->setFont(f);
    l->addWidget(testo);
    pagine()->setTabVisible(pagine()->indexOf(m_privacy), false);
}

db::Value TfrmClienti::valoreDefault(const QString& colonna)
{
    // Without a session nothing is set: the defaults an unreadable archive gives.
    Sessione* s = Sessione::corrente();
    return s ? s->opzione(colonna) : db::Value();
}

std::optional<db::Row> TfrmClienti::comune(const db::Value& codice)
{
    try {
        // A database error counts as an unknown town, so callers change the postal code only when
        // a row is found.
        return ServiziClienti(transazioneLista()).comune(codice);
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

void TfrmClienti::ClientiNewRecord()
{
    const db::Value predefinito = valoreDefault(QStringLiteral("C_COMUNE"));
    // With no C_COMUNE option, the new row keeps the dataset's defaults.
    if (predefinito.isNull())
        return;
    Clienti->impostaValore("C_COMUNE", predefinito);
    // The postal code follows the default town only when that town reads back.
    if (const auto c = comune(predefinito))
        Clienti->impostaValore("CAP", c->value("CAP"));
}

void TfrmClienti::comunePrescelto()
{
    // A town picked while editing brings its postal code, over one typed by hand.
    if (const auto c = comune(Clienti->valore("C_COMUNE")))
        Clienti->impostaValore("CAP", c->value("CAP"));
}

void TfrmClienti::ClientiAfterPost()
{
    // The session flag is set on every save, whatever the privacy option says.
    if (Sessione* s = Sessione::corrente())
        s->ClientiModificati = true;
    // Privacy: the customer's data leave the screen once saved.
    mostraPrivacy(Clienti->stato() == Dataset::Stato::Consultazione &&
                  valoreDefault(QStringLiteral("PRIVACY")).toString() == QStringLiteral("S"));
}

void TfrmClienti::mostraPrivacy(bool mostra)
{
    const int indice = pagine()->indexOf(m_privacy);
    if (mostra) {
        // The tab is shown before it is made current.
        pagine()->setTabVisible(indice, true);
        pagine()->setCurrentIndex(indice);
    } else if (pagine()->isTabVisible(indice)) {
        pagine()->setTabVisible(indice, false);
    }
}

void TfrmClienti::paginaCambiata(int indice)
{
    QWidget* pagina = pagine()->widget(indice);
    // The privacy page stays while it is the page shown; moving to any other page removes it.
    if (pagina != m_privacy)
        mostraPrivacy(false);
}

QString TfrmClienti::testoIndirizzo()
{
    // Empty while editing or with no customers, which is also what the Ctrl+C guard asks for.
    if (Clienti->stato() != Dataset::Stato::Consultazione || Clienti->vuoto())
        return {};
    // Name N, address A, CAP C and town T in province P give "N A C T (P)"; an unknown town leaves
    // "N A C  ()".
    const auto c = comune(Clienti->valore("C_COMUNE"));
    const auto testo = [](const db::Value& v) { return v.toString(); };
    return testo(Clienti->valore("NOMINATIVO")) + u' ' + testo(Clienti->valore("INDIRIZZO")) + u' ' +
           testo(Clienti->valore("CAP")) + u' ' + (c ? testo(c->value("DESCRIZIONE")) : QString()) +
           QStringLiteral(" (") + (c ? testo(c->value("SIGLAPROVINCIA")) : QString()) + u')';
}
