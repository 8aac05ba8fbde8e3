/*
 * Shows a Dataset's loaded rows as a table model. The constructor turns each dataset signal into
 * the matching model reset, insertion, removal or data change. data() reads values, formats and
 * colours from the dataset on every call and caches nothing. impostaColonne() sets the columns and
 * resets the model, and canFetchMore()/fetchMore() let a view ask the dataset for more rows as it
 * scrolls. m_righeInCambio is true only while an insertion or removal is being announced, so views
 * can ignore the cursor moves it causes.
 */
#include "ModelloDataset.h"

#include <QFont>

#include "ColoriStato.h"
#include "FormatoValori.h"

#include <QBrush>

ModelloDataset::ModelloDataset(Dataset* dataset, QObject* parent) : QAbstractTableModel(parent), m_dataset(dataset)
{
    // A reset with nothing in between: the dataset has already replaced its rows, so the model
    // only tells views to read everything again.
    connect(dataset, &Dataset::righeAzzerate, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(dataset, &Dataset::righeAggiunte, this, [this](int prima, int ultima) {
        beginInsertRows({}, prima, ultima);
        endInsertRows();
    });
    // The dataset has already inserted or removed the row when it says so: a view that moves its cursor while the
    // model announces the change would point at the row after the right one.
    connect(dataset, &Dataset::rigaInserita, this, [this](int riga) {
        // The flag is set before begin and cleared after end, so it covers every signal those two
        // calls emit.
        m_righeInCambio = true;
        beginInsertRows({}, riga, riga);
        endInsertRows();
        m_righeInCambio = false;
    });
    connect(dataset, &Dataset::rigaRimossa, this, [this](int riga) {
        m_righeInCambio = true;
        beginRemoveRows({}, riga, riga);
        endRemoveRows();
        m_righeInCambio = false;
    });
    // The window of rows moves: rows arrive above the first, or go from either end.
    connect(dataset, &Dataset::righeAnteposte, this, [this](int quante) {
        m_righeInCambio = true;
        // The new rows take positions 0 to quante-1: with quante = 3, rows 0..2 are new and every
        // earlier row moves down by 3.
        beginInsertRows({}, 0, quante - 1);
        endInsertRows();
        m_righeInCambio = false;
    });
    // Announced before they go: a view moving its cursor off them still finds them.
    connect(dataset, &Dataset::righeDaTogliere, this, [this](int prima, int ultima) {
        m_righeInCambio = true;
        // The removal stays open here and is closed by righeTolte. The flag therefore stays set
        // until the dataset has really dropped the rows, and the two signals must arrive in this
        // order.
        beginRemoveRows({}, prima, ultima);
    });
    connect(dataset, &Dataset::righeTolte, this, [this] {
        endRemoveRows();
        m_righeInCambio = false;
    });
    // Every column of the row is reported as changed, for all roles.
    connect(dataset, &Dataset::rigaAggiornata, this,
            [this](int riga) { emit dataChanged(index(riga, 0), index(riga, columnCount() - 1)); });
    connect(dataset, &Dataset::valoreCambiato, this, [this] {
        // valoreCambiato carries no row number, so only the current row is refreshed, and nothing
        // happens when there is none (-1).
        const int riga = m_dataset->rigaCorrente();
        if (riga >= 0)
            emit dataChanged(index(riga, 0), index(riga, columnCount() - 1));
    });
    connect(dataset, &Dataset::statoCambiato, this, [this] {
        // The state colour belongs to the current row only, but the whole loaded range is reported
        // for the background role. This also clears the colour from a row that was current before.
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
    });
}

void ModelloDataset::impostaColonne(const QList<ColonnaGriglia>& colonne)
{
    beginResetModel();
    m_colonne = colonne;
    endResetModel();
}

int ModelloDataset::rowCount(const QModelIndex& parent) const
{
    // Only rows already loaded are counted; the rest arrive through fetchMore().
    return parent.isValid() ? 0 : m_dataset->righeCaricate();
}

int ModelloDataset::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_colonne.size());
}

QVariant ModelloDataset::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_colonne.size())
        return {};
    const QString& colonna = m_colonne[index.column()].colonna;
    switch (role) {
    case Qt::DisplayRole: {
        const db::Value v = m_dataset->valoreRiga(index.row(), colonna);
        QString t = FormatoValori::testo(v, m_dataset->infoColonna(colonna));
        // A value spanning several lines shows only its first line: "a\nb" is displayed as "a".
        const int a = int(t.indexOf(u'\n'));
        return a >= 0 ? t.left(a) : t;
    }
    case Qt::TextAlignmentRole: {
        // Integer, decimal and double values align right and everything else aligns left, all
        // centred vertically.
        const auto tipo = m_dataset->infoColonna(colonna).type;
        const bool numero =
            tipo == db::Value::Type::Integer || tipo == db::Value::Type::Decimal || tipo == db::Value::Type::Double;
        return int((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole: {
        // The order is: the current row's state colour, then the cell colour, then the row colour.
        // An invalid colour passes on to the next, and when none is valid the view's own
        // background shows.
        if (index.row() == m_dataset->rigaCorrente()) {
            const QColor c = ColoriStato::perStato(m_dataset->stato());
            if (c.isValid())
                return QBrush(c);
        }
        if (m_coloreCella) {
            const QColor c = m_coloreCella(index.row(), index.column());
            if (c.isValid())
                return QBrush(c);
        }
        if (m_coloreRiga) {
            const QColor c = m_coloreRiga(index.row());
            if (c.isValid())
                return QBrush(c);
        }
        return {};
    }
    case Qt::FontRole:
    case Qt::ForegroundRole: {
        // One call of the style function serves both roles. The font is a default font made bold
        // and is returned only when bold is asked for; otherwise the view keeps its own font.
        if (!m_stileCella)
            return {};
        const StileCella stile = m_stileCella(index.row(), index.column());
        if (role == Qt::ForegroundRole)
            return stile.testo.isValid() ? QVariant(QBrush(stile.testo)) : QVariant();
        if (!stile.grassetto)
            return {};
        QFont f;
        f.setBold(true);
        return f;
    }
    default:
        return {};
    }
}

QVariant ModelloDataset::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range keep the base class's answer.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_colonne.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const ColonnaGriglia& c = m_colonne[section];
    if (role == Qt::DisplayRole)
        return c.titolo.isEmpty() ? m_dataset->etichetta(c.colonna) : c.titolo;
    // The title of the column the dataset is ordered by gets its own background; column names are
    // compared without regard to letter case.
    if (role == Qt::BackgroundRole && c.colonna.compare(m_dataset->colonnaOrdine(), Qt::CaseInsensitive) == 0)
        return QBrush(ColoriStato::titoloOrdine());
    return {};
}

bool ModelloDataset::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_dataset->altreRighe();
}

void ModelloDataset::fetchMore(const QModelIndex& parent)
{
    // Each request asks the dataset for 200 more rows; the dataset's signals, not this call, tell
    // the views about them.
    if (!parent.isValid())
        m_dataset->scorriAvanti(200);
}
