// The edit window's boxes per mode, unbound boxes, kept tick boxes and the
// module's own save, driven as an operator drives them over a small
// resignation-like module: adding moves the picked employees into
// [员工离职] with the unbound kind, date and remark; editing posts the row.
#include "support/shippedkinds.h"
#include "modules.h"

#include "refusal.h"

#include "frame/frame_fixture.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/scriptedprompt.h"
#include "support/scopedrecordservices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kEndContracts = QStringLiteral("CheckBox1");
const QString kEndInsurance = QStringLiteral("CheckBox2");

// Opens the edit window over the picked employees without appending a row.
void addLeavers(RecordListForm &list)
{
    list.addForPicked();
}

void endContracts(Db &db, const EditSave &save, const QString &number)
{
    if (save.state.isTicked(kEndContracts))
        db.exec(QStringLiteral("update [合同管理] set [合同状态]='解除' where [员工编号]=?"), {number});
    if (save.state.isTicked(kEndInsurance))
        db.exec(QStringLiteral("update [保险管理] set [保险状态]='退保中' where [员工编号]=?"), {number});
}

RecordModule leaverModule(const QString &windowName)
{
    RecordModule m;
    m.table = QStringLiteral("员工离职");
    m.recordName = QStringLiteral("离职记录");
    m.keyOrder = QStringLiteral(" order by [编号]");
    m.listOrder = QStringLiteral(" order by [编号]");
    m.columns = {moduleColumn(QStringLiteral("编号"), 70), moduleColumn(QStringLiteral("姓名"), 70),
                 moduleColumn(QStringLiteral("离职类型"), 80), moduleColumn(QStringLiteral("离职时间"), 80),
                 moduleColumn(QStringLiteral("备注"), 200)};
    m.addEditCaption = QStringLiteral("添加员工离职");
    m.editCaption = QStringLiteral("修改离职信息");
    m.toolbar = {{ToolButton::Action::Module, QStringLiteral("addLeavers"), QStringLiteral("添加离职"), {}, addLeavers},
                 {ToolButton::Action::Edit, QStringLiteral("editLeaver"), QStringLiteral("修改离职"), {}}};
    using K = EditField::Kind;
    using W = EditField::ShownWhen;
    auto field = [](const QString &f, K kind, const QString &name, W when, bool unbound) {
        EditField e = editField(f, f + QStringLiteral("："), kind, name);
        e.shownWhen = when;
        e.unbound = unbound;
        return e;
    };
    EditField kind = field(QStringLiteral("离职类型"), K::Combo, QStringLiteral("DBComboBox1"), W::Editing, false);
    kind.dictionary = QStringLiteral("离职类型");
    kind.requiredMessage = QStringLiteral("离职类型必须填写！");
    EditField newKind = field(QStringLiteral("ComboBox1"), K::Combo, QStringLiteral("ComboBox1"), W::Adding, true);
    newKind.dictionary = QStringLiteral("离职类型");
    newKind.requiredMessage = QStringLiteral("离职类型必须填写！");
    m.edit.formName = QStringLiteral("TfrmAddLizhi") + windowName;
    m.edit.identityBoxes = false;
    m.edit.fields = {readOnlyField(field(QStringLiteral("编号"), K::Text, QStringLiteral("DBEdit1"), W::Always, false)),
                     kind,
                     field(QStringLiteral("离职时间"), K::Date, QStringLiteral("DBDateTimeEditEh1"), W::Editing, false),
                     field(QStringLiteral("备注"), K::Memo, QStringLiteral("DBMemo1"), W::Editing, false),
                     newKind,
                     field(QStringLiteral("DateTimePicker1"), K::Date, QStringLiteral("DateTimePicker1"), W::Adding, true),
                     field(QStringLiteral("Memo1"), K::Memo, QStringLiteral("Memo1"), W::Adding, true)};
    m.edit.ticks = {{QStringLiteral("同时解除合同信息"), kEndContracts, true},
                    {QStringLiteral("同时解除保险信息"), kEndInsurance, true}};
    m.edit.question = QStringLiteral("是否确定进行员工离职操作？");
    m.edit.questionCaption = QStringLiteral("确认");
    m.edit.questionWhen = W::Adding;
    m.edit.questionInformationIcon = true;
    m.edit.successMessage = QStringLiteral("操作成功！");
    m.edit.save = [](Db &db, const EditSave &save) {
        if (!save.adding) {
            endContracts(db, save, save.list.value(QStringLiteral("编号")).toString());
            save.list.post();
            return;
        }
        for (const QString &number : save.pickedValues(QStringLiteral("员工编号"))) {
            db.exec(QStringLiteral("insert into [员工离职] ([编号],[姓名],[所属部门],[离职类型],[离职时间],[备注]) "
                                   "select [编号],[姓名],[所属部门],?,?,? from [人事档案] where [编号]=?"),
                    {save.state.text(QStringLiteral("ComboBox1")), save.state.text(QStringLiteral("DateTimePicker1")),
                     save.state.text(QStringLiteral("Memo1")), number});
            db.exec(QStringLiteral("delete from [人事档案] where [编号]=?"), {number});
            endContracts(db, save, number);
        }
        save.list.refresh();
    };
    return m;
}

