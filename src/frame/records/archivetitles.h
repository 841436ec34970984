#pragma once

class DataGrid;
class Db;

// Lays a grid over archive columns out as the archive itself is: each data
// column whose field has a row in [人事档案界面] (by [列名], trimmed) takes
// that row's visibility, and when shown its [宽度] and [标题名]; a column no
// row names keeps its own settings. One read of the table. Throws DbError.
void applyArchiveTitles(Db &db, DataGrid &grid);
