/*
 * Turns a kind of action, or the words of a button's caption, into an icon. One table gives a kind
 * its theme icon name and its bundled PNG, and a second, ordered table maps caption words to
 * kinds. A caption goes through actionForCaption to a kind, and the kind through actionIcon to a
 * QIcon, taken from the desktop theme if possible and from the bundled file otherwise. Icons are
 * kept in a cache shared by later calls, so the lookup in the theme runs once per kind.
 */
#include "actionicons.h"

#include <QAbstractButton>
#include <QHash>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The strings point at literals, so the table can be constexpr and nothing has to be freed.
// QStrings are built when a name is asked for.
struct KindPicture {
    ActionKind kind;
    const char *themeName;
    // Holds neither folder nor extension; actionFallbackFile adds both.
    const char *file; // under :/icons/, drawn for this program
};

// A kind added to ActionKind needs a row here as well. Without one the code still compiles, but
// both of its names come out empty and its button has no picture.
constexpr std::array kPictures{
    KindPicture{ActionKind::Add, "list-add", "add"},
    KindPicture{ActionKind::Edit, "document-edit", "edit"},
    KindPicture{ActionKind::Delete, "edit-delete", "delete"},
    KindPicture{ActionKind::Save, "document-save", "save"},
    KindPicture{ActionKind::Open, "document-open", "open"},
    KindPicture{ActionKind::Cancel, "dialog-cancel", "cancel"},
    KindPicture{ActionKind::Ok, "dialog-ok", "ok"},
    KindPicture{ActionKind::Print, "document-print", "print"},
    KindPicture{ActionKind::Preview, "document-print-preview", "preview"},
    KindPicture{ActionKind::Design, "document-page-setup", "design"},
    KindPicture{ActionKind::Export, "document-export", "export"},
    KindPicture{ActionKind::Import, "document-import", "import"},
    KindPicture{ActionKind::Find, "edit-find", "find"},
    KindPicture{ActionKind::Refresh, "view-refresh", "refresh"},
    KindPicture{ActionKind::Close, "window-close", "close"},
    KindPicture{ActionKind::Up, "go-up", "up"},
    KindPicture{ActionKind::Down, "go-down", "down"},
    KindPicture{ActionKind::Settings, "preferences-system", "settings"},
    KindPicture{ActionKind::Chart, "office-chart-bar", "chart"},
    KindPicture{ActionKind::Help, "help-contents", "help"},
    KindPicture{ActionKind::Tree, "view-list-tree", "tree"},
    KindPicture{ActionKind::Calculate, "accessories-calculator", "calculate"},
    KindPicture{ActionKind::ZoomIn, "zoom-in", "zoom-in"},
    KindPicture{ActionKind::ZoomOut, "zoom-out", "zoom-out"},
    KindPicture{ActionKind::First, "go-first", "first"},
    KindPicture{ActionKind::Previous, "go-previous", "previous"},
    KindPicture{ActionKind::Next, "go-next", "next"},
    KindPicture{ActionKind::Last, "go-last", "last"},
    KindPicture{ActionKind::Customize, "preferences-desktop", "customize"},
    KindPicture{ActionKind::Renew, "appointment-new", "renew"},
    KindPicture{ActionKind::Confirm, "emblem-default", "confirm"},
    KindPicture{ActionKind::Probation, "appointment-soon", "probation"},
    KindPicture{ActionKind::Terminate, "process-stop", "terminate"},
    KindPicture{ActionKind::Restore, "edit-undo", "restore"},
    KindPicture{ActionKind::Summarise, "view-statistics", "summarise"},
    KindPicture{ActionKind::Clear, "edit-clear", "clear"},
    KindPicture{ActionKind::Interface, "network-transmit-receive", "interface"},
    KindPicture{ActionKind::Read, "edit-copy", "read"},
};

// Searches by value instead of indexing with the enum, so the rows need not follow the order of
// ActionKind. The result points into the static table and stays valid; it is null for None, which
// has no row, so callers test it.
const KindPicture *pictureOf(ActionKind kind)
{
    for (const KindPicture &p : kPictures) {
        if (p.kind == kind)
            return &p;
    }
    return nullptr;
}

// Caption words, first match wins: the more particular words come before
// the words they contain (打印预览 before 打印, 报表设计 before 报表).
struct CaptionWord {
    // UTF-8 bytes, decoded with fromUtf8 before comparing. Reading them as Latin-1, which suits
    // the ASCII names above, would give other characters and no match.
    const char *word;
    ActionKind kind;
};

