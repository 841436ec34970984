/*
 * Describes first selection, where one window serves both adding and changing. onShow opens the
 * talent list, empty for a new row and with the row's own talent otherwise; the two search buttons
 * refill it, but only while adding. check then asks for a current talent who is not yet hired, and
 * save copies that talent's identity, id and photo into the row. Choosing a plan goes through
 * fillJobs, which offers that plan's jobs.
 */
#include "recruit/selection.h"

#include "recruit/planstatus.h"
#include "recruit/steps.h"
#include "recruit/talents.h"

#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordservices.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/ui/korvanapplication.h"

#include <QComboBox>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace RecruitSelection {

namespace {

using K = EditField::Kind;

const QString kPlan = u"招聘计划"_s;
const QString kJob = u"招聘岗位"_s;
// A talent whose 状态 has this value is left out by 全部人才. The advanced query may still find one, so
// check tests for it again.
const QString kHired = u"录用"_s;

RecruitSteps::Step step()
{
    RecruitSteps::Step s;
    s.table = u"招聘初选"_s;
    s.resultColumn = u"初选结果"_s;
    s.dateColumn = u"初选日期"_s;
    s.opinionColumn = u"初选意见"_s;
    s.opinionColumns = {u"初选意见"_s};
    s.addCaption = u"开始招聘"_s;
    s.queryCaption = u"初选查询"_s;
    s.queryTitle = u"招聘初选_高级查询"_s;
    s.report = u"zhaopinCxRc"_s;
    s.recordName = u"初选信息"_s;
    return s;
}

EditField rowBox(const QString &field, const QString &label, K kind)
{
    EditField f = editField(field, label, kind);
    f.group = u"招聘信息"_s;
    return f;
}

// The talent pages over the window's talent list, shown and never edited,
// the grid of the list on 列表显示.
QList<EditField> talentPages()
{
    QList<EditField> fields;
    // Turns the talent pool's input boxes into displays of the current talent. The required
    // messages must go, or a talent with a gap in its data would block the saving of a
    // first-selection row. Boxes other than pictures and memos become plain text, so they need
    // neither dictionary nor items.
    for (EditField f : TalentPool::pages(false)) {
        f.rows = kTalents;
        f.requiredMessage.clear();
        if (f.kind != K::Picture && f.kind != K::Memo) {
            f.kind = K::Text;
            f.dictionary.clear();
            f.items.clear();
        }
        f = readOnlyField(f);
        if (f.kind == K::Picture)
            f.objectName = u"Image2"_s;
        fields << f;
    }
    // The grid comes last in the list, on its own page; onShow counts on that page being the last
    // tab.
    EditField grid = editField(u"talentGrid"_s, {}, K::Grid, u"DBGridEh2"_s);
    grid.rows = kTalents;
    grid.group = u"人才信息"_s;
    grid.page = u"列表显示"_s;
    for (const char *field : {"状态", "姓名", "性别", "应聘岗位", "出生日期", "身份证号", "政治面貌", "年龄", "民族", "籍贯",
                              "婚否", "健康状况", "人才类型", "期待工资", "学位", "文化程度", "所学专业", "毕业院校",
                              "毕业时间", "电脑水平", "外语水平", "所获证书", "特长", "爱好", "要求", "联系地址",
                              "联系电话", "手机号码", "电子邮件", "登记日期", "招聘计划", "信息来源"})
        grid.gridColumns << moduleColumn(QString::fromUtf8(field), 80);
    fields << grid;
    return fields;
}

// The job box's items: the jobs of the plan of that id.
void fillJobs(RecordEditForm &form, const QVariant &planId)
{
    auto *jobs = qobject_cast<QComboBox *>(form.fieldWidget(kJob));
    if (!jobs)
        return;
    // The text is put back after the refill, even when the new plan has no such job: with 司机 in
    // the box and a plan offering only 会计, the box still reads 司机.
    const QString kept = jobs->currentText();
    // The query runs before the box is cleared, so a failed read leaves the old items in place.
    const Rows rows = form.list().recordSet().db().query(
        u"select [招聘岗位] from [招聘计划详细] where [zpid]=? order by [sid]"_s, {planId});
    // Keeps the clearing and refilling from being taken for a choice by the user.
    const QSignalBlocker quiet(jobs);
    jobs->clear();
    for (qsizetype r = 0; r < rows.size(); ++r)
        jobs->addItem(rows.value(r, kJob).toString());
    jobs->setEditText(kept);
}

QueryFields talentQueryFields()
{
    return {.text = {u"应聘岗位"_s, u"招聘计划"_s, u"人才类型"_s, u"状态"_s, u"姓名"_s, u"性别"_s, u"文化程度"_s,
                     u"身份证号"_s, u"政治面貌"_s, u"民族"_s, u"籍贯"_s, u"婚否"_s, u"健康状况"_s, u"联系电话"_s,
                     u"手机号码"_s, u"学位"_s, u"所学专业"_s, u"毕业院校"_s, u"电脑水平"_s, u"外语水平"_s},
            .number = {u"期待工资"_s, u"年龄"_s},
            .date = {u"登记日期"_s, u"出生日期"_s}};
}

void openTalents(RecordEditForm &form, const QString &sql, const QVariantList &binds = {})
{
    RecordSet *talents = form.ownRows(kTalents);
    talents->open(sql, binds);
}

} // namespace

