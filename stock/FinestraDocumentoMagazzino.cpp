/*
 * Builds what every stock document window shares. A subclass first calls creaControparti,
 * creaTestate and creaRighe in that order, because creaRighe links the lines to m_testate and
 * creaLookupControparte reads the parties, their name column and the header's party column set by
 * the first two. Only then come componiDettagli and creaNumeroData, which build widgets over those
 * datasets. Both the header and the lines call dopoSalvataggio after a confirm, which rereads the
 * header so that totals kept by the database show up. Amount boxes are registered by column in
 * m_importi, and each key released in one calls the subclass's ricalcola.
 */
#include "FinestraDocumentoMagazzino.h"

#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "BarraNavigazioneDati.h"
#include "CampoLookup.h"
#include "CampoMemo.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "FormatoValori.h"
#include "GrigliaDati.h"
#include "Messaggi.h"
#include "ModuloCampi.h"
#include "Money.h"
#include "Sessione.h"

#include <QApplication>
#include <QDate>
#include <QGroupBox>
#include <QToolButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

FinestraDocumentoMagazzino::FinestraDocumentoMagazzino(const QString& titolo, QWidget* parent)
    : FinestraElencoDettagli(titolo, aiutoLungo(), parent)
{
    // Stock documents have no printouts of their own.
    btnStampa()->hide();
    impostaInvioTraCampi(true);
}

void FinestraDocumentoMagazzino::etichette(Dataset* dataset, const QList<QPair<const char*, const char*>>& voci)
{
    // Column names are read as Latin-1 and captions as UTF-8, so captions such as "N°" or
    // "Quantità" keep their accented characters.
    for (const auto& [colonna, testo] : voci)
        dataset->impostaEtichetta(QString::fromLatin1(colonna), QString::fromUtf8(testo));
}

Dataset* FinestraDocumentoMagazzino::creaControparti(const QString& tabella, const QString& nome)
{
    m_controparti = aggiungiDataset(new Dataset(this), false);
    m_controparti->impostaSql(QStringLiteral("SELECT * FROM %1").arg(tabella));
    m_controparti->impostaChiavi({"CODICE"});
    m_controparti->impostaMaiuscole({nome});
    m_controparti->ordina(nome);
    // The name column recorded here is later the lookup's shown and searched column, and the value
    // copied into the header's description.
    m_nomeControparte = nome;
    // The sizes of the line selector: a big table as well, read by key.
    ArticoliMisure = aggiungiDataset(new Dataset(this), false);
    return m_controparti;
}

Dataset* FinestraDocumentoMagazzino::creaTestate(const QString& tabella, const QString& generatore,
                                                 const QString& colonnaControparte, const QString& opzioneCausale,
                                                 const QStringList& totali, const QStringList& scritteAltrove)
{
    m_testate = creaPrincipale(QStringLiteral("SELECT * FROM %1 FOR UPDATE").arg(tabella), {"ANNO", "DATA", "CODICE"});
    m_testate->impostaGeneratore("CODICE", generatore);
    // Without a session the documents get no link to the working year.
    if (Sessione* s = Sessione::corrente())
        m_testate->legaMaster(&s->Anni(), {{"ANNO", "ANNO"}});
    // The database keeps the totals from the lines and mirrors the document as a stock movement.
    m_testate->impostaCalcolateDalDatabase(totali + scritteAltrove + QStringList{"C_MOV_MAG"});
    // A new header starts each total from a default Money() until the values the database computed
    // are read back after saving.
    for (const QString& c : totali)
        m_testate->impostaPredefinito(c, Money());
    m_colonnaControparte = colonnaControparte;
    // The option name is captured by value because the lambda runs long after this call returns;
    // without a session a new header gets only today's date.
    connect(m_testate, &Dataset::nuovaRiga, this, [this, opzioneCausale] {
        m_testate->impostaValore("DATA", QDate::currentDate());
        if (Sessione* s = Sessione::corrente())
            m_testate->impostaValore("C_CAUSALE", s->opzione(opzioneCausale));
    });
    // Saving a header triggers a reread of it by key.
    connect(m_testate, &Dataset::dopoConferma, this, &FinestraDocumentoMagazzino::dopoSalvataggio);
    // What another workstation wrote meanwhile (an invoice, a line of another till) is read on request.
    barraAggiornamento()->impostaPulsanti(BarraAggiornamento::TuttiERileggi);
    return m_testate;
}

