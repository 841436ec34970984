/*
 * Runs the window that maintains training plans and the people assigned to them. m_plans feeds the
 * plan list and, through m_bindings, the boxes; m_participants shows the people of the plan named
 * in the name box, and followPlan keeps it in step when the row, the name or the state changes. A
 * plan being added or edited ends in savePlan or cancelPending. Printing, designing, exporting,
 * deleting and closing drop an unsaved plan first, the participant buttons refuse to run until it
 * is settled, and moving to the plan list saves it. The SQL work is left to TrainingPlans.
 */
#include "planwindow.h"

#include "trainingplans.h"

#include "frame/dictionary.h"
#include "frame/scope.h"
#include "frame/dm.h"
#include "frame/records/recordmodule.h"
#include "frame/records/recordservices.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/binders.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datebox.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/outputright.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"
#include "platform/ui/windowflags.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kHint = u"提示"_s;
const QString kName = u"培训计划"_s;
const QString kDepartment = u"主办部门"_s;
const QString kEditing = u"当前培训计划正在编辑状态，请先按【保存计划】或【取消保存】！"_s;
// The background of the box that must be filled in.
const QString kRequiredTint = u"background: #FFF3D6;"_s;

void showDbError(const DbError &e, const QString &sentence)
{
    KorvanApplication::showFailure(e, sentence);
}

QList<GridColumn> planColumns()
{
    GridColumn cost = moduleColumn(u"计划费用"_s, 80);
    cost.format = u"0.00"_s;
    return {rowCountColumn(u"培训计划"_s, 250), moduleColumn(u"培训课程"_s, 90), moduleColumn(u"主办部门"_s, 150),
            moduleColumn(u"培训机构"_s, 120), moduleColumn(u"培训形式"_s, 80), moduleColumn(u"培训类型"_s, 80),
            moduleColumn(u"培训地址"_s, 150), moduleColumn(u"授课教师"_s, 80), moduleColumn(u"授课时数"_s, 70), cost,
            moduleColumn(u"起始时间"_s, 80), moduleColumn(u"结束时间"_s, 80), moduleColumn(u"参加人数"_s, 70),
            moduleColumn(u"培训对象"_s, 120), moduleColumn(u"备注"_s, 150)};
}

QList<GridColumn> participantColumns()
{
    return employeeColumns() << moduleColumn(u"所属部门"_s, 200);
}

} // namespace

