#include "salarysheet.h"

#include "interfacedata.h"
#include "salarycopy.h"
#include "salarycopydialogs.h"
#include "salaryprint.h"
#include "salarycalc.h"

#include "salary/setup/salarymonths.h"
#include "salary/setup/setchooser.h"

#include "frame/daoru/daoruDlg.h"
#include "frame/dm.h"
#include "frame/records/sheetcard.h"
#include "frame/records/sheetcommands.h"
#include "frame/shell/sheetdialogs.h"
#include "platform/db/sqlliteral.h"
#include "salary/setup/salaryformula.h"
#include "frame/scope.h"
#include "frame/shell/modules.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "frame/records/monthlysheetpart.h"

#include <QComboBox>
#include <QMenu>
#include <QStringList>
#include <QToolButton>

namespace {

using A = ToolButton::Action;
using S = QString;

const S kTable = S("工资管理");
constexpr int kItemColumns = 60;

S itemColumns(const S &pattern)
{
    QStringList out;
    for (int n = 1; n <= kItemColumns; ++n)
        out << pattern.arg(S("工资%1").arg(n));
    return out.join(QLatin1Char(','));
}

GridColumn readOnly(GridColumn column)
{
    column.readOnly = true;
    return column;
}

QList<GridColumn> sheetColumns()
{
    QList<GridColumn> columns{readOnly(totalLabelColumn(S("工资帐套"), 80)), readOnly(moduleColumn(S("所属月份"), 70)),
                              readOnly(rowCountColumn(S("员工编号"), 70)), readOnly(moduleColumn(S("员工姓名"), 65)),
                              readOnly(moduleColumn(S("所属部门"), 150))};
    for (int n = 1; n <= kItemColumns; ++n) {
        GridColumn item = moduleColumn(S("工资%1").arg(n), 60);
        item.footer = GridColumn::Footer::Sum;
        item.visible = false;
        columns << item;
    }
    for (const char *job : {"职称", "职务", "工种", "等级", "身份证号", "银行账号"})
        columns << readOnly(moduleColumn(S::fromUtf8(job), 80));
    return columns;
}

void interfaceData(RecordListForm &list)
{
    const S set = list.sheet()->group();
    const S operatorName = list.context().dm.op.oprName;
    list.sheet()->runMonthWide(monthRun(
        S("请选择工资月份！"), S("是否确定取得【%1】工资接口数据？"), S("操作完毕！"),
        [set, operatorName](Db &db, const S &month) { SalaryInterface::run(db, set, month, operatorName); },
        Prompt::Icon::Question));
}

void calculate(RecordListForm &list)
{
    auto &sheet = static_cast<TfrmGongzi &>(list);
    const S set = sheet.gzztName();
    const S threshold = sheet.taxThreshold();
    list.sheet()->runMonthWide(monthRun(
        S("请选择要计算的工资月份！"), S("是否确定计算【%1】工资？"), S("%1工资计算完毕！"),
        [set, threshold](Db &db, const S &month) { SalaryCalculation::run(db, set, month, threshold); },
        Prompt::Icon::Question));
}

void zero(RecordListForm &list)
{
    const S set = list.sheet()->group();
    list.sheet()->runMonthWide(monthRun(S("请选择要清零的工资月份！"), S("是否确定清零【%1】工资信息？"),
                               S("%1工资信息清零完毕！"),
                               [set](Db &db, const S &month) { SalarySheet::zero(db, set, month); },
                               Prompt::Icon::Question));
}

// 人事刷新: the set's members are the month's, whatever the scope.
void popRefreshMenu(RecordListForm &list)
{
    SheetRefresh refresh{S("请选择要进行人事变动刷新的工资月份！"),
                         S("刷新入职员工到本月工资"),
                         S("刷新离职员工出本月工资"),
                         S("是否确定刷新入职人员到【%1】工资表中？"),
                         S("是否确定刷新离职人员出【%1】工资表？"),
                         S("是否确定刷新【%1】人事变动信息，是否继续？"),
                         [](const RecordListForm &form, Db &db, const S &month, bool remove, bool add) {
                             if (remove)
                                 SalarySheet::removeLeavers(db, form.sheet()->group(), month);
                             if (add)
                                 SalarySheet::addJoiners(db, form.sheet()->group(), month);
                         }};
    popSheetRefreshMenu(list, S("SpeedButton5"), refresh);
}

// 导入数据: the workbook's rows land in the open set and the month chosen.
void importMonth(RecordListForm &list)
{
    importSheetMonth(list, S("请选择要导入的工资月份！"), S("导入数据_工资档案"),
                     [](const RecordListForm &form, const S &month) { return DaoRu::Target::salary(month, form.sheet()->group()); });
}

const S kCard = S("TfrmGongziEdit");

// The query builder's and the batch dialog's description of the set the sheet shows.
SheetQuerySpec specOf(const RecordListForm &list)
{
    return salaryQuerySpec(list.sheet()->group());
}

// 卡片修改 and the double-click.
void editCard(RecordListForm &list)
{
    editSheetRow(list, kCard);
}

// 工资查询 (both strips).
void query(RecordListForm &list)
{
    querySheet(list, specOf);
}

// 批量修改: its menu, never on a locked month.
void popBatchMenu(RecordListForm &list)
{
    popSheetBatchMenu(list, S("SpeedButton1"), specOf,
                      {S("工资档案_批量修改_修改全部数据"), S("即将要修改全部工资档案数据，是否继续？"),
                       S("工资档案_批量修改_修改查询后的数据"), S("即将要修改查询后的工资档案数据，是否继续？"),
                       S("请先进行工资查询，然后在进行查询后的批量修改！")});
}

// A 读取数据 dialog over the set and month the sheet shows; when it is
// accepted, the copy `copyOf` makes of its choice runs as one month-wide run
// (the lock read again, one change, "数据读取成功！"). The month's rows are
// listed again either way.
template <typename Dialog>
void readInto(RecordListForm &list, const char *window,
              const std::function<std::function<void(Db &db, const S &month)>(const Dialog &dialog, const S &set)> &copyOf)
{
    auto *dialog = list.context().windows.as<Dialog>(S::fromLatin1(window));
    const S set = list.sheet()->group();
    const S month = list.sheet()->selectedMonth();
    if (!dialog || month.isEmpty())
        return;
    dialog->prepare(set, month);
    dialog->exec();
    if (!dialog->isOk) {
        list.sheet()->chooseMonth(month);
        return;
    }
    list.sheet()->runMonthWide(monthRun(S("请选择工资月份！"), {}, S("数据读取成功！"), copyOf(*dialog, set)));
}

void readOtherMonth(RecordListForm &list)
{
    readInto<TfrmGongziRead>(list, "TfrmGongziRead", [](const TfrmGongziRead &d, const S &set) {
        return [set, source = d.sourceMonth(), columns = d.columns()](Db &db, const S &month) {
            SalaryCopy::fromMonth(db, set, source, month, columns);
        };
    });
}

void readOtherSet(RecordListForm &list)
{
    readInto<TfrmGongziReadElse>(list, "TfrmGongziReadElse", [](const TfrmGongziReadElse &d, const S &set) {
        return [set, sourceSet = d.sourceSet(), sourceMonth = d.sourceMonth(), sourceColumn = d.sourceColumn(),
                target = d.targetColumn()](Db &db, const S &month) {
            SalaryCopy::fromSet(db, sourceSet, sourceMonth, sourceColumn, set, month, target);
        };
    });
}

// 读取数据: a month chosen and not locked, then its menu.
void popReadMenu(RecordListForm &list)
{
    if (list.sheet()->selectedMonth().isEmpty()) {
        prompt().message(S("请选择工资月份！"), S("提示"), Prompt::Icon::Exclamation);
        list.sheet()->monthCombo()->setFocus();
        return;
    }
    if (list.sheet()->locked()) {
        prompt().message(list.module().sheet->lockedMessage, S("提示"), Prompt::Icon::Exclamation);
        return;
    }
    auto *menu = list.findChild<QMenu *>(S("PopupMenu8"));
    if (!menu) {
        menu = new QMenu(&list);
        menu->setObjectName(S("PopupMenu8"));
        RecordListForm *form = &list;
        menu->addAction(S("读取本帐套其他月份工资数据"), form, [form] { readOtherMonth(*form); })->setObjectName(S("N6"));
        menu->addAction(S("读取其他帐套工资数据"), form, [form] { readOtherSet(*form); })->setObjectName(S("N7"));
    }
    if (auto *button = list.findChild<QToolButton *>(S("SpeedButton3")))
        popupUnder(button, menu);
}

// 打印工资条 and 打印工资表: the print window over the rows the sheet shows.
void printSheet(RecordListForm &list, SalaryPrintKind kind)
{
    // A value typed into the grid is stored first, so that it prints.
    if (list.recordSet().isEditing()) {
        try {
            list.recordSet().post();
        } catch (const DbError &e) {
            KorvanApplication::showFailure(e);
            return;
        }
    }
    printSalary(list.context(), list.recordSet(), list.sheet()->group(), list.sheet()->selectedMonth(), kind);
}

void printSlips(RecordListForm &list)
{
    printSheet(list, SalaryPrintKind::Slips);
}

void printTable(RecordListForm &list)
{
    printSheet(list, SalaryPrintKind::Table);
}

} // namespace

