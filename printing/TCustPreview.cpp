/*
 * Provides the print-preview dialog. It shows one page of a PreparedReport at a time in a
 * ReportPageView inside a scroll area. A tool bar zooms, moves between pages, and prints, saves,
 * loads or exports the document to PDF. The dialog owns the pages in m_documento and the view only
 * points at one of them, so every change to the page list points the view again. prepara() opens
 * the dialog on the first page a report produces and adds the others as they come, with the
 * document actions off until preparation ends.
 */
#include "TCustPreview.h"

#include "DialoghiFile.h"
#include "Messaggi.h"
#include "PageRenderer.h"
#include "QrpFile.h"
#include "Report.h"
#include "ReportPageView.h"
#include "ReportUnits.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString FiltroStampe = QStringLiteral("Stampe (*.QRP)|*.QRP");
const QString FiltroPdf = QStringLiteral("Documenti PDF (*.pdf)|*.pdf");
const QString SuggerimentoPdf = QStringLiteral("Esporta il documento in PDF");

// The printer chosen with "Proprietà stampante" stays chosen for the rest of the run.
QString& stampanteScelta()
{
    // A function-local static is made on first use and kept for the rest of the program, so each
    // new preview starts with the last printer chosen.
    static QString nome;
    return nome;
}

enum class Glifo
{
    ZoomMinimo,
    VistaNormale,
    PaginaIntera,
    Prima,
    Precedente,
    Successiva,
    Ultima,
    Proprieta,
    Stampa,
    Salva,
    Carica,
    Pdf,
    Uscita
};

