#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;
class QVBoxLayout;

// The navigator column: group buttons stacked top to bottom, the open group's icons shown under its button.
class BarraNavigazione : public QWidget
{
    Q_OBJECT

public:
    explicit BarraNavigazione(QWidget* parent = nullptr);

    void aggiungiGruppo(const QString& titolo, QListWidget* elementi);
    void apriGruppo(int indice);
    [[nodiscard]] int gruppoAperto() const { return m_aperto; }
    [[nodiscard]] int numeroGruppi() const { return int(m_gruppi.size()); }
    [[nodiscard]] QString titoloGruppo(int indice) const;
    [[nodiscard]] QListWidget* elementi(int indice) const { return m_gruppi.at(indice).elementi; }

private:
    struct Gruppo
    {
        QPushButton* pulsante;
        QListWidget* elementi;
    };
    QVBoxLayout* m_layout;
    QList<Gruppo> m_gruppi;
    int m_aperto = -1;
};
