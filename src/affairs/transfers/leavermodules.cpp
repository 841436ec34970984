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

using namespace Qt::StringLiterals;

namespace {

using A = ToolButton::Action;
using K = EditField::Kind;
using W = EditField::ShownWhen;

// The tick boxes of both edit windows: end (resignation) or restore
// (re-hire) the employee's contracts and insurance.
const QString kContractsTick = u"CheckBox1"_s;
const QString kInsuranceTick = u"CheckBox2"_s;
// The unbound boxes of a new resignation.
const QString kNewKind = u"ComboBox1"_s;
const QString kNewDate = u"DateTimePicker1"_s;
const QString kNewRemark = u"Memo1"_s;
// What the re-hire's number question adds to the save's state: the number
// the restored archive row takes, and whether it came from the numbering.
const QString kNewNumber = u"新编号"_s;
const QString kAutoNumber = u"自动编号"_s;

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
        tail << moduleColumn(QString::fromUtf8(f), 80);
    GridColumn pay = styledColumn(moduleColumn(u"基本工资"_s, 80), Qt::blue, true);
    pay.format = u"￥,0.00;-￥,0.00"_s;
    tail << pay << moduleColumn(u"录入日期"_s, 80);
    for (const char *kind : {"文本项目", "日期项目", "数字项目"}) {
        for (int i = 1; i <= 16; ++i)
            tail << moduleColumn(QString::fromUtf8(kind) + QString::number(i), 80);
    }
    GridColumn health = moduleColumn(u"健康状况"_s, 80);
    health.visible = false;
    tail << health;
    return tail;
}

// The texts that tell the resignation list from the re-hire list.
struct LeaverTexts {
    QString table;  // 员工离职
    QString word;   // 离职
    QString kind;   // 离职类型
    QString date;   // 离职时间
    QString report; // lizhi
};

