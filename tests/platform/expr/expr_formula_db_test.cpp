// Formulas and names qualified by their table run on both engines and give
// the same values there.
#include "formulaoptions.h"
#include "platform/db/schema.h"
#include "platform/expr/expr.h"
#include "support/dbtest.h"

#include <cmath>

using namespace Qt::StringLiterals;

using namespace expr;

namespace {

class ExprFormulaOnEngine : public DbTest {
protected:
    void prepare() override
    {
        db().exec(u"insert into [考勤管理] ([员工编号],[考勤1],[考勤2],[考勤3]) values (?,?,?,?)"_s,
                  {u"0001"_s, 7, 2, 0});
        const QString person = u"insert into [人事档案] ([编号],[姓名],[职务]) values (?,?,?)"_s;
        db().exec(person, {u"0001"_s, u"李明"_s, u"组长"_s});
        db().exec(person, {u"0002"_s, u"王芳"_s, u"组员"_s});
        db().exec(person, {u"0003"_s, u"李红"_s, u"组长"_s});
    }

    // The value of `sql` over the one attendance row.
    QVariant value(const QString &sql)
    {
        const Rows rows = db().query(u"select "_s + sql + u" from [考勤管理]"_s);
        return rows.data.at(0).at(0);
    }

    QStringList numbers(const QString &where)
    {
        QStringList out;
        for (const auto &r : db().query(u"select [编号] from [人事档案] where "_s + where
                                        + u" order by [编号]"_s)
                                 .data)
            out.append(r.at(0).toString());
        return out;
    }
};

TEST_P(ExprFormulaOnEngine, FormulasGiveTheirValues)
{
    const struct {
        const char *formula;
        double value;
    } cases[] = {
        {"考勤1/考勤2", 3.5},
        {"考勤1/考勤3", 0},
        {"7/2", 3.5},
        {"round(考勤1/3,2)", 2.33},
        {"iif(考勤2>1,考勤1,0)", 7},
        {"iif(考勤2>2,考勤1,0)", 0},
        {"-考勤2+1", -1},
        {"abs(考勤3-考勤1)", 7},
        {"(考勤1+考勤2)*0.5", 4.5},
        {"考勤1*考勤2/考勤3+1", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.formula);
        const QString sql = parse(QString::fromUtf8(c.formula), formulaOptions(u"公式【迟到】"_s, attendanceColumn)).sql();
        EXPECT_NEAR(value(sql).toDouble(), c.value, 1e-9);
        EXPECT_NO_THROW(db().exec(u"update [考勤管理] set [测试]="_s + sql + u" where [编号]=0"_s));
    }
    // A divisor with no value gives no value, not 0.
    EXPECT_TRUE(value(safeDivision(u"[考勤1]"_s, u"[测试]"_s)).isNull());
}

TEST_P(ExprFormulaOnEngine, QualifiedNamesSelectTheirRows)
{
    const auto known = [](const QString &name) -> std::optional<QString> {
        if (name == u"人事档案.职务"_s || name == u"姓名"_s)
            return name;
        return std::nullopt;
    };
    Options o;
    o.resolveName = known;
    const struct {
        const char *condition;
        const char *sql;
        const char *numbers;
    } cases[] = {
        {"人事档案.职务='组长'", "[人事档案].[职务]='组长'", "0001,0003"},
        {"[人事档案].[职务]<>'组长' or 姓名='李红'", "[人事档案].[职务]<>'组长' or [姓名]='李红'", "0002,0003"},
        {"人事档案.[职务] in ('组员')", "[人事档案].[职务] in ('组员')", "0002"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.condition);
        const QString where = conditionSql(QString::fromUtf8(c.condition), o);
        EXPECT_EQ(where, QString::fromUtf8(c.sql));
        EXPECT_EQ(numbers(where).join(QLatin1Char(',')), QString::fromUtf8(c.numbers));
    }
    Options unknown;
    unknown.resolveName = [](const QString &name) -> std::optional<QString> {
        return name == u"姓名"_s ? std::optional<QString>(name) : std::nullopt;
    };
    EXPECT_EQ(refusal(u"人事档案.职务='组长'"_s, unknown),
              u"查询条件有误：未知的字段“人事档案.职务”（第1个字符）"_s);
    EXPECT_FALSE(refusal(u"人事档案.职务='组长'"_s).isEmpty());
}

// Number literals and operations on literals alone get one verdict on both
// engines, bounded by the column the formula feeds: the attendance sheet's
// numeric(19,4) (15 digits before the point), the salary sheet's
// numeric(19,6) (13). An accepted formula runs on both engines alike, in a
// statement that writes no row and over the sheet's row: no integer type of
// the server overflows, whatever the literals. A formula whose value over
// the row is out of range (the grammar cannot know it) is refused by the
// run on both engines.
TEST_P(ExprFormulaOnEngine, LiteralsAndTheirProductsHaveOneVerdictOnBothEngines)
{
    db().exec(u"insert into [工资管理] ([员工编号],[工资1]) values ('0001',7)"_s);
    constexpr double kRunRefuses = -1;
    const struct {
        const char *formula;
        const char *table; // 考勤管理: 考勤1 = 7; 工资管理: 工资1 = 7
        const char *refusal;
        double value;      // over the row; kRunRefuses: the run refuses it
    } cases[] = {
        {"99999999999*99999999999", "考勤管理",
         "公式【迟到】有误：运算“99999999999*99999999999”的结果超出允许的范围（整数部分最多15位）（第1个字符）", 0},
        {"考勤1+99999999999*99999999999", "考勤管理",
         "公式【迟到】有误：运算“99999999999*99999999999”的结果超出允许的范围（整数部分最多15位）（第5个字符）", 0},
        {"-(99999999*99999999)", "考勤管理",
         "公式【迟到】有误：运算“99999999*99999999”的结果超出允许的范围（整数部分最多15位）（第3个字符）", 0},
        {"round(9999999999999.99,0)*100", "考勤管理",
         "公式【迟到】有误：运算“round(9999999999999.99,0)*100”的结果超出允许的范围（整数部分最多15位）（第1个字符）", 0},
        {"9999999999999999", "考勤管理", "公式【迟到】有误：数字“9999999999999999”超出允许的范围（整数部分最多15位）（第1个字符）", 0},
        {"999999999999999.99995", "考勤管理",
         "公式【迟到】有误：数字“999999999999999.99995”超出允许的范围（整数部分最多15位）（第1个字符）", 0},
        {"999999999999999", "考勤管理", "", 999999999999999},
        // More significant digits than the local file's doubles hold exactly.
        {"999999999999999.4", "考勤管理",
         "公式【迟到】有误：数字“999999999999999.4”的有效数字多于15位，两种数据库不能同样精确地计算（第1个字符）", 0},
        {"99999999999999.4", "考勤管理", "", 99999999999999.4},
        {"100000*100000", "考勤管理", "", 1e10},
        {"考勤1*100000*100000", "考勤管理", "", 7e10},
        {"abs(-999999999999999)", "考勤管理", "", 999999999999999},
        {"1/0*99999999999*99999999999", "考勤管理", "", 0},
        {"考勤1*99999999999*99999999999", "考勤管理", "", kRunRefuses},
        {"12345678901234", "工资管理", "公式【应发工资】有误：数字“12345678901234”超出允许的范围（整数部分最多13位）（第1个字符）", 0},
        {"123456789012345", "工资管理", "公式【应发工资】有误：数字“123456789012345”超出允许的范围（整数部分最多13位）（第1个字符）", 0},
        {"99999999999*99999999999", "工资管理",
         "公式【应发工资】有误：运算“99999999999*99999999999”的结果超出允许的范围（整数部分最多13位）（第1个字符）", 0},
        {"1234567890123", "工资管理", "", 1234567890123},
        {"工资1*1000000*1000000", "工资管理", "", 7e12},
        {"工资1*10000000*10000000", "工资管理", "", kRunRefuses},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.formula);
        const QString table = QString::fromUtf8(c.table);
        const bool salary = table == u"工资管理"_s;
        const QString column = salary ? u"工资测试"_s : u"测试"_s;
        const int scale = decimalScale(table, column);
        const auto known = [salary](const QString &name) -> std::optional<QString> {
            if (name == (salary ? u"工资1"_s : u"考勤1"_s))
                return name;
            return std::nullopt;
        };
        // As the salary and attendance formulas have them.
        Options o = formulaOptions(salary ? u"公式【应发工资】"_s : u"公式【迟到】"_s, known, scale);
        o.decimalLiterals = true;
        EXPECT_EQ(refusal(QString::fromUtf8(c.formula), o), QString::fromUtf8(c.refusal));
        if (*c.refusal) {
            try {
                parse(QString::fromUtf8(c.formula), o);
            } catch (const ExprError &e) {
                EXPECT_EQ(e.reason(), ExprError::Reason::NumberRange);
            }
            continue;
        }
        const QString sql = parse(QString::fromUtf8(c.formula), o).sql();
        const QString store = db().dialect().storedNumber(sql, scale);
        // The check of the formula editors: a statement that writes no row.
        EXPECT_NO_THROW(db().exec(u"update [%1] set [%2]=%3 where [编号]=0"_s.arg(table, column, store)));
        if (c.value == kRunRefuses) {
            EXPECT_THROW(db().exec(u"update [%1] set [%2]=%3"_s.arg(table, column, store)), NumberOutOfRange);
            continue;
        }
        db().exec(u"update [%1] set [%2]=%3"_s.arg(table, column, store));
        EXPECT_EQ(db().scalar(u"select [%1] from [%2]"_s.arg(column, table)).toDouble(), c.value);
    }
}

KORVAN_ENGINES(ExprFormulaOnEngine);

} // namespace
