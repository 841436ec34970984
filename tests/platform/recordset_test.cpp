/*
 * Runs RecordSet against a real database, with the same tests repeated for each engine. A test
 * opens a select, changes the current row with setValue or append, and then posts or cancels; what
 * was stored is read back through db(), past the set's own copy of the rows. A refused post throws
 * a DbError or one of its narrower kinds and leaves the row pending as typed, so many tests
 * correct or cancel it before going on. The last tests compare rows held back for one joint write
 * with rows saved singly, which needs a fixed order of calls inside a transaction.
 */
#include "support/dbtest.h"

#include "platform/db/recordset.h"

#include <QLocale>
#include <QSignalSpy>

#include <clocale>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

class RecordSetTest : public DbTest {
protected:
    // Fills just the key fields of a pick, so the name stays Null and a test can see whether a
    // write touched it. The operator is fixed to admin, which a later test uses as its filter.
    void addPick(const QString &no, const QString &dep)
    {
        db().exec(u"insert into [选择员工] ([员工编号],[所属部门],[操作员]) values (?,?,'admin')"_s, {no, dep});
    }
};
KORVAN_ENGINES(RecordSetTest);

TEST_P(RecordSetTest, InsertReturnsTheNewKeyAndReadsDefaultsBack)
{
    RecordSet rs(db());
    rs.open(u"select * from [管理员] order by [sid]"_s);
    // The new database already holds one administrator. The appended row is therefore number 2,
    // and its key must be greater than 1.
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.keyFields(), QStringList{u"sid"_s});
    rs.append();
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    EXPECT_EQ(rs.recNo(), 2);
    rs.setValue(u"用户名"_s, u"王五"_s);
    rs.post();
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
    // The key was given by the database during the post, so the set must have read it back; the
    // select below uses it to find the stored row.
    const qint64 key = rs.value(u"sid"_s).toLongLong();
    EXPECT_GT(key, 1);
    // Defaults of the database show after the post.
    EXPECT_EQ(rs.value(u"系统设置"_s), QVariant(false));
    EXPECT_EQ(db().scalar(u"select [用户名] from [管理员] where [sid]=?"_s, {key}).toString(),
              u"王五"_s);
}

// An open set read again takes its new rows with one reset, which the
// views follow once; a read that fails leaves it closed and says so.
TEST_P(RecordSetTest, AnOpenSetTakesNewRowsInOneResetAndAFailedReadClosesIt)
{
    RecordSet rs(db());
    rs.open(u"select * from [管理员] order by [sid]"_s);
    // The spy is made after the first open, so it counts just the resets of the later reads.
    QSignalSpy resets(&rs, &RecordSet::reset);
    // A select without rows still leaves the set open; having no records is not the same as being
    // closed.
    rs.open(u"select * from [管理员] where 1=0"_s);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.recordCount(), 0);
    rs.open(u"select * from [管理员] order by [sid]"_s);
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(rs.recordCount(), 1);

    resets.clear();
    EXPECT_THROW(rs.open(u"select * from [管理员] where [没有这一列]=1"_s), DbError);
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_EQ(resets.count(), 1) << "the views learn that the set is closed";
}

TEST_P(RecordSetTest, EditThenCancelRestoresTheOldValues)
{
    addPick(u"1"_s, u"总公司"_s);
    RecordSet rs(db());
    rs.open(u"select * from [选择员工]"_s);
    // Setting a value on a browsed row starts the edit by itself, without a call to edit(). The
    // value as read stays available through oldValue until the row is posted or cancelled.
    rs.setValue(u"所属部门"_s, u"总公司\\销售部"_s);
    EXPECT_EQ(rs.state(), RecordSet::State::Edit);
    EXPECT_EQ(rs.oldValue(u"所属部门"_s).toString(), u"总公司"_s);
    rs.cancel();
    EXPECT_EQ(rs.value(u"所属部门"_s).toString(), u"总公司"_s);
    EXPECT_EQ(db().scalar(u"select [所属部门] from [选择员工]"_s).toString(), u"总公司"_s);

    // Cancelling an appended row takes it out of the set again and puts the cursor back on the
    // stored row.
    rs.append();
    rs.cancel();
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.recNo(), 1);
}

TEST_P(RecordSetTest, PostWritesOnlyThatRowAndQuotesRoundTrip)
{
    addPick(u"1"_s, u"A"_s);
    addPick(u"2"_s, u"B"_s);
    RecordSet rs(db());
    rs.open(u"select * from [选择员工] order by [员工编号]"_s);
    // Record numbers count from 1, so this is employee 2.
    rs.setRecNo(2);
    const QString name = u"O'Neil \"x\" 张"_s;
    rs.setValue(u"员工姓名"_s, name);
    rs.post();
    EXPECT_EQ(db().scalar(u"select [员工姓名] from [选择员工] where [员工编号]='2'"_s).toString(), name);
    EXPECT_TRUE(db().scalar(u"select [员工姓名] from [选择员工] where [员工编号]='1'"_s).isNull());
    // Reading again must not send the cursor to the first row: the set returns to row 2 and shows
    // the name as the database holds it.
    rs.refresh();
    EXPECT_EQ(rs.recNo(), 2);
    EXPECT_EQ(rs.value(u"员工姓名"_s).toString(), name);
}

