// The users-and-rights form TfrmManager driven through its widgets on both
// engines: adding, modifying and deleting operators, the right boxes and what
// a new login makes of them, the department scope and the refused saves.
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/records/refusal.h"

#include "admin/manager.h"
#include "admin/operators.h"
#include "frame/cipher.h"
#include "frame/dialogs/departDlg.h"
#include "frame/dmtrees.h"
#include "frame/login.h"
#include "frame/rightcolumns.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Serves as user name and password alike: prepare() logs in with it twice, and the tests count on
// this operator being the one row present at the start.
const QString kAdmin = u"admin"_s;
const QString kRoot = u"总公司"_s;
// The scope is stored as a full path, root and department joined by a backslash.
const QString kProduction = u"总公司\\生产部"_s;

// Fixture for the form tests. prepare() builds the window registry on the data module, logs in and
// takes the form from the registry; the helpers then drive widgets by object name and read results
// straight from the table, so a pending row in the form is never mistaken for a saved one.
class OperatorManager : public DataModuleTest {
protected:
    void prepare() override
    {
        // Gives the tree a node below the root, so the department picker has something other than
        // 总公司 to choose.
        insertDepartment(db(), rootDepartmentId(db()), u"生产部"_s, 1);
        windows = std::make_unique<WindowRegistry>(dm);
        // The picker is registered beside the manager because SpeedButton6 opens it, and the
        // department test fetches it from this same registry.
        windows->add(u"TfrmDepart"_s, [](ShellContext &ctx) { return new TfrmDepart(ctx.dm); });
        registerOperatorManager(*windows);
        // A failed ASSERT leaves only prepare(), with dialog still null.
        ASSERT_EQ(logIn(dm, kAdmin, kAdmin), LoginVerdict::Ok);
        dialog = windows->as<TfrmManager>(u"TfrmManager"_s);
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override
    {
        // The registry and its forms were built on dm, so they go before the base class takes the
        // database down.
        windows.reset();
        DbTest::TearDown();
    }

    QLineEdit *edit(const char *name) const { return child<QLineEdit>(dialog, name); }
    QCheckBox *box(const char *name) const { return child<QCheckBox>(dialog, name); }
    // The inner view, not the DataGrid around it, is what takes the keyboard focus, so focus
    // checks compare against this pointer.
    QTableView *users() const { return child<DataGrid>(dialog, "DBGridEh1")->view(); }
    void type(const char *name, const QString &text) const
    {
        // Clearing first makes the typed text the whole content. typeText() goes through the box's
        // input rules, such as the password length limit, which setText() passes by.
        edit(name)->clear();
        typeText(edit(name), text);
    }
    // 添加 with a user name and a password typed, the scope left to the caller.
    void startAdding(const QString &name, const QString &password) const
    {
        click(dialog, "SpeedButton1");
        type("DBEdit1", name);
        type("DBEdit2", password);
    }
    // 添加, the name and password typed, 最高权限, `tick` boxes ticked, 保存.
    void addOperator(const QString &name, const QString &password, const QStringList &tick = {}) const
    {
        startAdding(name, password);
        // Gives the row the root scope; without it the save would stop at 部门权限必须选择！.
        click(dialog, "SpeedButton7");
        // The byte array made by toLatin1() lives until the end of the whole expression, so the
        // pointer is still valid while box() looks the name up.
        for (const QString &b : tick)
            box(b.toLatin1().constData())->click();
        click(dialog, "SpeedButton13");
    }
    int operatorCount() { return db().scalar(u"select count(*) from [管理员]"_s).toInt(); }
    Rows operatorRow(const QString &name)
    {
        return db().query(u"select * from [管理员] where [用户名]=?"_s, {name});
    }
    // The right columns of the operator that hold True.
    QStringList trueColumns(const QString &name)
    {
        // Also checks that the row exists once and holds no NULL right. These are EXPECTs because
        // a fatal ASSERT cannot be used in a function that returns a value. The result follows the
        // order of rightColumns(), which matters since QStringList comparison is order-sensitive.
        const Rows rows = operatorRow(name);
        EXPECT_EQ(rows.size(), 1) << name.toStdString();
        QStringList out;
        for (const RightColumn &c : rightColumns()) {
            const QVariant v = rows.value(0, c.name());
            EXPECT_FALSE(v.isNull()) << c.column;
            if (rightValue(v))
                out.append(c.name());
        }
        return out;
    }
    // The right flags of dm.op that are set, by column name.
    QStringList setFlags() const
    {
        QStringList out;
        for (const RightColumn &c : rightColumns()) {
            // c.flag is a pointer to a member of dm.op. Columns without one are skipped, so they
            // can never show up in this list.
            if (c.flag && dm.op.*(c.flag))
                out.append(c.name());
        }
        return out;
    }
    void expectMessage(const QString &text, Prompt::Icon icon = Prompt::Icon::Exclamation) const
    {
        // Guards last() against an empty list. The ASSERT ends this helper only; the calling test
        // runs on.
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(script.last().kind, ScriptedPrompt::Kind::Message);
        EXPECT_EQ(script.last().text, text);
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, icon);
    }
    void selectUser(const QString &name) const
    {
        // Moves the form's record set, and modify and delete then act on that current row.
        ASSERT_TRUE(dialog->recordSet().locate(u"用户名"_s, name));
    }

