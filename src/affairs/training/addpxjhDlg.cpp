/*
 * Runs the window that turns the participants of one training plan into training records. A
 * showing reloads the plan names and empties the boxes; choosing a plan fills the boxes through
 * PlanAdd::boxesOf and opens its participants in the grid. m_chosenPlan and the open record set
 * stand for that choice, while the plan box stays editable, so its text can differ from
 * m_chosenPlan at the save. save checks the input step by step, then hands both names with the
 * settled values to PlanAdd::addParticipants, which reads the participants from the database
 * again.
 */
#include "addpxjhDlg.h"

#include "planadd.h"

#include "frame/dm.h"
#include "frame/records/recordservices.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/db/dberror.h"
#include "platform/text/clock.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/columnboxes.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datebox.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordsetmodel.h"
#include "platform/ui/waitwindow.h"
#include "platform/ui/windowflags.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kRequiredTint = u"background: %1;"_s;

} // namespace

TfrmAddpxjh::TfrmAddpxjh(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_participants(ctx.dm.db())
    , m_plan(new QComboBox(this))
    , m_course(new QLineEdit(this))
    , m_hours(numberBox("Edit2"))
    , m_cost(numberBox("Edit3"))
    , m_start(new DateBox(pickDateInto, this))
    , m_end(new DateBox(pickDateInto, this))
    , m_result(new QLineEdit(this))
    , m_remark(new QPlainTextEdit(this))
    , m_grid(new DataGrid(this))
{
    setObjectName(u"frmAddpxjh"_s);
    setWindowTitle(u"添加培训计划中的人员"_s);
    setWithoutCloseButton(this);

    m_plan->setObjectName(u"ComboBox1"_s);
    m_plan->setEditable(true);
    m_plan->setStyleSheet(kRequiredTint.arg(winColor(13106424).name()));
    m_course->setObjectName(u"Edit1"_s);
    m_course->setReadOnly(true);
    m_start->setObjectName(u"DateTimePicker1"_s);
    m_end->setObjectName(u"DateTimePicker2"_s);
    m_result->setObjectName(u"Edit4"_s);
    m_remark->setObjectName(u"Memo1"_s);

    m_grid->setObjectName(u"DBGridEh1"_s);
    // The grid shows m_participants directly, so the handlers open, close or delete there and do
    // no refresh of their own.
    m_grid->setRecordSet(&m_participants);
    m_grid->setReadOnly(true);
    m_grid->setColumns({GridColumn{.field = u"员工编号"_s, .title = u"员工编号"_s, .width = 80,
                                   .footer = GridColumn::Footer::Text, .footerText = u"合计"_s},
                        GridColumn{.field = u"员工姓名"_s, .title = u"员工姓名"_s, .width = 80, .footer = GridColumn::Footer::Count},
                        GridColumn{.field = u"所属部门"_s, .title = u"所属部门"_s, .width = 200}});
    // Wide enough to show every column whole, 所属部门 included, beside the
    // row numbers and the vertical scroll bar.
    QTableView *view = m_grid->view();
    // Measured after setColumns, because the header's length comes from the columns; the widths
    // given above add up to 360.
    m_grid->setMinimumWidth(view->horizontalHeader()->length()
                            + (view->verticalHeader()->isVisible() ? view->verticalHeader()->sizeHint().width() : 0)
                            + 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);

    auto *remove = dialogButton(this, "SpeedButton1", u"删除人员"_s);
    auto *save = dialogButton(this, "BitBtn1", u"保存"_s);
    save->setDefault(true);
    auto *cancel = dialogButton(this, "BitBtn2", u"取消"_s);

    auto *boxes = new QFormLayout;
    boxes->addRow(u"培训计划："_s, m_plan);
    boxes->addRow(u"培训课程："_s, m_course);
    boxes->addRow(u"授课时数："_s, m_hours);
    boxes->addRow(u"培训费用："_s, m_cost);
    boxes->addRow(u"起始时间："_s, m_start);
    boxes->addRow(u"结束时间："_s, m_end);
    boxes->addRow(u"培训结果："_s, m_result);
    boxes->addRow(u"培训备注："_s, m_remark);
    auto *people = new QVBoxLayout;
    auto *title = new QHBoxLayout;
    title->addWidget(new QLabel(u"参加培训人员"_s, this));
    title->addStretch();
    title->addWidget(remove);
    people->addLayout(title);
    people->addWidget(m_grid, 1);
    auto *top = new QHBoxLayout;
    top->addLayout(boxes, 1);
    top->addLayout(people, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addLayout(buttons);
    resize(680, 420);

    // The same list serves here and in save, so a box added to columnBoxes is covered at both
    // places.
    limitToColumns(columnBoxes());

    // activated is emitted by the user's choice and not by setCurrentIndex, so the reset in
    // showEvent does not run planChosen.
    connect(m_plan, &QComboBox::activated, this, &TfrmAddpxjh::planChosen);
    connect(remove, &QPushButton::clicked, this, &TfrmAddpxjh::removeParticipant);
    connect(save, &QPushButton::clicked, this, &TfrmAddpxjh::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The constructor calls this from its initialiser list, before the later members are set, so it
// may use the QDialog base as parent but must not touch those members.
QLineEdit *TfrmAddpxjh::numberBox(const char *name)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    // Digits and the point only; a text of two points is still refused at the save.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.]*"_s), box));
    return box;
}

// Pairs a box with its label, table and column: the remark is labelled 培训备注 but stored in [备注].
// Hours and cost are absent, as PlanAdd::entryRefusal checks them.
QList<ColumnBox> TfrmAddpxjh::columnBoxes() const
{
    const QString table = u"培训管理"_s;
    return {{m_plan, u"培训计划"_s, table, u"培训计划"_s},
            {m_result, u"培训结果"_s, table, u"培训结果"_s},
            {m_remark, u"培训备注"_s, table, u"备注"_s}};
}

void TfrmAddpxjh::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_plan->clear();
    try {
        const Rows plans = m_ctx.dm.db().query(u"select [培训计划] from [培训计划]"_s, {}, u"read the training plans"_s);
        for (const QVariantList &row : plans.data)
            m_plan->addItem(row.at(0).toString());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【培训计划】失败，列表是空的。"_s);
    }
    // Adding items to an empty combo box selects the first one, so the choice is taken back here;
    // otherwise a plan would stand in the box with no participants opened for it.
    m_plan->setCurrentIndex(-1);
    m_plan->setEditText(QString());
    resetBoxes();
    m_plan->setFocus();
}

// Leaves the plan box alone, since planChosen calls this after the choice; closing the
// participants makes save stop until a plan is chosen again.
void TfrmAddpxjh::resetBoxes()
{
    const PlanAdd::PlanBoxes b = PlanAdd::resetBoxes(Clock::today());
    m_course->setText(b.course);
    m_hours->setText(b.hours);
    m_cost->setText(b.cost);
    m_start->setText(b.start);
    m_end->setText(b.end);
    m_result->clear();
    m_remark->clear();
    m_participants.close();
    m_chosenPlan.clear();
}

void TfrmAddpxjh::planChosen()
{
    // Reset first, so that a plan that is missing or cannot be read does not leave the previous
    // plan's values and participants on show.
    resetBoxes();
    const QString plan = m_plan->currentText();
    if (plan.isEmpty())
        return;
    try {
        if (const auto b = PlanAdd::boxesOf(m_ctx.dm.db(), plan, Clock::today())) {
            m_course->setText(b->course);
            m_hours->setText(b->hours);
            m_cost->setText(b->cost);
            m_start->setText(b->start);
            m_end->setText(b->end);
        }
        // Kept trimmed, as it is matched against [所属计划] here and again by
        // PlanAdd::addParticipants, which does not trim it.
        m_chosenPlan = plan.trimmed();
        m_participants.open(u"select * from [培训计划人员] where [所属计划]=? order by [编号]"_s, {m_chosenPlan});
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取培训计划【%1】的人员失败，列表是空的。"_s.arg(plan.trimmed()));
    }
    m_result->setFocus();
}

void TfrmAddpxjh::removeParticipant()
{
    if (!m_participants.isOpen() || m_participants.isEmpty())
        return;
    if (prompt().ask(u"是否确定删除当前人员？"_s, u"删除确认"_s, Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return;
    try {
        // The deletion affects the plan itself: 取消 does not bring the person back, and save will
        // not write a record for him.
        m_participants.deleteCurrent();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"删除培训计划人员失败，没有删除任何内容。"_s);
    }
}

void TfrmAddpxjh::refuse(const QString &text, QWidget *focus)
{
    // The focus is set before the message, so the box is ready for typing once the message is
    // closed.
    if (focus)
        focus->setFocus();
    prompt().message(text, u"提示"_s, Prompt::Icon::Exclamation);
}

void TfrmAddpxjh::save()
{
    if (m_plan->currentText().trimmed().isEmpty()) {
        refuse(u"请选择一个培训计划！"_s, m_plan);
        return;
    }
    if (!columnBoxesStorable(columnBoxes()))
        return;
    // A plan typed but never chosen has no participants to add.
    if (!m_participants.isOpen())
        return;
    if (m_participants.isEmpty()) {
        refuse(u"当前计划还没有设置参加培训的人员！请到培训计划中添加人员！"_s, nullptr);
        return;
    }
    // Blank numbers become "0" in the boxes too, so the operator sees the value that counts if a
    // later check refuses the entry.
    for (QLineEdit *box : {m_hours, m_cost}) {
        if (box->text().trimmed().isEmpty())
            box->setText(u"0"_s);
    }
    const PlanAdd::Entry entry{m_plan->currentText(), m_chosenPlan,    m_hours->text(),  m_cost->text(),
                               m_start->text(),       m_end->text(),   m_result->text(), m_remark->toPlainText()};
    if (const auto refused = PlanAdd::entryRefusal(entry)) {
        // The refused field is one of three: hours, cost or, for a bad period, 结束时间, which is the
        // case left for m_end.
        refuse(refused->message, refused->field == u"授课时数"_s ? m_hours
                                 : refused->field == u"培训费用"_s ? m_cost
                                                                   : m_end);
        return;
    }
    try {
        // The wait window lives inside the try block and is gone before the failure or the success
        // message appears.
        WaitWindow wait(this);
        wait.setMaximum(m_participants.recordCount());
        wait.setPosition(0);
        PlanAdd::addParticipants(m_ctx.dm.db(), m_ctx.dm.op.depRight, entry);
        wait.setMaximum(100);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"加入培训计划失败，没有保存任何内容。"_s);
        return;
    }
    prompt().message(u"添加成功！"_s, u"提示"_s, Prompt::Icon::Information);
    accept();
}
