// Which folder may include which. The audio side (signal processing, synthesis, the effect
// engines, the models) builds without any editor or plug-in code: it can be tested and reused on
// its own, and a change to a panel never recompiles an engine. A rule names the folders it binds
// and what they may not reach, directly or through any chain of the project's headers; the
// rows follow the README's table of which folder may include which.
#include <gtest/gtest.h>
#include "tests/TempFolder.h"

#include <juce_core/juce_core.h>

#include <deque>
#include <map>
#include <vector>

namespace
{
// Every entry of the lists below is a folder ("gui/") or one file ("plugin/PluginEditor.h").
struct IncludeRule
{
    const char* what;
    std::vector<juce::String> folders;      // the code the rule binds, relative to the source root
    std::vector<juce::String> forbidden;    // what that code may not reach
    std::vector<juce::String> exempt;       // code of those folders the rule leaves alone
    std::vector<juce::String> allowed;      // inside what is forbidden, what stays open
};

// Every folder of the project's own code.
const std::vector<juce::String> wholeProject { "dsp/", "model/", "synth/", "midifx/", "fx/", "gui/", "plugin/", "resources/" };

const std::vector<IncludeRule> rules {
    { "the signal-processing blocks build on the framework alone",
      { "dsp" }, { "model/", "synth/", "midifx/", "fx/" }, {}, {} },
    { "the models build on the signal-processing blocks alone",
      { "model" }, { "synth/", "midifx/", "fx/" }, {}, {} },
    { "the synthesiser reaches no MIDI effect (it runs the audio-effect rack)",
      { "synth" }, { "midifx/" }, {}, {} },
    { "the MIDI effects reach no other engine",
      { "midifx" }, { "synth/", "fx/" }, {}, {} },
    { "the audio effects reach no other engine",
      { "fx" }, { "synth/", "midifx/" }, {}, {} },
    { "the audio side reaches nothing of the editor or the plug-in",
      { "dsp", "model", "synth", "midifx", "fx" }, { "gui/", "plugin/" }, {}, {} },
    { "panels reach the editor only through the interface it implements",
      { "gui" }, { "plugin/PluginEditor.h", "plugin/PluginProcessor.h" }, {}, {} },
    // The host boundary calls into the processor and the editor through the functions they
    // define for it, never through their headers, and the plug-in calls the host only through
    // the framework: each side builds and is tested without the other.
    { "the host boundary reaches, of the project, only its own folder and the report mute the plug-in holds",
      { "plugin/vst2" }, wholeProject, {}, { "plugin/vst2/", "plugin/HostReportMute.h" } },
    { "nothing outside the host boundary reaches it, the interface headers beside it included",
      { "plugin", "gui" }, { "plugin/vst2/" }, { "plugin/vst2/" }, {} },
    // The window units are the editor's: it makes them and hands them what they call.
    { "the editor's window units reach nothing of the project outside their folder",
      { "plugin/hostwindow" }, wholeProject, {}, { "plugin/hostwindow/" } },
    { "only the editor reaches its window units (and the processor's source, which makes the editor)",
      { "plugin", "gui" }, { "plugin/hostwindow/" },
      { "plugin/hostwindow/", "plugin/PluginEditor.h", "plugin/PluginEditor.cpp", "plugin/PluginProcessor.cpp" }, {} },
};

juce::File sourceRoot()
{
    return juce::File (VANTOR_TEST_DATA_DIR).getParentDirectory().getParentDirectory();
}

juce::String relativePath (const juce::File& f, const juce::File& root)
{
    return f.getRelativePathFrom (root).replaceCharacter ('\\', '/');
}

/** The folder of the VST2 interface headers, which the build puts on the include path after the
    source root. */
const char* const interfaceHeaderFolder = "plugin/vst2";

/** The file an include line names, relative to the source root, or "" for any other line. A
    quoted name that exists beside the including file is taken from there, as the compiler
    does; every other name from the root, the project's include folder, or else from the
    interface headers' folder when it is there. */
juce::String includeTarget (const juce::String& line, const juce::File& includer, const juce::File& root)
{
    auto text = line.trimStart();
    if (! text.startsWithChar ('#'))
        return {};
    text = text.substring (1).trimStart();
    if (! text.startsWith ("include"))
        return {};
    text = text.substring (7).trimStart();

    const auto open = text[0];
    if (open != '"' && open != '<')
        return {};
    const auto name = text.substring (1).upToFirstOccurrenceOf (open == '"' ? "\"" : ">", false, false);

    if (open == '"')
        if (const auto beside = includer.getParentDirectory().getChildFile (name); beside.existsAsFile())
            return relativePath (beside, root);
    if (! root.getChildFile (name).exists())
        if (const auto header = root.getChildFile (interfaceHeaderFolder).getChildFile (name); header.existsAsFile())
            return relativePath (header, root);
    return relativePath (root.getChildFile (name), root);
}

/** Whether `path` is one of the files, or under one of the folders, of `list`. */
bool isIn (const std::vector<juce::String>& list, const juce::String& path)
{
    for (const auto& entry : list)
        if (entry.endsWithChar ('/') ? path.startsWith (entry) : path == entry)
            return true;
    return false;
}

bool isForbidden (const IncludeRule& rule, const juce::String& target)
{
    return isIn (rule.forbidden, target) && ! isIn (rule.allowed, target);
}

/** The include lines of the files under one source root, each file read once. A name that is
    no file under the root (the framework's headers, the system's) is a leaf: it is checked
    against the rules but not followed. */
class IncludeGraph
{
public:
    explicit IncludeGraph (juce::File sourceRoot) : root (std::move (sourceRoot)) {}