    TempProgramFolder folder;
    // Records each message box and supplies the queued answers, so no test waits for a user.
    ScriptedPrompt script;
    std::unique_ptr<WindowRegistry> windows;
    // Handed out by the registry and never deleted here.
    TfrmManager *dialog = nullptr;
};

// Browsing state: the edits are read-only and the right group is disabled, which disables the
// boxes inside it as well.
TEST_P(OperatorManager, ShowsTheUsersAndTheRightBoxesAtTheirPlacesWhileBrowsing)
{
    showActive(dialog);
    EXPECT_EQ(dialog->windowTitle(), u"管理员设置"_s);
    EXPECT_EQ(dialog->size(), QSize(558, 507));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_FALSE(dialog->isEditingState());
    EXPECT_TRUE(edit("DBEdit1")->isReadOnly());
    EXPECT_TRUE(edit("DBEdit2")->isReadOnly());
    EXPECT_EQ(edit("DBEdit2")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(child<QGroupBox>(dialog, "GroupBox1")->isEnabled());
    EXPECT_EQ(child<QGroupBox>(dialog, "GroupBox1")->title(), u"权限分配"_s);
    EXPECT_EQ(edit("DBEdit1")->text(), kAdmin);
    EXPECT_EQ(edit("DBEdit3")->text(), kRoot);
    EXPECT_EQ(edit("DBEdit3")->toolTip(), u"双击选择部门"_s);
    EXPECT_EQ(users()->model()->rowCount(), 1);

    const struct {
        const char *name;
        const char *caption;
    } buttons[] = {{"SpeedButton1", "添加"},    {"SpeedButton2", "修改"},    {"SpeedButton3", "删除"},
                   {"SpeedButton13", "保存"},   {"SpeedButton12", "取消"},   {"SpeedButton8", "关闭"},
                   {"SpeedButton4", "全选"},    {"SpeedButton5", "全否"},    {"SpeedButton6", "选择部门"},
                   {"SpeedButton7", "最高权限"}};
    for (const auto &b : buttons)
        EXPECT_EQ(child<QToolButton>(dialog, b.name)->text(), QString::fromUtf8(b.caption)) << b.name;

    // 52 boxes, each at its place in the 13 x 4 grid, all ticked for admin.
    const auto boxes = child<QGroupBox>(dialog, "GroupBox1")->findChildren<QCheckBox *>();
    EXPECT_EQ(boxes.size(), 52);
    for (const RightColumn &c : rightColumns()) {
        // Some right columns have no box on the form; they are left out here, and the count of 52
        // above covers the boxes alone.
        if (!c.checkBox)
            continue;
        SCOPED_TRACE(c.checkBox);
        QCheckBox *b = box(c.checkBox);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), c.checkBoxCaption());
        EXPECT_TRUE(b->isChecked());
        // The grid is nested as the first item of the group's own layout, hence the step through
        // itemAt(0).
        auto *grid = qobject_cast<QGridLayout *>(b->parentWidget()->layout()->itemAt(0)->layout());
        ASSERT_NE(grid, nullptr);
        int row = 0, col = 0, rowSpan = 0, colSpan = 0;
        grid->getItemPosition(grid->indexOf(b), &row, &col, &rowSpan, &colSpan);
        // Qt counts grid cells from 0 and the column table from 1: the top left box is at cell 0,
        // 0 and has row 1, col 1.
        EXPECT_EQ(row + 1, c.row);
        EXPECT_EQ(col + 1, c.col);
    }
    // A caption written out here, so the check does not rest wholly on the table that the loop
    // compares with.
    EXPECT_EQ(box("DBCheckBox23")->text(), u"添加人员"_s);
    EXPECT_TRUE(script.shown().isEmpty());
}

