#pragma once

#include "CampoDati.h"
#include "ModelloDataset.h"

#include <QComboBox>
#include <functional>
#include <optional>

class QStringListModel;
class QTableView;

// A drop-down list bound to a key column (or two) of the edited row: it shows a column of the looked-up row and,
// when a row is picked while editing, writes its key and announces the choice. Browsing, it only shows.
class CampoLookup : public QComboBox, public CampoDati
{
    Q_OBJECT

public:
    // When the list is read again before it drops down. A big lookup lists from its first rows at each opening,
    // read again, unless `Mai`: then the rows it listed unfiltered before are shown as they were.
    enum class Rilettura { Sempre, SeSegnalato, Mai };

    // `legami`: pairs (column of the edited row, column of the looked-up row); `mostrata`: the column shown in the
    // box; `colonne`: the columns of the drop-down list.
    CampoLookup(Dataset* lookup, const QList<QPair<QString, QString>>& legami, const QString& mostrata,
                const QList<ColonnaGriglia>& colonne, QWidget* parent = nullptr);

    void impostaRilettura(Rilettura modo, std::function<bool()> segnalato = {});
    // A lookup over a big table (customers, suppliers, articles, sizes) never reads the table to show a value or to
    // drop down: the value comes from one query on the key, and the box takes typed text, listing under it the
    // rows whose shown column begins with it, through that column's index (so the lookup dataset must be ordered
    // by that column and declare it upper case). Small tables keep the list read whole.
    void impostaGrande(bool grande);
    [[nodiscard]] bool grande() const { return m_grande; }
    // The value can be taken away while editing: a big lookup left with its text erased, a small one with Delete,
    // writes NULL into its key columns and announces it as a choice (rigaScelta).
    void impostaSvuotabile(bool svuotabile) { m_svuotabile = svuotabile; }
    // The looked-up row the box shows (big lookups), read with the value.
    [[nodiscard]] const std::optional<db::Row>& rigaMostrata() const { return m_rigaMostrata; }
    [[nodiscard]] Dataset* lookup() const { return m_lookup; }
    // The drop-down list: the box's own, or for a big lookup the list under the typed text.
    [[nodiscard]] QTableView* elenco() const { return m_grande ? m_ricerca : m_elenco; }
    // Picks the looked-up row with that key, as the user would (tests, and windows that choose for the user).
    bool scegli(int riga);
    void showPopup() override;

signals:
    // A row was picked while the edited row was being edited or inserted (or the value taken away, when allowed).
    void rigaScelta();

protected:
    QWidget* widget() override { return this; }
    void mostraValore(const db::Value& valore) override;
    void mostraCriterio(const QString& criterio) override;
    void impostaModificabile(bool modificabile) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void mostraRigaCorrente();
    // Takes the value away (see impostaSvuotabile); false when the row is not being edited.
    bool svuota();
    void mostraRigaGrande();
    // Big lookups: the list holds the rows beginning with `testo` (all rows when empty), from its first block.
    void filtra(const QString& testo);
    void apriRicerca();
    Dataset* m_lookup;
    QList<QPair<QString, QString>> m_legami;
    QString m_mostrata;
    int m_colonnaMostrata = 0;
    QList<ColonnaGriglia> m_colonne;
    ModelloDataset* m_modello;
    QTableView* m_elenco;
    Rilettura m_rilettura = Rilettura::Mai;
    std::function<bool()> m_segnalato;
    bool m_modificabile = false;
    QMetaObject::Connection m_seguiElenco;
    bool m_grande = false;
    QStringListModel* m_mostrato = nullptr;
    QTableView* m_ricerca = nullptr;
    std::optional<db::Row> m_rigaMostrata;
    bool m_filtrando = false;
    bool m_svuotabile = false;
};
