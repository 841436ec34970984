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
#include "support/scopedrecordservices.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kRenewals = QStringLiteral("合同续签");

class ContractRenewal : public DataModuleTest {
protected:
    void prepare() override
    {
        regular = insertContract(QStringLiteral("HT-001"), QStringLiteral("是"), QStringLiteral("生效"));
        probation = insertContract(QStringLiteral("HT-002"), QStringLiteral("否"), QStringLiteral("试用"));
        terminated = insertContract(QStringLiteral("HT-003"), QStringLiteral("是"), QStringLiteral("解除"));
        contracts = std::make_unique<RecordSet>(db());
        contracts->open(QStringLiteral("select * from [合同管理] order by [合同编号]"));
    }
    void TearDown() override
    {
        contracts.reset();
        DataModuleTest::TearDown();
    }

    // A contract of 张三 signed 2023-02-10: probation 2023-02-10 to
    // 2023-05-09 (3 months), then 2023-05-10 to 2024-05-09 (12 months).
    qint64 insertContract(const QString &number, const QString &confirmed, const QString &state)
    {
        return db().insertReturningKey(
            QStringLiteral("insert into [合同管理] ([员工编号],[员工姓名],[所属部门],[职称],[职务],[工种],[等级],[身份证号],"
                           "[合同编号],[合同名称],[合同类型],[有无期限],[是否转正],[合同状态],[签约时间],[试用期限],"
                           "[试用生效时间],[试用到期时间],[试用期基本工资],[合同期限],[生效时间],[到期时间],[转正后基本工资]) "
                           "values ('1001','张三','总公司\\生产部','工程师','主管','钳工','二级','110101199001011234',"
                           "?,'O''Neil 劳动合同','劳动合同','有期限',?,?,'2023-02-10',3,'2023-02-10','2023-05-09',2000,"
                           "12,'2023-05-10','2024-05-09',3000)"),
            {number, confirmed, state}, QStringLiteral("编号"));
    }
    Rows contract(qint64 key)
    {
        return db().query(QStringLiteral("select * from [合同管理] where [编号]=?"), {key});
    }
    Rows renewals() { return db().query(QStringLiteral("select * from [合同续签] order by [sid]")); }
    static QString at(const Rows &rows, const char *column)
    {
        return rows.value(0, QString::fromUtf8(column)).toString();
    }
    void current(qint64 key) { ASSERT_TRUE(contracts->locate(QStringLiteral("编号"), key)); }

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
        current(key);
        dialog = std::make_unique<TfrmxqShiY>();
        whenShown(dialog.get(), act, stillOpen);
        return dialog->renew(*contracts);
    }

    ScopedRecordServices services;
    ScriptedPrompt script;
    qint64 regular = 0;
    qint64 probation = 0;
    qint64 terminated = 0;
    std::unique_ptr<RecordSet> contracts;
    std::unique_ptr<TfrmxqShiY> dialog;
};

} // namespace

TEST_P(ContractRenewal, RenewsARegularContractWithTheDefaults)
{
    FixedClock clock(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    script.answer(Prompt::Answer::Yes);
    bool stillOpen = true;
    const bool renewed = renew(regular, [&] {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("生效合同续签"));
        EXPECT_EQ(box("DBEdit1")->text(), QStringLiteral("1001"));
        EXPECT_EQ(box("DBEdit9")->text(), QStringLiteral("HT-001"));
        EXPECT_EQ(box("DBEdit12")->text(), QStringLiteral("是"));
        EXPECT_EQ(box("DBEdit13")->text(), QStringLiteral("2023-02-10")); // 上次签约时间
        EXPECT_EQ(box("DBEdit14")->text(), QStringLiteral("2024-05-09")); // 上次到期时间: 到期时间
        EXPECT_TRUE(box("DBEdit1")->isReadOnly());
        EXPECT_EQ(box("DateTimePicker1")->text(), QStringLiteral("2024-05-10"));
        EXPECT_EQ(box("DateTimePicker2")->text(), QStringLiteral("2024-05-10"));
        EXPECT_EQ(box("Edit1")->text(), QStringLiteral("12"));
        EXPECT_EQ(box("DateTimePicker3")->text(), QStringLiteral("2025-05-09"));
        auto *memo = child<QPlainTextEdit>(dialog.get(), "Memo1");
        EXPECT_TRUE(memo->toPlainText().isEmpty());
        memo->setPlainText(QStringLiteral("续签一年 O'Neil"));
        click("BitBtn1");
    }, &stillOpen);

    EXPECT_TRUE(renewed);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(script.texts(), (QStringList{QStringLiteral("是否确定进行【生效合同续签】"), QStringLiteral("【生效合同续签】成功！")}));
    EXPECT_EQ(script.shown().at(0).caption, QStringLiteral("确认"));
    EXPECT_EQ(script.shown().at(0).icon, Prompt::Icon::Information);
    EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);

    const Rows row = renewals();
    ASSERT_EQ(row.size(), 1);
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

    const Rows after = contract(regular);
    EXPECT_EQ(at(after, "签约时间"), QStringLiteral("2024-05-10"));
    EXPECT_EQ(at(after, "生效时间"), QStringLiteral("2024-05-10"));
    EXPECT_EQ(at(after, "到期时间"), QStringLiteral("2025-05-09"));
    EXPECT_EQ(at(after, "合同期限"), QStringLiteral("12"));
    EXPECT_EQ(at(after, "合同状态"), QStringLiteral("生效"));
    EXPECT_EQ(at(after, "是否转正"), QStringLiteral("是"));
    // The probation period stays as it was.
    EXPECT_EQ(at(after, "试用生效时间"), QStringLiteral("2023-02-10"));
    EXPECT_EQ(at(after, "试用到期时间"), QStringLiteral("2023-05-09"));
    EXPECT_EQ(at(after, "试用期限"), QStringLiteral("3"));

    // The list shows the renewed row, still current.
    EXPECT_EQ(contracts->value(QStringLiteral("编号")).toLongLong(), regular);
    EXPECT_EQ(DateText::fromVariant(contracts->value(QStringLiteral("到期时间"))).toString(), QStringLiteral("2025-05-09"));
}

