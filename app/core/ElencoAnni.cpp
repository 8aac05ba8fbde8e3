/*
 * Serves the years of the ANNO table as a one-column table model, with a current row that stands
 * for the working year. apri and rileggi both go through carica, which reads all the years in a
 * read-only transaction, resets the model and tries to stay on the year that was current.
 * impostaRigaCorrente and posiziona move the row, and rigaCorrenteCambiata is emitted after every
 * move and every reset.
 */
#include "ElencoAnni.h"

#include "Transaction.h"

ElencoAnni::ElencoAnni(QObject* parent) : QAbstractTableModel(parent) {}

void ElencoAnni::apri(db::Connection& connessione)
{
    m_connessione = &connessione;
    // The year that was current before, if the list already held one, is looked for again in the
    // freshly read list.
    carica(annoCorrente());
}

void ElencoAnni::chiudi()
{
    beginResetModel();
    m_connessione = nullptr;
    m_anni.clear();
    m_corrente = -1;
    endResetModel();
    emit rigaCorrenteCambiata();
}

void ElencoAnni::rileggi()
{
    if (m_connessione)
        carica(annoCorrente());
}

void ElencoAnni::carica(int annoDaRitrovare)
{
    QList<int> anni;
    {
        // All rows are read before beginResetModel, so a failing query leaves the model and its
        // views untouched.
        db::Transaction tx(*m_connessione, {.readOnly = true});
        for (const db::Row& r : tx.select(QStringLiteral("SELECT ANNO FROM ANNO ORDER BY ANNO")))
            anni.append(r.value(0).toInt());
    }
    beginResetModel();
    m_anni = anni;
    const int ritrovato = m_anni.indexOf(annoDaRitrovare);
    // With years 2022, 2023 and 2024: asking for 2023 gives row 1, asking for 2021 gives row 0,
    // and an empty list gives -1.
    m_corrente = ritrovato >= 0 ? ritrovato : (m_anni.isEmpty() ? -1 : 0);
    endResetModel();
    emit rigaCorrenteCambiata();
}

void ElencoAnni::impostaRigaCorrente(int riga)
{
    // Out-of-range rows are ignored, and re-selecting the same row emits nothing.
    if (riga < 0 || riga >= m_anni.size() || riga == m_corrente)
        return;
    m_corrente = riga;
    emit rigaCorrenteCambiata();
}

bool ElencoAnni::posiziona(int anno)
{
    const int riga = m_anni.indexOf(anno);
    if (riga < 0)
        return false;
    impostaRigaCorrente(riga);
    return true;
}

int ElencoAnni::annoCorrente() const
{
    // Guards against -1 and against a stale index, so a closed or empty list reads as year 0.
    return m_corrente >= 0 && m_corrente < m_anni.size() ? m_anni.at(m_corrente) : 0;
}

int ElencoAnni::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_anni.size());
}

int ElencoAnni::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ElencoAnni::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_anni.size())
        return {};
    if (role == Qt::DisplayRole)
        return QString::number(m_anni.at(index.row()));
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ElencoAnni::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return QStringLiteral("Anno");
    return QAbstractTableModel::headerData(section, orientation, role);
}
