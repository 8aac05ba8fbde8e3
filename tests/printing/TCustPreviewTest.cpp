/*
 * Tests the print-preview window through its toolbar buttons, keys and status bar: paging, the
 * three zoom modes, saving and reloading .QRP documents, error messages, printing to PDF and the
 * window's lifetime. Message boxes and file dialogs are switched with registra(true) so that tests
 * read back shown messages with mostrati() and answer a dialog by queuing a file name with
 * accodaFile. The first fixture opens a preview on three prepared pages. The second builds a
 * report of 100 mm rows and watches the preview while the report is still being laid out. A last
 * test checks the modal form, both on prepared pages and during preparation.
 */
#include "DialoghiFile.h"
#include "Messaggi.h"
#include "PageRenderer.h"
#include "PreviewHelpers.h"
#include "QStringPrinter.h"
#include "QrpFile.h"
#include "Report.h"
#include "ReportBarcode.h"
#include "ReportError.h"
#include "ReportPageView.h"
#include "ReportText.h"
#include "RowsDataSource.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Set as the application display name; expected back as the text of the first status panel.
const QString TitoloProgramma = "Velmora - Gestione Magazzino";

// Three pages, the middle one landscape (297 x 210 mm), each holding one text and one rule. The
// title is checked later as the PDF's title.
PreparedReport treAPagine()
{
    PreparedReport documento;
    documento.title = "Stampa Quintaro";
    const struct
    {
        QSizeF size;
        const char* testo;
    } pagine[] = {{{210, 297}, "Pagina uno: Quantità 1234,50"}, {{297, 210}, "Pagina due"}, {{210, 297}, "Pagina tre"}};
    for (const auto& p : pagine) {
        ReportPage page;
        page.size = p.size;
        page.items.push_back(
            PageItem::makeText(QRectF(20, 20, 150, 6), QString::fromUtf8(p.testo), ReportFont::courier(12), 0));
        page.items.push_back(PageItem::makeLine(QPointF(20, 28), QPointF(180, 28), 0.3));
        documento.pages.push_back(page);
    }
    return documento;
}

class Anteprima : public ::testing::Test
{
protected:
    // Opens the preview and keeps the only one open. Tests that close and reopen previews must
    // reassign anteprima themselves.
    void SetUp() override
    {
        QGuiApplication::setApplicationDisplayName(TitoloProgramma);
        Messaggi::registra(true);
        DialoghiFile::registra(true);
        TCustPreview::mostra(treAPagine());
        ASSERT_EQ(anteprimeAperte().size(), 1);
        anteprima = anteprimeAperte().first();
    }

    // Previews are closed while the dialog and message doubles are still registered.
    void TearDown() override
    {
        chiudiAnteprime();
        DialoghiFile::registra(false);
        Messaggi::registra(false);
    }

    // Clicks the toolbar button found by tooltip, so the press goes through the widget as a user's
    // would. An ASSERT here only leaves this helper, not the test that called it.
    void premi(const char* suggerimento)
    {
        QAction* a = azione(*anteprima, QString::fromUtf8(suggerimento));
        ASSERT_TRUE(a) << suggerimento;
        auto* pulsante = qobject_cast<QToolButton*>(anteprima->findChild<QToolBar*>()->widgetForAction(a));
        ASSERT_TRUE(pulsante) << suggerimento;
        QTest::mouseClick(pulsante, Qt::LeftButton);
    }

    // Status-bar label texts in child order: the program title first, then the page counter.
    QStringList pannelli() const
    {
        QStringList testi;
        for (const QLabel* l : anteprima->findChild<QStatusBar*>()->findChildren<QLabel*>())
            testi << l->text();
        return testi;
    }

    QTemporaryDir cartella;
    TCustPreview* anteprima = nullptr;
};

