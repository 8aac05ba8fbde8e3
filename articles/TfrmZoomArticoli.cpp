/*
 * A modal article picker. Articoli is the master list, with the supplier's name joined in; Misure
 * holds the sizes of the current article; Fornitori, Categorie and Magazzini feed the header's
 * lookups. The bar, header fields and two grids all act on these datasets, and typing in the
 * header while in search mode builds criteria. seguiStato and caricaFoto follow the master's
 * signals to keep the filter label, focus, picture and the session's remembered search in step.
 * SelezionaArticolo runs the window, conferma accepts from either grid, and risposta turns the
 * caller's "target=source" lines into values from the chosen size or article.
 */
#include "TfrmZoomArticoli.h"

#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "BarraNavigazioneDati.h"
#include "BarraRicerca.h"
#include "CampoLookup.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "DbError.h"
#include "FormatoValori.h"
#include "FotoArticolo.h"
#include "GrigliaDati.h"
#include "Messaggi.h"
#include "Modale.h"
#include "ModuloCampi.h"
#include "PannelloDati.h"
#include "SelezioneArticoli.h"
#include "Sessione.h"
#include "UscitaCampo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The column of a request's source, without the prefix that sends it to the article.
QString colonnaSorgente(const QString& sorgente, bool* soloArticolo)
{
    // Example: " articoli.Prezzo " gives PREZZO with soloArticolo true; "prezzo" gives PREZZO with
    // it false. The prefix test ignores case and the result is upper case.
    static const QString Prefisso = QStringLiteral("ARTICOLI.");
    const QString s = sorgente.trimmed();
    *soloArticolo = s.startsWith(Prefisso, Qt::CaseInsensitive);
    return (*soloArticolo ? s.mid(Prefisso.size()) : s).toUpper();
}

} // namespace

