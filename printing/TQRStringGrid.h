#pragma once

#include "Report.h"
#include "TextGrid.h"

#include <QString>

class QTableWidget;
class ReportText;
class QWidget;

// Prints a grid of texts as it is on screen: one printed line per grid row (the heading row included, as the
// first line), columns in proportion to the grid's, a title and the page number, through the preview.
//
// Each printed line is held as one text, the row's cells joined with "||", and column c prints part c of it:
// a cell that itself contains "||" therefore moves the following cells one column to the right.
// Title and cells print in Arial 10, the print time in Arial 8.
// The columns share the width of the page left after their offsets (5 pixels, then 10 before each column), so
// a grid whose columns fill it prints its last column up to the right margin.
class TQRStringGrid
{
public:
    static QString separatore() { return QStringLiteral("||"); }

    explicit TQRStringGrid(QWidget* finestraPrincipale = nullptr);
    ~TQRStringGrid();
    TQRStringGrid(const TQRStringGrid&) = delete;
    TQRStringGrid& operator=(const TQRStringGrid&) = delete;

    // `titolo` may hold several lines separated by line breaks. Returns when the preview is closed
    // (see TCustPreview::mostra).
    void StampaGriglia(const TextGrid& griglia, const QString& titolo, bool orizzontale);
    void StampaGriglia(const QTableWidget& griglia, const QString& titolo, bool orizzontale);

    // The time printed on the next printouts instead of the current one (pictures for the documentation).
    void impostaOraStampa(const QDateTime& ora) { m_report.setPrintTime(ora); }

private:
    void rimuoviAggiunte();

    QWidget* m_finestraPrincipale;
    Report m_report;
    ReportBand* m_titolo = nullptr;
    ReportBand* m_righe = nullptr;
    ReportText* m_ora = nullptr;
    ReportText* m_numeroPagina = nullptr;
};
