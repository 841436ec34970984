#include "recordlistform.h"

#include "gridcommands.h"
#include "listdetail.h"
#include "listpicture.h"
#include "listtoolbars.h"
#include "listtrees.h"
#include "monthlysheetpart.h"
#include "recordactions.h"
#include "recordeditform.h"
#include "recordservices.h"

#include "frame/dm.h"
#include "frame/rowidentity.h"
#include "frame/query/easyfind.h"
#include "frame/scope.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qt::StringLiterals;

RecordListForm::RecordListForm(ShellContext &ctx, RecordModule module, const QString &name, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_module(std::move(module))
    , m_rs(ctx.dm.db())
{
    setObjectName(name);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1000, 640);
    m_rs.setObjectName(u"ADOQuery1"_s);
    m_rs.setTable(m_module.table);
    // A row whose guard another workstation changed since it was read is not written.
    if (m_module.editGuard)
        m_rs.setUpdateGuard(m_module.editGuard->condition(), m_module.editGuard->refusal);
    // Every row written or deleted about an employee: the employee as the
    // archive holds him at the write lies within the operator's scope.
    if (!m_module.noEmployee && m_module.scopeAtWrite)
        guardEmployeeRows(m_rs, m_module.numberColumn, ctx.dm.op);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolbars = std::make_unique<ListToolbars>(*this);
    column->addWidget(m_toolbars->fullBar());
    column->addWidget(m_toolbars->reducedBar());

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    m_trees = std::make_unique<ListTrees>(*this);
    // The picture stands under the trees, or beside the detail pages.
    const bool pictureUnderTrees = !m_module.pictureColumn.isEmpty() && !m_module.pictureBesideDetails;
    const bool pictureBesidePages = m_module.pictureBesideDetails && !m_module.detailPages.isEmpty() && !m_module.sheet;
    if (pictureUnderTrees || pictureBesidePages)
        m_picture = std::make_unique<ListPicture>(*this);
    if (!pictureUnderTrees) {
        body->addWidget(m_trees->host());
    } else {
        // The picture panel stands under the trees.
        auto *side = new QVBoxLayout;
        side->setSpacing(0);
        side->addWidget(m_trees->host(), 1);
        side->addWidget(m_picture->panel());
        body->addLayout(side);
    }

    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setRecordSet(&m_rs);
    m_grid->setColumns(m_module.columns);
    m_grid->setFrozenColumns(m_module.frozenColumns);
    m_grid->model()->setOddRowColor(winColor(ctx.dm.oddRowColor));
    m_grid->model()->setFirstColColor(m_module.firstColumnColour ? winColor(ctx.dm.firstColColor) : QColor());
    m_grid->setRowNumbersVisible(m_module.rowNumbers);
    for (const RowColorRule &rule : std::as_const(m_module.colorRules))
        m_grid->addColorRule(rule);
    m_grid->setFindEnabled(m_module.gridFind);
    if (m_module.singleSelect)
        m_grid->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int) {
        if (m_module.noDoubleClick)
            return;
        if (m_module.doubleClick)
            m_module.doubleClick(*this);
        else
            editRecord();
    });
    m_toolbars->attachGridMenu();
    body->addLayout(buildGridArea(), 1);
    column->addLayout(body, 1);

    m_edit = new RecordEditForm(ctx, *this, this);
    if (m_module.modifyEdit)
        m_modifyEdit = new RecordEditForm(ctx, *this, this, nullptr, nullptr, &*m_module.modifyEdit);
    if (m_detail)
        m_detail->buildEditForm();
}

RecordListForm::~RecordListForm() = default;

QLayout *RecordListForm::buildGridArea()
{
    auto *area = new QVBoxLayout;
    area->setSpacing(0);
    if (m_module.sheet) {
        // The month combo above the grid.
        m_sheet = std::make_unique<MonthlySheetPart>(*this);
        area->addWidget(m_sheet->panel());
        area->addWidget(m_grid, 1);
        return area;
    }
    if (!m_module.detail && m_module.detailPages.isEmpty()) {
        area->addWidget(m_grid, 1);
        return area;
    }
    // The detail of the current row, or its detail pages with the picture
    // beside them, under the grid.
    m_detail = std::make_unique<ListDetail>(*this);
    area->addWidget(m_grid, 3);
    if (m_module.detailPages.isEmpty()) {
        area->addWidget(m_detail->widget(), 2);
        return area;
    }
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(0);
    bottom->addWidget(m_detail->widget(), 1);
    if (m_picture)
        bottom->addWidget(m_picture->panel());
    area->addLayout(bottom, 2);
    return area;
}