// NULL and False must look the same in a box. DBCheckBox2 is still ticked, which shows that the
// rest of admin's row was read as usual.
TEST_P(OperatorManager, ANullRightShowsUnticked)
{
    setRight(db(), kAdmin, u"系统设置"_s, QVariant());
    setRight(db(), kAdmin, u"打印导出"_s, false);
    showActive(dialog);
    EXPECT_FALSE(box("DBCheckBox1")->isChecked());
    EXPECT_FALSE(box("DBCheckBox52")->isChecked());
    EXPECT_TRUE(box("DBCheckBox2")->isChecked());
}

// Follows one operator from the empty insert row through the table to the login, with no right
// ticked on the way.
TEST_P(OperatorManager, ANewOperatorWithoutSelectAllHasNoRightAndOpensNoGuardedModule)
{
    showActive(dialog);
    click(dialog, "SpeedButton1");
    EXPECT_TRUE(dialog->isEditingState());
    EXPECT_FALSE(edit("DBEdit1")->isReadOnly());
    EXPECT_FALSE(edit("DBEdit2")->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), edit("DBEdit1"));
    // A new row must not take over the ticks of admin, who was shown just before with all boxes
    // ticked.
    for (QCheckBox *b : child<QGroupBox>(dialog, "GroupBox1")->findChildren<QCheckBox *>())
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
    type("DBEdit1", u"clerk"_s);
    type("DBEdit2", u"pw"_s);
    click(dialog, "SpeedButton7");
    EXPECT_EQ(edit("DBEdit3")->text(), kRoot);
    click(dialog, "SpeedButton13");
    expectMessage(u"保存成功！"_s, Prompt::Icon::Information);
    EXPECT_FALSE(dialog->isEditingState());
    EXPECT_TRUE(edit("DBEdit1")->isReadOnly());

    const Rows row = operatorRow(u"clerk"_s);
    ASSERT_EQ(row.size(), 1);
    // The table holds the cipher text, while logIn() below is given the password as typed.
    EXPECT_EQ(row.value(0, u"密码"_s).toString(), encryptStr(u"pw"_s));
    EXPECT_EQ(row.value(0, u"部门权限"_s).toString(), kRoot);
    EXPECT_EQ(row.value(0, u"一级部门"_s).toString(), kRoot);
    // trueColumns() also fails on NULL, so this proves that untouched rights were written as
    // False.
    EXPECT_EQ(trueColumns(u"clerk"_s), QStringList());

    ASSERT_EQ(logIn(dm, u"clerk"_s, u"pw"_s), LoginVerdict::Ok);
    for (const RightColumn &c : rightColumns()) {
        if (c.flag) {
            EXPECT_FALSE(dm.op.*(c.flag)) << c.column;
        }
    }
    EXPECT_EQ(dm.op.depRight, kRoot);
}

// Saves one operator per box and logs in as each. Because dm.op is reused, a flag left over from
// the login before would show: after user2 logs in, the flag of user1's box must be gone.
TEST_P(OperatorManager, EachBoxSetsExactlyItsColumnAndAfterALoginExactlyItsFlag)
{
    showActive(dialog);
    int n = 0;
    for (const RightColumn &c : rightColumns()) {
        if (!c.checkBox)
            continue;
        SCOPED_TRACE(c.checkBox);
        // User names must be unique, so the counter yields user1 to user52.
        const QString name = u"user%1"_s.arg(++n);
        addOperator(name, u"pw"_s, {QString::fromLatin1(c.checkBox)});
        expectMessage(u"保存成功！"_s, Prompt::Icon::Information);
        EXPECT_EQ(trueColumns(name), QStringList{c.name()});
        ASSERT_EQ(logIn(dm, name, u"pw"_s), LoginVerdict::Ok);
        EXPECT_EQ(setFlags(), QStringList{c.name()});
    }
    // Keeps the test from passing on a loop that skipped its boxes.
    EXPECT_EQ(n, 52);
}

TEST_P(OperatorManager, SelectAllSetsEveryRightButPersonnelEntryAndSelectNoneClearsThem)
{
    showActive(dialog);
    startAdding(u"boss"_s, u"pw"_s);
    click(dialog, "SpeedButton7");
    click(dialog, "SpeedButton4");
    for (QCheckBox *b : child<QGroupBox>(dialog, "GroupBox1")->findChildren<QCheckBox *>())
        EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
    click(dialog, "SpeedButton13");
    QStringList expected = selectableRightColumns();
    // 52 of these columns have a box, so 全选 must also set 4 that cannot be seen on the form. 人事录入
    // has no box either and stays False.
    EXPECT_EQ(expected.size(), 56);
    EXPECT_FALSE(expected.contains(u"人事录入"_s));
    EXPECT_EQ(trueColumns(u"boss"_s), expected);

    selectUser(u"boss"_s);
    click(dialog, "SpeedButton2");
    // 全否 has to clear the 4 columns without a box too, which the empty list below confirms.
    click(dialog, "SpeedButton5");
    click(dialog, "SpeedButton13");
    EXPECT_EQ(trueColumns(u"boss"_s), QStringList());
}

