/*
 * Creates the widgets of both builder pages and ties their signals to the slots of TfrmFindZh. The
 * constructor calls the two functions once each and puts the returned pages into the tab widget,
 * which becomes their owner. The member pointers set here are used without null checks by the
 * slots, so both pages must exist before the dialog is first shown. Apart from fixed choices such
 * as tables, operators and logic words, the pages start empty and are filled by clearAll() and
 * pageChanged().
 */
#include "findZhDlg.h"

#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

// The two pages of the combined query builder.

namespace {

// The columns of the condition list ListView3.
enum RowColumn { ColName, ColOperator, ColValue, ColJoin, ColSql, ColTable };

// A flat, read-only list with one heading, used for the column names of either page. Check boxes
// are not set up here, since fillColumns() gives them to the rows of page 1 only.
QTreeWidget *columnList(QWidget *parent, const char *name)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels({u"列名"_s});
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

} // namespace

QWidget *TfrmFindZh::buildColumnsPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabSheet1"_s);
    m_table1 = new QComboBox(page);
    m_table1->setObjectName(u"ComboBox1"_s);
    m_table1->addItems(combined::tables());
    // Connected after the items are added: the first item changes the index, and the handler would
    // then use m_columns1 before it is created.
    connect(m_table1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });

    m_columns1 = columnList(page, "ListView1");
    // A double-click adds every checked column, not the row that was clicked.
    connect(m_columns1, &QTreeWidget::itemDoubleClicked, this, [this] { addColumns(); });

    m_grid = new DataGrid(page);
    m_grid->setObjectName(u"DBGridEh1"_s);
    // The grid shows whatever rereadGrid() last opened in m_display. The field names below are the
    // ones removeColumn() reads from the current row, so the select behind it must deliver both.
    m_grid->setRecordSet(&m_display);
    m_grid->setColumns({GridColumn{.field = u"列名"_s, .title = u"列名"_s, .width = 150},
                        GridColumn{.field = u"表"_s, .title = u"表"_s, .width = 80}});
    m_grid->setReadOnly(true);
    m_grid->setFooterVisible(false);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this] { removeColumn(); });

    auto *middle = new QVBoxLayout;
    middle->addStretch();
    // Creates a button, connects it and places it in one go, so the order of the calls below is
    // the order on screen. The captures by reference are fine because it is used only within this
    // function.
    const auto add = [&](const char *name, const char *caption, void (TfrmFindZh::*slot)()) {
        QPushButton *b = dialogButton(page, name, QString::fromUtf8(caption));
        connect(b, &QPushButton::clicked, this, slot);
        middle->addWidget(b);
    };
    add("SpeedButton1", ">>", &TfrmFindZh::addColumns);
    add("SpeedButton3", "<", &TfrmFindZh::removeColumn);
    add("SpeedButton4", "<<", &TfrmFindZh::removeAllColumns);
    middle->addSpacing(16);
    add("SpeedButton6", "全选", &TfrmFindZh::checkAllColumns);
    add("SpeedButton7", "全否", &TfrmFindZh::uncheckAllColumns);
    add("SpeedButton8", "反选", &TfrmFindZh::invertColumnChecks);
    middle->addStretch();

    auto *left = new QVBoxLayout;
    auto *tableRow = new QHBoxLayout;
    tableRow->addWidget(new QLabel(u"表名："_s, page));
    tableRow->addWidget(m_table1, 1);
    left->addLayout(tableRow);
    left->addWidget(m_columns1, 1);

    auto *layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addLayout(middle);
    layout->addWidget(m_grid, 1);
    return page;
}

QWidget *TfrmFindZh::buildConditionsPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabSheet2"_s);
    m_table2 = new QComboBox(page);
    m_table2->setObjectName(u"ComboBox2"_s);
    // The box is emptied and set back to -1 in the course of normal work; only a real choice may
    // load columns.
    connect(m_table2, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            ComboBox2Change();
    });

    m_columns2 = columnList(page, "ListView2");
    // Reacts to the click and not to a change of the current row, so clicking the same column
    // again empties the value and offers its choices afresh.
    connect(m_columns2, &QTreeWidget::itemClicked, this, [this] { chooseConditionColumn(); });

    m_column = new QLabel(page);
    m_column->setObjectName(u"Label3"_s);
    m_column->setStyleSheet(u"color: blue; font-weight: bold;"_s);

    m_operator = new QComboBox(page);
    m_operator->setObjectName(u"ComboBox3"_s);
    m_operator->addItems(combined::operators());
    m_value = new QComboBox(page);
    m_value->setObjectName(u"ComboBox4"_s);
    m_value->setEditable(true);
    // Typed values are allowed beside the offered ones, but pressing Enter must not add them to
    // the list of choices.
    m_value->setInsertPolicy(QComboBox::NoInsert);
    m_logic = new QComboBox(page);
    m_logic->setObjectName(u"ComboBox5"_s);
    m_logic->addItems(combined::logicWords());

    QPushButton *plus = dialogButton(page, "SpeedButton2", u"＋"_s);
    QPushButton *minus = dialogButton(page, "SpeedButton5", u"－"_s);
    connect(plus, &QPushButton::clicked, this, &TfrmFindZh::addCondition);
    connect(minus, &QPushButton::clicked, this, &TfrmFindZh::deleteCondition);

    m_rows = new QTreeWidget(page);
    m_rows->setObjectName(u"ListView3"_s);
    m_rows->setToolTip(u"双击删除选中的行"_s);
    m_rows->setRootIsDecorated(false);
    m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Six headings in the order of RowColumn. The sql and table cells are filled like the others
    // and only hidden below.
    m_rows->setHeaderLabels({u"查询列名"_s, u"比较符号"_s, u"数值"_s,
                             u"并且或者"_s, u"sql"_s, u"表"_s});
    m_rows->setColumnWidth(ColName, 100);
    m_rows->setColumnWidth(ColOperator, 70);
    m_rows->setColumnWidth(ColValue, 150);
    m_rows->setColumnWidth(ColJoin, 70);
    m_rows->setColumnHidden(ColSql, true);
    m_rows->setColumnHidden(ColTable, true);
    connect(m_rows, &QTreeWidget::itemDoubleClicked, this, [this] { deleteCondition(); });

    auto *left = new QVBoxLayout;
    auto *tableRow = new QHBoxLayout;
    tableRow->addWidget(new QLabel(u"表名："_s, page));
    tableRow->addWidget(m_table2, 1);
    left->addLayout(tableRow);
    left->addWidget(m_columns2, 1);

    auto *inputs = new QGridLayout;
    // The chosen column's name spans all four grid columns; below it come the headings and then
    // the inputs, with ＋ and － in the fourth. Only the value column stretches.
    inputs->addWidget(m_column, 0, 0, 1, 4);
    inputs->addWidget(new QLabel(u"比较符号"_s, page), 1, 0);
    inputs->addWidget(new QLabel(u"数值"_s, page), 1, 1);
    inputs->addWidget(new QLabel(u"逻辑符号"_s, page), 1, 2);
    inputs->addWidget(m_operator, 2, 0);
    inputs->addWidget(m_value, 2, 1);
    inputs->addWidget(m_logic, 2, 2);
    auto *plusMinus = new QHBoxLayout;
    plusMinus->addWidget(plus);
    plusMinus->addWidget(minus);
    inputs->addLayout(plusMinus, 2, 3);
    inputs->setColumnStretch(1, 1);

    auto *right = new QVBoxLayout;
    right->addLayout(inputs);
    right->addWidget(m_rows, 1);

    auto *layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addLayout(right, 2);
    return page;
}

