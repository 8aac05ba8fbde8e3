#pragma once

#include <QString>
#include <functional>

class Dataset;

// The chain of purchase and sale prices of an article or of a size: a key released in one of the accounting edits
// recomputes the prices that follow from it. Inputs named by an edit are read from that edit's text (what the user
// is typing), the others from the row; every amount is rounded to four decimals, halves to even, at each step.
// An entry that cannot be read ends the computation silently, keeping what was already assigned.
class CatenaPrezzi
{
public:
    using TestoCampo = std::function<QString(const QString& colonna)>;

    CatenaPrezzi(Dataset* riga, TestoCampo testo);

    // The key was released in the edit of `colonna`. Nothing happens unless the row is edited or inserted and its
    // AGGIORNAMENTOPREZZI is "S".
    void tastoRilasciato(const QString& colonna);

    // The edits whose keys start a computation.
    static const QStringList& colonne();

private:
    Dataset* m_riga;
    TestoCampo m_testo;
};
