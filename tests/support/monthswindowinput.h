#pragma once

// A month window (MonthsWindow) driven as the operator drives it: a month
// named in the month picker, the list read, a month selected.
#include "frame/dialogs/dialogtest.h"
#include "frame/dialogs/newMonthDlg.h"
#include "frame/records/monthswindow.h"
#include "platform/ui/scriptedprompt.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QWindow>

namespace MonthsWindowInput {

// 新建…月份 (BitBtn1) with `month` of 2024 chosen in the picker and `answer` to the question.
// `stillOpen` tells whether the picker stood open after 确定.
inline void newMonth(MonthsWindow *window, TfrmNewMonth *picker, ScriptedPrompt &script, const char *month,
                     Prompt::Answer answer = Prompt::Answer::Yes, bool *stillOpen = nullptr)
{
    whenShown(picker, [picker, month] {
        picker->ComboBox1()->setEditText(QStringLiteral("2024"));
        picker->ComboBox2()->setEditText(QString::fromLatin1(month));
        child<QPushButton>(picker, "BitBtn1")->click();
    }, stillOpen);
    script.answer(answer);
    child<QPushButton>(window, "BitBtn1")->click();
}

// The list as shown, "month|status" per row.
inline QStringList listed(const MonthsWindow *window)
{
    QStringList out;
    for (int i = 0; i < window->ListView1()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = window->ListView1()->topLevelItem(i);
        out << item->text(0) + QLatin1Char('|') + item->text(1);
    }
    return out;
}

// Selects the first row of `month` in the list.
inline void select(const MonthsWindow *window, const QString &month)
{
    const QList<QTreeWidgetItem *> items = window->ListView1()->findItems(month, Qt::MatchExactly);
    ASSERT_FALSE(items.isEmpty()) << month.toStdString();
    window->ListView1()->setCurrentItem(items.first());
    ASSERT_TRUE(items.first()->isSelected());
}

// The windows as they stand once `button` of the month window opened the
// sheet: the active one, the modal one in front, and the window the sheet
// stands in front of (its transient parent) while open and after it closed.
struct OpenedSheet {
    bool shown = false;
    QWidget *active = nullptr;
    QWidget *modal = nullptr;
    QWindow *over = nullptr;
    QWindow *overAfterClose = nullptr;
};

inline OpenedSheet openSheet(MonthsWindow *window, QDialog *sheet, const char *button)
{
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    OpenedSheet out;
    whenShown(sheet, [&] {
        out.shown = true;
        // The activation reaches the window through the window system's queue.
        (void)QTest::qWaitFor([sheet] { return QApplication::activeWindow() == sheet; });
        out.active = QApplication::activeWindow();
        out.modal = QApplication::activeModalWidget();
        out.over = sheet->windowHandle()->transientParent();
        sheet->close();
    });
    child<QPushButton>(window, button)->click();
    out.overAfterClose = sheet->windowHandle() ? sheet->windowHandle()->transientParent() : nullptr;
    return out;
}

// Opens the sheet by `button` and checks it came in front of the month
// window, modal and active, tied to it only while open, the month window
// staying open behind it without keeping itself on top.
inline void expectSheetOpensInFront(MonthsWindow *window, QDialog *sheet, const char *button)
{
    const OpenedSheet opened = openSheet(window, sheet, button);
    ASSERT_TRUE(opened.shown);
    EXPECT_EQ(opened.active, sheet);
    EXPECT_EQ(opened.modal, sheet);
    EXPECT_EQ(opened.over, window->windowHandle());
    EXPECT_EQ(opened.overAfterClose, nullptr) << "opened from elsewhere, the sheet stands over nothing";
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->isVisible());
}

} // namespace MonthsWindowInput
