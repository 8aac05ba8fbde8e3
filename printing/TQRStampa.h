#pragma once

#include "ConnectionProfile.h"
#include "PrintQuery.h"
#include "Report.h"

#include <QStringList>
#include <functional>

class QWidget;
class ReportText;

// The generic printout: the rows of a data window's query as a table ("T") or as detail sheets ("G"), under the
// company line, the title and the print time, with totals after the last row.
//
// One object lives for the whole run. Each call opens its own connection from the profile the session gives
// (ReportDatabase), runs the statement in a read-only transaction of its own while the preview fills with the
// pages, and closes both before the user reads them, so the data windows' transactions are never involved.
// A printout that cannot be made (no connection, a statement the database refuses, a column the statement does
// not return, a width that is not a number, an expression that cannot be read) ends silently: no preview and
// no message.
//
// Field descriptions: "caption|COLUMN|alignment|width[|M]" (alignment L, R or C; width in report pixels; M:
// an amount, see ValueText::amount). Totals: "caption|value|alignment|width[|M[|E]]"; with E the value is an
// expression over the printed rows ("COUNT", "SUM(IMPONIBILE)"), otherwise a text printed as given.
class TQRStampa
{
public:
    using ProfiloConnessione = std::function<db::ConnectionProfile()>;

    static QString nomeLavoro() { return Report::defaultTitle(); }

    // `finestraPrincipale` is the parent of the preview.
    explicit TQRStampa(ProfiloConnessione profilo, QWidget* finestraPrincipale = nullptr);
    ~TQRStampa();
    TQRStampa(const TQRStampa&) = delete;
    TQRStampa& operator=(const TQRStampa&) = delete;

    // Prints and shows the preview; returns when the preview is closed (see TCustPreview::mostra). False when
    // the printout failed. `listaExtra` is not used by the printout. `tipo`: "T" tabular, "G" detail sheets.
    bool StampaGenerica(const PrintQuery& query, bool orizzontale, const QString& titoloGrande, int dimensioneCarattere,
                        const QStringList& totali, const QStringList& campi, const QStringList& listaExtra,
                        const QString& titolo, const QString& tipo);

    // The time printed on the next printouts instead of the current one (pictures for the documentation).
    void impostaOraStampa(const QDateTime& ora) { m_report.setPrintTime(ora); }

private:
    struct Campo;
    static Campo leggiCampo(const QString& descrizione, int partiMinime);
    void preparaTitolo(const QString& titolo, const QString& titoloGrande);
    void aggiungiTabella(const QStringList& campi, const QStringList& totali, int dimensioneCarattere);
    void aggiungiSchede(const QStringList& campi);
    void rimuoviAggiunte();

    ProfiloConnessione m_profilo;
    QWidget* m_finestraPrincipale;
    Report m_report;
    ReportBand* m_titolo = nullptr;
    ReportBand* m_titoloGrande = nullptr;
    ReportBand* m_intestazioni = nullptr;
    ReportBand* m_dettaglio = nullptr;
    ReportBand* m_riepilogo = nullptr;
    ReportText* m_ditta = nullptr;
    ReportText* m_testoTitoloGrande = nullptr;
    ReportText* m_numeroPagina = nullptr;
};