class EditModesTest : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        for (const char *const *e : {kStaff[0], kStaff[1]}) {
            const QString number = QString::fromUtf8(e[0]);
            const QString name = QString::fromUtf8(e[1]);
            db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[所属部门]) values (?,?,'总公司\\生产部')"),
                      {number, name});
            db().exec(QStringLiteral("insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[操作员]) "
                                     "values (?,?,'总公司\\生产部','admin')"),
                      {number, name});
            db().exec(QStringLiteral("insert into [合同管理] ([员工编号],[员工姓名],[合同状态]) values (?,?,'生效')"),
                      {number, name});
        }
        clearShippedKinds(db());
        db().exec(QStringLiteral("insert into [离职类型] ([离职类型]) values ('辞职')"));
        db().exec(QStringLiteral("insert into [离职类型] ([离职类型]) values ('辞退')"));
        windows = std::make_unique<WindowRegistry>(dm);
        RecordServices::current().pickEmployees = [] { return true; };
        RecordServices::current().pickDate = [](const QVariant &) { return std::optional<QString>(QStringLiteral("2024-06-01")); };
    }
    void TearDown() override
    {
        form.reset();
        windows.reset();
        DataModuleTest::TearDown();
    }
    // The window name of this test on this engine: kept ticks live as long
    // as the program, so each test starts them under a name of its own.
    static QString ownName()
    {
        return QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void openList()
    {
        form = std::make_unique<RecordListForm>(windows->context(), leaverModule(ownName()),
                                                QStringLiteral("TfrmLiZhi"));
        form->openList(QStringLiteral("select * from [员工离职] order by [编号]"));
    }

    RecordEditForm &edit() { return *form->editForm(); }
    template <typename W> W *box(const char *name) { return edit().findChild<W *>(QString::fromUtf8(name)); }
    bool visible(const char *name) { return box<QWidget>(name)->isVisibleTo(&edit()); }
    void clickSave() { edit().findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click(); }
    void runAdd() { form->findChild<QToolButton *>(QStringLiteral("addLeavers"))->click(); }
    int count(const char *sql) { return db().scalar(QString::fromUtf8(sql)).toInt(); }
    QString contract(const char *number)
    {
        return db()
            .scalar(QStringLiteral("select [合同状态] from [合同管理] where [员工编号]=?"), {QString::fromUtf8(number)})
            .toString();
    }

    static constexpr const char *kStaff[2][2] = {{"1001", "张三"}, {"1002", "李四"}};
    std::unique_ptr<WindowRegistry> windows;
    std::unique_ptr<RecordListForm> form;
    ScopedRecordServices services;
    ScriptedPrompt script;
};
KORVAN_ENGINES(EditModesTest);

