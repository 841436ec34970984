/*
 * Drives exportGrid from the save dialog to the closing question, with the dialogs answered from a
 * script and the output going to a temporary folder. A test first queues the typed path, then the
 * answers in the order the questions will come, and then calls exportGrid. The checks look at the
 * returned path, at the dialogs the script recorded and at what is left on disk. The fixture swaps
 * in its own file opener before a test and removes it afterwards, so a Yes to the last question
 * ends in a list instead of starting a program.
 */
#include "gridsample.h"

#include "platform/shell/shell.h"
#include "platform/ui/griddocuments.h"
#include "platform/ui/gridexport.h"
#include "platform/ui/scriptedprompt.h"
#include "platform/ui/waitwindow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Also notes the folder each save dialog starts in and whether a wait window
// was still open when a question or message came up.
class RecordingPrompt : public ScriptedPrompt {
public:
    // Filled before the base class answers, so a cancelled dialog leaves an entry too.
    QStringList folders;
    // One entry for each question or message, in order of appearance. Comparing it with {0}
    // therefore proves two things: a single box came up, and no wait window was open behind it.
    QList<int> openWaitWindows;

    QString chooseFileToSave(const QString &caption, const QString &folder, const QString &filter) override
    {
        folders.append(folder);
        return ScriptedPrompt::chooseFileToSave(caption, folder, filter);
    }
    Answer ask(const QString &text, const QString &caption, Buttons buttons, Icon icon) override
    {
        openWaitWindows.append(WaitWindow::openCount());
        return ScriptedPrompt::ask(text, caption, buttons, icon);
    }
    void message(const QString &text, const QString &caption, Icon icon) override
    {
        openWaitWindows.append(WaitWindow::openCount());
        ScriptedPrompt::message(text, caption, icon);
    }
};

// A file that cannot be opened and an empty one give the same empty array, so a non-empty result
// proves that the file exists and has content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString successQuestion(const QString &target)
{
    return u"文件导出成功！路径为【%1】是否现在打开此文件？"_s.arg(target);
}

class ExportGridFlow : public testing::Test {
protected:
    void SetUp() override
    {
        // The opener captures this fixture and is kept by Shell, not by the test. TearDown has to
        // clear it, or Shell would hold a pointer to a destroyed object.
        Shell::setFileOpener([this](const QString &path) {
            opened.append(path);
            // Read when the file is opened, not when the opener is installed, so a test can still
            // change the flag in its body.
            return openSucceeds;
        });
    }
    void TearDown() override { Shell::setFileOpener({}); }

    QString file(const QString &name) const { return dir.filePath(name); }
    // Folders are listed as well as files, so a leftover temporary file or an unwanted folder
    // makes the comparison fail.
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

    QTemporaryDir dir;
    RecordingPrompt script;
    QStringList opened;
    bool openSucceeds = true;
};

TEST_F(ExportGridFlow, CancelInTheSaveDialogWritesNothing)
{
    // No text is queued, and the save dialog then counts as cancelled. An empty return value is
    // how exportGrid reports that nothing was written.
    EXPECT_TRUE(exportGrid(sampleGrid(), ExportFormat::Excel).isEmpty());
    // Must be an ASSERT: the next line indexes the list and would be out of range if no dialog had
    // come up.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).kind, ScriptedPrompt::Kind::SaveFile);
    EXPECT_TRUE(filesInDir().isEmpty());
    EXPECT_EQ(WaitWindow::openCount(), 0);
}

struct TargetCase {
    ExportFormat format;
    const char *filter;
    const char *typed;
    const char *written;
};

// Found by gtest through argument-dependent lookup, so it must stay in the namespace of
// TargetCase. Without it a failing case would be printed as raw bytes, mostly pointers.
void PrintTo(const TargetCase &c, std::ostream *os)
{
    *os << '"' << c.typed << "\" -> \"" << c.written << '"';
}

class ExportGridTarget : public ExportGridFlow, public testing::WithParamInterface<TargetCase> {};

