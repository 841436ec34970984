#pragma once

#include "reportdata.h"
#include "reportdocument.h"
#include "reporttemplate.h"

// Lays a card template out over the rows of `data`: one card per printed
// row (one blank card for RowRange::None), cards stacked down the pages or
// one per page, with the page header and footer on every page. Cards one per
// page each carry the title above them; cards stacked down the pages stand
// under the title on the first page. Picture items show the row's JPEG picture.
ReportDocument layoutCards(const ReportTemplate &tpl, const ReportData &data);

// `text` with every [<field>] of `data` replaced by the field's text in
// `row` (nothing for row -1); other bracketed words stay as they are.
QString expandFields(const QString &text, const ReportData &data, int row);
