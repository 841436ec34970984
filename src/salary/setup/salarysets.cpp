/*
 * Defines the salary set list with its dialog, deletes a set together with its dependent rows,
 * registers the setup windows and builds the set pane that other windows reuse. The list is a
 * generic CodeTableEditor driven by a spec: the columns, toolbar and dialog are data, and deletion
 * is handed to a function here. The set's name is the key throughout, in the dialog as well as in
 * the deletes.
 */
#include "salarysets.h"

#include "salaryformulaeditor.h"
#include "salaryitems.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/db/recordset.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordsetmodel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kNumber = u"帐套编号"_s;
const QString kName = u"工资帐套"_s;
const QString kLocked = u"启用密码"_s;
const QString kPassword = u"密码"_s;
const QString kRemarks = u"备注说明"_s;

// The dialog for adding and changing a set, part of the spec built by salarySetsSpec.
CodeItemDialogSpec setDialog()
{
    CodeItemDialogSpec d;
    d.name = u"TfrmAddGzzt"_s;
    CodeItemField name{.column = kName, .label = u"帐套名称："_s, .objectName = u"DBEdit1"_s,
                       .requiredMessage = u"帐套名称必须填写！"_s};
    // Items, members and salary rows refer to the set by this name, so it is entered when the set
    // is added and not changed later.
    name.addOnly = true;
    name.color = winColor(0xC7FCF8);
    CodeItemField number{.column = kNumber, .label = u"帐套编号："_s, .objectName = u"DBEdit2"_s};
    number.addOnly = true;
    CodeItemField locked{.column = kLocked, .label = u"启用密码"_s, .objectName = u"DBCheckBox1"_s};
    locked.checkBox = true;
    CodeItemField password{.column = kPassword, .label = u"帐套密码："_s, .objectName = u"DBEdit3"_s};
    password.password = true;
    CodeItemField remarks{.column = kRemarks, .label = u"备注说明："_s, .objectName = u"DBMemo1"_s};
    remarks.memo = true;
    d.fields = {name, number, locked, password, remarks};
    // A password is demanded just when 启用密码 is ticked, and blanks alone count as none. With the
    // box clear, an empty password passes.
    d.checks = {{.column = kPassword, .refusal = [](const CodeItemDialog &dialog) {
                     const bool passwordOn = dialog.rows().value(kLocked).toBool();
                     return passwordOn && dialog.text(kPassword).trimmed().isEmpty() ? u"选择了启用密码，请输入帐套密码！"_s
                                                                                  : QString();
                 }}};
    // Any refusal of the database (the unique name above all) names the name.
    d.refusedMessage = u"帐套名称已经存在！"_s;
    // The focus goes to the field that the message above speaks of.
    d.refusedFocus = kName;
    d.successMessage = u"操作成功！"_s;
    return d;
}

// 删除帐套: two questions, then the set and everything filed under it.
bool removeSet(CodeTableEditor &editor)
{
    // Returns true once the set is gone, and false when the user declines either question or the
    // database refuses.
    RecordSet &rows = editor.recordSet();
    // Copied out first, since the questions, the delete and the error message all need it.
    const QString name = rows.value(kName).toString();
    if (prompt().ask(u"是否确定删除工资帐套[%1]？所有属于工资帐套[%1]的工资信息都将被删除！"_s.arg(name), u"删除确认"_s,
                     Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return false;
    if (prompt().ask(u"请再次确认是否删除？"_s, u"提示"_s, Prompt::Buttons::YesNo, Prompt::Icon::Question)
        != Prompt::Answer::Yes)
        return false;
    try {
        deleteSalarySet(rows.db(), name);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"删除工资帐套【%1】失败，没有删除任何内容。"_s.arg(name));
        return false;
    }
    return true;
}

} // namespace