    /** What a file of the tree includes, relative to the root, in the order of its lines. */
    const juce::StringArray& includesOf (const juce::String& path)
    {
        if (const auto known = direct.find (path); known != direct.end())
            return known->second;

        juce::StringArray targets;
        const auto file = root.getChildFile (path);
        if (file.existsAsFile())
        {
            juce::StringArray lines;
            lines.addLines (file.loadFileAsString());
            for (const auto& line : lines)
                if (const auto target = includeTarget (line, file, root); target.isNotEmpty())
                    targets.add (target);
        }
        return direct.emplace (path, targets).first->second;
    }

    /** The shortest chain of includes from `path` to a file the rule forbids, both ends
        included, or an empty list when there is none. */
    juce::StringArray chainToForbidden (const IncludeRule& rule, const juce::String& path)
    {
        std::map<juce::String, juce::String> reachedFrom { { path, {} } };
        std::deque<juce::String> toRead { path };
        while (! toRead.empty())
        {
            const auto includer = toRead.front();
            toRead.pop_front();
            for (const auto& target : includesOf (includer))
            {
                if (! reachedFrom.emplace (target, includer).second)
                    continue;   // seen before, by as short a chain (this also ends include cycles)
                if (isForbidden (rule, target))
                {
                    juce::StringArray chain;
                    for (auto at = target; at.isNotEmpty(); at = reachedFrom[at])
                        chain.insert (0, at);
                    return chain;
                }
                toRead.push_back (target);
            }
        }
        return {};
    }

private:
    juce::File root;
    std::map<juce::String, juce::StringArray> direct;
};

/** One line per file of the rule's folders that reaches what it forbids: the chain, from the
    file to the forbidden one, joined by " -> ". `scanned` counts the files checked. */
juce::StringArray breaches (const IncludeRule& rule, const juce::File& root, int& scanned)
{
    IncludeGraph graph (root);
    juce::StringArray found;
    for (const auto& folder : rule.folders)
    {
        for (const auto& entry : juce::RangedDirectoryIterator (root.getChildFile (folder), true, "*.h;*.hpp;*.cpp;*.inl;*.inc",
                                                                juce::File::findFiles))
        {
            const auto path = relativePath (entry.getFile(), root);
            if (isIn (rule.exempt, path))
                continue;
            ++scanned;
            if (const auto chain = graph.chainToForbidden (rule, path); ! chain.isEmpty())
                found.add (chain.joinIntoString (" -> "));
        }
    }
    found.sort (false);
    return found;
}

/** A source tree of a few small files in a temporary folder, removed again at the end. */
struct TemporaryTree
{
    juce::File root = vantor::test::newTempFolder ("vantor-includes");
    ~TemporaryTree() { root.deleteRecursively(); }

