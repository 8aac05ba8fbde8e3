/*
 * Exercises TQRStampa's generic printout of a database query through a fixture that fills the
 * carriers' table in a test database, fixes the print time and collects the pages the preview
 * would show. Each request gives its fields and totals as pipe-separated strings, a title that may
 * span lines, an optional big title, an orientation and a layout type. The tests check text
 * positions in report pixels, how the list flows onto new pages, that bad input fails without a
 * message, and that nothing carries over from one printout to the next. A last test writes the
 * pages to PDF and reads back the lines as the customer sees them.
 */
#include "TQRStampa.h"

#include "Messaggi.h"
#include "PageRenderer.h"
#include "PdfReader.h"
#include "PreviewHelpers.h"
#include "QStringPrinter.h"
#include "ReportUnits.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// What a data window passes; by default the carriers' list ordered by code, as a table.
struct Richiesta
{
    // The third member names the ordering column. With the fourth set to true, as one test does,
    // VERDI SRL prints before ROSSI TRASPORTI. With it false, as here, the carriers print in code
    // order 1, 2, 3.
    PrintQuery query{"SELECT * FROM VETTORI FOR UPDATE", {}, "CODICE", false};
    bool orizzontale = false;
    QString titoloGrande;
    // Point size of the Courier font. With 10 the company line and the values print as courier(10,
    // bold), and with the default 8 the sheet captions print as courier(8).
    int carattere = 8;
    QStringList totali;
    // Each field reads caption|column|alignment|width in pixels. An optional trailing M prints the
    // value as an amount, so a SALDO of Money::fromUnits(125000) shows as "12,50".
    QStringList campi{"Rag.Sociale|RAGIONESOCIALE|L|200", "Indirizzo|INDIRIZZO|L|250", "Saldo|SALDO|R|80|M"};
    QString titolo = "Anagrafica Vettori";
    // "T" lays the rows out as a table under column headers. "G" prints one sheet per row, with
    // each value beside its caption, and leaves out the totals.
    QString tipo = "T";
};

// Position of a printed text in report pixels from the top-left corner inside the 10 mm margins.
QPointF posizione(const PageItem& item)
{
    // Item rectangles are in millimetres from the paper's corner, so 10 mm is taken off each axis
    // before converting. An item at 10 mm, 10 mm is therefore at 0, 0.
    return {ReportUnits::mmToPx(item.rect.left() - 10), ReportUnits::mmToPx(item.rect.top() - 10)};
}

// ASSERT_TRUE only returns from this helper, so a missing text fails the test but the caller still
// runs its next checks. Positions must match within a hundredth of a pixel.
void expectAt(const ReportPage& page, const QString& text, QPointF px)
{
    const PageItem* item = page.findText(text);
    ASSERT_TRUE(item) << text.toStdString() << " not printed";
    EXPECT_NEAR(posizione(*item).x(), px.x(), 0.01) << text.toStdString();
    EXPECT_NEAR(posizione(*item).y(), px.y(), 0.01) << text.toStdString();
}

