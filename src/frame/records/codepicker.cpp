/*
 * Lists one code table in a grid and lets the operator narrow it and pick a row. The spec supplies
 * table, columns and labels, and the statements are built from it. One record set serves both the
 * full list and the filters, each reopening it with another statement, so the grid shows whichever
 * ran last. The picked row is simply that record set's current row, which a caller reads after the
 * dialog closes with isOk set.
 */
#include "codepicker.h"

#include "platform/db/schema.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/windowflags.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace CodePicking {

QString allRowsSql(const CodePickerSpec &spec)
{
    return u"select * from [%1] order by [%2]"_s.arg(spec.table, spec.codeColumn);
}

// Table and column names go into the statement as text, since only values can be bound; they must
// come from the spec, and what the operator types goes through the parameter.
QString filterSql(const CodePickerSpec &spec, const QString &column)
{
    return u"select * from [%1] where [%2] like ? order by [%3]"_s.arg(spec.table, column, spec.keyColumn);
}

// " ab " becomes "%ab%". An emptied box gives "%%", which matches every row whose column is not
// null, in key order and not in the code order of the first listing.
QString filterPattern(const QString &text)
{
    // The text is a bound value: quotes in it are plain characters.
    return QLatin1Char('%') + text.trimmed() + QLatin1Char('%');
}

} // namespace CodePicking

// The context is kept by reference and must outlive the picker. The signals are connected after
// the boxes and the grid exist, as the slots use them.
CodePicker::CodePicker(ShellContext &ctx, CodePickerSpec spec, QWidget *parent)
    : PickerCall(parent)
    , m_ctx(ctx)
    , m_spec(std::move(spec))
    , m_rs(ctx.dm.db())
{
    setObjectName(m_spec.name);
    setWindowTitle(m_spec.caption);
    // No close icon: the dialog is left through 选中 or 取消 only.
    setWithoutCloseButton(this);
    closeOnlyByButtons();
    clearOnShow(true);
    resize(m_spec.size);
    m_rs.setObjectName(u"ADOQuery1"_s);
    m_rs.setTable(m_spec.table);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *strip = new QWidget(this);
    strip->setObjectName(u"Panel1"_s);
    auto *row = new QHBoxLayout(strip);
    auto *filters = new QVBoxLayout;
    auto addFilter = [&](const char *labelName, const QString &caption, const char *editName) {
        auto *line = new QHBoxLayout;
        auto *label = new QLabel(caption, strip);
        label->setObjectName(QString::fromLatin1(labelName));
        auto *edit = new QLineEdit(strip);
        edit->setObjectName(QString::fromLatin1(editName));
        line->addWidget(label);
        line->addWidget(edit, 1);
        filters->addLayout(line);
        return edit;
    };
    m_code = addFilter("Label1", m_spec.codeLabel, "Edit1");
    m_name = addFilter("Label2", m_spec.nameLabel, "Edit2");
    row->addLayout(filters, 1);
    QToolButton *pick = addBarButton(strip, u"SpeedButton4"_s, u"选中"_s);
    QToolButton *cancel = addBarButton(strip, u"SpeedButton9"_s, u"取消"_s);
    column->addWidget(strip);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setRecordSet(&m_rs);
    m_grid->setColumns(m_spec.columns);
    m_grid->setReadOnly(true);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->model()->setOddRowColor(winColor(ctx.dm.oddRowColor));
    m_grid->model()->setFirstColColor(winColor(ctx.dm.firstColColor));
    column->addWidget(m_grid, 1);

    connect(pick, &QToolButton::clicked, this, &CodePicker::choose);
    connect(cancel, &QToolButton::clicked, this, &CodePicker::cancelPick);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int) { choose(); });
    connect(m_code, &QLineEdit::textChanged, this, &CodePicker::filterByCode);
    connect(m_name, &QLineEdit::textChanged, this, &CodePicker::filterByName);
    // Not resizable: the window manager draws no resize handle under it.
    fixDialogSize(this);
}

CodePicker::~CodePicker() = default;

void CodePicker::showEvent(QShowEvent *event)
{
    PickerCall::showEvent(event);
    listAll();
}

void CodePicker::listAll()
{
    try {
        m_rs.open(CodePicking::allRowsSql(m_spec));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【%1】失败，列表是空的。"_s.arg(m_spec.table));
    }
}

void CodePicker::filterBy(const QString &column, const QString &text)
{
    try {
        // Inside the try, so that a DbError raised here is reported like a failed read and the
        // statement is not run.
        checkSearchText(u"filter the codes"_s, column, text, m_spec.table, column);
        m_rs.open(CodePicking::filterSql(m_spec, column), {CodePicking::filterPattern(text)});
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"查找【%1】失败，列表是空的。"_s.arg(m_spec.table));
    }
}

void CodePicker::filterByCode(const QString &text)
{
    filterBy(m_spec.codeColumn, text);
}

void CodePicker::filterByName(const QString &text)
{
    filterBy(m_spec.nameColumn, text);
}

// After a failed read or a filter without matches there is no current row to hand over, so the
// dialog stays open.
void CodePicker::choose()
{
    if (!m_rs.isOpen() || m_rs.isEmpty())
        return;
    acceptWithResult();
}

// isOk is cleared before closing, so the caller cannot read a value left from an earlier pick. The
// qualified call runs QDialog's own reject and no override of it.
void CodePicker::cancelPick()
{
    isOk = false;
    QDialog::reject();
}
