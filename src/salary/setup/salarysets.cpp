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

namespace {

using S = QString;

const QString kNumber = S("帐套编号");
const QString kName = S("工资帐套");
const QString kLocked = S("启用密码");
const QString kPassword = S("密码");
const QString kRemarks = S("备注说明");

CodeItemDialogSpec setDialog()
{
    CodeItemDialogSpec d;
    d.name = S("TfrmAddGzzt");
    CodeItemField name{kName, S("帐套名称："), S("DBEdit1"), {}, {}, S("帐套名称必须填写！")};
    name.addOnly = true;
    name.color = winColor(0xC7FCF8);
    CodeItemField number{kNumber, S("帐套编号："), S("DBEdit2")};
    number.addOnly = true;
    CodeItemField locked{kLocked, S("启用密码"), S("DBCheckBox1")};
    locked.checkBox = true;
    CodeItemField password{kPassword, S("帐套密码："), S("DBEdit3")};
    password.password = true;
    CodeItemField remarks{kRemarks, S("备注说明："), S("DBMemo1")};
    remarks.memo = true;
    d.fields = {name, number, locked, password, remarks};
    d.checks = {{kPassword, [](const CodeItemDialog &dialog) {
                     const bool passwordOn = dialog.rows().value(kLocked).toBool();
                     return passwordOn && dialog.text(kPassword).trimmed().isEmpty() ? S("选择了启用密码，请输入帐套密码！")
                                                                                  : QString();
                 }}};
    // Any refusal of the database (the unique name above all) names the name.
    d.refusedMessage = S("帐套名称已经存在！");
    d.refusedFocus = kName;
    d.successMessage = S("操作成功！");
    return d;
}

// 删除帐套: two questions, then the set and everything filed under it.
bool removeSet(CodeTableEditor &editor)
{
    RecordSet &rows = editor.recordSet();
    const QString name = rows.value(kName).toString();
    if (prompt().ask(S("是否确定删除工资帐套[%1]？所有属于工资帐套[%1]的工资信息都将被删除！").arg(name), S("删除确认"),
                     Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return false;
    if (prompt().ask(S("请再次确认是否删除？"), S("提示"), Prompt::Buttons::YesNo, Prompt::Icon::Question)
        != Prompt::Answer::Yes)
        return false;
    try {
        deleteSalarySet(rows.db(), name);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return false;
    }
    return true;
}

} // namespace

void deleteSalarySet(Db &db, const QString &name)
{
    Transaction transaction(db);
    for (const char *table : {"工资帐套", "工资帐套项目", "工资帐套员工", "工资管理"})
        db.exec(S("delete from [%1] where [工资帐套]=?").arg(S::fromUtf8(table)), {name});
    transaction.commit();
}

CodeTableSpec salarySetsSpec()
{
    CodeTableSpec s = CodeTableSpec::dialogList(S("TfrmSetGzzt"), S("设置工资帐套"), S("工资帐套"), S("工资帐套"));
    s.order = S("[sid]");
    s.rowNumbers = false;
    GridColumn number = codeColumn(kNumber, 60);
    number.footer = GridColumn::Footer::Text;
    number.footerText = S("合计");
    GridColumn name = codeColumn(kName, 120);
    name.title = S("帐套名称");
    name.color = winColor(0xC6F7FD);
    name.footer = GridColumn::Footer::Count;
    s.columns = {number, name, codeColumn(kLocked, 60), codeColumn(kRemarks, 300)};
    s.newRow = {{kLocked, false}};
    s.editCaption = S("修改信息");
    s.remove = removeSet;
    using A = CodeTableButton::Action;
    s.toolbar = {{A::Add, S("SpeedButton1"), S("添加帐套")},
                 {A::Edit, S("SpeedButton2"), S("修改密码")},
                 {A::Delete, S("SpeedButton3"), S("删除帐套")},
                 {A::Close, S("SpeedButton4"), S("关闭窗口")}};
    s.dialog = setDialog();
    s.size = QSize(620, 420);
    return s;
}

void registerSalarySetup(WindowRegistry &windows)
{
    windows.add(S("TfrmSetGzzt"), [](ShellContext &ctx) { return new CodeTableEditor(ctx, salarySetsSpec()); });
    windows.add(S("TfrmSetGzztXm"), [](ShellContext &ctx) { return new SalaryItemsWindow(ctx); });
    windows.add(S("TfrmGongZigs"), [](ShellContext &ctx) { return new SalaryFormulaEditor(ctx.dm.db()); });
}

SetPanes addSetPanes(QWidget *window, QBoxLayout *column, RecordSet *sets, int oddRowColor)
{
    auto *panes = new QHBoxLayout;
    column->addLayout(panes, 1);
    auto *grid = new DataGrid(window);
    grid->setObjectName(S("DBGridEh1"));
    grid->setRecordSet(sets);
    GridColumn name = codeColumn(kName, 120);
    name.title = S("帐套名称");
    name.footer = GridColumn::Footer::Count;
    grid->setColumns({name});
    grid->setReadOnly(true);
    grid->setRowNumbersVisible(false);
    grid->model()->setOddRowColor(winColor(oddRowColor));
    grid->setFixedWidth(160);
    panes->addWidget(grid);

    auto *right = new QVBoxLayout;
    panes->addLayout(right, 1);
    auto *label = new QLabel(window);
    label->setObjectName(S("Label1"));
    right->addWidget(label);
    return {grid, label, right};
}
