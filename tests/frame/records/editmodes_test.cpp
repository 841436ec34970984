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

using namespace Qt::StringLiterals;

namespace {

// Runs one edit window in two modes over a module that moves employees from [人事档案] to [员工离职].
// Adding shows unbound boxes whose texts reach the module's save through the edit state, and the
// save moves every picked employee; editing shows bound boxes and posts the current row. The
// fixture supplies two picked employees and stands in for the employee and date dialogs. Tests
// queue their steps on a timer before clicking the toolbar, because the click returns only when
// the edit window closes. Tick boxes keep their state between showings, so window names must
// differ from test to test.
const QString kEndContracts = u"CheckBox1"_s;
const QString kEndInsurance = u"CheckBox2"_s;

// Opens the edit window over the picked employees without appending a row.
void addLeavers(RecordListForm &list)
{
    list.addForPicked();
}

// The two ticks are independent, and each one updates all rows under the employee's number. An
// employee without such a row is no failure: the update simply touches nothing. Both branches of
// the save call this.
void endContracts(Db &db, const EditSave &save, const QString &number)
{
    if (save.state.isTicked(kEndContracts))
        db.exec(u"update [合同管理] set [合同状态]='解除' where [员工编号]=?"_s, {number});
    if (save.state.isTicked(kEndInsurance))
        db.exec(u"update [保险管理] set [保险状态]='退保中' where [员工编号]=?"_s, {number});
}

// The window name becomes part of the form name under which ticks are kept, so two modules given
// the same name would share them.
RecordModule leaverModule(const QString &windowName)
{
    RecordModule m;
    m.table = u"员工离职"_s;
    m.recordName = u"离职记录"_s;
    m.keyOrder = u" order by [编号]"_s;
    m.listOrder = u" order by [编号]"_s;
    m.columns = {moduleColumn(u"编号"_s, 70), moduleColumn(u"姓名"_s, 70),
                 moduleColumn(u"离职类型"_s, 80), moduleColumn(u"离职时间"_s, 80),
                 moduleColumn(u"备注"_s, 200)};
    m.addEditCaption = u"添加员工离职"_s;
    m.editCaption = u"修改离职信息"_s;
    // The first button runs the function given with it, while the edit button needs none. The
    // tests find both by the names set here.
    m.toolbar = {{ToolButton::Action::Module, u"addLeavers"_s, u"添加离职"_s, {}, addLeavers},
                 {ToolButton::Action::Edit, u"editLeaver"_s, u"修改离职"_s, {}}};
    using K = EditField::Kind;
    using W = EditField::ShownWhen;
    // An unbound box has no column behind it, so its field name is just a key: the save asks for
    // its text with the same string, such as ComboBox1.
    auto field = [](const QString &f, K kind, const QString &name, W when, bool unbound) {
        EditField e = editField(f, f + u"："_s, kind, name);
        e.shownWhen = when;
        e.unbound = unbound;
        return e;
    };
    // The kind has two boxes with the same dictionary and the same message, one for each mode.
    // Only the visible one is checked, so the hidden one may stay empty.
    EditField kind = field(u"离职类型"_s, K::Combo, u"DBComboBox1"_s, W::Editing, false);
    kind.dictionary = u"离职类型"_s;
    kind.requiredMessage = u"离职类型必须填写！"_s;
    EditField newKind = field(u"ComboBox1"_s, K::Combo, u"ComboBox1"_s, W::Adding, true);
    newKind.dictionary = u"离职类型"_s;
    newKind.requiredMessage = u"离职类型必须填写！"_s;
    m.edit.formName = u"TfrmAddLizhi"_s + windowName;
    m.edit.identityBoxes = false;
    // The number is bound, read-only and the one field shown in both modes.
    m.edit.fields = {readOnlyField(field(u"编号"_s, K::Text, u"DBEdit1"_s, W::Always, false)),
                     kind,
                     field(u"离职时间"_s, K::Date, u"DBDateTimeEditEh1"_s, W::Editing, false),
                     field(u"备注"_s, K::Memo, u"DBMemo1"_s, W::Editing, false),
                     newKind,
                     field(u"DateTimePicker1"_s, K::Date, u"DateTimePicker1"_s, W::Adding, true),
                     field(u"Memo1"_s, K::Memo, u"Memo1"_s, W::Adding, true)};
    m.edit.ticks = {{u"同时解除合同信息"_s, kEndContracts, true},
                    {u"同时解除保险信息"_s, kEndInsurance, true}};
    m.edit.question = u"是否确定进行员工离职操作？"_s;
    m.edit.questionCaption = u"确认"_s;
    // The question belongs to adding alone; a save while editing goes straight through.
    m.edit.questionWhen = W::Adding;
    m.edit.questionInformationIcon = true;
    m.edit.successMessage = u"操作成功！"_s;
    m.edit.save = [](Db &db, const EditSave &save) {
        // While editing, the ticks apply to the one employee in the current row, whose number is
        // read before the row is posted.
        if (!save.adding) {
            endContracts(db, save, save.list.value(u"编号"_s).toString());
            save.list.post();
            return;
        }
        // Several statements per employee make up one move. No transaction is opened here, yet a
        // failure at the second employee must take the first one's move back as well;
        // AFailedModuleSave checks that this holds.
        for (const QString &number : save.pickedValues(u"员工编号"_s)) {
            // The name and department are copied from the archive row, so the insert has to come
            // before the delete. The kind, date and remark are the same for every picked employee.
            db.exec(u"insert into [员工离职] ([编号],[姓名],[所属部门],[离职类型],[离职时间],[备注]) "
                                   "select [编号],[姓名],[所属部门],?,?,? from [人事档案] where [编号]=?"_s,
                    {save.state.text(u"ComboBox1"_s), save.state.text(u"DateTimePicker1"_s),
                     save.state.text(u"Memo1"_s), number});
            db.exec(u"delete from [人事档案] where [编号]=?"_s, {number});
            endContracts(db, save, number);
        }
        // The rows were written by plain SQL and not through the list's record set, which would
        // otherwise go on showing the old rows.
        save.list.refresh();
    };
    return m;
}

class EditModesTest : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        // Each employee gets an archive row, a place in admin's pick list and a valid contract. No
        // insurance row is stored, so the second tick has nothing to change in these tests.
        for (const char *const *e : {kStaff[0], kStaff[1]}) {
            const QString number = QString::fromUtf8(e[0]);
            const QString name = QString::fromUtf8(e[1]);
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values (?,?,'总公司\\生产部')"_s,
                      {number, name});
            db().exec(u"insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[操作员]) "
                                     "values (?,?,'总公司\\生产部','admin')"_s,
                      {number, name});
            db().exec(u"insert into [合同管理] ([员工编号],[员工姓名],[合同状态]) values (?,?,'生效')"_s,
                      {number, name});
        }
        // Kinds already in the dictionary would add to the drop-down list; clearing them first
        // makes its count exactly the two inserted here.
        clearShippedKinds(db());
        db().exec(u"insert into [离职类型] ([离职类型]) values ('辞职')"_s);
        db().exec(u"insert into [离职类型] ([离职类型]) values ('辞退')"_s);
        windows = std::make_unique<WindowRegistry>(dm);
        // Choosing employees succeeds at once without a window, so the picks stored above are the
        // ones used.
        RecordServices::current().pickEmployees = [] { return true; };
        // The date dialog gives a fixed day, which can't be mistaken for the current date the box
        // starts with.
        RecordServices::current().pickDate = [](const QVariant &) { return std::optional<QString>(u"2024-06-01"_s); };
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
    // The edit helpers below go through this form, so a test must call this first.
    void openList()
    {
        form = std::make_unique<RecordListForm>(windows->context(), leaverModule(ownName()),
                                                u"TfrmLiZhi"_s);
        form->openList(u"select * from [员工离职] order by [编号]"_s);
    }

    RecordEditForm &edit() { return *form->editForm(); }
    // Gives null when no child has both this name and this type, and the tests use the result
    // without checking it, so a renamed box ends in a crash and not in a failed expectation.
    template <typename W> W *box(const char *name) { return edit().findChild<W *>(QString::fromUtf8(name)); }
    // Asks whether the box would show once its window does, so the answer depends on the box and
    // its parents inside the window, not on the window being on screen.
    bool visible(const char *name) { return box<QWidget>(name)->isVisibleTo(&edit()); }
    void clickSave() { edit().findChild<QPushButton *>(u"BitBtn1"_s)->click(); }
    void runAdd() { form->findChild<QToolButton *>(u"addLeavers"_s)->click(); }
    int count(const char *sql) { return db().scalar(QString::fromUtf8(sql)).toInt(); }
    // Reads a single value, which is enough because the fixture stores one contract per employee.
    QString contract(const char *number)
    {
        return db()
            .scalar(u"select [合同状态] from [合同管理] where [员工编号]=?"_s, {QString::fromUtf8(number)})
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
    // Queued before the button is clicked, as the steps can only run from the edit window's own
    // event loop. The flag set at the end shows that none of them was skipped.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(edit().windowTitle(), u"添加员工离职"_s);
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
        // Exactly one prompt: the required box is checked before the module's question is asked.
        EXPECT_EQ(script.texts(), QStringList{u"离职类型必须填写！"_s});
        EXPECT_EQ(edit().focusWidget(), box<QComboBox>("ComboBox1"));

        // The date dialog fills the unbound box, never the list's row.
        edit().pickDateFor(u"DateTimePicker1"_s);
        EXPECT_EQ(box<QLineEdit>("DateTimePicker1")->text(), u"2024-06-01"_s);
        // Typed over the day from the dialog, so the 2024-05-31 found in the table later proves
        // that the save reads the box as it stands.
        box<QLineEdit>("DateTimePicker1")->setText(u"2024-05-31"_s);
        box<QComboBox>("ComboBox1")->setEditText(u"辞职"_s);
        box<QPlainTextEdit>("Memo1")->setPlainText(u"R"_s);
        // The box starts ticked, so this click takes the tick away and leaves CheckBox1 alone in
        // the state below.
        box<QCheckBox>("CheckBox2")->click();
        const EditState state = edit().editState();
        EXPECT_EQ(state.text(u"ComboBox1"_s), u"辞职"_s);
        EXPECT_EQ(state.ticked, QStringList{kEndContracts});

        // No to the module's question: nothing written, the window as it was.
        script.clear();
        // The answer is set before the click, since the question is asked and answered within it.
        script.answer(Prompt::Answer::No);
        clickSave();
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, u"是否确定进行员工离职操作？"_s);
        EXPECT_EQ(script.last().caption, u"确认"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
        EXPECT_TRUE(edit().isVisible());
        EXPECT_EQ(count("select count(*) from [员工离职]"), 0);

        script.answer(Prompt::Answer::Yes);
        clickSave();
        EXPECT_EQ(script.last().text, u"操作成功！"_s);
        driven = true;
    });
    runAdd();
    ASSERT_TRUE(driven);
    EXPECT_FALSE(edit().isVisible());
    // Both employees have left the archive, and the rows read next show that both arrived with the
    // same kind, date and remark.
    EXPECT_EQ(count("select count(*) from [人事档案]"), 0);
    const Rows rows = db().query(u"select [编号],[姓名],[离职类型],[离职时间],[备注] from [员工离职] order by [编号]"_s);
    ASSERT_EQ(rows.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rows.value(i, u"编号"_s).toString(), QString::fromUtf8(kStaff[i][0]));
        EXPECT_EQ(rows.value(i, u"姓名"_s).toString(), QString::fromUtf8(kStaff[i][1]));
        EXPECT_EQ(rows.value(i, u"离职类型"_s).toString(), u"辞职"_s);
        EXPECT_EQ(DateText::date(rows.value(i, u"离职时间"_s).toDate()), u"2024-05-31"_s);
        EXPECT_EQ(rows.value(i, u"备注"_s).toString(), u"R"_s);
        EXPECT_EQ(contract(kStaff[i][0]), u"解除"_s);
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
        // Closing the window is what lets the second runAdd return.
        edit().cancelEdit();
    });
    runAdd();
    EXPECT_TRUE(again);
}