Dataset* FinestraDocumentoMagazzino::creaRighe(const QString& tabella, const QString& colonnaDocumento,
                                               const QString& generatore)
{
    Righe = new Dataset(this);
    Righe->impostaSql(QStringLiteral("SELECT * FROM %1 FOR UPDATE").arg(tabella));
    Righe->impostaChiavi({"ANNO", "DATA", colonnaDocumento, "CODICE"});
    Righe->impostaGeneratore("CODICE", generatore);
    // The lines follow the current header: their ANNO, DATA and document column match the header's
    // ANNO, DATA and CODICE, and the four columns form the line key.
    Righe->legaMaster(m_testate, {{"ANNO", "ANNO"}, {"DATA", "DATA"}, {colonnaDocumento, "CODICE"}});
    Righe->impostaMaiuscole({"NOTERIGHE"});
    Righe->impostaVuotoNullo({"NOTERIGHE"});
    Righe->impostaCalcolateDalDatabase({"C_MOVMAG_DETT"});
    // A new line starts with a quantity of 1.
    Righe->impostaPredefinito("QUANTITA", Money::fromInt(1));
    Righe->ordina("CODICE");
    connect(Righe, &Dataset::nuovaRiga, this, [this] {
        // The header as last read back: its movement and reason go with the line, and its party when it has one.
        if (!m_testate->valore(m_colonnaControparte).isNull())
            Righe->impostaValore(m_colonnaControparte, m_testate->valore(m_colonnaControparte));
        // C_MOV_MAG is filled by the database, so a line receives it only after the header has
        // been saved and read back by dopoSalvataggio.
        Righe->impostaValore("C_MOVMAG", m_testate->valore("C_MOV_MAG"));
        Righe->impostaValore("C_CAUSALE", m_testate->valore("C_CAUSALE"));
    });
    // Saving a line rereads the header too, which is how the header totals reflect the new or
    // changed line.
    connect(Righe, &Dataset::dopoConferma, this, &FinestraDocumentoMagazzino::dopoSalvataggio);
    return Righe;
}

void FinestraDocumentoMagazzino::creaNumeroData()
{
    // Both fields are display only: NoFocus keeps Tab from stopping on them; widths are 70 for the
    // number and 90 for the date.
    for (const auto& [colonna, testo, larghezza] : {std::tuple{"CODICE", "N°", 70}, std::tuple{"DATA", "Data", 90}})
        campoInBarra(QString::fromUtf8(testo), m_testate, QString::fromLatin1(colonna), larghezza)
            ->setFocusPolicy(Qt::NoFocus);
}

CampoLookup* FinestraDocumentoMagazzino::creaLookupControparte(ModuloCampi& campi, int riga, int coppia,
                                                              const QString& descrizione,
                                                              const QList<ColonnaGriglia>& colonne, int estensione,
                                                              const QString& didascalia, bool Sessione::*modificati)
{
    // The header's party column is matched against the parties' CODICE and shown by their name
    // column, so creaControparti and creaTestate must already have run.
    m_controparte = campi.lookup(riga, coppia, m_controparti, {{m_colonnaControparte, "CODICE"}}, m_nomeControparte,
                                 colonne, estensione, didascalia);
    m_controparte->impostaGrande(true);
    m_controparte->impostaSvuotabile(true);
    // The check reads and clears the session flag through the member pointer (for example
    // &Sessione::FornitoriModificati), so one raise causes one reread; with no session it never
    // asks for a reread.
    m_controparte->impostaRilettura(CampoLookup::Rilettura::SeSegnalato, [modificati] {
        Sessione* s = Sessione::corrente();
        if (!s || !(s->*modificati))
            return false;
        s->*modificati = false;
        return true;
    });
    // The party is chosen when the document is made; afterwards it stays (its lines and movement carry it).
    soloInInserimento(m_testate, {m_controparte});
    // When the lookup is emptied, no row is shown and a default db::Value is written to the
    // description instead of a name.
    connect(m_controparte, &CampoLookup::rigaScelta, this, [this, descrizione] {
        const auto& r = m_controparte->rigaMostrata();
        m_testate->impostaValore(descrizione, r ? r->value(m_nomeControparte) : db::Value());
    });
    return m_controparte;
}

QList<CampoTesto*> FinestraDocumentoMagazzino::creaTotali(ModuloCampi& campi, int riga, int coppia,
                                                         const QStringList& colonne)
{
    QList<CampoTesto*> totali;
    // riga++ places the totals one per row down the same column: from row 0 with five columns they
    // take rows 0 to 4. The list must not be empty, because last() is used below.
    for (const QString& c : colonne)
        totali << campi.testo(riga++, coppia, c, 130);
    soloInRicerca(m_testate, totali);
    QFont grande = totali.last()->font();
    grande.setBold(true);
    // For example a 9 pt font becomes 11.7 pt; the minimum height is taken from the new size hint
    // so the larger text fits.
    grande.setPointSizeF(grande.pointSizeF() * 1.3);
    totali.last()->setFont(grande);
    totali.last()->setMinimumHeight(totali.last()->sizeHint().height());
    return totali;
}

