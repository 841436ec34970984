#pragma once

#include <QMap>
#include <QString>

class Db;
class QWidget;

// The user's titles of the archive columns by the number of their caption
// label: [标题名] of "select * from [人事档案界面] order by [编号]" by
// [编号] (a Null title as an empty text).
QMap<int, QString> archiveLabelTitles(Db &db);

// initLabel: every QLabel under `form` named "Label" + N takes
// the title of row N, the whole caption (colon included) being replaced;
// labels without a row keep their captions.
void initLabel(Db &db, QWidget *form);
