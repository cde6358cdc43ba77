#include <gtest/gtest.h>

#include "server/print/PageLayout.h"
#include "server/print/PrintPdf.h"

namespace {

// Every place lies on the page clear of a printer's unprintable edge, no two
// overlap, they come in reading order, and captions sit right on their
// square grids, all of one size.
void ExpectSoundPlaces(const QSizeF& APage, const std::vector<TPlace>& APlaces) {
    const QRectF printable(18, 18, APage.width() - 36, APage.height() - 36); // a quarter inch
    for (size_t i = 0; i < APlaces.size(); ++i) {
        const TPlace& place = APlaces[i];
        EXPECT_DOUBLE_EQ(place.Grid.width(), place.Grid.height());
        EXPECT_DOUBLE_EQ(place.Grid.width(), APlaces[0].Grid.width());
        EXPECT_DOUBLE_EQ(place.Caption.bottom(), place.Grid.top());
        EXPECT_DOUBLE_EQ(place.Caption.width(), place.Grid.width());
        EXPECT_GE(place.Caption.height(), 12.0);
        const QRectF whole = place.Caption.united(place.Grid);
        EXPECT_TRUE(printable.contains(whole)) << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(whole.intersects(APlaces[j].Caption.united(APlaces[j].Grid))) << i;
        if (i > 0) {
            const QRectF& before = APlaces[i - 1].Grid;
            EXPECT_TRUE(place.Grid.top() > before.bottom() || place.Grid.left() > before.right()) << i;
        }
    }
}

} // namespace

// Large, medium and little puzzles in falling size, and every solution
// smaller than a little puzzle.
TEST(PageLayout, PlacesFitThePageAndShrinkWithTheirCount) {
    for (TPaper paper : {TPaper::A4, TPaper::Letter}) {
        const QSizeF page = PaperSize(paper);
        double previousSide = page.width();
        for (int count : {1, 2, 4}) {
            SCOPED_TRACE(testing::Message() << count << " puzzles");
            const std::vector<TPlace> places = PuzzlePlaces(page, count);
            ASSERT_EQ(places.size(), static_cast<size_t>(count));
            ExpectSoundPlaces(page, places);
            EXPECT_LT(places[0].Grid.width(), previousSide);
            previousSide = places[0].Grid.width();
        }
        for (int count : {1, 2, 3, 4}) {
            SCOPED_TRACE(testing::Message() << count << " solutions");
            const std::vector<TPlace> places = SolutionPlaces(page, count);
            ASSERT_EQ(places.size(), static_cast<size_t>(count));
            ExpectSoundPlaces(page, places);
            EXPECT_LT(places[0].Grid.width(), previousSide);
        }
    }
}

// A lone solution sits in the middle across, not in a corner.
TEST(PageLayout, ALoneSolutionIsCentredAcross) {
    const QSizeF page = PaperSize(TPaper::A4);
    EXPECT_NEAR(SolutionPlaces(page, 1)[0].Grid.center().x(), page.width() / 2, 0.01);
}
