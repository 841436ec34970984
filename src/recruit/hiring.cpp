#include "recruit/hiring.h"

#include "recruit/planstatus.h"
#include "recruit/steps.h"

#include "archive/numbering.h"
#include "frame/records/recordeditform.h"
#include "frame/scope.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/db/recordset.h"
#include "platform/db/schema.h"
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

// What a hire's statements find their rows by.
struct HireKeys {
    QString number;     // the new employee's number
    qint64 talentId;    // the [人才储备] row
    QVariant screening; // the candidate's [招聘筛选] row
};

// The talent's columns the hire reads, as a select list of `row`.
QString talentColumns(const QString &row = {})
{
    QStringList out;
    for (const auto &[to, from] : kFromTalent)
        out << (row.isEmpty() ? QString() : u"[%1]."_s.arg(row)) + u"[%1]"_s.arg(QString::fromUtf8(from));
    return out.join(QLatin1Char(','));
}

// The hiring row's columns a hire writes, in table order: all but its key
// and the photo, which the database copies from the candidate's row.
const QStringList &hiringColumns()
{
    static const QStringList columns = [] {
        QStringList out;
        if (const TableDef *def = shippedSchema().table(u"招聘录用"_s)) {
            for (const ColumnDef &column : def->columns) {
                if (column.kind != QLatin1String("autokey") && column.kind != QLatin1String("blob"))
                    out << column.name;
            }
        }
        return out;
    }();
    return columns;
}

// The new hiring row: its values bound in hiringColumns order, the photo
// selected from the candidate's row; `condition` is the SELECT's WHERE.
QString addHiringRow(const QString &condition)
{
    return u"insert into [招聘录用] (%1,[image]) select %2,(select [image] from [招聘筛选] where [id]=?) where %3"_s.arg(
        sqlColumnList(hiringColumns()), sqlPlaceholders(hiringColumns().size()), condition);
}

// The new archive row's columns, and what each is selected as, in the same
// order: the number bound, the talent row [t] with its photo, and the hiring
// row `hiring` as stored. The photo never leaves the server.
std::pair<QString, QString> archiveCopy(const QString &hiring)
{
    QStringList to = {u"编号"_s};
    QStringList from = {u"?"_s};
    for (const auto &[archive, talent] : kFromTalent) {
        to << QString::fromUtf8(archive);
        from << u"[t].[%1]"_s.arg(QString::fromUtf8(talent));
    }
    to << u"Image"_s;
    from << u"[t].[Image]"_s;
    for (const char *column : kFromHiring) {
        to << QString::fromUtf8(column);
        from << u"[%1].[%2]"_s.arg(hiring, QString::fromUtf8(column));
    }
    to << u"调入时间"_s;
    from << u"[%1].[%2]"_s.arg(hiring, kDate);
    return {sqlColumnList(to), from.join(QLatin1Char(','))};
}

// The talent's texts that may be longer than the archive column they go to
// ([特长] is a memo, the archive's a text of 255): the server copies the row
// only when they fit, so that it never refuses them in its own words;
// checkTalentValues refuses them in the operator's. " and ..." conditions.
QString talentFits()
{
    const TableDef *talents = shippedSchema().table(u"人才储备"_s);
    QString out;
    for (const auto &[to, from] : kFromTalent) {
        const QString archive = QString::fromUtf8(to);
        const QString talent = QString::fromUtf8(from);
        const int room = textLength(u"人事档案"_s, archive);
        const ColumnDef *held = talents ? talents->column(talent) : nullptr;
        if (room == 0 || !held || (held->kind != QLatin1String("text") && held->kind != QLatin1String("memo")))
            continue;
        if (held->kind == QLatin1String("text") && held->length > 0 && held->length <= room)
            continue;
        out += u" and ([t].[%1] is null or length([t].[%1])<=%2)"_s.arg(talent).arg(room);
    }
    return out;
}

