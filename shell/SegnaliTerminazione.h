#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

// Turns SIGTERM, SIGINT and SIGHUP (logout, shutdown, Ctrl+C) into a signal of the event loop, so the program
// ends in order instead of dying with its connection open. The previous handlers come back when it is destroyed.
class SegnaliTerminazione : public QObject
{
    Q_OBJECT

public:
    explicit SegnaliTerminazione(QObject* parent = nullptr);
    ~SegnaliTerminazione() override;

    // Holds the three signals back from the start of the program, before any thread exists, until a
    // SegnaliTerminazione takes them: one that arrives while the program is still starting waits for it instead
    // of killing the program.
    static void trattieni();

    // A termination signal arrived.
    [[nodiscard]] bool ricevuto() const { return m_segnale != 0; }
    [[nodiscard]] int segnale() const { return m_segnale; }

signals:
    void terminazioneRichiesta(int segnale);

private:
    void leggi();

    std::unique_ptr<QSocketNotifier> m_notifica;
    int m_segnale = 0;
};
