// The company form TfrmGongSi and the reminder lead days TfrmSetTiXing
// driven through their widgets on both engines.
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/records/refusal.h"

#include "admin/gongsi.h"
#include "admin/tixing.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/scriptedprompt.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using Icon = Prompt::Icon;

class SettingsWindowTest : public DataModuleTest {
protected:
    void prepare() override
    {
        dm.companyName = QStringLiteral("总公司");
        windows = std::make_unique<WindowRegistry>(dm);
        registerCompanyWindows(*windows);
    }
    void TearDown() override
    {
        windows.reset();
        DbTest::TearDown();
    }

    void retype(QWidget *window, const char *name, const QString &text) const
    {
        QLineEdit *edit = child<QLineEdit>(window, name);
        edit->clear();
        typeText(edit, text);
    }

    std::unique_ptr<WindowRegistry> windows;
    ScriptedPrompt prompts;
};

// ---- the company form

class CompanyForm : public SettingsWindowTest {
protected:
    void prepare() override
    {
        SettingsWindowTest::prepare();
        form = windows->as<TfrmGongSi>(QStringLiteral("TfrmGongSi"));
        ASSERT_NE(form, nullptr);
    }
    NullableDateEdit *picker() const { return child<NullableDateEdit>(form, "DateTimePicker1"); }
    Rows companyRows()
    {
        return db().query(QStringLiteral("select [公司名称],[法人姓名],[成立日期],[注册资金],[联系电话],[传真号码],"
                                         "[电子邮件],[详细地址],[公司简介],[版本] from [公司信息] order by [sid]"));
    }

    TfrmGongSi *form = nullptr;
};

TEST_P(CompanyForm, NameOfBlanksIsRefusedAndNothingWritten)
{
    for (const QString &name : {QString(), QStringLiteral("   "), QStringLiteral(" \t ")}) {
        SCOPED_TRACE(name.toStdString());
        prompts.clear();
        showActive(form);
        retype(form, "Edit1", name);
        retype(form, "Edit2", QStringLiteral("张三"));
        click(form, "BitBtn2");
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.last().text, QStringLiteral("公司名称必须填写！"));
        EXPECT_EQ(prompts.last().caption, QStringLiteral("提示"));
        EXPECT_EQ(prompts.last().icon, Icon::Exclamation);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(child<QLineEdit>(form, "Edit1")->hasFocus());
        const Rows rows = companyRows();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.value(0, QStringLiteral("公司名称")).toString(), QStringLiteral("总公司"));
        EXPECT_TRUE(rows.value(0, QStringLiteral("法人姓名")).isNull());
        form->done(QDialog::Rejected);
    }
}

TEST_P(CompanyForm, SaveInsertsTheRowIntoAnEmptyTable)
{
    db().exec(QStringLiteral("delete from [公司信息]"));
    showActive(form);
    EXPECT_TRUE(child<QLineEdit>(form, "Edit1")->text().isEmpty());
    EXPECT_FALSE(picker()->nullableDate().isValid());
    retype(form, "Edit1", QStringLiteral("  新华公司 "));
    retype(form, "Edit2", QStringLiteral(" 王五 "));
    picker()->setDate(QDate(2001, 5, 6));
    retype(form, "Edit5", QStringLiteral(" 100万 "));
    retype(form, "Edit3", QStringLiteral("010-1234"));
    retype(form, "Edit4", QStringLiteral("010-5678"));
    retype(form, "Edit6", QStringLiteral("hr@o'neil.cn"));
    retype(form, "Edit7", QStringLiteral("北京市 东城区"));
    child<QPlainTextEdit>(form, "Memo1")->setPlainText(QStringLiteral("第一行\n第二行"));
    click(form, "BitBtn2");

    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("保存成功！")});
    EXPECT_EQ(prompts.last().icon, Icon::Information);
    EXPECT_FALSE(form->isVisible());
    const Rows rows = companyRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.data.at(0).mid(0, 9),
              (QVariantList{QStringLiteral("新华公司"), QStringLiteral("王五"), QStringLiteral("2001-05-06"),
                            QStringLiteral(" 100万 "), QStringLiteral("010-1234"), QStringLiteral("010-5678"),
                            QStringLiteral("hr@o'neil.cn"), QStringLiteral("北京市 东城区"),
                            QStringLiteral("第一行\n第二行")}));
    // The caption of the main window changes from the next login on.
    EXPECT_EQ(dm.companyName, QStringLiteral("总公司"));
}

