#pragma once

#include "FinestraDati.h"
#include "ModelloDataset.h"

class AzioniDataset;
class BarraAggiornamento;
class BarraNavigazioneDati;
class CampoMemo;
class CampoTesto;
class Dataset;
class GrigliaDati;
class QGridLayout;
class QVBoxLayout;

// The archive shape: the fields of the current row above, the navigation and update bars, the list of all rows
// below. A window of this shape declares its dataset, its fields and its list columns; this class does the rest.
class FinestraArchivio : public FinestraDati
{
    Q_OBJECT

public:
    FinestraArchivio(const QString& titolo, QWidget* parent = nullptr);

    [[nodiscard]] Dataset* principale() const { return m_principale; }
    [[nodiscard]] AzioniDataset* azioni() const { return m_azioni; }
    [[nodiscard]] GrigliaDati* griglia() const { return m_griglia; }
    [[nodiscard]] BarraNavigazioneDati* barraNavigazione() const { return m_navigazione; }
    [[nodiscard]] BarraAggiornamento* barraAggiornamento() const { return m_aggiornamento; }
    // The field that takes the focus when a row is inserted.
    [[nodiscard]] QWidget* primoCampo() const { return m_primoCampo; }

protected:
    // The editable dataset "SELECT * FROM table FOR UPDATE" with its key and generator.
    Dataset* creaPrincipale(const QString& sql, const QStringList& chiavi, const QString& generatore = {});
    CampoTesto* campoTesto(const QString& etichetta, const QString& colonna, int larghezza = 0);
    CampoMemo* campoMemo(const QString& etichetta, const QString& colonna, int altezza = 54);
    // Any other field in the next row of the field panel.
    void aggiungiCampo(const QString& etichetta, QWidget* campo);
    GrigliaDati* creaGriglia(const QList<ColonnaGriglia>& colonne);
    [[nodiscard]] QGridLayout* pannelloCampi() const { return m_campi; }
    [[nodiscard]] QVBoxLayout* corpo() const { return m_corpo; }

private:
    void ricordaPrimoCampo(QWidget* campo);

    Dataset* m_principale = nullptr;
    AzioniDataset* m_azioni = nullptr;
    GrigliaDati* m_griglia = nullptr;
    BarraNavigazioneDati* m_navigazione;
    BarraAggiornamento* m_aggiornamento;
    QGridLayout* m_campi;
    QVBoxLayout* m_corpo;
    QWidget* m_primoCampo = nullptr;
    int m_righeCampi = 0;
};
