// 全部人才 of the first-selection window over 20,000 talents, then 1,000
// screening adds by 保存并继续 on a plan with 5,000 passed first-selection
// rows: every save sets the plan to 招聘筛选, copies the candidate's columns
// into the new screening row and posts it in one transaction, and reopens the
// plan's candidates without the row just screened. Measured against the same
// SELECTs, UPDATE and INSERT, prepared once on a plain Qt connection, each
// save in its own transaction, on the same engine.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/screening_add_bench [--talents N] [--passed N] [--adds N] [--runs N]
//
// Before every run (not timed) the screening rows are deleted, so every run
// does the same work. PostgreSQL is measured too when KORVAN_TEST_PG names a
// server.
#include "company.h"

#include "frame/dm.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "recruit/navigator.h"
#include "recruit/screening.h"
#include "recruit/selection.h"
#include "platform/ui/scriptedprompt.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The defaults satisfy adds <= passed <= talents. main clamps the command-line values to the same
// order, and the row counts checked after a run rely on it.
struct Options {
    int talents = 20000;
    int passed = 5000;
    int adds = 1000;
    int runs = 3;
};

const QString kPlan = u"春季招聘"_s;
// Serves as both the insert list and the select list in fill, and as the middle of the INSERT in
// bare. The list named copied in bare starts with the same six names in the same order, because
// its values are bound by position.
const QString kCopied = u"[姓名],[性别],[出生日期],[联系电话],[手机号码],[身份证号]"_s;

// The talents (every tenth one hired), the plan and its passed first-selection rows.
void fill(Db &db, const Options &o)
{
    // A full batch binds 400 x 7 = 2,800 values, which stays below the number of parameters either
    // engine accepts in one statement.
    constexpr int perStatement = 400;
    Transaction tx(db);
    for (int start = 0; start < o.talents; start += perStatement) {
        // The last batch may be short: 1,000 talents go in as 400, 400 and 200.
        const int end = std::min(o.talents, start + perStatement);
        QStringList tuples;
        QVariantList binds;
        for (int k = start; k < end; ++k) {
            tuples << u"(?,?,?,?,?,?,?)"_s;
            // k % 10 is 0 for talents 0, 10, 20 and so on, and these get the status 录用 that the
            // 全部人才 list leaves out.
            binds << u"人才%1"_s.arg(k) << (k % 2 ? u"男"_s : u"女"_s)
                  << u"1990-01-01"_s << u"ID%1"_s.arg(k) << u"010"_s
                  << u"139%1"_s.arg(k) << (k % 10 ? u"待聘"_s : u"录用"_s);
        }
        db.exec(u"insert into [人才储备] ([姓名],[性别],[出生日期],[身份证号],[联系电话],[手机号码],[状态]) values "_s
                    + tuples.join(QLatin1Char(',')),
                binds);
    }
    db.exec(u"insert into [招聘计划] ([计划编号],[招聘计划],[计划状态]) values ('J1',?,'开始招聘')"_s, {kPlan});
    db.exec(u"insert into [招聘计划详细] ([zpid],[招聘部门],[招聘岗位],[招聘人数]) "
                           "select [id],'总公司\\生产部','焊工',10 from [招聘计划]"_s);
    // arg replaces both %1 marks with the same column list. The talent's id lands in rcid, and the
    // limit takes the first o.passed talents by id, hired ones included.
    db.exec(u"insert into [招聘初选] ([rcid],[招聘计划],[招聘岗位],%1,[初选意见],[初选结果],[初选日期]) "
                           "select [id],?,'焊工',%1,'好','通过','2024-05-01' from [人才储备] order by [id] limit ?"_s
                .arg(kCopied),
            {kPlan, o.passed});
    tx.commit();
}

// The name has to match a button inside the window, since the callers click the result directly.
QPushButton *button(QWidget *window, const char *name)
{
    return window->findChild<QPushButton *>(QString::fromLatin1(name));
}

