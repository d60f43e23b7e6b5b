#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the audio-effect and the MIDI-effect rack share: reading their chain strings and keeping
    their rack preset files. Message thread only. */
namespace RackCommon
{
/** The tokens of a chain string after its prefix of `prefixLength` characters (not compared).
    Runs of separators leave no empty tokens: an empty token names no unit the user placed. */
juce::StringArray chainTokens (const juce::String& text, int prefixLength);

/** A token's leading number with its optional sign (0 when it has none), kept within +-1e6 so a
    runaway token cannot overflow what is computed from it. */
int tokenValue (const juce::String& token);

/** Lists the presets of `folder` into `menu`: a submenu per subfolder at any depth (hidden ones
    left out, sorted by path) with that folder's own presets, then the folder's own presets.
    Each item's id is `firstId` + its index in `paths`, to which its full path is appended; the
    item of `currentPath` is ticked. A missing folder lists nothing. */
void addPresetFilesToMenu (juce::PopupMenu& menu, const juce::File& folder, const juce::String& extension,
                           const juce::String& currentPath, int firstId, juce::StringArray& paths);

/** Writes the XML beside the target and swaps it in, so a failed write leaves an existing file
    whole. False when the folder is missing or not writable or the write fails. */
bool writeXmlThroughTemporary (const juce::XmlElement& xml, const juce::File& file);

/** A folder chooser's answer: empty (cancelled) or not a usable path keeps the old folder. */
bool isChosenFolder (const juce::File& folder);
}
