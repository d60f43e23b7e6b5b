/*
 * Holds sample buttons as plain data and turns them into real ones for rendering. A row, taken
 * from catalogue() or written out in a test's own table, goes to makeButton, which builds the
 * button, while the row's look string goes to LookSet::byName, which finds the look to paint it
 * with. The two meet only in the caller, so the LookSet has to live for as long as painting goes
 * on. A new look needs a member in LookSet, an entry in the table of byName under the same string
 * the rows use, and its rows in catalogue().
 */
#pragma once

// Every icon look with a typical button of its holders (size, text, name, properties), shared by
// the tests that run through all of them.

#include "IconLookKit.h"

#include "gui/lookandfeel/ZuCLAF_ArrowButton.h"
#include "gui/lookandfeel/ZuCLAF_BookmarkMenuButton.h"
#include "gui/lookandfeel/ZuCLAF_CloseButton.h"
#include "gui/lookandfeel/ZuCLAF_FtypeButton.h"
#include "gui/lookandfeel/ZuCLAF_LfoButton.h"
#include "gui/lookandfeel/ZuCLAF_LoadButton.h"
#include "gui/lookandfeel/ZuCLAF_OnOffButton.h"
#include "gui/lookandfeel/ZuCLAF_OscWaveButton.h"
#include "gui/lookandfeel/ZuCLAF_PathModeButton.h"
#include "gui/lookandfeel/ZuCLAF_PhLinkButton.h"
#include "gui/lookandfeel/ZuCLAF_PopupButton.h"
#include "gui/lookandfeel/ZuCLAF_PowerButton.h"
#include "gui/lookandfeel/ZuCLAF_PresetButton.h"
#include "gui/lookandfeel/ZuCLAF_RcButton.h"
#include "gui/lookandfeel/ZuCLAF_RotDirButton.h"
#include "gui/lookandfeel/ZuCLAF_SeqDirButton.h"
#include "gui/lookandfeel/ZuCLAF_SoloButton.h"
#include "gui/lookandfeel/ZuCLAF_SvgButton.h"
#include "gui/lookandfeel/ZuCLAF_SvgButton2.h"
#include "gui/lookandfeel/ZuCLAF_SyncSvgButton.h"
#include "gui/lookandfeel/ZuCLAF_VecArwButton.h"
#include "gui/lookandfeel/ZuCLAF_VecLoadButton.h"
#include "gui/lookandfeel/ZuCLAF_WaveformButton.h"

#include <functional>
#include <memory>
#include <vector>

namespace iconkit
{
// A plain aggregate, so tests can write rows as brace lists in member order: look, text, width,
// height, properties, name. The strings are bare pointers that are not copied here, which suits
// the string literals the rows are made of; text built at run time would have to outlive the
// sample.
struct Sample
{
    const char* look;
    const char* text;
    int w, h;
    // The values are vars because rows hand over numbers and strings alike, for example "scale" as
    // 0.85 in one row and as "0.85" in another.
    std::vector<std::pair<const char*, juce::var>> properties;
    // Comes last and has a default so that rows can leave it out. The Bookmark rows need it: they
    // share the text "Load" and differ only in this component name.
    const char* name = "";
};

/** The shared instance of every look, each kept alive for as long as the set lives. */
struct LookSet
{
    // A SharedResourcePointer counts its users: the first one creates the object and the last one
    // destroys it. A test that holds its own pointer to one of these looks therefore gets the same
    // instance as the set.
    juce::SharedResourcePointer<ZuCLAF_PresetButton> preset;
    juce::SharedResourcePointer<ZuCLAF_SvgButton2> svg2;
    juce::SharedResourcePointer<ZuCLAF_SvgButton> svg;
    juce::SharedResourcePointer<ZuCLAF_PopupButton> popup;
    juce::SharedResourcePointer<ZuCLAF_FtypeButton> ftype;
    juce::SharedResourcePointer<ZuCLAF_OscWaveButton> oscWave;
    juce::SharedResourcePointer<ZuCLAF_WaveformButton> waveform;
    juce::SharedResourcePointer<ZuCLAF_LfoButton> lfo;
    juce::SharedResourcePointer<ZuCLAF_RcButton> rc;
    juce::SharedResourcePointer<ZuCLAF_OnOffButton> onOff;
    juce::SharedResourcePointer<ZuCLAF_PowerButton> power;
    juce::SharedResourcePointer<ZuCLAF_SyncSvgButton> sync;
    juce::SharedResourcePointer<ZuCLAF_RotDirButton> rotDir;
    juce::SharedResourcePointer<ZuCLAF_PathModeButton> pathMode;
    juce::SharedResourcePointer<ZuCLAF_SoloButton> solo;
    juce::SharedResourcePointer<ZuCLAF_PhLinkButton> phLink;
    juce::SharedResourcePointer<ZuCLAF_ArrowButton> arrow;
    juce::SharedResourcePointer<ZuCLAF_VecArwButton> vecArw;
    juce::SharedResourcePointer<ZuCLAF_SeqDirButton> seqDir;
    juce::SharedResourcePointer<ZuCLAF_LoadButton> load;
    juce::SharedResourcePointer<ZuCLAF_VecLoadButton> vecLoad;
    juce::SharedResourcePointer<ZuCLAF_BookmarkMenuButton> bookmark;
    juce::SharedResourcePointer<ZuCLAF_CloseButton> close;

