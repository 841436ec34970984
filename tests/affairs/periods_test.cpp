// A stored period never ends before it starts: the contract, insurance,
// training and certificate windows refuse such a save naming both dates,
// leave the window as it was and write nothing; a batch modify refuses when
// any of its rows would end before its own start.
#include "affairs_fixture.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordservices.h"
#include "platform/ui/scriptedprompt.h"
#include "support/tablerows.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class PeriodWindows : public AffairsWindowTest {
protected:
    void prepare() override
    {
        // The windows are built before anyone signs in, as the program builds them.
        registerWindows();
        signInOn(QDate(2024, 3, 15));
        insertWorkers();
    }
};
KORVAN_ENGINES(PeriodWindows);

TEST_P(PeriodWindows, AnEndBeforeTheStartIsRefusedNamingBothAndNothingIsWritten)
{
    struct Case {
        const char *window;
        const char *table;
        // The row as stored: its columns and values, the period among them.
        const char *columns;
        const char *values;
        const char *box;   // the box the operator types into
        const char *typed; // a date that puts the end before the start
        const char *endBox;
        const char *message;
        const char *period; // [start]|[end] as stored, unchanged by the refusal
        const char *startColumn;
        const char *endColumn;
    };
    const Case cases[] = {
        {"TfrmHeTong", "合同管理", "[合同编号],[合同类型],[有无期限],[是否转正],[合同状态],[生效时间],[到期时间]",
         "'HT1','劳动合同','无期限','是','生效','2024-01-01','2025-01-01'", "到期时间", "2023-12-31", "到期时间",
         "【到期时间】不能早于【生效时间】！", "2024-01-01|2025-01-01", "生效时间", "到期时间"},
        {"TfrmHeTong", "合同管理", "[合同编号],[合同类型],[有无期限],[是否转正],[合同状态],[试用生效时间],[试用到期时间]",
         "'HT2','劳动合同','无期限','否','试用','2024-01-01','2024-03-31'", "试用生效时间", "2024-04-01", "试用到期时间",
         "【试用到期时间】不能早于【试用生效时间】！", "2024-01-01|2024-03-31", "试用生效时间", "试用到期时间"},
        {"TfrmBaoXian", "保险管理",
         "[保险类型],[保险周期],[保险金额],[个人支付金额],[单位支付金额],[保险状态],[生效时间],[失效时间]",
         "'养老保险',12,5000,500,1000,'投保中','2024-01-01','2024-12-31'", "DBDateTimeEditEh3", "2023-12-31",
         "DBDateTimeEditEh3", "【失效时间】不能早于【生效时间】！", "2024-01-01|2024-12-31", "生效时间", "失效时间"},
        {"TfrmPeiXun", "培训管理", "[培训课程],[起始时间],[结束时间]", "'技能','2024-04-01','2024-04-03'",
         "DBDateTimeEditEh1", "2024-04-04", "DBDateTimeEditEh2", "【结束时间】不能早于【起始时间】！",
         "2024-04-01|2024-04-03", "起始时间", "结束时间"},
        {"TfrmZhengZhao", "证照管理", "[证照类型],[有无期限],[生效日期],[到期日期]", "'上岗证','有期限','2024-01-01','2026-01-01'",
         "DBDateTimeEditEh3", "2023-06-30", "DBDateTimeEditEh3", "【到期日期】不能早于【生效日期】！",
         "2024-01-01|2026-01-01", "生效日期", "到期日期"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const QString table = QString::fromUtf8(c.table);
        db().exec(u"delete from [%1]"_s.arg(table));
        db().exec(u"insert into [%1] ([员工编号],[员工姓名],[所属部门],%2) values ('1001','张三','总公司\\生产部',%3)"_s
                      .arg(table, QString::fromUtf8(c.columns), QString::fromUtf8(c.values)));
        RecordListForm *list = manageList(c.window, table);
        script.clear();
        bool refused = false;
        whenShown(list->editForm(), [&] {
            RecordEditForm &e = *list->editForm();
            auto *typedBox = child<QLineEdit>(&e, c.box);
            typeInto(typedBox, QString::fromUtf8(c.typed));
            script.answer(Prompt::Answer::Yes);
            e.findChild<QPushButton *>(u"BitBtn1"_s)->click();
            EXPECT_EQ(script.last().text, QString::fromUtf8(c.message));
            EXPECT_TRUE(e.isVisible()) << "the window stays open";
            EXPECT_EQ(typedBox->text(), QString::fromUtf8(c.typed)) << "what was typed stays";
            EXPECT_EQ(e.focusWidget(), child<QLineEdit>(&e, c.endBox));
            refused = true;
            static_cast<QDialog &>(e).reject();
        });
        list->editRecord();
        ASSERT_TRUE(refused);
        EXPECT_EQ(tableRows(db(), table, {QString::fromUtf8(c.startColumn), QString::fromUtf8(c.endColumn)}),
                  QStringList{QString::fromUtf8(c.period)})
            << "nothing is written";
    }
}

TEST_P(PeriodWindows, ABatchModifyIsRefusedWhenAnyRowWouldEndBeforeItsOwnStart)
{
    // Two trainings of one course starting apart: an end between the starts
    // suits the first and not the second.
    db().exec(u"insert into [培训管理] ([员工编号],[员工姓名],[所属部门],[培训课程],[起始时间],[结束时间]) values "
                "('1001','张三','总公司\\生产部','技能','2024-04-01','2024-04-03'),"
                "('1002','李四','总公司\\生产部','技能','2024-05-01','2024-05-03')"_s);
    RecordListForm *list = manageList("TfrmPeiXun", u"培训管理"_s);
    RecordServices::current().pickDate = [](const QVariant &) -> std::optional<QString> { return u"2024-04-15"_s; };
    bool refused = false;
    whenShown(list->editForm(), [&] {
        RecordEditForm &e = *list->editForm();
        QTest::mouseClick(child<QLineEdit>(&e, "DBDateTimeEditEh2"), Qt::LeftButton);
        script.answer(Prompt::Answer::Yes);
        e.findChild<QPushButton *>(u"BitBtn1"_s)->click();
        EXPECT_EQ(script.last().text, u"【结束时间】不能早于【起始时间】！"_s);
        refused = true;
        static_cast<QDialog &>(e).reject();
    });
    list->batchEdit();
    ASSERT_TRUE(refused);
    EXPECT_EQ(tableRows(db(), u"培训管理"_s, {u"员工编号"_s, u"结束时间"_s}, u"order by [员工编号]"_s),
              (QStringList{u"1001|2024-04-03"_s, u"1002|2024-05-03"_s}))
        << "no row is written, not even the first";
}

} // namespace
