#pragma once
/** JEX_Button: range (segmented) buttons, radio members and toggles; JEX_GroupIDs: radio group numbers. */
#include "JEX_Base.h"
#include "JEX_Color.h"
#include "JEX_Global.h"

#include <map>
#include <vector>

/** Radio group names to small integers from 1, process-wide until GUI shutdown (0 means no group). */
class JEX_GroupIDs
{
  public:
    /** The name's identifier, made when it has none. */
    int findOrCreateGroupID(const juce::String& name);
    /** The name's identifier, 0 when unknown (nothing is made). */
    int findGroupID(const juce::String& name) const;

    /** The process-wide registry (made on first use). */
    static JEX_GroupIDs& get();
    /** The registry exists (tests: it goes at GUI shutdown). */
    static bool exists();

  private:
    std::map<juce::String, int> mIDs;
    int mNext = 1;
};

/**
 * One button for three kinds of parameter: a range with minimum below maximum (a click picks a segment
 * from the mouse position and writes an integer), a radio member (writes its group value), or a toggle
 * (writes its state). Draws from image lists or, in prototype layouts, a rounded box. Clicks fire on mouse
 * down. Layout view type "Button". [message thread]
 */
class JEX_Button : public JEX_Base_Template<JEX_Button_Base>
{
  public:
    struct SSegmentInfo
    {
        int value = 0;
        int size = 0;
    };

    static constexpr const char* cViewType = "Button";

    JEX_Button();
    virtual const char* getViewType() { return cViewType; }
    virtual void init(juce::String&) {}
    void readAttributes(juce::XmlElement* element) override;
    /** Stores the context and makes it a listener of the widget. */
    void setContext(JEX_Context* context) override;
    void setHighlightInfo(bool on, JEX_EHighlightColor colour) override;
    virtual void setFont(const juce::Font& font) { mFont = font; }
    virtual void setFontSize(float height) { mFont.setHeight(height); }
    juce::Font getFont() const { return mFont; }

    void setText(const juce::String& text) { setButtonText(text); }
    /** Clamped to the range; repaints when it changes. */
    void setButtonValue(int value);
    int getButtonValue() const noexcept { return mValue; }
    void setGroupInfo(const juce::String& name, int value);
    /** Turns on (without notification) the button of the named group below root that has the value. */
    static void setGroupValue(juce::Component* root, const char* name, int value);
    static bool setGroupValueInternal(juce::Component* parent, int groupID, int value);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    std::vector<SSegmentInfo> mSegments;
    int mMinimum = 0;
    int mMaximum = 0;
    int mValue = 0;
    int mSegmentCount = 0;
    int mDisabledValue = -1;
    bool mHasDisabled = false;
    JEX_Color mTextColour;
    JEX_Color mTextOnColour;
    JEX_Color mBackgroundColour;
    JEX_Color mBorderColour;
    juce::Font mFont{"Arial", 12.0f, juce::Font::plain};
    JEX_Image_List mStateImages;
    JEX_Image_List mDisabledImages;
    juce::String mGroupName;
    int mGroupValue = 0;
    int mHorizontal = 0;
    juce::String mTitle;

  protected:
    /** The value from the mouse position, for a press on a button of two or more segments. */
    void updateButtonValue(const juce::MouseEvent& e);
    /** Writes the parameter as the button's kind asks. */
    void writeParameter();

  private:
    /** The entry of a list for the current value or state. */
    juce::Image* imageFor(const JEX_Image_List& list, bool isButtonDown) const;
    void drawListImage(juce::Graphics& g, const JEX_Image_List& list, juce::Image* image);
};
