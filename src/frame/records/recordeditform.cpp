#include "recordeditform.h"

#include "listdetail.h"

#include "frame/deptree.h"

#include "platform/shell/shell.h"

#include "codepicker.h"
#include "recordactions.h"
#include "recordlistform.h"
#include "recordpicture.h"
#include "recordservices.h"

#include "frame/dictionary.h"
#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/sqlliteral.h"
#include "platform/ui/binders.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datebox.h"
#include "platform/media/jpeg.h"
#include "platform/ui/navigationstrip.h"
#include "platform/ui/scrollbody.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"
#include "platform/ui/korvanapplication.h"
#include "platform/text/apppaths.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/windowflags.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTableView>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A grid among the boxes of a group (not on a page): its group takes the
// window's spare height.
bool takesSpareHeight(const EditField &f)
{
    return f.kind == EditField::Kind::Grid && f.page.isEmpty() && !f.group.isEmpty();
}

const QStringList kIdentityTitles = {QStringLiteral("员工编号"), QStringLiteral("员工姓名"), QStringLiteral("所属部门"),
                                     QStringLiteral("职称"),     QStringLiteral("职务"),     QStringLiteral("工种"),
                                     QStringLiteral("等级"),     QStringLiteral("身份证号")};

void refuse(const QString &text)
{
    prompt().message(text, QStringLiteral("提示"), Prompt::Icon::Exclamation);
}

