#pragma once

#include "reportdata.h"
#include "reporttemplate.h"

#include <QDialog>

#include <memory>

class CardItemsEditor;
class ColumnsEditor;
class DataGrid;
class DesignerGeneralPanel;
class QLabel;
class QStackedWidget;
class RecordSet;

// The report designer: edits the template report/<name>.json (title, page
// header and footer, page setup, table columns or card items), shows the
// edited report over the caller's rows in the preview and saves the file.
class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    // `tpl` is the template to edit (the file's, or what stands in for a
    // missing one, `fromFile` false); `rows` are what the preview shows.
    ReportDesigner(const QString &name, const ReportTemplate &tpl, bool fromFile,
                   std::shared_ptr<const ReportData> rows, QWidget *parent = nullptr);
    ~ReportDesigner() override;

    // The template as the form shows it now.
    ReportTemplate currentTemplate() const;
    bool isModified() const;
    QString path() const;

    // 预览: the edited report in a preview window.
    void preview();
    // 保存: writes the file; false (after saying why) when it could not.
    bool save();

protected:
    // Closing (关闭, Esc, the window's close box) asks to save a modification.
    void reject() override;

private:
    // Asks to save a modified template; false when the window must stay.
    bool mayClose();
    void showFileState();

    QString m_name;
    std::shared_ptr<const ReportData> m_data;
    ReportTemplate m_saved;
    bool m_fromFile;
    DesignerGeneralPanel *m_general;
    ColumnsEditor *m_columns;
    CardItemsEditor *m_items;
    QStackedWidget *m_layouts;
    QLabel *m_fileLabel;
};

// Opens the designer on report/<name>.json over a list's rows, modally. A
// missing template starts as a table of the grid's visible columns (or of
// the record set's fields) under `fallbackTitle`, saved as a new file.
void designReport(const QString &name, RecordSet &rows, const DataGrid *grid = nullptr,
                  const QString &fallbackTitle = {}, QWidget *parent = nullptr);