namespace SalarySheet {

int removeLeavers(Db &db, const QString &set, const QString &month)
{
    Transaction tx(db);
    const int removed = db.exec(
        S("delete from [工资管理] where [工资帐套]=? and [所属月份]=? and not exists (select 1 from [工资帐套员工] m "
          "where m.[工资帐套]=[工资管理].[工资帐套] and m.[员工编号]=[工资管理].[员工编号])"),
        {set, month}, S("remove the leavers from the salary month"));
    tx.commit();
    return removed;
}

int addJoiners(Db &db, const QString &set, const QString &month)
{
    Transaction tx(db);
    SalaryMembers::holdMembers(db, set);
    const int added = db.exec(
        S("insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名],") + itemColumns(S("[%1]"))
            + S(",[锁定]) select ?,?,m.[员工编号],m.[员工姓名],") + QStringList(kItemColumns, S("0")).join(QLatin1Char(',')) + S(",")
            + db.dialect().boolLiteral(false)
            + S(" from [工资帐套员工] m where m.[工资帐套]=? and m.[员工编号] is not null and m.[sid] in "
                "(select min([sid]) from [工资帐套员工] where [工资帐套]=? group by [员工编号]) "
                "and not exists (select 1 from [工资管理] w where w.[工资帐套]=? and w.[所属月份]=? "
                "and w.[员工编号]=m.[员工编号]) order by m.[员工编号]"),
        {set, month, set, set, set, month}, S("add the joiners to the salary month"));
    SalaryMonths::copyArchiveColumns(db, set, month);
    tx.commit();
    return added;
}

int zero(Db &db, const QString &set, const QString &month)
{
    Transaction tx(db);
    const int zeroed = db.exec(S("update [工资管理] set ") + itemColumns(S("[%1]=0"))
                                   + S(" where [工资帐套]=? and [所属月份]=?"),
                               {set, month}, S("zero the salary month"));
    tx.commit();
    return zeroed;
}

} // namespace SalarySheet

