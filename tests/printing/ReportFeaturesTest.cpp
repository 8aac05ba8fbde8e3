/*
 * Prints whole reports end to end and checks the PDFs through PdfDocument. The cases cover labels
 * in three columns, page number and count seen by formatters and by the page-start hook, and a
 * sub-detail band fed by a second query for each main row. They also cover pictures loaded and
 * cleared around each block, wrapped text that grows its band, output to PDF and QRP files with no
 * preview, and the preview's PDF export. Each Caso makes a PDF in a temporary folder and states
 * the expected page count. It gives, per page, patterns that must match the text lines in order,
 * plus an optional extra check.
 */
#include "DialoghiFile.h"
#include "Messaggi.h"
#include "PageRenderer.h"
#include "PdfReader.h"
#include "PreviewHelpers.h"
#include "QStringPrinter.h"
#include "QrpFile.h"
#include "Report.h"
#include "ReportDatabase.h"
#include "ReportImage.h"
#include "ReportOutput.h"
#include "ReportShape.h"
#include "ReportText.h"
#include "RowsDataSource.h"
#include "TestDatabase.h"
#include "ValueText.h"

#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Kind = ReportBand::Kind;

// A text at (x, y), with height 0, in Courier 10, bound to a column when one is named.
ReportText* testo(ReportBand* band, double x, double y, double larghezza, const QString& colonna = {})
{
    auto* t = band->add(std::make_unique<ReportText>(QRectF(x, y, larghezza, 0), ReportFont::courier(10)));
    if (!colonna.isEmpty())
        t->setColumn(colonna);
    return t;
}

// One single-column row for each string.
QList<QList<db::Value>> righe(const QStringList& valori)
{
    QList<QList<db::Value>> out;
    for (const QString& v : valori)
        out << QList<db::Value>{db::Value(v)};
    return out;
}

// Ten articles with their amounts, printed as a two-page document: "1/2" and "2/2" at the top, the totals box at
// the bottom of every page reading "SEGUE" until the last, and the VAT box filled as each page starts, on the
// last page only.
PreparedReport documentoDiDuePagine()
{
    // With 10 mm margins the A4 body is 297 - 20 - 20 header - 30 footer = 227 mm. Four 50 mm
    // details fit on page one and the fifth moves to page two.
    Report report;
    report.setMargins(QMarginsF(10, 10, 10, 10));
    ReportBand* testa = report.addBand(Kind::PageHeader, 20);
    testo(testa, 0, 2, 60)->setText("DOCUMENTO");
    // %1 takes the page number and %2 the page count.
    testo(testa, 150, 2, 40)->setPageText("Pagina %1/%2");
    ReportBand* riga = report.addBand(Kind::Detail, 50);
    testo(riga, 0, 0, 80, "ARTICOLO");
    testo(riga, 100, 0, 40, "IMPONIBILE")->setFormatter([](const db::Value& v, const ReportContext&) {
        return ValueText::amount(v);
    });
    ReportBand* piede = report.addBand(Kind::PageFooter, 30);
    // The footer is asked to print on the first and the last page, so the totals box appears on
    // both.
    piede->setPrintsOnFirstPage(true);
    piede->setPrintsOnLastPage(true);
    testo(piede, 0, 2, 40)->setText("Totale Documento");
    auto* totale = testo(piede, 50, 2, 40);
    totale->setExpression("SUM(IMPONIBILE)");
    totale->setFormatter([](const db::Value& v, const ReportContext& c) {
        // The formatter reads the context, so SEGUE is printed until the last page and the sum on
        // it.
        return c.isLastPage() ? ValueText::amount(v) : QStringLiteral("SEGUE");
    });
    auto* riepilogo = testo(piede, 100, 2, 80);
    // The hook runs as each page starts and changes the text before that page's footer is laid
    // out, so the VAT line is filled on the last page only.
    report.setPageStart([riepilogo](const ReportContext& c) {
        riepilogo->setText(c.isLastPage() ? QStringLiteral("IVA 22% 271,59") : QString());
    });
    QList<QList<db::Value>> articoli;
    for (int i = 1; i <= 5; ++i)
        articoli << QList<db::Value>{QString("ARTICOLO%1").arg(i), Money::fromUnits(i * 2469000)};
    RowsDataSource dati({"ARTICOLO", "IMPONIBILE"}, articoli);
    return report.prepare(&dati);
}

