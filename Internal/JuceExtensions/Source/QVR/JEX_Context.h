#pragma once
/** JEX_Context: the callback interface through which every control of a layout reaches its editor. */
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

class JEX_Base;
class JEX_DisplayConditions;
class JEX_Tab_Manager;

/** A channel format as the editor framework numbers it (layout files write the names). */
enum JEX_EStemFormat : int32_t
{
    eStemFormat_None = 0,
    eStemFormat_Mono,
    eStemFormat_Stereo,
    eStemFormat_LCR,
    eStemFormat_LCRS,
    eStemFormat_Quad,
    eStemFormat_5_0,
    eStemFormat_5_1,
    eStemFormat_6_0,
    eStemFormat_6_1,
    eStemFormat_7_0_SDDS,
    eStemFormat_7_1_SDDS,
    eStemFormat_7_0_DTS,
    eStemFormat_7_1_DTS,
    eStemFormat_Count
};

/** Editor modifier bits. */
enum JEX_EModifiers : uint32_t
{
    eModifier_None = 0,
    eModifier_Shift = 1,
    eModifier_Control = 2,
    eModifier_Option = 4,
    eModifier_Command = 8,
    eModifier_SecondaryButton = 16,
};

namespace JEX_Modifiers
{
/**
 * The editor modifier bits of JUCE's flags. Where JUCE has no separate command key (Linux, Windows) it
 * reports Ctrl as both control and command; there Ctrl maps to command (8) only, so that Ctrl-drag is the
 * fine drag, Alt to option (4) and Shift to 1. Where command and control differ each maps to its own
 * bit. The right button adds 16. The control bit (2) then comes only from a host that gives its own
 * modifiers.
 */
uint32_t fromJuceFlags(const juce::ModifierKeys& keys);
} // namespace JEX_Modifiers

namespace JEX_StemFormats
{
/** The layout name of a format ("None" .. "7.1 DTS"); "None" for a number outside the table. */
const juce::String& getName(JEX_EStemFormat format);
/** The format of an exactly equal name; None for any other text. */
JEX_EStemFormat fromName(const juce::String& name);
/** The format of a host channel-format code; None for a code not in the table. */
JEX_EStemFormat fromHostCode(int32_t code);
/** The host code of a format: (n - 1) << 16 | channels; 0 for None. */
int32_t toHostCode(JEX_EStemFormat format);
} // namespace JEX_StemFormats

namespace JEX_MeterKey
{
/** The first four UTF-8 bytes of the ID packed big-endian; missing bytes are 0. */
uint32_t fromString(const juce::String& id);
/** The key's bytes, highest first, up to the first zero byte. */
juce::String toString(uint32_t key);
} // namespace JEX_MeterKey

/**
 * Implemented by the root view of every editor (JEX_ContentView). Controls reach their parameters only
 * through it. An operation that cannot find what it needs does nothing and answers false.
 * [message thread] for every operation.
 */
class JEX_Context : public juce::Slider::Listener, public juce::Label::Listener, public juce::Button::Listener
{
  public:
    ~JEX_Context() override = default;

    void sliderValueChanged(juce::Slider*) override {}
    void sliderDragStarted(juce::Slider*) override {}
    void sliderDragEnded(juce::Slider*) override {}
    void labelTextChanged(juce::Label*) override {}
    void buttonClicked(juce::Button*) override {}

    /** The host's modifier bits when the host gives them, else the JUCE flags mapped to the same bits. */
    virtual uint32_t getJEXModifiers(const juce::ModifierKeys& keys) = 0;
    virtual void touchComponent(juce::Component* c, const juce::MouseEvent& e) = 0;
    virtual void releaseComponent(juce::Component* c, const juce::MouseEvent& e) = 0;
    virtual bool setDefaultValue(juce::Component* c) = 0;
    /** Asks the host for a new editor size; true only when the host accepted. */
    virtual bool dynamicResize(int width, int height) = 0;
    /** True: the host took the event and the control does nothing more with it. */
    virtual bool handleParameterMouseDown(juce::Component* c, const juce::MouseEvent& e) = 0;
    virtual bool handleParameterMouseDrag(juce::Component* c, const juce::MouseEvent& e) = 0;
    virtual bool handleParameterMouseUp(juce::Component* c, const juce::MouseEvent& e) = 0;
    virtual void touchParameter(const juce::String& id) = 0;
    virtual void releaseParameter(const juce::String& id) = 0;
    virtual bool setBoolValue(const juce::String& id, bool value) = 0;
    virtual bool setIntValue(const juce::String& id, int value) = 0;
    /** A float parameter takes a double too. */
    virtual bool setDoubleValue(const juce::String& id, double value) = 0;
    virtual void setNormalizeValue(const juce::String& id, double value) = 0;
    virtual bool getBoolValue(const juce::String& id, bool& value) = 0;
    virtual bool getIntValue(const juce::String& id, int& value) = 0;
    virtual bool getDoubleValue(const juce::String& id, double& value) = 0;
    /** The normalized value; `value` is left as it was on failure. */
    virtual void getNormalizeValue(const juce::String& id, double& value) = 0;
    virtual void setStringValue(const juce::String& id, const juce::String& text) = 0;
    virtual bool setDefaultValue(const juce::String& id) = 0;
    /** One step up or down; nothing at either end; true whenever the parameter was found. */
    virtual bool incValue(const juce::String& id) = 0;
    virtual bool decValue(const juce::String& id) = 0;
    virtual void registerViewForParameterUpdates(juce::Component* c, const juce::String& id) = 0;
    virtual void unregisterViewForParameterUpdates(juce::Component* c, const juce::String& id) = 0;
    virtual void registerMeter(JEX_Base* control, juce::String& id) = 0;
    virtual void unregisterMeter(JEX_Base* control, juce::String& id) = 0;
    virtual void clearMeter(juce::String& id) = 0;
    virtual void clearAllMeters() = 0;
    virtual void registerDisplayConditions(juce::Component* c, JEX_DisplayConditions* conditions) = 0;
    virtual void unregisterDisplayConditions(juce::Component* c, JEX_DisplayConditions* conditions) = 0;
    /** False, with both outputs untouched, when the host cannot tell. */
    virtual bool getStemFormats(JEX_EStemFormat* input, JEX_EStemFormat* output) = 0;
    virtual bool getSampleRate(double* rate) = 0;
    /** The editor's one tab manager, made on first request. */
    virtual JEX_Tab_Manager* getTabManager() = 0;
};
