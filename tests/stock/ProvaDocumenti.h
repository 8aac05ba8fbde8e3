#pragma once

#include "AzioniDataset.h"
#include "Dataset.h"
#include "FinestraDocumentoMagazzino.h"
#include "GrigliaDati.h"
#include "InserimentoRapidoRighe.h"
#include "Money.h"
#include "ProvaFinestre.h"
#include "SelezioneArticoli.h"

#include <QLineEdit>
#include <QTabWidget>

// An amount as the tests compare it: four decimals, decimal comma, "NULL" for none.
inline QString testoImporto(const db::Value& v)
{
    return v.isNull() ? QStringLiteral("NULL") : v.toMoney().toString(4, false);
}

// The tests of a stock document window (purchases, sales): its lines entered with the keys, as the clerk does.
template <typename Finestra> class ProvaDocumento : public ProvaFinestre
{
protected:
    void TearDown() override
    {
        SelezioneArticoli::impostaSostituto({});
        if (f && m) {
            f->azioniRighe()->eseguiAnnulla();
            f->azioni()->eseguiAnnulla();
        }
        ProvaFinestre::TearDown();
    }

    void apriDa(const QString& voce)
    {
        f = ProvaFinestre::apri<Finestra>(QStringLiteral("Magazzino +"), voce);
        ASSERT_TRUE(f);
    }
    // A new line of the current document, from its details page, with Shift+F3.
    void nuovaRiga()
    {
        if (f->pagine()->currentWidget() != f->paginaDettagli())
            clicPagina(f->pagine(), f->paginaDettagli());
        raggiungi(f->grigliaRighe());
        tasto(Qt::Key_F3, Qt::ShiftModifier);
        ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Inserimento);
        ASSERT_EQ(QApplication::focusWidget(), f->inserimentoRapido()->eCodBarre);
    }
    // The box of a line column, its text selected and replaced key by key.
    void digita(const QString& colonna, const QString& valore)
    {
        QWidget* c = campo(f, colonna, f->Righe);
        ASSERT_TRUE(c);
        raggiungi(c);
        qobject_cast<QLineEdit*>(c)->selectAll();
        if (valore.isEmpty())
            tasto(Qt::Key_Delete);
        else
            scrivi(valore);
    }
    // A line as the till makes it where the focus already is: Shift+F3, the code scanned with its Enter, the
    // quantity, then Enter through the `invii` boxes up to "Note", and Enter there saves it.
    void scansiona(const QString& codice, const QString& quantita, int invii)
    {
        tasto(Qt::Key_F3, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), f->inserimentoRapido()->eCodBarre);
        scrivi(codice);
        tasto(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), campo(f, "QUANTITA", f->Righe));
        scrivi(quantita);
        for (int i = 0; i < invii; ++i)
            tasto(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), campo(f, "NOTERIGHE", f->Righe));
        tasto(Qt::Key_Return);
        QTRY_COMPARE(f->Righe->stato(), Dataset::Stato::Consultazione);
    }
    [[nodiscard]] QString riga(const QString& colonna) const { return testoImporto(f->Righe->valore(colonna)); }
    [[nodiscard]] QString messaggi() const { return testiMessaggi().join('|'); }
    [[nodiscard]] int giacenza(int articolo, int misura)
    {
        return leggi("SELECT CAST(QUANTITA AS INTEGER) FROM ARTICOLI_DETT WHERE C_ARTICOLO = :A AND CODICE = :M",
                     {{"A", articolo}, {"M", misura}})
            .toInt();
    }

    Finestra* f = nullptr;
};