TEST_P(RecordSetTest, EditedKeyIsWrittenByItsOldValue)
{
    db().exec(u"insert into [人事档案] ([编号],[姓名]) values ('001','张三')"_s);
    RecordSet rs(db());
    rs.open(u"select * from [人事档案] order by [编号]"_s);
    EXPECT_EQ(rs.keyFields(), QStringList{u"编号"_s});
    // The update has to look for the old key 001. Looking for the new key 002 would match no row,
    // and the change would be lost.
    rs.setValue(u"编号"_s, u"002"_s);
    rs.post();
    EXPECT_EQ(db().scalar(u"select count(*) from [人事档案] where [编号]='001'"_s).toInt(), 0);
    EXPECT_EQ(db().scalar(u"select [姓名] from [人事档案] where [编号]='002'"_s).toString(),
              u"张三"_s);
}

TEST_P(RecordSetTest, DatesAreIsoWhateverTheLocale)
{
    // Under the German locale a date is usually written 05.03.2008, which would be wrong in the
    // database if the set formatted by locale. Both Qt's default and the C library's locale are
    // switched, since either could be used for formatting.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    RecordSet rs(db());
    rs.open(u"select * from [公司信息]"_s);
    rs.setValue(u"成立日期"_s, QDate(2008, 3, 5));
    rs.post();
    // The locales are put back before the checks, because they are global to the process and would
    // reach the tests that follow.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(before);
    EXPECT_EQ(rs.value(u"成立日期"_s).toString(), u"2008-03-05"_s);
    // A typed date without leading zeros is stored in the one form.
    rs.setValue(u"成立日期"_s, u"2009-7-1"_s);
    rs.post();
    EXPECT_EQ(db().scalar(u"select [成立日期] from [公司信息]"_s).toString(), u"2009-07-01"_s);
}

TEST_P(RecordSetTest, RefusesNonNumbersAndBadDatesNamingTheField)
{
    db().exec(u"insert into [人事档案] ([编号]) values ('001')"_s);
    RecordSet rs(db());
    rs.open(u"select * from [人事档案]"_s);
    // setValue takes the text as it is; the check comes with the post. A form can thus hold a
    // half-typed number without an error at each key.
    rs.setValue(u"基本工资"_s, u"12a"_s);
    try {
        rs.post();
        FAIL() << "a non-number was written";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(u"基本工资"_s)) << e.message().toStdString();
    }
    EXPECT_EQ(rs.state(), RecordSet::State::Edit);
    // The salary is corrected within the same pending edit, so the next refusal can come only from
    // the date, as February 2023 has no 30th.
    rs.setValue(u"基本工资"_s, u"3000.5"_s);
    rs.setValue(u"出生日期"_s, u"2023-02-30"_s);
    EXPECT_THROW(rs.post(), DbError);
    // An empty text clears a date: it is stored as Null and not as an empty string.
    rs.setValue(u"出生日期"_s, QString());
    rs.post();
    EXPECT_DOUBLE_EQ(db().scalar(u"select [基本工资] from [人事档案]"_s).toDouble(), 3000.5);
    EXPECT_TRUE(db().scalar(u"select [出生日期] from [人事档案]"_s).isNull());
}

TEST_P(RecordSetTest, ATextItsColumnCannotHoldIsRefusedAndTheRowStaysPending)
{
    addPick(u"1"_s, u"总公司"_s);
    const QString department = u"总公司\\"_s + QString(996, QChar(0x90E8)); // 1,000 characters
    const QString longName = QString(1000, QChar(0x5F20));
    const QString nul = u"张"_s + QChar(0) + u"三"_s;
    // The last two values hold half of a surrogate pair: 0xD840 is a first half with nothing after
    // it, 0xDC00 a second half with nothing before it. Neither is a character by itself, so
    // neither has a valid UTF-8 form.
    const struct {
        const char *name;
        const char *field;
        QString value;
        QString message;
    } cases[] = {
        {"a 1,000-character name", "员工姓名", longName, u"【员工姓名】的内容超过 50 个字符，不能保存！"_s},
        {"a 1,000-character department", "所属部门", department,
         u"【所属部门】的内容超过 255 个字符，不能保存！"_s},
        {"a NUL", "员工姓名", nul, u"【员工姓名】含有不能保存的控制字符！"_s},
        {"a line break in a text column", "职务", u"经理\n助理"_s, u"【职务】含有不能保存的控制字符！"_s},
        {"half of a character", "员工姓名", u"张"_s + QChar(0xD840),
         u"【员工姓名】含有不完整的字符，不能保存！"_s},
        {"the other half alone", "职务", QString(QChar(0xDC00)) + u"经理"_s,
         u"【职务】含有不完整的字符，不能保存！"_s},
    };
    RecordSet rs(db());
    rs.open(u"select * from [选择员工] order by [sid]"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString field = QString::fromUtf8(c.field);
        // A new row: refused, still being added with what was typed.
        rs.append();
        rs.setValue(u"员工编号"_s, u"2"_s);
        rs.setValue(field, c.value);
        try {
            rs.post();
            FAIL() << "written";
        } catch (const TextRefused &e) {
            // The message is for the operator, while field() gives the column's name so that a
            // caller can find the input concerned.
            EXPECT_EQ(e.message(), c.message);
            EXPECT_EQ(e.field(), field);
        }
        EXPECT_EQ(rs.state(), RecordSet::State::Insert);
        EXPECT_EQ(rs.value(field).toString(), c.value);
        EXPECT_EQ(rs.value(u"员工编号"_s).toString(), u"2"_s);
        // The set counts the row still being added, the database does not: 2 against 1 shows that
        // nothing was written.
        EXPECT_EQ(rs.recordCount(), 2);
        EXPECT_EQ(db().scalar(u"select count(*) from [选择员工]"_s).toInt(), 1);
        rs.cancel();

        // A stored row: refused, still being edited, its old values kept.
        rs.first();
        rs.setValue(field, c.value);
        EXPECT_THROW(rs.post(), TextRefused);
        EXPECT_EQ(rs.state(), RecordSet::State::Edit);
        EXPECT_EQ(rs.value(field).toString(), c.value);
        EXPECT_EQ(rs.oldValue(u"所属部门"_s).toString(), u"总公司"_s);
        // Adding another row posts this one first: refused the same way.
        EXPECT_THROW(rs.append(), TextRefused);
        // The failed append must add no row and must not move off the edited one, or the typed
        // text would be lost.
        EXPECT_EQ(rs.state(), RecordSet::State::Edit);
        EXPECT_EQ(rs.recordCount(), 1);
        rs.cancel();
        EXPECT_EQ(db().scalar(u"select [所属部门] from [选择员工]"_s).toString(), u"总公司"_s);
        EXPECT_TRUE(db().scalar(u"select [员工姓名] from [选择员工]"_s).isNull());
    }
}

