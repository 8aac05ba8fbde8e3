#pragma once

#include "CampoDati.h"

#include <QComboBox>
#include <QList>
#include <QPair>

// A drop-down of fixed choices bound to a column, each a caption and the value stored (an empty first choice
// stands for no value). In search mode the choice picked is the criterion.
class CampoScelta : public QComboBox, public CampoDati
{
    Q_OBJECT

public:
    CampoScelta(const QList<QPair<QString, db::Value>>& voci, QWidget* parent = nullptr);

protected:
    QWidget* widget() override { return this; }
    void mostraValore(const db::Value& valore) override;
    void mostraCriterio(const QString& criterio) override;
    void impostaModificabile(bool modificabile) override;

private:
    QList<QPair<QString, db::Value>> m_voci;
};
