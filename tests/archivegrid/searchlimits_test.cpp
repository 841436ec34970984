// The archive window's quick search and simple find with a text that cannot
// be searched for: longer than the column it searches, or holding control
// characters. The message names the column and the list stays as it was: no
// SQL runs.
#include "archive/archivequery.h"
#include "archive/renshiManDlg.h"
#include "archive/renshiNavigator.h"
#include "frame/frame_fixture.h"
#include "frame/records/recordservices.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/scriptedprompt.h"
#include "support/scopedrecordservices.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Each copy of this character takes two QChars, so fifty of them have a QString size of 100. That
// tells a limit counted in characters from one counted in UTF-16 units.
const QString kNonBmp = QString::fromUcs4(U"\U00020000"); // 𠀀

TEST(QuickSearchProblem, NamesTheColumnAndMeasuresTheTrimmedText)
{
    // The text is 51 characters for 编号 and 拼音, one past the limit. The indexes 0, 1 and 2 choose
    // the column that replaces %1.
    const QString tooLong = u"【%1】的查询内容超过 50 个字符，不能查询！"_s;
    EXPECT_EQ(ArchiveQuery::quickSearchProblem(0, QString(51, QLatin1Char('1'))), tooLong.arg(u"编号"_s));
    EXPECT_EQ(ArchiveQuery::quickSearchProblem(1, QString(1000000, QChar(0x5F20))), tooLong.arg(u"姓名"_s));
    EXPECT_EQ(ArchiveQuery::quickSearchProblem(2, QString(51, QLatin1Char('Z'))), tooLong.arg(u"拼音"_s));
    // A QString may hold a null in its middle or at its end, so the check has to look at the whole
    // length and not stop at the null.
    EXPECT_EQ(ArchiveQuery::quickSearchProblem(1, u"张"_s + QChar(0)),
              u"【姓名】的查询内容含有控制字符，不能查询！"_s);
    // Blanks around the text are not searched; 50 characters outside the BMP fit.
    EXPECT_EQ(ArchiveQuery::quickSearchProblem(1, u"  "_s + kNonBmp.repeated(50) + u"\t "_s), std::nullopt);
}

class ArchiveSearchLimits : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        // The rows go in out of number order. Two of the three names contain 张, so a search for it
        // gives 1002 and 1003, which differs from both the full list and an empty one.
        for (const auto &[number, name] : {std::pair{"1003", "张三"}, std::pair{"1001", "李四"}, std::pair{"1002", "张小明"}})
            db().exec(u"insert into [人事档案] ([编号],[姓名],[拼音],[所属部门]) values (?,?,?,?)"_s,
                      {QString::fromUtf8(number), QString::fromUtf8(name), u"ZS"_s, u"总公司\\生产部"_s});
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerArchivePages(*windows);
        w = windows->as<TfrmRenShiMan>(u"TfrmRenShiMan"_s);
        w->show();
    }
    void TearDown() override
    {
        // Members are destroyed only after TearDown has returned, so the registry, built on dm, is
        // released here by hand before the base class tears down. The pointer w must not be used
        // after this.
        windows.reset();
        DataModuleTest::TearDown();
    }
    // The numbers listed, in number order.
    QStringList listed()
    {
        // Rows are read by index from 0. The test compares the current record after calling this,
        // so reading must not move it.
        QStringList out;
        for (int r = 0; r < w->ADOQuery1().recordCount(); ++r)
            out << w->ADOQuery1().valueAt(r, u"编号"_s).toString();
        out.sort();
        return out;
    }
    void search(const char *radio, const QString &text)
    {
        // The radio button chooses the column: 1 is 编号, 2 is 姓名, 3 is 拼音. The Return key comes
        // last, when the column and the text are both in place.
        w->findChild<QRadioButton *>(QString::fromLatin1(radio))->setChecked(true);
        w->findChild<QCheckBox *>(u"CheckBox1"_s)->setChecked(true);
        auto *edit = w->findChild<QLineEdit *>(u"Edit1"_s);
        // QLineEdit cuts a text to its maximum length, 32767 by default, so the limit has to be
        // raised before setText or the million characters would arrive shortened.
        edit->setMaxLength(2000000); // the whole pasted text, whatever the box's own limit
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    TempProgramFolder folder;
    ScopedRecordServices services;
    std::unique_ptr<WindowRegistry> windows;
    ScriptedPrompt script;
    TfrmRenShiMan *w = nullptr;
};
KORVAN_ENGINES(ArchiveSearchLimits);

TEST_P(ArchiveSearchLimits, AQuickSearchThatCannotRunLeavesTheListAsItWas)
{
    // The list is narrowed first, so that a reset to the full three rows would show as a change.
    search("RadioButton2", u"张"_s);
    ASSERT_EQ(listed(), (QStringList{u"1002"_s, u"1003"_s}));
    // The second record is made current, so a requery that went back to the first row would be
    // noticed.
    w->ADOQuery1().setRecNo(2);
    const QString current = w->ADOQuery1().value(u"编号"_s).toString();
    ASSERT_TRUE(script.shown().isEmpty());

    // The last case holds 0x7F between Z and S. The hex escape ends before S, which is no hex
    // digit.
    const struct {
        const char *radio;
        QString text;
        QString message;
    } cases[] = {
        {"RadioButton2", QString(1000000, QChar(0x5F20)), u"【姓名】的查询内容超过 50 个字符，不能查询！"_s},
        {"RadioButton2", u"张"_s + QChar(0), u"【姓名】的查询内容含有控制字符，不能查询！"_s},
        {"RadioButton1", QString(51, QLatin1Char('1')), u"【编号】的查询内容超过 50 个字符，不能查询！"_s},
        {"RadioButton3", u"Z\x7fS"_s, u"【拼音】的查询内容含有控制字符，不能查询！"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        script.clear();
        search(c.radio, c.text);
        ASSERT_EQ(script.shown().size(), 1) << "one message and no database error";
        EXPECT_EQ(script.last().text, c.message);
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(listed(), (QStringList{u"1002"_s, u"1003"_s})) << "no search ran";
        EXPECT_EQ(w->ADOQuery1().value(u"编号"_s).toString(), current);
        EXPECT_EQ(w->findChild<QLineEdit *>(u"Edit1"_s)->text(), c.text);
    }

    // 50 characters outside the BMP are searched: nobody has that name.
    script.clear();
    // The empty list proves that this search ran, since a refusal would have left the two rows of
    // the first search.
    search("RadioButton2", kNonBmp.repeated(50));
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(listed().isEmpty());
}

TEST_P(ArchiveSearchLimits, ASimpleFindThatCannotRunWritesNoHistoryAndKeepsTheList)
{
    QString value = QString(51, QChar(0x5F20));
    // The service reads value by reference, so assigning a new text below changes what the next
    // find is given.
    RecordServices::current().easyFind = [&] { return std::optional(std::make_pair(u"姓名"_s, value)); };
    const QStringList before = listed();
    ASSERT_EQ(before.size(), 3);
    w->easyQuery();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, u"【姓名】的查询内容超过 50 个字符，不能查询！"_s);
    EXPECT_EQ(listed(), before);
    // The count stays 0, so the text is checked before the history is written.
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录]"_s).toInt(), 0);

    script.clear();
    // The text stands at the end of 张小明, so the find matches inside a name and not just at its
    // start.
    value = u"小明"_s;
    w->easyQuery();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(listed(), QStringList{u"1002"_s});
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录]"_s).toInt(), 1);
}

} // namespace
