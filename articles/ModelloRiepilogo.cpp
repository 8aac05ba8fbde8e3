/*
 * Exposes a RiepilogoMisure table to Qt views as a flat table model: the rows and columns come
 * from the table's name lists, and the cells come from its sparse cell map.
 */
#include "ModelloRiepilogo.h"

ModelloRiepilogo::ModelloRiepilogo(QObject* parent) : QAbstractTableModel(parent) {}

void ModelloRiepilogo::imposta(RiepilogoMisure::Tabella tabella)
{
    // A full reset, since both dimensions and every cell may change at once.
    beginResetModel();
    m_tabella = std::move(tabella);
    endResetModel();
}

void ModelloRiepilogo::svuota()
{
    imposta({});
}

int ModelloRiepilogo::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_tabella.righe.size());
}

int ModelloRiepilogo::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_tabella.colonne.size());
}

QVariant ModelloRiepilogo::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return m_tabella.cella(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModelloRiepilogo::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole) {
        const QStringList& nomi = orientation == Qt::Horizontal ? m_tabella.colonne : m_tabella.righe;
        return nomi.value(section);
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}