bool RecordListForm::passesGuard()
{
    if (!m_module.editGuard || m_module.editGuard->allows(m_rs.value(m_module.editGuard->column)))
        return true;
    prompt().message(m_module.editGuard->refusal, u"提示"_s, Prompt::Icon::Exclamation);
    return false;
}

bool RecordListForm::isManageMode() const
{
    return !m_toolbars->fullBar()->isHidden();
}

void RecordListForm::setListMode(ListMode mode)
{
    const bool manage = mode == ListMode::lmManage;
    m_toolbars->setManageMode(manage);
    if (m_module.oneToolbar)
        m_grid->setReadOnly(!manage);
    // A sheet is edited in place in lmManage, as its lock allows.
    if (m_sheet) {
        m_grid->setReadOnly(!manage);
        m_sheet->readLock();
    }
    if (m_detail)
        m_detail->setManageMode(manage);
}

void RecordListForm::done(int result)
{
    // A row edited in place is stored when the window closes.
    if ((m_module.oneToolbar || m_module.sheet) && m_rs.isEditing() && !storeRowOnClose())
        return;
    QDialog::done(result);
}

bool RecordListForm::storeRowOnClose()
{
    try {
        m_rs.post();
        return true;
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, failedOnRow(u"关闭窗口时保存正在修改的"_s + m_module.recordName, m_rs));
    }
    // A sheet's row that cannot be stored is dropped only when the operator
    // says so, as the edit windows ask; otherwise the sheet stays open on the
    // row as typed.
    if (m_sheet && !closeDroppingUnsaved())
        return false;
    m_rs.cancel();
    return true;
}

void RecordListForm::openList(const QString &sql)
{
    reopen({sql});
}

QString RecordListForm::readFailure() const
{
    // A list that could not be read is closed: the grid is empty. The list
    // is named as its window is ("考勤档案管理").
    return failedRead(windowTitle().isEmpty() ? m_module.table : windowTitle(), false);
}

void RecordListForm::reopen(const ListStatement &statement)
{
    m_rs.open(statement.sql, statement.binds);
}

void RecordListForm::setListCaption(const QString &caption)
{
    setWindowTitle(caption);
}

std::optional<QString> RecordListForm::askQuery(const QString &title)
{
    // Rows tied to no employee: the query over the module's own fields.
    const auto &ask = m_module.noEmployee ? RecordServices::current().fieldQuery
                                          : RecordServices::current().advancedQuery;
    if (!ask)
        return std::nullopt;
    if (m_module.queryFieldsAt)
        return ask(m_module.queryFieldsAt(m_ctx.dm.db()), title);
    return ask(m_module.queryFields, title);
}

void RecordListForm::showModal()
{
    // Maximised and modal from its first showing: a window shown first and
    // made modal only afterwards is not modal at all, and stays behind (and
    // blocked by) the modal window it was opened from.
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void RecordListForm::showModalOver(QWidget *opener)
{
    // The window manager keeps a window in front of the window it is
    // transient for; the opener's place among the other windows no longer
    // matters. The tie ends with the showing: the list is opened from
    // elsewhere too.
    QWindow *over = opener ? opener->window()->windowHandle() : nullptr;
    if (!over) {
        showModal();
        return;
    }
    winId();
    windowHandle()->setTransientParent(over);
    // Once shown, the list is raised and takes the focus from its opener.
    QTimer::singleShot(0, this, [this] {
        raise();
        activateWindow();
    });
    showModal();
    if (QWindow *own = windowHandle())
        own->setTransientParent(nullptr);
}

void RecordListForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loadUnlessPreloaded();
}

void RecordListForm::loadWindowData()
{
    if (m_module.onShow)
        m_module.onShow(m_ctx.dm.db(), *m_grid);
    if (m_sheet)
        m_sheet->applyItemColumns();
    m_trees->load();
    // A module's own tree and rows tied to no employee keep the opener's
    // rows, unless the window loads its own.
    if (m_module.tree)
        return;
    if (m_module.noEmployee) {
        if (m_module.showListsAll)
            showAllRows();
        return;
    }
    if (m_module.unscoped) {
        reopen(RecordActions::allRows(m_module));
        return;
    }
    if (m_sheet)
        m_sheet->fillMonths();
}

void RecordListForm::showAllRows()
{
    if (m_sheet) {
        m_sheet->clearMonth();
        KorvanApplication::runShowingFailure([this] {
            reopen({u"select * from [%1] "_s.arg(m_module.table) + whereDep(m_ctx.dm.op.depRight)
                    + m_sheet->monthFilter(m_module.listOrder)});
        }, readFailure());
        return;
    }
    if (m_module.unscoped) {
        KorvanApplication::runShowingFailure([this] { reopen(RecordActions::allRows(m_module)); }, readFailure());
        return;
    }
    KorvanApplication::runShowingFailure([this] { reopen({RecordActions::scopedList(m_module, m_ctx.dm.op.depRight)}); },
                                         readFailure());
}

