/*
 * Shows a Markdown guide held in the program's resources, with a chapter list beside a text
 * browser. The chapters are gathered once, in the constructor, and a chapter's index in that list
 * is also its row in the contents list. Choosing a row sets the browser's source; the browser's
 * change of source then moves the row, so a followed link and a chosen row end in the same state.
 * A flag stops that second step from setting off the first again.
 */
#include "helpwindow.h"

#include "platform/text/guardedfile.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kGuideFolder = u":/doc"_s;
const QString kContentsFile = u"README.md"_s;

QString firstHeading(const QString &file)
{
    GuardedFile f(file);
    // A file that cannot be opened, or that has no heading, is titled by its base name:
    // ":/doc/02-archive.md" gives "02-archive".
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QFileInfo(file).baseName();
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        // The space belongs to the test: "# Archive" gives "Archive", while "## Archive" is passed
        // over.
        if (line.startsWith(QLatin1String("# ")))
            return line.mid(2).trimmed();
    }
    return QFileInfo(file).baseName();
}

QUrl resourceUrl(const QString &file)
{
    // ":/doc/02-archive.md" becomes "qrc:/doc/02-archive.md", the form the browser loads;
    // chapterOf() turns it back.
    return QUrl(u"qrc"_s + file);
}

} // namespace

QList<GuideChapter> guideChapters()
{
    QStringList files = QDir(kGuideFolder).entryList({u"*.md"_s}, QDir::Files, QDir::Name);
    // The contents page moves to the front only if it was found, so no chapter is listed without a
    // file.
    if (files.removeOne(kContentsFile))
        files.prepend(kContentsFile);
    QList<GuideChapter> chapters;
    for (const QString &name : std::as_const(files)) {
        const QString file = kGuideFolder + QLatin1Char('/') + name;
        chapters.append({file, firstHeading(file)});
    }
    return chapters;
}

TfrmHelp::TfrmHelp(QWidget *parent)
    : QDialog(parent)
    , m_chapters(guideChapters())
    , m_contents(new QListWidget(this))
    , m_text(new QTextBrowser(this))
{
    setObjectName(u"TfrmHelp"_s);
    setWindowTitle(u"使用帮助"_s);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setModal(false);

    m_contents->setObjectName(u"HelpContents"_s);
    for (const GuideChapter &c : std::as_const(m_chapters))
        m_contents->addItem(c.title);
    m_text->setObjectName(u"HelpText"_s);
    // Links between chapters stay in the window; web and mail addresses go to
    // the desktop's programs.
    m_text->setOpenLinks(false);
    // A relative link is resolved against the page on show: "02-archive.md" in qrc:/doc/README.md
    // leads to qrc:/doc/02-archive.md.
    connect(m_text, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.scheme() == QLatin1String("qrc") || url.isRelative())
            m_text->setSource(m_text->source().resolved(url));
        else
            QDesktopServices::openUrl(url);
    });
    connect(m_text, &QTextBrowser::sourceChanged, this, &TfrmHelp::followSource);
    connect(m_contents, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_followingText)
            showChapter(row);
    });

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_contents);
    splitter->addWidget(m_text);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 760});

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(u"关闭"_s, QDialogButtonBox::RejectRole);
    close->setObjectName(u"HelpClose"_s);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(buttons);
    // Fits a 1366 x 768 screen with its task bar.
    resize(980, 640);

    // Comes after the connections, so that the change of source also selects the first row.
    if (!m_chapters.isEmpty())
        showChapter(0);
}

void TfrmHelp::showChapter(int index)
{
    // The list reports row -1 when it has no current row; the text then stays as it is.
    if (index < 0 || index >= m_chapters.size())
        return;
    m_text->setSource(resourceUrl(m_chapters.at(index).file), QTextDocument::MarkdownResource);
}

int TfrmHelp::chapterOf(const QUrl &source) const
{
    for (int i = 0; i < m_chapters.size(); ++i) {
        // path() leaves out the fragment, so a link to a section still finds its chapter.
        if (m_chapters.at(i).file == QLatin1Char(':') + source.path())
            return i;
    }
    return -1;
}

// The browser announces a new source before source() gives it back.
void TfrmHelp::followSource(const QUrl &source)
{
    const int chapter = chapterOf(source);
    if (chapter != m_contents->currentRow()) {
        // The row change is signalled inside setCurrentRow(). Without the flag it would call
        // showChapter(), whose address has no fragment, and a link to a section would lose its
        // place.
        const QScopedValueRollback following(m_followingText, true);
        m_contents->setCurrentRow(chapter, QItemSelectionModel::ClearAndSelect);
    }
}
