// Reading a resident ID card: the library's calls in their order, the port
// closed on every path once an open was tried, and the record's fields.
#include "archive/idcardread.h"

#include "support/scriptedidcardreader.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the card reading against a scripted reader that logs each library call as a line of text,
// so a whole session is checked by comparing lists. IdCardRead finds the reader, opens its port,
// sets the options listed here, reads the card and closes the port when it is destroyed. The
// remaining tests cover the messages, the cutting of the fixed-size record into fields, and the
// behaviour when no library is present.
const QStringList kOptions = {
    u"setSexType 1"_s,       u"setNationType 1"_s,     u"setBornType 3"_s,
    u"setUserLifeBType 3"_s, u"setUserLifeEType 3 1"_s, u"setPhotoPath 1 []"_s,
    u"setPhotoType 1"_s,     u"setPhotoName 0"_s};

// The calls that follow the options once the port is open. Each carries the port number, and
// readMsg comes last, after the card has been found and selected.
QStringList readCalls(int port)
{
    return {u"setMaxRFByte %1 80 0"_s.arg(port), u"startFindIDCard %1"_s.arg(port),
            u"selectIDCard %1"_s.arg(port), u"readMsg %1"_s.arg(port)};
}

TEST(IdCardRead, EachOutcomeCallsTheLibraryInOrderAndClosesThePort)
{
    // The options belong to the common part because they are also set when openPort reports a
    // failure; only the card calls are then left out.
    const QStringList opened = QStringList{u"findReader"_s, u"openPort 1001"_s} + kOptions;
    const struct Case {
        const char *name;
        // What findReader returns: 0 means no reader. The calls go on from 1001 only; 1000, the
        // boundary, ends after the search just as 5 does.
        int port;
        int openResult;
        int readResult;
        IdCardRead::Result result;
        // One beep as soon as any reader is found, whatever happens afterwards, and none without a
        // reader.
        int beeps;
        QStringList calls;
    } cases[] = {
        {"no reader", 0, 0, 0, IdCardRead::Result::NoReader, 0, {u"findReader"_s}},
        {"a reader on a low port", 5, 0, 0, IdCardRead::Result::NotRead, 1, {u"findReader"_s}},
        {"the reader on port 1000", 1000, 0, 0, IdCardRead::Result::NotRead, 1, {u"findReader"_s}},
        {"the port does not open", 1001, 3, 0, IdCardRead::Result::OpenFailed, 1,
         opened + QStringList{u"closePort 1001"_s}},
        {"the card is not read", 1001, 0, 1, IdCardRead::Result::ReadFailed, 1,
         opened + readCalls(1001) + QStringList{u"closePort 1001"_s}},
        {"the card is read", 1001, 0, 0, IdCardRead::Result::Read, 1,
         opened + readCalls(1001) + QStringList{u"closePort 1001"_s}},
    };
    for (const Case &c : cases) {
        ScriptedIdCardReader reader;
        reader.port = c.port;
        reader.openResult = c.openResult;
        reader.readResult = c.readResult;
        IdCardRecord fields;
        fields.name = u"张三"_s;
        reader.record = ScriptedIdCardReader::makeRecord(fields);
        int beeps = 0;
        {
            // Lives in a block of its own, since its destructor closes the port. The check inside
            // the block and the full list after it together fix the moment of closing.
            IdCardRead read(reader);
            EXPECT_EQ(read.run([&beeps] { ++beeps; }), c.result) << c.name;
            if (c.result == IdCardRead::Result::Read) {
                EXPECT_EQ(read.record().name, u"张三"_s) << c.name;
            }
            EXPECT_FALSE(reader.calls.contains(u"closePort 1001"_s))
                << c.name << ": the port stays open while the record is used";
        }
        EXPECT_EQ(beeps, c.beeps) << c.name;
        EXPECT_EQ(reader.calls, c.calls) << c.name;
    }
}

TEST(IdCardRead, MessagesOfTheOutcomes)
{
    EXPECT_EQ(IdCardRead::message(IdCardRead::Result::NoReader), u"没有找到身份证读卡器！"_s);
    EXPECT_EQ(IdCardRead::message(IdCardRead::Result::OpenFailed), u"打开身份证读卡器端口失败！"_s);
    EXPECT_EQ(IdCardRead::message(IdCardRead::Result::ReadFailed), u"读取身份证信息错误！请放好身份证！"_s);
    // Neither outcome has anything to tell the operator, so the text is empty and a caller can
    // test for that.
    EXPECT_TRUE(IdCardRead::message(IdCardRead::Result::NotRead).isEmpty());
    EXPECT_TRUE(IdCardRead::message(IdCardRead::Result::Read).isEmpty());
}

TEST(IdCardRecord, FieldsEndAtTheirFirstZeroOrTheirSizeAndAreTrimmed)
{
    QByteArray record(kIdCardRecordSize, '\0');
    // Replaces as many bytes as it writes, so the record keeps its size and the later offsets stay
    // right.
    auto put = [&record](int offset, const QByteArray &bytes) { record.replace(offset, bytes.size(), bytes); };
    // The length 5 is given because the text starts with a zero, at which the constructor would
    // otherwise stop. What follows that zero must not appear in the name.
    put(0, Gbk::encode(u"  欧阳明  "_s) + QByteArray("\0junk", 5));
    put(32, Gbk::encode(u"男"_s));
    put(38, Gbk::encode(u"汉"_s));
    put(58, QByteArray("1990-05-17"));
    // The address fills all its 72 bytes: 36 two-byte characters, no zero.
    const QString address = QString(36, QChar(u'路'));
    ASSERT_EQ(Gbk::encode(address).size(), 72);
    // Bytes 76 to 147 are filled completely and the ID number starts at 148, so only the field
    // size can end the address.
    put(76, Gbk::encode(address));
    put(148, QByteArray("110101199005171234    "));
    put(292, Gbk::encode(u"/tmp/照片/110101199005171234.jpg"_s));

    const IdCardRecord r = parseIdCardRecord(record);
    EXPECT_EQ(r.name, u"欧阳明"_s);
    EXPECT_EQ(r.sex, u"男"_s);
    EXPECT_EQ(r.nation, u"汉"_s);
    EXPECT_EQ(r.birthDate, u"1990-05-17"_s);
    EXPECT_EQ(r.address, address) << "the ID number after it is not part of it";
    EXPECT_EQ(r.idNumber, u"110101199005171234"_s);
    EXPECT_EQ(r.photoFile, u"/tmp/照片/110101199005171234.jpg"_s);

    // Cut at 40 bytes, the record still holds name and sex, while fields starting beyond its end
    // come out empty.
    const IdCardRecord shortRecord = parseIdCardRecord(record.left(40));
    EXPECT_EQ(shortRecord.name, u"欧阳明"_s);
    EXPECT_EQ(shortRecord.sex, u"男"_s);
    EXPECT_TRUE(shortRecord.address.isEmpty());
    EXPECT_TRUE(shortRecord.photoFile.isEmpty());
}

TEST(IdCardRecord, WithoutTheLibraryNoReaderIsFound)
{
    setIdCardReader(nullptr);
    IdCardRead read(idCardReader());
    // An empty callback is enough, as nothing beeps when no reader is found.
    EXPECT_EQ(read.run({}), IdCardRead::Result::NoReader);
    EXPECT_EQ(loadIdCardLibrary(), nullptr) << "no vendor library on this system";
}

} // namespace