TfrmZoomArticoli::TfrmZoomArticoli(QWidget* parent)
    : DialogoDati(QStringLiteral("Selezione articoli"), PannelloDati::aiutoBreve(), parent)
{
    PannelloDati* dati = this->dati();
    dati->impostaInvioTraCampi(true);

    // The article texts are kept upper case by the archive: criteria on them run on their indexes.
    Articoli = dati->aggiungiDataset(new Dataset(dati));
    // The correlated subquery adds the supplier's name as DES_FORNITORE, or NULL when the article
    // has no matching supplier.
    Articoli->impostaSql(QStringLiteral("SELECT A.*, (SELECT RAGIONESOCIALE FROM FORNITORI F WHERE F.CODICE = "
                                        "A.C_FORNITORE) DES_FORNITORE FROM ARTICOLI A"));
    Articoli->impostaChiavi({"CODICE"});
    Articoli->impostaMaiuscole({"DESCRIZIONE", "SIGLA", "CODICEBARRE", "POSIZIONE", "NOTEBREVI"});
    Articoli->ordina("DESCRIZIONE");

    Misure = dati->aggiungiDataset(new Dataset(dati));
    Misure->impostaSql(QStringLiteral("SELECT * FROM ARTICOLI_DETT"));
    Misure->impostaChiavi({"C_ARTICOLO", "CODICE"});
    // Sizes follow the current article: their C_ARTICOLO is tied to the article's CODICE.
    Misure->legaMaster(Articoli, {{"C_ARTICOLO", "CODICE"}});
    Misure->impostaMaiuscole({"SIGLA", "MISURA", "CODICEBARRE"});
    Misure->ordina("CODICE");
    // A bar code typed on the sizes keeps the articles having such a size.
    Articoli->aggiungiDettaglioRicerca(Misure);

    // Each lookup archive is keyed on CODICE, ordered by the column it shows, and keeps that
    // column upper case.
    const auto archivio = [dati](const QString& sql, const QString& ordine) {
        auto* d = dati->aggiungiDataset(new Dataset(dati));
        d->impostaSql(sql);
        d->impostaChiavi({"CODICE"});
        d->impostaMaiuscole({ordine});
        d->ordina(ordine);
        return d;
    };
    Fornitori = archivio(QStringLiteral("SELECT * FROM FORNITORI"), QStringLiteral("RAGIONESOCIALE"));
    Categorie = archivio(QStringLiteral("SELECT * FROM CATEGORIE"), QStringLiteral("DESCRIZIONE"));
    Magazzini = archivio(QStringLiteral("SELECT * FROM MAGAZZINI"), QStringLiteral("DESCRIZIONE"));

    // The bar: navigation with jumps, apply and drop a search, search and count, the filter label.
    m_azioni = new AzioniDataset(Articoli, dati, false, true);
    auto* pnlMaster = new QWidget(dati);
    auto* barra = new QHBoxLayout(pnlMaster);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->setSpacing(6);
    m_navigatore = new BarraNavigazioneDati(pnlMaster, true);
    m_navigatore->collega(Articoli);
    auto* aggiornamento = new BarraAggiornamento(pnlMaster, BarraAggiornamento::ConfermaAnnulla);
    aggiornamento->collega(m_azioni);
    auto* ricerca = new BarraRicerca(pnlMaster);
    ricerca->collega(m_azioni);
    m_lblFiltro = BarraRicerca::creaEtichettaFiltro(pnlMaster);
    barra->addWidget(m_navigatore);
    barra->addWidget(aggiornamento);
    barra->addWidget(ricerca);
    barra->addStretch();
    barra->addWidget(m_lblFiltro);

    // The header: the article's supplier, category and warehouse, its codes and description, a size's bar code,
    // and its picture. The order of declaration is the order of Tab.
    auto* testata = new QWidget(dati);
    ModuloCampi m(testata, Articoli, 2);
    m.allunga(0, 1);
    m.allunga(1, 1);
    // Each lookup writes the archive's CODICE into the article's column and shows the archive's
    // text; the drop-down's single column is stretched to the list's width.
    const auto lookup = [&m](int riga, Dataset* elenco, const char* colonna, const char* mostrata,
                             const QString& etichetta) {
        CampoLookup* c = m.lookup(riga, 0, elenco, {{QString::fromLatin1(colonna), "CODICE"}},
                                  QString::fromLatin1(mostrata), {{QString::fromLatin1(mostrata), QString(), 200}}, 1,
                                  etichetta);
        c->elenco()->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        return c;
    };
    lookup(0, Fornitori, "C_FORNITORE", "RAGIONESOCIALE", QStringLiteral("Fornitore"));
    lookup(1, Categorie, "C_CATEGORIA", "DESCRIZIONE", QStringLiteral("Categoria"));
    lookup(2, Magazzini, "C_MAGAZZINO", "DESCRIZIONE", QStringLiteral("Magazzino"));
    m.testo(0, 1, "SIGLA", 0, 1, QStringLiteral("Sigla"));
    m.testo(1, 1, "CODICEBARRE", 0, 1, QStringLiteral("Cod.Barre"));
    m_descrizione = m.testo(3, 0, "DESCRIZIONE", 0, 2, QStringLiteral("Descrizione"));
    // m.su(Misure) puts this field on the sizes dataset; the object name keeps it apart from the
    // article's own bar code field.
    CampoTesto* codiceMisure = m.su(Misure).testo(2, 1, "CODICEBARRE", 0, 1, QStringLiteral("Cod.Barre Misure"));
    codiceMisure->setObjectName(QStringLiteral("CODICEBARREMISURE"));
    m_foto = new QLabel(testata);
    m_foto->setObjectName(QStringLiteral("imgFoto"));
    m_foto->setFixedSize(96, 96);
    m_foto->setAlignment(Qt::AlignCenter);
    m_foto->setScaledContents(true);
    m_foto->setFrameShape(QFrame::StyledPanel);
    // The picture spans rows 0 to 3 of column 4, to the right of the fields, aligned to the top.
    m.griglia()->addWidget(m_foto, 0, 4, 4, 1, Qt::AlignTop);

    // Leaving the sizes' bar code while searching applies the search, as the save button does.
    connect(new UscitaCampo(codiceMisure), &UscitaCampo::uscito, this, [this] {
        if (Articoli->stato() == Dataset::Stato::Ricerca)
            m_azioni->eseguiConferma();
    });

    // The articles, and beside them the sizes of the current one.
    auto* divisore = new QSplitter(Qt::Horizontal, dati);
    m_grigliaArticoli = new GrigliaDati(Articoli,
                                       {{"DESCRIZIONE", QStringLiteral("Descrizione"), 200},
                                        {"SIGLA", QStringLiteral("Sigla"), 70},
                                        {"CODICEBARRE", QStringLiteral("Cod.Barre"), 100},
                                        {"POSIZIONE", QStringLiteral("Posizione"), 70},
                                        {"PREZZOPUBBLICO", QStringLiteral("Prz Pubbl"), 70},
                                        {"QUANTITA", QStringLiteral("Qtà"), 45},
                                        {"NOTEBREVI", QStringLiteral("Note"), 120}},
                                       divisore);
    m_grigliaArticoli->setObjectName(QStringLiteral("grigliaArticoli"));
    auto* pnlMisure = new QWidget(divisore);
    auto* lm = new QVBoxLayout(pnlMisure);
    lm->setContentsMargins(0, 0, 0, 0);
    lm->setSpacing(2);
    lm->addWidget(new QLabel(QStringLiteral("Misure"), pnlMisure));
    m_grigliaMisure = new GrigliaDati(Misure,
                                     {{"SIGLA", QStringLiteral("Sigla"), 60},
                                      {"MISURA", QStringLiteral("Misura"), 66},
                                      {"PREZZOPUBBLICO", QStringLiteral("Prz Pubb."), 62},
                                      {"QUANTITA", QStringLiteral("Qtà"), 45},
                                      {"QUANTITAACQ", QStringLiteral("Qtà Acq."), 50},
                                      {"QUANTITAVEN", QStringLiteral("Qtà Ven."), 50},
                                      {"CODICEBARRE", QStringLiteral("Cod.Barre"), 100},
                                      {"NOTE", QStringLiteral("Note"), 100}},
                                     pnlMisure);
    m_grigliaMisure->setObjectName(QStringLiteral("grigliaMisure"));
    lm->addWidget(m_grigliaMisure, 1);
    divisore->addWidget(m_grigliaArticoli);
    divisore->addWidget(pnlMisure);
    divisore->setStretchFactor(0, 3);
    divisore->setStretchFactor(1, 2);
    // Both grids' column layouts are saved under these names.
    dati->aggiungiGrigliaSalvata(m_grigliaArticoli, QStringLiteral("ZoomArtM.grd"));
    dati->aggiungiGrigliaSalvata(m_grigliaMisure, QStringLiteral("ZoomArtD.grd"));
    impostaFuocoIniziale(m_grigliaArticoli);

    auto* corpo = new QVBoxLayout(dati);
    corpo->setContentsMargins(4, 4, 4, 4);
    corpo->setSpacing(4);
    corpo->addWidget(pnlMaster);
    corpo->addWidget(testata);
    corpo->addWidget(divisore, 1);

    // Enter on the sizes confirms; anywhere else it moves between the controls. A double click confirms on
    // either list.
    for (const Qt::Key invio : {Qt::Key_Return, Qt::Key_Enter})
        dati->dichiaraTasto(
            QKeySequence(invio), [this] { return m_grigliaMisure->hasFocus(); }, [this] { conferma(true); });
    connect(m_grigliaArticoli, &GrigliaDati::rigaDoppioClic, this, [this] { conferma(false); });
    connect(m_grigliaMisure, &GrigliaDati::rigaDoppioClic, this, [this] { conferma(true); });

    // State and filter changes refresh the label, the session's search and the picture; a row move
    // or a reset of the rows only refreshes the picture.
    connect(Articoli, &Dataset::statoCambiato, this, &TfrmZoomArticoli::seguiStato);
    connect(Articoli, &Dataset::filtroCambiato, this, &TfrmZoomArticoli::seguiStato);
    connect(Articoli, &Dataset::rigaCambiata, this, &TfrmZoomArticoli::caricaFoto);
    connect(Articoli, &Dataset::righeAzzerate, this, &TfrmZoomArticoli::caricaFoto);

    setMinimumWidth(545);
    resize(820, 540);
}

