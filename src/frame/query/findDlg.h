#pragma once

// The archive query builder Tfrmfind (callers set the caption
// "人事档案_高级查询") and the saved-condition list TfrmZhtj (caption
// "综合查询条件"), which the combined query shares.

#include "querywindow.h"

#include "platform/db/recordset.h"

class DataGrid;
class QPlainTextEdit;

class TfrmZhtj : public PickerCall {
    Q_OBJECT
public:
    explicit TfrmZhtj(TDataModule1 &dm, QWidget *parent = nullptr);

    // The saved conditions; on isOk its current row is the result.
    RecordSet &ADOQuery1() { return m_list; }
    QString conditionName() const;
    QString conditionText() const;

public Q_SLOTS:
    // 打开 (also a double-click on the grid), 删除, 取消.
    void openCondition();
    void deleteCondition();
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    TDataModule1 &m_dm;
    RecordSet m_list;
    DataGrid *m_grid;
};

class Tfrmfind : public QueryBuilderWindow {
    Q_OBJECT
public:
    Tfrmfind(TDataModule1 &dm, TfrmZhtj &savedList, QWidget *parent = nullptr);

    // The where clause for "select * from [人事档案] ", valid when isOk:
    // "where (<condition>) and <scope>" and the order by. Kept until the next accept.
    QString whereStr;
    // whereStr without the order by; cleared at every showing and at the
    // start of each accept (the archive's batch modify reads it).
    QString lastWhere;

    // What every caller does first: the field lists from [人事档案界面] and
    // the caption "人事档案_高级查询".
    void prepareArchive();

    // The editable condition text.
    QString conditionText() const;

public Q_SLOTS:
    // 保存条件 and 打开条件.
    void saveCondition();
    void openCondition();

protected:
    std::optional<QString> columnOfPick(QComboBox *list, const QString &picked) override;
    void rowsChanged() override;
    void acceptQuery() override;
    void formShow() override;

private:
    expr::Options options();

    TfrmZhtj &m_savedList;
    QPlainTextEdit *m_memo;
};
