#include "datagrid.h"

#include "../text/textutil.h"

#include "gridparts.h"
#include "prompt.h"

#include "platform/db/schema.h"
#include "platform/text/textutil.h"

#include <algorithm>

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Row keys and run owners the program keeps for itself; never shown.
bool isHiddenField(const QString &field)
{
    const QString f = schemaName(field);
    return f == QLatin1String("sid") || f == QLatin1String("id") || f == QLatin1String("opr");
}

bool isFindKey(const QKeyEvent *event)
{
    return event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_F);
}

const RecordSetModel *gridModel(const QModelIndex &index)
{
    return qobject_cast<const RecordSetModel *>(index.model());
}

bool isEnterKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// Edits the cells of the data columns as text, the same on both engines:
// a drop-down list (objectName "gridPickList") over a column with a pick
// list, editable unless the list is the only choice, a line editor elsewhere.
// What is typed goes to the record set as text, which refuses a number or
// a date it cannot read when the row is saved. It keeps track of the editor
// it has open, so the grid can hand the editor's text to the row whenever
// the row is wanted (commitEdit).
class PickListDelegate : public GridCellDelegate {
public:
    using GridCellDelegate::GridCellDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

    // The row of the open editor; -1 when none is open.
    int editedRow() const { return m_editor ? m_index.row() : -1; }
    // Puts the open editor's text into its cell and closes it; false when
    // no editor is open.
    bool commitOpenEditor();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_index;
};

QWidget *PickListDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const RecordSetModel *model = gridModel(index);
    QWidget *editor = nullptr;
    const QStringList choices = model ? model->pickListOf(index.column()) : QStringList();
    if (!model) {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    } else if (choices.isEmpty()) {
        auto *line = new QLineEdit(parent);
        line->setFrame(false);
        editor = line;
    } else {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(u"gridPickList"_s);
        combo->addItems(choices);
        combo->setEditable(!model->isClosedPickList(index.column()));
        combo->setMaxVisibleItems(12);
        editor = combo;
    }
    m_editor = editor;
    m_index = index;
    return editor;
}

void PickListDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (editor == m_editor) {
        m_editor = nullptr;
        m_index = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool PickListDelegate::commitOpenEditor()
{
    QWidget *editor = m_editor;
    if (!editor)
        return false;
    // The view takes the text and then lets the editor go (destroyEditor).
    Q_EMIT commitData(editor);
    Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

bool PickListDelegate::eventFilter(QObject *object, QEvent *event)
{
    // Enter puts the text into the row at once, before the key goes on to
    // what the window does with Enter (the next cell, a new row), so that
    // sees the row as typed.
    if (object == m_editor && isEnterKey(event)) {
        commitOpenEditor();
        return false;
    }
    return GridCellDelegate::eventFilter(object, event);
}

void PickListDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // The same text again leaves the cursor where the operator put it.
        if (line->text() != text)
            line->setText(text);
        return;
    }
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const int at = combo->findText(text);
    if (at >= 0)
        combo->setCurrentIndex(at);
    else if (combo->isEditable())
        combo->setEditText(text);
}

void PickListDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QString text;
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        text = line->text();
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        text = combo->currentText();
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // An unchanged cell stays as it was: leaving an editor puts no row into Edit.
    if (text != index.data(Qt::EditRole).toString())
        model->setData(index, text, Qt::EditRole);
}

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent)
    , m_model(new RecordSetModel(this))
{
    m_view = new GridTableView([this](int section) { return static_cast<int>(sortMarker(section)); }, this);
    m_view->setObjectName(u"gridView"_s);
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->setWordWrap(false);
    // One editing delegate per view: a view takes back only its own editors.
    m_cellEditors = {new PickListDelegate(this), new PickListDelegate(this)};
    m_view->setItemDelegate(m_cellEditors.first);
    m_view->frozenView()->setItemDelegate(m_cellEditors.second);
    auto *rowNumbers = new RowNumberDelegate(this);
    m_view->setItemDelegateForColumn(0, rowNumbers);
    m_view->frozenView()->setItemDelegateForColumn(0, rowNumbers);
    m_view->syncFrozen();

    m_footer = new FooterBar(m_view, [this](int c) { return footerText(c); }, this);
    m_footer->setObjectName(u"gridFooter"_s);
    // A short grid gives up rows, never its footer.
    m_footer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);

    followHeader(m_view->horizontalHeader());
    followHeader(m_view->frozenView()->horizontalHeader());
    connect(m_view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { Q_EMIT rowDoubleClicked(index.row() + 1); });
    connect(m_view->frozenView(), &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { Q_EMIT rowDoubleClicked(index.row() + 1); });
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &DataGrid::trackSelection);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (m_syncing || !recordSet() || !current.isValid())
            return;
        m_syncing = true;
        try {
            recordSet()->setRecNo(current.row() + 1);
        } catch (const DbError &e) {
            showRowNotSaved(e);
        }
        m_syncing = false;
    });
    connect(m_model, &RecordSetModel::editRefused, this, &DataGrid::showRefusal);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnLayout();
        reselectMarks();
        syncCurrentFromRecordSet();
        m_footer->update();
        layOutNow();
    });
    // New sums or texts may need wider columns.
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(m_model, changed, this, [this] {
            fitWidths();
            m_footer->update();
        });
    }
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &, const QModelIndex &bottomRight) {
        // The row numbers alone (they hide while a row is typed): no width
        // or sum follows them.
        if (bottomRight.column() < 1)
            return;
        fitWidths();
        m_footer->update();
    });
    // The room column 1 may take follows the view's width; the figures are
    // measured once it shows.
    m_view->viewport()->installEventFilter(this);
    applyColumnLayout();
}

DataGrid::~DataGrid() = default;

QTableView *DataGrid::view() const
{
    return m_view;
}

void DataGrid::setRecordSet(RecordSet *rs)
{
    for (const auto &c : std::as_const(m_rsConnections))
        disconnect(c);
    m_rsConnections.clear();
    m_marks.clear();
    m_markers.clear();
    m_model->setRecordSet(rs);
    if (rs) {
        m_rsConnections << connect(rs, &RecordSet::currentChanged, this, [this](int) { syncCurrentFromRecordSet(); });
        m_rsConnections << connect(rs, &RecordSet::rowAboutToBeRemoved, this, [this](int row) {
            m_marks.removeAll(recordSet()->bookmarkAt(row));
        });
        m_rsConnections << connect(rs, &RecordSet::updateRequested, this, &DataGrid::commitEdit);
    }
    if (m_model->columns().isEmpty())
        setColumnsFromFields();
    syncCurrentFromRecordSet();
}

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    m_given.clear();
    for (const GridColumn &c : columns)
        m_given.append(c.width);
    m_dragged.clear();
    {
        const QScopedValueRollback applying(m_applyingLayout, true);
        m_model->setColumns(columns);
    }
    applyColumnLayout();
}

void DataGrid::setColumnsFromFields()
{
    QList<GridColumn> columns;
    if (recordSet()) {
        for (const QString &f : recordSet()->fieldNames()) {
            if (isHiddenField(f))
                continue;
            GridColumn c;
            c.field = f;
            c.title = f;
            columns.append(c);
        }
    }
    setColumns(columns);
}

