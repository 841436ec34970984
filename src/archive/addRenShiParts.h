#pragma once

#include "frame/records/recordmodule.h"

// Pieces the record form's layout and behaviour share.
namespace AddRenShi {

// How a column is edited on the form: the kinds of the record windows'
// boxes (createFieldEditor).
using FieldKind = EditField::Kind;
inline constexpr FieldKind Edit = FieldKind::Text;        // a line edit
inline constexpr FieldKind Combo = FieldKind::Combo;      // an editable drop-down filled from its dictionary
inline constexpr FieldKind FixedCombo = FieldKind::List;  // a drop-down of fixed items
inline constexpr FieldKind Date = FieldKind::Date;        // a date box; a click opens the date dialog
inline constexpr FieldKind PlainDate = FieldKind::TypedDate; // a date box without the dialog (the custom dates)
inline constexpr FieldKind Department = FieldKind::Department; // picked only, through the department picker
inline constexpr FieldKind File = FieldKind::File;        // a path with 浏览 and 打开

// The dynamic property holding a combo box's dictionary table.
inline const char *const kDictionary = "dictionary";

} // namespace AddRenShi
