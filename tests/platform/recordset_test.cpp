#include "support/dbtest.h"

#include "platform/db/recordset.h"

#include <QLocale>

#include <clocale>

#include <limits>

namespace {

class RecordSetTest : public DbTest {
protected:
    void addPick(const QString &no, const QString &dep)
    {
        db().exec(QStringLiteral("insert into [选择员工] ([员工编号],[所属部门],[操作员]) values (?,?,'admin')"), {no, dep});
    }
};
KORVAN_ENGINES(RecordSetTest);

TEST_P(RecordSetTest, InsertReturnsTheNewKeyAndReadsDefaultsBack)
{
    RecordSet rs(db());
    rs.open(QStringLiteral("select * from [管理员] order by [sid]"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.keyFields(), QStringList{QStringLiteral("sid")});
    rs.append();
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    EXPECT_EQ(rs.recNo(), 2);
    rs.setValue(QStringLiteral("用户名"), QStringLiteral("王五"));
    rs.post();
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
    const qint64 key = rs.value(QStringLiteral("sid")).toLongLong();
    EXPECT_GT(key, 1);
    // Defaults of the database show after the post.
    EXPECT_EQ(rs.value(QStringLiteral("系统设置")), QVariant(false));
    EXPECT_EQ(db().scalar(QStringLiteral("select [用户名] from [管理员] where [sid]=?"), {key}).toString(),
              QStringLiteral("王五"));
}

TEST_P(RecordSetTest, EditThenCancelRestoresTheOldValues)
{
    addPick(QStringLiteral("1"), QStringLiteral("总公司"));
    RecordSet rs(db());
    rs.open(QStringLiteral("select * from [选择员工]"));
    rs.setValue(QStringLiteral("所属部门"), QStringLiteral("总公司\\销售部"));
    EXPECT_EQ(rs.state(), RecordSet::State::Edit);
    EXPECT_EQ(rs.oldValue(QStringLiteral("所属部门")).toString(), QStringLiteral("总公司"));
    rs.cancel();
    EXPECT_EQ(rs.value(QStringLiteral("所属部门")).toString(), QStringLiteral("总公司"));
    EXPECT_EQ(db().scalar(QStringLiteral("select [所属部门] from [选择员工]")).toString(), QStringLiteral("总公司"));

    rs.append();
    rs.cancel();
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.recNo(), 1);
}

TEST_P(RecordSetTest, PostWritesOnlyThatRowAndQuotesRoundTrip)
{
    addPick(QStringLiteral("1"), QStringLiteral("A"));
    addPick(QStringLiteral("2"), QStringLiteral("B"));
    RecordSet rs(db());
    rs.open(QStringLiteral("select * from [选择员工] order by [员工编号]"));
    rs.setRecNo(2);
    const QString name = QStringLiteral("O'Neil \"x\" 张");
    rs.setValue(QStringLiteral("员工姓名"), name);
    rs.post();
    EXPECT_EQ(db().scalar(QStringLiteral("select [员工姓名] from [选择员工] where [员工编号]='2'")).toString(), name);
    EXPECT_TRUE(db().scalar(QStringLiteral("select [员工姓名] from [选择员工] where [员工编号]='1'")).isNull());
    rs.refresh();
    EXPECT_EQ(rs.recNo(), 2);
    EXPECT_EQ(rs.value(QStringLiteral("员工姓名")).toString(), name);
}

TEST_P(RecordSetTest, EditedKeyIsWrittenByItsOldValue)
{
    db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名]) values ('001','张三')"));
    RecordSet rs(db());
    rs.open(QStringLiteral("select * from [人事档案] order by [编号]"));
    EXPECT_EQ(rs.keyFields(), QStringList{QStringLiteral("编号")});
    rs.setValue(QStringLiteral("编号"), QStringLiteral("002"));
    rs.post();
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [人事档案] where [编号]='001'")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("select [姓名] from [人事档案] where [编号]='002'")).toString(),
              QStringLiteral("张三"));
}

