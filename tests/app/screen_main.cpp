// The main of the screen suites: Qt runs offscreen on one screen of
// 1366x768, the smallest screen an office machine has, so that a window's
// place and size are judged where the operator meets them.
#include "platform/ui/korvanapplication.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // A real display named by the caller (a virtual one under a window
    // manager, to see the windows as the operator does) is kept.
    const QByteArray given = qgetenv("QT_QPA_PLATFORM");
    if (!given.isEmpty() && !given.startsWith("offscreen")) {
        KorvanApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    }
    const QString config = QDir::temp().filePath(QStringLiteral("korvan-screen-1366x768.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 2;
    file.write(R"({"screens": [{"name": "office", "x": 0, "y": 0, "width": 1366, "height": 768,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    KorvanApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
