/*
 * Holds two dialogs: a picker over the saved conditions, and the archive query window that builds,
 * saves and reopens them. In the query window the memo holds the condition that counts: changes to
 * the rows write into it, the operator may edit it, and accepting or saving reads it back. The
 * text must pass the expression grammar before it is used, stored or reopened. The picker hands
 * its choice over through isOk and conditionText, read after exec returns.
 */
#include "findDlg.h"

#include "savedconditions.h"

#include "frame/dm.h"

#include "platform/db/schema.h"
#include "platform/text/storabletext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/prompt.h"
#include "platform/ui/korvanapplication.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
const QString kFindCaption = u"提示"_s;

void showDbError(const DbError &e, const QString &sentence)
{
    KorvanApplication::showFailure(e, sentence);
}
} // namespace

// ---- TfrmZhtj ----

TfrmZhtj::TfrmZhtj(TDataModule1 &dm, QWidget *parent)
    : PickerCall(parent)
    , m_dm(dm)
    , m_list(dm.db())
    , m_grid(new DataGrid(this))
{
    setWindowTitle(u"综合查询条件"_s);
    clearOnShow(true);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->setRecordSet(&m_list);
    m_grid->setReadOnly(true);
    m_grid->setFooterVisible(false);

    auto *open = new QPushButton(u"打开"_s, this);
    open->setObjectName(u"SpeedButton7"_s);
    auto *remove = new QPushButton(u"删除"_s, this);
    remove->setObjectName(u"SpeedButton5"_s);
    auto *cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"SpeedButton4"_s);
    // Keeps Enter in the dialog from pressing whichever of these buttons is the automatic default.
    for (QPushButton *b : {open, remove, cancel})
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(open);
    buttons->addWidget(remove);
    buttons->addWidget(cancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(m_grid, 1);
    main->addLayout(buttons);
    resize(360, 320);

    connect(open, &QPushButton::clicked, this, &TfrmZhtj::openCondition);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &TfrmZhtj::openCondition);
    connect(remove, &QPushButton::clicked, this, &TfrmZhtj::deleteCondition);
    connect(cancel, &QPushButton::clicked, this, &TfrmZhtj::cancel);
}

void TfrmZhtj::showEvent(QShowEvent *event)
{
    PickerCall::showEvent(event);
    // Cleared on each show, so an earlier choice cannot be mistaken for a new one. The list is
    // reloaded as well, which brings in conditions saved since the last time.
    isOk = false;
    try {
        m_list.open(SavedConditions::listSql());
    } catch (const DbError &e) {
        showDbError(e, u"读取【保存的查询条件】失败，列表是空的。"_s);
    }
    // The columns are set after a failed read too, so the empty grid still has its heading.
    GridColumn name;
    name.field = u"条件名称"_s;
    name.title = u"条件名称"_s;
    name.width = 300;
    m_grid->setColumns({name});
}

QString TfrmZhtj::conditionName() const
{
    return m_list.isEmpty() ? QString() : m_list.value(u"条件名称"_s).toString();
}

QString TfrmZhtj::conditionText() const
{
    return m_list.isEmpty() ? QString() : m_list.value(u"条件内容"_s).toString();
}

void TfrmZhtj::openCondition()
{
    // With no record there is nothing to hand over, so the window stays open and conditionText is
    // not asked for.
    if (!m_list.isOpen() || m_list.isEmpty())
        return;
    acceptWithResult();
}

