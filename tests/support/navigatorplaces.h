#pragma once

// Where a navigator page puts its pictures and arrows: the grid cells as the
// page declares them, and the places they are laid out at on a page of its
// design size, as the operator sees them.
#include "frame/shell/navigatorpanel.h"

#include <QLabel>
#include <QLayout>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>

// Lays the page out at its design size.
inline void layOutPage(NavigatorPanel &page)
{
    page.resize(857, 567);
    page.layout()->activate();
}

// The page's pictures, row by row ("" for an empty cell): each stands in its
// cell, the pictures of a row at one height and those of a column at one
// place across, rows from top to bottom and columns from left to right.
inline void expectPictureGrid(NavigatorPanel &page, const QList<QStringList> &rows)
{
    layOutPage(page);
    int pictures = 0;
    for (const ModuleEntry &e : page.spec().entries)
        pictures += e.hidden ? 0 : 1;
    int named = 0;
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QString &image = rows.at(r).at(c);
            if (image.isEmpty())
                continue;
            ++named;
            EXPECT_EQ(page.pictureCell(image), std::pair(r, c)) << image.toStdString();
            const QWidget *picture = page.findChild<QWidget *>(image);
            ASSERT_NE(picture, nullptr) << image.toStdString();
            const QRect at = picture->geometry();
            for (int c2 = 0; c2 < rows.at(r).size(); ++c2) {
                const QWidget *other = rows.at(r).at(c2).isEmpty() ? nullptr : page.findChild<QWidget *>(rows.at(r).at(c2));
                if (!other)
                    continue;
                EXPECT_EQ(other->geometry().top(), at.top()) << image.toStdString() << " row " << r;
                EXPECT_EQ(c2 < c, other->geometry().right() < at.left()) << image.toStdString();
            }
            for (int r2 = 0; r2 < rows.size(); ++r2) {
                const QString &name = c < rows.at(r2).size() ? rows.at(r2).at(c) : QString();
                const QWidget *other = name.isEmpty() ? nullptr : page.findChild<QWidget *>(name);
                if (!other)
                    continue;
                EXPECT_EQ(other->geometry().center().x(), at.center().x()) << image.toStdString() << " column " << c;
                EXPECT_EQ(r2 < r, other->geometry().bottom() < at.top()) << image.toStdString();
            }
        }
    }
    EXPECT_EQ(named, pictures) << "every picture of the page has its cell";
}

// An arrow stands in the gap between the two pictures, level with them, and
// points from one to the other.
inline void expectArrow(NavigatorPanel &page, const QString &from, const QString &to)
{
    layOutPage(page);
    const QLabel *arrow = page.arrow(from, to);
    ASSERT_NE(arrow, nullptr) << from.toStdString() << " -> " << to.toStdString();
    const QWidget *a = page.findChild<QWidget *>(from);
    const QWidget *b = page.findChild<QWidget *>(to);
    ASSERT_TRUE(a && b);
    const QRect at = arrow->geometry();
    const QRect ra = a->geometry();
    const QRect rb = b->geometry();
    if (ra.top() == rb.top()) {
        EXPECT_LE(std::abs(at.center().y() - ra.center().y()), 1) << "level with the pictures";
        EXPECT_EQ(ra.left() < rb.left(), ra.right() < at.left() && at.right() < rb.left()) << "between them";
        EXPECT_EQ(ra.left() > rb.left(), rb.right() < at.left() && at.right() < ra.left()) << "between them";
    } else {
        EXPECT_LE(std::abs(at.center().x() - ra.center().x()), 1) << "under the picture";
        EXPECT_EQ(ra.top() < rb.top(), ra.bottom() < at.top() && at.bottom() < rb.top()) << "between them";
    }
    EXPECT_FALSE(arrow->pixmap().isNull());
}