// The windows on their own connection, as the program opens them.
double ours(BenchDatabase &bench, const Options &o)
{
    TDataModule1 dm;
    dm.adopt(bench.openAgain());
    WindowRegistry windows(dm);
    registerRecruitPages(windows);
    ScriptedPrompt prompt;
    auto *selection = windows.as<RecordListForm>(u"TfrmZhaopinCx"_s);
    auto *screening = windows.as<RecordListForm>(u"TfrmZhaopinSx"_s);
    selection->setListMode(ListMode::lmManage);
    screening->setListMode(ListMode::lmManage);
    // The condition 1=0 gives the list its columns but no rows.
    selection->openList(u"select * from [招聘初选] where 1=0"_s);
    screening->openList(u"select * from [招聘筛选] where 1=0"_s);
    double ms = 0;
    int talents = 0;
    // Queued before addRecord, because the lambda has to run in the event loop while addRecord
    // holds the form open. The code after that call reads the values set here.
    QTimer::singleShot(0, [&] {
        RecordEditForm &form = *selection->editForm();
        QElapsedTimer t;
        t.start();
        button(&form, "allTalentsButton")->click();
        ms += msSince(t);
        talents = form.ownRows(RecruitSelection::kTalents)->recordCount();
        // Clicked after the clock and the row count are read, so leaving the form is not in the
        // measured time.
        button(&form, "BitBtn3")->click();
    });
    selection->addRecord();
    // Subtracts the hired talents, a tenth rounded up: 20,000 leaves 18,000, while 25 has three
    // hired (0, 10 and 20) and leaves 22.
    if (talents != o.talents - (o.talents + 9) / 10)
        throw std::runtime_error("全部人才 does not list every talent not hired");
    QTimer::singleShot(0, [&] {
        RecordEditForm &form = *screening->editForm();
        auto *plan = qobject_cast<QComboBox *>(form.fieldWidget(u"招聘计划"_s));
        auto *result = qobject_cast<QComboBox *>(form.fieldWidget(u"筛选结果"_s));
        QElapsedTimer t;
        t.start();
        plan->setCurrentIndex(plan->findText(kPlan));
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // signal is sent by hand.
        Q_EMIT plan->activated(plan->currentIndex());
        for (int i = 0; i < o.adds; ++i) {
            result->setCurrentIndex(0);
            Q_EMIT result->activated(0);
            // The answer is put in place before the click, since a question raised by the save
            // would come up while click is still running.
            prompt.answer(Prompt::Answer::Yes);
            button(&form, "BitBtn1")->click();
        }
        ms += msSince(t);
        // With the defaults 5,000 - 1,000 = 4,000 candidates have to remain.
        if (form.ownRows(RecruitScreening::kCandidates)->recordCount() != o.passed - o.adds)
            throw std::runtime_error("the candidates were not reopened after every save");
        button(&form, "BitBtn3")->click();
    });
    screening->addRecord();
    // The sum of two spans, the 全部人才 click and the whole series of saves; opening the windows is
    // left out.
    return ms;
}