// admin starts with 57 rights set, 人事录入 among them. One is cleared here, so 56 must remain; had 全选
// worked while browsing, 系统设置 would be back and the count 57.
TEST_P(OperatorManager, SelectAllAndTheScopeButtonsActOnlyWhileEditing)
{
    setRight(db(), kAdmin, u"系统设置"_s, false);
    showActive(dialog);
    click(dialog, "SpeedButton4");
    click(dialog, "SpeedButton7");
    EXPECT_FALSE(dialog->recordSet().isEditing());
    EXPECT_EQ(trueColumns(kAdmin).size(), 56);
}

// Each case starts a new row, is refused with a single message and is then cancelled. A password
// of blanks counts as missing, and when name and password are both missing the focus goes to the
// password box.
TEST_P(OperatorManager, AnIncompleteSaveSaysWhatIsMissingAndKeepsTheRowPending)
{
    const struct {
        const char *name;
        const char *password;
        bool scope;
        const char *message;
        const char *focus;
    } cases[] = {
        {"clerk", "", true, "用户名和密码必须填写！", "DBEdit2"},
        {"clerk", "  ", true, "用户名和密码必须填写！", "DBEdit2"},
        {"", "pw", true, "用户名和密码必须填写！", "DBEdit1"},
        {"  ", "", true, "用户名和密码必须填写！", "DBEdit2"},
        {"clerk", "pw", false, "部门权限必须选择！", "DBEdit3"},
    };
    showActive(dialog);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.password);
        // Drops the messages of the previous case so that the size check below counts this one
        // alone.
        script.clear();
        startAdding(QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        if (c.scope)
            click(dialog, "SpeedButton7");
        // Ticks the boxes so that the check on DBCheckBox1 can show that a refusal leaves them as
        // they were.
        click(dialog, "SpeedButton4");
        click(dialog, "SpeedButton13");
        ASSERT_EQ(script.shown().size(), 1);
        expectMessage(QString::fromUtf8(c.message));
        EXPECT_EQ(QApplication::focusWidget(), edit(c.focus));
        EXPECT_EQ(dialog->recordSet().state(), RecordSet::State::Insert);
        EXPECT_TRUE(dialog->isEditingState());
        // The box keeps what was typed, blanks included, neither trimmed nor enciphered.
        EXPECT_EQ(edit("DBEdit2")->text(), QString::fromUtf8(c.password));
        EXPECT_TRUE(box("DBCheckBox1")->isChecked());
        EXPECT_EQ(operatorCount(), 1);
        // Ends the pending insert; without this the next case would press 添加 on a row still being
        // edited.
        click(dialog, "SpeedButton12");
        EXPECT_FALSE(dialog->recordSet().isEditing());
        EXPECT_FALSE(dialog->isEditingState());
    }
}