TEST_P(RecordSetTest, TextsThatFitAreWrittenOnBothEngines)
{
    // Exactly 50 characters, 49 of them outside the BMP: 99 UTF-16 units.
    const QString wide = QString::fromUcs4(U"\U00020000").repeated(49) + u"张"_s;
    // Line breaks and tabs are allowed in this memo column, while the same kind of break was
    // refused in 职务 above. The check depends on the column's kind and not just on the characters.
    const QString memo = u"第一行\r\n\t第二行\n"_s;
    RecordSet rs(db());
    rs.open(u"select * from [公司信息]"_s);
    rs.setValue(u"法人姓名"_s, wide);
    rs.setValue(u"公司简介"_s, memo);
    rs.setValue(u"公司名称"_s, u"O'Neil\u00A0公司 ~"_s);
    rs.post();
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
    EXPECT_EQ(db().scalar(u"select [法人姓名] from [公司信息]"_s).toString(), wide);
    EXPECT_EQ(db().scalar(u"select [公司简介] from [公司信息]"_s).toString(), memo);
    EXPECT_EQ(rs.value(u"法人姓名"_s).toString(), wide);

    // One more character is one too many, whatever its UTF-16 size.
    rs.setValue(u"法人姓名"_s, wide + u"x"_s);
    // The length is counted in characters and not in UTF-16 units: 49*2 + 1 = 99 units passed as
    // 50 characters, and this text has 51.
    EXPECT_THROW(rs.post(), TextRefused);
    // A NUL is refused in a memo too.
    rs.cancel();
    // The cancel above dropped the over-long name, which would otherwise still be pending and
    // could be the one refused instead of the memo.
    rs.setValue(u"公司简介"_s, memo + QChar(0));
    try {
        rs.post();
        FAIL() << "a NUL was written";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), u"【公司简介】含有不能保存的控制字符！"_s);
    }
}

TEST_P(RecordSetTest, IntegerColumnsTakeWholeNumbersOnly)
{
    // The table is emptied first, so that the one row added here is the current row of the set and
    // the row read at the end.
    db().exec(u"delete from [部门设置]"_s);
    db().exec(u"insert into [部门设置] ([父号],[分类名称],[宽度]) values (0,'总公司',60)"_s);
    RecordSet rs(db());
    rs.open(u"select * from [部门设置]"_s);
    // Blanks around a number are dropped, and 80.0 counts as whole because nothing follows the
    // point. 12.5 is refused and not rounded, with another message than abc, which is no number at
    // all.
    const struct {
        const char *typed;
        const char *refusal; // empty: saved
    } cases[] = {{"12.5", "【宽度】必须输入整数！"}, {"abc", "【宽度】必须输入数字！"}, {" 120 ", ""}, {"80.0", ""}};
    for (const auto &c : cases) {
        rs.setValue(u"宽度"_s, QString::fromUtf8(c.typed));
        try {
            rs.post();
            EXPECT_STREQ(c.refusal, "") << c.typed;
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal)) << c.typed;
            // Cancelling brings back the stored value, so the next case does not start from
            // refused text. The last case saves 80, which is what the final select finds.
            rs.cancel();
        }
    }
    EXPECT_EQ(db().scalar(u"select [宽度] from [部门设置]"_s).toInt(), 80);
}

// A value the row cannot hold is refused as a ValueRefused naming the field
// by the title the operator knows it by, where the set has one; a field
// without a title is named by itself. Nothing is written.
TEST_P(RecordSetTest, ARefusedValueNamesItsFieldByItsTitle)
{
    db().exec(u"insert into [人事档案] ([编号]) values ('001')"_s);
    RecordSet rs(db());
    // 年龄 has no entry here, so its message must show the column's own name.
    rs.setFieldTitles({{u"数字项目1"_s, u"加班小时"_s}, {u"日期项目1"_s, u"体检日期"_s}});
    rs.open(u"select * from [人事档案]"_s);
    const struct {
        const char *field;
        const char *typed;
        const char *refusal;
    } cases[] = {
        {"数字项目1", "12x", "【加班小时】必须输入数字！"},
        {"日期项目1", "2024-02-30", "【体检日期】不是正确的日期！"},
        {"年龄", "12.5", "【年龄】必须输入整数！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        rs.edit();
        rs.setValue(QString::fromUtf8(c.field), QString::fromUtf8(c.typed));
        try {
            rs.post();
            ADD_FAILURE() << "stored";
        } catch (const ValueRefused &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal));
            // The message carries the title but field() still carries the column name, so code
            // that looks up the input must use field() and not the text.
            EXPECT_EQ(e.field(), QString::fromUtf8(c.field));
        }
        EXPECT_TRUE(rs.isEditing()) << "the row waits as typed";
        rs.cancel();
    }
    EXPECT_TRUE(db().scalar(u"select [数字项目1] from [人事档案]"_s).isNull());
}

