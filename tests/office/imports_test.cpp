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

using namespace Qt::StringLiterals;

namespace {

// Seeds each list's table with one row, drives the import dialog over a workbook written for that
// case, and compares one column of the table with the seeded row followed by the workbook's data
// rows. The dialog is worked from a callback queued before the click that opens it, so the answers
// and the checks on the dialog run inside that click. The first row of a case's book holds the
// column headings and is not expected in the table.
struct ImportCase {
    const char *window;
    const char *caption;
    const char *table;
    QList<QStringList> book;
    const char *check; // the column compared
};

class AssistantImport : public AssistantTest {
protected:
    // The ASSERT macros return from this helper only, so it has to be void, and a failed write
    // marks the test failed without stopping the caller.
    void writeXlsx(const QString &path, const QList<QStringList> &rows)
    {
        lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
        ASSERT_NE(book, nullptr);
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows.at(r).size(); ++c)
                worksheet_write_string(sheet, r, c, rows.at(r).at(c).toUtf8().constData(), nullptr);
        }
        // libxlsxwriter assembles the file on close, so nothing can be imported from the path
        // before this, and a write error shows up here.
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    }

    TempProgramFolder folder;
};
KORVAN_ENGINES(AssistantImport);

TEST_P(AssistantImport, TheListsImportAppendsTheWorkbooksRows)
{
    const QList<ImportCase> cases = {
        {"Tfrmhuiyi", "导入数据_会议记录", "会议", {{u"会议名称"_s, u"会议主题"_s}, {u"年会"_s, u"总结"_s}, {u"周会"_s, u"安排"_s}},
         "会议名称"},
        {"TfrmFriend", "导入数据_我的好友", "好友", {{u"姓名"_s, u"性别"_s}, {u"张三"_s, u"男"_s}, {u"李四"_s, u"女"_s}}, "姓名"},
    };
    for (const ImportCase &c : cases) {
        const QString table = QString::fromUtf8(c.table);
        // A row that is there beforehand tells appending from replacing: it has to survive and
        // come first by sid.
        db().exec(u"insert into [%1] ([%2]) values ('已有')"_s.arg(table, QString::fromUtf8(c.check)));
        const QString path = folder.path(u"%1.xlsx"_s.arg(table));
        writeXlsx(path, c.book);
        auto *list = windows->as<RecordListForm>(QString::fromLatin1(c.window));
        ASSERT_NE(list, nullptr) << c.window;
        list->setListMode(ListMode::lmManage);
        list->openList(u"select * from [%1]"_s.arg(table));
        bool opened = false;
        // Queued before the click below, because opened is read as soon as that click returns. The
        // captures by reference are valid only while this round of the loop lasts.
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dr = qobject_cast<TfrmDr *>(w);
                if (!dr || !dr->isVisible())
                    continue;
                opened = true;
                EXPECT_EQ(dr->windowTitle(), QString::fromUtf8(c.caption));
                // The path and the later Yes are queued ahead of the clicks that ask for them.
                script.answerText(path);
                dr->findChild<QPushButton *>(u"Button1"_s)->click();
                script.answer(Prompt::Answer::Yes);
                dr->findChild<QPushButton *>(u"BitBtn1"_s)->click();
                dr->findChild<QPushButton *>(u"BitBtn2"_s)->click();
            }
        });
        list->findChild<QToolButton *>(u"importButton"_s)->click();
        EXPECT_TRUE(opened) << c.window;
        EXPECT_EQ(script.last().text, u"导入全部数据成功！"_s) << c.window;
        QStringList expected{u"已有"_s};
        // Index 0 is the heading row. For the meetings this gives 已有, 年会, 周会.
        for (qsizetype r = 1; r < c.book.size(); ++r)
            expected << c.book.at(r).first();
        EXPECT_EQ(tableRows(db(), table, {QString::fromUtf8(c.check)}, u"order by [sid]"_s), expected) << c.window;
    }
}

} // namespace
