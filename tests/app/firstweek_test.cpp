// The windows a new office operator meets in his first week, on a 1366x768
// screen (screen_main.cpp): each checked as he sees it, through the windows
// the program registers and signs in to, driven by their widgets' names.
#include "app/programwindows.h"

#include "archive/renshiManDlg.h"
#include "attendance/attendancemonths.h"
#include "attendance/attendancesheet.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/loginDlg.h"
#include "frame/records/codeitemdialog.h"
#include "frame/records/codepicker.h"
#include "frame/records/codetableeditor.h"
#include "frame/records/monthlysheetpart.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/autoDlg.h"
#include "frame/shell/shellcontext.h"
#include "frame/shell/startup.h"
#include "platform/ui/columnboxes.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogplacement.h"
#include "platform/ui/formulakeypad.h"
#include "platform/ui/scriptedprompt.h"
#include "salary/payroll/salaryprint.h"
#include "support/picturecaps.h"
#include "support/recordlistinput.h"
#include "support/scopedrecordservices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The screen's room; the offscreen screen has no task bar.
QRect screenRoom()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Where a window's frame lies, its title bar included.
QRect frameOf(const QWidget *window)
{
    return {window->pos(), DialogPlacement::frameSize(window)};
}

class FirstWeek : public DataModuleTest {
protected:
    void prepare() override
    {
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[身份证号],[Image]) "
                    "values ('1001','张三','总公司','工人','110101199001010011',?)"_s,
                  {smallJpeg(300, 400)});
        windows = std::make_unique<WindowRegistry>(dm);
        registerProgramWindows(*windows);
        // The employee picker hands over the one employee.
        RecordServices::current().pickEmployees = [this] {
            RecordListInput::pickEmployees(db(), {u"1001"_s});
            return true;
        };
        StartUp startUp(dm, *windows);
        ASSERT_TRUE(startUp.run([](TfrmLogin &login) {
            login.show();
            login.findChild<QLineEdit *>(u"Edit1"_s)->setText(u"admin"_s);
            login.logIn();
            return login.loginOk();
        }));
        // The main window's timers would open the reminder over the windows tested.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            for (QTimer *timer : top->findChildren<QTimer *>())
                timer->stop();
        }
    }
    void TearDown() override
    {
        windows.reset();
        DataModuleTest::TearDown();
    }

    TfrmRenShiMan *archive()
    {
        auto *w = windows->as<TfrmRenShiMan>(u"TfrmRenShiMan"_s);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }

    ScopedRecordServices services;
    TempProgramFolder folder;
    ScriptedPrompt script;
    std::unique_ptr<WindowRegistry> windows;
};
KORVAN_ENGINES(FirstWeek);

TEST_P(FirstWeek, TheScreenIsTheOfficeScreen)
{
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
}

// 人事档案管理 shows the first employee's photo filling its box at once, not
// the stamp it was fitted to before the window's layout ran.
TEST_P(FirstWeek, TheArchivePhotoFillsItsBoxFromTheFirstShowing)
{
    TfrmRenShiMan *w = archive();
    ASSERT_EQ(w->ADOQuery1().value(u"编号"_s).toString(), u"1001"_s);
    auto *photo = child<QLabel>(w, "Image2");
    const QSize box = photo->contentsRect().size();
    const QPixmap shown = photo->pixmap();
    ASSERT_FALSE(shown.isNull());
    ASSERT_GT(box.height(), 100);
    // Fitted with its proportions kept: one side fills the box.
    EXPECT_TRUE(std::abs(shown.width() - box.width()) <= 1 || std::abs(shown.height() - box.height()) <= 1)
        << shown.size().width() << "x" << shown.size().height() << " in " << box.width() << "x" << box.height();
    // And again at a new size.
    w->resize(w->width(), w->height() - 80);
    QCoreApplication::processEvents();
    const QSize smaller = photo->contentsRect().size();
    EXPECT_TRUE(std::abs(photo->pixmap().width() - smaller.width()) <= 1
                || std::abs(photo->pixmap().height() - smaller.height()) <= 1);
}

