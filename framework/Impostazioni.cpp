/*
 * Reads the settings file in the program's folder through FileIni as soon as it is built. Getters
 * read the loaded values on each call and apply defaults and limits there. Only the working year
 * is copied into a member, and `scrivi` puts it back into the loaded file. `profiloConnessione`
 * combines mode, host, timeout, path and password into one connection profile.
 */
#include "Impostazioni.h"

#include <QDate>
#include <QDir>
#include <algorithm>

QString Impostazioni::passwordPredefinita()
{
    return QStringLiteral("plumbrisk");
}

Impostazioni::Impostazioni(const QString& cartellaProgramma) : m_cartella(cartellaProgramma)
{
    leggi();
}

QString Impostazioni::percorsoFile() const
{
    return QDir(m_cartella).filePath(nomeFile());
}

void Impostazioni::leggi()
{
    m_file.carica(percorsoFile());
    // When the key is missing, the current calendar year is the working year.
    m_anno = m_file.intero(QStringLiteral("GENERALI"), QStringLiteral("ANNO"), QDate::currentDate().year());
}

bool Impostazioni::scrivi()
{
    // The year goes into the loaded file before saving, so every other line is written back as it
    // was read.
    m_file.imposta(QStringLiteral("GENERALI"), QStringLiteral("ANNO"), m_anno);
    return m_file.salva();
}

QString Impostazioni::server() const
{
    const QString value = m_file.valore(QStringLiteral("DATABASE"), QStringLiteral("SERVER")).trimmed();
    return value.isEmpty() ? serverPredefinito() : value;
}

int Impostazioni::attesaBlocchi() const
{
    const int secondi =
        m_file.intero(QStringLiteral("DATABASE"), QStringLiteral("ATTESA_BLOCCHI"), attesaBlocchiPredefinita);
    // A negative value gives the default of 5. Zero is kept and means no wait.
    if (secondi < 0)
        return attesaBlocchiPredefinita;
    // Values above the maximum are cut to it: 90 gives 60.
    return std::min(secondi, attesaBlocchiMassima);
}

bool Impostazioni::usaServer() const
{
    // Trimmed and upper-cased, so " server " also selects the server. Any other value, empty
    // included, selects the embedded file.
    return m_file.valore(QStringLiteral("DATABASE"), QStringLiteral("MODALITA")).trimmed().toUpper() ==
           QStringLiteral("SERVER");
}

int Impostazioni::attesaConnessione() const
{
    const int secondi = m_file.intero(QStringLiteral("DATABASE"), QStringLiteral("ATTESA_CONNESSIONE"),
                                      db::ConnectionProfile::defaultConnectTimeout);
    // Zero and negative values fall back to the default, just as a missing key does.
    return secondi > 0 ? secondi : db::ConnectionProfile::defaultConnectTimeout;
}

db::ConnectionProfile Impostazioni::profiloConnessione() const
{
    db::ConnectionProfile profile;
    // Worked out before the branch because server mode also falls back to this path when PERCORSO
    // is empty.
    const QString locale = QDir(m_cartella).absoluteFilePath(nomeArchivio());
    if (!usaServer()) {
        profile.mode = db::ConnectionProfile::Mode::Embedded;
        profile.databasePath = locale;
        return profile;
    }
    profile.mode = db::ConnectionProfile::Mode::Server;
    profile.host = server();
    profile.connectTimeout = attesaConnessione();
    const QString path = m_file.valore(QStringLiteral("DATABASE"), QStringLiteral("PERCORSO")).trimmed();
    profile.databasePath = path.isEmpty() ? locale : path;
    // The environment variable wins over the file. An empty variable counts as unset, so the file
    // or the default password is used.
    const QByteArray fromEnvironment = qgetenv(variabilePassword().toLatin1().constData());
    if (!fromEnvironment.isEmpty())
        profile.password = QString::fromUtf8(fromEnvironment);
    else
        profile.password = m_file.valore(QStringLiteral("DATABASE"), QStringLiteral("PASSWORD"), passwordPredefinita());
    return profile;
}