// One number domain on both engines: a plain decimal within what the column
// holds, else refused naming the field; a decimal column keeps its scale on
// the local file as the server does.
TEST_P(RecordSetTest, TypedNumbersAreOneDomainOnBothEngines)
{
    db().exec(u"insert into [人事档案] ([编号]) values ('001')"_s);
    RecordSet rs(db());
    rs.open(u"select * from [人事档案]"_s);
    // Money is rounded to four decimals before it is measured. 999999999999999.99995 becomes
    // 1000000000000000, which has 16 integer digits and is out of range; 999999999999999.00004
    // becomes 999999999999999 and fits; 99999999999.12345 becomes 99999999999.1235 with 11 + 4 =
    // 15 digits. Leading and closing zeros do not count as significant, so
    // -0.000123456789012345000 has exactly 15, while -0.1234567890123456 has 16 and is refused.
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
        // A money column: 15 integer digits at most, and at most 15
        // significant digits once rounded to its four decimals.
        {"基本工资", "999999999999999.99995", "【基本工资】超出允许的范围（整数部分最多15位）！", 0},
        {"基本工资", "999999999999999.99", "【基本工资】的有效数字多于15位，两种数据库不能同样精确地保存！", 0},
        {"基本工资", "-123456789012345.67", "【基本工资】的有效数字多于15位，两种数据库不能同样精确地保存！", 0},
        {"基本工资", "999999999999999.00004", "", 999999999999999},
        {"基本工资", "99999999999.12345", "", 99999999999.1235},
        {"基本工资", "-99999999999999.9", "", -99999999999999.9},
        {"基本工资", "5000.12345", "", 5000.1235},
        {"基本工资", "-5000.12345", "", -5000.1235},
        {"基本工资", " +.5 ", "", 0.5},
        {"数字项目1", "-12.", "", -12},
        {"年龄", "-2147483648", "", -2147483648.0},
        // A floating column holds 15 significant digits on both engines.
        {"数字项目1", "999999999999999.875", "【数字项目1】的有效数字多于15位，两种数据库不能同样精确地保存！", 0},
        {"数字项目1", "9999999999999.998", "【数字项目1】的有效数字多于15位，两种数据库不能同样精确地保存！", 0},
        {"数字项目1", "-0.1234567890123456", "【数字项目1】的有效数字多于15位，两种数据库不能同样精确地保存！", 0},
        {"数字项目1", "999999999999999", "", 999999999999999},
        {"数字项目1", "-0.000123456789012345000", "", -0.000123456789012345},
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
            EXPECT_DOUBLE_EQ(db().scalar(u"select [%1] from [人事档案]"_s.arg(field)).toDouble(), c.stored);
            // The row in memory must take the rounded value too; otherwise the screen would show
            // 5000.12345 while the table holds 5000.1235.
            EXPECT_DOUBLE_EQ(rs.value(field).toDouble(), c.stored) << "the row shows what was stored";
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal));
            rs.cancel();
        }
    }
    // A computed value takes the column's scale too: 20/21 and three
    // thousand times what is stored.
    rs.edit();
    // A double set by code passes the same rounding as typed text: 0.95238... is stored as 0.9524.
    rs.setValue(u"基本工资"_s, 20.0 / 21.0);
    rs.post();
    const double share = db().scalar(u"select [基本工资] from [人事档案]"_s).toDouble();
    EXPECT_DOUBLE_EQ(share, 0.9524);
    rs.edit();
    // 3000 * 0.9524 gives 2857.2. Had the unrounded quotient been kept, the result would be
    // 2857.1429, so this also shows that the stored share was really rounded.
    rs.setValue(u"基本工资"_s, 3000 * share);
    rs.post();
    EXPECT_DOUBLE_EQ(db().scalar(u"select [基本工资] from [人事档案]"_s).toDouble(), 2857.2);
    rs.edit();
    rs.setValue(u"数字项目1"_s, std::numeric_limits<double>::quiet_NaN());
    // The NaN comes as a number and not as the text "nan", so the check cannot rest on parsing
    // text alone.
    EXPECT_THROW(rs.post(), DbError);
}

