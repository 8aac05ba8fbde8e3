/*
 * Declares a multi-line text field that fills in the CampoDati hooks for showing values, criteria
 * and the editable state.
 */
#pragma once

#include "CampoDati.h"

#include <QPlainTextEdit>

// A long text (notes) bound to a column.
class CampoMemo : public QPlainTextEdit, public CampoDati
{
    Q_OBJECT

public:
    explicit CampoMemo(QWidget* parent = nullptr);
    CampoMemo(Dataset* dataset, const QString& colonna, QWidget* parent = nullptr);

protected:
    QWidget* widget() override { return this; }
    void mostraValore(const db::Value& valore) override;
    void mostraCriterio(const QString& criterio) override;
    void impostaModificabile(bool modificabile) override;
};
