#pragma once

#include "CampoDati.h"
#include "ModelloDataset.h"

#include <QComboBox>
#include <functional>

class QTableView;

// A drop-down list bound to a key column (or two) of the edited row: it shows a column of the looked-up row and,
// when a row is picked while editing, writes its key and announces the choice. Browsing, it only shows.
class CampoLookup : public QComboBox, public CampoDati
{
    Q_OBJECT

public:
    // When the list is read again before it drops down.
    enum class Rilettura { Sempre, SeSegnalato, Mai };

    // `legami`: pairs (column of the edited row, column of the looked-up row); `mostrata`: the column shown in the
    // box; `colonne`: the columns of the drop-down list.
    CampoLookup(Dataset* lookup, const QList<QPair<QString, QString>>& legami, const QString& mostrata,
                const QList<ColonnaGriglia>& colonne, QWidget* parent = nullptr);

    void impostaRilettura(Rilettura modo, std::function<bool()> segnalato = {});
    [[nodiscard]] Dataset* lookup() const { return m_lookup; }
    [[nodiscard]] QTableView* elenco() const { return m_elenco; }
    // Picks the looked-up row with that key, as the user would (tests, and windows that choose for the user).
    bool scegli(int riga);
    void showPopup() override;

signals:
    // A row was picked while the edited row was being edited or inserted.
    void rigaScelta();

protected:
    QWidget* widget() override { return this; }
    void mostraValore(const db::Value& valore) override;
    void mostraCriterio(const QString& criterio) override;
    void impostaModificabile(bool modificabile) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void mostraRigaCorrente();
    Dataset* m_lookup;
    QList<QPair<QString, QString>> m_legami;
    QString m_mostrata;
    ModelloDataset* m_modello;
    QTableView* m_elenco;
    Rilettura m_rilettura = Rilettura::Mai;
    std::function<bool()> m_segnalato;
    bool m_modificabile = false;
};
