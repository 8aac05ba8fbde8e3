#pragma once

#include "FinestraDati.h"
#include "RiepilogoMisure.h"
#include "TextGrid.h"

class ModelloRiepilogo;
class QComboBox;
class QPushButton;
class QTableView;

// "Riepilogo Fornitori Misure" / "Riepilogo Articoli Misure": one chosen value of every size of the articles listed
// in the articles window, laid out by supplier (or article) and size name. A new window at each request, not
// modal; it reads the database only while "&Visualizza" works and keeps what it showed until the next one.
class TfrmRiepFornitoriMisure : public FinestraDati
{
    Q_OBJECT

public:
    explicit TfrmRiepFornitoriMisure(QWidget* parent = nullptr);

    // Takes the articles' and the sizes' statements as their window holds them now (criteria, ordering; the
    // sizes' without the link to the current article), sets the caption and opens the window in the main
    // window's area. `modo`: 0 suppliers by sizes, 1 articles by sizes.
    void ApriRiepilogo(int modo, const IstruzioneDati& articoli, const IstruzioneDati& misure);

    // Reads the table of the value chosen in "&Dato visualizzato". False when the database refused.
    bool btnVisualizzaClick();
    // Prints the table shown, landscape, with the title "Stampa <caption> : <value>".
    void btnStampaClick();

    [[nodiscard]] RiepilogoMisure::Modo modo() const { return m_modo; }
    [[nodiscard]] const IstruzioneDati& istruzioneArticoli() const { return m_articoli; }
    [[nodiscard]] const IstruzioneDati& istruzioneMisure() const { return m_misure; }
    [[nodiscard]] QComboBox* cmbDato() const { return m_dato; }
    [[nodiscard]] QPushButton* btnVisualizza() const { return m_visualizza; }
    [[nodiscard]] QPushButton* btnStampa() const { return m_stampa; }
    [[nodiscard]] QTableView* griglia() const { return m_griglia; }
    [[nodiscard]] ModelloRiepilogo* modello() const { return m_modello; }
    // The grid as it prints: the heading row first, the row names in the first column.
    [[nodiscard]] TextGrid testoGriglia() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    RiepilogoMisure::Modo m_modo = RiepilogoMisure::Modo::FornitoriMisure;
    IstruzioneDati m_articoli;
    IstruzioneDati m_misure;
    QComboBox* m_dato;
    QPushButton* m_visualizza;
    QPushButton* m_stampa;
    QTableView* m_griglia;
    ModelloRiepilogo* m_modello;
};
