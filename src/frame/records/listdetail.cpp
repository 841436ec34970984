/*
 * Shows the records that belong to a list window's current row, either as one detail grid with its
 * own buttons and edit window or as read-only tabs. Both forms listen to the list's record set and
 * reopen their queries with a key value from its current row. buildEditForm must have run before
 * add() or edit(), which use the window it makes. Adding, editing and deleting pass the list's
 * guard first, and a deletion checks the stored parent row once more through guard().
 */
#include "listdetail.h"

#include "listtoolbars.h"
#include "recordactions.h"
#include "recordeditform.h"
#include "recordlistform.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/elidedlabel.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Detail pages win over a single detail. A module without pages must have its `detail` set, as
// buildDetail dereferences it.
ListDetail::ListDetail(RecordListForm &list)
    : m_list(list)
    , m_module(list.module())
{
    m_widget = m_module.detailPages.isEmpty() ? buildDetail() : buildPages();
}

// Defined here, where RecordSet is a complete type, because the unique_ptr members need that to
// delete their record sets.
ListDetail::~ListDetail() = default;

QWidget *ListDetail::buildDetail()
{
    const DetailSpec &detail = *m_module.detail;
    m_rows = std::make_unique<RecordSet>(m_list.context().dm.db());
    m_rows->setObjectName(u"ADOQuery2"_s);
    m_rows->setTable(detail.table);
    auto *panel = new QWidget(&m_list);
    panel->setObjectName(u"detailPanel"_s);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *strip = new QWidget(panel);
    strip->setObjectName(u"detailStrip"_s);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(new QLabel(detail.label, strip));
    // A long name is cut short rather than widening the window.
    m_label = new ElidedLabel(strip);
    m_label->setObjectName(u"detailLabel"_s);
    row->addWidget(m_label);
    row->addStretch();
    m_bar = m_list.toolbars().buildBar(u"detailBar"_s, detail.buttons);
    m_bar->setParent(strip);
    // The buttons keep their width; the name gives way.
    m_bar->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    row->addWidget(m_bar);
    column->addWidget(strip);
    m_grid = new DataGrid(panel);
    m_grid->setObjectName(u"DBGridEh2"_s);
    m_grid->setRecordSet(m_rows.get());
    m_grid->setColumns(detail.columns);
    m_grid->setReadOnly(true);
    column->addWidget(m_grid, 1);
    // A double-click edits the detail row while its buttons show.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int) {
        // isHidden() tells whether the bar itself was hidden, as setManageMode(false) does.
        if (!m_bar->isHidden() && !m_module.noDoubleClick)
            edit();
    });
    RecordSet &rs = m_list.recordSet();
    connect(&rs, &RecordSet::reset, this, &ListDetail::follow);
    connect(&rs, &RecordSet::currentChanged, this, &ListDetail::follow);
    // Needed besides the other two signals: follow() skips a row in edit or insert, so the return
    // to Browse has to trigger it again.
    connect(&rs, &RecordSet::stateChanged, this, &ListDetail::follow);
    return panel;
}

void ListDetail::buildEditForm()
{
    if (m_module.detail)
        m_edit = new RecordEditForm(m_list.context(), m_list, &m_list, &*m_module.detail, m_rows.get());
}

void ListDetail::follow()
{
    const RecordSet &rs = m_list.recordSet();
    if (!rs.isOpen() || rs.isEmpty()) {
        m_label->setFullText({});
        m_rows->close();
        return;
    }
    // A row being inserted or edited keeps the detail as it was.
    if (rs.state() != RecordSet::State::Browse)
        return;
    const DetailSpec &detail = *m_module.detail;
    m_label->setFullText(rs.value(detail.labelColumn).toString());
    KorvanApplication::runShowingFailure([&] {
        // The key value is bound as the query's parameter, so detail.sql must take exactly that
        // one.
        m_rows->open(detail.sql, {rs.value(detail.keyColumn)});
    }, u"读取明细记录失败，明细列表是空的。"_s);
}

// The returned function holds the SQL, the parent's key and the refusal text by value, so it can
// run later without this object or the list's current row. A count of 0 means that the parent row
// is gone or no longer meets the condition, and the exception refuses the write.
AfterWrite ListDetail::guard() const
{
    if (!m_module.editGuard || !m_module.detail)
        return {};
    const QString key = m_module.detail->keyColumn;
    // The three-argument arg() fills the markers in one pass, so a `%1` inside the condition, as
    // in a like pattern, stays as it is. Table T and key K give `select count(*) from [T] where
    // [K]=? and` followed by the condition.
    const QString sql = u"select count(*) from [%1] where [%2]=? and %3"_s
                            .arg(m_module.table, key, m_module.editGuard->condition());
    const QVariant owner = m_list.recordSet().value(key);
    const QString refusal = m_module.editGuard->refusal;
    return [sql, owner, refusal](Db &db, const WrittenRow &) {
        if (db.scalar(sql, {owner}, u"read the guard of the detail's row"_s).toInt() == 0)
            throw RowRefused(refusal);
    };
}