// The double-valued sources of the month runs, a daily attendance value and a
// piece rate, amount and count, refuse more digits than a double holds on
// both engines alike, typed or imported (both reach the column as text).
TEST_P(RecordSetTest, DailyValuesAndPieceAmountsHoldFifteenSignificantDigits)
{
    const struct {
        const char *table;
        const char *field;
    } sources[] = {{"考勤信息", "项目数值"}, {"计件工资档案", "单价"}, {"计件工资档案", "数量"}, {"计件工资档案", "金额"}};
    for (const auto &source : sources) {
        const QString table = QString::fromUtf8(source.table);
        const QString field = QString::fromUtf8(source.field);
        // These have 18, 16 and 17 significant digits, so each is over the limit of 15, whether
        // its digits stand mostly before the point or after it.
        for (const char *typed : {"999999999999999.875", "9999999999999.998", "123456789.01234567"}) {
            SCOPED_TRACE(std::string(source.field) + " " + typed);
            // A new set for each value leaves the refused row behind with the old one. The
            // condition 1=0 reads the columns without loading rows.
            RecordSet rs(db());
            rs.open(u"select * from [%1] where 1=0"_s.arg(table));
            rs.append();
            rs.setValue(u"员工编号"_s, u"E1"_s);
            rs.setValue(field, QString::fromLatin1(typed));
            try {
                rs.post();
                ADD_FAILURE() << "saved";
            } catch (const DbError &e) {
                EXPECT_TRUE(e.message().contains(u"有效数字多于15位"_s)) << e.message().toStdString();
            }
        }
        RecordSet rs(db());
        rs.open(u"select * from [%1] where 1=0"_s.arg(table));
        rs.append();
        rs.setValue(u"员工编号"_s, u"E1"_s);
        // 14 digits before the point and one after it make 15, the most that is accepted.
        rs.setValue(field, u"99999999999999.9"_s);
        rs.post();
        // 计件工资档案 gets one saved row for each of its three fields. max() picks out the value just
        // written to this column among those rows.
        EXPECT_EQ(db().scalar(u"select max([%1]) from [%2]"_s.arg(field, table)).toDouble(), 99999999999999.9);
    }
}

TEST_P(RecordSetTest, TheFirstRefusedFieldInColumnOrderIsNamed)
{
    RecordSet rs(db());
    rs.open(u"select * from [人事档案]"_s);
    rs.append();
    // Set in reverse column order: 拼音 and 基本工资 come after 姓名.
    rs.setValue(u"拼音"_s, QString(51, QLatin1Char('Z')));
    rs.setValue(u"基本工资"_s, u"abc"_s);
    rs.setValue(u"姓名"_s, QString(51, QChar(0x5F20)));
    try {
        // checkPendingRow makes the same checks as a post without storing the row, so a caller can
        // learn of a refusal before it starts a larger write. It stops at the first refused field;
        // the errors are therefore mended one by one below, and the next in column order shows up.
        rs.checkPendingRow();
        FAIL() << "nothing refused";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), u"【姓名】的内容超过 50 个字符，不能保存！"_s);
    }
    rs.setValue(u"姓名"_s, u"张三"_s);
    try {
        rs.checkPendingRow();
        FAIL() << "nothing refused";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), u"【基本工资】必须输入数字！"_s);
    }
    rs.setValue(u"基本工资"_s, u"1"_s);
    EXPECT_THROW(rs.checkPendingRow(), TextRefused);
    rs.setValue(u"拼音"_s, u"ZS"_s);
    rs.setValue(u"编号"_s, u"001"_s);
    EXPECT_NO_THROW(rs.checkPendingRow());
    EXPECT_EQ(db().scalar(u"select count(*) from [人事档案]"_s).toInt(), 0) << "checking writes nothing";
    rs.post();
    EXPECT_EQ(db().scalar(u"select [拼音] from [人事档案]"_s).toString(), u"ZS"_s);
}

TEST_P(RecordSetTest, SortByTwoFieldsAndBack)
{
    addPick(u"3"_s, u"B"_s);
    addPick(u"1"_s, u"A"_s);
    addPick(u"2"_s, u"B"_s);
    addPick(u"4"_s, u"A"_s);
    RecordSet rs(db());
    rs.open(u"select * from [选择员工] order by [sid]"_s);
    rs.setRecNo(3); // employee 2
    const RecordSet::Bookmark mark = rs.bookmark();
    // The flag means descending: department rises, and within it the employee number falls, which
    // gives 4, 1 for A and 3, 2 for B.
    rs.sort({{u"所属部门"_s, false}, {u"员工编号"_s, true}});
    QStringList order;
    for (int i = 0; i < rs.recordCount(); ++i)
        order << rs.valueAt(i, u"员工编号"_s).toString();
    EXPECT_EQ(order, (QStringList{u"4"_s, u"1"_s, u"3"_s, u"2"_s}));
    EXPECT_EQ(rs.value(u"员工编号"_s).toString(), u"2"_s) << "the current row stays current";
    // rowOf counts from 0 like valueAt, while recNo counts from 1. Employee 2 is now the fourth
    // row, so its index is 3.
    EXPECT_EQ(rs.rowOf(mark), 3);

    rs.sort({{u"sid"_s, false}});
    order.clear();
    for (int i = 0; i < rs.recordCount(); ++i)
        order << rs.valueAt(i, u"员工编号"_s).toString();
    EXPECT_EQ(order, (QStringList{u"3"_s, u"1"_s, u"2"_s, u"4"_s}));
    // A bookmark belongs to the row and not to its place, so it still finds employee 2 after two
    // sorts; in key order that is record 3 again.
    EXPECT_TRUE(rs.gotoBookmark(mark));
    EXPECT_EQ(rs.recNo(), 3);
}

