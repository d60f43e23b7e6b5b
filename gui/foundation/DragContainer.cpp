#include "gui/foundation/DragContainer.h"

namespace
{
constexpr int lookIntervalMs = 40;
// One look may come between the release reaching the connection and the framework reading it.
constexpr int upLooksBeforeDelivery = 2;
}

class DragContainer::ReleaseWatch : private juce::Timer
{
public:
    explicit ReleaseWatch (DragContainer& c) : container (c) {}
    ~ReleaseWatch() override { stopTimer(); }

    void start()
    {
        upLooks = 0;
        // A drag allowed out of the window shows its image as the newest desktop window.
        auto& desktop = juce::Desktop::getInstance();
        image = desktop.getNumComponents() > 0 ? desktop.getComponent (desktop.getNumComponents() - 1) : nullptr;
        startTimer (lookIntervalMs);
    }

    void stop() { stopTimer(); }

private:
    void timerCallback() override
    {
        if (! container.isDragAndDropActive())
        {
            stopTimer();
            return;
        }
        // Only a drag the framework still believes pressed is asked about: asking the server
        // is itself a round trip.
        // The image follows the pointer: a pointer elsewhere is not the one this drag follows
        // (events handed to the window without the server, as a test does).
        if (! juce::Desktop::getInstance().getMainMouseSource().isDragging() || image == nullptr || ! image->isVisible()
            || ! image->getScreenBounds().contains (juce::Desktop::getMousePosition())
            || juce::ComponentPeer::getCurrentModifiersRealtime().isAnyMouseButtonDown())
        {
            upLooks = 0;
            return;
        }
        if (++upLooks < upLooksBeforeDelivery)
            return;
        upLooks = 0;
        deliverLostRelease();
    }

    DragContainer& container;
    juce::Component::SafePointer<juce::Component> image;
    int upLooks = 0;
};

DragContainer::DragContainer() : watch (std::make_unique<ReleaseWatch> (*this)) {}

DragContainer::~DragContainer()
{
    watch->stop();
}

void DragContainer::dragOperationStarted (const juce::DragAndDropTarget::SourceDetails&)
{
    watch->start();
}

void DragContainer::dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&)
{
    // Another drag of this container may still be running; the watch stops itself with the last.
    if (! isDragAndDropActive())
        watch->stop();
}

void DragContainer::deliverLostRelease()
{
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    auto* under = mouse.getComponentUnderMouse();
    auto* peer = under != nullptr ? under->getPeer() : nullptr;
    if (peer == nullptr)
        return;

    // The release the server has seen, where the pointer is now. When the lost event is read
    // after all, the mouse is already up and it only moves the pointer there.
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, peer->globalToLocal (mouse.getScreenPosition()),
                            juce::ModifierKeys::currentModifiers.withoutMouseButtons(), juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
}
