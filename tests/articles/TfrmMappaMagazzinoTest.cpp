/*
 * Checks the warehouse map window against a small seeded archive. The fixture writes a plan
 * picture, shelves placed in percent of the plan, and articles standing on some of them. `mappa`
 * opens a TfrmMappaMagazzino on the rows of a query, runs a callback inside its modal loop, and
 * hands back the chosen warehouse and shelf codes. `premi` turns percent coordinates into a mouse
 * press on the plan, so the cases use the same units as the shelves. One test reads a choice made
 * by code, one reads what is drawn and printed, and one drives the map from the articles window's
 * two map buttons.
 */
#include "AreaPianta.h"
#include "AzioniDataset.h"
#include "PageRenderer.h"
#include "PdfReader.h"
#include "CampoLookup.h"
#include "PreviewHelpers.h"
#include "ProvaArticoli.h"
#include "TfrmMappaMagazzino.h"

#include <QComboBox>
#include <QDate>
#include <QTemporaryDir>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// Two warehouses with plans; CENTRALE has two shelves with one name; the articles stand on some of them.
class MappaMagazzinoTest : public ProvaArticoli
{
protected:
    void allestisci() override
    {
        ProvaArticoli::allestisci();
        // The plan is a real 40x20 grey PNG so the window has an image to load; the save is
        // asserted because every later check of the picture rests on it.
        const QString pianta = percorso("pianta.png");
        QImage immagine(40, 20, QImage::Format_RGB32);
        immagine.fill(Qt::lightGray);
        ASSERT_TRUE(immagine.save(pianta));
        // The plan stored relative to the program's folder.
        esegui("INSERT INTO MAGAZZINI (CODICE, DESCRIZIONE, PERCORSOIMMAGINE) VALUES (1, 'CENTRALE', 'pianta.png')");
        esegui("INSERT INTO MAGAZZINI (CODICE, DESCRIZIONE) VALUES (2, 'DEPOSITO')");
        // Each entry is warehouse, code, name, then left, top, right and bottom in percent of the
        // plan; shelves 1 and 2 share the name A, so only the code tells them apart, and
        // DEPOSITO's single shelf sits in a warehouse with no picture.
        const char* scaffali[] = {"1, 1, 'A', 0, 0, 20, 20", "1, 2, 'A', 50, 50, 70, 70", "1, 3, 'B', 80, 0, 100, 20",
                                  "2, 1, 'D1', 10, 10, 40, 40"};
        for (const char* s : scaffali)
            esegui(QStringLiteral("INSERT INTO SCAFFALI (C_MAGAZZINO, CODICE, DESCRIZIONE, SINISTRA, ALTO, DESTRA, "
                                  "BASSO) VALUES (%1)")
                       .arg(QString::fromLatin1(s)));
        // The generators are pushed on by 2 and 3, the warehouses and CENTRALE's shelves written
        // here by hand, so codes handed out later do not meet these rows.
        esegui("EXECUTE BLOCK AS DECLARE G BIGINT; BEGIN G = GEN_ID(GEN_MAGAZZINI, 2); G = GEN_ID(GEN_SCAFFALI, 3); END");
        // ANELLO stands on CENTRALE's second shelf, BRACCIALE on DEPOSITO's shelf, and COLLANA has
        // no place, which lets the articles case start from an empty warehouse and shelf.
        articolo(1, "ANELLO", "C_MAGAZZINO = 1, C_SCAFFALE = 2");
        articolo(2, "BRACCIALE", "C_MAGAZZINO = 2, C_SCAFFALE = 1");
        articolo(3, "COLLANA");
        avvia();
    }
    // The map of `sql`'s rows, worked by `lavoro` inside its own modal loop.
    std::pair<int, int> mappa(const QString& sql, const std::function<void(TfrmMappaMagazzino*)>& lavoro)
    {
        // The window lives on this stack frame with the fixture's `m` as its argument, so each
        // call starts from a fresh map and its chosen codes are read after the modal loop has
        // returned.
        TfrmMappaMagazzino m(this->m);
        IstruzioneDati righe;
        righe.sql = sql;
        // conFinestra counts the windows of this type it saw; exactly one means MostraMappa opened
        // its own loop once and `lavoro` ran inside it before it closed.
        EXPECT_EQ(conFinestra<TfrmMappaMagazzino>([&] { EXPECT_TRUE(m.MostraMappa(righe)); }, lavoro), 1);
        EXPECT_EQ(m.magazzini()->count(), 0) << "emptied after";
        // The pair stays {0, 0} when the map is closed without a choice, as the Escape cases
        // expect.
        return {m.MagazzinoScelto, m.ScaffaleScelto};
    }
    static QStringList voci(const QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    // A press on the plan at a point given in percent of its size.
    static void premi(TfrmMappaMagazzino* w, int x, int y)
    {
        AreaPianta* a = w->areaPianta();
        // Percent becomes pixels by integer division on the area's current size: on an area 500
        // pixels wide, 60 gives 300.
        QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(x * a->width() / 100, y * a->height() / 100));
    }
    // Every shelf of every warehouse, with the shelf code renamed C_SCAFFALE, the column name the
    // other queries here also give the map.
    static const inline QString TuttiGliScaffali =
        QStringLiteral("SELECT C_MAGAZZINO,CODICE AS C_SCAFFALE FROM SCAFFALI ORDER BY C_MAGAZZINO, CODICE");
};