void FinestraDocumentoMagazzino::componiDettagli(const std::function<CampoTesto*(ModuloCampi&)>& testata,
                                                 int rigaNote, const QString& titoloRighe,
                                                 const std::function<EditorRighe(ModuloCampi&)>& editor)
{
    QWidget* pagina = paginaDettagli();
    auto* corpo = new QVBoxLayout(pagina);
    corpo->setContentsMargins(6, 6, 6, 6);
    corpo->setSpacing(6);

    auto* pannello = new QWidget(pagina);
    pannello->setObjectName(QStringLiteral("pnlTestata"));
    ModuloCampi t(pannello, m_testate, 0);
    // The field returned by the callback is where a new document starts and where the focus goes
    // when a search begins.
    CampoTesto* primo = testata(t);
    t.testo(rigaNote, 0, "NOTEBREVI", 0, 3);
    // The long notes sit on the row below the short ones, and both span the first three pairs.
    CampoMemo* noteEstese = t.memo(rigaNote + 1, 0, "NOTE", 3, QStringLiteral("Note estese"));
    noteEstese->setMaximumHeight(70);
    salvaAllUscita(noteEstese);
    for (int coppia = 0; coppia < 3; ++coppia)
        t.allunga(coppia, 1);
    corpo->addWidget(pannello);
    impostaCampoInserimento(primo);
    connect(azioni(), &AzioniDataset::ricercaIniziata, primo, [primo] { primo->setFocus(); });

    creaGruppoRighe(pagina, titoloRighe, editor);
    // Stretch factor 1 gives the lines group all the spare height of the page.
    corpo->addWidget(m_gruppoRighe, 1);
}

void FinestraDocumentoMagazzino::creaGruppoRighe(QWidget* pagina, const QString& titolo,
                                                 const std::function<EditorRighe(ModuloCampi&)>& editor)
{
    m_gruppoRighe = new QGroupBox(titolo, pagina);
    m_gruppoRighe->setObjectName(QStringLiteral("grpRighe"));
    auto* corpo = new QVBoxLayout(m_gruppoRighe);
    corpo->setContentsMargins(6, 6, 6, 6);
    corpo->setSpacing(4);

    // The line actions returned here drive the refresh bar and later receive the check made before
    // a line is confirmed.
    m_azioniRighe = impostaInferiore(Righe, m_gruppoRighe);
    auto* barre = new QHBoxLayout;
    auto* navigazione = new BarraNavigazioneDati(m_gruppoRighe);
    navigazione->setObjectName(QStringLiteral("barraNavigazioneRighe"));
    navigazione->collega(Righe);
    auto* aggiornamento = new BarraAggiornamento(m_gruppoRighe);
    aggiornamento->setObjectName(QStringLiteral("barraRighe"));
    aggiornamento->collega(m_azioniRighe);
    aggiornamento->addAction(m_azioniRighe->rileggi());
    barre->addWidget(navigazione);
    barre->addWidget(aggiornamento);
    barre->addStretch();
    corpo->addLayout(barre);

    auto* area = new QHBoxLayout;
    // A width of 0 is used for the elastic article column; size and quantity keep 60 and 40.
    m_grigliaRighe = new GrigliaDati(Righe,
                                     {{"DES_ARTICOLO", QStringLiteral("Articolo"), 0},
                                      {"DES_MISURA", QStringLiteral("Misura"), 60},
                                      {"QUANTITA", QStringLiteral("Qtà"), 40}},
                                     m_gruppoRighe);
    m_grigliaRighe->setObjectName(QStringLiteral("grigliaRighe"));
    m_grigliaRighe->impostaColonnaElastica("DES_ARTICOLO");
    // Stretch factors 2 and 3 split the width: two fifths for the list, three fifths for the
    // editor.
    area->addWidget(m_grigliaRighe, 2);

    auto* pannello = new QWidget(m_gruppoRighe);
    pannello->setObjectName(QStringLiteral("pnlRiga"));
    auto* colonna = new QVBoxLayout(pannello);
    colonna->setContentsMargins(0, 0, 0, 0);
    auto* valori = new QWidget(pannello);
    ModuloCampi v(valori, Righe, 0);
    EditorRighe e = editor(v);
    v.allunga(0, 1);
    v.allunga(1, 1);
    soloInRicerca(Righe, e.calcolati);
    for (CampoTesto* campo : std::as_const(e.calcolati))
        campo->setFocusPolicy(Qt::NoFocus);

    // These four members are set here whatever the callback put in them; value(0) yields a null
    // pointer when the callback returned no boxes.
    e.dichiarazione.righe = Righe;
    e.dichiarazione.azioni = m_azioniRighe;
    e.dichiarazione.ricalcola = [this] { ricalcola({}); };
    e.dichiarazione.campoDopoCodice = e.ordine.value(0);
    // The quick entry reads sizes from ArticoliMisure, the dataset made by creaControparti.
    m_rapido = new InserimentoRapidoRighe(this, ArticoliMisure, e.dichiarazione);
    colonna->addWidget(m_rapido->pannello());
    colonna->addWidget(valori);
    colonna->addStretch();
    area->addWidget(pannello, 3);
    corpo->addLayout(area, 1);

    // Line entry order, as a scanner and a clerk go through it.
    QList<QWidget*> ordine{m_rapido->eCodBarre, m_rapido->LUArticoliMisure};
    ordine << e.ordine;
    // Chains each widget to the next: with the purchase editor's eight boxes the list holds ten
    // widgets and gets nine links.
    for (qsizetype i = 0; i + 1 < ordine.size(); ++i)
        QWidget::setTabOrder(ordine[i], ordine[i + 1]);
    // The line is saved on leaving the last box only when that box is a CampoDati; otherwise the
    // cast yields null and nothing is attached.
    if (auto* ultimo = dynamic_cast<CampoDati*>(ordine.last()))
        salvaAllUscita(ultimo);

    for (const auto& [c, campo] : std::as_const(e.importi)) {
        m_importi.insert(c, campo);
        // The column is captured so that ricalcola knows which box started the recomputation.
        connect(campo, &CampoTesto::tastoRilasciato, this, [this, c] { ricalcola(c); });
    }

    m_azioniRighe->impostaControlloPrimaDiConfermare([this] { return controllaRiga(); });
    // The list of lines is used only while they browse.
    const auto grigliaAttiva = [this](Dataset::Stato s) {
        m_grigliaRighe->setEnabled(s == Dataset::Stato::Consultazione);
    };
    // Called once by hand so the list starts disabled until the lines first change state.
    grigliaAttiva(Dataset::Stato::Inattivo);
    connect(Righe, &Dataset::statoCambiato, this, grigliaAttiva);
    // A scanner's Enter after its code leaves the focus where the code put it.
    for (const int k : {int(Qt::Key_Return), int(Qt::Key_Enter)})
        dichiaraTasto(
            QKeySequence(k), [this] { return m_rapido->invioDaAssorbire(); }, [this] { m_rapido->assorbiInvio(); });
}