TEST_P(RecordSetTest, NumbersSortByValue)
{
    // Compared as text the order would be 100, 20, 3. By value it is 3, 20, 100, so the first and
    // the last row tell the two apart.
    for (int pay : {100, 20, 3})
        db().exec(u"insert into [选择员工] ([员工编号],[基本工资]) values (?,?)"_s, {QString::number(pay), pay});
    RecordSet rs(db());
    rs.open(u"select * from [选择员工]"_s);
    rs.sort({{u"基本工资"_s, false}});
    EXPECT_EQ(rs.valueAt(0, u"员工编号"_s).toString(), u"3"_s);
    EXPECT_EQ(rs.valueAt(2, u"员工编号"_s).toString(), u"100"_s);
}

TEST_P(RecordSetTest, ColumnsOutsideTheSchemaTakeTheKindsGivenThem)
{
    db().exec(u"insert into [选择员工] ([员工编号],[基本工资]) values ('1',12.5)"_s);
    const QString sql = u"select count(*) as [人数],sum([基本工资]) as [工资合计] from [选择员工]"_s;
    RecordSet rs(db());
    rs.open(sql);
    // The alias is no column of the schema, so the set does not know its kind and does not take it
    // for a number, although it is a sum.
    EXPECT_FALSE(rs.isNumericField(u"工资合计"_s));
    // The kinds are given by result column name, and the statement is opened again for them to be
    // applied to its columns.
    rs.setColumnKinds({{u"人数"_s, u"integer"_s}, {u"工资合计"_s, u"money"_s}});
    rs.open(sql);
    EXPECT_EQ(rs.fieldKind(u"人数"_s), u"integer"_s);
    EXPECT_EQ(rs.fieldKind(u"工资合计"_s), u"money"_s);
    EXPECT_TRUE(rs.isNumericField(u"工资合计"_s));
}

TEST_P(RecordSetTest, LocateAndDelete)
{
    addPick(u"10"_s, u"总公司\\销售部"_s);
    addPick(u"11"_s, u"总公司\\生产部"_s);
    RecordSet rs(db());
    rs.open(u"select * from [选择员工] order by [员工编号]"_s);
    // With the second option set a beginning is enough: 总公司\生 finds 总公司\生产部 in row 2.
    EXPECT_TRUE(rs.locate(u"所属部门"_s, u"总公司\\生"_s, {false, true}));
    EXPECT_EQ(rs.recNo(), 2);
    EXPECT_FALSE(rs.locate(u"员工编号"_s, u"99"_s));
    rs.deleteCurrent();
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.recNo(), 1);
    EXPECT_EQ(db().scalar(u"select count(*) from [选择员工]"_s).toInt(), 1);
}

TEST_P(RecordSetTest, BlobsAreReadWhenAskedFor)
{
    db().exec(u"insert into [人事档案] ([编号]) values ('001')"_s);
    RecordSet rs(db());
    rs.open(u"select * from [人事档案]"_s);
    // Before a picture is stored, value() gives a Null and blob() an empty array, so neither
    // caller needs a special case for a missing one.
    EXPECT_TRUE(rs.value(u"Image"_s).isNull());
    EXPECT_TRUE(rs.blob(u"Image"_s).isEmpty());
    // The length is passed because the data holds a zero byte, where a plain C string would end.
    // The 22 bytes take in the literal's closing NUL, so a zero byte at the end must survive too.
    const QByteArray jpeg("\xFF\xD8\xFF\xE0 picture \x00\x01 bytes", 22);
    rs.setValue(u"Image"_s, jpeg);
    rs.post();
    EXPECT_EQ(db().scalar(u"select [Image] from [人事档案]"_s).toByteArray(), jpeg);
    RecordSet again(db());
    again.open(u"select * from [人事档案]"_s);
    EXPECT_EQ(again.blob(u"Image"_s), jpeg);
    EXPECT_EQ(again.fieldNames().size(), 117);
}

TEST_P(RecordSetTest, RowsGivenByAStatementAreHeldAsTheSelectWouldHoldThem)
{
    addPick(u"1"_s, u"总公司"_s);
    addPick(u"2"_s, u"总公司\\销售部"_s);
    const QString sql = u"select * from [选择员工] where [操作员]=? order by [sid]"_s;
    RecordSet read(db());
    read.open(sql, {u"admin"_s});
    RecordSet given(db());
    // The rows come from a reader that is already running, so the set fills itself from it instead
    // of running the select again. It still needs the text and its values, to find the table and
    // keys and for a later refresh.
    db().readPrepared(sql, {u"admin"_s}, {}, [&](RowReader &rows) { given.open(sql, {u"admin"_s}, rows); });
    EXPECT_EQ(given.fieldNames(), read.fieldNames());
    EXPECT_EQ(given.keyFields(), read.keyFields());
    ASSERT_EQ(given.recordCount(), 2);
    EXPECT_EQ(given.recNo(), 1);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < read.fieldNames().size(); ++c)
            EXPECT_EQ(given.valueAt(r, c), read.valueAt(r, c)) << r << ' ' << c;
    EXPECT_EQ(given.fieldKind(u"所属部门"_s), read.fieldKind(u"所属部门"_s));
    // A refresh runs the statement; an edit is written by the row's key.
    addPick(u"3"_s, u"总公司"_s);
    // The refresh has to use the bound value again as well: the third pick was also added for
    // admin and therefore appears.
    given.refresh();
    EXPECT_EQ(given.recordCount(), 3);
    given.setValue(u"所属部门"_s, u"总公司\\财务部"_s);
    given.post();
    EXPECT_EQ(db().scalar(u"select [所属部门] from [选择员工] where [员工编号]='1'"_s).toString(), u"总公司\\财务部"_s);
}

