#include "leavermodules.h"

#include "selLzygDlg.h"
#include "staffmoves.h"

#include "archive/numbering.h"
#include "frame/records/archivetitles.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"

#include <memory>

namespace {

using A = ToolButton::Action;
using K = EditField::Kind;
using W = EditField::ShownWhen;
using S = QString;

// The tick boxes of both edit windows: end (resignation) or restore
// (re-hire) the employee's contracts and insurance.
const S kContractsTick = S("CheckBox1");
const S kInsuranceTick = S("CheckBox2");
// The unbound boxes of a new resignation.
const S kNewKind = S("ComboBox1");
const S kNewDate = S("DateTimePicker1");
const S kNewRemark = S("Memo1");
// What the re-hire's number question adds to the save's state: the number
// the restored archive row takes, and whether it came from the numbering.
const S kNewNumber = S("新编号");
const S kAutoNumber = S("自动编号");

// The archive's columns after the module's own, as the archive lays them
// out; applyArchiveTitles gives them the archive's titles and widths.
QList<GridColumn> archiveTail()
{
    QList<GridColumn> tail;
    for (const char *f : {"曾用名", "英文名", "性别", "年龄", "身份证号", "政治面貌", "民族", "籍贯", "学位", "第一学历",
                          "第一学历专业", "第一学历毕业院校", "第二学历", "第二学历专业", "第二学历毕业院校", "出生日期",
                          "婚否", "毕业时间", "电脑水平", "外语种类1", "外语水平1", "外语种类2", "外语水平2", "外语种类3",
                          "外语水平3", "特长", "家庭地址", "联系电话", "手机号码", "电子邮件", "住房情况", "常住人口",
                          "外籍人士", "参加工作时间", "总工龄", "工种", "等级", "职务", "职称", "本单位工龄", "在职类别",
                          "银行账号"})
        tail << moduleColumn(S::fromUtf8(f), 80);
    GridColumn pay = styledColumn(moduleColumn(S("基本工资"), 80), Qt::blue, true);
    pay.format = S("￥,0.00;-￥,0.00");
    tail << pay << moduleColumn(S("录入日期"), 80);
    for (const char *kind : {"文本项目", "日期项目", "数字项目"}) {
        for (int i = 1; i <= 16; ++i)
            tail << moduleColumn(S::fromUtf8(kind) + S::number(i), 80);
    }
    GridColumn health = moduleColumn(S("健康状况"), 80);
    health.visible = false;
    tail << health;
    return tail;
}

// The texts that tell the resignation list from the re-hire list.
struct LeaverTexts {
    S table;  // 员工离职
    S word;   // 离职
    S kind;   // 离职类型
    S date;   // 离职时间
    S report; // lizhi
};

// The columns, toolbars, queries and reports both lists share; `add` is the
// handler of 添加离职 / 添加复职.
RecordModule leaverList(const LeaverTexts &t, const QList<GridColumn> &own, const ListHandler &add)
{
    const S word = t.word;
    RecordModule m;
    m.table = t.table;
    m.numberColumn = S("编号");
    m.nameColumn = S("姓名");
    m.recordName = word + S("记录");
    m.keyOrder = S(" order by [编号]");
    m.listOrder = S(" order by [编号]");
    m.columns = employeeColumns(S("编号"), S("姓名"));
    m.columns << moduleColumn(S("所属部门"), 150) << moduleColumn(S("调入时间"), 80) << own << archiveTail();
    m.frozenColumns = 3;
    m.queryFields.text = {S("编号"), S("姓名"), S("所属部门"), t.kind, S("职称"), S("职务"), S("工种"), S("等级"), S("备注")};
    m.queryFields.number = {S("基本工资")};
    m.queryFields.date = {t.date, S("调入时间")};
    m.queryFields.sort = {S("编号"), S("姓名"), S("所属部门"), t.kind, S("职称"), S("职务"), S("工种"), S("等级"),
                          S("基本工资"), t.date, S("调入时间")};
    m.queryTitle = t.table + S("_高级查询");
    m.easyQuery = true;
    m.addCaption = S("添加") + word;
    m.queryCaption = word + S("查询");
    m.importCaption = S("导入数据_") + t.table;
    m.prints = {{S("报表打印"), t.report, S("printReportItem"), S("设计%1报表").arg(word), S("designReportItem")},
                {S("打印%1单").arg(word), t.report + S("Dan"), S("printNoticeItem"), S("设计%1单").arg(word),
                 S("designNoticeItem")}};
    m.printKeepsEdit = true;
    m.toolbar = {moduleButton(S("SpeedButton1"), m.addCaption, add),
                 toolButton(A::Edit, S("SpeedButton2"), S("修改") + word),
                 toolButton(A::DeleteOne, S("SpeedButton3"), S("单个删除")),
                 toolButton(A::Query, S("SpeedButton4"), m.queryCaption),
                 toolButton(A::DesignMenu, S("SpeedButton6"), S("报表设计")),
                 toolButton(A::Export, S("SpeedButton7"), S("导出数据")),
                 toolButton(A::Import, S("SpeedButton9"), S("导入数据")),
                 toolButton(A::Print, S("SpeedButton10"), S("报表打印")),
                 toolButton(A::ToggleTree, S("SpeedButton11"), S("隐藏部门")),
                 toolButton(A::Close, S("SpeedButton8"), S("关闭窗口")),
                 toolButton(A::DeleteMarked, S("SpeedButton15"), S("批量删除")),
                 toolButton(A::ShowAll, S("SpeedButton14"), S("全部记录")),
                 toolButton(A::Print, S("SpeedButton13"), S("打印%1单").arg(word), 1)};
    m.reducedToolbar = {toolButton(A::ToggleTree, S("SpeedButton21"), S("隐藏部门")),
                        toolButton(A::Query, S("SpeedButton22"), m.queryCaption),
                        toolButton(A::ShowAll, S("SpeedButton23"), S("全部记录")),
                        toolButton(A::Print, S("SpeedButton24"), S("报表打印"), 0, true),
                        toolButton(A::Print, S("SpeedButton25"), S("打印%1单").arg(word), 1, true),
                        toolButton(A::Export, S("SpeedButton26"), S("导出数据"), 0, true),
                        toolButton(A::Close, S("SpeedButton27"), S("关闭窗口"))};
    m.gridMenu = {moduleButton(S("N1"), m.addCaption, add),
                  toolButton(A::Edit, S("N2"), S("修改") + word),
                  toolButton(A::DeleteOne, S("N3"), S("删除") + word),
                  toolButton(A::Print, S("N4"), S("打印报表")),
                  toolButton(A::Print, S("N5"), S("打印%1单").arg(word), 1)};
    // The archive's own titles, widths and visibility rule the grid.
    m.onShow = [](Db &db, DataGrid &grid) { applyArchiveTitles(db, grid); };
    return m;
}

EditField box(const char *field, const char *label, K kind, const char *objectName, W shown = W::Always)
{
    EditField f = editField(S::fromUtf8(field), S::fromUtf8(label), kind, S::fromLatin1(objectName));
    f.shownWhen = shown;
    return f;
}

// The employee's archive values, shown and never edited.
QList<EditField> employeeBoxes(W shown)
{
    QList<EditField> boxes;
    const char *const fields[][3] = {{"编号", "编号：", "DBEdit1"},           {"姓名", "姓名：", "DBEdit2"},
                                     {"所属部门", "所属部门：", "DBEdit21"},   {"职称", "职称：", "DBComboBox24"},
                                     {"职务", "职务：", "DBComboBox22"},       {"工种", "工种：", "DBComboBox25"},
                                     {"等级", "等级：", "DBComboBox23"},       {"调入时间", "调入时间：", "DBDateTimeEditEh8"},
                                     {"基本工资", "基本工资：", "DBEdit25"}};
    for (const auto &f : fields)
        boxes << readOnlyField(box(f[0], f[1], K::Text, f[2], shown));
    return boxes;
}

// The kind of the move, from its dictionary table, required.
EditField kindBox(const char *field, const char *dictionary, const char *objectName, W shown, bool unbound)
{
    EditField f = box(field, "", K::Combo, objectName, shown);
    f.dictionary = S::fromUtf8(dictionary);
    f.label = f.dictionary + S("：");
    f.requiredMessage = f.dictionary + S("必须填写！");
    f.unbound = unbound;
    return f;
}

// The edit windows ask the same question before a move and say the same
// when it is done.
void askBeforeMove(EditSpec &e, const S &question)
{
    e.identityBoxes = false;
    e.question = question;
    e.questionCaption = S("确认");
    e.questionWhen = W::Adding;
    e.questionInformationIcon = true;
    e.successMessage = S("操作成功！");
}

void fillResignation(EditSpec &e)
{
    e.formName = S("TfrmAddLizhi");
    e.windowCaption = S("添加员工离职");
    e.recordWord = S("离职记录");
    // Adding shows the picked employees in place of one employee's boxes.
    e.fields = employeeBoxes(W::Editing);
    EditField newDate = box("DateTimePicker1", "离职时间：", K::Date, "DateTimePicker1", W::Adding);
    newDate.unbound = true;
    EditField newRemark = box("Memo1", "离职说明：", K::Memo, "Memo1", W::Adding);
    newRemark.unbound = true;
    e.fields << kindBox("离职类型", "离职类型", "DBComboBox1", W::Editing, false)
             << box("离职时间", "离职时间：", K::Date, "DBDateTimeEditEh1", W::Editing)
             << box("备注", "离职说明：", K::Memo, "DBMemo1", W::Editing) << kindBox("ComboBox1", "离职类型", "ComboBox1", W::Adding, true)
             << newDate << newRemark;
    e.ticks = {{S("同时解除合同信息"), kContractsTick, true}, {S("同时解除保险信息"), kInsuranceTick, true}};
    askBeforeMove(e, S("是否确定进行员工离职操作？"));
    e.check = [](const EditState &s) -> std::optional<EditRefusal> {
        if (s.adding && !DateText::parseDate(s.text(kNewDate).trimmed()))
            return EditRefusal{S("离职时间不是有效的日期！"), kNewDate};
        return std::nullopt;
    };
    e.save = [](Db &db, const EditSave &save) {
        const bool contracts = save.state.isTicked(kContractsTick);
        const bool insurance = save.state.isTicked(kInsuranceTick);
        if (save.adding) {
            const ResignInput input{save.state.text(kNewKind).trimmed(),
                                    DateText::date(*DateText::parseDate(save.state.text(kNewDate).trimmed())),
                                    save.state.text(kNewRemark), contracts, insurance};
            StaffMoves::resign(db, save.pickedValues(S("员工编号")), input, [](int index) {
                if (WaitWindow *wait = WaitWindow::current())
                    wait->step(index);
            });
            save.list.refresh();
            return;
        }
        // An edit re-runs the ticked statements for the row's employee.
        const S number = save.list.value(S("编号")).toString();
        const S name = save.list.value(S("姓名")).toString();
        if (contracts)
            StaffMoves::endContracts(db, number, name);
        if (insurance)
            StaffMoves::endInsurance(db, number, name);
        save.list.post();
    };
}

// Asks for the number the re-hired employee takes when the leaver's own is
// in the archive again: typed (Yes) until one is free, or the next automatic
// number (No). False when the operator cancels the typing.
bool chooseRehireNumber(Db &db, RecordSet &list, EditState &state)
{
    if (!state.adding)
        return true;
    const S number = list.value(S("编号")).toString();
    if (!StaffMoves::inArchive(db, number))
        return true;
    const auto answer = prompt().ask(S("此编号已经被其他人所使用！选择【是】手动输入新的编号，选择【否】系统进行自动编号！"),
                                     S("提示"), Prompt::Buttons::YesNo, Prompt::Icon::Information);
    if (answer != Prompt::Answer::Yes) {
        state.texts.insert(kNewNumber, Numbering::getNum(db));
        state.texts.insert(kAutoNumber, S("1"));
        return true;
    }
    for (;;) {
        const S typed = prompt().input(S("输入新编号"), S("请输入员工的新编号："));
        if (typed.isNull())
            return false;
        const S candidate = typed.trimmed();
        if (candidate.isEmpty()) {
            prompt().message(S("编号不能为空！"), S("提示"), Prompt::Icon::Exclamation);
            continue;
        }
        if (const auto problem = columnTextProblem(S("人事档案"), S("编号"), S("新编号"), candidate)) {
            prompt().message(*problem, S("提示"), Prompt::Icon::Exclamation);
            continue;
        }
        if (StaffMoves::inArchive(db, candidate)) {
            prompt().message(S("此编号已经被其他人所使用！"), S("提示"), Prompt::Icon::Exclamation);
            continue;
        }
        state.texts.insert(kNewNumber, candidate);
        return true;
    }
}

void fillRehire(EditSpec &e, const std::shared_ptr<qint64> &leaver)
{
    e.formName = S("TfrmAddfuzhi");
    e.windowCaption = S("添加员工复职");
    e.recordWord = S("复职记录");
    e.fields = employeeBoxes(W::Always);
    e.fields << kindBox("复职类型", "复职类型", "DBComboBox1", W::Always, false)
             << box("复职时间", "复职时间：", K::Date, "DBDateTimeEditEh1") << box("备注", "复职说明：", K::Memo, "DBMemo1");
    e.ticks = {{S("同时恢复合同信息"), kContractsTick, true}, {S("同时恢复保险信息"), kInsuranceTick, true}};
    askBeforeMove(e, S("是否确定进行员工复职操作？"));
    e.beforeSave = chooseRehireNumber;
    e.save = [leaver](Db &db, const EditSave &save) {
        RecordSet &list = save.list;
        const bool contracts = save.state.isTicked(kContractsTick);
        const bool insurance = save.state.isTicked(kInsuranceTick);
        if (!save.adding) {
            // An edit re-runs the ticked restores for the row's employee.
            const S number = list.value(S("编号")).toString();
            const S name = list.value(S("姓名")).toString();
            if (contracts)
                StaffMoves::restoreContracts(db, number, name);
            if (insurance)
                StaffMoves::restoreInsurance(db, number, name);
            list.post();
            return;
        }
        list.checkPendingRow();
        const auto date = DateText::parseDate(DateText::fromVariant(list.value(S("复职时间"))).toString());
        const RehireInput input{list.value(S("复职类型")).toString().trimmed(),
                                date ? DateText::date(*date) : S(),
                                list.value(S("备注")).toString(),
                                contracts,
                                insurance,
                                save.state.text(kNewNumber)};
        // The move writes the re-hire row itself, photo included; the list's
        // pending copy only showed it.
        const RehireRow row = StaffMoves::rehire(db, *leaver, input);
        StaffMoves::insertRehireRow(db, row);
        if (!save.state.text(kAutoNumber).isEmpty())
            Numbering::incNum(db);
        list.cancel();
        list.refresh();
        list.locate(S("编号"), row.value(S("编号")));
    };
}

// 添加复职: one leaver from the picker, copied into a new re-hire row of the
// list (but its key and remark) dated today, then the edit window over it.
void addRehire(RecordListForm &list, const std::shared_ptr<qint64> &leaver)
{
    auto *picker = list.context().windows.as<TfrmSelLzyg>(S("TfrmSelLzyg"));
    if (!picker)
        return;
    picker->exec();
    if (!picker->isOk)
        return;
    RecordSet &from = picker->ADOQuery1();
    RecordSet &rs = list.recordSet();
    try {
        *leaver = picker->pickedId();
        rs.append();
        for (const S &f : rs.fieldNames()) {
            const bool ownColumn = f.compare(S("sid"), Qt::CaseInsensitive) == 0 || f == S("备注");
            if (!ownColumn && from.hasField(f) && !from.isBlobField(f))
                rs.setValue(f, from.value(f));
        }
        rs.setValue(S("复职时间"), DateText::date(Clock::today()));
    } catch (const DbError &e) {
        if (rs.state() == RecordSet::State::Insert)
            rs.cancel();
        KorvanApplication::showFailure(e);
        return;
    }
    list.editForm()->prepare(RecordEditForm::View::Identity, S("添加员工复职"));
    list.editForm()->exec();
}

} // namespace