bool FinestraDocumentoMagazzino::rigaAperta() const
{
    // A line is open only while it is being edited or inserted; browsing, searching and other
    // states count as closed.
    const Dataset::Stato s = Righe->stato();
    return s == Dataset::Stato::Modifica || s == Dataset::Stato::Inserimento;
}

// Empty when the column has no registered box, when its text does not read as that column's type,
// or when it reads as null (a blank box).
std::optional<db::Value> FinestraDocumentoMagazzino::importo(const QString& colonna) const
{
    db::Value v;
    CampoTesto* campo = m_importi.value(colonna);
    if (!campo || !FormatoValori::leggi(campo->text(), Righe->infoColonna(colonna), v) || v.isNull())
        return std::nullopt;
    return v;
}

// Falls back to the column name when no box is registered for it.
QString FinestraDocumentoMagazzino::didascaliaImporto(const QString& colonna) const
{
    CampoTesto* campo = m_importi.value(colonna);
    return campo ? campo->didascalia() : colonna;
}

void FinestraDocumentoMagazzino::dopoSalvataggio()
{
    // Totals and the movement are the database's: the same document read again by its key.
    if (m_testate->stato() == Dataset::Stato::Consultazione)
        m_testate->rileggiCorrente();
}

bool FinestraDocumentoMagazzino::controllaRiga()
{
    // The size's copy still waiting runs first, then the pair is checked.
    if (!m_rapido->primaDiConfermare())
        return false;
    // A blank box would be stored empty beside totals of the value it held before: it is asked for instead.
    const QString vuoto = ricalcolaPrimaDiConfermare();
    // A non-empty caption means ricalcola stopped at that box, e.g. Indicare un valore nel campo
    // "Prezzo"; returning false keeps the line open.
    if (!vuoto.isEmpty()) {
        Messaggi::avviso(this, QStringLiteral("Indicare un valore nel campo \"%1\"").arg(vuoto));
        return false;
    }
    return true;
}