// Names are compared without their outer blanks, so " admin " clashes with admin and "clerk " with
// clerk. The count stays at the 2 operators present from the start.
TEST_P(OperatorManager, AUserNameAnotherOperatorHasIsRefusedOnAddAndOnRename)
{
    insertOperator(db(), u"clerk"_s, u"pw"_s, kRoot, kRoot);
    showActive(dialog);
    for (const QString &name : {kAdmin, u" admin "_s, u"clerk "_s}) {
        SCOPED_TRACE(name.toStdString());
        script.clear();
        addOperator(name, u"x"_s);
        ASSERT_EQ(script.shown().size(), 1);
        expectMessage(u"用户名已经存在！"_s);
        EXPECT_EQ(dialog->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(edit("DBEdit2")->text(), u"x"_s);
        EXPECT_EQ(operatorCount(), 2);
        click(dialog, "SpeedButton12");
    }

    // The same rule on a rename. The refused row stays in edit, so the later save with the old
    // name needs no second press of 修改.
    script.clear();
    selectUser(u"clerk"_s);
    click(dialog, "SpeedButton2");
    type("DBEdit1", u"admin "_s);
    click(dialog, "SpeedButton13");
    expectMessage(u"用户名已经存在！"_s);
    EXPECT_EQ(dialog->recordSet().state(), RecordSet::State::Edit);
    EXPECT_EQ(operatorRow(u"clerk"_s).size(), 1);
    // Looks for the name exactly as typed, with its trailing blank, to show that it was not
    // written.
    EXPECT_EQ(operatorRow(u"admin "_s).size(), 0);

    // Keeping its own name (trimmed or not) is no clash.
    type("DBEdit1", u"clerk"_s);
    click(dialog, "SpeedButton13");
    expectMessage(u"保存成功！"_s, Prompt::Icon::Information);
    EXPECT_EQ(operatorCount(), 2);
}

// Unlike the user name in the clash check, the password is not trimmed: " pw " logs in and "pw"
// does not.
TEST_P(OperatorManager, ThePasswordIsStoredAsItsCipherTextAsTyped)
{
    showActive(dialog);
    addOperator(u"boss"_s, u"admin"_s);
    // A literal instead of encryptStr() notices a change in the cipher itself, which a comparison
    // with the function's own result would let through.
    EXPECT_EQ(operatorRow(u"boss"_s).value(0, u"密码"_s).toString(),
              u"CE5C71A59C586178BF6D9B1C98854D21"_s);
    addOperator(u"spaced"_s, u" pw "_s);
    EXPECT_EQ(logIn(dm, u"spaced"_s, u" pw "_s), LoginVerdict::Ok);
    EXPECT_EQ(logIn(dm, u"spaced"_s, u"pw"_s), LoginVerdict::WrongPassword);
}

TEST_P(OperatorManager, APasswordWhoseCipherTextWouldNotFitIsRefusedAtItsBox)
{
    showActive(dialog);
    // Typing stops at the longest password whose cipher text always fits.
    startAdding(u"clerk"_s, QString(60, QChar(0x5BC6)));
    // Typing 60 characters leaves 56 in the box, so the 4 over the limit are dropped without a
    // message.
    EXPECT_EQ(edit("DBEdit2")->text(), QString(56, QChar(0x5BC6)));
    // The limit counts characters, not bytes: 57 plain letters are refused just like 120 Chinese
    // ones. A lone surrogate is half a character, and the emoji is a whole one that GBK has no
    // code for. Each refusal names its field and puts the focus there.
    const struct {
        const char *what;
        QString name;
        QString password;
        const char *message;
        const char *focus;
    } cases[] = {
        {"57 characters", u"clerk"_s, QString(57, QLatin1Char('p')), "【密码】的内容超过 56 个字符，不能保存！", "DBEdit2"},
        {"120 characters", u"clerk"_s, QString(120, QChar(0x5BC6)), "【密码】的内容超过 56 个字符，不能保存！", "DBEdit2"},
        {"half a character", u"clerk"_s, u"pw"_s + QChar(0xD800), "【密码】含有不完整的字符，不能保存！", "DBEdit2"},
        {"a character the cipher cannot hold", u"clerk"_s, u"pw"_s + QString::fromUcs4(U"\U0001F600"),
         "【密码】含有不能保存的字符“\U0001F600”！", "DBEdit2"},
        {"a user name past its column", QString(51, QLatin1Char('u')), u"pw"_s, "【用户名】的内容超过 50 个字符，不能保存！", "DBEdit1"},
    };
    // Pressed once for all cases: the row is never cancelled between them, so the scope stays set
    // and each save gets as far as the text checks.
    click(dialog, "SpeedButton7");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        script.clear();
        edit("DBEdit1")->setText(c.name);
        // setText() gets past the limit that stops typing, so the check made at the save is the
        // one under test.
        edit("DBEdit2")->setText(c.password);
        click(dialog, "SpeedButton13");
        ASSERT_EQ(script.shown().size(), 1);
        expectMessage(QString::fromUtf8(c.message));
        EXPECT_EQ(QApplication::focusWidget(), edit(c.focus));
        EXPECT_EQ(operatorCount(), 1);
        EXPECT_EQ(dialog->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(edit("DBEdit2")->text(), c.password);
    }
    // 56 characters of two GBK bytes each: the longest cipher text, 224 digits.
    const QString longest(56, QChar(0x5BC6));
    script.clear();
    edit("DBEdit1")->setText(u"clerk"_s);
    edit("DBEdit2")->setText(longest);
    click(dialog, "SpeedButton13");
    expectMessage(u"保存成功！"_s, Prompt::Icon::Information);
    // 56 characters × 2 bytes × 2 hex digits = 224. The login below shows that a cipher text of
    // this length comes back from the column uncut.
    EXPECT_EQ(operatorRow(u"clerk"_s).value(0, u"密码"_s).toString().size(), 224);
    EXPECT_EQ(logIn(dm, u"clerk"_s, longest), LoginVerdict::Ok);
}

// In modify mode the password box is read-only and holds the cipher text. Saving must leave that
// value alone, since enciphering it again would lock the operator out.
TEST_P(OperatorManager, ModifyKeepsTheStoredPasswordAndWritesTheRights)
{
    insertOperator(db(), u"clerk"_s, u"pw"_s, kRoot, kRoot);
    const QString cipher = encryptStr(u"pw"_s);
    showActive(dialog);
    selectUser(u"clerk"_s);
    click(dialog, "SpeedButton2");
    EXPECT_TRUE(dialog->isEditingState());
    EXPECT_FALSE(edit("DBEdit1")->isReadOnly());
    EXPECT_TRUE(edit("DBEdit2")->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), edit("DBEdit1"));
    // DBCheckBox4 stands for 人事查询, whose flag after the login is rightRsFind.
    box("DBCheckBox4")->click();
    type("DBEdit1", u"clerk2"_s);
    click(dialog, "SpeedButton13");
    expectMessage(u"保存成功！"_s, Prompt::Icon::Information);
    const Rows row = operatorRow(u"clerk2"_s);
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.value(0, u"密码"_s).toString(), cipher);
    EXPECT_EQ(trueColumns(u"clerk2"_s), QStringList{u"人事查询"_s});
    ASSERT_EQ(logIn(dm, u"clerk2"_s, u"pw"_s), LoginVerdict::Ok);
    EXPECT_TRUE(dm.op.rightRsFind);
}

