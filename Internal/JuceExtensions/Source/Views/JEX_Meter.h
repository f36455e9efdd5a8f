#pragma once
/** JEX_Meter: the level meter of the layouts (needle, bar, image frame, moving slice or dot), with peak hold,
    clip indicator and a compressor/expander knee marker. */
#include "JEX_Base.h"
#include "JEX_Color.h"
#include "JEX_Taper_Delegate.h"

#include <memory>

class JEX_Meter;

/** How a meter draws its level. */
enum JEX_EMeterType : int
{
    eMeterType_None = 0,
    eMeterType_Needle,
    eMeterType_FullOn,
    eMeterType_FullRange,
    eMeterType_ClipOnly,
    eMeterType_Peak,
    eMeterType_Dot
};

/** A meter's drawing and animation; the control forwards everything to it. */
class JEX_Meter_Imp
{
  public:
    virtual ~JEX_Meter_Imp() = default;
    virtual void init() = 0;
    virtual void readAttributes(juce::XmlElement* element) = 0;
    virtual void updateMeter(const juce::String& id, float level, float peak, bool clipped) = 0;
    virtual void paint(juce::Graphics& g) = 0;
    virtual void mouseDown(const juce::MouseEvent& e) = 0;
    virtual void setTaperDelegate(JEX_ITaper_Delegate* delegate) = 0;
    virtual bool setBoolValue(const juce::String& id, bool value) = 0;
    virtual bool setDoubleValue(const juce::String& id, double value) = 0;
    virtual void setPeakHoldTime(int ms) = 0;
    virtual void setMeterID(const juce::String& id) = 0;
};

/**
 * Shows one of the host's meters. The content view hands it the host's level, peak and clip flag once per
 * wake-up; between wake-ups its own 33 ms timer animates towards the level. The layout's view version
 * picks the implementation: "dev" the simple one, anything else the full one. Layout view type "Meter".
 * [message thread]
 */
class JEX_Meter : public JEX_Base_Template<JEX_Meter_Base>
{
  public:
    static constexpr const char* cViewType = "Meter";

    ~JEX_Meter() override;
    virtual const char* getViewType() { return cViewType; }
    /** Makes the implementation for the version. */
    virtual void init(juce::String& version);
    void readAttributes(juce::XmlElement* element) override;
    void updateMeter(const juce::String& id, float level, float peak, bool clipped) override;
    bool setBoolValue(const juce::String& id, bool value) override;
    bool setDoubleValue(const juce::String& id, double value) override;
    virtual void setPeakHoldTime(int ms);
    virtual void setMeterID(const juce::String& id);
    /** Repaints part of the meter (the needle's frame and the clip image). */
    virtual void repaintArea(const juce::Rectangle<int>& area) { repaint(area); }

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;

    JEX_Meter_Imp* getImplementation() const noexcept { return mImp.get(); }

  private:
    std::unique_ptr<JEX_Meter_Imp> mImp;
};

/** What both implementations share: the owner, the meter's identifier and registration, its type, taper,
    images and steps, the clip state and the animation timer. */
class JEX_Meter_Common : public JEX_Meter_Imp, protected juce::Timer
{
  public:
    explicit JEX_Meter_Common(JEX_Meter* owner) : mOwner(owner) {}

    /** The meter takes no text input. */
    void init() override;
    void setTaperDelegate(JEX_ITaper_Delegate* delegate) override { mTaper.reset(delegate); }
    /** Moves the meter's registration with the context to the new identifier. */
    void setMeterID(const juce::String& id) override;
    bool isTimerRunning() const { return juce::Timer::isTimerRunning(); }

    juce::String mMeterID;
    JEX_EMeterType mType = eMeterType_None;
    bool mLastClipped = false;
    int mClipState = 0;
    bool mReversed = false;
    std::unique_ptr<JEX_ITaper_Delegate> mTaper;
    JEX_Image_List mClipImages;
    JEX_Image_List mMeterImages;
    double mLastStep = 0.0;
    int mSteps = 0;
    double mPixelsPerStep = 0.0;
    int mStartOffset = 0;
    int mEndOffset = 0;

