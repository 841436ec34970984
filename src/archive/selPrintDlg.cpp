#include "selPrintDlg.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"

#include "platform/db/db.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportframe.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The list's columns.
constexpr int kTitle = 0;
constexpr int kWidth = 1;
constexpr int kColumn = 2;

} // namespace

namespace SelPrint {

QList<ListRow> readListRows(Db &db)
{
    const Rows rows = db.query(QStringLiteral("select * from [人事档案界面] order by [编号]"), {},
                               QStringLiteral("读取人事档案界面"));
    QList<ListRow> out;
    out.reserve(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QVariant width = rows.value(r, QStringLiteral("宽度"));
        out.append(ListRow{rows.value(r, QStringLiteral("标题名")).toString(),
                           width.isNull() ? QString() : width.toString(),
                           rows.value(r, QStringLiteral("列名")).toString()});
    }
    return out;
}

const QStringList &gridFields()
{
    static const QStringList fields = [] {
        QStringList f{
            QStringLiteral("编号"),         QStringLiteral("姓名"),         QStringLiteral("曾用名"),
            QStringLiteral("英文名"),       QStringLiteral("性别"),         QStringLiteral("年龄"),
            QStringLiteral("身份证号"),     QStringLiteral("所属部门"),     QStringLiteral("政治面貌"),
            QStringLiteral("民族"),         QStringLiteral("籍贯"),         QStringLiteral("学位"),
            QStringLiteral("第一学历"),     QStringLiteral("第一学历专业"), QStringLiteral("第一学历毕业院校"),
            QStringLiteral("第二学历"),     QStringLiteral("第二学历专业"), QStringLiteral("第二学历毕业院校"),
            QStringLiteral("出生日期"),     QStringLiteral("婚否"),         QStringLiteral("毕业时间"),
            QStringLiteral("电脑水平"),     QStringLiteral("外语种类1"),    QStringLiteral("外语水平1"),
            QStringLiteral("外语种类2"),    QStringLiteral("外语水平2"),    QStringLiteral("外语种类3"),
            QStringLiteral("外语水平3"),    QStringLiteral("特长"),         QStringLiteral("家庭地址"),
            QStringLiteral("联系电话"),     QStringLiteral("手机号码"),     QStringLiteral("电子邮件"),
            QStringLiteral("住房情况"),     QStringLiteral("常住人口"),     QStringLiteral("外籍人士"),
            QStringLiteral("参加工作时间"), QStringLiteral("总工龄"),       QStringLiteral("工种"),
            QStringLiteral("等级"),         QStringLiteral("职务"),         QStringLiteral("职称"),
            QStringLiteral("调入时间"),     QStringLiteral("本单位工龄"),   QStringLiteral("在职类别"),
            QStringLiteral("银行账号"),     QStringLiteral("基本工资"),     QStringLiteral("录入日期"),
        };
        for (const QString &kind : {QStringLiteral("文本项目"), QStringLiteral("日期项目"), QStringLiteral("数字项目")}) {
            for (int n = 1; n <= 4; ++n)
                f.append(kind + QString::number(n));
        }
        return f;
    }();
    return fields;
}

std::optional<int> parseWidth(const QString &text)
{
    bool ok = false;
    const int width = text.trimmed().toInt(&ok);
    // Widths beyond kMaxWidth would overflow the grid's summed header length.
    if (!ok || width <= 0 || width > kMaxWidth)
        return std::nullopt;
    return width;
}

} // namespace SelPrint

TfrmSelPrint::TfrmSelPrint(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("TfrmSelPrint"));
    setWindowTitle(QStringLiteral("选择员工项目打印报表"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1000, 640);
    setWindowState(Qt::WindowMaximized);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setHeaderLabels({QStringLiteral("标题名"), QStringLiteral("宽度"), QStringLiteral("列名")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setToolTip(QStringLiteral("双击修改宽度"));
    m_list->setColumnWidth(kTitle, 120);
    m_list->setColumnWidth(kWidth, 60);
    m_list->setColumnHidden(kColumn, true);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setReadOnly(true);
    QList<GridColumn> columns;
    for (const QString &field : SelPrint::gridFields())
        columns.append(GridColumn{.field = field, .title = field});
    m_grid->setColumns(columns);

    auto *selectAll = dialogButton(this, "SpeedButton1", QStringLiteral("全选"));
    auto *selectNone = dialogButton(this, "SpeedButton3", QStringLiteral("全不选"));
    auto *adjust = dialogButton(this, "BitBtn2", QStringLiteral("调整(&T)"));
    auto *print = dialogButton(this, "BitBtn1", QStringLiteral("打印(&P)"));

    auto *left = new QWidget(this);
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(m_list, 1);
    auto *ticks = new QHBoxLayout;
    ticks->addWidget(selectAll);
    ticks->addWidget(selectNone);
    leftColumn->addLayout(ticks);
    auto *actions = new QHBoxLayout;
    actions->addWidget(adjust);
    actions->addWidget(print);
    leftColumn->addLayout(actions);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(m_grid);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 780});
    auto *main = new QVBoxLayout(this);
    main->addWidget(split);

    connect(selectAll, &QPushButton::clicked, this, &TfrmSelPrint::SpeedButton1Click);
    connect(selectNone, &QPushButton::clicked, this, &TfrmSelPrint::SpeedButton3Click);
    connect(adjust, &QPushButton::clicked, this, &TfrmSelPrint::BitBtn2Click);
    connect(print, &QPushButton::clicked, this, &TfrmSelPrint::BitBtn1Click);
    connect(m_list, &QTreeWidget::itemClicked, this, &TfrmSelPrint::ListView1Click);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TfrmSelPrint::ListView1DblClick);
    // A box ticked from the keyboard shows at once too.
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int column) {
        if (column == kTitle && !m_filling)
            showSelGird();
    });
}