    void write (const char* path, const char* text)
    {
        const auto file = root.getChildFile (path);
        ASSERT_TRUE (file.create());
        ASSERT_TRUE (file.replaceWithText (text));
    }
};
} // namespace

TEST (IncludeRules, NoFolderReachesWhatItsRuleForbids)
{
    const auto root = sourceRoot();
    for (const auto& rule : rules)
    {
        int scanned = 0;
        const auto found = breaches (rule, root, scanned);
        // A wrong root would find no files and no breaches: the rule must have read its code.
        EXPECT_GT (scanned, 10) << rule.what << " (source root " << root.getFullPathName() << ")";
        EXPECT_TRUE (found.isEmpty()) << rule.what << ":\n" << found.joinIntoString ("\n");
    }
}

TEST (IncludeRules, EveryWayOfNamingAnIncludeIsSeen)
{
    TemporaryTree tree;
    const auto& root = tree.root;
    const auto includer = root.getChildFile ("fx/Unit.cpp");
    for (auto* f : { "fx/Unit.cpp", "fx/Beside.h", "gui/Panel.h", "plugin/vst2/gui/Panel.h", "plugin/vst2/sdk/api.h" })
        tree.write (f, "");

    const IncludeRule rule { "test", { "fx" }, { "gui/" }, {}, {} };
    struct Case { const char* line; const char* target; bool forbidden; };
    for (const auto& c : { Case { "#include \"gui/Panel.h\"", "gui/Panel.h", true },
                           Case { "  #  include <gui/Panel.h>", "gui/Panel.h", true },
                           Case { "#include <sdk/api.h>", "plugin/vst2/sdk/api.h", false },
                           Case { "#include \"sdk/none.h\"", "sdk/none.h", false },
                           Case { "#include \"../gui/Panel.h\"", "gui/Panel.h", true },
                           Case { "#include \"model/../gui/Panel.h\"", "gui/Panel.h", true },
                           Case { "#include \"Beside.h\"", "fx/Beside.h", false },
                           Case { "#include \"guide/Panel.h\"", "guide/Panel.h", false },
                           Case { "#include <juce_core/juce_core.h>", "juce_core/juce_core.h", false },
                           Case { "// #include \"gui/Panel.h\"", "", false },
                           Case { "#pragma once", "", false } })
    {
        const auto target = includeTarget (c.line, includer, root);
        EXPECT_EQ (target, juce::String (c.target)) << c.line;
        EXPECT_EQ (isForbidden (rule, target), c.forbidden) << c.line;
    }

    tree.write ("fx/Unit.cpp", "#include \"Beside.h\"\n#include \"../gui/Panel.h\"\n");
    int scanned = 0;
    EXPECT_EQ (breaches (rule, root, scanned), juce::StringArray ("fx/Unit.cpp -> gui/Panel.h"));
    EXPECT_EQ (scanned, 2);

    // A folder opened again inside a forbidden one, and a single file, open only themselves.
    const IncludeRule carved { "carved", { "plugin/vst2" }, { "gui/", "plugin/" }, {}, { "plugin/vst2/", "plugin/Mute.h" } };
    struct Target { const char* path; bool forbidden; };
    for (const auto& t : { Target { "plugin/vst2/Guard.h", false }, Target { "plugin/vst2/sdk/api.h", false },
                           Target { "plugin/Mute.h", false }, Target { "plugin/Muted.h", true },
                           Target { "plugin/vst2x/Guard.h", true }, Target { "plugin/PluginEditor.h", true },
                           Target { "gui/Panel.h", true }, Target { "model/Data.h", false } })
        EXPECT_EQ (isForbidden (carved, t.path), t.forbidden) << t.path;
}

