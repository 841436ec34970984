#pragma once

// Pieces the record form's layout and behaviour share.
namespace AddRenShi {

// How a column is edited on the form.
enum FieldKind {
    Edit,       // a line edit
    Combo,      // an editable drop-down filled from its dictionary
    FixedCombo, // a drop-down of fixed items
    Date,       // a date edit; a click opens the date dialog
    PlainDate,  // a date edit without the dialog (the custom dates)
    Department, // read-only, filled through the department picker
};

// The dynamic property holding a combo box's dictionary table.
inline const char *const kDictionary = "dictionary";

} // namespace AddRenShi
