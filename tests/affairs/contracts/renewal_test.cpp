// Renewing a contract on both engines: the renewal row and the moved period
// as plain logic, and the renewal dialog TfrmxqShiY as an operator drives it
// offscreen (defaults, the proposed end, the checks, the question, a refused
// write).
#include "affairs/contracts/contractrenewal.h"
#include "affairs/contracts/xqShiYDlg.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/records/recordservices.h"
#include "frame/records/refusal.h"
#include "platform/db/recordset.h"
#include "platform/text/datetext.h"
#include "platform/ui/scriptedprompt.h"
#include "support/otherworkstation.h"
#include "support/scopedrecordservices.h"
#include "support/tablerows.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The table that takes one row per renewal. DbRefusal and tableRows get its name from here, while
// the queries in the fixture spell it out.
const QString kRenewals = u"合同续签"_s;

// Holds three contracts that differ only in number, confirmation and state: one in force, one on
// probation, one terminated. A test makes one of them current in `contracts`, runs the dialog on
// it through `renew`, then reads both tables from the database to see what was stored.
class ContractRenewal : public DataModuleTest {
protected:
    void prepare() override
    {
        regular = insertContract(u"HT-001"_s, u"是"_s, u"生效"_s);
        probation = insertContract(u"HT-002"_s, u"否"_s, u"试用"_s);
        terminated = insertContract(u"HT-003"_s, u"是"_s, u"解除"_s);
        // Opened after the three inserts, so that `current` finds each of them in the list.
        contracts = std::make_unique<RecordSet>(db());
        contracts->open(u"select * from [合同管理] order by [合同编号]"_s);
    }
    void TearDown() override
    {
        // The record set was made over `db()`, so it is released before the base class runs its
        // own teardown.
        contracts.reset();
        DataModuleTest::TearDown();
    }

    // A contract of 张三 signed 2023-02-10: probation 2023-02-10 to
    // 2023-05-09 (3 months), then 2023-05-10 to 2024-05-09 (12 months).
    qint64 insertContract(const QString &number, const QString &confirmed, const QString &state)
    {
        // Only the number, the confirmation and the state are bound; the rest is fixed in the
        // statement. The doubled quote stores the contract name as O'Neil 劳动合同, which makes each
        // renewal carry an apostrophe from one table to the other. The generated 编号 is returned,
        // the key by which the tests address the contract.
        return db().insertReturningKey(
            u"insert into [合同管理] ([员工编号],[员工姓名],[所属部门],[职称],[职务],[工种],[等级],[身份证号],"
                           "[合同编号],[合同名称],[合同类型],[有无期限],[是否转正],[合同状态],[签约时间],[试用期限],"
                           "[试用生效时间],[试用到期时间],[试用期基本工资],[合同期限],[生效时间],[到期时间],[转正后基本工资]) "
                           "values ('1001','张三','总公司\\生产部','工程师','主管','钳工','二级','110101199001011234',"
                           "?,'O''Neil 劳动合同','劳动合同','有期限',?,?,'2023-02-10',3,'2023-02-10','2023-05-09',2000,"
                           "12,'2023-05-10','2024-05-09',3000)"_s,
            {number, confirmed, state}, u"编号"_s);
    }
    Rows contract(qint64 key)
    {
        // Reads the stored row afresh instead of taking it from `contracts`, so a comparison sees
        // what was written and not what the list displays.
        return db().query(u"select * from [合同管理] where [编号]=?"_s, {key});
    }
    Rows renewals() { return db().query(u"select * from [合同续签] order by [sid]"_s); }
    static QString at(const Rows &rows, const char *column)
    {
        // Takes the first row only. The tests that read a renewal this way for its contents assert
        // first that there is exactly one.
        return rows.value(0, QString::fromUtf8(column)).toString();
    }
    // The assertion ends this helper alone, not the test that called it: after a failed locate
    // `renew` still goes on, with the failure recorded.
    void current(qint64 key) { ASSERT_TRUE(contracts->locate(u"编号"_s, key)); }

