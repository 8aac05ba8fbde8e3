/*
 * Tests printing customer address labels and cards from a test database. SetUp fills COMUNI and
 * CLIENTI with four customers, and each print runs StampaEtichette and collects the preview's
 * pages. Each field is a '|'-separated string of caption, column, alignment, width in pixels and
 * an optional kind ("M" for amounts, "B" for large bold values). Layout is checked in two ways: by
 * grouping each page's texts under the frame drawn after them, and by reading word positions back
 * from a PDF. Failures must open no preview, show no message and leave no other database
 * attachment.
 */
#include "TQREtichetteAnagrafica.h"

#include "Messaggi.h"
#include "PdfReader.h"
#include "PreviewHelpers.h"
#include "QStringPrinter.h"
#include "ReportOutput.h"
#include "ReportUnits.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QLineF>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// COMUNE and SIGLAPROV come from COMUNI through subqueries on C_COMUNE; sorting is asked for
// separately, by NOMINATIVO.
const QString QueryClienti = "SELECT CLIENTI.*, (SELECT COMUNI.DESCRIZIONE FROM COMUNI  WHERE COMUNI.CODICE = "
                             "CLIENTI.C_COMUNE) AS COMUNE, (SELECT COMUNI.SIGLAPROVINCIA FROM COMUNI  WHERE "
                             "COMUNI.CODICE = CLIENTI.C_COMUNE) AS SIGLAPROV FROM CLIENTI";

// Empty captions, so each value starts 10 pixels after the label's 5-pixel margin.
const QStringList CampiEtichette{"|NOMINATIVO|L|200", "|INDIRIZZO|L|250", "|CAP|L|50", "|COMUNE|L|80",
                                 "|SIGLAPROV|L|50"};
// "Comune" differs in letter case from the query's COMUNE column.
const QStringList CampiTessere{"Nominativo|NOMINATIVO|L|230", "Indirizzo|INDIRIZZO|L|230", "Comune|Comune|L|230",
                               "Telefono|TELEFONO1|L|230",    "Sigla|SIGLA|L|80",          "Tessera|DATITESSERA|L|100"};

// Where a printed text sits inside its label, in report pixels.
QPointF dentro(const PageItem& item, const QRectF& etichetta)
{
    // Offsets are taken in millimetres and converted, so they compare directly with the pixel
    // layout.
    return {ReportUnits::mmToPx(item.rect.left() - etichetta.left()),
            ReportUnits::mmToPx(item.rect.top() - etichetta.top())};
}

// A label sheet as printed: each label's frame and the texts drawn inside it, in printing order.
struct Etichetta
{
    QRectF cornice;
    std::vector<const PageItem*> testi;

    // Exact match on the text; returns null when no text matches.
    [[nodiscard]] const PageItem* testo(const QString& t) const
    {
        for (const PageItem* item : testi)
            if (item->text == t)
                return item;
        return nullptr;
    }
};

// Relies on each label's texts being emitted before its frame rectangle. Texts after the last
// frame are dropped, and an empty page gives no labels.
std::vector<Etichetta> etichette(const ReportPage& pagina)
{
    std::vector<Etichetta> out;
    std::vector<const PageItem*> testi;
    for (const PageItem& item : pagina.items) {
        if (item.kind == PageItem::Kind::Text) {
            testi.push_back(&item);
        } else if (item.kind == PageItem::Kind::Rect) {
            out.push_back({item.rect, testi});
            testi.clear();
        }
    }
    return out;
}

class TQREtichetteAnagraficaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        database = std::make_unique<TestDatabase>();
        profilo = database->profile();
        Messaggi::registra(true);
        // All inserts commit together, before the printer object exists.
        db::Transaction tx(database->connection());
        for (const char* comune :
             {"1, 'MILANO', 'MI', '20100'", "2, 'BERGAMO', 'BG', '24100'", "3, 'CLUSONE', 'BG', '24023'"})
            tx.execute(
                QString("INSERT INTO COMUNI (CODICE, DESCRIZIONE, SIGLAPROVINCIA, CAP) VALUES (%1)").arg(comune));
        const struct
        {
            int codice;
            const char* sigla;
            const char* nome;
            const char* indirizzo;
            const char* cap;
            int comune;
            const char* telefono;
            const char* tessera;
            // ROSSI's 12345000 units are expected printed as 1234,50 in the amount case.
            Money saldo;
        } clienti[] = {
            {1, "BM", "BIANCHI MARIO", "VIA ROMA 12", "20121", 1, "02 1234567", "T-0001", Money::fromUnits(125000)},
            {2, "RS", "ROSSI SRL", "CORSO ITALIA 8", "24121", 2, "035 765432", "T-0002", Money::fromUnits(12345000)},
            {3, "VL", "VERDI LUCIA", "PIAZZA DUOMO 1", "24023", 3, "0346 11111", "T-0003", Money()},
            // A street longer than its label.
            {4, "AF", "ALBERTI FRANCESCO", "VIA GIUSEPPE GARIBALDI 140 SCALA B INTERNO 7", "20100", 1, "02 999999",
             "T-0004", Money()},
        };
        for (const auto& c : clienti)
            tx.execute("INSERT INTO CLIENTI (CODICE, SIGLA, NOMINATIVO, INDIRIZZO, CAP, C_COMUNE, TELEFONO1, "
                       "DATITESSERA, SALDO) VALUES (:C, :S, :N, :I, :CAP, :COM, :T, :D, :SALDO)",
                       {{"C", c.codice},
                        {"S", c.sigla},
                        {"N", c.nome},
                        {"I", c.indirizzo},
                        {"CAP", c.cap},
                        {"COM", c.comune},
                        {"T", c.telefono},
                        {"D", c.tessera},
                        {"SALDO", c.saldo}});
        tx.commit();
        // The lambda returns the fixture's current profilo, so a test that changes profilo changes
        // the next print's database.
        stampa = std::make_unique<TQREtichetteAnagrafica>([this] { return profilo; });
    }

    void TearDown() override
    {
        chiudiAnteprime();
        Messaggi::registra(false);
    }

    // Prints; returns the pages the preview shows, or nothing when no preview opened.
    std::optional<PreparedReport> stampaEtichette(const QStringList& campi, const QString& sql = QueryClienti,
                                                  bool orizzontale = false, int carattere = 7, int colonne = 3)
    {
        return pagineStampate([&] {
            // The query is sorted by NOMINATIVO, so labels come out ALBERTI, BIANCHI, ROSSI,
            // VERDI.
            return stampa->StampaEtichette(PrintQuery{sql, {}, "NOMINATIVO", false}, orizzontale, carattere, colonne,
                                           campi);
        });
    }

    std::unique_ptr<TestDatabase> database;
    db::ConnectionProfile profilo;
    std::unique_ptr<TQREtichetteAnagrafica> stampa;
};

