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
#include "support/xlsbytes.h"

#include <QDir>
#include <QFile>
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

    // Imports `path` into the archive as the operator does; the messages shown.
    QStringList importShown(const QString &path, int *headers)
    {
        TfrmDaoRu *d = windows->as<TfrmDaoRu>(u"TfrmDaoRu"_s);
        d->setTarget(DaoRu::Target::archive());
        QStringList shown;
        whenShown(d, [&] {
            script.clear();
            script.answerText(path);
            child<QPushButton>(d, "Button1")->click();
            *headers = d->ListView2()->topLevelItemCount();
            script.answer(Prompt::Answer::Yes);
            child<QPushButton>(d, "BitBtn1")->click();
            for (const auto &entry : script.shown()) {
                if (entry.kind == ScriptedPrompt::Kind::Message)
                    shown << entry.text;
            }
            d->reject();
        });
        d->exec();
        return shown;
    }

    // Importing `path` shows the reader's `error` first, lists no header,
    // never says it succeeded and writes nothing (no employee `number`).
    void expectImportRefused(const QString &path, const QString &error, int before, const QString &number)
    {
        int headers = -1;
        const QStringList shown = importShown(path, &headers);
        EXPECT_EQ(headers, 0);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.first(), error);
        EXPECT_FALSE(shown.contains(u"导入全部数据成功！"_s)) << shown.join(u" | "_s).toStdString();
        EXPECT_EQ(employees(), before);
        EXPECT_EQ(db().scalar(u"select count(*) from [人事档案] where [编号]=?"_s, {number}).toInt(), 0);
    }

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

        expectImportRefused(file, error, before, u"2001"_s);
    }
}

// A cell that names a shared text the table does not hold, in an .xls and
// in an .xlsx: each refuses the workbook naming the cell, and the import
// writes nothing (never X1 | 叶一 | 总公司).
TEST_P(DamagedWorkbookImport, ACellNamingAMissingTextRefusesTheImport)
{
    using namespace xlsbytes;
    const QString xls = folder.path(u"损坏.xls"_s);
    {
        QList<QByteArray> texts;
        for (const QString &t : {u"编号"_s, u"姓名"_s, u"所属部门"_s, u"叶一"_s})
            texts << wideString(t);
        QFile out(xls);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // 总公司\生产部 should be text 5; the table holds four.
        out.write(compoundFile(workbookStream(sstRecord(4, texts),
                                              labelSst(0, 0, 0) + labelSst(0, 1, 1) + labelSst(0, 2, 2)
                                                  + label(1, 0, u"X1"_s) + labelSst(1, 1, 3) + labelSst(1, 2, 4))));
    }
    replaceZipPart(file, "xl/worksheets/sheet1.xml",
                   R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c></row>)"
                   R"(<row r="2"><c r="A2" t="inlineStr"><is><t>X1</t></is></c><c r="B2" t="s"><v>4</v></c><c r="C2" t="s"><v>9</v></c></row></sheetData></worksheet>)");
    const int before = employees();
    for (const QString &path : {xls, file}) {
        SCOPED_TRACE(path.toStdString());
        QString error;
        ASSERT_FALSE(WorkbookReader::open(path, &error));
        EXPECT_TRUE(error.contains(u"单元格C2引用的第"_s)) << error.toStdString();
        expectImportRefused(path, error, before, u"X1"_s);
    }
}

// A department given as a formula whose result the workbook did not save
// (as a program that does not calculate writes it), in an .xlsx, and as a
// formula whose text result is missing, in an .xls: each refuses the
// workbook naming the cell, and the import writes nothing (never X1 under
// 总公司 or with an empty department).
TEST_P(DamagedWorkbookImport, AFormulaWithoutItsResultRefusesTheImport)
{
    using namespace xlsbytes;
    const QString xls = folder.path(u"公式.xls"_s);
    {
        QList<QByteArray> texts;
        for (const QString &t : {u"编号"_s, u"姓名"_s, u"所属部门"_s, u"叶一"_s})
            texts << wideString(t);
        // C2: a formula whose text result should follow in a STRING record.
        QByteArray formula = cellHead(1, 2, 0) + QByteArray("\0\0\0\0\0\0\xFF\xFF", 8);
        formula += QByteArray(8, '\0');
        QFile out(xls);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(compoundFile(workbookStream(sstRecord(4, texts),
                                              labelSst(0, 0, 0) + labelSst(0, 1, 1) + labelSst(0, 2, 2)
                                                  + label(1, 0, u"X1"_s) + labelSst(1, 1, 3)
                                                  + record(0x0006, formula))));
    }
    replaceZipPart(file, "xl/worksheets/sheet1.xml",
                   R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c></row>)"
                   R"(<row r="2"><c r="A2" t="inlineStr"><is><t>X1</t></is></c><c r="B2" t="s"><v>4</v></c><c r="C2"><f>"总公司\"&amp;"生产部"</f><v></v></c></row></sheetData></worksheet>)");
    const int before = employees();
    const struct {
        QString path;
        QString cell;
    } cases[] = {
        {file, u"工作表的单元格C2是公式，文件中没有保存计算结果：请用电子表格程序打开并保存后再导入！"_s},
        {xls, u"工作表的单元格C2是公式，它的文字结果缺失，记录已损坏！"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        ASSERT_FALSE(WorkbookReader::open(c.path, &error));
        EXPECT_EQ(error, u"文件【%1】不是可读取的 Excel 工作簿：%2"_s.arg(QDir::toNativeSeparators(c.path), c.cell));
        expectImportRefused(c.path, error, before, u"X1"_s);
    }
}

} // namespace
