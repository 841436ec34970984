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

namespace {

using S = QString;

MonthsWindowSpec salaryMonthsSpec()
{
    using A = MonthsWindowSpec::Action;
    MonthsWindowSpec s;
    s.objectName = S("frmGongziMonth");
    s.caption = S("工资月份管理");
    s.monthTitle = S("工资月份");
    s.buttons = {{S("BitBtn1"), S("新建工资月份"), A::Create}, {S("BitBtn2"), S("删除月份工资"), A::Delete},
                 {S("BitBtn3"), S("打开月份工资"), A::Open},   {S("BitBtn4"), S("锁定月份工资"), A::Lock},
                 {S("BitBtn5"), S("解锁月份工资"), A::Unlock}, {S("BitBtn6"), S("关闭当前操作"), A::Close}};
    s.openRefusal = S("请选中要打开的工资月份！");
    s.deleteRefusal = S("请选中要删除的工资月份！");
    s.lockRefusal = S("请选中要锁定的工资月份！");
    s.unlockRefusal = S("请选中要解锁的工资月份！");
    s.emptyListDoesNothing = true;
    s.createQuestion = S("即将新建工资月份【%1】，是否继续？");
    s.existsMessage = S("%1工资月份已经建立！");
    s.createdMessage = S("【%1】工资建立完毕，可以直接打开进行结算！");
    s.deleteQuestion = S("是否确定删除【%1】工资信息？");
    s.lockQuestion = S("是否确定锁定【%1】工资信息？锁定之后将不能在修改！");
    s.unlockQuestion = S("是否确定解锁【%1】工资信息？解锁之后将允许修改！");
    s.lockedMessage = S("【%1】工资锁定成功！");
    s.unlockedMessage = S("【%1】工资解锁成功！");
    return s;
}

} // namespace

TfrmGongziMonth::TfrmGongziMonth(ShellContext &ctx, QWidget *parent)
    : MonthsWindow(ctx, salaryMonthsSpec(), parent)
    , m_sets(new QComboBox(this))
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    m_sets->setObjectName(S("ComboBox1"));
    m_sets->setEditable(false);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(S("选择工资帐套："), this));
    row->addWidget(m_sets, 1);
    topArea()->addLayout(row);
    connect(m_sets, &QComboBox::activated, this, &TfrmGongziMonth::chooseSet);
}

void TfrmGongziMonth::showEvent(QShowEvent *event)
{
    m_sets->clear();
    try {
        const Rows sets = context().dm.db().query(S("select [工资帐套] from [工资帐套] order by [sid]"), {},
                                                  S("list the salary sets"));
        for (const QVariantList &row : sets.data)
            m_sets->addItem(row.at(0).toString());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
    m_sets->setCurrentIndex(-1);
    MonthsWindow::showEvent(event);
}

QString TfrmGongziMonth::chosenSet() const
{
    return m_sets->currentIndex() < 0 ? QString() : m_sets->currentText();
}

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
            KorvanApplication::showFailure(e);
        }
        if (!unlocked)
            m_sets->setCurrentIndex(-1);
    }
    showMonth();
}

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
    prompt().message(S("请先选择工资帐套！"), S("提示"), Prompt::Icon::Exclamation);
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
