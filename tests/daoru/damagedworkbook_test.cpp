// A workbook whose shared texts are damaged, opened and imported through the
// archive's import window: the reader's refusal is what the operator sees,
// and nothing of the workbook is written (never 总公司 for 总公司\生产部).
#include "frame/daoru/daoruDlg.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/scriptedprompt.h"
#include "support/workbookzip.h"

#include <QDir>
#include <QPushButton>
#include <QTreeWidget>

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {

class DamagedWorkbookImport : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerArchivePages(*windows);
        file = folder.path(u"员工.xlsx"_s);
        lxw_workbook *book = workbook_new(QFile::encodeName(file).constData());
        ASSERT_NE(book, nullptr);
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        const QList<QStringList> rows{{u"编号"_s, u"姓名"_s, u"所属部门"_s}, {u"2001"_s, u"张三"_s, u"总公司\\生产部"_s}};
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows.at(r).size(); ++c)
                worksheet_write_string(sheet, r, c, rows.at(r).at(c).toUtf8().constData(), nullptr);
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    }
    void TearDown() override
    {
        windows.reset();
        DataModuleTest::TearDown();
    }
    int employees() { return db().scalar(u"select count(*) from [人事档案]"_s).toInt(); }

    TempProgramFolder folder;
    QString file;
    std::unique_ptr<WindowRegistry> windows;
    ScriptedPrompt script;
};
KORVAN_ENGINES(DamagedWorkbookImport);

TEST_P(DamagedWorkbookImport, ADamagedSharedTextRefusesTheWorkbookAndWritesNothing)
{
    ASSERT_TRUE(WorkbookReader::open(file));
    const QByteArray texts = u"<si><t>编号</t></si><si><t>姓名</t></si><si><t>所属部门</t></si>"
                             u"<si><t>2001</t></si><si><t>张三</t></si>"_s.toUtf8();
    const struct {
        const char *name;
        QByteArray strings;
    } cases[] = {
        {"malformed", "<sst>" + texts + u"<si><t>总公司\\生产部</si></sst>"_s.toUtf8()},
        {"entity", R"(<!DOCTYPE sst [<!ENTITY d "总公司\生产部">]><sst>)" + texts + "<si><t>&d;</t></si></sst>"},
    };
    const int before = employees();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        replaceZipPart(file, "xl/sharedStrings.xml", c.strings);
        QString error;
        ASSERT_FALSE(WorkbookReader::open(file, &error));
        const QString refusal = u"文件【%1】不是可读取的 Excel 工作簿：压缩包中的【xl/sharedStrings.xml】"_s.arg(
            QDir::toNativeSeparators(file));
        EXPECT_TRUE(error.startsWith(refusal)) << error.toStdString();

        TfrmDaoRu *d = windows->as<TfrmDaoRu>(u"TfrmDaoRu"_s);
        d->setTarget(DaoRu::Target::archive());
        QStringList shown;
        int headers = -1;
        whenShown(d, [&] {
            script.clear();
            script.answerText(file);
            child<QPushButton>(d, "Button1")->click();
            headers = d->ListView2()->topLevelItemCount();
            script.answer(Prompt::Answer::Yes);
            child<QPushButton>(d, "BitBtn1")->click();
            for (const auto &entry : script.shown()) {
                if (entry.kind == ScriptedPrompt::Kind::Message)
                    shown << entry.text;
            }
            d->reject();
        });
        d->exec();
        EXPECT_EQ(headers, 0);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.first(), error);
        EXPECT_FALSE(shown.contains(u"导入全部数据成功！"_s)) << shown.join(u" | "_s).toStdString();
        EXPECT_EQ(employees(), before);
        EXPECT_EQ(db().scalar(u"select count(*) from [人事档案] where [编号]='2001'"_s).toInt(), 0);
    }
}

} // namespace