// The pending hiring row's values as its post binds them, after the checks
// its post makes (a text longer than its column, a pay that is no number
// ...), in the same words: a scratch set of the same table posts a copy of
// them with its writes deferred, and is dropped without writing it.
QVariantList boundHiringValues(Db &db, const RecordSet &hiring)
{
    RecordSet copy(db);
    copy.openEmpty(u"招聘录用"_s, hiringColumns());
    copy.deferReadBack(true);
    copy.deferInserts(true);
    copy.append();
    for (const QString &column : hiringColumns())
        copy.setValue(column, hiring.value(column));
    copy.post();
    QVariantList values;
    for (const QString &column : hiringColumns())
        values << copy.value(column);
    return values;
}

// The hire on the server in one statement (one round trip): whether the
// number is in use, and only when it is free the talent set hired, the
// hiring row with the candidate's photo, and the archive row copied from the
// talent row with his photo and from the hiring row as stored. One row back:
// [inUse], [stored] (the archive rows written), [sid] (the hiring row's key)
// and the talent's columns (Null when the talent is no longer kept).
Rows hireInOneStatement(Db &db, const HireKeys &keys, const QVariantList &hiring)
{
    static const QString statement = [] {
        // Bound, the test is the same statement for every number.
        const QString inUse = Numbering::numberInUseSql(QString()).first;
        const QString free = u"(select [inUse] from [flag])=0"_s;
        QStringList stored = {u"[sid]"_s, u"[%1]"_s.arg(kDate)};
        for (const char *column : kFromHiring)
            stored << u"[%1]"_s.arg(QString::fromUtf8(column));
        const auto [columns, selected] = archiveCopy(u"r"_s);
        return u"with [flag] as (select %1 as [inUse]),"
               "[t] as (update [人才储备] set [状态]=? where [id]=? and %2 returning %3,[Image]),"
               "[r] as (%4 returning %5),"
               "[a] as (insert into [人事档案] (%6) select %7 from [r] left join [t] on 1=1 where 1=1%8 returning 1) "
               "select [flag].[inUse],(select count(*) from [a]) as [stored],(select [sid] from [r]) as [sid],%9 "
               "from [flag] left join [t] on 1=1"_s
            .arg(inUse, free, talentColumns(), addHiringRow(free), stored.join(QLatin1Char(',')), columns, selected,
                 talentFits(), talentColumns(u"t"_s));
    }();
    QVariantList binds = Numbering::numberInUseSql(keys.number).second;
    binds << u"录用"_s << keys.talentId;
    binds << hiring;
    binds << keys.screening << keys.number;
    try {
        return db.queryPrepared(statement, binds, u"hire the talent"_s);
    } catch (const DuplicateKey &) {
        // Another workstation hired him since the number was checked.
        throw SaveRefused(kHiredAlready);
    }
}

// The same hire on the local file, statement by statement (no round trips
// to save there), with the same row back.
Rows hireStepByStep(Db &db, const HireKeys &keys, const QVariantList &hiring)
{
    auto [inUse, binds] = Numbering::numberInUseSql(keys.number);
    // The talent set hired and read back with whether the number is in use.
    Rows talent = db.queryPrepared(u"update [人才储备] set [状态]=? where [id]=? returning %1 as [inUse],%2"_s.arg(inUse, talentColumns()),
                                   QVariantList{u"录用"_s, keys.talentId} + binds, u"set the talent hired"_s);
    // A talent no longer kept: the archive row without him.
    if (talent.isEmpty())
        talent = db.queryPrepared(u"select %1 as [inUse]"_s.arg(inUse), binds, u"read the talent"_s);
    talent.columns << u"stored"_s << u"sid"_s;
    talent.data[0] << 0 << QVariant();
    if (talent.value(0, u"inUse"_s).toInt() == 1)
        return talent;
    static const QString addRow = addHiringRow(u"1=1"_s) + u" returning [sid]"_s;
    const QVariant key = db.queryPrepared(addRow, hiring + QVariantList{keys.screening}, u"save the hiring row"_s).value(0, u"sid"_s);
    talent.data[0].last() = key;
    static const QString addEmployee = [] {
        const auto [columns, selected] = archiveCopy(u"h"_s);
        return u"insert into [人事档案] (%1) select %2 from [招聘录用] [h] left join [人才储备] [t] on [t].[id]=? "
               "where [h].[sid]=?"_s.arg(columns, selected);
    }();
    try {
        talent.data[0][talent.columns.size() - 2] =
            db.exec(addEmployee, {keys.number, keys.talentId, key}, u"add the hired employee"_s);
    } catch (const DuplicateKey &) {
        // Another workstation hired him since the number was checked.
        throw SaveRefused(kHiredAlready);
    }
    return talent;
}

