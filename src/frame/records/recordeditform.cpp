#include "recordeditform.h"

#include "recordactions.h"
#include "recordlistform.h"
#include "recordservices.h"

#include "frame/archiveemployees.h"
#include "frame/dictionary.h"
#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/sqlliteral.h"
#include "platform/ui/binders.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/navigationstrip.h"
#include "platform/ui/scrollbody.h"
#include "platform/ui/prompt.h"
#include "platform/ui/korvanapplication.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/windowflags.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A grid among the boxes of a group (not on a page): its group takes the
// window's spare height.
bool takesSpareHeight(const EditField &f)
{
    return f.kind == EditField::Kind::Grid && f.page.isEmpty() && !f.group.isEmpty();
}

const QStringList kIdentityTitles = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s,
                                     u"职称"_s,     u"职务"_s,     u"工种"_s,
                                     u"等级"_s,     u"身份证号"_s};

// The state of the kept tick boxes while the program runs, by window and box.
QHash<QString, bool> &keptTicks()
{
    static QHash<QString, bool> states;
    return states;
}

// The window as tall as the boxes it shows and its buttons need, but never
// taller than it opens (a memo or a grid takes the room there is, the boxes
// scroll) nor than the screen, and no narrower than it opened: boxes hidden
// for this showing leave no empty band. Its size is then fixed, as a
// dialog's; a window taller than the smallest screen the program is laid out
// for holds under a task bar may be made shorter (its boxes scroll), never
// taller.
void fitToContent(QDialog *window, const QSize &opening)
{
    // A 1366 x 768 screen less a task bar and the title bar.
    constexpr int kSmallScreenRoom = 768 - 40 - 28;
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The scrolling body's hint follows the boxes shown now.
    for (ScrollBody *body : window->findChildren<ScrollBody *>())
        body->updateGeometry();
    window->layout()->invalidate();
    window->layout()->activate();
    const QSize hint = window->sizeHint();
    const int height = std::max(std::min(hint.height(), opening.height()), window->minimumSizeHint().height());
    resizeWithinScreen(window, {std::max(window->width(), hint.width()), height});
    if (window->height() >= height && height <= kSmallScreenRoom) {
        window->setFixedSize(window->size());
        return;
    }
    window->setMinimumSize(window->minimumSizeHint().boundedTo(window->size()));
    window->setMaximumSize(window->size());
}

bool isDateKind(EditField::Kind kind)
{
    return kind == EditField::Kind::Date || kind == EditField::Kind::TypedDate || kind == EditField::Kind::PickedDate;
}

} // namespace

