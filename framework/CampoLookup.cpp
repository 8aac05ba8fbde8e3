#include "CampoLookup.h"

#include "CriterioRicerca.h"
#include "DbError.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStringListModel>
#include <QTableView>

namespace {

void preparaElenco(QTableView* elenco)
{
    elenco->setSelectionBehavior(QAbstractItemView::SelectRows);
    elenco->setSelectionMode(QAbstractItemView::SingleSelection);
    elenco->verticalHeader()->hide();
    elenco->horizontalHeader()->hide();
    elenco->verticalHeader()->setDefaultSectionSize(18);
    elenco->setShowGrid(false);
    elenco->horizontalHeader()->setStretchLastSection(false);
}

void impostaLarghezze(QTableView* elenco, const QList<ColonnaGriglia>& colonne)
{
    for (int i = 0; i < colonne.size(); ++i) {
        if (colonne[i].larghezza > 0)
            elenco->setColumnWidth(i, colonne[i].larghezza);
        else
            elenco->horizontalHeader()->setSectionResizeMode(i, QHeaderView::Stretch);
    }
}

} // namespace

CampoLookup::CampoLookup(Dataset* lookup, const QList<QPair<QString, QString>>& legami, const QString& mostrata,
                         const QList<ColonnaGriglia>& colonne, QWidget* parent)
    : QComboBox(parent), m_lookup(lookup), m_legami(legami), m_mostrata(mostrata.toUpper()),
      m_modello(new ModelloDataset(lookup, this)), m_elenco(new QTableView(this))
{
    m_modello->impostaColonne(colonne);
    setModel(m_modello);
    preparaElenco(m_elenco);
    setView(m_elenco);
    // Widths are set once the list has its columns.
    impostaLarghezze(m_elenco, colonne);
    for (int i = 0; i < colonne.size(); ++i)
        if (colonne[i].colonna.compare(m_mostrata, Qt::CaseInsensitive) == 0) {
            setModelColumn(i);
            m_colonnaMostrata = i;
        }
    m_colonne = colonne;
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(6);

    // A big lookup is chosen from the list under the typed text only.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int riga) {
        if (!m_grande)
            scegli(riga);
    });
    m_seguiElenco = connect(m_modello, &QAbstractItemModel::modelReset, this, [this] { aggiorna(); });
}

void CampoLookup::impostaGrande(bool grande)
{
    if (!grande || m_grande)
        return;
    m_grande = true;
    // Each key typed reads the list again: its first rows fill the drop-down (12 rows) with a margin, the rest come
    // as it scrolls.
    m_lookup->impostaPrimaLettura(25);
    // The list under the box follows what is typed: it no longer says what the box shows. The value is read again
    // when the list is read for another reason (opened by the window, read again).
    disconnect(m_seguiElenco);
    m_seguiElenco = connect(m_lookup, &Dataset::righeAzzerate, this, [this] {
        if (!m_filtrando)
            aggiorna();
    });
    // A list of its own, shown under the box while the keys still reach the box (as a completer's list does).
    m_ricerca = new QTableView(this);
    m_ricerca->setWindowFlags(Qt::Popup);
    m_ricerca->setFocusPolicy(Qt::NoFocus);
    m_ricerca->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preparaElenco(m_ricerca);
    // The box drops its own model when given another: the list's model goes with the new list.
    m_modello->setParent(m_ricerca);
    m_ricerca->setModel(m_modello);
    impostaLarghezze(m_ricerca, m_colonne);
    m_ricerca->installEventFilter(this);
    connect(m_ricerca, &QAbstractItemView::clicked, this, [this](const QModelIndex& indice) {
        m_ricerca->hide();
        scegli(indice.row());
    });

    // The box itself holds only the value it shows.
    m_mostrato = new QStringListModel(this);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setModel(m_mostrato);
    setModelColumn(0);
    setCompleter(nullptr);
    m_ricerca->setFocusProxy(lineEdit());
    lineEdit()->setReadOnly(!m_modificabile);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& testo) {
        if (!m_modificabile)
            return;
        filtra(testo);
        apriRicerca();
    });
    aggiorna();
}

bool CampoLookup::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto != m_ricerca || evento->type() != QEvent::KeyPress)
        return QComboBox::eventFilter(oggetto, evento);
    auto* tasto = static_cast<QKeyEvent*>(evento);
    switch (tasto->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return false; // the list moves
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QModelIndex indice = m_ricerca->currentIndex();
        m_ricerca->hide();
        if (indice.isValid())
            scegli(indice.row());
        return true;
    }
    case Qt::Key_Escape:
        m_ricerca->hide();
        return true;
    default:
        // Typing goes on in the box.
        if (tasto->key() == Qt::Key_Tab || tasto->key() == Qt::Key_Backtab)
            m_ricerca->hide();
        QApplication::sendEvent(lineEdit(), evento);
        return true;
    }
}

void CampoLookup::impostaRilettura(Rilettura modo, std::function<bool()> segnalato)
{
    m_rilettura = modo;
    m_segnalato = std::move(segnalato);
}

bool CampoLookup::scegli(int riga)
{
    const db::Row* r = m_lookup->riga(riga);
    if (!r || !dataset())
        return false;
    if (inRicerca()) {
        if (m_legami.size() == 1)
            scriviCriterio(QStringLiteral("=") + r->value(m_legami.first().second).toString());
        if (m_grande)
            setEditText(r->value(m_mostrata).toString());
        return true;
    }
    if (!inModifica() || solaLettura()) {
        aggiorna();
        return false;
    }
    // The key goes into the edited row; every column of a composite key at once.
    for (const auto& [mia, sua] : m_legami)
        dataset()->impostaValore(mia, r->value(sua));
    aggiorna();
    emit rigaScelta();
    return true;
}

