/*
 * Turns the rows gathered in the shared builder window into SQL text for two kinds of caller.
 * prepare comes before the showing, because it fills the field lists that the user picks from and
 * that options() hands to the expression check. On accept both windows refuse an empty list, clear
 * the old result, build the new one and close only when no ExprError was thrown. One result
 * carries the operator's department scope, the other does not.
 */
#include "findElseDlg.h"

#include "frame/dm.h"

#include "platform/ui/prompt.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

ModuleQueryWindow::ModuleQueryWindow(TDataModule1 &dm, BuilderKind kind, QWidget *parent)
    : QueryBuilderWindow(dm, kind, {"SpeedButton1", "SpeedButton2", "SpeedButton5", "SpeedButton3", "SpeedButton4"},
                         u"确定【F3】"_s, parent)
{
}

void ModuleQueryWindow::prepare(const QString &caption, const QStringList &text, const QStringList &number,
                                const QStringList &date, const QStringList &sort)
{
    setFieldLists(moduleFieldLists(text, number, date, sort));
    setWindowTitle(caption);
}

expr::Options ModuleQueryWindow::options() const
{
    return cond::conditionOptions(m_lists.all());
}

// True means the user has already been told, so the caller just returns.
bool ModuleQueryWindow::refuseEmpty()
{
    if (!m_conditions.isEmpty())
        return false;
    refuse(u"查询条件不能为空！"_s, m_textField);
    return true;
}

TfrmFindElse::TfrmFindElse(TDataModule1 &dm, QWidget *parent)
    : ModuleQueryWindow(dm, BuilderKind::Module, parent)
{
    setWindowTitle(u"其他查询"_s);
}

void TfrmFindElse::acceptQuery()
{
    if (refuseEmpty())
        return;
    // Cleared before the build, so a failed check leaves an empty string and not the previous
    // query.
    whereStr.clear();
    try {
        whereStr = cond::scopedWhere(m_conditions.text(), m_dm.op.depRight, options()) + m_conditions.orderBy();
    } catch (const expr::ExprError &e) {
        refuse(e.message(), m_textField);
        return;
    }
    acceptWithResult();
}

TfrmfindZp::TfrmfindZp(TDataModule1 &dm, QWidget *parent)
    : ModuleQueryWindow(dm, BuilderKind::Recruit, parent)
{
    setWindowTitle(u"招聘查询"_s);
}

void TfrmfindZp::acceptQuery()
{
    if (refuseEmpty())
        return;
    condStr.clear();
    condition.clear();
    orderBy.clear();
    try {
        condition = cond::bareCondition(m_conditions.text(), options());
    } catch (const expr::ExprError &e) {
        refuse(e.message(), m_textField);
        return;
    }
    orderBy = m_conditions.orderBy();
    // Joined only after the condition passed; on an error all three strings stay empty and never
    // mix old and new parts.
    condStr = condition + orderBy;
    acceptWithResult();
}
