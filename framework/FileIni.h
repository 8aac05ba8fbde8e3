#pragma once

#include <QString>
#include <vector>

// A text file of [sections] and key=value lines (Opzioni.INI, Report.qrs). Section and key names match ignoring
// case; the first occurrence of a key wins. Saving writes back every line as it was read (comments, blank and
// damaged lines, order, line endings) except the values that were set, appending new keys at the end of their
// section and new sections at the end of the file. Keys before the first section belong to the section "".
class FileIni
{
public:
    FileIni() = default;
    explicit FileIni(const QString& percorso);

    // Reads the file as UTF-8 (Latin-1 if it is not valid UTF-8); a missing or unreadable file reads as empty.
    void carica(const QString& percorso);
    [[nodiscard]] const QString& percorso() const { return m_percorso; }

    [[nodiscard]] QString valore(const QString& sezione, const QString& chiave,
                                 const QString& predefinito = QString()) const;
    // The value as a decimal integer; a missing, empty or non-integer value gives `predefinito`.
    [[nodiscard]] int intero(const QString& sezione, const QString& chiave, int predefinito = 0) const;

    void imposta(const QString& sezione, const QString& chiave, const QString& valore);
    void imposta(const QString& sezione, const QString& chiave, int valore);

    // Writes the whole file beside the old one and swaps it in only when complete; false if that fails.
    [[nodiscard]] bool salva() const;

private:
    enum class TipoRiga
    {
        Altro,
        Sezione,
        Chiave
    };
    struct Riga
    {
        TipoRiga tipo = TipoRiga::Altro;
        QString testo;              // the line as it will be written, without its line ending
        QString nome;               // section or key name, trimmed
        qsizetype inizioValore = 0; // for a key, where its value starts in `testo`
    };

    static Riga leggiRiga(const QString& testo);
    static Riga rigaChiave(const QString& chiave, const QString& valore);
    [[nodiscard]] qsizetype trovaChiave(const QString& sezione, const QString& chiave) const;
    [[nodiscard]] qsizetype trovaSezione(const QString& sezione) const;

    QString m_percorso;
    std::vector<Riga> m_righe;
    QString m_fineRiga = QStringLiteral("\n");
    bool m_bom = false;
};