TEST_P(RecordSetTest, DatesAreIsoWhateverTheLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    RecordSet rs(db());
    rs.open(QStringLiteral("select * from [公司信息]"));
    rs.setValue(QStringLiteral("成立日期"), QDate(2008, 3, 5));
    rs.post();
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(before);
    EXPECT_EQ(rs.value(QStringLiteral("成立日期")).toString(), QStringLiteral("2008-03-05"));
    // A typed date without leading zeros is stored in the one form.
    rs.setValue(QStringLiteral("成立日期"), QStringLiteral("2009-7-1"));
    rs.post();
    EXPECT_EQ(db().scalar(QStringLiteral("select [成立日期] from [公司信息]")).toString(), QStringLiteral("2009-07-01"));
}

TEST_P(RecordSetTest, RefusesNonNumbersAndBadDatesNamingTheField)
{
    db().exec(QStringLiteral("insert into [人事档案] ([编号]) values ('001')"));
    RecordSet rs(db());
    rs.open(QStringLiteral("select * from [人事档案]"));
    rs.setValue(QStringLiteral("基本工资"), QStringLiteral("12a"));
    try {
        rs.post();
        FAIL() << "a non-number was written";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("基本工资"))) << e.message().toStdString();
    }
    EXPECT_EQ(rs.state(), RecordSet::State::Edit);
    rs.setValue(QStringLiteral("基本工资"), QStringLiteral("3000.5"));
    rs.setValue(QStringLiteral("出生日期"), QStringLiteral("2023-02-30"));
    EXPECT_THROW(rs.post(), DbError);
    rs.setValue(QStringLiteral("出生日期"), QString());
    rs.post();
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("select [基本工资] from [人事档案]")).toDouble(), 3000.5);
    EXPECT_TRUE(db().scalar(QStringLiteral("select [出生日期] from [人事档案]")).isNull());
}

