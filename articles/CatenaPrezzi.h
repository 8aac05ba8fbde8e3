#pragma once

#include <QString>
#include <functional>

class Dataset;

// The chain of purchase and sale prices of an article or of a size: a change the user makes to the text of one of
// the accounting edits recomputes the prices that follow from it. Inputs named by an edit are read from that edit's
// text (what the user is typing), the others from the row; every amount is rounded to four decimals, halves to even,
// at each step. An entry that cannot be read ends the computation silently, keeping what was already assigned.
class CatenaPrezzi
{
public:
    using TestoCampo = std::function<QString(const QString& colonna)>;

    CatenaPrezzi(Dataset* riga, TestoCampo testo);

    // The user changed the text of the edit of `colonna`. Nothing happens unless the row is edited or inserted and
    // its AGGIORNAMENTOPREZZI is "S".
    void testoModificato(const QString& colonna);

private:
    Dataset* m_riga;
    TestoCampo m_testo;
};
