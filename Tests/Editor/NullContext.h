/*
 * Gives tests a context that can be handed to any control: apart from the modifier conversion,
 * every override ignores its arguments, keeps no state and returns false, nullptr or nothing.
 * Subclasses override only the calls they want to record, as the meter tests' context does with
 * meter registration and parameter binding.
 */
#pragma once
/** A control context that reaches nothing: every operation does nothing and answers false. Tests and the
    layout fuzz target derive their contexts from it and override what they watch. */
#include "JEX_Context.h"

namespace JEXTest
{
class NullContext : public JEX_Context
{
  public:
    uint32_t getJEXModifiers(const juce::ModifierKeys& keys) override
    {
        // The only member that computes something: it turns JUCE modifier flags into the
        // framework's own flags, so key-dependent behaviour such as Alt-click still works under
        // this context.
        return JEX_Modifiers::fromJuceFlags(keys);
    }
    void touchComponent(juce::Component*, const juce::MouseEvent&) override {}
    void releaseComponent(juce::Component*, const juce::MouseEvent&) override {}
    bool setDefaultValue(juce::Component*) override { return false; }
    bool dynamicResize(int, int) override { return false; }
    bool handleParameterMouseDown(juce::Component*, const juce::MouseEvent&) override { return false; }
    bool handleParameterMouseDrag(juce::Component*, const juce::MouseEvent&) override { return false; }
    bool handleParameterMouseUp(juce::Component*, const juce::MouseEvent&) override { return false; }
    void touchParameter(const juce::String&) override {}
    void releaseParameter(const juce::String&) override {}
    bool setBoolValue(const juce::String&, bool) override { return false; }
    bool setIntValue(const juce::String&, int) override { return false; }
    bool setDoubleValue(const juce::String&, double) override { return false; }
    void setNormalizeValue(const juce::String&, double) override {}
    // The getters leave their output arguments untouched and return false, so callers keep
    // whatever values they passed in.
    bool getBoolValue(const juce::String&, bool&) override { return false; }
    bool getIntValue(const juce::String&, int&) override { return false; }
    bool getDoubleValue(const juce::String&, double&) override { return false; }
    void getNormalizeValue(const juce::String&, double&) override {}
    void setStringValue(const juce::String&, const juce::String&) override {}
    bool setDefaultValue(const juce::String&) override { return false; }
    bool incValue(const juce::String&) override { return false; }
    bool decValue(const juce::String&) override { return false; }
    void registerViewForParameterUpdates(juce::Component*, const juce::String&) override {}
    void unregisterViewForParameterUpdates(juce::Component*, const juce::String&) override {}
    void registerMeter(JEX_Base*, juce::String&) override {}
    void unregisterMeter(JEX_Base*, juce::String&) override {}
    void clearMeter(juce::String&) override {}
    void clearAllMeters() override {}
    void registerDisplayConditions(juce::Component*, JEX_DisplayConditions*) override {}
    void unregisterDisplayConditions(juce::Component*, JEX_DisplayConditions*) override {}
    bool getStemFormats(JEX_EStemFormat*, JEX_EStemFormat*) override { return false; }
    bool getSampleRate(double*) override { return false; }
    // No tab manager is available; a caller receives nullptr.
    JEX_Tab_Manager* getTabManager() override { return nullptr; }
};
} // namespace JEXTest