// Restores the remembered search, then sets m_pronto so seguiStato may start writing the session's
// search; until then the signals from opening the lists would replace the remembered search with
// an empty one.
void TfrmZoomArticoli::dopoApertura()
{
    // The search of the last selection, if any.
    const Sessione* s = Sessione::corrente();
    if (s && !s->RicercaSelezioneArticoli.isEmpty()) {
        try {
            // A failure is shown and the list stays as it opened.
            Articoli->ripristinaCriteri(s->RicercaSelezioneArticoli);
        } catch (const db::DbError& e) {
            Messaggi::errore(this, e.userMessage());
        }
    }
    m_pronto = true;
    // Called once here so the label, focus and picture match the state after the restore.
    seguiStato();
}

void TfrmZoomArticoli::seguiStato()
{
    const Dataset::Stato stato = Articoli->stato();
    // An inactive list has nothing to show or remember.
    if (stato == Dataset::Stato::Inattivo)
        return;
    // The search in force is the one the next selection starts with, also when there is none (once the one
    // remembered was taken up: the lists open unfiltered first).
    if (Sessione* s = Sessione::corrente(); s && m_pronto && stato != Dataset::Stato::Ricerca)
        s->RicercaSelezioneArticoli = Articoli->filtrato() ? Articoli->criteriComeTesto() : QString();
    m_lblFiltro->setVisible(Articoli->filtrato());
    // In search mode the cursor goes to the description so typing starts a criterion there.
    if (stato == Dataset::Stato::Ricerca)
        m_descrizione->setFocus();
    caricaFoto();
}

