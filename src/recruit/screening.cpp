/*
 * Describes the screening step as data and callbacks for the record frame. Choosing a plan in the
 * add window opens that plan's candidates; the current one is what check asks for and save copies
 * into the new row, together with its id as cxid. That cxid is what candidates() leaves out, so a
 * screened candidate is gone at the next opening. The edit window works from the talent pool row
 * found by rcid and leaves the plan's status alone.
 */
#include "recruit/screening.h"

#include "recruit/planstatus.h"
#include "recruit/steps.h"

#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/ui/korvanapplication.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace RecruitScreening {

namespace {

using K = EditField::Kind;

const QString kPlan = u"招聘计划"_s;
const QString kJob = u"招聘岗位"_s;

// opinionColumns holds two names because a screening row also carries the 初选意见 copied from first
// selection, and the list shows both. opinionColumn is the step's own and the only one offered in
// the query.
RecruitSteps::Step step()
{
    RecruitSteps::Step s;
    s.table = u"招聘筛选"_s;
    s.resultColumn = u"筛选结果"_s;
    s.dateColumn = u"筛选日期"_s;
    s.opinionColumn = u"筛选意见"_s;
    s.opinionColumns = {u"初选意见"_s, u"筛选意见"_s};
    s.addCaption = u"招聘筛选"_s;
    s.queryCaption = u"筛选查询"_s;
    s.queryTitle = u"招聘筛选_高级查询"_s;
    s.report = u"zhaopinSxRc"_s;
    s.recordName = u"筛选信息"_s;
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
    const QString group = u"筛选信息"_s;
    EditField interview = inGroup(editField(u"面试步骤"_s, u"面试步骤："_s, K::Combo), group);
    interview.dictionary = u"面试步骤"_s;
    EditField result = requiredField(inGroup(editField(u"筛选结果"_s, u"筛选结果："_s, K::List), group), u"请选择筛选结果！"_s);
    // The tree filter and the red row colour compare these texts exactly, so a changed wording
    // here must be changed in the shared step list too.
    result.items = {u"通过"_s, u"未通过"_s};
    return {interview, inGroup(editField(u"考核内容"_s, u"考核内容："_s, K::Memo), group),
            inGroup(editField(u"筛选意见"_s, u"筛选意见："_s, K::Memo), group), result,
            inGroup(editField(u"筛选日期"_s, u"筛选日期："_s, K::Date), group),
            inGroup(editField(u"考核人"_s, u"考核人："_s, K::Text), group)};
}

// The items come from offeredPlansSql(), so a plan at 等待审批 or 招聘完成 is not among them.
EditField planBox(const QString &label, const QString &group)
{
    EditField plan = requiredField(inGroup(editField(kPlan, label, K::Combo), group), u"请选择招聘计划！"_s);
    plan.itemsSql = RecruitSteps::offeredPlansSql();
    return plan;
}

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
    e.formName = u"TfrmAddzpSx"_s;
    e.windowCaption = u"招聘筛选"_s;
    e.employeeArea = false;
    // The candidates above, the screening boxes below in two columns: the
    // window fits a 1366x768 screen and the candidate grid keeps the spare
    // height.
    e.windowSize = QSize(680, 640);
    e.groupColumns = {{u"筛选信息"_s, 2}};
    const QString group = u"初选通过信息"_s;
    EditField plan = planBox(u"选择招聘计划："_s, group);
    plan.lookupTable = kPlan;
    plan.lookupColumn = kPlan;
    // The row being added already holds the chosen plan's name, and candidates() needs no more
    // than that, so the plan's own record stays unused.
    plan.lookupDone = [](RecordEditForm &form, RecordSet &row, const WrittenRow &) {
        KorvanApplication::runShowingFailure([&] { openRows(*form.ownRows(kCandidates), candidates(row.value(kPlan).toString())); }, u"读取候选人失败，列表是空的。"_s);
    };
    EditField grid = inGroup(editField(u"candidateGrid"_s, {}, K::Grid, u"DBGridEh1"_s), group);
    grid.rows = kCandidates;
    grid.hint = u"双击查看人才详细信息"_s;
    grid.onDoubleClick = showCandidate;
    grid.gridColumns = {totalLabelColumn(u"初选结果"_s, 60), rowCountColumn(kPlan, 120)};
    for (const char *field : {"招聘岗位", "姓名", "性别", "出生日期", "身份证号", "联系电话", "手机号码", "面试步骤",
                              "考核内容", "初选意见", "初选日期", "考核人"})
        grid.gridColumns << moduleColumn(QString::fromUtf8(field), 80);
    // This box and the next carry field names of their own, because screeningBoxes() adds a 考核内容
    // box for the new row. rows and column tie these two to the current candidate instead.
    EditField content = readOnlyField(inGroup(editField(u"candidateContent"_s, u"考核内容："_s, K::Memo, u"DBMemo1"_s), group));
    content.rows = kCandidates;
    content.column = u"考核内容"_s;
    EditField opinion = readOnlyField(inGroup(editField(u"candidateOpinion"_s, u"初选意见："_s, K::Memo, u"DBMemo2"_s), group));
    opinion.rows = kCandidates;
    opinion.column = u"初选意见"_s;
    e.fields = {plan, grid, content, opinion};
    e.fields << screeningBoxes();
    // Sets the buttons and an onShow that closes the candidate list: the window starts without
    // candidates and check refuses until a plan has been chosen.
    RecruitSteps::candidateWindowButtons(e, kPlan, kCandidates, kTalent, u"保存成功！"_s);
    // The kept plan's candidates again, without the row just screened.
    e.afterContinue = [](RecordEditForm &form) {
        // The plan is read from the list's row, which relies on carriedColumns naming the plan
        // column for the next row.
        openRows(*form.ownRows(kCandidates), candidates(form.list().recordSet().value(kPlan).toString()));
    };
    // save uses the form and its candidate set without testing them, so this test has to come
    // first. A closed list, as before any plan is chosen, is refused like an empty one.
    e.check = [](const EditState &state) -> std::optional<EditRefusal> {
        RecordSet *rows = state.form ? state.form->ownRows(kCandidates) : nullptr;
        if (!rows || !rows->isOpen() || rows->isEmpty())
            return EditRefusal{.message = u"请选择人才！"_s};
        return dateRefusal(state, u"筛选日期"_s);
    };
    e.question = u"是否确定保存当前人才筛选信息？"_s;
    e.questionCaption = u"确认"_s;
    e.questionIcon = Prompt::Icon::Exclamation;
    // The plan goes to 招聘筛选 and the row takes the candidate's columns, in one transaction.
    e.save = [](Db &db, const EditSave &save) {
        RecordSet &row = save.list;
        RecordSet &candidate = *save.state.form->ownRows(kCandidates);
        // Runs at every save of this window, also for a candidate who is 未通过, and whatever status
        // the plan had before.
        PlanStatus::setPlanStatus(db, row.value(kPlan).toString(), PlanStatus::Screening);
        for (const QString &column : RecruitSteps::identityColumns())
            row.setValue(column, candidate.value(column));
        row.setValue(u"初选意见"_s, candidate.value(u"初选意见"_s));
        row.setValue(kJob, candidate.value(kJob));
        row.setValue(u"rcid"_s, candidate.value(u"rcid"_s));
        // Two ids are kept apart: for first-selection row 12 of talent 5, cxid becomes 12 and rcid
        // 5. Without cxid, row 12 would be offered for screening again.
        row.setValue(u"cxid"_s, candidate.value(u"id"_s));
        const QByteArray photo = candidate.blob(u"image"_s);
        // A missing photo is written as a null of byte array type, not as an empty picture.
        row.setValue(u"image"_s, photo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(photo));
        row.post();
    };
    return e;
}

