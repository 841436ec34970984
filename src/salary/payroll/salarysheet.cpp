/*
 * Puts the monthly salary sheet together and holds the work behind its buttons. salarySheetModule
 * describes columns and toolbars; the month-wide handlers take the set and the operator's scope
 * from the list and pack them into the closures of a MonthRun, which runMonthWide carries out. The
 * writing functions of SalarySheet do their SQL in a transaction each. openSalarySheet and
 * openSalaryMonth are the ways in: both name the set with setGzztName before preload, because the
 * handlers work on the set the sheet holds.
 */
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

using namespace Qt::StringLiterals;

namespace {

using A = ToolButton::Action;

const QString kTable = u"工资管理"_s;
// The grid, the module, the insert of addJoiners and the update of zero all count up to this
// number, so [工资管理] has to have the columns 工资1 to 工资60.
constexpr int kItemColumns = 60;

QString itemColumns(const QString &pattern)
{
    // The pattern "[%1]=0" gives "[工资1]=0,[工资2]=0" and so on up to "[工资60]=0"; "[%1]" gives the
    // bare column list. No comma stands at either end, so callers add their own.
    QStringList out;
    for (int n = 1; n <= kItemColumns; ++n)
        out << pattern.arg(u"工资%1"_s.arg(n));
    return out.join(QLatin1Char(','));
}

GridColumn readOnly(GridColumn column)
{
    column.readOnly = true;
    return column;
}

QList<GridColumn> sheetColumns()
{
    // Five fixed columns, then 60 items, then six more: 71 in all. Position matters, because
    // salarySheetModule freezes four columns, 工资帐套 to 员工姓名 in this order.
    QList<GridColumn> columns{readOnly(totalLabelColumn(u"工资帐套"_s, 80)), readOnly(moduleColumn(u"所属月份"_s, 70)),
                              readOnly(rowCountColumn(u"员工编号"_s, 70)), readOnly(moduleColumn(u"员工姓名"_s, 65)),
                              readOnly(moduleColumn(u"所属部门"_s, 150))};
    for (int n = 1; n <= kItemColumns; ++n) {
        // The items are the columns not wrapped in readOnly, so amounts can be typed into them
        // while set, month and personal data cannot. They start hidden; which of them a set uses
        // depends on its rows in [工资帐套项目].
        GridColumn item = moduleColumn(u"工资%1"_s.arg(n), 60);
        item.footer = GridColumn::Footer::Sum;
        item.visible = false;
        columns << item;
    }
    for (const char *job : {"职称", "职务", "工种", "等级", "身份证号", "银行账号"})
        columns << readOnly(moduleColumn(QString::fromUtf8(job), 80));
    return columns;
}

// 接口数据: members without a row in the month are named first, with
// 人事刷新 (刷新入职员工到本月工资) offered before the run.
void interfaceData(RecordListForm &list)
{
    // Set, operator and scope are copied into the closures below, so those hold no reference to
    // the list.
    const QString set = list.sheet()->group();
    const QString operatorName = list.context().dm.op.oprName;
    const QString scope = list.context().dm.op.depRight;
    MonthRun run = monthRun(
        u"取得接口数据"_s, u"请选择工资月份！"_s, u"是否确定取得【%1】工资接口数据？"_s, u"操作完毕！"_s,
        [set, operatorName](Db &db, const QString &month) { SalaryInterface::run(db, set, month, operatorName); },
        Prompt::Icon::Question);
    // The scope limits the question and the joiner step; the interface run itself is given set,
    // month and operator name, but no scope.
    run.caution = [set, scope](Db &db, const QString &month) { return SalaryInterface::missingRowsQuestion(db, set, month, scope); };
    run.cautionStep = [set, scope](Db &db, const QString &month) { SalarySheet::addJoiners(db, scope, set, month); };
    list.sheet()->runMonthWide(run);
}

void calculate(RecordListForm &list)
{
    // The cast is unchecked, so this handler may be put only on a toolbar of TfrmGongzi, the form
    // that is built from salarySheetModule.
    auto &sheet = static_cast<TfrmGongzi &>(list);
    const QString set = sheet.gzztName();
    // The threshold as stored at the run, not as read when the sheet was
    // shown: another workstation may have changed it since.
    MonthRun run = monthRun(
        u"工资计算"_s, u"请选择要计算的工资月份！"_s, u"是否确定计算【%1】工资？"_s, u"%1工资计算完毕！"_s,
        [set](Db &db, const QString &month) { SalaryCalculation::run(db, set, month, SalaryCalculation::storedThreshold(db)); },
        Prompt::Icon::Question);
    // Unlike interfaceData, this caution has no cautionStep: the question about missing attendance
    // comes without a repair to run first.
    const QString scope = list.context().dm.op.depRight;
    run.caution = [set, scope](Db &db, const QString &month) {
        return PassedByQuestion{SalaryCalculation::missingAttendanceQuestion(db, set, month, scope)};
    };
    list.sheet()->runMonthWide(run);
}

void zero(RecordListForm &list)
{
    // No scope goes along, so the zeroing covers the set's whole month, whatever departments the
    // operator is limited to.
    const QString set = list.sheet()->group();
    list.sheet()->runMonthWide(monthRun(u"工资清零"_s, u"请选择要清零的工资月份！"_s, u"是否确定清零【%1】工资信息？"_s,
                               u"%1工资信息清零完毕！"_s,
                               [set](Db &db, const QString &month) { SalarySheet::zero(db, set, month); },
                               Prompt::Icon::Question));
}

// 人事刷新: the set's members of the operator's scope are the month's.
void popRefreshMenu(RecordListForm &list)
{
    // With both flags set the leavers go before the joiners come. The second lambda gets the same
    // flags, so that its report covers just the directions that were run.
    SheetRefresh refresh{u"请选择要进行人事变动刷新的工资月份！"_s,
                         u"刷新入职员工到本月工资"_s,
                         u"刷新离职员工出本月工资"_s,
                         u"是否确定刷新入职人员到【%1】工资表中？"_s,
                         u"是否确定刷新离职人员出【%1】工资表？"_s,
                         u"是否确定刷新【%1】人事变动信息，是否继续？"_s,
                         [](const RecordListForm &form, Db &db, const QString &month, bool remove, bool add) {
                             const QString scope = form.context().dm.op.depRight;
                             if (remove)
                                 SalarySheet::removeLeavers(db, scope, form.sheet()->group(), month);
                             if (add)
                                 SalarySheet::addJoiners(db, scope, form.sheet()->group(), month);
                         },
                         [](const RecordListForm &form, Db &db, const QString &month, bool remove, bool add) {
                             return SalarySheet::refreshPassedBy(db, form.context().dm.op.depRight, form.sheet()->group(), month,
                                                                 remove, add);
                         }};
    // The name has to be that of the 人事刷新 button in salarySheetModule.
    popSheetRefreshMenu(list, u"SpeedButton5"_s, refresh);
}

// 导入数据: the workbook's rows land in the open set and the month chosen.
void importMonth(RecordListForm &list)
{
    importSheetMonth(list, u"请选择要导入的工资月份！"_s, u"导入数据_工资档案"_s,
                     [](const RecordListForm &form, const QString &month) { return DaoRu::Target::salary(month, form.sheet()->group()); });
}

// editCard opens the card under the name registerSalarySheet registers it with; sharing the
// constant keeps the two together.
const QString kCard = u"TfrmGongziEdit"_s;

// The query builder's and the batch dialog's description of the set the sheet shows.
SheetQuerySpec specOf(const RecordListForm &list)
{
    // Built anew at each call, so its conditions name the set the sheet holds at that moment.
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
    popSheetBatchMenu(list, u"SpeedButton1"_s, specOf,
                      {u"工资档案_批量修改_修改全部数据"_s, u"即将要修改全部工资档案数据，是否继续？"_s,
                       u"工资档案_批量修改_修改查询后的数据"_s, u"即将要修改查询后的工资档案数据，是否继续？"_s,
                       u"请先进行工资查询，然后在进行查询后的批量修改！"_s});
}

// A copy of 读取数据: its work, and whom it passed by.
struct SalaryRead {
    // Both functions are given the month copied into. The source month, and for another set the
    // source set, travel inside the closures.
    std::function<void(Db &db, const QString &month)> work;
    std::function<QString(Db &db, const QString &month)> passedBy;
};

// A 读取数据 dialog over the set and month the sheet shows; when it is
// accepted, the copy `copyOf` makes of its choice runs as one month-wide run
// (the lock read again, one change, "数据读取成功！" with whom it passed
// by). The month's rows are listed again either way.
template <typename Dialog>
void readInto(RecordListForm &list, const char *window, const std::function<SalaryRead(const Dialog &dialog, const QString &set)> &copyOf)
{
    // The window name and the Dialog type have to belong together. A dialog that cannot be had or
    // a sheet without a month ends the call before anything is shown.
    auto *dialog = list.context().windows.as<Dialog>(QString::fromLatin1(window));
    const QString set = list.sheet()->group();
    const QString month = list.sheet()->selectedMonth();
    if (!dialog || month.isEmpty())
        return;
    dialog->prepare(set, month);
    // The copy runs before the dialog closes: a refused or failed copy
    // leaves it open with the choice the operator made.
    dialog->execWriting([&] {
        // The choice is read here, at the moment of writing, and copied into the closures, so
        // later changes in the dialog's boxes do not reach a run already under way.
        const SalaryRead read = copyOf(*dialog, set);
        // No confirmation text is passed, because the dialog has already put its own question
        // before accepting.
        MonthRun run = monthRun(u"读取工资数据"_s, u"请选择工资月份！"_s, {}, u"数据读取成功！"_s, read.work);
        run.passedBy = read.passedBy;
        const bool done = list.sheet()->runMonthWide(run);
        return done ? PickerCall::Write::Done : PickerCall::Write::Refused;
    });
    // Covers the dialog closed without a copy; after an accepted one the listing is left to the
    // run.
    if (!dialog->isOk)
        list.sheet()->chooseMonth(month);
}

void readOtherMonth(RecordListForm &list)
{
    const QString scope = list.context().dm.op.depRight;
    readInto<TfrmGongziRead>(list, "TfrmGongziRead", [scope](const TfrmGongziRead &d, const QString &set) {
        const QString source = d.sourceMonth();
        return SalaryRead{[scope, set, source, items = d.items()](Db &db, const QString &month) {
                              // Comes before the copy and gets the very items the columns are then
                              // taken from, so a throw here leaves the copy unstarted and no
                              // column is copied that was not put to this check.
                              SalaryCopy::requireItems(db, set, items);
                              QStringList columns;
                              for (const SalaryCopy::ShownItem &item : items)
                                  columns << item.column;
                              SalaryCopy::fromMonth(db, scope, set, source, month, columns);
                          },
                          [scope, set, source](Db &db, const QString &month) {
                              // The set appears twice because source and target are the same set
                              // here; only the months differ.
                              return SalaryCopy::passedBy(db, scope, set, source, set, month);
                          }};
    });
}

void readOtherSet(RecordListForm &list)
{
    const QString scope = list.context().dm.op.depRight;
    readInto<TfrmGongziReadElse>(list, "TfrmGongziReadElse", [scope](const TfrmGongziReadElse &d, const QString &set) {
        const QString sourceSet = d.sourceSet();
        const QString sourceMonth = d.sourceMonth();
        return SalaryRead{[scope, set, sourceSet, sourceMonth, source = d.sourceItem(),
                           target = d.targetItem()](Db &db, const QString &month) {
                              // Each item is checked against its own set, since a number means
                              // something only within its set: 工资3 of the source may go into 工资7
                              // of the target, and 工资3 of the target may be a different item.
                              SalaryCopy::requireItems(db, sourceSet, {source});
                              SalaryCopy::requireItems(db, set, {target});
                              SalaryCopy::fromSet(db, scope, sourceSet, sourceMonth, source.column, set, month, target.column);
                          },
                          [scope, set, sourceSet, sourceMonth](Db &db, const QString &month) {
                              return SalaryCopy::passedBy(db, scope, sourceSet, sourceMonth, set, month);
                          }};
    });
}

// 读取数据: a month chosen and not locked, then its menu.
void popReadMenu(RecordListForm &list)
{
    // Month and lock are checked at each click, before the menu is looked up, so its two actions
    // start from a month that is chosen and not locked.
    if (list.sheet()->selectedMonth().isEmpty()) {
        prompt().message(u"请选择工资月份！"_s, u"提示"_s, Prompt::Icon::Exclamation);
        list.sheet()->monthCombo()->setFocus();
        return;
    }
    if (list.sheet()->locked()) {
        prompt().message(list.module().sheet->lockedMessage, u"提示"_s, Prompt::Icon::Exclamation);
        return;
    }
    // The menu is made at the first click and found again by its name afterwards; without the
    // lookup each click would add another menu. As a child of the list it goes when the list goes,
    // and so do the connections, which have the form as their context.
    auto *menu = list.findChild<QMenu *>(u"PopupMenu8"_s);
    if (!menu) {
        menu = new QMenu(&list);
        menu->setObjectName(u"PopupMenu8"_s);
        RecordListForm *form = &list;
        menu->addAction(u"读取本帐套其他月份工资数据"_s, form, [form] { readOtherMonth(*form); })->setObjectName(u"N6"_s);
        menu->addAction(u"读取其他帐套工资数据"_s, form, [form] { readOtherSet(*form); })->setObjectName(u"N7"_s);
    }
    if (auto *button = list.findChild<QToolButton *>(u"SpeedButton3"_s))
        popupUnder(button, menu);
}

// 打印工资条 and 打印工资表: the print window over the rows the sheet shows.
void printSheet(RecordListForm &list, SalaryPrintKind kind)
{
    // A value typed into the grid is stored first, so that it prints.
    if (list.recordSet().isEditing()) {
        // A failed post ends the printing as well, so the paper does not show an amount the
        // database refused.
        try {
            list.recordSet().post();
        } catch (const DbError &e) {
            KorvanApplication::showFailure(e, u"打印前保存正在修改的工资行失败，没有保存任何内容。"_s);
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

// Deletes the month's rows whose number is no longer among the set's members. With rows for 1, 2
// and 3 and members 1 and 3, row 2 goes, unless the archive holds 2 outside the scope. The
// statement does not look at 锁定, so the lock has to be settled before the call. Returns the number
// of rows deleted.
int removeLeavers(Db &db, const QString &scope, const QString &set, const QString &month)
{
    Transaction tx(db);
    const int removed = db.exec(
        u"delete from [工资管理] where [工资帐套]=? and [所属月份]=? and not exists (select 1 from [工资帐套员工] m "
          "where m.[工资帐套]=[工资管理].[工资帐套] and m.[员工编号]=[工资管理].[员工编号]"_s
            + db.dialect().lookupPerRow() + u") and "_s
            + notOutsideArchiveScope(db.dialect(), scope, u"[工资管理].[员工编号]"_s),
        {set, month}, u"remove the leavers from the salary month"_s);
    tx.commit();
    return removed;
}

// Gives each member without a row in the month one new row. Say A is listed with sid 1 and 5, B
// with sid 3, and B already has a row. On the server A's two listings get present 0 and B's gets 1
// from the month row; of A's, sid 1 has listing 1, so one row for A is inserted. The local form
// reaches the same by its two "not exists". A second run finds A's row and adds nothing.
int addJoiners(Db &db, const QString &scope, const QString &set, const QString &month)
{
    // The members without a row of the month, each by his first listing,
    // unless the archive holds him outside the scope. The local file looks
    // each member's other listings, month row and archive row up by his
    // number. The server sorts the members together with the month's
    // numbers and those of the archive outside the scope, and keeps the
    // first listing of a number with neither: no join its planner could
    // run, without statistics, as a nested loop reading the month again for
    // every member.
    const QString joiners = db.engine() == Engine::Postgres
        ? u"(select a.*,max(a.[k]) over (partition by a.[员工编号]) as [present],row_number() over (partition by "
            "a.[员工编号] order by a.[sid]) as [listing] from (select [员工编号],[员工姓名],[sid],0 as [k] from [工资帐套员工] "
            "where [工资帐套]=? and [员工编号] is not null union all select [员工编号],null,null,1 from [工资管理] "
            "where [工资帐套]=? and [所属月份]=? union all select [编号],null,null,1 from [人事档案] where not "_s
              + scopeCondition(scope, u"coalesce([所属部门],'')"_s) + u") a) m where m.[present]=0 and m.[listing]=1"_s
        : u"[工资帐套员工] m where m.[工资帐套]=? and m.[员工编号] is not null and not exists "
            "(select 1 from [工资帐套员工] d where d.[员工编号]=m.[员工编号] and d.[工资帐套]=m.[工资帐套] and d.[sid]<m.[sid]) "
            "and not exists (select 1 from [工资管理] w where w.[工资帐套]=? and w.[所属月份]=? "
            "and w.[员工编号]=m.[员工编号]) and "_s + notOutsideArchiveScope(db.dialect(), scope, u"m.[员工编号]"_s);
    // Opened before the two hold calls, so that they, the insert and the archive copy belong to
    // one transaction. The holds stand ahead of the insert because the insert reads the members
    // and the archive.
    Transaction tx(db);
    SalaryMembers::holdMembers(db, set);
    holdEmployeesInScope(db, scope);
    // 65 columns meet 65 values: set, month, number, name, 60 zeros and the false of 锁定. Of the
    // five parameters the first two fill the select list; the other three, set, set and month,
    // belong to joiners. Both engine forms take these three in the same order, so a change to one
    // form's placeholders has to be made in the other too.
    const int added = db.exec(
        u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名],"_s + itemColumns(u"[%1]"_s)
            + u",[锁定]) select ?,?,m.[员工编号],m.[员工姓名],"_s + QStringList(kItemColumns, u"0"_s).join(QLatin1Char(',')) + u","_s
            + db.dialect().boolLiteral(false) + u" from "_s + joiners + u" order by m.[员工编号]"_s,
        {set, month, set, set, month}, u"add the joiners to the salary month"_s);
    // The insert names neither 所属部门 nor the job columns, so this has to follow it, and before the
    // commit, lest rows without them be stored.
    SalaryMonths::copyArchiveColumns(db, set, month);
    tx.commit();
    return added;
}

// Belongs after the refresh: its queries look for leavers still in the month and members still
// without a row. Asked before, they would also find the people the refresh is about to handle.
QString refreshPassedBy(Db &db, const QString &scope, const QString &set, const QString &month, bool removed, bool added)
{
    QStringList lines;
    if (removed) {
        // The same search as in removeLeavers but without its scope condition, so it finds the
        // rows that condition kept back. The scope goes to sortByArchive instead.
        const PassedBy kept = sortByArchive(
            db, scope,
            u"select w.[员工编号],w.[员工姓名] from [工资管理] w where w.[工资帐套]=? and w.[所属月份]=? and not exists "
              "(select 1 from [工资帐套员工] m where m.[工资帐套]=w.[工资帐套] and m.[员工编号]=w.[员工编号]"_s
                + db.dialect().lookupPerRow() + u")"_s,
            {set, month}, u"find the leavers kept in the salary month"_s);
        lines << kept.passedByLines(u"已不在帐套中的员工"_s, u"移出本月工资表"_s, u"刷新"_s);
    }
    if (added) {
        // The parameters follow the text: the first set is for the members outside, the second set
        // and the month for the rows inside "not exists".
        const PassedBy missing = sortByArchive(
            db, scope,
            u"select m.[员工编号],m.[员工姓名] from [工资帐套员工] m where m.[工资帐套]=? and not exists "
              "(select 1 from [工资管理] w where w.[工资帐套]=? and w.[所属月份]=? and w.[员工编号]=m.[员工编号]"_s
                + db.dialect().lookupPerRow() + u")"_s,
            {set, set, month}, u"find the members left out of the salary month"_s);
        lines << missing.passedByLines(u"帐套人员"_s, u"加入本月工资表"_s, u"刷新"_s);
    }
    return lines.join(QLatin1Char('\n'));
}

// Touches the 60 item columns and leaves names, departments and 锁定 alone. A month without rows is
// no error and returns 0.
int zero(Db &db, const QString &set, const QString &month)
{
    Transaction tx(db);
    const int zeroed = db.exec(u"update [工资管理] set "_s + itemColumns(u"[%1]=0"_s)
                                   + u" where [工资帐套]=? and [所属月份]=?"_s,
                               {set, month}, u"zero the salary month"_s);
    tx.commit();
    return zeroed;
}

} // namespace SalarySheet

RecordModule salarySheetModule()
{
    RecordModule m;
    m.table = kTable;
    m.recordName = u"工资记录"_s;
    m.keyOrder = u" order by [所属月份] desc,[员工编号]"_s;
    m.listOrder = u" order by [所属月份] desc,员工编号"_s;
    m.columns = sheetColumns();
    m.frozenColumns = 4;
    m.departmentTabFirst = true;
    m.categoryTab = u"其他属性"_s;
    m.attributeCategories = true;
    m.categoryOrder = u" order by [所属月份] desc,[员工编号]"_s;
    // Ties the items to the columns: the prefix 工资 and an item's number give its column, so number
    // 5 is 工资5. The names here have to match those in SalaryPrint::columns and salaryQuerySpec,
    // which read the same [工资帐套项目].
    MonthlySheet sheet;
    sheet.itemTable = u"工资帐套项目"_s;
    sheet.itemNameColumn = u"工资项目"_s;
    sheet.itemPrefix = u"工资"_s;
    sheet.itemCount = kItemColumns;
    sheet.itemWidthColumn = u"显示宽度"_s;
    sheet.itemDecimalsColumn = u"小数位数"_s;
    sheet.groupColumn = u"工资帐套"_s;
    sheet.monthLabel = u"工资月份："_s;
    sheet.lockedMessage = u"当前月份工资已经锁定！"_s;
    m.sheet = sheet;
    m.queryCaption = u"工资查询"_s;
    m.reducedBarName = u"Panel3"_s;
    m.doubleClick = editCard;
    // Built apart from the list below because moduleButton takes no hint. The object names matter
    // beyond looks: the menus of 读取数据, 人事刷新 and 批量修改 find their buttons by SpeedButton3,
    // SpeedButton5 and SpeedButton1.
    ToolButton interfaceButton = moduleButton(u"SpeedButton10"_s, u"接口数据"_s, interfaceData);
    interfaceButton.hint = u"取得系统接口数据"_s;
    ToolButton import = moduleButton(u"SpeedButton15"_s, u"导入数据"_s, importMonth);
    import.hint = u"从Excel导入数据到本系统"_s;
    m.toolbar = {interfaceButton,
                 moduleButton(u"SpeedButton12"_s, u"工资计算"_s, calculate),
                 moduleButton(u"SpeedButton21"_s, u"数据清零"_s, zero),
                 moduleButton(u"SpeedButton3"_s, u"读取数据"_s, popReadMenu),
                 moduleButton(u"SpeedButton5"_s, u"人事刷新"_s, popRefreshMenu),
                 moduleButton(u"SpeedButton2"_s, u"卡片修改"_s, editCard),
                 moduleButton(u"SpeedButton1"_s, u"批量修改"_s, popBatchMenu),
                 moduleButton(u"SpeedButton4"_s, u"工资查询"_s, query),
                 toolButton(A::ShowAll, u"SpeedButton14"_s, u"全部记录"_s),
                 moduleButton(u"SpeedButton6"_s, u"打印工资条"_s, printSlips),
                 moduleButton(u"SpeedButton9"_s, u"打印工资表"_s, printTable),
                 toolButton(A::Export, u"SpeedButton7"_s, u"导出数据"_s),
                 import,
                 toolButton(A::Close, u"SpeedButton8"_s, u"关闭窗口"_s)};
    m.reducedToolbar = {moduleButton(u"SpeedButton13"_s, u"工资查询"_s, query),
                        toolButton(A::ShowAll, u"SpeedButton16"_s, u"全部记录"_s),
                        moduleButton(u"SpeedButton17"_s, u"打印工资条"_s, printSlips),
                        moduleButton(u"SpeedButton18"_s, u"打印工资表"_s, printTable),
                        toolButton(A::Export, u"SpeedButton19"_s, u"导出数据"_s),
                        toolButton(A::Close, u"SpeedButton20"_s, u"关闭窗口"_s)};
    // Counted from 0, these are 打印工资条, 打印工资表 and 导出数据. A button put in before them shifts the
    // numbers, and the flag would land on the wrong ones.
    for (int i : {2, 3, 4})
        m.reducedToolbar[i].guarded = true;
    return m;
}

TfrmGongzi::TfrmGongzi(ShellContext &ctx, QWidget *parent)
    : RecordListForm(ctx, salarySheetModule(), u"TfrmGongzi"_s, parent)
{
}

void TfrmGongzi::loadWindowData()
{
    // m_taxThreshold is set back to 0 after this and before the query, so a value from an earlier
    // showing cannot survive. A missing row, a null or a DbError leaves 0 and the sheet still
    // opens. calculate does not use this value but reads the threshold itself.
    RecordListForm::loadWindowData();
    // The threshold the calculation subtracts, as it stands at this showing.
    m_taxThreshold = u"0"_s;
    try {
        const Rows settings = context().dm.db().query(u"select [起征额] from [系统信息]"_s, {}, u"read the tax threshold"_s);
        if (!settings.isEmpty() && !settings.data.at(0).at(0).isNull())
            m_taxThreshold = settings.data.at(0).at(0).toString();
    } catch (const DbError &) {
        m_taxThreshold = u"0"_s;
    }
}

SheetQuerySpec salaryQuerySpec(const QString &set)
{
    SheetQuerySpec spec;
    spec.table = kTable;
    spec.itemTable = u"工资帐套项目"_s;
    spec.itemColumn = u"工资项目"_s;
    spec.prefix = u"工资"_s;
    spec.textFields = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"所属月份"_s, u"职称"_s,
                       u"职务"_s,     u"工种"_s,     u"等级"_s,     u"身份证号"_s};
    // The set is quoted because it becomes part of the SQL text and is not bound as a parameter.
    // The same condition serves the months, the rows and the items, since [工资管理] and [工资帐套项目] both
    // have the column 工资帐套.
    const QString ofSet = u"[工资帐套]="_s + sqlQuote(set);
    spec.monthsSql = u"select distinct [所属月份] from [工资管理] where "_s + ofSet + u" order by [所属月份] desc"_s;
    spec.extraCondition = ofSet;
    spec.itemCondition = ofSet;
    // A batch value may read the sheet's item columns 工资1 .. 工资60 only.
    spec.resolveColumn = [](const QString &name) -> std::optional<QString> {
        // The table prefix of the resolved column decides, but the name comes back as it was
        // given. A name that resolves to another table, or not at all, gives nullopt.
        const std::optional<QString> column = SalaryFormula::resolve({}, name);
        if (column && column->startsWith(u"工资管理."_s))
            return name;
        return std::nullopt;
    };
    spec.findWindow = u"TfrmFindGz"_s;
    spec.updateWindow = u"TfrmUpdateGz"_s;
    spec.findCaption = u"工资档案查询"_s;
    spec.monthLabel = u"工资月份"_s;
    return spec;
}

void registerSalarySheet(WindowRegistry &windows)
{
    registerSheetCard(windows, kCard, u"修改工资信息"_s, salarySheetModule().sheet.value());
    // Registered with an empty set, as none is chosen yet; specOf and openSalarySheet build the
    // spec again with the real set when a dialog is used.
    registerSheetDialogs(windows, salaryQuerySpec({}));
    windows.add(u"TfrmGongzi"_s, [](ShellContext &ctx) { return new TfrmGongzi(ctx); });
}

void openSalarySheet(ShellContext &ctx, ListMode mode)
{
    // Both windows are fetched before the chooser is shown, so the operator is not asked for a set
    // that could not be opened.
    auto *chooser = ctx.windows.as<TfrmGongziOpen>(u"TfrmGongziOpen"_s);
    auto *sheet = ctx.windows.as<TfrmGongzi>(u"TfrmGongzi"_s);
    if (!chooser || !sheet) {
        sayNotAvailable(u"工资档案管理"_s);
        return;
    }
    chooser->askPass = mode == ListMode::lmManage;
    chooser->exec();
    if (!chooser->isOk)
        return;
    const QString set = chooser->chosenSet();
    // whereDep has to supply the word "where", as the set is joined on with "and". In query mode
    // the asked condition replaces this text altogether and must therefore be a complete clause;
    // the set reaches it through the spec's extraCondition.
    QString where = whereDep(ctx.dm.op.depRight) + u" and [工资帐套]="_s + sqlQuote(set);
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
        // The list opened next spans the set's months, so no month may remain chosen from an
        // earlier showing.
        sheet->sheet()->clearMonth();
        sheet->openList(u"select * from [工资管理] "_s + where + u" order by [所属月份] desc,员工编号"_s);
        if (mode == ListMode::lmManage)
            ctx.dm.addHistory(u"进入【工资档案管理】"_s, u"成功"_s);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【工资档案】失败，列表是空的。"_s);
        return;
    }
    // Set A opens as "【A】工资档案管理" in lmManage and "【A】工资档案查询" in lmQuery; the remaining modes end
    // in 报表.
    const char *suffix = mode == ListMode::lmManage ? "管理" : mode == ListMode::lmQuery ? "查询" : "报表";
    sheet->setListCaption(u"【%1】工资档案%2"_s.arg(set, QString::fromUtf8(suffix)));
    sheet->showModal();
}

// Opens one month directly, without chooser, password question or history entry, and in manage
// mode. There is no openList here: chooseMonth brings up the rows, so it has to follow preload and
// the choice of mode.
void openSalaryMonth(ShellContext &ctx, const QString &set, const QString &month, QWidget *opener)
{
    auto *sheet = ctx.windows.as<TfrmGongzi>(u"TfrmGongzi"_s);
    if (!sheet) {
        sayNotAvailable(u"打开月份工资"_s);
        return;
    }
    sheet->setGzztName(set);
    try {
        sheet->preload();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"打开工资帐套【%1】的工资表失败，列表是空的。"_s.arg(set));
        return;
    }
    sheet->setListMode(ListMode::lmManage);
    sheet->sheet()->chooseMonth(month);
    sheet->setListCaption(u"【%1】工资档案管理"_s.arg(set));
    sheet->showModalOver(opener);
}