void TfrmZoomArticoli::caricaFoto()
{
    // Only a real current row has a picture: in search mode the row holds criteria, and a closed
    // or empty list has none, so an empty path is passed instead.
    const bool riga = Articoli->aperto() && Articoli->stato() != Dataset::Stato::Ricerca && !Articoli->vuoto();
    mostraFotoArticolo(m_foto, riga ? Articoli->valore("PERCORSOFOTO").toString() : QString());
}

void TfrmZoomArticoli::PosizionaArticolo(const QStringList& valori)
{
    QList<QPair<QString, QString>> coppie;
    // Example: "CODICE=12" gives the pair (CODICE, 12); a line with no '=' or starting with it is
    // skipped. Only the name is trimmed, the value is kept as given.
    for (const QString& riga : valori) {
        const qsizetype uguale = riga.indexOf(QLatin1Char('='));
        if (uguale > 0)
            coppie.append({riga.left(uguale).trimmed(), riga.mid(uguale + 1)});
    }
    if (coppie.isEmpty() || !Articoli->aperto())
        return;
    try {
        // The search begins from the first row.
        Articoli->primo();
        Articoli->posizionaCorrispondenza(coppie);
    } catch (const db::DbError& e) {
        Messaggi::errore(this, e.userMessage());
    }
}

bool TfrmZoomArticoli::conferma(bool daMisure)
{
    GrigliaDati* g = daMisure ? m_grigliaMisure : m_grigliaArticoli;
    // Refuses during search or editing, and on an empty grid, so nothing is confirmed without a
    // row under it.
    if (Articoli->stato() != Dataset::Stato::Consultazione || g->model()->rowCount() == 0)
        return false;
    // Set before accept so SelezionaArticolo, once the modal run returns, knows which grid chose.
    m_daMisure = daMisure;
    accept();
    return true;
}

QStringList TfrmZoomArticoli::risposta(const QStringList& richieste, bool daMisure) const
{
    // The chosen article's sizes answer for the columns they have, the article for the others; a source found in
    // neither answers empty.
    const bool conMisure = Misure->aperto() && !Misure->vuoto();
    const QStringList colonneMisure = Misure->colonne();
    const QStringList colonneArticoli = Articoli->colonne();
    QStringList out;
    for (const QString& riga : richieste) {
        const qsizetype uguale = riga.indexOf(QLatin1Char('='));
        // Example: "DES=ARTICOLI.DESCRIZIONE" gives target "DES" and column DESCRIZIONE read from
        // the article even when sizes have it; a line with no '=' keeps the whole line as target
        // and gets an empty source, hence an empty answer.
        const QString destinazione = uguale < 0 ? riga : riga.left(uguale);
        const QString nome = destinazione.trimmed().toUpper();
        // Confirmed from the articles, no size was chosen.
        if (!daMisure && (nome == QStringLiteral("C_ARTICOLO_DETT") || nome == QStringLiteral("DES_MISURA")))
            continue;
        bool soloArticolo = false;
        const QString colonna = colonnaSorgente(uguale < 0 ? QString() : riga.mid(uguale + 1), &soloArticolo);
        QString testo;
        // Size columns win when a size row exists and the source does not force the article.
        if (conMisure && !soloArticolo && colonneMisure.contains(colonna))
            testo = FormatoValori::testoModifica(Misure->valore(colonna), Misure->infoColonna(colonna));
        else if (colonneArticoli.contains(colonna))
            testo = FormatoValori::testoModifica(Articoli->valore(colonna), Articoli->infoColonna(colonna));
        // The target goes back untrimmed; an empty value is sent as
        // SelezioneArticoli::MarcatoreNullo.
        out << destinazione + QLatin1Char('=') + (testo.isEmpty() ? SelezioneArticoli::MarcatoreNullo : testo);
    }
    return out;
}

bool TfrmZoomArticoli::SelezionaArticolo(QStringList& richieste)
{
    // Reset so a choice from an earlier showing cannot carry over.
    m_daMisure = false;
    if (Modale::esegui(this) != QDialog::Accepted) {
        // On cancel the caller's list is emptied as well as false returned.
        richieste.clear();
        return false;
    }
    richieste = risposta(richieste, m_daMisure);
    return true;
}
