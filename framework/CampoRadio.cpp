#include "CampoRadio.h"

#include <QBoxLayout>
#include <QRadioButton>

// Builds one radio button per choice, laid out in a row or a column, and writes the chosen stored
// value as the value or the criterion.
CampoRadio::CampoRadio(const QList<QPair<QString, QString>>& voci, Qt::Orientation orientamento, QWidget* parent)
    : QWidget(parent), m_voci(voci)
{
    m_layout = orientamento == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                              : static_cast<QBoxLayout*>(new QVBoxLayout(this));
    m_layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < voci.size(); ++i) {
        auto* b = new QRadioButton(voci[i].first, this);
        // The button id is the choice's index in m_voci, which the idClicked handler uses to find
        // the stored value.
        m_gruppo.addButton(b, i);
        m_layout->addWidget(b);
    }
    m_gruppo.setExclusive(true);
    connect(&m_gruppo, &QButtonGroup::idClicked, this, [this](int id) {
        if (inRicerca())
            scriviCriterio(m_voci[id].second);
        else
            scriviValore(m_voci[id].second);
    });
}

void CampoRadio::mostraValore(const db::Value& valore)
{
    // A value is shown through its text, so a null or unknown value leaves no button checked.
    mostraCriterio(valore.toString());
}

void CampoRadio::mostraCriterio(const QString& criterio)
{
    // An exclusive group keeps one button checked, so exclusivity is lifted while buttons are set;
    // this lets every button be cleared when nothing matches, e.g. an empty criterion.
    m_gruppo.setExclusive(false);
    for (int i = 0; i < m_voci.size(); ++i)
        m_gruppo.button(i)->setChecked(m_voci[i].second == criterio.trimmed());
    m_gruppo.setExclusive(true);
}

void CampoRadio::impostaModificabile(bool modificabile)
{
    for (QAbstractButton* b : m_gruppo.buttons()) {
        // Buttons are made deaf to the mouse and to focus rather than disabled.
        b->setAttribute(Qt::WA_TransparentForMouseEvents, !modificabile);
        b->setFocusPolicy(modificabile ? Qt::StrongFocus : Qt::NoFocus);
    }
}