RecordEditForm::RecordEditForm(ShellContext &ctx, RecordListForm &list, QWidget *parent, const DetailSpec *detail,
                               RecordSet *detailRows, const EditSpec *ownSpec)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_list(list)
    , m_rows(detail ? *detailRows : list.recordSet())
    , m_spec(ownSpec ? *ownSpec : detail ? detail->edit : list.module().edit)
    , m_detail(detail)
    , m_after(detail ? AfterWrite() : list.module().afterWrite)
    , m_picked(ctx.dm.db())
{
    const EditSpec &spec = m_spec;
    if (!spec.formName.isEmpty())
        setObjectName(spec.formName);
    setWindowTitle(spec.windowCaption);
    setWithoutCloseButton(this);
    // The boxes stand in a body that scrolls when the window is taller than
    // the screen; the buttons stay below it, always in reach.
    auto *outer = new QVBoxLayout(this);
    auto *body = new QWidget;
    body->setObjectName(u"editBody"_s);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);

    m_top = new QStackedWidget(this);
    m_top->setFixedHeight(169);
    m_pickedGrid = new DataGrid;
    m_pickedGrid->setObjectName(u"DBGridEh1"_s);
    m_picked.setKeyFields({u"sid"_s});
    m_top->addWidget(m_pickedGrid);

    auto *batch = new QWidget;
    batch->setObjectName(u"Panel1"_s);
    auto *batchColumn = new QVBoxLayout(batch);
    batchColumn->setContentsMargins(0, 0, 0, 0);
    m_batchGrid = new DataGrid(batch);
    m_batchGrid->setObjectName(u"DBGridEh2"_s);
    batchColumn->addWidget(m_batchGrid);
    // A double-click on the rows chooses the picture that every row gets.
    connect(m_batchGrid, &DataGrid::rowDoubleClicked, this, [this](int) {
        if (const QString field = pictureField(); !field.isEmpty())
            choosePictureFor(field);
    });
    auto *batchButtons = new QHBoxLayout;
    auto *find = new QPushButton(spec.findCaption.isEmpty() ? u"查找要修改的"_s + spec.recordWord
                                                            : spec.findCaption,
                                 batch);
    find->setObjectName(u"findRowsButton"_s);
    auto *all = new QPushButton(u"全部"_s + spec.recordWord, batch);
    all->setObjectName(u"allRowsButton"_s);
    connect(find, &QPushButton::clicked, this, &RecordEditForm::findRows);
    connect(all, &QPushButton::clicked, this, &RecordEditForm::allRows);
    batchButtons->addWidget(find);
    batchButtons->addWidget(all);
    batchColumn->addLayout(batchButtons);
    m_top->addWidget(batch);

    m_bindings = new FieldBindings(&m_rows, this);
    // The window's own record sets, each with the bindings of its boxes.
    QStringList ownNames;
    for (const EditField &f : spec.fields)
        ownNames << f.rows;
    ownNames << spec.navigationRows << spec.ownRowSets;
    for (const QString &name : std::as_const(ownNames)) {
        if (name.isEmpty() || m_ownRows.contains(name))
            continue;
        auto *rows = new RecordSet(ctx.dm.db(), this);
        rows->setObjectName(name);
        m_ownRows.insert(name, rows);
        m_ownBindings.insert(name, new FieldBindings(rows, this));
        if (spec.onOwnRowChanged)
            connect(rows, &RecordSet::currentChanged, this, [this, name] { m_spec.onOwnRowChanged(*this, name); });
    }
    auto *identity = new QWidget;
    auto *identityForm = new QFormLayout(identity);
    // Rows tied to no employee show no identity.
    const QStringList identityFields = spec.employeeArea ? RecordActions::identityColumns(spec.jobColumns) : QStringList();
    for (qsizetype i = 0; i < identityFields.size(); ++i) {
        const QString &f = identityFields.at(i);
        auto *box = new QLineEdit(identity);
        box->setObjectName(i < spec.identityNames.size() ? spec.identityNames.at(i) : f);
        box->setReadOnly(true);
        box->setStyleSheet(u"background: #F8FCC7;"_s);
        identityForm->addRow(f + u"："_s, box);
        m_bindings->bind(box, f);
    }
    m_top->addWidget(identity);
    column->addWidget(m_top);
    if (!spec.employeeArea)
        m_top->hide();

    m_form = new QFormLayout;
    column->addLayout(m_form);
    const QHash<QString, QFormLayout *> forms = layOutForms(column);
    for (const EditField &f : spec.fields) {
        QFormLayout *form = forms.value(f.field, m_form);
        QWidget *w = buildField(f, this);
        m_widgets.insert(f.field, w);
        m_fieldForms.insert(f.field, form);
        if (!f.hasTick()) {
            form->addRow(f.label, w);
            continue;
        }
        // The tick box stands in place of the label and enables the input.
        auto *tick = new QCheckBox(f.tickCaption, this);
        tick->setObjectName(f.tickName);
        QWidget *input = m_inputs.value(f.field);
        connect(tick, &QCheckBox::toggled, input, &QWidget::setEnabled);
        input->setEnabled(false);
        if (f.keepTick)
            connect(tick, &QCheckBox::toggled, this, [this, key = keptKey(f.tickName)](bool on) { keptTicks().insert(key, on); });
        m_ticks.insert(f.field, tick);
        form->addRow(tick, w);
    }
    for (const EditTick &t : spec.ticks) {
        auto *tick = new QCheckBox(t.caption, this);
        tick->setObjectName(t.objectName);
        if (t.kept)
            connect(tick, &QCheckBox::toggled, this, [this, key = keptKey(t.objectName)](bool on) { keptTicks().insert(key, on); });
        m_plainTicks.insert(t.objectName, tick);
        m_form->addRow(tick);
    }
    // Spare height goes below the boxes, unless a grid takes it.
    if (std::none_of(spec.fields.cbegin(), spec.fields.cend(), takesSpareHeight))
        column->addStretch(1);

    auto *buttons = new QHBoxLayout;
    if (spec.navigation) {
        m_navigation = new NavigationStrip({{{"firstButton", u"第一个(&F)"_s},
                                             {"priorButton", u"上一个(&P)"_s},
                                             {"nextButton", u"下一个(&N)"_s},
                                             {"lastButton", u"末一个(&L)"_s}}},
                                           this);
        if (RecordSet *own = ownRows(spec.navigationRows)) {
            // Over an own record set nothing is stored before a move.
            m_navigation->setRecordSet(own);
            m_navigation->setBeforeMove([own](RecordNavigation::Move how) { return RecordNavigation::canMove(*own, how); });
        } else {
            m_navigation->setRecordSet(&m_rows);
            m_navigation->setBeforeMove([this](RecordNavigation::Move how) { return readyToMove(how); });
        }
        buttons->addWidget(m_navigation);
    }
    buttons->addStretch();
    for (const EditButton &b : spec.buttons) {
        if (b.pictureField.isEmpty())
            buttons->addWidget(moduleButton(b, this));
    }
    if (spec.continueVariant) {
        auto *cont = new QPushButton(spec.continueCaption, this);
        cont->setObjectName(u"BitBtn1"_s);
        cont->setToolTip(spec.continueHint);
        cont->setDefault(true);
        auto *exit = new QPushButton(spec.exitCaption, this);
        exit->setObjectName(u"BitBtn2"_s);
        exit->setToolTip(spec.exitHint);
        connect(cont, &QPushButton::clicked, this, &RecordEditForm::saveContinue);
        connect(exit, &QPushButton::clicked, this, &RecordEditForm::saveExit);
        buttons->addWidget(cont);
        buttons->addWidget(exit);
        exit->setVisible(spec.exitButton);
        if (!spec.stayCaption.isEmpty()) {
            auto *stay = new QPushButton(spec.stayCaption, this);
            stay->setObjectName(u"saveButton"_s);
            // Both captions may carry the same letter (保存并继续(&S), 保存(&S)):
            // Alt with it then presses 保存并继续 alone instead of stepping
            // between the two.
            if (stay->shortcut() == cont->shortcut())
                stay->setShortcut(QKeySequence());
            connect(stay, &QPushButton::clicked, this, &RecordEditForm::saveStay);
            buttons->addWidget(stay);
        }
    } else {
        auto *save = new QPushButton(spec.saveCaption, this);
        save->setObjectName(u"BitBtn1"_s);
        save->setToolTip(spec.saveHint);
        connect(save, &QPushButton::clicked, this, &RecordEditForm::saveBatch);
        buttons->addWidget(save);
    }
    auto *cancel = new QPushButton(spec.continueVariant ? spec.cancelCaption : spec.plainCancelCaption, this);
    cancel->setObjectName(u"BitBtn3"_s);
    cancel->setToolTip(spec.continueVariant ? spec.cancelHint : spec.plainCancelHint);
    connect(cancel, &QPushButton::clicked, this, &RecordEditForm::cancelEdit);
    buttons->addWidget(cancel);
    outer->addWidget(new ScrollBody(body, this), 1);
    outer->addLayout(buttons);
    // The window opens as large as its boxes need, as far as the screen allows.
    const QMargins margins = outer->contentsMargins();
    const QSize boxes = body->minimumSizeHint();
    const QSize need(std::max(boxes.width(), buttons->sizeHint().width()) + margins.left() + margins.right(),
                     boxes.height() + outer->spacing() + buttons->sizeHint().height() + margins.top() + margins.bottom());
    m_opening = (spec.windowSize.isValid() ? spec.windowSize : QSize(447, 523)).expandedTo(need);
    resize(m_opening);
    fitToContent(this, m_opening);
    // Enter presses the window's default button only (保存并继续 where the
    // window has one); in a window without one Enter typed into a box
    // presses nothing.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        if (!button->isDefault())
            button->setAutoDefault(false);
    }
    // Another row shown (the navigation strip) is what the boxes start from
    // again; connected after the bindings, so the boxes show it already.
    connect(&m_rows, &RecordSet::currentChanged, this, [this] {
        if (isVisible())
            rememberShown();
    });
}

