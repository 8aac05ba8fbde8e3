#pragma once

#include <QList>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QStackedWidget;

// Pages reached by a row of push buttons above them (the simple archives with two lists): the button of the page
// shown stays down. A window may refuse a change (a row pending on the page being left): the guard is asked with
// the page shown and the one wanted.
class PaginePulsanti : public QWidget
{
    Q_OBJECT

public:
    explicit PaginePulsanti(QWidget* parent = nullptr);

    int aggiungi(const QString& titolo, QWidget* pagina);
    void impostaGuardia(std::function<bool(int ora, int voluta)> guardia) { m_guardia = std::move(guardia); }
    // The page brought forward, unless the guard refuses; true when it shows.
    bool vaiA(int pagina);
    // The page brought forward whatever the guard says (the window's own rules move it).
    void mostra(int pagina);
    [[nodiscard]] int corrente() const;
    [[nodiscard]] QWidget* pagina(int indice) const;
    [[nodiscard]] QAbstractButton* pulsante(int indice) const { return m_pulsanti.value(indice); }

signals:
    void paginaCambiata(int pagina);

private:
    void segnaPulsanti();

    QList<QAbstractButton*> m_pulsanti;
    QStackedWidget* m_pagine;
    std::function<bool(int, int)> m_guardia;
};