class StampaGenerica : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        // Each test gets a fresh database. The printer reaches it through profilo, which the
        // lambda built below returns at call time.
        database = std::make_unique<TestDatabase>();
        profilo = database->profile();
        // Turns on recording of messages so the tests can require Messaggi::mostrati() to stay
        // empty. TearDown turns it off again.
        Messaggi::registra(true);
        db::Transaction tx(database->connection());
        tx.execute("EXECUTE PROCEDURE INIZIALIZZA_DB");
        // This name and address make up the report's top line, printed as "Ferramenta Bianchi -
        // Via Roma 1".
        tx.execute("UPDATE VALORIDEFAULT SET RAGIONESOCIALE = 'Ferramenta Bianchi', INDIRIZZO = 'Via Roma 1'");
        // Three carriers with balances that print as 12,50, 1234,50 and 0,00 and sum to 1247,00.
        // Only ROSSI has a note, which lets the tests see whether the NOTEBREVI field printed.
        const struct
        {
            int codice;
            const char* nome;
            const char* indirizzo;
            Money saldo;
            const char* note;
        } vettori[] = {{1, "ROSSI TRASPORTI", "VIA PO 3", Money::fromUnits(125000), "CONSEGNE AL MATTINO"},
                       {2, "VERDI SRL", "CORSO ITALIA 8", Money::fromUnits(12345000), nullptr},
                       {3, "BIANCHI & C.", "PIAZZA DUOMO 1", Money(), nullptr}};
        // A missing note is bound as a default db::Value instead of a string.
        for (const auto& v : vettori)
            tx.execute("INSERT INTO VETTORI (CODICE, RAGIONESOCIALE, INDIRIZZO, SALDO, NOTEBREVI) "
                       "VALUES (:C, :R, :I, :S, :N)",
                       {{"C", v.codice},
                        {"R", v.nome},
                        {"I", v.indirizzo},
                        {"S", v.saldo},
                        {"N", v.note ? db::Value(v.note) : db::Value()}});
        // The rows are committed before the printer opens its own connection, which has to see
        // them.
        tx.commit();
        // The lambda reads profilo each time it is called. A test that changes profilo, as the
        // failure test does, therefore changes which database the next printout opens.
        stampa = std::make_unique<TQRStampa>([this] { return profilo; });
        // A fixed time, so every page shows "17/05/2024 10:30:00".
        stampa->impostaOraStampa(QDateTime(QDate(2024, 5, 17), QTime(10, 30)));
    }

    void TearDown() override
    {
        // Closes any preview a test left open, so the next test starts with none.
        chiudiAnteprime();
        Messaggi::registra(false);
    }

    // Prints; returns the pages the preview shows, or nothing when no preview opened.
    std::optional<PreparedReport> stampaRichiesta(const Richiesta& r)
    {
        return pagineStampate([&] {
            // The seventh argument is always passed as an empty braced value; no test varies it.
            return stampa->StampaGenerica(r.query, r.orizzontale, r.titoloGrande, r.carattere, r.totali, r.campi, {},
                                          r.titolo, r.tipo);
        });
    }

    std::unique_ptr<TestDatabase> database;
    db::ConnectionProfile profilo;
    std::unique_ptr<TQRStampa> stampa;
};

