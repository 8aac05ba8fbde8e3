#pragma once

#include "AzioniDataset.h"
#include "GrigliaDati.h"
#include "ProvaFinestre.h"
#include "TfrmArticoli.h"

#include <QTabWidget>

// The program on a fresh archive with the years 2003 and 2004, working on 2004, and the articles window at hand.
class ProvaArticoli : public ProvaFinestre
{
protected:
    void allestisci() override { prepara({2003, 2004}, QStringLiteral("[GENERALI]\nANNO=2004\n")); }
    void TearDown() override
    {
        if (f && m) {
            f->azioniInferiori()->eseguiAnnulla();
            f->azioni()->eseguiAnnulla();
        }
        if (m)
            m->sessione().ArticoliModificati = false;
        ProvaFinestre::TearDown();
    }

    void apri()
    {
        f = ProvaFinestre::apri<TfrmArticoli>("Magazzino +", "Articoli");
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->parentWidget()->isMaximized());
    }

    // An article written straight into the archive; the generator stays ahead of its code, as it would for articles
    // made by the window.
    void articolo(int codice, const QString& descrizione, const QString& altro = {})
    {
        esegui(QStringLiteral("INSERT INTO ARTICOLI (CODICE, DESCRIZIONE) VALUES (:C, :D)"),
               {{"C", codice}, {"D", descrizione}});
        esegui(QStringLiteral("EXECUTE BLOCK AS DECLARE G BIGINT; BEGIN G = GEN_ID(GEN_ARTICOLI, 1); END"));
        if (!altro.isEmpty())
            esegui(QStringLiteral("UPDATE ARTICOLI SET %1 WHERE CODICE = :C").arg(altro), {{"C", codice}});
    }
    // A size written straight into the archive, likewise.
    void misura(int articolo, int codice, const QString& sigla, const QString& altro = {})
    {
        esegui(QStringLiteral("INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, SIGLA) VALUES (:A, :C, :S)"),
               {{"A", articolo}, {"C", codice}, {"S", sigla}});
        esegui(QStringLiteral("EXECUTE BLOCK AS DECLARE G BIGINT; BEGIN G = GEN_ID(GEN_ARTICOLI_DETT, 1); END"));
        if (!altro.isEmpty())
            esegui(QStringLiteral("UPDATE ARTICOLI_DETT SET %1 WHERE C_ARTICOLO = :A AND CODICE = :C").arg(altro),
                   {{"A", articolo}, {"C", codice}});
    }
    void opzioni(const QString& assegnazioni)
    {
        esegui(QStringLiteral("UPDATE VALORIDEFAULT SET %1").arg(assegnazioni));
    }
    void modoSemplice() { opzioni(QStringLiteral("ARTICOLI_MISURE = 'N'")); }

    // The field reached, its text selected without a key (so the only keys it gets are those of the text), and the
    // text typed key by key.
    static void digita(QWidget* campo, const QString& testo)
    {
        raggiungi(campo);
        if (auto* edit = qobject_cast<QLineEdit*>(campo))
            edit->selectAll();
        scrivi(testo);
    }
    // Back on the list, clicked on its current row.
    void alElenco()
    {
        if (f->pagine()->currentWidget() != f->paginaElenco())
            clicPagina(f->pagine(), f->paginaElenco());
        clicElenco(f->griglia());
    }
    [[nodiscard]] QString messaggi() const { return testiMessaggi().join('|'); }

    TfrmArticoli* f = nullptr;
};