// The columns, toolbars, queries and reports both lists share; `add` is the
// handler of 添加离职 / 添加复职.
RecordModule leaverList(const LeaverTexts &t, const QList<GridColumn> &own, const ListHandler &add)
{
    const QString word = t.word;
    RecordModule m;
    m.table = t.table;
    // A leaver is no longer in the archive: his row's own department, which
    // the list is scoped by, decides; a re-hired employee is in it again.
    m.scopeAtWrite = t.table != u"员工离职"_s;
    m.numberColumn = u"编号"_s;
    m.nameColumn = u"姓名"_s;
    m.recordName = word + u"记录"_s;
    m.keyOrder = u" order by [编号]"_s;
    m.listOrder = u" order by [编号]"_s;
    m.columns = employeeColumns(u"编号"_s, u"姓名"_s);
    m.columns << moduleColumn(u"所属部门"_s, 150) << moduleColumn(u"调入时间"_s, 80) << own << archiveTail();
    m.frozenColumns = 3;
    m.queryFields.text = {u"编号"_s, u"姓名"_s, u"所属部门"_s, t.kind, u"职称"_s, u"职务"_s, u"工种"_s, u"等级"_s, u"备注"_s};
    m.queryFields.number = {u"基本工资"_s};
    m.queryFields.date = {t.date, u"调入时间"_s};
    m.queryFields.sort = {u"编号"_s, u"姓名"_s, u"所属部门"_s, t.kind, u"职称"_s, u"职务"_s, u"工种"_s, u"等级"_s,
                          u"基本工资"_s, t.date, u"调入时间"_s};
    m.queryTitle = t.table + u"_高级查询"_s;
    m.easyQuery = true;
    m.addCaption = u"添加"_s + word;
    m.queryCaption = word + u"查询"_s;
    m.importCaption = u"导入数据_"_s + t.table;
    m.prints = {{.caption = u"报表打印"_s, .templateName = t.report, .objectName = u"printReportItem"_s,
                 .designCaption = u"设计%1报表"_s.arg(word), .designObjectName = u"designReportItem"_s},
                {.caption = u"打印%1单"_s.arg(word), .templateName = t.report + u"Dan"_s,
                 .objectName = u"printNoticeItem"_s, .designCaption = u"设计%1单"_s.arg(word),
                 .designObjectName = u"designNoticeItem"_s}};
    m.printKeepsEdit = true;
    m.toolbar = {moduleButton(u"SpeedButton1"_s, m.addCaption, add),
                 toolButton(A::Edit, u"SpeedButton2"_s, u"修改"_s + word),
                 toolButton(A::DeleteOne, u"SpeedButton3"_s, u"单个删除"_s),
                 toolButton(A::Query, u"SpeedButton4"_s, m.queryCaption),
                 toolButton(A::DesignMenu, u"SpeedButton6"_s, u"报表设计"_s),
                 toolButton(A::Export, u"SpeedButton7"_s, u"导出数据"_s),
                 toolButton(A::Import, u"SpeedButton9"_s, u"导入数据"_s),
                 toolButton(A::Print, u"SpeedButton10"_s, u"报表打印"_s),
                 toolButton(A::ToggleTree, u"SpeedButton11"_s, u"隐藏部门"_s),
                 toolButton(A::DeleteMarked, u"SpeedButton15"_s, u"批量删除"_s),
                 toolButton(A::ShowAll, u"SpeedButton14"_s, u"全部记录"_s),
                 toolButton(A::Print, u"SpeedButton13"_s, u"打印%1单"_s.arg(word), 1),
                 toolButton(A::Close, u"SpeedButton8"_s, u"关闭窗口"_s)};
    m.reducedToolbar = {toolButton(A::ToggleTree, u"SpeedButton21"_s, u"隐藏部门"_s),
                        toolButton(A::Query, u"SpeedButton22"_s, m.queryCaption),
                        toolButton(A::ShowAll, u"SpeedButton23"_s, u"全部记录"_s),
                        toolButton(A::Print, u"SpeedButton24"_s, u"报表打印"_s, 0, true),
                        toolButton(A::Print, u"SpeedButton25"_s, u"打印%1单"_s.arg(word), 1, true),
                        toolButton(A::Export, u"SpeedButton26"_s, u"导出数据"_s, 0, true),
                        toolButton(A::Close, u"SpeedButton27"_s, u"关闭窗口"_s)};
    m.gridMenu = {moduleButton(u"N1"_s, m.addCaption, add),
                  toolButton(A::Edit, u"N2"_s, u"修改"_s + word),
                  toolButton(A::DeleteOne, u"N3"_s, u"删除"_s + word),
                  toolButton(A::Print, u"N4"_s, u"打印报表"_s),
                  toolButton(A::Print, u"N5"_s, u"打印%1单"_s.arg(word), 1)};
    // The archive's own titles, widths and visibility rule the grid.
    m.onShow = [](Db &db, DataGrid &grid) { applyArchiveTitles(db, grid); };
    return m;
}

EditField box(const char *field, const char *label, K kind, const char *objectName, W shown = W::Always)
{
    EditField f = editField(QString::fromUtf8(field), QString::fromUtf8(label), kind, QString::fromLatin1(objectName));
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
    f.dictionary = QString::fromUtf8(dictionary);
    f.label = f.dictionary + u"："_s;
    f.requiredMessage = f.dictionary + u"必须填写！"_s;
    f.unbound = unbound;
    return f;
}

// The edit windows ask the same question before a move and say the same
// when it is done.
void askBeforeMove(EditSpec &e, const QString &question)
{
    e.identityBoxes = false;
    e.question = question;
    e.questionCaption = u"确认"_s;
    e.questionWhen = W::Adding;
    e.questionInformationIcon = true;
    e.successMessage = u"操作成功！"_s;
}

