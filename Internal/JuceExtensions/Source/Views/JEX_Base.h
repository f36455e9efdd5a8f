#pragma once
/** JEX_Base: the mix-in every control of a layout carries; JEX_Base_Template<T> joins it to a widget. */
#include "JEX_Context.h"
#include "JEX_DisplayConditions.h"
#include "JEX_HighlightInfo.h"
#include "JEX_Image_List.h"

#include <map>
#include <memory>

class JEX_PopupMenu;
class JEX_Popup_Delegate;

/**
 * Holds the control's parameter ID and context, reads the attributes every control shares, paints the
 * shared layers under and over the control's own drawing, decides first what a mouse press, drag or
 * release means (host gestures, default on option-click) and turns drags into value changes.
 * [message thread] only.
 */
class JEX_Base : public JEX_HighlightInfo, public juce::DragAndDropTarget, public juce::FileDragAndDropTarget
{
  public:
    enum EMouseState
    {
        eMouseState_None,
        eMouseState_Host,
        eMouseState_TabClosed,
        eMouseState_DefaultSet
    };

    /** Time between drag events (ms) from which a drag step is fine; csTarvoFineThresholdMs when the
        environment variable JEX_HOST_TYPE is "tarvo". */
    static constexpr int csFineThresholdMs = 20;
    static constexpr int csTarvoFineThresholdMs = 60;

    JEX_Base();
    ~JEX_Base() override;

    /** Tracking, prototype, backgrounds, hit area, clip, highlight, display conditions, drag-and-drop
        highlight, channel formats and the parameter (bound when the formats fit the host's). */
    void readBaseAttributes(juce::XmlElement* element) override;
    /** Copies every "layout" child by its id; the first ID in string order is applied at once. */
    void readLayoutAttributes(juce::XmlElement* element) override;
    void setContext(JEX_Context* context) override;
    /** Stores the highlight and switches the background list to the colour's images. */
    void setHighlightInfo(bool on, JEX_EHighlightColor colour) override;
    /** Runs once after the whole layout is built. */
    virtual void postCreate() {}
    virtual void updateMeter(const juce::String& id, float level, float peak, bool clipped);
    virtual juce::MouseCursor* getMouseCursor(const juce::MouseEvent&) { return nullptr; }
    /** A control that takes a parameter value directly overrides these; false: not taken. */
    virtual bool setBoolValue(const juce::String& id, bool value);
    virtual bool setIntValue(const juce::String& id, int value);
    virtual bool setDoubleValue(const juce::String& id, double value);
    virtual bool setStringValue(const juce::String& id, const juce::String& text);
    virtual juce::Component* getComponent() const { return mComponent; }

    // Drop targets: no control of this framework accepts drops.
    bool isInterestedInDragSource(const SourceDetails&) override { return false; }
    void itemDropped(const SourceDetails&) override {}
    bool isInterestedInFileDrag(const juce::StringArray&) override { return false; }
    void filesDropped(const juce::StringArray&, int, int) override {}

    void setComponent(juce::Component* component);
    void prePaint(juce::Graphics& g);
    void postPaint(juce::Graphics& g);
    bool handleMouseMove(const juce::MouseEvent& e);
    bool handleMouseDown(const juce::MouseEvent& e);
    bool handleMouseDrag(const juce::MouseEvent& e);
    bool handleMouseUp(const juce::MouseEvent& e);
    bool handleKeyPressed(const juce::KeyPress& key);
    /** Sends the release this press owes, if any (for presses whose mouse-up a modal menu swallows). */
    void releaseTouch(const juce::MouseEvent& e);
    /** The reference value plus a whole number of steps for the displacement from the drag start. */
    double getValueChange(const juce::MouseEvent& e, double& referenceValue, double currentValue,
                          bool invertX, bool invertY);
    void doPopupMenu(JEX_PopupMenu* menu, const juce::MouseEvent& e);
    /** True without a hit-area picture; else the picture's pixel there is not transparent. */
    bool hitAreaTest(int x, int y);
    /** Each side fits when the host's or the control's format is None or both are equal. */
    bool supportsStemFormat(JEX_EStemFormat input, JEX_EStemFormat output) const;
    uint32_t getJEXModifiers(const juce::ModifierKeys& keys) const;
    static bool isAnyFineTuneModifier(uint32_t m) { return m == 8 || m == 9; }
    static bool isApplyToAllModifier(uint32_t m) { return m == 4; }
    JEX_Tab_Manager* getTabManager() const;
    static JEX_EStemFormat stringToStemFormat(const juce::String& name);

