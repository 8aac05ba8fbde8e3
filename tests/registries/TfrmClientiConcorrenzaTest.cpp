#include "AreaFinestre.h"
#include "BoxDaTastiera.h"
#include "CampoTesto.h"
#include "ConflittoRiga.h"
#include "Dataset.h"
#include "GrigliaDati.h"
#include "ProgrammaDiProva.h"
#include "Sessione.h"
#include "TfrmClienti.h"
#include "TfrmMaster.h"
#include "Transaction.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The program with its customers window open, and another workstation: a second attachment to the same archive.
// Saves wait one second for a row the other workstation holds (ATTESA_BLOCCHI=1). Message boxes are really shown
// and answered with the keyboard.
class ClientiDaDuePostazioni : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (TestDatabase::serverMode())
            GTEST_SKIP() << "windows are tested on the embedded database";
        box = std::make_unique<BoxDaTastiera>();
        programma = std::make_unique<ProgrammaDiProva>(QList<int>{2004});
        programma->scriviIni(QStringLiteral("[GENERALI]\nANNO=2004\n\n[DATABASE]\nATTESA_BLOCCHI=1\n"));
        m = programma->avvia();
        m->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m.get()));
        altra.open(m->sessione().profilo());
        for (const char* sql :
             {"INSERT INTO CLIENTI (NOMINATIVO, INDIRIZZO, TELEFONO1) VALUES ('ROSSI MARIO', 'VIA ROMA 1', '06 111')",
              "INSERT INTO CLIENTI (NOMINATIVO, INDIRIZZO) VALUES ('BIANCHI LUCA', 'VIALE VENETO 3')"})
            esegui(QString::fromLatin1(sql));

        QAction* clienti = m->azione("Archivi", "Clienti");
        ASSERT_TRUE(clienti && clienti->isEnabled());
        clienti->trigger();
        QMdiSubWindow* sub = m->areaFinestre()->activeSubWindow();
        ASSERT_TRUE(sub);
        f = qobject_cast<TfrmClienti*>(sub->widget());
        ASSERT_TRUE(f);
        ASSERT_EQ(f->transazione().options().lockTimeoutSeconds, 1) << "the window's saves wait as Opzioni.INI says";
        ASSERT_TRUE(box->visti().isEmpty());
    }

    // What the other workstation does, saved at once.
    void esegui(const QString& sql)
    {
        db::Transaction tx(altra);
        tx.execute(sql);
        tx.commit();
    }
    db::Value inArchivio(const QString& sql)
    {
        db::Transaction tx(altra, {.readOnly = true});
        const auto r = tx.selectOne(sql);
        return r ? r->value(0) : db::Value();
    }
    // F2 on the customer, and a new address typed in the details.
    void modificaIndirizzo(const QString& nominativo, const QString& indirizzo)
    {
        ASSERT_TRUE(f->Clienti->posiziona("NOMINATIVO", nominativo));
        f->pagine()->setCurrentWidget(f->paginaElenco());
        ASSERT_NO_FATAL_FAILURE(clic(f->griglia()));
        tasto(Qt::Key_F2);
        ASSERT_EQ(f->Clienti->stato(), Dataset::Stato::Modifica);
        CampoTesto* c = campo("INDIRIZZO");
        c->setFocus();
        QTest::keyClick(c, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c, Qt::Key_Delete);
        QTest::keyClicks(c, indirizzo);
    }
    // The clerk clicks into the window again after a message box.
    void clic(QWidget* w)
    {
        m->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m.get()));
        w->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w);
    }
    static void tasto(int k)
    {
        QWidget* fuoco = QApplication::focusWidget();
        ASSERT_TRUE(fuoco) << "no widget has the focus";
        QTest::keyClick(fuoco, Qt::Key(k));
    }
    CampoTesto* campo(const char* colonna) const { return f->findChild<CampoTesto*>(QString::fromLatin1(colonna)); }
    QStringList elenco(int colonna) const
    {
        QStringList out;
        for (int r = 0; r < f->griglia()->model()->rowCount(); ++r)
            out << f->griglia()->model()->index(r, colonna).data().toString();
        return out;
    }
    // The one box shown since `dal`: a warning with OK and that text.
    void unAvviso(qsizetype dal, ConflittoRiga::Tipo tipo) const
    {
        ASSERT_EQ(box->visti().size(), dal + 1) << box->testi().join('\n').toStdString();
        const BoxDaTastiera::Visto& v = box->visti().at(dal);
        EXPECT_EQ(v.testo, ConflittoRiga::testo(tipo));
        EXPECT_EQ(v.icona, QMessageBox::Warning);
        EXPECT_EQ(v.pulsanti, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(box->inAttesa(), 0) << "answered";
    }

    std::unique_ptr<BoxDaTastiera> box;
    std::unique_ptr<ProgrammaDiProva> programma;
    std::unique_ptr<TfrmMaster> m;
    db::Connection altra;
    TfrmClienti* f = nullptr;
};

