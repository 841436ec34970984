// The dialogs that close only through their own buttons carry no close
// button in their title bar: every one of them, built as the program builds
// its windows, on both engines.
#include "frame/shell/everywindow_fixture.h"

#include "admin/navigator.h"
#include "affairs/contracts/xqShiYDlg.h"
#include "affairs/navigators.h"
#include "archive/addRenShiDlg.h"
#include "archive/renshiNavigator.h"
#include "attendance/navigator.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/records/codeitemdialog.h"
#include "frame/records/codetableeditor.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"
#include "frame/shell/startup.h"
#include "office/navigators.h"
#include "platform/ui/scriptedprompt.h"
#include "platform/ui/windowflags.h"
#include "recruit/navigator.h"
#include "salary/navigators.h"
#include "stats/statwindows.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace {

TEST(WindowFlags, NoCloseMinimiseOrMaximiseButtonWhateverIsAdded)
{
    for (const Qt::WindowFlags extra : {Qt::WindowFlags{}, Qt::WindowFlags{Qt::MSWindowsFixedSizeDialogHint},
                                        Qt::WindowFlags{Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint}}) {
        const Qt::WindowFlags flags = withoutCloseButtonFlags(extra);
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_TRUE(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint));
        EXPECT_FALSE(flags.testAnyFlags(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint));
    }
    EXPECT_TRUE(withoutCloseButtonFlags(Qt::MSWindowsFixedSizeDialogHint).testFlag(Qt::MSWindowsFixedSizeDialogHint));
}

class DialogFrames : public EveryWindowTest {};
KORVAN_ENGINES(DialogFrames);

TEST_P(DialogFrames, DialogsThatCloseOnlyThroughTheirButtonsHaveNoCloseButton)
{
    const char *names[] = {
        // pickers, query builders and small dialogs of the frame
        "TfrmAddBookType", "TfrmInputDate", "TfrmSelYg", "TfrmfindEasy", "TfrmUpdate", "TfrmIpBirdate", "TfrmNewMonth",
        // record forms and the lock screen
        "TfrmAddRenShi", "TfrmZexit",
        // personnel affairs
        "TfrmAddpx", "TfrmPxjh", "TfrmAddDiaoDong", "TfrmAddLizhi", "TfrmAddfuzhi", "TfrmSelLzyg", "TfrmAddht",
        // attendance
        "TfrmAddKqType", "TfrmaddKqrc", "TfrmFindkaoqin", "TfrmUpdateKq",
        // salary
        "TfrmAddgzjj", "TfrmAddGzzt", "TfrmAddgzXm", "TfrmGongziOpen", "TfrmInputPass", "TfrmAddSds",
        // recruitment, statistics, office
        "TfrmAddzpSx", "TfrmAddeditzpSx", "TfrmAddzhaopinCx", "TfrmAddzpLy", "TfrmfenxiJczdy", "TfrmaddFriend",
    };
    // Every window the program creates at start, with the edit windows its
    // list windows make for themselves.
    createEveryWindow();
    const auto find = [this](const QString &name) -> QWidget * {
        if (windows->has(name))
            return windows->window(name);
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == name)
                return top;
        }
        return nullptr;
    };
    for (const char *name : names) {
        SCOPED_TRACE(name);
        QWidget *w = find(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr);
        if (!w)
            continue;
        const Qt::WindowFlags flags = w->windowFlags();
        EXPECT_TRUE(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    }
    // The contract renewal dialog is made where a renewal starts.
    const TfrmxqShiY renewal;
    EXPECT_TRUE(renewal.windowFlags().testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint));
    EXPECT_FALSE(renewal.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

// Every small settings dialog of the program (添加工资帐套, 添加考勤项目, 添加奖惩项目,
// 添加保险类型 …): Escape closes an untouched one at once, and asks before it
// drops what was typed; No keeps the dialog and the text, and nothing is
// stored either way.
TEST_P(DialogFrames, EscapeInEverySettingsDialogAsksBeforeDroppingWhatWasTyped)
{
    createEveryWindow();
    int tried = 0;
    for (const QString &name : windows->names()) {
        auto *editor = qobject_cast<CodeTableEditor *>(windows->window(name));
        if (!editor || !editor->itemDialog())
            continue;
        SCOPED_TRACE(name.toStdString());
        CodeItemDialog *dialog = editor->itemDialog();
        editor->show();
        const int rowsBefore = editor->recordSet().recordCount();
        // Untouched.
        script.clear();
        bool closedAtOnce = false;
        whenShown(dialog, [&] {
            QTest::keyClick(dialog, Qt::Key_Escape);
            closedAtOnce = !dialog->isVisible();
        });
        editor->addCode();
        EXPECT_TRUE(closedAtOnce);
        EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u"|"_s).toStdString();
        // Typed into its first free line.
        QLineEdit *line = nullptr;
        bool openAfterNo = false;
        QString keptAfterNo;
        whenShown(dialog, [&] {
            for (QLineEdit *l : dialog->findChildren<QLineEdit *>()) {
                if (l->isVisible() && l->isEnabled() && !l->isReadOnly() && !qobject_cast<QComboBox *>(l->parentWidget())) {
                    line = l;
                    break;
                }
            }
            if (!line)
                return;
            typeInto(line, u"12"_s);
            QTest::keyClick(dialog, Qt::Key_Escape);
            openAfterNo = dialog->isVisible();
            keptAfterNo = line->text();
            script.answer(Prompt::Answer::Yes);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        editor->addCode();
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(script.shown().size(), 2) << script.texts().join(u"|"_s).toStdString();
        EXPECT_EQ(script.last().text, u"数据还没有保存，是否确定关闭窗口？"_s);
        EXPECT_TRUE(openAfterNo);
        EXPECT_EQ(keptAfterNo, u"12"_s);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(editor->recordSet().state(), RecordSet::State::Browse);
        EXPECT_EQ(editor->recordSet().recordCount(), rowsBefore);
        editor->hide();
        ++tried;
    }
    EXPECT_GE(tried, 5) << "the settings dialogs were found";
}

// The small dialogs the program keeps and shows again (增加下级部门, 选择部门,
// 公司信息) open centred on the window they are opened
// from, at the same place at every opening.
TEST_P(DialogFrames, KeptDialogsOpenCentredOnTheirWindowAtEveryOpening)
{
    QWidget anchor;
    // Inside the offscreen screen (800 x 600), so no dialog is kept in by its edge.
    anchor.setGeometry(40, 30, 700, 530);
    anchor.show();
    anchor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&anchor));
    for (const char *name : {"TfrmAddBookType", "TfrmDepart", "TfrmGongSi"}) {
        SCOPED_TRACE(name);
        auto *dialog = qobject_cast<QDialog *>(windows->window(QString::fromLatin1(name)));
        ASSERT_NE(dialog, nullptr);
        QList<QRect> opened;
        for (int i = 0; i < 3; ++i) {
            whenShown(dialog, [&] { opened << dialog->geometry(); });
            dialog->exec();
            anchor.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&anchor));
        }
        ASSERT_EQ(opened.size(), 3);
        EXPECT_EQ(opened.at(1), opened.at(0));
        EXPECT_EQ(opened.at(2), opened.at(0));
        EXPECT_LE((opened.at(0).center() - anchor.frameGeometry().center()).manhattanLength(), 2)
            << opened.at(0).x() << "," << opened.at(0).y();
    }
}

} // namespace