RecordModule salarySheetModule()
{
    RecordModule m;
    m.table = kTable;
    m.recordName = S("工资记录");
    m.keyOrder = S(" order by [所属月份] desc,[员工编号]");
    m.listOrder = S(" order by [所属月份] desc,员工编号");
    m.columns = sheetColumns();
    m.frozenColumns = 4;
    m.departmentTabFirst = true;
    m.categoryTab = S("其他属性");
    m.attributeCategories = true;
    m.categoryOrder = S(" order by [所属月份] desc,[员工编号]");
    MonthlySheet sheet;
    sheet.itemTable = S("工资帐套项目");
    sheet.itemNameColumn = S("工资项目");
    sheet.itemPrefix = S("工资");
    sheet.itemCount = kItemColumns;
    sheet.itemWidthColumn = S("显示宽度");
    sheet.itemDecimalsColumn = S("小数位数");
    sheet.groupColumn = S("工资帐套");
    sheet.monthLabel = S("工资月份：");
    sheet.lockedMessage = S("当前月份工资已经锁定！");
    m.sheet = sheet;
    m.queryCaption = S("工资查询");
    m.reducedBarName = S("Panel3");
    m.doubleClick = editCard;
    ToolButton interfaceButton = moduleButton(S("SpeedButton10"), S("接口数据"), interfaceData);
    interfaceButton.hint = S("取得系统接口数据");
    ToolButton import = moduleButton(S("SpeedButton15"), S("导入数据"), importMonth);
    import.hint = S("从Excel导入数据到本系统");
    m.toolbar = {interfaceButton,
                 moduleButton(S("SpeedButton12"), S("工资计算"), calculate),
                 moduleButton(S("SpeedButton21"), S("数据清零"), zero),
                 moduleButton(S("SpeedButton3"), S("读取数据"), popReadMenu),
                 moduleButton(S("SpeedButton5"), S("人事刷新"), popRefreshMenu),
                 moduleButton(S("SpeedButton2"), S("卡片修改"), editCard),
                 moduleButton(S("SpeedButton1"), S("批量修改"), popBatchMenu),
                 moduleButton(S("SpeedButton4"), S("工资查询"), query),
                 toolButton(A::ShowAll, S("SpeedButton14"), S("全部记录")),
                 moduleButton(S("SpeedButton6"), S("打印工资条"), printSlips),
                 moduleButton(S("SpeedButton9"), S("打印工资表"), printTable),
                 toolButton(A::Export, S("SpeedButton7"), S("导出数据")),
                 import,
                 toolButton(A::Close, S("SpeedButton8"), S("关闭窗口"))};
    m.reducedToolbar = {moduleButton(S("SpeedButton13"), S("工资查询"), query),
                        toolButton(A::ShowAll, S("SpeedButton16"), S("全部记录")),
                        moduleButton(S("SpeedButton17"), S("打印工资条"), printSlips),
                        moduleButton(S("SpeedButton18"), S("打印工资表"), printTable),
                        toolButton(A::Export, S("SpeedButton19"), S("导出数据")),
                        toolButton(A::Close, S("SpeedButton20"), S("关闭窗口"))};
    for (int i : {2, 3, 4})
        m.reducedToolbar[i].guarded = true;
    return m;
}

