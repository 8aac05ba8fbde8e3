#pragma once

#include "CampoDati.h"

#include <QCheckBox>

// A yes/no check box over a one-character column holding "S" or "N".
class CampoSN : public QCheckBox, public CampoDati
{
    Q_OBJECT

public:
    CampoSN(const QString& testo, QWidget* parent = nullptr);
    CampoSN(const QString& testo, Dataset* dataset, const QString& colonna, QWidget* parent = nullptr);

protected:
    QWidget* widget() override { return this; }
    void mostraValore(const db::Value& valore) override;
    void mostraCriterio(const QString& criterio) override;
    void impostaModificabile(bool modificabile) override;
};
