// The record form's history pages: the sub-record panel lists the
// employee's rows of the active page's table; rows are added and changed
// through the edit form of the module that owns the table, prepared for
// this one employee, and deleted here.
#include "addRenShiDlg.h"

#include "historysummary.h"
#include "subrecords.h"

#include "frame/dm.h"
#include "frame/records/recordactions.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/modules.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/text/clock.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/prompt.h"
#include "platform/ui/korvanapplication.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

void showDbError(const DbError &e, const QString &sentence)
{
    KorvanApplication::showFailure(e, sentence);
}

const QString kKey = u"编号"_s;

} // namespace

const SubRecords::Page *TfrmAddRenShi::activeSubPage() const
{
    const int index = m_pages->currentIndex();
    return index < 0 ? nullptr : SubRecords::pageTitled(m_pages->tabText(index));
}

RecordListForm *TfrmAddRenShi::moduleList(const SubRecords::Page &page)
{
    if (!m_ctx.windows.has(page.window))
        return nullptr;
    return m_ctx.windows.as<RecordListForm>(page.window);
}

QString TfrmAddRenShi::typed(const QString &field) const
{
    QWidget *w = m_fields.value(field);
    if (const auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (const auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    return {};
}

SubRecords::Identity TfrmAddRenShi::typedIdentity() const
{
    return SubRecords::Identity{.number = typed(u"编号"_s),
                                .name = typed(u"姓名"_s),
                                .department = typed(u"所属部门"_s),
                                .duty = typed(u"职务"_s),
                                .rank = typed(u"职称"_s),
                                .trade = typed(u"工种"_s),
                                .level = typed(u"等级"_s),
                                .idNumber = typed(u"身份证号"_s)};
}

bool TfrmAddRenShi::identityComplete()
{
    const std::pair<QString, QString> required[] = {
        {u"编号"_s, u"请输入员工编号！"_s},
        {u"姓名"_s, u"请输入员工姓名！"_s},
        {u"所属部门"_s, u"请选择所属部门！"_s},
    };
    for (const auto &[field, message] : required) {
        if (!typed(field).trimmed().isEmpty())
            continue;
        prompt().message(message, u"提示"_s, Prompt::Icon::Exclamation);
        showFirstPage();
        focusField(field);
        return false;
    }
    return true;
}

void TfrmAddRenShi::pageRef()
{
    if (const SubRecords::Page *page = activeSubPage())
        getRenInfo(page->table, typed(u"编号"_s));
}

bool TfrmAddRenShi::showsRowsOf(const SubRecords::Page &page, const QString &number)
{
    // Only an operator who may open the module sees its rows, here as in
    // the archive window's lower tabs.
    if (!SubRecords::showsRows(m_ctx.dm.op, page))
        return false;
    // A new employee has no rows yet but those added here: a number the
    // archive holds for another employee shows none of that employee's rows.
    return !anotherEmployeeNumbered(m_ctx.dm.db(), number, ownNumber());
}

std::optional<QString> TfrmAddRenShi::ownNumber() const
{
    if (!m_archive || adding())
        return std::nullopt;
    return (m_archive->isEditing() ? m_archive->oldValue(u"编号"_s) : m_archive->value(u"编号"_s)).toString();
}

bool TfrmAddRenShi::typedNumberIsOwn()
{
    const QString number = typed(u"编号"_s);
    std::optional<QString> other;
    try {
        other = anotherEmployeeNumbered(m_ctx.dm.db(), number, ownNumber());
    } catch (const DbError &e) {
        showDbError(e, u"检查员工编号失败，没有保存任何内容。"_s);
        return false;
    }
    if (!other)
        return true;
    // The page's rows would be written under his number and kept as his.
    prompt().message(anotherEmployeeNumberMessage(number, *other), u"提示"_s, Prompt::Icon::Exclamation);
    showFirstPage();
    focusField(u"编号"_s);
    return false;
}

void TfrmAddRenShi::getRenInfo(const QString &table, const QString &number)
{
    try {
        m_subRows->close();
        const SubRecords::Page *page = activeSubPage();
        if (page && page->table == table && showsRowsOf(*page, number))
            m_subRows->open(SubRecords::employeeRowsSql(table, m_ctx.dm.op.depRight), {number});
        else
            m_subRows->open(SubRecords::noRowsSql(table));
    } catch (const DbError &e) {
        showDbError(e, u"读取员工的相关记录失败，列表是空的。"_s);
        return;
    }
    m_subGrid->model()->setOddRowColor(winColor(m_ctx.dm.oddRowColor));
    m_subGrid->setColumnsFromFields();
    for (const QString &hidden : {kKey, u"备注"_s}) {
        const int column = m_subGrid->columnOf(hidden);
        if (column > 0)
            m_subGrid->setColumnVisible(column, false);
    }
    m_subGrid->autoFitColumns();
}

void TfrmAddRenShi::addSubRecord()
{
    const SubRecords::Page *page = activeSubPage();
    if (!page || !checkRight(m_ctx.dm.op, page->rights.manage) || !identityComplete() || !typedNumberIsOwn())
        return;
    RecordListForm *list = moduleList(*page);
    if (!list) {
        sayNotAvailable(page->title);
        return;
    }
    RecordSet &rows = list->recordSet();
    try {
        list->openList(SubRecords::emptyListSql(page->table));
        rows.append();
        const QVariant baseSalary = m_archive ? m_archive->value(u"基本工资"_s) : QVariant();
        for (const auto &[field, value] : SubRecords::newRowValues(*page, typedIdentity(), Clock::today(), baseSalary, m_startingValues))
            rows.setValue(field, value);
    } catch (const DbError &e) {
        if (rows.isEditing())
            rows.cancel();
        showDbError(e, u"添加相关记录失败，没有保存任何内容。"_s);
        return;
    }
    // In the identity view the edit form stores exactly this one row or drops it.
    list->editForm()->prepare(RecordEditForm::View::Identity, page->addCaption);
    list->editForm()->exec();
    if (rows.isEditing())
        rows.cancel();
    pageRef();
}

void TfrmAddRenShi::editSubRecord()
{
    const SubRecords::Page *page = activeSubPage();
    if (!page || !m_subRows->isOpen() || m_subRows->isEmpty() || !checkRight(m_ctx.dm.op, page->rights.manage)
        || !typedNumberIsOwn())
        return;
    RecordListForm *list = moduleList(*page);
    if (!list) {
        sayNotAvailable(page->title);
        return;
    }
    const QVariant key = m_subRows->value(kKey);
    RecordSet &rows = list->recordSet();
    try {
        list->openList(SubRecords::rowByKeySql(page->table, key.toLongLong()));
        // A row deleted meanwhile leaves nothing to change; the page is read again.
        if (!rows.isEmpty())
            rows.edit();
    } catch (const DbError &e) {
        showDbError(e, u"修改相关记录失败，没有保存任何内容。"_s);
        return;
    }
    if (rows.isEditing()) {
        list->editForm()->prepare(RecordEditForm::View::Identity, page->editCaption);
        list->editForm()->exec();
        if (rows.isEditing())
            rows.cancel();
    }

    // The grid shows the rows read again only once they are positioned.
    m_subGrid->setUpdatesEnabled(false);
    const auto resume = qScopeGuard([this] { m_subGrid->setUpdatesEnabled(true); });
    try {
        m_subRows->refresh();
        m_subRows->locate(kKey, key);
    } catch (const DbError &e) {
        showDbError(e, u"重新读取相关记录失败，列表可能不是最新的。"_s);
        return;
    }
    m_subGrid->autoFitColumns();
}

void TfrmAddRenShi::deleteSubRecord()
{
    const SubRecords::Page *page = activeSubPage();
    if (!page || !m_subRows->isOpen() || m_subRows->isEmpty() || !checkRight(m_ctx.dm.op, page->rights.manage)
        || !typedNumberIsOwn())
        return;
    // The summary of the employee the row belonged to is written again from
    // the table, whatever the answer.
    const bool summarised = HistorySummary::isSummarised(page->table);
    const QString employee = m_subRows->value(u"员工编号"_s).toString();
    const bool confirmed = prompt().ask(u"是否确定删除当前记录？"_s, u"删除确认"_s,
                                        Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
        == Prompt::Answer::Yes;
    if (!confirmed && !summarised)
        return;
    try {
        // The delete and the summary are one change: a failure keeps both as they were.
        RecordActions::allOrNothing(*m_subRows, [&] {
            if (confirmed)
                m_subRows->deleteCurrent();
            if (summarised)
                HistorySummary::rebuild(m_ctx.dm.db(), page->table, employee);
        });
    } catch (const DbError &e) {
        showDbError(e, u"删除相关记录失败，没有删除任何内容。"_s);
    }
}

void TfrmAddRenShi::showSubExportMenu()
{
    if (!m_subRows->isOpen() || m_subRows->isEmpty() || !checkPrintRight(m_ctx.dm.op))
        return;
    popupUnder(m_subExportButton, m_subExportMenu);
}

void TfrmAddRenShi::exportSubRecords(ExportFormat format)
{
    const SubRecords::Page *page = activeSubPage();
    if (!page || !m_subRows->isOpen() || m_subRows->isEmpty() || !checkPrintRight(m_ctx.dm.op))
        return;
    ::exportGrid(m_subGrid->snapshot(page->title), format, this);
}
