#pragma once

// The office assistant's windows as an operator drives them: admin signed
// in to 总公司\生产部 on 2026-03-02, the office pages registered, the
// program's questions answered by the script, and the query over a
// module's own fields answered by the real builder TfrmfindZp filled by the
// test.
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/query/findElseDlg.h"
#include "frame/records/recordservices.h"
#include "frame/shell/shellcontext.h"
#include "office/navigators.h"
#include "platform/ui/scriptedprompt.h"
#include "support/builderinput.h"
#include "support/scopedrecordservices.h"
#include "support/tablerows.h"

#include <QAbstractButton>
#include <QDateTime>

#include <functional>
#include <memory>

class AssistantTest : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        windows = std::make_unique<WindowRegistry>(dm);
        registerOfficePages(*windows);
    }
    void TearDown() override
    {
        builder.reset();
        windows.reset();
        clock.reset();
        DataModuleTest::TearDown();
    }

    // The next queries are answered by TfrmfindZp: prepared as the window
    // asks, filled by `fill`, then accepted; its title is kept in queryTitle.
    void answerQueries(std::function<void(TfrmfindZp &)> fill)
    {
        builder = std::make_unique<TfrmfindZp>(dm);
        RecordServices::current().fieldQuery = [this, fill](const QueryFields &fields,
                                                            const QString &title) -> std::optional<QString> {
            queryTitle = title;
            builder->prepare(title, fields.text, fields.number, fields.date, fields.sort);
            showActive(builder.get());
            fill(*builder);
            child<QAbstractButton>(builder.get(), "BitBtn1")->click();
            builder->hide();
            if (!builder->isOk)
                return std::nullopt;
            return QStringLiteral("where ") + builder->condStr;
        };
    }

    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<WindowRegistry> windows;
    std::unique_ptr<TfrmfindZp> builder;
    QString queryTitle;
    ScopedRecordServices services;
    ScriptedPrompt script;
};
