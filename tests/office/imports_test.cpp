// 导入数据 of the office assistant's lists, on both engines: the import
// window with the list's caption appends the workbook's rows to the list's
// table, which has no department column to fix.
#include "office/assistant_fixture.h"

#include "frame/dialogs/drDlg.h"
#include "frame/records/recordlistform.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <xlsxwriter.h>

namespace {

using S = QString;

struct ImportCase {
    const char *window;
    const char *caption;
    const char *table;
    QList<QStringList> book;
    const char *check; // the column compared
};

class AssistantImport : public AssistantTest {
protected:
    void writeXlsx(const S &path, const QList<QStringList> &rows)
    {
        lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
        ASSERT_NE(book, nullptr);
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows.at(r).size(); ++c)
                worksheet_write_string(sheet, r, c, rows.at(r).at(c).toUtf8().constData(), nullptr);
        }
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    }

    TempProgramFolder folder;
};
KORVAN_ENGINES(AssistantImport);

TEST_P(AssistantImport, TheListsImportAppendsTheWorkbooksRows)
{
    const QList<ImportCase> cases = {
        {"Tfrmhuiyi", "导入数据_会议记录", "会议", {{S("会议名称"), S("会议主题")}, {S("年会"), S("总结")}, {S("周会"), S("安排")}},
         "会议名称"},
        {"TfrmFriend", "导入数据_我的好友", "好友", {{S("姓名"), S("性别")}, {S("张三"), S("男")}, {S("李四"), S("女")}}, "姓名"},
    };
    for (const ImportCase &c : cases) {
        const S table = S::fromUtf8(c.table);
        db().exec(S("insert into [%1] ([%2]) values ('已有')").arg(table, S::fromUtf8(c.check)));
        const S path = folder.path(S("%1.xlsx").arg(table));
        writeXlsx(path, c.book);
        auto *list = windows->as<RecordListForm>(S::fromLatin1(c.window));
        ASSERT_NE(list, nullptr) << c.window;
        list->setListMode(ListMode::lmManage);
        list->openList(S("select * from [%1]").arg(table));
        bool opened = false;
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dr = qobject_cast<TfrmDr *>(w);
                if (!dr || !dr->isVisible())
                    continue;
                opened = true;
                EXPECT_EQ(dr->windowTitle(), S::fromUtf8(c.caption));
                script.answerText(path);
                dr->findChild<QPushButton *>(S("Button1"))->click();
                script.answer(Prompt::Answer::Yes);
                dr->findChild<QPushButton *>(S("BitBtn1"))->click();
                dr->findChild<QPushButton *>(S("BitBtn2"))->click();
            }
        });
        list->findChild<QToolButton *>(S("importButton"))->click();
        EXPECT_TRUE(opened) << c.window;
        EXPECT_EQ(script.last().text, S("导入全部数据成功！")) << c.window;
        QStringList expected{S("已有")};
        for (qsizetype r = 1; r < c.book.size(); ++r)
            expected << c.book.at(r).first();
        EXPECT_EQ(tableRows(db(), table, {S::fromUtf8(c.check)}, S("order by [sid]")), expected) << c.window;
    }
}

} // namespace