    QLineEdit *box(const char *name) { return child<QLineEdit>(dialog.get(), name); }
    void click(const char *name)
    {
        if (auto *b = child<QPushButton>(dialog.get(), name))
            QTest::mouseClick(b, Qt::LeftButton);
    }
    // Opens the renewal of `key`, runs `act` while it is shown; whether it
    // renewed, and whether the dialog was still open after `act`.
    bool renew(qint64 key, const std::function<void()> &act, bool *stillOpen = nullptr)
    {
        // The dialog renews the record the list stands on, so the contract has to be made current
        // before anything else.
        current(key);
        // Each call starts from a new dialog and drops the previous one, so no entry carries over
        // from one renewal to the next. It has to be in the member before `act` runs, because
        // `box` and `click` look their widgets up there.
        dialog = std::make_unique<TfrmxqShiY>();
        // Arranged before the dialog is opened on the next line: that call returns only once the
        // renewal has ended, too late to drive the boxes.
        whenShown(dialog.get(), act, stillOpen);
        return dialog->renew(*contracts, u"总公司"_s);
    }

    ScopedRecordServices services;
    ScriptedPrompt script;
    qint64 regular = 0;
    qint64 probation = 0;
    qint64 terminated = 0;
    std::unique_ptr<RecordSet> contracts;
    std::unique_ptr<TfrmxqShiY> dialog;
};

TEST_P(ContractRenewal, RenewsARegularContractWithTheDefaults)
{
    // The day after the old period's last day, 2024-05-09. Today and the day following the old
    // period therefore coincide here; the probation test tells them apart.
    FixedClock clock(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    // Answers the question. The success message that follows needs no queued answer.
    script.answer(Prompt::Answer::Yes);
    bool stillOpen = true;
    const bool renewed = renew(regular, [&] {
        EXPECT_EQ(dialog->windowTitle(), u"生效合同续签"_s);
        EXPECT_EQ(box("DBEdit1")->text(), u"1001"_s);
        EXPECT_EQ(box("DBEdit9")->text(), u"HT-001"_s);
        EXPECT_EQ(box("DBEdit12")->text(), u"是"_s);
        EXPECT_EQ(box("DBEdit13")->text(), u"2023-02-10"_s); // 上次签约时间
        EXPECT_EQ(box("DBEdit14")->text(), u"2024-05-09"_s); // 上次到期时间: 到期时间
        EXPECT_TRUE(box("DBEdit1")->isReadOnly());
        EXPECT_EQ(box("DateTimePicker1")->text(), u"2024-05-10"_s);
        EXPECT_EQ(box("DateTimePicker2")->text(), u"2024-05-10"_s);
        EXPECT_EQ(box("Edit1")->text(), u"12"_s);
        // 2024-05-10 plus the 12 months of the last term is 2025-05-10, and the day before it is
        // the last day of the new period.
        EXPECT_EQ(box("DateTimePicker3")->text(), u"2025-05-09"_s);
        auto *memo = child<QPlainTextEdit>(dialog.get(), "Memo1");
        EXPECT_TRUE(memo->toPlainText().isEmpty());
        memo->setPlainText(u"续签一年 O'Neil"_s);
        click("BitBtn1");
    }, &stillOpen);

    EXPECT_TRUE(renewed);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(script.texts(), (QStringList{u"是否确定进行【生效合同续签】"_s, u"【生效合同续签】成功！"_s}));
    EXPECT_EQ(script.shown().at(0).caption, u"确认"_s);
    EXPECT_EQ(script.shown().at(0).icon, Prompt::Icon::Information);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);

    const Rows row = renewals();
    ASSERT_EQ(row.size(), 1);
    // The 上次 columns must hold the contract's dates from before the renewal, 2023-05-10 to
    // 2024-05-09, although the same save moves them. The signing date 2023-02-10 is likewise the
    // old one, which the contract itself loses.
    const std::pair<const char *, const char *> expected[] = {
        {"员工编号", "1001"},           {"员工姓名", "张三"},       {"所属部门", "总公司\\生产部"},
        {"职称", "工程师"},             {"职务", "主管"},           {"工种", "钳工"},
        {"等级", "二级"},               {"身份证号", "110101199001011234"},
        {"合同编号", "HT-001"},         {"合同名称", "O'Neil 劳动合同"}, {"合同类型", "劳动合同"},
        {"续签类型", "生效续签"},       {"续签时间", "2024-05-10"}, {"本次生效时间", "2024-05-10"},
        {"本次到期时间", "2025-05-09"}, {"本次合同期限", "12"},     {"上次签约时间", "2023-02-10"},
        {"上次生效时间", "2023-05-10"}, {"上次到期时间", "2024-05-09"}, {"上次合同期限", "12"},
        {"备注", "续签一年 O'Neil"}};
    for (const auto &[column, value] : expected)
        EXPECT_EQ(at(row, column), QString::fromUtf8(value)) << column;

    // The contract takes over the new period, and the day of the renewal becomes its signing date.
    // State and confirmation are not touched.
    const Rows after = contract(regular);
    EXPECT_EQ(at(after, "签约时间"), u"2024-05-10"_s);
    EXPECT_EQ(at(after, "生效时间"), u"2024-05-10"_s);
    EXPECT_EQ(at(after, "到期时间"), u"2025-05-09"_s);
    EXPECT_EQ(at(after, "合同期限"), u"12"_s);
    EXPECT_EQ(at(after, "合同状态"), u"生效"_s);
    EXPECT_EQ(at(after, "是否转正"), u"是"_s);
    // The probation period stays as it was.
    EXPECT_EQ(at(after, "试用生效时间"), u"2023-02-10"_s);
    EXPECT_EQ(at(after, "试用到期时间"), u"2023-05-09"_s);
    EXPECT_EQ(at(after, "试用期限"), u"3"_s);

    // The list shows the renewed row, still current.
    EXPECT_EQ(contracts->value(u"编号"_s).toLongLong(), regular);
    EXPECT_EQ(DateText::fromVariant(contracts->value(u"到期时间"_s)).toString(), u"2025-05-09"_s);
}