// The reported case: both change Rossi; the other workstation saves address and phone first.
TEST_F(ClientiDaDuePostazioni, ASecondSaveOfTheSameFieldShowsTheOtherWorkstationsRowAndOverwritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(modificaIndirizzo("ROSSI MARIO", "VIA NUOVA 7"));
    esegui("UPDATE CLIENTI SET INDIRIZZO = 'VIA DI B 2', TELEFONO1 = '06 222' WHERE NOMINATIVO = 'ROSSI MARIO'");
    box->accoda(Qt::Key_Return);
    tasto(Qt::Key_F5);
    ASSERT_NO_FATAL_FAILURE(unAvviso(0, ConflittoRiga::Tipo::Modificata));

    EXPECT_EQ(
        inArchivio("SELECT INDIRIZZO || ' ' || TELEFONO1 FROM CLIENTI WHERE NOMINATIVO = 'ROSSI MARIO'").toString(),
        QStringLiteral("VIA DI B 2 06 222"));
    EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione) << "back to browsing, nothing pending";
    EXPECT_EQ(campo("INDIRIZZO")->text(), QStringLiteral("VIA DI B 2"));
    EXPECT_EQ(campo("TELEFONO1")->text(), QStringLiteral("06 222"));
    EXPECT_TRUE(elenco(1).contains(QStringLiteral("VIA DI B 2"))) << elenco(1).join('|').toStdString();

    // Now that the clerk has seen the other workstation's row, the address is changed again and saved.
    ASSERT_NO_FATAL_FAILURE(modificaIndirizzo("ROSSI MARIO", "VIA NUOVA 7"));
    tasto(Qt::Key_F5);
    EXPECT_EQ(box->visti().size(), 1) << box->testi().join('\n').toStdString();
    EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione);
    EXPECT_EQ(
        inArchivio("SELECT INDIRIZZO || ' ' || TELEFONO1 FROM CLIENTI WHERE NOMINATIVO = 'ROSSI MARIO'").toString(),
        QStringLiteral("VIA NUOVA 7 06 222"));
}

TEST_F(ClientiDaDuePostazioni, ACustomerDeletedElsewhereIsNotSavedButLeavesTheList)
{
    esegui("INSERT INTO CLIENTI (NOMINATIVO) VALUES ('VERDI GIUSEPPE')");
    f->Clienti->riapri();
    ASSERT_EQ(elenco(0), (QStringList{"BIANCHI LUCA", "ROSSI MARIO", "VERDI GIUSEPPE"}));

    ASSERT_NO_FATAL_FAILURE(modificaIndirizzo("BIANCHI LUCA", "VIA NUOVA 7"));
    esegui("DELETE FROM CLIENTI WHERE NOMINATIVO = 'BIANCHI LUCA'");
    tasto(Qt::Key_F5);
    ASSERT_NO_FATAL_FAILURE(unAvviso(0, ConflittoRiga::Tipo::Cancellata));
    EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione);
    EXPECT_EQ(elenco(0), (QStringList{"ROSSI MARIO", "VERDI GIUSEPPE"}));
    EXPECT_EQ(inArchivio("SELECT COUNT(*) FROM CLIENTI").toInt(), 2) << "the address was not saved anywhere";
}

// The other workstation is in the middle of saving Rossi (its transaction still open) past the wait.
TEST_F(ClientiDaDuePostazioni, ARowHeldElsewhereKeepsTheEditPendingAndF5AgainSavesIt)
{
    db::Transaction tiene(altra);
    tiene.execute("UPDATE CLIENTI SET TELEFONO1 = '06 222' WHERE NOMINATIVO = 'ROSSI MARIO'");
    ASSERT_NO_FATAL_FAILURE(modificaIndirizzo("ROSSI MARIO", "VIA NUOVA 7"));
    tasto(Qt::Key_F5);
    ASSERT_NO_FATAL_FAILURE(unAvviso(0, ConflittoRiga::Tipo::Bloccata));
    EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Modifica) << "still pending";
    EXPECT_EQ(campo("INDIRIZZO")->text(), QStringLiteral("VIA NUOVA 7")) << "what was typed stays";

    tiene.commit();
    ASSERT_NO_FATAL_FAILURE(clic(campo("INDIRIZZO")));
    tasto(Qt::Key_F5);
    EXPECT_EQ(box->visti().size(), 1) << box->testi().join('\n').toStdString();
    EXPECT_EQ(f->Clienti->stato(), Dataset::Stato::Consultazione);
    EXPECT_EQ(
        inArchivio("SELECT INDIRIZZO || ' ' || TELEFONO1 FROM CLIENTI WHERE NOMINATIVO = 'ROSSI MARIO'").toString(),
        QStringLiteral("VIA NUOVA 7 06 222"));
    EXPECT_EQ(campo("TELEFONO1")->text(), QStringLiteral("06 222")) << "the other workstation's phone shows";
}

} // namespace