TEST_P(ContractRenewal, AProbationRenewalMovesOnlyTheProbationPeriod)
{
    FixedClock clock(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    script.answer(Prompt::Answer::Yes);
    const bool renewed = renew(probation, [&] {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("试用合同续签"));
        EXPECT_EQ(box("DBEdit14")->text(), QStringLiteral("2023-05-09")); // 试用到期时间
        typeInto(box("Edit1"), QStringLiteral("6"));
        EXPECT_EQ(box("DateTimePicker3")->text(), QStringLiteral("2024-11-09"));
        click("BitBtn1");
    });

    EXPECT_TRUE(renewed);
    EXPECT_EQ(script.texts(), (QStringList{QStringLiteral("是否确定进行【试用合同续签】"), QStringLiteral("【试用合同续签】成功！")}));
    const Rows row = renewals();
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(at(row, "续签类型"), QStringLiteral("试用续签"));
    EXPECT_EQ(at(row, "本次合同期限"), QStringLiteral("6"));
    EXPECT_EQ(at(row, "本次到期时间"), QStringLiteral("2024-11-09"));
    EXPECT_EQ(at(row, "上次生效时间"), QStringLiteral("2023-02-10"));
    EXPECT_EQ(at(row, "上次到期时间"), QStringLiteral("2023-05-09"));
    EXPECT_EQ(at(row, "上次合同期限"), QStringLiteral("3"));

    const Rows after = contract(probation);
    EXPECT_EQ(at(after, "签约时间"), QStringLiteral("2024-05-10"));
    EXPECT_EQ(at(after, "试用生效时间"), QStringLiteral("2024-05-10"));
    EXPECT_EQ(at(after, "试用到期时间"), QStringLiteral("2024-11-09"));
    EXPECT_EQ(at(after, "试用期限"), QStringLiteral("6"));
    EXPECT_EQ(at(after, "生效时间"), QStringLiteral("2023-05-10"));
    EXPECT_EQ(at(after, "到期时间"), QStringLiteral("2024-05-09"));
    EXPECT_EQ(at(after, "合同期限"), QStringLiteral("12"));
    EXPECT_EQ(at(after, "合同状态"), QStringLiteral("试用"));
    EXPECT_EQ(at(after, "是否转正"), QStringLiteral("否"));
}

TEST_P(ContractRenewal, ATerminatedContractIsRefusedAtOpening)
{
    current(terminated);
    TfrmxqShiY refused;
    EXPECT_FALSE(refused.renew(*contracts));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, QStringLiteral("当前合同处于解除状态！不能续签！"));
    EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_TRUE(renewals().isEmpty());
}

