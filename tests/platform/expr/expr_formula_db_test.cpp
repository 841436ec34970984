// Formulas and names qualified by their table run on both engines and give
// the same values there.
#include "formulaoptions.h"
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

} // namespace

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

KORVAN_ENGINES(ExprFormulaOnEngine);
