/*
 * A dialog that edits a report template, with previews over real rows. The constructor loads the
 * template into the general, columns and card panels; from then on the panels hold the state, and
 * currentTemplate() reads it back for preview, saving and the check for changes. m_saved is the
 * state last loaded or saved, and closing compares against it. designReport finds the template and
 * runs the dialog modally.
 */
#include "reportdesigner.h"

#include "designercolumns.h"
#include "designergeneral.h"
#include "designeritems.h"
#include "designerwidgets.h"
#include "previewcall.h"
#include "templatefile.h"

#include "platform/ui/prompt.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// `rows` must not be null: the two editors ask m_data for its fields while they are being
// constructed. Members are initialised in the order of their declaration, so m_data has to be
// declared before m_columns and m_items.
ReportDesigner::ReportDesigner(const QString &name, const ReportTemplate &tpl, bool fromFile,
                               std::shared_ptr<const ReportData> rows, QWidget *parent)
    : QDialog(parent)
    , m_name(name)
    , m_data(std::move(rows))
    , m_saved(tpl)
    , m_fromFile(fromFile)
    , m_general(new DesignerGeneralPanel(this))
    , m_columns(new ColumnsEditor(m_data->fields(), this))
    , m_items(new CardItemsEditor(m_data->fields(), this))
    , m_layouts(new QStackedWidget(this))
    , m_fileLabel(new QLabel(this))
{
    setObjectName(u"ReportDesigner"_s);
    setWindowTitle(u"报表设计 - %1"_s.arg(name));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    QPushButton *previewButton = namedButton(u"btnPreview"_s, u"预览"_s, this);
    QPushButton *saveButton = namedButton(u"btnSave"_s, u"保存"_s, this);
    QPushButton *closeButton = namedButton(u"btnClose"_s, u"关闭"_s, this);
    connect(previewButton, &QPushButton::clicked, this, &ReportDesigner::preview);
    connect(saveButton, &QPushButton::clicked, this, &ReportDesigner::save);
    // For a visible dialog QDialog turns close() into reject(), so this button, the window's close
    // box and Esc all lead to the question about saving.
    connect(closeButton, &QPushButton::clicked, this, &ReportDesigner::close);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(previewButton);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    buttons->addSpacing(16);
    m_fileLabel->setObjectName(u"fileLabel"_s);
    buttons->addWidget(m_fileLabel, 1);

    m_layouts->setObjectName(u"layoutPages"_s);
    // The order matters: the columns editor becomes page 0 and the card editor page 1, the indexes
    // used below.
    m_layouts->addWidget(m_columns);
    m_layouts->addWidget(m_items);
    connect(m_general, &DesignerGeneralPanel::layoutKindChanged, this,
            [this](LayoutKind kind) { m_layouts->setCurrentIndex(kind == LayoutKind::Card ? 1 : 0); });

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_general);
    splitter->addWidget(m_layouts);
    splitter->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);

    m_general->load(tpl);
    m_columns->load(tpl.table);
    m_items->load(tpl.card);
    // Set explicitly, so the right page shows whether or not load() signalled a change of kind.
    m_layouts->setCurrentIndex(tpl.kind == LayoutKind::Card ? 1 : 0);
    // What the form makes of the template is the unmodified state.
    m_saved = currentTemplate();
    showFileState();
    resize(1100, 680);
}

ReportDesigner::~ReportDesigner() = default;

ReportTemplate ReportDesigner::currentTemplate() const
{
    // Both the table and the card part are stored whatever the kind, so switching the kind to and
    // fro does not lose the other layout. What no panel stores keeps the default of a new
    // template.
    ReportTemplate tpl;
    m_general->store(tpl);
    m_columns->store(tpl.table);
    m_items->store(tpl.card);
    return tpl;
}

bool ReportDesigner::isModified() const
{
    // Compares contents instead of counting edits, so a change that is undone by hand leaves
    // nothing to save.
    return currentTemplate() != m_saved;
}

QString ReportDesigner::path() const
{
    return templatePath(m_name);
}

void ReportDesigner::showFileState()
{
    const QString file = QDir::toNativeSeparators(path());
    // Reads m_fromFile, so save() sets that flag before calling this.
    m_fileLabel->setText(m_fromFile ? u"模板文件：%1"_s.arg(file)
                                    : u"模板文件：%1（尚未建立，按表格的列生成）"_s.arg(file));
}

void ReportDesigner::preview()
{
    // Shows the template as it stands in the panels, saved or not. The rows are shared with the
    // preview, not copied.
    PreviewCall::show(prepareTemplateReport(currentTemplate(), m_data), this);
}

bool ReportDesigner::save()
{
    // Taken once, so that what is written and what becomes m_saved are the same template.
    const ReportTemplate tpl = currentTemplate();
    const QString error = saveTemplate(tpl, path());
    // After a failure m_saved is left alone: the template still counts as modified, and mayClose()
    // passes the false on, which keeps the dialog open.
    if (!error.isEmpty()) {
        prompt().message(u"报表模板保存失败：%1"_s.arg(error), u"提示"_s,
                         Prompt::Icon::Exclamation);
        return false;
    }
    m_saved = tpl;
    m_fromFile = true;
    showFileState();
    prompt().message(u"报表模板保存成功！"_s, u"提示"_s, Prompt::Icon::Information);
    return true;
}

bool ReportDesigner::mayClose()
{
    if (!isModified())
        return true;
    switch (prompt().ask(u"报表模板已修改，是否保存？"_s, u"提示"_s,
                         Prompt::Buttons::YesNoCancel, Prompt::Icon::Question)) {
    case Prompt::Answer::Yes:
        return save();
    case Prompt::Answer::No:
        return true;
    // Cancel, or any answer other than yes or no, keeps the dialog open with its changes.
    default:
        return false;
    }
}

void ReportDesigner::reject()
{
    // When closing is not allowed, nothing is done and the modal loop goes on.
    if (mayClose())
        QDialog::done(QDialog::Rejected);
}

void designReport(const QString &name, RecordSet &rows, const DataGrid *grid, const QString &fallbackTitle,
                  QWidget *parent)
{
    // Filled in by the call below, and then decides which text the file label shows.
    bool fromFile = false;
    const ReportTemplate tpl = listReportTemplate(name, rows, grid, fallbackTitle, &fromFile);
    // The data refers to `rows` without copying them; the designer is a local object run modally,
    // so `rows` need to live just until this function returns.
    ReportDesigner designer(name, tpl, fromFile, std::make_shared<RecordSetData>(rows), parent);
    designer.exec();
}