// The state of the kept tick boxes while the program runs, by window and box.
QHash<QString, bool> &keptTicks()
{
    static QHash<QString, bool> states;
    return states;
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
    body->setObjectName(QStringLiteral("editBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);

    m_top = new QStackedWidget(this);
    m_top->setFixedHeight(169);
    m_pickedGrid = new DataGrid;
    m_pickedGrid->setObjectName(QStringLiteral("DBGridEh1"));
    m_picked.setKeyFields({QStringLiteral("sid")});
    m_top->addWidget(m_pickedGrid);

    auto *batch = new QWidget;
    batch->setObjectName(QStringLiteral("Panel1"));
    auto *batchColumn = new QVBoxLayout(batch);
    batchColumn->setContentsMargins(0, 0, 0, 0);
    m_batchGrid = new DataGrid(batch);
    m_batchGrid->setObjectName(QStringLiteral("DBGridEh2"));
    batchColumn->addWidget(m_batchGrid);
    // A double-click on the rows chooses the picture that every row gets.
    connect(m_batchGrid, &DataGrid::rowDoubleClicked, this, [this](int) {
        if (const QString field = pictureField(); !field.isEmpty())
            choosePictureFor(field);
    });
    auto *batchButtons = new QHBoxLayout;
    auto *find = new QPushButton(spec.findCaption.isEmpty() ? QStringLiteral("查找要修改的") + spec.recordWord
                                                            : spec.findCaption,
                                 batch);
    find->setObjectName(QStringLiteral("findRowsButton"));
    auto *all = new QPushButton(QStringLiteral("全部") + spec.recordWord, batch);
    all->setObjectName(QStringLiteral("allRowsButton"));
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
        box->setStyleSheet(QStringLiteral("background: #F8FCC7;"));
        identityForm->addRow(f + QStringLiteral("："), box);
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
        m_navigation = new NavigationStrip({{{"firstButton", QStringLiteral("第一个(&F)")},
                                             {"priorButton", QStringLiteral("上一个(&P)")},
                                             {"nextButton", QStringLiteral("下一个(&N)")},
                                             {"lastButton", QStringLiteral("末一个(&L)")}}},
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
        cont->setObjectName(QStringLiteral("BitBtn1"));
        cont->setToolTip(spec.continueHint);
        cont->setDefault(true);
        auto *exit = new QPushButton(spec.exitCaption, this);
        exit->setObjectName(QStringLiteral("BitBtn2"));
        exit->setToolTip(spec.exitHint);
        connect(cont, &QPushButton::clicked, this, &RecordEditForm::saveContinue);
        connect(exit, &QPushButton::clicked, this, &RecordEditForm::saveExit);
        buttons->addWidget(cont);
        buttons->addWidget(exit);
        exit->setVisible(spec.exitButton);
        if (!spec.stayCaption.isEmpty()) {
            auto *stay = new QPushButton(spec.stayCaption, this);
            stay->setObjectName(QStringLiteral("saveButton"));
            connect(stay, &QPushButton::clicked, this, &RecordEditForm::saveStay);
            buttons->addWidget(stay);
        }
    } else {
        auto *save = new QPushButton(spec.saveCaption, this);
        save->setObjectName(QStringLiteral("BitBtn1"));
        save->setToolTip(spec.saveHint);
        connect(save, &QPushButton::clicked, this, &RecordEditForm::saveBatch);
        buttons->addWidget(save);
    }
    auto *cancel = new QPushButton(spec.continueVariant ? spec.cancelCaption : spec.plainCancelCaption, this);
    cancel->setObjectName(QStringLiteral("BitBtn3"));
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
    resizeWithinScreen(this, (spec.windowSize.isValid() ? spec.windowSize : QSize(447, 523)).expandedTo(need));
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
            pages->setObjectName(findChildren<QTabWidget *>().size() == 1 ? QStringLiteral("PageControl1")
                                                                          : run.group + QStringLiteral("Pages"));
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

QLabel *RecordEditForm::pictureBox(const QString &field) const
{
    const EditField *f = fieldSpec(field);
    if (!f || f->kind != EditField::Kind::Picture)
        return nullptr;
    return findChild<QLabel *>(f->objectName.isEmpty() ? f->field : f->objectName);
}

void RecordEditForm::done(int result)
{
    if (m_spec.onClose)
        m_spec.onClose();
    QDialog::done(result);
}

QWidget *RecordEditForm::buildField(const EditField &f, QWidget *parent)
{
    QWidget *w = nullptr;
    switch (f.kind) {
    case EditField::Kind::Text:
    case EditField::Kind::Number:
        w = new QLineEdit(parent);
        break;
    case EditField::Kind::Date:
    case EditField::Kind::PickedDate: {
        if (f.readOnly) {
            w = new QLineEdit(parent);
            break;
        }
        auto *box = new DateBox([this, field = f.field](QLineEdit *) { pickDateFor(field); }, parent);
        box->setReadOnly(f.kind == EditField::Kind::PickedDate);
        w = box;
        break;
    }
    case EditField::Kind::TypedDate: {
        // Typed only: no date dialog, the same typing as every date box.
        auto *box = new DateBox({}, parent);
        box->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
        w = box;
        break;
    }
    case EditField::Kind::Combo: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->addItems(f.items);
        w = combo;
        break;
    }
    case EditField::Kind::List: {
        auto *combo = new QComboBox(parent);
        combo->addItems(f.items);
        w = combo;
        break;
    }
    case EditField::Kind::Memo:
        w = new QPlainTextEdit(parent);
        break;
    case EditField::Kind::File: {
        // The path and the two buttons: 浏览 stores the chosen file's full
        // path, 打开 hands the path to the desktop.
        auto *row = new QWidget(parent);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *box = new QLineEdit(row);
        box->setObjectName(f.objectName.isEmpty() ? f.field : f.objectName);
        auto *browse = new QPushButton(QStringLiteral("浏览"), row);
        browse->setObjectName(box->objectName() + QStringLiteral("Browse"));
        auto *open = new QPushButton(QStringLiteral("打开"), row);
        open->setObjectName(box->objectName() + QStringLiteral("Open"));
        connect(browse, &QPushButton::clicked, this, [this, field = f.field] { browseFileFor(field); });
        connect(open, &QPushButton::clicked, this, [box] {
            const QString path = box->text().trimmed();
            if (!path.isEmpty())
                Shell::openFileOrSay(path);
        });
        layout->addWidget(box, 1);
        layout->addWidget(browse);
        layout->addWidget(open);
        bindingsOf(f)->bind(box, columnOf(f));
        m_inputs.insert(f.field, box);
        followEdits(f, box);
        return row;
    }
    case EditField::Kind::Picture:
        return buildPictureField(f, parent);
    case EditField::Kind::Grid: {
        // A read-only grid over an own record set; no input.
        auto *grid = new DataGrid(parent);
        grid->setObjectName(f.objectName.isEmpty() ? f.field : f.objectName);
        grid->setRecordSet(ownRows(f.rows));
        grid->setColumns(f.gridColumns);
        grid->setReadOnly(true);
        grid->setToolTip(f.hint);
        // A few rows show however many boxes the window holds besides.
        const int rowHeight = grid->view()->verticalHeader()->defaultSectionSize();
        grid->setMinimumHeight(grid->minimumSizeHint().height() + 4 * rowHeight);
        if (f.onDoubleClick)
            connect(grid, &DataGrid::rowDoubleClicked, this, [this, run = f.onDoubleClick](int) { run(*this); });
        return grid;
    }
    case EditField::Kind::Department: {
        auto *row = new QWidget(parent);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *box = new QLineEdit(row);
        box->setObjectName(f.objectName.isEmpty() ? f.field : f.objectName);
        auto *choose = new QPushButton(QStringLiteral("选择部门"), row);
        choose->setObjectName(f.buttonName.isEmpty() ? f.field + QStringLiteral("Button") : f.buttonName);
        choose->setToolTip(f.buttonHint);
        connect(choose, &QPushButton::clicked, this, [this, field = f.field] { pickDepartmentFor(field); });
        layout->addWidget(box, 1);
        layout->addWidget(choose);
        box->setToolTip(f.hint);
        if (f.pickOnly)
            box->setReadOnly(true);
        if (f.readOnly) {
            box->setReadOnly(true);
            choose->setEnabled(false);
            box->setStyleSheet(QStringLiteral("background: %1;").arg(winColor(13106424).name()));
        }
        if (!f.unbound)
            bindingsOf(f)->bind(box, columnOf(f));
        m_inputs.insert(f.field, box);
        return row;
    }
    }
    w->setObjectName(f.objectName.isEmpty() ? f.field : f.objectName);
    if (!f.hint.isEmpty())
        w->setToolTip(f.hint);
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && !f.focusOnChoice.isEmpty())
        connect(combo, &QComboBox::activated, this, [this, next = f.focusOnChoice] { focusField(next); });
    if (f.textColor.isValid()) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::Text, f.textColor);
        w->setPalette(palette);
    }
    if (f.bold) {
        QFont font = w->font();
        font.setBold(true);
        w->setFont(font);
    }
    if (f.readOnly) {
        // Shown, never edited.
        if (auto *line = qobject_cast<QLineEdit *>(w))
            line->setReadOnly(true);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
            memo->setReadOnly(true);
        else
            w->setEnabled(false);
        w->setStyleSheet(QStringLiteral("background: %1;").arg(winColor(13106424).name()));
    } else if (!f.requiredMessage.isEmpty()) {
        w->setStyleSheet(QStringLiteral("background: #FFF3D6;"));
    }
    if (!f.unbound)
        bindingsOf(f)->bind(w, columnOf(f));
    m_inputs.insert(f.field, w);
    followEdits(f, w);
    if (!f.picker.isEmpty() || !f.suffix.isEmpty())
        return withBeside(f, w, parent);
    return w;
}

