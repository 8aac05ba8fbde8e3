/*
 * Shows a dataset as a read-only, single-row-selection table through a ModelloDataset, keeping the
 * view's current row and the dataset's current row in step both ways. Scrolling to the top, or
 * pressing Up on the first row, loads earlier rows into the dataset and keeps the same rows in
 * view. Header clicks sort the dataset, and the selection colour follows the dataset's state.
 * SalvaGriglia and CaricaGriglia write the column layout (order and widths) to a text file in the
 * program folder and read it back. A cell style can also be keyed to a column's on-screen
 * position.
 */
#include "GrigliaDati.h"

#include "ColoriStato.h"
#include "Sessione.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextStream>

GrigliaDati::GrigliaDati(Dataset* dataset, const QList<ColonnaGriglia>& colonne, QWidget* parent)
    : QTableView(parent), m_modello(new ModelloDataset(dataset, this)), m_progetto(colonne)
{
    m_modello->impostaColonne(colonne);
    setModel(m_modello);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The selected row shows itself by its colour; row numbers would only grow with the list.
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The same colour in the Inactive group keeps the selected row visible when focus is
    // elsewhere.
    QPalette pal = palette();
    pal.setColor(QPalette::Highlight, ColoriStato::selezione());
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::Inactive, QPalette::Highlight, ColoriStato::selezione());
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    setPalette(pal);
    applicaLarghezze();

    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // Moves the view makes while the model's rows change are not passed to the dataset.
        if (m_modello->righeInCambio())
            return;
        if (current.isValid() && current.row() != this->dataset()->rigaCorrente())
            this->dataset()->vaiA(current.row());
        // A dataset that may not move (a row being edited) pulls the cursor back.
        seguiDataset();
    });
    // A dataset move, a model reset and a state change each bring the view back in line.
    connect(dataset, &Dataset::rigaCambiata, this, &GrigliaDati::seguiDataset);
    connect(m_modello, &QAbstractItemModel::modelReset, this, &GrigliaDati::seguiDataset);
    connect(dataset, &Dataset::statoCambiato, this, &GrigliaDati::aggiornaSelezione);
    connect(this, &QTableView::doubleClicked, this, &GrigliaDati::rigaDoppioClic);
    // The list's top reached while rows stand before the window: they are read, and the rows shown stay in view.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int valore) {
        // Fires at every return to the top, so each scroll up there can read another block.
        if (valore == verticalScrollBar()->minimum() && !m_modello->righeInCambio())
            caricaSopra();
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int sezione) {
        Dataset* d = this->dataset();
        // Clicks outside the columns, while the dataset waits or while it is in search mode do not
        // sort.
        if (sezione < 0 || sezione >= m_modello->colonne().size() || d->inAttesa() ||
            d->stato() == Dataset::Stato::Ricerca)
            return;
        const QString colonna = m_modello->colonne()[sezione].colonna;
        if (!d->ordinabile(colonna))
            return;
        // Clicking the sorted column again flips its direction; any other column starts ascending.
        // A second click on PREZZO after an ascending sort gives descending.
        const bool stessa = d->colonnaOrdine().compare(colonna, Qt::CaseInsensitive) == 0;
        d->ordina(colonna, stessa ? !d->ordineDiscendente() : false);
        horizontalHeader()->viewport()->update();
    });
    seguiDataset();
}

void GrigliaDati::impostaColonnaElastica(const QString& colonna)
{
    // Upper case matches the column names stored by applicaLayout.
    m_elastica = colonna.toUpper();
    applicaLarghezze();
}

void GrigliaDati::applicaLarghezze()
{
    const auto& colonne = m_modello->colonne();
    for (int i = 0; i < colonne.size(); ++i) {
        // Only the elastic column stretches; the others stay resizable and get their declared
        // width when it is positive.
        if (colonne[i].colonna.compare(m_elastica, Qt::CaseInsensitive) == 0) {
            horizontalHeader()->setSectionResizeMode(i, QHeaderView::Stretch);
        } else {
            horizontalHeader()->setSectionResizeMode(i, QHeaderView::Interactive);
            if (colonne[i].larghezza > 0)
                setColumnWidth(i, colonne[i].larghezza);
        }
    }
    // With no elastic column the last section fills the remaining space, unless there are no
    // columns.
    horizontalHeader()->setStretchLastSection(m_elastica.isEmpty() && !colonne.isEmpty());
}

