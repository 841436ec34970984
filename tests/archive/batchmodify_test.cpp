// The batch modify of the archive as plain logic on both engines: the field
// lists, the SET text, the checks of a value, and the UPDATE with its values
// bound, limited by the caller's where clause, all or nothing.
#include "archive_fixture.h"
#include "frame/records/refusal.h"

#include "archive/batchmodify.h"
#include "frame/scope.h"

using BatchModify::Assignment;
using BatchModify::Kind;

namespace {

class BatchModifyTest : public ArchiveTest {
protected:
    void prepare() override
    {
        ArchiveTest::prepare();
        insertEmployee(QStringLiteral("0001"), QStringLiteral("张三"), QStringLiteral("总公司\\销售部"));
        insertEmployee(QStringLiteral("0002"), QStringLiteral("李四"), QStringLiteral("总公司\\销售部\\一组"));
        insertEmployee(QStringLiteral("0003"), QStringLiteral("王五"), QStringLiteral("总公司\\销售部二"));
        insertEmployee(QStringLiteral("0004"), QStringLiteral("赵六"), QStringLiteral("总公司\\生产部"));
    }

    // "编号:<column>" of every employee, in number order; Null as "-".
    QStringList column(const QString &name)
    {
        QStringList out;
        const Rows rows = db().query(QStringLiteral("select [编号],[%1] from [人事档案] order by [编号]").arg(name));
        for (const QVariantList &r : rows.data)
            out << r.at(0).toString() + QLatin1Char(':') + (r.at(1).isNull() ? QStringLiteral("-") : r.at(1).toString());
        return out;
    }
    QStringList salaries()
    {
        QStringList out;
        const Rows rows = db().query(QStringLiteral("select [编号],[基本工资] from [人事档案] order by [编号]"));
        for (const QVariantList &r : rows.data)
            out << r.at(0).toString() + QLatin1Char(':') + (r.at(1).isNull() ? QStringLiteral("-") : QString::number(r.at(1).toDouble()));
        return out;
    }

    static Assignment text(const QString &column, const QString &value) { return {column, column, Kind::Text, value}; }
    static Assignment number(const QString &column, const QString &value) { return {column, column, Kind::Number, value}; }
    static Assignment date(const QString &column, const QString &value) { return {column, column, Kind::Date, value}; }

    const QString salesScope = whereDep(QStringLiteral("总公司\\销售部"));
};
KORVAN_ENGINES(BatchModifyTest);

} // namespace

TEST_P(BatchModifyTest, FieldListsLeaveOutTheEmployeeNumber)
{
    db().exec(QStringLiteral("update [人事档案界面] set [标题名]='爱好' where [列名]='文本项目1'"));
    db().exec(QStringLiteral("update [人事档案界面] set [查询依据]=? where [列名]='民族'"), {false});
    const BatchModify::Fields fields = BatchModify::fieldLists(db());

    EXPECT_FALSE(fields.text.contains(QStringLiteral("编号")));
    EXPECT_FALSE(fields.text.contains(QStringLiteral("民族"))) << "not a query field";
    EXPECT_EQ(fields.text.mid(0, 4), (QStringList{QStringLiteral("姓名"), QStringLiteral("曾用名"), QStringLiteral("英文名"),
                                                  QStringLiteral("身份证号")}));
    EXPECT_TRUE(fields.text.contains(QStringLiteral("爱好")));
    EXPECT_TRUE(fields.text.contains(QStringLiteral("所属部门")));
    EXPECT_EQ(fields.number.mid(0, 4), (QStringList{QStringLiteral("年龄"), QStringLiteral("总工龄"), QStringLiteral("本单位工龄"),
                                                    QStringLiteral("基本工资")}));
    EXPECT_EQ(fields.date.mid(0, 3),
              (QStringList{QStringLiteral("出生日期"), QStringLiteral("毕业时间"), QStringLiteral("参加工作时间")}));
    for (const QString &t : fields.number + fields.date)
        EXPECT_FALSE(fields.text.contains(t)) << t.toStdString();

    // A title names its column; blanks around it are trimmed.
    EXPECT_EQ(BatchModify::columnOfTitle(db(), QStringLiteral("爱好")), QStringLiteral("文本项目1"));
    EXPECT_EQ(BatchModify::columnOfTitle(db(), QStringLiteral(" 性别 ")), QStringLiteral("性别"));
    EXPECT_EQ(BatchModify::columnOfTitle(db(), QStringLiteral("文本项目1")), std::nullopt) << "renamed";
    // A row of the interface table that names no archive column.
    db().exec(QStringLiteral("update [人事档案界面] set [列名]='不存在' where [列名]='籍贯'"));
    EXPECT_EQ(BatchModify::columnOfTitle(db(), QStringLiteral("籍贯")), std::nullopt);
}

