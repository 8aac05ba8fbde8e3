/*
 * Checks the summary that lays one value of the sizes out as a grid, with rows by supplier or by
 * article and columns by size name. The fixture seeds suppliers, articles and sizes with distinct
 * prices and stock. `riepilogo` opens a new summary window through the articles window's menu
 * button. Each case picks a value in cmbDato, presses btnVisualizza and compares the grid as
 * `righe` flattens it. The articles window's current search decides which articles and sizes feed
 * the grid, and further tests check the window's layout and lifetime and read its printout back
 * from a PDF.
 */
#include "TfrmRiepFornitoriMisure.h"

#include "ModelloRiepilogo.h"
#include "PageRenderer.h"
#include "PdfReader.h"
#include "PreviewHelpers.h"
#include "ProvaArticoli.h"
#include "TCustPreview.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

// Two suppliers; ALFA's ABITO and BLUSA both have a "42" (3, then 5 later in the list), CAPPOTTO has no supplier
// and a size without name holding a fractional stock, DIVISA has no sizes. Selling prices differ from public ones.
class Riepilogo : public ProvaArticoli
{
protected:
    void allestisci() override
    {
        ProvaArticoli::allestisci();
        esegui("INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE) VALUES (1, 'ALFA')");
        esegui("INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE) VALUES (2, 'BETA')");
        articolo(1, "ABITO", "C_FORNITORE = 1");
        articolo(2, "BLUSA", "C_FORNITORE = 1");
        articolo(3, "CAPPOTTO");
        articolo(4, "DIVISA", "C_FORNITORE = 2");
        articolo(5, "ZAINO", "C_FORNITORE = 2");
        // Each line is article, size code, size name, net purchase price, markup, selling price,
        // public price and stock; CAPPOTTO's blank name and 2.5 stock give the "-" column and the
        // fractional cell seen in the expected grids.
        const struct
        {
            int articolo, codice;
            const char *misura, *netto, *ricarico, *vendita, *pubblico, *quantita;
        } misure[] = {{1, 1, "42", "10", "50", "15", "18", "3"},   {1, 2, "44", "11", "40", "15", "19", "2"},
                      {2, 3, "42", "12.5", "33.333", "17", "20", "5"}, {3, 4, "", "30", "100", "55", "60", "2.5"},
                      {5, 5, "UNICA", "7", "20", "9", "9.9", "1"}};
        // The third argument is S followed by the size code, S1 to S5, and the column values go
        // into one SQL fragment as text, so decimals are written with points here while the grid
        // shows commas.
        for (const auto& s : misure)
            misura(s.articolo, s.codice, QStringLiteral("S%1").arg(s.codice),
                   QStringLiteral("MISURA = '%1', PREZZOACQUISTONETTO = %2, RICARICO = %3, PREZZOVENDITA = %4,"
                                  " PREZZOPUBBLICO = %5, QUANTITA = %6")
                       .arg(QLatin1String(s.misura), QLatin1String(s.netto), QLatin1String(s.ricarico),
                            QLatin1String(s.vendita), QLatin1String(s.pubblico), QLatin1String(s.quantita)));
    }

    // The summary the articles window opens from its summary button's menu.
    TfrmRiepFornitoriMisure* riepilogo(int modo)
    {
        // The count taken before the trigger lets the check see that each request adds a window
        // rather than reusing an open one.
        const int prima = int(m->findChild<QMdiArea*>()->subWindowList().size());
        // `modo` indexes the menu's actions: 0 opens the supplier layout and 1 the article layout,
        // as their window titles show in the second test.
        f->btnPivot()->menu()->actions().at(modo)->trigger();
        const auto finestre = m->findChild<QMdiArea*>()->subWindowList();
        EXPECT_EQ(finestre.size(), prima + 1) << "a new window at each request";
        // The newest subwindow is taken as the one just opened; callers assert that the result is
        // not null.
        return finestre.isEmpty() ? nullptr : qobject_cast<TfrmRiepFornitoriMisure*>(finestre.last()->widget());
    }
    static QStringList righe(const TfrmRiepFornitoriMisure* r)
    {
        QStringList out;
        // Each grid row, heading included, becomes one line of cells joined by '|', so an empty
        // cell shows as two bars side by side.
        for (const QStringList& riga : r->testoGriglia().rows)
            out << riga.join(u'|');
        return out;
    }
};

