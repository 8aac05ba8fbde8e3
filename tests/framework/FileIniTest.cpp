/*
 * Tests FileIni, which reads the INI file named at construction, answers lookups by section and
 * key ignoring case, takes changes through imposta and writes them with salva. The cases check
 * that saving rewrites only the changed or added lines while keeping the file's comments, spacing,
 * line endings, byte order mark and damaged lines, and that lookups skip comments and malformed
 * lines. Other cases check that intero accepts only decimal integers within int range, and that
 * missing or unreadable files read as empty. Each test works in its own temporary folder;
 * scriviFile and leggiFile move raw bytes, so the exact content on disk is compared.
 */
#include "FileIni.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// ASSERT in a void helper only returns from the helper: the failure is recorded and the calling
// test carries on.
void scriviFile(const QString& percorso, const QByteArray& dati)
{
    QFile file(percorso);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Checks that the whole buffer was written, so a short write fails the test instead of leaving
    // a truncated input.
    ASSERT_EQ(file.write(dati), dati.size());
}

QByteArray leggiFile(const QString& percorso)
{
    QFile file(percorso);
    // A file that cannot be opened reads as '<missing>', which matches no expected content, so the
    // comparison fails showing that value.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class FileIniTest : public testing::Test
{
protected:
    // A temporary folder that could not be created stops the test before any path is built on it.
    void SetUp() override { ASSERT_TRUE(m_cartella.isValid()); }
    QString percorso(const QString& nome = QStringLiteral("Opzioni.INI")) const { return m_cartella.filePath(nome); }

    QTemporaryDir m_cartella;
};

struct SalvataggioCase
{
    const char* name;
    const char* before; // nullptr: no file
    // The changes applied to the FileIni between loading and salva.
    std::function<void(FileIni&)> edit;
    const char* after;
};

TEST_F(FileIniTest, SavingChangesOnlyWhatWasSet)
{
    // A comment at the top, a key with spaces around '=', a commented-out copy of that key, and a
    // blank line between the sections.
    const char* opzioni = "; Velmora\n"
                          "[Generali]\n"
                          "Percorso =  /vecchio\n"
                          "# Percorso=/commentato\n"
                          "Colori=1\n"
                          "\n"
                          "[Stampa]\n"
                          "Margine=10\n";
    const SalvataggioCase cases[] = {
        {"value replaced in place, spacing kept", opzioni,
         [](FileIni& f) {
             // Section and key written in other cases still find the existing line; the key's own
             // spelling and the spaces after '=' stay.
             f.imposta(QStringLiteral("generali"), QStringLiteral("PERCORSO"), QStringLiteral("/nuovo"));
         },
         "; Velmora\n[Generali]\nPercorso =  /nuovo\n# Percorso=/commentato\nColori=1\n\n[Stampa]\nMargine=10\n"},
        {"new key after the last key of its section", opzioni,
         [](FileIni& f) { f.imposta(QStringLiteral("Generali"), QStringLiteral("Nuova"), 7); },
         "; Velmora\n[Generali]\nPercorso =  /vecchio\n# Percorso=/commentato\nColori=1\nNuova=7\n\n[Stampa]\n"
         "Margine=10\n"},
        {"new section at the end, after a blank line", opzioni,
         [](FileIni& f) { f.imposta(QStringLiteral("Etichette"), QStringLiteral("Righe"), 3); },
         "; Velmora\n[Generali]\nPercorso =  /vecchio\n# Percorso=/commentato\nColori=1\n\n[Stampa]\nMargine=10\n"
         "\n[Etichette]\nRighe=3\n"},
        {"Windows line endings kept, also on new lines", "[A]\r\nk=1\r\n\r\n[B]\r\nj=2\r\n",
         [](FileIni& f) {
             f.imposta(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("9"));
             // A new key takes the file's \r\n ending, like the lines around it.
             f.imposta(QStringLiteral("B"), QStringLiteral("n"), QStringLiteral("x"));
         },
         "[A]\r\nk=9\r\n\r\n[B]\r\nj=2\r\nn=x\r\n"},
        {"damaged and unknown lines kept", "[A]\nsenza uguale\n[senza chiusura\n=solo valore\nk=1\n[Ignota]\nz=0\n",
         [](FileIni& f) { f.imposta(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2")); },
         "[A]\nsenza uguale\n[senza chiusura\n=solo valore\nk=2\n[Ignota]\nz=0\n"},
        {"comment leading to the next section stays before it", "[A]\nk=1\n; about B\n[B]\n",
         [](FileIni& f) { f.imposta(QStringLiteral("A"), QStringLiteral("n"), QStringLiteral("2")); },
         "[A]\nk=1\nn=2\n; about B\n[B]\n"},
        {"key added to a section with no keys", "[A]\n[B]\nj=1\n",
         [](FileIni& f) { f.imposta(QStringLiteral("a"), QStringLiteral("n"), QStringLiteral("2")); },
         "[A]\nn=2\n[B]\nj=1\n"},
        {"repeated section: new key in the first, existing key where it is", "[A]\nk=1\n[B]\n[a]\nm=1\n",
         [](FileIni& f) {
             // With two [A] sections, a new key goes into the first one.
             f.imposta(QStringLiteral("A"), QStringLiteral("n"), QStringLiteral("2"));
             // An existing key is updated where it is, here in the second [A].
             f.imposta(QStringLiteral("A"), QStringLiteral("m"), QStringLiteral("3"));
         },
         "[A]\nk=1\nn=2\n[B]\n[a]\nm=3\n"},
        {"keys before the first section", "top=1\n[A]\nk=1\n",
         [](FileIni& f) {
             // An empty section name means the lines before the first header.
             f.imposta(QString(), QStringLiteral("top"), QStringLiteral("2"));
             f.imposta(QString(), QStringLiteral("altro"), QStringLiteral("x"));
         },
         "top=2\naltro=x\n[A]\nk=1\n"},
        {"missing final line ending added", "[A]\nk=1",
         [](FileIni& f) { f.imposta(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2")); }, "[A]\nk=2\n"},
        {"byte order mark kept", "\xEF\xBB\xBF[A]\nk=1\n",
         [](FileIni& f) { f.imposta(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2")); },
         "\xEF\xBB\xBF[A]\nk=2\n"},
        {"missing file created", nullptr,
         [](FileIni& f) { f.imposta(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")); }, "[A]\nk=v\n"},
        {"Latin-1 file rewritten as UTF-8", "[A]\nCitt\xe0=Forl\xec\n",
         [](FileIni& f) { f.imposta(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("1")); },
         "[A]\nCittà=Forlì\nk=1\n"},
    };
    // Each case starts from no file or from its own before bytes, so no case sees another's
    // output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = percorso();
        QFile::remove(file);
        if (c.before)
            scriviFile(file, QByteArray(c.before));
        FileIni ini(file);
        c.edit(ini);
        ASSERT_TRUE(ini.salva());
        // Compared as bytes, so encoding and line endings count.
        EXPECT_EQ(leggiFile(file).toStdString(), std::string(c.after));
    }
}

TEST_F(FileIniTest, SavingLeavesNoOtherFileBehind)
{
    scriviFile(percorso(), "[A]\nk=1\n");
    FileIni ini(percorso());
    ini.imposta(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2"));
    ASSERT_TRUE(ini.salva());
    // Hidden files are listed too: after saving, the folder holds only the INI file, with nothing
    // temporary left beside it.
    EXPECT_EQ(QDir(m_cartella.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Opzioni.INI")});
}

struct LetturaCase
{
    const char* section;
    const char* key;
    const char* expected; // nullptr: the default
};

TEST_F(FileIniTest, LookupIgnoresCaseAndSkipsWhatIsNotAKey)
{
    scriviFile(percorso(), "top=inizio\n"
                           "[Generali]\n"
                           "Percorso =  /dati/archivio  \n"
                           "# Commento=1\n"
                           "; Punto=2\n"
                           "rigadanneggiata\n"
                           "Colori=1\n"
                           "colori=2\n"
                           "Vuoto=\n"
                           "Uguale=a=b\n"
                           "[ Stampa Etichette ]\n"
                           "Margine=10\n"
                           "[Città]\n"
                           "Unità=pz\n");
    // const: lookups work on an object that is never changed.
    const FileIni ini(percorso());
    const LetturaCase cases[] = {
        {"Generali", "Percorso", "/dati/archivio"},
        {"GENERALI", "percorso", "/dati/archivio"},
        {"generali", "COLORI", "1"}, // the first of two wins
        {"Generali", "# Commento", nullptr},
        {"Generali", "; Punto", nullptr},
        {"Generali", "rigadanneggiata", nullptr},
        {"Generali", "Vuoto", ""},
        {"Generali", "Uguale", "a=b"},
        {"Generali", "Margine", nullptr}, // belongs to another section
        {"stampa etichette", "MARGINE", "10"},
        {"", "TOP", "inizio"},
        {"Generali", "top", nullptr},
        {"CITTÀ", "UNITÀ", "pz"},
        {"Assente", "Percorso", nullptr},
    };
    // A default no file in the cases holds, so a nullptr case shows that the key was not found.
    const QString predefinito = QStringLiteral("<predefinito>");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.section << " / " << c.key);
        const QString atteso = c.expected ? QString::fromUtf8(c.expected) : predefinito;
        EXPECT_EQ(ini.valore(QString::fromUtf8(c.section), QString::fromUtf8(c.key), predefinito), atteso);
    }
}

TEST_F(FileIniTest, IntegerGivesTheDefaultUnlessTheValueIsADecimalInteger)
{
    // b has spaces and a sign, h is beyond int range, j is the largest int, i is hexadecimal and g
    // has a fraction.
    scriviFile(percorso(), "[N]\na=12\nb= -3 \nc=+4\nd=abc\ne=12abc\nf=\ng=1.5\nh=99999999999\ni=0x1F\nj=2147483647\n");
    const FileIni ini(percorso());
    const struct
    {
        const char* key;
        int expected;
    } cases[] = {
        {"a", 12}, {"b", -3}, {"c", 4},  {"d", 77},         {"e", 77},       {"f", 77},
        {"g", 77}, {"h", 77}, {"i", 77}, {"J", 2147483647}, {"assente", 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The section is asked as 'n' against '[N]' in the file; anything not a plain decimal
        // integer in int range gives the default 77.
        EXPECT_EQ(ini.intero(QStringLiteral("n"), QString::fromUtf8(c.key), 77), c.expected);
    }
}

TEST_F(FileIniTest, MissingOrUnreadableFileReadsAsEmpty)
{
    scriviFile(percorso(QStringLiteral("vuoto.ini")), QByteArray());
    // Three paths with no content to read: absent, zero-length, and a folder named like an INI
    // file.
    ASSERT_TRUE(QDir(m_cartella.path()).mkdir(QStringLiteral("cartella.ini")));
    const QString percorsi[] = {percorso(QStringLiteral("assente.ini")), percorso(QStringLiteral("vuoto.ini")),
                                percorso(QStringLiteral("cartella.ini"))};
    for (const QString& p : percorsi) {
        SCOPED_TRACE(p.toStdString());
        const FileIni ini(p);
        EXPECT_EQ(ini.valore(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
        EXPECT_EQ(ini.intero(QStringLiteral("A"), QStringLiteral("k"), 5), 5);
    }
}

TEST_F(FileIniTest, SavingWhereNoFileCanBeWrittenFails)
{
    // Built with no path, so salva has nowhere to write and returns false.
    FileIni senzaPercorso;
    senzaPercorso.imposta(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("1"));
    EXPECT_FALSE(senzaPercorso.salva());

    FileIni inCartellaAssente(percorso(QStringLiteral("assente/Opzioni.INI")));
    inCartellaAssente.imposta(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("1"));
    EXPECT_FALSE(inCartellaAssente.salva());
    // salva does not create a missing parent folder.
    EXPECT_FALSE(QFile::exists(percorso(QStringLiteral("assente"))));
}

TEST_F(FileIniTest, ValuesSetAreReadBackBeforeAndAfterSaving)
{
    // Windows line endings, so the saved file can be read back through them.
    scriviFile(percorso(), "[Generali]\r\nPercorso=/vecchio\r\n");
    FileIni ini(percorso());
    ini.imposta(QStringLiteral("GENERALI"), QStringLiteral("percorso"), QStringLiteral("/nuovo"));
    ini.imposta(QStringLiteral("Generali"), QStringLiteral("Unità"), QStringLiteral("Città"));
    // An int stored with imposta reads back through intero, negative sign included.
    ini.imposta(QStringLiteral("Griglia"), QStringLiteral("Larghezza"), -120);
    // The same checks run on the edited object before saving and on a new FileIni over the saved
    // file.
    const auto verifica = [](const FileIni& letto) {
        EXPECT_EQ(letto.valore(QStringLiteral("Generali"), QStringLiteral("Percorso")), QStringLiteral("/nuovo"));
        EXPECT_EQ(letto.valore(QStringLiteral("generali"), QStringLiteral("UNITÀ")), QStringLiteral("Città"));
        EXPECT_EQ(letto.intero(QStringLiteral("griglia"), QStringLiteral("larghezza"), 0), -120);
    };
    {
        SCOPED_TRACE("before saving");
        verifica(ini);
    }
    ASSERT_TRUE(ini.salva());
    {
        SCOPED_TRACE("read again");
        verifica(FileIni(percorso()));
    }
}

} // namespace