RecordEditForm::~RecordEditForm() = default;

void RecordEditForm::flowIntoForms(const QList<const EditField *> &boxes, int columns, QHBoxLayout *row,
                                   QHash<QString, QFormLayout *> &forms)
{
    // Top to bottom, then on into the next column; each column as tall as
    // the first.
    const int n = std::max(1, columns);
    const qsizetype perColumn = std::max<qsizetype>((boxes.size() + n - 1) / n, 1);
    QFormLayout *form = nullptr;
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        if (i % perColumn == 0) {
            form = new QFormLayout;
            row->addLayout(form, 1);
        }
        forms.insert(boxes.at(i)->field, form);
    }
}

QHash<QString, QFormLayout *> RecordEditForm::layOutForms(QVBoxLayout *column)
{
    // Consecutive boxes of one group and page form a run: a titled group
    // holds its runs, a run with a page stands on that page of the group's
    // page control, and a page's boxes flow into pageColumns forms side by
    // side, its pictures into a form of their own at the right. A run
    // without a page flows into its group's columns (groupColumns).
    struct Run {
        QString group;
        QString page;
        QList<const EditField *> fields;
    };
    QList<Run> runs;
    for (const EditField &f : m_spec.fields) {
        if (runs.isEmpty() || runs.last().group != f.group || runs.last().page != f.page)
            runs.append({f.group, f.page, {}});
        runs.last().fields.append(&f);
    }
    // A group that holds a grid among its boxes takes the window's spare
    // height, for the grid.
    QSet<QString> growing;
    for (const EditField &f : m_spec.fields) {
        if (takesSpareHeight(f))
            growing.insert(f.group);
    }
    QHash<QString, QFormLayout *> forms;
    QVBoxLayout *groupColumn = nullptr;
    QTabWidget *pages = nullptr;
    QString group;
    for (const Run &run : std::as_const(runs)) {
        if (run.group.isEmpty()) {
            groupColumn = nullptr;
            pages = nullptr;
            group.clear();
            continue; // the window's own form
        }
        if (!groupColumn || run.group != group) {
            auto *box = new QGroupBox(run.group, this);
            groupColumn = new QVBoxLayout(box);
            column->addWidget(box, run.page.isEmpty() && !growing.contains(run.group) ? 0 : 1);
            pages = nullptr;
            group = run.group;
        }
        if (run.page.isEmpty()) {
            auto *row = new QHBoxLayout;
            groupColumn->addLayout(row, growing.contains(run.group) ? 1 : 0);
            flowIntoForms(run.fields, m_spec.groupColumns.value(run.group, 1), row, forms);
            continue;
        }
        if (!pages) {
            pages = new QTabWidget(this);
            pages->setObjectName(findChildren<QTabWidget *>().size() == 1 ? u"PageControl1"_s
                                                                          : run.group + u"Pages"_s);
            groupColumn->addWidget(pages);
        }
        auto *page = new QWidget(pages);
        page->setObjectName(run.page);
        pages->addTab(page, run.page);
        auto *row = new QHBoxLayout(page);
        QList<const EditField *> boxes;
        QFormLayout *pictures = nullptr;
        for (const EditField *f : run.fields) {
            if (f->kind != EditField::Kind::Picture) {
                boxes.append(f);
                continue;
            }
            if (!pictures)
                pictures = new QFormLayout;
            forms.insert(f->field, pictures);
        }
        flowIntoForms(boxes, m_spec.pageColumns, row, forms);
        if (pictures) {
            auto *side = new QVBoxLayout;
            side->addLayout(pictures);
            side->addStretch();
            row->addLayout(side);
        }
    }
    return forms;
}