RecordModule resignationModule()
{
    GridColumn remark = moduleColumn(S("备注"), 200);
    remark.title = S("离职说明");
    RecordModule m = leaverList({S("员工离职"), S("离职"), S("离职类型"), S("离职时间"), S("lizhi")},
                                {moduleColumn(S("离职类型"), 80), moduleColumn(S("离职时间"), 80), remark},
                                // The list appends no row: the save moves every picked employee.
                                [](RecordListForm &list) { list.addForPicked(); });
    m.addEditCaption = S("添加员工离职");
    m.editCaption = S("修改离职信息");
    fillResignation(m.edit);
    return m;
}

RecordModule rehireModule()
{
    GridColumn remark = moduleColumn(S("备注"), 200);
    remark.title = S("复职说明");
    // The leaver 添加复职 picked, until the save moves it back.
    const auto leaver = std::make_shared<qint64>(0);
    RecordModule m = leaverList({S("员工复职"), S("复职"), S("复职类型"), S("复职时间"), S("fuzhi")},
                                {moduleColumn(S("离职类型"), 80), moduleColumn(S("离职时间"), 80),
                                 moduleColumn(S("复职类型"), 80), moduleColumn(S("复职时间"), 80), remark},
                                [leaver](RecordListForm &list) { addRehire(list, leaver); });
    m.editCaption = S("修改复职记录");
    fillRehire(m.edit, leaver);
    return m;
}

void registerLeavers(WindowRegistry &windows)
{
    windows.add(S("TfrmSelLzyg"), [](ShellContext &ctx) { return new TfrmSelLzyg(ctx.dm); });
    windows.add(S("TfrmLiZhi"), [](ShellContext &ctx) { return new RecordListForm(ctx, resignationModule(), S("TfrmLiZhi")); });
    windows.add(S("TfrmFuZhi"), [](ShellContext &ctx) { return new RecordListForm(ctx, rehireModule(), S("TfrmFuZhi")); });
}
