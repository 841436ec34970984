// Reading a resident ID card: the library's calls in their order, the port
// closed on every path once an open was tried, and the record's fields.
#include "archive/idcardread.h"

#include "support/scriptedidcardreader.h"

#include <gtest/gtest.h>

namespace {

const QStringList kOptions = {
    QStringLiteral("setSexType 1"),       QStringLiteral("setNationType 1"),     QStringLiteral("setBornType 3"),
    QStringLiteral("setUserLifeBType 3"), QStringLiteral("setUserLifeEType 3 1"), QStringLiteral("setPhotoPath 1 []"),
    QStringLiteral("setPhotoType 1"),     QStringLiteral("setPhotoName 0")};

QStringList readCalls(int port)
{
    return {QStringLiteral("setMaxRFByte %1 80 0").arg(port), QStringLiteral("startFindIDCard %1").arg(port),
            QStringLiteral("selectIDCard %1").arg(port), QStringLiteral("readMsg %1").arg(port)};
}

TEST(IdCardRead, EachOutcomeCallsTheLibraryInOrderAndClosesThePort)
{
    const QStringList opened = QStringList{QStringLiteral("findReader"), QStringLiteral("openPort 1001")} + kOptions;
    const struct Case {
        const char *name;
        int port;
        int openResult;
        int readResult;
        IdCardRead::Result result;
        int beeps;
        QStringList calls;
    } cases[] = {
        {"no reader", 0, 0, 0, IdCardRead::Result::NoReader, 0, {QStringLiteral("findReader")}},
        {"a reader on a low port", 5, 0, 0, IdCardRead::Result::NotRead, 1, {QStringLiteral("findReader")}},
        {"the reader on port 1000", 1000, 0, 0, IdCardRead::Result::NotRead, 1, {QStringLiteral("findReader")}},
        {"the port does not open", 1001, 3, 0, IdCardRead::Result::OpenFailed, 1,
         opened + QStringList{QStringLiteral("closePort 1001")}},
        {"the card is not read", 1001, 0, 1, IdCardRead::Result::ReadFailed, 1,
         opened + readCalls(1001) + QStringList{QStringLiteral("closePort 1001")}},
        {"the card is read", 1001, 0, 0, IdCardRead::Result::Read, 1,
         opened + readCalls(1001) + QStringList{QStringLiteral("closePort 1001")}},
    };
    for (const Case &c : cases) {
        ScriptedIdCardReader reader;
        reader.port = c.port;
        reader.openResult = c.openResult;
        reader.readResult = c.readResult;
        IdCardRecord fields;
        fields.name = QStringLiteral("张三");
        reader.record = ScriptedIdCardReader::makeRecord(fields);
        int beeps = 0;
        {
            IdCardRead read(reader);
            EXPECT_EQ(read.run([&beeps] { ++beeps; }), c.result) << c.name;
            if (c.result == IdCardRead::Result::Read) {
                EXPECT_EQ(read.record().name, QStringLiteral("张三")) << c.name;
            }
            EXPECT_FALSE(reader.calls.contains(QStringLiteral("closePort 1001")))
                << c.name << ": the port stays open while the record is used";
        }
        EXPECT_EQ(beeps, c.beeps) << c.name;
        EXPECT_EQ(reader.calls, c.calls) << c.name;
    }
}

TEST(IdCardRead, MessagesOfTheOutcomes)
{
    EXPECT_EQ(IdCardRead::message(IdCardRead::Result::NoReader), QStringLiteral("没有找到身份证读卡器！"));
    EXPECT_EQ(IdCardRead::message(IdCardRead::Result::OpenFailed), QStringLiteral("打开身份证读卡器端口失败！"));
    EXPECT_EQ(IdCardRead::message(IdCardRead::Result::ReadFailed), QStringLiteral("读取身份证信息错误！请放好身份证！"));
    EXPECT_TRUE(IdCardRead::message(IdCardRead::Result::NotRead).isEmpty());
    EXPECT_TRUE(IdCardRead::message(IdCardRead::Result::Read).isEmpty());
}

TEST(IdCardRecord, FieldsEndAtTheirFirstZeroOrTheirSizeAndAreTrimmed)
{
    QByteArray record(kIdCardRecordSize, '\0');
    auto put = [&record](int offset, const QByteArray &bytes) { record.replace(offset, bytes.size(), bytes); };
    put(0, Gbk::encode(QStringLiteral("  欧阳明  ")) + QByteArray("\0junk", 5));
    put(32, Gbk::encode(QStringLiteral("男")));
    put(38, Gbk::encode(QStringLiteral("汉")));
    put(58, QByteArray("1990-05-17"));
    // The address fills all its 72 bytes: 36 two-byte characters, no zero.
    const QString address = QString(36, QChar(u'路'));
    ASSERT_EQ(Gbk::encode(address).size(), 72);
    put(76, Gbk::encode(address));
    put(148, QByteArray("110101199005171234    "));
    put(292, Gbk::encode(QStringLiteral("/tmp/照片/110101199005171234.jpg")));

    const IdCardRecord r = parseIdCardRecord(record);
    EXPECT_EQ(r.name, QStringLiteral("欧阳明"));
    EXPECT_EQ(r.sex, QStringLiteral("男"));
    EXPECT_EQ(r.nation, QStringLiteral("汉"));
    EXPECT_EQ(r.birthDate, QStringLiteral("1990-05-17"));
    EXPECT_EQ(r.address, address) << "the ID number after it is not part of it";
    EXPECT_EQ(r.idNumber, QStringLiteral("110101199005171234"));
    EXPECT_EQ(r.photoFile, QStringLiteral("/tmp/照片/110101199005171234.jpg"));

    const IdCardRecord shortRecord = parseIdCardRecord(record.left(40));
    EXPECT_EQ(shortRecord.name, QStringLiteral("欧阳明"));
    EXPECT_EQ(shortRecord.sex, QStringLiteral("男"));
    EXPECT_TRUE(shortRecord.address.isEmpty());
    EXPECT_TRUE(shortRecord.photoFile.isEmpty());
}

TEST(IdCardRecord, WithoutTheLibraryNoReaderIsFound)
{
    setIdCardReader(nullptr);
    IdCardRead read(idCardReader());
    EXPECT_EQ(read.run({}), IdCardRead::Result::NoReader);
    EXPECT_EQ(loadIdCardLibrary(), nullptr) << "no vendor library on this system";
}

} // namespace