void fillResignation(EditSpec &e)
{
    e.formName = u"TfrmAddLizhi"_s;
    e.windowCaption = u"添加员工离职"_s;
    e.recordWord = u"离职记录"_s;
    e.addFailedAction = u"办理员工离职"_s;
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
    e.ticks = {{.caption = u"同时解除合同信息"_s, .objectName = kContractsTick, .tickedAtStart = true},
               {.caption = u"同时解除保险信息"_s, .objectName = kInsuranceTick, .tickedAtStart = true}};
    askBeforeMove(e, u"是否确定进行员工离职操作？"_s);
    e.check = [](const EditState &s) -> std::optional<EditRefusal> {
        if (s.adding && !DateText::parseDate(s.text(kNewDate).trimmed()))
            return EditRefusal{.message = u"离职时间不是有效的日期！"_s, .focus = kNewDate};
        return std::nullopt;
    };
    e.save = [](Db &db, const EditSave &save) {
        const bool contracts = save.state.isTicked(kContractsTick);
        const bool insurance = save.state.isTicked(kInsuranceTick);
        if (save.adding) {
            const ResignInput input{save.state.text(kNewKind).trimmed(),
                                    DateText::date(*DateText::parseDate(save.state.text(kNewDate).trimmed())),
                                    save.state.text(kNewRemark), contracts, insurance};
            StaffMoves::resign(db, save.state.scope, save.pickedValues(u"员工编号"_s), input, [](int index) {
                if (WaitWindow *wait = WaitWindow::current())
                    wait->step(index);
            });
            save.list.refresh();
            return;
        }
        // An edit re-runs the ticked statements for the row's employee.
        const QString number = save.list.value(u"编号"_s).toString();
        const QString name = save.list.value(u"姓名"_s).toString();
        if (contracts)
            StaffMoves::endContracts(db, number, name);
        if (insurance)
            StaffMoves::endInsurance(db, number, name);
        save.list.post();
    };
}

// Asks for the number the re-hired employee takes when the leaver's own is
// in the archive again: typed (Yes) until one is free, or the counter's
// number as the save takes it (No). False when the operator cancels the typing.
bool chooseRehireNumber(Db &db, RecordSet &list, EditState &state)
{
    if (!state.adding)
        return true;
    const QString number = list.value(u"编号"_s).toString();
    if (!StaffMoves::inArchive(db, number))
        return true;
    const auto answer = prompt().ask(u"此编号已经被其他人所使用！选择【是】手动输入新的编号，选择【否】系统进行自动编号！"_s,
                                     u"提示"_s, Prompt::Buttons::YesNo, Prompt::Icon::Information);
    if (answer != Prompt::Answer::Yes) {
        // The number itself is taken at the save.
        state.texts.insert(kAutoNumber, u"1"_s);
        return true;
    }
    for (;;) {
        const QString typed = prompt().input(u"输入新编号"_s, u"请输入员工的新编号："_s);
        if (typed.isNull())
            return false;
        const QString candidate = typed.trimmed();
        if (candidate.isEmpty()) {
            prompt().message(u"编号不能为空！"_s, u"提示"_s, Prompt::Icon::Exclamation);
            continue;
        }
        if (const auto problem = columnTextProblem(u"人事档案"_s, u"编号"_s, u"新编号"_s, candidate)) {
            prompt().message(*problem, u"提示"_s, Prompt::Icon::Exclamation);
            continue;
        }
        if (StaffMoves::inArchive(db, candidate)) {
            prompt().message(u"此编号已经被其他人所使用！"_s, u"提示"_s, Prompt::Icon::Exclamation);
            continue;
        }
        state.texts.insert(kNewNumber, candidate);
        return true;
    }
}

void fillRehire(EditSpec &e, const std::shared_ptr<qint64> &leaver)
{
    e.formName = u"TfrmAddfuzhi"_s;
    e.windowCaption = u"添加员工复职"_s;
    e.recordWord = u"复职记录"_s;
    e.addFailedAction = u"办理员工复职"_s;
    e.fields = employeeBoxes(W::Always);
    e.fields << kindBox("复职类型", "复职类型", "DBComboBox1", W::Always, false)
             << box("复职时间", "复职时间：", K::Date, "DBDateTimeEditEh1") << box("备注", "复职说明：", K::Memo, "DBMemo1");
    e.ticks = {{.caption = u"同时恢复合同信息"_s, .objectName = kContractsTick, .tickedAtStart = true},
               {.caption = u"同时恢复保险信息"_s, .objectName = kInsuranceTick, .tickedAtStart = true}};
    askBeforeMove(e, u"是否确定进行员工复职操作？"_s);
    e.beforeSave = chooseRehireNumber;
    e.save = [leaver](Db &db, const EditSave &save) {
        RecordSet &list = save.list;
        const bool contracts = save.state.isTicked(kContractsTick);
        const bool insurance = save.state.isTicked(kInsuranceTick);
        if (!save.adding) {
            // An edit re-runs the ticked restores for the row's employee.
            const QString number = list.value(u"编号"_s).toString();
            const QString name = list.value(u"姓名"_s).toString();
            if (contracts)
                StaffMoves::restoreContracts(db, number, name);
            if (insurance)
                StaffMoves::restoreInsurance(db, number, name);
            list.post();
            return;
        }
        list.checkPendingRow();
        const auto date = DateText::parseDate(DateText::fromVariant(list.value(u"复职时间"_s)).toString());
        // The automatic number is taken from the counter as the save writes,
        // not as it was when the operator chose it: another workstation may
        // have taken that one meanwhile.
        const bool automatic = !save.state.text(kAutoNumber).isEmpty();
        const RehireInput input{list.value(u"复职类型"_s).toString().trimmed(),
                                date ? DateText::date(*date) : QString(),
                                list.value(u"备注"_s).toString(),
                                contracts,
                                insurance,
                                automatic ? Numbering::takeNum(db) : save.state.text(kNewNumber)};
        // The move writes the re-hire row itself, photo included; the list's
        // pending copy only showed it.
        const RehireRow row = StaffMoves::rehire(db, save.state.scope, *leaver, input);
        StaffMoves::insertRehireRow(db, row);
        list.cancel();
        list.refresh();
        list.locate(u"编号"_s, row.value(u"编号"_s));
    };
}