RecordModule module(ShellContext &ctx)
{
    RecordModule m = RecruitSteps::stepList(ctx, step());
    m.addEditCaption = u"开始招聘"_s;
    m.editCaption = u"修改初选资料"_s;

    // No modifyEdit is set in this module; what differs between adding and changing is decided by
    // isAdding() in the callbacks below.
    EditSpec &e = m.edit;
    e.formName = u"TfrmAddzhaopinCx"_s;
    e.windowCaption = u"开始招聘"_s;
    e.employeeArea = false;
    e.fields = talentPages();
    EditField plan = requiredField(rowBox(kPlan, u"招聘计划："_s, K::Combo), u"请选择招聘计划！"_s);
    plan.itemsSql = RecruitSteps::offeredPlansSql();
    plan.lookupTable = kPlan;
    plan.lookupColumn = kPlan;
    // The id comes from the chosen plan's record, since the row being edited has only the name.
    plan.lookupDone = [](RecordEditForm &form, RecordSet &, const WrittenRow &chosen) { fillJobs(form, chosen.value(u"id"_s)); };
    // From here on step means this box and hides the function step(), which has already been
    // called above.
    EditField step = rowBox(u"面试步骤"_s, u"面试步骤："_s, K::Combo);
    step.dictionary = u"面试步骤"_s;
    EditField result = requiredField(rowBox(u"初选结果"_s, u"初选结果："_s, K::List), u"请选择初选结果！"_s);
    // Screening takes only rows whose result is exactly 通过, so this text must stay equal to the
    // one candidates() binds.
    result.items = {u"通过"_s, u"未通过"_s};
    e.fields << plan << requiredField(rowBox(kJob, u"招聘岗位："_s, K::Combo), u"请选择招聘岗位！"_s) << step
             << rowBox(u"考核内容"_s, u"考核内容："_s, K::Memo) << rowBox(u"初选意见"_s, u"初选意见："_s, K::Memo) << result
             << rowBox(u"初选日期"_s, u"初选日期："_s, K::Date) << rowBox(u"考核人"_s, u"考核人："_s, K::Text);
    e.pageColumns = 2;
    e.continueVariant = true;
    e.continueCaption = u"保存并继续(&S)"_s;
    e.continueHint.clear();
    e.exitCaption = u"保存并退出(&E)"_s;
    e.exitMessage = u"保存成功！"_s;
    e.cancelCaption = u"取消并关闭(&C)"_s;
    e.cancelHint.clear();
    // Plan and job stay for the next row, so several talents can be entered for one job in a run.
    e.carriedColumns = {kPlan, kJob};
    e.continueFocus = kPlan;
    e.navigation = true;
    e.navigationRows = kTalents;
    // While a row is being changed its talent is fixed: with stepping and both searches off, save
    // cannot put another person into the row.
    auto adding = [](const RecordEditForm &form) { return form.isAdding(); };
    e.navigationEnabled = adding;
    EditButton find{.caption = u"人才查询(&H)"_s, .objectName = u"findTalentButton"_s, .run = [](RecordEditForm &form) {
                        const auto &ask = RecordServices::current().fieldQuery;
                        if (!ask)
                            return;
                        // The condition is joined directly to the table name, so it has to bring
                        // its own where. If the query returns none, the talent list stays as it
                        // was.
                        try {
                            if (const auto condition = ask(talentQueryFields(), u"人才储备_高级查询"_s))
                                openTalents(form, u"select * from [人才储备] "_s + *condition);
                        } catch (const DbError &error) {
                            KorvanApplication::showFailure(error, u"人才查询失败。"_s);
                        }
                    },
                    .enabled = adding};
    find.disables = true;
    EditButton all{.caption = u"全部人才(&A)"_s, .objectName = u"allTalentsButton"_s, .run = [](RecordEditForm &form) {
                       try {
                           // The status is bound, and a talent whose 状态 is null does not match
                           // "<>" and is not listed.
                           openTalents(form, u"select * from [人才储备] where [状态]<>?"_s, {kHired});
                       } catch (const DbError &error) {
                           KorvanApplication::showFailure(error, u"读取全部人才失败。"_s);
                       }
                   },
                   .enabled = adding};
    all.disables = true;
    e.buttons = {find, all};
    e.onShow = [](RecordEditForm &form) {
        // Items from an earlier opening may belong to another plan, so they are dropped. The text
        // is kept because it is the job of the row shown; the items return once a plan is chosen.
        if (auto *jobs = qobject_cast<QComboBox *>(form.fieldWidget(kJob))) {
            const QSignalBlocker quiet(jobs);
            const QString kept = jobs->currentText();
            jobs->clear();
            jobs->setEditText(kept);
        }
        // A new row starts with an empty talent list, an edited one shows its talent.
        openTalents(form, u"select * from [人才储备] where id=?"_s,
                    {form.isAdding() ? QVariant(0) : form.list().recordSet().value(u"rcid"_s)});
        if (auto *pages = form.findChild<QTabWidget *>(u"PageControl1"_s))
            pages->setCurrentIndex(pages->count() - 1);
        if (form.isAdding())
            if (QWidget *box = form.fieldWidget(kPlan))
                box->setFocus();
    };
    // The list is tested before its 状态 is read, and save relies on the same test. The refusal of a
    // hired talent also holds while changing: once the talent is 录用, the row can no longer be
    // saved here.
    e.check = [](const EditState &state) -> std::optional<EditRefusal> {
        RecordSet *talents = state.form ? state.form->ownRows(kTalents) : nullptr;
        if (!talents || !talents->isOpen() || talents->isEmpty())
            return EditRefusal{.message = u"请选择人才！"_s};
        if (talents->value(u"状态"_s).toString() == kHired)
            return EditRefusal{.message = u"当前人才已经被录用！"_s};
        return dateRefusal(state, u"初选日期"_s);
    };
    e.question = u"是否确定保存当前人才初选信息？"_s;
    e.questionCaption = u"确认"_s;
    e.questionIcon = Prompt::Icon::Exclamation;
    // A new row starts its plan; the row takes the talent's identity and
    // photo at every save, all in the save's transaction.
    e.save = [](Db &db, const EditSave &save) {
        RecordSet &row = save.list;
        RecordSet &talents = *save.state.form->ownRows(kTalents);
        // Correcting an existing row leaves the status alone; otherwise it would take a plan from
        // 招聘筛选 back to 开始招聘.
        if (save.adding)
            PlanStatus::setPlanStatus(db, row.value(kPlan).toString(), PlanStatus::Started);
        for (const QString &column : RecruitSteps::identityColumns())
            row.setValue(column, talents.value(column));
        // Screening copies this id from the row and finds the talent by it, both for the detail
        // window and for refreshing the identity.
        row.setValue(u"rcid"_s, talents.value(u"id"_s));
        const QByteArray photo = talents.blob(u"Image"_s);
        // A null of byte array type clears the column when the talent has no photo, so a photo
        // from an earlier save does not stay.
        row.setValue(u"image"_s, photo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(photo));
        row.post();
    };
    return m;
}

} // namespace RecruitSelection

void registerRecruitSelection(WindowRegistry &windows)
{
    RecruitSteps::registerStepList(windows, u"TfrmZhaopinCx"_s, RecruitSelection::module);
}
