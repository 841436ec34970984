// Bound boxes keep working after showing a value failed, and refuse what
// the engines would not store as typed.
#include "support/dbtest.h"
#include "support/refusedcharacters.h"

#include "platform/db/recordset.h"
#include "platform/media/jpeg.h"
#include "platform/ui/binders.h"
#include "platform/ui/columnboxes.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class BinderFailure : public DbTest {};
KORVAN_ENGINES(BinderFailure);

TEST_P(BinderFailure, APictureThatCannotBeReadLeavesTheBoxesWorking)
{
    db().exec(u"insert into [人事档案]([编号],[姓名]) values ('001','张三')"_s);
    db().exec(u"insert into [人事档案]([编号],[姓名]) values ('002','李四')"_s);
    RecordSet rs(db());
    rs.open(u"select * from [人事档案] order by [编号]"_s);
    QWidget form;
    auto *name = new QLineEdit(&form);
    auto *photo = new QLabel(&form);
    FieldBindings bindings(&rs);
    bindings.bind(name, u"姓名"_s);
    bindings.bind(photo, u"Image"_s);

    // The picture is read on demand; its column has gone, so showing fails.
    db().exec(u"alter table [人事档案] rename column [Image] to [相片]"_s);
    EXPECT_THROW(rs.next(), DbError);

    EXPECT_EQ(name->text(), u"李四"_s);

    // Once the column is back, the picture box takes a new picture again.
    db().exec(u"alter table [人事档案] rename column [相片] to [Image]"_s);
    name->selectAll();
    QTest::keyClicks(name, u"Li Siguang"_s);
    QImage image(16, 20, QImage::Format_RGB888);
    image.fill(Qt::darkCyan);
    bindings.setPicture(u"Image"_s, Jpeg::encode(image));
    EXPECT_EQ(rs.state(), RecordSet::State::Edit);
    EXPECT_EQ(rs.value(u"姓名"_s).toString(), u"Li Siguang"_s);
    EXPECT_FALSE(rs.value(u"Image"_s).isNull());
    rs.post();
    EXPECT_FALSE(db().scalar(u"select [Image] from [人事档案] where [编号]='002'"_s).isNull());
}

TEST_P(BinderFailure, ABoundBoxTakesItsColumnsLengthAndShowsAStoredValueWhole)
{
    const QString wide = QString::fromUcs4(U"\U00020000").repeated(50); // 50 characters, 100 UTF-16 units
    db().exec(u"insert into [人事档案]([编号],[姓名]) values ('001',?)"_s, {wide});
    db().exec(u"insert into [人事档案]([编号],[姓名]) values ('002','李四')"_s);
    RecordSet rs(db());
    RecordSet untabled(db());
    QWidget form;
    auto *name = new QLineEdit(&form);
    auto *sex = new QComboBox(&form);
    sex->setEditable(true);
    auto *birth = new QLineEdit(&form);
    auto *free = new QLineEdit(&form);
    FieldBindings bindings(&rs);
    bindings.bind(name, u"姓名"_s);
    bindings.bind(sex, u"性别"_s);
    bindings.bind(birth, u"出生日期"_s);
    FieldBindings others(&untabled);
    others.bind(free, u"姓名"_s);
    // Bound before the list is read: the length comes with its table.
    EXPECT_EQ(lengthLimit(name), 0);
    rs.open(u"select * from [人事档案] order by [编号]"_s);
    EXPECT_EQ(lengthLimit(name), 50);
    EXPECT_EQ(lengthLimit(sex->lineEdit()), 20);
    EXPECT_EQ(lengthLimit(birth), 0) << "a date column has no length";
    EXPECT_EQ(lengthLimit(free), 0) << "a list of no table";
    EXPECT_EQ(name->text(), wide) << "never cut";
    // A limit of the window's own stays.
    limitLength(birth, 10);
    rs.next();
    EXPECT_EQ(lengthLimit(birth), 10);
    EXPECT_EQ(name->text(), u"李四"_s);

    // Typing past the column stops at its end.
    name->selectAll();
    QTest::keyClicks(name, QString(60, QLatin1Char('x')));
    EXPECT_EQ(name->text(), QString(50, QLatin1Char('x')));
    EXPECT_EQ(rs.value(u"姓名"_s).toString(), QString(50, QLatin1Char('x')));
}

// Characters the engines would not store as typed: the local file ends a
// text at a NUL and turns U+FFFE into U+FFFD, the server refuses a NUL, and
// half of a character is no character at all. Each is refused at the save,
// in a one-line box and in a memo alike, and nothing is written; what the
// rule lets through reads back as typed on both engines.
class TypedText : public DbTest {};
KORVAN_ENGINES(TypedText);

TEST_P(TypedText, ABoxRefusesWhatAnEngineWouldNotStoreAsTypedAndWritesNothing)
{
    db().exec(u"update [公司信息] set [公司名称]='华成',[公司简介]='简介'"_s);
    RecordSet rs(db());
    rs.open(u"select * from [公司信息]"_s);
    QWidget form;
    auto *name = new QLineEdit(&form);
    auto *memo = new QPlainTextEdit(&form);
    FieldBindings bindings(&rs);
    bindings.bind(name, u"公司名称"_s);
    bindings.bind(memo, u"公司简介"_s);
    const QString stored = u"华成|简介"_s;
    const auto storedRow = [&] {
        const Rows rows = db().query(u"select [公司名称],[公司简介] from [公司信息]"_s);
        return rows.data.at(0).at(0).toString() + QLatin1Char('|') + rows.data.at(0).at(1).toString();
    };
    for (const RefusedCharacter &c : kRefusedCharacters) {
        SCOPED_TRACE(c.what);
        const QString typed = u"华成"_s + c.text() + u"公司"_s;
        // As a paste puts it: no key types these characters.
        name->selectAll();
        name->insert(typed);
        EXPECT_EQ(rs.value(u"公司名称"_s).toString(), typed);
        try {
            rs.post();
            FAIL() << "written";
        } catch (const TextRefused &e) {
            EXPECT_EQ(e.message(), c.refusalOf(u"公司名称"_s));
        }
        EXPECT_EQ(rs.state(), RecordSet::State::Edit);
        EXPECT_EQ(name->text(), typed) << "the box keeps what was typed";
        EXPECT_EQ(storedRow(), stored);
        rs.cancel();

        // A memo takes tabs and line breaks, and nothing of the above; its
        // box itself hands a line separator over as a line break.
        memo->setPlainText(u"第一行\n\t"_s + c.text());
        if (c.unit == 0x2028) {
            EXPECT_EQ(rs.value(u"公司简介"_s).toString(), u"第一行\n\t\n"_s);
            rs.cancel();
            continue;
        }
        try {
            rs.post();
            FAIL() << "written";
        } catch (const TextRefused &e) {
            EXPECT_EQ(e.message(), c.refusalOf(u"公司简介"_s));
        }
        EXPECT_EQ(storedRow(), stored);
        rs.cancel();
    }

    // Neighbours the rule lets through are stored as typed on both engines:
    // the replacement character, a no-break space, a zero-width space, a
    // private-use character, 𠀀, and a memo's tabs and line breaks.
    const QString fine = u"华\uFFFD\u00A0\u200B\uE000"_s + QString::fromUcs4(U"\U00020000");
    name->selectAll();
    name->insert(fine);
    memo->setPlainText(u"第一行\n\t第二行"_s);
    rs.post();
    EXPECT_EQ(storedRow(), fine + u"|第一行\n\t第二行"_s);
}

} // namespace