TEST_P(ContractRenewal, RefusesAMissingTermAndDatesThatAreNoCalendarDates)
{
    FixedClock clock(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    const Rows before = contract(regular);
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
        script.clear();
        bool stillOpen = false;
        QWidget *focused = nullptr;
        const bool renewed = renew(regular, [&] {
            typeInto(box(c.box), QString::fromUtf8(c.typed));
            click("BitBtn1");
            focused = dialog->focusWidget();
        }, &stillOpen);
        EXPECT_FALSE(renewed) << c.box;
        EXPECT_TRUE(stillOpen) << c.box;
        ASSERT_EQ(script.shown().size(), 1) << c.box;
        EXPECT_EQ(script.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(focused ? focused->objectName() : QString(), QString::fromLatin1(c.box));
    }
    EXPECT_TRUE(renewals().isEmpty());
    EXPECT_EQ(contract(regular).data, before.data);
}

TEST_P(ContractRenewal, TheTermTakesDigitsOnlyAndTheEndFollowsTermAndStart)
{
    RecordServices::current().pickDate = [](const QVariant &) -> std::optional<QString> {
        return QStringLiteral("2024-01-31");
    };
    FixedClock clock(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    renew(regular, [&] {
        QTest::mouseClick(box("DateTimePicker2"), Qt::LeftButton);
        EXPECT_EQ(box("DateTimePicker2")->text(), QStringLiteral("2024-01-31"));
        EXPECT_EQ(box("DateTimePicker3")->text(), QStringLiteral("2025-01-30"));
        typeInto(box("Edit1"), QStringLiteral("1a月"));
        EXPECT_EQ(box("Edit1")->text(), QStringLiteral("1"));
        EXPECT_EQ(box("DateTimePicker3")->text(), QStringLiteral("2024-02-28"));
        // A cleared term or a start that is no date keeps the end.
        typeInto(box("Edit1"), QString());
        EXPECT_EQ(box("DateTimePicker3")->text(), QStringLiteral("2024-02-28"));
        typeInto(box("Edit1"), QStringLiteral("3"));
        EXPECT_EQ(box("DateTimePicker3")->text(), QStringLiteral("2024-04-29"));
        // Pasted whole: typed key by key it passes through 2024-02-03.
        box("DateTimePicker2")->setText(QStringLiteral("2024-02-30"));
        EXPECT_EQ(box("DateTimePicker3")->text(), QStringLiteral("2024-04-29"));
        click("BitBtn2");
    });
    EXPECT_TRUE(renewals().isEmpty());
}

TEST_P(ContractRenewal, NoToTheQuestionOrCancelWritesNothing)
{
    FixedClock clock(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    const Rows before = contract(regular);
    script.answer(Prompt::Answer::No);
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
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("是否确定进行【生效合同续签】")});
    EXPECT_TRUE(renewals().isEmpty());
    EXPECT_EQ(contract(regular).data, before.data);
}

TEST_P(ContractRenewal, ARefusedRenewalRowLeavesTheContractAndTheDialogAsTheyWere)
{
    FixedClock clock(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    const Rows before = contract(regular);
    DbRefusal refusal(db(), kRenewals, QStringLiteral("insert"), QStringLiteral("1=1"), QStringLiteral("renewals refused"));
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
        contractAfterRefusal = contract(regular);
        // Once the table takes rows again, the same entries are saved.
        refusal.lift();
        click("BitBtn1");
    }, &stillOpen);

    EXPECT_TRUE(refusedStayedOpen);
    EXPECT_EQ(termAfterRefusal, QStringLiteral("12"));
    EXPECT_EQ(contractAfterRefusal.data, before.data);
    ASSERT_GE(script.shown().size(), 2);
    EXPECT_EQ(script.shown().at(1).caption, QStringLiteral("错误"));
    EXPECT_TRUE(script.shown().at(1).text.contains(QStringLiteral("renewals refused"))) << qPrintable(script.shown().at(1).text);
    EXPECT_TRUE(renewed);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(renewals().size(), 1);
    EXPECT_EQ(at(contract(regular), "到期时间"), QStringLiteral("2025-05-09"));
}

TEST_P(ContractRenewal, PlainRenewalIsAllOrNothing)
{
    const Contracts::RenewalInput input{.renewed = QStringLiteral("2024-5-10"),
                                        .start = QStringLiteral("2024-05-10"),
                                        .end = QStringLiteral("2025-05-09"),
                                        .term = QStringLiteral("12"),
                                        .remark = QString()};
    // A failure on the contract's update takes the renewal row back too.
    const Rows before = contract(regular);
    {
        DbRefusal refusal(db(), QStringLiteral("合同管理"), QStringLiteral("update"), QStringLiteral("1=1"),
                          QStringLiteral("contracts refused"));
        EXPECT_THROW(Contracts::renew(db(), regular, input), DbError);
        refusal.lift();
    }
    EXPECT_TRUE(renewals().isEmpty());
    EXPECT_EQ(contract(regular).data, before.data);

    try {
        Contracts::renew(db(), 999999, input);
        ADD_FAILURE() << "a missing contract was renewed";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("合同已经不存在"))) << qPrintable(e.message());
    }
    auto zero = input;
    zero.term = QStringLiteral("0");
    EXPECT_EQ(Contracts::renewalProblem(zero), QStringLiteral("请输入续签期限！"));
    EXPECT_THROW(Contracts::renew(db(), regular, zero), DbError);
    EXPECT_TRUE(renewals().isEmpty());
    auto backwards = input;
    backwards.end = QStringLiteral("2024-05-09");
    EXPECT_EQ(Contracts::renewalProblem(backwards), QStringLiteral("【续签到期时间】不能早于【续签生效时间】！"));
    EXPECT_THROW(Contracts::renew(db(), regular, backwards), DbError);
    EXPECT_TRUE(renewals().isEmpty());
    EXPECT_EQ(contract(regular).data, before.data);

    // A date typed without leading zeros is stored as 'yyyy-mm-dd'.
    Contracts::renew(db(), regular, input);
    EXPECT_EQ(at(renewals(), "续签时间"), QStringLiteral("2024-05-10"));
    EXPECT_EQ(Contracts::renewalRefusal(QStringLiteral("解除")), QStringLiteral("当前合同处于解除状态！不能续签！"));
    EXPECT_EQ(Contracts::renewalRefusal(QStringLiteral("试用")), std::nullopt);
}

KORVAN_ENGINES(ContractRenewal);