TEST_F(MappaMagazzinoTest, APressOnAShelfChoosesItByItsCodeAndAnythingElseChoosesNothing)
{
    const struct
    {
        const char* nome;
        std::function<void(TfrmMappaMagazzino*)> lavoro;
        std::pair<int, int> scelta;
    } casi[] = {
        {"the second of two shelves named A", [](TfrmMappaMagazzino* w) { premi(w, 60, 60); }, {1, 2}},
        {"the first one", [](TfrmMappaMagazzino* w) { premi(w, 10, 10); }, {1, 1}},
        {"another warehouse's shelf",
         [](TfrmMappaMagazzino* w) {
             // Index 1 is DEPOSITO; its shelf D1 spans 10..40, so a press at 20,20 picks {2, 1}
             // even though the plan shows no image.
             w->magazzini()->setCurrentIndex(1);
             EXPECT_FALSE(w->areaPianta()->pianta().haImmagine()) << "no picture: an empty plan";
             premi(w, 20, 20);
         },
         {2, 1}},
        {"a press beside every shelf", [](TfrmMappaMagazzino* w) {
             // 40,90 lies outside all three CENTRALE shelves, so the window stays open and Escape
             // is needed to leave it with nothing chosen.
             premi(w, 40, 90);
             EXPECT_TRUE(w->isVisible());
             tasto(Qt::Key_Escape);
         },
         {0, 0}},
        {"Escape", [](TfrmMappaMagazzino*) { tasto(Qt::Key_Escape); }, {0, 0}},
    };
    // Each case opens a new map, and every one must start maximized with both warehouses listed,
    // since the query names shelves of both.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(mappa(TuttiGliScaffali,
                        [&c](TfrmMappaMagazzino* w) {
                            EXPECT_TRUE(w->isMaximized());
                            EXPECT_EQ(voci(w->magazzini()), (QStringList{"CENTRALE", "DEPOSITO"}));
                            c.lavoro(w);
                        }),
                  c.scelta);
    }
}

TEST_F(MappaMagazzinoTest, OnlyTheShelvesTheRowsNameAreDrawnAndThePrintoutShowsThePlan)
{
    // Four rows: shelf 3 of CENTRALE, a shelf code 99 that CENTRALE lacks, a NULL warehouse and a
    // warehouse 7 that does not exist; only the first reaches the combo and the plan.
    mappa(QStringLiteral("SELECT 1 AS C_MAGAZZINO, 3 AS C_SCAFFALE FROM RDB$DATABASE UNION ALL "
                         "SELECT 1, 99 FROM RDB$DATABASE UNION ALL SELECT NULL, 1 FROM RDB$DATABASE "
                         "UNION ALL SELECT 7, 1 FROM RDB$DATABASE"),
          [](TfrmMappaMagazzino* w) {
              EXPECT_EQ(voci(w->magazzini()), QStringList{"CENTRALE"}) << "unknown and empty warehouses left out";
              EXPECT_TRUE(w->areaPianta()->pianta().haImmagine()) << "a relative path read in the program's folder";
              ASSERT_EQ(w->areaPianta()->pianta().scaffali().size(), 1) << "an unknown shelf is skipped";
              EXPECT_EQ(w->areaPianta()->pianta().scaffali()[0].descrizione, "B");
              // pagineStampate captures the pages the print call produces; the lambda returns true
              // after calling stampa.
              const auto pagine = pagineStampate([w] {
                  w->stampa();
                  return true;
              });
              ASSERT_TRUE(pagine);
              ASSERT_EQ(pagine->pageCount(), 1);
              QStringList testi;
              int immagini = 0;
              // Text items are collected for the title and warehouse checks, and the single image
              // item, the plan, must be no wider than 277.1 page units.
              for (const PageItem& i : pagine->pages[0].items) {
                  if (i.kind == PageItem::Kind::Text)
                      testi << i.text;
                  if (i.kind == PageItem::Kind::Image) {
                      ++immagini;
                      EXPECT_LE(i.rect.width(), 277.1) << "fitted to the page's width";
                  }
              }
              EXPECT_TRUE(testi.contains("Stampa mappa magazzino"));
              EXPECT_TRUE(testi.contains("CENTRALE"));
              EXPECT_EQ(immagini, 1);
              // As the user reads it on paper: title, warehouse, date, and the whole plan on the page.
              QTemporaryDir cartella;
              const QString pdf = cartella.filePath("mappa.pdf");
              // The captured pages are written to a real PDF and read back, so the title, the
              // warehouse name, today's date as dd/MM/yyyy and one picture no wider than 277.5 mm
              // are checked as a reader sees them.
              ASSERT_TRUE(PageRenderer::writePdf(*pagine, pdf));
              const PdfDocument letto = PdfDocument::read(pdf);
              ASSERT_TRUE(letto.ok);
              EXPECT_TRUE(letto.pages.value(0).contains("Stampa mappa magazzino"));
              EXPECT_TRUE(letto.pages.value(0).contains("CENTRALE"));
              EXPECT_TRUE(letto.pages.value(0).contains(QDate::currentDate().toString("dd/MM/yyyy")));
              ASSERT_EQ(letto.pictures.size(), 1);
              EXPECT_LE(letto.pictures[0].widthMm, 277.5);
              // Screenshots of the printout and of the map are saved only when requested.
              if (schermateRichieste()) {
                  PageRenderer::toImage(pagine->pages[0], 60).save(fileSchermata("mappa-stampa.png"));
                  schermata(w, "mappa-magazzino.png");
              }
              // Back from the preview, as the window system makes the map active again.
              w->activateWindow();
              ASSERT_TRUE(QTest::qWaitForWindowActive(w));
              tasto(Qt::Key_Escape);
          });
}

