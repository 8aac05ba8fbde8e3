#pragma once

#include "CampoDati.h"

#include <QLineEdit>

// A one-line text or number box bound to a column. Upper-case columns are forced to upper case as typed.
class CampoTesto : public QLineEdit, public CampoDati
{
    Q_OBJECT

public:
    explicit CampoTesto(QWidget* parent = nullptr);
    CampoTesto(Dataset* dataset, const QString& colonna, QWidget* parent = nullptr);

signals:
    // A key was released: the text as it stands in the box, typed or not (lines recompute their amounts on it).
    void tastoRilasciato(const QString& testo);

protected:
    QWidget* widget() override { return this; }
    void keyReleaseEvent(QKeyEvent* event) override;
    void mostraValore(const db::Value& valore) override;
    void mostraCriterio(const QString& criterio) override;
    void impostaModificabile(bool modificabile) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void testoModificato(const QString& testo);
};