// All four tables name the set in a column 工资帐套, so one statement fits them. They share a
// transaction: an error in a later table leaves before the commit.
void deleteSalarySet(Db &db, const QString &name)
{
    Transaction transaction(db);
    // A table name cannot be a bound value, so it is put into the text from this fixed list; the
    // set's name is bound.
    for (const char *table : {"工资帐套", "工资帐套项目", "工资帐套员工", "工资管理"})
        db.exec(u"delete from [%1] where [工资帐套]=?"_s.arg(QString::fromUtf8(table)), {name});
    transaction.commit();
}

CodeTableSpec salarySetsSpec()
{
    CodeTableSpec s = CodeTableSpec::dialogList(u"TfrmSetGzzt"_s, u"设置工资帐套"_s, u"工资帐套"_s, u"工资帐套"_s);
    s.order = u"[sid]"_s;
    s.rowNumbers = false;
    // The text here and the count under the name column form the total line.
    GridColumn number = codeColumn(kNumber, 60);
    number.footer = GridColumn::Footer::Text;
    number.footerText = u"合计"_s;
    GridColumn name = codeColumn(kName, 120);
    name.title = u"帐套名称"_s;
    name.color = winColor(0xC6F7FD);
    name.footer = GridColumn::Footer::Count;
    s.columns = {number, name, codeColumn(kLocked, 60), codeColumn(kRemarks, 300)};
    // A new set starts without a password, so the dialog's password check passes until the box is
    // ticked.
    s.newRow = {{kLocked, false}};
    s.editCaption = u"修改信息"_s;
    // Replaces a plain row delete, because the set's rows in other tables have to go with it.
    s.remove = removeSet;
    using A = CodeTableButton::Action;
    // The edit button is captioned 修改密码 because name and number are fixed after adding, which
    // leaves the password settings and the remarks to change.
    s.toolbar = {{.action = A::Add, .objectName = u"SpeedButton1"_s, .caption = u"添加帐套"_s},
                 {.action = A::Edit, .objectName = u"SpeedButton2"_s, .caption = u"修改密码"_s},
                 {.action = A::Delete, .objectName = u"SpeedButton3"_s, .caption = u"删除帐套"_s},
                 {.action = A::Close, .objectName = u"SpeedButton4"_s, .caption = u"关闭窗口"_s}};
    s.dialog = setDialog();
    s.size = QSize(620, 420);
    return s;
}

// The functions run when a window is asked for, not here. SalaryItemsWindow finds the formula
// editor by the name TfrmGongZigs, so that name has to match on both sides.
void registerSalarySetup(WindowRegistry &windows)
{
    windows.add(u"TfrmSetGzzt"_s, [](ShellContext &ctx) { return new CodeTableEditor(ctx, salarySetsSpec()); });
    windows.add(u"TfrmSetGzztXm"_s, [](ShellContext &ctx) { return new SalaryItemsWindow(ctx); });
    windows.add(u"TfrmGongZigs"_s, [](ShellContext &ctx) { return new SalaryFormulaEditor(ctx.dm.db()); });
}

// Adds a list of sets on the left and a label above an empty layout on the right, which the caller
// fills. The record set stays the caller's, who opens it and must keep it alive as long as the
// grid uses it.
SetPanes addSetPanes(QWidget *window, QBoxLayout *column, RecordSet *sets, int oddRowColor)
{
    auto *panes = new QHBoxLayout;
    column->addLayout(panes, 1);
    auto *grid = new DataGrid(window);
    grid->setObjectName(u"DBGridEh1"_s);
    grid->setRecordSet(sets);
    GridColumn name = codeColumn(kName, 120);
    name.title = u"帐套名称"_s;
    name.footer = GridColumn::Footer::Count;
    grid->setColumns({name});
    grid->setReadOnly(true);
    grid->setRowNumbersVisible(false);
    grid->model()->setOddRowColor(winColor(oddRowColor));
    // The list keeps its width; the right side, added with stretch 1, takes the rest.
    grid->setFixedWidth(160);
    panes->addWidget(grid);

    auto *right = new QVBoxLayout;
    panes->addLayout(right, 1);
    auto *label = new QLabel(window);
    label->setObjectName(u"Label1"_s);
    right->addWidget(label);
    // The label is returned empty; the caller sets its text when the current set changes.
    return {grid, label, right};
}
