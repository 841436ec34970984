// Contract terms, the state actions' preconditions and questions, the restore
// and save rules, and the confirmation of one or many contracts on both engines.
#include "affairs/contracts/contractactions.h"
#include "affairs/contracts/contractterms.h"
#include "frame/records/refusal.h"
#include "support/dbtest.h"
#include "support/tablerows.h"

#include <QMap>

namespace {

const QString kDep = QStringLiteral("总公司\\生产部");
const QString kOtherDep = QStringLiteral("总公司\\销售部");
const QDate kToday(2024, 5, 10);

QDate day(const char *text)
{
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

TEST(ContractTerms, TermEndIsTheDayBeforeTheSameDaySoManyMonthsLater)
{
    const struct {
        const char *start;
        int months;
        const char *end;
    } cases[] = {
        {"2024-01-15", 3, "2024-04-14"}, {"2024-01-31", 1, "2024-02-28"},  {"2023-11-30", 3, "2024-02-28"},
        {"2024-01-31", 3, "2024-04-29"}, {"2024-01-31", 12, "2025-01-30"}, {"2024-03-01", 6, "2024-08-31"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Contracts::termEnd(day(c.start), c.months), day(c.end)) << c.start << " + " << c.months;
}

TEST(ContractTerms, OnlyAWholeNumberIsATerm)
{
    const struct {
        const char *text;
        std::optional<int> months;
    } cases[] = {
        {"12", 12}, {" 3 ", 3}, {"", std::nullopt}, {"3x", std::nullopt}, {"1.5", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Contracts::termMonths(QString::fromUtf8(c.text)), c.months) << '"' << c.text << '"';
}

TEST(ContractStates, EachActionRefusesTheStatesItCannotChange)
{
    using Rule = std::optional<QString> (*)(const QString &);
    const QString terminated = QStringLiteral("当前合同已经被解除！");
    const QString normal = QStringLiteral("当前合同处于正常状态，无需恢复！");
    const QString notInForce = QStringLiteral("只有处于生效状态的员工合同才能转为试用！");
    const QString notProbation = QStringLiteral("只有处于试用状态的员工合同才能转正！");
    const struct {
        const char *action;
        Rule rule;
        QString state;
        std::optional<QString> refusal;
    } cases[] = {
        {"terminate", Contracts::terminateRefusal, QStringLiteral("试用"), std::nullopt},
        {"terminate", Contracts::terminateRefusal, QStringLiteral("生效"), std::nullopt},
        {"terminate", Contracts::terminateRefusal, QStringLiteral("解除"), terminated},
        {"terminate", Contracts::terminateRefusal, QString(), std::nullopt},
        {"restore", Contracts::restoreRefusal, QStringLiteral("试用"), normal},
        {"restore", Contracts::restoreRefusal, QStringLiteral("生效"), normal},
        {"restore", Contracts::restoreRefusal, QStringLiteral("解除"), std::nullopt},
        {"restore", Contracts::restoreRefusal, QString(), normal},
        {"to probation", Contracts::probationRefusal, QStringLiteral("试用"), notInForce},
        {"to probation", Contracts::probationRefusal, QStringLiteral("生效"), std::nullopt},
        {"to probation", Contracts::probationRefusal, QStringLiteral("解除"), notInForce},
        {"to probation", Contracts::probationRefusal, QString(), notInForce},
        {"confirm", Contracts::confirmRefusal, QStringLiteral("试用"), std::nullopt},
        {"confirm", Contracts::confirmRefusal, QStringLiteral("生效"), notProbation},
        {"confirm", Contracts::confirmRefusal, QStringLiteral("解除"), notProbation},
        {"confirm", Contracts::confirmRefusal, QString(), notProbation},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.rule(c.state), c.refusal) << c.action << " of '" << c.state.toStdString() << "'";
}

TEST(ContractStates, QuestionsNameTheRowAsTyped)
{
    const QString no = QStringLiteral("1001");
    const QString name = QStringLiteral("O'Neil %1");
    EXPECT_EQ(Contracts::terminateQuestion(no, name, kDep),
              QStringLiteral("是否确定解除员工编号为【1001】，姓名为【O'Neil %1】，所属部门为【总公司\\生产部】合同？"));
    EXPECT_EQ(Contracts::restoreQuestion(no, name, kDep),
              QStringLiteral("是否确定恢复员工编号为【1001】，姓名为【O'Neil %1】，所属部门为【总公司\\生产部】合同？"));
    EXPECT_EQ(Contracts::probationQuestion(no, name, kDep),
              QStringLiteral("是否确定给当前员工编号为【1001】，姓名为【O'Neil %1】，所属部门为【总公司\\生产部】转为试用？"));
    EXPECT_EQ(Contracts::confirmQuestion(no, name, kDep),
              QStringLiteral("是否确定给当前员工编号为【1001】，姓名为【O'Neil %1】，所属部门为【总公司\\生产部】转正？"));
}

TEST(ContractStates, RestoreAndSaveFollowTheConfirmationFlag)
{
    EXPECT_EQ(Contracts::restoredState(QStringLiteral("是")), QStringLiteral("生效"));
    EXPECT_EQ(Contracts::restoredState(QStringLiteral("否")), QStringLiteral("试用"));
    EXPECT_EQ(Contracts::restoredState(QString()), QStringLiteral("试用"));
    EXPECT_EQ(Contracts::savedState(QStringLiteral("否")), QStringLiteral("试用"));
    EXPECT_EQ(Contracts::savedState(QStringLiteral("是")), QStringLiteral("生效"));
    EXPECT_EQ(Contracts::savedState(QString()), QStringLiteral("生效"));
    EXPECT_EQ(Contracts::restoredStateSql(), QStringLiteral("case when [是否转正]='是' then '生效' else '试用' end"));
}

// 1001, 1002 and 1003 in the archive of 生产部, 1004 in 销售部, each with a
// base pay of 1000; contracts are added by each test.
class ContractActionsTest : public DbTest {
protected:
    void prepare() override
    {
        for (const QString &no : {QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003"), QStringLiteral("1004")})
            db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[所属部门],[基本工资]) values (?,?,?,?)"),
                      {no, QStringLiteral("员工") + no, no == QStringLiteral("1004") ? kOtherDep : kDep, 1000});
    }

    struct Contract {
        QString number;
        QString state = QStringLiteral("试用");
        QString confirmed = QStringLiteral("否");
        QVariant pay = 3500.10;
        QString probationEnd = QStringLiteral("2024-05-10");
        QString limited = QStringLiteral("有期限");
    };

    qint64 add(const Contract &c)
    {
        return db().insertReturningKey(
            QStringLiteral("insert into [合同管理] ([员工编号],[员工姓名],[所属部门],[职称],[职务],[工种],[等级],[身份证号],[合同编号],"
                           "[有无期限],[是否转正],[合同状态],[试用到期时间],[试用期基本工资],[转正后基本工资]) "
                           "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {c.number, QStringLiteral("员工") + c.number, c.number == QStringLiteral("1004") ? kOtherDep : kDep,
             QStringLiteral("工程师"), QStringLiteral("组长"), QStringLiteral("车工"), QStringLiteral("三级"),
             QStringLiteral("11010119900101") + c.number, QStringLiteral("HT-") + c.number, c.limited, c.confirmed, c.state,
             c.probationEnd, 2800, c.pay},
            QStringLiteral("编号"));
    }

    QString stateOf(qint64 key)
    {
        return tableRows(db(), QStringLiteral("合同管理"), {QStringLiteral("合同状态"), QStringLiteral("是否转正")},
                         QStringLiteral("where [编号]=?"), {key})
            .value(0);
    }
    double payOf(const QString &no)
    {
        return db().scalar(QStringLiteral("select [基本工资] from [人事档案] where [编号]=?"), {no}).toDouble();
    }
    int confirmations()
    {
        return db().scalar(QStringLiteral("select count(*) from [员工转正]")).toInt();
    }
    // Every row of the tables a confirmation writes.
    QMap<QString, QStringList> snapshot()
    {
        QMap<QString, QStringList> out;
        for (const QString &t : {QStringLiteral("人事档案"), QStringLiteral("合同管理"), QStringLiteral("员工转正")}) {
            out[t] = tableRows(db(), t, db().columns(t));
            out[t].sort();
        }
        return out;
    }
    QString probationDueInDep() const
    {
        return QStringLiteral("where [所属部门]=? and ") + Contracts::probationDue(kToday);
    }
};
KORVAN_ENGINES(ContractActionsTest);

TEST_P(ContractActionsTest, RestoreRuleInSqlGivesTheSameStates)
{
    for (const QString &flag : {QStringLiteral("是"), QStringLiteral("否"), QString()})
        add(Contract{QStringLiteral("1001"), QStringLiteral("解除"), flag});
    db().exec(QStringLiteral("update [合同管理] set [合同状态]=") + Contracts::restoredStateSql() + QStringLiteral(" where [合同状态]='解除'"));
    const Rows rows = db().query(QStringLiteral("select [是否转正],[合同状态] from [合同管理]"));
    ASSERT_EQ(rows.size(), 3);
    for (const QVariantList &r : rows.data)
        EXPECT_EQ(r.at(1).toString(), Contracts::restoredState(r.at(0).toString())) << r.at(0).toString().toStdString();
}

TEST_P(ContractActionsTest, ConfirmingWritesTheRowThePayAndTheState)
{
    const qint64 key = add(Contract{QStringLiteral("1001")});
    const qint64 other = add(Contract{QStringLiteral("1002")});

    Contracts::confirmContract(db(), key, kToday);

    EXPECT_DOUBLE_EQ(payOf(QStringLiteral("1001")), 3500.1);
    EXPECT_DOUBLE_EQ(payOf(QStringLiteral("1002")), 1000);
    EXPECT_EQ(stateOf(key), QStringLiteral("生效|是"));
    EXPECT_EQ(stateOf(other), QStringLiteral("试用|否"));
    const Rows rows = db().query(QStringLiteral("select * from [员工转正]"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(tableRows(db(), QStringLiteral("员工转正"),
                        {QStringLiteral("员工编号"), QStringLiteral("员工姓名"), QStringLiteral("所属部门"), QStringLiteral("职称"),
                         QStringLiteral("职务"), QStringLiteral("工种"), QStringLiteral("等级"), QStringLiteral("身份证号"),
                         QStringLiteral("是否转正"), QStringLiteral("转正时间"), QStringLiteral("备注")}),
              QStringList{QStringLiteral("1001|员工1001|总公司\\生产部|工程师|组长|车工|三级|110101199001011001|是|2024-05-10|<null>")});
    EXPECT_DOUBLE_EQ(rows.value(0, QStringLiteral("试用期基本工资")).toDouble(), 2800);
    EXPECT_DOUBLE_EQ(rows.value(0, QStringLiteral("转正后基本工资")).toDouble(), 3500.1);
}

TEST_P(ContractActionsTest, AnEmptyOrNoNumberPayGivesZero)
{
    QList<QVariant> pays{QVariant()};
    // Only the local file can hold a text in a money column (an import may leave one).
    if (engine() == Engine::Sqlite)
        pays << QStringLiteral("") << QStringLiteral("abc");
    for (const QVariant &pay : pays) {
        const qint64 key = add(Contract{QStringLiteral("1001"), QStringLiteral("试用"), QStringLiteral("否"), pay});
        db().exec(QStringLiteral("update [人事档案] set [基本工资]=1000"));
        Contracts::confirmContract(db(), key, kToday);
        EXPECT_DOUBLE_EQ(payOf(QStringLiteral("1001")), 0) << pay.toString().toStdString();
        const QVariant stored = db().scalar(QStringLiteral("select [基本工资] from [人事档案] where [编号]='1001'"));
        EXPECT_FALSE(stored.isNull());
        EXPECT_EQ(stateOf(key), QStringLiteral("生效|是"));
    }
    EXPECT_EQ(confirmations(), pays.size());
}

TEST_P(ContractActionsTest, AFailedPayUpdateLeavesNoConfirmation)
{
    const qint64 key = add(Contract{QStringLiteral("1001")});
    const auto before = snapshot();
    DbRefusal refusal(db(), QStringLiteral("人事档案"), QStringLiteral("update"), QStringLiteral("1=1"), QStringLiteral("archive locked"));

    try {
        Contracts::confirmContract(db(), key, kToday);
        FAIL() << "the refused pay update was not reported";
    } catch (const DbError &e) {
        EXPECT_NE(e.message().indexOf(QStringLiteral("archive locked")), -1) << e.message().toStdString();
    }

    EXPECT_EQ(confirmations(), 0);
    EXPECT_EQ(stateOf(key), QStringLiteral("试用|否"));
    refusal.lift();
    EXPECT_EQ(snapshot(), before);
}

TEST_P(ContractActionsTest, AMissingContractIsSaidAndNothingWritten)
{
    const qint64 key = add(Contract{QStringLiteral("1001")});
    const auto before = snapshot();
    try {
        Contracts::confirmContract(db(), key + 100, kToday);
        FAIL() << "a missing contract was confirmed";
    } catch (const DbError &e) {
        EXPECT_NE(e.message().indexOf(QStringLiteral("不存在")), -1) << e.message().toStdString();
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_P(ContractActionsTest, ConfirmingNothingWritesNothing)
{
    add(Contract{QStringLiteral("1001"), QStringLiteral("生效"), QStringLiteral("是")});
    add(Contract{QStringLiteral("1002"), QStringLiteral("试用"), QStringLiteral("否"), 3000, QStringLiteral("2024-05-11")});
    const auto before = snapshot();

    EXPECT_EQ(Contracts::confirmAll(db(), probationDueInDep(), {kDep}, kToday), 0);

    EXPECT_EQ(snapshot(), before);
}

TEST_P(ContractActionsTest, ConfirmingTheDueOnesTakesOnlyFixedTermsEndingByToday)
{
    const qint64 today = add(Contract{QStringLiteral("1001"), QStringLiteral("试用"), QStringLiteral("否"), 3100});
    const qint64 earlier = add(Contract{QStringLiteral("1002"), QStringLiteral("试用"), QStringLiteral("否"), 3200, QStringLiteral("2024-01-31")});
    const qint64 tomorrow = add(Contract{QStringLiteral("1003"), QStringLiteral("试用"), QStringLiteral("否"), 3300, QStringLiteral("2024-05-11")});
    const qint64 open = add(Contract{QStringLiteral("1003"), QStringLiteral("试用"), QStringLiteral("否"), 3400, QStringLiteral("2024-05-01"),
                                     QStringLiteral("无期限")});
    const qint64 inForce = add(Contract{QStringLiteral("1003"), QStringLiteral("生效"), QStringLiteral("是"), 3500});
    const qint64 elsewhere = add(Contract{QStringLiteral("1004"), QStringLiteral("试用"), QStringLiteral("否"), 3600});
    // A second due contract of 1001, later in key order: its pay is the one kept.
    const qint64 second = add(Contract{QStringLiteral("1001"), QStringLiteral("试用"), QStringLiteral("否"), 3150, QStringLiteral("2024-04-30")});

    EXPECT_EQ(Contracts::confirmAll(db(), probationDueInDep(), {kDep}, kToday), 3);

    for (qint64 key : {today, earlier, second, inForce})
        EXPECT_EQ(stateOf(key), QStringLiteral("生效|是")) << key;
    for (qint64 key : {tomorrow, open, elsewhere})
        EXPECT_EQ(stateOf(key), QStringLiteral("试用|否")) << key;
    EXPECT_DOUBLE_EQ(payOf(QStringLiteral("1001")), 3150);
    EXPECT_DOUBLE_EQ(payOf(QStringLiteral("1002")), 3200);
    EXPECT_DOUBLE_EQ(payOf(QStringLiteral("1003")), 1000);
    EXPECT_DOUBLE_EQ(payOf(QStringLiteral("1004")), 1000);
    QStringList written = tableRows(db(), QStringLiteral("员工转正"), {QStringLiteral("员工编号"), QStringLiteral("是否转正"), QStringLiteral("转正时间")});
    written.sort();
    EXPECT_EQ(written, (QStringList{QStringLiteral("1001|是|2024-05-10"), QStringLiteral("1001|是|2024-05-10"),
                                    QStringLiteral("1002|是|2024-05-10")}));
}

TEST_P(ContractActionsTest, AFailureInTheMiddleOfABulkConfirmationWritesNothing)
{
    for (const QString &no : {QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")})
        add(Contract{no});
    const auto before = snapshot();
    DbRefusal refusal(db(), QStringLiteral("人事档案"), QStringLiteral("update"), QStringLiteral("new.\"编号\" = '1002'"),
                      QStringLiteral("archive row locked"));

    EXPECT_THROW(Contracts::confirmAll(db(), QStringLiteral("where [合同状态]='试用'"), {}, kToday), DbError);

    refusal.lift();
    EXPECT_EQ(snapshot(), before);
    // The same selection goes through once the table takes the rows again.
    EXPECT_EQ(Contracts::confirmAll(db(), QStringLiteral("where [合同状态]='试用'"), {}, kToday), 3);
    EXPECT_EQ(confirmations(), 3);
}

// What confirming a selection at once leaves against each of its contracts
// confirmed in turn, in key order, from the same start; each is undone
// before the other runs.
class BulkConfirmationTest : public ContractActionsTest {
protected:
    const QString kProbation = QStringLiteral("where [合同状态]='试用'");

    // The confirmation rows in the order written (without their key), the
    // archive and the contracts.
    QMap<QString, QStringList> written()
    {
        QMap<QString, QStringList> out = snapshot();
        QStringList columns = db().columns(QStringLiteral("员工转正"));
        columns.removeIf([](const QString &c) { return c.compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0; });
        out[QStringLiteral("员工转正")] = tableRows(db(), QStringLiteral("员工转正"), columns, QStringLiteral("order by [id]"));
        return out;
    }
    QMap<QString, QStringList> afterBulk(int expected)
    {
        Transaction undone(db());
        EXPECT_EQ(Contracts::confirmAll(db(), kProbation, {}, kToday), expected);
        return written();
    }
    QMap<QString, QStringList> afterEachInTurn()
    {
        Transaction undone(db());
        const Rows keys = db().query(QStringLiteral("select [编号] from [合同管理] ") + kProbation + QStringLiteral(" order by [编号]"));
        for (const QVariantList &key : keys.data)
            Contracts::confirmContract(db(), key.at(0).toLongLong(), kToday);
        return written();
    }
};
KORVAN_ENGINES(BulkConfirmationTest);

TEST_P(BulkConfirmationTest, ConfirmingAtOnceLeavesWhatConfirmingEachInTurnLeaves)
{
    add(Contract{QStringLiteral("1001")});
    add(Contract{QStringLiteral("1002"), QStringLiteral("试用"), QStringLiteral("否"), QVariant()});
    add(Contract{QStringLiteral("1003"), QStringLiteral("生效"), QStringLiteral("是"), 3900});
    // A second contract of 1001, later in key order: its pay is the one kept.
    add(Contract{QStringLiteral("1001"), QStringLiteral("试用"), QStringLiteral("否"), 3150.25});
    // An employee no longer in the archive: his row is written, no pay.
    add(Contract{QStringLiteral("1009"), QStringLiteral("试用"), QStringLiteral("否"), 4000});
    add(Contract{QStringLiteral("1004"), QStringLiteral("解除"), QStringLiteral("否"), 4100});
    int expected = 4;
    // Only the local file can hold a text in a money column (an import may leave one).
    if (engine() == Engine::Sqlite) {
        add(Contract{QStringLiteral("1003"), QStringLiteral("试用"), QStringLiteral("否"), QStringLiteral("abc")});
        ++expected;
    }
    const auto before = snapshot();

    const auto bulk = afterBulk(expected);
    ASSERT_EQ(snapshot(), before);
    const auto each = afterEachInTurn();

    EXPECT_EQ(bulk, each);
    EXPECT_EQ(bulk.value(QStringLiteral("员工转正")).size(), expected);
}

// More contracts and employees than one statement takes.
TEST_P(BulkConfirmationTest, ASelectionLargerThanAStatementTakesIsConfirmedWhole)
{
    {
        Transaction tx(db());
        for (int i = 0; i < 1205; ++i) {
            const QString no = QStringLiteral("2%1").arg(i, 4, 10, QLatin1Char('0'));
            db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[所属部门],[基本工资]) values (?,?,?,1000)"),
                      {no, QStringLiteral("员工") + no, kDep});
            add(Contract{no, QStringLiteral("试用"), QStringLiteral("否"), 3000 + i % 7 + 0.5});
            if (i % 100 == 0)
                add(Contract{no, QStringLiteral("试用"), QStringLiteral("否"), 5000 + i});
        }
        tx.commit();
    }

    const auto bulk = afterBulk(1205 + 13);
    const auto each = afterEachInTurn();

    EXPECT_EQ(bulk, each);
    EXPECT_EQ(bulk.value(QStringLiteral("员工转正")).size(), 1205 + 13);
}

// Whichever statement of the confirmation the database refuses, nothing of it stays.
TEST_P(BulkConfirmationTest, ARefusalOfAnyTableLeavesEverythingAsItWas)
{
    for (const QString &no : {QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")})
        add(Contract{no});
    const auto before = snapshot();
    const struct {
        const char *table;
        const char *event;
        const char *condition;
    } refusals[] = {
        {"员工转正", "insert", "new.\"员工编号\" = '1003'"},
        {"人事档案", "update", "new.\"编号\" = '1003'"},
        {"合同管理", "update", "new.\"员工编号\" = '1002'"},
    };
    for (const auto &r : refusals) {
        DbRefusal refusal(db(), QString::fromUtf8(r.table), QString::fromUtf8(r.event), QString::fromUtf8(r.condition),
                          QStringLiteral("row refused"));
        try {
            Contracts::confirmAll(db(), kProbation, {}, kToday);
            ADD_FAILURE() << "the refusal of " << r.table << " was not reported";
        } catch (const DbError &e) {
            EXPECT_NE(e.message().indexOf(QStringLiteral("row refused")), -1) << e.message().toStdString();
        }
        refusal.lift();
        EXPECT_EQ(snapshot(), before) << r.table;
    }
}

} // namespace
