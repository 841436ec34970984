/*
 * Checks reading and rewriting of INI files against real files in a temporary folder. Each test
 * puts exact bytes on disk, then goes through IniFile or writeIniSection, and compares either the
 * values read back or the whole file byte for byte. The byte comparison is what shows that
 * untouched lines, line endings and encoding survive a write. Refused writes are checked by their
 * message and by the file staying as it was.
 */
#include "platform/text/gbk.h"
#include "platform/text/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(IniFile, ReadsGbkSectionsCaseInsensitively)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"init_ini.ini"_s);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The key is upper case with spaces around its value, and a second sn sits in [other], so the
    // lookup must fold case, trim and stay inside its section.
    f.write(Gbk::encode(u"; comment\r\n[SetNet]\r\nSN = 服务器:5433 \r\nnet=1\r\nnn=abc\r\n[other]\r\nsn=x\r\n"_s));
    // Closing flushes the buffered bytes; f is still in scope when IniFile opens the path.
    f.close();

    const IniFile ini(path);
    EXPECT_TRUE(ini.exists());
    EXPECT_EQ(ini.readString(u"setnet"_s, u"sn"_s, QString()), u"服务器:5433"_s);
    EXPECT_EQ(ini.readInteger(u"setnet"_s, u"net"_s, 0), 1);
    EXPECT_EQ(ini.readInteger(u"setnet"_s, u"nn"_s, 7), 7); // not a number
    EXPECT_EQ(ini.readString(u"setnet"_s, u"sa"_s, u"sa"_s), u"sa"_s);
}

TEST(IniFile, MissingFileGivesDefaults)
{
    const IniFile ini(u"/nonexistent/init_ini.ini"_s);
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readString(u"setnet"_s, u"dn"_s, u"korvanedb"_s), u"korvanedb"_s);
}

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(IniFileWrite, ChangesItsSectionAndKeepsTheRest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"init_ini.ini"_s);
    writeBytes(path, Gbk::encode(u"; 连接\r\n[SetNet]\r\nNET=0\r\nnn=1\r\n\r\n[other]\r\nsn=留下\r\n"_s));

    // NET=0 is replaced in place and takes the caller's spelling, while the new sn goes after
    // nn=1, before the blank line that ends the section.
    writeIniSection(path, u"setnet"_s, {{u"net"_s, u"1"_s}, {u"sn"_s, u"服务器:5433"_s}});

    EXPECT_EQ(Gbk::decode(readAll(path)),
              u"; 连接\r\n[SetNet]\r\nnet=1\r\nnn=1\r\nsn=服务器:5433\r\n\r\n[other]\r\nsn=留下\r\n"_s);
    const IniFile ini(path);
    EXPECT_EQ(ini.readInteger(u"setnet"_s, u"net"_s, 0), 1);
    EXPECT_EQ(ini.readString(u"other"_s, u"sn"_s, QString()), u"留下"_s);
}

TEST(IniFileWrite, MakesTheFolderAndTheSection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"setini/init_ini.ini"_s);
    writeIniSection(path, u"setnet"_s, {{u"net"_s, u"1"_s}, {u"dn"_s, u"hr"_s}});
    EXPECT_EQ(readAll(path), QByteArray("[setnet]\nnet=1\ndn=hr\n"));

    // A UTF-8 file stays UTF-8 and may hold what GBK cannot.
    const QString utf8 = dir.filePath(u"utf8.ini"_s);
    writeBytes(utf8, QByteArray("\xEF\xBB\xBF[a]\nx=1\n"));
    writeIniSection(utf8, u"setnet"_s, {{u"sa"_s, u"𠀀"_s}});
    EXPECT_EQ(readAll(utf8), QByteArray("\xEF\xBB\xBF[a]\nx=1\n\n[setnet]\nsa=") + u"𠀀"_s.toUtf8() + "\n");
}

// What a refused write says, in Chinese, naming the file.
static QString thrownText(const std::function<void()> &write)
{
    try {
        write();
    } catch (const std::runtime_error &e) {
        // Other exception types pass through and fail the test; an empty result means nothing was
        // thrown.
        return QString::fromUtf8(e.what());
    }
    return {};
}

TEST(IniFileWrite, RefusesAValueTheCodePageCannotHoldAndKeepsTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"init_ini.ini"_s);
    writeBytes(path, QByteArray("[setnet]\nsa=old\n"));
    EXPECT_EQ(thrownText([&] { writeIniSection(path, u"setnet"_s, {{u"sa"_s, u"𠀀"_s}}); }),
              u"文件【%1】：sa 的值中有“𠀀”，文件的编码无法保存这个字符"_s.arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(readAll(path), QByteArray("[setnet]\nsa=old\n"));
}

// setini/init_ini.ini is read with a cap of 1 MB: a larger file is not read
// at all (every key takes its default) and is not rewritten either.
TEST(IniFile, AnOversizedFileIsNotReadNorWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"init_ini.ini"_s);
    // 17 bytes of settings plus 1,048,576 semicolons pass the cap by 17. The net=1 in front is
    // well formed, so reading 0 below shows that nothing was parsed.
    const QByteArray bytes = "[setnet]\r\nnet=1\r\n" + QByteArray(1024 * 1024, ';');
    writeBytes(path, bytes);
    const IniFile ini(path);
    EXPECT_TRUE(ini.tooLarge());
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readInteger(u"setnet"_s, u"net"_s, 0), 0);
    EXPECT_EQ(thrownText([&] { writeIniSection(path, u"setnet"_s, {{u"net"_s, u"0"_s}}); }),
              u"文件【%1】：文件大于1 MB，不是本程序的设置，没有改写"_s.arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(readAll(path), bytes);

    writeBytes(path, "[setnet]\r\nnet=1\r\n");
    EXPECT_FALSE(IniFile(path).tooLarge());
    EXPECT_EQ(IniFile(path).readInteger(u"setnet"_s, u"net"_s, 0), 1);
}