TEST_P(RecordSetTest, ATextItsColumnCannotHoldIsRefusedAndTheRowStaysPending)
{
    addPick(QStringLiteral("1"), QStringLiteral("总公司"));
    const QString department = QStringLiteral("总公司\\") + QString(996, QChar(0x90E8)); // 1,000 characters
    const QString longName = QString(1000, QChar(0x5F20));
    const QString nul = QStringLiteral("张") + QChar(0) + QStringLiteral("三");
    const struct {
        const char *name;
        const char *field;
        QString value;
        QString message;
    } cases[] = {
        {"a 1,000-character name", "员工姓名", longName, QStringLiteral("【员工姓名】的内容超过 50 个字符，不能保存！")},
        {"a 1,000-character department", "所属部门", department,
         QStringLiteral("【所属部门】的内容超过 255 个字符，不能保存！")},
        {"a NUL", "员工姓名", nul, QStringLiteral("【员工姓名】含有不能保存的控制字符！")},
        {"a line break in a text column", "职务", QStringLiteral("经理\n助理"), QStringLiteral("【职务】含有不能保存的控制字符！")},
        {"half of a character", "员工姓名", QStringLiteral("张") + QChar(0xD840),
         QStringLiteral("【员工姓名】含有不完整的字符，不能保存！")},
        {"the other half alone", "职务", QString(QChar(0xDC00)) + QStringLiteral("经理"),
         QStringLiteral("【职务】含有不完整的字符，不能保存！")},
    };
    RecordSet rs(db());
    rs.open(QStringLiteral("select * from [选择员工] order by [sid]"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString field = QString::fromUtf8(c.field);
        // A new row: refused, still being added with what was typed.
        rs.append();
        rs.setValue(QStringLiteral("员工编号"), QStringLiteral("2"));
        rs.setValue(field, c.value);
        try {
            rs.post();
            FAIL() << "written";
        } catch (const TextRefused &e) {
            EXPECT_EQ(e.message(), c.message);
            EXPECT_EQ(e.field(), field);
        }
        EXPECT_EQ(rs.state(), RecordSet::State::Insert);
        EXPECT_EQ(rs.value(field).toString(), c.value);
        EXPECT_EQ(rs.value(QStringLiteral("员工编号")).toString(), QStringLiteral("2"));
        EXPECT_EQ(rs.recordCount(), 2);
        EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [选择员工]")).toInt(), 1);
        rs.cancel();

        // A stored row: refused, still being edited, its old values kept.
        rs.first();
        rs.setValue(field, c.value);
        EXPECT_THROW(rs.post(), TextRefused);
        EXPECT_EQ(rs.state(), RecordSet::State::Edit);
        EXPECT_EQ(rs.value(field).toString(), c.value);
        EXPECT_EQ(rs.oldValue(QStringLiteral("所属部门")).toString(), QStringLiteral("总公司"));
        // Adding another row posts this one first: refused the same way.
        EXPECT_THROW(rs.append(), TextRefused);
        EXPECT_EQ(rs.state(), RecordSet::State::Edit);
        EXPECT_EQ(rs.recordCount(), 1);
        rs.cancel();
        EXPECT_EQ(db().scalar(QStringLiteral("select [所属部门] from [选择员工]")).toString(), QStringLiteral("总公司"));
        EXPECT_TRUE(db().scalar(QStringLiteral("select [员工姓名] from [选择员工]")).isNull());
    }
}

TEST_P(RecordSetTest, TextsThatFitAreWrittenOnBothEngines)
{
    // Exactly 50 characters, 49 of them outside the BMP: 99 UTF-16 units.
    const QString wide = QString::fromUcs4(U"\U00020000").repeated(49) + QStringLiteral("张");
    const QString memo = QStringLiteral("第一行\r\n\t第二行\n");
    RecordSet rs(db());
    rs.open(QStringLiteral("select * from [公司信息]"));
    rs.setValue(QStringLiteral("法人姓名"), wide);
    rs.setValue(QStringLiteral("公司简介"), memo);
    rs.setValue(QStringLiteral("公司名称"), QStringLiteral("O'Neil\u00A0公司 ~"));
    rs.post();
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
    EXPECT_EQ(db().scalar(QStringLiteral("select [法人姓名] from [公司信息]")).toString(), wide);
    EXPECT_EQ(db().scalar(QStringLiteral("select [公司简介] from [公司信息]")).toString(), memo);
    EXPECT_EQ(rs.value(QStringLiteral("法人姓名")).toString(), wide);

    // One more character is one too many, whatever its UTF-16 size.
    rs.setValue(QStringLiteral("法人姓名"), wide + QStringLiteral("x"));
    EXPECT_THROW(rs.post(), TextRefused);
    // A NUL is refused in a memo too.
    rs.cancel();
    rs.setValue(QStringLiteral("公司简介"), memo + QChar(0));
    try {
        rs.post();
        FAIL() << "a NUL was written";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("【公司简介】含有不能保存的控制字符！"));
    }
}

TEST_P(RecordSetTest, IntegerColumnsTakeWholeNumbersOnly)
{
    db().exec(QStringLiteral("delete from [部门设置]"));
    db().exec(QStringLiteral("insert into [部门设置] ([父号],[分类名称],[宽度]) values (0,'总公司',60)"));
    RecordSet rs(db());
    rs.open(QStringLiteral("select * from [部门设置]"));
    const struct {
        const char *typed;
        const char *refusal; // empty: saved
    } cases[] = {{"12.5", "【宽度】必须输入整数！"}, {"abc", "【宽度】必须输入数字！"}, {" 120 ", ""}, {"80.0", ""}};
    for (const auto &c : cases) {
        rs.setValue(QStringLiteral("宽度"), QString::fromUtf8(c.typed));
        try {
            rs.post();
            EXPECT_STREQ(c.refusal, "") << c.typed;
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal)) << c.typed;
            rs.cancel();
        }
    }
    EXPECT_EQ(db().scalar(QStringLiteral("select [宽度] from [部门设置]")).toInt(), 80);
}

