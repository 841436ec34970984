// The batch modify of the archive as plain logic on both engines: the field
// lists, the SET text, the checks of a value, and the UPDATE with its values
// bound, limited by the caller's where clause, all or nothing.
#include "archive_fixture.h"
#include "frame/records/refusal.h"

#include "archive/batchmodify.h"
#include "frame/scope.h"

using namespace Qt::StringLiterals;

using BatchModify::Assignment;
using BatchModify::Kind;

namespace {

// Fixture with four employees whose departments tell "at or below 销售部" apart from "beginning with
// the same characters". The tests hand assignments to BatchModify and read the whole table back
// through column() or salaries(), so a row changed outside the scope shows up as well as one that
// was missed.
class BatchModifyTest : public ArchiveTest {
protected:
    void prepare() override
    {
        ArchiveTest::prepare();
        // The doubled backslash is one character in the stored path. 0001 sits in 销售部 and 0002 in
        // a group below it, while 0003 is in 销售部二, a sibling whose path merely starts with the
        // same text. A scope matched by bare prefix would wrongly take 0003 in.
        insertEmployee(u"0001"_s, u"张三"_s, u"总公司\\销售部"_s);
        insertEmployee(u"0002"_s, u"李四"_s, u"总公司\\销售部\\一组"_s);
        insertEmployee(u"0003"_s, u"王五"_s, u"总公司\\销售部二"_s);
        insertEmployee(u"0004"_s, u"赵六"_s, u"总公司\\生产部"_s);
    }

    // "编号:<column>" of every employee, in number order; Null as "-".
    QStringList column(const QString &name)
    {
        QStringList out;
        // A column name cannot be bound as a value, so it is pasted between the brackets; pass
        // literal column names here.
        const Rows rows = db().query(u"select [编号],[%1] from [人事档案] order by [编号]"_s.arg(name));
        // Null and the empty string stay distinct: Null gives "0001:-", an empty text gives
        // "0001:".
        for (const QVariantList &r : rows.data)
            out << r.at(0).toString() + QLatin1Char(':') + (r.at(1).isNull() ? u"-"_s : r.at(1).toString());
        return out;
    }
    // Goes through a double so that the decimals an engine returns do not matter: 3000.0000 and
    // 3000 both read "3000". QString::number keeps six significant digits by default, so 2500.5
    // survives but 5000.1235 would read "5000.12".
    QStringList salaries()
    {
        QStringList out;
        const Rows rows = db().query(u"select [编号],[基本工资] from [人事档案] order by [编号]"_s);
        for (const QVariantList &r : rows.data)
            out << r.at(0).toString() + QLatin1Char(':') + (r.at(1).isNull() ? u"-"_s : QString::number(r.at(1).toDouble()));
        return out;
    }

    // The first member is the title used in messages, the second the column written. These helpers
    // use one name for both; cases where the two differ spell the Assignment out.
    static Assignment text(const QString &column, const QString &value) { return {column, column, Kind::Text, value}; }
    static Assignment number(const QString &column, const QString &value) { return {column, column, Kind::Number, value}; }
    static Assignment date(const QString &column, const QString &value) { return {column, column, Kind::Date, value}; }

