#pragma once

#include "daoru.h"

#include "platform/workbook/workbookreader.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class TDataModule1;
class WindowRegistry;

// The import of a workbook into the archive, the attendance sheet or the
// salary sheet. The caller hands it the target and sets its caption
// ("导入数据_人事档案"), then shows it modally. On show it lists the target's
// columns by display name (ListView1); 打开Excel文件 (Button1) reads a
// workbook and lists its headers (ListView2); 开始导入 (BitBtn1) imports it;
// 关闭 (BitBtn2, Esc) closes.
class TfrmDaoRu : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDaoRu(TDataModule1 &dm, QWidget *parent = nullptr);

    void setTarget(const DaoRu::Target &target) { m_target = target; }
    const DaoRu::Target &target() const { return m_target; }

    QLineEdit *Edit1() const { return m_file; }
    QTreeWidget *ListView1() const { return m_columns; }
    QTreeWidget *ListView2() const { return m_headers; }

public Q_SLOTS:
    // 打开Excel文件.
    void chooseFile();
    // 开始导入.
    void startImport();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The workbook named in the file box, read again when the box was typed.
    bool workbookOfFileBox();

    TDataModule1 &m_dm;
    DaoRu::Target m_target;
    std::optional<WorkbookReader> m_book;
    QString m_bookPath;
    QLineEdit *m_file;
    QPushButton *m_open;
    QPushButton *m_import;
    QPushButton *m_close;
    QTreeWidget *m_columns;
    QTreeWidget *m_headers;
};

// Registers TfrmDaoRu.
void registerDaoRu(WindowRegistry &windows);