// On opening, "Pagina intera" is the checked zoom, the view shows the first page, and the title
// panel is 200 pixels wide and centred.
TEST_F(Anteprima, ShowsTheToolBarAndTheStatusPanels)
{
    EXPECT_EQ(anteprima->windowTitle(), "Anteprima di stampa");
    QStringList suggerimenti;
    for (const QAction* a : anteprima->findChild<QToolBar*>()->actions())
        if (!a->isSeparator())
            suggerimenti << a->toolTip();
    EXPECT_EQ(suggerimenti, QStringList({"Zoom minimo", "Vista normale", "Pagina intera", "Prima pagina",
                                         "Pagina precedente", "Pagina successiva", "Ultima pagina",
                                         "Proprietà stampante", "Stampa documento", "Salva il documento corrente",
                                         "Carica un documento già stampato", "Esporta il documento in PDF", "Uscita"}));
    EXPECT_TRUE(azione(*anteprima, "Pagina intera")->isChecked());
    EXPECT_EQ(pannelli(), QStringList({TitoloProgramma, "Pagina 1 di 3"}));
    const QLabel* titolo = anteprima->findChild<QStatusBar*>()->findChildren<QLabel*>().first();
    EXPECT_EQ(titolo->width(), 200);
    EXPECT_EQ(titolo->alignment(), Qt::AlignCenter);
    EXPECT_EQ(anteprima->vista()->page(), &anteprima->documento().pages[0]);
}

// The last step presses Previous on page 1. The press is skipped if the action is disabled, and
// either way the page must stay 1.
TEST_F(Anteprima, MovesAmongThePages)
{
    const struct
    {
        const char* pulsante;
        int pagina;
    } passi[] = {{"Pagina successiva", 2},
                 {"Ultima pagina", 3},
                 {"Pagina precedente", 2},
                 {"Prima pagina", 1},
                 {"Pagina precedente", 1}};
    for (const auto& passo : passi) {
        SCOPED_TRACE(passo.pulsante);
        if (azione(*anteprima, passo.pulsante)->isEnabled())
            premi(passo.pulsante);
        EXPECT_EQ(anteprima->paginaCorrente(), passo.pagina);
        EXPECT_EQ(pannelli().last(), QString("Pagina %1 di 3").arg(passo.pagina));
        EXPECT_EQ(anteprima->vista()->page(), &anteprima->documento().pages[size_t(passo.pagina - 1)]);
        EXPECT_EQ(azione(*anteprima, "Prima pagina")->isEnabled(), passo.pagina > 1);
        EXPECT_EQ(azione(*anteprima, "Ultima pagina")->isEnabled(), passo.pagina < 3);
    }

    // Key presses reach the preview only once it is the active window. PageDown moves one page on,
    // Ctrl+End goes to the last page.
    anteprima->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(anteprima));
    QTest::keyClick(anteprima, Qt::Key_PageDown);
    EXPECT_EQ(pannelli().last(), "Pagina 2 di 3");
    QTest::keyClick(anteprima, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(pannelli().last(), "Pagina 3 di 3");
}

// In a 900 x 700 window a portrait A4 sheet is limited by height. "Zoom minimo" fills the
// viewport's height minus a border on each side. "Vista normale" uses logical dpi / 25.4 pixels
// per millimetre. "Pagina intera" fills the width.
TEST_F(Anteprima, ZoomsToTheWholePageTheNormalSizeAndThePageWidth)
{
    anteprima->resize(900, 700);
    QCoreApplication::processEvents();
    const QWidget* spazio = anteprima->findChild<QScrollArea*>()->viewport();
    const ReportPageView* vista = anteprima->vista();
    const double bordi = 2 * ReportPageView::Border;

    premi("Zoom minimo");
    EXPECT_LE(vista->sheetRect().height(), spazio->height() - bordi + 1);
    EXPECT_LE(vista->sheetRect().width(), spazio->width() - bordi + 1);
    EXPECT_NEAR(vista->sheetRect().height(), spazio->height() - bordi, 1);

    premi("Vista normale");
    EXPECT_NEAR(vista->scale(), anteprima->logicalDpiX() / 25.4, 1e-9);

    premi("Pagina intera");
    QCoreApplication::processEvents();
    EXPECT_NEAR(vista->sheetRect().width(), spazio->width() - bordi, 1);

    // The three zoom actions act as an exclusive group, and changing zoom never moves off page 1.
    for (const char* zoom : {"Zoom minimo", "Vista normale", "Pagina intera"}) {
        premi(zoom);
        int premuti = 0;
        for (const char* altro : {"Zoom minimo", "Vista normale", "Pagina intera"})
            premuti += azione(*anteprima, altro)->isChecked() ? 1 : 0;
        EXPECT_EQ(premuti, 1);
        EXPECT_TRUE(azione(*anteprima, zoom)->isChecked());
        EXPECT_EQ(pannelli().last(), "Pagina 1 di 3");
    }
}

