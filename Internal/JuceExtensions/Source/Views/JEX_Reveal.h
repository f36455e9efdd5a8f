#pragma once
/** JEX_Reveal: a collapsible panel whose button switches it between its laid-out and a closed size. */
#include "JEX_Base.h"

#include <vector>

class JEX_Button;

/**
 * Every sibling beyond the panel moves by the change, every enclosing component grows or shrinks by it,
 * and at the top the editor asks the host for the new size; a refusal anywhere puts everything back. So does
 * an editor size the layout reader would refuse (larger than the largest picture, or without an area),
 * checked before anything moves, and a face whose views would then cover more than the pixels a face may
 * cover (JEX_Face_Limits), checked once every view has its new size and place, before the host is asked, and
 * a grown editor whose window's image (4 bytes a pixel) would take what it and the pictures the loader keeps
 * hold past JEX_Image_Loader::csMaxHeldBytes, checked with the coverage: each is traced once for the panel,
 * and the panel stays as it is, usable. A switch that does not grow the window is never refused for it. The
 * button's toggle state is on while the panel is closed. Owns its children. Layout view type "Reveal".
 * [message thread]
 */
class JEX_Reveal : public JEX_Base_Template<JEX_Reveal_Base>, public juce::Button::Listener
{
  public:
    static constexpr const char* cViewType = "Reveal";

    ~JEX_Reveal() override;
    virtual const char* getViewType() { return cViewType; }
    virtual void init(juce::String& version);
    /** Finds the button named by the reveal ID and takes the open size. */
    void postCreate() override;
    /** "reveal" (id, width, height) and images "open" and "closed". */
    void readAttributes(juce::XmlElement* element) override;
    void buttonClicked(juce::Button* button) override;
    void paint(juce::Graphics& g) override;

    /** Opens or closes the panel; false when the resize was refused (everything was put back). */
    bool reveal(bool open);
    /** Resizes comp and, up the chain, its parents; false (all restored) when a step is refused. */
    bool dynamicResize(juce::Component* comp, int width, int height);
    /** Opens every reveal among comp's ancestors. */
    static void revealView(juce::Component* comp);

    juce::String mRevealID;
    juce::Component::SafePointer<JEX_Button> mButton;
    int mOpenWidth = 0;
    int mOpenHeight = 0;
    int mClosedWidth = 0;
    int mClosedHeight = 0;
    JEX_Image mOpenImage;
    JEX_Image mClosedImage;

  private:
    struct Moved
    {
        juce::Component* component;
        juce::Point<int> position;
    };
    /** dynamicResize's steps once the editor's new size is known to fit (sizes worked out in 64 bits). */
    bool resizeChain(juce::Component* comp, juce::int64 width, juce::int64 height);
    static void moveChildren(juce::Component* comp, juce::Component* parent, juce::int64 dx, juce::int64 dy,
                             std::vector<Moved>& moved);
    /** Switches this panel after a click of its button (closed: the button's new toggle state). */
    void switchTo(bool closed);
    /** The editor's size would be refused: told once. */
    bool mToldSizeRefused = false;
    /** The views would cover too much: told once. */
    bool mToldCoverageRefused = false;
    /** The window's image would take what it and the kept pictures hold past their sum: told once. */
    bool mToldWindowRefused = false;
};