TEST_P(RecordSetTest, JoinedListsAreReadOnly)
{
    addPick(u"1"_s, u"A"_s);
    RecordSet rs(db());
    rs.open(u"select a.[员工编号], b.[用户名] from [选择员工] a, [管理员] b"_s);
    // With two tables in the select there is no single one to write to, so table() is empty. The
    // value can still be set, and the refusal comes with the post.
    EXPECT_TRUE(rs.table().isEmpty());
    rs.setValue(u"员工编号"_s, u"9"_s);
    EXPECT_THROW(rs.post(), DbError);
}

// Another workstation locks a row after it was read: the update is
// conditioned on the lock in the database, so nothing is written; the post
// says why and the row stays pending as typed, to be saved once unlocked.
TEST_P(RecordSetTest, AnUpdateGuardRefusesARowLockedSinceItWasRead)
{
    db().exec(u"insert into [考勤管理] ([所属月份],[员工编号],[考勤1],[锁定]) values ('2024-05','1001',1,?),('2024-05','1002',1,?)"_s,
              {false, false});
    RecordSet rs(db());
    // The guard is an SQL condition that goes with the update. coalesce makes a row whose lock is
    // Null count as unlocked, and the literal comes from the dialect because the engines write a
    // boolean differently.
    rs.setUpdateGuard(u"coalesce([锁定],%1)=%1"_s.arg(db().dialect().boolLiteral(false)),
                      u"当前考勤月份已经锁定！"_s);
    rs.open(u"select * from [考勤管理] order by [员工编号]"_s);
    // A second connection changes the row behind the set's back. The set still holds it as
    // unlocked, so a check on its own copy would let the write through.
    std::unique_ptr<Db> other = testDb().connectAgain();
    other->exec(u"update [考勤管理] set [锁定]=? where [员工编号]='1001'"_s, {true});

    rs.setValue(u"考勤1"_s, 7);
    try {
        rs.post();
        ADD_FAILURE() << "a locked row is not written";
    } catch (const RowRefused &e) {
        EXPECT_EQ(e.message(), u"当前考勤月份已经锁定！"_s);
    }
    EXPECT_TRUE(rs.isEditing());
    EXPECT_EQ(rs.value(u"考勤1"_s).toInt(), 7);
    EXPECT_EQ(db().scalar(u"select [考勤1] from [考勤管理] where [员工编号]='1001'"_s).toInt(), 1);

    // Unlocked again, the same pending row is saved as typed.
    other->exec(u"update [考勤管理] set [锁定]=? where [员工编号]='1001'"_s, {false});
    // Nothing is set again before this post: the 7 must still be pending from the refused one.
    ASSERT_NO_THROW(rs.post());
    EXPECT_EQ(db().scalar(u"select [考勤1] from [考勤管理] where [员工编号]='1001'"_s).toInt(), 7);

    // A row deleted meanwhile still says so.
    rs.setRecNo(2);
    other->exec(u"delete from [考勤管理] where [员工编号]='1002'"_s);
    // An update that touches no row can mean a locked row or a deleted one. The set has to tell
    // them apart, because a locked row can be saved later and a deleted one cannot.
    rs.setValue(u"考勤1"_s, 3);
    try {
        rs.post();
        ADD_FAILURE() << "a deleted row is not written";
    } catch (const RowRefused &) {
        ADD_FAILURE() << "a deleted row is no locked row";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), u"记录已被删除，无法保存！"_s);
    }
}

// Every stored cell of `columns` of `table`, in key order; on the local file
// with the type the engine stored it as.
QList<QStringList> storedCells(Db &db, const QString &table, const QStringList &columns, const QString &order)
{
    // SQLite keeps a type with each value, so the integer 3 and the real 3.0 can lie in the same
    // column and compare as equal. Reading typeof next to the value makes such a difference
    // visible in the comparison.
    QStringList read;
    for (const QString &c : columns) {
        read << QLatin1Char('[') + c + QLatin1Char(']');
        if (db.engine() == Engine::Sqlite)
            read << u"typeof([%1])"_s.arg(c);
    }
    const Rows rows = db.query(u"select %1 from [%2] order by [%3]"_s.arg(read.join(QLatin1Char(',')), table, order));
    QList<QStringList> out;
    for (const QVariantList &r : rows.data) {
        QStringList cells;
        // Null gets a mark of its own; toString() would turn it into an empty text, and a wrongly
        // stored empty string would pass unnoticed.
        for (const QVariant &v : r)
            cells << (v.isNull() ? u"<null>"_s : v.toString());
        out << cells;
    }
    return out;
}

// Posts each row of `rows` (field -> value) as a new row of `rs`.
void postRows(RecordSet &rs, const QList<QList<std::pair<QString, QVariant>>> &rows)
{
    // The same loop serves both ways of saving: on a plain set each post writes its row, and on a
    // set with deferred inserts it leaves the row for the joint write.
    for (const auto &row : rows) {
        rs.append();
        for (const auto &[field, value] : row)
            rs.setValue(field, value);
        rs.post();
    }
}