// Delete is pressed while an insert is pending. The unsaved row is dropped and does not count as a
// second operator, so the single message is the refusal and no question is asked.
TEST_P(OperatorManager, TheLastOperatorCannotBeDeleted)
{
    showActive(dialog);
    click(dialog, "SpeedButton1");
    click(dialog, "SpeedButton3"); // the pending row goes first
    ASSERT_EQ(script.shown().size(), 1);
    expectMessage(u"还有一个管理员不能被删除！"_s);
    EXPECT_FALSE(dialog->recordSet().isEditing());
    EXPECT_EQ(operatorCount(), 1);
}

TEST_P(OperatorManager, DeleteAsksAndRemovesTheCurrentOperatorOnYesOnly)
{
    insertOperator(db(), u"clerk"_s, u"pw"_s, kRoot, kRoot);
    showActive(dialog);
    selectUser(kAdmin);
    // Queued before the click, because the question is asked and answered while the click is being
    // handled.
    script.answer(Prompt::Answer::No);
    click(dialog, "SpeedButton3");
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().kind, ScriptedPrompt::Kind::Question);
    EXPECT_EQ(script.last().text, u"是否确定删除当前管理员？"_s);
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNo);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(operatorCount(), 2);

    // The operator logged in may go too.
    script.answer(Prompt::Answer::Yes);
    click(dialog, "SpeedButton3");
    EXPECT_EQ(operatorCount(), 1);
    EXPECT_EQ(operatorRow(kAdmin).size(), 0);
    // After the delete the focus goes to the list and the remaining operator becomes the current
    // row.
    EXPECT_EQ(QApplication::focusWidget(), users());
    EXPECT_EQ(edit("DBEdit1")->text(), u"clerk"_s);
}

TEST_P(OperatorManager, ARefusedSaveShowsTheDatabaseMessageAndKeepsTheEditPending)
{
    showActive(dialog);
    // Makes the database itself reject an insert of clerk, so the failure comes after the form's
    // own checks have passed. It holds until lift().
    DbRefusal refusal(db(), u"管理员"_s, u"insert"_s, u"new.\"用户名\"='clerk'"_s,
                      u"no clerks here"_s);
    addOperator(u"clerk"_s, u"pw"_s, {u"DBCheckBox3"_s});
    ASSERT_EQ(script.shown().size(), 1);
    // Looks for the text within the message, which leaves room for words that the database layer
    // puts around it.
    EXPECT_TRUE(script.last().text.contains(u"no clerks here"_s)) << script.last().text.toStdString();
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
    EXPECT_EQ(operatorCount(), 1);
    EXPECT_EQ(dialog->recordSet().state(), RecordSet::State::Insert);
    EXPECT_TRUE(dialog->isEditingState());
    EXPECT_EQ(edit("DBEdit1")->text(), u"clerk"_s);
    // The box must hold the plain password again. If the cipher text were left in the row, the
    // next save would encipher it a second time.
    EXPECT_EQ(edit("DBEdit2")->text(), u"pw"_s);
    EXPECT_TRUE(box("DBCheckBox3")->isChecked());

    // Saved again once the database takes it: the password enciphered once.
    refusal.lift();
    click(dialog, "SpeedButton13");
    expectMessage(u"保存成功！"_s, Prompt::Icon::Information);
    EXPECT_EQ(operatorRow(u"clerk"_s).value(0, u"密码"_s).toString(),
              encryptStr(u"pw"_s));
    EXPECT_EQ(trueColumns(u"clerk"_s), QStringList{u"人事管理"_s});
}