TEST_F(StampaGenerica, PrintsATableUnderTheCompanyLineWithTotals)
{
    Richiesta r;
    r.carattere = 10;
    // A count, a sum of SALDO, a constant amount and a plain text. They print as 3, 1247,00 (12,50
    // + 1234,50 + 0,00), 99,50 and pronto.
    r.totali = {"Vettori|COUNT|R|80|?|E", "Saldi|SUM(SALDO)|R|100|M|E", "Riportato|99,5|R|80|M", "Stato|pronto|L|60"};
    const auto pagine = stampaRichiesta(r);
    ASSERT_TRUE(pagine);
    ASSERT_EQ(pagine->pageCount(), 1);
    // The document's title stays the same whatever titolo says.
    EXPECT_EQ(pagine->title, "Stampa Quintaro");
    const ReportPage& page = pagine->pages[0];
    // A4 portrait, in millimetres.
    EXPECT_EQ(page.size, QSizeF(210, 297));

    const PageItem* ditta = page.findText("Ferramenta Bianchi - Via Roma 1");
    ASSERT_TRUE(ditta);
    EXPECT_EQ(ditta->font, ReportFont::courier(10, true));
    // The company line spans the full 190 mm between the margins and is centred in it.
    EXPECT_EQ(ditta->rect.left(), 10);
    EXPECT_EQ(ditta->rect.width(), 190);
    EXPECT_TRUE(ditta->flags & Qt::AlignHCenter);
    // Title lines start at y 32, and the time sits on the first of them at the band's right.
    expectAt(page, "17/05/2024 10:30:00", {528, 32});
    expectAt(page, "Anagrafica Vettori", {0, 32});

    // Title band: one line, 16 + 50 pixels; column headers 20; rows 20 each; then the totals.
    const double intestazioni = 66;
    // The first column starts at 5, and each next one after the previous width plus a 20 pixel
    // gap: 5 + 200 + 20 = 225, then 225 + 250 + 20 = 495.
    expectAt(page, "Rag.Sociale", {5, intestazioni});
    expectAt(page, "Indirizzo", {225, intestazioni});
    expectAt(page, "Saldo", {495, intestazioni});
    const char* righe[][3] = {{"ROSSI TRASPORTI", "VIA PO 3", "12,50"},
                              {"VERDI SRL", "CORSO ITALIA 8", "1234,50"},
                              {"BIANCHI & C.", "PIAZZA DUOMO 1", "0,00"}};
    for (int i = 0; i < 3; ++i) {
        const double y = intestazioni + 20 + 20 * i;
        expectAt(page, righe[i][0], {5, y});
        expectAt(page, righe[i][1], {225, y});
        expectAt(page, righe[i][2], {495, y});
        const PageItem* saldo = page.findText(righe[i][2]);
        // Values print bold at the chosen size, with amounts right-aligned, in a box exactly as
        // wide as the field.
        EXPECT_EQ(saldo->font, ReportFont::courier(10, true));
        EXPECT_TRUE(saldo->flags & Qt::AlignRight);
        EXPECT_NEAR(ReportUnits::mmToPx(saldo->rect.width()), 80, 0.01);
    }
    // The totals follow the last row: captions at 66 + 20 + 3 × 20 = 146 and values 20 lower, at
    // 166.
    const double totali = intestazioni + 20 + 3 * 20;
    const char* valori[][2] = {{"Vettori", "3"}, {"Saldi", "1247,00"}, {"Riportato", "99,50"}, {"Stato", "pronto"}};
    // Totals use their own widths: 5, 5 + 80 + 20 = 105, 105 + 100 + 20 = 225, 225 + 80 + 20 =
    // 325.
    const double x[] = {5, 105, 225, 325};
    for (int i = 0; i < 4; ++i) {
        expectAt(page, valori[i][0], {x[i], totali});
        expectAt(page, valori[i][1], {x[i], totali + 20});
    }
    // The page number sits in the 20 pixel footer at the bottom of the 277 mm band, 4 pixels down.
    expectAt(page, "1", {0, ReportUnits::mmToPx(277) - 20 + 4});

    // The report's own connection is closed once the pages are ready, while the preview is still open.
    EXPECT_EQ(database->otherAttachments(), 0);
    EXPECT_TRUE(Messaggi::mostrati().isEmpty());
}