// One number domain on both engines: a plain decimal within what the column
// holds, else refused naming the field; a decimal column keeps its scale on
// the local file as the server does.
TEST_P(RecordSetTest, TypedNumbersAreOneDomainOnBothEngines)
{
    db().exec(QStringLiteral("insert into [人事档案] ([编号]) values ('001')"));
    RecordSet rs(db());
    rs.open(QStringLiteral("select * from [人事档案]"));
    const struct {
        const char *field;
        const char *typed;
        const char *refusal; // empty: saved
        double stored;
    } cases[] = {
        {"数字项目1", "nan", "【数字项目1】必须输入数字！", 0},
        {"数字项目1", "inf", "【数字项目1】必须输入数字！", 0},
        {"数字项目1", "-inf", "【数字项目1】必须输入数字！", 0},
        {"数字项目1", "1e3", "【数字项目1】必须输入数字！", 0},
        {"基本工资", "1e308", "【基本工资】必须输入数字！", 0},
        {"基本工资", "1,000", "【基本工资】必须输入数字！", 0},
        {"年龄", "99999999999", "【年龄】超出允许的范围（-2147483648～2147483647）！", 0},
        {"基本工资", "9999999999999999", "【基本工资】超出允许的范围（整数部分最多15位）！", 0},
        {"基本工资", "5000.12345", "", 5000.1235},
        {"基本工资", "-5000.12345", "", -5000.1235},
        {"基本工资", " +.5 ", "", 0.5},
        {"数字项目1", "-12.", "", -12},
        {"年龄", "-2147483648", "", -2147483648.0},
    };
    for (const auto &c : cases) {
        const QString field = QString::fromUtf8(c.field);
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        if (!rs.isEditing())
            rs.edit();
        rs.setValue(field, QString::fromUtf8(c.typed));
        try {
            rs.post();
            EXPECT_STREQ(c.refusal, "");
            EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("select [%1] from [人事档案]").arg(field)).toDouble(), c.stored);
            EXPECT_DOUBLE_EQ(rs.value(field).toDouble(), c.stored) << "the row shows what was stored";
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal));
            rs.cancel();
        }
    }
    // A computed value takes the column's scale too: 20/21 and three
    // thousand times what is stored.
    rs.edit();
    rs.setValue(QStringLiteral("基本工资"), 20.0 / 21.0);
    rs.post();
    const double share = db().scalar(QStringLiteral("select [基本工资] from [人事档案]")).toDouble();
    EXPECT_DOUBLE_EQ(share, 0.9524);
    rs.edit();
    rs.setValue(QStringLiteral("基本工资"), 3000 * share);
    rs.post();
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("select [基本工资] from [人事档案]")).toDouble(), 2857.2);
    rs.edit();
    rs.setValue(QStringLiteral("数字项目1"), std::numeric_limits<double>::quiet_NaN());
    EXPECT_THROW(rs.post(), DbError);
}