// The fixture's preview is closed first so a document with a bar code, a picture and a filled
// frame can be shown instead.
TEST_F(Anteprima, SavesThePagesAndLoadsThemBack)
{
    // Every kind of drawing a report makes: texts, lines, frames, a bar code and a picture.
    chiudiAnteprime();
    PreparedReport originale = treAPagine();
    const auto barre = ReportBarcode::draw("8001234567897", QRectF(20, 40, 50, 25), true, true);
    originale.pages[0].items.insert(originale.pages[0].items.end(), barre.begin(), barre.end());
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(QColor(0x1f, 0x6f, 0xc5));
    originale.pages[0].items.push_back(PageItem::makeImage(QRectF(120, 40, 40, 20), logo));
    originale.pages[0].items.push_back(PageItem::makeRect(QRectF(118, 38, 44, 24), 0.5, Qt::black, Qt::yellow));
    TCustPreview::mostra(originale);
    anteprima = anteprimeAperte().first();
    anteprima->resize(900, 700);
    QCoreApplication::processEvents();
    const QImage vistaSalvata = anteprima->vista()->grab().toImage();

    // The queued name has no extension, so saving appends .QRP to it.
    DialoghiFile::accodaFile(cartella.filePath("copia"));
    premi("Salva il documento corrente");
    ASSERT_EQ(DialoghiFile::richieste().size(), 1);
    const DialoghiFile::Richiesta salvataggio = DialoghiFile::richieste().first();
    EXPECT_TRUE(salvataggio.salvataggio);
    EXPECT_EQ(salvataggio.titolo, "Salva il documento corrente");
    EXPECT_EQ(salvataggio.cartella, QCoreApplication::applicationDirPath());
    EXPECT_EQ(salvataggio.filtro, "Stampe (*.QRP)|*.QRP");
    ASSERT_TRUE(QFile::exists(cartella.filePath("copia.QRP")));
    chiudiAnteprime();

    PreparedReport altro;
    // Two blank pages on page 2, so a reload shows as a return to page 1 of 3.
    altro.pages.resize(2, ReportPage{QSizeF(210, 297), {}});
    TCustPreview::mostra(altro);
    anteprima = anteprimeAperte().first();
    anteprima->resize(900, 700);
    premi("Pagina successiva");
    DialoghiFile::accodaFile(cartella.filePath("copia.QRP"));
    premi("Carica un documento già stampato");
    EXPECT_EQ(DialoghiFile::richieste().last().titolo, "Carica un documento già stampato");
    EXPECT_FALSE(DialoghiFile::richieste().last().salvataggio);
    EXPECT_EQ(DialoghiFile::richieste().last().cartella, QCoreApplication::applicationDirPath());
    EXPECT_EQ(DialoghiFile::richieste().last().filtro, "Stampe (*.QRP)|*.QRP");
    EXPECT_EQ(anteprima->paginaCorrente(), 1);
    EXPECT_EQ(pannelli().last(), "Pagina 1 di 3");
    EXPECT_TRUE(Messaggi::mostrati().isEmpty());

    // The loaded pages look the same, on screen and on paper.
    QCoreApplication::processEvents();
    // Reloaded pages must match pixel for pixel, both as grabbed from the view and as rendered by
    // PageRenderer.
    EXPECT_EQ(anteprima->vista()->grab().toImage(), vistaSalvata);
    ASSERT_EQ(anteprima->numeroPagine(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(PageRenderer::toImage(anteprima->documento().pages[size_t(p)], 100),
                  PageRenderer::toImage(originale.pages[size_t(p)], 100))
            << "page " << p + 1;
}

TEST_F(Anteprima, AFileThatCannotBeWrittenGivesAMessage)
{
    // A path inside a folder that does not exist cannot be written. Each message names the file
    // with the extension its action adds.
    const QString manca = cartella.filePath("manca/documento");
    const struct
    {
        const char* pulsante;
        QString messaggio;
    } cases[] = {
        {"Salva il documento corrente", QString("Impossibile salvare il documento nel file \"%1.QRP\".").arg(manca)},
        {"Esporta il documento in PDF", QString("Impossibile esportare il documento nel file \"%1.pdf\".").arg(manca)},
    };
    premi("Ultima pagina");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pulsante);
        Messaggi::azzera();
        DialoghiFile::accodaFile(manca);
        premi(c.pulsante);
        ASSERT_EQ(Messaggi::mostrati().size(), 1);
        EXPECT_EQ(Messaggi::mostrati().first().tipo, Messaggi::Tipo::Errore);
        EXPECT_EQ(Messaggi::mostrati().first().testo, c.messaggio);
        EXPECT_EQ(pannelli().last(), "Pagina 3 di 3");
    }
}