void GrigliaDati::seguiDataset()
{
    const int riga = dataset()->rigaCorrente();
    // No current row in the dataset leaves no current cell in the view.
    if (riga < 0) {
        selectionModel()->clearCurrentIndex();
        return;
    }
    if (currentIndex().row() != riga) {
        // Keeps the column the user stood in, or the first one when there was none.
        const int colonna = std::max(currentIndex().column(), 0);
        // The current row moved because the rows it stood among were dropped: the list stays where the user
        // scrolled it, which may be far from that row.
        const bool segui = hasAutoScroll();
        if (dataset()->rigaSpostataDalTaglio())
            setAutoScroll(false);
        selectionModel()->setCurrentIndex(m_modello->index(riga, colonna),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Auto-scroll is restored even when it was turned off just above.
        setAutoScroll(segui);
    }
}

void GrigliaDati::aggiornaSelezione()
{
    // While a row is being edited the selection shows the state's colour instead of blue.
    const QColor stato = ColoriStato::perStato(dataset()->stato());
    QPalette pal = palette();
    // An invalid colour from perStato means no special state, so the selection goes back to the
    // usual colour with white text.
    const QColor colore = stato.isValid() ? stato : ColoriStato::selezione();
    const QColor testo = stato.isValid() ? QColor(Qt::black) : QColor(Qt::white);
    for (auto gruppo : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(gruppo, QPalette::Highlight, colore);
        pal.setColor(gruppo, QPalette::HighlightedText, testo);
    }
    setPalette(pal);
}

int GrigliaDati::caricaSopra()
{
    Dataset* d = dataset();
    if (!d->altrePrima())
        return 0;
    // The top visible row is noted before loading. After N rows arrive above it, it sits at
    // primaVisibile + N: top row 3 and 200 arrivals put row 203 back at the top.
    const QModelIndex inCima = indexAt(QPoint(0, 0));
    const int primaVisibile = inCima.isValid() ? inCima.row() : 0;
    const int arrivate = d->caricaPrima(200);
    if (arrivate > 0)
        scrollTo(m_modello->index(primaVisibile + arrivate, 0), QAbstractItemView::PositionAtTop);
    return arrivate;
}

void GrigliaDati::keyPressEvent(QKeyEvent* event)
{
    // Lists never edit: typing does nothing.
    if (!event->text().isEmpty() && event->text().at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // The first and last rows of the list, not of the rows held.
    if (ctrl && (event->key() == Qt::Key_End || event->key() == Qt::Key_Home)) {
        if (event->key() == Qt::Key_End)
            dataset()->ultimo();
        else
            dataset()->primo();
        seguiDataset();
        event->accept();
        return;
    }
    // Up from the first row held goes on into the rows before it.
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_PageUp) && currentIndex().row() <= 0)
        caricaSopra();
    QTableView::keyPressEvent(event);
}

void GrigliaDati::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
}

QStringList GrigliaDati::layout() const
{
    // One line per visible column in on-screen order, such as "CODICE=WIDTH=80".
    QStringList righe;
    const QHeaderView* h = horizontalHeader();
    for (int visuale = 0; visuale < h->count(); ++visuale) {
        const int logica = h->logicalIndex(visuale);
        if (h->isSectionHidden(logica))
            continue;
        righe << QStringLiteral("%1=WIDTH=%2").arg(m_modello->colonne()[logica].colonna).arg(h->sectionSize(logica));
    }
    return righe;
}