// The order of building matters: the record sets get their tables first, the boxes are bound next,
// and the signals are connected last, when the widgets they name exist.
TfrmPxjh::TfrmPxjh(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_plans(ctx.dm.db())
    , m_participants(ctx.dm.db())
    , m_bindings(new FieldBindings(&m_plans, this))
{
    setObjectName(u"frmPxjh"_s);
    setWindowTitle(u"培训计划管理"_s);
    setWithoutCloseButton(this);
    setFixedSize(kWidth, kHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_plans.setObjectName(u"ADOQuery1"_s);
    m_plans.setTable(kName);
    m_participants.setObjectName(u"ADOQuery2"_s);
    m_participants.setTable(u"培训计划人员"_s);
    guardEmployeeRows(m_participants, u"员工编号"_s, ctx.dm.op);

    m_planGrid = new DataGrid(this);
    m_planGrid->setObjectName(u"DBGridEh1"_s);
    m_planGrid->setRecordSet(&m_plans);
    m_planGrid->setColumns(planColumns());
    m_planGrid->setReadOnly(true);
    m_planGrid->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    m_planGrid->setFixedWidth(249);
    // Focus changes arrive at the view and mouse clicks at its viewport, so eventFilter has to
    // watch both.
    m_planGrid->view()->installEventFilter(this);
    m_planGrid->view()->viewport()->installEventFilter(this);

    auto *right = new QVBoxLayout;
    right->addWidget(buildPlanBoxes());
    right->addWidget(buildParticipants(), 1);
    auto *body = new QHBoxLayout;
    body->addWidget(m_planGrid);
    body->addLayout(right, 1);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 0, 4, 4);
    main->addWidget(buildToolbar());
    main->addLayout(body, 1);

    // The participants follow the plan the boxes show; connected after the
    // bindings, so the name box already shows the current row.
    connect(m_name, &QLineEdit::textChanged, this, [this] { followPlan(false); });
    connect(&m_plans, &RecordSet::currentChanged, this, [this] { followPlan(false); });
    // These two force a fresh read, because the participants may have changed although the plan's
    // name has not; the two above read again just for a different name or a closed list.
    connect(&m_plans, &RecordSet::reset, this, [this] { followPlan(true); });
    connect(&m_plans, &RecordSet::stateChanged, this, [this] { followPlan(true); });

    // Enter walks through the boxes in the order a plan is typed.
    const auto enterTo = [this](QLineEdit *from, QWidget *to) {
        connect(from, &QLineEdit::returnPressed, to, [to] { to->setFocus(); });
    };
    // activated reports the user's choice, so filling the lists or loading a row does not move the
    // focus.
    const auto chosenTo = [this](QComboBox *from, QWidget *to) {
        connect(from, &QComboBox::activated, to, [to] { to->setFocus(); });
    };
    enterTo(m_name, m_department);
    // Enter in the department box opens the picker; a department picked there moves the focus on
    // to the course, which closes the gap in the chain.
    connect(m_department, &QLineEdit::returnPressed, this, &TfrmPxjh::pickDepartment);
    chosenTo(m_course, m_agency);
    enterTo(m_agency, m_type);
    chosenTo(m_type, m_form);
    chosenTo(m_form, m_address);
    enterTo(m_address, m_teacher);
    enterTo(m_teacher, m_hours);
    enterTo(m_cost, m_headcount);
    enterTo(m_headcount, m_audience);
    enterTo(m_audience, m_remark);
}

TfrmPxjh::~TfrmPxjh() = default;

QWidget *TfrmPxjh::buildToolbar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(u"Panel1"_s);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(0);
    // A null slot makes a button without a connection, for the caller to wire up, as the export
    // button needs.
    const auto button = [&](const char *name, const char *caption, void (TfrmPxjh::*slot)()) {
        QToolButton *b = addBarButton(bar, QString::fromLatin1(name), QString::fromUtf8(caption));
        if (slot)
            connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    button("SpeedButton1", "添加计划", &TfrmPxjh::addPlan);
    button("SpeedButton2", "修改计划", &TfrmPxjh::editPlan);
    button("SpeedButton3", "删除计划", &TfrmPxjh::deletePlan);
    button("SpeedButton4", "全部计划", &TfrmPxjh::showAllPlans);
    button("SpeedButton5", "打印培训计划", &TfrmPxjh::printPlans);
    button("SpeedButton6", "打印培训人员", &TfrmPxjh::printParticipants);

    m_designMenu = new QMenu(this);
    m_designMenu->setObjectName(u"PopupMenu1"_s);
    m_designMenu->addAction(u"设计培训计划报表"_s, this, &TfrmPxjh::designPlans)->setObjectName(u"N1"_s);
    m_designMenu->addAction(u"设计参加培训人员名单报表"_s, this, &TfrmPxjh::designParticipants)->setObjectName(u"N2"_s);
    addMenuButton(bar, u"SpeedButton7"_s, u"报表设计"_s, m_designMenu);

    m_exportMenu = exportMenu(this, u"PopupMenu5"_s, [this](ExportFormat f) { exportPlans(f); });
    QToolButton *exporting = button("SpeedButton8", "导出数据", nullptr);
    // The unsaved plan is dropped before the menu opens, so the snapshot exportPlans takes shows
    // no half-typed values.
    connect(exporting, &QToolButton::clicked, this, [this, exporting] {
        cancelPending();
        popupUnder(exporting, m_exportMenu);
    });

    auto *separator = new QFrame(bar);
    separator->setObjectName(u"Bevel1"_s);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    row->addWidget(separator);

    button("SpeedButton9", "保存计划", &TfrmPxjh::savePlan)->setToolTip(u"保存所进行的操作"_s);
    button("SpeedButton10", "取消保存", &TfrmPxjh::cancelPlan);
    button("SpeedButton11", "关闭窗口", &TfrmPxjh::closeWindow);
    row->addStretch();
    return bar;
}

// Registers the box twice: the binding carries the text between box and column, and m_boxes lets
// savePlan find the box for a refused column. comboBox and dateBox do the same.
QLineEdit *TfrmPxjh::lineBox(const char *name, const QString &field)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    m_bindings->bind(box, field);
    m_boxes.insert(field, box);
    return box;
}

QComboBox *TfrmPxjh::comboBox(const char *name, const QString &field)
{
    auto *box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // A typed text is the plan's, never a new item of the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    m_bindings->bind(box, field);
    m_boxes.insert(field, box);
    return box;
}

