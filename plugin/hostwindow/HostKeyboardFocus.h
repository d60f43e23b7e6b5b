#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

/** Leaves the keyboard to the host while the editor sits in a host's window and takes no keys.

    A click into the editor gives the clicked control (or, on an empty spot, the first control
    that takes the keyboard focus) the keyboard focus, and the framework moves the X input
    focus to the editor's window with it: from then on the host's window never sees a key, and
    its shortcuts (Space for the transport, Ctrl+S to save the session) do nothing. Besides, a
    window that selects key events receives every key pressed while the pointer is over it when
    the input focus lies on a window around it, as it does in a host's window.

    So while the editor is inside a window it did not make, its window holds the input focus and
    selects key events only while the editor takes keys: a text field of it holds the caret, or
    one of its menus or modal windows (a call-out form or question, the wave loader) is open.
    The rest of the time the input focus goes back to the host's window that held it before the
    editor took it (the host's top-level window when that one is gone), and keys pressed over
    the editor pass through its window to the host's. A window of the plug-in's own (the render
    host's, a test's) keeps the framework's behaviour: no other window waits for its keys.

    In either window a menu of the editor outlives a moment without the input focus: a window
    manager that focuses on click takes it for the window around the editor as the button goes
    down on a menu item, and the editor takes it straight back while the pointer is over it. A
    click away from the editor, or another program brought forward, still closes the menu.

    Message thread only; without an X display it does nothing. */
class HostKeyboardFocus : private juce::ComponentListener,
                          private juce::MouseListener
{
public:
    /** Watches `editor` and the window it ends up in. */
    explicit HostKeyboardFocus (juce::Component& editor);
    ~HostKeyboardFocus() override;

    /** Puts the input focus and the window's key events where the editor's state wants them.
        The editor calls it whenever the keyboard focus moves into, inside or out of it, its
        children change (a menu opens or closes) and it moves to another window. */
    void update();

private:
    /** Whether the editor takes keys now: a text field inside it holds the caret, or a menu or
        modal window of it is open. */
    bool editorTakesKeys() const;

    /** The framework's window of the editor is brought to the front; making it active there
        also moves the input focus to it. */
    void componentBroughtToFront (juce::Component&) override;
    /** A menu on the editor shows or hides. */
    void componentVisibilityChanged (juce::Component&) override;
    /** The pointer comes over the editor: the host's focus window is noted while the editor's
        window does not hold the input focus, to go back to it later. */
    void mouseEnter (const juce::MouseEvent&) override;
    /** A click has moved the keyboard focus (listeners hear of it once it has). */
    void mouseDown (const juce::MouseEvent&) override;

    void updateOnce();
    /** Whether one of the editor's menus shows on it. */
    bool editorMenuOpen() const;
    /** Whether a component of the editor (or the editor) has the keyboard focus. */
    bool editorHasKeyboardFocus() const;
    /** Whether the X server has the pointer over the editor's window (with a button held, where
        asked): a window manager's answer to a click into the editor, not the user going
        elsewhere. */
    bool pointerOverEditor (bool needsButtonHeld) const;
    /** In a window of the plug-in's own: the editor holds the keyboard focus while one of its
        menus is open, and takes the input focus straight back when a click into the menu lost
        it for a moment. */
    void keepMenuOpenInOwnWindow (juce::ComponentPeer&);
    /** The input focus for the editor's window, now. */
    void takeFocusNow (juce::ComponentPeer&);
    /** The editor takes the keyboard focus until nothing of it takes keys any more. */
    void holdKeyboardFocus();
    /** Starts with a new window of the editor: looks whether a host's window holds it. */
    void attachTo (unsigned long windowHandle);
    void watchTopLevel();
    void watchMenus();
    /** The input focus for the editor's window, with the keyboard focus in the editor. */
    void takeFocus (juce::ComponentPeer&);
    /** The editor stops taking the keyboard focus itself once nothing of it takes keys. */
    void releaseFocusForKeys();
    void selectKeyEvents (bool select);
    void noteHostFocus (unsigned long focusWindow);
    /** Hands the input focus back to the host's window; nothing in the editor keeps the
        keyboard focus then. */
    void giveFocusBack();

    juce::Component& editor;
    juce::Component::SafePointer<juce::Component> watchedTopLevel;
    juce::Array<juce::Component::SafePointer<juce::Component>> watchedMenus;

    unsigned long window = 0;       // the editor's X window, as last seen
    unsigned long hostFocus = 0;    // the host's focus window noted last
    bool embedded = false;          // the window lies inside a host's window
    bool keysSelected = true;       // the framework makes its windows select key events
    bool tookKeys = false;          // the editor took keys at the last update
    bool updating = false, updateAgain = false;
    bool holdsFocusForKeys = false; // the editor takes the keyboard focus for an open menu
    bool editorWantedFocus = false; // whether it took the focus before

    JUCE_DECLARE_NON_COPYABLE (HostKeyboardFocus)
};
