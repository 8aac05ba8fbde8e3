/*
 * Tests the article information window, opened from the "Magazzino +" menu over a small set of
 * seeded articles, sizes, a supplier and a category. The fixture seeds the rows, opens the window
 * through its menu action and reads its seven fields as one string joined by bars, so each
 * expected page reads in field order. The first test types into the bar code and description boxes
 * and checks which row each search picks. The second test covers a single open window, the photo,
 * and a fresh, empty window after closing.
 */
#include "ProvaArticoli.h"
#include "TfrmInfoArticoli.h"

#include <QLabel>
#include <QLineEdit>

namespace {

class InfoArticoliTest : public ProvaArticoli
{
protected:
    void allestisci() override
    {
        ProvaArticoli::allestisci();
        // The supplier and category go in first because ANELLO refers to codes 7 and 3; COLLANA
        // has neither, nor a size name or quantity, so its page shows empty fields and 0.
        esegui("INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE) VALUES (7, 'ORAFI RIUNITI')");
        esegui("INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (3, 'GIOIELLI')");
        // ANELLO has a code of its own (its labels') and two sizes with theirs.
        articolo(1, "ANELLO", "CODICEBARRE = '8001234567897', C_FORNITORE = 7, C_CATEGORIA = 3");
        misura(1, 11, "AN-S", "MISURA = 'PICCOLO', CODICEBARRE = '2000000000015', PREZZOPUBBLICO = 20, QUANTITA = 4");
        misura(1, 12, "AN-L", "MISURA = 'GRANDE', CODICEBARRE = '2000000000022', PREZZOPUBBLICO = 25, QUANTITA = 1");
        articolo(2, "COLLANA");
        misura(2, 21, "CO", "CODICEBARRE = '2000000000039', PREZZOPUBBLICO = 1234.5");
        avvia();
    }
    void TearDown() override
    {
        // Deletes any window still open so the next test starts without one.
        if (TfrmInfoArticoli* f = TfrmInfoArticoli::aperta())
            delete f;
        ProvaArticoli::TearDown();
    }
    TfrmInfoArticoli* apriInfo()
    {
        // The expectation fails if the action is missing or disabled, but the window found
        // afterwards is still returned.
        QAction* a = m->azione(QStringLiteral("Magazzino +"), QStringLiteral("Informazioni Articoli"));
        EXPECT_TRUE(a && a->isEnabled());
        if (a)
            a->trigger();
        return TfrmInfoArticoli::aperta();
    }
    static std::string pagina(TfrmInfoArticoli* f)
    {
        QStringList t;
        // Seven fields in fixed order, so a page with nothing read is six bars.
        for (const char* c : {"DESCRIZIONE", "MISURA", "CODICEBARRE", "CATEGORIA", "DES_FORNITORE", "PREZZOPUBBLICO",
                              "QUANTITA"})
            t << f->campo(QString::fromLatin1(c))->text();
        return t.join('|').toStdString();
    }
};

TEST_F(InfoArticoliTest, EachBoxFindsTheNearestRowAsItIsTypedAndThePageFollowsTheBoxLastUsed)
{
    TfrmInfoArticoli* f = apriInfo();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->size(), QSize(530, 366));
    EXPECT_TRUE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(pagina(f), "||||||") << "nothing is read before a search";

    const struct
    {
        bool codice;
        const char* testo;
        const char* atteso;
    } casi[] = {
        {true, "2000000000016", "ANELLO|GRANDE|2000000000022|GIOIELLI|ORAFI RIUNITI|25,00|1"},
        {true, "20000000000", "ANELLO|PICCOLO|2000000000015|GIOIELLI|ORAFI RIUNITI|20,00|4"},
        // The article's own code stands for each of its sizes whose code differs: the first by description.
        {true, "8", "ANELLO|GRANDE|8001234567897|GIOIELLI|ORAFI RIUNITI|25,00|1"},
        // Past every code: the last one.
        {true, "9", "ANELLO|PICCOLO|8001234567897|GIOIELLI|ORAFI RIUNITI|20,00|4"},
        {false, "ANELLO P", "ANELLO|PICCOLO|2000000000015|GIOIELLI|ORAFI RIUNITI|20,00|4"},
        {false, "B", "COLLANA||2000000000039|||1.234,50|0"},
        {false, "Z", "COLLANA||2000000000039|||1.234,50|0"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        QLineEdit* casella = c.codice ? f->ricercaCodiceBarre() : f->ricercaDescrizione();
        svuota(casella);
        // Typed in lower case to check that the box turns it to upper case.
        scrivi(QString::fromLatin1(c.testo).toLower());
        EXPECT_EQ(casella->text(), QString::fromLatin1(c.testo)) << "upper case as typed";
        // Prices follow the Italian format, so 1234.5 is shown as 1.234,50.
        EXPECT_EQ(pagina(f), c.atteso);
    }
    // The last bar code search and the last description search stay; the box given the focus shows its own.
    raggiungi(f->ricercaCodiceBarre());
    EXPECT_EQ(pagina(f), "ANELLO|PICCOLO|8001234567897|GIOIELLI|ORAFI RIUNITI|20,00|4");
    raggiungi(f->ricercaDescrizione());
    EXPECT_EQ(pagina(f), "COLLANA||2000000000039|||1.234,50|0");
    // Emptying the box clears the page again.
    svuota(f->ricercaDescrizione());
    EXPECT_EQ(pagina(f), "||||||");
}

TEST_F(InfoArticoliTest, OneWindowAtATimeANewOneAfterClosingAndThePictureFollowsTheRow)
{
    const QString foto = percorso("anello.png");
    QImage immagine(8, 8, QImage::Format_RGB32);
    immagine.fill(Qt::blue);
    ASSERT_TRUE(immagine.save(foto));
    // Stored relative to the program's folder, which may move with its archive.
    esegui("UPDATE ARTICOLI SET PERCORSOFOTO = 'anello.png' WHERE CODICE = 1");

    TfrmInfoArticoli* f = apriInfo();
    ASSERT_TRUE(f);
    EXPECT_EQ(apriInfo(), f) << "brought forward, not made again";
    raggiungi(f->ricercaCodiceBarre());
    // The codes starting with "2" come first, so this lands on an ANELLO size, which has the
    // photo.
    scrivi("2");
    EXPECT_FALSE(f->foto()->pixmap().isNull());
    svuota(f->ricercaCodiceBarre());
    // COLLANA has no photo, so the picture is empty.
    scrivi("2000000000039");
    EXPECT_TRUE(f->foto()->pixmap().isNull());

    QPointer<TfrmInfoArticoli> vecchia = f;
    f->close();
    // Flushes posted DeferredDelete events so a deletion queued by closing takes effect before the
    // QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(vecchia) << "freed when closed";
    TfrmInfoArticoli* nuova = apriInfo();
    ASSERT_TRUE(nuova);
    // The new window shows nothing from the searches made in the old one.
    EXPECT_EQ(pagina(nuova), "||||||");
}

} // namespace
