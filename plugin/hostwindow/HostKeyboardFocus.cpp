// Compiled on its own, outside the shared precompiled header and the unity batches: it needs
// the window system's headers, whose macros (None, Bool, Status...) other sources must not see.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "plugin/hostwindow/HostKeyboardFocus.h"
#include "plugin/hostwindow/WindowUnderPointer.h"
#include "plugin/hostwindow/FrameworkXDisplay.h"

namespace
{
using FrameworkXDisplay::x;
using FrameworkXDisplay::frameworkDisplay;

// Deeper than any host nests the window it lends: a walk up that goes further is lost.
constexpr int maxDepth = 64;

/** Drops the errors of the editor's connection while it lives and passes every other one on.
    The windows looked at here belong to the host, which may destroy one at any moment; an
    error about it must not reach a host that keeps Xlib's default handler, which ends the
    process. */
class ScopedErrorTrap
{
public:
    explicit ScopedErrorTrap (::Display* d) : display (d), outer (trap())
    {
        trap() = this;
        previous = x().xSetErrorHandler (&handle);
    }

    ~ScopedErrorTrap()
    {
        // Errors of the requests made meanwhile arrive before the reply to this.
        x().xSync (display, False);
        const auto current = x().xSetErrorHandler (previous);
        if (current != &handle)
            x().xSetErrorHandler (current);   // one installed after ours stays
        trap() = outer;
    }

private:
    static ScopedErrorTrap*& trap()
    {
        static ScopedErrorTrap* active = nullptr;
        return active;
    }

    static int handle (::Display* d, XErrorEvent* event)
    {
        auto* active = trap();
        if (active != nullptr && d == active->display)
            return 0;
        return active != nullptr && active->previous != nullptr ? active->previous (d, event) : 0;
    }

    ::Display* display;
    ScopedErrorTrap* outer;
    XErrorHandler previous = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ScopedErrorTrap)
};

/** The window's parent (0 for the root, or a window that is gone); its root in `root`. */
::Window parentOf (::Display* d, ::Window w, ::Window& root)
{
    ::Window parent = 0, *children = nullptr;
    unsigned int count = 0;
    root = 0;
    if (x().xQueryTree (d, w, &root, &parent, &children, &count) == 0)
        return 0;
    if (children != nullptr)
        x().xFree (children);
    return parent;
}

/** Whether `w` is `ancestor` or lies inside it. */
bool isInside (::Display* d, ::Window w, ::Window ancestor)
{
    for (int depth = 0; w != 0 && depth < maxDepth; ++depth)
    {
        if (w == ancestor)
            return true;
        ::Window root = 0;
        w = parentOf (d, w, root);
    }
    return false;
}

/** The window just below the root that holds `w`: a window manager's frame, or a top-level
    window where no manager frames them. 0 for a window that is gone. */
::Window topOf (::Display* d, ::Window w)
{
    for (int depth = 0; w != 0 && depth < maxDepth; ++depth)
    {
        ::Window root = 0;
        const auto parent = parentOf (d, w, root);
        if (parent == 0)
            return 0;
        if (parent == root)
            return w;
        w = parent;
    }
    return 0;
}

/** A window manager marks each top-level window it manages with WM_STATE. */
bool isManaged (::Display* d, ::Window w)
{
    const auto wmState = x().xInternAtom (d, "WM_STATE", True);
    if (wmState == None)
        return false;

    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (x().xGetWindowProperty (d, w, wmState, 0, 0, False, AnyPropertyType, &type, &format, &count, &after, &data) != Success)
        return false;
    if (data != nullptr)
        x().xFree (data);
    return type != None;
}

/** Whether `w` is a window of the framework in this process, or inside one: this editor's,
    another editor's, a menu's or a dialog's. */
bool isFrameworkWindow (::Display* d, ::Window w)
{
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            if (isInside (d, w, (::Window) (juce::pointer_sized_uint) peer->getNativeHandle()))
                return true;
    return false;
}

bool isViewable (::Display* d, ::Window w)
{
    XWindowAttributes attributes {};
    return x().xGetWindowAttributes (d, w, &attributes) != 0 && attributes.map_state == IsViewable;
}

/** A window that can hold the input focus: not None, not PointerRoot. */
bool isWindow (::Window w) { return w != None && w != PointerRoot; }

::Window inputFocus (::Display* d)
{
    ::Window focus = None;
    int revert = 0;
    x().xGetInputFocus (d, &focus, &revert);
    return focus;
}
} // namespace

HostKeyboardFocus::HostKeyboardFocus (juce::Component& e) : editor (e)
{
    editor.addMouseListener (this, true);
}

HostKeyboardFocus::~HostKeyboardFocus()
{
    editor.removeMouseListener (this);
    if (watchedTopLevel != nullptr)
        watchedTopLevel->removeComponentListener (this);
    // A dismissed menu's window goes a moment later, possibly after the editor.
    for (auto& menu : watchedMenus)
        if (menu != nullptr)
            menu->removeComponentListener (this);
}

