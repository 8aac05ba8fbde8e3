/*
 * Shows a summary table of one value for each supplier or article and each size. ApriRiepilogo
 * stores the sizes' statement and the articles' statement reshaped for the mode, sets the caption
 * and opens the window. btnVisualizzaClick computes the table in the window's transaction and
 * hands it to the model behind the grid. testoGriglia rebuilds that table with the grid's
 * on-screen widths for the string-grid report, and a close that is accepted empties the model.
 */
#include "TfrmRiepFornitoriMisure.h"

#include "ModelloRiepilogo.h"
#include "ModuliStampa.h"
#include "TQRStringGrid.h"

#include "DbError.h"
#include "FinestreFiglie.h"
#include "Messaggi.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Shared by the cell delegate and the header padding, so cell texts and heading texts line up.
constexpr int Margine = 5;

// Cells cleared, their text drawn 5 pixels inside the left and right edges, vertically centred.
class DelegatoCelle : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The text is copied out and cleared so the style draws only background, selection and focus;
    // it is then drawn by hand inside the margins, in the highlighted colour when the cell is
    // selected.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QString testo = o.text;
        o.text.clear();
        const QWidget* w = o.widget;
        QStyle* stile = w ? w->style() : nullptr;
        // Without a widget there is no style, so only the text is drawn.
        if (stile)
            stile->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
        painter->save();
        painter->setFont(o.font);
        painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(o.rect.adjusted(Margine, 0, -Margine, 0), int(o.displayAlignment), testo);
        painter->restore();
    }
};

} // namespace

TfrmRiepFornitoriMisure::TfrmRiepFornitoriMisure(QWidget* parent)
    : FinestraDati(QStringLiteral("Riepilogo "), aiutoBreve(), parent)
{
    resize(760, 480);
    auto* corpo = new QVBoxLayout(this);
    corpo->setContentsMargins(6, 6, 6, 6);
    auto* barra = new QHBoxLayout;
    auto* etichetta = new QLabel(QStringLiteral("&Dato visualizzato"), this);
    m_dato = new QComboBox(this);
    m_dato->setObjectName(QStringLiteral("cmbDato"));
    // The first item keeps its trailing blank: the print title shows it as it stands.
    m_dato->addItems({QStringLiteral("Prezzo Acq. Netto "), QStringLiteral("Ricarico"), QStringLiteral("Prezzo Vendita"),
                      QStringLiteral("Quantità")});
    m_dato->setCurrentIndex(0);
    etichetta->setBuddy(m_dato);
    m_visualizza = new QPushButton(QStringLiteral("&Visualizza"), this);
    m_visualizza->setObjectName(QStringLiteral("btnVisualizza"));
    m_visualizza->setToolTip(QStringLiteral("Visualizza i dati"));
    m_stampa = new QPushButton(QStringLiteral("&Stampa"), this);
    m_stampa->setObjectName(QStringLiteral("btnStampa"));
    m_stampa->setToolTip(QStringLiteral("Stampa i dati visualizzati"));
    barra->addWidget(etichetta);
    barra->addWidget(m_dato);
    barra->addWidget(m_visualizza);
    barra->addWidget(m_stampa);
    barra->addStretch(1);
    corpo->addLayout(barra);

    m_modello = new ModelloRiepilogo(this);
    m_griglia = new QTableView(this);
    m_griglia->setObjectName(QStringLiteral("grdRiepilogo"));
    m_griglia->setModel(m_modello);
    m_griglia->setFont(QFont(QStringLiteral("Arial"), 8));
    m_griglia->setItemDelegate(new DelegatoCelle(m_griglia));
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->setWordWrap(false);
    // The size names and the row names are the grid's fixed row and column: they stay in view while it scrolls.
    for (QHeaderView* h : {m_griglia->horizontalHeader(), m_griglia->verticalHeader()}) {
        h->setFont(m_griglia->font());
        h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        h->setStyleSheet(QStringLiteral("QHeaderView::section { padding-left: %1px; padding-right: %1px; }")
                             .arg(Margine));
    }
    // Rows are the font's height plus 6 pixels and fixed, so they never resize to their content.
    const int altezza = QFontMetrics(m_griglia->font()).height() + 6;
    m_griglia->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_griglia->verticalHeader()->setDefaultSectionSize(altezza);
    m_griglia->horizontalHeader()->setDefaultSectionSize(80);
    m_griglia->horizontalHeader()->setStretchLastSection(false);
    corpo->addWidget(m_griglia, 1);

    connect(m_visualizza, &QPushButton::clicked, this, [this] { btnVisualizzaClick(); });
    connect(m_stampa, &QPushButton::clicked, this, &TfrmRiepFornitoriMisure::btnStampaClick);
    impostaFuocoIniziale(m_dato);
}