TEST_F(Riepilogo, EachItemLaysOutItsValueBySupplierOrArticleAndSizeName)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    // `dato` is the cmbDato index: 0 net purchase price, 1 markup, 2 public price, 3 stock. In the
    // first grid, the heading "|-|42|44|UNICA" has an empty corner and then one column per size
    // name; ALFA's 42 shows 5 because BLUSA's size follows ABITO's, and DIVISA adds nothing in
    // supplier mode since it has no sizes.
    const struct
    {
        int modo;
        int dato;
        const char* filtro; // "COLONNA=criterio" on the articles or, with "MISURE.", on the sizes
        // The expected lines come in the form `righe` gives them, heading first; under a filter
        // only the sizes that remain get a column, as "|42" when BLUSA alone is left.
        QStringList righe;
    } casi[] = {
        // The later "42" of ALFA wins its cell; no supplier and no size name are "-".
        {0, 3, nullptr, {"|-|42|44|UNICA", "-|2,5|||", "ALFA||5|2|", "BETA||||1"}},
        {0, 0, nullptr, {"|-|42|44|UNICA", "-|30,00|||", "ALFA||12,50|11,00|", "BETA||||7,00"}},
        {0, 1, nullptr, {"|-|42|44|UNICA", "-|100,00|||", "ALFA||33,33|40,00|", "BETA||||20,00"}},
        // Public prices, not selling prices.
        {0, 2, nullptr, {"|-|42|44|UNICA", "-|60,00|||", "ALFA||20,00|19,00|", "BETA||||9,90"}},
        // One row per article in list order, the article without sizes too.
        {1, 3, nullptr, {"|-|42|44|UNICA", "ABITO||3|2|", "BLUSA||5||", "CAPPOTTO|2,5|||", "DIVISA||||",
                         "ZAINO||||1"}},
        // Only the listed articles; criteria on the sizes keep their articles and sizes.
        {1, 3, "DESCRIZIONE=b", {"|42", "BLUSA|5"}},
        {0, 3, "DESCRIZIONE=b", {"|42", "ALFA|5"}},
        {1, 0, "MISURE.MISURA=44", {"|44", "ABITO|11,00"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << "mode " << c.modo << " item " << c.dato << " "
                                        << (c.filtro ? c.filtro : "all"));
        // Both searches are cleared first, so a criterion from the previous case never narrows the
        // next one.
        f->Articoli->togliRicerca();
        f->Misure->togliRicerca();
        if (c.filtro) {
            // The filter splits at '=' into column and criterion; a MISURE. prefix, seven
            // characters, is cut off and the criterion goes to the sizes, otherwise to the
            // articles, and the search is entered and applied on the articles in either case.
            const QStringList parti = QString::fromLatin1(c.filtro).split(u'=');
            f->Articoli->entraRicerca();
            if (parti[0].startsWith(QStringLiteral("MISURE.")))
                f->Misure->impostaCriterio(parti[0].mid(7), parti[1]);
            else
                f->Articoli->impostaCriterio(parti[0], parti[1]);
            f->Articoli->applicaRicerca();
        }
        // A new summary window for each case, so one case's chosen value and grid cannot carry
        // over.
        TfrmRiepFornitoriMisure* r = riepilogo(c.modo);
        ASSERT_TRUE(r);
        r->cmbDato()->setCurrentIndex(c.dato);
        clic(r->btnVisualizza());
        // The whole grid is compared as one text, so a mismatch prints every line at once.
        EXPECT_EQ(righe(r).join(u'\n').toStdString(), c.righe.join(u'\n').toStdString());
    }
    // No message may have been shown across all the cases.
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().toStdString();
}