TEST_P(RecordSetTest, TheFirstRefusedFieldInColumnOrderIsNamed)
{
    RecordSet rs(db());
    rs.open(QStringLiteral("select * from [人事档案]"));
    rs.append();
    // Set in reverse column order: 拼音 and 基本工资 come after 姓名.
    rs.setValue(QStringLiteral("拼音"), QString(51, QLatin1Char('Z')));
    rs.setValue(QStringLiteral("基本工资"), QStringLiteral("abc"));
    rs.setValue(QStringLiteral("姓名"), QString(51, QChar(0x5F20)));
    try {
        rs.checkPendingRow();
        FAIL() << "nothing refused";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("【姓名】的内容超过 50 个字符，不能保存！"));
    }
    rs.setValue(QStringLiteral("姓名"), QStringLiteral("张三"));
    try {
        rs.checkPendingRow();
        FAIL() << "nothing refused";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("【基本工资】必须输入数字！"));
    }
    rs.setValue(QStringLiteral("基本工资"), QStringLiteral("1"));
    EXPECT_THROW(rs.checkPendingRow(), TextRefused);
    rs.setValue(QStringLiteral("拼音"), QStringLiteral("ZS"));
    rs.setValue(QStringLiteral("编号"), QStringLiteral("001"));
    EXPECT_NO_THROW(rs.checkPendingRow());
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [人事档案]")).toInt(), 0) << "checking writes nothing";
    rs.post();
    EXPECT_EQ(db().scalar(QStringLiteral("select [拼音] from [人事档案]")).toString(), QStringLiteral("ZS"));
}

TEST_P(RecordSetTest, SortByTwoFieldsAndBack)
{
    addPick(QStringLiteral("3"), QStringLiteral("B"));
    addPick(QStringLiteral("1"), QStringLiteral("A"));
    addPick(QStringLiteral("2"), QStringLiteral("B"));
    addPick(QStringLiteral("4"), QStringLiteral("A"));
    RecordSet rs(db());
    rs.open(QStringLiteral("select * from [选择员工] order by [sid]"));
    rs.setRecNo(3); // employee 2
    const RecordSet::Bookmark mark = rs.bookmark();
    rs.sort({{QStringLiteral("所属部门"), false}, {QStringLiteral("员工编号"), true}});
    QStringList order;
    for (int i = 0; i < rs.recordCount(); ++i)
        order << rs.valueAt(i, QStringLiteral("员工编号")).toString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2")}));
    EXPECT_EQ(rs.value(QStringLiteral("员工编号")).toString(), QStringLiteral("2")) << "the current row stays current";
    EXPECT_EQ(rs.rowOf(mark), 3);

    rs.sort({{QStringLiteral("sid"), false}});
    order.clear();
    for (int i = 0; i < rs.recordCount(); ++i)
        order << rs.valueAt(i, QStringLiteral("员工编号")).toString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")}));
    EXPECT_TRUE(rs.gotoBookmark(mark));
    EXPECT_EQ(rs.recNo(), 3);
}

TEST_P(RecordSetTest, NumbersSortByValue)
{
    for (int pay : {100, 20, 3})
        db().exec(QStringLiteral("insert into [选择员工] ([员工编号],[基本工资]) values (?,?)"), {QString::number(pay), pay});
    RecordSet rs(db());
    rs.open(QStringLiteral("select * from [选择员工]"));
    rs.sort({{QStringLiteral("基本工资"), false}});
    EXPECT_EQ(rs.valueAt(0, QStringLiteral("员工编号")).toString(), QStringLiteral("3"));
    EXPECT_EQ(rs.valueAt(2, QStringLiteral("员工编号")).toString(), QStringLiteral("100"));
}

TEST_P(RecordSetTest, ColumnsOutsideTheSchemaTakeTheKindsGivenThem)
{
    db().exec(QStringLiteral("insert into [选择员工] ([员工编号],[基本工资]) values ('1',12.5)"));
    const QString sql = QStringLiteral("select count(*) as [人数],sum([基本工资]) as [工资合计] from [选择员工]");
    RecordSet rs(db());
    rs.open(sql);
    EXPECT_FALSE(rs.isNumericField(QStringLiteral("工资合计")));
    rs.setColumnKinds({{QStringLiteral("人数"), QStringLiteral("integer")}, {QStringLiteral("工资合计"), QStringLiteral("money")}});
    rs.open(sql);
    EXPECT_EQ(rs.fieldKind(QStringLiteral("人数")), QStringLiteral("integer"));
    EXPECT_EQ(rs.fieldKind(QStringLiteral("工资合计")), QStringLiteral("money"));
    EXPECT_TRUE(rs.isNumericField(QStringLiteral("工资合计")));
}