QWidget *RecordEditForm::withBeside(const EditField &f, QWidget *box, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    box->setParent(row);
    layout->addWidget(box, 1);
    if (!f.picker.isEmpty()) {
        auto *button = new QToolButton(row);
        button->setText(QStringLiteral("..."));
        button->setObjectName(f.pickerButton.isEmpty() ? box->objectName() + QStringLiteral("Picker") : f.pickerButton);
        button->setToolTip(f.pickerHint);
        connect(button, &QToolButton::clicked, this, [this, field = f.field] { pickCodeFor(field); });
        layout->addWidget(button);
    }
    if (!f.suffix.isEmpty())
        layout->addWidget(new QLabel(f.suffix, row));
    return row;
}

void RecordEditForm::pickCodeFor(const QString &field)
{
    const EditField *f = fieldSpec(field);
    QWidget *box = m_inputs.value(field);
    auto *picker = f ? m_ctx.windows.as<CodePicker>(f->picker) : nullptr;
    if (!picker || !box)
        return;
    picker->move(box->mapToGlobal(QPoint(0, box->height())));
    picker->exec();
    if (!picker->isOk)
        return;
    RecordSet &rs = m_rows;
    RecordSet &from = picker->recordSet();
    try {
        if (!rs.isEditing())
            rs.edit();
        for (const auto &[source, target] : f->lookupCopied)
            rs.setValue(target, from.value(source));
        if (f->lookupDone) {
            WrittenRow chosen{from.fieldNames(), {}};
            for (const QString &c : chosen.fields)
                chosen.values.append(from.value(c));
            f->lookupDone(*this, rs, chosen);
        }
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    if (QWidget *next = m_inputs.value(f->pickFocus))
        next->setFocus();
}

void RecordEditForm::followEdits(const EditField &f, QWidget *w)
{
    // Connected after the binding, so the row holds what was typed.
    if (f.onEdited) {
        if (auto *line = qobject_cast<QLineEdit *>(w))
            connect(line, &QLineEdit::textEdited, this, [this, field = f.field] { fieldEdited(field); });
        else if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->isEditable())
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, field = f.field] { fieldEdited(field); });
    }
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && !f.lookupTable.isEmpty())
        connect(combo, &QComboBox::activated, this, [this, field = f.field] { lookUp(field); });
    if (f.onEnter || f.onLeave) {
        QWidget *focusable = w;
        if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
            focusable = combo->lineEdit();
        focusable->setProperty("korvanField", f.field);
        focusable->installEventFilter(this);
    }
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
        prompt().message(refusal->message, QStringLiteral("提示"), Prompt::Icon::Exclamation);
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
        KorvanApplication::showFailure(e);
    }
}

