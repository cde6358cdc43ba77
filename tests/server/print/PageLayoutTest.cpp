#include <gtest/gtest.h>

#include "server/print/PageLayout.h"
#include "server/print/PrintPdf.h"

// Every place lies on the page clear of a printer's unprintable edge, no
// two places overlap, captions sit right on their square grids, and the
// three puzzle sizes and the solutions come out in falling size.
TEST(PageLayout, PlacesFitThePageApartAndShrinkWithTheirCount) {
    for (TPaper paper : {TPaper::A4, TPaper::Letter}) {
        const QSizeF page = PaperSize(paper);
        const QRectF printable(18, 18, page.width() - 36, page.height() - 36); // a quarter inch
        double previousSide = page.width();
        for (int count : {1, 2, 4, 0}) {
            const std::vector<TPlace> places =
                count > 0 ? PuzzlePlaces(page, count) : SolutionPlaces(page, 4);
            ASSERT_EQ(places.size(), count > 0 ? static_cast<size_t>(count) : 4u);
            EXPECT_LT(places[0].Grid.width(), previousSide) << count;
            previousSide = places[0].Grid.width();
            for (size_t i = 0; i < places.size(); ++i) {
                const TPlace& place = places[i];
                EXPECT_DOUBLE_EQ(place.Grid.width(), place.Grid.height());
                EXPECT_DOUBLE_EQ(place.Grid.width(), previousSide) << "places of one page share a size";
                EXPECT_DOUBLE_EQ(place.Caption.bottom(), place.Grid.top());
                EXPECT_DOUBLE_EQ(place.Caption.width(), place.Grid.width());
                EXPECT_GE(place.Caption.height(), 12.0);
                const QRectF whole = place.Caption.united(place.Grid);
                EXPECT_TRUE(printable.contains(whole)) << count << " " << i;
                for (size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(whole.intersects(places[j].Caption.united(places[j].Grid)))
                        << count << " " << i;
                // Reading order: left to right, then down.
                if (i > 0) {
                    const QRectF& before = places[i - 1].Grid;
                    EXPECT_TRUE(place.Grid.top() > before.bottom() || place.Grid.left() > before.right());
                }
            }
        }
    }
}
