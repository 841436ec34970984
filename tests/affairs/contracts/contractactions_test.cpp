// Contract terms, the state actions' preconditions and questions, the restore
// and save rules, and the confirmation of one or many contracts on both engines.
#include "affairs/contracts/contractactions.h"
#include "affairs/contracts/contractterms.h"
#include "frame/records/refusal.h"
#include "support/dbtest.h"
#include "support/otherworkstation.h"
#include "support/tablerows.h"

#include <QMap>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kContractDep = u"总公司\\生产部"_s;
const QString kOtherDep = u"总公司\\销售部"_s;
const QDate kContractToday(2024, 5, 10);

QDate day(const char *text)
{
    // A text that is no ISO date gives an invalid QDate without an error, and two invalid dates
    // compare equal, so a pair of mistyped dates in a table could pass unnoticed.
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

TEST(ContractTerms, TermEndIsTheDayBeforeTheSameDaySoManyMonthsLater)
{
    // The months are added first and the day clipped to the month's end, then one day is taken
    // off. 2024-01-31 and one month give 2024-02-29 and so 2024-02-28; taking the day off first
    // would give 2024-02-29.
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
    // Spaces around the number are accepted, but a trailing letter or a fraction is refused and
    // not cut down to 3 or 1. nullopt keeps a missing term apart from a term of zero months.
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
    const QString terminated = u"当前合同已经被解除！"_s;
    const QString normal = u"当前合同处于正常状态，无需恢复！"_s;
    const QString notInForce = u"只有处于生效状态的员工合同才能转为试用！"_s;
    const QString notProbation = u"只有处于试用状态的员工合同才能转正！"_s;
    // No refusal means the action is allowed. The rows with an empty state fix how a contract
    // without one is treated: it can be terminated, restoring calls it normal, and both turning it
    // to probation and confirming it are refused.
    const struct {
        const char *action;
        Rule rule;
        QString state;
        std::optional<QString> refusal;
    } cases[] = {
        {"terminate", Contracts::terminateRefusal, u"试用"_s, std::nullopt},
        {"terminate", Contracts::terminateRefusal, u"生效"_s, std::nullopt},
        {"terminate", Contracts::terminateRefusal, u"解除"_s, terminated},
        {"terminate", Contracts::terminateRefusal, QString(), std::nullopt},
        {"restore", Contracts::restoreRefusal, u"试用"_s, normal},
        {"restore", Contracts::restoreRefusal, u"生效"_s, normal},
        {"restore", Contracts::restoreRefusal, u"解除"_s, std::nullopt},
        {"restore", Contracts::restoreRefusal, QString(), normal},
        {"to probation", Contracts::probationRefusal, u"试用"_s, notInForce},
        {"to probation", Contracts::probationRefusal, u"生效"_s, std::nullopt},
        {"to probation", Contracts::probationRefusal, u"解除"_s, notInForce},
        {"to probation", Contracts::probationRefusal, QString(), notInForce},
        {"confirm", Contracts::confirmRefusal, u"试用"_s, std::nullopt},
        {"confirm", Contracts::confirmRefusal, u"生效"_s, notProbation},
        {"confirm", Contracts::confirmRefusal, u"解除"_s, notProbation},
        {"confirm", Contracts::confirmRefusal, QString(), notProbation},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.rule(c.state), c.refusal) << c.action << " of '" << c.state.toStdString() << "'";
}

TEST(ContractStates, QuestionsNameTheRowAsTyped)
{
    const QString no = u"1001"_s;
    // The %1 in the name is a trap for texts filled by chained arg() calls, where the department
    // would land inside the name. The apostrophe shows that the question takes the name as it is,
    // not doubled as in SQL.
    const QString name = u"O'Neil %1"_s;
    EXPECT_EQ(Contracts::terminateQuestion(no, name, kContractDep),
              u"是否确定解除员工编号为【1001】，姓名为【O'Neil %1】，所属部门为【总公司\\生产部】合同？"_s);
    EXPECT_EQ(Contracts::restoreQuestion(no, name, kContractDep),
              u"是否确定恢复员工编号为【1001】，姓名为【O'Neil %1】，所属部门为【总公司\\生产部】合同？"_s);
    EXPECT_EQ(Contracts::probationQuestion(no, name, kContractDep),
              u"是否确定给当前员工编号为【1001】，姓名为【O'Neil %1】，所属部门为【总公司\\生产部】转为试用？"_s);
    EXPECT_EQ(Contracts::confirmQuestion(no, name, kContractDep),
              u"是否确定给当前员工编号为【1001】，姓名为【O'Neil %1】，所属部门为【总公司\\生产部】转正？"_s);
}

TEST(ContractStates, RestoreAndSaveFollowTheConfirmationFlag)
{
    EXPECT_EQ(Contracts::restoredState(u"是"_s), u"生效"_s);
    EXPECT_EQ(Contracts::restoredState(u"否"_s), u"试用"_s);
    // The two rules part on an empty flag: restoring looks for 是 and falls back to 试用, saving
    // looks for 否 and falls back to 生效. Merging them into one function would change one of the
    // results.
    EXPECT_EQ(Contracts::restoredState(QString()), u"试用"_s);
    EXPECT_EQ(Contracts::savedState(u"否"_s), u"试用"_s);
    EXPECT_EQ(Contracts::savedState(u"是"_s), u"生效"_s);
    EXPECT_EQ(Contracts::savedState(QString()), u"生效"_s);
    EXPECT_EQ(Contracts::restoredStateSql(), u"case when [是否转正]='是' then '生效' else '试用' end"_s);
}

// 1001, 1002 and 1003 in the archive of 生产部, 1004 in 销售部, each with a
// base pay of 1000; contracts are added by each test.
class ContractActionsTest : public DbTest {
protected:
    void prepare() override
    {
        for (const QString &no : {u"1001"_s, u"1002"_s, u"1003"_s, u"1004"_s})
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[基本工资]) values (?,?,?,?)"_s,
                      {no, u"员工"_s + no, no == u"1004"_s ? kOtherDep : kContractDep, 1000});
    }

    // Filled by position, so the order of the members matters to the calls below. The defaults
    // describe a fixed-term contract on probation that ends on kContractToday, which is why a
    // Contract with a number alone is one a confirmation accepts.
    struct Contract {
        QString number;
        QString state = u"试用"_s;
        QString confirmed = u"否"_s;
        QVariant pay = 3500.10;
        QString probationEnd = u"2024-05-10"_s;
        QString limited = u"有期限"_s;
    };

    qint64 add(const Contract &c)
    {
        // Returns 编号, which here is the key of the contract, while 编号 in 人事档案 is the employee
        // number. The fifteen values follow the column list: 是否转正 comes before 合同状态, the reverse
        // of their order in Contract.
        return db().insertReturningKey(
            u"insert into [合同管理] ([员工编号],[员工姓名],[所属部门],[职称],[职务],[工种],[等级],[身份证号],[合同编号],"
                           "[有无期限],[是否转正],[合同状态],[试用到期时间],[试用期基本工资],[转正后基本工资]) "
                           "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s,
            {c.number, u"员工"_s + c.number, c.number == u"1004"_s ? kOtherDep : kContractDep,
             u"工程师"_s, u"组长"_s, u"车工"_s, u"三级"_s,
             u"11010119900101"_s + c.number, u"HT-"_s + c.number, c.limited, c.confirmed, c.state,
             c.probationEnd, 2800, c.pay},
            u"编号"_s);
    }

    QString stateOf(qint64 key)
    {
        // Gives state and flag in one text such as 生效|是, and an empty text if the key is not
        // there, so a vanished contract fails the comparison.
        return tableRows(db(), u"合同管理"_s, {u"合同状态"_s, u"是否转正"_s},
                         u"where [编号]=?"_s, {key})
            .value(0);
    }
    double payOf(const QString &no)
    {
        return db().scalar(u"select [基本工资] from [人事档案] where [编号]=?"_s, {no}).toDouble();
    }
    int confirmations()
    {
        return db().scalar(u"select count(*) from [员工转正]"_s).toInt();
    }
    // Every row of the tables a confirmation writes.
    QMap<QString, QStringList> snapshot()
    {
        QMap<QString, QStringList> out;
        for (const QString &t : {u"人事档案"_s, u"合同管理"_s, u"员工转正"_s}) {
            out[t] = tableRows(db(), t, db().columns(t));
            // Sorted because the query asks for no order; two snapshots are equal when they hold
            // the same rows, whatever order the engine gives them in.
            out[t].sort();
        }
        return out;
    }
    QString probationDueInDep() const
    {
        // The one placeholder is the department, which callers pass to confirmAll() beside this
        // text; the due condition from probationDue() takes no further value.
        return u"where [所属部门]=? and "_s + Contracts::probationDue(kContractToday);
    }
};
KORVAN_ENGINES(ContractActionsTest);