QLineEdit *TfrmPxjh::dateBox(const char *name, const QString &field)
{
    // The picker ignores the box it is given and works by field name: pickDateFor writes to
    // m_plans, and the binding shows the date.
    auto *box = new DateBox([this, field](QLineEdit *) { pickDateFor(field); }, this);
    box->setObjectName(QString::fromLatin1(name));
    box->setPlaceholderText(u"yyyy-mm-dd"_s);
    m_bindings->bind(box, field);
    m_boxes.insert(field, box);
    return box;
}

// Creates the boxes that the constructor then chains together, so it has to run before those
// connections. The two date boxes need no member; they are reached through m_boxes.
QWidget *TfrmPxjh::buildPlanBoxes()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(u"Panel2"_s);
    m_name = lineBox("DBEdit1", kName);
    m_name->setStyleSheet(kRequiredTint);
    m_department = lineBox("DBEdit2", kDepartment);
    auto *choose = new QToolButton(panel);
    choose->setObjectName(u"SpeedButton12"_s);
    choose->setText(u"选择部门"_s);
    connect(choose, &QToolButton::clicked, this, &TfrmPxjh::pickDepartment);
    m_course = comboBox("DBComboBox1", u"培训课程"_s);
    m_type = comboBox("DBComboBox2", u"培训类型"_s);
    m_form = comboBox("DBComboBox3", u"培训形式"_s);
    m_agency = lineBox("DBEdit3", u"培训机构"_s);
    m_address = lineBox("DBEdit4", u"培训地址"_s);
    m_teacher = lineBox("DBEdit5", u"授课教师"_s);
    m_hours = lineBox("DBEdit6", u"授课时数"_s);
    QLineEdit *start = dateBox("DBDateTimeEditEh1", u"起始时间"_s);
    QLineEdit *end = dateBox("DBDateTimeEditEh2", u"结束时间"_s);
    m_cost = lineBox("DBEdit7", u"计划费用"_s);
    m_headcount = lineBox("DBEdit8", u"参加人数"_s);
    m_audience = lineBox("DBEdit9", u"培训对象"_s);
    m_remark = new QPlainTextEdit(this);
    m_remark->setObjectName(u"DBMemo1"_s);
    m_remark->setFixedHeight(48);
    m_remark->setTabChangesFocus(true);
    m_bindings->bind(m_remark, u"备注"_s);
    m_boxes.insert(u"备注"_s, m_remark);

    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(4);
    const auto label = [panel](const char *text) { return new QLabel(QString::fromUtf8(text), panel); };
    auto *departmentRow = new QHBoxLayout;
    departmentRow->addWidget(m_department, 1);
    departmentRow->addWidget(choose);
    grid->addWidget(label("计划名称："), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 3);
    grid->addWidget(label("主办部门："), 1, 0);
    grid->addLayout(departmentRow, 1, 1, 1, 3);
    grid->addWidget(label("培训课程："), 2, 0);
    grid->addWidget(m_course, 2, 1);
    grid->addWidget(label("培训机构："), 2, 2);
    grid->addWidget(m_agency, 2, 3);
    grid->addWidget(label("培训类型："), 3, 0);
    grid->addWidget(m_type, 3, 1);
    grid->addWidget(label("培训形式："), 3, 2);
    grid->addWidget(m_form, 3, 3);
    grid->addWidget(label("培训地址："), 4, 0);
    grid->addWidget(m_address, 4, 1, 1, 3);
    grid->addWidget(label("授课教师："), 5, 0);
    grid->addWidget(m_teacher, 5, 1);
    grid->addWidget(label("授课时数："), 5, 2);
    grid->addWidget(m_hours, 5, 3);
    grid->addWidget(label("起始时间："), 6, 0);
    grid->addWidget(start, 6, 1);
    grid->addWidget(label("结束时间："), 6, 2);
    grid->addWidget(end, 6, 3);
    grid->addWidget(label("计划费用："), 7, 0);
    grid->addWidget(m_cost, 7, 1);
    grid->addWidget(label("参加人数："), 7, 2);
    grid->addWidget(m_headcount, 7, 3);
    grid->addWidget(label("培训对象："), 8, 0);
    grid->addWidget(m_audience, 8, 1, 1, 3);
    grid->addWidget(label("备注信息："), 9, 0, Qt::AlignTop);
    grid->addWidget(m_remark, 9, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return panel;
}