void RecordEditForm::fieldEdited(const QString &field)
{
    RecordSet &rs = m_rows;
    const EditField *f = fieldSpec(field);
    if (!f || !f->onEdited || !rs.isEditing())
        return;
    f->onEdited(rs);
}

void RecordEditForm::lookUp(const QString &field)
{
    const EditField *f = fieldSpec(field);
    auto *combo = qobject_cast<QComboBox *>(m_inputs.value(field));
    RecordSet &rs = m_rows;
    if (!f || !combo || combo->currentText().isEmpty())
        return;
    try {
        if (!rs.isEditing())
            rs.edit();
        rs.setValue(field, combo->currentText());
        const Rows found = m_ctx.dm.db().query(QStringLiteral("select * from [%1] where [%2]=?").arg(f->lookupTable, f->lookupColumn),
                                               {combo->currentText()});
        if (found.isEmpty())
            return;
        const WrittenRow chosen{found.columns, found.data.first()};
        for (const auto &[source, target] : f->lookupCopied)
            rs.setValue(target, chosen.value(source));
        if (f->lookupDone)
            f->lookupDone(*this, rs, chosen);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
}

void RecordEditForm::browseFileFor(const QString &field)
{
    const QString path = prompt().openFile(QStringLiteral("打开"), QString(), QString());
    if (path.isEmpty())
        return;
    RecordSet &rs = m_rows;
    rs.setValue(field, path);
    fieldEdited(field);
}

QWidget *RecordEditForm::buildPictureField(const EditField &f, QWidget *parent)
{
    // The picture, bound to its blob column, and its four buttons beside it.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *picture = new QLabel(row);
    const QString name = f.objectName.isEmpty() ? f.field : f.objectName;
    picture->setObjectName(name);
    picture->setFixedSize(160, 120);
    picture->setFrameShape(QFrame::Box);
    picture->setAlignment(Qt::AlignCenter);
    // The picture binding shows this text whenever the row has no picture.
    picture->setProperty("emptyText", f.pictureEmptyText);
    picture->setText(f.pictureEmptyText);
    layout->addWidget(picture);
    auto *buttons = new QVBoxLayout;
    using Action = void (RecordEditForm::*)(const QString &);
    const struct {
        const char *caption;
        const char *suffix;
        Action action;
        bool changes;
    } kinds[] = {
        {"选择图片", "Choose", &RecordEditForm::choosePictureFor, true},
        {"放大图片", "Zoom", &RecordEditForm::zoomPictureFor, false},
        {"取消图片", "Clear", &RecordEditForm::clearPictureFor, true},
        {"打开图片", "Open", &RecordEditForm::openPictureFor, false},
    };
    for (qsizetype i = 0; i < std::ssize(kinds); ++i) {
        const QString caption = f.pictureCaptions.isEmpty() ? QString::fromUtf8(kinds[i].caption)
                                                            : f.pictureCaptions.value(i);
        if (caption.isEmpty())
            continue;
        auto *button = new QPushButton(caption, row);
        button->setObjectName(i < f.pictureButtons.size() ? f.pictureButtons.at(i)
                                                          : name + QString::fromLatin1(kinds[i].suffix));
        button->setEnabled(!f.readOnly || !kinds[i].changes);
        connect(button, &QPushButton::clicked, this, [this, field = f.field, action = kinds[i].action] { (this->*action)(field); });
        buttons->addWidget(button);
    }
    for (const EditButton &b : m_spec.buttons) {
        if (b.pictureField == f.field)
            buttons->addWidget(moduleButton(b, row));
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    bindingsOf(f)->bind(picture, columnOf(f));
    m_inputs.insert(f.field, row);
    return row;
}

QString RecordEditForm::pictureField() const
{
    for (const EditField &f : m_spec.fields) {
        if (f.kind == EditField::Kind::Picture)
            return f.field;
    }
    return {};
}

void RecordEditForm::choosePictureFor(const QString &field)
{
    RecordSet &rs = m_rows;
    if (!rs.isOpen() || rs.recNo() == 0)
        return;
    const EditField *f = fieldSpec(field);
    const QString filter = f && !f->pictureFilter.isEmpty() ? f->pictureFilter : RecordPicture::fileFilter();
    const QString path = prompt().openFile(QStringLiteral("选择图片"), AppPaths::file(QStringLiteral("photo")), filter);
    if (path.isEmpty())
        return;
    const QByteArray jpeg = f && f->pictureJpegOnly ? Jpeg::readFile(path) : RecordPicture::jpegFromFile(path);
    if (jpeg.isEmpty()) {
        refuse(QStringLiteral("照片格式不对！"));
        return;
    }
    if (!rs.isEditing())
        rs.edit();
    m_bindings->setPicture(field, jpeg);
    fieldEdited(field);
}

void RecordEditForm::zoomPictureFor(const QString &field)
{
    try {
        const EditField *f = fieldSpec(field);
        RecordSet *own = f ? ownRows(f->rows) : nullptr;
        RecordPicture::zoom(m_ctx.windows, RecordPicture::ofCurrentRow(own ? *own : m_rows, f ? columnOf(*f) : field), true);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
}

void RecordEditForm::clearPictureFor(const QString &field)
{
    RecordSet &rs = m_rows;
    if (!rs.isOpen() || rs.recNo() == 0)
        return;
    try {
        if (!rs.isEditing())
            rs.edit();
        if (rs.blob(field).isEmpty())
            return;
        m_bindings->setPicture(field, QByteArray());
        fieldEdited(field);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
}

void RecordEditForm::openPictureFor(const QString &field)
{
    try {
        RecordPicture::open(RecordPicture::ofCurrentRow(m_rows, field));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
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
    return state;
}

void RecordEditForm::holdTypedDepartments(Db &db, const EditState &state) const
{
    for (const EditField &f : m_spec.fields) {
        if (f.kind != EditField::Kind::Department || !f.knownDepartment || f.readOnly || !isShown(f)
            || (f.hasTick() && !state.isTicked(f.field)))
            continue;
        // A stored row's department left as it was is not checked again.
        if (!f.unbound && m_rows.state() == RecordSet::State::Edit
            && m_rows.value(columnOf(f)) == m_rows.oldValue(columnOf(f)))
            continue;
        const QString path = state.text(f.field);
        if (!path.trimmed().isEmpty() && !holdDepartment(db, path))
            throw SaveRefused(unknownDepartmentMessage(f.field, path), f.field);
    }
}

bool RecordEditForm::isAdding() const
{
    return m_rows.state() != RecordSet::State::Edit;
}

QString RecordEditForm::inputText(const QString &field) const
{
    QWidget *w = m_inputs.value(field);
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->text();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        return memo->toPlainText();
    return {};
}

void RecordEditForm::setInputText(const QString &field, const QString &text)
{
    QWidget *w = m_inputs.value(field);
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        line->setText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        if (combo->isEditable()) {
            combo->setCurrentIndex(-1);
            combo->setEditText(text);
        } else {
            combo->setCurrentIndex(combo->findText(text));
        }
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
        memo->setPlainText(text);
    }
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
        m_picked.open(QStringLiteral("select * from [选择员工] where [操作员]=? order by [sid]"), {m_ctx.dm.op.oprName});
        m_pickedGrid->setRecordSet(&m_picked);
        if (const QList<GridColumn> &own = m_spec.pickedColumns; !own.isEmpty())
            m_pickedGrid->setColumns(own);
        else
            m_pickedGrid->setColumns({{QStringLiteral("员工编号"), QStringLiteral("编号"), 70, {}, true, GridColumn::Footer::Text, QStringLiteral("合计")},
                                  {QStringLiteral("员工姓名"), QStringLiteral("姓名"), 70, {}, true, GridColumn::Footer::Count, {}},
                                  {QStringLiteral("所属部门"), QStringLiteral("所属部门"), 120, {}, true, GridColumn::Footer::None, {}},
                                  {QStringLiteral("职务"), QStringLiteral("职务"), 70, {}, true, GridColumn::Footer::None, {}},
                                  {QStringLiteral("职称"), QStringLiteral("职称"), 70, {}, true, GridColumn::Footer::None, {}},
                                  {QStringLiteral("工种"), QStringLiteral("工种"), 70, {}, true, GridColumn::Footer::None, {}},
                                  {QStringLiteral("等级"), QStringLiteral("等级"), 70, {}, true, GridColumn::Footer::None, {}},
                                  {QStringLiteral("身份证号"), QStringLiteral("身份证号"), 120, {}, true, GridColumn::Footer::None, {}}});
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
    if (identityBoxes == m_top->isHidden()) {
        m_top->setVisible(identityBoxes);
        resizeWithinScreen(this, {width(), sizeHint().height()});
    }
    const int top = view == View::Identity ? m_top->currentWidget()->sizeHint().height() : 169;
    if (identityBoxes && top != m_top->height()) {
        m_top->setFixedHeight(top);
        resizeWithinScreen(this, {width(), sizeHint().height()});
    }
    m_bindings->loadAll();
}

// A combo's items, the first column of every row of `sql`; what the row
// holds stays in the box.
void RecordEditForm::fillFromStatement(QComboBox *combo, const QString &sql)
{
    const Rows rows = m_ctx.dm.db().query(sql);
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const QVariantList &row : rows.data)
        combo->addItem(row.value(0).toString());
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
        KorvanApplication::showFailure(e);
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
            KorvanApplication::showFailure(e);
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

bool RecordEditForm::checkAll()
{
    if (!checkRequired())
        return false;
    const auto &check = m_spec.check;
    if (!check)
        return true;
    if (const auto refusal = check(editState())) {
        refuse(refusal->message);
        focusField(refusal->focus);
        return false;
    }
    return true;
}

// The name a field's box is labelled with ("起始时间" for a 起始日期 box
// labelled "起始时间："), for messages; the field's own name without a label.
QString RecordEditForm::shownName(const QString &field) const
{
    for (const EditField &f : m_spec.fields) {
        if (f.field != field || f.label.isEmpty())
            continue;
        QString name = f.label.trimmed();
        if (name.endsWith(u'：') || name.endsWith(u':'))
            name.chop(1);
        return name;
    }
    return field;
}

bool RecordEditForm::checkRequired()
{
    RecordSet &rs = m_rows;
    for (const EditField &f : m_spec.fields) {
        if (f.requiredMessage.isEmpty() || !isShown(f))
            continue;
        // A fixed list whose value is none of its items shows no choice: empty.
        const QString text = f.unbound || f.kind == EditField::Kind::List ? inputText(f.field)
                                                                           : rs.value(f.field).toString();
        if (text.trimmed().isEmpty()) {
            refuse(f.requiredMessage);
            focusField(f.field);
            return false;
        }
    }
    return true;
}

// Stores the pending row the way the view asks for; false when the operator
// declined or the save was refused (its message was shown). A refused save
// writes nothing and leaves the list as it was before the save: the pending
// row with what was typed, the rows as they were.
bool RecordEditForm::savePending()
{
    RecordSet &rs = m_rows;
    enum class Save { One, BatchAdd, BatchModify };
    const Save save = rs.state() == RecordSet::State::Insert && m_view == View::Picked ? Save::BatchAdd
        : m_view == View::Batch                                                        ? Save::BatchModify
                                                                                       : Save::One;
    const EditSpec &spec = m_spec;
    if (spec.save)
        return runModuleSave();
    if (!spec.question.isEmpty()) {
        // The module's one question stands for the batch questions.
        if (prompt().ask(spec.question, spec.questionCaption, Prompt::Buttons::YesNo, spec.questionIcon)
            != Prompt::Answer::Yes)
            return false;
    } else if (save == Save::BatchAdd
               && prompt().ask(QStringLiteral("是否确定进行批量添加？"), QStringLiteral("批量添加"),
                               Prompt::Buttons::YesNo, Prompt::Icon::Question)
                   != Prompt::Answer::Yes) {
        return false;
    } else if (save == Save::BatchModify
               && prompt().ask(QStringLiteral("是否确定进行批量修改？"), QStringLiteral("批量修改"),
                               Prompt::Buttons::YesNo, Prompt::Icon::Question)
                   != Prompt::Answer::Yes) {
        return false;
    }
    // The hooks see the boxes as they are at the save.
    const EditState state = editState();
    std::function<void(RecordSet &)> perRow;
    if (spec.rowDerive || !spec.periods.isEmpty()) {
        perRow = [&](RecordSet &row) {
            if (spec.rowDerive)
                spec.rowDerive(row, state);
            for (const auto &[start, end] : spec.periods) {
                if (const auto problem = DateText::periodProblem(shownName(start), row.value(start), shownName(end),
                                                                 row.value(end)))
                    throw SaveRefused(*problem, end);
            }
        };
    }
    AfterWrite after;
    // A detail row is written only while its list row's guard still allows it.
    const AfterWrite hook = m_detail ? m_list.detail()->guard() : m_after;
    if (hook) {
        after = [&](Db &db, const WrittenRow &row) {
            WrittenRow written = row;
            written.ticked = state.ticked;
            hook(db, written);
        };
    }
    // The module's hook of a batch add's rows at once, where it has one.
    AfterInserts afterAll;
    if (!m_detail && m_list.module().afterInserts) {
        afterAll = [&](Db &db, const QList<WrittenRow> &rows) {
            QList<WrittenRow> written = rows;
            for (WrittenRow &row : written)
                row.ticked = state.ticked;
            m_list.module().afterInserts(db, written);
        };
    }
    try {
        RecordActions::allOrNothing(rs, [&] {
            if (!rs.isEditing())
                rs.edit();
            holdTypedDepartments(rs.db(), state);
            if (spec.derive)
                spec.derive(rs);
            switch (save) {
            case Save::BatchAdd: {
                WaitWindow wait(this);
                wait.setMaximum(m_picked.recordCount());
                if (spec.pickedWrite && writePicked(state))
                    break;
                RecordActions::batchAdd(
                    rs, m_picked, {RecordActions::identityColumns(spec.jobColumns), spec.pickedToRow, perRow, spec.pickedHold}, after,
                    afterAll);
                break;
            }
            case Save::BatchModify: {
                WaitWindow wait(this);
                wait.setMaximum(rs.recordCount());
                // Every further row derives its own columns (its month from
                // its own date ...) after the changed columns are copied.
                std::function<void(RecordSet &)> eachRow = perRow;
                if (spec.derive) {
                    eachRow = [&](RecordSet &row) {
                        spec.derive(row);
                        if (perRow)
                            perRow(row);
                    };
                }
                RecordActions::batchModify(rs, after, eachRow, spec.batchEveryRow);
                break;
            }
            case Save::One:
                // A row added for one picked employee takes him as he is now.
                if (rs.state() == RecordSet::State::Insert && m_identityFromPick)
                    RecordActions::takeCurrentIdentity(rs, RecordActions::identityColumns(spec.jobColumns));
                if (perRow)
                    perRow(rs);
                RecordActions::postAndFollow(rs, after);
                break;
            }
        });
    } catch (const SaveRefused &e) {
        refuse(e.message());
        focusField(e.focus());
        return false;
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return false;
    }
    return true;
}

// The module's own batch add for the picked employees, in a savepoint of the
// save's transaction; false when the engine refused it, all it wrote undone.
// Written, the pending row gives way to the rows as the list now reads them.
bool RecordEditForm::writePicked(const EditState &state)
{
    RecordSet &rs = m_rows;
    QStringList numbers;
    const int column = m_picked.fieldIndex(QStringLiteral("员工编号"));
    for (int e = 0; e < m_picked.recordCount(); ++e)
        numbers << m_picked.valueAt(e, column).toString();
    // What was typed is checked as a post checks it, before anything is written.
    rs.updateRecord();
    rs.checkPendingRow();
    try {
        Transaction attempt(rs.db());
        m_spec.pickedWrite(rs, numbers, state);
        attempt.commit();
    } catch (const EngineError &) {
        return false;
    }
    rs.cancel();
    rs.refresh();
    return true;
}

// The module's own save in place of the window's writes, after its question.
bool RecordEditForm::runModuleSave()
{
    const EditSpec &spec = m_spec;
    RecordSet &rs = m_rows;
    EditState state = editState();
    const bool asked = !spec.question.isEmpty()
        && (spec.questionWhen == EditField::ShownWhen::Always
            || (spec.questionWhen == EditField::ShownWhen::Adding) == state.adding);
    const Prompt::Icon icon = spec.questionInformationIcon ? Prompt::Icon::Information : spec.questionIcon;
    if (asked && prompt().ask(spec.question, spec.questionCaption, Prompt::Buttons::YesNo, icon) != Prompt::Answer::Yes)
        return false;
    try {
        if (spec.beforeSave && !spec.beforeSave(rs.db(), rs, state))
            return false;
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return false;
    }
    const bool pickedView = m_view == View::Picked;
    try {
        RecordActions::allOrNothing(rs, [&] {
            // One row per picked employee: the operator sees the save is under way.
            std::optional<WaitWindow> wait;
            if (pickedView) {
                wait.emplace(this);
                wait->setMaximum(m_picked.recordCount());
            }
            holdTypedDepartments(rs.db(), state);
            spec.save(rs.db(), EditSave{state, rs, pickedView ? &m_picked : nullptr, state.adding});
        });
    } catch (const SaveRefused &e) {
        refuse(e.message());
        focusField(e.focus());
        return false;
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return false;
    }
    return true;
}

void RecordEditForm::saveBatch()
{
    if (!checkAll() || !savePending())
        return;
    prompt().message(m_spec.successMessage, QStringLiteral("提示"), Prompt::Icon::Information);
    accept();
}

void RecordEditForm::saveExit()
{
    if (keepsOpen() && !m_rows.isEditing()) {
        accept();
        return;
    }
    if (!checkAll() || !savePending())
        return;
    if (!m_spec.exitMessage.isEmpty())
        prompt().message(m_spec.exitMessage, QStringLiteral("提示"), Prompt::Icon::Information);
    accept();
}

void RecordEditForm::saveStay()
{
    if (!m_rows.isEditing() || !checkAll() || !savePending())
        return;
    prompt().message(m_spec.successMessage, QStringLiteral("提示"), Prompt::Icon::Information);
}

void RecordEditForm::saveContinue()
{
    // A window that may show a stored row starts the next one at once.
    const bool pending = !keepsOpen() || m_rows.isEditing();
    if (pending && (!checkAll() || !savePending()))
        return;
    RecordSet &rs = m_rows;
    const QStringList &carried = m_spec.carriedColumns;
    QVariantList values;
    for (const QString &c : carried)
        values.append(rs.value(c));
    rs.append();
    if (m_detail) {
        if (m_detail->newRowDefaults)
            m_detail->newRowDefaults(rs, m_list.recordSet());
    } else if (const auto &defaults = m_list.module().newRowDefaults) {
        defaults(rs);
    }
    for (qsizetype i = 0; i < carried.size(); ++i)
        rs.setValue(carried.at(i), values.at(i));
    m_bindings->loadAll();
    if (m_spec.afterContinue) {
        try {
            m_spec.afterContinue(*this);
        } catch (const DbError &e) {
            KorvanApplication::showFailure(e);
        }
    }
    refreshEnabled();
    rememberShown();
    if (!m_spec.continueFocus.isEmpty())
        focusField(m_spec.continueFocus);
    else if (!m_spec.fields.isEmpty())
        m_widgets.value(m_spec.fields.first().field)->setFocus();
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
    if (typedSinceShown()
        && prompt().ask(QStringLiteral("数据还没有保存，是否确定关闭窗口？"), QStringLiteral("确认"), Prompt::Buttons::YesNo,
                        Prompt::Icon::Exclamation)
               != Prompt::Answer::Yes)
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

void RecordEditForm::pickDateFor(const QString &field)
{
    const auto &pick = RecordServices::current().pickDate;
    if (!pick)
        return;
    const EditField *f = fieldSpec(field);
    if (f && f->unbound) {
        if (const auto date = pick(inputText(field)))
            setInputText(field, *date);
        return;
    }
    RecordSet &rs = m_rows;
    if (const auto date = pick(rs.value(field))) {
        rs.setValue(field, *date);
        fieldEdited(field);
    }
}

void RecordEditForm::pickDepartmentFor(const QString &field)
{
    const auto &pick = RecordServices::current().pickDepartment;
    // A department bound to a tick box is picked only while it is ticked.
    if (!pick || (m_ticks.contains(field) && !isTicked(field)))
        return;
    const auto path = pick();
    if (!path)
        return;
    if (const EditField *f = fieldSpec(field); f && f->unbound)
        setInputText(field, *path);
    else
        m_rows.setValue(field, *path);
}
