#include "gui/browser/ZuPresetBrowserModel.h"
#include "gui/browser/ZuPresetHeadCache.h"
#include "plugin/PluginProcessor.h"
#include "plugin/PresetFileIO.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <unistd.h>
#include <memory>
#include <stdexcept>

// The preset library at the size musicians reach: 10,000 presets as "Save as" writes them
// (the processor's whole state, about 180 KB each) in 50 folders of a temporary folder, made
// once per run and removed at its end. Measured, each on the message thread as the browser
// does it:
//   BM_PresetLibrary_FirstScan       a scan with nothing cached (a new process), started and waited for;
//   BM_PresetLibrary_RescanUnchanged Reload of the same library: every file unchanged and cached;
//   BM_PresetLibrary_SavedPresetRow  one saved preset brought into a browser that lists the whole library;
//   BM_PresetLibrary_HardLinks       a first scan of 10,000 hard links to one preset in 50 folders (a
//                                    favourites bank made with `cp -l`): every name is a row.
// "max_stall_ms" is the longest time the message thread spent in one piece of the browser's
// work while a scan ran: how long a click could wait. The files stay in the system's page
// cache between runs, as a library used every day does.

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int numPresets = 10000, numFolders = 50;

struct PresetLibrary
{
    PresetLibrary()
    {
        for (int k = 0; k < numFolders; ++k)
            root.getChildFile ("Folder " + juce::String (k)).createDirectory();

        // One preset as the editor writes it, then the same state under other metadata.
        auto processor = std::make_unique<VantorAudioProcessor>();
        auto state = processor->getXmlStateForSaveingPreset();
        for (int i = 0; i < numPresets; ++i)
        {
            state.setAttribute ("presetName", "Preset " + juce::String (i));
            state.setAttribute ("preset_author", "Author " + juce::String (i % 97));
            state.setAttribute ("preset_cate", 100001 + i % 16);
            state.setAttribute ("preset_rating", 400001 + i % 6);
            const auto file = root.getChildFile ("Folder " + juce::String (i % numFolders)).getChildFile ("Preset " + juce::String (i) + ".vantor");
            if (PresetFileIO::writeAtomically (state, file).failed())
                throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());
            if (i == 0)
                bytesPerPreset = (size_t) file.getSize();
        }
    }

    ~PresetLibrary() { root.deleteRecursively(); }

    juce::ScopedJuceInitialiser_GUI gui;
    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("vantor-bench-library", {}, false);
    size_t bytesPerPreset = 0;
};

PresetLibrary& library()
{
    static PresetLibrary lib;
    return lib;
}

/** A browser's model over the library, as the editor holds it. */
struct Browser
{
    explicit Browser (std::shared_ptr<ZuPresetHeadCache> cache) { holder.scanCache = std::move (cache); }

    /** Rescans and runs the message loop until the scan has ended; returns its seconds and the
        longest single stretch the message thread spent in the browser's work. */
    double scan (double& maxStallMs, const juce::File& root = library().root)
    {
        maxStallMs = 0.0;
        const auto start = Clock::now();
        model.rescan (root);
        while (model.isScanning())
        {
            const auto before = Clock::now();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            const double ms = std::chrono::duration<double, std::milli> (Clock::now() - before).count();
            maxStallMs = juce::jmax (maxStallMs, ms);
        }
        return std::chrono::duration<double> (Clock::now() - start).count();
    }

    juce::ValueTree info { "PresetInfo" };
    ZuPresetDataBaseData holder;
    ZuPresetBrowserModel model { info, holder };
};

void BM_PresetLibrary_FirstScan (benchmark::State& state)
{
    library();
    double stallSum = 0.0;
    for (auto _ : state)
    {
        Browser browser (std::make_shared<ZuPresetHeadCache>());
        double stall = 0.0;
        const double seconds = browser.scan (stall);
        stallSum += stall;
        state.SetIterationTime (seconds);
        state.counters["presets"] = (double) browser.holder.rows.size();
    }
    state.counters["max_stall_ms"] = benchmark::Counter (stallSum, benchmark::Counter::kAvgIterations);
    state.counters["kb_per_preset"] = (double) library().bytesPerPreset / 1024.0;
}

void BM_PresetLibrary_RescanUnchanged (benchmark::State& state)
{
    library();
    Browser browser (std::make_shared<ZuPresetHeadCache>());
    double stall = 0.0;
    browser.scan (stall);

    double stallSum = 0.0;
    for (auto _ : state)
    {
        state.SetIterationTime (browser.scan (stall));
        stallSum += stall;
    }
    state.counters["max_stall_ms"] = benchmark::Counter (stallSum, benchmark::Counter::kAvgIterations);
    state.counters["presets"] = (double) browser.holder.rows.size();
}

void BM_PresetLibrary_SavedPresetRow (benchmark::State& state)
{
    library();
    Browser browser (std::make_shared<ZuPresetHeadCache>());
    double stall = 0.0;
    browser.scan (stall);

    // Each round writes the preset anew, as a save does, so its row is read again.
    const auto file = library().root.getChildFile ("Folder 7/Saved.vantor");
    const auto text = library().root.getChildFile ("Folder 7/Preset 7.vantor").loadFileAsString();
    int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        file.replaceWithText (text.replace ("Author 7\"", "Author " + juce::String (++round) + "\""));
        state.ResumeTiming();

        const auto start = Clock::now();
        browser.model.presetFileSaved (file);
        state.SetIterationTime (std::chrono::duration<double> (Clock::now() - start).count());
    }
    file.deleteFile();
    state.counters["presets"] = (double) browser.holder.rows.size();
}
/** 10,000 names of one preset, in the folders of a library of their own. */
struct HardLinkLibrary
{
    HardLinkLibrary()
    {
        const auto original = library().root.getChildFile ("Folder 0/Preset 0.vantor");
        for (int i = 0; i < numPresets; ++i)
        {
            const auto folder = root.getChildFile ("Links " + juce::String (i % numFolders));
            folder.createDirectory();
            const auto name = folder.getChildFile ("Link " + juce::String (i) + ".vantor");
            if (::link (original.getFullPathName().toRawUTF8(), name.getFullPathName().toRawUTF8()) != 0)
                throw std::runtime_error ("cannot link " + name.getFullPathName().toStdString());
        }
    }

    ~HardLinkLibrary() { root.deleteRecursively(); }

    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("vantor-bench-links", {}, false);
};

void BM_PresetLibrary_HardLinks (benchmark::State& state)
{
    static HardLinkLibrary links;
    double stallSum = 0.0;
    for (auto _ : state)
    {
        Browser browser (std::make_shared<ZuPresetHeadCache>());
        double stall = 0.0;
        const double seconds = browser.scan (stall, links.root);
        stallSum += stall;
        state.SetIterationTime (seconds);
        state.counters["presets"] = (double) browser.holder.rows.size();
    }
    state.counters["max_stall_ms"] = benchmark::Counter (stallSum, benchmark::Counter::kAvgIterations);
}
} // namespace

BENCHMARK (BM_PresetLibrary_FirstScan)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_PresetLibrary_RescanUnchanged)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (BM_PresetLibrary_SavedPresetRow)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (BM_PresetLibrary_HardLinks)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);
