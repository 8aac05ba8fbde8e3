/*
 * Lays out the program's generic printouts, as a table with column headers and totals or as one
 * framed sheet per row. The constructor builds a fixed design: a title band with the company line
 * and print time, an optional big title, column headers, detail, summary, and a page footer with
 * the page number. Each StampaGenerica call adds tagged texts and rules for its title lines,
 * fields and totals, then lays the report out into a preview. On every way out, rimuoviAggiunte
 * strips the tagged items and restores the bands' enabled states, so each call starts from the
 * same empty design.
 */
#include "TQRStampa.h"

#include "DescrizioneCampo.h"
#include "OpzioniArchivio.h"
#include "ReportDatabase.h"
#include "ReportError.h"
#include "ReportShape.h"
#include "ReportText.h"
#include "ReportUnits.h"
#include "Sessione.h"
#include "TCustPreview.h"
#include "ValueText.h"

#include <algorithm>

namespace {

constexpr int Aggiunto = 1; // tag of what a call adds to the design and takes away at its end

constexpr double px(double pixels)
{
    return ReportUnits::pxToMm(pixels);
}

// Takes x, y and width in report pixels and converts them to millimetres. Each item is tagged so
// rimuoviAggiunte removes it after the call.
ReportText* aggiungiTesto(ReportBand* band, double x, double y, double larghezza, const ReportFont& font,
                          Qt::Alignment allineamento = Qt::AlignLeft)
{
    auto* testo = band->add(std::make_unique<ReportText>(QRectF(px(x), px(y), px(larghezza), 0), font, allineamento));
    testo->setTag(Aggiunto);
    return testo;
}

QString importo(const db::Value& valore, const ReportContext&)
{
    return ValueText::amount(valore);
}

// The company line, "name - address", from the session's options. A printout made with no connected session (on
// a profile of its own) reads them on its own connection.
QString rigaDitta(ReportDatabase& archivio)
{
    const auto riga = [](const db::Value& nome, const db::Value& indirizzo) {
        return nome.toString() + QStringLiteral(" - ") + indirizzo.toString();
    };
    if (Sessione* s = Sessione::corrente(); s && s->connessa())
        return riga(s->opzione(QStringLiteral("RAGIONESOCIALE")), s->opzione(QStringLiteral("INDIRIZZO")));
    // Without a connected session, the options are read through the archive's transaction before
    // StampaGenerica opens the query on it.
    const OpzioniArchivio opzioni = OpzioniArchivio::leggi(archivio.transaction());
    return riga(opzioni.valore(QStringLiteral("RAGIONESOCIALE")), opzioni.valore(QStringLiteral("INDIRIZZO")));
}

} // namespace

struct TQRStampa::Campo
{
    QString didascalia;
    // The value the description carries: a column for fields, literal text or an expression for
    // totals.
    QString valore; // the column, the total's text or its expression
    Qt::Alignment allineamento = Qt::AlignLeft;
    // In report pixels.
    int larghezza = 0;
    bool importo = false;
    // Taken from "E" in the description's second option, and honoured only for totals.
    bool espressione = false;
};

TQRStampa::TQRStampa(ProfiloConnessione profilo, QWidget* finestraPrincipale)
    : m_profilo(std::move(profilo)), m_finestraPrincipale(finestraPrincipale)
{
    const ReportFont normale = ReportFont::courier(8);

    m_titolo = m_report.addBand(ReportBand::Kind::Title, px(50));
    // Its rectangle is empty here, because preparaTitolo sets its width on each call from the band
    // width the chosen orientation gives.
    m_ditta = m_titolo->add(std::make_unique<ReportText>(QRectF(), ReportFont::courier(10, true), Qt::AlignHCenter));
    // Print time at 528, 32 pixels, sized to its text.
    auto* ora = m_titolo->add(std::make_unique<ReportText>(QRectF(px(528), px(32), 0, 0), normale));
    ora->setSystem(ReportText::Source::PrintTime);
    ora->setAutoSize(true);

    m_titoloGrande = m_report.addBand(ReportBand::Kind::Title, px(40));
    m_testoTitoloGrande = m_titoloGrande->add(
        std::make_unique<ReportText>(QRectF(0, px(4), 0, 0), ReportFont::courier(18, true), Qt::AlignHCenter));

    m_intestazioni = m_report.addBand(ReportBand::Kind::ColumnHeader, px(20));
    m_dettaglio = m_report.addBand(ReportBand::Kind::Detail, px(20));
    m_riepilogo = m_report.addBand(ReportBand::Kind::Summary, px(44));

    auto* pie = m_report.addBand(ReportBand::Kind::PageFooter, px(20));
    m_numeroPagina = pie->add(std::make_unique<ReportText>(QRectF(0, px(4), 0, 0), normale, Qt::AlignHCenter));
    m_numeroPagina->setSystem(ReportText::Source::PageNumber);
    // Sets the starting enabled states, the same ones every call leaves behind: big title and
    // summary off, headers on.
    rimuoviAggiunte();
}