TEST_F(StampaGenerica, TitleBandGrowsWithTheTitleLinesAndTheBigTitle)
{
    // Titles split at LF or CR LF, and a trailing line break adds no line. Each line adds 16
    // pixels to the band's 50, so an empty title leaves 50, and a big title adds 40 more.
    const struct
    {
        const char* titolo;
        const char* titoloGrande;
        QStringList righe;
        double intestazioni; // where the column headers start
    } cases[] = {
        {"Anagrafica Vettori", "", {"Anagrafica Vettori"}, 16 + 50},
        {"Movimenti magazzino\nCliente ROSSI", "", {"Movimenti magazzino", "Cliente ROSSI"}, 32 + 50},
        {"Riepilogo Periodico Fatture\r\nPeriodo : dal 01/01/2024 al 31/03/2024\r\n",
         "",
         {"Riepilogo Periodico Fatture", "Periodo : dal 01/01/2024 al 31/03/2024"},
         32 + 50},
        {"", "", {}, 50},
        {"Anagrafica Vettori", "ELENCO VETTORI", {"Anagrafica Vettori"}, 16 + 50 + 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titolo);
        Richiesta r;
        r.titolo = QString::fromUtf8(c.titolo);
        r.titoloGrande = QString::fromUtf8(c.titoloGrande);
        const auto pagine = stampaRichiesta(r);
        ASSERT_TRUE(pagine);
        const ReportPage& page = pagine->pages[0];
        for (int i = 0; i < c.righe.size(); ++i)
            expectAt(page, c.righe[i], {0, 32.0 + 16 * i});
        expectAt(page, "Rag.Sociale", {5, c.intestazioni});
        const PageItem* grande = page.findText("ELENCO VETTORI");
        // The big title prints only when one is given.
        EXPECT_EQ(grande != nullptr, *c.titoloGrande != 0);
        if (grande) {
            EXPECT_EQ(grande->font, ReportFont::courier(18, true));
            EXPECT_TRUE(grande->flags & Qt::AlignHCenter);
            // The big title sits 4 pixels below the point where the headers would start without
            // it: 16 + 50 + 4 = 70.
            EXPECT_NEAR(posizione(*grande).y(), 16 + 50 + 4, 0.01);
        }
        // Exactly the title's lines, the company line and the time above the column headers.
        int sopra = 0;
        // Counts the texts whose top is above the headers. One title line plus a big title gives 1
        // + 2 + 1 = 4.
        for (const QString& testo : page.texts())
            if (posizione(*page.findText(testo)).y() < c.intestazioni - 0.01)
                ++sopra;
        EXPECT_EQ(sopra, c.righe.size() + 2 + (grande ? 1 : 0));
    }
}

TEST_F(StampaGenerica, FieldsAndTotalsStopAtTheFirstThatDoesNotFit)
{
    for (const bool orizzontale : {false, true}) {
        SCOPED_TRACE(orizzontale ? "landscape, 1047 pixels" : "portrait, 718 pixels");
        Richiesta r;
        r.orizzontale = orizzontale;
        // 5 + 300 + 20 + 300 + 20 = 645: in portrait the third field does not fit, and the narrow fourth is not
        // printed either.
        r.campi = {"Uno|RAGIONESOCIALE|L|300", "Due|INDIRIZZO|L|300", "Tre|NOTEBREVI|L|200", "Quattro|CODICE|R|10"};
        // The 700 pixel total fits in portrait (5 + 700 = 705 ≤ 718). The next one would start at
        // 725, so it is dropped along with any later ones. Landscape keeps both totals.
        r.totali = {"Righe|COUNT|R|700|?|E", "Altro|COUNT|R|10|?|E"};
        const auto pagine = stampaRichiesta(r);
        ASSERT_TRUE(pagine);
        const ReportPage& page = pagine->pages[0];
        EXPECT_EQ(page.isLandscape(), orizzontale);
        for (const char* testo : {"Uno", "Due", "ROSSI TRASPORTI", "VIA PO 3", "Righe"})
            EXPECT_TRUE(page.findText(testo)) << testo;
        // In landscape the third field runs from 645 to 845 and the fourth starts at 865, well
        // inside 1047.
        for (const char* testo : {"Tre", "Quattro", "CONSEGNE AL MATTINO", "Altro"})
            EXPECT_EQ(page.findText(testo) != nullptr, orizzontale) << testo;
    }
}