// Tool-bar pictures drawn here, so that the preview looks the same with every style and icon theme.
QIcon icona(Glifo glifo)
{
    // Icons are drawn on a 32-pixel grid and scaled down to the tool bar's 24-pixel size.
    constexpr int S = 32;
    QPixmap pixmap(S, S);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor inchiostro(0x35, 0x3b, 0x45);
    const QColor accento(0x1f, 0x6f, 0xc5);
    QPen tratto(inchiostro, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(tratto);

    // A magnifying glass: a lens 18 px across, a thick handle towards the lower right, and either
    // a minus stroke or a short label inside the lens.
    auto lente = [&](const QString& segno) {
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(4, 4, 18, 18));
        p.setPen(QPen(inchiostro, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(19.5, 19.5), QPointF(27, 27));
        p.setPen(QPen(accento, 2.4, Qt::SolidLine, Qt::RoundCap));
        if (segno == QStringLiteral("-")) {
            p.drawLine(QPointF(8.5, 13), QPointF(17.5, 13));
        } else {
            QFont f = p.font();
            f.setPixelSize(11);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRectF(4, 4, 18, 18), Qt::AlignCenter, segno);
        }
    };
    auto foglio = [&](const QRectF& r) {
        p.setPen(tratto);
        p.setBrush(Qt::white);
        p.drawRect(r);
    };
    // `x` is the triangle's left edge; the triangle is 9 px wide, runs from y 7 to 25, and points
    // left or right.
    auto triangolo = [&](double x, bool sinistra) {
        QPainterPath path;
        if (sinistra) {
            path.moveTo(x + 9, 7);
            path.lineTo(x, 16);
            path.lineTo(x + 9, 25);
        } else {
            path.moveTo(x, 7);
            path.lineTo(x + 9, 16);
            path.lineTo(x, 25);
        }
        path.closeSubpath();
        p.setPen(QPen(accento, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(accento);
        p.drawPath(path);
    };
    auto barra = [&](double x) {
        p.setPen(QPen(accento, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, 8), QPointF(x, 24));
    };
    // A sheet feeding in at the top, the printer's body, and a sheet coming out below. The lower
    // sheet is drawn last, so it lies over the body.
    auto stampante = [&]() {
        foglio(QRectF(9, 4, 14, 9));
        p.setBrush(QColor(0xd8, 0xdc, 0xe2));
        p.drawRoundedRect(QRectF(4, 12, 24, 11), 2, 2);
        foglio(QRectF(9, 19, 14, 9));
    };

    switch (glifo) {
    case Glifo::ZoomMinimo:
        lente(QStringLiteral("-"));
        break;
    case Glifo::VistaNormale:
        lente(QStringLiteral("1"));
        break;
    case Glifo::PaginaIntera:
        foglio(QRectF(8, 3, 16, 26));
        p.setPen(QPen(accento, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(3, 16), QPointF(29, 16));
        p.drawPolyline(QPolygonF({QPointF(7, 12), QPointF(3, 16), QPointF(7, 20)}));
        p.drawPolyline(QPolygonF({QPointF(25, 12), QPointF(29, 16), QPointF(25, 20)}));
        break;
    case Glifo::Prima:
        // Bar at x 8, then a left-pointing triangle from 12 to 21.
        barra(8);
        triangolo(12, true);
        break;
    case Glifo::Precedente:
        triangolo(10, true);
        break;
    case Glifo::Successiva:
        triangolo(13, false);
        break;
    case Glifo::Ultima:
        // Right-pointing triangle from 11 to 20, then a bar at 24.
        triangolo(11, false);
        barra(24);
        break;
    case Glifo::Proprieta:
        stampante();
        p.setPen(QPen(accento, 2));
        p.setBrush(Qt::white);
        // A small ring with a dot at the lower right, over the printer picture.
        p.drawEllipse(QRectF(19, 17, 11, 11));
        p.drawPoint(QPointF(24.5, 22.5));
        break;
    case Glifo::Stampa:
        stampante();
        p.setPen(QPen(accento, 1.6));
        p.drawLine(QPointF(12, 23), QPointF(20, 23));
        p.drawLine(QPointF(12, 26), QPointF(18, 26));
        break;
    case Glifo::Salva:
        p.setBrush(accento);
        p.setPen(QPen(accento.darker(130), 1.5));
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 2.5, 2.5);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(9, 6, 14, 8));
        p.drawRect(QRectF(8, 18, 16, 10));
        p.setBrush(accento);
        p.drawRect(QRectF(18, 7, 3, 6));
        break;
    case Glifo::Carica: {
        p.setPen(QPen(QColor(0xb0, 0x80, 0x20), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xf2, 0xc1, 0x4e));
        QPainterPath cartella;
        cartella.moveTo(3, 9);
        cartella.lineTo(12, 9);
        cartella.lineTo(14, 12);
        cartella.lineTo(29, 12);
        cartella.lineTo(29, 27);
        cartella.lineTo(3, 27);
        cartella.closeSubpath();
        p.drawPath(cartella);
        p.setPen(QPen(accento, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(16, 24), QPointF(16, 15));
        p.drawPolyline(QPolygonF({QPointF(12, 19), QPointF(16, 15), QPointF(20, 19)}));
        break;
    }
    case Glifo::Pdf: {
        QPainterPath foglioPiegato;
        foglioPiegato.moveTo(7, 3);
        foglioPiegato.lineTo(20, 3);
        foglioPiegato.lineTo(26, 9);
        foglioPiegato.lineTo(26, 29);
        foglioPiegato.lineTo(7, 29);
        foglioPiegato.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(foglioPiegato);
        p.drawPolyline(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xc0, 0x39, 0x2b));
        p.drawRoundedRect(QRectF(2, 15, 22, 10), 2, 2);
        QFont f = p.font();
        f.setPixelSize(8);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 15, 22, 10), Qt::AlignCenter, QStringLiteral("PDF"));
        break;
    }
    case Glifo::Uscita:
        p.setBrush(QColor(0xe8, 0xea, 0xee));
        p.drawRect(QRectF(5, 4, 14, 24));
        p.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(13, 16), QPointF(28, 16));
        p.drawPolyline(QPolygonF({QPointF(23, 11), QPointF(28, 16), QPointF(23, 21)}));
        break;
    }
    return QIcon(pixmap);
}

} // namespace

