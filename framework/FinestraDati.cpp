#include "FinestraDati.h"

#include "CampoDati.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "DbError.h"
#include "GrigliaDati.h"
#include "Messaggi.h"
#include "Sessione.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>

QString FinestraDati::aiutoBreve()
{
    return QStringLiteral("F2 : Modifica -- F3 : Aggiungi -- F4 : Cancella -- F5 : Conferma -- F6 : Annulla -- "
                          "F7 : Aggiorna -- F8 : Ricerca");
}

QString FinestraDati::aiutoLungo()
{
    return aiutoBreve() + QStringLiteral(" -- Usare Maiuscolo per le registrazioni in basso");
}

FinestraDati::FinestraDati(const QString& titolo, const QString& aiuto, QWidget* parent)
    : QWidget(parent), m_aiuto(aiuto)
{
    setWindowTitle(titolo);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // A click on what takes no focus (a bar's button, the window's background) gives the focus to the nearest
    // container that takes it on a click. The window is that container, so the frame holding it is not: the frame
    // would take the focus, repaint itself whole and pass it back at every click on a bar.
    setFocusPolicy(Qt::ClickFocus);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ora) {
        if (ora && ora != this && isAncestorOf(ora))
            m_ultimoFuoco = ora;
    });
}

void FinestraDati::focusInEvent(QFocusEvent* event)
{
    // Not QWidget's: it repaints the whole window, which shows no focus of its own.
    // Taken for a click: the field that had the focus gets it back, as the click never meant to leave it.
    if (event->reason() == Qt::MouseFocusReason && m_ultimoFuoco && m_ultimoFuoco->isVisible() &&
        m_ultimoFuoco->isEnabled() && isAncestorOf(m_ultimoFuoco))
        m_ultimoFuoco->setFocus(Qt::OtherFocusReason);
}

void FinestraDati::focusOutEvent(QFocusEvent*)
{
    // Not QWidget's, which repaints the whole window.
}

FinestraDati::~FinestraDati()
{
    // FormDestroy: the main window's panels are cleared; the dispatcher's reference empties by itself.
    if (Sessione* s = Sessione::corrente()) {
        if (m_figlia)
            s->mostraInformazioni(QString());
        s->mostraAiuto(QString());
    }
    // Datasets go before the transactions they read through; nobody listens any more.
    for (auto& [d, modificabile] : m_datasets) {
        d->blockSignals(true);
        d->chiudi();
    }
}

Dataset* FinestraDati::aggiungiDataset(Dataset* dataset, bool apriAllaCreazione)
{
    if (!dataset->parent())
        dataset->setParent(this);
    m_datasets.append({dataset, apriAllaCreazione});
    return dataset;
}

Dataset* FinestraDati::creaDataset(const QString& sql, const QStringList& chiavi, const QString& generatore)
{
    auto* d = new Dataset(this);
    d->impostaSql(sql);
    d->impostaChiavi(chiavi);
    if (!generatore.isEmpty() && !chiavi.isEmpty())
        d->impostaGeneratore(chiavi.first(), generatore);
    return aggiungiDataset(d);
}

void FinestraDati::aggiungiGrigliaSalvata(GrigliaDati* griglia, const QString& nomeFile)
{
    m_griglie.append({griglia, nomeFile});
}

bool FinestraDati::FormCreate()
{
    Sessione* s = Sessione::corrente();
    if (!s)
        return false;
    if (!s->connessa() && !s->ConnettiArchivio(this))
        return false;
    try {
        m_tran = std::make_unique<db::Transaction>(
            s->connessione(), db::TransactionOptions{.lockTimeoutSeconds = s->impostazioni().attesaBlocchi()});
        m_tranLista = std::make_unique<db::Transaction>(s->connessione(), db::TransactionOptions{.readOnly = true});
        for (auto& [d, apri] : m_datasets) {
            d->impostaTransazioni(m_tran.get(), m_tranLista.get());
            if (apri && !d->aperto())
                d->apri();
        }
        dopoApertura();
    } catch (const db::DbError& e) {
        Messaggi::errore(this, e.text());
        return false;
    }
    for (auto& [griglia, file] : m_griglie)
        CaricaGriglia(griglia, file);
    return true;
}

