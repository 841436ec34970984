#pragma once

// Employees a month-wide run of a sheet passes by: members it gives no row,
// rows it keeps that it would remove, records it sums nowhere. They are
// sorted by the archive row each has now, against the operator's scope,
// and named in the run's question or in what it says when done: the first
// few by number and name, and how many.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Db;

struct NamedEmployee {
    QString number;
    QString name;
};

// How many employees a text names before "等".
inline constexpr int kNamedEmployees = 5;

// "A004 赵六、A005 钱七 等": the first kNamedEmployees by number and name
// (the number alone for one without a name), "等" when there are more.
QString namedEmployees(const QList<NamedEmployee> &employees);

// "以下 2 名<who><what>：A004 赵六、A005 钱七。<advice>"; empty for no
// employee. `what` says what became of them ("不在您的管理范围内，没有加入本月考勤表").
QString employeesLine(const QList<NamedEmployee> &employees, const QString &who, const QString &what,
                      const QString &advice = {});

// The employees of `rows` (number and name, the first two columns), each
// number once (its first row), in number order; an empty number is no
// employee and is left out.
QList<NamedEmployee> employeesOf(const QList<QVariantList> &rows);

// A question asked before a run about employees it would pass by.
struct PassedByQuestion {
    QString text; // empty: nothing to ask
    // 是 takes some of them in first (the run's cautionStep) and runs, 否 runs
    // without them, 取消 runs nothing; otherwise 是 runs and 否 does not.
    bool offersStep = false;
};

// The texts of such a question (PassedBy::question).
struct PassedByTexts {
    QString missing = {};     // "【2024-05】的考勤表中没有"
    QString subject = {};     // after "以下 N 名" or " N 名": "员工，他们在该月的日常考勤记录不会汇总"
    QString namedAdvice = {}; // after the names: how the operator takes them in himself
    QString how = {};         // what the others' operators do (othersLines)
    QString goneText = {};    // what becomes of those no longer in the archive (othersLines)
    QStringList closing = {}; // lines said whatever is named
    QStringList offer = {};   // with someone named, lines offering the run's step; none offers no step
    QString goOn = {};        // otherwise the last line: "是否继续汇总？"
};

// Employees sorted by their archive row as it is now.
struct PassedBy {
    QList<NamedEmployee> inScope;      // in a department of the scope
    QList<NamedEmployee> outsideScope; // in a department outside it
    QList<NamedEmployee> noDepartment; // without a department: in no operator's scope
    QList<NamedEmployee> gone;         // no longer in the archive

    qsizetype size() const { return inScope.size() + outsideScope.size() + noDepartment.size() + gone.size(); }
    bool isEmpty() const { return size() == 0; }

    // The employees the operator cannot take in himself, counted, never
    // named, a line each kind: "另有 2 名员工不在您的管理范围内，需由管理其
    // 所在部门的操作员<how>。", "另有 1 名员工在人事档案中没有所属部门，需先在
    // 人事档案中填写其所属部门，再<how>。" and, when `goneText` is given,
    // "另有 1 名员工已不在人事档案中，<goneText>。". Each starts "其中 N 名"
    // instead of "另有 N 名员工" when `afterNamed` is false (nobody was named
    // before them).
    QStringList othersLines(bool afterNamed, const QString &how, const QString &goneText = {}) const;

    // What a run says after it is done about the employees it passed by for
    // the scope, named: "以下 2 名<who>不在您的管理范围内，没有<notDone>：……。
    // 需由管理其所在部门的操作员<byOthers>。" and "以下 1 名<who>在人事档案中
    // 没有所属部门，没有<notDone>：……。需先在人事档案中填写其所属部门。";
    // empty when there is neither.
    QStringList passedByLines(const QString &who, const QString &notDone, const QString &byOthers) const;

    // The question before a run about all of them, a line each: those in
    // the scope named, "<missing>以下 6 名<subject>：A1 甲、… 等。<namedAdvice>",
    // or without them "<missing> 2 名<subject>。"; othersLines; `closing`;
    // then `offer` (offering the step) when someone is named and there is
    // an offer, else `goOn`. Empty when there is nobody.
    PassedByQuestion question(const PassedByTexts &texts) const;
};

// The employees `sql` selects as [员工编号] and [员工姓名] (`values` bound),
// each number once (its first row), in number order, sorted by the archive
// row of that number against `scope`. An empty number is no employee and is
// left out. Throws DbError.
PassedBy sortByArchive(Db &db, const QString &scope, const QString &sql, const QVariantList &values, const QString &purpose);