TEST_F(TQREtichetteAnagraficaTest, AddressLabelsReadNameThenStreetThenPostcodeTownAndProvince)
{
    const auto pagine = stampaEtichette(CampiEtichette);
    ASSERT_TRUE(pagine);
    ASSERT_EQ(pagine->pageCount(), 1);
    EXPECT_FALSE(pagine->pages[0].isLandscape());
    // Zero means the labels' own connection is already released while the preview stays open.
    EXPECT_EQ(database->otherAttachments(), 0); // closed while the preview is still open
    EXPECT_TRUE(Messaggi::mostrati().isEmpty());

    QTemporaryDir cartella;
    const QString file = cartella.filePath("etichette.pdf");
    ASSERT_TRUE(ReportOutput::toFile(*pagine, file));
    const PdfDocument pdf = PdfDocument::read(file);
    ASSERT_TRUE(pdf.ok);
    ASSERT_EQ(pdf.pages.size(), 1);
    // Three labels a row, in the order of the names; the street too long for its label is cut at the label's edge.
    pdf.expectLines(1, {R"(^ *ALBERTI FRANCESCO +BIANCHI MARIO +ROSSI SRL$)",
                        R"(^ *VIA GIUSEPPE GARIBALDI 140 SCALA\b.* +VIA ROMA 12 +CORSO ITALIA 8$)",
                        R"(^ *20100 +MILANO +MI +20121 +MILANO +MI +24121 +BERGAMO +BG$)", R"(^ *VERDI LUCIA$)",
                        R"(^ *PIAZZA DUOMO 1$)", R"(^ *24023 +CLUSONE +BG$)"});
    EXPECT_FALSE(pdf.pages[0].contains("INTERNO"));

    // Labels 239 pixels wide and three lines (60 pixels) high from the top-left margin; inside each, the values
    // 10 pixels after their empty captions: postal code at 5, town at 5 + 50 + 20, province at 75 + 80 + 20; each
    // text in the middle of its 20-pixel line.
    const double centrato = (ReportUnits::pxToMm(20) - ReportFont::courier(7, true).lineHeightMm()) / 2;
    const double larghezza = 190.0 / 3;
    const double altezza = ReportUnits::pxToMm(60);
    const struct
    {
        const char* nome;
        const char* via;
        const char* cap;
        const char* comune;
        const char* provincia;
    } attese[] = {{"ALBERTI", "VIA", "20100", "MILANO", "MI"},
                  {"BIANCHI", "VIA", "20121", "MILANO", "MI"},
                  {"ROSSI", "CORSO", "24121", "BERGAMO", "BG"},
                  {"VERDI", "PIAZZA", "24023", "CLUSONE", "BG"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(attese[i].nome);
        // VERDI, the fourth label (i = 3), starts a second row: left 10 mm, top 10 mm plus 60
        // pixels.
        const double sinistra = 10 + (i % 3) * larghezza;
        const double alto = 10 + (i / 3) * altezza;
        const struct
        {
            const char* parola;
            double x, y;
        } posti[] = {{attese[i].nome, 15, 0},
                     {attese[i].via, 15, 20},
                     {attese[i].cap, 15, 40},
                     {attese[i].comune, 85, 40},
                     {attese[i].provincia, 185, 40}};
        for (const auto& p : posti) {
            const QPointF atteso(sinistra + ReportUnits::pxToMm(p.x), alto + ReportUnits::pxToMm(p.y) + centrato);
            const PdfDocument::Word* parola = nullptr;
            // Words such as MILANO, VIA and MI appear on several labels, so the occurrence nearest
            // the expected point is taken.
            for (const PdfDocument::Word& w : pdf.words)
                if (w.text == p.parola && (!parola || QLineF(atteso, {w.left, w.top}).length() <
                                                          QLineF(atteso, {parola->left, parola->top}).length()))
                    parola = &w;
            ASSERT_TRUE(parola) << p.parola;
            EXPECT_NEAR(parola->left, atteso.x(), 0.5) << p.parola;
            EXPECT_NEAR(parola->top, atteso.y(), 0.5) << p.parola;
        }
    }
}

TEST_F(TQREtichetteAnagraficaTest, LabelsFillTheGivenColumnsAndStayInsideThem)
{
    const struct
    {
        bool orizzontale;
        int colonne;
        double larghezzaPagina; // inside the margins, millimetres
        // Label height depends on width. For example, at 239 pixels, name and street each fill a
        // line, and postal code, town and province share the third.
        double altezza;         // of a label, pixels: its lines depend on its width
    } cases[] = {
        {false, 3, 190, 60}, // 239 pixels: name / street / postal code, town, province
        {false, 2, 190, 60}, // 359: name / street, postal code / town, province
        {true, 4, 277, 60},  // 261
        {false, 0, 190, 20}, // one column, 718: everything on one line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QString("%1 columns, %2").arg(c.colonne).arg(c.orizzontale ? "landscape" : "portrait").toStdString());
        const auto pagine = stampaEtichette(CampiEtichette, QueryClienti, c.orizzontale, 7, c.colonne);
        ASSERT_TRUE(pagine);
        ASSERT_EQ(pagine->pageCount(), 1);
        EXPECT_EQ(pagine->pages[0].isLandscape(), c.orizzontale);
        // Zero columns is treated as one column, filling the 190 mm between margins.
        const int colonne = std::max(1, c.colonne);
        const double larghezza = c.larghezzaPagina / colonne;
        const auto fogli = etichette(pagine->pages[0]);
        ASSERT_EQ(fogli.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const QRectF& cornice = fogli[i].cornice;
            EXPECT_NEAR(cornice.left(), 10 + (i % colonne) * larghezza, 1e-6);
            EXPECT_NEAR(cornice.top(), 10 + (i / colonne) * ReportUnits::pxToMm(c.altezza), 1e-6);
            EXPECT_NEAR(cornice.width(), larghezza, 1e-6);
            EXPECT_NEAR(ReportUnits::mmToPx(cornice.height()), c.altezza, 1e-6);
            // Every value, the longest street too, fits in a box that ends at the label's edge.
            EXPECT_EQ(fogli[i].testi.size(), 5u);
            for (const PageItem* testo : fogli[i].testi) {
                SCOPED_TRACE(testo->text.toStdString());
                EXPECT_GE(testo->rect.left(), cornice.left());
                EXPECT_LE(testo->rect.right(), cornice.right() + 1e-6);
                // A text's measured width never exceeds its box, so the long street is cut rather
                // than spilling over.
                EXPECT_LE(testo->font.textWidthMm(testo->text), testo->rect.width() + 1e-9);
            }
        }
    }
}

TEST_F(TQREtichetteAnagraficaTest, CardsPrintCaptionsWithBoldValuesBesideThem)
{
    const auto pagine = stampaEtichette(CampiTessere);
    ASSERT_TRUE(pagine);
    const auto fogli = etichette(pagine->pages[0]);
    ASSERT_EQ(fogli.size(), 4u);
    // BIANCHI is the second label in name order. Its height of 100 pixels is five 20-pixel lines.
    const Etichetta& bianchi = fogli[1];
    EXPECT_NEAR(ReportUnits::mmToPx(bianchi.cornice.height()), 100, 1e-6);

    // 230-pixel fields one a line (5 + 230 + 20 + 230 passes 239); "Sigla" and "Tessera" share the last line.
    const ReportFont didascalie = ReportFont::courier(7);
    const struct
    {
        const char* didascalia;
        const char* valore;
        double x, y, campo;
    } campi[] = {{"Nominativo", "BIANCHI MARIO", 5, 0, 230},
                 {"Indirizzo", "VIA ROMA 12", 5, 20, 230},
                 {"Comune", "MILANO", 5, 40, 230},
                 {"Telefono", "02 1234567", 5, 60, 230},
                 {"Sigla", "BM", 5, 80, 80},
                 {"Tessera", "T-0001", 105, 80, 100}};
    for (const auto& c : campi) {
        SCOPED_TRACE(c.didascalia);
        const PageItem* didascalia = bianchi.testo(c.didascalia);
        const PageItem* valore = bianchi.testo(c.valore);
        ASSERT_TRUE(didascalia);
        ASSERT_TRUE(valore);
        EXPECT_NEAR(dentro(*didascalia, bianchi.cornice).x(), c.x, 1e-6);
        EXPECT_NEAR(dentro(*didascalia, bianchi.cornice).y(), c.y, 1e-6);
        EXPECT_EQ(didascalia->font, didascalie);
        const double larghezzaDidascalia = ReportUnits::mmToPx(didascalie.textWidthMm(c.didascalia));
        EXPECT_NEAR(dentro(*valore, bianchi.cornice).x(), c.x + larghezzaDidascalia + 10, 1e-6);
        EXPECT_NEAR(dentro(*valore, bianchi.cornice).y(), c.y, 1e-6);
        // The value starts 10 pixels after its caption and takes what is left of the field: 230
        // minus the caption's width minus 10.
        EXPECT_NEAR(ReportUnits::mmToPx(valore->rect.width()), c.campo - larghezzaDidascalia - 10, 1e-6);
        EXPECT_EQ(valore->font, ReportFont::courier(7, true));
        EXPECT_TRUE(valore->flags & Qt::AlignLeft);
    }

    QTemporaryDir cartella;
    const QString file = cartella.filePath("tessere.pdf");
    ASSERT_TRUE(ReportOutput::toFile(*pagine, file));
    const PdfDocument pdf = PdfDocument::read(file);
    // These patterns read as whole printed lines across the three labels of the first row, then
    // VERDI's label below.
    pdf.expectLines(1, {R"(^ *Nominativo +ALBERTI FRANCESCO +Nominativo +BIANCHI MARIO +Nominativo +ROSSI SRL$)",
                        R"(^ *Comune +MILANO +Comune +MILANO +Comune +BERGAMO$)",
                        R"(^ *Telefono +02 999999 +Telefono +02 1234567 +Telefono +035 765432$)",
                        R"(^ *Sigla +AF +Tessera +T-0004 +Sigla +BM +Tessera +T-0001 +Sigla +RS +Tessera +T-0002$)",
                        R"(^ *Nominativo +VERDI LUCIA$)", R"(^ *Sigla +VL +Tessera +T-0003$)"});
}

TEST_F(TQREtichetteAnagraficaTest, AmountsBigValuesAlignmentAndWideFields)
{
    // Label width in pixels: 190 mm split into three columns.
    const double etichetta = ReportUnits::mmToPx(190.0 / 3);
    const ReportFont didascalie = ReportFont::courier(7);
    auto larghezza = [&](const char* testo) { return ReportUnits::mmToPx(didascalie.textWidthMm(testo)); };
    const struct
    {
        const char* caso;
        const char* campo;
        const char* testo; // for ROSSI SRL
        double punti;
        Qt::Alignment allineamento;
        double larghezzaValore;
    } cases[] = {
        {"an amount with two decimals", "Saldo|SALDO|R|150|M", "1234,50", 7, Qt::AlignRight,
         150 - larghezza("Saldo") - 10},
        {"a big value, centred", "Sigla|SIGLA|C|100|B", "RS", 11, Qt::AlignHCenter, 100 - larghezza("Sigla") - 10},
        {"letter case of the column and of the kind ignored", "|nominativo|l|200|b", "ROSSI SRL", 11, Qt::AlignLeft,
         190},
        {"a field wider than the label stays on the first line and stops at the label's edge", "Comune|COMUNE|L|400",
         "BERGAMO", 7, Qt::AlignLeft, etichetta - (5 + larghezza("Comune") + 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        // Only ROSSI SRL is printed, giving one label of one 20-pixel line.
        const auto pagine = stampaEtichette({c.campo}, QueryClienti + " WHERE CODICE = 2");
        ASSERT_TRUE(pagine);
        const auto fogli = etichette(pagine->pages[0]);
        ASSERT_EQ(fogli.size(), 1u);
        EXPECT_NEAR(ReportUnits::mmToPx(fogli[0].cornice.height()), 20, 1e-6);
        const PageItem* valore = fogli[0].testo(c.testo);
        ASSERT_TRUE(valore) << fogli[0].testi.back()->text.toStdString();
        EXPECT_EQ(valore->font, ReportFont::courier(c.punti, true));
        // Only the horizontal part of the flags is compared, leaving the vertical alignment free.
        EXPECT_EQ(valore->flags & Qt::AlignHorizontal_Mask, int(c.allineamento));
        EXPECT_NEAR(dentro(*valore, fogli[0].cornice).y(), 0, 1e-6);
        EXPECT_NEAR(ReportUnits::mmToPx(valore->rect.width()), c.larghezzaValore, 1e-6);
    }
}

TEST_F(TQREtichetteAnagraficaTest, FailsSilentlyAndLeavesNothingOpen)
{
    const struct
    {
        const char* caso;
        const char* sql;
        QStringList campi;
        bool archivioMancante;
    } cases[] = {
        {"a column the query lacks", "SELECT * FROM CLIENTI", CampiEtichette, false}, // no COMUNE, no SIGLAPROV
        {"a width that is not a number", "SELECT * FROM CLIENTI", {"|NOMINATIVO|L|cento"}, false},
        {"a field without width", "SELECT * FROM CLIENTI", {"|NOMINATIVO|L"}, false},
        {"a statement the database refuses", "SELECT * FROM NONESISTE", {"|NOMINATIVO|L|200"}, false},
        {"no database", "SELECT * FROM CLIENTI", {"|NOMINATIVO|L|200"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        // Reset each time, so the missing-database case does not leak into the next one.
        profilo = database->profile();
        if (c.archivioMancante)
            profilo.databasePath += ".manca";
        EXPECT_FALSE(stampaEtichette(c.campi, c.sql));
        EXPECT_TRUE(Messaggi::mostrati().isEmpty());
        EXPECT_EQ(database->otherAttachments(), 0);
    }

    // A query without rows is no failure: the preview shows an empty page.
    profilo = database->profile();
    // The query returns no rows. It must still open a preview, with a single page holding no
    // items.
    const auto vuota = stampaEtichette(CampiEtichette, QueryClienti + " WHERE CODICE < 0");
    ASSERT_TRUE(vuota);
    ASSERT_EQ(vuota->pageCount(), 1);
    EXPECT_TRUE(vuota->pages[0].items.empty());
}

} // namespace