TEST_P(EditModesTest, AddingShowsTheUnboundBoxesAndTheModuleSaveMovesEveryPickedEmployee)
{
    openList();
    bool driven = false;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(edit().windowTitle(), QStringLiteral("添加员工离职"));
        for (const char *shown : {"ComboBox1", "DateTimePicker1", "Memo1", "DBEdit1"})
            EXPECT_TRUE(visible(shown)) << shown;
        for (const char *hidden : {"DBComboBox1", "DBDateTimeEditEh1", "DBMemo1"})
            EXPECT_FALSE(visible(hidden)) << hidden;
        EXPECT_EQ(box<QComboBox>("ComboBox1")->currentText(), QString());
        EXPECT_EQ(box<QComboBox>("ComboBox1")->count(), 2);
        EXPECT_EQ(box<QLineEdit>("DateTimePicker1")->text(), DateText::date(Clock::today()));
        EXPECT_TRUE(box<QCheckBox>("CheckBox1")->isChecked());
        EXPECT_TRUE(box<QCheckBox>("CheckBox2")->isChecked());
        EXPECT_TRUE(edit().editState().adding);

        // The unbound kind is required while it shows; the bound one is hidden and not checked.
        clickSave();
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("离职类型必须填写！")});
        EXPECT_EQ(edit().focusWidget(), box<QComboBox>("ComboBox1"));

        // The date dialog fills the unbound box, never the list's row.
        edit().pickDateFor(QStringLiteral("DateTimePicker1"));
        EXPECT_EQ(box<QLineEdit>("DateTimePicker1")->text(), QStringLiteral("2024-06-01"));
        box<QLineEdit>("DateTimePicker1")->setText(QStringLiteral("2024-05-31"));
        box<QComboBox>("ComboBox1")->setEditText(QStringLiteral("辞职"));
        box<QPlainTextEdit>("Memo1")->setPlainText(QStringLiteral("R"));
        box<QCheckBox>("CheckBox2")->click();
        const EditState state = edit().editState();
        EXPECT_EQ(state.text(QStringLiteral("ComboBox1")), QStringLiteral("辞职"));
        EXPECT_EQ(state.ticked, QStringList{kEndContracts});

        // No to the module's question: nothing written, the window as it was.
        script.clear();
        script.answer(Prompt::Answer::No);
        clickSave();
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, QStringLiteral("是否确定进行员工离职操作？"));
        EXPECT_EQ(script.last().caption, QStringLiteral("确认"));
        EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
        EXPECT_TRUE(edit().isVisible());
        EXPECT_EQ(count("select count(*) from [员工离职]"), 0);

        script.answer(Prompt::Answer::Yes);
        clickSave();
        EXPECT_EQ(script.last().text, QStringLiteral("操作成功！"));
        driven = true;
    });
    runAdd();
    ASSERT_TRUE(driven);
    EXPECT_FALSE(edit().isVisible());
    EXPECT_EQ(count("select count(*) from [人事档案]"), 0);
    const Rows rows = db().query(QStringLiteral("select [编号],[姓名],[离职类型],[离职时间],[备注] from [员工离职] order by [编号]"));
    ASSERT_EQ(rows.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rows.value(i, QStringLiteral("编号")).toString(), QString::fromUtf8(kStaff[i][0]));
        EXPECT_EQ(rows.value(i, QStringLiteral("姓名")).toString(), QString::fromUtf8(kStaff[i][1]));
        EXPECT_EQ(rows.value(i, QStringLiteral("离职类型")).toString(), QStringLiteral("辞职"));
        EXPECT_EQ(DateText::date(rows.value(i, QStringLiteral("离职时间")).toDate()), QStringLiteral("2024-05-31"));
        EXPECT_EQ(rows.value(i, QStringLiteral("备注")).toString(), QStringLiteral("R"));
        EXPECT_EQ(contract(kStaff[i][0]), QStringLiteral("解除"));
    }
    EXPECT_EQ(form->recordSet().recordCount(), 2) << "the module's save refreshed the list";

    // At the next showing the unbound boxes start again; the kept ticks stay as left.
    bool again = false;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(box<QComboBox>("ComboBox1")->currentText(), QString());
        EXPECT_EQ(box<QPlainTextEdit>("Memo1")->toPlainText(), QString());
        EXPECT_EQ(box<QLineEdit>("DateTimePicker1")->text(), DateText::date(Clock::today()));
        EXPECT_TRUE(box<QCheckBox>("CheckBox1")->isChecked());
        EXPECT_FALSE(box<QCheckBox>("CheckBox2")->isChecked());
        again = true;
        edit().cancelEdit();
    });
    runAdd();
    EXPECT_TRUE(again);
}