TEST_P(RecordSetTest, LocateAndDelete)
{
    addPick(QStringLiteral("10"), QStringLiteral("总公司\\销售部"));
    addPick(QStringLiteral("11"), QStringLiteral("总公司\\生产部"));
    RecordSet rs(db());
    rs.open(QStringLiteral("select * from [选择员工] order by [员工编号]"));
    EXPECT_TRUE(rs.locate(QStringLiteral("所属部门"), QStringLiteral("总公司\\生"), {false, true}));
    EXPECT_EQ(rs.recNo(), 2);
    EXPECT_FALSE(rs.locate(QStringLiteral("员工编号"), QStringLiteral("99")));
    rs.deleteCurrent();
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.recNo(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [选择员工]")).toInt(), 1);
}

TEST_P(RecordSetTest, BlobsAreReadWhenAskedFor)
{
    db().exec(QStringLiteral("insert into [人事档案] ([编号]) values ('001')"));
    RecordSet rs(db());
    rs.open(QStringLiteral("select * from [人事档案]"));
    EXPECT_TRUE(rs.value(QStringLiteral("Image")).isNull());
    EXPECT_TRUE(rs.blob(QStringLiteral("Image")).isEmpty());
    const QByteArray jpeg("\xFF\xD8\xFF\xE0 picture \x00\x01 bytes", 22);
    rs.setValue(QStringLiteral("Image"), jpeg);
    rs.post();
    EXPECT_EQ(db().scalar(QStringLiteral("select [Image] from [人事档案]")).toByteArray(), jpeg);
    RecordSet again(db());
    again.open(QStringLiteral("select * from [人事档案]"));
    EXPECT_EQ(again.blob(QStringLiteral("Image")), jpeg);
    EXPECT_EQ(again.fieldNames().size(), 117);
}

TEST_P(RecordSetTest, JoinedListsAreReadOnly)
{
    addPick(QStringLiteral("1"), QStringLiteral("A"));
    RecordSet rs(db());
    rs.open(QStringLiteral("select a.[员工编号], b.[用户名] from [选择员工] a, [管理员] b"));
    EXPECT_TRUE(rs.table().isEmpty());
    rs.setValue(QStringLiteral("员工编号"), QStringLiteral("9"));
    EXPECT_THROW(rs.post(), DbError);
}

} // namespace

// Another workstation locks a row after it was read: the update is
// conditioned on the lock in the database, so nothing is written; the post
// says why and the row stays pending as typed, to be saved once unlocked.
TEST_P(RecordSetTest, AnUpdateGuardRefusesARowLockedSinceItWasRead)
{
    db().exec(QStringLiteral("insert into [考勤管理] ([所属月份],[员工编号],[考勤1],[锁定]) values ('2024-05','1001',1,?),('2024-05','1002',1,?)"),
              {false, false});
    RecordSet rs(db());
    rs.setUpdateGuard(QStringLiteral("coalesce([锁定],%1)=%1").arg(db().dialect().boolLiteral(false)),
                      QStringLiteral("当前考勤月份已经锁定！"));
    rs.open(QStringLiteral("select * from [考勤管理] order by [员工编号]"));
    std::unique_ptr<Db> other = testDb().connectAgain();
    other->exec(QStringLiteral("update [考勤管理] set [锁定]=? where [员工编号]='1001'"), {true});

    rs.setValue(QStringLiteral("考勤1"), 7);
    try {
        rs.post();
        ADD_FAILURE() << "a locked row is not written";
    } catch (const RowRefused &e) {
        EXPECT_EQ(e.message(), QStringLiteral("当前考勤月份已经锁定！"));
    }
    EXPECT_TRUE(rs.isEditing());
    EXPECT_EQ(rs.value(QStringLiteral("考勤1")).toInt(), 7);
    EXPECT_EQ(db().scalar(QStringLiteral("select [考勤1] from [考勤管理] where [员工编号]='1001'")).toInt(), 1);

    // Unlocked again, the same pending row is saved as typed.
    other->exec(QStringLiteral("update [考勤管理] set [锁定]=? where [员工编号]='1001'"), {false});
    ASSERT_NO_THROW(rs.post());
    EXPECT_EQ(db().scalar(QStringLiteral("select [考勤1] from [考勤管理] where [员工编号]='1001'")).toInt(), 7);

    // A row deleted meanwhile still says so.
    rs.setRecNo(2);
    other->exec(QStringLiteral("delete from [考勤管理] where [员工编号]='1002'"));
    rs.setValue(QStringLiteral("考勤1"), 3);
    try {
        rs.post();
        ADD_FAILURE() << "a deleted row is not written";
    } catch (const RowRefused &) {
        ADD_FAILURE() << "a deleted row is no locked row";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("记录已被删除，无法保存！"));
    }
}

