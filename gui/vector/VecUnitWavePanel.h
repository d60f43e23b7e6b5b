#pragma once

#include "gui/vector/SingleCycleImport.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_VecArwButton.h"
#include "gui/lookandfeel/ZuCLAF_VecLoadButton.h"
#include "model/ZuFilePath.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

/** A vector unit's wave display: draws the unit's single cycle, takes a file dropped on it,
    steps through the audio files of the last folder with "<" and ">", and opens the wave loader
    from "Load". Every way in ends in loadSample, the one single-cycle import: a WAV or AIFF file
    of 64 to 2,048 frames becomes the unit's table, handed to the page above, and the display
    draws that stored table. A file that cannot be imported keeps the previous wave and is told
    in the editor's message window with the reason, as is a factory wave folder that cannot be
    made when the loader first offers it. Message thread only. */
class VecUnitWavePanel : public ZuGuiBase,
                         public juce::FileDragAndDropTarget
{
public:
    VecUnitWavePanel();
    ~VecUnitWavePanel() override;

    void resized() override;
    void colorMapping() override;
    bool isInterestedInFileDrag (const juce::StringArray&) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Stores the bookmark tree (its "lastdir" is shared with every loader) and the unit. */
    void setAttachment (juce::AudioProcessorValueTreeState&, juce::ValueTree settings, int unitIndex);
    void loadSample (const juce::File& file);
    /** The previous (false) or next (true) audio file of the last folder, wrapping. */
    void arrowButtonClicked (bool next);
    /** Lists into stepList what the arrows step through: what is no folder in "lastdir" (or,
        when that is no folder, in the factory wave folder) whose extension an audio format
        reads, in any letter case, by the bytes of their paths in byte order. The folder is read
        by its names' bytes, within a bound; hidden names are left out. */
    void listStepFiles();
    void openWaveLoader();
    /** Redraws the display from a stored table (any values: see SingleCycleImport::tablePath). */
    void updateWaveDisp (const SingleCycleImport::Table& table);
    void updateDrawable();
    /** The settings folder of the editor above, or "" without one. */
    juce::String getParentFolderPathForLinux() const;
    void initialize() {}

    /** Where the step buttons look when "lastdir" is not a folder. */
    juce::File factoryWaveFolder() const;

    static constexpr float buttonRowShare = 0.22f, frameInsetShare = 0.1f, rowTrimShare = 0.15f;
    static constexpr float arrowAspect = 1.3f, loadTrimShare = 0.033f, waveAspect = 1.1f;

private:
    juce::SharedResourcePointer<ZuCLAF_VecLoadButton> loadLook;
    juce::SharedResourcePointer<ZuCLAF_VecArwButton> arrowLook;

public:
    int unitIndex = 0;
    juce::File currentFile;
    std::vector<ZuFilePath> stepList;
    juce::AudioFormatManager formatManager;
    juce::AudioBuffer<float> sampleBuffer;
    juce::TextButton loadButton, prevButton, nextButton;
    juce::Rectangle<float> waveArea;
    juce::Path backgroundPath, framePath, wavePath;
    juce::DrawableComposite display;
    juce::DrawablePath bgFill, bgOutline, frameOutline, waveOutline;
    SingleCycleImport::Table table {};
    juce::ValueTree settingsTree;

private:
    void setUpButton (juce::TextButton&, const juce::String& text);
    void fitWave();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecUnitWavePanel)
};