int DataGrid::columnOf(const QString &field) const
{
    const auto &cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i) {
        if (cols.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return -1;
}

void DataGrid::applyColumnLayout()
{
    const QScopedValueRollback applying(m_applyingLayout, true);
    m_view->setColumnWidth(0, 40);
    m_view->setColumnHidden(0, !m_rowNumbers);
    const auto &cols = m_model->columns();
    // A column opens no narrower than its own title line (the last band of
    // a banded "奖励|加班|金额"; the bands above span several columns), so
    // that no title is cut (转正后基本工资 in 80 pixels); the width given
    // stays the column's own.
    const QHeaderView *header = m_view->horizontalHeader();
    const int titleMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
    for (int i = 0; i < cols.size(); ++i) {
        int title = 0;
        for (const QString &line : cols.at(i).title.section(QLatin1Char('|'), -1).split(QLatin1Char('\n')))
            title = std::max(title, header->fontMetrics().horizontalAdvance(line) + titleMargin);
        m_view->setColumnWidth(i + 1, std::max(cols.at(i).width, title));
        m_view->setColumnHidden(i + 1, !cols.at(i).visible);
    }
    m_view->setFrozenCount(m_frozen > 0 ? m_frozen + 1 : 0);
    fitWidths();
}

// The main view's header and the frozen columns' header both sort on a
// title click, move a column when its title is dragged, and resize it when
// a title's edge is dragged; the width lands in the column list.
void DataGrid::followHeader(QHeaderView *header)
{
    header->setSectionsMovable(true);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        if (m_titleSort)
            clickTitle(column);
    });
    connect(header, &QHeaderView::sectionMoved, this,
            [this, header](int, int oldVisual, int newVisual) { columnDragged(header, oldVisual, newVisual); });
    // The frozen header's sizes reach the main header (GridTableView), so
    // the widths are taken from the main header alone.
    if (header != m_view->horizontalHeader())
        return;
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (m_applyingLayout || column <= 0 || column > m_model->columns().size() || size <= 0
            || m_view->isColumnHidden(column))
            return;
        m_model->column(column).width = size;
        if (m_fitting)
            return;
        // The operator's drag: the width stays, but never below what the
        // footer text needs.
        m_dragged.insert(column);
        if (m_footer->isVisibleTo(this) && m_footer->neededWidth(column) > size)
            fitWidth(column, m_footer->neededWidth(column));
    });
}

void DataGrid::columnDragged(QHeaderView *header, int oldVisual, int newVisual)
{
    // The header keeps showing the model's order; the model's columns move.
    {
        const QSignalBlocker quiet(header);
        header->moveSection(newVisual, oldVisual);
    }
    // The row-number column stays first.
    if (oldVisual > 0)
        moveColumn(oldVisual, std::max(1, newVisual));
}

void DataGrid::moveColumn(int from, int to)
{
    QList<GridColumn> cols = m_model->columns();
    if (from < 1 || to < 1 || from > cols.size() || to > cols.size() || from == to)
        return;
    cols.move(from - 1, to - 1);
    // Sort markers travel with their columns.
    QHash<int, SortMarker> markers;
    for (auto it = m_markers.cbegin(); it != m_markers.cend(); ++it) {
        int c = it.key();
        if (c == from)
            c = to;
        else if (from < to && c > from && c <= to)
            --c;
        else if (from > to && c >= to && c < from)
            ++c;
        markers.insert(c, it.value());
    }
    m_markers = markers;
    const int sideways = m_view->horizontalScrollBar()->value();
    setColumns(cols);
    m_view->horizontalScrollBar()->setValue(sideways);
}

void DataGrid::setColumnTitle(int column, const QString &title)
{
    if (m_model->column(column).title == title)
        return;
    m_model->column(column).title = title;
    Q_EMIT m_model->headerDataChanged(Qt::Horizontal, column, column);
    layOutNow();
}

void DataGrid::layOutNow()
{
    // A reset or a new title leaves each view and header to lay itself out
    // on its next timer, which comes after the next paint: the paint lays
    // them out and paints every row a second time.
    for (QTableView *view : {static_cast<QTableView *>(m_view), m_view->frozenView()}) {
        view->doItemsLayout();
        view->horizontalHeader()->doItemsLayout();
        view->verticalHeader()->doItemsLayout();
    }
}