// An engine that reaches the plug-in through its own headers and a model's, and a panel that
// reaches the processor through a relay of its own folder and a small header of the plug-in:
// each file on the way is named, from the file the rule binds to the one it forbids. A file of
// the plug-in that names an interface header by the include path reaches the host boundary; the
// boundary's own files, which the rule leaves alone, are not named.
TEST (IncludeRules, ChainsThroughHeadersAreFollowedAndNamed)
{
    TemporaryTree tree;
    tree.write ("fx/Unit.cpp", "#include \"Relay.h\"\n#include <juce_core/juce_core.h>\n#include <vector>\n");
    tree.write ("fx/Relay.h", "#pragma once\n#include \"fx/Clean.h\"\n#include \"model/Shared.h\"\n");
    tree.write ("fx/Clean.h", "#pragma once\n#include \"Cycle.h\"\n");
    tree.write ("fx/Cycle.h", "#pragma once\n#include \"Clean.h\"\n");   // a cycle ends
    tree.write ("model/Shared.h", "#pragma once\n#include \"../plugin/PluginEditor.h\"\n");
    tree.write ("plugin/PluginEditor.h", "#pragma once\n#include \"gui/Panel.h\"\n");
    tree.write ("gui/Panel.h", "#pragma once\n");
    tree.write ("gui/Knob.cpp", "#include \"gui/Panel.h\"\n#include \"Relay.h\"\n");
    tree.write ("gui/Relay.h", "#pragma once\n#include \"plugin/Host.h\"\n");
    tree.write ("plugin/Host.h", "#pragma once\n#include \"PluginProcessor.h\"\n");
    tree.write ("plugin/PluginProcessor.h", "#pragma once\n#include \"Host.h\"\n");
    tree.write ("plugin/Settings.cpp", "#include \"plugin/Host.h\"\n#include <sdk/api.h>\n");
    tree.write ("plugin/vst2/Guard.cpp", "#include \"Guard.h\"\n#include \"sdk/api.h\"\n");
    tree.write ("plugin/vst2/Guard.h", "#pragma once\n");
    tree.write ("plugin/vst2/sdk/api.h", "#pragma once\n");

    const IncludeRule audioSide { "audio", { "model", "fx" }, { "gui/", "plugin/" }, {}, {} };
    const IncludeRule panels { "panels", { "gui" }, { "plugin/PluginEditor.h", "plugin/PluginProcessor.h" }, {}, {} };
    const IncludeRule outside { "outside", { "plugin", "gui" }, { "plugin/vst2/" }, { "plugin/vst2/" }, {} };
    struct Case { const IncludeRule& rule; juce::StringArray expected; };
    for (const auto& c : { Case { audioSide, { "fx/Relay.h -> model/Shared.h -> plugin/PluginEditor.h",
                                               "fx/Unit.cpp -> fx/Relay.h -> model/Shared.h -> plugin/PluginEditor.h",
                                               "model/Shared.h -> plugin/PluginEditor.h" } },
                           Case { panels, { "gui/Knob.cpp -> gui/Relay.h -> plugin/Host.h -> plugin/PluginProcessor.h",
                                            "gui/Relay.h -> plugin/Host.h -> plugin/PluginProcessor.h" } },
                           Case { outside, { "plugin/Settings.cpp -> plugin/vst2/sdk/api.h" } } })
    {
        int scanned = 0;
        EXPECT_EQ (breaches (c.rule, tree.root, scanned).joinIntoString ("\n"), c.expected.joinIntoString ("\n")) << c.rule.what;
    }
}