TEST_P(EditModesTest, EditingShowsTheBoundBoxesAndTheModuleSavePostsTheRow)
{
    db().exec(u"insert into [员工离职] ([编号],[姓名],[所属部门],[离职类型],[离职时间],[备注]) "
                             "values ('1001','张三','总公司\\生产部','辞退','2024-01-02','old')"_s);
    openList();
    // The row was stored by plain SQL before the form existed, and it has to be in the list for
    // the edit button to have something to work on.
    form->showAllRows();
    bool driven = false;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(edit().windowTitle(), u"修改离职信息"_s);
        for (const char *shown : {"DBComboBox1", "DBDateTimeEditEh1", "DBMemo1", "DBEdit1"})
            EXPECT_TRUE(visible(shown)) << shown;
        for (const char *hidden : {"ComboBox1", "DateTimePicker1", "Memo1"})
            EXPECT_FALSE(visible(hidden)) << hidden;
        EXPECT_EQ(box<QComboBox>("DBComboBox1")->currentText(), u"辞退"_s);
        EXPECT_EQ(box<QPlainTextEdit>("DBMemo1")->toPlainText(), u"old"_s);
        EXPECT_FALSE(edit().editState().adding);

        // The bound kind is the required one now.
        box<QComboBox>("DBComboBox1")->setEditText(QString());
        clickSave();
        // The unbound ComboBox1 is empty too, but it is hidden in this mode and raises no message
        // of its own.
        EXPECT_EQ(script.texts(), QStringList{u"离职类型必须填写！"_s});
        EXPECT_EQ(edit().focusWidget(), box<QComboBox>("DBComboBox1"));

        // A kept tick left unticked in this window stays so at the next showing.
        box<QCheckBox>("CheckBox1")->click();
        box<QComboBox>("DBComboBox1")->setEditText(u"辞职"_s);
        box<QPlainTextEdit>("DBMemo1")->setPlainText(u"new"_s);
        script.clear();
        clickSave();
        EXPECT_EQ(script.texts(), QStringList{u"操作成功！"_s}) << "no question while editing";
        driven = true;
    });
    form->findChild<QToolButton *>(u"editLeaver"_s)->click();
    ASSERT_TRUE(driven);
    // The save's post must end the edit; a record set still in its edit state would mean the row
    // was left pending.
    EXPECT_EQ(form->recordSet().state(), RecordSet::State::Browse);
    EXPECT_EQ(db().scalar(u"select [离职类型] from [员工离职]"_s).toString(), u"辞职"_s);
    EXPECT_EQ(db().scalar(u"select [备注] from [员工离职]"_s).toString(), u"new"_s);
    // CheckBox1 was ticked at first and would have set this to 解除, so the unchanged value shows
    // that the save read the tick as it was at the click.
    EXPECT_EQ(contract("1001"), u"生效"_s) << "同时解除合同信息 was unticked";
    EXPECT_EQ(count("select count(*) from [人事档案]"), 2) << "editing moves nobody";

    bool again = false;
    QTimer::singleShot(0, [&] {
        EXPECT_FALSE(box<QCheckBox>("CheckBox1")->isChecked());
        EXPECT_TRUE(box<QCheckBox>("CheckBox2")->isChecked());
        again = true;
        edit().cancelEdit();
    });
    // This time the window opens for adding and still finds CheckBox1 unticked: the kept state
    // belongs to the window, not to the mode.
    runAdd();
    EXPECT_TRUE(again);
}

