#pragma once
// Paints a component tree off screen and records every line of text it draws: where its glyphs
// land, what they were drawn in and on, whether they were cut (an ellipsis, or ink outside the
// clip) or squeezed. Looks and panels need no hooks: the probe is the graphics context itself,
// so it sees text exactly as a user's screen gets it, whichever look drew it.
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/foundation/ReadableText.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace textprobe
{
/** WCAG contrast of two opaque colours: the product's own measure. */
inline double contrast (juce::Colour a, juce::Colour b)
{
    return ReadableText::contrast (a, b);
}

/** One run of glyphs drawn one after another by the same component in the same font and ink. */
struct Line
{
    juce::Component* owner = nullptr;        // deepest showing component under the text
    juce::String ownerPath;                  // its names and classes from the root down, for messages
    juce::Rectangle<float> ink;              // glyph outlines, root coordinates
    juce::Rectangle<float> ownerArea;        // the owner's bounds, root coordinates
    juce::Colour colour;                     // ink as drawn (alpha included) ...
    juce::Colour background;                 // ... on the most common pixel under it before it was drawn
    int glyphs = 0;
    int trailingDots = 0;                    // dots at the end: three mean the text was cut short
    float squeeze = 1.0f;                    // smallest horizontal scale of its glyphs
    float outside = 0.0f;                    // how far ink reaches beyond the clip, in pixels
    bool solidInk = true;                    // drawn in a plain colour (not a gradient or image)

    double inkContrast() const { return contrast (background.overlaidWith (colour), background); }
};

inline juce::String describe (juce::Component& c, const juce::Component* root)
{
    juce::StringArray parts;
    for (auto* p = &c; p != nullptr && p != root; p = p->getParentComponent())
    {
        auto name = juce::String (typeid (*p).name());
        if (p->getName().isNotEmpty())
            name << " '" << p->getName() << "'";
        parts.insert (0, name);
    }
    return parts.joinIntoString (" > ");
}

/** The text a component shows, for telling a cut from text that ends in dots. */
inline juce::String ownText (juce::Component* c)
{
    for (auto* p = c; p != nullptr; p = p->getParentComponent())
    {
        if (auto* l = dynamic_cast<juce::Label*> (p)) return l->getText();
        if (auto* b = dynamic_cast<juce::Button*> (p)) return b->getButtonText();
        if (auto* box = dynamic_cast<juce::ComboBox*> (p)) return box->getText();
    }
    return {};
}

class Recorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    Recorder (const juce::Image& target, juce::Component& rootComponent)
        : juce::LowLevelGraphicsSoftwareRenderer (target), image (target), root (rootComponent)
    {
        states.push_back ({});
    }

    std::vector<Line> lines;

    //== the transform and ink are mirrored, so that each glyph's place on the image is known
    void setOrigin (juce::Point<int> o) override
    {
        top().transform = juce::AffineTransform::translation ((float) o.x, (float) o.y).followedBy (top().transform);
        LowLevelGraphicsSoftwareRenderer::setOrigin (o);
    }
    void addTransform (const juce::AffineTransform& t) override
    {
        top().transform = t.followedBy (top().transform);
        LowLevelGraphicsSoftwareRenderer::addTransform (t);
    }
    void saveState() override { states.push_back (top()); LowLevelGraphicsSoftwareRenderer::saveState(); }
    void restoreState() override { pop(); LowLevelGraphicsSoftwareRenderer::restoreState(); }
    void beginTransparencyLayer (float opacity) override
    {
        states.push_back (top());
        top().layerOpacity *= opacity;
        LowLevelGraphicsSoftwareRenderer::beginTransparencyLayer (opacity);
    }
    void endTransparencyLayer() override { pop(); LowLevelGraphicsSoftwareRenderer::endTransparencyLayer(); }
    void setFill (const juce::FillType& f) override
    {
        top().solid = f.isColour();
        top().colour = f.colour;
        top().opacity = 1.0f;
        LowLevelGraphicsSoftwareRenderer::setFill (f);
    }
    void setOpacity (float o) override { top().opacity = o; LowLevelGraphicsSoftwareRenderer::setOpacity (o); }

    void drawGlyph (int glyph, const juce::AffineTransform& t) override
    {
        record (glyph, t);
        LowLevelGraphicsSoftwareRenderer::drawGlyph (glyph, t);
    }

private:
    struct State
    {
        juce::AffineTransform transform;
        float layerOpacity = 1.0f, opacity = 1.0f;
        juce::Colour colour { juce::Colours::black };
        bool solid = true;
    };

    State& top() { return states.back(); }
    void pop() { if (states.size() > 1) states.pop_back(); }

    juce::Component* ownerAt (juce::Point<float> p)
    {
        juce::Component* c = &root;
        for (;;)
        {
            juce::Component* next = nullptr;
            for (int i = c->getNumChildComponents(); --i >= 0;)
            {
                auto* child = c->getChildComponent (i);
                if (child->isVisible() && child->getLocalBounds().toFloat().contains (child->getLocalPoint (&root, p)))
                {
                    next = child;
                    break;
                }
            }
            if (next == nullptr)
                return c;
            c = next;
        }
    }

    juce::Colour commonPixel (juce::Rectangle<int> area) const
    {
        std::map<juce::uint32, int> seen;
        const auto a = area.getIntersection (image.getBounds());
        for (int y = a.getY(); y < a.getBottom(); ++y)
            for (int x = a.getX(); x < a.getRight(); ++x)
                ++seen[image.getPixelAt (x, y).getARGB()];
        if (seen.empty())
            return juce::Colours::black;
        return juce::Colour (std::max_element (seen.begin(), seen.end(),
                                                [] (auto& l, auto& r) { return l.second < r.second; })->first);
    }

    void record (int glyph, const juce::AffineTransform& t)
    {
        const auto& font = getFont();
        juce::Path outline;
        if (auto face = font.getTypefacePtr())
            face->getOutlineForGlyph (glyph, outline);
        const auto h = font.getHeight();
        const auto userInk = outline.getBoundsTransformed (
            juce::AffineTransform::scale (h * font.getHorizontalScale(), h).followedBy (t));
        if (userInk.isEmpty() && ! isDot (font, glyph))
            return;   // a space

        const auto clip = getClipBounds().toFloat();
        if (! clip.intersects (userInk.expanded (0.01f)))
            return;   // nowhere on screen (scrolled out of a viewport, say)

        const auto& s = top();
        const auto ink = userInk.transformedBy (s.transform);
        const auto outside = std::max ({ clip.getX() - userInk.getX(), clip.getY() - userInk.getY(),
                                         userInk.getRight() - clip.getRight(), userInk.getBottom() - clip.getBottom(), 0.0f });
        auto* owner = ownerAt (ink.getCentre());
        const auto colour = s.colour.withMultipliedAlpha (s.opacity * s.layerOpacity);

        const bool continues = ! lines.empty() && lines.back().owner == owner && lines.back().colour == colour
                            && std::abs (lines.back().ink.getBottom() - ink.getBottom()) < h * 0.6f;
        if (! continues)
        {
            Line line;
            line.owner = owner;
            line.ownerPath = describe (*owner, &root);
            line.ownerArea = root.getLocalArea (owner, owner->getLocalBounds()).toFloat();
            line.ink = ink;
            line.colour = colour;
            line.solidInk = s.solid;
            line.background = commonPixel (ink.getSmallestIntegerContainer());
            lines.push_back (line);
        }
        auto& line = lines.back();
        line.ink = line.ink.getUnion (ink);
        ++line.glyphs;
        line.trailingDots = isDot (font, glyph) ? line.trailingDots + 1 : 0;
        line.squeeze = std::min (line.squeeze, font.getHorizontalScale());
        line.outside = std::max (line.outside, outside);
    }

    static bool isDot (const juce::Font& font, int glyph)
    {
        juce::Array<int> glyphs;
        juce::Array<float> xs;
        font.getGlyphPositions (".", glyphs, xs);
        return ! glyphs.isEmpty() && glyphs.getFirst() == glyph;
    }

    juce::Image image;
    juce::Component& root;
    std::vector<State> states;
};

