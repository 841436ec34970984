#pragma once

// The record form on the test database, shown without a modal loop, with the
// frame's windows registered and a scripted prompt.
#include "archive_fixture.h"
#include "frame/dialogs/dialogtest.h"

#include "affairs/navigators.h"
#include "archive/addRenShiDlg.h"
#include "archive/employeesave.h"
#include "frame/dialogs/departDlg.h"
#include "frame/records/recordservices.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/columnboxes.h"
#include "platform/ui/scriptedprompt.h"
#include "support/scopedrecordservices.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <memory>

class RecordForm : public ArchiveTest {
protected:
    void prepare() override
    {
        ArchiveTest::prepare();
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
        dm.op.firstDep = QStringLiteral("总公司");
        const int root = rootDepartmentId(db());
        insertDepartment(db(), root, QStringLiteral("生产部"), 1);
        insertDepartment(db(), root, QStringLiteral("销售部"), 2);
        RecordServices::current().printReport = nullptr;
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerArchiveRecordForm(*windows, affairsStartingValues());
        form = windows->as<TfrmAddRenShi>(QStringLiteral("TfrmAddRenShi"));
    }
    void TearDown() override
    {
        windows.reset();
        clock.reset();
        ArchiveTest::TearDown();
    }

    // The form shown without a modal loop on the archive's current row.
    void showOn(RecordSet &rs)
    {
        form->bindArchive(rs);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    RecordSet &adding()
    {
        RecordSet &rs = openArchive();
        appendNewEmployee(rs);
        return rs;
    }
    QLineEdit *edit(const char *field) const { return qobject_cast<QLineEdit *>(form->fieldWidget(QString::fromUtf8(field))); }
    QComboBox *combo(const char *field) const { return qobject_cast<QComboBox *>(form->fieldWidget(QString::fromUtf8(field))); }
    QWidget *field(const char *name) const { return form->fieldWidget(QString::fromUtf8(name)); }
    QStringList items(QComboBox *box) const
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    void type(const char *fieldName, const QString &text)
    {
        QLineEdit *e = edit(fieldName);
        e->setFocus();
        e->selectAll();
        typeText(e, text);
    }
    // Pastes over the whole text of a line edit, as Ctrl+V does.
    void paste(const char *fieldName, const QString &text)
    {
        QLineEdit *e = edit(fieldName);
        // The box would refuse a paste past its column: this one comes as a
        // stored value would, for the save to refuse.
        e->setMaxLength(1000000);
        limitLength(e, 0);
        e->setFocus();
        e->selectAll();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    }
    // Chooses a department in the picker: the path of names below the root.
    void chooseDepartment(const QStringList &names)
    {
        auto *picker = windows->as<TfrmDepart>(QStringLiteral("TfrmDepart"));
        whenShown(picker, [&] {
            auto *tree = picker->findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
            QTreeWidgetItem *node = tree->topLevelItem(0);
            for (const QString &name : names) {
                QTreeWidgetItem *next = nullptr;
                for (int i = 0; node && i < node->childCount(); ++i) {
                    if (node->child(i)->text(0) == name)
                        next = node->child(i);
                }
                node = next;
            }
            ASSERT_NE(node, nullptr);
            tree->setCurrentItem(node);
            click(picker, "Button1");
        });
        QTest::mouseDClick(edit("所属部门"), Qt::LeftButton);
    }
    void enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }
    // A key of the whole form (F2, F3, F4, Esc) with the form active, as it
    // is when the operator presses it.
    void press(Qt::Key key)
    {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        QTest::keyClick(form, key);
    }

    std::unique_ptr<FixedClock> clock;
    TempProgramFolder folder;
    ScriptedPrompt script;
    ScopedRecordServices services;
    std::unique_ptr<WindowRegistry> windows;
    TfrmAddRenShi *form = nullptr;
};
