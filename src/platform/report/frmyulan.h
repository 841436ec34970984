#pragma once

#include "preparedreport.h"

#include <QDialog>

#include <memory>

enum class ActionKind;
class QLabel;
class QMenu;
class QPrinter;
class QToolButton;
class ReportView;

// The print preview ("打印预览"), opened maximized for every print: a banner
// of buttons over the pages (`frPreview1`). With the reduced banner it is the
// grid preview TfrmYulan2 ("预览") showing only 上页, 下页, 停止, 设置, 打印
// and 关闭; the others are hidden and disabled. The buttons call the public
// operations below; those that need a dialog of the system (page setup,
// print) have a variant that takes its outcome.
class TfrmYulan : public QDialog {
    Q_OBJECT
public:
    explicit TfrmYulan(QWidget *parent = nullptr, PreviewBanner banner = PreviewBanner::Full);
    ~TfrmYulan() override;

    void setReport(PreparedReport report);
    const ReportDocument &document() const { return m_report.document; }
    ReportView *preview() const { return m_view; }
    QMenu *zoomMenu() const { return m_zoomMenu; }
    int currentPage() const;
    int pageCount() const;

    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void zoomTo(int percent);
    void fitPageWidth();
    void showOnePage();
    void showTwoPages();

    // 查找: asks for the text, then findText.
    void find();
    // Goes to the page holding the next occurrence of `text` and marks it;
    // the same text again goes on from the last one found. Says so when
    // there is none.
    bool findText(const QString &text);

    // 打开 and 保存 through the file dialogs of prompt(); 保存 (like 打印)
    // asks OutputRight first.
    void openReport();
    void saveReport();

    // 设置: the page setup dialog, then applyPageSetup.
    void pageSetup();
    // Lays the report out again on this paper (pages built in code keep
    // their layout and only change paper).
    void applyPageSetup(const PageSetup &page);

    // 打印: the print dialog, then printTo.
    void print();
    bool printTo(QPrinter &printer);

private:
    // `icon`: the picture of that kind of action.
    QToolButton *addButton(const char *name, const QString &caption, const QString &hint, ActionKind icon);
    void reduceBanner();
    void buildZoomMenu();
    void showPageNumber();
    QPrinter &printer();

    PreparedReport m_report;
    ReportView *m_view;
    QMenu *m_zoomMenu;
    QLabel *m_pageLabel;
    QWidget *m_banner;
    std::unique_ptr<QPrinter> m_printer;
    QString m_lastFind;
    ReportDocument::Hit m_lastHit;
};
