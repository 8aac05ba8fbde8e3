#pragma once

#include "Dataset.h"

#include <QDialog>

class AreaPianta;
class QComboBox;
class QPushButton;

// "Mappa magazzino": the plans of the warehouses a statement's rows name (C_MAGAZZINO, C_SCAFFALE, ordered by
// warehouse) with only the shelves those rows name, for seeing where articles lie and for picking a shelf. Shown
// modal and maximised; a press on a shelf chooses it and closes.
class TfrmMappaMagazzino : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmMappaMagazzino(QWidget* parent = nullptr);

    // Shows the map of the rows of `righe` and returns when it is closed; false, with the message shown, when the
    // archive cannot be read.
    bool MostraMappa(const IstruzioneDati& righe);
    // The warehouse and shelf chosen; 0 and 0 when the map was closed otherwise.
    int MagazzinoScelto = 0;
    int ScaffaleScelto = 0;

    [[nodiscard]] QComboBox* magazzini() const { return m_magazzini; }
    [[nodiscard]] AreaPianta* areaPianta() const { return m_area; }
    [[nodiscard]] QPushButton* btnStampa() const { return m_stampa; }
    // Chooses the shelf under a point of the plan, if any; true when one was chosen (the map then closes).
    bool scegliIn(QPoint punto);
    void stampa();

private:
    void mostraMagazzino();

    QComboBox* m_magazzini;
    QPushButton* m_stampa;
    AreaPianta* m_area;
    QList<QPair<int, int>> m_righe;
};