namespace {

// Every stored cell of `columns` of `table`, in key order; on the local file
// with the type the engine stored it as.
QList<QStringList> storedCells(Db &db, const QString &table, const QStringList &columns, const QString &order)
{
    QStringList read;
    for (const QString &c : columns) {
        read << QLatin1Char('[') + c + QLatin1Char(']');
        if (db.engine() == Engine::Sqlite)
            read << QStringLiteral("typeof([%1])").arg(c);
    }
    const Rows rows = db.query(QStringLiteral("select %1 from [%2] order by [%3]").arg(read.join(QLatin1Char(',')), table, order));
    QList<QStringList> out;
    for (const QVariantList &r : rows.data) {
        QStringList cells;
        for (const QVariant &v : r)
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << cells;
    }
    return out;
}

// Posts each row of `rows` (field -> value) as a new row of `rs`.
void postRows(RecordSet &rs, const QList<QList<std::pair<QString, QVariant>>> &rows)
{
    for (const auto &row : rows) {
        rs.append();
        for (const auto &[field, value] : row)
            rs.setValue(field, value);
        rs.post();
    }
}

} // namespace

// Rows kept for one write at the end are stored cell for cell as rows saved
// one at a time: texts with quotes, backslashes and line breaks, whole and
// fractional numbers typed or computed, dates, Nulls, a value every row shares.
TEST_P(RecordSetTest, DeferredInsertsAreStoredAsRowsSavedOneAtATime)
{
    const QString table = QStringLiteral("物品领用");
    const QStringList columns = {QStringLiteral("员工编号"), QStringLiteral("员工姓名"), QStringLiteral("所属部门"),
                                 QStringLiteral("物品编号"), QStringLiteral("单价"),     QStringLiteral("领用数量"),
                                 QStringLiteral("金额"),     QStringLiteral("领用日期"), QStringLiteral("备注")};
    const QVariantList names = {QStringLiteral("王五"), QStringLiteral("O'Neil \"Jr\""), QStringLiteral("a\\b\\\\c"),
                                QString::fromUcs4(U"\U00020000张"), QVariant()};
    const QVariantList memos = {QStringLiteral("第一行\r\n\t第二行"), QStringLiteral("{\"x\": [1]}"), QVariant(),
                                QStringLiteral("\\u0041")};
    const QVariantList numbers = {3, 2.5, QStringLiteral("0.1"), -7.25, 1e14, 3.0, QStringLiteral(" 12 "), 0.00005,
                                  QVariant(), 20.0 / 21.0};
    const QVariantList dates = {QStringLiteral("2024-06-15"), QDate(2023, 1, 31), QVariant(), QStringLiteral("")};
    QList<QList<std::pair<QString, QVariant>>> rows;
    for (int i = 0; i < 30; ++i) {
        rows.append({{columns.at(0), QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))},
                     {columns.at(1), names.at(i % names.size())},
                     {columns.at(2), QStringLiteral("总公司\\销售部")},
                     {columns.at(3), QStringLiteral("A01")},
                     {columns.at(4), numbers.at(i % numbers.size())},
                     {columns.at(5), numbers.at((i + 3) % numbers.size())},
                     {columns.at(6), 7.5},
                     {columns.at(7), dates.at(i % dates.size())},
                     {columns.at(8), memos.at(i % memos.size())}});
    }
    RecordSet one(db());
    one.setTable(table);
    one.open(QStringLiteral("select * from [物品领用] where 1=0"));
    postRows(one, rows);
    const QList<QStringList> single = storedCells(db(), table, columns, QStringLiteral("编号"));
    db().exec(QStringLiteral("delete from [物品领用]"));

    RecordSet kept(db());
    kept.setTable(table);
    kept.open(QStringLiteral("select * from [物品领用] where 1=0"));
    {
        Transaction tx(db());
        kept.deferReadBack(true);
        kept.deferInserts(true);
        postRows(kept, rows);
        kept.writeDeferredInserts();
        kept.readBackDeferred();
        kept.deferInserts(false);
        kept.deferReadBack(false);
        tx.commit();
    }
    EXPECT_EQ(storedCells(db(), table, columns, QStringLiteral("编号")), single);
    // Each row of the set holds its own new key and what was stored.
    ASSERT_EQ(kept.recordCount(), rows.size());
    for (int i = 0; i < kept.recordCount(); ++i) {
        kept.setRecNo(i + 1);
        EXPECT_EQ(db().scalar(QStringLiteral("select [员工编号] from [物品领用] where [编号]=?"), {kept.value(QStringLiteral("编号"))})
                      .toString(),
                  kept.value(QStringLiteral("员工编号")).toString());
        EXPECT_EQ(kept.value(QStringLiteral("单价")).toDouble(),
                  db().scalar(QStringLiteral("select [单价] from [物品领用] where [编号]=?"), {kept.value(QStringLiteral("编号"))})
                      .toDouble());
    }
}

