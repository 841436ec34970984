#pragma once

// The archive query builder Tfrmfind with its saved-condition list TfrmZhtj,
// prepared for the archive, over the company of insertCompany() seen from
// the scope 公司\销售部.
#include "query_fixture.h"

#include "frame/query/findDlg.h"

#include <memory>

class ArchiveBuilderTest : public QueryTest {
protected:
    void prepare() override
    {
        insertCompany();
        login(QStringLiteral("公司\\销售部"), QStringLiteral("销售部"));
        zhtj = std::make_unique<TfrmZhtj>(dm);
        find = std::make_unique<Tfrmfind>(dm, *zhtj);
        find->prepareArchive();
    }
    void TearDown() override
    {
        find.reset();
        zhtj.reset();
        DbTest::TearDown();
    }

    std::unique_ptr<TfrmZhtj> zhtj;
    std::unique_ptr<Tfrmfind> find;
};
