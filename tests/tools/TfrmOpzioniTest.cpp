#include "TfrmOpzioni.h"

#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "CampoLookup.h"
#include "CampoSN.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "DialoghiFile.h"
#include "Messaggi.h"
#include "Modale.h"
#include "ProgrammaDiProva.h"
#include "Sessione.h"
#include "TestDatabase.h"
#include "TfrmMaster.h"
#include "Transaction.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QString Completare = QStringLiteral("Per chiudere la finestra è necessario completare l'operazione in corso");
const QString AnnulloLogo = QStringLiteral("Annullo il logo associato?");

class Opzioni : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (TestDatabase::serverMode())
            GTEST_SKIP() << "windows are tested on the embedded database";
        Messaggi::registra(true);
        DialoghiFile::registra(true);
        Modale::impostaGestore([this](QDialog* d) {
            ++mostrate;
            auto* o = qobject_cast<TfrmOpzioni*>(d);
            EXPECT_TRUE(o);
            if (!o)
                return int(QDialog::Rejected);
            o->show();
            o->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(o));
            o->findChild<QWidget*>(QStringLiteral("RAGIONESOCIALE"))->setFocus();
            if (lavoro)
                lavoro(o);
            if (o->isVisible())
                o->close();
            return o->result();
        });
        programma = std::make_unique<ProgrammaDiProva>();
        m = programma->avvia();
        m->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m.get()));
    }
    void TearDown() override
    {
        Modale::impostaGestore({});
        DialoghiFile::registra(false);
        Messaggi::registra(false);
    }

    // Runs "Strumenti" › "Opzioni" with `cosa` done on the window while it is shown.
    void opzioni(std::function<void(TfrmOpzioni*)> cosa)
    {
        lavoro = std::move(cosa);
        m->azione("Strumenti", "Opzioni")->trigger();
        lavoro = {};
    }

    static void tasto(int k, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), mod);
    }
    // A click on the widget (at `dove`, else at its centre), delivered as the window system would.
    static void clic(QWidget* w, QPoint dove = {})
    {
        QWidget* finestra = w->window();
        QTest::mouseClick(finestra->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          w->mapTo(finestra, dove.isNull() ? w->rect().center() : dove));
    }
    void esegui(const QString& sql)
    {
        db::Transaction tx(m->sessione().connessione());
        tx.execute(sql);
        tx.commit();
    }
    db::Value leggi(const QString& colonna)
    {
        db::Transaction tx(m->sessione().connessione(), {.readOnly = true});
        return tx.selectOne(QStringLiteral("SELECT %1 FROM VALORIDEFAULT").arg(colonna))->value(0);
    }

    std::unique_ptr<ProgrammaDiProva> programma;
    std::unique_ptr<TfrmMaster> m;
    std::function<void(TfrmOpzioni*)> lavoro;
    int mostrate = 0;
};

TEST_F(Opzioni, SwitchingTheKeyHelpBarHidesOrShowsThePanelWhenTheWindowCloses)
{
    ASSERT_TRUE(m->pnlHelp()->isVisible());
    for (const bool acceso : {false, true}) {
        SCOPED_TRACE(acceso ? "on" : "off");
        opzioni([&](TfrmOpzioni* o) {
            tasto(Qt::Key_F2);
            ASSERT_EQ(o->ValoriDefault->stato(), Dataset::Stato::Modifica);
            auto* barra = o->findChild<CampoSN*>(QStringLiteral("BARRAAIUTO"));
            ASSERT_EQ(barra->text(), QStringLiteral("Barra aiuto tasti funzione"));
            clic(barra, {8, barra->height() / 2}); // on the box itself
            EXPECT_EQ(barra->isChecked(), acceso);
            tasto(Qt::Key_F5);
            EXPECT_EQ(o->ValoriDefault->stato(), Dataset::Stato::Consultazione);
            EXPECT_TRUE(m->pnlHelp()->isVisible() != acceso) << "only the closing applies the switch";
        });
        EXPECT_EQ(leggi("BARRAAIUTO").toString(), acceso ? "S" : "N");
        EXPECT_EQ(m->pnlHelp()->isVisible(), acceso);
    }
    EXPECT_EQ(mostrate, 2);
    EXPECT_TRUE(Messaggi::testiMostrati().isEmpty());
}