QPushButton *RecordEditForm::moduleButton(const EditButton &b, QWidget *parent)
{
    auto *button = new QPushButton(b.caption, parent);
    button->setObjectName(b.objectName);
    connect(button, &QPushButton::clicked, this, [this, run = b.run, enabled = b.enabled] {
        if (run && (!enabled || enabled(*this)))
            run(*this);
    });
    if (b.disables && b.enabled)
        m_disabling.append({button, b.enabled});
    return button;
}

bool RecordEditForm::keepsOpen() const
{
    return !m_spec.stayCaption.isEmpty() || (m_spec.navigation && m_spec.navigationRows.isEmpty());
}

bool RecordEditForm::readyToMove(RecordNavigation::Move how)
{
    if (!RecordNavigation::canMove(m_rows, how))
        return false;
    // The edited row passes the window's checks and is stored as a save
    // stores it; a refusal keeps the row where it is.
    if (!m_rows.isEditing())
        return true;
    return checkAll() && savePending();
}

void RecordEditForm::done(int result)
{
    if (m_spec.onClose)
        m_spec.onClose();
    QDialog::done(result);
}

bool RecordEditForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const QString field = watched->property("korvanField").toString();
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Only the operator's moves between boxes count, not a window or a
        // message box taking the focus away and giving it back.
        const bool moved = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
        if (!field.isEmpty() && moved) {
            if (event->type() == QEvent::FocusIn)
                enterField(field);
            else
                leaveField(field);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RecordEditForm::enterField(const QString &field)
{
    const EditField *f = fieldSpec(field);
    if (!f || !f->onEnter || !isVisible())
        return;
    if (const auto refusal = f->onEnter(editState())) {
        // The focus moves first, so the message gives it back to that box.
        focusField(refusal->focus);
        prompt().message(refusal->message, u"提示"_s, Prompt::Icon::Exclamation);
    }
}

void RecordEditForm::leaveField(const QString &field)
{
    const EditField *f = fieldSpec(field);
    RecordSet &rs = m_rows;
    if (!f || !f->onLeave || !rs.isEditing())
        return;
    try {
        f->onLeave(m_ctx.dm.db(), rs, editState());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"根据【%1】填写其他项目失败，其他项目没有改变。"_s.arg(field));
    }
}

