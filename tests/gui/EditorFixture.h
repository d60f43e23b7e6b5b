#pragma once
// Builds the real processor and its editor in-process, the way a host does, so that editor
// tests can check each control's binding both ways: move the control and read the host's
// parameter, set the parameter as a host does and read the control.
#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "gui/shell/Vantor_MainPanel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

struct EditorFixture
{
    /** settings: applied to the processor before its editor is built (scale, scheme ...). Every
        fixture starts without a settings file, as on a fresh installation. */
    explicit EditorFixture (const std::function<void (VantorAudioProcessor&)>& settings = {})
        : processor ((removeSettingsFile(), std::make_unique<VantorAudioProcessor>()))
    {
        if (settings)
            settings (*processor);
        openEditor();
    }

    ~EditorFixture()
    {
        closeEditor();
        processor.reset();
    }

    /** Opens the editor as a host does; the processor then posts its command messages to it. */
    VantorAudioProcessorEditor& openEditor()
    {
        closeEditor();
        editor.reset (dynamic_cast<VantorAudioProcessorEditor*> (processor->createEditorIfNeeded()));
        EXPECT_NE (editor, nullptr);
        return *editor;
    }

    void closeEditor()
    {
        editor.reset();
    }

    /** Runs the message loop for `ms`: timers, asynchronous updates and command messages. */
    static void pump (int ms = 20)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    /** Runs the message loop until the condition holds or the time is up; returns the
        condition. Timers fire late on a loaded machine, so waits for a deferred action go
        through this rather than a fixed pump; the limit is generous because a busy two-core
        machine can take many times the usual time, and costs nothing when the wait succeeds. */
    template <typename Condition>
    static bool pumpUntil (Condition&& condition, int timeoutMs = 10000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! condition() && juce::Time::getMillisecondCounter() < end)
            pump (10);
        return condition();
    }

    /** Runs the message loop until every message posted before this call has been delivered (a
        marker posted now comes out after them); returns whether it was. The positive sign a
        check that something did NOT happen waits for: the click, value change or update that
        would have caused it has been handled by then, however slow the machine. */
    static bool pumpPosted (int timeoutMs = 10000)
    {
        auto delivered = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        return pumpUntil ([&delivered] { return delivered->load(); }, timeoutMs);
    }

    /** Runs the message loop until a timer started now with `intervalMs` has fired; returns
        whether it did. Timers fire in the order they fall due, so by then every timer that was
        due within `intervalMs` of now has fired too: the positive sign a check that a timer did
        NOT do something waits for. */
    static bool pumpPastTimers (int intervalMs, int timeoutMs = 20000)
    {
        auto fired = std::make_shared<std::atomic<bool>> (false);
        juce::Timer::callAfterDelay (intervalMs, [fired] { *fired = true; });
        return pumpUntil ([&fired] { return fired->load(); }, timeoutMs);
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) const
    {
        auto* p = processor->parameters.getParameter (id);
        if (p == nullptr)
            throw std::runtime_error ("no parameter " + id.toStdString());
        return *p;
    }

    /** The parameter's value as the host reads it, 0..1. */
    float hostValue (const juce::String& id) const { return parameter (id).getValue(); }

    /** Sets the parameter as a host does (0..1), then lets the editor's attachments follow. */
    void setAsHost (const juce::String& id, float normalised) const
    {
        auto& p = parameter (id);
        p.setValue (normalised);
        p.sendValueChangedMessageToListeners (normalised);
        pump();
    }

    /** Moves a slider to a value in its own range, as a user's drag does. */
    static void moveControl (juce::Slider& slider, double value)
    {
        slider.setValue (value, juce::sendNotificationSync);
    }

    static void moveControl (juce::Button& button, bool on)
    {
        if (button.getToggleState() != on)
            button.triggerClick();
        pump();
    }

    static void moveControl (juce::ComboBox& box, int itemIndex)
    {
        box.setSelectedItemIndex (itemIndex, juce::sendNotificationSync);
    }

    /** The editor's main panel, parent of every control. */
    juce::Component& mainPanel() const { return *editor->getMainPanel(); }

    std::unique_ptr<VantorAudioProcessor> processor;
    std::unique_ptr<VantorAudioProcessorEditor> editor;

private:
    /** Only inside a temporary home: the user's own settings are never touched. */
    static void removeSettingsFile()
    {
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        ASSERT_TRUE (home.isAChildOf (juce::File::getSpecialLocation (juce::File::tempDirectory)))
            << "editor tests need a temporary HOME (TemporaryHomeEnvironment)";
        home.getChildFile (".config/Vornik/VANTOR/VANTOR.ini").deleteFile();
    }
};

namespace editortest
{
/** The content of type T of a call-out box open on the editor, or nothing. */
template <typename T>
T* openCallOut (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            for (auto* inner : box->getChildren())
                if (auto* content = dynamic_cast<T*> (inner))
                    return content;
    return nullptr;
}

/** Closes every call-out box open on the editor and lets the message loop delete them. */
inline void dismissCallOuts (juce::Component& editor)
{
    const auto anyOpen = [&editor]
    {
        for (auto* child : editor.getChildren())
            if (dynamic_cast<juce::CallOutBox*> (child) != nullptr)
                return true;
        return false;
    };
    for (auto* child : editor.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            box->exitModalState (0);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&anyOpen] { return ! anyOpen(); })) << "a call-out box stayed open";
}
} // namespace editortest