  protected:
    /** Redraws what the level changed: the needle's frame alone where it can, else the whole meter. */
    virtual void repaintMeter() = 0;
    /** One animation frame: a redraw, then the timer waits until the next step starts it. */
    void timerCallback() override;

    JEX_Meter* mOwner;
};

/** The full meter: every type, peak hold, knee, prototype drawing. */
class JEX_Meter_v0 final : public JEX_Meter_Common
{
  public:
    static constexpr int csFrameMs = 33;
    static constexpr int csKneeFields = 6;
    /** The knee field names of the layout, in slot order. */
    static const char* const csKneeFieldNames[csKneeFields];

    explicit JEX_Meter_v0(JEX_Meter* owner) : JEX_Meter_Common(owner) {}
    ~JEX_Meter_v0() override;

    void readAttributes(juce::XmlElement* element) override;
    void updateMeter(const juce::String& id, float level, float peak, bool clipped) override;
    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    bool setBoolValue(const juce::String& id, bool value) override;
    bool setDoubleValue(const juce::String& id, double value) override;
    void setPeakHoldTime(int ms) override { mPeakHoldTime = ms; }

    /** One step of the needle towards the displayed position; true when something is to be drawn anew. */
    bool updateImageIndex();
    /** The knee's position from the compressor and expander values (only when they changed). */
    void computeKnee();
    /** The bar's end in pixels for a position (full_on, peak, dot); negative draws nothing. */
    int barPosition(float position) const;

    bool mFirstUpdate = true;
    float mLastLevelDB = 0.0f;
    float mLastPeakDB = 0.0f;
    bool mIgnoreMax = false;
    float mLevelPosition = 0.0f;
    float mPeakPosition = 0.0f;
    float mDisplayedPosition = 0.0f;
    JEX_Image_List mKneeImages;
    double mNeedlePosition = 0.0;
    double mLastPaintedNeedle = 0.0;
    int mPeakSize = 0;
    bool mKneeShown = false;
    bool mKneeUpToDate = true;
    float mKneePosition = 0.0f;
    double mKnee[csKneeFields] = {1.0, 1.0, 0.0, 1.0, 1.0, 0.0};
    juce::String mKneeIDs[csKneeFields];
    JEX_Color mWellColour;
    JEX_Color mFillColour;
    int mPeakHoldTime = 180;
    int mHeldMaximum = 0;

  private:
    void repaintMeter() override;
    /** Level scale: the position of full level. */
    double scale() const;
    void drawType(juce::Graphics& g);
    void drawBar(juce::Graphics& g, const JEX_Image_List& list, int p);
    void drawPeak(juce::Graphics& g);
    void drawClip(juce::Graphics& g);
    void paintPrototype(juce::Graphics& g);
};

/** The simple meter: plain levels 0..1, no peak hold, knee, dot or prototype drawing. */
class JEX_Meter_dev final : public JEX_Meter_Common
{
  public:
    explicit JEX_Meter_dev(JEX_Meter* owner) : JEX_Meter_Common(owner) {}
    ~JEX_Meter_dev() override;

    void readAttributes(juce::XmlElement* element) override;
    void updateMeter(const juce::String& id, float level, float peak, bool clipped) override;
    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    bool setBoolValue(const juce::String&, bool) override { return false; }
    bool setDoubleValue(const juce::String&, double) override { return false; }
    void setPeakHoldTime(int) override {}

    bool updateImageIndex();
    /** The needle's frame for a position 0..1. */
    int needleFrame(double position) const;
    int barPosition() const;

    float mLevel = 0.0f;
    float mDisplayed = 0.0f;
    double mPosition = 0.0;
    int mLastPaintedFrame = 0;

  private:
    void repaintMeter() override;
};
