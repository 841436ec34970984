#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QListWidget;
class QTextBrowser;
class QUrl;

// One chapter of the user guide: its file and the title of its first heading.
struct GuideChapter {
    QString file; // a resource path, ":/doc/02-archive.md"
    QString title;
};

// The chapters of the user guide compiled into the program, in the order of
// their file names (the contents page README.md first).
QList<GuideChapter> guideChapters();

// The help window of 使用帮助: the guide's chapters on the left (HelpContents),
// the chosen chapter on the right (HelpText), its links followed inside the
// window. It stays open beside the program's other windows.
class TfrmHelp : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHelp(QWidget *parent = nullptr);

    // Shows the chapter at `index` of guideChapters().
    void showChapter(int index);

private:
    int chapterOf(const QUrl &source) const;
    void followSource(const QUrl &source);

    QList<GuideChapter> m_chapters;
    QListWidget *m_contents;
    QTextBrowser *m_text;
    // The contents list follows a link of the text, without reloading it.
    bool m_followingText = false;
};