TEST_P(BatchModifyTest, SetTextOfTheAssignments)
{
    const QString quote = db().dialect().dateQuote();
    EXPECT_EQ(quote, QStringLiteral("'"));
    const QList<Assignment> list{text(QStringLiteral("性别"), QStringLiteral("男")), number(QStringLiteral("基本工资"), QStringLiteral("3000")),
                                 date(QStringLiteral("调入时间"), QStringLiteral("2008-01-01"))};
    EXPECT_EQ(BatchModify::setList(list, quote), QStringLiteral("性别='男',基本工资=3000,调入时间='2008-01-01'"));
    EXPECT_EQ(BatchModify::setItem(text(QStringLiteral("姓名"), QStringLiteral("O'Neil")), quote), QStringLiteral("姓名='O''Neil'"));
    EXPECT_EQ(BatchModify::setList({}, quote), QString());
}

TEST_P(BatchModifyTest, ValueChecksNameTheField)
{
    struct Case {
        Assignment assignment;
        std::optional<QString> problem;
    };
    const QString fifty(50, QChar(0x5b57));
    const std::vector<Case> cases = {
        {{QStringLiteral("基本工资"), QStringLiteral("基本工资"), Kind::Number, QStringLiteral("3.5")}, std::nullopt},
        {{QStringLiteral("基本工资"), QStringLiteral("基本工资"), Kind::Number, QStringLiteral("3000")}, std::nullopt},
        {{QStringLiteral("基本工资"), QStringLiteral("基本工资"), Kind::Number, QStringLiteral("3.5.1")},
         QStringLiteral("【基本工资】必须输入数字！")},
        {{QStringLiteral("工资"), QStringLiteral("基本工资"), Kind::Number, QStringLiteral("1e3")}, QStringLiteral("【工资】必须输入数字！")},
        {{QStringLiteral("年龄"), QStringLiteral("年龄"), Kind::Number, QStringLiteral("30 or 1=1")}, QStringLiteral("【年龄】必须输入数字！")},
        // Within what the column holds on both engines.
        {{QStringLiteral("年龄"), QStringLiteral("年龄"), Kind::Number, QStringLiteral("99999999999")},
         QStringLiteral("【年龄】超出允许的范围（-2147483648～2147483647）！")},
        {{QStringLiteral("年龄"), QStringLiteral("年龄"), Kind::Number, QStringLiteral("30.5")}, QStringLiteral("【年龄】必须输入整数！")},
        {{QStringLiteral("基本工资"), QStringLiteral("基本工资"), Kind::Number, QStringLiteral("1000000000000000")},
         QStringLiteral("【基本工资】超出允许的范围（整数部分最多15位）！")},
        {{QStringLiteral("基本工资"), QStringLiteral("基本工资"), Kind::Number, QStringLiteral("nan")},
         QStringLiteral("【基本工资】必须输入数字！")},
        {{QStringLiteral("姓名"), QStringLiteral("姓名"), Kind::Text, fifty}, std::nullopt},
        {{QStringLiteral("姓名"), QStringLiteral("姓名"), Kind::Text, fifty + QStringLiteral("x")},
         QStringLiteral("【姓名】的内容超过 50 个字符，不能保存！")},
        {{QStringLiteral("爱好"), QStringLiteral("文本项目1"), Kind::Text, QString(256, QLatin1Char('a'))},
         QStringLiteral("【爱好】的内容超过 255 个字符，不能保存！")},
        {{QStringLiteral("姓名"), QStringLiteral("姓名"), Kind::Text, QStringLiteral("a\tb")}, QStringLiteral("【姓名】含有不能保存的控制字符！")},
        {{QStringLiteral("姓名"), QStringLiteral("姓名"), Kind::Text, QStringLiteral("O'Neil")}, std::nullopt},
        {{QStringLiteral("调入时间"), QStringLiteral("调入时间"), Kind::Date, QStringLiteral("2008-02-30")},
         QStringLiteral("【调入时间】不是正确的日期！")},
        {{QStringLiteral("调入时间"), QStringLiteral("调入时间"), Kind::Date, QStringLiteral("2008-02-29")}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.assignment.value.toStdString());
        EXPECT_EQ(BatchModify::valueProblem(c.assignment), c.problem);
    }
}

TEST_P(BatchModifyTest, ChangesTheScopeAndEverythingBelowItOnly)
{
    const int changed = BatchModify::apply(db(),
                                           {text(QStringLiteral("性别"), QStringLiteral("男")), number(QStringLiteral("基本工资"), QStringLiteral("3000")),
                                            date(QStringLiteral("调入时间"), QStringLiteral("2008-01-01"))},
                                           salesScope);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(column(QStringLiteral("性别")),
              (QStringList{QStringLiteral("0001:男"), QStringLiteral("0002:男"), QStringLiteral("0003:-"), QStringLiteral("0004:-")}));
    EXPECT_EQ(salaries(),
              (QStringList{QStringLiteral("0001:3000"), QStringLiteral("0002:3000"), QStringLiteral("0003:-"), QStringLiteral("0004:-")}));
    EXPECT_EQ(column(QStringLiteral("调入时间")), (QStringList{QStringLiteral("0001:2008-01-01"), QStringLiteral("0002:2008-01-01"),
                                                           QStringLiteral("0003:-"), QStringLiteral("0004:-")}));
}