bool CampoLookup::svuota()
{
    if (!dataset() || !inModifica() || solaLettura())
        return false;
    for (const auto& [mia, sua] : m_legami)
        dataset()->impostaValore(mia, db::Value());
    aggiorna();
    emit rigaScelta();
    return true;
}

void CampoLookup::showPopup()
{
    if (!m_modificabile)
        return;
    if (m_grande) {
        // Never read again on opening: the rows it listed unfiltered stand (typing still reads).
        if (m_rilettura == Rilettura::Mai && m_lookup->stato() == Dataset::Stato::Consultazione &&
            !m_lookup->filtrato() && !m_lookup->vuoto()) {
            apriRicerca();
            return;
        }
        // The list from its first rows, read again (rows added meanwhile appear); what was typed goes.
        if (m_rilettura == Rilettura::SeSegnalato && m_segnalato)
            (void)m_segnalato();
        filtra(QString());
        apriRicerca();
        return;
    }
    const bool rileggi =
        m_rilettura == Rilettura::Sempre || (m_rilettura == Rilettura::SeSegnalato && m_segnalato && m_segnalato());
    if (rileggi && m_lookup->aperto())
        m_lookup->riapri();
    m_lookup->caricaAltre(1000);
    // The list is as wide as the box.
    view()->setMinimumWidth(width());
    QComboBox::showPopup();
}

void CampoLookup::filtra(const QString& testo)
{
    const QScopedValueRollback inCorso(m_filtrando, true);
    try {
        if (!m_lookup->aperto())
            m_lookup->apri();
        if (m_lookup->stato() != Dataset::Stato::Consultazione)
            return;
        // A criterion on the ordering column: its index gives the first block of the rows beginning with the text.
        m_lookup->entraRicerca();
        m_lookup->impostaCriterio(m_mostrata, testo.trimmed());
        m_lookup->applicaRicerca();
    } catch (const CriterioRicerca::Errore&) {
        m_lookup->annulla();
    } catch (const db::DbError&) {
        // The database refused the text: the list keeps what it showed.
    }
}

void CampoLookup::apriRicerca()
{
    // Under the box, as wide as the box, the first row ready for Enter.
    const int righe = std::clamp(m_modello->rowCount(), 1, 12);
    m_ricerca->resize(std::max(width(), m_ricerca->sizeHint().width() / 2),
                      righe * m_ricerca->verticalHeader()->defaultSectionSize() + 2 * m_ricerca->frameWidth());
    m_ricerca->move(mapToGlobal(QPoint(0, height())));
    if (m_modello->rowCount() > 0)
        m_ricerca->setCurrentIndex(m_modello->index(0, m_colonnaMostrata));
    m_ricerca->show();
}

void CampoLookup::mostraValore(const db::Value&)
{
    if (m_grande)
        mostraRigaGrande();
    else
        mostraRigaCorrente();
}

void CampoLookup::mostraRigaGrande()
{
    m_rigaMostrata.reset();
    if (dataset()) {
        auto nomi = std::make_shared<QStringList>();
        std::vector<db::Value> valori;
        bool vuota = true;
        for (const auto& [mia, sua] : m_legami) {
            *nomi << sua.toUpper();
            valori.push_back(dataset()->valore(mia));
            vuota = vuota && valori.back().isNull();
        }
        try {
            if (!vuota)
                m_rigaMostrata = m_lookup->leggiRiga(db::Row(nomi, std::move(valori)));
        } catch (const db::DbError&) {
            // Shown empty, as a value no row holds.
        }
    }
    const QString testo = m_rigaMostrata ? m_rigaMostrata->value(m_mostrata).toString() : QString();
    m_mostrato->setStringList(m_rigaMostrata ? QStringList{testo} : QStringList());
    setCurrentIndex(m_rigaMostrata ? 0 : -1);
    setEditText(testo);
}

void CampoLookup::mostraRigaCorrente()
{
    if (!dataset() || !m_lookup->aperto()) {
        setCurrentIndex(-1);
        return;
    }
    bool vuota = true;
    for (const auto& [mia, sua] : m_legami)
        vuota = vuota && dataset()->valore(mia).isNull();
    if (vuota) {
        setCurrentIndex(-1);
        return;
    }
    for (int i = 0;; ++i) {
        if (i >= m_lookup->righeCaricate() && m_lookup->caricaAltre(500) == 0)
            break;
        bool uguale = true;
        for (const auto& [mia, sua] : m_legami)
            uguale = uguale && m_lookup->valoreRiga(i, sua) == dataset()->valore(mia);
        if (uguale) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(-1);
}

void CampoLookup::mostraCriterio(const QString& criterio)
{
    if (criterio.isEmpty()) {
        setCurrentIndex(-1);
        if (m_grande)
            setEditText(QString());
    }
}

void CampoLookup::impostaModificabile(bool modificabile)
{
    m_modificabile = modificabile;
    if (m_grande)
        lineEdit()->setReadOnly(!modificabile);
}

void CampoLookup::keyPressEvent(QKeyEvent* event)
{
    if (!m_modificabile) {
        event->ignore();
        return;
    }
    if (m_svuotabile && !m_grande && event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        svuota();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void CampoLookup::wheelEvent(QWheelEvent* event)
{
    if (!m_modificabile)
        return;
    QComboBox::wheelEvent(event);
}

void CampoLookup::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // Text erased: the value goes, when the box allows it.
    if (m_grande && m_svuotabile && event->reason() != Qt::PopupFocusReason && lineEdit()->text().trimmed().isEmpty() &&
        !inRicerca() && svuota())
        return;
    // Text typed and not chosen goes: the box shows the row's value again.
    if (m_grande && event->reason() != Qt::PopupFocusReason && !inRicerca())
        mostraRigaGrande();
}