TEST_F(Anteprima, ADamagedFileLeavesThePreviewAsItWas)
{
    const QString rovinato = cartella.filePath("rovinato.QRP");
    // Cutting the last 3 bytes leaves a truncated document that the loader must reject as damaged.
    QByteArray dati = QrpFile::toBytes(treAPagine());
    dati.chop(3);
    QFile file(rovinato);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(dati);
    file.close();

    premi("Pagina successiva");
    DialoghiFile::accodaFile(rovinato);
    premi("Carica un documento già stampato");
    ASSERT_EQ(Messaggi::mostrati().size(), 1);
    EXPECT_EQ(Messaggi::mostrati().first().tipo, Messaggi::Tipo::Errore);
    EXPECT_EQ(Messaggi::mostrati().first().testo,
              QString("Il file \"%1\" è danneggiato e non può essere caricato.").arg(rovinato));
    // After the failed load, the document and the current page are exactly as before.
    EXPECT_EQ(anteprima->documento(), treAPagine());
    EXPECT_EQ(anteprima->paginaCorrente(), 2);
    EXPECT_EQ(pannelli().last(), "Pagina 2 di 3");

    // A cancelled dialog changes nothing and says nothing.
    Messaggi::azzera();
    // With no file queued, both dialogs act as cancelled.
    premi("Carica un documento già stampato");
    premi("Salva il documento corrente");
    EXPECT_TRUE(Messaggi::mostrati().isEmpty());
    EXPECT_EQ(anteprima->paginaCorrente(), 2);
}