    // Finds a look by exact, case-sensitive comparison with the keys below. The reference belongs
    // to the shared instance, so it must not be kept beyond the life of the set unless something
    // else holds that look as well.
    juce::LookAndFeel& byName (const juce::String& n)
    {
        // Built anew on each call, which is cheap enough for tests. The array holds pointers
        // because the looks are of different classes and are handed out through their common base.
        const std::pair<const char*, juce::LookAndFeel*> all[] = {
            { "Preset", &preset.get() }, { "Svg2", &svg2.get() }, { "Svg", &svg.get() },
            { "Popup", &popup.get() }, { "Ftype", &ftype.get() }, { "OscWave", &oscWave.get() },
            { "Waveform", &waveform.get() }, { "Lfo", &lfo.get() }, { "Rc", &rc.get() },
            { "OnOff", &onOff.get() }, { "Power", &power.get() }, { "Sync", &sync.get() },
            { "RotDir", &rotDir.get() }, { "PathMode", &pathMode.get() }, { "Solo", &solo.get() },
            { "PhLink", &phLink.get() }, { "Arrow", &arrow.get() }, { "VecArw", &vecArw.get() },
            { "SeqDir", &seqDir.get() }, { "Load", &load.get() }, { "VecLoad", &vecLoad.get() },
            { "Bookmark", &bookmark.get() }, { "Close", &close.get() },
        };

        for (const auto& [key, look] : all)
            if (n == key)
                return *look;

        // An unknown name stops a debug build here. Where assertions are compiled out the preset
        // look is returned instead, since a reference has to refer to something, so a misspelt key
        // shows up as a button painted in the wrong look.
        jassertfalse;
        return preset.get();
    }
};

/** One typical button per look and selector, as their holders set them up. */
inline std::vector<Sample> catalogue()
{
    // A look has several rows where a text, a property or the name selects what it draws: the two
    // OnOff power rows differ only in "svgname". The gallery test starts its images 70 pixels
    // apart across and 36 down, so a larger sample would run into its neighbour there. The largest
    // here, 60 x 30, fits. Row order is the order on that sheet.
    return {
        { "Preset", "<", 24, 20, {} },
        { "Preset", "Undo", 30, 20, {} },
        { "Preset", "Menu", 40, 20, {} },
        { "Preset", "Save", 50, 20, {} },
        { "Svg2", "Edit", 30, 30, { { "svgname", "edit" }, { "scale", 0.85 } } },
        { "Svg2", "Reload", 30, 30, { { "svgname", "reload" }, { "scale", 0.85 } } },
        { "Svg2", "Trash", 30, 30, { { "svgname", "trash" }, { "scale", 0.85 } } },
        { "Svg2", "Min", 30, 30, { { "svgname", "minimize" } } },
        { "Svg", "Power", 24, 24, { { "svgname", "power" }, { "scale", 0.85 } } },
        { "Svg", "Min", 24, 24, { { "svgname", "minimize" }, { "scale", 0.9 } } },
        { "Svg", "Menu", 24, 24, { { "svgname", "menu" }, { "scale", 0.8 } } },
        { "Popup", "", 40, 20, { { "bgcolor", "0xff303030" } } },
        { "Ftype", "LP", 60, 30, { { "fontsize", 0.95 } } },
        { "Ftype", "0", 60, 30, { { "iswavebutton", 1 } } },
        { "Ftype", "1", 60, 30, { { "iswavebutton", 1 } } },
        { "Ftype", "2", 60, 30, { { "iswavebutton", 1 } } },
        { "Ftype", "expcurve", 60, 30, {} },
        { "OscWave", "Saw", 40, 20, {} },
        { "OscWave", "Pulse", 40, 20, {} },
        { "OscWave", "Tri", 40, 20, {} },
        { "OscWave", "Sin", 40, 20, {} },
        { "OscWave", "OSC1", 40, 20, { { "istextdisp", 1 }, { "fontsize", 0.63 } } },
        { "Waveform", "Sin", 30, 21, {} },
        { "Waveform", "UpDown", 30, 21, {} },
        { "Waveform", "Rnd", 30, 21, {} },
        { "Lfo", "Sync", 40, 20, {} },
        { "Lfo", "Phi", 40, 20, {} },
        { "Lfo", "Exp", 40, 20, {} },
        { "Lfo", "Sat", 40, 20, {} },
        { "Lfo", "SC", 40, 20, {} },
        { "Rc", "R", 20, 20, {} },
        { "OnOff", "Led", 20, 20, {} },
        { "OnOff", "Power", 20, 20, { { "svgname", "power" } } },
        { "OnOff", "Power", 20, 20, { { "svgname", "power2" } } },
        { "Power", "Power", 24, 24, {} },
        { "Sync", "Sync", 24, 24, {} },
        { "RotDir", "1", 30, 24, { { "bgcolor", "ff262626" } } },
        { "RotDir", "2", 30, 24, { { "bgcolor", "ff262626" } } },
        { "PathMode", "Once", 30, 24, { { "bgcolor", "ff262626" } } },
        { "PathMode", "Loop", 30, 24, { { "bgcolor", "ff262626" } } },
        { "PathMode", "BackForce", 30, 24, { { "bgcolor", "ff262626" } } },
        { "Solo", "", 20, 20, {} },
        { "PhLink", "", 60, 20, {} },
        { "Arrow", "<", 20, 20, {} },
        { "Arrow", "up", 20, 20, {} },
        { "VecArw", "<", 16, 24, {} },
        { "VecArw", ">", 16, 24, {} },
        { "SeqDir", ">", 30, 16, { { "bgcolor", "0x00000000" } } },
        { "SeqDir", "R1", 30, 16, { { "bgcolor", "0x00000000" } } },
        { "Load", "Load", 50, 20, {} },
        { "VecLoad", "Load", 50, 20, { { "bgcolor", "0xff262626" }, { "outlinecolor", "0xff595959" } } },
        { "Bookmark", "Load", 24, 24, {}, "bookmark" },
        { "Bookmark", "Load", 24, 24, {}, "up" },
        { "Bookmark", "Load", 24, 24, {}, "folder" },
        { "Bookmark", "Load", 24, 24, {}, "menu" },
        { "Close", "Close", 24, 24, {} },
    };
}

// Builds the button without attaching a look to it; the caller owns it and passes the look
// separately when painting.
inline std::unique_ptr<juce::TextButton> makeButton (const Sample& s)
{
    // The first argument is the component name, which a JUCE button also takes as its initial
    // text. The text is therefore set afterwards: a Bookmark row ends up named "up" but reading
    // "Load". The second argument is the tooltip.
    auto b = std::make_unique<juce::TextButton> (s.name, "");
    b->setButtonText (s.text);
    b->setSize (s.w, s.h);
    colourIn (*b);

    // Must happen before painting, as the looks read these while they draw. Setting a key again
    // replaces its value, so of two pairs with the same key the later one counts.
    for (const auto& [key, value] : s.properties)
        b->getProperties().set (key, value);

    return b;
}
} // namespace iconkit