// The state decides which set of columns a renewal reads and writes. For a contract on probation
// these are the 试用 ones, both for the last period in the renewal row and for the new one in the
// contract.
TEST_P(ContractRenewal, AProbationRenewalMovesOnlyTheProbationPeriod)
{
    FixedClock clock(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    script.answer(Prompt::Answer::Yes);
    const bool renewed = renew(probation, [&] {
        EXPECT_EQ(dialog->windowTitle(), u"试用合同续签"_s);
        // The same box showed 到期时间 for the contract in force; here it is bound to the end of the
        // probation.
        EXPECT_EQ(box("DBEdit14")->text(), u"2023-05-09"_s); // 试用到期时间
        typeInto(box("Edit1"), u"6"_s);
        // The start is today, 2024-05-10, and not the day after the old probation ended in 2023.
        // Six months on is 2024-11-10, less one day 2024-11-09.
        EXPECT_EQ(box("DateTimePicker3")->text(), u"2024-11-09"_s);
        click("BitBtn1");
    });

    EXPECT_TRUE(renewed);
    EXPECT_EQ(script.texts(), (QStringList{u"是否确定进行【试用合同续签】"_s, u"【试用合同续签】成功！"_s}));
    const Rows row = renewals();
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(at(row, "续签类型"), u"试用续签"_s);
    EXPECT_EQ(at(row, "本次合同期限"), u"6"_s);
    EXPECT_EQ(at(row, "本次到期时间"), u"2024-11-09"_s);
    // The last period comes from the probation columns: 2023-02-10 to 2023-05-09, 3 months. Had
    // the regular columns been read, this would be 2023-05-10.
    EXPECT_EQ(at(row, "上次生效时间"), u"2023-02-10"_s);
    EXPECT_EQ(at(row, "上次到期时间"), u"2023-05-09"_s);
    EXPECT_EQ(at(row, "上次合同期限"), u"3"_s);

    const Rows after = contract(probation);
    EXPECT_EQ(at(after, "签约时间"), u"2024-05-10"_s);
    EXPECT_EQ(at(after, "试用生效时间"), u"2024-05-10"_s);
    EXPECT_EQ(at(after, "试用到期时间"), u"2024-11-09"_s);
    EXPECT_EQ(at(after, "试用期限"), u"6"_s);
    // The regular period is not shifted along with the longer probation: it keeps its dates from
    // 2023-05-10 to 2024-05-09 and its 12 months.
    EXPECT_EQ(at(after, "生效时间"), u"2023-05-10"_s);
    EXPECT_EQ(at(after, "到期时间"), u"2024-05-09"_s);
    EXPECT_EQ(at(after, "合同期限"), u"12"_s);
    EXPECT_EQ(at(after, "合同状态"), u"试用"_s);
    EXPECT_EQ(at(after, "是否转正"), u"否"_s);
}

TEST_P(ContractRenewal, ATerminatedContractIsRefusedAtOpening)
{
    current(terminated);
    // Nothing is arranged with `whenShown`, since the state is checked before the dialog appears.
    // `renew` gives its one message and returns false.
    TfrmxqShiY refused;
    EXPECT_FALSE(refused.renew(*contracts, u"总公司"_s));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, u"当前合同处于解除状态！不能续签！"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_TRUE(renewals().isEmpty());
}

TEST_P(ContractRenewal, RefusesAMissingTermAndDatesThatAreNoCalendarDates)
{
    FixedClock clock(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    const Rows before = contract(regular);
    // One wrong entry per case, in a dialog otherwise left at its defaults, so the message can
    // only come from that box. A term of 0 counts as missing just as an empty one does. 2024-02-30
    // and 2024-13-01 have the shape of a date but name no day of the calendar.
    const struct {
        const char *box;
        const char *typed;
        const char *message;
    } cases[] = {
        {"Edit1", "0", "请输入续签期限！"},
        {"Edit1", "", "请输入续签期限！"},
        {"DateTimePicker1", "2024-02-30", "【续签时间】不是正确的日期！"},
        {"DateTimePicker2", "", "【续签生效时间】不是正确的日期！"},
        {"DateTimePicker3", "2024-13-01", "【续签到期时间】不是正确的日期！"},
    };
    for (const auto &c : cases) {
        // Clears the messages of the previous case, so that the count of one below holds for each
        // case. No answer is queued, because the checks come before the question.
        script.clear();
        bool stillOpen = false;
        QWidget *focused = nullptr;
        const bool renewed = renew(regular, [&] {
            typeInto(box(c.box), QString::fromUtf8(c.typed));
            click("BitBtn1");
            // Read while the dialog is still shown: the focus must have gone to the box that was
            // refused, ready to be corrected.
            focused = dialog->focusWidget();
        }, &stillOpen);
        EXPECT_FALSE(renewed) << c.box;
        EXPECT_TRUE(stillOpen) << c.box;
        ASSERT_EQ(script.shown().size(), 1) << c.box;
        EXPECT_EQ(script.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(focused ? focused->objectName() : QString(), QString::fromLatin1(c.box));
    }
    EXPECT_TRUE(renewals().isEmpty());
    // Compares the whole row and not only the dates, so a change to any column of the contract
    // would show.
    EXPECT_EQ(contract(regular).data, before.data);
}

TEST_P(ContractRenewal, TheTermTakesDigitsOnlyAndTheEndFollowsTermAndStart)
{
    // Stands in for the date picker and returns 2024-01-31 whatever date it is given. The day is
    // chosen because the months after it are shorter.
    RecordServices::current().pickDate = [](const QVariant &) -> std::optional<QString> {
        return u"2024-01-31"_s;
    };
    FixedClock clock(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    renew(regular, [&] {
        QTest::mouseClick(box("DateTimePicker2"), Qt::LeftButton);
        EXPECT_EQ(box("DateTimePicker2")->text(), u"2024-01-31"_s);
        // 2024-01-31 plus 12 months is 2025-01-31, less one day 2025-01-30.
        EXPECT_EQ(box("DateTimePicker3")->text(), u"2025-01-30"_s);
        typeInto(box("Edit1"), u"1a月"_s);
        EXPECT_EQ(box("Edit1")->text(), u"1"_s);
        // The month is added first and the day taken off afterwards: 2024-01-31 plus one month
        // stops at 2024-02-29, less a day gives 2024-02-28. In the other order it would be
        // 2024-01-30 plus one month, 2024-02-29.
        EXPECT_EQ(box("DateTimePicker3")->text(), u"2024-02-28"_s);
        // A cleared term or a start that is no date keeps the end.
        typeInto(box("Edit1"), QString());
        EXPECT_EQ(box("DateTimePicker3")->text(), u"2024-02-28"_s);
        typeInto(box("Edit1"), u"3"_s);
        // 2024-01-31 plus three months stops at 2024-04-30, less a day 2024-04-29. The end is
        // reckoned from the start again, not from the end shown before.
        EXPECT_EQ(box("DateTimePicker3")->text(), u"2024-04-29"_s);
        // Pasted whole: typed key by key it passes through 2024-02-03.
        box("DateTimePicker2")->setText(u"2024-02-30"_s);
        EXPECT_EQ(box("DateTimePicker3")->text(), u"2024-04-29"_s);
        click("BitBtn2");
    });
    EXPECT_TRUE(renewals().isEmpty());
}

TEST_P(ContractRenewal, NoToTheQuestionOrCancelWritesNothing)
{
    FixedClock clock(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    const Rows before = contract(regular);
    script.answer(Prompt::Answer::No);
    // Begins with the opposite of what is expected, so the check below fails if `act` never ran.
    bool stillOpen = false;
    bool closedByCancel = true;
    const bool renewed = renew(regular, [&] {
        click("BitBtn1");
        stillOpen = dialog->isVisible();
        click("BitBtn2");
        closedByCancel = !dialog->isVisible();
    });
    EXPECT_FALSE(renewed);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(closedByCancel);
    // The question is the only message: neither the No nor the cancel adds one.
    EXPECT_EQ(script.texts(), QStringList{u"是否确定进行【生效合同续签】"_s});
    EXPECT_TRUE(renewals().isEmpty());
    EXPECT_EQ(contract(regular).data, before.data);
}

TEST_P(ContractRenewal, ARefusedRenewalRowLeavesTheContractAndTheDialogAsTheyWere)
{
    FixedClock clock(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    const Rows before = contract(regular);
    // Makes the database refuse each insert into the renewals, the condition 1=1 matching any row,
    // with a text the error message can be recognised by.
    DbRefusal refusal(db(), kRenewals, u"insert"_s, u"1=1"_s, u"renewals refused"_s);
    // One Yes for each of the two clicks on the save button, as the question is asked again on the
    // second attempt.
    script.answer(Prompt::Answer::Yes);
    script.answer(Prompt::Answer::Yes);
    bool refusedStayedOpen = false;
    QString termAfterRefusal;
    Rows contractAfterRefusal;
    bool stillOpen = true;
    const bool renewed = renew(regular, [&] {
        click("BitBtn1");
        refusedStayedOpen = dialog->isVisible();
        termAfterRefusal = box("Edit1")->text();
        // Read between the two attempts; after the second one the contract has been moved and the
        // effect of the refusal could no longer be told.
        contractAfterRefusal = contract(regular);
        // Once the table takes rows again, the same entries are saved.
        refusal.lift();
        click("BitBtn1");
    }, &stillOpen);

    EXPECT_TRUE(refusedStayedOpen);
    EXPECT_EQ(termAfterRefusal, u"12"_s);
    EXPECT_EQ(contractAfterRefusal.data, before.data);
    ASSERT_GE(script.shown().size(), 2);
    // The messages come in the order question, error, question, success, so the error is the
    // second one.
    EXPECT_EQ(script.shown().at(1).caption, u"错误"_s);
    EXPECT_TRUE(script.shown().at(1).text.contains(u"renewals refused"_s)) << qPrintable(script.shown().at(1).text);
    EXPECT_TRUE(renewed);
    EXPECT_FALSE(stillOpen);
    // One row after two attempts: the refused one left nothing behind.
    EXPECT_EQ(renewals().size(), 1);
    EXPECT_EQ(at(contract(regular), "到期时间"), u"2025-05-09"_s);
}

TEST_P(ContractRenewal, PlainRenewalIsAllOrNothing)
{
    // The renewal date lacks its leading zero on purpose; the last part of the test checks how it
    // is stored.
    const Contracts::RenewalInput input{.renewed = u"2024-5-10"_s,
                                        .start = u"2024-05-10"_s,
                                        .end = u"2025-05-09"_s,
                                        .term = u"12"_s,
                                        .remark = QString()};
    // A failure on the contract's update takes the renewal row back too.
    const Rows before = contract(regular);
    {
        // Refusing the update and not the insert lets the renewal row be written first and the
        // contract fail after it, so only a rollback of both leaves the table empty.
        DbRefusal refusal(db(), u"合同管理"_s, u"update"_s, u"1=1"_s,
                          u"contracts refused"_s);
        EXPECT_THROW(Contracts::renew(db(), u"总公司"_s, regular, input), DbError);
        refusal.lift();
    }
    EXPECT_TRUE(renewals().isEmpty());
    EXPECT_EQ(contract(regular).data, before.data);

    try {
        // No contract has this key. The failure on the next line is reached only if the call
        // returns without throwing.
        Contracts::renew(db(), u"总公司"_s, 999999, input);
        ADD_FAILURE() << "a missing contract was renewed";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(u"合同已经不存在"_s)) << qPrintable(e.message());
    }
    auto zero = input;
    zero.term = u"0"_s;
    EXPECT_EQ(Contracts::renewalProblem(zero), u"请输入续签期限！"_s);
    // `renewalProblem` only names the fault, while `renew` applies the same check itself and
    // throws. A caller that skips the first still cannot store such a renewal.
    EXPECT_THROW(Contracts::renew(db(), u"总公司"_s, regular, zero), DbError);
    EXPECT_TRUE(renewals().isEmpty());
    auto backwards = input;
    // One day before the start of 2024-05-10, the nearest end that has to be refused.
    backwards.end = u"2024-05-09"_s;
    EXPECT_EQ(Contracts::renewalProblem(backwards), u"【续签到期时间】不能早于【续签生效时间】！"_s);
    EXPECT_THROW(Contracts::renew(db(), u"总公司"_s, regular, backwards), DbError);
    EXPECT_TRUE(renewals().isEmpty());
    EXPECT_EQ(contract(regular).data, before.data);

    // A date typed without leading zeros is stored as 'yyyy-mm-dd'.
    Contracts::renew(db(), u"总公司"_s, regular, input);
    EXPECT_EQ(at(renewals(), "续签时间"), u"2024-05-10"_s);
    EXPECT_EQ(Contracts::renewalRefusal(u"解除"_s), u"当前合同处于解除状态！不能续签！"_s);
    // No value means the state allows a renewal.
    EXPECT_EQ(Contracts::renewalRefusal(u"试用"_s), std::nullopt);
}

KORVAN_ENGINES(ContractRenewal);

// Two workstations renew one contract at once, the other's renewal right
// before this one writes: it waits, and records the period this renewal
// gave the contract as the last one; the contract ends with the later.
TEST_P(ContractRenewal, TwoRenewalsAtOnceFollowEachOther)
{
    {
        // The other renewal is started at this connection's first write, when this one's
        // transaction has begun but not finished. It works through its own connection, `other`,
        // since it could not wait for itself on `db()`.
        OtherWorkstationAt meanwhile(testDb(), OtherWorkstationAt::firstWrite(), [&](Db &other) {
            Contracts::renew(other, u"总公司"_s, regular,
                             {u"2025-05-10"_s, u"2025-05-10"_s, u"2026-05-09"_s, u"12"_s, {}});
        });
        Contracts::renew(db(), u"总公司"_s, regular, {u"2024-05-10"_s, u"2024-05-10"_s, u"2025-05-09"_s, u"12"_s, {}});
        ASSERT_TRUE(meanwhile.reached());
        EXPECT_TRUE(meanwhile.waited());
        // No value means the other renewal ended without an error once it was let through.
        EXPECT_EQ(meanwhile.join(), std::nullopt);
    }
    // The second row names 2025-05-09 as its last end, so the waiting renewal read the contract
    // after the first was complete. Had it read before waiting, both rows would name 2024-05-09.
    EXPECT_EQ(tableRows(db(), kRenewals, {u"上次到期时间"_s, u"本次到期时间"_s}, u"order by [sid]"_s),
              (QStringList{u"2024-05-09|2025-05-09"_s, u"2025-05-09|2026-05-09"_s}));
    EXPECT_EQ(at(contract(regular), "到期时间"), u"2026-05-09"_s);
}

} // namespace
