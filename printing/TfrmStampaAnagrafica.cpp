/*
 * Builds the print confirmation: two bold plain-text lines, one with the filter state and one with
 * the row count, above Procedi, which accepts and is the default, and Annulla, which rejects.
 * conferma makes the dialog on the stack, optionally changes its title, runs it modally and
 * reports whether it was accepted.
 */
#include "TfrmStampaAnagrafica.h"

#include "Modale.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

TfrmStampaAnagrafica::TfrmStampaAnagrafica(bool filtrato, qint64 record, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Stampa anagrafica"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(8);
    QFont grassetto = font();
    grassetto.setBold(true);
    // The placeholder is replaced, not filled with arg: true shows SI and false shows NO.
    m_filtro = new QLabel(QStringLiteral("Archivio filtrato : <filtro>")
                              .replace(QStringLiteral("<filtro>"), filtrato ? QStringLiteral("SI") : QStringLiteral("NO")),
                          this);
    m_record = new QLabel(QStringLiteral("Record interessati all'operazione di stampa : <nn>")
                              .replace(QStringLiteral("<nn>"), QString::number(record)),
                          this);
    m_filtro->setFont(grassetto);
    m_record->setFont(grassetto);
    // Plain text, so characters that look like markup are printed as they are.
    m_filtro->setTextFormat(Qt::PlainText);
    m_record->setTextFormat(Qt::PlainText);
    layout->addWidget(m_filtro);
    layout->addWidget(m_record);
    layout->addSpacing(6);
    auto* pulsanti = new QHBoxLayout;
    m_procedi = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("Procedi"), this);
    m_procedi->setToolTip(QStringLiteral("Procedi alla stampa dei record selezionati"));
    // Default button: Enter chooses Procedi.
    m_procedi->setDefault(true);
    m_annulla = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Annulla"), this);
    m_annulla->setToolTip(QStringLiteral("Annulla la stampa"));
    pulsanti->addStretch();
    pulsanti->addWidget(m_procedi);
    pulsanti->addWidget(m_annulla);
    layout->addLayout(pulsanti);
    connect(m_procedi, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_annulla, &QPushButton::clicked, this, &QDialog::reject);
    // The size comes from the content first, so the centring below uses the final size.
    adjustSize();
    // Centred on the primary screen, not on the parent; with no screen the position is left as it
    // is.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

bool TfrmStampaAnagrafica::conferma(QWidget* parent, bool filtrato, qint64 record, const QString& titolo)
{
    TfrmStampaAnagrafica dialogo(filtrato, record, parent);
    if (!titolo.isEmpty())
        dialogo.setWindowTitle(titolo);
    // Any result other than Accepted counts as a refusal.
    return Modale::esegui(&dialogo) == QDialog::Accepted;
}
