#pragma once

#include "platform/workbook/workbookreader.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDataModule1;

// The import of a workbook's rows into one module table (caption "数据导入",
// set by the caller to "导入数据_<name>"). The caller sets the target with
// setTabName and shows it modally. At every showing the left list
// (要导入的数据表字段名, Memo2) holds the target's column names; 打开Excel文件
// (Button1) reads a workbook's header row into the right list (打开的Excel文件列名,
// Memo1); 开始导入 (BitBtn1) asks and appends the rows through importRows, all
// or nothing, within the signed-in operator's department scope; 关闭
// (BitBtn2, Esc) closes. The caller does not reload its list.
class TfrmDr : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDr(TDataModule1 &dm, QWidget *parent = nullptr);

    void setTabName(const QString &table) { m_tabName = table; }
    const QString &tabName() const { return m_tabName; }

public Q_SLOTS:
    // 打开Excel文件.
    void chooseFile();
    // 开始导入.
    void startImport();
    // 关闭.
    void closeWindow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void formShow();
    // Reads the workbook and shows its headers; false after a message.
    bool openWorkbook(const QString &path);

    TDataModule1 &m_dm;
    QString m_tabName;
    QLineEdit *m_file;
    QPlainTextEdit *m_headers;
    QPlainTextEdit *m_columns;
    QPushButton *m_open;
    QPushButton *m_import;
    QPushButton *m_close;
    // The workbook opened in this showing and the file it came from.
    std::optional<WorkbookReader> m_book;
    QString m_bookPath;
};