// Plan and job can be changed here while the identity boxes only show. save does not write cxid,
// so the row stays tied to its first-selection row even under another plan.
EditSpec editWindow()
{
    EditSpec e;
    e.formName = u"TfrmAddeditzpSx"_s;
    e.windowCaption = u"修改筛选信息"_s;
    e.employeeArea = false;
    const QString group = u"人才信息"_s;
    e.fields = {planBox(u"招聘计划："_s, group),
                requiredField(inGroup(editField(kJob, u"招聘岗位："_s, K::Combo), group), u"请选择招聘岗位！"_s)};
    for (const QString &column : RecruitSteps::identityColumns())
        e.fields << readOnlyField(inGroup(editField(column, column + u"："_s, K::Text), group));
    e.fields << screeningBoxes();
    e.ownRowSets = {kTalent};
    e.buttons = {EditButton{.caption = u"人才详细信息(&D)"_s, .objectName = u"talentButton"_s,
                            .run = [](RecordEditForm &form) {
                                // This reopens the talent set with the same rcid onShow used, so
                                // check and save still find the row's own talent after the detail
                                // window closes.
                                KorvanApplication::runShowingFailure([&] { showTalent(form, form.list().recordSet().value(u"rcid"_s)); }, u"读取人才资料失败，没有显示人才资料。"_s);
                            }}};
    e.saveCaption = u"保存(&E)"_s;
    e.plainCancelCaption = u"取消(&C)"_s;
    e.onShow = [](RecordEditForm &form) {
        // If the talent is no longer in the pool, or the row has no rcid, the set is empty and
        // check then refuses the save.
        openRows(*form.ownRows(kTalent), {u"select * from [人才储备] where id=?"_s, {form.list().recordSet().value(u"rcid"_s)}});
    };
    e.check = [](const EditState &state) -> std::optional<EditRefusal> {
        RecordSet *talent = state.form ? state.form->ownRows(kTalent) : nullptr;
        if (!talent || !talent->isOpen() || talent->isEmpty())
            return EditRefusal{.message = u"请选择人才！"_s};
        return dateRefusal(state, u"筛选日期"_s);
    };
    e.question = u"是否确定保存当前人才筛选信息？"_s;
    e.questionCaption = u"确认"_s;
    e.questionIcon = Prompt::Icon::Exclamation;
    // The identity and photo from the talent pool as they are now; no status changes.
    e.save = [](Db &, const EditSave &save) {
        RecordSet &row = save.list;
        RecordSet &talent = *save.state.form->ownRows(kTalent);
        // Refreshes the copied identity: a phone number changed in the pool since the screening
        // reaches this row at its next save.
        for (const QString &column : RecruitSteps::identityColumns())
            row.setValue(column, talent.value(column));
        const QByteArray photo = talent.blob(u"Image"_s);
        row.setValue(u"image"_s, photo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(photo));
        row.post();
    };
    return e;
}

} // namespace

// The inner "is not null" is needed: a single null cxid in the subquery would make "not in"
// unknown for every row, and no candidate would be listed.
ListStatement candidates(const QString &plan)
{
    return {u"select * from [招聘初选] where [招聘计划]=? and [初选结果]=? and [id] not in (select cxid from [招聘筛选] "
              "where cxid is not null)"_s,
            {plan, u"通过"_s}};
}

// Adding and changing use different windows: edit picks a candidate of a plan, modifyEdit corrects
// an existing row. The rest of the list comes from stepList.
RecordModule module(ShellContext &ctx)
{
    RecordModule m = RecruitSteps::stepList(ctx, step());
    m.addEditCaption = u"招聘筛选"_s;
    m.editCaption = u"修改筛选信息"_s;
    m.edit = addWindow();
    m.modifyEdit = editWindow();
    return m;
}

} // namespace RecruitScreening

void registerRecruitScreening(WindowRegistry &windows)
{
    RecruitSteps::registerStepList(windows, u"TfrmZhaopinSx"_s, RecruitScreening::module);
}
