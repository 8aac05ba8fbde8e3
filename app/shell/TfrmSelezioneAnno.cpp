/*
 * Shows ElencoAnni in a grid inside a tool dialog and keeps the grid's cursor linked both ways to
 * the list's current row. Moving the cursor sets the list's row. rigaCorrenteCambiata or a model
 * reset brings the cursor back to the list's row through seguiElenco. Enter, Return, a double
 * click or the Seleziona button accept the dialog.
 */
#include "TfrmSelezioneAnno.h"

#include "ElencoAnni.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmSelezioneAnno::TfrmSelezioneAnno(ElencoAnni& anni, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_anni(anni), m_griglia(new QTableView(this))
{
    setWindowTitle(QStringLiteral("Selezione Esercizio"));
    setSizeGripEnabled(true);
    resize(220, 260);

    m_griglia->setModel(&m_anni);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->horizontalHeader()->setStretchLastSection(true);
    m_griglia->verticalHeader()->setDefaultSectionSize(20);
    m_griglia->verticalHeader()->setFixedWidth(14);
    m_griglia->installEventFilter(this);

    auto* seleziona = new QPushButton(QStringLiteral("Seleziona"), this);
    auto* pannello = new QHBoxLayout;
    pannello->addStretch();
    pannello->addWidget(seleziona);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_griglia);
    layout->addLayout(pannello);

    connect(seleziona, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_griglia, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(m_griglia->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // An invalid index, such as the one seen while the model resets, does not move the
                // list's row.
                if (current.isValid())
                    m_anni.impostaRigaCorrente(current.row());
            });
    connect(&m_anni, &ElencoAnni::rigaCorrenteCambiata, this, &TfrmSelezioneAnno::seguiElenco);
    connect(&m_anni, &QAbstractItemModel::modelReset, this, &TfrmSelezioneAnno::seguiElenco);
    seguiElenco();
}

void TfrmSelezioneAnno::seguiElenco()
{
    const int riga = m_anni.rigaCorrente();
    // The check breaks the loop: setting the cursor fires currentRowChanged, which calls
    // impostaRigaCorrente with the same row, and that call returns without emitting again.
    if (riga >= 0 && m_griglia->currentIndex().row() != riga)
        m_griglia->setCurrentIndex(m_anni.index(riga, 0));
}

void TfrmSelezioneAnno::showEvent(QShowEvent* event)
{
    // The dialog is centred over its parent every time it is shown, not only the first time.
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    seguiElenco();
    QDialog::showEvent(event);
}

bool TfrmSelezioneAnno::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_griglia && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return and Enter are consumed here so the grid does not act on them; they only accept
        // the dialog.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
