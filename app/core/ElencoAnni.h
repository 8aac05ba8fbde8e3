#pragma once

#include <QAbstractTableModel>
#include <QList>

namespace db {
class Connection;
}

// The year list of the main window: the rows of ANNO ordered by year, with a current row that is the working
// year every window links to. Grids show it through this model (one column, "Anno").
class ElencoAnni : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ElencoAnni(QObject* parent = nullptr);

    // Reads the years; the current row goes back to the year it was on, else to the first row.
    void apri(db::Connection& connessione);
    void chiudi();
    // Reads again keeping the current year when it still exists.
    void rileggi();
    [[nodiscard]] bool aperto() const { return m_connessione != nullptr; }

    [[nodiscard]] int rigaCorrente() const { return m_corrente; }
    void impostaRigaCorrente(int riga);
    // Moves to the row of that year (exact match); false, and no move, when it is not there.
    bool posiziona(int anno);
    // The working year: the ANNO of the current row, 0 when the list is empty or closed.
    [[nodiscard]] int annoCorrente() const;
    [[nodiscard]] QList<int> anni() const { return m_anni; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // Emitted on every change of the current row, also when the list opens, closes or is read again.
    void rigaCorrenteCambiata();

private:
    void carica(int annoDaRitrovare);

    db::Connection* m_connessione = nullptr;
    QList<int> m_anni;
    int m_corrente = -1;
};
