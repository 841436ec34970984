#pragma once

#include <QByteArray>
#include <QObject>

class QLabel;
class QVBoxLayout;
class QWidget;
class RecordListForm;
struct RecordModule;

// The current row's picture on a list window (RecordModule::pictureColumn):
// the panel "picturePanel" under the trees with the picture "Image3" and
// its buttons 放大图片 ("SpeedButton19") and 打开图片 ("SpeedButton20"), or,
// beside the detail pages, the picture under the row's name without buttons.
// It follows the current row, its state and its changes.
class ListPicture : public QObject {
    Q_OBJECT
public:
    explicit ListPicture(RecordListForm &list);

    QWidget *panel() const { return m_panel; }
    // Shows the current row's picture, or the empty text; a hidden panel
    // is filled again when it shows.
    void refresh();
    // 放大图片 and 打开图片.
    void zoom();
    void open();

private:
    void addButtons(QVBoxLayout *column);
    // The current row's picture; empty when the list is empty or adding a
    // row. Throws DbError.
    QByteArray currentPicture();

    RecordListForm &m_list;
    const RecordModule &m_module;
    QWidget *m_panel = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_name = nullptr;
    QByteArray m_shown;
};
