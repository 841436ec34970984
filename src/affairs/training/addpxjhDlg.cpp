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
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

using S = QString;

const S kRequiredTint = QStringLiteral("background: %1;");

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
    setObjectName(S("frmAddpxjh"));
    setWindowTitle(S("添加培训计划中的人员"));
    setWithoutCloseButton(this);

    m_plan->setObjectName(S("ComboBox1"));
    m_plan->setEditable(true);
    m_plan->setStyleSheet(kRequiredTint.arg(winColor(13106424).name()));
    m_course->setObjectName(S("Edit1"));
    m_course->setReadOnly(true);
    m_start->setObjectName(S("DateTimePicker1"));
    m_end->setObjectName(S("DateTimePicker2"));
    m_result->setObjectName(S("Edit4"));
    m_remark->setObjectName(S("Memo1"));

    m_grid->setObjectName(S("DBGridEh1"));
    m_grid->setRecordSet(&m_participants);
    m_grid->setReadOnly(true);
    m_grid->setColumns({GridColumn{.field = S("员工编号"), .title = S("员工编号"), .width = 80,
                                   .footer = GridColumn::Footer::Text, .footerText = S("合计")},
                        GridColumn{.field = S("员工姓名"), .title = S("员工姓名"), .width = 80, .footer = GridColumn::Footer::Count},
                        GridColumn{.field = S("所属部门"), .title = S("所属部门"), .width = 200}});

    auto *remove = dialogButton(this, "SpeedButton1", S("删除人员"));
    auto *save = dialogButton(this, "BitBtn1", S("保存"));
    save->setDefault(true);
    auto *cancel = dialogButton(this, "BitBtn2", S("取消"));

    auto *boxes = new QFormLayout;
    boxes->addRow(S("培训计划："), m_plan);
    boxes->addRow(S("培训课程："), m_course);
    boxes->addRow(S("授课时数："), m_hours);
    boxes->addRow(S("培训费用："), m_cost);
    boxes->addRow(S("起始时间："), m_start);
    boxes->addRow(S("结束时间："), m_end);
    boxes->addRow(S("培训结果："), m_result);
    boxes->addRow(S("培训备注："), m_remark);
    auto *people = new QVBoxLayout;
    auto *title = new QHBoxLayout;
    title->addWidget(new QLabel(S("参加培训人员"), this));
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

    limitToColumns(columnBoxes());

    connect(m_plan, &QComboBox::activated, this, &TfrmAddpxjh::planChosen);
    connect(remove, &QPushButton::clicked, this, &TfrmAddpxjh::removeParticipant);
    connect(save, &QPushButton::clicked, this, &TfrmAddpxjh::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit *TfrmAddpxjh::numberBox(const char *name)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(S::fromLatin1(name));
    // Digits and the point only; a text of two points is still refused at the save.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(S("[0-9.]*")), box));
    return box;
}

QList<ColumnBox> TfrmAddpxjh::columnBoxes() const
{
    const S table = S("培训管理");
    return {{m_plan, S("培训计划"), table, S("培训计划")},
            {m_result, S("培训结果"), table, S("培训结果")},
            {m_remark, S("培训备注"), table, S("备注")}};
}

void TfrmAddpxjh::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_plan->clear();
    try {
        const Rows plans = m_ctx.dm.db().query(S("select [培训计划] from [培训计划]"), {}, S("read the training plans"));
        for (const QVariantList &row : plans.data)
            m_plan->addItem(row.at(0).toString());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
    m_plan->setCurrentIndex(-1);
    m_plan->setEditText(S());
    resetBoxes();
    m_plan->setFocus();
}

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
    resetBoxes();
    const S plan = m_plan->currentText();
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
        m_chosenPlan = plan.trimmed();
        m_participants.open(S("select * from [培训计划人员] where [所属计划]=? order by [编号]"), {m_chosenPlan});
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
    m_result->setFocus();
}

void TfrmAddpxjh::removeParticipant()
{
    if (!m_participants.isOpen() || m_participants.isEmpty())
        return;
    if (prompt().ask(S("是否确定删除当前人员？"), S("删除确认"), Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return;
    try {
        m_participants.deleteCurrent();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
}

void TfrmAddpxjh::refuse(const QString &text, QWidget *focus)
{
    if (focus)
        focus->setFocus();
    prompt().message(text, S("提示"), Prompt::Icon::Exclamation);
}

void TfrmAddpxjh::save()
{
    if (m_plan->currentText().trimmed().isEmpty()) {
        refuse(S("请选择一个培训计划！"), m_plan);
        return;
    }
    if (!columnBoxesStorable(columnBoxes()))
        return;
    // A plan typed but never chosen has no participants to add.
    if (!m_participants.isOpen())
        return;
    if (m_participants.isEmpty()) {
        refuse(S("当前计划还没有设置参加培训的人员！请到培训计划中添加人员！"), nullptr);
        return;
    }
    for (QLineEdit *box : {m_hours, m_cost}) {
        if (box->text().trimmed().isEmpty())
            box->setText(S("0"));
    }
    const PlanAdd::Entry entry{m_plan->currentText(), m_chosenPlan,    m_hours->text(),  m_cost->text(),
                               m_start->text(),       m_end->text(),   m_result->text(), m_remark->toPlainText()};
    if (const auto refused = PlanAdd::entryRefusal(entry)) {
        refuse(refused->message, refused->field == S("授课时数") ? m_hours
                                 : refused->field == S("培训费用") ? m_cost
                                                                   : m_end);
        return;
    }
    try {
        WaitWindow wait(this);
        wait.setMaximum(m_participants.recordCount());
        wait.setPosition(0);
        PlanAdd::addParticipants(m_ctx.dm.db(), entry);
        wait.setMaximum(100);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    prompt().message(S("添加成功！"), S("提示"), Prompt::Icon::Information);
    accept();
}
