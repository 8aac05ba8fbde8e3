/*
 * Builds the charges and discounts window on SPESESCONTI: a description, a Spesa/Sconto choice,
 * notes, a Percentuale/Valore choice with its two amount fields beside it, then the list grid. The
 * defaults set below match the first button of each choice, so a new record starts as a charge by
 * percentage with both amounts at zero.
 */
#include "TfrmSpeseSconti.h"

#include "CampoRadio.h"
#include "CampoTesto.h"
#include "Dataset.h"

#include <QAbstractButton>
#include <QGridLayout>

TfrmSpeseSconti::TfrmSpeseSconti(QWidget* parent) : FinestraArchivio(QStringLiteral("Archivio Spese/Sconti"), parent)
{
    SpeseSconti = creaPrincipale(QStringLiteral("SELECT * FROM SPESESCONTI FOR UPDATE"), {"CODICE"},
                                 QStringLiteral("GEN_SPESESCONTI"));
    SpeseSconti->impostaMaiuscole({"DESCRIZIONE"});
    SpeseSconti->impostaVuotoNullo({"DESCRIZIONE", "PERCENTUALE", "VALORE"});
    // S and P are the values of the first button of the two radio choices built below; the values
    // must stay in step with those lists.
    SpeseSconti->impostaPredefinito("SPESASCONTO", QStringLiteral("S"));
    SpeseSconti->impostaPredefinito("TIPO", QStringLiteral("P"));
    SpeseSconti->impostaPredefinito("PERCENTUALE", 0.0);
    SpeseSconti->impostaPredefinito("VALORE", db::Decimal{0, 4});
    const QStringList colonne{"CODICE", "SPESASCONTO", "DESCRIZIONE", "TIPO", "PERCENTUALE", "VALORE"};
    SpeseSconti->impostaOrdinabili(colonne);
    SpeseSconti->impostaRicercabili(colonne);
    SpeseSconti->impostaEtichetta("DESCRIZIONE", QStringLiteral("Descrizione"));
    SpeseSconti->impostaEtichetta("SPESASCONTO", QStringLiteral("Spesa/Sconto"));
    SpeseSconti->impostaEtichetta("TIPO", QStringLiteral("Tipo"));
    SpeseSconti->impostaEtichetta("PERCENTUALE", QStringLiteral("%"));
    SpeseSconti->impostaEtichetta("VALORE", QStringLiteral("Valore"));
    SpeseSconti->impostaEtichetta("NOTE", QStringLiteral("Note"));
    SpeseSconti->ordina("DESCRIZIONE");

    campoTesto(QStringLiteral("Descrizione"), "DESCRIZIONE");

    auto* spesaSconto = new CampoRadio(
        {{QStringLiteral("Spesa"), QStringLiteral("S")}, {QStringLiteral("Sconto"), QStringLiteral("C")}},
        Qt::Horizontal, this);
    spesaSconto->setObjectName(QStringLiteral("SPESASCONTO"));
    // The stretch after the two buttons keeps them at the left instead of spread across the row.
    spesaSconto->disposizione()->addStretch();
    spesaSconto->collega(SpeseSconti, "SPESASCONTO");
    aggiungiCampo(QString(), spesaSconto);

    campoMemo(QStringLiteral("Note"), "NOTE");

    // "Percentuale" and "Valore", each with its amount beside it.
    auto* tipo = new CampoRadio(
        {{QStringLiteral("Percentuale"), QStringLiteral("P")}, {QStringLiteral("Valore"), QStringLiteral("V")}},
        Qt::Vertical, this);
    tipo->setObjectName(QStringLiteral("TIPO"));
    tipo->collega(SpeseSconti, "TIPO");
    auto* riquadro = new QWidget(this);
    auto* griglia = new QGridLayout(riquadro);
    griglia->setContentsMargins(0, 0, 0, 0);
    griglia->setVerticalSpacing(4);
    // The choice spans both rows of column 0, so its button i sits beside the amount in row i.
    griglia->addWidget(tipo, 0, 0, 2, 1);
    // Same order as the buttons of tipo: index 0 is Percentuale, index 1 is Valore.
    const char* importi[] = {"PERCENTUALE", "VALORE"};
    for (int i = 0; i < 2; ++i) {
        auto* importo = new CampoTesto(SpeseSconti, QString::fromLatin1(importi[i]), riquadro);
        importo->setObjectName(QString::fromLatin1(importi[i]));
        importo->setMaximumWidth(110);
        // Each radio button as tall as its field, so the two stay side by side.
        tipo->pulsante(i)->setFixedHeight(importo->sizeHint().height());
        griglia->addWidget(importo, i, 1);
    }
    // Same gap as the grid's vertical spacing, so with the fixed heights each button lines up with
    // its field.
    tipo->disposizione()->setSpacing(4);
    // The empty third column takes the spare width, keeping the 110-pixel fields on the left.
    griglia->setColumnStretch(2, 1);
    aggiungiCampo(QString(), riquadro);

    creaGriglia({{"DESCRIZIONE", QStringLiteral("Descrizione"), 200},
                 {"TIPO", QStringLiteral("Tipo"), 40},
                 {"PERCENTUALE", QStringLiteral("%"), 60},
                 {"VALORE", QStringLiteral("Valore"), 80}});
}