// The form keeps the new name for another try while the table still has the old one, and the row
// stays in Edit rather than going back to browsing.
TEST_P(OperatorManager, ARefusedUpdateKeepsTheRowInEdit)
{
    insertOperator(db(), u"clerk"_s, u"pw"_s, kRoot, kRoot);
    showActive(dialog);
    DbRefusal refusal(db(), u"管理员"_s, u"update"_s, u"new.\"用户名\"='clerk3'"_s,
                      u"not that name"_s);
    selectUser(u"clerk"_s);
    click(dialog, "SpeedButton2");
    type("DBEdit1", u"clerk3"_s);
    click(dialog, "SpeedButton13");
    EXPECT_TRUE(script.last().text.contains(u"not that name"_s));
    EXPECT_EQ(dialog->recordSet().state(), RecordSet::State::Edit);
    EXPECT_EQ(edit("DBEdit1")->text(), u"clerk3"_s);
    EXPECT_EQ(operatorRow(u"clerk"_s).size(), 1);
}

// Moving into the list works like 保存. A refused save sends the focus back to the missing field,
// and a good one ends the editing; mouse and Tab focus are both tried.
TEST_P(OperatorManager, FocusIntoTheUserListRunsTheSave)
{
    showActive(dialog);
    click(dialog, "SpeedButton1");
    type("DBEdit1", u"clerk"_s);
    users()->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(script.shown().size(), 1);
    expectMessage(u"用户名和密码必须填写！"_s);
    EXPECT_EQ(QApplication::focusWidget(), edit("DBEdit2"));
    EXPECT_EQ(dialog->recordSet().state(), RecordSet::State::Insert);

    // Goes on with the same pending row, so the name typed earlier is still there.
    type("DBEdit2", u"pw"_s);
    click(dialog, "SpeedButton7");
    users()->setFocus(Qt::TabFocusReason);
    expectMessage(u"保存成功！"_s, Prompt::Icon::Information);
    EXPECT_EQ(operatorCount(), 2);
    EXPECT_FALSE(dialog->isEditingState());
}

TEST_P(OperatorManager, ChooseDepartmentTakesThePathAndTheNodesText)
{
    showActive(dialog);
    startAdding(u"clerk"_s, u"pw"_s);
    auto *picker = windows->as<TfrmDepart>(u"TfrmDepart"_s);
    bool stillOpen = false;
    // Set up before the click, since the picker is operated and closed while the click on
    // SpeedButton6 is still being handled.
    whenShown(
        picker,
        [&] {
            EXPECT_TRUE(picker->isButton1Visible());
            auto *tree = child<QTreeWidget>(picker, "TreeView1");
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                // Compares the full path rather than the node's text, so a department of the same
                // name elsewhere in the tree would not match.
                if (getNodePath(*it) == kProduction)
                    tree->setCurrentItem(*it);
            }
            child<QPushButton>(picker, "Button1")->click();
        },
        &stillOpen);
    click(dialog, "SpeedButton6");
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(edit("DBEdit3")->text(), kProduction);
    click(dialog, "SpeedButton13");
    expectMessage(u"保存成功！"_s, Prompt::Icon::Information);
    const Rows row = operatorRow(u"clerk"_s);
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.value(0, u"部门权限"_s).toString(), kProduction);
    // 一级部门 takes the chosen node's own text, 生产部, whereas 部门权限 takes the whole path.
    EXPECT_EQ(row.value(0, u"一级部门"_s).toString(), u"生产部"_s);
}

// Both ways out discard the row without asking: no prompt is shown and the table still has 1
// operator. After a cancel the form shows admin again.
TEST_P(OperatorManager, CancelAndCloseDropThePendingRow)
{
    showActive(dialog);
    startAdding(u"clerk"_s, u"pw"_s);
    click(dialog, "SpeedButton12");
    EXPECT_FALSE(dialog->recordSet().isEditing());
    EXPECT_EQ(edit("DBEdit1")->text(), kAdmin);

    startAdding(u"clerk"_s, u"pw"_s);
    click(dialog, "SpeedButton8");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->recordSet().isEditing());
    EXPECT_EQ(operatorCount(), 1);
    EXPECT_TRUE(script.shown().isEmpty());
}

