#include "AreaPianta.h"
#include "AzioniDataset.h"
#include "DialoghiFile.h"
#include "ProvaArticoli.h"
#include "TRunTimePanel.h"
#include "TfrmMagazzini.h"

#include <QAbstractButton>
#include <QImage>
#include <QToolButton>

namespace {

// Two warehouses, the first with a plan and two shelves, one of them holding an article.
class MagazziniTest : public ProvaArticoli
{
protected:
    void allestisci() override
    {
        ProvaArticoli::allestisci();
        pianta = percorso("pianta.png");
        QImage immagine(40, 20, QImage::Format_RGB32);
        immagine.fill(Qt::lightGray);
        ASSERT_TRUE(immagine.save(pianta));
        esegui("INSERT INTO MAGAZZINI (CODICE, DESCRIZIONE, PERCORSOIMMAGINE) VALUES (1, 'CENTRALE', :P)",
               {{"P", pianta}});
        esegui("INSERT INTO MAGAZZINI (CODICE, DESCRIZIONE) VALUES (2, 'DEPOSITO')");
        esegui("INSERT INTO SCAFFALI (C_MAGAZZINO, CODICE, DESCRIZIONE, SINISTRA, ALTO, DESTRA, BASSO) "
               "VALUES (1, 1, 'A1', 10, 10, 30, 50)");
        esegui("INSERT INTO SCAFFALI (C_MAGAZZINO, CODICE, DESCRIZIONE, SINISTRA, ALTO, DESTRA, BASSO) "
               "VALUES (1, 2, 'B1', 50, 10, 70, 50)");
        // The generators stay ahead of the codes written here, as they would for rows made by the window.
        esegui("EXECUTE BLOCK AS DECLARE G BIGINT; BEGIN G = GEN_ID(GEN_MAGAZZINI, 2); G = GEN_ID(GEN_SCAFFALI, 2); END");
        articolo(1, "ANELLO", "C_MAGAZZINO = 1, C_SCAFFALE = 2");
    }
    void TearDown() override
    {
        DialoghiFile::registra(false);
        ProvaArticoli::TearDown();
    }
    TfrmMagazzini* apriMagazzini()
    {
        auto* w = ProvaFinestre::apri<TfrmMagazzini>("Magazzino +", "Magazzini");
        if (w) {
            w->resize(800, 600);
            QApplication::processEvents();
        }
        return w;
    }
    // Percent of the plan's size, fractions dropped, as the rectangle stands.
    static QRect atteso(const TfrmMagazzini* w, int sinistra, int alto, int destra, int basso)
    {
        const QSize a = w->areaPianta()->size();
        return {QPoint(sinistra * a.width() / 100, alto * a.height() / 100),
                QPoint(destra * a.width() / 100 - 1, basso * a.height() / 100 - 1)};
    }
    std::string bordi(int codice)
    {
        return leggi("SELECT CAST(SINISTRA AS INTEGER) || ',' || CAST(ALTO AS INTEGER) || ',' || CAST(DESTRA AS INTEGER) "
                     "|| ',' || CAST(BASSO AS INTEGER) FROM SCAFFALI "
                     "WHERE C_MAGAZZINO = 1 AND CODICE = :C",
                     {{"C", codice}})
            .toString()
            .toStdString();
    }
    QString pianta;
};

TEST_F(MagazziniTest, AShelfIsDrawnWithTheMouseWhileEditedAndKeptInPercentOfThePlan)
{
    comeMain([&] {
        TfrmMagazzini* w = apriMagazzini();
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->areaPianta()->pianta().haImmagine());
        clic(w->pulsantePagina(TfrmMagazzini::PaginaScaffali));
        ASSERT_EQ(w->pagina(), TfrmMagazzini::PaginaScaffali);
        TRunTimePanel* r = w->rettangolo();
        EXPECT_TRUE(r->isVisible());
        EXPECT_EQ(r->geometry(), atteso(w, 10, 10, 30, 50));
        EXPECT_FALSE(r->isEnabled()) << "not drawn while the shelf is only shown";

        // A new shelf is the central square; dragged, then widened by its right border, then saved.
        tasto(Qt::Key_F3, Qt::ShiftModifier);
        ASSERT_EQ(w->Scaffali->stato(), Dataset::Stato::Inserimento);
        EXPECT_EQ(r->geometry(), atteso(w, 40, 40, 60, 60));
        EXPECT_TRUE(r->isEnabled());
        scrivi("C1");
        const QSize a = w->areaPianta()->size();
        const QPoint centro = r->rect().center();
        QTest::mousePress(r, Qt::LeftButton, {}, centro);
        QTest::mouseMove(r, centro + QPoint(a.width() / 10, a.height() / 10));
        QTest::mouseRelease(r, Qt::LeftButton, {}, r->rect().center());
        EXPECT_EQ(campo(w, "SINISTRA")->text(), "50");
        EXPECT_EQ(campo(w, "ALTO")->text(), "50");
        const QPoint bordo(r->width() - 2, r->height() / 2);
        QTest::mousePress(r, Qt::LeftButton, {}, bordo);
        QTest::mouseMove(r, bordo + QPoint(a.width() / 10, 0));
        QTest::mouseRelease(r, Qt::LeftButton, {}, bordo + QPoint(a.width() / 10, 0));
        EXPECT_EQ(campo(w, "DESTRA")->text(), "80");
        schermata(w, "magazzini-scaffali.png");
        tasto(Qt::Key_F5, Qt::ShiftModifier);
        ASSERT_EQ(w->Scaffali->stato(), Dataset::Stato::Consultazione) << testiMessaggi().join('|').toStdString();
        EXPECT_EQ(leggi("SELECT CAST(SINISTRA AS INTEGER) || ',' || CAST(ALTO AS INTEGER) || ',' || CAST(DESTRA AS INTEGER) "
                     "|| ',' || CAST(BASSO AS INTEGER) FROM SCAFFALI "
                        "WHERE DESCRIZIONE = 'C1'")
                      .toString(),
                  "50,50,80,70");

        // Edited and dragged, then given up: the stored edges and the rectangle come back.
        ASSERT_TRUE(w->Scaffali->posiziona("DESCRIZIONE", "A1"));
        tasto(Qt::Key_F2, Qt::ShiftModifier);
        QTest::mousePress(r, Qt::LeftButton, {}, r->rect().center());
        QTest::mouseMove(r, r->rect().center() + QPoint(a.width() / 5, 0));
        QTest::mouseRelease(r, Qt::LeftButton, {}, r->rect().center());
        EXPECT_EQ(campo(w, "SINISTRA")->text(), "30");
        tasto(Qt::Key_F6, Qt::ShiftModifier);
        EXPECT_EQ(bordi(1), "10,10,30,50");
        EXPECT_EQ(r->geometry(), atteso(w, 10, 10, 30, 50));

        // The plan resized: the rectangle keeps its percentages.
        w->resize(600, 450);
        QApplication::processEvents();
        EXPECT_EQ(r->geometry(), atteso(w, 10, 10, 30, 50));

        // A shelf an article stands on cannot go; the real box's OK is answered.
        ASSERT_TRUE(w->Scaffali->posiziona("DESCRIZIONE", "B1"));
        tasto(Qt::Key_F4, Qt::ShiftModifier);
        box().accoda(Qt::Key_Return);
        box().accoda(Qt::Key_Return);
        tasto(Qt::Key_F5, Qt::ShiftModifier);
        EXPECT_EQ(box().testi().value(1),
                  "Questo record è utilizzato in altre tabelle e non può essere cancellato!!!");
        EXPECT_EQ(bordi(2), "50,10,70,50");
        tasto(Qt::Key_F6, Qt::ShiftModifier);

        // A left edge typed in moves the rectangle as it is typed.
        ASSERT_TRUE(w->Scaffali->posiziona("DESCRIZIONE", "A1"));
        tasto(Qt::Key_F2, Qt::ShiftModifier);
        svuota(campo(w, "SINISTRA"));
        scrivi("20");
        EXPECT_EQ(r->geometry().left(), 20 * w->areaPianta()->width() / 100);
        tasto(Qt::Key_F6, Qt::ShiftModifier);
    });
}