TEST_F(Anteprima, PrintsEveryPageInItsOwnOrientation)
{
    const QString pdf = cartella.filePath("stampa.pdf");
    // Sending the printer's output to a PDF file lets "Stampa documento" run without a physical
    // printer.
    anteprima->stampante().setOutputFormat(QPrinter::PdfFormat);
    anteprima->stampante().setOutputFileName(pdf);
    premi("Stampa documento");
    EXPECT_TRUE(Messaggi::mostrati().isEmpty());

    QProcess testo;
    testo.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(testo.waitForFinished());
    const QString letto = QString::fromUtf8(testo.readAllStandardOutput());
    // pdftotext separates pages with form feeds, so three pieces mean three printed pages.
    const QStringList pagine = letto.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pagine.size(), 3) << letto.toStdString();
    EXPECT_TRUE(pagine[0].contains("Pagina uno: Quantità 1234,50"));
    EXPECT_TRUE(pagine[1].contains("Pagina due"));
    EXPECT_TRUE(pagine[2].contains("Pagina tre"));

    QProcess info;
    info.start("pdfinfo", {"-f", "1", "-l", "3", pdf});
    ASSERT_TRUE(info.waitForFinished());
    const QString dettagli = QString::fromUtf8(info.readAllStandardOutput());
    // A4 is 595 x 842 points. Page 2 must come out as 842 x 595, keeping its own landscape
    // orientation.
    for (const char* riga : {R"(Title:\s+Stampa Quintaro)", R"(Page\s+1 size:\s+595 x 842 pts \(A4\))",
                             R"(Page\s+2 size:\s+842 x 595 pts \(A4\))", R"(Page\s+3 size:\s+595 x 842 pts \(A4\))"})
        EXPECT_TRUE(dettagli.contains(QRegularExpression(riga))) << riga << "\n" << dettagli.toStdString();
}

TEST_F(Anteprima, UscitaClosesAndFreesTheWindow)
{
    // "Uscita" deletes the window later. Delivering the posted DeferredDelete events performs the
    // delete, which the QPointer then shows as null.
    QPointer<TCustPreview> guardia(anteprima);
    premi("Uscita");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guardia.isNull());
}

// The page-number panel of an open preview.
QString statoPagine(const TCustPreview& anteprima)
{
    // The last status label is the page counter.
    return anteprima.findChild<QStatusBar*>()->findChildren<QLabel*>().last()->text();
}

class AnteprimaInPreparazione : public ::testing::Test
{
protected:
    // Rows of 100 mm: two a page, so five rows make three pages.
    void SetUp() override
    {
        Messaggi::registra(true);
        riga = report.addBand(ReportBand::Kind::Detail, 100);
        // One detail band with a text bound to column N.
        riga->add(std::make_unique<ReportText>(QRectF(0, 0, 50, 0), ReportFont::courier(10)))->setColumn("N");
    }
    void TearDown() override
    {
        chiudiAnteprime();
        Messaggi::registra(false);
    }

    // Builds rows 1 to quante in the single column N; with quante 0 the source has no rows.
    RowsDataSource righe(int quante)
    {
        QList<QList<db::Value>> valori;
        for (int i = 1; i <= quante; ++i)
            valori << QList<db::Value>{db::Value(i)};
        return RowsDataSource({"N"}, valori);
    }

    Report report;
    ReportBand* riga = nullptr;
};

TEST_F(AnteprimaInPreparazione, ShowsEachPageAsSoonAsItIsReady)
{
    // What the user sees as each row is about to print: no window until the first page is complete, then the
    // pages known so far.
    QStringList visti;
    // Runs before each band prints and records what the user would see at that moment. It returns
    // true so the band still prints.
    auto guarda = [&visti](ReportBand&, const ReportContext&) {
        const QList<TCustPreview*> aperte = anteprimeAperte();
        visti << (aperte.isEmpty() ? QString("-")
                                   : statoPagine(*aperte.first()) +
                                         (azione(*aperte.first(), "Stampa documento")->isEnabled() ? " stampa" : ""));
        return true;
    };
    riga->setBeforePrint(guarda);
    report.addBand(ReportBand::Kind::Summary, 10)->setBeforePrint(guarda);
    RowsDataSource dati = righe(5);

    const QPointer<TCustPreview> anteprima = TCustPreview::prepara(report, &dati);
    // Rows 1–3 see no window: row 3 only starts page 2. Row 4 sees page 1 alone, and so does row
    // 5, because page 2 ends only when row 5 breaks to page 3. The summary then sees 2 pages. No
    // entry shows " stampa", so printing stays disabled until preparation ends.
    EXPECT_EQ(visti, QStringList({"-", "-", "-", "Pagina 1 di 1", "Pagina 1 di 1", "Pagina 1 di 2"}));
    ASSERT_TRUE(anteprima);
    EXPECT_TRUE(anteprima->isVisible());
    EXPECT_FALSE(anteprima->inPreparazione());
    EXPECT_EQ(anteprima->numeroPagine(), 3);
    EXPECT_EQ(statoPagine(*anteprima), "Pagina 1 di 3");
    EXPECT_TRUE(azione(*anteprima, "Stampa documento")->isEnabled());
    EXPECT_EQ(anteprima->documento().title, "Stampa Quintaro");
    // The summary band has no text, so the third page holds only row 5's number.
    EXPECT_EQ(anteprima->documento().pages[2].texts(), QStringList({"5"}));
}

