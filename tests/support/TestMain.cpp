#include "Avvio.h"
#include "Connection.h"

#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    // Windows are driven offscreen; one application object serves every test of the program.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    // "--server": the database tests go through the Firebird server instead of the embedded engine.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--server") == 0)
            qputenv("VELMORA_TEST_MODE", "server");
    QApplication app(argc, argv);
    // The program's own settings: Italian texts, decimal comma, its style.
    Avvio::preparaApplicazione(app);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    db::Connection::shutdownClient();
    return rc;
}
