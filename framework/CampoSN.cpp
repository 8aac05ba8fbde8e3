/*
 * Binds a check box to an "S"/"N" column: a click writes "S" or "N" as the value, or in search
 * mode "S" or no criterion at all.
 */
#include "CampoSN.h"

CampoSN::CampoSN(const QString& testo, QWidget* parent) : QCheckBox(testo, parent)
{
    connect(this, &QCheckBox::clicked, this, [this](bool acceso) {
        if (inRicerca())
            scriviCriterio(acceso ? QStringLiteral("S") : QString());
        else
            scriviValore(acceso ? QStringLiteral("S") : QStringLiteral("N"));
    });
}

CampoSN::CampoSN(const QString& testo, Dataset* dataset, const QString& colonna, QWidget* parent)
    : CampoSN(testo, parent)
{
    collega(dataset, colonna);
}

void CampoSN::mostraValore(const db::Value& valore)
{
    // Any value other than "S", null included, shows unticked.
    setChecked(valore.toString() == QStringLiteral("S"));
}

void CampoSN::mostraCriterio(const QString& criterio)
{
    // A typed criterion matches ignoring spaces and case, so " s " ticks the box.
    setChecked(criterio.trimmed().toUpper() == QStringLiteral("S"));
}

void CampoSN::impostaModificabile(bool modificabile)
{
    // Browsing shows the value without letting a click change it.
    setAttribute(Qt::WA_TransparentForMouseEvents, !modificabile);
    setFocusPolicy(modificabile ? Qt::StrongFocus : Qt::NoFocus);
}