struct Caso
{
    const char* nome;
    // Makes the PDF in `cartella` and returns its path.
    std::function<QString(const QTemporaryDir& cartella)> stampa;
    int pagine;
    // Each string is a regular expression; one list per page, matched in the order of the lines.
    QList<QStringList> righe; // per page, patterns of lines in this order
    std::function<void(const PdfDocument& pdf)> verifica;
};

class FunzioniDelMotore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both are switched on before each test and off after it, with any open preview closed
        // first. The export case uses this to queue a file name and to read back the dialog
        // requests and the messages shown.
        Messaggi::registra(true);
        DialoghiFile::registra(true);
    }
    void TearDown() override
    {
        chiudiAnteprime();
        DialoghiFile::registra(false);
        Messaggi::registra(false);
    }
};

TEST_F(FunzioniDelMotore, PrintWhatLaterReportsNeed)
{
    REQUIRE_TEST_DATABASE();
    TestDatabase database;
    {
        // Detail rows are inserted with code 2 before code 1, so the sub query's ORDER BY CODICE
        // must put VITI before BULLONI.
        db::Transaction tx(database.connection());
        tx.execute("INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (1, 'FERRAMENTA')");
        tx.execute("INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (2, 'COLORI')");
        tx.execute("INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (3, 'GIARDINO')");
        tx.execute("INSERT INTO CATEGORIE_DETT (C_CATEGORIA, CODICE, DESCRIZIONE) VALUES (1, 2, 'BULLONI')");
        tx.execute("INSERT INTO CATEGORIE_DETT (C_CATEGORIA, CODICE, DESCRIZIONE) VALUES (1, 1, 'VITI')");
        tx.execute("INSERT INTO CATEGORIE_DETT (C_CATEGORIA, CODICE, DESCRIZIONE) VALUES (3, 1, 'VASI')");
        tx.commit();
    }
    QTemporaryDir immagini;
    // The pictures differ in shape: 40 × 20 and 30 × 30 pixels, as read back later.
    QImage larga(40, 20, QImage::Format_RGB32);
    larga.fill(Qt::darkGreen);
    ASSERT_TRUE(larga.save(immagini.filePath("larga.png")));
    QImage quadrata(30, 30, QImage::Format_RGB32);
    quadrata.fill(Qt::darkBlue);
    ASSERT_TRUE(quadrata.save(immagini.filePath("quadrata.png")));

    const Caso casi[] = {
        {"three labels a row, columns set at run time",
         [](const QTemporaryDir& cartella) {
             const int colonne = 3;
             const double larghezza = 60;
             const double distanza = 5;
             Report report;
             report.setOrientation(QPageLayout::Landscape);
             // Three labels 60 mm wide and 5 mm apart give a pitch of 65 mm, which the positions
             // check as 10 + (i % 3) × 65 + 2.
             report.setColumns(colonne, larghezza, distanza);
             ReportBand* etichetta = report.addBand(Kind::Detail, 35);
             etichetta->setFramed(true);
             testo(etichetta, 2, 2, 50, "CODICE");
             RowsDataSource dati({"CODICE"}, righe({"ART1", "ART2", "ART3", "ART4", "ART5", "ART6", "ART7"}));
             const QString pdf = cartella.filePath("etichette.pdf");
             EXPECT_TRUE(PageRenderer::writePdf(report.prepare(&dati), pdf));
             return pdf;
         },
         1,
         {{R"(ART1\s+ART2\s+ART3$)", R"(ART4\s+ART5\s+ART6$)", R"(^\s*ART7$)"}},
         [](const PdfDocument& pdf) {
             for (int i = 0; i < 7; ++i) {
                 SCOPED_TRACE(i + 1);
                 const PdfDocument::Word* w = pdf.word(QString("ART%1").arg(i + 1));
                 ASSERT_TRUE(w);
                 EXPECT_NEAR(w->left, 10 + (i % 3) * 65 + 2, 0.5);
                 EXPECT_NEAR(w->top, 10 + (i / 3) * 35 + 2, 1);
             }
         }},
        {"page number and count known while formatting: SEGUE until the last page",
         [](const QTemporaryDir& cartella) {
             const QString pdf = cartella.filePath("documento.pdf");
             EXPECT_TRUE(PageRenderer::writePdf(documentoDiDuePagine(), pdf));
             return pdf;
         },
         2,
         {{"DOCUMENTO +Pagina 1/2", "ARTICOLO1 +246,90", "ARTICOLO4 +987,60", R"(Totale Documento\s+SEGUE\s*$)"},
          {"DOCUMENTO +Pagina 2/2", "ARTICOLO5 +1234,50", R"(Totale Documento\s+3703,50\s+IVA 22% 271,59)"}},
         [](const PdfDocument& pdf) {
             EXPECT_FALSE(pdf.pages[0].contains("IVA"));
             EXPECT_FALSE(pdf.pages[1].contains("SEGUE"));
         }},
        {"a band fed by a second query per main row",
         [&database](const QTemporaryDir& cartella) {
             ReportDatabase archivio(database.profile());
             Report report;
             testo(report.addBand(Kind::Detail, 8), 0, 0, 80, "CATEGORIA");
             ReportBand* sotto = report.addBand(Kind::SubDetail, 6);
             sotto->setSubData(archivio.rowsPerMainRow(
                 "SELECT CODICE, DESCRIZIONE FROM CATEGORIE_DETT WHERE C_CATEGORIA = :CODICE ORDER BY CODICE"));
             testo(sotto, 10, 0, 60, "DESCRIZIONE");
             // The sub band's data has no CATEGORIA, so the value must come from the main row.
             testo(sotto, 80, 0, 60, "CATEGORIA"); // a column only the main row has
             const auto dati = archivio.open(
                 PrintQuery{"SELECT CODICE, DESCRIZIONE AS CATEGORIA FROM CATEGORIE FOR UPDATE", {}, "CODICE", false});
             const QString pdf = cartella.filePath("sottodettaglio.pdf");
             EXPECT_TRUE(PageRenderer::writePdf(report.prepare(dati.get()), pdf));
             return pdf;
         },
         1,
         {{"^FERRAMENTA$", R"(^\s+VITI\s+FERRAMENTA$)", R"(^\s+BULLONI\s+FERRAMENTA$)", "^COLORI$", "^GIARDINO$",
           R"(^\s+VASI\s+GIARDINO$)"}},
         [](const PdfDocument& pdf) {
             // VITI starts at the 10 mm margin plus the text's 10 mm offset.
             EXPECT_NEAR(pdf.word("VITI")->left, 20, 0.5);
             // COLORI follows BULLONI by one 6 mm sub band.
             EXPECT_NEAR(pdf.word("COLORI")->top - pdf.word("BULLONI")->top, 6, 0.5);
         }},
        {"a picture loaded before each block and cleared after it",
         [&immagini](const QTemporaryDir& cartella) {
             Report report;
             ReportBand* blocco = report.addBand(Kind::Detail, 30);
             testo(blocco, 0, 0, 60, "ARTICOLO");
             auto* foto =
                 blocco->add(std::make_unique<ReportImage>(QRectF(80, 0, 40, 25), ReportImage::Fit::Stretched));
             // A picture is loaded only when the file exists, so PINZA (missing file) and CHIODI
             // (null) show none.
             blocco->setBeforePrint([foto](ReportBand&, const ReportContext& c) {
                 const QString file = c.value("FOTO").toString();
                 if (QFileInfo::exists(file))
                     foto->load(file);
                 return true;
             });
             // Clearing after each block keeps a picture from carrying over to the next block.
             blocco->setAfterPrint([foto](ReportBand&, const ReportContext&) { foto->clear(); });
             RowsDataSource dati({"ARTICOLO", "FOTO"}, {{"MARTELLO", immagini.filePath("larga.png")},
                                                        {"PINZA", immagini.filePath("manca.png")},
                                                        {"CHIODI", db::Value()},
                                                        {"VITI", immagini.filePath("quadrata.png")}});
             const QString pdf = cartella.filePath("immagini.pdf");
             EXPECT_TRUE(PageRenderer::writePdf(report.prepare(&dati), pdf));
             return pdf;
         },
         1,
         {{"MARTELLO", "PINZA", "CHIODI", "VITI"}},
         [](const PdfDocument& pdf) {
             // Two pictures, both stretched to the 40 mm box: the blocks without one show none.
             ASSERT_EQ(pdf.pictures.size(), 2);
             // The pictures keep their own pixel sizes while being stretched to 40 mm on paper.
             EXPECT_EQ(QSize(pdf.pictures[0].width, pdf.pictures[0].height), QSize(40, 20));
             EXPECT_EQ(QSize(pdf.pictures[1].width, pdf.pictures[1].height), QSize(30, 30));
             for (const auto& p : pdf.pictures)
                 EXPECT_NEAR(p.widthMm, 40, 1); // pdfimages rounds the resolution
         }},
        {"a wrapped text grows with its band",
         [](const QTemporaryDir& cartella) {
             Report report;
             ReportBand* riga = report.addBand(Kind::Detail, 6);
             auto* descrizione = testo(riga, 0, 0, 40, "DESCRIZIONE");
             descrizione->setWordWrap(true);
             descrizione->setCanGrow(true);
             descrizione->setFrame(true);
             testo(riga, 100, 0, 30, "CODICE");
             RowsDataSource dati(
                 {"DESCRIZIONE", "CODICE"},
                 {{"tassello in nylon con vite a testa svasata per muri pieni e forati", "T1"}, {"rondella", "R2"}});
             const QString pdf = cartella.filePath("crescita.pdf");
             EXPECT_TRUE(PageRenderer::writePdf(report.prepare(&dati), pdf));
             return pdf;
         },
         1,
         {{R"(^tassello in nylon\s+T1$)", "^con vite a testa$", "^svasata per muri$", "^pieni e forati$",
           R"(^rondella\s+R2$)"}},
         [](const PdfDocument& pdf) {
             const double riga = ReportFont::courier(10).lineHeightMm();
             // The first line fits the band's 6 mm, and the three extra lines grow it by three
             // line heights.
             EXPECT_NEAR(pdf.word("rondella")->top - pdf.word("tassello")->top, 6 + 3 * riga, 0.5);
         }},
        {"a report sent to files without a preview",
         [](const QTemporaryDir& cartella) {
             const PreparedReport documento = documentoDiDuePagine();
             // The same document goes to toFile twice, as PDF and as QRP, and the QRP must load
             // back equal to it.
             const QString pdf = cartella.filePath("20040305_0012.PDF");
             const QString qrp = cartella.filePath("20040305_0012.QRP");
             QString errore;
             EXPECT_TRUE(ReportOutput::toFile(documento, pdf, &errore)) << errore.toStdString();
             EXPECT_TRUE(ReportOutput::toFile(documento, qrp, &errore)) << errore.toStdString();
             EXPECT_EQ(QrpFile::load(qrp), documento);
             EXPECT_FALSE(ReportOutput::toFile(documento, cartella.filePath("manca/x.pdf"), &errore));
             EXPECT_EQ(
                 errore,
                 QString("Impossibile salvare il documento nel file \"%1\".").arg(cartella.filePath("manca/x.pdf")));
             // Writing to files must not open a preview.
             EXPECT_TRUE(anteprimeAperte().isEmpty());
             return pdf;
         },
         2,
         {{"Pagina 1/2", "SEGUE"}, {"Pagina 2/2", "3703,50"}},
         {}},
        {"the preview's PDF export",
         [](const QTemporaryDir& cartella) {
             TCustPreview::mostra(documentoDiDuePagine());
             TCustPreview* anteprima = anteprimeAperte().value(0);
             EXPECT_TRUE(anteprima);
             if (!anteprima)
                 return QString();
             // The queued answer has no extension, and the export is expected to write "per
             // posta.pdf".
             DialoghiFile::accodaFile(cartella.filePath("per posta"));
             QAction* esporta = azione(*anteprima, "Esporta il documento in PDF");
             EXPECT_TRUE(esporta);
             QTest::mouseClick(anteprima->findChild<QToolBar*>()->widgetForAction(esporta), Qt::LeftButton);
             const DialoghiFile::Richiesta richiesta = DialoghiFile::richieste().value(0);
             EXPECT_TRUE(richiesta.salvataggio);
             EXPECT_EQ(richiesta.filtro, "Documenti PDF (*.pdf)|*.pdf");
             EXPECT_EQ(richiesta.cartella, QCoreApplication::applicationDirPath());
             EXPECT_TRUE(Messaggi::mostrati().isEmpty());
             // Exporting must leave the preview on its first page.
             EXPECT_EQ(anteprima->paginaCorrente(), 1);
             chiudiAnteprime();
             return cartella.filePath("per posta.pdf");
         },
         2,
         {{"Pagina 1/2", "SEGUE"}, {"Pagina 2/2", "3703,50"}},
         {}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir cartella;
        const PdfDocument pdf = PdfDocument::read(caso.stampa(cartella));
        // Each case's PDF must read without errors and have the expected page count before its
        // lines are matched.
        ASSERT_TRUE(pdf.ok);
        ASSERT_EQ(pdf.pages.size(), caso.pagine);
        for (int p = 0; p < caso.righe.size(); ++p)
            pdf.expectLines(p + 1, caso.righe[p]);
        if (caso.verifica)
            caso.verifica(pdf);
    }
}

} // namespace