void TfrmZhtj::deleteCondition()
{
    if (!m_list.isOpen() || m_list.isEmpty())
        return;
    if (prompt().ask(u"是否确定删除当前查询条件？"_s, kFindCaption, Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return;
    try {
        // Deletes by the sid of the grid's current record, then rereads the list so the deleted
        // name disappears.
        SavedConditions(m_dm.db()).remove(m_list.value(u"sid"_s).toLongLong());
        m_list.refresh();
    } catch (const DbError &e) {
        showDbError(e, u"删除查询条件失败，没有删除任何内容。"_s);
    }
}

void TfrmZhtj::cancel()
{
    reject();
}

void TfrmZhtj::reject()
{
    // The cancel button and the Esc key both end here, so the caller sees isOk false either way.
    isOk = false;
    PickerCall::reject();
}

// ---- Tfrmfind ----

Tfrmfind::Tfrmfind(TDataModule1 &dm, TfrmZhtj &savedList, QWidget *parent)
    : QueryBuilderWindow(dm, BuilderKind::Archive, {"Button1", "Button2", "Button5", "Button3", "Button4"},
                         u"查询【F3】"_s, parent)
    , m_savedList(savedList)
    , m_memo(new QPlainTextEdit(this))
{
    m_memo->setObjectName(u"Memo1"_s);
    m_memo->setMaximumHeight(80);
    m_extra->addWidget(m_memo);

    auto *save = new QPushButton(u"保存条件"_s, this);
    save->setObjectName(u"BitBtn4"_s);
    auto *open = new QPushButton(u"打开条件"_s, this);
    open->setObjectName(u"BitBtn5"_s);
    for (QPushButton *b : {save, open}) {
        b->setAutoDefault(false);
        // Each button is inserted at position 1 and pushes the earlier one right, so 打开条件 ends up
        // to the left of 保存条件.
        m_buttonRow->insertWidget(1, b);
    }
    connect(save, &QPushButton::clicked, this, &Tfrmfind::saveCondition);
    connect(open, &QPushButton::clicked, this, &Tfrmfind::openCondition);
}

void Tfrmfind::prepareArchive()
{
    // A DbError from reading the field table is not caught here and reaches the caller.
    setFieldLists(archiveFieldLists(m_dm.db()));
    setWindowTitle(u"人事档案_高级查询"_s);
}

QString Tfrmfind::conditionText() const
{
    return m_memo->toPlainText();
}

void Tfrmfind::formShow()
{
    // Results and memo of the previous query are emptied before the base class prepares the
    // window.
    selField.clear();
    lastWhere.clear();
    m_memo->clear();
    QueryBuilderWindow::formShow();
}

std::optional<QString> Tfrmfind::columnOfPick(QComboBox *list, const QString &picked)
{
    // The archive lists show titles, while the SQL needs column names. A title without a row loses
    // its selection, and the empty result tells the caller there is no column to use.
    const std::optional<QString> column = archiveColumnOfTitle(m_dm.db(), picked);
    if (!column) {
        list->setCurrentIndex(-1);
        refuse(u"请从下拉列表中选择字段！"_s, list);
    }
    return column;
}

void Tfrmfind::rowsChanged()
{
    // Replaces the whole memo, so text edited by hand or loaded from a saved condition is lost
    // once the rows change.
    m_memo->setPlainText(m_conditions.text());
}

expr::Options Tfrmfind::options()
{
    // Reads the archive's columns from the database on each call and may throw DbError, which is
    // why the callers below invoke it inside their try blocks.
    return cond::conditionOptions(archiveColumns(m_dm.db()));
}

void Tfrmfind::acceptQuery()
{
    const QString text = m_memo->toPlainText();
    if (text.trimmed().isEmpty()) {
        refuse(u"查询条件不能为空！"_s, m_textField);
        return;
    }
    // Emptied before the attempt, so a refused or failed query leaves no clause of an earlier one
    // behind.
    whereStr.clear();
    lastWhere.clear();
    try {
        whereStr = cond::scopedWhere(text, m_dm.op.depRight, options());
    } catch (const expr::ExprError &e) {
        refuse(e.message(), m_memo);
        return;
    } catch (const DbError &e) {
        showDbError(e, u"查询失败，列表没有改变。"_s);
        return;
    }
    // Taken before the sorting is added: lastWhere ends with the department scope, whereStr may go
    // on with " order by [编号] desc".
    lastWhere = whereStr;
    whereStr += m_conditions.orderBy();
    acceptWithResult();
}

void Tfrmfind::saveCondition()
{
    const QString text = m_memo->toPlainText();
    if (text.trimmed().isEmpty()) {
        refuse(u"查询条件不能为空！"_s, m_textField);
        return;
    }
    try {
        // The grammar is asked before the name, so the operator does not name a condition that is
        // then refused. What gets stored is the memo text as typed, not the SQL the grammar emits,
        // and without the sort entries.
        const QString refused = expr::refusal(text, options());
        if (!refused.isEmpty()) {
            refuse(refused, m_memo);
            return;
        }
        const QString name = prompt().input(u"输入"_s, u"输入要保存的条件名称：　　　　　"_s, QString()).trimmed();
        // A blank name ends the saving without a message.
        if (name.isEmpty())
            return;
        if (const auto problem = storableTextProblem(u"条件名称"_s, name,
                                                     textLength(u"综合查询条件"_s, u"条件名称"_s), false)) {
            prompt().message(*problem, kFindCaption, Prompt::Icon::Exclamation);
            return;
        }
        // An existing name is reported through the result, not by an exception, and the operator
        // has to start the saving again.
        if (SavedConditions(m_dm.db()).save(name, text) == SavedConditions::SaveResult::NameExists) {
            prompt().message(u"此名称已经存在！请保存为其他名称！"_s, kFindCaption, Prompt::Icon::Exclamation);
            return;
        }
    } catch (const DbError &e) {
        showDbError(e, u"保存查询条件失败，没有保存任何内容。"_s);
        return;
    }
    prompt().message(u"查询条件保存成功！"_s, kFindCaption, Prompt::Icon::Information);
}

void Tfrmfind::openCondition()
{
    // exec blocks until the picker closes; isOk and the chosen text are valid to read only after
    // that.
    m_savedList.exec();
    if (!m_savedList.isOk)
        return;
    const QString text = m_savedList.conditionText();
    // A saved text reopens only through the grammar (an entry of the
    // combined query, a full select, is refused here).
    try {
        const QString refused = expr::refusal(text, options());
        if (!refused.isEmpty()) {
            refuse(refused, m_memo);
            return;
        }
    } catch (const DbError &e) {
        showDbError(e, u"打开查询条件失败，条件没有改变。"_s);
        return;
    }
    // Reached only once the grammar has accepted the text, so until then the memo keeps its
    // content. The condition rows are left alone and need not match the memo any more.
    m_memo->setPlainText(text);
}
