/*
 * Builds a strip for entering a document's lines quickly and keeps it in step with the lines
 * dataset. The strip holds a bar-code box, a stack that shows either read-only article and size
 * boxes or the size selector, and a button that opens the article selection window. A 13-character
 * code found, a choice in the selector or a selection writes the article and size pair into the
 * current line, and a single-shot timer then copies the size's other columns after a pause.
 * primaDiConfermare forces that copy before a save. Every state change of the lines stops the
 * timer, clears the scanner bookkeeping and shows the selector only while a line is being edited
 * or inserted.
 */
#include "InserimentoRapidoRighe.h"

#include "AzioniDataset.h"
#include "CampoLookup.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "DbError.h"
#include "FinestraDati.h"
#include "Messaggi.h"
#include "ModuloCampi.h"
#include "SelezioneArticoli.h"
#include "ServiziArticoli.h"
#include "Sessione.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {

// Counts the beeps of segnaleAcustico across every instance; segnaliAcustici reads it back.
int g_segnali = 0;

// A scanner's Enter follows its last character within a few milliseconds.
constexpr int AttesaInvioScanner = 250;

const QString NessunaMisura = QStringLiteral("Selezionare un articolo e una misura");
const QString ArticoloSenzaMisure =
    QStringLiteral("L'articolo scelto non ha misure: creare la misura in Articoli o scegliere un altro articolo");

} // namespace

