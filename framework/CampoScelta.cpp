/*
 * Fills a combo box with the captions of fixed choices and maps the picked index to its stored
 * value, or to a criterion in search mode.
 */
#include "CampoScelta.h"

CampoScelta::CampoScelta(const QList<QPair<QString, db::Value>>& voci, QWidget* parent)
    : QComboBox(parent), m_voci(voci)
{
    for (const auto& [testo, valore] : m_voci)
        addItem(testo);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        // Ignores indexes outside the choices, e.g. -1.
        if (i < 0 || i >= m_voci.size())
            return;
        if (inRicerca())
            scriviCriterio(m_voci[i].second.isNull() ? QString() : m_voci[i].second.toString());
        else
            scriviValore(m_voci[i].second);
    });
}

void CampoScelta::mostraValore(const db::Value& valore)
{
    int indice = -1;
    // The first choice equal to the value wins; one that reads as the same text and shares its
    // nullness also matches, while null matches only null.
    for (int i = 0; i < m_voci.size() && indice < 0; ++i)
        if (m_voci[i].second == valore ||
            (m_voci[i].second.toString() == valore.toString() && m_voci[i].second.isNull() == valore.isNull()))
            indice = i;
    // No match leaves -1, an empty box.
    setCurrentIndex(indice);
}

void CampoScelta::mostraCriterio(const QString& criterio)
{
    // A criterion matching no choice, or an empty one, shows the first choice; here the last match
    // wins.
    int indice = 0;
    for (int i = 0; i < m_voci.size(); ++i)
        if (!m_voci[i].second.isNull() && m_voci[i].second.toString() == criterio.trimmed())
            indice = i;
    setCurrentIndex(criterio.trimmed().isEmpty() ? 0 : indice);
}

void CampoScelta::impostaModificabile(bool modificabile)
{
    setEnabled(modificabile);
}