void RecordListForm::elseQuery()
{
    if (m_sheet)
        m_sheet->clearMonth();
    std::optional<QString> condition;
    try {
        condition = askQuery(m_module.queryTitle);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"打开【%1】的查询条件失败，列表保持原样。"_s.arg(m_module.table));
        return;
    }
    if (condition)
        KorvanApplication::runShowingFailure([&] { reopen({RecordActions::selectFrom(m_module) + *condition}); },
                                             readFailure());
}

void RecordListForm::easyQuery()
{
    const auto &find = RecordServices::current().easyFind;
    if (!find)
        return;
    const auto answer = find();
    if (!answer)
        return;
    if (const auto problem = easyFindProblem(answer->first, answer->second))
        return prompt().message(*problem, u"提示"_s, Prompt::Icon::Exclamation);
    KorvanApplication::runShowingFailure(
        [&] { reopen(RecordActions::easyFindRows(m_module, m_ctx.dm.op.depRight, answer->first, answer->second)); },
        readFailure());
}

void RecordListForm::addRecord()
{
    if (m_module.noEmployee) {
        // A plain append with the module's defaults; no employee is picked.
        bool appended = false;
        KorvanApplication::runShowingFailure([&] {
            m_rs.append();
            if (m_module.newRowDefaults)
                m_module.newRowDefaults(m_rs);
            appended = true;
        }, failedAction(m_module.addEditCaption));
        if (!appended)
            return;
        m_edit->prepare(RecordEditForm::View::Identity, m_module.addEditCaption);
        m_edit->exec();
        return;
    }
    const auto &pick = RecordServices::current().pickEmployees;
    if (!pick || !pick())
        return;
    bool appended = false;
    KorvanApplication::runShowingFailure([&] {
        std::optional<WrittenRow> employee;
        if (m_module.singleEmployeeAdd) {
            employee = RecordActions::firstPickedEmployee(m_ctx.dm.db(), m_ctx.dm.op.depRight, m_ctx.dm.op.oprName,
                                                          RecordActions::identityColumns(m_module.edit.jobColumns));
            if (!employee)
                return;
        }
        m_rs.append();
        if (m_module.newRowDefaults)
            m_module.newRowDefaults(m_rs);
        if (employee) {
            for (qsizetype i = 0; i < employee->fields.size(); ++i)
                m_rs.setValue(employee->fields.at(i), employee->values.at(i));
        }
        appended = true;
    }, failedAction(m_module.addEditCaption));
    if (!appended)
        return;
    m_edit->prepare(m_module.singleEmployeeAdd ? RecordEditForm::View::Identity : RecordEditForm::View::Picked,
                    m_module.addEditCaption);
    if (m_module.singleEmployeeAdd)
        m_edit->identityFromPick();
    m_edit->exec();
}

void RecordListForm::addForPicked()
{
    const auto &pick = RecordServices::current().pickEmployees;
    if (!pick || !pick())
        return;
    m_edit->prepare(RecordEditForm::View::Picked, m_module.addEditCaption);
    m_edit->exec();
}

void RecordListForm::editRecord()
{
    // A list whose rows are not edited in a window (no boxes) opens none.
    if (!isManageMode() || m_rs.isEmpty() || m_module.edit.fields.isEmpty() || !passesGuard())
        return;
    m_rs.edit();
    RecordEditForm *window = modifyForm();
    window->prepare(RecordEditForm::View::Identity, m_module.editCaption);
    window->exec();
}

void RecordListForm::batchEdit()
{
    if (m_rs.isEmpty())
        return;
    m_rs.edit();
    m_edit->prepare(RecordEditForm::View::Batch, m_module.batchEditCaption);
    m_edit->exec();
}

void RecordListForm::deleteOne()
{
    if (m_rs.isEmpty())
        return;
    if (prompt().ask(u"是否确定删除当前%1？"_s.arg(m_module.recordName), u"删除确认"_s,
                     Prompt::Buttons::YesNo, Prompt::Icon::Information)
        != Prompt::Answer::Yes)
        return;
    KorvanApplication::runShowingFailure([this] { RecordActions::deleteCurrent(m_rs, m_module.afterWrite); },
                                         failedDelete(u"删除当前"_s + m_module.recordName, rowIdentity(m_rs)));
}

void RecordListForm::deleteMarked()
{
    deleteMarkedRows(m_grid, m_rs, this, m_module.afterWrite);
}