TEST_F(MappaMagazzinoTest, FromTheArticlesTheMapShowsTheListedArticlesAndPicksTheEditedArticlesShelf)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    // A pick fills the warehouse and the shelf, and both drop-downs show them.
    ASSERT_TRUE(f->Articoli->posiziona("DESCRIZIONE", "COLLANA"));
    // The shelf-map button stays disabled while the article is only browsed and becomes usable
    // once F2 starts the edit.
    EXPECT_FALSE(f->btnMappaScaffale()->isEnabled());
    tasto(Qt::Key_F2);
    ASSERT_TRUE(f->btnMappaScaffale()->isEnabled());
    // A press at 60,60 picks CENTRALE's second shelf, so the article gets warehouse 1 and shelf 2,
    // and both lookups must then show CENTRALE and A.
    conFinestra<TfrmMappaMagazzino>([&] { clic(f->btnMappaScaffale()); }, [](TfrmMappaMagazzino* w) {
        premi(w, 60, 60);
    });
    riattiva();
    EXPECT_EQ(f->Articoli->valore("C_MAGAZZINO").toInt(), 1);
    EXPECT_EQ(f->Articoli->valore("C_SCAFFALE").toInt(), 2);
    EXPECT_EQ(f->lookup("C_MAGAZZINO")->currentText(), "CENTRALE");
    EXPECT_EQ(f->lookup("C_SCAFFALE")->currentText(), "A");
    // No choice leaves them.
    conFinestra<TfrmMappaMagazzino>([&] { clic(f->btnMappaScaffale()); },
                                    [](TfrmMappaMagazzino*) { tasto(Qt::Key_Escape); });
    riattiva();
    EXPECT_EQ(f->Articoli->valore("C_SCAFFALE").toInt(), 2);
    // F6 ends the edit begun with F2 before the list is filtered.
    tasto(Qt::Key_F6);

    // "Tutti" on a filtered list offers only its warehouses; "Singolo" only the current article's.
    f->Articoli->ripristinaCriteri(QStringLiteral("{\"DESCRIZIONE\":\"ANELLO\"}"));
    conFinestra<TfrmMappaMagazzino>([&] { clic(f->btnMappaMagazzino()); }, [](TfrmMappaMagazzino* w) {
        EXPECT_EQ(voci(w->magazzini()), QStringList{"CENTRALE"});
        EXPECT_EQ(w->areaPianta()->pianta().scaffali().size(), 1);
        tasto(Qt::Key_Escape);
    });
    f->Articoli->togliRicerca();
    ASSERT_TRUE(f->Articoli->posiziona("DESCRIZIONE", "BRACCIALE"));
    // The first action of the button's menu is the one that maps the current article alone.
    QAction* singolo = f->btnMappaMagazzino()->menu()->actions().value(0);
    ASSERT_TRUE(singolo);
    // BRACCIALE stands in DEPOSITO, so only that warehouse is offered.
    conFinestra<TfrmMappaMagazzino>([&] { singolo->trigger(); }, [](TfrmMappaMagazzino* w) {
        EXPECT_EQ(voci(w->magazzini()), QStringList{"DEPOSITO"});
        tasto(Qt::Key_Escape);
    });
}

} // namespace