QString DataGrid::columnTitle(int column) const
{
    return m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void DataGrid::setColumnWidth(int column, int width)
{
    if (column > 0)
        m_model->column(column).width = width;
    if (column > 0 && column <= m_given.size()) {
        m_given[column - 1] = width;
        m_dragged.remove(column);
    }
    {
        const QScopedValueRollback applying(m_applyingLayout, true);
        m_view->setColumnWidth(column, width);
    }
    fitWidths();
}

void DataGrid::fitWidth(int column, int width)
{
    const QScopedValueRollback fitting(m_fitting, true);
    m_model->column(column).width = width;
    m_view->setColumnWidth(column, width);
}

int DataGrid::contentWidth(int column) const
{
    int widest = m_view->contentWidth(column);
    if (m_footer->isVisibleTo(this))
        widest = std::max(widest, m_footer->naturalWidth(column));
    return widest;
}

void DataGrid::fitWidths()
{
    if (m_fitting || !m_footer)
        return;
    const int columns = m_model->columnCount();
    const bool footer = m_footer->isVisibleTo(this);
    if (footer) {
        for (int c = 1; c < columns; ++c) {
            if (m_view->isColumnHidden(c))
                continue;
            if (const int needed = m_footer->neededWidth(c); needed > m_view->columnWidth(c))
                fitWidth(c, needed);
        }
    }
    if (!m_fitFirst && !m_fitFigures)
        return;
    const auto fits = [&](int c) { return !m_view->isColumnHidden(c) && !m_dragged.contains(c); };
    const auto leastOf = [&](int c) {
        return std::max(m_given.value(c - 1, m_view->columnWidth(c)), footer ? m_footer->neededWidth(c) : 0);
    };
    const int viewWidth = m_view->viewport()->width();
    // The figures first, each as wide as its longest (a figure is a few
    // digits wide, and one cut short is the worse loss: where the columns
    // are wider than the view, the text columns after them scroll into
    // view); no wider than the view.
    // Measured once the grid shows: a hidden view measures every row, a
    // shown one those in view and about them.
    if (m_fitFigures && m_view->isVisible()) {
        for (int c = m_fitFirst ? 2 : 1; c < columns; ++c) {
            if (!fits(c) || !m_model->isNumeric(c))
                continue;
            const int least = leastOf(c);
            const int width = std::max(least, std::min(contentWidth(c), viewWidth));
            if (width != m_view->columnWidth(c))
                fitWidth(c, width);
        }
    }
    // Column 1 with the room the other shown columns leave.
    if (!m_fitFirst || columns < 2 || !fits(1))
        return;
    int others = 0;
    for (int c = 0; c < columns; ++c) {
        if (c != 1 && !m_view->isColumnHidden(c))
            others += m_view->columnWidth(c);
    }
    const int least = leastOf(1);
    const int width = std::max(least, std::min(contentWidth(1), viewWidth - others));
    if (width != m_view->columnWidth(1))
        fitWidth(1, width);
}

void DataGrid::setFirstColumnFitsContent(bool on)
{
    m_fitFirst = on;
    if (on)
        fitWidths();
}

int DataGrid::widthForContent() const
{
    int width = 2 * m_view->frameWidth() + m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (m_view->verticalHeader()->isVisible())
        width += m_view->verticalHeader()->width();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (!m_view->isColumnHidden(c))
            width += c == 0 ? m_view->columnWidth(c) : std::max(m_view->columnWidth(c), contentWidth(c));
    }
    return width;
}

void DataGrid::setFiguresFitContent(bool on)
{
    m_fitFigures = on;
    if (on)
        fitWidths();
}

void DataGrid::setAmountFormat(const QString &format)
{
    m_model->setAmountFormat(format);
    m_footer->update();
}

QString DataGrid::columnFormat(int column) const
{
    return m_model->formatOf(column);
}

int DataGrid::columnWidth(int column) const
{
    return m_view->columnWidth(column);
}

void DataGrid::setColumnVisible(int column, bool visible)
{
    m_model->column(column).visible = visible;
    {
        // A column shown again takes back its own width: no drag of the operator's.
        const QScopedValueRollback applying(m_applyingLayout, true);
        m_view->setColumnHidden(column, !visible);
    }
    m_view->syncFrozen();
    fitWidths();
}

bool DataGrid::isColumnVisible(int column) const
{
    return !m_view->isColumnHidden(column);
}

void DataGrid::setColumnFooter(int column, GridColumn::Footer footer, const QString &text)
{
    m_model->column(column).footer = footer;
    m_model->column(column).footerText = text;
    m_footer->update();
}

void DataGrid::autoFitColumns()
{
    for (int c = 1; c < m_model->columnCount(); ++c) {
        if (m_view->isColumnHidden(c))
            continue;
        int w = 0;
        {
            const QScopedValueRollback applying(m_applyingLayout, true);
            m_view->resizeColumnToContents(c);
            w = std::clamp(m_view->columnWidth(c), 40, 300);
        }
        setColumnWidth(c, w);
    }
    m_view->syncFrozen();
}