bool RecordEditForm::isTicked(const QString &field) const
{
    const QCheckBox *tick = m_ticks.value(field);
    return tick && tick->isChecked();
}

EditState RecordEditForm::editState() const
{
    EditState state;
    const EditSpec &spec = m_spec;
    for (const EditField &f : spec.fields) {
        if (isTicked(f.field))
            state.ticked.append(f.field);
        if (m_inputs.contains(f.field))
            state.texts.insert(f.field, inputText(f.field));
    }
    for (const EditTick &t : spec.ticks) {
        if (m_plainTicks.value(t.objectName)->isChecked())
            state.ticked.append(t.objectName);
    }
    state.adding = isAdding();
    state.form = this;
    state.scope = scope();
    return state;
}

bool RecordEditForm::isAdding() const
{
    return m_rows.state() != RecordSet::State::Edit;
}

const EditField *RecordEditForm::fieldSpec(const QString &field) const
{
    for (const EditField &f : m_spec.fields) {
        if (f.field == field)
            return &f;
    }
    return nullptr;
}

QString RecordEditForm::keptKey(const QString &boxName) const
{
    const EditSpec &spec = m_spec;
    const QString table = m_detail ? m_detail->table : m_list.module().table;
    return (spec.formName.isEmpty() ? table : spec.formName) + QLatin1Char('/') + boxName;
}

