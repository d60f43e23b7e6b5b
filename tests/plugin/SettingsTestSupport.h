#pragma once

#include <gtest/gtest.h>
#include "plugin/PluginSettingState.h"
#include "tools/common/RunWithTemporaryHome.h"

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