TCustPreview::TCustPreview(PreparedReport documento, QWidget* parent)
    : QDialog(parent), m_documento(std::move(documento)),
      m_stampante(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setWindowTitle(QStringLiteral("Anteprima di stampa"));
    // The dialog deletes itself when closed, so the callers keep only plain or QPointer references
    // to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(true);
    // Reuses the printer picked in an earlier preview.
    if (!stampanteScelta().isEmpty())
        m_stampante->setPrinterName(stampanteScelta());

    auto* barra = new QToolBar(this);
    barra->setIconSize(QSize(24, 24));
    barra->setMovable(false);

    auto* gruppoZoom = new QActionGroup(this);
    gruppoZoom->setExclusive(true);
    const struct
    {
        const char* suggerimento;
        Glifo glifo;
        Zoom zoom;
    } zoom[] = {{"Zoom minimo", Glifo::ZoomMinimo, Zoom::Minimo},
                {"Vista normale", Glifo::VistaNormale, Zoom::Normale},
                {"Pagina intera", Glifo::PaginaIntera, Zoom::PaginaIntera}};
    for (const auto& z : zoom) {
        QAction* a = aggiungiAzione(QString::fromUtf8(z.suggerimento), icona(z.glifo));
        a->setCheckable(true);
        // The zoom actions form an exclusive group, and the button for the current m_zoom starts
        // checked.
        a->setChecked(z.zoom == m_zoom);
        gruppoZoom->addAction(a);
        // The choice is copied into the lambda, so each button keeps its own zoom.
        const Zoom scelta = z.zoom;
        connect(a, &QAction::triggered, this, [this, scelta] { impostaZoom(scelta); });
        barra->addAction(a);
    }
    barra->addSeparator();

    m_prima = aggiungiAzione(QStringLiteral("Prima pagina"), icona(Glifo::Prima));
    m_precedente = aggiungiAzione(QStringLiteral("Pagina precedente"), icona(Glifo::Precedente));
    m_successiva = aggiungiAzione(QStringLiteral("Pagina successiva"), icona(Glifo::Successiva));
    m_ultima = aggiungiAzione(QStringLiteral("Ultima pagina"), icona(Glifo::Ultima));
    m_prima->setShortcut(Qt::CTRL | Qt::Key_Home);
    m_precedente->setShortcut(Qt::Key_PageUp);
    m_successiva->setShortcut(Qt::Key_PageDown);
    m_ultima->setShortcut(Qt::CTRL | Qt::Key_End);
    connect(m_prima, &QAction::triggered, this, [this] { vaiAPagina(0); });
    // vaiAPagina clamps its index, so these never go out of range. The buttons are also disabled
    // at either end.
    connect(m_precedente, &QAction::triggered, this, [this] { vaiAPagina(m_pagina - 1); });
    connect(m_successiva, &QAction::triggered, this, [this] { vaiAPagina(m_pagina + 1); });
    connect(m_ultima, &QAction::triggered, this, [this] { vaiAPagina(numeroPagine() - 1); });
    barra->addActions({m_prima, m_precedente, m_successiva, m_ultima});
    barra->addSeparator();

    QAction* proprieta = aggiungiAzione(QStringLiteral("Proprietà stampante"), icona(Glifo::Proprieta));
    QAction* stampa = aggiungiAzione(QStringLiteral("Stampa documento"), icona(Glifo::Stampa));
    QAction* salva = aggiungiAzione(QStringLiteral("Salva il documento corrente"), icona(Glifo::Salva));
    QAction* carica = aggiungiAzione(QStringLiteral("Carica un documento già stampato"), icona(Glifo::Carica));
    QAction* pdf = aggiungiAzione(SuggerimentoPdf, icona(Glifo::Pdf));
    QAction* uscita = aggiungiAzione(QStringLiteral("Uscita"), icona(Glifo::Uscita));
    connect(proprieta, &QAction::triggered, this, &TCustPreview::proprietaStampante);
    connect(stampa, &QAction::triggered, this, &TCustPreview::stampaDocumento);
    connect(salva, &QAction::triggered, this, &TCustPreview::salvaDocumento);
    connect(carica, &QAction::triggered, this, &TCustPreview::caricaDocumento);
    connect(pdf, &QAction::triggered, this, &TCustPreview::esportaPdf);
    connect(uscita, &QAction::triggered, this, &QDialog::close);
    // These are the actions turned off while pages are still being made. Printer properties,
    // navigation, zoom and exit stay available.
    m_azioniDocumento = {stampa, salva, carica, pdf};
    barra->addActions({proprieta, stampa});
    barra->addSeparator();
    barra->addActions({salva, carica, pdf});
    barra->addSeparator();
    barra->addAction(uscita);

    m_area = new QScrollArea(this);
    m_area->setBackgroundRole(QPalette::Dark);
    m_area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_area->setFrameShape(QFrame::NoFrame);
    // No parent is given here; setWidget() makes the scroll area its owner.
    m_vista = new ReportPageView;
    m_area->setWidget(m_vista);
    // Resizing the viewport refits the zoom modes that depend on the available space.
    m_area->viewport()->installEventFilter(this);

    auto* stato = new QStatusBar(this);
    stato->setSizeGripEnabled(false);
    m_pannelloTitolo = new QLabel(QGuiApplication::applicationDisplayName(), stato);
    m_pannelloTitolo->setFixedWidth(200);
    m_pannelloTitolo->setAlignment(Qt::AlignCenter);
    m_pannelloPagina = new QLabel(stato);
    stato->addWidget(m_pannelloTitolo);
    stato->addWidget(m_pannelloPagina, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra);
    layout->addWidget(m_area, 1);
    layout->addWidget(stato);

    // Centred on the screen, large enough to read a page.
    const QRect schermo =
        (parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // 80% of the screen width and 90% of its height, at least 800 x 600 but never larger than the
    // screen. A 1920 x 1040 area gives 1536 x 936; a 700 px wide one gives 700.
    resize(std::min(schermo.width(), std::max(800, schermo.width() * 4 / 5)),
           std::min(schermo.height(), std::max(600, schermo.height() * 9 / 10)));
    // The dialog's own rectangle is centred on the centre of the available screen area.
    move(schermo.center() - rect().center());

    // Sets the view, zoom, buttons and status for the first page. With no pages, the view is left
    // empty.
    vaiAPagina(0);
}

TCustPreview::~TCustPreview() = default;

void TCustPreview::mostra(PreparedReport documento, QWidget* parent)
{
    // With no parent, the dialog sits over whatever window is active.
    if (!parent)
        parent = QApplication::activeWindow();
    auto* anteprima = new TCustPreview(std::move(documento), parent);
    // The window is made application-modal only when Messaggi::registrazioneAttiva() is false, the
    // same condition under which attendiChiusura() runs exec().
    if (!Messaggi::registrazioneAttiva())
        anteprima->setWindowModality(Qt::ApplicationModal);
    anteprima->show();
    anteprima->attendiChiusura();
}

QPointer<TCustPreview> TCustPreview::prepara(Report& report, ReportDataSource* data, QWidget* parent)
{
    if (!parent)
        parent = QApplication::activeWindow();
    QPointer<TCustPreview> anteprima;
    bool aperta = false;
    // Called for each page as prepare() makes it. The first page opens the dialog, and later pages
    // are appended only while it is still shown.
    auto paginaPronta = [&](const ReportPage& pagina, int /*numero*/) {
        if (!aperta) {
            aperta = true;
            anteprima = new TCustPreview(PreparedReport{report.title(), {pagina}}, parent);
            anteprima->impostaPreparazione(true);
            // Modal from the start, so that nothing else is touched while the pages are made.
            if (!Messaggi::registrazioneAttiva())
                anteprima->setWindowModality(Qt::ApplicationModal);
            anteprima->show();
        } else if (anteprima && anteprima->isVisible()) {
            anteprima->aggiungiPagina(pagina);
        }
        // The user sees each page as it comes and may already move among the pages or close the window.
        QCoreApplication::processEvents();
        // The result tells prepare() whether the preview is still open.
        return anteprima && anteprima->isVisible();
    };
    try {
        (void)report.prepare(data, paginaPronta);
    } catch (...) {
        // A failed preparation closes the half-filled preview before the error is passed on to the
        // caller.
        if (anteprima)
            anteprima->close();
        throw;
    }
    // Null when no page was ever made, or when the user closed the window during preparation.
    if (!anteprima || !anteprima->isVisible())
        return nullptr;
    // All pages are in, so printing, saving, loading and PDF export are turned on.
    anteprima->impostaPreparazione(false);
    return anteprima;
}

void TCustPreview::attendiChiusura()
{
    // exec() on the dialog, which is already shown, blocks until it closes; in the other case this
    // returns at once.
    if (!Messaggi::registrazioneAttiva())
        exec();
}

QAction* TCustPreview::aggiungiAzione(const QString& suggerimento, const QIcon& immagine)
{
    auto* azione = new QAction(immagine, suggerimento, this);
    azione->setToolTip(suggerimento);
    azione->setStatusTip(suggerimento);
    // Adding the action to the dialog makes its shortcut work anywhere in the window, not only on
    // the tool bar.
    addAction(azione);
    return azione;
}

bool TCustPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Normal zoom does not depend on the viewport's size, so it is left alone here.
    if (watched == m_area->viewport() && event->type() == QEvent::Resize && m_zoom != Zoom::Normale)
        applicaZoom();
    return QDialog::eventFilter(watched, event);
}

