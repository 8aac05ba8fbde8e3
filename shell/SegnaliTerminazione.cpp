/*
 * Routes the three termination signals through a socket pair: gestore writes the signal number as
 * one byte on one end, a QSocketNotifier on the other end calls leggi in the event loop, and leggi
 * emits terminazioneRichiesta once. The descriptors and saved handlers are file-level, shared by
 * every instance.
 */
#include "SegnaliTerminazione.h"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only write to a descriptor: the event loop reads the other end.
int descrittori[2] = {-1, -1};
const std::array<int, 3> segnaliGestiti = {SIGTERM, SIGINT, SIGHUP};
struct sigaction precedenti[3];

void gestore(int segnale)
{
    const unsigned char byte = static_cast<unsigned char>(segnale);
    [[maybe_unused]] const auto scritti = ::write(descrittori[0], &byte, 1);
}

} // namespace

SegnaliTerminazione::SegnaliTerminazione(QObject* parent) : QObject(parent)
{
    // If the pair cannot be made, no handler is installed and m_notifica stays empty, which the
    // destructor checks.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, descrittori) != 0)
        return;
    ::fcntl(descrittori[0], F_SETFL, ::fcntl(descrittori[0], F_GETFL) | O_NONBLOCK);
    m_notifica = std::make_unique<QSocketNotifier>(descrittori[1], QSocketNotifier::Read);
    connect(m_notifica.get(), &QSocketNotifier::activated, this, &SegnaliTerminazione::leggi);
    struct sigaction azione = {};
    azione.sa_handler = gestore;
    sigemptyset(&azione.sa_mask);
    azione.sa_flags = SA_RESTART;
    sigset_t sbloccati;
    sigemptyset(&sbloccati);
    // Handlers are in place before the unblock below, so a signal held back by trattieni is
    // delivered to gestore.
    for (size_t i = 0; i < segnaliGestiti.size(); ++i) {
        ::sigaction(segnaliGestiti[i], &azione, &precedenti[i]);
        sigaddset(&sbloccati, segnaliGestiti[i]);
    }
    // A program started by another one may inherit these signals blocked, and would then never hear them.
    ::pthread_sigmask(SIG_UNBLOCK, &sbloccati, nullptr);
}

void SegnaliTerminazione::trattieni()
{
    sigset_t trattenuti;
    sigemptyset(&trattenuti);
    for (const int segnale : segnaliGestiti)
        sigaddset(&trattenuti, segnale);
    ::pthread_sigmask(SIG_BLOCK, &trattenuti, nullptr);
}

SegnaliTerminazione::~SegnaliTerminazione()
{
    if (!m_notifica)
        return;
    // The old handlers come back before the descriptors close, so gestore cannot write to a closed
    // descriptor.
    for (size_t i = 0; i < segnaliGestiti.size(); ++i)
        ::sigaction(segnaliGestiti[i], &precedenti[i], nullptr);
    m_notifica.reset();
    ::close(descrittori[0]);
    ::close(descrittori[1]);
    descrittori[0] = descrittori[1] = -1;
}

void SegnaliTerminazione::leggi()
{
    unsigned char byte = 0;
    if (::read(descrittori[1], &byte, 1) != 1)
        return;
    // A second signal while ending changes nothing.
    if (m_segnale != 0)
        return;
    m_segnale = byte;
    emit terminazioneRichiesta(m_segnale);
}
