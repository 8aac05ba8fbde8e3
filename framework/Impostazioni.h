#pragma once

#include "ConnectionProfile.h"
#include "FileIni.h"

#include <QString>

// The settings file Opzioni.INI in the program's folder:
//   [GENERALI] ANNO      the working year, written when the program closes
//   [DATABASE] SERVER    the database server's host ("127.0.0.1"; "host/port" for another port)
//   [DATABASE] MODALITA  LOCALE (the file Archivio.GDB in the program's folder, opened in-process) or SERVER
//   [DATABASE] PERCORSO  with SERVER: the database's path or alias on the server
//   [DATABASE] PASSWORD  with SERVER: the password of the database user; the environment variable
//                        VELMORA_DB_PASSWORD, when set, wins over it
//   [DATABASE] ATTESA_BLOCCHI  seconds a save waits for a row another workstation is writing (0 to 60;
//                        0: no wait)
//   [DATABASE] ATTESA_CONNESSIONE  with SERVER: seconds to wait for the server to answer a connection (10)
class Impostazioni
{
public:
    static QString nomeFile() { return QStringLiteral("Opzioni.INI"); }
    static QString nomeArchivio() { return QStringLiteral("Archivio.GDB"); }
    static QString variabilePassword() { return QStringLiteral("VELMORA_DB_PASSWORD"); }
    static QString serverPredefinito() { return QStringLiteral("127.0.0.1"); }
    // The server password when neither the environment nor the file gives one.
    static QString passwordPredefinita();
    // Long enough to outlast another workstation's save, short enough not to look like a hang.
    static constexpr int attesaBlocchiPredefinita = 5;
    static constexpr int attesaBlocchiMassima = 60;

    explicit Impostazioni(const QString& cartellaProgramma);

    // Reads the file again; a missing or damaged file gives the defaults.
    void leggi();
    // Writes the working year; every other line of the file stays as it was.
    bool scrivi();

    [[nodiscard]] int anno() const { return m_anno; }
    void impostaAnno(int anno) { m_anno = anno; }
    [[nodiscard]] QString server() const;
    // The lock timeout, in seconds, of the windows' write transactions.
    [[nodiscard]] int attesaBlocchi() const;
    [[nodiscard]] bool usaServer() const;
    // Seconds the program waits for the server to answer; a missing, invalid or non-positive value gives the default.
    [[nodiscard]] int attesaConnessione() const;
    [[nodiscard]] QString cartellaProgramma() const { return m_cartella; }
    [[nodiscard]] QString percorsoFile() const;

    // How to reach the database: embedded on the program folder's Archivio.GDB, or the configured server.
    [[nodiscard]] db::ConnectionProfile profiloConnessione() const;

private:
    QString m_cartella;
    FileIni m_file;
    int m_anno = 0;
};