TEST_P(ExportGridTarget, AppendsTheExtensionOnlyWhenMissing)
{
    const TargetCase &c = GetParam();
    const QString target = file(QString::fromUtf8(c.written));
    script.answerText(file(QString::fromUtf8(c.typed)));

    // The returned path is the one written, not the one typed: typing "a" for Excel returns the
    // path of "a.xlsx".
    EXPECT_EQ(exportGrid(sampleGrid(), c.format), target);
    EXPECT_EQ(script.shown().at(0).text, QString::fromUtf8(c.filter));
    // Comparing the whole listing also shows that typing "a" leaves no file called "a" next to
    // "a.xlsx".
    EXPECT_EQ(filesInDir(), QStringList{QString::fromUtf8(c.written)});
    EXPECT_FALSE(readAll(target).isEmpty());
    EXPECT_EQ(script.texts().last(), successQuestion(target));
}

// The extension is matched without regard to case and the typed spelling is kept, so "A.XLSX"
// stays as it is. A different extension counts as part of the name: "a.xls" becomes "a.xls.xlsx".
INSTANTIATE_TEST_SUITE_P(Names, ExportGridTarget, testing::Values(
    TargetCase{ExportFormat::Excel, "Excel 文件 (*.xlsx)", "a.xlsx", "a.xlsx"},
    TargetCase{ExportFormat::Excel, "Excel 文件 (*.xlsx)", "a", "a.xlsx"},
    TargetCase{ExportFormat::Excel, "Excel 文件 (*.xlsx)", "A.XLSX", "A.XLSX"},
    TargetCase{ExportFormat::Excel, "Excel 文件 (*.xlsx)", "a.xls", "a.xls.xlsx"},
    TargetCase{ExportFormat::Word, "Word 文件 (*.rtf)", "b", "b.rtf"},
    TargetCase{ExportFormat::Word, "Word 文件 (*.rtf)", "b.Rtf", "b.Rtf"},
    TargetCase{ExportFormat::Text, "文本文件 (*.txt)", "c.txt", "c.txt"},
    TargetCase{ExportFormat::Html, "网页文件 (*.htm)", "d", "d.htm"}));

TEST_F(ExportGridFlow, TheFileHoldsTheChosenFormat)
{
    script.answerText(file(u"grid"_s));
    exportGrid(sampleGrid(), ExportFormat::Text);
    EXPECT_EQ(readAll(file(u"grid.txt"_s)), gridToText(sampleGrid()));
}

TEST_F(ExportGridFlow, ExistingFileAnsweredNoStaysAsItWas)
{
    const QString target = file(u"a.txt"_s);
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    // Closing flushes the three bytes to disk and releases the file, so the export meets a
    // finished file that nobody holds open.
    old.close();
    script.answerText(target);
    script.answer(Prompt::Answer::No);

    EXPECT_TRUE(exportGrid(sampleGrid(), ExportFormat::Text).isEmpty());
    EXPECT_EQ(readAll(target), QByteArray("old"));
    // The save dialog and the replace question. After No there is neither a success question nor a
    // failure message.
    ASSERT_EQ(script.shown().size(), 2);
    const auto &question = script.shown().at(1);
    EXPECT_EQ(question.text, u"已经存在此文件【%1】，是否替换？"_s.arg(target));
    EXPECT_EQ(question.caption, u"确认"_s);
    EXPECT_EQ(question.buttons, Prompt::Buttons::YesNo);
    EXPECT_EQ(question.icon, Prompt::Icon::Exclamation);
}

TEST_F(ExportGridFlow, ExistingFileAnsweredYesIsReplaced)
{
    const QString target = file(u"a.txt"_s);
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // Typed without the extension on purpose. The check for an existing file has to use the
    // completed name a.txt; a check on "a" would find nothing and overwrite the old file unasked.
    script.answerText(file(u"a"_s));
    // Taken by the replace question, which comes first. The success question finds no queued
    // answer left.
    script.answer(Prompt::Answer::Yes);

    EXPECT_EQ(exportGrid(sampleGrid(), ExportFormat::Text), target);
    EXPECT_EQ(readAll(target), gridToText(sampleGrid()));
    EXPECT_EQ(filesInDir(), QStringList{u"a.txt"_s});
    EXPECT_EQ(script.texts().last(), successQuestion(target));
}