bool GrigliaDati::applicaLayout(const QStringList& righe)
{
    QList<ColonnaGriglia> nuove;
    const QStringList colonneDataset = dataset()->colonne();
    for (const QString& grezza : righe) {
        const QString riga = grezza.trimmed();
        if (riga.isEmpty())
            return false;
        const QStringList parti = riga.split(u'=');
        ColonnaGriglia c;
        c.colonna = parti[0].trimmed().toUpper();
        // The name is upper-cased and compared with the dataset's names. An empty dataset column
        // list lets any non-empty name through.
        if (c.colonna.isEmpty() || (!colonneDataset.isEmpty() && !colonneDataset.contains(c.colonna)))
            return false;
        // Only "NAME" or "NAME=WIDTH=n" with n from 0 to 5000 are accepted.
        if (parti.size() == 3 && parti[1].trimmed().compare(u"WIDTH", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            c.larghezza = parti[2].trimmed().toInt(&ok);
            if (!ok || c.larghezza < 0 || c.larghezza > 5000)
                return false;
        } else if (parti.size() != 1) {
            return false;
        }
        // The title comes from the first columns; a column not among them gets no title.
        for (const ColonnaGriglia& p : m_progetto)
            if (p.colonna.compare(c.colonna, Qt::CaseInsensitive) == 0)
                c.titolo = p.titolo;
        nuove << c;
    }
    if (nuove.isEmpty())
        return false;
    // Sections moved by the user go back to their places before the new layout applies.
    horizontalHeader()->reset();
    for (int i = 0; i < horizontalHeader()->count(); ++i)
        horizontalHeader()->moveSection(horizontalHeader()->visualIndex(i), i);
    m_modello->impostaColonne(nuove);
    applicaLarghezze();
    return true;
}

void CaricaGriglia(GrigliaDati* griglia, const QString& nomeFile)
{
    // No session, no grid, or no readable file leaves the grid as it is. A rejected layout is also
    // left unreported.
    Sessione* s = Sessione::corrente();
    if (!s || !griglia)
        return;
    QFile file(QDir(s->cartellaProgramma()).filePath(nomeFile));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QStringList righe;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString riga = in.readLine();
        // Blank lines are skipped here because applicaLayout refuses the whole layout on any empty
        // line.
        if (!riga.trimmed().isEmpty())
            righe << riga;
    }
    if (!righe.isEmpty())
        griglia->applicaLayout(righe);
}

void SalvaGriglia(GrigliaDati* griglia, const QString& nomeFile)
{
    Sessione* s = Sessione::corrente();
    if (!s || !griglia)
        return;
    // Nothing is written when no column is visible, so the old file stays.
    const QStringList righe = griglia->layout();
    if (righe.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write keeps the previous layout.
    QSaveFile file(QDir(s->cartellaProgramma()).filePath(nomeFile));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&file);
    for (const QString& r : righe)
        out << r << '\n';
    out.flush();
    file.commit();
}

void GrigliaDati::impostaStilePerPosizione(std::function<ModelloDataset::StileCella(int posizione)> stile)
{
    // The model calls this with the logical column, which is turned into its position among
    // visible columns. Hidden columns get the default style.
    m_modello->impostaStileCella([this, stile = std::move(stile)](int, int colonna) {
        const int posizione = posizioneVisibile(colonna);
        return posizione < 0 ? ModelloDataset::StileCella() : stile(posizione);
    });
    // A moved section changes positions, so the cells are repainted. UniqueConnection stops
    // repeated calls from stacking connections.
    connect(horizontalHeader(), &QHeaderView::sectionMoved, viewport(), qOverload<>(&QWidget::update),
            Qt::UniqueConnection);
}

int GrigliaDati::posizioneVisibile(int colonna) const
{
    const QHeaderView* h = horizontalHeader();
    if (h->isSectionHidden(colonna))
        return -1;
    // Counts the visible sections left of the column: with on-screen order A, B (hidden), C, C is
    // at position 1.
    int posizione = 0;
    for (int v = 0; v < h->visualIndex(colonna); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v)))
            ++posizione;
    return posizione;
}