TEST_F(AnteprimaInPreparazione, ClosingOrAnErrorStopsThePreparation)
{
    const struct
    {
        const char* caso;
        bool errore;
    } cases[] = {{"the user closes the window", false}, {"a row cannot be printed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        int ultima = 0;
        // Reset for each case. The callback reads c by reference, which stays valid for the whole
        // iteration.
        riga->setBeforePrint([&](ReportBand&, const ReportContext& contesto) {
            ultima = contesto.rowNumber;
            if (contesto.rowNumber == 4) {
                if (c.errore)
                    throw ReportError("Not a number in IMPORTO");
                // Closing at row 4 makes prepara return null. Row 5 still reached its callback, as
                // the later check shows.
                anteprimeAperte().first()->close();
            }
            return true;
        });
        RowsDataSource dati = righe(9);
        if (c.errore) {
            // The error thrown from a row propagates out of prepara and leaves no preview behind.
            EXPECT_THROW((void)TCustPreview::prepara(report, &dati), ReportError);
            EXPECT_EQ(ultima, 4);
        } else {
            EXPECT_FALSE(TCustPreview::prepara(report, &dati));
            EXPECT_EQ(ultima, 5); // the fifth row was on its way when the second page ended
        }
        EXPECT_TRUE(anteprimeAperte().isEmpty());
        // Clears anything still pending before the next case.
        chiudiAnteprime();
    }
}

TEST(AnteprimaModale, ReturnsWhenTheUserClosesIt)
{
    Messaggi::registra(false);
    for (const bool inPreparazione : {false, true}) {
        SCOPED_TRACE(inPreparazione ? "opened while the report is laid out" : "opened on prepared pages");
        bool chiusa = false;
        bool modaleGiaInPreparazione = false;
        // Re-posts itself while the modal preview is still preparing, which proves the window is
        // modal before layout ends. Once layout is done it triggers "Uscita".
        std::function<void()> chiudi = [&] {
            auto* modale = qobject_cast<TCustPreview*>(QApplication::activeModalWidget());
            ASSERT_TRUE(modale);
            EXPECT_TRUE(modale->isModal());
            if (modale->inPreparazione()) {
                modaleGiaInPreparazione = true;
                QTimer::singleShot(0, chiudi);
                return;
            }
            chiusa = true;
            azione(*modale, "Uscita")->trigger();
        };
        // Queued before the blocking call, so the event loop inside mostra or attendiChiusura runs
        // it.
        QTimer::singleShot(0, chiudi);
        if (inPreparazione) {
            Report report;
            report.addBand(ReportBand::Kind::Detail, 300);
            RowsDataSource righe({"N"}, {{1}, {2}});
            const QPointer<TCustPreview> anteprima = TCustPreview::prepara(report, &righe);
            ASSERT_TRUE(anteprima);
            anteprima->attendiChiusura();
            EXPECT_TRUE(modaleGiaInPreparazione);
        } else {
            TCustPreview::mostra(treAPagine());
        }
        EXPECT_TRUE(chiusa);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Deferred deletes are delivered so the closed preview is actually gone.
        EXPECT_TRUE(anteprimeAperte().isEmpty());
    }
}

} // namespace