TEST_F(Opzioni, RefusedWhileAChildWindowIsOpenYetThePanelFollowsTheStoredSwitch)
{
    esegui("UPDATE VALORIDEFAULT SET BARRAAIUTO = 'N'");
    m->azione("Archivi", "Comuni")->trigger();
    ASSERT_EQ(m->finestreFiglie().size(), 1);
    opzioni({});
    EXPECT_EQ(mostrate, 0);
    EXPECT_EQ(Messaggi::testiMostrati(), QStringList{"Chiudere tutte le finestre attive"});
    EXPECT_FALSE(m->pnlHelp()->isVisible());
}

TEST_F(Opzioni, OnlyEditSaveAndCancelOnTheFourPagesAndNoClosingWhileEditing)
{
    opzioni([&](TfrmOpzioni* o) {
        EXPECT_EQ(o->windowTitle(), QStringLiteral("Opzioni programma"));
        QStringList pagine;
        for (int i = 0; i < o->pagine()->count(); ++i)
            pagine << o->pagine()->tabText(i);
        EXPECT_EQ(pagine, (QStringList{"Generali", "Clienti", "Fatturazione", "Magazzino"}));
        AzioniDataset* a = o->azioni();
        EXPECT_EQ(o->barraAggiornamento()->actions(), (QList<QAction*>{a->edita(), a->aggiorna(), a->cancella()}));

        // The row belongs to the database: F3 and F4 neither add nor remove it.
        tasto(Qt::Key_F3);
        tasto(Qt::Key_F4);
        EXPECT_EQ(o->ValoriDefault->stato(), Dataset::Stato::Consultazione);

        tasto(Qt::Key_F2);
        tasto(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("INDIRIZZO"));
        tasto(Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("RAGIONESOCIALE"));

        o->close();
        tasto(Qt::Key_Escape);
        EXPECT_TRUE(o->isVisible());
        EXPECT_EQ(Messaggi::testiMostrati(), (QStringList{Completare, Completare}));
        EXPECT_EQ(o->ValoriDefault->stato(), Dataset::Stato::Modifica);
        tasto(Qt::Key_F6);
        o->close();
        EXPECT_FALSE(o->isVisible());
    });
    EXPECT_EQ(mostrate, 1);
}

TEST_F(Opzioni, LookupsShowTheirColumnAndReadTheirListAgainBeforeDroppingDown)
{
    esegui("INSERT INTO VETTORI (CODICE, RAGIONESOCIALE) VALUES (1, 'TRASPORTI ROSSI')");
    esegui("INSERT INTO PORTI (CODICE, DESCRIZIONE) VALUES (1, 'FRANCO')");
    esegui("UPDATE VALORIDEFAULT SET C_VETTORE = 1");
    opzioni([&](TfrmOpzioni* o) {
        auto lookup = [o](const char* colonna) { return o->findChild<CampoLookup*>(QString::fromLatin1(colonna)); };
        EXPECT_EQ(lookup("C_VETTORE")->currentText(), QStringLiteral("TRASPORTI ROSSI"));
        // The database's own reasons for invoices, purchases and sales, each in its box.
        EXPECT_EQ(lookup("C_CAUSALE_FATTURA")->currentText(), QStringLiteral("SCARICO DA FATTURA"));
        EXPECT_EQ(lookup("C_CAUSALE_ACQUISTO")->currentText(), QStringLiteral("CARICO DA ACQUISTO"));
        EXPECT_EQ(lookup("C_CAUSALE_VENDITA")->currentText(), QStringLiteral("SCARICO DA VENDITA"));

        esegui("INSERT INTO PORTI (CODICE, DESCRIZIONE) VALUES (2, 'ASSEGNATO')");
        o->pagine()->setCurrentIndex(2);
        tasto(Qt::Key_F2);
        CampoLookup* porto = lookup("C_PORTO");
        ASSERT_EQ(porto->count(), 1);
        porto->showPopup();
        EXPECT_EQ(porto->count(), 2) << "a row added meanwhile is offered";
        EXPECT_GE(porto->view()->minimumWidth(), porto->width());
        porto->hidePopup();
        porto->setFocus();
        tasto(Qt::Key_Down);
        EXPECT_EQ(porto->currentText(), QStringLiteral("ASSEGNATO"));
        tasto(Qt::Key_F5);
    });
    EXPECT_EQ(leggi("C_PORTO").toInt(), 2);
}