// The save rules on a record set of their own, without the form.
class OperatorRows : public DataModuleTest {};

TEST_P(OperatorRows, SaveVerdictsComeInTheirOrderAndOnlySavedWrites)
{
    // The rows fix the order of the checks: admin with no password and no scope reports
    // NameOrPassword, so that check comes before both the scope and the name clash. A scope of
    // blanks counts as missing.
    const struct {
        const char *name;
        const char *password;
        const char *scope;
        OperatorSave verdict;
    } cases[] = {
        {"", "", "", OperatorSave::NameOrPassword},
        {"x", " ", "", OperatorSave::NameOrPassword},
        {"x", "pw", " ", OperatorSave::ScopeMissing},
        {"admin", "", "", OperatorSave::NameOrPassword},
        {" admin", "pw", "总公司", OperatorSave::NameTaken},
        {"x", "pw", "总公司", OperatorSave::Saved},
    };
    RecordSet rs(db());
    rs.open(operatorListSql());
    // The record set has been opened but not put into edit, so even complete input writes nothing.
    EXPECT_EQ(saveOperator(rs, {.name = kAdmin, .password = kAdmin, .scope = kRoot}), OperatorSave::NotPending);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        appendOperator(rs);
        rs.setValue(u"用户名"_s, QString::fromUtf8(c.name));
        EXPECT_EQ(saveOperator(rs, {.name = QString::fromUtf8(c.name), .password = QString::fromUtf8(c.password),
                                    .scope = QString::fromUtf8(c.scope)}),
                  c.verdict);
        // Saved is the one verdict that ends the pending row; after the others it has to be
        // cancelled before the next append.
        EXPECT_EQ(rs.isEditing(), c.verdict != OperatorSave::Saved);
        if (rs.isEditing())
            rs.cancel();
    }
    // admin plus the single saved case, x.
    EXPECT_EQ(db().scalar(u"select count(*) from [管理员]"_s).toInt(), 2);
    // The last argument is the key of the row to leave out. A null key leaves out none, as for a
    // new operator; with admin's key admin's own name is free, but x is still taken.
    EXPECT_TRUE(operatorNameTaken(db(), u" x "_s, QVariant()));
    const QVariant adminKey = db().scalar(u"select [sid] from [管理员] where [用户名]='admin'"_s);
    EXPECT_FALSE(operatorNameTaken(db(), kAdmin, adminKey));
    EXPECT_TRUE(operatorNameTaken(db(), u"x"_s, adminKey));
}

// Text that does not fit is reported by a TextRefused exception, not by a verdict, and field()
// names the column at fault. The limits are 56 characters for the password and 50 for the name.
TEST_P(OperatorRows, TextsThatCannotBeStoredAreRefusedBeforeAnySqlRuns)
{
    const struct {
        const char *what;
        QString name;
        QString password;
        const char *field;
    } cases[] = {
        {"a password of 57 characters", u"x"_s, QString(57, QLatin1Char('p')), "密码"},
        {"a user name of 51 characters", QString(51, QLatin1Char('u')), u"pw"_s, "用户名"},
        {"half a character in the name", u"x"_s + QChar(0xDC00), u"pw"_s, "用户名"},
    };
    RecordSet rs(db());
    rs.open(operatorListSql());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        appendOperator(rs);
        try {
            saveOperator(rs, {.name = c.name, .password = c.password, .scope = kRoot});
            // Reached only when nothing was thrown, which would otherwise pass unnoticed.
            ADD_FAILURE() << "saved";
        } catch (const TextRefused &e) {
            EXPECT_EQ(e.field(), QString::fromUtf8(c.field));
        }
        // The exception leaves the row pending, so a caller can correct the text and save again.
        EXPECT_EQ(rs.state(), RecordSet::State::Insert);
        rs.cancel();
    }
    EXPECT_EQ(db().scalar(u"select count(*) from [管理员]"_s).toInt(), 1);
    // An edited row keeps its cipher text: the password box shows that, not a password.
    ASSERT_TRUE(rs.locate(u"用户名"_s, kAdmin));
    rs.edit();
    // 200 characters are far over the limit of 56, yet the save succeeds, because the password
    // given is not checked or enciphered for a row in edit.
    EXPECT_EQ(saveOperator(rs, {.name = kAdmin, .password = QString(200, QLatin1Char('C')), .scope = kRoot}), OperatorSave::Saved);
}

} // namespace

// TEST_P only defines the tests; they run once the suite is instantiated, here for the engines.
KORVAN_ENGINES(OperatorManager);
KORVAN_ENGINES(OperatorRows);
