/*
 * Feeds values to the macro model by ID and compares all four macros at once, so a store into the
 * wrong one fails as surely as a missing store.
 */
#include <gtest/gtest.h>

#include "model/MacroData.h"
#include "plugin/Vantor_ParamProfile.h"

#include <array>
#include <limits>
#include "tests/model/CatalogueDefaults.h"

namespace
{
std::array<float, 4> macrosOf (const MacroData& m) { return { m.macro1, m.macro2, m.macro3, m.macro4 }; }

TEST (MacroData, ListsFourIdsAndStartsFromCatalogueDefaults)
{
    MacroData m;
    EXPECT_EQ (macrosOf (m), (std::array<float, 4> {}));

    m.createParamMap();
    EXPECT_EQ (m.ids, (juce::StringArray { "macro1", "macro2", "macro3", "macro4" }));

    EXPECT_TRUE (vantor::test::passCatalogueDefaults (m).isEmpty());   // every listed ID has a catalogue row
    EXPECT_EQ (macrosOf (m), (std::array<float, 4> {}));
}

TEST (MacroData, StoresEachMacroUnchanged)
{
    struct Case { const char* id; float value; int macro; };
    // The -1 row shows that negative values are kept and not clamped at 0.
    const Case cases[] = { { "macro1", -1.0f, 0 }, { "macro2", 0.42f, 1 }, { "macro3", 0.7f, 2 }, { "macro4", 1.0f, 3 } };

    for (const auto& c : cases)
    {
        MacroData m;
        m.createParamMap();
        std::array<float, 4> expected {};
        expected[(size_t) c.macro] = c.value;

        EXPECT_TRUE (m.isContain (c.id, c.value));
        EXPECT_EQ (macrosOf (m), expected) << c.id;
    }
}

TEST (MacroData, UnlistedIdsAndNonFiniteValuesChangeNothing)
{
    MacroData m;
    m.createParamMap();
    // Storing 0.5 first lets the infinity below show both possible errors: being stored, or
    // resetting the macro to 0.
    m.setParamVal ("macro2", 0.5f);

    EXPECT_FALSE (m.isContain ("macro5", 1.0f));
    EXPECT_FALSE (m.isContain ("macro", 1.0f));
    EXPECT_TRUE (m.isContain ("macro2", std::numeric_limits<float>::infinity()));

    EXPECT_EQ (macrosOf (m), (std::array<float, 4> { 0.0f, 0.5f, 0.0f, 0.0f }));
}
} // namespace
