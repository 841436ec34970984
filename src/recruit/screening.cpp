#include "recruit/screening.h"

#include "recruit/planstatus.h"
#include "recruit/steps.h"

#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"

#include <QComboBox>

namespace RecruitScreening {

namespace {

using S = QString;
using K = EditField::Kind;

const QString kPlan = QStringLiteral("招聘计划");
const QString kJob = QStringLiteral("招聘岗位");

RecruitSteps::Step step()
{
    RecruitSteps::Step s;
    s.table = S("招聘筛选");
    s.resultColumn = S("筛选结果");
    s.dateColumn = S("筛选日期");
    s.opinionColumn = S("筛选意见");
    s.opinionColumns = {S("初选意见"), S("筛选意见")};
    s.addCaption = S("招聘筛选");
    s.queryCaption = S("筛选查询");
    s.queryTitle = S("招聘筛选_高级查询");
    s.report = S("zhaopinSxRc");
    s.recordName = S("筛选信息");
    return s;
}

EditField inGroup(EditField f, const QString &group)
{
    f.group = group;
    return f;
}

// The boxes of 筛选信息, in both windows.
QList<EditField> screeningBoxes()
{
    const S group = S("筛选信息");
    EditField interview = inGroup(editField(S("面试步骤"), S("面试步骤："), K::Combo), group);
    interview.dictionary = S("面试步骤");
    EditField result = requiredField(inGroup(editField(S("筛选结果"), S("筛选结果："), K::List), group), S("请选择筛选结果！"));
    result.items = {S("通过"), S("未通过")};
    return {interview, inGroup(editField(S("考核内容"), S("考核内容："), K::Memo), group),
            inGroup(editField(S("筛选意见"), S("筛选意见："), K::Memo), group), result,
            inGroup(editField(S("筛选日期"), S("筛选日期："), K::Date), group),
            inGroup(editField(S("考核人"), S("考核人："), K::Text), group)};
}

EditField planBox(const QString &label, const QString &group)
{
    EditField plan = requiredField(inGroup(editField(kPlan, label, K::Combo), group), S("请选择招聘计划！"));
    plan.itemsSql = RecruitSteps::offeredPlansSql();
    return plan;
}

using RecruitSteps::guarded;
using RecruitSteps::openRows;

void showTalent(RecordEditForm &form, const QVariant &rcid)
{
    RecruitSteps::showTalent(form, kTalent, rcid);
}

void showCandidate(RecordEditForm &form)
{
    RecruitSteps::showCandidate(form, kCandidates, kTalent);
}

EditSpec addWindow()
{
    EditSpec e;
    e.formName = S("TfrmAddzpSx");
    e.windowCaption = S("招聘筛选");
    e.employeeArea = false;
    // The candidates above, the screening boxes below in two columns: the
    // window fits a 1366x768 screen and the candidate grid keeps the spare
    // height.
    e.windowSize = QSize(680, 640);
    e.groupColumns = {{S("筛选信息"), 2}};
    const S group = S("初选通过信息");
    EditField plan = planBox(S("选择招聘计划："), group);
    plan.lookupTable = kPlan;
    plan.lookupColumn = kPlan;
    plan.lookupDone = [](RecordEditForm &form, RecordSet &row, const WrittenRow &) {
        guarded([&] { openRows(*form.ownRows(kCandidates), candidates(row.value(kPlan).toString())); });
    };
    EditField grid = inGroup(editField(S("candidateGrid"), {}, K::Grid, S("DBGridEh1")), group);
    grid.rows = kCandidates;
    grid.hint = S("双击查看人才详细信息");
    grid.onDoubleClick = showCandidate;
    grid.gridColumns = {totalLabelColumn(S("初选结果"), 60), rowCountColumn(kPlan, 120)};
    for (const char *field : {"招聘岗位", "姓名", "性别", "出生日期", "身份证号", "联系电话", "手机号码", "面试步骤",
                              "考核内容", "初选意见", "初选日期", "考核人"})
        grid.gridColumns << moduleColumn(S::fromUtf8(field), 80);
    EditField content = readOnlyField(inGroup(editField(S("candidateContent"), S("考核内容："), K::Memo, S("DBMemo1")), group));
    content.rows = kCandidates;
    content.column = S("考核内容");
    EditField opinion = readOnlyField(inGroup(editField(S("candidateOpinion"), S("初选意见："), K::Memo, S("DBMemo2")), group));
    opinion.rows = kCandidates;
    opinion.column = S("初选意见");
    e.fields = {plan, grid, content, opinion};
    e.fields << screeningBoxes();
    RecruitSteps::candidateWindowButtons(e, kPlan, kCandidates, kTalent, S("保存成功！"));
    // The kept plan's candidates again, without the row just screened.
    e.afterContinue = [](RecordEditForm &form) {
        openRows(*form.ownRows(kCandidates), candidates(form.list().recordSet().value(kPlan).toString()));
    };
    e.check = [](const EditState &state) -> std::optional<EditRefusal> {
        RecordSet *rows = state.form ? state.form->ownRows(kCandidates) : nullptr;
        if (!rows || !rows->isOpen() || rows->isEmpty())
            return EditRefusal{S("请选择人才！")};
        return dateRefusal(state, S("筛选日期"));
    };
    e.question = S("是否确定保存当前人才筛选信息？");
    e.questionCaption = S("确认");
    e.questionIcon = Prompt::Icon::Exclamation;
    // The plan goes to 招聘筛选 and the row takes the candidate's columns, in one transaction.
    e.save = [](Db &db, const EditSave &save) {
        RecordSet &row = save.list;
        RecordSet &candidate = *save.state.form->ownRows(kCandidates);
        PlanStatus::setPlanStatus(db, row.value(kPlan).toString(), PlanStatus::Screening);
        for (const QString &column : RecruitSteps::identityColumns())
            row.setValue(column, candidate.value(column));
        row.setValue(S("初选意见"), candidate.value(S("初选意见")));
        row.setValue(kJob, candidate.value(kJob));
        row.setValue(S("rcid"), candidate.value(S("rcid")));
        row.setValue(S("cxid"), candidate.value(S("id")));
        const QByteArray photo = candidate.blob(S("image"));
        row.setValue(S("image"), photo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(photo));
        row.post();
    };
    return e;
}

EditSpec editWindow()
{
    EditSpec e;
    e.formName = S("TfrmAddeditzpSx");
    e.windowCaption = S("修改筛选信息");
    e.employeeArea = false;
    const S group = S("人才信息");
    e.fields = {planBox(S("招聘计划："), group),
                requiredField(inGroup(editField(kJob, S("招聘岗位："), K::Combo), group), S("请选择招聘岗位！"))};
    for (const QString &column : RecruitSteps::identityColumns())
        e.fields << readOnlyField(inGroup(editField(column, column + S("："), K::Text), group));
    e.fields << screeningBoxes();
    e.ownRowSets = {kTalent};
    e.buttons = {EditButton{S("人才详细信息(&D)"), S("talentButton"), [](RecordEditForm &form) {
                                guarded([&] { showTalent(form, form.list().recordSet().value(S("rcid"))); });
                            }}};
    e.saveCaption = S("保存(&E)");
    e.plainCancelCaption = S("取消(&C)");
    e.onShow = [](RecordEditForm &form) {
        openRows(*form.ownRows(kTalent), {S("select * from [人才储备] where id=?"), {form.list().recordSet().value(S("rcid"))}});
    };
    e.check = [](const EditState &state) -> std::optional<EditRefusal> {
        RecordSet *talent = state.form ? state.form->ownRows(kTalent) : nullptr;
        if (!talent || !talent->isOpen() || talent->isEmpty())
            return EditRefusal{S("请选择人才！")};
        return dateRefusal(state, S("筛选日期"));
    };
    e.question = S("是否确定保存当前人才筛选信息？");
    e.questionCaption = S("确认");
    e.questionIcon = Prompt::Icon::Exclamation;
    // The identity and photo from the talent pool as they are now; no status changes.
    e.save = [](Db &, const EditSave &save) {
        RecordSet &row = save.list;
        RecordSet &talent = *save.state.form->ownRows(kTalent);
        for (const QString &column : RecruitSteps::identityColumns())
            row.setValue(column, talent.value(column));
        const QByteArray photo = talent.blob(S("Image"));
        row.setValue(S("image"), photo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(photo));
        row.post();
    };
    return e;
}

} // namespace

ListStatement candidates(const QString &plan)
{
    return {S("select * from [招聘初选] where [招聘计划]=? and [初选结果]=? and [id] not in (select cxid from [招聘筛选] "
              "where cxid is not null)"),
            {plan, S("通过")}};
}

RecordModule module(ShellContext &ctx)
{
    RecordModule m = RecruitSteps::stepList(ctx, step());
    m.addEditCaption = S("招聘筛选");
    m.editCaption = S("修改筛选信息");
    m.edit = addWindow();
    m.modifyEdit = editWindow();
    return m;
}

} // namespace RecruitScreening

void registerRecruitScreening(WindowRegistry &windows)
{
    RecruitSteps::registerStepList(windows, QStringLiteral("TfrmZhaopinSx"), RecruitScreening::module);
}
