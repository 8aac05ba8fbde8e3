#pragma once

#include "DialogoDati.h"

#include <QStringList>

class AzioniDataset;
class BarraNavigazioneDati;
class CampoTesto;
class Dataset;
class GrigliaDati;
class QLabel;

// "Selezione articoli": finds an article, and one of its sizes if wanted, for another window, which asks for the
// values it needs (see SelezioneArticoli.h). The search typed here is remembered for the next selection.
class TfrmZoomArticoli : public DialogoDati
{
    Q_OBJECT

public:
    explicit TfrmZoomArticoli(QWidget* parent = nullptr);

    // Opens the list on the first article, in the list's order, whose columns match the "column=value" lines (a
    // code equal to it, a text beginning with it whatever the case); on the list's first row when none matches.
    void PosizionaArticolo(const QStringList& valori);
    // Shows the window modally; `richieste` ("target=source") becomes the answer, or empty when nothing was chosen.
    bool SelezionaArticolo(QStringList& richieste);
    // The answer for an article confirmed from the articles list (`daMisure` false) or the sizes list, as the window
    // gives it after OK.
    [[nodiscard]] QStringList risposta(const QStringList& richieste, bool daMisure) const;

    Dataset* Articoli;
    Dataset* Misure;
    Dataset* Fornitori;
    Dataset* Categorie;
    Dataset* Magazzini;

    [[nodiscard]] GrigliaDati* grigliaArticoli() const { return m_grigliaArticoli; }
    [[nodiscard]] GrigliaDati* grigliaMisure() const { return m_grigliaMisure; }
    [[nodiscard]] AzioniDataset* azioni() const { return m_azioni; }
    [[nodiscard]] QLabel* lblFiltro() const { return m_lblFiltro; }
    [[nodiscard]] QLabel* foto() const { return m_foto; }
    [[nodiscard]] BarraNavigazioneDati* navigatore() const { return m_navigatore; }
    // Which list confirmed the choice.
    [[nodiscard]] bool confermatoDaMisure() const { return m_daMisure; }

    // Confirms from a list: only when it has rows.
    bool conferma(bool daMisure);

protected:
    void dopoApertura() override;

private:
    void seguiStato();
    void caricaFoto();

    AzioniDataset* m_azioni;
    BarraNavigazioneDati* m_navigatore;
    GrigliaDati* m_grigliaArticoli;
    GrigliaDati* m_grigliaMisure;
    CampoTesto* m_descrizione;
    QLabel* m_lblFiltro;
    QLabel* m_foto;
    bool m_daMisure = false;
    bool m_pronto = false;
};
