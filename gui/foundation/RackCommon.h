#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** What the audio-effect and the MIDI-effect rack share: reading their chain strings, their
    menu and their frame (presets are listed by PresetFolderMenu and saved through
    PresetSaveFlow). Message thread only. */
namespace RackCommon
{
/** The tokens of a chain string after its prefix of `prefixLength` characters (not compared).
    Runs of separators leave no empty tokens: an empty token names no unit the user placed. */
juce::StringArray chainTokens (const juce::String& text, int prefixLength);

/** A token's leading number with its optional sign (0 when it has none), kept within +-1e6 so a
    runaway token cannot overflow what is computed from it. */
int tokenValue (const juce::String& token);

/** A folder chooser's answer: empty (cancelled) or not a usable path keeps the old folder. */
bool isChosenFolder (const juce::File& folder);

/** The ids of a rack's menu and timers; both racks inherit them so callers name them through
    either panel. */
struct RackIds
{
    enum MenuId { saveId = 1000, saveAsId = 1001, openFolderId = 1002, setFolderId = 1003, deleteAllId = 1004,
                  minimizeAllId = 1005, maximizeAllId = 1006, firstPresetId = 1007 };
    static constexpr int viewPosTimerId = 0, dragScrollTimerId = 1;
};

/** Where a rack page of `width` x `height` puts its parts: the scrolling view with the frame
    around it, the tab at its right and the three tab buttons, and the area the units are laid
    out in (the view less the scroll bar). */
struct RackFrame
{
    juce::Rectangle<float> view, bg, tab;
    juce::Rectangle<int> content, menu, lock, bypass;
    int scrollThickness = 0;
};
RackFrame rackFrame (float width, float height);

/** Sets the view, the content size (never narrower than the view; a wider content leaves room
    for the scroll bar), the frame path and the tab buttons from `frame`. */
void placeRack (const RackFrame& frame, int contentWidth, juce::Viewport& viewport, juce::Component& content,
                juce::Path& bgPath, juce::Button& menu, juce::Button& lock, juce::Button& bypass);

/** Shows `content` in a horizontally scrolling view whose bar always shows, in `barLook`. */
void setUpRackViewport (juce::Viewport& viewport, juce::Component& content, juce::LookAndFeel& barLook);

/** Scrolls the view while a unit dragged at `position` (in the panel's space) nears its edges. */
void autoScrollNearEdges (juce::Viewport& viewport, juce::Point<int> position, int panelWidth);

/** Sets up the toggles Lock (kept as 0/1 in `rackTree`'s `lockId`) and Bypass (bound to the
    parameter `bypassParamId`); `bypassChanged` runs on every state change of Bypass, from the
    user or the host. Returns the bypass attachment. */
std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>
setUpLockAndBypass (juce::AudioProcessorValueTreeState& state, juce::ValueTree rackTree, const juce::Identifier& lockId,
                    const juce::String& bypassParamId, juce::TextButton& lock, juce::TextButton& bypass,
                    juce::LookAndFeel& look, const juce::String& lockTooltip, const juce::String& bypassTooltip,
                    std::function<void()> bypassChanged);

/** Whether the rack tree says the rack is locked. */
bool isLocked (const juce::ValueTree& rackTree, const juce::Identifier& lockId);

/** The tab buttons' colours: the menu button in the theme's colours, Lock and Bypass fixed. */
void colourRackButtons (juce::TextButton& menu, juce::TextButton& lock, juce::TextButton& bypass,
                        juce::Colour background, juce::Colour menuColour);

/** Appends the rack-wide commands (saving, the preset folder, minimising, deleting). */
void addRackCommands (juce::PopupMenu& menu);

/** The rack menu's options: below `target`, inside `editor` and sized from it. */
juce::PopupMenu::Options rackMenuOptions (juce::Component& target, juce::Component& editor);

/** A short notice in a call-out pointing at `anchor`, sized from `editor`. */
void showRackNotice (juce::Component& owner, juce::Component& editor, juce::Component& anchor, const juce::String& text);
}