void TCustPreview::aggiungiPagina(const ReportPage& pagina)
{
    // The current page does not change, so the zoom and scroll position stay as they are.
    m_documento.pages.push_back(pagina);
    // The pages may have moved in memory: the view is pointed at the current one again.
    m_vista->setPage(&m_documento.pages[size_t(m_pagina)]);
    aggiornaPulsanti();
    aggiornaStato();
}

void TCustPreview::impostaPreparazione(bool inCorso)
{
    m_inPreparazione = inCorso;
    for (QAction* azione : m_azioniDocumento)
        azione->setEnabled(!inCorso);
}

void TCustPreview::vaiAPagina(int indice)
{
    // With 5 pages, 7 becomes 4 and -1 becomes 0. With no pages the range is 0..0 and the view
    // gets null.
    m_pagina = std::clamp(indice, 0, std::max(0, numeroPagine() - 1));
    m_vista->setPage(numeroPagine() > 0 ? &m_documento.pages[size_t(m_pagina)] : nullptr);
    applicaZoom();
    // Each page change starts at the top of the new page.
    m_area->verticalScrollBar()->setValue(0);
    aggiornaPulsanti();
    aggiornaStato();
}

void TCustPreview::aggiornaPulsanti()
{
    m_prima->setEnabled(m_pagina > 0);
    m_precedente->setEnabled(m_pagina > 0);
    // Next and last are enabled only when a later page exists. During preparation, this changes as
    // pages arrive.
    m_successiva->setEnabled(m_pagina + 1 < numeroPagine());
    m_ultima->setEnabled(m_pagina + 1 < numeroPagine());
}

