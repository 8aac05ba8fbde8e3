/*
 * Drives the print confirmation through a handler installed on Modale, which receives the dialog
 * that conferma builds. The handler reads the filter and record labels, the title and both
 * tooltips, then clicks Procedi or Annulla and returns the dialog's result. conferma must return
 * true only after Procedi, and an empty title gives "Stampa anagrafica".
 */
#include "Modale.h"
#include "TfrmStampaAnagrafica.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(TfrmStampaAnagrafica, ShowsFilterAndCountAndOnlyProcediConfirms)
{
    struct Caso
    {
        bool filtrato;
        qint64 record;
        QString titolo;
        bool procedi;
        QString attesoFiltro;
        QString attesoRecord;
        QString attesoTitolo;
    };
    const Caso casi[] = {
        {true, 12, {}, true, "Archivio filtrato : SI", "Record interessati all'operazione di stampa : 12",
         "Stampa anagrafica"},
        {false, 0, "Stampa", false, "Archivio filtrato : NO", "Record interessati all'operazione di stampa : 0",
         "Stampa"},
    };
    for (const Caso& c : casi) {
        QString filtro, record, titolo, suggerimento;
        // The texts are captured by reference and compared only after conferma returns.
        Modale::impostaGestore([&](QDialog* d) {
            auto* f = qobject_cast<TfrmStampaAnagrafica*>(d);
            EXPECT_TRUE(f);
            filtro = f->lblFiltro()->text();
            record = f->lblRecord()->text();
            titolo = f->windowTitle();
            suggerimento = f->btnProcedi()->toolTip();
            EXPECT_EQ(f->btnAnnulla()->toolTip(), "Annulla la stampa");
            f->show();
            QTest::mouseClick(c.procedi ? f->btnProcedi() : f->btnAnnulla(), Qt::LeftButton);
            return f->result();
        });
        EXPECT_EQ(TfrmStampaAnagrafica::conferma(nullptr, c.filtrato, c.record, c.titolo), c.procedi);
        EXPECT_EQ(filtro, c.attesoFiltro);
        EXPECT_EQ(record, c.attesoRecord);
        EXPECT_EQ(titolo, c.attesoTitolo);
        EXPECT_EQ(suggerimento, "Procedi alla stampa dei record selezionati");
    }
    // An empty handler is set back so that later tests do not go through this one.
    Modale::impostaGestore({});
}

} // namespace