QWidget *TfrmPxjh::buildParticipants()
{
    auto *group = new QGroupBox(u"参加培训人员"_s, this);
    group->setObjectName(u"GroupBox1"_s);
    m_participantGrid = new DataGrid(group);
    m_participantGrid->setObjectName(u"DBGridEh2"_s);
    m_participantGrid->setRecordSet(&m_participants);
    m_participantGrid->setColumns(participantColumns());
    m_participantGrid->setReadOnly(true);
    m_participantGrid->view()->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *bar = new QWidget(group);
    bar->setObjectName(u"Panel3"_s);
    auto *buttons = new QVBoxLayout(bar);
    buttons->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char *name;
        const char *caption;
        void (TfrmPxjh::*slot)();
    } actions[] = {{"SpeedButton13", "添加人员", &TfrmPxjh::addParticipants},
                   {"SpeedButton14", "删除人员", &TfrmPxjh::deleteParticipant},
                   {"SpeedButton15", "删除全部", &TfrmPxjh::deleteAllParticipants}};
    for (const auto &a : actions)
        connect(addBarButton(bar, QString::fromLatin1(a.name), QString::fromUtf8(a.caption)), &QToolButton::clicked, this, a.slot);
    buttons->addStretch();

    auto *row = new QHBoxLayout(group);
    row->addWidget(m_participantGrid, 1);
    row->addWidget(bar);
    return group;
}

void TfrmPxjh::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // One try covers the three lists: a failure stops the ones after it, but the plans are still
    // opened below.
    try {
        // Filled quietly: the boxes show the current plan again afterwards.
        for (const auto &[box, table] : {std::pair{m_course, u"培训课程"_s}, std::pair{m_type, u"培训类型"_s},
                                         std::pair{m_form, u"培训形式"_s}}) {
            const QSignalBlocker quiet(box);
            initZd(m_ctx.dm, box, table);
        }
    } catch (const DbError &e) {
        showDbError(e, u"读取下拉列表失败，列表是空的。"_s);
    }
    showAllPlans();
    m_bindings->loadAll();
    m_name->setFocus();
}

// QDialog routes accept, reject and the closing of a visible window through here, so an unsaved
// plan is dropped whichever way the window ends.
void TfrmPxjh::done(int result)
{
    cancelPending();
    QDialog::done(result);
}

// Does nothing unless a plan is being added or edited, so callers need no check of their own.
// Cancelling an added plan removes its row, which may leave no current row; code that goes on must
// test recNo again, as deletePlan does.
void TfrmPxjh::cancelPending()
{
    if (m_plans.isEditing())
        m_plans.cancel();
}

// Returns true after telling the operator, and the caller then has to stop. The participant
// buttons use it because people are tied to a plan by its name, and a name still being typed is
// not stored yet.
bool TfrmPxjh::refusedWhileEditing()
{
    if (!m_plans.isEditing())
        return false;
    prompt().message(kEditing, kHint, Prompt::Icon::Exclamation);
    return true;
}

// Opens the participants of the plan named in the name box. Without force, a call for the name
// already on show returns early, as several signals can arrive for one move in the list: going
// from plan A to plan B may call this from both textChanged and currentChanged, but the second
// call finds B in m_followed and reads nothing.
void TfrmPxjh::followPlan(bool force)
{
    // No participants are shown for a closed list, for a list without a current row, or for a plan
    // being added, which is not stored yet.
    const bool stored = m_plans.isOpen() && m_plans.recNo() > 0 && m_plans.state() != RecordSet::State::Insert;
    if (!stored) {
        m_participants.close();
        return;
    }
    const QString plan = m_name->text();
    if (!force && m_participants.isOpen() && plan == m_followed)
        return;
    try {
        TrainingPlans::openParticipants(m_participants, plan);
        // Set after the read succeeds; after a failure the list is closed, so the next call tries
        // again.
        m_followed = plan;
    } catch (const DbError &e) {
        m_participants.close();
        showDbError(e, u"读取培训计划【%1】的人员失败，列表是空的。"_s.arg(plan));
    }
}

void TfrmPxjh::addPlan()
{
    // Ignored while a plan is being typed, so a second click does not lose it.
    if (!m_plans.isOpen() || m_plans.isEditing())
        return;
    m_participants.close();
    try {
        TrainingPlans::appendPlan(m_plans);
    } catch (const DbError &e) {
        showDbError(e, u"添加培训计划失败，没有保存任何内容。"_s);
    }
    m_name->setFocus();
}

void TfrmPxjh::editPlan()
{
    if (!m_plans.isOpen() || m_plans.isEditing() || m_plans.recNo() == 0)
        return;
    m_plans.edit();
    m_name->setFocus();
}