// 添加新员工: the ID box shows all 18 characters in its own font, and Escape
// on a form the operator has not touched closes it without a question;
// once something is typed, Escape asks.
TEST_P(FirstWeek, TheNewEmployeeFormShowsTheWholeIdAndEscapeAsksOnlyAfterTyping)
{
    TfrmRenShiMan *w = archive();
    auto *form = windows->as<QDialog>(u"TfrmAddRenShi"_s);
    ASSERT_NE(form, nullptr);
    const auto measure = [&] {
        auto *id = child<QLineEdit>(form, "身份证号");
        id->setText(u"11010119900101001X"_s);
        const int room = id->width() - (widthShowing(id, QString()) - 1);
        EXPECT_GE(room, id->fontMetrics().horizontalAdvance(id->text())) << id->width();
        EXPECT_TRUE(screenRoom().contains(frameOf(form)));
    };
    bool closed = false;
    whenShown(form, [&] {
        measure();
        child<QLineEdit>(form, "身份证号")->clear();
        script.clear();
        QTest::keyClick(form, Qt::Key_Escape);
        closed = !form->isVisible();
    });
    click(w, "SpeedButton1");
    EXPECT_TRUE(closed) << "Escape closes the untouched form";
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u" / "_s).toStdString();

    bool stillOpen = false;
    whenShown(form, [&] {
        typeInto(child<QLineEdit>(form, "姓名"), u"李四"_s);
        script.clear();
        QTest::keyClick(form, Qt::Key_Escape); // answered No: the form stays
        stillOpen = form->isVisible();
    });
    click(w, "SpeedButton1");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(script.texts(), QStringList{u"数据还没有保存，是否确定关闭窗口？"_s});
}

// 选择物品 opens under the 物品编号 box of 添加领用, or above it where the
// screen has no room below, and wholly on the screen.
TEST_P(FirstWeek, TheItemPickerOpensAtItsBoxOnTheScreen)
{
    auto *list = windows->as<RecordListForm>(u"TfrmWupinLy"_s);
    ASSERT_NE(list, nullptr);
    list->setListMode(ListMode::lmManage);
    list->openList(u"select * from [%1] where 1=0"_s.arg(list->module().table));
    RecordEditForm *form = list->editForm();
    auto *picker = windows->as<CodePicker>(u"TfrmSelWp"_s);
    QRect pickerFrame;
    QRect boxArea;
    whenShown(form, [&] {
        auto *button = form->findChild<QAbstractButton *>(u"SpeedButton1"_s);
        auto *box = button->parentWidget()->findChild<QLineEdit *>();
        boxArea = QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
        whenShown(picker, [&] { pickerFrame = frameOf(picker); });
        button->click();
    });
    list->addRecord();
    ASSERT_FALSE(pickerFrame.isEmpty());
    EXPECT_TRUE(screenRoom().contains(pickerFrame)) << pickerFrame.bottom();
    EXPECT_EQ(pickerFrame.left(), boxArea.left());
    EXPECT_TRUE(pickerFrame.top() == boxArea.bottom() + 1 || pickerFrame.bottom() + 1 == boxArea.top())
        << pickerFrame.top() << " " << pickerFrame.bottom() << " box " << boxArea.top() << "-" << boxArea.bottom();
}

// The start notice stands at the main window's lower right, its frame on the screen.
TEST_P(FirstWeek, TheStartNoticeStaysOnTheScreen)
{
    QWidget *main = windows->window(u"TfrmMain"_s);
    main->showMaximized();
    auto *notice = windows->as<TfrmAuto>(u"TfrmAuto"_s);
    notice->show();
    const QRect frame = frameOf(notice);
    EXPECT_TRUE(screenRoom().contains(frame)) << frame.bottom() << " " << frame.right();
    EXPECT_GE(frame.bottom(), screenRoom().bottom() - 40);
    notice->hide();
}

