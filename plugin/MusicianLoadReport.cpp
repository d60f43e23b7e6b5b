#include "plugin/MusicianLoadReport.h"

#include "plugin/ZuParamBase.h"

namespace
{
// Scopes held on the message thread; the outermost one reports.
int depth = 0;
} // namespace

MusicianLoadReport::MusicianLoadReport (ZuParamBase& b)
    : base (b), onMessageThread (juce::MessageManager::existsAndIsCurrentThread())
{
    if (! onMessageThread)
    {
        mute.emplace();
        return;
    }

    reports = depth++ == 0;
    if (reports)
    {
        valuesBefore.resize ((size_t) Vantor_ParamProfile::numParams);
        for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
            base.getValueFromValueTree (valuesBefore[(size_t) i], i);
        outsideBefore = base.outsideParametersDigest();
        hostRestoresBefore = base.hostRestores.load (std::memory_order_acquire);
    }
    mute.emplace (HostReportMute::Ending::reportedElsewhere);
}

MusicianLoadReport::~MusicianLoadReport()
{
    // The reports below are made once the mute has ended.
    mute.reset();
    if (! onMessageThread)
        return;

    --depth;
    if (! reports)
        return;

    const auto outsideNow = base.outsideParametersDigest();

    // The host replaced the state meanwhile: what differs now is its restore, not an edit.
    if (base.hostRestores.load (std::memory_order_acquire) != hostRestoresBefore)
        return;

    for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
    {
        float now = valuesBefore[(size_t) i];
        base.getValueFromValueTree (now, i);
        if (now != valuesBefore[(size_t) i])
            base.reportValueToHost (i);
    }

    // A load the editor refreshes after (a preset, the initial sound) is compared once it has.
    if (base.loadSettling())
    {
        base.hearOutsideChangeWhenSettled (outsideBefore);
        return;
    }

    if (outsideNow != outsideBefore)
        base.askHostToRedisplay();
    base.outsideParametersHeard (outsideNow);
}
