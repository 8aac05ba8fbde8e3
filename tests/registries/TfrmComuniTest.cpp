#include "CampoTesto.h"
#include "ColoriStato.h"
#include "Dataset.h"
#include "GrigliaDati.h"
#include "Messaggi.h"
#include "ProgrammaDiProva.h"
#include "AreaFinestre.h"
#include "Sessione.h"
#include "TfrmComuni.h"
#include "TfrmMaster.h"
#include "Transaction.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Comuni : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (TestDatabase::serverMode())
            GTEST_SKIP() << "windows are tested on the embedded database";
        Messaggi::registra(true);
        programma = std::make_unique<ProgrammaDiProva>();
        m = programma->avvia();
        m->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m.get()));
        m->azione("Archivi", "Comuni")->trigger();
        f = qobject_cast<TfrmComuni*>(m->areaFinestre()->activeSubWindow()->widget());
        ASSERT_TRUE(f);
        f->griglia()->setFocus();
    }
    void TearDown() override { Messaggi::registra(false); }

    void tasto(int k, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        QWidget* dove = QApplication::focusWidget() ? QApplication::focusWidget() : f;
        QTest::keyClick(dove, Qt::Key(k), mod);
    }
    // Types text as a user would, accented letters included.
    static void scrivi(QWidget* w, const QString& testo)
    {
        for (QChar c : testo) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
        }
    }
    CampoTesto* campo(const char* colonna) { return f->findChild<CampoTesto*>(QString::fromLatin1(colonna)); }
    QColor colore(QWidget* w) { return w->palette().color(QPalette::Base); }
    int conta(const QString& sql)
    {
        db::Transaction tx(m->sessione().connessione(), {.readOnly = true});
        return tx.selectOne(sql)->value(0).toInt();
    }

    std::unique_ptr<ProgrammaDiProva> programma;
    std::unique_ptr<TfrmMaster> m;
    TfrmComuni* f = nullptr;
};

TEST_F(Comuni, InsertEditAndTwoStepDeleteWithColoursAndMessages)
{
    EXPECT_EQ(m->pnlHelp()->text(), FinestraDati::aiutoBreve());
    EXPECT_EQ(m->didascaliaAbout()->text(), QStringLiteral("Archivio Comuni"));

    // Typing while browsing does nothing.
    CampoTesto* comune = campo("DESCRIZIONE");
    scrivi(comune, QStringLiteral("x"));
    EXPECT_TRUE(comune->text().isEmpty());

    tasto(Qt::Key_F3);
    ASSERT_EQ(f->Comuni->stato(), Dataset::Stato::Inserimento);
    EXPECT_EQ(QApplication::focusWidget(), comune) << "insert focuses the first field";
    EXPECT_EQ(colore(comune), ColoriStato::perStato(Dataset::Stato::Inserimento));
    scrivi(comune, QStringLiteral("forlì"));
    EXPECT_EQ(comune->text(), QStringLiteral("FORLÌ")) << "upper case as typed";
    scrivi(campo("SIGLAPROVINCIA"), QStringLiteral("fc"));
    scrivi(campo("CAP"), QStringLiteral("47121"));

    EXPECT_FALSE(f->close()) << "closing is refused while inserting";
    EXPECT_EQ(Messaggi::testiMostrati(),
              QStringList{"Per chiudere la finestra è necessario completare l'operazione in corso"});
    EXPECT_EQ(f->Comuni->stato(), Dataset::Stato::Inserimento);

    tasto(Qt::Key_F5);
    ASSERT_EQ(f->Comuni->stato(), Dataset::Stato::Consultazione);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM COMUNI WHERE DESCRIZIONE = 'FORLÌ' AND CAP = '47121'"), 1);
    EXPECT_EQ(colore(comune), ColoriStato::sfondoNormale());

    tasto(Qt::Key_F2);
    ASSERT_EQ(f->Comuni->stato(), Dataset::Stato::Modifica);
    EXPECT_EQ(colore(comune), ColoriStato::perStato(Dataset::Stato::Modifica));
    comune->setFocus();
    comune->selectAll();
    scrivi(comune, QStringLiteral("cesena"));
    tasto(Qt::Key_F6);
    EXPECT_EQ(comune->text(), QStringLiteral("FORLÌ")) << "cancel restores the row";

    Messaggi::azzera();
    tasto(Qt::Key_F4);
    ASSERT_EQ(f->Comuni->stato(), Dataset::Stato::Cancellazione);
    EXPECT_EQ(colore(comune), ColoriStato::perStato(Dataset::Stato::Cancellazione));
    Messaggi::accodaRisposta(Messaggi::Risposta::Annulla);
    tasto(Qt::Key_F5);
    EXPECT_EQ(f->Comuni->stato(), Dataset::Stato::Cancellazione) << "Cancel leaves the mark";
    EXPECT_EQ(Messaggi::testiMostrati(), QStringList{"Sei sicuro di voler cancellare la registrazione corrente?"});
    tasto(Qt::Key_F6);
    EXPECT_EQ(f->Comuni->stato(), Dataset::Stato::Consultazione) << "F6 takes the mark away";
    tasto(Qt::Key_F4);
    Messaggi::accodaRisposta(Messaggi::Risposta::Ok);
    tasto(Qt::Key_F5);
    EXPECT_EQ(f->Comuni->stato(), Dataset::Stato::Consultazione);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM COMUNI"), 0);
}

TEST_F(Comuni, ATownInUseStaysWithItsMessage)
{
    {
        db::Transaction tx(m->sessione().connessione());
        tx.execute("INSERT INTO COMUNI (CODICE, DESCRIZIONE) VALUES (1, 'ROMA')");
        tx.execute("INSERT INTO CLIENTI (NOMINATIVO, C_COMUNE) VALUES ('ROSSI', 1)");
        tx.commit();
    }
    f->Comuni->riapri();
    tasto(Qt::Key_F4);
    Messaggi::accodaRisposta(Messaggi::Risposta::Ok);
    tasto(Qt::Key_F5);
    EXPECT_EQ(Messaggi::testiMostrati(),
              (QStringList{"Sei sicuro di voler cancellare la registrazione corrente?",
                           "Questo record è utilizzato in altre tabelle e non può essere cancellato!!!"}));
    EXPECT_EQ(f->Comuni->stato(), Dataset::Stato::Cancellazione) << "the deletion is abandoned, the row kept";
    EXPECT_EQ(conta("SELECT COUNT(*) FROM COMUNI"), 1);
}

} // namespace