    const QString salesScope = whereDep(u"总公司\\销售部"_s);
    // The operator's scope: the whole company.
    const QString scope = u"总公司"_s;
};
KORVAN_ENGINES(BatchModifyTest);

TEST_P(BatchModifyTest, FieldListsLeaveOutTheEmployeeNumber)
{
    // Gives 文本项目1 a title unlike its column name, so the checks below can tell whether a list or a
    // lookup goes by title or by column. Both updates must come before fieldLists() reads the
    // table.
    db().exec(u"update [人事档案界面] set [标题名]='爱好' where [列名]='文本项目1'"_s);
    db().exec(u"update [人事档案界面] set [查询依据]=? where [列名]='民族'"_s, {false});
    const BatchModify::Fields fields = BatchModify::fieldLists(db());

    EXPECT_FALSE(fields.text.contains(u"编号"_s));
    EXPECT_FALSE(fields.text.contains(u"民族"_s)) << "not a query field";
    // The order is part of the contract, so the head of each list is compared as a sequence and
    // not as a set.
    EXPECT_EQ(fields.text.mid(0, 4), (QStringList{u"姓名"_s, u"曾用名"_s, u"英文名"_s,
                                                  u"身份证号"_s}));
    EXPECT_TRUE(fields.text.contains(u"爱好"_s));
    EXPECT_TRUE(fields.text.contains(u"所属部门"_s));
    EXPECT_EQ(fields.number.mid(0, 4), (QStringList{u"年龄"_s, u"总工龄"_s, u"本单位工龄"_s,
                                                    u"基本工资"_s}));
    EXPECT_EQ(fields.date.mid(0, 3),
              (QStringList{u"出生日期"_s, u"毕业时间"_s, u"参加工作时间"_s}));
    // A title offered as a number or a date must not be offered as text too, or the same field
    // could be assigned under two kinds.
    for (const QString &t : fields.number + fields.date)
        EXPECT_FALSE(fields.text.contains(t)) << t.toStdString();

    // A title names its column; blanks around it are trimmed.
    EXPECT_EQ(BatchModify::columnOfTitle(db(), u"爱好"_s), u"文本项目1"_s);
    EXPECT_EQ(BatchModify::columnOfTitle(db(), u" 性别 "_s), u"性别"_s);
    EXPECT_EQ(BatchModify::columnOfTitle(db(), u"文本项目1"_s), std::nullopt) << "renamed";
    // A row of the interface table that names no archive column.
    db().exec(u"update [人事档案界面] set [列名]='不存在' where [列名]='籍贯'"_s);
    EXPECT_EQ(BatchModify::columnOfTitle(db(), u"籍贯"_s), std::nullopt);
}

TEST_P(BatchModifyTest, SetTextOfTheAssignments)
{
    const QString quote = db().dialect().dateQuote();
    EXPECT_EQ(quote, u"'"_s);
    const QList<Assignment> list{text(u"性别"_s, u"男"_s), number(u"基本工资"_s, u"3000"_s),
                                 date(u"调入时间"_s, u"2008-01-01"_s)};
    // Text and dates are quoted, the number stands bare, and the items keep the order of the list.
    EXPECT_EQ(BatchModify::setList(list, quote), u"性别='男',基本工资=3000,调入时间='2008-01-01'"_s);
    // A quote inside the text is doubled, which keeps it part of the literal.
    EXPECT_EQ(BatchModify::setItem(text(u"姓名"_s, u"O'Neil"_s), quote), u"姓名='O''Neil'"_s);
    EXPECT_EQ(BatchModify::setList({}, quote), QString());
}

TEST_P(BatchModifyTest, ValueChecksNameTheField)
{
    // One value with the message expected for it; nullopt means that the value is accepted.
    struct Case {
        Assignment assignment;
        std::optional<QString> problem;
    };
    // Fifty characters that take three bytes each in UTF-8, 150 bytes in all. Accepting them while
    // refusing a 51st character shows that the limit counts characters, not bytes.
    const QString fifty(50, QChar(0x5b57));
    // Numbers must be plain digits with at most one point, so "1e3" and "nan" are refused although
    // common number parsers take them. 年龄 must fit a 32-bit integer, and 30.5 gets a message of
    // its own. 1000000000000000 has 16 digits, one more than 基本工资 allows. 2008 is a leap year, so
    // February 29 passes and February 30 does not. The case titled 工资 shows that messages name the
    // title, not the column.
    const std::vector<Case> cases = {
        {{u"基本工资"_s, u"基本工资"_s, Kind::Number, u"3.5"_s}, std::nullopt},
        {{u"基本工资"_s, u"基本工资"_s, Kind::Number, u"3000"_s}, std::nullopt},
        {{u"基本工资"_s, u"基本工资"_s, Kind::Number, u"3.5.1"_s},
         u"【基本工资】必须输入数字！"_s},
        {{u"工资"_s, u"基本工资"_s, Kind::Number, u"1e3"_s}, u"【工资】必须输入数字！"_s},
        {{u"年龄"_s, u"年龄"_s, Kind::Number, u"30 or 1=1"_s}, u"【年龄】必须输入数字！"_s},
        // Within what the column holds on both engines.
        {{u"年龄"_s, u"年龄"_s, Kind::Number, u"99999999999"_s},
         u"【年龄】超出允许的范围（-2147483648～2147483647）！"_s},
        {{u"年龄"_s, u"年龄"_s, Kind::Number, u"30.5"_s}, u"【年龄】必须输入整数！"_s},
        {{u"基本工资"_s, u"基本工资"_s, Kind::Number, u"1000000000000000"_s},
         u"【基本工资】超出允许的范围（整数部分最多15位）！"_s},
        {{u"基本工资"_s, u"基本工资"_s, Kind::Number, u"nan"_s},
         u"【基本工资】必须输入数字！"_s},
        {{u"姓名"_s, u"姓名"_s, Kind::Text, fifty}, std::nullopt},
        {{u"姓名"_s, u"姓名"_s, Kind::Text, fifty + u"x"_s},
         u"【姓名】的内容超过 50 个字符，不能保存！"_s},
        {{u"爱好"_s, u"文本项目1"_s, Kind::Text, QString(256, QLatin1Char('a'))},
         u"【爱好】的内容超过 255 个字符，不能保存！"_s},
        {{u"姓名"_s, u"姓名"_s, Kind::Text, u"a\tb"_s}, u"【姓名】含有不能保存的控制字符！"_s},
        {{u"姓名"_s, u"姓名"_s, Kind::Text, u"O'Neil"_s}, std::nullopt},
        {{u"调入时间"_s, u"调入时间"_s, Kind::Date, u"2008-02-30"_s},
         u"【调入时间】不是正确的日期！"_s},
        {{u"调入时间"_s, u"调入时间"_s, Kind::Date, u"2008-02-29"_s}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.assignment.value.toStdString());
        EXPECT_EQ(BatchModify::valueProblem(c.assignment), c.problem);
    }
}

TEST_P(BatchModifyTest, ChangesTheScopeAndEverythingBelowItOnly)
{
    const int changed = BatchModify::apply(db(),
                                           {text(u"性别"_s, u"男"_s), number(u"基本工资"_s, u"3000"_s),
                                            date(u"调入时间"_s, u"2008-01-01"_s)},
                                           salesScope, scope);
    // The result counts employees, not assignments: three fields on two rows give 2.
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(column(u"性别"_s),
              (QStringList{u"0001:男"_s, u"0002:男"_s, u"0003:-"_s, u"0004:-"_s}));
    EXPECT_EQ(salaries(),
              (QStringList{u"0001:3000"_s, u"0002:3000"_s, u"0003:-"_s, u"0004:-"_s}));
    EXPECT_EQ(column(u"调入时间"_s), (QStringList{u"0001:2008-01-01"_s, u"0002:2008-01-01"_s,
                                                           u"0003:-"_s, u"0004:-"_s}));
}

TEST_P(BatchModifyTest, TypedTextIsStoredIntact)
{
    // A quote, a piece of SQL and the characters with a meaning in LIKE patterns. Bound values
    // reach the column as they were typed, whatever they contain.
    const QStringList values{u"O'Neil"_s, u"x'); delete from [人事档案]; --"_s, u"50%_\\"_s};
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_EQ(BatchModify::apply(db(), {text(u"姓名"_s, value)}, whereDep(u"总公司\\生产部"_s), scope), 1);
        // Reads all four names, so a lost row or a changed neighbour fails here too. The values
        // are written over one another in the same row, 0004.
        EXPECT_EQ(column(u"姓名"_s),
                  (QStringList{u"0001:张三"_s, u"0002:李四"_s, u"0003:王五"_s, u"0004:"_s + value}));
    }
}

