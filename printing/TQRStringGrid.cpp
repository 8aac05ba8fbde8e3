/*
 * Prints a text grid through a report whose bands are built once, in the constructor: a title band
 * holding the print time, an empty detail band and a footer holding the page number. Each
 * StampaGriglia call sets the orientation, fits the time and page number to the band width that
 * results, adds one title line per line of the title and one detail cell per grid column, then
 * feeds the rows as a one-column data source and waits for the preview. A guard object removes the
 * title lines and cells on every exit, so each call starts from the constructed design.
 */
#include "TQRStringGrid.h"

#include "ReportText.h"
#include "ReportUnits.h"
#include "RowsDataSource.h"
#include "TCustPreview.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int Aggiunto = -1; // tag of the title lines, which each call adds and takes away; columns carry 0..n-1
// The only column of the data source built in StampaGriglia; every cell reads it and prints its
// own part.
const QString ColonnaRiga = QStringLiteral("RIGA");

// Positions below are written in screen pixels and stored in millimetres.
constexpr double px(double pixels)
{
    return ReportUnits::pxToMm(pixels);
}

} // namespace

TQRStringGrid::TQRStringGrid(QWidget* finestraPrincipale) : m_finestraPrincipale(finestraPrincipale)
{
    m_titolo = m_report.addBand(ReportBand::Kind::Title, px(65));
    // Zero width and height with autosize: only the left edge counts, and StampaGriglia moves it
    // for each orientation.
    m_ora = m_titolo->add(std::make_unique<ReportText>(QRectF(px(880), px(4), 0, 0), ReportFont::arial(8)));
    m_ora->setSystem(ReportText::Source::PrintTime);
    m_ora->setAutoSize(true);

    m_righe = m_report.addBand(ReportBand::Kind::Detail, px(30));

    auto* pie = m_report.addBand(ReportBand::Kind::PageFooter, px(20));
    // Its width is set on each call to the band width, so the centred number stays in the middle
    // of the page in either orientation.
    m_numeroPagina =
        pie->add(std::make_unique<ReportText>(QRectF(0, px(4), 0, 0), ReportFont::arial(8), Qt::AlignHCenter));
    m_numeroPagina->setSystem(ReportText::Source::PageNumber);
}

TQRStringGrid::~TQRStringGrid() = default;

void TQRStringGrid::StampaGriglia(const QTableWidget& griglia, const QString& titolo, bool orizzontale)
{
    StampaGriglia(TextGrid::fromTable(griglia), titolo, orizzontale);
}

void TQRStringGrid::StampaGriglia(const TextGrid& griglia, const QString& titolo, bool orizzontale)
{
    // Whatever happens, the next call starts from the empty design.
    struct Pulizia
    {
        TQRStringGrid* stampa;
        // Runs on every way out of StampaGriglia, an exception from the preview included.
        ~Pulizia() { stampa->rimuoviAggiunte(); }
    } pulizia{this};

    m_report.setOrientation(orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
    const double larghezzaBanda = m_report.bandWidth();
    m_numeroPagina->setGeometry(QRectF(0, px(4), larghezzaBanda, m_numeroPagina->geometry().height()));
    // In portrait the print time moves left as far as it needs to stay on the page.
    const double larghezzaOra = ReportFont::arial(8).textWidthMm(QStringLiteral("00/00/0000 00:00:00"));
    // The left edge stays at px(880) unless a text as wide as the time format would then pass the
    // band's right edge.
    m_ora->setGeometry(QRectF(std::min(px(880), larghezzaBanda - larghezzaOra), px(4), 0, 0));

    const ReportFont carattereTitolo = ReportFont::arial(10);
    const QStringList righeTitolo = ReportText::lines(titolo);
    for (int i = 0; i < righeTitolo.size(); ++i) {
        // Each line sits one line height below the one before and stops px(8) short of the print
        // time, so a long title does not run over it.
        auto* riga = m_titolo->add(std::make_unique<ReportText>(
            QRectF(0, px(8) + i * carattereTitolo.lineHeightMm(), m_ora->geometry().left() - px(8), 0),
            carattereTitolo));
        riga->setText(righeTitolo[i]);
        riga->setTag(Aggiunto);
    }

    QList<QList<db::Value>> righe;
    // Joining the cells lets one data column carry a whole row.
    for (const QStringList& celle : griglia.rows)
        righe << QList<db::Value>{db::Value(celle.join(separatore()))};

    const int colonne = griglia.columnCount();
    const double larghezzaGriglia = griglia.width();
    // Pixels left for the columns. Example: a band of 1000 px with 3 columns leaves 1000 - 5 - 30
    // = 965.
    const double disponibile = ReportUnits::mmToPx(larghezzaBanda) - 5 - 10.0 * colonne;
    double x = 5;
    for (int c = 0; c < colonne; ++c) {
        // Each column gets its screen share: widths 100, 200 and 100 (grid 400) over 965 px give
        // 241, 483 and 241. A grid of zero width gives every column zero width.
        const double larghezza =
            larghezzaGriglia > 0 ? std::round(griglia.columnWidths[c] / larghezzaGriglia * disponibile) : 0;
        const double sinistra = x + 10;
        auto* cella = m_righe->add(
            std::make_unique<ReportText>(QRectF(px(sinistra), px(5), px(larghezza), 0), ReportFont::arial(10)));
        cella->setColumn(ColonnaRiga);
        cella->setTag(c);
        // A row with fewer parts than columns prints its last columns empty.
        cella->setFormatter([c](const db::Value& riga, const ReportContext&) {
            const QStringList parti = riga.toString().split(separatore());
            return c < parti.size() ? parti[c] : QString();
        });
        x = sinistra + larghezza;
    }

    RowsDataSource dati({ColonnaRiga}, righe);
    // The wait happens while the local data source is still in scope; with no preview the call
    // just ends.
    if (const QPointer<TCustPreview> anteprima = TCustPreview::prepara(m_report, &dati, m_finestraPrincipale))
        anteprima->attendiChiusura();
}

void TQRStringGrid::rimuoviAggiunte()
{
    // Only the title lines carry Aggiunto, so the print time stays; the detail band holds nothing
    // but the cells of this call.
    m_titolo->removeTagged(Aggiunto);
    m_righe->clearElements();
}
