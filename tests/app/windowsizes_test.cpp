// Every window of the program fits a 1366x768 screen with a task bar: one
// pass over the whole window registry, as start-up builds it before the
// sign-in. Each registered window is shown and its least size read once its
// layout has run; so is every window it owns (edit windows, item dialogs),
// and a list's add window is opened through the list's own add button, as
// the operator opens it. A window registered later is covered as it is.
#include "app/programwindows.h"

#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/loginDlg.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "frame/shell/startup.h"
#include "platform/ui/scriptedprompt.h"
#include "support/recordlistinput.h"
#include "support/scopedrecordservices.h"
#include "frame/records/listtoolbars.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// 1366x768 less the task bar (1366x728 available), less the window's own
// title bar: the client area a window has at most.
constexpr QSize kScreenRoom(1366, 728 - 28);

// The size below which the window cannot be made, once its layout has run.
QSize leastSize(QWidget *window)
{
    window->ensurePolished();
    if (QLayout *layout = window->layout())
        layout->activate();
    return window->minimumSize().expandedTo(window->minimumSizeHint());
}

bool isOwnWindow(const QWidget *w)
{
    return w->isWindow() && (w->windowType() == Qt::Dialog || w->windowType() == Qt::Window);
}

class WindowSizes : public DataModuleTest {
protected:
    void prepare() override
    {
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[身份证号]) "
                    "values ('1001','张三','总公司','工人','110101199001010011')"_s);
        windows = std::make_unique<WindowRegistry>(dm);
        registerProgramWindows(*windows);
        // The employee picker hands over the one employee.
        RecordServices::current().pickEmployees = [this] {
            RecordListInput::pickEmployees(db(), {u"1001"_s});
            return true;
        };
        // The windows are made before the sign-in, in the program's order.
        StartUp startUp(dm, *windows);
        ASSERT_TRUE(startUp.run([](TfrmLogin &login) {
            login.show();
            login.findChild<QLineEdit *>(u"Edit1"_s)->setText(u"admin"_s);
            login.logIn();
            return login.loginOk();
        }));
    }
    void TearDown() override
    {
        windows.reset();
        DataModuleTest::TearDown();
    }

    // Notes `window` under `name` when its least size exceeds the screen.
    void check(const QString &name, QWidget *window)
    {
        const QSize least = leastSize(window);
        ++checked;
        if (least.width() > kScreenRoom.width() || least.height() > kScreenRoom.height())
            tooLarge << u"%1 %2x%3"_s.arg(name).arg(least.width()).arg(least.height());
    }

    // The list's add window, opened by its add button in manage mode.
    void checkAddWindow(const QString &name, RecordListForm *list)
    {
        const QList<ToolButton> &bar = list->module().toolbar;
        const auto add = std::find_if(bar.cbegin(), bar.cend(), [](const ToolButton &b) {
            return b.action == ToolButton::Action::Add || b.action == ToolButton::Action::AddMenu;
        });
        if (add == bar.cend() || !list->module().table.size())
            return;
        list->setListMode(ListMode::lmManage);
        list->openList(u"select * from [%1] where 1=0"_s.arg(list->module().table));
        RecordEditForm *form = list->editForm();
        bool opened = false;
        whenShown(form, [&] {
            opened = true;
            check(name + u" > "_s + form->objectName() + u" ("_s + form->windowTitle() + u")"_s, form);
            click(form, "BitBtn3");
        });
        auto *button = list->findChild<QToolButton *>(add->objectName);
        if (add->action == ToolButton::Action::Add && button && button->isVisible())
            button->click();
        else
            list->toolbars().run(*add);
        if (!opened)
            unopened << name + u": "_s + script.texts().join(u" / "_s);
        script.clear();
    }

    ScopedRecordServices services;
    TempProgramFolder folder;
    ScriptedPrompt script;
    std::unique_ptr<WindowRegistry> windows;
    QStringList tooLarge;
    QStringList unopened;
    int checked = 0;
};
KORVAN_ENGINES(WindowSizes);

TEST_P(WindowSizes, EveryWindowAndEveryEditWindowFitsA1366x768Screen)
{
    const QStringList names = windows->names();
    ASSERT_GT(names.size(), 150);
    for (const QString &name : names) {
        QWidget *window = windows->window(name);
        if (!window)
            continue;
        if (window->isWindow()) {
            window->show();
            // A window's own timers (the main window's reminder after
            // sign-in) would open other windows modally while this one is
            // measured on a slow machine.
            for (QTimer *timer : window->findChildren<QTimer *>())
                timer->stop();
            QCoreApplication::processEvents();
        }
        check(name, window);
        if (auto *list = qobject_cast<RecordListForm *>(window))
            checkAddWindow(name, list);
        for (QWidget *own : window->findChildren<QWidget *>()) {
            if (isOwnWindow(own))
                check(name + u" > "_s + own->objectName(), own);
        }
        window->hide();
    }
    EXPECT_GT(checked, names.size());
    EXPECT_TRUE(tooLarge.isEmpty()) << tooLarge.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(unopened.isEmpty()) << "add windows that did not open:\n"
                                    << unopened.join(QLatin1Char('\n')).toStdString();
}

} // namespace
