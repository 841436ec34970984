/*
 * Runs the salary months window on top of the general MonthsWindow, adding the choice of a salary
 * set above the month list. Control goes from the combo through chooseSet, which asks for the
 * set's password where needed, to showMonth. The overrides months, ready, createMonth and
 * showSheet each ask chosenSet for the set, so the combo's current index is the only record of
 * which set is open.
 */
#include "gongziMonth.h"

#include "salarymonths.h"
#include "salary/payroll/salarysheet.h"
#include "setchooser.h"

#include "frame/dm.h"
#include "frame/shell/modules.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

MonthsWindowSpec salaryMonthsSpec()
{
    using A = MonthsWindowSpec::Action;
    MonthsWindowSpec s;
    s.objectName = u"frmGongziMonth"_s;
    s.caption = u"工资月份管理"_s;
    s.monthTitle = u"工资月份"_s;
    s.buttons = {{.objectName = u"BitBtn1"_s, .caption = u"新建工资月份"_s, .action = A::Create},
                 {.objectName = u"BitBtn2"_s, .caption = u"删除月份工资"_s, .action = A::Delete},
                 {.objectName = u"BitBtn3"_s, .caption = u"打开月份工资"_s, .action = A::Open},
                 {.objectName = u"BitBtn4"_s, .caption = u"锁定月份工资"_s, .action = A::Lock},
                 {.objectName = u"BitBtn5"_s, .caption = u"解锁月份工资"_s, .action = A::Unlock},
                 {.objectName = u"BitBtn6"_s, .caption = u"关闭当前操作"_s, .action = A::Close}};
    s.openRefusal = u"请选中要打开的工资月份！"_s;
    s.deleteRefusal = u"请选中要删除的工资月份！"_s;
    s.lockRefusal = u"请选中要锁定的工资月份！"_s;
    s.unlockRefusal = u"请选中要解锁的工资月份！"_s;
    s.emptyListDoesNothing = true;
    s.createQuestion = u"即将新建工资月份【%1】，是否继续？"_s;
    s.existsMessage = u"%1工资月份已经建立！"_s;
    s.createdMessage = u"【%1】工资建立完毕，可以直接打开进行结算！"_s;
    s.deleteQuestion = u"是否确定删除【%1】工资信息？"_s;
    s.lockQuestion = u"是否确定锁定【%1】工资信息？锁定之后将不能在修改！"_s;
    s.unlockQuestion = u"是否确定解锁【%1】工资信息？解锁之后将允许修改！"_s;
    s.lockedMessage = u"【%1】工资锁定成功！"_s;
    s.unlockedMessage = u"【%1】工资解锁成功！"_s;
    return s;
}

} // namespace

TfrmGongziMonth::TfrmGongziMonth(ShellContext &ctx, QWidget *parent)
    : MonthsWindow(ctx, salaryMonthsSpec(), parent)
    , m_sets(new QComboBox(this))
{
    // Replaces the window flags as a whole: a dialog with a title bar and a close button, and on
    // Windows a frame that cannot be resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    m_sets->setObjectName(u"ComboBox1"_s);
    m_sets->setEditable(false);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(u"选择工资帐套："_s, this));
    row->addWidget(m_sets, 1);
    topArea()->addLayout(row);
    // The activated signal comes only from the operator's choice. Refilling the combo or putting
    // it back to -1 in code therefore does not run chooseSet or ask for a password.
    connect(m_sets, &QComboBox::activated, this, &TfrmGongziMonth::chooseSet);
}

void TfrmGongziMonth::showEvent(QShowEvent *event)
{
    m_sets->clear();
    try {
        const Rows sets = context().dm.db().query(u"select [工资帐套] from [工资帐套] order by [sid]"_s, {},
                                                  u"list the salary sets"_s);
        for (const QVariantList &row : sets.data)
            m_sets->addItem(row.at(0).toString());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【工资帐套】失败，列表是空的。"_s);
    }
    // Adding the first item to an empty combo makes it current, so the index has to be put back,
    // or the first set would count as chosen without its password. It comes before the base
    // class's showing so that months() finds no set there.
    m_sets->setCurrentIndex(-1);
    MonthsWindow::showEvent(event);
}

QString TfrmGongziMonth::chosenSet() const
{
    return m_sets->currentIndex() < 0 ? QString() : m_sets->currentText();
}

// Sets the index itself, so callers in code take the same path as the operator. A missing dialog,
// a refused password and a DbError all leave `unlocked` false and the combo at -1. showMonth runs
// in every case, after the index is settled, so that the list does not go on showing the set
// chosen before.
void TfrmGongziMonth::chooseSet(int index)
{
    m_sets->setCurrentIndex(index);
    const QString set = chosenSet();
    if (!set.isEmpty()) {
        TfrmInputPass *dialog = passwordDialog(context().windows);
        bool unlocked = false;
        try {
            unlocked = dialog && unlockSalarySet(context().dm.db(), *dialog, set);
        } catch (const DbError &e) {
            KorvanApplication::showFailure(e, u"打开工资帐套【%1】失败，没有保存任何内容。"_s.arg(set));
        }
        if (!unlocked)
            m_sets->setCurrentIndex(-1);
    }
    showMonth();
}

// Gives nullopt while no set is chosen, so no month table is ever built for an empty set name.
std::optional<MonthTable> TfrmGongziMonth::months() const
{
    const QString set = chosenSet();
    if (set.isEmpty())
        return std::nullopt;
    return SalaryMonths::table(set);
}

bool TfrmGongziMonth::ready()
{
    if (!chosenSet().isEmpty())
        return true;
    prompt().message(u"请先选择工资帐套！"_s, u"提示"_s, Prompt::Icon::Exclamation);
    m_sets->setFocus();
    return false;
}

std::optional<int> TfrmGongziMonth::createMonth(const QString &month)
{
    return SalaryMonths::create(context().dm.db(), chosenSet(), month);
}

void TfrmGongziMonth::showSheet(const QString &month)
{
    openSalaryMonth(context(), chosenSet(), month, this);
}
