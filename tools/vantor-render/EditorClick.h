#pragma once

namespace vantor::render
{
/** One step the host takes in the open editor, as a user would: a click at a point of the
    editor's window (in pixels), or a wait for what the click before it did. */
struct EditorClick
{
    enum class Kind
    {
        click,       // left click once the editor has painted
        rightClick,
        menuClick,   // left click where a menu or window the clicks before opened covers the point
        awaitChange, // no click: the pixels at the point differ from those before the click before
        awaitDrawn,  // no click: as awaitChange, and something is drawn there (a row's text, not
                     // the bare ground of a list still being filled)
        awaitWindow  // no click: a new top-level window (e.g. a file chooser) has painted
    };

    int x = 0, y = 0;
    Kind kind = Kind::click;

    bool clicks() const noexcept { return kind == Kind::click || kind == Kind::rightClick || kind == Kind::menuClick; }

    /** Waits before its click, or instead of one, until a point shows what the clicks before did. */
    bool awaitsPoint() const noexcept { return kind == Kind::menuClick || kind == Kind::awaitChange || kind == Kind::awaitDrawn; }
};
} // namespace vantor::render
