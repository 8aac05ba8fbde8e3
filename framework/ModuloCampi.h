#pragma once

#include "GrigliaDati.h"
#include "Value.h"

#include <QList>
#include <QPair>
#include <QString>

class CampoDati;
class CampoLookup;
class CampoMemo;
class CampoRadio;
class CampoScelta;
class CampoSN;
class CampoTesto;
class Dataset;
class QGridLayout;
class QWidget;

// Labelled fields over a dataset, declared on a page: each field stands in a grid of label-and-field pairs, at a
// row and a pair (pair 0: grid columns 0 and 1, pair 1: columns 2 and 3, ...), and may span several pairs. The
// label is the dataset's label of the column unless one is given; the field is named after its column, bound to
// it and is the label's buddy (Alt+letter reaches it).
class ModuloCampi
{
public:
    // `margine`: the page's margin in pixels.
    ModuloCampi(QWidget* pagina, Dataset* dataset, int margine = 10);

    // The fields declared next bind to `dataset`.
    ModuloCampi& su(Dataset* dataset);

    // Text, number, money and date fields (the column's kind decides how the value is shown and read).
    // `larghezza`: at most that many pixels (0: as wide as the grid allows).
    CampoTesto* testo(int riga, int coppia, const QString& colonna, int larghezza = 0, int estensione = 1,
                      const QString& etichetta = {});
    // A long text: its row takes the height left. `etichettaSopra`: the label stands on row `riga` above the field,
    // which takes row `riga` + 1, both over the whole width of the pairs spanned (a narrow panel of its own).
    CampoMemo* memo(int riga, int coppia, const QString& colonna, int estensione = 1, const QString& etichetta = {},
                    bool etichettaSopra = false);
    // A yes/no box ("S"/"N"), its caption beside it, in the field's place.
    CampoSN* sn(int riga, int coppia, const QString& colonna, const QString& testo = {});
    // A yes/no box heading a row: from the first label's place across `estensione` pairs.
    CampoSN* snInTesta(int riga, const QString& colonna, const QString& testo = {}, int estensione = 1);
    // Radio buttons for the column's values; `voci`: caption and stored value.
    CampoRadio* radio(int riga, int coppia, const QString& colonna, const QList<QPair<QString, QString>>& voci,
                      Qt::Orientation orientamento = Qt::Horizontal, int estensione = 1, const QString& etichetta = {});
    // A drop-down of fixed choices: caption and value stored.
    CampoScelta* scelta(int riga, int coppia, const QString& colonna, const QList<QPair<QString, db::Value>>& voci,
                        const QString& etichetta = {});
    // A drop-down of the rows of `elenco`: `legami` pairs (column of the row, column of the list's row), the list's
    // column `mostrata` shown in the box, `colonne` in the list.
    CampoLookup* lookup(int riga, int coppia, Dataset* elenco, const QList<QPair<QString, QString>>& legami,
                        const QString& mostrata, const QList<ColonnaGriglia>& colonne, int estensione = 1,
                        const QString& etichetta = {});
    // Any other widget in a field's place (a button beside the fields, a panel).
    void aggiungi(QWidget* widget, int riga, int coppia, int estensione = 1);

    // Grid columns of a pair's field share the width left by this factor.
    void allunga(int coppia, int fattore);
    [[nodiscard]] QGridLayout* griglia() const { return m_griglia; }
    [[nodiscard]] QWidget* pagina() const { return m_pagina; }

private:
    void posa(QWidget* campo, CampoDati* dati, int riga, int coppia, int estensione, const QString& colonna,
              const QString& etichetta, Qt::Alignment allineamentoEtichetta = {});

    QWidget* m_pagina;
    Dataset* m_dataset;
    QGridLayout* m_griglia;
};
