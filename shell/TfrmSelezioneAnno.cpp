/*
 * Shows the main window's year dataset in a one-column grid inside a tool dialog, which is
 * accepted by the button, by a double click on a row or by Return/Enter in the grid. The dialog
 * keeps no chosen value of its own: the grid works on the dataset it is given, so the caller reads
 * that dataset's current row once the dialog has closed.
 */
#include "TfrmSelezioneAnno.h"

#include "Dataset.h"
#include "GrigliaDati.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSelezioneAnno::TfrmSelezioneAnno(Dataset& anni, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_griglia(new GrigliaDati(&anni, {{QStringLiteral("ANNO"), QStringLiteral("Anno")}}, this))
{
    setWindowTitle(QStringLiteral("Selezione Esercizio"));
    setSizeGripEnabled(true);
    resize(220, 260);
    m_griglia->horizontalHeader()->setStretchLastSection(true);
    // The filter lets eventFilter see the grid's key presses before the grid handles them.
    m_griglia->installEventFilter(this);

    auto* seleziona = new QPushButton(QStringLiteral("Seleziona"), this);
    // Return and Enter are handled by the grid's filter, so the button does not become the default
    // one when it takes the focus.
    seleziona->setAutoDefault(false);
    auto* pannello = new QHBoxLayout;
    pannello->addStretch();
    pannello->addWidget(seleziona);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_griglia);
    layout->addLayout(pannello);

    // The grid moves the main window's year list itself; closing in any way keeps the row under the cursor.
    connect(seleziona, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_griglia, &GrigliaDati::rigaDoppioClic, this, &QDialog::accept);
}

void TfrmSelezioneAnno::showEvent(QShowEvent* event)
{
    // Centred on the parent every time it is shown; without a parent the window system's position
    // stays.
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

bool TfrmSelezioneAnno::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_griglia && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true stops the key here, so the grid does not also act on it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
