#include "DialoghiFile.h"
#include "Messaggi.h"
#include "PreviewHelpers.h"
#include "QStringPrinter.h"
#include "QrpFile.h"
#include "ReportPageView.h"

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
#include <gtest/gtest.h>

namespace {

const QString TitoloProgramma = "Velmora - Gestione Magazzino";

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
    void SetUp() override
    {
        QGuiApplication::setApplicationDisplayName(TitoloProgramma);
        Messaggi::registra(true);
        DialoghiFile::registra(true);
        TCustPreview::mostra(treAPagine());
        ASSERT_EQ(anteprimeAperte().size(), 1);
        anteprima = anteprimeAperte().first();
    }

    void TearDown() override
    {
        chiudiAnteprime();
        DialoghiFile::registra(false);
        Messaggi::registra(false);
    }

    void premi(const char* suggerimento)
    {
        QAction* a = azione(*anteprima, QString::fromUtf8(suggerimento));
        ASSERT_TRUE(a) << suggerimento;
        auto* pulsante = qobject_cast<QToolButton*>(anteprima->findChild<QToolBar*>()->widgetForAction(a));
        ASSERT_TRUE(pulsante) << suggerimento;
        QTest::mouseClick(pulsante, Qt::LeftButton);
    }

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

TEST_F(Anteprima, ShowsTheToolBarAndTheStatusPanels)
{
    EXPECT_EQ(anteprima->windowTitle(), "Anteprima di stampa");
    QStringList suggerimenti;
    for (const QAction* a : anteprima->findChild<QToolBar*>()->actions())
        if (!a->isSeparator())
            suggerimenti << a->toolTip();
    EXPECT_EQ(suggerimenti,
              QStringList({"Zoom minimo", "Vista normale", "Pagina intera", "Prima pagina", "Pagina precedente",
                           "Pagina successiva", "Ultima pagina", "Proprietà stampante", "Stampa documento",
                           "Salva il documento corrente", "Carica un documento già stampato", "Uscita"}));
    EXPECT_TRUE(azione(*anteprima, "Pagina intera")->isChecked());
    EXPECT_EQ(pannelli(), QStringList({TitoloProgramma, "Pagina 1 di 3"}));
    const QLabel* titolo = anteprima->findChild<QStatusBar*>()->findChildren<QLabel*>().first();
    EXPECT_EQ(titolo->width(), 200);
    EXPECT_EQ(titolo->alignment(), Qt::AlignCenter);
    EXPECT_EQ(anteprima->vista()->page(), &anteprima->documento().pages[0]);
}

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

    anteprima->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(anteprima));
    QTest::keyClick(anteprima, Qt::Key_PageDown);
    EXPECT_EQ(pannelli().last(), "Pagina 2 di 3");
    QTest::keyClick(anteprima, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(pannelli().last(), "Pagina 3 di 3");
}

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

TEST_F(Anteprima, SavesThePagesAndLoadsThemBack)
{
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
    altro.pages.resize(2, ReportPage{QSizeF(210, 297), {}});
    TCustPreview::mostra(altro);
    anteprima = anteprimeAperte().first();
    premi("Pagina successiva");
    DialoghiFile::accodaFile(cartella.filePath("copia.QRP"));
    premi("Carica un documento già stampato");
    EXPECT_EQ(DialoghiFile::richieste().last().titolo, "Carica un documento già stampato");
    EXPECT_FALSE(DialoghiFile::richieste().last().salvataggio);
    EXPECT_EQ(DialoghiFile::richieste().last().filtro, "Stampe (*.QRP)|*.QRP");
    EXPECT_EQ(anteprima->documento(), treAPagine());
    EXPECT_EQ(anteprima->paginaCorrente(), 1);
    EXPECT_EQ(pannelli().last(), "Pagina 1 di 3");
    EXPECT_TRUE(Messaggi::mostrati().isEmpty());
}

TEST_F(Anteprima, ADamagedFileLeavesThePreviewAsItWas)
{
    const QString rovinato = cartella.filePath("rovinato.QRP");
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
    EXPECT_EQ(anteprima->documento(), treAPagine());
    EXPECT_EQ(anteprima->paginaCorrente(), 2);
    EXPECT_EQ(pannelli().last(), "Pagina 2 di 3");

    // A cancelled dialog changes nothing and says nothing.
    Messaggi::azzera();
    premi("Carica un documento già stampato");
    premi("Salva il documento corrente");
    EXPECT_TRUE(Messaggi::mostrati().isEmpty());
    EXPECT_EQ(anteprima->paginaCorrente(), 2);
}

TEST_F(Anteprima, PrintsEveryPageInItsOwnOrientation)
{
    const QString pdf = cartella.filePath("stampa.pdf");
    anteprima->stampante().setOutputFormat(QPrinter::PdfFormat);
    anteprima->stampante().setOutputFileName(pdf);
    premi("Stampa documento");
    EXPECT_TRUE(Messaggi::mostrati().isEmpty());

    QProcess testo;
    testo.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(testo.waitForFinished());
    const QString letto = QString::fromUtf8(testo.readAllStandardOutput());
    const QStringList pagine = letto.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pagine.size(), 3) << letto.toStdString();
    EXPECT_TRUE(pagine[0].contains("Pagina uno: Quantità 1234,50"));
    EXPECT_TRUE(pagine[1].contains("Pagina due"));
    EXPECT_TRUE(pagine[2].contains("Pagina tre"));

    QProcess info;
    info.start("pdfinfo", {"-f", "1", "-l", "3", pdf});
    ASSERT_TRUE(info.waitForFinished());
    const QString dettagli = QString::fromUtf8(info.readAllStandardOutput());
    for (const char* riga : {R"(Title:\s+Stampa Quintaro)", R"(Page\s+1 size:\s+595 x 842 pts \(A4\))",
                             R"(Page\s+2 size:\s+842 x 595 pts \(A4\))", R"(Page\s+3 size:\s+595 x 842 pts \(A4\))"})
        EXPECT_TRUE(dettagli.contains(QRegularExpression(riga))) << riga << "\n" << dettagli.toStdString();
}

TEST_F(Anteprima, UscitaClosesAndFreesTheWindow)
{
    QPointer<TCustPreview> guardia(anteprima);
    premi("Uscita");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guardia.isNull());
}

TEST(AnteprimaModale, ReturnsWhenTheUserClosesIt)
{
    Messaggi::registra(false);
    bool chiusa = false;
    QTimer::singleShot(0, [&] {
        auto* modale = qobject_cast<TCustPreview*>(QApplication::activeModalWidget());
        ASSERT_TRUE(modale);
        EXPECT_TRUE(modale->isModal());
        chiusa = true;
        azione(*modale, "Uscita")->trigger();
    });
    TCustPreview::mostra(treAPagine());
    EXPECT_TRUE(chiusa);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(anteprimeAperte().isEmpty());
}

} // namespace