TEST_P(BatchModifyTest, AFieldAssignedTwiceTakesItsLastValue)
{
    // Many databases refuse an UPDATE that sets one column twice, so the repeated field has to be
    // folded into one. 2500.5 replaces 1000, and the field between the two is still written.
    EXPECT_EQ(BatchModify::apply(db(),
                                 {number(u"基本工资"_s, u"1000"_s), text(u"性别"_s, u"女"_s),
                                  number(u"基本工资"_s, u"2500.5"_s)},
                                 salesScope, scope),
              2);
    EXPECT_EQ(salaries(),
              (QStringList{u"0001:2500.5"_s, u"0002:2500.5"_s, u"0003:-"_s, u"0004:-"_s}));
    EXPECT_EQ(column(u"性别"_s).first(), u"0001:女"_s);
}

TEST_P(BatchModifyTest, RefusedBeforeAnyStatementRuns)
{
    struct Case {
        QList<Assignment> list;
        QString where;
        QString message;
    };
    // Where a list has a bad assignment after a good one, the good one must not be written either.
    // A column name is accepted only if it is a known field, which also stops a name that carries
    // SQL of its own. A blank where clause is refused because it would otherwise mean every
    // employee.
    const std::vector<Case> cases = {
        {{text(u"性别"_s, u"男"_s), number(u"基本工资"_s, u"3.5.1"_s)}, salesScope,
         u"【基本工资】必须输入数字！"_s},
        {{text(u"性别"_s, u"男"_s), text(u"不存在"_s, u"x"_s)}, salesScope,
         u"【不存在】不能批量修改！"_s},
        {{text(u"性别"_s, u"男"_s), text(u"姓名] = 'x', [性别"_s, u"x"_s)}, salesScope,
         u"【姓名] = 'x', [性别】不能批量修改！"_s},
        {{text(u"编号"_s, u"9999"_s)}, salesScope, u"【编号】不能批量修改！"_s},
        {{text(u"姓名"_s, QString(51, QLatin1Char('a')))}, salesScope, u"【姓名】的内容超过 50 个字符，不能保存！"_s},
        {{text(u"性别"_s, u"男"_s)}, u"  "_s, u"批量修改没有指定要修改的员工！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        try {
            BatchModify::apply(db(), c.list, c.where, scope);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "not refused";
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // Each entry starts with the employee number, so a number changed to 9999 would show here
        // as well. All cases share one database, which is why the check is repeated after each.
        EXPECT_EQ(column(u"性别"_s),
                  (QStringList{u"0001:-"_s, u"0002:-"_s, u"0003:-"_s, u"0004:-"_s}));
        EXPECT_EQ(column(u"编号"_s).size(), 4);
    }
    // Nothing to assign is no error: the result is zero rows.
    EXPECT_EQ(BatchModify::apply(db(), {}, salesScope, scope), 0);
}

// A decimal column keeps its scale on both engines.
TEST_P(BatchModifyTest, MoneyIsStoredWithTheColumnsDecimals)
{
    BatchModify::apply(db(), {number(u"基本工资"_s, u"5000.12345"_s)}, salesScope, scope);
    // Read directly, because salaries() would cut the value to six significant digits. The column
    // keeps four decimals, so 5000.12345 is stored as 5000.1235.
    const QVariant stored = db().scalar(u"select [基本工资] from [人事档案] where [编号]='0001'"_s);
    EXPECT_DOUBLE_EQ(stored.toDouble(), 5000.1235);
}

TEST_P(BatchModifyTest, ADatabaseRefusalChangesNothing)
{
    // The refusal meets 0002, one of the two employees in the scope. 0001 would be acceptable on
    // its own, so finding it unchanged shows that the update is all or nothing.
    DbRefusal refusal(db(), u"人事档案"_s, u"update"_s, u"old.\"编号\"='0002'"_s,
                      u"refused by the site"_s);
    try {
        BatchModify::apply(db(), {text(u"性别"_s, u"男"_s), number(u"基本工资"_s, u"3000"_s)},
                           salesScope, scope);
        ADD_FAILURE() << "not refused";
    } catch (const DbError &e) {
        // Looks for the text inside the message, since an engine may add words of its own around
        // it.
        EXPECT_TRUE(e.message().contains(u"refused by the site"_s)) << e.message().toStdString();
    }
    EXPECT_EQ(column(u"性别"_s),
              (QStringList{u"0001:-"_s, u"0002:-"_s, u"0003:-"_s, u"0004:-"_s}));
    EXPECT_EQ(salaries(), (QStringList{u"0001:-"_s, u"0002:-"_s, u"0003:-"_s, u"0004:-"_s}));
    // A transaction left open after the error would hold up or swallow the changes that follow on
    // this connection.
    EXPECT_FALSE(db().inTransaction());

    // Once the site takes the rows again the same change goes through.
    refusal.lift();
    EXPECT_EQ(BatchModify::apply(db(), {text(u"性别"_s, u"男"_s)}, salesScope, scope), 2);
}

} // namespace