// The logo button with a stored logo or none, while editing or not, and the dialog's outcome.
struct CasoLogo
{
    const char* nome;
    const char* logo; // nullptr: none
    bool modifica;
    const char* file; // chosen in the dialog; empty: cancelled
    std::optional<Messaggi::Risposta> risposta;
    int dialoghi;
    QStringList messaggi;
    const char* atteso; // nullptr: none; "*": the chosen file
};

TEST_F(Opzioni, TheLogoButtonChoosesAFileAndAsksBeforeDroppingALogo)
{
    const CasoLogo casi[] = {
        {"not editing", "/logo/ditta.bmp", false, "", {}, 0, {}, "/logo/ditta.bmp"},
        {"cancelled without a logo", nullptr, true, "", {}, 1, {}, nullptr},
        {"cancelled, logo kept",
         "/logo/ditta.bmp",
         true,
         "",
         Messaggi::Risposta::No,
         1,
         {AnnulloLogo},
         "/logo/ditta.bmp"},
        {"cancelled, logo dropped", "/logo/ditta.bmp", true, "", Messaggi::Risposta::Si, 1, {AnnulloLogo}, nullptr},
        {"file chosen", "/logo/ditta.bmp", true, "marchio.png", {}, 1, {}, "*"},
    };
    for (const CasoLogo& c : casi) {
        SCOPED_TRACE(c.nome);
        esegui(c.logo ? QStringLiteral("UPDATE VALORIDEFAULT SET PERCORSOLOGO = '%1'").arg(c.logo)
                      : QStringLiteral("UPDATE VALORIDEFAULT SET PERCORSOLOGO = NULL"));
        Messaggi::azzera();
        DialoghiFile::registra(true);
        const QString scelto = *c.file ? programma->percorso(QString::fromLatin1(c.file)) : QString();
        DialoghiFile::accodaFile(scelto);
        if (c.risposta)
            Messaggi::accodaRisposta(*c.risposta);
        opzioni([&](TfrmOpzioni* o) {
            if (c.modifica)
                tasto(Qt::Key_F2);
            EXPECT_EQ(o->pulsanteLogo()->isEnabled(), c.modifica);
            clic(o->pulsanteLogo());
            if (c.modifica)
                tasto(Qt::Key_F5);
        });
        ASSERT_EQ(DialoghiFile::richieste().size(), c.dialoghi);
        if (c.dialoghi) {
            EXPECT_EQ(DialoghiFile::richieste()[0].titolo, QStringLiteral("Selezionare file logo aziendale"));
            EXPECT_EQ(DialoghiFile::richieste()[0].cartella, m->sessione().cartellaProgramma());
        }
        EXPECT_EQ(Messaggi::testiMostrati(), c.messaggi);
        const db::Value logo = leggi("PERCORSOLOGO");
        if (!c.atteso)
            EXPECT_TRUE(logo.isNull()) << logo.toString().toStdString();
        else
            EXPECT_EQ(logo.toString(), *c.atteso == '*' ? scelto : QString::fromLatin1(c.atteso));
    }
}

} // namespace