void TfrmPxjh::deletePlan()
{
    if (!m_plans.isOpen() || m_plans.recNo() == 0)
        return;
    // The edit is dropped before the question, so that the operator confirms against the stored
    // plan and not against a name half typed.
    cancelPending();
    // Cancelling a new plan may leave none.
    if (m_plans.recNo() == 0)
        return;
    if (prompt().ask(u"是否确定删除培训计划？"_s, u"删除确认"_s, Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return;
    try {
        TrainingPlans::deletePlan(m_plans);
    } catch (const DbError &e) {
        showDbError(e, u"删除培训计划失败，没有删除任何内容。"_s);
    }
    // Runs after a failure as well, so the participants match whichever plan is current now.
    followPlan(true);
}

// Serves both the button and showEvent. An unsaved plan is dropped first, and the forced
// followPlan reads the participants again even if the same plan stays current.
void TfrmPxjh::showAllPlans()
{
    cancelPending();
    try {
        TrainingPlans::openPlans(m_plans);
    } catch (const DbError &e) {
        showDbError(e, u"读取【培训计划】失败，列表是空的。"_s);
    }
    followPlan(true);
}

void TfrmPxjh::printPlans()
{
    cancelPending();
    // The service is a callable that may be unset; then the button does nothing after the cancel.
    if (const auto &print = RecordServices::current().printReport)
        print(m_plans, u"pcjh"_s, m_planGrid, windowTitle());
}

void TfrmPxjh::printParticipants()
{
    cancelPending();
    // Refused before anything is looked at, a plan chosen or not.
    if (!OutputRight::granted() || !m_participants.isOpen())
        return;
    if (const auto &print = RecordServices::current().printReport)
        print(m_participants, u"pcjhry"_s, m_participantGrid, u"参加培训人员名单"_s);
}

void TfrmPxjh::designPlans()
{
    cancelPending();
    // The template name has to be the one printPlans uses, or the design would not affect the
    // printed report; designParticipants pairs with printParticipants in the same way.
    if (const auto &design = RecordServices::current().designReport)
        design(m_plans, u"pcjh"_s, m_planGrid, windowTitle());
}

void TfrmPxjh::designParticipants()
{
    cancelPending();
    if (const auto &design = RecordServices::current().designReport)
        design(m_participants, u"pcjhry"_s, m_participantGrid, u"参加培训人员名单"_s);
}

void TfrmPxjh::exportPlans(ExportFormat format)
{
    exportGrid(m_planGrid->snapshot(windowTitle()), format, this);
}

// Saves through TrainingPlans::savePlan and acts on its outcome: a refusal brings a message and
// the column at fault, a success is confirmed. It returns nothing, so eventFilter asks
// m_plans.isEditing afterwards whether the plan was saved.
void TfrmPxjh::savePlan()
{
    if (!m_plans.isEditing())
        return;
    // While this is true eventFilter starts no second save, for instance when setFocus or a
    // message moves the focus during this one; the old value is put back at every return.
    const QScopedValueRollback saving(m_saving, true);
    TrainingPlans::PlanSave result;
    try {
        result = TrainingPlans::savePlan(m_plans);
    } catch (const DbError &e) {
        showDbError(e, u"保存培训计划失败，没有保存任何内容。"_s);
        return;
    }
    using Outcome = TrainingPlans::PlanSave::Outcome;
    if (result.outcome == Outcome::Refused) {
        prompt().message(result.message, kHint, Prompt::Icon::Exclamation);
        // A column without a box gives a null pointer here, and the focus stays where it is.
        if (QWidget *box = m_boxes.value(result.field))
            box->setFocus();
    } else if (result.outcome == Outcome::Saved) {
        // The participants moved with a renamed plan after the row was posted.
        followPlan(true);
        prompt().message(u"保存成功！"_s, kHint, Prompt::Icon::Information);
    }
}

void TfrmPxjh::cancelPlan()
{
    cancelPending();
}

// Closing leads to done, which drops an unsaved plan.
void TfrmPxjh::closeWindow()
{
    close();
}

void TfrmPxjh::pickDepartment()
{
    const auto &pick = RecordServices::current().pickDepartment;
    if (!pick || !m_plans.isOpen() || m_plans.recNo() == 0)
        return;
    const std::optional<QString> path = pick();
    // Without a path the department and the focus stay as they were.
    if (!path)
        return;
    m_plans.setValue(kDepartment, *path);
    m_course->setFocus();
}

void TfrmPxjh::pickDateFor(const QString &field)
{
    const auto &pick = RecordServices::current().pickDate;
    if (!pick || !m_plans.isOpen() || m_plans.recNo() == 0)
        return;
    if (const std::optional<QString> date = pick(m_plans.value(field)))
        m_plans.setValue(field, *date);
}

void TfrmPxjh::addParticipants()
{
    if (refusedWhileEditing() || !m_plans.isOpen() || m_plans.isEmpty())
        return;
    // The picker reports just whether to go on; the people picked are looked up by the operator's
    // name, which pickedCount and addParticipants both take.
    const auto &pick = RecordServices::current().pickEmployees;
    if (!pick || !pick())
        return;
    const QString plan = TrainingPlans::currentPlanName(m_plans);
    Db &db = m_ctx.dm.db();
    const QString &operatorName = m_ctx.dm.op.oprName;
    try {
        WaitWindow wait(this);
        wait.setMaximum(TrainingPlans::pickedCount(db, operatorName));
        TrainingPlans::addParticipants(db, m_ctx.dm.op.depRight, plan, operatorName);
        wait.setPosition(wait.maximum());
    } catch (const DbError &e) {
        showDbError(e, u"加入培训计划【%1】的人员失败，没有保存任何内容。"_s.arg(plan));
    }
    // Read again even after a failure, so that the grid shows what is stored.
    followPlan(true);
}

void TfrmPxjh::deleteParticipant()
{
    if (refusedWhileEditing() || !m_plans.isOpen() || m_plans.isEmpty())
        return;
    if (!m_participants.isOpen() || m_participants.recNo() == 0)
        return;
    if (prompt().ask(u"是否确定删除当前培训人员？"_s, u"删除确认"_s, Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return;
    try {
        // Deletes through m_participants itself, so the grid needs no followPlan here, unlike
        // deleteAllParticipants, which works on the database directly.
        TrainingPlans::deleteParticipant(m_participants);
    } catch (const DbError &e) {
        showDbError(e, u"删除培训计划人员失败，没有删除任何内容。"_s);
    }
}

void TfrmPxjh::deleteAllParticipants()
{
    if (refusedWhileEditing() || !m_plans.isOpen() || m_plans.recNo() == 0)
        return;
    // The name is taken before the question, so that the plan asked about is the one whose people
    // are deleted.
    const QString plan = TrainingPlans::currentPlanName(m_plans);
    if (prompt().ask(u"是否确定删除培训计划【%1】的全部培训人员？"_s.arg(plan), u"删除确认"_s, Prompt::Buttons::YesNo,
                     Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return;
    try {
        TrainingPlans::deleteAllParticipants(m_ctx.dm.db(), plan);
    } catch (const DbError &e) {
        showDbError(e, u"删除培训计划【%1】的全部人员失败，没有删除任何内容。"_s.arg(plan));
    }
    followPlan(true);
}

// Turns leaving the boxes for the plan list into a save. A click gives the view the focus before
// the viewport gets the press, so one click comes through here twice: FocusIn tries the save, and
// the press is let through if that succeeded or swallowed if the plan is still being edited.
bool TfrmPxjh::eventFilter(QObject *watched, QEvent *event)
{
    if (m_planGrid && watched == m_planGrid->view() && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving the boxes for the plan list saves the plan being typed; a
        // window or a popup giving the focus back does not.
        if (m_plans.isEditing() && !m_saving && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason) {
            savePlan();
            // Remembers a refusal for the press that follows, which would otherwise save again and
            // show the same message twice.
            m_refusedOnFocus = m_plans.isEditing();
        }
    } else if (m_planGrid && watched == m_planGrid->view()->viewport()
               && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        // A click on the list moves to another plan only once the one being
        // typed is saved; a refused save keeps it where it is.
        if (m_plans.isEditing()) {
            // When the list already had the focus, no FocusIn came before this press, so the press
            // makes the attempt itself.
            if (!m_refusedOnFocus && !m_saving)
                savePlan();
            // The mark holds for one press; the next click tries the save again. Returning true
            // below keeps the press from the list, so the current row does not change.
            m_refusedOnFocus = false;
            if (m_plans.isEditing())
                return true;
        }
        m_refusedOnFocus = false;
    }
    return QDialog::eventFilter(watched, event);
}

void registerTrainingPlans(WindowRegistry &windows)
{
    // The window is created when the lambda is called, without a parent.
    windows.add(u"TfrmPxjh"_s, [](ShellContext &ctx) { return new TfrmPxjh(ctx); });
}
