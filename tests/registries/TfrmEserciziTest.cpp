#include "TfrmEsercizi.h"

#include "CampoTesto.h"
#include "Dataset.h"
#include "GrigliaDati.h"
#include "ProvaArchivio.h"
#include "TfrmSelezioneAnno.h"

#include <QStatusBar>

namespace {

const QString Duplicato = QStringLiteral("Stai cercando di inserire un record già presente!!!");
const QString InUso = QStringLiteral("Questo record è utilizzato in altre tabelle e non può essere cancellato!!!");

class Esercizi : public ProvaArchivio
{
protected:
    // Years 2023 and 2024, working on 2024: the working year is not the list's first row.
    void apriEsercizi()
    {
        ASSERT_NO_FATAL_FAILURE(avvia({2023, 2024}, QStringLiteral("[GENERALI]\nANNO=2024\n")));
        ASSERT_EQ(m->sessione().annoCorrente(), 2024);
        f = apri<TfrmEsercizi>("Archivi", "Esercizi");
        ASSERT_TRUE(f);
        f->griglia()->setFocus();
    }
    CampoTesto* campo(const char* colonna) { return f->findChild<CampoTesto*>(QString::fromLatin1(colonna)); }
    QList<int> anniSelezionabili()
    {
        QList<int> anni;
        QAbstractItemModel* elenco = m->frmSelezioneAnno()->griglia()->model();
        for (int r = 0; r < elenco->rowCount(); ++r)
            anni << elenco->index(r, 0).data().toInt();
        return anni;
    }

    TfrmEsercizi* f = nullptr;
};

TEST_F(Esercizi, ANewYearIsSelectableAtOnceWhileTheWorkingYearStays)
{
    ASSERT_NO_FATAL_FAILURE(apriEsercizi());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Esercizi"));
    tasto(Qt::Key_F3);
    ASSERT_EQ(QApplication::focusWidget(), campo("ANNO")) << "the year is typed by the user";
    for (const char* contatore : {"INCREMENTALEDDT", "INCREMENTALEFATTURE", "INCREMENTALEPREVENTIVI"})
        EXPECT_EQ(campo(contatore)->text(), QStringLiteral("1")) << contatore;
    scrivi(campo("ANNO"), QStringLiteral("2025"));
    tasto(Qt::Key_F5);
    ASSERT_EQ(f->Esercizi->stato(), Dataset::Stato::Consultazione) << Messaggi::testiMostrati().join('|').toStdString();

    EXPECT_EQ(leggi("SELECT INCREMENTALEDDT + INCREMENTALEFATTURE + INCREMENTALEPREVENTIVI FROM ANNO WHERE ANNO = 2025")
                  .toInt(),
              3);
    EXPECT_EQ(anniSelezionabili(), (QList<int>{2023, 2024, 2025}));
    EXPECT_EQ(m->sessione().annoCorrente(), 2024);
    EXPECT_EQ(m->statoEsercizio()->text(), QStringLiteral("Esercizio : 2024"));
}

TEST_F(Esercizi, AYearAlreadyPresentStaysInInsertionWithItsMessage)
{
    ASSERT_NO_FATAL_FAILURE(apriEsercizi());
    tasto(Qt::Key_F3);
    scrivi(campo("ANNO"), QStringLiteral("2023"));
    tasto(Qt::Key_F5);
    EXPECT_EQ(Messaggi::testiMostrati(), QStringList{Duplicato});
    EXPECT_EQ(f->Esercizi->stato(), Dataset::Stato::Inserimento);
    EXPECT_EQ(campo("ANNO")->text(), QStringLiteral("2023")) << "the row can be corrected";
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM ANNO").toInt(), 2);
}

TEST_F(Esercizi, DeletingAYearWithMovementsAsksThreeLinesThenRefuses)
{
    ASSERT_NO_FATAL_FAILURE(apriEsercizi());
    esegui("INSERT INTO MOVIMENTI_MAG (ANNO, CODICE) VALUES (2023, 1)");
    ASSERT_EQ(f->Esercizi->valore("ANNO").toInt(), 2023);

    tasto(Qt::Key_F4);
    Messaggi::accodaRisposta(Messaggi::Risposta::Ok);
    tasto(Qt::Key_F5);
    const QStringList richiesta{QStringLiteral("Sei sicuro di voler cancellare la registrazione corrente?"),
                                QStringLiteral("VERRANNO CANCELLATE ANCHE TUTTE LE MOVIMENTAZIONI"),
                                QStringLiteral("RELATIVE ALL'ANNO DA ELIMINARE !!!!!!!!!!!!!!!!!!!!!!")};
    ASSERT_EQ(Messaggi::mostrati().size(), 2);
    EXPECT_EQ(Messaggi::mostrati()[0].tipo, Messaggi::Tipo::Conferma);
    EXPECT_EQ(Messaggi::mostrati()[0].testo, richiesta.join('\n'));
    EXPECT_EQ(Messaggi::mostrati()[1].testo, InUso);
    EXPECT_EQ(f->Esercizi->stato(), Dataset::Stato::Cancellazione);
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM ANNO WHERE ANNO = 2023").toInt(), 1);
    EXPECT_EQ(anniSelezionabili(), (QList<int>{2023, 2024}));
}

} // namespace