bool HostKeyboardFocus::editorTakesKeys() const
{
    auto* top = editor.getTopLevelComponent();
    const auto ofEditor = [top] (juce::Component* c) { return c != nullptr && (c == top || top->isParentOf (c)); };

    if (auto* focused = juce::Component::getCurrentlyFocusedComponent(); ofEditor (focused))
        if (auto* text = dynamic_cast<juce::TextInputTarget*> (focused); text != nullptr && text->isTextInputActive())
            return true;

    // Call-out forms and questions answer Return and Escape, menus their arrows too.
    for (int i = juce::Component::getNumCurrentlyModalComponents(); --i >= 0;)
        if (ofEditor (juce::Component::getCurrentlyModalComponent (i)))
            return true;

    // A menu's window shows on the editor just before it becomes modal, and hides just after
    // it stopped being modal.
    return editorMenuOpen();
}

bool HostKeyboardFocus::editorMenuOpen() const
{
    // The framework names a menu's window "menu".
    for (auto* child : editor.getChildren())
        if (child->getName() == "menu" && child->isVisible())
            return true;
    return false;
}

bool HostKeyboardFocus::editorHasKeyboardFocus() const
{
    auto* top = editor.getTopLevelComponent();
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused != nullptr && (focused == top || top->isParentOf (focused));
}

void HostKeyboardFocus::update()
{
    // Giving the focus back takes the editor's keyboard focus away, which calls here again.
    if (updating)
    {
        updateAgain = true;
        return;
    }

    const juce::ScopedValueSetter<bool> busy (updating, true);
    do
    {
        updateAgain = false;
        updateOnce();
    } while (updateAgain);
}