TEST_F(StampaGenerica, PrintsDetailSheetsWithValuesBesideTheirCaptions)
{
    Richiesta r;
    r.orizzontale = true;
    r.tipo = "G";
    r.totali = {"Vettori|COUNT|R|80|?|E"}; // not printed on sheets
    r.campi = {"Rag.Sociale|RAGIONESOCIALE|L|400", "Indirizzo|INDIRIZZO|L|400", "Telefono|TELEFONO1|L|200",
               "Saldo|SALDO|R|130|M", "Note|NOTEBREVI|L|400"};
    const auto pagine = stampaRichiesta(r);
    ASSERT_TRUE(pagine);
    const ReportPage& page = pagine->pages[0];
    const ReportFont didascalie = ReportFont::courier(8);
    // Caption width in pixels, measured in the plain Courier 8 the captions use.
    auto larghezza = [&](const char* testo) { return ReportUnits::mmToPx(didascalie.textWidthMm(testo)); };

    // Band 1047 pixels wide: 5, 425, 845 on the first line; "Saldo" (845 + 200 + 20 + 130 > 1047) and "Note"
    // on the second. Each sheet is 40 pixels high, right under the title band.
    const struct
    {
        const char* didascalia;
        double x, y, larghezzaCampo;
        const char* valori[3];
    } campi[] = {
        {"Rag.Sociale", 5, 0, 400, {"ROSSI TRASPORTI", "VERDI SRL", "BIANCHI & C."}},
        {"Indirizzo", 425, 0, 400, {"VIA PO 3", "CORSO ITALIA 8", "PIAZZA DUOMO 1"}},
        {"Saldo", 5, 20, 130, {"12,50", "1234,50", "0,00"}},
        {"Note", 155, 20, 400, {"CONSEGNE AL MATTINO", nullptr, nullptr}},
    };
    // Sheets start where the column headers would, at 66; no header row is printed.
    const double inizio = 66;
    for (const auto& c : campi) {
        SCOPED_TRACE(c.didascalia);
        // Each value starts 10 pixels after its caption and gets the rest of the field's width.
        // For example, Saldo's value box is 130 minus the caption width minus 10.
        const double xValore = c.x + larghezza(c.didascalia) + 10;
        for (int scheda = 0; scheda < 3; ++scheda) {
            if (!c.valori[scheda])
                continue;
            const PageItem* valore = page.findText(c.valori[scheda]);
            ASSERT_TRUE(valore) << c.valori[scheda];
            EXPECT_NEAR(posizione(*valore).x(), xValore, 0.01);
            // For example, VERDI's balance sits on sheet 1, second line: 66 + 40 + 20 = 126.
            EXPECT_NEAR(posizione(*valore).y(), inizio + 40 * scheda + c.y, 0.01);
            EXPECT_NEAR(ReportUnits::mmToPx(valore->rect.width()), c.larghezzaCampo - larghezza(c.didascalia) - 10,
                        0.01);
            EXPECT_EQ(valore->font, ReportFont::courier(8, true));
        }
        // Each caption prints once per sheet.
        EXPECT_EQ(page.texts().count(c.didascalia), 3);
    }
    // A caption stays left-aligned even when its field's value is right-aligned.
    EXPECT_TRUE(page.findText("Saldo")->flags & Qt::AlignLeft);
    EXPECT_TRUE(page.findText("12,50")->flags & Qt::AlignRight);
    EXPECT_FALSE(page.findText("Vettori"));
    EXPECT_FALSE(page.findText("3"));
}

TEST_F(StampaGenerica, PrintsTheWindowsRowsWithItsParametersAndOrdering)
{
    Richiesta r;
    // The bound MINIMO of 10 drops BIANCHI, whose balance is 0. Ordering by RAGIONESOCIALE with
    // the fourth member true prints VERDI directly before ROSSI.
    r.query = PrintQuery{"SELECT * FROM VETTORI WHERE SALDO >= :MINIMO FOR UPDATE",
                         {{"MINIMO", Money::fromInt(10)}},
                         "RAGIONESOCIALE",
                         true};
    r.campi = {"Rag.Sociale|RAGIONESOCIALE|L|200"};
    const auto pagine = stampaRichiesta(r);
    ASSERT_TRUE(pagine);
    const QStringList testi = pagine->pages[0].texts();
    const int verdi = int(testi.indexOf("VERDI SRL"));
    EXPECT_GE(verdi, 0);
    EXPECT_EQ(testi.indexOf("ROSSI TRASPORTI"), verdi + 1);
    EXPECT_FALSE(testi.contains("BIANCHI & C."));
}

