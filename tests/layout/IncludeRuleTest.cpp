// Which folder may include which. The audio side (signal processing, synthesis, the effect
// engines, the models) builds without any editor code: it can be tested and reused on its own,
// and a change to a panel never recompiles an engine. A rule names the folders it binds and
// the include targets they may not name; further rules go into the table as they come to hold.
#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <vector>

namespace
{
struct IncludeRule
{
    const char* what;
    std::vector<juce::String> folders;      // the code the rule binds, relative to the source root
    std::vector<juce::String> forbidden;    // a folder ("gui/") or one file ("plugin/PluginEditor.h")
    std::vector<juce::String> exempt;       // files of those folders the rule leaves alone
};

const std::vector<IncludeRule> rules {
    { "the audio side includes nothing from the editor",
      { "dsp", "synth", "midifx", "fx", "model" }, { "gui/" }, {} },
    { "panels reach the editor only through the interface it implements",
      { "gui" }, { "plugin/PluginEditor.h", "plugin/PluginProcessor.h" }, {} },
};

juce::File sourceRoot()
{
    return juce::File (VANTOR_TEST_DATA_DIR).getParentDirectory().getParentDirectory();
}

juce::String relativePath (const juce::File& f, const juce::File& root)
{
    return f.getRelativePathFrom (root).replaceCharacter ('\\', '/');
}

/** The file an include line names, relative to the source root, or "" for any other line. A
    quoted name that exists beside the including file is taken from there, as the compiler
    does; every other name from the root, the project's include folder. */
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
    return relativePath (root.getChildFile (name), root);
}

bool isForbidden (const IncludeRule& rule, const juce::String& target)
{
    for (const auto& f : rule.forbidden)
        if (f.endsWithChar ('/') ? target.startsWith (f) : target == f)
            return true;
    return false;
}

/** "file: target" for every include that breaks the rule; `scanned` counts the files read. */
juce::StringArray breaches (const IncludeRule& rule, const juce::File& root, int& scanned)
{
    juce::StringArray found;
    for (const auto& folder : rule.folders)
    {
        for (const auto& entry : juce::RangedDirectoryIterator (root.getChildFile (folder), true, "*.h;*.hpp;*.cpp;*.inl",
                                                                juce::File::findFiles))
        {
            const auto file = entry.getFile();
            const auto path = relativePath (file, root);
            if (std::find (rule.exempt.begin(), rule.exempt.end(), path) != rule.exempt.end())
                continue;
            ++scanned;

            juce::StringArray lines;
            lines.addLines (file.loadFileAsString());
            for (const auto& line : lines)
                if (const auto target = includeTarget (line, file, root); isForbidden (rule, target))
                    found.add (path + ": " + target);
        }
    }
    return found;
}
} // namespace

TEST (IncludeRules, NoFolderIncludesWhatItsRuleForbids)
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
    struct Folder
    {
        juce::File dir = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("includes", "");
        ~Folder() { dir.deleteRecursively(); }
    } tree;
    const auto root = tree.dir;
    const auto includer = root.getChildFile ("fx/Unit.cpp");
    for (auto* f : { "fx/Unit.cpp", "fx/Beside.h", "gui/Panel.h" })
        ASSERT_TRUE (root.getChildFile (f).create());

    const IncludeRule rule { "test", { "fx" }, { "gui/" }, {} };
    struct Case { const char* line; const char* target; bool forbidden; };
    for (const auto& c : { Case { "#include \"gui/Panel.h\"", "gui/Panel.h", true },
                           Case { "  #  include <gui/Panel.h>", "gui/Panel.h", true },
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

    root.getChildFile ("fx/Unit.cpp").replaceWithText ("#include \"Beside.h\"\n#include \"../gui/Panel.h\"\n");
    int scanned = 0;
    EXPECT_EQ (breaches (rule, root, scanned), juce::StringArray ("fx/Unit.cpp: gui/Panel.h"));
    EXPECT_EQ (scanned, 2);
}
