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

namespace RecruitSelection {

namespace {

using S = QString;
using K = EditField::Kind;

const QString kPlan = QStringLiteral("招聘计划");
const QString kJob = QStringLiteral("招聘岗位");
const QString kHired = QStringLiteral("录用");

RecruitSteps::Step step()
{
    RecruitSteps::Step s;
    s.table = S("招聘初选");
    s.resultColumn = S("初选结果");
    s.dateColumn = S("初选日期");
    s.opinionColumn = S("初选意见");
    s.opinionColumns = {S("初选意见")};
    s.addCaption = S("开始招聘");
    s.queryCaption = S("初选查询");
    s.queryTitle = S("招聘初选_高级查询");
    s.report = S("zhaopinCxRc");
    s.recordName = S("初选信息");
    return s;
}

EditField rowBox(const QString &field, const QString &label, K kind)
{
    EditField f = editField(field, label, kind);
    f.group = S("招聘信息");
    return f;
}

// The talent pages over the window's talent list, shown and never edited,
// the grid of the list on 列表显示.
QList<EditField> talentPages()
{
    QList<EditField> fields;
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
            f.objectName = S("Image2");
        fields << f;
    }
    EditField grid = editField(S("talentGrid"), {}, K::Grid, S("DBGridEh2"));
    grid.rows = kTalents;
    grid.group = S("人才信息");
    grid.page = S("列表显示");
    for (const char *field : {"状态", "姓名", "性别", "应聘岗位", "出生日期", "身份证号", "政治面貌", "年龄", "民族", "籍贯",
                              "婚否", "健康状况", "人才类型", "期待工资", "学位", "文化程度", "所学专业", "毕业院校",
                              "毕业时间", "电脑水平", "外语水平", "所获证书", "特长", "爱好", "要求", "联系地址",
                              "联系电话", "手机号码", "电子邮件", "登记日期", "招聘计划", "信息来源"})
        grid.gridColumns << moduleColumn(S::fromUtf8(field), 80);
    fields << grid;
    return fields;
}

// The job box's items: the jobs of the plan of that id.
void fillJobs(RecordEditForm &form, const QVariant &planId)
{
    auto *jobs = qobject_cast<QComboBox *>(form.fieldWidget(kJob));
    if (!jobs)
        return;
    const QString kept = jobs->currentText();
    const Rows rows = form.list().recordSet().db().query(
        S("select [招聘岗位] from [招聘计划详细] where [zpid]=? order by [sid]"), {planId});
    const QSignalBlocker quiet(jobs);
    jobs->clear();
    for (qsizetype r = 0; r < rows.size(); ++r)
        jobs->addItem(rows.value(r, kJob).toString());
    jobs->setEditText(kept);
}

QueryFields talentQueryFields()
{
    return {{S("应聘岗位"), S("招聘计划"), S("人才类型"), S("状态"), S("姓名"), S("性别"), S("文化程度"), S("身份证号"),
             S("政治面貌"), S("民族"), S("籍贯"), S("婚否"), S("健康状况"), S("联系电话"), S("手机号码"), S("学位"),
             S("所学专业"), S("毕业院校"), S("电脑水平"), S("外语水平")},
            {S("期待工资"), S("年龄")},
            {S("登记日期"), S("出生日期")}};
}

void openTalents(RecordEditForm &form, const QString &sql, const QVariantList &binds = {})
{
    RecordSet *talents = form.ownRows(kTalents);
    talents->close();
    talents->open(sql, binds);
}

} // namespace

