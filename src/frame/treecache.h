#pragma once

#include "deptree.h"

#include <QString>

#include <stdexcept>

// The tree cache files of the folder down/ beside the program: tree.txt (the
// department tree) and tree2.txt (the attribute tree). One line per node in
// depth-first order, the node's text after one TAB per level, CR LF line ends,
// GB18030 text (which reads the GBK files of older versions unchanged);
// pictures are not kept.

class TreeCacheError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QString depTreeCacheFile();
QString attrTreeCacheFile();

QString treeText(const TreeNodes &nodes);
// The leading TAB or space characters of a line give its level; a line may be
// at most one level deeper than the one before (TreeCacheError otherwise).
// Loaded nodes carry the default picture.
TreeNodes parseTreeText(const QString &text);

// Writes through a temporary file, so a reader never sees half a tree.
void writeTreeFile(const QString &file, const TreeNodes &nodes);
TreeNodes readTreeFile(const QString &file);
