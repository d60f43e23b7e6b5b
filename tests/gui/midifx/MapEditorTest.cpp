// The scaler's map grid: reading scale texts, editing cells with the mouse and handing each map
// to the scale tree and the scaler's data model.

#include "../GuiTestFixture.h"

#include "gui/midifx/MapEditor.h"
#include "midifx/MidiFxScaleData.h"

namespace guitest
{
namespace
{
const juce::String identityText { "SCALE:0 1 2 3 4 5 6 7 8 9 10 11" };

struct MapFixture
{
    juce::ValueTree scaleTree { "scale" };
    MidiFxScaleData data { scaleTree };
    MapEditor editor { scaleTree, data };

    MapFixture() { editor.setSize (242, 262); }   // cells of 20 x 20 from (1, 1)

    void press (juce::Point<float> p)
    {
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), p, {}, 1.0f, 0.0f, 0.0f,
                                  0.0f, 0.0f, &editor, &editor, juce::Time::getCurrentTime(), p,
                                  juce::Time::getCurrentTime(), 1, false);
        editor.mouseDown (e);
    }
    void pressCell (int column, int row) { press (editor.cellBounds (column, row).getCentre().toFloat()); }
    juce::String stored() const { return scaleTree["scale_map"].toString(); }
};
} // namespace

TEST (ScaleMapString, TheGridReadsEveryTextAsTheEnginePlaysIt)
{
    struct Case { const char* text; ScaleMapString::Map expected; };
    const Case cases[] = {
        { "SCALE:0 -5 2 3 4 5 6 7 8 9 10 99", { 0, -1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12 } },
        { "SCALE:0 1 2 3 4 5 6 7 8 9 10 11 5 6", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
        { "SCALE:0  1 2 3 4 5 6 7 8 9 10 11", { 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } },   // empty token reads 0
        { "SCALE:4 4 4", { 4, 4, 4, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },   // missing entries hold the identity
        { "SCALE:4 4 4 ", { 4, 4, 4, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },  // a separator at the end makes no token
        { "XXXXXX+3 x7 -0 7abc", { 3, 0, 0, 7, 4, 5, 6, 7, 8, 9, 10, 11 } },   // any prefix; "+" is a sign, letters read 0
        { "SCALE:", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
    };
    for (const auto& c : cases)
    {
        // A map shown before: a short text must not leave any of it behind.
        ScaleMapString::Map map;
        map.fill (-1);
        EXPECT_TRUE (ScaleMapString::parseInto (c.text, map));
        EXPECT_EQ (map, c.expected) << c.text;

        juce::ValueTree tree ("scale");
        MidiFxScaleData engine (tree);
        engine.setNewScaleWithString (c.text);
        ScaleMapString::Map played;
        std::copy (std::begin (engine.scaleMap), std::end (engine.scaleMap), played.begin());
        EXPECT_EQ (played, c.expected) << "the engine plays " << c.text << " differently";
    }

    auto map = ScaleMapString::identity();
    map[0] = 5;
    EXPECT_FALSE (ScaleMapString::parseInto ({}, map));
    EXPECT_EQ (map[0], 5) << "an empty text changes nothing";
    EXPECT_EQ (ScaleMapString::format (ScaleMapString::identity()), identityText);
}

TEST (MapEditor, AShortTextAfterAnotherMapShowsTheMapTheEnginePlays)
{
    MapFixture f;
    f.editor.loadScaleMapFromString ("SCALE:-1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1");
    f.editor.loadScaleMapFromString ("SCALE:4 4");
    EXPECT_EQ (f.editor.getMap(), (ScaleMapString::Map { 4, 4, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }));
}

TEST (MapEditor, ATreeWithoutMapGetsTheIdentityWrittenAndAnEmptyOneIsKept)
{
    MapFixture f;
    EXPECT_EQ (f.stored(), identityText);

    juce::ValueTree emptyMapTree ("scale");
    emptyMapTree.setProperty ("scale_map", "", nullptr);
    MidiFxScaleData data (emptyMapTree);
    {
        MapEditor editor (emptyMapTree, data);
        EXPECT_EQ (editor.getMap(), ScaleMapString::identity());
        EXPECT_EQ (emptyMapTree["scale_map"].toString(), juce::String());
    }
}

TEST (MapEditor, PressesEditTheMapAndEveryChangeReachesTreeAndModel)
{
    MapFixture f;

    f.pressCell (3, 3);   // the lit cell of column 3
    EXPECT_EQ (f.stored(), "SCALE:0 1 2 -1 4 5 6 7 8 9 10 11");
    f.pressCell (3, 3);
    EXPECT_EQ (f.stored(), identityText);
    f.pressCell (0, 12);
    EXPECT_EQ (f.stored(), "SCALE:12 1 2 3 4 5 6 7 8 9 10 11");
    f.pressCell (5, 0);
    EXPECT_EQ (f.stored(), "SCALE:12 1 2 3 4 0 6 7 8 9 10 11");

    {
        const juce::ScopedLock sl (f.data.modelLock);
        EXPECT_EQ (f.data.scaleString, f.stored());
        EXPECT_EQ (f.data.scaleMap[0], 12);
        EXPECT_EQ (f.data.scaleMap[5], 0);
    }

    const auto before = f.editor.getMap();
    for (auto p : { juce::Point<float> (0.0f, 100.0f),     // the rim left of the cells
                    juce::Point<float> (100.0f, 0.0f),     // the rim above them
                    juce::Point<float> (241.5f, 100.0f) }) // right of the last column
    {
        f.press (p);
        EXPECT_EQ (f.editor.getMap(), before) << p.toString();
    }
}

TEST (MapEditor, LoadsRootShadingAndInitialize)
{
    MapFixture f;
    f.editor.loadScaleMapFromString ("SCALE:0 -5 2 3 4 5 6 7 8 9 10 99");
    EXPECT_EQ (f.editor.getMap()[1], -1);
    EXPECT_EQ (f.editor.getMap()[11], 12);
    EXPECT_EQ (f.stored(), "SCALE:0 -5 2 3 4 5 6 7 8 9 10 99") << "the text is stored as it came";

    f.editor.loadScaleMapFromString ({});
    EXPECT_EQ (f.editor.getMap()[1], -1) << "an empty text changes nothing";

    f.scaleTree.removeProperty ("scale_map", nullptr);
    f.editor.presetChanged();
    EXPECT_EQ (f.editor.getMap(), ScaleMapString::identity());

    f.editor.loadScaleMapFromString ("SCALE:1 1 1 1 1 1 1 1 1 1 1 1");
    f.editor.initialize();
    EXPECT_EQ (f.stored(), identityText);

    // Root C: a cell is shaded where its column and its row both fall on a black key.
    const auto body = f.editor.themeColour (32);
    f.editor.setCurRoot (0);
    auto image = snapshot (f.editor);
    const auto shaded = [&] (int c, int k)
    {
        const auto p = f.editor.cellBounds (c, k).getTopLeft().toInt() + juce::Point<int> (2, 2);
        return sameColour (image.getPixelAt (p.x, p.y), body.darker (0.8f), 3);
    };
    EXPECT_TRUE (shaded (1, 3));
    EXPECT_FALSE (shaded (1, 2));
    EXPECT_FALSE (shaded (2, 3));
    f.editor.setCurRoot (2);   // D: column 0 and row 0 stand for D
    image = snapshot (f.editor);
    EXPECT_TRUE (shaded (1, 4));
    EXPECT_FALSE (shaded (1, 3));
    EXPECT_EQ (f.editor.getMap(), ScaleMapString::identity()) << "the root only moves the shading";
}
} // namespace guitest