TEST_F(MagazziniTest, PagesFollowTheWarehousesAndThePictureIsChosenOnlyWhileEditing)
{
    avvia();
    DialoghiFile::registra(true);
    TfrmMagazzini* w = apriMagazzini();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->pulsanteImmagine()->isEnabled());

    // F2 on the shelves' page brings the warehouses forward; their page is not left while a warehouse is edited.
    clic(w->pulsantePagina(TfrmMagazzini::PaginaScaffali));
    tasto(Qt::Key_F2);
    ASSERT_EQ(w->Magazzini->stato(), Dataset::Stato::Modifica);
    EXPECT_EQ(w->pagina(), TfrmMagazzini::PaginaMagazzini);
    EXPECT_FALSE(w->cambiaPagina(TfrmMagazzini::PaginaScaffali));
    EXPECT_FALSE(w->azioniScaffali()->nuovo()->isEnabled()) << "no shelf while the warehouse is edited";
    ASSERT_TRUE(w->pulsanteImmagine()->isEnabled());

    // A picture chosen; then the dialog cancelled and the question answered Yes: no picture.
    const QString altra = percorso("altra.png");
    QImage(10, 10, QImage::Format_RGB32).save(altra);
    DialoghiFile::accodaFile(altra);
    clic(w->pulsanteImmagine());
    EXPECT_EQ(w->Magazzini->valore("PERCORSOIMMAGINE").toString(), QDir::toNativeSeparators(altra));
    EXPECT_EQ(DialoghiFile::richieste().last().titolo, "Selezionare il percorso della mappa");
    DialoghiFile::accodaFile(QString());
    Messaggi::accodaRisposta(Messaggi::Risposta::Si);
    clic(w->pulsanteImmagine());
    EXPECT_TRUE(w->Magazzini->valore("PERCORSOIMMAGINE").isNull());
    EXPECT_TRUE(testiMessaggi().contains("Annullo l'immagine selezionata?"));
    EXPECT_FALSE(w->areaPianta()->pianta().haImmagine());

    // A warehouse no article names goes with its shelves.
    tasto(Qt::Key_F6);
    esegui("INSERT INTO MAGAZZINI (CODICE, DESCRIZIONE) VALUES (9, 'VECCHIO')");
    esegui("INSERT INTO SCAFFALI (C_MAGAZZINO, CODICE, DESCRIZIONE) VALUES (9, 1, 'Z')");
    w->Magazzini->riapri();
    ASSERT_TRUE(w->Magazzini->posiziona("DESCRIZIONE", "VECCHIO"));
    Messaggi::accodaRisposta(Messaggi::Risposta::Ok);
    tasto(Qt::Key_F4);
    tasto(Qt::Key_F5);
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM SCAFFALI WHERE C_MAGAZZINO = 9").toInt(), 0);
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM MAGAZZINI WHERE CODICE = 9").toInt(), 0);
    tasto(Qt::Key_F2);

    // Closing is refused while the warehouse is edited.
    EXPECT_FALSE(chiudi(w));
    tasto(Qt::Key_F6);
    EXPECT_TRUE(w->cambiaPagina(TfrmMagazzini::PaginaScaffali));
    EXPECT_TRUE(chiudi(w));
}

} // namespace
