#include "TQREtichetteAnagrafica.h"

#include "DescrizioneCampo.h"
#include "Report.h"
#include "ReportDatabase.h"
#include "ReportError.h"
#include "ReportText.h"
#include "ReportUnits.h"
#include "TCustPreview.h"
#include "ValueText.h"

#include <algorithm>

namespace {

constexpr double px(double pixels)
{
    return ReportUnits::pxToMm(pixels);
}

// The value as printed, cut to the characters its box holds: a long street must not run into the next label,
// neither on paper nor in the text of an exported PDF, which a clip alone would still carry whole.
ReportText::Formatter adattato(bool importo, const ReportFont& carattere, double larghezzaMm)
{
    return [=](const db::Value& valore, const ReportContext&) {
        QString testo = importo ? ValueText::amount(valore) : ValueText::plain(valore);
        while (!testo.isEmpty() && carattere.textWidthMm(testo) > larghezzaMm + 1e-9)
            testo.chop(1);
        return testo;
    };
}

// Each text fills its line's 20 pixels and sits in the middle of them, clear of the frame above and below.
constexpr Qt::Alignment CentratoNellaRiga = Qt::AlignVCenter;

} // namespace

struct TQREtichetteAnagrafica::Campo
{
    QString didascalia;
    QString colonna;
    Qt::Alignment allineamento = Qt::AlignLeft;
    int larghezza = 0;
    bool importo = false;
    bool grande = false;
};

TQREtichetteAnagrafica::TQREtichetteAnagrafica(ProfiloConnessione profilo, QWidget* finestraPrincipale)
    : m_profilo(std::move(profilo)), m_finestraPrincipale(finestraPrincipale)
{
}

TQREtichetteAnagrafica::Campo TQREtichetteAnagrafica::leggiCampo(const QString& descrizione)
{
    const DescrizioneCampo d = DescrizioneCampo::leggi(descrizione);
    return Campo{d.didascalia, d.valore, d.allineamento, d.larghezza, d.opzione(0, QStringLiteral("M")),
                 d.opzione(0, QStringLiteral("B"))};
}

void TQREtichetteAnagrafica::disegnaEtichetta(Report& report, int dimensioneCarattere, const QStringList& campi)
{
    const double larghezzaEtichetta = ReportUnits::mmToPx(report.columnWidth());
    const ReportFont didascalie = ReportFont::courier(dimensioneCarattere);

    ReportBand* etichetta = report.addBand(ReportBand::Kind::Detail, 0);
    etichetta->setFramed(true);
    double x = MargineSinistro;
    double y = 0;
    for (const QString& descrizione : campi) {
        const Campo campo = leggiCampo(descrizione);
        // A field wider than the whole label stays on its line when it is the first one: moving it down would
        // only leave a line empty.
        if (x + campo.larghezza > larghezzaEtichetta && x > MargineSinistro) {
            x = MargineSinistro;
            y += AltezzaRiga;
        }
        const double larghezzaDidascalia = ReportUnits::mmToPx(didascalie.textWidthMm(campo.didascalia));
        if (!campo.didascalia.isEmpty()) {
            auto* didascalia = etichetta->add(std::make_unique<ReportText>(
                QRectF(px(x), px(y), px(larghezzaDidascalia), px(AltezzaRiga)), didascalie, CentratoNellaRiga));
            didascalia->setText(campo.didascalia);
            didascalia->setClipped(false);
        }
        const double xValore = x + larghezzaDidascalia + DistanzaValore;
        // A value never runs into the next label, even when its field is wider than the label.
        const double larghezzaValore = std::max(
            0.0, std::min(campo.larghezza - larghezzaDidascalia - DistanzaValore, larghezzaEtichetta - xValore));
        const ReportFont carattere = ReportFont::courier(dimensioneCarattere + (campo.grande ? 4 : 0), true);
        auto* valore = etichetta->add(
            std::make_unique<ReportText>(QRectF(px(xValore), px(y), px(larghezzaValore), px(AltezzaRiga)), carattere,
                                         campo.allineamento | CentratoNellaRiga));
        valore->setColumn(campo.colonna);
        // A value cut short keeps off the label's edge by the margin it has on the left.
        const double spazioTesto = std::min(larghezzaValore, larghezzaEtichetta - MargineSinistro - xValore);
        valore->setFormatter(adattato(campo.importo, carattere, px(std::max(0.0, spazioTesto))));
        x += campo.larghezza + DistanzaCampi;
    }
    etichetta->setHeight(px(y + AltezzaRiga));
}

bool TQREtichetteAnagrafica::StampaEtichette(const PrintQuery& query, bool orizzontale, int dimensioneCarattere,
                                             int colonne, const QStringList& campi)
{
    Report report;
    QPointer<TCustPreview> anteprima;
    try {
        report.setOrientation(orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
        // The page shared out among the columns: 239 pixels a label for three across an A4 page.
        report.setColumns(std::max(1, colonne));
        disegnaEtichetta(report, std::max(1, dimensioneCarattere), campi);

        ReportDatabase archivio(m_profilo());
        const auto righe = archivio.open(query);
        anteprima = TCustPreview::prepara(report, righe.get(), m_finestraPrincipale);
    } catch (const std::exception&) {
        return false;
    }
    // The report's connection is closed by now: the user may keep the preview open as long as they like.
    if (anteprima)
        anteprima->attendiChiusura();
    return true;
}