// Rows kept for one write at the end are stored cell for cell as rows saved
// one at a time: texts with quotes, backslashes and line breaks, whole and
// fractional numbers typed or computed, dates, Nulls, a value every row shares.
TEST_P(RecordSetTest, DeferredInsertsAreStoredAsRowsSavedOneAtATime)
{
    const QString table = u"物品领用"_s;
    const QStringList columns = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s,
                                 u"物品编号"_s, u"单价"_s,     u"领用数量"_s,
                                 u"金额"_s,     u"领用日期"_s, u"备注"_s};
    const QVariantList names = {u"王五"_s, u"O'Neil \"Jr\""_s, u"a\\b\\\\c"_s,
                                QString::fromUcs4(U"\U00020000张"), QVariant()};
    const QVariantList memos = {u"第一行\r\n\t第二行"_s, u"{\"x\": [1]}"_s, QVariant(),
                                u"\\u0041"_s};
    // Typed and computed numbers are mixed on purpose: " 12 " has to lose its blanks, 20/21 has to
    // be rounded to the column, and 3 and 3.0 may not end up stored differently from a single
    // save.
    const QVariantList numbers = {3, 2.5, u"0.1"_s, -7.25, 1e14, 3.0, u" 12 "_s, 0.00005,
                                  QVariant(), 20.0 / 21.0};
    const QVariantList dates = {u"2024-06-15"_s, QDate(2023, 1, 31), QVariant(), u""_s};
    QList<QList<std::pair<QString, QVariant>>> rows;
    // The lists hold 5, 10, 4 and 4 values, so their combinations repeat only after 20 rows, and
    // 30 rows meet each of them. The amount is shifted by 3 against the price: row 0 pairs 3 with
    // -7.25. Department, article and sum stay the same throughout, to cover a value shared by the
    // whole batch.
    for (int i = 0; i < 30; ++i) {
        rows.append({{columns.at(0), u"%1"_s.arg(i, 6, 10, QLatin1Char('0'))},
                     {columns.at(1), names.at(i % names.size())},
                     {columns.at(2), u"总公司\\销售部"_s},
                     {columns.at(3), u"A01"_s},
                     {columns.at(4), numbers.at(i % numbers.size())},
                     {columns.at(5), numbers.at((i + 3) % numbers.size())},
                     {columns.at(6), 7.5},
                     {columns.at(7), dates.at(i % dates.size())},
                     {columns.at(8), memos.at(i % memos.size())}});
    }
    RecordSet one(db());
    one.setTable(table);
    one.open(u"select * from [物品领用] where 1=0"_s);
    postRows(one, rows);
    // The generated key serves for the order and is not among the compared columns, since the
    // second run gets other keys for the same rows.
    const QList<QStringList> single = storedCells(db(), table, columns, u"编号"_s);
    db().exec(u"delete from [物品领用]"_s);

    RecordSet kept(db());
    kept.setTable(table);
    kept.open(u"select * from [物品领用] where 1=0"_s);
    {
        // The order of calls matters. Both kinds of deferral are switched on before the first
        // post, or that row would be written at once. The inserts go out before the read-back,
        // which can only fetch rows that exist. The modes are switched off again when nothing is
        // waiting, and the commit comes last so that the batch is stored as a whole.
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
    EXPECT_EQ(storedCells(db(), table, columns, u"编号"_s), single);
    // Each row of the set holds its own new key and what was stored.
    ASSERT_EQ(kept.recordCount(), rows.size());
    // Comparing the tables does not show whether the keys were handed to the right rows. Looking
    // up each row by the key it now holds would uncover two rows with exchanged keys, because the
    // employee numbers 000000 to 000029 are all different.
    for (int i = 0; i < kept.recordCount(); ++i) {
        kept.setRecNo(i + 1);
        EXPECT_EQ(db().scalar(u"select [员工编号] from [物品领用] where [编号]=?"_s, {kept.value(u"编号"_s)})
                      .toString(),
                  kept.value(u"员工编号"_s).toString());
        EXPECT_EQ(kept.value(u"单价"_s).toDouble(),
                  db().scalar(u"select [单价] from [物品领用] where [编号]=?"_s, {kept.value(u"编号"_s)})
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
        db().exec(u"delete from [人事档案]"_s);
        RecordSet rs(db());
        rs.setTable(u"人事档案"_s);
        rs.open(u"select * from [人事档案] where 1=0"_s);
        QList<QList<std::pair<QString, QVariant>>> rows;
        for (int i = 0; i < 5; ++i) {
            // The copy shares its bytes until it is written to, so changing one leaves the common
            // picture as it is. Each changed picture differs in a single byte at its own position,
            // and mixing up two rows would show.
            QByteArray picture = shared;
            if (!same)
                picture[i] = char(i);
            rows.append({{u"编号"_s, u"00%1"_s.arg(i)},
                         {u"年龄"_s, 20 + i},
                         {u"Image"_s, picture}});
        }
        // The transaction lives for one pass of the loop, so the first batch is committed before
        // the second pass empties the table.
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
            const Rows stored = db().query(u"select [Image],[年龄] from [人事档案] where [编号]=?"_s,
                                           {u"00%1"_s.arg(i)});
            ASSERT_EQ(stored.size(), 1);
            // Index 2 is the picture in the list of pairs built above, so the stored bytes are
            // compared with what this very row was given.
            EXPECT_EQ(stored.data.at(0).at(0).toByteArray(), rows.at(i).at(2).second.toByteArray());
            EXPECT_EQ(stored.data.at(0).at(1).toInt(), 20 + i);
        }
    }
}

} // namespace