TEST_P(CompanyForm, NullFoundingDateShowsEmptyAndStaysNull)
{
    showActive(form);
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("总公司"));
    EXPECT_FALSE(picker()->nullableDate().isValid());
    EXPECT_TRUE(picker()->text().trimmed().isEmpty());
    retype(form, "Edit1", QStringLiteral("总公司二"));
    click(form, "BitBtn2");

    const Rows rows = companyRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, QStringLiteral("公司名称")).toString(), QStringLiteral("总公司二"));
    EXPECT_TRUE(rows.value(0, QStringLiteral("成立日期")).isNull());
    EXPECT_EQ(rows.value(0, QStringLiteral("版本")).toString(), QStringLiteral("1.0"));
}

TEST_P(CompanyForm, ShowsTheStoredRowAndCancelWritesNothing)
{
    db().exec(QStringLiteral("update [公司信息] set [法人姓名]=?, [成立日期]=?, [公司简介]=?"),
              {QStringLiteral("李四"), QStringLiteral("1999-12-31"), QStringLiteral("简介")});
    showActive(form);
    EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("李四"));
    EXPECT_EQ(picker()->nullableDate(), QDate(1999, 12, 31));
    EXPECT_EQ(child<QPlainTextEdit>(form, "Memo1")->toPlainText(), QStringLiteral("简介"));
    retype(form, "Edit2", QStringLiteral("赵六"));
    click(form, "BitBtn3");
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("select [法人姓名] from [公司信息]")).toString(), QStringLiteral("李四"));
}

TEST_P(CompanyForm, RefusedSaveShowsTheMessageAndKeepsTheForm)
{
    showActive(form);
    retype(form, "Edit1", QStringLiteral("新公司"));
    retype(form, "Edit2", QString(51, QLatin1Char('x')));
    EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QString(50, QLatin1Char('x'))) << "typing stops at the column's length";
    // A text longer than its column that got into the box is refused at the box.
    child<QLineEdit>(form, "Edit2")->setText(QString(51, QLatin1Char('x')));
    click(form, "BitBtn2");
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("【法人姓名】的内容超过 50 个字符，不能保存！"));
    EXPECT_EQ(prompts.last().caption, QStringLiteral("提示"));
    EXPECT_TRUE(child<QLineEdit>(form, "Edit2")->hasFocus());
    EXPECT_TRUE(form->isVisible());

    prompts.clear();
    DbRefusal refusal(db(), QStringLiteral("公司信息"), QStringLiteral("update"), QStringLiteral("1=1"),
                      QStringLiteral("公司信息已锁定"));
    retype(form, "Edit2", QStringLiteral("王五"));
    click(form, "BitBtn2");
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("公司信息已锁定")));
    EXPECT_EQ(prompts.last().icon, Icon::Error);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("新公司"));
    EXPECT_EQ(db().scalar(QStringLiteral("select [公司名称] from [公司信息]")).toString(), QStringLiteral("总公司"));
}

KORVAN_ENGINES(CompanyForm);

// ---- the reminder lead days

class ReminderDays : public SettingsWindowTest {
protected:
    void prepare() override
    {
        SettingsWindowTest::prepare();
        // Distinct values, so that every edit shows its own column.
        QStringList sets;
        for (qsizetype i = 0; i < ReminderDaysColumns.size(); ++i)
            sets << QStringLiteral("[%1]=%2").arg(ReminderDaysColumns.at(i)).arg(11 * (i + 1));
        db().exec(QStringLiteral("update [系统信息] set ") + sets.join(QLatin1Char(',')));
        form = windows->as<TfrmSetTiXing>(QStringLiteral("TfrmSetTiXing"));
        ASSERT_NE(form, nullptr);
    }
    QLineEdit *edit(int n) const { return child<QLineEdit>(form, QStringLiteral("Edit%1").arg(n).toLatin1().constData()); }
    // The eight columns in the order of Edit1..Edit8.
    QVariantList stored()
    {
        QStringList columns;
        for (const QString &c : ReminderDaysColumns)
            columns << QStringLiteral("[%1]").arg(c);
        const Rows rows = db().query(QStringLiteral("select %1 from [系统信息]").arg(columns.join(QLatin1Char(','))));
        EXPECT_EQ(rows.size(), 1);
        QVariantList out;
        for (const QVariant &v : rows.data.value(0))
            out << v.toInt();
        return out;
    }

