/*
 * Checks that ComputeRingData fills a DesignSheet's four result texts from its outer diameter,
 * inner diameter and height texts, and writes those dimension texts back with points for commas.
 * The expected texts agree with Ae = (OD − ID)/2 · H, An = π(ID/2)², le = π(OD + ID)/2 and Ve = Ae
 * · le / 1000; for 20, 10, 5 that is 25.00, 78.54, 47.1 (π·15) and 1.178 (1178.1 / 1000).
 */
#include "catalogue/ring_geometry.h"

#include <gtest/gtest.h>

namespace zelva {
namespace {

struct RingCase {
    const char* what;
    const char* od;
    const char* id;
    const char* h;
    const char* ae;
    const char* an;
    const char* le;
    const char* ve;
};

TEST(ComputeRingData, PrintsTheFourDataOfARectangularRing) {
    const RingCase cases[] = {
        {"the catalogue's example", "20", "10", "5", "25.00", "78.54", "47.1", "1.178"},
        {"a decimal comma", "20,5", "10", "5", "26.25", "78.54", "47.9", "1.258"},
        {"inner diameter larger: negative Ae and Ve", "10", "20", "5", "-25.00", "314.16", "47.1",
         "-1.178"},
        {"texts without digits count as 0", "", "x", " ", "0.00", "0.00", "0.0", "0.000"},
    };
    for (const RingCase& c : cases) {
        DesignSheet sheet;
        sheet.OuterDiameter = c.od;
        sheet.InnerDiameter = c.id;
        sheet.RingHeight = c.h;
        // Seeded with a non-number so that the check shows CoreArea is overwritten, not left as it
        // was.
        sheet.CoreArea = "old";
        ComputeRingData(sheet);
        EXPECT_EQ(sheet.CoreArea, c.ae) << c.what;
        EXPECT_EQ(sheet.WindowArea, c.an) << c.what;
        EXPECT_EQ(sheet.PathLength, c.le) << c.what;
        EXPECT_EQ(sheet.CoreVolume, c.ve) << c.what;
    }
}

TEST(ComputeRingData, LeavesTheDimensionsWithPointsForCommas) {
    DesignSheet sheet;
    sheet.OuterDiameter = "20,5";
    // Every comma turns into a point, even where the text is no number at all.
    sheet.InnerDiameter = "1,2,3";
    sheet.RingHeight = "5";
    ComputeRingData(sheet);
    EXPECT_EQ(sheet.OuterDiameter, "20.5");
    EXPECT_EQ(sheet.InnerDiameter, "1.2.3");
    EXPECT_EQ(sheet.RingHeight, "5");
}

}  // namespace
}  // namespace zelva
