#pragma once

#include "Dataset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <functional>

// A displayed column of a list.
struct ColonnaGriglia
{
    QString colonna;
    QString titolo;
    int larghezza = 0; // pixels; 0: as the list decides
};

// Read-only rows of a dataset for lists, fetched as the list scrolls. Rows take the dataset's state colour.
class ModelloDataset : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ModelloDataset(Dataset* dataset, QObject* parent = nullptr);

    void impostaColonne(const QList<ColonnaGriglia>& colonne);
    [[nodiscard]] const QList<ColonnaGriglia>& colonne() const { return m_colonne; }
    [[nodiscard]] Dataset* dataset() const { return m_dataset; }
    // Per-row and per-cell colours (rows under minimum stock, columns of loads and unloads).
    void impostaColoreRiga(std::function<QColor(int riga)> f) { m_coloreRiga = std::move(f); }
    // Font and text colour of a data cell (not of the titles); an invalid colour keeps the list's.
    struct StileCella
    {
        bool grassetto = false;
        QColor testo;
    };
    void impostaStileCella(std::function<StileCella(int riga, int colonna)> f) { m_stileCella = std::move(f); }
    void impostaColoreCella(std::function<QColor(int riga, int colonna)> f) { m_coloreCella = std::move(f); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    // A row is being inserted or removed: moves of a view's cursor meanwhile are not the user's.
    [[nodiscard]] bool righeInCambio() const { return m_righeInCambio; }
    void fetchMore(const QModelIndex& parent) override;

private:
    bool m_righeInCambio = false;
    Dataset* m_dataset;
    QList<ColonnaGriglia> m_colonne;
    std::function<QColor(int)> m_coloreRiga;
    std::function<StileCella(int, int)> m_stileCella;
    std::function<QColor(int, int)> m_coloreCella;
};
