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

namespace {
const QString kCaption = QStringLiteral("提示");

void showDbError(const DbError &e)
{
    KorvanApplication::showFailure(e);
}
} // namespace

// ---- TfrmZhtj ----

TfrmZhtj::TfrmZhtj(TDataModule1 &dm, QWidget *parent)
    : PickerCall(parent)
    , m_dm(dm)
    , m_list(dm.db())
    , m_grid(new DataGrid(this))
{
    setWindowTitle(QStringLiteral("综合查询条件"));
    clearOnShow(true);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setRecordSet(&m_list);
    m_grid->setReadOnly(true);
    m_grid->setFooterVisible(false);

    auto *open = new QPushButton(QStringLiteral("打开"), this);
    open->setObjectName(QStringLiteral("SpeedButton7"));
    auto *remove = new QPushButton(QStringLiteral("删除"), this);
    remove->setObjectName(QStringLiteral("SpeedButton5"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("SpeedButton4"));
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
    isOk = false;
    try {
        m_list.open(SavedConditions::listSql());
    } catch (const DbError &e) {
        showDbError(e);
    }
    GridColumn name;
    name.field = QStringLiteral("条件名称");
    name.title = QStringLiteral("条件名称");
    name.width = 300;
    m_grid->setColumns({name});
}

QString TfrmZhtj::conditionName() const
{
    return m_list.isEmpty() ? QString() : m_list.value(QStringLiteral("条件名称")).toString();
}

QString TfrmZhtj::conditionText() const
{
    return m_list.isEmpty() ? QString() : m_list.value(QStringLiteral("条件内容")).toString();
}

void TfrmZhtj::openCondition()
{
    if (!m_list.isOpen() || m_list.isEmpty())
        return;
    acceptWithResult();
}

void TfrmZhtj::deleteCondition()
{
    if (!m_list.isOpen() || m_list.isEmpty())
        return;
    if (prompt().ask(QStringLiteral("是否确定删除当前查询条件？"), kCaption, Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return;
    try {
        SavedConditions(m_dm.db()).remove(m_list.value(QStringLiteral("sid")).toLongLong());
        m_list.refresh();
    } catch (const DbError &e) {
        showDbError(e);
    }
}

void TfrmZhtj::cancel()
{
    reject();
}

void TfrmZhtj::reject()
{
    isOk = false;
    PickerCall::reject();
}

// ---- Tfrmfind ----

Tfrmfind::Tfrmfind(TDataModule1 &dm, TfrmZhtj &savedList, QWidget *parent)
    : QueryBuilderWindow(dm, BuilderKind::Archive, {"Button1", "Button2", "Button5", "Button3", "Button4"},
                         QStringLiteral("查询【F3】"), parent)
    , m_savedList(savedList)
    , m_memo(new QPlainTextEdit(this))
{
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setMaximumHeight(80);
    m_extra->addWidget(m_memo);

    auto *save = new QPushButton(QStringLiteral("保存条件"), this);
    save->setObjectName(QStringLiteral("BitBtn4"));
    auto *open = new QPushButton(QStringLiteral("打开条件"), this);
    open->setObjectName(QStringLiteral("BitBtn5"));
    for (QPushButton *b : {save, open}) {
        b->setAutoDefault(false);
        m_buttonRow->insertWidget(1, b);
    }
    connect(save, &QPushButton::clicked, this, &Tfrmfind::saveCondition);
    connect(open, &QPushButton::clicked, this, &Tfrmfind::openCondition);
}

void Tfrmfind::prepareArchive()
{
    setFieldLists(archiveFieldLists(m_dm.db()));
    setWindowTitle(QStringLiteral("人事档案_高级查询"));
}

QString Tfrmfind::conditionText() const
{
    return m_memo->toPlainText();
}

void Tfrmfind::formShow()
{
    selField.clear();
    lastWhere.clear();
    m_memo->clear();
    QueryBuilderWindow::formShow();
}

std::optional<QString> Tfrmfind::columnOfPick(QComboBox *list, const QString &picked)
{
    const std::optional<QString> column = archiveColumnOfTitle(m_dm.db(), picked);
    if (!column) {
        list->setCurrentIndex(-1);
        refuse(QStringLiteral("请从下拉列表中选择字段！"), list);
    }
    return column;
}

void Tfrmfind::rowsChanged()
{
    m_memo->setPlainText(m_conditions.text());
}

expr::Options Tfrmfind::options()
{
    return cond::conditionOptions(archiveColumns(m_dm.db()));
}

void Tfrmfind::acceptQuery()
{
    const QString text = m_memo->toPlainText();
    if (text.trimmed().isEmpty()) {
        refuse(QStringLiteral("查询条件不能为空！"), m_textField);
        return;
    }
    whereStr.clear();
    lastWhere.clear();
    try {
        whereStr = cond::scopedWhere(text, m_dm.op.depRight, options());
    } catch (const expr::ExprError &e) {
        refuse(e.message(), m_memo);
        return;
    } catch (const DbError &e) {
        showDbError(e);
        return;
    }
    lastWhere = whereStr;
    whereStr += m_conditions.orderBy();
    acceptWithResult();
}

void Tfrmfind::saveCondition()
{
    const QString text = m_memo->toPlainText();
    if (text.trimmed().isEmpty()) {
        refuse(QStringLiteral("查询条件不能为空！"), m_textField);
        return;
    }
    try {
        const QString refused = expr::refusal(text, options());
        if (!refused.isEmpty()) {
            refuse(refused, m_memo);
            return;
        }
        const QString name = prompt().input(QStringLiteral("输入"), QStringLiteral("输入要保存的条件名称：　　　　　"), QString()).trimmed();
        if (name.isEmpty())
            return;
        if (const auto problem = storableTextProblem(QStringLiteral("条件名称"), name,
                                                     textLength(QStringLiteral("综合查询条件"), QStringLiteral("条件名称")), false)) {
            prompt().message(*problem, kCaption, Prompt::Icon::Exclamation);
            return;
        }
        if (SavedConditions(m_dm.db()).save(name, text) == SavedConditions::SaveResult::NameExists) {
            prompt().message(QStringLiteral("此名称已经存在！请保存为其他名称！"), kCaption, Prompt::Icon::Exclamation);
            return;
        }
    } catch (const DbError &e) {
        showDbError(e);
        return;
    }
    prompt().message(QStringLiteral("查询条件保存成功！"), kCaption, Prompt::Icon::Information);
}

void Tfrmfind::openCondition()
{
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
        showDbError(e);
        return;
    }
    m_memo->setPlainText(text);
}
