// Windows that look finished: each dialog as tall as what it shows, nothing
// drawn below its buttons, the file dialogs' columns whole at opening, the
// picked employees shown from their first column and the contact list titled
// as its form.
#include "frame/shell/everywindow_fixture.h"

#include "admin/navigator.h"
#include "affairs/navigators.h"
#include "archive/addRenShiDlg.h"
#include "archive/renshiNavigator.h"
#include "attendance/navigator.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"
#include "frame/shell/startup.h"
#include "office/navigators.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/scriptedprompt.h"
#include "recruit/navigator.h"
#include "salary/navigators.h"
#include "stats/statwindows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTableView>
#include <QTreeView>
#include <QFileSystemModel>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// What a window shows: its visible boxes, buttons, lists and labels.
bool showsSomething(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w)
        || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w)
        || qobject_cast<const QLabel *>(w);
}

struct Bands {
    int widestGap = 0;   // the tallest empty band between what is shown, or under it
    int lowestBottom = 0; // the lowest edge of any child, in the window
};

// The window's empty horizontal bands, from its shown widgets' extents.
Bands bandsOf(QWidget *window)
{
    QList<std::pair<int, int>> spans;
    Bands bands;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->isWindow())
            continue;
        const int top = w->mapTo(window, QPoint(0, 0)).y();
        bands.lowestBottom = std::max(bands.lowestBottom, top + w->height());
        // Inside a combo or a list the parts are the control's own.
        if (showsSomething(w) && !qobject_cast<QComboBox *>(w->parentWidget()))
            spans.append({top, top + w->height()});
    }
    std::sort(spans.begin(), spans.end());
    int covered = spans.isEmpty() ? 0 : spans.first().first;
    for (const auto &[top, bottom] : std::as_const(spans)) {
        bands.widestGap = std::max(bands.widestGap, top - covered);
        covered = std::max(covered, bottom);
    }
    bands.widestGap = std::max(bands.widestGap, window->height() - covered);
    return bands;
}

class WindowSizes : public EveryWindowTest {
protected:
    void prepare() override
    {
        EveryWindowTest::prepare();
        createEveryWindow();
    }

    QWidget *find(const QString &name) const
    {
        if (windows->has(name))
            return windows->window(name);
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == name)
                return top;
        }
        return nullptr;
    }

};
KORVAN_ENGINES(WindowSizes);

TEST_P(WindowSizes, EveryDialogIsAsTallAsItsContentAndFixedThere)
{
    // The empty band a layout leaves on its own: its spacing and margins,
    // with a group box's frame.
    const QStyle *style = QApplication::style();
    const int ownBand = style->pixelMetric(QStyle::PM_LayoutVerticalSpacing) + style->pixelMetric(QStyle::PM_LayoutTopMargin)
        + style->pixelMetric(QStyle::PM_LayoutBottomMargin) + 12;
    using View = RecordEditForm::View;
    const struct {
        const char *window;
        std::optional<View> view; // an edit window, shown as which view
        const char *caption;
    } cases[] = {
        {"TfrmAddLizhi", View::Picked, "添加员工离职"},
        {"TfrmAddLizhi", View::Identity, "修改离职信息"},
        {"TfrmAddfuzhi", View::Identity, "添加员工复职"},
        {"TfrmAddDiaoDong", View::Picked, "添加员工调动"},
        {"TfrmAddpx", View::Picked, "添加单个人员培训"},
        {"TfrmAddBookType", {}, "增加下级部门"},
        {"TfrmInputDate", {}, "输入日期"},
        {"TfrmDr", {}, "导入数据_社会关系"},
        {"TfrmDaoRu", {}, "导入数据_人事档案"},
        {"TfrmGongziMonth", {}, "工资月份管理"},
        {"TfrmNewMonth", {}, "新建月份"},
        {"TfrmSetNumLength", {}, "编号设置"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        QWidget *w = find(QString::fromLatin1(c.window));
        ASSERT_NE(w, nullptr) << c.window;
        if (c.view) {
            auto *form = qobject_cast<RecordEditForm *>(w);
            ASSERT_NE(form, nullptr);
            form->prepare(*c.view, QString::fromUtf8(c.caption));
        }
        w->setWindowTitle(QString::fromUtf8(c.caption));
        w->show();
        QApplication::processEvents();
        const Bands bands = bandsOf(w);
        // No band of empty space between the boxes, the ticks and the buttons.
        EXPECT_LE(bands.widestGap, ownBand) << "height " << w->height();
        // Nothing lies below the window's edge, and the window is not
        // resizable, so no resize handle is drawn under its buttons.
        EXPECT_LE(bands.lowestBottom, w->height());
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        EXPECT_GE(w->height(), w->minimumSizeHint().height());
        w->hide();
    }
}

TEST_P(WindowSizes, ThePickedEmployeesOpenAtTheirFirstColumn)
{
    auto *form = qobject_cast<RecordEditForm *>(find(u"TfrmAddLizhi"_s));
    ASSERT_NE(form, nullptr);
    auto *grid = form->findChild<DataGrid *>(u"DBGridEh1"_s);
    ASSERT_NE(grid, nullptr);
    form->prepare(RecordEditForm::View::Picked, u"添加员工离职"_s);
    form->show();
    QApplication::processEvents();
    QScrollBar *across = grid->view()->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0) << "the picked grid is wider than the window";
    across->setValue(across->maximum());
    form->hide();
    // The second time.
    form->prepare(RecordEditForm::View::Picked, u"添加员工离职"_s);
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(across->value(), 0);
    form->hide();
}

