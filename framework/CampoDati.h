#pragma once

#include "Dataset.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>

class QWidget;

// What every field bound to a dataset column does: show the current row's value, accept typing only while the
// row is edited or inserted (or criteria in search mode), take the state's colour, and write what the user
// types into the dataset. Each kind of field inherits it beside its Qt widget.
class CampoDati
{
public:
    virtual ~CampoDati() = default;

    // Binds the field to a column; a field bound before leaves its old dataset (a field may move between datasets,
    // as the accounting fields of an article move between the article and its size).
    void collega(Dataset* dataset, const QString& colonna);
    // The Qt widget of the field.
    [[nodiscard]] QWidget* controllo() { return widget(); }
    [[nodiscard]] Dataset* dataset() const { return m_dataset; }
    [[nodiscard]] const QString& colonna() const { return m_colonna; }
    // A field that never accepts typing (amounts kept by the database).
    void impostaSolaLettura(bool sola);
    [[nodiscard]] bool solaLettura() const { return m_solaLettura; }
    // The field's name for the user: the caption of the label that names it, else the column's label.
    [[nodiscard]] QString didascalia();

protected:
    virtual QWidget* widget() = 0;
    virtual void mostraValore(const db::Value& valore) = 0;
    virtual void mostraCriterio(const QString& criterio) = 0;
    virtual void impostaModificabile(bool modificabile) = 0;

    // The user changed the field.
    void scriviValore(const db::Value& valore);
    void scriviCriterio(const QString& criterio);
    [[nodiscard]] bool inRicerca() const;
    [[nodiscard]] bool inModifica() const;
    [[nodiscard]] db::ColumnInfo infoColonna() const;
    // Shows again what the dataset holds.
    void aggiorna();
    void coloraValido(bool valido);
    // The typed text cannot be read as the column's kind: the field keeps it (white) and the row cannot be saved.
    void segnaIlleggibile(bool illeggibile);
    [[nodiscard]] bool illeggibile() const { return !m_valido; }
    [[nodiscard]] bool staAggiornando() const { return m_aggiornando; }

private:
    void colora();

    QPointer<Dataset> m_dataset;
    QList<QMetaObject::Connection> m_legami;
    QString m_colonna;
    bool m_solaLettura = false;
    bool m_aggiornando = false;
    bool m_valido = true;
};
