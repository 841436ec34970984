#include "platform/text/gbk.h"
#include "platform/text/inifile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(IniFile, ReadsGbkSectionsCaseInsensitively)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("init_ini.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Gbk::encode(QStringLiteral("; comment\r\n[SetNet]\r\nSN = 服务器:5433 \r\nnet=1\r\nnn=abc\r\n[other]\r\nsn=x\r\n")));
    f.close();

    const IniFile ini(path);
    EXPECT_TRUE(ini.exists());
    EXPECT_EQ(ini.readString(QStringLiteral("setnet"), QStringLiteral("sn"), QString()), QStringLiteral("服务器:5433"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("setnet"), QStringLiteral("net"), 0), 1);
    EXPECT_EQ(ini.readInteger(QStringLiteral("setnet"), QStringLiteral("nn"), 7), 7); // not a number
    EXPECT_EQ(ini.readString(QStringLiteral("setnet"), QStringLiteral("sa"), QStringLiteral("sa")), QStringLiteral("sa"));
}

TEST(IniFile, MissingFileGivesDefaults)
{
    const IniFile ini(QStringLiteral("/nonexistent/init_ini.ini"));
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readString(QStringLiteral("setnet"), QStringLiteral("dn"), QStringLiteral("korvanedb")), QStringLiteral("korvanedb"));
}
