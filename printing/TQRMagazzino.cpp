/*
 * Builds the map printout's design once, in the constructor, and reuses it on every Stampa call.
 * Each call puts the warehouse name and the picture into the title band, lays the report out into
 * a preview, and drops the picture once the preview returns.
 */
#include "TQRMagazzino.h"

#include "ReportImage.h"
#include "ReportText.h"
#include "RowsDataSource.h"
#include "TCustPreview.h"

TQRMagazzino::TQRMagazzino(QWidget* finestraPrincipale) : m_finestraPrincipale(finestraPrincipale)
{
    m_report.setOrientation(QPageLayout::Landscape);
    const double larghezza = m_report.bandWidth();
    // The title band takes the page's whole printable height. The picture starts 16 below its top
    // and stops 2 short of its foot, so it has the page to itself under the two lines of text.
    const double altezza = m_report.pageSize().height() - m_report.margins().top() - m_report.margins().bottom();
    ReportBand* titolo = m_report.addBand(ReportBand::Kind::Title, altezza);
    auto* etichetta = titolo->add(std::make_unique<ReportText>(QRectF(0, 0, 0, 0), ReportFont::arial(12)));
    etichetta->setText(QStringLiteral("Stampa mappa magazzino"));
    etichetta->setAutoSize(true);
    // A right-aligned box 40 wide, flush with the band's right edge.
    auto* ora = titolo->add(
        std::make_unique<ReportText>(QRectF(larghezza - 40, 1, 40, 0), ReportFont::arial(8), Qt::AlignRight));
    ora->setSystem(ReportText::Source::PrintTime);
    m_magazzino = titolo->add(std::make_unique<ReportText>(QRectF(0, 8, larghezza, 0), ReportFont::arial(12, true)));
    m_mappa = titolo->add(std::make_unique<ReportImage>(QRectF(0, 16, larghezza, altezza - 18),
                                                        ReportImage::Fit::Stretched));
    m_mappa->setKeepAspectRatio(true);
}

TQRMagazzino::~TQRMagazzino() = default;

void TQRMagazzino::Stampa(const QString& magazzino, const QImage& mappa)
{
    m_magazzino->setText(magazzino);
    m_mappa->setImage(mappa);
    // One row with one column is enough for the layout to run once; the title band carries
    // everything that is shown.
    RowsDataSource dati({QStringLiteral("RIGA")}, {{db::Value(1)}});
    if (const QPointer<TCustPreview> anteprima = TCustPreview::prepara(m_report, &dati, m_finestraPrincipale))
        anteprima->attendiChiusura();
    // The picture is dropped after the preview returns, so the design holds no map between calls.
    m_mappa->clear();
}