TEST_P(EditModesTest, AFailedModuleSaveWritesNothingAndLeavesTheWindowAsItWas)
{
    openList();
    // Only the delete of 1002 is refused. By then 1001 has been fully moved and 1002 already
    // copied into [员工离职], so there is work to undo for both.
    DbRefusal refusal(db(), u"人事档案"_s, u"delete"_s, u"old.\"编号\"='1002'"_s,
                      u"refused 1002"_s);
    bool driven = false;
    QTimer::singleShot(0, [&] {
        box<QComboBox>("ComboBox1")->setEditText(u"辞职"_s);
        box<QPlainTextEdit>("Memo1")->setPlainText(u"R"_s);
        // Each save asks the question anew, so the answer is set again before the second try.
        script.answer(Prompt::Answer::Yes);
        clickSave();
        EXPECT_TRUE(script.last().text.contains(u"refused 1002"_s)) << script.last().text.toStdString();
        EXPECT_EQ(script.last().caption, u"错误"_s);
        EXPECT_TRUE(edit().isVisible());
        EXPECT_EQ(count("select count(*) from [员工离职]"), 0) << "the first employee's move is undone";
        EXPECT_EQ(count("select count(*) from [人事档案]"), 2);
        // The contract had been set to 解除 along with the first employee's move and has to come
        // back too.
        EXPECT_EQ(contract("1001"), u"生效"_s);
        EXPECT_EQ(form->recordSet().recordCount(), 0);
        EXPECT_EQ(box<QComboBox>("ComboBox1")->currentText(), u"辞职"_s);
        EXPECT_EQ(box<QPlainTextEdit>("Memo1")->toPlainText(), u"R"_s);
        EXPECT_TRUE(box<QCheckBox>("CheckBox1")->isChecked());
        // The picks must still be there, because the second try saves from this same window
        // without choosing anybody again.
        EXPECT_EQ(edit().picked().recordCount(), 2);
        // With the refusal gone the same entries go through, which shows that the failed try left
        // nothing behind to collide with.
        refusal.lift();
        script.answer(Prompt::Answer::Yes);
        clickSave();
        EXPECT_EQ(script.last().text, u"操作成功！"_s);
        driven = true;
    });
    runAdd();
    EXPECT_TRUE(driven);
    EXPECT_EQ(count("select count(*) from [员工离职]"), 2);
    EXPECT_EQ(count("select count(*) from [人事档案]"), 0);
}

