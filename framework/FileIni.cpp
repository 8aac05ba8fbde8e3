/*
 * Holds an INI file as a list of parsed lines that keep their original text, so saving rewrites
 * untouched lines, comments and blank lines exactly. carica records the line ending and byte-order
 * mark, and leggiRiga tags each line as section, key or other and notes where a key's value
 * starts. Lookups match section and key names case-insensitively. imposta edits a value in place
 * or inserts a line, and salva writes every line back as UTF-8.
 */
#include "FileIni.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

namespace {

bool stessoNome(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace

FileIni::FileIni(const QString& percorso)
{
    carica(percorso);
}

void FileIni::carica(const QString& percorso)
{
    // State is reset before opening, so an unreadable file leaves an empty document that still
    // keeps its path for salva.
    m_percorso = percorso;
    m_righe.clear();
    m_fineRiga = QStringLiteral("\n");
    m_bom = false;

    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray dati = file.readAll();
    if (dati.startsWith("\xEF\xBB\xBF")) {
        m_bom = true;
        dati.remove(0, 3);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    QString testo = utf8(dati);
    // Files written by older programs are in a single-byte code page: keep their accented letters.
    if (utf8.hasError())
        testo = QString::fromLatin1(dati);
    if (testo.isEmpty())
        return;

    // A single CRLF anywhere makes CRLF the ending of every line on save.
    if (testo.contains(QLatin1String("\r\n")))
        m_fineRiga = QStringLiteral("\r\n");
    QStringList righe = testo.split(u'\n');
    // split on "a\n" gives "a" and an empty piece; dropping it stops salva from adding a blank
    // line.
    if (righe.last().isEmpty())
        righe.removeLast();
    for (QString& riga : righe) {
        if (riga.endsWith(u'\r'))
            riga.chop(1);
        m_righe.push_back(leggiRiga(riga));
    }
}

FileIni::Riga FileIni::leggiRiga(const QString& testo)
{
    Riga riga;
    riga.testo = testo;
    const QString pulito = testo.trimmed();
    if (pulito.isEmpty() || pulito.startsWith(u';') || pulito.startsWith(u'#'))
        return riga;
    if (pulito.startsWith(u'[')) {
        const qsizetype chiusa = pulito.indexOf(u']');
        if (chiusa > 0) {
            riga.tipo = TipoRiga::Sezione;
            riga.nome = pulito.mid(1, chiusa - 1).trimmed();
        }
        return riga;
    }
    // The '=' is found in the raw text: for "  Nome = Val" the name is "Nome" and inizioValore
    // skips the spaces to point at "V".
    const qsizetype uguale = testo.indexOf(u'=');
    if (uguale < 0)
        return riga;
    const QString nome = testo.left(uguale).trimmed();
    if (nome.isEmpty())
        return riga;
    riga.tipo = TipoRiga::Chiave;
    riga.nome = nome;
    qsizetype inizio = uguale + 1;
    while (inizio < testo.size() && (testo[inizio] == u' ' || testo[inizio] == u'\t'))
        ++inizio;
    riga.inizioValore = inizio;
    return riga;
}

FileIni::Riga FileIni::rigaChiave(const QString& chiave, const QString& valore)
{
    return leggiRiga(chiave + u'=' + valore);
}

qsizetype FileIni::trovaChiave(const QString& sezione, const QString& chiave) const
{
    QString corrente; // keys before the first section header
    for (qsizetype i = 0; i < qsizetype(m_righe.size()); ++i) {
        // Section "" matches keys before the first header, because corrente starts empty; with
        // duplicate keys the first wins.
        const Riga& riga = m_righe[size_t(i)];
        if (riga.tipo == TipoRiga::Sezione)
            corrente = riga.nome;
        else if (riga.tipo == TipoRiga::Chiave && stessoNome(corrente, sezione) && stessoNome(riga.nome, chiave))
            return i;
    }
    return -1;
}

qsizetype FileIni::trovaSezione(const QString& sezione) const
{
    for (qsizetype i = 0; i < qsizetype(m_righe.size()); ++i) {
        const Riga& riga = m_righe[size_t(i)];
        if (riga.tipo == TipoRiga::Sezione && stessoNome(riga.nome, sezione))
            return i;
    }
    return -1;
}

QString FileIni::valore(const QString& sezione, const QString& chiave, const QString& predefinito) const
{
    const qsizetype i = trovaChiave(sezione, chiave);
    if (i < 0)
        return predefinito;
    const Riga& riga = m_righe[size_t(i)];
    return riga.testo.mid(riga.inizioValore).trimmed();
}

int FileIni::intero(const QString& sezione, const QString& chiave, int predefinito) const
{
    bool ok = false;
    // Empty or partly numeric text such as "12abc" fails and gives predefinito.
    const int numero = valore(sezione, chiave).toInt(&ok, 10);
    return ok ? numero : predefinito;
}

void FileIni::imposta(const QString& sezione, const QString& chiave, const QString& valore)
{
    const qsizetype esistente = trovaChiave(sezione, chiave);
    if (esistente >= 0) {
        Riga& riga = m_righe[size_t(esistente)];
        // The prefix up to inizioValore is kept, so "Nome = vecchio" becomes "Nome = nuovo" and
        // inizioValore stays valid.
        riga.testo = riga.testo.left(riga.inizioValore) + valore;
        return;
    }

    // Keys before the first header form the section "", which always exists.
    qsizetype intestazione = sezione.isEmpty() ? -1 : trovaSezione(sezione);
    if (intestazione < 0 && !sezione.isEmpty()) {
        // A blank separator is added unless the file is empty or already ends blank.
        if (!m_righe.empty() && !m_righe.back().testo.trimmed().isEmpty())
            m_righe.push_back(Riga{});
        m_righe.push_back(leggiRiga(u'[' + sezione + u']'));
        m_righe.push_back(rigaChiave(chiave, valore));
        return;
    }
    // After the last key of the section, so blank lines and comments leading to the next section stay there.
    qsizetype dopo = intestazione + 1;
    for (qsizetype i = intestazione + 1; i < qsizetype(m_righe.size()); ++i) {
        const TipoRiga tipo = m_righe[size_t(i)].tipo;
        if (tipo == TipoRiga::Sezione)
            break;
        if (tipo == TipoRiga::Chiave)
            dopo = i + 1;
    }
    m_righe.insert(m_righe.begin() + dopo, rigaChiave(chiave, valore));
}

void FileIni::imposta(const QString& sezione, const QString& chiave, int valore)
{
    imposta(sezione, chiave, QString::number(valore));
}

bool FileIni::salva() const
{
    if (m_percorso.isEmpty())
        return false;
    QString testo;
    if (m_bom)
        testo += QChar(0xFEFF);
    for (const Riga& riga : m_righe)
        testo += riga.testo + m_fineRiga;
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file in
    // place.
    QSaveFile file(m_percorso);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray dati = testo.toUtf8();
    if (file.write(dati) != dati.size())
        return false;
    return file.commit();
}
