#pragma once

#include "Row.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QTabWidget;

// "Informazioni articoli": price, stock and picture of a sellable size found by bar code or by description as they
// are typed. A tool window on top of the others, one at a time, freed when closed.
class TfrmInfoArticoli : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmInfoArticoli(QWidget* parent = nullptr);

    // The open window brought forward, or a new one, centred on the screen.
    static TfrmInfoArticoli* mostra();
    [[nodiscard]] static TfrmInfoArticoli* aperta();

    [[nodiscard]] QLineEdit* ricercaCodiceBarre() const { return m_codiceBarre; }
    [[nodiscard]] QLineEdit* ricercaDescrizione() const { return m_descrizione; }
    // The read-only box of the page showing `colonna`.
    [[nodiscard]] QLineEdit* campo(const QString& colonna) const { return m_campi.value(colonna); }
    [[nodiscard]] QLabel* foto() const { return m_foto; }

private:
    void cerca(bool perCodice);
    void mostraRiga();

    QLineEdit* m_codiceBarre;
    QLineEdit* m_descrizione;
    QTabWidget* m_pagine;
    QHash<QString, QLineEdit*> m_campi;
    QLabel* m_foto;
    // The rows the two boxes found; the page shows the one of the box last used.
    std::optional<db::Row> m_rigaCodice;
    std::optional<db::Row> m_rigaDescrizione;
    bool m_perCodice = true;
};
