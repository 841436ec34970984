/*
 * Lets the operator pair a row dimension with a category column and opens the matching cross-tab
 * window. The chosen item texts are passed on unchanged as field names, so they are both what is
 * displayed and what is counted. The two factory functions at the end differ in window names and
 * lists; the modules' picker starts without categories and needs setCategories before a run can be
 * started.
 */
#include "crosstabpicker.h"

#include "crosstabform.h"

#include "frame/shell/shellcontext.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QStringList texts(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *t : items)
        out << QString::fromUtf8(t);
    return out;
}

} // namespace

CrossTabPicker::CrossTabPicker(ShellContext &ctx, const QString &name, const QString &crossTab, const QStringList &rows,
                               const QStringList &categories, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_crossTab(crossTab)
    , m_rows(new QComboBox(this))
    , m_categories(new QComboBox(this))
{
    setObjectName(name);
    setWindowTitle(u"用户自定义高级分类统计"_s);
    m_rows->setObjectName(u"ComboBox1"_s);
    m_categories->setObjectName(u"ComboBox2"_s);
    m_rows->addItems(rows);
    setCategories(categories);
    // Adding items to an empty combo box selects the first one. Index -1 undoes that, so
    // currentText() is empty and runCrossTab insists on a deliberate choice.
    m_rows->setCurrentIndex(-1);

    auto *form = new QGridLayout;
    const auto label = [this](const char *objectName, const char *text) {
        auto *l = new QLabel(QString::fromUtf8(text), this);
        l->setObjectName(QString::fromLatin1(objectName));
        return l;
    };
    form->addWidget(label("Label1", "选择行列："), 0, 0);
    form->addWidget(m_rows, 0, 1);
    form->addWidget(label("Label3", "行列在表格中横向显示"), 0, 2);
    form->addWidget(label("Label2", "选择竖列："), 1, 0);
    form->addWidget(m_categories, 1, 1);
    form->addWidget(label("Label4", "竖列在表格中竖向显示"), 1, 2);

    auto *run = new QPushButton(u"统计"_s, this);
    run->setObjectName(u"BitBtn1"_s);
    run->setDefault(true);
    auto *cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"BitBtn2"_s);
    connect(run, &QPushButton::clicked, this, &CrossTabPicker::runCrossTab);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Fixed once both layouts are filled, so the size hint covers every control; a later
    // setCategories does not resize the dialog.
    setFixedSize(sizeHint());
}

// Refilling also drops the current choice, so a category picked from the old list cannot be run
// against the new one.
void CrossTabPicker::setCategories(const QStringList &categories)
{
    m_categories->clear();
    m_categories->addItems(categories);
    m_categories->setCurrentIndex(-1);
}

// The row is checked first, so when both boxes are empty the focus goes to the row box.
void CrossTabPicker::runCrossTab()
{
    const QString row = m_rows->currentText();
    const QString col = m_categories->currentText();
    if (row.isEmpty()) {
        m_rows->setFocus();
        return;
    }
    if (col.isEmpty()) {
        m_categories->setFocus();
        return;
    }
    // Both lists may offer the same field, 职称 for instance, so equality has to be tested here.
    if (row == col) {
        prompt().message(u"行列和竖列不能相同！"_s, u"提示"_s, Prompt::Icon::Exclamation);
        m_categories->setFocus();
        return;
    }
    // Nothing opens when the lookup yields no cross-tab window. The caption joins the two choices:
    // 一级部门 and 职称 give "按一级部门|职称统计".
    if (auto *form = m_ctx.windows.as<CrossTabForm>(m_crossTab))
        form->open(row, col, u"按"_s + row + QLatin1Char('|') + col + u"统计"_s);
}

// The first two row items must equal kFirstLevelView and kExpandedView, since CrossTabForm
// recognises a department view by comparing with them. The banded columns 年龄, 总工龄 and 本单位工龄 are
// offered only as categories.
QWidget *newFenxiZdy(ShellContext &ctx)
{
    return new CrossTabPicker(ctx, u"TfrmFenxiZdy"_s, u"TfrmFenxiGj"_s,
                              texts({"一级部门", "展开部门", "职称", "职务", "工种", "等级", "政治面貌", "文本项目1",
                                     "文本项目2", "文本项目3", "文本项目4"}),
                              texts({"第一学历", "第二学历", "职称", "职务", "工种", "等级", "政治面貌", "年龄", "总工龄",
                                     "本单位工龄", "民族", "学位", "婚否", "在职类别", "住房情况", "电脑水平", "外语水平1",
                                     "外语水平2", "外语水平3", "文本项目1", "文本项目2", "文本项目3", "文本项目4"}));
}

QWidget *newFenxiZdyElse(ShellContext &ctx)
{
    return new CrossTabPicker(ctx, u"TfrmfenxiZdyElse"_s, u"TfrmfenxiGjelse"_s,
                              texts({"一级部门", "展开部门", "职称", "职务", "工种", "等级"}), {});
}
