/*
 * Keeps a combo box, whose drop-down is a table over the looked-up dataset, in step with one or
 * more key columns of the edited row. The constructor builds the model and the table view. scegli
 * turns a picked lookup row into key values written to the edited row, or into a search criterion.
 * mostraRigaCorrente goes the other way: it scans the loaded lookup rows, loading more as needed,
 * until one matches the edited row's key. showPopup, keyPressEvent and wheelEvent do nothing while
 * impostaModificabile has turned editing off, and showPopup may first read the lookup again as
 * impostaRilettura decided.
 */
#include "CampoLookup.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

CampoLookup::CampoLookup(Dataset* lookup, const QList<QPair<QString, QString>>& legami, const QString& mostrata,
                         const QList<ColonnaGriglia>& colonne, QWidget* parent)
    : QComboBox(parent), m_lookup(lookup), m_legami(legami), m_mostrata(mostrata.toUpper()),
      m_modello(new ModelloDataset(lookup, this)), m_elenco(new QTableView(this))
{
    m_modello->impostaColonne(colonne);
    setModel(m_modello);
    m_elenco->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_elenco->setSelectionMode(QAbstractItemView::SingleSelection);
    m_elenco->verticalHeader()->hide();
    m_elenco->horizontalHeader()->hide();
    m_elenco->verticalHeader()->setDefaultSectionSize(18);
    m_elenco->setShowGrid(false);
    m_elenco->horizontalHeader()->setStretchLastSection(false);
    setView(m_elenco);
    // Widths are set once the list has its columns.
    for (int i = 0; i < colonne.size(); ++i) {
        if (colonne[i].larghezza > 0)
            m_elenco->setColumnWidth(i, colonne[i].larghezza);
        else
            m_elenco->horizontalHeader()->setSectionResizeMode(i, QHeaderView::Stretch);
    }
    // If several columns match m_mostrata, the last one wins; if none matches, the box keeps
    // showing model column 0.
    for (int i = 0; i < colonne.size(); ++i)
        if (colonne[i].colonna.compare(m_mostrata, Qt::CaseInsensitive) == 0)
            setModelColumn(i);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(6);

    // activated fires only on a user pick, not on the setCurrentIndex calls of mostraRigaCorrente,
    // so showing a value never writes it back.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int riga) { scegli(riga); });
    // After a reset of the lookup model the combo's index no longer points at the right row, so
    // the value is shown again through aggiorna.
    connect(m_modello, &QAbstractItemModel::modelReset, this, [this] { aggiorna(); });
}

void CampoLookup::impostaRilettura(Rilettura modo, std::function<bool()> segnalato)
{
    m_rilettura = modo;
    m_segnalato = std::move(segnalato);
}

bool CampoLookup::scegli(int riga)
{
    const db::Row* r = m_lookup->riga(riga);
    // No row at that index, or no bound dataset, ends here with false and nothing written.
    if (!r || !dataset())
        return false;
    if (inRicerca()) {
        // Only a single-column key becomes a criterion, e.g. key 42 gives "=42"; with a composite
        // key nothing is written, yet true is still returned.
        if (m_legami.size() == 1)
            scriviCriterio(QStringLiteral("=") + r->value(m_legami.first().second).toString());
        return true;
    }
    // When browsing or read-only, the box goes back to showing the edited row's value, so the
    // user's pick does not stay visible.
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

void CampoLookup::showPopup()
{
    if (!m_modificabile)
        return;
    const bool rileggi = m_rilettura == Rilettura::Sempre || (m_rilettura == Rilettura::SeSegnalato && m_segnalato &&
                                                             m_segnalato());
    if (rileggi && m_lookup->aperto())
        m_lookup->riapri();
    // Asks for up to 1000 more rows before the list opens; rows past those are loaded only when
    // mostraRigaCorrente's scan needs them.
    m_lookup->caricaAltre(1000);
    // The list is as wide as the box.
    view()->setMinimumWidth(width());
    QComboBox::showPopup();
}

void CampoLookup::mostraValore(const db::Value&)
{
    mostraRigaCorrente();
}

void CampoLookup::mostraRigaCorrente()
{
    if (!dataset() || !m_lookup->aperto()) {
        setCurrentIndex(-1);
        return;
    }
    // Only when every key column is null does the box show nothing; one non-null column of a
    // composite key is enough to start the search.
    bool vuota = true;
    for (const auto& [mia, sua] : m_legami)
        vuota = vuota && dataset()->valore(mia).isNull();
    if (vuota) {
        setCurrentIndex(-1);
        return;
    }
    // The scan loads 500 more rows each time it runs past the loaded ones and ends only on a match
    // or when nothing more comes. For example, with 1200 rows loaded and the match at row 1300,
    // reaching i = 1200 loads another batch.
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
    // A non-empty criterion leaves the shown row as it is; only clearing the criterion empties the
    // box.
    if (criterio.isEmpty())
        setCurrentIndex(-1);
}

void CampoLookup::impostaModificabile(bool modificabile)
{
    m_modificabile = modificabile;
}

void CampoLookup::keyPressEvent(QKeyEvent* event)
{
    // An ignored key event goes on to the parent widget, so the window can still handle keys the
    // box refuses.
    if (!m_modificabile) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void CampoLookup::wheelEvent(QWheelEvent* event)
{
    // The wheel event is swallowed here, so scrolling over a read-only box neither changes the
    // choice nor reaches the base handler.
    if (!m_modificabile)
        return;
    QComboBox::wheelEvent(event);
}