// Compares two tick boxes in one window: one told to keep its state and start ticked, the other
// left at the standard behaviour.
TEST_P(EditModesTest, AKeptTickBoxFieldStartsTickedAndKeepsItsStateBetweenShowings)
{
    RecordModule module = tickedTransferModule({});
    module.edit.formName = u"TfrmKeptTicks"_s + ownName();
    // 新基本工资 keeps its tick; 新部门 is the standard field, unticked at every showing.
    for (EditField &f : module.edit.fields) {
        if (f.field == u"新基本工资"_s) {
            f.keepTick = true;
            f.tickedAtStart = true;
        }
    }
    RecordListForm list(windows->context(), module, u"TfrmDiaoDong"_s);
    list.openList(u"select * from [员工调动]"_s);
    RecordEditForm &window = *list.editForm();
    // The widgets are looked up once and used in both showings, which works because the form
    // reuses a single edit window.
    QWidget *pay = window.fieldWidget(u"新基本工资"_s);
    QCheckBox *payTick = window.tickBox(u"新基本工资"_s);
    QCheckBox *depTick = window.tickBox(u"新部门"_s);
    ASSERT_TRUE(pay && payTick && depTick);
    int shown = 0;
    auto firstShowing = [&] {
        EXPECT_TRUE(payTick->isChecked());
        EXPECT_TRUE(pay->isEnabled());
        EXPECT_FALSE(depTick->isChecked());
        // Both boxes are turned round before leaving: 新基本工资 loses its tick and 新部门 gains one. At
        // the next showing both are unticked, the first because its state was kept and the second
        // because it was reset.
        payTick->click();
        depTick->click();
        // The entry box follows its tick at once, and the second showing expects it disabled from
        // the start.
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
    // Each showing adds one, so 2 means that neither set of steps was skipped.
    EXPECT_EQ(shown, 2);
}

} // namespace