TEST_P(EditModesTest, EditingShowsTheBoundBoxesAndTheModuleSavePostsTheRow)
{
    db().exec(QStringLiteral("insert into [员工离职] ([编号],[姓名],[所属部门],[离职类型],[离职时间],[备注]) "
                             "values ('1001','张三','总公司\\生产部','辞退','2024-01-02','old')"));
    openList();
    form->showAllRows();
    bool driven = false;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(edit().windowTitle(), QStringLiteral("修改离职信息"));
        for (const char *shown : {"DBComboBox1", "DBDateTimeEditEh1", "DBMemo1", "DBEdit1"})
            EXPECT_TRUE(visible(shown)) << shown;
        for (const char *hidden : {"ComboBox1", "DateTimePicker1", "Memo1"})
            EXPECT_FALSE(visible(hidden)) << hidden;
        EXPECT_EQ(box<QComboBox>("DBComboBox1")->currentText(), QStringLiteral("辞退"));
        EXPECT_EQ(box<QPlainTextEdit>("DBMemo1")->toPlainText(), QStringLiteral("old"));
        EXPECT_FALSE(edit().editState().adding);

        // The bound kind is the required one now.
        box<QComboBox>("DBComboBox1")->setEditText(QString());
        clickSave();
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("离职类型必须填写！")});
        EXPECT_EQ(edit().focusWidget(), box<QComboBox>("DBComboBox1"));

        // A kept tick left unticked in this window stays so at the next showing.
        box<QCheckBox>("CheckBox1")->click();
        box<QComboBox>("DBComboBox1")->setEditText(QStringLiteral("辞职"));
        box<QPlainTextEdit>("DBMemo1")->setPlainText(QStringLiteral("new"));
        script.clear();
        clickSave();
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("操作成功！")}) << "no question while editing";
        driven = true;
    });
    form->findChild<QToolButton *>(QStringLiteral("editLeaver"))->click();
    ASSERT_TRUE(driven);
    EXPECT_EQ(form->recordSet().state(), RecordSet::State::Browse);
    EXPECT_EQ(db().scalar(QStringLiteral("select [离职类型] from [员工离职]")).toString(), QStringLiteral("辞职"));
    EXPECT_EQ(db().scalar(QStringLiteral("select [备注] from [员工离职]")).toString(), QStringLiteral("new"));
    EXPECT_EQ(contract("1001"), QStringLiteral("生效")) << "同时解除合同信息 was unticked";
    EXPECT_EQ(count("select count(*) from [人事档案]"), 2) << "editing moves nobody";

    bool again = false;
    QTimer::singleShot(0, [&] {
        EXPECT_FALSE(box<QCheckBox>("CheckBox1")->isChecked());
        EXPECT_TRUE(box<QCheckBox>("CheckBox2")->isChecked());
        again = true;
        edit().cancelEdit();
    });
    runAdd();
    EXPECT_TRUE(again);
}