void TCustPreview::impostaZoom(Zoom zoom)
{
    m_zoom = zoom;
    applicaZoom();
    aggiornaStato();
}

void TCustPreview::applicaZoom()
{
    const ReportPage* pagina = m_vista->page();
    if (!pagina)
        return;
    // The room without scroll bars; fitting the width makes room for the vertical bar when the page is taller.
    const QSize spazio = m_area->maximumViewportSize() - QSize(2, 2) * ReportPageView::Border;
    // Real size on this screen: at 96 dpi, 96 / 25.4 is about 3.78 px per mm.
    const double normale = logicalDpiX() / ReportUnits::MmPerInch;
    // std::max(1, ...) keeps the scale positive when the area is smaller than the border. A 976 px
    // width over 210 mm gives about 4.65 px/mm.
    const double larghezza = std::max(1, spazio.width()) / pagina->size.width();
    const double altezza = std::max(1, spazio.height()) / pagina->size.height();
    switch (m_zoom) {
    case Zoom::Minimo:
        // The smaller of the two scales fits the whole page in both directions.
        m_vista->setScale(std::min(larghezza, altezza));
        break;
    case Zoom::Normale:
        m_vista->setScale(normale);
        break;
    case Zoom::PaginaIntera: {
        const int barra = m_area->verticalScrollBar()->sizeHint().width();
        // If the page is taller than the space at the width-fitting scale, a vertical bar will
        // appear. At 4.65 px/mm, 297 mm is about 1381 px, more than an 800 px space.
        const bool scorre = pagina->size.height() * larghezza > spazio.height();
        // When the page scrolls, the bar's width is taken from the width first, so no horizontal
        // bar is needed as well.
        m_vista->setScale(scorre ? std::max(1, spazio.width() - barra) / pagina->size.width() : larghezza);
        break;
    }
    }
}