// Asks for a current row in both the list and the detail. With detail pages m_rows is null, so
// edit() and remove() do nothing.
bool ListDetail::hasCurrentRow() const
{
    return m_rows && !m_list.recordSet().isEmpty() && m_rows->isOpen() && !m_rows->isEmpty();
}

void ListDetail::add()
{
    if (!m_rows || m_list.recordSet().isEmpty() || !m_list.passesGuard())
        return;
    const DetailSpec &detail = *m_module.detail;
    // Set as the last step of the lambda, so the edit window opens only when both the new row and
    // its defaults from the list's current row succeeded.
    bool appended = false;
    KorvanApplication::runShowingFailure([&] {
        m_rows->append();
        if (detail.newRowDefaults)
            detail.newRowDefaults(*m_rows, m_list.recordSet());
        appended = true;
    }, u"添加明细记录失败，没有保存任何内容。"_s);
    if (!appended)
        return;
    m_edit->prepare(RecordEditForm::View::Identity, detail.addEditCaption);
    m_edit->exec();
}

void ListDetail::edit()
{
    if (!hasCurrentRow() || !m_list.passesGuard())
        return;
    m_rows->edit();
    m_edit->prepare(RecordEditForm::View::Identity, m_module.detail->editCaption);
    m_edit->exec();
}

void ListDetail::remove()
{
    if (!hasCurrentRow() || !m_list.passesGuard())
        return;
    if (prompt().ask(u"是否确定删除当前%1？"_s.arg(m_module.detail->recordName), u"删除确认"_s,
                     Prompt::Buttons::YesNo, Prompt::Icon::Information)
        != Prompt::Answer::Yes)
        return;
    // guard() is built after the answer and runs with the deletion, so a parent row changed while
    // the question was open is still noticed.
    KorvanApplication::runShowingFailure([this] { RecordActions::deleteCurrent(*m_rows, guard()); }, u"删除明细记录失败，没有删除任何内容。"_s);
}

void ListDetail::setManageMode(bool manage)
{
    // Detail pages have no bar.
    if (m_bar)
        m_bar->setVisible(manage);
}

QWidget *ListDetail::buildPages()
{
    auto *pages = new QTabWidget(&m_list);
    pages->setObjectName(u"PageControl2"_s);
    for (const DetailPage &page : std::as_const(m_module.detailPages)) {
        auto rows = std::make_unique<RecordSet>(m_list.context().dm.db());
        auto *grid = new DataGrid(pages);
        grid->setObjectName(page.title);
        grid->setRecordSet(rows.get());
        grid->setColumns(page.columns);
        grid->setRowNumbersVisible(false);
        grid->setReadOnly(true);
        pages->addTab(grid, page.title);
        // The position here must match detailPages, since followPages pairs the two by index. The
        // grid's pointer stays good when the vector grows, because only the unique_ptr moves, not
        // the record set.
        m_pageRows.push_back(std::move(rows));
    }
    RecordSet &rs = m_list.recordSet();
    connect(&rs, &RecordSet::reset, this, &ListDetail::followPages);
    connect(&rs, &RecordSet::currentChanged, this, &ListDetail::followPages);
    connect(&rs, &RecordSet::stateChanged, this, &ListDetail::followPages);
    return pages;
}

void ListDetail::followPages()
{
    const RecordSet &rs = m_list.recordSet();
    // Closed without a row or while one is inserted; an edited row keeps
    // them (its key does not change).
    const bool closed = !rs.isOpen() || rs.isEmpty() || rs.state() == RecordSet::State::Insert;
    if (!closed && rs.state() != RecordSet::State::Browse)
        return;
    for (size_t i = 0; i < m_pageRows.size(); ++i) {
        RecordSet &rows = *m_pageRows.at(i);
        // Closed before it is opened again, so a page whose query fails stays empty rather than
        // showing the former row's records.
        rows.close();
        if (closed)
            continue;
        const DetailPage &page = m_module.detailPages.at(qsizetype(i));
        // Each page reports its own failure, so one failing query does not keep the later pages
        // from loading.
        KorvanApplication::runShowingFailure([&] { rows.open(page.sql, {rs.value(page.keyColumn)}); }, u"读取明细记录失败，明细列表是空的。"_s);
    }
}

RecordSet *ListDetail::pageRows(int page) const
{
    // The sign is checked before the cast, as a negative page would turn into a huge index. With a
    // single detail the vector is empty and the answer is null for every page.
    return page >= 0 && size_t(page) < m_pageRows.size() ? m_pageRows.at(size_t(page)).get() : nullptr;
}