// The talent's values refused as the archive's post refuses them (a text
// longer than its archive column, a control character ...), in the
// archive's words; the caller's transaction undoes the hire.
void checkTalentValues(Db &db, const Rows &talent)
{
    RecordSet archive(db);
    QStringList columns;
    for (const auto &[to, from] : kFromTalent)
        columns << QString::fromUtf8(to);
    archive.openEmpty(u"人事档案"_s, columns);
    archive.append();
    for (const auto &[to, from] : kFromTalent) {
        const QString column = QString::fromUtf8(from);
        if (talent.hasColumn(column))
            archive.setValue(QString::fromUtf8(to), talent.value(0, column));
    }
    archive.checkPendingRow();
}

// The hiring row, written by the hire's statements under `key`, taken into
// the list as they stored it: its post with inserts deferred checks it and
// keeps it with the values bound, and ending the deferral leaves it
// unwritten, so that it is not written twice.
void takeWrittenRow(RecordSet &hiring, const QVariant &key)
{
    hiring.setValue(u"sid"_s, key);
    struct Undefer {
        RecordSet &rows;
        ~Undefer()
        {
            rows.deferInserts(false);
            rows.deferReadBack(false);
        }
    } undefer{hiring};
    hiring.deferReadBack(true);
    hiring.deferInserts(true);
    hiring.post();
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
    e.addFailedAction = u"正式录用"_s;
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
        KorvanApplication::runShowingFailure([&] { RecruitSteps::openRows(*form.ownRows(kCandidates), candidates(row.value(kPlan).toString())); }, u"读取候选人失败，列表是空的。"_s);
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
    e.save = [](Db &db, const EditSave &save) {
        // The new employee joins the archive within the operator's scope.
        const QString assigned = save.list.value(kDepartment).toString();
        if (!scopeCovers(save.state.scope, assigned))
            throw SaveRefused(u"分配部门【%1】不在您的管理范围内，不能录用！"_s.arg(assigned), kDepartment);
        hire(db, save.list, *save.state.form->ownRows(kCandidates));
    };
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
    if (hiring.state() != RecordSet::State::Insert)
        throw DbError(u"save the hiring row"_s, u"没有要保存的录用记录，没有保存任何内容。"_s);
    const QVariant rcid = candidate.value(u"rcid"_s);
    const qint64 talentId = rcid.toLongLong();
    const HireKeys keys{employeeNumber(talentId), talentId, candidate.value(u"id"_s)};
    // A refusal or failure puts the hiring row back as typed (the caller's
    // transaction undoes what was written).
    const RecordSetSnapshot before(hiring);
    try {
        for (const QString &column : kFromCandidate)
            hiring.setValue(column, candidate.value(column));
        hiring.setValue(u"sxid"_s, keys.screening);
        const QVariantList values = boundHiringValues(db, hiring);
        const Rows done = db.engine() == Engine::Postgres ? hireInOneStatement(db, keys, values)
                                                          : hireStepByStep(db, keys, values);
        // A talent hired before keeps his number even after resigning.
        if (done.value(0, u"inUse"_s).toInt() == 1)
            throw SaveRefused(kHiredAlready);
        checkTalentValues(db, done);
        const QVariant key = done.value(0, u"sid"_s);
        if (done.value(0, u"stored"_s).toInt() != 1 || key.isNull())
            throw DbError(u"add the hired employee"_s, u"录用记录或员工档案没有写入，没有保存任何内容。"_s);
        takeWrittenRow(hiring, key);
    } catch (...) {
        before.restore();
        throw;
    }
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
        KorvanApplication::showFailure(e, u"完成招聘计划【%1】失败，没有保存任何内容。"_s.arg(plan));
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