// 添加复职: one leaver from the picker, copied into a new re-hire row of the
// list (but its key and remark) dated today, then the edit window over it.
void addRehire(RecordListForm &list, const std::shared_ptr<qint64> &leaver)
{
    auto *picker = list.context().windows.as<TfrmSelLzyg>(u"TfrmSelLzyg"_s);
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
        for (const QString &f : rs.fieldNames()) {
            const bool ownColumn = f.compare(u"sid"_s, Qt::CaseInsensitive) == 0 || f == u"备注"_s;
            if (!ownColumn && from.hasField(f) && !from.isBlobField(f))
                rs.setValue(f, from.value(f));
        }
        rs.setValue(u"复职时间"_s, DateText::date(Clock::today()));
    } catch (const DbError &e) {
        if (rs.state() == RecordSet::State::Insert)
            rs.cancel();
        KorvanApplication::showFailure(e, u"办理员工复职失败，没有保存任何内容。"_s);
        return;
    }
    list.editForm()->prepare(RecordEditForm::View::Identity, u"添加员工复职"_s);
    list.editForm()->exec();
}

} // namespace

RecordModule resignationModule()
{
    GridColumn remark = moduleColumn(u"备注"_s, 200);
    remark.title = u"离职说明"_s;
    RecordModule m = leaverList({u"员工离职"_s, u"离职"_s, u"离职类型"_s, u"离职时间"_s, u"lizhi"_s},
                                {moduleColumn(u"离职类型"_s, 80), moduleColumn(u"离职时间"_s, 80), remark},
                                // The list appends no row: the save moves every picked employee.
                                [](RecordListForm &list) { list.addForPicked(); });
    m.addEditCaption = u"添加员工离职"_s;
    m.editCaption = u"修改离职信息"_s;
    fillResignation(m.edit);
    return m;
}

RecordModule rehireModule()
{
    GridColumn remark = moduleColumn(u"备注"_s, 200);
    remark.title = u"复职说明"_s;
    // The leaver 添加复职 picked, until the save moves it back.
    const auto leaver = std::make_shared<qint64>(0);
    RecordModule m = leaverList({u"员工复职"_s, u"复职"_s, u"复职类型"_s, u"复职时间"_s, u"fuzhi"_s},
                                {moduleColumn(u"离职类型"_s, 80), moduleColumn(u"离职时间"_s, 80),
                                 moduleColumn(u"复职类型"_s, 80), moduleColumn(u"复职时间"_s, 80), remark},
                                [leaver](RecordListForm &list) { addRehire(list, leaver); });
    m.editCaption = u"修改复职记录"_s;
    fillRehire(m.edit, leaver);
    return m;
}

void registerLeavers(WindowRegistry &windows)
{
    windows.add(u"TfrmSelLzyg"_s, [](ShellContext &ctx) { return new TfrmSelLzyg(ctx.dm); });
    windows.add(u"TfrmLiZhi"_s, [](ShellContext &ctx) { return new RecordListForm(ctx, resignationModule(), u"TfrmLiZhi"_s); });
    windows.add(u"TfrmFuZhi"_s, [](ShellContext &ctx) { return new RecordListForm(ctx, rehireModule(), u"TfrmFuZhi"_s); });
}