void TfrmRiepFornitoriMisure::ApriRiepilogo(int modo, const IstruzioneDati& articoli, const IstruzioneDati& misure)
{
    // Any modo other than 0 selects articles by sizes.
    m_modo = modo == 0 ? RiepilogoMisure::Modo::FornitoriMisure : RiepilogoMisure::Modo::ArticoliMisure;
    // The articles' statement is rebuilt for the mode, while the sizes' statement is kept as
    // given.
    m_articoli = RiepilogoMisure::istruzioneArticoli(m_modo, articoli);
    m_misure = misure;
    setWindowTitle(QStringLiteral("Riepilogo ") + (m_modo == RiepilogoMisure::Modo::FornitoriMisure
                                                       ? QStringLiteral("Fornitori Misure")
                                                       : QStringLiteral("Articoli Misure")));
    FinestreFiglie::apri(this);
}

bool TfrmRiepFornitoriMisure::btnVisualizzaClick()
{
    // The combo's index is cast straight to RiepilogoMisure::Dato, so the order of its items must
    // match that enum.
    const auto dato = RiepilogoMisure::Dato(m_dato->currentIndex());
    try {
        // On a DbError the model keeps the table it already showed; only a successful calculation
        // replaces it.
        m_modello->imposta(RiepilogoMisure::calcola(transazioneLista(), m_modo, m_articoli, m_misure, dato));
    } catch (const db::DbError& e) {
        Messaggi::errore(this, e.text());
        return false;
    }
    // Reapplied after each new table so rows keep the fixed height set in the constructor.
    m_griglia->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    return true;
}

TextGrid TfrmRiepFornitoriMisure::testoGriglia() const
{
    TextGrid g;
    const RiepilogoMisure::Tabella& t = m_modello->tabella();
    // The first printed column takes the width of the row-name header, so names get the space they
    // have on screen.
    const int intestazione = m_griglia->verticalHeader()->width();
    g.columnWidths << intestazione;
    double somma = intestazione;
    // The heading row starts with an empty cell above the row names.
    QStringList titoli{QString()};
    for (int c = 0; c < t.colonne.size(); ++c) {
        g.columnWidths << m_griglia->columnWidth(c);
        somma += m_griglia->columnWidth(c);
        titoli << t.colonne[c];
    }
    g.rows << titoli;
    for (int r = 0; r < t.righe.size(); ++r) {
        QStringList riga{t.righe[r]};
        for (int c = 0; c < t.colonne.size(); ++c)
            riga << t.cella(r, c);
        g.rows << riga;
    }
    // Never narrower than header plus viewport: a 120 header with three 80 columns sums to 360,
    // but a 600 viewport makes it 720.
    g.totalWidth = std::max(somma, double(intestazione + m_griglia->viewport()->width()));
    return g;
}

void TfrmRiepFornitoriMisure::btnStampaClick()
{
    // Prints only when the report module is available; the title keeps the first item's trailing
    // blank, e.g. "Stampa Riepilogo Fornitori Misure : Prezzo Acq. Netto ".
    if (TQRStringGrid* r = ModuliStampa::QRStringGrid())
        r->StampaGriglia(testoGriglia(), QStringLiteral("Stampa ") + windowTitle() + QStringLiteral(" : ") +
                                             m_dato->currentText(),
                         true);
}

void TfrmRiepFornitoriMisure::closeEvent(QCloseEvent* event)
{
    FinestraDati::closeEvent(event);
    // The table is dropped only when the close is accepted; a refused close keeps it on screen.
    if (event->isAccepted())
        m_modello->svuota();
}