TEST_F(ExportGridFlow, SuccessQuestionAfterTheWaitWindowClosed)
{
    const QString target = file(u"a.htm"_s);
    script.answerText(target);

    exportGrid(sampleGrid(), ExportFormat::Html);
    ASSERT_EQ(script.shown().size(), 2);
    const auto &question = script.shown().at(1);
    EXPECT_EQ(question.kind, ScriptedPrompt::Kind::Question);
    EXPECT_EQ(question.text, successQuestion(target));
    EXPECT_EQ(question.caption, u"提示确认"_s);
    EXPECT_EQ(question.buttons, Prompt::Buttons::YesNo);
    EXPECT_EQ(question.icon, Prompt::Icon::Information);
    EXPECT_EQ(script.openWaitWindows, QList<int>{0});
    // Answered No: nothing is opened.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ExportGridFlow, YesOpensTheFile)
{
    const QString target = file(u"a.rtf"_s);
    script.answerText(target);
    // The target does not exist yet, so no replace question uses up this answer and it reaches the
    // success question.
    script.answer(Prompt::Answer::Yes);

    exportGrid(sampleGrid(), ExportFormat::Word);
    EXPECT_EQ(opened, QStringList{target});
    EXPECT_EQ(script.shown().size(), 2);
}

TEST_F(ExportGridFlow, AFileNothingCanOpenIsSaidSo)
{
    openSucceeds = false;
    const QString target = file(u"a.rtf"_s);
    script.answerText(target);
    script.answer(Prompt::Answer::Yes);

    exportGrid(sampleGrid(), ExportFormat::Word);
    // Save dialog, success question, then the message that the file could not be opened. The
    // export itself has succeeded by then.
    ASSERT_EQ(script.shown().size(), 3);
    EXPECT_EQ(script.last().kind, ScriptedPrompt::Kind::Message);
    EXPECT_TRUE(script.last().text.contains(target));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
}

TEST_F(ExportGridFlow, WriteFailureIsReportedAndNeverCalledSuccess)
{
    const QString missing = file(u"missing"_s);
    // The folder is not created, so writing into it must fail.
    script.answerText(missing + u"/a"_s);

    EXPECT_TRUE(exportGrid(sampleGrid(), ExportFormat::Excel).isEmpty());
    ASSERT_EQ(script.shown().size(), 2);
    const auto &failure = script.shown().at(1);
    EXPECT_EQ(failure.kind, ScriptedPrompt::Kind::Message);
    EXPECT_TRUE(failure.text.startsWith(u"文件导出失败："_s)) << failure.text.toStdString();
    EXPECT_TRUE(failure.text.contains(missing)) << failure.text.toStdString();
    EXPECT_EQ(failure.caption, u"提示"_s);
    EXPECT_EQ(failure.icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(script.openWaitWindows, QList<int>{0});
    // The failed export must not create the missing folder or leave a partial file behind.
    EXPECT_TRUE(filesInDir().isEmpty());
}

TEST_F(ExportGridFlow, TheNextSaveDialogStartsInTheLastFolder)
{
    // The folder must exist, or the first export would fail instead of setting the last folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"sub"_s));
    script.answerText(file(u"sub/a.txt"_s));
    exportGrid(sampleGrid(), ExportFormat::Text);
    exportGrid(sampleGrid(), ExportFormat::Excel); // cancelled

    ASSERT_EQ(script.folders.size(), 2);
    // Entry 0 is left unchecked. Entry 1 was recorded although that dialog was cancelled.
    EXPECT_EQ(script.folders.at(1), file(u"sub"_s));
}

} // namespace
