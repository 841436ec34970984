#pragma once

// The module query builder TfrmFindElse and the recruitment query builder
// TfrmfindZp: the machine of Tfrmfind over the column names the
// caller puts into the field lists, without condition text or saved
// conditions.

#include "querywindow.h"

class ModuleQueryWindow : public QueryBuilderWindow {
    Q_OBJECT
public:
    // The caller's preparation: the module's text, number and date columns,
    // its sort fields (empty: all of them) and the caption "<模块>_高级查询".
    void prepare(const QString &caption, const QStringList &text, const QStringList &number, const QStringList &date,
                 const QStringList &sort = {});

protected:
    ModuleQueryWindow(TDataModule1 &dm, BuilderKind kind, QWidget *parent);

    // The rows joined in the operator's order, checked by the grammar.
    expr::Options options() const;
    // Step 1 of accepting: a list without rows is refused.
    bool refuseEmpty();
};

class TfrmFindElse : public ModuleQueryWindow {
    Q_OBJECT
public:
    explicit TfrmFindElse(TDataModule1 &dm, QWidget *parent = nullptr);

    // For "select * from [<module table>] ", valid when isOk:
    // "where (<rows>) and <scope>" and the order by. Cleared at each accept.
    QString whereStr;

protected:
    void acceptQuery() override;
};

class TfrmfindZp : public ModuleQueryWindow {
    Q_OBJECT
public:
    explicit TfrmfindZp(TDataModule1 &dm, QWidget *parent = nullptr);

    // For "select * from [<recruitment table>] where " + condStr, valid when
    // isOk: "(<rows>)" and the order by, without scope. Cleared at each accept.
    QString condStr;
    // condStr's two parts, for a caller that adds a fixed filter.
    QString condition;
    QString orderBy;

protected:
    void acceptQuery() override;
};