/** Paints root (children included, cached images bypassed) and returns the text it drew. */
inline std::vector<Line> paintAndRecord (juce::Component& root)
{
    // Components buffered to an image would hand the probe a picture instead of their text.
    std::vector<juce::Component*> buffered;
    std::function<void (juce::Component&)> unbuffer = [&] (juce::Component& c)
    {
        if (c.getCachedComponentImage() != nullptr)
        {
            buffered.push_back (&c);
            c.setBufferedToImage (false);
        }
        for (auto* child : c.getChildren())
            unbuffer (*child);
    };
    unbuffer (root);

    juce::Image image (juce::Image::ARGB, juce::jmax (1, root.getWidth()), juce::jmax (1, root.getHeight()), true,
                       juce::SoftwareImageType());
    std::vector<Line> lines;
    {
        Recorder recorder (image, root);
        juce::Graphics g (recorder);
        root.paintEntireComponent (g, true);
        lines = std::move (recorder.lines);
    }

    for (auto* c : buffered)
        c->setBufferedToImage (true);
    return lines;
}

/** A line whose text the user cannot read in full: cut short, reaching out of its area,
    squeezed below minSqueeze of its width, or crammed from edge to edge of its control. */
inline bool isCut (const Line& l, float minSqueeze)
{
    const bool ellipsis = l.trailingDots >= 3 && ! ownText (l.owner).trimEnd().endsWith ("...");
    // A button's caption needs air on both sides; knob and value texts may span their width.
    const bool edgeToEdge = dynamic_cast<juce::Button*> (l.owner) != nullptr
                         && l.ink.getX() - l.ownerArea.getX() < 1.0f && l.ownerArea.getRight() - l.ink.getRight() < 1.0f;
    // Key names of a keyboard scrolled to a partly shown key are cut by the keyboard's edge.
    const auto isKeyboard = [] (juce::Component* c) { return dynamic_cast<juce::KeyboardComponentBase*> (c) != nullptr; };
    const bool keyName = isKeyboard (l.owner)
                      || std::any_of (l.owner->getChildren().begin(), l.owner->getChildren().end(), isKeyboard);
    return ellipsis || edgeToEdge || (l.outside > 1.0f && ! keyName) || l.squeeze < minSqueeze;
}
} // namespace textprobe