TfrmGongzi::TfrmGongzi(ShellContext &ctx, QWidget *parent)
    : RecordListForm(ctx, salarySheetModule(), QStringLiteral("TfrmGongzi"), parent)
{
}

void TfrmGongzi::loadWindowData()
{
    RecordListForm::loadWindowData();
    // The threshold the calculation subtracts, as it stands at this showing.
    m_taxThreshold = S("0");
    try {
        const Rows settings = context().dm.db().query(S("select [起征额] from [系统信息]"), {}, S("read the tax threshold"));
        if (!settings.isEmpty() && !settings.data.at(0).at(0).isNull())
            m_taxThreshold = settings.data.at(0).at(0).toString();
    } catch (const DbError &) {
        m_taxThreshold = S("0");
    }
}

SheetQuerySpec salaryQuerySpec(const QString &set)
{
    SheetQuerySpec spec;
    spec.table = kTable;
    spec.itemTable = S("工资帐套项目");
    spec.itemColumn = S("工资项目");
    spec.prefix = S("工资");
    spec.textFields = {S("员工编号"), S("员工姓名"), S("所属部门"), S("所属月份"), S("职称"),
                       S("职务"),     S("工种"),     S("等级"),     S("身份证号")};
    const S ofSet = S("[工资帐套]=") + sqlQuote(set);
    spec.monthsSql = S("select distinct [所属月份] from [工资管理] where ") + ofSet + S(" order by [所属月份] desc");
    spec.extraCondition = ofSet;
    spec.itemCondition = ofSet;
    // A batch value may read the sheet's item columns 工资1 .. 工资60 only.
    spec.resolveColumn = [](const QString &name) -> std::optional<QString> {
        const std::optional<QString> column = SalaryFormula::resolve({}, name);
        if (column && column->startsWith(S("工资管理.")))
            return name;
        return std::nullopt;
    };
    spec.findWindow = S("TfrmFindGz");
    spec.updateWindow = S("TfrmUpdateGz");
    spec.findCaption = S("工资档案查询");
    spec.monthLabel = S("工资月份");
    return spec;
}

void registerSalarySheet(WindowRegistry &windows)
{
    registerSheetCard(windows, kCard, S("修改工资信息"), salarySheetModule().sheet.value());
    registerSheetDialogs(windows, salaryQuerySpec({}));
    windows.add(S("TfrmGongzi"), [](ShellContext &ctx) { return new TfrmGongzi(ctx); });
}

void openSalarySheet(ShellContext &ctx, ListMode mode)
{
    auto *chooser = ctx.windows.as<TfrmGongziOpen>(S("TfrmGongziOpen"));
    auto *sheet = ctx.windows.as<TfrmGongzi>(S("TfrmGongzi"));
    if (!chooser || !sheet) {
        sayNotAvailable(S("工资档案管理"));
        return;
    }
    chooser->askPass = mode == ListMode::lmManage;
    chooser->exec();
    if (!chooser->isOk)
        return;
    const S set = chooser->chosenSet();
    S where = whereDep(ctx.dm.op.depRight) + S(" and [工资帐套]=") + sqlQuote(set);
    if (mode == ListMode::lmQuery) {
        const std::optional<QString> asked = askSheetCondition(ctx, salaryQuerySpec(set));
        if (!asked)
            return;
        where = *asked;
    }
    sheet->setGzztName(set);
    try {
        sheet->preload();
        sheet->setListMode(mode);
        sheet->sheet()->clearMonth();
        sheet->openList(S("select * from [工资管理] ") + where + S(" order by [所属月份] desc,员工编号"));
        if (mode == ListMode::lmManage)
            ctx.dm.addHistory(S("进入【工资档案管理】"), S("成功"));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    const char *suffix = mode == ListMode::lmManage ? "管理" : mode == ListMode::lmQuery ? "查询" : "报表";
    sheet->setListCaption(S("【%1】工资档案%2").arg(set, S::fromUtf8(suffix)));
    sheet->showModal();
}

void openSalaryMonth(ShellContext &ctx, const QString &set, const QString &month, QWidget *opener)
{
    auto *sheet = ctx.windows.as<TfrmGongzi>(S("TfrmGongzi"));
    if (!sheet) {
        sayNotAvailable(S("打开月份工资"));
        return;
    }
    sheet->setGzztName(set);
    try {
        sheet->preload();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    sheet->setListMode(ListMode::lmManage);
    sheet->sheet()->chooseMonth(month);
    sheet->setListCaption(S("【%1】工资档案管理").arg(set));
    sheet->showModalOver(opener);
}