TEST_F(StampaGenerica, AnEmptyQueryStillPrintsTheHeadings)
{
    Richiesta r;
    r.query.sql = "SELECT * FROM VETTORI WHERE CODICE < 0";
    r.totali = {"Vettori|COUNT|R|80|?|E", "Saldi|SUM(SALDO)|R|100|M|E"};
    const auto pagine = stampaRichiesta(r);
    ASSERT_TRUE(pagine);
    ASSERT_EQ(pagine->pageCount(), 1);
    // With no rows the count prints 0 and the sum 0,00. The full list of texts shows that nothing
    // else prints beyond the headings and page number 1.
    EXPECT_EQ(pagine->pages[0].texts(),
              QStringList({"Ferramenta Bianchi - Via Roma 1", "17/05/2024 10:30:00", "Anagrafica Vettori",
                           "Rag.Sociale", "Indirizzo", "Saldo", "Vettori", "0", "Saldi", "0,00", "1"}));
}

TEST_F(StampaGenerica, LongListsGoOnOnNewPagesWithTheirHeadings)
{
    {
        db::Transaction tx(database->connection());
        // Adds 57 more carriers, codes 4 to 60, named with two digits ("VETTORE 04") and without a
        // balance.
        for (int i = 4; i <= 60; ++i)
            tx.execute("INSERT INTO VETTORI (CODICE, RAGIONESOCIALE) VALUES (:C, :R)",
                       {{"C", i}, {"R", QString("VETTORE %1").arg(i, 2, 10, QChar('0'))}});
        tx.commit();
    }
    Richiesta r;
    r.totali = {"Vettori|COUNT|R|80|?|E"};
    const auto pagine = stampaRichiesta(r);
    ASSERT_TRUE(pagine);
    // A4 inside the margins is 1047 pixels high. Page 1: title 66 and headers 20 leave 941 above the footer
    // (20): 47 rows. Page 2: 1007 - 20 for the headers: 49 rows would fit, 13 are left, then the totals.
    ASSERT_EQ(pagine->pageCount(), 2);
    const ReportPage& seconda = pagine->pages[1];
    EXPECT_TRUE(pagine->pages[0].findText("VETTORE 47"));
    EXPECT_FALSE(pagine->pages[0].findText("VETTORE 48"));
    EXPECT_FALSE(seconda.findText("Anagrafica Vettori"));
    // Page 2 repeats the column headers at its top but not the title band.
    expectAt(seconda, "Rag.Sociale", {5, 0});
    expectAt(seconda, "VETTORE 48", {5, 20});
    // Carriers 48 to 60 fill 13 rows from y 20. The count's caption follows at 280 and its value,
    // 60, at 300.
    expectAt(seconda, "60", {5, 20 + 13 * 20 + 20});
    EXPECT_EQ(seconda.texts().last(), "2");
}