// The order settles captions that hold two words: "删除全部" contains both 删除 and 全部, and gives Delete
// because that row stands before the one for Refresh. Put a new word ahead of those it should win
// against.
constexpr std::array kCaptionWords{
    CaptionWord{"关闭", ActionKind::Close},     CaptionWord{"退出", ActionKind::Close},
    CaptionWord{"返回", ActionKind::Close},     CaptionWord{"预览", ActionKind::Preview},
    CaptionWord{"设计", ActionKind::Design},    CaptionWord{"打印", ActionKind::Print},
    CaptionWord{"导出", ActionKind::Export},    CaptionWord{"导入", ActionKind::Import},
    CaptionWord{"上移", ActionKind::Up},        CaptionWord{"下移", ActionKind::Down},
    CaptionWord{"隐藏部门", ActionKind::Tree}, CaptionWord{"显示部门", ActionKind::Tree},      CaptionWord{"删除", ActionKind::Delete},
    CaptionWord{"移去", ActionKind::Delete},    CaptionWord{"清除", ActionKind::Delete},
    CaptionWord{"保存", ActionKind::Save},      CaptionWord{"取消", ActionKind::Cancel},
    CaptionWord{"添加", ActionKind::Add},       CaptionWord{"增加", ActionKind::Add},
    CaptionWord{"新增", ActionKind::Add},       CaptionWord{"新建", ActionKind::Add},
    CaptionWord{"修改", ActionKind::Edit},      CaptionWord{"编辑", ActionKind::Edit},
    CaptionWord{"查询", ActionKind::Find},      CaptionWord{"查找", ActionKind::Find},
    CaptionWord{"全部", ActionKind::Refresh},   CaptionWord{"刷新", ActionKind::Refresh},
    CaptionWord{"计算", ActionKind::Calculate}, CaptionWord{"统计", ActionKind::Chart},
    CaptionWord{"图表", ActionKind::Chart},     CaptionWord{"设置", ActionKind::Settings},
    CaptionWord{"帮助", ActionKind::Help},      CaptionWord{"确定", ActionKind::Ok},
    CaptionWord{"选中", ActionKind::Ok},       CaptionWord{"升序", ActionKind::Up},
    CaptionWord{"降序", ActionKind::Down},      CaptionWord{"公式", ActionKind::Calculate},
    CaptionWord{"结构", ActionKind::Settings},  CaptionWord{"自定", ActionKind::Customize},
    CaptionWord{"续签", ActionKind::Renew},     CaptionWord{"转正", ActionKind::Confirm},
    CaptionWord{"试用", ActionKind::Probation}, CaptionWord{"解除", ActionKind::Terminate},
    CaptionWord{"恢复", ActionKind::Restore},   CaptionWord{"汇总", ActionKind::Summarise},
    CaptionWord{"清零", ActionKind::Clear},     CaptionWord{"接口", ActionKind::Interface},
    CaptionWord{"读取", ActionKind::Read},      CaptionWord{"表头", ActionKind::Settings},
    CaptionWord{"审批", ActionKind::Ok},        CaptionWord{"完成", ActionKind::Ok},
};

} // namespace

QString actionThemeName(ActionKind kind)
{
    const KindPicture *p = pictureOf(kind);
    return p ? QString::fromLatin1(p->themeName) : QString();
}

// For Add, the table's "add" becomes ":/icons/add.png", a path into the Qt resources built into
// the program.
QString actionFallbackFile(ActionKind kind)
{
    const KindPicture *p = pictureOf(kind);
    return p ? u":/icons/%1.png"_s.arg(QLatin1StringView(p->file)) : QString();
}

QIcon actionIcon(ActionKind kind)
{
    // Lives as long as the program and has no lock, so it belongs to the GUI thread, like the
    // widgets it serves. Whether the theme or the bundled file supplies a picture is settled at
    // the first request for its kind.
    static QHash<ActionKind, QIcon> made;
    if (kind == ActionKind::None)
        return {};
    // constFind leaves the hash alone on a miss, where operator[] would insert a null icon that
    // later calls would take for a finished one.
    const auto found = made.constFind(kind);
    if (found != made.cend())
        return *found;
    const QIcon icon = QIcon::fromTheme(actionThemeName(kind), QIcon(actionFallbackFile(kind)));
    made.insert(kind, icon);
    // Copies of a QIcon share their data, so this one and the cached one have the same cacheKey.
    return icon;
}

// A word counts wherever it stands in the caption, so a mnemonic after it does no harm: "关闭(&Q)"
// matches 关闭 and gives Close. An empty caption matches no word and gives None.
ActionKind actionForCaption(const QString &caption)
{
    for (const CaptionWord &w : kCaptionWords) {
        if (caption.contains(QString::fromUtf8(w.word)))
            return w.kind;
    }
    return ActionKind::None;
}

void setActionIcon(QAbstractButton *button, ActionKind kind)
{
    // For None this sets a null icon, which also removes a picture the button had before.
    button->setIcon(actionIcon(kind));
}
