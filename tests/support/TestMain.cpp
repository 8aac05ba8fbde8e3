#include "Connection.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    // Windows are driven offscreen; one application object serves every test of the program.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    db::Connection::shutdownClient();
    return rc;
}