    TfrmSetTiXing *form = nullptr;
};

TEST_P(ReminderDays, EditsShowTheirColumns)
{
    showActive(form);
    const QList<std::pair<int, QString>> cases = {
        {1, QStringLiteral("合同试用到期")}, {2, QStringLiteral("合同到期")},     {3, QStringLiteral("生日提醒")},
        {4, QStringLiteral("证照到期")},     {5, QStringLiteral("培训计划")},     {6, QStringLiteral("保险到期")},
        {7, QStringLiteral("招聘计划提醒")}, {8, QStringLiteral("职称申报提醒")},
    };
    for (const auto &[n, column] : cases) {
        const QString value = db().scalar(QStringLiteral("select [%1] from [系统信息]").arg(column)).toString();
        EXPECT_EQ(edit(n)->text(), value) << n;
    }
    form->done(QDialog::Rejected);

    db().exec(QStringLiteral("update [系统信息] set [保险到期]=null"));
    showActive(form);
    EXPECT_TRUE(edit(6)->text().isEmpty());
}

TEST_P(ReminderDays, ClearingOneWritesNothing)
{
    const QVariantList before = stored();
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        prompts.clear();
        showActive(form);
        for (int other = 1; other <= 8; ++other)
            retype(form, QStringLiteral("Edit%1").arg(other).toLatin1().constData(), QStringLiteral("42"));
        edit(n)->clear();
        typeText(edit(n), QStringLiteral(" "));
        click(form, "BitBtn1");
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.last().text, QStringLiteral("提醒天数不能为空！"));
        EXPECT_EQ(prompts.last().caption, QStringLiteral("提示"));
        EXPECT_EQ(prompts.last().icon, Icon::Exclamation);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(stored(), before);
        form->done(QDialog::Rejected);
    }
}

TEST_P(ReminderDays, SavesValuesAsTyped)
{
    showActive(form);
    const QStringList typed = {QStringLiteral("150"), QStringLiteral("0"),   QStringLiteral("1"),  QStringLiteral("100"),
                               QStringLiteral("7"),   QStringLiteral("365"), QStringLiteral("30"), QStringLiteral("0")};
    for (int n = 1; n <= 8; ++n)
        retype(form, QStringLiteral("Edit%1").arg(n).toLatin1().constData(), typed.at(n - 1));
    click(form, "BitBtn1");
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("保存成功！")});
    EXPECT_EQ(prompts.last().icon, Icon::Information);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stored(), (QVariantList{150, 0, 1, 100, 7, 365, 30, 0}));
}

TEST_P(ReminderDays, DigitsOnlyAndArrowsWithinZeroToHundred)
{
    showActive(form);
    retype(form, "Edit3", QStringLiteral("1a-2.x"));
    EXPECT_EQ(edit(3)->text(), QStringLiteral("12"));

    struct Case {
        QString start;
        const char *arrow;
        QString after;
    };
    const QList<Case> cases = {
        {QStringLiteral("5"), "up", QStringLiteral("6")},      {QStringLiteral("5"), "down", QStringLiteral("4")},
        {QStringLiteral("100"), "up", QStringLiteral("100")},  {QStringLiteral("0"), "down", QStringLiteral("0")},
        {QStringLiteral("150"), "down", QStringLiteral("99")}, {QString(), "up", QStringLiteral("1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start.toStdString() + " " + c.arrow);
        retype(form, "Edit7", c.start);
        auto *arrows = child<QWidget>(form, "UpDown7");
        child<QToolButton>(arrows, c.arrow)->click();
        EXPECT_EQ(edit(7)->text(), c.after);
    }
}

TEST_P(ReminderDays, RefusedSaveKeepsTheFormAndTheRow)
{
    const QVariantList before = stored();
    DbRefusal refusal(db(), QStringLiteral("系统信息"), QStringLiteral("update"), QStringLiteral("1=1"),
                      QStringLiteral("系统信息已锁定"));
    showActive(form);
    retype(form, "Edit1", QStringLiteral("9"));
    click(form, "BitBtn1");
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("系统信息已锁定")));
    EXPECT_EQ(prompts.last().caption, QStringLiteral("错误"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(edit(1)->text(), QStringLiteral("9"));
    EXPECT_EQ(stored(), before);
}

KORVAN_ENGINES(ReminderDays);

} // namespace