void TCustPreview::aggiornaStato()
{
    // While the pages are being made the count is that of the pages known so far.
    m_pannelloPagina->setText(QStringLiteral("Pagina ") + QString::number(paginaCorrente()) + QStringLiteral(" di ") +
                              QString::number(numeroPagine()));
}

void TCustPreview::proprietaStampante()
{
    // The dialog edits m_stampante directly, so the settings chosen here apply to the next print
    // from this preview.
    QPrintDialog dialogo(m_stampante.get(), this);
    dialogo.setWindowTitle(QStringLiteral("Proprietà stampante"));
    if (dialogo.exec() == QDialog::Accepted)
        stampanteScelta() = m_stampante->printerName();
    aggiornaStato();
}

void TCustPreview::stampaDocumento()
{
    // Prints the whole document, including pages loaded from a file, on the printer set up in this
    // preview.
    if (!PageRenderer::print(m_documento, *m_stampante))
        Messaggi::errore(this, QStringLiteral("Impossibile stampare il documento."));
    aggiornaStato();
}

void TCustPreview::salvaDocumento()
{
    QString percorso = DialoghiFile::salva(this, QStringLiteral("Salva il documento corrente"),
                                           QCoreApplication::applicationDirPath(), FiltroStampe);
    if (!percorso.isEmpty()) {
        // A name with no suffix gets the saved-printout extension, while any suffix the user typed
        // is kept as it is.
        if (QFileInfo(percorso).suffix().isEmpty())
            percorso += u'.' + QrpFile::extension();
        QString errore;
        // QrpFile provides the message shown to the user.
        if (!QrpFile::save(m_documento, percorso, &errore))
            Messaggi::errore(this, errore);
    }
    aggiornaStato();
}

void TCustPreview::caricaDocumento()
{
    const QString percorso = DialoghiFile::apri(this, QStringLiteral("Carica un documento già stampato"),
                                                QCoreApplication::applicationDirPath(), FiltroStampe);
    if (!percorso.isEmpty()) {
        QString errore;
        if (auto caricato = QrpFile::load(percorso, &errore)) {
            // The whole document is replaced. vaiAPagina(0) must follow, because the view still
            // points at a page of the old document.
            m_documento = std::move(*caricato);
            vaiAPagina(0);
        } else {
            Messaggi::errore(this, errore);
        }
    }
    aggiornaStato();
}

void TCustPreview::esportaPdf()
{
    QString percorso = DialoghiFile::salva(this, SuggerimentoPdf, QCoreApplication::applicationDirPath(), FiltroPdf);
    if (!percorso.isEmpty()) {
        // "rapporto" becomes "rapporto.pdf"; a name that already has a suffix is written as typed.
        if (QFileInfo(percorso).suffix().isEmpty())
            percorso += QStringLiteral(".pdf");
        if (!PageRenderer::writePdf(m_documento, percorso))
            Messaggi::errore(this, QStringLiteral("Impossibile esportare il documento nel file \"%1\".")
                                       .arg(QDir::toNativeSeparators(percorso)));
    }
    aggiornaStato();
}