RecordModule module(ShellContext &ctx)
{
    RecordModule m = RecruitSteps::stepList(ctx, step());
    m.addEditCaption = S("开始招聘");
    m.editCaption = S("修改初选资料");

    EditSpec &e = m.edit;
    e.formName = S("TfrmAddzhaopinCx");
    e.windowCaption = S("开始招聘");
    e.employeeArea = false;
    e.fields = talentPages();
    EditField plan = requiredField(rowBox(kPlan, S("招聘计划："), K::Combo), S("请选择招聘计划！"));
    plan.itemsSql = RecruitSteps::offeredPlansSql();
    plan.lookupTable = kPlan;
    plan.lookupColumn = kPlan;
    plan.lookupDone = [](RecordEditForm &form, RecordSet &, const WrittenRow &chosen) { fillJobs(form, chosen.value(S("id"))); };
    EditField step = rowBox(S("面试步骤"), S("面试步骤："), K::Combo);
    step.dictionary = S("面试步骤");
    EditField result = requiredField(rowBox(S("初选结果"), S("初选结果："), K::List), S("请选择初选结果！"));
    result.items = {S("通过"), S("未通过")};
    e.fields << plan << requiredField(rowBox(kJob, S("招聘岗位："), K::Combo), S("请选择招聘岗位！")) << step
             << rowBox(S("考核内容"), S("考核内容："), K::Memo) << rowBox(S("初选意见"), S("初选意见："), K::Memo) << result
             << rowBox(S("初选日期"), S("初选日期："), K::Date) << rowBox(S("考核人"), S("考核人："), K::Text);
    e.pageColumns = 2;
    e.continueVariant = true;
    e.continueCaption = S("保存并继续(&S)");
    e.continueHint.clear();
    e.exitCaption = S("保存并退出(&E)");
    e.exitMessage = S("保存成功！");
    e.cancelCaption = S("取消并关闭(&C)");
    e.cancelHint.clear();
    e.carriedColumns = {kPlan, kJob};
    e.continueFocus = kPlan;
    e.navigation = true;
    e.navigationRows = kTalents;
    auto adding = [](const RecordEditForm &form) { return form.isAdding(); };
    e.navigationEnabled = adding;
    EditButton find{S("人才查询(&H)"), S("findTalentButton"), [](RecordEditForm &form) {
                        const auto &ask = RecordServices::current().fieldQuery;
                        if (!ask)
                            return;
                        try {
                            if (const auto condition = ask(talentQueryFields(), S("人才储备_高级查询")))
                                openTalents(form, S("select * from [人才储备] ") + *condition);
                        } catch (const DbError &error) {
                            KorvanApplication::showError(error.message());
                        }
                    },
                    adding};
    find.disables = true;
    EditButton all{S("全部人才(&A)"), S("allTalentsButton"), [](RecordEditForm &form) {
                       try {
                           openTalents(form, S("select * from [人才储备] where [状态]<>?"), {kHired});
                       } catch (const DbError &error) {
                           KorvanApplication::showError(error.message());
                       }
                   },
                   adding};
    all.disables = true;
    e.buttons = {find, all};
    e.onShow = [](RecordEditForm &form) {
        if (auto *jobs = qobject_cast<QComboBox *>(form.fieldWidget(kJob))) {
            const QSignalBlocker quiet(jobs);
            const QString kept = jobs->currentText();
            jobs->clear();
            jobs->setEditText(kept);
        }
        // A new row starts with an empty talent list, an edited one shows its talent.
        openTalents(form, S("select * from [人才储备] where id=?"),
                    {form.isAdding() ? QVariant(0) : form.list().recordSet().value(S("rcid"))});
        if (auto *pages = form.findChild<QTabWidget *>(S("PageControl1")))
            pages->setCurrentIndex(pages->count() - 1);
        if (form.isAdding())
            if (QWidget *box = form.fieldWidget(kPlan))
                box->setFocus();
    };
    e.check = [](const EditState &state) -> std::optional<EditRefusal> {
        RecordSet *talents = state.form ? state.form->ownRows(kTalents) : nullptr;
        if (!talents || !talents->isOpen() || talents->isEmpty())
            return EditRefusal{S("请选择人才！")};
        if (talents->value(S("状态")).toString() == kHired)
            return EditRefusal{S("当前人才已经被录用！")};
        return dateRefusal(state, S("初选日期"));
    };
    e.question = S("是否确定保存当前人才初选信息？");
    e.questionCaption = S("确认");
    e.questionIcon = Prompt::Icon::Exclamation;
    // A new row starts its plan; the row takes the talent's identity and
    // photo at every save, all in the save's transaction.
    e.save = [](Db &db, const EditSave &save) {
        RecordSet &row = save.list;
        RecordSet &talents = *save.state.form->ownRows(kTalents);
        if (save.adding)
            PlanStatus::setPlanStatus(db, row.value(kPlan).toString(), PlanStatus::Started);
        for (const QString &column : RecruitSteps::identityColumns())
            row.setValue(column, talents.value(column));
        row.setValue(S("rcid"), talents.value(S("id")));
        const QByteArray photo = talents.blob(S("Image"));
        row.setValue(S("image"), photo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(photo));
        row.post();
    };
    return m;
}

} // namespace RecruitSelection

void registerRecruitSelection(WindowRegistry &windows)
{
    RecruitSteps::registerStepList(windows, QStringLiteral("TfrmZhaopinCx"), RecruitSelection::module);
}
