#pragma once

#include <gtest/gtest.h>
#include "plugin/PluginSettingState.h"
#include "tools/common/RunWithTemporaryHome.h"

#include <cstdlib>
#include <memory>

/** A settings state on a fresh folder of its own under the temp directory, with its settings
    file read, so no test sees another's stored settings; the folder goes when the test ends. */
struct SettingsStateTest : ::testing::Test
{
    explicit SettingsStateTest (const char* folderName)
        : home (createTemporaryHome (folderName))
    {
    }

    juce::File home;
    std::unique_ptr<PluginSettingState> s;

    void SetUp() override
    {
        ASSERT_TRUE (home.createDirectory());
        s = std::make_unique<PluginSettingState> (home);
        s->getSettingFile();
    }

    void TearDown() override
    {
        s.reset();
        home.deleteRecursively();
    }
};

/** The settings file of a settings state made on `home`. */
inline juce::File settingsFileIn (const juce::File& home)
{
    return home.getChildFile (".config/Vornik/VANTOR/VANTOR.ini");
}

/** Whether each standard XML parser (xmllint, python's) reads the file; a refusal names the
    parser and what it said. The framework's own reader is lenient, and takes back bytes no
    standard parser reads. A parser that is not installed fails too, rather than passing
    unasked: the test packages of test.sh bring both (libxml2-utils, python3). */
inline ::testing::AssertionResult standardParsersRead (const juce::File& file)
{
    const juce::StringArray commands[] = {
        { "xmllint", "--noout", file.getFullPathName() },
        { "python3", "-c", "import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])", file.getFullPathName() },
    };
    const auto installed = [] (const juce::String& program)
    {
        const auto* path = std::getenv ("PATH");
        for (const auto& folder : juce::StringArray::fromTokens (path != nullptr ? path : "", ":", ""))
            if (juce::File::isAbsolutePath (folder) && juce::File (folder).getChildFile (program).existsAsFile())
                return true;
        return false;
    };

    juce::String refusals;
    for (const auto& command : commands)
    {
        juce::ChildProcess parser;
        if (! installed (command[0]) || ! parser.start (command))
        {
            refusals << command[0] << " is not there to ask\n";
            continue;
        }
        const auto said = parser.readAllProcessOutput();
        // The exit code is known only once the process has ended: asked before, the framework
        // answers 0.
        if (! parser.waitForProcessToFinish (60000))
        {
            refusals << command[0] << " did not finish\n";
            parser.kill();
        }
        else if (parser.getExitCode() != 0)
        {
            refusals << command[0] << " refuses it: " << said << "\n";
        }
    }
    if (refusals.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << refusals;
}