TQRStampa::~TQRStampa() = default;

TQRStampa::Campo TQRStampa::leggiCampo(const QString& descrizione, int partiMinime)
{
    // Every caller asks for at least 4 parts: caption, value, alignment and width.
    const DescrizioneCampo d = DescrizioneCampo::leggi(descrizione, partiMinime);
    return Campo{d.didascalia, d.valore, d.allineamento, d.larghezza, d.opzione(0, QStringLiteral("M")),
                 d.opzione(1, QStringLiteral("E"))};
}

bool TQRStampa::StampaGenerica(const PrintQuery& query, bool orizzontale, const QString& titoloGrande,
                               int dimensioneCarattere, const QStringList& totali, const QStringList& campi,
                               const QStringList& /*listaExtra*/, const QString& titolo, const QString& tipo)
{
    // Whatever happens, the next call starts from the empty design.
    struct Pulizia
    {
        TQRStampa* stampa;
        // Runs after attendiChiusura has returned, so the design stays whole while the preview is
        // open.
        ~Pulizia() { stampa->rimuoviAggiunte(); }
    } pulizia{this};

    QPointer<TCustPreview> anteprima;
    try {
        // Set before anything reads bandWidth(), which preparaTitolo and the layout helpers use
        // for widths and limits.
        m_report.setOrientation(orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
        preparaTitolo(titolo, titoloGrande);
        // "G" selects sheets, ignoring case and surrounding spaces. Anything else, including
        // empty, gives a table, and only the table uses totali.
        if (tipo.trimmed().compare(QStringLiteral("G"), Qt::CaseInsensitive) == 0)
            aggiungiSchede(campi);
        else
            aggiungiTabella(campi, totali, std::max(1, dimensioneCarattere));

        ReportDatabase archivio(m_profilo());
        m_ditta->setText(rigaDitta(archivio));
        const auto righe = archivio.open(query);
        // A null preview means the user closed it while pages were still being made. Any exception
        // thrown while laying out makes the call return false.
        anteprima = TCustPreview::prepara(m_report, righe.get(), m_finestraPrincipale);
    } catch (const std::exception&) {
        return false;
    }
    // The report's connection is closed by now: the user may keep the preview open as long as they like.
    if (anteprima)
        anteprima->attendiChiusura();
    return true;
}

void TQRStampa::preparaTitolo(const QString& titolo, const QString& titoloGrande)
{
    const double larghezza = m_report.bandWidth();
    // Keeps its height and spans the full band width.
    m_ditta->setGeometry(QRectF(0, 0, larghezza, m_ditta->geometry().height()));

    const QStringList righe = ReportText::lines(titolo);
    // Title lines sit 16 pixels apart from y = 32. With three lines the band becomes 3 × 16 + 50 =
    // 98 pixels high.
    constexpr double altezzaRiga = 8 * 2;
    for (int i = 0; i < righe.size(); ++i)
        aggiungiTesto(m_titolo, 0, 32 + i * altezzaRiga, 520, ReportFont::courier(8))->setText(righe[i]);
    m_titolo->setHeight(px(righe.size() * altezzaRiga + 50));

    // The big title band prints only when it has text.
    m_titoloGrande->setEnabled(!titoloGrande.isEmpty());
    m_testoTitoloGrande->setText(titoloGrande);
    m_testoTitoloGrande->setGeometry(QRectF(0, px(4), larghezza, m_testoTitoloGrande->geometry().height()));
    m_numeroPagina->setGeometry(QRectF(0, px(4), larghezza, m_numeroPagina->geometry().height()));
}

void TQRStampa::aggiungiTabella(const QStringList& campi, const QStringList& totali, int dimensioneCarattere)
{
    // Converted to pixels so it compares with field widths, which are in pixels.
    const double larghezzaBanda = ReportUnits::mmToPx(m_report.bandWidth());
    const ReportFont didascalie = ReportFont::courier(8);
    const ReportFont valori = ReportFont::courier(dimensioneCarattere, true);

    m_intestazioni->setEnabled(true);
    double x = 5;
    for (const QString& descrizione : campi) {
        const Campo campo = leggiCampo(descrizione, 4);
        // Fields are placed from x = 5, each followed by a 20-pixel gap. The first field that
        // would cross the right edge ends the row, and every field after it is dropped, even a
        // narrower one.
        if (x + campo.larghezza > larghezzaBanda)
            break;
        auto* didascalia = aggiungiTesto(m_intestazioni, x, 0, campo.larghezza, didascalie, campo.allineamento);
        didascalia->setText(campo.didascalia);
        didascalia->setClipped(false);
        auto* valore = aggiungiTesto(m_dettaglio, x, 0, campo.larghezza, valori, campo.allineamento);
        valore->setColumn(campo.valore);
        if (campo.importo)
            valore->setFormatter(importo);
        x += campo.larghezza + 20;
    }
    // A 0.25-wide rule 18 pixels down underlines the headers.
    m_intestazioni
        ->add(std::make_unique<ReportShape>(ReportShape::Kind::HorizontalLine,
                                            QRectF(0, px(18), m_report.bandWidth(), 0), 0.25))
        ->setTag(Aggiunto);
    // Reset because an earlier sheet printout may have left the detail band taller.
    m_dettaglio->setHeight(px(20));

    x = 5;
    bool conTotali = false;
    // Each total puts its caption at y = 0 and its value 20 pixels lower, following the same
    // left-to-right and drop-at-the-edge rule as the fields.
    for (const QString& descrizione : totali) {
        const Campo totale = leggiCampo(descrizione, 4);
        if (x + totale.larghezza > larghezzaBanda)
            break;
        aggiungiTesto(m_riepilogo, x, 0, totale.larghezza, didascalie, totale.allineamento)->setText(totale.didascalia);
        auto* valore = aggiungiTesto(m_riepilogo, x, 20, totale.larghezza, valori, totale.allineamento);
        if (totale.espressione)
            valore->setExpression(totale.valore);
        else
            valore->setText(totale.valore);
        if (totale.importo)
            valore->setFormatter(importo);
        x += totale.larghezza + 20;
        conTotali = true;
    }
    // The summary prints only when at least one total fits.
    m_riepilogo->setEnabled(conTotali);
    // The caption line, then the taller of 20 pixels and the value font's line height, then 4
    // pixels. A large value font still fits this way.
    m_riepilogo->setHeight(px(20) + std::max(px(20), valori.lineHeightMm()) + px(4));
}

void TQRStampa::aggiungiSchede(const QStringList& campi)
{
    const double larghezzaBanda = ReportUnits::mmToPx(m_report.bandWidth());
    const ReportFont didascalie = ReportFont::courier(8);
    const ReportFont valori = ReportFont::courier(8, true);

    // Sheets have no column headers and no totals.
    m_intestazioni->setEnabled(false);
    m_riepilogo->setEnabled(false);
    double x = 5;
    double y = 0;
    for (const QString& descrizione : campi) {
        const Campo campo = leggiCampo(descrizione, 4);
        if (x + campo.larghezza > larghezzaBanda) {
            x = 5;
            y += 20;
        }
        // The caption is as wide as its text in 8-point Courier. The value starts 10 pixels after
        // it and gets the rest of the field's width, never less than zero.
        const double larghezzaDidascalia = ReportUnits::mmToPx(didascalie.textWidthMm(campo.didascalia));
        auto* didascalia = aggiungiTesto(m_dettaglio, x, y, larghezzaDidascalia, didascalie);
        didascalia->setText(campo.didascalia);
        didascalia->setAutoSize(true);
        auto* valore =
            aggiungiTesto(m_dettaglio, x + larghezzaDidascalia + 10, y,
                          std::max(0.0, campo.larghezza - larghezzaDidascalia - 10), valori, campo.allineamento);
        valore->setColumn(campo.valore);
        if (campo.importo)
            valore->setFormatter(importo);
        x += campo.larghezza + 20;
    }
    // The band is as high as its lines. After two wraps, y = 40 and the band is 60 pixels high.
    m_dettaglio->setHeight(px(y + 20));
    // A thin rule closes each sheet.
    m_dettaglio
        ->add(std::make_unique<ReportShape>(ReportShape::Kind::HorizontalLine,
                                            QRectF(0, px(y + 18), m_report.bandWidth(), 0), 0.15,
                                            QColor(0x99, 0x99, 0x99)))
        ->setTag(Aggiunto);
}

void TQRStampa::rimuoviAggiunte()
{
    // Only tagged items go. Texts and bands made in the constructor stay.
    for (const auto& band : m_report.bands())
        band->removeTagged(Aggiunto);
    m_titoloGrande->setEnabled(false);
    m_riepilogo->setEnabled(false);
    m_intestazioni->setEnabled(true);
    m_ditta->setText(QString());
    m_testoTitoloGrande->setText(QString());
}
