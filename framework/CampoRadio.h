#pragma once

#include "CampoDati.h"

#include <QButtonGroup>
#include <QWidget>

class QBoxLayout;

// A group of radio buttons, each standing for one value of the column ("S" Spesa, "C" Sconto).
class CampoRadio : public QWidget, public CampoDati
{
    Q_OBJECT

public:
    // `voci`: pairs of caption and stored value.
    CampoRadio(const QList<QPair<QString, QString>>& voci, Qt::Orientation orientamento, QWidget* parent = nullptr);
    [[nodiscard]] QAbstractButton* pulsante(int indice) const { return m_gruppo.button(indice); }
    [[nodiscard]] QBoxLayout* disposizione() const { return m_layout; }

protected:
    QWidget* widget() override { return this; }
    void mostraValore(const db::Value& valore) override;
    void mostraCriterio(const QString& criterio) override;
    void impostaModificabile(bool modificabile) override;

private:
    QList<QPair<QString, QString>> m_voci;
    QButtonGroup m_gruppo;
    QBoxLayout* m_layout;
};