void TfrmSelPrint::setDataSet(RecordSet *rows)
{
    if (m_rows)
        disconnect(m_rows, &QObject::destroyed, this, nullptr);
    m_rows = rows;
    m_grid->setRecordSet(rows);
    // The caller may free its rows while this window lives on.
    if (rows)
        connect(rows, &QObject::destroyed, this, [this] { m_grid->setRecordSet(nullptr); });
}

void TfrmSelPrint::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        formShow();
}

void TfrmSelPrint::formShow()
{
    {
        const QScopedValueRollback filling(m_filling, true);
        m_list->clear();
        QList<SelPrint::ListRow> rows;
        try {
            rows = SelPrint::readListRows(m_ctx.dm.db());
        } catch (const DbError &e) {
            KorvanApplication::showError(e.message());
        }
        QList<QTreeWidgetItem *> items;
        items.reserve(rows.size());
        for (const SelPrint::ListRow &row : std::as_const(rows)) {
            auto *item = new QTreeWidgetItem(QStringList{row.title, row.width, row.column});
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(kTitle, Qt::Unchecked);
            items.append(item);
        }
        m_list->addTopLevelItems(items);
    }
    SpeedButton1Click();
}

void TfrmSelPrint::setAllChecked(bool checked)
{
    {
        const QScopedValueRollback filling(m_filling, true);
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            m_list->topLevelItem(i)->setCheckState(kTitle, checked ? Qt::Checked : Qt::Unchecked);
    }
    showSelGird();
}

void TfrmSelPrint::SpeedButton1Click()
{
    setAllChecked(true);
}

void TfrmSelPrint::SpeedButton3Click()
{
    setAllChecked(false);
}

void TfrmSelPrint::BitBtn2Click()
{
    showSelGird();
}

void TfrmSelPrint::ListView1Click()
{
    showSelGird();
}

void TfrmSelPrint::showSelGird()
{
    const QList<GridColumn> &columns = m_grid->columns();
    for (int c = 1; c <= columns.size(); ++c) {
        const QString field = columns.at(c - 1).field;
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = m_list->topLevelItem(i);
            if (item->text(kColumn) != field)
                continue;
            if (item->checkState(kTitle) != Qt::Checked) {
                m_grid->setColumnVisible(c, false);
                continue;
            }
            m_grid->setColumnVisible(c, true);
            // A width the table does not hold as a whole number leaves the
            // column as wide as it is.
            if (const std::optional<int> width = SelPrint::parseWidth(item->text(kWidth)))
                m_grid->setColumnWidth(c, *width);
            m_grid->setColumnTitle(c, item->text(kTitle));
        }
    }
}

void TfrmSelPrint::ListView1DblClick()
{
    QTreeWidgetItem *item = m_list->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString answer = prompt().input(QStringLiteral("宽度"), QStringLiteral("输入列宽度"), item->text(kWidth));
    if (answer.isNull())
        return;
    const std::optional<int> width = SelPrint::parseWidth(answer);
    if (!width) {
        prompt().message(QStringLiteral("宽度输入错误！"), QStringLiteral("提示"), Prompt::Icon::Exclamation);
        return;
    }
    {
        const QScopedValueRollback filling(m_filling, true);
        item->setText(kWidth, QString::number(*width));
    }
    showSelGird();
}

void TfrmSelPrint::BitBtn1Click()
{
    PreviewCall::gridReport(m_grid->snapshot(), QStringLiteral("人事档案报表\r\n\r\n"), printDateHeader(), this);
}

void registerSelPrint(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmSelPrint"), [](ShellContext &ctx) { return new TfrmSelPrint(ctx); });
}