void RecordEditForm::resetTicks()
{
    for (const EditField &f : m_spec.fields) {
        QCheckBox *tick = m_ticks.value(f.field);
        if (!tick)
            continue;
        const bool on = f.keepTick && keptTicks().value(keptKey(f.tickName), f.tickedAtStart);
        tick->setChecked(on);
        // A box already in that state sends no toggle: its input follows it here.
        m_inputs.value(f.field)->setEnabled(on);
    }
    for (const EditTick &t : m_spec.ticks)
        m_plainTicks.value(t.objectName)->setChecked(t.kept ? keptTicks().value(keptKey(t.objectName), t.tickedAtStart)
                                                            : t.tickedAtStart);
}

bool RecordEditForm::isShown(const EditField &f) const
{
    switch (f.shownWhen) {
    case EditField::ShownWhen::Always:
        return true;
    case EditField::ShownWhen::Adding:
        return isAdding();
    case EditField::ShownWhen::Editing:
        return !isAdding();
    }
    return true;
}

void RecordEditForm::applyShownWhen()
{
    for (const EditField &f : m_spec.fields) {
        if (f.shownWhen != EditField::ShownWhen::Always)
            m_fieldForms.value(f.field)->setRowVisible(m_widgets.value(f.field), isShown(f));
    }
}

void RecordEditForm::offerToUnpick(const EmployeesGone &refusal)
{
    const QStringList &gone = refusal.numbers();
    const bool othersLeft = m_view == View::Picked && m_picked.isOpen() && m_picked.recordCount() > gone.size();
    if (!othersLeft) {
        KorvanApplication::showFailure(refusal, saveFailure());
        return;
    }
    // The refusal itself leaves the pick as it was; the operator decides.
    const QString question = refusal.message() + u"\n\n是否从选择的员工中去掉以上员工？去掉后再次保存即保存其余员工。"_s;
    if (prompt().ask(question, u"提示"_s, Prompt::Buttons::YesNo, Prompt::Icon::Question) != Prompt::Answer::Yes)
        return;
    try {
        ArchiveEmployees::unpick(m_rows.db(), m_ctx.dm.op.oprName, gone);
        m_picked.refresh();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"去掉已不在人事档案中的员工失败，选择的员工没有改变。"_s);
    }
}

void RecordEditForm::focusField(const QString &field)
{
    if (QWidget *w = m_inputs.value(field))
        w->setFocus();
}

void RecordEditForm::prepare(View view, const QString &caption)
{
    m_view = view;
    m_identityFromPick = false;
    setWindowTitle(caption);
    if (view == View::Picked) {
        m_picked.open(u"select * from [选择员工] where [操作员]=? order by [sid]"_s, {m_ctx.dm.op.oprName});
        m_pickedGrid->setRecordSet(&m_picked);
        if (const QList<GridColumn> &own = m_spec.pickedColumns; !own.isEmpty())
            m_pickedGrid->setColumns(own);
        else
            m_pickedGrid->setColumns({{u"员工编号"_s, u"编号"_s, 70, {}, true, GridColumn::Footer::Text, u"合计"_s},
                                  {u"员工姓名"_s, u"姓名"_s, 70, {}, true, GridColumn::Footer::Count, {}},
                                  {u"所属部门"_s, u"所属部门"_s, 120, {}, true, GridColumn::Footer::None, {}},
                                  {u"职务"_s, u"职务"_s, 70, {}, true, GridColumn::Footer::None, {}},
                                  {u"职称"_s, u"职称"_s, 70, {}, true, GridColumn::Footer::None, {}},
                                  {u"工种"_s, u"工种"_s, 70, {}, true, GridColumn::Footer::None, {}},
                                  {u"等级"_s, u"等级"_s, 70, {}, true, GridColumn::Footer::None, {}},
                                  {u"身份证号"_s, u"身份证号"_s, 120, {}, true, GridColumn::Footer::None, {}}});
        m_top->setCurrentIndex(0);
    } else if (view == View::Batch) {
        m_batchGrid->setRecordSet(&m_rows);
        const QList<GridColumn> &own = m_spec.batchColumns;
        m_batchGrid->setColumns(own.isEmpty() ? m_list.module().columns : own);
        m_top->setCurrentIndex(1);
    } else {
        m_top->setCurrentIndex(2);
    }
    applyShownWhen();
    // The picked grid and the batch panel take a fixed band; the identity
    // boxes take only the room they need.
    // A module whose read-only fields show the employee needs no identity boxes.
    const bool identityBoxes = m_spec.employeeArea && (view != View::Identity || m_spec.identityBoxes);
    if (identityBoxes == m_top->isHidden())
        m_top->setVisible(identityBoxes);
    const int top = view == View::Identity ? m_top->currentWidget()->sizeHint().height() : 169;
    if (identityBoxes && top != m_top->height())
        m_top->setFixedHeight(top);
    // The picked employees open at their first column, however the grid was
    // scrolled the last time.
    m_pickedGrid->view()->horizontalScrollBar()->setValue(0);
    m_bindings->loadAll();
    fitToContent(this, m_opening);
}

void RecordEditForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    try {
        for (const EditField &f : m_spec.fields) {
            auto *combo = qobject_cast<QComboBox *>(m_widgets.value(f.field));
            if (f.kind != EditField::Kind::Combo || !combo)
                continue;
            if (!f.dictionary.isEmpty())
                initZd(m_ctx.dm, combo, f.dictionary);
            else if (!f.itemsSql.isEmpty())
                fillFromStatement(combo, f.itemsSql);
        }
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取下拉列表失败，列表是空的。"_s);
    }
    resetTicks();
    m_bindings->loadAll();
    for (const EditField &f : m_spec.fields) {
        if (f.unbound)
            setInputText(f.field, f.initialText ? f.initialText()
                                  : isDateKind(f.kind) ? DateText::date(Clock::today())
                                                       : QString());
    }
    applyShownWhen();
    fitToContent(this, m_opening);
    m_pickedGrid->view()->horizontalScrollBar()->setValue(0);
    for (const EditField &f : m_spec.fields) {
        if (isShown(f) && !f.readOnly && f.rows.isEmpty()) {
            m_widgets.value(f.field)->setFocus();
            break;
        }
    }
    for (FieldBindings *bindings : std::as_const(m_ownBindings))
        bindings->loadAll();
    if (m_spec.onShow) {
        try {
            m_spec.onShow(*this);
        } catch (const DbError &e) {
            KorvanApplication::showFailure(e, u"打开【%1】时读取数据失败。"_s.arg(windowTitle()));
        }
    }
    refreshEnabled();
    rememberShown();
}

RecordSet *RecordEditForm::ownRows(const QString &name) const
{
    return name.isEmpty() ? nullptr : m_ownRows.value(name);
}

FieldBindings *RecordEditForm::bindingsOf(const EditField &f) const
{
    return f.rows.isEmpty() ? m_bindings : m_ownBindings.value(f.rows, m_bindings);
}

QString RecordEditForm::columnOf(const EditField &f)
{
    return f.column.isEmpty() ? f.field : f.column;
}

void RecordEditForm::refreshEnabled()
{
    for (const auto &[button, enabled] : std::as_const(m_disabling))
        button->setEnabled(enabled(*this));
    if (m_navigation && m_spec.navigationEnabled)
        m_navigation->setEnabled(m_spec.navigationEnabled(*this));
}

void RecordEditForm::cancelEdit()
{
    m_rows.cancel();
    QDialog::reject();
}

void RecordEditForm::reject()
{
    // Escape and the title bar's close: a list or completion still open is
    // closed first, and only that.
    if (QWidget *popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    // Then the cancel, which asks first when the operator has typed since
    // the row came up, as the employee record form's close does.
    if (typedSinceShown() && !closeDroppingUnsaved())
        return;
    cancelEdit();
}

void RecordEditForm::rememberShown()
{
    m_shown = editState();
}

bool RecordEditForm::typedSinceShown() const
{
    const EditState now = editState();
    return now.texts != m_shown.texts || now.ticked != m_shown.ticked;
}

void RecordEditForm::findRows()
{
    m_list.elseQuery();
}

void RecordEditForm::allRows()
{
    m_list.showAllRows();
}