TEST_F(Riepilogo, TheWindowOpensCentredBesideOthersAndKeepsItsValuesUntilTheNextRequest)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    TfrmRiepFornitoriMisure* fornitori = riepilogo(0);
    ASSERT_TRUE(fornitori);
    EXPECT_EQ(fornitori->windowTitle(), QStringLiteral("Riepilogo Fornitori Misure"));
    // The article query must start with all article columns plus the supplier's name taken by a
    // subquery.
    EXPECT_TRUE(fornitori->istruzioneArticoli().sql.startsWith(
        "SELECT ARTICOLI.*, (SELECT RAGIONESOCIALE FROM FORNITORI WHERE FORNITORI.CODICE = ARTICOLI.C_FORNITORE) "
        "DES_FORNITORE FROM ARTICOLI"))
        << fornitori->istruzioneArticoli().sql.toStdString();
    // Opening the summary also sets the main window's short help and its about caption.
    EXPECT_EQ(m->pnlHelp()->text(), FinestraDati::aiutoBreve());
    EXPECT_EQ(m->didascaliaAbout()->text(), QStringLiteral("Riepilogo Fornitori Misure"));
    QStringList voci;
    for (int i = 0; i < fornitori->cmbDato()->count(); ++i)
        voci << fornitori->cmbDato()->itemText(i);
    // The first item's text ends with a space and is compared exactly as shown.
    EXPECT_EQ(voci, (QStringList{"Prezzo Acq. Netto ", "Ricarico", "Prezzo Vendita", "Quantità"}));
    EXPECT_EQ(fornitori->cmbDato()->currentIndex(), 0);
    EXPECT_EQ(fornitori->btnVisualizza()->toolTip(), QStringLiteral("Visualizza i dati"));
    EXPECT_EQ(fornitori->btnStampa()->toolTip(), QStringLiteral("Stampa i dati visualizzati"));
    EXPECT_EQ(fornitori->griglia()->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(fornitori->griglia()->font().pointSize(), 8);
    auto* sub = qobject_cast<QMdiSubWindow*>(fornitori->parentWidget());
    ASSERT_TRUE(sub);
    const QPoint centro = sub->mdiArea()->viewport()->rect().center();
    // The subwindow's centre must lie within 4 pixels, by Manhattan length, of the MDI viewport's
    // centre.
    EXPECT_LE((sub->geometry().center() - centro).manhattanLength(), 4) << "centred in the area";
    // The summary is non-modal and no modal widget is active, so other windows stay usable beside
    // it.
    EXPECT_EQ(fornitori->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Nothing read until asked; the values stay while the archive changes, until the next request.
    EXPECT_EQ(fornitori->modello()->rowCount(), 0);
    // Index 3 is stock; the model then has three rows, "-", ALFA and BETA, and cell (1, 1) is ALFA
    // under size 42, which holds BLUSA's 5.
    fornitori->cmbDato()->setCurrentIndex(3);
    clic(fornitori->btnVisualizza());
    ASSERT_EQ(fornitori->modello()->rowCount(), 3);
    EXPECT_EQ(fornitori->modello()->data(fornitori->modello()->index(1, 1)), QStringLiteral("5"));
    // Value cells are right-aligned and the row headings left-aligned.
    EXPECT_EQ(fornitori->modello()->data(fornitori->modello()->index(1, 1), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(fornitori->modello()->headerData(1, Qt::Vertical, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignLeft | Qt::AlignVCenter));
    // Size 3 is BLUSA's 42; its stock is changed behind the window, and the model still shows 5
    // because values are kept until the next request.
    esegui("UPDATE ARTICOLI_DETT SET QUANTITA = 9 WHERE CODICE = 3");
    EXPECT_EQ(fornitori->modello()->data(fornitori->modello()->index(1, 1)), QStringLiteral("5"));

    // A second summary beside the first, in articles mode.
    TfrmRiepFornitoriMisure* articoli = riepilogo(1);
    ASSERT_TRUE(articoli);
    EXPECT_EQ(articoli->windowTitle(), QStringLiteral("Riepilogo Articoli Misure"));
    // The first window is made active again before its button is pressed; the new request then
    // reads 9.
    sub->mdiArea()->setActiveSubWindow(sub);
    clic(fornitori->btnVisualizza());
    EXPECT_EQ(fornitori->modello()->data(fornitori->modello()->index(1, 1)), QStringLiteral("9"));
    sub->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(articoli->parentWidget()));
    articoli->cmbDato()->setCurrentIndex(3);
    clic(articoli->btnVisualizza());
    // Article mode gives one row per article, five in all, DIVISA included even though it has no
    // sizes.
    EXPECT_EQ(articoli->modello()->rowCount(), 5);
    schermata(sub, "riepilogo-fornitori-misure.png");
    schermata(articoli->parentWidget(), "riepilogo-articoli-misure.png");

    // Closing frees the window; the other stays.
    QPointer<ModelloRiepilogo> modello = articoli->modello();
    ASSERT_TRUE(chiudi(articoli));
    EXPECT_TRUE(modello.isNull());
    EXPECT_TRUE(fornitori->isVisible());
}

// As main() runs the program: the printout through the real preview, read back from a PDF.
TEST_F(Riepilogo, ThePrintoutCarriesTheTitleAndTheHeadingRowFirst)
{
    comeMain([&] {
        ASSERT_NO_FATAL_FAILURE(apri());
        TfrmRiepFornitoriMisure* r = riepilogo(0);
        ASSERT_TRUE(r);
        r->cmbDato()->setCurrentIndex(0);
        clic(r->btnVisualizza());
        PreparedReport documento;
        // The preview's document is copied out while the preview is open, so the pages can be
        // checked after it closes; exactly one preview must appear.
        const int anteprime = conFinestra<TCustPreview>(
            [&] { clic(r->btnStampa()); }, [&](TCustPreview* a) { documento = a->documento(); });
        ASSERT_EQ(anteprime, 1);
        ASSERT_GE(documento.pageCount(), 1);
        EXPECT_TRUE(documento.pages.front().isLandscape());
        const QString pdf = percorso("riepilogo.pdf");
        ASSERT_TRUE(PageRenderer::writePdf(documento, pdf));
        const auto letto = PdfDocument::read(pdf);
        ASSERT_TRUE(letto.ok);
        // Page 1 must carry the title joined with the chosen value's name, the size heading, the
        // no-supplier row and one row each for ALFA and BETA, with cells separated by any run of
        // whitespace.
        letto.expectLines(1, {"Stampa Riepilogo Fornitori Misure : Prezzo Acq. Netto", "-\\s+42\\s+44\\s+UNICA",
                              "-\\s+30,00", "ALFA\\s+12,50\\s+11,00", "BETA\\s+7,00"});
    });
}

} // namespace
