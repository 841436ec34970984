/*
 * Stores a small set of employees, builds the window registry, and offers helpers that open the
 * archive window, read its listed numbers and drive its search. prepare() signs in, stores the
 * rows and creates the registry in that order, so a window requested later finds them all in
 * place. Windows are fetched from the registry by name, and the registry is dropped before the
 * base class tears down.
 */
#pragma once

// The employee archive window over five employees, the operator signed in
// with the scope 总公司\\生产部: what the archive window tests share.
#include "archive/renshiManDlg.h"
#include "archive/renshiNavigator.h"
#include "frame/frame_fixture.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/scriptedprompt.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>

class ArchiveGrid : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        // Three of the five fall in scope. 总公司\生产部二 begins with the same text as 总公司\生产部 but is
        // another department, so it catches a plain prefix comparison; O'Neil catches a quote that
        // is not bound.
        const char *const people[][5] = {
            {"1003", "张三", "ZS", "男", "总公司\\生产部"},        {"1001", "李四", "LS", "女", "总公司\\生产部\\一车间"},
            {"1002", "王小明", "WXM", "女", "总公司\\生产部"},     {"1004", "赵六", "ZL", "男", "总公司\\生产部二"},
            {"1005", "O'Neil", "ONeil", "男", "总公司\\销售部"},
        };
        for (const auto &p : people)
            db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[拼音],[性别],[所属部门]) values (?,?,?,?,?)"),
                      {QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2]), QString::fromUtf8(p[3]),
                       QString::fromUtf8(p[4])});
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerArchivePages(*windows);
    }
    void TearDown() override
    {
        windows.reset();
        DataModuleTest::TearDown();
    }
    TfrmRenShiMan *window()
    {
        auto *w = windows->as<TfrmRenShiMan>(QStringLiteral("TfrmRenShiMan"));
        if (!w->isVisible())
            w->show();
        return w;
    }
    QStringList listed(TfrmRenShiMan *w)
    {
        QStringList out;
        for (int r = 0; r < w->ADOQuery1().recordCount(); ++r)
            out << w->ADOQuery1().valueAt(r, QStringLiteral("编号")).toString();
        return out;
    }
    void search(TfrmRenShiMan *w, const char *radio, bool fuzzy, const QString &text)
    {
        w->findChild<QRadioButton *>(QString::fromLatin1(radio))->setChecked(true);
        w->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->setChecked(fuzzy);
        auto *edit = w->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        edit->setText(text);
        // Return starts the search, so the field choice, the fuzzy box and the text must be set
        // before it.
        QTest::keyClick(edit, Qt::Key_Return);
    }

    TempProgramFolder folder;
    std::unique_ptr<WindowRegistry> windows;
    ScriptedPrompt script;
};
