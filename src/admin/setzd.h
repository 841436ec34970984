#pragma once

#include "frame/records/codetableeditor.h"

#include <QHash>

class WindowRegistry;

// The captions the operator gave the custom text fields 文本项目1 to
// 文本项目16: [人事档案界面].[标题名] by [列名], the first row by [编号] where
// a field has several; a Null title is an empty caption. Fields without a row
// are left out. Throws DbError.
QHash<QString, QString> customFieldCaptions(Db &db);

// The data dictionary editor 设置数据字典: the 18 fixed dictionaries and the
// 16 lists of the custom text fields, each node opening its own table.
CodeTableSpec dataDictionarySpec();

// Registers "TfrmSetZd".
void registerDictionaryEditor(WindowRegistry &windows);