void FinestraDati::assicuraFuoco(QWidget* zona)
{
    if (!isVisible())
        return;
    const QWidget* attuale = QApplication::focusWidget();
    if (attuale && (attuale == this || isAncestorOf(attuale)) && attuale->isVisible() && attuale->isEnabled())
        return;
    if (zona && zona != this && zona->isVisible() && zona->isEnabled() && (zona->focusPolicy() & Qt::TabFocus)) {
        zona->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (zona) {
        for (QWidget* w : zona->findChildren<QWidget*>()) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
                w->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
    // The window itself holds it when no field can.
    setFocus(Qt::OtherFocusReason);
}

void FinestraDati::FormActivate()
{
    // A window opens with the focus on its main list, so the arrows move through it at once; later an active
    // window always has the focus somewhere inside it, or its keys would not answer.
    if (!m_primaAttivazioneFatta && m_fuocoIniziale && m_fuocoIniziale->isVisible() && m_fuocoIniziale->isEnabled())
        m_fuocoIniziale->setFocus(Qt::OtherFocusReason);
    m_primaAttivazioneFatta = true;
    assicuraFuoco(m_fuocoIniziale && m_fuocoIniziale->isVisible() ? m_fuocoIniziale.data() : this);
    if (Sessione* s = Sessione::corrente()) {
        if (m_figlia)
            s->mostraInformazioni(windowTitle());
        s->mostraAiuto(m_aiuto);
    }
}

bool FinestraDati::FormCloseQuery()
{
    bool puo = true;
    for (auto& [d, apri] : m_datasets) {
        if (d->modificabile() && d->inAttesa()) {
            Messaggi::avviso(this, QStringLiteral("Per chiudere la finestra è necessario completare l'operazione in corso"));
            puo = false;
        }
    }
    return puo;
}

void FinestraDati::abbandonaOperazioni()
{
    // Lower datasets first: a detail row belongs to its master's row.
    for (auto it = m_datasets.rbegin(); it != m_datasets.rend(); ++it) {
        Dataset* d = it->first;
        if (d->inAttesa() || d->stato() == Dataset::Stato::Ricerca)
            d->annulla();
    }
}

void FinestraDati::FormClose()
{
    for (auto& [griglia, file] : m_griglie)
        SalvaGriglia(griglia, file);
}

void FinestraDati::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void FinestraDati::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !m_figlia) {
        m_figlia = true;
        connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates prima, Qt::WindowStates ora) {
            if (ora.testFlag(Qt::WindowActive) && !prima.testFlag(Qt::WindowActive))
                FormActivate();
        });
        if (sub->isActiveWindow() || sub->windowState().testFlag(Qt::WindowActive))
            FormActivate();
    }
}

bool FinestraDati::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !m_figlia)
        FormActivate();
    return QWidget::event(event);
}

namespace {

// Declared keys reach their window before the focused field and the shortcuts: one filter for the program.
class FiltroTasti : public QObject
{
public:
    static void installa()
    {
        static FiltroTasti* filtro = nullptr;
        if (!filtro && qApp) {
            filtro = new FiltroTasti(qApp);
            qApp->installEventFilter(filtro);
        }
    }

protected:
    using QObject::QObject;
    bool eventFilter(QObject* oggetto, QEvent* event) override
    {
        const bool override = event->type() == QEvent::ShortcutOverride;
        // An open drop-down list keeps its keys (Enter picks its row).
        if ((!override && event->type() != QEvent::KeyPress) || !oggetto->isWidgetType() ||
            QApplication::activePopupWidget())
            return false;
        for (auto* w = static_cast<QWidget*>(oggetto); w; w = w->parentWidget()) {
            if (auto* f = qobject_cast<FinestraDati*>(w)) {
                auto* tasto = static_cast<QKeyEvent*>(event);
                if (!f->tastoDichiarato(tasto, !override))
                    continue; // a window inside another (a dialog's panel) may leave it to the outer one
                // Taken as a plain key press, not as a shortcut: it then comes here again, to run.
                event->accept();
                return true;
            }
            if (w->isWindow() && !w->parentWidget())
                break;
        }
        return false;
    }
};

} // namespace

CampoDati* FinestraDati::campoDati(const QString& colonna, const Dataset* dataset) const
{
    const QString nome = colonna.toUpper();
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* c = dynamic_cast<CampoDati*>(w); c && c->colonna() == nome && (!dataset || c->dataset() == dataset))
            return c;
    return nullptr;
}

void FinestraDati::soloInRicerca(Dataset* dataset, const QList<CampoTesto*>& campi)
{
    const auto segui = [campi](Dataset::Stato s) {
        for (CampoTesto* c : campi)
            c->impostaSolaLettura(s != Dataset::Stato::Ricerca);
    };
    segui(dataset->stato());
    connect(dataset, &Dataset::statoCambiato, this, segui);
}

void FinestraDati::soloInInserimento(Dataset* dataset, const QList<CampoDati*>& campi)
{
    const auto segui = [campi](Dataset::Stato s) {
        for (CampoDati* c : campi)
            c->impostaSolaLettura(s != Dataset::Stato::Ricerca && s != Dataset::Stato::Inserimento);
    };
    segui(dataset->stato());
    connect(dataset, &Dataset::statoCambiato, this, segui);
}

void FinestraDati::dichiaraTasto(const QKeySequence& tasto, std::function<bool()> attivo, std::function<void()> azione)
{
    FiltroTasti::installa();
    m_tasti.append({tasto, std::move(attivo), std::move(azione)});
}

bool FinestraDati::tastoDichiarato(const QKeyEvent* event, bool esegui)
{
    // The keypad's keys are the same keys.
    const QKeySequence premuto(QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
    for (const Tasto& t : std::as_const(m_tasti)) {
        if (t.sequenza != premuto || (t.attivo && !t.attivo()))
            continue;
        if (esegui)
            t.azione();
        return true;
    }
    return false;
}

void FinestraDati::keyPressEvent(QKeyEvent* event)
{
    if (m_invioTraCampi && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