InserimentoRapidoRighe::InserimentoRapidoRighe(FinestraDati* finestra, Dataset* misure, Dichiarazione dichiarazione)
    : QObject(finestra), m_finestra(finestra), m_misure(misure), m_d(std::move(dichiarazione))
{
    dichiaraMisure(m_misure);

    m_pannello = new QWidget(finestra);
    m_pannello->setObjectName(QStringLiteral("pnlInserimentoRapido"));
    auto* griglia = new QGridLayout(m_pannello);
    griglia->setContentsMargins(0, 0, 0, 0);
    griglia->setHorizontalSpacing(6);
    griglia->setVerticalSpacing(4);

    auto* etichettaCodice = new QLabel(QStringLiteral("Ricerca rapida codice barre"), m_pannello);
    eCodBarre = new QLineEdit(m_pannello);
    eCodBarre->setObjectName(QStringLiteral("eCodBarre"));
    eCodBarre->setMaximumWidth(180);
    // The box a scanner writes into stands out.
    QPalette evidenza = eCodBarre->palette();
    evidenza.setColor(QPalette::Base, QColor(255, 255, 160));
    eCodBarre->setPalette(evidenza);
    etichettaCodice->setBuddy(eCodBarre);
    griglia->addWidget(etichettaCodice, 0, 0);
    griglia->addWidget(eCodBarre, 0, 1, Qt::AlignLeft);

    // The read-only article and size, with the selector over them while a line is open.
    m_pila = new QStackedWidget(m_pannello);
    auto* caselle = new QWidget(m_pila);
    // Page 0 of the stack: read-only boxes bound to the lines, with the article's description
    // stretching and the size's description 160 wide.
    ModuloCampi campi(caselle, m_d.righe, 0);
    campi.testo(0, 0, m_d.colonnaDescrizione, 0, 1, QStringLiteral("Articolo"))->impostaSolaLettura(true);
    campi.testo(0, 1, m_d.colonnaDesMisura, 160, 1, QStringLiteral("Misura"))->impostaSolaLettura(true);
    campi.allunga(0, 1);
    m_pila->addWidget(caselle);

    // Page 1 of the stack: the selector maps the line's article and size columns to the key pair
    // of ARTICOLI_MISURE and lists DESCRIZIONE_MISURA.
    LUArticoliMisure = new CampoLookup(
        m_misure, {{m_d.colonnaArticolo, "C_ARTICOLO"}, {m_d.colonnaMisura, "C_ARTICOLO_DETT"}},
        QStringLiteral("DESCRIZIONE_MISURA"), {{"DESCRIZIONE_MISURA", QStringLiteral("Articolo e misura"), 0}}, m_pila);
    LUArticoliMisure->setObjectName(QStringLiteral("LUArticoliMisure"));
    LUArticoliMisure->impostaGrande(true);
    // A size made in the articles window meanwhile is listed at the next drop-down; the flag is everybody's.
    LUArticoliMisure->impostaRilettura(CampoLookup::Rilettura::SeSegnalato, [] {
        Sessione* s = Sessione::corrente();
        // Reloads only when the session flag is set, and clears it so the following drop-downs do
        // not read again; with no session nothing is reread.
        if (!s || !s->ArticoliModificati)
            return false;
        s->ArticoliModificati = false;
        return true;
    });
    LUArticoliMisure->collega(m_d.righe, m_d.colonnaMisura);
    m_pila->addWidget(LUArticoliMisure);
    // One line high, whichever is in front.
    m_pila->setFixedHeight(std::max(caselle->sizeHint().height(), LUArticoliMisure->sizeHint().height()));
    griglia->addWidget(m_pila, 1, 0, 1, 2);

    btnZoomArticolo = new QToolButton(m_pannello);
    btnZoomArticolo->setObjectName(QStringLiteral("btnZoomArticolo"));
    btnZoomArticolo->setToolTip(QStringLiteral("Apre la schermata di selezione articoli"));
    btnZoomArticolo->setIcon(m_pannello->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnZoomArticolo->setFocusPolicy(Qt::NoFocus);
    griglia->addWidget(btnZoomArticolo, 1, 2);
    griglia->setColumnStretch(1, 1);

    TimerArticoliMisureTimer = new QTimer(this);
    TimerArticoliMisureTimer->setObjectName(QStringLiteral("TimerArticoliMisureTimer"));
    // Single-shot, so each restart in misuraCambiata pushes the copy to AttesaCopia ms after the
    // latest change.
    TimerArticoliMisureTimer->setSingleShot(true);
    TimerArticoliMisureTimer->setInterval(AttesaCopia);

    connect(TimerArticoliMisureTimer, &QTimer::timeout, this, &InserimentoRapidoRighe::copia);
    connect(eCodBarre, &QLineEdit::textChanged, this, &InserimentoRapidoRighe::codiceCambiato);
    connect(LUArticoliMisure, &CampoLookup::rigaScelta, this, &InserimentoRapidoRighe::misuraCambiata);
    connect(btnZoomArticolo, &QToolButton::clicked, this, &InserimentoRapidoRighe::zoom);
    connect(m_d.righe, &Dataset::statoCambiato, this, &InserimentoRapidoRighe::statoRighe);
    // When the actions begin an insert, the focus goes to the bar-code box, ready for a scanner.
    if (m_d.azioni)
        connect(m_d.azioni, &AzioniDataset::inserimentoIniziato, this, [this] { eCodBarre->setFocus(); });
    // The selector shows the line's pair; a new article with the same size code changes only the first column.
    connect(m_d.righe, &Dataset::valoreCambiato, this, [this](const QString& colonna) {
        // The reported name is matched against the declared article column in upper case.
        if (colonna == m_d.colonnaArticolo.toUpper())
            mostraMisura();
    });
    statoRighe();
}

void InserimentoRapidoRighe::dichiaraMisure(Dataset* misure)
{
    // The sellable sizes, searched as typed on the stored upper-case description through its index.
    misure->impostaSql(QStringLiteral("SELECT * FROM ARTICOLI_MISURE"));
    misure->impostaChiavi({"C_ARTICOLO", "C_ARTICOLO_DETT"});
    misure->impostaMaiuscole({"DESCRIZIONE_MISURA"});
    misure->ordina("DESCRIZIONE_MISURA");
}

// True only while the current line is being edited or inserted; each handler that writes into the
// line checks it first.
bool InserimentoRapidoRighe::lineaAperta() const
{
    const Dataset::Stato s = m_d.righe->stato();
    return s == Dataset::Stato::Modifica || s == Dataset::Stato::Inserimento;
}

bool InserimentoRapidoRighe::selettoreDavanti() const
{
    return m_pila->currentWidget() == LUArticoliMisure;
}

void InserimentoRapidoRighe::statoRighe()
{
    // Whatever the change (saved, cancelled, a new line), a size still waiting is dropped.
    TimerArticoliMisureTimer->stop();
    // m_mancato and m_trovato feed invioDaAssorbire; clearing them stops an Enter meant for the
    // previous line from being absorbed.
    m_mancato = false;
    m_trovato.invalidate();
    eCodBarre->clear();
    const bool aperta = lineaAperta();
    eCodBarre->setReadOnly(!aperta);
    btnZoomArticolo->setEnabled(aperta);
    // Page 1, the selector, shows only while a line is open; otherwise the read-only boxes do.
    m_pila->setCurrentIndex(aperta ? 1 : 0);
}

void InserimentoRapidoRighe::mostraMisura()
{
    // Binding again shows the pair the line holds now, read by its key.
    LUArticoliMisure->collega(m_d.righe, m_d.colonnaMisura);
}

void InserimentoRapidoRighe::codiceCambiato(const QString& testo)
{
    // Any edit clears the previous lookup's outcome, so an Enter is absorbed only for the code
    // just read.
    m_mancato = false;
    m_trovato.invalidate();
    // Only a complete 13-character code is looked up, so a code typed or scanned character by
    // character is queried once, at the thirteenth.
    if (!lineaAperta() || testo.size() != 13)
        return;
    std::optional<db::Row> misura;
    try {
        misura = ServiziArticoli(m_finestra->transazioneLista()).misuraPerCodiceBarre(testo);
    } catch (const db::DbError& e) {
        Messaggi::errore(m_finestra, e.text());
        return;
    }
    if (!misura) {
        // Set so that invioDaAssorbire keeps the focus in the box and the next scan can replace
        // the unknown code.
        m_mancato = true;
        if (m_d.codiceSconosciuto)
            m_d.codiceSconosciuto();
        else
            segnaleAcustico();
        return;
    }
    // The pair is written at once; the rest of the size's data waits for the timer that
    // misuraCambiata starts.
    m_d.righe->impostaValore(m_d.colonnaArticolo, misura->value("C_ARTICOLO"));
    m_d.righe->impostaValore(m_d.colonnaMisura, misura->value("C_ARTICOLO_DETT"));
    mostraMisura();
    m_pila->setCurrentIndex(1);
    misuraCambiata();
    if (m_d.campoDopoCodice) {
        m_d.campoDopoCodice->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(m_d.campoDopoCodice))
            edit->selectAll();
    }
    // Opens the window in which the scanner's trailing Enter on campoDopoCodice is absorbed.
    m_trovato.start();
}