// The employee and item pickers and the code tables' item dialogs (添加保险类型)
// cannot be resized: the window manager draws no resize handle, the strip of
// frame under their buttons.
TEST_P(FirstWeek, DialogsWithTheirButtonsBelowHaveNoResizeHandle)
{
    for (const char *name : {"TfrmSelYg", "TfrmSelWp"}) {
        SCOPED_TRACE(name);
        QWidget *w = windows->window(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        EXPECT_TRUE(screenRoom().contains(QRect(QPoint(0, 0), DialogPlacement::frameSize(w))));
    }
    auto *types = windows->as<CodeTableEditor>(u"TfrmSetBxType"_s);
    ASSERT_NE(types, nullptr);
    CodeItemDialog *item = types->itemDialog();
    ASSERT_NE(item, nullptr);
    item->layout()->activate();
    EXPECT_EQ(item->minimumSize(), item->maximumSize());
    EXPECT_FALSE(item->minimumSize().isEmpty());
}

// 员工转正管理: the pay columns' titles read whole.
TEST_P(FirstWeek, TheConfirmationListsPayTitlesReadWhole)
{
    auto *list = windows->as<RecordListForm>(u"TfrmYgzz"_s);
    ASSERT_NE(list, nullptr);
    list->setListMode(ListMode::lmManage);
    list->openList(u"select * from [%1] where 1=0"_s.arg(list->module().table));
    list->show();
    QCoreApplication::processEvents();
    QTableView *view = list->grid()->view();
    const QHeaderView *header = view->horizontalHeader();
    int pays = 0;
    for (int c = 1; c < header->count(); ++c) {
        const QString title = view->model()->headerData(c, Qt::Horizontal).toString();
        if (view->isColumnHidden(c) || !title.endsWith(u"工资"_s))
            continue;
        ++pays;
        EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(title)) << title.toStdString();
    }
    EXPECT_GE(pays, 2);
    list->hide();
}

// 打印工资条: the title box shows the whole title, and the window has its
// close button.
TEST_P(FirstWeek, TheSalarySlipPrintShowsItsTitleAndCanBeClosed)
{
    auto *print = windows->as<TfrmselPrintGz>(u"TfrmselPrintGz"_s);
    ASSERT_NE(print, nullptr);
    print->prepare(SalaryPrintKind::Slips, u"管理人员工资套"_s, u"2024-05"_s);
    print->show();
    QCoreApplication::processEvents();
    auto *title = child<QLineEdit>(print, "Edit1");
    EXPECT_GE(title->width(), widthShowing(title, title->text())) << title->text().toStdString();
    EXPECT_TRUE(print->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(print->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    print->hide();
}

// 考勤档案管理 opened from 考勤月份 stands on that month, and 考勤计算 takes
// it without asking for a month.
TEST_P(FirstWeek, TheAttendanceSheetOpensOnItsMonth)
{
    ASSERT_TRUE(AttendanceMonths::create(db(), u"2024-05"_s, dm.op.depRight).has_value());
    auto *sheet = windows->as<RecordListForm>(u"TfrmKaoQin"_s);
    QString month;
    QStringList said;
    whenShown(sheet, [&] {
        month = sheet->sheet()->monthCombo()->currentText();
        script.clear();
        click(sheet, "computeButton"); // the question is answered No
        said = script.texts();
    });
    openAttendanceSheet(windows->context(), u"2024-05"_s);
    EXPECT_EQ(month, u"2024-05"_s);
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said.first(), u"是否确定计算【2024-05】考勤信息？"_s);
}

// Small leftovers: a grid over a table's fields leaves its row key out, and
// the formula keypad's point key shows the point formulas take.
TEST_P(FirstWeek, RowKeysStayHiddenAndThePointKeyIsAPoint)
{
    RecordSet rows(db());
    rows.open(u"select [id],[员工编号],[员工姓名] from [员工转正] where 1=0"_s);
    DataGrid grid;
    grid.setRecordSet(&rows);
    grid.setColumnsFromFields();
    EXPECT_EQ(grid.columnOf(u"id"_s), -1);
    EXPECT_GT(grid.columnOf(u"员工编号"_s), 0);

    QWidget pad;
    auto *box = new FormulaBox(&pad);
    pad.setLayout(formulaKeypad(&pad, box));
    auto *point = child<QAbstractButton>(&pad, "KeyPoint");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->text(), u"."_s);
}

} // namespace
