// Creates the database of an installation: Archivio.GDB in the given folder (by default the folder of this program),
// dialect 3, page size 8192, character set UTF8. An existing file is never touched.
//
//   velmora-crea-archivio [CARTELLA]               an empty archive: the program fills it with its tables the first
//                                                  time it connects
//   velmora-crea-archivio --demo [CARTELLA]        the demo shop, a year of work
//   velmora-crea-archivio --scala CARTELLA [--fattore F]   the shop at scale, every count times F (1: full size)
//   --seme N, --data AAAA-MM-GG                    the seed of the choices and the day of creation (today)

#include "Connection.h"
#include "DbError.h"
#include "NegozioEsempio.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <cstdio>
#include <optional>

namespace {

const char* const Uso = "Uso: velmora-crea-archivio [CARTELLA]\n"
                        "     velmora-crea-archivio --demo [CARTELLA] [--seme N] [--data AAAA-MM-GG]\n"
                        "     velmora-crea-archivio --scala CARTELLA [--fattore F] [--seme N] [--data AAAA-MM-GG]\n";

// Prints the message and the usage text to stderr and returns 2, so that argument errors exit with
// 2 while failed creations exit with 1.
int sbagliato(const QString& messaggio)
{
    std::fprintf(stderr, "%s\n%s", qPrintable(messaggio), Uso);
    return 2;
}

// Builds Archivio.GDB inside folder and creates it with page size 8192; a database error is
// printed to stderr and gives 1.
int archivioVuoto(const QString& folder)
{
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("Archivio.GDB"));
    // An existing file counts as success (0) and is left untouched, so running the tool twice is
    // harmless.
    if (QFileInfo::exists(path)) {
        std::printf("Archivio già presente: %s\n", qPrintable(path));
        return 0;
    }
    db::ConnectionProfile profile;
    profile.databasePath = path;
    try {
        db::Connection::createDatabase(profile, 8192);
        std::printf("Archivio creato: %s\n", qPrintable(path));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "Impossibile creare l'archivio %s: %s\n", qPrintable(path), qPrintable(e.text()));
        return 1;
    }
    return 0;
}

} // namespace

// Parses the arguments, checks which options go together, then makes either an empty archive or
// the sample shop; both paths call shutdownClient before returning, while argument errors return
// earlier without it.
int main(int argc, char* argv[])
{
    // Pictures are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QStringList args = app.arguments();
    // Drops the program name so only the user's arguments are scanned.
    args.removeFirst();

    ParametriNegozio parametri;
    bool esempio = false;
    bool fattoreDato = false;
    QString cartella;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Takes the next argument as this option's value only if there is one and it does not
        // start with "--"; it advances i so the loop skips the value. For example, in "--seme
        // --demo" --seme gets no value and is rejected.
        const auto valore = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--")))
                return std::nullopt;
            return args.at(++i);
        };
        if (a == QLatin1String("--demo") || a == QLatin1String("--scala")) {
            // Giving --demo or --scala a second time, or both, is an error.
            if (esempio)
                return sbagliato(QStringLiteral("Indicare solo una tra --demo e --scala."));
            esempio = true;
            parametri.tipo =
                a == QLatin1String("--demo") ? ParametriNegozio::Tipo::Dimostrativo : ParametriNegozio::Tipo::Scala;
            // --scala takes its folder straight away, so a later bare argument is refused as a
            // second folder.
            if (parametri.tipo == ParametriNegozio::Tipo::Scala) {
                const auto v = valore();
                if (!v)
                    return sbagliato(QStringLiteral("--scala vuole la cartella in cui creare l'archivio."));
                cartella = *v;
            }
        } else if (a == QLatin1String("--fattore")) {
            const auto v = valore();
            bool ok = false;
            // A comma is read as the decimal point: "0,5" becomes 0.5. A missing value leaves ok
            // false, which is rejected.
            parametri.fattore = v ? QString(*v).replace(u',', u'.').toDouble(&ok) : 0;
            // The factor must lie in (0, 10].
            if (!ok || parametri.fattore <= 0 || parametri.fattore > 10)
                return sbagliato(
                    QStringLiteral("--fattore vuole un numero maggiore di 0 e non oltre 10 (1 = grandezza piena)."));
            fattoreDato = true;
        } else if (a == QLatin1String("--seme")) {
            const auto v = valore();
            bool ok = false;
            parametri.seme = v ? v->toULongLong(&ok) : 0;
            if (!ok)
                return sbagliato(QStringLiteral("--seme vuole un numero intero non negativo."));
        } else if (a == QLatin1String("--data")) {
            const auto v = valore();
            parametri.data = v ? QDate::fromString(*v, QStringLiteral("yyyy-MM-dd")) : QDate();
            if (!parametri.data.isValid())
                return sbagliato(
                    QStringLiteral("--data vuole una data nella forma AAAA-MM-GG, per esempio 2026-03-31."));
            // The day of creation may be today or earlier, never later.
            if (parametri.data > QDate::currentDate())
                return sbagliato(QStringLiteral("--data non può essere dopo oggi."));
        } else if (a.startsWith(QLatin1String("--"))) {
            return sbagliato(QStringLiteral("Opzione sconosciuta: %1").arg(a));
        } else if (cartella.isEmpty()) {
            cartella = a;
        } else {
            return sbagliato(QStringLiteral("Una sola cartella, per favore: %1").arg(a));
        }
    }
    // With no folder given, the archive goes next to the executable.
    if (cartella.isEmpty())
        cartella = QCoreApplication::applicationDirPath();
    if (!esempio) {
        // --seme leaves no flag behind, because 0 is a valid seed, so its presence is found by
        // searching the arguments.
        if (fattoreDato || parametri.data.isValid() || args.contains(QStringLiteral("--seme")))
            return sbagliato(QStringLiteral("--fattore, --seme e --data valgono solo con --demo o --scala."));
        const int rc = archivioVuoto(cartella);
        db::Connection::shutdownClient();
        return rc;
    }
    // --fattore only makes sense with --scala; --demo always builds at its own size.
    if (fattoreDato && parametri.tipo == ParametriNegozio::Tipo::Dimostrativo)
        return sbagliato(QStringLiteral("--fattore vale solo con --scala."));

    parametri.cartella = cartella;
    // Each progress line is flushed at once, so it shows while creation runs, even when output is
    // piped.
    parametri.avanzamento = [](const QString& testo) {
        std::printf("%s\n", qPrintable(testo));
        std::fflush(stdout);
    };
    int rc = 0;
    try {
        // Only ErroreNegozio is caught here and turned into exit code 1; any other exception
        // leaves main.
        NegozioEsempio(parametri).crea();
    } catch (const ErroreNegozio& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.messaggio()));
        rc = 1;
    }
    db::Connection::shutdownClient();
    return rc;
}