// Rows whose pictures differ go out as rows of values, a picture shared by
// all once; either way the pictures and whole numbers are stored as given.
TEST_P(RecordSetTest, DeferredInsertsKeepEachRowsPicture)
{
    const QByteArray shared(70000, '\x7f');
    for (const bool same : {true, false}) {
        SCOPED_TRACE(same ? "one picture" : "a picture each");
        db().exec(QStringLiteral("delete from [人事档案]"));
        RecordSet rs(db());
        rs.setTable(QStringLiteral("人事档案"));
        rs.open(QStringLiteral("select * from [人事档案] where 1=0"));
        QList<QList<std::pair<QString, QVariant>>> rows;
        for (int i = 0; i < 5; ++i) {
            QByteArray picture = shared;
            if (!same)
                picture[i] = char(i);
            rows.append({{QStringLiteral("编号"), QStringLiteral("00%1").arg(i)},
                         {QStringLiteral("年龄"), 20 + i},
                         {QStringLiteral("Image"), picture}});
        }
        Transaction tx(db());
        rs.deferReadBack(true);
        rs.deferInserts(true);
        postRows(rs, rows);
        rs.writeDeferredInserts();
        rs.readBackDeferred();
        rs.deferInserts(false);
        rs.deferReadBack(false);
        tx.commit();
        for (int i = 0; i < 5; ++i) {
            const Rows stored = db().query(QStringLiteral("select [Image],[年龄] from [人事档案] where [编号]=?"),
                                           {QStringLiteral("00%1").arg(i)});
            ASSERT_EQ(stored.size(), 1);
            EXPECT_EQ(stored.data.at(0).at(0).toByteArray(), rows.at(i).at(2).second.toByteArray());
            EXPECT_EQ(stored.data.at(0).at(1).toInt(), 20 + i);
        }
    }
}
