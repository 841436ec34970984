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

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(IniFileWrite, ChangesItsSectionAndKeepsTheRest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("init_ini.ini"));
    writeBytes(path, Gbk::encode(QStringLiteral("; 连接\r\n[SetNet]\r\nNET=0\r\nnn=1\r\n\r\n[other]\r\nsn=留下\r\n")));

    writeIniSection(path, QStringLiteral("setnet"), {{QStringLiteral("net"), QStringLiteral("1")}, {QStringLiteral("sn"), QStringLiteral("服务器:5433")}});

    EXPECT_EQ(Gbk::decode(readAll(path)),
              QStringLiteral("; 连接\r\n[SetNet]\r\nnet=1\r\nnn=1\r\nsn=服务器:5433\r\n\r\n[other]\r\nsn=留下\r\n"));
    const IniFile ini(path);
    EXPECT_EQ(ini.readInteger(QStringLiteral("setnet"), QStringLiteral("net"), 0), 1);
    EXPECT_EQ(ini.readString(QStringLiteral("other"), QStringLiteral("sn"), QString()), QStringLiteral("留下"));
}

TEST(IniFileWrite, MakesTheFolderAndTheSection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setini/init_ini.ini"));
    writeIniSection(path, QStringLiteral("setnet"), {{QStringLiteral("net"), QStringLiteral("1")}, {QStringLiteral("dn"), QStringLiteral("hr")}});
    EXPECT_EQ(readAll(path), QByteArray("[setnet]\nnet=1\ndn=hr\n"));

    // A UTF-8 file stays UTF-8 and may hold what GBK cannot.
    const QString utf8 = dir.filePath(QStringLiteral("utf8.ini"));
    writeBytes(utf8, QByteArray("\xEF\xBB\xBF[a]\nx=1\n"));
    writeIniSection(utf8, QStringLiteral("setnet"), {{QStringLiteral("sa"), QStringLiteral("𠀀")}});
    EXPECT_EQ(readAll(utf8), QByteArray("\xEF\xBB\xBF[a]\nx=1\n\n[setnet]\nsa=") + QStringLiteral("𠀀").toUtf8() + "\n");
}

TEST(IniFileWrite, RefusesAValueTheCodePageCannotHoldAndKeepsTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("init_ini.ini"));
    writeBytes(path, QByteArray("[setnet]\nsa=old\n"));
    EXPECT_THROW(writeIniSection(path, QStringLiteral("setnet"), {{QStringLiteral("sa"), QStringLiteral("𠀀")}}), std::runtime_error);
    EXPECT_EQ(readAll(path), QByteArray("[setnet]\nsa=old\n"));
}
