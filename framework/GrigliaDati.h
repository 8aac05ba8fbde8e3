#pragma once

#include "ModelloDataset.h"

#include <QTableView>

// A read-only list over a dataset: whole-row selection that moves the dataset's current row, ordering by
// clicking a title (again to reverse), state colours, and the column layout kept in a ".grd" file.
class GrigliaDati : public QTableView
{
    Q_OBJECT

public:
    GrigliaDati(Dataset* dataset, const QList<ColonnaGriglia>& colonne, QWidget* parent = nullptr);

    [[nodiscard]] Dataset* dataset() const { return m_modello->dataset(); }
    [[nodiscard]] ModelloDataset* modello() const { return m_modello; }
    // The column that takes the width left over.
    void impostaColonnaElastica(const QString& colonna);
    // Data cells styled by the place of their column among the visible ones as the user sees them (0: the first
    // shown), so that the style stays with the place when columns are moved or a layout file reorders them.
    void impostaStilePerPosizione(std::function<ModelloDataset::StileCella(int posizione)> stile);
    // The place of a list column among the visible ones, left to right; -1 when hidden.
    [[nodiscard]] int posizioneVisibile(int colonna) const;

    // The layout as the lines of a ".grd" file: "NOMINATIVO=WIDTH=236".
    [[nodiscard]] QStringList layout() const;
    // Applies layout lines; false (and nothing changed) when a line names no column of the dataset or is damaged.
    bool applicaLayout(const QStringList& righe);
    // The column layout of the design, as the window declared it.
    [[nodiscard]] const QList<ColonnaGriglia>& layoutProgetto() const { return m_progetto; }

signals:
    void rigaDoppioClic();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void seguiDataset();
    void applicaLarghezze();
    void aggiornaSelezione();
    // Reads rows before the first one held, keeping the rows in view where they are; how many arrived.
    int caricaSopra();

    ModelloDataset* m_modello;
    QList<ColonnaGriglia> m_progetto;
    QString m_elastica;
};

// Reads a list's layout from the program's folder: used only when the file holds at least one line and every
// line is sound; otherwise the design layout stays, and nothing is reported.
void CaricaGriglia(GrigliaDati* griglia, const QString& nomeFile);
// Writes the layout when it has at least one column, replacing the file.
void SalvaGriglia(GrigliaDati* griglia, const QString& nomeFile);
