#pragma once

#include "RiepilogoMisure.h"

#include <QAbstractTableModel>

// The texts of a summary's cross table for a view: the row names in the vertical header, the size names in the
// horizontal one (both stay in view while the cells scroll), the cells right-aligned, the headers left-aligned.
class ModelloRiepilogo : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ModelloRiepilogo(QObject* parent = nullptr);

    void imposta(RiepilogoMisure::Tabella tabella);
    void svuota();
    [[nodiscard]] const RiepilogoMisure::Tabella& tabella() const { return m_tabella; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    RiepilogoMisure::Tabella m_tabella;
};
