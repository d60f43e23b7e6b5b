/*
 * Switches between the oscillator pages with one selector and passes attachments, colours and the
 * popup state on to them. A selection change runs oscModeIsChanged, which shows and enables the
 * page at once and starts a short timer; its callback then refreshes the enclosing upper panel.
 * Selector items, tabs and page lists are tied together only by a common index, so their order
 * must agree. A reset reaches just the selected page, while colours and popup state also reach the
 * hidden ones.
 */
#include "gui/osc/Vantor_OscillatorMainPanel.h"

#include "gui/shell/Vantor_UpperPanel.h"

namespace
{
    struct Section { const char* item; const char* tab; };
    // The position in this table is the selector index, the tab index and the case number in
    // panelInit, so moving an entry means moving it in those places too.
    constexpr Section sections[] {
        { "2OSC + SUB", "2Osc" }, { "3OSC ", "3Osc" }, { "Mod OSC", "ModOsc" },
        { "PD OSC", "PdOsc" }, { "Vec OSC", "VecOsc" }, { "Pluck OSC", "PluckOsc" },
    };
    constexpr int numSpareItems = 2;   // "oscmode" reaches 7: the two values beyond the sections
}

Vantor_OscillatorMainPanel::Vantor_OscillatorMainPanel (SynthGlobalData& global, OscData& oscData,
                                                        juce::ValueTree uiStateTree, juce::ValueTree vecBookmarks)
    : background (themeColour (1)),
      modOscPage (oscData),
      pdOscPage (global, oscData, uiStateTree),
      vecOscPage (global, oscData, vecBookmarks),
      pluckOscPage (global, oscData, vecBookmarks)
{
    baseColor = themeColour (1);

    addAndMakeVisible (pageContainer);
    pageContainer.setOutline (0);
    // A bar of zero depth hides the tabs, which leaves the switching to the selector.
    pageContainer.setTabBarDepth (0);
    ZuGuiBase* pages[] { &twoOscPage, &threeOscPage, &modOscPage, &pdOscPage, &vecOscPage, &pluckOscPage };
    // The final false keeps the container from deleting the pages, which are members of this
    // class.
    for (int i = 0; i < numSections; ++i)
        pageContainer.addTab (sections[i].tab, themeColour (1), pages[i], false);

    addAndMakeVisible (oscModeSelector);
    oscModeSelector.getProperties().set ("fontsize", 0.63);
    oscModeSelector.getProperties().set ("fontface", "Medium");
    oscModeSelector.getProperties().set ("arrowsize", 0.25);
    oscModeSelector.setTooltip ("Selects the oscillator type");
    oscModeSelector.setLookAndFeel (&selectorLook.get());
    // IDs start at 1 because a combo box uses ID 0 for no selection.
    for (int i = 0; i < numSections; ++i)
        oscModeSelector.addItem (sections[i].item, i + 1);
    // The attachment spreads the parameter range evenly over the items, so the item count must
    // match the number of values. With 8 items, value 4 of 0..7 selects index 4; with only 6 it
    // would select index 3 (4 / 7 * 5 = 2.86, rounded).
    for (int i = 0; i < numSpareItems; ++i)
        oscModeSelector.addItem ("---", numSections + i + 1);
    // Disabling keeps the spare items from being picked in the menu; the parameter can still
    // select them.
    for (int i = 0; i < numSpareItems; ++i)
        oscModeSelector.setItemEnabled (numSections + i + 1, false);
    oscModeSelector.setSelectedItemIndex (0, juce::dontSendNotification);
    oscModeSelector.onChange = [this] { oscModeIsChanged(); };

    addAndMakeVisible (menuButton);
    menuButton.setLookAndFeel (&menuButtonLook.get());
    menuButton.setTooltip ("Menu: ");
    menuButton.getProperties().set ("svgname", "menu");
    menuButton.getProperties().set ("scale", 0.8);
    menuButton.onClick = [this] { openPanelMenu (&menuButton); };

    setColours (false);

    addAndMakeVisible (background);
    background.toBack();
    oscModeIsChanged();
    stopTimer (updateTimer);   // nothing to tell the upper panel before binding
}

Vantor_OscillatorMainPanel::~Vantor_OscillatorMainPanel()
{
    stopTimer (updateTimer);
    selectorAttachment.reset();
    // A look-and-feel must no longer be in use by a component when it is destroyed, so both
    // controls let go of theirs here.
    oscModeSelector.setLookAndFeel (nullptr);
    menuButton.setLookAndFeel (nullptr);
    // The pages are declared after the container and so are destroyed before it; it has to drop
    // them first.
    pageContainer.clearTabs();
}

void Vantor_OscillatorMainPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    twoOscPage.setAttachments (state);
    threeOscPage.setAttachments (state);
    modOscPage.setAttachments (state);
    pdOscPage.setAttachments (state);
    vecOscPage.setAttachments (state);
    pluckOscPage.setAttachments (state);

    auto attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, "oscmode", oscModeSelector);
    selectorAttachment = std::move (attachment);
    oscModeSelector.paramID = "oscmode";

    // If the stored value is the index already selected, attaching causes no onChange, so the page
    // and its enabled state are settled here explicitly.
    oscModeIsChanged();
    if (auto* upper = findParentComponentOfClass<Vantor_UpperPanel>())
        upper->updateMixPanelEnableState();
}