void HostKeyboardFocus::updateOnce()
{
    auto* display = frameworkDisplay();
    auto* peer = editor.getPeer();
    if (display == nullptr || peer == nullptr)
    {
        window = 0;
        return;
    }

    watchTopLevel();
    watchMenus();

    const auto handle = (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle();
    if (handle == window && ! embedded)
    {
        // A window of the plug-in's own keeps the framework's ways, but for its menus.
        keepMenuOpenInOwnWindow (*peer);
        return;
    }

    const ScopedErrorTrap trap (display);
    if (handle != window)
        attachTo (handle);
    if (! embedded)
    {
        keepMenuOpenInOwnWindow (*peer);
        return;
    }

    const bool takesKeys = editorTakesKeys();
    selectKeyEvents (takesKeys);

    const auto focus = inputFocus (display);
    const bool focusHere = isWindow (focus) && isInside (display, focus, window);
    if (! focusHere)
        noteHostFocus (focus);
    const bool fromHostWindow = isWindow (focus) && topOf (display, focus) == topOf (display, window);

    // A text field takes the input focus itself; a menu or a question that just opened does
    // not, and takes it only from the host's window it sits in, never from another program.
    // An open menu takes it back when the host's window took it while the pointer is over the
    // editor: the window manager's answer to a click into the menu (see holdKeyboardFocus).
    if (takesKeys && ! focusHere && fromHostWindow && ! tookKeys)
        takeFocus (*peer);
    else if (takesKeys && ! focusHere && fromHostWindow && editorMenuOpen() && pointerOverEditor (false))
        takeFocusNow (*peer);
    else if (takesKeys && focusHere && editorMenuOpen() && ! editorHasKeyboardFocus())
        holdKeyboardFocus();
    else if (! takesKeys && focusHere)
        giveFocusBack();
    if (! takesKeys)
        releaseFocusForKeys();

    tookKeys = takesKeys;
}

bool HostKeyboardFocus::pointerOverEditor (bool needsButtonHeld) const
{
    return WindowUnderPointer::isOver ((void*) (juce::pointer_sized_uint) window) == WindowUnderPointer::Answer::inside
           && (! needsButtonHeld || WindowUnderPointer::isButtonHeld());
}

void HostKeyboardFocus::keepMenuOpenInOwnWindow (juce::ComponentPeer& peer)
{
    if (! editorMenuOpen())
    {
        releaseFocusForKeys();
        return;
    }

    if (peer.isFocused())
    {
        if (! editorHasKeyboardFocus())
            holdKeyboardFocus();
        return;
    }

    // A window of its own is the one a window manager focuses for a click into it; the focus
    // goes elsewhere during a click into the menu only for a moment, while the button is held.
    if (editorHasKeyboardFocus())
        return;
    const ScopedErrorTrap trap (frameworkDisplay());   // the windows under the pointer are anyone's
    if (pointerOverEditor (true))
        takeFocusNow (peer);
}

void HostKeyboardFocus::takeFocusNow (juce::ComponentPeer& peer)
{
    // Through the framework: besides the input focus it notes the process as the active one
    // again at once, which its menus ask before anything else; they would close at their next
    // tick otherwise, before the window heard of the focus coming back. The request carries
    // the window's user time, which the framework never sets, so the current time: the window
    // manager's own focus change cannot outdate it.
    peer.grabFocus();
    x().xSync (frameworkDisplay(), False);
}

void HostKeyboardFocus::attachTo (unsigned long handle)
{
    auto* display = frameworkDisplay();
    window = handle;
    hostFocus = 0;
    tookKeys = false;
    keysSelected = true;

    // A host's window holds the editor's: its parent is neither the root nor a window
    // manager's frame (whose managed child carries WM_STATE).
    ::Window root = 0;
    const auto parent = parentOf (display, window, root);
    embedded = parent != 0 && parent != root && ! isManaged (display, window);
}

void HostKeyboardFocus::takeFocus (juce::ComponentPeer& peer)
{
    takeFocusNow (peer);
    if (! editorHasKeyboardFocus())
        holdKeyboardFocus();
}

void HostKeyboardFocus::holdKeyboardFocus()
{
    // Through the editor itself, which passes every key on to what is modal. The framework's
    // menu closes, unchosen, at the first of its timer ticks that finds neither a component of
    // the plug-in with the keyboard focus nor a window of it with the input focus. A window
    // manager that focuses on click hands the input focus to the window around the editor as
    // the button goes down on a menu item; only while a component of the editor has the
    // keyboard focus does the editor hear of that loss at once, before any tick, and takes the
    // input focus straight back. So the editor holds the keyboard focus until the menu closes.
    if (! holdsFocusForKeys)
    {
        editorWantedFocus = editor.getWantsKeyboardFocus();
        editor.setWantsKeyboardFocus (true);
        holdsFocusForKeys = true;
    }
    editor.grabKeyboardFocus();
}

void HostKeyboardFocus::releaseFocusForKeys()
{
    if (! holdsFocusForKeys)
        return;
    holdsFocusForKeys = false;
    editor.setWantsKeyboardFocus (editorWantedFocus);
}

void HostKeyboardFocus::watchTopLevel()
{
    auto* top = editor.getTopLevelComponent();
    if (top == watchedTopLevel.getComponent())
        return;
    if (watchedTopLevel != nullptr)
        watchedTopLevel->removeComponentListener (this);
    watchedTopLevel = top;
    top->addComponentListener (this);
}

void HostKeyboardFocus::watchMenus()
{
    watchedMenus.removeAllInstancesOf (nullptr);
    for (auto* child : editor.getChildren())
        if (child->getName() == "menu" && ! watchedMenus.contains (child))
        {
            child->addComponentListener (this);
            watchedMenus.add (child);
        }
}

void HostKeyboardFocus::selectKeyEvents (bool select)
{
    if (select == keysSelected)
        return;

    auto* display = frameworkDisplay();
    XWindowAttributes attributes {};
    if (x().xGetWindowAttributes (display, window, &attributes) == 0)
        return;

    // Without them a key pressed over the editor goes on to the host's window around it.
    const long keys = KeyPressMask | KeyReleaseMask;
    x().xSelectInput (display, window, select ? (attributes.your_event_mask | keys) : (attributes.your_event_mask & ~keys));
    keysSelected = select;
}

void HostKeyboardFocus::noteHostFocus (unsigned long focus)
{
    // Checked when it is used: by then the host may have moved its focus, or closed the window.
    if (isWindow (focus) && focus != window)
        hostFocus = focus;
}

void HostKeyboardFocus::giveFocusBack()
{
    auto* display = frameworkDisplay();
    const auto top = topOf (display, window);

    // The window noted last, while it is still one of the host's around the editor; else the
    // host's top-level window, which the window manager marks. Never a window of the plug-in:
    // two editors in one host's window would hand the focus to and fro.
    const auto usable = [&] (::Window w)
    {
        return isWindow (w) && topOf (display, w) == top && ! isFrameworkWindow (display, w) && isViewable (display, w);
    };

    auto target = hostFocus;
    if (! usable (target))
    {
        target = top;
        ::Window root = 0;
        for (auto w = parentOf (display, window, root); w != 0 && w != root; w = parentOf (display, w, root))
            if (isManaged (display, w))
            {
                target = w;
                break;
            }
    }
    if (! usable (target))
        return;

    x().xSetInputFocus (display, target, RevertToParent, CurrentTime);
    x().xFlush (display);

    // As when its window loses the focus, nothing in the editor keeps the keyboard focus: a
    // control noted as focused would take it back for the window at the end of a menu, and a
    // click that focuses a control again is heard as the focus coming into the editor.
    editor.getTopLevelComponent()->giveAwayKeyboardFocus();
}

void HostKeyboardFocus::componentBroughtToFront (juce::Component&)
{
    update();
}

void HostKeyboardFocus::componentVisibilityChanged (juce::Component&)
{
    update();
}

void HostKeyboardFocus::mouseDown (const juce::MouseEvent&)
{
    // The editor hears of the keyboard focus only when it comes into or leaves it; a click
    // that moves it from a field to a control inside is heard here, as it happens.
    update();
}

void HostKeyboardFocus::mouseEnter (const juce::MouseEvent&)
{
    if (auto* display = frameworkDisplay(); display != nullptr && embedded && window != 0)
        noteHostFocus (inputFocus (display));
}