TEST_P(EditModesTest, AFailedModuleSaveWritesNothingAndLeavesTheWindowAsItWas)
{
    openList();
    DbRefusal refusal(db(), QStringLiteral("人事档案"), QStringLiteral("delete"), QStringLiteral("old.\"编号\"='1002'"),
                      QStringLiteral("refused 1002"));
    bool driven = false;
    QTimer::singleShot(0, [&] {
        box<QComboBox>("ComboBox1")->setEditText(QStringLiteral("辞职"));
        box<QPlainTextEdit>("Memo1")->setPlainText(QStringLiteral("R"));
        script.answer(Prompt::Answer::Yes);
        clickSave();
        EXPECT_TRUE(script.last().text.contains(QStringLiteral("refused 1002"))) << script.last().text.toStdString();
        EXPECT_EQ(script.last().caption, QStringLiteral("错误"));
        EXPECT_TRUE(edit().isVisible());
        EXPECT_EQ(count("select count(*) from [员工离职]"), 0) << "the first employee's move is undone";
        EXPECT_EQ(count("select count(*) from [人事档案]"), 2);
        EXPECT_EQ(contract("1001"), QStringLiteral("生效"));
        EXPECT_EQ(form->recordSet().recordCount(), 0);
        EXPECT_EQ(box<QComboBox>("ComboBox1")->currentText(), QStringLiteral("辞职"));
        EXPECT_EQ(box<QPlainTextEdit>("Memo1")->toPlainText(), QStringLiteral("R"));
        EXPECT_TRUE(box<QCheckBox>("CheckBox1")->isChecked());
        EXPECT_EQ(edit().picked().recordCount(), 2);
        refusal.lift();
        script.answer(Prompt::Answer::Yes);
        clickSave();
        EXPECT_EQ(script.last().text, QStringLiteral("操作成功！"));
        driven = true;
    });
    runAdd();
    EXPECT_TRUE(driven);
    EXPECT_EQ(count("select count(*) from [员工离职]"), 2);
    EXPECT_EQ(count("select count(*) from [人事档案]"), 0);
}

TEST_P(EditModesTest, AKeptTickBoxFieldStartsTickedAndKeepsItsStateBetweenShowings)
{
    RecordModule module = tickedTransferModule({});
    module.edit.formName = QStringLiteral("TfrmKeptTicks") + ownName();
    // 新基本工资 keeps its tick; 新部门 is the standard field, unticked at every showing.
    for (EditField &f : module.edit.fields) {
        if (f.field == QStringLiteral("新基本工资")) {
            f.keepTick = true;
            f.tickedAtStart = true;
        }
    }
    RecordListForm list(windows->context(), module, QStringLiteral("TfrmDiaoDong"));
    list.openList(QStringLiteral("select * from [员工调动]"));
    RecordEditForm &window = *list.editForm();
    QWidget *pay = window.fieldWidget(QStringLiteral("新基本工资"));
    QCheckBox *payTick = window.tickBox(QStringLiteral("新基本工资"));
    QCheckBox *depTick = window.tickBox(QStringLiteral("新部门"));
    ASSERT_TRUE(pay && payTick && depTick);
    int shown = 0;
    auto firstShowing = [&] {
        EXPECT_TRUE(payTick->isChecked());
        EXPECT_TRUE(pay->isEnabled());
        EXPECT_FALSE(depTick->isChecked());
        payTick->click();
        depTick->click();
        EXPECT_FALSE(pay->isEnabled());
        ++shown;
        window.cancelEdit();
    };
    QTimer::singleShot(0, firstShowing);
    list.addRecord();
    QTimer::singleShot(0, [&] {
        EXPECT_FALSE(payTick->isChecked()) << "kept as the operator left it";
        EXPECT_FALSE(pay->isEnabled());
        EXPECT_FALSE(depTick->isChecked()) << "the standard box starts unticked again";
        ++shown;
        window.cancelEdit();
    });
    list.addRecord();
    EXPECT_EQ(shown, 2);
}

} // namespace