bool DataGrid::commitEdit()
{
    RecordSet *rs = recordSet();
    bool committed = false;
    for (PickListDelegate *d : {m_cellEditors.first, m_cellEditors.second}) {
        // Only an editor on the current row: handing over the text of
        // another row would move the record set there first.
        const int row = d->editedRow();
        if (row >= 0 && (!rs || row == rs->recNo() - 1))
            committed = d->commitOpenEditor() || committed;
    }
    return committed;
}

bool DataGrid::moveToNextColumn()
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return false;
    for (int c = current.column() + 1; c < m_model->columnCount(); ++c) {
        if (!m_view->isColumnHidden(c)) {
            m_view->setCurrentIndex(current.sibling(current.row(), c));
            return true;
        }
    }
    return false;
}

void DataGrid::setRowNumbersVisible(bool visible)
{
    m_rowNumbers = visible;
    // Without row numbers the first data column takes their colour.
    m_model->setFirstColColorColumn(visible ? 0 : 1);
    applyColumnLayout();
    m_view->syncFrozen();
}

void DataGrid::setFrozenColumns(int count)
{
    m_frozen = count;
    m_view->setFrozenCount(count > 0 ? count + 1 : 0);
}

void DataGrid::setReadOnly(bool readOnly)
{
    m_model->setReadOnly(readOnly);
    m_view->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                           | QAbstractItemView::AnyKeyPressed);
    m_view->syncFrozen();
}

void DataGrid::addColorRule(const RowColorRule &rule)
{
    m_model->addColorRule(rule);
    m_view->viewport()->update();
}

void DataGrid::setFooterVisible(bool visible)
{
    if (visible == !m_footer->isHidden())
        return;
    m_footer->setVisible(visible);
    fitWidths();
}

void DataGrid::setFooterColor(const QColor &colour)
{
    m_footer->setBackground(colour);
}

void DataGrid::clickTitle(int column)
{
    RecordSet *rs = recordSet();
    const int f = m_model->fieldIndexOf(column);
    if (!rs || f < 0)
        return;
    const bool descending = sortMarker(column) == SortMarker::Ascending;
    try {
        rs->sort({{rs->fieldNames().at(f), descending}});
    } catch (const DbError &) {
        return; // a column that cannot be sorted stays as it is
    }
    m_markers.insert(column, descending ? SortMarker::Descending : SortMarker::Ascending);
    m_view->horizontalHeader()->viewport()->update();
    m_view->frozenView()->horizontalHeader()->viewport()->update();
}

void DataGrid::syncCurrentFromRecordSet()
{
    RecordSet *rs = recordSet();
    if (!rs || m_syncing)
        return;
    m_syncing = true;
    const int row = rs->recNo() - 1;
    if (row >= 0 && row < m_model->rowCount()) {
        const int was = m_view->currentIndex().row();
        const QModelIndex index = m_model->index(row, std::max(1, m_view->currentIndex().column()));
        // One marked row that is the current one is the row's highlight: it
        // moves with the current row, as the arrow keys move it. Rows marked
        // on purpose (several, or one away from the current row) stay marked.
        const bool highlightFollows =
            was >= 0 && was != row && m_marks.size() == 1 && rs->rowOf(m_marks.first()) == was;
        // Follow the row up or down; the sideways position is the user's.
        const int h = m_view->horizontalScrollBar()->value();
        if (highlightFollows) {
            m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_marks = {rs->bookmarkAt(row)};
        } else {
            m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        }
        m_view->scrollTo(index);
        m_view->horizontalScrollBar()->setValue(h);
    }
    m_syncing = false;
}