TEST_F(StampaGenerica, FailsSilentlyAndLeavesNothingOpen)
{
    const struct
    {
        const char* caso;
        const char* sql;
        QStringList campi;
        QStringList totali;
        const char* tipo;
        bool archivioMancante;
    } cases[] = {
        {"a column the query lacks", "SELECT * FROM VETTORI", {"Sigla|NONESISTE|L|100"}, {}, "T", false},
        {"the same on sheets", "SELECT * FROM VETTORI", {"Sigla|NONESISTE|L|100"}, {}, "G", false},
        {"a width that is not a number", "SELECT * FROM VETTORI", {"Nome|RAGIONESOCIALE|L|cento"}, {}, "T", false},
        {"a field without width", "SELECT * FROM VETTORI", {"Nome|RAGIONESOCIALE|L"}, {}, "T", false},
        {"a total over a missing column", "SELECT * FROM VETTORI", {}, {"Tot|SUM(NONESISTE)|R|80|M|E"}, "T", false},
        {"an unknown expression", "SELECT * FROM VETTORI", {}, {"Tot|MEDIA(SALDO)|R|80|M|E"}, "T", false},
        {"a statement the database refuses", "SELECT * FROM NONESISTE", {}, {}, "T", false},
        {"no database", "SELECT * FROM VETTORI", {}, {}, "T", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        // Reset for every case, since the missing-database case changes the path.
        profilo = database->profile();
        if (c.archivioMancante)
            profilo.databasePath += ".manca";
        Richiesta r;
        r.query = PrintQuery{c.sql, {}, {}, false};
        r.campi = c.campi;
        r.totali = c.totali;
        r.tipo = c.tipo;
        // Every case must return no preview, show no message and leave no extra connection
        // attached.
        EXPECT_FALSE(stampaRichiesta(r));
        EXPECT_TRUE(Messaggi::mostrati().isEmpty());
        EXPECT_EQ(database->otherAttachments(), 0);
    }
    // And the next printout works from the empty design.
    profilo = database->profile();
    // A default request must print normally after all the failed ones.
    const auto pagine = stampaRichiesta(Richiesta());
    ASSERT_TRUE(pagine);
    EXPECT_TRUE(pagine->pages[0].findText("ROSSI TRASPORTI"));
}

TEST_F(StampaGenerica, EachPrintoutStartsFromTheEmptyDesign)
{
    Richiesta prima;
    prima.orizzontale = true;
    prima.titolo = "Movimenti magazzino\nCliente ROSSI";
    prima.titoloGrande = "ELENCO";
    prima.totali = {"Vettori|COUNT|R|80|?|E"};
    // The first printout sets landscape, two title lines, a big title and a total.
    ASSERT_TRUE(stampaRichiesta(prima));

    Richiesta seconda;
    seconda.query.sql = "SELECT * FROM VETTORI WHERE CODICE = 2";
    seconda.campi = {"Indirizzo|INDIRIZZO|L|250"};
    const auto pagine = stampaRichiesta(seconda);
    ASSERT_TRUE(pagine);
    const ReportPage& page = pagine->pages[0];
    EXPECT_FALSE(page.isLandscape());
    // The second printout shows none of those: it is portrait, has a single title line with the
    // headers at 66, and prints no totals.
    EXPECT_EQ(page.texts(), QStringList({"Ferramenta Bianchi - Via Roma 1", "17/05/2024 10:30:00", "Anagrafica Vettori",
                                         "Indirizzo", "CORSO ITALIA 8", "1"}));
    expectAt(page, "Indirizzo", {5, 66});
}

TEST_F(StampaGenerica, ReadsBackFromPdfAsTheCustomerSeesIt)
{
    const QString ditta = "Ferramenta Bianchi - Via Roma 1";
    const QString ora = "17/05/2024 10:30:00";
    // Text values with a comma, letters and a point. RDB$DATABASE has a single row, so each SELECT
    // gives one row.
    const QString importi = "SELECT CAST('12,5' AS VARCHAR(10)) AS VALORE FROM RDB$DATABASE "
                            "UNION ALL SELECT 'abc' FROM RDB$DATABASE UNION ALL SELECT '1234.5' FROM RDB$DATABASE";
    const struct
    {
        const char* caso;
        std::function<void(Richiesta&)> imposta; // what differs from the carriers' table
        QStringList righe;                       // patterns of the first page's lines, in this order
        QStringList assenti;                     // texts that must not print
    } cases[] = {
        {"a table with a count and a sum",
         [](Richiesta& r) {
             r.totali = {"Vettori|COUNT|R|80|?|E", "Saldi|SUM(SALDO)|R|100|M|E", "Stato|pronto|L|60"};
         },
         {"^ +" + ditta + "$", "^Anagrafica Vettori +" + ora + "$", R"(^ *Rag.Sociale +Indirizzo +Saldo$)",
          R"(^ *ROSSI TRASPORTI +VIA PO 3 +12,50$)", R"(^ *VERDI SRL +CORSO ITALIA 8 +1234,50$)",
          R"(^ *BIANCHI & C. +PIAZZA DUOMO 1 +0,00$)", R"(^ *Vettori +Saldi +Stato$)", R"(^ +3 +1247,00 +pronto$)",
          "^ +1$"},
         {}},
        {"the first field that does not fit ends the fields",
         [](Richiesta& r) {
             r.campi = {"Uno|RAGIONESOCIALE|L|300", "Due|INDIRIZZO|L|300", "Tre|NOTEBREVI|L|200",
                        "Quattro|CODICE|R|10"};
         },
         {R"(^ *Uno +Due$)", R"(^ *ROSSI TRASPORTI +VIA PO 3$)"},
         {"Tre", "Quattro", "CONSEGNE"}},
        {"amounts read as numbers, other texts unchanged",
         [&importi](Richiesta& r) {
             r.query = {importi, {}, {}, false};
             // With M, both "12,5" and "1234.5" print as amounts with two decimals and no
             // grouping, while "abc" prints as it stands.
             r.campi = {"Valore|VALORE|R|100|M"};
         },
         {R"(^ *Valore$)", R"(^ *12,50$)", R"(^ *abc$)", R"(^ *1234,50$)"},
         {"12,5 ", "1.234"}},
        {"detail sheets",
         [](Richiesta& r) {
             r.orizzontale = true;
             r.totali = {"Conteggio|COUNT|R|80|?|E"};
             r.campi = {"Rag.Sociale|RAGIONESOCIALE|L|400", "Indirizzo|INDIRIZZO|L|400", "Saldo|SALDO|R|300|M"};
             r.tipo = "G";
         },
         {R"(^ *Rag.Sociale +ROSSI TRASPORTI +Indirizzo +VIA PO 3$)", R"(^ *Saldo +12,50$)",
          R"(^ *Rag.Sociale +VERDI SRL +Indirizzo +CORSO ITALIA 8$)", R"(^ *Saldo +1234,50$)"},
         {"Conteggio"}},
        {"an empty query prints the headings",
         [](Richiesta& r) { r.query.sql = "SELECT * FROM VETTORI WHERE CODICE < 0"; },
         {"^ +" + ditta + "$", "^Anagrafica Vettori", R"(^ *Rag.Sociale +Indirizzo +Saldo$)", "^ +1$"},
         {"ROSSI"}},
        {"a title of two lines and a big title",
         [](Richiesta& r) {
             r.titoloGrande = "ELENCO VETTORI";
             r.titolo = "Movimenti magazzino\nCliente ROSSI";
         },
         {"^ +" + ditta + "$", "^Movimenti magazzino +" + ora + "$", "^Cliente ROSSI$", "^ +ELENCO VETTORI$",
          R"(^ *Rag.Sociale +Indirizzo +Saldo$)", "ROSSI TRASPORTI"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        Richiesta richiesta;
        // Each case starts from the default carriers' table and changes only what imposta sets.
        c.imposta(richiesta);
        const auto pagine = stampaRichiesta(richiesta);
        ASSERT_TRUE(pagine);
        QTemporaryDir cartella;
        // The pages go through the same renderer a saved PDF uses. The text lines read back from
        // page 1 are then matched against the regular expressions.
        ASSERT_TRUE(PageRenderer::writePdf(*pagine, cartella.filePath("stampa.pdf")));
        const PdfDocument pdf = PdfDocument::read(cartella.filePath("stampa.pdf"));
        ASSERT_EQ(pdf.pages.size(), 1);
        pdf.expectLines(1, c.righe);
        for (const QString& assente : c.assenti)
            EXPECT_FALSE(pdf.pages[0].contains(assente)) << assente.toStdString();
    }

    // A column the query lacks (the town's name is not in the carriers' table): no preview, so nothing to
    // print or save, and no message.
    Richiesta manca;
    manca.campi = {"Rag.Sociale|RAGIONESOCIALE|L|200", "Comune|COMUNE|L|100"};
    EXPECT_FALSE(stampaRichiesta(manca));
    // No preview window is left open either.
    EXPECT_TRUE(anteprimeAperte().isEmpty());
    EXPECT_TRUE(Messaggi::mostrati().isEmpty());
}

} // namespace