TEST_P(BatchModifyTest, TypedTextIsStoredIntact)
{
    const QStringList values{QStringLiteral("O'Neil"), QStringLiteral("x'); delete from [人事档案]; --"), QStringLiteral("50%_\\")};
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_EQ(BatchModify::apply(db(), {text(QStringLiteral("姓名"), value)}, whereDep(QStringLiteral("总公司\\生产部"))), 1);
        EXPECT_EQ(column(QStringLiteral("姓名")),
                  (QStringList{QStringLiteral("0001:张三"), QStringLiteral("0002:李四"), QStringLiteral("0003:王五"), QStringLiteral("0004:") + value}));
    }
}

TEST_P(BatchModifyTest, AFieldAssignedTwiceTakesItsLastValue)
{
    EXPECT_EQ(BatchModify::apply(db(),
                                 {number(QStringLiteral("基本工资"), QStringLiteral("1000")), text(QStringLiteral("性别"), QStringLiteral("女")),
                                  number(QStringLiteral("基本工资"), QStringLiteral("2500.5"))},
                                 salesScope),
              2);
    EXPECT_EQ(salaries(),
              (QStringList{QStringLiteral("0001:2500.5"), QStringLiteral("0002:2500.5"), QStringLiteral("0003:-"), QStringLiteral("0004:-")}));
    EXPECT_EQ(column(QStringLiteral("性别")).first(), QStringLiteral("0001:女"));
}

TEST_P(BatchModifyTest, RefusedBeforeAnyStatementRuns)
{
    struct Case {
        QList<Assignment> list;
        QString where;
        QString message;
    };
    const std::vector<Case> cases = {
        {{text(QStringLiteral("性别"), QStringLiteral("男")), number(QStringLiteral("基本工资"), QStringLiteral("3.5.1"))}, salesScope,
         QStringLiteral("【基本工资】必须输入数字！")},
        {{text(QStringLiteral("性别"), QStringLiteral("男")), text(QStringLiteral("不存在"), QStringLiteral("x"))}, salesScope,
         QStringLiteral("【不存在】不能批量修改！")},
        {{text(QStringLiteral("性别"), QStringLiteral("男")), text(QStringLiteral("姓名] = 'x', [性别"), QStringLiteral("x"))}, salesScope,
         QStringLiteral("【姓名] = 'x', [性别】不能批量修改！")},
        {{text(QStringLiteral("编号"), QStringLiteral("9999"))}, salesScope, QStringLiteral("【编号】不能批量修改！")},
        {{text(QStringLiteral("姓名"), QString(51, QLatin1Char('a')))}, salesScope, QStringLiteral("【姓名】的内容超过 50 个字符，不能保存！")},
        {{text(QStringLiteral("性别"), QStringLiteral("男"))}, QStringLiteral("  "), QStringLiteral("批量修改没有指定要修改的员工！")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        try {
            BatchModify::apply(db(), c.list, c.where);
            ADD_FAILURE() << "not refused";
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(column(QStringLiteral("性别")),
                  (QStringList{QStringLiteral("0001:-"), QStringLiteral("0002:-"), QStringLiteral("0003:-"), QStringLiteral("0004:-")}));
        EXPECT_EQ(column(QStringLiteral("编号")).size(), 4);
    }
    EXPECT_EQ(BatchModify::apply(db(), {}, salesScope), 0);
}

// A decimal column keeps its scale on both engines.
TEST_P(BatchModifyTest, MoneyIsStoredWithTheColumnsDecimals)
{
    BatchModify::apply(db(), {number(QStringLiteral("基本工资"), QStringLiteral("5000.12345"))}, salesScope);
    const QVariant stored = db().scalar(QStringLiteral("select [基本工资] from [人事档案] where [编号]='0001'"));
    EXPECT_DOUBLE_EQ(stored.toDouble(), 5000.1235);
}

TEST_P(BatchModifyTest, ADatabaseRefusalChangesNothing)
{
    DbRefusal refusal(db(), QStringLiteral("人事档案"), QStringLiteral("update"), QStringLiteral("old.\"编号\"='0002'"),
                      QStringLiteral("refused by the site"));
    try {
        BatchModify::apply(db(), {text(QStringLiteral("性别"), QStringLiteral("男")), number(QStringLiteral("基本工资"), QStringLiteral("3000"))},
                           salesScope);
        ADD_FAILURE() << "not refused";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("refused by the site"))) << e.message().toStdString();
    }
    EXPECT_EQ(column(QStringLiteral("性别")),
              (QStringList{QStringLiteral("0001:-"), QStringLiteral("0002:-"), QStringLiteral("0003:-"), QStringLiteral("0004:-")}));
    EXPECT_EQ(salaries(), (QStringList{QStringLiteral("0001:-"), QStringLiteral("0002:-"), QStringLiteral("0003:-"), QStringLiteral("0004:-")}));
    EXPECT_FALSE(db().inTransaction());

    // Once the site takes the rows again the same change goes through.
    refusal.lift();
    EXPECT_EQ(BatchModify::apply(db(), {text(QStringLiteral("性别"), QStringLiteral("男"))}, salesScope), 2);
}
