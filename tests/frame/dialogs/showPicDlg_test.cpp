// The photo viewer TfrmshowPic: the "没有图片" panel, and a JPEG photo read
// from [人事档案] on both engines.
#include "dialogtest.h"
#include "frame/frame_fixture.h"

#include "frame/dialogs/showPicDlg.h"
#include "platform/db/recordset.h"
#include "platform/media/jpeg.h"

#include <QImage>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// A 40 x 60 picture, red on top and blue below.
QImage samplePhoto()
{
    QImage image(40, 60, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // Rows 0 to 29 of 60 turn red, so the border between the colours lies exactly at half height
    // and a test can tell top from bottom.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixelColor(x, y, Qt::red);
    return image;
}

// Each channel may differ by up to 39. JPEG is lossy and the label scales the picture, so an exact
// comparison of colours would fail.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

QLabel *panel(const TfrmshowPic &viewer)
{
    return child<QLabel>(&viewer, "Panel2");
}
QLabel *image1(const TfrmshowPic &viewer)
{
    return child<QLabel>(&viewer, "Image1");
}

TEST(PhotoViewer, WindowAndNoPicture)
{
    TfrmshowPic viewer;
    EXPECT_EQ(viewer.windowTitle(), u"员工照片"_s);
    EXPECT_EQ(viewer.size(), QSize(333, 415));
    EXPECT_EQ(panel(viewer)->text(), u"没有图片"_s);
    EXPECT_EQ(panel(viewer)->palette().color(QPalette::Window), QColor(249, 231, 170));
    showActive(&viewer);
    EXPECT_FALSE(viewer.hasPicture());
    EXPECT_TRUE(panel(viewer)->isVisible());
    EXPECT_FALSE(image1(viewer)->isVisible());
    // The panel fills the window and its caption shows.
    EXPECT_EQ(panel(viewer)->geometry(), viewer.rect());
    const QImage shot = viewer.grab().toImage();
    // The pixel is read from the grabbed image near the left edge, so the yellow is checked as
    // painted and not just as a palette entry.
    EXPECT_EQ(shot.pixelColor(5, viewer.height() / 2), QColor(249, 231, 170));
}

TEST(PhotoViewer, AJpegIsShownStretchedAndReplacedOrCleared)
{
    TfrmshowPic viewer;
    viewer.setJpeg(Jpeg::encode(samplePhoto()));
    showActive(&viewer);
    ASSERT_TRUE(viewer.hasPicture());
    EXPECT_EQ(viewer.picture().size(), QSize(40, 60));
    EXPECT_TRUE(image1(viewer)->isVisible());
    EXPECT_TRUE(image1(viewer)->hasScaledContents());
    // The picture is only 40 wide, so a label wider than 300 has to come from the window's own
    // width.
    EXPECT_GT(image1(viewer)->width(), 300); // stretched over the panel
    const QImage shot = viewer.grab().toImage();
    // A quarter and three quarters of the height fall in the middle of the red and the blue half,
    // away from the border, where scaling blends the two colours.
    EXPECT_TRUE(near(shot.pixelColor(viewer.width() / 2, viewer.height() / 4), Qt::red));
    EXPECT_TRUE(near(shot.pixelColor(viewer.width() / 2, viewer.height() * 3 / 4), Qt::blue));

    // It keeps the picture until a caller replaces it.
    viewer.hide();
    showActive(&viewer);
    EXPECT_TRUE(viewer.hasPicture());

    // The viewer is still open here, so an invisible label means that the label itself was hidden.
    // Empty bytes clear the earlier picture; the undecodable bytes after them then show that bad
    // input does not bring one in.
    viewer.setJpeg(QByteArray());
    EXPECT_FALSE(viewer.hasPicture());
    EXPECT_FALSE(image1(viewer)->isVisible());
    viewer.setJpeg(QByteArrayLiteral("not a picture"));
    EXPECT_FALSE(viewer.hasPicture());
    EXPECT_FALSE(image1(viewer)->isVisible());
}

class PhotoOfARecord : public DataModuleTest {};

TEST_P(PhotoOfARecord, TheImageColumnOfTheArchive)
{
    // Only row 001 gets a picture. Row 002 leaves [Image] null, and the order by clause makes 001
    // the current row after opening.
    db().exec(u"insert into [人事档案] ([编号],[姓名],[Image]) values (?,?,?)"_s,
              {u"001"_s, u"张三"_s, Jpeg::encode(samplePhoto())});
    db().exec(u"insert into [人事档案] ([编号],[姓名]) values ('002','李四')"_s);
    RecordSet rs(db());
    rs.open(u"select * from [人事档案] order by [编号]"_s);

    TfrmshowPic viewer;
    // No column is named in this call, yet the bytes inserted into [Image] are found; the later
    // call names the same column outright.
    viewer.setFromRecord(rs);
    ASSERT_TRUE(viewer.hasPicture());
    EXPECT_EQ(viewer.picture().size(), QSize(40, 60));
    EXPECT_TRUE(near(viewer.picture().pixelColor(20, 10), Qt::red));

    // The same viewer is used again, so the null column has to remove the picture of row 001 and
    // not merely fail to load one.
    rs.next();
    viewer.setFromRecord(rs, u"Image"_s);
    EXPECT_FALSE(viewer.hasPicture()); // Null: "没有图片"
    showActive(&viewer);
    EXPECT_FALSE(image1(viewer)->isVisible());
    EXPECT_TRUE(panel(viewer)->isVisible());
}

KORVAN_ENGINES(PhotoOfARecord);

} // namespace
