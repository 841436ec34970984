#include "recruit/hiring.h"

#include "recruit/planstatus.h"
#include "recruit/steps.h"

#include "archive/numbering.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"


namespace RecruitHiring {

namespace {

using S = QString;
using K = EditField::Kind;
using A = ToolButton::Action;

const QString kPlan = QStringLiteral("招聘计划");
const QString kDepartment = QStringLiteral("所属部门");
const QString kPay = QStringLiteral("基本工资");
const QString kDate = QStringLiteral("录用日期");
const QString kPosition = QStringLiteral("职务");

RecruitSteps::Step step()
{
    RecruitSteps::Step s;
    s.table = S("招聘录用");
    s.jobColumn = kPosition;
    return s;
}

// Archive column <- talent column, in the order the archive row is set.
const QList<std::pair<const char *, const char *>> kFromTalent = {
    {"姓名", "姓名"},         {"性别", "性别"},         {"出生日期", "出生日期"},
    {"年龄", "年龄"},         {"身份证号", "身份证号"}, {"政治面貌", "政治面貌"},
    {"民族", "民族"},         {"籍贯", "籍贯"},         {"婚否", "婚否"},
    {"学位", "学位"},         {"第一学历", "文化程度"}, {"第一学历专业", "所学专业"},
    {"第一学历毕业院校", "毕业院校"}, {"毕业时间", "毕业时间"}, {"电脑水平", "电脑水平"},
    {"外语水平1", "外语水平"}, {"特长", "特长"},        {"家庭地址", "联系地址"},
    {"联系电话", "联系电话"}, {"手机号码", "手机号码"}, {"电子邮件", "电子邮件"},
};

// The hiring row's columns the archive row takes under the same names.
const char *const kFromHiring[] = {"所属部门", "基本工资", "职务", "职称", "工种", "等级"};

// The candidate's columns the hiring row copies, under the same names.
const QStringList kFromCandidate = {S("姓名"), S("性别"), S("出生日期"), S("联系电话"), S("手机号码"), S("身份证号"),
                                    S("招聘岗位"), S("rcid")};

QVariant blobOrNull(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(bytes);
}

EditField inGroup(EditField f, const QString &group)
{
    f.group = group;
    return f;
}

EditField dictionaryBox(const QString &field, const QString &label, const QString &group)
{
    EditField f = inGroup(editField(field, label, K::Combo), group);
    f.dictionary = field;
    return f;
}

// The candidate's job becomes the new hiring row's position.
void followCandidate(RecordEditForm &form)
{
    RecordSet *rows = form.ownRows(kCandidates);
    RecordSet &row = form.list().recordSet();
    if (!rows || !rows->isOpen() || rows->isEmpty() || row.state() != RecordSet::State::Insert)
        return;
    row.setValue(kPosition, rows->value(S("招聘岗位")));
}

void showCandidate(RecordEditForm &form)
{
    RecruitSteps::showCandidate(form, kCandidates, kTalent);
}

EditSpec hiringWindow()
{
    EditSpec e;
    e.formName = S("TfrmAddzpLy");
    e.windowCaption = S("正式录用");
    e.employeeArea = false;
    // The candidates above, the hiring boxes below in two columns: the
    // window fits a 1366x768 screen and the candidate grid keeps the spare
    // height.
    e.windowSize = QSize(680, 640);
    e.groupColumns = {{S("录用信息"), 2}};
    const S picked = S("筛选通过信息");
    EditField plan = requiredField(inGroup(editField(kPlan, S("选择招聘计划："), K::Combo), picked), S("请选择招聘计划！"));
    plan.itemsSql = offeredPlansSql();
    plan.lookupTable = kPlan;
    plan.lookupColumn = kPlan;
    plan.lookupDone = [](RecordEditForm &form, RecordSet &row, const WrittenRow &) {
        RecruitSteps::guarded([&] { RecruitSteps::openRows(*form.ownRows(kCandidates), candidates(row.value(kPlan).toString())); });
    };
    EditField grid = inGroup(editField(S("candidateGrid"), {}, K::Grid, S("DBGridEh1")), picked);
    grid.rows = kCandidates;
    grid.hint = S("双击显示人才详细信息");
    grid.onDoubleClick = showCandidate;
    grid.gridColumns = {totalLabelColumn(S("筛选结果"), 60), rowCountColumn(kPlan, 120)};
    for (const char *field : {"招聘岗位", "姓名", "性别", "出生日期", "身份证号", "联系电话", "手机号码", "面试步骤",
                              "考核内容", "初选意见", "筛选意见", "筛选日期", "考核人"})
        grid.gridColumns << moduleColumn(S::fromUtf8(field), 80);
    EditField content = readOnlyField(inGroup(editField(S("candidateContent"), S("考核内容："), K::Memo, S("DBMemo1")), picked));
    content.rows = kCandidates;
    content.column = S("考核内容");
    EditField opinion = readOnlyField(inGroup(editField(S("candidateOpinion"), S("筛选意见："), K::Memo, S("DBMemo2")), picked));
    opinion.rows = kCandidates;
    opinion.column = S("筛选意见");

    const S hired = S("录用信息");
    EditField department = inGroup(editField(kDepartment, S("分配部门："), K::Department), hired);
    department.pickOnly = true;
    department.buttonHint = S("选择部门");
    e.fields = {plan,
                grid,
                content,
                opinion,
                department,
                dictionaryBox(kPosition, S("职    务："), hired),
                dictionaryBox(S("职称"), S("职    称："), hired),
                dictionaryBox(S("工种"), S("工种："), hired),
                dictionaryBox(S("等级"), S("等级："), hired),
                inGroup(editField(kPay, S("基本工资："), K::Number), hired),
                inGroup(editField(kDate, S("录用日期："), K::Date), hired),
                inGroup(editField(S("审批人"), S("审批人："), K::Text), hired),
                inGroup(editField(S("录用意见"), S("录用意见："), K::Memo), hired)};
    RecruitSteps::candidateWindowButtons(e, kPlan, kCandidates, kTalent, S("保存成功,并已经添加到人事档案中！"));
    e.onOwnRowChanged = [](RecordEditForm &form, const QString &rows) {
        if (rows == kCandidates)
            followCandidate(form);
    };
    // The kept plan's candidates again, without the one just hired.
    e.afterContinue = [](RecordEditForm &form) {
        RecruitSteps::openRows(*form.ownRows(kCandidates), candidates(form.list().recordSet().value(kPlan).toString()));
    };
    e.check = [](const EditState &state) -> std::optional<EditRefusal> {
        RecordSet *rows = state.form ? state.form->ownRows(kCandidates) : nullptr;
        if (!rows || !rows->isOpen() || rows->isEmpty())
            return EditRefusal{S("请选择人才！")};
        if (state.text(kDepartment).trimmed().isEmpty())
            return EditRefusal{S("请选择分配部门！"), kDepartment};
        if (auto refusal = numberRefusal(state, kPay))
            return refusal;
        return dateRefusal(state, kDate);
    };
    e.question = S("是否确定保存当前人才录用信息，并且将人才信息添加到人事档案中？");
    e.questionCaption = S("确认");
    e.questionIcon = Prompt::Icon::Exclamation;
    e.save = [](Db &db, const EditSave &save) { hire(db, save.list, *save.state.form->ownRows(kCandidates)); };
    return e;
}

} // namespace

QString offeredPlansSql()
{
    QStringList offered;
    for (const QString &status : PlanStatus::all()) {
        if (PlanStatus::offeredToHiring(status))
            offered << sqlQuote(status);
    }
    return S("select [招聘计划] from [招聘计划] where [计划状态] in (%1) order by [id]").arg(offered.join(QLatin1Char(',')));
}

ListStatement candidates(const QString &plan)
{
    return {S("select * from [招聘筛选] where [招聘计划]=? and [筛选结果]=? and [id] not in (select sxid from [招聘录用] "
              "where sxid is not null)"),
            {plan, S("通过")}};
}

QString employeeNumber(qint64 talentId)
{
    return Numbering::zeroFill(talentId, 0, S("Ly"), QString());
}

void hire(Db &db, RecordSet &hiring, RecordSet &candidate)
{
    const QVariant rcid = candidate.value(S("rcid"));
    const qint64 talentId = rcid.toLongLong();
    const QString number = employeeNumber(talentId);
    const QVariant screening = candidate.value(S("id"));

    // Only the columns the hire reads and sets.
    QStringList read = {S("[id]"), S("[Image]")};
    QStringList written = {S("编号"), S("Image"), S("调入时间")};
    for (const auto &[to, from] : kFromTalent) {
        read << S("[%1]").arg(S::fromUtf8(from));
        written << S::fromUtf8(to);
    }
    for (const char *column : kFromHiring)
        written << S::fromUtf8(column);
    // Whether the number is in use and the candidate's photo for the hiring row.
    auto [alongside, binds] = Numbering::numberInUseSql(number);
    alongside = S("%1 as [inUse],(select [image] from [招聘筛选] where [id]=?) as [candidateImage]").arg(alongside);
    binds << screening;
    // The talent set hired, read back with his photo and with the two
    // above in the same statement: the hire is one transaction, a refusal
    // below undoes the status with the rest.
    Rows talent = db.queryPrepared(S("update [人才储备] set [状态]=? where [id]=? returning %1,%2").arg(alongside, read.join(QLatin1Char(','))),
                                   QVariantList{S("录用"), talentId} + binds, S("set the talent hired"));
    // A talent no longer kept: the two alone, the archive row without him.
    const bool known = !talent.isEmpty();
    if (!known)
        talent = db.queryPrepared(S("select ") + alongside, binds, S("read the talent"));
    // A talent hired before keeps his number even after resigning.
    if (talent.value(0, S("inUse")).toInt() == 1)
        throw SaveRefused(kHiredAlready);
    // Nothing to read for the new row: the set is opened empty.
    RecordSet archive(db);
    archive.openEmpty(S("人事档案"), written);
    // Nothing reads the stored row back: this record set ends with the hire.
    archive.deferReadBack(true);
    archive.append();
    archive.setValue(S("编号"), number);
    for (const auto &[to, from] : kFromTalent)
        archive.setValue(S::fromUtf8(to), known ? talent.value(0, S::fromUtf8(from)) : QVariant());
    if (known) {
        if (const QByteArray photo = talent.value(0, S("Image")).toByteArray(); !photo.isEmpty())
            archive.setValue(S("Image"), photo);
    }
    for (const char *column : kFromHiring)
        archive.setValue(S::fromUtf8(column), hiring.value(S::fromUtf8(column)));
    archive.setValue(S("调入时间"), hiring.value(kDate));
    try {
        archive.post();
    } catch (const DuplicateKey &) {
        // Another workstation hired him since the read above.
        throw SaveRefused(kHiredAlready);
    } catch (const DbConflict &) {
        throw;
    } catch (const DbError &e) {
        throw DbError(S("add the hired employee"), e.message());
    }

    if (!hiring.isEditing())
        hiring.edit();
    for (const QString &column : kFromCandidate)
        hiring.setValue(column, candidate.value(column));
    hiring.setValue(S("sxid"), screening);
    hiring.setValue(S("image"), blobOrNull(talent.value(0, S("candidateImage")).toByteArray()));
    hiring.post();
}

void completePlan(RecordListForm &list)
{
    RecordSet &rows = list.recordSet();
    if (!rows.isOpen() || rows.isEmpty())
        return;
    const QString plan = rows.value(kPlan).toString();
    if (prompt().ask(S("是否确定设置当前招聘计划为【招聘完成】？设置后将不能在招聘！"), S("提示"), Prompt::Buttons::YesNo,
                     Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return;
    try {
        PlanStatus::setPlanStatus(rows.db(), plan, PlanStatus::Completed);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    prompt().message(S("设置成功！"), S("提示"), Prompt::Icon::Information);
}

RecordModule module(ShellContext &ctx)
{
    Q_UNUSED(ctx);
    const RecruitSteps::Step hiringStep = step();
    RecordModule m;
    m.table = hiringStep.table;
    m.noEmployee = true;
    m.unscoped = true;
    m.recordName = S("录用信息");
    m.listOrder = S(" order by 录用日期 desc,招聘计划");
    m.frozenColumns = 3;
    GridColumn plan = moduleColumn(kPlan, 120);
    plan.footer = GridColumn::Footer::Text;
    plan.footerText = S("合计 ");
    GridColumn department = moduleColumn(kDepartment, 150);
    department.title = S("分配部门");
    m.columns = {plan, rowCountColumn(S("姓名"), 70), moduleColumn(S("性别"), 40), department};
    for (const char *field : {"职务", "基本工资", "出生日期", "身份证号", "联系电话", "手机号码", "录用意见", "录用日期",
                              "审批人", "职称", "工种", "等级"})
        m.columns << moduleColumn(S::fromUtf8(field), 80);

    ModuleTree tree;
    tree.build = RecruitSteps::buildPlanTree;
    tree.click = [hiringStep](const QTreeWidgetItem &node, const QString &filter) {
        return RecruitSteps::nodeRows(hiringStep, node, filter);
    };
    m.tree = tree;

    m.queryFields = {{kPlan, S("姓名"), S("性别"), kDepartment, kPosition, S("身份证号"), S("联系电话"), S("手机号码"),
                      S("录用意见"), S("审批人"), S("职称"), S("工种"), S("等级")},
                     {kPay},
                     {kDate, S("出生日期")}};
    m.queryTitle = S("招聘录用_高级查询");
    m.prints = {{S("打印报表"), S("zhaopinLyRc"), S("printItem"), S("设计录用报表"), S("designItem")},
                {S("打印就职单"), S("zhaopinJz"), S("printJzItem"), S("设计入职单"), S("designJzItem")}};
    m.designsInPrintMenu = false;
    m.toolbar = {toolButton(A::Add, S("addButton"), S("正式录用")),
                 moduleButton(S("completeButton"), S("招聘完成"), completePlan),
                 toolButton(A::DeleteOne, S("deleteButton"), S("单个删除")),
                 toolButton(A::AdvancedQuery, S("queryButton"), S("录用查询")),
                 toolButton(A::Print, S("printButton"), S("打印报表")),
                 toolButton(A::Export, S("exportButton"), S("导出数据")),
                 toolButton(A::Close, S("closeButton"), S("关闭窗口")),
                 toolButton(A::ShowAll, S("showAllButton"), S("全部记录")),
                 toolButton(A::DeleteMarked, S("deleteMarkedButton"), S("批量删除")),
                 toolButton(A::DesignMenu, S("designButton"), S("报表设计")),
                 toolButton(A::Print, S("printJzButton"), S("打印就职单"), 1),
                 toolButton(A::Import, S("importButton"), S("导入数据"))};
    m.reducedToolbar = {toolButton(A::AdvancedQuery, S("queryButton2"), S("录用查询")),
                        toolButton(A::ShowAll, S("showAllButton2"), S("全部记录")),
                        toolButton(A::Print, S("printButton2"), S("打印报表"), 0, true),
                        toolButton(A::Export, S("exportButton2"), S("导出数据"), 0, true),
                        toolButton(A::Close, S("closeButton2"), S("关闭窗口")),
                        toolButton(A::Print, S("printJzButton2"), S("打印就职单"), 1, true)};
    // Hiring rows are never edited.
    m.noDoubleClick = true;
    m.addEditCaption = S("正式录用");
    m.newRowDefaults = [](RecordSet &row) {
        row.setValue(kPay, 0);
        row.setValue(kDate, DateText::date(Clock::today()));
    };
    m.edit = hiringWindow();
    return m;
}

} // namespace RecruitHiring

void registerRecruitHiring(WindowRegistry &windows)
{
    RecruitSteps::registerStepList(windows, QStringLiteral("TfrmzhaopinLy"), RecruitHiring::module);
}