TEST_P(WindowSizes, TheContactListIsTitledAsItsForm)
{
    auto *list = qobject_cast<RecordListForm *>(find(u"TfrmFriend"_s));
    ASSERT_NE(list, nullptr);
    QStringList titles;
    for (const GridColumn &c : list->module().columns)
        titles << c.title;
    for (const QString &title : {u"ＱＱ号码"_s, u"ＭＳＮ号"_s, u"电子邮件"_s})
        EXPECT_TRUE(titles.contains(title)) << titles.join(u","_s).toStdString();
    for (const QString &bare : {u"qq"_s, u"msn"_s, u"email"_s})
        EXPECT_FALSE(titles.contains(bare));
}

// The file list's columns, at the dialog's opening width, show their texts
// whole: a modification time, a database's type, a workbook's type.
TEST(FileDialogColumns, TimesAndTypesReadWholeAtOpening)
{
    QTemporaryDir dir;
    for (const char *name : {"备份.db", "人事档案.xlsx", "说明.txt"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (const auto mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        const auto dialog = makeFileDialog(nullptr, u"数据备份"_s, dir.path(), u"所有文件 (*)"_s, mode);
        dialog->show();
        auto *list = dialog->findChild<QTreeView *>(u"treeView"_s);
        ASSERT_NE(list, nullptr);
        // The folder is listed on a thread of the dialog's own.
        auto *files = dialog->findChild<QFileSystemModel *>();
        ASSERT_NE(files, nullptr);
        for (int round = 0; round < 200 && list->model()->rowCount(list->rootIndex()) < 3; ++round)
            QTest::qWait(10);
        QApplication::processEvents();
        const QAbstractItemModel *rows = list->model();
        ASSERT_EQ(rows->rowCount(list->rootIndex()), 3);
        const QHeaderView *header = list->header();
        for (int row = 0; row < 3; ++row) {
            for (const int column : {int(ChineseFileListModel::Type), int(ChineseFileListModel::Modified)}) {
                const QString text = rows->index(row, column, list->rootIndex()).data().toString();
                SCOPED_TRACE(text.toStdString());
                EXPECT_FALSE(text.isEmpty());
                // The delegate elides what its section is narrower than.
                EXPECT_GE(header->sectionSize(column), list->fontMetrics().horizontalAdvance(text) + 8);
                // The section lies within the list as it opens.
                EXPECT_LE(header->sectionPosition(column) + header->sectionSize(column), list->viewport()->width());
            }
        }
        // The modified time of a file reads in full.
        EXPECT_EQ(rows->index(0, ChineseFileListModel::Modified, list->rootIndex()).data().toString().size(), 16);
    }
}

// An open dialog started at a folder that is not there proposes no file name.
TEST(FileDialogColumns, AMissingFolderIsNoNameToOpen)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"photo"_s);
    const auto open = makeFileDialog(nullptr, u"选择图片"_s, missing, u"图片 (*.jpg)"_s, QFileDialog::AcceptOpen);
    EXPECT_TRUE(open->selectedFiles().isEmpty() || QFileInfo(open->selectedFiles().value(0)).fileName() != u"photo"_s);
    const auto save = makeFileDialog(nullptr, u"保存"_s, dir.filePath(u"员工.xlsx"_s), u"Excel (*.xlsx)"_s,
                                     QFileDialog::AcceptSave);
    EXPECT_EQ(QFileInfo(save->selectedFiles().value(0)).fileName(), u"员工.xlsx"_s);
}

} // namespace