void Vantor_OscillatorMainPanel::oscModeIsChanged()
{
    const int i = oscModeSelector.getSelectedItemIndex();
    // The spare indexes 6 and 7 are limited to 5, the pluck page. With no selection the index is
    // -1, and no page is shown.
    pageContainer.setCurrentTabIndex (juce::jmin (i, pageContainer.getNumTabs() - 1), true);

    // The pluck page stays enabled: it is also what the spare values show.
    ZuGuiBase* pages[] { &twoOscPage, &threeOscPage, &modOscPage, &pdOscPage, &vecOscPage };
    for (int k = 0; k < (int) std::size (pages); ++k)
        pages[k]->setEnabled (k == i);

    // Each change moves the start of the delay, so of several quick changes only the last one
    // leads to an update.
    lastChangeMs = juce::Time::getMillisecondCounter();
    startTimer (updateTimer, updateDelayMs);
}

void Vantor_OscillatorMainPanel::timerCallback (int)
{
    // A restarted timer can fire early under load: the delay counts from the last change.
    const auto elapsed = (int) (juce::Time::getMillisecondCounter() - lastChangeMs);
    if (elapsed < updateDelayMs)
    {
        // Waits only for the remainder: a change at 1000 ms and a callback at 1030 ms leave 20 ms.
        // The unsigned subtraction above stays correct when the millisecond counter wraps.
        startTimer (updateTimer, updateDelayMs - elapsed);
        return;
    }

    // The timer repeats until stopped; without this the upper panel would be laid out again every
    // 50 ms.
    stopTimer (updateTimer);
    if (auto* upper = findParentComponentOfClass<Vantor_UpperPanel>())
    {
        upper->updateMixPanelEnableState();
        upper->resized();
    }
}

void Vantor_OscillatorMainPanel::panelInit()
{
    switch (oscModeSelector.getSelectedItemIndex())
    {
        case 0: twoOscPage.initialize(); break;
        case 1: threeOscPage.initialize(); break;
        case 2: modOscPage.initialize(); break;
        case 3: pdOscPage.initialize(); break;
        case 4: vecOscPage.initialize(); break;
        default: break;   // pluck, the spare values and no selection have nothing to reset
    }
}

void Vantor_OscillatorMainPanel::presetChanged()
{
    vecOscPage.presetChanged();
}

void Vantor_OscillatorMainPanel::setPopupValDispState (bool on)
{
    // Hidden pages are included because oscModeIsChanged does not pass this state on when a page
    // is shown later.
    for (auto* page : std::initializer_list<ZuGuiBase*> { &twoOscPage, &threeOscPage, &modOscPage,
                                                          &pdOscPage, &vecOscPage, &pluckOscPage })
        page->setPopupValDispState (on);
}

void Vantor_OscillatorMainPanel::colorMapping()
{
    baseColor = themeColour (1);
    background.bgColor = themeColour (2);
    background.skinMode = skinMode;
    background.createBgPath();

    for (int i = 0; i < pageContainer.getNumTabs(); ++i)
        pageContainer.setTabBackgroundColour (i, themeColour (2));

    for (auto* page : std::initializer_list<ZuGuiBase*> { &twoOscPage, &threeOscPage, &modOscPage,
                                                          &pdOscPage, &vecOscPage, &pluckOscPage })
    {
        // The mode is set first because pages such as threeOscPage hand their own skinMode on to
        // their children while mapping.
        page->skinMode = skinMode;
        page->colorMapping();
    }

    setColours (true);
}

// The constructor passes false for the colours used before the first colorMapping, which passes
// true. The special text colour of skin mode 2 applies only once mapped.
void Vantor_OscillatorMainPanel::setColours (bool mapped)
{
    const auto role4 = themeColour (4);
    oscModeSelector.getProperties().set ("bgcolor", themeColour (mapped ? 4 : 3).toString());
    oscModeSelector.setColour (juce::ComboBox::backgroundColourId, role4.darker (0.35f));
    oscModeSelector.setColour (juce::ComboBox::textColourId, mapped && skinMode == 2 ? themeColour (2).brighter (0.5f)
                                                                                      : role4.brighter (2.0f));
    oscModeSelector.setColour (juce::ComboBox::arrowColourId, role4.brighter (0.9f));
    oscModeSelector.setColour (juce::ComboBox::outlineColourId, juce::Colour (0x00000000));

    menuButton.setColour (juce::TextButton::buttonColourId, role4);
    menuButton.setColour (juce::TextButton::buttonOnColourId, role4);
    menuButton.setColour (juce::TextButton::textColourOffId, mapped ? themeColour (5) : role4.brighter (0.6f));
    menuButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
}

void Vantor_OscillatorMainPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int H = juce::jmax (headerHeight, 0);
    const int e = (int) (headerInsetFactor * (float) H);
    // With a header height of 40 the inset e is 7, which leaves 26 and, after the one-pixel trim,
    // a control height of 25. The trim is skipped at 0 so the height cannot turn negative.
    int hb = juce::jmax (H - 2 * e, 0);
    if (hb > 0)
        --hb;
    const int bw = (int) (menuButtonAspect * (float) hb);

    background.headerHeight = H;
    background.setBounds (0, 0, w, h);

    // The selector's place depends on the chosen section, so a change to or from the vector page
    // takes effect only with the next layout.
    const bool vector = oscModeSelector.getSelectedItemIndex() == vectorSection;
    oscModeSelector.setBounds ((int) ((vector ? vectorSelectorX : selectorX) * (float) w), e,
                               (int) ((vector ? vectorSelectorW : selectorW) * (float) w), hb);
    menuButton.setBounds ((int) (menuButtonXFactor * (float) bw), e, bw, hb);

    const int body = juce::jmax (h - 4, 0);
    // Capping the header offset at the body height lets the page area shrink to nothing instead of
    // going negative. For a height of 200 and a header of 40, body is 196 and m 41, so the page
    // starts at 43 and is 155 high.
    const int m = juce::jmin (headerHeight + 1, body);
    pageContainer.setTabBarDepth (0);
    pageContainer.setBounds (1, 2 + m, juce::jmax (w - 2, 0), body - m);
}