void DataGrid::trackSelection(const QItemSelection &selected, const QItemSelection &deselected)
{
    RecordSet *rs = recordSet();
    if (!rs || m_syncing)
        return;
    for (const QItemSelectionRange &range : deselected) {
        for (int r = range.top(); r <= range.bottom(); ++r) {
            if (!m_view->selectionModel()->isRowSelected(r, {}))
                m_marks.removeAll(rs->bookmarkAt(r));
        }
    }
    for (const QItemSelectionRange &range : selected) {
        for (int r = range.top(); r <= range.bottom(); ++r) {
            const RecordSet::Bookmark b = rs->bookmarkAt(r);
            if (b != 0 && !m_marks.contains(b))
                m_marks.append(b);
        }
    }
}

void DataGrid::reselectMarks()
{
    RecordSet *rs = recordSet();
    if (!rs)
        return;
    m_syncing = true;
    QItemSelection selection;
    QList<RecordSet::Bookmark> kept;
    for (RecordSet::Bookmark b : std::as_const(m_marks)) {
        const int row = rs->rowOf(b);
        if (row < 0)
            continue;
        kept.append(b);
        selection.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
    }
    m_marks = kept;
    m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
}

void DataGrid::markRow(int row, bool marked)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QItemSelection selection(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
    m_view->selectionModel()->select(selection, marked ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void DataGrid::setMarkedBookmarks(const QList<RecordSet::Bookmark> &marks)
{
    m_marks = marks;
    reselectMarks();
}

void DataGrid::clearMarks()
{
    m_view->selectionModel()->clearSelection();
    m_marks.clear();
}

QString DataGrid::footerText(int column) const
{
    if (column <= 0 || column > m_model->columns().size() || !recordSet())
        return {};
    const GridColumn &c = m_model->columns().at(column - 1);
    switch (c.footer) {
    case GridColumn::Footer::None:
        return {};
    case GridColumn::Footer::Text:
        return c.footerText;
    case GridColumn::Footer::Count:
        return QString::number(recordSet()->recordCount());
    case GridColumn::Footer::Sum:
        return m_model->sumText(column);
    }
    return {};
}

QString DataGrid::cellText(int row, int column) const
{
    return m_model->displayText(row, column);
}

QColor DataGrid::cellBackground(int row, int column) const
{
    return m_model->background(row, column);
}

GridSnapshot DataGrid::snapshot(const QString &title) const
{
    GridSnapshot s;
    s.title = title;
    RecordSet *rs = recordSet();
    QList<int> fields;
    const auto &cols = m_model->columns();
    const bool withFooter = !m_footer->isHidden() && std::any_of(cols.begin(), cols.end(), [](const GridColumn &c) {
        return c.footer != GridColumn::Footer::None;
    });
    // A computed sum leaves the grid as the grid shows it: a number with its
    // source column's decimals, not a double's binary noise.
    QList<int> computedScales;
    for (int i = 0; i < cols.size(); ++i) {
        const int f = m_model->fieldIndexOf(i + 1);
        if (m_view->isColumnHidden(i + 1) || f < 0)
            continue;
        GridSnapshot::Column c;
        c.title = cols.at(i).title;
        c.format = m_model->formatOf(i + 1);
        const int computed = rs && !rs->isNumericField(cols.at(i).field) ? computedDecimals(*rs, cols.at(i).field) : -1;
        computedScales.append(computed);
        c.numeric = rs && (rs->isNumericField(cols.at(i).field) || computed >= 0);
        c.width = m_view->columnWidth(i + 1);
        if (cols.at(i).alignment)
            c.alignment = cols.at(i).alignment | Qt::AlignVCenter;
        else
            c.alignment = c.numeric ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
        s.columns.append(c);
        fields.append(f);
        if (i < m_frozen)
            ++s.keyColumns;
        if (withFooter)
            s.footer.append(footerText(i + 1));
    }
    if (rs) {
        s.rows.reserve(rs->recordCount());
        for (int r = 0; r < rs->recordCount(); ++r) {
            QVariantList row;
            row.reserve(fields.size());
            for (qsizetype i = 0; i < fields.size(); ++i) {
                QVariant v = rs->valueAt(r, fields.at(i));
                bool number = false;
                const double d = v.toDouble(&number);
                if (computedScales.at(i) >= 0 && !v.isNull() && number)
                    v = roundedToScale(d, computedScales.at(i));
                row.append(v);
            }
            s.rows.append(row);
        }
    }
    return s;
}

void DataGrid::showRefusal(const QString &message)
{
    prompt().message(message, u"提示"_s, Prompt::Icon::Exclamation);
}

void DataGrid::showRowNotSaved(const DbError &failure)
{
    showRefusal(toldMessage(failure, RecordSetModel::kRowNotSaved));
    if (outcomeUnknown(failure) && recordSet()) {
        recordSet()->cancel();
        syncCurrentFromRecordSet();
    }
}

void DataGrid::setFindEnabled(bool on)
{
    m_findEnabled = on;
    if (!on && m_findDialog)
        m_findDialog->hide();
}

int DataGrid::matchingRow(const QString &text) const
{
    RecordSet *rs = recordSet();
    if (text.isEmpty() || !rs)
        return -1;
    QList<int> columns;
    for (int c = 1; c <= m_model->columns().size(); ++c) {
        if (m_model->fieldIndexOf(c) >= 0 && !m_view->isColumnHidden(c))
            columns.append(c);
    }
    const int count = rs->recordCount();
    const int current = rs->recNo() - 1; // -1 when there is no current row
    for (int step = 1; step <= count; ++step) {
        const int row = (current + step) % count;
        const bool holds = std::any_of(columns.cbegin(), columns.cend(), [&](int c) {
            return cellText(row, c).contains(text, Qt::CaseInsensitive);
        });
        if (holds)
            return row;
    }
    return -1;
}

int DataGrid::findNext(const QString &text)
{
    if (text.isEmpty())
        return -1;
    m_lastFind = text;
    const int row = matchingRow(text);
    if (row < 0)
        return -1;
    try {
        // Leaving a row that is being typed saves it first, which may be refused.
        recordSet()->setRecNo(row + 1);
    } catch (const DbError &e) {
        showRowNotSaved(e);
        return -1;
    }
    syncCurrentFromRecordSet();
    return row;
}

QDialog *DataGrid::findDialog()
{
    if (m_findDialog)
        return m_findDialog;
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"GridFindDialog"_s);
    dialog->setWindowTitle(u"查找"_s);
    dialog->setModal(false);

    auto *label = new QLabel(u"查找内容："_s, dialog);
    m_findText = new QLineEdit(dialog);
    m_findText->setObjectName(u"findText"_s);
    m_findText->setMinimumWidth(180);
    label->setBuddy(m_findText);
    auto *findButton = new QPushButton(u"查找下一个"_s, dialog);
    findButton->setObjectName(u"findNextButton"_s);
    findButton->setDefault(true);
    auto *closeButton = new QPushButton(u"关闭"_s, dialog);
    closeButton->setObjectName(u"closeFindButton"_s);
    closeButton->setAutoDefault(false);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(findButton);
    buttons->addWidget(closeButton);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(dialog);
    layout->addWidget(label, 0, Qt::AlignTop);
    layout->addWidget(m_findText, 1, Qt::AlignTop);
    layout->addLayout(buttons);

    connect(findButton, &QPushButton::clicked, this, &DataGrid::findFromDialog);
    connect(closeButton, &QPushButton::clicked, dialog, &QDialog::close);
    m_findDialog = dialog;
    return dialog;
}

void DataGrid::showFindDialog()
{
    QDialog *dialog = findDialog();
    m_findText->setText(m_lastFind);
    m_findText->selectAll();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    m_findText->setFocus();
}

void DataGrid::findFromDialog()
{
    const QString text = m_findText->text();
    if (text.isEmpty())
        return;
    if (matchingRow(text) >= 0) {
        findNext(text);
        return;
    }
    m_lastFind = text;
    prompt().message(u"没有找到“%1”！"_s.arg(text), u"查找"_s, Prompt::Icon::Information);
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fitWidths();
    return QWidget::eventFilter(watched, event);
}

bool DataGrid::event(QEvent *event)
{
    // Claim Ctrl+F ahead of any window shortcut bound to it while find is on,
    // so it arrives here as a key press from the view that has the focus.
    if (event->type() == QEvent::ShortcutOverride && m_findEnabled && isFindKey(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    if (m_findEnabled && isFindKey(event)) {
        showFindDialog();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
