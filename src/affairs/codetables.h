#pragma once

#include "frame/records/codetableeditor.h"

class WindowRegistry;

// The code tables of personnel affairs, each a description of the code table
// editor; every module's own lives in its folder.

// The training dictionaries 培训课程, 培训类型 and 培训形式 (TfrmSetPx).
CodeTableSpec trainingSettingsSpec();
// The assessment dictionaries 考核项目, 考核期间 and 考核等级 (TfrmSetkh).
CodeTableSpec assessmentSettingsSpec();
// The contract types with their term kind (TfrmSetHtType).
CodeTableSpec contractTypesSpec();
// The certificate types with their term kind (TfrmSetZzType).
CodeTableSpec certificateTypesSpec();
// The reward and penalty items, edited in TfrmAddjctype (TfrmSetJctype).
CodeTableSpec rewardItemsSpec();
// The insurance types, edited in TfrmAddBxType (TfrmSetBxType).
CodeTableSpec insuranceTypesSpec();
// The insurance levels, edited in TfrmAddTbType (TfrmSetTbType).
CodeTableSpec insuranceLevelsSpec();

// Registers the editors above under their names.
void registerAffairsCodeTables(WindowRegistry &windows);

// Shapes the members share.
namespace AffairsCodes {

// A type table edited in place: the type (width `typeWidth`) and its
// 有无期限 ('有期限' / '无期限' offered); closing deletes the nameless rows
// and puts any other 有无期限 back to '有期限' (a Null stays).
CodeTableSpec termTypes(const QString &name, const QString &caption, const QString &table, const QString &label,
                        int typeWidth, int termWidth);

} // namespace AffairsCodes
