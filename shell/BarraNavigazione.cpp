/*
 * Stacks a checkable button and its item list for each group in one vertical layout, with one
 * group open at a time: apriGruppo checks that group's button, shows its list and hides every
 * other.
 */
#include "BarraNavigazione.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

BarraNavigazione::BarraNavigazione(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(1);
    setStyleSheet(QStringLiteral(
        "QPushButton { font: bold 11px 'Arial'; color: #1f2d3d; padding: 4px 1px; border: 1px solid #8c9bab;"
        " border-radius: 2px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f6f9, stop:1 #cfd8e3); }"
        "QPushButton:checked { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #b9c9dc); }"
        "QListWidget { background: #ffffff; border: none; font: 11px 'Arial'; }"));
}

void BarraNavigazione::aggiungiGruppo(const QString& titolo, QListWidget* elementi)
{
    auto* pulsante = new QPushButton(titolo, this);
    pulsante->setCheckable(true);
    pulsante->setFocusPolicy(Qt::NoFocus);
    elementi->setParent(this);
    m_layout->addWidget(pulsante);
    // Stretch 1 lets the open list take all the height the buttons leave.
    m_layout->addWidget(elementi, 1);
    const int indice = int(m_gruppi.size());
    m_gruppi.append({pulsante, elementi});
    connect(pulsante, &QPushButton::clicked, this, [this, indice] { apriGruppo(indice); });
    // The first group added is opened; later additions keep the open group, which also hides the
    // new list.
    apriGruppo(m_aperto < 0 ? 0 : m_aperto);
}

void BarraNavigazione::apriGruppo(int indice)
{
    // An index out of range changes nothing.
    if (indice < 0 || indice >= m_gruppi.size())
        return;
    m_aperto = indice;
    for (int i = 0; i < m_gruppi.size(); ++i) {
        m_gruppi[i].pulsante->setChecked(i == indice);
        m_gruppi[i].elementi->setVisible(i == indice);
    }
}

QString BarraNavigazione::titoloGruppo(int indice) const
{
    // indice must be between 0 and numeroGruppi() - 1.
    return m_gruppi.at(indice).pulsante->text();
}