    JEX_Context* getContext() const noexcept { return mContext; }
    const juce::String& getParameterID() const noexcept { return mParameterID; }
    void setPopupDelegate(JEX_Popup_Delegate* delegate) noexcept { mPopupDelegate = delegate; }
    JEX_Popup_Delegate* getPopupDelegate() const noexcept { return mPopupDelegate; }
    EMouseState getMouseState() const noexcept { return mMouseState; }

    bool mFine = false;
    juce::Point<int> mDragStart;
    juce::Point<int> mLastPosition;
    juce::Time mLastEventTime;
    int mPrototype = 0;
    JEX_DragAndDropHighlight mDragAndDropHighlight;
    JEX_EStemFormat mInputFormat = eStemFormat_None;
    JEX_EStemFormat mOutputFormat = eStemFormat_None;
    JEX_Image mHitArea;
    JEX_Image mClip;
    JEX_Image_List mBackground;
    JEX_Image_List mInactiveBackground;
    JEX_DisplayConditions mDisplayConditions;
    juce::String mParameterID;
    int mTrackingPixels = 0;
    int mTrackingCoarse = 0;
    int mTrackingFine = 0;
    int mFineThreshold = csFineThresholdMs;
    juce::String mCurrentLayoutID;
    std::map<juce::String, std::unique_ptr<juce::XmlElement>> mLayouts;

  protected:
    juce::Component* mComponent = nullptr;
    JEX_Context* mContext = nullptr;
    EMouseState mMouseState = eMouseState_None;
    /** This press touched the parameter, so its release is owed to the host. */
    bool mTouched = false;

  private:
    JEX_Popup_Delegate* mPopupDelegate = nullptr;
};

/**
 * A JUCE widget T joined with JEX_Base: the widget's mouse and key events go through JEX_Base first and
 * reach T only when JEX_Base did not take them; hits are limited to the hit area.
 */
template <class T> class JEX_Base_Template : public T, public JEX_Base
{
  public:
    JEX_Base_Template()
    {
        T::setWantsKeyboardFocus(false);
        setComponent(this);
    }

    void mouseMove(const juce::MouseEvent& e) override
    {
        if (!handleMouseMove(e))
            T::mouseMove(e);
    }
    void mouseDown(const juce::MouseEvent& e) override
    {
        if (!handleMouseDown(e))
            T::mouseDown(e);
    }
    void mouseDrag(const juce::MouseEvent& e) override
    {
        if (!handleMouseDrag(e))
            T::mouseDrag(e);
    }
    void mouseUp(const juce::MouseEvent& e) override
    {
        if (!handleMouseUp(e))
            T::mouseUp(e);
    }
    bool keyPressed(const juce::KeyPress& key) override
    {
        return handleKeyPressed(key) || T::keyPressed(key);
    }
    bool hitTest(int x, int y) override { return T::hitTest(x, y) && hitAreaTest(x, y); }
    virtual void repaintComponent() { T::repaint(); }
};

/** The JUCE widget classes under the controls. */
class JEX_Button_Base : public juce::TextButton
{
};
class JEX_EditText_Base : public juce::Label
{
};
class JEX_Knob_Base : public juce::Slider
{
};
class JEX_Slider_Base : public juce::Slider
{
};
class JEX_StaticText_Base : public juce::Label
{
};
class JEX_View_Base : public juce::Label
{
};
class JEX_Reveal_Base : public juce::Label
{
};
class JEX_Meter_Base : public juce::Label
{
};