void InserimentoRapidoRighe::misuraCambiata()
{
    // Restarting a running single-shot timer delays the copy again; with no open line nothing is
    // scheduled.
    if (lineaAperta())
        TimerArticoliMisureTimer->start();
}

void InserimentoRapidoRighe::completaCopia()
{
    if (TimerArticoliMisureTimer->isActive())
        copia();
}

void InserimentoRapidoRighe::copia()
{
    // Stops the timer when called directly, so a pending timeout cannot copy a second time.
    TimerArticoliMisureTimer->stop();
    if (!lineaAperta())
        return;
    // Copies from the row the selector shows, which follows the line's pair; with no row shown,
    // the line keeps its values.
    const std::optional<db::Row>& misura = LUArticoliMisure->rigaMostrata();
    if (!misura)
        return;
    for (const auto& [colonnaRiga, colonnaMisura] : std::as_const(m_d.copia))
        m_d.righe->impostaValore(colonnaRiga, misura->value(colonnaMisura));
    if (m_d.ricalcola)
        m_d.ricalcola();
}

bool InserimentoRapidoRighe::primaDiConfermare()
{
    // The pending copy lands first, so both the checks and the save see the size's data.
    completaCopia();
    const db::Value articolo = m_d.righe->valore(m_d.colonnaArticolo);
    const db::Value misura = m_d.righe->valore(m_d.colonnaMisura);
    if (articolo.isNull() || misura.isNull()) {
        Messaggi::avviso(m_finestra, NessunaMisura);
        return false;
    }
    // An article without sizes chosen from the selection window answers its own code as the size: said plainly
    // here rather than by the foreign key's message.
    try {
        if (!ServiziArticoli(m_finestra->transazioneLista()).misuraEsiste(articolo, misura)) {
            Messaggi::avviso(m_finestra, ArticoloSenzaMisure);
            return false;
        }
    } catch (const db::DbError& e) {
        // A database error also keeps the line open.
        Messaggi::errore(m_finestra, e.text());
        return false;
    }
    return true;
}

void InserimentoRapidoRighe::zoom()
{
    if (!lineaAperta())
        return;
    // A copy of the declared requests goes to the selection window and then to scrivi, which
    // writes the choice into the line.
    QStringList richieste = m_d.richieste;
    // The list opens on the line's article, when it has one.
    QStringList posizione;
    // Example: a line with article 42 opens the list at CODICE=42; an empty article passes no
    // position.
    if (const db::Value articolo = m_d.righe->valore(m_d.colonnaArticolo); !articolo.isNull())
        posizione << QStringLiteral("CODICE=%1").arg(articolo.toString());
    if (SelezioneArticoli::seleziona(m_finestra, richieste, posizione)) {
        SelezioneArticoli::scrivi(m_d.righe, richieste);
        mostraMisura();
        if (m_d.selezioneConCopia)
            misuraCambiata();
    }
    // Runs whether or not a choice was made.
    if (m_d.ricalcola)
        m_d.ricalcola();
    // The chosen article and size show in their boxes.
    if (lineaAperta())
        m_pila->setCurrentIndex(0);
}

bool InserimentoRapidoRighe::invioDaAssorbire() const
{
    // Example: a 13-character code that was not found leaves the focus in eCodBarre with m_mancato
    // set, so its Enter is absorbed. A code that was found moves the focus to campoDopoCodice, and
    // an Enter there within 250 ms of the lookup is absorbed too.
    const QWidget* fuoco = QApplication::focusWidget();
    if (!fuoco || !lineaAperta())
        return false;
    if (fuoco == eCodBarre)
        return m_mancato && eCodBarre->text().size() == 13;
    return fuoco == m_d.campoDopoCodice && m_trovato.isValid() && m_trovato.elapsed() < AttesaInvioScanner;
}

void InserimentoRapidoRighe::assorbiInvio()
{
    // Invalidating ends the window, so only the first Enter after a found code is absorbed.
    m_trovato.invalidate();
}

void InserimentoRapidoRighe::segnaleAcustico()
{
    ++g_segnali;
    QApplication::beep();
}

int InserimentoRapidoRighe::segnaliAcustici()
{
    return g_segnali;
}

QString InserimentoRapidoRighe::sqlCodiceBarre()
{
    return ServiziArticoli::sqlMisuraPerCodiceBarre();
}
