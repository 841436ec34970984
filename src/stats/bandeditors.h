#pragma once

#include "frame/records/codetableeditor.h"

// The age and seniority bands of the cross-tab: [年龄], [总工龄] and
// [本单位工龄], each row a band from bage to eage (both inclusive) labelled
// "<bage>-<eage>" when the editor closes.
CodeTableSpec setAgeSpec();  // TfrmSetAge
CodeTableSpec setGlSpec();   // TfrmSetGl
CodeTableSpec setBglSpec();  // TfrmSetBgl

// The statement closing an editor runs: every band with both bounds gets the
// label "<bage>-<eage>"; a row lacking one keeps its former label.
QString bandLabelSql(const QString &table);