TEST_P(ContractActionsTest, RestoreRuleInSqlGivesTheSameStates)
{
    for (const QString &flag : {u"是"_s, u"否"_s, QString()})
        add(Contract{u"1001"_s, u"解除"_s, flag});
    // The same rule exists as SQL and as a function. Three flags run through the database, with
    // the null landing in the else branch, and each result is held against restoredState(), so a
    // change to one alone fails.
    db().exec(u"update [合同管理] set [合同状态]="_s + Contracts::restoredStateSql() + u" where [合同状态]='解除'"_s);
    const Rows rows = db().query(u"select [是否转正],[合同状态] from [合同管理]"_s);
    ASSERT_EQ(rows.size(), 3);
    for (const QVariantList &r : rows.data)
        EXPECT_EQ(r.at(1).toString(), Contracts::restoredState(r.at(0).toString())) << r.at(0).toString().toStdString();
}

TEST_P(ContractActionsTest, ConfirmingWritesTheRowThePayAndTheState)
{
    const qint64 key = add(Contract{u"1001"_s});
    // 1002 has an equally due contract that is not asked for. Its state and the pay of 1000 must
    // stay, which shows that the key picks the row and not the due date.
    const qint64 other = add(Contract{u"1002"_s});

    Contracts::confirmContract(db(), u"总公司"_s, key, kContractToday);

    EXPECT_DOUBLE_EQ(payOf(u"1001"_s), 3500.1);
    EXPECT_DOUBLE_EQ(payOf(u"1002"_s), 1000);
    EXPECT_EQ(stateOf(key), u"生效|是"_s);
    EXPECT_EQ(stateOf(other), u"试用|否"_s);
    const Rows rows = db().query(u"select * from [员工转正]"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(tableRows(db(), u"员工转正"_s,
                        {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"职称"_s,
                         u"职务"_s, u"工种"_s, u"等级"_s, u"身份证号"_s,
                         u"是否转正"_s, u"转正时间"_s, u"备注"_s}),
              QStringList{u"1001|员工1001|总公司\\生产部|工程师|组长|车工|三级|110101199001011001|是|2024-05-10|<null>"_s});
    EXPECT_DOUBLE_EQ(rows.value(0, u"试用期基本工资"_s).toDouble(), 2800);
    EXPECT_DOUBLE_EQ(rows.value(0, u"转正后基本工资"_s).toDouble(), 3500.1);
}

TEST_P(ContractActionsTest, AnEmptyOrNoNumberPayGivesZero)
{
    QList<QVariant> pays{QVariant()};
    // Only the local file can hold a text in a money column (an import may leave one).
    if (engine() == Engine::Sqlite)
        pays << u""_s << u"abc"_s;
    for (const QVariant &pay : pays) {
        const qint64 key = add(Contract{u"1001"_s, u"试用"_s, u"否"_s, pay});
        // Each round starts from 1000 again, or the zero of the round before would pass for the
        // result of this one.
        db().exec(u"update [人事档案] set [基本工资]=1000"_s);
        Contracts::confirmContract(db(), u"总公司"_s, key, kContractToday);
        EXPECT_DOUBLE_EQ(payOf(u"1001"_s), 0) << pay.toString().toStdString();
        // payOf() reads a null as 0 too, so the stored value is looked at once more to tell a
        // written zero from an emptied field.
        const QVariant stored = db().scalar(u"select [基本工资] from [人事档案] where [编号]='1001'"_s);
        EXPECT_FALSE(stored.isNull());
        EXPECT_EQ(stateOf(key), u"生效|是"_s);
    }
    EXPECT_EQ(confirmations(), pays.size());
}

TEST_P(ContractActionsTest, AFailedPayUpdateLeavesNoConfirmation)
{
    const qint64 key = add(Contract{u"1001"_s});
    const auto before = snapshot();
    // The condition 1=1 refuses each update of the archive. A confirmation writes three tables, so
    // a refusal at this one must also take back what the others got.
    DbRefusal refusal(db(), u"人事档案"_s, u"update"_s, u"1=1"_s, u"archive locked"_s);

    try {
        Contracts::confirmContract(db(), u"总公司"_s, key, kContractToday);
        FAIL() << "the refused pay update was not reported";
    } catch (const DbError &e) {
        EXPECT_NE(e.message().indexOf(u"archive locked"_s), -1) << e.message().toStdString();
    }

    EXPECT_EQ(confirmations(), 0);
    EXPECT_EQ(stateOf(key), u"试用|否"_s);
    refusal.lift();
    EXPECT_EQ(snapshot(), before);
}

TEST_P(ContractActionsTest, AMissingContractIsSaidAndNothingWritten)
{
    const qint64 key = add(Contract{u"1001"_s});
    const auto before = snapshot();
    try {
        Contracts::confirmContract(db(), u"总公司"_s, key + 100, kContractToday);
        FAIL() << "a missing contract was confirmed";
    } catch (const DbError &e) {
        EXPECT_NE(e.message().indexOf(u"不存在"_s), -1) << e.message().toStdString();
    }
    EXPECT_EQ(snapshot(), before);
}

// Another workstation confirms or changes a contract right before this
// confirmation writes: it waits for this confirmation, then finds the
// contract confirmed. No contract is confirmed twice, and the pay the
// archive takes is the one the confirmation row copies.
TEST_P(ContractActionsTest, AContractConfirmedOrChangedMeanwhileIsConfirmedOnceWithItsPay)
{
    const QString notProbation = u"只有处于试用状态的员工合同才能转正！"_s;
    // In the first case the other side finds 1002 confirmed and is refused. In the second it finds
    // 1002 still due and confirms it. In the third its 4200 reaches the contract after the
    // confirmation, so the archive and the confirmation row keep 3200.
    const struct {
        const char *what;
        bool ourAll;      // this workstation confirms the due ones, else the first contract
        bool theirAll;    // the other confirms the due ones, else changes or confirms the second
        bool theyConfirm; // the other confirms, else gives the second contract another pay
        std::optional<QString> theirFailure;
    } cases[] = {
        {"all, then one of them", true, false, true, notProbation},
        {"one, then all", false, true, true, std::nullopt},
        {"all, then a pay changed", true, false, false, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        db().exec(u"delete from [合同管理]"_s);
        db().exec(u"delete from [员工转正]"_s);
        db().exec(u"update [人事档案] set [基本工资]=1000"_s);
        const qint64 first = add(Contract{u"1001"_s, u"试用"_s, u"否"_s, 3100});
        const qint64 second = add(Contract{u"1002"_s, u"试用"_s, u"否"_s, 3200});
        {
            // The callback works on a database handle of its own when this side comes to its first
            // write. waited() shows that it was held up by this side, and join() gives the text of
            // its refusal or nothing.
            OtherWorkstationAt meanwhile(testDb(), OtherWorkstationAt::firstWrite(), [&](Db &other) {
                if (!c.theyConfirm)
                    other.exec(u"update [合同管理] set [转正后基本工资]=4200 where [编号]=?"_s, {second});
                else if (c.theirAll)
                    Contracts::confirmAll(other, u"总公司"_s, probationDueInDep(), {kContractDep}, kContractToday);
                else
                    Contracts::confirmContract(other, u"总公司"_s, second, kContractToday);
            });
            if (c.ourAll)
                EXPECT_EQ(Contracts::confirmAll(db(), u"总公司"_s, probationDueInDep(), {kContractDep}, kContractToday), 2);
            else
                Contracts::confirmContract(db(), u"总公司"_s, first, kContractToday);
            ASSERT_TRUE(meanwhile.reached());
            EXPECT_TRUE(meanwhile.waited());
            EXPECT_EQ(meanwhile.join(), c.theirFailure);
        }
        EXPECT_EQ(stateOf(first), u"生效|是"_s);
        EXPECT_EQ(stateOf(second), u"生效|是"_s);
        QStringList written = tableRows(db(), u"员工转正"_s, {u"员工编号"_s, u"转正后基本工资"_s});
        written.sort();
        EXPECT_EQ(written, (QStringList{u"1001|3100"_s, u"1002|3200"_s}));
        EXPECT_DOUBLE_EQ(payOf(u"1001"_s), 3100);
        EXPECT_DOUBLE_EQ(payOf(u"1002"_s), 3200);
    }
}

// Another workstation runs a state action or changes the contract right
// before this state action writes: it waits for this one, then finds the
// state this one left (and refuses as its window would), or keeps its own
// change beside this one's.
TEST_P(ContractActionsTest, AStateActionHoldsItsContractUntilItIsWritten)
{
    using Action = void (*)(Db &, const QString &, qint64);
    // stored is the result of the two actions in turn. 生效|是 put on probation becomes 试用|否, and the
    // termination that waited makes it 解除|否, because a termination leaves the flag alone.
    // Restoring with the flag 否 leads to 试用, so the second restore finds nothing to do and is
    // refused.
    const struct {
        const char *what;
        QString state;
        QString confirmed;
        Action ours;
        Action theirs; // nullptr: they give the contract another pay
        std::optional<QString> theirFailure;
        QString stored; // state|是否转正 afterwards
    } cases[] = {
        {"both terminate", u"生效"_s, u"是"_s, Contracts::terminateContract, Contracts::terminateContract,
         u"当前合同已经被解除！"_s, u"解除|是"_s},
        {"both restore", u"解除"_s, u"否"_s, Contracts::restoreContract, Contracts::restoreContract,
         u"当前合同处于正常状态，无需恢复！"_s, u"试用|否"_s},
        {"to probation, then terminated", u"生效"_s, u"是"_s, Contracts::probationContract,
         Contracts::terminateContract, std::nullopt, u"解除|否"_s},
        {"terminate, then to probation", u"生效"_s, u"是"_s, Contracts::terminateContract,
         Contracts::probationContract, u"只有处于生效状态的员工合同才能转为试用！"_s, u"解除|是"_s},
        {"terminate, then a pay changed", u"生效"_s, u"是"_s, Contracts::terminateContract, nullptr, std::nullopt,
         u"解除|是"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        db().exec(u"delete from [合同管理]"_s);
        const qint64 key = add(Contract{u"1001"_s, c.state, c.confirmed});
        {
            OtherWorkstationAt meanwhile(testDb(), OtherWorkstationAt::firstWrite(), [&](Db &other) {
                if (c.theirs)
                    c.theirs(other, u"总公司"_s, key);
                else
                    other.exec(u"update [合同管理] set [转正后基本工资]=4200 where [编号]=?"_s, {key});
            });
            c.ours(db(), u"总公司"_s, key);
            ASSERT_TRUE(meanwhile.reached());
            EXPECT_TRUE(meanwhile.waited());
            EXPECT_EQ(meanwhile.join(), c.theirFailure);
        }
        EXPECT_EQ(stateOf(key), c.stored);
        // The pay tells whether one side wrote back old values: 4200 must stand beside the
        // termination it waited for, and where no pay was changed the default 3500.1 remains.
        EXPECT_DOUBLE_EQ(db().scalar(u"select [转正后基本工资] from [合同管理] where [编号]=?"_s, {key}).toDouble(),
                         c.theirs ? 3500.1 : 4200);
    }
}

// A state action on a contract no longer there says so and writes nothing.
TEST_P(ContractActionsTest, AStateActionOnAMissingContractIsSaidAndNothingWritten)
{
    const qint64 key = add(Contract{u"1001"_s, u"生效"_s, u"是"_s});
    const auto before = snapshot();
    for (const auto action : {Contracts::terminateContract, Contracts::restoreContract, Contracts::probationContract}) {
        try {
            action(db(), u"总公司"_s, key + 100);
            // ADD_FAILURE() records the miss and goes on, so the three actions are each tried;
            // FAIL() would leave the test at the first.
            ADD_FAILURE() << "a missing contract was changed";
        } catch (const DbError &e) {
            EXPECT_NE(e.message().indexOf(u"不存在"_s), -1) << e.message().toStdString();
        }
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_P(ContractActionsTest, ConfirmingNothingWritesNothing)
{
    // Neither contract qualifies, each for one reason: this one is due today but already in force,
    // the next is on probation but ends on 2024-05-11, a day after kContractToday.
    add(Contract{u"1001"_s, u"生效"_s, u"是"_s});
    add(Contract{u"1002"_s, u"试用"_s, u"否"_s, 3000, u"2024-05-11"_s});
    const auto before = snapshot();

    EXPECT_EQ(Contracts::confirmAll(db(), u"总公司"_s, probationDueInDep(), {kContractDep}, kContractToday), 0);

    EXPECT_EQ(snapshot(), before);
}

TEST_P(ContractActionsTest, ConfirmingTheDueOnesTakesOnlyFixedTermsEndingByToday)
{
    // Ends on kContractToday itself by default, which counts as due; the one ending a day later
    // does not.
    const qint64 today = add(Contract{u"1001"_s, u"试用"_s, u"否"_s, 3100});
    const qint64 earlier = add(Contract{u"1002"_s, u"试用"_s, u"否"_s, 3200, u"2024-01-31"_s});
    const qint64 tomorrow = add(Contract{u"1003"_s, u"试用"_s, u"否"_s, 3300, u"2024-05-11"_s});
    // Its end date has passed, but 无期限 takes it out of the selection.
    const qint64 open = add(Contract{u"1003"_s, u"试用"_s, u"否"_s, 3400, u"2024-05-01"_s,
                                     u"无期限"_s});
    const qint64 inForce = add(Contract{u"1003"_s, u"生效"_s, u"是"_s, 3500});
    const qint64 elsewhere = add(Contract{u"1004"_s, u"试用"_s, u"否"_s, 3600});
    // A second due contract of 1001, later in key order: its pay is the one kept.
    const qint64 second = add(Contract{u"1001"_s, u"试用"_s, u"否"_s, 3150, u"2024-04-30"_s});

    // The three are today, earlier and second. None of the contracts of 1003 is among them, so his
    // pay stays at 1000 although one of his was added in force with 3500.
    EXPECT_EQ(Contracts::confirmAll(db(), u"总公司"_s, probationDueInDep(), {kContractDep}, kContractToday), 3);

    for (qint64 key : {today, earlier, second, inForce})
        EXPECT_EQ(stateOf(key), u"生效|是"_s) << key;
    for (qint64 key : {tomorrow, open, elsewhere})
        EXPECT_EQ(stateOf(key), u"试用|否"_s) << key;
    EXPECT_DOUBLE_EQ(payOf(u"1001"_s), 3150);
    EXPECT_DOUBLE_EQ(payOf(u"1002"_s), 3200);
    EXPECT_DOUBLE_EQ(payOf(u"1003"_s), 1000);
    EXPECT_DOUBLE_EQ(payOf(u"1004"_s), 1000);
    QStringList written = tableRows(db(), u"员工转正"_s, {u"员工编号"_s, u"是否转正"_s, u"转正时间"_s});
    written.sort();
    EXPECT_EQ(written, (QStringList{u"1001|是|2024-05-10"_s, u"1001|是|2024-05-10"_s,
                                    u"1002|是|2024-05-10"_s}));
}

TEST_P(ContractActionsTest, AFailureInTheMiddleOfABulkConfirmationWritesNothing)
{
    for (const QString &no : {u"1001"_s, u"1002"_s, u"1003"_s})
        add(Contract{no});
    const auto before = snapshot();
    // The condition is put to the row being written, so the rows of 1001 and 1003 would be
    // accepted. What was written for them must go together with the refused one.
    DbRefusal refusal(db(), u"人事档案"_s, u"update"_s, u"new.\"编号\" = '1002'"_s,
                      u"archive row locked"_s);

    EXPECT_THROW(Contracts::confirmAll(db(), u"总公司"_s, u"where [合同状态]='试用'"_s, {}, kContractToday), DbError);

    refusal.lift();
    EXPECT_EQ(snapshot(), before);
    // The same selection goes through once the table takes the rows again.
    EXPECT_EQ(Contracts::confirmAll(db(), u"总公司"_s, u"where [合同状态]='试用'"_s, {}, kContractToday), 3);
    EXPECT_EQ(confirmations(), 3);
}

// What confirming a selection at once leaves against each of its contracts
// confirmed in turn, in key order, from the same start; each is undone
// before the other runs.
class BulkConfirmationTest : public ContractActionsTest {
protected:
    const QString kProbation = u"where [合同状态]='试用'"_s;

    // The confirmation rows in the order written (without their key), the
    // archive and the contracts.
    QMap<QString, QStringList> written()
    {
        QMap<QString, QStringList> out = snapshot();
        QStringList columns = db().columns(u"员工转正"_s);
        // The key is left out because the two runs being compared may draw different generated
        // keys; it still sets the order of the rows. Its name is matched without regard to case.
        columns.removeIf([](const QString &c) { return c.compare(u"id"_s, Qt::CaseInsensitive) == 0; });
        out[u"员工转正"_s] = tableRows(db(), u"员工转正"_s, columns, u"order by [id]"_s);
        return out;
    }
    QMap<QString, QStringList> afterBulk(int expected)
    {
        // Nothing commits this transaction, so leaving the function undoes the confirmation.
        // written() builds the return value before that, while the changes are still visible.
        // confirmAll() therefore has to work inside a transaction that is already open.
        Transaction undone(db());
        EXPECT_EQ(Contracts::confirmAll(db(), u"总公司"_s, kProbation, {}, kContractToday), expected);
        return written();
    }
    QMap<QString, QStringList> afterEachInTurn()
    {
        Transaction undone(db());
        // The keys are read in full before the first confirmation, since confirming changes 合同状态,
        // the column the selection filters on. Key order matters where an employee has two
        // contracts: the pay of the later one remains.
        const Rows keys = db().query(u"select [编号] from [合同管理] "_s + kProbation + u" order by [编号]"_s);
        for (const QVariantList &key : keys.data)
            Contracts::confirmContract(db(), u"总公司"_s, key.at(0).toLongLong(), kContractToday);
        return written();
    }
};
KORVAN_ENGINES(BulkConfirmationTest);

TEST_P(BulkConfirmationTest, ConfirmingAtOnceLeavesWhatConfirmingEachInTurnLeaves)
{
    add(Contract{u"1001"_s});
    add(Contract{u"1002"_s, u"试用"_s, u"否"_s, QVariant()});
    add(Contract{u"1003"_s, u"生效"_s, u"是"_s, 3900});
    // A second contract of 1001, later in key order: its pay is the one kept.
    add(Contract{u"1001"_s, u"试用"_s, u"否"_s, 3150.25});
    // An employee no longer in the archive: his row is written, no pay.
    add(Contract{u"1009"_s, u"试用"_s, u"否"_s, 4000});
    add(Contract{u"1004"_s, u"解除"_s, u"否"_s, 4100});
    // Four are on probation: two of 1001, one of 1002 and one of 1009. 1003 in force and 1004
    // terminated are left out by kProbation.
    int expected = 4;
    // Only the local file can hold a text in a money column (an import may leave one).
    if (engine() == Engine::Sqlite) {
        add(Contract{u"1003"_s, u"试用"_s, u"否"_s, u"abc"_s});
        ++expected;
    }
    const auto before = snapshot();

    const auto bulk = afterBulk(expected);
    // The second run has to start from the same data; if the first was not undone, the comparison
    // below would mean nothing, so the test stops here.
    ASSERT_EQ(snapshot(), before);
    const auto each = afterEachInTurn();

    EXPECT_EQ(bulk, each);
    EXPECT_EQ(bulk.value(u"员工转正"_s).size(), expected);
}

// More contracts and employees than one statement takes.
TEST_P(BulkConfirmationTest, ASelectionLargerThanAStatementTakesIsConfirmedWhole)
{
    {
        Transaction tx(db());
        for (int i = 0; i < 1205; ++i) {
            // i padded to four digits behind a 2 gives 20000 to 21204, so the numbers cannot meet
            // 1001 to 1004 from prepare().
            const QString no = u"2%1"_s.arg(i, 4, 10, QLatin1Char('0'));
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[基本工资]) values (?,?,?,1000)"_s,
                      {no, u"员工"_s + no, kContractDep});
            // The pay runs in a cycle of seven, so neighbours differ: i = 9 gives 3002.5 and i =
            // 10 gives 3003.5. A pay written to the next employee would show.
            add(Contract{no, u"试用"_s, u"否"_s, 3000 + i % 7 + 0.5});
            // Holds for 0, 100 and so on up to 1200, which makes thirteen second contracts.
            // Employee 20100 has 3002.5 and then 5100, and the later 5100 is the pay that must
            // remain.
            if (i % 100 == 0)
                add(Contract{no, u"试用"_s, u"否"_s, 5000 + i});
        }
        tx.commit();
    }

    const auto bulk = afterBulk(1205 + 13);
    const auto each = afterEachInTurn();

    EXPECT_EQ(bulk, each);
    EXPECT_EQ(bulk.value(u"员工转正"_s).size(), 1205 + 13);
}

// Whichever statement of the confirmation the database refuses, nothing of it stays.
TEST_P(BulkConfirmationTest, ARefusalOfAnyTableLeavesEverythingAsItWas)
{
    for (const QString &no : {u"1001"_s, u"1002"_s, u"1003"_s})
        add(Contract{no});
    const auto before = snapshot();
    // Between them the cases refuse a write to each of the three tables a confirmation touches.
    // The condition names one employee out of three, so the other rows would be accepted and still
    // must not stay.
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
                          u"row refused"_s);
        try {
            Contracts::confirmAll(db(), u"总公司"_s, kProbation, {}, kContractToday);
            ADD_FAILURE() << "the refusal of " << r.table << " was not reported";
        } catch (const DbError &e) {
            EXPECT_NE(e.message().indexOf(u"row refused"_s), -1) << e.message().toStdString();
        }
        refusal.lift();
        EXPECT_EQ(snapshot(), before) << r.table;
    }
}

} // namespace