double bare(BenchDatabase &bench, const Options &o)
{
    Db &db = bench.db();
    const QString talentsSql = db.translate(u"select * from [人才储备] where [状态]<>?"_s);
    // The inner test for null matters: one null cxid in the list would make NOT IN true for no
    // row, and the candidates would come back empty.
    const QString candidatesSql = db.translate(
        u"select * from [招聘初选] where [招聘计划]=? and [初选结果]=? and [id] not in "
                       "(select cxid from [招聘筛选] where cxid is not null)"_s);
    const QString updateSql = db.translate(u"update [招聘计划] set [计划状态]=? where [招聘计划]=?"_s);
    // Fourteen marks: plan, result and date, then the eleven values in the order of the list
    // copied below.
    const QString insertSql = db.translate(
        u"insert into [招聘筛选] ([招聘计划],[筛选结果],[筛选日期],%1,[初选意见],[招聘岗位],[rcid],[cxid],[image]) "
                       "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s
            .arg(kCopied));
    return onHeldBareConnection(bench, [&](QSqlDatabase &conn) {
        QSqlQuery talents(conn);
        talents.setForwardOnly(true);
        checkBare(talents.prepare(talentsSql), talents);
        QSqlQuery candidates(conn);
        candidates.setForwardOnly(true);
        checkBare(candidates.prepare(candidatesSql), candidates);
        QSqlQuery update(conn);
        checkBare(update.prepare(updateSql), update);
        QSqlQuery insert(conn);
        checkBare(insert.prepare(insertSql), insert);
        // The candidate's id goes into the new row's cxid, which is what drops that candidate from
        // the next SELECT.
        const QStringList copied = {u"姓名"_s, u"性别"_s, u"出生日期"_s,
                                    u"联系电话"_s, u"手机号码"_s, u"身份证号"_s,
                                    u"初选意见"_s, u"招聘岗位"_s, u"rcid"_s,
                                    u"id"_s, u"image"_s};
        // Every row of a statement fetched, the first one kept.
        auto fetch = [](QSqlQuery &q, QList<QVariantList> &rows) {
            rows.clear();
            const int count = q.record().count();
            while (q.next()) {
                QVariantList row;
                row.reserve(count);
                for (int c = 0; c < count; ++c)
                    row << q.value(c);
                rows << row;
            }
            // Ends the read before the next transaction starts, and leaves the statement prepared
            // for the next bind and exec.
            q.finish();
        };
        QList<QVariantList> rows;
        QElapsedTimer t;
        // Started after the four statements are prepared, so preparing them is not measured.
        t.start();
        talents.bindValue(0, u"录用"_s);
        checkBare(talents.exec(), talents);
        fetch(talents, rows);
        candidates.bindValue(0, kPlan);
        candidates.bindValue(1, u"通过"_s);
        checkBare(candidates.exec(), candidates);
        // The positions are looked up by name once, while the query is active, and reused for each
        // save.
        QList<int> columns;
        for (const QString &c : copied)
            columns << candidates.record().indexOf(c);
        fetch(candidates, rows);
        for (int i = 0; i < o.adds; ++i) {
            // Needs a row to be left: before save i there are passed - i candidates, at least one
            // because adds <= passed.
            const QVariantList candidate = rows.first();
            conn.transaction();
            update.bindValue(0, u"招聘筛选"_s);
            update.bindValue(1, kPlan);
            checkBare(update.exec(), update);
            int b = 0;
            insert.bindValue(b++, kPlan);
            insert.bindValue(b++, u"通过"_s);
            insert.bindValue(b++, u"2024-06-01"_s);
            for (int c : std::as_const(columns))
                insert.bindValue(b++, candidate.value(c));
            checkBare(insert.exec(), insert);
            conn.commit();
            // Run again after the commit, so that the row just screened is gone and first() yields
            // a new candidate.
            candidates.bindValue(0, kPlan);
            candidates.bindValue(1, u"通过"_s);
            checkBare(candidates.exec(), candidates);
            fetch(candidates, rows);
        }
        return msSince(t);
    });
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    Db &db = bench.db();
    fill(db, o);
    // Counting distinct cxid also catches a candidate screened twice: the total would then fall
    // short of o.adds.
    auto check = [&]() {
        const int screened = db.scalar(u"select count(distinct [cxid]) from [招聘筛选] where [招聘计划]=?"_s, {kPlan}).toInt();
        if (screened != o.adds)
            throw std::runtime_error("the adds did not screen one candidate each");
    };
    // Wraps either side in the same delete, run and check. run is captured by value because the
    // parameter is gone once fromEmpty returns; the rest lives in measure.
    auto fromEmpty = [&](double (*run)(BenchDatabase &, const Options &)) {
        return [&, run](int) {
            db.exec(u"delete from [招聘筛选]"_s);
            const double ms = run(bench, o);
            check();
            return ms;
        };
    };
    printResult(engine,
                u"全部人才 of %1 talents, then %2 screening adds on a plan of %3 passed rows:"_s
                    .arg(o.talents)
                    .arg(o.adds)
                    .arg(o.passed),
                bestInTurns(o.runs, fromEmpty(bare), fromEmpty(ours)));
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    o.talents = std::max(1, intOption(argc, argv, "talents", o.talents));
    // Each limit uses the value clamped just before it, so the order of these lines counts:
    // --talents 300 alone brings passed down to 300 and then adds to 300.
    o.passed = std::min(o.talents, std::max(1, intOption(argc, argv, "passed", o.passed)));
    o.adds = std::min(o.passed, std::max(1, intOption(argc, argv, "adds", o.adds)));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    return measureWindowsOnBothEngines(argc, argv, [&](Engine engine) { measure(engine, o); });
}
