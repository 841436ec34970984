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

using namespace Qt::StringLiterals;


namespace RecruitHiring {

namespace {

using K = EditField::Kind;
using A = ToolButton::Action;

const QString kPlan = u"招聘计划"_s;
const QString kDepartment = u"所属部门"_s;
const QString kPay = u"基本工资"_s;
const QString kDate = u"录用日期"_s;
const QString kPosition = u"职务"_s;

RecruitSteps::Step step()
{
    RecruitSteps::Step s;
    s.table = u"招聘录用"_s;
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
const QStringList kFromCandidate = {u"姓名"_s, u"性别"_s, u"出生日期"_s, u"联系电话"_s, u"手机号码"_s, u"身份证号"_s,
                                    u"招聘岗位"_s, u"rcid"_s};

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
    row.setValue(kPosition, rows->value(u"招聘岗位"_s));
}

void showCandidate(RecordEditForm &form)
{
    RecruitSteps::showCandidate(form, kCandidates, kTalent);
}

EditSpec hiringWindow()
{
    EditSpec e;
    e.formName = u"TfrmAddzpLy"_s;
    e.windowCaption = u"正式录用"_s;
    e.employeeArea = false;
    // The candidates above, the hiring boxes below in two columns: the
    // window fits a 1366x768 screen and the candidate grid keeps the spare
    // height.
    e.windowSize = QSize(680, 640);
    e.groupColumns = {{u"录用信息"_s, 2}};
    const QString picked = u"筛选通过信息"_s;
    EditField plan = requiredField(inGroup(editField(kPlan, u"选择招聘计划："_s, K::Combo), picked), u"请选择招聘计划！"_s);
    plan.itemsSql = offeredPlansSql();
    plan.lookupTable = kPlan;
    plan.lookupColumn = kPlan;
    plan.lookupDone = [](RecordEditForm &form, RecordSet &row, const WrittenRow &) {
        KorvanApplication::runShowingFailure([&] { RecruitSteps::openRows(*form.ownRows(kCandidates), candidates(row.value(kPlan).toString())); });
    };
    EditField grid = inGroup(editField(u"candidateGrid"_s, {}, K::Grid, u"DBGridEh1"_s), picked);
    grid.rows = kCandidates;
    grid.hint = u"双击显示人才详细信息"_s;
    grid.onDoubleClick = showCandidate;
    grid.gridColumns = {totalLabelColumn(u"筛选结果"_s, 60), rowCountColumn(kPlan, 120)};
    for (const char *field : {"招聘岗位", "姓名", "性别", "出生日期", "身份证号", "联系电话", "手机号码", "面试步骤",
                              "考核内容", "初选意见", "筛选意见", "筛选日期", "考核人"})
        grid.gridColumns << moduleColumn(QString::fromUtf8(field), 80);
    EditField content = readOnlyField(inGroup(editField(u"candidateContent"_s, u"考核内容："_s, K::Memo, u"DBMemo1"_s), picked));
    content.rows = kCandidates;
    content.column = u"考核内容"_s;
    EditField opinion = readOnlyField(inGroup(editField(u"candidateOpinion"_s, u"筛选意见："_s, K::Memo, u"DBMemo2"_s), picked));
    opinion.rows = kCandidates;
    opinion.column = u"筛选意见"_s;

    const QString hired = u"录用信息"_s;
    EditField department = inGroup(editField(kDepartment, u"分配部门："_s, K::Department), hired);
    department.pickOnly = true;
    department.buttonHint = u"选择部门"_s;
    e.fields = {plan,
                grid,
                content,
                opinion,
                department,
                dictionaryBox(kPosition, u"职    务："_s, hired),
                dictionaryBox(u"职称"_s, u"职    称："_s, hired),
                dictionaryBox(u"工种"_s, u"工种："_s, hired),
                dictionaryBox(u"等级"_s, u"等级："_s, hired),
                inGroup(editField(kPay, u"基本工资："_s, K::Number), hired),
                inGroup(editField(kDate, u"录用日期："_s, K::Date), hired),
                inGroup(editField(u"审批人"_s, u"审批人："_s, K::Text), hired),
                inGroup(editField(u"录用意见"_s, u"录用意见："_s, K::Memo), hired)};
    RecruitSteps::candidateWindowButtons(e, kPlan, kCandidates, kTalent, u"保存成功,并已经添加到人事档案中！"_s);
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
            return EditRefusal{.message = u"请选择人才！"_s};
        if (state.text(kDepartment).trimmed().isEmpty())
            return EditRefusal{.message = u"请选择分配部门！"_s, .focus = kDepartment};
        if (auto refusal = numberRefusal(state, kPay))
            return refusal;
        return dateRefusal(state, kDate);
    };
    e.question = u"是否确定保存当前人才录用信息，并且将人才信息添加到人事档案中？"_s;
    e.questionCaption = u"确认"_s;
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
    return u"select [招聘计划] from [招聘计划] where [计划状态] in (%1) order by [id]"_s.arg(offered.join(QLatin1Char(',')));
}

ListStatement candidates(const QString &plan)
{
    return {u"select * from [招聘筛选] where [招聘计划]=? and [筛选结果]=? and [id] not in (select sxid from [招聘录用] "
              "where sxid is not null)"_s,
            {plan, u"通过"_s}};
}

QString employeeNumber(qint64 talentId)
{
    return Numbering::zeroFill(talentId, 0, u"Ly"_s, QString());
}

void hire(Db &db, RecordSet &hiring, RecordSet &candidate)
{
    const QVariant rcid = candidate.value(u"rcid"_s);
    const qint64 talentId = rcid.toLongLong();
    const QString number = employeeNumber(talentId);
    const QVariant screening = candidate.value(u"id"_s);

    // Only the columns the hire reads and sets.
    QStringList read = {u"[id]"_s, u"[Image]"_s};
    QStringList written = {u"编号"_s, u"Image"_s, u"调入时间"_s};
    for (const auto &[to, from] : kFromTalent) {
        read << u"[%1]"_s.arg(QString::fromUtf8(from));
        written << QString::fromUtf8(to);
    }
    for (const char *column : kFromHiring)
        written << QString::fromUtf8(column);
    // Whether the number is in use and the candidate's photo for the hiring row.
    auto [alongside, binds] = Numbering::numberInUseSql(number);
    alongside = u"%1 as [inUse],(select [image] from [招聘筛选] where [id]=?) as [candidateImage]"_s.arg(alongside);
    binds << screening;
    // The talent set hired, read back with his photo and with the two
    // above in the same statement: the hire is one transaction, a refusal
    // below undoes the status with the rest.
    Rows talent = db.queryPrepared(u"update [人才储备] set [状态]=? where [id]=? returning %1,%2"_s.arg(alongside, read.join(QLatin1Char(','))),
                                   QVariantList{u"录用"_s, talentId} + binds, u"set the talent hired"_s);
    // A talent no longer kept: the two alone, the archive row without him.
    const bool known = !talent.isEmpty();
    if (!known)
        talent = db.queryPrepared(u"select "_s + alongside, binds, u"read the talent"_s);
    // A talent hired before keeps his number even after resigning.
    if (talent.value(0, u"inUse"_s).toInt() == 1)
        throw SaveRefused(kHiredAlready);
    // Nothing to read for the new row: the set is opened empty.
    RecordSet archive(db);
    archive.openEmpty(u"人事档案"_s, written);
    // Nothing reads the stored row back: this record set ends with the hire.
    archive.deferReadBack(true);
    archive.append();
    archive.setValue(u"编号"_s, number);
    for (const auto &[to, from] : kFromTalent)
        archive.setValue(QString::fromUtf8(to), known ? talent.value(0, QString::fromUtf8(from)) : QVariant());
    if (known) {
        if (const QByteArray photo = talent.value(0, u"Image"_s).toByteArray(); !photo.isEmpty())
            archive.setValue(u"Image"_s, photo);
    }
    for (const char *column : kFromHiring)
        archive.setValue(QString::fromUtf8(column), hiring.value(QString::fromUtf8(column)));
    archive.setValue(u"调入时间"_s, hiring.value(kDate));
    try {
        archive.post();
    } catch (const DuplicateKey &) {
        // Another workstation hired him since the read above.
        throw SaveRefused(kHiredAlready);
    } catch (const DbConflict &) {
        throw;
    } catch (const DbError &e) {
        throw DbError(u"add the hired employee"_s, e.message());
    }

    if (!hiring.isEditing())
        hiring.edit();
    for (const QString &column : kFromCandidate)
        hiring.setValue(column, candidate.value(column));
    hiring.setValue(u"sxid"_s, screening);
    hiring.setValue(u"image"_s, blobOrNull(talent.value(0, u"candidateImage"_s).toByteArray()));
    hiring.post();
}

void completePlan(RecordListForm &list)
{
    RecordSet &rows = list.recordSet();
    if (!rows.isOpen() || rows.isEmpty())
        return;
    const QString plan = rows.value(kPlan).toString();
    if (prompt().ask(u"是否确定设置当前招聘计划为【招聘完成】？设置后将不能在招聘！"_s, u"提示"_s, Prompt::Buttons::YesNo,
                     Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return;
    try {
        PlanStatus::setPlanStatus(rows.db(), plan, PlanStatus::Completed);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    prompt().message(u"设置成功！"_s, u"提示"_s, Prompt::Icon::Information);
}

RecordModule module(ShellContext &ctx)
{
    Q_UNUSED(ctx);
    const RecruitSteps::Step hiringStep = step();
    RecordModule m;
    m.table = hiringStep.table;
    m.noEmployee = true;
    m.unscoped = true;
    m.recordName = u"录用信息"_s;
    m.listOrder = u" order by 录用日期 desc,招聘计划"_s;
    m.frozenColumns = 3;
    GridColumn plan = moduleColumn(kPlan, 120);
    plan.footer = GridColumn::Footer::Text;
    plan.footerText = u"合计 "_s;
    GridColumn department = moduleColumn(kDepartment, 150);
    department.title = u"分配部门"_s;
    m.columns = {plan, rowCountColumn(u"姓名"_s, 70), moduleColumn(u"性别"_s, 40), department};
    for (const char *field : {"职务", "基本工资", "出生日期", "身份证号", "联系电话", "手机号码", "录用意见", "录用日期",
                              "审批人", "职称", "工种", "等级"})
        m.columns << moduleColumn(QString::fromUtf8(field), 80);

    ModuleTree tree;
    tree.build = RecruitSteps::buildPlanTree;
    tree.click = [hiringStep](const QTreeWidgetItem &node, const QString &filter) {
        return RecruitSteps::nodeRows(hiringStep, node, filter);
    };
    m.tree = tree;

    m.queryFields = {.text = {kPlan, u"姓名"_s, u"性别"_s, kDepartment, kPosition, u"身份证号"_s, u"联系电话"_s,
                              u"手机号码"_s, u"录用意见"_s, u"审批人"_s, u"职称"_s, u"工种"_s, u"等级"_s},
                     .number = {kPay},
                     .date = {kDate, u"出生日期"_s}};
    m.queryTitle = u"招聘录用_高级查询"_s;
    m.prints = {{.caption = u"打印报表"_s, .templateName = u"zhaopinLyRc"_s, .objectName = u"printItem"_s,
                 .designCaption = u"设计录用报表"_s, .designObjectName = u"designItem"_s},
                {.caption = u"打印就职单"_s, .templateName = u"zhaopinJz"_s, .objectName = u"printJzItem"_s,
                 .designCaption = u"设计入职单"_s, .designObjectName = u"designJzItem"_s}};
    m.designsInPrintMenu = false;
    m.toolbar = {toolButton(A::Add, u"addButton"_s, u"正式录用"_s),
                 moduleButton(u"completeButton"_s, u"招聘完成"_s, completePlan),
                 toolButton(A::DeleteOne, u"deleteButton"_s, u"单个删除"_s),
                 toolButton(A::AdvancedQuery, u"queryButton"_s, u"录用查询"_s),
                 toolButton(A::Print, u"printButton"_s, u"打印报表"_s),
                 toolButton(A::Export, u"exportButton"_s, u"导出数据"_s),
                 toolButton(A::Close, u"closeButton"_s, u"关闭窗口"_s),
                 toolButton(A::ShowAll, u"showAllButton"_s, u"全部记录"_s),
                 toolButton(A::DeleteMarked, u"deleteMarkedButton"_s, u"批量删除"_s),
                 toolButton(A::DesignMenu, u"designButton"_s, u"报表设计"_s),
                 toolButton(A::Print, u"printJzButton"_s, u"打印就职单"_s, 1),
                 toolButton(A::Import, u"importButton"_s, u"导入数据"_s)};
    m.reducedToolbar = {toolButton(A::AdvancedQuery, u"queryButton2"_s, u"录用查询"_s),
                        toolButton(A::ShowAll, u"showAllButton2"_s, u"全部记录"_s),
                        toolButton(A::Print, u"printButton2"_s, u"打印报表"_s, 0, true),
                        toolButton(A::Export, u"exportButton2"_s, u"导出数据"_s, 0, true),
                        toolButton(A::Close, u"closeButton2"_s, u"关闭窗口"_s),
                        toolButton(A::Print, u"printJzButton2"_s, u"打印就职单"_s, 1, true)};
    // Hiring rows are never edited.
    m.noDoubleClick = true;
    m.addEditCaption = u"正式录用"_s;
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
    RecruitSteps::registerStepList(windows, u"TfrmzhaopinLy"_s, RecruitHiring::module);
}
